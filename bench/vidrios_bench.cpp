// Glass bulk changes over a table of 5,000 glasses: a range of codes (the
// walk is bounded by the index scope, so its time follows the rows it
// touches), a list of codes (the whole table is walked), and every glass.
#include "BenchGoals.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "store/Data.h"
#include "store/Filtros_Classes.h"
#include "store/Global_Permisos.h"

#include "VidriosBench.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVidrios = 5000;

QString codigoVidrio(int i) { return QStringLiteral("V%1").arg(i, 5, 10, QLatin1Char('0')); }

struct Fixture {
    Fixture()
    {
        datos = std::make_unique<TData>(dir.path());
        Data = datos.get();
        for (GeneralApollo::TApolloTable2* t : {&datos->Vidrios, &datos->VidriosFam}) {
            t->Crea();
            t->Abre();
        }
        talvex::Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Superusuario"), QString());
        talvex::Global::ProgramaIniciado = true;
        for (int i = 0; i < kVidrios; ++i) {
            TDatos_VidrioVid v;
            v.SetCodigo(codigoVidrio(i));
            v.SetNombre(QStringLiteral("Vidrio ") + codigoVidrio(i));
            v.SetCoste_M2(20 + i % 50);
            v.Coste_Tramos_M2_M2_Add(2, 10, true);
            v.SaveToDatabase(true);
        }
    }
    QTemporaryDir dir;
    std::unique_ptr<TData> datos;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The glasses of codes `desde` to `desde` + `n` - 1 given a base cost of
// their own, another each pass (no earlier pass gave it): the glasses each
// pass changed, and those that held its cost on disk after it, which must
// be the same and no other (the fewest of the passes).
void cambia(benchmark::State& state, const QString& filtro, int desde, int n)
{
    Fixture& f = fixture();
    static int ejecucion = 0;
    TDatos_VidrioVid_Changes c;
    c.FiltroVidrios().SetTexto(filtro);
    c.SetCoste_M2_Change(true);
    talvex::bench::EachPass cambiados, enDisco;
    for (auto _ : state) {
        state.PauseTiming();
        const double coste = 100 + ejecucion++;
        c.SetCoste_M2(coste);
        state.ResumeTiming();
        cambiados.did(double(c.DoIt().Modificados.size()));
        state.PauseTiming();
        int pedidos = 0, otros = 0;
        const QHash<QString, talvex::bench::TVidrioLeido> leidos = talvex::bench::VidriosLeidos(f.dir.path());
        for (auto it = leidos.cbegin(); it != leidos.cend(); ++it) {
            const int i = it.key().mid(1).toInt();
            const bool pedido = i >= desde && i < desde + n;
            pedidos += pedido && it->Coste_M2 == coste;
            otros += !pedido && it->Coste_M2 == coste;
        }
        // Those asked for that hold the new cost; none other may.
        enDisco.did(otros == 0 ? pedidos : 0);
        state.ResumeTiming();
    }
    cambiados.set(state, "rows");
    state.counters["rows_asked"] = n;
    enDisco.set(state, "rows_on_disk");
}

// Codes from 1,000 on, as a range.
void BM_CambioVidrios_Rango(benchmark::State& state)
{
    const int n = int(state.range(0));
    cambia(state, codigoVidrio(1000) + QStringLiteral(" .. ") + codigoVidrio(1000 + n - 1), 1000, n);
}
// A fixed number of changes a pass: each is read back from disk after it.
BENCHMARK(BM_CambioVidrios_Rango)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(10);
TALVEX_WORK_EXPECTED("BM_CambioVidrios_Rango", "rows", "==", "rows_asked", "glasses changed, those of the range");
TALVEX_WORK_EXPECTED("BM_CambioVidrios_Rango", "rows_on_disk", "==", "rows_asked",
                     "glasses of the range holding the new cost on disk, and no other");

// The same codes as a list.
void BM_CambioVidrios_Lista(benchmark::State& state)
{
    const int n = int(state.range(0));
    QStringList codigos;
    for (int i = 0; i < n; ++i)
        codigos.append(codigoVidrio(1000 + i));
    cambia(state, codigos.join(QStringLiteral(", ")), 1000, n);
}
BENCHMARK(BM_CambioVidrios_Lista)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(10);
TALVEX_WORK_EXPECTED("BM_CambioVidrios_Lista", "rows", "==", "rows_asked", "glasses changed, those of the list");
TALVEX_WORK_EXPECTED("BM_CambioVidrios_Lista", "rows_on_disk", "==", "rows_asked",
                     "glasses of the list holding the new cost on disk, and no other");

void BM_CambioVidrios_Todos(benchmark::State& state) { cambia(state, QString(), 0, kVidrios); }
BENCHMARK(BM_CambioVidrios_Todos)->Unit(benchmark::kMillisecond)->Iterations(10);
TALVEX_WORK_IS("BM_CambioVidrios_Todos", "rows", kVidrios, "glasses changed, all those written");
TALVEX_WORK_IS("BM_CambioVidrios_Todos", "rows_on_disk", kVidrios, "glasses holding the new cost on disk, all");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    GeneralApollo::Apollo_Env().SetDeleted(true);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
