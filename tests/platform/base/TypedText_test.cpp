/*
 * Checks the conversions between typed text and values: numbers and whole numbers read and written
 * with "." thousands and a "," decimal, dates with short years, and the length and range limits of
 * a box or a column. Most tests walk a table of cases, streaming the typed text or the column's
 * size so that a failure names its row. Readers return whether they accept the text and give the
 * value through a reference, which a refused number must leave as it was. Writing and reading are
 * tied together by a round trip, so a change to the format on one side has to be matched on the
 * other.
 */
#include "platform/base/TypedText.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>

using namespace talvex;

// Every box reads a number the way the program writes it: "." thousands,
// "," the decimal point. What a box shows, typed back, is the same value.
TEST(TypedText, NumbersAsTheProgramShowsThem)
{
    // Blanks are dropped even inside a number, so "1 .000" reads as 1000. The first group may have
    // one to three digits and each later one exactly three: "1.000.000,5" passes, "1234.567" and
    // ".500" do not. After the comma no "." is accepted.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.234,5", true, 1234.5},   {"1.000", true, 1000},      {"6.500", true, 6500},
        {"9.999", true, 9999},       {"-1.050,25", true, -1050.25}, {"12.500,75", true, 12500.75},
        {" 12,5 ", true, 12.5},      {"+3", true, 3},            {"0,5", true, 0.5},
        {",5", true, 0.5},           {"1 234,5", true, 1234.5},  {"999,999", true, 999.999},
        {"", false, 0},              {"   ", false, 0},          {"1,2,3", false, 0},
        {"1e5", false, 0},           {"abc", false, 0},          {"1-2", false, 0},
        {"--1", false, 0},           {",", false, 0},            {".", false, 0},
        {"inf", false, 0},           {"12,5%", false, 0},
        // A "." that groups no three digits is no thousands mark: refused,
        // never dropped ("12.5" was 125, "1.00" of a cut "1.000" 100).
        {"2.5", false, 0},           {"12.5", false, 0},         {"1.00", false, 0},
        {"1.0", false, 0},           {"1.0000", false, 0},       {"1234.567", false, 0},
        {".500", false, 0},          {"1.000.", false, 0},       {"1..000", false, 0},
        {"1.000,5.", false, 0},      {"1,000.5", false, 0},      {"1.00,5", false, 0},
        {"1.000.000,5", true, 1000000.5}, {"-12.345", true, -12345}, {"1 .000", true, 1000},
    };
    for (const auto& c : cases) {
        // -77 is no case's value, so finding it afterwards shows that a refused text wrote
        // nothing.
        double v = -77;
        EXPECT_EQ(TypedText::ReadNumber(QString::fromLatin1(c.text), v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -77) << c.text;
    }
}

TEST(TypedText, WholeNumbersRefuseADecimalComma)
{
    // A comma is refused even when the fraction is zero ("1,0"). Twenty nines exceed a long long,
    // whose limit is about 9.2e18, and must be refused rather than wrapped or clamped.
    const struct {
        const char* text;
        bool ok;
        long long value;
    } cases[] = {
        {"1.000", true, 1000}, {"6.500", true, 6500}, {"-40.000", true, -40000}, {"007", true, 7},
        {"1.00", false, 0},    {"1.0", false, 0},     {"2.5", false, 0},        {"10.00", false, 0},
        {"1,5", false, 0},     {"1,0", false, 0},     {"", false, 0},           {"x1", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        long long v = -77;
        EXPECT_EQ(TypedText::ReadInteger(QString::fromLatin1(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -77) << c.text;
    }
}

// A box's limit: the grouped text of the wider end of its range.
TEST(TypedText, GroupedLengthOfARange)
{
    EXPECT_EQ(TypedText::GroupedLength(0, 9999, 0), 5);      // "9.999"
    EXPECT_EQ(TypedText::GroupedLength(0, 99, 0), 2);
    // Both ends take 7 characters here, "-99,999" and "999,999": the sign counts as much as a
    // digit.
    EXPECT_EQ(TypedText::GroupedLength(-99.999, 999.999, 3), 7);
    EXPECT_EQ(TypedText::GroupedLength(-999999, 99, 0), 8);   // "-999.999"
    EXPECT_EQ(TypedText::GroupedLength(0, 9999999.999, 3), 13);
}

// One century rule for every two-digit year: fifty years back, forty-nine on.
TEST(TypedText, TwoDigitYearsAndDates)
{
    EXPECT_EQ(TypedText::CenturyYear(99, 2026), 1999);
    // 2075 is 49 years after 2026 and stays ahead; 76 would be 50 ahead, so it falls back to 1976.
    EXPECT_EQ(TypedText::CenturyYear(75, 2026), 2075);
    EXPECT_EQ(TypedText::CenturyYear(76, 2026), 1976);
    EXPECT_EQ(TypedText::CenturyYear(26, 2026), 2026);
    EXPECT_EQ(TypedText::CenturyYear(0, 2026), 2000);
    EXPECT_EQ(TypedText::CenturyYear(49, 2000), 2049);
    EXPECT_EQ(TypedText::CenturyYear(50, 2000), 1950);

    // The century rule goes by the digits typed, not by the value: "24" becomes 2024 but "024" is
    // the year 24. With no year, "1/2" takes the year passed in, while a trailing "/" with nothing
    // after it is refused.
    const struct {
        const char* text;
        bool ok;
        int y, m, d;
    } cases[] = {
        {"15/06/99", true, 1999, 6, 15},  {"15/6/2099", true, 2099, 6, 15}, {"1/2", true, 2026, 2, 1},
        {" 1 / 2 / 24 ", true, 2024, 2, 1}, {"1/2/024", true, 24, 2, 1},   {"29/02/2024", true, 2024, 2, 29},
        {"31/02/2024", false, 0, 0, 0},   {"1/2/3/4", false, 0, 0, 0},     {"", false, 0, 0, 0},
        {"15-06-99", false, 0, 0, 0},     {"15/06/", false, 0, 0, 0},      {"123/1/2000", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int y = 0, m = 0, d = 0;
        EXPECT_EQ(TypedText::ReadDate(QString::fromLatin1(c.text), 2026, y, m, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(QString::asprintf("%d-%d-%d", y, m, d), QString::asprintf("%d-%d-%d", c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST(TypedText, WrittenAsTheBoxesShowThem)
{
    EXPECT_EQ(TypedText::Write(1234.5, 1), QStringLiteral("1.234,5"));
    EXPECT_EQ(TypedText::Write(-1050.25, 2), QStringLiteral("-1.050,25"));
    EXPECT_EQ(TypedText::Write(999.999, 3), QStringLiteral("999,999"));
    EXPECT_EQ(TypedText::Write(6500, 0), QStringLiteral("6.500"));
    EXPECT_EQ(TypedText::Write(1234567, 0), QStringLiteral("1.234.567"));
    EXPECT_EQ(TypedText::Write(0.5, 2), QStringLiteral("0,50"));
    double back = 0;
    // The grouping and the comma that Write puts in must be read back to the same double, sign
    // included.
    ASSERT_TRUE(TypedText::ReadNumber(TypedText::Write(-1234567.891, 3), back));
    EXPECT_DOUBLE_EQ(back, -1234567.891);
}

// The bounds of a column are numbers it holds: each bound written with the
// column's decimals fits its width, and one step beyond does not (a negative
// fraction needs the sign and the "0": N 5.3 holds no negative number).
TEST(TypedText, ColumnRangeBoundsFitTheColumn)
{
    const struct {
        int width, decimals;
        double min, max;
    } cases[] = {
        {5, 3, 0, 9.999}, {6, 3, -9.999, 99.999}, {7, 3, -99.999, 999.999}, {10, 2, -999999.99, 9999999.99},
        {5, 0, -9999, 99999}, {1, 0, 0, 9}, {2, 0, -9, 99}, {4, 2, 0, 9.99},
    };
    for (const auto& c : cases) {
        // Starts as an impossible range, so a bound that ColumnRange left unset would match no
        // case.
        double min = 1, max = -1;
        TypedText::ColumnRange(c.width, c.decimals, min, max);
        EXPECT_DOUBLE_EQ(min, c.min) << c.width << "." << c.decimals;
        EXPECT_DOUBLE_EQ(max, c.max) << c.width << "." << c.decimals;
        const double step = std::pow(10.0, -c.decimals);
        // Measures the plain form, with a "." point and no thousands marks. For 6.3, "99.999"
        // fills the six places and one step more, "100.000", needs seven.
        const auto fits = [&](double v) { return QString::number(v, 'f', c.decimals).size() <= c.width; };
        EXPECT_TRUE(fits(min) && fits(max)) << c.width << "." << c.decimals;
        EXPECT_FALSE(fits(max + step)) << c.width << "." << c.decimals;
        EXPECT_FALSE(fits(min - step)) << c.width << "." << c.decimals;
    }
}
