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

void cambia(benchmark::State& state, const QString& filtro)
{
    fixture();
    TDatos_VidrioVid_Changes c;
    c.FiltroVidrios().SetTexto(filtro);
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2(35);
    qsizetype cambiados = 0;
    for (auto _ : state)
        cambiados = c.DoIt().Modificados.size();
    state.counters["rows"] = double(cambiados);
}

// Codes from 1,000 on, as a range.
void BM_CambioVidrios_Rango(benchmark::State& state)
{
    const int n = int(state.range(0));
    cambia(state, codigoVidrio(1000) + QStringLiteral(" .. ") + codigoVidrio(1000 + n - 1));
}
BENCHMARK(BM_CambioVidrios_Rango)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_CambioVidrios_Rango", "rows", "glasses changed");

// The same codes as a list.
void BM_CambioVidrios_Lista(benchmark::State& state)
{
    const int n = int(state.range(0));
    QStringList codigos;
    for (int i = 0; i < n; ++i)
        codigos.append(codigoVidrio(1000 + i));
    cambia(state, codigos.join(QStringLiteral(", ")));
}
BENCHMARK(BM_CambioVidrios_Lista)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_CambioVidrios_Lista", "rows", "glasses changed");

void BM_CambioVidrios_Todos(benchmark::State& state) { cambia(state, QString()); }
BENCHMARK(BM_CambioVidrios_Todos)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_CambioVidrios_Todos", "rows", "glasses changed");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    GeneralApollo::Apollo_Env().SetDeleted(true);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
