// NsxFile: tags: their headers, key lists, the bulk load of a new tree, a tag removed.
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxFileBytes.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstring>

namespace xbase {

using namespace nsxbytes;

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

// Pages of a new tree, gathered in a window of the file (grown to kRun as
// the tree needs it: a small tag takes a few pages) and written a run of
// consecutive pages at a time.  Pages may come out of order within the
// window: a branch page is numbered after its last child and written later,
// once the page after it at its level is numbered; pages the window holds no
// bytes for are never written from it (they may be another tag's).  Pages
// numbered before the window (a rebuild takes its freed pages last freed
// first, from the file's end down) are held apart, kLate at most, and
// written in order, a run of consecutive ones at a time.
class PageWriter {
public:
    explicit PageWriter(std::function<void(quint32, const unsigned char*, qsizetype)> write)
        : write_(std::move(write))
    {
    }
    // The zeroed room of the page at offset.
    unsigned char* slot(quint32 offset)
    {
        if (end_ > 0 && offset < start_) {
            if (late_.size() == kLate)
                flushLate();
            if (lateBytes_.empty())
                lateBytes_.resize(kLate * kPage);
            late_.push_back({offset, late_.size()});
            unsigned char* p = lateBytes_.data() + (late_.size() - 1) * kPage;
            std::memset(p, 0, kPage);
            return p;
        }
        if (end_ > 0 && size_t(offset - start_) + kPage > kRun)
            flush();
        if (end_ == 0)
            start_ = offset;
        const size_t at = size_t(offset - start_);
        if (at + kPage > buf_.size())
            buf_.resize(std::min(kRun, std::max({buf_.size() * 2, at + kPage, 8 * kPage})), 0);
        filled_[at / kPage] = true;
        end_ = std::max(end_, at + kPage);
        return buf_.data() + at;
    }
    void flush()
    {
        for (size_t p = 0; p * kPage < end_;) {
            if (!filled_[p]) {
                ++p;
                continue;
            }
            size_t q = p;
            while (q * kPage < end_ && filled_[q])
                filled_[q++] = false;
            write_(start_ + quint32(p * kPage), buf_.data() + p * kPage, qsizetype((q - p) * kPage));
            p = q;
        }
        std::memset(buf_.data(), 0, end_);
        end_ = 0;
        flushLate();
    }

private:
    static constexpr size_t kPage = NsxFile::kPageSize;
    static constexpr size_t kRun = 256 << 10;
    static constexpr size_t kLate = 64;
    struct Late {
        quint32 offset;
        size_t at; // its page in lateBytes_
    };
    void flushLate()
    {
        std::sort(late_.begin(), late_.end(), [](const Late& a, const Late& b) { return a.offset < b.offset; });
        if (!late_.empty() && run_.empty())
            run_.resize(kLate * kPage);
        for (size_t i = 0; i < late_.size();) {
            size_t j = i;
            do {
                std::memcpy(run_.data() + (j - i) * kPage, lateBytes_.data() + late_[j].at * kPage, kPage);
                ++j;
            } while (j < late_.size() && late_[j].offset == late_[j - 1].offset + kPage);
            write_(late_[i].offset, run_.data(), qsizetype((j - i) * kPage));
            i = j;
        }
        late_.clear();
    }

    std::function<void(quint32, const unsigned char*, qsizetype)> write_;
    std::vector<unsigned char> buf_;
    std::array<bool, kRun / kPage> filled_{};
    size_t end_ = 0; // bytes of the window up to its last page given
    quint32 start_ = 0;
    std::vector<Late> late_;
    std::vector<unsigned char> lateBytes_, run_;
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
        if (i == 0)
            tagMarked_ = false; // the next first tag's header is to be marked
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

} // namespace xbase
