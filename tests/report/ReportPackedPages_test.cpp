// Pages prepared packed (the preview's): each page unpacked holds what the
// page prepared whole holds, draws the same image and is found the same; a
// few pages stay unpacked however many are read.
#include "ReportTestSupport.h"

#include "report/ReportExport.h"
#include "report/ReportFind.h"
#include "report/ReportRender.h"
#include "report/ReportText.h"

#include <QFile>
#include <QPainter>
#include <QTextDocument>
#include <QPicture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace packed {

QPicture drawing()
{
    QPicture picture;
    QPainter p(&picture);
    p.setPen(QPen(Qt::darkGreen, 2));
    p.drawEllipse(QRectF(0, 0, 80, 40));
    p.end();
    return picture;
}

// 120 rows of 30 units under a 60-unit header on 100 mm pages (377.95
// units): ten rows a page, twelve pages.  Texts plain, aligned, marked up, with hints and
// click codes (an empty one too), fills, frames, a rounded box, rules, a
// bitmap and a drawing, a rich text on the first row.
struct Variado {
    std::unique_ptr<db::TClientDataSet> ds;
    TReport r;
    Variado()
    {
        std::vector<std::tuple<QString, QString, double>> rows;
        for (int i = 1; i <= 120; ++i)
            rows.emplace_back(i % 3 ? QStringLiteral("Cliente número %1, S.L.").arg(i) : QStringLiteral("Ñandú €%1").arg(i),
                              i % 5 ? QStringLiteral("S%1").arg(i / 10) : QString(), i * 10.25);
        ds = Rows(rows);
        SmallPage(r);
        TBand& h = r.PageHeader().SetHeight(60);
        h.Box("Marco", 0, 0, 370, 56).SetRadius(6).SetFill(QColor(230, 240, 250)).SetFrame(fsAll, Qt::darkGray, 1);
        h.Memo("Titulo", 4, 2, 240, 22, "<b>Listado</b> de <font color=\"#C00000\">clientes</font>").SetMarkup(true);
        h.Memo("Pagina", 250, 2, 110, 18, "Pág. [PAGE#]/[TOTALPAGES]").SetHAlign(haRight);
        h.Picture("Dibujo", 280, 22, 40, 30).SetVector(drawing());
        h.Picture("Mapa", 325, 22, 28, 28).SetImage(Checker(64));
        h.Memo("Rtf", 4, 26, 200, 28, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 {\\b Notas} \\par}").SetRtf(true);
        TDataBand& b = r.Master(*ds).SetHeight(30);
        b.Memo("Codigo", 4, 0, 150, 17, "[CODIGO]")
            .SetWordWrap(false)
            .SetClipped(true)
            .SetHint("Cliente [CODIGO]")
            .SetClickCode("CLIENTE[CODIGO]");
        b.Memo("Serie", 154, 0, 30, 17, "[SERIE]").SetHAlign(haCenter).SetFill(QColor(255, 250, 200)).SetClickCode("SERIE[SERIE]");
        b.Memo("Importe", 184, 0, 100, 17, "[IMPORTE]")
            .SetDisplayFormat("#,##0.00")
            .SetHAlign(haRight)
            .SetFont("Courier New", 9)
            .SetFrame(fsAll, Qt::black, 1, lsDot);
        b.Memo("Nota", 4, 17, 300, 12, "una nota de <i>[SERIE]</i>").SetMarkup(true).SetFontSize(7);
        b.Line("Regla", 0, 29, 370, 0).SetColor(Qt::gray).SetStyle(lsDash);
    }
};

void expectSame(const TPrimitive& a, const TPrimitive& b)
{
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Printable, b.Printable);
    EXPECT_EQ(a.Clip, b.Clip);
    EXPECT_EQ(a.Rect, b.Rect);
    EXPECT_EQ(a.Content, b.Content);
    EXPECT_EQ(a.Fill, b.Fill);
    EXPECT_EQ(a.Frame.Sides, b.Frame.Sides);
    EXPECT_EQ(a.Frame.Width, b.Frame.Width);
    EXPECT_EQ(a.Frame.Color, b.Frame.Color);
    EXPECT_EQ(a.Frame.Style, b.Frame.Style);
    EXPECT_EQ(a.Radius, b.Radius);
    EXPECT_EQ(a.Hint, b.Hint);
    EXPECT_EQ(a.ClickCode, b.ClickCode);
    ASSERT_EQ(bool(a.Text), bool(b.Text));
    if (a.Text) {
        EXPECT_EQ(a.Text->Text, b.Text->Text);
        EXPECT_EQ(a.Text->Formats.size(), b.Text->Formats.size());
        EXPECT_EQ(a.Text->Font, b.Text->Font);
        EXPECT_EQ(a.Text->Color, b.Text->Color);
        EXPECT_EQ(a.Text->HAlign, b.Text->HAlign);
        EXPECT_EQ(a.Text->WordWrap, b.Text->WordWrap);
        EXPECT_EQ(a.Text->LineWidth, b.Text->LineWidth);
        EXPECT_EQ(a.Text->Height, b.Text->Height);
        EXPECT_EQ(a.Text->LineCount, b.Text->LineCount);
    }
    EXPECT_EQ(bool(a.Rich), bool(b.Rich));
    if (a.Rich && b.Rich) {
        EXPECT_EQ(a.Rich->toPlainText(), b.Rich->toPlainText());
    }
    ASSERT_EQ(bool(a.Image), bool(b.Image));
    if (a.Image) {
        EXPECT_EQ(*a.Image, *b.Image);
    }
    EXPECT_EQ(bool(a.Vector), bool(b.Vector));
}

// Packed, every page unpacks to what the page prepared whole holds and
// draws the very same image; the pages are as many, of the same size.
TEST(ReportPackedPages, AnUnpackedPageIsThePagePreparedWhole)
{
    Variado v, w;
    ASSERT_TRUE(w.r.Prepare());
    const TPreparedPages& whole = w.r.PreparedPages();
    ASSERT_EQ(whole.Count(), 12);
    EXPECT_FALSE(whole.Packed());

    ASSERT_TRUE(v.r.Prepare(nullptr, TPageKeeping::Packed));
    const TPreparedPages& pages = v.r.PreparedPages();
    ASSERT_EQ(pages.Count(), whole.Count());
    EXPECT_TRUE(pages.Packed());
    EXPECT_TRUE(pages.Whole());
    // Packed as they were done: none held.
    EXPECT_EQ(pages.Held(), 0);
    TRenderer renderer;
    for (int p = 0; p < pages.Count(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(pages.Size(p), whole.Size(p));
        const TPreparedPage& a = pages.Page(p);
        const TPreparedPage& b = whole.Page(p);
        EXPECT_EQ(a.Width, b.Width);
        EXPECT_EQ(a.Height, b.Height);
        ASSERT_EQ(a.Items.size(), b.Items.size());
        for (std::size_t i = 0; i < a.Items.size(); ++i) {
            SCOPED_TRACE(i);
            expectSame(a.Items[i], b.Items[i]);
        }
        EXPECT_TRUE(renderer.RenderImage(a, 100) == renderer.RenderImage(b, 100));
    }
    // The texts as the exports read them.
    EXPECT_EQ(PageText(pages, 1), PageText(whole, 1));
}

// However many pages are read, no more than kUnpacked stay unpacked; a page
// read again after it was packed again is the same; a search finds the same
// matches, page by page, with the same marks; a hit test the same view.
TEST(ReportPackedPages, AFewPagesStayUnpacked)
{
    struct Codigos {
        std::unique_ptr<db::TClientDataSet> ds = Numbered(500);
        TReport r;
        Codigos()
        {
            SmallPage(r);
            r.PageHeader().SetHeight(20).Memo("Cab", 0, 0, 300, 18, "Página [PAGE#] de [TOTALPAGES]");
            r.Master(*ds).SetHeight(30).Memo("Codigo", 0, 0, 100, 18, "[CODIGO]").SetClickCode("ESTRUCT[CODIGO]");
        }
    } a, b;
    ASSERT_TRUE(b.r.Prepare());
    const TPreparedPages& whole = b.r.PreparedPages();
    ASSERT_TRUE(a.r.Prepare(nullptr, TPageKeeping::Packed));
    const TPreparedPages& pages = a.r.PreparedPages();
    // Eleven 30-unit rows under the header a page: 46 pages.
    ASSERT_EQ(pages.Count(), 46);
    for (int p = 0; p < pages.Count(); ++p) {
        ASSERT_EQ(pages.Page(p).Items.size(), whole.Page(p).Items.size());
        EXPECT_LE(pages.Held(), TPreparedPages::kUnpacked);
    }
    EXPECT_EQ(pages.Held(), TPreparedPages::kUnpacked);
    ASSERT_EQ(pages.Page(0).Items.size(), whole.Page(0).Items.size());
    for (std::size_t i = 0; i < whole.Page(0).Items.size(); ++i)
        expectSame(pages.Page(0).Items[i], whole.Page(0).Items[i]);

    TFindPosition from{0, 0, -1};
    TFindPosition fromWhole = from;
    for (int n = 0; n < 60; ++n) {
        const TFound a = FindText(pages, QStringLiteral("R1"), from, false);
        const TFound b = FindText(whole, QStringLiteral("R1"), fromWhole, false);
        ASSERT_EQ(a.Found, b.Found);
        EXPECT_EQ(a.At.Page, b.At.Page);
        EXPECT_EQ(a.At.Item, b.At.Item);
        EXPECT_EQ(a.At.Start, b.At.Start);
        EXPECT_EQ(a.Marks, b.Marks);
        from = a.At;
        fromWhole = b.At;
    }
    const TPrimitive* hit = pages.HitTest(40, whole.Page(40).Items.back().Rect.center(), true);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->ClickCode, whole.Page(40).Items.back().ClickCode);
}

// Packed pages are drawn, printed and searched; the exports that read many
// pages at once refuse them rather than keep references that go.
TEST(ReportPackedPages, ExportsThatHoldManyPagesRefuseThem)
{
    Variado v;
    ASSERT_TRUE(v.r.Prepare(nullptr, TPageKeeping::Packed));
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(ExportText(v.r.PreparedPages(), dir.filePath("a.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("a.txt")));
}

} // namespace packed
