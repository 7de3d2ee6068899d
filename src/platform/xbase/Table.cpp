#include "platform/xbase/Table.h"
#include "platform/xbase/StableReads.h"

#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"
#include "platform/base/SystemReason.h"
#include "platform/xbase/RecordJournal.h"
#include "platform/xbase/RecordLocked.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/SwapJournal.h"

#include <QFile>
#include <QSet>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstring>
#include <exception>

namespace xbase {

namespace {

constexpr char kEofByte = 0x1A;
constexpr int kAloneWaitSteps = 40; // of 50 ms

bool flagDeleted(char flag)
{
    return flag == '*' || flag == 'D';
}

bool flagEnciphered(char flag)
{
    return flag == 'E' || flag == 'D';
}

QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const talvex::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return {};
}

QString memoPathFor(const QString& dbfPath)
{
    if (dbfPath.endsWith(QLatin1String(".dbf")))
        return dbfPath.left(dbfPath.size() - 4) + QLatin1String(".smt");
    const int dot = dbfPath.lastIndexOf(QLatin1Char('.'));
    const int slash = dbfPath.lastIndexOf(QLatin1Char('/'));
    if (dot > slash)
        return dbfPath.left(dot) + QLatin1String(".SMT");
    return dbfPath + QLatin1String(".SMT");
}

// The table a record journal belongs to.
RecordJournal::Owner ownerOf(const QString& path, const DbfHeader& h)
{
    return RecordJournal::ownerOf(path, h.headerLength, h.recordLength, h.fields);
}

} // namespace

// --- RecordBuffer ---------------------------------------------------------

RecordBuffer::RecordBuffer(const QVector<FieldInfo>& fields, QByteArray record, quint32 recNo)
    : fields_(&fields), record_(std::move(record)), recNo_(recNo)
{
}

int RecordBuffer::fieldIndex(const QString& name) const
{
    const QString n = name.trimmed();
    for (int i = 0; i < fields_->size(); ++i) {
        if ((*fields_)[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray RecordBuffer::rawField(int index) const
{
    const FieldInfo& f = (*fields_)[index];
    return record_.mid(f.offset, f.width);
}

bool RecordBuffer::isDeleted() const
{
    return !record_.isEmpty() && flagDeleted(record_[0]);
}

// --- Table: files ---------------------------------------------------------

Table::Table() : env_(&Environment::global())
{
}

Table::~Table()
{
    try {
        close();
    } catch (...) {
    }
}

QString Table::memoPath() const
{
    return memoPathFor(path_);
}

void Table::damaged(const QString& what) const
{
    throw talvex::EMessageAbort(QStringLiteral("%1: %2").arg(path_, what));
}

void Table::create(const QString& path, const QVector<FieldDef>& defs, const CreateOptions& options)
{
    if (defs.isEmpty() || defs.size() > kMaxFields)
        throw talvex::EParamError(QStringLiteral("Table::create"), QStringLiteral("%1 campos").arg(defs.size()));
    DbfHeader h;
    QSet<QString> names;
    int offset = 1;
    for (const FieldDef& d : defs) {
        FieldInfo f = normaliseField(d.name, d.type, d.width, d.decimals);
        if (names.contains(f.name))
            throw talvex::EParamError(QStringLiteral("Table::create"), QStringLiteral("campo \"%1\" repetido").arg(f.name));
        names.insert(f.name);
        f.offset = offset;
        offset += f.width;
        h.fields.push_back(f);
        h.fieldFlags.push_back(0);
    }
    if (offset > 0xFFFF)
        throw talvex::EParamError(QStringLiteral("Table::create"), QStringLiteral("registro de %1 bytes").arg(offset));
    const bool memo = h.hasMemoFields();
    const bool enc = !options.password.isEmpty();
    h.version = memo ? (enc ? Version::SmtEncrypted : Version::Smt) : (enc ? Version::PlainEncrypted : Version::Plain);
    h.recordLength = quint16(offset);
    h.headerLength = quint16(DbfHeader::headerLengthFor(int(h.fields.size())));
    const QByteArray dc = DbfHeader::dateAndCount(0);
    h.year = quint8(dc[0]);
    h.month = quint8(dc[1]);
    h.day = quint8(dc[2]);

    FileHandle dbf;
    dbf.open(path, FileHandle::Mode::CreateNew);
    QFile::remove(RecordJournal::pathFor(path)); // of a table that no longer exists
    const QString smtPath = memoPathFor(path);
    try {
        QByteArray bytes = h.build();
        bytes.append(kEofByte);
        dbf.writeAt(0, bytes.constData(), bytes.size());
        if (memo) {
            QFile::remove(smtPath); // an orphan memo file of a table that no longer exists
            SmtMemo m;
            m.create(smtPath, options.memoBlockSize);
            m.close();
        }
    } catch (...) {
        dbf.close();
        QFile::remove(path);
        if (memo)
            QFile::remove(smtPath);
        throw;
    }
}

void Table::open(const QString& path, const OpenOptions& options)
{
    close();
    if (!options.readOnly)
        SwapJournal::recover(path); // a replacement of the files a kill left half done
    path_ = path;
    options_ = options;
    bool readOnlyFd = options.readOnly;
    if (options.exclusive && options.readOnly) {
        // An exclusive lock needs a descriptor open for writing.
        try {
            dbf_.open(path, FileHandle::Mode::ReadWrite);
            readOnlyFd = false;
        } catch (const talvex::EMessageAbort&) {
            readOnlyFd = true;
        }
    }
    if (!dbf_.isOpen())
        dbf_.open(path, readOnlyFd ? FileHandle::Mode::ReadOnly : FileHandle::Mode::ReadWrite);
    try {
        const bool exclusiveLock = options.exclusive && !readOnlyFd;
        const auto kind = exclusiveLock ? FileHandle::LockKind::Write : FileHandle::LockKind::Read;
        bool opened = dbf_.tryLock(LockOffsets::kOpenMode, 1, kind);
        // A shared open waits a little: the first opener after a crash holds
        // the table alone while it sets the table and its indexes right.
        for (int i = 0; !opened && !options.exclusive && i < kAloneWaitSteps; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            opened = dbf_.tryLock(LockOffsets::kOpenMode, 1, kind);
        }
        // Other xBase programs mark their opens with flock on the whole file
        // (not seen by byte locks on a local disk): both are taken.
        if (opened && !dbf_.tryWholeFileLock(kind))
            opened = false;
        if (!opened) {
            damaged(options.exclusive ? QStringLiteral("no se puede abrir en exclusiva: la tabla está abierta por otro proceso")
                                      : QStringLiteral("la tabla está abierta en exclusiva por otro proceso"));
        }
        const qint64 size = dbf_.size();
        QByteArray head(32, '\0');
        head.truncate(int(dbf_.readAt(0, head.data(), 32)));
        const int headerLength = DbfHeader::headerLengthOf(head, size, path);
        head.resize(headerLength);
        dbf_.readExact(0, head.data(), headerLength, "cabecera");
        header_ = DbfHeader::parse(head, size, path);
        const quint32 fileCount = countFromFile(false);
        if (header_.recCount > fileCount) {
            damaged(QStringLiteral("fichero truncado: la cabecera indica %1 registros y el fichero sólo tiene %2")
                        .arg(header_.recCount)
                        .arg(fileCount));
        }
        recCount_ = fileCount;
        const bool smtVersion = header_.version == Version::Smt || header_.version == Version::SmtEncrypted;
        if (header_.hasMemoFields()) {
            if (!smtVersion)
                damaged(QStringLiteral("formato de memo no soportado (tipo de tabla 0x%1)").arg(header_.version, 2, 16, QLatin1Char('0')));
            if (!QFile::exists(memoPath()))
                damaged(QStringLiteral("falta el fichero de memos %1").arg(memoPath()));
        }
        if (smtVersion && QFile::exists(memoPath())) {
            memo_ = std::make_unique<SmtMemo>();
            memo_->open(memoPath(), readOnlyFd, !options.exclusive);
            // A value freed at the end of a shared memo file leaves it whole
            // while other opens of the table may read through old pointers.
            memo_->setMayCut([this] {
                return !dbf_.lockedElsewhere(LockOffsets::kOpenMode, 1, FileHandle::LockKind::Write);
            });
        }
        if (header_.encrypted() && !options.password.isEmpty())
            key_ = SixCipher::tableKey(options.password);
        if (!readOnlyFd && !options.readOnly) {
            if (holdAlone()) {
                repairAfterCrash();
                releaseAlone();
                recCount_ = countFromFile(false);
            } else {
                // Records a writer that is gone left torn are set right
                // under their record locks, whoever else has the table.
                playRecordJournal(false);
            }
        }
        state_ = State::Browse;
        first();
    } catch (...) {
        journal_.reset();
        memo_.reset();
        key_.reset();
        dbf_.close();
        state_ = State::Inactive;
        throw;
    }
}

void Table::close()
{
    if (state_ == State::Inactive)
        return;
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // A write that fails while closing (the index's held pages, the count)
    // is reported once the files are closed.
    std::exception_ptr failure;
    for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
        try {
            o->tableClosing(*this);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (options_.exclusive && !options_.readOnly) {
        // Leave the file as other engines expect it: the records, one EOF
        // byte, the count in the header (a crash may have left a partial
        // record or a stale count behind).
        try {
            const quint32 count = countFromFile(false);
            const qint64 end = recordOffset(count + 1);
            char last = 0;
            if (dbf_.size() != end + 1 || dbf_.readAt(end, &last, 1) != 1 || last != kEofByte) {
                const char eofByte = kEofByte;
                dbf_.writeAt(end, &eofByte, 1);
                dbf_.truncate(end + 1);
            }
            if (header_.recCount != count)
                writeHeaderCount(count);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (!options_.readOnly && (journal_ || RecordJournal::present(RecordJournal::pathFor(path_)))) {
        // Every entry of the session is done: the journal goes when nobody
        // else has the table open (the next rewrite across a page makes it
        // again), whichever open of the table made it, once what a writer
        // that is gone left pending is played.
        try {
            if (!(journal_ && journal_->keptAny()) && holdAlone())
                playRecordJournal(true);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        journal_.reset();
    }
    if (memo_)
        memo_->close();
    memo_.reset();
    key_.reset();
    dbf_.close();
    repairTurn_ = false;
    state_ = State::Inactive;
    recCount_ = recNo_ = 0;
    eof_ = bof_ = true;
    record_.clear();
    original_.clear();
    lockedRecord_ = 0;
    dropReadAhead();
    lastRead_ = 0;
    refreshStable();
    if (failure)
        std::rethrow_exception(failure);
}

bool Table::holdAlone()
{
    if (!dbf_.isOpen() || options_.readOnly)
        return false;
    if (options_.exclusive)
        return true;
    if (!dbf_.tryLock(LockOffsets::kOpenMode, 1, FileHandle::LockKind::Write))
        return false;
    // Another xBase program's open shows only in its flock.
    if (!dbf_.tryWholeFileLock(FileHandle::LockKind::Write)) {
        dbf_.tryWholeFileLock(FileHandle::LockKind::Read); // a refused conversion drops the shared one
        dbf_.downgrade(LockOffsets::kOpenMode, 1);
        return false;
    }
    return true;
}

void Table::releaseAlone() noexcept
{
    if (!options_.exclusive && !options_.readOnly) {
        dbf_.tryWholeFileLock(FileHandle::LockKind::Read);
        dbf_.downgrade(LockOffsets::kOpenMode, 1);
    }
}

bool Table::takeRepairTurn()
{
    if (!dbf_.isOpen() || options_.exclusive || repairTurn_)
        return true;
    if (options_.readOnly)
        return !dbf_.lockedElsewhere(LockOffsets::kRepairTurn, 1, FileHandle::LockKind::Write);
    repairTurn_ = dbf_.tryLock(LockOffsets::kRepairTurn, 1, FileHandle::LockKind::Write);
    return repairTurn_;
}

void Table::giveRepairTurn() noexcept
{
    if (!repairTurn_)
        return;
    dbf_.unlock(LockOffsets::kRepairTurn, 1);
    repairTurn_ = false;
}

bool Table::holdAloneWaiting()
{
    for (int i = 0;; ++i) {
        if (holdAlone())
            return true;
        if (i == kAloneWaitSteps || options_.readOnly)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool Table::recordLockedElsewhere(quint32 recNo) const
{
    return !options_.exclusive && dbf_.lockedElsewhere(LockOffsets::record(recNo), 1, FileHandle::LockKind::Write);
}

QString Table::packTempPath() const
{
    const int slash = path_.lastIndexOf(QLatin1Char('/'));
    return path_.left(slash + 1) + QLatin1String("TMP_") + path_.mid(slash + 1);
}

QString Table::indexTempPath() const
{
    // The structural index name of the pack's temporary table.
    const QString p = packTempPath();
    const int dot = p.lastIndexOf(QLatin1Char('.'));
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash)
        return p + QLatin1String(".NSX");
    const QString ext = p.mid(dot + 1);
    const bool lower = ext == ext.toLower() && ext != ext.toUpper();
    return p.left(dot) + (lower ? QLatin1String(".nsx") : QLatin1String(".NSX"));
}

// Nobody else has the table open: set right what a process killed while
// writing left behind.  A record rewritten across a page and left torn gets
// its old bytes back, a record cut short is dropped, the header count
// follows the records in the file, temporary files go.
void Table::repairAfterCrash()
{
    playRecordJournal(true);
    const quint32 count = countFromFile(false);
    const qint64 end = recordOffset(count + 1);
    const qint64 size = dbf_.size();
    char last = 0;
    if (size > end + 1 || (size == end + 1 && (dbf_.readAt(end, &last, 1) != 1 || last != kEofByte))) {
        const char eofByte = kEofByte;
        dbf_.writeAt(end, &eofByte, 1);
        dbf_.truncate(end + 1);
        talvex::ProgramLog::write(QStringLiteral("Tabla reparada al abrirla: %1 (fin del fichero tras %2 registros)")
                                      .arg(path_)
                                      .arg(count));
    }
    if (const quint32 stated = header_.recCount; stated != count) {
        writeHeaderCount(count);
        talvex::ProgramLog::write(QStringLiteral("Tabla reparada al abrirla: %1 (cabecera con %2 registros, son %3)")
                                      .arg(path_)
                                      .arg(stated)
                                      .arg(count));
    }
    QFile::remove(packTempPath());
    QFile::remove(indexTempPath());
}

bool Table::openRecordJournal()
{
    if (journal_)
        return true;
    const QString path = RecordJournal::pathFor(path_);
    if (!RecordJournal::present(path))
        return false;
    try {
        journal_ = std::make_unique<RecordJournal>(path, ownerOf(path_, header_), !options_.exclusive, false);
    } catch (const EFileOpen& e) {
        if (e.error() == ENOENT)
            return false; // removed meanwhile by an open that had the table alone
        refuseRecordJournal(e.message());
    }
    return true;
}

// A journal that cannot be read may hide a torn record: the open stops, and
// says which file and why.
void Table::refuseRecordJournal(const QString& why) const
{
    talvex::ProgramLog::write(QStringLiteral("Diario de registros rechazado (%1): %2.").arg(RecordJournal::pathFor(path_), why));
    throw talvex::EMessageAbort(QStringLiteral("El diario de registros de la tabla %1 no se puede leer (%2): no se ha aplicado.")
                                    .arg(path_, why));
}

void Table::playRecordJournal(bool alone)
{
    if (!openRecordJournal())
        return;
    std::vector<RecordJournal::Pending> pending;
    try {
        pending = journal_->orphans();
    } catch (const talvex::EMessageAbort& e) {
        refuseRecordJournal(e.message());
    }
    int leftOwn = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        try {
            switch (settleJournalEntry(pending[i], false, true)) {
            case Settled::Done:
                journal_->done(pending[i].slot);
                break;
            case Settled::Left:
                ++leftOwn;
                journal_->release(pending[i].slot);
                break;
            case Settled::NotOurs:
                journal_->release(pending[i].slot);
                break;
            }
        } catch (...) {
            for (size_t j = i; j < pending.size(); ++j)
                journal_->release(pending[j].slot);
            throw;
        }
    }
    if (!alone)
        return;
    // The journal goes once every entry in it was played or is not this
    // table's to play; one still pending here keeps it.
    const QString journalPath = journal_->path();
    if (leftOwn > 0) {
        talvex::ProgramLog::write(QStringLiteral("Diario de registros %1: se conserva; %2 entradas de la tabla siguen "
                                                 "pendientes.")
                                      .arg(journalPath)
                                      .arg(leftOwn));
        return;
    }
    journal_.reset();
    QFile::remove(journalPath);
    if (!pending.empty())
        talvex::ProgramLog::write(QStringLiteral("Diario de registros %1: borrado; cada entrada pendiente se ha "
                                                 "aplicado o no era de esta tabla.")
                                      .arg(journalPath));
}

void Table::settleTornRecords()
{
    if (isOpen() && !options_.readOnly)
        playRecordJournal(false);
}

void Table::settleJournalOf(quint32 recNo)
{
    if (options_.exclusive || !RecordJournal::crossesPage(recordOffset(recNo), header_.recordLength)
        || !openRecordJournal())
        return;
    for (const RecordJournal::Pending& p : journal_->orphans(recNo)) {
        Settled settled = Settled::Left;
        try {
            settled = settleJournalEntry(p, true, false);
        } catch (...) {
            journal_->release(p.slot);
            throw;
        }
        if (settled == Settled::Done)
            journal_->done(p.slot);
        else
            journal_->release(p.slot);
    }
}

Table::Settled Table::settleJournalEntry(const RecordJournal::Pending& p, bool lockedHere, bool atOpen)
{
    const QString& journalPath = journal_->path();
    auto tell = [&](const QString& what) {
        talvex::ProgramLog::write(QStringLiteral("Diario de registros %1: la entrada pendiente del registro %2 de la "
                                                 "tabla %3 %4")
                                      .arg(journalPath)
                                      .arg(p.recNo)
                                      .arg(path_, what));
    };
    auto refuse = [&](const QString& why) {
        // Left as it is: another table's (or folder's) entry is its own
        // table's to play, and one that does not check cannot be played.
        if (journal_->firstReport(p.slot, p.recNo))
            tell(QStringLiteral("%1 y no se aplica; si el registro quedó a medio escribir, sigue así.").arg(why));
        return Settled::NotOurs;
    };
    if (!p.ours())
        return refuse(p.refused);
    if (p.recNo == 0 || p.recNo > countFromFile(false)) {
        tell(QStringLiteral("ya no hace falta: el registro ya no existe."));
        return Settled::Done; // the record is gone (a zap, a pack)
    }
    // A live process editing the record holds its lock: left for later.  The
    // record this session holds is settled only before it reads it.
    const bool ours = !options_.exclusive && p.recNo == lockedRecord_;
    if (ours && !lockedHere)
        return Settled::Left;
    const bool lockIt = !options_.exclusive && !ours;
    if (lockIt && !dbf_.tryLock(LockOffsets::record(p.recNo), 1, FileHandle::LockKind::Write)) {
        if (journal_->firstReport(p.slot, p.recNo))
            tell(QStringLiteral("sigue pendiente: otro proceso tiene bloqueado el registro."));
        return Settled::Left;
    }
    struct Unlock {
        FileHandle& f;
        quint32 recNo;
        bool active;
        ~Unlock()
        {
            if (active)
                f.unlock(LockOffsets::record(recNo), 1);
        }
    } unlock { dbf_, p.recNo, lockIt };
    const qint64 at = recordOffset(p.recNo);
    QByteArray current(header_.recordLength, Qt::Uninitialized);
    dbf_.readExact(at, current.data(), current.size(), "registro");
    const bool torn = RecordJournal::tornBetween(current, p, at);
    // An entry of the build before naming another folder or table is this
    // table's (its folder copied) only when the record is made of its images.
    if (p.folder == RecordJournal::Pending::Folder::Unknown && !torn)
        return refuse(QStringLiteral("es de otra tabla o de otra carpeta"));
    const QString copied = p.folder == RecordJournal::Pending::Folder::This
                               ? QString()
                               : QStringLiteral("; la entrada es de la carpeta de la que se copió esta");
    if (torn) {
        const QByteArray& whole = p.forward ? p.after : p.before;
        dropReadAhead();
        dbf_.writeAt(at, whole.constData(), whole.size());
        talvex::ProgramLog::write(QStringLiteral("Tabla reparada%1: %2 (registro %3 a medio escribir por un proceso que "
                                                 "terminó: vuelve a su versión anterior%4)")
                                      .arg(atOpen ? QStringLiteral(" al abrirla") : QString(), path_)
                                      .arg(p.recNo)
                                      .arg(copied));
    } else if (current == p.before || current == p.after) {
        tell(QStringLiteral("ya no hace falta: el registro está entero%1.").arg(copied));
    } else {
        tell(QStringLiteral("ya no hace falta: el registro cambió después%1.").arg(copied));
    }
    return Settled::Done;
}

RecordJournal& Table::recordJournal()
{
    if (!journal_)
        journal_ = std::make_unique<RecordJournal>(RecordJournal::pathFor(path_), ownerOf(path_, header_),
                                                   !options_.exclusive, true);
    return *journal_;
}

void Table::setHeaderFlags(quint8 flags)
{
    requireWritable("Table::setHeaderFlags");
    header_.byte28 = flags;
    const char b = char(flags);
    dbf_.writeAt(28, &b, 1);
}

void Table::addObserver(TableObserver* observer)
{
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Table::removeObserver(TableObserver* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Table::notifyBefore(const RecordChange& c)
{
    for (TableObserver* o : std::vector<TableObserver*>(observers_))
        o->beforeChange(*this, c);
}

void Table::notifyAfter(const RecordChange& c)
{
    for (TableObserver* o : std::vector<TableObserver*>(observers_))
        o->afterChange(*this, c);
}

void Table::notifyNotFollowed(const RecordChange& c) noexcept
{
    for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
        try {
            o->changeNotFollowed(*this, c);
        } catch (...) {
        }
    }
}

void Table::notifyBeforeRebuild()
{
    for (TableObserver* o : std::vector<TableObserver*>(observers_))
        o->beforeRebuild(*this);
}

void Table::prepareRebuild(const NewRecords& records)
{
    try {
        for (TableObserver* o : std::vector<TableObserver*>(observers_))
            o->prepareRebuild(*this, records);
    } catch (...) {
        abandonRebuild();
        throw;
    }
}

void Table::abandonRebuild() noexcept
{
    for (TableObserver* o : std::vector<TableObserver*>(observers_))
        o->rebuildAbandoned(*this);
}

// Every observer follows the new records, each one even when another
// failed; the first failure is thrown after.
void Table::followRebuild(bool packed)
{
    std::exception_ptr failure;
    for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
        try {
            if (packed)
                o->afterPack(*this);
            else
                o->afterZap(*this);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

// --- checks ---------------------------------------------------------------

void Table::requireOpen(const char* routine) const
{
    if (state_ == State::Inactive)
        throw talvex::EParamError(QString::fromLatin1(routine), QStringLiteral("tabla cerrada"));
}

void Table::requireWritable(const char* routine) const
{
    requireOpen(routine);
    if (options_.readOnly)
        throw talvex::EMessageAbort(QStringLiteral("%1: la tabla está abierta sólo para lectura").arg(path_));
    if (header_.encrypted() && !key_)
        throw talvex::EMessageAbort(QStringLiteral("%1: tabla encriptada abierta sin contraseña; no se puede modificar").arg(path_));
}

void Table::requireEditing(const char* routine) const
{
    requireOpen(routine);
    if (state_ != State::Edit && state_ != State::Insert)
        throw talvex::EMessageAbort(QStringLiteral("%1: la tabla no está en edición").arg(path_));
}

const FieldInfo& Table::fieldInfo(int index) const
{
    checkField(index, "Table::fieldInfo");
    return header_.fields[index];
}

void Table::checkField(int field, const char* routine) const
{
    if (field < 0 || field >= header_.fields.size())
        throw talvex::EParamError(QString::fromLatin1(routine), QStringLiteral("campo %1 fuera de rango").arg(field));
}

int Table::fieldIndex(const QString& name) const
{
    const QString n = name.trimmed();
    for (int i = 0; i < header_.fields.size(); ++i) {
        if (header_.fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Table::requireField(const QString& name, const char* routine) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        throw talvex::EParamError(QString::fromLatin1(routine),
                                  QStringLiteral("Tabla=\"%1\", Campo=\"%2\" inexistente").arg(path_, name));
    }
    return i;
}

// --- records on disk ------------------------------------------------------

quint32 Table::countFromFile(bool)
{
    const qint64 size = dbf_.size();
    if (size <= header_.headerLength)
        return 0;
    const qint64 n = (size - header_.headerLength) / header_.recordLength;
    return quint32(std::min<qint64>(n, 0xFFFFFFFEll));
}

quint32 Table::recCount()
{
    requireOpen("Table::recCount");
    if (!options_.exclusive)
        recCount_ = countFromFile(false);
    return recCount_;
}

qint64 Table::recordOffset(quint32 recNo) const
{
    return qint64(header_.headerLength) + qint64(recNo - 1) * header_.recordLength;
}

QByteArray Table::readRecord(quint32 recNo) const
{
    const int rl = header_.recordLength;
    QByteArray r = std::move(spareRecord_);
    r.resize(rl); // detached from any copy by data() below
    const bool sequential = recNo == lastRead_ + 1;
    lastRead_ = recNo;
    if (options_.exclusive && recNo >= readAheadFirst_ && recNo < readAheadFirst_ + readAheadCount_) {
        std::memcpy(r.data(), readAhead_.constData() + qint64(recNo - readAheadFirst_) * rl, size_t(rl));
    } else if (options_.exclusive && sequential && recNo < recCount_) {
        constexpr qint64 kWindow = 64 * 1024;
        const quint32 n = quint32(std::min<qint64>(std::max<qint64>(kWindow / rl, 1), qint64(recCount_ - recNo) + 1));
        readAhead_.resize(qsizetype(n) * rl);
        const qint64 got = dbf_.readAt(recordOffset(recNo), readAhead_.data(), readAhead_.size());
        readAheadFirst_ = recNo;
        readAheadCount_ = quint32(got / rl);
        if (readAheadCount_ == 0)
            damaged(QStringLiteral("registro %1 truncado").arg(recNo));
        std::memcpy(r.data(), readAhead_.constData(), size_t(rl));
    } else if (!readStable(recNo, r.data()) && dbf_.readAt(recordOffset(recNo), r.data(), r.size()) != r.size()) {
        damaged(QStringLiteral("registro %1 truncado").arg(recNo));
    }
    if (key_ && flagEnciphered(r[0]))
        SixCipher::decipher(*key_, r.data() + 1, r.size() - 1);
    return r;
}

bool Table::readRecordNow(quint32 recNo, QByteArray& out) const
{
    out.resize(header_.recordLength);
    if (recNo < 1 || dbf_.readAt(recordOffset(recNo), out.data(), out.size()) != out.size())
        return false;
    if (key_ && flagEnciphered(out[0]))
        SixCipher::decipher(*key_, out.data() + 1, out.size() - 1);
    return true;
}

// A record of a read-only shared open from the blocks read in its live span
// (the bytes as the file holds them); false when it is not to be had so.
bool Table::readStable(quint32 recNo, char* into) const
{
    const bool live = StableReads::live(stableSpan_);
    if (blocksSpan_ != stableSpan_ || !live) {
        if (!stableBlocks_.empty())
            refreshStable();
        blocksSpan_ = 0;
        if (!live || !options_.readOnly || options_.exclusive)
            return false;
        blocksSpan_ = stableSpan_;
    }
    // Blocks of about a page of records; a table read at random through a
    // long span keeps some 64 of them at most.
    constexpr qint64 kBlockBytes = 4096;
    constexpr size_t kBlocks = 64;
    const qint64 rl = header_.recordLength;
    const quint32 perBlock = quint32(std::max<qint64>(kBlockBytes / rl, 1));
    const quint32 block = (recNo - 1) / perBlock;
    const quint32 first = block * perBlock + 1;
    auto it = stableBlocks_.find(block);
    if (it == stableBlocks_.end()) {
        if (stableBlocks_.size() >= kBlocks)
            stableBlocks_.clear();
        QByteArray bytes(qsizetype(perBlock * rl), Qt::Uninitialized);
        const qint64 got = dbf_.readAt(recordOffset(first), bytes.data(), bytes.size());
        bytes.truncate(qsizetype(std::max<qint64>(got, 0) / rl * rl));
        it = stableBlocks_.emplace(block, std::move(bytes)).first;
    }
    const qint64 at = qint64(recNo - first) * rl;
    if (at + rl > it->second.size())
        return false; // past what the file held when the block was read
    std::memcpy(into, it->second.constData() + at, size_t(rl));
    return true;
}

QByteArray Table::recordBytes(quint32 recNo)
{
    requireOpen("Table::recordBytes");
    if (recNo > recCount_)
        recCount();
    if (recNo < 1 || recNo > recCount_)
        throw talvex::EParamError(QStringLiteral("Table::recordBytes"), QStringLiteral("registro %1").arg(recNo));
    return readRecord(recNo);
}

QByteArray Table::landingBytes(quint32 recNo)
{
    if (options_.exclusive && state_ == State::Browse && !eof_ && recNo == recNo_)
        return record_;
    return recordBytes(recNo);
}

QByteArray Table::storedRecord(const QByteArray& plain) const
{
    QByteArray out = plain;
    const bool del = flagDeleted(out[0]);
    if (header_.encrypted()) {
        out[0] = del ? 'D' : 'E';
        SixCipher::encipher(*key_, out.data() + 1, out.size() - 1);
    } else {
        out[0] = del ? '*' : ' ';
    }
    return out;
}

void Table::writeRecord(quint32 recNo, const QByteArray& plain, bool putBack)
{
    const QByteArray out = storedRecord(plain);
    dropReadAhead();
    const qint64 at = recordOffset(recNo);
    if (RecordJournal::crossesPage(at, out.size()))
        rewriteAcrossPages(recNo, at, out, putBack);
    else
        dbf_.writeAt(at, out.constData(), out.size());
}

// A kill may stop a write between two pages of the file: the record's bytes
// as the file holds them and the new ones go to the record journal first,
// and its entry is marked done once the record is written whole.
void Table::rewriteAcrossPages(quint32 recNo, qint64 at, const QByteArray& stored, bool putBack)
{
    QByteArray before(stored.size(), Qt::Uninitialized);
    dbf_.readExact(at, before.data(), before.size(), "registro");
    if (before == stored)
        return;
    RecordJournal& journal = recordJournal();
    // A slot a writer that is gone left pending is played before it is
    // taken again.
    const int slot = journal.begin(recNo, before, stored, putBack, hardCommit_, [this](const RecordJournal::Pending& p) {
        return settleJournalEntry(p, false, false) == Settled::Done;
    });
    try {
        dbf_.writeAt(at, stored.constData(), stored.size());
    } catch (...) {
        // Part of it may have reached the file: the old bytes go back; when
        // they cannot, the entry stays for the next open.
        try {
            dbf_.writeAt(at, before.constData(), before.size());
            journal.done(slot);
        } catch (...) {
            journal.keep(slot);
        }
        throw;
    }
    try {
        journal.done(slot);
    } catch (...) {
        // The record is whole: its entry, left pending, finds it so.
    }
}

QByteArray Table::blankRecord() const
{
    QByteArray r(header_.recordLength, ' ');
    if (header_.encrypted() && key_)
        r[0] = 'E';
    return r;
}

void Table::writeHeaderCount(quint32 count)
{
    const QByteArray dc = DbfHeader::dateAndCount(count);
    dbf_.writeAt(1, dc.constData(), dc.size());
    header_.year = quint8(dc[0]);
    header_.month = quint8(dc[1]);
    header_.day = quint8(dc[2]);
    header_.recCount = count;
}

// --- navigation -------------------------------------------------------------

void Table::takeRecord(QByteArray&& bytes)
{
    record_.swap(bytes);
    spareRecord_ = std::move(bytes);
}

void Table::loadRecord(quint32 recNo)
{
    takeRecord(readRecord(recNo));
    recNo_ = recNo;
    eof_ = false;
}

void Table::setEofPosition()
{
    recNo_ = recCount_ + 1;
    record_ = blankRecord();
    eof_ = true;
}

bool Table::visibleRecord(quint32 recNo, const QByteArray& bytes) const
{
    if (env_->deleted && flagDeleted(bytes[0]))
        return false;
    if (filter_) {
        RecordBuffer view(header_.fields, bytes, recNo);
        return filter_(view);
    }
    return true;
}

bool Table::isVisible() const
{
    return !eof_ && visibleRecord(recNo_, record_);
}

namespace {

// Record number order of the file.
class NaturalOrder final : public RecordOrder {
public:
    explicit NaturalOrder(quint32 count) : count_(count) {}
    quint32 first(Table&) override { return count_ ? 1 : 0; }
    quint32 last(Table&) override { return count_; }
    quint32 next(Table&, quint32 r) override { return r < count_ ? r + 1 : 0; }
    quint32 prior(Table&, quint32 r) override { return r > 1 && r <= count_ + 1 ? r - 1 : 0; }

private:
    quint32 count_;
};

} // namespace

quint32 Table::seekVisible(quint32 r, bool forward)
{
    NaturalOrder natural(recCount_);
    RecordOrder& ord = order_ ? *order_ : natural;
    while (r != 0) {
        if (r > recCount_)
            return 0;
        QByteArray bytes = readRecord(r);
        if (visibleRecord(r, bytes)) {
            takeRecord(std::move(bytes));
            recNo_ = r;
            eof_ = false;
            return r;
        }
        r = forward ? ord.next(*this, r) : ord.prior(*this, r);
    }
    return 0;
}

void Table::autoPost()
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
}

void Table::go(quint32 recNo)
{
    requireOpen("Table::go");
    autoPost();
    recCount();
    if (recNo < 1 || recNo > recCount_) {
        setEofPosition();
        bof_ = recCount_ == 0;
        return;
    }
    loadRecord(recNo);
    bof_ = false;
}

void Table::goRead(quint32 recNo, QByteArray bytes)
{
    requireOpen("Table::goRead");
    autoPost();
    if (recNo < 1 || recNo > recCount_ || bytes.size() != header_.recordLength)
        throw talvex::EParamError(QStringLiteral("Table::goRead"), QStringLiteral("registro %1").arg(recNo));
    takeRecord(std::move(bytes));
    recNo_ = recNo;
    eof_ = false;
    bof_ = false;
}

void Table::first() { goToEnd("Table::first", true); }
void Table::last() { goToEnd("Table::last", false); }

// The first (or last) visible record of the order; with none, end of file
// and beginning of file both.
void Table::goToEnd(const char* routine, bool toFirst)
{
    requireOpen(routine);
    autoPost();
    recCount();
    NaturalOrder natural(recCount_);
    RecordOrder& ord = order_ ? *order_ : natural;
    if (!seekVisible(toFirst ? ord.first(*this) : ord.last(*this), toFirst)) {
        setEofPosition();
        bof_ = true;
        return;
    }
    bof_ = false;
}

void Table::next()
{
    requireOpen("Table::next");
    autoPost();
    recCount();
    if (eof_)
        return;
    NaturalOrder natural(recCount_);
    RecordOrder& ord = order_ ? *order_ : natural;
    bof_ = false;
    if (!seekVisible(ord.next(*this, recNo_), true))
        setEofPosition();
}

void Table::prior()
{
    requireOpen("Table::prior");
    autoPost();
    recCount();
    if (eof_) {
        last();
        return;
    }
    NaturalOrder natural(recCount_);
    RecordOrder& ord = order_ ? *order_ : natural;
    if (!seekVisible(ord.prior(*this, recNo_), false)) {
        first();
        bof_ = true;
    }
}

void Table::skip(qint64 count)
{
    for (; count > 0 && !eof_; --count)
        next();
    for (; count < 0 && !bof_; ++count)
        prior();
}

void Table::refresh()
{
    requireOpen("Table::refresh");
    if (state_ != State::Browse)
        return;
    recCount();
    if (eof_ || recNo_ > recCount_)
        setEofPosition();
    else
        loadRecord(recNo_);
}

// --- changes ----------------------------------------------------------------

void Table::unlockRecord()
{
    if (lockedRecord_) {
        dbf_.unlock(LockOffsets::record(lockedRecord_), 1);
        lockedRecord_ = 0;
    }
}

void Table::append()
{
    requireWritable("Table::append");
    autoPost();
    recNoBeforeAppend_ = eof_ ? 0 : recNo_;
    // The number is provisional until post, which takes it from the file's
    // size under the header lock: shared, the count is not asked here.
    record_ = blankRecord();
    original_ = record_;
    recNo_ = recCount_ + 1;
    eof_ = bof_ = false;
    state_ = State::Insert;
}

void Table::edit()
{
    requireWritable("Table::edit");
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (eof_)
        throw talvex::EMessageAbort(QStringLiteral("%1: no hay registro actual que modificar").arg(path_));
    if (!options_.exclusive) {
        if (!dbf_.tryLock(LockOffsets::record(recNo_), 1, FileHandle::LockKind::Write)) {
            throw ERecordLocked(QStringLiteral("%1: el registro %2 está bloqueado por otro usuario").arg(path_).arg(recNo_));
        }
        lockedRecord_ = recNo_;
        try {
            // A writer that died inside this record's write left it torn.
            settleJournalOf(recNo_);
            record_ = readRecord(recNo_);
        } catch (...) {
            unlockRecord();
            throw;
        }
    }
    original_ = record_;
    state_ = State::Edit;
}

void Table::post()
{
    requireOpen("Table::post");
    if (state_ == State::Browse)
        return;
    if (state_ == State::Edit) {
        RecordChange c { ChangeKind::Update, recNo_, original_, record_ };
        notifyBefore(c);
        if (hardCommit_ && memo_)
            memo_->sync();
        writeRecord(recNo_, record_);
        // The record stays locked until the indexes follow it: another
        // process editing it now would remove keys not yet changed.
        try {
            if (hardCommit_)
                dbf_.sync();
            notifyAfter(c);
        } catch (...) {
            // All or nothing: the record's previous bytes go back (the
            // indexes put back their own part) and the edit goes on; its new
            // memo blocks are freed by cancel.
            try {
                writeRecord(recNo_, original_, true);
            } catch (...) {
                notifyNotFollowed(c);
            }
            throw;
        }
        releaseUnreferenced(true);
        state_ = State::Browse;
        unlockRecord();
        return;
    }
    // Insert: the record goes after the last one in the file, under the
    // header lock so that two processes never take the same number.
    RecordChange c { ChangeKind::Append, 0, {}, record_ };
    notifyBefore(c);
    if (hardCommit_ && memo_)
        memo_->sync();
    quint32 recNo;
    quint32 countBefore;
    {
        RangeLock lock(dbf_, LockOffsets::kHeader, 1, FileHandle::LockKind::Write, !options_.exclusive);
        countBefore = options_.exclusive ? recCount_ : countFromFile(true);
        recNo = countBefore + 1;
        // Locked before anyone can see it, until its keys are in.
        if (!options_.exclusive) {
            if (!dbf_.tryLock(LockOffsets::record(recNo), 1, FileHandle::LockKind::Write))
                throw ERecordLocked(QStringLiteral("%1: el registro %2 está bloqueado por otro usuario").arg(path_).arg(recNo));
            lockedRecord_ = recNo;
        }
        try {
            QByteArray out = storedRecord(record_);
            out.append(kEofByte);
            dropReadAhead();
            dbf_.writeAt(recordOffset(recNo), out.constData(), out.size());
        } catch (...) {
            // A full disk takes what fits: the record may be whole without
            // its EOF byte, and then counts by the file's size.  Cut off;
            // when even that fails the record may stand, without its keys.
            bool stands = false;
            if (!cutAppend(recNo)) {
                try {
                    stands = dbf_.size() >= recordOffset(recNo + 1);
                } catch (...) {
                    stands = true;
                }
            }
            if (stands) {
                recCount_ = recNo;
                c.recNo = recNo;
                notifyNotFollowed(c);
            }
            unlockRecord();
            throw;
        }
        // The record is in the file (and counts by its size): a count that
        // cannot be written cuts it off again, or, when even that fails,
        // the append stands and its keys follow it.  Held exclusive, nobody
        // reads the header meanwhile: the count is written at the close (or
        // by the next open that has the table alone, after a crash), one
        // write an append instead of two.
        try {
            if (!options_.exclusive || hardCommit_)
                writeHeaderCount(recNo);
            if (hardCommit_)
                dbf_.sync();
        } catch (...) {
            if (cutAppend(recNo)) {
                unlockRecord();
                throw;
            }
            talvex::ProgramLog::write(QStringLiteral("%1: el registro %2 se ha añadido, pero no se ha podido escribir "
                                                     "la cabecera (%3)")
                                          .arg(path_)
                                          .arg(recNo)
                                          .arg(failureText(std::current_exception())));
        }
    }
    recCount_ = recNo;
    c.recNo = recNo;
    try {
        notifyAfter(c);
    } catch (...) {
        try {
            withdrawAppend(recNo, countBefore);
        } catch (...) {
            notifyNotFollowed(c);
        }
        unlockRecord();
        throw;
    }
    recNo_ = recNo;
    state_ = State::Browse;
    unlockRecord();
}

bool Table::cutAppend(quint32 recNo)
{
    try {
        dbf_.truncate(recordOffset(recNo));
    } catch (const talvex::EMessageAbort&) {
        return false;
    }
    try {
        const char eofByte = kEofByte;
        dbf_.writeAt(recordOffset(recNo), &eofByte, 1);
    } catch (const talvex::EMessageAbort&) {
        // Written again at the close or the next open that has the table alone.
    }
    return true;
}

// An append whose keys could not be put in: the record goes (cut off when
// it is still the last one, else marked deleted), and the insert goes on;
// its memo blocks are freed by cancel.
void Table::withdrawAppend(quint32 recNo, quint32 countBefore)
{
    dropReadAhead();
    {
        RangeLock lock(dbf_, LockOffsets::kHeader, 1, FileHandle::LockKind::Write, !options_.exclusive);
        if (countFromFile(true) == recNo) {
            const char eofByte = kEofByte;
            dbf_.writeAt(recordOffset(recNo), &eofByte, 1);
            dbf_.truncate(recordOffset(recNo) + 1);
            writeHeaderCount(countBefore);
            recCount_ = countBefore;
            return;
        }
    }
    // Deleted, and pointing at no memo: cancel frees the blocks.
    QByteArray gone = record_;
    gone[0] = '*';
    for (const FieldInfo& f : header_.fields)
        if (isMemoType(f.type, f.width))
            std::memset(gone.data() + f.offset, ' ', size_t(f.width));
    writeRecord(recNo, gone, true);
}

void Table::mendKeys(const QByteArray& other)
{
    requireWritable("Table::mendKeys");
    if (state_ != State::Edit)
        throw talvex::EParamError(QStringLiteral("Table::mendKeys"), QStringLiteral("sin registro en edición"));
    for (TableObserver* o : std::vector<TableObserver*>(observers_))
        o->mendKeys(*this, recNo_, original_, other);
}

void Table::cancel()
{
    requireOpen("Table::cancel");
    if (state_ == State::Browse)
        return;
    releaseUnreferenced(false);
    const bool wasInsert = state_ == State::Insert;
    record_ = original_;
    unlockRecord();
    state_ = State::Browse;
    if (wasInsert) {
        if (recNoBeforeAppend_)
            go(recNoBeforeAppend_);
        else
            setEofPosition();
    }
}

void Table::deleteRecord()
{
    requireWritable("Table::deleteRecord");
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit)
        cancel();
    if (eof_)
        throw talvex::EMessageAbort(QStringLiteral("%1: no hay registro actual que borrar").arg(path_));
    writeDeletedFlag(ChangeKind::Delete, 'D', '*');
    if (!isVisible()) {
        NaturalOrder natural(recCount_);
        RecordOrder& ord = order_ ? *order_ : natural;
        if (!seekVisible(ord.next(*this, recNo_), true))
            setEofPosition();
    }
}

// Writes the current record's flag byte (enciphered or plain form) under its
// record lock, telling the observers before and after.
void Table::writeDeletedFlag(ChangeKind kind, char encipheredFlag, char plainFlag)
{
    const bool lockNow = !options_.exclusive;
    if (lockNow && !dbf_.tryLock(LockOffsets::record(recNo_), 1, FileHandle::LockKind::Write))
        throw ERecordLocked(QStringLiteral("%1: el registro %2 está bloqueado por otro usuario").arg(path_).arg(recNo_));
    lockedRecord_ = lockNow ? recNo_ : 0;
    try {
        settleJournalOf(recNo_);
        record_ = readRecord(recNo_);
        RecordChange c { kind, recNo_, record_, record_ };
        c.newRecord[0] = flagEnciphered(record_[0]) ? encipheredFlag : plainFlag;
        notifyBefore(c);
        const char flag = c.newRecord[0];
        dropReadAhead();
        dbf_.writeAt(recordOffset(recNo_), &flag, 1);
        try {
            notifyAfter(c);
        } catch (...) {
            // The indexes did not follow: the flag goes back.
            try {
                const char was = c.oldRecord[0];
                dbf_.writeAt(recordOffset(recNo_), &was, 1);
            } catch (...) {
                notifyNotFollowed(c);
            }
            throw;
        }
        record_ = c.newRecord;
        unlockRecord();
    } catch (...) {
        unlockRecord();
        throw;
    }
}

void Table::recall()
{
    requireWritable("Table::recall");
    autoPost();
    if (eof_)
        throw talvex::EMessageAbort(QStringLiteral("%1: no hay registro actual que recuperar").arg(path_));
    writeDeletedFlag(ChangeKind::Recall, 'E', ' ');
}

void Table::zap()
{
    requireWritable("Table::zap");
    if (!options_.exclusive)
        throw talvex::EMessageAbort(QStringLiteral("%1: para vaciar la tabla hay que abrirla en exclusiva").arg(path_));
    if (state_ != State::Browse)
        cancel();
    // The empty index is built first: a failure until the records are cut
    // leaves the table and its index as they were.
    prepareRebuild(NewRecords{});
    try {
        notifyBeforeRebuild();
        // Header first: a crash before the truncation leaves every record and
        // its memos in place (the count is taken from the file size).
        writeHeaderCount(0);
        dropReadAhead();
        dbf_.truncate(header_.headerLength);
    } catch (...) {
        abandonRebuild();
        throw;
    }
    recCount_ = 0;
    std::exception_ptr failure;
    try {
        const char eofByte = kEofByte;
        dbf_.writeAt(header_.headerLength, &eofByte, 1);
        if (memo_)
            memo_->reset();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        followRebuild(false);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    setEofPosition();
    bof_ = true;
    if (failure)
        std::rethrow_exception(failure);
}

// --- memo pointers ----------------------------------------------------------

SmtPointer Table::pointerAt(const QByteArray& record, int field) const
{
    return SmtPointer::decode(record.constData() + header_.fields[field].offset);
}

void Table::setPointer(int field, const SmtPointer& ptr)
{
    ptr.encode(record_.data() + header_.fields[field].offset);
}

void Table::releaseUnreferenced(bool posted)
{
    if (!memo_ || original_.size() != record_.size())
        return;
    for (int i = 0; i < header_.fields.size(); ++i) {
        const FieldInfo& f = header_.fields[i];
        if (!isMemoType(f.type, f.width))
            continue;
        if (std::equal(original_.begin() + f.offset, original_.begin() + f.offset + f.width, record_.begin() + f.offset))
            continue;
        // After a post the old value is unreferenced; after a cancel the new
        // one.  Blocks that cannot be freed (a failed write) stay unused:
        // the post or cancel is done all the same (a post that threw here
        // would have its cancel free the blocks the record now points to).
        try {
            memo_->release(pointerAt(posted ? original_ : record_, i));
        } catch (const talvex::EMessageAbort& e) {
            talvex::ProgramLog::write(QStringLiteral("%1: no se han podido liberar los bloques de un memo (%2); "
                                                     "quedan sin usar")
                                          .arg(memoPath(), e.message()));
        }
    }
}

} // namespace xbase

namespace xbase {

void Table::pack(const std::function<void(int)>& progress)
{
    requireWritable("Table::pack");
    if (!options_.exclusive)
        throw talvex::EMessageAbort(QStringLiteral("%1: para compactar la tabla hay que abrirla en exclusiva").arg(path_));
    if (state_ != State::Browse)
        cancel();
    const QString tmpPath = packTempPath();
    QFile::remove(tmpPath); // left by an interrupted pack
    FileHandle tmp;
    tmp.open(tmpPath, FileHandle::Mode::CreateNew);
    std::vector<SmtPointer> freed;
    quint32 kept = 0;
    try {
        // The new file is ours alone before its name becomes the table's.
        if (!tmp.tryLock(LockOffsets::kOpenMode, 1, FileHandle::LockKind::Write)
            || !tmp.tryWholeFileLock(FileHandle::LockKind::Write))
            damaged(QStringLiteral("no se puede bloquear %1").arg(tmpPath));
        DbfHeader h = header_;
        h.recCount = 0;
        const QByteArray head = h.build();
        tmp.writeAt(0, head.constData(), head.size());
        const quint32 count = recCount();
        const int rl = header_.recordLength;
        QByteArray chunk;
        constexpr int kChunkRecords = 512;
        chunk.reserve(rl * kChunkRecords);
        qint64 out = head.size();
        int lastPercent = -1;
        for (quint32 r = 1; r <= count; ++r) {
            QByteArray raw(rl, Qt::Uninitialized);
            if (dbf_.readAt(recordOffset(r), raw.data(), rl) != rl)
                damaged(QStringLiteral("registro %1 truncado").arg(r));
            if (flagDeleted(raw[0])) {
                if (memo_) {
                    QByteArray plain = raw;
                    if (key_ && flagEnciphered(plain[0]))
                        SixCipher::decipher(*key_, plain.data() + 1, plain.size() - 1);
                    for (int i = 0; i < header_.fields.size(); ++i) {
                        if (isMemoType(header_.fields[i].type, header_.fields[i].width))
                            freed.push_back(pointerAt(plain, i));
                    }
                }
            } else {
                chunk += raw;
                ++kept;
                if (chunk.size() >= rl * kChunkRecords) {
                    tmp.writeAt(out, chunk.constData(), chunk.size());
                    out += chunk.size();
                    chunk.clear();
                }
            }
            const int percent = int(qint64(r) * 100 / count);
            if (progress && percent != lastPercent) {
                lastPercent = percent;
                progress(percent);
            }
        }
        chunk.append(kEofByte);
        tmp.writeAt(out, chunk.constData(), chunk.size());
        const QByteArray dc = DbfHeader::dateAndCount(kept);
        tmp.writeAt(1, dc.constData(), dc.size());
        tmp.sync();
        // The index of the new file is built before the file takes the
        // table's name: a failure until then leaves the table and its index
        // as they were, and once the table is the new one its index is too
        // (or, when not even the rename of the index goes, the old one is
        // marked for rebuild).
        const qint64 headLength = head.size();
        prepareRebuild(NewRecords{ tmpPath, headLength, kept, [&](quint32 r) {
                                      QByteArray rec(rl, Qt::Uninitialized);
                                      tmp.readExact(headLength + qint64(r - 1) * rl, rec.data(), rl, "registro");
                                      if (key_ && flagEnciphered(rec[0]))
                                          SixCipher::decipher(*key_, rec.data() + 1, rec.size() - 1);
                                      return rec;
                                  } });
        try {
            notifyBeforeRebuild();
            if (const int err = renameFile(tmpPath, path_))
                damaged(QStringLiteral("no se puede sustituir el fichero por %1 (%2)")
                            .arg(tmpPath, talvex::SystemReason(err)));
        } catch (...) {
            abandonRebuild();
            throw;
        }
    } catch (...) {
        tmp.close();
        QFile::remove(tmpPath);
        throw;
    }
    // The renamed file is the table now; the old one goes with its descriptor.
    dbf_.swap(tmp);
    tmp.close();
    dropReadAhead();
    const QByteArray dc = DbfHeader::dateAndCount(kept);
    header_.recCount = kept;
    header_.year = quint8(dc[0]);
    header_.month = quint8(dc[1]);
    header_.day = quint8(dc[2]);
    recCount_ = kept;
    std::exception_ptr failure;
    try {
        followRebuild(true);
    } catch (...) {
        failure = std::current_exception();
    }
    // The removed records' memo blocks: one that cannot be freed stays
    // unused, the pack done all the same.
    if (memo_) {
        int unfreed = 0;
        QString why;
        for (const SmtPointer& p : freed) {
            try {
                memo_->release(p);
            } catch (const talvex::EMessageAbort& e) {
                if (unfreed++ == 0)
                    why = e.message();
            }
        }
        if (unfreed > 0)
            talvex::ProgramLog::write(QStringLiteral("%1: no se han podido liberar los bloques de %2 memos de los "
                                                     "registros eliminados al compactar (%3); quedan sin usar")
                                          .arg(memoPath())
                                          .arg(unfreed)
                                          .arg(why));
    }
    if (progress && recCount_ == 0)
        progress(100);
    if (failure)
        std::rethrow_exception(failure);
    first();
}

} // namespace xbase
