#pragma once
// xbase::Table: one table of the DBF + SMT trio (records, fields, memos,
// locks, SIx-encrypted records). The index half attaches through
// RecordOrder and TableObserver (TableObserver.h).
//
// Field numbers: methods taking `int field` use the 0-based index of
// RecordView; fieldNum(name) is the 1-based number (0 when absent) the
// program's layer uses. Every method also has a by-name overload.
//
// Locks (fcntl open-file-description locks, see FileHandle.h), SIx scheme
// with a structural index:
//   record lock      0x7FFFFFFE - recno in the .DBF, 1 byte, write, no wait
//   header / append  0x7FFFFFFE in the .DBF, 1 byte, write, wait
//   memo header      byte 0 of the .SMT: read to read the header, write to change it
//   open mode        0x7FFFFFFF in the .DBF: read lock = shared open,
//                    write lock = exclusive open (tried, never waited for)
//   whole file       flock on .DBF, .SMT and .NSX, shared or exclusive as the
//                    open (what other xBase programs take); not on NFS or SMB,
//                    where flock is a byte lock the open-mode lock already meets
// An exclusive table takes no record, header or memo locks.
//
// Encrypted tables (version 0x06/0x86/0xE6/0xF6): record bodies are read and
// written with the table key derived from the caller's password; memo blocks
// stay plain. Without a password records read as stored and writes are refused.
//
// Crash safety: a memo value is written to fresh blocks (and the memo header
// updated) before the record points to it; the old extent is freed after the
// record is rewritten; an appended record is written before the header count,
// and the count is always taken from the file size.  A record rewritten across
// a 4 KiB page of the file goes to the record journal first (RecordJournal.h),
// whose pending entries every writable open plays.  A writable open that has
// the table to itself sets right what a killed writer left (a partial record,
// the header count, temporary files, a half-done file swap); the index half
// checks its tags then (docs/xbase-crash-safety.md).
#include "platform/xbase/DbfHeader.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/RecordView.h"
#include "platform/xbase/SixCipher.h"
#include "platform/xbase/TableObserver.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <functional>

namespace xbase {

class RecordJournal;
struct RecordJournalPending;
class SmtMemo;
struct SmtPointer;

struct FieldDef {
    QString name;
    char type = 'C';   // C N D L M, B/P (memo fields of width 10)
    int width = 0;
    int decimals = 0;
};

struct CreateOptions {
    QByteArray password;        // non-empty: SIx-encrypted records
    quint32 memoBlockSize = 32;
};

struct OpenOptions {
    bool exclusive = false;
    bool readOnly = false;
    QByteArray password;        // table password of encrypted tables (from the caller)
};

namespace LockOffsets {
constexpr qint64 kHeader = 0x7FFFFFFE;
constexpr qint64 kOpenMode = 0x7FFFFFFF;
// Beyond the 32-bit offsets every engine of the family locks: held by the
// open that repairs the table after a crash (Table::takeRepairTurn).
constexpr qint64 kRepairTurn = 0x100000000LL;
// The byte after it: the table layer's turn to store a new key (a document's
// or line's number, a master's code), taken through an open of its own
// (GeneralTable::TTurnoClaves); the engine never takes it.
constexpr qint64 kKeyTurn = kRepairTurn + 1;
inline qint64 record(quint32 recNo) { return kHeader - qint64(recNo); }
} // namespace LockOffsets

// A record's bytes seen through a table's layout (old or new record of a
// change, or any record read with Table::recordBytes).
class RecordBuffer : public RecordView {
public:
    RecordBuffer(const QVector<FieldInfo>& fields, QByteArray record, quint32 recNo);
    int fieldCount() const override { return int(fields_->size()); }
    const FieldInfo& fieldInfo(int index) const override { return (*fields_)[index]; }
    int fieldIndex(const QString& name) const override;
    QByteArray rawField(int index) const override;
    quint32 recNo() const override { return recNo_; }
    bool isDeleted() const override;

private:
    const QVector<FieldInfo>* fields_;
    QByteArray record_;
    quint32 recNo_;
};

class Table : public RecordView {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Table();
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // --- files ---------------------------------------------------------
    // Creates PATH.DBF (and its .SMT when a memo field exists). Fails when
    // the .DBF exists. The files are left closed.
    static void create(const QString& path, const QVector<FieldDef>& fields, const CreateOptions& options = {});
    // Takes the open-mode byte lock and flock on the data and memo files
    // (other xBase programs lock whole files); refused when another process
    // holds a conflicting one.
    void open(const QString& path, const OpenOptions& options = {});
    // Closes the files; a write that fails on the way (the index's held
    // pages, the header count) throws once they are closed.
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    bool isExclusive() const { return options_.exclusive; }
    bool isReadOnly() const { return options_.readOnly; }
    bool isEncrypted() const { return header_.encrypted(); }
    const QString& path() const { return path_; }
    QString memoPath() const;
    const DbfHeader& header() const { return header_; }
    const SmtMemo* memo() const { return memo_.get(); }
    // Header byte 28 (bit 0: a structural index exists). Written at once.
    quint8 headerFlags() const { return header_.byte28; }
    void setHeaderFlags(quint8 flags);
    // Flush data and memo files to disk on every post (off by default).
    void setHardCommit(bool on) { hardCommit_ = on; }

    void setEnvironment(Environment* env) { env_ = env ? env : &Environment::global(); }
    Environment& environment() const { return *env_; }

    // --- structure -----------------------------------------------------
    int fieldCount() const override { return int(header_.fields.size()); }
    const FieldInfo& fieldInfo(int index) const override;
    int fieldIndex(const QString& name) const override;
    int fieldNum(const QString& name) const { return fieldIndex(name) + 1; }
    QString fieldName(int index) const { return fieldInfo(index).name; }
    char fieldType(int index) const { return fieldInfo(index).type; }
    int fieldWidth(int index) const { return fieldInfo(index).width; }
    int fieldDecimals(int index) const { return fieldInfo(index).decimals; }
    const QVector<FieldInfo>& fields() const { return header_.fields; }

    // --- position ------------------------------------------------------
    quint32 recCount();             // records in the file (from its size when shared)
    // Marks the reads of this open with a StableReads span (0: none).  Only
    // a read-only shared open reads its records by blocks in the span; its
    // index checks its header once in it (NsxIndex::seek).
    void setStableSpan(quint64 id) { stableSpan_ = id; }
    // The next reads in the span read the file again (a refresh).
    void refreshStable() const
    {
        decltype(stableBlocks_)().swap(stableBlocks_);
        blocksSpan_ = 0;
    }
    quint64 stableSpan() const { return stableSpan_; }
    quint32 recNo() const override { return recNo_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void go(quint32 recNo);          // positions even on a deleted record
    // Positions on recNo with bytes, its record as recordBytes() just gave
    // it (a seek that read it to test it): no second read.
    void goRead(quint32 recNo, QByteArray bytes);
    // The record count as last read (recCount() reads it again when shared).
    quint32 knownRecCount() const { return recCount_; }
    void first();
    void last();
    void next();
    void prior();
    void skip(qint64 count);
    // Reads the current record again from the file.
    void refresh();

    void setOrder(RecordOrder* order) { order_ = order; }   // nullptr: natural order; not owned
    RecordOrder* order() const { return order_; }
    // Extra visibility test for navigation (record filters); empty = none.
    void setFilter(std::function<bool(const RecordView&)> filter) { filter_ = std::move(filter); }
    const std::function<bool(const RecordView&)>& filter() const { return filter_; }
    // Whether navigation shows the current record (Deleted setting, filter).
    bool isVisible() const;

    // True when no other process has the table open; a shared table is then
    // held alone (other opens fail) until releaseAlone().  Read-only tables
    // never hold it.
    bool holdAlone();
    void releaseAlone() noexcept;
    // After a crash, of the opens that meet it at once and cannot hold the
    // table alone, the one that repairs it: the first to take the turn (a
    // lock of the data file, taken without waiting).  False when another
    // open holds it: this one steps back (its caller closes the table, so
    // that the other can hold it alone, and tries again later).  A read-only
    // open only looks; an exclusive one always has it.  Given back by
    // giveRepairTurn() or the close.
    bool takeRepairTurn();
    void giveRepairTurn() noexcept;
    // holdAlone(), waiting up to 2 s for the other opens to step back.
    bool holdAloneWaiting();
    // Whether another process holds the record's lock (a change in flight).
    bool recordLockedElsewhere(quint32 recNo) const;
    // Plays what writers that are gone left pending in the record journal
    // (a writable open): a torn record whose lock nobody holds is written
    // whole.  The open does it; the index does it again before it checks or
    // rebuilds its keys after a crash, so that none is worked out of a
    // torn record (held alone, every such record is set right).
    void settleTornRecords();
    // Temporary files of an interrupted pack or reindex of this table.
    QString packTempPath() const;
    QString indexTempPath() const;

    void addObserver(TableObserver* observer);
    size_t observerCount() const { return observers_.size(); }
    void removeObserver(TableObserver* observer);

    // --- records -------------------------------------------------------
    State state() const { return state_; }
    void append();                   // blank record in insert state
    void edit();                     // locks the record; fails when another process edits it
    // All or nothing: when the observers (the indexes) cannot follow, the
    // record's previous bytes go back (an append is withdrawn) and the table
    // stays in its edit or insert state.
    void post();
    void cancel();
    // The record being edited (unchanged) is as it was before a change that
    // may have reached the file and then been put back by a writer that
    // died before its keys followed (other: the bytes of that change): the
    // indexes drop the entries of other and put in the record's own, when a
    // writer died so; nothing otherwise.
    void mendKeys(const QByteArray& other);
    void deleteRecord();             // marks the current record deleted
    void recall();
    bool deleted() const { return isDeleted(); }
    void zap();                      // exclusive only: removes every record and memo
    // Exclusive only: removes the records marked deleted. The data file is
    // rebuilt as TMP_<name> beside it and swapped in with a rename; then the
    // memo blocks of the removed records go back to the free list. progress
    // gets 0..100.
    void pack(const std::function<void(int percent)>& progress = {});

    // Deciphered bytes of a record (flag byte first) without moving.
    QByteArray recordBytes(quint32 recNo);
    // Bytes recordBytes gave, handed back once done with: the next read
    // fills them instead of taking new room (a copy still held elsewhere
    // keeps its own).
    void recycleBytes(QByteArray&& bytes) const
    {
        if (bytes.size() == header_.recordLength)
            spareRecord_ = std::move(bytes);
    }
    // The same for a seek that lands on recNo: alone with the file, the
    // current record is what the file holds and is not read again (a seek
    // of the record just appended reads nothing).
    QByteArray landingBytes(quint32 recNo);
    // A record as appended: every field blank (the EOF record keys are sized on).
    QByteArray blankRecord() const;
    const QByteArray& currentRecord() const { return record_; }

    // --- RecordView -----------------------------------------------------
    QByteArray rawField(int index) const override;
    bool isDeleted() const override;

    // --- typed field access (current record) ---------------------------
    QString getString(int field) const;      // C: padded text; N/D/L: field text; memo: its text
    double getNumber(int field) const;       // blank = 0
    qint64 getInteger(int field) const;
    QDate getDate(int field) const;          // blank = null date
    bool getLogical(int field) const;        // T, t, Y, y
    QString getMemo(int field) const { return getString(field); }
    // Shared and browsing: the value as the record holds it now (memoOf).
    QByteArray getBlob(int field) const;
    // The memo or blob field's value of record recNo, whose bytes (the
    // deciphered record) were read before.  In a shared table, another open
    // may have changed the record since and freed its old blocks, even
    // given them to another record's value: under the memo lock the record
    // is read again, and when the field changed, record becomes the record
    // as the file holds it now and the value given is that one.  A record
    // no longer in the file has no value.
    QByteArray memoOf(quint32 recNo, QByteArray& record, int field) const;
    qint64 getBlobLength(int field) const;   // 0 for a pointer never set
    bool isBlobNull(int field) const;        // pointer never set (ten blanks)
    bool isBlank(int field) const;           // field all blanks

    void setString(int field, const QString& value);
    void setNumber(int field, double value);
    void setInteger(int field, qint64 value);
    void setDate(int field, const QDate& value);
    void setLogical(int field, bool value);
    void putBlob(int field, const QByteArray& bytes);
    void setMemo(int field, const QString& text);
    void clearField(int field);              // blanks; a memo pointer back to "never set"
    // Stores a field's bytes as they are (a saved value put back); not for memo fields.
    void setRawField(int field, const QByteArray& bytes);

    // By-name forms (throw the parameter error for an unknown name).
    int requireField(const QString& name, const char* routine) const;
    QString getString(const QString& name) const { return getString(requireField(name, "Table::getString")); }
    double getNumber(const QString& name) const { return getNumber(requireField(name, "Table::getNumber")); }
    qint64 getInteger(const QString& name) const { return getInteger(requireField(name, "Table::getInteger")); }
    QDate getDate(const QString& name) const { return getDate(requireField(name, "Table::getDate")); }
    bool getLogical(const QString& name) const { return getLogical(requireField(name, "Table::getLogical")); }
    QByteArray getBlob(const QString& name) const { return getBlob(requireField(name, "Table::getBlob")); }
    qint64 getBlobLength(const QString& name) const { return getBlobLength(requireField(name, "Table::getBlobLength")); }
    void setString(const QString& name, const QString& v) { setString(requireField(name, "Table::setString"), v); }
    void setNumber(const QString& name, double v) { setNumber(requireField(name, "Table::setNumber"), v); }
    void setInteger(const QString& name, qint64 v) { setInteger(requireField(name, "Table::setInteger"), v); }
    void setDate(const QString& name, const QDate& v) { setDate(requireField(name, "Table::setDate"), v); }
    void setLogical(const QString& name, bool v) { setLogical(requireField(name, "Table::setLogical"), v); }
    void putBlob(const QString& name, const QByteArray& v) { putBlob(requireField(name, "Table::putBlob"), v); }

private:
    void requireOpen(const char* routine) const;
    void requireWritable(const char* routine) const;
    void requireEditing(const char* routine) const;
    void checkField(int field, const char* routine) const;
    quint32 countFromFile(bool forWrite);
    qint64 recordOffset(quint32 recNo) const;
    QByteArray readRecord(quint32 recNo) const;
    // The record as the file holds it now (no read-ahead, no blocks kept),
    // deciphered; false when the file no longer holds it.
    bool readRecordNow(quint32 recNo, QByteArray& out) const;
    void dropReadAhead() { readAheadCount_ = 0; }
    bool readStable(quint32 recNo, char* into) const;
    // The record as the file holds it: deletion flag of the file's kind,
    // enciphered after the flag when the table is.
    QByteArray storedRecord(const QByteArray& plain) const;
    // Rewrites an existing record; one across a page of the file through
    // the record journal.  putBack: the record's previous bytes go back
    // (the index holds them again).
    void writeRecord(quint32 recNo, const QByteArray& plain, bool putBack = false);
    void rewriteAcrossPages(quint32 recNo, qint64 at, const QByteArray& stored, bool putBack);
    RecordJournal& recordJournal();
    // The record journal when there is one (false: none); throws, naming it
    // and the reason, when it cannot be read.
    bool openRecordJournal();
    [[noreturn]] void refuseRecordJournal(const QString& why) const;
    // Plays what writers that are gone left pending in the record journal;
    // alone: the journal goes after.
    void playRecordJournal(bool alone);
    // Plays what a writer that is gone left pending for recNo, which this
    // session has just locked and not read yet.
    void settleJournalOf(quint32 recNo);
    // Plays one pending entry of a writer that is gone: a record found torn
    // between its images is written whole, and the log says what was done.
    // Done: the entry may be marked done.  Left: this table's entry stays for
    // later (its record is locked elsewhere, or by this session with bytes
    // it read).  NotOurs: not this table's to play, left as it is.
    // lockedHere: this session's locked record was not read yet.
    enum class Settled { Done, Left, NotOurs };
    Settled settleJournalEntry(const RecordJournalPending& p, bool lockedHere, bool atOpen);
    // An append whose header count could not be written: cut off again
    // (false when that cannot be done either, and the record stays).
    bool cutAppend(quint32 recNo);
    void loadRecord(quint32 recNo);
    void setEofPosition();
    quint32 seekVisible(quint32 recNo, bool forward);
    void goToEnd(const char* routine, bool toFirst);
    bool visibleRecord(quint32 recNo, const QByteArray& bytes) const;
    void autoPost();
    SmtPointer pointerAt(const QByteArray& record, int field) const;
    void setPointer(int field, const SmtPointer& ptr);
    void releaseUnreferenced(bool posted);
    void putField(int field, const QByteArray& bytes);
    void writeHeaderCount(quint32 count);
    void withdrawAppend(quint32 recNo, quint32 countBefore);
    void repairAfterCrash();
    void notifyBeforeRebuild();
    void prepareRebuild(const NewRecords& records);
    void abandonRebuild() noexcept;
    void followRebuild(bool packed);
    void unlockRecord();
    void writeDeletedFlag(ChangeKind kind, char encipheredFlag, char plainFlag);
    void notifyBefore(const RecordChange& c);
    void notifyAfter(const RecordChange& c);
    void notifyNotFollowed(const RecordChange& c) noexcept;
    [[noreturn]] void damaged(const QString& what) const;

    QString path_;
    OpenOptions options_;
    FileHandle dbf_;
    std::unique_ptr<SmtMemo> memo_;
    std::unique_ptr<RecordJournal> journal_;   // opened at the first rewrite across a page
    DbfHeader header_;
    std::optional<SixCipher::Key> key_;
    Environment* env_;
    RecordOrder* order_ = nullptr;
    std::function<bool(const RecordView&)> filter_;
    std::vector<TableObserver*> observers_;

    State state_ = State::Inactive;
    quint32 recCount_ = 0;
    quint32 recNo_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    // Current record, deciphered; a memo read that finds it changed by
    // another open takes the record as the file holds it (getBlob).
    mutable QByteArray record_;
    // The buffer of the record before, reused by the next readRecord (one
    // allocation less for each record moved to).
    mutable QByteArray spareRecord_;
    void takeRecord(QByteArray&& bytes);
    QByteArray original_;    // record at edit/append start
    quint32 lockedRecord_ = 0;
    // Read-ahead of sequential reads, exclusive tables only (nobody else writes).
    mutable QByteArray readAhead_;
    mutable quint32 readAheadFirst_ = 0;
    mutable quint32 readAheadCount_ = 0;
    mutable quint32 lastRead_ = 0;
    // Blocks of records read in a StableReads span (read-only shared opens),
    // by block number; dropped when the span is another or over.
    quint64 stableSpan_ = 0;
    mutable quint64 blocksSpan_ = 0;
    mutable std::unordered_map<quint32, QByteArray> stableBlocks_;
    quint32 recNoBeforeAppend_ = 0;
    bool hardCommit_ = false;
    bool repairTurn_ = false;
};

} // namespace xbase
