#include "optimiser/Datos_Optimizacion_Algoritmo0.h"
#include "optimiser/Datos_Optimizacion_Algoritmo1.h"
#include "platform/base/Exceptions.h"

#include "cutting_helpers.h"

#include <gtest/gtest.h>


using namespace Datos_Optimizacion_Algoritmos;
using Datos_Optimizacion_Algoritmo1::Algoritmo1_Optimizar;
using Datos_Optimizacion_Algoritmo1::Real;
using Datos_Optimizacion_Algoritmo1::TAlgoritmo1;

using cutting_test::textos;

namespace {


QString mensaje(const std::function<void()>& llamada)
{
    try {
        llamada();
    } catch (const talvex::EMessageAbort& e) {
        return e.message();
    } catch (const talvex::EAbort&) {
        return QStringLiteral("(silent)");
    }
    return QStringLiteral("(none)");
}

std::vector<int> fila(const std::array<int, 200>& a, int n) { return {a.begin(), a.begin() + n}; }

} // namespace

TEST(Algoritmo1, DensityGreedyHoldsBackPiecesByVariant)
{
    const std::vector<int> medida{2000, 1500, 1000}, cantidad{1, 1, 1};
    TAlgoritmo1 opt(6000, 5, cantidad, medida); // L' = 6005, l' = 2005, 1505, 1005
    opt.y = {1.0L, 0.5L, 0.2L};                 // densities fall in type order
    opt.Algoritmo1_MochilaVoraz(1);
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{2, 1, 0}));
    opt.Algoritmo1_MochilaVoraz(2);
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{1, 2, 0}));
    // Densest type 3 moves first, but the hold-back of position 1 starts from
    // type 1 in input order (2 pieces): 3 of type 3, 1 of type 2, then the
    // top-up adds a fourth of type 3.
    opt.y = {0.2L, 0.5L, 1.0L};
    opt.Algoritmo1_MochilaVoraz(1);
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{0, 1, 4}));
    opt.Algoritmo1_MochilaVoraz(6); // holds 2 back at position 1 and 1 at position 2
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{0, 1, 4}));
    opt.Algoritmo1_MochilaVoraz(4); // position 3 (type 1) has nothing to hold back
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{0, 1, 4}));
    opt.Algoritmo1_MochilaVoraz(5); // 4 of type 3; type 2 gets 1 (not above 1, kept)
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{0, 1, 4}));
}

TEST(Algoritmo1, GreedyWithFewerThanThreeTypesAndNoKerfStaysFinite)
{
    // Hold-backs exist only for types that exist: one or two types with kerf 0.
    for (const std::vector<int>& medida : {std::vector<int>{1000}, std::vector<int>{1500, 1000}}) {
        const std::vector<int> cantidad(medida.size(), 7);
        TAlgoritmo1 opt(6000, 0, cantidad, medida);
        for (int v = 1; v <= 6; ++v) {
            opt.y.fill(0.25L);
            opt.Algoritmo1_MochilaVoraz(v);
            int64_t ancho = 0;
            for (size_t i = 0; i < medida.size(); ++i)
                ancho += int64_t(opt.a[i]) * medida[i];
            EXPECT_LE(ancho, 6000) << "variant " << v;
            EXPECT_GT(ancho, 6000 - medida.back()) << "variant " << v;
        }
        TOptimizacion_Resultado r;
        Algoritmo1_Optimizar(6000, 0, 1, 0, {}, 2, r, cantidad, medida);
        cutting_test::Grupo g{6000, 0, medida, cantidad};
        EXPECT_EQ(cutting_test::fallos(r, g), "");
    }
}

TEST(Algoritmo1, ExhaustiveSearchKeepsTheFirstBestVector)
{
    const std::vector<int> medida{5, 5, 3}, cantidad{1, 1, 1};
    TAlgoritmo1 opt(10, 0, cantidad, medida);
    // (2,0,0), (1,1,0) and (0,2,0) are worth 1.0; type 1 turns fastest, so (2,0,0) comes first.
    opt.y = {0.5L, 0.5L, 0.1L};
    opt.Algoritmo1_MochilaExhaustiva();
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{2, 0, 0}));
    opt.y = {0.25L, 0.5L, 0.25L}; // (0,2,0) = 1 beats (1,1,0) = 0.75 and (0,0,3) = 0.75
    opt.Algoritmo1_MochilaExhaustiva();
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{0, 2, 0}));
    opt.y = {0.25L, 0.25L, 0.375L}; // (0,0,3) = 1.125, widened 9 of 10
    opt.Algoritmo1_MochilaExhaustiva();
    EXPECT_EQ(fila(opt.a, 3), (std::vector<int>{0, 0, 3}));
}

TEST(Algoritmo1, GeneratorIsTheLinearCongruentialOneReseededEachCall)
{
    const std::vector<int> medida{1000}, cantidad{1};
    TAlgoritmo1 opt(6000, 0, cantidad, medida);
    uint32_t s = 0;
    for (int i = 0; i < 5; ++i) {
        s = s * 134775813u + 1u;
        EXPECT_EQ(opt.Aleatorio(), Real(s) / 4294967296.0L);
    }
    EXPECT_EQ(TAlgoritmo1(6000, 0, cantidad, medida).Semilla, 0u);
}

TEST(Algoritmo1, TwoRunsGiveTheSamePatterns)
{
    std::mt19937 rng(11);
    for (int caso = 0; caso < 3; ++caso) {
        const auto g = cutting_test::grupoAleatorio(rng, 12, 20);
        TOptimizacion_Resultado r1, r2, otro;
        Algoritmo1_Optimizar(g.L, g.k, 1, 0, {}, 2, r1, g.cantidad, g.medida);
        // A different group in between must leave nothing behind.
        Algoritmo1_Optimizar(6000, 3, 1, 0, {}, 2, otro, std::vector<int>{40, 3},
                             std::vector<int>{2900, 700});
        Algoritmo1_Optimizar(g.L, g.k, 1, 0, {}, 2, r2, g.cantidad, g.medida);
        EXPECT_EQ(r1.Patrones, r2.Patrones);
        EXPECT_EQ(r1.Unidades, r2.Unidades);
    }
}

TEST(Algoritmo1, KerfRuleAgreesWithTheBaseline)
{
    const std::vector<int> medida{1000}, cantidad{3};
    for (const auto& [L, barras] : {std::pair{3010, 1}, std::pair{3009, 2}}) {
        TOptimizacion_Resultado r;
        Algoritmo1_Optimizar(L, 5, 1, 0, {}, 1, r, cantidad, medida);
        EXPECT_EQ(r.Barras(), barras) << L;
    }
}

TEST(Algoritmo1, TrialsPerLevel)
{
    const int esperado[] = {3, 30, 50, 100, 300, 400, 1000, 3000};
    for (int nivel = 1; nivel <= 8; ++nivel)
        EXPECT_EQ(Datos_Optimizacion_Algoritmo1::Algoritmo1_Ensayos(nivel), esperado[nivel - 1]);
    // Without the stop at the lower bound every trial of level 1 runs, and no other.
    const std::vector<int> medida{2300, 1700, 900, 450}, cantidad{7, 9, 13, 21};
    TAlgoritmo1 opt(6000, 4, cantidad, medida);
    opt.Poda = false;
    std::vector<int> vistos;
    TOptimizacion_Resultado r;
    opt.Optimiza(3, [&](int t) { vistos.push_back(t); }, r);
    EXPECT_EQ(vistos, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(opt.EnsayosHechos, 3);
    EXPECT_EQ(opt.EnsayosFallidos, 0);
    EXPECT_GT(r.P(), 0);
}

TEST(Algoritmo1, ProgressPlacesTheGroupInTheDocument)
{
    // A group the first trial cannot solve at its lower bound, so every trial reports.
    const std::vector<int> medida{2300, 1700, 900, 450}, cantidad{7, 9, 13, 21};
    std::vector<int> posiciones;
    talvex::ProgressFunction progreso([&](int p) { posiciones.push_back(p); });
    TOptimizacion_Enlaces e;
    e.Progreso = &progreso;
    TOptimizacion_Resultado r;
    Algoritmo1_Optimizar(6000, 4, 3, 1, e, 1, r, cantidad, medida);
    ASSERT_FALSE(posiciones.empty());
    EXPECT_EQ(posiciones.front(), 44); // 33.3 + 33.3 / 3
    EXPECT_EQ(posiciones.back(), 67);
    posiciones.clear();
    Algoritmo1_Optimizar(6000, 4, 8, 0, e, 1, r, cantidad, medida);
    ASSERT_FALSE(posiciones.empty());
    EXPECT_EQ(posiciones.back(), 12); // 12.5 rounds half to even
}

TEST(Algoritmo1, BadCallsFailBeforeAnyTrialWithTheirTexts)
{
    TOptimizacion_Resultado r;
    r.Add(TPatron{}, 1);
    const std::vector<int> vacio, una{1000}, muchas(201, 100);
    EXPECT_EQ(mensaje([&] { Algoritmo1_Optimizar(6000, 0, 1, 0, textos(), 1, r, vacio, vacio); }),
              QStringLiteral("texto 0.71"));
    EXPECT_EQ(r.P(), 0);
    for (int nivel : {0, 9})
        EXPECT_EQ(mensaje([&] { Algoritmo1_Optimizar(6000, 0, 1, 0, textos(), nivel, r, una, una); }),
                  QStringLiteral("texto 0.71"));
    EXPECT_EQ(mensaje([&] { Algoritmo1_Optimizar(6000, 0, 1, 0, textos(), 1, r, muchas, muchas); }),
              QStringLiteral("texto 49.15"));
    // Without the language tables the failure is silent.
    EXPECT_EQ(mensaje([&] { Algoritmo1_Optimizar(6000, 0, 1, 0, {}, 0, r, una, una); }),
              QStringLiteral("(silent)"));
    EXPECT_THROW(Algoritmo1_Optimizar(6000, 0, 1, 0, {}, 1, r, una, std::vector<int>{7000}),
                 talvex::EParamError);
}

TEST(Algoritmo1, StoppingAtTheLowerBoundChangesNothing)
{
    std::mt19937 rng(5);
    for (int caso = 0; caso < 8; ++caso) {
        const auto g = cutting_test::grupoAleatorio(rng, 10, 15);
        TOptimizacion_Resultado conPoda, sinPoda;
        TAlgoritmo1 a(g.L, g.k, g.cantidad, g.medida);
        a.Optimiza(30, {}, conPoda);
        TAlgoritmo1 b(g.L, g.k, g.cantidad, g.medida);
        b.Poda = false;
        b.Optimiza(30, {}, sinPoda);
        EXPECT_EQ(conPoda.Patrones, sinPoda.Patrones) << "case " << caso;
        EXPECT_EQ(conPoda.Unidades, sinPoda.Unidades) << "case " << caso;
        EXPECT_EQ(b.EnsayosHechos, 30);
    }
}

TEST(Algoritmo1, ALimitNoAnswerCanBeatEndsTheTrialsAndKeepsEveryAnswerThatDoes)
{
    // Ten pieces of 1000 on 6000: no cutting needs fewer than 2 bars.
    const std::vector<int> medida{1000}, cantidad{10};
    TAlgoritmo1 sinHacer(6000, 0, cantidad, medida);
    sinHacer.Superar = 2;
    std::vector<int> avisos;
    TOptimizacion_Resultado r;
    sinHacer.Optimiza(100, [&](int e) { avisos.push_back(e); }, r);
    EXPECT_EQ(r.P(), 0);
    EXPECT_EQ(sinHacer.EnsayosHechos, 0);
    EXPECT_EQ(avisos, std::vector<int>{100}); // the progress still reaches the end

    // Below the limit the answer is the one found without it; at or above the
    // limit it is never below it.
    std::mt19937 rng(11);
    for (int caso = 0; caso < 12; ++caso) {
        const auto g = cutting_test::grupoAleatorio(rng, 12, 20);
        TOptimizacion_Resultado base, libre, limitado;
        Datos_Optimizacion_Algoritmo0::Algoritmo0_Optimizar(g.L, g.k, base, g.cantidad, g.medida);
        Algoritmo1_Optimizar(g.L, g.k, 1, 0, {}, 2, libre, g.cantidad, g.medida);
        Algoritmo1_Optimizar(g.L, g.k, 1, 0, {}, 2, limitado, g.cantidad, g.medida, base.Barras());
        if (libre.Barras() < base.Barras()) {
            EXPECT_EQ(limitado.Patrones, libre.Patrones) << "case " << caso;
            EXPECT_EQ(limitado.Unidades, libre.Unidades) << "case " << caso;
        } else {
            EXPECT_TRUE(limitado.P() == 0 || limitado.Barras() >= base.Barras()) << "case " << caso;
        }
    }
}

TEST(Algoritmo1, EveryTrialKindRoundsToAValidCutting)
{
    // Each trial kind on its own: greedy variants (1-6), exhaustive or greedy (7),
    // genetic with the remainder rounding (8).  A trial may be abandoned, but a
    // finished one must cut the group exactly, and abandonment must stay rare.
    std::mt19937 rng(3);
    int hechos = 0, fallidos = 0;
    for (int caso = 0; caso < 300; ++caso) {
        const auto g = cutting_test::grupoAleatorio(rng, caso % 3 == 0 ? 40 : 12, 30);
        TAlgoritmo1 opt(g.L, g.k, g.cantidad, g.medida);
        const int R = caso % 10 == 0 && g.medida.size() <= 12 ? 8 : 7;
        for (int r = 1; r <= R; ++r) {
            int64_t total = 0;
            bool ok = false;
            try {
                ok = opt.Ensayo(r, total);
            } catch (...) {
            }
            ++hechos;
            if (!ok) {
                ++fallidos;
                continue;
            }
            int64_t suma = 0;
            TOptimizacion_Resultado res;
            for (int j = 0; j < opt.m; ++j) {
                if (opt.Cuenta[j] < 1)
                    continue;
                TPatron p{};
                std::copy_n(opt.Columna(j), opt.n, p.begin());
                res.Add(p, static_cast<int>(opt.Cuenta[j]));
                suma += opt.Cuenta[j];
            }
            EXPECT_EQ(suma, total);
            ASSERT_EQ(cutting_test::fallos(res, g), "") << "case " << caso << " trial " << r;
        }
    }
    EXPECT_LE(fallidos * 50, hechos) << fallidos << " of " << hechos << " trials abandoned";
}

TEST(Algoritmo1, WorkshopGroupsAreValidAboveTheBoundAndOftenBeatTheBaseline)
{
    std::mt19937 rng(17);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    int mejoras = 0;
    for (int caso = 0; caso < 40; ++caso) {
        cutting_test::Grupo g{entre(6000, 6500), entre(3, 5), {}, {}};
        for (int i = entre(5, 15); i > 0; --i) {
            g.medida.push_back(entre(300, 3000));
            g.cantidad.push_back(entre(1, 40));
        }
        std::sort(g.medida.rbegin(), g.medida.rend());
        TOptimizacion_Resultado base, cg;
        Datos_Optimizacion_Algoritmo0::Algoritmo0_Optimizar(g.L, g.k, base, g.cantidad, g.medida);
        Algoritmo1_Optimizar(g.L, g.k, 1, 0, {}, 1, cg, g.cantidad, g.medida);
        ASSERT_GT(cg.P(), 0) << "case " << caso;
        ASSERT_EQ(cutting_test::fallos(cg, g), "") << "case " << caso;
        EXPECT_GE(cg.Barras(), CotaInferior(g.L, g.k, g.cantidad, g.medida));
        mejoras += cg.Barras() < base.Barras();
    }
    EXPECT_GE(mejoras, 5) << "column generation never beat first fit";
}

TEST(Algoritmo1, SurplusPiecesOfAnOverCoveredTypeAreTakenOff)
{
    // On this instance the bases of the greedy trials carry negative values, so
    // the truncated counts cover some types twice; the trials must still end
    // with an exact cutting instead of being abandoned.
    const cutting_test::Grupo g = cutting_test::leeInstancia("hard28_BPP13.txt");
    ASSERT_FALSE(g.medida.empty());
    for (int r : {1, 4, 7}) {
        TAlgoritmo1 opt(g.L, g.k, g.cantidad, g.medida);
        int64_t total = 0;
        ASSERT_TRUE(opt.Ensayo(r, total)) << r;
        TOptimizacion_Resultado res;
        for (int j = 0; j < opt.m; ++j) {
            if (opt.Cuenta[j] < 1)
                continue;
            TPatron p{};
            std::copy_n(opt.Columna(j), opt.n, p.begin());
            res.Add(p, static_cast<int>(opt.Cuenta[j]));
        }
        EXPECT_EQ(cutting_test::fallos(res, g), "") << r;
        EXPECT_LE(res.Barras(), total) << r;
    }
}

TEST(Algoritmo1, RoundingOpensAPatternWhenNoFractionalPatternHasRoom)
{
    // Column 1 (one 600) at x = 1.6, column 2 (two 500) out of the basis: one
    // 600 and one 500 are left over, and the only fractional pattern (one 600)
    // has no room for the 500.
    const std::vector<int> medida{600, 500}, cantidad{2, 1};
    TAlgoritmo1 opt(1000, 0, cantidad, medida);
    opt.m = 2;
    opt.Columna(0)[0] = 1;
    opt.Columna(1)[1] = 2;
    opt.x[0] = 1.6L;
    opt.x[1] = 0;
    opt.Algoritmo1_RedondeaFraccion();
    ASSERT_EQ(opt.m, 4);
    EXPECT_EQ(opt.Cuenta[0], 1);
    EXPECT_EQ(opt.Cuenta[1], 0);
    EXPECT_EQ(std::vector<int>(opt.Columna(2), opt.Columna(2) + 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(std::vector<int>(opt.Columna(3), opt.Columna(3) + 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(opt.Cuenta[2], 1);
    EXPECT_EQ(opt.Cuenta[3], 1);
}

TEST(Algoritmo1, RemainderRoundingFillsBarsTypeByType)
{
    // Counts 1 and 0 leave three 600s and two 300s: bars (1,1), (1,1), (1,0).
    const std::vector<int> medida{600, 300}, cantidad{4, 2};
    TAlgoritmo1 opt(1000, 0, cantidad, medida);
    opt.m = 2;
    opt.Columna(0)[0] = 1;
    opt.Columna(1)[1] = 3;
    opt.x[0] = 1.9L;
    opt.x[1] = 0.5L;
    opt.Algoritmo1_RedondeaResto();
    ASSERT_EQ(opt.m, 5);
    EXPECT_EQ(std::vector<int>(opt.Columna(2), opt.Columna(2) + 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(std::vector<int>(opt.Columna(3), opt.Columna(3) + 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(std::vector<int>(opt.Columna(4), opt.Columna(4) + 2), (std::vector<int>{1, 0}));
}
