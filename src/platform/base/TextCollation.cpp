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
// Of each rank's characters one stands for it alone: the capital without
// accent of a letter (A for a, á, Á), Ñ for ñ, any character with a rank of
// its own (digits, blanks, punctuation).  Texts of such characters only sort
// by their ranks and are equal only when identical.
struct Ranks {
    std::array<quint8, 256> Of{};
    std::array<bool, 256> Solo{};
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
    // The character that stands for each rank: the only one; else the only
    // capital; else the only capital without an accent.
    for (size_t i = 0; i < set.size();) {
        size_t j = i;
        while (j < set.size() && r.Of[set[j]] == r.Of[set[i]])
            ++j;
        std::vector<char16_t> capitales, llanas;
        for (size_t k = i; k < j; ++k) {
            const QChar ch(set[k]);
            if (ch.isUpper()) {
                capitales.push_back(set[k]);
                if (ch.decomposition().isEmpty())
                    llanas.push_back(set[k]);
            }
        }
        if (r.Of[set[i]] != 0) {
            if (j - i == 1)
                r.Solo[set[i]] = true;
            else if (capitales.size() == 1)
                r.Solo[capitales.front()] = true;
            else if (llanas.size() == 1)
                r.Solo[llanas.front()] = true;
        }
        i = j;
    }
    return r;
}

const Ranks& ranks()
{
    static const Ranks r = buildRanks();
    return r;
}

template <class Unit>
bool prefix(const Unit* s, qsizetype size, quint64& word, bool& exact)
{
    const Ranks& r = ranks();
    word = 0;
    const qsizetype n = std::min<qsizetype>(size, CollatedPrefixChars);
    exact = size <= CollatedPrefixChars;
    // The characters of the image, and the one after them (which could
    // join the last: a combining accent), must all be ranked.
    for (qsizetype i = 0; i < n + (size > n ? 1 : 0); ++i) {
        const auto u = char16_t(s[i]);
        if (u >= 256 || r.Of[u] == 0)
            return false;
        if (i < n) {
            word |= quint64(r.Of[u]) << (8 * (CollatedPrefixChars - 1 - i));
            exact = exact && r.Solo[u];
        }
    }
    return true;
}

// Both texts of characters that each stand for their rank alone: their
// order is that of their ranks, and they are equal only when identical.
template <class A, class B>
bool porRangos(const A* a, qsizetype na, const B* b, qsizetype nb, int& c)
{
    const Ranks& r = ranks();
    const auto solo = [&r](auto u) { return char16_t(u) < 256 && r.Solo[char16_t(u)]; };
    for (qsizetype i = 0; i < na; ++i)
        if (!solo(a[i]))
            return false;
    for (qsizetype i = 0; i < nb; ++i)
        if (!solo(b[i]))
            return false;
    const qsizetype n = std::min(na, nb);
    for (qsizetype i = 0; i < n; ++i) {
        const int x = r.Of[char16_t(a[i])], y = r.Of[char16_t(b[i])];
        if (x != y) {
            c = x < y ? -1 : 1;
            return true;
        }
    }
    c = na < nb ? -1 : (na > nb ? 1 : 0);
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
    if (int c = 0; porRangos(a.utf16(), a.size(), b.utf16(), b.size(), c))
        return c;
    if (const int c = SpanishCollator(false).compare(a, b))
        return sign(c);
    return sign(a.compare(b, Qt::CaseSensitive));
}

int CompareCollatedLatin1(const char* a, qsizetype na, const char* b, qsizetype nb)
{
    if (na == nb && (na == 0 || std::memcmp(a, b, size_t(na)) == 0))
        return 0;
    if (int c = 0; porRangos(reinterpret_cast<const quint8*>(a), na, reinterpret_cast<const quint8*>(b), nb, c))
        return c;
    return CompareCollated(QString::fromLatin1(a, na), QString::fromLatin1(b, nb));
}

bool CollatedPrefix(QStringView text, quint64& word, bool* exact)
{
    bool e = false;
    const bool ok = prefix(text.utf16(), text.size(), word, e);
    if (exact)
        *exact = ok && e;
    return ok;
}

bool CollatedPrefixLatin1(const char* text, qsizetype size, quint64& word, bool* exact)
{
    bool e = false;
    const bool ok = prefix(reinterpret_cast<const quint8*>(text), size, word, e);
    if (exact)
        *exact = ok && e;
    return ok;
}

} // namespace talvex
