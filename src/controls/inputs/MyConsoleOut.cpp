/*
 * Shows the newest lines of a buffer in fixed-pitch cells inside an optional bevel. The control's
 * size, bevel and font go through measure, which turns the text area into rows and columns and
 * grows the buffer to the row count. ScreenRows then takes the rows to show, wrapped on request,
 * and paintEvent draws them over the background. The setters that change the geometry measure
 * again only after the first resizeEvent has done so. TMyLog puts a log file in front of the same
 * path.
 */
#include "controls/inputs/MyConsoleOut.h"

#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace talvex {

namespace {

const QString kConsoleFamily = QStringLiteral("Courier New");

QFont consoleFont()
{
    QFont f(kConsoleFamily);
    f.setStyleHint(QFont::TypeWriter); // a fixed-pitch stand-in where the family is missing
    return f;
}

bool isFixedPitch(const QFont& font) { return QFontInfo(font).fixedPitch(); }

} // namespace

TMyConsoleOut::TMyConsoleOut(QWidget* parent)
    : QFrame(parent), FColor(QApplication::palette().color(QPalette::Button)), FFont(consoleFont())
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // painting fills the whole control
    resize(160, 88);
}

TMyConsoleOut::~TMyConsoleOut() = default;

void TMyConsoleOut::SetBevel(TBevelCut value)
{
    FBevel = value;
    // Before the first resizeEvent the new bevel is only stored; that event then measures with it.
    if (FMeasured)
        measure();
    update();
}

void TMyConsoleOut::SetBevelWidth(int value)
{
    FBevelWidth = std::max(0, value);
    if (FMeasured)
        measure();
    update();
}

void TMyConsoleOut::SetBorderStyle(TBorderStyle value)
{
    FBorderStyle = value;
    // The frame takes its width from contentsRect, so switching it on or off changes the text area
    // and the rows have to be counted again.
    setFrameStyle(value == bsSingle ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    if (FMeasured)
        measure();
    update();
}

void TMyConsoleOut::SetColor(const QColor& value)
{
    FColor = value;
    update();
}

void TMyConsoleOut::SetFont(const QFont& value)
{
    // On refusal the standard font is installed, measured and queued for painting before the
    // exception leaves, so the console stays usable for a caller that catches it. The name
    // reported is the family Qt really matched, which can differ from the one requested.
    if (!isFixedPitch(value)) {
        const QString rejected = QFontInfo(value).family();
        FFont = consoleFont();
        if (FMeasured)
            measure();
        update();
        throw EMessageAbort(QStringLiteral("TMyConsoleOut: ") + rejected + QStringLiteral(" no es una fuente fija"));
    }
    FFont = value;
    if (FMeasured)
        measure();
    update();
}

void TMyConsoleOut::SetWordWrap(bool value)
{
    FWordWrap = value;
    update();
}

QRect TMyConsoleOut::textArea() const
{
    QRect r = contentsRect();
    // At the initial 160 x 88, a frame of 1 leaves 158 x 86 and a bevel of 1 leaves 156 x 84 for
    // text.
    if (FBevel != bvNone)
        r.adjust(FBevelWidth, FBevelWidth, -FBevelWidth, -FBevelWidth);
    return r;
}

void TMyConsoleOut::measure()
{
    FMeasured = true;
    if (isFixedPitch(FFont)) {
        const QFontMetrics fm(FFont);
        FScreenCharWidth = fm.averageCharWidth();
        FScreenCharHeight = fm.lineSpacing();
        FScreenCharAscent = fm.ascent();
    } else {
        FScreenCharWidth = FScreenCharHeight = FScreenCharAscent = 0;
    }
    // Without a usable cell the divisions below would be by zero, so the earlier row and column
    // counts stay as they were.
    if (FScreenCharWidth <= 0 || FScreenCharHeight <= 0)
        return;
    const QRect area = textArea();
    // Only whole cells count: 84 pixels with a line height of 16 give 5 rows, and 156 with a width
    // of 8 give 19 columns. A bevel wider than the control makes the area negative, which counts
    // as 0.
    FScreenLines = std::max(0, area.height()) / FScreenCharHeight;
    FScreenColumns = std::max(0, area.width()) / FScreenCharWidth;
    FBuffer.Grow(FScreenLines);
}

void TMyConsoleOut::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    measure();
}

void TMyConsoleOut::AddLine(const QString& Line)
{
    FBuffer.AddLine(Line);
    update();
}

QStringList TMyConsoleOut::ScreenRows() const
{
    // Until a measuring has found at least one column there is no width to wrap to, so the lines
    // go out unwrapped.
    if (!FWordWrap || FScreenColumns <= 0)
        return FBuffer.Rows(FScreenLines);
    const int columns = FScreenColumns;
    // Wrapping happens on reading, while AddLine hands over whole lines; a new width or a change
    // of WordWrap therefore needs only a repaint.
    return FBuffer.Rows(FScreenLines, [columns](const QString& row) {
        General::TStringArray wrapped;
        General::Str_WrapLines(row, columns, wrapped);
        return wrapped;
    });
}

void TMyConsoleOut::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect client = contentsRect();
    p.fillRect(client, FColor);
    if (FBevel != bvNone) {
        const QColor shadow = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        const QColor topLeft = FBevel == bvLowered ? shadow : light;
        const QColor bottomRight = FBevel == bvLowered ? light : shadow;
        // Each pass draws one ring a pixel further in. Dark top and left edges make the box look
        // sunken, light ones raised.
        for (int i = 0; i < FBevelWidth; ++i) {
            const QRect r = client.adjusted(i, i, -i, -i);
            p.setPen(topLeft);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
    }
    if (FScreenCharHeight <= 0)
        return;
    const QRect area = textArea();
    p.setClipRect(area);
    p.setFont(FFont);
    p.setPen(palette().color(QPalette::WindowText));
    // drawText takes the baseline, not the top of the row: with the area at 2, an ascent of 12 and
    // a line height of 16, the rows go to 14, 30, 46.
    int y = area.top() + FScreenCharAscent;
    for (const QString& row : ScreenRows()) {
        p.drawText(area.left(), y, row);
        y += FScreenCharHeight;
    }
}

TMyLog::TMyLog(QWidget* parent) : TMyConsoleOut(parent) {}

TMyLog::~TMyLog() = default;

void TMyLog::AddLine(const QString& Line)
{
    // The base AddLine is not virtual, so a line reaches the file only when the call is made on a
    // TMyLog, not through a TMyConsoleOut pointer.
    FLogFile.AddLine(Line);
    TMyConsoleOut::AddLine(Line);
}

} // namespace talvex
