// A document's bar optimisation: the cuts of a 100-line quote of windows
// (about 30 profile groups of 5-40 lengths each, 6000 mm bars) optimised at
// levels 1 and 4 (8 on request, below), with the groups one after another
// (Hilos 1) and in parallel on every core of the machine (Hilos 0).  The
// answers are the same; the counters give the bars and the groups.
#include "BenchGoals.h"
#include "documents/Datos_Optimizacion.h"

#include "store/Global_Lookups.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>

using namespace talvex;

namespace {

// A cut of the document: its line, the line's times, the profile, the
// length and the pieces a time.
using Corte = std::function<void(int linea, int veces, const QString& perfil, int medida, int cantidad)>;

void generaDocumento(const Corte& corte)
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
            corte(linea, veces, perfil, medida, 2);
        }
    }
}

void llenaDocumento(TDatos_Optimizacion& o)
{
    generaDocumento([&o](int linea, int veces, const QString& perfil, int medida, int cantidad) {
        o.AddTmpCorte(veces, 6000, nullptr, QString::number(linea), QString(), perfil, QStringLiteral("BL"),
                      QString(), QStringLiteral("PR"), medida, cantidad, Datos::dpc45, Datos::dpc45, 12, 10, 5);
    });
}

// What the document asks for, from the generator alone: the profiles (one
// group each, a single finish), the pieces by profile and length, and the
// fewest 6000 mm bars that hold each profile's lengths end to end.
struct Pedido {
    int grupos = 0, piezas = 0, barrasMinimas = 0;
    std::map<QString, std::map<int, int>> porMedida;   // profile -> length -> pieces
};

Pedido pedido()
{
    std::map<QString, long long> largo;
    Pedido p;
    generaDocumento([&](int, int veces, const QString& perfil, int medida, int cantidad) {
        largo[perfil] += static_cast<long long>(veces) * cantidad * medida;
        p.piezas += veces * cantidad;
        p.porMedida[perfil][medida] += veces * cantidad;
    });
    p.grupos = int(largo.size());
    for (const auto& [perfil, mm] : largo)
        p.barrasMinimas += int((mm + 5999) / 6000);
    return p;
}

void BM_OptimizacionDocumento(benchmark::State& state)
{
    Global::MedidasBarraConfiguracion = {6000, 10, 4};
    const int nivel = int(state.range(0));
    TDatos_Optimizacion::SetHilos(int(state.range(1)));
    const Pedido p = pedido();
    // Each pass's answer, the least of the passes: its bars, the profiles
    // they are of, the pieces cut, and of those the pieces of a profile and
    // length the document asks for (no more of each than it asks).
    talvex::bench::EachPass barras, grupos, piezas, comoPedidas;
    for (auto _ : state) {
        state.PauseTiming();
        TDatos_Optimizacion o;
        o.SetNivel(nivel);
        llenaDocumento(o);
        state.ResumeTiming();
        o.Calc();
        state.PauseTiming();
        int b = 0, c = 0, pedidas = 0;
        std::map<QString, std::map<int, int>> cortadas;
        for (const auto& barra : o.Barras()) {
            b += barra.Unidades;
            for (const auto& corte : barra.Cortes) {
                c += barra.Unidades * corte.Cantidad;
                cortadas[barra.Perfil][corte.Medida] += barra.Unidades * corte.Cantidad;
            }
        }
        for (const auto& [perfil, medidas] : cortadas)
            for (const auto& [medida, n] : medidas) {
                const auto pp = p.porMedida.find(perfil);
                pedidas += pp == p.porMedida.end() || !pp->second.count(medida) ? 0 : std::min(n, pp->second.at(medida));
            }
        barras.did(b);
        grupos.did(double(cortadas.size()));
        piezas.did(c);
        comoPedidas.did(pedidas);
        state.ResumeTiming();
    }
    barras.set(state, "bars");
    state.counters["bars_min"] = p.barrasMinimas;
    grupos.set(state, "groups");
    state.counters["groups_expected"] = p.grupos;
    piezas.set(state, "pieces");
    comoPedidas.set(state, "pieces_as_asked");
    state.counters["pieces_expected"] = p.piezas;
    TDatos_Optimizacion::SetHilos(0);
}

} // namespace

// Level 1 (a new folder's default) and level 4 by default; level 8 (some
// five minutes a pass on one core, three groups of trials of up to 34
// types each) with TALVEX_CUTTING_LEVELS=8, as cutting_bench widens its
// levels. Wall-clock time, as the user waits; the CPU of every thread, as
// threads 0 spreads the groups over the cores.
void niveles(benchmark::internal::Benchmark* b)
{
    std::vector<int> lista = {1, 4};
    if (const char* v = std::getenv("TALVEX_CUTTING_LEVELS"); v && std::atoi(v) >= 8)
        lista.push_back(8);
    for (int nivel : lista)
        for (int hilos : {1, 0})
            b->Args({nivel, hilos});
}
BENCHMARK(BM_OptimizacionDocumento)
    ->ArgNames({"level", "threads"})
    ->Apply(niveles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
// The whole document's calculation at level 1 has a second (its structures,
// costs, optimisation and pricing: calcular_documento_bench); its
// optimisation alone has no more, on the program's way (a group per core)
// and one group after another.
TALVEX_GOAL_MS("BM_OptimizacionDocumento/level:1", "<", 1000, "document optimised at level 1");
TALVEX_WORK("BM_OptimizacionDocumento", "groups", "profile groups optimised");
TALVEX_WORK_EXPECTED("BM_OptimizacionDocumento", "groups", "==", "groups_expected",
                     "profiles the answer's bars are of, those the document has");
TALVEX_WORK_EXPECTED("BM_OptimizacionDocumento", "pieces", "==", "pieces_expected", "pieces cut in the bars, those the document asks for");
TALVEX_WORK_EXPECTED("BM_OptimizacionDocumento", "pieces_as_asked", "==", "pieces_expected",
                     "pieces cut of the profile and length the document asks for, all it asks");
TALVEX_WORK_EXPECTED("BM_OptimizacionDocumento", "bars", ">=", "bars_min", "bars, at least those the lengths fill end to end");
TALVEX_WORK_VARIES("BM_OptimizacionDocumento", "bars", "bars of the answer");

TALVEX_BENCHMARK_MAIN()
