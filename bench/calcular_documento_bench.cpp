// A whole quote recalculated against the demo catalogue: 100 structure lines
// drawn from its catalogue structures at workshop sizes (widths 600-2400,
// heights 800-2200, in steps of 10 mm; one to three units; four lines in
// five in white, the rest in black), each calculated and costed, the bar
// optimisation of the document at the header's level, the pricing and the
// write-back. Optimisation groups one after another (threads 1) or on every
// core (threads 0). The counters give the bars, the profile groups and the
// most lengths in one group. TALVEX_BENCH_GRUPOS=FOLDER writes each group as
// a cutting-solve instance file there.
#include "BenchGoals.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "PresupuestoDemoBench.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <random>

using namespace talvex;
using namespace talvex::Datos;

namespace {

const QString kNumero = QStringLiteral("2026/00100");

// The demo folder with one quote of 100 lines, its catalogue models loaded.
struct PresupuestoDemo : bench::CarpetaDemo {
    PresupuestoDemo()
    {
        TDatos_DiarioCabecera c;
        c.FNumero = kNumero;
        bench::PresupuestoDe100Lineas(*D, c, true);
    }
    void PonNivel(int nivel)
    {
        GeneralApollo::Apollo_Busca(&D->Presupue, QStringLiteral("NUM"),
                                    Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos));
        D->Presupue.Edit();
        D->Presupue.FieldByName(QStringLiteral("DPTOPTNIV"))->SetAsVariant(nivel);
        D->Presupue.Post();
    }

    void Calcula(TDatos_Optimizacion& o)
    {
        TDatos_CondicionesProveedores condiciones;
        TDatos_Ofertas ofertas;
        GeneralApollo::Apollo_Busca(&D->Presupue, QStringLiteral("NUM"),
                                    Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos));
        D->Presupue.Edit();
        DiarioPresupuestos_Edit_Calcular::CalcularDocumento(dd_Presupuestos, condiciones, o, ofertas, false,
                                                            TEstructuraAcabadosDef{}, true);
        D->Presupue.Post();
    }
};

// Each profile group of the last run as a cutting-solve instance file
// ("L k n", then "length demand" longest first) in Carpeta.
void escribeGrupos(const QString& carpeta, const std::vector<TDatos_Optimizacion_Barra>& barras)
{
    struct TGrupo {
        int L = 0, k = 0;
        std::map<int, int, std::greater<int>> piezas;
    };
    std::map<QString, TGrupo> grupos;
    for (const TDatos_Optimizacion_Barra& b : barras) {
        TGrupo& g = grupos[b.Perfil + u'_' + b.Acabado];
        g.L = b.Medida - 2 * b.MedidaDescCab;
        g.k = b.MedidaDescCor;
        for (const TDatos_Optimizacion_Corte& c : b.Cortes)
            g.piezas[c.Medida] += b.Unidades * c.Cantidad;
    }
    QDir().mkpath(carpeta);
    for (const auto& [nombre, g] : grupos) {
        QFile f(QDir(carpeta).filePath(nombre + QStringLiteral(".txt")));
        if (!f.open(QIODevice::WriteOnly))
            continue;
        QByteArray t = QByteArray::number(g.L) + ' ' + QByteArray::number(g.k) + ' ' +
                       QByteArray::number(qsizetype(g.piezas.size())) + '\n';
        for (const auto& [medida, cantidad] : g.piezas)
            t += QByteArray::number(medida) + ' ' + QByteArray::number(cantidad) + '\n';
        f.write(t);
    }
}

PresupuestoDemo& presupuesto()
{
    static PresupuestoDemo p;
    return p;
}

void BM_CalcularPresupuestoDemo(benchmark::State& state)
{
    PresupuestoDemo& p = presupuesto();
    p.PonNivel(int(state.range(0)));
    TDatos_Optimizacion::SetHilos(int(state.range(1)));
    int barras = 0, minimas = 0;
    std::map<QString, std::set<int>> medidas;   // by profile and finish: the lengths cut
    std::vector<TDatos_Optimizacion_Barra> ultimo;
    for (auto _ : state) {
        TDatos_Optimizacion o;
        p.Calcula(o);
        barras = 0;
        medidas.clear();
        ultimo = o.Barras();
        for (const auto& b : o.Barras()) {
            barras += b.Unidades;
            for (const auto& c : b.Cortes)
                medidas[b.Perfil + u'/' + b.Acabado].insert(c.Medida);
        }
    }
    if (const char* carpeta = std::getenv("TALVEX_BENCH_GRUPOS"))
        escribeGrupos(QString::fromLocal8Bit(carpeta), ultimo);
    size_t tipos = 0;
    for (const auto& [grupo, m] : medidas)
        tipos = std::max(tipos, m.size());
    // The fewest bars of each group's stock length that hold its pieces end
    // to end, trims and kerfs left out.
    std::map<QString, std::pair<long long, int>> largo; // group -> the pieces' mm, the bar's length
    for (const auto& b : ultimo) {
        auto& [mm, barra] = largo[b.Perfil + u'/' + b.Acabado];
        barra = b.Medida;
        for (const auto& c : b.Cortes)
            mm += static_cast<long long>(b.Unidades) * c.Cantidad * c.Medida;
    }
    for (const auto& [grupo, g] : largo)
        minimas += g.second > 0 ? int((g.first + g.second - 1) / g.second) : 0;
    state.counters["bars"] = barras;
    state.counters["bars_min"] = minimas;
    // The lines calculated, read back on the lines' twin: the setup wrote 100.
    state.counters["lines_calculated"] = bench::LineasCalculadas(dd_Presupuestos, kNumero);
    state.counters["groups"] = double(medidas.size());
    state.counters["max_lengths"] = double(tipos);
    TDatos_Optimizacion::SetHilos(0);
}

} // namespace

// Level 0: the first fit alone, i.e. the calculation, costing and pricing;
// level 1 (the default of a new folder): three column-generation trials with
// greedy pricing. Wall-clock time, as the user waits for it; threads 0 is
// the program's way (a group per core), threads 1 the groups one after
// another. Goal: level 1 under a second. The higher levels take minutes
// (level 8 about five): run them with --benchmark_filter.
void nivelesCalculo(benchmark::internal::Benchmark* b)
{
    for (int nivel = 0; nivel <= 8; ++nivel)
        b->Args({nivel, 0});
    for (int nivel = 0; nivel <= 4; ++nivel)
        b->Args({nivel, 1});
}
BENCHMARK(BM_CalcularPresupuestoDemo)
    ->ArgNames({"level", "threads"})
    ->Apply(nivelesCalculo)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_CalcularPresupuestoDemo/level:1/threads:0", "<", 1000, "demo quote calculated at level 1");
TALVEX_WORK("BM_CalcularPresupuestoDemo", "groups", "profile groups optimised");
TALVEX_WORK_VARIES("BM_CalcularPresupuestoDemo", "bars", "bars of the optimisation");
TALVEX_WORK_EXPECTED("BM_CalcularPresupuestoDemo", "bars", ">=", "bars_min", "bars, at least those the pieces fill end to end");
TALVEX_WORK_IS("BM_CalcularPresupuestoDemo", "lines_calculated", 100, "lines calculated, the 100 of the quote");

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
