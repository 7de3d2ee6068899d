#include "platform/xbase/RecordJournal.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/RecordView.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace xbase {

namespace {

// "TVX" and the entry's kind: 'o' back to the old image, 'n' forward to
// the new one (the table's and the folder's identities apart, a 32-bit
// checksum); 'b' and 'f' the same of the build before (one identity of
// the table and its folder, a 64-bit checksum); 'B' and 'F' of the build
// before it (the identity without the folder), 'R' of the first build (no
// identity, played as 'B').
constexpr char kMagic[3] = { 'T', 'V', 'X' };
constexpr char kBack = 'o';
constexpr char kForward = 'n';
constexpr char kFolderBack = 'b';
constexpr char kFolderForward = 'f';
constexpr char kEarlierBack = 'B';
constexpr char kEarlierForward = 'F';
constexpr char kFirst = 'R';
constexpr int kEntryHead = RecordJournal::kEntryHead;
constexpr int kChecksumAt = 16;
// Entries of this build: the folder's identity after a 32-bit checksum.
constexpr int kFolderAt = 20;
// An entry names its record in its first 12 bytes.
constexpr int kNamesRecord = 12;
// How long a writer that holds a record's lock waits for a slot of that
// record's entry that another process is looking at: 200 x 5 ms.
constexpr int kSlotWaitSteps = 200;

void putLe16(char* p, quint32 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

void putLe32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

quint32 getLe(const char* p, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

// A 64-bit checksum of the entry with its checksum field (8 bytes, or the
// first 4 of them when short) taken as zero: a write of the entry cut short
// leaves bytes of an earlier one, which it tells apart.
quint64 entrySum(const char* p, qsizetype size, bool shortField = false)
{
    quint64 h = 0x243F6A8885A308D3ull ^ quint64(size);
    auto mix = [&h](quint64 w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 w = 0;
        if (i != kChecksumAt) {
            std::memcpy(&w, p + i, 8);
        } else if (shortField) {
            char word[8] = {};
            std::memcpy(word + 4, p + i + 4, 4);
            std::memcpy(&w, word, 8);
        }
        mix(w);
    }
    quint64 tail = 0;
    std::memcpy(&tail, p + i, size_t(size - i));
    mix(tail);
    h ^= h >> 32;
    return h;
}

// The 32-bit checksum of this build's entries.
quint32 shortSum(const char* p, qsizetype size)
{
    const quint64 h = entrySum(p, size, true);
    return quint32(h) ^ quint32(h >> 32);
}

} // namespace

QString RecordJournal::pathFor(const QString& dbfPath)
{
    const QFileInfo fi(dbfPath);
    const QString base = fi.suffix().isEmpty() ? dbfPath : fi.path() + QLatin1Char('/') + fi.completeBaseName();
    const bool lower = !fi.suffix().isEmpty() && fi.suffix() == fi.suffix().toLower();
    return base + (lower ? QStringLiteral(".trj") : QStringLiteral(".TRJ"));
}

namespace {

quint32 fnvAdd(quint32 h, const QByteArray& bytes)
{
    for (const char c : bytes)
        h = (h ^ quint8(c)) * 16777619u;
    return (h ^ 0xFFu) * 16777619u;
}

// The folder's inode number, eight bytes little-endian (zero when it cannot
// be read).
QByteArray folderBytes(const QFileInfo& fi)
{
    struct stat st {};
    quint64 folder = 0;
    if (::stat(QFile::encodeName(fi.absolutePath()).constData(), &st) == 0)
        folder = quint64(st.st_ino);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((folder >> (8 * i)) & 0xFF);
    return bytes;
}

// FNV-1a over the name, the field list and, when given, the folder's inode
// number.
quint32 identityHash(const QString& dbfPath, const QVector<FieldInfo>& fields, bool withFolder)
{
    quint32 h = 2166136261u;
    const QFileInfo fi(dbfPath);
    h = fnvAdd(h, fi.fileName().toUpper().toUtf8());
    for (const FieldInfo& f : fields)
        h = fnvAdd(h, f.name.toUpper().toUtf8() + f.type + char(f.width & 0xFF) + char(f.width >> 8) + char(f.decimals));
    if (withFolder)
        h = fnvAdd(h, folderBytes(fi));
    return h ? h : 1;
}

} // namespace

quint32 RecordJournal::identityOf(const QString& dbfPath, const QVector<FieldInfo>& fields)
{
    return identityHash(dbfPath, fields, true);
}

quint32 RecordJournal::earlierIdentityOf(const QString& dbfPath, const QVector<FieldInfo>& fields)
{
    return identityHash(dbfPath, fields, false);
}

quint32 RecordJournal::folderOf(const QString& dbfPath)
{
    return fnvAdd(2166136261u, folderBytes(QFileInfo(dbfPath)));
}

bool RecordJournal::present(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

RecordJournal::RecordJournal(const QString& path, const Owner& owner, bool shared, bool create)
    : owner_(owner),
      slotBytes_((kEntryHead + 2 * qint64(owner.recordLength) + kPage - 1) / kPage * kPage),
      shared_(shared)
{
    file_.open(path, create ? FileHandle::Mode::OpenOrCreate : FileHandle::Mode::ReadWrite, FileHandle::Accept::Own);
}

RecordJournal::~RecordJournal() = default;

bool RecordJournal::holds(int slot) const
{
    return std::find(held_.begin(), held_.end(), slot) != held_.end();
}

bool RecordJournal::sole() const
{
    struct stat st {};
    return ::fstat(file_.descriptor(), &st) == 0 && st.st_nlink == 1;
}

bool RecordJournal::firstReport(int slot, quint32 recNo)
{
    const std::pair<int, quint32> key(slot, recNo);
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end())
        return false;
    reported_.push_back(key);
    return true;
}

bool RecordJournal::kept(int slot) const
{
    return std::find(kept_.begin(), kept_.end(), slot) != kept_.end();
}

void RecordJournal::letGo(int slot) noexcept
{
    const auto it = std::find(held_.begin(), held_.end(), slot);
    if (it == held_.end())
        return;
    held_.erase(it);
    if (shared_)
        file_.unlock(lockOffset(slot), 1);
}

QByteArray RecordJournal::entryBytes(const Owner& owner, quint32 recNo, const QByteArray& before,
                                     const QByteArray& after, bool forward)
{
    QByteArray entry;
    fillEntry(entry, owner, recNo, before, after, forward);
    return entry;
}

void RecordJournal::fillEntry(QByteArray& entry, const Owner& owner, quint32 recNo, const QByteArray& before,
                              const QByteArray& after, bool forward)
{
    const qsizetype size = kEntryHead + 2 * qsizetype(owner.recordLength);
    entry.resize(size);
    char* p = entry.data();
    std::memset(p, 0, kEntryHead);
    std::memcpy(p, kMagic, 3);
    p[3] = forward ? kForward : kBack;
    putLe16(p + 4, quint32(owner.headerLength));
    putLe16(p + 6, quint32(owner.recordLength));
    putLe32(p + 8, recNo);
    putLe32(p + 12, owner.earlierIdentity);
    putLe32(p + kFolderAt, owner.folder);
    const int rl = owner.recordLength;
    for (const auto& [image, at] : { std::pair(&before, kEntryHead), std::pair(&after, kEntryHead + rl) }) {
        const qsizetype n = std::min<qsizetype>(image->size(), rl);
        std::memcpy(p + at, image->constData(), size_t(n));
        std::memset(p + at + n, ' ', size_t(rl - n));
    }
    putLe32(p + kChecksumAt, shortSum(p, size));
}

namespace {

// Bytes that begin an entry (of recNo when not 0), whatever its layout.
bool signedEntry(const char* p, quint32 recNo)
{
    const char kind = p[3];
    return std::memcmp(p, kMagic, 3) == 0
           && (kind == kBack || kind == kForward || kind == kFolderBack || kind == kFolderForward
               || kind == kEarlierBack || kind == kEarlierForward || kind == kFirst)
           && (recNo == 0 || getLe(p + 8, 4) == recNo);
}

} // namespace

bool RecordJournal::readEntry(const char* bytes, qint64 size, const Owner& owner, bool sole, Pending& out)
{
    if (size < kNamesRecord || !signedEntry(bytes, 0))
        return false;
    out.recNo = getLe(bytes + 8, 4);
    const char kind = bytes[3];
    out.forward = kind == kForward || kind == kFolderForward || kind == kEarlierForward;
    out.before.clear();
    out.after.clear();
    out.refused.clear();
    out.folder = Pending::Folder::This;
    const qint64 entrySize = kEntryHead + 2 * qint64(owner.recordLength);
    if (owner.recordLength <= 0 || int(getLe(bytes + 4, 2)) != owner.headerLength
        || int(getLe(bytes + 6, 2)) != owner.recordLength) {
        out.refused = QStringLiteral("es de otra estructura de la tabla");
        return true;
    }
    if (size < entrySize) {
        out.refused = QStringLiteral("está cortada");
        return true;
    }
    const bool thisBuild = kind == kBack || kind == kForward;
    const bool checks = thisBuild ? getLe(bytes + kChecksumAt, 4) == shortSum(bytes, entrySize)
                                  : (quint64(getLe(bytes + kChecksumAt, 4)) | quint64(getLe(bytes + kChecksumAt + 4, 4)) << 32)
                                        == entrySum(bytes, entrySize);
    const quint32 identity = getLe(bytes + 12, 4);
    // An entry of the first build names no table (its identity bytes are zero).
    if (!checks || (kind == kFirst && identity != 0)) {
        out.refused = QStringLiteral("está dañada");
        return true;
    }
    if (thisBuild) {
        if (identity != owner.earlierIdentity) {
            out.refused = QStringLiteral("es de otra tabla");
        } else if (getLe(bytes + kFolderAt, 4) != owner.folder) {
            // Written in another folder: this folder is a copy of it (its
            // own entry, played), unless the journal is also that folder's.
            if (sole)
                out.folder = Pending::Folder::CopiedFrom;
            else
                out.refused = QStringLiteral("es de otra carpeta cuyo diario es este mismo fichero");
        }
    } else if (kind == kFolderBack || kind == kFolderForward) {
        if (identity != owner.identity) {
            if (sole)
                out.folder = Pending::Folder::Unknown;
            else
                out.refused = QStringLiteral("es de otra tabla o de otra carpeta");
        }
    } else if (kind != kFirst && identity != owner.earlierIdentity) {
        out.refused = QStringLiteral("es de otra tabla");
    } else if (!sole) {
        // Without the folder in it, an entry of a journal that is also
        // another folder's (a hard link) may be that folder's.
        out.refused = QStringLiteral("no dice de qué carpeta es y el diario tiene otros nombres");
    }
    out.before = QByteArray(bytes + kEntryHead, owner.recordLength);
    out.after = QByteArray(bytes + kEntryHead + owner.recordLength, owner.recordLength);
    return true;
}

bool RecordJournal::pendingIn(int slot, quint32 recNo, Pending& out)
{
    char head[kEntryHead];
    if (file_.readAt(slotOffset(slot), head, kEntryHead) < kNamesRecord || !signedEntry(head, recNo))
        return false;
    const qsizetype entrySize = kEntryHead + 2 * qsizetype(owner_.recordLength);
    entry_.resize(entrySize);
    const qint64 got = file_.readAt(slotOffset(slot), entry_.data(), entrySize);
    if (!readEntry(entry_.constData(), got, owner_, sole(), out) || (recNo != 0 && out.recNo != recNo))
        return false;
    out.slot = slot;
    return true;
}

bool RecordJournal::take(int slot, bool wait, const Settle& settle)
{
    if (shared_) {
        if (wait)
            file_.lock(lockOffset(slot), 1, FileHandle::LockKind::Write);
        else if (!file_.tryLock(lockOffset(slot), 1, FileHandle::LockKind::Write))
            return false;
    }
    held_.push_back(slot);
    try {
        // A pending entry in a slot nobody held is a writer's that is gone:
        // played before the slot is written over.  One that is not this
        // table's to play stays as it is.
        Pending p;
        if (pendingIn(slot, 0, p) && !settle(p)) {
            letGo(slot);
            return false;
        }
    } catch (...) {
        letGo(slot);
        throw;
    }
    return true;
}

int RecordJournal::begin(quint32 recNo, const QByteArray& before, const QByteArray& after, bool forward, bool sync,
                         const Settle& settle)
{
    if (before.size() != owner_.recordLength || after.size() != owner_.recordLength)
        throw talvex::EParamError(QStringLiteral("RecordJournal::begin"), QStringLiteral("registro de %1 bytes").arg(after.size()));
    auto free = [&](int slot) { return !holds(slot) && !kept(slot); };
    int slot = -1;
    for (int k = 0; k < kSlots && slot < 0; ++k)
        if (free(k) && take(k, false, settle))
            slot = k;
    // Every slot is at work elsewhere: wait for one this session may take.
    for (int k = 0; k < kSlots && slot < 0; ++k)
        if (free(k) && take(k, true, settle))
            slot = k;
    if (slot < 0)
        throw talvex::EMessageAbort(QStringLiteral("%1: no queda sitio en el diario de registros").arg(path()));
    try {
        fillEntry(entry_, owner_, recNo, before, after, forward);
        file_.writeAt(slotOffset(slot), entry_.constData(), entry_.size());
        if (sync)
            file_.sync();
    } catch (...) {
        letGo(slot);
        throw;
    }
    return slot;
}

void RecordJournal::done(int slot)
{
    static constexpr char kDone[4] = {};
    try {
        file_.writeAt(slotOffset(slot), kDone, 4);
    } catch (...) {
        keep(slot);
        throw;
    }
    letGo(slot);
}

void RecordJournal::keep(int slot) noexcept
{
    if (!kept(slot))
        kept_.push_back(slot);
}

std::vector<RecordJournal::Pending> RecordJournal::orphans(quint32 recNo)
{
    std::vector<Pending> found;
    try {
        const qint64 size = file_.size();
        const int used = int(std::min<qint64>(kSlots, (size + slotBytes_ - 1) / slotBytes_));
        for (int k = 0; k < used; ++k) {
            if (holds(k) || kept(k))
                continue;
            // A look without the lock first: only a slot that may hold such
            // an entry is locked and read again.
            char head[kEntryHead];
            if (file_.readAt(slotOffset(k), head, kEntryHead) < kNamesRecord || !signedEntry(head, recNo))
                continue;
            bool locked = !shared_ || file_.tryLock(lockOffset(k), 1, FileHandle::LockKind::Write);
            // The caller holds recNo's lock: no live writer of recNo holds
            // the slot, only a process looking at it, which lets go at once.
            for (int i = 0; !locked && recNo != 0 && i < kSlotWaitSteps; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                locked = file_.tryLock(lockOffset(k), 1, FileHandle::LockKind::Write);
            }
            if (!locked)
                continue; // its writer is at work
            held_.push_back(k);
            Pending p;
            bool pending = false;
            try {
                pending = pendingIn(k, recNo, p);
            } catch (...) {
                letGo(k);
                throw;
            }
            if (!pending) {
                letGo(k);
                continue;
            }
            found.push_back(std::move(p));
        }
    } catch (...) {
        for (const Pending& p : found)
            letGo(p.slot);
        throw;
    }
    return found;
}

void RecordJournal::release(int slot) noexcept
{
    letGo(slot);
}

bool RecordJournal::tornBetween(const QByteArray& current, const Pending& entry, qint64 offset)
{
    const qsizetype size = current.size();
    if (entry.before.size() != size || entry.after.size() != size)
        return false;
    bool allBefore = true, allAfter = true;
    for (qsizetype start = 0; start < size;) {
        const qsizetype end = std::min<qsizetype>(size, (offset + start) / kPage * kPage + kPage - offset);
        const size_t n = size_t(end - start);
        const bool isBefore = std::memcmp(current.constData() + start, entry.before.constData() + start, n) == 0;
        const bool isAfter = std::memcmp(current.constData() + start, entry.after.constData() + start, n) == 0;
        if (!isBefore && !isAfter)
            return false;
        allBefore = allBefore && isBefore;
        allAfter = allAfter && isAfter;
        start = end;
    }
    return !allBefore && !allAfter;
}

} // namespace xbase
