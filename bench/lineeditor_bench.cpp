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
#include "foundation/tablas/GeneralApollo.h"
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

// Elements of the structure the editor shows: what it read and drew.
int elementos(const bench::FormaLineaEstructura& f)
{
    int n = 0;
    for (int i = 0; i < f.FEstructura->Elementos().Count(); ++i)
        n += f.FEstructura->Elementos().EnUso(i) ? 1 : 0;
    return n;
}

void BM_Abrir(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        auto f = abre(int(state.range(0)), state);
        if (!f)
            return;
        state.PauseTiming();
        n = elementos(*f);
        bench::CierraLineaEstructura(f);
        state.ResumeTiming();
    }
    state.counters["elementos"] = n;
}
BENCHMARK(BM_Abrir)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_Abrir", "<", 150, "opening to edit");
TALVEX_WORK("BM_Abrir", "elementos", "elements of the structure opened");

// Each Save writes the catalogue record; the record found is written back
// at the end, so the next pass opens and saves the same one.
void BM_Guardar(benchmark::State& state)
{
    const bench::RegistroEstructura antes(int(state.range(0)));
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    int guardadas = 0;
    for (auto _ : state) {
        f->FTabla->Post();
        state.PauseTiming();
        guardadas += f->FTabla->State() == db::dsBrowse;
        f->FTabla->Edit();
        state.ResumeTiming();
    }
    bench::CierraLineaEstructura(f);
    antes.Restaura();
    state.counters["guardadas"] = double(guardadas) / double(state.iterations());
}
BENCHMARK(BM_Guardar)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_Guardar", "<", 50, "Save with every field rule");
TALVEX_WORK("BM_Guardar", "guardadas", "saves posted, a share of the runs");

void BM_CalcularYRefrescar(benchmark::State& state)
{
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    for (auto _ : state) {
        f->Button_OnClick(f->Button_Calc);
        benchmark::DoNotOptimize(f->FControlDise->grab());
    }
    state.counters["perfiles"] = f->FEstructura->CalcOk() ? f->FEstructura->DesPerfiles().Count() : 0;
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_CalcularYRefrescar)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_CalcularYRefrescar", "<", 30, "Calcular and refresh");
TALVEX_WORK("BM_CalcularYRefrescar", "perfiles", "profile cuts of the calculated structure");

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
    // The data pages' controls it set that are shown.
    int controles = 0;
    for (const QString& nombre : DiarioPresupuestos_Edit_LineaEstructura::ControlesDat0())
        if (const QWidget* w = f->findChild<QWidget*>(nombre))
            controles += w->isVisible();
    state.counters["controles"] = controles;
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_ActualizaControles)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_ActualizaControles", "<", 1000, "ActualizaControles");
TALVEX_WORK("BM_ActualizaControles", "controles", "controls of Datos 0 shown");

// The rules alone for a quote line.
void BM_AspectoLinea(benchmark::State& state)
{
    DiarioPresupuestos_Edit_LineaEstructura::TEstadoDatos e;
    e.DiarioLOE = ddloe_Presupuestos;
    e.EditMode = General::rem_Edit;
    e.Costes = true;
    qsizetype controles = 0;
    for (auto _ : state)
        controles = DiarioPresupuestos_Edit_LineaEstructura::Aspecto(e).Controles.size();
    state.counters["controles"] = double(controles);
}
BENCHMARK(BM_AspectoLinea)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_AspectoLinea", "controles", "controls the rules set");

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
    int n = 0, tomados = 0;
    for (auto _ : state) {
        ancho->SetAsInteger(base + (++n % 2) * 10);
        benchmark::DoNotOptimize(f->FControlDat0->grab());
        tomados += std::lround(f->FEstructura->Ancho()) == ancho->AsInteger();
    }
    if (std::lround(f->FEstructura->Ancho()) != ancho->AsInteger())
        state.SkipWithError("la estructura no tomó el ancho");
    state.counters["tomados"] = double(tomados) / double(state.iterations());
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_AnchoAVista)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_AnchoAVista", "<", 16, "width typed to the redrawn preview");
TALVEX_WORK("BM_AnchoAVista", "tomados", "widths the structure took, a share of the runs");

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
