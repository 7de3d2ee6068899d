// Measured texts shared between views, expansions reused within one printing
// of a band, and PDF texts drawn from the glyphs kept at measuring.
#include "ReportTestSupport.h"

#include "TestPdf.h"
#include "report/ReportPdf.h"
#include "report/ReportRender.h"
#include "report/ReportText.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// Checks that the quicker ways of measuring, expanding and drawing report texts give the same
// result as the general layout. Blocks obtained from a TTextBlockCache are measured again by
// laidOut and compared field by field in expectSameMeasure, with the PlainLinesMeasured counter
// telling which path was taken. The PDF tests prepare a sample report, draw its first page twice
// with writePdf, and hand both files to expectSamePage, which compares words, boxes and the pixels
// rasterise returns. Those pixel comparisons need the pdftoppm program to be installed. The
// expansion tests in between read the printed texts back through PageText.
QFont font(int size, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// --- Measured blocks --------------------------------------------------------------------

TEST(TextBlockCache, SharesABlockOnlyWhenEverythingThatShapesItAgrees)
{
    TTextBlockCache cache;
    // Only the addresses serve as the identity of a view; the equal values do not matter. Two
    // separate variables are needed so that sharing across views is what gets tested.
    const int a = 0, b = 0;   // two views
    const auto base = cache.Get(&a, "Cliente número 12", false, font(9), QColor(), haLeft, true, 200);
    // Comparing shared pointers tests identity: the second view must receive the very same block,
    // not an equal one measured again.
    EXPECT_EQ(base, cache.Get(&b, "Cliente número 12", false, font(9), QColor(), haLeft, true, 200));

    // Holding the pointer keeps each block alive until the comparisons. If it were released, a
    // later block could be built at the same address and the identity tests would mean nothing.
    struct Case {
        const char* what;
        std::shared_ptr<const TTextBlock> block;
    };
    // Each entry changes one argument of the base call, so a failure names the part of the key
    // that was ignored. The checks after the loop pick entries by index, 0 for text up to 7 for
    // markup, so a new case belongs at the end.
    const Case cases[] = {
        {"text", cache.Get(&a, "Cliente número 13", false, font(9), QColor(), haLeft, true, 200)},
        {"font", cache.Get(&a, "Cliente número 12", false, font(9, true), QColor(), haLeft, true, 200)},
        {"size", cache.Get(&a, "Cliente número 12", false, font(12), QColor(), haLeft, true, 200)},
        {"colour", cache.Get(&a, "Cliente número 12", false, font(9), QColor(Qt::red), haLeft, true, 200)},
        {"alignment", cache.Get(&a, "Cliente número 12", false, font(9), QColor(), haRight, true, 200)},
        {"wrap", cache.Get(&a, "Cliente número 12", false, font(9), QColor(), haLeft, false, 200)},
        {"width", cache.Get(&a, "Cliente número 12", false, font(9), QColor(), haLeft, true, 40)},
        {"markup", cache.Get(&a, "Cliente número 12", true, font(9), QColor(), haLeft, true, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(base, c.block);
    }
    // What differs is measured as asked for, not taken from the shared block.
    EXPECT_EQ(cases[0].block->Text, "Cliente número 13");
    // Bold Arial is wider than regular for the same words, so a larger box shows that the bold
    // face was really measured.
    EXPECT_GT(cases[1].block->Layout->Lines.front().Box.width(), base->Layout->Lines.front().Box.width());
    EXPECT_GT(cases[2].block->Height, base->Height);
    EXPECT_EQ(cases[3].block->Color, QColor(Qt::red));
    // Right-aligned in 200 units, a line that starts beyond 100 must be less than 100 wide and
    // pushed to the right edge. The left-aligned block could not give this value.
    EXPECT_GT(cases[4].block->Layout->Lines.front().Box.left(), 100);
    EXPECT_EQ(base->LineCount, 1);
    // The same words that fit on one line at 200 units need several at 40, but only when wrapping
    // is on; the unwrapped case below stays at one line.
    EXPECT_GT(cases[6].block->LineCount, 1);
    EXPECT_EQ(cases[5].block->LineCount, 1);
}

// The source string is identical in both calls, so the markup flag has to be part of the key.
// Without it the second call would get the block that still shows its tags.
TEST(TextBlockCache, MarkupAndPlainTextOfTheSameSourceStayApart)
{
    TTextBlockCache cache;
    const int v = 0;
    const auto plain = cache.Get(&v, "<b>Total</b>", false, font(9), QColor(), haLeft, true, 200);
    const auto marked = cache.Get(&v, "<b>Total</b>", true, font(9), QColor(), haLeft, true, 200);
    EXPECT_EQ(plain->Text, "<b>Total</b>");
    EXPECT_EQ(marked->Text, "Total");
    EXPECT_FALSE(marked->Formats.isEmpty());
}

TEST(TextBlockCache, AViewWhoseTextsNeverRepeatIsStillMeasuredRight)
{
    // Past the point where the cache stops looking such a view's texts up.
    TTextBlockCache cache;
    const int v = 0;
    // Every text carries its own number, so no call can be answered by an earlier block. The
    // assertions stop at the first wrong one instead of reporting hundreds.
    for (int i = 0; i < 600; ++i) {
        const QString text = QStringLiteral("Documento %1").arg(i);
        const auto block = cache.Get(&v, text, false, font(9), QColor(), haLeft, false, 300);
        ASSERT_EQ(block->Text, text);
        ASSERT_EQ(block->LineCount, 1);
        ASSERT_GT(block->Layout->Lines.front().Box.width(), 0);
    }
    // Another view still shares what it asks for twice.
    const int w = 0;
    // The address of w makes this a view with no past misses. Both results live until the
    // comparison ends, so equal pointers mean one shared block.
    EXPECT_EQ(cache.Get(&w, "Total", false, font(9), QColor(), haLeft, false, 300),
              cache.Get(&w, "Total", false, font(9), QColor(), haLeft, false, 300));
}

// --- One plain line measured without a layout -------------------------------------------

// The block as the general layout measures it.
TTextBlock laidOut(const TTextBlock& block)
{
    // Copies just the inputs of measuring. Height, line count and layout stay at their defaults,
    // so whatever the comparison later finds in them comes from MeasureTextBlock. Text and Formats
    // are taken as the block holds them, with markup already resolved, so tags are not parsed a
    // second time.
    TTextBlock g;
    g.Text = block.Text;
    g.Formats = block.Formats;
    g.Font = block.Font;
    g.Color = block.Color;
    g.HAlign = block.HAlign;
    g.WordWrap = block.WordWrap;
    g.LineWidth = block.LineWidth;
    MeasureTextBlock(g);
    return g;
}

// Everything measuring keeps for the engine, the preview and the exports.
void expectSameMeasure(const TTextBlock& actual, const TTextBlock& expected)
{
    // Sizes are compared exactly, without a tolerance: the quick path has to reproduce the
    // layout's arithmetic, not come close to it.
    EXPECT_EQ(actual.Height, expected.Height);
    EXPECT_EQ(actual.LineCount, expected.LineCount);
    // A failed ASSERT leaves this helper only, and the calling test goes on with its next case.
    // Here it keeps the two references below from being taken through a null pointer.
    ASSERT_TRUE(actual.Layout && expected.Layout);
    const TTextLayout& a = *actual.Layout;
    const TTextLayout& e = *expected.Layout;
    EXPECT_EQ(a.GlyphsOnly, e.GlyphsOnly);
    EXPECT_EQ(a.Ink, e.Ink);
    ASSERT_EQ(a.Lines.size(), e.Lines.size());
    for (std::size_t i = 0; i < a.Lines.size(); ++i) {
        EXPECT_EQ(a.Lines[i].Start, e.Lines[i].Start);
        EXPECT_EQ(a.Lines[i].Length, e.Lines[i].Length);
        EXPECT_EQ(a.Lines[i].Box, e.Lines[i].Box);
    }
    // Equal counts are required first, because the loop indexes both lists by the length of the
    // actual one.
    ASSERT_EQ(a.Runs.size(), e.Runs.size());
    for (std::size_t i = 0; i < a.Runs.size(); ++i) {
        EXPECT_TRUE(a.Runs[i].Glyphs == e.Runs[i].Glyphs);   // face, glyphs, positions, flags
        EXPECT_EQ(a.Runs[i].Glyphs.positions(), e.Runs[i].Glyphs.positions());
        EXPECT_EQ(a.Runs[i].Glyphs.boundingRect(), e.Runs[i].Glyphs.boundingRect());
        EXPECT_EQ(a.Runs[i].Color, e.Runs[i].Color);
        // The face kept beside the glyphs is theirs (the renderer batches by it).
        EXPECT_TRUE(a.Runs[i].Font == a.Runs[i].Glyphs.rawFont());
        EXPECT_TRUE(e.Runs[i].Font == e.Runs[i].Glyphs.rawFont());
    }
}

// Unlike font, this takes the family and an italic flag. The family is read as Latin-1, so names
// outside that set need another conversion.
QFont face(const char* family, double size, bool bold = false, bool italic = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Runs 10 texts in 5 fonts, 3 alignments, 2 wrap settings and 3 widths, 900 combinations in all.
// Whichever path the cache takes, the measure must equal the general layout's; which path it took
// is only demanded for the unwrapped texts marked plain.
TEST(PlainLines, GiveTheLayoutsOwnLinesGlyphsAndInk)
{
    struct Text {
        const char* text;
        bool plain;   // every character and pair is placed without a layout
    };
    const Text texts[] = {
        {"Cliente número 12, S.L.", true},
        {"AVATAR Tý WAVE Yo; P.V.P. \"T\" 'Y'", true},   // kerning pairs
        {"1.234.567,89 €", true},
        {"-99,25", true},
        {"Fecha", true},
        {"F.prevista", true},
        {"Ñandú ¿qué? ¡sí! «vale» 1º 2ª ÀÉÎÕÜç", true},
        {"“Comillas” – guion — raya … • ‘sí’", true},
        {" Sangría inicial", true},
        {"fi fl ffi oficina", false},   // ligatures, if the face has them, are laid out
    };
    const QFont fonts[] = {face("Arial", 8), face("Arial", 8, true), face("Arial", 10),
                           face("Times New Roman", 12, false, true), face("Courier New", 9)};
    // Justified text is absent on purpose: it belongs to the cases left to the layout, covered by
    // the next test.
    const THAlign aligns[] = {haLeft, haCenter, haRight};
    // The widths run from roomy to narrower than many of the texts. The fractional ones make
    // centred and right-aligned lines start at fractional positions, where a different order of
    // rounding would show in the exact comparison.
    const double widths[] = {400, 100.3, 37.7};
    TTextBlockCache cache;
    int plainCases = 0;
    for (const Text& t : texts)
        for (const QFont& f : fonts)
            for (THAlign align : aligns)
                for (bool wrap : {false, true})
                    for (double width : widths) {
                        SCOPED_TRACE(::testing::Message() << t.text << " | " << f.family().toStdString() << " "
                                                          << f.pointSizeF() << (f.bold() ? " bold" : "") << " | align "
                                                          << int(align) << " wrap " << wrap << " width " << width);
                        // The counter adds up over the life of the cache, so only its rise across
                        // one call tells whether that call took the quick path. Each combination
                        // is asked for once, so an earlier block does not hide the measuring.
                        const int before = cache.PlainLinesMeasured();
                        const auto block = cache.Get(&t, QString::fromUtf8(t.text), false, f, QColor(), align, wrap, width);
                        const bool plain = cache.PlainLinesMeasured() > before;
                        // A bool adds 0 or 1, which counts the combinations that took the quick
                        // path.
                        plainCases += plain;
                        // Single lines of plain characters never need the layout.
                        if (t.plain && !wrap) {
                            EXPECT_TRUE(plain);
                        }
                        // The expected side is always measured by the general layout, so the
                        // comparison is useful even when the cache chose the layout itself.
                        expectSameMeasure(*block, laidOut(*block));
                    }
    // Wrapped texts that fit (the wide view) take the quick path too.
    EXPECT_GT(plainCases, int(std::size(texts) * std::size(fonts) * std::size(aligns)));
}

TEST(PlainLines, LeaveToTheLayoutWhatItTreatsSpecially)
{
    // Underline and letter spacing are set on the font and not in the text, so these two cases
    // show that plain characters alone are not enough for the quick path.
    QFont underlined = face("Arial", 9);
    underlined.setUnderline(true);
    QFont spaced = face("Arial", 9);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    struct Case {
        const char* what;
        QString text;
        bool markup;
        QFont font;
        THAlign align;
        bool wrap;
        double width;
    };
    // Each case has one feature that keeps it off the quick path, among them a line that must
    // break at 80 units, a CR LF pair, trailing spaces, a tab, and characters such as a combining
    // accent or a soft hyphen.
    const Case cases[] = {
        {"wraps", "Un texto que no cabe en una línea de su vista", false, face("Arial", 9), haLeft, true, 80},
        {"line break", "Dos\r\nlíneas", false, face("Arial", 9), haLeft, false, 300},
        {"trailing space", "Relleno   ", false, face("Arial", 9), haRight, false, 300},
        {"tab", "a\tb", false, face("Arial", 9), haLeft, false, 300},
        {"markup", "<b>Total</b>", true, face("Arial", 9), haLeft, false, 300},
        {"justified", "Justificado", false, face("Arial", 9), haJustify, false, 300},
        {"underlined", "Subrayado", false, underlined, haLeft, false, 300},
        {"letter spacing", "Espaciado", false, spaced, haLeft, false, 300},
        {"another script", QStringLiteral("Ventana 窓"), false, face("Arial", 9), haLeft, false, 300},
        {"combining mark", QStringLiteral("Cafe\u0301"), false, face("Arial", 9), haLeft, false, 300},
        {"soft hyphen", QStringLiteral("Carpin\u00adtería"), false, face("Arial", 9), haLeft, false, 300},
        {"symbol", QStringLiteral("Hecho ✓"), false, face("Arial", 9), haLeft, false, 300},
    };
    TTextBlockCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = cache.PlainLinesMeasured();
        const auto block = cache.Get(&c, c.text, c.markup, c.font, QColor(), c.align, c.wrap, c.width);
        // The counter must stand still. Every case is a new view with a new text, so this cannot
        // be the effect of a block found in the cache.
        EXPECT_EQ(cache.PlainLinesMeasured(), before);
        expectSameMeasure(*block, laidOut(*block));
    }
}

// --- Expansions within one printing of a band --------------------------------------------

TEST(TextExpansion, ViewsNamingTheSameFieldFollowTheRowAndFunctionsAnswerEachCall)
{
    auto ds = Rows({{"A1", "S1", 1}, {"B2", "S2", 2}});
    TReport r;
    SmallPage(r);
    // One counter serves both functions, so the printed numbers give the order of all calls, not
    // the calls per function. The lambdas hold it by reference and it must outlive Prepare.
    int calls = 0;
    r.AddFunction("Cuenta", [&calls](const QVariantList&) { return QVariant(++calls); });
    r.AddFunction("Doble", [&calls](const QVariantList& a) { return QVariant(a.value(0).toString() + QString::number(++calls)); });
    TDataBand& band = r.Master(*ds).SetHeight(20);
    band.Memo("A", 0, 0, 60, 18, "[CODIGO]").SetWordWrap(false);
    // The click code holds the same field as the text, so it has to be expanded for each row as
    // well.
    band.Memo("B", 60, 0, 60, 18, "[CODIGO]").SetWordWrap(false).SetClickCode("DOC[CODIGO]");
    band.Memo("C", 120, 0, 60, 18, "n[Cuenta]").SetWordWrap(false);
    band.Memo("D", 180, 0, 60, 18, "n[Cuenta]").SetWordWrap(false);
    band.Memo("E", 240, 0, 60, 18, "[Doble(CODIGO)]").SetWordWrap(false);
    band.Memo("F", 300, 0, 60, 18, "[Doble(CODIGO)]").SetWordWrap(false);
    ASSERT_TRUE(r.Prepare());
    // Row one: C and D print calls 1 and 2, then E and F add calls 3 and 4 to the code, giving A13
    // and A14. Row two continues with 5 to 8. Reusing a function's result between views would
    // repeat a number, and keeping a field's value between rows would print A1 again.
    EXPECT_EQ(PageText(r.PreparedPages(), 1), "A1|A1|n1|n2|A13|A14|B2|B2|n5|n6|B27|B28");
    QStringList codes;
    for (const auto& item : r.PreparedPages().Page(0).Items)
        if (!item.ClickCode.isEmpty())
            codes << item.ClickCode;
    // B alone has a click code, so two rows give two entries, in row order.
    EXPECT_EQ(codes, QStringList({"DOCA1", "DOCB2"}));
}

TEST(TextExpansion, TextsAndVariableNamesMadeAfreshAtEveryRowAreReadAfresh)
{
    // Strings built at every row, of one length, freed as the next replaces
    // them: each row prints its own, never one parsed for another string.
    auto ds = Numbered(6);
    TReport r;
    // Six rows of 20 units take 120, well within the page, so all the texts can be read from page
    // 1.
    SmallPage(r, 200);
    TDataBand& band = r.Master(*ds).SetHeight(20);
    TMemo& fila = band.Memo("Fila", 0, 0, 100, 18, QString()).SetWordWrap(false);
    band.Memo("Suma", 100, 0, 100, 18, "[Total]").SetWordWrap(false);
    int row = 0;
    // The handler changes the text and the variable before the row is printed, so both must be
    // read after it has run. It holds fila, row and the report by reference.
    band.SetOnBeforePrint([&](TEngine&) {
        ++row;
        static const char* const kTexts[] = {"Uno [CODIGO]", "Dos [CODIGO]", "Tre [CODIGO]"};
        // Row 1 takes the first text, row 3 the third and row 4 the first again. All three have 12
        // characters, so neither length nor a reused address can tell one from another.
        fila.SetText(QString::fromLatin1(kTexts[(row - 1) % 3]));
        // The same name in other cases and spacing, and made anew.
        const QString name = row % 3 == 0 ? QStringLiteral(" total ") : QString::fromLatin1("TOT") + QStringLiteral("al");
        r.Variables().Set(name, row * 100);
    });
    // The handler counts rows in a variable that is not reset. If it ran over the rows a second
    // time, it would go on from 7 and print 700 where 100 is expected.
    r.SetTwoPass(false);
    ASSERT_TRUE(r.Prepare());
    const QString text = PageText(r.PreparedPages(), 1);
    EXPECT_EQ(text, "Uno R1|100|Dos R2|200|Tre R3|300|Uno R4|400|Dos R5|500|Tre R6|600") << text.toStdString();
    // Six assignments under two spellings must land in one variable. The next line reads it under
    // a third spelling and finds the last value, 6 x 100.
    EXPECT_EQ(r.Variables().Count(), 1);
    EXPECT_EQ(r.Variables().Value("TOTAL").toInt(), 600);
}

// --- PDF texts from the measured glyphs ------------------------------------------------

// A page of texts of every sort the glyphs path meets or leaves to the layout.
struct TextSample {
    // The dataset is declared before the report, so it exists when the constructor binds the band
    // to it, and it is destroyed after the report that reads it.
    std::unique_ptr<db::TClientDataSet> ds =
        Rows({{"Cliente número 1, S.L.", "A", 1234.5}, {"Ñandú ✓ (fijo)", "B", -99.25}});
    TReport r;
    TextSample()
    {
        // The 100 x 120 mm size is repeated in writePdf. Changing one without the other would give
        // the PDF a page of another size than the report's.
        SmallPage(r, 120);
        TBand& h = r.PageHeader().SetHeight(120);
        h.Memo("Titulo", 4, 2, 300, 24, "<b>Listado</b> de <font color=\"#C00000\">clientes</font> <i>y más</i>")
            .SetMarkup(true)
            .SetFont("Arial", 12);
        h.Memo("Subrayado", 4, 28, 300, 18, "con <u>subrayado</u>").SetMarkup(true);
        h.Memo("Centro", 4, 48, 160, 50, "Un texto bastante largo que se parte en varias líneas centradas")
            .SetHAlign(haCenter)
            .SetTextColor(Qt::darkBlue);
        // Clipped: one that overflows its box (cut), one that fits (not cut).
        h.Memo("Corta", 180, 48, 60, 16, "Texto que no cabe en su caja").SetWordWrap(false).SetClipped(true);
        h.Memo("Cabe", 180, 70, 120, 16, "Cabe bien").SetWordWrap(false).SetClipped(true).SetFrame(fsAll, Qt::gray);
        h.Memo("Justificado", 250, 4, 120, 40, "Un texto justificado en dos líneas de ancho").SetHAlign(haJustify);
        TDataBand& rows = r.Master(*ds).SetHeight(18);
        rows.Memo("Codigo", 4, 0, 150, 17, "[CODIGO]").SetWordWrap(false).SetClipped(true).SetVAlign(vaCenter);
        rows.Memo("Serie", 154, 0, 30, 17, "[SERIE]").SetHAlign(haCenter).SetFill(QColor(255, 250, 200));
        rows.Memo("Importe", 184, 0, 100, 17, "[IMPORTE]")
            .SetDisplayFormat("#,##0.00 €")
            .SetHAlign(haRight)
            .SetFrame(fsAll, Qt::black, 1, lsDot);
    }
};

QString writePdf(const TPreparedPages& pages, const QString& path, bool measuredGlyphs)
{
    QPdfWriter writer(path);
    // With one device pixel per report unit, the page is drawn without a scale. The 377.95 units
    // of 100 mm correspond to 96 per inch.
    writer.setResolution(int(kUnitsPerInch));
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(100, 120), QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(), QPageLayout::Millimeter));
    QPainter painter(&writer);
    TRenderOptions o;
    o.PrintableOnly = true;
    o.MeasuredGlyphs = measuredGlyphs;
    // Only the first page is drawn, so a sample has to fit on one page to be compared whole.
    TRenderer(o).Render(painter, pages.Page(0));
    // Ending the painter completes the document, so the file can be read once the path is
    // returned.
    painter.end();
    return path;
}

// With -singlefile, pdftoppm writes base.png without a page number, which is the name loaded
// below. A missing program, a run over 30 seconds or a non-zero exit code gives a null image,
// which callers must test for before comparing: two null images would look equal.
QImage rasterise(const QString& pdf)
{
    const QString base = pdf + QStringLiteral(".r");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "200", "-png", "-singlefile", pdf, base});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The words of two PDFs with their boxes, and their pages at 200 dpi, are the same.
void expectSamePage(const QString& expectedPdf, const QString& actualPdf, qsizetype leastWords)
{
    const QList<talvex_test::PdfWord> expected = talvex_test::PdfWords(expectedPdf);
    const QList<talvex_test::PdfWord> actual = talvex_test::PdfWords(actualPdf);
    // The bound is exclusive: 30 asks for at least 31 words. It keeps two empty or nearly empty
    // pages from passing as equal.
    ASSERT_GT(expected.size(), leastWords);
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_NEAR(actual[i].box.left(), expected[i].box.left(), 0.01);
        EXPECT_NEAR(actual[i].box.top(), expected[i].box.top(), 0.01);
        EXPECT_NEAR(actual[i].box.right(), expected[i].box.right(), 0.01);
        EXPECT_NEAR(actual[i].box.bottom(), expected[i].box.bottom(), 0.01);
    }
    const QImage a = rasterise(expectedPdf), b = rasterise(actualPdf);
    ASSERT_FALSE(a.isNull());
    // This also catches a failed second rasterising, since a null image has no size, and keeps the
    // pixel loop within both images.
    ASSERT_EQ(a.size(), b.size());
    int differing = 0, largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The difference of a pixel is its largest channel difference: (200, 10, 10) against
            // (198, 10, 15) gives 5.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            largest = std::max(largest, d);
            differing += d > 0;
        }
    // A single pixel off by one step fails. The largest difference only goes into the message, to
    // tell a faint edge from a missing text.
    EXPECT_EQ(differing, 0) << "largest difference " << largest;
}

TEST(PdfGlyphs, DrawTheSameTextsInTheSamePlacesAsTheLayout)
{
    TextSample s;
    ASSERT_TRUE(s.r.Prepare());
    QTemporaryDir dir;
    // Both files come from the same prepared pages and differ only in the MeasuredGlyphs option,
    // so any difference lies in the drawing.
    const QString fromLayout = writePdf(s.r.PreparedPages(), dir.filePath("layout.pdf"), false);
    const QString fromGlyphs = writePdf(s.r.PreparedPages(), dir.filePath("glyphs.pdf"), true);

    // The same words in the same boxes, and the same page, the overflowing
    // text cut at its box as before.
    expectSamePage(fromLayout, fromGlyphs, 30);
    // Comparing the files with each other would not notice a text missing from both, so some
    // expected ones are looked for as well. The title also shows that words in separate fonts and
    // colours still read as one line.
    const QString text = talvex_test::PdfText(fromGlyphs);
    for (const char* t : {"Listado de clientes y más", "Ñandú ✓ (fijo)", "1.234,50", "-99,25 €", "Cabe bien"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

// Rows whose texts follow one another in one font and colour, broken by
// every sort of item that must draw between them: another font, another
// colour, a fill over the end of the text before it, a frame, a clipped
// text that overflows, a line, and texts that overlap in different colours,
// where the order of drawing shows.
struct RowsSample {
    // The last row has an empty series, so its centred memo has nothing to draw and the texts
    // built on it begin with their fixed part.
    std::unique_ptr<db::TClientDataSet> ds = Rows({{"Cliente número 1, S.L.", "A", 1234.5},
                                                   {"Ñandú ✓ (fijo)", "B", -99.25},
                                                   {"WAVE Tyjf áéíóú", "C", 0},
                                                   {"Otro cliente", "", 1000000}});
    TReport r;
    RowsSample()
    {
        SmallPage(r, 120);
        // Each row holds three tiers of memos at 0, 18 and 36 units, the last ending at 52. Four
        // rows take 216 units and fit on the page.
        TDataBand& rows = r.Master(*ds).SetHeight(54);
        rows.Memo("Codigo", 2, 0, 150, 16, "[CODIGO]").SetWordWrap(false);
        rows.Memo("Serie", 154, 0, 20, 16, "[SERIE]").SetHAlign(haCenter);
        rows.Memo("Importe", 176, 0, 100, 16, "[IMPORTE]").SetDisplayFormat("#,##0.00 €").SetHAlign(haRight);
        rows.Memo("Negrita", 280, 0, 90, 16, "[SERIE] fin").SetFont("Arial", 9, true).SetWordWrap(false);
        rows.Memo("Rojo", 2, 18, 60, 16, "[SERIE]-rojo").SetTextColor(Qt::red).SetWordWrap(false);
        rows.Memo("Sigue", 64, 18, 60, 16, "[SERIE]-sigue").SetWordWrap(false);
        // Sigue spans 64 to 124 and this box starts at 96, so its fill must cover whatever that
        // text draws beyond 96. Glyphs held back and drawn after the fill would reappear on top of
        // it.
        rows.Memo("Fondo", 96, 18, 70, 16, "fondo").SetFill(QColor(200, 230, 255));
        rows.Memo("Marco", 168, 18, 40, 16, "marco").SetFrame(fsAll, Qt::black);
        rows.Memo("Tras", 210, 18, 80, 16, "tras el marco").SetWordWrap(false);
        rows.Memo("Cortado", 292, 18, 40, 16, "[CODIGO]").SetWordWrap(false).SetClipped(true);
        rows.Memo("Debajo", 2, 36, 80, 16, "MMMMM").SetTextColor(Qt::blue).SetWordWrap(false);
        rows.Memo("Encima", 2, 36, 80, 16, "MMMMM").SetFont("Arial", 11).SetTextColor(Qt::red).SetWordWrap(false);
        // The first and third texts in this box are blue with a red one between them. Joining the
        // two blue ones in one batch would put the red one above or below both, which changes the
        // pixels where they cross.
        rows.Memo("Encima2", 2, 36, 80, 16, "WWWW").SetTextColor(Qt::blue).SetWordWrap(false);
        // The line crosses the box of the next memo at 46, between its top at 36 and its bottom at
        // 52, so it has to be drawn before that text.
        rows.Line("Raya", 90, 46, 100, 0);
        rows.Memo("SobreRaya", 90, 36, 100, 16, "sobre la raya").SetWordWrap(false);
    }
};

TEST(PdfGlyphs, GlyphsOfConsecutiveTextsDrawTheSamePageAsTheLayout)
{
    RowsSample s;
    ASSERT_TRUE(s.r.Prepare());
    QTemporaryDir dir;
    const QString fromLayout = writePdf(s.r.PreparedPages(), dir.filePath("layout.pdf"), false);
    const QString fromGlyphs = writePdf(s.r.PreparedPages(), dir.filePath("glyphs.pdf"), true);
    expectSamePage(fromLayout, fromGlyphs, 60);
    const QString text = talvex_test::PdfText(fromGlyphs);
    for (const char* t : {"Cliente número 1, S.L.", "Ñandú ✓ (fijo)", "1.234,50 €", "1.000.000,00 €", "B-rojo",
                          "C-sigue", "A fin", "tras el marco", "sobre la raya"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}

TEST(PdfGlyphs, KeepTheLayoutWhereTheGlyphsAreNotAllTheTextDraws)
{
    TTextBlockCache cache;
    const int v = 0;
    // The last field is the expected answer of DrawsGlyphsOnly. Bold, italic and coloured parts
    // still count as glyphs, since each run keeps its own face and colour, while an underline is a
    // stroke outside the glyphs.
    struct Case {
        const char* text;
        bool markup;
        THAlign align;
        bool glyphsOnly;
    };
    const Case cases[] = {
        {"plain", false, haLeft, true},
        {"<b>bold</b> <i>italic</i> <font color=\"#00FF00\">green</font>", true, haLeft, true},
        {"<u>underlined</u>", true, haLeft, false},
        {"justified text over two lines at least", false, haJustify, false},
        {"a\ttab", false, haLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto block = cache.Get(&v, c.text, c.markup, font(9), QColor(), c.align, true, 80);
        EXPECT_EQ(DrawsGlyphsOnly(*block), c.glyphsOnly);
        // Blocks that can be drawn from glyphs must have kept runs to draw and an ink area.
        // Nothing is demanded of the others, which the layout draws.
        if (c.glyphsOnly) {
            EXPECT_FALSE(block->Layout->Runs.empty());
            EXPECT_FALSE(block->Layout->Ink.isEmpty());
        }
    }
}

TEST(PdfGlyphs, ExportReadsBackTheSampleTexts)
{
    TextSample s;
    ASSERT_TRUE(s.r.Prepare());
    QTemporaryDir dir;
    const QString path = dir.filePath("muestra.pdf");
    // This goes through the real export with default options instead of writePdf, and only reads
    // the text back. It includes the underlined words, which are not drawn from glyphs alone.
    ASSERT_TRUE(ExportPdf(s.r.PreparedPages(), path, {}));
    const QString text = talvex_test::PdfText(path);
    for (const char* t : {"Listado de clientes y más", "con subrayado", "Cliente número 1, S.L.", "Ñandú ✓ (fijo)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

TEST(PlainLines, DrawTheSamePageAsTheLayout)
{
    // A listing whose texts all take the quick path, exported and drawn, and
    // the same pages with every text laid out again.
    std::unique_ptr<db::TClientDataSet> ds = Rows({{"Cliente número 1, S.L.", "AV", 1234.5},
                                                   {"Ñandú «Tý» WAVE", "Yo", -99.25},
                                                   {"Presupuesto “urgente” – 1º", "T.", 0.5}});
    TReport r;
    SmallPage(r, 120);
    TDataBand& rows = r.Master(*ds).SetHeight(18);
    rows.Memo("Codigo", 4, 0, 150, 17, "[CODIGO]").SetWordWrap(false).SetClipped(true).SetVAlign(vaCenter);
    rows.Memo("Serie", 154, 0, 30, 17, "[SERIE]").SetHAlign(haCenter).SetFont("Times New Roman", 10, true);
    rows.Memo("Importe", 184, 0, 100, 17, "[IMPORTE]").SetDisplayFormat("#,##0.00 €").SetHAlign(haRight);
    rows.Memo("Corta", 284, 0, 40, 17, "[CODIGO]").SetWordWrap(false).SetClipped(true);
    ASSERT_TRUE(r.Prepare());

    // Works on a copy of the pages, so that the quickly measured ones remain for the comparison.
    TPreparedPages general = r.PreparedPages();
    int texts = 0;
    for (TPrimitive& p : general.Page(0).Items)
        if (p.Kind == pkText && p.Text) {
            // A new block takes the place of the old one instead of being measured in place,
            // because other holders of the pointer may still read the old block.
            p.Text = std::make_shared<TTextBlock>(laidOut(*p.Text));
            ++texts;
        }
    // Three rows of four memos give 12 texts. The count proves that the loop really replaced them;
    // otherwise the two sides would be the same blocks.
    ASSERT_EQ(texts, 12);
    QTemporaryDir dir;
    // Both files are drawn from measured glyphs, so the only difference is how those glyphs were
    // measured: by the quick path here, by the layout in the next file.
    const QString quick = writePdf(r.PreparedPages(), dir.filePath("quick.pdf"), true);
    const QString laid = writePdf(general, dir.filePath("laid.pdf"), true);
    const QString text = talvex_test::PdfText(quick);
    EXPECT_EQ(text, talvex_test::PdfText(laid));
    for (const char* t : {"Cliente número 1, S.L.", "Ñandú «Tý» WAVE", "1.234,50 €", "-99,25 €", "0,50 €"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    const QImage a = rasterise(laid), b = rasterise(quick);
    // Without this, a failed rasterising of both files would pass the comparison as two equal null
    // images.
    ASSERT_FALSE(a.isNull());
    EXPECT_TRUE(a == b);
    // The same comparison through the renderer's own image output, which does not depend on the
    // PDF writer or on pdftoppm.
    const QImage preview = TRenderer().RenderImage(r.PreparedPages().Page(0), 150);
    EXPECT_TRUE(preview == TRenderer().RenderImage(general.Page(0), 150));
}

} // namespace
