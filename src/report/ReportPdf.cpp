#include "report/ReportPdf.h"

#include "report/ReportFiles.h"
#include "report/ReportRender.h"
#include "report/ReportText.h"

#include <QBuffer>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace report {

namespace {

QString xmlEscaped(const QString& s)
{
    return s.toHtmlEscaped();
}

QByteArray xmpOf(const TPdfOptions& o)
{
    const QString xmp = QStringLiteral(
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "   <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n"
        "  </rdf:Description>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>")
                            .arg(xmlEscaped(o.Author));
    return xmp.toUtf8();
}

QPageSize pageSizeOf(const TPreparedPage& page)
{
    return QPageSize(QSizeF(page.Width / kUnitsPerMm, page.Height / kUnitsPerMm), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

bool failed(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

const QString& notWritable()
{
    static const QString reason = QStringLiteral("No se puede escribir el PDF");
    return reason;
}

// One PDF made in memory page by page: the one way both the export and the
// stream write, so that their files are the same.
class PdfDocument {
public:
    // fonts: those the measured glyphs are drawn in (TRenderOptions::Fonts).
    PdfDocument(const TPdfOptions& options, const TPreparedPage& first,
                const QHash<QRawFont, QRawFont>* fonts = nullptr)
        : FRenderer(renderOptions(options, fonts))
    {
        FMemory.setBuffer(&FBytes);
        FMemory.open(QIODevice::WriteOnly);
        FWriter.emplace(&FMemory);
        FWriter->setResolution(int(kUnitsPerInch));
        FWriter->setCreator(QString());
        FWriter->setTitle(QString());
        FWriter->setDocumentXmpMetadata(xmpOf(options));
        FWriter->setPageLayout(
            QPageLayout(pageSizeOf(first), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        FWidth = first.Width;
        FHeight = first.Height;
        FStarted = FPainter.begin(&*FWriter);
    }
    // False when the painter could not start on the writer.
    bool Started() const { return FStarted; }

    void Add(const TPreparedPage& page)
    {
        if (FPages++ > 0) {
            // The layout holds for the pages after it: set where the size changes.
            if (page.Width != FWidth || page.Height != FHeight)
                FWriter->setPageLayout(
                    QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
            FWriter->newPage();
            FWidth = page.Width;
            FHeight = page.Height;
        }
        FRenderer.Render(FPainter, page);
    }

    // The file's bytes; false when the painter could not finish it.
    bool End(QByteArray& bytes)
    {
        if (!FPainter.end())
            return false;
        FWriter.reset();
        FMemory.close();
        bytes = std::move(FBytes);
        return true;
    }

private:
    static TRenderOptions renderOptions(const TPdfOptions& options, const QHash<QRawFont, QRawFont>* fonts)
    {
        TRenderOptions ro;
        ro.PrintableOnly = true;
        ro.MaxImageDpi = options.ForPrinting ? 300 : 100;
        ro.GreyScaledIn8Bits = true;
        ro.MeasuredGlyphs = true;
        ro.Fonts = fonts;
        // Beside the preparing thread (fonts of its own), vector pictures are
        // played from copies: playing one moves its read position.
        ro.OwnPictures = fonts != nullptr;
        return ro;
    }

    QByteArray FBytes;
    QBuffer FMemory;
    std::optional<QPdfWriter> FWriter;
    QPainter FPainter;
    TRenderer FRenderer;
    double FWidth = 0, FHeight = 0;
    int FPages = 0;
    bool FStarted = false;
};

// A face of the measured glyphs, described on the preparing thread (whose
// font engine it is) for the worker to open a font of its own.
struct Face {
    QRawFont Measured;
    QString Family, Style;
    int Weight = 0;
    QFont::Style Slant = QFont::StyleNormal;
    qreal PixelSize = 0;
    QFont::HintingPreference Hinting = QFont::PreferDefaultHinting;
    QByteArray Head;   // the 'head' table: its checksum and dates tell faces apart
};

Face describe(const QRawFont& font)
{
    Face f;
    f.Measured = font;
    f.Family = font.familyName();
    f.Style = font.styleName();
    f.Weight = font.weight();
    f.Slant = font.style();
    f.PixelSize = font.pixelSize();
    f.Hinting = font.hintingPreference();
    f.Head = font.fontTable("head");
    return f;
}

// The worker's own font of a face: found through the font database as the
// measuring found it, at the same pixel size; invalid unless it is that very
// face (a fallback face of a family that lacked a glyph is not found so).
QRawFont ownFont(const Face& f)
{
    QFont request(f.Family);
    request.setStyleName(f.Style);
    request.setWeight(QFont::Weight(f.Weight));
    request.setStyle(f.Slant);
    request.setPixelSize(std::max(1, qRound(f.PixelSize)));
    request.setHintingPreference(f.Hinting);
    request.setStyleStrategy(QFont::NoFontMerging);
    QRawFont own = QRawFont::fromFont(request);
    if (own.isValid() && own.pixelSize() != f.PixelSize)
        own.setPixelSize(f.PixelSize);
    if (!own.isValid() || own.familyName() != f.Family || own.styleName() != f.Style ||
        own.weight() != f.Weight || own.style() != f.Slant || own.pixelSize() != f.PixelSize ||
        own.hintingPreference() != f.Hinting || own.fontTable("head") != f.Head)
        return {};
    return own;
}

bool drawsRichText(const TPreparedPage& page)
{
    for (const TPrimitive& item : page.Items)
        if (item.Printable && item.Kind == pkRich && item.Rich)
            return true;
    return false;
}

} // namespace

bool ExportPdf(const TPreparedPages& pages, const QString& fileName, const TPdfOptions& options, QString* error)
{
    if (pages.Count() == 0)
        return failed(error, QStringLiteral("No hay páginas"));
    if (!pages.Whole())
        return FailIncomplete(error);
    // The PDF is made in memory and written in one go: a short write (a full
    // disk, a size limit) is seen there, where the PDF writer would not see it.
    QByteArray bytes;
    {
        PdfDocument pdf(options, pages.Page(0));
        if (!pdf.Started())
            return failed(error, notWritable());
        for (int i = 0; i < pages.Count(); ++i)
            pdf.Add(pages.Page(i));
        if (!pdf.End(bytes))
            return failed(error, notWritable());
    }
    return SaveWhole(fileName, bytes, error);
}

// --- The stream ------------------------------------------------------------------------

// What the preparing thread and the worker share, under Lock.
struct TPdfStream::Impl {
    struct Job {
        const TPreparedPage* Page = nullptr;
        std::vector<Face> Faces;   // the faces its glyphs use that earlier pages did not
    };
    std::mutex Lock;
    std::condition_variable Wake;
    std::condition_variable Room;   // pages drawn, or the worker ended: the preparation may go on
    bool Waiting = false;           // the preparation waits for Room
    std::deque<Job> Jobs;
    bool Closing = false;    // no more pages: finish the file
    bool Stopping = false;   // drop everything
    bool Idle = false;       // the worker waits for a page
    bool Failed = false;     // the worker cannot draw what it was given
    bool Done = false;       // Bytes hold the file
    bool Ended = false;      // the worker has left
    int Drawn = 0;           // the pages drawn (all of them once the worker has left)
    QByteArray Bytes;

    TPdfOptions Options;
    std::thread Worker;
    // The preparing thread's: the faces described to the worker, the pages
    // handed over, in order, and whether the file is left to ExportPdf.
    QSet<QRawFont> Known;
    std::vector<const TPreparedPage*> Handed;
    bool Parallel = true;   // more than one processor to run on
    bool GaveUp = false;
    // On one processor: the document the preparing thread draws into, as
    // ExportPdf does (its own fonts and pictures).
    std::optional<PdfDocument> Here;

    void Work();
    // The next page to draw; false when there is none to come.
    bool Next(Job& job);
};

bool TPdfStream::Impl::Next(Job& job)
{
    std::unique_lock<std::mutex> lock(Lock);
    Idle = true;
    Wake.wait(lock, [this] { return Stopping || Closing || !Jobs.empty(); });
    Idle = false;
    if (Stopping || Jobs.empty())
        return false;
    job = std::move(Jobs.front());
    Jobs.pop_front();
    return true;
}

void TPdfStream::Impl::Work()
{
    // The worker's fonts, its document and the font engines behind them are
    // made, used and dropped on this thread only.
    QHash<QRawFont, QRawFont> fonts;
    std::optional<PdfDocument> pdf;
    bool ok = true;
    int drawn = 0;
    QByteArray bytes;
    try {
        Job job;
        while (ok && Next(job)) {
            for (const Face& f : job.Faces) {
                const QRawFont own = ownFont(f);
                ok = ok && own.isValid();
                fonts.insert(f.Measured, own);
            }
            if (ok && !pdf) {
                pdf.emplace(Options, *job.Page, &fonts);
                ok = pdf->Started();
            }
            if (ok) {
                pdf->Add(*job.Page);
                ++drawn;
                std::lock_guard<std::mutex> lock(Lock);
                Drawn = drawn;
                // Woken when half the pages waiting are drawn, not at every page.
                if (Waiting && int(Jobs.size()) <= TPdfStream::kAhead / 2)
                    Room.notify_one();
            }
        }
        bool closing = false;
        {
            std::lock_guard<std::mutex> lock(Lock);
            closing = Closing && !Stopping;
        }
        if (ok && closing && pdf)
            ok = pdf->End(bytes);
    } catch (...) {
        ok = false;
    }
    pdf.reset();
    fonts.clear();
    std::lock_guard<std::mutex> lock(Lock);
    Failed = !ok;
    Done = ok && !bytes.isEmpty();
    Ended = true;
    Drawn = drawn;
    Bytes = std::move(bytes);
    Room.notify_all();
}

TPdfStream::TPdfStream(const TPdfOptions& options, int processors) : F(std::make_unique<Impl>())
{
    F->Options = options;
    // On one processor a worker would only take turns with the preparation,
    // and slow it: the preparing thread draws there.
    F->Parallel = (processors > 0 ? processors : QThread::idealThreadCount()) > 1;
}

TPdfStream::~TPdfStream()
{
    stop();
}

void TPdfStream::stop()
{
    if (F->Worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(F->Lock);
            F->Stopping = true;
        }
        F->Wake.notify_one();
        F->Worker.join();
    }
    F->Here.reset();
    F->Jobs.clear();
    F->Closing = F->Stopping = F->Idle = F->Failed = F->Done = F->Ended = F->Waiting = false;
    F->Drawn = 0;
    F->Bytes.clear();
}

void TPdfStream::giveUp()
{
    stop();
    F->GaveUp = true;
}

void TPdfStream::Restart()
{
    stop();
    F->Known.clear();
    F->Handed.clear();
    F->GaveUp = false;
    FStreamed = false;
}

void TPdfStream::drawHere()
{
    try {
        for (; F->Drawn < int(F->Handed.size()); ++F->Drawn) {
            const TPreparedPage& page = *F->Handed[std::size_t(F->Drawn)];
            if (!F->Here) {
                F->Here.emplace(F->Options, page);
                if (!F->Here->Started()) {
                    giveUp();
                    return;
                }
            }
            F->Here->Add(page);
        }
    } catch (...) {
        giveUp();
    }
}

void TPdfStream::PageDone(const TPreparedPage& page, int index)
{
    if (F->GaveUp)
        return;
    // Without releasing, one processor exports after the preparation.
    if (index != int(F->Handed.size()) || drawsRichText(page) || (!F->Parallel && !FReleasing)) {
        // Rich documents lay themselves out when drawn: not while the
        // preparation goes on.
        giveUp();
        return;
    }
    if (!F->Parallel) {
        F->Handed.push_back(&page);
        if (int(F->Handed.size()) - F->Drawn > kAhead)
            drawHere();
        return;
    }
    Impl::Job job;
    job.Page = &page;
    for (const TPrimitive& item : page.Items) {
        if (!item.Printable || !item.Text || !DrawsGlyphsOnly(*item.Text))
            continue;
        for (const TTextRun& run : item.Text->Layout->Runs) {
            const QRawFont& font = run.Font;
            if (!F->Known.contains(font)) {
                F->Known.insert(font);
                job.Faces.push_back(describe(font));
            }
        }
    }
    F->Handed.push_back(&page);
    bool failed = false, wake = false;
    {
        std::lock_guard<std::mutex> lock(F->Lock);
        failed = F->Failed;
        if (!failed) {
            F->Jobs.push_back(std::move(job));
            wake = F->Idle;
        }
    }
    if (failed) {
        giveUp();
    } else if (!F->Worker.joinable()) {
        try {
            F->Worker = std::thread([impl = F.get()] { impl->Work(); });
        } catch (const std::system_error&) {
            giveUp();   // no thread to be had: the export after the preparation
        }
    } else if (wake) {
        F->Wake.notify_one();
    }
    if (FReleasing && !F->GaveUp) {
        // No more than kAhead pages wait to be drawn: past that, the
        // preparation goes on when half of them are.
        std::unique_lock<std::mutex> lock(F->Lock);
        if (!F->Ended && int(F->Handed.size()) - F->Drawn > kAhead) {
            F->Waiting = true;
            F->Room.wait(lock, [this] { return F->Ended || int(F->Handed.size()) - F->Drawn <= kAhead / 2; });
            F->Waiting = false;
        }
    }
}

int TPdfStream::Releasable() const
{
    if (!FReleasing || F->GaveUp)
        return 0;
    int drawn = 0;
    {
        std::lock_guard<std::mutex> lock(F->Lock);
        if (F->Failed)
            return 0;
        drawn = F->Drawn;
    }
    return std::max(0, std::min(drawn, int(F->Handed.size()) - kKept));
}

bool TPdfStream::Drawn(const TPreparedPages& pages)
{
    if (!F->Parallel && !F->GaveUp && !F->Ended) {
        drawHere();
        if (F->Here) {
            QByteArray bytes;
            F->Failed = !F->Here->End(bytes);
            F->Done = !F->Failed && !bytes.isEmpty();
            F->Bytes = std::move(bytes);
            F->Here.reset();
        }
        F->Ended = true;
    }
    if (F->Worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(F->Lock);
            F->Closing = true;
        }
        F->Wake.notify_one();
        F->Worker.join();
    }
    // The worker's file stands for these very pages, all drawn.
    bool whole = !F->GaveUp && F->Done && !F->Failed && F->Drawn == pages.Count() &&
                 int(F->Handed.size()) == pages.Count();
    for (int i = 0; whole && i < pages.Count(); ++i)
        whole = F->Handed[std::size_t(i)] == &pages.Pages()[std::size_t(i)];
    return whole;
}

bool TPdfStream::Finish(const TPreparedPages& pages, const QString& fileName, QString* error)
{
    FStreamed = false;
    if (!Drawn(pages)) {
        Restart();
        return ExportPdf(pages, fileName, F->Options, error);
    }
    const QByteArray bytes = std::move(F->Bytes);
    Restart();
    FStreamed = true;
    return SaveWhole(fileName, bytes, error);
}

} // namespace report
