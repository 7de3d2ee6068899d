// The cut-list calculation (TEstructura::Calcular) against the reference
// catalogue plus a generated one of 1,500 profiles (about 60,000 junction
// points): the reference window, and a mix of a three-module structure with
// divisors, cover strip and sub-frame, a four-leaf slider, a slat fill and
// the largest of them all in one structure. Each run copies a structure
// built once and calculates it (the copy is outside the timing).
#include "BenchGoals.h"
#include "../tests/catalogue/CatalogoGenerado.h"
#include "../tests/structure/CatalogoReferencia.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

using namespace talvex;
using namespace talvex::referencia;

struct Entorno {
    Entorno() { catalogotest::Genera(1500); }
    CatalogoReferencia Cat;
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

void referencia(TEstructura& est) { VentanaReferencia(est); }

// A four-leaf slider in a frame, 2400 x 1500, alone.
void corredera(TEstructura& est)
{
    using namespace talvex::Datos;
    using namespace detalle_referencia;
    TEstructuraModulo m;
    m.Ancho = 2400;
    m.Alto = 1500;
    est.SetModulos(1, {}, false, false, true, false, true, {m});
    opcionesRef(est);
    const int c = hojaRef(est, marcoRef(est, est.ElementoPrimero(), 0), 0, deetHojaCorredera, 4, kCorredera);
    est.Elementos().Items(c)->Info.HojaCor_Apertura = dehc2Carriles4HojasEIIE2;
    terminaRef(est);
}

void BM_Calcular(benchmark::State& state, void (*construye)(TEstructura&))
{
    entorno();
    TEstructura base;
    construye(base);
    QStringList errores;
    TEstructura est = base;
    est.Calcular(errores);
    if (!est.CalcOk()) {
        state.SkipWithError("the structure does not calculate");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        est = base;
        state.ResumeTiming();
        est.Calcular(errores);
        benchmark::DoNotOptimize(est.DesPerfiles().Count());
    }
    state.counters["lineas"] =
        est.CalcOk() ? est.DesPerfiles().Count() + est.DesAccesorios().Count() + est.DesPaneles().Count() : 0;
    // The profile pieces and the panes of the last run's cut list.
    int piezas = 0, paneles = 0;
    for (const TEstructuraDesPerfil& l : est.DesPerfiles().Lista())
        piezas += l.Cantidad;
    for (const TEstructuraDesPanel& l : est.DesPaneles().Lista())
        paneles += l.Cantidad;
    state.counters["piezas"] = est.CalcOk() ? piezas : 0;
    state.counters["paneles"] = est.CalcOk() ? paneles : 0;
}

BENCHMARK_CAPTURE(BM_Calcular, VentanaReferencia, &referencia)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calcular, TresModulosCapas, &VentanaCapas)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calcular, CorrederaCuatroHojas, &corredera)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calcular, Lamas, &VentanaLamas)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calcular, Mezcla, &VentanaMezcla)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_Calcular/VentanaReferencia", "<", 1000, "reference window calculated");
TALVEX_GOAL_US("BM_Calcular/Mezcla", "<", 5000, "all kinds in one structure calculated");
TALVEX_WORK("BM_Calcular", "lineas", "cut-list lines of the calculated structure");
// The cut lists derived by hand for the calculation's tests (reference
// window: 7 profile lines of 21 pieces, 5 accessories, one glass line of 2
// panes; three modules: 19 profile lines of 42 pieces, 2 accessories, glass
// 2 + 1; slats: 4 profile lines of 26 + 2 + 2 + 2 pieces, 2 accessories, no
// glass; the mixture: 2 hinged and 4 sliding panes).
TALVEX_WORK_IS("BM_Calcular/VentanaReferencia", "lineas", 7 + 5 + 1, "cut-list lines, those derived by hand");
TALVEX_WORK_IS("BM_Calcular/VentanaReferencia", "piezas", 21, "profile pieces, those derived by hand");
TALVEX_WORK_IS("BM_Calcular/VentanaReferencia", "paneles", 2, "panes, those derived by hand");
TALVEX_WORK_IS("BM_Calcular/TresModulosCapas", "lineas", 19 + 2 + 2, "cut-list lines, those derived by hand");
TALVEX_WORK_IS("BM_Calcular/TresModulosCapas", "piezas", 42, "profile pieces, those derived by hand");
TALVEX_WORK_IS("BM_Calcular/TresModulosCapas", "paneles", 3, "panes, those derived by hand");
TALVEX_WORK_IS("BM_Calcular/Lamas", "lineas", 4 + 2, "cut-list lines, those derived by hand");
TALVEX_WORK_IS("BM_Calcular/Lamas", "piezas", 32, "profile pieces, those derived by hand");
TALVEX_WORK_IS("BM_Calcular/CorrederaCuatroHojas", "paneles", 4, "panes, one a sliding leaf");
TALVEX_WORK_IS("BM_Calcular/Mezcla", "paneles", 6, "panes, two hinged and four sliding leaves");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
