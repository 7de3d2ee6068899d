// Bar cutting optimiser: quality and time per level.
//
//  - Instances: the public cutting-stock instances of the repository's
//    fixtures (tests/fixtures/cutting/bench), one benchmark per family and
//    level; counters give the bars used against the proven optimum, the waste
//    and the time per instance.
//  - Workshop: generated profile groups like a workshop's (bars 6000-6500 mm,
//    kerf 3-5 mm, 5-60 types of 300-3000 mm, demands 1-40), measured against
//    the lower bound.  Workshop60/8 is the 60-type group at level 8.
//  - lp_bound_bars sums the bound of the linear relaxation, never above the
//    optimum; a total at it is proven best.
//  - .../linear_rounding is not a level: the linear relaxation solved with
//    exact pricing and rounded plainly (CorteLineal), for comparison.
//
// Each run optimises as a document does: the baseline, then column generation
// for levels 1-8, keeping it only when it needs strictly fewer bars.
#include "BenchGoals.h"
#include "optimiser/Datos_Optimizacion_Nivel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Datos_Optimizacion_Algoritmos;

namespace {

struct Grupo {
    std::string nombre;
    int L = 0, k = 0;
    std::vector<int> medida, cantidad;
    int64_t optimo = 0; // proven optimum, or 0 when only the lower bound is known
    // The linear relaxation's bound, worked out on first use: every level needs it.
    mutable int64_t cotaLineal = -1;
    int64_t CotaLinealDe() const
    {
        if (cotaLineal < 0)
            cotaLineal = CotaLineal(L, k, cantidad, medida);
        return cotaLineal;
    }
};

std::string carpetaDatos() { return std::string(TALVEX_FIXTURES_DIR) + "/cutting/bench/"; }

bool leeGrupo(const std::string& fichero, Grupo& g)
{
    std::ifstream in(fichero);
    int n = 0;
    if (!(in >> g.L >> g.k >> n) || n < 1 || n > MaxTipos)
        return false;
    g.medida.resize(n);
    g.cantidad.resize(n);
    for (int i = 0; i < n; ++i)
        if (!(in >> g.medida[i] >> g.cantidad[i]))
            return false;
    return true;
}

std::map<std::string, std::vector<Grupo>> leeFamilias()
{
    std::map<std::string, std::vector<Grupo>> familias;
    std::ifstream tabla(carpetaDatos() + "optima.tsv");
    std::string linea;
    std::getline(tabla, linea); // header
    while (std::getline(tabla, linea)) {
        std::istringstream campos(linea);
        std::vector<std::string> c;
        std::string campo;
        while (std::getline(campos, campo, '\t'))
            c.push_back(campo);
        if (c.size() < 10)
            continue;
        Grupo g;
        g.nombre = c[0];
        g.optimo = std::stoll(c[4]);
        // An instance the table lists whose file cannot be read stays in the
        // list, empty: it gets no answer and its family misses.
        if (!leeGrupo(carpetaDatos() + c[0] + ".txt", g)) {
            g = Grupo{};
            g.nombre = c[0];
        }
        familias[c[9]].push_back(std::move(g));
    }
    return familias;
}

Grupo grupoTaller(int tipos, uint32_t semilla)
{
    std::mt19937 rng(semilla);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Grupo g;
    g.nombre = "taller" + std::to_string(tipos) + "_" + std::to_string(semilla);
    g.L = entre(6000, 6500);
    g.k = entre(3, 5);
    std::set<int, std::greater<int>> medidas;
    while (int(medidas.size()) < tipos)
        medidas.insert(entre(300, 3000));
    for (int m : medidas) {
        g.medida.push_back(m);
        g.cantidad.push_back(entre(1, 40));
    }
    return g;
}

std::vector<Grupo> grupos(int tiposMin, int tiposMax, int cuantos)
{
    std::vector<Grupo> r;
    for (int s = 0; s < cuantos; ++s)
        r.push_back(grupoTaller(tiposMin + (tiposMax - tiposMin) * s / std::max(1, cuantos - 1),
                                1000 + s));
    return r;
}

constexpr int Alternativa = -1; // not a level: the linear relaxation rounded (CorteLineal)

// Optimises g as a document does; returns the bars of the kept answer.
int64_t optimiza(const Grupo& g, int nivel)
{
    TOptimizacion_Resultado r;
    if (nivel == Alternativa)
        r = CorteLineal(g.L, g.k, g.cantidad, g.medida);
    else
        Optimizacion_Nivel(g.L, g.k, 1, 0, {}, nivel, r, g.cantidad, g.medida);
    if (r.P() == 0 || !ResultadoValido(r, g.L, g.k, g.cantidad, g.medida))
        return -1;
    return r.Barras();
}

// CPU time of this thread: the figure that matters on a shared, loaded machine.
double segundosCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void ejecuta(benchmark::State& state, const std::vector<Grupo>& lista, int nivel)
{
    int64_t barras = 0, referencia = 0, exceso = 0, mejores = 0, invalidos = 0, lineal = 0, resueltas = 0;
    double usado = 0, disponible = 0, segundos = 0;
    for (auto _ : state) {
        barras = referencia = exceso = mejores = invalidos = lineal = resueltas = 0;
        usado = disponible = segundos = 0;
        for (const Grupo& g : lista) {
            if (g.medida.empty()) {
                ++invalidos;
                continue;
            }
            const double t0 = segundosCpu();
            const int64_t b = optimiza(g, nivel);
            segundos += segundosCpu() - t0;
            if (b < 0) {
                ++invalidos;
                continue;
            }
            const int64_t ref = g.optimo > 0 ? g.optimo : CotaInferior(g.L, g.k, g.cantidad, g.medida);
            ++resueltas;
            barras += b;
            referencia += ref;
            lineal += g.CotaLinealDe();
            exceso += b - ref;
            mejores += b == ref;
            for (size_t i = 0; i < g.medida.size(); ++i)
                usado += double(g.medida[i]) * g.cantidad[i];
            disponible += double(b) * g.L;
        }
    }
    state.counters["instances"] = double(lista.size());
    state.counters["answered"] = double(resueltas);
    state.counters["bars"] = double(barras);
    state.counters["ref_bars"] = double(referencia);
    state.counters["extra_bars"] = double(exceso);
    state.counters["lp_bound_bars"] = double(lineal);
    state.counters["at_ref"] = double(mejores);
    state.counters["invalid"] = double(invalidos);
    state.counters["waste_pct"] = disponible > 0 ? 100.0 * (1.0 - usado / disponible) : 0;
    state.counters["cpu_s_per_inst"] = lista.empty() ? 0 : segundos / double(lista.size());
}

void registra()
{
    // Levels 2 and up run genetic trials and take seconds to minutes per group
    // (hard28 at level 2: minutes per instance): by default levels 0-1 are
    // measured; TALVEX_CUTTING_LEVELS=N widens it (Workshop60/8, the 60-type
    // group at level 8, needs N = 8).  Select with --benchmark_filter.
    int nivelMax = 1;
    if (const char* v = std::getenv("TALVEX_CUTTING_LEVELS"))
        nivelMax = std::clamp(std::atoi(v), 0, 8);
    // Levels 0..nivelMax, then, for comparison and not a level, column
    // generation with exact pricing rounded plainly: a measure of what other
    // pricing would give.
    auto registraLista = [&](const std::string& nombre, const std::vector<Grupo>* lista) {
        auto uno = [&](const std::string& caso, int nivel) {
            benchmark::RegisterBenchmark((nombre + "/" + caso).c_str(),
                                         [lista, nivel](benchmark::State& s) { ejecuta(s, *lista, nivel); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        };
        for (int nivel = 0; nivel <= nivelMax; ++nivel)
            uno(std::to_string(nivel), nivel);
        uno("linear_rounding", Alternativa);
    };
    static const auto familias = leeFamilias();
    for (const auto& [familia, lista] : familias)
        registraLista("Instances/" + familia, &lista);
    if (familias.empty())
        benchmark::RegisterBenchmark("Instances", [](benchmark::State& s) {
            s.SkipWithError(("no public instances in " + carpetaDatos() + " (optima.tsv)").c_str());
        })->Iterations(1);
    static const auto taller = grupos(5, 60, 20);
    registraLista("Workshop5to60", &taller);
    static const auto sesenta = std::vector<Grupo>{grupoTaller(60, 60)};
    registraLista("Workshop60", &sesenta);
}

// Every answer valid, an answer for every instance of the list, and never
// fewer bars than the proven optimum or the lower bound allow.
TALVEX_WORK("Instances", "bars", "bars of the answers");
TALVEX_WORK_EXPECTED("Instances", "answered", "==", "instances", "instances answered, all of the list");
TALVEX_WORK_EXPECTED("Instances", "bars", ">=", "ref_bars", "bars, at least the optimum's");
TALVEX_GOAL_COUNTER("Instances", "invalid", "<=", 0, "answers not valid");
TALVEX_WORK("Workshop5to60", "bars", "bars of the answers");
TALVEX_WORK_IS("Workshop5to60", "answered", 20, "groups answered, all of them");
TALVEX_WORK_EXPECTED("Workshop5to60", "bars", ">=", "ref_bars", "bars, at least the lower bound's");
TALVEX_GOAL_COUNTER("Workshop5to60", "invalid", "<=", 0, "answers not valid");
TALVEX_WORK("Workshop60", "bars", "bars of the answers");
TALVEX_WORK_IS("Workshop60", "answered", 1, "groups answered");
TALVEX_WORK_EXPECTED("Workshop60", "bars", ">=", "ref_bars", "bars, at least the lower bound's");
TALVEX_GOAL_COUNTER("Workshop60", "invalid", "<=", 0, "answers not valid");

} // namespace

int main(int argc, char** argv)
{
    registra();
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
