/*
 * Lays out a tabular listing: a page header with title, filter text and column captions, a data
 * band with one memo per column, and a closing total. Plantilla runs the four builders in that
 * order, and captions and lines align because both take their positions from the same column list.
 * Colours are applied by handlers chained to the report's start, so they are looked up when it
 * runs, not when it is laid out. Those handlers hold references to the report and its views, which
 * must outlive them. The line count passes through the report variable TotRegistros.
 */
#include "listings/frame/Listado_Plantilla.h"

#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "report/Report.h"
#include "report/ReportBands.h"

namespace talvex::Listados {

namespace {

using report::TEngine;
using DiarioPresupuestos_Impreso::ColorDe;

// The captions' fill as laid out; with Colores the start handler replaces it.
const QColor kFondoColumnas(0xE4, 0xE4, 0xE4);

// Gives null when no view has that name or the view is not a memo.
report::TMemo* memo(report::TReport& r, const QString& nombre)
{
    return dynamic_cast<report::TMemo*>(r.FindView(nombre));
}

// The left edge and width of each column: its share of the printable width
// (of Ancho units when given).
std::vector<std::pair<double, double>> geometria(const report::TReport& r, const std::vector<TColumna>& cols,
                                                 double Ancho = 0)
{
    const double ancho = Ancho > 0 ? Ancho : AnchoUtil(r);
    double total = 0;
    for (const TColumna& c : cols)
        total += c.Ancho;
    std::vector<std::pair<double, double>> g;
    double x = 0;
    for (const TColumna& c : cols) {
        // Column widths are weights, not units: weights 1 and 3 over 200 units give (0, 50) and
        // (50, 150). When the weights add up to 0 each width is 0, which avoids dividing by zero.
        const double w = total > 0 ? ancho * c.Ancho / total : 0;
        g.emplace_back(x, w);
        x += w;
    }
    return g;
}

} // namespace

void AlEmpezar(report::TReport& Report, report::TEvent E)
{
    // Wraps the handler already set instead of replacing it, so handlers run in the order they
    // were added. The builders below each add their own this way, and a later one can override
    // what an earlier one set.
    report::TEvent previo = Report.OnStartReport();
    Report.SetOnStartReport([previo = std::move(previo), E = std::move(E)](TEngine& engine) {
        if (previo)
            previo(engine);
        E(engine);
    });
}

// Chains as AlEmpezar does, for one band. Use it to add a step to the data band: its own handler
// counts the lines, and must go on running.
void AlImprimir(report::TBand& Band, report::TEvent E)
{
    report::TEvent previo = Band.OnBeforePrint();
    Band.SetOnBeforePrint([previo = std::move(previo), E = std::move(E)](TEngine& engine) {
        if (previo)
            previo(engine);
        E(engine);
    });
}

double AnchoUtil(const report::TReport& Report)
{
    const report::TPageSetup& p = Report.Page();
    // The page setup is in millimetres: paper 210 wide with margins of 10 and 10 leaves 190, which
    // is then converted to report units.
    return report::MmToUnits(p.PaperWidth - p.LeftMargin - p.RightMargin);
}

report::TBand& Plantilla_Cabecera(report::TReport& Report, const QString& Titulo, bool Colores,
                                  const QString& NombreColumnas)
{
    using namespace report;
    const double ancho = AnchoUtil(Report);
    TBand& cab = Report.PageHeader(QStringLiteral("BandaTitulo")).SetHeight(36);
    // The title takes 62% of the width and the date and page memo the other 38%. Expressions are
    // off so that square brackets in a title print as they are.
    cab.Memo(QStringLiteral("Titulo"), 0, 0, ancho * 0.62, 26, Titulo)
        .SetFont(QStringLiteral("Arial"), 14, true)
        .SetAllowExpressions(false);
    cab.Memo(QStringLiteral("FechaPagina"), ancho * 0.62, 8, ancho * 0.38, 18,
             QStringLiteral("[DATE]  [TIME]  -  Pág. [PAGE#]/[TOTALPAGES#]"))
        .SetFontSize(8)
        .SetHAlign(haRight);
    cab.Line(QStringLiteral("RayaTitulo"), 0, 32, ancho, 0).SetPenWidth(1.5);

    TBand& filtros = cab.Child(QStringLiteral("BandaFiltros")).SetHeight(22).SetStretch(true);
    // The captions hang from the filter band as its child. Without this they would vanish along
    // with it on the pages where it is hidden.
    filtros.SetPrintChildIfHidden(true);
    filtros.Memo(QStringLiteral("TextoFiltros"), 0, 2, ancho, 16, QStringLiteral("[Filtros]"))
        .SetFontSize(9)
        .SetStretch(true);
    // Decided at each printing: the filter text shows on page 1 only, and not at all when the
    // variable is empty.
    filtros.SetOnBeforePrint([&Report, &filtros](TEngine& e) {
        filtros.SetVisible(e.PageNo() == 1 && !Report.Variables().Value(QStringLiteral("Filtros")).toString().isEmpty());
    });

    TBand& columnas = filtros.Child(NombreColumnas).SetHeight(22);
    if (Colores)
        AlEmpezar(Report, [&Report](TEngine&) {
            // The memos are found by the names given above, so a rename has to be made in both
            // places.
            memo(Report, QStringLiteral("Titulo"))->SetTextColor(ColorDe(Report, QStringLiteral("Color_EtiquetaRes")));
            const QColor texto = ColorDe(Report, QStringLiteral("Color_Texto"));
            memo(Report, QStringLiteral("FechaPagina"))->SetTextColor(texto);
            memo(Report, QStringLiteral("TextoFiltros"))->SetTextColor(texto);
        });
    return columnas;
}

void Plantilla_Columnas(report::TReport& Report, report::TBand& Columnas, const std::vector<TColumna>& Cols,
                        bool Colores, double Ancho)
{
    using namespace report;
    // Follows the same rule as geometria, so the surrounding box ends where the last caption does.
    const double ancho = Ancho > 0 ? Ancho : AnchoUtil(Report);
    const auto geo = geometria(Report, Cols, Ancho);
    std::vector<TMemo*> captions;
    for (size_t i = 0; i < Cols.size(); ++i) {
        const TColumna& c = Cols[i];
        // The "Cap_" prefix keeps the caption's name apart from the line's memo, which is named as
        // the field itself.
        TMemo& m = Columnas.Memo(QStringLiteral("Cap_") + c.Campo, geo[i].first, 2, geo[i].second, 18, c.Caption);
        m.SetBold(true).SetFontSize(9).SetHAlign(c.Alineacion).SetVAlign(vaCenter).SetAllowExpressions(false);
        m.SetFrame(fsAll, Qt::gray).SetFill(kFondoColumnas);
        captions.push_back(&m);
    }
    TBox& marco = Columnas.Box(QStringLiteral("MarcoColumnas"), 0, 2, ancho, 18);
    marco.SetFrame(fsAll, Qt::black, 1);
    // The vector of captions is captured by copy because it is local and gone when the report
    // starts; its pointers lead to views made in the band.
    if (Colores)
        AlEmpezar(Report, [&Report, captions, &marco](TEngine&) {
            const QColor fondo = ColorDe(Report, QStringLiteral("Color_FondoColumnas"));
            const QColor lineas = ColorDe(Report, QStringLiteral("Color_LineasAtenuColumnas"));
            const QColor texto = ColorDe(Report, QStringLiteral("Color_TextoColumnas"));
            for (TMemo* m : captions) {
                m->SetFill(fondo).SetTextColor(texto);
                m->SetFrame(fsAll, lineas);
            }
            marco.SetFrame(fsAll, ColorDe(Report, QStringLiteral("Color_Lineas")), 1);
        });
}

report::TDataBand& Plantilla_Lineas(report::TReport& Report, db::TDataSet& Datos, const std::vector<TColumna>& Cols,
                                    bool Colores, double Ancho)
{
    using namespace report;
    const auto geo = geometria(Report, Cols, Ancho);
    TDataBand& lineas = Report.Master(Datos, QStringLiteral("BandaLineas")).SetHeight(17);
    std::vector<TMemo*> memos;
    for (size_t i = 0; i < Cols.size(); ++i) {
        const TColumna& c = Cols[i];
        // The field's name in brackets is the memo's expression: field Serie gives "[Serie]".
        TMemo& m = lineas.Memo(c.Campo, geo[i].first, 0, geo[i].second, 17, u'[' + c.Campo + u']');
        m.SetFontSize(9).SetHAlign(c.Alineacion).SetVAlign(vaCenter).SetWordWrap(false);
        if (!c.Formato.isEmpty())
            m.SetDisplayFormat(c.Formato);
        if (!c.Clic.isEmpty())
            m.SetClickCode(c.Clic);
        if (!c.Hint.isEmpty())
            m.SetHint(c.Hint);
        memos.push_back(&m);
    }
    lineas.SetOnBeforePrint([&Report](TEngine&) {
        TVariables& v = Report.Variables();
        // Adds one before each line prints, so three lines leave 3 for the footer.
        v.Set(QStringLiteral("TotRegistros"), v.Value(QStringLiteral("TotRegistros")).toInt() + 1);
    });
    // Registered whether or not there are colours: a second run of the same report would otherwise
    // go on counting from the first one's total.
    AlEmpezar(Report, [&Report](TEngine&) { Report.Variables().Set(QStringLiteral("TotRegistros"), 0); });
    if (Colores)
        AlEmpezar(Report, [&Report, memos](TEngine&) {
            const QColor texto = ColorDe(Report, QStringLiteral("Color_Texto"));
            for (TMemo* m : memos)
                m->SetTextColor(texto);
        });
    return lineas;
}

report::TBand& Plantilla_Pie(report::TReport& Report, bool Colores, const QString& Etiqueta, const QString& Variable)
{
    using namespace report;
    const double ancho = AnchoUtil(Report);
    TBand& pie = Report.Summary(QStringLiteral("BandaPieInforme")).SetHeight(30);
    // Label and value meet 100 units from the right edge: the label starts at 260 from it and is
    // 160 wide. Neither draws the side where they meet, so the two look like one box.
    TMemo& etiqueta = pie.Memo(QStringLiteral("TotalEtiqueta"), ancho - 260, 6, 160, 20, Etiqueta);
    etiqueta.SetBold(true).SetVAlign(vaCenter).SetAllowExpressions(false).SetFrame(fsLeft | fsTop | fsBottom);
    TMemo& total = pie.Memo(QStringLiteral("TotalRegistros"), ancho - 100, 6, 100, 20, u'[' + Variable + u']');
    total.SetBold(true).SetHAlign(haRight).SetVAlign(vaCenter).SetDisplayFormat(QStringLiteral("###,###,##0"));
    total.SetFrame(fsRight | fsTop | fsBottom);
    if (Colores)
        AlEmpezar(Report, [&Report, &etiqueta, &total](TEngine&) {
            const QColor fondo = ColorDe(Report, QStringLiteral("Color_Fondo"));
            const QColor lineas = ColorDe(Report, QStringLiteral("Color_Lineas"));
            const QColor texto = ColorDe(Report, QStringLiteral("Color_Texto"));
            // The sides are given again along with the line colour, and must match those set above
            // to keep the single box.
            etiqueta.SetFill(fondo).SetTextColor(texto).SetFrame(fsLeft | fsTop | fsBottom, lineas);
            total.SetFill(fondo).SetTextColor(texto).SetFrame(fsRight | fsTop | fsBottom, lineas);
        });
    return pie;
}

void Plantilla(report::TReport& Report, db::TDataSet& Datos, const TPlantilla& P)
{
    // The header goes first because it returns the band that the captions are placed in.
    report::TBand& columnas = Plantilla_Cabecera(Report, P.Titulo, P.Colores);
    Plantilla_Columnas(Report, columnas, P.Columnas, P.Colores);
    Plantilla_Lineas(Report, Datos, P.Columnas, P.Colores);
    Plantilla_Pie(Report, P.Colores);
}

} // namespace talvex::Listados
