// A document's bar optimisation: the cuts of a 100-line quote of windows
// (about 30 profile groups of 5-40 lengths each, 6000 mm bars) optimised at
// levels 4 and 8, with the groups one after another (Hilos 1) and in
// parallel on every core of the machine (Hilos 0).  The answers are the same;
// the counters give the bars and the groups.
#include "BenchGoals.h"
#include "documents/Datos_Optimizacion.h"

#include "store/Global_Lookups.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace talvex;

namespace {

void llenaDocumento(TDatos_Optimizacion& o)
{
    std::mt19937 azar(17);
    for (int linea = 1; linea <= 100; ++linea) {
        // Each line is a window of one series: 8-12 profiles, 2-4 lengths each.
        const int serie = linea % 3;
        const int veces = 1 + int(azar() % 3);
        const int ancho = 600 + int(azar() % 1800), alto = 800 + int(azar() % 1600);
        for (int p = 0; p < 8 + int(azar() % 5); ++p) {
            const QString perfil = QStringLiteral("S%1P%2").arg(serie).arg(p);
            const int medida = (p % 2 ? ancho : alto) - 40 * (p / 2);
            o.AddTmpCorte(veces, 6000, nullptr, QString::number(linea), QString(), perfil, QStringLiteral("BL"),
                          QString(), QStringLiteral("PR"), medida, 2, Datos::dpc45, Datos::dpc45, 12, 10, 5);
        }
    }
}

void BM_OptimizacionDocumento(benchmark::State& state)
{
    Global::MedidasBarraConfiguracion = {6000, 10, 4};
    const int nivel = int(state.range(0));
    TDatos_Optimizacion::SetHilos(int(state.range(1)));
    int barras = 0, grupos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDatos_Optimizacion o;
        o.SetNivel(nivel);
        llenaDocumento(o);
        grupos = int(o.TmpPerfiles().size());
        state.ResumeTiming();
        o.Calc();
        barras = 0;
        for (const auto& b : o.Barras())
            barras += b.Unidades;
    }
    state.counters["bars"] = barras;
    state.counters["groups"] = grupos;
    TDatos_Optimizacion::SetHilos(0);
}

} // namespace

BENCHMARK(BM_OptimizacionDocumento)
    ->ArgNames({"level", "threads"})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
TALVEX_WORK("BM_OptimizacionDocumento", "groups", "profile groups optimised");
TALVEX_WORK_VARIES("BM_OptimizacionDocumento", "bars", "bars of the answer");

TALVEX_BENCHMARK_MAIN()
