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
    // Each pass's cut list, counted outside the timing: its lines, the
    // profile pieces and their length end to end, the panes; the fewest of
    // the passes.
    talvex::bench::EachPass lineas, piezas, milimetros, paneles;
    for (auto _ : state) {
        state.PauseTiming();
        est = base;
        state.ResumeTiming();
        est.Calcular(errores);
        benchmark::DoNotOptimize(est.DesPerfiles().Count());
        state.PauseTiming();
        const bool ok = est.CalcOk();
        int p = 0, g = 0;
        double mm = 0;
        for (const TEstructuraDesPerfil& l : est.DesPerfiles().Lista()) {
            p += l.Cantidad;
            mm += double(l.Medida) * l.Cantidad;
        }
        for (const TEstructuraDesPanel& l : est.DesPaneles().Lista())
            g += l.Cantidad;
        lineas.did(ok ? est.DesPerfiles().Count() + est.DesAccesorios().Count() + est.DesPaneles().Count() : -1);
        piezas.did(ok ? p : -1);
        milimetros.did(ok ? mm : -1);
        paneles.did(ok ? g : -1);
        state.ResumeTiming();
    }
    lineas.set(state, "lineas");
    piezas.set(state, "piezas");
    milimetros.set(state, "mm");
    paneles.set(state, "paneles");
}

BENCHMARK_CAPTURE(BM_Calcular, VentanaReferencia, &referencia)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calcular, TresModulosCapas, &VentanaCapas)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calcular, CorrederaCuatroHojas, &corredera)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calcular, Lamas, &VentanaLamas)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calcular, Mezcla, &VentanaMezcla)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_Calcular/VentanaReferencia", "<", 1000, "reference window calculated");
TALVEX_GOAL_US("BM_Calcular/Mezcla", "<", 5000, "all kinds in one structure calculated");
TALVEX_WORK("BM_Calcular", "lineas", "cut-list lines of the calculated structure");
// The cut lists derived by hand for the calculation's tests: the reference
// window, 7 profile lines of 21 pieces (21,040 mm), 5 accessories, one
// glass line of 2 panes; three modules, 19 profile lines of 42 pieces
// (44,000 mm), 2 accessories, glass 2 + 1; slats, 4 profile lines of
// 26 + 2 + 2 + 2 pieces (29,336 mm), 2 accessories, no glass.
//
// The four-leaf slider, 2400 x 1500 (the reference rules, with C70 against
// M70 8 and against C70 20, mitre 0): frame M70 2400 x 2 and 1500 x 2;
// sash faces 50 - 8 = 42 inside the frame's, 52 to 2348, separators at
// 626, 1200, 1774; leaves run 20 past them: 594, 614, 614, 594 wide and
// 1480 - 84 = 1396 high, C70 1396 x 8, 594 x 4, 614 x 4; beads (0 in) J20
// 1396 x 8, 554 x 4, 574 x 4; glass (visible + 24) 578 x 1380 x 2 and
// 598 x 1380 x 2; ESC70 4 and JINT 15.68 m: 8 profile lines of 36 pieces
// (39,480 mm), 2 accessories, 2 glass lines of 4 panes.
//
// The mixture: modules 0..800 (1200 high), 800..3200 (1500), 3200..4400
// (1400), divisors D70 1200 and 1400; frames against a wall 10, against a
// divisor 45: M70 1200 x 2, 765 x 2; 1500 x 2, 2330 x 2; 1400 x 2,
// 1165 x 2. Slats in 745 x 1180: LM25 641 x 26, SL25 1080 x 2, TAP 52.
// Slider in 845..3155: separators at 1443.5, 2000, 2556.5, to the even
// millimetre 1444, 2000, 2556; leaves 577, 596, 596, 577: C70 1396 x 8,
// 577 x 4, 596 x 4, J20 1396 x 8, 537 x 4, 556 x 4, glass 561 x 1380 x 2,
// 580 x 1380 x 2. Hinged pair in 3245..4390: separator 3817.5, to 3818;
// H70 1296 x 4, 535 x 2, 534 x 2, I30 1216, J20 1296 x 4, 495 x 2,
// 494 x 2, glass 519 x 1280 and 518 x 1280; BIS 4, MAN 1, JUN 7.322 m.
// Outline: left 1200, top 835, step 300, top 2330, step 100, top 1235,
// right 1400, bottom 4400; cover strip T40 (40 at each outer corner) 1280,
// 875, 340, 2410, 140, 1275, 1480, 4480; sub-frame P40 40 more at the same
// corners: 1360, 915, 380, 2490, 180, 1315, 1560, 4560. ESC70 12, JINT
// 22.702 m: 39 profile lines of 107 pieces (110,286 mm), 6 accessories, 4
// glass lines of 6 panes.
struct Despiece {
    const char* Nombre;
    int Lineas, Piezas;
    double Mm;
    int Paneles;
};
constexpr Despiece kDespieces[] = {
    {"BM_Calcular/VentanaReferencia", 7 + 5 + 1, 21, 21040, 2},
    {"BM_Calcular/TresModulosCapas", 19 + 2 + 2, 42, 44000, 3},
    {"BM_Calcular/Lamas", 4 + 2, 32, 29336, 0},
    {"BM_Calcular/CorrederaCuatroHojas", 8 + 2 + 2, 36, 39480, 4},
    {"BM_Calcular/Mezcla", 39 + 6 + 4, 107, 110286, 6},
};
const bool kDespiecesGoals = [] {
    for (const Despiece& d : kDespieces) {
        talvex::bench::addGoal({d.Nombre, "expect", "lineas", "==", double(d.Lineas), "",
                                "cut-list lines, those derived by hand (the fewest of the passes)"});
        talvex::bench::addGoal({d.Nombre, "expect", "piezas", "==", double(d.Piezas), "",
                                "profile pieces, those derived by hand (the fewest of the passes)"});
        talvex::bench::addGoal({d.Nombre, "expect", "mm", "==", d.Mm, "",
                                "mm of the profile pieces end to end, those derived by hand (the fewest of the passes)"});
        talvex::bench::addGoal({d.Nombre, "expect", "paneles", "==", double(d.Paneles), "",
                                "panes, those derived by hand (the fewest of the passes)"});
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
