// The module layer of the tree: SetModulos builds a new layout, ChangeModulos
// changes the layout and keeps what the modules hold; the outline pieces of
// the cover-strip and sub-frame layers follow the row of modules clockwise.
#include "structure/Estructura.h"

#include "structure/Datos_Estructura.h"

#include <algorithm>

namespace talvex {

using namespace Datos;

namespace {

// Top of a module above the zero level: floor 900 with height 1100 gives 2000. Tops are compared
// exactly, without a tolerance, when the outline is built.
double topeModulo(const TEstructuraModulo& m) { return m.Suelo + m.Alto; }

// For each gap, whether the next module's floor (top) lies below this one's.
bool escalonesDifieren(const std::vector<TEstructuraModulo>& a, const std::vector<TEstructuraModulo>& b)
{
    // Only strictly lower counts, so level and higher fall together: tops 2000, 2000 changed to
    // 2000, 2100 give no difference here. ChangeModulos finds that change by comparing the outline
    // pieces of the existing layers.
    for (size_t i = 0; i + 1 < a.size() && i + 1 < b.size(); ++i) {
        if ((a[i + 1].Suelo < a[i].Suelo) != (b[i + 1].Suelo < b[i].Suelo))
            return true;
        if ((topeModulo(a[i + 1]) < topeModulo(a[i])) != (topeModulo(b[i + 1]) < topeModulo(b[i])))
            return true;
    }
    return false;
}

// The pieces of a cover-strip or sub-frame layer round the row of modules,
// clockwise; Abajo: the layer also runs along the bottom.
std::vector<TEstructuraElementoTrozo> trozosContorno(const std::vector<TEstructuraModulo>& Modulos, bool Abajo)
{
    // The walk goes up the left side, along the tops from left to right, down the right side and
    // back along the bottoms. The end codes CI and CD are 0 at an outward corner, 2 at an inward
    // corner of a step and 1 at a foot with no bottom piece. Two modules at floor 0 with tops 2000
    // and 2400 and Abajo false give sides 1, 2, 8, 2, 3, the first with CI 1 and the last with CD
    // 1.
    std::vector<TEstructuraElementoTrozo> r;
    const int n = int(Modulos.size());
    if (n < 1)
        return r;
    auto T = [&](int i) { return topeModulo(Modulos[size_t(i)]); };
    auto B = [&](int i) { return Modulos[size_t(i)].Suelo; };
    // A raised module gets its bottom piece even when the layer as a whole leaves the bottom open;
    // only a floor of exactly 0 can go without.
    auto conAbajo = [&](int i) { return Abajo || B(i) != 0; };
    auto pieza = [&](int Z, int S, int ZF, int CI, int CD) {
        TEstructuraElementoTrozo t;
        t.Z = Z;
        t.S = S;
        t.ZF = ZF;
        t.CI = CI;
        t.CD = CD;
        r.push_back(t);
    };

    pieza(0, 1, 0, conAbajo(0) ? 0 : 1, 0);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && T(i - 1) < T(i))
            pieza(i, 8, i, 2, 0);
        // With level tops no step piece lies between, so the last piece is still the previous
        // module's top and is just lengthened: three level modules give one piece with Z 0 and ZF
        // 2.
        if (i > 0 && T(i) == T(i - 1))
            r.back().ZF = i;
        else
            pieza(i, 2, i, (i == 0 || T(i - 1) < T(i)) ? 0 : 2, 0);
        r.back().CD = (i == n - 1 || T(i + 1) <= T(i)) ? 0 : 2;
        if (i < n - 1 && T(i + 1) < T(i))
            pieza(i, 11, i, 0, 2);
    }
    pieza(n - 1, 3, n - 1, 0, conAbajo(n - 1) ? 0 : 1);
    // Right to left, so a bottom piece is begun at its ZF and lengthened by lowering Z; Z stays
    // the leftmost module, as along the tops.
    for (int i = n - 1; i >= 0; --i) {
        if (i < n - 1 && B(i + 1) > B(i))
            pieza(i, 12, i, 2, conAbajo(i) ? 0 : 1);
        if (conAbajo(i)) {
            if (i < n - 1 && B(i) == B(i + 1))
                r.back().Z = i;
            else
                pieza(i, 4, i, (i == n - 1 || B(i + 1) > B(i)) ? 0 : 2, 0);
            r.back().CD = (i == 0 || B(i - 1) >= B(i)) ? 0 : 2;
        }
        if (i > 0 && B(i - 1) > B(i))
            pieza(i, 7, i, conAbajo(i) ? 0 : 1, 2);
    }
    return r;
}

bool mismasPiezas(const std::vector<TEstructuraElementoTrozo>& a, const std::vector<TEstructuraElementoTrozo>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.Z == y.Z && x.S == y.S && x.ZF == y.ZF && x.CI == y.CI && x.CD == y.CD;
    });
}

} // namespace

// Left edge as the sum of the widths before M, or -1 when there is no such module. Widths 800 and
// 600 give 0 and 800.
double TEstructura::ModuloL(int M) const
{
    if (M < 0 || M >= FModulosCount)
        return -1;
    double x = 0;
    for (int i = 0; i < M; ++i)
        x += FModulos[size_t(i)].Ancho;
    return x;
}

double TEstructura::ModuloR(int M) const
{
    if (M < 0 || M >= FModulosCount)
        return -1;
    // Counted back from the total width, so the last module ends exactly at FAncho; FAncho must
    // therefore match the widths, which setModulosDatos sees to.
    double x = FAncho;
    for (int i = M + 1; i < FModulosCount; ++i)
        x -= FModulos[size_t(i)].Ancho;
    return x;
}

double TEstructura::ModuloB(int M) const
{
    return M >= 0 && M < FModulosCount ? FModulos[size_t(M)].Suelo : -1;
}

double TEstructura::ModuloT(int M) const
{
    return M >= 0 && M < FModulosCount ? topeModulo(FModulos[size_t(M)]) : -1;
}

void TEstructura::TrozoAdd(int E, int Z, int S, int ZF, int CI, int CD, bool ConContenido)
{
    TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el || el->Forma != deef_Irregular)
        return;
    TEstructuraElementoTrozo t;
    t.Z = Z;
    t.S = S;
    t.ZF = ZF;
    t.CI = CI;
    t.CD = CD;
    el->Trozos.push_back(t);
    if (!ConContenido)
        return;
    // The piece also gets a place for its article: an entry in FCajones for the box layer, else a
    // profile under E, Z and S. An end code of 2 becomes a true flag, so side 8 with codes 2 and 0
    // passes true and false.
    if (el->Tipo == deetModulosCajon)
        FCajones.Add(E, QString(), false);
    else
        FPerfiles1.Add(E, Z, S, QString(), dpuUnknow, QString(), dpcUnknow, dpcUnknow, CI == 2, CD == 2, dptaUnknow,
                       false, false);
}

// Z is the number of the gap, that is of the module on its left; a gap without a divider gets no
// piece.
void TEstructura::anadeTrozosDivisores()
{
    for (int i = 0; i + 1 < FModulosCount; ++i)
        if (ModulosDivisoresHay(i))
            TrozoAdd(FElementoPrimero, i, 5, i, 1, 1, true);
}

void TEstructura::anadeTrozosContorno(int E, bool Abajo)
{
    for (const TEstructuraElementoTrozo& t : trozosContorno(FModulos, Abajo))
        TrozoAdd(E, t.Z, t.S, t.ZF, t.CI, t.CD, true);
}

// Wraps the modules element from the inside out: box, cover strips, sub-frame, each only if
// present. FElementoPrimero stays the modules element while exterior moves out with each new
// layer, so changing the order of the blocks changes which layer holds which.
void TEstructura::construyeCapas()
{
    int exterior = FElementoPrimero;
    auto envuelve = [&](TDatosEstructura_ElementoTipo Tipo) {
        const int e = FElementos.Add(-1, deef_Irregular, Tipo, {}, -1, -1, 1, false);
        FElementos.Items(e)->Childs[0] = exterior;
        TEstructuraElemento* dentro = FElementos.Items(exterior);
        dentro->ParentE = e;
        dentro->ParentZ = 0;
        exterior = e;
        return e;
    };
    if (FModulosCajonHay) {
        const int e = envuelve(deetModulosCajon);
        TrozoAdd(e, 0, 2, 0, 1, 1, true);
    }
    if (FModulosTapajuntasHay)
        anadeTrozosContorno(envuelve(deetModulosTapajuntas), FModulosTapajuntasAbajo);
    if (FModulosPrecercoHay)
        anadeTrozosContorno(envuelve(deetModulosPrecerco), FModulosPrecercoAbajo);
}

void TEstructura::setModulosDatos(int Count, const std::vector<bool>& DivisoresHay, bool CajonHay,
                                  bool TapajuntasHay, bool TapajuntasAbajo, bool PrecercoHay, bool PrecercoAbajo,
                                  const std::vector<TEstructuraModulo>& Modulos)
{
    Count = std::clamp(Count, 0, int(Modulos.size()));
    FModulosCount = Count;
    // One flag for each gap; flags left out by the caller count as no divider, and surplus ones
    // are ignored.
    FModulosDivisoresHay.assign(size_t(std::max(Count - 1, 0)), false);
    for (size_t i = 0; i < FModulosDivisoresHay.size() && i < DivisoresHay.size(); ++i)
        FModulosDivisoresHay[i] = DivisoresHay[i];
    FModulosCajonHay = CajonHay;
    FModulosTapajuntasHay = TapajuntasHay;
    FModulosTapajuntasAbajo = TapajuntasAbajo;
    FModulosPrecercoHay = PrecercoHay;
    FModulosPrecercoAbajo = PrecercoAbajo;
    FModulos.assign(Modulos.begin(), Modulos.begin() + Count);
    FAncho = 0;
    FAlto = 0;
    for (const TEstructuraModulo& m : FModulos) {
        FAncho += m.Ancho;
        FAlto = std::max(FAlto, topeModulo(m));
    }
}

void TEstructura::SetModulos(int Count, const std::vector<bool>& DivisoresHay, bool CajonHay, bool TapajuntasHay,
                             bool TapajuntasAbajo, bool PrecercoHay, bool PrecercoAbajo,
                             const std::vector<TEstructuraModulo>& Modulos)
{
    ClearAll(false);
    // The data come before the elements, because the pieces and layers below are worked out from
    // FModulos and the flags.
    setModulosDatos(Count, DivisoresHay, CajonHay, TapajuntasHay, TapajuntasAbajo, PrecercoHay, PrecercoAbajo,
                    Modulos);
    FElementoPrimero = 0;
    FElementos.Add(0, deef_Irregular, deetModulosDivisor, {}, -1, -1, FModulosCount, true);
    anadeTrozosDivisores();
    construyeCapas();
    for (int i = 0; i < FModulosCount; ++i)
        ElementoAddHijo(-1, deef_Hueco, false, 0, i, FElementoPrimero, {}, deetHueco);
    CalcularDibujo();
}

void TEstructura::ChangeModulos(int Count, const std::vector<bool>& DivisoresHay, bool CajonHay,
                                bool TapajuntasHay, bool TapajuntasAbajo, bool PrecercoHay, bool PrecercoAbajo,
                                const std::vector<TEstructuraModulo>& Modulos)
{
    Count = std::clamp(Count, 0, int(Modulos.size()));
    // Old and new are compared here, before setModulosDatos overwrites the members that hold the
    // old layout.
    const int antes = FModulosCount;
    bool divisoresCambian = Count != antes;
    for (int i = 0; !divisoresCambian && i + 1 < Count; ++i)
        divisoresCambian = (i < int(DivisoresHay.size()) && DivisoresHay[size_t(i)]) != ModulosDivisoresHay(i);
    bool capasCambian = Count != antes || CajonHay != FModulosCajonHay ||
                              TapajuntasHay != FModulosTapajuntasHay || TapajuntasAbajo != FModulosTapajuntasAbajo ||
                              PrecercoHay != FModulosPrecercoHay || PrecercoAbajo != FModulosPrecercoAbajo ||
                              (Count >= 2 && escalonesDifieren(FModulos, Modulos));

    FCalc.CalcOk = FCalc.CalcPresupOk = false;
    setModulosDatos(Count, DivisoresHay, CajonHay, TapajuntasHay, TapajuntasAbajo, PrecercoHay, PrecercoAbajo,
                    Modulos);

    const int e0 = FElementoPrimero;
    if (!FElementos.EnUso(e0))
        return;
    // A layer whose outline pieces no longer follow the modules (a top or a
    // floor now level with its neighbour, or a module raised off the floor)
    // is built again too.
    std::vector<int> capas;
    // Layers are gathered from the inside out by their parent links; the limit by element count
    // ends the loop even if the links formed a ring.
    for (const TEstructuraElemento* el = FElementos.EnUso(FElementos.Items(e0)->ParentE);
         el && int(capas.size()) < FElementos.Count(); el = FElementos.EnUso(el->ParentE)) {
        capas.push_back(el->E);
        if (el->Tipo == deetModulosTapajuntas || el->Tipo == deetModulosPrecerco)
            capasCambian = capasCambian ||
                           !mismasPiezas(el->Trozos, trozosContorno(FModulos, el->Tipo == deetModulosTapajuntas
                                                                                 ? FModulosTapajuntasAbajo
                                                                                 : FModulosPrecercoAbajo));
    }
    if (divisoresCambian) {
        ContenidoActualiza(e0, false);
        FElementos.Items(e0)->Trozos.clear();
        anadeTrozosDivisores();
    }
    if (Count > antes) {
        TEstructuraElemento* el = FElementos.Items(e0);
        el->ZonasCount = Count;
        // Zones are added at the end, so the modules that stay keep their numbers and children;
        // the new places must exist before each gets its hueco.
        el->Childs.resize(size_t(Count), -1);
        el->DibSeps.resize(size_t(Count - 1), 0.0);
        for (int z = antes; z < Count; ++z)
            ElementoAddHijo(-1, deef_Hueco, false, 0, z, e0, {}, deetHueco);
    } else if (Count < antes) {
        // A copy, so the loop does not depend on what ElementoElimina does to the list it came
        // from.
        const std::vector<int> hijos = FElementos.Items(e0)->Childs;
        for (int z = Count; z < int(hijos.size()); ++z)
            ElementoElimina(hijos[size_t(z)], true);
        TEstructuraElemento* el = FElementos.Items(e0);
        el->ZonasCount = Count;
        el->Childs.resize(size_t(Count));
        el->DibSeps.resize(size_t(std::max(Count - 1, 0)));
    }
    if (capasCambian) {
        TEstructuraElemento* modulos = FElementos.Items(e0);
        // Cleared first, since construyeCapas sets the parent only when it wraps a layer round the
        // modules; with no layer wanted they must stay the outermost element.
        modulos->ParentE = modulos->ParentZ = -1;
        for (int e : capas)
            ElementoElimina(e, false);
        construyeCapas();
    }
    CalcularDibujo();
}

} // namespace talvex
