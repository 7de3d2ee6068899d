// What comes out of prepared pages: page images (checked against a control
// image) and PDF files (read back with poppler's tools).
#include "ReportTestSupport.h"

#include "TestPdf.h"
#include "TestRender.h"
#include "report/ReportPdf.h"
#include "report/ReportRender.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>
#include <sys/resource.h>

using namespace report;
using namespace reporttest;

namespace {

QPicture circle()
{
    QPicture picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkBlue, 4));
    p.setBrush(QColor(200, 220, 255));
    p.drawEllipse(QRectF(0, 0, 200, 100));
    p.drawLine(QPointF(0, 50), QPointF(200, 50));
    p.end();
    return picture;
}

// One page of every kind of view: framed and filled boxes, marked-up and
// aligned texts, rules, a rounded box, a bitmap and a vector picture.
struct Sample {
    std::unique_ptr<db::TClientDataSet> ds = Rows({{"V2H-PR60", "PR60", 1234.5}, {"COR2H-CR70", "CR70", 99}});
    TReport r;
    Sample()
    {
        r.SetNow(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        auto& p = r.Page();
        p.PaperWidth = 120;
        p.PaperHeight = 80;
        p.LeftMargin = p.TopMargin = p.RightMargin = p.BottomMargin = 5;
        TBand& h = r.PageHeader().SetHeight(60);
        h.Box("Cabecera", 0, 0, 415, 56).SetRadius(8).SetFill(QColor(230, 240, 250)).SetFrame(fsAll, Qt::darkGray, 2);
        h.Memo("Titulo", 10, 6, 260, 24, "<b>Listado</b> de <font color=\"#C00000\">estructuras</font>")
            .SetMarkup(true)
            .SetFont("Arial", 14);
        h.Memo("Pagina", 270, 6, 135, 18, "Pág. [PAGE#]/[TOTALPAGES]").SetHAlign(haRight);
        h.Memo("Fecha", 270, 28, 135, 18, "[DATE]").SetHAlign(haRight).SetTextColor(Qt::darkGreen);
        h.Picture("Dibujo", 10, 30, 60, 22).SetVector(circle());
        h.Picture("Mapa", 80, 30, 22, 22).SetImage(Checker(64));
        TDataBand& rows = r.Master(*ds);
        rows.SetHeight(24);
        rows.Memo("Codigo", 0, 2, 150, 20, "[CODIGO]").SetFrame(fsLeft | fsBottom, Qt::black, 1);
        rows.Memo("Serie", 150, 2, 80, 20, "[SERIE]").SetHAlign(haCenter).SetFill(QColor(255, 250, 200));
        rows.Memo("Importe", 230, 2, 120, 20, "[IMPORTE]")
            .SetDisplayFormat("#,##0.00 €")
            .SetHAlign(haRight)
            .SetFrame(fsAll, Qt::black, 1, lsDot);
        rows.Line("Regla", 0, 23, 415, 0).SetColor(Qt::gray).SetStyle(lsDash);
        r.Summary().SetHeight(24).Memo("Total", 230, 2, 120, 20, "Total: 2").SetHAlign(haRight).SetBold(true);
        rows.Memo("SoloPantalla", 360, 2, 50, 20, "oculto").SetPrintable(false);
    }
};

TEST(ReportOutput, APageImageMatchesItsControlImage)
{
    Sample s;
    ASSERT_TRUE(s.r.Prepare());
    ASSERT_EQ(s.r.PreparedPages().Count(), 1);
    TRenderer renderer;
    const QImage image = renderer.RenderImage(s.r.PreparedPages().Page(0), 100);
    EXPECT_EQ(image.size(), QSize(472, 315));   // 120 x 80 mm at 100 dpi
    EXPECT_TRUE(talvex_test::RenderMatches(image, "report_sample", {48, 300}));
}

TEST(ReportOutput, ThePdfHoldsTheTextsWithEmbeddedFontsAndTheAuthor)
{
    Sample s;
    ASSERT_TRUE(s.r.Prepare());
    QTemporaryDir dir;
    const QString file = dir.filePath("muestra.pdf");
    TPdfOptions o;
    o.Author = "Carpintería <Demo> & Hijos";
    QString error;
    ASSERT_TRUE(ExportPdf(s.r.PreparedPages(), file, o, &error)) << error.toStdString();
    const QString text = talvex_test::PdfText(file);
    for (const char* t : {"Listado de estructuras", "Pág. 1/1", "05/03/2024", "V2H-PR60", "PR60", "1.234,50 €",
                          "COR2H-CR70", "99,00 €", "Total: 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("oculto"));   // not printable
    const QStringList fonts = talvex_test::PdfFonts(file);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& f : fonts) {
        EXPECT_TRUE(f.contains("LiberationSans")) << f.toStdString();
        EXPECT_TRUE(f.contains(" yes ")) << f.toStdString();   // embedded
    }
    const QString meta = talvex_test::PdfMetadata(file);
    EXPECT_TRUE(meta.contains("Carpintería &lt;Demo&gt; &amp; Hijos")) << meta.toStdString();
    // The vector picture stays a vector: the only image is the bitmap.
    EXPECT_EQ(talvex_test::PdfImages(file).size(), 1);
}

TEST(ReportOutput, EveryPageOfThePdfHasItsOwnSize)
{
    // Runs of equal sizes, a change back to an earlier size, a last page of
    // its own: in millimetres.
    const QList<QSizeF> sizes = {{210, 297}, {210, 297}, {297, 210}, {297, 210}, {148, 210}, {210, 297}, {100, 50}};
    TPreparedPages pages;
    for (const QSizeF& mm : sizes) {
        TPreparedPage& page = pages.Add(MmToUnits(mm.width()), MmToUnits(mm.height()));
        TPrimitive box;
        box.Kind = pkRect;
        box.Rect = QRectF(10, 10, 50, 20);
        box.Fill = Qt::gray;
        page.Items.push_back(box);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("tamanos.pdf");
    ASSERT_TRUE(ExportPdf(pages, file, {}));
    const QList<QSizeF> points = talvex_test::PdfPageSizes(file);
    ASSERT_EQ(points.size(), sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].width(), sizes[i].width() / 25.4 * 72, 0.5);
        EXPECT_NEAR(points[i].height(), sizes[i].height() / 25.4 * 72, 0.5);
    }
}

TEST(ReportOutput, BitmapsAreScaledDownToThePrintOrScreenResolution)
{
    // A picture 1.25 inch square (120 units): 1200 pixels are 960 dpi.
    struct Case {
        int pixels;
        bool forPrinting;
        int expected;
    };
    for (const Case& c : {Case{1200, true, 375}, Case{1200, false, 125}, Case{60, true, 60}}) {
        SCOPED_TRACE(c.pixels * 10 + c.forPrinting);
        TReport r;
        SmallPage(r);
        auto ds = Numbered(1);
        r.Master(*ds).SetHeight(130).Picture("P", 0, 0, 120, 120).SetImage(Checker(c.pixels));
        ASSERT_TRUE(r.Prepare());
        QTemporaryDir dir;
        const QString file = dir.filePath("x.pdf");
        TPdfOptions o;
        o.ForPrinting = c.forPrinting;
        ASSERT_TRUE(ExportPdf(r.PreparedPages(), file, o));
        const QStringList images = talvex_test::PdfImages(file);
        ASSERT_EQ(images.size(), 1);
        const QStringList cols = images[0].simplified().split(u' ');
        ASSERT_GE(cols.size(), 5);
        EXPECT_EQ(cols[3].toInt(), c.expected);
        EXPECT_EQ(cols[4].toInt(), c.expected);
    }
    // A 1-bit picture (a line drawing: a bar of the cut sheet, a profile's
    // section) is scaled alike.
    for (const bool forPrinting : {true, false}) {
        TReport r;
        SmallPage(r);
        auto ds = Numbered(1);
        r.Master(*ds).SetHeight(130).Picture("P", 0, 0, 120, 120).SetImage(
            Checker(1200).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
        ASSERT_TRUE(r.Prepare());
        QTemporaryDir dir;
        const QString file = dir.filePath("x.pdf");
        TPdfOptions o;
        o.ForPrinting = forPrinting;
        ASSERT_TRUE(ExportPdf(r.PreparedPages(), file, o));
        const QStringList images = talvex_test::PdfImages(file);
        ASSERT_EQ(images.size(), 1);
        const QStringList cols = images[0].simplified().split(u' ');
        ASSERT_GE(cols.size(), 5);
        EXPECT_EQ(cols[3].toInt(), forPrinting ? 375 : 125) << images[0].toStdString();
        EXPECT_EQ(cols[4].toInt(), forPrinting ? 375 : 125) << images[0].toStdString();
    }
}

TEST(ReportOutput, ALogoOnEveryPageIsOneImageInThePdf)
{
    auto ds = Numbered(3);
    TReport r;
    SmallPage(r);
    r.PageHeader().SetHeight(30).Picture("Logo", 0, 0, 60, 30).SetImage(Checker(64));
    r.Master(*ds).SetHeight(300);
    ASSERT_TRUE(r.Prepare());
    ASSERT_EQ(r.PreparedPages().Count(), 3);
    QTemporaryDir dir;
    const QString file = dir.filePath("x.pdf");
    ASSERT_TRUE(ExportPdf(r.PreparedPages(), file, {}));
    const QStringList images = talvex_test::PdfImages(file);
    ASSERT_EQ(images.size(), 3);
    // The same object on every page (column "object").
    const QString object = images[0].simplified().split(u' ').value(10);
    for (const QString& line : images)
        EXPECT_EQ(line.simplified().split(u' ').value(10), object) << line.toStdString();
}

TEST(ReportOutput, AFileThatCannotBeWrittenLeavesNothingAndSaysSo)
{
    Sample s;
    ASSERT_TRUE(s.r.Prepare());
    QTemporaryDir dir;
    QString error;
    // No such folder.
    EXPECT_FALSE(ExportPdf(s.r.PreparedPages(), dir.filePath("falta/x.pdf"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // A disk that fills up: writes beyond 2 KiB fail.
    const QString file = dir.filePath("lleno.pdf");
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = ExportPdf(s.r.PreparedPages(), file, {}, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0) << "no temporary file left";
    // The system's reason, not an unknown error: the write cut short is
    // written on until the system says why.
    EXPECT_EQ(error, QStringLiteral("No se ha podido escribir todo el fichero (Fichero demasiado grande)"));
}


// A bar of a cut sheet as the printout stores and reads it: a line drawing
// made 1-bit, each bar its own (its cuts elsewhere), through a BMP file.
QImage bar(int n)
{
    QImage canvas(1200, 60, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setPen(QPen(Qt::black, 4));
        p.drawRect(QRect(0, 0, 1199, 59));
        p.setPen(QPen(Qt::black, 3));
        for (int x = 40 + n % 97; x < 1200; x += 150 + n % 31)
            p.drawLine(x, 0, x + 30, 59);
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(&buffer, "BMP");
    return QImage::fromData(bmp, "BMP");
}

// Pages of bars, `perPage` a page, each in a box of 276 x 20 units (863 x 63
// dots at 300 dpi: scaled down for the PDF).
TPreparedPages barPages(const std::vector<std::shared_ptr<const QImage>>& bars, int perPage)
{
    TPreparedPages pages;
    for (size_t i = 0; i < bars.size(); ++i) {
        if (i % size_t(perPage) == 0)
            pages.Add(MmToUnits(100), MmToUnits(100));
        TPrimitive item;
        item.Kind = pkImage;
        item.Rect = item.Content = QRectF(10, 10 + 24 * double(i % size_t(perPage)), 276, 20);
        item.Image = bars[i];
        pages.Page(pages.Count() - 1).Items.push_back(item);
    }
    return pages;
}

// The peak starts again from the memory resident now; false where the
// system cannot.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

double statusMb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// Grey bitmaps scaled down for the PDF are kept scaled, in 8 bits, while the
// document is written (a bar drawn again is the same image in the file): the
// file is the one their 32-bit scaled copies (a 1-bit picture is scaled from
// 32 bits) give drawn as they are, byte for byte, one image object for a bar
// printed twice.
TEST(ReportOutput, GreyBitmapsScaledForThePdfWriteTheirThirtyTwoBitBytes)
{
    std::vector<std::shared_ptr<const QImage>> bars, scaled;
    const QSize dots(int(std::lround(276 / kUnitsPerInch * 300)), int(std::lround(20 / kUnitsPerInch * 300)));
    for (int n = 0; n < 12; ++n) {
        const QImage b = bar(n);
        ASSERT_EQ(b.format(), QImage::Format_Mono);
        bars.push_back(std::make_shared<const QImage>(b));
        scaled.push_back(std::make_shared<const QImage>(
            b.convertToFormat(QImage::Format_RGB32).scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        ASSERT_EQ(scaled.back()->format(), QImage::Format_RGB32);
    }
    // The first bar again, on the second page.
    bars.push_back(bars.front());
    scaled.push_back(scaled.front());
    QTemporaryDir dir;
    const QString fromBars = dir.filePath("barras.pdf"), fromScaled = dir.filePath("escaladas.pdf");
    ASSERT_TRUE(ExportPdf(barPages(bars, 8), fromBars, {}));
    ASSERT_TRUE(ExportPdf(barPages(scaled, 8), fromScaled, {}));
    const QByteArray a = talvex_test::PdfBytesWithoutDate(fromBars), b = talvex_test::PdfBytesWithoutDate(fromScaled);
    ASSERT_GT(a.size(), 10000);
    EXPECT_TRUE(a == b) << a.size() << " / " << b.size();
    const QStringList images = talvex_test::PdfImages(fromBars);
    ASSERT_EQ(images.size(), 13);
    EXPECT_EQ(images.front().simplified().split(u' ').value(10), images.back().simplified().split(u' ').value(10))
        << "the bar printed twice is one object";
}

// The scaled copies a PDF keeps take a quarter of their 32-bit room: a cut
// sheet of 518 bars held some 190 MB of them while it was written.
TEST(ReportOutput, APdfOfManyGreyBitmapsHoldsThemScaledInEightBits)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator here keeps what is freed its own way";
#endif
    constexpr int kBars = 200;
    std::vector<std::shared_ptr<const QImage>> bars;
    for (int n = 0; n < kBars; ++n)
        bars.push_back(std::make_shared<const QImage>(bar(n)));
    const TPreparedPages pages = barPages(bars, 10);
    QTemporaryDir dir;
    if (!resetPeak())
        GTEST_SKIP() << "the peak resident memory cannot be reset here";
    const double before = statusMb("VmRSS:");
    ASSERT_TRUE(ExportPdf(pages, dir.filePath("barras.pdf"), {}));
    const double grown = statusMb("VmHWM:") - before;
    // 863 x 63 dots a bar: 43 MB in 32 bits, 11 MB in 8.
    const double thirtyTwoBits = kBars * 863.0 * 63 * 4 / (1024 * 1024);
    EXPECT_LT(grown, thirtyTwoBits / 2) << "grew by " << grown << " MB";
    EXPECT_EQ(talvex_test::PdfImages(dir.filePath("barras.pdf")).size(), kBars);
}

} // namespace
