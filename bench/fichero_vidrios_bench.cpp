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
#include "VidriosBench.h"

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
// The page is read back from the view: the rows it paints, each with the
// code of its place in code order (the glasses were written in that order).
void BM_Vidrios_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    bench::TFilasVistas vistas;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        bench::Pinta(g->viewport());
        vistas = bench::FilasVistas(g, QStringLiteral("CODIGO"), kVidrios, codigoVidrio);
    };
    // Each pass's page, the fewest rows of the passes.
    talvex::bench::EachPass filas, codigos;
    for (auto _ : state) {
        vistas = {};
        Fichero_Vidrios::Abrir(General::tem_Edit);
        filas.did(vistas.Vistas);
        codigos.did(vistas.Bien);
    }
    filas.set(state, "filas");
    state.counters["filas_caben"] = vistas.Caben;
    codigos.set(state, "codigos");
}
BENCHMARK(BM_Vidrios_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Vidrios_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK_EXPECTED("BM_Vidrios_PrimeraPagina", "filas", "==", "filas_caben", "rows painted, those the view holds (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_Vidrios_PrimeraPagina", "codigos", "==", "filas_caben",
                     "rows showing the first codes in order, all of the page (the fewest of the passes)");
// The browse's grid on a 1366 x 768 screen holds at least 10 rows.
TALVEX_WORK_AT_LEAST("BM_Vidrios_PrimeraPagina", "filas", 10, "rows painted");

// One family after another chosen in the combo, the first page painted.
// Each page read back from the view: the first codes of the family in code
// order, as familiaDe spread them.
void BM_Vidrios_CambioDeFamilia(benchmark::State& state)
{
    Entorno e;
    std::vector<std::vector<QString>> deFamilia(kFamilias);
    for (int v = 0; v < kVidrios; ++v)
        deFamilia[size_t(familiaDe(v))].push_back(codigoVidrio(v));
    e.paso->Accion = [&](TForm& f) {
        auto& b = static_cast<TFichero_Vidrios_Form&>(f);
        int n = 0, paginas = 0;
        for (auto _ : state) {
            const int familia = n++ % kFamilias;
            b.EdFamilias->setCurrentIndex(2 + familia);
            b.EdFamilia_OnClick();
            bench::Pinta(b.Grid->viewport());
            state.PauseTiming();
            const std::vector<QString>& codigos = deFamilia[size_t(familia)];
            const bench::TFilasVistas v = bench::FilasVistas(b.Grid, QStringLiteral("CODIGO"), int(codigos.size()),
                                                             [&](int r) { return codigos.at(size_t(r)); });
            paginas += v.Vistas >= 10 && v.Vistas == v.Caben && v.Bien == v.Caben;
            state.ResumeTiming();
        }
        state.counters["paginas"] = paginas;
    };
    Fichero_Vidrios::Abrir(General::tem_Edit);
}
BENCHMARK(BM_Vidrios_CambioDeFamilia)->Unit(benchmark::kMillisecond)->Iterations(40)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Vidrios_CambioDeFamilia", "<", 50, "family chosen, page painted");
TALVEX_WORK_IS("BM_Vidrios_CambioDeFamilia", "paginas", 40,
               "pages showing the family's first codes in order, every choice");

// The glass form of one glass: opened, painted, closed.
void BM_Vidrios_Ficha(benchmark::State& state)
{
    Entorno e;
    int mostradas = 0;
    e.paso->Accion = [&](TForm& f) {
        bench::Pinta(&f);
        mostradas += bench::MuestraTexto(f, codigoVidrio(5432));
    };
    GeneralApollo::Apollo_Busca(&e.data.Vidrios, QStringLiteral("COD"), QStringLiteral("V005432      "));
    for (auto _ : state)
        Fichero_Vidrios_Edit::Abrir(General::rem_Show);
    state.counters["mostradas"] = mostradas;
}
BENCHMARK(BM_Vidrios_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Vidrios_Ficha", "<", 80, "glass form opened, painted, closed");
TALVEX_WORK_IS("BM_Vidrios_Ficha", "mostradas", 30, "forms showing the glass's code, one a run");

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
            const int f = n++ % kFamilias;
            const QString familia = codigoFamilia(f);
            ficha->EdFamilia->setText(familia);
            ficha->Edit_OnExit(ficha->EdFamilia);
            // The family's values taken: its total thickness, 20 + f.
            tomadas += ficha->FDatos->Familia().trimmed() == familia && ficha->FDatos->EspesorTotal() == 20 + f;
        }
        state.counters["tomadas"] = tomadas;
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_FichaCambioDeFamilia)->Unit(benchmark::kMillisecond)->Iterations(100)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Vidrios_FichaCambioDeFamilia", "<", 10, "family typed into the form");
TALVEX_WORK_IS("BM_Vidrios_FichaCambioDeFamilia", "tomadas", 100, "families the glass took with their thickness, all");

// A step added to the 200 of a table: the dialog's check, the write, the
// grid rebuilt and painted (the step removed again between rounds, and the
// grid shown with the 200, outside the timing).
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
            anadidos += tabla.size() == kTramos + 1 && g->LinesCount() == kTramos + 1;
            // The step removed and the grid shown again with the 200: the
            // grid the next pass rebuilds is not this one's.
            Datos_Vidrio_Tramos::Delete(tabla, i);
            ficha->Tramos->Refresca({vtr_M_Pulido}, true, 0);
            state.ResumeTiming();
        }
        state.counters["tramos"] = double(tabla.size());
        state.counters["anadidos"] = anadidos;
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_TramoAnadido)->Unit(benchmark::kMillisecond)->Iterations(100)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Vidrios_TramoAnadido", "<", 5, "price step added to 200");
TALVEX_WORK_IS("BM_Vidrios_TramoAnadido", "anadidos", 100, "steps added to the 200 and shown, one a run");
TALVEX_WORK_IS("BM_Vidrios_TramoAnadido", "tramos", kTramos, "steps left once each is removed again, those written");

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
            anadidos += item >= 0 && tabla.size() == kTramos + 1 && g->LinesCount() == kTramos + 1;
            if (item >= 0)
                Datos_Vidrio_Tramos::Delete(tabla, item);
            ficha->Tramos->Refresca({vtr_M_Pulido}, true, 0);
            state.ResumeTiming();
        }
        state.counters["anadidos"] = anadidos;
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_TramoAnadidoConDialogo)->Unit(benchmark::kMillisecond)->Iterations(50)->MeasureProcessCPUTime();
TALVEX_WORK_IS("BM_Vidrios_TramoAnadidoConDialogo", "anadidos", 50, "steps added through the dialog and shown, one a run");

// Every glass's base cost raised by an amount (two passes, all written).
void BM_Vidrios_CambioMasivoTodos(benchmark::State& state)
{
    Entorno e;
    TDatos_VidrioVid_Changes c;
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2_Como(1);
    c.SetCoste_M2(0.5);
    const QHash<QString, bench::TVidrioLeido> antes = bench::VidriosLeidos(e.data.CarpetaDatos());
    talvex::bench::EachPass cambiados;
    for (auto _ : state)
        cambiados.did(double(c.DoIt().Modificados.size()));
    // On disk: the cost of a glass whose family leaves it free (the odd
    // families) 0.5 up a run; that of one whose family fixes it (the even
    // ones) as it was.
    const QHash<QString, bench::TVidrioLeido> despues = bench::VidriosLeidos(e.data.CarpetaDatos());
    int subidos = 0, fijos = 0, libres = 0, conCoste = 0;
    for (int v = 0; v < kVidrios; ++v) {
        const QString codigo = codigoVidrio(v);
        const int f = familiaDe(v);
        if (!antes.contains(codigo) || !despues.contains(codigo))
            continue;
        const double coste = despues[codigo].Coste_M2;
        libres += f % 2 == 1;
        conCoste += f % 2 == 0;
        if (f % 2 == 1)
            subidos += std::abs(coste - antes[codigo].Coste_M2 - 0.5 * double(state.iterations())) < 1e-6;
        else
            fijos += coste == antes[codigo].Coste_M2;
    }
    cambiados.set(state, "vidrios");
    state.counters["subidos"] = subidos;
    state.counters["libres"] = libres;
    state.counters["fijos"] = fijos;
    state.counters["con_coste"] = conCoste;
}
BENCHMARK(BM_Vidrios_CambioMasivoTodos)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Vidrios_CambioMasivoTodos", "<", 2000, "bulk change of 10,000 glasses");
TALVEX_WORK_IS("BM_Vidrios_CambioMasivoTodos", "vidrios", kVidrios, "glasses changed, all those written");
TALVEX_WORK_EXPECTED("BM_Vidrios_CambioMasivoTodos", "subidos", "==", "libres",
                     "glasses of the families without a cost whose stored cost rose 0.5 a run, all");
TALVEX_WORK_EXPECTED("BM_Vidrios_CambioMasivoTodos", "fijos", "==", "con_coste",
                     "glasses of the families with a cost still holding the family's, all");

// FAM00 saved with a new inherited base cost: the family and its 5,000 glasses.
void BM_VidriosFam_Guardar5000(benchmark::State& state)
{
    Entorno e;
    GeneralApollo::Apollo_Busca(&e.data.VidriosFam, QStringLiteral("COD"), QStringLiteral("FAM00        "));
    // On disk after each pass (outside the timing): the family's glasses
    // holding the cost that pass saved, the fewest of the passes.
    talvex::bench::EachPass reescritos;
    for (auto _ : state) {
        // Another cost every time, whatever the pass before left.
        TDatos_VidrioFam f;
        VidriosOperaciones::LeeFamilia(&e.data.VidriosFam, f);
        const double coste = f.Coste_M2() == 30 ? 31 : 30;
        f.SetCoste_M2_Has(true);
        f.SetCoste_M2(coste);
        VidriosOperaciones::GuardaFamilia(f, false);
        state.PauseTiming();
        int n = 0;
        for (const bench::TVidrioLeido& v : bench::VidriosLeidos(e.data.CarpetaDatos()))
            n += v.Familia == QStringLiteral("FAM00") && v.Coste_M2 == coste;
        reescritos.did(n);
        state.ResumeTiming();
    }
    reescritos.set(state, "vidrios");
}
BENCHMARK(BM_VidriosFam_Guardar5000)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_VidriosFam_Guardar5000", "<", 2000, "family of 5,000 saved");
// familiaDe puts the first half of the glasses in FAM00.
TALVEX_WORK_IS("BM_VidriosFam_Guardar5000", "vidrios", kVidrios / 2,
               "glasses of the family holding each pass's new cost, all (the fewest of the passes)");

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
        const int v = bench::VidriosDeFamiliaLeidos(e.data.CarpetaDatos(), a);
        movidos = movidos < 0 ? v : std::min(movidos, v);
        state.ResumeTiming();
    }
    if (n % 2)
        VidriosOperaciones::Renombrar(m, QStringLiteral("FAM00"));
    state.counters["vidrios"] = movidos;
}
BENCHMARK(BM_VidriosFam_Renombrar5000)->Unit(benchmark::kMillisecond)->Iterations(4)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_VidriosFam_Renombrar5000", "<", 2000, "family of 5,000 renamed");
TALVEX_WORK_IS("BM_VidriosFam_Renombrar5000", "vidrios", kVidrios / 2,
               "glasses under the new code on disk, the fewest of the runs: all of the family");

// Each dialog opened, painted and closed.
void abreDialogo(benchmark::State& state, const std::function<bool()>& abre, const QString& texto)
{
    Entorno e;
    GeneralApollo::Apollo_Busca(&e.data.Vidrios, QStringLiteral("COD"), QStringLiteral("V005432      "));
    GeneralApollo::Apollo_Busca(&e.data.VidriosFam, QStringLiteral("COD"), QStringLiteral("FAM03        "));
    int mostradas = 0;
    e.paso->Accion = [&](TForm& f) {
        bench::Pinta(&f);
        mostradas += !texto.isEmpty() ? bench::MuestraTexto(f, texto) : f.isVisible();
    };
    for (auto _ : state)
        abre();
    state.counters["mostradas"] = mostradas;
}
void BM_Dialogo_CambioMasivoVidrios(benchmark::State& state) { abreDialogo(state, &Fichero_Vidrios_Calc::Abrir, {}); }
void BM_Dialogo_CambioMasivoFamilias(benchmark::State& state) { abreDialogo(state, &Fichero_VidriosFam_Calc::Abrir, {}); }
void BM_Dialogo_CopiaVidrio(benchmark::State& state)
{
    abreDialogo(state, &Fichero_Vidrios_Copy::Abrir, codigoVidrio(5432));
}
void BM_Dialogo_RenombrarFamilia(benchmark::State& state)
{
    abreDialogo(state, &Fichero_VidriosFam_Rename::Abrir, codigoFamilia(3));
}
void BM_Dialogo_FichaFamilia(benchmark::State& state)
{
    abreDialogo(state, [] { return Fichero_VidriosFam_Edit::Abrir(General::rem_Show); }, codigoFamilia(3));
}
BENCHMARK(BM_Dialogo_CambioMasivoVidrios)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Dialogo_CambioMasivoVidrios", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK_IS("BM_Dialogo_CambioMasivoVidrios", "mostradas", 20, "dialogs shown, one a run");
BENCHMARK(BM_Dialogo_CambioMasivoFamilias)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Dialogo_CambioMasivoFamilias", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK_IS("BM_Dialogo_CambioMasivoFamilias", "mostradas", 20, "dialogs shown, one a run");
BENCHMARK(BM_Dialogo_CopiaVidrio)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Dialogo_CopiaVidrio", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK_IS("BM_Dialogo_CopiaVidrio", "mostradas", 20, "dialogs showing the glass's code, one a run");
BENCHMARK(BM_Dialogo_RenombrarFamilia)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Dialogo_RenombrarFamilia", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK_IS("BM_Dialogo_RenombrarFamilia", "mostradas", 20, "dialogs showing the family's code, one a run");
BENCHMARK(BM_Dialogo_FichaFamilia)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Dialogo_FichaFamilia", "<", 50, "dialog opened, painted, closed");
TALVEX_WORK_IS("BM_Dialogo_FichaFamilia", "mostradas", 20, "forms showing the family's code, one a run");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
