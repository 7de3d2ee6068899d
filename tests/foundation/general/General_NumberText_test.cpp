/*
 * Checks the texts numbers are shown as, and the way back from text to number, in a fixed notation
 * with point for thousands and comma for decimals. Tables of literal results come first, covering
 * field widths, blanks for zero, overflow shown as asterisks and ties going to the even digit.
 * Round trips then feed the shown texts to the typed-number readers. A broad sweep runs the same
 * formats twice, once inside FloatTextReferenceScope and once outside, and wants identical texts;
 * its values come from SignificantDigitsValues. The messages that refuse an input are compared
 * word for word.
 */
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Typed.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

using namespace General;

namespace {
} // namespace

TEST(GeneralNumberText, IntegerFields)
{
    // A text too long for its field turns into asterisks over the whole width and is never cut,
    // since a cut number would read as another number. The sign and the grouping points use up
    // width too: -5 in 4 places is "-005", and 1234 in 3 places is "***".
    struct Case {
        QString actual;
        const char* expected;
    } cases[] = {
        {Int_ToStrGrouped(1234567), "1.234.567"},
        {Int_ToStrGrouped(-1234), "-1.234"},
        {Int_ToStrGrouped(123), "123"},
        {Int_ToStrGrouped(0), "0"},
        {Int_ToStrGroupedBlank(0), ""},
        {Int_ToStrRight(42, 5), "   42"},
        {Int_ToStrRight(123456, 5), "*****"},
        {Int_ToStrRight(-1234, 5), "-1234"},
        {Int_ToStrZeros(7, 3), "007"},
        {Int_ToStrZeros(-5, 4), "-005"},
        {Int_ToStrZeros(0, 2), "00"},
        {Int_ToStrZeros(1234, 3), "***"},
        {Int_ToStrW5(1234), "1.234"},
        {Int_ToStrW5(12345), "*****"}, // 12.345 needs 6
        {Int_ToStrW9(-123456), " -123.456"},
        {Int_ToStrW9(-1234567), "*********"}, // -1.234.567 needs 10
        {Int_ToStrW9(123456), "  123.456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(c.actual), c.expected);
}

TEST(GeneralNumberText, DisplayFormats)
{
    // Float_ToStr2 leaves out the decimals when the value rounds to a whole one at two places:
    // 0.001 gives "0", yet 1234.5 gives "1.234,50". Float_ToStr2Aligned fills the room of the
    // absent decimals with spaces, two or five depending on its flag, and adds none to "12,25".
    // Float_ToStrPoint writes a decimal point and no grouping.
    struct Case {
        QString actual;
        const char* expected;
    } cases[] = {
        {Float_ToStr2(1234), "1.234"},
        {Float_ToStr2(1234.5), "1.234,50"},
        {Float_ToStr2(0), "0"},
        {Float_ToStr2(0.001), "0"},
        {Float_ToStr2(-0.5), "-0,50"},
        {Float_ToStr2(1e6), "1.000.000"},
        {Float_ToStr2Aligned(true, 12), "12  "},
        {Float_ToStr2Aligned(false, 12), "12     "},
        {Float_ToStr2Aligned(false, 12.25), "12,25"},
        {Float_ToStrPoint(2, 1234.5), "1234.50"},
        {Float_ToStrPoint(2, 0), "0.00"},
        {Float_ToStrPoint(0, -3.7), "-4"},
        {Float_ToStrRight(8, 2, 1234.5), " 1234,50"},
        {Float_ToStrRight(6, 2, 1234.5), "******"},
        {Float_ToStrRight(5, 1, 0), "  0,0"},
        {Float_ToStrW5D2(1.5), " 1,50"},
        {Float_ToStrW5D2(12.5), "12,50"},
        {Float_ToStrW5D2(123.5), "*****"},
        {Float_ToStrW5D0(999.6), "1.000"},
        {Float_ToStrW5D0(0), "    0"},
        {Float_ToStrW11D3(1234.5678), "  1.234,568"},
        {Float_ToStrW11D3(12345678.9), "***********"},
        {Float_ToStrW12D2(-123456.891), " -123.456,89"},
        {Float_ToStrW12D2(-1234567.891), "************"}, // needs 13
        // Ties of the displayed digits go to the even digit, as in Float_Round.
        {Float_ToStrFixed(0, 2, 0.125), "0,12"},
        {Float_ToStrFixed(0, 2, 0.375), "0,38"},
        // The shown digits first: 2.345, held as 2.34500000000000019…, is
        // 2,35, as a box shows it and Float_Round rounds it (at 15 digits it
        // read as a tie, 2,34).
        {Float_ToStrW5D2(2.345), " 2,35"},
        {Float_ToStrFixed(0, 2, 2.345), "2,35"},
        {Float_ToStrFixed(0, 2, 9.995), "9,99"},
        {Float_ToStrFixed(0, 2, 99.999), "100,00"},
        {Float_ToStrFixed(0, 2, -0.001), "0,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(c.actual), c.expected);
}

// The fixed-width texts (a line's parameters, the pending amount, the
// filters' number keys) show a value as its box shows it at the same
// decimals: cut to the shown digits, then rounded ties to even.  At 15
// digits 12,555 (held as 12,55499…) read 12,5550000000000 and printed 12,56
// beside the box's 12,55; a whole number of 16 digits came out as 1,2…E15.
TEST(GeneralNumberText, FixedWidthTextsShowWhatTheBoxesShow)
{
    // The closest double below 1.5. Read at 15 digits it becomes 1.50000000000000, a tie that goes
    // to the even 2; with the shown digits it stays under the half and gives 1.
    const double casiMedio = std::nextafter(1.5, 0.0);   // a computed 1,5 a hair short
    struct Case {
        const char* what;
        // The value and its decimals repeat what the call in the same row received, so that the
        // loop can format the value again by other routes.
        double x;
        int decimals;
        QString actual;
        const char* expected;
    } cases[] = {
        {"Float_ToStrRight", 12.555, 2, Float_ToStrRight(8, 2, 12.555), "   12,55"},
        {"Float_ToStrW5D2", 12.555, 2, Float_ToStrW5D2(12.555), "12,55"},
        {"Float_ToStrW5D0", casiMedio, 0, Float_ToStrW5D0(casiMedio), "    1"},
        {"Float_ToStrW11D3", 1234.5655, 3, Float_ToStrW11D3(1234.5655), "  1.234,565"},
        {"Float_ToStrW12D2", 12345.675, 2, Float_ToStrW12D2(12345.675), "   12.345,67"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(s(c.actual), c.expected);
        // Trimming takes off the left padding, and what remains has to equal the text without a
        // field. The 0 passed as the number of whole digits sets no limit, so asterisks cannot
        // come from this side.
        EXPECT_EQ(s(c.actual.trimmed()), s(Float_ToStrFixed(0, c.decimals, c.x)));
        // Each value is one that 15 digits show otherwise.
        EXPECT_NE(s(Float_FormatNumber(c.x, 15, c.decimals, true)),
                  s(Float_FormatNumber(c.x, kCifrasMostradas, c.decimals, true)));
    }
    EXPECT_EQ(s(Int_ToStrGrouped(1234567890123456)), "1.234.567.890.123.456");
    // Past 2^53 a double cannot hold every whole number, and this one would become 10^18. The
    // digits therefore have to come from the 64-bit integer itself.
    EXPECT_EQ(s(Int_ToStrGrouped(-999999999999999999)), "-999.999.999.999.999.999");
    // The magnitude of INT64_MIN does not fit in a signed 64-bit integer, so the sign cannot be
    // taken off by simply negating the number.
    EXPECT_EQ(s(Int_ToStrGrouped(INT64_MIN)), "-9.223.372.036.854.775.808");
    EXPECT_EQ(s(Int_ToStrW9(-99999)), "  -99.999");
}

TEST(GeneralNumberText, FieldWidthOverflow)
{
    // The first two arguments are the whole digits allowed and the decimals. An overflow prints
    // one asterisk per whole digit, one for the separator and one per decimal: 3 and 2 give six.
    // The limit lies slightly above the digit count, as 1000 and -1000.5 still print with 3 digits
    // while -1001.5 does not. With 0 whole digits there is no limit. Decimals of -1 show those the
    // value has, and -2 gives an empty text.
    struct Case {
        QString actual;
        const char* expected;
    } cases[] = {
        {Float_ToStrShort(3, 2, 1234.5), "******"},
        {Float_ToStrShort(3, 2, 1000), "1.000"},
        {Float_ToStrShort(3, 2, -1000.5), "-1.000,50"},
        {Float_ToStrShort(3, 2, -1001.5), "******"},
        {Float_ToStrShort(4, 0, 12345), "*****"},
        {Float_ToStrShort(0, 2, 123456789.5), "123.456.789,50"},
        {Float_ToStrShort(5, 2, 12.5), "12,50"},
        {Float_ToStrShort(5, 2, 12), "12"},
        {Float_ToStrShort(5, 2, 0), ""},
        {Float_ToStrShort0(5, 2, 0), "0"},
        {Float_ToStrFixedBlank(5, 2, 0), ""},
        {Float_ToStrFixedBlank(5, 2, 12), "12,00"},
        {Float_ToStrFixed(5, 3, 0), "0,000"},
        {Float_ToStrFixed(5, -1, 1.25), "1,25"},
        {Float_ToStrFixed(5, -2, 1.25), ""},
        {Float_ToStrFixed(5, 0, 1234.5), "1.234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(c.actual), c.expected);
}

TEST(GeneralNumberText, GeneralFormat)
{
    // The sum is held as 0.30000000000000004; the default precision must be short enough to drop
    // that tail. This format does not group thousands, and it turns to an exponent for very small
    // or very large values: 1.5e-7 does, 0.0001 does not.
    EXPECT_EQ(s(Float_FormatGeneral(0.1 + 0.2)), "0,3");
    EXPECT_EQ(s(Float_FormatGeneral(1234567.125)), "1234567,125");
    EXPECT_EQ(s(Float_FormatGeneral(1.5e-7)), "1,5E-7");
    EXPECT_EQ(s(Float_FormatGeneral(1e20)), "1E20");
    EXPECT_EQ(s(Float_FormatGeneral(0.0001)), "0,0001");
}

TEST(GeneralNumberText, IndependentOfQtLocale)
{
    // The default locale belongs to the whole process, so it is kept here and put back at the end;
    // otherwise later tests would run under the US one. The checks in between are EXPECT and not
    // ASSERT, because a failed ASSERT would return before the restore.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(s(Float_ToStr2(1234.5)), "1.234,50");
    EXPECT_EQ(Str_ToInt("1.234"), 1234);
    QLocale::setDefault(saved);
}

TEST(GeneralNumberText, Discounts)
{
    // Terms that are zero are left out, and a negative term brings its own minus in place of the
    // plus: 10, -2, 0, 3 gives "10-2+3%". Four exact zeros still give "0%", so that the text is
    // not empty.
    EXPECT_EQ(s(Discounts_ToStr(10, 5, 0, 0)), "10+5%");
    EXPECT_EQ(s(Discounts_ToStr(12.5, 0, 0, 0)), "12,50%");
    EXPECT_EQ(s(Discounts_ToStr(0, 0, 0, 0)), "0%");
    EXPECT_EQ(s(Discounts_ToStr(10, -2, 0, 3)), "10-2+3%");
    EXPECT_EQ(s(Discounts_ToStr(1e-13, 0, 0, 0)), ""); // not exactly zero, yet no term
}

TEST(GeneralNumberText, TextsAsNumbers)
{
    // Points and spaces count as grouping and are dropped wherever they stand, which is why "1.5"
    // reads as 15. A comma, a stray letter or a value outside the int range gives 0, so the result
    // alone does not tell a refused text from a typed zero. INT_MIN itself still fits.
    struct IntCase {
        const char* text;
        int expected;
    } ints[] = {
        {"1.234", 1234}, {"1.5", 15}, {"1,5", 0},  {"", 0},       {"  -42 ", -42},     {"+7", 7},
        {"12a", 0},      {"-", 0},    {"2147483647", 2147483647}, {"2147483648", 0}, {"-2.147.483.648", INT_MIN},
        {"1 000", 1000},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(Str_ToInt(c.text), c.expected) << c.text;

    // Here the roles are swapped: the comma groups and the point starts the decimals. The words
    // "inf" and "nan", which the C library's strtod accepts, have to be refused and give 0.
    struct FloatCase {
        const char* text;
        double expected;
    } floats[] = {
        {"1,234.5", 1234.5}, {"-0.25", -0.25}, {".5", 0.5}, {"1e3", 1000}, {"", 0},
        {"1.2.3", 0},        {"abc", 0},       {"inf", 0},  {"nan", 0},
    };
    for (const FloatCase& c : floats)
        EXPECT_DOUBLE_EQ(Str_ToFloatPoint(c.text), c.expected) << c.text;
}

namespace {

// Values that test the cut to significant digits: random doubles of every
// magnitude, decimal halves at each decimal count (ties when rounding to the
// shown decimals), exact binary halves, amounts, limits and non-finite values.
std::vector<double> SignificantDigitsValues(int randomCount)
{
    // Some of these literals change as they are stored: 9007199254740993 is 2^53 + 1 and becomes
    // 9007199254740992. Others sit where the cut carries over: 999999999999999.5 taken to 15
    // digits turns into 1 followed by 15 zeros, one whole digit more.
    std::vector<double> values = {
        0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.125, 0.375, 1.005, 2.675, 1234.565, -1234.565, 0.045, 1e15, 1e16,
        999999999999999.5, 9007199254740993.0, 123456789012345678.0, 1e300, -1e300,
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::epsilon(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
    };
    // Each m plus a half is scaled down so that the half falls just after the last shown decimal:
    // m = 12 with 2 decimals gives 12.5 / 100 = 0.125. The two nextafter values lie one step to
    // either side, where rounding must no longer treat the value as a tie. The largest m, plus its
    // half, is the last half a double can hold below 2^52.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        for (long long m : {0LL, 1LL, 4LL, 12LL, 99LL, 12344LL, 99999LL, 123456788LL, 4503599627370495LL}) {
            values.push_back((double(m) + 0.5) / scale);
            values.push_back(-(double(m) + 0.5) / scale);
            values.push_back(std::nextafter((double(m) + 0.5) / scale, 0.0));
            values.push_back(std::nextafter((double(m) + 0.5) / scale, 1e308));
        }
    }
    // The seed is fixed and the standard defines this generator's sequence, so each run tests the
    // same values and a mismatch can be reproduced.
    std::mt19937_64 random(20261215);
    for (int i = 0; i < randomCount; ++i) {
        const std::uint64_t bits = random();
        double anyBits = 0;
        // Copying the bits makes any pattern possible, including NaN, infinities and subnormals.
        // memcpy does this without breaking the aliasing rules, as a pointer cast would.
        std::memcpy(&anyBits, &bits, sizeof anyBits);
        values.push_back(anyBits);
        const int exponent = int(random() % 40) - 15; // 1e-15 .. 1e24
        const double mantissa = double(random() % 100000000000ULL) / 1e11;
        values.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
        // The cast to a signed type has to come before the subtraction. The generator yields
        // unsigned numbers, and a negative result would otherwise wrap to a huge one. The range is
        // -10,000,000.00 to 10,000,000.00 in steps of a cent.
        values.push_back(double(std::int64_t(random() % 2000000001ULL) - 1000000000) / 100.0); // amounts
    }
    return values;
}

} // namespace

// The digits come from std::to_chars on the double; every text must be the
// one the C library's long double printing gives.
// Whatever a display format writes, the typed-number reader reads back to
// the value shown (shown again, it gives the same text): the round trip of
// every box.
TEST(GeneralNumberText, ShownNumbersReadBackAsShown)
{
    using Format = QString (*)(double);
    // The lambdas capture nothing, so they convert to the plain function pointer type, and each
    // one fixes the digit arguments of its format. The -1 for whole digits must mean no limit:
    // asterisks for 1234567.891 could not be read back.
    const Format formats[] = {
        [](double x) { return Float_ToStrShort(-1, 3, x); }, [](double x) { return Float_ToStrFixed(-1, 3, x); },
        [](double x) { return Float_ToStr2(x); },            [](double x) { return Float_ToStrFixedBlank(-1, 1, x); },
    };
    for (const double x : {1234.5, 1000.0, 6500.0, -1050.25, 999.999, 0.5, 40000.0, 1234567.891}) {
        for (Format f : formats) {
            const QString shown = f(x);
            double read = 0;
            ASSERT_TRUE(Str_ReadNumber(shown, read)) << shown.toStdString();
            // The texts are compared, not the numbers, because a format may drop decimals.
            // Float_ToStr2 shows 1234567.891 as 1.234.567,89; what is read back differs from x but
            // prints the same.
            EXPECT_EQ(f(read), shown) << shown.toStdString();
        }
        long long n = 0;
        // llround takes halves away from zero, so 1234.5 is shown and expected back as 1235. The
        // sum is the same on both sides, and what is tested is the grouping.
        ASSERT_TRUE(Str_ReadInteger(Int_ToStrGrouped(std::llround(x)), n));
        EXPECT_EQ(n, std::llround(x));
    }
    double v = 0;
    // A lone point followed by three digits is grouping, so this is six thousand five hundred and
    // not six and a half.
    ASSERT_TRUE(Str_ReadNumber(QStringLiteral("6.500"), v));
    EXPECT_DOUBLE_EQ(v, 6500);
}

// Why a box refuses, naming it by its label, numbers written as boxes show them.
TEST(GeneralNumberText, ReasonsNameTheBox)
{
    // The typed text is quoted without its outer spaces. The last argument asks for the wording
    // about whole numbers, and an empty label drops the prefix and starts the sentence with a
    // capital.
    EXPECT_EQ(Motivo_NoEsNumero(QStringLiteral("Coste"), QStringLiteral(" 1,2,3 "), false),
              QStringLiteral("«Coste»: escriba un número («1,2,3» no lo es)."));
    EXPECT_EQ(Motivo_NoEsNumero(QStringLiteral("Medida"), QStringLiteral("1,5"), true),
              QStringLiteral("«Medida»: escriba un número entero («1,5» no lo es)."));
    EXPECT_EQ(Motivo_NoEsNumero(QString(), QStringLiteral("x"), false), QStringLiteral("Escriba un número («x» no lo es)."));
    // The last argument is the number of decimals for the limits, but a whole limit is written
    // without them: 0 stays "0" beside "999,999".
    EXPECT_EQ(Motivo_FueraDeRango(QStringLiteral("Base (€/m²)"), 0, 999.999, 3),
              QStringLiteral("«Base (€/m²)» tiene que estar entre 0 y 999,999."));
    EXPECT_EQ(Motivo_FueraDeRango(QStringLiteral("Ancho"), 0, 32767, 0), QStringLiteral("«Ancho» tiene que estar entre 0 y 32.767."));
    EXPECT_EQ(Motivo_NoEsFecha(QStringLiteral("Fecha"), QStringLiteral("31/02")),
              QStringLiteral("«Fecha»: escriba una fecha como 31/12/2024 («31/02» no lo es)."));
    EXPECT_EQ(Motivo_Vacio(QStringLiteral("Nombre")), QStringLiteral("«Nombre» no puede quedar vacío."));
}

TEST(GeneralNumberText, FastDigitsMatchPrintf)
{
    // Each of the 1500 rounds adds three values, so 4500 random ones join the fixed and the
    // half-way ones.
    const std::vector<double> values = SignificantDigitsValues(1500);
    int mismatches = 0;
    auto compare = [&](const char* what, double x, auto format) {
        QString reference;
        {
            // The reference path holds only while this object lives. The inner block ends its life
            // before the second call to format, which then takes the fast path; without the block
            // both texts would come from the same code.
            FloatTextReferenceScope printfDigits;
            reference = format();
        }
        const QString fast = format();
        // The counter rises only when the texts differ, and only the first 20 differences are
        // written out, to keep the log readable. The rest still count toward the final check. The
        // 17 digits in the message are enough to identify the double exactly.
        if (fast != reference && ++mismatches <= 20)
            ADD_FAILURE() << what << " of " << s(QString::number(x, 'g', 17)) << ": " << s(fast) << " instead of "
                          << s(reference);
    };
    for (double x : values) {
        // Eight digit counts, eight decimal counts and two flags make 256 texts per value.
        // Negative counts are included because they have meanings of their own.
        for (int intDigits : {-1, 0, 1, 3, 5, 9, 15, 18})
            for (int decimals : {-1, 0, 1, 2, 3, 4, 6, 9})
                for (bool blank : {false, true})
                    for (bool whole : {false, true})
                        compare("Float_ToStrFmt", x, [&] { return Float_ToStrFmt(intDigits, decimals, blank, x, whole); });
        for (int precision : {1, 6, 15, 17, 18, 21, 30}) {
            compare("Float_FormatGeneral", x, [&] { return Float_FormatGeneral(x, precision); });
            for (int decimals : {0, 1, 2, 3, 5, 8, 12, 20})
                for (bool grouped : {false, true})
                    compare("Float_FormatNumber", x, [&] { return Float_FormatNumber(x, precision, decimals, grouped); });
        }
        compare("Float_ToStrPoint", x, [&] { return Float_ToStrPoint(3, x); });
        compare("Float_ToStrRight", x, [&] { return Float_ToStrRight(12, 2, x); });
        compare("Float_ToStr2", x, [&] { return Float_ToStr2(x); });
        compare("Float_ToStr2Aligned", x, [&] { return Float_ToStr2Aligned(false, x); });
        compare("Float_ToStrW5D2", x, [&] { return Float_ToStrW5D2(x); });
        compare("Float_ToStrW5D0", x, [&] { return Float_ToStrW5D0(x); });
        compare("Float_ToStrW11D3", x, [&] { return Float_ToStrW11D3(x); });
        compare("Float_ToStrW12D2", x, [&] { return Float_ToStrW12D2(x); });
        // x and -x together put a term of either sign in the text, and x / 3 adds one that seldom
        // ends after a few decimals.
        compare("Discounts_ToStr", x, [&] { return Discounts_ToStr(x, -x, 0, x / 3); });
    }
    // The conversion to double serves only the failure message. The call formats n itself, so
    // 9007199254740993 keeps its last digit there.
    for (std::int64_t n : {std::int64_t(0), std::int64_t(-1), std::int64_t(9007199254740993), INT64_MAX, INT64_MIN})
        compare("Int_ToStrGrouped", double(n), [&] { return Int_ToStrGrouped(n); });
    EXPECT_EQ(mismatches, 0);
}

// Ties on the shown decimals after the cut to significant digits, read on
// both paths (the table above compares them; these are the texts).
TEST(GeneralNumberText, RoundingOfHalves)
{
    // With 18 digits the stored value decides: 1.005 is held slightly below the half and gives
    // 1,00, while 1234.565 is held slightly above and gives 1.234,57. A result that rounds to zero
    // loses its minus sign. 1e20 has more whole digits than the 18 asked for and changes to an
    // exponent.
    struct Case {
        double x;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.125, 2, "0,12"},       {0.375, 2, "0,38"},   {2.5, 0, "2"},      {3.5, 0, "4"},   {-2.5, 0, "-2"},
        {1.005, 2, "1,00"},       {2.675, 2, "2,67"},   {1234.565, 2, "1.234,57"}, {-0.0, 2, "0,00"},
        {-0.001, 2, "0,00"},      {999.9999, 3, "1.000,000"}, {1e20, 2, "1E20"},
    };
    for (bool reference : {false, true}) {
        // The optional delays building the scope to the second pass. Being declared inside the
        // loop, it ends with that pass, so the reference path does not stay switched on.
        std::optional<FloatTextReferenceScope> scope;
        if (reference)
            scope.emplace();
        for (const Case& c : cases)
            EXPECT_EQ(s(Float_FormatNumber(c.x, 18, c.decimals, true)), c.expected)
                << c.x << " to " << c.decimals << (reference ? " (printf)" : " (to_chars)");
    }
}

TEST(GeneralNumberText, TrimDecimalZerosDropsOnlyTheZerosAfterTheSeparator)
{
    // The separator decides what a zero is worth: "1.000" with a comma as separator has no
    // decimals and stays whole, while "12.500" with a point loses two zeros. When all decimals go,
    // the separator goes with them, as in "3,00" to "3".
    const struct {
        const char* Texto;
        char16_t Separador;
        const char* Queda;
    } casos[] = {{"2,50", u',', "2,5"},       {"3,00", u',', "3"},   {"300", u',', "300"},
                 {"1.000", u',', "1.000"},     {"0,000", u',', "0"},  {"999.999,99", u',', "999.999,99"},
                 {"-0,50", u',', "-0,5"},      {"12.500", u'.', "12.5"}, {"100", u'.', "100"}};
    for (const auto& c : casos)
        EXPECT_EQ(General::Float_TrimDecimalZeros(QString::fromUtf8(c.Texto), QChar(c.Separador)),
                  QString::fromUtf8(c.Queda))
            << c.Texto;
}
