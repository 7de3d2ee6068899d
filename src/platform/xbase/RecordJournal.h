#pragma once
// The journal of record rewrites that cross a page of the data file.
//
// A record is written with one call, but a process killed during it may
// stop between two 4 KiB pages of the file: a record across such a boundary
// would then hold the start of its new bytes and the end of its old ones.
// Before such a record is overwritten, the bytes the file holds for it and
// the new ones go to "<table>.TRJ" beside the data file in one write with a
// checksum; once the record is written the entry is marked done.  An open
// for writing plays what a writer that is gone left pending (Table::open):
// a record found made of pieces of the two images gets its old bytes back
// (docs/xbase-crash-safety.md).  A record within one page, and an append
// (a record cut short past the old end is not counted), need no entry.
//
// Entries go to slots, slot k at k x slotBytes().  A shared table takes the
// slot's lock (byte 2^32 + k of the journal, a lock of this file only) for
// the write and lets it go after the done mark, so a pending entry whose
// slot nobody holds belongs to a writer that is gone; an exclusive table
// takes no lock (nobody else has the table open).  Entry: "TVXR", the data
// file's header length (2) and record length (2), the record number (4), 4
// zero bytes, a checksum of the rest (8), the old record, the new record.
#include "platform/xbase/FileHandle.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace xbase {

class RecordJournal {
public:
    static constexpr qint64 kPage = 4096;
    static constexpr int kSlots = 64;

    // "<base>.TRJ" beside the data file (".trj" for a lower-case extension).
    static QString pathFor(const QString& dbfPath);
    // Whether bytes [offset, offset + size) of a file cross a 4 KiB page.
    static bool crossesPage(qint64 offset, qint64 size)
    {
        return size > 1 && offset / kPage != (offset + size - 1) / kPage;
    }

    // Opens the journal of a table whose data file has these lengths
    // (creating it when create; throws EFileOpen otherwise when missing).
    RecordJournal(const QString& path, int headerLength, int recordLength, bool shared, bool create);
    ~RecordJournal();
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    const QString& path() const { return file_.path(); }
    qint64 slotBytes() const { return slotBytes_; }

    // Writes the entry of a rewrite of recNo into a free slot (shared: its
    // lock taken, waited for when every slot is held) and returns the slot;
    // sync: the entry is written through to the disk before the record.
    // Throws when it cannot be written (then nothing is held).
    int begin(quint32 recNo, const QByteArray& before, const QByteArray& after, bool sync);
    // The record is written (or its old bytes are back): the entry is
    // marked done and the slot let go.  Throws when the mark cannot be
    // written; the slot is then kept (keep()).
    void done(int slot);
    // The entry stays pending and the slot held until the journal closes, so
    // that no rewrite of this session takes it: an open after this one
    // plays it.
    void keep(int slot) noexcept;
    // Whether an entry of this session was kept pending.
    bool keptAny() const { return !kept_.empty(); }

    // A pending entry that checks, whose slot this journal holds now (let go
    // by done() or the close).
    struct Pending {
        int slot = 0;
        quint32 recNo = 0;
        QByteArray before;
        QByteArray after;
    };
    // The pending entries of writers that are gone: a slot held by a live
    // writer is left alone.  Entries of another table layout, or that do
    // not check (a write of the entry cut short), are skipped.
    std::vector<Pending> orphans();
    // Lets go of a slot orphans() gave without marking its entry: it stays
    // pending for a later open (its record was at work elsewhere).
    void release(int slot) noexcept;

    // Whether current (a record's bytes at offset in the data file) is made
    // of pieces of the entry's two images, split at pages of the file, and
    // is neither whole.
    static bool tornBetween(const QByteArray& current, const Pending& entry, qint64 offset);

private:
    qint64 slotOffset(int slot) const { return qint64(slot) * slotBytes_; }
    static qint64 lockOffset(int slot) { return (qint64(1) << 32) + slot; }
    bool holds(int slot) const;
    void letGo(int slot) noexcept;

    FileHandle file_;
    int headerLength_;
    int recordLength_;
    qint64 slotBytes_;
    bool shared_;
    std::vector<int> held_;   // slots whose lock this journal holds
    std::vector<int> kept_;   // slots left pending by this session
    QByteArray entry_;        // the entry being written (room kept)
};

} // namespace xbase
