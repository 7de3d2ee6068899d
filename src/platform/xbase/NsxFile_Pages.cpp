// NsxFile: pages: changed pages written, pages taken and freed, the decoded
// cache, leaves and branch pages searched in their bytes, decoding.
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxFileBytes.h"

#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/FileHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace xbase {

using namespace nsxbytes;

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
                       quint32 recNo, bool after, unsigned char* keyOut, int& index, quint32& foundRecNo,
                       const Bounds* bounds)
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
    unsigned char lcpByte = 0;
    int pos = kLeafHeader;
    // What the scan looks for: the value, then (found) the key after the leaf.
    const unsigned char* target = key;
    int tlen = len;
    quint32 trec = recNo;
    bool tafter = after;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        if (lcp >= 0 && lcp < tlen) {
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
        if (lcp >= 0 && lcp < tlen && dup > lcp)
            continue; // below the key, as the entry before (past the bytes the loop above could read)
        const bool plain = !d || dlen == ks - dup || !hasEscape(d, dlen, int(p + avail - d));
        // Where the entry's first dup bytes are: k, or the key's first ones.
        const unsigned char* shared = kWhole ? k : target;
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
        // The entry follows the one before it: at the first byte it does
        // not share with it (the entries compared before it share their
        // first lcp bytes with the key and, with those stepped over since,
        // have lcpByte after them; the first entry comes after the key
        // before the leaf).  Else the leaf is out of its place (a page
        // copied over another), for the caller to judge.
        if (d && dup < tlen && (lcp < 0 ? prevKey != nullptr : dup <= lcp)) {
            const unsigned char eb = dlen == 0 ? fill : d[0] != 0xFF || plain ? d[0] : dlen < 3 || d[1] == 1 ? 0xFF : d[2];
            const unsigned char bb = lcp < 0 ? prevKey[dup] : dup < lcp ? target[dup] : lcpByte;
            if (eb != bb && (w ? w[eb] < w[bb] : eb < bb))
                return false;
        }
        // The first byte from those known equal to the key's that differs
        // orders the entry (by collation rank for character keys).
        int m = lcp < 0 ? 0 : std::min(dup, lcp);
        int c = 0;
        unsigned char atM = 0; // the entry's byte at m
        bool inK = false; // the entry is expanded in k
        if (plain && (d ? m >= dup : m >= tlen)) {
            const int stored = dup + dlen;
            while (m < tlen && m < stored && d[m - dup] == target[m])
                ++m;
            if (m >= stored)
                while (m < tlen && target[m] == fill)
                    ++m;
            if (m < tlen) {
                atM = m < stored ? d[m - dup] : fill;
                c = w ? int(w[atM]) - int(w[target[m]]) : int(atM) - int(target[m]);
            }
        } else {
            if (!expandTo(k))
                return false;
            inK = true;
            while (m < tlen && k[m] == target[m])
                ++m;
            if (m < tlen) {
                atM = k[m];
                c = w ? int(w[atM]) - int(w[target[m]]) : int(atM) - int(target[m]);
            }
        }
        if (c >= 0) {
            quint32 r = 0;
            for (int b = 0; b < rl; ++b)
                r |= quint32(entry[b]) << (8 * b);
            if (c == 0)
                c = tafter ? -1 : (r < trec ? -1 : (r > trec ? 1 : 0));
            if (c >= 0) {
                // Past the key after the leaf on the path: a leaf out of its
                // place, judged by the caller.
                if (found)
                    return false;
                if (inK)
                    std::memcpy(keyOut, k, size_t(ks));
                else if (!expandTo(keyOut))
                    return false;
                index = i;
                foundRecNo = r;
                if (!bounds || !bounds->high)
                    return true;
                if (!entryBefore(keyOut, r, bounds->high, bounds->highRec, ks, t.keyType))
                    return false;
                // The value found: the entries after it are not met.
                if (m >= tlen)
                    return true;
                // A miss: the entries after the one found, up to the leaf's
                // last, lie below the key after the leaf too (a leaf copied
                // over its neighbour whose entries took the leading bytes of
                // the key before their new place reaches past it): the same
                // scan, for that key, from the entry found (whole in k).
                found = true;
                std::memcpy(k, keyOut, size_t(ks));
                kWhole = true;
                target = bounds->high;
                tlen = ks;
                trec = bounds->highRec;
                tafter = false;
                lcp = sharedBytes(k, target, ks);
                lcpByte = lcp < ks ? k[lcp] : 0;
                continue;
            }
        }
        // Below the key.  An entry equal to it in its first tlen bytes may
        // share later bytes with the next one: k takes it whole.
        if (m >= tlen && !inK) {
            if (!expandTo(k))
                return false;
            inK = true;
        }
        kWhole = inK;
        lcp = m;
        lcpByte = atM;
    }
    return found;
}

bool NsxFile::scanBranch(int tag, quint32 offset, const unsigned char* key, int len, quint32 recNo, bool after,
                         int& index, quint32& child, unsigned char* predOut, bool& hasPred, bool* equal,
                         Bounds* bounds)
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
    // Its entries are in order (known to be the tag's): the first and the
    // last lie between the keys around it on the path.
    if (bounds && n > 0) {
        const unsigned char* first = b + kBranchHeader;
        const unsigned char* last = b + kBranchHeader + (n - 1) * entrySize;
        if ((bounds->low && !entryBefore(bounds->low, bounds->lowRec, first + 8, le32(first + 4), ks, t.keyType))
            || (bounds->high && !entryBefore(last + 8, le32(last + 4), bounds->high, bounds->highRec, ks, t.keyType)))
            return false;
    }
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
    if (bounds) {
        // The child's: the entries on either side of it, else the path's
        // (copied: a raw page may be dropped for the next one read).
        if (lo > 0) {
            const unsigned char* e = b + kBranchHeader + (lo - 1) * entrySize;
            std::memcpy(bounds->lowCopy, e + 8, size_t(ks));
            bounds->low = bounds->lowCopy;
            bounds->lowRec = le32(e + 4);
        }
        if (lo < n) {
            const unsigned char* e = b + kBranchHeader + lo * entrySize;
            std::memcpy(bounds->highCopy, e + 8, size_t(ks));
            bounds->high = bounds->highCopy;
            bounds->highRec = le32(e + 4);
        }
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
        page->ordered = true;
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
        bool ordered = true;
        for (int i = 0; i < n; ++i) {
            page->children[size_t(i) + 1] = le32(e);
            page->recNos[size_t(i)] = le32(e + 4);
            std::memcpy(page->keys.data() + size_t(i) * ks, e + 8, size_t(ks));
            if (i > 0)
                ordered &= entryBefore(e + 8 - (ks + 8), le32(e - 4), e + 8, le32(e + 4), ks, t.keyType);
            e += ks + 8;
        }
        page->ordered = ordered;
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
        // Whether each entry follows the one before (the first the key
        // before the leaf): at the first byte it does not share with it,
        // in the stored bytes where it can (see Bytes16).
        const unsigned char* const rank = t.keyType == quint16(0x0400) ? Collation::weights() : nullptr;
        bool ordered = true;
        quint32 prevRec = 0;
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
                // The key before again: a higher record (the first entry's
                // is the branch key's, not known here).
                ordered &= i == 0 || prevRec < r;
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
                    if (after && dup < ks) {
                        const unsigned char nb = len > 0 ? d[0] : fill;
                        const unsigned char pb = wide ? byteOf(cur, dup) : prev[dup];
                        if (nb != pb)
                            ordered &= rank ? rank[nb] > rank[pb] : nb > pb;
                        else
                            ordered &= followsSlowly(prev, i > 0 ? prevRec : 0, d - dup, dup, len, fill, r, ks,
                                                     t.keyType);
                    }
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
                    if (after && dup < ks) {
                        const int c = compareKeys(prev, k, ks, t.keyType);
                        ordered &= c < 0 || (c == 0 && (i == 0 || prevRec < r));
                    }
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
            prevRec = r;
            prev = k;
            pos += size;
        }
        page->ordered = ordered;
        if (wide && n > 0)
            std::memcpy(page->keys.data(), expanded, size_t(n) * ks);
        page->body = body;
        page->asStored = same && rl == recNoLength(maxRec);
        // Known to be ours with the count of its bytes right (bytes this
        // engine wrote are its own even where the check above cannot tell:
        // a key with a run stored whole, RLE being no shorter).
        if (page->asStored && page->ordered && le16(p + 4) == pos)
            setKnown(offset, leafOf(tag));
    } else {
        damaged(QStringLiteral("etiqueta %1: página %2 de tipo %3").arg(t.name).arg(offset).arg(int(p[0])));
    }
    if (!page->leaf && page->ordered)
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

} // namespace xbase
