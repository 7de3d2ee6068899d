// The PDF written while the pages are prepared (TPdfStream): the very file
// ExportPdf writes of the prepared pages, for reports of every sort; pages
// handed over only once final; restarts, failures and errors as the export
// alone has them.
#include "ReportTestSupport.h"
#include "TestPdf.h"

#include "platform/base/Exceptions.h"
#include "report/ReportPdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using namespace reporttest;
using talvex_test::PdfBytesWithoutDate;

namespace pdfstream {

QPicture drawing()
{
    QPicture picture;
    QPainter p(&picture);
    p.setPen(QPen(Qt::darkBlue, 3));
    p.setBrush(QColor(200, 220, 255));
    p.drawEllipse(QRectF(0, 0, 200, 100));
    p.setFont(QFont(QStringLiteral("Liberation Serif"), 14));
    p.drawText(QPointF(20, 60), QStringLiteral("Hoja 1"));
    p.end();
    return picture;
}

// A listing of n rows: a header on every page with the page count, a logo
// (bitmap and drawing), marked-up, aligned, clipped, justified and
// underlined texts in several faces and sizes, groups with footers, frames,
// fills, rules and a summary.
struct Listing {
    std::unique_ptr<db::TClientDataSet> ds;
    TReport r;
    TDataBand* band = nullptr;
    explicit Listing(int n)
    {
        std::vector<std::tuple<QString, QString, double>> rows;
        for (int i = 1; i <= n; ++i)
            rows.emplace_back(QStringLiteral("Cliente número %1, S.L. con un nombre largo").arg(i),
                              QStringLiteral("S%1").arg(i / 7), i * 10.25);
        ds = Rows(rows);
        r.SetNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        SmallPage(r, 120);
        TBand& h = r.PageHeader().SetHeight(70);
        h.Box("Marco", 0, 0, 377, 66).SetRadius(6).SetFill(QColor(230, 240, 250)).SetFrame(fsAll, Qt::darkGray, 1);
        h.Memo("Titulo", 4, 2, 240, 22, "<b>Listado</b> de <font color=\"#C00000\">clientes</font> <i>y más</i>")
            .SetMarkup(true)
            .SetFont("Arial", 12);
        h.Memo("Pagina", 250, 2, 120, 18, "Pág. [PAGE#]/[TOTALPAGES]").SetHAlign(haRight).SetFont("Times New Roman", 10.5, false, true);
        h.Memo("Subrayado", 4, 26, 150, 16, "con <u>subrayado</u>").SetMarkup(true);
        h.Memo("Justificado", 160, 22, 110, 40, "Un texto justificado en dos líneas de ancho").SetHAlign(haJustify);
        h.Memo("Corta", 4, 46, 60, 16, "Texto que no cabe en su caja").SetWordWrap(false).SetClipped(true);
        h.Picture("Dibujo", 280, 22, 60, 30).SetVector(drawing());
        h.Picture("Mapa", 345, 22, 28, 28).SetImage(Checker(64));
        TDataBand& b = r.Master(*ds).SetHeight(18);
        band = &b;
        b.Memo("Codigo", 4, 0, 150, 17, "[CODIGO]").SetWordWrap(false).SetClipped(true);
        b.Memo("Serie", 154, 0, 30, 17, "[SERIE]").SetHAlign(haCenter).SetFill(QColor(255, 250, 200));
        b.Memo("Importe", 184, 0, 100, 17, "[IMPORTE]")
            .SetDisplayFormat("#,##0.00 €")
            .SetHAlign(haRight)
            .SetFont("Courier New", 9)
            .SetFrame(fsAll, Qt::black, 1, lsDot);
        b.Line("Regla", 0, 17, 377, 0).SetColor(Qt::gray).SetStyle(lsDash);
        TGroupBand& g = b.Group("SERIE");
        g.SetHeight(16).Memo("Serie", 0, 0, 200, 16, "Serie [SERIE]").SetBold(true);
        g.Footer().SetHeight(16).Memo("Fin", 0, 0, 200, 16, "Fin de [SERIE]");
        r.Summary().SetHeight(20).Memo("Total", 184, 2, 100, 16, "Total: [LINE#]").SetHAlign(haRight);
    }
};

// Page columns with their header and footer, cards, rows kept with their
// details and the summary under the lowest column.
struct Columns {
    std::unique_ptr<db::TClientDataSet> ds = Numbered(70);
    TReport r;
    Columns()
    {
        SmallPage(r);
        r.Page().Columns = 2;
        r.PageHeader().SetHeight(20).Memo("Cab", 0, 0, 300, 18, "Cabecera [PAGE#] de [TOTALPAGES]");
        r.ColumnHeader().SetHeight(16).Memo("Col", 0, 0, 100, 16, "Col");
        r.ColumnFooter().SetHeight(16).Memo("Fin", 0, 0, 100, 16, "Fin");
        TDataBand& b = r.Master(*ds).SetHeight(30).SetColumns(2).SetKeepTogether(true);
        b.Memo("Codigo", 0, 0, 80, 16, "[CODIGO]").SetFrame(fsAll, Qt::black, 1);
        b.Child().SetHeight(12).Memo("Nota", 0, 0, 80, 12, "nota [CODIGO]");
        r.Summary().SetHeight(30).Memo("Total", 0, 0, 200, 18, "Resumen en [PAGE#]");
    }
};

// The summary at the foot of the last page, the data footer stretched to it.
struct AtFoot {
    std::unique_ptr<db::TClientDataSet> ds = Numbered(30);
    TReport r;
    AtFoot()
    {
        SmallPage(r);
        r.PageHeader().SetHeight(20).Memo("Cab", 0, 0, 300, 18, "[PAGE#]/[TOTALPAGES]");
        TDataBand& b = r.Master(*ds).SetHeight(20);
        b.Memo("Codigo", 0, 0, 100, 18, "[CODIGO]");
        b.Footer().SetHeight(20).SetStretchToFoot(true).Box("Caja", 0, 0, 300, 20).SetFrame(fsAll, Qt::black, 1);
        r.Summary().AtPageFoot().SetHeight(40).Memo("Total", 0, 0, 200, 18, "Al pie");
        r.PageFooter().SetHeight(18).Memo("Pie", 0, 0, 200, 16, "Página [PAGE#]");
    }
};

// Rows taller in the final pass than in the count: the final pass ends with
// another page count and runs again.
struct Recount {
    std::unique_ptr<db::TClientDataSet> ds = Numbered(12);
    TReport r;
    Recount()
    {
        SmallPage(r);
        r.PageHeader().SetHeight(20).Memo("Cab", 0, 0, 300, 18, "Página [PAGE#] de [TOTALPAGES]");
        TDataBand& b = r.Master(*ds).SetHeight(20);
        b.Memo("Codigo", 0, 0, 100, 18, "[CODIGO]");
        b.SetOnBeforePrint([&b](TEngine& e) { b.SetHeight(e.TotalPages() == 0 ? 20 : 50); });
    }
};

// No rows: the page with its header alone.
struct Empty {
    std::unique_ptr<db::TClientDataSet> ds = Numbered(0);
    TReport r;
    Empty()
    {
        SmallPage(r);
        r.PageHeader().SetHeight(20).Memo("Cab", 0, 0, 300, 18, "Sin filas [PAGE#]/[TOTALPAGES]");
        r.Master(*ds).SetHeight(20).Memo("Codigo", 0, 0, 100, 18, "[CODIGO]");
    }
};

// A rich text on the second page.
struct Rich {
    std::unique_ptr<db::TClientDataSet> ds;
    TReport r;
    Rich()
    {
        ds = std::make_unique<db::TClientDataSet>("Cab");
        ds->FieldDefs().Add("NOTAS", db::ftMemo);
        ds->CreateDataSet();
        for (int i = 0; i < 12; ++i) {
            ds->Append();
            ds->FieldByName("NOTAS")->SetAsString(
                i == 9 ? "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Notas} del cliente\\par}" : "");
            ds->Post();
        }
        ds->First();
        SmallPage(r);
        TDataBand& b = r.Master(*ds).SetHeight(40);
        b.Memo("Notas", 0, 0, 300, 16, "[NOTAS]").SetRtf(true);
        b.Memo("Fila", 0, 20, 300, 16, "fila [LINE#]");
    }
};

struct LongListing : Listing {
    LongListing() : Listing(60) {}
};

using Body = std::function<void(TReport&)>;

template <class T>
void with(const Body& body)
{
    T sample;
    body(sample.r);
}

struct Case {
    const char* Name;
    void (*With)(const Body&);
    int Pages;
    bool Streamed;   // drawn by the worker (else left to the export)
};

// Pages:
// - listado: 453.54 units a page, the header 70; nine groups (S0: rows 1-6,
//   S1 to S7: seven rows each, S8: rows 56-60) of a 16-unit header, 18-unit
//   rows and a 16-unit footer, then the 20-unit summary: four pages.
// - columnas: 377.95 units, less the header (20), the column header (16) and
//   the column footer kept free (16), leave 325.95 a column: seven rows of 42
//   (30 and the 12 of the child that closes each line of cards); 70 rows in
//   ten columns, five pages, the summary (30) under them on the fifth (346).
// - al pie: 20-unit rows under a 20-unit header, the 18-unit page footer kept
//   free (bottom 359.95): 16 rows on a page; rows 17-30 and the data footer
//   end at 320 on page 2, where the 40-unit summary does not fit: page 3.
// - recuento: 12 rows of 20 units fit one page when counting; in the final
//   pass they are 50 tall, seven to a page (350 of 357.95): two pages, which
//   the pass run again with that count confirms.
const Case kCases[] = {
    {"listado", with<LongListing>, 4, true},
    {"columnas", with<Columns>, 5, true},
    {"al pie", with<AtFoot>, 3, true},
    {"recuento", with<Recount>, 2, true},
    {"vacio", with<Empty>, 1, true},
    {"rtf", with<Rich>, 2, false},
};

TPdfOptions options()
{
    TPdfOptions o;
    o.Author = QStringLiteral("Carpintería <Demo> & Hijos");
    o.ForPrinting = false;
    return o;
}

// Counts what a sink is told and keeps each page as it was handed over.
struct Recorder : TPageSink {
    int Restarts = 0;
    std::vector<const TPreparedPage*> Handed;
    std::vector<TPreparedPage> Copies;
    std::vector<int> Indexes;
    void Restart() override
    {
        ++Restarts;
        Handed.clear();
        Copies.clear();
        Indexes.clear();
    }
    void PageDone(const TPreparedPage& page, int index) override
    {
        Handed.push_back(&page);
        Copies.push_back(page);
        Indexes.push_back(index);
    }
};

bool samePrimitives(const TPreparedPage& a, const TPreparedPage& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.Items.size() != b.Items.size())
        return false;
    for (std::size_t i = 0; i < a.Items.size(); ++i) {
        const TPrimitive& x = a.Items[i];
        const TPrimitive& y = b.Items[i];
        if (x.Kind != y.Kind || x.Rect != y.Rect || x.Content != y.Content || x.Text != y.Text ||
            x.Image != y.Image || x.Vector != y.Vector || x.Rich != y.Rich || x.Fill != y.Fill)
            return false;
    }
    return true;
}

// The file written while preparing is the one the export writes of the
// prepared pages, whether the worker drew it, the preparing thread drew it
// (one processor, releasing) or it was left to the export (one processor
// without releasing, or a page that cannot be drawn beside the pass).
TEST(ReportPdfStream, WritesTheFileTheExportWrites)
{
    QTemporaryDir dir;
    for (const Case& c : kCases)
        for (const int processors : {1, 2})
            for (const bool releasing : {false, true}) {
                SCOPED_TRACE(c.Name);
                SCOPED_TRACE(processors);
                SCOPED_TRACE(releasing);
                c.With([&](TReport& r) {
                    ASSERT_TRUE(r.Prepare());
                    ASSERT_EQ(r.PreparedPages().Count(), c.Pages);
                    const QString alone = dir.filePath(QStringLiteral("solo.pdf"));
                    ASSERT_TRUE(ExportPdf(r.PreparedPages(), alone, options()));

                    TPdfStream stream(options(), processors);
                    stream.SetReleasing(releasing);
                    ASSERT_TRUE(r.Prepare(&stream));
                    ASSERT_EQ(r.PreparedPages().Count(), c.Pages);
                    const QString streamed = dir.filePath(QStringLiteral("stream.pdf"));
                    QString error;
                    ASSERT_TRUE(stream.Finish(r.PreparedPages(), streamed, &error)) << error.toStdString();
                    EXPECT_EQ(stream.Streamed(), c.Streamed && (processors > 1 || releasing));
                    const QByteArray a = PdfBytesWithoutDate(alone), b = PdfBytesWithoutDate(streamed);
                    ASSERT_GT(a.size(), 1000);
                    EXPECT_EQ(a, b) << a.size() << " / " << b.size();
                });
            }
}

// Every page is handed over once, in order, when the engine has done with
// it: what the sink saw is what the preparation kept.  A final pass that runs
// again starts the sink over first.
TEST(ReportPdfStream, PagesAreHandedOverFinal)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        c.With([&](TReport& r) {
            Recorder sink;
            ASSERT_TRUE(r.Prepare(&sink));
            const TPreparedPages& pages = r.PreparedPages();
            ASSERT_EQ(pages.Count(), c.Pages);
            ASSERT_EQ(int(sink.Handed.size()), pages.Count());
            for (int i = 0; i < pages.Count(); ++i) {
                EXPECT_EQ(sink.Indexes[std::size_t(i)], i);
                EXPECT_EQ(sink.Handed[std::size_t(i)], &pages.Page(i));
                EXPECT_TRUE(samePrimitives(sink.Copies[std::size_t(i)], pages.Page(i))) << "page " << i + 1;
            }
            // Before the first pass, and before each final pass.
            EXPECT_EQ(sink.Restarts, std::string(c.Name) == "recuento" ? 3 : 2);
        });
    }
}

// The kept block moves off its page before the page is handed over: rows
// kept with their details end up whole on the next page, and the page left
// behind is handed over without them.
TEST(ReportPdfStream, AKeptBlockMovesBeforeItsPageIsHandedOver)
{
    auto rows = Numbered(6);
    auto notes = std::make_unique<db::TClientDataSet>("Notas");
    TReport r;
    SmallPage(r);
    TDataBand& b = r.Master(*rows).SetHeight(60).SetKeepTogether(true);
    b.Memo("Codigo", 0, 0, 100, 18, "[CODIGO]");
    b.Child().SetHeight(60).Memo("Nota", 0, 0, 100, 18, "nota [CODIGO]");
    Recorder sink;
    ASSERT_TRUE(r.Prepare(&sink));
    // 377.95 units a page, 120 a block: three blocks a page.
    ASSERT_EQ(r.PreparedPages().Count(), 2);
    EXPECT_EQ(PageText(r.PreparedPages(), 1), "R1|nota R1|R2|nota R2|R3|nota R3");
    ASSERT_EQ(sink.Copies.size(), 2u);
    EXPECT_TRUE(samePrimitives(sink.Copies[0], r.PreparedPages().Page(0)));
}

// A failure in the final pass, or its silent end (a cancelled progress
// window), lets go of the pages before they go; the stream then serves the
// next preparation, and an empty set of pages fails as the export does.
TEST(ReportPdfStream, AFailedPassRestartsTheStream)
{
    QTemporaryDir dir;
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        LongListing s;
        bool fail = true;
        s.band->SetOnBeforePrint([&](TEngine& e) {
            if (fail && e.FinalPass() && e.PageNo() == 3) {
                if (silent)
                    throw talvex::EAbort();
                throw talvex::EMessageAbort(QStringLiteral("falla"));
            }
        });
        TPdfStream stream(options());
        if (silent)
            EXPECT_FALSE(s.r.Prepare(&stream));
        else
            EXPECT_THROW(s.r.Prepare(&stream), talvex::EMessageAbort);
        EXPECT_EQ(s.r.PreparedPages().Count(), 0);
        QString error, errorAlone;
        const QString file = dir.filePath(QStringLiteral("vacio.pdf"));
        EXPECT_FALSE(stream.Finish(s.r.PreparedPages(), file, &error));
        EXPECT_FALSE(ExportPdf(s.r.PreparedPages(), file, options(), &errorAlone));
        EXPECT_EQ(error, errorAlone);
        EXPECT_FALSE(QFile::exists(file));

        fail = false;
        ASSERT_TRUE(s.r.Prepare(&stream));
        ASSERT_TRUE(stream.Finish(s.r.PreparedPages(), dir.filePath(QStringLiteral("b.pdf"))));
        EXPECT_EQ(stream.Streamed(), QThread::idealThreadCount() > 1);
        ASSERT_TRUE(ExportPdf(s.r.PreparedPages(), dir.filePath(QStringLiteral("a.pdf")), options()));
        EXPECT_EQ(PdfBytesWithoutDate(dir.filePath(QStringLiteral("a.pdf"))),
                  PdfBytesWithoutDate(dir.filePath(QStringLiteral("b.pdf"))));
    }
}

// A file that cannot be written: the export's result and reason, no file
// left; pages the stream was not given are exported as they are.
TEST(ReportPdfStream, ErrorsAndPagesNotHandedOverAreTheExports)
{
    QTemporaryDir dir;
    LongListing s;
    TPdfStream stream(options());
    ASSERT_TRUE(s.r.Prepare(&stream));
    QString error, errorAlone;
    const QString missing = dir.filePath(QStringLiteral("falta/x.pdf"));
    EXPECT_FALSE(stream.Finish(s.r.PreparedPages(), missing, &error));
    EXPECT_FALSE(ExportPdf(s.r.PreparedPages(), missing, options(), &errorAlone));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(error, errorAlone);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Prepared without the stream: Finish exports them.
    ASSERT_TRUE(s.r.Prepare());
    const QString file = dir.filePath(QStringLiteral("x.pdf"));
    ASSERT_TRUE(stream.Finish(s.r.PreparedPages(), file));
    EXPECT_FALSE(stream.Streamed());
    ASSERT_TRUE(ExportPdf(s.r.PreparedPages(), dir.filePath(QStringLiteral("y.pdf")), options()));
    EXPECT_EQ(PdfBytesWithoutDate(file), PdfBytesWithoutDate(dir.filePath(QStringLiteral("y.pdf"))));
}

// Destroyed in the middle of a preparation's pages (an exception between
// Prepare and Finish): the worker is stopped and joined.
TEST(ReportPdfStream, DroppedUnfinishedJoinsItsWorker)
{
    LongListing s;
    {
        TPdfStream stream(options());
        ASSERT_TRUE(s.r.Prepare(&stream));
    }
    EXPECT_EQ(s.r.PreparedPages().Count(), 4);
}

// In front of a stream: the pages held each time one is handed over.
struct Watch : TPageSink {
    TPdfStream& Stream;
    const TPreparedPages& Pages;
    int MostHeld = 0;
    Watch(TPdfStream& stream, const TPreparedPages& pages) : Stream(stream), Pages(pages) {}
    void Restart() override { Stream.Restart(); }
    void PageDone(const TPreparedPage& page, int index) override
    {
        Stream.PageDone(page, index);
        MostHeld = std::max(MostHeld, Pages.Held());
    }
    int Releasable() const override { return Stream.Releasable(); }
};

// A releasing stream lets the pages it has drawn go as the listing goes on:
// 1,000 rows make some sixty pages, of which no more than the last kKept
// and the one handed over are held (all of them before), and the file is
// the one the export writes of the pages made again whole.  So with a
// worker and on one processor, where the preparing thread draws the pages
// waiting itself.  The released pages keep their size; exporting them fails
// and writes nothing.
TEST(ReportPdfStream, AReleasingStreamHoldsAFewPagesOfALongListing)
{
    for (const int processors : {1, 2}) {
        SCOPED_TRACE(processors);
        QTemporaryDir dir;
        Listing s(1000);
        ASSERT_TRUE(s.r.Prepare());
        const int count = s.r.PreparedPages().Count();
        ASSERT_GT(count, 3 * TPdfStream::kKept);
        const QSizeF size = s.r.PreparedPages().Size(0);

        TPdfStream stream(options(), processors);
        stream.SetReleasing(true);
        Watch watch(stream, s.r.PreparedPages());
        ASSERT_TRUE(s.r.Prepare(&watch));
        const TPreparedPages& pages = s.r.PreparedPages();
        ASSERT_EQ(pages.Count(), count);
        EXPECT_EQ(pages.Size(0), size);
        EXPECT_LE(watch.MostHeld, TPdfStream::kKept + 1);
        EXPECT_EQ(pages.Held(), TPdfStream::kKept);
        EXPECT_FALSE(pages.Whole());
        EXPECT_TRUE(pages.Released(0));
        EXPECT_TRUE(pages.Page(0).Items.empty());
        EXPECT_FALSE(pages.Released(count - 1));
        const QString file = dir.filePath(QStringLiteral("no.pdf"));
        QString error;
        EXPECT_FALSE(ExportPdf(pages, file, options(), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(file));

        const QString streamed = dir.filePath(QStringLiteral("stream.pdf"));
        ASSERT_TRUE(stream.Finish(pages, streamed));
        EXPECT_TRUE(stream.Streamed());

        ASSERT_TRUE(s.r.PrepareAgain());
        ASSERT_TRUE(s.r.PreparedPages().Whole());
        ASSERT_EQ(s.r.PreparedPages().Count(), count);
        const QString alone = dir.filePath(QStringLiteral("solo.pdf"));
        ASSERT_TRUE(ExportPdf(s.r.PreparedPages(), alone, options()));
        EXPECT_EQ(PdfBytesWithoutDate(alone), PdfBytesWithoutDate(streamed));
    }
}

// A page the stream cannot draw while preparing (rich text) after pages were
// released, with a worker or on one processor: the stream's file does not
// stand for the pages and they are not whole, so Finish writes nothing; the
// pages prepared again export as before.
TEST(ReportPdfStream, APageItCannotDrawAfterReleasesNeedsThePagesAgain)
{
    for (const int processors : {1, 2}) {
        SCOPED_TRACE(processors);
        auto ds = std::make_unique<db::TClientDataSet>("Cab");
        ds->FieldDefs().Add("NOTAS", db::ftMemo);
        ds->CreateDataSet();
        // Nine 40-unit rows a page: row 400 on page 45.
        for (int i = 1; i <= 450; ++i) {
            ds->Append();
            ds->FieldByName("NOTAS")->SetAsString(
                i == 400 ? "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Notas} del cliente\\par}" : "");
            ds->Post();
        }
        ds->First();
        TReport r;
        SmallPage(r);
        TDataBand& b = r.Master(*ds).SetHeight(40);
        TMemo& notas = b.Memo("Notas", 0, 0, 300, 16, "[NOTAS]");
        notas.SetRtf(true);
        b.Memo("Fila", 0, 20, 300, 16, "fila [LINE#]");
        // The rich text on that row alone.
        db::TField* campo = ds->FieldByName("NOTAS");
        b.SetOnBeforePrint([&](TEngine&) { notas.SetVisible(!campo->AsString().isEmpty()); });

        QTemporaryDir dir;
        TPdfStream stream(options(), processors);
        stream.SetReleasing(true);
        ASSERT_TRUE(r.Prepare(&stream));
        ASSERT_EQ(r.PreparedPages().Count(), 50);
        EXPECT_FALSE(r.PreparedPages().Whole());
        EXPECT_FALSE(stream.Drawn(r.PreparedPages()));
        const QString file = dir.filePath(QStringLiteral("x.pdf"));
        QString error;
        EXPECT_FALSE(stream.Finish(r.PreparedPages(), file, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(file));
        ASSERT_TRUE(r.PrepareAgain());
        EXPECT_TRUE(ExportPdf(r.PreparedPages(), file, options()));
    }
}

} // namespace pdfstream
