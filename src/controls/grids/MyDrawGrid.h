#pragma once
// TMyDrawGrid: a grid whose owner supplies the cells through callbacks.
// Columns are described in code or by strings
// "caption;width;align;font;visible;readonly"; lines are numbered from 0.
// Edit modes decide what Enter, Ins, Supr and Space do: browse, choose one
// line, mark several, edit cells in place, or edit through the owner.  The
// keys, the outside buttons and the state label work through the slots the
// table grid shares (TSlotGrid).
#include "controls/grids/SlotGrid.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace talvex {

struct TMyDrawGrid_Column {
    QString Text;
    int Width = 10;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QString FontName;
    bool Visible = true;
    bool ReadOnly = true;
};
using TMyDrawGrid_Columns = std::vector<TMyDrawGrid_Column>;

enum TMyDrawGrid_EditMode {
    dgeemShow, dgeemSelectOne, dgeemSelectVarious, dgeemEditInline, dgeemEditFull, dgeemEditInlineAndFull
};
enum TMyDrawGrid_Operation {
    dgeoShow, dgeoEdit, dgeoAdd, dgeoDelete, dgeoUserF1, dgeoUserF2, dgeoUserF3, dgeoUserF4, dgeoUserF5,
    dgeoUserF6, dgeoUserF7, dgeoUserF8, dgeoUserF9, dgeoUserF10, dgeoUserF11, dgeoUserF12
};
using TMyDrawGrid_Operations = unsigned;   // bit set of TMyDrawGrid_Operation
constexpr TMyDrawGrid_Operations dgeoAll = 0xFFFF;

// The 27 button slots (TGridSlot's order; slot 15 is F1).
enum TMyDrawGrid_Button : int {
    dgebExit, dgebOk, dgebFirst, dgebPrevious, dgebNext, dgebLast, dgebSelect, dgebSelectAll, dgebSelectNone,
    dgebEditCancel, dgebEditOk, dgebShow, dgebEdit, dgebAdd, dgebDelete, dgebUserF1, dgebUserF2, dgebUserF3,
    dgebUserF4, dgebUserF5, dgebUserF6, dgebUserF7, dgebUserF8, dgebUserF9, dgebUserF10, dgebUserF11, dgebUserF12
};

class TMyDrawGrid;
using TMyDrawGrid_OnOperation = std::function<void(TMyDrawGrid*, TMyDrawGrid_Operation, int line)>;
using TMyDrawGrid_OnCellGet = std::function<void(TMyDrawGrid*, int line, int column, QString& text)>;
using TMyDrawGrid_OnCellEditSet = std::function<void(TMyDrawGrid*, int line, int column, const QString& text)>;
using TMyDrawGrid_OnLineSelect = std::function<void(TMyDrawGrid*, int line)>;
using TMyDrawGrid_OnCellDraw = std::function<void(TMyDrawGrid*, int line, int column, const QString& text, bool selected,
                                                  QPainter& painter, const QRect& rect, Qt::Alignment alignment,
                                                  bool& drawed)>;

class TMyDrawGrid : public TSlotGrid {
    Q_OBJECT
public:
    explicit TMyDrawGrid(QWidget* parent = nullptr);
    ~TMyDrawGrid() override;

    void Columns_Clear();
    void Columns_AddOne(const QString& text, int width, Qt::Alignment alignment, const QString& fontName, bool visible,
                        bool readOnly);
    void Columns_SetAll(const TMyDrawGrid_Columns& value);
    // Raises the parameter error of "TMyDrawGrid.Columns_SetAll" naming the
    // first bad field; the columns stay as they were then.
    void Columns_SetAll(const QStringList& value, bool visibleIfUnknown);
    const TMyDrawGrid_Column* Columns_Get(int index) const;
    int ColumnsVisible_Get(int index) const;
    int Columns_Count() const { return int(FColumns.size()); }
    int ColumnsVisible_Count() const { return int(FColumnsVisible.size()); }

    int LinesCount() const { return FLinesCount; }
    // Stores the number only: UpdateAll shows it.
    void SetLinesCount(int value) { FLinesCount = std::max(0, value); }
    // Rebuilds the grid from the columns and the number of lines; an edit in
    // place ends without handing its text on.
    void UpdateAll();
    void UpdateStyle();

    TMyDrawGrid_EditMode EditMode() const { return FEditMode; }
    void SetEditMode(TMyDrawGrid_EditMode value);
    bool SelectWithSpace() const { return FSelectWithSpace; }
    void SetSelectWithSpace(bool value) { FSelectWithSpace = value; }
    bool CanOkWithoutSelect() const { return FCanOkWithoutSelect; }
    void SetCanOkWithoutSelect(bool value);
    bool ShowColumnsTitles() const { return FShowColumnsTitles; }
    void SetShowColumnsTitles(bool value);
    int SeekColumn() const { return FSeekColumn; }
    void SetSeekColumn(int value) { FSeekColumn = std::max(0, value); }
    const QString& SeekText() const { return FSeekText; }
    TMyDrawGrid_Operations OperationsOk() const { return FOperationsOk; }
    void SetOperationsOk(TMyDrawGrid_Operations value);
    bool OperationsOks_Get(TMyDrawGrid_Operation op) const { return FOperationsOk & (1u << op); }
    void OperationsOks_Set(TMyDrawGrid_Operation op, bool value);

    // The outside buttons: a program button or a tool button, else ignored.
    QWidget* Buttons_Get(TMyDrawGrid_Button index) const { return SlotButton(index); }
    void Buttons_Set(TMyDrawGrid_Button index, QWidget* value) { SetSlotButton(index, value); }
    static QString ButtonHint(TMyDrawGrid_Button index, bool selectWithSpace);
    // The state label ("Editando", or the search typed); nullptr for none.
    QLabel* StateCtrl() const { return StateLabel(); }
    void SetStateCtrl(QLabel* value);

    int LineSelected() const { return FLineSelected; }
    void SetLineSelected(int line);
    bool LinesSelected_Get(int line) const;
    void LinesSelected_Set(int line, bool selected);
    const std::vector<int>& LinesSelected() const { return FLinesSelected; }

    void SetOnOperation(TMyDrawGrid_OnOperation e) { FOnOperation = std::move(e); }
    void SetOnCellGet(TMyDrawGrid_OnCellGet e) { FOnCellGet = std::move(e); }
    void SetOnCellEditGet(TMyDrawGrid_OnCellGet e) { FOnCellEditGet = std::move(e); }
    void SetOnCellEditSet(TMyDrawGrid_OnCellEditSet e) { FOnCellEditSet = std::move(e); }
    void SetOnLineSelect(TMyDrawGrid_OnLineSelect e) { FOnLineSelect = std::move(e); }
    void SetOnCellDraw(TMyDrawGrid_OnCellDraw e) { FOnCellDraw = std::move(e); }

    // The text the owner gives for a cell (column: index into the columns).
    QString CellText(int line, int column) const;
    // A cell is being edited in place.
    bool Editing() const { return FEditing; }
    // Visible on a shown form: only then do the slots run.
    bool Usable() const;
    // Runs the slot of an operation (Show, Edit, Add, Delete, F1 to F12).
    void RunOperation(TMyDrawGrid_Operation op);

    bool SlotAllowed(int slot) const override;
    void RunSlot(int slot) override;

protected:
    QString SlotHint(int slot) const override { return ButtonHint(TMyDrawGrid_Button(slot), FSelectWithSpace); }
    bool SlotEditing() const override { return FEditing; }
    int EnterSlot() const override;
    int DoubleClickSlot() const override;
    bool SelectsWithSpace() const override { return FSelectWithSpace; }
    bool SearchEmpty() const override { return FSeekText.isEmpty(); }
    void SearchTyped(QChar character) override { Seek(FSeekText + character); }
    void ClearSearch() override { Seek(QString()); }
    bool HomeOrEnd(bool home) override;
    bool ColumnEditable(int column) const override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;

private:
    class Model;
    class Delegate;
    friend class Model;
    friend class Delegate;
    // The incremental search: an empty text resets it.
    void Seek(const QString& text);
    void RunAction(int slot);
    void Operation(TMyDrawGrid_Operation op);
    void StartEdit();
    void EndEdit(bool save);
    void BrowseOptions();
    void UpdateState();
    void Refresh();

    std::unique_ptr<Model> FModel;
    TMyDrawGrid_EditMode FEditMode = dgeemShow;
    bool FSelectWithSpace = false;
    bool FCanOkWithoutSelect = false;
    bool FShowColumnsTitles = true;
    TMyDrawGrid_Columns FColumns;
    std::vector<int> FColumnsVisible;
    int FLinesCount = 10;
    TMyDrawGrid_Operations FOperationsOk = dgeoAll;
    QString FSeekText;
    int FSeekColumn = 0;
    int FLineSelected = -1;
    std::vector<int> FLinesSelected;
    bool FIn_LineSelected_Set = false;
    bool FIn_EditorCancel = false;
    bool FIn_Create = false;
    bool FEditing = false;
    bool FShown = false;
    TMyDrawGrid_OnOperation FOnOperation;
    TMyDrawGrid_OnCellDraw FOnCellDraw;
    TMyDrawGrid_OnCellGet FOnCellGet;
    TMyDrawGrid_OnCellGet FOnCellEditGet;
    TMyDrawGrid_OnCellEditSet FOnCellEditSet;
    TMyDrawGrid_OnLineSelect FOnLineSelect;
};

} // namespace talvex
