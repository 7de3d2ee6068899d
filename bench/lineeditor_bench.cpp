// The structure line editor on a demo folder's catalogue structures: opening
// one to edit (the blobs read, the four views made, the active page drawn),
// Save (the structure's blob, its preview, the post) and Calcular with the
// design page's refresh; the data pages' ActualizaControles and a width
// typed to the redrawn preview. Goals: opening < 150 ms, Save (every field
// rule run again) < 50 ms, Calcular and refresh < 30 ms, ActualizaControles
// < 1 ms, width to preview < 16 ms.
#include "BenchGoals.h"
#include "LineaEstructuraDemoBench.h"
#include "controls/inputs/MyButton.h"
#include "demo/Demo_Estructuras.h"
#include "foundation/GeneralApollo.h"
#include "platform/db/Field.h"
#include "platform/db/DataSet.h"
#include "store/Data.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure/Estructura.h"
#include "structure_editor/design/EstructuraCtrl.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace talvex;
using namespace talvex::Datos;

namespace {

// The editor open to edit the catalogue structure of demo number N, shown
// on its design page; nullptr when the code is not in the catalogue.
bench::FormaLineaEstructuraPtr abre(int N, benchmark::State& state)
{
    auto f = bench::AbreLineaEstructura(N, state);
    if (!f)
        return nullptr;
    f->Paginas->setCurrentWidget(f->Dise_Pagina);
    benchmark::DoNotOptimize(f->grab());
    return f;
}

void BM_Abrir(benchmark::State& state)
{
    for (auto _ : state) {
        auto f = abre(int(state.range(0)), state);
        if (!f)
            return;
        state.PauseTiming();
        bench::CierraLineaEstructura(f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Abrir)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_Abrir", "<", 150, "opening to edit");

void BM_Guardar(benchmark::State& state)
{
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    for (auto _ : state) {
        f->FTabla->Post();
        state.PauseTiming();
        f->FTabla->Edit();
        state.ResumeTiming();
    }
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_Guardar)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_Guardar", "<", 50, "Save with every field rule");

void BM_CalcularYRefrescar(benchmark::State& state)
{
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    for (auto _ : state) {
        f->Button_OnClick(f->Button_Calc);
        benchmark::DoNotOptimize(f->FControlDise->grab());
    }
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_CalcularYRefrescar)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_CalcularYRefrescar", "<", 30, "Calcular and refresh");

// ActualizaControles on the "Datos 0" page: the state read, the rules, every
// control of the data pages set. Goal < 1 ms.
void BM_ActualizaControles(benchmark::State& state)
{
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    f->Paginas->setCurrentWidget(f->Dat0_Pagina);
    QApplication::processEvents();
    for (auto _ : state)
        f->ActualizaControles();
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_ActualizaControles)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_ActualizaControles", "<", 1000, "ActualizaControles");

// The rules alone for a quote line.
void BM_AspectoLinea(benchmark::State& state)
{
    DiarioPresupuestos_Edit_LineaEstructura::TEstadoDatos e;
    e.DiarioLOE = ddloe_Presupuestos;
    e.EditMode = General::rem_Edit;
    e.Costes = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(DiarioPresupuestos_Edit_LineaEstructura::Aspecto(e));
}
BENCHMARK(BM_AspectoLinea)->Unit(benchmark::kMicrosecond);

// A width typed on "Datos 0": the field rule, the structure's new width and
// the redrawn preview. Goal < 16 ms.
void BM_AnchoAVista(benchmark::State& state)
{
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    f->Paginas->setCurrentWidget(f->Dat0_Pagina);
    // The page's controls show once the events run (a page fitted to the screen shows its scroll area then).
    QApplication::processEvents();
    db::TField* ancho = f->FTabla->FieldByName(QStringLiteral("ANCHO"));
    const int base = ancho->AsInteger();
    int n = 0;
    for (auto _ : state) {
        ancho->SetAsInteger(base + (++n % 2) * 10);
        benchmark::DoNotOptimize(f->FControlDat0->grab());
    }
    if (std::lround(f->FEstructura->Ancho()) != ancho->AsInteger())
        state.SkipWithError("la estructura no tomó el ancho");
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_AnchoAVista)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_AnchoAVista", "<", 16, "width typed to the redrawn preview");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    // The folder is written before any timing.
    bench::CarpetaLinea();
    const int missed = talvex::bench::run();
    return missed;
}
