#pragma once
// Our own RTF reader and writer for the rich-text memo fields.  The reader
// keeps the text and the simple formatting (paragraphs, their alignment and
// their bullets or numbers, bold, italic, underline, font name and size,
// colour and highlight); embedded objects,
// pictures, field instructions and other destinations are skipped.  Input
// larger than MaxInput or nested deeper than MaxDepth is cut off there.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace talvex::Rtf {

constexpr qsizetype MaxInput = 16 * 1024 * 1024;
constexpr int MaxDepth = 200;

// True when bytes start like an RTF document ("{\rtf").
bool IsRtf(const QByteArray& bytes);
// Replaces the content of doc.  Text that is not RTF is loaded as plain
// Windows-1252 text.
void Read(const QByteArray& bytes, QTextDocument& doc);
// The whole document as RTF (ASCII; other characters as \'hh or \uN?).
QByteArray Write(const QTextDocument& doc);
// The plain text of an RTF document (paragraphs separated by "\n").
QString PlainText(const QByteArray& bytes);

} // namespace talvex::Rtf
