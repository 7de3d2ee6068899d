/*
 * Takes a snapshot of a dataset when constructed and puts it back when destroyed. The constructor
 * saves first and changes afterwards: it may clear handlers, cancel an edit, disable controls,
 * drop the filter and open a closed dataset. Flags record which of these steps really took place,
 * and Restore undoes only those. Engine tables are handled through scope, query and record number,
 * other datasets through range and bookmark. TTablesSaved owns several snapshots and releases them
 * in the order they were added. The dataset and its data source are held as plain pointers, so
 * they must outlive the snapshot.
 */
#include "foundation/tablas/GeneralTable_Saved.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace GeneralTable {

// The 24 events of a dataset, listed once for saving, clearing and restoring.
#define TALVEX_SAVED_EVENTS(X)                                                                            \
    X(AfterCancel) X(AfterClose) X(AfterDelete) X(AfterEdit) X(AfterInsert) X(AfterOpen) X(AfterPost)   \
    X(AfterRefresh) X(AfterScroll) X(BeforeCancel) X(BeforeClose) X(BeforeDelete) X(BeforeEdit)         \
    X(BeforeInsert) X(BeforeOpen) X(BeforePost) X(BeforeRefresh) X(BeforeScroll) X(OnCalcFields)         \
    X(OnDeleteError) X(OnEditError) X(OnNewRecord) X(OnPostError)

// Handlers are saved whatever the options say, so Restore also undoes handler changes made by the
// owner of the snapshot when tso_ClearEvents is not given. Index, filter, position and control
// state are taken only if the dataset was browsing on entry. The numbered steps must keep their
// order, since each saves what a later one may change.
TTableSaved::TTableSaved(db::TDataSet* Dataset, TTableSaved_Options Options)
    : FOptions(Options), FDataset(Dataset)
{
    FDatasource = Tabla_DataSource(Dataset);
    // With no dataset FInited stays false, which turns Restore into a no-op.
    if (!FDataset)
        return;
    db::TDataSet* d = FDataset;
    // 1. Events.
    FOldAutoCalcFields = d->AutoCalcFields();
#define SAVE(Name) FOldEvent_##Name = d->Name();
    TALVEX_SAVED_EVENTS(SAVE)
#undef SAVE
    FOldEvent_OnFilterRecord = d->OnFilterRecord();
    for (int i = 0; i < d->FieldCount(); ++i) {
        db::TField* f = d->Fields(i);
        TTableSaved_EventsField e;
        // Fields are remembered by name and looked up again in Restore, so no field pointer is
        // kept in between.
        e.FieldName = f->FieldName();
        if (Has(tso_RestoreEditMasks))
            e.OldEditMask = f->EditMask();
        e.OldEvent_OnChange = f->OnChange();
        e.OldEvent_OnGetText = f->OnGetText();
        e.OldEvent_OnSetText = f->OnSetText();
        e.OldEvent_OnValidate = f->OnValidate();
        FOldEventFields.push_back(std::move(e));
    }
    if (FDatasource) {
        FOldEventDS_OnDataChange = FDatasource->OnDataChange();
        FOldEventDS_OnStateChange = FDatasource->OnStateChange();
        FOldEventDS_OnUpdateData = FDatasource->OnUpdateData();
    }
    FInited = true;

    // 2. Events cleared.
    if (Has(tso_ClearEvents)) {
// Handlers go before the Cancel, the filter changes and the Open below, so that the caller's code
// does not run because of them.
#define CLEAR(Name) d->Set##Name(nullptr);
        TALVEX_SAVED_EVENTS(CLEAR)
#undef CLEAR
        d->SetOnFilterRecord(nullptr);
        for (int i = 0; i < d->FieldCount(); ++i) {
            db::TField* f = d->Fields(i);
            f->SetOnChange(nullptr);
            f->SetOnGetText(nullptr);
            f->SetOnSetText(nullptr);
            f->SetOnValidate(nullptr);
        }
        if (FDatasource) {
            FDatasource->SetOnDataChange(nullptr);
            FDatasource->SetOnStateChange(nullptr);
            FDatasource->SetOnUpdateData(nullptr);
        }
    }

    // 3. Whether it was browsing, before anything changes it.
    const bool browsing = d->Active() && d->State() == db::dsBrowse;
    // Null for anything that is not an engine table; those datasets take the range and bookmark
    // branches.
    auto* apollo = dynamic_cast<db::TApolloTable*>(d);

    // 4.
    if (Has(tso_ForceBrowse) && d->Active() && d->State() != db::dsBrowse)
        d->Cancel();
    // 5.
    if (Has(tso_RestoreIndexAndFilter) && browsing) {
        // A dataset found editing skips this step even if tso_ForceBrowse has just cancelled the
        // edit, because browsing was worked out before the Cancel.
        FOldIndexName = Tabla_GetIndexName(d);
        FOldIndexFieldNames = Tabla_GetIndexFieldNames(d);
        if (apollo) {
            FOldScope = apollo->GetScope(0);
            FOldScopeHigh = apollo->GetScope(1);
            FOldQuery = apollo->Query();
        } else {
            FOldRange = Tabla_GetRango(d);
        }
        FWeSavedIndexAndFilter = true;
    }
    // 6.
    if (Has(tso_RestorePosition) && browsing) {
        // Saved before the filter is cleared in step 8, which may move the record.
        if (apollo)
            FOldRecno = apollo->RecNo();
        else
            FOldBookmark = d->GetBookmark();
        FWeSavedPosition = true;
    }
    // 7.
    if (Has(tso_DisableControls) && browsing) {
        d->DisableControls();
        FWeDisabledControls = true;
    }
    // 8.
    if (Has(tso_ClearFilter) && browsing) {
        if (apollo) {
            // Compares with the values saved in step 5, so tso_ClearFilter has an effect only
            // together with tso_RestoreIndexAndFilter; without it these strings are empty and
            // nothing is cleared.
            if (!FOldScope.isEmpty() || !FOldScopeHigh.isEmpty())
                apollo->SetScope(QString(), QString());
            if (!FOldQuery.isEmpty())
                apollo->SetQuery(QString());
        } else if (!FOldRange.isEmpty()) {
            Tabla_SetRango(d, QStringList());
        }
    }
    // 9.
    if (!d->Active()) {
        // TApolloTable2 has its own Abre and Cierra, which are used as a pair here and in Restore.
        // FWeOpened makes sure that a dataset already open on entry is not closed at the end.
        if (auto* t2 = dynamic_cast<GeneralApollo::TApolloTable2*>(d))
            t2->Abre();
        else
            d->Open();
        FWeOpened = true;
    }
}

TTableSaved::~TTableSaved()
{
    try {
        Restore();
    } catch (...) {
        // A destructor must not throw; what could not be put back stays.
    }
}

// Puts the state back in dependency order: handlers, then browse state, then index and filter,
// then position, since changing the index or scope can move the record. Controls are enabled after
// the position is settled, and closing comes last because the earlier steps need an active
// dataset. An exception in one step skips the rest, and the destructor swallows it.
void TTableSaved::Restore()
{
    if (!FInited)
        return;
    db::TDataSet* d = FDataset;
    auto* apollo = dynamic_cast<db::TApolloTable*>(d);
    // 1.
    d->SetAutoCalcFields(FOldAutoCalcFields);
#define RESTORE(Name) d->Set##Name(FOldEvent_##Name);
    TALVEX_SAVED_EVENTS(RESTORE)
#undef RESTORE
    d->SetOnFilterRecord(FOldEvent_OnFilterRecord);
    for (const TTableSaved_EventsField& e : FOldEventFields) {
        db::TField* f = d->FieldByName(e.FieldName);
        // The mask is written only when it differs from the saved one, while the handlers are
        // assigned unconditionally.
        if (Has(tso_RestoreEditMasks) && f->EditMask() != e.OldEditMask)
            f->SetEditMask(e.OldEditMask);
        f->SetOnChange(e.OldEvent_OnChange);
        f->SetOnGetText(e.OldEvent_OnGetText);
        f->SetOnSetText(e.OldEvent_OnSetText);
        f->SetOnValidate(e.OldEvent_OnValidate);
    }
    if (FDatasource) {
        FDatasource->SetOnDataChange(FOldEventDS_OnDataChange);
        FDatasource->SetOnStateChange(FOldEventDS_OnStateChange);
        FDatasource->SetOnUpdateData(FOldEventDS_OnUpdateData);
    }
    // 2.
    if (Has(tso_ForceBrowse) && d->Active() && d->State() != db::dsBrowse)
        d->Cancel();
    // 3.
    if (Has(tso_RestoreIndexAndFilter) && FWeSavedIndexAndFilter && d->Active()) {
        Tabla_SetIndexName(d, FOldIndexName);
        Tabla_SetIndexFieldNames(d, FOldIndexFieldNames);
        if (apollo) {
            // Scope and query are set again only if they changed. Both bounds are compared, so a
            // change in the high bound alone is enough to restore the pair.
            if (apollo->GetScope(0) != FOldScope || apollo->GetScope(1) != FOldScopeHigh)
                apollo->SetScope(FOldScope, FOldScopeHigh);
            if (apollo->Query() != FOldQuery)
                apollo->SetQuery(FOldQuery);
        } else {
            const QStringList actual = Tabla_GetRango(d);
            // Skipped only when there is no range now and there was none before. If the saved
            // range is empty and the current one is not, the empty list removes it.
            if (!(actual.isEmpty() && FOldRange.isEmpty()))
                Tabla_SetRango(d, FOldRange);
        }
    }
    // 4.
    if (Has(tso_RestorePosition) && FWeSavedPosition && d->Active()) {
        if (apollo) {
            if (apollo->RecNo() != FOldRecno) {
                // The saved record may have been deleted in the meantime; the table then moves on
                // to the next one.
                apollo->Go(FOldRecno);
                if (apollo->Deleted())
                    apollo->Next();
            }
        } else if (!FOldBookmark.isEmpty() && d->CompareBookmarks(d->GetBookmark(), FOldBookmark) != 0) {
            // A bookmark whose record no longer exists is ignored and the dataset stays where it
            // is.
            if (d->BookmarkValid(FOldBookmark))
                d->GotoBookmark(FOldBookmark);
        }
    }
    // 5.
    if (Has(tso_DisableControls) && FWeDisabledControls && d->Active()) {
        d->EnableControls();
        // Every dataset except a TClientDataSet is refreshed once its controls are enabled again.
        if (!dynamic_cast<db::TClientDataSet*>(d))
            d->Refresh();
    }
    // 6.
    if (FWeOpened && d->Active()) {
        if (auto* t2 = dynamic_cast<GeneralApollo::TApolloTable2*>(d))
            t2->Cierra();
        else
            d->Close();
    }
    // 7.
    FOldBookmark.clear();
}

// The items are reset one by one because std::vector does not promise an order for destroying its
// elements.
TTablesSaved::~TTablesSaved()
{
    // First added, first restored.
    for (auto& item : FItems)
        item.reset();
}

// The snapshot is taken at once, so the options act on the dataset during this call and not later.
void TTablesSaved::Add(db::TDataSet* Dataset, TTableSaved_Options Options)
{
    FItems.push_back(std::make_unique<TTableSaved>(Dataset, Options));
}

// Gives null for an index out of range: with two items, 2 and -1 both return null. The list keeps
// ownership of the snapshot.
TTableSaved* TTablesSaved::Items(int Ind) const
{
    return Ind >= 0 && Ind < int(FItems.size()) ? FItems[size_t(Ind)].get() : nullptr;
}

} // namespace GeneralTable
