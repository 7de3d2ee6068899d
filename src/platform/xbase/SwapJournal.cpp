#include "platform/xbase/SwapJournal.h"

#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace xbase {
namespace {

constexpr qint64 kJournalLock = 0x7FFFFFFF;

bool playStep(const SwapJournal::Step& s)
{
    const QByteArray from = QFile::encodeName(s.from);
    if (s.to.isEmpty())
        return !QFile::exists(s.from) || QFile::remove(s.from);
    // Done before the kill when the source is gone or the target is there
    // (the old data file's name already holds the new file).
    if (!QFile::exists(s.from) || QFile::exists(s.to))
        return true;
    return std::rename(from.constData(), QFile::encodeName(s.to).constData()) == 0;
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
    QByteArray text;
    for (const Step& s : steps)
        text += QFile::encodeName(s.from) + '\t' + QFile::encodeName(s.to) + '\n';
    text += "END\n"; // a section cut short by a crash is never played
    const QString path = pathFor(dbfPath);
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
    if (!QFile::exists(path))
        return false;
    FileHandle f;
    f.open(path, FileHandle::Mode::ReadWrite);
    if (!f.tryLock(kJournalLock, 1, FileHandle::LockKind::Write))
        return false; // its writer is at work
    QByteArray text(int(f.size()), '\0');
    text.truncate(int(f.readAt(0, text.data(), text.size())));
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
    for (const QByteArray& line : lines) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const Step s { QFile::decodeName(line.left(tab)), QFile::decodeName(line.mid(tab + 1)) };
        if (renamed && !s.to.isEmpty())
            continue;
        if (!playStep(s))
            throw talvex::EMessageAbort(QStringLiteral("No se puede terminar la sustitución de ficheros de %1 (%2)")
                                            .arg(dbfPath, s.from));
    }
    QFile::remove(path);
    talvex::ProgramLog::write(QStringLiteral("Sustitución de ficheros terminada al abrir la tabla: %1").arg(dbfPath));
    return true;
}

} // namespace xbase
