/*
 * Shows a field as a column of radio buttons, one for each item, and stores the value that belongs
 * to the checked one. SetItems rebuilds the buttons, and DataChange checks the first whose value
 * equals the field's text. A click puts the record in edit state and marks the link as modified;
 * UpdateData later writes the value of the checked button. ValueAt serves both directions, so
 * reading and writing use the same mapping.
 */
#include "controls/inputs/MyDbRadioGroup.h"

#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace talvex {

TDBRadioGroup::TDBRadioGroup(QWidget* parent)
    : QGroupBox(parent), TDbFieldControl([this] { DataChange(); }, [this] { UpdateData(); }, dcOnActive | dcOnLink)
{
    new QVBoxLayout(this);
    SetExitCheck(this);
}

TDBRadioGroup::~TDBRadioGroup() = default;

bool TDBRadioGroup::ReadOnly() const { return FDataLink->ReadOnly(); }

void TDBRadioGroup::SetReadOnly(bool value)
{
    FDataLink->SetReadOnly(value);
    for (QRadioButton* b : FButtons)
        b->setFocusPolicy(value ? Qt::NoFocus : Qt::StrongFocus);
}

void TDBRadioGroup::SetItems(const QStringList& items)
{
    // Deleting a button also takes it out of the layout, so the new ones start from an empty
    // column.
    for (QRadioButton* b : FButtons)
        delete b;
    FButtons.clear();
    FItems = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        layout()->addWidget(b);
        // The captured i is the button's position in FButtons, valid because the whole set is
        // replaced together.
        connect(b, &QRadioButton::clicked, this, [this, i] { Guard::run([&] { Clicked(i); }); });
        FButtons.push_back(b);
    }
    DataChange();
}

void TDBRadioGroup::SetValues(const QStringList& values)
{
    FValues = values;
    DataChange();
}

QString TDBRadioGroup::ValueAt(int index) const
{
    if (index < 0)
        return QString();
    // An item without a value stands for itself: with items Yes, No, Other and values Y, N, index
    // 2 gives Other.
    return index < FValues.size() ? FValues[index] : index < FItems.size() ? FItems[index] : QString();
}

int TDBRadioGroup::ItemIndex() const
{
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (FButtons[i]->isChecked())
            return int(i);
    return -1;
}

void TDBRadioGroup::SetItemIndex(int index)
{
    FSetting = true;
    for (size_t i = 0; i < FButtons.size(); ++i) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the change. Index -1 can then leave all of them unchecked.
        FButtons[i]->setAutoExclusive(false);
        FButtons[i]->setChecked(int(i) == index);
        FButtons[i]->setAutoExclusive(true);
    }
    FSetting = false;
}

QRadioButton* TDBRadioGroup::Button(int index) const
{
    return index >= 0 && index < int(FButtons.size()) ? FButtons[index] : nullptr;
}

void TDBRadioGroup::DataChange()
{
    int index = -1;
    if (const db::TField* f = Field()) {
        const QString text = f->Text().trimmed();
        // Spaces at both ends are ignored, and among equal values the first wins. Without a match
        // no button is checked.
        for (int i = 0; i < int(FButtons.size()) && index < 0; ++i)
            if (ValueAt(i).trimmed() == text)
                index = i;
    }
    SetItemIndex(index);
}

void TDBRadioGroup::UpdateData()
{
    // With no button checked the index is -1 and the field gets an empty text.
    if (db::TField* f = Field())
        f->SetText(ValueAt(ItemIndex()));
}

void TDBRadioGroup::Clicked(int)
{
    if (FSetting)
        return;
    // Qt has already checked the clicked button, so a refusal has to restore the one for the
    // field's value.
    if (ReadOnly() || !FDataLink->Edit()) {
        DataChange();
        return;
    }
    FDataLink->Modified();
}

} // namespace talvex
