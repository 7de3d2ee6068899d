#include "documents/Datos_DiarioCostesEImportesCabecera.h"

#include "DocumentoPrecioTestSupport.h"
#include "DocumentoRegistrosTestSupport.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "documents/Documento_DespunteOfertas.h"

using namespace documentosprecio;
using namespace talvex::Datos;

namespace {

using TDesgloseCab = TDatos_DiarioCostesEImportesCabecera;
using TDesgloseLin = TDatos_DiarioCostesEImportesLinea;

template <class F>
void desgloseCuadra(const F& Familia, int Filas, const char* Nombre)
{
    double s = 0;
    for (int k = 0; k < Filas; ++k)
        s += Familia[size_t(k)];
    EXPECT_NEAR(s, Familia[size_t(Filas)], 1e-9) << Nombre;
}

template <class D>
void desgloseCuadraTodo(const D& d, int Filas)
{
    desgloseCuadra(d.FCoste, Filas, "cost");
    desgloseCuadra(d.FImporte, Filas, "amount");
    desgloseCuadra(d.FDescuento, Filas, "discount");
    desgloseCuadra(d.FImporteC, Filas, "amount after discount");
}

// A header as the recalculation leaves it: PrP 100 and Per 200 of cost.
void desgloseCabecera(TDatos_DiarioCabecera& c)
{
    c.FDiario = dd_Presupuestos;
    c.FTotCosCat[catPrP] = 100;
    c.FTotCosCat[catPer] = 200;
    c.FTotImpCat[catPrP] = 100;
    c.FTotImpCat[catPer] = 200;
}

void desgloseTotales(TDatos_DiarioCabecera& c)
{
    c.FTotCos = 0;
    c.FTotImp = 0;
    for (int k = 0; k < kNumCategorias; ++k) {
        c.FTotCos += c.FTotCosCat[size_t(k)];
        c.FTotImp += c.FTotImpCat[size_t(k)];
    }
}

} // namespace

TEST(DiarioCostesEImportesCabecera, UnknownJournalGivesAnEmptyBreakdown)
{
    TDatos_DiarioCabecera c;
    desgloseCabecera(c);
    c.FDiario = dd_Unknow;
    TDesgloseCab d;
    d.Load(c, true);
    EXPECT_EQ(d.FCoste[catPrP], 0);
    EXPECT_EQ(d.FCoste[TDesgloseCab::kTotal], 0);
    EXPECT_EQ(d.FManoQue, dmodEnCabecera);
    EXPECT_EQ(d.FPtjDtoQueC, dpdqcSinDescuento);
    EXPECT_FALSE(d.FOkCalc);
}

TEST(DiarioCostesEImportesCabecera, HiddenTrimShownInternallyFoldedForTheCustomer)
{
    struct Caso {
        double prp, per;   // costs before the trim
        double clientePrP, clientePer;
    };
    // Both rows 0: the fold keeps the trim inside the rows (all in Per).
    const Caso casos[] = {{100, 200, 110, 220}, {0, 0, 0, 30}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.prp);
        TDatos_DiarioCabecera c;
        desgloseCabecera(c);
        c.FTotCosCat[catPrP] = c.FTotImpCat[catPrP] = k.prp;
        c.FTotCosCat[catPer] = c.FTotImpCat[catPer] = k.per;
        c.FTotCosCat[catDpO] = c.FTotImpCat[catDpO] = 30;
        desgloseTotales(c);
        TDesgloseCab interna, cliente;
        interna.Load(c, false);
        cliente.Load(c, true);
        EXPECT_DOUBLE_EQ(interna.FCoste[catDpO], 30);
        EXPECT_DOUBLE_EQ(interna.FCoste[catPrP], k.prp);
        EXPECT_DOUBLE_EQ(cliente.FCoste[catDpO], 0);
        EXPECT_DOUBLE_EQ(cliente.FCoste[catPrP], k.clientePrP);
        EXPECT_DOUBLE_EQ(cliente.FCoste[catPer], k.clientePer);
        EXPECT_DOUBLE_EQ(cliente.FImporte[catPer], k.clientePer);
        desgloseCuadraTodo(interna, kNumCategorias);
        desgloseCuadraTodo(cliente, kNumCategorias);
    }
}

TEST(DiarioCostesEImportesCabecera, HiddenDiscountTakenOffForTheCustomerShownInternally)
{
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Pedidos;
    c.FTotImpCat[catPer] = c.FTotImp = 100;
    c.FTotCosCat[catPer] = c.FTotCos = 50;
    c.FTotDtoOCat[catPer] = c.FTotDtoO = 20;
    c.FPtjDtoQueC = dpdqcUnicoOculto;
    c.SetPtjDto(ptjUni, 1, 20);
    TDesgloseCab interna, cliente;
    interna.Load(c, false);
    cliente.Load(c, true);
    EXPECT_DOUBLE_EQ(cliente.FImporte[catPer], 80);
    EXPECT_EQ(cliente.FDescuento[catPer], 0);
    EXPECT_EQ(cliente.FPtjDto[catPer], 0);
    EXPECT_DOUBLE_EQ(interna.FImporte[catPer], 100);
    EXPECT_DOUBLE_EQ(interna.FDescuento[catPer], 20);
    EXPECT_DOUBLE_EQ(interna.FPtjDto[catPer], 20);
    for (const TDesgloseCab* d : {&interna, &cliente}) {
        EXPECT_DOUBLE_EQ(d->FImporteC[catPer], 80);
        EXPECT_DOUBLE_EQ(d->FBeneficioC[TDesgloseCab::kTotal], 30);
        EXPECT_DOUBLE_EQ(d->FPtjBenC[catPer], 60);
        EXPECT_DOUBLE_EQ(d->FPtjDtoUni1, 20);
    }
    EXPECT_DOUBLE_EQ(interna.FPtjBen[catPer], 100);
}

// The taxes in cents on the base in cents. Net 306,368 with VAT 10 %: 30,64
// (30,637). A fixed total of 100 with VAT 21 % over a scaled base of
// 82,644628: base 82,64, VAT what the total leaves, 17,36 (82,64 x 21 % =
// 17,3544 would leave the rows a cent short); before it is calculated the
// fixed total leaves the VAT alone.
TEST(DiarioCostesEImportesCabecera, TaxesInCentsAddUpToTheTotal)
{
    const struct {
        const char* Caso;
        double Neto, Iva, Total;
        bool Fijado, OkCalc;
        double CuotaIva;
    } casos[] = {
        {"computed total", 306.368, 10, 337.01, false, true, 30.64},
        {"fixed total", 100 / 1.21, 21, 100, true, true, 17.36},
        {"fixed total not calculated", 100 / 1.21, 21, 100, true, false, 17.35},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Caso);
        TDatos_DiarioCabecera c;
        c.FDiario = dd_Pedidos;
        c.FTotImpCat[catPer] = c.FTotImp = k.Neto;
        c.FTotImpCDto = Calc::ImporteCentimos(k.Neto);
        c.FPtjIva = k.Iva;
        c.FFijado = k.Fijado;
        c.FOkCalc = k.OkCalc;
        c.FTotImpCIva = k.Total;
        TDesgloseCab d;
        d.Load(c, true);
        EXPECT_EQ(d.FIva, k.CuotaIva);
        EXPECT_EQ(d.FRec, 0);
        EXPECT_EQ(d.FRet, 0);
        EXPECT_EQ(d.FTotal, k.Total);
        if (k.OkCalc) {
            EXPECT_EQ(Calc::ImporteCentimos(c.FTotImpCDto + d.FIva), d.FTotal);
        }
    }
}

TEST(DiarioCostesEImportesCabecera, NotCalculatedAmountHasNoProfit)
{
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Facturas;
    c.FTotImpCat[catNoC] = 500;
    c.FTotImpCat[catVid] = 120;
    c.FTotCosCat[catVid] = 100;
    desgloseTotales(c);
    TDesgloseCab d;
    d.Load(c, false);
    EXPECT_DOUBLE_EQ(d.FImporte[catNoC], 500);
    EXPECT_EQ(d.FBeneficio[catNoC], 0);
    EXPECT_EQ(d.FPtjBen[catNoC], 0);
    EXPECT_DOUBLE_EQ(d.FBeneficio[TDesgloseCab::kTotal], 20);
    EXPECT_DOUBLE_EQ(d.FPtjBen[TDesgloseCab::kTotal], 20);
    EXPECT_TRUE(d.FHayLineasNoCalcular);
    EXPECT_TRUE(d.FOkCalc) << "invoices count as calculated";
}

namespace {

// A document priced through every step: a line with a hidden discount, one
// with visible discounts by category, one not calculated; trim and offers
// spread over the lines; VAT 21 % and a withholding of 15 %.
void documentoPreciado(DocumentoPrueba& d)
{
    d.Cab.FDiario = dd_Presupuestos;
    d.Cab.FPtjBenQue = dpbqUnico;
    d.Cab.SetPtjBen(ptjUni, 1, 30);
    d.Cab.FPtjDtoQueC = dpdqcIndicadoEnLineas;
    d.Cab.FDptPerTip = ddpqPorcentajeFijo;
    d.Cab.FDptPtjMed = 8;
    d.Cab.FDptPerPro = true;
    d.Cab.FDptOfeTip = ddoqCalcularlas;
    d.Cab.FDptOfePro = true;
    d.Cab.FPtjIva = 21;
    d.Cab.FPtjRet = 15;
    TDatos_DiarioLinea& a = d.Linea(dtlNormal);   // hidden discount
    a.FCantidad = 4;
    a.FPtjDtoQueL = dpdqlUnicoOculto;
    a.SetPtjDto(ptjUni, 1, 12);
    a.FTotCosCat[catPrP] = 40;
    a.FTotCosCat[catAcc] = 25;
    a.FTotCosCat[catEla] = 10;
    TDatos_DiarioLinea& b = d.Linea(dtlMateriales);   // visible discount
    b.FCantidad = 2;
    b.FPtjDtoQueL = dpdqlVariosVisibles;
    b.SetPtjDto(ptjPer, 1, 10);
    b.SetPtjDto(ptjDpt, 1, 50);
    b.FTotCosCat[catPer] = 300;
    b.FTotCosCat[catMic] = 5;
    TDatos_DiarioLinea& n = d.Linea(dtlNormal);   // not calculated, hidden
    n.FNoCalcular = true;
    n.FPtjDtoQueL = dpdqlUnicoOculto;
    n.SetPtjDto(ptjUni, 1, 12);
    n.FTotImpCDto = 88;
    d.PreciaLineas();
    Calc::CargaDespunteYOfertas(d.Cab, 0, -9);
    Calc::ProrrateaDespunteYOfertas(d.Cab, d.Lineas);
    Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
    CompruebaCuadra(d);
}

} // namespace

// A document priced through every step, then broken down in both views:
// rows add up to the totals and the totals agree with the records.
TEST(DiarioCostesEImportesCabecera, PricedDocumentRowsAddUpInBothViews)
{
    DocumentoPrueba d;
    documentoPreciado(d);

    for (bool cliente : {false, true}) {
        SCOPED_TRACE(cliente ? "customer" : "internal");
        TDesgloseCab h;
        h.Load(d.Cab, cliente);
        desgloseCuadraTodo(h, kNumCategorias);
        EXPECT_NEAR(h.FCoste[TDesgloseCab::kTotal], d.Cab.FTotCos, 1e-9);
        // The header's amount after discount is the breakdown's in cents; the
        // taxes in cents on it add up to the total.
        EXPECT_EQ(Calc::ImporteCentimos(h.FImporteC[TDesgloseCab::kTotal]), d.Cab.FTotImpCDto);
        EXPECT_EQ(Calc::ImporteCentimos(d.Cab.FTotImpCDto + h.FIva + h.FRec + h.FRet), h.FTotal)
            << "the withholding is kept back";
        EXPECT_LT(h.FRet, 0);
        if (cliente) {
            EXPECT_EQ(h.FCoste[catDpO], 0);
            EXPECT_EQ(h.FImporte[catOfO], 0);
            EXPECT_NEAR(h.FDescuento[TDesgloseCab::kTotal], d.Cab.FTotDtoV, 1e-9);
        } else {
            EXPECT_NEAR(h.FImporte[TDesgloseCab::kTotal], d.Cab.FTotImp, 1e-9);
            EXPECT_NEAR(h.FCoste[catDpO], d.Cab.FTotCosCat[catDpO], 1e-9);
        }
        double importeC = 0;
        for (const TDatos_DiarioLinea* l : d.Lineas) {
            TDesgloseLin dl;
            dl.Load(d.Cab, *l, cliente);
            desgloseCuadraTodo(dl, TDesgloseLin::kNumFilas);
            EXPECT_NEAR(dl.FImporteC[TDesgloseLin::kTotal], l->FTotImpCDto, 1e-9);
            EXPECT_NEAR(dl.FCoste[TDesgloseLin::kTotal], l->FTotCos, 1e-9);
            if (cliente && Datos::DatosPtjDescuento_EsOculto(d.Cab.FPtjDtoQueC, l->FPtjDtoQueL)) {
                EXPECT_EQ(dl.FDescuento[TDesgloseLin::kTotal], 0);
            }
            importeC += dl.FImporteC[TDesgloseLin::kTotal];
        }
        EXPECT_NEAR(importeC, h.FImporteC[TDesgloseCab::kTotal], 1e-9);
    }
}

// Prices with taxes (IMPRISIVA), for the customer: every row of the amounts
// is its share of the total with taxes (the total over the amount after
// discounts as stored), kept in thousandths, so the rows by category, the
// trim and offer rows and the lines still add up to the totals, and the
// amounts after discounts are the total.
TEST(DiarioCostesEImportesCabecera, PricesWithTaxesKeepTheRowsAddingUp)
{
    DocumentoPrueba d;
    documentoPreciado(d);
    d.Cab.FPtjRec = 5.2;
    Calc::CalculaTotales(d.Cab, d.Lineas);
    TDesgloseCab sin;
    sin.Load(d.Cab, true);
    d.Cab.FImpriSIva = true;
    TDesgloseCab con;
    con.Load(d.Cab, true);
    const auto guardado = [](double v) { return General::Float_Round(v, 3); };
    const double total = Calc::ImporteMostrado(d.Cab.FTotImpCIva);
    const double g = total / (guardado(d.Cab.FTotImp) - guardado(d.Cab.FTotDtoO) - guardado(d.Cab.FTotDtoV));
    desgloseCuadraTodo(con, kNumCategorias);
    EXPECT_NEAR(con.FImporteC[TDesgloseCab::kTotal], total, 1e-9);
    for (int c = 0; c <= kNumCategorias; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(con.FImporte[size_t(c)], sin.FImporte[size_t(c)] * g, 0.001);
        EXPECT_NEAR(con.FImporteC[size_t(c)], sin.FImporteC[size_t(c)] * g, 0.002);
        EXPECT_NEAR(con.FDescuento[size_t(c)], sin.FDescuento[size_t(c)] * g, 0.001);
    }
    EXPECT_EQ(con.FIva, 0);
    EXPECT_TRUE(con.FImpuestosIncluidos);
    const TPieDocumento pie = con.Pie();
    EXPECT_EQ(pie.Base, total);
    EXPECT_EQ(pie.Total, total);
    EXPECT_EQ(pie.Descuento, Calc::DiferenciaCentimos(pie.Lineas, pie.Base));
    double importeC = 0;
    for (const TDatos_DiarioLinea* l : d.Lineas) {
        TDesgloseLin sl, cl;
        d.Cab.FImpriSIva = false;
        sl.Load(d.Cab, *l, true);
        d.Cab.FImpriSIva = true;
        cl.Load(d.Cab, *l, true);
        desgloseCuadraTodo(cl, TDesgloseLin::kNumFilas);
        for (int c = 0; c <= TDesgloseLin::kNumFilas; ++c) {
            EXPECT_NEAR(cl.FImporte[size_t(c)], sl.FImporte[size_t(c)] * g, 0.001) << c;
            if (l->FCantidad != 0) {
                EXPECT_NEAR(cl.FImporteU[size_t(c)], cl.FImporte[size_t(c)] / l->FCantidad, 0.001) << c;
            }
            EXPECT_NEAR(cl.FImporteC[size_t(c)], sl.FImporteC[size_t(c)] * g, 0.002) << c;
        }
        importeC += cl.FImporteC[TDesgloseLin::kTotal];
    }
    // Each line's total in thousandths: within half a thousandth a line.
    EXPECT_NEAR(importeC, con.FImporteC[TDesgloseCab::kTotal], 0.0005 * double(d.Lineas.size()) + 1e-9);
}

// Three lines of 1,125 printed with taxes at 21 %: the lines 3,375, the base
// 3,38, VAT 0,7098: 0,71, the total 4,09. Each line is its share of the
// total, 1,125 x 4,09 / 3,375 = 1,363333: 1,363, the document's amounts
// 4,09, so the customer's foot reads lines 4,09, no discount, total 4,09
// (with the taxes added to each amount, 1,125 x 1,21 = 1,36125 a line and
// 4,08375 the document, 4,08 beside a total of 4,09: a discount of 0,01
// printed on a document without any).
TEST(DiarioCostesEImportesCabecera, PricesWithTaxesShareTheTotalWithTaxes)
{
    DocumentoPrueba d;
    d.Cab.FDiario = dd_Presupuestos;
    d.Cab.FOkCalc = true;
    d.Cab.FPtjIva = 21;
    for (int i = 0; i < 3; ++i)
        d.Linea(dtlConcepto).FTotCosCat[catCoV] = 1.125;
    d.PreciaLineas();
    Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
    ASSERT_EQ(d.Cab.FTotImpCDto, 3.38);
    ASSERT_EQ(d.Cab.FTotImpCIva, 4.09);
    d.Cab.FImpriSIva = true;
    TDesgloseCab cab;
    cab.Load(d.Cab, true);
    EXPECT_NEAR(cab.FImporte[TDesgloseCab::kTotal], 4.09, 1e-9);
    EXPECT_NEAR(cab.FImporteC[TDesgloseCab::kTotal], 4.09, 1e-9);
    EXPECT_NEAR(cab.FImporte[catCoV], 4.09, 1e-9);
    const TPieDocumento pie = cab.Pie();
    EXPECT_EQ(pie.Lineas, 4.09);
    EXPECT_EQ(pie.Descuento, 0);
    EXPECT_EQ(pie.Base, 4.09);
    EXPECT_EQ(pie.Total, 4.09);
    for (const TDatos_DiarioLinea* l : d.Lineas) {
        TDesgloseLin lin;
        lin.Load(d.Cab, *l, true);
        EXPECT_NEAR(lin.FImporte[TDesgloseLin::kTotal], 1.363, 1e-9);
        EXPECT_NEAR(lin.FImporteC[TDesgloseLin::kTotal], 1.363, 1e-9);
    }
}

namespace {
class DesgloseTablas : public documentostest::DiariosTest {};
} // namespace

TEST_F(DesgloseTablas, BothBreakdownsReadTheJournalTables)
{
    for (TDatosDiario dd : {dd_Presupuestos, dd_Facturas}) {
        SCOPED_TRACE(int(dd));
        TDatos_DiarioCabecera c;
        c.FDiario = dd;
        c.FPtjDtoQueC = dpdqcUnicoVisible;
        c.FTotCosCat[catVid] = c.FTotCos = 50;
        c.FTotImpCat[catVid] = c.FTotImp = 80;
        c.FTotDtoVCat[catVid] = c.FTotDtoV = 8;
        Cabecera(dd)->Append();
        c.Save(Cabecera(dd), dd, false);
        Cabecera(dd)->Post();
        TDatos_DiarioLinea l;
        l.FDiario = dd;
        l.FCantidad = 2;
        l.FTotCosCat[catVid] = l.FTotCos = 50;
        l.FTotImpCat[catVid] = l.FTotImp = 80;
        l.FTotDtoCat[catVid] = l.FTotDto = 8;
        l.FTotImpCDto = 72;
        Lineas(dd)->Append();
        l.Save(Lineas(dd), dd, false);
        Lineas(dd)->Post();

        TDesgloseCab h;
        h.Load(Cabecera(dd), dd, true);
        EXPECT_DOUBLE_EQ(h.FImporteC[TDesgloseCab::kTotal], 72);
        EXPECT_DOUBLE_EQ(h.FPtjDto[catVid], 10);
        EXPECT_EQ(h.FOkCalc, dd == dd_Facturas);
        TDesgloseLin dl;
        dl.Load(Cabecera(dd), Lineas(dd), dd, true);
        EXPECT_DOUBLE_EQ(dl.FImporteCU[TDesgloseLin::kTotal], 36);
        EXPECT_DOUBLE_EQ(dl.FDescuento[catVid], 8);
    }
}
