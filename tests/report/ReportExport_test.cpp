// The exports besides the PDF, on pages built in code: page images, the text
// grid, RTF and the spreadsheet; the per-page file names; finding a text.
#include "ReportTestSupport.h"

#include "TestPrint.h"
#include "TestXlsx.h"
#include "graphics/RtfText.h"
#include "report/ReportExport.h"
#include "report/ReportFiles.h"
#include "report/ReportFind.h"
#include "report/ReportPng.h"
#include "report/ReportRender.h"
#include "report/ReportText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace report;

namespace {

// One text view for pon to place: its box in page units, then its text and look. The defaults
// (left aligned, not bold, an invalid QColor meaning no fill) let a plain text be written as just
// box and string.
struct Texto {
    double x, y, w, h;
    QString text;
    THAlign align = haLeft;
    bool bold = false;
    QColor fill = QColor();
};

// A text view as the engine leaves it: Arial 10, measured.
void pon(TPreparedPage& page, const Texto& t, bool printable = true, bool clip = false)
{
    // The primitive keeps this block by shared pointer, so the tests can read the text back
    // through Items[i].Text after the page is built, as the search test does.
    auto block = std::make_shared<TTextBlock>();
    // A copy is changed because t is const. The line separator breaks the line within one
    // paragraph, so "uno\ndos" becomes two lines of a single block.
    block->Text = QString(t.text).replace(u'\n', QChar::LineSeparator);
    QFont font("Arial", 10);
    font.setBold(t.bold);
    block->Font = ReportFont(font);
    block->Color = Qt::black;
    block->HAlign = t.align;
    block->LineWidth = t.w;
    // Text, font and line width have to be set before this call, and block->Height is only read
    // after it, for the Content rectangle below.
    MeasureTextBlock(*block);
    TPrimitive p;
    p.Kind = pkText;
    p.Printable = printable;
    p.Clip = clip;
    p.Rect = QRectF(t.x, t.y, t.w, t.h);
    // Rect is the view as designed, while Content has the same corner and width but the measured
    // height. The two differ when a text is taller than its view, as with two lines in a box 12
    // high, and then Clip matters.
    p.Content = QRectF(t.x, t.y, t.w, block->Height);
    p.Fill = t.fill;
    p.Text = block;
    page.Items.push_back(std::move(p));
}

// A filled box without text. The listing uses it behind its total, and the image test as a patch
// of known colour.
void caja(TPreparedPage& page, const QRectF& r, const QColor& fill)
{
    TPrimitive p;
    p.Kind = pkRect;
    p.Rect = r;
    p.Fill = fill;
    page.Items.push_back(std::move(p));
}

// Two A4 pages of a listing: title and page at the top, a heading row, rows
// of a code and an amount; the second page ends with the total.
TPreparedPages listado()
{
    TPreparedPages pages;
    const double w = MmToUnits(210), h = MmToUnits(297);
    // Both pages share the title, page number and headings. Several tests rely on these exact
    // positions: left edges at 60, 300 and 500, and right edges at 420 and 700.
    for (int n = 1; n <= 2; ++n) {
        TPreparedPage& p = pages.Add(w, h);
        pon(p, {60, 40, 200, 20, "Listado", haLeft, true});
        pon(p, {500, 40, 200, 20, QString("Pág. %1/2").arg(n), haRight});
        pon(p, {60, 88, 240, 20, "Código", haLeft, true});
        pon(p, {300, 88, 120, 20, "Importe", haRight, true});
        if (n == 1) {
            pon(p, {60, 108, 240, 20, "V2H-PR60"});
            // The one text with a fill of its own; the spreadsheet test looks for this colour,
            // 255, 250, 200, as FFFFFAC8 in the styles.
            pon(p, {300, 108, 120, 20, "1.234,50", haRight, false, QColor(255, 250, 200)});
            pon(p, {60, 128, 240, 20, "COR2H-CR70"});
            pon(p, {300, 128, 120, 20, "99,00", haRight});
            // Not printable, and at a left edge no other text has. The text grid, the RTF and the
            // spreadsheet must leave it out, while the search must still find it.
            pon(p, {430, 128, 60, 20, "oculto"}, false);
        } else {
            // The box comes before the texts of its row, so it is item 4 of the second page and
            // TOTAL is item 5. Its left edge, 56, lies outside the texts' 60 and must not become a
            // column or shift the grid.
            caja(p, QRectF(56, 106, 370, 22), QColor(230, 230, 230));
            pon(p, {60, 108, 240, 20, "TOTAL", haLeft, true});
            pon(p, {300, 108, 120, 20, "1.333,50", haRight, true});
        }
    }
    return pages;
}

// A row of the text grid: each text from its column.
QString fila(std::initializer_list<std::pair<int, const char*>> textos)
{
    // Padding counts characters, not UTF-8 bytes, because each text is decoded before it is
    // appended: "Pág. 1/2" is 8 wide. leftJustified never shortens, so a column already passed
    // would join the text to the one before it; the expected rows have to leave room.
    QString r;
    for (const auto& [columna, texto] : textos) {
        r = r.leftJustified(columna, u' ');
        r += QString::fromUtf8(texto);
    }
    return r + u'\n';
}

TEST(ReportExport, PageFilesAreNamedAfterTheExportAndOnlyThoseAreItsOwn)
{
    // The page index counts from 0 and the number in the name from 1, padded to three digits and
    // growing when it needs more: index 11 gives p012 and index 1233 gives p1234.
    EXPECT_EQ(PageFileName("/l/Listado.png", 0), "/l/Listado_p001.png");
    EXPECT_EQ(PageFileName("/l/Listado.png", 11), "/l/Listado_p012.png");
    EXPECT_EQ(PageFileName("/l/Listado.png", 1233), "/l/Listado_p1234.png");
    EXPECT_EQ(PageFileName("/l/Presupuesto 2024_1.jpg", 1), "/l/Presupuesto 2024_1_p002.jpg");
    // The match is strict: same base name in the same case, same extension, and at least three
    // digits. "Listado_p001_p002.png" is refused since it would be a page of an export named
    // Listado_p001.png, not of Listado.png.
    const std::pair<const char*, bool> casos[] = {
        {"Listado_p001.png", true},    {"Listado_p1234.png", true},  {"Listado.png", false},
        {"Listado_p01.png", false},    {"Listado_p2.png", false},    {"Listado_pabc.png", false},
        {"Listado_p001.jpg", false},   {"Listado 2_p001.png", false}, {"listado_p001.png", false},
        {"Listado_p001.png.bak", false}, {"Listado_p001_p002.png", false}, {"Listados_p001.png", false},
    };
    for (const auto& [nombre, suyo] : casos)
        EXPECT_EQ(IsPageFileOf("/l/Listado.png", nombre), suyo) << nombre;
}

TEST(ReportExport, SpanishNumbersBecomeNumbersInTheirPrintedFormat)
{
    // Each case holds the text, whether it counts as a number, its value and the spreadsheet
    // format that shows it as printed. The format follows the text: a grouping point gives "#,##0"
    // and the digits after the comma give as many zeros, so "1.234,50" yields 1234.5 with
    // "#,##0.00".
    const std::tuple<const char*, bool, double, const char*> casos[] = {
        {"7", true, 7, "0"},
        {"1.234,50", true, 1234.5, "#,##0.00"},
        {"-1.234.567", true, -1234567, "#,##0"},
        {"0,5", true, 0.5, "0.0"},
        {" 99,00 ", true, 99, "0.00"},
        {"0", true, 0, "0"},
        {"007", false, 0, ""},             // a code
        {"1.23", false, 0, ""},            // not grouped by threes
        {"1234.567", false, 0, ""},
        {"1,2,3", false, 0, ""},
        {"12,", false, 0, ""},
        {",5", false, 0, ""},
        {"1.234,50 €", false, 0, ""},
        {"21%", false, 0, ""},
        {"V2H-PR60", false, 0, ""},
        {"15/01/2026", false, 0, ""},
        {"1234567890123456", false, 0, ""},   // more digits than a double keeps
        {"", false, 0, ""},
        {"-", false, 0, ""},
    };
    for (const auto& [texto, numero, valor, formato] : casos) {
        double v = -1;
        QByteArray f;
        EXPECT_EQ(SpanishNumber(QString::fromUtf8(texto), v, f), numero) << texto;
        // Value and format are compared only for texts accepted as numbers; what the two output
        // arguments hold after a refusal is not part of the check.
        if (numero) {
            EXPECT_DOUBLE_EQ(v, valor) << texto;
            EXPECT_EQ(f, QByteArray(formato)) << texto;
        }
    }
}

TEST(ReportExport, TextPutsThePagesOnACharacterGrid)
{
    // Six units a column, the common left columns dropped (60 units: 10).
    // Right-aligned texts end where their views end (420: column 70).
    const QString esperado = fila({{0, "Listado"}, {99, "Pág. 1/2"}}) + "\n\n" +
                             fila({{0, "Código"}, {53, "Importe"}}) + fila({{0, "V2H-PR60"}, {52, "1.234,50"}}) +
                             fila({{0, "COR2H-CR70"}, {55, "99,00"}}) + "\f" +
                             fila({{0, "Listado"}, {99, "Pág. 2/2"}}) + "\n\n" +
                             fila({{0, "Código"}, {53, "Importe"}}) + fila({{0, "TOTAL"}, {52, "1.333,50"}});
    // "Pág. 1/2" ends at 700, which is column 117 when rounded; less its 8 letters and the 10
    // dropped columns it starts at 99. "Importe" ends at column 70, so 70 - 7 - 10 gives 53. The
    // heading, 48 units below the title, leaves two blank lines, while rows 20 units apart leave
    // none. The form feed stands between pages and not after the last.
    EXPECT_EQ(PagesAsText(listado()).toStdString(), esperado.toStdString());
}

TEST(ReportExport, TextNeverOverwritesAndKeepsEveryLineOfAText)
{
    TPreparedPages pages;
    TPreparedPage& p = pages.Add(MmToUnits(210), MmToUnits(297));
    // Too long for its column: the next text moves right, one blank between.
    pon(p, {60, 40, 300, 20, "Descripción demasiado larga"});
    // By its position this text belongs at 90 / 6 - 10 = column 5, which the first text covers.
    // That one is 27 letters long, so with one blank the B lands at 28.
    pon(p, {90, 40, 60, 20, "B"});
    // Two lines, centred on 120 (column 20): three letters from column 19.
    pon(p, {60, 60, 120, 40, "uno\ndos", haCenter});
    // Clipped to its first line.
    pon(p, {60, 100, 120, 12, "primera\nsegunda"}, true, true);
    const QString t = PagesAsText(pages);
    // The centred lines start at 19 - 10 = 9, each on a row of its own. "segunda" must be missing,
    // as its view is only 12 units high and clips.
    EXPECT_EQ(t.toStdString(), (fila({{0, "Descripción demasiado larga"}, {28, "B"}}) + fila({{9, "uno"}}) +
                                fila({{9, "dos"}}) + "\n" + fila({{0, "primera"}}))
                                   .toStdString());
}

TEST(ReportExport, ImagesOnePerPageAt300DpiInEachPagesSize)
{
    // One page lies across and the other stands upright, so an export that used the first page's
    // size for all of them would fail on the second image.
    TPreparedPages pages;
    TPreparedPage& apaisada = pages.Add(MmToUnits(100), MmToUnits(50));
    caja(apaisada, QRectF(0, 0, 50, 50), Qt::red);
    pon(apaisada, {60, 10, 200, 20, "Apaisada"});
    TPreparedPage& vertical = pages.Add(MmToUnits(50), MmToUnits(100));
    pon(vertical, {10, 10, 150, 20, "Vertical"});
    QTemporaryDir dir;
    const QString fichero = dir.filePath("Listado.png");
    QStringList escritos;
    QString error;
    // Empty options stand for the defaults, which give PNG at 300 dpi here. ASSERT is needed
    // because the lines below index the list of written files.
    ASSERT_TRUE(ExportImages(pages, fichero, {}, &escritos, &error)) << error.toStdString();
    EXPECT_EQ(escritos, (QStringList{dir.filePath("Listado_p001.png"), dir.filePath("Listado_p002.png")}));
    // The folder is listed as well as the returned names, to show that no Listado.png without a
    // page number and no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Listado_p001.png", "Listado_p002.png"}));
    const QImage uno(escritos[0]);
    const QImage dos(escritos[1]);
    EXPECT_EQ(uno.size(), QSize(1181, 591));   // 100 x 50 mm at 300 dpi
    EXPECT_EQ(dos.size(), QSize(591, 1181));
    // 300 dpi is 11811.02 dots a metre and the image keeps a whole number, hence the tolerance of
    // 1.
    EXPECT_NEAR(uno.dotsPerMeterX(), 300 / 0.0254, 1);
    // The red box starts at the page corner, so this pixel lies inside it. The one checked next is
    // far from box and text and shows that the background is painted white.
    EXPECT_EQ(uno.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(uno.pixel(1100, 500), qRgb(255, 255, 255));

    TImageExportOptions jpeg;
    // The format comes from the options and the extension from the file name given, so the page is
    // expected under .jpg and must read back as JPEG.
    jpeg.Format = "jpeg";
    jpeg.Quality = 90;
    ASSERT_TRUE(ExportImages(pages, dir.filePath("Listado.jpg"), jpeg, &escritos, &error));
    QImageReader lector(dir.filePath("Listado_p002.jpg"));
    EXPECT_EQ(lector.format(), "jpeg");
    EXPECT_EQ(lector.size(), QSize(591, 1181));
}

TEST(ReportExport, PagesDrawnAtOnceOnSeveralThreadsComeOutAsDrawnAlone)
{
    // One vector picture on every page (as a logo is) and a page of rich text.
    auto logo = std::make_shared<QPicture>();
    {
        // The inner block ends the painter before the picture is used; until then the recording is
        // not complete.
        QPainter p(logo.get());
        p.setPen(QPen(Qt::darkBlue, 3));
        p.setBrush(QColor(200, 220, 255));
        p.drawEllipse(QRectF(0, 0, 200, 100));
        p.drawLine(QPointF(0, 50), QPointF(200, 50));
    }
    TPreparedPages pages;
    for (int i = 0; i < 12; ++i) {
        TPreparedPage& page = pages.Add(MmToUnits(100), MmToUnits(60));
        TPrimitive v;
        v.Kind = pkVector;
        // Each page draws the shared picture one unit wider than the page before, so pages mixed
        // up or scaled with another page's factor would differ from the ones drawn alone.
        v.Rect = v.Content = QRectF(10, 10, 100 + i, 50);
        v.Vector = logo;
        page.Items.push_back(v);
        pon(page, {130, 20, 200, 20, QString("Página %1").arg(i + 1)});
        // A single page, the sixth, also carries rich text, so a text document is drawn while
        // other pages play the shared picture.
        if (i == 5) {
            TPrimitive r;
            r.Kind = pkRich;
            r.Rect = QRectF(10, 80, 300, 60);
            r.Rich = RichDocument("{\\rtf1\\ansi {\\b Negrita} y normal\\par}", 300, ReportFont(QFont("Arial", 10)));
            // The height comes from the document as laid out to 300 units, not from the 60 of the
            // view, in the same way pon takes the measured height of a plain text.
            r.Content = QRectF(10, 80, 300, r.Rich->size().height());
            page.Items.push_back(r);
        }
    }
    QTemporaryDir dir;
    QStringList escritos;
    QString error;
    TImageExportOptions o;
    o.Dpi = 150;
    ASSERT_TRUE(ExportImages(pages, dir.filePath("p.png"), o, &escritos, &error)) << error.toStdString();
    ASSERT_EQ(escritos.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // These options have to match what the export draws with: printable items only, and images
        // limited to the 150 dpi asked for above. With others the two drawings could differ for
        // reasons that have nothing to do with threads.
        TRenderOptions ro;
        ro.PrintableOnly = true;
        ro.MaxImageDpi = 150;
        const QImage solo = TRenderer(ro).RenderImage(pages.Page(i), 150, QImage::Format_RGB32);
        // Both sides are brought to RGB32 because images of different formats never compare equal,
        // and a PNG read from disk may come back in another one.
        EXPECT_TRUE(QImage(escritos[i]).convertToFormat(QImage::Format_RGB32) == solo) << i;
    }
}

TEST(ReportExport, AVectorPictureFillsItsBoxAtEveryResolution)
{
    // Playing a picture scales it by the device's resolution over the
    // screen's: a structure drawing came out twice its box in a preview zoomed
    // to 192 dpi, and half of it at 48.
    auto dibujo = std::make_shared<QPicture>();
    {
        QPainter p(dibujo.get());
        p.fillRect(QRectF(0, 0, 200, 100), Qt::black);
    }
    // The rest of the test counts on this size: 200 by 100 drawn into a box of 100 by 50 is a
    // scale of one half on both axes.
    ASSERT_EQ(dibujo->boundingRect(), QRect(0, 0, 200, 100));
    TPreparedPage page;
    page.Width = 300;
    page.Height = 200;
    TPrimitive v;
    v.Kind = pkVector;
    v.Rect = QRectF(0, 0, 300, 200);   // room around the drawn area: nothing may reach it
    // The box spans 10 to 110 across and 10 to 60 down. Drawn at twice its size the picture would
    // blacken the points (120, 30) and (50, 70); at half its size it would end at (60, 35) and
    // leave (105, 55) white.
    v.Content = QRectF(10, 10, 100, 50);
    v.Vector = dibujo;
    page.Items.push_back(v);
    for (const double dpi : {48.0, 96.0, 192.0}) {
        SCOPED_TRACE(dpi);
        const QImage image = TRenderer().RenderImage(page, dpi, QImage::Format_RGB32);
        // Takes a point in page units to its pixel at this resolution, so the same four points are
        // checked at each dpi.
        const auto pixel = [&](double x, double y) {
            return QColor(image.pixel(int(x * dpi / kUnitsPerInch), int(y * dpi / kUnitsPerInch)));
        };
        EXPECT_EQ(pixel(12, 12), QColor(Qt::black));
        EXPECT_EQ(pixel(105, 55), QColor(Qt::black));   // the far corner, inside
        EXPECT_EQ(pixel(120, 30), QColor(Qt::white));   // right of the box
        EXPECT_EQ(pixel(50, 70), QColor(Qt::white));    // below it
    }
}

TEST(ReportExport, OurPngsDecodeToTheImageGiven)
{
    // A single pixel, a tiny image with an odd width, and one wider than 256, where the pattern
    // below wraps around in its red channel.
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(257, 131)}) {
        SCOPED_TRACE(size.width());
        QImage image(size, QImage::Format_RGB32);
        // The colour changes with both x and y and differs between channels, so swapped channels,
        // shifted rows or mirrored columns would show.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb((x * 37 + y) & 255, (y * 91) & 255, (x ^ y) & 255));
        // 11811 dots a metre is 300 dpi and 3937 is 100 dpi. They differ on purpose here, so that
        // exchanging the two axes is noticed.
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(3937);
        const QImage back = QImage::fromData(EncodePng(image), "PNG");
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
        EXPECT_EQ(back.dotsPerMeterX(), 11811);
        EXPECT_EQ(back.dotsPerMeterY(), 3937);
    }
    // Transparency goes on white.
    QImage alpha(2, 1, QImage::Format_ARGB32);
    // Fully transparent, with black as its stored colour: dropping the alpha without blending
    // would give black instead of white.
    alpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
    alpha.setPixel(1, 0, qRgba(255, 0, 0, 255));
    const QImage back = QImage::fromData(EncodePng(alpha), "PNG");
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(1, 0), qRgb(255, 0, 0));
    // A null image has no pixels to encode and gives empty bytes.
    EXPECT_TRUE(EncodePng(QImage()).isEmpty());
}

TEST(ReportExport, AnImageExportThatFailsLeavesNoFile)
{
    const TPreparedPages pages = listado();
    QTemporaryDir dir;
    QStringList escritos;
    QString error;
    // The folder is missing.
    EXPECT_FALSE(ExportImages(pages, dir.filePath("no/Listado.png"), {}, &escritos, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(escritos.isEmpty());
    // The second page cannot be written: the first goes as well.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Listado_p002.png"));
    // Cleared so that the message left by the first failure cannot satisfy the check after the
    // second.
    error.clear();
    EXPECT_FALSE(ExportImages(pages, dir.filePath("Listado.png"), {}, &escritos, &error));
    EXPECT_FALSE(error.isEmpty());
    // Only files are listed, so the blocking folder does not count and an empty list means that
    // Listado_p001.png is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST(ReportExport, RtfHoldsTheTextsAPageASectionInItsOrientation)
{
    TPreparedPages pages = listado();
    TPreparedPage& apaisada = pages.Add(MmToUnits(297), MmToUnits(210));
    // Braces and the backslash are RTF syntax and need escaping. The euro sign and the dash exist
    // in code page 1252, but ≠ does not and has to be written as a Unicode character.
    pon(apaisada, {60, 40, 400, 20, "Año {ñ} \\ 10 € – ≠"});
    const QByteArray rtf = PagesAsRtf(pages);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // Three pages make three sections, and only the added one is landscape. Its width is 297 /
    // 25.4 * 1440 = 16838 twips.
    EXPECT_EQ(rtf.count("\\sectd"), 3);
    EXPECT_EQ(rtf.count("\\lndscpsxn"), 1);
    EXPECT_TRUE(rtf.contains("\\pgwsxn16838\\pghsxn11906\\lndscpsxn"));   // A4 across, in twips
    EXPECT_FALSE(rtf.contains("oculto"));
    // The texts are compared after decoding, so the check does not depend on how the accented
    // letters are escaped.
    const QString texto = talvex::Rtf::PlainText(rtf);
    for (const char* t : {"Listado", "Pág. 1/2", "Código", "Importe", "V2H-PR60", "1.234,50", "COR2H-CR70", "99,00",
                          "Pág. 2/2", "TOTAL", "1.333,50", "Año {ñ} \\ 10 € – ≠"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // A row a paragraph: the code and its amount are one line.
    EXPECT_TRUE(QRegularExpression("V2H-PR60\\s+1\\.234,50").match(texto).hasMatch()) << texto.toStdString();
}

TEST(ReportExport, TheSpreadsheetHasAColumnPerLeftEdgeAndARowPerLine)
{
    QTemporaryDir dir;
    const QString fichero = dir.filePath("Listado.xlsx");
    TXlsxExportOptions o;
    o.Creator = "TALVEX";
    QString error;
    ASSERT_TRUE(ExportXlsx(listado(), fichero, o, &error)) << error.toStdString();
    // Left edges 60, 300 and 500: three columns; a row per line.
    const QList<QStringList> filas = talvex_test::XlsxRows(fichero);
    // Four lines on the first page and three on the second. The text that is not printed, at left
    // edge 430, would otherwise add a column and push the page number from the third to the
    // fourth.
    ASSERT_EQ(filas.size(), 7);
    EXPECT_EQ(filas[0], (QStringList{"Listado", "", "Pág. 1/2"}));
    EXPECT_EQ(filas[1], (QStringList{"Código", "Importe"}));
    EXPECT_EQ(filas[2].value(0), "V2H-PR60");
    EXPECT_EQ(filas[3].value(0), "COR2H-CR70");
    EXPECT_EQ(filas[4], (QStringList{"Listado", "", "Pág. 2/2"}));
    EXPECT_EQ(filas[6].value(0), "TOTAL");
    // The amounts, and only they, are numbers.
    EXPECT_EQ(talvex_test::XlsxNumbers(fichero), (QMap<QString, double>{{"B3", 1234.5}, {"B4", 99}, {"B7", 1333.5}}));
    const QString hoja = talvex_test::XlsxPart(fichero, "xl/worksheets/sheet1.xml");
    // The one page break comes after row 4, the last line of the first page.
    EXPECT_TRUE(hoja.contains("<rowBreaks count=\"1\"")) << hoja.toStdString();
    EXPECT_TRUE(hoja.contains("<brk id=\"4\"")) << hoja.toStdString();
    const QString estilos = talvex_test::XlsxPart(fichero, "xl/styles.xml");
    EXPECT_TRUE(estilos.contains("formatCode=\"#,##0.00\"")) << estilos.toStdString();
    EXPECT_TRUE(estilos.contains("<b/>"));
    EXPECT_TRUE(estilos.contains("rgb=\"FFFFFAC8\""));   // the amount's fill
    EXPECT_TRUE(estilos.contains("rgb=\"FFE6E6E6\""));   // the total's box
    EXPECT_TRUE(estilos.contains("<name val=\"Arial\"/>"));
    EXPECT_TRUE(talvex_test::XlsxPart(fichero, "docProps/core.xml").contains("<dc:creator>TALVEX</dc:creator>"));
}

TEST(ReportExport, ExportsThatCannotBeWrittenFailWithTheReason)
{
    const TPreparedPages pages = listado();
    QTemporaryDir dir;
    const QString carpeta = dir.filePath("no");
    QString error;
    EXPECT_FALSE(ExportText(pages, carpeta + "/x.txt", &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(ExportRtf(pages, carpeta + "/x.doc", &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(ExportXlsx(pages, carpeta + "/x.xlsx", {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // No pages at all is refused too, even though the folder exists, and must not leave an empty
    // workbook behind.
    EXPECT_FALSE(ExportXlsx(TPreparedPages(), dir.filePath("vacio.xlsx"), {}, &error));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ReportExport, FindingGoesThroughThePagesAndRoundAgain)
{
    const TPreparedPages pages = listado();
    // The last argument of FindText asks for matching case; the helper leaves it off, and the last
    // two checks of the test turn it on.
    auto busca = [&](const QString& texto, const TFindPosition& desde) { return FindText(pages, texto, desde, false); };
    // Case is ignored; the match is marked where its letters are printed.
    TFound f = busca("pr60", {});
    ASSERT_TRUE(f.Found);
    EXPECT_EQ(f.At.Page, 0);
    EXPECT_EQ(pages.Page(0).Items[std::size_t(f.At.Item)].Text->Text, "V2H-PR60");
    // "V2H-" takes positions 0 to 3, so the match starts at 4. The mark must therefore begin well
    // to the right of the view's edge at 60 and end before its text could fill the view.
    EXPECT_EQ(f.At.Start, 4);
    ASSERT_EQ(f.Marks.size(), 1u);
    EXPECT_GT(f.Marks[0].left(), 60 + 10);
    EXPECT_LT(f.Marks[0].right(), 60 + 80);
    EXPECT_NEAR(f.Marks[0].top(), 108, 0.01);
    // The one match is found again.
    EXPECT_EQ(busca("pr60", f.At).At.Item, f.At.Item);

    // "Listado" on each page, then round to the first.
    f = busca("Listado", {});
    EXPECT_EQ(f.At.Page, 0);
    f = busca("Listado", f.At);
    EXPECT_EQ(f.At.Page, 1);
    f = busca("Listado", f.At);
    EXPECT_EQ(f.At.Page, 0);
    // Twice in one text.
    f = busca("0", {1, 0, -1});
    EXPECT_EQ(pages.Page(1).Items[std::size_t(f.At.Item)].Text->Text, "1.333,50");
    EXPECT_EQ(f.At.Start, 7);
    // A search from the second page finds what is on it first.
    EXPECT_EQ(busca("Importe", {1, 0, -1}).At.Page, 1);
    // Views that are not printed are still found in the preview.
    EXPECT_TRUE(busca("oculto", {}).Found);
    // A text that does not occur ends the search after one round instead of looping, and an empty
    // text finds nothing rather than matching everywhere.
    EXPECT_FALSE(busca("no está", {}).Found);
    EXPECT_FALSE(busca("", {}).Found);
    EXPECT_TRUE(FindText(pages, "Listado", {}, true).Found);
    EXPECT_FALSE(FindText(pages, "listado", {}, true).Found);
}

} // namespace
