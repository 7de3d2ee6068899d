#include "platform/db/UndoJournal.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/DbfHeader.h"
#include "platform/xbase/RecordLocked.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <cerrno>

namespace db::undo {

namespace {

constexpr char kMagic[] = "TVXUNDO1";
constexpr qint64 kMagicSize = 8;
constexpr qint64 kWriterLock = 0x7FFFFFFF;
// Held by whoever plays a journal whose writer is gone, for the whole play
// and taken before the writer's byte: a scope at work holds the writer's
// byte alone.
constexpr qint64 kPlayerLock = 0x7FFFFFFE;

void putU16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putBytes(QByteArray& out, const QByteArray& bytes)
{
    putU32(out, quint32(bytes.size()));
    out.append(bytes);
}

// Reads a record body; any read past its end sets ok to false.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    quint16 u16() { return quint16(number(2)); }
    quint32 u32() { return quint32(number(4)); }
    quint8 u8() { return quint8(number(1)); }
    QByteArray bytes()
    {
        const quint32 n = u32();
        if (!ok_ || qint64(n) > bytes_.size() - pos_) {
            ok_ = false;
            return {};
        }
        QByteArray b = bytes_.mid(pos_, n);
        pos_ += n;
        return b;
    }

private:
    quint64 number(int size)
    {
        if (!ok_ || bytes_.size() - pos_ < size) {
            ok_ = false;
            return 0;
        }
        quint64 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | quint8(bytes_[pos_ + i]);
        pos_ += size;
        return v;
    }

    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

bool flagDeleted(char c) { return c == '*' || c == 'D'; }

// The memo of record recNo, read as bytes before: as the file holds it now
// (another workstation may have changed the record and freed its blocks).
QByteArray memoContents(const xbase::Table& t, quint32 recNo, QByteArray record, int field)
{
    const xbase::FieldInfo& f = t.fields()[field];
    const xbase::SmtPointer ptr = xbase::SmtPointer::decode(record.constData() + f.offset);
    if (ptr.state == xbase::SmtPointer::State::NeverSet || ptr.length == 0 || !t.memo())
        return {};
    return t.memoOf(recNo, record, field);
}

bool sameField(const QByteArray& a, const QByteArray& b, const xbase::FieldInfo& f)
{
    return std::equal(a.begin() + f.offset, a.begin() + f.offset + f.width, b.begin() + f.offset);
}

// The record holds what it held before the edit: the change never reached
// the file, or was undone already.
bool asBefore(const xbase::Table& t, const QByteArray& current, const Entry& e)
{
    if (current.size() != e.before.size() || flagDeleted(current[0]) != flagDeleted(e.before[0]))
        return false;
    const QVector<xbase::FieldInfo>& fields = t.fields();
    for (int i = 0; i < fields.size(); ++i) {
        const auto memo = std::find_if(e.memos.begin(), e.memos.end(), [i](const auto& m) { return m.first == i; });
        if (memo != e.memos.end()) {
            if (memoContents(t, e.recNo, current, i) != memo->second)
                return false;
        } else if (!sameField(current, e.before, fields[i])) {
            return false;
        }
    }
    return true;
}

// The record recNo, as before a change whose bytes were other: its index
// entries mended where a writer died before the keys followed
// (xbase::Table::mendKeys).  A record another process holds is left to its
// change, which mends them too.
void mendKeys(xbase::Table& t, quint32 recNo, const QByteArray& other)
{
    t.go(recNo);
    try {
        t.edit();
    } catch (const xbase::ERecordLocked&) {
        return;
    }
    try {
        t.mendKeys(other);
    } catch (...) {
        t.cancel();
        throw;
    }
    t.cancel();
}

QString changedMessage(quint32 recNo, const QString& table)
{
    return QStringLiteral("El registro %1 de la tabla %2 ha cambiado después y no se ha deshecho").arg(recNo).arg(table);
}

} // namespace

// --- Contents ---------------------------------------------------------------------

JournalContents JournalContents::parse(const QByteArray& bytes)
{
    JournalContents c;
    if (bytes.size() < kMagicSize || !bytes.startsWith(kMagic))
        return c;
    qsizetype pos = kMagicSize;
    while (bytes.size() - pos >= 5) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + pos);
        if (qint64(length) > bytes.size() - pos - 5)
            break;   // cut short by a kill: its change never started
        const char kind = bytes[pos + 4];
        const QByteArray body = bytes.mid(pos + 5, length);
        pos += 5 + length;
        Reader r(body);
        Entry e;
        switch (kind) {
        case 'T': {
            JournalTable t;
            t.encrypted = r.u8() != 0;
            t.fileName = QString::fromUtf8(r.bytes());
            if (r.ok())
                c.tables.push_back(t);
            break;
        }
        case 'E':
            e.kind = EntryKind::Edit;
            e.table = r.u16();
            e.recNo = r.u32();
            e.before = r.bytes();
            e.after = r.bytes();
            for (int n = r.u16(); n > 0 && r.ok(); --n) {
                const int field = r.u16();
                e.memos.emplace_back(field, r.bytes());
            }
            break;
        case 'A':
            e.kind = EntryKind::Append;
            e.table = r.u16();
            e.countBefore = r.u32();
            e.after = r.bytes();
            break;
        case 'D':
        case 'C':
            e.kind = EntryKind(kind);
            e.table = r.u16();
            e.recNo = r.u32();
            break;
        case 'R': {
            const quint32 entry = r.u32();
            const quint32 recNo = r.u32();
            if (r.ok() && entry < c.entries.size())
                c.entries[entry].recNo = recNo;
            break;
        }
        case 'U': {
            const quint32 entry = r.u32();
            if (r.ok() && entry < c.entries.size())
                c.entries[entry].undone = true;
            break;
        }
        case 'P': {
            const quint16 table = r.u16();
            if (r.ok() && table < c.tables.size())
                c.tables[table].played = true;
            break;
        }
        case 'X':
            c.finished = true;
            break;
        default:
            return c;
        }
        if (kind == 'E' || kind == 'A' || kind == 'D' || kind == 'C') {
            if (!r.ok() || e.table >= int(c.tables.size()))
                return c;
            c.entries.push_back(std::move(e));
        }
    }
    return c;
}

int JournalContents::tableOf(const QString& fileName) const
{
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i].fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool JournalContents::hasPending(int table, int fromEntry) const
{
    for (size_t i = size_t(std::max(fromEntry, 0)); i < entries.size(); ++i)
        if (entries[i].table == table && !entries[i].undone)
            return true;
    return false;
}

// --- File --------------------------------------------------------------------------

QString JournalFile::pattern()
{
    return QStringLiteral("TVXUNDO_*.UNJ");
}

void JournalFile::create(const QString& folder)
{
    const QDir dir(folder);
    for (int attempt = 0;; ++attempt) {
        const QString name = QStringLiteral("TVXUNDO_%1_%2.UNJ")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        try {
            file_.open(dir.filePath(name), xbase::FileHandle::Mode::CreateNew);
            path_ = dir.filePath(name);
            break;
        } catch (const talvex::EMessageAbort&) {
            if (attempt >= 3 || !QFile::exists(dir.filePath(name)))
                throw;   // not a clash of names: the folder refuses the file
        }
    }
    if (!file_.tryLock(kWriterLock, 1, xbase::FileHandle::LockKind::Write)) {
        file_.close();
        QFile::remove(path_);
        throw talvex::EMessageAbort(QStringLiteral("No se puede bloquear %1").arg(path_));
    }
    file_.writeAt(0, kMagic, kMagicSize);
    size_ = kMagicSize;
    entries_ = 0;
    tables_.clear();
}

bool JournalFile::openOrphan(const QString& path)
{
    try {
        // A journal of its own only: through a link its marks would be
        // written into a file elsewhere.
        file_.open(path, xbase::FileHandle::Mode::ReadWrite, xbase::FileHandle::Accept::Own);
    } catch (const xbase::EFileOpen& e) {
        if (e.error() == ENOENT)
            return false;   // removed meanwhile by whoever played it
        throw;
    }
    // Another workstation playing the journal is waited for (it ends, or
    // dies and leaves the rest to this one): going on meanwhile would show
    // or build on tables it has put back only in part.
    try {
        file_.lock(kPlayerLock, 1, xbase::FileHandle::LockKind::Write);
    } catch (...) {
        file_.close();
        throw;
    }
    if (!file_.tryLock(kWriterLock, 1, xbase::FileHandle::LockKind::Write)) {
        file_.close();
        return false;
    }
    path_ = path;
    size_ = file_.size();
    return true;
}

QByteArray JournalFile::readAll() const
{
    QByteArray bytes(qsizetype(file_.size()), Qt::Uninitialized);
    bytes.truncate(qsizetype(file_.readAt(0, bytes.data(), bytes.size())));
    return bytes;
}

void JournalFile::append(char kind, const QByteArray& body)
{
    QByteArray record;
    record.reserve(body.size() + 5);
    putU32(record, quint32(body.size()));
    record.append(kind);
    record.append(body);
    file_.writeAt(size_, record.constData(), record.size());
    size_ += record.size();
}

int JournalFile::table(const QString& fileName, bool encrypted)
{
    for (size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i] == fileName)
            return int(i);
    QByteArray body;
    body.append(char(encrypted ? 1 : 0));
    putBytes(body, fileName.toUtf8());
    append('T', body);
    tables_.push_back(fileName);
    return int(tables_.size()) - 1;
}

int JournalFile::addEdit(int table, quint32 recNo, const QByteArray& before, const QByteArray& after,
                         const std::vector<std::pair<int, QByteArray>>& memos)
{
    QByteArray body;
    qsizetype memoBytes = 0;
    for (const auto& m : memos)
        memoBytes += m.second.size() + 6;
    body.reserve(before.size() + after.size() + memoBytes + 20);
    putU16(body, quint16(table));
    putU32(body, recNo);
    putBytes(body, before);
    putBytes(body, after);
    putU16(body, quint16(memos.size()));
    for (const auto& m : memos) {
        putU16(body, quint16(m.first));
        putBytes(body, m.second);
    }
    append('E', body);
    return entries_++;
}

int JournalFile::addAppend(int table, quint32 countBefore, const QByteArray& after)
{
    QByteArray body;
    putU16(body, quint16(table));
    putU32(body, countBefore);
    putBytes(body, after);
    append('A', body);
    return entries_++;
}

int JournalFile::addFlag(EntryKind kind, int table, quint32 recNo)
{
    QByteArray body;
    putU16(body, quint16(table));
    putU32(body, recNo);
    append(char(kind), body);
    return entries_++;
}

void JournalFile::setRecNo(int entry, quint32 recNo)
{
    QByteArray body;
    putU32(body, quint32(entry));
    putU32(body, recNo);
    append('R', body);
}

void JournalFile::markUndone(int entry)
{
    QByteArray body;
    putU32(body, quint32(entry));
    append('U', body);
}

void JournalFile::markPlayed(int table)
{
    QByteArray body;
    putU16(body, quint16(table));
    append('P', body);
}

void JournalFile::finish()
{
    if (!file_.isOpen())
        return;
    // A player that opened the file before it goes finds it finished.
    try {
        append('X', {});
    } catch (const talvex::EMessageAbort&) {
    }
    QFile::remove(path_);
    file_.close();
}

void JournalFile::release()
{
    file_.close();
}

// --- Images ------------------------------------------------------------------------

QByteArray encipherImage(const std::optional<xbase::SixCipher::Key>& key, QByteArray record)
{
    if (key && record.size() > 1)
        xbase::SixCipher::encipher(*key, record.data() + 1, record.size() - 1);
    return record;
}

QByteArray decipherImage(const std::optional<xbase::SixCipher::Key>& key, QByteArray record)
{
    if (key && record.size() > 1)
        xbase::SixCipher::decipher(*key, record.data() + 1, record.size() - 1);
    return record;
}

// --- Undoing -----------------------------------------------------------------------

QStringList undoTable(JournalFile& journal, JournalContents& contents, int table, int from, xbase::Table& t,
                      const std::optional<xbase::SixCipher::Key>& key,
                      std::vector<std::pair<EntryKind, quint32>>* undone)
{
    QStringList changed;
    const QString name = contents.tables[size_t(table)].fileName;
    // What this undo wrote to a record: an older entry of the same record
    // finds it there instead of that entry's own after-image.
    std::map<quint32, QByteArray> written;
    const auto bytesOf = [&](quint32 recNo) -> std::optional<QByteArray> {
        if (recNo == 0 || recNo > t.recCount())
            return std::nullopt;
        return t.recordBytes(recNo);
    };
    const auto expectedAfter = [&](quint32 recNo, const QByteArray& image) {
        const auto w = written.find(recNo);
        return w != written.end() ? w->second : image;
    };
    for (int i = int(contents.entries.size()) - 1; i >= std::max(from, 0); --i) {
        Entry& e = contents.entries[size_t(i)];
        if (e.table != table || e.undone)
            continue;
        switch (e.kind) {
        case EntryKind::Edit: {
            const QByteArray before = decipherImage(key, e.before);
            const std::optional<QByteArray> current = bytesOf(e.recNo);
            if (!current || before.size() != t.header().recordLength)
                break;
            Entry plain = e;
            plain.before = before;
            if (*current == expectedAfter(e.recNo, decipherImage(key, e.after))) {
                t.go(e.recNo);
                t.edit();
                const QVector<xbase::FieldInfo>& fields = t.fields();
                for (int f = 0; f < fields.size(); ++f) {
                    const auto memo = std::find_if(e.memos.begin(), e.memos.end(), [f](const auto& m) { return m.first == f; });
                    if (memo != e.memos.end()) {
                        if (memo->second.isEmpty())
                            t.clearField(f);
                        else
                            t.putBlob(f, memo->second);
                    } else if (!xbase::isMemoType(fields[f].type, fields[f].width) && !sameField(*current, before, fields[f])) {
                        t.setRawField(f, before.mid(fields[f].offset, fields[f].width));
                    }
                }
                t.post();
                written[e.recNo] = t.currentRecord();
                if (undone)
                    undone->emplace_back(e.kind, e.recNo);
            } else if (!asBefore(t, *current, plain)) {
                changed << changedMessage(e.recNo, name);
            } else {
                // As before the edit: it never reached the file, or a player
                // of this journal put it back and died before the keys
                // followed, which the indexes mend (a writer that holds the
                // record now mends them with its own change).
                mendKeys(t, e.recNo, decipherImage(key, e.after));
            }
            break;
        }
        case EntryKind::Append: {
            const QByteArray after = decipherImage(key, e.after);
            quint32 recNo = e.recNo;
            if (recNo == 0) {
                // Killed before the number was noted: the first live record
                // after the count it started from that holds what it wrote.
                const quint32 count = t.recCount();
                for (quint32 r = e.countBefore + 1; r <= count && recNo == 0; ++r)
                    if (t.recordBytes(r) == after)
                        recNo = r;
            }
            const std::optional<QByteArray> current = bytesOf(recNo);
            if (!current)
                break;
            if (flagDeleted((*current)[0])) {
                // Undone already, perhaps by a player that died before the
                // keys of the record appended were in.
                if (current->mid(1) == after.mid(1))
                    mendKeys(t, recNo, after);
                break;
            }
            if (*current == expectedAfter(recNo, after)) {
                t.go(recNo);
                t.deleteRecord();
                // Appended by a writer that died before its keys were in.
                mendKeys(t, recNo, after);
                written[recNo] = t.recordBytes(recNo);
                if (undone)
                    undone->emplace_back(e.kind, recNo);
            } else {
                changed << changedMessage(recNo, name);
            }
            break;
        }
        case EntryKind::Delete:
        case EntryKind::Recall: {
            const std::optional<QByteArray> current = bytesOf(e.recNo);
            if (!current)
                break;
            const bool deletedNow = flagDeleted((*current)[0]);
            if (e.kind == EntryKind::Delete && deletedNow) {
                t.go(e.recNo);
                t.recall();
            } else if (e.kind == EntryKind::Recall && !deletedNow) {
                t.go(e.recNo);
                t.deleteRecord();
            } else {
                break;
            }
            written[e.recNo] = t.recordBytes(e.recNo);
            if (undone)
                undone->emplace_back(e.kind, e.recNo);
            break;
        }
        }
        journal.markUndone(i);
        e.undone = true;
    }
    return changed;
}

} // namespace db::undo
