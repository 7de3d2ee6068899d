#pragma once
// The in-memory dataset (client and memory tables): typed field definitions,
// an order by index field names, ranges, nearest-key search, master-detail
// links by field list and blob fields.  Rows stay while the field layout is
// unchanged, also across Close and Open; CreateDataSet starts empty.
#include "platform/db/BlockList.h"
#include "platform/db/DataSet.h"
#include "platform/db/PackedRow.h"
#include "platform/db/SortPrefix.h"

#include <QHash>

#include <memory>
#include <vector>

namespace db {

class TFieldDefs {
public:
    // Refuses an empty or repeated name, an unknown type and a text type
    // without size.
    void Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { FDefs.clear(); }
    int Count() const { return int(FDefs.size()); }
    const TFieldDef& operator[](int index) const { return FDefs.at(index); }
    const std::vector<TFieldDef>& Items() const { return FDefs; }
    bool operator==(const TFieldDefs& other) const;

private:
    std::vector<TFieldDef> FDefs;
};

class TClientDataSet : public TDataSet {
public:
    explicit TClientDataSet(const QString& name = QString());
    ~TClientDataSet() override;

    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    // Creates the fields from FieldDefs and opens the dataset, empty.
    void CreateDataSet();
    // Removes every record.
    void EmptyDataSet();

    // Order: field names separated by ";" (ascending, nulls first).
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& names);
    // Named orders: AddIndex declares one, SetIndexName selects it (empty:
    // back to IndexFieldNames).  Selecting one clears IndexFieldNames.
    void AddIndex(const QString& name, const QString& fieldNames);
    const QString& IndexName() const { return FIndexName; }
    void SetIndexName(const QString& name);
    // Fields of the order in effect.
    QStringList IndexFields() const;

    // Range over the first fields of the order.  Start/end may hold fewer
    // values than the order has fields; values convert to the fields' types.
    // Inclusive by default; exclusive ends leave out records equal to them.
    void SetRange(const QVariantList& start, const QVariantList& end, bool startExclusive = false,
                  bool endExclusive = false);
    void CancelRange();
    bool HasRange() const { return FHasRange; }
    const QVariantList& RangeStart() const { return FRangeStart; }
    const QVariantList& RangeEnd() const { return FRangeEnd; }
    bool KeyExclusive() const { return FStartExclusive; }
    bool KeyEndExclusive() const { return FEndExclusive; }

    // Exact search on the first fields of the order; moves only when found.
    bool FindKey(const QVariantList& values);
    // Moves to the first record whose leading order fields are at least the
    // values (the last record when none is).
    void FindNearest(const QVariantList& values);

    // Master-detail: the detail shows the records whose first order fields
    // (or, without an order, the fields of the same names) equal the master's
    // MasterFields on the master's current record.
    TDataSource* MasterSource() const;
    void SetMasterSource(TDataSource* source);
    const QString& MasterFields() const { return FMasterFields; }
    void SetMasterFields(const QString& names);

    int RecordCount() override;
    int RecNo() const override;
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst() override;
    bool InternalLast() override;
    bool InternalNext() override;
    bool InternalPrior() override;
    bool InternalOnRecord() const override;
    TBookmark InternalGetBookmark() const override;
    bool InternalGotoBookmark(const TBookmark& bookmark) override;
    QVariant InternalGetValue(int slot) override;
    qint64 InternalBlobSize(int slot) override;
    void InternalPost(const QVector<QVariant>& values, const QVector<bool>& modified, bool inserting,
                      bool append) override;
    void InternalDelete() override;
    void InternalRefresh() override;
    void InitNewRecord(QVector<QVariant>& values) override;
    QByteArray InternalPositionToken() const override;
    void InternalRestorePosition(const QByteArray& token) override;

private:
    // Rows live in chunks (stable addresses, one allocation for many rows,
    // freed in storage order) and are chained in natural order, so that an
    // insert before the current row or a delete does not search the rows.
    // A row's values are one block of FLayout (PackedRow.h).
    struct Row {
        quint64 seq = 0;
        char* values = nullptr;
        Row* prev = nullptr;
        Row* next = nullptr;
    };
    // A row of the ordered view with the prefix of its key.
    struct ViewItem {
        Row* row = nullptr;
        SortPrefix key;
    };
    class MasterLink;
    friend class MasterLink;

    QVector<int> ResolveFields(const QString& names) const;
    void ApplyIndex();
    void RebuildView();
    // Rebuilds the view staying on the current row (none when it left the view).
    void RebuildViewOnSameRow();
    bool Visible(const Row& row) const;
    int CompareKey(const Row& row, const QVariantList& key) const;
    ViewItem MakeViewItem(Row* row) const;
    // Compares by the order's fields: prefixes first, values where they tie.
    int CompareItems(const ViewItem& a, const ViewItem& b) const;
    // The full comparison from the order's field from on.
    int CompareValuesFrom(const ViewItem& a, const ViewItem& b, int from) const;
    QVariantList ConvertKey(const QVariantList& values) const;
    int LowerBound(const QVariantList& key) const;
    int ViewIndexOf(quint64 seq) const;
    // Moves to the row at view position i through the bookmark path (events
    // and all) without searching the view for it.
    void GotoViewPosition(int i);
    // Asks memory for the values of the rows a walk reads next.
    void PrefetchAhead() const;
    Row* NewRow();
    void LinkRow(Row* row, Row* before);
    void FreeRow(Row* row);
    void ClearRows();
    void MasterChanged();
    QVector<int> DetailSlots() const;
    QVariantList MasterValues(bool& masterOnRecord) const;

    TFieldDefs FFieldDefs;
    TFieldDefs FOpenedDefs;
    PackedRowLayout FLayout;   // of FOpenedDefs: the rows' blocks
    std::vector<std::unique_ptr<Row[]>> FRowChunks;   // each twice the last, up to a bound
    int FRowChunkUsed = 0, FRowChunkSize = 0;
    std::vector<Row*> FFreeRows;   // deleted rows, reused by later posts
    Row* FFirstRow = nullptr;      // natural order
    Row* FLastRow = nullptr;
    BlockList<ViewItem> FView;   // the rows shown, in the current order
    int FCur = -1;
    int FGotoHint = -1;   // view position of the row a search is moving to
    quint64 FNextSeq = 1;

    QString FIndexFieldNames;
    QString FIndexName;
    QHash<QString, QString> FIndexes;   // upper-case name -> field names
    QVector<int> FIndexSlots;

    bool FHasRange = false;
    QVariantList FRangeStart, FRangeEnd;
    bool FStartExclusive = false, FEndExclusive = false;

    std::unique_ptr<MasterLink> FMasterLink;
    QString FMasterFields;

    // Every change to the rows, the order or the range counts here; a
    // detail's whole ordered view (FTodas) serves its master's rows while the
    // count it was made at still holds.
    quint64 FCambios = 0;
    quint64 FTodasCambios = ~quint64(0);
    std::vector<ViewItem> FTodas;
};

// The memory table of the other dataset family: same engine.
class TFDMemTable : public TClientDataSet {
public:
    using TClientDataSet::TClientDataSet;
};

} // namespace db
