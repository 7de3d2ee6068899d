#pragma once
// Shows a dataset in a QTableView: one row per visible record in the
// dataset's current order, range and filter; one column per visible field
// (or the fields named).  The rows are a window of the dataset around its
// current record, read as the view needs them: it grows towards the end
// (fetchMore) and the start (FetchBackward) and whenever the current record
// comes near an edge, so that a large table is never read whole.  Follows the dataset through a data link: a new
// order, range, filter, post or delete reloads the rows; a scroll moves the
// current row; a field change repaints the current row.  While a record is
// being inserted it shows as an extra last row.
#include "platform/db/DbTypes.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetTableModel(TDataSource* source = nullptr, QObject* parent = nullptr);
    ~TDataSetTableModel() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    // Field names of the columns; empty: every visible field.
    void SetColumns(const QStringList& fieldNames);
    TField* ColumnField(int column) const;
    // Titles of the columns (an empty entry keeps the field's label) and
    // their alignment (an entry of 0 aligns by the field's type).
    void SetColumnTitles(const QStringList& titles);
    void SetColumnAlignments(const QList<Qt::Alignment>& alignments);
    // Fields read with each row besides the columns, for what the view
    // draws from them (a row's state, its priority); RowField gives one's
    // text by its place in the list.
    void SetRowFields(const QStringList& fieldNames);
    QString RowField(int row, int index) const;

    // Row of the dataset's current record; -1 when none.
    int CurrentRow() const { return FCurrentRow; }
    // Moves the dataset to the record of row (through the guard: a refused
    // move is reported, not thrown).  A row whose record is gone (another
    // workstation deleted it) moves nothing: the rows are read again.
    void SetCurrentRow(int row);
    // Moves the dataset Distance records by its own navigation, which sees
    // what other workstations added or deleted since the rows were read;
    // when it lands elsewhere than the rows say, they are read again around
    // the record it reached.  Returns the current row.
    int MoveCurrent(int distance);

    // Records read at a time, and the distance from the window's edges the
    // current record keeps.
    static constexpr int kWindowRows = 256;
    static constexpr int kMarginRows = 64;
    // Whether the window reaches the dataset's first / last record.
    bool AtStart() const { return FAtStart; }
    bool AtEnd() const { return FAtEnd; }
    // Adds the rows before the window; the number added.
    int FetchBackward();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Puts the dataset in edit state on that record (when its source allows)
    // and sets the field's text; refused values are reported, not thrown.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);

private:
    class Link;
    friend class Link;
    void Reload();
    void Scrolled();
    void CurrentRecordChanged();
    void UpdateColumns();
    int Extend(bool forward);
    void KeepMargin();
    int RowOfCurrent() const;
    bool IsCurrentRow(int row) const;
    QStringList RowTexts(int row, bool display) const;

    std::unique_ptr<Link> FLink;
    QStringList FColumnNames;
    QStringList FColumnTitles;
    QList<Qt::Alignment> FColumnAlignments;
    QStringList FRowFieldNames;
    std::vector<TField*> FColumns;
    std::vector<TField*> FRowFields;
    std::vector<TBookmark> FRows;
    QHash<QByteArray, int> FRowOf;
    bool FInsertRow = false;
    bool FAtStart = true;
    bool FAtEnd = true;
    bool FExtending = false;
    int FCurrentRow = -1;
    quint64 FReloads = 0;
    mutable QHash<int, QStringList> FDisplayCache;
};

} // namespace db
