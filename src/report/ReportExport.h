#pragma once
// Exports of prepared pages besides the PDF: page images, plain text, RTF and
// the spreadsheet.  Each writes only printable views, shows nothing, and
// writes whole or not at all: on failure it leaves no file of its own and
// gives false with the reason in error.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report {

class TPreparedPages;

struct TImageExportOptions {
    QByteArray Format = "png";   // "png" or "jpeg"
    double Dpi = 300;
    int Quality = -1;            // JPEG quality 0-100 (-1: the encoder's default); PNG: ours (ReportPng.h)
};

// One image per page, in PageFileName(fileName, i): "<name>_p001.png" …
// written lists the files made, in page order.
bool ExportImages(const TPreparedPages& pages, const QString& fileName, const TImageExportOptions& options,
                  QStringList* written, QString* error);

// The pages on a character grid: a column per six units across (132 on an A4
// portrait page), a line per printed line, blank lines for the gaps, a form
// feed between pages.  Lines end in LF; the text is UTF-8.
QString PagesAsText(const TPreparedPages& pages);
bool ExportText(const TPreparedPages& pages, const QString& fileName, QString* error);

// An RTF document: a section per page in its size and orientation, a
// paragraph per printed line with the texts at tab stops where the views
// stand, in their fonts and colours; pictures in frames where they are.
QByteArray PagesAsRtf(const TPreparedPages& pages);
bool ExportRtf(const TPreparedPages& pages, const QString& fileName, QString* error);

struct TXlsxExportOptions {
    QString Creator;                            // the document's author (creator) property
    QString SheetName = QStringLiteral("Hoja1");
};
// A number as the printouts write it ("1.234,50", "-7", "0,5"): its value and
// the spreadsheet format that shows it alike ("#,##0.00", "0", "0.0").  Texts
// that only look like numbers stay texts: codes with leading zeros ("007"),
// more than 15 digits, grouping that is not by threes.
bool SpanishNumber(const QString& text, double& value, QByteArray& format);
// One worksheet: a column per left edge of the text views, a row per printed
// line, a page break before each page; fonts, colours and fills; Spanish
// number texts ("1.234,50", "7") as numbers shown in the printed format.
bool ExportXlsx(const TPreparedPages& pages, const QString& fileName, const TXlsxExportOptions& options,
                QString* error);

} // namespace report
