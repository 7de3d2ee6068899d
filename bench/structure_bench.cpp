// The layout pass plus one hit test on a structure of about 50 elements, as
// the design control runs them on every mouse action (goal: under 0.5 ms).
#include "BenchGoals.h"
#include "structure/Estructura.h"

#include <benchmark/benchmark.h>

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

void BM_CalcularDibujoYGolpe(benchmark::State& state)
{
    TEstructura est;
    construye(est);
    int enUso = 0;
    for (int e = 0; e < est.Elementos().Count(); ++e)
        enUso += est.Elementos().EnUso(e) ? 1 : 0;
    double x = 100;
    int64_t golpes = 0;
    for (auto _ : state) {
        est.CalcularDibujo();
        int e, z, s;
        est.ElementoFromWorld(x, 700, e, z, s);
        golpes += e >= 0;
        x = x > 4400 ? 100 : x + 97;
    }
    state.counters["elementos"] = enUso;
    state.counters["golpes"] = double(golpes) / double(state.iterations());
}
BENCHMARK(BM_CalcularDibujoYGolpe)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_CalcularDibujoYGolpe", "<", 500, "layout pass and hit test");
TALVEX_WORK("BM_CalcularDibujoYGolpe", "elementos", "elements laid out");
TALVEX_WORK_VARIES("BM_CalcularDibujoYGolpe", "golpes", "hit tests that found an element, a share");

// A whole-structure copy, as an undo snapshot takes it.
void BM_CopiaEstructura(benchmark::State& state)
{
    TEstructura est;
    construye(est);
    int elementos = 0;
    for (auto _ : state) {
        TEstructura copia = est;
        elementos = copia.Elementos().Count();
        benchmark::DoNotOptimize(elementos);
    }
    state.counters["elementos"] = elementos;
}
BENCHMARK(BM_CopiaEstructura)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_CopiaEstructura", "elementos", "elements of the copy");

} // namespace

TALVEX_BENCHMARK_MAIN()
