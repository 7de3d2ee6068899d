#include "platform/xbase/NsxIndex.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Memory.h"
#include "platform/base/ProgramLog.h"
#include "platform/base/SystemReason.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/OpenFile.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxCursor.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxKeySorter.h"
#include "platform/xbase/QueryExpr.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <utility>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>

namespace xbase {

struct NsxIndex::Tag {
    NsxTagInfo info;
    int fileTag = 0;
    std::unique_ptr<KeyExpr> expr;
    std::unique_ptr<Query> condition;

    bool includes(const RecordView& r) const { return !condition || condition->matches(r); }
};

namespace {

bool deletedFlag(char c)
{
    return c == '*' || c == 'D';
}

// Raw pages held by an index past which closing it gives the heap's free
// pages back.
constexpr size_t kReturnRawPages = 256;

} // namespace

NsxIndex::NsxIndex(Table& table) : table_(table)
{
    // Registered only once open: a refused file must not leave the table
    // holding a pointer to an index that was never built.
    if (table_.isOpen())
        open();
    table_.addObserver(this);
}

NsxIndex::~NsxIndex()
{
    if (file_) {
        try {
            file_->endSession();
        } catch (const talvex::EMessageAbort& e) {
            talvex::ProgramLog::write(e.message()); // the mark stays: the next sole opener checks
        } catch (...) {
        }
    }
    table_.removeObserver(this);
    if (table_.order() == this)
        table_.setOrder(nullptr);
    if (query_)
        table_.setFilter({});
    // An index read much leaves its decoded pages' room in the heap: given
    // back with them.
    const bool large = file_ && file_->rawPagesHeld() >= kReturnRawPages;
    cursor_.reset();
    file_.reset();
    if (large)
        talvex::returnFreeMemory();
}

QString NsxIndex::structuralPath(const QString& dbfPath)
{
    const QFileInfo fi(dbfPath);
    const QString base = fi.completeSuffix().isEmpty() ? fi.filePath() : fi.path() + QLatin1Char('/') + fi.completeBaseName();
    // Keep the case of the data file's extension (CLIENTES.DBF -> CLIENTES.NSX).
    const bool lower = !fi.suffix().isEmpty() && fi.suffix() == fi.suffix().toLower();
    return base + (lower ? QStringLiteral(".nsx") : QStringLiteral(".NSX"));
}

void NsxIndex::repairAlone(const QString& dbfPath, const QByteArray& password)
{
    if (NsxFile::uncleanMarkOf(structuralPath(dbfPath)) == 0)
        return;
    try {
        Table t;
        t.open(dbfPath, { false, false, password });
        NsxIndex index(t); // repairs when the table is held alone
    } catch (const talvex::EMessageAbort&) {
        // read-only files, or others have the table open
    }
}

bool NsxIndex::isOpen() const
{
    return file_ != nullptr;
}

void NsxIndex::flush()
{
    if (file_ && !file_->readOnly())
        file_->flushPending();
}

void NsxIndex::requireOpen(const char* routine) const
{
    if (!table_.isOpen())
        throw talvex::EParamError(QString::fromLatin1(routine), QStringLiteral("tabla cerrada"));
}

void NsxIndex::open()
{
    close();
    if (!table_.isOpen())
        return;
    const QString path = structuralPath(table_.path());
    if (!QFile::exists(path))
        return;
    try {
        file_ = NsxFile::open(path, table_.isReadOnly(), !table_.isExclusive());
        loadTags();
    } catch (const talvex::EMessageAbort& e) {
        tags_.clear();
        file_.reset();
        if (!rebuildUnreadable(path, e.message()))
            throw;
    }
    try {
        file_->lockWholeFile();
        repairIfUnclean();
    } catch (...) {
        tags_.clear();
        file_.reset();
        throw;
    }
}

// A writer killed in the middle of an index write can leave a file the
// open refuses.  When the file says a session did not end and the table is
// ours alone, the index is built again from the records, with the tags the
// headers still define.
bool NsxIndex::rebuildUnreadable(const QString& path, const QString& why)
{
    if (NsxFile::uncleanMarkOf(path) == 0)
        return false;
    // Repaired as a stale index is: by the open that takes the repair turn
    // and holds the table alone; a read-only open has the dataset make a
    // writable one of its own.
    const bool alone = !table_.isReadOnly() && table_.holdAlone();
    if (!alone)
        takeRepairTurn();
    struct Turn {
        Table& t;
        ~Turn() { t.giveRepairTurn(); }
    } turn{table_};
    if (table_.isReadOnly())
        throw StaleIndex(why);
    if (!alone && !table_.holdAloneWaiting())
        return false;
    struct Release {
        Table& t;
        ~Release() { t.releaseAlone(); }
    } release{table_};
    table_.settleTornRecords();
    std::vector<NsxTagInfo> infos;
    try {
        infos = NsxFile::readDefinitions(path);
    } catch (const talvex::EMessageAbort&) {
        return false;
    }
    if (infos.empty())
        return false;
    std::vector<TagDef> defs;
    std::vector<bool> unique, descending;
    for (const NsxTagInfo& t : infos) {
        defs.push_back({t.name, t.expression, t.condition});
        unique.push_back(t.unique);
        descending.push_back(t.descending);
    }
    const QString tmp = table_.indexTempPath();
    try {
        buildFile(tmp, defs, unique, descending, {}, nullptr);
    } catch (const talvex::EMessageAbort&) {
        QFile::remove(tmp);
        return false;
    }
    if (renameFile(tmp, path) != 0) {
        QFile::remove(tmp);
        return false;
    }
    talvex::ProgramLog::write(QStringLiteral("Índice \"%1\" ilegible tras una sesión que no terminó (%2): "
                            "regenerado a partir de los registros de la tabla.")
                 .arg(path, why));
    file_ = NsxFile::open(path, table_.isReadOnly(), !table_.isExclusive());
    loadTags();
    return true;
}

void NsxIndex::loadTags()
{
    std::vector<std::unique_ptr<Tag>> tags;
    const int n = file_->tagCount();
    for (int i = 0; i < n; ++i) {
        auto t = std::make_unique<Tag>();
        t->info = file_->tagInfo(i);
        t->fileTag = i;
        try {
            t->expr = std::make_unique<KeyExpr>(t->info.expression, table_);
            if (!t->info.condition.trimmed().isEmpty())
                t->condition = std::make_unique<Query>(t->info.condition, table_);
        } catch (const talvex::EMessageAbort& e) {
            throw talvex::EMessageAbort(QStringLiteral("Índice \"%1\", etiqueta %2: %3. Hay que regenerar los índices.")
                                            .arg(file_->path(), t->info.name, e.message()));
        }
        if (t->expr->keySize() != t->info.keySize || quint16(t->expr->keyType()) != t->info.keyType)
            throw talvex::EMessageAbort(
                QStringLiteral("Índice \"%1\", etiqueta %2: la clave no coincide con la tabla. "
                               "Hay que regenerar los índices.")
                    .arg(file_->path(), t->info.name));
        tags.push_back(std::move(t));
    }
    tags_ = std::move(tags);
}

void NsxIndex::close()
{
    if (table_.order() == this)
        table_.setOrder(nullptr);
    // A failure to write what is held leaves the mark (the next sole opener
    // repairs) and reaches the caller once the index is closed.
    std::exception_ptr failure;
    if (file_) {
        file_->releaseRawPages();
        try {
            file_->endSession();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    cursor_.reset();
    tags_.clear();
    file_.reset();
    order_ = 0;
    staleAfter_.clear();
    scopeLow_.clear();
    scopeHigh_.clear();
    scopeLowText_.clear();
    scopeHighText_.clear();
    if (failure)
        std::rethrow_exception(failure);
}

int NsxIndex::tagCount() const
{
    return int(tags_.size());
}

QVector<NsxIndex::TagDef> NsxIndex::indexDefs() const
{
    QVector<TagDef> out;
    for (const auto& t : tags_)
        out.push_back({t->info.name, t->info.expression, t->info.condition});
    return out;
}

// ---------------------------------------------------------------- building

namespace {

// A record buffer read in bulk, seen through the table's layout.
class RawView final : public RecordView {
public:
    RawView(const QVector<FieldInfo>& fields, const char* raw, quint32 recNo)
        : fields_(fields), raw_(raw), recNo_(recNo) {}
    int fieldCount() const override { return int(fields_.size()); }
    const FieldInfo& fieldInfo(int index) const override { return fields_[index]; }
    int fieldIndex(const QString& name) const override
    {
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QByteArray rawField(int index) const override
    {
        return QByteArray(raw_ + fields_[index].offset, fields_[index].width);
    }
    quint32 recNo() const override { return recNo_; }
    bool isDeleted() const override { return deletedFlag(raw_[0]); }

private:
    const QVector<FieldInfo>& fields_;
    const char* raw_;
    quint32 recNo_;
};

// Memory one build may hold: the block of records read at once and the key
// sorts (beyond it they merge runs written to a temporary file).
size_t gBuildMemory = size_t(5) << 19; // 2.5 MiB

// Bytes of records read at once by a pass over a plain table.
constexpr size_t kRecordBlock = 256 << 10;

// What the key sorts of a build may hold: the build's memory less the
// block of records.
size_t sortMemory()
{
    return gBuildMemory - std::min(kRecordBlock, gBuildMemory / 4);
}

// Gives the heap's free pages back when a build or check ends, its sort and
// read buffers freed (declared before them, so destroyed after them).
struct ReturnMemoryAtEnd {
    ReturnMemoryAtEnd() = default;
    ReturnMemoryAtEnd(const ReturnMemoryAtEnd&) = delete;
    ReturnMemoryAtEnd& operator=(const ReturnMemoryAtEnd&) = delete;
    ~ReturnMemoryAtEnd() { talvex::returnFreeMemory(); }
};

// One tag being collected: its key, its condition, its sorter.
struct KeyCollect {
    const KeyExpr* expr;
    const Query* condition;
    NsxKeySorter* sorter;
};

// The data file read in large blocks into one buffer, for a pass over
// every record of a plain table.
class BulkReader {
public:
    BulkReader(const QString& path, qint64 headerLen, int recLen) : headerLen_(headerLen), recLen_(recLen)
    {
        fd_ = openFile(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    }
    ~BulkReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    BulkReader(const BulkReader&) = delete;
    BulkReader& operator=(const BulkReader&) = delete;
    bool ok() const { return fd_ >= 0; }
    // Records first .. first+count-1 (1-based); nullptr when they cannot be read.
    const char* read(quint32 first, quint32 count)
    {
        const size_t size = size_t(count) * size_t(recLen_);
        buf_.resize(std::max(buf_.size(), size));
        const off_t at = off_t(headerLen_) + off_t(first - 1) * recLen_;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd_, buf_.data() + done, size - done, at + off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return nullptr;
            done += size_t(n);
        }
        return buf_.data();
    }

private:
    int fd_ = -1;
    qint64 headerLen_;
    int recLen_;
    std::vector<char> buf_;
};

// The records a pass reads, of the table's layout: the table's own, or those
// a pack is about to give it.  plain: read straight from the file in blocks;
// one() reads a record deciphered.
struct Records {
    QString path;
    qint64 headerLength = 0;
    quint32 count = 0;
    int recordLength = 0;
    bool plain = false;
    std::function<QByteArray(quint32)> one;
};

Records recordsOf(Table& table)
{
    return { table.path(), table.header().headerLength, table.recCount(), table.header().recordLength,
             !table.isEncrypted(), [&table](quint32 r) { return table.recordBytes(r); } };
}

Records recordsOf(Table& table, const NewRecords& n)
{
    return { n.path, n.headerLength, n.count, table.header().recordLength, !table.isEncrypted(), n.record };
}

// Calls each(rec, raw) for every record in order: plain tables read straight
// from the data file in large blocks, others record by record.  each returns
// false to stop the walk (forEachRecord then returns false); afterBlock(next)
// runs after each block with the next record's number.
template <class Each, class AfterBlock>
bool forEachRecord(const Records& records, Each&& each, AfterBlock&& afterBlock)
{
    const quint32 count = records.count;
    const int recLen = records.recordLength;
    BulkReader direct(records.path, records.headerLength, recLen);
    bool bulk = records.plain && recLen > 0 && direct.ok();
    const quint32 chunk = quint32(std::max(1, int(kRecordBlock) / std::max(1, recLen)));
    QByteArray one;
    for (quint32 r = 1; r <= count;) {
        const quint32 m = std::min(chunk, count - r + 1);
        const char* block = bulk ? direct.read(r, m) : nullptr;
        bulk = block != nullptr;
        for (quint32 j = 0; j < m; ++j) {
            const quint32 rec = r + j;
            const char* raw;
            if (bulk) {
                raw = block + qsizetype(j) * recLen;
            } else {
                one = records.one(rec);
                raw = one.constData();
            }
            if (!each(rec, raw))
                return false;
        }
        r += m;
        afterBlock(r);
    }
    return true;
}

// Keys of every record for several tags in one pass over the records;
// progress from 0 to 90.  Plain tables are read straight from the data file
// in large blocks; keys of one field are made from the record bytes.
void collectKeys(Table& table, const Records& records, const std::vector<KeyCollect>& tags,
                 const NsxIndex::Progress& progress)
{
    const quint32 count = records.count;
    for (const KeyCollect& t : tags) {
        t.sorter->reserve(count);
        t.sorter->setRecordCount(count);
    }
    QByteArray key;
    char fixed[KeyExpr::kMaxKeySize];
    int shown = -1;
    forEachRecord(
        records,
        [&](quint32 rec, const char* raw) {
            const RawView view(table.fields(), raw, rec);
            for (const KeyCollect& t : tags) {
                if (t.condition && !t.condition->matches(view))
                    continue;
                if (t.expr->keyFromRaw(raw, fixed)) {
                    t.sorter->add(fixed, rec);
                } else {
                    t.expr->key(view, key, raw);
                    t.sorter->add(key.constData(), rec);
                }
            }
            return true;
        },
        [&](quint32 next) {
            if (!progress)
                return;
            const int pct = int(quint64(next - 1) * 90 / count);
            if (pct != shown) {
                shown = pct;
                progress(pct);
            }
        });
    for (const KeyCollect& t : tags)
        t.sorter->finish();
}

// A descending tag's tree is its ascending twin's: built alike.
std::unique_ptr<NsxKeySorter> sorterFor(const KeyExpr& expr, bool unique, size_t budget, const QString& tempDir)
{
    return std::make_unique<NsxKeySorter>(expr.keySize(), quint16(expr.keyType()), unique, budget, tempDir);
}

} // namespace

void NsxIndex::setBuildMemory(size_t bytes)
{
    gBuildMemory = std::max<size_t>(bytes, 1);
}

size_t NsxIndex::buildMemory()
{
    return gBuildMemory;
}

void NsxIndex::repairIfUnclean()
{
    if (file_->uncleanSessions() == 0 && !file_->changesLost())
        return;
    if (table_.isReadOnly() || !table_.holdAlone()) {
        checkWhileShared();
        return;
    }
    repairHeldAlone();
}

void NsxIndex::repairHeldAlone()
{
    struct Release {
        Table& t;
        ~Release() { t.releaseAlone(); }
    } release{table_};
    // Records a dead writer left torn are set right before any key is
    // worked out of them (held alone, none is locked elsewhere).
    table_.settleTornRecords();
    // A writer that lost keys said so in the file: nothing to check.
    const bool lost = file_->changesLost();
    bool agree = !lost;
    for (const auto& t : tags_) {
        if (!agree)
            break;
        try {
            agree = tagAgrees(*t);
        } catch (const talvex::EMessageAbort&) {
            agree = false; // a damaged tree: rebuilt below
        }
        if (!agree)
            break;
    }
    if (agree) {
        file_->clearUncleanSessions();
        return;
    }
    reindex();
    talvex::ProgramLog::write((lost ? QStringLiteral("Índice reconstruido al abrir la tabla: le faltaban claves tras "
                                                     "un fallo de escritura: %1")
                                    : QStringLiteral("Índice reconstruido al abrir la tabla tras un cierre incorrecto: %1"))
                                  .arg(structuralPath(table_.path())));
}

bool NsxIndex::tagAgrees(const Tag& t)
{
    const ReturnMemoryAtEnd release;
    file_->verify(t.fileTag);
    const std::vector<NsxEntry> stored = file_->walk(t.fileTag);
    auto keys = sorterFor(*t.expr, t.info.unique, sortMemory(), QFileInfo(table_.path()).path());
    collectKeys(table_, recordsOf(table_), {{t.expr.get(), t.condition.get(), keys.get()}}, {});
    const unsigned char* k = nullptr;
    quint32 r = 0;
    for (const NsxEntry& e : stored)
        if (!keys->next(k, r) || e.recNo != r || std::memcmp(e.key.constData(), k, size_t(keys->keySize())) != 0)
            return false;
    return !keys->next(k, r);
}

// The table is not ours alone and the file says a session did not end.
// Sessions whose process is still at work are not a crash; when one is
// missing (a writer was killed or failed) its last change may be missing
// from the tags, and they are checked against the records before use.
void NsxIndex::checkWhileShared()
{
    const bool lost = file_->changesLost();
    const int counted = file_->uncleanSessions();
    if (!lost && (counted == 0 || file_->liveSessions() >= counted))
        return;
    // Opens that meet the crash at once would each see the others holding
    // the table: the first to take the turn checks, and repairs once the
    // others have stepped back.
    takeRepairTurn();
    struct Turn {
        Table& t;
        ~Turn() { t.giveRepairTurn(); }
    } turn{table_};
    if (!lost)
        table_.settleTornRecords(); // a torn record is no stale key
    NsxFile::HeaderFields checked;
    const QString stale = lost ? QStringLiteral("*") : staleTag(&checked);
    if (stale.isEmpty()) {
        // Sound: the dead writers' sessions go from the mark (the file
        // unchanged since the check), so that the next open, here or on
        // another workstation, is as fast as a clean one.
        file_->settleChecked(checked);
        return;
    }
    if (!table_.isReadOnly() && table_.holdAloneWaiting()) {
        repairHeldAlone();
        return;
    }
    if (lost)
        throw StaleIndex(QStringLiteral("El índice de la tabla \"%1\" no está al día: le faltan claves tras un fallo "
                                        "de escritura. Hay que cerrar la tabla en los demás puestos y ventanas para "
                                        "que se pueda reparar al abrirla de nuevo, o regenerar los índices.")
                             .arg(table_.path()));
    talvex::ProgramLog::write(QStringLiteral("Índice \"%1\": la etiqueta %2 no está al día tras una sesión que no terminó; "
                            "la tabla está abierta en otro puesto y no se puede reparar.")
                 .arg(file_->path(), stale));
    throw StaleIndex(
        QStringLiteral("El índice de la tabla \"%1\" no está al día: otro puesto dejó de escribir en ella sin "
                       "terminar. Hay que cerrar la tabla en los demás puestos para que se pueda reparar al "
                       "abrirla de nuevo.")
            .arg(table_.path()));
}

void NsxIndex::takeRepairTurn()
{
    if (table_.takeRepairTurn())
        return;
    throw RepairElsewhere(QStringLiteral("Otro puesto está reparando el índice de la tabla \"%1\" tras un cierre "
                                         "incorrecto. Se podrá abrir en cuanto termine.")
                              .arg(table_.path()));
}

// The first tag that disagrees with the records, or "".  Read-only: under
// the index read lock (no key changes meanwhile), records another process
// holds locked (a change in flight: its keys follow once it is written)
// are left out.
QString NsxIndex::staleTag(NsxFile::HeaderFields* seen)
{
    NsxFile::Lock lock(*file_, false);
    if (seen)
        *seen = file_->headerFields();
    const quint32 count = table_.recCount();
    for (const auto& t : tags_) {
        std::vector<NsxEntry> stored;
        try {
            file_->verify(t->fileTag);
            stored = file_->walk(t->fileTag);
        } catch (const talvex::EMessageAbort&) {
            return t->info.name;
        }
        if (t->info.unique) {
            // Which record of a key is in depends on all the others: checked whole.
            bool agree = false;
            try {
                agree = tagAgrees(*t);
            } catch (const talvex::EMessageAbort&) {
            }
            if (!agree)
                return t->info.name;
            continue;
        }
        auto inFlight = [&](quint32 r) { return r >= 1 && r <= count && table_.recordLockedElsewhere(r); };
        std::vector<qint32> at(size_t(count) + 1, -1);
        for (size_t i = 0; i < stored.size(); ++i) {
            const quint32 r = stored[i].recNo;
            if (r == 0 || r > count || at[r] >= 0) {
                if (!inFlight(r))
                    return t->info.name;
                continue;
            }
            at[r] = qint32(i);
        }
        QByteArray key;
        char fixed[KeyExpr::kMaxKeySize];
        const int ks = t->info.keySize;
        const bool agree = forEachRecord(
            recordsOf(table_),
            [&](quint32 rec, const char* raw) {
                const RawView view(table_.fields(), raw, rec);
                bool agrees;
                if (t->includes(view)) {
                    const char* k = fixed;
                    if (!t->expr->keyFromRaw(raw, fixed)) {
                        t->expr->key(view, key, raw);
                        k = key.constData();
                    }
                    agrees = at[rec] >= 0 && std::memcmp(stored[size_t(at[rec])].key.constData(), k, size_t(ks)) == 0;
                } else {
                    agrees = at[rec] < 0;
                }
                return agrees || inFlight(rec);
            },
            [](quint32) {});
        if (!agree)
            return t->info.name;
    }
    return {};
}

int NsxIndex::indexTag(const QString& file, const QString& tag, const QString& expression, int option,
                       bool descending, const QString& condition, const Progress& progress)
{
    requireOpen("NsxIndex::indexTag");
    lastError_.clear();
    const QString path = structuralPath(table_.path());
    if (!file.trimmed().isEmpty()) {
        QString given = file.trimmed();
        if (QFileInfo(given).suffix().isEmpty())
            given += QStringLiteral(".NSX");
        if (QFileInfo(given).isRelative())
            given = QFileInfo(table_.path()).dir().filePath(given);
        if (QFileInfo(given).absoluteFilePath().compare(QFileInfo(path).absoluteFilePath(), Qt::CaseInsensitive) != 0)
            throw talvex::EParamError(QStringLiteral("NsxIndex::indexTag"),
                                      QStringLiteral("sólo se admite el índice estructural (%1)").arg(file));
    }
    const QString name = tag.trimmed().toUpper();
    if (name.isEmpty() || name.size() > 11 || talvex::Cp1252::encode(name).size() != name.size()) {
        lastError_ = QStringLiteral("Nombre de etiqueta incorrecto \"%1\"").arg(tag);
        return 0;
    }
    std::unique_ptr<KeyExpr> expr;
    std::unique_ptr<Query> cond;
    try {
        expr = std::make_unique<KeyExpr>(expression.trimmed(), table_);
        if (!condition.trimmed().isEmpty())
            cond = std::make_unique<Query>(condition.trimmed(), table_);
    } catch (const talvex::EMessageAbort& e) {
        lastError_ = e.message();
        return 0;
    }
    if (progress)
        progress(0);
    const ReturnMemoryAtEnd release;
    auto entries = sorterFor(*expr, option == 1, sortMemory(), QFileInfo(path).path());
    collectKeys(table_, recordsOf(table_), {{expr.get(), cond.get(), entries.get()}}, progress);
    const QString current = indexName();
    if (!file_) {
        cursor_.reset();
        auto created = NsxFile::create(path, !table_.isExclusive());
        created->lockWholeFile();
        file_ = std::move(created);
    }
    NsxTagInfo info;
    info.name = name;
    info.expression = expression.trimmed();
    info.condition = condition.trimmed();
    info.keySize = expr->keySize();
    info.keyType = quint16(expr->keyType());
    info.unique = option == 1;
    info.descending = descending;
    info.flags = 0; // 0x01 would make the other engines read a partial tag
    cursor_.reset();
    int fileTag;
    try {
        fileTag = file_->addTag(info, *entries);
    } catch (...) {
        // The tags are as before: so is the order.
        if (!current.isEmpty())
            setIndexName(current);
        throw;
    }
    if (!(table_.headerFlags() & 0x01) && !table_.isReadOnly())
        table_.setHeaderFlags(quint8(table_.headerFlags() | 0x01));
    loadTags();
    if (!current.isEmpty())
        setIndexName(current);
    if (progress)
        progress(100);
    return fileTag + 1;
}

void NsxIndex::buildFile(const QString& path, const std::vector<TagDef>& defs, const std::vector<bool>& unique,
                         const std::vector<bool>& descending, const Progress& progress, const NewRecords* from)
{
    const ReturnMemoryAtEnd release;
    auto file = NsxFile::create(path, false);
    // Every tag's keys in one pass over the records, then one tree after another.
    std::vector<std::unique_ptr<KeyExpr>> exprs;
    std::vector<std::unique_ptr<Query>> conds;
    std::vector<std::unique_ptr<NsxKeySorter>> sorters;
    std::vector<KeyCollect> collect;
    const size_t budget = std::max<size_t>(sortMemory() / defs.size(), 64 << 10);
    const QString tempDir = QFileInfo(path).path();
    for (size_t i = 0; i < defs.size(); ++i) {
        exprs.push_back(std::make_unique<KeyExpr>(defs[i].expression, table_));
        conds.push_back(defs[i].condition.trimmed().isEmpty() ? nullptr
                                                              : std::make_unique<Query>(defs[i].condition, table_));
        sorters.push_back(sorterFor(*exprs.back(), unique[i], budget, tempDir));
        collect.push_back({exprs.back().get(), conds.back().get(), sorters.back().get()});
    }
    if (progress)
        progress(0);
    collectKeys(table_, from ? recordsOf(table_, *from) : recordsOf(table_), collect, progress);
    for (size_t i = 0; i < defs.size(); ++i) {
        NsxTagInfo info;
        info.name = defs[i].name;
        info.expression = defs[i].expression;
        info.condition = defs[i].condition;
        info.keySize = exprs[i]->keySize();
        info.keyType = quint16(exprs[i]->keyType());
        info.unique = unique[i];
        info.descending = descending[i];
        info.flags = 0;
        file->addTag(info, *sorters[i]);
        sorters[i].reset();
        // Each tag ends a step; the next one's keys are already gathered.
        if (progress) {
            progress(100);
            if (i + 1 < defs.size())
                progress(90);
        }
    }
    if (!file->endSession())
        throw talvex::EMessageAbort(QStringLiteral("No se puede escribir el índice \"%1\"").arg(path));
    file->sync();
}

void NsxIndex::swapIn(const QString& tmpPath)
{
    putInPlace(tmpPath);
    reopenSwapped();
}

void NsxIndex::putInPlace(const QString& tmpPath)
{
    const QString path = structuralPath(table_.path());
    // The new file takes the old one's name while the old is still open: its
    // session ends only after, on a file no longer in the folder. Ended
    // before, a kill between the two left the old index under its name with
    // no unclean mark, stale for the packed or zapped records.
    if (const int err = renameFile(tmpPath, path)) {
        QFile::remove(tmpPath);
        throw talvex::EMessageAbort(QStringLiteral("No se puede sustituir el índice \"%1\": %2")
                                        .arg(path, talvex::SystemReason(err)));
    }
}

void NsxIndex::reopenSwapped()
{
    const QString current = indexName();
    const QByteArray low = scopeLow_, high = scopeHigh_;
    const QString lowText = scopeLowText_, highText = scopeHighText_;
    try {
        close();
    } catch (...) {
        // What the replaced file failed to write no longer matters: it is gone.
    }
    open();
    if (!current.isEmpty())
        setIndexName(current);
    scopeLow_ = low;
    scopeHigh_ = high;
    scopeLowText_ = lowText;
    scopeHighText_ = highText;
}

QString NsxIndex::buildTemporary(const Progress& progress, const NewRecords* from)
{
    std::vector<TagDef> defs;
    std::vector<bool> unique, descending;
    for (const auto& t : tags_) {
        defs.push_back({t->info.name, t->info.expression, t->info.condition});
        unique.push_back(t->info.unique);
        descending.push_back(t->info.descending);
    }
    if (defs.empty())
        return {};
    const QString tmp = table_.indexTempPath();
    try {
        buildFile(tmp, defs, unique, descending, progress, from);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    return tmp;
}

void NsxIndex::reindex(const Progress& progress)
{
    requireOpen("NsxIndex::reindex");
    // Records that writers gone left torn are set right before a key is
    // worked out of them (those locked by live writers are theirs).
    table_.settleTornRecords();
    const QString tmp = buildTemporary(progress, nullptr);
    if (!tmp.isEmpty())
        swapIn(tmp);
}

void NsxIndex::prepareRebuild(Table&, const NewRecords& records)
{
    rebuildAbandoned(table_);
    if (file_)
        prepared_ = buildTemporary({}, &records);
}

void NsxIndex::rebuildAbandoned(Table&) noexcept
{
    if (prepared_.isEmpty())
        return;
    QFile::remove(prepared_);
    prepared_.clear();
}

void NsxIndex::followNewRecords(const QString& what)
{
    const QString tmp = std::exchange(prepared_, QString());
    if (tmp.isEmpty())
        return;
    if (!file_) {
        QFile::remove(tmp);
        return;
    }
    try {
        putInPlace(tmp);
    } catch (const talvex::Exception& e) {
        // The table holds the new records and this file still names the
        // old: marked so (it is never marked clean, and the next open that
        // has the table alone builds it anew), then built again from the
        // new records at once.  Until a new file is in, no seek and no move
        // in key order uses it.
        const QString why = e.message();
        file_->loseChanges(why);
        staleAfter_ = what;
        try {
            reindex();
        } catch (const talvex::Exception&) {
            throw talvex::EMessageAbort(
                QStringLiteral("El índice de la tabla \"%1\" no se ha podido rehacer tras %2 (%3): no se usará; "
                               "hay que regenerar los índices, o se regenerará al abrir la tabla de nuevo.")
                    .arg(table_.path(), what, why));
        }
        talvex::ProgramLog::write(QStringLiteral("Índice \"%1\": no se pudo sustituir tras %2 (%3); regenerado a "
                                                 "partir de los registros de la tabla.")
                                      .arg(structuralPath(table_.path()), what, why));
        return;
    }
    reopenSwapped();
}

void NsxIndex::afterZap(Table&)
{
    followNewRecords(QStringLiteral("vaciarla"));
}

void NsxIndex::afterPack(Table&)
{
    followNewRecords(QStringLiteral("compactarla"));
}

void NsxIndex::tableClosing(Table&)
{
    close();
}

// ---------------------------------------------------------------- maintenance

void NsxIndex::beforeChange(Table&, const RecordChange&)
{
    followFailure_.clear();
    // Counted as unclean before the record changes on disk: a process killed
    // between the record and its keys leaves the mark for the next opener.
    if (file_ && !tags_.empty())
        file_->beginSession();
}

void NsxIndex::beforeRebuild(Table&)
{
    if (file_)
        file_->beginSession();
}

void NsxIndex::afterChange(Table& table, const RecordChange& c)
{
    if (!file_ || tags_.empty())
        return;
    try {
        updateKeys(table, c);
    } catch (const talvex::EMessageAbort& e) {
        file_->keepUnclean();
        followFailure_ = e.message();
        throw;
    } catch (...) {
        file_->keepUnclean();
        followFailure_.clear();
        throw;
    }
}

void NsxIndex::changeNotFollowed(Table&, const RecordChange&)
{
    // The table could not put the record back: the keys of the file are
    // not the record's.
    if (file_)
        file_->loseChanges(followFailure_);
}

void NsxIndex::refuseIfBehind() const
{
    if (!staleAfter_.isEmpty())
        throw talvex::EMessageAbort(QStringLiteral("El índice \"%1\" es el de la tabla antes de %2: no se puede buscar "
                                                   "en él ni recorrer la tabla en su orden. Hay que regenerar los "
                                                   "índices.")
                                        .arg(file_->path(), staleAfter_));
    if (!file_->changesLost())
        return;
    const QString lost = file_->lostReason();
    const QString reason = lost.isEmpty() ? QStringLiteral("falló una escritura") : lost;
    throw talvex::EMessageAbort(QStringLiteral("El índice \"%1\" no está al día con la tabla tras un fallo de escritura "
                                               "(%2): le faltan claves de registros y no se puede buscar en él. "
                                               "Hay que regenerar los índices.")
                                    .arg(file_->path(), reason));
}

void NsxIndex::refuseIfStale() const
{
    if (!staleAfter_.isEmpty())
        refuseIfBehind();
}

void NsxIndex::updateKeys(Table& table, const RecordChange& c)
{
    // An append's keys may be held back (a file used alone): its level
    // leaves the keys already held so.
    std::optional<NsxFile::Lock> lock;
    if (c.kind == ChangeKind::Append)
        lock.emplace(*file_, NsxFile::Lock::Appending{});
    else
        lock.emplace(*file_, true);
    if (file_->tagCount() != int(tags_.size())) {
        // Another process added or removed a tag: maintain what the file has now.
        const QString current = indexName();
        loadTags();
        order_ = 0;
        cursor_.reset();
        if (!current.isEmpty() && std::any_of(tags_.begin(), tags_.end(), [&](const auto& t) { return t->info.name == current; }))
            setIndexName(current);
        else if (table_.order() == this)
            table_.setOrder(nullptr);
    }
    const RecordBuffer now(table.fields(), c.newRecord, c.recNo);
    QByteArray oldKey, newKey;
    if (c.kind == ChangeKind::Append) {
        for (const auto& t : tags_) {
            if (!t->includes(now))
                continue;
            t->expr->key(now, newKey);
            if (t->info.unique)
                takeUnique(*t, newKey, c.recNo); // not held back: the next append looks for its key
            else
                file_->appendKey(t->fileTag, newKey, c.recNo);
        }
        lock->commit();
        return;
    }
    const RecordBuffer before(table.fields(), c.oldRecord, c.recNo);
    for (const auto& t : tags_) {
        const bool wasIn = t->includes(before);
        const bool isIn = t->includes(now);
        if (wasIn)
            t->expr->key(before, oldKey);
        if (isIn)
            t->expr->key(now, newKey);
        if (wasIn && isIn && oldKey == newKey)
            continue;
        if (t->info.unique) {
            if (wasIn)
                leaveUnique(table, *t, oldKey, c.recNo);
            if (isIn)
                takeUnique(*t, newKey, c.recNo);
            continue;
        }
        if (wasIn && !file_->removeKey(t->fileTag, oldKey, c.recNo) && !redoKeysOf(*t, c.recNo))
            throw talvex::EMessageAbort(
                QStringLiteral("El índice \"%1\" está dañado (la etiqueta %2 no tiene la clave del registro %3). "
                               "Hay que regenerar los índices.")
                    .arg(file_->path(), t->info.name)
                    .arg(c.recNo));
        if (isIn)
            file_->insertKey(t->fileTag, newKey, c.recNo);
    }
    lock->commit();
}

// A dead writer (its session counted, its process gone) may have written
// this record as other and died before the keys followed, or written it
// back and died so: each tag that is not unique loses the record's entry of
// other and gets the record's own.  Unique tags are left to the check of
// the next open that has the table alone.  The caller holds the record's
// lock, so no live writer is at its entries.
void NsxIndex::mendKeys(Table& table, quint32 recNo, const QByteArray& record, const QByteArray& other)
{
    if (!file_ || tags_.empty() || file_->changesLost() || file_->liveSessions() >= file_->uncleanSessions()
        || other.size() != record.size() || record == other)
        return;
    NsxFile::Lock lock(*file_, true);
    if (file_->tagCount() != int(tags_.size()))
        return;   // another process changed the tags: the next open alone checks them
    const RecordBuffer now(table.fields(), record, recNo);
    const RecordBuffer then(table.fields(), other, recNo);
    QByteArray key, otherKey;
    QStringList mended;
    for (const auto& t : tags_) {
        if (t->info.unique)
            continue;
        const bool isIn = t->includes(now);
        if (isIn)
            t->expr->key(now, key);
        bool changed = false;
        if (t->includes(then)) {
            t->expr->key(then, otherKey);
            if (!isIn || otherKey != key)
                changed = file_->removeKey(t->fileTag, otherKey, recNo);
        }
        if (isIn && !NsxCursor(*file_, t->fileTag, NsxCursor::Order::Tree).seekEntry(key, recNo)) {
            file_->insertKey(t->fileTag, key, recNo);
            changed = true;
        }
        if (changed)
            mended << t->info.name;
    }
    lock.commit();
    if (!mended.isEmpty())
        talvex::ProgramLog::write(QStringLiteral("Índice \"%1\", etiquetas %2: las claves del registro %3 eran las de "
                                                 "otra versión tras una sesión que no terminó; se han rehecho.")
                                      .arg(file_->path(), mended.join(QStringLiteral(", ")))
                                      .arg(recNo));
}

// The record's key is not in the tag.  After a writer that died between a
// record and its keys (its session counted, its process gone), the tag holds
// the record's entries of before that write (or none, for an append): the
// change in hand holds the record's lock, so no live writer is at them, and
// they go (the caller puts in the record's key).  False without a dead
// writer: the index is damaged.
bool NsxIndex::redoKeysOf(const Tag& t, quint32 recNo)
{
    if (file_->changesLost() || file_->liveSessions() >= file_->uncleanSessions())
        return false;
    for (const NsxEntry& e : file_->walk(t.fileTag, false))
        if (e.recNo == recNo)
            file_->removeKey(t.fileTag, e.key, recNo);
    talvex::ProgramLog::write(QStringLiteral("Índice \"%1\", etiqueta %2: la clave del registro %3 no era la de su "
                                             "versión tras una sesión que no terminó; se ha rehecho.")
                                  .arg(file_->path(), t.info.name)
                                  .arg(recNo));
    return true;
}

// A unique tag holds what a build gives: one entry a key, that of the
// lowest-numbered record with the key (within the tag's condition).  A record
// that takes a key takes its entry when it has none or a higher record holds
// it; a record that leaves a key gives its entry, if it held it, to the next
// record with the key, found among the records.

quint32 NsxIndex::uniqueEntryOf(const Tag& t, const QByteArray& key)
{
    NsxCursor c(*file_, t.fileTag, NsxCursor::Order::Tree);
    return c.seek(key) ? c.recNo() : 0;
}

quint32 NsxIndex::firstRecordWith(Table& table, const Tag& t, const QByteArray& key, quint32 except)
{
    quint32 found = 0;
    QByteArray other;
    char fixed[KeyExpr::kMaxKeySize];
    const size_t ks = size_t(t.info.keySize);
    forEachRecord(
        recordsOf(table),
        [&](quint32 rec, const char* raw) {
            if (rec == except)
                return true;
            const RawView view(table.fields(), raw, rec);
            if (!t.includes(view))
                return true;
            const char* k = fixed;
            if (!t.expr->keyFromRaw(raw, fixed)) {
                t.expr->key(view, other, raw);
                k = other.constData();
            }
            if (std::memcmp(k, key.constData(), ks) != 0)
                return true;
            found = rec;
            return false;
        },
        [](quint32) {});
    return found;
}

void NsxIndex::takeUnique(const Tag& t, const QByteArray& key, quint32 recNo)
{
    const quint32 holder = uniqueEntryOf(t, key);
    if (holder != 0 && holder <= recNo)
        return;
    if (holder != 0)
        file_->removeKey(t.fileTag, key, holder);
    file_->insertKey(t.fileTag, key, recNo);
}

void NsxIndex::leaveUnique(Table& table, const Tag& t, const QByteArray& key, quint32 recNo)
{
    // The record's entry goes if it has one; a key then left without an
    // entry (or found without one: a tag kept otherwise) gets that of the
    // next record with it.
    file_->removeKey(t.fileTag, key, recNo);
    if (uniqueEntryOf(t, key) != 0)
        return;
    if (const quint32 next = firstRecordWith(table, t, key, recNo))
        file_->insertKey(t.fileTag, key, next);
}

// ---------------------------------------------------------------- order

QString NsxIndex::indexName() const
{
    return order_ > 0 ? tags_[size_t(order_ - 1)]->info.name : QString();
}

void NsxIndex::setIndexName(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n.isEmpty()) {
        setOrder(0);
        return;
    }
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i]->info.name.toUpper() == n) {
            setOrder(int(i) + 1);
            return;
        }
    throw talvex::EMessageAbort(QStringLiteral("La tabla \"%1\" no tiene el índice \"%2\"").arg(table_.path(), name));
}

void NsxIndex::setOrder(int order)
{
    if (order < 0 || order > int(tags_.size()))
        throw talvex::EParamError(QStringLiteral("NsxIndex::setOrder"), QStringLiteral("orden %1").arg(order));
    if (order != order_) {
        scopeLow_.clear();
        scopeHigh_.clear();
        scopeLowText_.clear();
        scopeHighText_.clear();
    }
    order_ = order;
    if (order == 0) {
        cursor_.reset();
        if (table_.order() == this)
            table_.setOrder(nullptr);
        return;
    }
    cursor_ = std::make_unique<NsxCursor>(*file_, tags_[size_t(order - 1)]->fileTag);
    table_.setOrder(this);
}

QString NsxIndex::indexKey() const
{
    return order_ > 0 ? tags_[size_t(order_ - 1)]->info.expression : QString();
}

QByteArray NsxIndex::keyBytes() const
{
    if (order_ == 0 || !table_.isOpen() || table_.eof())
        return {};
    return tags_[size_t(order_ - 1)]->expr->key(table_);
}

QString NsxIndex::keyData() const
{
    return talvex::Cp1252::decode(keyBytes());
}

// Low and high in the tag's order: a descending tag's low bound is the
// greater key.
bool NsxIndex::inScope(const QByteArray& key, bool checkLow, bool checkHigh) const
{
    if (order_ == 0)
        return true;
    const NsxTagInfo& info = tags_[size_t(order_ - 1)]->info;
    auto cmp = [&](const QByteArray& bound) {
        const int n = int(std::min(bound.size(), key.size()));
        const int c = NsxFile::compareKeys(reinterpret_cast<const unsigned char*>(key.constData()),
                                           reinterpret_cast<const unsigned char*>(bound.constData()), n, info.keyType);
        return info.descending ? -c : c;
    };
    if (checkLow && !scopeLow_.isEmpty() && cmp(scopeLow_) < 0)
        return false;
    if (checkHigh && !scopeHigh_.isEmpty() && cmp(scopeHigh_) > 0)
        return false;
    return true;
}

bool NsxIndex::positionOn(quint32 recNo)
{
    // After a change the record may have moved: find it by its key now.
    if (cursor_->valid() && cursor_->recNo() == recNo && cursor_->fresh())
        return true;
    const Tag& t = *tags_[size_t(order_ - 1)];
    const RecordBuffer rec(table_.fields(), table_.recordBytes(recNo), recNo);
    const QByteArray key = t.expr->key(rec);
    if (!t.includes(rec)) {
        cursor_->seek(key);
        return false;
    }
    return cursor_->seekEntry(key, recNo);
}

quint32 NsxIndex::first(Table&)
{
    if (!cursor_)
        return 0;
    refuseIfStale();
    const bool ok = scopeLow_.isEmpty() ? cursor_->first() : (cursor_->seek(scopeLow_), cursor_->valid());
    followTree();
    if (!ok || !inScope(cursor_->key(), true, true))
        return 0;
    return cursor_->recNo();
}

quint32 NsxIndex::last(Table&)
{
    if (!cursor_)
        return 0;
    refuseIfStale();
    const bool ok = scopeHigh_.isEmpty() ? cursor_->last() : cursor_->seekLastNotAbove(scopeHigh_);
    followTree();
    if (!ok || !inScope(cursor_->key(), true, true))
        return 0;
    return cursor_->recNo();
}

quint32 NsxIndex::next(Table&, quint32 recNo)
{
    if (!cursor_ || recNo == 0)
        return 0;
    refuseIfStale();
    const bool ok = positionOn(recNo) ? cursor_->next() : cursor_->valid();
    followTree();
    if (!ok || !inScope(cursor_->key(), false, true))
        return 0;
    return cursor_->recNo();
}

quint32 NsxIndex::prior(Table&, quint32 recNo)
{
    if (!cursor_ || recNo == 0)
        return 0;
    refuseIfStale();
    bool ok;
    if (positionOn(recNo))
        ok = cursor_->prior();
    else
        ok = cursor_->valid() ? cursor_->prior() : cursor_->last();
    followTree();
    if (!ok || !inScope(cursor_->key(), true, false))
        return 0;
    return cursor_->recNo();
}

// ---------------------------------------------------------------- seek, scope

QByteArray NsxIndex::seekValue(const QString& key) const
{
    const Tag& t = *tags_[size_t(order_ - 1)];
    switch (t.expr->keyType()) {
    case KeyExpr::KeyType::Numeric:
        return KeyExpr::encodeDouble(key.trimmed().toDouble());
    case KeyExpr::KeyType::Date:
        return KeyExpr::encodeDouble(KeyExpr::julianDay(key.trimmed().toLatin1()));
    default:
        return talvex::Cp1252::encode(key).left(t.info.keySize);
    }
}

bool NsxIndex::seek(const QString& key)
{
    requireOpen("NsxIndex::seek");
    if (order_ == 0)
        throw talvex::EMessageAbort(QStringLiteral("La tabla \"%1\" no tiene índice activo").arg(table_.path()));
    return seekBytes(seekValue(key));
}

// Records read by blocks in a StableReads span follow the tree: when it was
// read again (another open changed it), so are they.
void NsxIndex::followTree()
{
    if (file_->generation() != treeGeneration_) {
        treeGeneration_ = file_->generation();
        table_.refreshStable();
    }
}

void NsxIndex::refreshStable()
{
    if (file_)
        file_->setStableSpan(0);
}

bool NsxIndex::seekBytes(const QByteArray& keyIn)
{
    requireOpen("NsxIndex::seek");
    if (order_ == 0)
        throw talvex::EMessageAbort(QStringLiteral("La tabla \"%1\" no tiene índice activo").arg(table_.path()));
    // An index that lost keys would miss records in silence.
    refuseIfBehind();
    const Tag& t = *tags_[size_t(order_ - 1)];
    const Environment& env = table_.environment();
    QByteArray key = keyIn.left(t.info.keySize);
    if (env.exact && t.info.keyType == quint16(KeyExpr::KeyType::Char))
        key = key.leftJustified(t.info.keySize, ' ');
    if (table_.state() != Table::State::Browse)
        table_.post();
    // Records other processes appended are counted when the index leads
    // past the known count (recordBytes) or the seek fails (go).
    file_->setStableSpan(table_.stableSpan());
    cursor_->seek(key);
    followTree();
    // The seek read the index's header again: another open may have lost
    // keys meanwhile.
    refuseIfBehind();
    // Skip what navigation would not show; stay inside the scope.
    QByteArray bytes;
    while (cursor_->valid()) {
        if (!inScope(cursor_->key(), true, true)) {
            table_.go(0);
            return false;
        }
        const quint32 r = cursor_->recNo();
        bytes = table_.landingBytes(r);
        bool visible = !(env.deleted && !bytes.isEmpty() && deletedFlag(bytes[0]));
        if (visible && table_.filter()) {
            const RecordBuffer rec(table_.fields(), bytes, r);
            visible = table_.filter()(rec);
        }
        if (visible)
            break;
        cursor_->next();
    }
    if (!cursor_->valid()) {
        table_.go(0);
        return false;
    }
    const bool found = NsxFile::compareKeys(reinterpret_cast<const unsigned char*>(cursor_->key().constData()),
                                            reinterpret_cast<const unsigned char*>(key.constData()),
                                            int(key.size()), t.info.keyType) == 0;
    if (found || env.softSeek) {
        table_.goRead(cursor_->recNo(), std::move(bytes));
        return found;
    }
    table_.go(0);
    return false;
}

void NsxIndex::setScope(const QString& low, const QString& high)
{
    scopeLowText_ = low;
    scopeHighText_ = high;
    if (low.isEmpty() && high.isEmpty()) {
        scopeLow_.clear();
        scopeHigh_.clear();
        return;
    }
    if (order_ == 0)
        throw talvex::EMessageAbort(QStringLiteral("La tabla \"%1\" no tiene índice activo").arg(table_.path()));
    scopeLow_ = seekValue(low);
    scopeHigh_ = seekValue(high.isEmpty() ? low : high);
}

QString NsxIndex::getScope(int which) const
{
    return which == 0 ? scopeLowText_ : scopeHighText_;
}

void NsxIndex::setQuery(const QString& text)
{
    requireOpen("NsxIndex::setQuery");
    if (text.trimmed().isEmpty()) {
        query_.reset();
        table_.setFilter({});
        return;
    }
    auto q = std::make_shared<Query>(text, table_);
    query_ = q;
    table_.setFilter([q](const RecordView& r) { return q->matches(r); });
}

QString NsxIndex::query() const
{
    return query_ ? query_->text() : QString();
}

} // namespace xbase
