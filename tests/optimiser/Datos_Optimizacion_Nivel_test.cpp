/*
 * Checks how Optimizacion_Nivel chooses between the baseline and column generation, by running
 * both algorithms directly on the same random groups and working out which answer it should
 * return. Levels it refuses are told apart by the text of the exception, and progress is collected
 * through a callback to see which part of the scale one group fills.
 */
#include "optimiser/Datos_Optimizacion_Algoritmo0.h"
#include "optimiser/Datos_Optimizacion_Algoritmo1.h"
#include "optimiser/Datos_Optimizacion_Nivel.h"
#include "platform/base/Exceptions.h"

#include "cutting_helpers.h"

#include <gtest/gtest.h>

using namespace Datos_Optimizacion_Algoritmos;

namespace {

// Patterns are compared in order, so two cuttings with equally few bars still count as different
// answers.
bool mismaRespuesta(const TOptimizacion_Resultado& a, const TOptimizacion_Resultado& b)
{
    return a.Patrones == b.Patrones && a.Unidades == b.Unidades;
}

// Returns the message the level aborts with, or "(none)" if it runs. The hooks from textos() spell
// out set and number, so a refusal is identified without depending on its wording.
QString fallaNivel(int nivel)
{
    TOptimizacion_Resultado r;
    const std::vector<int> una{1000};
    try {
        Optimizacion_Nivel(6000, 0, 1, 0, cutting_test::textos(), nivel, r, una, una);
    } catch (const talvex::EMessageAbort& e) {
        return e.message();
    }
    return QStringLiteral("(none)");
}

} // namespace

TEST(OptimizacionNivel, KeepsColumnGenerationOnlyWithStrictlyFewerBars)
{
    std::mt19937 rng(23);
    int mejoras = 0, iguales = 0;
    for (int caso = 0; caso < 30; ++caso) {
        const auto g = cutting_test::grupoAleatorio(rng, 12, 25);
        for (int nivel : {0, 1, 2}) {
            TOptimizacion_Resultado r, base, cg;
            Optimizacion_Nivel(g.L, g.k, 1, 0, {}, nivel, r, g.cantidad, g.medida);
            ASSERT_EQ(cutting_test::fallos(r, g), "") << "case " << caso << " level " << nivel;
            Datos_Optimizacion_Algoritmo0::Algoritmo0_Optimizar(g.L, g.k, base, g.cantidad, g.medida);
            if (nivel == 0) {
                EXPECT_TRUE(mismaRespuesta(r, base)) << "case " << caso;
                continue;
            }
            Datos_Optimizacion_Algoritmo1::Algoritmo1_Optimizar(g.L, g.k, 1, 0, {}, nivel, cg, g.cantidad,
                                                                g.medida);
            // Zero bars means column generation gave no answer; without the first test it would
            // pass as fewer than the baseline.
            const bool mejor = cg.Barras() > 0 && cg.Barras() < base.Barras();
            EXPECT_TRUE(mismaRespuesta(r, mejor ? cg : base)) << "case " << caso << " level " << nivel;
            mejoras += mejor;
            iguales += !mejor && cg.Barras() == base.Barras();
        }
    }
    // Both branches are exercised, the tie included (the baseline is kept).
    EXPECT_GT(mejoras, 0);
    // The seed is fixed, so these counts repeat from run to run; a change to the groups drawn may
    // leave one of them at zero.
    EXPECT_GT(iguales, 0);
}

TEST(OptimizacionNivel, RefusesLevelNineAndLevelsOutOfRange)
{
    EXPECT_EQ(fallaNivel(9), QStringLiteral("texto 49.18"));
    EXPECT_EQ(fallaNivel(10), QStringLiteral("texto 0.71"));
    EXPECT_EQ(fallaNivel(-1), QStringLiteral("texto 0.71"));
}

TEST(OptimizacionNivel, ReportsProgressForTheGroupsPlaceInTheDocument)
{
    const std::vector<int> medida{2300, 1700, 900, 450}, cantidad{7, 9, 13, 21};
    std::vector<int> posiciones;
    talvex::ProgressFunction progreso([&](int p) { posiciones.push_back(p); });
    TOptimizacion_Enlaces e;
    e.Progreso = &progreso;
    TOptimizacion_Resultado r;
    Optimizacion_Nivel(6000, 4, 2, 1, e, 1, r, cantidad, medida);
    // With no positions the iterators below would point at the end and could not be read. The
    // group at index 1 of 2 owns the second half of the scale, 50 to 100.
    ASSERT_FALSE(posiciones.empty());
    EXPECT_GE(*std::min_element(posiciones.begin(), posiciones.end()), 50);
    EXPECT_LE(*std::max_element(posiciones.begin(), posiciones.end()), 100);
}
