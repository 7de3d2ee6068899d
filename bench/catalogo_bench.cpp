// The structure catalogue's browse over 5,000 records (the demo's eight and
// copies of V2H-PR60, every tenth with its preview), and the line's dialogs.
// Goals: the browse opens in < 200 ms; a move to the next row with its
// preview < 10 ms; the hidden concept, extra material and cut-list dialogs
// each open in < 50 ms.
#include "BenchGoals.h"
#include "CarpetaDemoBench.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "foundation/tablas/GeneralApollo.h"
#include "masters_common/Maestros.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace talvex;

namespace {

constexpr int kRegistros = 5000;

struct Carpeta : bench::CarpetaDemo {
    Carpeta() : D(*CarpetaDemo::D)
    {
        bench::IniciaSesionSuper();
        Maestros::InstalaPlanos();
        Fichero_Estructuras::Instala();
        copias();
    }
    // Copies of V2H-PR60 up to kRegistros, under codes after the demo's.
    void copias()
    {
        GeneralApollo::TApolloTable2& t = D.Estructu;
        GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), QStringLiteral("V2H-PR60").leftJustified(15));
        const QByteArray estructura = t.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes();
        const QByteArray img = t.FieldByName(QStringLiteral("IMG"))->AsBytes();
        for (int i = t.RecordCount(); i < kRegistros; ++i) {
            t.Append();
            t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("Z%1").arg(i, 6, 10, QLatin1Char('0')));
            t.FieldByName(QStringLiteral("DESCRIPCOP"))->SetAsString(QStringLiteral("Copia %1 de la ventana").arg(i));
            t.FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("PR60"));
            t.FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(i % 2 == 0);
            t.FieldByName(QStringLiteral("USUARIO"))->SetAsString(QStringLiteral("SUPER"));
            t.FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(estructura);
            if (i % 10 == 0)
                t.FieldByName(QStringLiteral("IMG"))->SetAsBytes(img);
            t.Post();
        }
        t.First();
    }
    TData& D;
};

Carpeta& carpeta()
{
    static Carpeta c;
    return c;
}

// Runs each modal form: Accion on it, then Cancel; counts the forms shown.
class Paso : public ModalRunner {
public:
    std::function<void(TForm&)> Accion;
    int Formas = 0;
    int Run(TForm& form) override
    {
        form.show();
        ++Formas;
        if (Accion)
            Accion(form);
        return mrCancel;
    }
};

std::shared_ptr<Paso> paso()
{
    static std::shared_ptr<Paso> p = [] {
        auto r = std::make_shared<Paso>();
        FormRuntime::SetModalRunner(r);
        return r;
    }();
    return p;
}

void BM_AbrirCatalogo(benchmark::State& state)
{
    carpeta();
    int filas = 0;
    paso()->Accion = [&filas](TForm& f) {
        benchmark::DoNotOptimize(f.grab());
        filas = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"))->model()->rowCount();
    };
    paso()->Formas = 0;
    for (auto _ : state)
        Fichero_Estructuras::Abrir(General::tem_Edit);
    state.counters["registros"] = carpeta().D.Estructu.RecordCount();
    state.counters["filas"] = filas;
    state.counters["formas"] = double(paso()->Formas) / double(state.iterations());
}
BENCHMARK(BM_AbrirCatalogo)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_AbrirCatalogo", "<", 200, "browse on 5,000 records opened");
TALVEX_WORK("BM_AbrirCatalogo", "registros", "structures in the catalogue");
TALVEX_WORK("BM_AbrirCatalogo", "filas", "rows of the browse's first page");
TALVEX_WORK("BM_AbrirCatalogo", "formas", "browses shown a run");

// Down one row (its remarks, last user and preview) and the form painted;
// the rows with a preview and those without alternate as in the folder.
void BM_SiguienteFila(benchmark::State& state)
{
    carpeta();
    paso()->Accion = [&state](TForm& f) {
        auto* grid = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        grid->RunButton(mdgb_First);
        int n = 0, movidas = 0;
        for (auto _ : state) {
            if (++n == 500) {
                state.PauseTiming();
                grid->RunButton(mdgb_First);
                n = 0;
                state.ResumeTiming();
            }
            const int antes = grid->DataSet()->RecNo();
            grid->RunButton(mdgb_Next);
            benchmark::DoNotOptimize(f.grab());
            movidas += grid->DataSet()->RecNo() != antes;
        }
        state.counters["movidas"] = double(movidas) / double(state.iterations());
    };
    Fichero_Estructuras::Abrir(General::tem_Edit);
}
BENCHMARK(BM_SiguienteFila)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_SiguienteFila", "<", 10, "next row with its preview");
TALVEX_WORK("BM_SiguienteFila", "movidas", "moves that reached another row, a share of the runs");

void BM_AbrirConcepto(benchmark::State& state)
{
    carpeta();
    paso()->Accion = [](TForm& f) { benchmark::DoNotOptimize(f.grab()); };
    TDatos_Conceptos conceptos;
    conceptos.Items_Add(1, QStringLiteral("COLO"), QStringLiteral("Colocación"), 2, QStringLiteral("MONT"), 35, false);
    paso()->Formas = 0;
    for (auto _ : state) {
        int item = 0;
        DiarioPresupuestos_Edit_EditConcepto::Abrir(General::rem_Edit, &conceptos, item, true, 0, false);
    }
    state.counters["formas"] = double(paso()->Formas) / double(state.iterations());
}
BENCHMARK(BM_AbrirConcepto)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_AbrirConcepto", "<", 50, "hidden concept dialog opened");
TALVEX_WORK("BM_AbrirConcepto", "formas", "dialogs shown a run");

void BM_AbrirMaterial(benchmark::State& state)
{
    carpeta();
    paso()->Accion = [](TForm& f) { benchmark::DoNotOptimize(f.grab()); };
    TDatos_MaterialesExtra materiales;
    materiales.Items_Add(1, Datos::dmetPerfil, false, QStringLiteral("PR60-M"), Datos::dptaNormal, 2, 1500, 0);
    paso()->Formas = 0;
    for (auto _ : state) {
        int item = 0;
        DiarioPresupuestos_Edit_EditMaterialExtra::Abrir(General::rem_Edit, &materiales, item, true, 0, false);
    }
    state.counters["formas"] = double(paso()->Formas) / double(state.iterations());
}
BENCHMARK(BM_AbrirMaterial)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_AbrirMaterial", "<", 50, "extra material dialog opened");
TALVEX_WORK("BM_AbrirMaterial", "formas", "dialogs shown a run");

// The profile (0) and glass (1) views of the costed V2H-PR60.
void BM_AbrirDespiece(benchmark::State& state)
{
    Carpeta& c = carpeta();
    paso()->Accion = [](TForm& f) { benchmark::DoNotOptimize(f.grab()); };
    GeneralApollo::Apollo_Busca(&c.D.EstructuAUX, QStringLiteral("COD"), QStringLiteral("V2H-PR60").leftJustified(15));
    TEstructura est;
    est.LoadFromField(c.D.EstructuAUX.FieldByName(QStringLiteral("ESTRUCTURA")), false, true);
    QStringList avisos;
    Demo::CalculaEstructuraDemo(est, avisos);
    TEstructuraDesPanel* vidrio = nullptr;
    for (int i = 0; i < est.DesPaneles().Count(); ++i)
        if (est.DesPaneles().Items(i)->DesPanelTipo == Datos::dedp_Vidrio)
            vidrio = est.DesPaneles().Items(i);
    if (!vidrio || est.DesPerfiles().Count() == 0) {
        state.SkipWithError("la estructura no tiene vidrio o perfiles costeados");
        return;
    }
    paso()->Formas = 0;
    for (auto _ : state) {
        if (state.range(0) == 0)
            DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir(&est, est.DesPerfiles().Items(0));
        else
            DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir(&est, vidrio);
    }
    state.counters["formas"] = double(paso()->Formas) / double(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "perfil" : "vidrio");
}
BENCHMARK(BM_AbrirDespiece)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_AbrirDespiece", "<", 50, "cut-list view opened (profile, glass)");
TALVEX_WORK("BM_AbrirDespiece", "formas", "views shown a run");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    // The folder is written before any timing.
    QElapsedTimer t;
    t.start();
    carpeta();
    std::fprintf(stderr, "carpeta: %lld ms\n", static_cast<long long>(t.elapsed()));
    const int missed = talvex::bench::run();
    return missed;
}
