#include "documents/Documento_DespunteOfertas.h"

#include "DocumentoPrecioTestSupport.h"
#include "documents/Datos_Optimizacion.h"
#include "foundation/general/General_Numbers.h"

#include <string>
#include <tuple>
#include <vector>

using namespace documentosprecio;
using namespace talvex::Datos;

namespace {

TDatos_Optimizacion_Barra despunteBarra(const char* perfil, int medida, int sob, int libre, int unidades)
{
    TDatos_Optimizacion_Barra b;
    b.Perfil = QString::fromLatin1(perfil);
    b.Acabado = QStringLiteral("BL");
    b.Medida = medida;
    b.MedidaSob = sob;
    b.MedidaLibre = libre;
    b.Unidades = unidades;
    return b;
}

// Header with profile costs PrP 1000 and Per 500, fixed trim 10 %, profit
// pair Dpt 20 + 5 and Ofe 10 + 0 under dpbqVarios.
void despunteCabecera(TDatos_DiarioCabecera& c)
{
    c.FTotCosCat[catPrP] = 1000;
    c.FTotCosCat[catPer] = 500;
    c.FTotCos = 1500;
    c.FTotImp = 1800;
    c.FDptPerTip = ddpqPorcentajeFijo;
    c.FDptPtjMed = 10;
    c.FPtjBenQue = dpbqVarios;
    c.SetPtjBen(ptjDpt, 1, 20);
    c.SetPtjBen(ptjDpt, 2, 5);
    c.SetPtjBen(ptjOfe, 1, 10);
}

} // namespace

TEST(DocumentoDespunteOfertas, TrimAndOfferCategoriesByHowTheyAreCharged)
{
    struct Caso {
        const char* nombre;
        TDatosDptPerfiles_Que perTip;
        bool perPro;
        TDatosDptOfertas_Que ofeTip;
        bool ofePro;
        double dpO, dpV, ofO, ofV;   // costs
    };
    // Optimisation trim 70 and offers cost difference -40 are passed in.
    const Caso casos[] = {
        {"fixed spread", ddpqPorcentajeFijo, true, ddoqNoIncluir, true, 150, 0, 0, 0},
        {"fixed shown", ddpqPorcentajeFijo, false, ddoqNoIncluir, false, 0, 150, 0, 0},
        {"by optimisation ignores the percentage", ddpqOptimizacion, false, ddoqCalcularlas, false, 0, 70, 0, -40},
        {"offers spread", ddpqUnknow, true, ddoqCalcularlas, true, 0, 0, -40, 0},
        {"offers not included though they saved", ddpqOptimizacion, true, ddoqNoIncluir, false, 70, 0, 0, 0},
        {"unknown offer mode", ddpqPorcentajeFijo, true, ddoqUnknow, true, 150, 0, 0, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        TDatos_DiarioCabecera c;
        despunteCabecera(c);
        c.FDptPerTip = k.perTip;
        c.FDptPerPro = k.perPro;
        c.FDptOfeTip = k.ofeTip;
        c.FDptOfePro = k.ofePro;
        Calc::CargaDespunteYOfertas(c, 70, -40);
        EXPECT_DOUBLE_EQ(c.FTotCosCat[catDpO], k.dpO);
        EXPECT_DOUBLE_EQ(c.FTotCosCat[catDpV], k.dpV);
        EXPECT_DOUBLE_EQ(c.FTotCosCat[catOfO], k.ofO);
        EXPECT_DOUBLE_EQ(c.FTotCosCat[catOfV], k.ofV);
        // Trim profit 25 %, offers profit 10 %.
        EXPECT_DOUBLE_EQ(c.FTotImpCat[catDpO], k.dpO * 1.25);
        EXPECT_DOUBLE_EQ(c.FTotImpCat[catDpV], k.dpV * 1.25);
        EXPECT_DOUBLE_EQ(c.FTotImpCat[catOfO], k.ofO * 1.1);
        EXPECT_DOUBLE_EQ(c.FTotImpCat[catOfV], k.ofV * 1.1);
        EXPECT_DOUBLE_EQ(c.FTotCos, 1500 + k.dpO + k.dpV + k.ofO + k.ofV);
        EXPECT_DOUBLE_EQ(c.FTotImp, 1800 + (k.dpO + k.dpV) * 1.25 + (k.ofO + k.ofV) * 1.1);
    }
}

TEST(DocumentoDespunteOfertas, WorkedExampleFixedTrimOf150Is187Point5)
{
    TDatos_DiarioCabecera c;
    despunteCabecera(c);
    c.FDptPerPro = true;
    Calc::CargaDespunteYOfertas(c, 0, 0);
    EXPECT_DOUBLE_EQ(c.FTotCosCat[catDpO], 150);
    EXPECT_DOUBLE_EQ(c.FTotImpCat[catDpO], 187.5);
    EXPECT_DOUBLE_EQ(c.FTotImp, 1987.5);
}

// The header's trim and offers are kept as stored (3 decimals), and its
// totals as stored are the sums of its stored categories, whichever of them
// hold the trim and the offers: profile costs 100 + 0,005 with a fixed trim
// of 8 % (8,0004, kept 8,000) and offers of -1,9876 (kept -1,988) cost
// 106,017, where the total at full precision, 106,0178, would be stored
// 106,018; with 30 % profit their amounts are 10,4 and -2,5844, kept -2,584:
// 7,816.
TEST(DocumentoDespunteOfertas, HeaderTotalsAreTheSumsOfTheirStoredCategories)
{
    const auto guardado = [](double v) { return General::Float_Round(v, Calc::kDecimalesGuardados); };
    for (bool perPro : {false, true})
        for (bool ofePro : {false, true}) {
            SCOPED_TRACE(std::string(perPro ? "hidden trim" : "visible trim") +
                         (ofePro ? ", hidden offers" : ", visible offers"));
            TDatos_DiarioCabecera c;
            c.FTotCosCat[catPrP] = 100;
            c.FTotCosCat[catPer] = 0.005;
            c.FTotCos = 100.005;
            c.FPtjBenQue = dpbqUnico;
            c.SetPtjBen(ptjUni, 1, 30);
            c.FDptPerTip = ddpqPorcentajeFijo;
            c.FDptPtjMed = 8;
            c.FDptPerPro = perPro;
            c.FDptOfeTip = ddoqCalcularlas;
            c.FDptOfePro = ofePro;
            Calc::CargaDespunteYOfertas(c, 0, -1.9876);
            const TCategoria dpt = perPro ? catDpO : catDpV, ofe = ofePro ? catOfO : catOfV;
            EXPECT_EQ(c.FTotCosCat[dpt], 8);
            EXPECT_EQ(c.FTotCosCat[ofe], -1.988);
            EXPECT_EQ(c.FTotImpCat[dpt], 10.4);
            EXPECT_EQ(c.FTotImpCat[ofe], -2.584);
            double costes = 0, importes = 0;
            for (TCategoria k : CategoriasCoste()) {
                costes += guardado(c.FTotCosCat[size_t(k)]);
                importes += guardado(c.FTotImpCat[size_t(k)]);
            }
            EXPECT_EQ(guardado(c.FTotCos), guardado(costes));
            EXPECT_EQ(guardado(c.FTotCos), 106.017);
            EXPECT_EQ(guardado(c.FTotImp), guardado(importes));
            EXPECT_EQ(guardado(c.FTotImp), 7.816);
        }
}

TEST(DocumentoDespunteOfertas, ExcessiveTrimListedOnlyAboveTheShareOfBars)
{
    TDatos_DiarioCabecera c;
    c.FDptPerTip = ddpqPorcentajeFijo;
    c.FDptPtjMed = 5;
    // 20 % trim, two units.
    const std::vector<TDatos_Optimizacion_Barra> una = {despunteBarra("P1", 6000, 20, 1180, 2)};
    EXPECT_TRUE(Calc::DespunteExcesivo(c, una, 15, 100).isEmpty());
    EXPECT_EQ(Calc::DespunteExcesivo(c, una, 15, 50), QStringList{"P1 BL, 2 barras con 20%"});
    EXPECT_TRUE(Calc::DespunteExcesivo(c, una, 20, 50).isEmpty()) << "20 is not above 20";

    // Four good bars and one excessive: 1 of 5 bars is 20 %, not above 20.
    std::vector<TDatos_Optimizacion_Barra> varias = {
        despunteBarra("P2", 6000, 20, 100, 4), despunteBarra("P1", 6000, 20, 1180, 1),
        despunteBarra("P1", 6000, 20, 1180, 1), // same text: listed once
        despunteBarra("P3", 0, 0, 0, 3),        // no measure: 0 %
        despunteBarra("P4", 6000, 20, 4000, 0), // no units: not counted
    };
    EXPECT_EQ(Calc::DespunteExcesivo(c, varias, 15, 20), QStringList{"P1 BL, 1 barra con 20%"});
    EXPECT_TRUE(Calc::DespunteExcesivo(c, varias, 15, 23).isEmpty()) << "2 of 9 bars round to 22 %";

    // Halves to the even neighbour: 410 of 2000 is 20.5 %, rounds to 20.
    const std::vector<TDatos_Optimizacion_Barra> media = {despunteBarra("P5", 2000, 10, 400, 1)};
    EXPECT_TRUE(Calc::DespunteExcesivo(c, media, 20, 0).isEmpty());
    EXPECT_EQ(Calc::DespunteExcesivo(c, media, 19, 0), QStringList{"P5 BL, 1 barra con 20%"});
    // Below the charged percentage: never excessive.
    c.FDptPtjMed = 25;
    EXPECT_TRUE(Calc::DespunteExcesivo(c, una, 15, 0).isEmpty());
    // Charged by optimisation: no bar is checked.
    c.FDptPtjMed = 5;
    c.FDptPerTip = ddpqOptimizacion;
    EXPECT_TRUE(Calc::DespunteExcesivo(c, una, 15, 0).isEmpty());
    EXPECT_TRUE(Calc::DespunteExcesivo(c, {}, 15, 0).isEmpty());
}

TEST(DocumentoDespunteOfertas, HiddenTrimSpreadByProfileCostOrWholeCost)
{
    for (bool porImporte : {false, true}) {
        SCOPED_TRACE(porImporte ? "by whole cost" : "by profile cost");
        DocumentoPrueba d;
        d.Cab.FPtjBenQue = dpbqUnico;
        d.Cab.SetPtjBen(ptjUni, 1, 25);
        d.Cab.FDptPerTip = ddpqPorcentajeFijo;
        d.Cab.FDptPtjMed = 10;
        d.Cab.FDptPerPro = true;
        d.Cab.FDptProImp = porImporte;
        TDatos_DiarioLinea& a = d.Linea(dtlNormal);
        a.FTotCosCat[catPer] = 300;
        a.FTotCosCat[catVid] = 300;
        TDatos_DiarioLinea& b = d.Linea(dtlMateriales);
        b.FTotCosCat[catPrP] = 100;
        TDatos_DiarioLinea& con = d.Linea(dtlConcepto);
        con.FTotCosCat[catCoV] = 1000;
        TDatos_DiarioLinea& noc = d.Linea(dtlNormal);
        noc.FNoCalcular = true;
        noc.FTotImp = 70;
        d.PreciaLineas();
        Calc::CargaDespunteYOfertas(d.Cab, 0, 0);
        Calc::ProrrateaDespunteYOfertas(d.Cab, d.Lineas);

        // Trim 40 (cost), 50 (amount); shares 3:1 by PrP + Per (30 and 10,
        // 37,5 and 12,5), 6:1 by cost, each kept in thousandths: the cost
        // 34,2857 + 5,7143 is 34,285 + 5,714 = 39,999 taken down, the
        // thousandth left over to the larger remainder (0,714 of a): 34,286
        // and 5,714; the amount 42,8571 + 7,1429 is 42,857 + 7,142 = 49,999,
        // the thousandth to b (0,857): 42,857 and 7,143.
        const double cosA = porImporte ? 34.286 : 30, cosB = porImporte ? 5.714 : 10;
        const double impA = porImporte ? 42.857 : 37.5, impB = porImporte ? 7.143 : 12.5;
        EXPECT_DOUBLE_EQ(a.FTotCosCat[catDpO], cosA);
        EXPECT_DOUBLE_EQ(b.FTotCosCat[catDpO], cosB);
        EXPECT_DOUBLE_EQ(a.FTotImpCat[catDpO], impA);
        EXPECT_DOUBLE_EQ(b.FTotImpCat[catDpO], impB);
        EXPECT_DOUBLE_EQ(a.FTotCos, 600 + cosA);
        EXPECT_DOUBLE_EQ(a.FTotImp, 750 + impA);
        EXPECT_DOUBLE_EQ(a.FTotImpCDto, a.FTotImp);
        EXPECT_DOUBLE_EQ(b.FTotImp, 125 + impB);
        EXPECT_EQ(con.FTotCosCat[catDpO], 0);
        EXPECT_EQ(noc.FTotImpCat[catDpO], 0);
        for (const TDatos_DiarioLinea* l : d.Lineas)
            EXPECT_EQ(l->FTotCosCat[catDpV], 0);
        // The header keeps the whole trim.
        EXPECT_DOUBLE_EQ(d.Cab.FTotCosCat[catDpO], 40);
        EXPECT_DOUBLE_EQ(d.Cab.FTotImp, 750 + 125 + 1250 + 70 + 50);
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        CompruebaCuadra(d);
    }
}

TEST(DocumentoDespunteOfertas, HiddenOffersSpreadAfterTheTrimShare)
{
    DocumentoPrueba d;
    d.Cab.FPtjBenQue = dpbqUnknow;
    d.Cab.FDptPerTip = ddpqOptimizacion;
    d.Cab.FDptPerPro = true;
    d.Cab.FDptOfeTip = ddoqCalcularlas;
    d.Cab.FDptOfePro = true;
    d.Cab.FDptProImp = true;
    TDatos_DiarioLinea& a = d.Linea(dtlNormal);
    a.FTotCosCat[catPer] = 100;
    TDatos_DiarioLinea& b = d.Linea(dtlNormal);
    b.FTotCosCat[catAcc] = 100;
    d.PreciaLineas();
    Calc::CargaDespunteYOfertas(d.Cab, 100, -30);
    Calc::ProrrateaDespunteYOfertas(d.Cab, d.Lineas);
    // Trim 100 split 1:1; then offers by cost 150:150.
    EXPECT_DOUBLE_EQ(a.FTotCosCat[catDpO], 50);
    EXPECT_DOUBLE_EQ(a.FTotCosCat[catOfO], -15);
    EXPECT_DOUBLE_EQ(b.FTotCosCat[catOfO], -15);
    EXPECT_DOUBLE_EQ(a.FTotCos, 135);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImp, 270);

    // Without FDptProImp the offers go by accessory costs: all to b.
    DocumentoPrueba e;
    e.Cab.FDptOfeTip = ddoqCalcularlas;
    e.Cab.FDptOfePro = true;
    e.Cab.FDptPerTip = ddpqUnknow;
    e.Linea(dtlNormal).FTotCosCat[catPer] = 100;
    e.Linea(dtlNormal).FTotCosCat[catMic] = 10;
    e.PreciaLineas();
    Calc::CargaDespunteYOfertas(e.Cab, 0, -30);
    Calc::ProrrateaDespunteYOfertas(e.Cab, e.Lineas);
    EXPECT_EQ(e.Lineas[0]->FTotCosCat[catOfO], 0);
    EXPECT_DOUBLE_EQ(e.Lineas[1]->FTotCosCat[catOfO], -30);
}

// The shares are stored at 3 decimals, each by itself: kept so, they add up
// to the header's trim and offers as the header stores them, each within a
// thousandth of its exact share, and each line's total cost is its stored
// categories.
TEST(DocumentoDespunteOfertas, StoredSharesAddUpToTheHeadersTrimAndOffers)
{
    struct Caso {
        const char* nombre;
        bool porImporte;
        double dpt, ofe;                 // trim by optimisation, offers
        std::vector<double> per, acc;    // the lines' costs
    };
    // 10 in three equal shares is 3,333 three times, 9,999 stored; 0,002 in
    // three is 0,001 three times, 0,003; uneven lines by their whole cost.
    const Caso casos[] = {
        {"thirds by profile and accessory cost", false, 10, -1, {100, 100, 100}, {10, 10, 10}},
        {"less than a thousandth each", false, 0.002, -0.001, {1, 1, 1}, {1, 1, 1}},
        {"uneven lines by whole cost", true, 7.777, -2.5, {70, 20, 10}, {5, 7, 11}},
    };
    const auto guardado = [](double v) { return General::Float_Round(v, Calc::kDecimalesGuardados); };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        DocumentoPrueba d;
        d.Cab.FPtjBenQue = dpbqUnico;
        d.Cab.SetPtjBen(ptjUni, 1, 30);
        d.Cab.FDptPerTip = ddpqOptimizacion;
        d.Cab.FDptPerPro = true;
        d.Cab.FDptOfeTip = ddoqCalcularlas;
        d.Cab.FDptOfePro = true;
        d.Cab.FDptProImp = k.porImporte;
        for (size_t i = 0; i < k.per.size(); ++i) {
            TDatos_DiarioLinea& l = d.Linea(dtlNormal);
            l.FTotCosCat[catPer] = k.per[i];
            l.FTotCosCat[catAcc] = k.acc[i];
        }
        d.PreciaLineas();
        Calc::CargaDespunteYOfertas(d.Cab, k.dpt, k.ofe);
        // The exact shares, by the bases before any share is taken.
        std::vector<double> baseDpt, baseOfe;
        for (const TDatos_DiarioLinea* l : d.Lineas) {
            baseDpt.push_back(k.porImporte ? l->FTotCos : l->FTotCosCat[catPer]);
            baseOfe.push_back(l->FTotCosCat[catAcc]);
        }
        const double cosDpt = d.Cab.FTotCosCat[catDpO], impDpt = d.Cab.FTotImpCat[catDpO];
        const double cosOfe = d.Cab.FTotCosCat[catOfO], impOfe = d.Cab.FTotImpCat[catOfO];
        Calc::ProrrateaDespunteYOfertas(d.Cab, d.Lineas);
        double sDpt = 0, sOfe = 0;
        for (size_t i = 0; i < d.Lineas.size(); ++i) {
            sDpt += baseDpt[i];
            sOfe += k.porImporte ? d.Lineas[i]->FTotCos - d.Lineas[i]->FTotCosCat[catOfO] : baseOfe[i];
        }
        for (const auto& [cat, cos, imp] : {std::tuple{catDpO, cosDpt, impDpt}, std::tuple{catOfO, cosOfe, impOfe}}) {
            SCOPED_TRACE(Categoria_Clave(cat).toStdString());
            double sumaCos = 0, sumaImp = 0;
            for (size_t i = 0; i < d.Lineas.size(); ++i) {
                const TDatos_DiarioLinea& l = *d.Lineas[i];
                EXPECT_EQ(l.FTotCosCat[cat], guardado(l.FTotCosCat[cat])) << "line " << l.FLinea;
                EXPECT_EQ(l.FTotImpCat[cat], guardado(l.FTotImpCat[cat])) << "line " << l.FLinea;
                const double base = cat == catDpO ? baseDpt[i]
                                                  : (k.porImporte ? l.FTotCos - l.FTotCosCat[catOfO] : baseOfe[i]);
                const double s = cat == catDpO ? sDpt : sOfe;
                EXPECT_NEAR(l.FTotCosCat[cat], cos * base / s, 0.001) << "line " << l.FLinea;
                EXPECT_NEAR(l.FTotImpCat[cat], imp * base / s, 0.001) << "line " << l.FLinea;
                sumaCos += guardado(l.FTotCosCat[cat]);
                sumaImp += guardado(l.FTotImpCat[cat]);
            }
            EXPECT_EQ(guardado(sumaCos), guardado(cos));
            EXPECT_EQ(guardado(sumaImp), guardado(imp));
        }
        for (const TDatos_DiarioLinea* l : d.Lineas) {
            double categorias = 0;
            for (TCategoria c : CategoriasCoste())
                categorias += guardado(l->FTotCosCat[size_t(c)]);
            EXPECT_EQ(guardado(l->FTotCos), guardado(categorias)) << "line " << l->FLinea;
        }
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        CompruebaCuadra(d);
    }
}

TEST(DocumentoDespunteOfertas, NoLineToTakeAShareLeavesItOnTheHeader)
{
    DocumentoPrueba d;
    d.Cab.FDptPerTip = ddpqOptimizacion;
    d.Cab.FDptPerPro = true;
    d.Linea(dtlConcepto).FTotCosCat[catCoV] = 100;
    TDatos_DiarioLinea& noc = d.Linea(dtlMateriales);
    noc.FNoCalcular = true;
    noc.FTotImp = 40;
    d.PreciaLineas();
    Calc::CargaDespunteYOfertas(d.Cab, 20, 0);
    Calc::ProrrateaDespunteYOfertas(d.Cab, d.Lineas);
    for (const TDatos_DiarioLinea* l : d.Lineas)
        EXPECT_EQ(l->FTotCosCat[catDpO], 0);
    EXPECT_DOUBLE_EQ(d.Cab.FTotCosCat[catDpO], 20);
    EXPECT_DOUBLE_EQ(d.Cab.FTotImp, 160);
    Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
    CompruebaCuadra(d);
}

TEST(DocumentoDespunteOfertas, FixedLineShareDoesNotRaiseWhatTheCustomerPays)
{
    // Two equal lines, one fixed at 500; hidden trim 20 (no profit).
    for (bool oculto : {false, true}) {
        SCOPED_TRACE(oculto ? "hidden discount" : "no discount");
        DocumentoPrueba d;
        d.Cab.FPtjBenQue = dpbqUnknow;
        d.Cab.FDptPerTip = ddpqOptimizacion;
        d.Cab.FDptPerPro = true;
        if (oculto) {
            d.Cab.FPtjDtoQueC = dpdqcUnicoOculto;
            d.Cab.SetPtjDto(ptjUni, 1, 10);
        }
        TDatos_DiarioLinea& libre = d.Linea(dtlNormal);
        libre.FTotCosCat[catPer] = 100;
        TDatos_DiarioLinea& fija = d.Linea(dtlNormal);
        fija.FTotCosCat[catPer] = 100;
        fija.FFijado = true;
        if (oculto)
            fija.FTotImpCDto = 450;
        else
            fija.FTotImp = 500;
        d.PreciaLineas();
        Calc::CargaDespunteYOfertas(d.Cab, 20, 0);
        Calc::ProrrateaDespunteYOfertas(d.Cab, d.Lineas);
        EXPECT_DOUBLE_EQ(libre.FTotImp, 110);
        EXPECT_DOUBLE_EQ(fija.FTotImpCat[catDpO], 10);
        Calc::CalculaImportesYTotales(d.Cab, d.Lineas);
        CompruebaCuadra(d);
        // What the customer pays: the free line (110, less 10 % when hidden)
        // plus the fixed amount, share included.
        EXPECT_DOUBLE_EQ(fija.FTotImpCDto, oculto ? 450 : 500);
        EXPECT_NEAR(d.Cab.FTotImpCDto, (oculto ? 99 : 110) + (oculto ? 450 : 500), 1e-9);
        // The fixed line's categories now hold its amount: 100 : 10 of it,
        // kept to the thousandth.
        EXPECT_NEAR(fija.FTotImpCat[catDpO], fija.FTotImp * 10 / 110, 0.0005 + 1e-9);
    }
}
