/*
 * Checks how a row of modules is laid out, changed and numbered. The module tests build a
 * TEstructura with SetModulos, which creates the modules element, the layers around it and their
 * pieces; several then call ChangeModulos and check what kept its slot and contents and what was
 * rebuilt. Elements point to each other by slot number through ParentE, ParentZ and Childs, and
 * Perfiles1, Paneles and Cotas are looked up by the same numbers, so a slot must not move while in
 * use. The last two tests pin down those slot rules on TEstructuraElementos alone.
 */
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;

namespace {

using Trozo = std::tuple<int, int, int, int, int>; // Z, S, ZF, CI, CD

// Flattens the pieces of element E into tuples so that a whole layout, order included, is compared
// in one assertion. E must be an existing slot, because the pointer from Items is used without a
// check.
std::vector<Trozo> trozos(const TEstructura& est, int E)
{
    std::vector<Trozo> r;
    for (const TEstructuraElementoTrozo& t : est.Elementos().Items(E)->Trozos)
        r.emplace_back(t.Z, t.S, t.ZF, t.CI, t.CD);
    return r;
}

} // namespace

TEST(EstructuraModulos, TapajuntasDeTresModulosConEscalones)
{
    TEstructura est;
    est.SetModulos(3, {true, true}, false, true, false, false, true,
                   {modulo(800, 1200), modulo(1000, 1500), modulo(800, 1200)});
    ASSERT_EQ(est.Elementos().Items(1)->Tipo, deetModulosTapajuntas);
    // The pieces follow the outline clockwise from the left foot: left side (1), first top (2),
    // step up to the taller module (8), its top, step down (11), last top, right side (3). The
    // last two numbers describe the piece's ends: 1 where the outline stops because there is no
    // bottom piece, 2 at the inner corner where a lower top meets a step, 0 at an outer corner.
    EXPECT_EQ(trozos(est, 1), (std::vector<Trozo>{{0, 1, 0, 1, 0},
                                                   {0, 2, 0, 0, 2},
                                                   {1, 8, 1, 2, 0},
                                                   {1, 2, 1, 0, 0},
                                                   {1, 11, 1, 0, 2},
                                                   {2, 2, 2, 2, 0},
                                                   {2, 3, 2, 0, 1}}));
    // Each joint between modules gets one divisor piece, listed under the module on its left.
    // These 2 and the 7 cover pieces give the 9 profile slots counted below.
    EXPECT_EQ(trozos(est, 0), (std::vector<Trozo>{{0, 5, 0, 1, 1}, {1, 5, 1, 1, 1}}));
    // Every piece has its empty primary-profile slot, inner corners marked.
    EXPECT_EQ(est.Perfiles1().Count(), 9);
    const TEstructuraPerfil1* paso = est.Perfiles1().Items(est.Perfiles1().IndexOf(1, 1, 8));
    ASSERT_NE(paso, nullptr);
    // Piece 8 was listed with ends 2 and 0, so only its first end is an inner corner and only
    // InversoI is set.
    EXPECT_TRUE(paso->InversoI);
    EXPECT_FALSE(paso->InversoD);
    EXPECT_TRUE(paso->Codigo.isEmpty());
    EXPECT_EQ(paso->Utilizacion, dpuUnknow);
    // The widths add up, 800 + 1000 + 800, while the height is that of the tallest module.
    EXPECT_EQ(est.Ancho(), 2600);
    EXPECT_EQ(est.Alto(), 1500);
}

TEST(EstructuraModulos, PrecercoAbajoDeDosModulosIguales)
{
    TEstructura est;
    est.SetModulos(2, {false}, false, false, true, true, true, {modulo(700, 1000), modulo(500, 1000)});
    // Equal heights leave no step, so one top and one bottom piece each span modules 0 to 1. The
    // four pieces close a ring, which is why no end is 1 or 2.
    EXPECT_EQ(trozos(est, 1),
              (std::vector<Trozo>{{0, 1, 0, 0, 0}, {0, 2, 1, 0, 0}, {1, 3, 1, 0, 0}, {0, 4, 1, 0, 0}}));
    EXPECT_EQ(trozos(est, 0), std::vector<Trozo>{}); // no divisor between them
}

TEST(EstructuraModulos, ModuloElevadoTieneSiempreSuPiezaInferior)
{
    // The cover strip does not run along the bottom, but module 1 stands 300 up.
    TEstructura est;
    est.SetModulos(2, {true}, false, true, false, false, true, {modulo(800, 1500), modulo(600, 1000, 300)});
    // Module 1 reaches from 300 to 1300 and module 0 from 0 to 1500. Piece 11 is the step down
    // from 1500 to 1300, piece 4 the underside of module 1, and piece 12 the remaining step from
    // 300 down to the floor. There the outline stops, hence the 1 at its end; module 0 gets no
    // bottom piece.
    EXPECT_EQ(trozos(est, 1), (std::vector<Trozo>{{0, 1, 0, 1, 0},
                                                   {0, 2, 0, 0, 0},
                                                   {0, 11, 0, 0, 2},
                                                   {1, 2, 1, 2, 0},
                                                   {1, 3, 1, 0, 0},
                                                   {1, 4, 1, 0, 2},
                                                   {0, 12, 0, 2, 1}}));
    // The higher top counts, not the sum: module 1 only reaches 300 + 1000 = 1300.
    EXPECT_EQ(est.Alto(), 1500);
    EXPECT_NO_THROW(est.CalcularDibujo());
}

TEST(EstructuraModulos, NumeracionDeCapas)
{
    TEstructura uno;
    // Without a box, cover strip or outer frame, just the modules element and the opening of its
    // single module remain.
    uno.SetModulos(1, {}, false, false, true, false, true, {modulo(1000, 1000)});
    EXPECT_EQ(uno.Elementos().Count(), 2);

    TEstructura est;
    est.SetModulos(1, {}, true, true, true, true, true, {modulo(1000, 1000)});
    ASSERT_EQ(est.Elementos().Count(), 5);
    // The modules element takes slot 0, the layers follow from the inside out, and the openings
    // come after them. Parents therefore have higher numbers than the elements they hold here, and
    // code must follow ParentE instead of assuming that a parent comes first.
    const TDatosEstructura_ElementoTipo tipos[] = {deetModulosDivisor, deetModulosCajon, deetModulosTapajuntas,
                                                   deetModulosPrecerco, deetHueco};
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(est.Elementos().Items(e)->Tipo, tipos[e]) << e;
    EXPECT_EQ(est.Elementos().Items(0)->ParentE, 1);
    EXPECT_EQ(est.Elementos().Items(1)->ParentE, 2);
    EXPECT_EQ(est.Elementos().Items(2)->ParentE, 3);
    EXPECT_EQ(est.Elementos().Items(3)->ParentE, -1);
    EXPECT_EQ(est.Elementos().Items(3)->Childs, std::vector<int>{2});
    EXPECT_EQ(est.Elementos().Items(4)->ParentE, 0);
    EXPECT_EQ(trozos(est, 1), (std::vector<Trozo>{{0, 2, 0, 1, 1}}));
    // The box layer also has a record in Cajones, tied to it by its element number.
    EXPECT_EQ(est.Cajones().Count(), 1);
    EXPECT_EQ(est.Cajones().Items(0)->E, 1);
    EXPECT_TRUE(est.ModulosCajonHay());
}

TEST(EstructuraModulos, ChangeModulosConSoloOtroAnchoConservaContenidos)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, true, true, false, true, {modulo(800, 1000), modulo(800, 1000)});
    const int d = test::ponDivisor(est, 0, 0, 2, true);
    est.Perfiles1().SetEtoCodigo(0, 0, 5, "DIV");
    est.Perfiles1().SetEtoCodigo(1, 0, 1, "TAP");
    est.CalcularDibujo();
    // Set by hand, so that the check after the change proves that ChangeModulos itself drops an
    // earlier calculation.
    est.CalculadosEscribe().CalcOk = true;
    const int elementos = est.Elementos().Count();

    // Module count, divisors, layers and heights stay the same and one width goes from 800 to 900.
    // The elements, the dimension and both profile codes must therefore survive.
    est.ChangeModulos(2, {true}, false, true, true, false, true, {modulo(900, 1000), modulo(800, 1000)});
    EXPECT_FALSE(est.CalcOk());
    EXPECT_EQ(est.Ancho(), 1700);
    EXPECT_EQ(est.Elementos().Count(), elementos);
    EXPECT_EQ(est.Elementos().Items(d)->Tipo, deetDivisor);
    EXPECT_EQ(est.Cotas().Count(), 1);
    EXPECT_EQ(est.Perfiles1().GetEtoCodigo(0, 0, 5), "DIV");
    EXPECT_EQ(est.Perfiles1().GetEtoCodigo(1, 0, 1), "TAP");
    // The relative separator keeps its proportion: half of the new 880 (900 - 20).
    EXPECT_DOUBLE_EQ(est.Elementos().Items(d)->DibSeps[0], 440);
}

TEST(EstructuraModulos, ChangeModulosDeTresADosQuitaElTercero)
{
    TEstructura est;
    est.SetModulos(3, {true, true}, false, false, true, false, true,
                   {modulo(800, 1000), modulo(800, 1000), modulo(800, 1000)});
    const int d0 = test::ponDivisor(est, 0, 0, 2, false);
    const int d2 = test::ponDivisor(est, 0, 2, 3, true);
    // The middle one of the three zones in the third module. It gets a panel so that the removal
    // is tested two levels below the modules element.
    const int hijoD2 = est.Elementos().Items(d2)->Childs[1];
    est.Paneles().Add(hijoD2, deptVidrio, "V", "", "", false, true, 0, 0, false);
    est.Perfiles1().SetEtoCodigo(0, 0, 5, "DIV");
    est.CalcularDibujo();

    est.ChangeModulos(2, {true}, false, false, true, false, true, {modulo(800, 1000), modulo(800, 1000)});
    EXPECT_EQ(est.ModulosCount(), 2);
    EXPECT_EQ(est.Elementos().Items(0)->ZonasCount, 2);
    EXPECT_EQ(est.Elementos().Items(0)->Childs.size(), 2u);
    // Removed elements are not erased: their slot stays with E set to -1, so the numbers of the
    // surviving elements, such as d0, remain valid. Whatever was attached to the removed ones,
    // here the panel and the dimension of d2, has to go with them.
    EXPECT_EQ(est.Elementos().Items(d0)->E, d0);
    EXPECT_EQ(est.Elementos().Items(d2)->E, -1);
    EXPECT_EQ(est.Elementos().Items(hijoD2)->E, -1);
    EXPECT_EQ(est.Paneles().Count(), 0);
    EXPECT_EQ(est.Cotas().IndexOf(d2, -1), -1);
    EXPECT_GE(est.Cotas().IndexOf(d0, -1), 0);
    // The divisors changed: the modules element lost its contents and got its pieces again.
    EXPECT_EQ(est.Perfiles1().GetEtoCodigo(0, 0, 5), "");
    EXPECT_EQ(trozos(est, 0), (std::vector<Trozo>{{0, 5, 0, 1, 1}}));
    EXPECT_EQ(est.Ancho(), 1600);
}

TEST(EstructuraModulos, ChangeModulosQueCreceYCambiaCapas)
{
    TEstructura est;
    est.SetModulos(1, {}, false, false, true, false, true, {modulo(800, 1000)});
    const int d = test::ponDivisor(est, 0, 0, 2, true);
    est.CalcularDibujo();

    est.ChangeModulos(2, {false}, true, true, true, false, true, {modulo(800, 1000), modulo(600, 1000)});
    const TEstructuraElemento* modulos = est.Elementos().Items(0);
    ASSERT_EQ(modulos->Childs.size(), 2u);
    // The divisor placed in module 0 keeps its slot although the row grows and layers are put
    // around it. The new module gets an empty opening as the second child.
    EXPECT_EQ(modulos->Childs[0], d);
    const TEstructuraElemento* nuevo = est.Elementos().Items(modulos->Childs[1]);
    EXPECT_EQ(nuevo->Tipo, deetHueco);
    EXPECT_EQ(nuevo->ParentE, 0);
    EXPECT_EQ(nuevo->ParentZ, 1);
    // The layers are found by climbing ParentE, since layers added later take whatever slots are
    // free.
    const TEstructuraElemento* cajon = est.Elementos().Items(modulos->ParentE);
    ASSERT_NE(cajon, nullptr);
    EXPECT_EQ(cajon->Tipo, deetModulosCajon);
    const TEstructuraElemento* tapa = est.Elementos().Items(cajon->ParentE);
    ASSERT_NE(tapa, nullptr);
    EXPECT_EQ(tapa->Tipo, deetModulosTapajuntas);
    EXPECT_EQ(tapa->ParentE, -1);
    // The module height of 1000 plus the 170 that the two layers add.
    EXPECT_DOUBLE_EQ(est.DibY2(), 1000 + 140 + 30);

    // Taking the layers away again frees their slots.
    est.ChangeModulos(2, {false}, false, false, true, false, true, {modulo(800, 1000), modulo(600, 1000)});
    EXPECT_EQ(est.Elementos().Items(0)->ParentE, -1);
    int capas = 0;
    // Count still includes freed slots, for which EnUso returns null. The modules element is
    // irregular itself, so a result of 1 means that no layer is left.
    for (int e = 0; e < est.Elementos().Count(); ++e)
        if (const TEstructuraElemento* el = est.Elementos().EnUso(e); el && el->Forma == deef_Irregular)
            ++capas;
    EXPECT_EQ(capas, 1);
    EXPECT_EQ(est.Cajones().Count(), 0);
}

// A new height or floor that changes no step but makes a top level with its
// neighbour, or raises a module, still needs other layer pieces: the layers
// end as a new layout of the same modules builds them, and the pass draws them.
TEST(EstructuraModulos, ChangeModulosRehaceLasCapasCuyasPiezasCambian)
{
    struct Caso {
        const char* que;
        std::vector<TEstructuraModulo> antes, despues;
        bool abajo;
    } casos[] = {
        {"second module taller", {modulo(1000, 1000), modulo(1000, 1000)}, {modulo(1000, 1000), modulo(1000, 1200)},
         false},
        {"second module back to the same top", {modulo(1000, 1000), modulo(1000, 1200)},
         {modulo(1000, 1000), modulo(1000, 1000)}, false},
        {"second module raised", {modulo(1000, 1000), modulo(1000, 1000)},
         {modulo(1000, 1000), modulo(1000, 900, 100)}, true},
        {"second module raised, no bottom layer", {modulo(1000, 1000), modulo(1000, 1000)},
         {modulo(1000, 1000), modulo(1000, 900, 100)}, false},
        {"one module raised", {modulo(1000, 1000)}, {modulo(1000, 1000, 100)}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const int n = int(c.antes.size());
        TEstructura est;
        // The same flag switches the bottom of both the cover strip and the outer frame, so each
        // case tests the two layers together.
        est.SetModulos(n, {true}, false, true, c.abajo, true, c.abajo, c.antes);
        EXPECT_NO_THROW(est.ChangeModulos(n, {true}, false, true, c.abajo, true, c.abajo, c.despues));
        TEstructura nueva;
        nueva.SetModulos(n, {true}, false, true, c.abajo, true, c.abajo, c.despues);
        // The layers are reached through ParentE because a rebuilt layer may sit in another slot
        // than in the fresh structure. The ASSERT_GE checks keep a -1 out of trozos, which would
        // dereference null.
        const int tapa = est.Elementos().Items(0)->ParentE;
        const int tapaNueva = nueva.Elementos().Items(0)->ParentE;
        ASSERT_GE(tapa, 0);
        EXPECT_EQ(trozos(est, tapa), trozos(nueva, tapaNueva));
        const int precerco = est.Elementos().Items(tapa)->ParentE;
        ASSERT_GE(precerco, 0);
        EXPECT_EQ(trozos(est, precerco), trozos(nueva, nueva.Elementos().Items(tapaNueva)->ParentE));
        EXPECT_DOUBLE_EQ(est.DibY2(), nueva.DibY2());
    }
}

// Only the module widths change: the layers and what they hold stay.
TEST(EstructuraModulos, ChangeModulosConLasMismasPiezasConservaLasCapas)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, true, false, false, true, {modulo(1000, 1000), modulo(1000, 1200)});
    const int tapa = est.Elementos().Items(0)->ParentE;
    const int ind = est.Perfiles1().IndexOf(tapa, 0, 1);
    ASSERT_GE(ind, 0);
    // The code acts as a marker: a rebuilt layer would come back with empty profile slots, so
    // finding "TJ" after the change proves the piece was left alone.
    est.Perfiles1().Modifica(ind, "TJ", dpuPriTapajuntas, QString(), dpc45, dpc45, false, false, dptaNormal, true,
                             false);
    est.ChangeModulos(2, {true}, false, true, false, false, true, {modulo(800, 1000), modulo(900, 1200)});
    EXPECT_EQ(est.Elementos().Items(0)->ParentE, tapa);
    EXPECT_EQ(est.Perfiles1().GetEtoCodigo(tapa, 0, 1), "TJ");
}

TEST(EstructuraElementos, HuecosLibresSeReutilizan)
{
    TEstructuraElementos els;
    // Passing -1 asks for the first free slot, and the return value is the slot taken.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(els.Add(-1, deef_Hueco, deetHueco, {}, -1, -1, 0, false), i);
    els.Suprime(3);
    EXPECT_EQ(els.Items(3)->E, -1);
    EXPECT_EQ(els.EnUso(3), nullptr);
    EXPECT_EQ(els.PrimerLibre(), 3);
    EXPECT_EQ(els.Add(-1, deef_Recuadro, deetCerco, {}, -1, -1, 1, false), 3);
    EXPECT_EQ(els.Add(3, deef_Hueco, deetHueco, {}, -1, -1, 0, false), -1); // slot in use
    // Adding beyond the end fills the gap with free slots: 5, 6 and 7 exist but are unused, so
    // Count is 9 and the first free one is 5.
    EXPECT_EQ(els.Add(8, deef_Hueco, deetHueco, {}, -1, -1, 0, false), 8);
    EXPECT_EQ(els.Count(), 9);
    EXPECT_EQ(els.PrimerLibre(), 5);
    EXPECT_EQ(els.Items(9), nullptr);
    EXPECT_EQ(els.Items(-1), nullptr);
}

TEST(EstructuraElementos, ModificaEnlazaYPiezas)
{
    TEstructuraElementos els;
    // Three zones give three child links, all -1 while empty, and two separators, one between each
    // pair of neighbours.
    els.Add(0, deef_DivisorV, deetDivisor, {}, -1, -1, 3, true);
    EXPECT_EQ(els.Items(0)->Childs, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(els.Items(0)->DibSeps.size(), 2u);
    els.Add(1, deef_Hueco, deetHueco, {}, -1, -1, 0, false);
    // Changing an element also writes its number into the parent's child link, here zone 2 of
    // element 0, and resizes its own lists: one zone means one child and no separator.
    els.Modifica(1, deef_Recuadro, deetCerco, {}, 0, 2, 1, false);
    EXPECT_EQ(els.Items(0)->Childs[2], 1);
    EXPECT_EQ(els.Items(1)->Childs, std::vector<int>{-1});
    EXPECT_TRUE(els.Items(1)->DibSeps.empty());
    els.Modifica(7, deef_Recuadro, deetCerco, {}, 0, 0, 1, false); // bad E: nothing
    EXPECT_EQ(els.Items(0)->Childs[0], -1);

    els.Add(2, deef_Irregular, deetModulosTapajuntas, {}, -1, -1, 1, false);
    // Pieces 0 and 1 both cover module 1 on side 2, as they run from 0 to 2 and from 1 to 1.
    // Module 2 is covered by piece 0 alone, and module 3 by none.
    els.Items(2)->Trozos = {{0, 2, 2, 0, 0}, {1, 2, 1, 0, 0}, {0, 4, 2, 0, 0}};
    EXPECT_EQ(els.TrozosIndexOf(2, 1, 2), 1); // the last piece that covers module 1
    EXPECT_EQ(els.TrozosIndexOf(2, 2, 2), 0);
    EXPECT_EQ(els.TrozosIndexOf(2, 3, 2), -1);
    EXPECT_EQ(els.TrozosIndexOf(1, 0, 1), -1); // not irregular
    EXPECT_EQ(els.Trozos(2, 1, 4)->S, 4);
    els.Clear();
    EXPECT_EQ(els.Count(), 0);
}
