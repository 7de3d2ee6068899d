/*
 * Converts numbers, dates and times between their values and text or calendar parts, with no
 * shared state. The caller passes the decimal character, so a fraction must be read with the one
 * it was written with. Parsers and encoders return false on bad input; the text parsers then leave
 * value at 0, while EncodeDate and EncodeTime leave it untouched.
 */
#include "foundation/formatos/FileBinary_Values.h"

#include "foundation/general/General_Dates.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace talvex::FileValues {

namespace {
constexpr qint64 kMsPerDay = 86400000;
} // namespace

// Keeps up to 15 significant digits, in plain notation for exponents -5 to 14 and E notation
// outside. 1234.5 gives digits 12345 and exponent 3, so four digits precede the decimal.
// TextToFloat refuses the NAN and INF texts.
QString FloatToGeneral(double value, QChar decimal)
{
    if (value == 0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // d.dddddddddddddde±x, correctly rounded to 15 significant digits.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    const int exponent = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out;
    if (value < 0)
        out += u'-';
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1)
            out += decimal + digits.mid(1);
        out += u'E' + QString::number(exponent);
    } else if (exponent < 0) {
        out += u'0';
        out += decimal;
        // 0.00012 has exponent -4, so three zeros precede the digits 12.
        out += QString(-exponent - 1, u'0') + digits;
    } else {
        const int intDigits = exponent + 1;
        // 1200 was stripped to digits 12 with exponent 3, so two zeros are put back.
        if (digits.size() <= intDigits) {
            out += digits + QString(intDigits - digits.size(), u'0');
        } else {
            out += digits.left(intDigits);
            out += decimal;
            out += digits.mid(intDigits);
        }
    }
    return out;
}

QString FloatToFixed(double value, int decs, QChar decimal)
{
    QString s = QString::number(value, 'f', decs);
    if (decimal != u'.')
        s.replace(u'.', decimal);
    return s;
}

bool TextToFloat(const QString& text, QChar decimal, double& value)
{
    value = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    QString plain;
    plain.reserve(n);
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        plain += text[i++];
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        plain += text[i++], ++digits;
    if (i < n && text[i] == decimal) {
        plain += u'.';
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9')
            plain += text[i++], ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        plain += u'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            plain += text[i++];
        int expDigits = 0;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9')
            plain += text[i++], ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Text such as 1e999 is well formed but overflows, so it is refused here.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool TextToInt32(const QString& text, bool allowBareX, qint32& value)
{
    value = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (allowBareX && i < n && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    }
    if (i >= n)
        return false;
    quint64 acc = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        acc = acc * quint64(base) + quint64(d);
        // Tested after each digit, so acc fits 32 bits before the next multiplication and long
        // text cannot wrap the 64-bit product.
        if (acc > 0xFFFFFFFFULL)
            return false;
    }
    if (base == 16) { // hexadecimal covers the 32 bits, as colours are written
        // $FFFFFFFF gives -1. The minus is applied in unsigned arithmetic, so negating $80000000
        // does not overflow.
        const qint32 v = qint32(quint32(acc));
        value = negative ? qint32(0u - quint32(v)) : v;
        return true;
    }
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    if (negative ? acc > 2147483648ULL : acc > 2147483647ULL)
        return false;
    value = negative ? qint32(-qint64(acc)) : qint32(acc);
    return true;
}

bool EncodeDate(int year, int month, int day, TDateTime& value)
{
    const QDate d(year, month, day);
    if (!d.isValid() || year < 1 || year > 9999)
        return false;
    value = General::Date_FromQDate(d);
    return true;
}

// A value with no valid QDate gives 0 for all three parts.
void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    const QDate d = General::Date_ToQDate(value);
    year = d.isValid() ? d.year() : 0;
    month = d.isValid() ? d.month() : 0;
    day = d.isValid() ? d.day() : 0;
}

bool EncodeTime(int hour, int minute, int second, TDateTime& value)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    // 06:00:00 is 21600 seconds, stored as 0.25.
    value = double(hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second)
{
    // The sign is dropped, so -1.25 and 1.25 both give 06:00:00.
    double f = std::fabs(value - std::trunc(value));
    // Rounding to milliseconds keeps a second stored slightly low from decoding as the one before.
    qint64 ms = qint64(std::llround(f * double(kMsPerDay)));
    // A fraction that rounds up to a full day is held at 23:59:59, as the date part is not carried
    // here.
    if (ms >= kMsPerDay)
        ms = kMsPerDay - 1;
    const qint64 s = ms / 1000;
    hour = int(s / 3600);
    minute = int(s / 60 % 60);
    second = int(s % 60);
}

} // namespace talvex::FileValues
