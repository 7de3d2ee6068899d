#pragma once
// Extension points of a table: the record order used by navigation, and the
// notifications an index manager needs around every record change.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace xbase {

class Table;

// The order in which First/Next/Prior/Last visit records. The table skips
// records hidden by the environment's Deleted setting or its filter on top of
// it. Record numbers are 1-based; 0 means "none" (end of the order).
class RecordOrder {
public:
    virtual ~RecordOrder() = default;
    virtual quint32 first(Table& table) = 0;
    virtual quint32 last(Table& table) = 0;
    virtual quint32 next(Table& table, quint32 recNo) = 0;
    virtual quint32 prior(Table& table, quint32 recNo) = 0;
};

enum class ChangeKind { Append, Update, Delete, Recall };

// Records are passed deciphered, flag byte included (RecordBuffer reads them).
struct RecordChange {
    ChangeKind kind = ChangeKind::Update;
    quint32 recNo = 0;          // 0 in beforeChange of an Append (not yet known)
    QByteArray oldRecord;       // empty for Append
    QByteArray newRecord;
};

// The records a pack or a zap is about to give the table, in a file that is
// complete and not yet the table's (the pack's new data file; none for a
// zap, which leaves no record): count records of the table's layout from
// offset headerLength of path, read deciphered (flag byte first) through
// record().
struct NewRecords {
    QString path;
    qint64 headerLength = 0;
    quint32 count = 0;
    std::function<QByteArray(quint32 recNo)> record;
};

// beforeChange runs before the record is written and may throw to refuse the
// change (the table then stays in its edit state); afterChange runs once the
// record is on disk (and, for an append, the header and record count).
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void beforeChange(Table&, const RecordChange&) {}
    virtual void afterChange(Table&, const RecordChange&) {}
    // afterChange failed and the record could not be put back either: the
    // file holds a change the observer did not follow (an index then misses
    // it until rebuilt).
    virtual void changeNotFollowed(Table&, const RecordChange&) {}
    // Table::mendKeys: the record recNo (whose lock the table holds), now
    // record, may still have the entries of another version of it, other,
    // which a writer that died between a record and its keys left.
    virtual void mendKeys(Table&, quint32 /*recNo*/, const QByteArray& /*record*/, const QByteArray& /*other*/) {}
    // Before a pack or a zap changes the table: what follows the records is
    // built for the new ones under a temporary name.  Throwing refuses the
    // pack or zap, the table as it was.
    virtual void prepareRebuild(Table&, const NewRecords&) {}
    // The pack or zap failed before the table changed: what prepareRebuild
    // built goes.
    virtual void rebuildAbandoned(Table&) noexcept {}
    // Before a pack swaps in its new data file and before a zap: the index
    // describes the old records until afterPack/afterZap put the new one in.
    virtual void beforeRebuild(Table&) {}
    // The table holds the new records: what prepareRebuild built takes the
    // place of what followed the old ones.  Throwing tells the failure once
    // the table's own part is done (an index that could not follow is left
    // marked for rebuild).
    virtual void afterZap(Table&) {}
    virtual void afterPack(Table&) {}
    virtual void tableClosing(Table&) {}
};

} // namespace xbase
