#pragma once
// The index half of a table: the structural .NSX file beside the .DBF with
// every tag of the table.  NsxIndex watches the table's changes and keeps
// every tag up to date, gives the table its navigation order (the selected
// tag, within the scope), and offers the engine's index operations: IndexTag,
// index definitions, SetOrder, Seek, KeyData, scopes, record filters and
// reindex through a new file swapped in by rename.
//
// Index operations run on the table's thread.  Changes made by other
// processes are seen at the next navigation through the index header's
// version counter.
//
// Lifetime: the index must be destroyed before its table.  Closing the table
// closes the index; after opening the table again call open().
#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/TableObserver.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace xbase {

class Table;
class NsxFile;
class NsxCursor;
class KeyExpr;
class Query;
class RecordView;

// The open of an index a dead writer left stale (or unreadable, to a
// read-only open), refused until an open that holds the table alone repairs
// it (NsxIndex::open).
class StaleIndex : public talvex::EMessageAbort {
public:
    using talvex::EMessageAbort::EMessageAbort;
};

// The open of a table that another open is repairing after a crash: it steps
// back (the table is to be closed) and is tried again, as a lock wait is.
class RepairElsewhere : public talvex::EMessageAbort {
public:
    using talvex::EMessageAbort::EMessageAbort;
};

class NsxIndex final : public TableObserver, public RecordOrder {
public:
    struct TagDef {
        QString name;
        QString expression;
        QString condition;
    };
    // Percentage done of the current step; 100 ends a step.
    using Progress = std::function<void(int percent)>;

    // Attaches to the table (observer and order).  When the table is open
    // and its structural index exists, the index is opened.
    explicit NsxIndex(Table& table);
    ~NsxIndex() override;
    NsxIndex(const NsxIndex&) = delete;
    NsxIndex& operator=(const NsxIndex&) = delete;

    // The .NSX of the table's data file.
    static QString structuralPath(const QString& dbfPath);
    // Repairs the index of a table left unclean through a writable open of
    // its own, when nobody else has the table open (a read-only open cannot
    // repair).  Does nothing when the files cannot be written or others have
    // the table open.
    static void repairAlone(const QString& dbfPath, const QByteArray& password);

    // Opens the structural index when the file exists.  Throws
    // talvex::EMessageAbort when it is damaged, of another format, or names a
    // field the table lacks (the program then offers to reindex).  After a
    // session that did not end (docs/xbase-crash-safety.md): a sole writable
    // opener checks the tags and rebuilds the file when one disagrees or the
    // file cannot be read; any other opener checks the tags when a writer
    // died.  Of the opens that meet a stale or unreadable index at once, the
    // first to take the table's repair turn waits for the others to step
    // back (RepairElsewhere) and repairs; when others keep the table open it
    // refuses it (StaleIndex), as does a read-only open.
    void open();
    // Writes what is held and ends the session; a failure to do so throws
    // once the index is closed (the file stays marked unclean).
    void close();
    bool isOpen() const;
    // Puts in the keys held back and writes the pages held in memory (a
    // table open alone holds both; see NsxFile::appendKey).
    void flush();

    // Builds (or rebuilds) one tag by sorting the keys of every record.
    // file: "" or the structural index path.  option 1: unique keys.
    // Returns the tag's order number (> 0), or 0 when the expression or the
    // condition is refused (lastError() tells why).
    int indexTag(const QString& file, const QString& tag, const QString& expression, int option,
                 bool descending, const QString& condition, const Progress& progress = {});
    const QString& lastError() const { return lastError_; }
    // Memory a build may hold (2.5 MiB unless set): the block of records
    // read at once and the key sorts with their merge buffers; beyond it
    // sorted runs go to a temporary file beside the index and are merged.
    static void setBuildMemory(size_t bytes);
    static size_t buildMemory();
    QVector<TagDef> indexDefs() const;
    int tagCount() const;

    // Rebuilds every tag into a new file under a temporary name, then swaps
    // it in; a failure leaves the old index in use.  A writable open plays
    // the record journal first (torn records are put back before their keys
    // are worked out).
    void reindex(const Progress& progress = {});

    // --- order --------------------------------------------------------
    QString indexName() const;               // "" in natural order
    void setIndexName(const QString& name);  // "" selects the natural order
    int indexOrd() const { return order_; }  // 1-based, 0 natural order
    void setOrder(int order);
    QString indexKey() const;                // expression of the current tag
    QByteArray keyBytes() const;             // current record's key (Windows-1252)
    QString keyData() const;

    // Seeks key in the current tag under the environment's soft-seek and
    // exact settings; the table stands on the record found, on the next
    // greater key (soft seek) or at end of file.  After a failed write that
    // left the index without keys of records (NsxFile::changesLost) every
    // seek is refused with the reason until the index is rebuilt; after a
    // pack or zap whose index could not take its place nor be built again,
    // every seek and every move in key order is.
    bool seek(const QString& key);
    bool seekBytes(const QByteArray& key);
    // The next seek in a StableReads span checks the index header again.
    void refreshStable();

    // Keys whose start lies between low and high (each compared over its own
    // length).  An empty high means low; both empty lift the scope.
    void setScope(const QString& low, const QString& high);
    void clearScope() { setScope(QString(), QString()); }
    QString getScope(int which) const;       // 0 low, 1 high

    // Record filter in the engine's query language (QueryExpr.h); "" clears.
    // Refused texts throw talvex::EMessageAbort and leave the filter as it was.
    void setQuery(const QString& text);
    QString query() const;

    // --- RecordOrder ----------------------------------------------------
    quint32 first(Table& table) override;
    quint32 last(Table& table) override;
    quint32 next(Table& table, quint32 recNo) override;
    quint32 prior(Table& table, quint32 recNo) override;

    // --- TableObserver --------------------------------------------------
    void beforeChange(Table& table, const RecordChange& change) override;
    void afterChange(Table& table, const RecordChange& change) override;
    void changeNotFollowed(Table& table, const RecordChange& change) override;
    void mendKeys(Table& table, quint32 recNo, const QByteArray& record, const QByteArray& other) override;
    void prepareRebuild(Table& table, const NewRecords& records) override;
    void rebuildAbandoned(Table& table) noexcept override;
    void beforeRebuild(Table& table) override;
    void afterZap(Table& table) override;
    void afterPack(Table& table) override;
    void tableClosing(Table& table) override;

private:
    struct Tag;
    void requireOpen(const char* routine) const;
    void loadTags();
    // After an unclean session, with the table to itself: repairHeldAlone.
    // Without it (other processes have it open, or read-only):
    // checkWhileShared.
    void repairIfUnclean();
    // Every tag checked against the records, the file rebuilt when one
    // disagrees; the table is held alone and let go at the end.
    void repairHeldAlone();
    bool tagAgrees(const Tag& tag);
    // A dead writer's session in the mark: with the repair turn, the tags
    // are checked against the records; a stale one is repaired once the
    // table is held alone, else the open is refused.
    void checkWhileShared();
    // The repair turn of the table, or RepairElsewhere.
    void takeRepairTurn();
    // seen (when given): the root header's fields while the tags were
    // checked.
    QString staleTag(NsxFile::HeaderFields* seen = nullptr);
    // An index the open refuses, marked unclean, on a table held alone: built
    // again from its tag definitions.  False when that cannot be done.
    bool rebuildUnreadable(const QString& path, const QString& why);
    void updateKeys(Table& table, const RecordChange& change);
    // A record whose key a change cannot find in a tag: its entries there
    // go when a dead writer left them (false: the tag is damaged).
    bool redoKeysOf(const Tag& tag, quint32 recNo);
    // Unique tags: the record whose entry the key has (0: none); the first
    // record but except whose key in the tag is key (0: none); a record
    // taking and leaving a key.
    quint32 uniqueEntryOf(const Tag& t, const QByteArray& key);
    quint32 firstRecordWith(Table& table, const Tag& t, const QByteArray& key, quint32 except);
    void takeUnique(const Tag& t, const QByteArray& key, quint32 recNo);
    void leaveUnique(Table& table, const Tag& t, const QByteArray& key, quint32 recNo);
    // Throws the reason when the file no longer follows the table.
    void refuseIfBehind() const;
    // Throws when the file names the records of before a pack or zap (the
    // key order would land on others).
    void refuseIfStale() const;
    bool positionOn(quint32 recNo);
    bool inScope(const QByteArray& key, bool checkLow, bool checkHigh) const;
    QByteArray seekValue(const QString& key) const;
    // from: the records a pack or zap is about to give the table (nullptr:
    // the table's own).
    void buildFile(const QString& path, const std::vector<TagDef>& defs, const std::vector<bool>& unique,
                   const std::vector<bool>& descending, const Progress& progress, const NewRecords* from);
    // Every tag built into the table's temporary index; its path ("" with
    // no tag).
    QString buildTemporary(const Progress& progress, const NewRecords* from);
    // The new file takes the index's name (putInPlace, which removes it when
    // it cannot), then is opened in place of the old one (reopenSwapped).
    void swapIn(const QString& tmpPath);
    void putInPlace(const QString& tmpPath);
    void reopenSwapped();
    // After a pack or zap (what: the operation, for the message): the index
    // prepared for the new records takes the old one's place; when it
    // cannot, the old one is marked as no longer following the table.
    void followNewRecords(const QString& what);

    Table& table_;
    std::unique_ptr<NsxFile> file_;
    quint64 treeGeneration_ = 0; // the tree's the table's blocks follow
    void followTree();
    std::vector<std::unique_ptr<Tag>> tags_;
    std::unique_ptr<NsxCursor> cursor_;
    int order_ = 0;
    QByteArray scopeLow_;
    QByteArray scopeHigh_;
    QString scopeLowText_;
    QString scopeHighText_;
    std::shared_ptr<Query> query_;
    QString lastError_;
    QString followFailure_;   // why the last change could not be followed
    QString prepared_;        // the index built for a pack's or zap's new records
    QString staleAfter_;      // the pack or zap whose records the file does not follow ("" when it does)
};

} // namespace xbase
