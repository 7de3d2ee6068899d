// NsxFile: a decoded page: its entries, the bytes it is written as.
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxFileBytes.h"

#include <algorithm>
#include <cstring>

namespace xbase {

using namespace nsxbytes;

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

} // namespace xbase
