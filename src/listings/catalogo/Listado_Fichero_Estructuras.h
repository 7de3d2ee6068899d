#pragma once
// The structure catalogue listing (ESTRUCTU): one line per catalogue
// structure with its code, series, description, preview picture, the six
// labour hours and a mark when it is not calculated; sorted by code,
// description, series and code or series and description; filtered by
// structure and series (a series filter of one value or a range walks the
// series-and-code key).  A click on a line opens the structure.
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "platform/db/ClientDataSet.h"
#include "report/Report.h"

#include <QStringList>

namespace talvex {

class TListado_Fichero_Estructuras_Parametros : public Listados::TListado_Parametros {
public:
    std::unique_ptr<TFiltros_String> FilEstructura;   // 15
    std::unique_ptr<TFiltros_String> FilSerie;        // 10
    void Campos(Listados::TCampos& C) override;
};

class TListado_Fichero_Estructuras_Form : public Listados::TListado_Form {
    Q_OBJECT
public:
    explicit TListado_Fichero_Estructuras_Form(QWidget* parent = nullptr);
    ~TListado_Fichero_Estructuras_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    bool Listar() override;

    TListado_Fichero_Estructuras_Parametros FParametrosEstructuras;
    db::TClientDataSet TablaTmp{QStringLiteral("TablaTmp")};
    report::TReport Report{QStringLiteral("Report")};

    // What the last Listar did: its title, the index it walked, the records
    // read and (with FGuardarFilas) the rows in their order.
    QString FTitulo;
    QString FIndice;
    int FLeidos = 0;
    bool FGuardarFilas = false;
    QList<QVariantMap> FFilas;

private:
    void disenya();
    bool FDisenyado = false;
};

namespace Listado_Fichero_Estructuras {

extern const QStringList kDefiniciones;
// The order captions and their field lists.
extern const QStringList kOrdenes;
extern const QStringList kOrdenCampos;

Listados::TGuardado& Guardado();
// Table ESTRUCTU, permission 175.
bool Abrir();

} // namespace Listado_Fichero_Estructuras

} // namespace talvex
