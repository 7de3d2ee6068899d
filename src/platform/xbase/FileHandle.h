#pragma once
// A file descriptor with whole-buffer positioned I/O and byte-range locks.
//
// Locks are Linux open-file-description locks (F_OFD_SETLK): fcntl byte-range
// locks owned by this open file, not by the process. They conflict with the
// classic POSIX locks of other programs (and work on NFS as those do), but
// closing another descriptor of the same file in this process does not drop
// them, and two opens of one file in one process exclude each other.
#include "platform/base/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <fcntl.h>
#include <functional>

namespace xbase {

// A file that could not be opened or created, with the system's error number.
class EFileOpen : public talvex::EMessageAbort {
public:
    EFileOpen(const QString& message, QString path, int error)
        : EMessageAbort(message), FPath(std::move(path)), FError(error)
    {
    }
    const QString& path() const { return FPath; }
    int error() const { return FError; }
    // The file or its folder refuses writing (permissions, a read-only file
    // system): trying again changes nothing until someone changes that.
    bool unwritable() const;

private:
    QString FPath;
    int FError;
};

class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    enum class Mode { ReadOnly, ReadWrite, CreateNew, OpenOrCreate };
    // Which files an open takes.  Regular: a regular file, symbolic links
    // followed (a table's files may be links); a directory, a pipe or a
    // device is refused, a pipe without waiting for its other end.  Own: a
    // regular file that is no symbolic link, for the engine's own files
    // beside a table (the journals): a link would have their writes land in
    // a file elsewhere.
    enum class Accept { Regular, Own };
    // Throws EFileOpen naming the file, with the reason, when it cannot be
    // opened or is not a file the open takes.
    void open(const QString& path, Mode mode, Accept accept = Accept::Regular);
    void close();
    void swap(FileHandle& other) noexcept;
    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    qint64 size() const;
    // Reads up to size bytes at offset; returns the count read (short at EOF).
    qint64 readAt(qint64 offset, char* data, qint64 size) const;
    // Reads exactly size bytes or throws ("truncated" naming the file).
    void readExact(qint64 offset, char* data, qint64 size, const char* what) const;
    void writeAt(qint64 offset, const char* data, qint64 size);
    void truncate(qint64 size);
    void sync();

    enum class LockKind { Read, Write };
    // Non-blocking: false when another open file holds a conflicting lock.
    bool tryLock(qint64 start, qint64 length, LockKind kind);
    // Waits until the lock is granted.
    void lock(qint64 start, qint64 length, LockKind kind);
    void unlock(qint64 start, qint64 length);
    // A write lock this file holds becomes a read lock (never waits).
    void downgrade(qint64 start, qint64 length) noexcept;
    // Whether another open file holds a lock that conflicts with one of
    // this kind (nothing is taken).
    bool lockedElsewhere(qint64 start, qint64 length, LockKind kind) const;

    // The whole-file lock (flock) other xBase programs take for their opens:
    // shared or exclusive, taken or converted without waiting; false when
    // another open file holds a conflicting one.  See tryWholeFileLock.
    bool tryWholeFileLock(LockKind kind);
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
    QString path_;
};

// Takes flock(LOCK_SH or LOCK_EX | LOCK_NB) on fd; false when another open
// file holds a conflicting flock.  On file systems whose flock is emulated
// with byte-range locks over the whole file (NFS, SMB) nothing is taken and
// the answer is true: there another program's flock already meets our
// fcntl locks, and a whole-file lock of ours would collide with record locks.
// path names the file (its folder's file system is looked at once).
bool tryWholeFileLock(int fd, const QString& path, FileHandle::LockKind kind);

// Test hook: runs before every write the engine makes to a data, memo or
// index file, with its path, offset and size; a non-zero errno makes that
// write fail as the system call would.  Empty (the default): writes go
// through.  Returns the hook it replaces.
using WriteFault = std::function<int(const QString& path, qint64 offset, qint64 size)>;
WriteFault setWriteFault(WriteFault fault);
// The errno the installed hook gives for a write (0: go on).
int writeFault(const QString& path, qint64 offset, qint64 size);

// Test hook: a disk that runs out of room.  Runs before every write the
// engine makes to a data, memo, index or journal file (after WriteFault)
// with its path, offset, size and the file's size; returns how many of its
// bytes fit: the write puts those in the file and fails with ENOSPC when
// they are fewer than its size, as a full disk does.  Truncations go
// through.  Empty (the default): every byte fits.  Returns the hook it
// replaces.
using WriteRoom = std::function<qint64(const QString& path, qint64 offset, qint64 size, qint64 fileSize)>;
WriteRoom setWriteRoom(WriteRoom room);
// A disk without a free block, for setWriteRoom: a write fits up to the end
// of the file's last 4 KiB block.
qint64 fullDiskRoom(const QString& path, qint64 offset, qint64 size, qint64 fileSize);
// The bytes of a write of size at offset into the open file fd (path) that
// fit (size unless a WriteRoom hook says fewer).
qint64 writeRoom(int fd, const QString& path, qint64 offset, qint64 size);

// Test hook: runs before every open of a file the engine makes for writing
// (read-write or created), with its path; a non-zero errno makes that open
// fail as the system call would.  Empty (the default): opens go through.
// Returns the hook it replaces.
using OpenFault = std::function<int(const QString& path)>;
OpenFault setOpenFault(OpenFault fault);

// Test hook: runs before every sync of a data, memo, index or journal file
// and before every rename that puts a new file of a table in place (a pack's
// data file, a rebuilt index), with the step and the file's path (a rename:
// the name the file takes); a non-zero errno makes that step fail as the
// system call would.  Empty (the default): they go through.  Returns the
// hook it replaces.
enum class FileStep { Sync, Rename };
using StepFault = std::function<int(FileStep step, const QString& path)>;
StepFault setStepFault(StepFault fault);
int stepFault(FileStep step, const QString& path);

// Renames from to to (replacing it); 0 or the system's error number.
int renameFile(const QString& from, const QString& to);

// A lock that another process holds beyond the patience (3 s unless set):
// the hook is asked, with the file's path, whether to wait on (true; it is
// asked again after as long) or give up (false: the lock throws
// ELockWait).  The program's hook shows the retry box.  Empty (the
// default, a program that shows no box): the lock is waited for up to the
// limit (30 s unless set), then ELockWait names the file, as the program
// does when the user gives up (a frozen process keeps its locks for ever).
// Returns the hook it replaces.  Every waiting lock of the engine (index,
// memo header, record count, journal slots) goes through lockWaiting.
using LockWait = std::function<bool(const QString& path)>;
LockWait setLockWait(LockWait hook);
void setLockPatience(int milliseconds);
void setLockLimit(int milliseconds);
int lockLimit();
// Given up waiting for a lock another process holds.
class ELockWait : public talvex::EMessageAbort {
public:
    using EMessageAbort::EMessageAbort;
};
// Takes the lock fl (F_OFD locks) on fd, waiting as above; 0, or the errno
// of a failure other than the lock being held elsewhere.
int lockWaiting(int fd, struct flock& fl, const QString& path);

// Releases a waiting lock on scope exit.
class RangeLock {
public:
    RangeLock(FileHandle& file, qint64 start, qint64 length, FileHandle::LockKind kind, bool active = true);
    ~RangeLock();
    RangeLock(const RangeLock&) = delete;
    RangeLock& operator=(const RangeLock&) = delete;

private:
    FileHandle* file_;
    qint64 start_;
    qint64 length_;
    bool active_;
};

} // namespace xbase
