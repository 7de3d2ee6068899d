/*
 * Checks the arithmetic for prices and sizes, and the texts made from the numbers. The calls share
 * no state: values go in as arguments and come back as results, except for the text helpers, some
 * of which replace the string they receive while others append to it. Comparisons are exact where
 * the input must come back unchanged and allow for rounding elsewhere.
 */
#include "store/Global_Formulas.h"

#include <gtest/gtest.h>

using namespace talvex::Global;

TEST(GlobalFormulas, DiscountsCompoundAndProfitsAdd)
{
    // Discounts apply one after another, 100 x 0.9 x 0.9 = 81, whereas increases are added first,
    // so two of 10 give 120 and not 121.
    EXPECT_DOUBLE_EQ(AplicaDescuentos(100, 10, 10), 81);
    EXPECT_DOUBLE_EQ(AplicaCuatroDescuentos(200, 10, 10, 50, 0), 81);
    EXPECT_DOUBLE_EQ(IncrementaPorcentajes(100, 10, 10, 0), 120);
    EXPECT_DOUBLE_EQ(SumaPorcentajes(200, 10, 5, 2.5), 35);
    struct Caso {
        double d1, d2, d3, d4, equivalente;
    };
    // The equivalent is what the chain takes off in all: 10 and 5 leave 0.9 x 0.95 = 0.855, that
    // is 14.5. After a discount of 100 the later ones change nothing.
    for (const Caso& c : {Caso{10, 5, 0, 0, 14.5}, Caso{0, 0, 0, 0, 0}, Caso{0, 10, 0, 0, 10}, Caso{10, 5, 2, 0, 16.21},
                          Caso{100, 50, 0, 0, 100}})
        EXPECT_NEAR(DescuentoEquivalente(c.d1, c.d2, c.d3, c.d4), c.equivalente, 1e-9) << c.d1 << " " << c.d2;
}

TEST(GlobalFormulas, DivisionsTolerateZero)
{
    EXPECT_EQ(Porcentaje(5, 0), 0);
    EXPECT_DOUBLE_EQ(Porcentaje(5, 20), 25);
    EXPECT_EQ(Divide(7, 0), 0);
    EXPECT_DOUBLE_EQ(Divide(7, 2), 3.5);
    EXPECT_EQ(MaximoMl(0.8, 1), 1);
    EXPECT_EQ(MaximoM2(1.5, 1), 1.5);
    EXPECT_EQ(MaximoMl(-3, 2), MaximoM2(-3, 2));
}

TEST(GlobalFormulas, RedondeaAMultiploRaisesToTheStepInThousandths)
{
    struct Caso {
        double valor, multiplo, esperado;
    };
    // 2.35 is 2350 thousandths, 350 over a multiple of 500, so it rises to 2500. A value already
    // on a multiple comes back as given, not rounded: 3.0004 stays, while 3.0006 counts as 3001
    // and goes up to 4. A zero step, or a value too large for the count, also returns the input.
    for (const Caso& c : {Caso{2.35, 0.5, 2.5}, Caso{2.5, 0.5, 2.5}, Caso{2.35, 0, 2.35}, Caso{1.0001, 0.001, 1.0001},
                          Caso{0.1, 0.25, 0.25}, Caso{3.0004, 1, 3.0004}, Caso{3.0006, 1, 4}, Caso{-2.35, 0.5, -1.5},
                          Caso{1e300, 0.5, 1e300}})
        EXPECT_DOUBLE_EQ(RedondeaAMultiplo(c.valor, c.multiplo), c.esperado) << c.valor << " step " << c.multiplo;
    // Half-even on the thousandths: 62.5 becomes 62, a multiple of 2 (half-up would give 63).
    EXPECT_DOUBLE_EQ(RedondeaAMultiplo(0.0625, 0.002), 0.0625);
    EXPECT_DOUBLE_EQ(RedondeaAMultiplo(0.0631, 0.002), 0.064);
}

TEST(GlobalFormulas, PesetaConversion)
{
    EXPECT_EQ(ConvierteMoneda(true, true, 12.5), 12.5);
    EXPECT_EQ(ConvierteMoneda(false, false, 12.5), 12.5);
    // The first flag says whether the amount is in euros and the second whether the result should
    // be; equal flags leave it exact.
    EXPECT_DOUBLE_EQ(ConvierteMoneda(true, false, 1), 166.386);
    EXPECT_DOUBLE_EQ(ConvierteMoneda(false, true, 166.386), 1);
}

TEST(GlobalFormulas, NumberTextsUseSpanishSeparators)
{
    EXPECT_EQ(TextoNumero2Dec(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(TextoNumero2Dec(0), QString());
    EXPECT_EQ(TextoNumero2Dec(-0.125), QStringLiteral("-0,12"));

    struct Caso {
        double d1, d2, d3, d4;
        const char* descuentos;
        const char* negativos;
    };
    // Whole percentages drop their decimals and zeros are skipped. The negative text lists the
    // discounts while only the first two are used; a third turns it into the single equivalent, so
    // 10, 0 and 2.5 give -12,25.
    for (const Caso& c : {Caso{10, 0, 2.5, 0, "+10%+2,50%", "-12,25"}, Caso{0, 0, 0, 0, "", ""},
                          Caso{10, 5, 0, 0, "+10%+5%", "-10-5"}, Caso{10, 5, 2, 0, "+10%+5%+2%", "-16,21"},
                          Caso{-3, 0, 0, 0, "-3%", "+3"}, Caso{1500, 0, 0, 0, "+1500%", "-1500"}}) {
        QString t = QStringLiteral("previo");
        TextoDescuentos(t, c.d1, c.d2, c.d3, c.d4);
        EXPECT_EQ(t, QString::fromUtf8(c.descuentos));
        TextoDescuentosNegativos(t, c.d1, c.d2, c.d3, c.d4);
        EXPECT_EQ(t, QString::fromUtf8(c.negativos));
    }
    QString t = QStringLiteral("x");
    AnyadeNumero(t, 0.5);
    AnyadePorcentaje(t, 0);
    EXPECT_EQ(t, QStringLiteral("x+0,50"));
}
