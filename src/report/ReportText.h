#pragma once
// Text measuring and drawing shared by the engine and the renderer.  Both
// lay texts out on one reference device of 96 dots per inch (1 dot = 1
// unit) with unhinted fonts, so a text breaks into the same lines on the
// preview, in images and in PDF, and the heights the engine measured hold.
#include "report/PreparedPages.h"

#include <QFont>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace report {

// The printing font: the family substituted (Arial by Liberation Sans,
// Times New Roman by Liberation Serif, Courier New by Liberation Mono),
// hinting off.
QFont ReportFont(const QFont& font);
const QPaintDevice* ReferenceDevice();

// Lays the block out (Text, Formats, Font, HAlign, WordWrap, LineWidth
// set) and sets its Height.
void MeasureTextBlock(TTextBlock& block);
// Draws the block with its first line's top at topLeft.
void DrawTextBlock(QPainter& painter, const TTextBlock& block, const QPointF& topLeft);

// An RTF document laid out at width on the reference device.
std::shared_ptr<QTextDocument> RichDocument(const QByteArray& rtf, double width, const QFont& defaultFont);
void DrawRichDocument(QPainter& painter, const QTextDocument& document, const QPointF& topLeft);

} // namespace report
