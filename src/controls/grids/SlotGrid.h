#pragma once
// TSlotGrid: what the program's two grids (the table grid and the draw grid)
// share.  Each offers 27 slots (exit, OK, moves, marks, end of edit, show,
// edit, add, delete and twelve function keys); outside buttons bound to a slot
// are enabled while the slot may run and run it when clicked.  The keyboard
// turns keys into slots, Tab moves between the editable cells of the edited
// row, and a label shows the state (the search typed or the edit running).
#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>

namespace talvex {

// The slots in the order both grids number them.  Slot 15 is the draw grid's
// F1 and the table grid's choice of order.
enum TGridSlot : int {
    gslExit, gslOk, gslFirst, gslPrevious, gslNext, gslLast, gslSelect, gslSelectAll, gslSelectNone,
    gslEditCancel, gslEditOk, gslShow, gslEdit, gslAdd, gslDelete, gslF1, gslF2, gslF3, gslF4, gslF5, gslF6,
    gslF7, gslF8, gslF9, gslF10, gslF11, gslF12
};
constexpr int GridSlotCount = gslF12 + 1;

// The hint a button bound to a slot gets.  The table grid says "este
// registro" where the draw grid and the older grid say "el" or "un"; slot 15
// has a hint where it chooses the order (not in the draw grid); the select
// slot names the space bar when the grid selects with it.  The function keys
// have none.
enum class TGridHints { Table, Draw, Older };
QString GridSlotHint(int slot, TGridHints words, bool selectWithSpace);

// The cell editor of both grids: Enter in it goes on to the grid, whose
// edit-ending slot hands the text on and closes it (the delegate would close
// it a second time).  KeepOnFocusOut: the editor stays open when the focus
// leaves it, for the buttons that end the edit.
class TSlotDelegate : public QStyledItemDelegate {
public:
    TSlotDelegate(QObject* parent, bool keepOnFocusOut) : QStyledItemDelegate(parent), FKeep(keepOnFocusOut) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool FKeep;
};

class TSlotGrid : public QTableView {
    Q_OBJECT
public:
    explicit TSlotGrid(QWidget* parent = nullptr);
    ~TSlotGrid() override;

    QWidget* SlotButton(int slot) const;
    // Binds a button: a program button (TMyButton) or a tool button, unless
    // the grid accepts fewer.  Another control is ignored and the slot keeps
    // its button; nullptr frees the slot.  The button gets the slot's hint.
    void SetSlotButton(int slot, QWidget* control);
    // Each bound button enabled exactly while its slot may run.
    void RefreshSlotButtons();
    // Every bound button gets its slot's hint again.
    void PutSlotHints();

    QLabel* StateLabel() const { return FStateLabel; }

    virtual bool SlotAllowed(int slot) const = 0;
    // Runs a slot as its key, click or button does.
    virtual void RunSlot(int slot) = 0;

protected:
    virtual bool AcceptsButton(const QWidget* control) const;
    virtual QString SlotHint(int slot) const = 0;
    virtual void SlotClicked(int slot) { RunSlot(slot); }

    void SetStateLabel(QLabel* label);
    // The state label: an edit running shows centred in red bold italic,
    // anything else left aligned and plain in textColor.  The background
    // shows where the label fills it (a label that is not transparent).
    void ShowState(const QString& text, bool editing, const QColor& background, const QColor& textColor);

    // A cell or record is being edited: the keys end it or keep to it.
    virtual bool SlotEditing() const = 0;
    // What Enter runs while nothing is edited.
    virtual int EnterSlot() const = 0;
    // What a double click runs while nothing is edited.
    virtual int DoubleClickSlot() const = 0;
    // Function key F<number> with these modifiers (Ctrl never): its slot, or
    // -1 to pass the key on.
    virtual int FunctionKeySlot(int number, Qt::KeyboardModifiers modifiers) const;
    // Whether Delete with Shift or Alt runs the delete slot.
    virtual bool DeleteWithModifiers() const { return true; }
    virtual bool SelectsWithSpace() const = 0;
    virtual bool SearchEmpty() const = 0;
    // A character typed while nothing is edited (no slot of its own).
    virtual void SearchTyped(QChar character) = 0;
    // Backspace while nothing is edited; false passes it on.
    virtual bool SearchBackspace() { return false; }
    virtual void ClearSearch() = 0;
    // Home and End while nothing is edited; false passes them on.
    virtual bool HomeOrEnd(bool home)
    {
        (void)home;
        return false;
    }
    virtual bool ColumnEditable(int column) const = 0;
    // Puts the editor on this column of the edited row.
    virtual void EnterColumn(int column);

    // The grid takes the focus when it can be used (an open editor keeps it).
    void TakeFocus();
    // Moves the editor to the next editable column (step 1) or the previous
    // one (step -1) of the edited row; stays where there is none.
    void StepEditColumn(int step);

    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    std::array<QPointer<QWidget>, GridSlotCount> FButtons{};
    QPointer<QLabel> FStateLabel;
};

} // namespace talvex
