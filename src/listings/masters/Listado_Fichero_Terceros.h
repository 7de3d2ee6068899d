#pragma once
// The customer and supplier listings (Listado_Fichero_Clientes,
// Listado_Fichero_Proveedores): twin listings in three kinds, the normal list
// with the tax id, an address list and a list of discounts, VAT type and
// payment terms, filtered by code, postal code, VAT type, payment term and
// the equivalent discount.  Every kind's rows carry the tax id, so that the
// order by it works in all three (only the normal kind prints it).
#include "listings/frame/Listado_Datos.h"
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "listings/frame/Listado_Plantilla.h"
#include "platform/db/ClientDataSet.h"
#include "report/Report.h"

#include <QStringList>

namespace talvex {

// What the two records share (Listado, then the code filter of each, then
// these four).
class TListado_Fichero_Terceros_Parametros : public Listados::TListado_Parametros {
public:
    std::int32_t Listado = 0;
    std::unique_ptr<TFiltros_String> FilCodPos;      // 5
    std::unique_ptr<TFiltros_String> FilTipoIva;     // 4
    std::unique_ptr<TFiltros_String> FilFormaPago;   // 4
    std::unique_ptr<TFiltros_Double> FilDescuento;   // the equivalent discount
    // The code filter: FilCliente or FilProveedor.
    virtual TFiltros_String* FilCodigo() const = 0;

protected:
    void CamposTerceros(Listados::TCampos& C, const char* Codigo, std::unique_ptr<TFiltros_String>& FilCodigo);
};

class TListado_Fichero_Clientes_Parametros : public TListado_Fichero_Terceros_Parametros {
public:
    std::unique_ptr<TFiltros_String> FilCliente;     // 9
    void Campos(Listados::TCampos& C) override { CamposTerceros(C, "FilCliente", FilCliente); }
    TFiltros_String* FilCodigo() const override { return FilCliente.get(); }
};

class TListado_Fichero_Proveedores_Parametros : public TListado_Fichero_Terceros_Parametros {
public:
    std::unique_ptr<TFiltros_String> FilProveedor;   // 9
    void Campos(Listados::TCampos& C) override { CamposTerceros(C, "FilProveedor", FilProveedor); }
    TFiltros_String* FilCodigo() const override { return FilProveedor.get(); }
};

namespace Listado_Fichero_Terceros {

// The orders and their field lists; the kinds and their dataset definitions.
extern const QStringList kOrdenes;
extern const QStringList kOrdenCampos;
extern const QStringList kListados;
const QStringList& Definiciones(int Listado);

// The discount percentages of a customer: the single ones in the discount
// modes of a single discount (hidden or visible), else none.
void DescuentosCliente(Datos::TDatosPtjDescuento_QueCab Modo, double Uni1, double Uni2, double& Dto1, double& Dto2);

} // namespace Listado_Fichero_Terceros

class TListado_Fichero_Terceros_Form : public Listados::TListado_Form {
    Q_OBJECT
public:
    TListado_Fichero_Terceros_Form(bool Proveedores, QWidget* parent = nullptr);
    ~TListado_Fichero_Terceros_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    bool Listar() override;

    const bool FProveedores;
    TListado_Fichero_Clientes_Parametros FParametrosClientes;
    TListado_Fichero_Proveedores_Parametros FParametrosProveedores;
    db::TClientDataSet TablaTmp{QStringLiteral("TablaTmp")};
    report::TReport ReportNormal, ReportDireccion, ReportDescuentos;
    // What the last Listar did: its title and how many records it read;
    // with FGuardarFilas, the rows in their sorted order.
    QString FTitulo;
    int FLeidos = 0;
    bool FGuardarFilas = false;
    QList<QVariantMap> FFilas;

    TListado_Fichero_Terceros_Parametros& Parametros();
};

namespace Listado_Fichero_Clientes {
Listados::TGuardado& Guardado();
bool Abrir();
} // namespace Listado_Fichero_Clientes

namespace Listado_Fichero_Proveedores {
Listados::TGuardado& Guardado();
bool Abrir();
} // namespace Listado_Fichero_Proveedores

} // namespace talvex
