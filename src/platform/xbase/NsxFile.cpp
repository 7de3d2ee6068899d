#include "platform/xbase/NsxFile.h"
#include "platform/xbase/StableReads.h"

#include "platform/base/Exceptions.h"
#include "platform/base/Memory.h"
#include "platform/base/SystemReason.h"
#include "platform/xbase/ByteOrder.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/FileHandle.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <exception>
#include <map>
#include <optional>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xbase {
namespace {

constexpr quint32 kNoPage = 0xFFFFFFFF;
constexpr off_t kLockOffset = 0x7FFFFFFE;
// One byte per writing session, locked while its process has the file open
// (beyond the 32-bit offsets the other engines lock).
constexpr off_t kSessionSlots = 0x100000000LL;
constexpr int kSessionSlotCount = 256;
constexpr int kLeafHeader = 6;
constexpr int kBranchHeader = 8;
// Unclean-session mark at the end of the root header: "TVX" and a count.
constexpr int kMarkOffset = 1020;
// The rebuild mark before it: 'T', 'R' once a writer lost changes of the
// table, then the version counter of the root header written with it.  Another engine
// keeps these bytes through its own rebuild and pack, but not the version
// counter: marks whose stamp is not the header's version were not left on
// the index as it is now (see MarkState).  "TVXR" is the rebuild mark of
// earlier files, without a stamp.
constexpr int kLostOffset = 1016;
constexpr char kLostMark[4] = {'T', 'V', 'X', 'R'};

// The marks of a root header (page: its first kPageSize bytes).
struct MarkState {
    int sessions = 0;
    bool lost = false;
    // Stamped with another version than the header's: the index was written
    // since by another engine (its rebuild or pack among others).  What the
    // marks said is no longer known to be so: the rebuild mark counts as a
    // session that did not end (the tags are checked against the records
    // before use, never refused for it alone).
    bool stale = false;
};

MarkState markState(const unsigned char* page)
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
        if (le16(stamp + 2) != le16(page + 4)) {
            m.stale = true;
            m.sessions = std::max(m.sessions, 1);
            m.lost = false;
        }
    }
    return m;
}

// The four bytes of the rebuild mark written with the header's version.
void putStamp(unsigned char* at, bool lost, quint16 version)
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
constexpr int kRawSlack = 16;
// Keys of up to this size are expanded 16 bytes at a time (decode).
constexpr int kWideKey = 16;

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
// Bytes a decoded page's buffer has before the page (see decode).
constexpr int kRawLead = 16;
// Blocks of held keys past which their merge gives the heap's free pages
// back when it ends.
constexpr size_t kReturnPages = 256;

int recNoLength(quint32 maxRecNo)
{
    if (maxRecNo < 0x10000)
        return 2;
    if (maxRecNo < 0x1000000)
        return 3;
    return 4;
}

unsigned char fillOf(quint16 keyType)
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
bool rleExpand(const unsigned char* d, int dlen, unsigned char* k, int from, int ks, unsigned char fill)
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
bool rleFits(const unsigned char* d, int dlen, int from, int ks)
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
void skipEntriesBelow(const unsigned char* p, int have, int limit, int ks, int rl, int lcp, int n, int& i, int& pos)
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
constexpr int kRleRun = 4;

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
bool rlePlain(const unsigned char* s, int n)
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
bool rleEncode(const unsigned char* s, int n, int limit, unsigned char* out, int& outLen)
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
bool rleLength(const unsigned char* s, int n, int limit, int& outLen)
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
int leafEntryBody(const unsigned char* k, const unsigned char* prev, int ks, unsigned char fill)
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

} // namespace

// ---------------------------------------------------------------- Page

int NsxFile::Page::entryBody(int i, const unsigned char* prev) const
{
    return leafEntryBody(key(i), prev, keySize, fillOf(keyType));
}

void NsxFile::Page::setBefore(const unsigned char* k)
{
    const bool same = k ? before.size() == size_t(keySize) && std::memcmp(before.data(), k, size_t(keySize)) == 0
                        : before.empty();
    if (same)
        return;
    if (k)
        before.assign(k, k + keySize);
    else
        before.clear();
    // The first entry is stored otherwise now.
    body = -1;
    asStored = false;
}

void NsxFile::Page::insertAt(int i, const unsigned char* k, quint32 recNo)
{
    if (leaf && body >= 0) {
        // The new entry after its predecessor; its successor now follows it.
        const unsigned char* prev = keyBefore(i);
        const unsigned char fill = fillOf(keyType);
        body += leafEntryBody(k, prev, keySize, fill);
        if (i < count())
            body += leafEntryBody(key(i), k, keySize, fill) - entryBody(i, prev);
    }
    if (asStored && inserted < 0)
        inserted = i;
    else
        asStored = false;
    if (recNos.size() == recNos.capacity() || keys.size() + size_t(keySize) > keys.capacity()) {
        // Room for a few more entries, not for as many again: a decoded page
        // takes a few keys between writes, and the pages a run of keys
        // changes would otherwise weigh twice what they hold.
        const size_t room = recNos.size() + std::max<size_t>(8, recNos.size() / 8);
        recNos.reserve(room);
        keys.reserve(room * size_t(keySize));
    }
    keys.insert(keys.begin() + ptrdiff_t(i) * keySize, k, k + keySize);
    recNos.insert(recNos.begin() + i, recNo);
}

void NsxFile::Page::eraseAt(int i)
{
    if (leaf && body >= 0) {
        const unsigned char* prev = keyBefore(i);
        body -= entryBody(i, prev);
        if (i + 1 < count())
            body += entryBody(i + 1, prev) - entryBody(i + 1, key(i));
    }
    asStored = false;
    keys.erase(keys.begin() + ptrdiff_t(i) * keySize, keys.begin() + ptrdiff_t(i + 1) * keySize);
    recNos.erase(recNos.begin() + i);
}

int NsxFile::Page::encodedSize() const
{
    if (!leaf)
        return kBranchHeader + count() * (keySize + 8);
    // Every key stored raw with a 4-byte record number still fits: no need to
    // compress to know.
    const int n = count();
    const int worst = kLeafHeader + n * (4 + 2 + keySize);
    if (worst <= kPageSize)
        return worst;
    if (body < 0) {
        body = 0;
        for (int i = 0; i < n; ++i)
            body += entryBody(i, keyBefore(i));
    }
    quint32 maxRec = 0;
    for (quint32 r : recNos)
        maxRec = std::max(maxRec, r);
    return kLeafHeader + n * recNoLength(maxRec) + body;
}

QByteArray NsxFile::Page::encode() const
{
    // Room for the worst case: a page past its size is measured (and split).
    const int n = count();
    const int room = leaf ? kLeafHeader + n * (4 + 2 + keySize) : kBranchHeader + n * (keySize + 8);
    QByteArray out(std::max(kPageSize, room), '\0');
    const int len = encodeInto(reinterpret_cast<unsigned char*>(out.data()));
    out.truncate(std::max(len, kPageSize));
    return out;
}

int NsxFile::Page::encodeInto(unsigned char* p) const
{
    const int n = count();
    if (!leaf) {
        p[0] = root ? 1 : 0;
        p[1] = 4;
        put16(p + 2, quint16(n));
        put32(p + 4, children.empty() ? 0 : children[0]);
        unsigned char* e = p + kBranchHeader;
        for (int i = 0; i < n; ++i) {
            put32(e, children[size_t(i) + 1]);
            put32(e + 4, recNos[size_t(i)]);
            std::memcpy(e + 8, key(i), size_t(keySize));
            e += keySize + 8;
        }
        return kBranchHeader + n * (keySize + 8);
    }
    quint32 maxRec = 0;
    for (quint32 r : recNos)
        maxRec = std::max(maxRec, r);
    const int rl = recNoLength(maxRec);
    const unsigned char fill = fillOf(keyType);
    p[0] = root ? 3 : 2;
    p[1] = uchar(rl);
    put16(p + 2, quint16(n));
    int pos = kLeafHeader;
    for (int i = 0; i < n; ++i)
        pos += encodeLeafEntry(p + pos, key(i), keyBefore(i), recNos[size_t(i)], rl, keySize, fill);
    put16(p + 4, quint16(std::min(pos, 0xFFFF)));
    return pos;
}

int NsxFile::Page::spliceInto(unsigned char* p, const unsigned char* stored, int storedLen) const
{
    const int n = count();
    const int s = inserted;
    if (!leaf || !asStored || s >= n || storedLen < kLeafHeader)
        return -1;
    quint32 maxRec = 0;
    for (quint32 r : recNos)
        maxRec = std::max(maxRec, r);
    const int rl = recNoLength(maxRec);
    // The stored entries the page keeps: all of them, or the first ones
    // when the page was split since.
    const int kept = s >= 0 ? n - 1 : n;
    if (stored[0] != (root ? 3 : 2) || stored[1] != rl || le16(stored + 2) < kept)
        return -1;
    // The stored entries are this page's but the one inserted: walked by
    // their sizes, their record numbers checked against the page's.
    int sAt = -1, nextAt = -1, end = kLeafHeader;
    const quint32 recMask = rl == 4 ? 0xFFFFFFFFu : (quint32(1) << (8 * rl)) - 1;
    for (int j = 0; j < kept; ++j) {
        if (end + rl + 1 > storedLen)
            return -1;
        quint32 r = 0;
        if (end + 4 <= storedLen) {
            r = le32(stored + end) & recMask;
        } else {
            for (int b = 0; b < rl; ++b)
                r |= quint32(stored[end + b]) << (8 * b);
        }
        if (r != recNos[size_t(s < 0 || j < s ? j : j + 1)])
            return -1;
        if (j == s)
            sAt = end;
        else if (j == s + 1)
            nextAt = end;
        const int size = stored[end + rl] == 0 ? 256 : stored[end + rl];
        if (size < rl + 1 || end + size > storedLen)
            return -1;
        end += size;
    }
    const unsigned char fill = fillOf(keyType);
    p[0] = root ? 3 : 2;
    p[1] = uchar(rl);
    put16(p + 2, quint16(n));
    if (s < 0) {
        // Nothing inserted: the kept entries as stored.
        std::memcpy(p + kLeafHeader, stored + kLeafHeader, size_t(end - kLeafHeader));
        put16(p + 4, quint16(end));
        return end;
    }
    if (sAt < 0)
        sAt = end; // inserted last
    if (nextAt < 0)
        nextAt = end;
    // The entries before, as stored; the new one and the one after it (which
    // now follows the new key) encoded; the rest as stored.
    std::memcpy(p + kLeafHeader, stored + kLeafHeader, size_t(sAt - kLeafHeader));
    int pos = sAt;
    if (pos + rl + 2 + keySize > kPageSize)
        return -1;
    pos += encodeLeafEntry(p + pos, key(s), keyBefore(s), recNos[size_t(s)], rl, keySize, fill);
    if (s + 1 < n) {
        if (pos + rl + 2 + keySize > kPageSize)
            return -1;
        pos += encodeLeafEntry(p + pos, key(s + 1), key(s), recNos[size_t(s + 1)], rl, keySize, fill);
    }
    if (pos + (end - nextAt) > kPageSize)
        return -1;
    std::memcpy(p + pos, stored + nextAt, size_t(end - nextAt));
    pos += end - nextAt;
    put16(p + 4, quint16(std::min(pos, 0xFFFF)));
    return pos;
}

// ---------------------------------------------------------------- file

NsxFile::~NsxFile()
{
    if (fd_ >= 0 && !readOnly_) {
        try {
            flushPending();
        } catch (...) {
            // the session stays counted: the next open checks the tags
        }
    }
    if (fd_ >= 0)
        ::close(fd_);
}

void NsxFile::damaged(const QString& detail) const
{
    throw EIndexDamaged(
        QStringLiteral("El índice \"%1\" está dañado o no tiene el formato NSX (%2). "
                       "Hay que regenerar los índices.")
            .arg(path_, detail));
}

namespace {

// Opens an index file: a regular file (links followed), a pipe never waited
// for; -1 with errno set otherwise.
int openIndexFile(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<NsxFile> NsxFile::open(const QString& path, bool readOnly, bool shared)
{
    std::unique_ptr<NsxFile> f(new NsxFile);
    f->path_ = path;
    f->readOnly_ = readOnly;
    f->shared_ = shared;
    f->fd_ = openIndexFile(path, readOnly ? O_RDONLY : O_RDWR);
    if (f->fd_ < 0)
        throw talvex::EMessageAbort(QStringLiteral("No se puede abrir el índice \"%1\": %2")
                                        .arg(path, talvex::SystemReason(errno)));
    f->joinPeers();
    Lock lock(*f, false);
    f->readHeader(true);
    f->headerLoaded_ = true;
    return f;
}

std::unique_ptr<NsxFile> NsxFile::create(const QString& path, bool shared)
{
    std::unique_ptr<NsxFile> f(new NsxFile);
    f->path_ = path;
    f->shared_ = shared;
    // Never through a link: the file it names would be emptied.
    f->fd_ = openIndexFile(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (f->fd_ < 0) {
        const int err = errno;
        throw talvex::ESystemAbort::Told(
            QStringLiteral("No se puede crear el índice \"%1\": %2").arg(path, talvex::SystemReason(err)), path,
            QStringLiteral("no se puede crear el índice"), err);
    }
    f->joinPeers();
    f->fileSize_ = kPageSize;
    f->freePage_ = kNoPage;
    {
        Lock lock(*f, true);
        f->headerDirty_ = true;
        f->sessions_ = 1;
        f->sessionCounted_ = true;
        f->endWrite(true); // the root header is on disk from the start
        lock.commit();
    }
    f->headerLoaded_ = true;
    f->actualSize_ = kPageSize;
    return f;
}

namespace {

// The file's first bytes (up to size), read without any check.
QByteArray nsxFileStart(const QString& path, qint64 size)
{
    const int fd = openIndexFile(path, O_RDONLY);
    if (fd < 0)
        return {};
    QByteArray raw(int(size), '\0');
    const ssize_t got = ::pread(fd, raw.data(), size_t(size), 0);
    ::close(fd);
    raw.truncate(got < 0 ? 0 : int(got));
    return raw;
}

} // namespace

int NsxFile::uncleanMarkOf(const QString& path)
{
    const QByteArray raw = nsxFileStart(path, kPageSize);
    if (raw.size() < kPageSize || raw[0] != 'i')
        return 0;
    return markState(reinterpret_cast<const unsigned char*>(raw.constData())).sessions;
}

bool NsxFile::lostMarkOf(const QString& path)
{
    const QByteArray raw = nsxFileStart(path, kPageSize);
    return raw.size() >= kPageSize && raw[0] == 'i'
           && markState(reinterpret_cast<const unsigned char*>(raw.constData())).lost;
}

void NsxFile::joinPeers()
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return;
    static std::mutex registryMutex;
    static std::map<std::pair<quint64, quint64>, std::weak_ptr<Peers>> registry;
    const std::pair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
    const std::lock_guard<std::mutex> guard(registryMutex);
    // The opens of a file hold its entry; an inode is not used again while
    // one of them has the file open.
    for (auto it = registry.begin(); it != registry.end();)
        it = it->second.expired() ? registry.erase(it) : std::next(it);
    std::weak_ptr<Peers>& slot = registry[id];
    peers_ = slot.lock();
    if (!peers_) {
        peers_ = std::make_shared<Peers>();
        slot = peers_;
    }
}

QString NsxFile::lostReason() const
{
    if (lost_ && !lostReason_.isEmpty())
        return lostReason_;
    if (!peers_)
        return {};
    const std::lock_guard<std::mutex> guard(peers_->mutex);
    return peers_->reason;
}

void NsxFile::markLost(const QString& reason) noexcept
{
    lost_ = true;
    if (!peers_)
        return;
    try {
        const std::lock_guard<std::mutex> guard(peers_->mutex);
        if (peers_->reason.isEmpty())
            peers_->reason = reason;
    } catch (...) {
    }
    peers_->lost.store(true, std::memory_order_release);
}

void NsxFile::publishLost() noexcept
{
    if (!lost_ || lostInFile_ || readOnly_ || fd_ < 0 || lockDepth_ != 0)
        return;
    // Read, marked and written back as the file holds it: what memory
    // holds may be behind the file or ahead of it.
    try {
        lockFile(true);
    } catch (...) {
        return;
    }
    try {
        unsigned char p[kPageSize];
        if (readAt(0, p, kPageSize) == kPageSize && p[0] == 'i' && p[1] == 0) {
            if (!markState(p).lost) {
                const quint16 was = le16(p + 4);
                const quint16 now = quint16(was + 1);
                putStamp(p + kLostOffset, true, now);
                put16(p + 4, now);
                writeRaw(0, p, kPageSize);
                // The pages held are still the file's when the header was ours.
                if (was == version_)
                    version_ = now;
            }
            lostInFile_ = true;
        }
    } catch (...) {
        // Tried again at the next access.
    }
    unlockFile();
}

std::vector<NsxTagInfo> NsxFile::readDefinitions(const QString& path)
{
    std::unique_ptr<NsxFile> f(new NsxFile);
    f->path_ = path;
    f->readOnly_ = true;
    f->fd_ = openIndexFile(path, O_RDONLY);
    if (f->fd_ < 0)
        throw talvex::EMessageAbort(QStringLiteral("No se puede abrir el índice \"%1\": %2")
                                        .arg(path, talvex::SystemReason(errno)));
    struct stat st {};
    if (::fstat(f->fd_, &st) != 0 || st.st_size < kPageSize)
        f->damaged(QStringLiteral("fichero demasiado corto"));
    const QByteArray raw = f->readRaw(0);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.constData());
    if (p[0] != 'i' || p[1] != 0)
        f->damaged(QStringLiteral("cabecera desconocida"));
    const int count = le16(p + 2);
    if (count > kMaxTags)
        f->damaged(QStringLiteral("%1 etiquetas").arg(count));
    std::vector<NsxTagInfo> tags;
    for (int i = 0; i < count; ++i) {
        const unsigned char* slot = p + 14 + 16 * i;
        NsxTagInfo t;
        t.name = QString::fromLatin1(reinterpret_cast<const char*>(slot), int(qstrnlen(reinterpret_cast<const char*>(slot), 12)));
        t.headerPage = le32(slot + 12);
        if (t.headerPage == 0 || t.headerPage % kPageSize || qint64(t.headerPage) + kPageSize > st.st_size)
            f->damaged(QStringLiteral("etiqueta %1: cabecera en %2").arg(t.name).arg(t.headerPage));
        const QByteArray h = f->readRaw(t.headerPage);
        const auto* hp = reinterpret_cast<const unsigned char*>(h.constData());
        if (hp[0] != 'i')
            f->damaged(QStringLiteral("etiqueta %1: cabecera desconocida").arg(t.name));
        t.keyType = le16(hp + 6);
        t.keySize = le16(hp + 8);
        t.unique = le16(hp + 10) != 0;
        t.descending = le16(hp + 12) != 0;
        t.expression = QString::fromLatin1(reinterpret_cast<const char*>(hp + 14),
                                           int(qstrnlen(reinterpret_cast<const char*>(hp + 14), 256)));
        t.condition = QString::fromLatin1(reinterpret_cast<const char*>(hp + 270),
                                          int(qstrnlen(reinterpret_cast<const char*>(hp + 270), 256)));
        if (t.name.trimmed().isEmpty() || t.expression.trimmed().isEmpty())
            f->damaged(QStringLiteral("etiqueta %1 sin definición").arg(t.name));
        tags.push_back(t);
    }
    return tags;
}

void NsxFile::lockWholeFile()
{
    if (!tryWholeFileLock(fd_, path_, shared_ ? FileHandle::LockKind::Read : FileHandle::LockKind::Write))
        throw talvex::EMessageAbort(
            shared_ ? QStringLiteral("El índice \"%1\" está abierto en exclusiva por otro programa").arg(path_)
                    : QStringLiteral("No se puede abrir en exclusiva el índice \"%1\": está abierto por otro programa")
                          .arg(path_));
}

QByteArray NsxFile::readRaw(quint32 offset) const
{
    QByteArray buf(kPageSize, '\0');
    readRawInto(offset, reinterpret_cast<unsigned char*>(buf.data()));
    return buf;
}

// Bytes read at offset, up to size (fewer at the file's end or on an error).
ssize_t NsxFile::readAt(quint64 offset, unsigned char* buf, ssize_t size) const
{
    ssize_t got = 0;
    while (got < size) {
        const ssize_t r = ::pread(fd_, buf + got, size_t(size - got), off_t(offset) + got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

void NsxFile::readRawInto(quint32 offset, unsigned char* buf) const
{
    if (readAt(offset, buf, kPageSize) != kPageSize)
        damaged(QStringLiteral("página %1 fuera del fichero").arg(offset));
}

void NsxFile::readAheadInto(quint32 offset, unsigned char* buf)
{
    ++aheadClock_;
    for (Ahead& w : ahead_) {
        if (offset >= w.start && quint64(offset) + kPageSize <= quint64(w.start) + w.bytes.size()) {
            std::memcpy(buf, w.bytes.data() + (offset - w.start), kPageSize);
            w.used = aheadClock_;
            return;
        }
    }
    Ahead& w = ahead_[0].used <= ahead_[1].used ? ahead_[0] : ahead_[1];
    const quint64 end = std::min<quint64>(actualSize_, fileSize_);
    int pages = 1;
    while (pages < kReadAhead && quint64(offset) + quint64(pages + 1) * kPageSize <= end)
        ++pages;
    w.bytes.resize(size_t(pages) * kPageSize);
    w.start = offset;
    w.used = aheadClock_;
    const ssize_t got = readAt(offset, w.bytes.data(), ssize_t(w.bytes.size()));
    w.bytes.resize(size_t(std::max<ssize_t>(got, 0)) / kPageSize * kPageSize);
    if (w.bytes.empty())
        damaged(QStringLiteral("página %1 fuera del fichero").arg(offset));
    std::memcpy(buf, w.bytes.data(), kPageSize);
}

void NsxFile::dropReadAhead(quint32 offset, qint64 size) noexcept
{
    for (Ahead& w : ahead_)
        if (!w.bytes.empty() && qint64(offset) < qint64(w.start) + qint64(w.bytes.size())
            && qint64(offset) + size > qint64(w.start))
            w.bytes.clear();
}

void NsxFile::freeReadAhead() noexcept
{
    for (Ahead& w : ahead_)
        std::vector<unsigned char>().swap(w.bytes);
}

void NsxFile::writeRaw(quint32 offset, const QByteArray& bytes)
{
    writeRaw(offset, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

void NsxFile::keepRaw(quint32 offset, const unsigned char* page)
{
    if (rawSlot(offset))
        raw_.put(offset, page);
}

unsigned char* NsxFile::rawSlot(quint32 offset)
{
    if (rawPages_ == 0)
        return nullptr;
    // A quarter goes, in hash order (as good as any for random access),
    // leaves first: the branch pages are few and on every path, and a tree
    // whose leaves outnumber the raw pages reads them again at every other
    // access otherwise.  The stored bytes of changed leaves that are to be
    // written from them (Page::spliceInto) go last with the branch pages.
    // Held keys take the room of raw pages.
    if (raw_.size() + held_.blocks() + mergingBlocks_ >= rawPages_ && !raw_.contains(offset))
        raw_.eraseSome(std::max<size_t>(rawPages_ / 4, 1), true,
                       dirty_.empty() ? std::function<bool(quint32)>() : [this](quint32 page) {
                           const auto it = cache_.find(page);
                           return it != cache_.end() && it->second->dirty && it->second->asStored;
                       });
    return raw_.slotFor(offset);
}

bool NsxFile::rawInto(quint32 offset, unsigned char* buf) const
{
    return raw_.copyTo(offset, buf);
}

void NsxFile::writeRaw(quint32 offset, const unsigned char* bytes, qsizetype size, bool keep)
{
    // Raw pages the write touches: whole pages kept as written after it
    // (those held, or all when keep), any other dropped; a failed write
    // drops them all (the file is unknown there).
    const qint64 first = offset / kPageSize;
    const qint64 last = (qint64(offset) + size - 1) / kPageSize;
    auto dropAll = [&]() noexcept {
        if (!raw_.empty())
            for (qint64 pg = first; pg <= last; ++pg)
                raw_.erase(quint32(pg * kPageSize));
    };
    // Pages read ahead are the file's before this write.
    dropReadAhead(offset, size);
    if (const int err = writeFault(path_, offset, size)) {
        dropAll();
        throw talvex::ESystemAbort::Told(
            QStringLiteral("No se puede escribir el índice \"%1\": %2").arg(path_, talvex::SystemReason(err)), path_,
            QStringLiteral("no se puede escribir el índice"), err);
    }
    const qint64 room = writeRoom(fd_, path_, offset, size);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t w = done < room ? ::pwrite(fd_, bytes + done, size_t(room - done), off_t(offset) + done) : -1;
        if (w < 0 && done < room && errno == EINTR)
            continue;
        if (w <= 0) {
            const int err = done < room ? errno : ENOSPC;
            dropAll();
            throw talvex::ESystemAbort::Told(QStringLiteral("No se puede escribir el índice \"%1\": %2")
                                                 .arg(path_, talvex::SystemReason(err)),
                                             path_, QStringLiteral("no se puede escribir el índice"), err);
        }
        done += w;
    }
    if (raw_.empty() && !keep)
        return;
    for (qint64 pg = first; pg <= last; ++pg) {
        const quint32 page = quint32(pg * kPageSize);
        const qint64 at = pg * kPageSize - qint64(offset);
        if (at >= 0 && at + kPageSize <= size && (keep || raw_.contains(page)))
            keepRaw(page, bytes + at);
        else
            raw_.erase(page);
    }
}

void NsxFile::readHeader(bool initial)
{
    stableChecked_ = 0;
    // The file's size is asked only with a changed header: the tree of an
    // unchanged one is the one held, within the size seen then (and a new
    // page asks it again, see allocPage).
    struct stat st {};
    if (initial && (::fstat(fd_, &st) != 0 || st.st_size < kPageSize))
        damaged(QStringLiteral("fichero demasiado corto"));
    unsigned char p[kPageSize];
    readRawInto(0, p);
    if (p[0] == 'I')
        damaged(QStringLiteral("variante con números de página, no admitida"));
    if (p[0] != 'i' || p[1] != 0)
        damaged(QStringLiteral("cabecera desconocida"));
    const int count = le16(p + 2);
    if (count > kMaxTags)
        damaged(QStringLiteral("%1 etiquetas").arg(count));
    const quint16 version = le16(p + 4);
    const quint32 freePage = le32(p + 6);
    const quint32 fileSize = le32(p + 10);
    const MarkState marks = markState(p);
    sessions_ = quint8(marks.sessions);
    staleLost_ = marks.stale;
    if (marks.lost) {
        // Another open (maybe another process) lost changes of the table.
        lostInFile_ = true;
        markLost({});
    }
    // Pages beyond the size the header gives are refused (and new pages go
    // after both it and the file's end, never over a page in use).
    if (fileSize < kPageSize || fileSize % kPageSize)
        damaged(QStringLiteral("tamaño %1 en la cabecera").arg(fileSize));
    if (!initial && version == version_ && freePage == freePage_ && fileSize == fileSize_)
        return;
    if (!initial && (::fstat(fd_, &st) != 0 || st.st_size < kPageSize))
        damaged(QStringLiteral("fichero demasiado corto"));
    // Every page the header names is written before it: a file shorter than
    // that was cut.
    if (quint64(st.st_size) < fileSize)
        damaged(QStringLiteral("la cabecera nombra %1 bytes y el fichero tiene %2").arg(fileSize).arg(st.st_size));
    dropCache();
    version_ = version;
    freePage_ = freePage;
    fileSize_ = fileSize;
    const quint64 actual = quint64(st.st_size);
    actualSize_ = actual;
    std::vector<NsxTagInfo> tags;
    for (int i = 0; i < count; ++i) {
        const unsigned char* slot = p + 14 + 16 * i;
        NsxTagInfo t;
        t.name = QString::fromLatin1(reinterpret_cast<const char*>(slot), int(qstrnlen(reinterpret_cast<const char*>(slot), 12)));
        t.headerPage = le32(slot + 12);
        if (t.headerPage == 0 || t.headerPage % kPageSize || quint64(t.headerPage) + kPageSize > fileSize)
            damaged(QStringLiteral("etiqueta %1: cabecera en %2").arg(t.name).arg(t.headerPage));
        const QByteArray h = readRaw(t.headerPage);
        const auto* hp = reinterpret_cast<const unsigned char*>(h.constData());
        if (hp[0] != 'i')
            damaged(QStringLiteral("etiqueta %1: cabecera desconocida").arg(t.name));
        t.flags = hp[1];
        t.rootPage = le32(hp + 2);
        t.keyType = le16(hp + 6);
        t.keySize = le16(hp + 8);
        t.unique = le16(hp + 10) != 0;
        t.descending = le16(hp + 12) != 0;
        t.expression = QString::fromLatin1(reinterpret_cast<const char*>(hp + 14),
                                           int(qstrnlen(reinterpret_cast<const char*>(hp + 14), 256)));
        t.condition = QString::fromLatin1(reinterpret_cast<const char*>(hp + 270),
                                          int(qstrnlen(reinterpret_cast<const char*>(hp + 270), 256)));
        if (t.keyType == 0x0002)
            t.keyType = 0x0008;
        if (t.keySize <= 0 || t.keySize > 256
            || (t.keyType != 0x0400 && t.keyType != 0x0008 && t.keyType != 0x0020
                && t.keyType != 0x0080 && t.keyType != 0x0040))
            damaged(QStringLiteral("etiqueta %1: clave de tipo %2 y tamaño %3")
                        .arg(t.name).arg(t.keyType).arg(t.keySize));
        if (t.rootPage == 0 || t.rootPage % kPageSize || quint64(t.rootPage) + kPageSize > fileSize)
            damaged(QStringLiteral("etiqueta %1: raíz en %2").arg(t.name).arg(t.rootPage));
        tags.push_back(t);
    }
    tags_ = std::move(tags);
}

void NsxFile::writeHeader()
{
    unsigned char p[kPageSize] = {};
    p[0] = 'i';
    p[1] = 0;
    put16(p + 2, quint16(tags_.size()));
    put16(p + 4, version_);
    put32(p + 6, freePage_);
    put32(p + 10, fileSize_);
    for (size_t i = 0; i < tags_.size(); ++i) {
        unsigned char* slot = p + 14 + 16 * i;
        const QByteArray name = tags_[i].name.toLatin1().left(11);
        std::memcpy(slot, name.constData(), size_t(name.size()));
        put32(slot + 12, tags_[i].headerPage);
    }
    if (sessions_ > 0) {
        std::memcpy(p + kMarkOffset, "TVX", 3);
        p[kMarkOffset + 3] = sessions_;
    }
    const bool lost = changesLost();
    putStamp(p + kLostOffset, lost, version_);
    writeRaw(0, p, kPageSize);
    lostInFile_ = lost;
}

void NsxFile::writeMark(quint8 sessions)
{
    QByteArray mark(4, '\0');
    if (sessions > 0) {
        mark = QByteArrayLiteral("TVX");
        mark.append(char(sessions));
    }
    writeRaw(kMarkOffset, mark);
}

int NsxFile::uncleanSessions()
{
    Lock lock(*this, false);
    return sessions_;
}

void NsxFile::takeSessionSlot()
{
    if (!shared_ || sessionSlot_ >= 0)
        return;
    for (int k = 0; k < kSessionSlotCount; ++k) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kSessionSlots + k;
        fl.l_len = 1;
        if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
            sessionSlot_ = k;
            return;
        }
    }
    // Every slot taken: this session looks dead to others, who then check.
}

void NsxFile::releaseSessionSlot() noexcept
{
    if (sessionSlot_ < 0)
        return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kSessionSlots + sessionSlot_;
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    sessionSlot_ = -1;
}

void NsxFile::keepUnclean() noexcept
{
    failed_ = true;
    releaseSessionSlot();
}

void NsxFile::loseChanges(const QString& reason) noexcept
{
    if (!lost_ || lostReason_.isEmpty()) {
        lostReason_ = reason;
        // What failed, when a failure is being handled.
        if (lostReason_.isEmpty()) {
            try {
                if (const std::exception_ptr failure = std::current_exception())
                    std::rethrow_exception(failure);
            } catch (const talvex::Exception& e) {
                lostReason_ = e.message();
            } catch (...) {
            }
        }
        markLost(lostReason_);
    }
    keepUnclean();
    // Inside a write level the mark is written once the level is left.
    publishLost();
}

int NsxFile::liveSessions()
{
    const int counted = uncleanSessions();
    int live = sessionCounted_ ? 1 : 0;
    for (int k = 0; k < kSessionSlotCount && live < counted; ++k) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kSessionSlots + k;
        fl.l_len = 1;
        if (::fcntl(fd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK)
            ++live;
    }
    return std::min(live, counted);
}

void NsxFile::beginSession()
{
    if (sessionCounted_ || readOnly_)
        return;
    Lock lock(*this, true);
    // Alive before counted: a checker never takes a live writer for a dead one.
    takeSessionSlot();
    const quint8 n = quint8(std::min(255, sessions_ + 1));
    writeMark(n);
    sessions_ = n;
    sessionCounted_ = true;
    lock.commit();
}

void NsxFile::clearUncleanSessions()
{
    Lock lock(*this, true);
    writeMark(0);
    // A rebuild mark another engine's write left stale goes with the check.
    if (staleLost_ && !lostInFile_) {
        writeRaw(kLostOffset, QByteArray(4, '\0'));
        staleLost_ = false;
    }
    sessions_ = 0;
    sessionCounted_ = false;
    failed_ = false;
    releaseSessionSlot();
    lock.commit();
}

bool NsxFile::endSession()
{
    // The rebuild mark a failed write kept from the file, tried once more.
    publishLost();
    if (!sessionCounted_ || fd_ < 0 || readOnly_)
        return true;
    flushPending();
    if (failed_ || stale_ || !dirty_.empty())
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    if (shared_) {
        if (const int err = lockWaiting(fd_, fl, path_))
            throw talvex::EMessageAbort(QStringLiteral("No se puede bloquear el índice \"%1\": %2")
                                            .arg(path_, talvex::SystemReason(err)));
    }
    auto unlock = [&] {
        if (shared_) {
            fl.l_type = F_UNLCK;
            ::fcntl(fd_, F_OFD_SETLK, &fl);
        }
    };
    try {
        unsigned char mark[4] = {};
        if (::pread(fd_, mark, 4, kMarkOffset) != 4)
            damaged(QStringLiteral("marca de sesión ilegible"));
        if (mark[0] == 'T' && mark[1] == 'V' && mark[2] == 'X' && mark[3] > 0 && mark[3] < 255) {
            --mark[3];
            if (mark[3] == 0)
                std::memset(mark, 0, 3);
            writeRaw(kMarkOffset, mark, 4);
        }
    } catch (...) {
        unlock();
        throw;
    }
    unlock();
    sessionCounted_ = false;
    releaseSessionSlot();
    return true;
}

void NsxFile::writeTagHeader(const NsxTagInfo& t)
{
    QByteArray raw(kPageSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(raw.data());
    p[0] = 'i';
    p[1] = t.flags;
    put32(p + 2, t.rootPage);
    put16(p + 6, t.keyType);
    put16(p + 8, quint16(t.keySize));
    put16(p + 10, t.unique ? 1 : 0);
    put16(p + 12, t.descending ? 1 : 0);
    const QByteArray e = t.expression.toLatin1().left(255);
    const QByteArray c = t.condition.toLatin1().left(255);
    std::memcpy(p + 14, e.constData(), size_t(e.size()));
    std::memcpy(p + 270, c.constData(), size_t(c.size()));
    writeRaw(t.headerPage, raw);
}

void NsxFile::trimCache()
{
    // Leaves go first: the branch pages above them are few and on every path.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->leaf && !it->second->dirty) {
            if (spare_.size() < kSparePages)
                spare_.push_back(std::move(it->second));
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    if (cache_.size() > cacheBound() / 2)
        cache_.clear();
    ++generation_; // cursors find their entry again
    ++trims_;
}

void NsxFile::dropCache()
{
    cache_.clear();
    raw_.clear();
    pending_.clear();
    known_.clear();
    freeReadAhead();
    dirty_.clear();
    ++generation_;
}

// ---------------------------------------------------------------- locks

void NsxFile::lockFile(bool write)
{
    if (!shared_)
        return;
    struct flock fl {};
    fl.l_type = write ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    if (const int err = lockWaiting(fd_, fl, path_))
        throw talvex::EMessageAbort(QStringLiteral("No se puede bloquear el índice \"%1\": %2")
                                        .arg(path_, talvex::SystemReason(err)));
    fileLocked_ = true;
}

void NsxFile::unlockFile()
{
    if (!shared_ || !fileLocked_)
        return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    fileLocked_ = false;
}

bool NsxFile::headerUnchanged() const
{
    unsigned char h[14];
    if (::pread(fd_, h, sizeof h, 0) != ssize_t(sizeof h))
        return false;
    return h[0] == 'i' && h[1] == 0 && le16(h + 2) == tags_.size() && le16(h + 4) == version_
           && le32(h + 6) == freePage_ && le32(h + 10) == fileSize_;
}

void NsxFile::confirmRead()
{
    lockFile(false);
    optimistic_ = false; // the level holds the lock now; ~Lock releases it
    if (!headerUnchanged()) {
        stableChecked_ = 0;
        throw Changed{};
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0)
        actualSize_ = quint64(st.st_size);
}

NsxFile::Lock::Lock(NsxFile& file, bool write) : file_(file), write_(false)
{
    acquire(write);
}

NsxFile::Lock::Lock(NsxFile& file, Appending) : file_(file), write_(false)
{
    acquire(true, true);
}

NsxFile::Lock::Lock(NsxFile& file, Optimistic) : file_(file), write_(false)
{
    // A cache past its bound is trimmed by the plain level first.  In a
    // live span the header found unchanged once stands for the span.
    const bool spanLive = StableReads::live(file.stableSpan_);
    const bool checked = spanLive && file.stableChecked_ == file.stableSpan_;
    if (file.optimisticReady() && file.cache_.size() <= file.cachePages_ && (checked || file.headerUnchanged())) {
        if (spanLive)
            file.stableChecked_ = file.stableSpan_;
        file.optimistic_ = true;
        file.writeLocked_ = false;
        ++file.lockDepth_;
        return;
    }
    acquire(false);
}

void NsxFile::Lock::acquire(bool write, bool appending)
{
    NsxFile& file = file_;
    if (file.lockDepth_ == 0 && file.held_.count() > 0 && !file.merging_
        && (!appending || file.held_.bytes() >= file.heldBound_))
        file.insertHeld();
    if (write && file.readOnly_)
        throw talvex::EMessageAbort(
            QStringLiteral("El índice \"%1\" está abierto sólo para lectura").arg(file.path_));
    if (file.lockDepth_ == 0) {
        // Pages held back by a file used alone are written before the
        // cache is trimmed (no other process, so no lock to take).
        if (file.cache_.size() > file.cacheBound() && !file.dirty_.empty() && !file.shared_ && !file.readOnly_)
            file.endWrite(true);
        if (file.cache_.size() > file.cacheBound() && file.dirty_.empty())
            file.trimCache();
        file.lockFile(write);
        file.writeLocked_ = write;
        write_ = write;
        ++file.lockDepth_;
        if ((file.shared_ || file.stale_) && file.headerLoaded_) {
            try {
                file.readHeader(file.stale_);
                file.stale_ = false;
            } catch (...) {
                --file.lockDepth_;
                file.writeLocked_ = false;
                file.unlockFile();
                throw;
            }
        }
        if (write) {
            file.beginUndo();
            ownsUndo_ = true;
        }
        return;
    }
    if (write && !file.writeLocked_) {
        if (file.optimistic_)
            file.confirmRead();
        file.lockFile(true); // upgrade
        file.writeLocked_ = true;
        write_ = true;
        file.beginUndo();
        ownsUndo_ = true;
    }
    ++file.lockDepth_;
}

bool NsxFile::Lock::flushLevel() const
{
    return write_ || (file_.lockDepth_ == 1 && file_.writeLocked_);
}

void NsxFile::Lock::commit()
{
    if (flushLevel())
        file_.endWrite();
    committed_ = true;
    if (ownsUndo_) {
        file_.endUndo();
        ownsUndo_ = false;
    }
}

NsxFile::Lock::~Lock()
{
    // A level left without commit (an exception, a failed write, or an
    // early return that changed nothing) puts back what it changed.
    if (ownsUndo_) {
        file_.rollback();
        file_.endUndo();
    }
    --file_.lockDepth_;
    if (file_.lockDepth_ == 0) {
        file_.writeLocked_ = false;
        file_.optimistic_ = false;
        file_.unlockFile();
        if (file_.lost_ && !file_.lostInFile_)
            file_.publishLost();
    } else if (write_) {
        file_.lockFile(false); // back to the read lock the outer level holds
        file_.writeLocked_ = false;
    }
}

void NsxFile::abandonWrite() noexcept
{
    // Pages, free list and tag roots in memory may be half changed: read
    // everything again at the next access.  The session stays counted.
    // Changed pages not yet written are lost with them.
    if (!dirty_.empty() || !pending_.empty())
        loseChanges({});
    cache_.clear();
    raw_.clear();
    pending_.clear();
    known_.clear();
    freeReadAhead();
    dirty_.clear();
    headerDirty_ = false;
    tagHeaders_.clear();
    pendingFree_.clear();
    stale_ = true;
    keepUnclean();
    ++generation_;
}

// ---------------------------------------------------------------- undo

void NsxFile::beginUndo()
{
    Undo& u = undo_;
    u.active = true;
    u.flushed = false;
    u.lost = false;
    u.version = version_;
    u.freePage = freePage_;
    u.fileSize = fileSize_;
    u.actualSize = actualSize_;
    u.headerDirty = headerDirty_;
    // Within a level that can be put back only tag roots change.
    u.roots.clear();
    for (const NsxTagInfo& t : tags_)
        u.roots.push_back(t.rootPage);
    u.tagHeaders = tagHeaders_;
    u.pendingFree = pendingFree_;
    u.held = held_.mark();
    u.stored.clear();
}

void NsxFile::endUndo() noexcept
{
    for (auto& e : undo_.pages)
        if (e.second && spare_.size() < kSparePages)
            spare_.push_back(std::move(e.second));
    undo_.pages.clear();
    undo_.stored.clear();
    if (undo_.stored.capacity() > kKeptImages)
        std::vector<Undo::Stored>().swap(undo_.stored);
    if (pending_.capacity() > kKeptImages)
        std::vector<PendingPage>().swap(pending_);
    undo_.active = false;
}

void NsxFile::loseUndo() noexcept
{
    if (!undo_.active)
        return;
    for (auto& e : undo_.pages)
        if (e.second && spare_.size() < kSparePages)
            spare_.push_back(std::move(e.second));
    undo_.pages.clear();
    undo_.stored.clear();
    undo_.lost = true;
}

void NsxFile::touch(const Page& p)
{
    if (!undo_.active || undo_.lost)
        return;
    for (const auto& e : undo_.pages)
        if (e.first == p.offset)
            return;
    std::unique_ptr<Page> copy;
    if (spare_.empty()) {
        copy = std::make_unique<Page>();
    } else {
        copy = std::move(spare_.back());
        spare_.pop_back();
    }
    *copy = p;
    undo_.pages.emplace_back(p.offset, std::move(copy));
}

void NsxFile::created(quint32 offset)
{
    if (!undo_.active || undo_.lost)
        return;
    for (const auto& e : undo_.pages)
        if (e.first == offset)
            return;
    undo_.pages.emplace_back(offset, nullptr);
}

void NsxFile::rollback() noexcept
{
    Undo& u = undo_;
    if (!u.active)
        return;
    // (Tags are added or removed only by levels that cannot be put back.)
    if (u.lost || u.roots.size() != tags_.size()) {
        abandonWrite();
        return;
    }
    std::vector<quint32> restored;
    for (auto& [offset, image] : u.pages) {
        if (image) {
            cache_[offset] = std::move(image);
            restored.push_back(offset);
        } else {
            cache_.erase(offset);
        }
    }
    u.pages.clear();
    // Leaves changed in their bytes: not decoded before the level, so
    // dropped with what was made of them (read again when needed, or, when
    // part of the level reached the file, held as they were to be written
    // again, below).
    pending_.clear();
    for (const Undo::Stored& s : u.stored) {
        cache_.erase(s.offset);
        raw_.erase(s.offset);
        restored.erase(std::remove(restored.begin(), restored.end(), s.offset), restored.end());
    }
    version_ = u.version;
    freePage_ = u.freePage;
    fileSize_ = u.fileSize;
    actualSize_ = u.actualSize;
    headerDirty_ = u.headerDirty;
    for (size_t i = 0; i < tags_.size(); ++i)
        tags_[i].rootPage = u.roots[i];
    tagHeaders_ = u.tagHeaders;
    pendingFree_ = u.pendingFree;
    // Keys the level held back go with it.
    held_.truncate(u.held);
    // The changed pages are those marked so: a page the level changed is
    // back as it was (marked as it was), one it made is gone, and no other
    // was marked by it (markDirty keeps the image first).
    dirty_.clear();
    for (const auto& [offset, page] : cache_)
        if (page->dirty)
            dirty_.push_back(page.get());
    ++generation_;
    if (!u.flushed)
        return;
    // Part of the level may be in the file: the pages it changed go back
    // to what they were, with the headers.
    keepUnclean();
    if (shared_) {
        try {
            for (quint32 offset : restored) {
                const Page& p = *cache_.at(offset);
                const QByteArray bytes = p.encode();
                writeRaw(offset, bytes);
            }
            writeHeader();
            for (const NsxTagInfo& t : tags_)
                writeTagHeader(t);
        } catch (...) {
            // Part of the level stays in the file.
            loseChanges({});
            abandonWrite();
        }
        return;
    }
    for (quint32 offset : restored) {
        Page& p = *cache_.at(offset);
        if (!p.dirty) {
            p.dirty = true;
            dirty_.push_back(&p);
        }
    }
    try {
        // Decoded from the bytes they had, as changed pages.
        for (const Undo::Stored& s : u.stored) {
            PendingPage& back = pending_.emplace_back();
            back.offset = s.offset;
            back.tag = s.tag;
            back.bytes = s.bytes;
            decode(s.tag, s.offset, s.hasBefore ? s.before.data() : nullptr);
        }
    } catch (...) {
        abandonWrite();
        return;
    }
    u.stored.clear();
    headerDirty_ = true;
    for (const NsxTagInfo& t : tags_)
        tagHeaderChanged(t);
}

void NsxFile::tagHeaderChanged(const NsxTagInfo& t)
{
    if (std::find(tagHeaders_.begin(), tagHeaders_.end(), t.headerPage) == tagHeaders_.end())
        tagHeaders_.push_back(t.headerPage);
}

// Written in this order, so that every prefix opens: the pages (new ones
// beyond the file size the header gives), the root header (file size, free
// page, tags), the tag headers naming new roots, then the marks of freed
// pages, which nothing names any more.
void NsxFile::endWrite(bool force)
{
    if (dirty_.empty() && pending_.empty() && !headerDirty_ && tagHeaders_.empty() && pendingFree_.empty())
        return;
    try {
        if (!sessionCounted_) {
            takeSessionSlot();
            const quint8 n = quint8(std::min(255, sessions_ + 1));
            writeMark(n);
            sessions_ = n;
            sessionCounted_ = true;
        }
        // Leaves changed in their bytes go out with the level that changed
        // them (no decoded page stands for them in memory).
        if (!pending_.empty()) {
            if (undo_.active)
                undo_.flushed = true;
            writePending();
        }
        // Alone with the file nobody else reads its pages: changed pages stay
        // in memory (updated in place) until a bound, a sync, a change of the
        // tags or the end of the session.  A kill meanwhile leaves the
        // session counted, and the next open rebuilds.
        if (!force && !shared_ && dirty_.size() < kDeferredPages) {
            ++generation_;
            return;
        }
        if (undo_.active)
            undo_.flushed = true;
        flushDirty();
        const quint16 before = version_;
        version_ = quint16(version_ + 1);
        try {
            writeHeader();
        } catch (...) {
            version_ = before;
            throw;
        }
        for (quint32 page : tagHeaders_)
            for (const NsxTagInfo& t : tags_)
                if (t.headerPage == page)
                    writeTagHeader(t);
        tagHeaders_.clear();
        for (const PendingFree& f : pendingFree_) {
            unsigned char raw[kPageSize] = {};
            raw[0] = 'f';
            put32(raw + 6, f.next);
            writeRaw(f.offset, raw, kPageSize);
        }
        pendingFree_.clear();
    } catch (...) {
        keepUnclean();
        if (!undo_.active && !shared_) {
            // Outside a level (a bound reached): all of it is written again.
            headerDirty_ = true;
            for (const NsxTagInfo& t : tags_)
                tagHeaderChanged(t);
        }
        throw;
    }
    headerDirty_ = false;
    ++generation_;
}

void NsxFile::splitOverflow(Page& over)
{
    // A leaf stored otherwise than we store it (another engine's, or one
    // whose key before it changed: its first entry shares fewer bytes with
    // the new key) can grow past its size when written again.  Such a page
    // is split like one that grew by an insert.
    if (over.count() < 2 || over.tag < 0 || over.tag >= int(tags_.size()))
        damaged(QStringLiteral("página %1 desbordada").arg(over.offset));
    const int tag = over.tag;
    std::vector<PathFrame> path;
    const std::vector<unsigned char> first(over.key(0), over.key(0) + over.keySize);
    if (!findPath(tag, first.data(), over.recNos[0], path, false) || path.back().page != over.offset)
        damaged(QStringLiteral("etiqueta %1: página %2 fuera de su árbol").arg(tags_[size_t(tag)].name).arg(over.offset));
    splitIfNeeded(tag, path);
}

// ---------------------------------------------------------------- pages

void NsxFile::markDirty(Page& p)
{
    touch(p); // a page marked before any change keeps its image
    if (!p.dirty) {
        p.dirty = true;
        dirty_.push_back(&p);
    }
}

void NsxFile::flushDirty()
{
    // Every page is encoded before any is written: a page that grew past its
    // size is split first (see splitOverflow).
    for (;;) {
        Page* over = nullptr;
        for (Page* p : dirty_) {
            if (p->encodedSize() > kPageSize) {
                over = p;
                break;
            }
        }
        if (!over)
            break;
        splitOverflow(*over);
    }
    // In the file's order, neighbours written with one call, each run
    // encoded just before it is written (one run's room at a time).
    std::sort(dirty_.begin(), dirty_.end(), [](const Page* a, const Page* b) { return a->offset < b->offset; });
    // A failed write leaves every page dirty: all are written again (and
    // their bytes in the file unknown meanwhile).
    for (const Page* p : dirty_)
        setKnown(p->offset, 0);
    for (size_t i = 0; i < dirty_.size();) {
        size_t j = i + 1;
        while (j < dirty_.size() && j - i < size_t(kWriteRun)
               && dirty_[j]->offset == dirty_[j - 1]->offset + quint32(kPageSize))
            ++j;
        encoded_.resize((j - i) * size_t(kPageSize));
        for (size_t k = i; k < j; ++k) {
            // A leaf with one entry inserted since it was read from the bytes
            // the file still holds: those bytes with the two entries that
            // changed (the same bytes as encoding the whole page).
            // (Read in place: a page whose kept bytes end before its last
            // entry does, its last bytes being zero, is encoded whole.)
            unsigned char* out = encoded_.data() + (k - i) * kPageSize;
            const Page& p = *dirty_[k];
            int used = 0;
            const unsigned char* stored = p.asStored ? raw_.bytesOf(p.offset, used) : nullptr;
            std::memset(out, 0, kPageSize);
            if (stored && p.spliceInto(out, stored, used) >= 0)
                continue;
            std::memset(out, 0, kPageSize);
            p.encodeInto(out);
        }
        writeRaw(dirty_[i]->offset, encoded_.data(), qsizetype(j - i) * kPageSize);
        i = j;
    }
    for (Page* p : dirty_) {
        p->dirty = false;
        // The file holds the page as encoded now.
        p->asStored = p->leaf;
        p->inserted = -1;
        setKnown(p->offset, p->leaf ? leafOf(p->tag) : branchOf(p->tag));
    }
    dirty_.clear();
}

void NsxFile::setKnown(quint32 offset, quint8 what)
{
    const size_t page = offset / kPageSize;
    if (page >= known_.size()) {
        if (!what)
            return;
        known_.resize(std::max(page + 1, known_.size() * 5 / 4));
    }
    known_[page] = what;
}

void NsxFile::writePending()
{
    // In the file's order; a failed write leaves them all to the level's
    // rollback.
    std::sort(pending_.begin(), pending_.end(),
              [](const PendingPage& a, const PendingPage& b) { return a.offset < b.offset; });
    // Kept as raw pages: a seek often comes next.
    for (const PendingPage& p : pending_)
        writeRaw(p.offset, p.bytes.data(), kPageSize, true);
    pending_.clear();
}

quint32 NsxFile::allocPage()
{
    headerDirty_ = true;
    // A page freed since the last write: its mark is not in the file yet.
    for (size_t i = pendingFree_.size(); i-- > 0;) {
        if (pendingFree_[i].offset != freePage_)
            continue;
        const quint32 page = freePage_;
        freePage_ = pendingFree_[i].next;
        pendingFree_.erase(pendingFree_.begin() + ptrdiff_t(i));
        setKnown(page, 0);
        created(page);
        return page;
    }
    if (freePage_ != kNoPage && freePage_ != 0 && freePage_ % kPageSize == 0 && freePage_ < fileSize_) {
        const quint32 page = freePage_;
        if (cache_.count(page))
            damaged(QStringLiteral("página libre %1 en uso").arg(page));
        const QByteArray raw = readRaw(page);
        const auto* p = reinterpret_cast<const unsigned char*>(raw.constData());
        if (p[0] == 'f') {
            freePage_ = le32(p + 6);
            cache_.erase(page);
            setKnown(page, 0);
            created(page);
            return page;
        }
        freePage_ = kNoPage; // a broken chain is dropped, the space is lost
    }
    if (shared_) {
        // Another process may have grown the file since its header was read.
        struct stat st {};
        if (::fstat(fd_, &st) == 0)
            actualSize_ = std::max<quint64>(actualSize_, quint64(st.st_size));
    }
    const quint64 end = std::max<quint64>(fileSize_, (actualSize_ + kPageSize - 1) / kPageSize * kPageSize);
    if (end + kPageSize > 0xFFFFFFFFull)
        damaged(QStringLiteral("fichero de más de 4 GiB"));
    const quint32 page = quint32(end);
    if (cache_.count(page))
        damaged(QStringLiteral("página nueva %1 en uso").arg(page));
    fileSize_ = page + kPageSize; // written when the page is flushed
    actualSize_ = std::max<quint64>(actualSize_, fileSize_);
    setKnown(page, 0);
    created(page);
    return page;
}

void NsxFile::freePage(quint32 offset)
{
    setKnown(offset, 0);
    if (const PendingPage* pending = pendingOf(offset))
        pending_.erase(pending_.begin() + (pending - pending_.data()));
    auto it = cache_.find(offset);
    if (it != cache_.end()) {
        touch(*it->second);
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), it->second.get()), dirty_.end());
        cache_.erase(it);
    }
    pendingFree_.push_back({offset, freePage_});
    freePage_ = offset;
    headerDirty_ = true;
}


NsxFile::Page* NsxFile::cachedPage(int tag, quint32 offset)
{
    const auto it = cache_.find(offset);
    return it == cache_.end() || it->second->tag != tag ? nullptr : it->second.get();
}

NsxFile::Page& NsxFile::page(int tag, quint32 offset, const unsigned char* prevKey)
{
    auto it = cache_.find(offset);
    if (it != cache_.end()) {
        // A page is in one tree: one reached from two tags (a damaged file)
        // has the other tag's key size.
        if (it->second->tag != tag)
            damaged(QStringLiteral("etiqueta %1: página %2 de la etiqueta %3")
                        .arg(tags_.at(size_t(tag)).name)
                        .arg(offset)
                        .arg(it->second->tag >= 0 && size_t(it->second->tag) < tags_.size()
                                 ? tags_[size_t(it->second->tag)].name
                                 : QString::number(it->second->tag)));
        return *it->second;
    }
    // Raw pages are as current as decoded ones: only a read takes the lock.
    if (optimistic_ && !raw_.contains(offset))
        confirmRead();
    return decode(tag, offset, prevKey);
}

bool NsxFile::scanLeaf(int tag, quint32 offset, const unsigned char* prevKey, const unsigned char* key, int len,
                       quint32 recNo, bool after, unsigned char* keyOut, int& index, quint32& foundRecNo)
{
    const NsxTagInfo& t = tags_.at(size_t(tag));
    if (offset == 0 || offset % kPageSize || quint64(offset) + kPageSize > std::min<quint64>(actualSize_, fileSize_))
        return false;
    // The page's bytes: the raw page where it is kept (read in place), else
    // read from the file into buf.  A kept page ends at its last non-zero
    // byte: reach() continues it with zeros in buf before bytes past that
    // are read.
    unsigned char buf[kPageSize + 8];
    const unsigned char* p = buf;
    int avail = kPageSize + 8;
    if (const PendingPage* pending = pendingOf(offset)) {
        p = pending->bytes.data();
        avail = kPageSize;
    } else if (const unsigned char* kept = raw_.bytesOf(offset, avail)) {
        p = kept;
    } else {
        if (optimistic_)
            confirmRead();
        if (unsigned char* slot = rawSlot(offset)) {
            // Read straight into the slot that keeps it.
            if (readAt(offset, slot, kPageSize) != kPageSize) {
                raw_.erase(offset);
                damaged(QStringLiteral("página %1 fuera del fichero").arg(offset));
            }
            avail = raw_.settle(offset);
            p = slot;
        } else {
            readRawInto(offset, buf);
            std::memset(buf + kPageSize, 0, 8);
        }
    }
    auto reach = [&](int end) {
        if (end > avail) {
            if (avail > 0)
                std::memcpy(buf, p, size_t(avail));
            std::memset(buf + avail, 0, size_t(kPageSize + 8 - avail));
            p = buf;
            avail = kPageSize + 8;
        }
    };
    reach(kLeafHeader);
    if (p[0] != 2 && p[0] != 3)
        return false;
    const int ks = t.keySize;
    const int n = le16(p + 2);
    const int rl = p[1];
    if (rl < 1 || rl > 4 || qint64(n) * (rl + 1) > kPageSize - kLeafHeader || len > ks)
        return false;
    const unsigned char fill = fillOf(t.keyType);
    const unsigned char* w = t.keyType == quint16(0x0400) ? Collation::weights() : nullptr;
    unsigned char k[256];
    std::memset(k, fill, size_t(ks));
    if (prevKey)
        std::memcpy(k, prevKey, size_t(ks));
    // lcp: bytes the last entry compared (below the key) shares with the
    // key.  An entry sharing more than those with the entry before is below
    // the key too: it is stepped over, its bytes never looked at.  Any other
    // takes its shared bytes from the key (they are the key's first ones)
    // or, while k holds the entry before it whole (the key before the leaf
    // for the first, or after an entry equal to the key in its first len
    // bytes, whose later bytes an entry after it may share), from k; it is
    // compared from the bytes known equal, in its stored bytes when they are
    // stored as they are (most entries: whole, or only the trailing fill
    // left out), else expanded into k.  Only the entry found is written out.
    bool kWhole = true; // k holds the entry before (or the key before the leaf)
    int lcp = -1;
    int pos = kLeafHeader;
    for (int i = 0; i < n; ++i) {
        if (lcp >= 0 && lcp < len) {
            // The entries below the key as the entry before, in a loop of
            // their own; anything else is left to the steps below.
            skipEntriesBelow(p, avail, std::min(kPageSize, avail), ks, rl, lcp, n, i, pos);
            if (i == n)
                break;
        }
        if (pos + rl + 1 > kPageSize)
            return false;
        reach(pos + rl + 2);
        int size = p[pos + rl];
        if (size == 0)
            size = 256;
        if (size < rl + 1 || pos + size > kPageSize)
            return false;
        reach(pos + size);
        int dup = ks; // an entry of the record number alone repeats the key before
        int dlen = 0;
        const unsigned char* d = nullptr;
        if (size > rl + 1) {
            dup = p[pos + rl + 1];
            dlen = size - rl - 2;
            if (dup > ks || dlen > ks - dup)
                return false;
            d = p + pos + rl + 2;
        }
        const unsigned char* entry = p + pos;
        pos += size;
        if (lcp >= 0 && lcp < len && dup > lcp)
            continue; // below the key, as the entry before (past the bytes the loop above could read)
        const bool plain = !d || dlen == ks - dup || !hasEscape(d, dlen, int(p + avail - d));
        // Where the entry's first dup bytes are: k, or the key's first ones.
        const unsigned char* shared = kWhole ? k : key;
        // Writes the whole entry to out.
        auto expandTo = [&](unsigned char* out) {
            if (out != shared)
                std::memcpy(out, shared, size_t(dup));
            if (!d)
                return true;
            if (!plain)
                return rleExpand(d, dlen, out, dup, ks, fill);
            std::memcpy(out + dup, d, size_t(dlen));
            std::memset(out + dup + dlen, fill, size_t(ks - dup - dlen));
            return true;
        };
        // The first byte from those known equal to the key's that differs
        // orders the entry (by collation rank for character keys).
        int m = lcp < 0 ? 0 : std::min(dup, lcp);
        int c = 0;
        bool inK = false; // the entry is expanded in k
        if (plain && (d ? m >= dup : m >= len)) {
            const int stored = dup + dlen;
            while (m < len && m < stored && d[m - dup] == key[m])
                ++m;
            if (m >= stored)
                while (m < len && key[m] == fill)
                    ++m;
            if (m < len) {
                const unsigned char b = m < stored ? d[m - dup] : fill;
                c = w ? int(w[b]) - int(w[key[m]]) : int(b) - int(key[m]);
            }
        } else {
            if (!expandTo(k))
                return false;
            inK = true;
            while (m < len && k[m] == key[m])
                ++m;
            if (m < len)
                c = w ? int(w[k[m]]) - int(w[key[m]]) : int(k[m]) - int(key[m]);
        }
        if (c >= 0) {
            quint32 r = 0;
            for (int b = 0; b < rl; ++b)
                r |= quint32(entry[b]) << (8 * b);
            if (c == 0)
                c = after ? -1 : (r < recNo ? -1 : (r > recNo ? 1 : 0));
            if (c >= 0) {
                if (inK)
                    std::memcpy(keyOut, k, size_t(ks));
                else if (!expandTo(keyOut))
                    return false;
                index = i;
                foundRecNo = r;
                return true;
            }
        }
        // Below the key.  An entry equal to it in its first len bytes may
        // share later bytes with the next one: k takes it whole.
        if (m >= len && !inK) {
            if (!expandTo(k))
                return false;
            inK = true;
        }
        kWhole = inK;
        lcp = m;
    }
    return false;
}

bool NsxFile::scanBranch(int tag, quint32 offset, const unsigned char* key, int len, quint32 recNo, bool after,
                         int& index, quint32& child, unsigned char* predOut, bool& hasPred, bool* equal)
{
    if (knownAs(offset) != branchOf(tag))
        return false;
    int used = 0;
    const unsigned char* b = raw_.bytesOf(offset, used);
    const NsxTagInfo& t = tags_.at(size_t(tag));
    const int ks = t.keySize;
    const int entrySize = ks + 8;
    // (Kept bytes end at the last non-zero one: a page whose last entry
    // ends in zeros is decoded.)
    if (!b || used < kBranchHeader || (b[0] != 0 && b[0] != 1) || len > ks)
        return false;
    const int n = le16(b + 2);
    if (kBranchHeader + n * entrySize > used)
        return false;
    // The first entry not below (key's first len bytes, then recNo; after:
    // above every entry equal in those bytes).
    int lo = 0, hi = n;
    bool same = false;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const unsigned char* e = b + kBranchHeader + mid * entrySize;
        int c = compareKeys(e + 8, key, len, t.keyType);
        if (c == 0) {
            const quint32 r = le32(e + 4);
            c = after ? -1 : (r < recNo ? -1 : (r > recNo ? 1 : 0));
            same |= c == 0;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (equal)
        *equal = same;
    index = lo;
    if (lo > 0) {
        const unsigned char* e = b + kBranchHeader + (lo - 1) * entrySize;
        std::memcpy(predOut, e + 8, size_t(ks));
        hasPred = true;
        child = le32(e);
    } else {
        child = le32(b + 4);
    }
    return true;
}

NsxFile::Page& NsxFile::decode(int tag, quint32 offset, const unsigned char* prevKey)
{
    const NsxTagInfo& t = tags_.at(size_t(tag));
    if (offset == 0 || offset % kPageSize || quint64(offset) + kPageSize > std::min<quint64>(actualSize_, fileSize_))
        damaged(QStringLiteral("etiqueta %1: página %2 fuera del fichero").arg(t.name).arg(offset));
    // Zeros past the page: a record number is read as 4 bytes, an entry's
    // bytes eight at a time; and before it: a wide key's stored bytes are
    // loaded as the sixteen bytes that end where the key does.
    unsigned char buffer[kRawLead + kPageSize + kRawSlack];
    unsigned char* const raw = buffer + kRawLead;
    std::memset(buffer, 0, kRawLead);
    std::memset(raw + kPageSize, 0, kRawSlack);
    // A leaf this level changed in its bytes is decoded from them, and is
    // then a changed page like any other.
    const PendingPage* const pending = pendingOf(offset);
    if (pending) {
        std::memcpy(raw, pending->bytes.data(), kPageSize);
    } else if (!rawInto(offset, raw)) {
        if (readAhead_) {
            // Leaves a run of keys reads once are not kept as raw pages;
            // branch pages are.
            readAheadInto(offset, raw);
            if (raw[0] == 0 || raw[0] == 1)
                keepRaw(offset, raw);
        } else {
            readRawInto(offset, raw);
            keepRaw(offset, raw);
        }
    }
    const unsigned char* p = raw;
    std::unique_ptr<Page> page;
    if (spare_.empty()) {
        page = std::make_unique<Page>();
    } else {
        // A page dropped from the cache: its vectors keep their room.
        page = std::move(spare_.back());
        spare_.pop_back();
        page->dirty = false;
        page->body = -1;
        page->asStored = false;
        page->inserted = -1;
        page->children.clear();
        page->before.clear();
    }
    page->offset = offset;
    page->tag = tag;
    page->keySize = t.keySize;
    page->keyType = t.keyType;
    const int ks = t.keySize;
    const int n = le16(p + 2);
    if (p[0] == 0 || p[0] == 1) {
        page->leaf = false;
        page->root = p[0] == 1;
        if (kBranchHeader + qint64(n) * (ks + 8) > kPageSize)
            damaged(QStringLiteral("etiqueta %1: página %2 con %3 claves").arg(t.name).arg(offset).arg(n));
        page->keys.resize(size_t(n) * ks);
        page->recNos.resize(size_t(n));
        page->children.resize(size_t(n) + 1);
        page->children[0] = le32(p + 4);
        const unsigned char* e = p + kBranchHeader;
        for (int i = 0; i < n; ++i) {
            page->children[size_t(i) + 1] = le32(e);
            page->recNos[size_t(i)] = le32(e + 4);
            std::memcpy(page->keys.data() + size_t(i) * ks, e + 8, size_t(ks));
            e += ks + 8;
        }
    } else if (p[0] == 2 || p[0] == 3) {
        page->leaf = true;
        page->root = p[0] == 3;
        const int rl = p[1];
        if (rl < 1 || rl > 4)
            damaged(QStringLiteral("etiqueta %1: página %2, longitud de registro %3").arg(t.name).arg(offset).arg(rl));
        if (qint64(n) * (rl + 1) > kPageSize - kLeafHeader)
            damaged(QStringLiteral("etiqueta %1: página %2 con %3 claves").arg(t.name).arg(offset).arg(n));
        const unsigned char fill = fillOf(t.keyType);
        // Room for an entry more: a leaf is mostly decoded to take a key.
        page->keys.reserve(size_t(n + 1) * ks);
        page->recNos.reserve(size_t(n + 1));
        page->keys.resize(size_t(n) * ks);
        page->recNos.resize(size_t(n));
        unsigned char before[256];
        std::memset(before, fill, size_t(std::max(ks, kWideKey)));
        if (prevKey) {
            std::memcpy(before, prevKey, size_t(ks));
            page->before.assign(prevKey, prevKey + ks);
        }
        const unsigned char* prev = before; // the key before, in page or above it
        // Short keys are expanded in a buffer with room past the last one,
        // each part copied as 16 bytes (what passes the key is overwritten
        // by the next), and moved to the page at the end.
        const bool wide = ks <= kWideKey;
        unsigned char expanded[(kPageSize / 2) * kWideKey + 2 * kWideKey];
        unsigned char* const keys = wide ? expanded : page->keys.data();
        Bytes16 cur = wide ? load16(before) : Bytes16{};
        const Bytes16 fills{0x0101010101010101ull * fill, 0x0101010101010101ull * fill};
        quint32* const recNos = page->recNos.data();
        // A record number is read as 4 bytes (the page's buffer has room
        // past its end) and cut to its width.
        const quint32 recMask = rl == 4 ? 0xFFFFFFFFu : (quint32(1) << (8 * rl)) - 1;
        int pos = kLeafHeader;
        // The leaf's body (Page::body) is counted on the way: an entry stored
        // as this engine stores it (the most bytes shared with the entry
        // before, trailing fill dropped) whose bytes RLE leaves as they are
        // takes 2 bytes and its own; any other is measured in full.
        int body = 0;
        // Whether every entry is stored as encodeLeafEntry stores it (see
        // Page::asStored), and the record-number width the encoder gives.
        bool same = true;
        quint32 maxRec = 0;
        for (int i = 0; i < n; ++i) {
            if (pos + rl + 1 > kPageSize)
                damaged(QStringLiteral("etiqueta %1: página %2, clave %3 fuera de la página").arg(t.name).arg(offset).arg(i));
            const unsigned char* const e = p + pos;
            const quint32 r = le32(e) & recMask;
            int size = e[rl];
            if (size == 0)
                size = 256;
            unsigned char* k = keys + size_t(i) * ks;
            if (size < rl + 1 || pos + size > kPageSize)
                damaged(QStringLiteral("etiqueta %1: página %2, clave %3 de tamaño %4").arg(t.name).arg(offset).arg(i).arg(size));
            int end = -1; // the entry's canonical end when its store is canonical
            int dup = ks;
            // The key's bytes from dup on as read (the entry's bytes where
            // they are the key's): checked there rather than in the key just
            // stored (see Bytes16).
            const unsigned char* keyRest = k;
            bool packed = false;  // RLE packed as the encoder packs it
            bool escaped = false; // stored with the RLE escape
            // The entry is stored after the one before it, the first after
            // the key before the leaf when there is one (else sharing none).
            const bool after = i > 0 || prevKey;
            if (size == rl + 1) {
                if (wide)
                    store16(k, cur);
                else
                    std::memcpy(k, prev, size_t(ks));
                if (after)
                    body += 1;
            } else {
                dup = e[rl + 1];
                const int len = size - rl - 2;
                if (dup > ks || len > ks - dup)
                    damaged(QStringLiteral("etiqueta %1: página %2, clave %3 mal comprimida").arg(t.name).arg(offset).arg(i));
                const unsigned char* d = e + rl + 2;
                keyRest = d;
                const bool whole = len == ks - dup;
                if (whole || !hasEscape(d, len, kPageSize + kRawSlack - (pos + rl + 2))) {
                    // Stored whole or without an RLE escape (most entries):
                    // the bytes as they are, then fill.
                    const int o = dup + len;
                    if (wide) {
                        cur = splice16(cur, load16(d - dup), fills, dup, o);
                        store16(k, cur);
                    } else {
                        std::memcpy(k, prev, size_t(dup));
                        std::memcpy(k + dup, d, size_t(len));
                        std::memset(k + o, fill, size_t(ks - o));
                    }
                    if (whole) {
                        end = ks;
                        while (end > dup && d[end - 1 - dup] == fill)
                            --end;
                    } else {
                        end = o > dup && d[len - 1] == fill ? -1 : o;
                    }
                } else {
                    if (wide)
                        store16(k, cur);
                    else
                        std::memcpy(k, prev, size_t(dup));
                    keyRest = k + dup;
                    escaped = true;
                    int o = dup;
                    for (int j = 0; j < len;) {
                        if (d[j] == 0xFF) {
                            if (j + 1 >= len)
                                damaged(QStringLiteral("etiqueta %1: página %2, clave %3 mal comprimida").arg(t.name).arg(offset).arg(i));
                            const int cnt = d[j + 1];
                            if (cnt == 1) {
                                if (o >= ks)
                                    damaged(QStringLiteral("etiqueta %1: página %2, clave %3 demasiado larga").arg(t.name).arg(offset).arg(i));
                                k[o++] = 0xFF;
                                j += 2;
                                continue;
                            }
                            if (j + 2 >= len || cnt == 0 || o + cnt > ks)
                                damaged(QStringLiteral("etiqueta %1: página %2, clave %3 mal comprimida").arg(t.name).arg(offset).arg(i));
                            std::memset(k + o, d[j + 2], size_t(cnt));
                            o += cnt;
                            j += 3;
                        } else {
                            if (o >= ks)
                                damaged(QStringLiteral("etiqueta %1: página %2, clave %3 demasiado larga").arg(t.name).arg(offset).arg(i));
                            k[o++] = d[j++];
                        }
                    }
                    std::memset(k + o, fill, size_t(ks - o));
                    if (wide)
                        cur = load16(k);
                    end = o > dup && k[o - 1] == fill ? -1 : o;
                    // Stored as the encoder stores it when packing the key's
                    // rest (after the most bytes shared, trailing fill
                    // dropped) gives these bytes.
                    int rest = ks;
                    while (rest > dup && k[rest - 1] == fill)
                        --rest;
                    unsigned char again[256];
                    int againLen = 0;
                    packed = (after ? dup < ks && k[dup] != prev[dup] : dup == 0)
                             && rleEncode(k + dup, rest - dup, ks - dup, again, againLen) && againLen == len
                             && std::memcmp(again, d, size_t(len)) == 0;
                }
            }
            if (packed) {
                body += size - rl;
            } else if (size != rl + 1 || !after) {
                // Stored as the encoder stores it: after the most bytes
                // shared, trailing fill dropped, the rest as it is, which RLE
                // leaves so (an entry with the escape that is not packed as
                // the encoder packs it may have the same length, a run of
                // three packed).  (The expanded keys have 16 bytes of room
                // past each.)
                const bool canonical = !escaped && after && dup < ks && k[dup] != prev[dup] && end >= dup
                                       && (wide && end - dup <= 8 ? rlePlain8(keyRest, end - dup)
                                                                  : rlePlain(keyRest, end - dup));
                body += canonical ? 2 + end - dup : leafEntryBody(k, after ? prev : nullptr, ks, fill);
                // The tree's first entry shares nothing.
                if (!after)
                    same = !escaped && dup == 0 && end >= 0 && size - rl - 2 == end && rlePlain(k, end);
                else
                    same &= canonical & (size - rl - 2 == end - dup);
            }
            maxRec = std::max(maxRec, r);
            recNos[i] = r;
            prev = k;
            pos += size;
        }
        if (wide && n > 0)
            std::memcpy(page->keys.data(), expanded, size_t(n) * ks);
        page->body = body;
        page->asStored = same && rl == recNoLength(maxRec);
        // Known to be ours with the count of its bytes right (bytes this
        // engine wrote are its own even where the check above cannot tell:
        // a key with a run stored whole, RLE being no shorter).
        if (page->asStored && le16(p + 4) == pos)
            setKnown(offset, leafOf(tag));
    } else {
        damaged(QStringLiteral("etiqueta %1: página %2 de tipo %3").arg(t.name).arg(offset).arg(int(p[0])));
    }
    if (!page->leaf)
        setKnown(offset, branchOf(tag));
    Page& ref = *page;
    if (pending) {
        // Spliced from these bytes when written.
        keepRaw(offset, raw);
        ref.dirty = true;
        dirty_.push_back(&ref);
        pending_.erase(pending_.begin() + (pending - pending_.data()));
    }
    cache_[offset] = std::move(page);
    return ref;
}

void NsxFile::sync()
{
    flushPending();
    int err = stepFault(FileStep::Sync, path_);
    if (!err && ::fsync(fd_) != 0 && errno != EINVAL)
        err = errno;
    if (err)
        throw talvex::EMessageAbort(QStringLiteral("No se puede volcar a disco el índice \"%1\": %2")
                                        .arg(path_, talvex::SystemReason(err)));
}

void NsxFile::flushPending()
{
    if (dirty_.empty() && !headerDirty_ && held_.count() == 0)
        return;
    Lock lock(*this, true);
    endWrite(true);
    lock.commit();
}

// ---------------------------------------------------------------- tags

int NsxFile::tagCount()
{
    Lock lock(*this, false);
    return int(tags_.size());
}

NsxTagInfo NsxFile::tagInfo(int tag)
{
    Lock lock(*this, false);
    return tags_.at(size_t(tag));
}

const NsxTagInfo& NsxFile::tagRef(int tag)
{
    return tags_.at(size_t(tag));
}

quint32 NsxFile::rootPage(int tag)
{
    return tags_.at(size_t(tag)).rootPage;
}

int NsxFile::findTag(const QString& name)
{
    Lock lock(*this, false);
    const QString n = name.trimmed().toUpper();
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].name.toUpper() == n)
            return int(i);
    return -1;
}

quint16 NsxFile::version()
{
    Lock lock(*this, false);
    return version_;
}

NsxFile::HeaderFields NsxFile::headerFields()
{
    Lock lock(*this, false);
    return {version_, freePage_, fileSize_, actualSize_};
}

std::pair<int, int> NsxFile::rootNode(int tag)
{
    Lock lock(*this, false);
    const Page& p = page(tag, tags_.at(size_t(tag)).rootPage, nullptr);
    return {(p.leaf ? 2 : 0) + (p.root ? 1 : 0), p.count()};
}

void NsxKeyList::reserve(size_t n)
{
    keys_.reserve(n * size_t(keySize_));
    recNos_.reserve(n);
}

void NsxKeyList::add(const char* key, quint32 recNo)
{
    keys_.insert(keys_.end(), reinterpret_cast<const unsigned char*>(key),
                 reinterpret_cast<const unsigned char*>(key) + keySize_);
    recNos_.push_back(recNo);
    if (!order_.empty())
        order_.push_back(quint32(recNos_.size() - 1));
}

void NsxKeyList::sort(quint16 keyType)
{
    const size_t n = recNos_.size();
    const int ks = keySize_;
    if (keyType == 0x0400) {
        // Collation ranks sort as plain bytes.
        const unsigned char* w = Collation::weights();
        for (unsigned char& b : keys_)
            b = w[b];
    }
    struct Item {
        quint64 p1;
        quint64 p2;
        quint32 index;
    };
    std::vector<Item> items(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* k = keys_.data() + i * size_t(ks);
        quint64 p1 = 0, p2 = 0;
        for (int b = 0; b < 8; ++b)
            p1 = (p1 << 8) | (b < ks ? k[b] : 0);
        for (int b = 8; b < 16; ++b)
            p2 = (p2 << 8) | (b < ks ? k[b] : 0);
        items[i] = {p1, p2, quint32(i)};
    }
    const unsigned char* base = keys_.data();
    const std::vector<quint32>& recs = recNos_;
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.p1 != b.p1)
            return a.p1 < b.p1;
        if (a.p2 != b.p2)
            return a.p2 < b.p2;
        if (ks > 16) {
            const int c = std::memcmp(base + size_t(a.index) * ks + 16, base + size_t(b.index) * ks + 16, size_t(ks - 16));
            if (c != 0)
                return c < 0;
        }
        return recs[a.index] < recs[b.index];
    });
    order_.resize(n);
    for (size_t i = 0; i < n; ++i)
        order_[i] = items[i].index;
    if (keyType == 0x0400) {
        const unsigned char* s = Collation::sequence();
        for (unsigned char& b : keys_)
            b = s[b];
    }
}

void NsxKeyList::dropDuplicateKeys()
{
    if (recNos_.empty())
        return;
    std::vector<quint32> kept;
    kept.reserve(recNos_.size());
    kept.push_back(at(0));
    for (size_t i = 1; i < recNos_.size(); ++i)
        if (std::memcmp(key(i), keys_.data() + size_t(kept.back()) * keySize_, size_t(keySize_)) != 0)
            kept.push_back(at(i));
    order_ = std::move(kept);
    // size() follows the order from here on
    std::vector<unsigned char> keys;
    std::vector<quint32> recs;
    keys.reserve(order_.size() * size_t(keySize_));
    for (quint32 i : order_) {
        keys.insert(keys.end(), keys_.data() + size_t(i) * keySize_, keys_.data() + size_t(i + 1) * keySize_);
        recs.push_back(recNos_[i]);
    }
    keys_ = std::move(keys);
    recNos_ = std::move(recs);
    order_.clear();
}

void NsxFile::sortEntries(std::vector<NsxEntry>& entries, quint16 keyType)
{
    if (entries.empty())
        return;
    const int ks = int(entries.front().key.size());
    if (keyType == 0x0400) {
        // Map every byte to its collation rank once, then sort by bytes.
        const unsigned char* w = Collation::weights();
        for (NsxEntry& e : entries) {
            auto* p = reinterpret_cast<unsigned char*>(e.key.data());
            for (int i = 0; i < ks; ++i)
                p[i] = w[p[i]];
        }
    }
    std::sort(entries.begin(), entries.end(), [ks](const NsxEntry& a, const NsxEntry& b) {
        const int c = std::memcmp(a.key.constData(), b.key.constData(), size_t(ks));
        if (c != 0)
            return c < 0;
        return a.recNo < b.recNo;
    });
    if (keyType == 0x0400) {
        const unsigned char* s = Collation::sequence();
        for (NsxEntry& e : entries) {
            auto* p = reinterpret_cast<unsigned char*>(e.key.data());
            for (int i = 0; i < ks; ++i)
                p[i] = s[p[i]];
        }
    }
}

int NsxFile::addTag(const NsxTagInfo& info, const std::vector<NsxEntry>& sorted)
{
    NsxKeyList list(info.keySize);
    list.reserve(sorted.size());
    for (const NsxEntry& e : sorted)
        list.add(e.key.constData(), e.recNo);
    return addTag(info, list);
}

namespace {

class KeyListStream final : public NsxKeyStream {
public:
    explicit KeyListStream(const NsxKeyList& list) : list_(list)
    {
        for (size_t i = 0; i < list.size(); ++i)
            maxRec_ = std::max(maxRec_, list.recNo(i));
    }
    quint32 recordCount() const override { return maxRec_; }
    bool next(const unsigned char*& key, quint32& recNo) override
    {
        if (i_ >= list_.size())
            return false;
        key = list_.key(i_);
        recNo = list_.recNo(i_);
        ++i_;
        return true;
    }

private:
    const NsxKeyList& list_;
    size_t i_ = 0;
    quint32 maxRec_ = 0;
};

// Pages of a new tree, written in runs of consecutive pages from one buffer
// (grown to kRun as the tree needs it: a small tag takes a few pages).
class PageWriter {
public:
    explicit PageWriter(std::function<void(quint32, const unsigned char*, qsizetype)> write)
        : write_(std::move(write))
    {
    }
    // The zeroed room of the page at offset.
    unsigned char* slot(quint32 offset)
    {
        if (used_ > 0 && (offset != start_ + quint32(used_) || used_ == kRun))
            flush();
        if (used_ == 0)
            start_ = offset;
        if (used_ == buf_.size())
            buf_.resize(std::min(kRun, std::max<size_t>(buf_.size() * 2, 8 * NsxFile::kPageSize)), 0);
        unsigned char* p = buf_.data() + used_;
        used_ += NsxFile::kPageSize;
        return p;
    }
    void flush()
    {
        if (used_ > 0) {
            write_(start_, buf_.data(), qsizetype(used_));
            std::memset(buf_.data(), 0, used_);
        }
        used_ = 0;
    }

private:
    static constexpr size_t kRun = 256 << 10;
    std::function<void(quint32, const unsigned char*, qsizetype)> write_;
    std::vector<unsigned char> buf_;
    size_t used_ = 0;
    quint32 start_ = 0;
};

// The leaf the bulk loader fills, encoded entry by entry as the keys come
// (as Page::encodeInto would encode it) with the record-number width the
// fill is judged by; written with the narrowest width its own records take.
class BulkLeaf {
public:
    BulkLeaf(int keySize, unsigned char fill, int judgedLength)
        : ks_(keySize), fill_(fill), rl_(judgedLength), keys_(size_t(kMaxEntries) * size_t(keySize)),
          recs_(size_t(kMaxEntries)), before_(size_t(keySize))
    {
    }
    int count() const { return count_; }
    const unsigned char* key(int i) const { return keys_.data() + size_t(i) * size_t(ks_); }
    quint32 rec(int i) const { return recs_[size_t(i)]; }
    // The bytes the leaf takes at the judged width.
    int bytes() const { return pos_; }
    // The key before the leaf in the tree's order (nullptr: none), which its
    // first entry is stored against; the leaf is empty.
    void setBefore(const unsigned char* k)
    {
        hasBefore_ = k != nullptr;
        if (k)
            std::memcpy(before_.data(), k, size_t(ks_));
    }
    // Encodes k (after the leaf's last key) at the end of the leaf, without
    // adding it yet; returns its size at the judged width.
    int tryEntry(const unsigned char* k, quint32 r)
    {
        return encodeLeafEntry(stage_ + pos_, k, keyBefore(count()), r, rl_, ks_, fill_);
    }
    // Adds the entry tryEntry measured (size bytes).
    void accept(const unsigned char* k, quint32 r, int size)
    {
        std::memcpy(keys_.data() + size_t(count_) * size_t(ks_), k, size_t(ks_));
        recs_[size_t(count_)] = r;
        maxRec_ = std::max(maxRec_, r);
        ++count_;
        pos_ += size;
    }
    // Drops the last entry.
    void dropLast()
    {
        --count_;
        maxRec_ = 0;
        pos_ = kLeafHeader;
        for (int i = 0; i < count_; ++i) {
            maxRec_ = std::max(maxRec_, recs_[size_t(i)]);
            pos_ += encodeLeafEntry(stage_ + pos_, key(i), keyBefore(i), rec(i), rl_, ks_, fill_);
        }
    }
    // Writes the page to p (zeroed) and empties the leaf.
    void close(unsigned char* p, bool root)
    {
        const int rl = std::min(rl_, recNoLength(maxRec_));
        int used = pos_;
        if (rl == rl_) {
            std::memcpy(p + kLeafHeader, stage_ + kLeafHeader, size_t(pos_ - kLeafHeader));
        } else {
            used = kLeafHeader;
            for (int i = 0; i < count(); ++i)
                used += encodeLeafEntry(p + used, key(i), keyBefore(i), rec(i), rl, ks_, fill_);
        }
        p[0] = root ? 3 : 2;
        p[1] = uchar(rl);
        put16(p + 2, quint16(count()));
        put16(p + 4, quint16(std::min(used, 0xFFFF)));
        count_ = 0;
        maxRec_ = 0;
        pos_ = kLeafHeader;
    }

private:
    const unsigned char* keyBefore(int i) const
    {
        return i > 0 ? key(i - 1) : hasBefore_ ? before_.data() : nullptr;
    }

    // Entries a leaf holds at most (each takes a record number and a size
    // byte), and the one tried past them.
    static constexpr int kMaxEntries = (NsxFile::kPageSize - kLeafHeader) / 3 + 1;
    int ks_;
    unsigned char fill_;
    int rl_; // the judged width
    int pos_ = kLeafHeader;
    int count_ = 0;
    quint32 maxRec_ = 0;
    std::vector<unsigned char> keys_; // the entries' keys, kMaxEntries of room
    std::vector<quint32> recs_;
    std::vector<unsigned char> before_;
    bool hasBefore_ = false;
    // The encoded page, with room for one entry past its end (tryEntry).
    unsigned char stage_[NsxFile::kPageSize + 4 + 2 + 256] = {};
};

// The branch pages above the leaves of a new tree, made as the leaves come
// (as the reference engine makes them): each level's page takes the pages
// below it and the keys between them until it holds as many keys as a page
// holds; the next key goes up a level, and the page takes its number then,
// after the pages below it.  A level's last page and the one before it are
// kept until the end: a last page left with one child and no key takes the
// last child and key of the page before it (that key goes up in place of
// the one between them, which comes down).  Memory: two pages a level.
class BranchBuilder {
public:
    using Alloc = std::function<quint32()>;
    using Write = std::function<void(NsxFile::Page&)>;
    BranchBuilder(int keySize, quint16 keyType, Alloc alloc, Write write)
        : ks_(keySize), keyType_(keyType), cap_((NsxFile::kPageSize - kBranchHeader) / (keySize + 8)),
          alloc_(std::move(alloc)), write_(std::move(write))
    {
    }
    // The next page of the level below the branch pages (a leaf).
    void child(quint32 page) { childAt(0, page); }
    // The key after it.
    void key(const unsigned char* k, quint32 r) { keyAt(0, k, r); }
    // Writes the pages still held; the root (nullopt when no page was given
    // a key: the single leaf is the root).
    std::optional<quint32> finish()
    {
        for (size_t l = 0; l < levels_.size(); ++l) {
            Level& lv = levels_[l];
            NsxFile::Page& cur = *lv.cur;
            if (!lv.prev && l + 1 == levels_.size()) {
                if (cur.count() == 0)
                    return l == 0 ? std::nullopt : std::optional<quint32>(cur.children[0]);
                cur.offset = alloc_();
                cur.root = true;
                write_(cur);
                return cur.offset;
            }
            if (cur.count() == 0 && lv.prev) {
                // One child and no key: the last child and key of the page
                // before come here, that key going up for the one between.
                NsxFile::Page& prev = *lv.prev;
                NsxFile::Page& above = *levels_[size_t(lv.keyLevel)].cur;
                const int a = above.count() - 1;
                std::vector<unsigned char> between(above.key(a), above.key(a) + ks_);
                const quint32 betweenRec = above.recNos[size_t(a)];
                const int p = prev.count() - 1;
                std::memcpy(above.keys.data() + size_t(a) * size_t(ks_), prev.key(p), size_t(ks_));
                above.recNos[size_t(a)] = prev.recNos[size_t(p)];
                cur.insertAt(0, between.data(), betweenRec);
                cur.children.insert(cur.children.begin(), prev.children.back());
                prev.eraseAt(p);
                prev.children.pop_back();
            }
            if (lv.prev)
                write_(*lv.prev);
            cur.offset = alloc_();
            write_(cur);
            childAt(l + 1, cur.offset);
        }
        return std::nullopt;
    }

private:
    struct Level {
        std::unique_ptr<NsxFile::Page> cur;  // the page taking children
        std::unique_ptr<NsxFile::Page> prev; // the one before it, numbered, not written yet
        int keyLevel = 0; // where the key between prev and cur went
    };
    std::unique_ptr<NsxFile::Page> newPage() const
    {
        auto p = std::make_unique<NsxFile::Page>();
        p->leaf = false;
        p->keySize = ks_;
        p->keyType = keyType_;
        return p;
    }
    Level& level(size_t l)
    {
        while (levels_.size() <= l) {
            levels_.emplace_back();
            levels_.back().cur = newPage();
        }
        return levels_[l];
    }
    void childAt(size_t l, quint32 page) { level(l).cur->children.push_back(page); }
    // Returns the level the key went to.
    int keyAt(size_t l, const unsigned char* k, quint32 r)
    {
        Level& lv = level(l);
        if (lv.cur->count() < cap_) {
            lv.cur->insertAt(lv.cur->count(), k, r);
            return int(l);
        }
        // Full: the page takes its number and the key goes up.
        lv.cur->offset = alloc_();
        if (lv.prev)
            write_(*lv.prev);
        lv.prev = std::move(lv.cur);
        lv.cur = newPage();
        const quint32 closed = lv.prev->offset;
        childAt(l + 1, closed);
        const int to = keyAt(l + 1, k, r);
        levels_[l].keyLevel = to;
        return to;
    }

    int ks_;
    quint16 keyType_;
    int cap_;
    Alloc alloc_;
    Write write_;
    std::vector<Level> levels_;
};

} // namespace

int NsxFile::addTag(const NsxTagInfo& info, const NsxKeyList& sorted)
{
    KeyListStream stream(sorted);
    return addTag(info, stream);
}

int NsxFile::addTag(const NsxTagInfo& infoIn, NsxKeyStream& sorted)
{
    insertHeld(); // held keys name tags by number
    Lock lock(*this, true);
    beginSession();
    endWrite(true); // pages of other tags held in memory reach the file first
    loseUndo();     // a whole tree is written from here: a failure drops what memory holds
    NsxTagInfo info = infoIn;
    info.name = info.name.trimmed().toUpper().left(11);
    const int existing = [&] {
        for (size_t i = 0; i < tags_.size(); ++i)
            if (tags_[i].name == info.name)
                return int(i);
        return -1;
    }();
    if (existing < 0 && int(tags_.size()) >= kMaxTags)
        throw talvex::EMessageAbort(
            QStringLiteral("El índice \"%1\" ya tiene %2 etiquetas").arg(path_).arg(kMaxTags));
    if (existing >= 0) {
        freeTreeOf(existing);
        cache_.clear();
        dirty_.clear();
    }
    const int ks = info.keySize;
    info.headerPage = existing >= 0 ? tags_[size_t(existing)].headerPage : allocPage();
    const int number = existing >= 0 ? existing : int(tags_.size());

    // Bottom-up load.  Leaves are filled in order until the next key does not
    // fit; that key separates the leaf from the next one and goes to the
    // branch pages, made as the leaves come (BranchBuilder).  Whether a key
    // fits is judged with every entry's record number as wide as the
    // stream's record count needs, as the independent engine judges (and
    // writes) every leaf of its builds, so that both fill their leaves
    // alike; a leaf is written with the narrowest width its own records
    // take, which both engines read.
    PageWriter out([this](quint32 offset, const unsigned char* bytes, qsizetype size) { writeRaw(offset, bytes, size); });
    const unsigned char fill = fillOf(info.keyType);
    BranchBuilder branches(
        ks, info.keyType, [this] { return allocPage(); },
        [&](Page& p) {
            if (p.encodedSize() > kPageSize)
                damaged(QStringLiteral("página %1 desbordada").arg(p.offset));
            p.encodeInto(out.slot(p.offset));
            setKnown(p.offset, branchOf(number));
        });
    int leaves = 0;
    quint32 lastLeaf = 0;
    std::vector<unsigned char> sep(static_cast<size_t>(ks));
    auto leafPtr = std::make_unique<BulkLeaf>(ks, fill, recNoLength(sorted.recordCount()));
    BulkLeaf& leaf = *leafPtr;
    auto closeLeaf = [&](bool root) {
        const quint32 offset = allocPage();
        leaf.close(out.slot(offset), root);
        setKnown(offset, leafOf(number)); // (a failed build drops what memory holds)
        branches.child(offset);
        lastLeaf = offset;
        ++leaves;
    };
    // The key between the leaf just closed and the next, which the next
    // leaf's first entry is stored against.
    auto separate = [&](const unsigned char* k, quint32 r) {
        std::memcpy(sep.data(), k, size_t(ks));
        branches.key(k, r);
        leaf.setBefore(sep.data());
    };
    // One key read ahead: the last key is handled apart.
    std::vector<unsigned char> cur(static_cast<size_t>(ks));
    const unsigned char* nk = nullptr;
    quint32 nr = 0;
    bool more = sorted.next(nk, nr);
    while (more) {
        std::memcpy(cur.data(), nk, size_t(ks));
        const unsigned char* k = cur.data();
        const quint32 r = nr;
        more = sorted.next(nk, nr);
        const int size = leaf.tryEntry(k, r);
        if (leaf.bytes() + size <= kPageSize) {
            leaf.accept(k, r, size);
            continue;
        }
        if (!more) {
            // The last key must not leave the rightmost leaf empty: the leaf's
            // own last key separates instead.
            const int last = leaf.count() - 1;
            std::vector<unsigned char> lastKey(leaf.key(last), leaf.key(last) + ks);
            const quint32 lastRec = leaf.rec(last);
            leaf.dropLast();
            closeLeaf(false);
            separate(lastKey.data(), lastRec);
            leaf.accept(k, r, leaf.tryEntry(k, r));
            break;
        }
        closeLeaf(false);
        separate(k, r);
    }
    closeLeaf(leaves == 0);
    const std::optional<quint32> root = branches.finish();
    out.flush();
    info.rootPage = root ? *root : lastLeaf;
    writeTagHeader(info);
    if (existing >= 0)
        tags_[size_t(existing)] = info;
    else
        tags_.push_back(info);
    headerDirty_ = true;
    cache_.clear();
    dirty_.clear();
    ++generation_;
    endWrite(true); // the tag is in the file once built
    lock.commit();
    return number;
}

void NsxFile::freeTreeOf(int tag)
{
    // Only the page numbers are needed: pages are read without decoding
    // their keys into the page cache (a whole tree would not be bounded).
    std::vector<quint32> pages;
    const int ks = tags_.at(size_t(tag)).keySize;
    unsigned char raw[kPageSize];
    try {
        std::vector<std::pair<quint32, int>> stack{{tags_.at(size_t(tag)).rootPage, 0}};
        while (!stack.empty()) {
            auto [offset, level] = stack.back();
            stack.pop_back();
            if (level > kMaxDepth || pages.size() > actualSize_ / kPageSize || offset == 0 || offset % kPageSize
                || quint64(offset) + kPageSize > std::min<quint64>(actualSize_, fileSize_))
                return; // damaged: the pages stay unused
            readRawInto(offset, raw);
            pages.push_back(offset);
            if (raw[0] == 2 || raw[0] == 3)
                continue;
            const int n = le16(raw + 2);
            if (raw[0] > 1 || kBranchHeader + qint64(n) * (ks + 8) > kPageSize)
                return;
            stack.push_back({le32(raw + 4), level + 1});
            for (int i = 0; i < n; ++i)
                stack.push_back({le32(raw + kBranchHeader + i * (ks + 8)), level + 1});
        }
    } catch (const talvex::EMessageAbort&) {
        return; // a damaged tree leaves its pages unused
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    for (quint32 p : pages)
        freePage(p);
}

void NsxFile::removeTag(const QString& name)
{
    insertHeld(); // held keys name tags by number
    Lock lock(*this, true);
    beginSession();
    endWrite(true);
    const QString n = name.trimmed().toUpper();
    const bool present = std::any_of(tags_.begin(), tags_.end(), [&](const NsxTagInfo& t) { return t.name.toUpper() == n; });
    if (present)
        loseUndo();
    for (size_t i = 0; i < tags_.size(); ++i) {
        if (tags_[i].name.toUpper() != n)
            continue;
        freeTreeOf(int(i));
        freePage(tags_[i].headerPage);
        tags_.erase(tags_.begin() + ptrdiff_t(i));
        cache_.clear();
        dirty_.clear();
        known_.clear(); // the tags after it take other numbers
        headerDirty_ = true;
        ++generation_;
        endWrite(true);
        lock.commit();
        return;
    }
}


// ---------------------------------------------------------------- updates

namespace {

int compareEntry(const NsxFile::Page& p, int i, const unsigned char* key, quint32 recNo,
                 const NsxTagInfo& t)
{
    int c = NsxFile::compareKeys(p.key(i), key, t.keySize, t.keyType);
    if (c != 0)
        return c;
    return p.recNos[size_t(i)] < recNo ? -1 : (p.recNos[size_t(i)] > recNo ? 1 : 0);
}

// First index whose entry is >= (key, recNo).
int lowerBound(const NsxFile::Page& p, const unsigned char* key, quint32 recNo, const NsxTagInfo& t)
{
    int lo = 0, hi = p.count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareEntry(p, mid, key, recNo, t) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

bool NsxFile::findPath(int tag, const unsigned char* key, quint32 recNo,
                       std::vector<PathFrame>& path, bool forInsert)
{
    const NsxTagInfo& t = tags_.at(size_t(tag));
    path.clear();
    quint32 offset = t.rootPage;
    unsigned char pred[256]; // keys are at most 250 bytes
    bool hasPred = false;
    for (int level = 0;; ++level) {
        if (level > kMaxDepth)
            damaged(QStringLiteral("etiqueta %1: árbol demasiado profundo").arg(t.name));
        for (const PathFrame& f : path)
            if (f.page == offset)
                repeatedPage(tag, offset);
        Page& p = page(tag, offset, hasPred ? pred : nullptr);
        const int i = lowerBound(p, key, recNo, t);
        const bool equal = i < p.count() && compareEntry(p, i, key, recNo, t) == 0;
        path.push_back({offset, i});
        if (equal)
            return !forInsert ? true : false;
        if (p.leaf)
            return forInsert;
        if (i > 0) {
            std::memcpy(pred, p.key(i - 1), size_t(t.keySize));
            hasPred = true;
        }
        offset = p.children[size_t(i)];
    }
}


NsxFile::RawInsert NsxFile::insertRaw(int tag, const unsigned char* key, quint32 recNo)
{
    const NsxTagInfo& t = tags_.at(size_t(tag));
    const int ks = t.keySize;
    // Down the branch pages to a leaf that is not decoded and whose bytes
    // are known to be ours.  A branch page is searched decoded, or in the
    // bytes it is kept as (known to be one of this tag's), else decoded.
    quint32 offset = t.rootPage;
    unsigned char pred[256]; // the key before the page's subtree
    bool hasPred = false;
    for (int level = 0;; ++level) {
        if (level > kMaxDepth)
            return RawInsert::No;
        const auto it = cache_.find(offset);
        if (it == cache_.end()) {
            const quint8 known = knownAs(offset);
            if (known == leafOf(tag))
                break;
            int i = 0;
            quint32 child = 0;
            bool equal = false;
            if (scanBranch(tag, offset, key, ks, recNo, false, i, child, pred, hasPred, &equal)) {
                if (equal)
                    return RawInsert::Present;
                offset = child;
                continue;
            }
        }
        // (page() reports a page of another tag as damage.)
        const Page& p = it != cache_.end() && it->second->tag == tag ? *it->second
                                                                     : page(tag, offset, hasPred ? pred : nullptr);
        if (p.leaf)
            return RawInsert::No; // decoded: the plain path
        const int i = lowerBound(p, key, recNo, t);
        if (i < p.count() && compareEntry(p, i, key, recNo, t) == 0)
            return RawInsert::Present;
        if (i > 0) {
            std::memcpy(pred, p.key(i - 1), size_t(ks));
            hasPred = true;
        }
        offset = p.children[size_t(i)];
    }
    if (offset == 0 || offset % kPageSize || quint64(offset) + kPageSize > std::min<quint64>(actualSize_, fileSize_))
        return RawInsert::No;
    // The leaf's bytes as they stand (zeros past them): changed by this
    // level already, else kept raw, else read (and kept once written).
    unsigned char old[kPageSize + kRawSlack];
    std::memset(old + kPageSize, 0, kRawSlack);
    if (const PendingPage* pending = pendingOf(offset))
        std::memcpy(old, pending->bytes.data(), kPageSize);
    else if (!rawInto(offset, old))
        readRawInto(offset, old);
    const unsigned char* const p = old;
    if (p[0] != 2 && p[0] != 3)
        return RawInsert::No;
    const int rl = p[1];
    const int n = le16(p + 2);
    // The record number must fit the page's width (a wider one re-encodes
    // every entry), and the count its field.
    if (rl < 1 || rl > 4 || recNoLength(recNo) > rl || n >= 0xFFFF
        || qint64(n) * (rl + 1) > kPageSize - kLeafHeader)
        return RawInsert::No;
    const unsigned char fill = fillOf(t.keyType);
    const unsigned char* w = t.keyType == quint16(0x0400) ? Collation::weights() : nullptr;
    // The first entry not below (key, recNo), found as scanLeaf finds it.
    // lcp: bytes the last entry below shares with the key, the key before
    // the leaf (below every entry of it, the first entry stored against it)
    // counting as one.  An entry that shares more than those with the entry
    // before is below the key too; any other shares with the entry before
    // only bytes the key has (dup <= lcp) and is compared from there, in its
    // stored bytes (no key is expanded but the one found, and one stored
    // with RLE).
    unsigned char k[256];
    int lcp = hasPred ? sharedBytes(pred, key, ks) : 0;
    bool compared = hasPred; // an entry before was compared
    int pos = kLeafHeader;
    int at = -1;           // the entry not below: its index, offset, size, record number
    int atPos = 0, atSize = 0;
    quint32 atRec = 0;
    // Expands the entry (dup bytes from the key, then its stored bytes) into
    // k; false when its RLE is bad.  An entry equal to the one before has no
    // bytes of its own (d null).
    auto expand = [&](int dup, const unsigned char* d, int dlen, bool plain) {
        std::memcpy(k, key, size_t(dup));
        if (!plain)
            return rleExpand(d, dlen, k, dup, ks, fill);
        if (dlen > 0)
            std::memcpy(k + dup, d, size_t(dlen));
        std::memset(k + dup + dlen, fill, size_t(ks - dup - dlen));
        return true;
    };
    for (int i = 0; i < n; ++i) {
        if (pos + rl + 1 > kPageSize)
            return RawInsert::No;
        int size = p[pos + rl];
        if (size == 0)
            size = 256;
        if (size < rl + 1 || pos + size > kPageSize)
            return RawInsert::No;
        int dup = ks;
        int dlen = 0;
        const unsigned char* d = nullptr;
        if (size > rl + 1) {
            dup = p[pos + rl + 1];
            dlen = size - rl - 2;
            if (dup > ks || dlen > ks - dup)
                return RawInsert::No;
            d = p + pos + rl + 2;
        }
        if (i == 0 && dup != 0 && !hasPred)
            return RawInsert::No; // the tree's first key stored against nothing: no leaf of ours
        const bool plain = !d || dlen == ks - dup || !hasEscape(d, dlen, int(old + sizeof old - d));
        if (compared && lcp < ks && dup > lcp) {
            // Below the key, as the entry before; an RLE entry's expansion
            // is still checked against the key size.
            if (!plain && !rleFits(d, dlen, dup, ks))
                return RawInsert::No;
            pos += size;
            continue;
        }
        // The first byte from dup on that differs from the key's orders the
        // entry (by collation rank for character keys).
        int m = dup;
        int c = 0;
        if (plain) {
            const unsigned char* const kd = key + dup;
            int j = 0;
            while (j < dlen && d[j] == kd[j])
                ++j;
            m = dup + j;
            if (j == dlen)
                while (m < ks && key[m] == fill)
                    ++m;
            if (m < ks) {
                const unsigned char b = j < dlen ? d[j] : fill;
                c = w ? int(w[b]) - int(w[key[m]]) : int(b) - int(key[m]);
            }
        } else {
            if (!expand(dup, d, dlen, false))
                return RawInsert::No;
            while (m < ks && k[m] == key[m])
                ++m;
            if (m < ks)
                c = w ? int(w[k[m]]) - int(w[key[m]]) : int(k[m]) - int(key[m]);
        }
        quint32 r = 0;
        for (int b = 0; b < rl; ++b)
            r |= quint32(p[pos + b]) << (8 * b);
        if (c == 0)
            c = r < recNo ? -1 : (r > recNo ? 1 : 0);
        if (c == 0)
            return RawInsert::Present;
        if (c > 0) {
            if (plain)
                expand(dup, d, dlen, true);
            at = i;
            atPos = pos;
            atSize = size;
            atRec = r;
            break;
        }
        lcp = m;
        compared = true;
        pos += size;
    }
    // The end of the entries: the page's own count of its bytes (a leaf
    // known to be ours has it right).
    const int end = le16(p + 4);
    if (end > kPageSize || (at < 0 ? end != pos : end < atPos + atSize))
        return RawInsert::No;
    // The new entry after the one before it (the leaf's first: after the
    // key before the leaf), and the entry not below re-encoded after the
    // new one.
    unsigned char entries[2 * (4 + 2 + 256)];
    const int from = at < 0 ? end : atPos;
    int len = encodeLeafEntryAfter(entries, key, lcp, recNo, rl, ks, fill);
    if (at >= 0)
        len += encodeLeafEntry(entries + len, k, key, atRec, rl, ks, fill);
    const int rest = at >= 0 ? end - (atPos + atSize) : 0;
    const int newEnd = from + len + rest;
    if (newEnd > kPageSize)
        return RawInsert::No; // a split: the plain path
    // The bytes as they were, for a rollback (once a level).
    bool kept = false;
    for (const Undo::Stored& s : undo_.stored)
        kept |= s.offset == offset;
    if (!kept) {
        Undo::Stored& s = undo_.stored.emplace_back();
        s.offset = offset;
        s.tag = tag;
        std::memcpy(s.bytes.data(), old, kPageSize);
        s.hasBefore = hasPred;
        if (hasPred)
            std::memcpy(s.before.data(), pred, size_t(ks));
    }
    PendingPage* out = pendingOf(offset);
    if (!out) {
        out = &pending_.emplace_back();
        out->offset = offset;
        out->tag = tag;
    }
    unsigned char* q = out->bytes.data();
    q[0] = p[0];
    q[1] = uchar(rl);
    put16(q + 2, quint16(n + 1));
    put16(q + 4, quint16(newEnd));
    std::memcpy(q + kLeafHeader, p + kLeafHeader, size_t(from - kLeafHeader));
    std::memcpy(q + from, entries, size_t(len));
    std::memcpy(q + from + len, p + end - rest, size_t(rest));
    std::memset(q + newEnd, 0, size_t(kPageSize - newEnd));
    ++generation_;
    ++rawInsertsMade_;
    return RawInsert::Done;
}

void NsxFile::insertKey(int tag, const QByteArray& key, quint32 recNo)
{
    Lock lock(*this, true);
    const NsxTagInfo& t = tags_.at(size_t(tag));
    if (key.size() != t.keySize)
        throw talvex::EParamError(QStringLiteral("NsxFile::insertKey"),
                                  QStringLiteral("clave de %1 bytes").arg(key.size()));
    insertKeyBytes(tag, reinterpret_cast<const unsigned char*>(key.constData()), recNo);
    lock.commit();
}

void NsxFile::insertKeyBytes(int tag, const unsigned char* key, quint32 recNo)
{
    Lock lock(*this, true);
    beginSession();
    // A lone key into a leaf that is not decoded (a run of keys decodes the
    // leaves it reaches: consecutive keys meet the same leaf), while the
    // level holds few such leaves (each is kept twice, as it was and as it
    // is now).
    if (rawInserts_ && !shared_ && !readAhead_ && undo_.active && !undo_.lost && pending_.size() < kKeptImages) {
        const RawInsert done = insertRaw(tag, key, recNo);
        if (done == RawInsert::Present)
            return;
        if (done == RawInsert::Done) {
            lock.commit();
            return;
        }
    }
    std::vector<PathFrame> path;
    path.reserve(8);
    if (!findPath(tag, key, recNo, path, true))
        return; // already there
    Page& leaf = *cache_.at(path.back().page);
    touch(leaf);
    leaf.insertAt(path.back().index, key, recNo);
    markDirty(leaf);
    splitIfNeeded(tag, path);
    lock.commit();
}

void NsxFile::appendKey(int tag, const QByteArray& key, quint32 recNo)
{
    if (shared_ || readOnly_ || merging_) {
        insertKey(tag, key, recNo);
        return;
    }
    Lock lock(*this, Lock::Appending{});
    const NsxTagInfo& t = tags_.at(size_t(tag));
    if (key.size() != t.keySize)
        throw talvex::EParamError(QStringLiteral("NsxFile::appendKey"),
                                  QStringLiteral("clave de %1 bytes").arg(key.size()));
    // Counted before the key is held: a kill that loses it leaves the mark.
    beginSession();
    // Room for a few keys, then for the bound at once (no copy at each doubling).
    // The held keys and the raw pages share the raw pages' bound: the runs
    // of keys a merge inserts are read ahead, not from the raw pages, and
    // the raw pages give back a block of slots for each block's worth of
    // key blocks past the bound (one block of slack, so that a key or two
    // held before each seek do not make the raw pages turn over).
    if (held_.full(t.keySize))
        while (raw_.slotCount() + held_.blocks() + 1 > rawPages_ + NsxRawPages::kBlockPages
               && raw_.releaseBlock()) {
        }
    held_.add(quint8(tag), recNo, reinterpret_cast<const unsigned char*>(key.constData()), t.keySize);
    lock.commit();
}

// The held keys go in tag by tag, each tag's in its order, one insert level
// each (as an append without holding would), so that consecutive keys meet
// the leaf the one before left decoded, and the leaves they reach are read
// ahead and written in runs.  A failure loses the keys not yet in: the
// session stays marked, and the next sole opener checks the tags.
void NsxFile::insertHeld()
{
    if (held_.count() == 0 || merging_)
        return;
    // A run of keys leaves the room of its blocks and of the pages it
    // decoded in the heap: given back after them (declared first, so it
    // runs last), not kept through whatever the process does next.
    struct ReturnMemory {
        bool many;
        ~ReturnMemory()
        {
            if (many)
                talvex::returnFreeMemory();
        }
    } const release{held_.count() >= kReadAheadKeys || held_.blocks() >= kReturnPages};
    // Taken out: the insert levels below hold none (their rollbacks leave
    // these be), and whatever happens they are gone when this ends.
    const HeldKeys held = std::exchange(held_, HeldKeys());
    const size_t count = held.count();
    // They keep the room they took from the raw pages until they are in.
    mergingBlocks_ = held.blocks();
    std::vector<quint32> order;
    merging_ = true;
    readAhead_ = count >= kReadAheadKeys;
    auto entryLess = [&](quint32 a, quint32 b) {
        const unsigned char* ea = held.at(a);
        const unsigned char* eb = held.at(b);
        if (ea[0] != eb[0])
            return ea[0] < eb[0];
        const NsxTagInfo& t = tags_[ea[0]];
        int c = compareKeys(ea + 5, eb + 5, t.keySize, t.keyType);
        if (c != 0)
            return c < 0;
        if (le32(ea + 1) != le32(eb + 1))
            return le32(ea + 1) < le32(eb + 1);
        return a < b; // in the order they were held (refs grow as keys come)
    };
    auto done = [&] {
        merging_ = false;
        mergingBlocks_ = 0;
        readAhead_ = false;
        freeReadAhead();
    };
    try {
        bool known = true;
        order.reserve(count);
        held.refs(order, [&](quint8 tag) {
            if (tag >= tags_.size()) {
                known = false;
                return 256;
            }
            return tags_[tag].keySize;
        });
        if (!known || order.size() != count)
            damaged(QStringLiteral("claves retenidas de etiquetas que ya no están"));
        if (count <= 16) {
            // The few of an append or two: sorted by insertion.
            for (size_t i = 1; i < order.size(); ++i)
                for (size_t j = i; j > 0 && entryLess(order[j], order[j - 1]); --j)
                    std::swap(order[j], order[j - 1]);
        } else {
            // In place (a stable sort takes a buffer of half the refs more).
            std::sort(order.begin(), order.end(), entryLess);
        }
        // A few keys (an append or two before a read) go in as one level;
        // a run takes a level a key, so that no level holds the images of
        // many pages.
        std::optional<Lock> level;
        if (count < kReadAheadKeys)
            level.emplace(*this, true);
        for (quint32 ref : order) {
            const unsigned char* e = held.at(ref);
            insertKeyBytes(int(e[0]), e + 5, le32(e + 1));
        }
        if (level)
            level->commit();
    } catch (...) {
        done();
        loseChanges({}); // the keys not yet in
        throw;
    }
    done();
}

void NsxFile::HeldKeys::add(quint8 tag, quint32 recNo, const unsigned char* key, int keySize)
{
    const size_t size = 5 + size_t(keySize);
    if (blocks_.empty() || used_ + size > kBlock) {
        if (!blocks_.empty())
            ends_.push_back(quint16(used_));
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlock));
        used_ = 0;
    }
    unsigned char* p = blocks_.back().get() + used_;
    p[0] = tag;
    put32(p + 1, recNo);
    std::memcpy(p + 5, key, size_t(keySize));
    used_ += size;
    bytes_ += size;
    ++count_;
}

void NsxFile::HeldKeys::truncate(const Mark& m)
{
    if (m.count >= count_)
        return;
    blocks_.resize(m.blocks);
    ends_.resize(m.blocks > 0 ? m.blocks - 1 : 0);
    used_ = m.used;
    bytes_ = m.bytes;
    count_ = m.count;
}

void NsxFile::splitIfNeeded(int tag, std::vector<PathFrame>& path)
{
    NsxTagInfo& t = tags_.at(size_t(tag));
    const int ks = t.keySize;
    for (size_t level = path.size(); level-- > 0;) {
        Page& p = *cache_.at(path[level].page);
        if (p.encodedSize() <= kPageSize)
            return;
        touch(p);
        const int n = p.count();
        const int m = n / 2;
        auto right = std::make_unique<Page>();
        right->leaf = p.leaf;
        right->tag = tag;
        right->keySize = ks;
        right->keyType = p.keyType;
        right->offset = allocPage();
        std::vector<unsigned char> sep(p.key(m), p.key(m) + ks);
        const quint32 sepRec = p.recNos[size_t(m)];
        // A leaf's body splits with it: the right half's entries stored as
        // they were (its first after the separator, the entry before it),
        // the left one what is left of the whole.
        int leftBody = -1, rightBody = -1;
        if (p.leaf && p.body >= 0) {
            rightBody = 0;
            for (int i = m + 1; i < n; ++i)
                rightBody += p.entryBody(i, p.key(i - 1));
            leftBody = p.body - p.entryBody(m, p.keyBefore(m)) - rightBody;
        }
        right->keys.assign(p.keys.begin() + ptrdiff_t(m + 1) * ks, p.keys.end());
        right->recNos.assign(p.recNos.begin() + m + 1, p.recNos.end());
        if (p.leaf)
            right->before = sep;
        if (!p.leaf)
            right->children.assign(p.children.begin() + m + 1, p.children.end());
        p.keys.resize(size_t(m) * ks);
        p.recNos.resize(size_t(m));
        // The left half keeps the first entries as they were stored (and the
        // entry inserted since, when it stayed there): still written from
        // the stored bytes (spliceInto).
        if (p.leaf && p.asStored && p.inserted >= m)
            p.inserted = -1;
        else if (!p.leaf)
            p.asStored = false;
        p.body = leftBody;
        right->body = rightBody;
        if (!p.leaf)
            p.children.resize(size_t(m) + 1);
        const quint32 rightOffset = right->offset;
        Page& r = *right;
        cache_[rightOffset] = std::move(right);
        markDirty(r);
        markDirty(p);
        if (level == 0) {
            auto root = std::make_unique<Page>();
            root->leaf = false;
            root->root = true;
            root->tag = tag;
            root->keySize = ks;
            root->keyType = p.keyType;
            root->offset = allocPage();
            root->children = {p.offset, rightOffset};
            root->insertAt(0, sep.data(), sepRec);
            p.root = false;
            t.rootPage = root->offset;
            Page& rr = *root;
            cache_[root->offset] = std::move(root);
            markDirty(rr);
            tagHeaderChanged(t);
            return;
        }
        Page& parent = *cache_.at(path[level - 1].page);
        const int j = path[level - 1].index;
        touch(parent);
        parent.insertAt(j, sep.data(), sepRec);
        parent.children.insert(parent.children.begin() + j + 1, rightOffset);
        markDirty(parent);
    }
}

bool NsxFile::removeKey(int tag, const QByteArray& key, quint32 recNo)
{
    Lock lock(*this, true);
    const NsxTagInfo& t = tags_.at(size_t(tag));
    if (key.size() != t.keySize)
        return false;
    const int ks = t.keySize;
    beginSession();
    std::vector<PathFrame> path;
    if (!findPath(tag, reinterpret_cast<const unsigned char*>(key.constData()), recNo, path, false))
        return false;
    Page& node = *cache_.at(path.back().page);
    const int i = path.back().index;
    touch(node);
    if (node.leaf) {
        node.eraseAt(i);
        markDirty(node);
    } else {
        // The key before the right subtree changes: its leftmost leaf, whose
        // first entry is stored against that key, is decoded now (with the
        // old key), stored against the new one below and written again.
        Page* first = nullptr;
        {
            std::vector<unsigned char> oldSep(node.key(i), node.key(i) + ks);
            quint32 off = node.children[size_t(i) + 1];
            for (int level = 0;; ++level) {
                if (level > kMaxDepth)
                    damaged(QStringLiteral("etiqueta %1: árbol demasiado profundo").arg(t.name));
                Page& c = page(tag, off, oldSep.data());
                if (c.leaf) {
                    markDirty(c);
                    first = &c;
                    break;
                }
                off = c.children[0];
            }
        }
        // Replace the key by its predecessor, the last key of the left subtree.
        std::vector<unsigned char> pred;
        for (size_t l = 0; l + 1 < path.size(); ++l) {
            const Page& a = *cache_.at(path[l].page);
            if (path[l].index > 0)
                pred.assign(a.key(path[l].index - 1), a.key(path[l].index - 1) + ks);
        }
        if (i > 0)
            pred.assign(node.key(i - 1), node.key(i - 1) + ks);
        path.back().index = i; // descend into child i
        quint32 off = node.children[size_t(i)];
        for (int level = 0;; ++level) {
            if (level > kMaxDepth)
                damaged(QStringLiteral("etiqueta %1: árbol demasiado profundo").arg(t.name));
            Page& c = page(tag, off, pred.empty() ? nullptr : pred.data());
            if (c.leaf) {
                if (c.count() == 0)
                    damaged(QStringLiteral("etiqueta %1: hoja vacía").arg(t.name));
                path.push_back({off, c.count() - 1});
                break;
            }
            path.push_back({off, c.count()});
            if (c.count() > 0)
                pred.assign(c.key(c.count() - 1), c.key(c.count() - 1) + ks);
            off = c.children.back();
        }
        Page& leaf = *cache_.at(path.back().page);
        touch(leaf);
        std::memcpy(node.keys.data() + size_t(i) * ks, leaf.key(leaf.count() - 1), size_t(ks));
        node.recNos[size_t(i)] = leaf.recNos.back();
        node.body = -1;
        node.asStored = false;
        first->setBefore(node.key(i));
        leaf.eraseAt(leaf.count() - 1);
        markDirty(node);
        markDirty(leaf);
    }
    Page& last = *cache_.at(path.back().page);
    if (last.count() == 0 && path.size() > 1)
        fixEmpty(tag, path);
    lock.commit();
    return true;
}

void NsxFile::fixEmpty(int tag, std::vector<PathFrame>& path)
{
    NsxTagInfo& t = tags_.at(size_t(tag));
    const int ks = t.keySize;
    while (!path.empty()) {
        Page& e = *cache_.at(path.back().page);
        if (e.count() > 0)
            return;
        if (path.size() == 1) {
            if (!e.leaf) {
                // The root lost its last key: its only child becomes the root.
                const quint32 child = e.children[0];
                const quint32 old = e.offset;
                Page& c = page(tag, child, nullptr);
                touch(c);
                c.root = true;
                markDirty(c);
                t.rootPage = child;
                tagHeaderChanged(t);
                freePage(old);
            }
            return;
        }
        const size_t pl = path.size() - 2;
        Page& parent = *cache_.at(path[pl].page);
        const int j = path[pl].index;
        // Predecessor of the parent's subtree, for decoding siblings.
        std::vector<unsigned char> parentPred;
        for (size_t l = 0; l < pl; ++l) {
            const Page& a = *cache_.at(path[l].page);
            if (path[l].index > 0)
                parentPred.assign(a.key(path[l].index - 1), a.key(path[l].index - 1) + ks);
        }
        const quint32 emptyOffset = e.offset;
        const bool leaf = e.leaf;
        const quint32 lower = leaf ? 0 : e.children[0];
        std::vector<unsigned char> sep;
        quint32 sepRec;
        quint32 siblingOffset;
        if (j > 0) {
            sep.assign(parent.key(j - 1), parent.key(j - 1) + ks);
            sepRec = parent.recNos[size_t(j - 1)];
            const unsigned char* ctx = j - 1 > 0 ? parent.key(j - 2)
                                                 : (parentPred.empty() ? nullptr : parentPred.data());
            siblingOffset = parent.children[size_t(j - 1)];
            Page& s = page(tag, siblingOffset, ctx);
            touch(s);
            touch(parent);
            s.insertAt(s.count(), sep.data(), sepRec);
            if (!leaf)
                s.children.push_back(lower);
            markDirty(s);
            parent.eraseAt(j - 1);
            parent.children.erase(parent.children.begin() + j);
            path[pl].index = j - 1;
        } else {
            sep.assign(parent.key(0), parent.key(0) + ks);
            sepRec = parent.recNos[0];
            siblingOffset = parent.children[1];
            Page& s = page(tag, siblingOffset, sep.data());
            touch(s);
            touch(parent);
            // The separator becomes the sibling's first key: the key before
            // the sibling is now the one before the parent's subtree.
            if (s.leaf)
                s.setBefore(parentPred.empty() ? nullptr : parentPred.data());
            s.insertAt(0, sep.data(), sepRec);
            if (!leaf)
                s.children.insert(s.children.begin(), lower);
            markDirty(s);
            parent.eraseAt(0);
            parent.children.erase(parent.children.begin());
            path[pl].index = 0;
        }
        markDirty(parent);
        freePage(emptyOffset);
        path.back() = {siblingOffset, 0};
        splitIfNeeded(tag, path);
        path.pop_back();
    }
}

// ---------------------------------------------------------------- reading

void NsxFile::walkInto(int tag, quint32 offset, const unsigned char* prev, int level, WalkState& state)
{
    const NsxTagInfo& t = tags_.at(size_t(tag));
    if (level >= kMaxDepth)
        damaged(QStringLiteral("etiqueta %1: árbol demasiado profundo").arg(t.name));
    // More pages entered than the file holds, or more keys: pages that lead
    // into one subtree again.
    if (++state.visits > pageBound() || state.entries > entryBound())
        damaged(QStringLiteral("etiqueta %1: páginas repetidas en el árbol").arg(t.name));
    // Copy what is needed: decoding children may evict the cache.
    const Page& p = page(tag, offset, prev);
    // A page entered again (a page copied over a branch page, a pointer
    // moved or doubled): some entries would come twice and others never.
    const size_t slot = offset / kPageSize;
    if (slot >= state.seen.size())
        state.seen.resize(slot + 1);
    if (state.seen[slot])
        repeatedPage(tag, offset);
    state.seen[slot] = true;
    const bool leaf = p.leaf;
    const int n = p.count();
    const int ks = t.keySize;
    std::vector<unsigned char> keys = p.keys;
    std::vector<quint32> recs = p.recNos;
    std::vector<quint32> children = p.children;
    // A leaf above or below the others (a leaf copied over a branch page):
    // the subtree it stands for is missing.
    if (leaf) {
        if (state.leafLevel >= 0 && state.leafLevel != level)
            damaged(QStringLiteral("etiqueta %1: hojas a distinta profundidad (página %2)").arg(t.name).arg(offset));
        state.leafLevel = level;
    }
    // Each entry follows the one before (a leaf copied over another repeats
    // entries after higher ones): keys ordered by their bytes by those
    // bytes, character keys in some one collation, since another engine's
    // may differ from this one's.
    const bool byBytes = orderedByBytes(t.keyType);
    auto put = [&](int i) {
        const unsigned char* k = keys.data() + size_t(i) * ks;
        const quint32 r = recs[size_t(i)];
        if (state.entries > 0
            && !(byBytes ? followsByBytes(state.last.data(), state.lastRec, k, r, ks)
                         : state.collation.follows(state.last.data(), state.lastRec, k, r, ks)))
            damaged(QStringLiteral("etiqueta %1: claves desordenadas (página %2)").arg(t.name).arg(offset));
        state.last.assign(k, k + ks);
        state.lastRec = r;
        ++state.entries;
        if (state.out)
            state.out->push_back({QByteArray(reinterpret_cast<const char*>(k), ks), r});
    };
    if (leaf) {
        for (int i = 0; i < n; ++i)
            put(i);
        return;
    }
    for (int i = 0; i <= n; ++i) {
        const unsigned char* pk = i == 0 ? prev : keys.data() + size_t(i - 1) * ks;
        walkInto(tag, children[size_t(i)], pk, level + 1, state);
        if (i < n)
            put(i);
    }
}

void NsxFile::repeatedPage(int tag, quint32 offset) const
{
    damaged(QStringLiteral("etiqueta %1: páginas repetidas en el árbol (página %2)")
                .arg(tags_.at(size_t(tag)).name)
                .arg(offset));
}

std::vector<NsxEntry> NsxFile::walk(int tag)
{
    Lock lock(*this, false);
    std::vector<NsxEntry> out;
    WalkState state;
    state.out = &out;
    walkInto(tag, tags_.at(size_t(tag)).rootPage, nullptr, 0, state);
    return out;
}

bool NsxFile::judgeOrder(int tag)
{
    Lock lock(*this, false);
    const NsxTagInfo& t = tags_.at(size_t(tag));
    const quint64 now = treeChanges() + 1;
    if (judgedAt_[t.headerPage] == now)
        return false;
    WalkState state;
    walkInto(tag, t.rootPage, nullptr, 0, state);
    judgedAt_[t.headerPage] = now;
    return true;
}

int NsxFile::depth(int tag)
{
    Lock lock(*this, false);
    int d = 0;
    quint32 off = tags_.at(size_t(tag)).rootPage;
    for (;;) {
        if (++d > kMaxDepth)
            damaged(QStringLiteral("árbol demasiado profundo"));
        const Page& p = page(tag, off, nullptr);
        if (p.leaf)
            return d;
        off = p.children[0];
    }
}

void NsxFile::verify(int tag)
{
    Lock lock(*this, false);
    const NsxTagInfo& t = tags_.at(size_t(tag));
    const std::vector<NsxEntry> all = walk(tag);
    // No empty page below the root (each page reached with the key before
    // it, which its leaves' first entries are stored against).
    struct Reach {
        quint32 offset;
        int level;
        std::vector<unsigned char> before;
    };
    std::vector<Reach> stack{{t.rootPage, 0, {}}};
    while (!stack.empty()) {
        const Reach r = std::move(stack.back());
        stack.pop_back();
        const Page& p = page(tag, r.offset, r.before.empty() ? nullptr : r.before.data());
        if (r.level > 0 && p.count() == 0)
            damaged(QStringLiteral("etiqueta %1: página %2 vacía").arg(t.name).arg(r.offset));
        if (!p.leaf)
            for (int i = 0; i <= p.count(); ++i)
                stack.push_back({p.children[size_t(i)], r.level + 1,
                                 i > 0 ? std::vector<unsigned char>(p.key(i - 1), p.key(i - 1) + p.keySize)
                                       : r.before});
    }
    for (size_t i = 1; i < all.size(); ++i) {
        int c = compareKeys(reinterpret_cast<const unsigned char*>(all[i - 1].key.constData()),
                            reinterpret_cast<const unsigned char*>(all[i].key.constData()), t.keySize,
                            t.keyType);
        if (c > 0 || (c == 0 && all[i - 1].recNo >= all[i].recNo))
            damaged(QStringLiteral("etiqueta %1: claves desordenadas en la posición %2").arg(t.name).arg(i));
    }
}

} // namespace xbase
