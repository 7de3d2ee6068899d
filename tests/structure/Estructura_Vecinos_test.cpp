/*
 * Builds small element trees and checks what the neighbour queries find from a given side of a
 * zone. VecinosLado looks inwards and lists the sides that touch it, VecinoExterior looks outwards
 * for a single one, and VecinoExtremo tells what a side's start or end meets. The trees grow from
 * the outside in, because placing an element needs the index of its parent. Sides 1 to 4 are left,
 * top, right and bottom, 5 is an upright separator and 6 a horizontal one. The last tests cover
 * the side flags derived from these positions, couplers that can be skipped, and trees with loops.
 */
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;
using talvex::test::ponDivisor;
using talvex::test::ponElemento;

namespace prueba_vecinos {

std::ostream& operator<<(std::ostream& os, const TEstructuraEZSN& v)
{
    return os << "(" << v.E << "," << v.Z << "," << v.S << "," << v.N << ")";
}

// The flag salta makes the query look through couplers, and rellenos lets it list fills; both are
// off unless a test is about them.
TEstructuraEZSNs vecinos(const TEstructura& est, int E, int Z, int S, bool salta = false, bool rellenos = false)
{
    TEstructuraEZSNs v{{9, 9, 9, 9}}; // must be emptied
    est.VecinosLado(E, Z, S, salta, rellenos, v);
    return v;
}

// The result starts as 9s, so a comparison with kNinguno also shows that a failed query overwrites
// its output. Couplers are never skipped here; tests that need that call VecinoExterior directly.
TEstructuraEZSN exterior(const TEstructura& est, int E, int Z, int S, bool* ok = nullptr)
{
    TEstructuraEZSN v{9, 9, 9, 9};
    const bool r = est.VecinoExterior(E, Z, S, false, v);
    if (ok)
        *ok = r;
    return v;
}

const TEstructuraEZSN kNinguno{-1, -1, -1, -1};

// Returns the lowest index holding an element of that type, or -1. The null test passes over
// indexes for which EnUso gives no element.
int capa(const TEstructura& est, TDatosEstructura_ElementoTipo tipo)
{
    for (int e = 0; e < est.Elementos().Count(); ++e)
        if (const TEstructuraElemento* el = est.Elementos().EnUso(e); el && el->Tipo == tipo)
            return e;
    return -1;
}

// Modules side by side of 1000 x 1000; their element is E 0.
TEstructura modulos(int n, std::vector<bool> divisores = {}, bool precerco = false, bool tapajuntas = false)
{
    TEstructura est;
    // Callers give one divisor flag per gap, n - 1 in number, so a single module goes with the
    // empty default.
    est.SetModulos(n, divisores, false, tapajuntas, true, precerco, true,
                   std::vector<TEstructuraModulo>(size_t(n), modulo(1000, 1000)));
    return est;
}

int ponMarco(TEstructura& est, int P, int Z, int zonas = 1)
{
    return ponElemento(est, P, Z, deef_Recuadro, deetCerco, zonas, true);
}

// The leaves are zones of one element, so they share the returned index and are told apart by Z
// alone.
int ponHoja(TEstructura& est, int P, int Z, int hojas, TDatosEstructura_ElementoTipo tipo = deetHojaAbisagrada)
{
    return ponElemento(est, P, Z, deef_Recuadro, tipo, hojas, true);
}

TEST(EstructuraVecinos, MarcoConHojaDeDosHojas)
{
    TEstructura est = modulos(1);
    const int marco = ponMarco(est, 0, 0);
    const int hoja = ponHoja(est, marco, 0, 2);
    // The frame's top runs along both leaves, so the sash appears twice, Z 0 before Z 1. The left
    // side touches only leaf 0 and the right side only leaf 1.
    EXPECT_EQ(vecinos(est, marco, 0, 2), (TEstructuraEZSNs{{hoja, 0, 2, -1}, {hoja, 1, 2, -1}}));
    EXPECT_EQ(vecinos(est, marco, 0, 1), (TEstructuraEZSNs{{hoja, 0, 1, -1}}));
    EXPECT_EQ(vecinos(est, marco, 0, 3), (TEstructuraEZSNs{{hoja, 1, 3, -1}}));
    // A zone out of range, a side the form lacks, a missing element: nothing.
    EXPECT_TRUE(vecinos(est, marco, 1, 2).empty());
    EXPECT_TRUE(vecinos(est, marco, 0, 5).empty());
    EXPECT_TRUE(vecinos(est, 99, 0, 2).empty());

    bool ok = true;
    // Leaf 0's right side faces leaf 1 of the same element. That is not an outer neighbour: the
    // query returns false and fills in -1s.
    EXPECT_EQ(exterior(est, hoja, 0, 3, &ok), kNinguno); // the central side
    EXPECT_FALSE(ok);
    EXPECT_EQ(exterior(est, hoja, 1, 3, &ok), (TEstructuraEZSN{marco, 0, 3, -1}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(exterior(est, hoja, 0, 2), (TEstructuraEZSN{marco, 0, 2, -1}));
}

TEST(EstructuraVecinos, DivisorConHojaYJunquillo)
{
    TEstructura est = modulos(1);
    const int marco = ponMarco(est, 0, 0);
    // The divisor splits the frame's zone in two with an upright: the sash goes into its zone 0 on
    // the left, the bead into zone 1 on the right.
    const int div = ponDivisor(est, marco, 0, 2, true);
    const int hoja = ponHoja(est, div, 0, 2);
    const int junq = ponElemento(est, div, 1, deef_Recuadro, deetJunquillo, 1, true);
    // The divisor itself is not listed; the query passes through it to what its zones hold, from
    // left to right.
    EXPECT_EQ(vecinos(est, marco, 0, 2),
              (TEstructuraEZSNs{{hoja, 0, 2, -1}, {hoja, 1, 2, -1}, {junq, 0, 2, -1}}));
    // A separator has neighbours on both faces: the last leaf on its left shows its right side
    // (3), and the bead on its right shows its left side (1).
    EXPECT_EQ(vecinos(est, div, 0, 5), (TEstructuraEZSNs{{hoja, 1, 3, -1}, {junq, 0, 1, -1}}));
    EXPECT_EQ(vecinos(est, marco, 0, 1), (TEstructuraEZSNs{{hoja, 0, 1, -1}}));
    EXPECT_EQ(vecinos(est, marco, 0, 3), (TEstructuraEZSNs{{junq, 0, 3, -1}}));
    // The separator beyond the sash's right side and the bead's left side.
    EXPECT_EQ(exterior(est, hoja, 1, 3), (TEstructuraEZSN{div, 0, 5, -1}));
    EXPECT_EQ(exterior(est, junq, 0, 1), (TEstructuraEZSN{div, 0, 5, -1}));

    TEstructuraEZSN v;
    // The flag true asks for the start of the side and false for its end. An upright starts at the
    // bottom, so the separator starts on the frame's side 4 and ends on side 2; a horizontal side
    // starts at the left.
    EXPECT_TRUE(est.VecinoExtremo(div, 0, 5, true, v));
    EXPECT_EQ(v, (TEstructuraEZSN{marco, 0, 4, -1}));
    EXPECT_TRUE(est.VecinoExtremo(div, 0, 5, false, v));
    EXPECT_EQ(v, (TEstructuraEZSN{marco, 0, 2, -1}));
    // The bead's top side starts at the separator and ends at the frame's right side.
    EXPECT_TRUE(est.VecinoExtremo(junq, 0, 2, true, v));
    EXPECT_EQ(v, (TEstructuraEZSN{div, 0, 5, -1}));
    EXPECT_TRUE(est.VecinoExtremo(junq, 0, 2, false, v));
    EXPECT_EQ(v, (TEstructuraEZSN{marco, 0, 3, -1}));
    // A frame side reaching the module, a sash side ending at its own
    // separator, a side out of 1..6: false.
    EXPECT_FALSE(est.VecinoExtremo(marco, 0, 2, true, v));
    EXPECT_EQ(v, kNinguno);
    EXPECT_FALSE(est.VecinoExtremo(hoja, 0, 2, false, v));
    EXPECT_FALSE(est.VecinoExtremo(marco, 0, 7, true, v));
}

TEST(EstructuraVecinos, RellenosSoloConRellenos)
{
    TEstructura est = modulos(1);
    const int marco = ponMarco(est, 0, 0);
    const int junq = ponElemento(est, marco, 0, deef_Recuadro, deetJunquillo, 1, true);
    const int vid = ponElemento(est, junq, 0, deef_Relleno, deetVidrio, 0, false);
    // A fill has no sides of its own, so it is reported with S 0, and only when fills are asked
    // for.
    EXPECT_EQ(vecinos(est, junq, 0, 1, false, true), (TEstructuraEZSNs{{vid, 0, 0, -1}}));
    EXPECT_TRUE(vecinos(est, junq, 0, 1).empty());
    // A fill looks outwards on sides 1 to 4 though its form has none.
    EXPECT_EQ(exterior(est, vid, 0, 4), (TEstructuraEZSN{junq, 0, 4, -1}));
    // The glass holds nothing, so looking inwards from it gives an empty list even with fills on.
    EXPECT_TRUE(vecinos(est, vid, 0, 0, false, true).empty());
}

TEST(EstructuraVecinos, PrecercoAlrededorDeUnModulo)
{
    TEstructura est = modulos(1, {}, true);
    // SetModulos creates this layer around the modules, so its index has to be looked up by type.
    const int pre = capa(est, deetModulosPrecerco);
    ASSERT_GE(pre, 0);
    const int marco = ponMarco(est, 0, 0);
    // The modules' element lies between the layer and the frame but is not reported; the query
    // goes on to the frame.
    EXPECT_EQ(vecinos(est, pre, 0, 1), (TEstructuraEZSNs{{marco, 0, 1, -1}}));
    EXPECT_EQ(vecinos(est, pre, 0, 3), (TEstructuraEZSNs{{marco, 0, 3, -1}}));
    EXPECT_TRUE(est.SiLadosPunto(pre, 0, 1).Contains(dptslAntesCercoORecoge));
    EXPECT_TRUE(est.SiLadosPunto(pre, 0, 3).Contains(dptslAntesCercoORecoge));
    EXPECT_EQ(exterior(est, marco, 0, 1), (TEstructuraEZSN{pre, 0, 1, -1}));
    // The layer and the modules' element belong to no single module, hence -1; the frame sits in
    // zone 0 of element 0 and so in module 0.
    EXPECT_EQ(est.ElementoAModulo(pre), -1);
    EXPECT_EQ(est.ElementoAModulo(0), -1);
    EXPECT_EQ(est.ElementoAModulo(marco), 0);
}

TEST(EstructuraVecinos, DosModulosConYSinDivisor)
{
    for (const bool hay : {true, false}) {
        SCOPED_TRACE(hay);
        TEstructura est = modulos(2, {hay});
        const int m0 = ponMarco(est, 0, 0);
        const int m1 = ponMarco(est, 0, 1);
        // Both flags start as the opposite of the expected result, so a stale value cannot pass.
        bool ok0 = !hay, ok1 = !hay;
        const TEstructuraEZSN a = exterior(est, m0, 0, 3, &ok0);
        const TEstructuraEZSN b = exterior(est, m1, 0, 1, &ok1);
        EXPECT_EQ(ok0, hay);
        EXPECT_EQ(ok1, hay);
        // With a divisor both frames meet side 5 of the modules' element. Without one the facing
        // sides get no neighbour at all, not each other.
        EXPECT_EQ(a, (hay ? TEstructuraEZSN{0, 0, 5, -1} : kNinguno));
        EXPECT_EQ(b, (hay ? TEstructuraEZSN{0, 0, 5, -1} : kNinguno));
        EXPECT_EQ(vecinos(est, 0, 0, 5),
                  (hay ? TEstructuraEZSNs{{m0, 0, 3, -1}, {m1, 0, 1, -1}} : TEstructuraEZSNs{}));
    }
}

TEST(EstructuraVecinos, ElementoAModuloDeUnElementoProfundo)
{
    TEstructura est = modulos(3, {true, true});
    const int marco = ponMarco(est, 0, 2);
    const int hoja = ponHoja(est, marco, 0, 1);
    // The module number is the zone of element 0 that holds the branch: the sash is in the frame
    // and the frame is in zone 2, which gives 2.
    EXPECT_EQ(est.ElementoAModulo(hoja), 2);
    EXPECT_EQ(est.ElementoAModulo(-1), -1);
    EXPECT_EQ(est.ElementoAModulo(999), -1);
}

TEST(EstructuraVecinos, SiLadosPuntoPorLado)
{
    TEstructura est = modulos(1);
    const TDatosPerfilPunto_SiLado posicion[] = {dptslSuperior, dptslInferior, dptslIzquierdo, dptslDerecho};
    struct Caso {
        int S;
        bool hor, ver;
        TDatosPerfilPunto_SiLado lado; // dptslUnknow: none of the four
    };
    // Separators 5 and 6 have a direction but no position, and the remaining side numbers tried
    // have neither. The dptslUnknow entries equal none of the four positions, so the inner loop
    // expects each of them to be absent.
    const Caso casos[] = {{1, false, true, dptslIzquierdo}, {2, true, false, dptslSuperior},
                          {3, false, true, dptslDerecho},  {4, true, false, dptslInferior},
                          {5, false, true, dptslUnknow},   {6, true, false, dptslUnknow},
                          {7, false, false, dptslUnknow},  {11, false, false, dptslUnknow},
                          {14, false, false, dptslUnknow}, {0, false, false, dptslUnknow}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.S);
        // With element -1 there is no neighbour to look at, so the flags can only come from the
        // side number.
        const TDatosPerfilPunto_SiLados r = est.SiLadosPunto(-1, 0, c.S);
        EXPECT_EQ(r.Contains(dptslHorizontal), c.hor);
        EXPECT_EQ(r.Contains(dptslVertical), c.ver);
        for (TDatosPerfilPunto_SiLado p : posicion)
            EXPECT_EQ(r.Contains(p), p == c.lado);
        EXPECT_FALSE(r.Contains(dptslAntesCercoORecoge));
    }
}

TEST(EstructuraVecinos, SiLadosPuntoAntesDeGuia)
{
    TEstructura est = modulos(1);
    const int marco = ponMarco(est, 0, 0);
    // This form has only left and right sides, so the frame's left side meets the guide, and its
    // flag is the one for a guide rather than for a frame.
    const int guia = ponElemento(est, marco, 0, deef_LadosLR, deetGuia, 1, true);
    EXPECT_TRUE(est.SiLadosPunto(marco, 0, 1).Contains(dptslAntesGuia));
    EXPECT_FALSE(est.SiLadosPunto(marco, 0, 1).Contains(dptslAntesCercoORecoge));
    // The guide has no top side: the walk goes through it and finds nothing.
    EXPECT_TRUE(vecinos(est, marco, 0, 2).empty());
    (void)guia;
}

TEST(EstructuraVecinos, AcoplesSaltados)
{
    TEstructura est = modulos(1);
    const int marco = ponMarco(est, 0, 0);
    const int acople = ponElemento(est, marco, 0, deef_LadoL, deetAcople, 1, true);
    const int hoja = ponHoja(est, acople, 0, 1, deetHojaCorredera);
    // The coupler covers the left side only. It is the neighbour when couplers count; with salta
    // on, the sash behind it is returned instead, and the same holds looking outwards from the
    // sash.
    EXPECT_EQ(vecinos(est, marco, 0, 1), (TEstructuraEZSNs{{acople, 0, 1, -1}}));
    EXPECT_EQ(vecinos(est, marco, 0, 1, true), (TEstructuraEZSNs{{hoja, 0, 1, -1}}));
    TEstructuraEZSN v;
    EXPECT_TRUE(est.VecinoExterior(hoja, 0, 1, true, v));
    EXPECT_EQ(v, (TEstructuraEZSN{marco, 0, 1, -1}));
    EXPECT_TRUE(est.VecinoExterior(hoja, 0, 1, false, v));
    EXPECT_EQ(v, (TEstructuraEZSN{acople, 0, 1, -1}));
    EXPECT_TRUE(est.EsCercoUHojaCorredera(marco, 0, 1));
    EXPECT_TRUE(est.EsCercoUHojaCorredera(hoja, 0, 4));
    // The sash was placed with one zone, so zone 1 does not exist and the answer is false; the
    // coupler fails on its type.
    EXPECT_FALSE(est.EsCercoUHojaCorredera(hoja, 1, 4));
    EXPECT_FALSE(est.EsCercoUHojaCorredera(acople, 0, 1));
}

TEST(EstructuraVecinos, DatosJunquilloLadoSinPerfilNadaYSalidasLimpias)
{
    TEstructura est = modulos(1);
    const int marco = ponMarco(est, 0, 0);
    ponElemento(est, marco, 0, deef_Relleno, deetVidrio, 0, false);
    // The outputs start with values that differ from the cleared ones, so the checks show that a
    // false return still resets the four of them.
    QString tabla = QStringLiteral("x"), sub = QStringLiteral("y");
    int espesor = 7;
    TDatosPerfil_TipoAcabado ta = dptaMadera;
    EXPECT_FALSE(est.DatosJunquilloLado(marco, 0, 1, tabla, espesor, sub, ta));
    EXPECT_TRUE(tabla.isEmpty());
    EXPECT_TRUE(sub.isEmpty());
    EXPECT_EQ(espesor, 0);
    EXPECT_EQ(ta, dptaInterno);
}

TEST(EstructuraVecinos, ArbolConBucleTermina)
{
    TEstructura est = modulos(1);
    const int marco = ponMarco(est, 0, 0);
    const int acople = ponElemento(est, marco, 0, deef_LadoL, deetAcople, 1, true);
    // A damaged tree: the coupler holds itself, and the frame's parent is the coupler.
    est.Elementos().Items(acople)->Childs[0] = acople;
    TEstructuraEZSNs w;
    // With couplers skipped, the query would go from the coupler to itself for ever unless it
    // detects the loop; it must end with an empty list.
    est.VecinosLado(marco, 0, 1, true, false, w);
    EXPECT_TRUE(w.empty());
    est.Elementos().Items(marco)->ParentE = acople;
    est.Elementos().Items(acople)->ParentE = marco;
    // The parents now go from frame to coupler and back without reaching element 0, so the climb
    // must stop and give -1.
    EXPECT_EQ(est.ElementoAModulo(marco), -1);
}

} // namespace prueba_vecinos
