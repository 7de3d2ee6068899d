// The customers on large tables: 100,000 customers browsed (the form opened
// to its first painted page), a search comparing them all, the next code, the
// duplicate tax-id check, and the delete's check of the customer's code over
// 100,000 quote headers.
#include "BenchGoals.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/grids/MyDbGrid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"
#include "masters_business/Fichero_Clientes.h"
#include "masters_business/Fichero_Clientes_Buscar.h"
#include "masters_business/MastersBusiness.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Usos.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include "MaestrosBench.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace talvex;

constexpr int kClientes = 100000;
constexpr int kCabeceras = 100000;

QString codigo(int n) { return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')); }
QString cif(int n) { return QStringLiteral("B%1").arg(n, 8, 10, QLatin1Char('0')); }

QString carpetaGrande()
{
    static QTemporaryDir dir;
    static bool hecha = false;
    if (!hecha) {
        TData d(dir.path());
        bench::InicializaCarpeta(d);
        d.Clientes.Abre();
        for (int n = 1; n <= kClientes; ++n) {
            d.Clientes.Append();
            d.Clientes.FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo(n));
            d.Clientes.FieldByName(QStringLiteral("CIFNIF"))->SetAsString(cif(n));
            d.Clientes.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Cliente número %1, S.L.").arg(n));
            d.Clientes.FieldByName(QStringLiteral("DIRECC1"))->SetAsString(QStringLiteral("Calle Mayor, %1").arg(n % 300));
            d.Clientes.FieldByName(QStringLiteral("POBLAC"))->SetAsString(QStringLiteral("Sevilla"));
            d.Clientes.FieldByName(QStringLiteral("CODPOS"))->SetAsString(QStringLiteral("41%1").arg(n % 1000, 3, 10, QLatin1Char('0')));
            d.Clientes.FieldByName(QStringLiteral("TFNO1"))->SetAsString(QStringLiteral("954 %1").arg(n, 6, 10, QLatin1Char('0')));
            d.Clientes.FieldByName(QStringLiteral("PAIS"))->SetAsString(QStringLiteral("ES"));
            d.Clientes.Post();
        }
        d.Clientes.Cierra();
        bench::EscribeCabecerasPresupuesto(d, kCabeceras);
        d.CierraTodas();
        hecha = true;
    }
    return dir.path();
}

struct Entorno : bench::Entorno {
    Entorno() : bench::Entorno(carpetaGrande(), [] { MastersBusiness::Instala(); }) {}
};

// From the entry call to the first page painted and the form closed again.
// The page is read back from the view: the rows it paints, each with the
// code of its place in code order (the customers were written in that order).
void BM_Clientes_PrimeraPagina(benchmark::State& state)
{
    Entorno e;
    bench::TFilasVistas vistas;
    e.paso->Accion = [&](TForm& f) {
        auto* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        g->viewport()->repaint();
        QApplication::processEvents();
        vistas = bench::FilasVistas(g, QStringLiteral("CODIGO"), kClientes, [](int r) { return codigo(r + 1); });
    };
    // Each pass's page, the fewest rows of the passes.
    talvex::bench::EachPass filas, codigos;
    for (auto _ : state) {
        vistas = {};
        Fichero_Clientes::Abrir(General::tem_Edit);
        filas.did(vistas.Vistas);
        codigos.did(vistas.Bien);
    }
    filas.set(state, "filas");
    state.counters["filas_caben"] = vistas.Caben;
    codigos.set(state, "codigos");
}
BENCHMARK(BM_Clientes_PrimeraPagina)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Clientes_PrimeraPagina", "<", 100, "browse to its first painted page");
TALVEX_WORK_EXPECTED("BM_Clientes_PrimeraPagina", "filas", "==", "filas_caben", "rows painted, those the view holds (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_Clientes_PrimeraPagina", "codigos", "==", "filas_caben",
                     "rows showing the first codes in order, all of the page (the fewest of the passes)");
// The browse's grid on a 1366 x 768 screen holds at least 10 rows.
TALVEX_WORK_AT_LEAST("BM_Clientes_PrimeraPagina", "filas", 10, "rows painted");

// A name only one of the last ten customers holds ("número 99991," to
// "número 100000,"), another each pass: every customer before it compared,
// as a search that finds nothing compares them all, and the browse left on
// that customer, whose code is its number.
void BM_Clientes_BusquedaDelUltimo(benchmark::State& state)
{
    Entorno e;
    TFichero_Clientes_Buscar_Parametros p;
    p.En = 0;
    int k = 0;
    talvex::bench::EachPass hallados;
    for (auto _ : state) {
        state.PauseTiming();
        const int cliente = kClientes - k++ % 10;
        p.Buscar = QStringLiteral("número %1,").arg(cliente);
        // The browse on the first customer: a search that did nothing leaves it there.
        e.data.Clientes.First();
        state.ResumeTiming();
        const bool hallado = Fichero_Clientes_Buscar::Busca(p);
        state.PauseTiming();
        hallados.did(hallado && e.data.Clientes.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == codigo(cliente));
        state.ResumeTiming();
    }
    hallados.set(state, "hallados");
}
BENCHMARK(BM_Clientes_BusquedaDelUltimo)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Clientes_BusquedaDelUltimo", "<", 1000, "a search comparing every customer");
TALVEX_WORK_IS("BM_Clientes_BusquedaDelUltimo", "hallados", 1,
               "searches that left the browse on the customer sought, every one");

void BM_Clientes_CodigoSiguiente(benchmark::State& state)
{
    Entorno e;
    QString c;
    talvex::bench::EachPass codigos;
    for (auto _ : state) {
        c.clear();
        benchmark::DoNotOptimize(Global::Clientes_CodigoSiguiente(c));
        codigos.did(c.toDouble());
    }
    codigos.set(state, "codigo");
}
BENCHMARK(BM_Clientes_CodigoSiguiente)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Clientes_CodigoSiguiente", "<", 10, "the next code");
// The customers written hold the codes 1 to 100,000.
TALVEX_WORK_IS("BM_Clientes_CodigoSiguiente", "codigo", kClientes + 1,
               "the next code given, the one after the last (the least of the passes)");

// The number of the tax id the i-th check seeks: mostly another
// customer's, one in ten the edited customer's own and one in ten one no
// customer holds (either is no repeat).
int cifBuscado(int i)
{
    return i % 10 == 3 ? kClientes + 1 + i : i % 10 == 7 ? 50000 : 1 + (i * 37) % kClientes;
}

// The tax id of another customer, sought on the CIF tag of the twin.
void BM_Clientes_CifRepetido(benchmark::State& state)
{
    Entorno e;
    // The record form's row in edit, as while its tax id is validated.
    GeneralApollo::Apollo_Busca(&e.data.Clientes, QStringLiteral("COD"), codigo(50000));
    e.data.Clientes.Edit();
    int n = 0, repetidos = 0;
    for (auto _ : state) {
        const QString buscado = General::Str_PadRight(cif(cifBuscado(n)), 15);
        ++n;
        repetidos += GeneralApollo::Apollo_Repetido(&e.data.Clientes, &e.data.ClientesAUX, QStringLiteral("CIF"),
                                                    buscado);
    }
    e.data.Clientes.Cancel();
    // Each customer written holds its own tax id: every one sought is
    // another customer's but the edited one's own and those no one holds.
    // Those sought are the passes' (not a count the timed search kept).
    int deOtro = 0;
    for (int i = 0; i < int(state.iterations()); ++i)
        deOtro += cifBuscado(i) <= kClientes && cifBuscado(i) != 50000;
    state.counters["repetidos"] = repetidos;
    state.counters["de_otro"] = deOtro;
}
BENCHMARK(BM_Clientes_CifRepetido)->Unit(benchmark::kMillisecond)->Iterations(200)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Clientes_CifRepetido", "<", 5, "duplicate tax-id check");
TALVEX_WORK_EXPECTED("BM_Clientes_CifRepetido", "repetidos", "==", "de_otro",
                     "tax ids found held by another customer, those written so");

// The delete's check: the quote headers holding the customer, counted by tag.
void BM_Clientes_BorrarCompruebaPresupuestos(benchmark::State& state)
{
    Entorno e;
    int n = 0, cabeceras = 0;
    for (auto _ : state) {
        const QString cliente = codigo(1 + (n * 37) % 5000);
        ++n;
        const TMaestro_Usos u = Maestro_BuscaUsos(Maestro_Clientes(), cliente);
        cabeceras += u.CuentaDocumentos.value(0);
    }
    // The customers of every pass, not a count the timed search kept.
    int escritas = 0;
    for (int i = 0; i < int(state.iterations()); ++i)
        escritas += bench::CabecerasDeCliente(kCabeceras, 1 + (i * 37) % 5000);
    state.counters["cabeceras"] = cabeceras;
    state.counters["cabeceras_escritas"] = escritas;
}
BENCHMARK(BM_Clientes_BorrarCompruebaPresupuestos)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_Clientes_BorrarCompruebaPresupuestos", "<", 20, "delete check over 100,000 quotes");
TALVEX_WORK_EXPECTED("BM_Clientes_BorrarCompruebaPresupuestos", "cabeceras", "==", "cabeceras_escritas",
                     "quote headers found holding the customers checked, those written for them");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
