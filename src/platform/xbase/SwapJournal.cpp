#include "platform/xbase/SwapJournal.h"

#include "platform/base/Exceptions.h"
#include "platform/base/FileNames.h"
#include "platform/base/ProgramLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace xbase {
namespace {

constexpr qint64 kJournalLock = 0x7FFFFFFF;
// A journal names a few files a section: anything larger is not one.
constexpr qint64 kMaxJournal = 1 << 20;

// A step's file as the journal names it (the name alone; absolute paths are
// the form earlier builds wrote, taken by their name in the journal's folder).
// Empty when it names anything else, or bytes that decode to another name.
QString nameInJournal(const QByteArray& written)
{
    QString name = QFile::decodeName(written);
    // Bytes that are no name in the system's encoding would be read as
    // another name.
    if (QFile::encodeName(name) != written)
        return {};
    if (name.startsWith(QLatin1Char('/')))
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return talvex::isNameInFolder(name) ? name : QString();
}

bool playStep(const QString& from, const QString& to)
{
    if (to.isEmpty())
        return !QFile::exists(from) || QFile::remove(from);
    // Done before the kill when the source is gone or the target is there
    // (the old data file's name already holds the new file).
    if (!QFile::exists(from) || QFile::exists(to))
        return true;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString SwapJournal::pathFor(const QString& dbfPath)
{
    const QFileInfo fi(dbfPath);
    const QString base = fi.suffix().isEmpty() ? dbfPath : fi.path() + QLatin1Char('/') + fi.completeBaseName();
    return base + QStringLiteral(".SWP");
}

void SwapJournal::beginTemporaries(const QString& dbfPath, const QStringList& files)
{
    std::vector<Step> steps;
    for (const QString& f : files)
        steps.push_back({ f, QString() });
    begin(dbfPath, steps);
}

void SwapJournal::begin(const QString& dbfPath, const std::vector<Step>& steps)
{
    const QString path = pathFor(dbfPath);
    // Steps by name: a copy of the folder (a backup, a move) plays its
    // journal on its own files, never on the original's.
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    auto name = [&](const QString& file) -> QByteArray {
        if (file.isEmpty())
            return {};
        const QFileInfo fi(file);
        if (QDir::cleanPath(fi.absolutePath()) != folder || !talvex::isNameInFolder(fi.fileName()))
            throw talvex::EParamError(QStringLiteral("SwapJournal::begin"),
                                      QStringLiteral("%1 no está en la carpeta de %2").arg(file, dbfPath));
        return QFile::encodeName(fi.fileName());
    };
    QByteArray text;
    for (const Step& s : steps)
        text += name(s.from) + '\t' + name(s.to) + '\n';
    text += "END\n"; // a section cut short by a crash is never played
    if (file_.isOpen() && path == path_) {
        file_.writeAt(file_.size(), text.constData(), text.size());
        file_.sync();
        return;
    }
    end();
    // A journal a killed process left is played first: removing it would
    // leave its files behind.  One still there has a live writer.
    recover(dbfPath);
    if (QFile::exists(path))
        throw talvex::EMessageAbort(QStringLiteral("No se puede bloquear %1").arg(path));
    path_ = path;
    file_.open(path_, FileHandle::Mode::CreateNew);
    if (!file_.tryLock(kJournalLock, 1, FileHandle::LockKind::Write))
        throw talvex::EMessageAbort(QStringLiteral("No se puede bloquear %1").arg(path_));
    file_.writeAt(0, text.constData(), text.size());
    file_.sync();
}

void SwapJournal::markRenamed()
{
    static const char line[] = "RENAMED\n";
    file_.writeAt(file_.size(), line, qint64(sizeof line - 1));
    file_.sync();
}

void SwapJournal::end()
{
    if (!file_.isOpen())
        return;
    QFile::remove(path_);
    file_.close();
}

bool SwapJournal::recover(const QString& dbfPath)
{
    const QString path = pathFor(dbfPath);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // Only a file of its own: never a link, a folder or a pipe.
    auto refuse = [&](const QString& why) {
        talvex::ProgramLog::write(QStringLiteral("Diario de sustitución de ficheros rechazado (%1): %2.").arg(path, why));
        throw talvex::EMessageAbort(QStringLiteral("La sustitución de ficheros pendiente de la tabla %1 no se puede leer "
                                                   "(%2): no se ha aplicado.")
                                        .arg(dbfPath, why));
    };
    FileHandle f;
    try {
        f.open(path, FileHandle::Mode::ReadWrite, FileHandle::Accept::Own);
    } catch (const EFileOpen& e) {
        if (e.error() == ENOENT)
            return false; // played meanwhile by another open
        refuse(e.message());
    }
    if (!f.tryLock(kJournalLock, 1, FileHandle::LockKind::Write))
        return false; // its writer is at work
    const qint64 size = f.size();
    if (size > kMaxJournal)
        refuse(QStringLiteral("%1 bytes, más de los que puede tener").arg(size));
    QByteArray text(qsizetype(size), '\0');
    text.truncate(qsizetype(f.readAt(0, text.data(), text.size())));
    // The last complete section; what follows it is cut short or RENAMED.
    const qsizetype end = text.startsWith("END\n") ? 0 : text.lastIndexOf("\nEND\n") + 1;
    if (end <= 0 && !text.startsWith("END\n")) {
        // Killed while writing the journal: no step was taken yet.
        QFile::remove(path);
        return true;
    }
    const qsizetype before = end > 0 ? text.lastIndexOf("\nEND\n", end - 2) : -1;
    const qsizetype start = before < 0 ? 0 : before + 5;
    const QList<QByteArray> lines = text.mid(start, end - start).split('\n');
    const bool renamed = text.mid(end).split('\n').contains("RENAMED");
    // Every step is checked before the first is played: a journal naming a
    // file outside its folder changes nothing.
    const QDir folder = QFileInfo(path).dir();
    std::vector<Step> steps;
    for (const QByteArray& line : lines) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const QByteArray from = line.left(tab), to = line.mid(tab + 1);
        const QString fromName = nameInJournal(from);
        const QString toName = to.isEmpty() ? QString() : nameInJournal(to);
        if (fromName.isEmpty() || (!to.isEmpty() && toName.isEmpty())) {
            const QString named = QFile::decodeName(fromName.isEmpty() ? from : to);
            talvex::ProgramLog::write(QStringLiteral("Diario de sustitución de ficheros rechazado (%1): nombra %2, "
                                                     "fuera de su carpeta.")
                                          .arg(path, named));
            throw talvex::EMessageAbort(QStringLiteral("La sustitución de ficheros pendiente de la tabla %1 nombra un "
                                                       "fichero fuera de su carpeta (%2): no se ha aplicado.")
                                            .arg(dbfPath, named));
        }
        if (renamed && !toName.isEmpty())
            continue;
        steps.push_back({ folder.filePath(fromName), toName.isEmpty() ? QString() : folder.filePath(toName) });
    }
    // A file goes aside (renamed to a name the section then removes) before
    // any new file comes in: while one is still to go aside, every new file
    // must be here.  Otherwise the journal is not this folder's swap (a hard
    // link to another folder's journal, a copy without its new files), and
    // playing it would leave the table without its files.
    auto removed = [&](const QString& file) {
        return std::any_of(steps.begin(), steps.end(), [&](const Step& s) { return s.to.isEmpty() && s.from == file; });
    };
    const bool asidePending = std::any_of(steps.begin(), steps.end(), [&](const Step& s) {
        return !s.to.isEmpty() && removed(s.to) && QFile::exists(s.from) && !QFile::exists(s.to);
    });
    if (asidePending)
        for (const Step& s : steps)
            if (!s.to.isEmpty() && !removed(s.to) && !QFile::exists(s.from)) {
                const QString missing = QFileInfo(s.from).fileName();
                talvex::ProgramLog::write(QStringLiteral("Diario de sustitución de ficheros rechazado (%1): falta %2, "
                                                         "que sustituye a %3.")
                                              .arg(path, missing, QFileInfo(s.to).fileName()));
                throw talvex::EMessageAbort(QStringLiteral("La sustitución de ficheros pendiente de la tabla %1 no es "
                                                           "de sus ficheros (falta %2): no se ha aplicado.")
                                                .arg(dbfPath, missing));
            }
    for (const Step& s : steps)
        if (!playStep(s.from, s.to))
            throw talvex::EMessageAbort(QStringLiteral("No se puede terminar la sustitución de ficheros de %1 (%2)")
                                            .arg(dbfPath, s.from));
    QFile::remove(path);
    talvex::ProgramLog::write(QStringLiteral("Sustitución de ficheros terminada al abrir la tabla: %1").arg(dbfPath));
    return true;
}

} // namespace xbase
