#include "platform/db/SortPrefix.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace db {

namespace {

constexpr quint8 spNull = SortPrefix::Null, spText = 1, spInteger = 2, spFloat = 3, spOther = SortPrefix::Other;
constexpr quint8 spLatinText = 5;
constexpr quint8 spExact = SortPrefix::Exact;
constexpr int spTextUnits = 4;    // UTF-16 code units of a text held in one word
constexpr int spLatinUnits = 8;   // code units below 256, a byte each

// Texts compare by code unit: the first units, high first, padded with
// zeros (a shorter text is never greater).  Held exactly when the whole text
// fits and has no zero unit the padding could mimic.
template <int Units, int Bits, class Unit>
void packText(const Unit* s, qsizetype size, quint64& word, quint8& info, quint8 kind)
{
    const qsizetype n = std::min<qsizetype>(size, Units);
    bool zero = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = char16_t(s[i]);
        zero = zero || u == 0;
        word |= quint64(u) << (Bits * (Units - 1 - i));
    }
    info = kind | (size <= Units && !zero ? spExact : 0);
}

} // namespace

void sortPrefixWordOfText(QStringView s, quint64& word, quint8& info)
{
    // Twice the units when the first ones are all below 256 (codes,
    // numbers, most names); a text of each kind against one of the
    // other goes to the full comparison.
    word = 0;
    const char16_t* units = s.utf16();
    const qsizetype n = std::min<qsizetype>(s.size(), spLatinUnits);
    bool latin = true;
    for (qsizetype i = 0; i < n && latin; ++i)
        latin = units[i] < 256;
    if (latin)
        packText<spLatinUnits, 8>(units, s.size(), word, info, spLatinText);
    else
        packText<spTextUnits, 16>(units, s.size(), word, info, spText);
}

void sortPrefixWordOfLatin1(const char* text, qsizetype size, quint64& word, quint8& info)
{
    word = 0;
    packText<spLatinUnits, 8>(reinterpret_cast<const quint8*>(text), size, word, info, spLatinText);
}

void sortPrefixWordOfInteger(qint64 value, quint64& word, quint8& info)
{
    word = quint64(value) ^ (quint64(1) << 63);
    info = spInteger | spExact;
}

void sortPrefixWordOfFloat(double d, quint64& word, quint8& info)
{
    if (std::isnan(d)) {
        // NaN is unordered: left to the full comparison.
        word = 0;
        info = spOther;
        return;
    }
    if (d == 0)
        d = 0;   // -0 equals +0
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    word = (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
    info = spFloat | spExact;
}

void sortPrefixWord(const QVariant& v, quint64& word, quint8& info)
{
    word = 0;
    // The same test as the full comparison's.
    if (!v.isValid() || v.isNull()) {
        info = spNull | spExact;
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::QString:
        sortPrefixWordOfText(*static_cast<const QString*>(v.constData()), word, info);
        return;
    case QMetaType::LongLong:
        sortPrefixWordOfInteger(*static_cast<const qint64*>(v.constData()), word, info);
        return;
    case QMetaType::Double:
        sortPrefixWordOfFloat(*static_cast<const double*>(v.constData()), word, info);
        return;
    default:
        break;
    }
    info = spOther;
}

SortPrefix makeSortPrefix(const QList<QVariant>& values, const QList<int>& keySlots)
{
    SortPrefix p;
    const int n = std::min<int>(int(keySlots.size()), SortPrefix::Words);
    for (int i = 0; i < n; ++i)
        sortPrefixWord(values.at(keySlots[i]), p.word[i], p.info[i]);
    return p;
}

} // namespace db
