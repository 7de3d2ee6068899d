#pragma once
// TMyConsoleOut: a console that shows the last lines added to it in a
// fixed-pitch font, scrolling upwards; TMyLog: the console with its own log
// file, every line going to both.
//
// The control is measured when it is first laid out, when its size changes
// and when its font changes: the rows and columns that fit its text area give
// the capacity of its line buffer (which grows, never shrinks). A line added
// before the first measuring is dropped.
#include "controls/inputs/MyPanel.h"
#include "foundation/general/MyLog.h"

#include <QColor>
#include <QFont>
#include <QFrame>

namespace talvex {

enum TBorderStyle : unsigned char { bsNone, bsSingle };

class TMyConsoleOut : public QFrame {
    Q_OBJECT
public:
    explicit TMyConsoleOut(QWidget* parent = nullptr);
    ~TMyConsoleOut() override;

    TBevelCut Bevel() const { return FBevel; }
    void SetBevel(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    // The console's own font ("Courier New" at creation). A font that is not
    // fixed-pitch is refused: "Courier New" comes back and
    // "TMyConsoleOut: <name> no es una fuente fija" is raised.
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    int ScreenLines() const { return FScreenLines; }
    int ScreenColumns() const { return FScreenColumns; }
    // The line buffer: its capacity and the lines kept, oldest first.
    int Capacity() const { return FBuffer.Capacity(); }
    QStringList Lines() const { return FBuffer.Lines(); }
    // The rows painted, top to bottom.
    QStringList ScreenRows() const;

    void AddLine(const QString& Line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void measure();
    QRect textArea() const;

    TBevelCut FBevel = bvLowered;
    int FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsSingle;
    QColor FColor;
    QFont FFont;
    bool FWordWrap = false;
    TMyConsoleBuffer FBuffer;
    bool FMeasured = false;
    int FScreenCharWidth = 0;
    int FScreenCharHeight = 0;
    int FScreenCharAscent = 0;
    int FScreenLines = 0;
    int FScreenColumns = 0;
};

class TMyLog : public TMyConsoleOut {
    Q_OBJECT
public:
    explicit TMyLog(QWidget* parent = nullptr);
    ~TMyLog() override;

    bool Autosave() const { return FLogFile.Autosave(); }
    void SetAutosave(bool value) { FLogFile.SetAutosave(value); }
    bool CreateNew() const { return FLogFile.CreateNew(); }
    void SetCreateNew(bool value) { FLogFile.SetCreateNew(value); }
    QString FileName() const { return FLogFile.FileName(); }
    void SetFileName(const QString& value) { FLogFile.SetFileName(value); }
    bool IncludeTimestamp() const { return FLogFile.IncludeTimestamp(); }
    void SetIncludeTimestamp(bool value) { FLogFile.SetIncludeTimestamp(value); }
    TLogFile& LogFile() { return FLogFile; }

    void Open() { FLogFile.Open(); }
    void Close() { FLogFile.Close(); }
    // To the log file, then to the console.
    void AddLine(const QString& Line);

private:
    TLogFile FLogFile;
};

} // namespace talvex
