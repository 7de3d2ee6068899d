/*
 * Turns the raw bytes of one record field into a typed value. value() picks the reader by field
 * type and maps "no value" to a null QVariant, while the single readers report it through an empty
 * optional or an invalid date. No state is kept, and every reader trusts the caller that the bytes
 * it looks at exist.
 */
#include "platform/xbase/FieldDecoder.h"

#include "platform/base/Cp1252.h"
#include "platform/xbase/RecordView.h"

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace xbase::FieldDecoder {

// A width of 0 counts as empty.
bool isEmpty(const char* p, int width)
{
    for (int i = 0; i < width; ++i)
        if (p[i] != ' ' && p[i] != '\0')
            return false;
    return true;
}

QString text(const char* p, int width, bool trimRight)
{
    // Only spaces are cut, so a trailing NUL stops the trimming and stays in the text.
    if (trimRight)
        while (width > 0 && p[width - 1] == ' ')
            --width;
    return talvex::Cp1252::decode(p, width);
}

namespace {

bool asciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The common form of a number field: optional '-', digits, optionally '.'
// and digits, at most 15 digits in all.  Its digits as a whole number and a
// power of ten by which to divide it are exact doubles, so the one division
// is the correctly rounded value the general reader gives.  False for any
// other form.
bool plainNumber(const char* p, int width, double& value)
{
    static constexpr double kTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int i = 0;
    int end = width;
    while (i < end && asciiSpace(p[i]))
        ++i;
    while (end > i && asciiSpace(p[end - 1]))
        --end;
    const bool negative = i < end && p[i] == '-';
    if (negative)
        ++i;
    qint64 digits = 0;
    int count = 0;
    int fraction = -1; // digits after the point, -1 without one
    for (; i < end; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            // Fifteen digits stay below 2^53, so the conversion to double loses nothing; leading
            // zeros count too.
            if (++count > 15)
                return false;
            digits = digits * 10 + (c - '0');
            if (fraction >= 0)
                ++fraction;
        } else if (c == '.' && fraction < 0 && count > 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || fraction == 0)
        return false;
    value = double(digits) / kTen[fraction < 0 ? 0 : fraction];
    if (negative)
        value = -value;
    return true;
}

} // namespace

std::optional<double> number(const char* p, int width)
{
    if (isEmpty(p, width))
        return std::nullopt;
    double plain;
    if (plainNumber(p, width, plain))
        return plain;
    bool ok = false;
    const double v = QByteArray(p, width).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> wholeNumber(const char* p, int width)
{
    if (isEmpty(p, width))
        return std::nullopt;
    bool ok = false;
    // toLongLong refuses a decimal point, so "12.0" gives no value here though number() reads it
    // as 12.
    const qint64 v = QByteArray(p, width).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QDate date(const char* p, int width)
{
    // Eight bytes are read whatever the width, so a narrower field has to be turned away first.
    if (width < 8)
        return {};
    int v[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    int pos = 0;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < widths[k]; ++i, ++pos) {
            if (p[pos] < '0' || p[pos] > '9')
                return {};
            v[k] = v[k] * 10 + (p[pos] - '0');
        }
    }
    // Digits alone are not enough: "20240230" gets this far and QDate makes it invalid.
    return QDate(v[0], v[1], v[2]);
}

std::optional<bool> logical(char c)
{
    if (c == ' ' || c == '?' || c == '\0')
        return std::nullopt;
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

qint64 binaryInteger(const char* p)
{
    // Read through a signed 32-bit value so that negative numbers keep their sign when widened;
    // memcpy because a field may start at any address in the record.
    qint32 v;
    std::memcpy(&v, p, 4);
    return qint64(qFromLittleEndian(v));
}

double binaryDouble(const char* p)
{
    // The byte order is settled on the integer bits, before they are taken as a double.
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QVariant value(const FieldInfo& f, const char* p, bool wholeNumbers)
{
    switch (f.type) {
    case 'C':
        return text(p, f.width, true);
    case 'N':
    case 'F':
        if (wholeNumbers) {
            const std::optional<qint64> n = wholeNumber(p, f.width);
            return n ? QVariant(*n) : QVariant();
        } else {
            const std::optional<double> d = number(p, f.width);
            return d ? QVariant(*d) : QVariant();
        }
    case 'D': {
        const QDate d = date(p, f.width);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L': {
        // Looks at the first byte only, whatever the field width.
        const std::optional<bool> b = logical(*p);
        return b ? QVariant(*b) : QVariant();
    }
    case 'I':
        return binaryInteger(p);
    case 'B':
        return binaryDouble(p);
    default:
        return text(p, f.width, false);
    }
}

} // namespace xbase::FieldDecoder
