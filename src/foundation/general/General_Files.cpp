/*
 * Wraps POSIX and Qt file calls so that stored names, masks and blank names can be passed in
 * directly. File_Expand turns a name into an absolute, cleaned path, and native gives the bytes
 * the system calls take. Copies go into a temporary file that File_TempName reserves in the
 * target's folder, and it takes the target's name only once complete; File_Move uses the same
 * routine between file systems. Failures come back as false, -1 or an empty text, and no state is
 * kept between calls.
 */
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace General {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// With follow false a symbolic link is examined itself, so a link whose target is gone still
// counts as present.
bool statPath(const QString& path, struct stat& st, bool follow = true)
{
    const QByteArray p = native(path);
    return (follow ? ::stat(p.constData(), &st) : ::lstat(p.constData(), &st)) == 0;
}


// Folder part (with trailing "/", "" for none) and name part of a path.
void splitName(const QString& path, QString& folder, QString& name)
{
    const qsizetype at = path.lastIndexOf(QLatin1Char('/'));
    folder = at >= 0 ? path.left(at + 1) : QString();
    name = path.mid(at + 1);
}

// Entries of folder (not "." and "..") whose names match mask, sorted.
QStringList matchingEntries(const QString& folder, const QString& mask)
{
    QStringList result;
    const QStringList names = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : names)
        if (Path_MatchMask(n, mask))
            result.append(n);
    return result;
}

// A single close: on Linux the descriptor is released even when close reports EINTR, and a second
// call could hit a descriptor another thread has just opened.
int closeRetry(int fd)
{
    return ::close(fd);
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Copies the regular file source to a fresh file and renames it over target,
// so a failed copy never leaves a half-written target. Mode and modification
// time go with the data.
bool copyFileAtomically(const QString& source, const QString& target, bool replace)
{
    struct stat st;
    if (!statPath(source, st) || !S_ISREG(st.st_mode))
        return false;
    const int in = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    QString folder, name;
    splitName(target, folder, name);
    // The temporary file shares the target's folder because rename and link work only within one
    // file system.
    const QString temp = File_TempName(folder, QStringLiteral(".tmp"), QStringLiteral(".~copia_"), true);
    if (temp.isEmpty()) {
        closeRetry(in);
        return false;
    }
    const QByteArray tempName = native(temp);
    const int out = ::open(tempName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = out >= 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = writeAll(out, buffer, n);
    }
    closeRetry(in);
    if (out >= 0) {
        // The temporary file was created with mode 0600, so the source's mode is set explicitly.
        // The times come after the last write, which would otherwise change them.
        ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ok = ok && ::futimens(out, times) == 0;
        // close can report a delayed write error, so its result counts; it stands first in the
        // test so that the descriptor is closed even after a failure.
        ok = closeRetry(out) == 0 && ok;
    }
    if (ok) {
        // rename puts the new file over an old target in one step, while link fails if the target
        // name exists, which is how replace = false is kept.
        if (replace)
            ok = ::rename(tempName.constData(), native(target).constData()) == 0;
        else
            ok = ::link(tempName.constData(), native(target).constData()) == 0;
    }
    // After link the data has two names and the temporary one must go; after a successful rename
    // it is already gone.
    if (!ok || !replace)
        ::unlink(tempName.constData());
    return ok;
}

} // namespace

QString File_Expand(const QString& name)
{
    if (Str_IsBlank(name))
        return {};
    // Windows ignored trailing blanks of a name; stored names often carry the
    // padding of their field.
    QString trimmed = name;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    const QString p = Path_FromStored(trimmed);
    QString full = QDir::cleanPath(QDir::current().absoluteFilePath(p));
    // cleanPath drops a final slash, which File_Copy needs to tell a meant folder from a file.
    if ((p.endsWith(QLatin1Char('/'))) && !full.endsWith(QLatin1Char('/')))
        full += QLatin1Char('/');
    return Path_MatchCase(full);
}

bool File_Exists(const QString& nameOrMask)
{
    const QString full = File_Expand(nameOrMask);
    if (full.isEmpty())
        return false;
    QString folder, name;
    splitName(full, folder, name);
    if (Path_HasWildcard(name))
        return !matchingEntries(folder, name).isEmpty();
    struct stat st;
    return statPath(full, st, false);
}

// Tests by doing: a missing file is created and stays behind, empty, and an existing one is cut to
// zero length.
bool File_CanCreate(const QString& name)
{
    const QString full = File_Expand(name);
    if (full.isEmpty())
        return false;
    const int fd = ::open(native(full).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return closeRetry(fd) == 0;
}

bool File_Delete(const QString& name)
{
    const QString full = File_Expand(name);
    if (full.isEmpty())
        return false;
    struct stat st;
    if (!statPath(full, st, false) || S_ISDIR(st.st_mode))
        return false;
    const QByteArray p = native(full);
    if (::unlink(p.constData()) == 0)
        return true;
    File_ClearReadOnly(full);
    return ::unlink(p.constData()) == 0;
}

// Deletes matches in name order and stops at the first that fails, so false can follow some
// deletions; it also means that no file matched.
bool File_DeleteMask(const QString& mask)
{
    if (mask.isEmpty())
        return false;
    QString folder, name;
    splitName(Path_FromStored(mask), folder, name);
    bool any = false;
    for (const QString& entry : matchingEntries(folder, name)) {
        struct stat st;
        if (statPath(folder + entry, st, false) && S_ISDIR(st.st_mode))
            continue; // a mask deletes files only
        any = true;
        if (!File_Delete(folder + entry))
            return false;
    }
    return any;
}

bool File_ClearReadOnly(const QString& name)
{
    const QString full = File_Expand(name);
    struct stat st;
    if (full.isEmpty() || !statPath(full, st))
        return false;
    // 07777 keeps the permission bits and drops the file type. The result comes from a fresh stat,
    // so a file that was already writable also gives true.
    if (!(st.st_mode & S_IWUSR))
        ::chmod(native(full).constData(), (st.st_mode & 07777) | S_IWUSR);
    return statPath(full, st) && (st.st_mode & S_IWUSR);
}

bool File_Move(const QString& oldName, const QString& newName)
{
    const QString from = File_Expand(oldName);
    const QString to = File_Expand(newName);
    if (from.isEmpty() || to.isEmpty())
        return false;
    const QByteArray f = native(from);
    const QByteArray t = native(to);
    // The kernel checks the new name and renames in one step, so a file created there meanwhile is
    // not overwritten.
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    const int error = errno;
    struct stat st;
    if (error == EXDEV) {
        // Another file system: copy, then remove the original.
        if (statPath(to, st, false) || !copyFileAtomically(from, to, false))
            return false;
        // If the original cannot be removed, the result is false although the copy is in place.
        return ::unlink(f.constData()) == 0;
    }
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        // File systems without RENAME_NOREPLACE: a hard link never replaces.
        if (::link(f.constData(), t.constData()) == 0)
            return ::unlink(f.constData()) == 0;
        // A link can be refused for other reasons, as it is for a folder. The plain rename below
        // could replace a file, so a taken name is turned away first.
        if (errno == EEXIST || statPath(to, st, false))
            return false;
        return ::rename(f.constData(), t.constData()) == 0;
    }
    return false;
}

// Derives DOS-style attributes from the mode and the name; all the requested ones must be present.
// A file ".notes" with mode 0444 passes for faReadOnly and faHidden together, but not with
// faDirectory added. With attributes 0 the name only has to exist.
bool File_HasAttr(const QString& name, int attributes)
{
    if (name.isEmpty())
        return false;
    const QString p = Path_FromStored(name);
    struct stat st;
    if (!statPath(p, st))
        return false;
    int attr = 0;
    if (!(st.st_mode & S_IWUSR))
        attr |= faReadOnly;
    const QString base = QFileInfo(p).fileName();
    if (base.startsWith(QLatin1Char('.')) && base != QLatin1String(".") && base != QLatin1String(".."))
        attr |= faHidden;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (!S_ISREG(st.st_mode))
        attr |= faSysFile;
    return (attr & attributes) == attributes;
}

bool File_Copy(const QString& source, const QString& destination)
{
    const QString from = File_Expand(source);
    QString to = File_Expand(destination);
    if (from.isEmpty() || to.isEmpty())
        return false;
    struct stat st;
    // A folder as destination receives the file under its own name: "a/x.txt" copied to folder "b"
    // becomes "b/x.txt". The later checks then look at that final name.
    if (statPath(to, st) && S_ISDIR(st.st_mode))
        to = Folder_AddBackslash(to) + QFileInfo(from).fileName();
    else if (to.endsWith(QLatin1Char('/')))
        return false;
    // A read-only destination is not replaced.
    if (statPath(to, st) && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)))
        return false;
    return copyFileAtomically(from, to, true);
}

std::int64_t File_Size(const QString& name)
{
    const QString full = File_Expand(name);
    struct stat st;
    if (full.isEmpty() || !statPath(full, st))
        return -1;
    return S_ISREG(st.st_mode) ? std::int64_t(st.st_size) : 0;
}

TDateTime File_DateTime(const QString& name)
{
    const QString full = File_Expand(name);
    if (full.isEmpty())
        return -1;
    const QFileInfo fi(full);
    if (!fi.exists())
        return -1;
    return DateTime_FromQDateTime(fi.lastModified());
}

QString File_RandomName8()
{
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString result;
    result.reserve(8);
    // bounded(36) gives 0 to 35, the digits and letters without the string's terminating zero; a
    // changed alphabet needs a changed bound.
    for (int i = 0; i < 8; ++i)
        result += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(36)]);
    return result;
}

// Tries up to 100 random names and gives an empty text if none can be had. With create false the
// name was merely free when tested, and another process may take it before use.
QString File_TempName(const QString& folder, const QString& extension, const QString& prefix, bool create)
{
    // Prefix and extension are name parts, never paths.
    for (const QString* part : {&extension, &prefix})
        if (part->contains(QLatin1Char('/')) || part->contains(QLatin1Char('\\')) || part->contains(QChar(0)))
            return {};
    QString dir;
    if (Str_IsNotBlank(folder)) {
        dir = Folder_AddBackslash(File_Expand(Str_Trim(folder)));
        struct stat st;
        if (!statPath(dir, st) || !S_ISDIR(st.st_mode))
            return {};
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString base = prefix + File_RandomName8() + extension;
        const QString candidate = dir.isEmpty() ? File_Expand(base) : dir + base;
        const QByteArray p = native(candidate);
        if (create) {
            // O_EXCL: the name is ours only if this call created it.
            const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                closeRetry(fd);
                return candidate;
            }
        } else {
            struct stat st;
            // Only ENOENT shows the name to be free; another error, such as a denied folder, does
            // not.
            if (::lstat(p.constData(), &st) != 0 && errno == ENOENT)
                return candidate;
        }
    }
    return {};
}

} // namespace General
