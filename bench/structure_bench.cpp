// The layout pass plus one hit test on a structure of about 50 elements, as
// the design control runs them on every mouse action (goal: under 0.5 ms).
#include "BenchGoals.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Elementos.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

using namespace talvex;
using namespace talvex::Datos;

namespace {

int pon(TEstructura& est, int P, int Z, TDatosEstructura_ElementoForma forma, TDatosEstructura_ElementoTipo tipo,
        int zonas, bool hor)
{
    est.ElementoSuprime(est.Elementos().Items(P)->Childs[size_t(Z)], true);
    const int e = est.Elementos().Add(-1, forma, tipo, {}, P, Z, zonas, hor);
    est.Elementos().Items(P)->Childs[size_t(Z)] = e;
    for (int z = 0; z < zonas; ++z)
        est.ElementoHuecoAdd(e, z);
    for (int k = 0; k + 1 < zonas; ++k)
        est.Cotas().Add(e, k, true, 0, k + 1, zonas, QString());
    return e;
}

// Six modules with divisors, cover strip and sub-frame; in each module a
// frame, a two-zone divisor, and in each zone a sash with bead and fill:
// 51 elements.
void construye(TEstructura& est)
{
    std::vector<TEstructuraModulo> mods(6);
    for (TEstructuraModulo& m : mods) {
        m.Ancho = 750;
        m.Alto = 1400;
    }
    est.SetModulos(6, {true, true, true, true, true}, false, true, true, true, true, mods);
    for (int m = 0; m < 6; ++m) {
        const int cerco = pon(est, 0, m, deef_Recuadro, deetCerco, 1, false);
        const int div = pon(est, cerco, 0, deef_DivisorH, deetDivisor, 2, false);
        const int hoja = pon(est, div, 1, deef_Recuadro, deetHojaOscilo, 1, false);
        const int junq = pon(est, hoja, 0, deef_Recuadro, deetJunquillo, 1, false);
        pon(est, junq, 0, deef_Relleno, deetVidrio, 0, false);
        const int hoja2 = pon(est, div, 0, deef_Recuadro, deetHojaAbisagrada, 1, false);
        const int junq2 = pon(est, hoja2, 0, deef_Recuadro, deetJunquillo, 1, false);
        pon(est, junq2, 0, deef_Relleno, deetPanel, 0, false);
    }
    est.CalcularDibujo();
}

// The elements in use, and the fills (glass and panel) whose drawn centre
// lies in the module that holds them: six of 750 side by side.
int enUso(const TEstructura& est)
{
    int n = 0;
    for (int e = 0; e < est.Elementos().Count(); ++e)
        n += est.Elementos().EnUso(e) ? 1 : 0;
    return n;
}

// The module of element e: the zone of the root it hangs from.
int moduloDe(const TEstructura& est, int e)
{
    while (est.Elementos().Items(e)->ParentE != est.ElementoPrimero())
        e = est.Elementos().Items(e)->ParentE;
    return est.Elementos().Items(e)->ParentZ;
}

int rellenosEnSuModulo(const TEstructura& est)
{
    int n = 0;
    for (int e = 0; e < est.Elementos().Count(); ++e) {
        const TEstructuraElemento* el = est.Elementos().EnUso(e);
        if (!el || (el->Tipo != deetVidrio && el->Tipo != deetPanel))
            continue;
        const int modulo = moduloDe(est, e);
        const double x = (el->DibX1 + el->DibX2) / 2, y = (el->DibY1 + el->DibY2) / 2;
        n += x > modulo * 750 && x < (modulo + 1) * 750 && y > 0 && y < 1400 && el->DibX2 > el->DibX1
             && el->DibY2 > el->DibY1;
    }
    return n;
}

// The fills laid out as the six equal modules ask, worked out from the
// structure's own symmetry apart from the layout's figures: the four inner
// modules (a divisor on either side) each the second moved by 750 a module,
// the first and the last each the other mirrored about the middle (4,500).
// Those of the 12 fills whose drawn box is so.
int rellenosComoSusIguales(const TEstructura& est)
{
    struct Caja {
        double x1, y1, x2, y2;
    };
    std::map<std::pair<int, int>, Caja> cajas;   // (module, kind) -> box
    for (int e = 0; e < est.Elementos().Count(); ++e) {
        const TEstructuraElemento* el = est.Elementos().EnUso(e);
        if (!el || (el->Tipo != deetVidrio && el->Tipo != deetPanel))
            continue;
        cajas[{moduloDe(est, e), int(el->Tipo)}] = {el->DibX1, el->DibY1, el->DibX2, el->DibY2};
    }
    const auto igual = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    int n = 0;
    for (const auto& [clave, c] : cajas) {
        const auto [m, tipo] = clave;
        if (m >= 1 && m <= 4) {
            const auto par = cajas.find({1, tipo});
            n += par != cajas.end() && igual(c.x1, par->second.x1 + 750 * (m - 1))
                 && igual(c.x2, par->second.x2 + 750 * (m - 1)) && igual(c.y1, par->second.y1) && igual(c.y2, par->second.y2);
        } else {
            const auto par = cajas.find({5 - m, tipo});
            n += par != cajas.end() && igual(c.x1, 4500 - par->second.x2) && igual(c.x2, 4500 - par->second.x1)
                 && igual(c.y1, par->second.y1) && igual(c.y2, par->second.y2);
        }
    }
    return n;
}

// The hit tests of the sweep the benchmark moves along: x from 100 by 97 up
// to 4,400 at mid height, all over the drawing.
constexpr int kGolpes = (4400 - 100) / 97 + 1;

// The drawn places of every element wiped, as before any layout: a pass
// that did not lay the structure out again leaves them so.
void borraDibujo(TEstructura& est)
{
    for (int e = 0; e < est.Elementos().Count(); ++e)
        if (est.Elementos().EnUso(e)) {
            TEstructuraElemento* el = est.Elementos().Items(e);
            el->DibX1 = el->DibY1 = el->DibX2 = el->DibY2 = 0;
            el->DibSeps.assign(el->DibSeps.size(), 0);
        }
}

void BM_CalcularDibujoYGolpe(benchmark::State& state)
{
    TEstructura est;
    construye(est);
    double x = 100;
    // Each pass lays out a structure whose drawing was wiped before it
    // (outside the timing): the fills it placed and whether its hit found
    // an element, the fewest of the passes.
    talvex::bench::EachPass colocados, encontrados, comoSusIguales;
    for (auto _ : state) {
        state.PauseTiming();
        borraDibujo(est);
        state.ResumeTiming();
        est.CalcularDibujo();
        int e, z, s;
        est.ElementoFromWorld(x, 700, e, z, s);
        benchmark::DoNotOptimize(e);
        x = x > 4400 ? 100 : x + 97;
        state.PauseTiming();
        colocados.did(rellenosEnSuModulo(est));
        comoSusIguales.did(rellenosComoSusIguales(est));
        encontrados.did(e >= 0);
        state.ResumeTiming();
    }
    colocados.set(state, "rellenos_cada_pasada");
    comoSusIguales.set(state, "rellenos_como_sus_iguales");
    encontrados.set(state, "golpe_cada_pasada");
    // The layout as the timed part left it, and the sweep once over it.
    int golpes = 0;
    for (int k = 0; k < kGolpes; ++k) {
        int e, z, s;
        est.ElementoFromWorld(100 + 97 * k, 700, e, z, s);
        golpes += e >= 0;
    }
    state.counters["elementos"] = enUso(est);
    state.counters["rellenos"] = rellenosEnSuModulo(est);
    state.counters["golpes"] = golpes;
}
BENCHMARK(BM_CalcularDibujoYGolpe)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_CalcularDibujoYGolpe", "<", 500, "layout pass and hit test");
// construye: the modules, the cover strip and sub-frame layers round them,
// and 8 elements in each of six modules.
TALVEX_WORK_IS("BM_CalcularDibujoYGolpe", "elementos", 1 + 2 + 6 * 8, "elements laid out, those built");
TALVEX_WORK_IS("BM_CalcularDibujoYGolpe", "rellenos", 6 * 2, "fills drawn inside their module, two a module");
TALVEX_WORK_IS("BM_CalcularDibujoYGolpe", "golpes", kGolpes, "hit tests over the drawing that found an element");
TALVEX_WORK_IS("BM_CalcularDibujoYGolpe", "rellenos_cada_pasada", 6 * 2,
               "fills each pass laid out inside their module, the fewest of the passes");
TALVEX_WORK_IS("BM_CalcularDibujoYGolpe", "golpe_cada_pasada", 1, "each pass's hit test found an element");
TALVEX_WORK_IS("BM_CalcularDibujoYGolpe", "rellenos_como_sus_iguales", 6 * 2,
               "fills each pass laid out as those of the equal modules (moved, or mirrored at the ends), the fewest");

// A whole-structure copy, as an undo snapshot takes it.
void BM_CopiaEstructura(benchmark::State& state)
{
    TEstructura est;
    construye(est);
    const QByteArray original = est.SaveToBytes();
    TEstructura copia;
    // Each pass copies into a structure emptied before it (outside the
    // timing): the copy after it is that pass's.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { copia = TEstructura(); });
        copia = est;
        benchmark::DoNotOptimize(copia.Elementos().Count());
        passes.check([&] {
            passes.did("elementos", enUso(copia));
            passes.did("igual", copia.SaveToBytes() == original);
        });
    }
    passes.set();
}
BENCHMARK(BM_CopiaEstructura)->Unit(benchmark::kMicrosecond);
TALVEX_WORK_IS("BM_CopiaEstructura", "elementos", 1 + 2 + 6 * 8, "elements of each pass's copy, those built (the fewest)");
TALVEX_WORK_IS("BM_CopiaEstructura", "igual", 1, "each pass's copy stores as the original");

} // namespace

TALVEX_BENCHMARK_MAIN()
