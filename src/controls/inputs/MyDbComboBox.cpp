/*
 * Ties a drop-down list to a field by position: the value at an index belongs to the item at that
 * index. DataChange looks up the field's text among the values and selects the item, while
 * UpdateData goes from the selected item back to its value. A choice by the user passes through
 * SelectionMade, which needs the record in edit state before it reports the change. FSetting is
 * raised while the code itself alters the list or the selection, and event keeps input away unless
 * the record is being edited.
 */
#include "controls/inputs/MyDbComboBox.h"

#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace talvex {

TMyDbComboBox::TMyDbComboBox(QWidget* parent)
    : QComboBox(parent), TDbFieldControl([this] { DataChange(); }, [this] { UpdateData(); }, 0)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(8);
    // activated comes only from a choice by the user, not from setCurrentIndex, so DataChange does
    // not trigger it.
    connect(this, &QComboBox::activated, this, [this](int index) { Guard::run([&] { SelectionMade(index); }); });
    // Leaving writes the pending value; a refused write keeps the focus.
    SetExitCheck(this, [this] {
        // Outside an edit there is nothing to write, so the field's own item is shown again.
        if (ReadOnly() || !FDataLink->Editing())
            DataChange();
        else
            FDataLink->UpdateRecord();
    });
}

TMyDbComboBox::~TMyDbComboBox() = default;

bool TMyDbComboBox::ReadOnly() const { return FDataLink->ReadOnly(); }

void TMyDbComboBox::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    setFocusPolicy(value ? Qt::NoFocus : Qt::StrongFocus);
}

bool TMyDbComboBox::CanFocus() const { return !ReadOnly() && isEnabled() && isVisible(); }

void TMyDbComboBox::SetValues(const QStringList& values)
{
    FValues = values;
    DataChange();
}

void TMyDbComboBox::SetItems(const QStringList& items)
{
    // Clearing and filling move the current index by themselves; DataChange sets it from the field
    // once the list is complete.
    FSetting = true;
    clear();
    addItems(items);
    FSetting = false;
    DataChange();
}

void TMyDbComboBox::ClearItems()
{
    FSetting = true;
    clear();
    FSetting = false;
    DataChange();
}

void TMyDbComboBox::AddItem(const QString& text)
{
    FSetting = true;
    addItem(text);
    // Qt selects the first item added to an empty list. That is undone here, so nothing looks
    // chosen unless the field's value matches.
    if (count() == 1)
        setCurrentIndex(-1);
    FSetting = false;
    DataChange();
}

void TMyDbComboBox::ClearValues()
{
    FValues.clear();
    DataChange();
}

void TMyDbComboBox::AddValue(const QString& value)
{
    // Items and values arrive one at a time, so the match is tried after each; it succeeds once
    // both exist at the same position.
    FValues.append(value);
    DataChange();
}

void TMyDbComboBox::DataChange()
{
    // While the list is open the user's highlighted row must not be moved.
    if (view()->isVisible())
        return;
    int index = -1;
    if (db::TField* field = FDataLink->Field()) {
        // With values A, B, C and the field showing B, pos is 1 and the second item is selected.
        // If only one item has been added so far, the index stays -1.
        const int pos = int(FValues.indexOf(field->DisplayText()));
        if (pos >= 0 && pos < count())
            index = pos;
    }
    if (index == currentIndex())
        return;
    FSetting = true;
    setCurrentIndex(index);
    FSetting = false;
}

void TMyDbComboBox::UpdateData()
{
    db::TField* field = FDataLink->Field();
    if (!field)
        return;
    // The value is found through the item's text, so items with equal text store the value of the
    // first of them. A position beyond the values writes an empty text.
    const int pos = currentIndex() >= 0 ? findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    field->SetText(pos >= 0 && pos < FValues.size() ? FValues.at(pos) : QString());
}

bool TMyDbComboBox::Accepting() const { return !ReadOnly() && FDataLink->Editing(); }

void TMyDbComboBox::SelectionMade(int)
{
    if (FSetting)
        return;
    // Qt has already moved the selection by now; when the edit is refused, DataChange puts the
    // field's item back.
    if (!FDataLink->Edit()) {
        hidePopup();
        DataChange();
        return;
    }
    ChangeMade(FSaveOnChange);
}

bool TMyDbComboBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        // The list only reacts while the record is being edited; Tab still
        // moves on, and Esc and Enter reach the form's cancel and default
        // buttons as they do from the plain combo.
        if (!Accepting()) {
            const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                break;
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->ignore();
                return false;
            }
            // Accepting the event ends it here, so a turn of the wheel over the list is not passed
            // on to a surrounding scroll area.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    bool result = false;
    Guard::run([&] { result = QComboBox::event(event); });
    return result;
}

void TMyDbComboBox::keyPressEvent(QKeyEvent* event)
{
    if (!DropChangeOnEscape(event))
        QComboBox::keyPressEvent(event);
}

void TMyDbComboBox::showPopup()
{
    // Accepting already requires an edit in progress, so opening the list does not start one.
    if (!Accepting() || !FDataLink->Edit())
        return;
    QComboBox::showPopup();
}

} // namespace talvex
