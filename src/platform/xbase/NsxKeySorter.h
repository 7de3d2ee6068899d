#pragma once
// Sorts the fixed-size keys of a tag being built within a memory budget.
// Keys are gathered in memory; when the budget is reached the keys held are
// sorted and written to a temporary file as one run, and the runs are merged
// at the end.  The order is the tag's (collation for character keys, then
// record number); a unique tag keeps the first record of each key.  The
// result is the same whatever the budget.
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
    // Bytes per key held in memory while gathering (key, record number and
    // the sort's own arrays).
    static size_t bytesPerKey(int keySize) { return size_t(keySize) + 36; }

    // tempDir: where runs are written ("" the system's temporary folder).
    NsxKeySorter(int keySize, quint16 keyType, bool descending, bool unique, size_t memoryBudget,
                 const QString& tempDir = QString());
    ~NsxKeySorter() override;
    NsxKeySorter(const NsxKeySorter&) = delete;
    NsxKeySorter& operator=(const NsxKeySorter&) = delete;

    int keySize() const { return keySize_; }
    // Room for about n keys (at most what the budget holds).
    void reserve(size_t n) { list_.reserve(std::min(n, capacity_)); }
    // key: keySize() bytes.
    void add(const char* key, quint32 recNo);
    // Ends the input; next() then gives the keys in order.
    void finish();
    bool next(const unsigned char*& key, quint32& recNo) override;
    // Runs written to the temporary file (0: everything fitted the budget).
    int runs() const { return int(runs_.size()); }

private:
    struct Run;
    void spill();
    void readInto(Run& run);
    bool runLess(int a, int b) const;

    int keySize_;
    quint16 keyType_;
    bool descending_;
    bool unique_;
    size_t capacity_;      // keys held before a run is written
    QString tempDir_;
    NsxKeyList list_;
    size_t pos_ = 0;       // in-memory result: next index of list_
    bool finished_ = false;
    std::unique_ptr<QTemporaryFile> temp_;
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<int> heap_;
    std::vector<unsigned char> out_;   // the key given by next()
    std::vector<unsigned char> last_;  // unique: the last key given
    bool haveLast_ = false;
};

} // namespace xbase
