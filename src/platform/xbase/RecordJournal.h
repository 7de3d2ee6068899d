#pragma once
// The journal of record rewrites that cross a page of the data file.
//
// A record is written with one call, but a process killed during it may
// stop between two 4 KiB pages of the file: a record across such a boundary
// would then hold the start of its new bytes and the end of its old ones.
// Before such a record is overwritten, the bytes the file holds for it and
// the new ones go to "<table>.TRJ" beside the data file in one write with a
// checksum; once the record is written the entry is marked done.  A pending
// entry whose writer is gone is played by whoever meets it first: a writable
// open (Table::open), a writer about to take its slot, or a writer locking
// its record to edit it.  A record found made of pieces of the two images is
// written whole as the entry says (docs/xbase-crash-safety.md).  A record
// within one page, and an append (a record cut short past the old end is not
// counted), need no entry.
//
// Entries go to slots, slot k at k x slotBytes().  A shared table takes the
// slot's lock (byte 2^32 + k of the journal, a lock of this file only) for
// the write and lets it go after the done mark, so a pending entry whose
// slot nobody holds belongs to a writer that is gone; an exclusive table
// takes no lock (nobody else has the table open).  Entry: "TVX" and its
// kind, the data file's header length (2) and record length (2), the record
// number (4), the table's identity (4: a hash of the data file's name and
// fields), a checksum of the rest (4), the folder's identity (4: a hash of
// its inode number), the old record, the new record.  Kind 'o': a record
// found torn gets its old bytes back; 'n': it gets the new ones (a write
// that puts a record's previous bytes back, which the index already holds
// again).  An entry of another table is never played, marked or written
// over; one of this table written in another folder is the entry of the
// folder this one was copied from (a backup restored, a move to another
// disk) and is played, unless the journal has other names (a hard link to
// that folder's live journal).  Entries of earlier builds: 'b' and 'f' (one
// identity of name, fields and folder; a 64-bit checksum), played on their
// own table, and in a journal of no other name also on a record torn
// between their two images (a copy of their folder); 'B' and 'F' (the
// identity without the folder) and 'R' (no identity, played as 'B'),
// played only while the journal has no other name than the table's own.
//
// The journal is opened only as a regular file of its own (never through a
// symbolic link); one that cannot be opened or read throws, naming it and
// the reason.
#include "platform/xbase/FileHandle.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

namespace xbase {

struct FieldInfo;

struct RecordJournalPending {
    int slot = 0;
    quint32 recNo = 0;
    QByteArray before;
    QByteArray after;
    bool forward = false;   // torn: the new image is the one to keep
    // Why the entry is not this table's to play (cut, damaged, of another
    // table or folder); empty when it is.  Such an entry is left as it is.
    QString refused;
    bool ours() const { return refused.isEmpty(); }
    // Where it was written: this folder; the folder this one was copied
    // from (this table's entry, another folder's identity, a journal of no
    // other name); or, an entry of the build before naming another folder
    // or table, unknown: then it is this table's only when the record is
    // torn between its two images (which only a copy of its table holds).
    enum class Folder { This, CopiedFrom, Unknown };
    Folder folder = Folder::This;
};

class RecordJournal {
public:
    static constexpr qint64 kPage = 4096;
    static constexpr int kSlots = 64;
    static constexpr int kEntryHead = 24;

    // "<base>.TRJ" beside the data file (".trj" for a lower-case extension).
    static QString pathFor(const QString& dbfPath);
    // Whether bytes [offset, offset + size) of a file cross a 4 KiB page.
    static bool crossesPage(qint64 offset, qint64 size)
    {
        return size > 1 && offset / kPage != (offset + size - 1) / kPage;
    }
    // The identity entries carry: the data file's name (letter case
    // ignored), each field's name, type, width and decimals, and the folder
    // (its inode number, which every workstation on the folder reads
    // alike).  Never 0.
    static quint32 identityOf(const QString& dbfPath, const QVector<FieldInfo>& fields);
    // The table's identity without the folder: the identity entries of this
    // build and of the build before the last carry.
    static quint32 earlierIdentityOf(const QString& dbfPath, const QVector<FieldInfo>& fields);
    // The folder's identity entries carry: a hash of its inode number.
    static quint32 folderOf(const QString& dbfPath);
    // Whether something is at path (a link or anything else included).
    static bool present(const QString& path);

    // The table a journal belongs to.
    struct Owner {
        int headerLength = 0;
        int recordLength = 0;
        quint32 identity = 0;          // name, fields and folder ('b', 'f')
        quint32 earlierIdentity = 0;   // name and fields ('o', 'n', 'B', 'F')
        quint32 folder = 0;            // the folder ('o', 'n')
    };
    static Owner ownerOf(const QString& dbfPath, int headerLength, int recordLength, const QVector<FieldInfo>& fields)
    {
        return { headerLength, recordLength, identityOf(dbfPath, fields), earlierIdentityOf(dbfPath, fields),
                 folderOf(dbfPath) };
    }

    // Opens the journal of a table (creating it when create; throws EFileOpen
    // otherwise when missing, and for any file that is not a regular file of
    // its own).
    RecordJournal(const QString& path, const Owner& owner, bool shared, bool create);
    ~RecordJournal();
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    const QString& path() const { return file_.path(); }
    qint64 slotBytes() const { return slotBytes_; }

    // A pending entry whose slot this journal holds now (let go by done(),
    // release() or the close): one to play, or one to leave as it is.
    using Pending = RecordJournalPending;
    // Plays a pending entry of a writer that is gone; false leaves it
    // pending (its record is at work elsewhere, or it is not ours to play).
    using Settle = std::function<bool(const Pending&)>;

    // Writes the entry of a rewrite of recNo into a free slot (shared: its
    // lock taken, waited for when every slot is held) and returns the slot;
    // forward: the write puts the record's previous bytes back; sync: the
    // entry is written through to the disk before the record.  A slot that
    // holds an entry a writer that is gone left pending is settled first;
    // one settle leaves is not taken (nor one that is not ours).  Throws
    // when the entry cannot be written (then nothing is held).
    int begin(quint32 recNo, const QByteArray& before, const QByteArray& after, bool forward, bool sync,
              const Settle& settle);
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

    // The pending entries of writers that are gone (of record recNo alone
    // when not 0): a slot held by a live writer is left alone.  An entry
    // that is not this table's to play (of another layout or table, of
    // another folder, cut short, damaged, or of the earlier build in a
    // journal with other names) comes with refused set.  With recNo, a slot
    // of that record's entry held elsewhere is waited for a moment: the
    // caller holds the record's lock, so whoever holds the slot only looks
    // at it.  Throws when the journal cannot be read.
    std::vector<Pending> orphans(quint32 recNo = 0);
    // Whether an entry refused at slot for recNo is told for the first time
    // in this session (each is logged once).
    bool firstReport(int slot, quint32 recNo);
    // Lets go of a slot orphans() gave without marking its entry: it stays
    // pending for a later open (its record was at work elsewhere).
    void release(int slot) noexcept;

    // Whether current (a record's bytes at offset in the data file) is made
    // of pieces of the entry's two images, split at pages of the file, and
    // is neither whole.
    static bool tornBetween(const QByteArray& current, const Pending& entry, qint64 offset);

    // The bytes of an entry as begin() writes it (kind 'o', or 'n' when
    // forward), and the entry read back from bytes: false when they hold no
    // entry (no signature, or too short to name its record); else out names
    // its record, with refused set when it is not owner's to play.  sole:
    // the journal has no other name (entries of another folder, and those
    // of the earlier builds that do not name one, are played only then).
    static QByteArray entryBytes(const Owner& owner, quint32 recNo, const QByteArray& before, const QByteArray& after,
                                 bool forward);
    static bool readEntry(const char* bytes, qint64 size, const Owner& owner, bool sole, Pending& out);

private:
    static void fillEntry(QByteArray& entry, const Owner& owner, quint32 recNo, const QByteArray& before,
                          const QByteArray& after, bool forward);
    qint64 slotOffset(int slot) const { return qint64(slot) * slotBytes_; }
    static qint64 lockOffset(int slot) { return (qint64(1) << 32) + slot; }
    bool holds(int slot) const;
    bool kept(int slot) const;
    void letGo(int slot) noexcept;
    // The pending entry in a slot this journal holds (of recNo alone when
    // not 0); false when there is none.
    bool pendingIn(int slot, quint32 recNo, Pending& out);
    // Whether the journal's file has no other name than this one.
    bool sole() const;
    // Takes slot k for an entry: false (nothing held) when its lock is
    // taken, or it holds a pending entry settle leaves.
    bool take(int slot, bool wait, const Settle& settle);

    FileHandle file_;
    Owner owner_;
    qint64 slotBytes_;
    bool shared_;
    std::vector<int> held_;   // slots whose lock this journal holds
    std::vector<int> kept_;   // slots left pending by this session
    std::vector<std::pair<int, quint32>> reported_;   // refused entries logged
    QByteArray entry_;        // the entry being written or read (room kept)
};

} // namespace xbase
