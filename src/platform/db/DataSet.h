#pragma once
// The dataset: a cursor over records with states (inactive, browse, edit,
// insert), navigation, bookmarks, fields and the before/after events.
//
// A concrete dataset implements the Internal* hooks on its own storage; the
// base keeps the state machine, the event order, the record buffer (the values
// of the current record, loaded field by field, and the pending edits),
// filtering through OnFilterRecord, calculated fields and the notifications
// to data sources.
#include "platform/db/DbTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

class QIODevice;

namespace db {

class TField;

// Declaration of a field: what the in-memory dataset is built from and how
// calculated fields are declared on any dataset.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
};

class TDataSet {
public:
    explicit TDataSet(const QString& name = QString());
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // Component name (used in messages).
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }

    // --- State -----------------------------------------------------------
    TDataSetState State() const { return FState; }
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool value);
    void Open();
    void Close();
    bool IsEmpty() const;
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool value);
    // Open, not read-only, and the storage allows writing.
    virtual bool CanModify() const;
    bool Modified() const { return FModified; }

    // --- Navigation ------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves up to Distance records; returns how many it moved (signed).
    int MoveBy(int distance);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    // Records visible in the current order, range and filter.
    virtual int RecordCount();
    // The dataset's record number (engine: physical number; in memory: the
    // position in the current order, from 1); -1 when on no record.
    virtual int RecNo() const = 0;

    // --- Editing ---------------------------------------------------------
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    // In edit or insert state: writes pending control values and posts when
    // modified, else cancels.
    void CheckBrowseMode();
    // Asks data sources and controls to write their pending values.
    void UpdateRecord();

    // --- Controls --------------------------------------------------------
    // Nested; while disabled, data sources are not told of changes; the last
    // EnableControls tells them once.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // --- Bookmarks -------------------------------------------------------
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark);
    // <0, 0, >0; an empty bookmark sorts first.
    virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;

    // --- Fields ----------------------------------------------------------
    int FieldCount() const { return int(FFields.size()); }
    TField* Fields(int index) const;
    TField* FindField(const QString& name) const;
    // Raises the field-not-found error when absent.
    TField* FieldByName(const QString& name) const;
    QStringList FieldNames() const;
    // Declares a calculated field; created with the data fields at open.
    // Calculated fields are set in OnCalcFields.
    void AddCalculatedField(const QString& name, TFieldType type, int size = 0);
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool value) { FAutoCalcFields = value; }

    // --- Filter ----------------------------------------------------------
    // When Filtered, only records that OnFilterRecord accepts are visible.
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool value);

    // --- Blobs -----------------------------------------------------------
    // A stream over a blob field of the current record.  Read mode needs an
    // open dataset; write modes need edit or insert state, and the field
    // takes the stream's contents when the stream is closed or destroyed.
    std::unique_ptr<QIODevice> CreateBlobStream(TField* field, TBlobStreamMode mode);

    // --- Reading other records without moving --------------------------
    // Bookmarks of every visible record in the current order (no events).
    std::vector<TBookmark> CollectBookmarks();
    // Bookmarks of up to Count visible records after (Forward) or before the
    // record of From, nearest first; from the first (or the last) record
    // included when From is empty.  ReachedEnd: no visible record lies
    // beyond the ones given.  No events; the cursor stays.
    std::vector<TBookmark> CollectBookmarks(const TBookmark& From, bool Forward, int Count, bool& ReachedEnd);
    // Runs reader with the record of bookmark as the current record (fields
    // read its values, calculated fields included); fires no events and
    // leaves position, state and pending edits as they were.
    void PeekRecord(const TBookmark& bookmark, const std::function<void()>& reader);

    // --- Data sources ----------------------------------------------------
    // Data sources attached to this dataset, in attachment order.
    const std::vector<TDataSource*>& DataSources() const { return FDataSources; }

    // --- Events ----------------------------------------------------------
#define TALVEX_DB_EVENT(Type, Name)                                      \
    const Type& Name() const { return F##Name; }                         \
    void Set##Name(Type handler) { F##Name = std::move(handler); }
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterCancel)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterClose)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterDelete)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterEdit)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterInsert)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterOpen)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterPost)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterRefresh)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, AfterScroll)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforeCancel)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforeClose)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforeDelete)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforeEdit)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforeInsert)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforeOpen)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforePost)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforeRefresh)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, BeforeScroll)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, OnCalcFields)
    TALVEX_DB_EVENT(TDataSetErrorEvent, OnDeleteError)
    TALVEX_DB_EVENT(TDataSetErrorEvent, OnEditError)
    TALVEX_DB_EVENT(TDataSetNotifyEvent, OnNewRecord)
    TALVEX_DB_EVENT(TDataSetErrorEvent, OnPostError)
#undef TALVEX_DB_EVENT
    const TFilterRecordEvent& OnFilterRecord() const { return FOnFilterRecord; }
    // Replacing the filter handler of a filtered, open dataset re-filters it.
    void SetOnFilterRecord(TFilterRecordEvent handler);

protected:
    // --- Implementation hooks -------------------------------------------
    // Opens the storage and creates the data fields (CreateDataField), in
    // order; fields whose layout is unchanged may be kept (KeepFields).
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // Cursor moves in the current order; false when there is no such record
    // (the position is then unspecified: the base moves back by bookmark).
    virtual bool InternalFirst() = 0;
    virtual bool InternalLast() = 0;
    virtual bool InternalNext() = 0;
    virtual bool InternalPrior() = 0;
    // The cursor stands on a record.
    virtual bool InternalOnRecord() const = 0;
    virtual TBookmark InternalGetBookmark() const = 0;
    virtual bool InternalGotoBookmark(const TBookmark& bookmark) = 0;
    // Value of a data field (by slot) in the current record, typed as the
    // field stores it (text: QString, integers: qint64, float: double,
    // Boolean: bool, dates: QDate/QTime/QDateTime, blobs: QByteArray); null
    // QVariant for null.
    virtual QVariant InternalGetValue(int slot) = 0;
    virtual qint64 InternalBlobSize(int slot);
    // Locks the current record for editing; raises when it cannot.
    virtual void InternalEdit() {}
    // Releases what InternalEdit took.
    virtual void InternalCancel() {}
    // Writes the record.  values/modified are indexed by slot; on insert
    // every slot is set.  Append: the record goes to the end of an unordered
    // dataset, else before the record the cursor stands on.  Afterwards the
    // cursor stands on the written record.
    virtual void InternalPost(const QVector<QVariant>& values, const QVector<bool>& modified,
                              bool inserting, bool append) = 0;
    // Deletes the current record; the cursor then stands on the following
    // record, else the previous, else nowhere.
    virtual void InternalDelete() = 0;
    // Re-reads the storage, keeping the cursor on the same record if it is
    // still there.
    virtual void InternalRefresh() {}
    // Storage-level checks on a value about to be stored (for example the
    // character set of a table); raise to refuse.
    virtual void CheckFieldValue(const TField& field, const QVariant& value) const;
    // Text of memo fields as stored bytes and back.
    virtual QByteArray EncodeMemo(const TField& field, const QString& text) const;
    virtual QString DecodeMemo(const TField& field, const QByteArray& bytes) const;
    // Default values of a new record, by slot (null by default).
    virtual void InitNewRecord(QVector<QVariant>& values);
    // Where the cursor stands, to be put back after reading other records;
    // by default its bookmark.
    virtual QByteArray InternalPositionToken() const;
    void WithCursorRestored(const std::function<void()>& body);
    virtual void InternalRestorePosition(const QByteArray& token);

    // --- Helpers for implementations ------------------------------------
    // Within InternalOpen: creates (or keeps) the data fields.
    TField* CreateDataField(const QString& name, TFieldType type, int size);
    // Removes every field (the layout changed).
    void DestroyFields();
    // Starts the field list for InternalOpen: when the new layout equals the
    // current one, the existing fields are kept (events, masks survive).
    void BeginFieldLayout();
    void EndFieldLayout();
    int DataFieldCount() const { return FDataSlots; }
    // After the order, range or records changed: re-reads the current record,
    // skips filtered records and tells data sources.
    void Resync(bool keepPosition = true);
    void DataEvent(TDataEvent event, TField* info = nullptr);
    // First, and tells data sources that the set of records changed.
    void RestartView();
    // For destructors of implementations: closes without running the
    // dataset's event handlers (their owners may be gone already).
    void CloseForDestroy();
    // A move the implementation makes itself (a seek, a go to a record
    // number): BeginScroll before it (browse mode, BeforeScroll), EndScroll
    // after it (takes the new position; off any record means end of file).
    void BeginScroll();
    void EndScroll();
    // Whether the current record passes OnFilterRecord.
    bool RecordAccepted();
    void InvalidateRecord();
    // Raises the closed-dataset error naming the operation.
    void CheckActive() const;
    void CheckBrowse(const char* operation) const;
    QString DisplayName() const;

private:
    friend class TField;
    friend class TDataSource;
    friend class BlobBuffer;

    QVariant GetFieldValue(const TField& field);
    qint64 InternalBlobSizeOf(const TField& field);
    void SetFieldValue(TField& field, const QVariant& value);
    void EnsureCalcFields();
    void DoScroll(bool (TDataSet::*move)());
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrior();
    bool SkipRejected(bool forward);
    void StartInsert(bool append);
    void SetState(TDataSetState state);
    void Fire(const TDataSetNotifyEvent& event);
    void RunWithErrorEvent(const TDataSetErrorEvent& event, const std::function<void()>& body);
    void NotifySources(TDataEvent event, TField* info);
    void AttachSource(TDataSource* source);
    void DetachSource(TDataSource* source);

    QString FName;
    TDataSetState FState = dsInactive;
    bool FReadOnly = false;
    bool FBof = true;
    bool FEof = true;
    bool FOnRecord = false;    // the cursor stands on a visible record
    bool FModified = false;
    bool FAutoCalcFields = true;
    bool FFiltered = false;
    int FDisableCount = 0;
    bool FPendingChange = false;
    bool FPendingState = false;
    bool FDestroying = false;

    std::vector<std::unique_ptr<TField>> FFields;
    std::vector<std::unique_ptr<TField>> FOldFields;   // during BeginFieldLayout
    bool FLayoutKept = false;
    std::vector<TFieldDef> FCalcDefs;
    int FDataSlots = 0;
    int FCalcSlots = 0;

    // Current record: values loaded on demand, pending edits flagged.
    QVector<QVariant> FValues;
    QVector<bool> FLoaded;
    QVector<bool> FChanged;
    QVector<QVariant> FCalcValues;
    bool FCalcValid = false;
    TBookmark FInsertReturn;   // where Cancel of an insert goes back to
    bool FInsertAppend = false;
    bool FInsertOnRecord = false;

    std::vector<TDataSource*> FDataSources;

    TDataSetNotifyEvent FAfterCancel, FAfterClose, FAfterDelete, FAfterEdit, FAfterInsert,
        FAfterOpen, FAfterPost, FAfterRefresh, FAfterScroll, FBeforeCancel, FBeforeClose,
        FBeforeDelete, FBeforeEdit, FBeforeInsert, FBeforeOpen, FBeforePost, FBeforeRefresh,
        FBeforeScroll, FOnCalcFields, FOnNewRecord;
    TDataSetErrorEvent FOnDeleteError, FOnEditError, FOnPostError;
    TFilterRecordEvent FOnFilterRecord;
};

} // namespace db
