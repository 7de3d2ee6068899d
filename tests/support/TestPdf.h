#pragma once
// What a PDF holds, read with poppler's tools (poppler-utils): its text, its
// document metadata, its fonts and its images.  A tool that cannot run
// fails the check with the reason.
#include <QString>
#include <QStringList>

namespace talvex_test {

// The text of every page, laid out as printed (pdftotext -layout); pages are
// separated by form feeds.
QString PdfText(const QString& pdfPath);
// The XMP metadata (pdfinfo -meta).
QString PdfMetadata(const QString& pdfPath);
// One line per font: name, type, embedded (pdffonts, header dropped).
QStringList PdfFonts(const QString& pdfPath);
// One line per image: page, size in pixels and resolution (pdfimages -list,
// header dropped).
QStringList PdfImages(const QString& pdfPath);

} // namespace talvex_test
