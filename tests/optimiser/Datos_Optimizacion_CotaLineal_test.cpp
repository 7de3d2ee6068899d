#include "optimiser/Datos_Optimizacion_Algoritmo0.h"
#include "optimiser/Datos_Optimizacion_Algoritmo1.h"

#include "cutting_helpers.h"

#include <gtest/gtest.h>

using namespace Datos_Optimizacion_Algoritmos;
using Datos_Optimizacion_Algoritmo1::TAlgoritmo1;

namespace {

struct CasoCota {
    int L, k;
    std::vector<int> cantidad, medida;
    int64_t inferior, lineal;
};

} // namespace

TEST(CotaLineal, RisesAboveTheLengthBoundWherePiecesLeaveGaps)
{
    const CasoCota casos[] = {
        // Three pieces of 26 per bar of 100: ten need four bars, the length says three.
        {100, 0, {10}, {26}, 3, 4},
        // Two pieces of 34 per bar: five need three bars.
        {100, 0, {5}, {34}, 2, 3},
        // With the kerf, three of 1000 fit 3010 but not 3009.
        {3010, 5, {7}, {1000}, 3, 3},
        {3009, 5, {7}, {1000}, 3, 4},
        // Pieces that never pair, 60 + 45 > 100: the large-piece bound sees it already.
        {100, 0, {4, 4}, {60, 45}, 6, 6},
    };
    for (const CasoCota& c : casos) {
        EXPECT_EQ(CotaInferior(c.L, c.k, c.cantidad, c.medida), c.inferior) << c.L << " " << c.medida[0];
        EXPECT_EQ(CotaLineal(c.L, c.k, c.cantidad, c.medida), c.lineal) << c.L << " " << c.medida[0];
    }
}

TEST(CotaLineal, NeverExceedsAValidCutting)
{
    // A bound above a cutting that exists would stop the optimiser too early.
    std::mt19937 rng(41);
    for (int caso = 0; caso < 120; ++caso) {
        const auto g = cutting_test::grupoAleatorio(rng, caso % 4 == 0 ? 30 : 10, 20);
        TOptimizacion_Resultado base, cg;
        Datos_Optimizacion_Algoritmo0::Algoritmo0_Optimizar(g.L, g.k, base, g.cantidad, g.medida);
        TAlgoritmo1 opt(g.L, g.k, g.cantidad, g.medida);
        opt.Poda = false;
        opt.Optimiza(3, {}, cg);
        const int64_t cota = CotaLineal(g.L, g.k, g.cantidad, g.medida);
        EXPECT_GE(cota, CotaInferior(g.L, g.k, g.cantidad, g.medida)) << "case " << caso;
        EXPECT_LE(cota, base.Barras()) << "case " << caso;
        if (cg.P() > 0) {
            EXPECT_LE(cota, cg.Barras()) << "case " << caso;
        }
    }
}

TEST(CotaLineal, TypesWithoutDemandAndUnpriceableBarsFallBack)
{
    // A type with no demand adds nothing.
    EXPECT_EQ(CotaLineal(100, 0, std::vector<int>{10, 0}, std::vector<int>{26, 20}), 4);
    // A bar far too long, in units of the lengths' common divisor, for exact
    // pricing keeps the cheap bound.
    const std::vector<int> cantidad{3, 2}, medida{1'000'000'007, 999'999'937};
    EXPECT_EQ(CotaLineal(2'000'000'000, 0, cantidad, medida), CotaInferior(2'000'000'000, 0, cantidad, medida));
    EXPECT_EQ(CotaLineal(100, 0, std::vector<int>{}, std::vector<int>{}), 0);
}

TEST(CotaLineal, StopsTheTrialsOnceTheBestMeetsIt)
{
    // Ten pieces of 26 on bars of 100: the first trial finds four bars, which
    // only the linear bound proves best; the answer is the one all trials give.
    const std::vector<int> cantidad{10}, medida{26};
    TOptimizacion_Resultado conPoda, sinPoda;
    TAlgoritmo1 a(100, 0, cantidad, medida);
    a.Optimiza(100, {}, conPoda);
    TAlgoritmo1 b(100, 0, cantidad, medida);
    b.Poda = false;
    b.Optimiza(100, {}, sinPoda);
    EXPECT_EQ(conPoda.Barras(), 4);
    EXPECT_EQ(conPoda.Patrones, sinPoda.Patrones);
    EXPECT_EQ(conPoda.Unidades, sinPoda.Unidades);
    EXPECT_EQ(a.EnsayosHechos, 1);
    EXPECT_EQ(b.EnsayosHechos, 100);
}

TEST(CorteLineal, RoundsTheRelaxationToAValidCuttingAtOrAboveTheBound)
{
    std::mt19937 rng(43);
    for (int caso = 0; caso < 120; ++caso) {
        const auto g = cutting_test::grupoAleatorio(rng, caso % 4 == 0 ? 30 : 10, 20);
        const TOptimizacion_Resultado r = CorteLineal(g.L, g.k, g.cantidad, g.medida);
        ASSERT_EQ(cutting_test::fallos(r, g), "") << "case " << caso;
        EXPECT_GE(r.Barras(), CotaLineal(g.L, g.k, g.cantidad, g.medida)) << "case " << caso;
    }
    // Ten pieces of 26 on bars of 100: three bars of three and one of one.
    const TOptimizacion_Resultado diez = CorteLineal(100, 0, std::vector<int>{10}, std::vector<int>{26});
    EXPECT_EQ(diez.Barras(), 4);
    // Too long to price exactly: no answer.
    EXPECT_EQ(CorteLineal(2'000'000'000, 0, std::vector<int>{3, 2}, std::vector<int>{1'000'000'007, 999'999'937}).P(), 0);
}
