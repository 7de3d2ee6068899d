/*
 * A table grid over a dataset, with search by typing, ordering, a key filter, and editing inside
 * the cells. Actions meet in RunButton, which checks Allowed, offers the action to the form's
 * handler and then runs the default part. The current record is kept in step both ways:
 * FollowDataSet moves the view after the dataset, and currentChanged moves the dataset after the
 * view. FActive and the FUpdates counter hold back the display and table updates until the grid is
 * switched on and no BeginUpdate is pending. FState mirrors the dataset's own state and decides
 * whether the grid counts as editing.
 */
#include "controls/grids/MyDbGrid.h"
#include "platform/db/ControlsOff.h"

#include "controls/runtime/General_Labels.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/dialogs/General_Dialogs.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace talvex {

using namespace GeneralTable;

namespace {

// Relies on the move buttons being consecutive in the enum. RunButton does not offer these to the
// form's handler.
bool IsMove(TMyDbGrid_Button b) { return b >= mdgb_First && b <= mdgb_Last; }

// The part of an index entry before the first semicolon: "NAME; by name" gives NAME here and "by
// name" in Description. An entry without a semicolon gives an empty string in both.
QString Tag(const QString& entry)
{
    const qsizetype at = entry.indexOf(QLatin1Char(';'));
    return at < 0 ? QString() : entry.left(at).trimmed();
}

QString Description(const QString& entry)
{
    const qsizetype at = entry.indexOf(QLatin1Char(';'));
    return at < 0 ? QString() : entry.mid(at + 1).trimmed();
}

} // namespace

// Lets the form paint cells; the in-place editor selects all or puts the caret at the start.
class TMyDbGrid::Delegate : public TSlotDelegate {
public:
    explicit Delegate(TMyDbGrid* grid) : TSlotDelegate(grid, false), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The form's handler may turn this off to keep the standard painting from covering its
        // own.
        bool defaultDraw = true;
        if (FGrid->FOnDrawColumnCell) {
            // The handler may change pen, font or brush; save and restore keep that away from the
            // standard painting.
            painter->save();
            Guard::run([&] {
                FGrid->FOnDrawColumnCell(FGrid, *painter, option.rect, index.row(), index.column(),
                                         index.data().toString(), option.state & QStyle::State_Selected, defaultDraw);
            });
            painter->restore();
        }
        if (defaultDraw)
            TSlotDelegate::paint(painter, option, index);
    }
    // A value the dataset refuses (a field check) is remembered, so that the
    // grid keeps the editor open with the typed text.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The editor's user property is the one that holds its value, for a line edit its text.
        const QByteArray property = editor->metaObject()->userProperty().name();
        if (!property.isEmpty() && !model->setData(index, editor->property(property.constData()), Qt::EditRole))
            FGrid->FRefused = true;
    }
    // The cell's editor takes what its column holds (a text up to the
    // column's length, in capitals or small letters as the field's mask
    // says, as the data-aware edit), named by the column's title.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = TSlotDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const db::TField* f = FGrid->ColumnField(index.column());
            // A size of zero sets no limit.
            if (f && f->DataType() == db::ftString && f->Size() > 0)
                line->setMaxLength(f->Size());
            const db::TFieldType tipo = f ? f->DataType() : db::ftUnknown;
            General::Control_SetNumberBox(line, tipo == db::ftSmallint || tipo == db::ftInteger || tipo == db::ftWord
                                                    || tipo == db::ftLargeint || tipo == db::ftFloat);
            const QString mask = f ? f->EditMask() : QString();
            if (mask.startsWith(QLatin1Char('>')) || mask.startsWith(QLatin1Char('<'))) {
                const bool upper = mask.startsWith(QLatin1Char('>'));
                // textEdited comes from typing and not from setText, so the correction below does
                // not call this again.
                QObject::connect(line, &QLineEdit::textEdited, line, [line, upper](const QString& typed) {
                    const QString cased = upper ? General::Str_Upper(typed) : General::Str_Lower(typed);
                    if (cased == typed)
                        return;
                    // setText sends the caret to the end; without putting it back, typing in the
                    // middle of a word would jump.
                    const int pos = line->cursorPosition();
                    line->setText(cased);
                    line->setCursorPosition(pos);
                });
            }
            line->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        TSlotDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (FGrid->FSelAllInEnter)
                line->selectAll();
            else
                line->setCursorPosition(0);
        }
    }

private:
    TMyDbGrid* FGrid;
};

TMyDbGrid::TMyDbGrid(QWidget* parent) : TSlotGrid(parent), FModel(std::make_unique<db::TDataSetTableModel>())
{
    FButtonsEnabled.fill(true);
    setModel(FModel.get());
    setItemDelegate(new Delegate(this));
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setTabKeyNavigation(false);
    ApplyBrowseOptions();
    connect(FModel.get(), &db::TDataSetTableModel::currentRowChanged, this, &TMyDbGrid::FollowDataSet);
    // A reset drops the view's current index, so the dataset's row has to be taken up again.
    connect(FModel.get(), &QAbstractItemModel::modelReset, this,
            [this] { FollowDataSet(FModel->CurrentRow()); });
    // The model reads a window of the table: scrolled to its top, the rows
    // before it are read and the view stays on the rows it showed.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != verticalScrollBar()->minimum() || FModel->AtStart())
            return;
        // The row at the top edge before reading. If it was 0 and 50 rows come in before it, it is
        // now row 50, and that one is scrolled back to the top.
        const int top = rowAt(0);
        const int added = FModel->FetchBackward();
        if (added > 0 && top >= 0)
            scrollTo(FModel->index(top + added, 0), QAbstractItemView::PositionAtTop);
    });
    UpdateStyle();
}

TMyDbGrid::~TMyDbGrid()
{
    // Buttons, handler and labels are let go first, so that the switching off below cannot reach
    // them.
    for (int b = 0; b < MyDbGrid_ButtonCount; ++b)
        SetSlotButton(b, nullptr);
    FOnButton = nullptr;
    SetStateLabel(nullptr);
    FTitleControl = nullptr;
    // Must come before the index list is cleared: LiftRange does nothing with an empty list.
    Guard::run([this] { ActiveOff(); });
    FIndexList.clear();
    // The model is a member and goes before the base view does, so the view must stop pointing at
    // it.
    setModel(nullptr);
}

db::TDataSource* TMyDbGrid::DataSource() const { return FModel->DataSource(); }
void TMyDbGrid::SetDataSource(db::TDataSource* source) { FModel->SetDataSource(source); }
db::TDataSet* TMyDbGrid::DataSet() const { return DataSource() ? DataSource()->DataSet() : nullptr; }
void TMyDbGrid::SetColumns(const QStringList& fieldNames) { FModel->SetColumns(fieldNames); }
db::TField* TMyDbGrid::ColumnField(int column) const { return FModel->ColumnField(column); }

// Takes the view to the dataset's row, keeping the column. A negative row means there is no
// current record and leaves the view where it is.
void TMyDbGrid::FollowDataSet(int row)
{
    if (row < 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex target = FModel->index(row, column);
    if (target != currentIndex()) {
        // With the signal let through, currentChanged would run and could send the move back to
        // the dataset.
        QSignalBlocker block(selectionModel());
        setCurrentIndex(target);
        // The blocked signal would have scrolled: the record's row into view.
        scrollTo(target);
        // The repaint of the old and new rows also hangs on the blocked signals.
        viewport()->update();
    }
}

void TMyDbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The comparison ends the circle: a row the model already has is not set again.
    if (current.isValid() && current.row() != FModel->CurrentRow())
        FModel->SetCurrentRow(current.row());
    UpdateButtons();
}

QModelIndex TMyDbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = TSlotGrid::moveCursor(action, modifiers);
    const int from = FModel->CurrentRow();
    db::TDataSet* ds = DataSet();
    // Outside browsing, or when the view is not on the dataset's row, the ordinary cursor movement
    // stands.
    if (!ds || ds->State() != db::dsBrowse || from < 0 || currentIndex().row() != from)
        return target;
    // The rows are what the table held when they were read: a step goes
    // where the dataset's Next or Prior goes (a record another workstation
    // added or deleted since included), and the rows follow it.
    int distance = 0;
    switch (action) {
    case MoveUp: distance = -1; break;
    case MoveDown: distance = 1; break;
    case MovePageUp:
    case MovePageDown:
        // From row 10 to a target at row 25 the distance is 15. At the edge of the rows read it is
        // 0, and a single step is asked for instead, so that the dataset can still bring further
        // records.
        distance = target.isValid() ? target.row() - from : 0;
        if (distance == 0)
            distance = action == MovePageUp ? -1 : 1;
        break;
    default: return target;
    }
    const int column = target.isValid() ? target.column() : std::max(0, currentIndex().column());
    // The index is built on the row MoveCurrent returns, which need not be the one the view had
    // worked out.
    return FModel->index(FModel->MoveCurrent(distance), column);
}

void TMyDbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A refused value keeps its editor (and the focus) until it is mended or
    // the edit is cancelled.
    if (std::exchange(FRefused, false) && hint != QAbstractItemDelegate::RevertModelCache && editor) {
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    TSlotGrid::closeEditor(editor, hint);
    // Esc in the in-place editor ends the record's edit as Esc in the grid does.
    if (hint == QAbstractItemDelegate::RevertModelCache && Editing() && !FClosingEditor)
        QMetaObject::invokeMethod(this, [this] { RunButton(mdgb_EditCancel); }, Qt::QueuedConnection);
}

// --- Life ---------------------------------------------------------------

void TMyDbGrid::ActiveOn(bool setHints)
{
    if (FActive)
        return;
    // Set before the updates below, which do nothing while the grid is inactive.
    FActive = true;
    setFocusPolicy(Qt::StrongFocus);
    ApplyBrowseOptions();
    FSearchText.clear();
    UpdateTitle();
    // The order goes before the filter, since FFilter is the first key value of that order.
    UpdateIndex();
    UpdateFilter();
    if (HintsOnActive(setHints))
        PutSlotHints();
    UpdateButtons();
    UpdateState();
    UpdateStyle();
}

void TMyDbGrid::ActiveOff()
{
    if (!FActive)
        return;
    // Cleared first, so that nothing triggered by lifting the range refreshes the display.
    FActive = false;
    LiftRange();
}

void TMyDbGrid::LiftRange()
{
    // Dropping the key range keeps the record: a choice is read from it after the form closes.
    db::TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || FIndexList.isEmpty() || Tabla_GetRango(ds).isEmpty())
        return;
    // A bookmark is taken only on a valid record; otherwise there is no place to return to.
    const bool valid = Tabla_EnRegistroValido(ds);
    const db::TBookmark mark = valid ? ds->GetBookmark() : db::TBookmark();
    Tabla_SetRango(ds, {});
    // Checked again after the range is gone, as going to a bookmark that no longer holds would
    // fail.
    if (valid && ds->BookmarkValid(mark))
        ds->GotoBookmark(mark);
}

// Calls may be nested; the updates wait until the matching number of EndUpdate calls has come. A
// counter at INT_MAX raises an error instead of overflowing.
void TMyDbGrid::BeginUpdate()
{
    if (FUpdates == INT_MAX)
        RaiseUpdatesOverflow();
    ++FUpdates;
}

void TMyDbGrid::RaiseUpdatesOverflow() const
{
    // Takes the part after the last "::", so talvex::TMyDbGrid gives TMyDbGrid; a derived class
    // that declares its own meta-object shows its own name.
    const QString name = QString::fromLatin1(metaObject()->className()).section(QLatin1String("::"), -1);
    throw EMessageAbort(QStringLiteral("Error interno en \"") + name + QStringLiteral(".BeginUpdate\""));
}

void TMyDbGrid::EndUpdate()
{
    // A surplus call does not take the counter below zero, but it still refreshes everything.
    if (FUpdates > 0)
        --FUpdates;
    if (FUpdates == 0) {
        UpdateTitle();
        UpdateState();
        UpdateButtons();
        UpdateIndex();
        UpdateFilter();
    }
}

// --- Properties ---------------------------------------------------------

void TMyDbGrid::SetIndexList(const QStringList& value)
{
    FIndexList = value;
    // A position beyond the new list falls back to the first entry: position 2 with a list cut to
    // 2 entries becomes 0. The table is not touched here; the new order reaches it with the next
    // UpdateIndex.
    if (FIndexNo >= FIndexList.size())
        FIndexNo = 0;
}

// The comparison also covers an empty list, where position 0 has no entry.
QString TMyDbGrid::IndexTag() const { return FIndexNo < FIndexList.size() ? Tag(FIndexList[FIndexNo]) : QString(); }

QString TMyDbGrid::IndexDescription() const
{
    return FIndexNo < FIndexList.size() ? Description(FIndexList[FIndexNo]) : QString();
}

void TMyDbGrid::SetIndexNo(int value)
{
    // Zero is accepted even with an empty list; any other position outside the list is ignored.
    if (value != 0 && (value < 1 || value >= FIndexList.size()))
        return;
    FIndexNo = value;
    UpdateIndex();
    UpdateFilter();
    UpdateTitle();
}

void TMyDbGrid::SetFilter(const QString& value)
{
    FFilter = value;
    UpdateFilter();
}

void TMyDbGrid::SetTableEditMode(TTableEditMode value)
{
    FTableEditMode = value;
    setFocusPolicy(Qt::StrongFocus);
    UpdateTitle();
    UpdateButtons();
    UpdateStyle();
}

void TMyDbGrid::SetTitle(const QString& value)
{
    // Trimmed, so that a title of blanks counts as empty in ShowTitle.
    FTitle = value.trimmed();
    UpdateTitle();
}

void TMyDbGrid::SetTitleMode1(const QString& value)
{
    FTitleMode1 = value.trimmed();
    UpdateTitle();
}

void TMyDbGrid::SetTitleMode2(const QString& value)
{
    FTitleMode2 = value.trimmed();
    UpdateTitle();
}

// With a null label the title goes to the window's caption instead.
void TMyDbGrid::SetTitleControl(QLabel* label)
{
    FTitleControl = label;
    if (label)
        label->setAutoFillBackground(false);
    UpdateTitle();
}

void TMyDbGrid::SetStateControl(QLabel* label)
{
    SetStateLabel(label);
    if (label)
        label->setAutoFillBackground(false);
}

void TMyDbGrid::SetAutoEdit(bool value)
{
    FAutoEdit = value;
    UpdateButtons();
}

void TMyDbGrid::SetIndicator(bool value)
{
    FIndicator = value;
    verticalHeader()->setVisible(value);
}

QString TMyDbGrid::ButtonHint(TMyDbGrid_Button button, bool selectWithSpace)
{
    return GridSlotHint(button, TGridHints::Table, selectWithSpace);
}

void TMyDbGrid::ButtonClicked(TMyDbGrid_Button button)
{
    // A grid its form has not switched on yet (it binds it once entered: a
    // new record's key is stored first) is entered as a click or Tab would
    // enter it, the focused control's check first; then the action runs.
    if (!FActive && isVisible() && window()->isVisible() && !hasFocus())
        if (!General::Control_TakeFocus(this))
            return;
    // Runs whether or not focus had to be taken; Allowed decides if the action is possible now.
    RunButton(button);
}

void TMyDbGrid::SetButtonsEnabled(TMyDbGrid_Button button, bool value)
{
    // The button is used directly as an index into the array, so it must be a real slot.
    FButtonsEnabled[button] = value;
    UpdateButtons();
}

// --- Actions ------------------------------------------------------------

bool TMyDbGrid::Ready() const
{
    db::TDataSet* ds = DataSet();
    // Without a dataset nothing can be disturbed, so the grid counts as ready even before it is
    // switched on.
    if (!ds)
        return true;
    // Input is held off while the form's handler runs, if BusyWhileOnButton says so, and while the
    // dataset has its controls disabled.
    return FActive && !(FOnButtonDoing && BusyWhileOnButton()) && !ds->ControlsDisabled();
}

bool TMyDbGrid::Editing() const { return FActive && FAutoEdit && DataSet() && FState != mdgs_Browsing; }

// Decides from the edit mode, the record and the state whether a button may act. While a record is
// edited only the cancel and OK buttons pass.
bool TMyDbGrid::Allowed(TMyDbGrid_Button b) const
{
    if (!FButtonsEnabled[b] || !Ready())
        return false;
    db::TDataSet* ds = DataSet();
    // Without a dataset this is false, and DefaultPart relies on it: the moves and the deletion
    // use the dataset without checking it again.
    const bool valid = ds && Tabla_EnRegistroValido(ds);
    const bool editing = Editing();
    switch (b) {
    case mdgb_Ok:
        return !editing && FTableEditMode == tem_SelectOne && valid;
    case mdgb_First:
    case mdgb_Previous:
        return valid && !editing && !Tabla_Bof(ds);
    case mdgb_Next:
    case mdgb_Last:
        return valid && !editing && !Tabla_Eof(ds);
    case mdgb_EditCancel:
    case mdgb_EditOk:
        return editing;
    case mdgb_Show:
        return valid && !editing;
    case mdgb_Edit:
    case mdgb_Delete:
        return !editing && FTableEditMode == tem_Edit && valid;
    case mdgb_Add:
        return !editing && (FTableEditMode == tem_SelectOne || FTableEditMode == tem_Edit);
    case mdgb_Order:
        // With one order there is nothing to choose from.
        return !editing && FIndexList.size() > 1;
    default:
        return !editing;
    }
}

void TMyDbGrid::RunButton(TMyDbGrid_Button button)
{
    // Any action ends the search by typing, even one that turns out not to be allowed.
    ClearSearch();
    if (!Allowed(button))
        return;
    bool defProc = true;
    Guard::run([&] {
        try {
            if (FOnButton && !IsMove(button)) {
                {
                    // Whatever the form's handler does to the handlers, and
                    // whether it ends or fails, they come back.
                    std::optional<TTableSaved> saved;
                    if (DataSet() && SnapshotAroundOnButton())
                        saved.emplace(DataSet(), TTableSaved_Options(0));
                    // Set back when the inner block ends, by exception too, and so before the
                    // default part runs.
                    const QScopedValueRollback<bool> haciendo(FOnButtonDoing, true);
                    FOnButton(this, button, defProc);
                }
                // The handler may have used the same table with another order or range, so the
                // grid's own are restored before the default part acts on the record.
                PutBackOrderAndRange();
            }
        } catch (...) {
            defProc = false;
            throw;
        }
        // The handler can claim the action by setting defProc to false; a handler that throws
        // skips this as well.
        if (defProc)
            DefaultPart(button);
    });
    // The handler may have switched the grid off, and then the focus is left alone.
    if (FActive)
        TakeFocus();
    UpdateButtons();
}

void TMyDbGrid::PutBackOrderAndRange()
{
    db::TDataSet* ds = DataSet();
    if (FIndexList.isEmpty() || !ds || !ds->Active())
        return;
    // Set only when it differs, and names are compared without regard to case.
    if (Tabla_GetIndexName(ds).compare(IndexTag(), Qt::CaseInsensitive) != 0)
        Tabla_SetIndexName(ds, IndexTag());
    // Only the presence of a range is compared: one that is there while a filter is set stays as
    // it is.
    const bool hasRange = !Tabla_GetRango(ds).isEmpty();
    if (FFilter.isEmpty() && hasRange)
        Tabla_SetRango(ds, {});
    else if (!FFilter.isEmpty() && !hasRange)
        Tabla_SetRango(ds, {FFilter});
}

void TMyDbGrid::DefaultPart(TMyDbGrid_Button button)
{
    db::TDataSet* ds = DataSet();
    switch (button) {
    case mdgb_Exit:
    case mdgb_Ok:
        // Looks up through the parents for the nearest form and gives it the result, OK for the
        // choice and Cancel for leaving.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* form = qobject_cast<TForm*>(w)) {
                form->SetModalResult(button == mdgb_Ok ? mrOk : mrCancel);
                break;
            }
        break;
    case mdgb_First: ds->First(); break;
    case mdgb_Previous: ds->Prior(); break;
    case mdgb_Next: ds->Next(); break;
    case mdgb_Last: ds->Last(); break;
    case mdgb_EditCancel: AutoEditOff(false); break;
    case mdgb_EditOk: {
        // Read before AutoEditOff, which takes the state back to browsing. Confirming a new record
        // thus opens another, while confirming a changed one just ends; if storing fails, the
        // exception skips the next insertion.
        const bool again = FAutoEdit && FState == mdgs_Inserting;
        AutoEditOff(true);
        if (again)
            AutoEditOn(true);
        break;
    }
    case mdgb_Edit:
        if (FAutoEdit)
            AutoEditOn(false);
        break;
    case mdgb_Add:
        if (FAutoEdit)
            AutoEditOn(true);
        break;
    case mdgb_Delete:
        // The same button works both ways: on a deleted record it recovers it.
        if (Tabla_EsBorrado(ds))
            Tabla_Recupera(ds);
        else
            Tabla_Borra(ds);
        break;
    case mdgb_Order: IndexSelect(); break;
    default: break;
    }
}

bool TMyDbGrid::IndexSelect()
{
    if (FIndexList.size() <= 1)
        return false;
    QStringList options;
    for (const QString& entry : FIndexList)
        options << General::Str_Capitalize(Description(entry));
    // The dialog starts on the present order and writes the choice into this copy, so cancelling
    // leaves FIndexNo as it was.
    int index = FIndexNo;
    if (!General::Dialog_SelectOption(QStringLiteral("Elija el nuevo orden"), options, index))
        return false;
    SetIndexNo(index);
    return true;
}

// --- Editing inside the grid ---------------------------------------------

bool TMyDbGrid::ColumnEditable(int column) const
{
    // A column without a field is not editable either.
    db::TField* f = ColumnField(column);
    return f && !f->ReadOnly() && !f->Calculated() && !f->IsBlob();
}

void TMyDbGrid::EnterColumn(int column)
{
    const QModelIndex index = FModel->index(FModel->CurrentRow(), column);
    setCurrentIndex(index);
    if (index.isValid())
        edit(index);
}

void TMyDbGrid::AutoEditOn(bool isInsert)
{
    db::TDataSet* ds = DataSet();
    // Inserting is open in all modes but tem_Show, since a choosing grid may add records too;
    // changing an existing one needs tem_Edit.
    if (FAutoEdit && ds && (isInsert ? FTableEditMode != tem_Show : FTableEditMode == tem_Edit)) {
        const int count = FModel->columnCount();
        const int from = FSelCell && currentIndex().isValid() ? currentIndex().column() : 0;
        int column = -1;
        // Tries the columns from the starting one and wraps round: with 4 columns and a start at 2
        // it looks at 2, 3, 0 and 1.
        for (int k = 0; k < count && column < 0; ++k)
            if (ColumnEditable((from + k) % count))
                column = (from + k) % count;
        // With no editable column the dataset is not put into edit at all, since no editor could
        // open.
        if (column >= 0) {
            if (isInsert)
                ds->Append();
            else
                ds->Edit();
            ApplyEditOptions();
            // FState must be up to date before the cell is entered, because that refreshes the
            // buttons, which depend on Editing().
            StateFromDataSet();
            EnterColumn(column);
        }
    }
    // Also reached when nothing was opened, so the display follows the dataset in either case.
    StateFromDataSet();
    ClearSearch();
    UpdateButtons();
}

// Ends the edit in three steps: the open editor's text goes to the field, the editor closes, and
// the record is posted or cancelled. If one step throws, the state is read again from the dataset
// and the exception goes on to the caller.
void TMyDbGrid::AutoEditOff(bool save)
{
    db::TDataSet* ds = DataSet();
    const auto after = [&] {
        StateFromDataSet();
        ClearSearch();
        UpdateButtons();
    };
    if (!FAutoEdit || FTableEditMode == tem_Show || FTableEditMode == tem_SelectMultiple || !ds) {
        after();
        return;
    }
    try {
        // The focused widget inside the grid is taken as the open editor.
        if (state() == EditingState && QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())) {
            QWidget* editor = QApplication::focusWidget();
            // A mark left from earlier must not be taken for a refusal of this value.
            FRefused = false;
            if (save)
                commitData(editor);
            if (std::exchange(FRefused, false)) {
                // The check that refused has spoken; the row stays in edit.
                editor->setFocus(Qt::OtherFocusReason);
                throw talvex::EAbort();
            }
            FClosingEditor = true;
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            FClosingEditor = false;
        }
        // Checked because the dataset may have left the edit by itself.
        if (ds->State() == db::dsEdit || ds->State() == db::dsInsert) {
            if (save)
                ds->Post();
            else
                ds->Cancel();
        }
        // Reached only when the record was posted or cancelled; after a failure the grid keeps its
        // editing options, so the user can go on.
        ApplyBrowseOptions();
    } catch (...) {
        after();
        throw;
    }
    after();
}

void TMyDbGrid::StateFromDataSet()
{
    db::TDataSet* ds = DataSet();
    const db::TDataSetState s = ds ? ds->State() : db::dsInactive;
    FState = s == db::dsEdit ? mdgs_Editing : s == db::dsInsert ? mdgs_Inserting : mdgs_Browsing;
    UpdateState();
}

void TMyDbGrid::ApplyBrowseOptions()
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // While browsing the whole record is marked, or a single cell when FSelCell is set.
    setSelectionBehavior(FSelCell ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
}

void TMyDbGrid::ApplyEditOptions()
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // With all triggers on, moving to a cell, clicking it or typing opens its editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
}

// --- Search -------------------------------------------------------------

void TMyDbGrid::ClearSearch()
{
    if (FSearchText.isEmpty())
        return;
    FSearchText.clear();
    UpdateState();
}

// Keeps the text only if a key was found. With AB found and X typed, a failed search for ABX
// leaves AB, so the wrong letter is dropped. An empty text always succeeds and does not move the
// record.
bool TMyDbGrid::Search(const QString& text)
{
    const bool found = text.isEmpty() || (FActive && SearchKey(text));
    if (found)
        FSearchText = text;
    UpdateState();
    return found;
}

bool TMyDbGrid::SearchKey(const QString& text)
{
    db::TDataSet* ds = DataSet();
    // Without an index tag there is no key order to search in.
    if (!ds || !ds->Active() || IndexTag().isEmpty())
        return false;
    // Holds the controls off during the search, so that the visits to other records are not shown.
    const db::TControlsOff off(ds);
    const QString oldIndex = Tabla_GetIndexName(ds);
    const db::TBookmark mark = ds->GetBookmark();
    // Upper case keeping accents and "ñ": the keys of the tables hold them.
    const QString key = General::Str_Upper(text);
    // With a filter the keys start with its value, so it goes first and the typed text second.
    const QStringList values = FFilter.isEmpty() ? QStringList{key} : QStringList{FFilter, key};
    const bool found = Tabla_BuscaCercano(ds, IndexTag(), values);
    if (!found) {
        // On failure the former order comes back first and then the record, so the grid stands
        // where it was.
        Tabla_SetIndexName(ds, oldIndex);
        ds->GotoBookmark(mark);
    }
    return found;
}

void TMyDbGrid::SearchTyped(QChar character)
{
    const QString typed = FSearchUpper ? General::Str_Upper(QString(character)) : QString(character);
    // With FSearchPad set, a space fills the text out through Str_PadRight instead of being added
    // as one character, so the next key value can be typed after it.
    if (typed == QLatin1String(" ") && FSearchPad > 0)
        Search(General::Str_PadRight(FSearchText, FSearchPad));
    else
        Search(FSearchText + typed);
}

bool TMyDbGrid::SearchBackspace()
{
    // Searches again with the last character gone: ABC looks for AB. On an empty text nothing
    // changes.
    Search(FSearchText.left(FSearchText.size() - 1));
    return true;
}

bool TMyDbGrid::HomeOrEnd(bool home)
{
    RunButton(home ? mdgb_First : mdgb_Last);
    return true;
}

// Gives the button slot of a function key, or -1 for none.
int TMyDbGrid::FunctionKeySlot(int number, Qt::KeyboardModifiers modifiers) const
{
    // F2 also with Shift or Alt; the others only alone.
    if (number == 2)
        return mdgb_UserF2;
    if (modifiers != Qt::NoModifier)
        return -1;
    // Counts on from mdgb_UserF3, so key 5 gives the slot two after it; the enum must keep those
    // slots consecutive.
    return number == 1 ? mdgb_Order : mdgb_UserF3 + number - 3;
}

// --- Updates ------------------------------------------------------------

void TMyDbGrid::UpdateButtons()
{
    if (!FActive || FUpdates)
        return;
    RefreshSlotButtons();
}

void TMyDbGrid::UpdateIndex()
{
    // Without an index list the table keeps whatever order it has.
    if (!FActive || FUpdates || FIndexList.isEmpty() || !DataSet())
        return;
    Tabla_SetIndexName(DataSet(), IndexTag());
}

void TMyDbGrid::UpdateFilter()
{
    if (!FActive || FUpdates || FIndexList.isEmpty() || !DataSet())
        return;
    // An empty filter passes an empty list, which lifts the range.
    Tabla_SetRango(DataSet(), FFilter.isEmpty() ? QStringList() : QStringList{FFilter});
}

// Adds the modes and the order in brackets, joined by " : " where both sides exist. Title
// Clientes, first mode Altas and description nombre give "Clientes (Altas : ordenado por nombre)".
QString TMyDbGrid::TitleText() const
{
    QString text = FTitle;
    const QString description = IndexDescription();
    if (!FTitleMode1.isEmpty() || !FTitleMode2.isEmpty() || !description.isEmpty()) {
        QString inner = FTitleMode1;
        if (!FTitleMode2.isEmpty())
            inner += (FTitleMode1.isEmpty() ? QString() : QStringLiteral(" : ")) + FTitleMode2;
        if (!description.isEmpty())
            inner += (inner.isEmpty() ? QString() : QStringLiteral(" : ")) + QStringLiteral("ordenado por ") + description;
        text += QStringLiteral(" (") + inner + QLatin1Char(')');
    }
    return text;
}

void TMyDbGrid::UpdateTitle()
{
    if (!FActive || FUpdates)
        return;
    ShowTitle(TitleText());
}

void TMyDbGrid::ShowTitle(const QString& text)
{
    if (FTitleControl)
        FTitleControl->setText(text);
    else if (!FTitle.isEmpty() && window() != this)
        window()->setWindowTitle(text);
}

void TMyDbGrid::UpdateState()
{
    if (!FActive || FUpdates || !StateLabel() || !DataSource())
        return;
    if (FState == mdgs_Browsing) {
        ShowState(FSearchText.isEmpty() ? QString() : QStringLiteral("  Buscando: ") + FSearchText, false,
                  palette().color(QPalette::Button), palette().color(QPalette::ButtonText));
    } else {
        // Editing takes over the label, so the search ends. It is cleared directly because
        // ClearSearch would call back here.
        FSearchText.clear();
        ShowState(FState == mdgs_Inserting ? QStringLiteral("- AÑADIENDO -") : QStringLiteral("- MODIFICANDO -"), true,
                  palette().color(QPalette::ToolTipBase), Qt::red);
    }
}

void TMyDbGrid::UpdateStyle()
{
    const bool readOnly = FTableEditMode == tem_Show || FTableEditMode == tem_SelectMultiple;
    QPalette pal = palette();
    // The editable background comes from the application's palette, because the grid's own may
    // already hold the button colour from a read-only mode.
    pal.setColor(QPalette::Base, readOnly ? pal.color(QPalette::Button) : QGuiApplication::palette().color(QPalette::Base));
    setPalette(pal);
}

// --- Input --------------------------------------------------------------

bool TMyDbGrid::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // Keys that come while the grid is not ready are accepted and dropped, so they neither act
        // here nor pass to the parent. ShortcutOverride is included so that the grid answers for
        // the key from its first event.
        if (!Ready()) {
            e->accept();
            return true;
        }
        break;
    default:
        break;
    }
    bool result = false;
    Guard::run([&] { result = QTableView::event(e); });
    return result;
}

void TMyDbGrid::wheelEvent(QWheelEvent* e)
{
    // Dropped when not ready, like the mouse events below.
    if (Ready())
        QTableView::wheelEvent(e);
}

void TMyDbGrid::mousePressEvent(QMouseEvent* e)
{
    if (!Ready())
        return;
    ClearSearch();
    // While a record is edited a click stays on its row: on another row it
    // only opens the clicked column (when editable) on the edited one.
    if (Editing()) {
        const QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && at.row() != FModel->CurrentRow()) {
            // The clicked column is opened on the edited row, not on the clicked one; leaving the
            // row would take the dataset off the record being edited.
            if (e->button() == Qt::LeftButton && ColumnEditable(at.column()))
                EnterColumn(at.column());
            e->accept();
            return;
        }
    }
    TSlotGrid::mousePressEvent(e);
}

void TMyDbGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (Ready())
        TSlotGrid::mouseDoubleClickEvent(e);
}

} // namespace talvex
