#pragma once
// What the NsxFile_*.cpp files share and no other file needs: the layout of
// the root header's marks and of pages, and the leaf entries' byte work
// (record-number widths, RLE, shared bytes, entry encoding).
#include "platform/xbase/ByteOrder.h"
#include "platform/xbase/NsxFile.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <sys/types.h>

namespace xbase::nsxbytes {

inline constexpr quint32 kNoPage = 0xFFFFFFFF;
inline constexpr off_t kLockOffset = 0x7FFFFFFE;
// One byte per writing session, locked while its process has the file open
// (beyond the 32-bit offsets the other engines lock).
inline constexpr off_t kSessionSlots = 0x100000000LL;
inline constexpr int kSessionSlotCount = 256;
inline constexpr int kLeafHeader = 6;
inline constexpr int kBranchHeader = 8;
// Unclean-session mark at the end of the root header: "TVX" and a count.
inline constexpr int kMarkOffset = 1020;
// The rebuild mark before it: 'T', 'R' once a writer lost changes of the
// table, then the version counter of the root header written with it.  Another engine
// keeps these bytes through its own rebuild and pack, but not the version
// counter: marks whose stamp is not the header's version were not left on
// the index as it is now (see MarkState).  "TVXR" is the rebuild mark of
// earlier files, without a stamp.
inline constexpr int kLostOffset = 1016;
inline constexpr char kLostMark[4] = {'T', 'V', 'X', 'R'};
// The same bytes of the first tag's header page (unused by the other
// engines of the family, which write a tag header whole: through a rebuild
// or a pack, and when a root changes) hold kLostMark while a stamped rebuild
// mark is in the root header: a stamp is taken at its word only with them.
// The other engine's rebuild writes the tag headers anew, and no later write
// of its brings the bytes back; its version counter, which the stamp holds,
// starts again at 1 and comes back to any stamp.
inline constexpr int kTagLostOffset = 1016;

// The marks of a root header (page: its first kPageSize bytes).
struct MarkState {
    int sessions = 0;
    bool lost = false;
    // Stamped with another version than the header's, or without the mark
    // in the first tag's header: the index was written since by another
    // engine (its rebuild or pack among others).  What the
    // marks said is no longer known to be so: the rebuild mark counts as a
    // session that did not end (the tags are checked against the records
    // before use, never refused for it alone).
    bool stale = false;
};

// tagMark: the four bytes at kTagLostOffset of the first tag's header page
// (nullptr: no tag).
inline MarkState markState(const unsigned char* page, const unsigned char* tagMark)
{
    MarkState m;
    const unsigned char* mark = page + kMarkOffset;
    if (mark[0] == 'T' && mark[1] == 'V' && mark[2] == 'X')
        m.sessions = mark[3];
    const unsigned char* stamp = page + kLostOffset;
    if (std::memcmp(stamp, kLostMark, 4) == 0) {
        m.lost = true;
    } else if (stamp[0] == 'T' && stamp[1] == 'R') {
        m.lost = true;
        if (le16(stamp + 2) != le16(page + 4) || !tagMark || std::memcmp(tagMark, kLostMark, 4) != 0) {
            m.stale = true;
            m.sessions = std::max(m.sessions, 1);
            m.lost = false;
        }
    }
    return m;
}

// The four bytes of the rebuild mark written with the header's version.
inline void putStamp(unsigned char* at, bool lost, quint16 version)
{
    if (!lost) {
        std::memset(at, 0, 4);
        return;
    }
    at[0] = 'T';
    at[1] = 'R';
    put16(at + 2, version);
}
// Bytes a decoded page's buffer has past the page.
inline constexpr int kRawSlack = 16;
// Keys of up to this size are expanded 16 bytes at a time (decode).
inline constexpr int kWideKey = 16;

// Copies 16 bytes; the ranges may overlap.
[[gnu::always_inline]] inline void copy16(unsigned char* to, const unsigned char* from)
{
    unsigned char t[16];
    std::memcpy(t, from, 16);
    std::memcpy(to, t, 16);
}
// Sixteen bytes in two registers, the first byte lowest: decode builds each
// wide key from the one before in these, never loading back a key it has
// just stored (a load over several recent stores waits for them to retire).
struct Bytes16 {
    quint64 lo, hi;
};
[[gnu::always_inline]] inline Bytes16 load16(const unsigned char* s)
{
    return {qFromLittleEndian<quint64>(s), qFromLittleEndian<quint64>(s + 8)};
}
[[gnu::always_inline]] inline void store16(unsigned char* to, Bytes16 b)
{
    qToLittleEndian(b.lo, to);
    qToLittleEndian(b.hi, to + 8);
}
// The first n bytes set (0 <= n <= 16).
[[gnu::always_inline]] inline Bytes16 firstBytes(int n)
{
    return {n >= 8 ? ~0ull : (1ull << (8 * n)) - 1, n >= 16 ? ~0ull : n <= 8 ? 0ull : (1ull << (8 * (n - 8))) - 1};
}
// Bytes [0, from) of a, [from, to) of b, the rest of c (from <= to <= 16).
[[gnu::always_inline]] inline Bytes16 splice16(Bytes16 a, Bytes16 b, Bytes16 c, int from, int to)
{
    const Bytes16 m1 = firstBytes(from), m2 = firstBytes(to);
    return {(a.lo & m1.lo) | (b.lo & m2.lo & ~m1.lo) | (c.lo & ~m2.lo),
            (a.hi & m1.hi) | (b.hi & m2.hi & ~m1.hi) | (c.hi & ~m2.hi)};
}
// Byte i (0 <= i < 16) of b.
[[gnu::always_inline]] inline unsigned char byteOf(Bytes16 b, int i)
{
    return uchar((i < 8 ? b.lo >> (8 * i) : b.hi >> (8 * (i - 8))) & 0xFF);
}
// Whether a leaf entry stored sharing dup bytes with prev (its key: those
// bytes, then len stored bytes at rest + dup, then fill) comes after prev
// (record prevRec; first: prev is the key before the leaf, whose record is
// not known), compared whole: for an entry whose first stored byte is
// prev's there.
inline bool followsSlowly(const unsigned char* prev, quint32 prevRec, const unsigned char* rest, int dup, int len,
                          unsigned char fill, quint32 r, int ks, quint16 keyType)
{
    unsigned char k[256];
    std::memcpy(k, prev, size_t(dup));
    std::memcpy(k + dup, rest + dup, size_t(len));
    std::memset(k + dup + len, fill, size_t(ks - dup - len));
    const int c = NsxFile::compareKeys(prev, k, ks, keyType);
    return c < 0 || (c == 0 && prevRec < r);
}
// Bytes a decoded page's buffer has before the page (see decode).
inline constexpr int kRawLead = 16;
// Blocks of held keys past which their merge gives the heap's free pages
// back when it ends.
inline constexpr size_t kReturnPages = 256;

inline int recNoLength(quint32 maxRecNo)
{
    if (maxRecNo < 0x10000)
        return 2;
    if (maxRecNo < 0x1000000)
        return 3;
    return 4;
}

inline unsigned char fillOf(quint16 keyType)
{
    return (keyType == 0x0400 || keyType == 0x0080) ? ' ' : '\0';
}


// Whether one of the n bytes at d is the RLE escape 0xFF; room: the bytes
// that may be read at d.
[[gnu::always_inline]] inline bool hasEscape(const unsigned char* d, int n, int room)
{
    if (n <= 8 && room >= 8) {
        // A byte of ~v is zero where d holds 0xFF; the lowest such byte is
        // found exactly (a borrow runs only upwards from it).
        const quint64 v = ~qFromLittleEndian<quint64>(d);
        const quint64 zero = (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
        return (zero & (n == 8 ? ~0ull : (1ull << (8 * n)) - 1)) != 0;
    }
    return std::memchr(d, 0xFF, size_t(n)) != nullptr;
}

// An entry's stored bytes d (dlen of them, RLE with 0xFF as escape) into
// k from byte `from`, the rest of the key (ks bytes) fill; false when the
// RLE is bad or the key would pass ks bytes.
inline bool rleExpand(const unsigned char* d, int dlen, unsigned char* k, int from, int ks, unsigned char fill)
{
    int o = from;
    for (int j = 0; j < dlen;) {
        if (d[j] == 0xFF) {
            if (j + 1 >= dlen)
                return false;
            const int cnt = d[j + 1];
            if (cnt == 1) {
                if (o >= ks)
                    return false;
                k[o++] = 0xFF;
                j += 2;
                continue;
            }
            if (j + 2 >= dlen || cnt == 0 || o + cnt > ks)
                return false;
            std::memset(k + o, d[j + 2], size_t(cnt));
            o += cnt;
            j += 3;
        } else {
            if (o >= ks)
                return false;
            k[o++] = d[j++];
        }
    }
    std::memset(k + o, fill, size_t(ks - o));
    return true;
}

// Whether the RLE of d (dlen bytes) is sound and expands from byte `from`
// to no more than ks bytes, without expanding it.
inline bool rleFits(const unsigned char* d, int dlen, int from, int ks)
{
    int o = from;
    for (int j = 0; j < dlen;) {
        if (d[j] != 0xFF) {
            ++o;
            ++j;
            continue;
        }
        if (j + 1 >= dlen)
            return false;
        const int cnt = d[j + 1];
        if (cnt != 1 && (j + 2 >= dlen || cnt == 0))
            return false;
        o += cnt;
        j += cnt == 1 ? 2 : 3;
    }
    return o <= ks;
}

// A leaf's entries from index i at byte pos of p (have bytes readable, the
// leaf's entries within limit; ks the key size, rl the record-number width)
// while each shares more than lcp bytes with the entry before: such entries
// are below a key that the entry before them shares lcp bytes with, and
// only their sizes are looked at (their bytes count for nothing: an entry
// compared after them shares no more than lcp bytes, the key's; a damaged
// one is told when the page is decoded).  The entry it stops at (a byte
// count wrong, bytes past have, or one sharing lcp bytes or fewer) is left
// to the caller, which checks it again.
inline void skipEntriesBelow(const unsigned char* p, int have, int limit, int ks, int rl, int lcp, int n, int& i,
                             int& pos)
{
    // e: an entry's byte count (after its record number).
    const unsigned char* e = p + pos + rl;
    const unsigned char* const readEnd = p + have - 2;   // its count and shared bytes readable
    const unsigned char* const entryEnd = p + limit + rl; // the next entry's count, at most
    int k = i;
    for (; k < n && e <= readEnd; ++k) {
        const unsigned size = ((e[0] + 255u) & 255u) + 1u; // 0 is 256
        if (size <= unsigned(rl) || e + size > entryEnd)
            break;
        // (The record number alone: the key before again, which shares it all.)
        if (size != unsigned(rl) + 1 && (e[1] <= lcp || e[1] + int(size) - rl - 2 > ks))
            break;
        e += size;
    }
    i = k;
    pos = int(e - p) - rl;
}

// Runs of this many equal bytes or more are RLE packed (shorter ones stored
// as they are).
inline constexpr int kRleRun = 4;

// Whether the n bytes at s (at most 8; 8 may be read) hold no 0xFF and no
// kRleRun equal bytes in a row: a zero byte of ~v marks an 0xFF, one of
// x = v ^ v >> 8 a byte equal to the next, one of x | x >> 8 | ... a byte
// equal to the kRleRun - 1 after it (each zero found exactly where it is the
// lowest, and any other only above a zero).
[[gnu::always_inline]] inline bool rlePlain8(const unsigned char* s, int n)
{
    constexpr quint64 kOnes = 0x0101010101010101ull;
    constexpr quint64 kHighs = 0x8080808080808080ull;
    const quint64 v = qFromLittleEndian<quint64>(s);
    const quint64 all = n == 8 ? ~0ull : (1ull << (8 * n)) - 1;
    const quint64 inv = ~v;
    if ((inv - kOnes) & ~inv & kHighs & all)
        return false;
    if (n < kRleRun)
        return true;
    const quint64 x = v ^ (v >> 8);
    quint64 y = x;
    for (int r = 1; r + 1 < kRleRun; ++r)
        y |= x >> (8 * r);
    const int starts = n - kRleRun + 1;
    return ((y - kOnes) & ~y & kHighs & ((1ull << (8 * starts)) - 1)) == 0;
}

// No 0xFF and no kRleRun equal bytes in a row: RLE copies the bytes as they
// are.  Eight bytes at a time, windows overlapping so that every run start
// is seen.
inline bool rlePlain(const unsigned char* s, int n)
{
    if (n < 8) {
        unsigned char b[8] = {};
        std::memcpy(b, s, size_t(std::max(n, 0)));
        return rlePlain8(b, n);
    }
    constexpr int kStep = 9 - kRleRun; // run starts one window sees
    for (int i = 0; i + 8 < n; i += kStep)
        if (!rlePlain8(s + i, 8))
            return false;
    return rlePlain8(s + n - 8, 8);
}

// Leading bytes a and b (n each) share, eight at a time.
[[gnu::always_inline]] inline int sharedBytes(const unsigned char* a, const unsigned char* b, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const quint64 x = qFromLittleEndian<quint64>(a + i) ^ qFromLittleEndian<quint64>(b + i);
        if (x)
            return i + std::countr_zero(x) / 8;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The end of k's bytes [from, end) with the trailing fill dropped, eight at
// a time from the end.
[[gnu::always_inline]] inline int withoutFill(const unsigned char* k, int from, int end, unsigned char fill)
{
    const quint64 fills = 0x0101010101010101ull * fill;
    while (end - from >= 8) {
        const quint64 x = qFromLittleEndian<quint64>(k + end - 8) ^ fills;
        if (x)
            return end - std::countl_zero(x) / 8;
        end -= 8;
    }
    while (end > from && k[end - 1] == fill)
        --end;
    return end;
}

// RLE with 0xFF as escape: FF n c for runs of kRleRun or more (of 0xFF, two
// or more), FF 01 for one 0xFF.
// Returns false when the result would reach limit bytes.
inline bool rleEncode(const unsigned char* s, int n, int limit, unsigned char* out, int& outLen)
{
    if (rlePlain(s, n)) {
        if (n >= limit)
            return false;
        std::memcpy(out, s, size_t(n));
        outLen = n;
        return true;
    }
    outLen = 0;
    int i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && s[i + run] == s[i] && run < 255)
            ++run;
        if (run >= kRleRun || (s[i] == 0xFF && run >= 2)) {
            if (outLen + 3 >= limit)
                return false;
            out[outLen++] = 0xFF;
            out[outLen++] = uchar(run);
            out[outLen++] = s[i];
            i += run;
        } else if (s[i] == 0xFF) {
            if (outLen + 2 >= limit)
                return false;
            out[outLen++] = 0xFF;
            out[outLen++] = 0x01;
            ++i;
        } else {
            if (outLen + 1 >= limit)
                return false;
            out[outLen++] = s[i++];
        }
    }
    return true;
}

// The length rleEncode gives, without writing it.
inline bool rleLength(const unsigned char* s, int n, int limit, int& outLen)
{
    if (rlePlain(s, n)) {
        outLen = n;
        return n < limit;
    }
    outLen = 0;
    int i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && s[i + run] == s[i] && run < 255)
            ++run;
        if (run >= kRleRun || (s[i] == 0xFF && run >= 2)) {
            if (outLen + 3 >= limit)
                return false;
            outLen += 3;
            i += run;
        } else if (s[i] == 0xFF) {
            if (outLen + 2 >= limit)
                return false;
            outLen += 2;
            ++i;
        } else {
            if (outLen + 1 >= limit)
                return false;
            ++outLen;
            ++i;
        }
    }
    return true;
}

// Bytes of a leaf entry after prev (nullptr: the leaf's first), without its
// record number: size and duplicate bytes and the stored rest of the key,
// trailing fill dropped, RLE packed when that is shorter.
inline int leafEntryBody(const unsigned char* k, const unsigned char* prev, int ks, unsigned char fill)
{
    const int dup = prev ? sharedBytes(prev, k, ks) : 0;
    if (dup == ks)
        return 1;
    const int end = withoutFill(k, dup, ks, fill);
    int len = 0;
    if (!rleLength(k + dup, end - dup, ks - dup, len))
        len = ks - dup;
    return 2 + len;
}

// Writes a leaf entry at p: the record number (rl bytes), the size, the
// bytes shared with the entry before (dup of them) and the rest of the key,
// trailing fill dropped, RLE packed when that is shorter.  Returns the
// entry's size.
[[gnu::always_inline]] inline int encodeLeafEntryAfter(unsigned char* p, const unsigned char* k, int dup, quint32 r,
                                                      int rl, int ks, unsigned char fill)
{
    for (int b = 0; b < rl; ++b)
        p[b] = uchar(r >> (8 * b));
    if (dup == ks) {
        p[rl] = uchar(rl + 1);
        return rl + 1;
    }
    const int end = withoutFill(k, dup, ks, fill);
    const int rawLen = ks - dup;
    unsigned char* d = p + rl + 2;
    int len = 0;
    if (!rleEncode(k + dup, end - dup, rawLen, d, len)) {
        len = rawLen;
        std::memcpy(d, k + dup, size_t(len));
    }
    const int size = rl + 2 + len;
    p[rl] = uchar(size & 0xFF); // 256 is written as 0
    p[rl + 1] = uchar(dup);
    return size;
}

// The same after prev (nullptr: the leaf's first entry, which shares none).
[[gnu::always_inline]] inline int encodeLeafEntry(unsigned char* p, const unsigned char* k, const unsigned char* prev,
                                                 quint32 r, int rl, int ks, unsigned char fill)
{
    return encodeLeafEntryAfter(p, k, prev ? sharedBytes(prev, k, ks) : 0, r, rl, ks, fill);
}

} // namespace xbase::nsxbytes
