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
#include "store/Global_Lookups.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "PresupuestoDemoBench.h"

#include <sched.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <random>
#include <vector>

using namespace talvex;
using namespace talvex::Datos;

namespace {

const QString kNumero = QStringLiteral("2026/00100");

// The pieces the quote's cut lists ask for, worked out apart from the
// document's calculation: each line as the setup writes it, its structure
// calculated alone, its profile pieces by code and length times the line's
// units; and the fewest bars of each profile's stock length that hold its
// pieces end to end.
struct Pedido {
    std::map<QString, std::map<int, long long>> piezas;   // code -> length -> pieces
    long long total = 0;
    int barrasMinimas = 0;
};

// The demo folder with one quote of 100 lines, its catalogue models loaded.
struct PresupuestoDemo : bench::CarpetaDemo {
    PresupuestoDemo()
    {
        TDatos_DiarioCabecera c;
        c.FNumero = kNumero;
        bench::PresupuestoDe100Lineas(*D, c, true);
        bench::LineasDe100(c, true, [this](TDatos_DiarioLinea& l) {
            QStringList errores;
            l.Estructura().Calcular(errores);
            const int veces = DiarioPresupuestos_Edit_Calcular::VecesDeCantidad(l.FCantidad);
            for (const TEstructuraDesPerfil& p : l.Estructura().DesPerfiles().Lista()) {
                PedidoApart.piezas[p.Codigo][p.Medida] += static_cast<long long>(p.Cantidad) * veces;
                PedidoApart.total += static_cast<long long>(p.Cantidad) * veces;
            }
        });
        Actual();
        const int medidaDef = D->Presupue.FieldByName(QStringLiteral("DPTMEDBAR"))->AsInteger();
        for (const auto& [codigo, medidas] : PedidoApart.piezas) {
            int barra = medidaDef, descabezado = 0, corte = 0;
            Global::Perfil_MedidasBarra(codigo, barra, descabezado, corte);
            long long mm = 0;
            for (const auto& [medida, n] : medidas)
                mm += medida * n;
            PedidoApart.barrasMinimas += barra > 0 ? int((mm + barra - 1) / barra) : 0;
        }
    }
    void Actual()
    {
        GeneralApollo::Apollo_Busca(&D->Presupue, QStringLiteral("NUM"),
                                    Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos));
    }
    Pedido PedidoApart;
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

// Every thread of the process kept on the one core the calling thread is
// on while it lives, and the threads the process starts meanwhile with it:
// the calculation on one core, as a workstation with one gives it.
class UnNucleo {
public:
    UnNucleo()
    {
        cpu_set_t uno;
        CPU_ZERO(&uno);
        CPU_SET(sched_getcpu(), &uno);
        for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const pid_t tid = t.toInt();
            cpu_set_t antes;
            if (sched_getaffinity(tid, sizeof antes, &antes) == 0 && sched_setaffinity(tid, sizeof uno, &uno) == 0)
                FAntes.emplace_back(tid, antes);
        }
    }
    ~UnNucleo()
    {
        for (const auto& [tid, antes] : FAntes)
            sched_setaffinity(tid, sizeof antes, &antes);
    }
    // The cores the calling thread may run on: 1 while this lives.
    static int Nucleos()
    {
        cpu_set_t s;
        return sched_getaffinity(0, sizeof s, &s) == 0 ? CPU_COUNT(&s) : -1;
    }

private:
    std::vector<std::pair<pid_t, cpu_set_t>> FAntes;
};

void BM_CalcularPresupuestoDemo(benchmark::State& state)
{
    PresupuestoDemo& p = presupuesto();
    p.PonNivel(int(state.range(0)));
    const bool unNucleo = state.range(1) == 1;
    TDatos_Optimizacion::SetHilos(int(state.range(1)));
    std::optional<UnNucleo> nucleo;
    if (unNucleo)
        nucleo.emplace();
    int minimas = 0, tipos = 0;
    std::map<QString, std::set<int>> medidas;   // by profile and finish: the lengths cut
    std::vector<TDatos_Optimizacion_Barra> ultimo;
    // Each run from lines marked not calculated (outside the timing); what
    // it cut, counted against the pieces the lines ask for (PedidoApart).
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { bench::MarcaLineasSinCalcular(p.D->Presupu1, dd_Presupuestos, kNumero); });
        TDatos_Optimizacion o;
        p.Calcula(o);
        passes.check([&] {
            int barras = 0;
            long long cortadas = 0, comoPedidas = 0;
            std::map<QString, std::map<int, long long>> piezas;   // code -> length -> pieces cut
            medidas.clear();
            ultimo = o.Barras();
            for (const auto& b : o.Barras()) {
                barras += b.Unidades;
                for (const auto& c : b.Cortes) {
                    medidas[b.Perfil + u'/' + b.Acabado].insert(c.Medida);
                    piezas[b.Perfil][c.Medida] += static_cast<long long>(b.Unidades) * c.Cantidad;
                    cortadas += static_cast<long long>(b.Unidades) * c.Cantidad;
                }
            }
            // Of the pieces cut, those the lines ask for by code and length.
            for (const auto& [codigo, porMedida] : piezas)
                for (const auto& [medida, n] : porMedida) {
                    const auto pc = p.PedidoApart.piezas.find(codigo);
                    const long long pedidas =
                        pc == p.PedidoApart.piezas.end() || !pc->second.count(medida) ? 0 : pc->second.at(medida);
                    comoPedidas += std::min(n, pedidas);
                }
            passes.did("bars", barras);
            passes.did("pieces", double(cortadas));
            passes.did("pieces_as_asked", double(comoPedidas));
            passes.did("groups", double(medidas.size()));
            // The lines calculated, read back on the lines' twin: the setup wrote 100.
            passes.did("lines_calculated", bench::LineasCalculadas(dd_Presupuestos, kNumero));
            // The header's amount and total with taxes, against its lines' amounts.
            const bench::TTotalesDocumento totales = bench::TotalesDeSusLineas(dd_Presupuestos, kNumero);
            passes.did("amount_of_its_lines", totales.Importe);
            passes.did("total_of_its_base", totales.Total);
            passes.did("cores", unNucleo ? UnNucleo::Nucleos() : 0);
        });
    }
    passes.set();
    nucleo.reset();
    if (const char* carpeta = std::getenv("TALVEX_BENCH_GRUPOS"))
        escribeGrupos(QString::fromLocal8Bit(carpeta), ultimo);
    for (const auto& [grupo, m] : medidas)
        tipos = std::max(tipos, int(m.size()));
    minimas = p.PedidoApart.barrasMinimas;
    state.counters["bars_min"] = minimas;
    state.counters["pieces_asked"] = double(p.PedidoApart.total);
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
TALVEX_GOAL_MS("BM_CalcularPresupuestoDemo/level:1/threads:1", "<", 1000, "demo quote calculated at level 1, one core");
TALVEX_WORK("BM_CalcularPresupuestoDemo", "groups", "profile groups optimised");
TALVEX_WORK_VARIES("BM_CalcularPresupuestoDemo", "bars", "bars of the optimisation");
TALVEX_WORK_EXPECTED("BM_CalcularPresupuestoDemo", "bars", ">=", "bars_min",
                     "bars, at least those the lines' pieces fill end to end (worked out apart)");
TALVEX_WORK_EXPECTED("BM_CalcularPresupuestoDemo", "pieces", "==", "pieces_asked",
                     "pieces cut, those the lines' cut lists ask for (each structure calculated apart)");
TALVEX_WORK_EXPECTED("BM_CalcularPresupuestoDemo", "pieces_as_asked", "==", "pieces_asked",
                     "pieces cut of the code and length a line asks for, all those asked");
TALVEX_WORK_IS("BM_CalcularPresupuestoDemo", "amount_of_its_lines", 1,
               "each run's quote amount the sum of its lines' amounts, to the thousandth");
TALVEX_WORK_IS("BM_CalcularPresupuestoDemo", "total_of_its_base", 1,
               "each run's total with taxes its amount less discounts with its taxes, to the cent");
TALVEX_WORK_IS("BM_CalcularPresupuestoDemo", "lines_calculated", 100,
               "lines each run calculated (marked not calculated before it), the 100 of the quote");
TALVEX_WORK_IS("BM_CalcularPresupuestoDemo/level:0/threads:1", "cores", 1, "cores the run had, one");
TALVEX_WORK_IS("BM_CalcularPresupuestoDemo/level:1/threads:1", "cores", 1, "cores the run had, one");

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
