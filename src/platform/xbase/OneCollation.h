#pragma once
// Whether the entries of a character tag met in turn can be in the order of
// one collation, whichever it is.
//
// A collation of character keys in this family ranks every byte and compares
// two keys at the first byte in which they differ (this engine's sequence,
// the independent engine's Spanish ones, a binary order); equal keys go by
// record number.  Each pair of entries met in order says that one byte ranks
// below another.  Pairs that say so in a circle fit no collation: a leaf
// copied over another brings entries again after higher ones, and the tree is
// damaged whichever collation built it.
#include <QtGlobal>

#include <array>
#include <vector>

namespace xbase {

class OneCollation {
public:
    // (key, recNo) comes after (before, beforeRec) in a tree of keys n bytes
    // long; false when no collation orders the pairs met so far and this one.
    bool follows(const unsigned char* before, quint32 beforeRec, const unsigned char* key, quint32 recNo, int n);
    // Forgets every pair met.
    void clear();

private:
    using Bytes = std::array<quint64, 4>;
    static bool has(const Bytes& s, unsigned b) { return (s[b >> 6] >> (b & 63)) & 1; }
    static void put(Bytes& s, unsigned b) { s[b >> 6] |= quint64(1) << (b & 63); }
    // Whether the pairs met rank from below to, directly or through others.
    bool ranksBelow(unsigned from, unsigned to) const;
    std::array<Bytes, 256> above_{};   // above_[a]: the bytes met ranked above a
    std::vector<unsigned char> rows_;  // the bytes whose row holds one
};

} // namespace xbase
