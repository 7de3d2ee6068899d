/*
 * Shared building blocks for the catalogue listings: row colouring by article state, a printed-row
 * counter, ready-made page layouts, and the sorting and closing of a builder's temporary datasets.
 * A layout function sets up header, bands and footer once, and much of the row-by-row work is left
 * to handlers hung on the bands, which run later while the report prints. Those handlers keep
 * references to the report, memos and datasets they were given, so these must outlive the report's
 * runs. State that must survive between rows lives in shared pointers held by the handlers or in
 * report variables.
 */
#include "listings/catalogo/Listado_Catalogo.h"

#include "foundation/tablas/GeneralApollo.h"
#include "listings/frame/Listado_Plantilla.h"
#include "platform/db/ClientDataSet.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "report/ReportBands.h"
#include "report/ReportViews.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Permisos.h"

#include <QComboBox>
#include <QStandardItemModel>

#include <memory>

namespace talvex::Listados {

using report::TEngine;

qint32 EstadoAColorFuente(int Estado) { return Global::Articulo_ColorEstado(Estado); }

int EstadoAEstiloFuente(int Estado) { return Global::Articulo_EstiloEstado(Estado); }

namespace {

// The memos take the state's colour, and its style added to their own fonts.
void ponEstado(const std::vector<report::TMemo*>& Memos, const std::vector<QFont>& Fuentes, int Estado)
{
    // Memos and Fuentes run in parallel: Fuentes[i] is the starting font of Memos[i], so it needs
    // at least as many entries. The style bits are added to that starting font and never remove
    // anything: with style 5 (bold 1 + underline 4) an italic memo prints bold, italic and
    // underlined.
    const QColor color = report::WinColor(EstadoAColorFuente(Estado));
    const int estilo = EstadoAEstiloFuente(Estado);
    for (size_t i = 0; i < Memos.size(); ++i) {
        QFont f = Fuentes[i];
        f.setBold(f.bold() || (estilo & Global::fsBold));
        f.setItalic(f.italic() || (estilo & Global::fsItalic));
        f.setUnderline(f.underline() || (estilo & Global::fsUnderline));
        f.setStrikeOut(f.strikeOut() || (estilo & Global::fsStrikeOut));
        Memos[i]->SetFont(f).SetTextColor(color);
    }
}

std::vector<QFont> fuentes(const std::vector<report::TMemo*>& Memos)
{
    std::vector<QFont> f;
    for (report::TMemo* m : Memos)
        f.push_back(m->Font());
    return f;
}

} // namespace

// The memos' current fonts serve as the base here, so styles add up over repeated calls on the
// same memos. ColoreaPorEstado keeps the first fonts instead, which lets a plain row follow a
// struck-out one.
void PonEstado(const std::vector<report::TMemo*>& Memos, int Estado) { ponEstado(Memos, fuentes(Memos), Estado); }

void PonFuncionesEstado(report::TReport& Report)
{
    // Both report functions take exactly one argument; any other number aborts the report with a
    // message naming the function. The lambda is copied into each registered function because
    // those are called after this routine has returned.
    const auto entero = [](const char* funcion, const QVariantList& Args) {
        if (Args.size() != 1)
            throw EMessageAbort(QStringLiteral("Error en el informe: %1 pide un valor.").arg(QLatin1String(funcion)));
        return Args[0].toInt();
    };
    Report.AddFunction(QStringLiteral("EstadoAColorFuente"), [entero](const QVariantList& Args) -> QVariant {
        return EstadoAColorFuente(entero("EstadoAColorFuente", Args));
    });
    Report.AddFunction(QStringLiteral("EstadoAEstiloFuente"), [entero](const QVariantList& Args) -> QVariant {
        return EstadoAEstiloFuente(entero("EstadoAEstiloFuente", Args));
    });
}

void ColoreaPorEstado(report::TBand& Band, db::TDataSet& Datos, const QString& Campo,
                      std::vector<report::TMemo*> Memos)
{
    // Without a list, the memos are those the band holds now: one added to the band after this
    // call keeps its own colour and font.
    if (Memos.empty())
        for (const auto& v : Band.Views())
            if (auto* m = dynamic_cast<report::TMemo*>(v.get()))
                Memos.push_back(m);
    // The memos' own fonts, as the layout made them, before any row changes them.
    auto base = std::make_shared<std::vector<QFont>>();
    // The base fonts are read at the first printing, not here, so font changes made between this
    // call and the run still count. Later rows start again from that base, and a bold state on one
    // row does not leak into the next. The shared pointer keeps one base for the handler even if
    // it is copied.
    AlImprimir(Band, [&Datos, Campo, Memos, base](TEngine&) {
        if (base->empty())
            *base = fuentes(Memos);
        ponEstado(Memos, *base, Datos.FieldByName(Campo)->AsInteger());
    });
}

// The count goes up before the row prints, so the first row already sees 1. The reset at the start
// matters when the report is run or paged again: without it a second pass over 20 rows would end
// at 40.
void Cuenta(report::TReport& Report, report::TBand& Band, const QString& Variable)
{
    AlImprimir(Band, [&Report, Variable](TEngine&) {
        report::TVariables& v = Report.Variables();
        v.Set(Variable, v.Value(Variable).toInt() + 1);
    });
    AlEmpezar(Report, [&Report, Variable](TEngine&) { Report.Variables().Set(Variable, 0); });
}

report::TBand& Cabecera_SinColumnas(report::TReport& Report, const QString& Titulo, bool Colores)
{
    report::TBand& columnas = Plantilla_Cabecera(Report, Titulo, Colores);
    // Plantilla_Cabecera hands back its band for captions, which is shrunk and hidden here because
    // Cabecera_DeColumna prints the captions instead. The page header is then fetched separately
    // as the result.
    columnas.SetHeight(4).SetVisible(false);
    return *Report.PageHeaderBand();
}

report::TBand& Cabecera_DeColumna(report::TReport& Report, const std::vector<TColumna>& Cols, bool Colores)
{
    // The width comes from the engine's page column, so the callers set Page().Columns first. The
    // same 6 units are taken off in the rows and in the closing rule, which keeps captions, rows
    // and rule aligned.
    report::TBand& cab = Report.ColumnHeader(QStringLiteral("BandaColumnas")).SetHeight(22);
    Plantilla_Columnas(Report, cab, Cols, Colores, Report.Engine().ColumnWidth() - 6);
    return cab;
}

void Pie_DeColumna(report::TReport& Report)
{
    report::TBand& pie = Report.ColumnFooter(QStringLiteral("BandaPieColumna")).SetHeight(6);
    pie.Line(QStringLiteral("RayaPieColumna"), 0, 2, Report.Engine().ColumnWidth() - 6, 0);
}

void SoloPrimerDetalle(report::TDataBand& Master, report::TDataBand& Detalle, report::TMemo& Codigo)
{
    // The flag goes up when a master row prints and down after a detail row has printed. With
    // three detail rows under master A, the code shows on the first and is hidden on the other
    // two; master B raises the flag again.
    auto primero = std::make_shared<bool>(false);
    AlImprimir(Master, [primero](TEngine&) { *primero = true; });
    AlImprimir(Detalle, [primero, &Codigo](TEngine&) { Codigo.SetVisible(*primero); });
    // The handler already on the band is kept and run first, since setting a new one would replace
    // it. The flag is cleared after printing rather than before, so the first row still finds it
    // raised.
    report::TEvent despues = Detalle.OnAfterPrint();
    Detalle.SetOnAfterPrint([primero, despues = std::move(despues)](TEngine& e) {
        if (despues)
            despues(e);
        *primero = false;
    });
}

report::TDataBand& Informe_SoloCodigos(report::TReport& Report, db::TDataSet& Master, const QString& Titulo,
                                       const TColumna& Codigo, const QString& CampoEstado)
{
    // The number of page columns is set before anything asks for ColumnWidth. Captions and rows
    // get the same single column and the same width, so they line up.
    Report.Page().Columns = 6;
    Cabecera_SinColumnas(Report, Titulo, false);
    Cabecera_DeColumna(Report, {Codigo}, false);
    report::TDataBand& lineas = Plantilla_Lineas(Report, Master, {Codigo}, false, Report.Engine().ColumnWidth() - 6);
    ColoreaPorEstado(lineas, Master, CampoEstado);
    Plantilla_Pie(Report, false);
    return lineas;
}

report::TDataBand& Informe_Tarjetas(report::TReport& Report, db::TDataSet& Master, const QString& Titulo,
                                    int Tarjetas, double Alto, double AltoImagen, const QString& Clic,
                                    const QString& Hint, double& Ancho)
{
    const double util = AnchoUtil(Report);
    report::TBand& raya = Plantilla_Cabecera(Report, Titulo, false);
    raya.SetHeight(6);
    raya.Line(QStringLiteral("RayaTarjetas"), 0, 3, util, 0);
    // Each card gives up 6 units as a gap, and the picture and texts lose 8 more, 4 on each side.
    // With 720 usable units and 6 cards, w is 114 and Ancho 106. Tarjetas must be above zero.
    const double w = util / Tarjetas - 6;
    report::TDataBand& tarjetas =
        Report.Master(Master, QStringLiteral("BandaLineas")).SetHeight(Alto).SetColumns(Tarjetas);
    tarjetas.Box(QStringLiteral("Marco"), 0, 3, w, Alto - 6).SetFrame(report::fsAll, Qt::gray);
    report::TPicture& imagen = tarjetas.Picture(QStringLiteral("IMG"), 4, 6, w - 8, AltoImagen);
    imagen.SetField(QStringLiteral("IMG"));
    if (!Clic.isEmpty())
        imagen.SetClickCode(Clic).SetHint(Hint);
    Cuenta(Report, tarjetas, QStringLiteral("TotRegistros"));
    Plantilla_Pie(Report, false);
    Ancho = w - 8;
    return tarjetas;
}

report::TDataBand& Informe_Costes(report::TReport& Report, db::TDataSet& Master, db::TDataSet& Detalle,
                                  const QString& Titulo, int Columnas, const std::vector<TColumna>& Cols,
                                  const QString& CampoEstado)
{
    Report.Page().Columns = Columnas;
    Cabecera_SinColumnas(Report, Titulo, false);
    Cabecera_DeColumna(Report, Cols, false);
    Pie_DeColumna(Report);
    // The master band carries no memos, yet it has to print: its printing is what drives the row
    // counter and raises the flag of SoloPrimerDetalle.
    report::TDataBand& master = Report.Master(Master, QStringLiteral("BandaMaster")).SetHeight(3).SetKeepTogether(true);
    Cuenta(Report, master, QStringLiteral("TotRegistros"));
    report::TDataBand& detalle = master.Detail(Detalle, QStringLiteral("BandaDetalle")).SetHeight(15);
    const double ancho = Report.Engine().ColumnWidth() - 6;
    // Column widths are shares of the total, not units: shares 100, 45, 70 and 18 add up to 233,
    // so on 466 units they become 200, 90, 140 and 36. A total of zero gives zero widths instead
    // of a division by zero.
    double total = 0;
    for (const TColumna& c : Cols)
        total += c.Ancho;
    double x = 0;
    std::vector<report::TMemo*> memos;
    for (const TColumna& c : Cols) {
        const double w = total > 0 ? ancho * c.Ancho / total : 0;
        report::TMemo& m = detalle.Memo(c.Campo, x, 0, w, 15, u'[' + c.Campo + u']');
        m.SetFontSize(8).SetHAlign(c.Alineacion).SetWordWrap(false);
        if (!c.Clic.isEmpty())
            m.SetClickCode(c.Clic).SetHint(c.Hint);
        memos.push_back(&m);
        x += w;
    }
    // Cols must hold at least one column, and the first must be the master's code, since it is the
    // memo set in bold and hidden on repeated rows.
    memos.front()->SetBold(true);
    SoloPrimerDetalle(master, detalle, *memos.front());
    // The state is read from the master dataset although the detail band is coloured, so the
    // detail rows of one article share its colour.
    if (!CampoEstado.isEmpty())
        ColoreaPorEstado(detalle, Master, CampoEstado);
    Plantilla_Pie(Report, false);
    return detalle;
}

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be private to this file.
const TPalabras kPalabrasProveedores = {"Solo de los proveedores", "al", "Del proveedor", "Hasta el proveedor",
                                        "Desde el proveedor"};
const TPalabras kPalabrasReagrupamientos = {"Solo de los reagrupamientos", "a la", "Del reagrupamiento",
                                            "Hasta el reagrupamiento", "Desde el reagrupamiento"};
const TPalabras kPalabrasAcabados = {"Solo de los acabados", "al", "Del acabado", "Hasta el acabado",
                                     "Desde el acabado"};

TCierraDatos::~TCierraDatos()
{
    // The detail follows the master through its link, so it is released before either dataset
    // closes. Being a destructor, this also runs when the builder leaves early or by an exception.
    if (FDetalle) {
        FDetalle->SetMasterSource(nullptr);
        FDetalle->Close();
    }
    FMaster.Close();
}

void Ordena(db::TClientDataSet& Master, const QString& OrdenMaster, db::TClientDataSet* Detalle,
            const QString& OrdenDetalle, db::TDataSource* MasterDS, QList<QVariantMap>* FilasMaster,
            QList<QVariantMap>* FilasDetalle)
{
    Master.SetIndexFieldNames(OrdenMaster);
    if (Detalle) {
        // The detail's rows are copied before the link is made, because once linked it shows just
        // the rows of the current master. Its order must begin with CODIGO, the field the link
        // matches on.
        Detalle->SetIndexFieldNames(OrdenDetalle);
        if (FilasDetalle)
            *FilasDetalle = Filas(*Detalle);
        Detalle->SetMasterFields(QStringLiteral("CODIGO"));
        Detalle->SetMasterSource(MasterDS);
    }
    // Copying the rows moves the master's cursor, so First comes last and brings the linked detail
    // back to the first master row.
    if (FilasMaster)
        *FilasMaster = Filas(Master);
    Master.First();
}

bool TablaAbierta(GeneralApollo::TApolloTable2* Tabla) { return Tabla && Tabla->Active(); }

void OfreceSoloConPermiso7(QComboBox* Combo, const std::function<bool(int Item)>& DeCostes)
{
    // A null combo, or one whose model is not Qt's standard item model, is left alone. Items are
    // visited as they stand now, so the combo must be filled beforehand; items that DeCostes does
    // not pick keep their state.
    auto* modelo = Combo ? qobject_cast<QStandardItemModel*>(Combo->model()) : nullptr;
    if (!modelo)
        return;
    const bool permiso = Global::Permiso(7);
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (DeCostes(i))
            modelo->item(i)->setEnabled(permiso);
}

} // namespace talvex::Listados
