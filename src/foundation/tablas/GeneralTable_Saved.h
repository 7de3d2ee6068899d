#pragma once
// Saved positions: a snapshot of a dataset (its events, field events and
// edit masks, index, scope or range and filter, record position) that is put
// back when the snapshot is destroyed.  Forms snapshot the shared tables they
// touch so that whatever they change is undone when they close.
#include "platform/db/DbTypes.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace GeneralTable {

enum TTableSaved_Option : unsigned {
    tso_ClearEvents = 1u << 0,
    tso_ClearFilter = 1u << 1,
    tso_DisableControls = 1u << 2,
    tso_ForceBrowse = 1u << 3,
    tso_RestoreEditMasks = 1u << 4,
    tso_RestoreIndexAndFilter = 1u << 5,
    tso_RestorePosition = 1u << 6,
};
using TTableSaved_Options = unsigned;

// For the table a form edits.
constexpr TTableSaved_Options tso_SetEdit = tso_ForceBrowse | tso_RestoreEditMasks;
// For the other tables it reads.
constexpr TTableSaved_Options tso_SetFull =
    tso_ClearEvents | tso_ClearFilter | tso_ForceBrowse | tso_RestoreEditMasks | tso_RestoreIndexAndFilter |
    tso_RestorePosition;

struct TTableSaved_EventsField {
    QString FieldName;
    QString OldEditMask;
    db::TFieldNotifyEvent OldEvent_OnChange;
    db::TFieldGetTextEvent OldEvent_OnGetText;
    db::TFieldSetTextEvent OldEvent_OnSetText;
    db::TFieldNotifyEvent OldEvent_OnValidate;
};

class TTableSaved {
public:
    TTableSaved(db::TDataSet* Dataset, TTableSaved_Options Options);
    ~TTableSaved();
    TTableSaved(const TTableSaved&) = delete;
    TTableSaved& operator=(const TTableSaved&) = delete;

    TTableSaved_Options Options() const { return FOptions; }

private:
    void Restore();
    bool Has(TTableSaved_Option o) const { return (FOptions & o) != 0; }

    TTableSaved_Options FOptions;
    bool FInited = false;
    db::TDataSet* FDataset;
    db::TDataSource* FDatasource = nullptr;
    bool FWeDisabledControls = false;
    bool FWeOpened = false;
    bool FWeSavedIndexAndFilter = false;
    bool FWeSavedPosition = false;
    bool FOldAutoCalcFields = true;
    db::TDataSetNotifyEvent FOldEvent_AfterCancel, FOldEvent_AfterClose, FOldEvent_AfterDelete,
        FOldEvent_AfterEdit, FOldEvent_AfterInsert, FOldEvent_AfterOpen, FOldEvent_AfterPost,
        FOldEvent_AfterRefresh, FOldEvent_AfterScroll, FOldEvent_BeforeCancel, FOldEvent_BeforeClose,
        FOldEvent_BeforeDelete, FOldEvent_BeforeEdit, FOldEvent_BeforeInsert, FOldEvent_BeforeOpen,
        FOldEvent_BeforePost, FOldEvent_BeforeRefresh, FOldEvent_BeforeScroll, FOldEvent_OnCalcFields,
        FOldEvent_OnNewRecord;
    db::TDataSetErrorEvent FOldEvent_OnDeleteError, FOldEvent_OnEditError, FOldEvent_OnPostError;
    db::TFilterRecordEvent FOldEvent_OnFilterRecord;
    std::vector<TTableSaved_EventsField> FOldEventFields;
    db::TDataChangeEvent FOldEventDS_OnDataChange;
    db::TDataSourceNotifyEvent FOldEventDS_OnStateChange;
    db::TDataSourceNotifyEvent FOldEventDS_OnUpdateData;
    QString FOldIndexName;
    QString FOldIndexFieldNames;
    db::TBookmark FOldBookmark;
    QStringList FOldRange;
    int FOldRecno = -1;
    QString FOldScope;
    QString FOldScopeHigh;   // the high bound too, so that a range scope comes back whole
    QString FOldQuery;
};

// Snapshots of several datasets, restored in the order they were added.
class TTablesSaved {
public:
    TTablesSaved() = default;
    ~TTablesSaved();
    TTablesSaved(const TTablesSaved&) = delete;
    TTablesSaved& operator=(const TTablesSaved&) = delete;

    void Add(db::TDataSet* Dataset, TTableSaved_Options Options);
    TTableSaved* Items(int Ind) const;
    int ItemsCount() const { return int(FItems.size()); }

private:
    std::vector<std::unique_ptr<TTableSaved>> FItems;
};

} // namespace GeneralTable
