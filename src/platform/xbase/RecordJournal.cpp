#include "platform/xbase/RecordJournal.h"

#include "platform/base/Exceptions.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace xbase {

namespace {

constexpr char kEntryMagic[4] = { 'T', 'V', 'X', 'R' };
constexpr int kEntryHead = 24;
constexpr int kChecksumAt = 16;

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

// A 64-bit checksum of the entry with its checksum field taken as zero: a
// write of the entry cut short leaves bytes of an earlier one, which it
// tells apart.
quint64 entrySum(const char* p, qsizetype size)
{
    quint64 h = 0x243F6A8885A308D3ull ^ quint64(size);
    auto mix = [&h](quint64 w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 w = 0;
        if (i != kChecksumAt)
            std::memcpy(&w, p + i, 8);
        mix(w);
    }
    quint64 tail = 0;
    std::memcpy(&tail, p + i, size_t(size - i));
    mix(tail);
    h ^= h >> 32;
    return h;
}

} // namespace

QString RecordJournal::pathFor(const QString& dbfPath)
{
    const QFileInfo fi(dbfPath);
    const QString base = fi.suffix().isEmpty() ? dbfPath : fi.path() + QLatin1Char('/') + fi.completeBaseName();
    const bool lower = !fi.suffix().isEmpty() && fi.suffix() == fi.suffix().toLower();
    return base + (lower ? QStringLiteral(".trj") : QStringLiteral(".TRJ"));
}

RecordJournal::RecordJournal(const QString& path, int headerLength, int recordLength, bool shared, bool create)
    : headerLength_(headerLength),
      recordLength_(recordLength),
      slotBytes_((kEntryHead + 2 * qint64(recordLength) + kPage - 1) / kPage * kPage),
      shared_(shared)
{
    file_.open(path, create ? FileHandle::Mode::OpenOrCreate : FileHandle::Mode::ReadWrite);
}

RecordJournal::~RecordJournal() = default;

bool RecordJournal::holds(int slot) const
{
    return std::find(held_.begin(), held_.end(), slot) != held_.end();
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

int RecordJournal::begin(quint32 recNo, const QByteArray& before, const QByteArray& after, bool sync)
{
    if (before.size() != recordLength_ || after.size() != recordLength_)
        throw talvex::EParamError(QStringLiteral("RecordJournal::begin"), QStringLiteral("registro de %1 bytes").arg(after.size()));
    auto free = [&](int slot) { return !holds(slot) && std::find(kept_.begin(), kept_.end(), slot) == kept_.end(); };
    int slot = -1;
    for (int k = 0; k < kSlots && slot < 0; ++k) {
        if (!free(k))
            continue;
        if (!shared_ || file_.tryLock(lockOffset(k), 1, FileHandle::LockKind::Write))
            slot = k;
    }
    if (slot < 0) {
        // Every slot is at work elsewhere: wait for the first this session
        // may take.
        for (int k = 0; k < kSlots && slot < 0; ++k)
            if (free(k))
                slot = k;
        if (slot < 0)
            throw talvex::EMessageAbort(QStringLiteral("%1: no queda sitio en el diario de registros").arg(path()));
        file_.lock(lockOffset(slot), 1, FileHandle::LockKind::Write);
    }
    held_.push_back(slot);
    try {
        const qsizetype size = kEntryHead + 2 * qsizetype(recordLength_);
        entry_.resize(size);
        char* p = entry_.data();
        std::memset(p, 0, kEntryHead);
        std::memcpy(p, kEntryMagic, 4);
        putLe16(p + 4, quint32(headerLength_));
        putLe16(p + 6, quint32(recordLength_));
        putLe32(p + 8, recNo);
        std::memcpy(p + kEntryHead, before.constData(), size_t(recordLength_));
        std::memcpy(p + kEntryHead + recordLength_, after.constData(), size_t(recordLength_));
        const quint64 sum = entrySum(p, size);
        putLe32(p + kChecksumAt, quint32(sum));
        putLe32(p + kChecksumAt + 4, quint32(sum >> 32));
        file_.writeAt(slotOffset(slot), p, size);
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
    if (std::find(kept_.begin(), kept_.end(), slot) == kept_.end())
        kept_.push_back(slot);
}

std::vector<RecordJournal::Pending> RecordJournal::orphans()
{
    std::vector<Pending> found;
    const qint64 size = file_.size();
    const int used = int(std::min<qint64>(kSlots, (size + slotBytes_ - 1) / slotBytes_));
    const qsizetype entrySize = kEntryHead + 2 * qsizetype(recordLength_);
    QByteArray entry;
    for (int k = 0; k < used; ++k) {
        if (holds(k) || std::find(kept_.begin(), kept_.end(), k) != kept_.end())
            continue;
        if (shared_ && !file_.tryLock(lockOffset(k), 1, FileHandle::LockKind::Write))
            continue; // its writer is at work
        held_.push_back(k);
        char head[kEntryHead];
        bool pending = file_.readAt(slotOffset(k), head, kEntryHead) == kEntryHead
                       && std::memcmp(head, kEntryMagic, 4) == 0 && int(getLe(head + 4, 2)) == headerLength_
                       && int(getLe(head + 6, 2)) == recordLength_;
        if (pending) {
            entry.resize(entrySize);
            pending = file_.readAt(slotOffset(k), entry.data(), entrySize) == entrySize;
            const quint64 stored = quint64(getLe(entry.constData() + kChecksumAt, 4))
                                   | quint64(getLe(entry.constData() + kChecksumAt + 4, 4)) << 32;
            pending = pending && stored == entrySum(entry.constData(), entrySize);
        }
        if (!pending) {
            letGo(k);
            continue;
        }
        Pending p;
        p.slot = k;
        p.recNo = getLe(entry.constData() + 8, 4);
        p.before = entry.mid(kEntryHead, recordLength_);
        p.after = entry.mid(kEntryHead + recordLength_, recordLength_);
        found.push_back(std::move(p));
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
