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
template <int Units, int Bits>
void packText(const QString& s, quint64& word, quint8& info, quint8 kind)
{
    const qsizetype n = std::min<qsizetype>(s.size(), Units);
    bool zero = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s.at(i).unicode();
        zero = zero || u == 0;
        word |= quint64(u) << (Bits * (Units - 1 - i));
    }
    info = kind | (s.size() <= Units && !zero ? spExact : 0);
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
    case QMetaType::QString: {
        // Twice the units when the first ones are all below 256 (codes,
        // numbers, most names); a text of each kind against one of the
        // other goes to the full comparison.
        const QString& s = *static_cast<const QString*>(v.constData());
        const qsizetype n = std::min<qsizetype>(s.size(), spLatinUnits);
        bool latin = true;
        for (qsizetype i = 0; i < n && latin; ++i)
            latin = s.at(i).unicode() < 256;
        if (latin)
            packText<spLatinUnits, 8>(s, word, info, spLatinText);
        else
            packText<spTextUnits, 16>(s, word, info, spText);
        return;
    }
    case QMetaType::LongLong:
        word = quint64(*static_cast<const qint64*>(v.constData())) ^ (quint64(1) << 63);
        info = spInteger | spExact;
        return;
    case QMetaType::Double: {
        double d = *static_cast<const double*>(v.constData());
        if (std::isnan(d))
            break;   // NaN is unordered: left to the full comparison
        if (d == 0)
            d = 0;   // -0 equals +0
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        word = (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
        info = spFloat | spExact;
        return;
    }
    default:
        break;
    }
    info = spOther;
}

} // namespace

SortPrefix makeSortPrefix(const QList<QVariant>& values, const QList<int>& keySlots)
{
    SortPrefix p;
    const int n = std::min<int>(int(keySlots.size()), SortPrefix::Words);
    for (int i = 0; i < n; ++i)
        sortPrefixWord(values.at(keySlots[i]), p.word[i], p.info[i]);
    return p;
}

} // namespace db
