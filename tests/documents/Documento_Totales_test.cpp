#include "documents/Documento_Totales.h"

#include "DocumentoPrecioTestSupport.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Documento_DespunteOfertas.h"
#include "platform/base/Exceptions.h"

using namespace documentosprecio;
using namespace talvex::Datos;

namespace {

void totalesDtoUnico(TDatos_DiarioCabecera& c, TDatosPtjDescuento_QueCab Modo, double d1, double d2)
{
    c.FPtjDtoQueC = Modo;
    c.SetPtjDto(ptjUni, 1, d1);
    c.SetPtjDto(ptjUni, 2, d2);
}

} // namespace

// Small documents priced from their costs through every step, with totals
// computed by hand. Profit 20 % on the Uni pair everywhere.
TEST(DocumentoTotales, SmallDocumentsGiveHandComputedTotals)
{
    struct LineaCaso {
        TDatosTipoLinea tipo;
        double per, acc;
        bool noCalcular;
        double kept;   // kept amount of a not-calculated line
    };
    struct Caso {
        const char* nombre;
        TDatosPtjDescuento_QueCab modo;
        double dto;
        double dptPtj;
        bool dptPro;
        double iva, ret;
        std::vector<LineaCaso> lineas;
        double imp, dtoO, dtoV, impCDto, impCIva;
    };
    const Caso casos[] = {
        {"one line, VAT", dpdqcSinDescuento, 0, 0, false, 21, 0, {{dtlNormal, 100, 50, false, 0}},
         180, 0, 0, 180, 217.8},
        // Trim 10 shown at 12, discount 10 % on the line (12) and the trim (1.2).
        // VAT 21 % of 118,80 = 24,948, 24,95 in cents: total 143,75.
        {"visible trim, visible discount", dpdqcUnicoVisible, 10, 10, false, 21, 0,
         {{dtlNormal, 100, 0, false, 0}}, 132, 0, 13.2, 118.8, 143.75},
        // Trim 40 hidden and spread 1:3 (amount 48); 10 % hidden; VAT 21 less
        // withholding 15: 475,20 + 99,79 (99,792) - 71,28 = 503,71.
        {"hidden trim spread, hidden discount, withholding", dpdqcUnicoOculto, 10, 10, true, 21, 15,
         {{dtlNormal, 100, 0, false, 0}, {dtlMateriales, 300, 0, false, 0}}, 528, 52.8, 0, 475.2, 503.71},
        // The not-calculated line kept 90 after a hidden 10 %: 100 before it.
        {"not calculated under a hidden discount", dpdqcUnicoOculto, 10, 0, false, 0, 0,
         {{dtlNormal, 100, 0, false, 0}, {dtlNormal, 0, 0, true, 90}}, 220, 22, 0, 198, 198},
        {"not calculated without discount", dpdqcSinDescuento, 0, 0, false, 10, 0,
         {{dtlConcepto, 0, 0, true, 75}, {dtlNormal, 0, 50, false, 0}}, 135, 0, 0, 135, 148.5},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        DocumentoPrueba d;
        d.Cab.FPtjBenQue = dpbqUnico;
        d.Cab.SetPtjBen(ptjUni, 1, 20);
        totalesDtoUnico(d.Cab, k.modo, k.dto, 0);
        d.Cab.FDptPerTip = ddpqPorcentajeFijo;
        d.Cab.FDptPtjMed = k.dptPtj;
        d.Cab.FDptPerPro = k.dptPro;
        d.Cab.FPtjIva = k.iva;
        d.Cab.FPtjRet = k.ret;
        for (const LineaCaso& lc : k.lineas) {
            TDatos_DiarioLinea& l = d.Linea(lc.tipo);
            l.FTotCosCat[catPer] = lc.per;
            l.FTotCosCat[catAcc] = lc.acc;
            l.FNoCalcular = lc.noCalcular;
            if (lc.noCalcular) {
                (Datos::DatosPtjDescuento_QueCab_EsOculto(k.modo) ? l.FTotImpCDto : l.FTotImp) = lc.kept;
                l.FTotCosCat = {};
            }
        }
        d.PreciaLineas();
        Calc::CargaDespunteYOfertas(d.Cab, 0, 0);
        Calc::ProrrateaDespunteYOfertas(d.Cab, d.Lineas);
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        EXPECT_NEAR(d.Cab.FTotImp, k.imp, 1e-9);
        EXPECT_NEAR(d.Cab.FTotDtoO, k.dtoO, 1e-9);
        EXPECT_NEAR(d.Cab.FTotDtoV, k.dtoV, 1e-9);
        EXPECT_EQ(d.Cab.FTotImpCDto, k.impCDto);
        EXPECT_EQ(d.Cab.FTotImpCIva, k.impCIva);
        CompruebaCuadra(d);
    }
}

TEST(DocumentoTotales, FixedLineRescaledToItsAmountWithoutHiddenDiscount)
{
    DocumentoPrueba d;
    TDatos_DiarioLinea& l = d.Linea(dtlNormal);
    l.FFijado = true;
    l.FTotImp = 150;
    l.FTotCosCat[catPer] = 60;
    l.FTotCosCat[catAcc] = 40;
    d.PreciaLineas();   // profit 0: amounts 60 and 40
    EXPECT_DOUBLE_EQ(d.Cab.FTotImp, 150);
    Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
    EXPECT_DOUBLE_EQ(l.FTotImpCat[catPer], 90);
    EXPECT_DOUBLE_EQ(l.FTotImpCat[catAcc], 60);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCat[catPer], 90);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCat[catAcc], 60);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImp, 150);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCDto, 150);
    CompruebaCuadra(d);
}

TEST(DocumentoTotales, FixedLinesWithoutCategoryAmounts)
{
    // A structure line with no amounts keeps its manual amount, categories 0.
    DocumentoPrueba d;
    TDatos_DiarioLinea& s = d.Linea(dtlNormal);
    s.FFijado = true;
    s.FTotImp = 80;
    // A concept line without concept cost: its whole amount becomes CoV.
    TDatos_DiarioLinea& c = d.Linea(dtlConcepto);
    c.FFijado = true;
    c.FTotImp = 100;
    d.PreciaLineas();
    Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
    for (int k = 0; k < kNumCategorias; ++k)
        EXPECT_EQ(s.FTotImpCat[size_t(k)], 0) << k;
    EXPECT_DOUBLE_EQ(s.FTotImp, 80);
    EXPECT_DOUBLE_EQ(c.FTotImpCat[catCoV], 100);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCat[catCoV], 100);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImp, 180);
}

TEST(DocumentoTotales, HiddenCompoundDiscountOf14Point5Gives171)
{
    DocumentoPrueba d;
    totalesDtoUnico(d.Cab, dpdqcUnicoOculto, 10, 5);
    d.Linea(dtlNormal).FTotCosCat[catVid] = 200;
    d.PreciaLineas();
    Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
    const TDatos_DiarioLinea& l = *d.Lineas[0];
    EXPECT_DOUBLE_EQ(l.FTotDtoCat[catVid], 29);
    EXPECT_DOUBLE_EQ(l.FTotDto, 29);
    EXPECT_DOUBLE_EQ(l.FTotImpCDto, 171);
    EXPECT_DOUBLE_EQ(d.Cab.FTotDtoO, 29);
    EXPECT_DOUBLE_EQ(d.Cab.FTotDtoOCat[catVid], 29);
    EXPECT_EQ(d.Cab.FTotDtoV, 0);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCDto, 171);
}

TEST(DocumentoTotales, FixedLineUnderHiddenDiscountKeepsItsAmountAfterDiscount)
{
    DocumentoPrueba d;
    totalesDtoUnico(d.Cab, dpdqcUnicoOculto, 10, 5);
    TDatos_DiarioLinea& l = d.Linea(dtlNormal);
    l.FFijado = true;
    l.FTotImpCDto = 171;
    l.FTotCosCat[catPer] = 300;
    d.PreciaLineas();
    Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
    // 300 with 43.5 off, scaled by 171 / 256.5.
    EXPECT_DOUBLE_EQ(l.FTotImp, 200);
    EXPECT_DOUBLE_EQ(l.FTotImpCat[catPer], 200);
    EXPECT_DOUBLE_EQ(l.FTotDto, 29);
    EXPECT_DOUBLE_EQ(l.FTotImpCDto, 171);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImp, 200);
    EXPECT_DOUBLE_EQ(d.Cab.FTotDtoO, 29);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCDto, 171);
    CompruebaCuadra(d);
}

// A fixed line under a hidden discount with nothing to scale (no computed
// amount, or a discount of 100 %) still charges its amount after discount:
// the document total holds it, as it does without a hidden discount.
TEST(DocumentoTotales, FixedLineUnderHiddenDiscountWithNothingToScaleStaysInTheTotal)
{
    struct Caso {
        const char* nombre;
        double coste, dto;
    };
    const Caso casos[] = {{"no computed amount", 0, 10}, {"discount of 100 %", 300, 100}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        DocumentoPrueba d;
        totalesDtoUnico(d.Cab, dpdqcUnicoOculto, k.dto, 0);
        d.Cab.FPtjIva = 21;
        TDatos_DiarioLinea& l = d.Linea(dtlNormal);
        l.FFijado = true;
        l.FTotImpCDto = 171;
        l.FTotCosCat[catPer] = k.coste;
        d.Linea(dtlNormal).FTotCosCat[catAcc] = 100;   // 90 after the discount, unless 100 %
        d.PreciaLineas();
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        const double otra = k.dto == 100 ? 0 : 90;
        EXPECT_DOUBLE_EQ(l.FTotImpCDto, 171);
        EXPECT_DOUBLE_EQ(l.FTotImp - l.FTotDto, 171);
        EXPECT_DOUBLE_EQ(d.Cab.FTotImpCDto, 171 + otra);
        EXPECT_DOUBLE_EQ(d.Cab.FTotImpCIva, Calc::TotalConImpuestos(171 + otra, 21, 0, 0));
    }
}

TEST(DocumentoTotales, VisibleTrimDiscountFollowsTheHeaderModeOnly)
{
    struct Caso {
        TDatosPtjDescuento_QueCab modo;
        TDatosPtjDescuento_QueLin lineas;
        double dtoO, dtoV;   // of the visible trim (amount 100)
    };
    const Caso casos[] = {
        {dpdqcUnicoOculto, dpdqlSinDescuento, 10, 0},
        {dpdqcUnicoVisible, dpdqlSinDescuento, 0, 10},
        {dpdqcVariosVisibles, dpdqlSinDescuento, 0, 20},   // its Dpt pair
        {dpdqcIndicadoEnLineas, dpdqlUnicoVisible, 0, 0},
        {dpdqcIndicadoEnLineas, dpdqlVariosOcultos, 0, 0},
        {dpdqcSinDescuento, dpdqlUnicoOculto, 0, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(int(k.modo));
        DocumentoPrueba d;
        totalesDtoUnico(d.Cab, k.modo, 10, 0);
        d.Cab.SetPtjDto(ptjDpt, 1, 20);
        d.Cab.FDptPerTip = ddpqOptimizacion;
        TDatos_DiarioLinea& l = d.Linea(dtlNormal);
        l.FPtjDtoQueL = k.lineas;
        l.SetPtjDto(ptjUni, 1, 50);
        l.SetPtjDto(ptjPer, 1, 50);
        l.FTotCosCat[catPer] = 100;
        d.PreciaLineas();
        Calc::CargaDespunteYOfertas(d.Cab, 100, 0);
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        EXPECT_DOUBLE_EQ(d.Cab.FTotDtoOCat[catDpV], k.dtoO);
        EXPECT_DOUBLE_EQ(d.Cab.FTotDtoVCat[catDpV], k.dtoV);
        CompruebaCuadra(d);
    }
}

TEST(DocumentoTotales, FixedDocumentTotalScalesEveryAmountAndDiscount)
{
    DocumentoPrueba d;
    totalesDtoUnico(d.Cab, dpdqcUnicoVisible, 50, 0);
    d.Cab.FPtjIva = 21;
    d.Cab.FFijado = true;
    d.Cab.FTotImpCIva = 242;
    d.Linea(dtlNormal).FTotCosCat[catPer] = 120;
    d.Linea(dtlMateriales).FTotCosCat[catAcc] = 80;
    d.PreciaLineas();
    Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
    // Amount after discount 100, 121 with VAT: everything doubles.
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCIva, 242);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCDto, 200);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImp, 400);
    EXPECT_DOUBLE_EQ(d.Cab.FTotDtoV, 200);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCat[catPer], 240);
    EXPECT_DOUBLE_EQ(d.Lineas[0]->FTotImp, 240);
    EXPECT_DOUBLE_EQ(d.Lineas[0]->FTotDto, 120);
    EXPECT_DOUBLE_EQ(d.Lineas[1]->FTotImpCDto, 80);
    EXPECT_DOUBLE_EQ(d.Cab.FTotCos, 200) << "costs are not touched";
    CompruebaCuadra(d);
}

TEST(DocumentoTotales, FixedDocumentTotalWithAFixedLineStops)
{
    DocumentoPrueba d;
    d.Cab.FFijado = true;
    d.Cab.FTotImpCIva = 300;
    d.Linea(dtlNormal).FTotCosCat[catPer] = 100;
    TDatos_DiarioLinea& fija = d.Linea(dtlNormal);
    fija.FFijado = true;
    fija.FTotImp = 50;
    d.Linea(dtlNormal).FTotCosCat[catPer] = 50;
    d.PreciaLineas();
    try {
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        FAIL() << "no failure";
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No puede poner un importe fijo para todo el presupuesto y al "
                                              "mismo tiempo un importe fijo a una linea"));
    }
    // Header scaled (200 to 300), the line before scaled, the rest not.
    EXPECT_DOUBLE_EQ(d.Cab.FTotImpCDto, 300);
    EXPECT_DOUBLE_EQ(d.Lineas[0]->FTotImp, 150);
    EXPECT_DOUBLE_EQ(fija.FTotImp, 50);
    EXPECT_DOUBLE_EQ(d.Lineas[2]->FTotImp, 50);
}

TEST(DocumentoTotales, NotCalculatedLineUnderHiddenDiscountStaysInsideTheTotals)
{
    for (double dto : {14.5, 100.0}) {
        SCOPED_TRACE(dto);
        DocumentoPrueba d;
        totalesDtoUnico(d.Cab, dpdqcUnicoOculto, dto, 0);
        TDatos_DiarioLinea& l = d.Linea(dtlNormal);
        l.FNoCalcular = true;
        l.FTotImpCDto = 171;
        d.PreciaLineas();
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        // 14.5 %: 200 before discount. 100 % cannot be undone: the kept amount.
        const double antes = dto < 100 ? 200 : 171;
        EXPECT_DOUBLE_EQ(l.FTotImpCat[catNoC], antes);
        EXPECT_DOUBLE_EQ(l.FTotImp, antes);
        EXPECT_DOUBLE_EQ(l.FTotImpCDto, 171);
        EXPECT_DOUBLE_EQ(d.Cab.FTotImp, antes);
        EXPECT_DOUBLE_EQ(d.Cab.FTotImpCat[catNoC], antes);
        EXPECT_DOUBLE_EQ(d.Cab.FTotImpCDto, 171);
        CompruebaCuadra(d);
    }
}

TEST(DocumentoTotales, DiscountPercentagesOutsideTheRangeCountAsTheirBound)
{
    struct Caso {
        double d1, d2, compuesto;
    };
    const Caso casos[] = {{120, 0, 100}, {-10, 0, 0}, {-10, 50, 50}, {100, -50, 100}, {50, 50, 75}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.d1 << " " << k.d2);
        EXPECT_DOUBLE_EQ(Calc::DescuentoCompuesto(k.d1, k.d2), k.compuesto);
        DocumentoPrueba d;
        totalesDtoUnico(d.Cab, dpdqcUnicoVisible, k.d1, k.d2);
        d.Linea(dtlNormal).FTotCosCat[catPer] = 100;
        d.PreciaLineas();
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        EXPECT_DOUBLE_EQ(d.Cab.FTotImpCDto, 100 - k.compuesto);
    }
}

TEST(DocumentoTotales, WithholdingAlwaysLowersTheTotal)
{
    for (double ret : {15.0, -15.0}) {
        SCOPED_TRACE(ret);
        EXPECT_DOUBLE_EQ(Calc::PtjImpuestosTotal(21, 5.2, ret), 11.2);
        DocumentoPrueba d;
        d.Cab.FPtjIva = 21;
        d.Cab.FPtjRet = ret;
        d.Linea(dtlNormal).FTotCosCat[catPer] = 1000;
        d.PreciaLineas();
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        EXPECT_EQ(d.Cab.FTotImpCIva, 1060);
        EXPECT_DOUBLE_EQ(d.Cab.PtjImpuestosTotal(), 6);
    }
}

// The header's amount after discount and its total with taxes in cents as they
// are formed; a fixed total is taken in cents and the amount after discount
// lands on it without its taxes.
TEST(DocumentoTotales, TotalsAreFormedInCents)
{
    const struct {
        const char* Caso;
        double Imp, DtoV, Iva, Rec, Ret;
        bool Fijado;
        double Fijo;
        double ImpCDto, ImpCIva;
    } casos[] = {
        // 306,37 + 30,64 (30,637) = 337,01; unrounded 337,0048.
        {"net in thousandths", 306.368, 0, 10, 0, 0, false, 0, 306.37, 337.01},
        // 350 - 43,632 = 306,368: the discount leaves the thousandths.
        {"after a visible discount", 350, 43.632, 10, 0, 0, false, 0, 306.37, 337.01},
        // 100,25 + 21,05 + 5,21 - 15,04 = 111,47 (unrounded 111,478).
        {"surcharge and withholding", 100.25, 0, 21, 5.2, 15, false, 0, 100.25, 111.47},
        {"credit", -306.368, 0, 10, 0, 0, false, 0, -306.37, -337.01},
        // Fixed 337,005 -> 337,01; 306,368 scaled by 337,01 / 337,0048 is
        // 306,37 (306,3727...).
        {"fixed total", 306.368, 0, 10, 0, 0, true, 337.005, 306.37, 337.01},
        // Fixed 100 with 21 %: 82,644... -> 82,64, VAT what is left: 17,36.
        {"fixed total, VAT what is left", 50, 0, 21, 0, 0, true, 100, 82.64, 100},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Caso);
        TDatos_DiarioCabecera c;
        c.FTotImp = k.Imp;
        c.FTotDtoV = k.DtoV;
        c.FPtjIva = k.Iva;
        c.FPtjRec = k.Rec;
        c.FPtjRet = k.Ret;
        c.FFijado = k.Fijado;
        c.FTotImpCIva = k.Fijo;
        Calc::CalculaTotales(c, {});
        EXPECT_EQ(c.FTotImpCDto, k.ImpCDto);
        EXPECT_EQ(c.FTotImpCIva, k.ImpCIva);
    }
}

// A fixed total of 100 at 21 % has a base of 100 / 1,21 = 82,6446..., in
// cents 82,64. The amounts scale so that the amount less the discounts is
// that base: a line of 50 without discount is scaled by 82,64 / 50 to
// 82,64, so the amount and the base show alike and no discount shows
// (scaled by 100 / 60,5 it was 82,6446, stored 82,645 and shown 82,65 beside
// the base: a discount of 0,01 shown in the editor and on every printout).
// With a visible 10 %: 50 - 5 = 45 scaled by 82,64 / 45 = 1,83644...: the
// amount 91,8222 (shown 91,82), the discount 9,1822 (shown 9,18 = 91,82 -
// 82,64); VAT what the total leaves: 17,36.
TEST(DocumentoTotales, FixedTotalAmountLessDiscountIsItsBase)
{
    for (bool descuento : {false, true}) {
        SCOPED_TRACE(descuento ? "with a visible discount" : "without discount");
        DocumentoPrueba d;
        d.Cab.FDiario = dd_Presupuestos;
        d.Cab.FOkCalc = true;
        d.Cab.FPtjIva = 21;
        d.Cab.FFijado = true;
        d.Cab.FTotImpCIva = 100;
        if (descuento)
            totalesDtoUnico(d.Cab, dpdqcUnicoVisible, 10, 0);
        d.Linea(dtlConcepto).FTotCosCat[catCoV] = 50;
        d.PreciaLineas();
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        EXPECT_EQ(d.Cab.FTotImpCDto, 82.64);
        EXPECT_NEAR(d.Cab.FTotImp, descuento ? 82.64 / 0.9 : 82.64, 1e-9);
        EXPECT_NEAR(d.Lineas[0]->FTotImpCDto, 82.64, 1e-9);
        TDatos_DiarioCostesEImportesCabecera b;
        b.Load(d.Cab, false);
        const TPieDocumento pie = b.Pie();
        EXPECT_EQ(pie.Lineas, descuento ? 91.82 : 82.64);
        EXPECT_EQ(pie.Descuento, descuento ? 9.18 : 0.0);
        EXPECT_EQ(pie.Base, 82.64);
        EXPECT_EQ(pie.Iva, 17.36);
        EXPECT_EQ(pie.Total, 100);
        CompruebaCuadra(d);
    }
}

// The amount after discount is formed from the totals as stored, so that
// the amount shown in cents less the discount shown is the base: an amount
// of 100,00496 without discount is stored 100,005 and shown 100,01, and its
// base is 100,01 too (in cents at full precision it was 100,00, a cent
// short of the amount beside it); with VAT 21 % the total is 100,01 +
// 21,0021 (21,00) = 121,01. A discount of 10 % on it (10,000496, stored
// 10,000) leaves 100,005 - 10,000 = 90,005: 90,01.
TEST(DocumentoTotales, AmountAfterDiscountFromTheTotalsAsStored)
{
    for (bool descuento : {false, true}) {
        SCOPED_TRACE(descuento ? "with a visible discount" : "without discount");
        DocumentoPrueba d;
        d.Cab.FPtjIva = 21;
        if (descuento)
            totalesDtoUnico(d.Cab, dpdqcUnicoVisible, 10, 0);
        d.Linea(dtlConcepto).FTotCosCat[catCoV] = 100.00496;
        d.PreciaLineas();
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        EXPECT_EQ(d.Cab.FTotImpCDto, descuento ? 90.01 : 100.01);
        EXPECT_EQ(d.Cab.FTotImpCIva, descuento ? 108.91 : 121.01);
        CompruebaCuadra(d);
    }
}
