// The cut-list views' joins, formula texts and costing, as tables.
#include "structure/Estructura_Despiece.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Despiece;

namespace {

// One list of parts with the text expected from each of the three joins, so a row shows how the
// same input differs between them.
struct CasoUnion {
    QStringList Partes;
    const char* Plano;
    const char* Grupo;
    const char* Terminos;
};

} // namespace

TEST(DespieceReglas, TheThreeJoinsTrimAndDropEmptyParts)
{
    // Blank entries are judged after trimming, so " " counts as empty and leaves no stray " + "
    // behind. Spaces inside a part stay, as in "c d". Parentheses come only with two or more
    // surviving parts: " a " with "" gives a bare "a" in all three joins, while "a", " ", "b"
    // gives "( a + b )" as a group and "( a ) + ( b )" as terms.
    const CasoUnion casos[] = {
        {{}, "", "", ""},
        {{" ", ""}, "", "", ""},
        {{" a ", ""}, "a", "a", "a"},
        {{"a", " ", "b"}, "a + b", "( a + b )", "( a ) + ( b )"},
        {{"a", "b", "c d"}, "a + b + c d", "( a + b + c d )", "( a ) + ( b ) + ( c d )"},
    };
    for (const CasoUnion& c : casos) {
        EXPECT_EQ(UnePlano(c.Partes), QString::fromUtf8(c.Plano));
        EXPECT_EQ(UneGrupo(c.Partes), QString::fromUtf8(c.Grupo));
        EXPECT_EQ(UneTerminos(c.Partes), QString::fromUtf8(c.Terminos));
    }
}

TEST(DespieceReglas, DiscountTailKeepsTheOrderAndSkipsZeros)
{
    // With nothing to discount the tail is empty, and otherwise it begins with its own space, so
    // it can follow a formula directly.
    EXPECT_EQ(ColaDescuentos(0, 0), "");
    EXPECT_EQ(ColaDescuentos(10, 0), " - 10 %dto.");
    EXPECT_EQ(ColaDescuentos(0, 5), " - 5 %dto.");
    // A fractional percentage takes two decimals and a comma, 12,50, while a whole one takes none.
    // Amounts made by Cifra take three decimals instead.
    EXPECT_EQ(ColaDescuentos(12.5, 5), " - 12,50 %dto. - 5 %dto.");
}

TEST(DespieceReglas, CostSectionsNeedACostedStructureAndTheCostRight)
{
    // The two conditions are joined by "and": lacking either one is enough to hide the costs.
    EXPECT_TRUE(MuestraCostes(true, true));
    EXPECT_FALSE(MuestraCostes(true, false));
    EXPECT_FALSE(MuestraCostes(false, true));
}

TEST(DespieceReglas, ProfileLineOfTheExample)
{
    // The inputs of one profile line, followed by the figures and texts expected from them. Medida
    // is in millimetres, whereas the formula text shows metres.
    struct Caso {
        int Medida, Cantidad;
        double Precio, Dto1, Dto2;
        double Bruto;
        const char* FormulaBruto;
        double Neto;
        const char* FormulaNeto;
        double Total;
    };
    // The net is worked out from the unrounded gross. In the last row the text shows 10,938 but
    // the net is 10,9375 × 0,80 = 8,75 exactly; starting from the rounded figure would give
    // 8,7504. The row without a price shows that the discount tail is still written when the gross
    // is 0.
    const Caso casos[] = {
        // 1500 mm at 4 €/m: 1,5 × 4 = 6; 6 × 0,90 × 0,95 = 5,13; × 6 = 30,78.
        {1500, 6, 4, 10, 5, 6, "4 €/m x 1,500 m", 5.13, "6 €/ud. - 10 %dto. - 5 %dto.", 30.78},
        // No discounts: net = gross, no final formula.
        {1500, 6, 4, 0, 0, 6, "4 €/m x 1,500 m", 6, "", 36},
        // No price: gross 0 and no gross formula.
        {1250, 2, 0, 10, 0, 0, "", 0, "0 €/ud. - 10 %dto.", 0},
        // 875 mm at 12,5 €/m = 10,9375; less 20 %: 8,75; × 3 = 26,25.
        {875, 3, 12.5, 20, 0, 10.9375, "12,500 €/m x 0,875 m", 8.75, "10,938 €/ud. - 20 %dto.", 26.25},
    };
    for (const Caso& c : casos) {
        // A new line for each row, so nothing carries over from the row before; fields not set
        // here keep their defaults.
        TEstructuraDesPerfil l;
        l.Medida = c.Medida;
        l.Cantidad = c.Cantidad;
        l.Presup_ProvCoste = c.Precio;
        l.Presup_ProvDto1 = c.Dto1;
        l.Presup_ProvDto2 = c.Dto2;
        const TCosteLinea r = CostePerfil(l);
        // Compared with a tolerance because products such as 6 × 0,90 × 0,95 have no exact binary
        // form.
        EXPECT_NEAR(r.Bruto, c.Bruto, 1e-9);
        EXPECT_EQ(r.FormulaBruto, QString::fromUtf8(c.FormulaBruto));
        EXPECT_NEAR(r.Neto, c.Neto, 1e-9);
        EXPECT_EQ(r.FormulaNeto, QString::fromUtf8(c.FormulaNeto));
        EXPECT_NEAR(r.Total, c.Total, 1e-9);
    }
    // The figures as the dialog's edits show them.
    EXPECT_EQ(Cifra(6), "6");
    // Dot for thousands, comma for decimals, and three decimals as soon as the figure is not
    // whole.
    EXPECT_EQ(Cifra(1234.5), "1.234,500");
}

TEST(DespieceReglas, AccessoryBoxAndPanelLines)
{
    // Only the second discount is given, which shows that it works without the first and that the
    // tail then holds a single entry.
    TEstructuraDesAccesorio a;
    a.Unidades = 2.5;
    a.Presup_ProvCoste = 8;
    a.Presup_ProvDto2 = 25;
    // 8 less 25 % = 6; × 2,5 = 15.
    TCosteLinea r = CosteAccesorio(a);
    EXPECT_DOUBLE_EQ(r.Bruto, 8);
    // The gross of an accessory is its unit price as it stands, with no product to explain, so the
    // text stays empty.
    EXPECT_EQ(r.FormulaBruto, "");
    EXPECT_DOUBLE_EQ(r.Neto, 6);
    EXPECT_EQ(r.FormulaNeto, "8 €/ud. - 25 %dto.");
    EXPECT_DOUBLE_EQ(r.Total, 15);

    TEstructuraDesCajon c;
    c.Cantidad = 2;
    c.Presup_M2 = 1.5;
    c.Presup_ProvCoste = 40;
    // 40 €/m² × 1,5 m² = 60; no discounts; × 2 = 120.
    r = CosteCajon(c);
    EXPECT_DOUBLE_EQ(r.Bruto, 60);
    EXPECT_EQ(r.FormulaBruto, "40 €/m² x 1,500 m²");
    EXPECT_EQ(r.FormulaNeto, "");
    EXPECT_DOUBLE_EQ(r.Total, 120);
    // A zero area is enough to drop the gross formula, even though the price is still 40.
    c.Presup_M2 = 0;
    EXPECT_EQ(CosteCajon(c).FormulaBruto, "");

    // A panel takes its price from its own per-m² field but its discount from Presup_ProvDto1, the
    // same field the profile lines use.
    TEstructuraDesPanel p;
    p.Cantidad = 1;
    p.Presup_Panel_M2 = 0.75;
    p.Presup_Panel_ProvCoste_M2 = 20;
    p.Presup_ProvDto1 = 10;
    // 20 × 0,75 = 15; less 10 % = 13,5.
    r = CostePanel(p);
    EXPECT_DOUBLE_EQ(r.Bruto, 15);
    EXPECT_EQ(r.FormulaBruto, "20 €/m² x 0,750 m²");
    EXPECT_DOUBLE_EQ(r.Neto, 13.5);
    EXPECT_EQ(r.FormulaNeto, "15 €/ud. - 10 %dto.");
}

namespace {

// 1,0 × 0,5 m glass of 20 kg/m² at 30 €/m² and 0,10 €/kg of energy.
TEstructuraDesPanel vidrio()
{
    // The area is stored beside the two sides, not derived here: 1,0 × 0,5 = 0,5 m². Keep the
    // three in step when changing one, since the expected texts quote both the area and the
    // perimeter of 3 m.
    TEstructuraDesPanel v;
    v.DesPanelTipo = Datos::dedp_Vidrio;
    v.Cantidad = 2;
    v.Presup_Panel_MH = 1.0;
    v.Presup_Panel_MV = 0.5;
    v.Presup_Panel_M2 = 0.5;
    v.Presup_Panel_Kg = 20;
    v.Presup_Panel_ProvCoste_RE = 0.1;
    v.Presup_Panel_ProvCoste_M2 = 30;
    // Two surcharges on the m² cost: a percentage of the base, 10 % of 32 = 3,2, and then a fixed
    // 2 €/m² on top.
    v.Presup_Panel_ProvCoste_M2_R1P = 10;
    v.Presup_Panel_ProvCoste_M2_R1V = 2;
    v.Presup_Panel_ProvCoste_MC = 1;
    v.Presup_Panel_ProvCoste_MI = 2;
    // This percentage raises only the 2 €/m of Presup_Panel_ProvCoste_MI: 1 + 2 + 1 = 4. Spread
    // over both prices per metre it would give 4,5.
    v.Presup_Panel_ProvCoste_MI_RP = 50;
    return v;
}

} // namespace

TEST(DespieceReglas, GlassCosting)
{
    const TEstructuraDesPanel v = vidrio();
    // B = 0,1 × 20 + 30 = 32; CM2 = 32 + 3,2 + 2 = 37,2; CML = 1 + 2 + 1 = 4;
    // P = 2 + 1 = 3; UV = 37,2 × 0,5 + 4 × 3 = 30,6; no bar, no discounts.
    TCosteVidrio c = CosteVidrio(v, true);
    EXPECT_DOUBLE_EQ(c.Perimetro, 3);
    EXPECT_DOUBLE_EQ(c.Base, 32);
    EXPECT_DOUBLE_EQ(c.CosteM2, 37.2);
    EXPECT_DOUBLE_EQ(c.CosteMl, 4);
    EXPECT_DOUBLE_EQ(c.CosteVid, 30.6);
    EXPECT_DOUBLE_EQ(c.CosteBar, 0);
    EXPECT_DOUBLE_EQ(c.Neto, 30.6);
    EXPECT_DOUBLE_EQ(c.Total, 61.2);
    // The text keeps the order of the calculation: the base in parentheses, then the percentage,
    // then the fixed surcharge, so that the 10 % reads as applying to the whole base.
    EXPECT_EQ(c.TextoCosteM2, "( 30 €/m² + 0,100 €/kg x 20 kg/m² ) + 10 %rec. + 2 €/m².rec.");
    EXPECT_EQ(c.TextoCosteMl, "( 1 €/m ) + ( 2 €/m + 50 %rec. )");
    EXPECT_EQ(c.TextoCosteUd, "( 37,200 €/m² x 0,500 m² ) + ( 4 €/m x 3 m )");
    EXPECT_EQ(c.TextoBarro, "");
    // No bar: the glass unit cost alone, without parentheses.
    EXPECT_EQ(c.TextoFinal, "30,600 €/ud.vid.");

    // Not costed: every figure zero, every text empty.
    c = CosteVidrio(v, false);
    EXPECT_EQ(c.CosteVid, 0);
    EXPECT_EQ(c.Total, 0);
    EXPECT_EQ(c.TextoCosteM2, "");
    EXPECT_EQ(c.TextoFinal, "");
}

TEST(DespieceReglas, GlassWithGlazingBarAndDiscounts)
{
    // The glass is the same as in the previous test, so its 30,6 per unit carries over and only
    // the bar and the discount are new.
    TEstructuraDesPanel v = vidrio();
    v.BarroCodigo = QStringLiteral("BAR-18");
    v.BarroCruces = 4;
    v.Presup_Barro_Metros = 3.5;
    v.Presup_Barro_ProvCoste_M = 2;
    v.Presup_Barro_ProvCoste_C = 1.5;
    // The discount falls on glass and bar together: 43,6 × 0,9 = 39,24. Taken off the glass alone
    // it would leave 27,54 + 13 = 40,54.
    v.Presup_ProvDto1 = 10;
    // UB = 2 × 3,5 + 1,5 × 4 = 13; (30,6 + 13) × 0,9 = 39,24; × 2 = 78,48.
    const TCosteVidrio c = CosteVidrio(v, true);
    EXPECT_DOUBLE_EQ(c.CosteBar, 13);
    EXPECT_NEAR(c.Neto, 39.24, 1e-9);
    EXPECT_NEAR(c.Total, 78.48, 1e-9);
    EXPECT_EQ(c.TextoBarro, "( 2 €/m x 3,500 m ) + ( 1,500 €/ud.cr. x 4 cr. )");
    // The sum is put in parentheses because the discount after it covers both terms.
    EXPECT_EQ(c.TextoFinal, "( 30,600 €/ud.vid. + 13 €/ud.bar. ) - 10 %dto.");
}

TEST(DespieceReglas, GlassBaseAndSurchargeParts)
{
    struct Caso {
        double PM2, RE, KG, R1P, R1V;
        const char* Texto;
    };
    // A term needs both of its factors: the first and last rows have a weight of 20 but no rate
    // per kg, so no weight term appears. In the last row the 10 % has no base to act on and the
    // whole text is empty.
    const Caso casos[] = {
        // A price alone: no parentheses.
        {30, 0, 20, 0, 0, "30 €/m²"},
        // Price and weight surcharge together: grouped.
        {30, 0.1, 20, 0, 0, "( 30 €/m² + 0,100 €/kg x 20 kg/m² )"},
        // A zero base drops the percentage but keeps the value surcharge.
        {0, 0, 0, 10, 2.5, "2,500 €/m².rec."},
        {0, 0, 20, 10, 0, ""},
    };
    for (const Caso& k : casos) {
        TEstructuraDesPanel v;
        v.Presup_Panel_ProvCoste_M2 = k.PM2;
        v.Presup_Panel_ProvCoste_RE = k.RE;
        v.Presup_Panel_Kg = k.KG;
        v.Presup_Panel_ProvCoste_M2_R1P = k.R1P;
        v.Presup_Panel_ProvCoste_M2_R1V = k.R1V;
        // The expected text is also streamed out, so a failure names its row.
        EXPECT_EQ(CosteVidrio(v, true).TextoCosteM2, QString::fromUtf8(k.Texto)) << k.Texto;
    }
}
