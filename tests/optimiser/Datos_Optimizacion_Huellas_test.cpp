// Digests of the optimiser's answers on a few hundred generated workshop
// groups at levels 0-4 (and the small ones at 5-8), recorded once from a
// known-good build: any change to the implementation must give every answer
// back bit for bit, pattern for pattern, in the same order.
//
// The suite checks levels 0-2 of every group and levels 3-4 of every fourth
// (about 15 minutes of CPU for all of them); TALVEX_CUTTING_DIGESTS_ALL=1
// checks every level of every group, as any change to the optimiser should.
// Set TALVEX_WRITE_CUTTING_DIGESTS=<file> to append the digests of the blocks
// run to that file (one line each; sort it into
// tests/fixtures/cutting/answer_digests.txt) after an intended change.
#include "optimiser/Datos_Optimizacion_Algoritmo0.h"
#include "optimiser/Datos_Optimizacion_Algoritmo1.h"
#include "optimiser/Datos_Optimizacion_Nivel.h"

#include "TestFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Datos_Optimizacion_Algoritmos;

namespace cutting_huellas {

struct Grupo {
    int L = 0, k = 0;
    std::vector<int> medida, cantidad;
};

// The groups, by set and index.  "taller": bars 6000-6500, kerf 3-5, 5-60
// types of 300-3000 mm, demands 1-40.  "pedido": like a document's profile
// groups, many types with small demands.  "repetidas": lengths that repeat and
// a kerf of 0-5.
constexpr int NumTaller = 240, NumPedido = 40, NumRepetidas = 20;
constexpr int PorBloque = 10;

Grupo grupo(const std::string& conjunto, int indice)
{
    const uint32_t base = conjunto == "taller" ? 91000u : conjunto == "pedido" ? 92000u : 93000u;
    std::mt19937 rng(base + uint32_t(indice));
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Grupo g;
    g.L = entre(6000, 6500);
    if (conjunto == "taller") {
        g.k = entre(3, 5);
        // Mostly the sizes of a workshop's profile groups, some up to 60 types.
        const int tipos = indice % 8 == 7 ? entre(41, 60) : entre(5, 40);
        std::set<int, std::greater<int>> medidas;
        while (int(medidas.size()) < tipos)
            medidas.insert(entre(300, 3000));
        for (int m : medidas) {
            g.medida.push_back(m);
            g.cantidad.push_back(entre(1, 40));
        }
    } else if (conjunto == "pedido") {
        g.k = entre(3, 5);
        const int tipos = entre(10, 35);
        std::set<int, std::greater<int>> medidas;
        while (int(medidas.size()) < tipos)
            medidas.insert(entre(500, 2400));
        for (int m : medidas) {
            g.medida.push_back(m);
            g.cantidad.push_back(2 * entre(1, 3));
        }
    } else {
        g.k = entre(0, 5);
        const int tipos = entre(5, 25);
        for (int i = 0; i < tipos; ++i) {
            g.medida.push_back(entre(300, 3000) / 100 * 100);
            g.cantidad.push_back(entre(1, 20));
        }
        std::sort(g.medida.rbegin(), g.medida.rend());
    }
    return g;
}

// FNV-1a over the pattern count, then each pattern's bars and pieces in type order.
uint64_t huella(const TOptimizacion_Resultado& r, int n)
{
    uint64_t h = 14695981039346656037ull;
    auto mezcla = [&](int64_t v) {
        for (int b = 0; b < 8; ++b) {
            h ^= uint64_t(v >> (8 * b)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    mezcla(r.P());
    for (int p = 0; p < r.P(); ++p) {
        mezcla(r.Unidades[size_t(p)]);
        for (int i = 0; i < n; ++i)
            mezcla(r.Patrones[size_t(p)][size_t(i)]);
    }
    return h;
}

// Level 0 is the baseline; levels 1-8 the column generation's own answer, as
// Algoritmo1_Optimizar returns it (before the level keeps the fewer bars).
TOptimizacion_Resultado responde(const Grupo& g, int nivel)
{
    TOptimizacion_Resultado r;
    if (nivel == 0)
        Datos_Optimizacion_Algoritmo0::Algoritmo0_Optimizar(g.L, g.k, r, g.cantidad, g.medida);
    else
        Datos_Optimizacion_Algoritmo1::Algoritmo1_Optimizar(g.L, g.k, 1, 0, {}, nivel, r, g.cantidad, g.medida);
    return r;
}

std::string clave(const std::string& conjunto, int indice, int nivel)
{
    return conjunto + ' ' + std::to_string(indice) + ' ' + std::to_string(nivel);
}

// "set index level" -> "bars digest"
const std::map<std::string, std::string>& registro()
{
    static const std::map<std::string, std::string> r = [] {
        std::map<std::string, std::string> m;
        std::ifstream in(talvex_test::Fixture(QStringLiteral("cutting/answer_digests.txt")).toStdString());
        std::string linea;
        while (std::getline(in, linea)) {
            std::istringstream campos(linea);
            std::string conjunto, barras, digest;
            int indice = 0, nivel = 0;
            if (campos >> conjunto >> indice >> nivel >> barras >> digest)
                m[clave(conjunto, indice, nivel)] = barras + ' ' + digest;
        }
        return m;
    }();
    return r;
}

// The levels each group runs: 0-4; 5-8 too for groups small enough to be quick.
int nivelMaximo(const Grupo& g)
{
    return g.medida.size() <= 8 ? 8 : 4;
}

bool todos() { return std::getenv("TALVEX_CUTTING_DIGESTS_ALL") || std::getenv("TALVEX_WRITE_CUTTING_DIGESTS"); }

// Levels 3 and up take most of the time: by default every fourth group runs them.
bool corre(int indice, int nivel, const Grupo& g)
{
    return nivel <= 2 || g.medida.size() <= 8 || indice % 4 == 0 || todos();
}

struct Bloque {
    std::string conjunto;
    int desde = 0, hasta = 0;
};

std::vector<Bloque> bloques()
{
    std::vector<Bloque> r;
    auto anade = [&](const char* conjunto, int total) {
        for (int i = 0; i < total; i += PorBloque)
            r.push_back({conjunto, i, std::min(total, i + PorBloque)});
    };
    anade("taller", NumTaller);
    anade("pedido", NumPedido);
    anade("repetidas", NumRepetidas);
    return r;
}

std::string nombreBloque(const testing::TestParamInfo<Bloque>& info)
{
    return info.param.conjunto + std::to_string(info.param.desde);
}

class CuttingDigests : public testing::TestWithParam<Bloque> {};

TEST_P(CuttingDigests, EveryAnswerMatchesItsRecordedDigest)
{
    const Bloque& b = GetParam();
    const char* escribir = std::getenv("TALVEX_WRITE_CUTTING_DIGESTS");
    std::string salida;
    for (int i = b.desde; i < b.hasta; ++i) {
        const Grupo g = grupo(b.conjunto, i);
        const int n = int(g.medida.size());
        for (int nivel = 0; nivel <= nivelMaximo(g); ++nivel) {
            if (!corre(i, nivel, g))
                continue;
            const TOptimizacion_Resultado r = responde(g, nivel);
            char digest[17];
            std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(huella(r, n)));
            const std::string valor = std::to_string(r.Barras()) + ' ' + digest;
            if (escribir) {
                salida += clave(b.conjunto, i, nivel) + ' ' + valor + '\n';
                continue;
            }
            const auto it = registro().find(clave(b.conjunto, i, nivel));
            ASSERT_NE(it, registro().end()) << "no record for " << clave(b.conjunto, i, nivel);
            EXPECT_EQ(valor, it->second) << clave(b.conjunto, i, nivel) << " (" << n << " types)";
        }
    }
    if (escribir) {
        // One write per block: parallel blocks append whole lines.
        if (FILE* f = std::fopen(escribir, "a")) {
            std::fwrite(salida.data(), 1, salida.size(), f);
            std::fclose(f);
        }
        GTEST_SKIP() << "digests appended to " << escribir;
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, CuttingDigests, testing::ValuesIn(bloques()), nombreBloque);

// The level a document runs keeps the column generation's answer only with
// strictly fewer bars than the baseline; both are pinned above, so this checks
// the choice (and any shortcut in it) on a sample of the groups.
TEST(CuttingDigestsLevel, TheLevelKeepsTheBaselineUnlessColumnGenerationNeedsFewerBars)
{
    for (int i = 0; i < NumTaller; i += 10) {
        const Grupo g = grupo("taller", i);
        const int n = int(g.medida.size());
        const TOptimizacion_Resultado base = responde(g, 0);
        for (int nivel : {0, 1, 2}) {
            TOptimizacion_Resultado r;
            Optimizacion_Nivel(g.L, g.k, 1, 0, {}, nivel, r, g.cantidad, g.medida);
            TOptimizacion_Resultado esperado = base;
            if (nivel > 0) {
                const TOptimizacion_Resultado otro = responde(g, nivel);
                if (otro.Barras() > 0 && otro.Barras() < base.Barras())
                    esperado = otro;
            }
            EXPECT_EQ(huella(r, n), huella(esperado, n)) << "taller " << i << " level " << nivel;
        }
    }
}

} // namespace cutting_huellas
