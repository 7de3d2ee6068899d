/*
 * Shows a table whose text the grid does not own: FOnCellGet supplies each cell, and the model
 * keeps nothing but a pointer to the grid. Actions come in through RunSlot, which asks SlotAllowed
 * and then lets RunAction move the line, start or end an edit in place, or hand an operation to
 * FOnOperation. FLineSelected is the chosen line and FColumnsVisible maps view columns to
 * FColumns; UpdateAll must follow a change of columns so that the view matches them again. The
 * flags FIn_LineSelected_Set, FIn_Create, FIn_EditorCancel and FEditing tell the grid's own moves
 * from the user's.
 */
#include "controls/grids/MyDrawGrid.h"

#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace talvex {

// Holds no data of its own and reads the grid's fields at each call, so the view learns of new
// lines or columns only through Reset. Its indexes count visible columns; ColumnsVisible_Get turns
// them into positions in FColumns.
class TMyDrawGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TMyDrawGrid* grid) : FGrid(grid) {}
    int rowCount(const QModelIndex& parent) const override
    {
        // No lines still shows one empty row under the titles.
        return parent.isValid() ? 0 : std::max(FGrid->FLinesCount, 1);
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(FGrid->FColumnsVisible.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // With no lines the view still asks for row 0, the empty one, and gets nothing here, so
        // the handlers are not called for a line that does not exist.
        const int column = FGrid->ColumnsVisible_Get(index.column());
        if (column < 0 || index.row() >= FGrid->FLinesCount)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return FGrid->CellText(index.row(), column);
        // The editor starts with the shown text unless FOnCellEditGet replaces it, for instance
        // with an unformatted value.
        case Qt::EditRole: {
            QString text = FGrid->CellText(index.row(), column);
            if (FGrid->FOnCellEditGet)
                FGrid->FOnCellEditGet(FGrid, index.row(), column, text);
            return text;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(FGrid->FColumns[column].Alignment | Qt::AlignVCenter);
        case Qt::FontRole:
            if (!FGrid->FColumns[column].FontName.isEmpty()) {
                QFont f = FGrid->font();
                f.setFamilies({FGrid->FColumns[column].FontName});
                return f;
            }
            return {};
        // Marks the lines chosen in dgeemSelectVarious; in other modes LinesSelected_Get is false
        // and the background stays as it was.
        case Qt::BackgroundRole:
            if (FGrid->LinesSelected_Get(index.row()))
                return FGrid->palette().color(QPalette::AlternateBase).darker(110);
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        const int column = FGrid->ColumnsVisible_Get(section);
        return column < 0 ? QVariant() : QVariant(FGrid->FColumns[column].Text);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int column = FGrid->ColumnsVisible_Get(index.column());
        const bool inline_ = FGrid->FEditMode == dgeemEditInline || FGrid->FEditMode == dgeemEditInlineAndFull;
        if (inline_ && column >= 0 && !FGrid->FColumns[column].ReadOnly && index.row() < FGrid->FLinesCount)
            fl |= Qt::ItemIsEditable;
        return fl;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // FIn_EditorCancel is up while an edit is being dropped, so a text the closing editor
        // still commits does not reach FOnCellEditSet.
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || FGrid->FIn_EditorCancel)
            return false;
        const int column = FGrid->ColumnsVisible_Get(index.column());
        bool ok = true;
        try {
            if (FGrid->FOnCellEditSet)
                FGrid->FOnCellEditSet(FGrid, index.row(), column, value.toString());
        } catch (...) {
            // A refused text is dropped; the cell becomes current again.
            ok = false;
            QMetaObject::invokeMethod(FGrid, [g = FGrid, index] { g->setCurrentIndex(index); }, Qt::QueuedConnection);
        }
        // Sent after a refusal too, so that the view reads the cell again and shows what the owner
        // really holds.
        emit dataChanged(index, index);
        return ok;
    }
    // A model reset makes the view drop its current cell, selection and open editors, which is why
    // UpdateAll sets the current cell again afterwards.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TMyDrawGrid* FGrid;
};

// Offers each cell of a real line to FOnCellDraw first. While the handler leaves drawed false, the
// normal painting follows over whatever it drew; the painter is saved and restored so that its
// pens, fonts and clips do not reach that painting.
class TMyDrawGrid::Delegate : public TSlotDelegate {
public:
    explicit Delegate(TMyDrawGrid* grid) : TSlotDelegate(grid, true), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        bool drawed = false;
        const int column = FGrid->ColumnsVisible_Get(index.column());
        if (FGrid->FOnCellDraw && column >= 0 && index.row() < FGrid->FLinesCount) {
            painter->save();
            Guard::run([&] {
                FGrid->FOnCellDraw(FGrid, index.row(), column, index.data().toString(),
                                   option.state & QStyle::State_Selected, *painter, option.rect,
                                   FGrid->FColumns[column].Alignment, drawed);
            });
            painter->restore();
        }
        if (!drawed)
            TSlotDelegate::paint(painter, option, index);
    }

private:
    TMyDrawGrid* FGrid;
};

namespace {

bool InlineMode(TMyDrawGrid_EditMode m) { return m == dgeemEditInline || m == dgeemEditInlineAndFull; }
// Adding and deleting need one of these modes: dgeemEditInline alone changes cells but neither
// adds nor deletes lines.
bool AddsMode(TMyDrawGrid_EditMode m) { return m == dgeemEditFull || m == dgeemEditInlineAndFull; }

} // namespace

TMyDrawGrid::TMyDrawGrid(QWidget* parent) : TSlotGrid(parent), FModel(std::make_unique<Model>(this))
{
    // While this is up, UpdateAll does not call FOnLineSelect and currentChanged chooses no line.
    FIn_Create = true;
    Columns_AddOne(QStringLiteral("Columna ejemplo 1"), 20, Qt::AlignLeft, QString(), true, true);
    Columns_AddOne(QStringLiteral("Columna ejemplo 2"), 20, Qt::AlignLeft, QString(), true, true);
    setModel(FModel.get());
    setItemDelegate(new Delegate(this));
    verticalHeader()->setVisible(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Leaves Tab free to move the focus out of the view instead of from cell to cell.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::Base));
    setPalette(pal);
    UpdateAll();
    FIn_Create = false;
}

// The handlers go first, so nothing that happens during the teardown calls back into their owner.
// The model is detached because FModel is a member and dies before the QTableView base that refers
// to it.
TMyDrawGrid::~TMyDrawGrid()
{
    FOnOperation = nullptr;
    FOnCellDraw = nullptr;
    FOnCellGet = nullptr;
    FOnCellEditGet = nullptr;
    FOnCellEditSet = nullptr;
    FOnLineSelect = nullptr;
    setModel(nullptr);
}

// --- Columns ------------------------------------------------------------

void TMyDrawGrid::Columns_Clear()
{
    // FColumnsVisible holds positions in FColumns, so the two are emptied together.
    FColumns.clear();
    FColumnsVisible.clear();
}

// Only the definition is stored; the column appears once UpdateAll has rebuilt the visible list.
void TMyDrawGrid::Columns_AddOne(const QString& text, int width, Qt::Alignment alignment, const QString& fontName,
                                 bool visible, bool readOnly)
{
    FColumns.push_back({text, width, alignment, fontName, visible, readOnly});
}

// Call UpdateAll afterwards: FColumnsVisible still holds positions in the list replaced here.
void TMyDrawGrid::Columns_SetAll(const TMyDrawGrid_Columns& value) { FColumns = value; }

// Reads one column from each entry, as text;width;alignment;font;visible;read-only. For example
// "Nombre;30;left;;?;false" gives a left-aligned column 30 characters wide, in the grid's own
// font, shown if visibleIfUnknown is true, and writable.
void TMyDrawGrid::Columns_SetAll(const QStringList& value, bool visibleIfUnknown)
{
    const QString routine = QStringLiteral("TMyDrawGrid.Columns_SetAll");
    // Filled apart and moved into FColumns at the end, so an entry that raises an error leaves the
    // present columns untouched.
    TMyDrawGrid_Columns columns;
    for (int i = 0; i < value.size(); ++i) {
        QStringList parts = value[i].split(QLatin1Char(';'));
        // Padding makes the later reads valid but gives no defaults: "Nombre;30" gets an empty
        // alignment and is refused for it. Only the text and the font may be empty, and fields
        // past the sixth are ignored.
        while (parts.size() < 6)
            parts.append(QString());
        TMyDrawGrid_Column c;
        c.Text = parts[0];
        bool ok = false;
        c.Width = parts[1].trimmed().toInt(&ok);
        if (!ok)
            throw EMessageAbort(QStringLiteral("'%1' is not a valid integer value").arg(parts[1]));
        if (c.Width <= 0)
            throw EParamError(routine, QStringLiteral("Width[%1]=%2").arg(i).arg(c.Width));
        const QString align = parts[2].trimmed().toUpper();
        if (align == QLatin1String("LEFT") || align == QLatin1String("TALEFTJUSTIFY"))
            c.Alignment = Qt::AlignLeft;
        else if (align == QLatin1String("RIGHT") || align == QLatin1String("TARIGHTJUSTIFY"))
            c.Alignment = Qt::AlignRight;
        else if (align == QLatin1String("CENTER") || align == QLatin1String("TACENTER"))
            c.Alignment = Qt::AlignHCenter;
        else
            throw EParamError(routine, QStringLiteral("Alignment[%1]=\"%2\"").arg(i).arg(parts[2]));
        c.FontName = parts[3].trimmed();
        const QString visible = parts[4].trimmed().toUpper();
        if (visible == QLatin1String("TRUE") || visible == QLatin1String("FALSE"))
            c.Visible = visible == QLatin1String("TRUE");
        else if (visible == QLatin1String("?"))
            c.Visible = visibleIfUnknown;
        else
            throw EParamError(routine, QStringLiteral("Visible[%1]=\"%2\"").arg(i).arg(parts[4]));
        const QString readOnly = parts[5].trimmed().toUpper();
        if (readOnly != QLatin1String("TRUE") && readOnly != QLatin1String("FALSE"))
            throw EParamError(routine, QStringLiteral("ReadOnly[%1]=\"%2\"").arg(i).arg(parts[5]));
        c.ReadOnly = readOnly == QLatin1String("TRUE");
        columns.push_back(c);
    }
    FColumns = std::move(columns);
}

// The pointer leads into the vector itself, so it must not be kept across a call that adds or
// replaces columns. An index out of range gives nullptr.
const TMyDrawGrid_Column* TMyDrawGrid::Columns_Get(int index) const
{
    return index >= 0 && index < Columns_Count() ? &FColumns[index] : nullptr;
}

// Turns a view column into a position in FColumns, or -1 when out of range. With three columns and
// the middle one hidden, the visible list is 0 and 2, so view column 1 gives 2.
int TMyDrawGrid::ColumnsVisible_Get(int index) const
{
    return index >= 0 && index < ColumnsVisible_Count() ? FColumnsVisible[index] : -1;
}

// Takes a view column and looks only at ReadOnly; the edit mode is tested by the model's flags and
// by StartEdit.
bool TMyDrawGrid::ColumnEditable(int column) const
{
    const int c = ColumnsVisible_Get(column);
    return c >= 0 && !FColumns[c].ReadOnly;
}

// Brings the view in line with the columns, the line count and the chosen line. The order counts:
// the visible list is built before the reset because the model's column count comes from it, and
// the widths and the current cell are set after it because the reset would lose the cell.
void TMyDrawGrid::UpdateAll()
{
    // An edit in place ends without handing its text on: the lines it was on may be gone.
    if (FEditing) {
        FEditing = false;
        FIn_EditorCancel = true;
        // The qualified call goes past the grid's own closeEditor, which would otherwise take part
        // in ending the edit.
        if (QWidget* editor = indexWidget(currentIndex()))
            QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        FIn_EditorCancel = false;
    }
    FColumnsVisible.clear();
    for (int i = 0; i < Columns_Count(); ++i)
        if (FColumns[i].Visible)
            FColumnsVisible.push_back(i);
    FModel->Reset();
    BrowseOptions();
    // An owner that shows details of the chosen line is told here that there is none.
    if (FLineSelected == -1 && FOnLineSelect && !FIn_Create)
        Guard::run([&] { FOnLineSelect(this, -1); });
    // A column is its width in characters, and never narrower than its caption.
    const int charWidth = fontMetrics().averageCharWidth();
    QFont headerFont = horizontalHeader()->font();
    headerFont.setBold(true); // a caption is bold while its row is selected
    const QFontMetrics header(headerFont);
    for (int k = 0; k < ColumnsVisible_Count(); ++k) {
        const TMyDrawGrid_Column& c = FColumns[FColumnsVisible[k]];
        // With an average character of 7 pixels, a Width of 20 gives 146; a caption 160 pixels
        // wide needs 170, and the larger number wins.
        setColumnWidth(k, std::max(c.Width * charWidth + 6, header.horizontalAdvance(c.Text) + 10));
    }
    if (FLinesCount == 0)
        FLineSelected = -1;
    else if (FLineSelected >= FLinesCount)
        FLineSelected = FLinesCount - 1;
    // Without a line chosen the view has no current cell: the first entry
    // of the focus chooses the first line.
    if (FLineSelected >= 0) {
        // Without the flag, currentChanged would take this for a move by the user, end the search
        // and call FOnLineSelect.
        FIn_LineSelected_Set = true;
        setCurrentIndex(FModel->index(FLineSelected, 0));
        FIn_LineSelected_Set = false;
    }
    viewport()->update();
    Refresh();
    UpdateStyle();
}

void TMyDrawGrid::UpdateStyle() { setFrameShape(QFrame::NoFrame); }

// The state outside an edit. With no edit triggers, a key or click does not open an editor by
// itself; StartEdit opens it explicitly. EndEdit and closeEditor come back here to undo the
// cell-wise selection StartEdit sets.
void TMyDrawGrid::BrowseOptions()
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(true);
}

// The list of selected lines is not emptied; it is merely ignored until the mode is
// dgeemSelectVarious again.
void TMyDrawGrid::SetEditMode(TMyDrawGrid_EditMode value)
{
    FEditMode = value;
    setFocusPolicy(Qt::StrongFocus);
    UpdateStyle();
    RefreshSlotButtons();
    viewport()->update();
}

void TMyDrawGrid::SetCanOkWithoutSelect(bool value)
{
    FCanOkWithoutSelect = value;
    RefreshSlotButtons();
}

void TMyDrawGrid::SetShowColumnsTitles(bool value)
{
    FShowColumnsTitles = value;
    horizontalHeader()->setVisible(value);
    viewport()->update();
}

void TMyDrawGrid::SetOperationsOk(TMyDrawGrid_Operations value)
{
    FOperationsOk = value;
    RefreshSlotButtons();
}

// Each operation is one bit of the set: an operation of value 2 has the mask 4, put in with "or"
// and taken out with "and not".
void TMyDrawGrid::OperationsOks_Set(TMyDrawGrid_Operation op, bool value)
{
    if (value)
        FOperationsOk |= 1u << op;
    else
        FOperationsOk &= ~(1u << op);
    RefreshSlotButtons();
}

QString TMyDrawGrid::ButtonHint(TMyDrawGrid_Button index, bool selectWithSpace)
{
    return GridSlotHint(index, TGridHints::Draw, selectWithSpace);
}

void TMyDrawGrid::SetStateCtrl(QLabel* value)
{
    SetStateLabel(value);
    UpdateState();
}

// The column is a position in FColumns, not a view column. Nothing is cached, so FOnCellGet runs
// whenever the view wants the text and for the lines Seek tests; it should be quick. Without a
// handler the text is empty.
QString TMyDrawGrid::CellText(int line, int column) const
{
    QString text;
    if (FOnCellGet)
        FOnCellGet(const_cast<TMyDrawGrid*>(this), line, column, text);
    return text;
}

// Later showings need a refresh as well, because SlotAllowed depends on the window being visible.
void TMyDrawGrid::showEvent(QShowEvent* event)
{
    TSlotGrid::showEvent(event);
    // The first showing measures the columns in the font the grid shows with.
    if (!std::exchange(FShown, true))
        UpdateAll();
    else
        Refresh();
}

// --- Selection ----------------------------------------------------------

void TMyDrawGrid::SetLineSelected(int line)
{
    // UpdateAll and StartEdit raise the same flag while they place the current cell, so their
    // moves do not choose a line.
    if (FIn_LineSelected_Set)
        return;
    FIn_LineSelected_Set = true;
    // Clamping lets callers step past the ends: with 10 lines, -1 gives 0 and 10 gives 9. From no
    // line at all, Next asks for 0 and Previous for -2, and both end on the first line.
    FLineSelected = FLinesCount == 0 ? -1 : std::clamp(line, 0, FLinesCount - 1);
    if (FLineSelected >= 0) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(FModel->index(FLineSelected, column));
    }
    // Lowered before FOnLineSelect runs, so that the handler may choose another line itself.
    FIn_LineSelected_Set = false;
    // Choosing a line ends the search. Seek calls this method for its own match and therefore
    // stores its text only afterwards.
    Seek(QString());
    if (FOnLineSelect)
        Guard::run([&] { FOnLineSelect(this, FLineSelected); });
}

// Turns the view's own moves, by key or mouse, into a chosen line. A move along the same row
// changes only the column and is not reported, nor is one made during an edit.
void TMyDrawGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (FIn_LineSelected_Set || FIn_Create || FEditing || !current.isValid() || current.row() == previous.row())
        return;
    SetLineSelected(current.row());
}

void TMyDrawGrid::mousePressEvent(QMouseEvent* event)
{
    ClearSearch();
    // While a cell is edited the editor moves along its row only, onto a
    // column that can be written.
    if (FEditing) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && at.row() == currentIndex().row() && ColumnEditable(at.column())
            && event->button() == Qt::LeftButton) {
            // The editor changes column but the line stays the same, so the move must not pass for
            // a choice of line.
            FIn_LineSelected_Set = true;
            EnterColumn(at.column());
            FIn_LineSelected_Set = false;
        }
        // A press during an edit ends here, wherever it falls: the focus goes back to the editor
        // and the view does not see the event, so the current cell cannot leave the line being
        // edited.
        if (QWidget* editor = indexWidget(currentIndex()))
            editor->setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    TSlotGrid::mousePressEvent(event);
}

// The list may hold numbers from an earlier, longer set of lines; the range test makes them read
// as not selected.
bool TMyDrawGrid::LinesSelected_Get(int line) const
{
    return FEditMode == dgeemSelectVarious && line >= 0 && line < FLinesCount
           && std::find(FLinesSelected.begin(), FLinesSelected.end(), line) != FLinesSelected.end();
}

// Tests before adding, so a line is in the list at most once and one removal is enough.
void TMyDrawGrid::LinesSelected_Set(int line, bool selected)
{
    if (FEditMode != dgeemSelectVarious || line < 0 || line >= FLinesCount)
        return;
    const auto it = std::find(FLinesSelected.begin(), FLinesSelected.end(), line);
    if (selected && it == FLinesSelected.end())
        FLinesSelected.push_back(line);
    else if (!selected && it != FLinesSelected.end())
        FLinesSelected.erase(it);
    viewport()->update();
    RefreshSlotButtons();
}

bool TMyDrawGrid::HomeOrEnd(bool home)
{
    // Whole-row browsing: Home and End go to the first and the last line.
    if (FLinesCount == 0)
        return false;
    SetLineSelected(home ? 0 : FLinesCount - 1);
    return true;
}

// --- Slots --------------------------------------------------------------

bool TMyDrawGrid::Usable() const
{
    // isHidden speaks of the grid alone, not of its parents, so a grid on a page that is not in
    // front still counts as usable while its window is visible.
    return !isHidden() && window() && window()->isVisible();
}

int TMyDrawGrid::EnterSlot() const
{
    return FEditMode == dgeemEditInline || FEditMode == dgeemEditFull || FEditMode == dgeemEditInlineAndFull
               ? gslEdit
               : gslOk;
}

// Double click shows the line even in the edit modes, where Enter edits it.
int TMyDrawGrid::DoubleClickSlot() const
{
    return FEditMode == dgeemSelectOne || FEditMode == dgeemSelectVarious ? gslOk : gslShow;
}

// The one place that decides whether an action may run; RunSlot asks it before acting. The early
// tests take precedence: an unusable grid allows nothing, and an edit in place allows only its own
// OK and Cancel.
bool TMyDrawGrid::SlotAllowed(int slot) const
{
    if (!Usable())
        return false;
    if (slot == gslEditCancel || slot == gslEditOk)
        return FEditing;
    if (FEditing)
        return false;
    const bool hasLines = FLinesCount > 0;
    const bool valid = hasLines && FLineSelected >= 0 && FLineSelected < FLinesCount;
    const auto allows = [&](TMyDrawGrid_Operation op) { return OperationsOks_Get(op); };
    switch (slot) {
    case gslExit:
        return true;
    case gslOk:
        switch (FEditMode) {
        case dgeemShow: return true;
        case dgeemSelectOne: return valid || FCanOkWithoutSelect;
        case dgeemSelectVarious:
            // At least one selected number must still be a real line: a list holding only 7 does
            // not count when there are 5 lines.
            return (hasLines && std::any_of(FLinesSelected.begin(), FLinesSelected.end(),
                                            [&](int l) { return l >= 0 && l < FLinesCount; }))
                   || FCanOkWithoutSelect;
        default: return false;
        }
    case gslFirst:
    // Off only when the chosen line is already at that end. With none chosen (-1) all four moves
    // are allowed, and each of them then chooses a line if there is one.
    case gslPrevious:
        return !(hasLines && FLineSelected == 0);
    case gslNext:
    case gslLast:
        return !(hasLines && FLineSelected == FLinesCount - 1);
    case gslSelect:
        return FEditMode == dgeemSelectVarious && valid;
    case gslSelectAll:
    case gslSelectNone:
        return FEditMode == dgeemSelectVarious && hasLines;
    case gslShow:
        // Show, Edit and Delete need lines but not a chosen one, so an FOnOperation handler must
        // be ready for line -1.
        return allows(dgeoShow) && hasLines;
    case gslEdit:
        return allows(dgeoEdit) && hasLines && (InlineMode(FEditMode) || FEditMode == dgeemEditFull);
    case gslAdd:
        return allows(dgeoAdd) && AddsMode(FEditMode);
    case gslDelete:
        return allows(dgeoDelete) && hasLines && AddsMode(FEditMode);
    default:
        // Relies on the function-key slots and the user operations running in the same order: the
        // slot two after gslF1 is the operation two after dgeoUserF1.
        return slot >= gslF1 && slot <= gslF12 && allows(TMyDrawGrid_Operation(dgeoUserF1 + slot - gslF1));
    }
}

// Ends the search, runs the action if it is allowed and refreshes in either case. Usable is asked
// again at the end because the action may have closed or hidden the form, and then the grid must
// not take the focus.
void TMyDrawGrid::RunSlot(int slot)
{
    Seek(QString());
    if (SlotAllowed(slot))
        Guard::run([&] { RunAction(slot); });
    Refresh();
    if (Usable())
        TakeFocus();
}

// Goes through the slot, so a call from the program meets the same tests as a button. In the
// inline modes dgeoEdit therefore starts an edit in place instead of calling FOnOperation.
void TMyDrawGrid::RunOperation(TMyDrawGrid_Operation op)
{
    switch (op) {
    case dgeoShow: RunSlot(gslShow); break;
    case dgeoEdit: RunSlot(gslEdit); break;
    case dgeoAdd: RunSlot(gslAdd); break;
    case dgeoDelete: RunSlot(gslDelete); break;
    default: RunSlot(gslF1 + (op - dgeoUserF1)); break;
    }
}

// Makes no tests of its own apart from those of the methods it calls, so it must be reached
// through RunSlot.
void TMyDrawGrid::RunAction(int slot)
{
    switch (slot) {
    case gslExit:
    case gslOk: {
        QWidget* form = window();
        // The main form is closed outright; another TForm gets a modal result that tells OK from
        // exit.
        if (form && form == FormRuntime::MainForm())
            form->close();
        else if (auto* f = qobject_cast<TForm*>(form))
            f->SetModalResult(slot == gslOk ? mrOk : mrCancel);
        break;
    }
    case gslFirst: SetLineSelected(0); break;
    case gslPrevious: SetLineSelected(FLineSelected - 1); break;
    case gslNext: SetLineSelected(FLineSelected + 1); break;
    case gslLast: SetLineSelected(FLinesCount - 1); break;
    case gslSelect: {
        const int line = FLineSelected;
        LinesSelected_Set(line, !LinesSelected_Get(line));
        if (FOnLineSelect)
            Guard::run([&] { FOnLineSelect(this, line); });
        if (line < FLinesCount - 1)
            SetLineSelected(line + 1);
        break;
    }
    case gslSelectAll:
        // Gives ascending numbers, whereas lines chosen one at a time stand in the order they were
        // chosen.
        FLinesSelected.clear();
        for (int line = 0; line < FLinesCount; ++line)
            FLinesSelected.push_back(line);
        viewport()->update();
        break;
    case gslSelectNone:
        FLinesSelected.clear();
        viewport()->update();
        break;
    case gslEditCancel: EndEdit(false); break;
    case gslEditOk: EndEdit(true); break;
    case gslShow: Operation(dgeoShow); break;
    case gslEdit:
        // dgeemEditInlineAndFull counts as inline, so Edit works in the cell there and only Add
        // and Delete go to the owner.
        if (InlineMode(FEditMode))
            StartEdit();
        else
            Operation(dgeoEdit);
        break;
    case gslAdd: Operation(dgeoAdd); break;
    case gslDelete: Operation(dgeoDelete); break;
    default: Operation(TMyDrawGrid_Operation(dgeoUserF1 + slot - gslF1)); break;
    }
}

void TMyDrawGrid::Operation(TMyDrawGrid_Operation op)
{
    if (!FOnOperation)
        return;
    try {
        FOnOperation(this, op, FLineSelected);
    } catch (...) {
        // The owner's error ends the operation quietly; the grid stays usable.
    }
}

// --- Editing in place ---------------------------------------------------

void TMyDrawGrid::StartEdit()
{
    if (FEditing || !InlineMode(FEditMode) || !Usable())
        return;
    // The edit opens on the first visible column that can be written; if there is none, nothing
    // has been changed yet and the grid goes on browsing.
    int column = -1;
    for (int k = 0; k < ColumnsVisible_Count() && column < 0; ++k)
        if (ColumnEditable(k))
            column = k;
    if (column < 0)
        return;
    const int row = FLineSelected >= 0 ? FLineSelected : std::max(currentIndex().row(), 0);
    // Set before the current cell moves, so that currentChanged ignores the move. Selection goes
    // by cell during the edit, as the editor may move along the row.
    FEditing = true;
    setSelectionBehavior(QAbstractItemView::SelectItems);
    FIn_LineSelected_Set = true;
    const QModelIndex index = FModel->index(row, column);
    setCurrentIndex(index);
    FIn_LineSelected_Set = false;
    // An explicit call opens the editor even though the edit triggers are off.
    edit(index);
    // Besides clearing the search, this refreshes the buttons and the state label for the edit.
    Seek(QString());
}

void TMyDrawGrid::EndEdit(bool save)
{
    if (!FEditing)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // The text is committed before the editor closes and while FIn_EditorCancel is still down,
        // so setData can hand it to FOnCellEditSet.
        if (save)
            commitData(editor);
        FIn_EditorCancel = !save;
        closeEditor(editor, save ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
        FIn_EditorCancel = false;
    }
    // closeEditor has normally ended the edit by now; this covers a current cell that has no
    // editor, so FEditing cannot stay set.
    if (FEditing) {
        FEditing = false;
        BrowseOptions();
        Seek(QString());
    }
}

// Tab and Shift+Tab in the editor arrive as the next and previous hints; the base class handles
// them and the edit goes on. With other hints the editor closes and the grid returns to browsing.
void TMyDrawGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (FEditing && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
        TSlotGrid::closeEditor(editor, hint);
        return;
    }
    QTableView::closeEditor(editor, hint);
    // Enter or Esc in the editor ends the edit (its text was handed on or not).
    if (FEditing) {
        FEditing = false;
        BrowseOptions();
        Seek(QString());
    }
}

// --- Search and state ---------------------------------------------------

void TMyDrawGrid::Seek(const QString& text)
{
    int found = -1;
    if (!text.isEmpty() && FLinesCount > 0 && !FColumns.empty() && FOnCellGet) {
        // Both sides upper-cased keeping accents and "ñ": folded to 7 bits they
        // would all read "?" and match one another.
        const QString wanted = General::Str_Upper(text);
        for (int line = 0; line < FLinesCount && found < 0; ++line) {
            const QString cell = CellText(line, FSeekColumn);
            if (cell.size() >= text.size() && General::Str_Upper(cell.left(text.size())) == wanted)
                found = line;
        }
        if (found >= 0)
            SetLineSelected(found);
    }
    // Stored after SetLineSelected, which clears it through its own call of Seek. A text that
    // matches nothing is not stored, so the last one that matched stays, and so does the line.
    if (text.isEmpty() || found >= 0)
        FSeekText = text;
    Refresh();
}

void TMyDrawGrid::UpdateState()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Base);
    const QColor black(Qt::black);
    // An edit takes precedence over a search text, and with neither the label is emptied and takes
    // the button colour.
    if (FEditing)
        ShowState(QStringLiteral("Editando"), true, window, black);
    else if (!FSeekText.isEmpty())
        ShowState(FSeekText, false, window, black);
    else
        ShowState(QString(), false, palette().color(QPalette::Button), black);
}

// Buttons and label are worked out from the edit, the search text and the chosen line, so code
// that changes one of these must end here.
void TMyDrawGrid::Refresh()
{
    RefreshSlotButtons();
    UpdateState();
}

} // namespace talvex
