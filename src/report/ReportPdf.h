#pragma once
// PDF export of prepared pages through QPdfWriter: text as text with the
// fonts embedded, vector pictures as vectors, bitmaps scaled down to 300
// dots per inch for printing or 100 for the screen, no passwords or
// restrictions, the author in the document's XMP data.
#include <QString>

namespace report {

class TPreparedPages;

struct TPdfOptions {
    QString Author;
    bool ForPrinting = true;
};

// Writes the printable views of every page.  The file is written whole
// under a temporary name and only then takes the target's name, so a
// failure (folder not writable, disk full) leaves no file and gives false
// with the reason in error.
bool ExportPdf(const TPreparedPages& pages, const QString& fileName, const TPdfOptions& options,
               QString* error = nullptr);

} // namespace report
