// Page columns (rows down a column, then down the next, with the column
// header and footer), band columns (cards across) and a master row kept
// with its details.  Pages are 100 x 100 mm without margins: 377.95 units
// each way.
#include "ReportTestSupport.h"

#include "platform/db/DataSource.h"
#include "report/PreparedPages.h"
#include "report/Report.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace reportcolumnstest {

constexpr double kLado = 100 / 25.4 * 96;   // 377.95

const PlacedText& At(const std::vector<PlacedText>& texts, const QString& text)
{
    const PlacedText* t = Find(texts, text);
    if (!t)
        throw std::runtime_error(("not printed: " + text).toStdString());
    return *t;
}

TEST(ReportColumns, PageColumnsRunDownThenAcrossUnderTheirHeaderAndOverTheirFooter)
{
    // Page header 30 across the page; in each column the header 20, rows of
    // 100 and the footer 10 kept free: 30 + 20 + 3 x 100 + 10 = 360, so three
    // rows a column, nine a page.  The footer closes each column under its
    // last row (350); the summary spans the page under the lowest column.
    const struct {
        double AnchoMm;
        double Columna;   // units from one column to the next
    } casos[] = {{0, kLado / 3}, {30, 30 / 25.4 * 96}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.AnchoMm);
        auto ds = Numbered(10);
        TReport r;
        SmallPage(r);
        r.Page().Columns = 3;
        r.Page().ColumnWidth = c.AnchoMm;
        r.PageHeader().SetHeight(30).Memo("Cab", 0, 0, 300, 20, "Cabecera [PAGE#]");
        r.ColumnHeader().SetHeight(20).Memo("Col", 0, 0, 100, 20, "Col");
        r.ColumnFooter().SetHeight(10).Memo("Fin", 0, 0, 100, 10, "Fin");
        r.Master(*ds).SetHeight(100).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
        r.Summary().SetHeight(20).Memo("Total", 0, 0, 300, 20, "Total");
        ASSERT_TRUE(r.Prepare());
        const auto& pages = r.PreparedPages();
        ASSERT_EQ(pages.Count(), 2);
        EXPECT_EQ(PageText(pages, 1), "Cabecera 1|Col|R1|R2|R3|Fin|Col|R4|R5|R6|Fin|Col|R7|R8|R9|Fin");
        EXPECT_EQ(PageText(pages, 2), "Cabecera 2|Col|R10|Fin|Total");
        const auto texts = Texts(pages);
        EXPECT_DOUBLE_EQ(At(texts, "R1").Top, 50);
        EXPECT_DOUBLE_EQ(At(texts, "R1").Left, 0);
        EXPECT_DOUBLE_EQ(At(texts, "R3").Top, 250);
        EXPECT_DOUBLE_EQ(At(texts, "R4").Top, 50);
        EXPECT_NEAR(At(texts, "R4").Left, c.Columna, 1e-9);
        EXPECT_NEAR(At(texts, "R8").Left, 2 * c.Columna, 1e-9);
        EXPECT_DOUBLE_EQ(At(texts, "Fin").Top, 350);
        EXPECT_EQ(At(texts, "R10").Page, 2);
        EXPECT_DOUBLE_EQ(At(texts, "R10").Left, 0);
        EXPECT_DOUBLE_EQ(At(texts, "Total").Top, 160);   // 50 + 100 + the footer 10
        EXPECT_DOUBLE_EQ(At(texts, "Total").Left, 0);
        EXPECT_DOUBLE_EQ(At(texts, "Cabecera 2").Left, 0);
    }
}

TEST(ReportColumns, TheSummaryStartsUnderTheLowestColumnOrAloneOnANewPage)
{
    // Five rows: the first column ends with its footer at 360, the second at
    // 260.  A summary of 15 fits under 360; one of 30 goes to a page of its
    // own, which has no column header.
    const struct {
        double Alto;
        int Pagina;
        double Top;
        const char* Pagina2;
    } casos[] = {{15, 1, 360, ""}, {30, 2, 30, "Cabecera 2|Total"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Alto);
        auto ds = Numbered(5);
        TReport r;
        SmallPage(r);
        r.Page().Columns = 3;
        r.PageHeader().SetHeight(30).Memo("Cab", 0, 0, 300, 20, "Cabecera [PAGE#]");
        r.ColumnHeader().SetHeight(20).Memo("Col", 0, 0, 100, 20, "Col");
        r.ColumnFooter().SetHeight(10).Memo("Fin", 0, 0, 100, 10, "Fin");
        r.Master(*ds).SetHeight(100).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
        r.Summary().SetHeight(c.Alto).Memo("Total", 0, 0, 300, 15, "Total");
        ASSERT_TRUE(r.Prepare());
        const auto texts = Texts(r.PreparedPages());
        EXPECT_EQ(PageText(r.PreparedPages(), 1), QString("Cabecera 1|Col|R1|R2|R3|Fin|Col|R4|R5|Fin") +
                                                       (c.Pagina == 1 ? "|Total" : ""));
        EXPECT_EQ(At(texts, "Total").Page, c.Pagina);
        EXPECT_DOUBLE_EQ(At(texts, "Total").Top, c.Top);
        EXPECT_EQ(PageText(r.PreparedPages(), 2), c.Pagina2);
    }
}

TEST(ReportColumns, BandColumnsPrintCardsAcrossAndALineIsAsTallAsItsTallestCard)
{
    // Cards 4 across (94.49 units each) of 100, the second 130: lines at 30
    // (to 160), 160 and 260; the fourth would end at 460, so R13 and R14 go
    // to page 2, and the data footer under them.
    auto ds = Numbered(14);
    TReport r;
    SmallPage(r);
    r.PageHeader().SetHeight(30).Memo("Cab", 0, 0, 300, 20, "Cabecera");
    TDataBand& cards = r.Master(*ds).SetHeight(100).SetColumns(4);
    cards.Memo("Codigo", 0, 0, 90, 20, "[CODIGO]");
    cards.SetOnAfterCalcHeight([&](TEngine&) {
        if (ds->FieldByName("CODIGO")->AsString() == "R2")
            cards.SetHeight(130);
    });
    cards.Footer().SetHeight(20).Memo("Pie", 0, 0, 100, 20, "Pie");
    ASSERT_TRUE(r.Prepare());
    const auto& pages = r.PreparedPages();
    ASSERT_EQ(pages.Count(), 2);
    const auto texts = Texts(pages);
    const double card = kLado / 4;
    const struct {
        const char* Texto;
        int Pagina;
        double Top;
        double Left;
    } casos[] = {
        {"R1", 1, 30, 0},       {"R2", 1, 30, card},        {"R4", 1, 30, 3 * card}, {"R5", 1, 160, 0},
        {"R8", 1, 160, 3 * card}, {"R9", 1, 260, 0},        {"R13", 2, 30, 0},       {"R14", 2, 30, card},
        {"Pie", 2, 130, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(At(texts, c.Texto).Page, c.Pagina);
        EXPECT_DOUBLE_EQ(At(texts, c.Texto).Top, c.Top);
        EXPECT_NEAR(At(texts, c.Texto).Left, c.Left, 1e-9);
    }
    // A card band in page columns shares its column's width.
    auto pocos = Numbered(3);
    TReport enColumnas;
    SmallPage(enColumnas);
    enColumnas.Page().Columns = 2;
    enColumnas.Master(*pocos).SetHeight(40).SetColumns(2).Memo("Codigo", 0, 0, 60, 20, "[CODIGO]");
    ASSERT_TRUE(enColumnas.Prepare());
    const auto t2 = Texts(enColumnas.PreparedPages());
    EXPECT_NEAR(At(t2, "R2").Left, kLado / 4, 1e-9);
    EXPECT_DOUBLE_EQ(At(t2, "R3").Top, 40);
}

TEST(ReportColumns, AGroupHeaderClosesTheLineOfCards)
{
    auto ds = Rows({{"A1", "A", 0}, {"A2", "A", 0}, {"A3", "A", 0}, {"B1", "B", 0}, {"B2", "B", 0}});
    TReport r;
    SmallPage(r);
    TDataBand& cards = r.Master(*ds).SetHeight(40).SetColumns(4);
    cards.Memo("Codigo", 0, 0, 90, 20, "[CODIGO]");
    TGroupBand& serie = cards.Group("SERIE");
    serie.SetHeight(20).Memo("Serie", 0, 0, 100, 20, "Serie [SERIE]");
    serie.Footer().SetHeight(10).Memo("FinSerie", 0, 0, 100, 10, "Fin [SERIE]");
    ASSERT_TRUE(r.Prepare());
    const auto texts = Texts(r.PreparedPages());
    EXPECT_EQ(PageText(r.PreparedPages(), 1), "Serie A|A1|A2|A3|Fin A|Serie B|B1|B2|Fin B");
    EXPECT_DOUBLE_EQ(At(texts, "A3").Top, 20);
    EXPECT_NEAR(At(texts, "A3").Left, 2 * kLado / 4, 1e-9);
    EXPECT_DOUBLE_EQ(At(texts, "Fin A").Top, 60);
    EXPECT_DOUBLE_EQ(At(texts, "Serie B").Top, 70);
    EXPECT_DOUBLE_EQ(At(texts, "B2").Top, 90);
    EXPECT_DOUBLE_EQ(At(texts, "Fin B").Top, 130);
}

TEST(ReportColumns, AMasterKeptWithItsDetailsMovesWholeToTheNextColumnOrPage)
{
    // Header 50, rows 40.  Master 1 and its three lines end at 210; master 2
    // and its lines would take 210 to 410: its fourth line breaks.  Kept
    // together, master 2 starts again at the top of the next column (or
    // page); else only its fourth line moves on.
    const struct {
        bool Junto;
        int Columnas;
        int PaginaN2;
        double TopN2, LeftN2;
        int Pagina2d;
        double Top2d, Left2d;
    } casos[] = {
        {true, 1, 2, 50, 0, 2, 210, 0},
        {false, 1, 1, 210, 0, 2, 50, 0},
        {true, 2, 1, 50, kLado / 2, 1, 210, kLado / 2},
        {false, 2, 1, 210, 0, 1, 50, kLado / 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Junto << " " << c.Columnas);
        auto cab = Rows({{"1", "", 0}, {"2", "", 0}, {"3", "", 0}}, "Cab");
        auto lin = Rows({{"1", "1a", 0}, {"1", "1b", 0}, {"1", "1c", 0}, {"2", "2a", 0}, {"2", "2b", 0},
                         {"2", "2c", 0}, {"2", "2d", 0}, {"3", "3a", 0}},
                        "Lin");
        lin->SetIndexFieldNames("CODIGO");
        db::TDataSource cabSource(cab.get());
        lin->SetMasterSource(&cabSource);
        lin->SetMasterFields("CODIGO");
        TReport r;
        SmallPage(r);
        r.Page().Columns = c.Columnas;
        r.PageHeader().SetHeight(50);
        TDataBand& m = r.Master(*cab).SetHeight(40).SetKeepTogether(c.Junto);
        m.Memo("Num", 0, 0, 100, 20, "N[CODIGO]");
        m.Detail(*lin).SetHeight(40).Memo("Linea", 0, 0, 100, 20, "[SERIE]");
        ASSERT_TRUE(r.Prepare());
        const auto texts = Texts(r.PreparedPages());
        EXPECT_EQ(At(texts, "N2").Page, c.PaginaN2);
        EXPECT_DOUBLE_EQ(At(texts, "N2").Top, c.TopN2);
        EXPECT_NEAR(At(texts, "N2").Left, c.LeftN2, 1e-9);
        EXPECT_EQ(At(texts, "2d").Page, c.Pagina2d);
        EXPECT_DOUBLE_EQ(At(texts, "2d").Top, c.Top2d);
        EXPECT_NEAR(At(texts, "2d").Left, c.Left2d, 1e-9);
        // Every row once, in order.
        QStringList todos;
        for (const auto& t : texts)
            todos << t.Text;
        EXPECT_EQ(todos.join(u'|'), "N1|1a|1b|1c|N2|2a|2b|2c|2d|N3|3a");
    }
}

TEST(ReportColumns, AKeptBlockTallerThanAPageBreaksLikeAnyOther)
{
    // Master 1 is short; master 2 has nine lines (400 units with its row):
    // it moves once to the top of page 2 and then breaks there.
    auto cab = Rows({{"1", "", 0}, {"2", "", 0}}, "Cab");
    std::vector<std::tuple<QString, QString, double>> filas{{"1", "1a", 0}};
    for (int i = 1; i <= 9; ++i)
        filas.emplace_back("2", QString("2-%1").arg(i), 0);
    auto lin = Rows(filas, "Lin");
    lin->SetIndexFieldNames("CODIGO");
    db::TDataSource cabSource(cab.get());
    lin->SetMasterSource(&cabSource);
    lin->SetMasterFields("CODIGO");
    TReport r;
    SmallPage(r);
    TDataBand& m = r.Master(*cab).SetHeight(40).SetKeepTogether(true);
    m.Memo("Num", 0, 0, 100, 20, "N[CODIGO]");
    m.Detail(*lin).SetHeight(40).Memo("Linea", 0, 0, 100, 20, "[SERIE]");
    ASSERT_TRUE(r.Prepare());
    ASSERT_EQ(r.PreparedPages().Count(), 3);
    EXPECT_EQ(PageText(r.PreparedPages(), 1), "N1|1a");
    EXPECT_EQ(PageText(r.PreparedPages(), 2), "N2|2-1|2-2|2-3|2-4|2-5|2-6|2-7|2-8");
    EXPECT_EQ(PageText(r.PreparedPages(), 3), "2-9");
}

} // namespace reportcolumnstest
