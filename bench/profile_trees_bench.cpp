// The point lookup of the cut-list calculation on a generated catalogue of
// 1,500 profiles (about 60,000 points): the search of the sorted set against
// the walk from the first point; and rebuilding the point tree of one profile.
#include "BenchGoals.h"
#include "../tests/catalogue/CatalogoGenerado.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolPuntos.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos_Busqueda.h"

#include <QCoreApplication>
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

void BM_PuntoBusqueda(benchmark::State& state)
{
    const auto& c = fixture().consultas;
    size_t i = 0;
    int64_t hallados = 0;
    for (auto _ : state)
        hallados += BusquedaPuntos::PrimerPunto(*DP::DatosPerfilesPuntos, c[i++ % c.size()]) >= 0;
    state.counters["hallados"] = double(hallados) / double(state.iterations());
    state.counters["consultas"] = double(c.size());
}
BENCHMARK(BM_PuntoBusqueda);
TALVEX_WORK("BM_PuntoBusqueda", "consultas", "lookups asked in turn");
TALVEX_WORK_VARIES("BM_PuntoBusqueda", "hallados", "lookups that found a point, a share");

void BM_PuntoRecorrido(benchmark::State& state)
{
    const auto& c = fixture().consultas;
    size_t i = 0;
    int64_t hallados = 0;
    for (auto _ : state)
        hallados += BusquedaPuntos::PrimerPuntoRecorrido(*DP::DatosPerfilesPuntos, c[i++ % c.size()]) >= 0;
    state.counters["hallados"] = double(hallados) / double(state.iterations());
    state.counters["consultas"] = double(c.size());
}
BENCHMARK(BM_PuntoRecorrido)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_PuntoRecorrido", "consultas", "lookups asked in turn");
TALVEX_WORK_VARIES("BM_PuntoRecorrido", "hallados", "lookups that found a point, a share");

void BM_ArbolPuntosReconstruido(benchmark::State& state)
{
    fixture();
    DP::LoadPerfil(catalogotest::CodigoPerfil(700));
    TDatos_Perfil_Puntos_Arbol arbol(DP::DatosPerfilPuntos);
    state.counters["puntos"] = DP::DatosPerfilPuntos->ItemsCount();
    for (auto _ : state)
        arbol.UpdateChildsAndTree();
    DP::ClosePerfil();
}
BENCHMARK(BM_ArbolPuntosReconstruido)->Unit(benchmark::kMicrosecond);
TALVEX_WORK("BM_ArbolPuntosReconstruido", "puntos", "points of the profile's tree");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
