#include "platform/xbase/FieldDecoder.h"

#include "platform/base/Cp1252.h"
#include "platform/xbase/RecordView.h"

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace xbase::FieldDecoder {

bool isEmpty(const char* p, int width)
{
    for (int i = 0; i < width; ++i)
        if (p[i] != ' ' && p[i] != '\0')
            return false;
    return true;
}

QString text(const char* p, int width, bool trimRight)
{
    if (trimRight)
        while (width > 0 && p[width - 1] == ' ')
            --width;
    return talvex::Cp1252::decode(p, width);
}

std::optional<double> number(const char* p, int width)
{
    if (isEmpty(p, width))
        return std::nullopt;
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
    const qint64 v = QByteArray(p, width).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QDate date(const char* p, int width)
{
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
    qint32 v;
    std::memcpy(&v, p, 4);
    return qint64(qFromLittleEndian(v));
}

double binaryDouble(const char* p)
{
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
