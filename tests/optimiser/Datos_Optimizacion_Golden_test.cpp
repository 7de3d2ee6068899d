// The optimiser's answers on a fixed set of groups, recorded once: any change
// to the implementation must reproduce them exactly, pattern for pattern.
// Set TALVEX_WRITE_CUTTING_GOLDEN=1 to rewrite the record after an intended change.
#include "optimiser/Datos_Optimizacion_Algoritmo0.h"
#include "optimiser/Datos_Optimizacion_Algoritmo1.h"

#include "TestFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Datos_Optimizacion_Algoritmos;
using Datos_Optimizacion_Algoritmo1::TAlgoritmo1;

namespace cutting_golden {

struct Caso {
    std::string nombre;
    int L = 0, k = 0;
    std::vector<int> medida, cantidad;
};

// Draws a repeatable group from its seed: bar length, kerf, then the lengths, then one demand per
// length. The order of the draws is part of the record, since a draw added or moved shifts the
// ones after it.
Caso taller(int tipos, uint32_t semilla)
{
    std::mt19937 rng(semilla);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Caso c;
    c.nombre = "taller" + std::to_string(tipos) + "_" + std::to_string(semilla);
    c.L = entre(6000, 6500);
    c.k = entre(3, 5);
    // The set drops repeated draws and keeps the longest first, so the loop runs until tipos
    // distinct lengths exist; 300 to 3000 holds 2701 of them, the most tipos may ask for.
    std::set<int, std::greater<int>> medidas;
    while (int(medidas.size()) < tipos)
        medidas.insert(entre(300, 3000));
    for (int m : medidas) {
        c.medida.push_back(m);
        c.cantidad.push_back(entre(1, 40));
    }
    return c;
}

Caso fichero(const std::string& nombre)
{
    Caso c;
    c.nombre = nombre;
    std::ifstream in(talvex_test::Fixture(QStringLiteral("cutting/") + QString::fromStdString(nombre)).toStdString());
    // n stays 0 when the file cannot be opened, which leaves a group with no types.
    int n = 0;
    in >> c.L >> c.k >> n;
    c.medida.resize(n);
    c.cantidad.resize(n);
    for (int i = 0; i < n; ++i)
        in >> c.medida[i] >> c.cantidad[i];
    return c;
}

// Writes one line per pattern, the bars cut to it and then its pieces of each type: three bars of
// three pieces of a single type give "3: 3". Entries from n on belong to no type of the group and
// are left out.
void escribe(std::ostream& out, const TOptimizacion_Resultado& r, int n)
{
    for (int p = 0; p < r.P(); ++p) {
        out << r.Unidades[p] << ':';
        for (int i = 0; i < n; ++i)
            out << ' ' << r.Patrones[p][i];
        out << '\n';
    }
}

// Every trial's own answer is covered by running without the early stop.
void registra(std::ostream& out, const Caso& c, int nivel, bool poda)
{
    const int n = int(c.medida.size());
    out << c.nombre << " nivel " << nivel << (poda ? "" : " sin poda") << '\n';
    TOptimizacion_Resultado r;
    if (nivel == 0) {
        Datos_Optimizacion_Algoritmo0::Algoritmo0_Optimizar(c.L, c.k, r, c.cantidad, c.medida);
    } else {
        TAlgoritmo1 opt(c.L, c.k, c.cantidad, c.medida);
        opt.Poda = poda;
        opt.Optimiza(Datos_Optimizacion_Algoritmo1::Algoritmo1_Ensayos(nivel), {}, r);
        // The trial counts and the seed go in the record too, so a search that takes another
        // course shows even where its patterns agree.
        out << "ensayos " << opt.EnsayosHechos << " fallidos " << opt.EnsayosFallidos
            << " semilla " << opt.Semilla << '\n';
    }
    escribe(out, r, n);
}

std::string respuestas()
{
    std::ostringstream out;
    const Caso diez = fichero("ten_of_1000.txt");
    for (int nivel = 0; nivel <= 3; ++nivel)
        registra(out, diez, nivel, true);
    const int tipos[] = {5, 8, 12, 15};
    // Seeds 500 to 503 go with 5, 8, 12 and 15 types; in this loop only level 3 runs without the
    // early stop.
    for (uint32_t s = 0; s < 4; ++s) {
        const Caso c = taller(tipos[s], 500 + s);
        for (int nivel = 0; nivel <= 3; ++nivel)
            registra(out, c, nivel, nivel != 3);
    }
    registra(out, taller(20, 77), 4, false);
    // More types than members: only the first members start the genetic search.
    registra(out, taller(45, 45), 2, false);
    return out.str();
}

} // namespace cutting_golden

TEST(CuttingGolden, AnswersMatchTheRecordPatternForPattern)
{
    const std::string ruta = talvex_test::Fixture(QStringLiteral("cutting/golden_answers.txt")).toStdString();
    const std::string actual = cutting_golden::respuestas();
    if (std::getenv("TALVEX_WRITE_CUTTING_GOLDEN")) {
        // The temporary stream closes at the end of this statement, so the record is written out
        // before the skip ends the test.
        std::ofstream(ruta) << actual;
        GTEST_SKIP() << "record rewritten";
    }
    std::ifstream in(ruta);
    ASSERT_TRUE(in) << ruta;
    std::stringstream esperado;
    esperado << in.rdbuf();
    EXPECT_EQ(actual, esperado.str());
}
