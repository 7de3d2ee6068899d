// NsxFile: the index lock and its levels (shared, optimistic, writing).
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxFileBytes.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/StableReads.h"

#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xbase {

using namespace nsxbytes;

void NsxFile::lockFile(bool write)
{
    if (!shared_)
        return;
    struct flock fl {};
    fl.l_type = write ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    if (const int err = lockWaiting(fd_, fl, path_))
        throw talvex::EMessageAbort(QStringLiteral("No se puede bloquear el índice \"%1\": %2")
                                        .arg(path_, talvex::SystemReason(err)));
    fileLocked_ = true;
}

void NsxFile::unlockFile()
{
    if (!shared_ || !fileLocked_)
        return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    fileLocked_ = false;
}

bool NsxFile::headerUnchanged() const
{
    unsigned char h[14];
    if (::pread(fd_, h, sizeof h, 0) != ssize_t(sizeof h))
        return false;
    return h[0] == 'i' && h[1] == 0 && le16(h + 2) == tags_.size() && le16(h + 4) == version_
           && le32(h + 6) == freePage_ && le32(h + 10) == fileSize_;
}

void NsxFile::confirmRead()
{
    lockFile(false);
    optimistic_ = false; // the level holds the lock now; ~Lock releases it
    if (!headerUnchanged()) {
        stableChecked_ = 0;
        throw Changed{};
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0)
        actualSize_ = quint64(st.st_size);
}

NsxFile::Lock::Lock(NsxFile& file, bool write) : file_(file), write_(false)
{
    acquire(write);
}

NsxFile::Lock::Lock(NsxFile& file, Appending) : file_(file), write_(false)
{
    acquire(true, true);
}

NsxFile::Lock::Lock(NsxFile& file, Optimistic) : file_(file), write_(false)
{
    // A cache past its bound is trimmed by the plain level first.  In a
    // live span the header found unchanged once stands for the span.
    const bool spanLive = StableReads::live(file.stableSpan_);
    const bool checked = spanLive && file.stableChecked_ == file.stableSpan_;
    if (file.optimisticReady() && file.cache_.size() <= file.cachePages_ && (checked || file.headerUnchanged())) {
        if (spanLive)
            file.stableChecked_ = file.stableSpan_;
        file.optimistic_ = true;
        file.writeLocked_ = false;
        ++file.lockDepth_;
        return;
    }
    acquire(false);
}

void NsxFile::Lock::acquire(bool write, bool appending)
{
    NsxFile& file = file_;
    if (file.lockDepth_ == 0 && file.held_.count() > 0 && !file.merging_
        && (!appending || file.held_.bytes() >= file.heldBound_))
        file.insertHeld();
    if (write && file.readOnly_)
        throw talvex::EMessageAbort(
            QStringLiteral("El índice \"%1\" está abierto sólo para lectura").arg(file.path_));
    if (file.lockDepth_ == 0) {
        // Pages held back by a file used alone are written before the
        // cache is trimmed (no other process, so no lock to take).
        if (file.cache_.size() > file.cacheBound() && !file.dirty_.empty() && !file.shared_ && !file.readOnly_)
            file.endWrite(true);
        if (file.cache_.size() > file.cacheBound() && file.dirty_.empty())
            file.trimCache();
        file.lockFile(write);
        file.writeLocked_ = write;
        write_ = write;
        ++file.lockDepth_;
        if ((file.shared_ || file.stale_) && file.headerLoaded_) {
            try {
                file.readHeader(file.stale_);
                file.stale_ = false;
            } catch (...) {
                --file.lockDepth_;
                file.writeLocked_ = false;
                file.unlockFile();
                throw;
            }
        }
        if (write) {
            file.beginUndo();
            ownsUndo_ = true;
        }
        return;
    }
    if (write && !file.writeLocked_) {
        if (file.optimistic_)
            file.confirmRead();
        file.lockFile(true); // upgrade
        file.writeLocked_ = true;
        write_ = true;
        file.beginUndo();
        ownsUndo_ = true;
    }
    ++file.lockDepth_;
}

bool NsxFile::Lock::flushLevel() const
{
    return write_ || (file_.lockDepth_ == 1 && file_.writeLocked_);
}

void NsxFile::Lock::commit()
{
    if (flushLevel())
        file_.endWrite();
    committed_ = true;
    if (ownsUndo_) {
        file_.endUndo();
        ownsUndo_ = false;
    }
}

NsxFile::Lock::~Lock()
{
    // A level left without commit (an exception, a failed write, or an
    // early return that changed nothing) puts back what it changed.
    if (ownsUndo_) {
        file_.rollback();
        file_.endUndo();
    }
    --file_.lockDepth_;
    if (file_.lockDepth_ == 0) {
        file_.writeLocked_ = false;
        file_.optimistic_ = false;
        file_.unlockFile();
        if (file_.lost_ && !file_.lostInFile_)
            file_.publishLost();
    } else if (write_) {
        file_.lockFile(false); // back to the read lock the outer level holds
        file_.writeLocked_ = false;
    }
}

void NsxFile::abandonWrite() noexcept
{
    // Pages, free list and tag roots in memory may be half changed: read
    // everything again at the next access.  The session stays counted.
    // Changed pages not yet written are lost with them.
    if (!dirty_.empty() || !pending_.empty())
        loseChanges({});
    cache_.clear();
    raw_.clear();
    pending_.clear();
    known_.clear();
    freeReadAhead();
    dirty_.clear();
    headerDirty_ = false;
    tagHeaders_.clear();
    pendingFree_.clear();
    stale_ = true;
    keepUnclean();
    ++generation_;
}

} // namespace xbase
