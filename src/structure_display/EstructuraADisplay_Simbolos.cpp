// The structure display's symbols: opening lines, handles, hinges, pivots and
// sliding pulls and arrows of every sash zone, slat lines and inner-shutter
// lines. Each sash kind's layouts are one constant table, zone by zone.
#include "structure_display/EstructuraADisplay.h"

#include "structure_display/EstructuraADisplay_Paso.h"

#include "graphics/GraphicObjects.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura.h"

#include <array>

namespace talvex {

using namespace Datos;

namespace {

// One symbol of a zone. Hinges, levers and pulls are named by the profile
// they sit on; V and D are the opening lines (V> hinged on the left, D> the
// right half of a pivot sash); Lin are the two segments of a swing sash.
enum TSimbolo : quint8 {
    // Must stay first, so that its value is 0: a zone row names fewer than five symbols as a rule,
    // and the entries left out are zero-filled, which simbolosHoja then skips as sFin.
    sFin,
    sTirL, sTirR,
    // These six must stay consecutive and in this order. simbolo passes the distance from sFle0 on
    // to SimboloFlecha, which reads 0 to 2 as pointing left and 3 to 5 as pointing right, and
    // takes the rail from the remainder by 3.
    sFle0, sFle1, sFle2, sFle3, sFle4, sFle5,
    sManL, sManR, sManT, sManB,
    sBisL, sBisR, sBisB, sBisT,
    sVDer, sVIzq, sVArr, sVAba,
    sDDer, sDIzq, sDArr, sDAba,
    sPivT, sPivB, sPivL, sPivR,
    sLinDer, sLinIzq,
    sLinDerMitad, sLinIzqMitad   // the lower segment dashed
};
// A flag bit above the symbol codes, or-ed into a table entry and split off again in simbolo. It
// is meant for the V and D codes, whose lines go through lineas2. An arrow code carrying it would
// reach SimboloFlecha 128 too high and draw nothing.
constexpr quint8 d = 0x80;   // dashed lines

// What zones beyond the layout's leaves get.
enum TMas : quint8 { masNada, masRepite, masBisagrasR };

using TZona = std::array<quint8, 5>;
// One opening type's layout. Only the first hojas entries of zonas are read, so hojas must not
// exceed six, and mas decides what happens from zone hojas on. A table row is found by its
// position, so the rows have to follow the order of the enumeration values they stand for.
struct TDisposicion {
    int hojas;
    TMas mas;
    std::array<TZona, 6> zonas;
};

// Sliding sashes, by TDatosEstructura_HojaCorredera (value 0 draws nothing).
const TDisposicion kCorredera[] = {
    {0, masNada, {}},
    {2, masNada, {{{sTirL, sFle3}, {sTirR, sFle2}}}},                                     // 2Carriles2HojasEI
    {2, masNada, {{{sTirL, sFle5}, {sTirR, sFle0}}}},                                     // 2Carriles2HojasIE
    {3, masNada, {{{sTirL, sFle5}, {sFle0, sFle3}, {sFle2, sTirR}}}},                     // 2Carriles3HojasIEI
    {3, masNada, {{{sTirL, sFle3}, {sFle2, sFle5}, {sTirR, sFle0}}}},                     // 2Carriles3HojasEIE
    {3, masNada, {{{sTirL, sFle3}, {sFle2, sFle5}, {sTirL, sFle2, sTirR}}}},              // 2Carriles3HojasEII3
    {3, masNada, {{{sTirL, sFle3}, {sFle2, sFle5, sTirR}, {sTirR, sFle2}}}},              // 2Carriles3HojasEII2
    {3, masNada, {{{sTirL, sFle5}, {sTirL, sFle2, sFle5}, {sFle0, sTirR}}}},              // 2Carriles3HojasIIE2
    {3, masNada, {{{sTirL, sFle5, sTirR}, {sFle2, sFle5}, {sFle0, sTirR}}}},              // 2Carriles3HojasIIE1
    {4, masNada, {{{sTirL, sFle3}, {sFle2}, {sTirL, sFle5}, {sTirR, sFle0}}}},            // 2Carriles4HojasEIIE3
    {4, masNada, {{{sTirL, sFle3}, {sTirR, sFle2}, {sFle5}, {sTirR, sFle0}}}},            // 2Carriles4HojasEIIE2
    {4, masNada, {{{sTirL, sFle5}, {sFle0}, {sTirL, sFle3}, {sTirR, sFle2}}}},            // 2Carriles4HojasIEEI3
    {4, masNada, {{{sTirL, sFle5}, {sTirR, sFle0}, {sFle3}, {sTirR, sFle2}}}},            // 2Carriles4HojasIEEI2
    {3, masNada, {{{sTirL, sFle3}, {sFle1, sFle4}, {sTirR, sFle2}}}},                     // 3Carriles3HojasEMI
    {3, masNada, {{{sTirL, sFle5}, {sFle1, sFle4}, {sTirR, sFle0}}}},                     // 3Carriles3HojasIME
    {6, masNada,
     {{{sTirL, sFle3}, {sFle1, sFle4}, {sFle5}, {sTirL, sFle2}, {sFle1, sFle4}, {sTirR, sFle3}}}}, // EMIIME4
    {6, masNada,
     {{{sTirL, sFle3}, {sFle1, sFle4}, {sTirR, sFle5}, {sFle2}, {sFle1, sFle4}, {sTirR, sFle3}}}}, // EMIIME3
    {6, masNada,
     {{{sTirL, sFle5}, {sFle1, sFle4}, {sFle0}, {sTirL, sFle3}, {sFle1, sFle4}, {sTirR, sFle2}}}}, // IMEEMI4
    {6, masNada,
     {{{sTirL, sFle5}, {sFle1, sFle4}, {sTirR, sFle0}, {sFle3}, {sFle1, sFle4}, {sTirR, sFle2}}}}, // IMEEMI3
    {1, masNada, {{{sTirR, sFle2}}}},                                                     // 1CarrilFijoYHoja
    {1, masNada, {{{sTirL, sFle5}}}},                                                     // 1CarrilHojaYFijo
};

// Hinged sashes, by TDatosEstructura_HojaAbisagrada.
const TDisposicion kAbisagrada[] = {
    {0, masNada, {}},
    {1, masRepite, {{{sVDer, sManR, sBisL}}}},                                            // 1HojaIntIzq
    {1, masRepite, {{{sVIzq, sManL, sBisR}}}},                                            // 1HojaIntDer
    {1, masRepite, {{{sVArr, sManT, sBisB}}}},                                            // 1HojaIntAba
    {1, masRepite, {{{sVAba, sManB, sBisT}}}},                                            // 1HojaIntArr
    {1, masRepite, {{{sVDer | d, sManR, sBisL}}}},                                        // 1HojaExtIzq
    {1, masRepite, {{{sVIzq | d, sManL, sBisR}}}},                                        // 1HojaExtDer
    {1, masRepite, {{{sVArr | d, sManT, sBisB}}}},                                        // 1HojaExtAba
    {1, masRepite, {{{sVAba | d, sManB, sBisT}}}},                                        // 1HojaExtArr
    {2, masBisagrasR, {{{sVDer, sBisL}, {sVIzq, sManL, sBisR}}}},                         // 2HojasInt2
    {2, masBisagrasR, {{{sVDer, sManR, sBisL}, {sVIzq, sBisR}}}},                         // 2HojasInt1
    {2, masBisagrasR, {{{sVDer | d, sBisL}, {sVIzq | d, sManL, sBisR}}}},                 // 2HojasExt2
    {2, masBisagrasR, {{{sVDer | d, sManR, sBisL}, {sVIzq | d, sBisR}}}},                 // 2HojasExt1
    {3, masBisagrasR, {{{sVDer, sBisL}, {sVDer, sBisL}, {sVIzq, sManL, sBisR}}}},         // 3HojasInt3
    {3, masBisagrasR, {{{sVDer, sBisL}, {sVDer, sManR, sBisL}, {sVIzq, sBisR}}}},         // 3HojasInt2I
    {3, masBisagrasR, {{{sVDer, sBisL}, {sVIzq, sManL, sBisR}, {sVIzq, sBisR}}}},         // 3HojasInt2D
    {3, masBisagrasR, {{{sVDer, sManR, sBisL}, {sVIzq, sBisR}, {sVIzq, sBisR}}}},         // 3HojasInt1
    {3, masBisagrasR, {{{sVDer | d, sBisL}, {sVDer | d, sBisL}, {sVIzq | d, sManL, sBisR}}}}, // 3HojasExt3
    {3, masBisagrasR, {{{sVDer | d, sBisL}, {sVDer | d, sManR, sBisL}, {sVIzq | d, sBisR}}}}, // 3HojasExt2I
    {3, masBisagrasR, {{{sVDer | d, sBisL}, {sVIzq | d, sManL, sBisR}, {sVIzq | d, sBisR}}}}, // 3HojasExt2D
    {3, masBisagrasR, {{{sVDer | d, sManR, sBisL}, {sVIzq | d, sBisR}, {sVIzq | d, sBisR}}}}, // 3HojasExt1
    {4, masBisagrasR, {{{sVDer, sBisL}, {sVDer, sBisL}, {sVIzq, sManL, sBisR}, {sVIzq, sBisR}}}}, // 4HojasInt3
    {4, masBisagrasR, {{{sVDer, sBisL}, {sVDer, sManR, sBisL}, {sVIzq, sBisR}, {sVIzq, sBisR}}}}, // 4HojasInt2
    {4, masBisagrasR,
     {{{sVDer | d, sBisL}, {sVDer | d, sBisL}, {sVIzq | d, sManL, sBisR}, {sVIzq | d, sBisR}}}}, // 4HojasExt3
    {4, masBisagrasR,
     {{{sVDer | d, sBisL}, {sVDer | d, sManR, sBisL}, {sVIzq | d, sBisR}, {sVIzq | d, sBisR}}}}, // 4HojasExt2
};

// Tilt-turn sashes, by TDatosEstructura_HojaOscilo (V^ is the tilt).
const TDisposicion kOscilo[] = {
    {0, masNada, {}},
    {1, masRepite, {{{sVDer, sManR, sBisL, sVArr}}}},                                     // 1HojaIzq
    {1, masRepite, {{{sVIzq, sManL, sBisR, sVArr}}}},                                     // 1HojaDer
    {2, masBisagrasR, {{{sVDer, sBisL}, {sVIzq, sVArr, sManL, sBisR}}}},                  // 2Hojas2
    {2, masBisagrasR, {{{sVDer, sVArr, sManR, sBisL}, {sVIzq, sBisR}}}},                  // 2Hojas1
};

// Pivot sashes, by TDatosEstructura_HojaPivotante: every zone alike.
const TDisposicion kPivotante[] = {
    {0, masNada, {}},
    {1, masRepite, {{{sDDer, sDIzq | d, sManR, sPivT, sPivB}}}},                          // 1HojaIzq
    {1, masRepite, {{{sDIzq, sDDer | d, sManL, sPivT, sPivB}}}},                          // 1HojaDer
    {1, masRepite, {{{sDArr, sDAba | d, sManT, sPivL, sPivR}}}},                          // 1HojaAba
    {1, masRepite, {{{sDAba, sDArr | d, sManB, sPivL, sPivR}}}},                          // 1HojaArr
};

// Swing sashes, by TDatosEstructura_HojaVaiven: further zones as the last.
const TDisposicion kVaiven[] = {
    {0, masNada, {}},
    {1, masRepite, {{{sLinDer, sManR, sBisL}}}},                                          // 1HojaIzq
    {1, masRepite, {{{sLinIzq, sManL, sBisR}}}},                                          // 1HojaDer
    {2, masRepite, {{{sLinDerMitad, sBisL}, {sLinIzqMitad, sManL, sBisR}}}},              // 2Hojas
};

// N is taken from the table itself, so a row appended to a table is accepted without another
// change here. For kVaiven, with four rows, the values 1 to 3 give a layout, while 0, negative
// values and 4 or more give null, which zonaDe passes on as no symbols.
template <size_t N> const TDisposicion* disposicion(const TDisposicion (&tabla)[N], int valor)
{
    return valor > 0 && valor < int(N) ? &tabla[valor] : nullptr;
}

// The symbols of zone Z under a layout; null for none.
const TZona* zonaDe(const TDisposicion* dis, int Z)
{
    // Static because its address is returned and has to outlive the call. The four entries after
    // sBisR are zero, that is sFin.
    static const TZona kBisagrasR = {sBisR};
    // A layout of no leaves has to stop here: masRepite below reads entry hojas - 1, which would
    // be -1.
    if (!dis || dis->hojas < 1 || Z < 0)
        return nullptr;
    if (Z < dis->hojas)
        return &dis->zonas[size_t(Z)];
    // Reached only for zones past the layout's own leaves. A two-leaf swing sash with four zones
    // gives zones 2 and 3 the symbols of zone 1; a two-leaf hinged sash gives its third zone
    // right-hand hinges and no opening lines.
    switch (dis->mas) {
    case masRepite: return &dis->zonas[size_t(dis->hojas - 1)];
    case masBisagrasR: return &kBisagrasR;
    default: return nullptr;
    }
}

// The midpoint of two coordinates, in either order: 10 and 4 give 4 + 3 = 7.
double medio(double a, double b) { return b + (a - b) / 2; }

// The leaf code of a folding sash's zone and whether its lines are dashed.
// The split index of the dash rule is the hinge change M: leaves before it
// are dashed by their own index, the leaves from it on by their index from
// the right end.
bool plegableDiscontinua(int z, int N, int M, bool interno)
{
    // Counts from the right end, so the last leaf is 0. The leaves from M on take their parity
    // from this value instead of z.
    const int r = N - 1 - z;
    int c;
    // The even code of each pair goes to an even z before M, but to an odd r from M on. This swap
    // is what the two sets below undo. With M = 0 the first two branches are not reached, and with
    // M = N the last two are not.
    if (z < M - 1)
        c = z % 2 == 0 ? 0 : 1;
    else if (z == M - 1)
        c = z % 2 == 0 ? 2 : 3;
    else if (z == M)
        c = r % 2 == 0 ? 5 : 4;
    else
        c = r % 2 == 0 ? 1 : 0;
    // Moves the code to 6 to 11, where the parity of the dashed codes is reversed, so an external
    // sash has dashed leaves exactly where an internal one has solid leaves.
    if (!interno)
        c += 6;
    // The two sets are exact complements over 0 to 11. Together with the swapped codes they come
    // down to one rule: an internal sash dashes odd indices, an external one even indices. With N
    // = 5, M = 3 and an internal sash, leaves 0, 1, 2 are solid, dashed, solid by z, then leaf 3
    // (r = 1) is dashed and leaf 4 (r = 0) is solid. Changing one set without the other breaks the
    // symmetry between the two sides.
    const bool antes = c == 1 || c == 3 || c == 5 || c == 6 || c == 8 || c == 10;
    const bool desde = c == 0 || c == 2 || c == 4 || c == 7 || c == 9 || c == 11;
    return z < M ? antes : desde;
}

} // namespace

// Draws the symbols of slot E and of everything below it. The guard is created anew for each call,
// so slots visited by an earlier call do not block this one. The null test belongs here because
// the recursive walk uses FEstructura without testing it.
void TEstructuraADisplay::DibujaSimbolos(int E)
{
    if (!FEstructura)
        return;
    Paso paso(*FEstructura);
    dibujaSimbolos(E, paso, 0);
}

// Adds an element's own symbols first and those of its children afterwards, depth first.
void TEstructuraADisplay::dibujaSimbolos(int E, Paso& paso, int nivel)
{
    const TEstructuraElemento* el = FEstructura->Elementos().EnUso(E);
    // Either failure drops the whole subtree, not just this element. The guard also marks the slot
    // as seen, so it must be asked once per visit.
    if (!el || !paso.Entra(E, nivel))
        return;
    switch (el->Tipo) {
    case deetLamas: simbolosLamas(*el); break;
    case deetVidrioFrailero: simbolosFrailero(*el); break;
    case deetHojaCorredera:
    case deetHojaAbisagrada:
    case deetHojaOscilo:
    case deetHojaPivotante:
    case deetHojaVaiven:
    case deetHojaPlegable:
        for (int z = 0; z < zonas(*el); ++z)
            simbolosHoja(*el, z);
        break;
    default: break;
    }
    // Children are visited whatever the element's type, also for types that draw nothing
    // themselves; otherwise sashes nested in such elements would stay without symbols.
    for (int h : el->Childs)
        dibujaSimbolos(h, paso, nivel + 1);
}

// Slat lines are laid out from the top edge downwards, or from the right edge leftwards, at a
// fixed step s. Any remainder of the size that is not a full step therefore ends up at the bottom
// or the left. With a step of 50 and a top at 1000 the first lines lie at 950 and 900.
void TEstructuraADisplay::simbolosLamas(const TEstructuraElemento& el)
{
    const double s = Datos_Estructura::GrosorDibujo(deetLamas);
    const TEstructuraPanel* p = FEstructura->Paneles().Items(FEstructura->Paneles().IndexOf(el.E));
    // An element without a panel record counts as horizontal here, whereas simbolosFrailero treats
    // the same case as vertical. The null test must come first, since the second half reads the
    // panel.
    if (!p || p->Horizontal) {
        const int n = CuentaCaja(el.DibY2 - el.DibY1, s);
        for (int i = 1; i <= n; ++i)
            linea(el.DibX1, el.DibY2 - i * s, el.DibX2, el.DibY2 - i * s, penLineas(), false);
    } else {
        const int n = CuentaCaja(el.DibX2 - el.DibX1, s);
        for (int i = 1; i <= n; ++i)
            linea(el.DibX2 - i * s, el.DibY2, el.DibX2 - i * s, el.DibY1, penLineas(), false);
    }
}

// Draws an inner frame, inset on all four sides by the bead's drawing thickness, and divides the
// inside of that frame. Its lines start from the bottom or the left edge, the opposite ends from
// those used by simbolosLamas.
void TEstructuraADisplay::simbolosFrailero(const TEstructuraElemento& el)
{
    const double b = Datos_Estructura::GrosorDibujo(deetJunquillo);
    const double f = Datos_Estructura::GrosorDibujo(deetVidrioFrailero);
    const double x1 = el.DibX1 + b, y1 = el.DibY1 + b, x2 = el.DibX2 - b, y2 = el.DibY2 - b;
    rect(x1, y1, x2, y2, penLineas(), 0, false, -1);
    const TEstructuraPanel* p = FEstructura->Paneles().Items(FEstructura->Paneles().IndexOf(el.E));
    // A missing panel falls into the vertical branch.
    if (p && p->Horizontal) {
        const int n = CuentaCaja(y2 - y1, f);
        for (int i = 1; i <= n; ++i)
            linea(x1, y1 + i * f, x2, y1 + i * f, penLineas(), false);
    } else {
        const int n = CuentaCaja(x2 - x1, f);
        for (int i = 1; i <= n; ++i)
            linea(x1 + i * f, y2, x1 + i * f, y1, penLineas(), false);
    }
}

// Chooses the symbols of one zone and hands them to simbolo with the zone's outer and inner
// rectangles. Folding sashes are worked out from the handle leaf because their leaf count varies;
// the other kinds look up their opening value in a table.
void TEstructuraADisplay::simbolosHoja(const TEstructuraElemento& el, int Z)
{
    const TEstructuraRect ext = FEstructura->GetRectExtZona(el.E, Z);
    const TEstructuraRect in = FEstructura->GetRectIntZona(el.E, Z);
    const TEstructuraElementoInfo& info = el.Info;
    if (el.Tipo == deetHojaPlegable) {
        const int N = el.ZonasCount;
        // M is the number of leaves hinged on the left. HojaPle_ManHoja counts from 1, so for
        // handle leaf 3 of 5 with the handle on its right, M = 3 and leaves 0 to 2 hinge left.
        // With the handle on its left, M = 2 and that leaf belongs to the right-hand group. The
        // handle thus sits where the two groups meet, opposite its own leaf's hinges.
        const int M = info.HojaPle_ManIzq ? info.HojaPle_ManHoja - 1 : info.HojaPle_ManHoja;
        const bool izquierda = Z < M;
        simbolo((izquierda ? sVDer : sVIzq) | (plegableDiscontinua(Z, N, M, info.HojaPle_Interno) ? d : 0), ext, in);
        // The handle number counts from 1 and Z from 0. A number matching no zone leaves the sash
        // without a handle.
        if (Z == info.HojaPle_ManHoja - 1)
            simbolo(info.HojaPle_ManIzq ? sManL : sManR, ext, in);
        simbolo(izquierda ? sBisL : sBisR, ext, in);
        return;
    }
    // Stays null for an opening value outside the table, and zonaDe then yields no zone.
    const TDisposicion* dis = nullptr;
    switch (el.Tipo) {
    case deetHojaCorredera: dis = disposicion(kCorredera, info.HojaCor_Apertura); break;
    case deetHojaAbisagrada: dis = disposicion(kAbisagrada, info.HojaAbi_Apertura); break;
    case deetHojaOscilo: dis = disposicion(kOscilo, info.HojaOsc_Apertura); break;
    case deetHojaPivotante: dis = disposicion(kPivotante, info.HojaPiv_Apertura); break;
    case deetHojaVaiven: dis = disposicion(kVaiven, info.HojaVai_Apertura); break;
    default: break;
    }
    if (const TZona* zona = zonaDe(dis, Z))
        for (quint8 s : *zona)
            if (s != sFin)
                simbolo(s, ext, in);
}

// Turns one code into shapes. Opening lines are fitted to the inner rectangle, hinges and pivots
// sit on the outer edges, and handles and pulls lie midway between the two, on the profile. Y
// grows upwards, so y2 is the top.
void TEstructuraADisplay::simbolo(int Codigo, const TEstructuraRect& ext, const TEstructuraRect& in)
{
    const bool dashed = (Codigo & d) != 0;
    const quint32 pen = penLineas();
    const double mx = medio(in.x1, in.x2), my = medio(in.y1, in.y2);
    const double eyMedio = medio(ext.y1, ext.y2), exMedio = medio(ext.x1, ext.x2);
    // Centre lines of the left and right profiles. With outer edges at 0 and 800 and inner ones at
    // 60 and 740 they are 30 and 770.
    const double izqX = medio(ext.x1, in.x1), derX = medio(in.x2, ext.x2);
    const double arrY = medio(in.y2, ext.y2), abaY = medio(ext.y1, in.y1);
    auto lineas2 = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        FDisplay.AddObjLines2(float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), pen, dashed);
    };
    // Two hinges, one fifth of the height in from either end: on a zone from 0 to 2000 they are at
    // 1600 and 400. The fractions are written as floating-point numbers because 4 / 5 in integers
    // would be 0.
    auto bisagrasVerticales = [&](double x) {
        SimboloBisagra(true, x, ext.y1 + 4.0 / 5.0 * (ext.y2 - ext.y1));
        SimboloBisagra(true, x, ext.y1 + 1.0 / 5.0 * (ext.y2 - ext.y1));
    };
    auto bisagrasHorizontales = [&](double y) {
        SimboloBisagra(false, ext.x1 + 1.0 / 5.0 * (ext.x2 - ext.x1), y);
        SimboloBisagra(false, ext.x1 + 4.0 / 5.0 * (ext.x2 - ext.x1), y);
    };
    // The dash bit is removed for the choice of case, but Codigo itself keeps it, which matters to
    // the cases below that use Codigo again.
    switch (TSimbolo(Codigo & ~d)) {
    case sTirL: SimboloTirador(izqX, eyMedio); break;
    case sTirR: SimboloTirador(derX, eyMedio); break;
    case sFle0: case sFle1: case sFle2: case sFle3: case sFle4: case sFle5:
        SimboloFlecha(Codigo - sFle0, in.x1, in.y1, in.x2, in.y2);
        break;
    case sManL: SimboloManilla(true, izqX, eyMedio); break;
    case sManR: SimboloManilla(true, derX, eyMedio); break;
    case sManT: SimboloManilla(false, exMedio, arrY); break;
    case sManB: SimboloManilla(false, exMedio, abaY); break;
    case sBisL: bisagrasVerticales(ext.x1); break;
    case sBisR: bisagrasVerticales(ext.x2); break;
    case sBisB: bisagrasHorizontales(ext.y1); break;
    case sBisT: bisagrasHorizontales(ext.y2); break;
    // The tip of the V touches the middle of the side opposite the hinges and its open ends lie in
    // the corners on the hinge side. sVArr, for instance, rises from both bottom corners to the
    // top middle and is paired in the tables with hinges at the bottom.
    case sVDer: lineas2(in.x1, in.y1, in.x2, my, in.x1, in.y2); break;
    case sVIzq: lineas2(in.x2, in.y1, in.x1, my, in.x2, in.y2); break;
    case sVArr: lineas2(in.x1, in.y1, mx, in.y2, in.x2, in.y1); break;
    case sVAba: lineas2(in.x1, in.y2, mx, in.y1, in.x2, in.y2); break;
    // Each D code is half of a rhombus through the midpoints of the inner sides. The pivot tables
    // combine two opposite halves, one solid and one dashed, which meet at their ends.
    case sDDer: lineas2(mx, in.y2, in.x2, my, mx, in.y1); break;
    case sDIzq: lineas2(mx, in.y2, in.x1, my, mx, in.y1); break;
    case sDArr: lineas2(in.x1, my, mx, in.y2, in.x2, my); break;
    case sDAba: lineas2(in.x1, my, mx, in.y1, in.x2, my); break;
    case sPivT: SimboloPivote(false, exMedio, ext.y2); break;
    case sPivB: SimboloPivote(false, exMedio, ext.y1); break;
    case sPivL: SimboloPivote(true, ext.x1, eyMedio); break;
    case sPivR: SimboloPivote(true, ext.x2, eyMedio); break;
    // Drawn as two separate lines because lineas2 applies one dash setting to both of its
    // segments. The comparison uses the unmasked code, so the dash bit must not be combined with
    // sLinDerMitad.
    case sLinDer: case sLinDerMitad:
        linea(in.x1, in.y2, in.x2, my, pen, false);
        linea(in.x1, in.y1, in.x2, my, pen, Codigo == sLinDerMitad);
        break;
    case sLinIzq: case sLinIzqMitad:
        linea(in.x2, in.y2, in.x1, my, pen, false);
        linea(in.x2, in.y1, in.x1, my, pen, Codigo == sLinIzqMitad);
        break;
    default: break;
    }
}

// ---- Symbol routines ----

void TEstructuraADisplay::SimboloTirador(double X, double Y)
{
    // An outer plate of 30 by 70 with a 15 by 50 recess on the same centre. The symbol sizes are
    // fixed and do not scale with the sash.
    rect(X - 15, Y - 35, X + 15, Y + 35, penLineas(), brushHerrajes(), false, -1);
    rect(X - 7.5, Y - 25, X + 7.5, Y + 25, penLineas(), brushHerrajes(), false, -1);
}

// A square plate with a 20 by 70 lever added after it. The lever reaches 10 past the centre on one
// side and 60 on the other: downwards when Vertical is set, otherwise to the right.
void TEstructuraADisplay::SimboloManilla(bool Vertical, double X, double Y)
{
    rect(X - 15, Y - 15, X + 15, Y + 15, penLineas(), brushHerrajes(), false, -1);
    if (Vertical)
        rect(X - 10, Y - 60, X + 10, Y + 10, penLineas(), brushHerrajes(), false, -1);
    else
        rect(X - 10, Y - 10, X + 60, Y + 10, penLineas(), brushHerrajes(), false, -1);
}

// A 20 by 60 plate whose long side runs along the hinged edge, with a line across its middle. As
// simbolo passes a point on the outer edge, half of the plate lies outside the zone.
void TEstructuraADisplay::SimboloBisagra(bool Vertical, double X, double Y)
{
    if (Vertical) {
        rect(X - 10, Y - 30, X + 10, Y + 30, penLineas(), brushHerrajes(), false, -1);
        linea(X - 10, Y, X + 10, Y, penLineas(), false);
    } else {
        rect(X - 30, Y - 10, X + 30, Y + 10, penLineas(), brushHerrajes(), false, -1);
        linea(X, Y - 10, X, Y + 10, penLineas(), false);
    }
}

// Vertical refers to the edge the pivot sits on, and the longer dimension follows that edge.
void TEstructuraADisplay::SimboloPivote(bool Vertical, double X, double Y)
{
    FDisplay.AddObjCircle(float(X), float(Y), Vertical ? 30.0f : 60.0f, Vertical ? 60.0f : 30.0f, penLineas(),
                          brushHerrajes(), false, -1);
}

void TEstructuraADisplay::SimboloFlecha(int Tipo, double x1, double y1, double x2, double y2)
{
    // Keeps out codes that would otherwise still give a rail and a direction below.
    if (Tipo < 0 || Tipo > 5)
        return;
    // A sixth of the height puts the three axes in the middle of three equal bands. For a zone
    // from 0 to 1200, h is 200 and the axes are at 1000, 600 and 200.
    const double h = (y2 - y1) / 6;
    const int carril = Tipo % 3;   // 0 upper, 1 middle, 2 lower rail
    const double eje = y1 + (carril == 0 ? 5 * h : carril == 1 ? 3 * h : h);
    // The arrow is filled with the line colour and gets 0 as its pen, so it follows the colour of
    // the other symbol lines.
    const quint32 relleno = penLineas();
    if (Tipo < 3) {
        // Pointing left, the tip lies 10 inside the zone's edge, the head takes the next 30 and
        // the shaft 50 more, ending at x1 + 90.
        const double punta = x1 + 10;
        rect(punta + 30, eje - 5, punta + 80, eje + 5, 0, relleno, false, -1);
        FDisplay.AddObjPolygon3(float(punta + 30), float(eje - 15), float(punta + 30), float(eje + 15), float(punta),
                                float(eje), 0, relleno, false, -1);
    } else {
        // The mirror image measured from the right edge: tip at x2 - 10, head base at x2 - 40,
        // shaft back to x2 - 90. A change to the lengths has to be made in both branches to keep
        // the arrows alike.
        const double punta = x2 - 10;
        rect(x2 - 90, eje - 5, x2 - 40, eje + 5, 0, relleno, false, -1);
        FDisplay.AddObjPolygon3(float(x2 - 40), float(eje - 15), float(x2 - 40), float(eje + 15), float(punta),
                                float(eje), 0, relleno, false, -1);
    }
}

} // namespace talvex
