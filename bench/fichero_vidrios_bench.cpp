// The glass forms on 10,000 glasses in 20 families of 500: the browse opened
// to its first painted page, a family chosen in its combo (the range set and
// the page painted), the glass form opened, painted and closed, a family
// typed into the form (its values taken, every box and grid shown again),
// and a step added to a table of 200 (checked, written, the grid rebuilt and
// painted; the whole dialog round trip besides).
#include "catalogue/Datos_VidrioFam.h"
#include "catalogue/Datos_VidrioVid.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/GeneralApollo.h"
#include "masters_business/MastersBusiness.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_Vidrios_Edit.h"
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
            v.SetFamilia(codigoFamilia(n % kFamilias));
            v.SetEspesorVidrio(8);
            v.SetPeso(20);
            v.SetUltUsuario(QStringLiteral("SUPER"));
            v.SetUltCuando(QStringLiteral("20261201090000"));
            v.UpdateFromFamilia(&familias[size_t(n % kFamilias)]);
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

// The glass form of one glass: opened, painted, closed.
void BM_Vidrios_Ficha(benchmark::State& state)
{
    Entorno e;
    e.paso->Accion = [](TForm& f) { bench::Pinta(&f); };
    GeneralApollo::Apollo_Busca(&e.data.Vidrios, QStringLiteral("COD"), QStringLiteral("V005432      "));
    for (auto _ : state)
        Fichero_Vidrios_Edit::Abrir(General::rem_Show);
}
BENCHMARK(BM_Vidrios_Ficha)->Unit(benchmark::kMillisecond)->Iterations(30);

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
        int n = 0;
        for (auto _ : state) {
            ficha->EdFamilia->setText(codigoFamilia(n++ % kFamilias));
            ficha->Edit_OnExit(ficha->EdFamilia);
        }
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_FichaCambioDeFamilia)->Unit(benchmark::kMillisecond)->Iterations(100);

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
        for (auto _ : state) {
            if (Vidrios_CompruebaTramo(tabla, General::rem_Add, QStringLiteral("100,5"), QStringLiteral("7"), 0) !=
                vtrAcepta)
                state.SkipWithError("rechazado");
            const int i = Vidrios_EscribeTramo(tabla, General::rem_Add, -1, 0,
                                               Vidrios_TramoLeido(QStringLiteral("100,5"), QStringLiteral("7"), true));
            ficha->Tramos->Refresca({vtr_M_Pulido}, true, i);
            bench::Pinta(g->viewport());
            state.PauseTiming();
            Datos_Vidrio_Tramos::Delete(tabla, i);
            state.ResumeTiming();
        }
        state.counters["tramos"] = double(tabla.size());
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_TramoAnadido)->Unit(benchmark::kMillisecond)->Iterations(100);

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
        for (auto _ : state) {
            int item = -1;
            Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Add, ficha->FDatos.get(), 3, item);
            ficha->Tramos->Refresca({vtr_M_Pulido}, true, item);
            bench::Pinta(g->viewport());
            state.PauseTiming();
            Datos_Vidrio_Tramos::Delete(tabla, item);
            state.ResumeTiming();
        }
    };
    Fichero_Vidrios_Edit::Abrir(General::rem_Edit);
}
BENCHMARK(BM_Vidrios_TramoAnadidoConDialogo)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
