/*
 * Passes a dataset's events on to the links attached to a source, and a link's edit requests back
 * to the dataset. Events enter through the source's DataEvent: state changes go to NotifyState,
 * where each link recomputes its active and editing flags, and the rest reach the links first and
 * the source's own handlers second. Links hold a plain pointer to their source and the source a
 * list of them, so both ends are updated together on attaching, detaching and destruction. The
 * field link adds a cached field pointer and a flag for text not yet written back.
 */
#include "platform/db/DataSource.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace db {

// --- TDataSource -----------------------------------------------------------------

TDataSource::TDataSource(TDataSet* dataSet, const QString& name) : FName(name)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    if (FDataSet)
        FDataSet->DetachSource(this);
    FDataSet = nullptr;
    // A copy, because SetDataSource(nullptr) erases each link from FLinks while the loop runs.
    const auto links = FLinks;
    for (TDataLink* l : links)
        l->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (FDataSet == dataSet)
        return;
    if (FDataSet)
        FDataSet->DetachSource(this);
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->AttachSource(this);
    NotifyState();
}

void TDataSource::DataSetGone()
{
    // Only the pointer is dropped: unlike SetDataSet(nullptr), this does not call DetachSource on
    // the dataset.
    FDataSet = nullptr;
    NotifyState();
}

void TDataSource::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    NotifyState();
}

TDataSetState TDataSource::State() const
{
    if (!FDataSet || !FEnabled)
        return dsInactive;
    const TDataSetState s = FDataSet->State();
    // Calculating fields counts as browsing, so links and the state handler see no change while it
    // lasts.
    return s == dsCalcFields ? dsBrowse : s;
}

void TDataSource::Edit()
{
    if (FAutoEdit && FDataSet && FDataSet->State() == dsBrowse)
        FDataSet->Edit();
}

void TDataSource::NotifyState()
{
    const TDataSetState s = State();
    const auto links = FLinks;
    for (TDataLink* l : links) {
        // Active comes before editing, since UpdateEditing reads the flag UpdateActive sets.
        l->UpdateActive();
        l->UpdateEditing();
    }
    if (s != FLastState) {
        // Stored before the handler runs, so a nested notification with the same state does not
        // call it again.
        FLastState = s;
        if (FOnStateChange)
            FOnStateChange(this);
    }
}

void TDataSource::DataEvent(TDataEvent event, TField* info)
{
    // Handled ahead of the inactive test: on closing, State() is already inactive and the links
    // still have to learn of it.
    if (event == deUpdateState) {
        NotifyState();
        return;
    }
    if (State() == dsInactive)
        return;
    const auto links = FLinks;
    for (TDataLink* l : links)
        if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end())
            l->DataEvent(event, info);
    switch (event) {
    case deFieldChange:
        if (FOnDataChange)
            FOnDataChange(this, info);
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (FOnDataChange)
            FOnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (FOnUpdateData)
            FOnUpdateData(this);
        break;
    default:
        break;
    }
}

// --- TDataLink -----------------------------------------------------------------------

TDataLink::~TDataLink()
{
    if (FDataSource) {
        auto& links = FDataSource->FLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (FDataSource == source)
        return;
    if (FDataSource) {
        auto& links = FDataSource->FLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    FDataSource = source;
    if (FDataSource)
        FDataSource->FLinks.push_back(this);
    UpdateActive();
    UpdateEditing();
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool value)
{
    FReadOnly = value;
    UpdateEditing();
}

bool TDataLink::Edit()
{
    if (!FReadOnly && FDataSource && FActive)
        FDataSource->Edit();
    // The dataset's state change comes back through NotifyState and sets FEditing during the call
    // above. With AutoEdit off the result is still true if the dataset was already in edit or
    // insert state.
    return FEditing;
}

void TDataLink::UpdateActive()
{
    const bool a = FDataSource && FDataSource->State() != dsInactive;
    if (a == FActive)
        return;
    // Set before the callback, because TFieldDataLink::UpdateField reads Active() from inside it.
    FActive = a;
    ActiveChanged();
}

void TDataLink::UpdateEditing()
{
    const TDataSetState s = FDataSource ? FDataSource->State() : dsInactive;
    // Making a link read-only while the dataset is in dsEdit therefore ends editing for that link
    // alone; the dataset stays in edit state.
    const bool e = FActive && !FReadOnly && (s == dsEdit || s == dsInsert);
    if (e == FEditing)
        return;
    FEditing = e;
    EditingChanged();
}

void TDataLink::DataEvent(TDataEvent event, TField* info)
{
    if (!FActive)
        return;
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        RecordChanged(info);
        break;
    case deDataSetChange:
        DataSetChanged();
        break;
    case deDataSetScroll:
        // By default a scroll falls through DataSetChanged to RecordChanged(nullptr), so a link
        // that overrides only RecordChanged still hears of it.
        DataSetScrolled();
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateData();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deUpdateState:
        break;
    }
}

// --- TFieldDataLink -----------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (FFieldName == name)
        return;
    FFieldName = name;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    TDataSet* ds = DataSet();
    // The pointer is looked up again on each activation, layout change or new name, and is null
    // while the link is inactive or the name is blank.
    FField = (Active() && ds && !FFieldName.trimmed().isEmpty()) ? ds->FindField(FFieldName) : nullptr;
    FModified = false;
    if (FOnDataChange)
        FOnDataChange();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && FField->CanModify();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::UpdateRecord()
{
    UpdateData();
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (FOnActiveChange)
        FOnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
    if (FOnEditingChange)
        FOnEditingChange();
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // A change to another field leaves this control's pending text alone; a null field means the
    // whole record and always passes.
    if (field && field != FField)
        return;
    FModified = false;
    if (FOnDataChange)
        FOnDataChange();
}

void TFieldDataLink::UpdateData()
{
    if (!FModified)
        return;
    if (FOnUpdateData)
        FOnUpdateData();
    // Cleared after the handler, so if it throws while writing the text, this line is not reached.
    FModified = false;
}

} // namespace db
