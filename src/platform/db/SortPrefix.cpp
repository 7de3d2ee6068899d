#include "platform/db/SortPrefix.h"

#include "platform/base/TextCollation.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace db {

namespace {

constexpr quint8 spNull = SortPrefix::Null, spText = 1, spInteger = 2, spFloat = 3, spOther = SortPrefix::Other;
constexpr quint8 spExact = SortPrefix::Exact;

} // namespace

// Texts are ordered by the Spanish collation (TextCollation.h): their word
// is the image of their start in that order, which decides between two
// texts when the images differ; equal images settle equality only when both
// are exact (codes of capitals, digits and punctuation held whole).  A text
// without an image goes to the full comparison at once.
void sortPrefixWordOfText(QStringView s, quint64& word, quint8& info)
{
    bool exact = false;
    info = talvex::CollatedPrefix(s, word, &exact) ? quint8(spText | (exact ? spExact : 0)) : spOther;
    if (info == spOther)
        word = 0;
}

void sortPrefixWordOfLatin1(const char* text, qsizetype size, quint64& word, quint8& info)
{
    bool exact = false;
    info = talvex::CollatedPrefixLatin1(text, size, word, &exact) ? quint8(spText | (exact ? spExact : 0)) : spOther;
    if (info == spOther)
        word = 0;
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
