/*
 * Turns numbers into display text and text back into numbers. toDigits first reduces a value to
 * significant decimal digits and a power of ten; Float_FormatNumber then rounds those digits as
 * text, so no further binary arithmetic can disturb them, while Float_FormatGeneral lays them out
 * without fixed decimals. The Float_ToStr functions choose precision, grouping and width on top of
 * these two. The reading functions give 0 for text they cannot accept, which a caller cannot tell
 * from a real zero. The only changeable state is the per-thread switch that
 * FloatTextReferenceScope sets.
 */
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace General {

namespace {

constexpr QChar kThousands = QLatin1Char('.');
constexpr QChar kDecimal = QLatin1Char(',');

// The value as `precision` significant decimal digits (correctly rounded from
// the binary value) and the power of ten of the first one.
struct Digits {
    QByteArray digits; // without leading zeros, "" for zero
    int exponent = 0;  // value = 0.d1d2... * 10^(exponent + 1)
    bool negative = false;
};

// The digits and exponent of a "d.ddde[+-]xx" text.
Digits parseScientific(const char* p, const char* end, bool negative)
{
    Digits d;
    d.negative = negative;
    char digits[40];
    int n = 0;
    // Only digits are copied, so whichever decimal mark the C locale prints is skipped. Both
    // callers limit the precision to 30, within the 40 places here.
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && n < int(sizeof digits))
            digits[n++] = *p;
    if (p != end && *p == 'e') {
        // The text is not terminated: read the exponent up to its end alone.
        ++p;
        // from_chars accepts a minus sign but not a plus.
        if (p != end && *p == '+')
            ++p;
        std::from_chars(p, end, d.exponent);
    }
    // Final zeros are dropped: 1.2500e+03 becomes digits 125 with exponent 3. The tie test in
    // Float_FormatNumber relies on this.
    while (n > 0 && digits[n - 1] == '0')
        --n;
    d.digits = QByteArray(digits, n);
    return d;
}

// The reference path: the C library's long double printing.
Digits toDigitsPrintf(long double x, int precision)
{
    if (x == 0) {
        Digits d;
        d.negative = std::signbit(x);
        return d;
    }
    precision = std::clamp(precision, 1, 30);
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.*Le", precision - 1, std::fabs(x));
    return parseScientific(buf, buf + std::clamp(n, 0, int(sizeof buf) - 1), std::signbit(x));
}

// A value that a double holds exactly (every amount the program keeps) is
// printed by std::to_chars on the double: also correctly rounded from the
// binary value, ties to even, so the same digits as the C library's printing
// at several times its speed.
thread_local bool tReferencePrinting = false;

Digits toDigits(long double x, int precision)
{
    const double asDouble = static_cast<double>(x);
    // Only a value that survives the trip through double unchanged may take the fast path. Where
    // long double is wider, 0.1L does not, and printing its double would give other digits.
    if (tReferencePrinting || x == 0 || !std::isfinite(asDouble) || static_cast<long double>(asDouble) != x)
        return toDigitsPrintf(x, precision);
    precision = std::clamp(precision, 1, 30);
    char buf[64];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(asDouble), std::chars_format::scientific, precision - 1);
    if (r.ec != std::errc())
        return toDigitsPrintf(x, precision);
    return parseScientific(buf, r.ptr, std::signbit(x));
}

QString groupInteger(const QString& digits, bool grouped)
{
    if (!grouped || digits.size() <= 3)
        return digits;
    QString result;
    // "1234567" starts with a group of 7 % 3 = 1 digit and gives 1.234.567; a size divisible by 3
    // starts with a full group, so no dot comes first.
    const qsizetype first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    result += digits.left(first);
    for (qsizetype i = first; i < digits.size(); i += 3) {
        result += kThousands;
        result += digits.mid(i, 3);
    }
    return result;
}

QString nonFinite(long double x)
{
    // NaN is tested first because it compares false with 0 and would otherwise read as INF.
    if (std::isnan(x))
        return QStringLiteral("NAN");
    return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString fitRight(const QString& text, int width)
{
    if (text.size() > width)
        return QString(std::max(width, 0), QLatin1Char('*'));
    return Str_PadLeft(text, width, QLatin1Char(' '));
}

} // namespace

FloatTextReferenceScope::FloatTextReferenceScope()
    : previous_(tReferencePrinting)
{
    // The earlier setting was saved so that scopes can nest. The switch is per thread, so a scope
    // must end on the thread that opened it.
    tReferencePrinting = true;
}

FloatTextReferenceScope::~FloatTextReferenceScope()
{
    tReferencePrinting = previous_;
}

QString Float_FormatGeneral(long double x, int precision)
{
    if (!std::isfinite(x))
        return nonFinite(x);
    const Digits d = toDigits(x, precision);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(d.digits);
    const int intDigits = d.exponent + 1;
    // Plain notation holds while the integer part fits the precision and the exponent is at least
    // -5: at precision 15, 0.00001234 gives 0,00001234 but 1e15 gives 1E15.
    if (intDigits > precision || d.exponent < -5) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += kDecimal + digits.mid(1);
        return sign + mantissa + QLatin1Char('E') + QString::number(d.exponent);
    }
    if (intDigits <= 0)
        return sign + QStringLiteral("0") + kDecimal + QString(-intDigits, QLatin1Char('0')) + digits;
    // Restores the zeros that parseScientific dropped: 1200 arrives as digits 12 with four integer
    // digits.
    if (digits.size() <= intDigits)
        return sign + digits + QString(intDigits - digits.size(), QLatin1Char('0'));
    return sign + digits.left(intDigits) + kDecimal + digits.mid(intDigits);
}

QString Float_FormatNumber(long double x, int precision, int decimals, bool grouped)
{
    if (!std::isfinite(x))
        return nonFinite(x);
    decimals = std::clamp(decimals, 0, 30);
    Digits d = toDigits(x, precision);
    // Digits beyond the precision are not known, so a value with more integer digits than that
    // goes to exponent form.
    if (!d.digits.isEmpty() && d.exponent + 1 > precision)
        return Float_FormatGeneral(x, precision);

    // Fixed-point digits: integer part and exactly `decimals` fraction digits.
    // The significant digits are rounded to `decimals`, ties to even.
    QByteArray all; // digits of value * 10^decimals, as an integer
    if (!d.digits.isEmpty()) {
        // For 0.375 at 2 decimals the digits are 375, the exponent -1 and keep 2: after 37 comes a
        // lone 5, and 7 is odd, so the result is 0,38. 0.125 keeps 12, which is even, and gives
        // 0,12. A negative keep means the value lies wholly below the last decimal and becomes
        // zero.
        const int keep = d.exponent + 1 + decimals; // digits left of the cut
        if (keep >= d.digits.size()) {
            all = d.digits + QByteArray(keep - d.digits.size(), '0');
        } else if (keep >= 0) {
            all = d.digits.left(keep);
            const char next = d.digits[keep];
            const bool restNonZero = d.digits.size() > keep + 1; // trailing zeros were dropped
            const bool lastOdd = keep > 0 && ((all[keep - 1] - '0') % 2 == 1);
            const bool up = next > '5' || (next == '5' && (restNonZero || lastOdd));
            if (up) {
                int i = keep - 1;
                for (; i >= 0; --i) {
                    if (all[i] == '9') {
                        all[i] = '0';
                    } else {
                        ++all[i];
                        break;
                    }
                }
                // The carry ran past the first digit: 99.5 without decimals goes from 99 to 00 to
                // 100. With keep 0 there is no digit to raise, so 0.006 at 2 decimals becomes a
                // single 1, padded below to 0,01.
                if (i < 0)
                    all.prepend('1');
            }
        }
    }
    if (all.size() < decimals + 1)
        all.prepend(QByteArray(decimals + 1 - all.size(), '0'));
    while (all.size() > decimals + 1 && all[0] == '0')
        all.remove(0, 1);
    // A value that rounds to zero loses its sign: -0.001 at 2 decimals shows 0,00.
    const bool isZero = all.count('0') == all.size();

    const QString text = QString::fromLatin1(all);
    QString result = groupInteger(text.left(text.size() - decimals), grouped);
    if (decimals > 0)
        result += kDecimal + text.right(decimals);
    if (d.negative && !isZero)
        result.prepend(QLatin1Char('-'));
    return result;
}

// The magnitude is taken in unsigned arithmetic because the lowest 64-bit value has no positive
// counterpart in the signed type.
QString Int_ToStrGrouped(std::int64_t value)
{
    // Every digit: a whole number needs no cut to significant digits.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const QString digits = groupInteger(QString::number(magnitude), true);
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString Int_ToStrGroupedBlank(std::int64_t value)
{
    return value == 0 ? QString() : Int_ToStrGrouped(value);
}

QString Int_ToStrRight(std::int64_t value, int width)
{
    return fitRight(QString::number(value), width);
}

// The sign counts towards width and precedes the zeros: -7 at width 4 gives -007.
QString Int_ToStrZeros(std::int64_t value, int width)
{
    QString digits = QString::number(value < 0 ? -static_cast<unsigned long long>(value) : value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (sign.size() + digits.size() > width)
        return QString(std::max(width, 0), QLatin1Char('*'));
    return sign + QString(width - sign.size() - digits.size(), QLatin1Char('0')) + digits;
}

// The thousands dot uses up a place: 1234 just fits as 1.234, while 12345 shows five asterisks.
QString Int_ToStrW5(std::int64_t value)
{
    return fitRight(Int_ToStrGrouped(value), 5);
}

QString Int_ToStrW9(std::int64_t value)
{
    return fitRight(Int_ToStrGrouped(value), 9);
}

QString Float_ToStrFmt(int intDigits, int decimals, bool blankIfZero, double x, bool wholeWithoutDecimals)
{
    QString text;
    if (x == 0) {
        if (blankIfZero)
            return {};
        if (wholeWithoutDecimals)
            text = QStringLiteral("0");
        else
            text = Float_FormatNumber(0, kCifrasMostradas, std::max(decimals, 0), true);
    } else if (decimals == -1) {
        // With 15 digits 0.1 shows as 0,1; with 18 the tail of its binary value would appear.
        text = Float_FormatGeneral(x, 15);
    } else if (decimals == 0 || (wholeWithoutDecimals && Float_IsWhole(x))) {
        text = Float_FormatNumber(x, kCifrasMostradas, 0, true);
    } else if (decimals < 0) {
        return {};
    } else {
        text = Float_FormatNumber(x, kCifrasMostradas, decimals, true);
    }

    if (intDigits > 0 && std::isfinite(x)) {
        // With intDigits 4 and decimals 2, 12345.67 exceeds 10000. The width allowed is 4, one dot
        // and three for the decimals, 8 in all; 12.345,67 has 9 characters, so eight asterisks are
        // shown.
        const long double limit = std::pow(10.0L, intDigits);
        const long double whole = std::trunc(static_cast<long double>(x));
        if (whole > limit || whole < -limit) {
            int width = intDigits;
            for (int step : {3, 6, 9, 12, 15, 18})
                if (intDigits > step)
                    ++width;
            if (decimals > 0)
                width += decimals + 1;
            if (text.size() > width)
                text = QString(width, QLatin1Char('*'));
        }
    }
    return text;
}

QString Float_TrimDecimalZeros(QString text, QChar decimalSeparator)
{
    if (!text.contains(decimalSeparator))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(decimalSeparator))
        text.chop(1);
    return text;
}

QString Float_ToStrShort(int intDigits, int decimals, double x)
{
    return Float_ToStrFmt(intDigits, decimals, true, x, true);
}

QString Float_ToStrShort0(int intDigits, int decimals, double x)
{
    return Float_ToStrFmt(intDigits, decimals, false, x, true);
}

QString Float_ToStrFixedBlank(int intDigits, int decimals, double x)
{
    return Float_ToStrFmt(intDigits, decimals, true, x, false);
}

QString Float_ToStrFixed(int intDigits, int decimals, double x)
{
    return Float_ToStrFmt(intDigits, decimals, false, x, false);
}

// The text is built ungrouped, so the decimal comma is the only mark there to be exchanged for a
// point.
QString Float_ToStrPoint(int decimals, double x)
{
    return Str_SwapCommaAndDot(Float_FormatNumber(x, kCifrasMostradas, decimals, false));
}

QString Float_ToStrRight(int width, int decimals, double x)
{
    return fitRight(Float_FormatNumber(x, kCifrasMostradas, decimals, false), width);
}

QString Float_ToStr2(double x)
{
    if (x == 0)
        return QStringLiteral("0");
    const QString text = Float_FormatNumber(x, kCifrasMostradas, 2, true);
    // Decides on the rounded text, not on x, so 2.999 becomes 3,00 and then 3.
    if (text.endsWith(QStringLiteral(",00")))
        return Float_FormatNumber(x, kCifrasMostradas, 0, true);
    return text;
}

// Trailing blanks stand in for decimals that are left out: two when narrow, otherwise five.
QString Float_ToStr2Aligned(bool narrow, double x)
{
    const QString blanks = Str_Spaces(narrow ? 2 : 5);
    if (x == 0)
        return QStringLiteral("0") + blanks;
    const QString text = Float_FormatNumber(x, kCifrasMostradas, 2, true);
    if (text.endsWith(QStringLiteral(",00")))
        return Float_FormatNumber(x, kCifrasMostradas, 0, true) + blanks;
    return text;
}

QString Float_ToStrW5D2(double x)
{
    return fitRight(Float_FormatNumber(x, kCifrasMostradas, 2, true), 5);
}

QString Float_ToStrW5D0(double x)
{
    return fitRight(Float_FormatNumber(x, kCifrasMostradas, 0, true), 5);
}

QString Float_ToStrW11D3(double x)
{
    return fitRight(Float_FormatNumber(x, kCifrasMostradas, 3, true), 11);
}

QString Float_ToStrW12D2(double x)
{
    return fitRight(Float_FormatNumber(x, kCifrasMostradas, 2, true), 12);
}

void Discounts_AddTerm(QString& text, double x)
{
    if (!Float_IsNotZero(x))
        return;
    // A negative term brings its own minus, so only positive ones need a joining plus: 10, 5.5 and
    // -2 give 10+5,50-2.
    if (!text.isEmpty() && x > 0)
        text += QLatin1Char('+');
    text += Float_FormatNumber(x, kCifrasMostradas, Float_IsWhole(x) ? 0 : 2, true);
}

QString Discounts_ToStr(double d1, double d2, double d3, double d4)
{
    if (d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0)
        return QStringLiteral("0%");
    QString text;
    for (double d : {d1, d2, d3, d4})
        Discounts_AddTerm(text, d);
    // Terms that are not exactly 0 but that Float_IsNotZero rejects add nothing; if no other term
    // is left, the text stays empty, without a lone %.
    if (!text.isEmpty())
        text += QLatin1Char('%');
    return text;
}

int Str_ToInt(const QString& text)
{
    const QString t = Str_RemoveSpacesAndDots(Str_Trim(text));
    if (t.isEmpty())
        return 0;
    qsizetype i = 0;
    const bool negative = t[0] == QLatin1Char('-');
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))
        ++i;
    if (i >= t.size())
        return 0;
    long long value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
        // Stopping here keeps value from overflowing on long input. 2147483648 itself is let
        // through because it is valid after a minus; the range test below refuses it otherwise.
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(value);
}

double Str_ToFloatPoint(const QString& text)
{
    static const QRegularExpression kNumber(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString t = Str_RemoveSpacesAndCommas(Str_Trim(text));
    if (!kNumber.match(t).hasMatch())
        return 0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    // A number too large for a double, such as 1e999, also gives 0.
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace General
