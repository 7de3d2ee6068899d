// NsxFile: the file: open and create, the root header and its marks, the
// sessions counted in it, reads and writes of pages and the raw pages kept.
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxFileBytes.h"

#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/OpenFile.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <map>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xbase {

using namespace nsxbytes;

NsxFile::~NsxFile()
{
    if (fd_ >= 0 && !readOnly_) {
        try {
            flushPending();
        } catch (...) {
            // the session stays counted: the next open checks the tags
        }
    }
    if (fd_ >= 0)
        ::close(fd_);
}

void NsxFile::damaged(const QString& detail) const
{
    throw EIndexDamaged(
        QStringLiteral("El índice \"%1\" está dañado o no tiene el formato NSX (%2). "
                       "Hay que regenerar los índices.")
            .arg(path_, detail));
}

namespace {

// Opens an index file: a regular file (links followed), a pipe never waited
// for; -1 with errno set otherwise.
int openIndexFile(const QString& path, int flags)
{
    const int fd = openFile(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<NsxFile> NsxFile::open(const QString& path, bool readOnly, bool shared)
{
    std::unique_ptr<NsxFile> f(new NsxFile);
    f->path_ = path;
    f->readOnly_ = readOnly;
    f->shared_ = shared;
    f->fd_ = openIndexFile(path, readOnly ? O_RDONLY : O_RDWR);
    if (f->fd_ < 0)
        throw talvex::EMessageAbort(QStringLiteral("No se puede abrir el índice \"%1\": %2")
                                        .arg(path, talvex::SystemReason(errno)));
    f->joinPeers();
    Lock lock(*f, false);
    f->readHeader(true);
    f->headerLoaded_ = true;
    return f;
}

std::unique_ptr<NsxFile> NsxFile::create(const QString& path, bool shared)
{
    std::unique_ptr<NsxFile> f(new NsxFile);
    f->path_ = path;
    f->shared_ = shared;
    // Never through a link: the file it names would be emptied.
    f->fd_ = openIndexFile(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (f->fd_ < 0) {
        const int err = errno;
        throw talvex::ESystemAbort::Told(
            QStringLiteral("No se puede crear el índice \"%1\": %2").arg(path, talvex::SystemReason(err)), path,
            QStringLiteral("no se puede crear el índice"), err);
    }
    f->joinPeers();
    f->fileSize_ = kPageSize;
    f->freePage_ = kNoPage;
    {
        Lock lock(*f, true);
        f->headerDirty_ = true;
        f->sessions_ = 1;
        f->sessionCounted_ = true;
        f->endWrite(true); // the root header is on disk from the start
        lock.commit();
    }
    f->headerLoaded_ = true;
    f->actualSize_ = kPageSize;
    return f;
}

namespace {

// The marks of a file as its root header and first tag header hold them,
// read without any other check (none when it cannot be read).
MarkState marksOfFile(const QString& path)
{
    const int fd = openIndexFile(path, O_RDONLY);
    if (fd < 0)
        return {};
    unsigned char p[NsxFile::kPageSize];
    unsigned char tagMark[4];
    MarkState m;
    if (::pread(fd, p, sizeof p, 0) == ssize_t(sizeof p) && p[0] == 'i') {
        const bool tagged = le16(p + 2) > 0
                            && ::pread(fd, tagMark, 4, off_t(le32(p + 14 + 12)) + kTagLostOffset) == 4;
        m = markState(p, tagged ? tagMark : nullptr);
    }
    ::close(fd);
    return m;
}

} // namespace

int NsxFile::uncleanMarkOf(const QString& path)
{
    return marksOfFile(path).sessions;
}

bool NsxFile::lostMarkOf(const QString& path)
{
    return marksOfFile(path).lost;
}

void NsxFile::joinPeers()
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return;
    static std::mutex registryMutex;
    static std::map<std::pair<quint64, quint64>, std::weak_ptr<Peers>> registry;
    const std::pair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
    const std::lock_guard<std::mutex> guard(registryMutex);
    // The opens of a file hold its entry; an inode is not used again while
    // one of them has the file open.
    for (auto it = registry.begin(); it != registry.end();)
        it = it->second.expired() ? registry.erase(it) : std::next(it);
    std::weak_ptr<Peers>& slot = registry[id];
    peers_ = slot.lock();
    if (!peers_) {
        peers_ = std::make_shared<Peers>();
        slot = peers_;
    }
}

QString NsxFile::lostReason() const
{
    if (lost_ && !lostReason_.isEmpty())
        return lostReason_;
    if (!peers_)
        return {};
    const std::lock_guard<std::mutex> guard(peers_->mutex);
    return peers_->reason;
}

void NsxFile::markLost(const QString& reason) noexcept
{
    lost_ = true;
    if (!peers_)
        return;
    try {
        const std::lock_guard<std::mutex> guard(peers_->mutex);
        if (peers_->reason.isEmpty())
            peers_->reason = reason;
    } catch (...) {
    }
    peers_->lost.store(true, std::memory_order_release);
}

void NsxFile::publishLost() noexcept
{
    if (!lost_ || lostInFile_ || readOnly_ || fd_ < 0 || lockDepth_ != 0)
        return;
    // Read, marked and written back as the file holds it: what memory
    // holds may be behind the file or ahead of it.
    try {
        lockFile(true);
    } catch (...) {
        return;
    }
    try {
        unsigned char p[kPageSize];
        if (readAt(0, p, kPageSize) == kPageSize && p[0] == 'i' && p[1] == 0) {
            unsigned char tagMark[4] = {};
            const bool tagged = le16(p + 2) > 0;
            const quint32 firstTag = tagged ? le32(p + 14 + 12) : 0;
            if (tagged && readAt(quint64(firstTag) + kTagLostOffset, tagMark, 4) != 4)
                throw EIndexDamaged(QString());
            if (!markState(p, tagged ? tagMark : nullptr).lost) {
                // The first tag's mark first: a stamp without it is not
                // taken at its word.
                if (tagged)
                    writeRaw(firstTag + kTagLostOffset, reinterpret_cast<const unsigned char*>(kLostMark), 4);
                const quint16 was = le16(p + 4);
                const quint16 now = quint16(was + 1);
                putStamp(p + kLostOffset, true, now);
                put16(p + 4, now);
                writeRaw(0, p, kPageSize);
                tagMarked_ = tagged;
                // The pages held are still the file's when the header was ours.
                if (was == version_)
                    version_ = now;
            }
            lostInFile_ = true;
        }
    } catch (...) {
        // Tried again at the next access.
    }
    unlockFile();
}

std::vector<NsxTagInfo> NsxFile::readDefinitions(const QString& path)
{
    std::unique_ptr<NsxFile> f(new NsxFile);
    f->path_ = path;
    f->readOnly_ = true;
    f->fd_ = openIndexFile(path, O_RDONLY);
    if (f->fd_ < 0)
        throw talvex::EMessageAbort(QStringLiteral("No se puede abrir el índice \"%1\": %2")
                                        .arg(path, talvex::SystemReason(errno)));
    struct stat st {};
    if (::fstat(f->fd_, &st) != 0 || st.st_size < kPageSize)
        f->damaged(QStringLiteral("fichero demasiado corto"));
    const QByteArray raw = f->readRaw(0);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.constData());
    if (p[0] != 'i' || p[1] != 0)
        f->damaged(QStringLiteral("cabecera desconocida"));
    const int count = le16(p + 2);
    if (count > kMaxTags)
        f->damaged(QStringLiteral("%1 etiquetas").arg(count));
    std::vector<NsxTagInfo> tags;
    for (int i = 0; i < count; ++i) {
        const unsigned char* slot = p + 14 + 16 * i;
        NsxTagInfo t;
        t.name = QString::fromLatin1(reinterpret_cast<const char*>(slot), int(qstrnlen(reinterpret_cast<const char*>(slot), 12)));
        t.headerPage = le32(slot + 12);
        if (t.headerPage == 0 || t.headerPage % kPageSize || qint64(t.headerPage) + kPageSize > st.st_size)
            f->damaged(QStringLiteral("etiqueta %1: cabecera en %2").arg(t.name).arg(t.headerPage));
        const QByteArray h = f->readRaw(t.headerPage);
        const auto* hp = reinterpret_cast<const unsigned char*>(h.constData());
        if (hp[0] != 'i')
            f->damaged(QStringLiteral("etiqueta %1: cabecera desconocida").arg(t.name));
        t.keyType = le16(hp + 6);
        t.keySize = le16(hp + 8);
        t.unique = le16(hp + 10) != 0;
        t.descending = le16(hp + 12) != 0;
        t.expression = QString::fromLatin1(reinterpret_cast<const char*>(hp + 14),
                                           int(qstrnlen(reinterpret_cast<const char*>(hp + 14), 256)));
        t.condition = QString::fromLatin1(reinterpret_cast<const char*>(hp + 270),
                                          int(qstrnlen(reinterpret_cast<const char*>(hp + 270), 256)));
        if (t.name.trimmed().isEmpty() || t.expression.trimmed().isEmpty())
            f->damaged(QStringLiteral("etiqueta %1 sin definición").arg(t.name));
        tags.push_back(t);
    }
    return tags;
}

void NsxFile::lockWholeFile()
{
    if (!tryWholeFileLock(fd_, path_, shared_ ? FileHandle::LockKind::Read : FileHandle::LockKind::Write))
        throw talvex::EMessageAbort(
            shared_ ? QStringLiteral("El índice \"%1\" está abierto en exclusiva por otro programa").arg(path_)
                    : QStringLiteral("No se puede abrir en exclusiva el índice \"%1\": está abierto por otro programa")
                          .arg(path_));
}

QByteArray NsxFile::readRaw(quint32 offset) const
{
    QByteArray buf(kPageSize, '\0');
    readRawInto(offset, reinterpret_cast<unsigned char*>(buf.data()));
    return buf;
}

// Bytes read at offset, up to size (fewer at the file's end or on an error).
ssize_t NsxFile::readAt(quint64 offset, unsigned char* buf, ssize_t size) const
{
    ssize_t got = 0;
    while (got < size) {
        const ssize_t r = ::pread(fd_, buf + got, size_t(size - got), off_t(offset) + got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

void NsxFile::readRawInto(quint32 offset, unsigned char* buf) const
{
    if (readAt(offset, buf, kPageSize) != kPageSize)
        damaged(QStringLiteral("página %1 fuera del fichero").arg(offset));
}

void NsxFile::readAheadInto(quint32 offset, unsigned char* buf)
{
    ++aheadClock_;
    for (Ahead& w : ahead_) {
        if (offset >= w.start && quint64(offset) + kPageSize <= quint64(w.start) + w.bytes.size()) {
            std::memcpy(buf, w.bytes.data() + (offset - w.start), kPageSize);
            w.used = aheadClock_;
            return;
        }
    }
    Ahead& w = ahead_[0].used <= ahead_[1].used ? ahead_[0] : ahead_[1];
    const quint64 end = std::min<quint64>(actualSize_, fileSize_);
    int pages = 1;
    while (pages < kReadAhead && quint64(offset) + quint64(pages + 1) * kPageSize <= end)
        ++pages;
    w.bytes.resize(size_t(pages) * kPageSize);
    w.start = offset;
    w.used = aheadClock_;
    const ssize_t got = readAt(offset, w.bytes.data(), ssize_t(w.bytes.size()));
    w.bytes.resize(size_t(std::max<ssize_t>(got, 0)) / kPageSize * kPageSize);
    if (w.bytes.empty())
        damaged(QStringLiteral("página %1 fuera del fichero").arg(offset));
    std::memcpy(buf, w.bytes.data(), kPageSize);
}

void NsxFile::dropReadAhead(quint32 offset, qint64 size) noexcept
{
    for (Ahead& w : ahead_)
        if (!w.bytes.empty() && qint64(offset) < qint64(w.start) + qint64(w.bytes.size())
            && qint64(offset) + size > qint64(w.start))
            w.bytes.clear();
}

void NsxFile::freeReadAhead() noexcept
{
    for (Ahead& w : ahead_)
        std::vector<unsigned char>().swap(w.bytes);
}

void NsxFile::writeRaw(quint32 offset, const QByteArray& bytes)
{
    writeRaw(offset, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

void NsxFile::keepRaw(quint32 offset, const unsigned char* page)
{
    if (rawSlot(offset))
        raw_.put(offset, page);
}

unsigned char* NsxFile::rawSlot(quint32 offset)
{
    if (rawPages_ == 0)
        return nullptr;
    // A quarter goes, in hash order (as good as any for random access),
    // leaves first: the branch pages are few and on every path, and a tree
    // whose leaves outnumber the raw pages reads them again at every other
    // access otherwise.  The stored bytes of changed leaves that are to be
    // written from them (Page::spliceInto) go last with the branch pages.
    // Held keys take the room of raw pages.
    if (raw_.size() + held_.blocks() + mergingBlocks_ >= rawPages_ && !raw_.contains(offset))
        raw_.eraseSome(std::max<size_t>(rawPages_ / 4, 1), true,
                       dirty_.empty() ? std::function<bool(quint32)>() : [this](quint32 page) {
                           const auto it = cache_.find(page);
                           return it != cache_.end() && it->second->dirty && it->second->asStored;
                       });
    return raw_.slotFor(offset);
}

bool NsxFile::rawInto(quint32 offset, unsigned char* buf) const
{
    return raw_.copyTo(offset, buf);
}

void NsxFile::writeRaw(quint32 offset, const unsigned char* bytes, qsizetype size, bool keep)
{
    // Raw pages the write touches: whole pages kept as written after it
    // (those held, or all when keep), any other dropped; a failed write
    // drops them all (the file is unknown there).
    const qint64 first = offset / kPageSize;
    const qint64 last = (qint64(offset) + size - 1) / kPageSize;
    auto dropAll = [&]() noexcept {
        if (!raw_.empty())
            for (qint64 pg = first; pg <= last; ++pg)
                raw_.erase(quint32(pg * kPageSize));
    };
    // Pages read ahead are the file's before this write.
    dropReadAhead(offset, size);
    if (const int err = writeFault(path_, offset, size)) {
        dropAll();
        throw talvex::ESystemAbort::Told(
            QStringLiteral("No se puede escribir el índice \"%1\": %2").arg(path_, talvex::SystemReason(err)), path_,
            QStringLiteral("no se puede escribir el índice"), err);
    }
    const qint64 room = writeRoom(fd_, path_, offset, size);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t w = done < room ? ::pwrite(fd_, bytes + done, size_t(room - done), off_t(offset) + done) : -1;
        if (w < 0 && done < room && errno == EINTR)
            continue;
        if (w <= 0) {
            const int err = done < room ? errno : ENOSPC;
            dropAll();
            throw talvex::ESystemAbort::Told(QStringLiteral("No se puede escribir el índice \"%1\": %2")
                                                 .arg(path_, talvex::SystemReason(err)),
                                             path_, QStringLiteral("no se puede escribir el índice"), err);
        }
        done += w;
    }
    if (raw_.empty() && !keep)
        return;
    for (qint64 pg = first; pg <= last; ++pg) {
        const quint32 page = quint32(pg * kPageSize);
        const qint64 at = pg * kPageSize - qint64(offset);
        if (at >= 0 && at + kPageSize <= size && (keep || raw_.contains(page)))
            keepRaw(page, bytes + at);
        else
            raw_.erase(page);
    }
}

void NsxFile::readHeader(bool initial)
{
    stableChecked_ = 0;
    // The file's size is asked only with a changed header: the tree of an
    // unchanged one is the one held, within the size seen then (and a new
    // page asks it again, see allocPage).
    struct stat st {};
    if (initial && (::fstat(fd_, &st) != 0 || st.st_size < kPageSize))
        damaged(QStringLiteral("fichero demasiado corto"));
    unsigned char p[kPageSize];
    readRawInto(0, p);
    if (p[0] == 'I')
        damaged(QStringLiteral("variante con números de página, no admitida"));
    if (p[0] != 'i' || p[1] != 0)
        damaged(QStringLiteral("cabecera desconocida"));
    const int count = le16(p + 2);
    if (count > kMaxTags)
        damaged(QStringLiteral("%1 etiquetas").arg(count));
    const quint16 version = le16(p + 4);
    const quint32 freePage = le32(p + 6);
    const quint32 fileSize = le32(p + 10);
    const bool unchanged = !initial && version == version_ && freePage == freePage_ && fileSize == fileSize_;
    // The first tag's header as read with the header held (the same while
    // the header is), else as the file holds it now.
    if (!unchanged) {
        tagMarked_ = false;
        unsigned char tagMark[4];
        if (count > 0 && readAt(quint64(le32(p + 14 + 12)) + kTagLostOffset, tagMark, 4) == 4)
            tagMarked_ = std::memcmp(tagMark, kLostMark, 4) == 0;
    }
    const MarkState marks = markState(p, tagMarked_ ? reinterpret_cast<const unsigned char*>(kLostMark) : nullptr);
    sessions_ = quint8(marks.sessions);
    staleLost_ = marks.stale;
    if (marks.lost) {
        // Another open (maybe another process) lost changes of the table.
        lostInFile_ = true;
        markLost({});
    }
    // Pages beyond the size the header gives are refused (and new pages go
    // after both it and the file's end, never over a page in use).
    if (fileSize < kPageSize || fileSize % kPageSize)
        damaged(QStringLiteral("tamaño %1 en la cabecera").arg(fileSize));
    if (unchanged)
        return;
    if (!initial && (::fstat(fd_, &st) != 0 || st.st_size < kPageSize))
        damaged(QStringLiteral("fichero demasiado corto"));
    // Every page the header names is written before it: a file shorter than
    // that was cut.
    if (quint64(st.st_size) < fileSize)
        damaged(QStringLiteral("la cabecera nombra %1 bytes y el fichero tiene %2").arg(fileSize).arg(st.st_size));
    dropCache();
    version_ = version;
    freePage_ = freePage;
    fileSize_ = fileSize;
    const quint64 actual = quint64(st.st_size);
    actualSize_ = actual;
    std::vector<NsxTagInfo> tags;
    for (int i = 0; i < count; ++i) {
        const unsigned char* slot = p + 14 + 16 * i;
        NsxTagInfo t;
        t.name = QString::fromLatin1(reinterpret_cast<const char*>(slot), int(qstrnlen(reinterpret_cast<const char*>(slot), 12)));
        t.headerPage = le32(slot + 12);
        if (t.headerPage == 0 || t.headerPage % kPageSize || quint64(t.headerPage) + kPageSize > fileSize)
            damaged(QStringLiteral("etiqueta %1: cabecera en %2").arg(t.name).arg(t.headerPage));
        const QByteArray h = readRaw(t.headerPage);
        const auto* hp = reinterpret_cast<const unsigned char*>(h.constData());
        if (hp[0] != 'i')
            damaged(QStringLiteral("etiqueta %1: cabecera desconocida").arg(t.name));
        t.flags = hp[1];
        t.rootPage = le32(hp + 2);
        t.keyType = le16(hp + 6);
        t.keySize = le16(hp + 8);
        t.unique = le16(hp + 10) != 0;
        t.descending = le16(hp + 12) != 0;
        t.expression = QString::fromLatin1(reinterpret_cast<const char*>(hp + 14),
                                           int(qstrnlen(reinterpret_cast<const char*>(hp + 14), 256)));
        t.condition = QString::fromLatin1(reinterpret_cast<const char*>(hp + 270),
                                          int(qstrnlen(reinterpret_cast<const char*>(hp + 270), 256)));
        if (t.keyType == 0x0002)
            t.keyType = 0x0008;
        if (t.keySize <= 0 || t.keySize > 256
            || (t.keyType != 0x0400 && t.keyType != 0x0008 && t.keyType != 0x0020
                && t.keyType != 0x0080 && t.keyType != 0x0040))
            damaged(QStringLiteral("etiqueta %1: clave de tipo %2 y tamaño %3")
                        .arg(t.name).arg(t.keyType).arg(t.keySize));
        if (t.rootPage == 0 || t.rootPage % kPageSize || quint64(t.rootPage) + kPageSize > fileSize)
            damaged(QStringLiteral("etiqueta %1: raíz en %2").arg(t.name).arg(t.rootPage));
        tags.push_back(t);
    }
    tags_ = std::move(tags);
}

void NsxFile::writeHeader()
{
    unsigned char p[kPageSize] = {};
    p[0] = 'i';
    p[1] = 0;
    put16(p + 2, quint16(tags_.size()));
    put16(p + 4, version_);
    put32(p + 6, freePage_);
    put32(p + 10, fileSize_);
    for (size_t i = 0; i < tags_.size(); ++i) {
        unsigned char* slot = p + 14 + 16 * i;
        const QByteArray name = tags_[i].name.toLatin1().left(11);
        std::memcpy(slot, name.constData(), size_t(name.size()));
        put32(slot + 12, tags_[i].headerPage);
    }
    if (sessions_ > 0) {
        std::memcpy(p + kMarkOffset, "TVX", 3);
        p[kMarkOffset + 3] = sessions_;
    }
    const bool lost = changesLost();
    // The first tag's mark before a stamp that stands on it.
    if (lost && !tagMarked_ && !tags_.empty()) {
        writeRaw(tags_[0].headerPage + kTagLostOffset, reinterpret_cast<const unsigned char*>(kLostMark), 4);
        tagMarked_ = true;
    }
    putStamp(p + kLostOffset, lost, version_);
    writeRaw(0, p, kPageSize);
    lostInFile_ = lost;
}

void NsxFile::writeMark(quint8 sessions)
{
    QByteArray mark(4, '\0');
    if (sessions > 0) {
        mark = QByteArrayLiteral("TVX");
        mark.append(char(sessions));
    }
    writeRaw(kMarkOffset, mark);
}

int NsxFile::uncleanSessions()
{
    Lock lock(*this, false);
    return sessions_;
}

void NsxFile::takeSessionSlot()
{
    if (!shared_ || sessionSlot_ >= 0)
        return;
    for (int k = 0; k < kSessionSlotCount; ++k) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kSessionSlots + k;
        fl.l_len = 1;
        if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
            sessionSlot_ = k;
            return;
        }
    }
    // Every slot taken: this session looks dead to others, who then check.
}

void NsxFile::releaseSessionSlot() noexcept
{
    if (sessionSlot_ < 0)
        return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kSessionSlots + sessionSlot_;
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    sessionSlot_ = -1;
}

void NsxFile::keepUnclean() noexcept
{
    failed_ = true;
    releaseSessionSlot();
}

void NsxFile::loseChanges(const QString& reason) noexcept
{
    if (!lost_ || lostReason_.isEmpty()) {
        lostReason_ = reason;
        // What failed, when a failure is being handled.
        if (lostReason_.isEmpty()) {
            try {
                if (const std::exception_ptr failure = std::current_exception())
                    std::rethrow_exception(failure);
            } catch (const talvex::Exception& e) {
                lostReason_ = e.message();
            } catch (...) {
            }
        }
        markLost(lostReason_);
    }
    keepUnclean();
    // Inside a write level the mark is written once the level is left.
    publishLost();
}

int NsxFile::liveSessions()
{
    const int counted = uncleanSessions();
    int live = sessionCounted_ ? 1 : 0;
    for (int k = 0; k < kSessionSlotCount && live < counted; ++k) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kSessionSlots + k;
        fl.l_len = 1;
        if (::fcntl(fd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK)
            ++live;
    }
    return std::min(live, counted);
}

void NsxFile::beginSession()
{
    if (sessionCounted_ || readOnly_)
        return;
    Lock lock(*this, true);
    // Alive before counted: a checker never takes a live writer for a dead one.
    takeSessionSlot();
    const quint8 n = quint8(std::min(255, sessions_ + 1));
    writeMark(n);
    sessions_ = n;
    sessionCounted_ = true;
    lock.commit();
}

void NsxFile::clearUncleanSessions()
{
    Lock lock(*this, true);
    writeMark(0);
    // A rebuild mark another engine's write left stale goes with the check.
    if (staleLost_ && !lostInFile_) {
        writeRaw(kLostOffset, QByteArray(4, '\0'));
        staleLost_ = false;
    }
    sessions_ = 0;
    sessionCounted_ = false;
    failed_ = false;
    releaseSessionSlot();
    lock.commit();
}

bool NsxFile::settleChecked(const HeaderFields& seen)
{
    if (fd_ < 0 || (sessions_ == 0 && !staleLost_) || changesLost())
        return false;
    int fd = fd_;
    if (readOnly_) {
        fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    bool written = false;
    if (lockWaiting(fd, fl, path_) == 0) {
        try {
            unsigned char p[kPageSize];
            unsigned char tagMark[4] = {};
            const bool tagged = ::pread(fd, p, kPageSize, 0) == kPageSize && le16(p + 2) > 0;
            if (tagged)
                ::pread(fd, tagMark, 4, off_t(le32(p + 14 + 12)) + kTagLostOffset);
            const MarkState marks = markState(p, tagged ? tagMark : nullptr);
            // The file as checked: a writer since (its pages, its count)
            // leaves the mark for the next open's check.
            if (p[0] == 'i' && le16(p + 4) == seen.version && le32(p + 6) == seen.freePage
                && le32(p + 10) == seen.fileSizeField && !marks.lost && (marks.sessions > 0 || marks.stale)) {
                // Live sessions hold their slot's lock (this one's own among
                // them); the others' writers are gone.
                int live = sessionCounted_ ? 1 : 0;
                for (int k = 0; k < kSessionSlotCount; ++k) {
                    struct flock slot {};
                    slot.l_type = F_WRLCK;
                    slot.l_whence = SEEK_SET;
                    slot.l_start = kSessionSlots + k;
                    slot.l_len = 1;
                    if (k != sessionSlot_ && ::fcntl(fd, F_OFD_GETLK, &slot) == 0 && slot.l_type != F_UNLCK)
                        ++live;
                }
                const int counted = p[kMarkOffset] == 'T' && p[kMarkOffset + 1] == 'V' && p[kMarkOffset + 2] == 'X'
                                        ? p[kMarkOffset + 3]
                                        : 0;
                const int keep = std::min(live, counted);
                unsigned char marksNow[8] = {};
                std::memcpy(marksNow, p + kLostOffset, 4);
                if (marks.stale)
                    std::memset(marksNow, 0, 4);
                if (keep > 0) {
                    std::memcpy(marksNow + 4, "TVX", 3);
                    marksNow[7] = quint8(keep);
                }
                if (std::memcmp(marksNow, p + kLostOffset, 8) != 0) {
                    if (writeFault(path_, kLostOffset, 8) == 0
                        && ::pwrite(fd, marksNow, 8, kLostOffset) == 8) {
                        written = true;
                        raw_.erase(0);
                        if (fd == fd_) {
                            sessions_ = quint8(keep);
                            staleLost_ = false;
                        }
                    }
                }
            }
        } catch (...) {
        }
        fl.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &fl);
    }
    if (fd != fd_)
        ::close(fd);
    return written;
}

bool NsxFile::endSession()
{
    // The rebuild mark a failed write kept from the file, tried once more.
    publishLost();
    if (!sessionCounted_ || fd_ < 0 || readOnly_)
        return true;
    flushPending();
    if (failed_ || stale_ || !dirty_.empty())
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    if (shared_) {
        if (const int err = lockWaiting(fd_, fl, path_))
            throw talvex::EMessageAbort(QStringLiteral("No se puede bloquear el índice \"%1\": %2")
                                            .arg(path_, talvex::SystemReason(err)));
    }
    auto unlock = [&] {
        if (shared_) {
            fl.l_type = F_UNLCK;
            ::fcntl(fd_, F_OFD_SETLK, &fl);
        }
    };
    try {
        unsigned char mark[4] = {};
        if (::pread(fd_, mark, 4, kMarkOffset) != 4)
            damaged(QStringLiteral("marca de sesión ilegible"));
        if (mark[0] == 'T' && mark[1] == 'V' && mark[2] == 'X' && mark[3] > 0 && mark[3] < 255) {
            --mark[3];
            if (mark[3] == 0)
                std::memset(mark, 0, 3);
            writeRaw(kMarkOffset, mark, 4);
        }
    } catch (...) {
        unlock();
        throw;
    }
    unlock();
    sessionCounted_ = false;
    releaseSessionSlot();
    return true;
}

void NsxFile::writeTagHeader(const NsxTagInfo& t)
{
    QByteArray raw(kPageSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(raw.data());
    p[0] = 'i';
    p[1] = t.flags;
    put32(p + 2, t.rootPage);
    put16(p + 6, t.keyType);
    put16(p + 8, quint16(t.keySize));
    put16(p + 10, t.unique ? 1 : 0);
    put16(p + 12, t.descending ? 1 : 0);
    const QByteArray e = t.expression.toLatin1().left(255);
    const QByteArray c = t.condition.toLatin1().left(255);
    std::memcpy(p + 14, e.constData(), size_t(e.size()));
    std::memcpy(p + 270, c.constData(), size_t(c.size()));
    // The first tag's header keeps the mark a stamped rebuild mark stands on.
    const bool first = tags_.empty() || tags_[0].headerPage == t.headerPage || tags_[0].name == t.name;
    if (first) {
        if (changesLost())
            std::memcpy(p + kTagLostOffset, kLostMark, 4);
        tagMarked_ = changesLost();
    }
    writeRaw(t.headerPage, raw);
}

void NsxFile::trimCache()
{
    // Leaves go first: the branch pages above them are few and on every path.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->leaf && !it->second->dirty) {
            if (spare_.size() < kSparePages)
                spare_.push_back(std::move(it->second));
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    if (cache_.size() > cacheBound() / 2)
        cache_.clear();
    ++generation_; // cursors find their entry again
    ++trims_;
}

void NsxFile::dropCache()
{
    leafDepths_.clear();
    cache_.clear();
    raw_.clear();
    pending_.clear();
    known_.clear();
    freeReadAhead();
    dirty_.clear();
    ++generation_;
}

} // namespace xbase
