// The profile content editors on the reference catalogue: opening either
// editor on a structure (the form built, filled and shown, then left with
// Exit), and "Todos" applied on every side of a four-module structure (each
// module a frame M70 glazed through a bead, divisors between the modules, a
// cover strip and a sub-frame all round), the structure's refreshes and the
// copy kept for putting it back included. Goals: opening under 50 ms;
// "Todos" on every side under 10 ms.
#include "BenchGoals.h"
#include "../tests/structure/CatalogoReferencia.h"
#include "controls/runtime/FormRuntime.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Reglas.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace talvex;
using namespace talvex::referencia;
namespace CP = talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer;

// Shows the form and leaves it with Exit; counts the forms shown.
class Salir : public ModalRunner {
public:
    int Run(TForm& form) override
    {
        form.show();
        ++Formas;
        form.SetModalResult(mrCancel);
        return mrCancel;
    }
    int Formas = 0;
};

struct Entorno {
    Entorno() { FormRuntime::SetModalRunner(salir); }
    std::shared_ptr<Salir> salir = std::make_shared<Salir>();
    CatalogoReferencia Cat;
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// Four modules of 800 × 1200 with everything VentanaCapas has.
void cuatroModulos(TEstructura& est)
{
    using namespace detalle_referencia;
    est.SetModulos(4, {true, true, true}, false, true, true, true, true,
                   {moduloRef(800, 1200), moduloRef(800, 1200), moduloRef(800, 1200), moduloRef(800, 1200)});
    opcionesRef(est);
    capasRef(est);
    for (int i = 0; i < 4; ++i)
        acristalaRef(est, marcoRef(est, est.ElementoPrimero(), i), 0);
    terminaRef(est);
}

std::vector<int> marcos(const TEstructura& est)
{
    std::vector<int> r;
    for (int i = 0; i < est.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = est.Elementos().EnUso(i); el && el->Tipo == Datos::deetCerco)
            r.push_back(i);
    return r;
}

void BM_AbrirPrimario(benchmark::State& state)
{
    entorno().salir->Formas = 0;
    TEstructura est;
    cuatroModulos(est);
    const int m = marcos(est).front();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1::Abrir(General::rem_Edit, &est, m, 0, 2));
    state.counters["formas"] = double(entorno().salir->Formas) / double(state.iterations());
}
BENCHMARK(BM_AbrirPrimario)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_AbrirPrimario", "<", 50, "primary editor opened");
TALVEX_WORK("BM_AbrirPrimario", "formas", "editors shown a run");

void BM_AbrirSecundario(benchmark::State& state)
{
    entorno().salir->Formas = 0;
    TEstructura est;
    cuatroModulos(est);
    const int m = marcos(est).front();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2::Abrir(General::rem_Add, &est, m, 0, 1, 0));
    state.counters["formas"] = double(entorno().salir->Formas) / double(state.iterations());
}
BENCHMARK(BM_AbrirSecundario)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_AbrirSecundario", "<", 50, "secondary editor opened");
TALVEX_WORK("BM_AbrirSecundario", "formas", "editors shown a run");

// Every frame's top side saved with "Todos" (so every side of every frame is
// written), each all or nothing as the editor applies it.
void BM_TodosCuatroModulos(benchmark::State& state)
{
    entorno();
    TEstructura base;
    cuatroModulos(base);
    const std::vector<int> ms = marcos(base);
    int lados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TEstructura est = base;
        state.ResumeTiming();
        lados = 0;
        for (int m : ms) {
            const CP::TPerfil old = CP::PrimarioInicial(est, m, 0, 2);
            CP::TAplicaPrimario a;
            a.Valores = old;
            a.Valores.CorteI = a.Valores.CorteD = Datos::dpc90;
            a.Cuales = EstructuraEditor::cuTodos;
            CP::TodoONada(est, [&] { CP::AplicaPrimario(est, m, 0, 2, old, a); });
            lados += int(CP::Lugares(est, m).size());
        }
        benchmark::DoNotOptimize(est.Perfiles1().Count());
    }
    state.counters["lados"] = lados;
}
BENCHMARK(BM_TodosCuatroModulos)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_TodosCuatroModulos", "<", 10, "Todos on every side");
TALVEX_WORK("BM_TodosCuatroModulos", "lados", "sides written");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
