/*
 * Puts a dataset over one table file and its index. The dataset keeps the current record's number
 * and bytes in FRecNo and FRecord, 0 standing for no record, while the engine table has a position
 * of its own. A move takes a candidate from the active order, or from plain record numbers, and
 * SeekVisible walks on until Visible accepts one. For a change SyncEngine first brings the engine
 * to the dataset's record, and the engine's result is then copied back.
 */
#include "platform/db/ApolloTable.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/base/SystemReason.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Field.h"
#include "platform/db/TableUndo.h"
#include "platform/db/TableUndoHook.h"
#include "platform/xbase/FieldDecoder.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace db {

namespace {

bool flagDeleted(char c) { return c == '*' || c == 'D'; }

// A bookmark is the record number as four big-endian bytes: record 258 is 00 00 01 02.
QByteArray recBytes(quint32 recNo)
{
    QByteArray b(4, '\0');
    qToBigEndian(recNo, b.data());
    return b;
}

// Any other length, an empty bookmark included, gives 0, which callers take as no record.
quint32 recOf(const QByteArray& b)
{
    return b.size() == 4 ? qFromBigEndian<quint32>(b.constData()) : 0;
}

// The memo test comes first because the type letter alone does not settle it: 'B' is a blob or an
// 8-byte double depending on its width.
TFieldType fieldTypeOf(const xbase::FieldInfo& f)
{
    if (xbase::isMemoType(f.type, f.width))
        return f.type == 'M' ? ftMemo : ftBlob;
    switch (f.type) {
    case 'C': return ftString;
    case 'N':
    case 'F':
        if (f.decimals > 0 || f.width > 18)
            return ftFloat;
        // Nine digits fit 32 bits (999999999 is below 2147483647) and eighteen fit 64; wider
        // numbers have become floating point above.
        return f.width <= 9 ? ftInteger : ftLargeint;
    case 'D': return ftDate;
    case 'L': return ftBoolean;
    case 'I': return ftInteger;
    case 'B': return ftFloat;   // 8-byte double
    default: return ftString;
    }
}

// Resolves a file name in a folder without regard to case (tables copied
// from other systems keep any case).
QString existingPath(const QString& path)
{
    if (QFileInfo::exists(path))
        return path;
    // Only a name that does not exist as written costs a listing of the folder; when nothing
    // matches, the path comes back as asked.
    const QFileInfo fi(path);
    const QDir dir = fi.dir();
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return path;
}

} // namespace

// --- Environment -----------------------------------------------------------------

TApolloEnv::TApolloEnv() : FOwn(std::make_unique<xbase::Environment>())
{
    // FEnv is the pointer in use; FOwn holds the engine environment only when this object made it.
    FEnv = FOwn.get();
}

// The shared environment is not owned and must outlive this object.
TApolloEnv::TApolloEnv(xbase::Environment* shared) : FEnv(shared) {}
TApolloEnv::~TApolloEnv() = default;

TApolloEnv& TApolloEnv::Global()
{
    // Made at the first call and kept for the whole process, over the engine's own global
    // environment, so a setting changed through either is seen by both.
    static TApolloEnv env(&xbase::Environment::global());
    return env;
}

bool TApolloEnv::SoftSeek() const { return FEnv->softSeek; }
void TApolloEnv::SetSoftSeek(bool value) { FEnv->softSeek = value; }
bool TApolloEnv::Exact() const { return FEnv->exact; }
void TApolloEnv::SetExact(bool value) { FEnv->exact = value; }
bool TApolloEnv::Deleted() const { return FEnv->deleted; }
void TApolloEnv::SetDeleted(bool value) { FEnv->deleted = value; }

// --- Table ---------------------------------------------------------------------------

TApolloTable::TApolloTable(const QString& name)
    : TDataSet(name), FTable(std::make_unique<xbase::Table>())
{
    // The undo hook observes first: a change is journalled before the index
    // does anything about it.
    FUndoHook = std::make_unique<TableUndoHook>(*this, *FTable);
    FIndex = std::make_unique<xbase::NsxIndex>(*FTable);
}

TApolloTable::~TApolloTable()
{
    // Closing comes first, while this class's overrides and its engine still exist. The index and
    // the hook were built on *FTable, so both go before it, in the reverse order of their making.
    CloseForDestroy();
    FIndex.reset();
    FUndoHook.reset();
}

void TApolloTable::CheckOpenForFiles(const char* operation) const
{
    if (Active())
        throw talvex::EMessageAbort(QStringLiteral("No se puede %1: la tabla \"%2\" está abierta")
                                        .arg(QString::fromUtf8(operation), DisplayName()));
}

void TApolloTable::SetExclusive(bool value)
{
    // Setting the value it already has is allowed on an open table; only a real change needs it
    // closed.
    if (value != FExclusive)
        CheckOpenForFiles("cambiar el uso exclusivo");
    FExclusive = value;
}

void TApolloTable::SetReadOnly(bool value)
{
    // While open this only stops changes through the dataset; the files keep
    // the mode they were opened in until the next open.
    TDataSet::SetReadOnly(value);
}

void TApolloTable::SetEnv(TApolloEnv* env)
{
    // Unlike the exclusive setting, this reaches the engine table at once, and InternalOpen hands
    // it over again.
    FEnv = env;
    FTable->setEnvironment(env ? &env->Engine() : nullptr);
}

// A name with a slash is used as a path of its own. A bare one goes in the database's folder, or
// in the current folder when that is empty: "CLIENTES" with data path "C:\datos" gives
// "C:/datos/CLIENTES.DBF". A blank name gives an empty path, which InternalOpen refuses.
QString TApolloTable::FileName() const
{
    if (FTableName.trimmed().isEmpty())
        return {};
    QString name = FTableName.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString path;
    if (name.contains(QLatin1Char('/'))) {
        path = name;
    } else {
        QString folder = FDatabase ? FDatabase->DataPath() : FDatabaseName;
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (folder.isEmpty())
            folder = QDir::currentPath();
        path = QDir(folder).filePath(name);
    }
    // Any suffix counts, so "CLIENTES.OLD" keeps its own and gets no ".DBF".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".DBF");
    return path;
}

void TApolloTable::RecoverFolder()
{
    // An open table tells its real path; a closed one is looked for where FileName would open it.
    const QString path = FTable->isOpen() ? FTable->path() : FileName();
    if (path.isEmpty())
        return;
    const QStringList failures = Undo::RecoverFolder(QFileInfo(path).absolutePath());
    if (failures.isEmpty())
        return;
    // Each said once: a journal that cannot be played is met at every look.
    static QStringList dichos;
    // A message is noted as said only when there is a reporter to receive it, so one met before a
    // reporter exists can still be told later. The list is shared by all tables of the process.
    if (auto reporter = talvex::Guard::reporter())
        for (const QString& message : failures)
            if (!dichos.contains(message)) {
                dichos << message;
                reporter->report(message);
            }
}

// --- Open / close ------------------------------------------------------------------------

void TApolloTable::InternalOpen()
{
    const QString path = FileName();
    if (path.isEmpty())
        throw talvex::EParamError(QStringLiteral("TApolloTable.Open"), QStringLiteral("TableName vacío"));
    xbase::OpenOptions options;
    options.exclusive = FExclusive;
    options.readOnly = ReadOnly();
    options.password = FPassword;
    FTable->setEnvironment(FEnv ? &FEnv->Engine() : nullptr);
    // Recovery runs before the table is opened, so that the open and the index see the file with
    // the unfinished work already dealt with. A failure is reported and does not stop the open.
    if (!options.readOnly) {
        // What a scope of a process that is gone left half done.
        const QStringList failures = Undo::Recover(existingPath(path), FPassword);
        if (!failures.isEmpty())
            if (auto reporter = talvex::Guard::reporter())
                for (const QString& message : failures)
                    reporter->report(message);
    }
    // The try starts after this call: from there on, any failure closes the table again, so that a
    // failed open does not leave the files held.
    FTable->open(existingPath(path), options);
    try {
        FTable->setHardCommit(FCommitLevel == clFull);
        try {
            FIndex->open();
        } catch (const xbase::StaleIndex&) {
            // A writable open passes the stale index on to the outer handler, which closes the
            // table. A second stale index after the repair ends there too, so the repair is tried
            // once per open.
            if (!options.readOnly)
                throw;
            // A read-only open cannot repair: one of its own does when
            // nobody else has the table open, then the open is made again.
            FTable->close();
            xbase::NsxIndex::repairAlone(existingPath(path), FPassword);
            FTable->open(existingPath(path), options);
            FIndex->open();
        }
        BeginFieldLayout();
        for (const xbase::FieldInfo& f : FTable->fields()) {
            const TFieldType type = fieldTypeOf(f);
            // Only text fields get a size; for the others the type settles it and 0 is passed.
            TField* field = CreateDataField(f.name, type, type == ftString ? f.width : 0);
            if (f.type == 'N' || f.type == 'F')
                field->SetNumericFormat(f.width, f.decimals);
            // These are the kinds WriteField has no case for: integers of type 'I', 8-byte doubles
            // and unknown letters shown as text. Without this a change to them would be dropped at
            // the post without a word.
            if (f.type == 'I' || (f.type == 'B' && !xbase::isMemoType(f.type, f.width)) ||
                (type == ftString && f.type != 'C'))
                field->SetReadOnly(true);
        }
        EndFieldLayout();
        // A name set while closed, or kept by InternalClose, is applied once the index is open. It
        // is cleared only afterwards, so an open that fails before this keeps it for the next one.
        if (!FPendingIndexName.isEmpty())
            FIndex->setIndexName(FPendingIndexName);
        FPendingIndexName.clear();
    } catch (...) {
        FTable->close();
        throw;
    }
    // Opening leaves the dataset on no record; the first move loads one.
    FRecNo = 0;
    FRecord.clear();
}

void TApolloTable::InternalClose()
{
    FRecNo = 0;
    FRecord.clear();
    if (FTable->isOpen()) {
        // The index name is read before the close so that the next open comes back in the same
        // order. A change still pending in the engine is cancelled, not written.
        FPendingIndexName = FIndex->indexName();
        if (FTable->state() != xbase::Table::State::Browse)
            FTable->cancel();
        FTable->close(); // closed even when it throws (a write that failed)
    }
}

// --- Cursor -----------------------------------------------------------------------------------

quint32 TApolloTable::OrderFirst()
{
    // An order, when there is one, decides the sequence; otherwise records follow their numbers.
    // FCount must be fresh here, which is why InternalFirst and InternalLast call UpdateCount
    // first.
    if (xbase::RecordOrder* o = FTable->order())
        return o->first(*FTable);
    return FCount ? 1 : 0;
}

quint32 TApolloTable::OrderLast()
{
    if (xbase::RecordOrder* o = FTable->order())
        return o->last(*FTable);
    return FCount;
}

quint32 TApolloTable::OrderNext(quint32 recNo)
{
    if (xbase::RecordOrder* o = FTable->order())
        return o->next(*FTable, recNo);
    // Only a step from the last known record reads the count again: at 10 of 10, a record appended
    // by another cursor makes FCount 11 and the step goes to 11 instead of ending.
    if (recNo >= FCount)
        UpdateCount();
    return recNo < FCount ? recNo + 1 : 0;
}

quint32 TApolloTable::OrderPrior(quint32 recNo)
{
    if (xbase::RecordOrder* o = FTable->order())
        return o->prior(*FTable, recNo);
    // The min covers a file that has shrunk: from record 20 with FCount at 10 the step lands on
    // 10, not on 19.
    return recNo > 1 ? std::min(recNo - 1, FCount) : 0;
}

// Judges the bytes it is given and not the engine's current record, so a candidate can be tested
// without moving the engine. A deleted record is hidden only while the environment's deleted
// setting is on, and the filter then has the last word.
bool TApolloTable::Visible(quint32 recNo, const QByteArray& bytes) const
{
    if (bytes.isEmpty())
        return false;
    if (FTable->environment().deleted && flagDeleted(bytes[0]))
        return false;
    if (const auto& filter = FTable->filter()) {
        const xbase::RecordBuffer view(FTable->fields(), bytes, recNo);
        return filter(view);
    }
    return true;
}

// Walks from recNo, itself included, to the first visible record. FRecNo and FRecord change only
// on success, so after false the dataset is still where it was and a caller that wants no record
// must clear them itself.
bool TApolloTable::SeekVisible(quint32 recNo, bool forward)
{
    while (recNo != 0) {
        // A record past the count read last was appended by another cursor
        // since: the count is read again only then.
        if (recNo > FCount) {
            UpdateCount();
            if (recNo > FCount)
                break;
        }
        QByteArray bytes = FTable->recordBytes(recNo);
        if (Visible(recNo, bytes)) {
            FRecNo = recNo;
            // The swap leaves the previous record's buffer in bytes, and that one is handed back
            // for reuse; a rejected candidate's buffer goes back the same way below.
            FRecord.swap(bytes);
            FTable->recycleBytes(std::move(bytes));
            return true;
        }
        FTable->recycleBytes(std::move(bytes));
        recNo = forward ? OrderNext(recNo) : OrderPrior(recNo);
    }
    return false;
}

// Goes to a record by number without asking Visible, so a deleted or filtered-out record can be
// the current one. A number outside 1 to FCount leaves no record.
void TApolloTable::Load(quint32 recNo)
{
    UpdateCount();
    if (recNo == 0 || recNo > FCount) {
        FRecNo = 0;
        FRecord.clear();
        return;
    }
    FRecNo = recNo;
    FRecord = FTable->recordBytes(recNo);
}

// The record count is read at First and Last, and by a step that reaches
// past it: records other cursors appended become visible at the next move
// that goes to them, without a look at the file size at every step.
void TApolloTable::UpdateCount()
{
    FCount = FTable->recCount();
}

bool TApolloTable::InternalFirst()
{
    UpdateCount();
    return SeekVisible(OrderFirst(), true);
}

bool TApolloTable::InternalLast()
{
    UpdateCount();
    return SeekVisible(OrderLast(), false);
}

bool TApolloTable::InternalNext()
{
    // With no current record there is nothing to step from. At the end the walk fails and the last
    // record stays current.
    return FRecNo != 0 && SeekVisible(OrderNext(FRecNo), true);
}

bool TApolloTable::InternalPrior()
{
    return FRecNo != 0 && SeekVisible(OrderPrior(FRecNo), false);
}

bool TApolloTable::InternalOnRecord() const
{
    return FRecNo != 0 && !FRecord.isEmpty();
}

TBookmark TApolloTable::InternalGetBookmark() const
{
    return FRecNo ? recBytes(FRecNo) : TBookmark();
}

// A bookmark to a record that is gone or hidden is refused and the position left untouched,
// whereas InternalRestorePosition goes through Load and takes hidden records too.
bool TApolloTable::InternalGotoBookmark(const TBookmark& bookmark)
{
    const quint32 r = recOf(bookmark);
    UpdateCount();
    if (r == 0 || r > FCount)
        return false;
    QByteArray bytes = FTable->recordBytes(r);
    if (!Visible(r, bytes))
        return false;
    FRecNo = r;
    FRecord = std::move(bytes);
    return true;
}

QByteArray TApolloTable::InternalPositionToken() const
{
    return InternalGetBookmark();
}

void TApolloTable::InternalRestorePosition(const QByteArray& token)
{
    Load(recOf(token));
}

// Moves read records by number and change only FRecNo, so the engine may stand elsewhere.
// Operations on the engine's current record call this first, or they would act on the wrong one.
// It cancels a pending change, so it must not run in the middle of an edit.
void TApolloTable::SyncEngine()
{
    if (FTable->state() != xbase::Table::State::Browse)
        FTable->cancel();
    // An equal number is not enough when the engine is at its end, so that case moves too.
    if (FTable->recNo() != FRecNo || FTable->eof())
        FTable->go(FRecNo);
}

// --- Values -------------------------------------------------------------------------------------

QVariant TApolloTable::InternalGetValue(int slot)
{
    if (!InternalOnRecord() || slot < 0 || slot >= FTable->fieldCount())
        return {};
    const xbase::FieldInfo& f = FTable->fieldInfo(slot);
    const char* p = FRecord.constData() + f.offset;
    if (xbase::isMemoType(f.type, f.width)) {
        const xbase::SmtPointer ptr = xbase::SmtPointer::decode(p);
        // A memo never written, an empty one, or a table with no memo file gives an empty byte
        // array, not the invalid value returned when there is no record.
        if (ptr.state == xbase::SmtPointer::State::NeverSet || ptr.length == 0 || !FTable->memo())
            return QByteArray();
        // Another workstation may have changed the record since it was read
        // (its old blocks freed, perhaps another record's now): the value is
        // the record's as the file holds it, and the record read again.
        const QByteArray before = FRecord;
        // memoOf may rewrite FRecord, which is why a copy is kept to compare with. The reload is
        // announced only while browsing; during an edit the dataset's own values must not be
        // thrown away.
        QByteArray value = FTable->memoOf(FRecNo, FRecord, slot);
        if (FRecord != before && State() == dsBrowse)
            InvalidateRecord();
        return value;
    }
    return xbase::FieldDecoder::value(f, p, fieldTypeOf(f) != ftFloat);
}

qint64 TApolloTable::InternalBlobSize(int slot)
{
    if (!InternalOnRecord())
        return 0;
    const xbase::FieldInfo& f = FTable->fieldInfo(slot);
    if (!xbase::isMemoType(f.type, f.width))
        return f.width;
    // The length stands in the record's pointer, so the memo itself is not read; other fields give
    // their width.
    const xbase::SmtPointer ptr = xbase::SmtPointer::decode(FRecord.constData() + f.offset);
    return ptr.state == xbase::SmtPointer::State::NeverSet ? 0 : qint64(ptr.length);
}

namespace {

// A character the table's one-byte texts cannot hold, named with the box's
// label (the field's display label) and whole when it is two code units.
talvex::EMessageAbort noAdmite(const TField& field, const QString& text, qsizetype bad)
{
    const qsizetype n = text[bad].isHighSurrogate() && bad + 1 < text.size() ? 2 : 1;
    return talvex::EMessageAbort(
        QStringLiteral("«%1» no admite el carácter \"%2\"").arg(field.DisplayLabel(), text.mid(bad, n)));
}

} // namespace

// Refuses a text the table's character set cannot hold instead of letting it be stored with a
// character replaced. Values that are not strings pass unchecked.
void TApolloTable::CheckFieldValue(const TField& field, const QVariant& value) const
{
    if (value.metaType().id() != QMetaType::QString)
        return;
    const QString s = value.toString();
    const qsizetype bad = talvex::Cp1252::firstUnencodable(s);
    if (bad >= 0)
        throw noAdmite(field, s, bad);
}

// Makes for memos the same refusal CheckFieldValue makes for plain texts; the bad character is
// searched for only once the encoding has failed.
QByteArray TApolloTable::EncodeMemo(const TField& field, const QString& text) const
{
    bool ok = true;
    const QByteArray bytes = talvex::Cp1252::encode(text, &ok);
    if (!ok) {
        throw noAdmite(field, text, talvex::Cp1252::firstUnencodable(text));
    }
    return bytes;
}

QString TApolloTable::DecodeMemo(const TField&, const QByteArray& bytes) const
{
    return talvex::Cp1252::decode(bytes);
}

// Writes into the record the engine has open for change, so it must follow an edit or an append. A
// null clears the field, and an empty memo is cleared too, so the two cannot be told apart once
// stored.
void TApolloTable::WriteField(int slot, const QVariant& v)
{
    const xbase::FieldInfo& f = FTable->fieldInfo(slot);
    const bool null = !v.isValid() || v.isNull();
    if (xbase::isMemoType(f.type, f.width)) {
        const QByteArray bytes = v.toByteArray();
        if (null || bytes.isEmpty())
            FTable->clearField(slot);
        else
            FTable->putBlob(slot, bytes);
        return;
    }
    if (null) {
        FTable->clearField(slot);
        return;
    }
    switch (f.type) {
    case 'C':
        FTable->setString(slot, v.toString());
        break;
    case 'N':
    case 'F':
        // 64-bit integers avoid the double, which is exact only up to 9007199254740992: an
        // 18-digit number would lose its last digits through setNumber.
        if (v.metaType().id() == QMetaType::LongLong)
            FTable->setInteger(slot, v.toLongLong());
        else
            FTable->setNumber(slot, v.toDouble());
        break;
    case 'D':
        FTable->setDate(slot, v.toDate());
        break;
    case 'L':
        FTable->setLogical(slot, v.toBool());
        break;
    default:
        break;   // read-only kinds
    }
}

// --- Changes ------------------------------------------------------------------------------------

void TApolloTable::InternalEdit()
{
    // The engine must stand on the dataset's record before the lock, or another record would be
    // locked and changed.
    SyncEngine();
    FTable->edit(); // locks the record and reads it again
    // The edit must not land in a record another workstation deleted (or
    // changed, when asked) since this dataset read it.
    const QByteArray& now = FTable->currentRecord();
    // The bytes read under the lock are compared with those the user has been seeing. A record
    // already deleted when it was read can still be edited; only a deletion made since then
    // counts.
    if (!FRecord.isEmpty() && now.size() == FRecord.size() && now != FRecord) {
        const bool deleted = flagDeleted(now[0]) && !flagDeleted(FRecord[0]);
        // The test for deletion is made before the cancel, as now refers to the engine's own
        // buffer. A changed record that is not refused goes on with the fresh bytes, over which
        // the post writes just the modified fields.
        if (deleted || FEditRefusesChanged) {
            FTable->cancel();
            throw deleted ? Errors::RecordDeletedElsewhere(DisplayName()) : Errors::RecordChangedElsewhere(DisplayName());
        }
    }
    FRecord = now;
}

// After the engine lets go of its change, the record is read from the file again, so values typed
// or changed elsewhere do not linger in FRecord.
void TApolloTable::InternalCancel()
{
    if (FTable->isOpen() && FTable->state() != xbase::Table::State::Browse)
        FTable->cancel();
    if (FRecNo)
        Load(FRecNo);
}

void TApolloTable::InternalPost(const QVector<QVariant>& values, const QVector<bool>& modified, bool inserting,
                                bool)
{
    if (inserting) {
        // The append waits until the post, so a record being typed takes no place in the file. An
        // edit normally finds the engine already in its Edit state; if not, the lock and the
        // checks of InternalEdit are made now.
        if (FTable->state() != xbase::Table::State::Browse)
            FTable->cancel();
        FTable->append();
    } else if (FTable->state() != xbase::Table::State::Edit) {
        InternalEdit();
    }
    try {
        for (int i = 0; i < values.size() && i < FTable->fieldCount(); ++i) {
            // Fields not modified are left alone, so they keep what InternalEdit read under the
            // lock.
            if (!modified.value(i))
                continue;
            if (inserting && (!values[i].isValid() || values[i].isNull()))
                continue;   // the new record is blank already
            WriteField(i, values[i]);
        }
        FTable->post();
    } catch (...) {
        // A failed insert drops the appended record, since trying again appends another. A failed
        // edit is not cancelled here, and a new post can go on with it if the engine is still in
        // its Edit state.
        if (inserting)
            FTable->cancel();
        throw;
    }
    // Only now is the number of a new record known to the dataset.
    FRecNo = FTable->recNo();
    FRecord = FTable->currentRecord();
}

void TApolloTable::InternalDelete()
{
    SyncEngine();
    FTable->deleteRecord();
    UpdateCount();
    const quint32 deleted = FRecNo;
    const QByteArray bytes = FTable->recordBytes(deleted);
    // With deleted records shown, the record just marked remains visible and current; its bytes
    // are taken again so that Deleted sees the mark.
    if (Visible(deleted, bytes)) {
        FRecord = bytes;
        return;
    }
    // Otherwise the next visible record takes its place, then the previous one: deleting 5 of 1 to
    // 5 ends on 4. Only when neither exists is there no record.
    if (SeekVisible(OrderNext(deleted), true))
        return;
    if (SeekVisible(OrderPrior(deleted), false))
        return;
    FRecNo = 0;
    FRecord.clear();
}

QStringList TApolloTable::RecoverOrphanJournals()
{
    // An exclusive or read-only table is left out, as is a closed one; the empty list then means
    // nothing was tried, not that nothing was pending.
    if (!Active() || !FTable->isOpen() || FTable->isReadOnly() || FExclusive)
        return {};
    // A record being added is the dataset's until its post: the engine is
    // free. One being edited holds the engine.
    if ((State() != dsBrowse && State() != dsInsert) || FTable->state() != xbase::Table::State::Browse)
        return Undo::Recover(FTable->path(), FPassword);
    // With the engine free, recovery works through this open table, and the dataset then reads its
    // record again. The call does nothing during an insert, where ResyncAfterUndo returns at once.
    const QStringList failures = Undo::Recover(*FTable, FPassword);
    ResyncAfterUndo(false);
    return failures;
}

// Brings the dataset in line after records were changed underneath it. Outside browsing it does
// nothing, so an edit or insert in progress keeps its values.
void TApolloTable::ResyncAfterUndo(bool Move)
{
    if (!Active() || State() != dsBrowse)
        return;
    UpdateCount();
    const quint32 r = FRecNo;
    // The undo may have shortened the table, and a number past its end no longer names a record.
    if (r > FCount) {
        FRecNo = 0;
        FRecord.clear();
    } else if (r != 0) {
        QByteArray bytes = FTable->recordBytes(r);
        // Without Move, a record gone is kept as read: its next change or
        // look finds it gone.
        if (Visible(r, bytes))
            FRecord = std::move(bytes);
        else if (Move && !SeekVisible(OrderNext(r), true) && !SeekVisible(OrderPrior(r), false)) {
            FRecNo = 0;
            FRecord.clear();
        }
    }
    Resync(true);
}

void TApolloTable::InternalRefresh()
{
    // What the file holds now, without what a workstation that died left
    // unfinished.
    RecoverFolder();
    // The table is refreshed before the index, and the current record is read last, so that it
    // comes from the refreshed state. Load keeps the same record even if it is now hidden.
    FTable->refreshStable();
    if (FIndex)
        FIndex->refreshStable();
    FTable->recCount();
    if (FRecNo)
        Load(FRecNo);
}

// --- Records ----------------------------------------------------------------------------------------

int TApolloTable::RecNo() const
{
    // -1 stands for a closed table, a record being inserted, which has no number yet, and an empty
    // view.
    if (!Active() || State() == dsInsert)
        return -1;
    return FRecNo ? int(FRecNo) : -1;
}

int TApolloTable::RecCount()
{
    CheckActive();
    return int(FTable->recCount());
}

void TApolloTable::Go(int recNo)
{
    // A number of 0 or less, or one past the end, leaves the dataset on no record.
    BeginScroll();
    Load(recNo > 0 ? quint32(recNo) : 0);
    EndScroll();
}

bool TApolloTable::Deleted() const
{
    return Active() && InternalOnRecord() && flagDeleted(FRecord[0]);
}

void TApolloTable::Recall()
{
    CheckActive();
    CheckBrowseMode();
    if (!InternalOnRecord())
        throw Errors::NoRecord(DisplayName());
    // The record is loaded again by number after the recall so that FRecord loses its deletion
    // mark.
    SyncEngine();
    FTable->recall();
    Load(FRecNo);
    Resync(true);
}

void TApolloTable::Zap()
{
    CheckActive();
    // A pending change is dropped and not posted, as every record is about to go. This happens
    // before the exclusive test, so the change is lost even when the zap is refused.
    Cancel();
    if (!FExclusive)
        throw talvex::EMessageAbort(
            QStringLiteral("Para vaciar la tabla \"%1\" hay que abrirla en exclusiva").arg(DisplayName()));
    FTable->zap();
    FRecNo = 0;
    FRecord.clear();
    Resync(false);
}

// Compares by record number, not by the place in the active index: 5 comes before 12 even where
// the index shows 12 first. Empty bookmarks are left to the base class.
int TApolloTable::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.isEmpty() || b.isEmpty())
        return TDataSet::CompareBookmarks(a, b);
    const quint32 x = recOf(a), y = recOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

void TApolloTable::ReportProgress(int percent) const
{
    talvex::Progress_SetPosition(FProgress, percent);
}

void TApolloTable::Pack()
{
    CheckActive();
    CheckBrowseMode();
    if (!FExclusive)
        throw talvex::EMessageAbort(
            QStringLiteral("Para compactar la tabla \"%1\" hay que abrirla en exclusiva").arg(DisplayName()));
    if (ReadOnly())
        throw Errors::ReadOnlyDataSet(DisplayName());
    // The index rebuilds its tags after the engine's pack (record numbers
    // changed).
    FTable->pack([this](int p) { ReportProgress(p); });
    // The old numbers may now name other records, so the position is dropped and the view started
    // afresh instead of resynchronised.
    FRecNo = 0;
    FRecord.clear();
    RestartView();
}

// --- Index ----------------------------------------------------------------------------------------------

QString TApolloTable::IndexName() const
{
    return Active() ? FIndex->indexName() : FPendingIndexName;
}

void TApolloTable::SetIndexName(const QString& name)
{
    if (!Active()) {
        FPendingIndexName = name.trimmed();
        return;
    }
    // Asking for the order already in use, in any case of letters, returns before CheckBrowseMode
    // and so does not disturb an edit.
    if (FIndex->indexName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    CheckBrowseMode();
    FIndex->setIndexName(name.trimmed());
    Resync(true);
}

int TApolloTable::IndexOrd() const
{
    return Active() ? FIndex->indexOrd() : 0;
}

void TApolloTable::SetOrder(int order)
{
    CheckActive();
    // FRecNo is not touched by a change of order: the current record stays while its neighbours
    // change.
    CheckBrowseMode();
    FIndex->setOrder(order);
    Resync(true);
}

QString TApolloTable::IndexKey() const
{
    return Active() ? FIndex->indexKey() : QString();
}

QVector<TApolloIndexDef> TApolloTable::IndexDefs() const
{
    QVector<TApolloIndexDef> defs;
    if (!Active())
        return defs;
    for (const auto& d : FIndex->indexDefs())
        defs.push_back({d.name, d.expression, QString(), d.condition});
    return defs;
}

int TApolloTable::IndexTag(const QString& file, const QString& tag, const QString& expression, int option,
                           bool descending, const QString& condition)
{
    CheckActive();
    CheckBrowseMode();
    // Progress of the build goes through ReportProgress. The result is the index's own number,
    // returned after the dataset has been resynchronised.
    const int n = FIndex->indexTag(file, tag, expression, option, descending, condition,
                                   [this](int p) { ReportProgress(p); });
    Resync(true);
    return n;
}

void TApolloTable::Reindex()
{
    CheckActive();
    CheckBrowseMode();
    FIndex->reindex([this](int p) { ReportProgress(p); });
    Resync(true);
}

void TApolloTable::SetStableSpan(quint64 span)
{
    CheckActive();
    FTable->setStableSpan(span);
}

bool TApolloTable::Seek(const QString& key)
{
    BeginScroll();
    bool found = false;
    // EndScroll must answer BeginScroll on every path, so a seek that throws closes the scroll
    // before the exception goes on.
    try {
        found = FIndex->seek(key);
    } catch (...) {
        EndScroll();
        throw;
    }
    // The engine's seek has just read the record count and the record.
    FCount = FTable->knownRecCount();
    // The position is judged by the engine's end and not by found: a seek may return false and
    // still stand on a record, as a soft seek does, and that record becomes the current one.
    if (FTable->eof()) {
        FRecNo = 0;
        FRecord.clear();
    } else {
        FRecNo = FTable->recNo();
        FRecord = FTable->currentRecord();
    }
    EndScroll();
    return found;
}

QString TApolloTable::KeyData()
{
    CheckActive();
    if (!InternalOnRecord() || FIndex->indexOrd() == 0)
        return {};
    // SyncEngine is not used here because it would cancel an edit in progress. The engine is moved
    // only while browsing, and the key is then that of the dataset's record.
    if (FTable->state() == xbase::Table::State::Browse && (FTable->recNo() != FRecNo || FTable->eof()))
        FTable->go(FRecNo);
    return FIndex->keyData();
}

void TApolloTable::SetScope(const QString& low, const QString& high)
{
    CheckActive();
    CheckBrowseMode();
    // A scope changes which records exist for the view, and the current one may fall outside it,
    // so the view restarts; SetQuery does the same.
    FIndex->setScope(low, high);
    RestartView();
}

QString TApolloTable::GetScope(int which) const
{
    return Active() ? FIndex->getScope(which) : QString();
}

QString TApolloTable::Query() const
{
    return Active() ? FIndex->query() : QString();
}

void TApolloTable::SetQuery(const QString& text)
{
    CheckActive();
    CheckBrowseMode();
    FIndex->setQuery(text);
    RestartView();
}

// --- Engine-level fields ------------------------------------------------------------------------------------

int TApolloTable::ApolloFieldCount() const
{
    return FTable->isOpen() ? FTable->fieldCount() : 0;
}

QString TApolloTable::FieldName(int number) const
{
    // Numbers here start at 1 while the engine's fields start at 0, so field 1 is the engine's 0.
    if (!FTable->isOpen() || number < 1 || number > FTable->fieldCount())
        return {};
    return FTable->fieldName(number - 1);
}

int TApolloTable::FieldNum(const QString& name) const
{
    // 0 means no such field or a closed table. FieldType, FieldWidth and FieldDecimals test for it
    // before subtracting 1, and give an empty result then.
    return FTable->isOpen() ? FTable->fieldNum(name.trimmed()) : 0;
}

QChar TApolloTable::FieldType(const QString& name) const
{
    const int n = FieldNum(name);
    return n ? QChar::fromLatin1(FTable->fieldType(n - 1)) : QChar();
}

int TApolloTable::FieldWidth(const QString& name) const
{
    const int n = FieldNum(name);
    return n ? FTable->fieldWidth(n - 1) : 0;
}

int TApolloTable::FieldDecimals(const QString& name) const
{
    const int n = FieldNum(name);
    return n ? FTable->fieldDecimals(n - 1) : 0;
}

qint64 TApolloTable::GetBlobLength(const QString& name) const
{
    TField* f = FieldByName(name);
    return f->IsBlob() ? f->BlobSize() : 0;
}

QByteArray TApolloTable::GetBlob(const QString& name) const
{
    return FieldByName(name)->AsBytes();
}

qint64 TApolloTable::PutBlob(const QString& name, const QByteArray& bytes)
{
    // The bytes go through the dataset's field and not straight to the engine; the value returned
    // is the size given.
    FieldByName(name)->SetAsBytes(bytes);
    return bytes.size();
}

// --- Creation ----------------------------------------------------------------------------------------------------

void TApolloTable::CreateNew(const QString& path, TApolloTableType, int)
{
    // Only notes the path and forgets earlier definitions; no file is made until CreateExec.
    // CreateField must come between the two.
    FCreatePath = path;
    FCreateDefs.clear();
}

void TApolloTable::CreateField(const QString& name, QChar type, int width, int decimals)
{
    FCreateDefs.push_back({name.trimmed().toUpper(), char(type.toUpper().toLatin1()), width, decimals});
}

bool TApolloTable::CreateExec()
{
    xbase::CreateOptions options;
    options.password = FPassword;
    FCreateError.clear();
    FCreateSystemError = 0;
    try {
        // Message aborts become false plus FCreateError, with the errno when the system gave one
        // and 0 otherwise; other exceptions pass through. The definitions are cleared only on
        // success, so a failed creation can be tried again with the same fields.
        xbase::Table::create(FCreatePath, QVector<xbase::FieldDef>(FCreateDefs.begin(), FCreateDefs.end()), options);
    } catch (const talvex::EMessageAbort& e) {
        FCreateError = e.message();
        if (const auto* s = dynamic_cast<const talvex::ESystemAbort*>(&e))
            FCreateSystemError = s->error();
        return false;
    }
    FCreateDefs.clear();
    return true;
}

} // namespace db
