#include "platform/xbase/NsxKeySorter.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/Collation.h"

#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>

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

void NsxKeySorter::add(const char* key, quint32 recNo)
{
    if (list_.size() >= capacity_)
        spill();
    list_.add(key, recNo);
}

void NsxKeySorter::spill()
{
    list_.sort(keyType_, descending_);
    if (unique_)
        list_.dropDuplicateKeys();
    if (!temp_) {
        const QString dir = tempDir_.isEmpty() ? QDir::tempPath() : tempDir_;
        temp_ = std::make_unique<QTemporaryFile>(QDir(dir).filePath(QStringLiteral("tvxsortXXXXXX.tmp")));
        if (!temp_->open())
            throw talvex::EMessageAbort(QStringLiteral("No se puede crear el fichero temporal de ordenación en \"%1\"").arg(dir));
    }
    const int ks = keySize_;
    const size_t entry = size_t(ks) + 4;
    const unsigned char* w = keyType_ == 0x0400 ? Collation::weights() : nullptr;
    auto run = std::make_unique<Run>();
    run->offset = temp_->size();
    run->left = list_.size();
    temp_->seek(run->offset);
    std::vector<unsigned char> out;
    out.reserve(kRunBuffer + entry);
    auto flush = [&] {
        if (temp_->write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
            throw talvex::EMessageAbort(QStringLiteral("No se puede escribir el fichero temporal de ordenación \"%1\"")
                                            .arg(temp_->fileName()));
        out.clear();
    };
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
            flush();
    }
    flush();
    runs_.push_back(std::move(run));
    const size_t held = list_.size();
    list_ = NsxKeyList(keySize_);
    list_.reserve(held);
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
        list_.sort(keyType_, descending_);
        if (unique_)
            list_.dropDuplicateKeys();
        return;
    }
    if (list_.size() > 0)
        spill();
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
