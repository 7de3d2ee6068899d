#include "controls/inputs/DbFieldControl.h"

#include "controls/runtime/General_Focus.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QKeyEvent>

namespace talvex {

TDbFieldControl::TDbFieldControl(std::function<void()> dataChange, std::function<void()> updateData,
                                 unsigned dataChangeOn)
    : FDataLink(std::make_unique<db::TFieldDataLink>()), FDataChange(std::move(dataChange)),
      FDataChangeOnLink((dataChangeOn & dcOnLink) != 0)
{
    FDataLink->SetOnDataChange(FDataChange);
    if (dataChangeOn & dcOnActive)
        FDataLink->SetOnActiveChange(FDataChange);
    if (dataChangeOn & dcOnEditing)
        FDataLink->SetOnEditingChange(FDataChange);
    FDataLink->SetOnUpdateData(std::move(updateData));
}

TDbFieldControl::~TDbFieldControl()
{
    if (FExitControl)
        General::Control_SetExitCheck(FExitControl, nullptr);
    FDataLink->SetOnDataChange(nullptr);
    FDataLink->SetOnActiveChange(nullptr);
    FDataLink->SetOnEditingChange(nullptr);
    FDataLink->SetOnUpdateData(nullptr);
    FDataLink->SetDataSource(nullptr);
}

db::TDataSource* TDbFieldControl::DataSource() const { return FDataLink->DataSource(); }
QString TDbFieldControl::DataField() const { return FDataLink->FieldName(); }
db::TField* TDbFieldControl::Field() const { return FDataLink->Field(); }
void TDbFieldControl::UpdateRecord() { FDataLink->UpdateRecord(); }

void TDbFieldControl::SetDataSource(db::TDataSource* source)
{
    FDataLink->SetDataSource(source);
    if (FDataChangeOnLink)
        FDataChange();
}

void TDbFieldControl::SetDataField(const QString& name)
{
    FDataLink->SetFieldName(name);
    if (FDataChangeOnLink)
        FDataChange();
}

bool TDbFieldControl::StartChange()
{
    FStarting = true;
    const bool editing = FDataLink->Edit();
    FStarting = false;
    if (!editing)
        FDataChange();
    return editing;
}

void TDbFieldControl::ChangeMade(bool saveNow)
{
    FDataLink->Modified();
    if (saveNow) {
        FDataLink->UpdateRecord();
        if (db::TDataSet* dataSet = FDataLink->DataSet())
            dataSet->Post();
    }
}

bool TDbFieldControl::DropChangeOnEscape(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !FDataLink->IsModified())
        return false;
    FDataLink->Reset();
    event->accept();
    return true;
}

void TDbFieldControl::SetExitCheck(QWidget* control, std::function<void()> check)
{
    if (!check)
        check = [this] {
            if (FDataLink->IsModified())
                FDataLink->UpdateRecord();
        };
    General::Control_SetExitCheck(control, std::move(check));
    FExitControl = control;
}

} // namespace talvex
