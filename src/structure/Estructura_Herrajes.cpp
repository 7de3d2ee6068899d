// Sash hardware sides: where each leaf of an opening is hinged, where its
// handle goes, which leaf is passive and where leaves meet. One table per
// sash kind, each row one opening; a cell lists the zone:side pairs that
// answer true. Folding sashes depend on the handle leaf and are computed.
#include "structure/Estructura.h"

#include <cstdint>
#include <span>

namespace talvex {

using namespace Datos;

namespace {

// The pairs z:s of a cell as bits z * 4 + (s - 1), zones 0..7, sides 1..4.
using TLados = std::uint32_t;

// Turns a cell's text into its bit mask. "0:1 1:3" sets bit 0 * 4 + 0 = 0 and bit 1 * 4 + 2 = 6,
// giving 65. Characters that do not start a valid pair, such as the spaces, are skipped, so a
// mistyped pair vanishes without an error.
constexpr TLados L(const char* t)
{
    TLados r = 0;
    // The tests run left to right and stop at the first mismatch, so t[1] and t[2] are not read
    // beyond the terminating zero.
    for (; *t; ++t)
        if (t[0] >= '0' && t[0] <= '7' && t[1] == ':' && t[2] >= '1' && t[2] <= '4') {
            r |= TLados(1) << ((t[0] - '0') * 4 + (t[2] - '1'));
            // Together with the loop's own step this passes the three characters of the pair.
            t += 2;
        }
    return r;
}

bool tiene(TLados l, int Z, int S)
{
    // The range tests must come before the shift: zone 8 would shift a 32-bit value by 32 or more,
    // which is undefined.
    return Z >= 0 && Z < 8 && S >= 1 && S <= 4 && (l >> (Z * 4 + S - 1)) & 1;
}

// The columns of the tables.
enum THerraje {
    // These values index THerrajeFila::Lados, and the F_ helpers below fill that array by
    // position. A new column needs its place in each helper, ahead of hCuantos, which gives the
    // array its size.
    hBisagra, hBisagraHojaHoja, hBisagraPivotante, hManeta, hInversora, hCentralCorredera, hMecanismoOscilo,
    hBisagraOscilo, hBisagraOscilo2, hCuantos
};

// One opening with its mirror-image or reversed twin, both sharing the same cells; the array holds
// one mask for each THerraje column.
struct THerrajeFila {
    int Apertura;  // the opening value of the kind's own field
    int Apertura2; // the same layout opening the other way, or 0
    TLados Lados[hCuantos];
};

// Hinged sashes: hinge, leaf-to-leaf hinge, handle, inverter.
constexpr THerrajeFila F_Abi(int a, int b, TLados bis, TLados bisHH, TLados man, TLados inv)
{
    return {a, b, {bis, bisHH, 0, man, inv, 0, 0, 0, 0}};
}
// In the deha2HojasInt2 row the leaves hinge on their outer sides, 0:1 and 1:3. The handle is on
// 1:1 and the inverter on the side facing it, 0:3. The deha2HojasInt1 row swaps those last two.
constexpr THerrajeFila kAbisagrada[] = {
    F_Abi(deha1HojaIntIzq, deha1HojaExtIzq, L("0:1"), 0, L("0:3"), 0),
    F_Abi(deha1HojaIntDer, deha1HojaExtDer, L("0:3"), 0, L("0:1"), 0),
    F_Abi(deha1HojaIntAba, deha1HojaExtAba, L("0:4"), 0, L("0:2"), 0),
    F_Abi(deha1HojaIntArr, deha1HojaExtArr, L("0:2"), 0, L("0:4"), 0),
    F_Abi(deha2HojasInt2, deha2HojasExt2, L("0:1 1:3"), 0, L("1:1"), L("0:3")),
    F_Abi(deha2HojasInt1, deha2HojasExt1, L("0:1 1:3"), 0, L("0:3"), L("1:1")),
    F_Abi(deha3HojasInt3, deha3HojasExt3, L("0:1 2:3"), L("1:1"), L("2:1"), L("0:3 1:3")),
    F_Abi(deha3HojasInt2I, deha3HojasExt2I, L("0:1 2:3"), L("1:1"), L("1:3"), L("0:3 2:1")),
    F_Abi(deha3HojasInt2D, deha3HojasExt2D, L("0:1 2:3"), L("1:3"), L("1:1"), L("0:3 2:1")),
    F_Abi(deha3HojasInt1, deha3HojasExt1, L("0:1 2:3"), L("1:3"), L("0:3"), L("1:1 2:1")),
    F_Abi(deha4HojasInt3, deha4HojasExt3, L("0:1 3:3"), L("1:1 2:3"), L("2:1"), L("0:3 1:3 3:1")),
    F_Abi(deha4HojasInt2, deha4HojasExt2, L("0:1 3:3"), L("1:1 2:3"), L("1:3"), L("0:3 2:1 3:1")),
};

// Tilt-turn sashes: hinge, handle, inverter, tilt mechanism, primary and secondary hinge.
constexpr THerrajeFila F_Osc(int a, TLados bis, TLados man, TLados inv, TLados mec, TLados bo, TLados bo2)
{
    return {a, 0, {bis, 0, 0, man, inv, 0, mec, bo, bo2}};
}
// In the two-leaf rows the leaf with the handle also carries the tilt mechanism, on side 2, and
// the primary hinge; the other leaf has the inverter and the secondary hinge.
constexpr THerrajeFila kHerrajesOscilo[] = {
    F_Osc(deho1HojaIzq, L("0:1"), L("0:3"), 0, L("0:2"), L("0:1"), 0),
    F_Osc(deho1HojaDer, L("0:3"), L("0:1"), 0, L("0:2"), L("0:3"), 0),
    F_Osc(deho2Hojas2, L("0:1 1:3"), L("1:1"), L("0:3"), L("1:2"), L("1:3"), L("0:1")),
    F_Osc(deho2Hojas1, L("0:1 1:3"), L("0:3"), L("1:1"), L("0:2"), L("0:1"), L("1:3")),
};

// Pivot sashes: pivot sides, handle.
constexpr THerrajeFila F_Piv(int a, TLados piv, TLados man)
{
    return {a, 0, {0, 0, piv, man, 0, 0, 0, 0, 0}};
}
// The pivots take two opposite sides, and the handle sits on one of the two sides left.
constexpr THerrajeFila kPivotante[] = {
    F_Piv(dehp1HojaIzq, L("0:2 0:4"), L("0:3")),
    F_Piv(dehp1HojaDer, L("0:2 0:4"), L("0:1")),
    F_Piv(dehp1HojaAba, L("0:1 0:3"), L("0:2")),
    F_Piv(dehp1HojaArr, L("0:1 0:3"), L("0:4")),
};

// Swing sashes: hinge, handle, inverter.
constexpr THerrajeFila F_Vai(int a, TLados bis, TLados man, TLados inv)
{
    return {a, 0, {bis, 0, 0, man, inv, 0, 0, 0, 0}};
}
constexpr THerrajeFila kVaiven[] = {
    F_Vai(dehv1HojaIzq, L("0:1"), L("0:3"), 0),
    F_Vai(dehv1HojaDer, L("0:3"), L("0:1"), 0),
    F_Vai(dehv2Hojas, L("0:1 1:3"), L("1:1"), L("0:3")),
};

// Sliding sashes: handle, interlocking meeting sides.
constexpr THerrajeFila F_Cor(int a, int b, TLados man, TLados cen)
{
    return {a, b, {0, 0, 0, man, 0, cen, 0, 0, 0}};
}
// The central column lists both sides of each meeting: 0:3 with 1:1, 1:3 with 2:1, and so on.
// Where two leaves meet without interlocking, as 1:3 and 2:1 in the four-leaf rows, the pair is
// left out.
constexpr THerrajeFila kCorredera[] = {
    F_Cor(dehc2Carriles2HojasEI, dehc2Carriles2HojasIE, L("0:1 1:3"), L("0:3 1:1")),
    F_Cor(dehc2Carriles3HojasIEI, dehc2Carriles3HojasEIE, L("0:1 2:3"), L("0:3 1:1 1:3 2:1")),
    F_Cor(dehc2Carriles3HojasEII3, 0, L("0:1 2:1 2:3"), L("0:3 1:1")),
    F_Cor(dehc2Carriles3HojasEII2, 0, L("0:1 1:3 2:3"), L("0:3 1:1")),
    F_Cor(dehc2Carriles3HojasIIE2, 0, L("0:1 1:1 2:3"), L("1:3 2:1")),
    F_Cor(dehc2Carriles3HojasIIE1, 0, L("0:1 0:3 2:3"), L("1:3 2:1")),
    F_Cor(dehc2Carriles4HojasEIIE3, dehc2Carriles4HojasIEEI3, L("0:1 2:1 3:3"), L("0:3 1:1 2:3 3:1")),
    F_Cor(dehc2Carriles4HojasEIIE2, dehc2Carriles4HojasIEEI2, L("0:1 1:3 3:3"), L("0:3 1:1 2:3 3:1")),
    F_Cor(dehc3Carriles3HojasEMI, dehc3Carriles3HojasIME, L("0:1 2:3"), L("0:3 1:1 1:3 2:1")),
    F_Cor(dehc3Carriles6HojasEMIIME4, dehc3Carriles6HojasIMEEMI4, L("0:1 3:1 5:3"),
          L("0:3 1:1 1:3 2:1 3:3 4:1 4:3 5:1")),
    F_Cor(dehc3Carriles6HojasEMIIME3, dehc3Carriles6HojasIMEEMI3, L("0:1 2:3 5:3"),
          L("0:3 1:1 1:3 2:1 3:3 4:1 4:3 5:1")),
    F_Cor(dehc1CarrilFijoYHoja, 0, L("0:3"), L("0:1")),
    F_Cor(dehc1CarrilHojaYFijo, 0, L("0:1"), L("0:3")),
};

// The table of a sash kind and the opening it is looked up by.
std::span<const THerrajeFila> tablaHerrajes(const TEstructuraElemento& el, int& Apertura)
{
    // Only the Info field of the element's own kind is read. Any other type gets an empty table,
    // so the search loop finds nothing and the answer is false.
    switch (el.Tipo) {
    case deetHojaAbisagrada: Apertura = el.Info.HojaAbi_Apertura; return kAbisagrada;
    case deetHojaOscilo: Apertura = el.Info.HojaOsc_Apertura; return kHerrajesOscilo;
    case deetHojaPivotante: Apertura = el.Info.HojaPiv_Apertura; return kPivotante;
    case deetHojaVaiven: Apertura = el.Info.HojaVai_Apertura; return kVaiven;
    case deetHojaCorredera: Apertura = el.Info.HojaCor_Apertura; return kCorredera;
    default: Apertura = 0; return {};
    }
}

bool esHoja(TDatosEstructura_ElementoTipo t)
{
    // A range test on the enum order: the sash types must stay together between these two values.
    return t >= deetHojaCorredera && t <= deetHojaPlegable;
}

// Folding sashes: hinges at both ends, the handle on leaf k, the leaves left
// of the handle fold to the left and the others to the right.
bool plegable(const TEstructuraElemento& el, THerraje Que, int Z, int S)
{
    // Leaves count from 0 but the handle leaf k from 1. With n = 4, k = 2 and the handle on the
    // left, the handle is on 1:1, leaf 0 folds left and leaves 1 to 3 fold right, joined at 1:3
    // and 2:3.
    const int n = el.ZonasCount;
    const int k = el.Info.HojaPle_ManHoja;
    const bool izq = el.Info.HojaPle_ManIzq;
    auto bisagraHojaHoja = [&](int z, int s) {
        // t is the last leaf folding to the left. A handle on its leaf's left side sends that leaf
        // to the right-hand group, hence one less: k = 2 gives t = 0, against t = 1 with the
        // handle on the right.
        const int t = k - 1 - (izq ? 1 : 0);
        if (z < 0 || z > n - 1) // only the sash's own leaves
            return false;
        // Each joint is reported once, on the leaf farther from the hinged end: side 1 in the left
        // group, side 3 in the right group. The end leaves' outer sides are excluded, being plain
        // hinges.
        return z <= t ? (s == 1 && z > 0) : (s == 3 && z < n - 1);
    };
    switch (Que) {
    case hBisagra: return (Z == 0 && S == 1) || (Z == n - 1 && S == 3);
    // A k outside 1 to n means no leaf carries the handle.
    case hManeta: return k >= 1 && k <= n && Z == k - 1 && S == (izq ? 1 : 3);
    case hBisagraHojaHoja: return bisagraHojaHoja(Z, S);
    case hInversora:
        if (bisagraHojaHoja(Z, S))
            return true;
        // Besides the joints between folding leaves, the side facing the handle counts: with k =
        // 2, 0:3 for a left handle and 2:1 for a right one.
        return izq ? (Z == k - 2 && Z >= 0 && S == 3) : (Z == k && Z < n && S == 1);
    default: return false;
    }
}

} // namespace

namespace {

// The one reader of the tables.
bool ladoHerraje(const TEstructuraElementos& Elementos, THerraje Que, int E, int Z, int S)
{
    const TEstructuraElemento* el = Elementos.EnUso(E);
    if (!el)
        return false;
    // The table rows know nothing of the real number of zones, so the inverter is limited here to
    // leaves the element has.
    if (Que == hInversora && (Z < 0 || Z > el->ZonasCount - 1))
        return false;
    if (el->Tipo == deetHojaPlegable)
        return plegable(*el, Que, Z, S);
    int apertura = 0;
    // An opening of 0 must not be compared: rows without a twin hold 0 in Apertura2 and would
    // match it. The first matching row decides.
    for (const THerrajeFila& f : tablaHerrajes(*el, apertura))
        if (apertura != 0 && (f.Apertura == apertura || f.Apertura2 == apertura))
            return tiene(f.Lados[Que], Z, S);
    return false;
}

} // namespace

bool TEstructura::LadoBisagra(int E, int Z, int S) const { return ladoHerraje(FElementos, hBisagra, E, Z, S); }
bool TEstructura::LadoBisagraHojaHoja(int E, int Z, int S) const
{
    return ladoHerraje(FElementos, hBisagraHojaHoja, E, Z, S);
}
bool TEstructura::LadoBisagraPivotante(int E, int Z, int S) const
{
    return ladoHerraje(FElementos, hBisagraPivotante, E, Z, S);
}
bool TEstructura::LadoManeta(int E, int Z, int S) const { return ladoHerraje(FElementos, hManeta, E, Z, S); }
bool TEstructura::LadoInversora(int E, int Z, int S) const { return ladoHerraje(FElementos, hInversora, E, Z, S); }
bool TEstructura::LadoCentralCorredera(int E, int Z, int S) const
{
    return ladoHerraje(FElementos, hCentralCorredera, E, Z, S);
}
bool TEstructura::LadoMecanismoOscilo(int E, int Z, int S) const
{
    return ladoHerraje(FElementos, hMecanismoOscilo, E, Z, S);
}
bool TEstructura::LadoBisagraOscilo(int E, int Z, int S) const
{
    return ladoHerraje(FElementos, hBisagraOscilo, E, Z, S);
}
bool TEstructura::LadoBisagraOscilo2(int E, int Z, int S) const
{
    return ladoHerraje(FElementos, hBisagraOscilo2, E, Z, S);
}

bool TEstructura::LadoContramaneta(int E, int Z, int S) const
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    // Only zones side by side have a left and right neighbour to face.
    if (!el || !esHoja(el->Tipo) || !el->ZonasHor || Z < 0 || Z > el->ZonasCount - 1)
        return false;
    // The counter-handle is the side touching the neighbour's handle. With the handle on 1:1, leaf
    // 0 answers true on side 3, because zone 0 + 1 is asked for its side 1.
    return (S == 1 && Z > 0 && LadoManeta(E, Z - 1, 3)) ||
           (S == 3 && Z < el->ZonasCount - 1 && LadoManeta(E, Z + 1, 1));
}

bool TEstructura::LadoConCierre(int E, int Z, int S) const
{
    return LadoManeta(E, Z, S) || LadoContramaneta(E, Z, S);
}

namespace {

// Asks a question of whatever faces a side of a frame or divider zone. VecinosLado gathers the
// neighbours into v, and one neighbour for which Lado is true is enough; without neighbours the
// answer is false.
template <class Pregunta>
bool ladoCercoFrente(const TEstructura& Est, int E, int Z, int S, Pregunta&& Lado)
{
    const TEstructuraElemento* el = Est.Elementos().EnUso(E);
    if (!el || (el->Tipo != deetCerco && el->Tipo != deetDivisor) || Z < 0 || Z > el->ZonasCount - 1)
        return false;
    TEstructuraEZSNs v;
    Est.VecinosLado(E, Z, S, true, false, v);
    for (const TEstructuraEZSN& w : v)
        if (Lado(w))
            return true;
    return false;
}

} // namespace

bool TEstructura::LadoCercoBisagra(int E, int Z, int S) const
{
    // A pivot counts as a hinge here, so the frame side facing either one answers true.
    return ladoCercoFrente(*this, E, Z, S, [this](const TEstructuraEZSN& w) {
        return LadoBisagra(w.E, w.Z, w.S) || LadoBisagraPivotante(w.E, w.Z, w.S);
    });
}

bool TEstructura::LadoCercoContramaneta(int E, int Z, int S) const
{
    // Here the handle itself is looked for on the facing sash, not that sash's own counter-handle.
    return ladoCercoFrente(*this, E, Z, S, [this](const TEstructuraEZSN& w) { return LadoManeta(w.E, w.Z, w.S); });
}

bool TEstructura::EsHojaAbisagradaMasDe2Hojas(int E) const
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    // Relies on the three- and four-leaf openings being contiguous in the enum; a value inserted
    // between these limits would count as well.
    return el && el->Tipo == deetHojaAbisagrada && el->Info.HojaAbi_Apertura >= deha3HojasInt3 &&
           el->Info.HojaAbi_Apertura <= deha4HojasExt2;
}

} // namespace talvex
