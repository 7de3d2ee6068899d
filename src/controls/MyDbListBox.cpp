/*
 * Keeps the list's current row and a data field in step through a field data link. A change in the
 * data runs DataChange, which finds the row by its text; a row picked by the user asks the link
 * for edit mode and marks it modified, and UpdateData writes the text to the field. FStarting and
 * FSetting keep the two directions from answering each other.
 */
#include "controls/MyDbListBox.h"

#include "controls/General_Focus.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace talvex {

TDBListBox::TDBListBox(QWidget* parent) : QListWidget(parent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->SetOnDataChange([this] { DataChange(); });
    FDataLink->SetOnActiveChange([this] { DataChange(); });
    FDataLink->SetOnUpdateData([this] { UpdateData(); });
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        Guard::run([&] {
            if (FSetting)
                return;
            const int row = currentRow();
            FStarting = true;
            // If Edit reports a data change before it returns, FStarting makes DataChange ignore
            // it, so the old field value cannot replace the row just picked.
            const bool editing = !ReadOnly() && FDataLink->Edit();
            FStarting = false;
            if (!editing) {
                DataChange();
                return;
            }
            FSetting = true;
            setCurrentRow(row);
            FSetting = false;
            FDataLink->Modified();
        });
    });
    General::Control_SetExitCheck(this, [this] {
        if (FDataLink->IsModified())
            FDataLink->UpdateRecord();
    });
}

TDBListBox::~TDBListBox()
{
    // The callbacks capture this, so they are removed before the source is detached, and detaching
    // cannot call back into a list being destroyed.
    General::Control_SetExitCheck(this, nullptr);
    FDataLink->SetOnDataChange(nullptr);
    FDataLink->SetOnActiveChange(nullptr);
    FDataLink->SetOnUpdateData(nullptr);
    FDataLink->SetDataSource(nullptr);
}

db::TDataSource* TDBListBox::DataSource() const { return FDataLink->DataSource(); }
void TDBListBox::SetDataSource(db::TDataSource* source) { FDataLink->SetDataSource(source); DataChange(); }
QString TDBListBox::DataField() const { return FDataLink->FieldName(); }
void TDBListBox::SetDataField(const QString& name) { FDataLink->SetFieldName(name); DataChange(); }
db::TField* TDBListBox::Field() const { return FDataLink->Field(); }
bool TDBListBox::ReadOnly() const { return FDataLink->ReadOnly(); }
void TDBListBox::SetReadOnly(bool value) { FDataLink->SetReadOnly(value); }

void TDBListBox::DataChange()
{
    if (FStarting)
        return;
    int row = -1;
    if (const db::TField* f = Field()) {
        const QString text = f->Text().trimmed();
        // The first match ends the search, so the upper of two equal items wins. With no match row
        // stays -1, which clears the current row.
        for (int i = 0; i < count() && row < 0; ++i)
            if (item(i)->text().trimmed() == text)
                row = i;
    }
    FSetting = true;
    setCurrentRow(row);
    FSetting = false;
}

void TDBListBox::UpdateData()
{
    if (db::TField* f = Field())
        f->SetText(currentItem() ? currentItem()->text() : QString());
}

} // namespace talvex
