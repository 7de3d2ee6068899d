/*
 * Binds a drop-down list to one field of a record through a field data link. Two lists matched by
 * position do the translation: the items are what the user sees, FValues holds what the field
 * stores. DataChange carries the field's value to the selection, UpdateData carries the selection
 * back when the link writes a pending change. A pick is only marked as pending and gets written
 * when the box is left, or posted at once with FSaveOnChange. User input is swallowed unless the
 * record is already being edited.
 */
#include "controls/MyDbComboBox.h"

#include "controls/General_Focus.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace talvex {

TMyDbComboBox::TMyDbComboBox(QWidget* parent)
    : QComboBox(parent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(8);
    FDataLink->SetOnDataChange([this] { DataChange(); });
    FDataLink->SetOnUpdateData([this] { UpdateData(); });
    connect(this, &QComboBox::activated, this, [this](int index) { Guard::run([&] { SelectionMade(index); }); });
    // Leaving writes the pending value; a refused write keeps the focus.
    General::Control_SetExitCheck(this, [this] {
        // With no edit under way there is nothing to write, so the list just returns to the
        // field's value.
        if (ReadOnly() || !FDataLink->Editing())
            DataChange();
        else
            FDataLink->UpdateRecord();
    });
}

TMyDbComboBox::~TMyDbComboBox()
{
    // The callbacks capture this, so they go before the source is detached; a notification during
    // the detach then cannot reach an object being destroyed.
    FDataLink->SetOnDataChange(nullptr);
    FDataLink->SetOnUpdateData(nullptr);
    FDataLink->SetDataSource(nullptr);
}

db::TDataSource* TMyDbComboBox::DataSource() const { return FDataLink->DataSource(); }
void TMyDbComboBox::SetDataSource(db::TDataSource* source) { FDataLink->SetDataSource(source); }
QString TMyDbComboBox::DataField() const { return FDataLink->FieldName(); }
void TMyDbComboBox::SetDataField(const QString& name) { FDataLink->SetFieldName(name); }
db::TField* TMyDbComboBox::Field() const { return FDataLink->Field(); }
bool TMyDbComboBox::ReadOnly() const { return FDataLink->ReadOnly(); }

void TMyDbComboBox::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    setFocusPolicy(value ? Qt::NoFocus : Qt::StrongFocus);
}

bool TMyDbComboBox::CanFocus() const { return !ReadOnly() && isEnabled() && isVisible(); }

void TMyDbComboBox::SetValues(const QStringList& values)
{
    // Values and items may be loaded in either order, as each change repeats the lookup; until
    // both lists reach the position, nothing is selected.
    FValues = values;
    DataChange();
}

void TMyDbComboBox::SetItems(const QStringList& items)
{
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
    // QComboBox selects the first item added to an empty list by itself; undone here, since the
    // field may hold another value.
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
    FValues.append(value);
    DataChange();
}

void TMyDbComboBox::DataChange()
{
    // A refresh while the list is open would move the selection under the user.
    if (view()->isVisible())
        return;
    int index = -1;
    if (db::TField* field = FDataLink->Field()) {
        // With values A, B and two items, a field showing B selects index 1; with only one item
        // loaded, position 1 is out of range and the selection stays empty.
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
    // Looked up by the exact text, so of two equal items the first one's value is stored. No
    // selection, or an item without a value, stores an empty text.
    const int pos = currentIndex() >= 0 ? findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    field->SetText(pos >= 0 && pos < FValues.size() ? FValues.at(pos) : QString());
}

bool TMyDbComboBox::Accepting() const { return !ReadOnly() && FDataLink->Editing(); }

void TMyDbComboBox::SelectionMade(int)
{
    if (FSetting)
        return;
    // The box already shows the refused pick. The popup closes first because DataChange does
    // nothing while the list is visible.
    if (!FDataLink->Edit()) {
        hidePopup();
        DataChange();
        return;
    }
    FDataLink->Modified();
    if (FSaveOnChange) {
        // The value has to be in the field before the record is posted.
        FDataLink->UpdateRecord();
        if (db::TDataSet* dataSet = FDataLink->DataSet())
            dataSet->Post();
    }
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
        // The list only reacts while the record is being edited.
        if (!Accepting()) {
            // Tab still goes through so that the keyboard can leave the box.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
                break;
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
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && FDataLink->IsModified()) {
        FDataLink->Reset();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TMyDbComboBox::showPopup()
{
    if (!Accepting() || !FDataLink->Edit())
        return;
    QComboBox::showPopup();
}

} // namespace talvex
