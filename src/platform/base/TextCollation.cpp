#include "platform/base/TextCollation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace talvex {

namespace {

QCollator makeCollator(Qt::CaseSensitivity cs)
{
    QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
    c.setCaseSensitivity(cs);
    c.setIgnorePunctuation(false);
    c.setNumericMode(false);
    return c;
}

int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// The rank of the primary weight of each character below 256 that has one
// weight of its own (0: not ranked).  Characters that expand to several
// letters (ß, æ), that the collation may ignore, or that it may join to
// what follows are left out; so are the symbols of the upper half.
struct Ranks {
    std::array<quint8, 256> Of{};
};

Ranks buildRanks()
{
    const QCollator c = makeCollator(Qt::CaseSensitive);
    std::vector<char16_t> set;
    for (char16_t u = 0x20; u <= 0x7E; ++u)
        set.push_back(u);
    const char16_t fuera[] = {0xC6, 0xD0, 0xD7, 0xD8, 0xDE, 0xDF, 0xE6, 0xF0, 0xF7, 0xF8, 0xFE};
    for (char16_t u = 0xC0; u <= 0xFF; ++u)
        if (std::find(std::begin(fuera), std::end(fuera), u) == std::end(fuera))
            set.push_back(u);
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    // A character the collation ignores before a letter has no weight of
    // its own.
    set.erase(std::remove_if(set.begin(), set.end(),
                             [&](char16_t u) { return c.compare(QString(QChar(u)) + a, a) == 0; }),
              set.end());
    // x before y at the first level: "xb" sorts before "ya" (with equal
    // letters the second pair decides, b after a).
    const auto antes = [&](char16_t x, char16_t y) { return c.compare(QString(QChar(x)) + b, QString(QChar(y)) + a) < 0; };
    std::stable_sort(set.begin(), set.end(), antes);
    Ranks r;
    int rango = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        if (i == 0 || antes(set[i - 1], set[i]))
            ++rango;
        if (rango > 255)
            break;
        r.Of[set[i]] = quint8(rango);
    }
    return r;
}

const Ranks& ranks()
{
    static const Ranks r = buildRanks();
    return r;
}

template <class Unit>
bool prefix(const Unit* s, qsizetype size, quint64& word)
{
    const Ranks& r = ranks();
    word = 0;
    const qsizetype n = std::min<qsizetype>(size, CollatedPrefixChars);
    // The characters of the image, and the one after them (which could
    // join the last: a combining accent), must all be ranked.
    for (qsizetype i = 0; i < n + (size > n ? 1 : 0); ++i) {
        const auto u = char16_t(s[i]);
        if (u >= 256 || r.Of[u] == 0)
            return false;
        if (i < n)
            word |= quint64(r.Of[u]) << (8 * (CollatedPrefixChars - 1 - i));
    }
    return true;
}

} // namespace

const QCollator& SpanishCollator(bool caseInsensitive)
{
    thread_local const QCollator sensitive = makeCollator(Qt::CaseSensitive);
    thread_local const QCollator insensitive = makeCollator(Qt::CaseInsensitive);
    return caseInsensitive ? insensitive : sensitive;
}

int CompareCollated(QStringView a, QStringView b)
{
    if (a == b)
        return 0;
    if (const int c = SpanishCollator(false).compare(a, b))
        return sign(c);
    return sign(a.compare(b, Qt::CaseSensitive));
}

int CompareCollatedLatin1(const char* a, qsizetype na, const char* b, qsizetype nb)
{
    if (na == nb && (na == 0 || std::memcmp(a, b, size_t(na)) == 0))
        return 0;
    return CompareCollated(QString::fromLatin1(a, na), QString::fromLatin1(b, nb));
}

bool CollatedPrefix(QStringView text, quint64& word)
{
    return prefix(text.utf16(), text.size(), word);
}

bool CollatedPrefixLatin1(const char* text, qsizetype size, quint64& word)
{
    return prefix(reinterpret_cast<const quint8*>(text), size, word);
}

} // namespace talvex
