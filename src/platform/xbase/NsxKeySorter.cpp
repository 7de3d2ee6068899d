#include "platform/xbase/NsxKeySorter.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"

#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace xbase {

namespace {

constexpr size_t kRunBuffer = 64 * 1024;

} // namespace

// The packed keys held: one block, grown up to the room the budget leaves
// (a room of the same size for every kind of key, so that the block freed by
// one build fits the next one's).
template <class Item>
class NsxKeySorter::PackedKeys {
public:
    explicit PackedKeys(size_t roomBytes) : roomBytes_(roomBytes) {}
    ~PackedKeys() { std::free(data_); }
    PackedKeys(const PackedKeys&) = delete;
    PackedKeys& operator=(const PackedKeys&) = delete;

    size_t size() const { return n_; }
    Item* data() { return data_; }
    const Item* data() const { return data_; }
    Item* begin() { return data_; }
    Item* end() { return data_ + n_; }
    Item& operator[](size_t i) { return data_[i]; }
    void clear() { n_ = 0; }
    void truncate(size_t n) { n_ = std::min(n, n_); }
    void reserve(size_t items)
    {
        if (items > cap_)
            growTo(items);
    }
    void push_back(const Item& item)
    {
        if (n_ == cap_)
            growTo(std::max<size_t>(4096, cap_ * 2));
        data_[n_++] = item;
    }

private:
    void growTo(size_t items)
    {
        const size_t full = roomBytes_ / sizeof(Item);
        const size_t want = items >= full ? roomBytes_ : items * sizeof(Item);
        const size_t bytes = std::max(want, sizeof(Item));
        auto* block = static_cast<Item*>(std::malloc(bytes));
        if (!block)
            throw std::bad_alloc();
        if (n_ > 0)
            std::memcpy(static_cast<void*>(block), data_, n_ * sizeof(Item));
        std::free(data_);
        data_ = block;
        cap_ = bytes / sizeof(Item);
    }

    size_t roomBytes_;
    Item* data_ = nullptr;
    size_t cap_ = 0;
    size_t n_ = 0;
};

// A sorted run in the temporary file.  Keys of up to 16 bytes: the packed
// items as held.  Longer keys: entries of the two packed words, the bytes
// past the 16th (as they are in the key) and the record number, in this
// machine's byte order.
struct NsxKeySorter::Run {
    bool inMemory = false; // the keys still held (offset: the next one)
    qint64 offset = 0;   // next unread byte in the file
    quint64 left = 0;    // entries not yet read into buf
    std::vector<unsigned char> buf;
    size_t at = 0;       // next entry in buf
    size_t held = 0;     // entries in buf
};

NsxKeySorter::NsxKeySorter(int keySize, quint16 keyType, bool unique, size_t memoryBudget, const QString& tempDir)
    : keySize_(keySize), keyType_(keyType), unique_(unique),
      weights_(keyType == 0x0400 ? Collation::weights() : nullptr),
      sequence_(keyType == 0x0400 ? Collation::sequence() : nullptr), tempDir_(tempDir)
{
    const size_t per = bytesPerKey(keySize);
    // Packed keys: the radix sort's room comes out of the budget too (at
    // most an eighth of it); what is left holds the keys.
    const size_t scratchBytes = std::min(kRadixScratch * sizeof(Packed1), memoryBudget / 8);
    scratchItems_ = scratchBytes / per;
    scratchBytes_ = scratchBytes;
    capacity_ = std::max<size_t>(2, (memoryBudget - scratchBytes) / per);
    const size_t room = keySize > 16 ? capacity_ * sizeof(Packed2)
                                     : std::max(memoryBudget - scratchBytes, capacity_ * per);
    if (keySize <= 8)
        packed1_ = std::make_unique<PackedKeys<Packed1>>(room);
    else
        packed2_ = std::make_unique<PackedKeys<Packed2>>(room);
}

NsxKeySorter::~NsxKeySorter() = default;

size_t NsxKeySorter::runBufferBytes() const
{
    // The merge reads each run through a buffer of its own, all of them
    // within the room the radix sort had.
    return std::min(kRunBuffer, std::max<size_t>(scratchBytes_ / std::max<size_t>(1, runs_.size()), 1024));
}

void NsxKeySorter::reserve(size_t n)
{
    n = std::min(n, capacity_);
    if (keySize_ <= 8)
        packed1_->reserve(n);
    else
        packed2_->reserve(n);
    if (keySize_ > 16)
        tails_.reserve(n * size_t(keySize_ - 16));
}

size_t NsxKeySorter::held() const
{
    return keySize_ <= 8 ? packed1_->size() : packed2_->size();
}

template <class Item>
void NsxKeySorter::addPacked(PackedKeys<Item>& items, const char* key, quint32 recNo)
{
    const auto* k = reinterpret_cast<const unsigned char*>(key);
    // The key's first bytes (their ranks for character keys), zero-padded.
    constexpr bool two = std::is_same_v<Item, Packed2>;
    constexpr int kBytes = two ? 16 : 8;
    unsigned char b[kBytes] = {};
    if (keySize_ >= kBytes) {
        if (weights_)
            for (int i = 0; i < kBytes; ++i)
                b[i] = weights_[k[i]];
        else
            std::memcpy(b, k, kBytes);
    } else {
        for (int i = 0; i < keySize_; ++i)
            b[i] = weights_ ? weights_[k[i]] : k[i];
    }
    Item item{};
    item.p1 = qFromBigEndian<quint64>(b);
    if constexpr (two)
        item.p2 = qFromBigEndian<quint64>(b + 8);
    item.rec = recNo;
    items.push_back(item);
}

void NsxKeySorter::add(const char* key, quint32 recNo)
{
    recordCount_ = std::max(recordCount_, recNo);
    if (held() >= capacity_)
        spill();
    if (keySize_ <= 8)
        addPacked(*packed1_, key, recNo);
    else if (keySize_ <= 16)
        addPacked(*packed2_, key, recNo);
    else
        addLong(key, recNo);
}

void NsxKeySorter::addLong(const char* key, quint32 recNo)
{
    const size_t at = packed2_->size();
    addPacked(*packed2_, key, recNo);
    (*packed2_)[at].tail = quint32(at);
    const size_t n = size_t(keySize_ - 16);
    if (tails_.size() < (at + 1) * n)
        tails_.resize((at + 1) * n); // within the room reserve() gave
    std::memcpy(tails_.data() + at * n, key + 16, n);
}

namespace {

template <class Item>
constexpr bool kSorterTwoWords = std::is_same_v<Item, NsxKeySorter::Packed2>;

// <0, 0, >0: two keys' bytes past the 16th (n of them, as they are in the
// keys) in the tree's order: at the first byte that differs, found eight at
// a time, by its rank in w (nullptr: by its value).
inline int compareTails(const unsigned char* a, const unsigned char* b, size_t n, const unsigned char* w)
{
    // Eight bytes at a time, the last eight overlapping those before.
    size_t i = 0;
    for (;;) {
        if (n < 8) {
            while (i < n && a[i] == b[i])
                ++i;
            if (i == n)
                return 0;
            break;
        }
        if (i + 8 > n) {
            if (i == n)
                return 0;
            i = n - 8;
        }
        quint64 x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            i += size_t(std::countr_zero(qFromLittleEndian(x ^ y))) / 8;
            break;
        }
        i += 8;
    }
    return w ? int(w[a[i]]) - int(w[b[i]]) : int(a[i]) - int(b[i]);
}

template <class Item>
inline bool sorterKeyEqual(const Item& a, const Item& b)
{
    if constexpr (kSorterTwoWords<Item>)
        return a.p1 == b.p1 && a.p2 == b.p2;
    return a.p1 == b.p1;
}

template <class Item>
inline bool sorterLess(const Item& a, const Item& b)
{
    if (a.p1 != b.p1)
        return a.p1 < b.p1;
    if constexpr (kSorterTwoWords<Item>) {
        if (a.p2 != b.p2)
            return a.p2 < b.p2;
    }
    return a.rec < b.rec;
}

// Byte d of the packed key, most significant first.
template <class Item>
inline unsigned sorterDigit(const Item& it, int d)
{
    if constexpr (kSorterTwoWords<Item>) {
        if (d >= 8)
            return unsigned(it.p2 >> (56 - 8 * (d - 8))) & 0xFF;
    }
    return unsigned(it.p1 >> (56 - 8 * d)) & 0xFF;
}

template <class Item>
void sorterInsertion(Item* a, size_t n)
{
    for (size_t i = 1; i < n; ++i) {
        const Item v = a[i];
        size_t j = i;
        for (; j > 0 && sorterLess(v, a[j - 1]); --j)
            a[j] = a[j - 1];
        a[j] = v;
    }
}

// The first of key bytes d.. digits-1 in which the n items (n > 0) differ,
// digits when they share them all.
template <class Item>
int sorterFirstDiffering(const Item* a, size_t n, int d, int digits)
{
    quint64 x1 = 0, x2 = 0;
    for (size_t i = 1; i < n; ++i) {
        x1 |= a[i].p1 ^ a[0].p1;
        if constexpr (kSorterTwoWords<Item>)
            x2 |= a[i].p2 ^ a[0].p2;
    }
    // Bytes before d are shared already.
    int first = x1 ? std::countl_zero(x1) / 8 : 8 + (x2 ? std::countl_zero(x2) / 8 : 8);
    return std::min(std::max(first, d), digits);
}

// Radix sort of n items by key bytes d.. digits-1, then by record number,
// from the most significant byte: each range is split by its first byte in
// which the keys differ (found in one pass when one byte is shared), and
// each part sorted by the next bytes; ranges of a few keys are sorted by
// insertion.  Long random keys are told apart by their first bytes, so few
// passes are made over them.  Ranges that fit the room (other, of the
// range's size) are split into it and back, turn about: the result lands in
// a (inA) or in other, never copied between them but for a few keys.
template <class Item>
void sorterSplit(Item* a, Item* other, size_t n, int d, int digits, bool inA)
{
    for (;;) {
        if (n <= 32 || d >= digits) {
            if (n <= 32)
                sorterInsertion(a, n);
            else // one key: by record number
                std::sort(a, a + n, [](const Item& x, const Item& y) { return x.rec < y.rec; });
            if (!inA)
                std::memcpy(static_cast<void*>(other), a, n * sizeof(Item));
            return;
        }
        size_t count[256] = {};
        for (size_t i = 0; i < n; ++i)
            ++count[sorterDigit(a[i], d)];
        if (count[sorterDigit(a[0], d)] == n) {
            d = sorterFirstDiffering(a, n, d + 1, digits);
            continue;
        }
        size_t next[256];
        size_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            next[b] = sum;
            sum += count[b];
        }
        for (size_t i = 0; i < n; ++i)
            other[next[sorterDigit(a[i], d)]++] = a[i];
        // The parts are in other now: sorted there, their result is wanted
        // in the other buffer from the one they are in when inA is set.
        size_t from = 0;
        for (int b = 0; b < 256; ++b) {
            if (count[b] == 1 && inA)
                a[from] = other[from];
            else if (count[b] > 0)
                sorterSplit(other + from, a + from, count[b], d + 1, digits, !inA);
            from += count[b];
        }
        return;
    }
}

// Radix sort by key bytes d.. digits-1, then by record number.  Ranges that
// fit tmp (tmpSize items) go through sorterSplit; larger ones are first
// split in place (buckets permuted by cycles) by their first byte in which
// the keys differ.
template <class Item>
void sorterRadix(Item* a, size_t n, int d, int digits, Item* tmp, size_t tmpSize)
{
    for (;;) {
        if (n <= tmpSize || n <= 32) {
            sorterSplit(a, tmp, n, d, digits, true);
            return;
        }
        if (d >= digits) { // one key: by record number
            std::sort(a, a + n, [](const Item& x, const Item& y) { return x.rec < y.rec; });
            return;
        }
        size_t count[256] = {};
        for (size_t i = 0; i < n; ++i)
            ++count[sorterDigit(a[i], d)];
        if (count[sorterDigit(a[0], d)] == n) {
            d = sorterFirstDiffering(a, n, d + 1, digits);
            continue;
        }
        size_t next[256], end[256];
        size_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            next[b] = sum;
            sum += count[b];
            end[b] = sum;
        }
        for (unsigned b = 0; b < 256; ++b) {
            while (next[b] < end[b]) {
                Item v = a[next[b]];
                unsigned vb = sorterDigit(v, d);
                while (vb != b) {
                    std::swap(v, a[next[vb]++]);
                    vb = sorterDigit(v, d);
                }
                a[next[b]++] = v;
            }
        }
        size_t from = 0;
        for (int b = 0; b < 256; ++b) {
            if (count[b] > 1)
                sorterRadix(a + from, count[b], d + 1, digits, tmp, tmpSize);
            from += count[b];
        }
        return;
    }
}

} // namespace

template <class Item>
void NsxKeySorter::sortPacked(PackedKeys<Item>& items)
{
    std::vector<Item>& tmp = [&]() -> std::vector<Item>& {
        if constexpr (kSorterTwoWords<Item>)
            return scratch2_;
        else
            return scratch1_;
    }();
    tmp.resize(std::min(items.size(), scratchItems_));
    sorterRadix(items.data(), items.size(), 0, std::min(keySize_, kSorterTwoWords<Item> ? 16 : 8), tmp.data(),
                tmp.size());
    if (unique_) // the first record of each key
        items.truncate(size_t(std::unique(items.begin(), items.end(), sorterKeyEqual<Item>) - items.begin()));
}

void NsxKeySorter::openTemp()
{
    if (temp_)
        return;
    const QString dir = tempDir_.isEmpty() ? QDir::tempPath() : tempDir_;
    temp_ = std::make_unique<QTemporaryFile>(QDir(dir).filePath(QStringLiteral("tvxsortXXXXXX.tmp")));
    if (!temp_->open())
        throw talvex::EMessageAbort(QStringLiteral("No se puede crear el fichero temporal de ordenación en \"%1\"").arg(dir));
}

template <class Item>
void NsxKeySorter::spillPacked(PackedKeys<Item>& items)
{
    sortPacked(items);
    writeRunBytes(items.size(), items.data(), items.size() * sizeof(Item));
    items.clear(); // the room stays for the next run
}

void NsxKeySorter::spill()
{
    if (keySize_ <= 8) {
        spillPacked(*packed1_);
        return;
    }
    if (keySize_ <= 16) {
        spillPacked(*packed2_);
        return;
    }
    spillLong();
}

// Keys over 16 bytes: radix sorted by their first 16 bytes and record
// number, then the keys that share those bytes put in the order of the rest
// (few and mostly in order already).
void NsxKeySorter::sortLong()
{
    PackedKeys<Packed2>& items = *packed2_;
    scratch2_.resize(std::min(items.size(), scratchItems_));
    sorterRadix(items.data(), items.size(), 0, 16, scratch2_.data(), scratch2_.size());
    const size_t n = size_t(keySize_ - 16);
    const unsigned char* w = weights_;
    auto tailCmp = [&](const Packed2& a, const Packed2& b) {
        return compareTails(tailOf(a), tailOf(b), n, w);
    };
    auto less = [&](const Packed2& a, const Packed2& b) {
        const int c = tailCmp(a, b);
        return c != 0 ? c < 0 : a.rec < b.rec;
    };
    const size_t count = items.size();
    for (size_t i = 0; i < count;) {
        size_t j = i + 1;
        bool ordered = true;
        for (; j < count && sorterKeyEqual(items[j], items[i]); ++j)
            ordered = ordered && tailCmp(items[j - 1], items[j]) <= 0;
        if (!ordered)
            std::sort(items.begin() + i, items.begin() + j, less);
        i = j;
    }
    if (unique_) // the first record of each key
        items.truncate(size_t(std::unique(items.begin(), items.end(),
                                          [&](const Packed2& a, const Packed2& b) {
                                              return sorterKeyEqual(a, b) && tailCmp(a, b) == 0;
                                          })
                              - items.begin()));
}

// Keys over 16 bytes as run entries (see Run): items first ..
// first+count-1 of the keys held into out.
void NsxKeySorter::encodeLong(size_t first, size_t count, unsigned char* out) const
{
    const PackedKeys<Packed2>& items = *packed2_;
    const size_t ks = size_t(keySize_);
    const size_t n = ks - 16;
    for (size_t i = first; i < first + count; ++i, out += ks + 4) {
        const Packed2& it = items.data()[i];
        std::memcpy(out, &it.p1, 8);
        std::memcpy(out + 8, &it.p2, 8);
        std::memcpy(out + 16, tailOf(it), n);
        std::memcpy(out + ks, &it.rec, 4);
    }
}

void NsxKeySorter::spillLong()
{
    sortLong();
    PackedKeys<Packed2>& items = *packed2_;
    const size_t entry = size_t(keySize_) + 4;
    const size_t block = std::max<size_t>(1, kRunBuffer / entry);
    std::vector<unsigned char> out(block * entry);
    openTemp();
    auto run = std::make_unique<Run>();
    run->offset = temp_->size();
    run->left = items.size();
    if (!temp_->seek(run->offset))
        throw talvex::EMessageAbort(QStringLiteral("No se puede escribir el fichero temporal de ordenación \"%1\"")
                                        .arg(temp_->fileName()));
    for (size_t i = 0; i < items.size(); i += block) {
        const size_t m = std::min(block, items.size() - i);
        encodeLong(i, m, out.data());
        if (temp_->write(reinterpret_cast<const char*>(out.data()), qint64(m * entry)) != qint64(m * entry))
            throw talvex::EMessageAbort(QStringLiteral("No se puede escribir el fichero temporal de ordenación \"%1\"")
                                            .arg(temp_->fileName()));
    }
    runs_.push_back(std::move(run));
    ++spilled_;
    items.clear(); // the room stays for the next run
}

void NsxKeySorter::writeRunBytes(quint64 entries, const void* data, size_t size)
{
    openTemp();
    auto run = std::make_unique<Run>();
    run->offset = temp_->size();
    run->left = entries;
    if (!temp_->seek(run->offset) || temp_->write(static_cast<const char*>(data), qint64(size)) != qint64(size))
        throw talvex::EMessageAbort(QStringLiteral("No se puede escribir el fichero temporal de ordenación \"%1\"")
                                        .arg(temp_->fileName()));
    runs_.push_back(std::move(run));
    ++spilled_;
}

void NsxKeySorter::readAt(qint64 offset, void* data, size_t size)
{
    if (!temp_->seek(offset) || temp_->read(static_cast<char*>(data), qint64(size)) != qint64(size))
        throw talvex::EMessageAbort(QStringLiteral("No se puede leer el fichero temporal de ordenación \"%1\"")
                                        .arg(temp_->fileName()));
}

template <class Item>
void NsxKeySorter::unpack(const Item& it)
{
    constexpr bool two = std::is_same_v<Item, Packed2>;
    if constexpr (two) {
        if (keySize_ > 16) {
            unpackLong(it.p1, it.p2, tailOf(it));
            return;
        }
    }
    // The packed words as the key's bytes (their ranks for character keys).
    unsigned char b[two ? 16 : 8];
    qToBigEndian<quint64>(it.p1, b);
    if constexpr (two)
        qToBigEndian<quint64>(it.p2, b + 8);
    unsigned char* o = out_.data();
    const int n = keySize_;
    if (const unsigned char* s = sequence_) {
        for (int i = 0; i < n; ++i)
            o[i] = s[b[i]];
    } else {
        std::memcpy(o, b, size_t(n));
    }
}

void NsxKeySorter::unpackLong(quint64 p1, quint64 p2, const unsigned char* tail)
{
    unsigned char* o = out_.data();
    if (sequence_) {
        unsigned char ranks[16];
        qToBigEndian<quint64>(p1, ranks);
        qToBigEndian<quint64>(p2, ranks + 8);
        const unsigned char* s = sequence_;
        for (int b = 0; b < 16; ++b)
            o[b] = s[ranks[b]];
    } else {
        qToBigEndian<quint64>(p1, o);
        qToBigEndian<quint64>(p2, o + 8);
    }
    std::memcpy(o + 16, tail, size_t(keySize_ - 16));
}

// The sorted runs of packed keys: those in the temporary file, read a block
// at a time, and the last one still in memory, merged through a tree of
// losers (each key given meets one run's key per level).
template <class Item>
struct NsxKeySorter::PackedMerge {
    struct Source {
        const Item* at = nullptr;
        const Item* end = nullptr;
        qint64 offset = 0;   // next unread byte in the file
        quint64 left = 0;    // items not yet read
        bool done = false;   // no key left
        std::vector<Item> buf;
    };
    std::vector<Source> sources;
    std::vector<int> tree;   // tree[0] the source with the least key, the losers above it
    Item last{};             // unique: the last key given
    bool haveLast = false;

    bool less(int a, int b) const
    {
        const Source& x = sources[size_t(a)];
        const Source& y = sources[size_t(b)];
        if (x.done || y.done)
            return !x.done;
        return sorterLess(*x.at, *y.at);
    }
    // Source r took its next key: it meets the losers on its way to the
    // root (a slot still empty, while the tree is built, keeps it).
    void replay(int r)
    {
        const int k = int(sources.size());
        int winner = r;
        for (int t = (r + k) / 2; t > 0; t /= 2) {
            int& loser = tree[size_t(t)];
            if (loser < 0) {
                loser = winner;
                return;
            }
            if (less(loser, winner))
                std::swap(loser, winner);
        }
        tree[0] = winner;
    }
};

template <class Item>
bool NsxKeySorter::refillPacked(PackedMergeSource<Item>& src)
{
    if (src.at == src.end && src.left > 0) {
        const size_t n = size_t(std::min<quint64>(src.left, src.buf.size()));
        readAt(src.offset, src.buf.data(), n * sizeof(Item));
        src.offset += qint64(n * sizeof(Item));
        src.left -= n;
        src.at = src.buf.data();
        src.end = src.at + n;
    }
    src.done = src.at == src.end;
    return !src.done;
}

template <class Item>
void NsxKeySorter::finishPacked(PackedKeys<Item>& items, std::unique_ptr<PackedMerge<Item>>& merge)
{
    sortPacked(items);
    if (runs_.empty())
        return;
    temp_->flush();
    // The radix sort's room is free now: the runs' buffers take it.
    std::vector<Item>& scratch = [&]() -> std::vector<Item>& {
        if constexpr (kSorterTwoWords<Item>)
            return scratch2_;
        else
            return scratch1_;
    }();
    std::vector<Item>().swap(scratch);
    merge = std::make_unique<PackedMerge<Item>>();
    const size_t block = std::max<size_t>(1, runBufferBytes() / sizeof(Item));
    PackedMerge<Item>& m = *merge;
    m.sources.resize(runs_.size() + 1);
    for (size_t i = 0; i < runs_.size(); ++i) {
        auto& src = m.sources[i];
        src.offset = runs_[i]->offset;
        src.left = runs_[i]->left;
        src.buf.resize(size_t(std::min<quint64>(src.left, block)));
    }
    auto& mem = m.sources.back();
    mem.at = items.data();
    mem.end = items.data() + items.size();
    m.tree.assign(m.sources.size(), -1);
    for (size_t i = 0; i < m.sources.size(); ++i) {
        refillPacked<Item>(m.sources[i]);
        m.replay(int(i));
    }
}

template <class Item>
bool NsxKeySorter::nextPacked(PackedKeys<Item>& items, PackedMerge<Item>* merge, quint32& recNo)
{
    if (!merge) {
        if (pos_ >= items.size())
            return false;
        unpack(items[pos_]);
        recNo = items[pos_].rec;
        ++pos_;
        return true;
    }
    PackedMerge<Item>& m = *merge;
    for (;;) {
        const int top = m.tree[0];
        auto& src = m.sources[size_t(top)];
        if (src.done)
            return false;
        const Item it = *src.at++;
        refillPacked<Item>(src);
        m.replay(top);
        if (unique_ && m.haveLast && sorterKeyEqual(it, m.last))
            continue;
        m.last = it;
        m.haveLast = true;
        unpack(it);
        recNo = it.rec;
        return true;
    }
}

void NsxKeySorter::readInto(Run& run)
{
    const size_t entry = size_t(keySize_) + 4;
    const quint64 n = std::min<quint64>(run.left, std::max<size_t>(1, runBufferBytes() / entry));
    run.buf.resize(size_t(n) * entry);
    run.at = 0;
    run.held = size_t(n);
    run.left -= n;
    if (!temp_->seek(run.offset)
        || temp_->read(reinterpret_cast<char*>(run.buf.data()), qint64(run.buf.size())) != qint64(run.buf.size()))
        throw talvex::EMessageAbort(QStringLiteral("No se puede leer el fichero temporal de ordenación \"%1\"")
                                        .arg(temp_->fileName()));
    run.offset += qint64(run.buf.size());
}

void NsxKeySorter::advanceLong(int r)
{
    Run& run = *runs_[size_t(r)];
    LongHead& h = heads_[size_t(r)];
    if (run.inMemory) {
        if (run.left == 0) {
            h = {~0ull, ~0ull, nullptr, 0, true};
            return;
        }
        const Packed2& it = (*packed2_)[size_t(run.offset)];
        ++run.offset;
        --run.left;
        h = {it.p1, it.p2, tailOf(it), it.rec, false};
        return;
    }
    if (run.at == run.held) {
        if (run.left == 0) {
            h = {~0ull, ~0ull, nullptr, 0, true};
            return;
        }
        readInto(run);
    }
    const size_t ks = size_t(keySize_);
    const unsigned char* e = run.buf.data() + run.at * (ks + 4);
    ++run.at;
    std::memcpy(&h.p1, e, 8);
    std::memcpy(&h.p2, e + 8, 8);
    h.tail = e + 16;
    std::memcpy(&h.rec, e + ks, 4);
    h.done = false;
}

// A run with no key left has the greatest packed words (so that most
// comparisons end at the first word): only keys with those words look
// further.
inline bool NsxKeySorter::longLess(const LongHead& x, const LongHead& y) const
{
    if (x.p1 != y.p1)
        return x.p1 < y.p1;
    if (x.p2 != y.p2)
        return x.p2 < y.p2;
    if (x.done || y.done)
        return !x.done;
    const int c = compareTails(x.tail, y.tail, size_t(keySize_ - 16), weights_);
    return c != 0 ? c < 0 : x.rec < y.rec;
}

// The run r took its next key: it meets the losers on its way to the root
// (a slot still empty, while the tree is built, keeps it).
void NsxKeySorter::replayLong(int r)
{
    const int k = int(heads_.size());
    int winner = r;
    const LongHead* w = &heads_[size_t(r)];
    for (int t = (r + k) / 2; t > 0; t /= 2) {
        int& loser = tree_[size_t(t)];
        if (loser < 0) {
            loser = winner;
            return;
        }
        const LongHead* l = &heads_[size_t(loser)];
        if (longLess(*l, *w)) {
            std::swap(loser, winner);
            w = l;
        }
    }
    tree_[0] = winner;
}

void NsxKeySorter::finish()
{
    if (finished_)
        return;
    finished_ = true;
    out_.resize(size_t(keySize_));
    if (keySize_ <= 8) {
        finishPacked(*packed1_, merge1_);
        return;
    }
    if (keySize_ <= 16) {
        finishPacked(*packed2_, merge2_);
        return;
    }
    if (runs_.empty()) {
        sortLong();
        return;
    }
    // The keys still held are the last run, read from memory.  The runs
    // merge through a tree of losers: each key given meets one run's key per
    // level.
    sortLong();
    std::vector<Packed2>().swap(scratch2_);
    auto last = std::make_unique<Run>();
    last->inMemory = true;
    last->left = packed2_->size();
    runs_.push_back(std::move(last));
    temp_->flush();
    heads_.assign(runs_.size(), LongHead{});
    tree_.assign(runs_.size(), -1);
    for (size_t i = 0; i < runs_.size(); ++i) {
        advanceLong(int(i));
        replayLong(int(i));
    }
    last_.resize(size_t(keySize_ - 16));
}

bool NsxKeySorter::next(const unsigned char*& key, quint32& recNo)
{
    if (!finished_)
        finish();
    if (keySize_ <= 16) {
        const bool more = keySize_ <= 8 ? nextPacked(*packed1_, merge1_.get(), recNo)
                                        : nextPacked(*packed2_, merge2_.get(), recNo);
        key = out_.data();
        return more;
    }
    if (runs_.empty()) {
        if (pos_ >= packed2_->size())
            return false;
        const Packed2& it = (*packed2_)[pos_++];
        unpack(it);
        recNo = it.rec;
        key = out_.data();
        return true;
    }
    const size_t n = size_t(keySize_ - 16);
    for (;;) {
        const int top = tree_[0];
        const LongHead& h = heads_[size_t(top)];
        if (h.done)
            return false;
        const bool duplicate = unique_ && haveLast_ && h.p1 == lastP1_ && h.p2 == lastP2_
                               && std::memcmp(h.tail, last_.data(), n) == 0;
        if (!duplicate) {
            unpackLong(h.p1, h.p2, h.tail);
            recNo = h.rec;
            if (unique_) {
                lastP1_ = h.p1;
                lastP2_ = h.p2;
                std::memcpy(last_.data(), h.tail, n);
                haveLast_ = true;
            }
        }
        advanceLong(top);
        replayLong(top);
        if (!duplicate) {
            key = out_.data();
            return true;
        }
    }
}

} // namespace xbase
