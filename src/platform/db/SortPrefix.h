#pragma once
// A short order-preserving image of a row's sort key, kept beside each row of
// an ordered view so that a binary search compares one small record per step
// instead of following row -> values -> text.  Each of the first Words key
// fields becomes one 64-bit word whose unsigned order agrees with the
// dataset's comparison of the values (a smaller word means a smaller value);
// equal words settle equality only when both values are fully held in them.
// Anything the words cannot decide is left to the full comparison.
#include <QList>
#include <QStringView>
#include <QVariant>

namespace db {

struct SortPrefix {
    static constexpr int Words = 2;
    // Kinds of a word: values of one kind compare by their words, a null
    // sorts first; any other value (or a pair of different kinds) goes to
    // the full comparison.  Exact: the word holds the whole value.
    static constexpr quint8 Null = 0, Other = 4, KindMask = 0x07, Exact = 0x08;
    quint64 word[Words] = {};
    quint8 info[Words] = {};   // kind and the exact flag
};

// The prefix of the values at keySlots (the order's fields, in order).
SortPrefix makeSortPrefix(const QList<QVariant>& values, const QList<int>& keySlots);

// The word and info of one value, and of a value held otherwise than in a
// QVariant (the same word as the value in one gives): a text, a text of
// bytes below 256 each (Latin-1), an integer, a float.  Texts are in the
// Spanish collation's order (platform/base/TextCollation.h).
void sortPrefixWord(const QVariant& value, quint64& word, quint8& info);
void sortPrefixWordOfText(QStringView text, quint64& word, quint8& info);
void sortPrefixWordOfLatin1(const char* text, qsizetype size, quint64& word, quint8& info);
void sortPrefixWordOfInteger(qint64 value, quint64& word, quint8& info);
void sortPrefixWordOfFloat(double value, quint64& word, quint8& info);

// Compares two prefixes of keys with fieldCount fields: -1 or 1 when the
// prefixes decide; 0 with resumeAt set to the first field the full
// comparison must look at (fieldCount when the keys are equal).
// Inline: called at every step of a search.
inline int compareSortPrefixes(const SortPrefix& a, const SortPrefix& b, int fieldCount, int& resumeAt)
{
    const int n = fieldCount < SortPrefix::Words ? fieldCount : SortPrefix::Words;
    for (int i = 0; i < n; ++i) {
        const quint8 ka = a.info[i] & SortPrefix::KindMask, kb = b.info[i] & SortPrefix::KindMask;
        if (ka == SortPrefix::Null || kb == SortPrefix::Null) {
            if (ka == kb)
                continue;
            if (ka != SortPrefix::Other && kb != SortPrefix::Other)
                return ka == SortPrefix::Null ? -1 : 1;
        }
        if (ka != kb || ka == SortPrefix::Other) {
            resumeAt = i;
            return 0;
        }
        if (a.word[i] != b.word[i])
            return a.word[i] < b.word[i] ? -1 : 1;
        if (!(a.info[i] & b.info[i] & SortPrefix::Exact)) {
            resumeAt = i;
            return 0;
        }
    }
    resumeAt = n;
    return 0;
}

} // namespace db
