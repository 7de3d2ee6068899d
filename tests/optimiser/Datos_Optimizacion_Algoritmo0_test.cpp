/*
 * Checks the first-fit bar cutting, with and without its size limits, together with the routine of
 * level 9, which only fails, and the lower bound on the number of bars. The solvers receive bar
 * length, kerf, quantities and lengths, and fill a result with distinct patterns and the number of
 * bars cut to each. Small groups are compared with answers worked out by hand, and seeded random
 * groups with the validity helpers and the bound. The limited solver then serves as the reference
 * for the unlimited one, whose larger groups are verified by adding up the pieces cut.
 */
#include "optimiser/Datos_Optimizacion_Algoritmo0.h"
#include "optimiser/Datos_Optimizacion_Algoritmo9.h"
#include "platform/base/Exceptions.h"

#include "cutting_helpers.h"

#include <gtest/gtest.h>

using namespace Datos_Optimizacion_Algoritmos;
using Datos_Optimizacion_Algoritmo0::Algoritmo0_Optimizar;

using cutting_test::textos;

namespace {

TPatron patron(std::initializer_list<int> piezas)
{
    // Types that are not listed stay at zero, so the result can be compared with a whole pattern
    // from the solver. The copy does not check its size: the list must not be longer than a
    // TPatron.
    TPatron p{};
    std::copy(piezas.begin(), piezas.end(), p.begin());
    return p;
}


} // namespace

TEST(Algoritmo0, TenPiecesOfOneMetreOnSixMetresGiveSixAndFour)
{
    TOptimizacion_Resultado r;
    const std::vector<int> medida{1000}, cantidad{10};
    Algoritmo0_Optimizar(6000, 0, r, cantidad, medida);
    ASSERT_EQ(r.P(), 2);
    EXPECT_EQ(r.Patrones[0], patron({6}));
    EXPECT_EQ(r.Unidades[0], 1);
    EXPECT_EQ(r.Patrones[1], patron({4}));
    EXPECT_EQ(r.Unidades[1], 1);
}

TEST(Algoritmo0, KerfIsChargedOnlyWhileTheBarHasRoomForIt)
{
    const std::vector<int> medida{1000}, cantidad{3};
    struct Caso { int L; int bars; int firstPattern; };
    // The cut after the last piece is needed only if material remains. 3010 is exactly 3 x 1000 +
    // 2 x 5, so three pieces fit; 3009 is one short and sends the third piece to a second bar;
    // 3015 also has room for the third cut.
    for (const Caso c : {Caso{3010, 1, 3}, Caso{3009, 2, 2}, Caso{3015, 1, 3}}) {
        TOptimizacion_Resultado r;
        Algoritmo0_Optimizar(c.L, 5, r, cantidad, medida);
        EXPECT_EQ(r.Barras(), c.bars) << c.L;
        EXPECT_EQ(r.Patrones[0][0], c.firstPattern) << c.L;
    }
}

TEST(Algoritmo0, EqualBarsMergeIntoOnePatternAndLongestPieceGoesFirst)
{
    TOptimizacion_Resultado r;
    // 2500 + 2500 leave 1000: the scan restarts from the longest type each time.
    const std::vector<int> medida{2500, 1000}, cantidad{20, 10};
    // Ten bars of 2 x 2500 + 1 x 1000 use up the 20 long and 10 short pieces exactly, so a single
    // pattern with 10 units remains.
    Algoritmo0_Optimizar(6000, 0, r, cantidad, medida);
    ASSERT_EQ(r.P(), 1);
    EXPECT_EQ(r.Patrones[0], patron({2, 1}));
    EXPECT_EQ(r.Unidades[0], 10);
}

TEST(Algoritmo0, PatternsAreMergedWithTheLatestEqualOne)
{
    TOptimizacion_Resultado r;
    // Bars (1,1) (1,1) (0,2) (0,1): equal bars merge, different ones do not.
    const std::vector<int> medida{3000, 2000}, cantidad{2, 5};
    // The two bars of 3000 + 2000 leave three pieces of 2000. Two of them share the third bar, as
    // a third would need 6000, and the last one gets a bar to itself.
    Algoritmo0_Optimizar(5000, 0, r, cantidad, medida);
    ASSERT_EQ(r.P(), 3);
    EXPECT_EQ(r.Patrones[0], patron({1, 1}));
    EXPECT_EQ(r.Unidades[0], 2);
    EXPECT_EQ(r.Patrones[1], patron({0, 2}));
    EXPECT_EQ(r.Unidades[1], 1);
    EXPECT_EQ(r.Patrones[2], patron({0, 1}));
    EXPECT_EQ(r.Unidades[2], 1);
}

TEST(Algoritmo0, PiecesShorterThanTheKerfNeedACutToo)
{
    TOptimizacion_Resultado r;
    const std::vector<int> medida{96, 3}, cantidad{1, 1};
    // 96 + 5 + 3 = 104: both pieces with the cut between them.
    Algoritmo0_Optimizar(104, 5, r, cantidad, medida);
    EXPECT_EQ(r.Barras(), 1);
    // On 100 only 4 mm remain after 96, less than the cut: the 3 mm piece goes elsewhere.
    Algoritmo0_Optimizar(100, 5, r, cantidad, medida);
    // The result still held the bar of the first call; 2 and not 3 shows that each call starts
    // from an empty answer.
    EXPECT_EQ(r.Barras(), 2);
}

TEST(Algoritmo0, TypeCountOutsideOneTo200IsASilentAbortWithEmptyOutput)
{
    TOptimizacion_Resultado r;
    // An entry is put in beforehand so that P() == 0 after the throw proves that the output was
    // emptied, not just left alone.
    r.Add(patron({1}), 1);
    const std::vector<int> vacio;
    EXPECT_THROW(Algoritmo0_Optimizar(6000, 0, r, vacio, vacio, textos()), talvex::EAbort);
    EXPECT_EQ(r.P(), 0);
    const std::vector<int> medida(201, 100), cantidad(201, 1);
    try {
        Algoritmo0_Optimizar(6000, 0, r, cantidad, medida, textos());
        FAIL() << "no abort";
    } catch (const talvex::Exception& e) {
        // The abort stays silent even though the language texts were passed in.
        EXPECT_TRUE(e.isSilent());
    }
}

TEST(Algoritmo0, ImpossibleGroupsAreParameterErrors)
{
    TOptimizacion_Resultado r;
    struct Caso { int L; int k; std::vector<int> medida, cantidad; };
    // After the overlong piece, the cases break one rule each: a zero length, a negative kerf, a
    // negative quantity, and two lengths with only one quantity.
    const std::vector<Caso> casos{
        {6000, 0, {6001}, {1}}, // a piece longer than the bar
        {6000, 0, {0}, {1}},
        {6000, -1, {100}, {1}},
        {6000, 0, {100}, {-1}},
        {6000, 0, {100, 50}, {1}},
    };
    for (const Caso& c : casos)
        EXPECT_THROW(Algoritmo0_Optimizar(c.L, c.k, r, c.cantidad, c.medida), talvex::EParamError);
}

TEST(Algoritmo0, EveryAnswerIsAValidCutting)
{
    // The seed is fixed so that the case number in a failure message leads back to the same group
    // on the next run.
    std::mt19937 rng(7);
    for (int caso = 0; caso < 400; ++caso) {
        const auto g = cutting_test::grupoAleatorio(rng, 30, 40);
        TOptimizacion_Resultado r;
        Algoritmo0_Optimizar(g.L, g.k, r, g.cantidad, g.medida);
        ASSERT_EQ(cutting_test::fallos(r, g), "") << "case " << caso;
        EXPECT_TRUE(ResultadoValido(r, g.L, g.k, g.cantidad, g.medida));
        EXPECT_GE(r.Barras(), CotaInferior(g.L, g.k, g.cantidad, g.medida));
        // Every pair is compared, not just neighbours: equal bars must end up in one pattern even
        // if others were opened in between.
        for (int p = 0; p < r.P(); ++p)
            for (int q = p + 1; q < r.P(); ++q)
                ASSERT_NE(r.Patrones[p], r.Patrones[q]) << "unmerged bars, case " << caso;
    }
}

TEST(Algoritmo9, AlwaysFailsWithItsTextAndEmptiesTheAnswer)
{
    TOptimizacion_Resultado r;
    r.Add(patron({1}), 1);
    const std::vector<int> medida{1000}, cantidad{1};
    try {
        Datos_Optimizacion_Algoritmo9::Algoritmo9_Optimizar(6000, 0, r, cantidad, medida, textos());
        FAIL() << "no failure";
    } catch (const talvex::EMessageAbort& e) {
        // The message is the text that textos() supplies. The call further down passes no texts
        // and must still abort.
        EXPECT_EQ(e.message(), QStringLiteral("texto 49.18"));
    }
    EXPECT_EQ(r.P(), 0);
    EXPECT_THROW(Datos_Optimizacion_Algoritmo9::Algoritmo9_Optimizar(6000, 0, r, cantidad, medida),
                 talvex::EAbort);
}

TEST(CotaInferior, LengthBoundAndLargePieces)
{
    // Length bound with kerf: 3 x (1000 + 5) on 3010 + 5 fits one bar.
    EXPECT_EQ(CotaInferior(3010, 5, std::vector<int>{3}, std::vector<int>{1000}), 1);
    // One unit less than above: 3 x 1005 = 3015 no longer fits in 3009 + 5 = 3014, so the bound
    // rounds up to 2.
    EXPECT_EQ(CotaInferior(3009, 5, std::vector<int>{3}, std::vector<int>{1000}), 2);
    // Five pieces over half a bar need five bars although their length fits in three.
    EXPECT_EQ(CotaInferior(1000, 0, std::vector<int>{5}, std::vector<int>{501}), 5);
}

// The first fit without limits gives the limited one's answer wherever that
// one has one, and cuts groups of any size exactly.
TEST(Algoritmo0Libre, SameAnswerAsTheBaselineWithinItsLimits)
{
    std::mt19937 rng(43);
    for (int caso = 0; caso < 300; ++caso) {
        // Every tenth group is drawn with 200, the highest type count that the limited solver
        // accepts.
        const cutting_test::Grupo g = cutting_test::grupoAleatorio(rng, caso % 10 == 0 ? 200 : 40, 30);
        TOptimizacion_Resultado r;
        Algoritmo0_Optimizar(g.L, g.k, r, g.cantidad, g.medida);
        Datos_Optimizacion_Algoritmo0::TOptimizacion_ResultadoLibre libre;
        Datos_Optimizacion_Algoritmo0::Algoritmo0_OptimizarLibre(g.L, g.k, libre, g.cantidad, g.medida);
        // The sizes must agree before the loop indexes both results with the same p.
        ASSERT_EQ(int(libre.Patrones.size()), r.P()) << "case " << caso;
        for (int p = 0; p < r.P(); ++p) {
            // Only the length of the unlimited pattern is compared, because the limited one has a
            // fixed width.
            ASSERT_TRUE(std::equal(libre.Patrones[size_t(p)].begin(), libre.Patrones[size_t(p)].end(),
                                   r.Patrones[size_t(p)].begin()))
                << "case " << caso << ", pattern " << p;
            ASSERT_EQ(libre.Unidades[size_t(p)], r.Unidades[size_t(p)]) << "case " << caso;
        }
    }
}

TEST(Algoritmo0Libre, GroupsAboveTheLimitsAreCutExactly)
{
    struct Caso {
        // 201 is the first count that the limited solver refuses.
        int n, k, L;
    } casos[] = {{250, 4, 5980}, {1000, 0, 6000}, {201, 6, 3000}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        std::vector<int> medida, cantidad;
        for (int i = 0; i < c.n; ++i) {
            // The lengths fall from L - 1 to just above L / 2: with n = 250 and L = 5980 they run
            // from 5979 to 5979 - 2978 = 3001. They stay distinct only while L / 2 is at least n,
            // which a new case must respect.
            medida.push_back(c.L - 1 - i * (c.L / 2) / c.n);   // distinct, longest first
            cantidad.push_back(1 + i % 3);
        }
        Datos_Optimizacion_Algoritmo0::TOptimizacion_ResultadoLibre r;
        Datos_Optimizacion_Algoritmo0::Algoritmo0_OptimizarLibre(c.L, c.k, r, cantidad, medida);
        std::vector<int64_t> cortadas(size_t(c.n), 0);
        ASSERT_EQ(r.Patrones.size(), r.Unidades.size());
        for (size_t p = 0; p < r.Patrones.size(); ++p) {
            ASSERT_EQ(r.Patrones[p].size(), size_t(c.n));
            ASSERT_GT(r.Unidades[p], 0);
            int64_t ancho = 0;
            for (size_t i = 0; i < size_t(c.n); ++i) {
                ASSERT_GE(r.Patrones[p][i], 0);
                // Each piece is widened by the kerf and the bar is too, in the limit below, which
                // leaves the last piece without a cut: three 1000s with kerf 5 take 3015, the
                // limit for a bar of 3010.
                ancho += int64_t(r.Patrones[p][i]) * (medida[i] + c.k);
                cortadas[i] += int64_t(r.Patrones[p][i]) * r.Unidades[p];
            }
            EXPECT_GT(ancho, 0);
            EXPECT_LE(ancho, c.L + c.k) << "pattern " << p;
        }
        // Equality rules out both missing and surplus pieces.
        for (size_t i = 0; i < size_t(c.n); ++i)
            ASSERT_EQ(cortadas[i], cantidad[i]) << "type " << i;
    }
    // No types, no bars; a bad group is a parameter error.
    Datos_Optimizacion_Algoritmo0::TOptimizacion_ResultadoLibre r;
    Datos_Optimizacion_Algoritmo0::Algoritmo0_OptimizarLibre(6000, 0, r, {}, {});
    EXPECT_EQ(r.Barras(), 0);
    EXPECT_THROW(Datos_Optimizacion_Algoritmo0::Algoritmo0_OptimizarLibre(6000, 0, r, std::vector<int>{1},
                                                                          std::vector<int>{6001}),
                 talvex::EParamError);
}
