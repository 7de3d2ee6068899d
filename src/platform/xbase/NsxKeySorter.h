#pragma once
// Sorts the fixed-size keys of a tag being built within a memory budget.
// Keys are gathered in memory; when the budget is reached the keys held are
// sorted and written to a temporary file as one run, and the runs are merged
// at the end.  The order is the tree's (collation for character keys, then
// record number; a descending tag's too); a unique tag keeps the first record
// of each key.  The result is the same whatever the budget.
#include "platform/xbase/NsxFile.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace xbase {

class NsxKeySorter final : public NsxKeyStream {
public:
    // Bytes per key held in memory while gathering.  Keys are held packed:
    // their first 16 bytes in one or two integers beside the record number,
    // radix sorted; the bytes of longer keys past the 16th apart, compared
    // only between keys whose first 16 bytes are equal.
    static size_t bytesPerKey(int keySize)
    {
        return keySize <= 8 ? 16 : keySize <= 16 ? 24 : size_t(keySize) + 8;
    }
    // Packed keys the radix sort moves through at once (its own room, taken
    // from the budget).
    static constexpr size_t kRadixScratch = 16384;

    // tempDir: where runs are written ("" the system's temporary folder).
    NsxKeySorter(int keySize, quint16 keyType, bool unique, size_t memoryBudget, const QString& tempDir = QString());
    ~NsxKeySorter() override;
    NsxKeySorter(const NsxKeySorter&) = delete;
    NsxKeySorter& operator=(const NsxKeySorter&) = delete;

    int keySize() const { return keySize_; }
    // Keys held in memory before a run is written.
    size_t capacity() const { return capacity_; }
    // Room for about n keys (at most what the budget holds).
    void reserve(size_t n);
    // The records the keys come from (a table's count, a condition's
    // records among them); recordCount() is at least the highest record
    // number added.
    void setRecordCount(quint32 count) { recordCount_ = std::max(recordCount_, count); }
    quint32 recordCount() const override { return recordCount_; }
    // key: keySize() bytes.
    void add(const char* key, quint32 recNo);
    // Ends the input; next() then gives the keys in order.
    void finish();
    bool next(const unsigned char*& key, quint32& recNo) override;
    // Runs written to the temporary file (0: everything fitted the budget).
    int runs() const { return spilled_; }

    // A key of up to 16 bytes as big-endian integers (collation ranks for
    // character keys), zero-padded, so that the tree's order is the order
    // of (p1, p2, rec).
    struct Packed1 {
        quint64 p1;
        quint32 rec;
        quint32 zero; // written to run files as it is
    };
    struct Packed2 {
        quint64 p1;
        quint64 p2;
        quint32 rec;
        quint32 tail; // keys over 16 bytes: their rest in the tail block (else 0)
    };

private:
    template <class Item>
    class PackedKeys;
    struct Run;
    template <class Item>
    struct PackedMerge;
    template <class Item>
    using PackedMergeSource = typename PackedMerge<Item>::Source;
    template <class Item>
    bool refillPacked(PackedMergeSource<Item>& src);
    template <class Item>
    void addPacked(PackedKeys<Item>& items, const char* key, quint32 recNo);
    template <class Item>
    void sortPacked(PackedKeys<Item>& items);
    template <class Item>
    void spillPacked(PackedKeys<Item>& items);
    template <class Item>
    void finishPacked(PackedKeys<Item>& items, std::unique_ptr<PackedMerge<Item>>& merge);
    template <class Item>
    bool nextPacked(PackedKeys<Item>& items, PackedMerge<Item>* merge, quint32& recNo);
    template <class Item>
    void unpack(const Item& item);
    void addLong(const char* key, quint32 recNo);
    void sortLong();
    void spillLong();
    void encodeLong(size_t first, size_t count, unsigned char* out) const;
    void unpackLong(quint64 p1, quint64 p2, const unsigned char* tail);
    const unsigned char* tailOf(const Packed2& item) const
    {
        return tails_.data() + size_t(item.tail) * size_t(keySize_ - 16);
    }
    size_t held() const;
    void spill();
    void openTemp();
    void writeRunBytes(quint64 entries, const void* data, size_t size);
    void readAt(qint64 offset, void* data, size_t size);
    void readInto(Run& run);
    // Keys over 16 bytes merged from their runs: each run's next key (its
    // tail in the run's buffer or among the keys held), and a tree of losers
    // over the runs (tree_[0] the run with the least key).
    struct LongHead {
        quint64 p1 = ~0ull; // a run with no key left: the greatest words
        quint64 p2 = ~0ull;
        const unsigned char* tail = nullptr;
        quint32 rec = 0;
        bool done = true;
    };
    void advanceLong(int run);
    bool longLess(const LongHead& x, const LongHead& y) const;
    void replayLong(int run);
    std::vector<LongHead> heads_;
    std::vector<int> tree_;

    int keySize_;
    quint16 keyType_;
    bool unique_;
    const unsigned char* weights_;  // character keys: the rank of each byte, else nullptr
    const unsigned char* sequence_; // and the byte of each rank
    size_t capacity_;      // keys held before a run is written
    size_t scratchItems_;  // room of the radix sort (packed keys)
    size_t scratchBytes_;  // the same in bytes: the merge's buffers take it after the sort
    size_t runBufferBytes() const;
    QString tempDir_;
    std::unique_ptr<PackedKeys<Packed1>> packed1_; // keys of up to 8 bytes
    std::unique_ptr<PackedKeys<Packed2>> packed2_; // keys over 8 bytes (their first 16)
    // Keys over 16 bytes: the bytes past the 16th as they are in the key,
    // keySize - 16 each (compared at the first byte that differs).
    std::vector<unsigned char> tails_;
    std::vector<Packed1> scratch1_; // the radix sort's room (kRadixScratch items)
    std::vector<Packed2> scratch2_;
    std::unique_ptr<PackedMerge<Packed1>> merge1_;
    std::unique_ptr<PackedMerge<Packed2>> merge2_;
    size_t pos_ = 0;       // in-memory result: next index of the packed keys
    bool finished_ = false;
    std::unique_ptr<QTemporaryFile> temp_;
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<unsigned char> out_;   // the key given by next()
    std::vector<unsigned char> last_;  // unique, keys over 16 bytes: the last key given (past its 16th byte)
    quint64 lastP1_ = 0;               // and its packed words
    quint64 lastP2_ = 0;
    bool haveLast_ = false;
    int spilled_ = 0;
    quint32 recordCount_ = 0;
};

} // namespace xbase
