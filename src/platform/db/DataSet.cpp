#include "platform/db/DataSet.h"

#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Field.h"

#include <QBuffer>
#include <algorithm>
#include <exception>
#include <optional>

namespace db {

namespace {

bool editMode(TDataSetState s) { return s == dsEdit || s == dsInsert; }

} // namespace

// Write stream over a blob field: the field takes the bytes on close.
class BlobBuffer : public QBuffer {
public:
    explicit BlobBuffer(TField* field) : FField(field) {}
    ~BlobBuffer() override
    {
        try {
            close();
        } catch (...) {
            talvex::Guard::reportCurrentException();
        }
    }
    void close() override
    {
        if (isOpen() && isWritable() && FField) {
            TField* f = FField;
            FField = nullptr;
            QBuffer::close();
            f->SetAsBytes(data());
            return;
        }
        QBuffer::close();
    }

private:
    TField* FField;
};

TDataSet::TDataSet(const QString& name) : FName(name) {}

TDataSet::~TDataSet()
{
    const auto sources = FDataSources;
    for (TDataSource* s : sources)
        s->DataSetGone();
}

QString TDataSet::DisplayName() const
{
    return FName.isEmpty() ? QStringLiteral("(sin nombre)") : FName;
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw Errors::Closed(DisplayName(), QStringLiteral("trabajar con ella"));
}

void TDataSet::CheckBrowse(const char* operation) const
{
    if (editMode(FState))
        throw Errors::NotBrowsing(DisplayName(), QString::fromUtf8(operation));
}

void TDataSet::Fire(const TDataSetNotifyEvent& event)
{
    if (event && !FDestroying)
        event(this);
}

void TDataSet::CloseForDestroy()
{
    FDestroying = true;
    try {
        Close();
    } catch (...) {
        // Nothing can be reported from a destructor; the storage is released
        // by the implementation's own members.
    }
}

void TDataSet::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    DataEvent(deUpdateState);
}

// --- Open / close -----------------------------------------------------------

void TDataSet::SetActive(bool value)
{
    if (value)
        Open();
    else
        Close();
}

void TDataSet::Open()
{
    if (Active())
        return;
    Fire(FBeforeOpen);
    InternalOpen();
    if (FFields.empty() && FDataSlots == 0)
        EndFieldLayout();
    FValues = QVector<QVariant>(FDataSlots);
    FLoaded = QVector<bool>(FDataSlots, false);
    FChanged = QVector<bool>(FDataSlots, false);
    FCalcValues = QVector<QVariant>(FCalcSlots);
    FCalcValid = false;
    FModified = false;
    FState = dsBrowse;
    FOnRecord = MoveFirst();
    FBof = true;
    FEof = !FOnRecord;
    DataEvent(deLayoutChange);
    DataEvent(deUpdateState);
    Fire(FAfterOpen);
    Fire(FAfterScroll);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(FBeforeClose);
    if (editMode(FState))
        InternalCancel();
    // A close whose last writes fail is still a close: the failure is told
    // once the dataset is inactive.
    std::exception_ptr failure;
    try {
        InternalClose();
    } catch (...) {
        failure = std::current_exception();
    }
    FState = dsInactive;
    FOnRecord = false;
    FBof = FEof = true;
    FModified = false;
    InvalidateRecord();
    FInsertReturn.clear();
    DataEvent(deUpdateState);
    Fire(FAfterClose);
    if (failure)
        std::rethrow_exception(failure);
}

bool TDataSet::IsEmpty() const
{
    if (!Active())
        return true;
    return FState != dsInsert && !FOnRecord;
}

void TDataSet::SetReadOnly(bool value)
{
    FReadOnly = value;
}

bool TDataSet::CanModify() const
{
    return Active() && !FReadOnly;
}

// --- Fields -------------------------------------------------------------------

void TDataSet::BeginFieldLayout()
{
    FOldFields = std::move(FFields);
    FFields.clear();
    FDataSlots = 0;
    FCalcSlots = 0;
}

TField* TDataSet::CreateDataField(const QString& name, TFieldType type, int size)
{
    const int i = int(FFields.size());
    std::unique_ptr<TField> f;
    if (i < int(FOldFields.size()) && FOldFields[i]) {
        TField* old = FOldFields[i].get();
        if (!old->Calculated() && old->FNaturalType == type &&
            old->FFieldName.compare(name, Qt::CaseInsensitive) == 0 &&
            old->FSize == (IsSizedFieldType(type) ? size : 0)) {
            f = std::move(FOldFields[i]);
            f->FDataType = type;   // blob type back to the stored kind
        }
    }
    if (!f)
        f = std::make_unique<TField>(this, name, type, size, fkData);
    f->FIndex = i;
    f->FSlot = i;
    FFields.push_back(std::move(f));
    FDataSlots = int(FFields.size());
    return FFields.back().get();
}

void TDataSet::EndFieldLayout()
{
    FDataSlots = int(FFields.size());
    FCalcSlots = 0;
    for (const TFieldDef& def : FCalcDefs) {
        std::unique_ptr<TField> f;
        for (auto& old : FOldFields)
            if (old && old->Calculated() && old->FFieldName == def.Name && old->FDataType == def.DataType) {
                f = std::move(old);
                break;
            }
        if (!f)
            f = std::make_unique<TField>(this, def.Name, def.DataType, def.Size, fkCalculated);
        f->FIndex = int(FFields.size());
        f->FSlot = FCalcSlots++;
        FFields.push_back(std::move(f));
    }
    FOldFields.clear();
}

void TDataSet::DestroyFields()
{
    FFields.clear();
    FOldFields.clear();
    FDataSlots = FCalcSlots = 0;
}

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= int(FFields.size()))
        return nullptr;
    return FFields[index].get();
}

namespace {

// Whether two names of one length are the same with ASCII letters folded;
// nullopt when one holds a character beyond ASCII before they differ, which
// Qt's folding decides.
std::optional<bool> sameAsciiFolded(const QChar* a, const QChar* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if ((x | y) >= 0x80)
            return std::nullopt;
        if (x != y && ((x | 0x20) != (y | 0x20) || unsigned((x | 0x20) - u'a') > 25u))
            return false;
    }
    return true;
}

} // namespace

TField* TDataSet::FindField(const QString& name) const
{
    // Names asked are mostly trimmed already (a report's expressions at every
    // row): no copy then.  Case folding keeps a name's length, so names of
    // another length are passed over without comparing their characters, and
    // names in ASCII (a table's, always) are compared here, without Qt's
    // folding of every character (a document's lines read and written
    // column by column ask for hundreds of names each).
    const bool trimmed = name.isEmpty() || (!name.front().isSpace() && !name.back().isSpace());
    const QString n = trimmed ? QString() : name.trimmed();
    const QString& asked = trimmed ? name : n;
    for (const auto& f : FFields) {
        const QString& fieldName = f->FieldName();
        if (fieldName.size() != asked.size())
            continue;
        const std::optional<bool> same = sameAsciiFolded(fieldName.constData(), asked.constData(), asked.size());
        if (same ? *same : fieldName.compare(asked, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    if (TField* f = FindField(name))
        return f;
    throw Errors::FieldNotFound(DisplayName(), name.trimmed());
}

QStringList TDataSet::FieldNames() const
{
    QStringList names;
    for (const auto& f : FFields)
        names << f->FieldName();
    return names;
}

void TDataSet::AddCalculatedField(const QString& name, TFieldType type, int size)
{
    if (Active())
        throw talvex::EMessageAbort(QStringLiteral("No se puede añadir el campo \"%1\": la tabla \"%2\" está abierta")
                                        .arg(name, DisplayName()));
    FCalcDefs.push_back({name, type, size, false});
}

// --- Record buffer --------------------------------------------------------------

void TDataSet::InvalidateRecord()
{
    // The values stay until a read replaces them: only loaded slots are ever
    // read (and written slots posted), so a walk over many records does not
    // clear every field at every step.
    FLoaded.fill(false);
    FChanged.fill(false);
    FCalcValid = false;
}

QVariant TDataSet::GetFieldValue(const TField& field)
{
    if (!Active())
        throw Errors::Closed(DisplayName(), QStringLiteral("leer el campo \"%1\"").arg(field.FieldName()));
    if (field.Calculated()) {
        EnsureCalcFields();
        return FCalcValues.value(field.FSlot);
    }
    const int slot = field.FSlot;
    if (slot < 0 || slot >= FDataSlots)
        return {};
    if (!FLoaded[slot]) {
        if (!FOnRecord && FState != dsInsert)
            return {};
        FValues[slot] = InternalGetValue(slot);
        FLoaded[slot] = true;
    }
    return FValues[slot];
}

qint64 TDataSet::InternalBlobSizeOf(const TField& field)
{
    if (!Active())
        throw Errors::Closed(DisplayName(), QStringLiteral("leer el campo \"%1\"").arg(field.FieldName()));
    const int slot = field.FSlot;
    if (field.Calculated() || slot < 0 || slot >= FDataSlots)
        return GetFieldValue(field).toByteArray().size();
    if (FLoaded[slot])
        return FValues[slot].toByteArray().size();
    if (!FOnRecord && FState != dsInsert)
        return 0;
    return InternalBlobSize(slot);
}

qint64 TDataSet::InternalBlobSize(int slot)
{
    return InternalGetValue(slot).toByteArray().size();
}

void TDataSet::SetFieldValue(TField& field, const QVariant& value)
{
    if (!Active())
        throw Errors::Closed(DisplayName(), QStringLiteral("modificar el campo \"%1\"").arg(field.FieldName()));
    if (field.Calculated()) {
        if (FState != dsCalcFields)
            throw Errors::ReadOnlyField(field.FieldName());
        FCalcValues[field.FSlot] = field.ConvertValue(value);
        return;
    }
    if (!editMode(FState))
        throw Errors::NotEditing(DisplayName());
    if (field.ReadOnly())
        throw Errors::ReadOnlyField(field.FieldName());
    QVariant v = field.ConvertValue(value);
    if (!v.isNull()) {
        if (field.Size() > 0) {
            const int type = v.metaType().id();
            const qsizetype length = type == QMetaType::QByteArray ? v.toByteArray().size()
                                     : type == QMetaType::QString  ? static_cast<const QString*>(v.constData())->size()
                                                                   : v.toString().size();
            if (length > field.Size())
                throw Errors::TooLong(field.DisplayLabel(), field.Size(), int(length));
        }
        if (field.Width() > 0 && (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::LongLong)) {
            const QString text = QString::number(v.toDouble(), 'f', field.Decimals());
            if (text.size() > field.Width())
                throw Errors::TooWide(field.DisplayLabel(), v.toDouble(), field.Width(), field.Decimals());
        }
    }
    CheckFieldValue(field, v);
    const int slot = field.FSlot;
    if (field.OnValidate()) {
        // A validation that raises puts the old value back.
        const QVariant old = GetFieldValue(field);
        const bool oldLoaded = FLoaded[slot];
        FValues[slot] = std::move(v);
        FLoaded[slot] = true;
        try {
            field.OnValidate()(&field);
        } catch (...) {
            FValues[slot] = old;
            FLoaded[slot] = oldLoaded;
            throw;
        }
    } else {
        FValues[slot] = std::move(v);
        FLoaded[slot] = true;
    }
    FChanged[slot] = true;
    FModified = true;
    if (FAutoCalcFields)
        FCalcValid = false;
    if (field.OnChange())
        field.OnChange()(&field);
    DataEvent(deFieldChange, &field);
}

void TDataSet::EnsureCalcFields()
{
    if (FCalcValid)
        return;
    FCalcValid = true;
    for (QVariant& v : FCalcValues)
        v = QVariant();
    if (!FOnCalcFields || FCalcSlots == 0 || (!FOnRecord && FState != dsInsert))
        return;
    const TDataSetState prev = FState;
    FState = dsCalcFields;
    try {
        FOnCalcFields(this);
    } catch (...) {
        FState = prev;
        throw;
    }
    FState = prev;
}

void TDataSet::CheckFieldValue(const TField&, const QVariant&) const {}

QByteArray TDataSet::EncodeMemo(const TField&, const QString& text) const
{
    return text.toUtf8();
}

QString TDataSet::DecodeMemo(const TField&, const QByteArray& bytes) const
{
    return QString::fromUtf8(bytes);
}

void TDataSet::InitNewRecord(QVector<QVariant>&) {}

QByteArray TDataSet::InternalPositionToken() const
{
    return InternalOnRecord() ? InternalGetBookmark() : QByteArray();
}

void TDataSet::InternalRestorePosition(const QByteArray& token)
{
    if (!token.isEmpty())
        InternalGotoBookmark(token);
}

// --- Navigation -----------------------------------------------------------------

bool TDataSet::RecordAccepted()
{
    if (!FFiltered || !FOnFilterRecord)
        return true;
    const bool prevOn = FOnRecord;
    const TDataSetState prevState = FState;
    FOnRecord = true;
    FState = dsBrowse;
    bool accept = true;
    try {
        FOnFilterRecord(this, accept);
    } catch (...) {
        FOnRecord = prevOn;
        FState = prevState;
        throw;
    }
    FOnRecord = prevOn;
    FState = prevState;
    return accept;
}

bool TDataSet::SkipRejected(bool forward)
{
    while (true) {
        InvalidateRecord();
        if (RecordAccepted())
            return true;
        if (!(forward ? InternalNext() : InternalPrior()))
            return false;
    }
}

bool TDataSet::MoveFirst()
{
    InvalidateRecord();
    return InternalFirst() && SkipRejected(true);
}

bool TDataSet::MoveLast()
{
    InvalidateRecord();
    return InternalLast() && SkipRejected(false);
}

bool TDataSet::MoveNext()
{
    const QByteArray here = InternalPositionToken();
    if (InternalNext() && SkipRejected(true))
        return true;
    InternalRestorePosition(here);
    InvalidateRecord();
    return false;
}

bool TDataSet::MovePrior()
{
    const QByteArray here = InternalPositionToken();
    if (InternalPrior() && SkipRejected(false))
        return true;
    InternalRestorePosition(here);
    InvalidateRecord();
    return false;
}

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    Fire(FBeforeScroll);
    FOnRecord = MoveFirst();
    FBof = true;
    FEof = !FOnRecord;
    DataEvent(deDataSetScroll);
    Fire(FAfterScroll);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    Fire(FBeforeScroll);
    FOnRecord = MoveLast();
    FEof = true;
    FBof = !FOnRecord;
    DataEvent(deDataSetScroll);
    Fire(FAfterScroll);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    if (distance == 0 || (distance > 0 && FEof) || (distance < 0 && FBof))
        return 0;
    Fire(FBeforeScroll);
    int moved = 0;
    if (!FOnRecord) {
        FBof = FEof = true;
    } else if (distance > 0) {
        FBof = false;
        while (moved < distance) {
            if (!MoveNext()) {
                FEof = true;
                break;
            }
            ++moved;
        }
    } else {
        FEof = false;
        while (moved > distance) {
            if (!MovePrior()) {
                FBof = true;
                break;
            }
            --moved;
        }
    }
    DataEvent(deDataSetScroll);
    Fire(FAfterScroll);
    return moved;
}

int TDataSet::RecordCount()
{
    if (!Active())
        return 0;
    return int(CollectBookmarks().size());
}

TBookmark TDataSet::GetBookmark() const
{
    if (!Active() || !FOnRecord)
        return {};
    return InternalGetBookmark();
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    CheckBrowseMode();
    Fire(FBeforeScroll);
    const QByteArray here = InternalPositionToken();
    if (bookmark.isEmpty() || !InternalGotoBookmark(bookmark)) {
        InternalRestorePosition(here);
        throw Errors::BadBookmark(DisplayName());
    }
    InvalidateRecord();
    FOnRecord = true;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    Fire(FAfterScroll);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark)
{
    if (!Active() || bookmark.isEmpty())
        return false;
    const QByteArray here = InternalPositionToken();
    const bool ok = InternalGotoBookmark(bookmark);
    InternalRestorePosition(here);
    return ok;
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    return a < b ? -1 : (b < a ? 1 : 0);
}

void TDataSet::Resync(bool keepPosition)
{
    InvalidateRecord();
    if (keepPosition && InternalOnRecord() && RecordAccepted())
        FOnRecord = true;
    else {
        FOnRecord = InternalOnRecord() && SkipRejected(true);
        if (!FOnRecord)
            FOnRecord = MoveLast();
    }
    InvalidateRecord();
    FBof = FEof = !FOnRecord;
    DataEvent(deDataSetChange);
}

// --- Editing --------------------------------------------------------------------

void TDataSet::RunWithErrorEvent(const TDataSetErrorEvent& event, const std::function<void()>& body)
{
    while (true) {
        try {
            body();
            return;
        } catch (const std::exception& e) {
            if (!event)
                throw;
            TDataAction action = daFail;
            event(this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                throw talvex::EAbort();
        }
    }
}

void TDataSet::Edit()
{
    CheckActive();
    if (editMode(FState))
        return;
    if (!FOnRecord) {
        Append();
        return;
    }
    if (!CanModify())
        throw Errors::ReadOnlyDataSet(DisplayName());
    Fire(FBeforeEdit);
    RunWithErrorEvent(FOnEditError, [this] { InternalEdit(); });
    InvalidateRecord();
    FModified = false;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(FAfterEdit);
}

void TDataSet::Append() { StartInsert(true); }
void TDataSet::Insert() { StartInsert(false); }

void TDataSet::StartInsert(bool append)
{
    CheckActive();
    if (!CanModify())
        throw Errors::ReadOnlyDataSet(DisplayName());
    CheckBrowseMode();
    Fire(FBeforeInsert);
    Fire(FBeforeScroll);
    FInsertReturn = InternalPositionToken();
    FInsertOnRecord = FOnRecord;
    FInsertAppend = append;
    InvalidateRecord();
    // A new record starts from empty values, not from the last one read.
    FValues.fill(QVariant());
    InitNewRecord(FValues);
    FLoaded.fill(true);
    FModified = false;
    SetState(dsInsert);
    Fire(FOnNewRecord);
    FModified = false;
    FChanged.fill(false);
    FBof = FEof = false;
    DataEvent(deDataSetChange);
    Fire(FAfterInsert);
    Fire(FAfterScroll);
}

void TDataSet::UpdateRecord()
{
    if (!editMode(FState))
        throw Errors::NotEditing(DisplayName());
    NotifySources(deUpdateRecord, nullptr);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    NotifySources(deCheckBrowseMode, nullptr);
    if (editMode(FState)) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Post()
{
    CheckActive();
    if (!editMode(FState))
        throw Errors::NotEditing(DisplayName());
    UpdateRecord();
    Fire(FBeforePost);
    const bool inserting = FState == dsInsert;
    RunWithErrorEvent(FOnPostError, [&] {
        for (const auto& f : FFields)
            if (!f->Calculated() && f->Required() && f->IsNull())
                throw Errors::Required(f->DisplayLabel());
        // Inserts write every field; edits only the changed ones.
        QVector<bool> written = FChanged;
        if (inserting)
            written.fill(true);
        InternalPost(FValues, written, inserting, FInsertAppend);
    });
    FInsertReturn.clear();
    FModified = false;
    FState = dsBrowse;
    InvalidateRecord();
    FOnRecord = InternalOnRecord();
    FBof = FEof = !FOnRecord;
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(FAfterPost);
}

void TDataSet::Cancel()
{
    if (!editMode(FState))
        return;
    Fire(FBeforeCancel);
    const bool wasInsert = FState == dsInsert;
    InternalCancel();
    if (wasInsert)
        InternalRestorePosition(FInsertReturn);
    FInsertReturn.clear();
    FModified = false;
    FState = dsBrowse;
    InvalidateRecord();
    if (wasInsert)
        FOnRecord = FInsertOnRecord;
    FBof = FEof = !FOnRecord;
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(FAfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (!FOnRecord)
        throw Errors::NoRecord(DisplayName());
    if (!CanModify())
        throw Errors::ReadOnlyDataSet(DisplayName());
    NotifySources(deCheckBrowseMode, nullptr);
    Fire(FBeforeDelete);
    Fire(FBeforeScroll);
    RunWithErrorEvent(FOnDeleteError, [this] { InternalDelete(); });
    FModified = false;
    FState = dsBrowse;
    InvalidateRecord();
    FOnRecord = InternalOnRecord() && SkipRejected(true);
    if (!FOnRecord)
        FOnRecord = MoveLast();
    InvalidateRecord();
    FBof = FEof = !FOnRecord;
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    Fire(FAfterDelete);
    Fire(FAfterScroll);
}

void TDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    Fire(FBeforeRefresh);
    InternalRefresh();
    Resync(true);
    Fire(FAfterRefresh);
}

// --- Filter -----------------------------------------------------------------------

void TDataSet::SetFiltered(bool value)
{
    if (FFiltered == value)
        return;
    FFiltered = value;
    if (Active())
        RestartView();
}

void TDataSet::BeginScroll()
{
    CheckActive();
    CheckBrowseMode();
    Fire(FBeforeScroll);
}

void TDataSet::EndScroll()
{
    InvalidateRecord();
    FOnRecord = InternalOnRecord() && RecordAccepted();
    InvalidateRecord();
    FBof = false;
    FEof = !FOnRecord;
    DataEvent(deDataSetScroll);
    Fire(FAfterScroll);
}

void TDataSet::RestartView()
{
    First();
    DataEvent(deDataSetChange);
}

void TDataSet::SetOnFilterRecord(TFilterRecordEvent handler)
{
    FOnFilterRecord = std::move(handler);
    if (Active() && FFiltered)
        RestartView();
}

// --- Controls -----------------------------------------------------------------------

void TDataSet::DisableControls()
{
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    if (FDisableCount == 0)
        return;
    if (--FDisableCount > 0)
        return;
    const bool state = FPendingState, change = FPendingChange;
    FPendingState = FPendingChange = false;
    if (state)
        NotifySources(deUpdateState, nullptr);
    if (change)
        NotifySources(deDataSetChange, nullptr);
}

void TDataSet::DataEvent(TDataEvent event, TField* info)
{
    if (ControlsDisabled()) {
        if (event == deUpdateState)
            FPendingState = true;
        else
            FPendingChange = true;
        return;
    }
    NotifySources(event, info);
}

void TDataSet::NotifySources(TDataEvent event, TField* info)
{
    // One source (the usual case) needs no copy of the list to survive its
    // detaching itself or others while it handles the event.
    if (FDataSources.size() <= 1) {
        if (!FDataSources.empty())
            FDataSources.front()->DataEvent(event, info);
        return;
    }
    const auto sources = FDataSources;
    for (TDataSource* s : sources)
        if (std::find(FDataSources.begin(), FDataSources.end(), s) != FDataSources.end())
            s->DataEvent(event, info);
}

void TDataSet::AttachSource(TDataSource* source)
{
    if (std::find(FDataSources.begin(), FDataSources.end(), source) == FDataSources.end())
        FDataSources.push_back(source);
}

void TDataSet::DetachSource(TDataSource* source)
{
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), source), FDataSources.end());
}

// --- Blobs and peeking -------------------------------------------------------------------

std::unique_ptr<QIODevice> TDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode)
{
    if (!field)
        throw talvex::EMessageAbort(QStringLiteral("No se ha indicado el campo blob"));
    if (!Active())
        throw Errors::Closed(DisplayName(), QStringLiteral("leer el campo \"%1\"").arg(field->FieldName()));
    if (!field->IsBlob())
        throw Errors::NotBlob(field->FieldName());
    if (mode == bmRead) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(field->AsBytes());
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    if (!editMode(FState))
        throw Errors::NotEditing(DisplayName());
    if (field->ReadOnly())
        throw Errors::ReadOnlyField(field->FieldName());
    auto buffer = std::make_unique<BlobBuffer>(field);
    if (mode == bmReadWrite)
        buffer->setData(field->AsBytes());
    buffer->open(mode == bmWrite ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite);
    return buffer;
}

// Runs body on other records, then puts the cursor, the record buffers and the
// state back as they were, also when body raises.
void TDataSet::WithCursorRestored(const std::function<void()>& body)
{
    const QByteArray here = InternalPositionToken();
    const auto values = FValues;
    const auto loaded = FLoaded;
    const auto changed = FChanged;
    const auto calc = FCalcValues;
    const bool calcValid = FCalcValid;
    const TDataSetState state = FState;
    const bool onRecord = FOnRecord;
    auto restore = [&] {
        InternalRestorePosition(here);
        FValues = values;
        FLoaded = loaded;
        FChanged = changed;
        FCalcValues = calc;
        FCalcValid = calcValid;
        FState = state;
        FOnRecord = onRecord;
    };
    try {
        body();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

std::vector<TBookmark> TDataSet::CollectBookmarks()
{
    std::vector<TBookmark> marks;
    if (!Active())
        return marks;
    WithCursorRestored([&] {
        FState = dsBrowse;
        InvalidateRecord();
        bool ok = InternalFirst();
        while (ok) {
            InvalidateRecord();
            if (RecordAccepted())
                marks.push_back(InternalGetBookmark());
            ok = InternalNext();
        }
    });
    return marks;
}

std::vector<TBookmark> TDataSet::CollectBookmarks(const TBookmark& From, bool Forward, int Count, bool& ReachedEnd)
{
    std::vector<TBookmark> marks;
    ReachedEnd = true;
    if (!Active() || Count <= 0)
        return marks;
    WithCursorRestored([&] {
        FState = dsBrowse;
        InvalidateRecord();
        bool ok = false;
        if (From.isEmpty())
            ok = Forward ? InternalFirst() : InternalLast();
        else if (InternalGotoBookmark(From))
            ok = Forward ? InternalNext() : InternalPrior();
        while (ok) {
            InvalidateRecord();
            if (RecordAccepted()) {
                if (int(marks.size()) == Count) {
                    ReachedEnd = false;
                    return;
                }
                marks.push_back(InternalGetBookmark());
            }
            ok = Forward ? InternalNext() : InternalPrior();
        }
    });
    return marks;
}

void TDataSet::PeekRecord(const TBookmark& bookmark, const std::function<void()>& reader)
{
    CheckActive();
    if (FOnRecord && FState != dsInsert && InternalGetBookmark() == bookmark) {
        reader();
        return;
    }
    WithCursorRestored([&] {
        if (!InternalGotoBookmark(bookmark))
            throw Errors::BadBookmark(DisplayName());
        FState = dsBrowse;
        FOnRecord = true;
        InvalidateRecord();
        reader();
    });
}

} // namespace db
