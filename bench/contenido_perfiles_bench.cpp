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
#include <QLineEdit>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

using namespace talvex;
using namespace talvex::referencia;
namespace CP = talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer;

// Shows the form and leaves it with Exit; keeps what the last form showed:
// its name and the code in its profile field.
class Salir : public ModalRunner {
public:
    int Run(TForm& form) override
    {
        form.show();
        Forma = form.objectName();
        const QLineEdit* perfil = form.findChild<QLineEdit*>(QStringLiteral("EdPerfil"));
        Perfil = perfil && perfil->isVisible() ? perfil->text().trimmed() : QStringLiteral("(sin perfil)");
        form.SetModalResult(mrCancel);
        return mrCancel;
    }
    QString Forma, Perfil;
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

// What each editor shown showed, against the editor asked for and the
// profile the structure holds on that side (none for a new one): the
// fewest of the passes (each starts with nothing shown).
struct Mostrados {
    talvex::bench::EachPass Forma, Perfil;
    void antes() const
    {
        entorno().salir->Forma.clear();
        entorno().salir->Perfil.clear();
    }
    void tras(const char* forma, const QString& perfil)
    {
        const Salir& s = *entorno().salir;
        Forma.did(s.Forma == QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_%1_Form").arg(QLatin1String(forma)));
        Perfil.did(s.Perfil == perfil);
    }
    void anota(benchmark::State& state) const
    {
        Forma.set(state, "forma");
        Perfil.set(state, "perfil");
    }
};

void BM_AbrirPrimario(benchmark::State& state)
{
    entorno().salir->Forma.clear();
    TEstructura est;
    cuatroModulos(est);
    const int m = marcos(est).front();
    // The frame's side 2 has the reference catalogue's frame profile.
    const TEstructuraPerfil1* q = est.Perfiles1().Items(est.Perfiles1().IndexOf(m, 0, 2));
    const QString perfil = q && !q->Codigo.trimmed().isEmpty() ? q->Codigo.trimmed() : QStringLiteral("?");
    Mostrados mostrados;
    for (auto _ : state) {
        mostrados.antes();
        benchmark::DoNotOptimize(
            DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1::Abrir(General::rem_Edit, &est, m, 0, 2));
        mostrados.tras("ContenidoPer1", perfil);
    }
    mostrados.anota(state);
}
BENCHMARK(BM_AbrirPrimario)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_AbrirPrimario", "<", 50, "primary editor opened");
TALVEX_WORK_IS("BM_AbrirPrimario", "forma", 1, "the primary editor shown, every pass");
TALVEX_WORK_IS("BM_AbrirPrimario", "perfil", 1, "the profile it showed, the side's in the structure");

void BM_AbrirSecundario(benchmark::State& state)
{
    entorno().salir->Forma.clear();
    TEstructura est;
    cuatroModulos(est);
    const int m = marcos(est).front();
    Mostrados mostrados;
    for (auto _ : state) {
        mostrados.antes();
        benchmark::DoNotOptimize(
            DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2::Abrir(General::rem_Add, &est, m, 0, 1, 0));
        mostrados.tras("ContenidoPer2", QString());
    }
    mostrados.anota(state);
}
BENCHMARK(BM_AbrirSecundario)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_AbrirSecundario", "<", 50, "secondary editor opened");
TALVEX_WORK_IS("BM_AbrirSecundario", "forma", 1, "the secondary editor shown, every pass");
TALVEX_WORK_IS("BM_AbrirSecundario", "perfil", 1, "a new profile shown empty");

// Every frame's top side saved with "Todos" (so every side of every frame is
// written), each all or nothing as the editor applies it.
void BM_TodosCuatroModulos(benchmark::State& state)
{
    entorno();
    TEstructura base;
    cuatroModulos(base);
    const std::vector<int> ms = marcos(base);
    int lados = 0;
    TEstructura est;
    // Each pass from the structure as built, put back before it (outside
    // the timing): the frames' sides it left butt-jointed, the top and
    // bottom cut at 90 degrees at both ends, as "Todos" wrote them, and the
    // sides between them at 0; none left mitred at 45 as they were built.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { est = base; });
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
        passes.check([&] {
            int cortados = 0;
            for (const TEstructuraPerfil1& q : est.Perfiles1().Lista()) {
                const Datos::TDatosPerfil_Corte corte = q.S == 2 || q.S == 4 ? Datos::dpc90 : Datos::dpc0;
                cortados += std::find(ms.begin(), ms.end(), q.E) != ms.end() && !q.Codigo.isEmpty() && q.CorteI == corte
                            && q.CorteD == corte;
            }
            passes.did("cortados", cortados);
        });
    }
    passes.set();
    state.counters["lados"] = lados;
}
BENCHMARK(BM_TodosCuatroModulos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_TodosCuatroModulos", "<", 10, "Todos on every side");
// cuatroModulos: four frames of four sides.
TALVEX_WORK_IS("BM_TodosCuatroModulos", "lados", 4 * 4, "sides written");
TALVEX_WORK_IS("BM_TodosCuatroModulos", "cortados", 4 * 4, "frame sides each pass butt-jointed as written (the fewest)");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
