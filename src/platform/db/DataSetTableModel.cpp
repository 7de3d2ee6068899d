/*
 * Shows a dataset to Qt views as a table, holding bookmarks for a window of records and reading
 * cell text when a view asks for it. Link turns data source notifications into a full Reload, a
 * Scrolled or a repaint of the current row. FRowOf, FDisplayCache and FCurrentRow all hold
 * positions in FRows, so adding rows above must shift all three. The current row is read straight
 * from the fields, pending edits included; other rows go through PeekRecord and the cache. Moves
 * asked for by a view go to the dataset first, and FCurrentRow follows from its notifications.
 */
#include "platform/db/DataSetTableModel.h"

#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace db {

// Changes to the set of records or fields rebuild everything, since rows and field pointers may no
// longer hold; a scroll keeps the window where it can, and value or state changes touch one row.
class TDataSetTableModel::Link : public TDataLink {
public:
    explicit Link(TDataSetTableModel* model) : FModel(model) {}

protected:
    void ActiveChanged() override { FModel->Reload(); }
    void DataSetChanged() override { FModel->Reload(); }
    void LayoutChanged() override { FModel->Reload(); }
    void DataSetScrolled() override { FModel->Scrolled(); }
    void RecordChanged(TField*) override { FModel->CurrentRecordChanged(); }
    void EditingChanged() override { FModel->CurrentRecordChanged(); }

private:
    TDataSetTableModel* FModel;
};

TDataSetTableModel::TDataSetTableModel(TDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), FLink(std::make_unique<Link>(this))
{
    SetDataSource(source);
}

// Defined here because destroying FLink needs the complete Link type, which exists only in this
// source file.
TDataSetTableModel::~TDataSetTableModel() = default;

TDataSource* TDataSetTableModel::DataSource() const
{
    return FLink->DataSource();
}

void TDataSetTableModel::SetDataSource(TDataSource* source)
{
    FLink->SetDataSource(source);
    Reload();
}

void TDataSetTableModel::SetColumns(const QStringList& fieldNames)
{
    FColumnNames = fieldNames;
    Reload();
}

TField* TDataSetTableModel::ColumnField(int column) const
{
    return column >= 0 && column < int(FColumns.size()) ? FColumns[column] : nullptr;
}

void TDataSetTableModel::SetColumnTitles(const QStringList& titles)
{
    FColumnTitles = titles;
    if (!FColumns.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(FColumns.size()) - 1);
}

void TDataSetTableModel::SetColumnAlignments(const QList<Qt::Alignment>& alignments)
{
    FColumnAlignments = alignments;
    if (!FColumns.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(FColumns.size()) - 1);
}

void TDataSetTableModel::SetRowFields(const QStringList& fieldNames)
{
    FRowFieldNames = fieldNames;
    Reload();
}

// Index counts in the list given to SetRowFields. The current row and the row being inserted are
// read live from the fields; other rows come from the cache that data() also fills.
QString TDataSetTableModel::RowField(int row, int index) const
{
    if (index < 0 || index >= int(FRowFields.size()) || !FLink->Active())
        return {};
    QString result;
    talvex::Guard::run([&] {
        if (IsCurrentRow(row) || row >= int(FRows.size())) {
            if (TField* f = FRowFields[size_t(index)])
                result = f->Text();
            return;
        }
        auto it = FDisplayCache.find(row);
        if (it == FDisplayCache.end())
            it = FDisplayCache.insert(row, RowTexts(row, true));
        // RowTexts puts the columns first and the row fields after them: with 4 columns, row field
        // 1 is text 5.
        result = it->value(int(FColumns.size()) + index);
    });
    return result;
}

// The field pointers belong to the dataset, so they are dropped and looked up again on each
// reload, and both lists stay empty while it is closed.
void TDataSetTableModel::UpdateColumns()
{
    FColumns.clear();
    FRowFields.clear();
    TDataSet* ds = FLink->Active() ? FLink->DataSet() : nullptr;
    if (!ds)
        return;
    // A name that is not found keeps its place as null, so that RowField's index still matches the
    // list of names. Columns instead skip unknown names, which moves later columns one to the
    // left.
    for (const QString& n : FRowFieldNames)
        FRowFields.push_back(ds->FindField(n));
    if (FColumnNames.isEmpty()) {
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible())
                FColumns.push_back(ds->Fields(i));
    } else {
        for (const QString& n : FColumnNames)
            if (TField* f = ds->FindField(n))
                FColumns.push_back(f);
    }
}

void TDataSetTableModel::Reload()
{
    // Lets MoveCurrent notice that the rows were rebuilt while the dataset was moving.
    ++FReloads;
    beginResetModel();
    FRows.clear();
    FRowOf.clear();
    FDisplayCache.clear();
    FInsertRow = false;
    FAtStart = FAtEnd = true;
    UpdateColumns();
    TDataSet* ds = FLink->Active() ? FLink->DataSet() : nullptr;
    if (ds) {
        // A window of rows around the current record; it grows as the view
        // moves towards its edges, so a large table is never read whole.
        FInsertRow = ds->State() == dsInsert;
        // A record being inserted has no place among the stored ones yet, so there is no anchor
        // and the window is taken from the end of the table.
        const TBookmark ancla = FInsertRow ? TBookmark() : ds->GetBookmark();
        if (ancla.isEmpty()) {
            // From the first record; while inserting, the last ones, after
            // which the new record shows.
            FRows = ds->CollectBookmarks({}, !FInsertRow, kWindowRows, FInsertRow ? FAtStart : FAtEnd);
            // Reading backward gives the nearest first: the last three of records 1 to 5 arrive as
            // 5, 4, 3 and are turned into 3, 4, 5, with the new record as row 3 below them.
            if (FInsertRow)
                std::reverse(FRows.begin(), FRows.end());
        } else {
            std::vector<TBookmark> antes = ds->CollectBookmarks(ancla, false, kWindowRows, FAtStart);
            const std::vector<TBookmark> despues = ds->CollectBookmarks(ancla, true, kWindowRows, FAtEnd);
            FRows.reserve(antes.size() + 1 + despues.size());
            // The records before the anchor also come nearest first. With c, b before d and e, f
            // after it, the rows become b, c, d, e, f.
            FRows.assign(antes.rbegin(), antes.rend());
            FRows.push_back(ancla);
            FRows.insert(FRows.end(), despues.begin(), despues.end());
        }
        for (int i = 0; i < int(FRows.size()); ++i)
            FRowOf.insert(FRows[i], i);
    }
    // Set before the reset ends, so that a view asking for data in response already finds the
    // right current row.
    FCurrentRow = RowOfCurrent();
    endResetModel();
    emit currentRowChanged(FCurrentRow);
}

bool TDataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !FAtEnd && !FInsertRow && FLink->Active();
}

void TDataSetTableModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        Extend(true);
}

// Qt's fetchMore only grows the table downward; this is the counterpart for the top. Returns how
// many rows were put above, by which every existing row number has grown.
int TDataSetTableModel::FetchBackward()
{
    return FAtStart || FInsertRow || !FLink->Active() ? 0 : Extend(false);
}

// Reads up to kWindowRows more records beyond one edge of the window and returns how many were
// added. Rows added below leave existing positions alone; rows added above shift them all.
int TDataSetTableModel::Extend(bool forward)
{
    TDataSet* ds = FLink->DataSet();
    if (!ds || FRows.empty() || FExtending)
        return 0;
    // Announcing new rows can make a view ask for more at once; the flag turns such a nested call
    // into a no-op.
    FExtending = true;
    bool fin = true;
    std::vector<TBookmark> mas;
    talvex::Guard::run([&] { mas = ds->CollectBookmarks(forward ? FRows.back() : FRows.front(), forward, kWindowRows, fin); });
    const int n = int(mas.size());
    if (forward) {
        FAtEnd = fin;
        if (n > 0) {
            const int desde = int(FRows.size());
            beginInsertRows(QModelIndex(), desde, desde + n - 1);
            for (int i = 0; i < n; ++i) {
                FRowOf.insert(mas[size_t(i)], desde + i);
                FRows.push_back(std::move(mas[size_t(i)]));
            }
            endInsertRows();
        }
    } else {
        FAtStart = fin;
        if (n > 0) {
            beginInsertRows(QModelIndex(), 0, n - 1);
            FRows.insert(FRows.begin(), mas.rbegin(), mas.rend());
            // Every position has changed, so the map is rebuilt. If two rows came in above, cached
            // texts of row 1 move to key 3 and current row 0 becomes 2, all before endInsertRows
            // lets views read again.
            FRowOf.clear();
            for (int i = 0; i < int(FRows.size()); ++i)
                FRowOf.insert(FRows[size_t(i)], i);
            QHash<int, QStringList> cache;
            for (auto it = FDisplayCache.cbegin(); it != FDisplayCache.cend(); ++it)
                cache.insert(it.key() + n, it.value());
            FDisplayCache = std::move(cache);
            if (FCurrentRow >= 0)
                FCurrentRow += n;
            endInsertRows();
        }
    }
    FExtending = false;
    return n;
}

// Keeps rows available on both sides of the current one. If the margin were 10 and the window held
// 50 rows, reaching row 40 would fetch below. The top goes first, and as it renumbers the current
// row, the new number is announced.
void TDataSetTableModel::KeepMargin()
{
    if (FCurrentRow < 0 || FInsertRow)
        return;
    if (FCurrentRow < kMarginRows && !FAtStart && Extend(false) > 0)
        emit currentRowChanged(FCurrentRow);
    if (FCurrentRow >= int(FRows.size()) - kMarginRows && !FAtEnd)
        Extend(true);
}

// The row being inserted sits just past the stored bookmarks. Gives -1 when the dataset is closed
// or its record is not in the window.
int TDataSetTableModel::RowOfCurrent() const
{
    TDataSet* ds = FLink->Active() ? FLink->DataSet() : nullptr;
    if (!ds)
        return -1;
    if (FInsertRow)
        return int(FRows.size());
    return FRowOf.value(ds->GetBookmark(), -1);
}

bool TDataSetTableModel::IsCurrentRow(int row) const
{
    return row >= 0 && row == FCurrentRow;
}

// A record outside the window, as after a jump to a distant bookmark, rebuilds the window around
// it; otherwise only the current row number moves.
void TDataSetTableModel::Scrolled()
{
    TDataSet* ds = FLink->DataSet();
    const TBookmark bm = ds ? ds->GetBookmark() : TBookmark();
    if (!bm.isEmpty() && !FRowOf.contains(bm)) {
        Reload();
        return;
    }
    const int row = RowOfCurrent();
    if (row != FCurrentRow) {
        FCurrentRow = row;
        emit currentRowChanged(row);
    }
    KeepMargin();
}

void TDataSetTableModel::CurrentRecordChanged()
{
    if (FCurrentRow < 0 || FColumns.empty())
        return;
    // The current row is not read from the cache, but it will be once the cursor leaves it, so the
    // old texts must go now.
    FDisplayCache.remove(FCurrentRow);
    emit dataChanged(index(FCurrentRow, 0), index(FCurrentRow, int(FColumns.size()) - 1));
}

void TDataSetTableModel::SetCurrentRow(int row)
{
    TDataSet* ds = FLink->DataSet();
    if (!ds || row < 0 || row >= int(FRows.size()) || IsCurrentRow(row))
        return;
    talvex::Guard::run([&] {
        // The record may have gone since its bookmark was collected; the rows are then rebuilt
        // instead of moving to it.
        if (ds->State() == dsBrowse && !ds->BookmarkValid(FRows[row]))
            Reload();
        else
            ds->GotoBookmark(FRows[row]);
    });
}

// Moves by records through the dataset, then checks that the window still matches it. Does nothing
// outside browse state. Returns the resulting current row, which may differ from the old row plus
// distance.
int TDataSetTableModel::MoveCurrent(int distance)
{
    TDataSet* ds = FLink->Active() ? FLink->DataSet() : nullptr;
    if (!ds || distance == 0 || FCurrentRow < 0 || FInsertRow || ds->State() != dsBrowse)
        return FCurrentRow;
    const TBookmark start = FRows[size_t(FCurrentRow)];
    const quint64 reloads = FReloads;
    int moved = 0;
    talvex::Guard::run([&] { moved = ds->MoveBy(distance); });
    // A reload during the move already rebuilt the rows around the record reached, so there is
    // nothing left to compare.
    if (FReloads != reloads)
        return FCurrentRow;
    // The rows agree with the table when the record reached is the row as
    // far from the start as the dataset moved (rows read before the window
    // meanwhile shift the start), and a move cut short by the table's end
    // ends the rows too.
    const int at = FRowOf.value(start, -1) + moved;
    // Starting from row 5, a request for 10 that moved only 3 must land on row 8 with the same
    // bookmark, and row 8 must be the last one with FAtEnd set. Otherwise records were added or
    // removed behind the window, and it is rebuilt.
    bool agree = at >= 0 && at < int(FRows.size()) && FRows[size_t(at)] == ds->GetBookmark();
    if (agree && moved != distance)
        agree = distance > 0 ? at == int(FRows.size()) - 1 && FAtEnd : at == 0 && FAtStart;
    if (!agree)
        Reload();
    return FCurrentRow;
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(FRows.size()) + (FInsertRow ? 1 : 0);
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

// Reads a whole row in one visit to its record, so that the cost of PeekRecord is paid once for
// all columns. The display flag affects the columns only; row fields always give their plain text.
QStringList TDataSetTableModel::RowTexts(int row, bool display) const
{
    QStringList texts;
    auto read = [&] {
        for (TField* f : FColumns)
            texts << (display ? f->DisplayText() : f->Text());
        for (TField* f : FRowFields)
            texts << (f ? f->Text() : QString());
    };
    TDataSet* ds = FLink->DataSet();
    if (IsCurrentRow(row) || row >= int(FRows.size()))
        read();
    else
        ds->PeekRecord(FRows[row], read);
    return texts;
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= int(FColumns.size()) || !FLink->Active())
        return {};
    const int row = index.row(), col = index.column();
    TField* f = FColumns[col];
    switch (role) {
    case Qt::DisplayRole: {
        QVariant result;
        talvex::Guard::run([&] {
            if (IsCurrentRow(row)) {
                result = f->DisplayText();
                return;
            }
            auto it = FDisplayCache.find(row);
            if (it == FDisplayCache.end())
                it = FDisplayCache.insert(row, RowTexts(row, true));
            result = it->value(col);
        });
        return result;
    }
    case Qt::EditRole: {
        QVariant result;
        // Not cached: the cache holds display texts, which can differ from the text to be edited.
        talvex::Guard::run([&] { result = RowTexts(row, false).value(col); });
        return result;
    }
    case Qt::TextAlignmentRole:
        // An empty alignment means no choice for that column, which falls back to right for
        // numbers and left for the rest.
        if (col < FColumnAlignments.size() && FColumnAlignments[col] != Qt::Alignment())
            return QVariant::fromValue(FColumnAlignments[col]);
        switch (FieldTypeFacts(f->DataType()).storage) {
        case TFieldStorage::Integer:
        case TFieldStorage::Float:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal && section >= 0 &&
        section < FColumnAlignments.size() && FColumnAlignments[section] != Qt::Alignment())
        return QVariant::fromValue(FColumnAlignments[section]);
    if (role != Qt::DisplayRole)
        return {};
    // Numbers the rows held in the window, so rows fetched above renumber those below.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < FColumnTitles.size() && !FColumnTitles[section].isEmpty())
        return FColumnTitles[section];
    if (TField* f = ColumnField(section))
        return f->DisplayLabel();
    return {};
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    TField* f = ColumnField(index.column());
    TDataSource* src = FLink->DataSource();
    // With AutoEdit off, cells open for editing only once the dataset is already in an editing
    // state.
    if (f && src && !f->ReadOnly() && !f->Calculated() && f->DataSet()->CanModify() &&
        (src->AutoEdit() || FLink->Editing()))
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    TField* f = ColumnField(index.column());
    TDataSet* ds = FLink->DataSet();
    return talvex::Guard::run([&] {
        // A field writes to the dataset's current record, so the cursor must reach the row before
        // editing starts and the text is set.
        if (!IsCurrentRow(index.row())) {
            if (index.row() >= int(FRows.size()))
                return;
            ds->GotoBookmark(FRows[index.row()]);
        }
        if (!FLink->Editing())
            FLink->Edit();
        f->SetText(value.toString());
    });
}

} // namespace db
