/*
 * Checks the conversions between day-count dates, Qt dates, typed text and year-month-day text. A
 * date is a count of days whose fraction is the time of day, and 0 doubles as "no date", so failed
 * readings return 0 and 0 is displayed as empty text.
 */
#include "foundation/general/General_Dates.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

using namespace General;

TEST(GeneralDates, DayCountsFromTheEpoch)
{
    EXPECT_EQ(Date_Encode(1899, 12, 30), 0);
    EXPECT_EQ(Date_Encode(1900, 1, 1), 2);
    EXPECT_EQ(Date_Encode(2024, 2, 1), 45323);
    // An impossible day gives 0, the same value as the epoch itself.
    EXPECT_EQ(Date_Encode(2024, 2, 30), 0);
    EXPECT_EQ(Date_ToQDate(45323.75), QDate(2024, 2, 1));
    const QDateTime noon(QDate(2024, 2, 1), QTime(12, 0));
    EXPECT_DOUBLE_EQ(DateTime_FromQDateTime(noon), 45323.5);
    EXPECT_EQ(DateTime_ToQDateTime(45323.5), noon);
}

TEST(GeneralDates, ReadingTypedDates)
{
    // Strict reading needs the full 01/02/2024 shape; the lax one also takes single digits and
    // blanks. A three-digit year is taken literally, so 024 is the year 24.
    struct Case {
        const char* text;
        bool strict;
        TDateTime expected;
    } cases[] = {
        {"01/02/2024", true, Date_Encode(2024, 2, 1)},
        {"1/2/2024", true, 0},
        {"1/2/2024", false, Date_Encode(2024, 2, 1)},
        {" 1/2/2024 ", false, Date_Encode(2024, 2, 1)},
        {"1 / 2 /2024", false, Date_Encode(2024, 2, 1)},
        {"1/2/024", false, Date_Encode(24, 2, 1)},
        {"31/02/2024", true, 0},
        {"31/02/2024", false, 0},
        {"29/02/2024", true, Date_Encode(2024, 2, 29)},
        {"01-02-2024", true, 0},
        {"01/02/20x4", true, 0},
        {"", false, 0},
        {"1/2/3/4", false, 0},
        {"a/b/c", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str_ToDate(c.text, c.strict), c.expected) << c.text << " strict=" << c.strict;

    // Two-digit years lie within 50 years of today; a missing year is this year's.
    const int year = QDate::currentDate().year();
    // The padding keeps two digits, so 2007 would be typed as "07" and not "7".
    EXPECT_EQ(Date_Year(Str_ToDate(QStringLiteral("1/2/%1").arg(year % 100, 2, 10, QLatin1Char('0')), false)), year);
    EXPECT_EQ(Date_Year(Str_ToDate("1/2", false)), year);
}

TEST(GeneralDates, MachineDates)
{
    EXPECT_EQ(Str_YMDToDate("20240201"), Date_Encode(2024, 2, 1));
    EXPECT_EQ(Str_YMDToDate("00000000", "00000000"), 0);
    EXPECT_EQ(Str_YMDToDate("20241301"), 0);
    EXPECT_EQ(Str_YMDToDate("2024"), 0);
    EXPECT_EQ(Str_YMDToDate("   "), 0);
    EXPECT_EQ(Date_ToStrYMD(Date_Encode(2024, 2, 1)).toStdString(), "20240201");
    EXPECT_EQ(Date_ToStrYMDOr("--------", 0).toStdString(), "--------");
    EXPECT_EQ(Date_ToStrYMD(0).toStdString(), "");
}

TEST(GeneralDates, DisplayTexts)
{
    // The 0.9 is late evening; rounding instead of cutting would show the next day.
    const TDateTime d = Date_Encode(2024, 2, 1) + 0.9;
    EXPECT_EQ(Date_ToStr(d).toStdString(), "01/02/2024");
    EXPECT_EQ(Date_ToStrDMY(d).toStdString(), "01/02/2024");
    EXPECT_EQ(Date_ToStr(0).toStdString(), "");
    EXPECT_EQ(Date_Year(d), 2024);
    EXPECT_EQ(Date_Year(0), 0);
    // Years below 1000 keep their leading zero in both directions.
    EXPECT_EQ(Date_ToStr(Str_ToDate("05/11/0987", true)).toStdString(), "05/11/0987");
}
