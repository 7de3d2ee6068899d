/*
 * Shows how the cost, profit and amount of a document, or of one line, divide over categories of
 * material, labour and other concepts. Two static tables per variant, columns and rows, drive
 * everything: the constructor builds one label per cell and names it from the two keys, and
 * Form_OnShow loads the figures, finds each label by that name and fills it with the text from
 * Celda. The figures are not shown as stored but reworked in valor, so that rows add up to totals
 * and each profit matches the amount and cost beside it. ceiMuestra checks the current records
 * before the window opens.
 */
#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"

#include "controls/dialogs/DlgBase.h"
#include "foundation/tablas/GeneralApollo.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "documents/Documento_Categorias.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "journal/Diario_Formas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "platform/db/DataSet.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <vector>

namespace talvex {

using namespace Datos;

namespace DiarioPresupuestos_Edit_CostesEImportes {

namespace {

// Costs and profits keep three decimals; the amounts, money to the
// customer, show cents.
const TColumna kColumnasCab[] = {
    {"Cos", "Coste", 3, true, true},          {"Pbe", "%Benef.", 0, true, false},
    {"Ben", "Beneficio", 3, true, false},     {"Imp", "Importe", 2, false, false},
    {"Pdt", "%Dto", 0, false, false},         {"Dto", "Descuento", 2, false, false},
    {"Imc", "Importe final", 2, false, true}, {"Pbc", "%Ben.c.", 0, true, false},
    {"Bec", "Beneficio c.dto.", 3, true, false},
};
// The header's nine keys in the same order, plus "Icu", the final amount per unit, which Celda
// works out apart. The two flags say whether the column is hidden without the right to see costs,
// and whether its figures take the status colour.
const TColumna kColumnasLin[] = {
    {"Cos", "Coste", 3, true, true},          {"Pbe", "%Ben.", 0, true, false},
    {"Ben", "Beneficio", 3, true, false},     {"Imp", "Importe", 2, false, false},
    {"Pdt", "%Dto.", 0, false, false},        {"Dto", "Descuento", 2, false, false},
    {"Imc", "Importe final", 2, false, true}, {"Pbc", "%Bn.c", 0, true, false},
    {"Bec", "Beneficio c.dto.", 3, true, false}, {"Icu", "Importe final/ud", 2, false, false},
};

// The eighteen rows both tables begin with. A row's position is also its index into the figure
// arrays, so the order must follow the categories of those arrays and the total must come last, at
// kTotal. The panel of the material rows is a parameter because the two tables name it
// differently.
#define TALVEX_FILAS_COMUNES(MAT)                                                                                     \
    {"PrP", "Precercos perf.", MAT}, {"PrA", "Precercos acc.", MAT}, {"Per", "Perfiles", MAT},                        \
        {"Acc", "Accesorios", MAT}, {"Mic", "Acc. microvent.", MAT}, {"Vid", "Vidrios", MAT},                         \
        {"Pan", "Paneles", MAT}, {"Caj", "Cajones", MAT}, {"Lib", "Materiales libres", MAT},                          \
        {"Ela", "Mano x elaborac.", "PanelMano"}, {"Col", "Mano x colocación", "PanelMano"},                          \
        {"SeI", "Mano x sella.int.", "PanelMano"}, {"SeE", "Mano x sella.ext.", "PanelMano"},                         \
        {"Rec", "Mano x recercado", "PanelMano"}, {"MOt", "Mano x otros", "PanelMano"},                               \
        {"CoO", "Conceptos ocultos", "PanelConceptos"}, {"CoV", "Conceptos visibles", "PanelConceptos"},              \
        {"NoC", "No calculado", "PanelConceptos"}

// Rows of one panel have to stay together: the constructor opens a new frame whenever the panel
// name changes from one row to the next.
const TFila kFilasCab[] = {
    TALVEX_FILAS_COMUNES("PanelMateriales"),
    {"DpO", "Despunte oculto", "PanelDespunte"},
    {"DpV", "Despunte visible", "PanelDespunte"},
    {"OfO", "Ofertas ocultas", "PanelDespunte"},
    {"OfV", "Ofertas visibles", "PanelDespunte"},
    {"Tot", "TOTAL", "PanelTotal"},
};
const TFila kFilasLin[] = {
    TALVEX_FILAS_COMUNES("PanelMateriaes"),
    {"Dpt", "Despunte", "PanelDespunte"},
    {"Ofe", "Ofertas", "PanelDespunte"},
    {"Tot", "TOTAL", "PanelTotal"},
};
#undef TALVEX_FILAS_COMUNES

// Position of "NoC" in both tables, counted from 0. It has to agree with Documento::catNoC, which
// valor uses for the same row, so a row added before it moves both.
constexpr int kFilaNoC = 17;

// Null for a key the given table lacks: "Icu" is found among the line's columns but not among the
// header's, and Celda then returns an empty text.
const TColumna* busca(std::span<const TColumna> Columnas, const QString& Clave)
{
    for (const TColumna& c : Columnas)
        if (Clave == QLatin1String(c.Clave))
            return &c;
    return nullptr;
}

// The stored array behind a column key. valor uses it for the percentages alone and dereferences
// the result unchecked, so a key without a branch here, such as "Icu", must be dealt with before
// valor is called.
template <class D> const typename D::TFamilia* familiaComun(const D& d, const QString& c)
{
    if (c == QLatin1String("Cos")) return &d.FCoste;
    if (c == QLatin1String("Pbe")) return &d.FPtjBen;
    if (c == QLatin1String("Ben")) return &d.FBeneficio;
    if (c == QLatin1String("Imp")) return &d.FImporte;
    if (c == QLatin1String("Pdt")) return &d.FPtjDto;
    if (c == QLatin1String("Dto")) return &d.FDescuento;
    if (c == QLatin1String("Imc")) return &d.FImporteC;
    if (c == QLatin1String("Pbc")) return &d.FPtjBenC;
    if (c == QLatin1String("Bec")) return &d.FBeneficioC;
    return nullptr;
}

double numeroMostrado(double v, int decimales)
{
    return DiarioPresupuestos_Edit_Calcular::CifraMostrada(v, decimales);
}

// Rounds through the same CifraMostrada as numeroMostrado, so a figure turned into text agrees
// with the one used in the sums.
QString numero(double v, int decimales)
{
    return General::Float_ToStrFixedBlank(0, decimales, DiarioPresupuestos_Edit_Calcular::CifraMostrada(v, decimales));
}

// As every panel shows a stored figure: the breakdown shows alike just after
// "Calcular" (full precision) and once the document is read back (3 decimals).
double centimos(double v)
{
    return DiarioPresupuestos_Edit_Calcular::ImporteMostrado(v);
}

// The total of "Importe final" in cents.  The header's is the base the
// document is charged on as the editor and the printouts show it (the stored
// base, rounded from the totals, may differ by a cent from the sum of the
// categories), so "Importe final" plus "+IVA" is "=TOTAL" as shown.
double importeFinalTotal(const TDatos_DiarioCostesEImportesCabecera& d)
{
    return d.Pie().Base;
}

double importeFinalTotal(const TDatos_DiarioCostesEImportesLinea& d)
{
    return centimos(d.FImporteC[std::size_t(TDatos_DiarioCostesEImportesLinea::kTotal)]);
}

// An amount column in cents, its rows then its total: the total shown once
// (what the document or line is charged), the rows as the table keeps them
// (3 decimals) apportioned so that they add up to it (FilasQueSuman); rows
// that cannot make it up each shown by itself.
template <std::size_t M> std::vector<long long> columnaCentimos(const std::array<double, M>& F, double Total)
{
    constexpr std::size_t N = M - 1;   // the rows; the total last
    std::vector<long double> exactos;
    // Rounded to three decimals first and then scaled, so a row may keep a fraction of a cent:
    // 12.345 becomes 1234.5. FilasQueSuman needs that fraction to apportion the rows.
    for (std::size_t f = 0; f < N; ++f)
        exactos.push_back(General::Float_RoundExt(F[f], 3) * 100);
    const long long total = std::llround(Total * 100);
    std::vector<long long> r;
    // Rows of 0.333, 0.333 and 0.334 with a total of 1.00 would each round to 33 cents and add up
    // to 99; apportioned, they make 100. When no such division exists the rows are rounded one by
    // one and may not add up to the total.
    if (const auto filas = DiarioPresupuestos_Edit_Calcular::FilasQueSuman(exactos, total))
        r = *filas;
    else
        for (std::size_t f = 0; f < N; ++f)
            r.push_back(std::llround(centimos(F[f]) * 100));
    // The total goes last, so the result has M entries and is indexed by row position just like
    // the source array.
    r.push_back(total);
    return r;
}

// The cost column in thousandths: each row as the table keeps it, the total
// their sum (the stored total cost, rounded from the whole, may be a
// thousandth off the rows, each rounded by itself); rows further off the
// total than a thousandth each do not make it up, and the total shows as
// kept.
template <std::size_t M> std::vector<long long> columnaCostes(const std::array<double, M>& F)
{
    std::vector<long long> r;
    long long suma = 0, filas = 0;
    for (std::size_t f = 0; f + 1 < M; ++f) {
        r.push_back(std::llround(numeroMostrado(F[f], 3) * 1000));
        suma += r.back();
        // Rows showing zero do not widen the tolerance, as they have no rounding to account for.
        filas += r.back() != 0;
    }
    const long long guardado = std::llround(numeroMostrado(F[M - 1], 3) * 1000);
    // Rows of 1.234 and 2.345 sum to 3579 thousandths. A stored total of 3.580 is 1 off, within
    // the 2 allowed for two rows, so 3.579 is shown; a stored 3.600 is 21 off and shows as it is.
    // With all rows at zero, a stored total other than zero is kept.
    r.push_back(std::llabs(guardado - suma) <= filas ? suma : guardado);
    return r;
}

// The figure a cell shows, each row formed from the figures shown beside
// it and each column adding up to its total: the amounts in cents, their
// rows apportioned to the total shown, the costs as kept and their sum; the
// discount what takes
// the amount to the final amount; each profit the amount shown less the
// cost shown (the total's leaves out the not-calculated row, which has no
// cost).
template <class D> double valor(const D& d, const QString& c, std::size_t f)
{
    // Expects a key that familiaComun knows and a row from 0 to kTotal; Celda checks both. Whole
    // columns are worked out again for each cell, because a row's share depends on all the others.
    // The same data gives the same column each time, so separately requested cells still agree.
    constexpr std::size_t tot = std::size_t(D::kTotal);
    const bool ben = c == QLatin1String("Ben") || c == QLatin1String("Bec");
    const bool imp = c == QLatin1String("Imp") || c == QLatin1String("Ben") || c == QLatin1String("Dto");
    const bool imc = c == QLatin1String("Imc") || c == QLatin1String("Bec") || c == QLatin1String("Dto");
    // Just the columns the key needs are filled, the rest stay empty and must not be indexed.
    // "Dto" needs both amount columns; "Ben" and "Bec" need one of them and the costs.
    const std::vector<long long> cImp = imp ? columnaCentimos(d.FImporte, centimos(d.FImporte[tot]))
                                            : std::vector<long long>{};
    const std::vector<long long> cImc = imc ? columnaCentimos(d.FImporteC, importeFinalTotal(d))
                                            : std::vector<long long>{};
    const std::vector<long long> mCos = ben || c == QLatin1String("Cos") ? columnaCostes(d.FCoste)
                                                                          : std::vector<long long>{};
    const std::size_t noc = std::size_t(Documento::catNoC);
    // A profit in thousandths: the amount shown less the cost shown.
    const auto beneficio = [&](const std::vector<long long>& Cent) -> double {
        if (f == noc)
            return 0;
        // Cents times ten are thousandths, the unit of the costs. With a total amount of 150.00,
        // 20.00 of it not calculated, and a cost of 90.123, this is 130000 - 90123 = 39877, shown
        // as 39.877.
        const long long cent = f == tot ? Cent[f] - Cent[noc] : Cent[f];
        return double(cent * 10 - mCos[f]) / 1000;
    };
    if (c == QLatin1String("Cos")) return double(mCos[f]) / 1000;
    if (c == QLatin1String("Imp")) return double(cImp[f]) / 100;
    if (c == QLatin1String("Imc")) return double(cImc[f]) / 100;
    // Taken from the two amounts shown and not from the stored discount, which could differ by a
    // cent: 100.00 less 95.00 shows 5.00.
    if (c == QLatin1String("Dto")) return double(cImp[f] - cImc[f]) / 100;
    if (c == QLatin1String("Ben")) return beneficio(cImp);
    if (c == QLatin1String("Bec")) return beneficio(cImc);
    // What is left are the percentages, passed on as loaded and rounded when they become text.
    return (*familiaComun(d, c))[f];
}

// The cost, profit (and per-unit) cells of the not-calculated row: unknown
// when the document or line carries such amounts.
bool esDesconocida(const QString& c, bool Linea)
{
    return c == QLatin1String("Cos") || c == QLatin1String("Ben") || c == QLatin1String("Bec") ||
           (Linea && c == QLatin1String("Icu"));
}
// The percentages are worked out from the row's figures and kept nowhere:
// rounded once.
bool esPorcentaje(const QString& c)
{
    return c == QLatin1String("Pbe") || c == QLatin1String("Pdt") || c == QLatin1String("Pbc");
}
// "Pdt" is left out: the discount percentage rests on amounts, which the not-calculated row does
// have, while the profit percentages need its unknown cost.
bool esPorcentajeDesconocido(const QString& c)
{
    return c == QLatin1String("Pbe") || c == QLatin1String("Pbc");
}

} // namespace

// The spans point at static arrays, so they stay valid for the life of the program and can be kept
// without copying.
std::span<const TColumna> ColumnasCabecera() { return kColumnasCab; }
std::span<const TFila> FilasCabecera() { return kFilasCab; }
std::span<const TColumna> ColumnasLinea() { return kColumnasLin; }
std::span<const TFila> FilasLinea() { return kFilasLin; }

// An unknown column or a row outside 0 to kTotal gives an empty text. The not-calculated row is
// tested before any figure is asked for, because valor would return a profit of 0 there, which
// would read as a known result.
QString Celda(const TDatos_DiarioCostesEImportesCabecera& D, const QString& Columna, int Fila)
{
    const TColumna* c = busca(kColumnasCab, Columna);
    if (!c || Fila < 0 || Fila > TDatos_DiarioCostesEImportesCabecera::kTotal)
        return {};
    if (Fila == kFilaNoC && esDesconocida(Columna, false))
        return D.FHayLineasNoCalcular ? QStringLiteral("*Desconocido*") : QString();
    if (Fila == kFilaNoC && esPorcentajeDesconocido(Columna))
        return D.FHayLineasNoCalcular ? QStringLiteral("*Des*") : QString();
    // Percentages skip CifraMostrada, which numero would apply, so they are rounded just by the
    // formatting.
    if (esPorcentaje(Columna))
        return General::Float_ToStrFixedBlank(0, c->Decimales, valor(D, Columna, std::size_t(Fila)));
    return numero(valor(D, Columna, std::size_t(Fila)), c->Decimales);
}

// Same order of tests as for the header, but the unknown marks depend on the line's own
// FNoCalcular and are shorter, as the line window has narrower cells.
QString Celda(const TDatos_DiarioCostesEImportesLinea& D, const QString& Columna, int Fila)
{
    const TColumna* c = busca(kColumnasLin, Columna);
    if (!c || Fila < 0 || Fila > TDatos_DiarioCostesEImportesLinea::kTotal)
        return {};
    if (Fila == kFilaNoC && esDesconocida(Columna, true))
        return D.FNoCalcular ? QStringLiteral("*Desconoci*") : QString();
    if (Fila == kFilaNoC && esPorcentajeDesconocido(Columna))
        return D.FNoCalcular ? QStringLiteral("*De*") : QString();
    // Has to come before valor, which has no branch for this key. The per-unit amounts are
    // apportioned to their own total, so the column adds up by itself and need not equal the
    // rounded line amounts divided by the quantity.
    if (Columna == QLatin1String("Icu")) {
        const std::vector<long long> icu = columnaCentimos(
            D.FImporteCU, centimos(D.FImporteCU[std::size_t(TDatos_DiarioCostesEImportesLinea::kTotal)]));
        return numero(double(icu[std::size_t(Fila)]) / 100, c->Decimales);
    }
    if (esPorcentaje(Columna))
        return General::Float_ToStrFixedBlank(0, c->Decimales, valor(D, Columna, std::size_t(Fila)));
    return numero(valor(D, Columna, std::size_t(Fila)), c->Decimales);
}

// Text of one cell of the tax line, chosen by the label's object name; a name not listed gives an
// empty text.
QString CeldaImpuestos(const TDatos_DiarioCostesEImportesCabecera& D, const QString& Celda)
{
    if (Celda == QLatin1String("EdPtjIva")) return numero(D.FPtjIva, 2);
    if (Celda == QLatin1String("EdPtjRec")) return numero(D.FPtjRec, 2);
    if (Celda == QLatin1String("EdPtjRet")) return numero(D.FPtjRet, 2);
    // The taxes and the total are money in cents: the final amount of the
    // total row and "+IVA" add up to "=TOTAL" (importeFinal).
    const TPieDocumento pie = D.Pie();
    // Worked out as the total less the base, not from the three percentages, so a base of 100.00
    // and a total of 121.00 show 21.00 whatever rounding each tax went through.
    if (Celda == QLatin1String("EdTotIvas"))
        return numero(DiarioPresupuestos_Edit_Calcular::DiferenciaCentimos(pie.Total, pie.Base), 2);
    if (Celda == QLatin1String("EdTotImpCIva")) return numero(pie.Total, 2);
    return {};
}

bool Calculado(const TDatos_DiarioCostesEImportesCabecera& D) { return D.FOkCalc; }
// A line counts as calculated only when its header does too.
bool Calculado(const TDatos_DiarioCostesEImportesLinea& D) { return D.FOkCalc && D.FOkCalc_Cab; }
// Figures not calculated are red in both functions, so the status columns stand out from the rest,
// blue against black, only once the calculation is up to date.
QColor ColorEstado(bool Calculado) { return Calculado ? QColor(0, 0, 255) : QColor(255, 0, 0); }
QColor ColorNormal(bool Calculado) { return Calculado ? QColor(0, 0, 0) : QColor(255, 0, 0); }

} // namespace DiarioPresupuestos_Edit_CostesEImportes

namespace CeI = DiarioPresupuestos_Edit_CostesEImportes;

namespace {

// QLabel draws its text in the palette's WindowText colour. The palette is copied and set back so
// that its other colours remain.
void ceiColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// Captions and cells take their width from the same constant; that is what keeps them aligned, as
// they sit in separate grids.
constexpr int kAnchoCelda = 92;
constexpr int kAnchoEtiqueta = 150;

} // namespace

// Builds the captions, one frame per panel and the cells, all still empty. Cells are not kept in
// members: their object names, such as "EdCosPrP" for column "Cos" and row "PrP", are how
// Form_OnShow finds them, so both must work from the same tables and the same naming.
TDiarioPresupuestos_Edit_CostesEImportes_Form::TDiarioPresupuestos_Edit_CostesEImportes_Form(bool Linea,
                                                                                             QWidget* parent)
    : TForm(parent), FLinea(Linea)
{
    setObjectName(Linea ? QStringLiteral("DiarioPresupuestos_Edit_Linea_CostesEImportes_Form")
                        : QStringLiteral("DiarioPresupuestos_Edit_CostesEImportes_Form"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(4);
    const TDiarioBarraSuperior barra = Diario_BarraSuperior(this, raiz, false);
    PanelBotones = barra.Panel;
    Button_Exit = barra.Exit;

    const auto columnas = Linea ? CeI::ColumnasLinea() : CeI::ColumnasCabecera();
    const auto filas = Linea ? CeI::FilasLinea() : CeI::FilasCabecera();
    // The line window has one column more, so its cells are 8 pixels narrower.
    const int ancho = Linea ? kAnchoCelda - 8 : kAnchoCelda;
    // The column captions over the first panel.
    auto* titulos = new QGridLayout;
    titulos->setContentsMargins(8, 0, 8, 0);
    titulos->setHorizontalSpacing(2);
    titulos->setColumnMinimumWidth(0, kAnchoEtiqueta);
    for (int c = 0; c < int(columnas.size()); ++c) {
        QLabel* l = Diario_Etiqueta(this, QStringLiteral("Lab") + QLatin1String(columnas[std::size_t(c)].Clave),
                                    QString::fromUtf8(columnas[std::size_t(c)].Titulo));
        l->setFixedWidth(ancho);
        l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        l->setWordWrap(true);
        // Shifted by one because column 0 belongs to the row labels; the cells below use the same
        // shift.
        titulos->addWidget(l, 0, c + 1);
    }
    titulos->setColumnStretch(int(columnas.size()) + 1, 1);
    raiz->addLayout(titulos);

    QWidget* panel = nullptr;
    QGridLayout* g = nullptr;
    int r = 0;
    for (const CeI::TFila& f : filas) {
        // A change of panel name starts a new frame with its own grid, and the row counter starts
        // again at 0.
        if (!panel || panel->objectName() != QLatin1String(f.Panel)) {
            panel = new QFrame(this);
            static_cast<QFrame*>(panel)->setFrameShape(QFrame::StyledPanel);
            panel->setObjectName(QLatin1String(f.Panel));
            g = new QGridLayout(panel);
            g->setContentsMargins(8, 4, 8, 4);
            g->setHorizontalSpacing(2);
            g->setVerticalSpacing(1);
            g->setColumnMinimumWidth(0, kAnchoEtiqueta - 8);
            g->setColumnStretch(int(columnas.size()) + 1, 1);
            raiz->addWidget(panel);
            r = 0;
        }
        const QString k = QLatin1String(f.Clave);
        QLabel* l = Diario_Etiqueta(panel, QStringLiteral("Lab") + k, QString::fromUtf8(f.Titulo));
        if (k == QLatin1String("Tot")) {
            QFont b = l->font();
            b.setBold(true);
            l->setFont(b);
        }
        g->addWidget(l, r, 0);
        for (int c = 0; c < int(columnas.size()); ++c) {
            QLabel* e = celda(QStringLiteral("Ed") + QLatin1String(columnas[std::size_t(c)].Clave) + k);
            e->setFixedWidth(ancho);
            g->addWidget(e, r, c + 1);
        }
        ++r;
    }
    // panel, g and r still refer to the last frame built, the one with the total row, so the taxes
    // land directly under it. This depends on "Tot" being the last row of the table.
    if (!Linea) {
        // The tax line under the total.
        auto* h = new QHBoxLayout;
        h->addStretch(1);
        h->addWidget(Diario_Etiqueta(panel, QStringLiteral("LabPtjIva"), QStringLiteral("%IVA")));
        for (const char* n : {"EdPtjIva", "EdPtjRec", "EdPtjRet"}) {
            QLabel* e = celda(QLatin1String(n));
            e->setFixedWidth(60);
            h->addWidget(e);
        }
        h->addWidget(Diario_Etiqueta(panel, QStringLiteral("LabTotIvas"), QStringLiteral("+IVA")));
        QLabel* ivas = celda(QStringLiteral("EdTotIvas"));
        ivas->setFixedWidth(kAnchoCelda);
        h->addWidget(ivas);
        h->addWidget(Diario_Etiqueta(panel, QStringLiteral("LabTotImpCIva"), QStringLiteral("=TOTAL")));
        QLabel* total = celda(QStringLiteral("EdTotImpCIva"));
        total->setFixedWidth(kAnchoCelda + 20);
        h->addWidget(total);
        g->addLayout(h, r, 0, 1, int(columnas.size()) + 1);
    }
    raiz->addStretch(1);
}

// Defined here, where the breakdown classes are complete, since destroying the unique_ptr members
// needs their full types.
TDiarioPresupuestos_Edit_CostesEImportes_Form::~TDiarioPresupuestos_Edit_CostesEImportes_Form() = default;

// Created as a child of the form; adding it to a panel's grid moves it under that panel. findChild
// searches all levels, so the name still finds it.
QLabel* TDiarioPresupuestos_Edit_CostesEImportes_Form::celda(const QString& Nombre)
{
    auto* l = new QLabel(this);
    l->setObjectName(Nombre);
    l->setTextFormat(Qt::PlainText);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMargin(1);
    return l;
}

// Creates one of the two breakdowns, the one FLinea calls for; the other pointer stays null, so
// later code must test FLinea before using either. The journal stays unknown until ceiMuestra sets
// it.
void TDiarioPresupuestos_Edit_CostesEImportes_Form::Form_OnCreate()
{
    FDiario = dd_Unknow;
    if (FLinea)
        FCostesLinea = std::make_unique<TDatos_DiarioCostesEImportesLinea>();
    else
        FCostes = std::make_unique<TDatos_DiarioCostesEImportesCabecera>();
}

// Reads the figures afresh from the current records on each showing, so FDiario must be set and
// the tables positioned beforehand.
void TDiarioPresupuestos_Edit_CostesEImportes_Form::Form_OnShow()
{
    db::TDataSet* cab = Global::Diario_TablaCabecera(FDiario);
    const auto columnas = FLinea ? CeI::ColumnasLinea() : CeI::ColumnasCabecera();
    const auto filas = FLinea ? CeI::FilasLinea() : CeI::FilasCabecera();
    bool calculado = false;
    if (FLinea) {
        FCostesLinea->Load(cab, Global::Diario_TablaLineas(FDiario), FDiario, false);
        calculado = CeI::Calculado(*FCostesLinea);
        setWindowTitle(QStringLiteral("Desglose de costes e importes de la linea"));
    } else {
        FCostes->Load(cab, FDiario, false);
        calculado = CeI::Calculado(*FCostes);
        setWindowTitle(QStringLiteral("Desglose de costes e importes ") +
                       DiarioPresupuestos_Edit_Reglas::DelDocumento(FDiario));
    }
    General::MyStyle_LoadPanel(PanelBotones);
    General::MyStyle_LoadButton_Exit(Button_Exit, true);
    Diario_Hint(Button_Exit, QStringLiteral("Pulse para salir (<Esc>)"));

    // Without this right the cost and profit columns disappear, captions included, and the amounts
    // and discounts remain.
    const bool costes = Global::Permiso(7);
    const QColor estado = CeI::ColorEstado(calculado), normal = CeI::ColorNormal(calculado);
    for (const CeI::TColumna& c : columnas) {
        const QString col = QLatin1String(c.Clave);
        if (auto* l = findChild<QLabel*>(QStringLiteral("Lab") + col))
            l->setVisible(costes || !c.SoloCostes);
        for (int f = 0; f < int(filas.size()); ++f) {
            // Used without a null test: the constructor made a label for each pair of column and
            // row in these same tables.
            auto* e = findChild<QLabel*>(QStringLiteral("Ed") + col + QLatin1String(filas[std::size_t(f)].Clave));
            // A cost or profit cell hidden by the right holds no figure either.
            const bool visible = costes || !c.SoloCostes;
            e->setVisible(visible);
            ceiColor(e, c.ColorEstado ? estado : normal);
            General::Label_SetFigure(e, !visible ? QString()
                                                 : FLinea ? CeI::Celda(*FCostesLinea, col, f)
                                                          : CeI::Celda(*FCostes, col, f));
        }
    }
    if (!FLinea)
        for (const char* n : {"EdPtjIva", "EdPtjRec", "EdPtjRet", "EdTotIvas", "EdTotImpCIva"}) {
            auto* e = findChild<QLabel*>(QLatin1String(n));
            // The two sums follow the calculation status; the percentages keep the normal colour.
            const bool suma = QLatin1String(n) == QLatin1String("EdTotIvas") ||
                              QLatin1String(n) == QLatin1String("EdTotImpCIva");
            ceiColor(e, suma ? estado : normal);
            General::Label_SetFigure(e, CeI::CeldaImpuestos(*FCostes, QLatin1String(n)));
        }
    // The buttons stay whole when the rows below have to scroll.
    PanelBotones->setMinimumHeight(PanelBotones->sizeHint().height());
    // Sized after the columns have been shown or hidden and the cells filled, so the window fits
    // what is visible before it is scaled and placed.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    Button_Exit->setFocus();
}

void TDiarioPresupuestos_Edit_CostesEImportes_Form::Form_OnDestroy()
{
    FCostes.reset();
    FCostesLinea.reset();
}

namespace {

// Common entry for both windows. A journal outside quotes to invoices is ignored without a
// message; the checks on the current record run inside Dlg_Run, so a failed one ends the call
// before a form is created.
void ceiMuestra(TDatosDiario Diario, bool Linea)
{
    if (Diario < dd_Presupuestos || Diario > dd_Facturas)
        return;
    Dlg_Run([&] {
        db::TDataSet* cab = Global::Diario_TablaCabecera(Diario);
        if (Linea) {
            db::TDataSet* lin = Global::Diario_TablaLineas(Diario);
            Diario_AbortSiNoEnRegistro(lin);
            const auto texto = [](db::TDataSet* t, const char* c) {
                return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(c) + u'?', {});
            };
            const auto version = [](db::TDataSet* t) {
                return GeneralTable::TablaCampo_GetAsInteger(t, QStringLiteral("VERSION?"), 0);
            };
            // The breakdown of a line is loaded together with the header record, so a line of
            // another document or version must not be combined with it.
            General::AbortIf(texto(cab, "NUMERO") != texto(lin, "NUMERO") || version(cab) != version(lin));
        } else {
            Diario_AbortSiNoEnRegistro(cab);
        }
        auto form = Form_Create<TDiarioPresupuestos_Edit_CostesEImportes_Form>(Linea, Dlg_Owner());
        // Set between creation and ShowModal: Form_OnCreate resets the journal and Form_OnShow
        // already needs it to find the tables.
        form->FDiario = Diario;
        form->ShowModal();
        return true;
    });
}

} // namespace

void DiarioPresupuestos_Edit_CostesEImportes::Abrir(TDatosDiario Diario)
{
    ceiMuestra(Diario, false);
}

// Needs the line table on a line of the current header; otherwise no window opens.
void DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(TDatosDiario Diario)
{
    ceiMuestra(Diario, true);
}

} // namespace talvex
