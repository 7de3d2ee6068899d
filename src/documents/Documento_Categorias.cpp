/*
 * Holds the key tables from which category and percentage column names are built, and the
 * arithmetic for profits, discounts, taxes and rounding. The enums index the tables directly, so
 * the order of both must agree. Percentages are worked out first and then applied to costs or
 * amounts in long double. Amounts for display or for a total with taxes go through
 * RedondeoMostrado, while the apportioning functions choose whole units so that the parts add up
 * to a given total. The functions keep no state between calls.
 */
#include "documents/Documento_Categorias.h"

#include "foundation/general/General_Numbers.h"

#include <algorithm>
#include <cmath>

namespace talvex::Documento {

namespace {

// Rows follow TCategoria, since Categoria indexes by the enum's value. Both trims share ptjDpt and
// both offers ptjOfe, so one percentage pair governs the hidden and the visible one alike. The
// pair of NoC serves discounts only.
constexpr std::array<TCategoriaInfo, kNumCategorias> kCategoriasTabla = {{
    {"PrP", "Precercos perf.", ptjPrP, true, true},
    {"PrA", "Precercos acc.", ptjPrA, true, true},
    {"Per", "Perfiles", ptjPer, true, true},
    {"Acc", "Accesorios", ptjAcc, true, true},
    {"Mic", "Acc. microvent.", ptjMic, true, true},
    {"Vid", "Vidrios", ptjVid, true, true},
    {"Pan", "Paneles", ptjPan, true, true},
    {"Caj", "Cajones", ptjCaj, true, true},
    {"Lib", "Materiales libres", ptjLib, true, true},
    {"Ela", "Mano x elaborac.", ptjEla, true, true},
    {"Col", "Mano x colocación", ptjCol, true, true},
    {"SeI", "Mano x sella.int.", ptjSeI, true, true},
    {"SeE", "Mano x sella.ext.", ptjSeE, true, true},
    {"Rec", "Mano x recercado", ptjRec, true, true},
    {"MOt", "Mano x otros", ptjMOt, true, true},
    {"CoO", "Conceptos ocultos", ptjCoO, true, true},
    {"CoV", "Conceptos visibles", ptjCoV, true, true},
    {"NoC", "No calculado", ptjNoC, false, false},
    {"DpO", "Despunte oculto", ptjDpt, true, true},
    {"DpV", "Despunte visible", ptjDpt, true, true},
    {"OfO", "Ofertas ocultas", ptjOfe, true, true},
    {"OfV", "Ofertas visibles", ptjOfe, true, true},
}};

// In TClavePtj order, which differs from the category table: NoC comes last, after Dpt and Ofe.
constexpr std::array<const char*, kNumClavesDescuento> kClavesPtjTabla = {
    "Uni", "PrP", "PrA", "Per", "Acc", "Mic", "Vid", "Pan", "Caj", "Lib", "Ela",
    "Col", "SeI", "SeE", "Rec", "MOt", "CoO", "CoV", "Dpt", "Ofe", "NoC"};

constexpr std::array<TCategoria, 21> kCatCoste = {catPrP, catPrA, catPer, catAcc, catMic, catVid, catPan,
                                               catCaj, catLib, catEla, catCol, catSeI, catSeE, catRec,
                                               catMOt, catCoO, catCoV, catDpO, catDpV, catOfO, catOfV};
// NoC goes after the cost categories here, while kCatDesglose keeps it before the trims; the two
// lists are not interchangeable where position matters.
constexpr std::array<TCategoria, 22> kCatImporte = {catPrP, catPrA, catPer, catAcc, catMic, catVid,
                                                 catPan, catCaj, catLib, catEla, catCol, catSeI,
                                                 catSeE, catRec, catMOt, catCoO, catCoV, catDpO,
                                                 catDpV, catOfO, catOfV, catNoC};
constexpr std::array<TCategoria, 22> kCatDesglose = {catPrP, catPrA, catPer, catAcc, catMic, catVid,
                                                  catPan, catCaj, catLib, catEla, catCol, catSeI,
                                                  catSeE, catRec, catMOt, catCoO, catCoV, catNoC,
                                                  catDpO, catDpV, catOfO, catOfV};
// NoC must stay last: the profit keys are the first kNumClavesBeneficio entries of this same list.
constexpr std::array<TClavePtj, kNumClavesDescuento> kCatPtj = {
    ptjUni, ptjPrP, ptjPrA, ptjPer, ptjAcc, ptjMic, ptjVid, ptjPan, ptjCaj, ptjLib, ptjEla,
    ptjCol, ptjSeI, ptjSeE, ptjRec, ptjMOt, ptjCoO, ptjCoV, ptjDpt, ptjOfe, ptjNoC};

// Breaks the build if a key is inserted without moving that boundary, which would let NoC into the
// profit keys or push Ofe out.
static_assert(kCatPtj[kNumClavesBeneficio] == ptjNoC);

} // namespace

const TCategoriaInfo& Categoria(TCategoria Cat) { return kCategoriasTabla[size_t(Cat)]; }

QString Categoria_Clave(TCategoria Cat) { return QString::fromLatin1(Categoria(Cat).Clave); }

// Labels hold accented letters, as in "colocación", so they are read as UTF-8; the keys are plain
// ASCII.
QString Categoria_Etiqueta(TCategoria Cat) { return QString::fromUtf8(Categoria(Cat).Etiqueta); }

TClavePtj Categoria_PtjBeneficio(TCategoria Cat) { return Categoria(Cat).Ptj; }

QString ClavePtj_Clave(TClavePtj Clave) { return QString::fromLatin1(kClavesPtjTabla[size_t(Clave)]); }

// The spans view static tables, so callers may keep them.
std::span<const TCategoria> CategoriasCoste() { return kCatCoste; }
std::span<const TCategoria> CategoriasImporte() { return kCatImporte; }
std::span<const TCategoria> CategoriasDesglose() { return kCatDesglose; }
std::span<const TClavePtj> ClavesBeneficio() { return std::span(kCatPtj).first(kNumClavesBeneficio); }
std::span<const TClavePtj> ClavesDescuento() { return kCatPtj; }

QString Columna(const QString& Prefijo, TCategoria Cat) { return Prefijo + Categoria_Clave(Cat).toUpper(); }

QString Columna(const QString& Prefijo, TClavePtj Clave, int Cual)
{
    return Prefijo + ClavePtj_Clave(Clave).toUpper() + QString::number(Cual);
}

} // namespace talvex::Documento

namespace talvex::DiarioPresupuestos_Edit_Calcular {

using namespace Datos;

namespace {

using CalcExtendido = long double;

// A discount below 0 would raise the price and one above 100 would pay the
// customer: a stored percentage out of range counts as its nearest bound, so
// an old document still recalculates.
CalcExtendido calcPorcentajeDescuento(CalcExtendido d) { return d < 0 ? 0 : (d > 100 ? 100 : d); }

CalcExtendido calcCompuesto(CalcExtendido d1, CalcExtendido d2)
{
    d1 = calcPorcentajeDescuento(d1);
    d2 = calcPorcentajeDescuento(d2);
    // Multiplies what each discount leaves: 10 and 5 leave 0.9 x 0.95 = 85.5 %, a discount of
    // 14.5. With both clamped first, 120 and -5 count as 100 and 0 and give 100.
    return 100.0L - (1.0L - d1 / 100.0L) * 100.0L * (1.0L - d2 / 100.0L);
}

} // namespace

double PtjBeneficioTotal(TDatosPtjBeneficio_Que Que, double Cat1, double Cat2, double Uni1, double Uni2)
{
    switch (Que) {
    case dpbqUnico: return double(CalcExtendido(Uni1) + Uni2);
    case dpbqVarios: return double(CalcExtendido(Cat1) + Cat2);
    default: return 0;
    }
}

double PtjDescuentoTotal(TDatosPtjDescuento_QueCab Que, double Cat1, double Cat2, double Uni1, double Uni2)
{
    switch (Que) {
    case dpdqcUnicoOculto:
    case dpdqcUnicoVisible: return double(calcCompuesto(Uni1, Uni2));
    case dpdqcVariosOcultos:
    case dpdqcVariosVisibles: return double(calcCompuesto(Cat1, Cat2));
    default: return 0;
    }
}

double PtjDescuentoElegido(TDatosPtjDescuento_QueCab QueC, TDatosPtjDescuento_QueLin QueL, double CabCat1,
                           double CabCat2, double CabUni1, double CabUni2, double LinCat1, double LinCat2,
                           double LinUni1, double LinUni2)
{
    // A discount mode in the header wins outright: the line's pairs are not added to it, nor
    // consulted when the header's are 0.
    switch (QueC) {
    case dpdqcUnicoOculto:
    case dpdqcUnicoVisible:
    case dpdqcVariosOcultos:
    case dpdqcVariosVisibles: return PtjDescuentoTotal(QueC, CabCat1, CabCat2, CabUni1, CabUni2);
    default: break;
    }
    switch (QueL) {
    case dpdqlUnicoOculto:
    case dpdqlUnicoVisible: return double(calcCompuesto(LinUni1, LinUni2));
    case dpdqlVariosOcultos:
    case dpdqlVariosVisibles: return double(calcCompuesto(LinCat1, LinCat2));
    default: return 0;
    }
}

double PtjImpuestosTotal(double PtjIva, double PtjRec, double PtjRet)
{
    // A withholding is kept back from what the customer pays, whichever sign
    // it was stored with (VAT types store it positive).
    return double(CalcExtendido(PtjIva) + PtjRec - std::fabs(CalcExtendido(PtjRet)));
}

double DescuentoCompuesto(double D1, double D2) { return double(calcCompuesto(D1, D2)); }

double ImporteConBeneficio(double Coste, double PtjBeneficio)
{
    return double(CalcExtendido(Coste) * (CalcExtendido(PtjBeneficio) / 100.0L + 1.0L));
}

double Descuento(double Importe, double PtjDescuento)
{
    return double(CalcExtendido(PtjDescuento) * Importe / 100.0L);
}

double RedondeoMostrado(double Valor, int Decimales)
{
    // Keeps the scale between 1 and 10^9.
    Decimales = std::clamp(Decimales, 0, 9);
    CalcExtendido escala = 1;
    for (int i = 0; i < Decimales; ++i)
        escala *= 10;
    // The figures come from a few products of stored figures: a fraction
    // within a ten-thousand-millionth of a half is a half.  The margin stays
    // far below a half however large the figure: a figure in millions is
    // never taken up a unit it does not reach.
    const CalcExtendido c = CalcExtendido(Valor) * escala;
    // Truncating towards zero lets one test on the distance serve both signs; the sign of c then
    // decides the direction.
    const CalcExtendido entero = std::trunc(c);
    // The margin grows with the figure and stops at 1e-4, reached at a scaled value of a million.
    // For 1.005 with two decimals, c is a hair under 100.5 and the margin about 1e-8, so it counts
    // as a half and gives 1.01.
    const CalcExtendido tolerancia = std::min(1e-4L, 1e-10L * std::max(1.0L, std::fabs(c)));
    CalcExtendido r = entero;
    if (std::fabs(c - entero) >= 0.5L - tolerancia)
        r += c < 0 ? -1 : 1;
    // Also turns a negative zero, as from -0.001 in cents, into a plain 0.
    if (r == 0)
        return 0;
    // The nearest double to the figure, as a literal with those decimals gives.
    return double(r) / double(escala);
}

double ImporteCentimos(double Importe)
{
    return RedondeoMostrado(Importe, 2);
}

double CifraMostrada(double Valor, int Decimales, int Guardados)
{
    return RedondeoMostrado(General::Float_Round(Valor, Guardados), Decimales);
}

double ImporteMostrado(double Valor, int Decimales)
{
    // Decimales means the decimals stored here, so it goes in as Guardados; the figure shown has
    // two.
    return CifraMostrada(Valor, 2, Decimales);
}

double DiferenciaCentimos(double A, double B)
{
    // Subtracting whole cents avoids binary residue: 0.3 - 0.1 gives 0.2, not 0.19999999999999998.
    // Both figures are expected in cents already.
    return double(std::llround(A * 100) - std::llround(B * 100)) / 100.0;
}

std::optional<std::vector<long long>> FilasQueSuman(const std::vector<long double>& Exactos, long long Total)
{
    std::vector<long long> r;
    std::vector<std::size_t> conResto;
    long long suelo = 0;
    for (std::size_t i = 0; i < Exactos.size(); ++i) {
        // A figure a hair off a whole unit (binary noise) is that unit.
        long double v = Exactos[i];
        if (std::fabs(v - std::round(v)) < 1e-6L)
            v = std::round(v);
        // Floor, not truncation, so a negative row also leaves a remainder to fill upwards: -1.5
        // becomes -2 with 0.5 over.
        r.push_back((long long)std::floor(v));
        suelo += r.back();
        if (v != std::floor(v))
            conResto.push_back(i);
    }
    const long long resto = Total - suelo;
    // Each row can rise by one unit at most, and only if it had a remainder; a total outside that
    // reach has no solution here.
    if (resto < 0 || resto > (long long)conResto.size())
        return std::nullopt;
    const auto fraccion = [&](std::size_t i) { return Exactos[i] - std::floor(Exactos[i]); };
    // Stable, so equal remainders are served in row order and the result is repeatable.
    std::stable_sort(conResto.begin(), conResto.end(),
                     [&](std::size_t a, std::size_t b) { return fraccion(a) > fraccion(b); });
    // For 1.4, 2.7 and 3.9 with Total 8 the floors make 6; the two units left go to 3.9 and 2.7,
    // giving 1, 3 and 4.
    for (long long n = 0; n < resto; ++n)
        ++r[conResto[std::size_t(n)]];
    return r;
}

std::optional<std::vector<double>> GuardadasQueSuman(const std::vector<long double>& Exactos, long double Total)
{
    // kMil below is tied to three stored decimals; changing the constant must stop the build here.
    static_assert(kDecimalesGuardados == 3, "the figures are apportioned in thousandths");
    constexpr long double kMil = 1000;
    std::vector<long double> milesimas;
    milesimas.reserve(Exactos.size());
    for (long double v : Exactos)
        milesimas.push_back(v * kMil);
    // Total is rounded to thousandths first, since FilasQueSuman needs a whole number of units.
    const auto filas = FilasQueSuman(milesimas, General::Float_RoundInt64(Total * kMil));
    if (!filas)
        return std::nullopt;
    std::vector<double> r;
    r.reserve(filas->size());
    for (long long m : *filas)
        r.push_back(double(m / kMil));
    return r;
}

std::optional<std::vector<double>> GuardadasQueSumanConHolgura(const std::vector<long double>& Exactos,
                                                                long double Total, int Holgura)
{
    constexpr long double kMil = 1000;
    // The distance is measured on the exact figures, before rounding, to tell a rounding gap from
    // a real mismatch.
    long double suma = 0;
    for (long double e : Exactos)
        suma += e;
    // A hair below Holgura in binary is Holgura.
    if (Exactos.empty() || std::fabs(suma - Total) * kMil >= Holgura - 1e-6L)
        return std::nullopt;
    if (auto r = GuardadasQueSuman(Exactos, Total))
        return r;
    // Nearest thousandths this time, so resto may be negative as well as positive.
    std::vector<long long> m;
    long long resto = General::Float_RoundInt64(Total * kMil);
    for (long double e : Exactos) {
        m.push_back(std::llround(e * kMil));
        resto -= m.back();
    }
    // Positive when the kept figure lies below its exact value, negative when above.
    const auto falta = [&](std::size_t i) { return Exactos[i] * kMil - m[i]; };
    // Each turn brings resto one unit nearer 0, so the loop ends; the check for no figures above
    // makes index 0 valid. With 1 and 2 against 3.001 and Holgura 2, both rows are whole and
    // FilasQueSuman gives none; here one thousandth is left, the tie goes to the first, and the
    // result is 1.001 and 2.
    while (resto != 0) {
        const int paso = resto > 0 ? 1 : -1;
        std::size_t mejor = 0;
        for (std::size_t i = 1; i < m.size(); ++i)
            if (falta(i) * paso > falta(mejor) * paso)
                mejor = i;
        // Changing m also changes falta for this figure, so the next unit tends to go to another
        // one.
        m[mejor] += paso;
        resto -= paso;
    }
    std::vector<double> r;
    r.reserve(m.size());
    for (long long x : m)
        r.push_back(double(x / kMil));
    return r;
}

TImportesConImpuestos ImportesConImpuestos(double ImporteCDto, double PtjIva, double PtjRec, double PtjRet)
{
    TImportesConImpuestos t;
    // Taxes are taken on the base already in cents, so they can be checked from the figures shown.
    // A base of 33.33 with 21 % VAT and 15 % withheld gives 7.00 and -5.00, and a total of 35.33.
    t.Base = ImporteCentimos(ImporteCDto);
    const CalcExtendido base = t.Base;
    t.Iva = ImporteCentimos(double(base * PtjIva / 100.0L));
    t.Rec = ImporteCentimos(double(base * PtjRec / 100.0L));
    t.Ret = ImporteCentimos(double(-base * std::fabs(CalcExtendido(PtjRet)) / 100.0L));
    // The parts are already in cents; rounding their sum only clears binary noise.
    t.Total = ImporteCentimos(double(base + t.Iva + t.Rec + t.Ret));
    return t;
}

double TotalConImpuestos(double ImporteCDto, double PtjIva, double PtjRec, double PtjRet)
{
    return ImportesConImpuestos(ImporteCDto, PtjIva, PtjRec, PtjRet).Total;
}

double ImportePendiente(double Total, double Pagado)
{
    // Both amounts go to cents before subtracting, so a fraction of a cent never stays pending.
    // Paying more than the total gives 0, not a negative figure.
    return std::max(ImporteCentimos(double(CalcExtendido(ImporteCentimos(Total)) - ImporteCentimos(Pagado))), 0.0);
}

void PliegaEnCategorias(double V, double& A, double& B)
{
    const CalcExtendido s = CalcExtendido(A) + B;
    // Tests the sum, not each value: 50 and -50 also come here, where the proportion would divide
    // by zero.
    if (s == 0) {
        B = double(CalcExtendido(B) + V);
        return;
    }
    // Both shares use the values from before the change. Folding 30 into 100 and 200 gives 110 and
    // 220, which keeps their ratio and adds exactly 30 to the sum.
    const CalcExtendido a = CalcExtendido(A), b = CalcExtendido(B);
    A = double(a + V * a / s);
    B = double(b + V * b / s);
}

} // namespace talvex::DiarioPresupuestos_Edit_Calcular
