#pragma once
// Data source: the connection between one dataset and the controls that show
// it.  Data links are what controls (and the table-model adapter) attach to
// a data source; a field data link follows one field by name.
#include "platform/db/DbTypes.h"

#include <QString>
#include <vector>

namespace db {

class TDataLink;

class TDataSource {
public:
    explicit TDataSource(TDataSet* dataSet = nullptr, const QString& name = QString());
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    // A disabled source tells its links nothing and shows state inactive.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Whether an edit control may put the dataset in edit state.
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool value) { FAutoEdit = value; }
    TDataSetState State() const;
    // Puts the dataset in edit state when AutoEdit and browsing.
    void Edit();
    bool IsLinkedTo(const TDataSet* dataSet) const { return FDataSet == dataSet; }

    // Field is nullptr for a whole-record change (scroll, open, post, refresh)
    // and the field for a one-field change.
    const TDataChangeEvent& OnDataChange() const { return FOnDataChange; }
    void SetOnDataChange(TDataChangeEvent e) { FOnDataChange = std::move(e); }
    const TDataSourceNotifyEvent& OnStateChange() const { return FOnStateChange; }
    void SetOnStateChange(TDataSourceNotifyEvent e) { FOnStateChange = std::move(e); }
    // Before a post: the place to write pending values into fields.
    const TDataSourceNotifyEvent& OnUpdateData() const { return FOnUpdateData; }
    void SetOnUpdateData(TDataSourceNotifyEvent e) { FOnUpdateData = std::move(e); }

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, TField* info);
    void NotifyState();
    void DataSetGone();

    QString FName;
    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FLastState = dsInactive;
    std::vector<TDataLink*> FLinks;
    TDataChangeEvent FOnDataChange;
    TDataSourceNotifyEvent FOnStateChange;
    TDataSourceNotifyEvent FOnUpdateData;
};

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // Linked to an open dataset through an enabled source.
    bool Active() const { return FActive; }
    // The dataset is in edit or insert state.
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // Puts the dataset in edit state (source's AutoEdit); true when editing.
    bool Edit();

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled() { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* /*field*/) {}
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* info);
    void UpdateActive();
    void UpdateEditing();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
};

// Follows one field of the source's dataset, by name; what data-aware edit
// controls hold.  The control shows the field on OnDataChange, calls Modified
// when the user changes its text, and writes the text back in OnUpdateData.
class TFieldDataLink : public TDataLink {
public:
    using Notify = std::function<void()>;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& name);
    TField* Field() const { return FField; }
    // The field can be written through this link now.
    bool CanModify() const;
    // The control's text differs from the field's value.
    bool IsModified() const { return FModified; }
    void Modified() { FModified = true; }
    // Drops the control's change and shows the field again.
    void Reset();
    // Writes a pending change now (the control calls it on leaving).
    void UpdateRecord();

    void SetOnDataChange(Notify e) { FOnDataChange = std::move(e); }
    void SetOnEditingChange(Notify e) { FOnEditingChange = std::move(e); }
    void SetOnUpdateData(Notify e) { FOnUpdateData = std::move(e); }
    void SetOnActiveChange(Notify e) { FOnActiveChange = std::move(e); }

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();

    QString FFieldName;
    TField* FField = nullptr;
    bool FModified = false;
    Notify FOnDataChange, FOnEditingChange, FOnUpdateData, FOnActiveChange;
};

} // namespace db
