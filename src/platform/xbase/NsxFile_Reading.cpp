// NsxFile: reading a tree whole: the walk, its depth, its check.
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxFileBytes.h"

#include <cstring>

namespace xbase {

using namespace nsxbytes;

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
    // Each entry names a record the tag holds no other entry of (a leaf
    // copied over another whose entries take their leading bytes from the
    // key before their new place comes in order, with its records twice and
    // those of the leaf it replaced missing), except in a tag of several
    // keys a record.
    const bool byBytes = orderedByBytes(t.keyType);
    const bool onceEach = state.recordsOnce && !(t.flags & kMultiKeyFlag);
    auto put = [&](int i) {
        const unsigned char* k = keys.data() + size_t(i) * ks;
        const quint32 r = recs[size_t(i)];
        if (state.entries > 0
            && !(byBytes ? followsByBytes(state.last.data(), state.lastRec, k, r, ks)
                         : state.collation.follows(state.last.data(), state.lastRec, k, r, ks)))
            damaged(QStringLiteral("etiqueta %1: claves desordenadas (página %2)").arg(t.name).arg(offset));
        if (onceEach && !state.records.meet(r))
            damaged(QStringLiteral("etiqueta %1: el registro %2 tiene dos entradas (página %3)")
                        .arg(t.name)
                        .arg(r)
                        .arg(offset));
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

std::vector<NsxEntry> NsxFile::walk(int tag, bool recordsOnce)
{
    Lock lock(*this, false);
    std::vector<NsxEntry> out;
    WalkState state;
    state.out = &out;
    state.recordsOnce = recordsOnce;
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

int NsxFile::leafDepth(int tag)
{
    const quint32 root = tags_.at(size_t(tag)).rootPage;
    if (leafDepths_.size() <= size_t(tag))
        leafDepths_.resize(size_t(tag) + 1, {0, 0});
    const std::pair<quint32, int> known = leafDepths_[size_t(tag)];
    if (known.first != root || known.second == 0) {
        // The first leaf's depth is the one every leaf is judged by, and
        // the last leaf's must agree: a page copied over a branch page on
        // the path to the first leaf (a leaf, or a branch page of a lower
        // level) would otherwise set that depth, and the seeks through it
        // would find their leaves as deep as it.
        const int first = depth(tag);
        if (lastLeafDepth(tag) != first)
            damaged(QStringLiteral("etiqueta %1: hojas a distinta profundidad").arg(tags_.at(size_t(tag)).name));
        if (leafDepths_.size() <= size_t(tag)) // (a reread header drops what is known)
            leafDepths_.resize(size_t(tag) + 1, {0, 0});
        leafDepths_[size_t(tag)] = {root, first};
    }
    return leafDepths_[size_t(tag)].second;
}

int NsxFile::lastLeafDepth(int tag)
{
    Lock lock(*this, false);
    const int ks = tags_.at(size_t(tag)).keySize;
    quint32 off = tags_.at(size_t(tag)).rootPage;
    unsigned char buf[kPageSize];
    for (int d = 1;; ++d) {
        if (d > kMaxDepth)
            damaged(QStringLiteral("árbol demasiado profundo"));
        // The page's kind and last child from its bytes, as the file or this
        // level holds them, not decoded: the path is not kept in the caches
        // (a seek there later reads it under the lock like any other).
        const unsigned char* p = nullptr;
        if (const auto it = cache_.find(off); it != cache_.end()) {
            const Page& page = *it->second;
            if (page.tag != tag)
                damaged(QStringLiteral("etiqueta %1: página %2 de otra etiqueta").arg(tags_.at(size_t(tag)).name).arg(off));
            if (page.leaf)
                return d;
            off = page.children[size_t(page.count())];
            continue;
        }
        if (off == 0 || off % kPageSize || quint64(off) + kPageSize > std::min<quint64>(actualSize_, fileSize_)) {
            page(tag, off, nullptr); // reports the damage
        } else if (const PendingPage* pending = pendingOf(off)) {
            p = pending->bytes.data();
        } else if (rawInto(off, buf)) {
            p = buf;
        } else {
            if (optimistic_)
                confirmRead();
            readRawInto(off, buf);
            p = buf;
        }
        const int n = p ? le16(p + 2) : -1;
        if (!p || (p[0] != 0 && p[0] != 1 && p[0] != 2 && p[0] != 3)
            || (p[0] <= 1 && kBranchHeader + qint64(n) * (ks + 8) > kPageSize)) {
            const Page& page = this->page(tag, off, nullptr); // reports the damage
            if (page.leaf)
                return d;
            off = page.children[size_t(page.count())];
            continue;
        }
        if (p[0] >= 2)
            return d;
        off = n > 0 ? le32(p + kBranchHeader + (n - 1) * (ks + 8)) : le32(p + 4);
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
