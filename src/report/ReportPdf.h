#pragma once
// PDF export of prepared pages through QPdfWriter: text as text with the
// fonts embedded, vector pictures as vectors, bitmaps scaled down to 300
// dots per inch for printing or 100 for the screen, no passwords or
// restrictions, the author in the document's XMP data.
#include "report/PreparedPages.h"

#include <QString>

#include <memory>

namespace report {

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

// The PDF written while the report is prepared: given to TReport::Prepare,
// it draws each page of the final pass on a worker thread as soon as the
// engine hands it over, so the export runs beside the pass.  Finish then
// writes the same file, byte for byte, as ExportPdf of the prepared pages.
// The worker draws the measured glyphs in fonts of its own (the same faces
// and sizes, by the same glyph indexes and positions); a page it cannot draw
// on its own (rich text, a face it cannot open itself) leaves the whole file
// to ExportPdf in Finish.  A process that may run on one processor only
// starts no worker (it would only take turns with the preparation): without
// releasing the file is left to ExportPdf there; releasing, the preparing
// thread draws the pages waiting itself, as ExportPdf would, whenever more
// than kAhead wait.
//
// Releasing (SetReleasing): the pages drawn are let go as the preparation
// goes on, all but the last kKept; when more than kAhead pages wait to be
// drawn the preparation waits until half of them are (or draws them, on one
// processor), so that the pages held stay bounded whatever the length of the
// report.  A page the stream cannot draw after some were released leaves a
// file that needs the report prepared again (Drawn false, the pages not
// Whole).
class TPdfStream final : public TPageSink {
public:
    static constexpr int kAhead = 8;
    static constexpr int kKept = 16;

    // processors: those the process may run on (0: as many as it has,
    // QThread::idealThreadCount).
    explicit TPdfStream(const TPdfOptions& options, int processors = 0);
    ~TPdfStream() override;
    TPdfStream(const TPdfStream&) = delete;
    TPdfStream& operator=(const TPdfStream&) = delete;

    void SetReleasing(bool on) { FReleasing = on; }
    bool Releasing() const { return FReleasing; }

    void Restart() override;
    void PageDone(const TPreparedPage& page, int index) override;
    int Releasable() const override;

    // Waits for the worker to end the file (on one processor, draws the
    // pages still waiting and ends it): whether it stands for these pages
    // (those the preparation just made), all of them drawn.
    bool Drawn(const TPreparedPages& pages);
    // Writes the file of pages as ExportPdf does, with its results and
    // messages: the worker's when Drawn, else ExportPdf's (which needs the
    // pages whole).
    bool Finish(const TPreparedPages& pages, const QString& fileName, QString* error = nullptr);
    // Whether the last Finish wrote what was drawn while preparing (false:
    // it exported the pages itself).
    bool Streamed() const { return FStreamed; }

private:
    // Drops the worker and what it drew.
    void stop();
    // Leaves the file to ExportPdf in Finish.
    void giveUp();
    // One processor: draws the pages handed over and not yet drawn on this
    // thread.
    void drawHere();

    struct Impl;
    std::unique_ptr<Impl> F;
    bool FStreamed = false;
    bool FReleasing = false;
};

} // namespace report
