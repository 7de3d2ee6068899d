/*
 * Checks the arithmetic helpers for integers and doubles: limits, comparison with a tolerance,
 * rounding to even, upward or away from zero, and whole quotients of decimals. Many cases sit on a
 * tie, just beside a whole number or beyond the result's range, where plain binary arithmetic
 * gives another answer. The last test is of another kind: it reads the program's own sources as
 * text and fails where a quotient is passed straight to ceil, floor or trunc.
 */
#include "foundation/general/General_Numbers.h"

#include "TestPrint.h"

#include <QDir>
#include <limits>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>

using namespace General;

TEST(GeneralNumbers, Integers)
{
    // The limits are crossed on purpose here, 10 as the lower and 1 as the upper. The lower one is
    // applied first and wins for 5, while 20 is above it and falls to the upper, 1.
    EXPECT_EQ(Int_Clamp(5, 10, 1), 10);
    EXPECT_EQ(Int_EnsureRange(5, 10, 1), 10);
    EXPECT_EQ(Int_EnsureRange(20, 10, 1), 1);
    EXPECT_EQ(Int_EnsureRange(5, 1, 10), 5);
    EXPECT_EQ(Int_Compare(3, 7), -1);
    EXPECT_EQ(Int_MulDivRound(5, 1, 2), 2); // 2.5 -> 2
    EXPECT_EQ(Int_MulDivRound(7, 1, 2), 4); // 3.5 -> 4
    EXPECT_EQ(Int_MulDivRound(2000000000, 3, 4), 1500000000); // no 32-bit overflow
    EXPECT_EQ(Int_MulDivRound(1, 1, 0), 0);
    // The third argument is a percentage: 5 percent of 100 allows a difference of 5, so 105 passes
    // and 106 does not. A margin of 0 asks for equality.
    EXPECT_TRUE(Int_NearlyEqual(100, 105, 5));
    EXPECT_FALSE(Int_NearlyEqual(100, 106, 5));
    EXPECT_FALSE(Int_NearlyEqual(100, 101, 0));
    EXPECT_TRUE(Int_NearlyEqual(-100, -104, 5)); // margin from |A|
    EXPECT_TRUE(Int_NearlyEqual(-5, -5, 10));
}

TEST(GeneralNumbers, Tolerance)
{
    EXPECT_TRUE(Float_Equal(0.1 + 0.2, 0.3));
    EXPECT_TRUE(Float_Equal(1e-13, 0));
    // The tolerance grows with the numbers. At a million a difference of 1e-7 is still equal and
    // 2e-6 is not, whereas beside zero 1e-11 already counts as different.
    EXPECT_TRUE(Float_Equal(1e6, 1e6 + 1e-7));
    EXPECT_FALSE(Float_Equal(1e6, 1e6 + 2e-6));
    EXPECT_FALSE(Float_Equal(1e-11, 0));
    EXPECT_FALSE(Float_Greater(0.3, 0.1 + 0.2));
    EXPECT_TRUE(Float_GreaterOrEqual(0.3, 0.1 + 0.2));
    EXPECT_TRUE(Float_Less(1, 1.001));
    EXPECT_TRUE(Float_IsWhole(2.9999999999999));
    EXPECT_FALSE(Float_IsWhole(2.5));
    EXPECT_FALSE(Float_IsNotZero(-1e-12));
    EXPECT_FALSE(Float_IsPositive(1e-12));
    EXPECT_FALSE(Float_InRange(1 + 1e-15, 0, 1)); // exact
    EXPECT_EQ(Float_Div(1, 0), 0);
    EXPECT_EQ(Float_Percent(1, 4), 25);
}

TEST(GeneralNumbers, RoundingHalfToEven)
{
    // Negative decimals do not round to tens: -1 turns 1234.5678 into 1235, not 1230. 0.125 is an
    // exact tie and goes to the even digit; 2.675 is stored slightly below its half and goes down
    // to 2.67.
    struct Case {
        double x;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 2},     {3.5, 0, 4},      {-2.5, 0, -2},   {0.125, 2, 0.12}, {0.375, 2, 0.38},
        {2.675, 2, 2.67}, {1234.5678, -1, 1235}, {1.005, 2, 1.0}, {123.456, 1, 123.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Float_Round(c.x, c.decimals), c.expected) << c.x << " " << c.decimals;
    EXPECT_EQ(Float_RoundInt64(4.5L), 4);
    EXPECT_EQ(Float_RoundInt64(5.5L), 6);
    EXPECT_EQ(Float_RoundInt64(-1e30L), INT64_MIN);
    EXPECT_EQ(Float_RoundExt(0.5L, 0), 0.0L);
}

TEST(GeneralNumbers, RoundingUpAndAway)
{
    EXPECT_DOUBLE_EQ(double(Float_RoundUp(1.001L, 2)), 1.01);
    EXPECT_DOUBLE_EQ(double(Float_RoundUp(1.1, 2)), 1.1); // the binary 1.1 is not above 1.10
    // Up means toward plus infinity, not away from zero, so a negative value moves closer to zero:
    // -1.01 and not -1.02.
    EXPECT_DOUBLE_EQ(double(Float_RoundUp(-1.019L, 2)), -1.01);
    EXPECT_DOUBLE_EQ(double(Float_RoundUp(2.1L, 0)), 3);
    EXPECT_FLOAT_EQ(Float_RoundUpSingle(1.001f, 2), 1.01f);
    EXPECT_FLOAT_EQ(Float_RoundUpSingle(0.7f, 1), 0.7f);
    EXPECT_EQ(Float_RoundAwayFromZero(2.3), 3);
    EXPECT_EQ(Float_RoundAwayFromZero(-2.3), -3);
    EXPECT_EQ(Float_RoundAwayFromZero(2.0), 2);
    // Beyond the int range: its nearest end; no figure: 0.
    EXPECT_EQ(Float_RoundAwayFromZero(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(Float_RoundAwayFromZero(-1e20), std::numeric_limits<int>::min());
    EXPECT_EQ(Float_RoundAwayFromZero(std::numeric_limits<double>::quiet_NaN()), 0);
    // The rounding mode is left at round-to-nearest.
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(GeneralNumbers, WholeQuotientsOfDecimals)
{
    // Exact multiples whose binary quotient lands just above or below the
    // whole number: 969 / 64,6 = 15,000000000000002 and 61,8 / 10,3 = 5,999...
    struct Caso {
        double a, b;
        int ceil, floor, trunc;
    };
    // The expected values are in the order ceil, floor, trunc. The near multiples have to agree in
    // all three, but a true fraction must survive: 970 / 64.6 is about 15.015 and gives 16, 15,
    // 15. With a negative quotient trunc sides with ceil. Results outside int stop at its ends,
    // and a zero divisor or NaN gives 0.
    const Caso casos[] = {
        {969, 64.6, 15, 15, 15},       {1923, 64.1, 30, 30, 30},      {61.8, 10.3, 6, 6, 6},
        {288.4, 10.3, 28, 28, 28},     {970, 64.6, 16, 15, 15},       {-969, 64.6, -15, -15, -15},
        {-970, 64.6, -15, -16, -15},   {970, -64.6, -15, -16, -15},   {0.3, 0.1, 3, 3, 3},
        {1e30, 1, INT_MAX, INT_MAX, INT_MAX}, {-1e30, 1, INT_MIN, INT_MIN, INT_MIN}, {5, 0, 0, 0, 0},
        {std::nan(""), 2, 0, 0, 0},    {1e13, 3e5, 33333334, 33333333, 33333333},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Float_DivCeil(c.a, c.b), c.ceil) << c.a << " / " << c.b;
        EXPECT_EQ(Float_DivFloor(c.a, c.b), c.floor) << c.a << " / " << c.b;
        EXPECT_EQ(Float_DivTrunc(c.a, c.b), c.trunc) << c.a << " / " << c.b;
    }
}

// Over the whole program: a whole number of a quotient of decimals is taken
// by Float_DivCeil/Floor/Trunc, never by ceil, floor or trunc of the binary
// quotient (which is one off at an exact multiple).
TEST(GeneralNumbersScan, NoRoundingOfABinaryQuotient)
{
    // Quotients whose operands are no decimals a user typed or stored.
    const QSet<QString> sinDecimales = {
        QStringLiteral("graphics/Opendwgd_Dxf.cpp"),   // angles in radians over pi and arc steps
        QStringLiteral("printouts/taller/DiarioPresupuestos_Impreso_HojaTaller_Componentes.cpp"),   // whole multiples of a whole count are exact
    };
    // Literals and comments are matched in a single pass, so a // inside a string does not start a
    // comment and a quote inside a comment does not start a string.
    static const QRegularExpression comentarioOCadena(QStringLiteral(
        R"re(R"([^()\\\s]{0,16})\([\s\S]*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|//[^\n]*|/\*[\s\S]*?\*/)re"));
    // The match ends just after the opening parenthesis, where the argument begins. Case matters:
    // Float_DivCeil( has a capital C and no q, and is not caught.
    static const QRegularExpression redondeo(QStringLiteral(R"(\b(?:std::)?(?:ceil|floor|trunc)l?\s*\(|\bq(?:Ceil|Floor)\s*\()"));
    const QDir src(QStringLiteral(TALVEX_SOURCE_DIR "/src"));
    int fuentes = 0;
    for (QDirIterator it(src.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ++fuentes;
        const QString ruta = src.relativeFilePath(f.fileName());
        QString codigo = QString::fromUtf8(f.readAll());
        // An empty literal takes the place of each match, so a slash in a path or a comment cannot
        // pass for a division.
        codigo.replace(comentarioOCadena, QStringLiteral("\"\""));
        for (auto m = redondeo.globalMatch(codigo); m.hasNext();) {
            const auto hit = m.next();
            // The argument, to its closing parenthesis.
            qsizetype i = hit.capturedEnd(), nivel = 1;
            // The depth starts at 1 for the parenthesis already matched. In floor((a + b) / c) the
            // inner pair goes to 2 and back, and the scan stops after the last one. The end of the
            // text also stops it.
            for (; i < codigo.size() && nivel > 0; ++i)
                nivel += codigo[i] == u'(' ? 1 : codigo[i] == u')' ? -1 : 0;
            const QString argumento = codigo.mid(hit.capturedEnd(), i - hit.capturedEnd());
            if (argumento.contains(u'/') && !sinDecimales.contains(ruta))
                ADD_FAILURE() << ruta.toStdString() << ": " << (hit.captured() + argumento).toStdString();
        }
    }
    // With a wrong folder the loop would find nothing and the test would pass unnoticed; this
    // minimum prevents that.
    EXPECT_GT(fuentes, 500) << "the scan found too few sources";
}
