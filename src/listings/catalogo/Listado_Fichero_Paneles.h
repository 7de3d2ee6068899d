#pragma once
// The twin listings of panels (PANELES) and shutter boxes (CAJONES):
// "Normal" (supplier, regrouping and a measure: the panel's thickness, the
// box's height) and "Costes": a panel's costs per finish from PANELES2 under
// it, a box's costs in its own row.  One form class serves both; each
// listing keeps its own saved record.
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "report/Report.h"

#include <QStringList>

#include <array>

namespace talvex {

class TListado_Fichero_Paneles_Parametros : public Listados::TListado_Parametros {
public:
    std::int32_t Listado = 0;   // 0 Normal, 1 Costes
    std::unique_ptr<TFiltros_String> FilPanel, FilProveedor, FilReagrupamiento, FilAcabado;
    void Campos(Listados::TCampos& C) override;
};

class TListado_Fichero_Cajones_Parametros : public Listados::TListado_Parametros {
public:
    std::int32_t Listado = 0;   // 0 Normal, 1 Costes
    std::unique_ptr<TFiltros_String> FilCajon, FilProveedor, FilReagrupamiento;
    void Campos(Listados::TCampos& C) override;
};

namespace Listado_Fichero_Paneles {
enum TListado : std::int32_t { lpNormal, lpCostes };
extern const QStringList kListados;
extern const QStringList kOrdenes;
// The dataset definitions of a listing (panels or boxes) and kind; the
// panels' cost lines.
QStringList Definiciones(bool Paneles, int Listado);
QStringList DefinicionesLineas();
Listados::TGuardado& Guardado();
// Table PANELES, permission 181.
bool Abrir();
} // namespace Listado_Fichero_Paneles

namespace Listado_Fichero_Cajones {
Listados::TGuardado& Guardado();
// Table CAJONES, permission 182.
bool Abrir();
} // namespace Listado_Fichero_Cajones

class TListado_Fichero_PanelesCajones_Form : public Listados::TListado_Form {
    Q_OBJECT
public:
    // Paneles: the panel listing, else the shutter-box listing.
    explicit TListado_Fichero_PanelesCajones_Form(bool Paneles, QWidget* parent = nullptr);
    ~TListado_Fichero_PanelesCajones_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    bool Listar() override;
    // Panels: the finish filter is shown for "Costes" only.
    void MuestraFiltros();

    const bool FPaneles;
    TListado_Fichero_Paneles_Parametros FParametrosPaneles;
    TListado_Fichero_Cajones_Parametros FParametrosCajones;
    db::TClientDataSet TablaTmp{QStringLiteral("TablaTmp")};
    db::TClientDataSet TablaTmpLin{QStringLiteral("TablaTmpLin")};
    db::TDataSource TablaTmp_DS{&TablaTmp, QStringLiteral("TablaTmp_DS")};
    report::TReport ReportNormal{QStringLiteral("ReportNormal")};
    report::TReport ReportCostes{QStringLiteral("ReportCostes")};

    QString FTitulo;
    int FLeidos = 0;
    bool FGuardarFilas = false;
    QList<QVariantMap> FFilas, FFilasLineas;

protected:
    void LlenaCombos() override;
    void AlMostrar() override;

private:
    void disenya(int Listado);
    std::array<bool, 2> FDisenyado{};
};

class TListado_Fichero_Paneles_Form : public TListado_Fichero_PanelesCajones_Form {
    Q_OBJECT
public:
    explicit TListado_Fichero_Paneles_Form(QWidget* parent = nullptr)
        : TListado_Fichero_PanelesCajones_Form(true, parent)
    {
    }
};

class TListado_Fichero_Cajones_Form : public TListado_Fichero_PanelesCajones_Form {
    Q_OBJECT
public:
    explicit TListado_Fichero_Cajones_Form(QWidget* parent = nullptr)
        : TListado_Fichero_PanelesCajones_Form(false, parent)
    {
    }
};

} // namespace talvex
