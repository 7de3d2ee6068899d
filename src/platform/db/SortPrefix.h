#pragma once
// A short order-preserving image of a row's sort key, kept beside each row of
// an ordered view so that a binary search compares one small record per step
// instead of following row -> values -> text.  Each of the first Words key
// fields becomes one 64-bit word whose unsigned order agrees with the
// dataset's comparison of the values (a smaller word means a smaller value);
// equal words settle equality only when both values are fully held in them.
// Anything the words cannot decide is left to the full comparison.
#include <QList>
#include <QVariant>

namespace db {

struct SortPrefix {
    static constexpr int Words = 2;
    quint64 word[Words] = {};
    quint8 info[Words] = {};   // kind (low bits) and the exact flag
};

// The prefix of the values at keySlots (the order's fields, in order).
SortPrefix makeSortPrefix(const QList<QVariant>& values, const QList<int>& keySlots);

// Compares two prefixes of keys with fieldCount fields: -1 or 1 when the
// prefixes decide; 0 with resumeAt set to the first field the full
// comparison must look at (fieldCount when the keys are equal).
int compareSortPrefixes(const SortPrefix& a, const SortPrefix& b, int fieldCount, int& resumeAt);

} // namespace db
