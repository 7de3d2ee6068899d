#include "platform/xbase/NsxKeySorter.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"

#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <type_traits>

namespace xbase {

namespace {

constexpr size_t kRunBuffer = 64 * 1024;

} // namespace

// A sorted run in the temporary file: entries of key bytes (collation ranks
// for character keys, so that runs merge by plain bytes) and the record
// number, little-endian.
struct NsxKeySorter::Run {
    qint64 offset = 0;   // next unread byte in the file
    quint64 left = 0;    // entries not yet read into buf
    std::vector<unsigned char> buf;
    size_t at = 0;       // current entry in buf
    size_t held = 0;     // entries in buf
    const unsigned char* key() const { return buf.data() + at; }
};

NsxKeySorter::NsxKeySorter(int keySize, quint16 keyType, bool descending, bool unique, size_t memoryBudget,
                           const QString& tempDir)
    : keySize_(keySize), keyType_(keyType), descending_(descending), unique_(unique),
      capacity_(std::max<size_t>(2, memoryBudget / bytesPerKey(keySize))), tempDir_(tempDir), list_(keySize)
{
}

NsxKeySorter::~NsxKeySorter() = default;

void NsxKeySorter::reserve(size_t n)
{
    n = std::min(n, capacity_);
    if (keySize_ <= 8)
        packed1_.reserve(n);
    else if (keySize_ <= 16)
        packed2_.reserve(n);
    else
        list_.reserve(n);
}

size_t NsxKeySorter::held() const
{
    return keySize_ <= 8 ? packed1_.size() : keySize_ <= 16 ? packed2_.size() : list_.size();
}

template <class Item>
void NsxKeySorter::addPacked(std::vector<Item>& items, const char* key, quint32 recNo)
{
    const auto* k = reinterpret_cast<const unsigned char*>(key);
    const unsigned char* w = keyType_ == 0x0400 ? Collation::weights() : nullptr;
    Item item{};
    quint64 p1 = 0;
    if (!w && keySize_ >= 8) {
        p1 = qFromBigEndian<quint64>(k);
    } else {
        for (int b = 0; b < 8; ++b)
            p1 = p1 << 8 | (b < keySize_ ? (w ? w[k[b]] : k[b]) : 0);
    }
    item.p1 = p1;
    if constexpr (std::is_same_v<Item, Packed2>) {
        quint64 p2 = 0;
        for (int b = 8; b < 16; ++b)
            p2 = p2 << 8 | (b < keySize_ ? (w ? w[k[b]] : k[b]) : 0);
        item.p2 = p2;
    }
    item.rec = recNo;
    items.push_back(item);
}

void NsxKeySorter::add(const char* key, quint32 recNo)
{
    if (held() >= capacity_)
        spill();
    if (keySize_ <= 8)
        addPacked(packed1_, key, recNo);
    else if (keySize_ <= 16)
        addPacked(packed2_, key, recNo);
    else
        list_.add(key, recNo);
}

template <class Item>
void NsxKeySorter::sortPacked(std::vector<Item>& items)
{
    const bool desc = descending_;
    auto keyLess = [desc](const Item& a, const Item& b) {
        if (a.p1 != b.p1)
            return desc ? a.p1 > b.p1 : a.p1 < b.p1;
        if constexpr (std::is_same_v<Item, Packed2>) {
            if (a.p2 != b.p2)
                return desc ? a.p2 > b.p2 : a.p2 < b.p2;
        }
        return false;
    };
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (keyLess(a, b))
            return true;
        if (keyLess(b, a))
            return false;
        return a.rec < b.rec;
    });
    if (unique_) // the first record of each key
        items.erase(std::unique(items.begin(), items.end(),
                                [&](const Item& a, const Item& b) { return !keyLess(a, b) && !keyLess(b, a); }),
                    items.end());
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

// Appends a run of entries to the temporary file; fill adds them to the
// buffer it is given and writes it with flushRunBuffer.
void NsxKeySorter::writeRun(quint64 entries, const std::function<void(std::vector<unsigned char>&)>& fill)
{
    openTemp();
    auto run = std::make_unique<Run>();
    run->offset = temp_->size();
    run->left = entries;
    temp_->seek(run->offset);
    std::vector<unsigned char> out;
    out.reserve(kRunBuffer + size_t(keySize_) + 4);
    fill(out);
    runs_.push_back(std::move(run));
}

template <class Item>
void NsxKeySorter::spillPacked(std::vector<Item>& items)
{
    sortPacked(items);
    const int ks = keySize_;
    writeRun(items.size(), [&](std::vector<unsigned char>& out) {
        for (const Item& it : items) {
            unsigned char e[20];
            for (int b = 0; b < ks && b < 8; ++b)
                e[b] = uchar(it.p1 >> (56 - 8 * b));
            if constexpr (std::is_same_v<Item, Packed2>) {
                for (int b = 8; b < ks; ++b)
                    e[b] = uchar(it.p2 >> (56 - 8 * (b - 8)));
            }
            const quint32 r = it.rec;
            e[ks] = uchar(r);
            e[ks + 1] = uchar(r >> 8);
            e[ks + 2] = uchar(r >> 16);
            e[ks + 3] = uchar(r >> 24);
            out.insert(out.end(), e, e + ks + 4);
            if (out.size() >= kRunBuffer)
                flushRunBuffer(out);
        }
        flushRunBuffer(out);
    });
    items.clear(); // the room stays for the next run
}

void NsxKeySorter::spill()
{
    if (keySize_ <= 8) {
        spillPacked(packed1_);
        return;
    }
    if (keySize_ <= 16) {
        spillPacked(packed2_);
        return;
    }
    list_.sort(keyType_, descending_);
    if (unique_)
        list_.dropDuplicateKeys();
    const int ks = keySize_;
    const unsigned char* w = keyType_ == 0x0400 ? Collation::weights() : nullptr;
    writeRun(list_.size(), [&](std::vector<unsigned char>& out) {
        for (size_t i = 0; i < list_.size(); ++i) {
            const unsigned char* k = list_.key(i);
            if (w)
                for (int b = 0; b < ks; ++b)
                    out.push_back(w[k[b]]);
            else
                out.insert(out.end(), k, k + ks);
            const quint32 r = list_.recNo(i);
            const unsigned char rb[4] = {uchar(r), uchar(r >> 8), uchar(r >> 16), uchar(r >> 24)};
            out.insert(out.end(), rb, rb + 4);
            if (out.size() >= kRunBuffer)
                flushRunBuffer(out);
        }
        flushRunBuffer(out);
    });
    const size_t held = list_.size();
    list_ = NsxKeyList(keySize_);
    list_.reserve(held);
}

void NsxKeySorter::flushRunBuffer(std::vector<unsigned char>& out)
{
    if (temp_->write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
        throw talvex::EMessageAbort(QStringLiteral("No se puede escribir el fichero temporal de ordenación \"%1\"")
                                        .arg(temp_->fileName()));
    out.clear();
}

template <class Item>
void NsxKeySorter::unpack(const Item& it)
{
    const unsigned char* s = keyType_ == 0x0400 ? Collation::sequence() : nullptr;
    for (int b = 0; b < keySize_; ++b) {
        const unsigned char v = b < 8 ? uchar(it.p1 >> (56 - 8 * b)) : 0;
        if constexpr (std::is_same_v<Item, Packed2>) {
            if (b >= 8) {
                const unsigned char v2 = uchar(it.p2 >> (56 - 8 * (b - 8)));
                out_[size_t(b)] = s ? s[v2] : v2;
                continue;
            }
        }
        out_[size_t(b)] = s ? s[v] : v;
    }
}

void NsxKeySorter::readInto(Run& run)
{
    const size_t entry = size_t(keySize_) + 4;
    const quint64 n = std::min<quint64>(run.left, std::max<size_t>(1, kRunBuffer / entry));
    run.buf.resize(size_t(n) * entry);
    if (!temp_->seek(run.offset)
        || temp_->read(reinterpret_cast<char*>(run.buf.data()), qint64(run.buf.size())) != qint64(run.buf.size()))
        throw talvex::EMessageAbort(QStringLiteral("No se puede leer el fichero temporal de ordenación \"%1\"")
                                        .arg(temp_->fileName()));
    run.offset += qint64(run.buf.size());
    run.left -= n;
    run.at = 0;
    run.held = size_t(n);
}

bool NsxKeySorter::runLess(int a, int b) const
{
    const Run& x = *runs_[size_t(a)];
    const Run& y = *runs_[size_t(b)];
    const int c = std::memcmp(x.key(), y.key(), size_t(keySize_));
    if (c != 0)
        return descending_ ? c > 0 : c < 0;
    auto rec = [](const unsigned char* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; };
    return rec(x.key() + keySize_) < rec(y.key() + keySize_);
}

void NsxKeySorter::finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (runs_.empty()) {
        out_.resize(size_t(keySize_));
        if (keySize_ <= 8) {
            sortPacked(packed1_);
        } else if (keySize_ <= 16) {
            sortPacked(packed2_);
        } else {
            list_.sort(keyType_, descending_);
            if (unique_)
                list_.dropDuplicateKeys();
        }
        return;
    }
    if (held() > 0)
        spill();
    std::vector<Packed1>().swap(packed1_);
    std::vector<Packed2>().swap(packed2_);
    list_ = NsxKeyList(keySize_);
    temp_->flush();
    heap_.clear();
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i]->left == 0)
            continue;
        readInto(*runs_[i]);
        heap_.push_back(int(i));
    }
    // A min-heap: std heap functions keep the greatest first, so the order is reversed.
    auto greater = [this](int a, int b) { return runLess(b, a); };
    std::make_heap(heap_.begin(), heap_.end(), greater);
    out_.resize(size_t(keySize_));
    last_.resize(size_t(keySize_));
}

bool NsxKeySorter::next(const unsigned char*& key, quint32& recNo)
{
    if (!finished_)
        finish();
    if (runs_.empty()) {
        if (keySize_ <= 16) {
            if (pos_ >= held())
                return false;
            if (keySize_ <= 8) {
                unpack(packed1_[pos_]);
                recNo = packed1_[pos_].rec;
            } else {
                unpack(packed2_[pos_]);
                recNo = packed2_[pos_].rec;
            }
            ++pos_;
            key = out_.data();
            return true;
        }
        if (pos_ >= list_.size())
            return false;
        key = list_.key(pos_);
        recNo = list_.recNo(pos_);
        ++pos_;
        return true;
    }
    const size_t entry = size_t(keySize_) + 4;
    auto greater = [this](int a, int b) { return runLess(b, a); };
    const unsigned char* s = keyType_ == 0x0400 ? Collation::sequence() : nullptr;
    for (;;) {
        if (heap_.empty())
            return false;
        std::pop_heap(heap_.begin(), heap_.end(), greater);
        const int top = heap_.back();
        Run& run = *runs_[size_t(top)];
        const unsigned char* k = run.key();
        const bool duplicate = unique_ && haveLast_ && std::memcmp(k, last_.data(), size_t(keySize_)) == 0;
        if (!duplicate) {
            std::memcpy(last_.data(), k, size_t(keySize_));
            haveLast_ = true;
            for (int b = 0; b < keySize_; ++b)
                out_[size_t(b)] = s ? s[k[b]] : k[b];
            const unsigned char* r = k + keySize_;
            recNo = quint32(r[0]) | quint32(r[1]) << 8 | quint32(r[2]) << 16 | quint32(r[3]) << 24;
        }
        run.at += entry;
        if (run.at >= run.held * entry) {
            if (run.left > 0)
                readInto(run);
            else
                run.held = 0;
        }
        if (run.held > 0)
            std::push_heap(heap_.begin(), heap_.end(), greater);
        else
            heap_.pop_back();
        if (!duplicate) {
            key = out_.data();
            return true;
        }
    }
}

} // namespace xbase
