/*
 * Exercises the sorted lists that hold the contents of a structure: dimensions, main and secondary
 * profiles, accessories, panels and boxes. Add files an entry under its key in key order. Where a
 * key admits one entry, adding it again overwrites that entry, while secondary profiles and
 * accessories take several on one side and number them from 0. Entries are read through IndexOf
 * and then Items, and since an insertion or removal shifts the ones behind it, indexes are looked
 * up again after a change.
 */
#include "structure/Estructura_Contenidos.h"

#include <gtest/gtest.h>

#include <limits>

using namespace talvex;
using namespace talvex::Datos;

namespace {

// Returns the (E, Z) pairs in list order, so a single comparison checks both which keys are
// present and how they are sorted.
std::vector<std::pair<int, int>> clavesCotas(const TEstructuraCotas& c)
{
    std::vector<std::pair<int, int>> r;
    for (const TEstructuraCota& x : c.Lista())
        r.emplace_back(x.E, x.Z);
    return r;
}

} // namespace

TEST(EstructuraCotas, OrdenPorClaveYBusqueda)
{
    TEstructuraCotas c;
    c.Add(3, 1, false, 100, 0, 0, "a");
    c.Add(2, 0, false, 200, 0, 0, "b");
    c.Add(3, 0, true, 0, 1, 2, "c");
    EXPECT_EQ(clavesCotas(c), (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {3, 1}}));
    // A Z of -1 finds the first entry of the element: (3,0) and (3,1) sit at 1 and 2, so the
    // answer is 1.
    EXPECT_EQ(c.IndexOf(3, -1), 1);
    EXPECT_EQ(c.IndexOf(4, -1), -1);
    EXPECT_EQ(c.Items(c.IndexOf(3, 0))->CalcMedValorAbs, -1);

    // The same key modifies, resetting the calculated fields.
    c.Items(0)->CalcMedValorAbs = 77;
    // Add returns the index of the overwritten entry, here 0, and the count stays at 3. The 77
    // written above goes back to -1, the uncalculated value of a dimension.
    EXPECT_EQ(c.Add(2, 0, false, 250, 0, 0, "d"), 0);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Items(0)->ValorAbs, 250);
    EXPECT_EQ(c.Items(0)->CalcMedValorAbs, -1);
    EXPECT_EQ(c.Items(-1), nullptr);
    EXPECT_EQ(c.Items(3), nullptr);
}

// A relative dimension r1/r2 is accepted only with r2 above zero and r1 between 0 and r2, both
// ends included: 0/3 and 3/3 pass, 4/3 and -1/3 do not. A rejected Add leaves the list empty.
TEST(EstructuraCotas, RelativaImposibleRechazada)
{
    struct Caso {
        int r1, r2;
        bool valida;
    };
    const Caso casos[] = {{1, 3, true}, {0, 3, true}, {3, 3, true}, {1, 0, false},
                          {0, 0, false}, {1, -2, false}, {-1, 3, false}, {4, 3, false}};
    for (const Caso& k : casos) {
        TEstructuraCotas c;
        const int ind = c.Add(1, 0, true, 0, k.r1, k.r2, QString());
        EXPECT_EQ(ind >= 0, k.valida) << k.r1 << "/" << k.r2;
        EXPECT_EQ(c.Count(), k.valida ? 1 : 0);
    }
    TEstructuraCotas c;
    c.Add(1, 0, true, 0, 1, 2, QString());
    // A rejected change leaves the entry as it was, so the divisor is still 2 and not 0.
    EXPECT_FALSE(c.Modifica(0, true, 0, 1, 0, QString()));
    EXPECT_EQ(c.Items(0)->ValorRel2, 2);
    // Non-finite values are refused both for a key that exists, (1,0), and for a new one, (1,1),
    // so the count stays at 1.
    EXPECT_EQ(c.Add(1, 0, false, std::numeric_limits<double>::quiet_NaN(), 0, 0, QString()), -1);
    EXPECT_EQ(c.Add(1, 1, false, std::numeric_limits<double>::infinity(), 0, 0, QString()), -1);
    EXPECT_EQ(c.Count(), 1);
    // An absolute dimension ignores the relative values.
    EXPECT_GE(c.Add(1, 1, false, 300, 0, 0, QString()), 0);
}

TEST(EstructuraPerfiles1, AddSobreLadoExistenteReemplaza)
{
    TEstructuraPerfiles1 p;
    p.Add(5, 0, 3, "X", dpuPriCerco, "", dpc45, dpc45, false, false, dptaNormal, false, false);
    p.Add(5, 0, 2, "A", dpuPriCerco, "S", dpc45, dpc45, true, false, dptaNormal, true, false);
    // The calculated fields get values other than zero first; otherwise the zeros expected after
    // the replacement would prove nothing.
    p.SetEtoCalcInfC(5, 0, 2, 12.5);
    p.SetEtoCalcMedMedida(5, 0, 2, 900);
    const int ind = p.Add(5, 0, 2, "B", dpuPriHoja, "", dpc90, dpc9090, false, true, dptaMadera, false, false);
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(ind, 0); // (5,0,2) sorts before (5,0,3)
    const TEstructuraPerfil1* x = p.Items(ind);
    EXPECT_EQ(x->Codigo, "B");
    EXPECT_EQ(x->Utilizacion, dpuPriHoja);
    EXPECT_EQ(x->CorteI, dpc90); // a primary profile keeps its straight cuts
    EXPECT_EQ(x->CorteD, dpc9090);
    EXPECT_FALSE(x->InversoI);
    EXPECT_TRUE(x->InversoD);
    EXPECT_FALSE(x->Manual);
    EXPECT_EQ(x->CalcInfC, 0);
    EXPECT_EQ(x->CalcMedMedida, 0);
}

// The three sides differ in one respect at a time: side 1 has a blank code, side 2 a calculated
// bead and side 3 the same bead with the manual flag. The blank one still takes up an entry, which
// is why the count is 3.
TEST(EstructuraPerfiles1, AccesoPorLadoYPruebas)
{
    TEstructuraPerfiles1 p;
    p.Add(1, 0, 1, "   ", dpuPriCerco, "", dpc45, dpc45, false, false, dptaNormal, false, false);
    p.Add(1, 0, 2, "J", dpuPriJunquillo, "", dpc45, dpc45, false, false, dptaNormal, false, false);
    p.Add(1, 0, 3, "J", dpuPriJunquillo, "", dpc45, dpc45, false, false, dptaNormal, true, false);
    EXPECT_FALSE(p.HayAlgo(1, 0, 1)); // blanks only
    EXPECT_TRUE(p.HayAlgo(1, 0, 2));
    EXPECT_FALSE(p.HayAlgo(1, 0, 4));
    EXPECT_TRUE(p.EsJunquilloCalculado(1, 0, 2));
    EXPECT_FALSE(p.EsJunquilloCalculado(1, 0, 3)); // set by hand
    EXPECT_FALSE(p.EsJunquilloCalculado(1, 0, 1));
    // A side without profile reads empty and ignores writes.
    EXPECT_EQ(p.GetEtoCodigo(9, 0, 1), QString());
    EXPECT_EQ(p.GetEtoCorteI(9, 0, 1), dpcUnknow);
    p.SetEtoCodigo(9, 0, 1, "Z");
    EXPECT_EQ(p.Count(), 3);
    // The setters by side change one field in place: the finish type becomes dptaMadera and the
    // code is still J.
    p.SetEtoTipoAcabado(1, 0, 2, dptaMadera);
    EXPECT_EQ(p.GetEtoTipoAcabado(1, 0, 2), dptaMadera);
    EXPECT_EQ(p.GetEtoCodigo(1, 0, 2), "J");
}

TEST(EstructuraPerfiles2, NumeracionPorLadoYSupresion)
{
    TEstructuraPerfiles2 p;
    p.Add(4, 0, 2, "T", dpuSecGuia, "", dpc0, dpc0, dptaNormal, false, false);
    // These go in after T but sort before it, because side 1 precedes side 2. Within the side they
    // keep the order of insertion, so A, B and C get the numbers 0, 1 and 2.
    for (const char* c : {"A", "B", "C"})
        p.Add(4, 0, 1, c, dpuSecTapajuntas, "", dpc90, dpc9090, dptaNormal, false, false);
    p.Add(3, 0, 1, "Q", dpuSecGuia, "", dpc45, dpc45, dptaNormal, false, false);
    ASSERT_EQ(p.Count(), 5);
    EXPECT_EQ(p.Items(0)->Codigo, "Q");
    for (int n = 0; n < 3; ++n) {
        const TEstructuraPerfil2* x = p.Items(p.IndexOf(4, 0, 1, n));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->Codigo, QString(QChar('A' + n)));
        EXPECT_EQ(x->CorteI, dpc0); // straight cuts folded
        EXPECT_EQ(x->CorteD, dpc0);
    }
    EXPECT_EQ(p.Items(p.IndexOf(3, 0, 1, 0))->CorteI, dpc45);
    EXPECT_EQ(p.CuantosHay(4, 0, 1), 3);

    // Removing number 0 closes the gap: B moves from 1 to 0, C from 2 to 1, and number 2 no longer
    // exists. The next Add on the side therefore receives 2.
    p.Suprime(p.IndexOf(4, 0, 1, 0));
    EXPECT_EQ(p.CuantosHay(4, 0, 1), 2);
    EXPECT_EQ(p.Items(p.IndexOf(4, 0, 1, 0))->Codigo, "B");
    EXPECT_EQ(p.Items(p.IndexOf(4, 0, 1, 1))->Codigo, "C");
    EXPECT_EQ(p.IndexOf(4, 0, 1, 2), -1);
    EXPECT_EQ(p.Items(p.IndexOf(4, 0, 2, 0))->Codigo, "T"); // other side untouched

    p.Add(4, 0, 1, "D", dpuSecTapajuntas, "", dpc0, dpc0, dptaNormal, false, false);
    EXPECT_EQ(p.Items(p.IndexOf(4, 0, 1, 2))->Codigo, "D");
    EXPECT_TRUE(p.HayAlgo(4, 0, 1));
    EXPECT_EQ(p.CuantosHay(7, 0, 1), 0);

    // Removes element 4 on both of its sides, B, C and D as well as T, which leaves only Q of
    // element 3.
    p.SuprimeVarios(4);
    EXPECT_EQ(p.Count(), 1);
    EXPECT_EQ(p.Items(0)->E, 3);
}

TEST(EstructuraAccesorios, NumeracionComoPerfilesSecundarios)
{
    TEstructuraAccesorios a;
    a.Add(2, 1, 3, "A1", 2, 0, 0, 0, 0, -1, false, false, false);
    a.Add(2, 1, 3, "A2", 0, 1.5, 1, 100, 900, 0, true, true, false);
    a.Add(2, 0, 3, "A0", 1, 0, 0, 0, 0, -1, false, false, false);
    EXPECT_EQ(a.Items(0)->Codigo, "A0");
    EXPECT_EQ(a.CuantosHay(2, 1, 3), 2);
    const TEstructuraAccesorio* x = a.Items(a.IndexOf(2, 1, 3, 1));
    EXPECT_EQ(x->Codigo, "A2");
    EXPECT_EQ(x->AsociadoAPerfil, 0);
    EXPECT_TRUE(x->Microventilacion);
    a.Suprime(a.IndexOf(2, 1, 3, 0));
    EXPECT_EQ(a.Items(a.IndexOf(2, 1, 3, 0))->Codigo, "A2");
    // The accessory left on this side gets a blank code, and HayAlgo looks at the code, not at
    // whether an entry exists.
    a.Modifica(a.IndexOf(2, 1, 3, 0), "   ", 0, 0, 0, 0, 0, -1, false, false, false);
    EXPECT_FALSE(a.HayAlgo(2, 1, 3));
}

TEST(EstructuraPanelesYCajones, ClavePorElemento)
{
    TEstructuraPaneles p;
    p.Add(7, deptVidrio, "V1", "", "", false, true, 0, 0, false);
    p.Add(3, deptPanel, "P1", "", "", true, true, 0, 0, false);
    p.Items(p.IndexOf(7))->CalcMedAncho = 640;
    // Panels are keyed by element alone, so this replaces V1 even though the panel type differs.
    // The calculated width of 640 returns to 0.
    p.Add(7, deptLamas, "L1", "B", "", false, false, 2, 3, false);
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p.Items(0)->E, 3);
    const TEstructuraPanel* x = p.Items(1);
    EXPECT_EQ(x->Codigo, "L1");
    EXPECT_EQ(x->PanelTipo, deptLamas);
    EXPECT_EQ(x->BarrotillosVer, 3);
    EXPECT_EQ(x->CalcMedAncho, 0);
    EXPECT_TRUE(p.HayAlgo(3));
    EXPECT_FALSE(p.HayAlgo(5));

    TEstructuraCajones c;
    c.Add(4, "", false);
    c.Add(1, "C1", false);
    EXPECT_EQ(c.Items(0)->E, 1);
    EXPECT_FALSE(c.HayAlgo(4));
    c.Add(4, "C2", false);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_TRUE(c.HayAlgo(4));
    // Indexes outside the list, -1 and 2 with two entries, are ignored.
    c.Suprime(-1);
    c.Suprime(2);
    EXPECT_EQ(c.Count(), 2);
}

TEST(EstructuraContenidos, InsertadoSinLoadedsNoTieneDescripcion)
{
    TEstructuraPerfiles1 p;
    p.Add(1, 0, 1, "A", dpuPriCerco, "", dpc45, dpc45, false, false, dptaNormal, false, false);
    p.Add(1, 0, 3, "C", dpuPriCerco, "", dpc45, dpc45, false, false, dptaNormal, false, false);
    p.Items(0)->LoadedDescripcion = "Perfil A";
    p.Items(1)->LoadedDescripcion = "Perfil C";
    // Side 2 lands between the two existing entries. C moves to index 2 together with its
    // description, and the new entry must not inherit the one that was at index 1.
    const int ind = p.Add(1, 0, 2, "B", dpuPriCerco, "", dpc45, dpc45, false, false, dptaNormal, false, false);
    EXPECT_EQ(ind, 1);
    EXPECT_TRUE(p.Items(ind)->LoadedDescripcion.isEmpty());
    EXPECT_EQ(p.Items(2)->LoadedDescripcion, "Perfil C");
}
