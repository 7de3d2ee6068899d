#include "documents/Documento_Categorias.h"

#include "foundation/enums/Enums_Routines.h"
#include "store/Data_Schema.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <iomanip>

using namespace talvex;
using namespace talvex::Documento;
namespace Calc = talvex::DiarioPresupuestos_Edit_Calcular;

namespace {

struct CategoriaEsperada {
    TCategoria Cat;
    const char* Clave;
    const char* Etiqueta;
    TClavePtj Ptj;
};

QStringList claves(std::span<const TCategoria> cats)
{
    QStringList r;
    for (TCategoria c : cats)
        r << Categoria_Clave(c);
    return r;
}

QStringList clavesMayusculas(std::span<const TCategoria> cats)
{
    QStringList r;
    for (TCategoria c : cats)
        r << Categoria_Clave(c).toUpper();
    return r;
}

QStringList clavesPtj(std::span<const TClavePtj> ks)
{
    QStringList r;
    for (TClavePtj k : ks)
        r << ClavePtj_Clave(k).toUpper();
    return r;
}

} // namespace

TEST(DocumentoCategorias, KeyTableInOrderWithLabelsAndPercentagePairs)
{
    const CategoriaEsperada esperadas[] = {
        {catPrP, "PrP", "Precercos perf.", ptjPrP},      {catPrA, "PrA", "Precercos acc.", ptjPrA},
        {catPer, "Per", "Perfiles", ptjPer},             {catAcc, "Acc", "Accesorios", ptjAcc},
        {catMic, "Mic", "Acc. microvent.", ptjMic},      {catVid, "Vid", "Vidrios", ptjVid},
        {catPan, "Pan", "Paneles", ptjPan},              {catCaj, "Caj", "Cajones", ptjCaj},
        {catLib, "Lib", "Materiales libres", ptjLib},    {catEla, "Ela", "Mano x elaborac.", ptjEla},
        {catCol, "Col", "Mano x colocación", ptjCol},    {catSeI, "SeI", "Mano x sella.int.", ptjSeI},
        {catSeE, "SeE", "Mano x sella.ext.", ptjSeE},    {catRec, "Rec", "Mano x recercado", ptjRec},
        {catMOt, "MOt", "Mano x otros", ptjMOt},         {catCoO, "CoO", "Conceptos ocultos", ptjCoO},
        {catCoV, "CoV", "Conceptos visibles", ptjCoV},   {catNoC, "NoC", "No calculado", ptjNoC},
        {catDpO, "DpO", "Despunte oculto", ptjDpt},      {catDpV, "DpV", "Despunte visible", ptjDpt},
        {catOfO, "OfO", "Ofertas ocultas", ptjOfe},      {catOfV, "OfV", "Ofertas visibles", ptjOfe},
    };
    ASSERT_EQ(std::size(esperadas), size_t(kNumCategorias));
    for (int i = 0; i < kNumCategorias; ++i) {
        const CategoriaEsperada& e = esperadas[i];
        SCOPED_TRACE(e.Clave);
        EXPECT_EQ(int(e.Cat), i);
        EXPECT_EQ(Categoria_Clave(e.Cat), QString::fromLatin1(e.Clave));
        EXPECT_EQ(Categoria_Etiqueta(e.Cat), QString::fromUtf8(e.Etiqueta));
        EXPECT_EQ(Categoria(e.Cat).Ptj, e.Ptj);
        EXPECT_EQ(Categoria(e.Cat).TieneBeneficio, e.Cat != catNoC);
        EXPECT_EQ(Categoria(e.Cat).TieneCoste, e.Cat != catNoC);
    }
    EXPECT_EQ(ClavePtj_Clave(ptjUni), QStringLiteral("Uni"));
    EXPECT_EQ(ClavePtj_Clave(ptjDpt), QStringLiteral("Dpt"));
    EXPECT_EQ(ClavePtj_Clave(ptjOfe), QStringLiteral("Ofe"));
}

TEST(DocumentoCategorias, SetsOfTheRecordsInFieldOrder)
{
    EXPECT_EQ(claves(CategoriasCoste()).join(u','),
              QStringLiteral("PrP,PrA,Per,Acc,Mic,Vid,Pan,Caj,Lib,Ela,Col,SeI,SeE,Rec,MOt,CoO,CoV,DpO,DpV,OfO,OfV"));
    EXPECT_EQ(claves(CategoriasImporte()).join(u','), claves(CategoriasCoste()).join(u',') + QStringLiteral(",NoC"));
    EXPECT_EQ(claves(CategoriasDesglose()).join(u','),
              QStringLiteral(
                  "PrP,PrA,Per,Acc,Mic,Vid,Pan,Caj,Lib,Ela,Col,SeI,SeE,Rec,MOt,CoO,CoV,NoC,DpO,DpV,OfO,OfV"));
    EXPECT_EQ(ClavesBeneficio().size(), 20u);
    EXPECT_EQ(ClavesDescuento().size(), 21u);
    EXPECT_EQ(ClavesBeneficio().front(), ptjUni);
    EXPECT_EQ(ClavesDescuento().back(), ptjNoC);
}

// The table layouts and the records generate their columns from two lists of
// keys; they must be the same lists.
TEST(DocumentoCategorias, ColumnFamiliesMatchTheDeclaredTableLayouts)
{
    EXPECT_EQ(clavesMayusculas(CategoriasCoste()), DataSchema::ClavesCoste());
    EXPECT_EQ(clavesMayusculas(CategoriasImporte()), DataSchema::ClavesImporte());
    EXPECT_EQ(clavesPtj(ClavesBeneficio()), DataSchema::ClavesBeneficio());
    EXPECT_EQ(clavesPtj(ClavesDescuento()), DataSchema::ClavesDescuento());
    EXPECT_EQ(Columna(QStringLiteral("TOTCOS"), catMOt), QStringLiteral("TOTCOSMOT"));
    EXPECT_EQ(Columna(QStringLiteral("PTJBEN"), ptjMOt, 1), QStringLiteral("PTJBENMOT1"));
    EXPECT_EQ(Columna(QStringLiteral("PTJDTO"), ptjNoC, 2), QStringLiteral("PTJDTONOC2"));
}

TEST(DocumentoCategorias, CompoundDiscounts)
{
    const struct {
        double D1, D2, Esperado;
    } casos[] = {{10, 5, 14.5}, {100, 37, 100}, {37, 100, 100}, {0, 0, 0}, {50, 50, 75}, {20, 0, 20},
                 {0, 20, 20},   {-10, 0, 0},  {120, 0, 100}}; // out of range: the nearest bound
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.D1 << " + " << c.D2);
        EXPECT_NEAR(Calc::DescuentoCompuesto(c.D1, c.D2), c.Esperado, 1e-12);
    }
}

TEST(DocumentoCategorias, ProfitPercentageAddsByMode)
{
    using namespace talvex::Datos;
    EXPECT_DOUBLE_EQ(Calc::PtjBeneficioTotal(dpbqUnico, 7, 8, 10, 5), 15);
    EXPECT_DOUBLE_EQ(Calc::PtjBeneficioTotal(dpbqVarios, 7, 9, 10, 5), 16);
    EXPECT_EQ(Calc::PtjBeneficioTotal(dpbqUnknow, 7, 9, 10, 5), 0);
    // Unknown mode: the amount equals the cost.
    const double p = Calc::PtjBeneficioTotal(dpbqUnknow, 7, 9, 10, 5);
    EXPECT_DOUBLE_EQ(Calc::ImporteConBeneficio(123.45, p), 123.45);
    EXPECT_DOUBLE_EQ(Calc::ImporteConBeneficio(200, 15), 230);
}

TEST(DocumentoCategorias, HeaderDiscountByMode)
{
    using namespace talvex::Datos;
    const struct {
        TDatosPtjDescuento_QueCab Que;
        double Esperado;
    } casos[] = {{dpdqcUnknow, 0},          {dpdqcSinDescuento, 0},    {dpdqcUnicoOculto, 14.5},
                 {dpdqcUnicoVisible, 14.5}, {dpdqcVariosOcultos, 75}, {dpdqcVariosVisibles, 75},
                 {dpdqcIndicadoEnLineas, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.Que));
        EXPECT_NEAR(Calc::PtjDescuentoTotal(c.Que, 50, 50, 10, 5), c.Esperado, 1e-12);
    }
}

TEST(DocumentoCategorias, LineDiscountTakesTheHeaderPairsFirstThenTheLineMode)
{
    using namespace talvex::Datos;
    // Header pairs: category 50/50 (75), Uni 10/5 (14.5); line pairs:
    // category 20/0 (20), Uni 0/30 (30).
    const struct {
        TDatosPtjDescuento_QueCab QueC;
        TDatosPtjDescuento_QueLin QueL;
        double Esperado;
    } casos[] = {
        {dpdqcUnicoOculto, dpdqlVariosOcultos, 14.5},   {dpdqcUnicoVisible, dpdqlSinDescuento, 14.5},
        {dpdqcVariosOcultos, dpdqlUnicoOculto, 75},     {dpdqcVariosVisibles, dpdqlUnknow, 75},
        {dpdqcIndicadoEnLineas, dpdqlUnicoOculto, 30},  {dpdqcIndicadoEnLineas, dpdqlUnicoVisible, 30},
        {dpdqcIndicadoEnLineas, dpdqlVariosOcultos, 20}, {dpdqcIndicadoEnLineas, dpdqlVariosVisibles, 20},
        {dpdqcIndicadoEnLineas, dpdqlSinDescuento, 0},   {dpdqcIndicadoEnLineas, dpdqlUnknow, 0},
        {dpdqcSinDescuento, dpdqlUnicoOculto, 30},       {dpdqcUnknow, dpdqlVariosOcultos, 20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.QueC) << "/" << int(c.QueL));
        EXPECT_NEAR(Calc::PtjDescuentoElegido(c.QueC, c.QueL, 50, 50, 10, 5, 20, 0, 0, 30), c.Esperado, 1e-12);
    }
    // A line without discount under a header that leaves it to the lines is
    // neither hidden nor visible.
    EXPECT_FALSE(DatosPtjDescuento_EsOculto(dpdqcIndicadoEnLineas, dpdqlSinDescuento));
    EXPECT_FALSE(DatosPtjDescuento_EsVisible(dpdqcIndicadoEnLineas, dpdqlSinDescuento));
}

TEST(DocumentoCategorias, TaxesAddAndApplyToTheAmountAfterDiscount)
{
    EXPECT_DOUBLE_EQ(Calc::PtjImpuestosTotal(21, 5.2, 0), 26.2);
    EXPECT_EQ(Calc::TotalConImpuestos(1000, 21, 5.2, 0), 1262);
    EXPECT_EQ(Calc::TotalConImpuestos(1000, 21, 0, -15), 1060);
    EXPECT_DOUBLE_EQ(Calc::Descuento(200, 14.5), 29);
}

TEST(DocumentoCategorias, MoneyRoundsToCentsWithHalvesAwayFromZero)
{
    const struct {
        double Importe, Esperado;
    } casos[] = {
        {337.0048, 337.00},  // 306,368 x 1,10 unrounded
        {337.005, 337.01},   // a half, as the table stores it
        {1.005, 1.01},       // its double lies just below the half
        {2.675, 2.68},       // likewise
        {-1.005, -1.01},     // a credit rounds as its debit
        {-337.0048, -337.00},
        {0.0049, 0},
        {-0.0049, 0},
        {1162.52928, 1162.53},
        {1000000000.005, 1000000000.01},
        {1000000000.00, 1000000000.00},   // a whole figure in thousands of millions stays as it is
        {50000000.004, 50000000.00},
        {-99999999.994, -99999999.99},
        {12.3, 12.3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.Importe);
        EXPECT_EQ(Calc::ImporteCentimos(c.Importe), c.Esperado);
        EXPECT_FALSE(std::signbit(Calc::ImporteCentimos(c.Importe)) && c.Esperado == 0) << "no negative zero";
    }
}

// The base in cents, each tax in cents on it, the total their exact sum:
// what an invoice shows adds up, even where the unrounded product would
// round to another cent.
TEST(DocumentoCategorias, TotalWithTaxesIsTheSumOfItsPartsInCents)
{
    const struct {
        const char* Caso;
        double Neto, Iva, Rec, Ret;
        double Base, CuotaIva, CuotaRec, CuotaRet, Total;
    } casos[] = {
        // 306,368 -> 306,37; 10 % = 30,637 -> 30,64; 337,01 (306,368 x 1,10
        // = 337,0048 would give 337,00, and was shown 337,005 before).
        {"net in thousandths", 306.368, 10, 0, 0, 306.37, 30.64, 0, 0, 337.01},
        // A half-cent base: 100,125 -> 100,13; 21 % = 21,0273 -> 21,03.
        {"half-cent base", 100.125, 21, 0, 0, 100.13, 21.03, 0, 0, 121.16},
        // 10 % of 10,05 = 1,005 -> 1,01 (its double is below the half).
        {"half-cent VAT", 10.05, 10, 0, 0, 10.05, 1.01, 0, 0, 11.06},
        // 100,25: VAT 21,0525 -> 21,05; surcharge 5,2 % = 5,213 -> 5,21;
        // withholding 15 % = 15,0375 -> 15,04: 100,25 + 21,05 + 5,21 - 15,04
        // = 111,47, where 100,25 x 1,112 = 111,478 would give 111,48.
        {"surcharge and withholding", 100.25, 21, 5.2, 15, 100.25, 21.05, 5.21, -15.04, 111.47},
        // The withholding stored negative is kept back all the same.
        {"withholding stored negative", 100.25, 21, 5.2, -15, 100.25, 21.05, 5.21, -15.04, 111.47},
        // 10,10: VAT 2,121 -> 2,12; surcharge 0,5252 -> 0,53; withholding
        // 1,515 -> 1,52: 11,23.
        {"half-cent withholding", 10.10, 21, 5.2, 15, 10.10, 2.12, 0.53, -1.52, 11.23},
        // A credit note is the debit with the sign turned.
        {"credit", -306.368, 10, 0, 0, -306.37, -30.64, 0, 0, -337.01},
        {"credit with withholding", -100.25, 21, 5.2, 15, -100.25, -21.05, -5.21, 15.04, -111.47},
        // The demo quote of the editor walk: 960,768 -> 960,77; 201,7617 -> 201,76.
        {"editor walk", 960.768, 21, 0, 0, 960.77, 201.76, 0, 0, 1162.53},
        {"nothing", 0, 21, 5.2, 15, 0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const Calc::TImportesConImpuestos t = Calc::ImportesConImpuestos(c.Neto, c.Iva, c.Rec, c.Ret);
        EXPECT_EQ(t.Base, c.Base);
        EXPECT_EQ(t.Iva, c.CuotaIva);
        EXPECT_EQ(t.Rec, c.CuotaRec);
        EXPECT_EQ(t.Ret, c.CuotaRet);
        EXPECT_EQ(t.Total, c.Total);
        EXPECT_EQ(Calc::TotalConImpuestos(c.Neto, c.Iva, c.Rec, c.Ret), c.Total);
        EXPECT_EQ(Calc::ImporteCentimos(t.Base + t.Iva + t.Rec + t.Ret), t.Total);
    }
}

// A figure shown in cents as its column keeps it (3 decimals, halves to
// even as the table writes them), then in cents: what the calculation
// leaves at full precision shows as its stored figure does.
TEST(DocumentoCategorias, FigureShownAsItsColumnKeepsIt)
{
    const struct {
        double Calculado, Guardado, Mostrado;
    } casos[] = {
        {946.4847, 946.485, 946.49},   // 946,48 straight to cents
        {946.4853, 946.485, 946.49},
        {946.4749, 946.475, 946.48},   // 946,47 straight to cents
        {0.0049, 0.005, 0.01},         // nothing straight to cents
        {-12.3449, -12.345, -12.35},   // a credit as its debit
        {100.0044, 100.004, 100.00},
        {500.125, 500.125, 500.13},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.Calculado);
        EXPECT_EQ(Calc::ImporteMostrado(c.Calculado), c.Mostrado);
        EXPECT_EQ(Calc::ImporteMostrado(c.Guardado), c.Mostrado);
        // The table writes the figure with the column's decimals.
        EXPECT_EQ(QByteArray::number(c.Calculado, 'f', Calc::kDecimalesGuardados).toDouble(), c.Guardado);
    }
    // Figures in millions with three decimals, as the largest a column of
    // 11.3 keeps: shown as they are, a unit above none of them.
    const struct {
        double Valor, Mostrado;
    } millones[] = {
        {6300000.0, 6300000.0},
        {6999999.999 - 699999.999, 6300000.0},   // a double a hair below the figure
        {9999999.999, 9999999.999},
        {5000000.0004, 5000000.0},
        {-7654321.123, -7654321.123},
    };
    for (const auto& m : millones) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << m.Valor);
        EXPECT_EQ(Calc::CifraMostrada(m.Valor, 3), m.Mostrado);
    }
    // A column of 2 decimals keeps 2,675 as the table writes it, 2,67 (its
    // double lies below the half): shown 2,67.
    EXPECT_EQ(QByteArray::number(2.675, 'f', 2), "2.67");
    EXPECT_EQ(Calc::ImporteMostrado(2.675, 2), 2.67);
}

TEST(DocumentoCategorias, PendingAmountIsTheTotalLessThePaidInCents)
{
    const struct {
        double Total, Pagado, Pendiente;
    } casos[] = {
        {337.01, 0, 337.01},      // nothing paid: the invoice's total
        {337.005, 0, 337.01},     // a total stored before it was in cents
        {337.01, 337.01, 0},
        {337.01, 337.005, 0},     // paid as typed with 3 decimals
        {100, 33.333, 66.67},     // 100 - 33,33
        {100, 150, 0},            // paid above the total
        {-50, 0, 0},              // a credit leaves nothing to pay
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Total << " - " << c.Pagado);
        EXPECT_EQ(Calc::ImportePendiente(c.Total, c.Pagado), c.Pendiente);
    }
}

TEST(DocumentoCategorias, FoldingSharesInProportionAndKeepsEverythingInsideTheCategories)
{
    const struct {
        double V, A, B, EsperadoA, EsperadoB;
    } casos[] = {
        {30, 100, 200, 110, 220},   // 1/3 and 2/3 of the value
        {-30, 100, 200, 90, 180},   // a hidden discount folds the same way
        {30, 0, 200, 0, 230},       // one empty category takes nothing
        {30, 0, 0, 0, 30},          // both empty: the value stays inside, in B
        {0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.V << " into " << c.A << "/" << c.B);
        double a = c.A, b = c.B;
        Calc::PliegaEnCategorias(c.V, a, b);
        EXPECT_NEAR(a, c.EsperadoA, 1e-12);
        EXPECT_NEAR(b, c.EsperadoB, 1e-12);
        EXPECT_NEAR(a + b, c.A + c.B + c.V, 1e-12);
    }
}

// Rows apportioned to the total shown: the leftover units go to the largest
// remainders, a whole row never moves, and rows that cannot make up the
// total are left to the caller.
TEST(FilasQueSuman, LeftoverUnitsGoToTheLargestRemainders)
{
    using DiarioPresupuestos_Edit_Calcular::FilasQueSuman;
    const struct {
        std::vector<long double> Exactos;
        long long Total;
        std::optional<std::vector<long long>> Filas;
    } casos[] = {
        {{112.5L, 112.5L, 112.5L}, 338, std::vector<long long>{113, 113, 112}},
        {{100.4L, 200.7L, 50.0L}, 351, std::vector<long long>{100, 201, 50}},
        {{100.4L, 200.7L, 50.0L}, 352, std::vector<long long>{101, 201, 50}},
        {{100.4L, 200.7L, 50.0L}, 353, std::nullopt},   // the whole row stays whole
        {{100.0L, 50.0L}, 151, std::nullopt},
        {{100.0L, 50.0L}, 150, std::vector<long long>{100, 50}},
        {{-10.25L, 20.5L}, 10, std::vector<long long>{-10, 20}},
        {{112.99999999L, 0.5L}, 113, std::vector<long long>{113, 0}},   // binary noise is the unit
        {{}, 0, std::vector<long long>{}},
    };
    for (const auto& k : casos)
        EXPECT_EQ(FilasQueSuman(k.Exactos, k.Total), k.Filas) << k.Total;
}

// Shares kept to the thousandth that make up a total rounded on its own: by
// the largest remainders where they can, else a thousandth more or less to
// the shares nearest to take it; none beyond the slack given.
TEST(GuardadasQueSumanConHolgura, TheThousandthsLeftGoToTheNearestShares)
{
    using DiarioPresupuestos_Edit_Calcular::GuardadasQueSumanConHolgura;
    const struct {
        std::vector<long double> Exactos;
        long double Total;
        std::optional<std::vector<double>> Partes;
    } casos[] = {
        // Six lines times 1.249,28 / 1.032,455, each kept on its own adding
        // up to 1.345,304, to a header of 1.345,305.
        {{62.9204760L, 463.2278040L, 527.7079818L, 173.0313089L, 62.9204760L, 55.4970698L}, 1345.305L,
         std::vector<double>{62.921, 463.228, 527.708, 173.031, 62.920, 55.497}},
        // Whole shares to a total a thousandth beyond them: the largest
        // remainders cannot take it, the nearest share does.
        {{121.0L, 242.0002L}, 363.002L, std::vector<double>{121.001, 242.001}},
        {{121.0004L, 242.0002L}, 362.999L, std::vector<double>{121.0, 241.999}},
        {{10.0L, 20.0L}, 30.002L, std::vector<double>{10.001, 20.001}},
        // Beyond the roundings: the shares do not make up the total.
        {{10.0L, 20.0L}, 30.003L, std::nullopt},
        {{}, 0.0L, std::nullopt},
    };
    for (const auto& k : casos) {
        const auto r = GuardadasQueSumanConHolgura(k.Exactos, k.Total, 3);
        ASSERT_EQ(r.has_value(), k.Partes.has_value()) << double(k.Total);
        if (!r)
            continue;
        ASSERT_EQ(r->size(), k.Partes->size());
        for (std::size_t i = 0; i < r->size(); ++i)
            EXPECT_DOUBLE_EQ((*r)[i], (*k.Partes)[i]) << double(k.Total) << " #" << i;
    }
}
