/*
 * Checks how the cut-list containers for profiles, accessories, panels and boxes identify, merge
 * and order their lines. Adding a line whose identifying fields match a stored one raises that
 * line's quantity; otherwise a new line goes in at its sorted place, so positions can shift as
 * lines are added. The IndexOfOldPresup searches pick one line among near matches, preferring a
 * marked one with the wanted quantity. The tests fill the lists through Add or the two helpers and
 * read them back by index.
 */
#include "structure/Estructura_Despiece.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;

namespace {

// Fixes the finish kind at dptaNormal and the remaining figures at blank or zero, so lines built
// here differ just in what the caller passes.
int addPerfil(TEstructuraDesPerfiles& l, const QString& c, TDatosPerfil_Corte ci, TDatosPerfil_Corte cd, int medida,
              int cantidad, bool precerco = false, const QString& acabado = QString())
{
    return l.Add(c, ci, cd, dptaNormal, medida, precerco, cantidad, acabado, "", "", "", 0, 0, 0, false);
}

int addAcc(TEstructuraDesAccesorios& l, const QString& c, bool precerco, double unidades,
           const QString& acabado = QString())
{
    return l.Add(c, precerco, false, unidades, acabado, "", "", "", 0, 0, 0, false);
}

} // namespace

TEST(EstructuraDesPerfiles, CortesRectosSeFundenYSumanCantidad)
{
    TEstructuraDesPerfiles l;
    // dpc90 is stored as dpc0, and the finish text is not part of a line's identity, so AL and
    // OTRO meet in one line with 2 + 3 = 5.
    addPerfil(l, "P", dpc90, dpc45, 1200, 2, false, "AL");
    addPerfil(l, "P", dpc90, dpc45, 1200, 3, false, "OTRO");
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Items(0)->CorteI, dpc0);
    EXPECT_EQ(l.Items(0)->Cantidad, 5);
    EXPECT_EQ(l.Items(0)->Presup_Acabado, "AL"); // the merged line keeps its own figures

    TEstructuraDesPerfiles m;
    addPerfil(m, "P", dpc0, dpc45, 800, 1);
    addPerfil(m, "P", dpc9090, dpc45, 800, 1);
    EXPECT_EQ(m.Count(), 1);
    // The search folds its cut argument too: asking for dpc90 finds the line built from dpc0 and
    // dpc9090.
    EXPECT_EQ(m.IndexOf("P", dpc90, dpc45, dptaNormal, 800, false), 0);
    EXPECT_EQ(m.IndexOf("P", dpc90, dpc45, dptaNormal, 800, true), -1);
}

TEST(EstructuraDesPerfiles, OrdenPorLosSeisCampos)
{
    TEstructuraDesPerfiles l;
    addPerfil(l, "B", dpc45, dpc45, 500, 1);
    addPerfil(l, "A", dpc45, dpc45, 900, 1);
    addPerfil(l, "A", dpc45, dpc45, 700, 1, true);
    addPerfil(l, "A", dpc45, dpc45, 700, 1, false);
    // Longest of the A lines but first in the result, because the cuts are compared before the
    // length.
    addPerfil(l, "A", dpc0, dpc45, 999, 1);
    addPerfil(l, "a", dpc0, dpc0, 1, 1); // lower case sorts after upper case
    std::vector<std::pair<QString, int>> orden;
    for (const TEstructuraDesPerfil& p : l.Lista())
        orden.emplace_back(p.Codigo, p.Medida * 10 + int(p.EsPrecerco));
    // Each number is the length times 10 plus the sub-frame flag: 7000 and 7001 are the two 700
    // lines, with the unflagged one first.
    EXPECT_EQ(orden, (std::vector<std::pair<QString, int>>{
                         {"A", 9990}, {"A", 7000}, {"A", 7001}, {"A", 9000}, {"B", 5000}, {"a", 10}}));
}

TEST(EstructuraDesAccesorios, OrdenPorCodigoYNuevaTrasLasDeSuCodigo)
{
    TEstructuraDesAccesorios l;
    addAcc(l, "B", false, 1);
    addAcc(l, "A", false, 2);
    // The sub-frame flag is part of the identity, so this A stays apart while the next one brings
    // the first to 2 + 4 = 6.
    addAcc(l, "A", true, 3);
    addAcc(l, "A", false, 4); // merges into the first A
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Items(0)->Codigo, "A");
    EXPECT_FALSE(l.Items(0)->EsPrecerco);
    EXPECT_EQ(l.Items(0)->Unidades, 6);
    EXPECT_TRUE(l.Items(1)->EsPrecerco);
    EXPECT_EQ(l.Items(2)->Codigo, "B");
}

TEST(EstructuraDesPaneles, BarroMilimDistingueLineas)
{
    TEstructuraDesPaneles l;
    l.Add(dedp_Vidrio, "V", 600, 800, "BR", 1, 1, 1400, 1, 1, false);
    l.Add(dedp_Vidrio, "V", 600, 800, "BR", 1, 1, 1500, 1, 1, false);
    // Equal to the first line in BarroMilim, so it adds its 2 there; the 1500 line stays apart.
    l.Add(dedp_Vidrio, "V", 600, 800, "BR", 1, 1, 1400, 1, 2, false);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Items(0)->BarroMilim, 1400);
    EXPECT_EQ(l.Items(0)->Cantidad, 3);
    // Code A would precede V, but the kind is compared first and puts this line last.
    l.Add(dedp_Panel, "A", 10, 10, "", 0, 0, 0, 0, 1, false);
    EXPECT_EQ(l.Items(2)->DesPanelTipo, dedp_Panel); // the kind sorts first
}

TEST(EstructuraDesCajones, IdentidadYOrden)
{
    TEstructuraDesCajones l;
    l.Add("C", 1000, 180, 1000, 1200, 1, 0, "", "", 0, 0, 0, false);
    l.Add("C", 800, 180, 800, 1200, 1, 0, "", "", 0, 0, 0, false);
    l.Add("C", 1000, 180, 1000, 1200, 2, 0, "", "", 0, 0, 0, false);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Items(0)->Ancho, 800);
    EXPECT_EQ(l.Items(1)->Cantidad, 3);
    EXPECT_EQ(l.IndexOf("C", 800, 180, 800, 1200), 0);
    EXPECT_EQ(l.IndexOf("C", 800, 180, 800, 1201), -1);
}

TEST(EstructuraDesListas, ClearDejaPresupOkFalso)
{
    TEstructuraDesPerfiles l;
    addPerfil(l, "P", dpc45, dpc45, 100, 1);
    l.SetPresupOk(true);
    l.Clear();
    EXPECT_FALSE(l.PresupOk());
    EXPECT_EQ(l.Count(), 0);
    // Neither call may fail on an empty list: the removal finds nothing to remove and Items
    // returns null.
    l.Suprime(0);
    EXPECT_EQ(l.Items(0), nullptr);
}

TEST(EstructuraDesListas, IndexOfOldPresupReglas)
{
    TEstructuraDesPerfiles vacia;
    EXPECT_EQ(vacia.IndexOfOldPresup1("P", dpc45, dpc45, 100, false, 1), -1);
    EXPECT_EQ(vacia.IndexOfOldPresup2("P", dpc45, dpc45, 100, 1), -1);

    // Candidates P/45/45/100: lines differ only in finish kind.
    TEstructuraDesPerfiles l;
    auto linea = [&](TDatosPerfil_TipoAcabado ta, int cantidad, const QString& acabado) {
        return l.Add("P", dpc45, dpc45, ta, 100, false, cantidad, acabado, "", "", "", 0, 0, 0, false);
    };
    linea(dptaNormal, 2, "");    // 0
    linea(dptaMadera, 2, "AL");  // 1: marked, quantity 2
    linea(TDatosPerfil_TipoAcabado(3), 5, ""); // 2
    addPerfil(l, "Q", dpc45, dpc45, 100, 2, false, "AL");
    ASSERT_EQ(l.Count(), 4);
    // Positions are looked up instead of written as numbers because sorting places the three lines
    // by finish kind. This one and the dptaNormal line both hold 2, and the marked one wins.
    const int marcada = l.IndexOf("P", dpc45, dpc45, dptaMadera, 100, false);
    EXPECT_EQ(l.IndexOfOldPresup1("P", dpc45, dpc45, 100, false, 2), marcada);
    // No marked line with the quantity: the last candidate with it.
    EXPECT_EQ(l.IndexOfOldPresup1("P", dpc45, dpc45, 100, false, 5),
              l.IndexOf("P", dpc45, dpc45, TDatosPerfil_TipoAcabado(3), 100, false));
    // No candidate with the quantity: the last candidate.
    const int ultima = std::max({l.IndexOf("P", dpc45, dpc45, dptaNormal, 100, false), marcada,
                                 l.IndexOf("P", dpc45, dpc45, TDatosPerfil_TipoAcabado(3), 100, false)});
    EXPECT_EQ(l.IndexOfOldPresup2("P", dpc9090, dpc45, 100, 9), -1); // cuts are compared folded: 0 is not 45
    EXPECT_EQ(l.IndexOfOldPresup2("P", dpc45, dpc45, 100, 9), ultima);
    // No sub-frame line exists, and IndexOfOldPresup1 does not fall back to the others.
    EXPECT_EQ(l.IndexOfOldPresup1("P", dpc45, dpc45, 100, true, 2), -1);

    TEstructuraDesAccesorios a;
    addAcc(a, "A", false, 2);
    addAcc(a, "A", true, 2, "AL");
    addAcc(a, "A", false, 2.5); // merges: first A now holds 4.5
    EXPECT_EQ(a.IndexOfOldPresup("A", 2), 1);
    EXPECT_EQ(a.IndexOfOldPresup("A", 4.5), 0);
    EXPECT_EQ(a.IndexOfOldPresup("A", 7), 1);
    EXPECT_EQ(a.IndexOfOldPresup("B", 2), -1);

    // Glass: marked means Presup_Panel_M2 <= 0; BarroMilim is not compared.
    TEstructuraDesPaneles p;
    TEstructuraDesPanel con;
    con.DesPanelTipo = dedp_Vidrio;
    con.PanelCodigo = "V";
    con.PanelAncho = 500;
    con.PanelAlto = 600;
    con.BarroMilim = 10;
    con.Cantidad = 1;
    con.Presup_Panel_M2 = 0.3;
    p.Add(con, false);
    // Differs from con in BarroMilim, which keeps it a separate line, and in Presup_Panel_M2,
    // which makes it the marked one.
    TEstructuraDesPanel sin = con;
    sin.BarroMilim = 20;
    sin.Presup_Panel_M2 = 0;
    p.Add(sin, false);
    EXPECT_EQ(p.Items(1)->Presup_Panel_M2, 0);
    EXPECT_EQ(p.IndexOfOldPresup1(dedp_Vidrio, "V", 500, 600, "", 0, 0, 0, 1), 1);
    EXPECT_EQ(p.IndexOfOldPresup2("V", 500, 600, 1), 1);
    EXPECT_EQ(p.IndexOfOldPresup2("V", 500, 601, 1), -1);
}
