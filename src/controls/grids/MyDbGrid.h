#pragma once
// TMyDbGrid: the browse grid of the master-file forms.  A table view over a
// data source with a bar of bound buttons, the browse keyboard (Enter, Esc,
// Space, Ins, Supr, F1-F12, * + -), an incremental search on the current
// order, a list of selectable orders, a key prefix applied as range, a
// title and a state label, the form's table edit mode and editing inside
// the grid.  Buttons, keys and state label are the slots it shares with the
// draw grid (TSlotGrid).
#include "controls/grids/SlotGrid.h"
#include "foundation/general/General_Types.h"

#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPainter;

namespace db {
class TDataSet;
class TDataSource;
class TDataSetTableModel;
class TField;
} // namespace db

namespace talvex {

using General::TTableEditMode;
using General::tem_Show;
using General::tem_SelectMultiple;
using General::tem_SelectOne;
using General::tem_Edit;

enum TMyDbGrid_State { mdgs_Browsing, mdgs_Inserting, mdgs_Editing };

// TGridSlot's order; slot 15 chooses the order.
enum TMyDbGrid_Button : int {
    mdgb_Exit, mdgb_Ok, mdgb_First, mdgb_Previous, mdgb_Next, mdgb_Last, mdgb_SelectUnselect,
    mdgb_SelectAll, mdgb_SelectNone, mdgb_EditCancel, mdgb_EditOk, mdgb_Show, mdgb_Edit, mdgb_Add,
    mdgb_Delete, mdgb_Order, mdgb_UserF2, mdgb_UserF3, mdgb_UserF4, mdgb_UserF5, mdgb_UserF6,
    mdgb_UserF7, mdgb_UserF8, mdgb_UserF9, mdgb_UserF10, mdgb_UserF11, mdgb_UserF12
};
constexpr int MyDbGrid_ButtonCount = mdgb_UserF12 + 1;
static_assert(MyDbGrid_ButtonCount == GridSlotCount && int(mdgb_Order) == int(gslF1));

class TMyDbGrid;
using TMyDbGrid_OnButton = std::function<void(TMyDbGrid* sender, TMyDbGrid_Button button, bool& defProc)>;
// Paints one cell; leaving DefaultDraw True lets the grid paint it after.
using TMyDbGrid_OnDrawColumnCell = std::function<void(TMyDbGrid* sender, QPainter& painter, const QRect& rect,
                                                      int row, int column, const QString& text, bool selected,
                                                      bool& defaultDraw)>;

class TMyDbGrid : public TSlotGrid {
    Q_OBJECT
public:
    explicit TMyDbGrid(QWidget* parent = nullptr);
    ~TMyDbGrid() override;

    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* source);
    db::TDataSet* DataSet() const;
    // Field names of the columns (empty: every visible field), their titles
    // (empty entries keep the field's label) and widths in characters.
    void SetColumns(const QStringList& fieldNames);
    db::TField* ColumnField(int column) const;
    db::TDataSetTableModel* Model() const { return FModel.get(); }

    bool Active() const { return FActive; }
    void ActiveOn(bool setHints = true);
    void ActiveOff();
    // Raises "Error interno en" naming the grid's class past the largest count.
    void BeginUpdate();
    void EndUpdate();

    virtual void SetIndexList(const QStringList& value);
    const QStringList& IndexList() const { return FIndexList; }
    int IndexNo() const { return FIndexNo; }
    void SetIndexNo(int value);
    QString IndexTag() const;
    QString IndexDescription() const;
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& value);
    TTableEditMode TableEditMode() const { return FTableEditMode; }
    void SetTableEditMode(TTableEditMode value);
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value);
    void SetTitleMode1(const QString& value);
    void SetTitleMode2(const QString& value);
    // The title text of UpdateTitle.
    virtual QString TitleText() const;
    void SetTitleControl(QLabel* label);
    QLabel* TitleControl() const { return FTitleControl; }
    void SetStateControl(QLabel* label);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool value);
    bool SelectWithSpace() const { return FSelectWithSpace; }
    void SetSelectWithSpace(bool value) { FSelectWithSpace = value; }
    int SearchPad() const { return FSearchPad; }
    void SetSearchPad(int value) { FSearchPad = value; }
    bool SearchUpper() const { return FSearchUpper; }
    void SetSearchUpper(bool value) { FSearchUpper = value; }
    bool SelAllInEnter() const { return FSelAllInEnter; }
    void SetSelAllInEnter(bool value) { FSelAllInEnter = value; }
    bool SelCell() const { return FSelCell; }
    void SetSelCell(bool value) { FSelCell = value; }
    bool Indicator() const { return FIndicator; }
    void SetIndicator(bool value);
    TMyDbGrid_State State() const { return FState; }
    const QString& SearchText() const { return FSearchText; }

    QWidget* Buttons(TMyDbGrid_Button button) const { return SlotButton(button); }
    // A program button or a tool button; another control is ignored.
    void SetButton(TMyDbGrid_Button button, QWidget* control) { SetSlotButton(button, control); }
    bool ButtonsEnabled(TMyDbGrid_Button button) const { return FButtonsEnabled[button]; }
    void SetButtonsEnabled(TMyDbGrid_Button button, bool value);
    static QString ButtonHint(TMyDbGrid_Button button, bool selectWithSpace);

    const TMyDbGrid_OnButton& OnButton() const { return FOnButton; }
    void SetOnButton(TMyDbGrid_OnButton e) { FOnButton = std::move(e); }
    const TMyDbGrid_OnDrawColumnCell& OnDrawColumnCell() const { return FOnDrawColumnCell; }
    void SetOnDrawColumnCell(TMyDbGrid_OnDrawColumnCell e) { FOnDrawColumnCell = std::move(e); }

    virtual bool Ready() const;
    virtual bool Allowed(TMyDbGrid_Button button) const;
    // Runs an action as a button, key or double click does.
    void RunButton(TMyDbGrid_Button button);
    // A bound button's click: a grid not switched on yet is entered first (its
    // form may bind it on entry), then the action runs.
    void ButtonClicked(TMyDbGrid_Button button);
    bool SlotAllowed(int slot) const override { return Allowed(TMyDbGrid_Button(slot)); }
    void RunSlot(int slot) override { RunButton(TMyDbGrid_Button(slot)); }
    bool Editing() const;
    void AutoEditOn(bool isInsert);
    void AutoEditOff(bool save);
    bool IndexSelect();
    // Incremental search; false (and the search text kept) when nothing matches.
    bool Search(const QString& text);

    void UpdateButtons();
    virtual void UpdateFilter();
    virtual void UpdateIndex();
    void UpdateState();
    void UpdateTitle();
    virtual void UpdateStyle();

protected:
    // The hint a bound button gets (the older grid words some differently).
    QString SlotHint(int slot) const override { return ButtonHint(TMyDbGrid_Button(slot), FSelectWithSpace); }
    void SlotClicked(int slot) override { ButtonClicked(TMyDbGrid_Button(slot)); }
    bool SlotEditing() const override { return Editing(); }
    int EnterSlot() const override { return FTableEditMode == tem_Edit ? mdgb_Edit : mdgb_Ok; }
    int DoubleClickSlot() const override { return FTableEditMode == tem_SelectOne ? mdgb_Ok : mdgb_Show; }
    int FunctionKeySlot(int number, Qt::KeyboardModifiers modifiers) const override;
    bool DeleteWithModifiers() const override { return false; }
    bool SelectsWithSpace() const override { return FSelectWithSpace; }
    bool SearchEmpty() const override { return FSearchText.isEmpty(); }
    void SearchTyped(QChar character) override;
    bool SearchBackspace() override;
    void ClearSearch() override;
    bool HomeOrEnd(bool home) override;
    bool ColumnEditable(int column) const override;
    void EnterColumn(int column) override;

    // The seek of the incremental search on the current order; the table
    // stays where it was when it fails.
    virtual bool SearchKey(const QString& text);
    // After the form's handler: the grid's order and range again.
    virtual void PutBackOrderAndRange();
    // ActiveOff's part: the range lifted, the record kept.
    virtual void LiftRange();
    // Whether ActiveOn gives the bound buttons their hints.
    virtual bool HintsOnActive(bool setHints) const
    {
        (void)setHints;
        return true;
    }
    // The form's handler marks the grid busy (not ready) while it runs.
    virtual bool BusyWhileOnButton() const { return true; }
    // The dataset's, its fields' and its source's handlers are put back after
    // the form's handler (a closed dataset open while it runs).
    virtual bool SnapshotAroundOnButton() const { return true; }
    bool Updating() const { return FUpdates > 0; }
    // The error of a BeginUpdate past the largest count, naming the class.
    [[noreturn]] void RaiseUpdatesOverflow() const;
    // The title label, else the form's caption when there is a title.
    virtual void ShowTitle(const QString& text);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Up, Down, Page Up and Page Down move the dataset by its own navigation.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Delegate;
    void StateFromDataSet();
    void DefaultPart(TMyDbGrid_Button button);
    void ApplyBrowseOptions();
    void ApplyEditOptions();
    void FollowDataSet(int row);

    std::unique_ptr<db::TDataSetTableModel> FModel;
    bool FActive = false;
    bool FAutoEdit = false;
    bool FSelectWithSpace = false;
    std::array<bool, MyDbGrid_ButtonCount> FButtonsEnabled{};
    QString FFilter;
    int FIndexNo = 0;
    QStringList FIndexList;
    bool FIndicator = false;
    TMyDbGrid_OnButton FOnButton;
    TMyDbGrid_OnDrawColumnCell FOnDrawColumnCell;
    bool FOnButtonDoing = false;
    int FSearchPad = 0;
    QString FSearchText;
    bool FSearchUpper = true;
    bool FSelCell = false;
    bool FSelAllInEnter = true;
    TMyDbGrid_State FState = mdgs_Browsing;
    TTableEditMode FTableEditMode = tem_Edit;
    QString FTitle, FTitleMode1, FTitleMode2;
    QPointer<QLabel> FTitleControl;
    int FUpdates = 0;
    bool FClosingEditor = false;
    bool FRefused = false;   // the editor's last value was refused by the dataset
};

} // namespace talvex
