// The structure display: construction, colours, selection regions and the
// bodies of the elements (pieces, fills, glazing bars, sizers). Symbols are in
// EstructuraADisplay_Simbolos.cpp, dimension lines in EstructuraADisplay_Cotas.cpp.
#include "structure_display/EstructuraADisplay.h"

#include "structure_display/EstructuraADisplay_Paso.h"

#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Numbers.h"
#include "graphics/GraphicObjects.h"
#include "store/Datos_Configuracion.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura.h"

#include <algorithm>
#include <cmath>

namespace talvex {

using namespace Datos;
using Datos_Estructura::FormaTieneLado;

// ---- Packed region ids ----

int EZSToRegionId(int E, int Z, int S)
{
    // Minus one in each part stands for no place. The packing below would also set all 32 bits
    // here, so -1 keeps one meaning.
    if (E == -1 && Z == -1 && S == -1)
        return -1;
    // Keeping E at 32767 or less leaves the sign bit clear for non-negative parts, so a real place
    // never packs to a negative id. For example E = 3, Z = 2, S = 1 gives 0x00030201, which is
    // 197121.
    if (E < -1 || E > 32767 || Z < -1 || Z > 127 || S < -1 || S > 127)
        return -1;
    // Bitwise or of the shifted parts, a -1 part filling its higher bits.
    return int((unsigned(E) << 16) | (unsigned(Z) << 8) | unsigned(S));
}

void RegionIdToEZS(int Id, int& E, int& Z, int& S)
{
    // This must be tested before the masks, which would turn -1 into 65535, 255 and 255.
    if (Id == -1) {
        E = Z = S = -1;
        return;
    }
    // Shifting as unsigned brings in zero bits from the left. 197121 gives back E = 3, Z = 2, S =
    // 1.
    const unsigned u = unsigned(Id);
    E = int((u >> 16) & 0xFFFFu);
    Z = int((u >> 8) & 0xFFu);
    S = int(u & 0xFFu);
}

// ---- Walk guard ----

TEstructuraADisplay::Paso::Paso(const TEstructura& Est)
    : FVisto(size_t(Est.Elementos().Count()), 0),
      FLimite(std::min(Est.Elementos().Count(), TEstructuraADisplay::kMaxProfundidad))
{
}

// Answers whether the walk may go into slot E and marks it in the same step, so asking twice
// refuses the second time. The marks are never cleared: a pass needs its own Paso. This is what
// ends the recursion when links form a loop or two parents share a child.
bool TEstructuraADisplay::Paso::Entra(int E, int Nivel)
{
    // The range tests come first because FVisto is indexed last, and its size is the element count
    // at construction.
    if (E < 0 || E >= int(FVisto.size()) || Nivel > FLimite || FVisto[size_t(E)])
        return false;
    FVisto[size_t(E)] = 1;
    return true;
}

int TEstructuraADisplay::CuentaCaja(double Largo, double Paso)
{
    // Writing the test as !(Paso > 0) refuses zero and negative steps, so the division below has a
    // usable divisor.
    if (!std::isfinite(Largo) || !std::isfinite(Paso) || !(Paso > 0))
        return 0;
    const int n = General::Float_DivFloor(Largo, Paso);
    // Lengths under one step, negative ones included, end here as 0. A length of 100 with a step
    // of 30 goes on with 3.
    if (!(n >= 1))
        return 0;
    return n > kMaxLineasCaja ? kMaxLineasCaja : n;
}

// ---- Colours ----

namespace {

// A system colour ($FF00000n) resolved without asking the application's
// style: the button face is the caller's, the others Windows' defaults.
qint32 resuelveColor(qint32 Color, qint32 BotonFondo)
{
    // The top byte decides. 0 means a plain colour, returned as it is; 0xFF means a system colour
    // whose number is in the low byte; any other value is dropped, so 0x02112233 becomes
    // 0x00112233.
    const quint32 c = quint32(Color);
    if ((c & 0xFF000000u) == 0)
        return Color;
    if ((c & 0xFF000000u) != 0xFF000000u)
        return qint32(c & 0x00FFFFFFu);
    // Button face has no case of its own: it falls to the default together with the unlisted
    // numbers, and so follows the caller's colour.
    switch (c & 0xFFu) {
    case 5: return 0x00FFFFFF;   // window
    case 8: return 0x00000000;   // window text
    case 13: return 0x00D77800;  // highlight
    case 14: return 0x00FFFFFF;  // highlighted text
    case 16: return 0x00A0A0A0;  // button shadow
    case 17: return 0x006D6D6D;  // grey text
    case 18: return 0x00000000;  // button text
    case 20: return 0x00FFFFFF;  // button highlight
    default: return BotonFondo;  // button face and the rest
    }
}

// The test relies on the leaf types being consecutive in the enum. A type placed between these two
// limits would count as a leaf, and RolTrozo would fill its pieces as one.
bool esHoja(TDatosEstructura_ElementoTipo t) { return t >= deetHojaCorredera && t <= deetHojaPlegable; }

} // namespace

// The steps depend on each other: palettes before the cached pen and brush, list settings before
// the first object, and the profile index before the bodies, which read cuts through it. If the
// caller passes the button face as a system colour, it is resolved against the default face first,
// since the palettes fall back on FColorBotonFondo.
TEstructuraADisplay::TEstructuraADisplay(const TEstructura* Estructura, GraphicObjects::TGraphicObjectsDisplay& Display,
                                         TDatosEstructura_ModoGrafico ModoGrafico,
                                         TDatosEstructura_ModoContenidos ModoContenido, int NivelCotas,
                                         qint32 ColorBotonFondo)
    : FEstructura(Estructura),
      FDisplay(Display),
      FModoGrafico(ModoGrafico),
      FModoContenido(ModoContenido),
      FNivelCotas(NivelCotas),
      FColorBotonFondo(resuelveColor(ColorBotonFondo, kColorBotonFondoDefecto))
{
    using Datos_Configuracion::TDatos_Configuracion;
    // Stands in when no global configuration has been set up, so a drawing can be made without
    // one.
    static const TDatos_Configuracion kDefecto;
    const TDatos_Configuracion& cfg = Datos_Configuracion::Configuracion ? *Datos_Configuracion::Configuracion : kDefecto;
    // System colours are resolved once here, so later palette lookups return plain values.
    for (int i = 0; i < int(FPaletaPantalla.size()); ++i) {
        FPaletaPantalla[size_t(i)] = resuelveColor(cfg.Colores_EstructuraPan_Get(i), FColorBotonFondo);
        FPaletaImpresa[size_t(i)] = resuelveColor(cfg.Colores_EstructuraImp_Get(i), FColorBotonFondo);
    }
    // These two are cached because they do not change during the build. They go through the mode's
    // colour rules, so the palettes must already be filled.
    FPenLineas = argb(ColorPen(deco_Lineas));
    FBrushHerrajes = argb(ColorBrushZona(deco_Herrajes, -1, -1, -1));

    FDisplay.Init();
    // The background is handed over as a plain colour, while the pens and brushes go through argb.
    FDisplay.Color = quint32(ColorBrushZona(deco_Muros, -1, -1, -1));
    FDisplay.ColorBrushSel = 0;
    FDisplay.ColorPenSel = 0;
    FDisplay.ColorPenSizer = 0;
    FDisplay.PenWidth = modoImprimir() ? 5.0f : 1.0f;
    FDisplay.WorldInteger = false;
    // The zeros set above stay in the other modes; only the contents modes get a selection fill,
    // and only the measure-editing mode gets a sizer pen.
    if (modoContenidos())
        FDisplay.ColorBrushSel = argb(ColorBrush(deco_SelectedFondo));
    if (FModoGrafico == demgDisModCotas)
        FDisplay.ColorPenSizer = argb(ColorPen(deco_Lineas));
    if (!FEstructura)
        return;

    if (modoContenidos()) {
        // Every piece asks for its own and its neighbours' cuts: an index
        // instead of a scan of the profiles per question.
        const auto& lista = FEstructura->Perfiles1().Lista();
        FPerfiles1.reserve(lista.size());
        for (int i = 0; i < int(lista.size()); ++i) {
            const TEstructuraPerfil1& p = lista[size_t(i)];
            FPerfiles1.emplace_back(claveEZS(p.E, p.Z, p.S), i);
        }
        // Sorting by key allows the binary search in indicePerfil1. A stable sort keeps profiles
        // with the same key in list order, so the search lands on the earliest one.
        std::stable_sort(FPerfiles1.begin(), FPerfiles1.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The bodies go first because later objects paint over earlier ones: symbols and dimension
    // lines would otherwise be hidden under the fills.
    DibujaElemento(FEstructura->ElementoPrimero());
    DibujaSimbolos(FEstructura->ElementoPrimero());
    DibujaCotas();
}

TEstructuraADisplay::~TEstructuraADisplay() = default;

bool TEstructuraADisplay::modoContenidos() const
{
    // Both this test and the insert range below compare enum values, so the modes between the
    // limits must stay together in the enum.
    return FModoGrafico >= demgConMostrar && FModoGrafico <= demgConInsertar;
}

bool TEstructuraADisplay::modoInsertarOSuprimir() const
{
    return (FModoGrafico >= demgDisInsRelleno && FModoGrafico <= demgDisInsSeparadorH) ||
           FModoGrafico == demgDisSuprimir;
}

bool TEstructuraADisplay::modoImprimir() const
{
    return FModoGrafico == demgImprimir || FModoGrafico == demgImprimirBN;
}

qint32 TEstructuraADisplay::colorPaleta(TDatosEstructura_Color Role, TPaleta Paleta) const
{
    const auto& p = Paleta == palImpresa ? FPaletaImpresa : FPaletaPantalla;
    const int i = int(Role);
    // A role outside the palette gives 0, which is black, instead of reading past the array.
    return i >= 0 && i < int(p.size()) ? p[size_t(i)] : 0;
}

qint32 TEstructuraADisplay::ColorPen(TDatosEstructura_Color Role) const
{
    if (FModoGrafico == demgImprimirBN)
        return 0x00000000;
    return colorPaleta(Role, FModoGrafico == demgImprimir ? palImpresa : palPantalla);
}

qint32 TEstructuraADisplay::ColorBrush(TDatosEstructura_Color Role) const
{
    if (FModoGrafico == demgImprimirBN)
        return 0x00FFFFFF;
    if (FModoGrafico == demgImprimir)
        return colorPaleta(Role, palImpresa);
    // Only the walls in these three show modes take the button face, which lets the background
    // blend with the surrounding window. Other roles keep their screen colour.
    if (Role == deco_Muros &&
        (FModoGrafico == demgDisMostrar || FModoGrafico == demgDisVerCotas || FModoGrafico == demgConMostrar))
        return FColorBotonFondo;
    return colorPaleta(Role, palPantalla);
}

qint32 TEstructuraADisplay::ColorBrushZona(TDatosEstructura_Color Role, int E, int Z, int S) const
{
    // While contents are only shown, the walls keep the plain brush. In the three modes that
    // change contents, each role, walls included, is decided by its place.
    const bool porZona = (FModoGrafico == demgConMostrar && Role != deco_Muros) || FModoGrafico == demgConModificar ||
                         FModoGrafico == demgConSuprimir || FModoGrafico == demgConInsertar;
    if (!porZona || !FEstructura)
        return ColorBrush(Role);
    // Acceptance is tested before content, so hayContenido is asked only about places that can
    // hold the current kind. It also relies on the null test above, as it uses FEstructura
    // directly.
    if (!FEstructura->ElementoAceptaIns(E, Z, S, FModoContenido))
        return FColorBotonFondo;
    return hayContenido(E, Z, S) ? ColorBrush(Role) : colorPaleta(deco_Fondo, palPantalla);
}

bool TEstructuraADisplay::hayContenido(int E, int Z, int S) const
{
    switch (FModoContenido) {
    case demcPerfiles1: {
        const TEstructuraPerfil1* p = FEstructura->Perfiles1().Items(indicePerfil1(E, Z, S));
        // A profile whose code is blank or only spaces counts as no content, so its place is
        // painted as empty.
        return p && !p->Codigo.trimmed().isEmpty();
    }
    case demcPerfiles2: return FEstructura->Perfiles2().HayAlgo(E, Z, S);
    case demcAccesorios: return FEstructura->Accesorios().HayAlgo(E, Z, S);
    // Panels and drawers belong to a whole element, so Z and S play no part in these two answers.
    case demcPaneles: return FEstructura->Paneles().HayAlgo(E);
    case demcCajones: return FEstructura->Cajones().HayAlgo(E);
    // Kinds without a list of their own count as filled, so the place keeps the role's brush.
    default: return true;
    }
}

quint32 TEstructuraADisplay::argb(qint32 color) const
{
    // Colours already resolved pass through unchanged, because their top byte is 0; resolving
    // again costs nothing and covers raw values.
    return GraphicObjects::ColorToARGB(quint32(resuelveColor(color, FColorBotonFondo)));
}

// ---- Regions ----

int TEstructuraADisplay::GetRegionId(int E, int Z, int S) const
{
    // The upper limits are those of EZSToRegionId, tested before the structure is asked whether
    // the place accepts the current kind.
    if (modoContenidos() && E <= 32767 && Z <= 127 && S <= 127 && FEstructura &&
        FEstructura->ElementoAceptaIns(E, Z, S, FModoContenido))
        return EZSToRegionId(E, Z, S);
    // Zone and side are set to 0 so that each piece of an element carries the same id, and a click
    // on any of them means the whole element. Element 7 gives 7 << 16 = 458752.
    if (modoInsertarOSuprimir())
        return EZSToRegionId(E, 0, 0);
    return -1;
}

// ---- Primary profiles and rule R ----

qint64 TEstructuraADisplay::claveEZS(int E, int Z, int S)
{
    // Z and S are cut to 16 bits so that a -1 becomes 65535 in its own field and cannot spill into
    // E. E = 1, Z = 2, S = 3 gives 4294967296 + 131072 + 3.
    return (qint64(E) << 32) | (qint64(quint16(Z)) << 16) | qint64(quint16(S));
}

int TEstructuraADisplay::indicePerfil1(int E, int Z, int S) const
{
    // The index is filled only in the contents modes, so an empty one means another mode or a
    // structure without profiles; the list itself is asked then.
    if (FPerfiles1.empty())
        return FEstructura ? FEstructura->Perfiles1().IndexOf(E, Z, S) : -1;
    const qint64 k = claveEZS(E, Z, S);
    const auto it = std::lower_bound(FPerfiles1.begin(), FPerfiles1.end(), k,
                                     [](const std::pair<qint64, int>& a, qint64 b) { return a.first < b; });
    // The search returns the first key not below k, which may belong to another place, so the key
    // must be compared before the index is used.
    return it != FPerfiles1.end() && it->first == k ? it->second : -1;
}

TDatosPerfil_Corte TEstructuraADisplay::perfilCorteI(int E, int Z, int S) const
{
    // A place without a profile yields dpcUnknow, which leaves the decision to the next step of
    // reglaR. FEstructura must not be null here.
    const TEstructuraPerfil1* p = FEstructura->Perfiles1().Items(indicePerfil1(E, Z, S));
    return p ? p->CorteI : dpcUnknow;
}

TDatosPerfil_Corte TEstructuraADisplay::perfilCorteD(int E, int Z, int S) const
{
    const TEstructuraPerfil1* p = FEstructura->Perfiles1().Items(indicePerfil1(E, Z, S));
    return p ? p->CorteD : dpcUnknow;
}

void TEstructuraADisplay::reglaR(int E, int Z, int S, const TLadoVecino& Anterior, const TLadoVecino& Siguiente,
                                 TDatosPerfil_Corte& CorteI, TDatosPerfil_Corte& CorteD) const
{
    // Each step fills only what is still dpcUnknow, so a cut fixed by the caller wins over the
    // piece's own profile, and that one over the neighbour's.
    if (CorteI == dpcUnknow)
        CorteI = perfilCorteI(E, Z, S);
    if (CorteD == dpcUnknow)
        CorteD = perfilCorteD(E, Z, S);
    // Where the neighbour runs through this piece stops short, and the other way round.
    if (CorteI == dpcUnknow)
        CorteI = DatosPerfil_Corte_Intercambia0y90(perfilCorteD(Anterior.E, Anterior.Z, Anterior.S));
    // The end on the right meets the start of the next piece, so the neighbour's left cut is read.
    // If that is 90, this end becomes 0 and runs through. Neighbours are read from their stored
    // profiles, not from cuts deduced earlier, so the drawing order does not matter.
    if (CorteD == dpcUnknow)
        CorteD = DatosPerfil_Corte_Intercambia0y90(perfilCorteI(Siguiente.E, Siguiente.Z, Siguiente.S));
}

// ---- Bodies ----

TDatosEstructura_Color TEstructuraADisplay::RolTrozo(TDatosEstructura_ElementoTipo Tipo)
{
    switch (Tipo) {
    case deetModulosDivisor: case deetDivisor: return deco_Divisor;
    case deetModulosCajon: case deetCajon: return deco_Cajon;
    case deetModulosTapajuntas: case deetTapajuntas: return deco_Tapajuntas;
    case deetModulosPrecerco: return deco_Precerco;
    case deetGuia: return deco_Guia;
    case deetRecogeVierte: return deco_RecogeVierte;
    case deetCerco: return deco_Cerco;
    case deetJunquillo: return deco_Junquillo;
    case deetAcople: return deco_Acople;
    // The leaf types share one role; fills and types without bars end as deco_Fondo.
    default: return esHoja(Tipo) ? deco_Hoja : deco_Fondo;
    }
}

void TEstructuraADisplay::DibujaElemento(int E)
{
    if (!FEstructura)
        return;
    // A fresh guard for each call, since its marks would make a second walk draw nothing.
    Paso paso(*FEstructura);
    dibujaElemento(E, paso, 0);
}

void TEstructuraADisplay::dibujaElemento(int E, Paso& paso, int nivel)
{
    const TEstructuraElemento* el = FEstructura->Elementos().EnUso(E);
    // The guard comes after the in-use test, so unused slots are left without being marked.
    if (!el || !paso.Entra(E, nivel))
        return;
    switch (el->Tipo) {
    case deetModulosDivisor:
        // The outer layers first, then the divisions between modules, then the modules.
        dibujaElemento(el->ParentE, paso, nivel + 1);
        for (const TEstructuraElementoTrozo& t : el->Trozos)
            DibujaTrozo(E, t.Z, t.S, t.DibX1, t.DibY1, t.DibX2, t.DibY2, t.DibT, dpc0, dpc0, false, false);
        // Bounded by the module count and by the child list, whichever is shorter, so a mismatch
        // between them does not read past the list.
        for (int m = 0; m < FEstructura->ModulosCount() && m < int(el->Childs.size()); ++m)
            dibujaElemento(el->Childs[size_t(m)], paso, nivel + 1);
        return;
    case deetModulosCajon:
        if (!el->Trozos.empty()) {
            const TEstructuraElementoTrozo& t = el->Trozos.front();
            DibujaTrozo(E, t.Z, t.S, t.DibX1, t.DibY1, t.DibX2, t.DibY2, t.DibT, dpc0, dpc0, false, false);
        }
        // For the layer types ParentE is the link that the walk follows outwards, so the chain
        // continues from layer to layer after this one has been drawn.
        dibujaElemento(el->ParentE, paso, nivel + 1);
        return;
    case deetModulosTapajuntas:
    case deetModulosPrecerco:
        dibujaCapa(*el);
        dibujaElemento(el->ParentE, paso, nivel + 1);
        return;
    case deetHueco:
    case deetVidrio:
    case deetPanel:
    case deetLamas:
    case deetVidrioFrailero:
        // Fills end the walk: they have no pieces, sizers or children to draw.
        dibujaRelleno(*el);
        return;
    default:
        break;
    }
    if (el->Forma == deef_DivisorV || el->Forma == deef_DivisorH) {
        const bool v = el->Forma == deef_DivisorV;
        const double T = el->DibT;
        // Zones are divided by one separator fewer than their number, and the stored positions may
        // be fewer still.
        const int seps = std::min(zonas(*el) - 1, int(el->DibSeps.size()));
        for (int i = 0; i < seps; ++i) {
            // The stored position is the centre line of the bar. With c = 500 and T = 40 the bar
            // covers 480 to 520, and both ends are square.
            const double c = el->DibSeps[size_t(i)];
            if (v)
                DibujaTrozo(E, i, kLadoSeparadorV, c - T / 2, el->DibY1, c + T / 2, el->DibY2, T, dpc0, dpc0, false,
                            false);
            else
                DibujaTrozo(E, i, kLadoSeparadorH, el->DibX1, c - T / 2, el->DibX2, c + T / 2, T, dpc0, dpc0, false,
                            false);
        }
    } else if (Datos_Estructura::FormaConLados(el->Forma)) {
        dibujaLados(*el);
    } else {
        return;   // unknown, irregular, opening and fill forms: no children either
    }
    dibujaSizers(*el);
    // Children come after the pieces of their parent, so they paint over them where the two
    // overlap.
    for (int z = 0; z < zonas(*el) && z < int(el->Childs.size()); ++z)
        dibujaElemento(el->Childs[size_t(z)], paso, nivel + 1);
}

int TEstructuraADisplay::zonas(const TEstructuraElemento& el)
{
    // At most 128 zones keeps the highest zone number at 127, the largest a region id can hold. A
    // negative count draws none.
    return std::clamp(el.ZonasCount, 0, kMaxZonas);
}

TEstructuraRect TEstructuraADisplay::cajaZona(const TEstructuraElemento& el, int z)
{
    // Starts from the whole box and moves in only the edges that touch a separator. With a box
    // from 0 to 1700 and separators at 600 and 1100, zone 0 covers 0 to 600, zone 1 covers 600 to
    // 1100 and zone 2 covers 1100 to 1700.
    TEstructuraRect r = el.DibRect();
    const int n = el.ZonasCount;
    if (n <= 1)
        return r;
    const int seps = int(el.DibSeps.size());
    // References to the two edges across the division, so one piece of code serves zones side by
    // side and stacked. As y grows upwards, stacked zones count from the bottom.
    double& desde = el.ZonasHor ? r.x1 : r.y1;
    double& hasta = el.ZonasHor ? r.x2 : r.y2;
    // Where a separator position is absent, the edge of the whole box stays.
    if (z > 0 && z - 1 < seps)
        desde = el.DibSeps[size_t(z - 1)];
    if (z < n - 1 && z < seps)
        hasta = el.DibSeps[size_t(z)];
    return r;
}

void TEstructuraADisplay::dibujaCapa(const TEstructuraElemento& el)
{
    const int n = el.TrozosCount();
    for (int i = 0; i < n; ++i) {
        const TEstructuraElementoTrozo& t = el.Trozos[size_t(i)];
        // A stored 1 means a square end. Other values stay unknown here and are drawn as a mitre,
        // turned the other way when the value is 2.
        TDatosPerfil_Corte corteI = t.CI == 1 ? dpc0 : dpcUnknow;
        TDatosPerfil_Corte corteD = t.CD == 1 ? dpc0 : dpcUnknow;
        if (modoContenidos()) {
            // The pieces form a closed ring, so the first follows the last: with four pieces,
            // piece 0 has neighbours 3 and 1. Adding n - 1 instead of subtracting 1 keeps the
            // remainder from going negative.
            const TEstructuraElementoTrozo& a = el.Trozos[size_t((i + n - 1) % n)];
            const TEstructuraElementoTrozo& s = el.Trozos[size_t((i + 1) % n)];
            reglaR(el.E, t.Z, t.S, {el.E, a.Z, a.S}, {el.E, s.Z, s.S}, corteI, corteD);
        }
        DibujaTrozo(el.E, t.Z, t.S, t.DibX1, t.DibY1, t.DibX2, t.DibY2, t.DibT, corteI, corteD, t.CI == 2, t.CD == 2);
    }
}

void TEstructuraADisplay::dibujaRelleno(const TEstructuraElemento& el)
{
    // An empty opening keeps this role; the other fill types replace it below.
    TDatosEstructura_Color rol = deco_Fondo;
    switch (el.Tipo) {
    case deetVidrio: rol = deco_Vidrio; break;
    case deetPanel: rol = deco_Panel; break;
    case deetLamas: rol = deco_Lamas; break;
    case deetVidrioFrailero: rol = deco_Frailero; break;
    default: break;
    }
    // A fill is a single place, so its colour and region use zone 0 and side 0.
    rect(el.DibX1, el.DibY1, el.DibX2, el.DibY2, penLineas(), argb(ColorBrushZona(rol, el.E, 0, 0)), false,
         GetRegionId(el.E, 0, 0));
    if (el.Tipo == deetVidrio || el.Tipo == deetVidrioFrailero)
        dibujaBarrotillos(el);
}

void TEstructuraADisplay::dibujaBarrotillos(const TEstructuraElemento& el)
{
    const TEstructuraPanel* p = FEstructura->Paneles().Items(FEstructura->Paneles().IndexOf(el.E));
    if (!p)
        return;
    const double B = Datos_Estructura::GrosorDibujo(deetJunquillo);
    const quint32 brush = argb(ColorBrushZona(deco_Barrotillo, el.E, 0, 0));
    // No more bars than the glass holds side by side.
    const int n = std::min(p->BarrotillosHor, CuentaCaja(el.DibY2 - el.DibY1, B));
    // The n bars divide the height into n + 1 equal parts: two bars in a height of 900 are centred
    // at 300 and 600. A count of 0 or less draws nothing.
    for (int i = 1; i <= n; ++i) {
        const double c = el.DibY1 + i * (el.DibY2 - el.DibY1) / (n + 1);
        // The bars carry no region of their own, as they belong to the glass under them.
        rect(el.DibX1, c - B / 2, el.DibX2, c + B / 2, penLineas(), brush, false, -1);
    }
    const int m = std::min(p->BarrotillosVer, CuentaCaja(el.DibX2 - el.DibX1, B));
    for (int i = 1; i <= m; ++i) {
        const double c = el.DibX1 + i * (el.DibX2 - el.DibX1) / (m + 1);
        rect(c - B / 2, el.DibY1, c + B / 2, el.DibY2, penLineas(), brush, false, -1);
    }
}

void TEstructuraADisplay::dibujaLados(const TEstructuraElemento& el)
{
    const double T = el.DibT;
    for (int z = 0; z < zonas(el); ++z) {
        // Each zone gets a full set of sides within its own box, so two bars lie back to back at
        // an inner boundary.
        const TEstructuraRect r = cajaZona(el, z);
        for (int S = 1; S <= 4; ++S) {
            if (!FormaTieneLado(el.Forma, S))
                continue;
            const int ant = Datos_Estructura::LadoAnterior(S);
            const int sig = Datos_Estructura::LadoSiguiente(S);
            // With no side next to it there is no corner to share, so that end is cut square and
            // keeps its full length.
            TDatosPerfil_Corte corteI = FormaTieneLado(el.Forma, ant) ? dpcUnknow : dpc0;
            TDatosPerfil_Corte corteD = FormaTieneLado(el.Forma, sig) ? dpcUnknow : dpc0;
            if (modoContenidos())
                reglaR(el.E, z, S, {el.E, z, ant}, {el.E, z, sig}, corteI, corteD);
            // Sides 1 to 4 are left, top, right and bottom. Each box runs the whole length of its
            // side, so neighbouring boxes overlap at the corners until DibujaTrozo trims the ends
            // by their cuts.
            switch (S) {
            case 1: DibujaTrozo(el.E, z, S, r.x1, r.y1, r.x1 + T, r.y2, T, corteI, corteD, false, false); break;
            case 2: DibujaTrozo(el.E, z, S, r.x1, r.y2 - T, r.x2, r.y2, T, corteI, corteD, false, false); break;
            case 3: DibujaTrozo(el.E, z, S, r.x2 - T, r.y1, r.x2, r.y2, T, corteI, corteD, false, false); break;
            default: DibujaTrozo(el.E, z, S, r.x1, r.y1, r.x2, r.y1 + T, T, corteI, corteD, false, false); break;
            }
        }
    }
}

void TEstructuraADisplay::dibujaSizers(const TEstructuraElemento& el)
{
    if (FModoGrafico != demgDisModCotas || el.ZonasCount < 2)
        return;
    const int n = zonas(el);
    const int seps = std::min(n - 1, int(el.DibSeps.size()));
    const bool divisor = el.Forma == deef_DivisorV || el.Forma == deef_DivisorH;
    const bool vertical = divisor ? el.Forma == deef_DivisorV : el.ZonasHor;
    // A divider has one bar on the boundary, while zones with sides have two bars of DibT back to
    // back, so a drawn width of 50 gives a sizer of 100.
    const double ancho = divisor ? el.DibT : 2 * el.DibT;
    // The limits come from the outer side of the first zone and the outer side of the last one:
    // left and right for side-by-side zones, bottom and top for stacked ones.
    const double min = FEstructura->GetCotaAbsLado(el.E, 0, vertical ? 1 : 4);
    const double max = FEstructura->GetCotaAbsLado(el.E, el.ZonasCount - 1, vertical ? 3 : 2);
    for (int i = 0; i < seps; ++i) {
        const double c = el.DibSeps[size_t(i)];
        // The id is packed directly, without the mode rules of GetRegionId. It names separator i,
        // between zones i and i + 1, and side 5 or 6 tells its direction.
        if (vertical)
            FDisplay.AddObjSizer(true, float(c), float(el.DibY1), float(ancho), float(el.DibY2 - el.DibY1), float(min),
                                 float(max), EZSToRegionId(el.E, i, kLadoSeparadorV));
        else
            FDisplay.AddObjSizer(false, float(el.DibX1), float(c), float(el.DibX2 - el.DibX1), float(ancho),
                                 float(min), float(max), EZSToRegionId(el.E, i, kLadoSeparadorH));
    }
}

// ---- Pieces ----

namespace {

enum TGrupoLado { glNinguno, glIzquierda, glDerecha, glArriba, glAbajo };

TGrupoLado grupoLado(int S)
{
    // The group says which long edge is the inner one, and so which corners a mitre shortens.
    // Separator codes 5 and 6 fall in the right and top groups; with the square cuts used for
    // them, that choice does not change the shape.
    switch (S) {
    case 1: case 7: case 8: return glIzquierda;
    case 3: case 5: case 11: case 12: return glDerecha;
    case 2: case 6: case 9: case 10: return glArriba;
    case 4: case 13: case 14: return glAbajo;
    default: return glNinguno;
    }
}

// Where the two corners of one end lie along the piece: at the end's edge E,
// moved by T inwards (Hacia, +1 or -1) as the cut says. Interior: the corner
// on the inner edge.
void extremo(TDatosPerfil_Corte corte, bool invertido, double borde, double T, double hacia, double& interior,
             double& exterior)
{
    // With an edge at 0, T = 50 and Hacia = +1, a 90 cut puts both corners at 50, leaving room for
    // the neighbour, and a 0 cut leaves both at 0. A mitre puts the inner corner at 50 and the
    // outer at 0, or the reverse when inverted.
    switch (corte) {
    case dpc90:
    case dpc9090:
        interior = exterior = borde + hacia * T;
        return;
    case dpc0:
    case dpc135:
        interior = exterior = borde;
        return;
    default:   // unknown or 45: a mitre
        interior = invertido ? borde : borde + hacia * T;
        exterior = invertido ? borde + hacia * T : borde;
        return;
    }
}

} // namespace

void TEstructuraADisplay::DibujaTrozo(int E, int Z, int S, double X1, double Y1, double X2, double Y2, double T,
                                      TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD, bool InvertirI,
                                      bool InvertirD)
{
    const TGrupoLado g = grupoLado(S);
    if (g == glNinguno)
        return;
    // The cut at the lower (left) end and at the upper (right) end.
    const bool iPrimero = g == glIzquierda || g == glArriba;
    // Seen from inside, the viewer's left is the lower end of a left piece and the left end of a
    // top one, but the upper end of a right piece and the right end of a bottom one. The cuts are
    // swapped for those two.
    const TDatosPerfil_Corte corteA = iPrimero ? CorteI : CorteD;
    const TDatosPerfil_Corte corteB = iPrimero ? CorteD : CorteI;
    const bool invA = iPrimero ? InvertirI : InvertirD;
    const bool invB = iPrimero ? InvertirD : InvertirI;

    double p[8];
    if (g == glIzquierda || g == glDerecha) {
        // Inner edge x = X2 for a left piece, X1 for a right one.
        double aInt, aExt, bInt, bExt;
        extremo(corteA, invA, Y1, T, +1, aInt, aExt);
        extremo(corteB, invB, Y2, T, -1, bInt, bExt);
        const bool interiorX2 = g == glIzquierda;
        const double a1 = interiorX2 ? aExt : aInt, a2 = interiorX2 ? aInt : aExt;
        const double b1 = interiorX2 ? bExt : bInt, b2 = interiorX2 ? bInt : bExt;
        // Corners run lower left, upper left, upper right, lower right. A left piece 50 wide and
        // 1000 high, mitred at both ends, becomes (0, 0), (0, 1000), (50, 950), (50, 50).
        const double q[8] = {X1, a1, X1, b1, X2, b2, X2, a2};
        std::copy(q, q + 8, p);
    } else {
        // Inner edge y = Y1 for a top piece, Y2 for a bottom one.
        double aInt, aExt, bInt, bExt;
        extremo(corteA, invA, X1, T, +1, aInt, aExt);
        extremo(corteB, invB, X2, T, -1, bInt, bExt);
        const bool interiorY1 = g == glArriba;
        const double a1 = interiorY1 ? aInt : aExt, a2 = interiorY1 ? aExt : aInt;
        const double b1 = interiorY1 ? bInt : bExt, b2 = interiorY1 ? bExt : bInt;
        // The order starts at the left end's Y1 corner. A top piece from 0 to 800 with T = 50 and
        // two mitres has its lower corners at 50 and 750 and its upper ones at 0 and 800.
        const double q[8] = {a1, Y1, a2, Y2, b2, Y2, b1, Y1};
        std::copy(q, q + 8, p);
    }
    const TEstructuraElemento* el = FEstructura ? FEstructura->Elementos().EnUso(E) : nullptr;
    const TDatosEstructura_Color rol = el ? RolTrozo(el->Tipo) : deco_Fondo;
    // The polygon carries the fill and the region but no outline, because its edges are added one
    // by one below and some may be left out.
    FDisplay.AddObjPolygon4(float(p[0]), float(p[1]), float(p[2]), float(p[3]), float(p[4]), float(p[5]),
                            float(p[6]), float(p[7]), 0, argb(ColorBrushZona(rol, E, Z, S)), false,
                            GetRegionId(E, Z, S));
    // Edges in corner order; an end edge only where that end's cut is known.
    const bool vertical = g == glIzquierda || g == glDerecha;
    // The end edges are the second and fourth for an upright piece, the first and third for a
    // level one. An unknown cut thus leaves the corner without a dividing line, and the two pieces
    // look joined.
    const bool dibuja[4] = {vertical || corteA != dpcUnknow, !vertical || corteB != dpcUnknow,
                            vertical || corteB != dpcUnknow, !vertical || corteA != dpcUnknow};
    for (int k = 0; k < 4; ++k) {
        if (!dibuja[k])
            continue;
        // The remainder closes the outline, joining the last corner to the first.
        const int j = (k + 1) % 4;
        linea(p[2 * k], p[2 * k + 1], p[2 * j], p[2 * j + 1], penLineas(), false);
    }
}

// ---- Display list shorthands ----

void TEstructuraADisplay::rect(double x1, double y1, double x2, double y2, quint32 pen, quint32 brush, bool dashed,
                               int region)
{
    // Geometry is worked out in double and narrowed to float only when handed to the display list.
    FDisplay.AddObjRectangle(float(x1), float(y1), float(x2), float(y2), pen, brush, dashed, region);
}

void TEstructuraADisplay::linea(double x1, double y1, double x2, double y2, quint32 pen, bool dashed)
{
    FDisplay.AddObjLine(float(x1), float(y1), float(x2), float(y2), pen, dashed);
}

} // namespace talvex
