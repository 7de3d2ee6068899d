// The glass forms on 10,000 glasses in 20 families (FAM00 holds 5,000, the
// others 263 or so each): the browse opened to its first painted page, a
// family chosen in its combo (the range set and the page painted), the glass
// form opened, painted and closed, a family typed into the form (its values
// taken, every box and grid shown again), a step added to a table of 200
// (checked, written, the grid rebuilt and painted; the whole dialog round
// trip besides); a bulk change over every glass, a family of 5,000 glasses
// saved and renamed, and the dialogs opened.
#include "BenchGoals.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/tablas/GeneralApollo.h"
#include "masters_business/MastersBusiness.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_business/vidrios/Fichero_VidriosFam_Edit.h"
#include "masters_business/vidrios/Fichero_Vidrios_Calc.h"
#include "masters_business/vidrios/Fichero_Vidrios_Copy.h"
#include "masters_business/vidrios/Fichero_Vidrios_Edit.h"
#include "masters_business/vidrios/Vidrios_Operaciones.h"
#include "masters_common/Maestro.h"
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "masters_business/vidrios/Fichero_Vidrios_Tramos.h"
#include "masters_business/vidrios/Vidrios_Reglas.h"
#include "store/Data.h"

#include "MaestrosBench.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace talvex;

constexpr int kVidrios = 10000;
constexpr int kFamilias = 20;
constexpr int kTramos = 200;

QString codigoVidrio(int n) { return QStringLiteral("V%1").arg(n, 6, 10, QLatin1Char('0')); }
QString codigoFamilia(int n) { return QStringLiteral("FAM%1").arg(n, 2, 10, QLatin1Char('0')); }
// The first half in FAM00, the rest spread over the other 19.
int familiaDe(int vidrio) { return vidrio < kVidrios / 2 ? 0 : 1 + vidrio % (kFamilias - 1); }

QString carpetaGrande()
{
    static QTemporaryDir dir;
    static bool hecha = false;
    if (!hecha) {
        TData d(dir.path());
        bench::InicializaCarpeta(d);
        Data = &d;
        d.Vidrios.Abre();
        d.VidriosFam.Abre();
        std::vector<TDatos_VidrioFam> familias(kFamilias);
        for (int f = 0; f < kFamilias; ++f) {
            TDatos_VidrioFam& fam = familias[size_t(f)];
            fam.SetCodigo(codigoFamilia(f));
            fam.SetNombre(QStringLiteral("Familia %1").arg(f));
            fam.SetEspesorTotal_Has(true);
            fam.SetEspesorTotal(20 + f);
            fam.SetCoste_M2_Has(f % 2 == 0);
            fam.SetCoste_M2(30 + f);
            fam.SetCoste_Tramos_M2_M2_Has(true);
            fam.Coste_Tramos_M2_M2_Add(2.5, 10, true);
            fam.SaveToDatabase(true);
        }
        for (int n = 0; n < kVidrios; ++n) {
            TDatos_VidrioVid v;
            v.SetCodigo(codigoVidrio(n));
            v.SetNombre(QStringLiteral("Vidrio de cámara %1").arg(n));
            v.SetFamilia(codigoFamilia(familiaDe(n)));
            v.SetEspesorVidrio(8);
            v.SetPeso(20);
            v.SetUltUsuario(QStringLiteral("SUPER"));
            v.SetUltCuando(QStringLiteral("20261201090000"));
            v.UpdateFromFamilia(&familias[size_t(familiaDe(n))]);
            if (n == 0)
                for (int t = 0; t < kTramos; ++t)
                    v.Coste_Tramos_M_Pulido_Add(t + 1, 5, true);
            v.SaveToDatabase(true);
        }
        d.CierraTodas();
        Data = nullptr;
        hecha = true;
    }
    return dir.path();
}

struct Entorno : bench::Entorno {
    Entorno() : bench::Entorno(carpetaGrande(), [] { MastersBusiness::Instala(); }) {}
};

// From the entry call to the first page painted and the form closed again.
void BM_Vidrios_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    int filas = 0;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        bench::Pinta(g->viewport());
        filas = g->model()->rowCount();
    };
    for (auto _ : state)
        Fichero_Vidrios::Abrir(General::tem_Edit);
    state.counters["filas"] = filas;
}
BENCHMARK(BM_Vidrios_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Vidrios_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK("BM_Vidrios_PrimeraPagina", "filas", "rows of the first page");

// One family after another chosen in the combo, the first page painted.
void BM_Vidrios_CambioDeFamilia(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [&](TForm& f) {
        auto& b = static_cast<TFichero_Vidrios_Form&>(f);
        int n = 0;
        for (auto _ : state) {
            const int entrada = 2 + (n++ % kFamilias);
            b.EdFamilias->setCurrentIndex(entrada);
            b.EdFamilia_OnClick();
            bench::Pinta(b.Grid->viewport());
        }
        state.counters["filas"] = b.Grid->model()->rowCount();
    };
    Fichero_Vidrios::Abrir(General::tem_Edit);
}
BENCHMARK(BM_Vidrios_CambioDeFamilia)->Unit(benchmark::kMillisecond)->Iterations(40);
TALVEX_GOAL_MS("BM_Vidrios_CambioDeFamilia", "<", 50, "family chosen, page painted");
TALVEX_WORK("BM_Vidrios_CambioDeFamilia", "filas", "rows of the last family's page");

// The glass form of one glass: opened, painted, closed.
void BM_Vidrios_Ficha(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [](TForm& f) { bench::Pinta(&f); };
    GeneralApollo::Apollo_Busca(&e.data.Vidrios, QStringLiteral("COD"), QStringLiteral("V005432      "));
    for (auto _ : state)
        Fichero_Vidrios_Edit::Abrir(General::rem_Show);
    state.counters["formas"] = double(e.paso->Formas) / double(state.iterations());
}
BENCHMARK(BM_Vidrios_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30);
TALVEX_GOAL_MS("BM_Vidrios_Ficha", "<", 80, "glass form opened, painted, closed");
TALVEX_WORK("BM_Vidrios_Ficha", "formas", "forms shown a run");

// Inside the form: a family typed and left (its values taken, boxes and
// grids shown again), another family each time.
void BM_Vidrios_FichaCambioDeFamilia(benchmark::State& state)
{
    Entorno e;
    GeneralApollo::Apollo_Busca(&e.data.Vidrios, QStringLiteral("COD"), QStringLiteral("V005432      "));
    e.paso->Accion = [&](TForm& f) {
        auto* ficha = qobject_cast<TFichero_Vidrios_Edit_Form*>(&f);
        if (!ficha)
            return;
        int n = 0, tomadas = 0;
        for (auto _ : state) {
            const QString familia = codigoFamilia(n++ % kFamilias);
            ficha->EdFamilia->setText(familia);
            ficha->Edit_OnExit(ficha->EdFamilia);
            tomadas += ficha->FDatos->Familia().trimmed() == familia;
        }
        state.counters["tomadas"] = tomadas;
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_FichaCambioDeFamilia)->Unit(benchmark::kMillisecond)->Iterations(100);
TALVEX_GOAL_MS("BM_Vidrios_FichaCambioDeFamilia", "<", 10, "family typed into the form");
TALVEX_WORK("BM_Vidrios_FichaCambioDeFamilia", "tomadas", "families the glass took");

// A step added to the 200 of a table: the dialog's check, the write, the
// grid rebuilt and painted (the step removed again between rounds).
void BM_Vidrios_TramoAnadido(benchmark::State& state)
{
    Entorno e;
    GeneralApollo::Apollo_Busca(&e.data.Vidrios, QStringLiteral("COD"), QStringLiteral("V000000      "));
    e.paso->Accion = [&](TForm& f) {
        auto* ficha = qobject_cast<TFichero_Vidrios_Edit_Form*>(&f);
        if (!ficha)
            return;
        TDatos_Vidrio_CosteTramo_Etos& tabla = ficha->FDatos->Tramos(vtr_M_Pulido);
        TMyDrawGrid* g = ficha->Tramos->Grid(vtr_M_Pulido);
        int anadidos = 0;
        for (auto _ : state) {
            if (Vidrios_CompruebaTramo(tabla, General::rem_Add, QStringLiteral("100,5"), QStringLiteral("7"), 0) !=
                vtrAcepta)
                state.SkipWithError("rechazado");
            const int i = Vidrios_EscribeTramo(tabla, General::rem_Add, -1, 0,
                                               Vidrios_TramoLeido(QStringLiteral("100,5"), QStringLiteral("7"), true));
            ficha->Tramos->Refresca({vtr_M_Pulido}, true, i);
            bench::Pinta(g->viewport());
            state.PauseTiming();
            anadidos += tabla.size() == kTramos + 1;
            Datos_Vidrio_Tramos::Delete(tabla, i);
            state.ResumeTiming();
        }
        state.counters["tramos"] = double(tabla.size());
        state.counters["anadidos"] = anadidos;
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_TramoAnadido)->Unit(benchmark::kMillisecond)->Iterations(100);
TALVEX_GOAL_MS("BM_Vidrios_TramoAnadido", "<", 5, "price step added to 200");
TALVEX_WORK("BM_Vidrios_TramoAnadido", "anadidos", "steps added to the 200");
TALVEX_WORK("BM_Vidrios_TramoAnadido", "tramos", "steps left once each is removed again");

// The same with the dialog: opened on the add, its threshold typed, closed with OK.
void BM_Vidrios_TramoAnadidoConDialogo(benchmark::State& state)
{
    Entorno e;
    GeneralApollo::Apollo_Busca(&e.data.Vidrios, QStringLiteral("COD"), QStringLiteral("V000000      "));
    TFichero_Vidrios_Edit_Form* ficha = nullptr;
    e.paso->Accion = [&](TForm& f) {
        if (auto* dlg = qobject_cast<TFichero_Vidrios_Edit_EditTramo_Form*>(&f)) {
            dlg->EdDesde->setText(QStringLiteral("100,5"));
            dlg->EdValor->setText(QStringLiteral("7"));
            dlg->SetModalResult(mrOk);
            return;
        }
        ficha = qobject_cast<TFichero_Vidrios_Edit_Form*>(&f);
        if (!ficha)
            return;
        TDatos_Vidrio_CosteTramo_Etos& tabla = ficha->FDatos->Tramos(vtr_M_Pulido);
        TMyDrawGrid* g = ficha->Tramos->Grid(vtr_M_Pulido);
        int anadidos = 0;
        for (auto _ : state) {
            int item = -1;
            Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Add, ficha->FDatos.get(), 3, item);
            ficha->Tramos->Refresca({vtr_M_Pulido}, true, item);
            bench::Pinta(g->viewport());
            state.PauseTiming();
            anadidos += item >= 0 && tabla.size() == kTramos + 1;
            if (item >= 0)
                Datos_Vidrio_Tramos::Delete(tabla, item);
            state.ResumeTiming();
        }
        state.counters["anadidos"] = anadidos;
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_TramoAnadidoConDialogo)->Unit(benchmark::kMillisecond)->Iterations(50);
TALVEX_WORK("BM_Vidrios_TramoAnadidoConDialogo", "anadidos", "steps added through the dialog");

// Every glass's base cost raised by an amount (two passes, all written).
void BM_Vidrios_CambioMasivoTodos(benchmark::State& state)
{
    Entorno e;
    TDatos_VidrioVid_Changes c;
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2_Como(1);
    c.SetCoste_M2(0.5);
    qsizetype cambiados = 0;
    for (auto _ : state)
        cambiados = c.DoIt().Modificados.size();
    state.counters["vidrios"] = double(cambiados);
}
BENCHMARK(BM_Vidrios_CambioMasivoTodos)->Unit(benchmark::kMillisecond)->Iterations(3);
TALVEX_GOAL_MS("BM_Vidrios_CambioMasivoTodos", "<", 2000, "bulk change of 10,000 glasses");
TALVEX_WORK("BM_Vidrios_CambioMasivoTodos", "vidrios", "glasses changed");

// FAM00 saved with a new inherited base cost: the family and its 5,000 glasses.
void BM_VidriosFam_Guardar5000(benchmark::State& state)
{
    Entorno e;
    GeneralApollo::Apollo_Busca(&e.data.VidriosFam, QStringLiteral("COD"), QStringLiteral("FAM00        "));
    for (auto _ : state) {
        // Another cost every time, whatever the pass before left.
        TDatos_VidrioFam f;
        VidriosOperaciones::LeeFamilia(&e.data.VidriosFam, f);
        const double coste = f.Coste_M2() == 30 ? 31 : 30;
        f.SetCoste_M2_Has(true);
        f.SetCoste_M2(coste);
        VidriosOperaciones::GuardaFamilia(f, false);
    }
    state.counters["vidrios"] = double(VidriosOperaciones::VidriosDeFamilia(QStringLiteral("FAM00")).size());
}
BENCHMARK(BM_VidriosFam_Guardar5000)->Unit(benchmark::kMillisecond)->Iterations(3);
TALVEX_GOAL_MS("BM_VidriosFam_Guardar5000", "<", 2000, "family of 5,000 saved");
TALVEX_WORK("BM_VidriosFam_Guardar5000", "vidrios", "glasses of the family rewritten");

// FAM00's code changed (and back): the family and its 5,000 glasses.
void BM_VidriosFam_Renombrar5000(benchmark::State& state)
{
    Entorno e;
    const TMaestro& m = Maestro_VidriosFam();
    GeneralApollo::Apollo_Busca(&e.data.VidriosFam, QStringLiteral("COD"), QStringLiteral("FAM00        "));
    int n = 0;
    int movidos = -1;
    for (auto _ : state) {
        const QString a = n++ % 2 ? QStringLiteral("FAM00") : QStringLiteral("FAMXX");
        VidriosOperaciones::Renombrar(m, a);
        state.PauseTiming();
        const int v = int(VidriosOperaciones::VidriosDeFamilia(a).size());
        movidos = movidos < 0 ? v : std::min(movidos, v);
        state.ResumeTiming();
    }
    if (n % 2)
        VidriosOperaciones::Renombrar(m, QStringLiteral("FAM00"));
    state.counters["vidrios"] = movidos;
}
BENCHMARK(BM_VidriosFam_Renombrar5000)->Unit(benchmark::kMillisecond)->Iterations(4);
TALVEX_GOAL_MS("BM_VidriosFam_Renombrar5000", "<", 2000, "family of 5,000 renamed");
TALVEX_WORK("BM_VidriosFam_Renombrar5000", "vidrios", "glasses under the new code, the fewest of the runs");

// Each dialog opened, painted and closed.
void abreDialogo(benchmark::State& state, const std::function<bool()>& abre)
{
    Entorno e;
    GeneralApollo::Apollo_Busca(&e.data.Vidrios, QStringLiteral("COD"), QStringLiteral("V005432      "));
    GeneralApollo::Apollo_Busca(&e.data.VidriosFam, QStringLiteral("COD"), QStringLiteral("FAM03        "));
    e.paso->Accion = [](TForm& f) { bench::Pinta(&f); };
    for (auto _ : state)
        abre();
    state.counters["formas"] = double(e.paso->Formas) / double(state.iterations());
}
void BM_Dialogo_CambioMasivoVidrios(benchmark::State& state) { abreDialogo(state, &Fichero_Vidrios_Calc::Abrir); }
void BM_Dialogo_CambioMasivoFamilias(benchmark::State& state) { abreDialogo(state, &Fichero_VidriosFam_Calc::Abrir); }
void BM_Dialogo_CopiaVidrio(benchmark::State& state) { abreDialogo(state, &Fichero_Vidrios_Copy::Abrir); }
void BM_Dialogo_RenombrarFamilia(benchmark::State& state) { abreDialogo(state, &Fichero_VidriosFam_Rename::Abrir); }
void BM_Dialogo_FichaFamilia(benchmark::State& state)
{
    abreDialogo(state, [] { return Fichero_VidriosFam_Edit::Abrir(General::rem_Show); });
}
BENCHMARK(BM_Dialogo_CambioMasivoVidrios)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Dialogo_CambioMasivoVidrios", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK("BM_Dialogo_CambioMasivoVidrios", "formas", "dialogs shown a run");
BENCHMARK(BM_Dialogo_CambioMasivoFamilias)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Dialogo_CambioMasivoFamilias", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK("BM_Dialogo_CambioMasivoFamilias", "formas", "dialogs shown a run");
BENCHMARK(BM_Dialogo_CopiaVidrio)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Dialogo_CopiaVidrio", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK("BM_Dialogo_CopiaVidrio", "formas", "dialogs shown a run");
BENCHMARK(BM_Dialogo_RenombrarFamilia)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Dialogo_RenombrarFamilia", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK("BM_Dialogo_RenombrarFamilia", "formas", "dialogs shown a run");
BENCHMARK(BM_Dialogo_FichaFamilia)->Unit(benchmark::kMillisecond)->Iterations(20);
TALVEX_GOAL_MS("BM_Dialogo_FichaFamilia", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK("BM_Dialogo_FichaFamilia", "formas", "dialogs shown a run");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
