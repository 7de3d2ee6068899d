/*
 * Appends stamped lines to a log file and keeps the latest lines for a console display. TLogFile
 * either opens and closes the file around each line or holds it open and renews the handle after a
 * while. Changing the file name or an opening mode closes the file first, so a handle never
 * outlives the settings it was opened with. TMyConsoleBuffer is independent of it: Grow has to
 * give it room before AddLine keeps anything.
 */
#include "foundation/general/MyLog.h"

#include "platform/base/Cp1252.h"

#include <QFile>

namespace talvex {

TLogFile::TLogFile() : FLastDateTime(QDateTime::currentDateTime()) {}

// Defined here because deleting the QFile needs its full type, which the header only declares.
TLogFile::~TLogFile() { Close(); }

void TLogFile::SetAutosave(bool value)
{
    Close();
    FAutosave = value;
}

void TLogFile::SetCreateNew(bool value)
{
    Close();
    FCreateNew = value;
}

void TLogFile::SetFileName(const QString& value)
{
    Close();
    FFileName = value;
}

void TLogFile::SetClock(Clock clock)
{
    FClock = std::move(clock);
    // The reference time is taken again from the new clock, so the reopening rule never compares
    // times of two different clocks.
    FLastDateTime = now();
}

QDateTime TLogFile::now() const { return FClock ? FClock() : QDateTime::currentDateTime(); }

QString TLogFile::Timestamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
}

bool TLogFile::IsOpen() const { return FFile && FFile->isOpen(); }

void TLogFile::Open()
{
    Close();
    if (FFileName.isEmpty())
        return;
    auto f = std::make_unique<QFile>(FFileName);
    const bool append = !FCreateNew && f->exists();
    const auto mode = append ? (QIODevice::WriteOnly | QIODevice::Append)
                             : (QIODevice::WriteOnly | QIODevice::Truncate);
    // On failure FFile stays null, IsOpen is false and AddLine skips the write.
    if (f->open(mode))
        FFile = std::move(f);
    FLastDateTime = now();
}

void TLogFile::Close()
{
    if (FFile)
        FFile->close();
    FFile.reset();
}

// Reopening never creates the file.
void TLogFile::reopen()
{
    Close();
    auto f = std::make_unique<QFile>(FFileName);
    // ExistingOnly keeps a deleted or never created log from coming back; Open is the call that
    // creates it.
    if (f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        FFile = std::move(f);
    FLastDateTime = now();
}

void TLogFile::AddLine(const QString& Line)
{
    if (FFileName.isEmpty())
        return;
    // Read once, so the stamp and the age test use the same moment.
    const QDateTime when = now();
    QString text = FIncludeTimestamp ? Timestamp(when) + QLatin1Char(' ') + Line : Line;
    text += QStringLiteral("\r\n");
    // secsTo counts whole seconds: at 120 the handle is kept, at 121 it is renewed.
    if (FAutosave || FLastDateTime.secsTo(when) > 120)
        reopen();
    if (IsOpen()) {
        FFile->write(Cp1252::encode(text));
        FFile->flush();
    }
    if (FAutosave)
        Close();
}

void TMyConsoleBuffer::Grow(int screenLines)
{
    // Only the capacity changes; FLinesUsed still marks where the next line goes.
    if (screenLines > Capacity())
        FLines.resize(std::size_t(screenLines));
}

void TMyConsoleBuffer::AddLine(const QString& Line)
{
    if (FLines.empty())
        return;
    if (FLinesUsed < Capacity()) {
        FLines[std::size_t(FLinesUsed++)] = Line;
        return;
    }
    // Everything moves one place down, overwriting the oldest line at index 0 and freeing the last
    // place for the new one.
    for (std::size_t i = 1; i < FLines.size(); ++i)
        FLines[i - 1] = std::move(FLines[i]);
    FLines.back() = Line;
}

QStringList TMyConsoleBuffer::Lines() const
{
    QStringList out;
    for (int i = 0; i < FLinesUsed; ++i)
        out << FLines[std::size_t(i)];
    return out;
}

QStringList TMyConsoleBuffer::Rows(int screenLines,
                                   const std::function<QStringList(const QString&)>& wrap) const
{
    QStringList rows;
    for (int i = 0; i < FLinesUsed; ++i)
        for (const QString& row : FLines[std::size_t(i)].split(QStringLiteral("\r\n")))
            rows << (wrap ? wrap(row) : QStringList{row});
    // Counted after wrapping: 5 rows with screenLines 3 start at index 2. A negative screenLines
    // keeps all rows.
    if (screenLines >= 0 && rows.size() > screenLines)
        rows = rows.mid(rows.size() - screenLines);
    return rows;
}

} // namespace talvex
