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

// The catalogue structure of demo number N read apart from the editor: its
// record found on the catalogue's twin, its blob loaded into a structure of
// its own (calculated when Calcula). Elements in use, and the profile lines
// of its cut list; -1 when the code is not in the catalogue.
struct Catalogo {
    int elementos = -1, perfiles = -1;
    double mm = -1;   // the profile pieces' lengths end to end
};

// The profile pieces of a cut list end to end, in mm.
double milimetros(const TEstructura& est)
{
    double mm = 0;
    for (const TEstructuraDesPerfil& p : est.DesPerfiles().Lista())
        mm += double(p.Medida) * p.Cantidad;
    return mm;
}

Catalogo catalogo(int N, bool Calcula)
{
    Catalogo r;
    db::TApolloTable& t = bench::CarpetaLinea().D.EstructuAUX;
    t.Refresh();
    if (!GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), Demo::EstructurasDemo()[size_t(N)].Codigo.leftJustified(15)))
        return r;
    TEstructura est;
    est.LoadFromField(t.FieldByName(QStringLiteral("ESTRUCTURA")), false, true);
    r.elementos = 0;
    for (int i = 0; i < est.Elementos().Count(); ++i)
        r.elementos += est.Elementos().EnUso(i) ? 1 : 0;
    if (Calcula) {
        QStringList avisos;
        est.Calcular(avisos);
        r.perfiles = est.CalcOk() ? est.DesPerfiles().Count() : 0;
        r.mm = est.CalcOk() ? milimetros(est) : 0;
    }
    return r;
}

void BM_Abrir(benchmark::State& state)
{
    talvex::bench::EachPass n;
    for (auto _ : state) {
        auto f = abre(int(state.range(0)), state);
        if (!f)
            return;
        state.PauseTiming();
        n.did(elementos(*f));
        bench::CierraLineaEstructura(f);
        state.ResumeTiming();
    }
    n.set(state, "elementos");
    state.counters["elementos_catalogo"] = catalogo(int(state.range(0)), false).elementos;
}
BENCHMARK(BM_Abrir)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Abrir", "<", 150, "opening to edit");
TALVEX_WORK("BM_Abrir", "elementos", "elements of the structure opened");
TALVEX_WORK_EXPECTED("BM_Abrir", "elementos", "==", "elementos_catalogo",
                     "elements shown, those of the catalogue's blob (the fewest of the passes)");

// Each Save writes the catalogue record; the record found is written back
// at the end, so the next pass opens and saves the same one.
void BM_Guardar(benchmark::State& state)
{
    const bench::RegistroEstructura antes(int(state.range(0)));
    const int elementos = catalogo(int(state.range(0)), false).elementos;
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    // What a save must write at least: the structure's blob and its
    // preview, as the record holds them.
    double blobs = 0;
    {
        db::TApolloTable& t = bench::CarpetaLinea().D.EstructuAUX;
        t.Refresh();
        if (GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"),
                                        Demo::EstructurasDemo()[size_t(state.range(0))].Codigo.leftJustified(15)))
            blobs = double(t.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes().size()
                           + t.FieldByName(QStringLiteral("IMG"))->AsBytes().size());
    }
    int guardadas = 0;
    // The bytes each save handed to the files, and the elements of the
    // record it stored, read back on the twin after it: the fewest of the
    // passes.
    talvex::bench::EachPass escritos, guardados;
    for (auto _ : state) {
        const double antes = talvex::bench::bytesWritten();
        f->FTabla->Post();
        state.PauseTiming();
        escritos.did(talvex::bench::bytesWritten() - antes);
        guardadas += f->FTabla->State() == db::dsBrowse;
        guardados.did(catalogo(int(state.range(0)), false).elementos);
        f->FTabla->Edit();
        state.ResumeTiming();
    }
    escritos.set(state, "bytes_escritos");
    state.counters["bytes_blobs"] = blobs;
    guardados.set(state, "elementos_guardados");
    bench::CierraLineaEstructura(f);
    state.counters["elementos_antes"] = elementos;
    antes.Restaura();
    state.counters["guardadas"] = guardadas;
}
// A fixed number of saves: the count is the same each pass.
BENCHMARK(BM_Guardar)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Guardar", "<", 50, "Save with every field rule");
TALVEX_WORK_IS("BM_Guardar", "guardadas", 20, "saves posted, one a run");
TALVEX_WORK_EXPECTED("BM_Guardar", "elementos_guardados", "==", "elementos_antes",
                     "elements of the record each save stored, read back after it, those it had (the fewest)");
TALVEX_WORK_EXPECTED("BM_Guardar", "bytes_escritos", ">=", "bytes_blobs",
                     "bytes each save wrote, at least the record's structure and preview (the fewest of the saves)");

void BM_CalcularYRefrescar(benchmark::State& state)
{
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    // Each pass calculates a structure whose cut list was cleared before it
    // (outside the timing): the profile lines it left, the fewest.
    talvex::bench::EachPass perfiles, mm;
    for (auto _ : state) {
        state.PauseTiming();
        f->FEstructura->ClearCalcs();
        state.ResumeTiming();
        f->Button_OnClick(f->Button_Calc);
        benchmark::DoNotOptimize(f->FControlDise->grab());
        state.PauseTiming();
        perfiles.did(f->FEstructura->CalcOk() ? f->FEstructura->DesPerfiles().Count() : 0);
        mm.did(f->FEstructura->CalcOk() ? milimetros(*f->FEstructura) : 0);
        state.ResumeTiming();
    }
    perfiles.set(state, "perfiles");
    mm.set(state, "mm");
    bench::CierraLineaEstructura(f);
    const Catalogo aparte = catalogo(int(state.range(0)), true);
    state.counters["perfiles_catalogo"] = aparte.perfiles;
    state.counters["mm_catalogo"] = aparte.mm;
}
BENCHMARK(BM_CalcularYRefrescar)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_CalcularYRefrescar", "<", 30, "Calcular and refresh");
TALVEX_WORK("BM_CalcularYRefrescar", "perfiles", "profile cuts of the calculated structure");
TALVEX_WORK_EXPECTED("BM_CalcularYRefrescar", "mm", "==", "mm_catalogo",
                     "mm of the profile pieces end to end, those of the catalogue's structure calculated apart (the least of the passes)");
TALVEX_WORK_EXPECTED("BM_CalcularYRefrescar", "perfiles", "==", "perfiles_catalogo",
                     "profile lines, those of the catalogue's structure calculated apart (the fewest of the passes)");

// ActualizaControles on the "Datos 0" page: the state read, the rules, every
// control of the data pages set. Goal < 1 ms.
void BM_ActualizaControles(benchmark::State& state)
{
    auto f = abre(int(state.range(0)), state);
    if (!f)
        return;
    f->Paginas->setCurrentWidget(f->Dat0_Pagina);
    QApplication::processEvents();
    // Each pass finds the contents grid's panel shown or hidden the other
    // way from what the line's state asks (outside the timing): a pass that
    // skipped its work leaves it so.
    QWidget* panel = f->Cont_Grid_Panel;
    f->ActualizaControles();
    const bool oculto = panel && panel->isHidden();
    talvex::bench::EachPass mostrado;
    for (auto _ : state) {
        state.PauseTiming();
        if (panel)
            panel->setHidden(!oculto);
        state.ResumeTiming();
        f->ActualizaControles();
        mostrado.did(panel && panel->isHidden() == oculto);
    }
    mostrado.set(state, "control_mostrado");
    // The data pages' controls it set that are shown.
    int controles = 0;
    for (const QString& nombre : DiarioPresupuestos_Edit_LineaEstructura::ControlesDat0())
        if (const QWidget* w = f->findChild<QWidget*>(nombre))
            controles += w->isVisible();
    state.counters["controles"] = controles;
    bench::CierraLineaEstructura(f);
}
BENCHMARK(BM_ActualizaControles)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
TALVEX_GOAL_US("BM_ActualizaControles", "<", 1000, "ActualizaControles");
// A catalogue line shows every control of "Datos 0": the 28 of its list.
TALVEX_WORK_IS("BM_ActualizaControles", "controles", 28, "controls of Datos 0 shown, all of them");
TALVEX_WORK_IS("BM_ActualizaControles", "control_mostrado", 1,
               "the contents grid's panel set back as the line's state asks, every pass");

// The rules alone for a quote line.
void BM_AspectoLinea(benchmark::State& state)
{
    DiarioPresupuestos_Edit_LineaEstructura::TEstadoDatos e;
    e.DiarioLOE = ddloe_Presupuestos;
    e.EditMode = General::rem_Edit;
    e.Costes = true;
    talvex::bench::EachPass controles;
    for (auto _ : state)
        controles.did(double(DiarioPresupuestos_Edit_LineaEstructura::Aspecto(e).Controles.size()));
    controles.set(state, "controles");
}
BENCHMARK(BM_AspectoLinea)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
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
    // The width each run types, apart from the field: base, base + 10, ...
    int ultimo = base;
    for (auto _ : state) {
        ancho->SetAsInteger(base + (++n % 2) * 10);
        benchmark::DoNotOptimize(f->FControlDat0->grab());
        ultimo = base + (n % 2) * 10;
        tomados += std::lround(f->FEstructura->Ancho()) == ultimo;
    }
    state.counters["tomados"] = tomados;
    bench::CierraLineaEstructura(f);
}
// A fixed number of widths typed: the count is the same each pass.
BENCHMARK(BM_AnchoAVista)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(40)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_AnchoAVista", "<", 16, "width typed to the redrawn preview");
TALVEX_WORK_IS("BM_AnchoAVista", "tomados", 40, "widths the structure took, one a width typed");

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
