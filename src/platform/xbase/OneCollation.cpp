/*
 * Keeps a graph over the 256 byte values, a row of 256 bits each in above_, and refuses any edge
 * that would close a circle. follows() takes the edge from the first differing byte of two keys
 * and asks ranksBelow() for the opposite path before adding it.
 */
#include "platform/xbase/OneCollation.h"

namespace xbase {

bool OneCollation::follows(const unsigned char* before, quint32 beforeRec, const unsigned char* key, quint32 recNo,
                           int n)
{
    int i = 0;
    while (i < n && before[i] == key[i])
        ++i;
    if (i == n)
        return beforeRec < recNo;
    const unsigned a = before[i];
    const unsigned b = key[i];
    if (has(above_[a], b))
        return true;
    if (ranksBelow(b, a))
        return false;
    if (above_[a] == Bytes{})
        rows_.push_back(static_cast<unsigned char>(a));
    put(above_[a], b);
    return true;
}

void OneCollation::clear()
{
    for (const unsigned char a : rows_)
        above_[a] = Bytes{};
    rows_.clear();
}

// A breadth-first walk: edge holds the bytes reached last and next those directly above them.
// Bytes already in seen are dropped from next, so the walk ends.
bool OneCollation::ranksBelow(unsigned from, unsigned to) const
{
    Bytes seen{};
    Bytes edge{};
    put(seen, from);
    put(edge, from);
    for (;;) {
        Bytes next{};
        for (unsigned w = 0; w < 4; ++w) {
            for (quint64 bits = edge[w]; bits != 0; bits &= bits - 1) {
                const Bytes& row = above_[w * 64 + unsigned(__builtin_ctzll(bits))];
                for (unsigned k = 0; k < 4; ++k)
                    next[k] |= row[k];
            }
        }
        if (has(next, to))
            return true;
        bool more = false;
        for (unsigned k = 0; k < 4; ++k) {
            next[k] &= ~seen[k];
            seen[k] |= next[k];
            more = more || next[k] != 0;
        }
        if (!more)
            return false;
        edge = next;
    }
}

} // namespace xbase
