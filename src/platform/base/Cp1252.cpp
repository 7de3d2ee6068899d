/*
 * Converts between single Windows-1252 bytes and UTF-16 units, for one character or a whole
 * string. One table serves both directions, read by index when decoding and searched when
 * encoding. Both keep the length, one byte to one unit.
 */
#include "platform/base/Cp1252.h"

#include <array>

namespace talvex::Cp1252 {

namespace {

// Code points of bytes 0x80..0x9F; the rest map to themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

inline char16_t codigo(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : char16_t(byte);
}

inline int byteDe(char16_t u)
{
    // Units 0x80..0x9F are left to the table search: U+0081 is found there, but U+0080 is not,
    // since that byte holds 0x20AC.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The index is the byte's offset from 0x80: U+2122 sits at index 25 and gives 0x99.
    for (int i = 0; i < 32; ++i)
        if (kHigh[size_t(i)] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

QChar toUnicode(unsigned char byte) { return QChar(codigo(byte)); }

int fromUnicode(QChar ch) { return byteDe(ch.unicode()); }

QString decode(const char* data, qsizetype size)
{
    // An empty text needs no buffer of its own.
    if (size <= 0)
        return QString(qsizetype(0), Qt::Uninitialized);
    // Bytes outside 0x80..0x9F are their own code points (Latin-1), which
    // Qt converts a block at a time.
    bool latin1 = true;
    // The top three bits are 100 just for 0x80..0x9F: 0x93 gives 0x80 and clears the flag, 0xE9
    // gives 0xE0 and leaves it set.
    for (qsizetype i = 0; i < size; ++i)
        latin1 &= (static_cast<unsigned char>(data[i]) & 0xE0) != 0x80;
    if (latin1)
        return QString::fromLatin1(data, size);
    QString out(size, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i)
        p[i] = codigo(static_cast<unsigned char>(data[i]));
    return out;
}

QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

QByteArray encode(const QString& text, bool* ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool all = true;
    char* o = out.data();
    const QChar* c = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        int b = byteDe(c[i].unicode());
        if (b < 0) {
            all = false;
            b = '?';
        }
        o[i] = static_cast<char>(b);
    }
    if (ok)
        *ok = all;
    return out;
}

qsizetype firstUnencodable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (byteDe(text.at(i).unicode()) < 0)
            return i;
    return -1;
}

bool canEncode(const QString& text) { return firstUnencodable(text) < 0; }

} // namespace talvex::Cp1252
