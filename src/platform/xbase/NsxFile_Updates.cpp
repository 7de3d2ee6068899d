// NsxFile: updates: key inserts (in stored bytes too), held keys of appends, splits, removals.
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxFileBytes.h"

#include "platform/base/Exceptions.h"
#include "platform/base/Memory.h"
#include "platform/xbase/Collation.h"

#include <algorithm>
#include <optional>
#include <cstring>

namespace xbase {

using namespace nsxbytes;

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

} // namespace xbase
