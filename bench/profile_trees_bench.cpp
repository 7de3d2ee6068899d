// The point lookup of the cut-list calculation on a generated catalogue of
// 1,500 profiles (about 60,000 points): the search of the sorted set against
// the walk from the first point; and rebuilding the point tree of one profile.
#include "BenchGoals.h"
#include "../tests/catalogue/CatalogoGenerado.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolPuntos.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos_Busqueda.h"

#include <QCoreApplication>

#include <utility>
#include <benchmark/benchmark.h>

namespace {

namespace DP = talvex::Datos_Perfil;
using namespace talvex;
using namespace talvex::Datos;
constexpr int kPerfiles = 1500;

struct Fixture {
    Fixture()
    {
        DP::Crea();
        catalogotest::Genera(kPerfiles);
        // One lookup per profile and case, in its first use.
        for (int i = 0; i < 997; ++i) {
            BusquedaPuntos::TCondiciones c;
            c.Perfil = catalogotest::CodigoPerfil((i * 7919) % kPerfiles);
            const int k = DP::DatosPerfilesPuntos->IndexOfFirstItem(c.Perfil);
            if (k < 0)
                continue;
            const auto& p = *DP::DatosPerfilesPuntos->Items(k + i % 20);
            c.Utilizacion = p.Utilizacion;
            c.Subutilizacion = p.Subutilizacion;
            c.Caso = p.Caso;
            c.SiCorte = dptsc9090;
            c.SiLados = BusquedaPuntos::Lado(dptslSuperior);
            c.OtroPerfil = catalogotest::CodigoPerfil(i % kPerfiles);
            c.OtroUtilizacion = p.OtroUtilizacion;
            consultas.push_back(c);
        }
    }
    ~Fixture() { DP::Libera(); }
    std::vector<BusquedaPuntos::TCondiciones> consultas;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One sweep over the queries with the lookup timed (`primero`), against the
// other lookup of the same point: the sorted set's search and the walk from
// the first point must find the same point for every query.
void comprueba(benchmark::State& state, int (*primero)(const TDatos_Perfiles_Puntos&, BusquedaPuntos::TCondiciones),
               int (*otro)(const TDatos_Perfiles_Puntos&, BusquedaPuntos::TCondiciones))
{
    const auto& c = fixture().consultas;
    int hallados = 0, halladosOtro = 0, iguales = 0;
    for (const BusquedaPuntos::TCondiciones& q : c) {
        const int a = primero(*DP::DatosPerfilesPuntos, q), b = otro(*DP::DatosPerfilesPuntos, q);
        hallados += a >= 0;
        halladosOtro += b >= 0;
        iguales += a == b;
    }
    state.counters["consultas"] = double(c.size());
    state.counters["hallados"] = hallados;
    state.counters["hallados_otra_via"] = halladosOtro;
    state.counters["iguales"] = iguales;
}

// Fixture: 997 lookups, one a profile and case of the generated catalogue.
constexpr int kConsultas = 997;

// The timed lookups' own answers, each against the other lookup's for its
// query worked out before: the share that found the same point (1: all).
void timed(benchmark::State& state, int (*primero)(const TDatos_Perfiles_Puntos&, BusquedaPuntos::TCondiciones),
           int (*otro)(const TDatos_Perfiles_Puntos&, BusquedaPuntos::TCondiciones))
{
    const auto& c = fixture().consultas;
    std::vector<int> esperado;
    for (const BusquedaPuntos::TCondiciones& q : c)
        esperado.push_back(otro(*DP::DatosPerfilesPuntos, q));
    size_t i = 0;
    qint64 iguales = 0;
    for (auto _ : state) {
        const size_t k = i++ % c.size();
        iguales += primero(*DP::DatosPerfilesPuntos, c[k]) == esperado[k];
    }
    state.counters["iguales_cronometradas"] = double(iguales) / double(state.iterations());
}

void BM_PuntoBusqueda(benchmark::State& state)
{
    timed(state, BusquedaPuntos::PrimerPunto, BusquedaPuntos::PrimerPuntoRecorrido);
    comprueba(state, BusquedaPuntos::PrimerPunto, BusquedaPuntos::PrimerPuntoRecorrido);
}
BENCHMARK(BM_PuntoBusqueda);
TALVEX_WORK_IS("BM_PuntoBusqueda", "consultas", kConsultas, "lookups asked in turn");
TALVEX_WORK_EXPECTED("BM_PuntoBusqueda", "hallados", "==", "hallados_otra_via", "points found, those the walk finds");
TALVEX_WORK_IS("BM_PuntoBusqueda", "iguales", kConsultas, "lookups that found the walk's point");
TALVEX_WORK_IS("BM_PuntoBusqueda", "iguales_cronometradas", 1, "share of the timed lookups that found the walk's point, all");

void BM_PuntoRecorrido(benchmark::State& state)
{
    timed(state, BusquedaPuntos::PrimerPuntoRecorrido, BusquedaPuntos::PrimerPunto);
    comprueba(state, BusquedaPuntos::PrimerPuntoRecorrido, BusquedaPuntos::PrimerPunto);
}
BENCHMARK(BM_PuntoRecorrido)->Unit(benchmark::kMicrosecond);
TALVEX_WORK_IS("BM_PuntoRecorrido", "consultas", kConsultas, "lookups asked in turn");
TALVEX_WORK_EXPECTED("BM_PuntoRecorrido", "hallados", "==", "hallados_otra_via",
                     "points found, those the search finds");
TALVEX_WORK_IS("BM_PuntoRecorrido", "iguales", kConsultas, "lookups that found the search's point");
TALVEX_WORK_IS("BM_PuntoRecorrido", "iguales_cronometradas", 1, "share of the timed walks that found the search's point, all");

// The leaves of a tree model: the nodes without children.
int hojas(const QAbstractItemModel& m, const QModelIndex& padre = {})
{
    int n = 0;
    for (int r = 0; r < m.rowCount(padre); ++r) {
        const QModelIndex i = m.index(r, 0, padre);
        n += m.rowCount(i) == 0 ? 1 : hojas(m, i);
    }
    return n;
}

void BM_ArbolPuntosReconstruido(benchmark::State& state)
{
    fixture();
    DP::LoadPerfil(catalogotest::CodigoPerfil(700));
    TDatos_Perfil_Puntos_Arbol arbol(DP::DatosPerfilPuntos);
    // Before each rebuild (outside the timing) the tree is emptied and the
    // profile loaded again into its view without rebuilding it: the tree
    // each rebuild left, walked through its model, is that rebuild's; its
    // points against the profile's in the whole catalogue's set, the fewest
    // of the passes.
    // The tree the view's emptying left must hold no point: a rebuild that
    // kept the nodes of one pass would hand them back to the next.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] {
            DP::DatosPerfilPuntos->Clear();
            passes.did("arbol_vaciado", hojas(arbol) == 0);
            auto reconstruye = std::exchange(DP::DatosPerfilPuntos->AlActualizarArbol, nullptr);
            DP::LoadPerfil(catalogotest::CodigoPerfil(700));
            DP::DatosPerfilPuntos->AlActualizarArbol = std::move(reconstruye);
        });
        arbol.UpdateChildsAndTree();
        passes.check([&] { passes.did("puntos", hojas(arbol)); });
    }
    passes.set();
    const QString codigo = catalogotest::CodigoPerfil(700);
    int delPerfil = 0;
    for (int i = 0; i < DP::DatosPerfilesPuntos->ItemsCount(); ++i)
        delPerfil += DP::DatosPerfilesPuntos->Items(i)->Perfil == codigo;
    state.counters["puntos_perfil"] = delPerfil;
    DP::ClosePerfil();
}
BENCHMARK(BM_ArbolPuntosReconstruido)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_ArbolPuntosReconstruido", "puntos", "points of the profile's tree");
TALVEX_WORK_IS("BM_ArbolPuntosReconstruido", "arbol_vaciado", 1, "passes that began from a tree emptied with its view, every one");
TALVEX_WORK_EXPECTED("BM_ArbolPuntosReconstruido", "puntos", "==", "puntos_perfil",
                     "points of the tree, those of the profile in the catalogue");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
