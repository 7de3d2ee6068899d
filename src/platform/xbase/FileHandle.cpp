/*
 * Wraps Linux file descriptors for the engine: opening, positioned reads and writes, syncing, and
 * byte-range locks that belong to the open file description. Calls carry their own offset, so no
 * file position is shared. Failures become exceptions that name the path, except in the free
 * functions that return an errno value or a descriptor. Replaceable hooks can make an open, write,
 * rename or sync fail on purpose, and another decides how long a blocked lock is waited for. The
 * hooks and lock timings are process-wide, while each FileHandle owns one descriptor and closes it
 * on destruction.
 */
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/OpenFile.h"

#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <mutex>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace xbase {

namespace {

QString errnoText(int err)
{
    return talvex::SystemReason(err);
}

[[noreturn]] void fail(const QString& path, const QString& what, int err)
{
    throw talvex::ESystemAbort(path, what, err);
}

// The hooks live in function-local statics, so they can be installed from other static
// initialisers without depending on the order of construction. An empty hook means normal
// operation.
WriteFault& faultHook()
{
    static WriteFault hook;
    return hook;
}

OpenFault& openFaultHook()
{
    static OpenFault hook;
    return hook;
}

StepFault& stepFaultHook()
{
    static StepFault hook;
    return hook;
}

} // namespace

// Tells a refusal to write (permissions, read-only file system) from other failures to open.
bool EFileOpen::unwritable() const
{
    return FError == EACCES || FError == EPERM || FError == EROFS;
}

// Returns the hook it replaces, so that a caller can put it back afterwards; the other setters do
// the same.
OpenFault setOpenFault(OpenFault fault)
{
    OpenFault old = std::move(openFaultHook());
    openFaultHook() = std::move(fault);
    return old;
}

WriteFault setWriteFault(WriteFault fault)
{
    WriteFault old = std::move(faultHook());
    faultHook() = std::move(fault);
    return old;
}

// Asked before anything is written: 0 lets the operation go on, any other value is the errno it
// fails with.
int writeFault(const QString& path, qint64 offset, qint64 size)
{
    const WriteFault& hook = faultHook();
    return hook ? hook(path, offset, size) : 0;
}

StepFault setStepFault(StepFault fault)
{
    StepFault old = std::move(stepFaultHook());
    stepFaultHook() = std::move(fault);
    return old;
}

int stepFault(FileStep step, const QString& path)
{
    const StepFault& hook = stepFaultHook();
    return hook ? hook(step, path) : 0;
}

// Returns 0 or an errno value instead of throwing. An existing target is replaced in one step, and
// the fault hook is given the target's name, not the source's.
int renameFile(const QString& from, const QString& to)
{
    if (const int err = stepFault(FileStep::Rename, to))
        return err;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

namespace {
WriteRoom& roomHook()
{
    static WriteRoom hook;
    return hook;
}
} // namespace

WriteRoom setWriteRoom(WriteRoom room)
{
    WriteRoom old = std::move(roomHook());
    roomHook() = std::move(room);
    return old;
}

// Imitates a full disk on which a file can still grow to the end of its last 4096-byte block. With
// a file of 5000 bytes the end is 8192, so writing 500 bytes at 8000 has room for 192; an offset
// past the end has room for 0.
qint64 fullDiskRoom(const QString&, qint64 offset, qint64 size, qint64 fileSize)
{
    constexpr qint64 kBlock = 4096;
    const qint64 end = (fileSize + kBlock - 1) / kBlock * kBlock;
    return std::clamp<qint64>(end - offset, 0, size);
}

// How many of the size bytes may be written. Without a hook it is all of them, and no fstat is
// spent; a hook's answer is forced into 0..size so that writeAt can rely on that range.
qint64 writeRoom(int fd, const QString& path, qint64 offset, qint64 size)
{
    const WriteRoom& hook = roomHook();
    if (!hook)
        return size;
    struct stat st {};
    // No room is reported when the size is unknown, which writeAt turns into a disk-full error.
    if (::fstat(fd, &st) != 0)
        return 0;
    return std::clamp<qint64>(hook(path, offset, size, qint64(st.st_size)), 0, size);
}

FileHandle::~FileHandle()
{
    close();
}

// Returns the descriptor, or -1 with errno left for the caller. The first try asks the system not
// to update the access time; only EPERM leads to the second try without that flag, and an
// interrupted open is repeated within the same try.
int openFile(const char* path, int flags, int mode)
{
    // O_NOATIME is refused (EPERM) on another user's file: opened as usual.
    for (int tries = 0; tries < 2; ++tries) {
        const int extra = tries == 0 ? O_NOATIME : 0;
        int fd;
        do {
            fd = ::open(path, flags | extra, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EPERM)
            return fd;
    }
    return -1;
}

// Closes the current file first, so a failed open leaves the handle closed. fd_ and path_ are set
// only after every check has passed.
void FileHandle::open(const QString& path, Mode mode, Accept accept)
{
    close();
    // Non-blocking: opening a pipe never waits (regular files ignore it).
    int flags = O_CLOEXEC | O_NONBLOCK;
    // With Accept::Own a symbolic link as the last part of the path is refused with ELOOP, which
    // is given its own message below.
    if (accept == Accept::Own)
        flags |= O_NOFOLLOW;
    switch (mode) {
    case Mode::ReadOnly: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case Mode::OpenOrCreate: flags |= O_RDWR | O_CREAT; break;
    }
    const QByteArray native = path.toLocal8Bit();
    int fd = -1;
    // The fault hook is asked only for modes that can write; a read-only open never reaches it.
    int err = mode != Mode::ReadOnly && openFaultHook() ? openFaultHook()(path) : 0;
    if (err == 0) {
        fd = openFile(native.constData(), flags);
        err = fd < 0 ? errno : 0;
    }
    QString reason;
    if (fd < 0 && err == ELOOP && accept == Accept::Own)
        reason = QStringLiteral("es un enlace simbólico");
    else if (fd < 0 && err == EISDIR)
        reason = QStringLiteral("es una carpeta");
    struct stat st {};
    // Opening a folder read-only succeeds, and so can opening a pipe or device, so the type is
    // checked on the open descriptor. Checking the path beforehand would leave time for the file
    // to be swapped.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        reason = S_ISDIR(st.st_mode) ? QStringLiteral("es una carpeta") : QStringLiteral("no es un fichero normal");
    }
    if (fd < 0) {
        const QString what = mode == Mode::CreateNew || mode == Mode::OpenOrCreate ? QStringLiteral("no se puede crear el fichero")
                                                     : QStringLiteral("no se puede abrir el fichero");
        throw EFileOpen(QStringLiteral("%1: %2 (%3)").arg(path, what, reason.isEmpty() ? errnoText(err) : reason), path, err);
    }
    fd_ = fd;
    path_ = path;
}

// May be called repeatedly, since fd_ becomes -1. Closing also gives up the locks taken through
// this descriptor, unless it has been duplicated.
void FileHandle::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Locks go with the descriptor to the other handle. A RangeLock, however, remembers the handle and
// not the descriptor, so neither handle may be swapped while one is active on it.
void FileHandle::swap(FileHandle& other) noexcept
{
    std::swap(fd_, other.fd_);
    std::swap(path_, other.path_);
}

qint64 FileHandle::size() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail(path_, QStringLiteral("no se puede leer el tamaño"), errno);
    return st.st_size;
}

// Goes on after short reads and interruptions, so a result below size means the end of the file
// was reached. Real errors throw.
qint64 FileHandle::readAt(qint64 offset, char* data, qint64 size) const
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(path_, QStringLiteral("error de lectura"), errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void FileHandle::readExact(qint64 offset, char* data, qint64 size, const char* what) const
{
    // A negative offset is caught here so that it is reported as a damaged file and not as a
    // system error from pread.
    if (offset < 0 || readAt(offset, data, size) != size) {
        throw talvex::EMessageAbort(QStringLiteral("%1: fichero truncado o dañado (%2 en la posición %3)")
                                        .arg(path_, QString::fromLatin1(what))
                                        .arg(offset));
    }
}

// Writes everything or throws, but a throw does not undo what was already written: with room for
// 192 of 500 bytes, those 192 reach the file before ENOSPC is raised. An error from the fault
// hook, in contrast, comes before the first byte.
void FileHandle::writeAt(qint64 offset, const char* data, qint64 size)
{
    if (const int err = writeFault(path_, offset, size))
        fail(path_, QStringLiteral("error de escritura"), err);
    const qint64 room = writeRoom(fd_, path_, offset, size);
    qint64 done = 0;
    while (done < size) {
        // Without a room hook, room equals size and this cannot be true inside the loop.
        if (done >= room)
            fail(path_, QStringLiteral("error de escritura"), ENOSPC);
        const ssize_t n = ::pwrite(fd_, data + done, size_t(room - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(path_, QStringLiteral("error de escritura"), errno);
        }
        done += n;
    }
}

void FileHandle::truncate(qint64 size)
{
    // A change of size goes through the write hook too, as a write of 0 bytes at the new end.
    if (const int err = writeFault(path_, size, 0))
        fail(path_, QStringLiteral("no se puede cambiar el tamaño"), err);
    int r;
    do {
        r = ::ftruncate(fd_, off_t(size));
    } while (r != 0 && errno == EINTR);
    if (r != 0)
        fail(path_, QStringLiteral("no se puede cambiar el tamaño"), errno);
}

void FileHandle::sync()
{
    if (const int err = stepFault(FileStep::Sync, path_))
        fail(path_, QStringLiteral("no se puede volcar a disco"), err);
    // EINVAL means that this kind of file cannot be synced, which is not treated as a failure.
    if (::fdatasync(fd_) != 0 && errno != EINVAL)
        fail(path_, QStringLiteral("no se puede volcar a disco"), errno);
}

namespace {

// Describes a range counted from the start of the file. To fcntl a length of 0 means up to the
// end, however far the file grows.
struct flock makeLock(short type, qint64 start, qint64 length)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    fl.l_pid = 0; // required by OFD locks
    return fl;
}

} // namespace

// Does not wait: false means that another open file description holds a conflicting lock. Any
// other failure throws.
bool FileHandle::tryLock(qint64 start, qint64 length, LockKind kind)
{
    struct flock fl = makeLock(kind == LockKind::Read ? F_RDLCK : F_WRLCK, start, length);
    for (;;) {
        if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EACCES || errno == EAGAIN)
            return false;
        fail(path_, QStringLiteral("no se puede bloquear"), errno);
    }
}

void FileHandle::lock(qint64 start, qint64 length, LockKind kind)
{
    struct flock fl = makeLock(kind == LockKind::Read ? F_RDLCK : F_WRLCK, start, length);
    // Two ways to fail: lockWaiting throws ELockWait itself when the wait is given up, and returns
    // an errno value for system errors.
    if (const int err = lockWaiting(fd_, fl, path_))
        fail(path_, QStringLiteral("no se puede bloquear"), err);
}

namespace {

// The waiting settings, in milliseconds: patience is used when there is a hook, limit when there
// is none. The mutex covers all of them.
struct LockWaitState {
    std::mutex mutex;
    LockWait hook;
    int patience = 3000;
    int limit = 30000;
};

LockWaitState& lockWaitState()
{
    static LockWaitState state;
    return state;
}

} // namespace

LockWait setLockWait(LockWait hook)
{
    LockWaitState& s = lockWaitState();
    const std::lock_guard<std::mutex> guard(s.mutex);
    LockWait old = std::move(s.hook);
    s.hook = std::move(hook);
    return old;
}

void setLockPatience(int milliseconds)
{
    LockWaitState& s = lockWaitState();
    const std::lock_guard<std::mutex> guard(s.mutex);
    // At least 1 ms, so that zero or a negative value cannot make the wait end or ask at once.
    s.patience = std::max(milliseconds, 1);
}

void setLockLimit(int milliseconds)
{
    LockWaitState& s = lockWaitState();
    const std::lock_guard<std::mutex> guard(s.mutex);
    s.limit = std::max(milliseconds, 1);
}

int lockLimit()
{
    LockWaitState& s = lockWaitState();
    const std::lock_guard<std::mutex> guard(s.mutex);
    return s.limit;
}

// Returns 0 once the lock is held or an errno value on a system error, and throws ELockWait when
// the wait is abandoned. It polls with the non-blocking call because a blocking one would give no
// chance to ask the hook or to stop at the limit.
int lockWaiting(int fd, struct flock& fl, const QString& path)
{
    LockWait hook;
    int patience = 0;
    int limit = 0;
    for (;;) {
        // A free lock is taken here without touching the mutex or the clock.
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EACCES && errno != EAGAIN)
            return errno;
        break;
    }
    {
        // Settings are copied and the mutex released before waiting, so the hook runs unlocked and
        // may itself call the setters. A change made meanwhile affects later waits only.
        LockWaitState& s = lockWaitState();
        const std::lock_guard<std::mutex> guard(s.mutex);
        hook = s.hook;
        patience = s.patience;
        limit = s.limit;
    }
    auto giveUp = [&path]() {
        throw ELockWait(QStringLiteral("El fichero \"%1\" está bloqueado por otro puesto, que no lo libera.").arg(path));
    };
    // Held elsewhere: tried again after pauses growing to 20 ms; a holder
    // that does not let go within the patience (a frozen process keeps its
    // locks) makes the hook ask; without a hook, within the limit it ends
    // the wait.
    using Clock = std::chrono::steady_clock;
    auto since = Clock::now();
    int pause = 100; // microseconds
    for (;;) {
        ::usleep(useconds_t(pause));
        // The pauses run 100, 200, 400 and so on to 12800 microseconds, about 25 ms in all, and
        // then stay at 20000.
        pause = std::min(pause * 2, 20000);
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return 0;
        if (errno != EINTR && errno != EACCES && errno != EAGAIN)
            return errno;
        if (!hook) {
            if (Clock::now() - since >= std::chrono::milliseconds(limit))
                giveUp();
        } else if (Clock::now() - since >= std::chrono::milliseconds(patience)) {
            // True from the hook means keep waiting: the clock restarts and it is asked again
            // after another full patience. With a hook the limit is not applied.
            if (!hook(path))
                giveUp();
            since = Clock::now();
        }
    }
}

// Does not throw, since RangeLock calls it from its destructor. On a closed handle there is
// nothing left to release.
void FileHandle::unlock(qint64 start, qint64 length)
{
    if (fd_ < 0)
        return;
    struct flock fl = makeLock(F_UNLCK, start, length);
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
    }
}

// Turns a write lock held on the range into a read lock in one step. Unlocking and locking again
// would leave a gap in which another could take the write lock.
void FileHandle::downgrade(qint64 start, qint64 length) noexcept
{
    if (fd_ < 0)
        return;
    struct flock fl = makeLock(F_RDLCK, start, length);
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
    }
}

// Takes no lock, so the answer may be out of date as soon as it is returned. Locks held through
// this same handle do not count as conflicts.
bool FileHandle::lockedElsewhere(qint64 start, qint64 length, LockKind kind) const
{
    struct flock fl = makeLock(kind == LockKind::Read ? F_RDLCK : F_WRLCK, start, length);
    while (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) {
        if (errno != EINTR)
            fail(path_, QStringLiteral("no se puede consultar un bloqueo"), errno);
    }
    // The query overwrites fl with a conflicting lock, or sets only its type to F_UNLCK when the
    // range could be locked.
    return fl.l_type != F_UNLCK;
}

bool FileHandle::tryWholeFileLock(LockKind kind)
{
    return xbase::tryWholeFileLock(fd_, path_, kind);
}

namespace {

// Whether the folder's file system emulates flock with byte-range locks
// (NFS, SMB), asked once per folder.
bool flockEmulated(int fd, const QString& path)
{
    static std::mutex mutex;
    static QHash<QString, bool> known;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash);
    // Held during the query as well, so threads asking about the same folder do not repeat it.
    const std::lock_guard<std::mutex> guard(mutex);
    const auto it = known.constFind(folder);
    if (it != known.cend())
        return *it;
    bool emulated = false;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) == 0) {
        // The cast makes constants with the top bit set match even where f_type is a signed 32-bit
        // number.
        switch (static_cast<unsigned long>(fs.f_type)) {
        case NFS_SUPER_MAGIC:
        case SMB_SUPER_MAGIC:
        case 0xFF534D42ul: // CIFS
        case 0xFE534D42ul: // SMB2
            emulated = true;
            break;
        default:
            break;
        }
    }
    // A path without a folder part is not remembered, because an empty key would stand for
    // whatever the current folder is.
    if (!folder.isEmpty())
        known.insert(folder, emulated);
    return emulated;
}

} // namespace

// False only when someone else holds a conflicting flock. True does not prove that a lock is held:
// where flock is emulated none is taken, as it would cover the whole file and collide with the
// byte-range locks.
bool tryWholeFileLock(int fd, const QString& path, FileHandle::LockKind kind)
{
    if (flockEmulated(fd, path))
        return true;
    const int op = (kind == FileHandle::LockKind::Read ? LOCK_SH : LOCK_EX) | LOCK_NB;
    for (;;) {
        if (::flock(fd, op) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // A file system without flock has nobody to keep out with it.
        return errno != EWOULDBLOCK;
    }
}

// Waits as FileHandle::lock does. If that throws, the destructor does not run, so nothing is
// unlocked that was never locked. With active false neither end touches the file; otherwise the
// handle must outlive this object.
RangeLock::RangeLock(FileHandle& file, qint64 start, qint64 length, FileHandle::LockKind kind, bool active)
    : file_(&file), start_(start), length_(length), active_(active)
{
    if (active_)
        file_->lock(start_, length_, kind);
}

RangeLock::~RangeLock()
{
    if (active_)
        file_->unlock(start_, length_);
}

} // namespace xbase
