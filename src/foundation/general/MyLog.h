#pragma once
// Log of long operations: one line per event appended to a text file that the
// caller names (the data upgrade keeps its file in the data folder's "Logs"),
// in Windows-1252, each line "dd/mm/yyyy H:mm:ss text" CR LF (the time stamp
// and its blank can be switched off). Lines are only ever appended; a file
// that cannot be opened or written loses its lines silently.
//
// Never pass a password, a password hash or any other secret to AddLine: log
// files are plain text that anyone with access to the data folder can read.
// Log what happened ("Usuario X conectado"), not the credentials.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QFile;

namespace talvex {

class TLogFile {
public:
    TLogFile();
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // Open, append and close the file for every line (default true).
    bool Autosave() const { return FAutosave; }
    void SetAutosave(bool value);
    // Open replaces an existing file (default false: append).
    bool CreateNew() const { return FCreateNew; }
    void SetCreateNew(bool value);
    // Empty (the default) turns the log file off.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& value);
    bool IncludeTimestamp() const { return FIncludeTimestamp; }
    void SetIncludeTimestamp(bool value) { FIncludeTimestamp = value; }

    // Creates the file, or opens an existing one at its end unless CreateNew.
    void Open();
    void Close();
    bool IsOpen() const;
    // Appends one line. Without Autosave the file stays open, and is reopened
    // when more than 120 whole seconds passed since it was last (re)opened.
    void AddLine(const QString& Line);

    // The clock used for time stamps and the reopening rule (tests set it).
    using Clock = std::function<QDateTime()>;
    void SetClock(Clock clock);

    // The time stamp of a line: the date and time in the display settings.
    static QString Timestamp(const QDateTime& when);

private:
    void reopen();
    QDateTime now() const;

    bool FAutosave = true;
    bool FCreateNew = false;
    QString FFileName;
    bool FIncludeTimestamp = true;
    std::unique_ptr<QFile> FFile;
    QDateTime FLastDateTime;
    Clock FClock;
};

// The line buffer behind the console control that shows a log: its capacity
// is the number of rows that fit (it grows with the control, never shrinks);
// a line added before the control was measured is dropped; when the buffer is
// full the oldest line is lost.
class TMyConsoleBuffer {
public:
    int Capacity() const { return int(FLines.size()); }
    int LinesUsed() const { return FLinesUsed; }
    void Grow(int screenLines);
    void AddLine(const QString& Line);
    QStringList Lines() const;
    // The rows to paint: each line cut at CR LF (and by wrap, when given),
    // keeping the last screenLines rows.
    QStringList Rows(int screenLines,
                     const std::function<QStringList(const QString&)>& wrap = {}) const;

private:
    std::vector<QString> FLines;
    int FLinesUsed = 0;
};

} // namespace talvex
