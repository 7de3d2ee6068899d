/*
 * Keeps the current row of a list and the text of one field in step. DataChange chooses the row
 * from the field, a row change made in the list asks StartChange and then marks the link modified,
 * and UpdateData writes the row's text to the field. FSetting marks rows set by the code itself,
 * which must not count as changes.
 */
#include "controls/grids/MyDbListBox.h"

#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace talvex {

TDBListBox::TDBListBox(QWidget* parent)
    : QListWidget(parent), TDbFieldControl([this] { DataChange(); }, [this] { UpdateData(); }, dcOnActive | dcOnLink)
{
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        Guard::run([&] {
            if (FSetting)
                return;
            if (ReadOnly()) {
                DataChange();
                return;
            }
            const int row = currentRow();
            if (!StartChange())
                return;
            // StartChange may have moved the row, so the one read before it is set again.
            FSetting = true;
            setCurrentRow(row);
            FSetting = false;
            FDataLink->Modified();
        });
    });
    SetExitCheck(this);
}

TDBListBox::~TDBListBox() = default;

bool TDBListBox::ReadOnly() const { return FDataLink->ReadOnly(); }
void TDBListBox::SetReadOnly(bool value) { FDataLink->SetReadOnly(value); }

void TDBListBox::DataChange()
{
    if (Starting())
        return;
    int row = -1;
    if (const db::TField* f = Field()) {
        // Both sides are trimmed and the first match wins; no match clears the row.
        const QString text = f->Text().trimmed();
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
