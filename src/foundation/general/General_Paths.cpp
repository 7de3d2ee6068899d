/*
 * Turns paths stored in Windows form into Linux paths and resolves, splits, creates and lists
 * folders. Path_FromStored does the mapping: it unifies separators, puts drives and shares under
 * their roots and hands the result to Path_MatchCase, which follows the names on disk. The folder
 * routines that touch the disk trim their input and map it this way first. Overrides for the roots
 * and the program folder sit in one mutex-guarded object and are read on each call, so a change
 * takes effect at the next call.
 */
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>

namespace General {

bool Path_HasWildcard(QStringView s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}


namespace {

// An empty string means no override, and the getters then fall back to the environment or a
// default. The mutex guards all three strings.
struct PathSettings {
    QMutex mutex;
    QString driveRoot;
    QString shareRoot;
    QString exeFolder;
};

// A local static is built on first use, in a thread-safe way, so callers during static
// initialization find it ready.
PathSettings& settings()
{
    static PathSettings s;
    return s;
}

// A variable that is set but empty counts as unset.
QString envOr(const char* name, const QString& fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

bool isSep(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

bool entryExists(const QString& path)
{
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}


// Exactly one "/" ends up between the parts: "/mnt//" and "c" give "/mnt/c", and the root "/"
// gives "/c".
QString joinRoot(const QString& root, const QString& rest)
{
    QString r = root;
    while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    if (rest.isEmpty())
        return r;
    return r == QLatin1String("/") ? r + rest : r + QLatin1Char('/') + rest;
}

} // namespace

// An absolute path whose components exist with another case is rewritten
// with the names found on disk (folders copied from Windows keep their case,
// records often spell it differently).
QString Path_MatchCase(const QString& absolutePath)
{
    // A path that exists as spelled costs one lookup; the folder listings below are for those that
    // do not.
    if (!absolutePath.startsWith(QLatin1Char('/')) || entryExists(absolutePath))
        return absolutePath;
    const QStringList parts = absolutePath.split(QLatin1Char('/'));
    QString current = QStringLiteral("/");
    // The text before the leading "/" is an empty part, so the walk starts at 1. With "Data" on
    // disk, "/srv/DATA/x.txt" becomes "/srv/Data/x.txt".
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString sep = current.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
        // Empty parts, dots and masks are no names to look up and pass through; an empty last part
        // keeps the trailing "/".
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || Path_HasWildcard(part) ||
            entryExists(current + sep + part)) {
            current += sep + part;
            continue;
        }
        QString found;
        // Sorted by name, so the choice is repeatable when several entries differ only in case.
        const QStringList names = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                          QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            if (name.compare(part, Qt::CaseInsensitive) == 0) {
                found = name;
                break;
            }
        }
        if (found.isEmpty()) {
            // Nothing on disk to follow: the rest keeps the stored spelling.
            for (qsizetype j = i; j < parts.size(); ++j)
                current += (current.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + parts[j];
            if (absolutePath.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/')))
                current += QLatin1Char('/');
            return current;
        }
        current += sep + found;
    }
    return current;
}

// Takes the settings mutex itself, so it must not be called with that mutex held: a QMutex is not
// recursive by default and would deadlock.
QString Path_DriveRoot()
{
    auto& s = settings();
    QMutexLocker lock(&s.mutex);
    return s.driveRoot.isEmpty() ? envOr("TALVEX_UNIDADES", QStringLiteral("/mnt")) : s.driveRoot;
}

QString Path_ShareRoot()
{
    auto& s = settings();
    QMutexLocker lock(&s.mutex);
    return s.shareRoot.isEmpty() ? envOr("TALVEX_RECURSOS", QStringLiteral("/mnt")) : s.shareRoot;
}

// Both roots change under one lock. An empty text drops that override.
void Path_SetRoots(const QString& driveRoot, const QString& shareRoot)
{
    auto& s = settings();
    QMutexLocker lock(&s.mutex);
    s.driveRoot = driveRoot;
    s.shareRoot = shareRoot;
}

QString Path_FromStored(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString p = path;
    // Either separator counts, so a path starting with "//" is also taken as a network share.
    const bool unc = p.size() >= 2 && isSep(p[0]) && isSep(p[1]);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (unc) {
        QString rest = p;
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        p = joinRoot(Path_ShareRoot(), rest);
    } else if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].unicode() < 128 && p[0].isLetter()) {
        QString rest = p.mid(2);
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        const QString drive = joinRoot(Path_DriveRoot(), p.left(1).toLower());
        // A bare drive keeps its ending: "C:\" gives "/mnt/c/" and "C:" gives "/mnt/c".
        p = rest.isEmpty() ? drive + (p.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString())
                           : drive + QLatin1Char('/') + rest;
    }
    return Path_MatchCase(p);
}

QString Folder_Exe()
{
    auto& s = settings();
    {
        QMutexLocker lock(&s.mutex);
        if (!s.exeFolder.isEmpty())
            return s.exeFolder;
    }
    QString folder = qEnvironmentVariable("TALVEX_DATOS");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/talvex");
    // A relative folder is taken from the current directory. cleanPath drops a trailing "/", so it
    // is put back here; Folder_Resolve appends names directly and relies on it.
    return Folder_AddBackslash(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
}

void Folder_SetExe(const QString& folder)
{
    auto& s = settings();
    QMutexLocker lock(&s.mutex);
    s.exeFolder = folder.isEmpty() ? QString() : Folder_AddBackslash(folder);
}

QString Folder_AddBackslash(const QString& path)
{
    const QString t = Str_Trim(path);
    // Empty stays empty; adding a separator would turn it into the root folder.
    if (t.isEmpty() || isSep(t.back()))
        return t;
    // A stored Windows path keeps its own separator until it is mapped.
    const bool windowsStyle = t.contains(QLatin1Char('\\')) && !t.contains(QLatin1Char('/'));
    return t + (windowsStyle ? QLatin1Char('\\') : QLatin1Char('/'));
}

QString Folder_RemoveBackslash(const QString& path)
{
    QString t = Str_Trim(path);
    // A lone separator is the root and is kept. Otherwise a single one is removed, even when
    // several end the text.
    if (t.size() > 1 && isSep(t.back()))
        t.chop(1);
    return t;
}

bool Folder_Exists(const QString& path)
{
    const QString t = Str_Trim(path);
    if (t.isEmpty())
        return false;
    return QFileInfo(Path_FromStored(t)).isDir();
}

bool Folder_Force(const QString& path)
{
    const QString t = Str_Trim(path);
    if (t.isEmpty())
        return false;
    const QString p = Path_FromStored(t);
    QDir().mkpath(p);
    // The answer is the state on disk afterwards, so a folder that was already there counts as
    // success.
    return QFileInfo(p).isDir();
}

// "C:\a\b" gives "C:" and "\a\b\", and "\\srv\share\dir" gives "\\srv\share" and "\dir\". The rest
// is treated as a folder and gets a closing separator unless it is empty.
void Folder_SplitDrive(const QString& path, QString& drive, QString& rest)
{
    QString r;
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) {
        drive = path.left(2);
        r = path.mid(2);
    } else if (path.size() >= 2 && isSep(path[0]) && isSep(path[1])) {
        // \\server\share
        qsizetype i = 2;
        while (i < path.size() && !isSep(path[i]))
            ++i;
        // Steps over the separator after the server. This can pass the end when no share follows,
        // hence the std::min below.
        ++i;
        while (i < path.size() && !isSep(path[i]))
            ++i;
        drive = path.left(std::min(i, path.size()));
        r = path.mid(std::min(i, path.size()));
    } else {
        drive.clear();
        r = path;
    }
    if (r.isEmpty() || isSep(r.back())) {
        rest = r;
        return;
    }
    // "C:dir" holds no separator to copy, so the drive alone decides for "\".
    const bool windowsStyle = path.contains(QLatin1Char('\\')) || (!drive.isEmpty() && !path.contains(QLatin1Char('/')));
    rest = r + (windowsStyle ? QLatin1Char('\\') : QLatin1Char('/'));
}

namespace {
QString withoutDotPrefix(QString s)
{
    s = Str_Trim(s);
    if (s.startsWith(QLatin1String(".\\")) || s.startsWith(QLatin1String("./")))
        s.remove(0, 2);
    return s;
}
} // namespace

// A relative base lies under the program folder and a relative path under the base: with "/p/" as
// program folder, "Docs" and "Datos" give "/p/Datos/Docs/". Empty texts fall back to the base and
// to the program folder.
QString Folder_Resolve(const QString& path, const QString& base)
{
    const QString program = Folder_Exe();
    QString b = Path_FromStored(withoutDotPrefix(base));
    if (b.isEmpty())
        b = program;
    else if (!b.startsWith(QLatin1Char('/')))
        b = program + b;
    QString p = Path_FromStored(withoutDotPrefix(path));
    if (p.isEmpty())
        p = b;
    else if (!p.startsWith(QLatin1Char('/')))
        p = Folder_AddBackslash(b) + p;
    // Path_FromStored leaves relative paths unmatched, so the case is matched again once the path
    // is absolute.
    return Folder_AddBackslash(Path_MatchCase(p));
}

bool Path_MatchMask(const QString& name, const QString& mask)
{
    QString m = mask;
    if (m == QLatin1String("*.*"))
        m = QStringLiteral("*");
    // Iterative glob with backtracking to the last "*".
    qsizetype n = 0, k = 0, starK = -1, starN = 0;
    auto same = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    while (n < name.size()) {
        if (k < m.size() && (m[k] == QLatin1Char('?') || (m[k] != QLatin1Char('*') && same(m[k], name[n])))) {
            ++n;
            ++k;
        } else if (k < m.size() && m[k] == QLatin1Char('*')) {
            // Remembers the star, which at first covers no characters.
            starK = k++;
            starN = n;
        } else if (starK >= 0) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // For "ab.txt" and "*.txt" it grows over "a" and "b" before ".txt" fits.
            k = starK + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask match an empty text.
    while (k < m.size() && m[k] == QLatin1Char('*'))
        ++k;
    return k == m.size();
}

void Folder_ListFiles(const QString& folder, QStringList& files, bool includeHidden, bool includeReadOnly,
                      const QString& mask)
{
    Q_UNUSED(includeReadOnly) // read-only files are always listed
    files.clear();
    const QString t = Str_Trim(folder);
    if (t.isEmpty())
        return;
    const QString m = Str_IsBlank(mask) ? QStringLiteral("*") : Str_Trim(mask);
    const QDir dir(Path_FromStored(t));
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries) {
        // isFile follows links, so a link to a regular file is listed.
        if (fi.isDir() || !fi.isFile())
            continue; // folders, and special files (sockets, devices, broken links)
        if (fi.fileName().startsWith(QLatin1Char('.')) && !includeHidden)
            continue;
        if (Path_MatchMask(fi.fileName(), m))
            files.append(fi.fileName());
    }
}

} // namespace General
