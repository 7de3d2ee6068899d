/*
 * Turns key presses, double clicks and the clicks of outside buttons into numbered slots, so grids
 * that share this base answer them alike. Keys go through keyPressEvent to RunSlot and buttons
 * through a connected lambda to SlotClicked, while derived grids decide through virtual calls what
 * a slot does, when it is allowed and whether an edit is open. SlotEditing splits most of the key
 * handling: during an edit the row must not change and the operation keys do nothing. Printable
 * characters that are not commands feed an incremental search. The grid holds its buttons and
 * state label without owning them.
 */
#include "controls/grids/SlotGrid.h"

#include "controls/inputs/MyButton.h"
#include "platform/base/Guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace talvex {

namespace {

// Indexed by slot number, so the order must follow the slots; slots after F1 have no entry.
constexpr const char* SlotHints[gslF1 + 1] = {
    "Pulse para salir sin guardar los cambios (<Esc>)",
    "Pulse para salir aceptando y guardando los cambios (<Intro>)",
    "Pulse para ir al primer registro (<Inicio>)",
    "Pulse para retroceder un registro (<Flecha arriba>)",
    "Pulse para avanzar un registro (<Flecha abajo>)",
    "Pulse para ir al último registro (<Fin>)",
    "Seleciona/deseleciona el registro (<*>)",
    "Seleciona todos los registros (<+>)",
    "Seleciona ningún registro (<->)",
    "Termina de editar el registro sin guardar los datos (<Escape>)",
    "Termina de editar el registro guardando los datos (<Intro>)",
    "Pulse para ver el registro (<Espacio>)",
    "Pulse para modificar el registro (<Intro>)",
    "Pulse para añadir un registro (<Ins>)",
    "Pulse para suprimir un registro (<Supr>)",
    "Permite cambiar el orden de los registros (<F1>)"};

} // namespace

// Gives an empty text for slots without a hint, which callers take as "leave the tooltip alone".
// The Space wording is tested before the table wording, so gslSelect with selectWithSpace gives
// the same text for both kinds of grid.
QString GridSlotHint(int slot, TGridHints words, bool selectWithSpace)
{
    if (slot < 0 || slot > gslF1 || (slot == gslF1 && words == TGridHints::Draw))
        return {};
    if (slot == gslSelect && selectWithSpace)
        return QStringLiteral("Seleciona/deseleciona el registro (<Espacio>)");
    if (words == TGridHints::Table) {
        switch (slot) {
        case gslShow: return QStringLiteral("Pulse para ver este registro (<Espacio>)");
        case gslEdit: return QStringLiteral("Pulse para modificar este registro (<Intro>)");
        case gslDelete: return QStringLiteral("Pulse para suprimir este registro (<Supr>)");
        default: break;
        }
    }
    return QString::fromUtf8(SlotHints[slot]);
}

// The base delegate would commit and close the editor on Enter. Returning false leaves the key to
// the editor, and if that ignores it, it climbs to the grid's keyPressEvent, which runs gslEditOk.
bool TSlotDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    // While FKeep is set, losing the focus does not reach the base filter, which would commit and
    // close the editor.
    if (FKeep && event->type() == QEvent::FocusOut)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

TSlotGrid::TSlotGrid(QWidget* parent) : QTableView(parent) {}

TSlotGrid::~TSlotGrid()
{
    // A button destroyed before the grid has already cleared its QPointer and is skipped.
    for (QPointer<QWidget>& b : FButtons) {
        if (b)
            disconnect(b, nullptr, this, nullptr);
        b = nullptr;
    }
}

QWidget* TSlotGrid::SlotButton(int slot) const
{
    return slot >= 0 && slot < GridSlotCount ? FButtons[size_t(slot)].data() : nullptr;
}

bool TSlotGrid::AcceptsButton(const QWidget* control) const
{
    return qobject_cast<const TMyButton*>(control) || qobject_cast<const QToolButton*>(control);
}

// A slot out of range or a control of the wrong kind changes nothing, and the previous button
// stays connected. Null empties the slot.
void TSlotGrid::SetSlotButton(int slot, QWidget* control)
{
    if (slot < 0 || slot >= GridSlotCount || (control && !AcceptsButton(control)))
        return;
    QPointer<QWidget>& held = FButtons[size_t(slot)];
    // Without this the replaced button would go on running the slot.
    if (held)
        disconnect(held, nullptr, this, nullptr);
    held = control;
    if (!control)
        return;
    const auto clicked = [this, slot] { SlotClicked(slot); };
    if (auto* button = qobject_cast<TMyButton*>(control))
        connect(button, &TMyButton::clicked, this, clicked);
    else if (auto* tool = qobject_cast<QAbstractButton*>(control))
        connect(tool, &QAbstractButton::clicked, this, clicked);
    const QString hint = SlotHint(slot);
    if (!hint.isEmpty())
        control->setToolTip(hint);
}

void TSlotGrid::RefreshSlotButtons()
{
    for (int slot = 0; slot < GridSlotCount; ++slot) {
        QWidget* b = FButtons[size_t(slot)];
        if (!b)
            continue;
        const bool allowed = SlotAllowed(slot);
        // TMyButton is switched through its own SetEnabled, tool buttons through QWidget's.
        if (auto* button = qobject_cast<TMyButton*>(b))
            button->SetEnabled(allowed);
        else
            b->setEnabled(allowed);
    }
}

// Needed again whenever the wording changes, for example when Space starts to select, since
// SetSlotButton writes the hint only once.
void TSlotGrid::PutSlotHints()
{
    for (int slot = 0; slot < GridSlotCount; ++slot)
        if (QWidget* b = FButtons[size_t(slot)]; b && !SlotHint(slot).isEmpty())
            b->setToolTip(SlotHint(slot));
}

void TSlotGrid::SetStateLabel(QLabel* label) { FStateLabel = label; }

// During an edit the text is centred, bold, italic and red, and textColor is ignored; otherwise it
// is left-aligned in textColor.
void TSlotGrid::ShowState(const QString& text, bool editing, const QColor& background, const QColor& textColor)
{
    if (!FStateLabel)
        return;
    FStateLabel->setText(text);
    FStateLabel->setAlignment((editing ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    QPalette pal = FStateLabel->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, editing ? QColor(Qt::red) : textColor);
    FStateLabel->setPalette(pal);
    QFont font = FStateLabel->font();
    font.setBold(editing);
    font.setItalic(editing);
    FStateLabel->setFont(font);
}

// F1 gives gslF1 and F12 gives gslF1 + 11. An override may return a negative number to refuse the
// key, which keyPressEvent then treats as an ordinary one.
int TSlotGrid::FunctionKeySlot(int number, Qt::KeyboardModifiers) const { return gslF1 + number - 1; }

// With no current row the index is invalid, and no editor opens.
void TSlotGrid::EnterColumn(int column)
{
    const QModelIndex index = model()->index(currentIndex().row(), column);
    setCurrentIndex(index);
    if (index.isValid())
        edit(index);
}

void TSlotGrid::TakeFocus()
{
    // Focus already inside the grid, such as in a cell editor, is left where it is.
    if (isVisible() && window()->isVisible() && !isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

// Looks for the next editable column in the direction of step, without wrapping. With columns 0 to
// 3 and only 0 and 2 editable, a step of 1 from 0 enters 2; from 2 it finds nothing and opens 2
// again, so the edit keeps an editor.
void TSlotGrid::StepEditColumn(int step)
{
    if (!currentIndex().isValid())
        return;
    for (int c = currentIndex().column() + step; c >= 0 && c < model()->columnCount(); c += step)
        if (ColumnEditable(c)) {
            EnterColumn(c);
            return;
        }
    EnterColumn(currentIndex().column());
}

void TSlotGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the editor moves along the edited row only: past its last
    // editable column the view would step onto another row mid-edit.
    if (SlotEditing() && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
        // NoHint closes the editor without letting the view move, and must come before
        // StepEditColumn opens the next one.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        StepEditColumn(hint == QAbstractItemDelegate::EditNextItem ? 1 : -1);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void TSlotGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (SlotEditing()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    RunSlot(DoubleClickSlot());
}

void TSlotGrid::keyPressEvent(QKeyEvent* e)
{
    // The mask drops the keypad flag, so keypad keys count as plain.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = e->key();
    const bool editing = SlotEditing();
    const auto swallow = [&] { e->accept(); };
    // Control combinations are settled here and never reach the slots or the search.
    if (mods & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
            if (editing)
                return swallow();
            ClearSearch();
            break;
        case Qt::Key_Delete:   // never deletes
            return swallow();
        default:
            break;
        }
        QTableView::keyPressEvent(e);
        return;
    }
    const bool plain = mods == Qt::NoModifier;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (editing && !(mods & Qt::AltModifier)) {
            StepEditColumn(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? -1 : 1);
            return swallow();
        }
        QTableView::keyPressEvent(e);
        return;
    case Qt::Key_Escape:
        RunSlot(editing ? gslEditCancel : gslExit);
        return swallow();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RunSlot(editing ? gslEditOk : EnterSlot());
        return swallow();
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Up: case Qt::Key_Down:
        if (editing)
            return swallow();
        ClearSearch();
        QTableView::keyPressEvent(e);
        return;
    case Qt::Key_End: case Qt::Key_Home: case Qt::Key_Left: case Qt::Key_Right:
        if (editing) {
            // The keys belong to the cell's editor: back to it, or open it again.
            if (QWidget* editor = indexWidget(currentIndex()))
                editor->setFocus(Qt::OtherFocusReason);
            else if (currentIndex().isValid())
                edit(currentIndex());
            return swallow();
        }
        ClearSearch();
        if ((key == Qt::Key_Home || key == Qt::Key_End) && HomeOrEnd(key == Qt::Key_Home))
            return swallow();
        QTableView::keyPressEvent(e);
        return;
    case Qt::Key_Insert:
        if (!editing)
            RunSlot(gslAdd);
        return swallow();
    case Qt::Key_Delete:
        // Delete with a modifier that is not accepted falls to the text test below, where the 0x7F
        // check keeps it out of the search.
        if (!plain && !DeleteWithModifiers())
            break;
        if (!editing)
            RunSlot(gslDelete);
        return swallow();
    case Qt::Key_Backspace:
        if (plain && !editing && SearchBackspace())
            return swallow();
        break;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
            const int slot = FunctionKeySlot(key - Qt::Key_F1 + 1, mods);
            if (slot < 0)
                break;
            if (!editing)
                RunSlot(slot);
            return swallow();
        }
        break;
    }
    const QString text = e->text();
    if (!editing && !(mods & Qt::AltModifier) && text.size() == 1 && text[0] >= QLatin1Char(' ')
        && text[0] != QChar(0x7F)) {
        const QChar ch = text[0];
        // Space, *, + and - are commands only while no search is under way: after "a", a "+"
        // searches for "a+". When Space selects, * is ordinary search text.
        if (SearchEmpty()) {
            if (ch == QLatin1Char(' ')) {
                RunSlot(SelectsWithSpace() ? gslSelect : gslShow);
                return swallow();
            }
            if (ch == QLatin1Char('*') && !SelectsWithSpace()) {
                RunSlot(gslSelect);
                return swallow();
            }
            if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
                RunSlot(ch == QLatin1Char('+') ? gslSelectAll : gslSelectNone);
                return swallow();
            }
        }
        SearchTyped(ch);
        return swallow();
    }
    QTableView::keyPressEvent(e);
}

} // namespace talvex
