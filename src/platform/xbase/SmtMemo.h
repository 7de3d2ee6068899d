#pragma once
// The SMT memo file: a 512-byte header (next free block, block size, free
// list) and data blocks. Values are raw bytes located by a 10-byte binary
// pointer in the record: type (2), length (4), first block (4).
//
// Writes are ordered for crash safety: a new value goes to fresh blocks (the
// best free extent, else the end) before any record points to it; the old
// extent is freed only after the record was rewritten (release()), under
// the memo lock, so a reader holding it that reads the record's pointer
// again reads the record's own blocks (readCurrent()).  A shared file is cut
// after its last value only when no other open has it.
#include "platform/xbase/FileHandle.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <functional>

namespace xbase {

struct SmtPointer {
    enum class State { NeverSet, Value };
    State state = State::NeverSet;
    quint16 type = 0;     // 1 text or bytes; 2..6 serialised items
    quint32 length = 0;   // bytes
    quint32 block = 0;    // first block; 0 = no data

    static SmtPointer decode(const char* tenBytes);
    void encode(char* tenBytes) const;
    static SmtPointer text(quint32 length, quint32 block);
};

struct SmtExtent {
    quint32 blocks = 0;
    quint32 start = 0;
    bool operator==(const SmtExtent&) const = default;
};

struct SmtHeader {
    static constexpr int kSize = 512;
    static constexpr int kMaxFree = 82;
    quint32 nextFree = 0;
    quint32 blockSize = 32;
    QByteArray signature;          // 10 bytes
    QVector<SmtExtent> freeList;   // sorted by length, ascending

    quint32 firstDataBlock() const { return (kSize + blockSize - 1) / blockSize; }
    static SmtHeader fresh(quint32 blockSize);
    // Checks every field; throws EMessageAbort naming fileName. A file
    // shorter than the header says is damage only when it is to be written
    // (checkEnd); a reader still reads the values inside the file.
    static SmtHeader parse(const QByteArray& bytes, qint64 fileSize, const QString& fileName, bool checkEnd = true);
    QByteArray build() const;
};

class SmtMemo {
public:
    SmtMemo() = default;
    // Opens an existing memo file (read-only or read-write) and reads its
    // header.  Takes flock as other xBase programs do (shared when shared,
    // else exclusive) and fails when one of them holds a conflicting one.
    void open(const QString& path, bool readOnly, bool shared);
    void create(const QString& path, quint32 blockSize);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return file_.path(); }
    const SmtHeader& header() const { return header_; }
    // Re-reads the header (under a read lock when shared).
    void refreshHeader();

    // The bytes a pointer designates (any type: item bytes as stored).
    QByteArray read(const SmtPointer& ptr) const;
    // The value a record points to now, in a file other processes write:
    // under the memo lock (read), which every writer holds to free blocks,
    // current() gives the pointer (the record read again) and its blocks
    // are read, so they are the record's, never freed and given to another
    // value meanwhile.
    QByteArray readCurrent(const std::function<SmtPointer()>& current);
    // Whether a release may cut the file after its last value (shared: set
    // by the table, true when no other open has it; exclusive: always).  A
    // process reading through a pointer it read before the cut would find
    // its value gone.
    void setMayCut(std::function<bool()> mayCut) { mayCut_ = std::move(mayCut); }
    // Stores bytes in fresh blocks and returns the pointer (type 1).
    SmtPointer write(const QByteArray& data);
    // Returns the blocks of a value no record refers to any more.
    void release(const SmtPointer& ptr);
    // Empties the file (exclusive use only).
    void reset();
    void sync() { file_.sync(); }

    static quint32 blocksFor(quint32 length, quint32 blockSize) { return (length + blockSize - 1) / blockSize; }

private:
    void readHeaderLocked();
    void writeHeader();
    quint32 allocate(quint32 blocks);
    void freeExtent(SmtExtent e);

    FileHandle file_;
    SmtHeader header_;
    bool readOnly_ = true;
    bool shared_ = false;
    mutable qint64 knownSize_ = 0;
    std::function<bool()> mayCut_;
};

} // namespace xbase
