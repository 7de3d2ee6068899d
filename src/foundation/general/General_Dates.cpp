/*
 * Converts between calendar dates, text and day numbers counted from a fixed epoch, with any time
 * of day as the fraction. Zero doubles as "no date": failed parsing and invalid dates return it,
 * and the text routines turn it into an empty or caller-chosen text. Parsing ends in Date_Encode,
 * where QDate rejects impossible days.
 */
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Text.h"
#include "platform/base/TypedText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace General {

namespace {

// Day 0; 1 January 1900 is therefore day 2, and earlier dates are negative.
const QDate kEpoch(1899, 12, 30);

QString dmy(const QDate& d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString ymd(const QDate& d)
{
    return QStringLiteral("%1%2%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// Accepts ASCII digits only and refuses an empty view, so signs and blanks never reach toInt.
bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

TDateTime Date_FromQDate(const QDate& date)
{
    return date.isValid() ? static_cast<TDateTime>(kEpoch.daysTo(date)) : 0;
}

QDate Date_ToQDate(TDateTime date)
{
    // NaN, infinities and huge values are refused before the cast to an integer, which would be
    // undefined for values it cannot hold.
    if (!std::isfinite(date) || std::fabs(date) > 1e7)
        return {};
    return kEpoch.addDays(static_cast<qint64>(std::trunc(date)));
}

TDateTime DateTime_FromQDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    // The day number carries no time zone, so the moment is first expressed in local time. For 29
    // December 1899 at 06:00, days is -1 and the fraction 0.25, giving -1.25.
    const QDateTime local = dateTime.toLocalTime();
    const double days = Date_FromQDate(local.date());
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from midnight.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DateTime_ToQDateTime(TDateTime dateTime)
{
    const QDate date = Date_ToQDate(dateTime);
    if (!date.isValid())
        return {};
    // Truncating toward zero undoes the negative form: -1.25 splits into day -1 and 0.25, or
    // 06:00.
    const double fraction = std::fabs(dateTime - std::trunc(dateTime));
    // Rounding could reach 86400000, which is no valid time of day, so it is capped at the last
    // millisecond.
    const int msecs = std::min(86399999, static_cast<int>(std::llround(fraction * 86400000.0)));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}

TDateTime Date_Encode(int year, int month, int day)
{
    return Date_FromQDate(QDate(year, month, day));
}

TDateTime Date_Today()
{
    return Date_FromQDate(QDate::currentDate());
}

TDateTime Str_ToDate(const QString& text, bool strict)
{
    if (strict) {
        // The length is tested first because the separator positions are indexed directly.
        // "31/02/2024" passes the layout checks but still yields 0 from Date_Encode.
        if (text.size() != 10 || text[2] != QLatin1Char('/') || text[5] != QLatin1Char('/'))
            return 0;
        const QStringView v(text);
        if (!allDigits(v.mid(0, 2)) || !allDigits(v.mid(3, 2)) || !allDigits(v.mid(6, 4)))
            return 0;
        return Date_Encode(v.mid(6, 4).toInt(), v.mid(3, 2).toInt(), v.mid(0, 2).toInt());
    }
    int year = 0, month = 0, day = 0;
    // ReadDate fills the three parts through references, and they are used only when it succeeds.
    if (!talvex::TypedText::ReadDate(text, QDate::currentDate().year(), year, month, day))
        return 0;
    return Date_Encode(year, month, day);
}

TDateTime Str_YMDToDate(const QString& text, const QString& nullText)
{
    const QString t = Str_Trim(text);
    if (t.isEmpty() || t == nullText)
        return 0;
    const QStringView v(t);
    // Only the first eight characters count, so "20240305 1200" gives 5 March 2024.
    if (v.size() < 8 || !allDigits(v.left(8)))
        return 0;
    return Date_Encode(v.mid(0, 4).toInt(), v.mid(4, 2).toInt(), v.mid(6, 2).toInt());
}

QString Date_ToStr(TDateTime date)
{
    if (date == 0)
        return {};
    const QDate d = Date_ToQDate(date);
    return d.isValid() ? dmy(d) : QString();
}

QString Date_ToStrDMY(TDateTime date)
{
    return Date_ToStr(date);
}

QString Date_ToStrYMD(TDateTime date)
{
    if (date == 0)
        return {};
    const QDate d = Date_ToQDate(date);
    return d.isValid() ? ymd(d) : QString();
}

QString Date_ToStrYMDOr(const QString& nullText, TDateTime date)
{
    // The substitute text stands for exactly 0; a value that cannot be converted gives an empty
    // text.
    return date == 0 ? nullText : Date_ToStrYMD(date);
}

int Date_Year(TDateTime date)
{
    if (date == 0)
        return 0;
    const QDate d = Date_ToQDate(date);
    return d.isValid() ? d.year() : 0;
}

} // namespace General
