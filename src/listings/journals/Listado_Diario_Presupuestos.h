#pragma once
// The journal listing: one unit and one options window for the four
// journals.  The documents of the journal as a table of headers with their
// amounts and totals, optionally with each document's lines under it and a
// detailed description of each document and line; in the preview a click
// on a document opens it, on its customer the customer, on a line the line.
// One saved record per journal.
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "report/Report.h"

#include <QStringList>

namespace db {
class TApolloTable;
}

namespace talvex {

class TMyCheckBox;
class TMyComboBox;

class TListado_Diario_Presupuestos_Parametros : public Listados::TListado_Parametros {
public:
    bool Detallado = false;
    bool ConCostes = false;
    bool ConLineas = false;
    std::unique_ptr<TFiltros_Date> FilFecha;
    std::unique_ptr<TFiltros_Date> FilFechaPrev;
    std::unique_ptr<TFiltros_StringFormateado> FilNumero;   // "C010.N002": number and version
    std::unique_ptr<TFiltros_String> FilCliente;            // 9
    std::unique_ptr<TFiltros_String> FilFormaPago;          // 4
    std::unique_ptr<TFiltros_String> FilOperario;           // 4
    std::unique_ptr<TFiltros_Double> FilImporte;
    std::uint8_t FilEstado = 0;                             // TDatosDocumentoEstado; 0 all
    std::uint8_t FilPrioridad = 0;                          // TDatosDocumentoPrioridad; 0 all
    std::int32_t FilPagadas = 0;                            // 0 all, 1 paid, 2 pending
    void Campos(Listados::TCampos& C) override;
};

class TListado_Diario_Presupuestos_Form : public Listados::TListado_Form {
    Q_OBJECT
public:
    explicit TListado_Diario_Presupuestos_Form(QWidget* parent = nullptr);
    ~TListado_Diario_Presupuestos_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    // The journal listed: its caption and orders, its saved record and the
    // read-only twins of its header and line tables.
    void PonDiario(Datos::TDatosDiario Diario);
    bool Listar() override;
    // "Incluir costes" is offered only with "Detallado" (and right 7).
    void EdDetallado_OnClick();

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    db::TApolloTable* FTablaCab = nullptr;
    db::TApolloTable* FTablaLin = nullptr;
    TListado_Diario_Presupuestos_Parametros FParametrosDiario;
    db::TClientDataSet TmpCabeceras{QStringLiteral("TmpCabeceras")};
    db::TClientDataSet TmpLineas{QStringLiteral("TmpLineas")};
    db::TDataSource TmpCabeceras_DS{&TmpCabeceras, QStringLiteral("TmpCabeceras_DS")};
    report::TReport Report;

    TMyCheckBox *EdConLineas = nullptr, *EdDetallado = nullptr, *EdConCostes = nullptr;
    TMyComboBox *EdFilEstado = nullptr, *EdFilPrioridad = nullptr, *EdFilPagadas = nullptr;

    // What the last Listar did: its title and the headers it read; with
    // FGuardarFilas, the datasets' rows in their sorted order (field name to
    // value), for the checks of the builder.
    QString FTitulo;
    int FLeidos = 0;
    bool FGuardarFilas = false;
    QList<QVariantMap> FFilasCabeceras, FFilasLineas;

protected:
    void LlenaCombos() override;
    void AlMostrar() override;
    std::vector<QWidget*> ControlesFoco() const override;

private:
    void disenya();
};

namespace Listado_Diario_Presupuestos {

// The dataset definitions of the headers and of the lines.
extern const QStringList kDefCabeceras;
extern const QStringList kDefLineas;

// The journal's saved record (1 to 4).
Listados::TGuardado& Guardado(Datos::TDatosDiario Diario);

// The listing of journal Diario (1 quotes, 2 orders, 3 delivery notes, 4
// invoices): false outside 1 to 4; otherwise the frame's entry with the
// journal's right (174, 250, 251, 252).
bool Abrir(Datos::TDatosDiario Diario);

} // namespace Listado_Diario_Presupuestos

} // namespace talvex
