/*
 * Turns numbers and dates typed in Spanish form into values and writes numbers back in that form.
 * Both number readers pass the text through plainNumber, which checks every mark and yields a text
 * Qt can convert, and they set their result only on success. ReadDate stores the three parts
 * before the calendar check, so they mean something only when it returns true.
 */
#include "platform/base/TypedText.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <cmath>

namespace talvex::TypedText {

namespace {

bool isBlank(QChar c) { return c.unicode() <= 0x20 || c == QChar(0xA0); }
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The text without blanks and thousands marks, in the C locale's form
// ("." decimal point); empty when it is no typed number. A "." is a
// thousands mark only between groups of three whole digits ("1.000",
// "12.500,75"); anywhere else ("12.5", "1.00", "1.000.0") the text is none.
QString plainNumber(QStringView text, bool decimals)
{
    QString plain;
    plain.reserve(text.size());
    bool digits = false, comma = false, sign = false, grouped = false;
    int group = 0;   // whole digits since the last "." (or the start)
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        if (c == QLatin1Char('.')) {
            // The first group may have one to three digits and later ones exactly three: "12.500"
            // passes, while "1250.000" fails at its "." because group is 4.
            if (comma || group == 0 || (grouped ? group != 3 : group > 3))
                return {};
            grouped = true;
            group = 0;
        } else if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            if (sign || digits || comma || grouped)
                return {};
            sign = true;
            plain += c;
        } else if (c == QLatin1Char(',')) {
            // A decimal comma closes the last group, so "1.00,5" is refused here with group at 2.
            if (!decimals || comma || (grouped && group != 3))
                return {};
            comma = true;
            plain += QLatin1Char('.');
        } else if (isDigit(c)) {
            digits = true;
            if (!comma)
                ++group;
            plain += c;
        } else {
            return {};
        }
    }
    // Without a comma nothing has checked the last group yet: "1.000.0" reaches this point with
    // group at 1.
    if (grouped && !comma && group != 3)
        return {};
    return digits ? plain : QString();
}

} // namespace

bool ReadNumber(QStringView text, double& value)
{
    const QString plain = plainNumber(text, true);
    if (plain.isEmpty())
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ReadInteger(QStringView text, long long& value)
{
    const QString plain = plainNumber(text, false);
    if (plain.isEmpty())
        return false;
    bool ok = false;
    const long long v = plain.toLongLong(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

QString Write(double value, int decimals)
{
    QString plain = QString::number(value, 'f', decimals < 0 ? 0 : decimals);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? plain : plain.left(point);
    // Marks go in from the right, so the positions still to come do not shift: "1234567" gets one
    // at 4, then one at 1, giving "1.234.567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + whole +
           (point < 0 ? QString() : QLatin1Char(',') + plain.mid(point + 1));
}

int GroupedLength(double min, double max, int decimals)
{
    return int(std::max(Write(min, decimals).size(), Write(max, decimals).size()));
}

void ColumnRange(int width, int decimals, double& min, double& max)
{
    // The point and the decimals come out of the width: 7 with 3 decimals leaves 3 whole digits,
    // step 0.001 and max 1000 - 0.001.
    const int whole = width - (decimals > 0 ? decimals + 1 : 0);
    const double step = std::pow(10.0, -std::max(decimals, 0));
    max = std::pow(10.0, whole) - step;
    // A negative number needs the sign and at least one digit before the point.
    min = whole >= 2 ? -(std::pow(10.0, whole - 1) - step) : 0;
}

int CenturyYear(int twoDigitYear, int currentYear)
{
    // With currentYear 2024, 80 gives 2080, past 2073, and becomes 1980; with 2080, 5 gives 2005,
    // before 2030, and becomes 2105.
    int year = twoDigitYear + currentYear / 100 * 100;
    if (year > currentYear + 49)
        year -= 100;
    else if (year < currentYear - 50)
        year += 100;
    return year;
}

bool ReadDate(QStringView text, int currentYear, int& year, int& month, int& day)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (QStringView piece : t.split(QLatin1Char('/'))) {
        piece = piece.trimmed();
        if (count == 3 || piece.isEmpty() || piece.size() > (count == 2 ? 4 : 2))
            return false;
        int v = 0;
        for (QChar c : piece) {
            if (!isDigit(c))
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        // A year of three digits is taken as typed; only shorter ones get a century.
        if (count == 2 && piece.size() <= 2)
            v = CenturyYear(v, currentYear);
        parts[count++] = v;
    }
    if (count < 2)
        return false;
    day = parts[0];
    month = parts[1];
    year = count == 3 ? parts[2] : currentYear;
    // "29/2" without a year depends on currentYear being a leap year.
    return QDate::isValid(year, month, day);
}

} // namespace talvex::TypedText
