#pragma once
// Text measuring and drawing shared by the engine and the renderer.  Both
// lay texts out on one reference device of 96 dots per inch (1 dot = 1
// unit) with unhinted fonts, so a text breaks into the same lines on the
// preview, in images and in PDF, and the heights the engine measured hold.
#include "report/PreparedPages.h"

#include <QFont>
#include <QTextCharFormat>

#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace report {

// The printing font: the family substituted (Arial by Liberation Sans,
// Times New Roman by Liberation Serif, Courier New by Liberation Mono),
// hinting off.
QFont ReportFont(const QFont& font);
// The family a layout names for a printing face (Liberation Sans: Arial …),
// for files that name fonts (RTF, spreadsheets); others as they are.
QString LayoutFamily(const QString& printingFamily);
const QPaintDevice* ReferenceDevice();

// Lays the block out (Text, Formats, Font, HAlign, WordWrap, LineWidth
// set) and sets its Height and LineCount.
void MeasureTextBlock(TTextBlock& block);

// A line of a laid-out text: the characters it holds (line separators
// included) and where its text stands, relative to the block's top left.
struct TTextLine {
    int Start = 0;
    int Length = 0;
    QRectF Box;   // from the start of its text, its natural width; the line's height
};
std::vector<TTextLine> TextBlockLines(const TTextBlock& block);
// The boxes (relative to the block's top left) that the characters
// [start, start + length) cover, one per line they span.
std::vector<QRectF> TextBlockRangeBoxes(const TTextBlock& block, int start, int length);
// The lines of a rich document as texts with their boxes, relative to its top left.
struct TRichLine {
    QString Text;
    QRectF Box;
    QTextCharFormat Format;   // at the line's start
};
std::vector<TRichLine> RichDocumentLines(const QTextDocument& document);
// Draws the block with its first line's top at topLeft.
void DrawTextBlock(QPainter& painter, const TTextBlock& block, const QPointF& topLeft);

// An RTF document laid out at width on the reference device.
std::shared_ptr<QTextDocument> RichDocument(const QByteArray& rtf, double width, const QFont& defaultFont);
void DrawRichDocument(QPainter& painter, const QTextDocument& document, const QPointF& topLeft);

} // namespace report
