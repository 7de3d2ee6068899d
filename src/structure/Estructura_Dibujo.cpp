// The layout pass and the geometry queries. Drawing coordinates use the real
// measures (x right from the modules' left edge, y up from the floor line)
// with a fixed drawing thickness per element kind.
#include "structure/Estructura.h"

#include "foundation/general/General_Abort.h"
#include "structure/Datos_Estructura.h"

#include <algorithm>
#include <cmath>

namespace talvex {

using namespace Datos;
using Datos_Estructura::GrosorDibujo;

namespace {

// Half of this, 20, is taken from the module on each side of a divider.
constexpr double kGrosorDivisorModulos = 40;
// Smallest width and height that calculaDibujoElemento accepts for an opening or a filling;
// anything narrower aborts the layout.
constexpr double kMinimoHueco = 5;

// One segment of the modules' outline, clockwise.
struct Frame {
    // Z is the leftmost module of the segment and ZF the rightmost; they differ once contornoAdd
    // has joined several modules. Whatever the direction of the walk, x1 is the left end and y1
    // the lower end.
    int Z = 0, S = 0, ZF = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Its corners coincide, so rectDibujable refuses it if it ever reaches the layout of an element.
const TEstructuraRect kRectNulo{-1, -1, -1, -1};

bool contiene(double x1, double y1, double x2, double y2, double x, double y)
{
    // Both edges count as inside, so a point on a shared edge belongs to two rectangles and the
    // first one tested wins. A NaN coordinate is inside none.
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool contiene(const TEstructuraRect& r, double x, double y) { return contiene(r.x1, r.y1, r.x2, r.y2, x, y); }

bool trozoContiene(const TEstructuraElementoTrozo& t, double x, double y)
{
    return contiene(t.DibX1, t.DibY1, t.DibX2, t.DibY2, x, y);
}

// Written so that a NaN fails every test.
bool rectDibujable(const TEstructuraRect& r)
{
    return std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2) && r.x1 >= 0 &&
           r.x1 < r.x2 && r.y1 >= 0 && r.y1 < r.y2;
}

void incluye(double& x1, double& y1, double& x2, double& y2, const TEstructuraElementoTrozo& t)
{
    // Only ever grows the box, so the values the caller starts from stay part of the result.
    x1 = std::min(x1, t.DibX1);
    y1 = std::min(y1, t.DibY1);
    x2 = std::max(x2, t.DibX2);
    y2 = std::max(y2, t.DibY2);
}

// Adds a segment, extending the one before it where a top or bottom continues.
void contornoAdd(std::vector<Frame>& contorno, const Frame& f)
{
    // The walk runs clockwise, so tops arrive left to right and extend x2 and ZF, while bottoms
    // arrive right to left and extend x1 and Z. Three modules with equal tops end as one segment
    // with Z 0 and ZF 2. Heights are compared exactly; the slightest difference keeps the segments
    // apart.
    if (!contorno.empty()) {
        Frame& previo = contorno.back();
        if (f.S == 2 && previo.S == 2 && previo.y2 == f.y2) {
            previo.ZF = f.ZF;
            previo.x2 = f.x2;
            return;
        }
        if (f.S == 4 && previo.S == 4 && previo.y1 == f.y1) {
            previo.Z = f.Z;
            previo.x1 = f.x1;
            return;
        }
    }
    contorno.push_back(f);
}

Frame vertical(int M, int S, double x, double yDe, double yA) { return {M, S, M, x, yDe, x, yA}; }
Frame horizontal(int M, int S, double xDe, double xA, double y) { return {M, S, M, xDe, y, xA, y}; }

// The side numbers fall into families by the direction they face: 1 and 3 are the outer sides, 8
// and 11 the steps between tops, and 7 and 12 the steps between bottoms.
bool miraIzquierda(int S) { return S == 1 || S == 7 || S == 8; }
bool miraDerecha(int S) { return S == 3 || S == 11 || S == 12; }
bool familiaArriba(int S) { return S == 2 || S == 9 || S == 10; }

// Lays a layer piece on its outline segment and moves the segment outwards.
void colocaTrozo(std::vector<Frame>& contorno, int iSeg, TEstructuraElementoTrozo& t, double T)
{
    // Two results are built side by side: x1 to y2 is the rectangle of this piece, and seg is the
    // outline that the next layer out will rest on. With T 50, a left side at x 0 from 0 to 2000
    // and both joints 0, the piece covers x -50 to 0 and y -50 to 2050, and seg moves to x -50
    // with the same height.
    Frame& seg = contorno[size_t(iSeg)];
    const int n = int(contorno.size());
    double x1 = seg.x1, y1 = seg.y1, x2 = seg.x2, y2 = seg.y2;
    if (miraIzquierda(t.S) || miraDerecha(t.S)) {
        const bool izq = miraIzquierda(t.S);
        const double d = izq ? -T : T;
        (izq ? x1 : x2) += d;
        seg.x1 += d;
        seg.x2 += d;
        // CI is the joint where the clockwise walk enters the piece and CD where it leaves. A left
        // side is walked upwards, so CI is its bottom; a right side is walked downwards, so CI is
        // its top.
        const int juntaAbajo = izq ? t.CI : t.CD;
        const int juntaArriba = izq ? t.CD : t.CI;
        if (juntaArriba == 0) {
            y2 += T;
            seg.y2 += T;
        } else {
            // At a joint other than 0 the piece keeps its end, but the outline gets shorter by T,
            // because the neighbouring piece of this layer fills that corner.
            seg.y2 -= T;
        }
        if (juntaAbajo == 0) {
            y1 -= T;
            seg.y1 -= T;
        } else if (juntaAbajo == 2) {
            // An inner corner: the layer on the adjoining segment takes up the first T of this
            // one, so the next layer starts higher.
            seg.y1 += T;
        } else if (izq) {
            // With any other bottom joint the side ends level with the old outline, and the
            // adjoining bottom segment is lengthened by T to meet the side in its new place. For a
            // left side that is the previous segment; the modulo takes segment 0 back to the last
            // one.
            contorno[size_t((iSeg + n - 1) % n)].x1 -= T;
        } else {
            contorno[size_t((iSeg + 1) % n)].x2 += T;
        }
    } else {
        const bool arriba = familiaArriba(t.S);
        const double d = arriba ? T : -T;
        (arriba ? y2 : y1) += d;
        seg.y1 += d;
        seg.y2 += d;
        // A top is walked left to right and a bottom right to left, so CI and CD change ends
        // between them.
        const int juntaIzq = t.S == 2 ? t.CI : t.CD;
        const int juntaDer = t.S == 2 ? t.CD : t.CI;
        if (juntaIzq == 0) {
            x1 -= T;
            seg.x1 -= T;
        } else {
            seg.x1 += T;
        }
        if (juntaDer == 0) {
            x2 += T;
            seg.x2 += T;
        } else {
            seg.x2 -= T;
        }
    }
    t.DibX1 = x1;
    t.DibY1 = y1;
    t.DibX2 = x2;
    t.DibY2 = y2;
    t.DibT = T;
}

// Counts the depth of a walk down the tree: a well-formed tree is never
// deeper than its slot count, so more means a loop in a damaged one.
struct Profundidad {
    // The destructor also runs when an abort unwinds the walk, so the per-thread counters that use
    // this return to their starting value.
    int& n;
    explicit Profundidad(int& c) : n(c) { ++n; }
    ~Profundidad() { --n; }
    Profundidad(const Profundidad&) = delete;
    Profundidad& operator=(const Profundidad&) = delete;
};

// Real coordinate of a side, with a bound on the walk up the tree.
double cotaAbsLado(const TEstructura& est, int E, int Z, int S, int profundidad)
{
    // Answers -1 when there is no position: an unused slot, a layer, a side outside 1 to 4, or a
    // walk deeper than the slot count.
    const TEstructuraElemento* el = est.Elementos().EnUso(E);
    if (!el || Datos_Estructura::EsCapa(el->Tipo) || S < 1 || S > 4 || profundidad > est.Elementos().Count())
        return -1;
    if (el->Tipo == deetModulosDivisor) {
        switch (S) {
        case 1: return est.ModuloL(Z);
        case 2: return est.ModuloT(Z);
        case 3: return est.ModuloR(Z);
        default: return est.ModuloB(Z);
        }
    }
    const int n = el->ZonasCount;
    const bool hor = el->ZonasHor;
    // Finds the separator that bounds the zone on side S, or -1 when that side is the element's
    // own edge. With three zones side by side, zone 1 has separator 0 on its left and 1 on its
    // right, while its top and bottom give -1. Stacked zones count upwards, so side 4 uses Z - 1
    // and side 2 uses Z.
    int separador = -1;
    switch (S) {
    case 1: separador = (Z == 0 || n <= 1 || !hor) ? -1 : Z - 1; break;
    case 3: separador = (Z == n - 1 || n < 2 || !hor) ? -1 : Z; break;
    case 4: separador = (Z == 0 || n < 2 || hor) ? -1 : Z - 1; break;
    default: separador = (Z == n - 1 || n <= 1 || hor) ? -1 : Z; break;
    }
    // The element's own edge lies where its parent zone has it, so the question goes up until a
    // separator or the modules element answers.
    if (separador < 0)
        return cotaAbsLado(est, el->ParentE, el->ParentZ, S, profundidad + 1);
    const TEstructuraCota* c = est.Cotas().Items(est.Cotas().IndexOf(E, separador));
    if (!c || !c->Valida())
        return -1;
    if (!c->EsRelativa)
        return c->ValorAbs;
    // A relative dimension needs both ends of the element. The start side of the first zone and
    // the end side of the last have no separator, so these two calls go straight to the parent.
    const double a = cotaAbsLado(est, E, 0, hor ? 1 : 4, profundidad + 1);
    const double b = cotaAbsLado(est, E, n - 1, hor ? 3 : 2, profundidad + 1);
    return c->Posicion(a, b);
}

} // namespace

// ---- Module drawing edges ----

double TEstructura::ModuloDibL(int M) const
{
    const TEstructuraModulo* m = Modulos(M);
    return m && M < FModulosCount ? m->DibX1 : -1;
}

double TEstructura::ModuloDibR(int M) const
{
    const TEstructuraModulo* m = Modulos(M);
    return m && M < FModulosCount ? m->DibX2 : -1;
}

double TEstructura::ModuloDibTL(int M) const
{
    if (M < 0 || M >= FModulosCount)
        return -1;
    // The lower of two neighbours, or both when level, draws its top across the divider, because
    // the divider ends at the lower top. With the boundary at 1000 the module starts at 1020 and
    // its top at 980, which is where the neighbour ends.
    const bool cruza = ModulosDivisoresHay(M - 1) && ModuloT(M) <= ModuloT(M - 1);
    return FModulos[size_t(M)].DibX1 - (cruza ? kGrosorDivisorModulos : 0);
}

double TEstructura::ModuloDibTR(int M) const
{
    if (M < 0 || M >= FModulosCount)
        return -1;
    const bool cruza = ModulosDivisoresHay(M) && ModuloT(M + 1) >= ModuloT(M);
    return FModulos[size_t(M)].DibX2 + (cruza ? kGrosorDivisorModulos : 0);
}

double TEstructura::ModuloDibBL(int M) const
{
    if (M < 0 || M >= FModulosCount)
        return -1;
    // Bottoms mirror the tops: the divider starts at the higher bottom, so the module with that
    // bottom covers it, and both do when level.
    const bool cruza = ModulosDivisoresHay(M - 1) && ModuloB(M) >= ModuloB(M - 1);
    return FModulos[size_t(M)].DibX1 - (cruza ? kGrosorDivisorModulos : 0);
}

double TEstructura::ModuloDibBR(int M) const
{
    if (M < 0 || M >= FModulosCount)
        return -1;
    const bool cruza = ModulosDivisoresHay(M) && ModuloB(M + 1) <= ModuloB(M);
    return FModulos[size_t(M)].DibX2 + (cruza ? kGrosorDivisorModulos : 0);
}

// ---- Layout pass ----

void TEstructura::CalcularDibujo()
{
    // The order matters: module edges first, then the outline built from them, then the layers
    // outwards from that outline, and last the elements inside each module.
    const int n = FModulosCount;
    // A layout without modules or with a measure that is not a number cannot be drawn.
    General::AbortIf(n < 1 || !std::isfinite(FAncho) || !std::isfinite(FAlto));
    for (const TEstructuraModulo& m : FModulos)
        General::AbortIf(!std::isfinite(m.Ancho) || !std::isfinite(m.Alto) || !std::isfinite(m.Suelo));

    FDibX1 = 0;
    FDibY1 = 0;
    FDibX2 = FAncho;
    FDibY2 = FAlto;
    const double medio = kGrosorDivisorModulos / 2;

    double x = 0;
    for (int i = 0; i < n; ++i) {
        TEstructuraModulo& m = FModulos[size_t(i)];
        // Two modules of 1000 with a divider between them are drawn from 0 to 980 and from 1020 to
        // 2000. x itself advances by the full width, so the thickness does not shift later
        // modules.
        m.DibX1 = x + (ModulosDivisoresHay(i - 1) ? medio : 0);
        m.DibX2 = x + m.Ancho - (ModulosDivisoresHay(i) ? medio : 0);
        m.DibY1 = m.Suelo;
        m.DibY2 = m.Suelo + m.Alto;
        x += m.Ancho;
    }

    TEstructuraElemento* modulos = FElementos.EnUso(FElementoPrimero);
    if (modulos) {
        modulos->DibT = kGrosorDivisorModulos;
        modulos->DibX1 = 0;
        modulos->DibY1 = 0;
        modulos->DibX2 = FAncho;
        modulos->DibY2 = FAlto;
        modulos->DibSeps.resize(size_t(n - 1), 0.0);
        double xSep = 0;
        for (int i = 0; i + 1 < n; ++i) {
            xSep += FModulos[size_t(i)].Ancho;
            // Kept for each boundary, with or without a divider; only the divider piece below
            // depends on there being one.
            modulos->DibSeps[size_t(i)] = xSep;
            if (!ModulosDivisoresHay(i))
                continue;
            if (TEstructuraElementoTrozo* t = FElementos.Trozos(FElementoPrimero, i, 5)) {
                t->DibT = kGrosorDivisorModulos;
                t->DibX1 = xSep - medio;
                t->DibX2 = xSep + medio;
                // The divider covers only the height that both modules share: modules from 0 to
                // 2100 and from 900 to 2000 give 900 to 2000.
                t->DibY1 = std::max(ModuloB(i), ModuloB(i + 1));
                t->DibY2 = std::min(ModuloT(i), ModuloT(i + 1));
            }
        }
    }

    // The outline of the row of modules, clockwise from the left side of module 0.
    std::vector<Frame> contorno;
    contorno.reserve(size_t(4 * n + 2));
    contornoAdd(contorno, vertical(0, 1, ModuloDibL(0), ModuloB(0), ModuloT(0)));
    for (int i = 0; i < n; ++i) {
        // A step belongs to the taller module: side 8 when it rises to the left of module i, side
        // 11 when it drops to the right. Level tops add no step, which lets contornoAdd join them.
        if (i > 0 && ModuloT(i) > ModuloT(i - 1))
            contornoAdd(contorno, vertical(i, 8, ModuloDibTL(i), ModuloT(i - 1), ModuloT(i)));
        contornoAdd(contorno, horizontal(i, 2, ModuloDibTL(i), ModuloDibTR(i), ModuloT(i)));
        if (i < n - 1 && ModuloT(i + 1) < ModuloT(i))
            contornoAdd(contorno, vertical(i, 11, ModuloDibTR(i), ModuloT(i + 1), ModuloT(i)));
    }
    contornoAdd(contorno, vertical(n - 1, 3, ModuloDibR(n - 1), ModuloB(n - 1), ModuloT(n - 1)));
    // Bottoms are walked from right to left to stay clockwise; colocaTrozo relies on that order to
    // find neighbours. Here the steps, 12 and 7, belong to the module that reaches lower.
    for (int i = n - 1; i >= 0; --i) {
        if (i < n - 1 && ModuloB(i + 1) > ModuloB(i))
            contornoAdd(contorno, vertical(i, 12, ModuloDibBR(i), ModuloB(i), ModuloB(i + 1)));
        contornoAdd(contorno, horizontal(i, 4, ModuloDibBL(i), ModuloDibBR(i), ModuloB(i)));
        if (i > 0 && ModuloB(i - 1) > ModuloB(i))
            contornoAdd(contorno, vertical(i, 7, ModuloDibBL(i), ModuloB(i), ModuloB(i - 1)));
    }

    // The parents of the modules element are the layers around it, so going up the tree means
    // going outwards.
    int capa = modulos ? modulos->ParentE : -1;
    if (FModulosCajonHay && modulos) {
        const double grosor = GrosorDibujo(deetModulosCajon);
        if (TEstructuraElemento* cajon = FElementos.EnUso(modulos->ParentE)) {
            cajon->DibT = grosor;
            cajon->DibX1 = 0;
            cajon->DibY1 = FAlto;
            cajon->DibX2 = FAncho;
            cajon->DibY2 = FAlto + grosor;
            for (TEstructuraElementoTrozo& t : cajon->Trozos) {
                t.DibT = grosor;
                t.DibX1 = 0;
                t.DibY1 = FAlto;
                t.DibX2 = FAncho;
                t.DibY2 = FAlto + grosor;
            }
            capa = cajon->ParentE;
        }
        // The height of the box counts even when its element is not in use, and the outline is
        // raised with it so that the layers pass over the box.
        FDibY2 = FAlto + grosor;
        // Every module top is at one height under a box: segments 0, 1 and 2
        // are the left side, the single top and the right side.
        if (contorno.size() >= 3) {
            contorno[0].y2 += grosor;
            contorno[1].y1 += grosor;
            contorno[1].y2 += grosor;
            contorno[2].y2 += grosor;
        }
    }

    for (int vueltas = 0; capa >= 0 && vueltas < FElementos.Count(); ++vueltas) {
        TEstructuraElemento* el = FElementos.EnUso(capa);
        if (!el)
            break;
        const double grosor = GrosorDibujo(el->Tipo);
        el->DibT = grosor;
        // The box starts at the origin and only grows, so it takes in 0, 0 as well as the pieces.
        el->DibX1 = el->DibY1 = el->DibX2 = el->DibY2 = 0;
        for (TEstructuraElementoTrozo& t : el->Trozos) {
            // A piece is found by its module and side. For a joined top or bottom the key is the
            // leftmost module, so a piece that names another module of the run finds nothing and
            // aborts.
            const auto seg = std::find_if(contorno.begin(), contorno.end(),
                                          [&](const Frame& f) { return f.Z == t.Z && f.S == t.S; });
            if (seg == contorno.end())
                General::AbortMsg(QStringLiteral("Error interno"));
            // The segment moves out with each piece, so layers stack: with thicknesses 50 and 30,
            // a left side goes from 0 to -50 and then to -80.
            colocaTrozo(contorno, int(seg - contorno.begin()), t, grosor);
            incluye(el->DibX1, el->DibY1, el->DibX2, el->DibY2, t);
            incluye(FDibX1, FDibY1, FDibX2, FDibY2, t);
        }
        capa = el->ParentE;
    }

    if (modulos)
        for (int i = 0; i < n && i < int(modulos->Childs.size()); ++i) {
            const TEstructuraModulo& m = FModulos[size_t(i)];
            calculaDibujoElemento(FElementos.Items(FElementoPrimero)->Childs[size_t(i)],
                                  {m.DibX1, m.DibY1, m.DibX2, m.DibY2});
        }
}

void TEstructura::calculaDibujoElemento(int E, const TEstructuraRect& R)
{
    // Counts the nested calls on this thread; more of them than there are slots means that a child
    // leads back to an ancestor.
    static thread_local int nivel = 0;
    const Profundidad guarda(nivel);

    TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return;
    General::AbortIf(nivel > FElementos.Count());
    el->DibX1 = R.x1;
    el->DibY1 = R.y1;
    el->DibX2 = R.x2;
    el->DibY2 = R.y2;
    el->DibT = GrosorDibujo(el->Tipo);
    General::AbortIf(!rectDibujable(R));
    if (el->Forma == deef_Hueco || el->Forma == deef_Relleno)
        General::AbortIf(R.x2 - R.x1 < kMinimoHueco || R.y2 - R.y1 < kMinimoHueco);

    el->DibSeps.resize(size_t(std::max(el->ZonasCount - 1, 0)), 0.0);
    const double a = el->ZonasHor ? R.x1 : R.y1;
    const double b = el->ZonasHor ? R.x2 : R.y2;
    for (int i = 0; i + 1 < el->ZonasCount; ++i) {
        const TEstructuraCota* c = FCotas.Items(FCotas.IndexOf(E, i));
        if (!c)
            continue;
        // A dimension that is not valid never reaches a division.
        General::AbortIf(!c->Valida());
        // Placed between the drawn edges, which already exclude the thickness of what surrounds
        // the element, so it can differ from the real position that GetCotaAbsLado gives.
        el->DibSeps[size_t(i)] = c->Posicion(a, b);
    }
    // GetRectIntZona reads the rectangle, thickness and separators stored above, so the children
    // have to come last.
    const std::vector<int> hijos = el->Childs;
    for (int z = 0; z < int(hijos.size()); ++z)
        calculaDibujoElemento(hijos[size_t(z)], GetRectIntZona(E, z));
}

// ---- Zone rectangles ----

TEstructuraRect TEstructura::GetRectExtZona(int E, int Z) const
{
    // The zone up to the centre lines of its separators, profiles included. An element from 0 to
    // 1000 with a separator at 400 gives 0 to 400 and 400 to 1000. An element without zones
    // accepts any Z and gives its whole rectangle.
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || el->Forma == deef_Irregular || (el->ZonasCount > 0 && (Z < 0 || Z >= el->ZonasCount)))
        return kRectNulo;
    TEstructuraRect r = el->DibRect();
    const int n = el->ZonasCount;
    if (n >= 2 && int(el->DibSeps.size()) >= n - 1) {
        double& desde = el->ZonasHor ? r.x1 : r.y1;
        double& hasta = el->ZonasHor ? r.x2 : r.y2;
        if (Z > 0)
            desde = el->DibSeps[size_t(Z - 1)];
        if (Z < n - 1)
            hasta = el->DibSeps[size_t(Z)];
    }
    return r;
}

TEstructuraRect TEstructura::GetRectIntZona(int E, int Z) const
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || el->Forma == deef_Irregular || (el->ZonasCount > 0 && (Z < 0 || Z >= el->ZonasCount)))
        return kRectNulo;
    TEstructuraRect r = GetRectExtZona(E, Z);
    const double T = el->DibT;
    // A divider takes room only between zones, half on each side: with thickness 40 and a
    // separator at 500, one zone ends at 480 and the next starts at 520. Its outer edges take
    // nothing.
    if (el->Forma == deef_DivisorV || el->Forma == deef_DivisorH) {
        double& desde = el->Forma == deef_DivisorV ? r.x1 : r.y1;
        double& hasta = el->Forma == deef_DivisorV ? r.x2 : r.y2;
        if (Z > 0)
            desde += T / 2;
        if (Z < el->ZonasCount - 1)
            hasta -= T / 2;
        return r;
    }
    // Other shapes lose the full thickness on each side they have, in each zone separately, so two
    // neighbouring zones with sides 1 and 3 have two profiles between them.
    if (Datos_Estructura::FormaTieneLado(el->Forma, 1))
        r.x1 += T;
    if (Datos_Estructura::FormaTieneLado(el->Forma, 3))
        r.x2 -= T;
    if (Datos_Estructura::FormaTieneLado(el->Forma, 2))
        r.y2 -= T;
    if (Datos_Estructura::FormaTieneLado(el->Forma, 4))
        r.y1 += T;
    return r;
}

// ---- Real positions ----

double TEstructura::GetCotaAbsLado(int E, int Z, int S) const
{
    return cotaAbsLado(*this, E, Z, S, 0);
}

TEstructuraRect TEstructura::GetRectAbs(int E) const
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return kRectNulo;
    // Zone 0 holds the left and bottom edges and the last zone the right and top ones, whichever
    // way the zones run. An element without zones passes -1 here, and the walk goes on to its
    // parent.
    const int ultima = el->ZonasCount - 1;
    return {GetCotaAbsLado(E, 0, 1), GetCotaAbsLado(E, 0, 4), GetCotaAbsLado(E, ultima, 3),
            GetCotaAbsLado(E, ultima, 2)};
}

// ---- Hit test ----

void TEstructura::ElementoFromWorld(double x, double y, int& E, int& Z, int& S) const
{
    E = Z = S = -1;
    if (!elementoFromWorldEn(FElementoPrimero, x, y, E, Z, S))
        E = Z = S = -1;
}

bool TEstructura::elementoFromWorldEn(int E, double x, double y, int& rE, int& rZ, int& rS) const
{
    static thread_local int nivel = 0;
    const Profundidad guarda(nivel);
    if (nivel > FElementos.Count() + 1)
        return false;
    // Layers are tried from the innermost outwards; a bound stops a parent loop.
    for (int vueltas = 0; vueltas <= FElementos.Count(); ++vueltas) {
        const TEstructuraElemento* el = FElementos.EnUso(E);
        if (!el)
            return false;
        const bool esModulos = el->Tipo == deetModulosDivisor;
        if (!esModulos && !Datos_Estructura::EsCapa(el->Tipo))
            break;
        // Pieces are tried before the modules, so a divider is hit before what lies beside it.
        // When a module claims nothing, the search moves on to the parent layer.
        for (const TEstructuraElementoTrozo& t : el->Trozos)
            if (trozoContiene(t, x, y)) {
                rE = E;
                rZ = t.Z;
                rS = t.S;
                return true;
            }
        if (esModulos)
            for (int i = 0; i < FModulosCount && i < int(el->Childs.size()); ++i) {
                const TEstructuraModulo& m = FModulos[size_t(i)];
                if (contiene(m.DibX1, m.DibY1, m.DibX2, m.DibY2, x, y) &&
                    elementoFromWorldEn(el->Childs[size_t(i)], x, y, rE, rZ, rS))
                    return true;
            }
        E = el->ParentE;
    }

    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || !contiene(el->DibRect(), x, y))
        return false;
    // Openings and fillings have no sides to hit, so they answer with zone 0 and side 0 for the
    // whole area.
    if (el->Forma == deef_Hueco || el->Forma == deef_Relleno) {
        rE = E;
        rZ = 0;
        rS = 0;
        return true;
    }
    for (int z = 0; z < el->ZonasCount; ++z) {
        const TEstructuraRect interior = GetRectIntZona(E, z);
        const TEstructuraRect exterior = GetRectExtZona(E, z);
        if (contiene(interior, x, y)) {
            // The test against E keeps an element listed as its own child from being entered
            // again.
            if (z < int(el->Childs.size()) && el->Childs[size_t(z)] != E &&
                elementoFromWorldEn(el->Childs[size_t(z)], x, y, rE, rZ, rS))
                return true;
            continue;
        }
        if (!contiene(exterior, x, y))
            continue;
        // Outside the interior but inside the exterior means on a profile. In a corner the first
        // test decides: left wins over top and bottom, top over right, and right over bottom.
        int lado = 0;
        if (x < interior.x1)
            lado = 1;
        else if (y > interior.y2)
            lado = 2;
        else if (x > interior.x2)
            lado = 3;
        else if (y < interior.y1)
            lado = 4;
        int zona = z;
        // A divider is reported by its separator: separator k lies between zones k and k + 1, so a
        // hit on the left or bottom edge of zone 1 gives 0. Side 5 stands for a vertical divider
        // and 6 for a horizontal one.
        if (el->Forma == deef_DivisorV || el->Forma == deef_DivisorH) {
            if (lado == 1 || lado == 4)
                --zona;
            lado = el->Forma == deef_DivisorV ? 5 : 6;
        }
        rE = E;
        rZ = zona;
        rS = lado;
        return true;
    }
    return false;
}

// ---- Accepted contents ----

bool TEstructura::ElementoAceptaIns(int E, int Z, int S, TDatosEstructura_ModoContenidos Contenido) const
{
    Q_UNUSED(Z);
    Q_UNUSED(S);
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return false;
    const TDatosEstructura_ElementoTipo t = el->Tipo;
    // The range test on the type depends on the order of the enum values; a value added between
    // those two is accepted too.
    const bool perfiles1 = t == deetModulosDivisor || t == deetModulosTapajuntas || t == deetModulosPrecerco ||
                           t == deetGuia || t == deetTapajuntas || t == deetRecogeVierte || t == deetCerco ||
                           t == deetDivisor || (t >= deetHojaCorredera && t <= deetHojaPlegable) ||
                           t == deetJunquillo || t == deetAcople;
    switch (Contenido) {
    case demcPerfiles1: return perfiles1;
    case demcPerfiles2:
    case demcAccesorios: return perfiles1 || t == deetModulosCajon;
    case demcPaneles: return t == deetVidrio || t == deetPanel || t == deetLamas || t == deetVidrioFrailero;
    case demcCajones: return t == deetModulosCajon || t == deetCajon;
    default: return false;
    }
}

} // namespace talvex
