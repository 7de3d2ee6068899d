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
#include <csignal>
#include <cstring>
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

} // namespace
