#pragma once
// What a PDF holds, read with poppler's tools (poppler-utils): its text, its
// document metadata, its fonts and its images.  A tool that cannot run
// fails the check with the reason.
#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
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
// The size of every page in points (pdfinfo), in page order.
QList<QSizeF> PdfPageSizes(const QString& pdfPath);
// Every word with its box in points from the page's top left
// (pdftotext -bbox), pages in order.
struct PdfWord {
    int page = 0;   // 1-based
    QString text;
    QRectF box;
};
QList<PdfWord> PdfWords(const QString& pdfPath);
// The file's bytes with its creation date blanked (the one part that varies
// between two writes of the same pages); empty when it cannot be read.
QByteArray PdfBytesWithoutDate(const QString& pdfPath);

} // namespace talvex_test
