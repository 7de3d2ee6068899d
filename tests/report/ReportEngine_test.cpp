// The band engine: pages, bands in order, children, groups, details, the
// summary at the page foot, the closing band, stretching and the events.
// Pages are 100 x 100 mm without margins unless a test says otherwise: the
// printable height is 100 / 25.4 * 96 = 377.95 units.
#include "ReportTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/db/DataSource.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportText.h"

#include <QBuffer>
#include <QImage>
#include <QTextDocument>

#include <cmath>
#include <stdexcept>

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

constexpr double kPage = 100 / 25.4 * 96;   // 377.95

TEST(ReportEngine, RowsBreakIntoPagesUnderTheHeaderAndEveryPageKnowsTheCount)
{
    // Header 50; rows 100: three rows per page (50 + 300 = 350, a fourth would
    // end at 450 > 377.95), so ten rows take four pages.
    auto ds = Numbered(10);
    TReport r;
    SmallPage(r);
    r.PageHeader().SetHeight(50).Memo("Pagina", 0, 0, 200, 20, "[PAGE#]/[TOTALPAGES]");
    r.Master(*ds).SetHeight(100).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    ASSERT_TRUE(r.Prepare());
    const auto& pages = r.PreparedPages();
    ASSERT_EQ(pages.Count(), 4);
    EXPECT_EQ(PageText(pages, 1), "1/4|R1|R2|R3");
    EXPECT_EQ(PageText(pages, 3), "3/4|R7|R8|R9");
    EXPECT_EQ(PageText(pages, 4), "4/4|R10");
    const auto texts = Texts(pages);
    EXPECT_DOUBLE_EQ(Find(texts, "R1")->Top, 50);
    EXPECT_DOUBLE_EQ(Find(texts, "R3")->Top, 250);
    EXPECT_DOUBLE_EQ(Find(texts, "R4")->Top, 50);
    EXPECT_NEAR(pages.Page(0).Height, kPage, 1e-9);
}

TEST(ReportEngine, MarginsPlaceThePrintableArea)
{
    auto ds = Numbered(1);
    TReport r;
    auto& p = r.Page();   // A4, left 15 mm, others 10 mm
    p.LeftMargin = 15;
    r.Master(*ds).SetHeight(20).Memo("Codigo", 5, 2, 100, 16, "[CODIGO]");
    ASSERT_TRUE(r.Prepare());
    const auto& item = r.PreparedPages().Page(0).Items.at(0);
    EXPECT_NEAR(item.Rect.left(), 15 / 25.4 * 96 + 5, 1e-9);
    EXPECT_NEAR(item.Rect.top(), 10 / 25.4 * 96 + 2, 1e-9);
    EXPECT_NEAR(r.PreparedPages().Page(0).Width, 210 / 25.4 * 96, 1e-9);
    EXPECT_NEAR(r.Engine().PageHeight(), 277 / 25.4 * 96, 1e-9);
}

TEST(ReportEngine, PageHeaderChainPrintsPastAHiddenChildAndChangesPerPage)
{
    // H (10) -> A (20, page 1 only, lets its child print when hidden)
    //        -> B (20) -> C (hidden, stops the chain) -> D (never printed).
    auto ds = Numbered(8);
    TReport r;
    SmallPage(r);
    TBand& h = r.PageHeader().SetHeight(10);
    h.Memo("H", 0, 0, 50, 10, "H");
    TBand& a = h.Child("A").SetHeight(20).SetPrintChildIfHidden(true);
    a.Memo("A", 0, 0, 50, 10, "A");
    TBand& b = a.Child("B").SetHeight(20);
    b.Memo("B", 0, 0, 50, 10, "B");
    TBand& c = b.Child("C").SetHeight(20).SetVisible(false);
    c.Memo("C", 0, 0, 50, 10, "C");
    c.Child("D").SetHeight(20).Memo("D", 0, 0, 50, 10, "D");
    r.SetOnStartPage([&](TEngine& e) { a.SetVisible(e.PageNo() == 1); });
    r.Master(*ds).SetHeight(100).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    ASSERT_TRUE(r.Prepare());
    const auto& pages = r.PreparedPages();
    ASSERT_EQ(pages.Count(), 3);
    EXPECT_EQ(PageText(pages, 1), "H|A|B|R1|R2|R3");
    EXPECT_EQ(PageText(pages, 2), "H|B|R4|R5|R6");
    const auto texts = Texts(pages);
    EXPECT_DOUBLE_EQ(Find(texts, "R1")->Top, 50);   // 10 + 20 + 20
    EXPECT_DOUBLE_EQ(Find(texts, "R4")->Top, 30);   // 10 + 20
}

TEST(ReportEngine, AChildKeptWithItsBandTakesTheBandToTheNextPage)
{
    // Rows 100 with a child of 80 under a header of 50: row 2 ends at 330 and
    // its child would end at 410 > 377.95.
    struct Case {
        bool keep;
        int row2Page;
        double row2Top;
        double child2Top;
    };
    for (const Case& c : {Case{true, 2, 50, 150}, Case{false, 1, 230, 50}}) {
        SCOPED_TRACE(c.keep);
        auto ds = Numbered(2);
        TReport r;
        SmallPage(r);
        r.PageHeader().SetHeight(50);
        TDataBand& rows = r.Master(*ds);
        rows.SetHeight(100).SetKeepChild(c.keep);
        rows.Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
        rows.Child().SetHeight(80).Memo("Hijo", 0, 0, 100, 20, "child [CODIGO]");
        ASSERT_TRUE(r.Prepare());
        const auto texts = Texts(r.PreparedPages());
        EXPECT_EQ(Find(texts, "R2")->Page, c.row2Page);
        EXPECT_DOUBLE_EQ(Find(texts, "R2")->Top, c.row2Top);
        EXPECT_EQ(Find(texts, "child R2")->Page, 2);
        EXPECT_DOUBLE_EQ(Find(texts, "child R2")->Top, c.child2Top);
    }
}

TEST(ReportEngine, GroupHeadersAndFootersFollowTheKeyAndFootersShowTheGroupsLastRow)
{
    auto ds = Rows({{"C1", "CR70", 1}, {"P1", "PR60", 2}, {"P2", "PR60", 3}, {"P3", "PR60", 4}});
    TReport r;
    SmallPage(r);
    int cuenta = 0, total = 0;
    r.SetOnStartReport([&](TEngine&) { total = 0; });
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(20).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    rows.SetOnBeforePrint([&](TEngine&) {
        ++cuenta;
        ++total;
        r.Variables().Set("Cuenta", cuenta);
        r.Variables().Set("Total", total);
    });
    TGroupBand& serie = rows.Group("SERIE");
    serie.SetHeight(20).Memo("Serie", 0, 0, 100, 20, "[SERIE]");
    serie.SetOnBeforePrint([&](TEngine&) { cuenta = 0; });
    serie.Footer().SetHeight(20).Memo("Pie", 0, 0, 200, 20, "[SERIE] [Cuenta] [CODIGO]");
    rows.Footer().SetHeight(20).Memo("Total", 0, 0, 200, 20, "Total [Total]");
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(AllText(r.PreparedPages()), "CR70|C1|CR70 1 C1|PR60|P1|P2|P3|PR60 3 P3|Total 4");
}

TEST(ReportEngine, NestedGroupsCloseInnerFirst)
{
    auto ds = Rows({{"A", "X", 1}, {"A", "Y", 2}, {"B", "Y", 3}});
    TReport r;
    SmallPage(r, 200);
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(10).Memo("I", 0, 0, 100, 10, "[IMPORTE]");
    TGroupBand& outer = rows.Group("CODIGO");
    outer.SetHeight(10).Memo("O", 0, 0, 100, 10, "<[CODIGO]");
    outer.Footer().SetHeight(10).Memo("OF", 0, 0, 100, 10, "[CODIGO]>");
    TGroupBand& inner = rows.Group("SERIE");
    inner.SetHeight(10).Memo("In", 0, 0, 100, 10, "<<[SERIE]");
    inner.Footer().SetHeight(10).Memo("InF", 0, 0, 100, 10, "[SERIE]>>");
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(AllText(r.PreparedPages()), "<A|<<X|1|X>>|<<Y|2|Y>>|A>|<B|<<Y|3|Y>>|B>");
}

TEST(ReportEngine, AGroupHeaderMarkedSoIsPrintedAgainAtTheTopOfEachPage)
{
    // Group header 20, rows 90: page 1 holds the header and three rows (290);
    // row 4 opens page 2 under the header printed again.  The count reset in
    // the header's event skips the reprint, so the footer counts 4.
    auto ds = Rows({{"1", "S", 0}, {"2", "S", 0}, {"3", "S", 0}, {"4", "S", 0}, {"5", "T", 0}});
    TReport r;
    SmallPage(r);
    int cuenta = 0;
    std::vector<bool> reprinting;
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(90).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    rows.SetOnBeforePrint([&](TEngine&) { r.Variables().Set("Cuenta", ++cuenta); });
    TGroupBand& g = rows.Group("SERIE").SetReprintOnNewPage(true);
    g.SetHeight(20).Memo("Serie", 0, 0, 100, 20, "Serie [SERIE]");
    g.SetOnBeforePrint([&](TEngine& e) {
        if (e.FinalPass())
            reprinting.push_back(e.Reprinting());
        if (!e.Reprinting())
            cuenta = 0;
    });
    g.Footer().SetHeight(20).Memo("Pie", 0, 0, 100, 20, "[SERIE] [Cuenta]");
    ASSERT_TRUE(r.Prepare());
    const auto& pages = r.PreparedPages();
    EXPECT_EQ(PageText(pages, 1), "Serie S|1|2|3");
    EXPECT_EQ(PageText(pages, 2), "Serie S|4|S 4|Serie T|5|T 1");
    EXPECT_EQ(reprinting, (std::vector<bool>{false, true, false}));
}

TEST(ReportEngine, DetailRowsFollowTheirMasterRowAndMastersWithoutDetailsAreLeftOutUnlessAsked)
{
    for (const bool printEmpty : {false, true}) {
        SCOPED_TRACE(printEmpty);
        auto cab = Rows({{"1", "", 0}, {"2", "", 0}, {"3", "", 0}}, "Cab");
        auto lin = Rows({{"1", "1a", 0}, {"1", "1b", 0}, {"3", "3a", 0}}, "Lin");
        lin->SetIndexFieldNames("CODIGO");
        db::TDataSource cabSource(cab.get());
        lin->SetMasterSource(&cabSource);
        lin->SetMasterFields("CODIGO");
        TReport r;
        SmallPage(r, 200);
        TDataBand& m = r.Master(*cab).SetPrintIfDetailEmpty(printEmpty);
        m.SetHeight(10).Memo("Num", 0, 0, 100, 10, "N[CODIGO]");
        TDataBand& d = m.Detail(*lin);
        d.SetHeight(10).Memo("Linea", 0, 0, 100, 10, "[SERIE] [LINE#] de N[Cab.CODIGO]");
        ASSERT_TRUE(r.Prepare());
        EXPECT_EQ(AllText(r.PreparedPages()), printEmpty ? "N1|1a 1 de N1|1b 2 de N1|N2|N3|3a 1 de N3"
                                                         : "N1|1a 1 de N1|1b 2 de N1|N3|3a 1 de N3");
    }
}

// A footer with a minimum of rows: the detail's footer under each master row
// and a group's footer print only when they close two rows or more; the
// count is of the rows printed (a master left out for lack of details does
// not count).
TEST(ReportEngine, AFooterWithAMinimumOfRowsPrintsOnlyUnderThatManyRows)
{
    auto cab = Rows({{"1", "", 0}, {"2", "", 0}, {"3", "", 0}}, "Cab");
    auto lin = Rows({{"1", "1a", 0}, {"2", "2a", 0}, {"2", "2b", 0}, {"3", "3a", 0}, {"3", "3b", 0}, {"3", "3c", 0}},
                    "Lin");
    lin->SetIndexFieldNames("CODIGO");
    db::TDataSource cabSource(cab.get());
    lin->SetMasterSource(&cabSource);
    lin->SetMasterFields("CODIGO");
    TReport r;
    SmallPage(r, 300);
    TDataBand& m = r.Master(*cab);
    m.SetHeight(10).Memo("Num", 0, 0, 100, 10, "N[CODIGO]");
    TDataBand& d = m.Detail(*lin);
    d.SetHeight(10).Memo("Linea", 0, 0, 100, 10, "[SERIE]");
    TBand& pie = d.Footer().SetMinRows(2).SetHeight(10);
    pie.Memo("Pie", 0, 0, 100, 10, "Total N[Cab.CODIGO] [LINE#]");
    EXPECT_EQ(pie.MinRows(), 2);
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(AllText(r.PreparedPages()), "N1|1a|N2|2a|2b|Total N2 2|N3|3a|3b|3c|Total N3 3");

    // Groups of one, three and one rows; a row left out (no details) is not
    // counted: master rows 1..5, details for 1, 2, 3 and 5 only.
    auto rows = Rows({{"1", "A", 0}, {"2", "B", 0}, {"3", "B", 0}, {"4", "B", 0}, {"5", "B", 0}, {"6", "C", 0}}, "Filas");
    auto det = Rows({{"1", "x", 0}, {"2", "x", 0}, {"3", "x", 0}, {"5", "x", 0}, {"6", "x", 0}}, "Det");
    det->SetIndexFieldNames("CODIGO");
    db::TDataSource rowsSource(rows.get());
    det->SetMasterSource(&rowsSource);
    det->SetMasterFields("CODIGO");
    TReport g;
    SmallPage(g, 300);
    TDataBand& filas = g.Master(*rows);
    filas.SetHeight(10).Memo("F", 0, 0, 100, 10, "[CODIGO]");
    filas.Detail(*det).SetHeight(0);
    TGroupBand& serie = filas.Group("SERIE");
    serie.SetHeight(10).Memo("S", 0, 0, 100, 10, "<[SERIE]");
    serie.Footer().SetMinRows(3).SetHeight(10).Memo("SF", 0, 0, 100, 10, "[SERIE]>");
    ASSERT_TRUE(g.Prepare());
    // B prints rows 2, 3 and 5 (4 has no details): three rows, its footer shows.
    EXPECT_EQ(AllText(g.PreparedPages()), "<A|1|<B|2|3|5|B>|<C|6");
}

// A band that starts a new page does so before each printing, except when
// the page is still empty (no blank page after the header), and its own
// before-print event may decide per row.
TEST(ReportEngine, ABandStartingANewPageBreaksBeforeItUnlessThePageIsEmpty)
{
    auto ds = Numbered(4);
    TReport r;
    SmallPage(r);
    r.PageHeader().SetHeight(30).Memo("Pagina", 0, 0, 100, 20, "P[PAGE#]");
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(20).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    // Rows 1, 2 and 4 start a page; row 3 follows row 2.
    rows.SetOnBeforePrint([&](TEngine&) { rows.SetStartNewPage(ds->FieldByName("CODIGO")->AsString() != "R3"); });
    r.Summary().SetHeight(20).Memo("Fin", 0, 0, 100, 20, "Fin");
    ASSERT_TRUE(r.Prepare());
    const auto& pages = r.PreparedPages();
    ASSERT_EQ(pages.Count(), 3);
    EXPECT_EQ(PageText(pages, 1), "P1|R1");
    EXPECT_EQ(PageText(pages, 2), "P2|R2|R3");
    EXPECT_EQ(PageText(pages, 3), "P3|R4|Fin");
    EXPECT_DOUBLE_EQ(Find(Texts(pages), "R4")->Top, 30);
    EXPECT_TRUE(rows.StartNewPage());
}

// The data header of a detail marked so is printed again at the top of each
// page its rows run onto (its before-print told it is a reprint), and no
// more once that detail has ended; an unmarked one prints once.
TEST(ReportEngine, ADataHeaderMarkedSoIsPrintedAgainOnEachPageOfItsRows)
{
    for (const bool reprint : {true, false}) {
        SCOPED_TRACE(reprint);
        auto cab = Rows({{"1", "", 0}, {"2", "", 0}}, "Cab");
        auto lin = Rows({{"1", "a", 0}, {"1", "b", 0}, {"1", "c", 0}, {"1", "d", 0}, {"1", "e", 0}, {"2", "f", 0}},
                        "Lin");
        lin->SetIndexFieldNames("CODIGO");
        db::TDataSource cabSource(cab.get());
        lin->SetMasterSource(&cabSource);
        lin->SetMasterFields("CODIGO");
        TReport r;
        SmallPage(r);
        r.PageHeader().SetHeight(20).Memo("Pagina", 0, 0, 100, 20, "P[PAGE#]");
        TDataBand& m = r.Master(*cab);
        m.SetHeight(60).Memo("Num", 0, 0, 100, 20, "N[CODIGO]");
        TDataBand& d = m.Detail(*lin).SetReprintHeader(reprint);
        EXPECT_EQ(d.ReprintHeader(), reprint);
        d.SetHeight(100).Memo("Linea", 0, 0, 100, 20, "[SERIE]");
        std::vector<bool> reprinting;
        TBand& titulos = d.Header().SetHeight(20);
        titulos.Memo("Titulos", 0, 0, 100, 20, "Titulos N[Cab.CODIGO]");
        titulos.SetOnBeforePrint([&](TEngine& e) {
            if (e.FinalPass())
                reprinting.push_back(e.Reprinting());
        });
        ASSERT_TRUE(r.Prepare());
        // Page 1: 20 + 60 + 20 + 2 rows of 100 = 300; row c would end at 400.
        const auto& pages = r.PreparedPages();
        EXPECT_EQ(PageText(pages, 1), "P1|N1|Titulos N1|a|b");
        if (reprint) {
            EXPECT_EQ(PageText(pages, 2), "P2|Titulos N1|c|d|e");
            // Master 2 starts page 3 (340 + 60 would pass the foot): its
            // own header, not the first one's, and only once.
            EXPECT_EQ(PageText(pages, 3), "P3|N2|Titulos N2|f");
            EXPECT_EQ(reprinting, (std::vector<bool>{false, true, false}));
        } else {
            // 320 + 60 passes the foot too.
            EXPECT_EQ(PageText(pages, 2), "P2|c|d|e");
            EXPECT_EQ(PageText(pages, 3), "P3|N2|Titulos N2|f");
            EXPECT_EQ(reprinting, (std::vector<bool>{false, false}));
        }
    }
}

TEST(ReportEngine, AnEmptyDatasetPrintsNeitherItsHeaderNorItsFooter)
{
    auto ds = Numbered(0);
    TReport r;
    SmallPage(r);
    TDataBand& rows = r.Master(*ds);
    rows.Header().Memo("Cab", 0, 0, 100, 20, "Cabecera");
    rows.Footer().Memo("Pie", 0, 0, 100, 20, "Pie");
    r.Summary().Memo("Resumen", 0, 0, 100, 20, "Resumen");
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(AllText(r.PreparedPages()), "Resumen");
}

// The summary block: summary 40, a child of 30, a hidden child (letting its
// own child print), a child of 20: 90 units ending at 377.95, so starting at
// 287.95, on the page of the last row when it fits under it.
struct FootCase {
    int rows;          // of 100 units each, from the top
    int summaryPage;
};

class ReportFootBlock : public ::testing::TestWithParam<FootCase> {};

TEST_P(ReportFootBlock, EndsAtTheFootOfTheLastPageOrMovesOn)
{
    const FootCase c = GetParam();
    auto ds = Numbered(c.rows);
    TReport r;
    SmallPage(r);
    r.Master(*ds).SetHeight(100).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    TBand& s = r.Summary().AtPageFoot().SetHeight(40);
    s.Memo("S", 0, 0, 100, 20, "S");
    TBand& c1 = s.Child().SetHeight(30);
    c1.Memo("C1", 0, 0, 100, 20, "C1");
    TBand& hidden = c1.Child().SetHeight(25).SetVisible(false).SetPrintChildIfHidden(true);
    hidden.Memo("Oculto", 0, 0, 100, 20, "Oculto");
    hidden.Child().SetHeight(20).Memo("C3", 0, 0, 100, 20, "C3");
    ASSERT_TRUE(r.Prepare());
    const auto texts = Texts(r.PreparedPages());
    EXPECT_EQ(r.PreparedPages().Count(), c.summaryPage);
    EXPECT_EQ(Find(texts, "S")->Page, c.summaryPage);
    EXPECT_NEAR(Find(texts, "S")->Top, kPage - 90, 1e-9);
    EXPECT_NEAR(Find(texts, "C1")->Top, kPage - 50, 1e-9);
    EXPECT_NEAR(Find(texts, "C3")->Top, kPage - 20, 1e-9);
    EXPECT_EQ(Find(texts, "Oculto"), nullptr);
    EXPECT_DOUBLE_EQ(r.Engine().FootBlockHeight(), 90);
}

// 2 rows end at 200: 177.95 free holds the 90. 3 rows end at 300: 77.95 does
// not. No rows: the block stands at the foot of page 1.
INSTANTIATE_TEST_SUITE_P(Cases, ReportFootBlock,
                         ::testing::Values(FootCase{2, 1}, FootCase{3, 2}, FootCase{0, 1}));

TEST(ReportEngine, TheClosingBandStretchesDownToTheFootBlockOrToThePageBottom)
{
    // Closing band of 10 after the rows; foot block 90 (as above).
    struct Case {
        int rows;
        double closingHeight;
        int summaryPage;
    };
    // 2 rows: 200 + 10 + 90 <= 377.95, stretched to 377.95 - 90 - 200 = 87.95.
    // 3 rows: 300 + 10 + 90 > 377.95: to the page bottom, 77.95; the foot moves on.
    for (const Case& c : {Case{2, kPage - 90 - 200, 1}, Case{3, kPage - 300, 2}}) {
        SCOPED_TRACE(c.rows);
        auto ds = Numbered(c.rows);
        TReport r;
        SmallPage(r);
        TDataBand& rows = r.Master(*ds);
        rows.SetHeight(100).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
        TBand& closing = rows.Footer().SetHeight(10).SetStretchToFoot(true);
        closing.Box("Rejilla", 0, 0, 100, 10).SetStretchToBand(true);
        r.Summary().AtPageFoot().SetHeight(90).Memo("S", 0, 0, 100, 20, "S");
        ASSERT_TRUE(r.Prepare());
        const auto& pages = r.PreparedPages();
        ASSERT_EQ(pages.Count(), c.summaryPage);
        const TPrimitive* grid = nullptr;
        for (const auto& item : pages.Page(0).Items)
            if (item.Kind == pkRect)
                grid = &item;
        ASSERT_NE(grid, nullptr);
        EXPECT_NEAR(grid->Rect.top(), c.rows * 100, 1e-9);
        EXPECT_NEAR(grid->Rect.height(), c.closingHeight, 1e-6);
        EXPECT_NEAR(Find(Texts(pages), "S")->Top, kPage - 90, 1e-9);
    }
}

TEST(ReportEngine, TheClosingBandLeavesRoomForAPlainSummary)
{
    // Two rows (200), closing band 10, a summary of 40 printed where it falls:
    // the closing band reaches 377.95 - 40 and the summary ends the page.
    auto ds = Numbered(2);
    TReport r;
    SmallPage(r);
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(100);
    rows.Footer().SetHeight(10).SetStretchToFoot(true).Box("Rejilla", 0, 0, 100, 10).SetStretchToBand(true);
    r.Summary().SetHeight(40).Memo("S", 0, 0, 100, 20, "S");
    ASSERT_TRUE(r.Prepare());
    ASSERT_EQ(r.PreparedPages().Count(), 1);
    EXPECT_NEAR(Find(Texts(r.PreparedPages()), "S")->Top, kPage - 40, 1e-9);
}

TEST(ReportEngine, EventsSeeThePassThePageAndTheSpaceAndRunOncePerPrintingAndPass)
{
    // Header 50, rows 100: row 4 does not fit on page 1 and moves on; its
    // before-print still runs once per pass.
    auto ds = Numbered(4);
    TReport r;
    SmallPage(r);
    r.PageHeader().SetHeight(50);
    std::vector<bool> starts;
    int beforePrints = 0, afterPrints = 0;
    struct Seen {
        int page, total;
        double curY, free, height;
    };
    std::vector<Seen> seen;
    r.SetOnStartReport([&](TEngine& e) { starts.push_back(e.FinalPass()); });
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(100).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    rows.SetOnBeforePrint([&](TEngine& e) {
        ++beforePrints;
        if (e.FinalPass())
            seen.push_back({e.PageNo(), e.TotalPages(), e.CurY(), e.FreeSpace(), e.PageHeight()});
    });
    rows.SetOnAfterPrint([&](TEngine&) { ++afterPrints; });
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(starts, (std::vector<bool>{false, true}));
    EXPECT_EQ(beforePrints, 8);
    EXPECT_EQ(afterPrints, 8);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].page, 1);
    EXPECT_EQ(seen[0].total, 2);
    EXPECT_DOUBLE_EQ(seen[0].curY, 50);
    EXPECT_NEAR(seen[0].free, kPage - 50, 1e-9);
    EXPECT_NEAR(seen[0].height, kPage, 1e-9);
    // Row 4 is told before it is found not to fit.
    EXPECT_EQ(seen[3].page, 1);
    EXPECT_DOUBLE_EQ(seen[3].curY, 350);
}

TEST(ReportEngine, EventsMoveThePrintPositionAndStartPages)
{
    auto ds = Numbered(3);
    TReport r;
    SmallPage(r);
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(20).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    rows.SetOnBeforePrint([&](TEngine& e) {
        if (rows.RowNo() == 2)
            e.SetCurY(e.CurY() + 15);
        if (rows.RowNo() == 3)
            e.NewPage();
    });
    ASSERT_TRUE(r.Prepare());
    const auto texts = Texts(r.PreparedPages());
    EXPECT_DOUBLE_EQ(Find(texts, "R2")->Top, 35);
    EXPECT_EQ(Find(texts, "R3")->Page, 2);
    EXPECT_DOUBLE_EQ(Find(texts, "R3")->Top, 0);
}

TEST(ReportEngine, TotalsResetAtTheStartOfEachPassCountEveryRowOnce)
{
    // Counted in every pass, reset once per pass: 10 rows over 4 pages
    // print 10 (a reset in a page event would leave the last page's 1;
    // no reset at all would give 20).
    auto ds = Numbered(10);
    TReport r;
    SmallPage(r);
    int total = 0;
    r.SetOnStartReport([&](TEngine&) { total = 0; });
    r.PageHeader().SetHeight(50);
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(100).SetOnBeforePrint([&](TEngine&) { r.Variables().Set("TotRegistros", ++total); });
    r.Summary().SetHeight(20).Memo("Total", 0, 0, 200, 20, "Total registros: [TotRegistros]");
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(PageText(r.PreparedPages(), r.PreparedPages().Count()), "Total registros: 10");
}

TEST(ReportEngine, AStretchedMemoGrowsItsBandAndPushesTheViewsBelowIt)
{
    auto ds = Rows({{"uno dos tres cuatro cinco seis siete ocho nueve diez once doce", "", 0}, {"R2", "", 0}});
    TReport r;
    SmallPage(r);
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(40).SetStretch(true);
    TMemo& texto = rows.Memo("Texto", 0, 0, 60, 18, "[CODIGO]").SetStretch(true);
    rows.Memo("Debajo", 10, 22, 60, 18, "debajo").SetShiftMode(smAlways);
    rows.Memo("Lado", 80, 22, 60, 18, "lado").SetShiftMode(smAlways);
    rows.Box("Marco", 0, 0, 150, 40).SetStretchToBand(true);
    double printedHeight = 0, bandHeight = 0;
    rows.SetOnAfterCalcHeight([&](TEngine&) {
        if (rows.RowNo() == 1) {
            printedHeight = texto.Height();
            bandHeight = rows.Height();
        }
    });
    ASSERT_TRUE(r.Prepare());
    // The design is back after printing.
    EXPECT_DOUBLE_EQ(texto.Height(), 18);
    EXPECT_DOUBLE_EQ(rows.Height(), 40);
    const double growth = printedHeight - 18;
    ASSERT_GT(growth, 20);   // several lines at 60 units wide
    EXPECT_DOUBLE_EQ(bandHeight, 40 + growth);
    const auto texts = Texts(r.PreparedPages());
    EXPECT_DOUBLE_EQ(Find(texts, "debajo")->Top, 22 + growth);
    EXPECT_DOUBLE_EQ(Find(texts, "lado")->Top, 22);   // not under the memo
    EXPECT_DOUBLE_EQ(Find(texts, "R2")->Top, 40 + growth);
    const auto& items = r.PreparedPages().Page(0).Items;
    const auto box = std::find_if(items.begin(), items.end(), [](const TPrimitive& p) { return p.Kind == pkRect; });
    ASSERT_NE(box, items.end());
    EXPECT_DOUBLE_EQ(box->Rect.height(), 40 + growth);
}

TEST(ReportEngine, EventsSetGeometryVisibilityAndHeightPerRow)
{
    // Row 1 shows the note at the right and is 30 high; row 2 hides it and is
    // stretched to 50 after its height is known.
    auto ds = Numbered(3);
    TReport r;
    SmallPage(r);
    TDataBand& rows = r.Master(*ds);
    rows.SetHeight(30);
    rows.Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    TMemo& nota = rows.Memo("Nota", 0, 0, 100, 20, "nota [CODIGO]");
    rows.SetOnBeforePrint([&](TEngine&) {
        nota.SetVisible(rows.RowNo() != 2);
        nota.SetLeft(rows.RowNo() == 1 ? 200 : 120);
    });
    rows.SetOnAfterCalcHeight([&](TEngine&) {
        if (rows.RowNo() == 2)
            rows.SetHeight(50);
    });
    ASSERT_TRUE(r.Prepare());
    const auto& items = r.PreparedPages().Page(0).Items;
    EXPECT_EQ(AllText(r.PreparedPages()), "R1|nota R1|R2|R3|nota R3");
    const auto texts = Texts(r.PreparedPages());
    EXPECT_DOUBLE_EQ(Find(texts, "R3")->Top, 80);   // 30 + 50
    EXPECT_DOUBLE_EQ(items[1].Rect.left(), 200);
    EXPECT_DOUBLE_EQ(items[4].Rect.left(), 120);
    EXPECT_DOUBLE_EQ(rows.Height(), 30);   // the height set after calc-height held for one printing
}

TEST(ReportEngine, RichTextFromAFieldPrintsAndStretches)
{
    auto ds = std::make_unique<db::TClientDataSet>("Cab");
    ds->FieldDefs().Add("NOTAS", db::ftMemo);
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName("NOTAS")->SetAsString(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Notas} del cliente\\par segunda l\\'ednea\\par "
        "tercera\\par}");
    ds->Post();
    TReport r;
    SmallPage(r);
    TDataBand& b = r.Master(*ds);
    b.SetHeight(20).SetStretch(true);
    b.Memo("Notas", 0, 0, 300, 16, "[NOTAS]").SetRtf(true).SetStretch(true);
    b.Child().SetHeight(10).Memo("Debajo", 0, 0, 100, 10, "debajo");
    ASSERT_TRUE(r.Prepare());
    const auto& items = r.PreparedPages().Page(0).Items;
    ASSERT_EQ(items.at(0).Kind, pkRich);
    ASSERT_TRUE(items.at(0).Rich);
    EXPECT_EQ(items.at(0).Rich->toPlainText(), "Notas del cliente\nsegunda línea\ntercera");
    // Three lines of 10 points (about 15 units each) and the gaps.
    EXPECT_GT(items.at(0).Rect.height(), 40);
    EXPECT_DOUBLE_EQ(Find(Texts(r.PreparedPages()), "debajo")->Top, items.at(0).Rect.height() + 4);
}

TEST(ReportEngine, AnEventEndingTheRunSilentlyLeavesNoPages)
{
    auto ds = Numbered(3);
    TReport r;
    SmallPage(r);
    TDataBand& rows = r.Master(*ds);
    rows.Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    rows.SetOnBeforePrint([&](TEngine&) {
        if (rows.RowNo() == 2)
            throw talvex::EAbort();
    });
    EXPECT_FALSE(r.Prepare());
    EXPECT_EQ(r.PreparedPages().Count(), 0);
}

TEST(ReportEngine, DatasetsAreLeftWhereTheyStood)
{
    auto ds = Numbered(5);
    ds->First();
    ds->MoveBy(2);
    ASSERT_EQ(ds->FieldByName("CODIGO")->AsString(), "R3");
    TReport r;
    SmallPage(r);
    r.Master(*ds).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(ds->FieldByName("CODIGO")->AsString(), "R3");
    EXPECT_FALSE(ds->ControlsDisabled());
}

TEST(ReportEngine, AClosedDatasetStopsTheRunWithAMessage)
{
    auto ds = Numbered(2);
    ds->Close();
    TReport r;
    r.Master(*ds).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    try {
        r.Prepare();
        FAIL() << "no error";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains("Lineas")) << e.message().toStdString();
    }
}

TEST(ReportEngine, APictureOnEveryRowIsDecodedOnceAndShared)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    auto ds = std::make_unique<db::TClientDataSet>("Fotos");
    ds->FieldDefs().Add("IMG", db::ftBlob);
    ds->CreateDataSet();
    for (int i = 0; i < 3; ++i) {
        ds->Append();
        ds->FieldByName("IMG")->SetAsBytes(png);
        ds->Post();
    }
    TReport r;
    SmallPage(r);
    r.Master(*ds).SetHeight(30).Picture("Foto", 0, 0, 80, 20).SetField("IMG");
    ASSERT_TRUE(r.Prepare());
    std::vector<const QImage*> images;
    for (const auto& item : r.PreparedPages().Page(0).Items)
        if (item.Kind == pkImage && item.Image)
            images.push_back(item.Image.get());
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0], images[1]);
    EXPECT_EQ(images[1], images[2]);
    // Centred, proportions kept: 40 x 20 into 80 x 20 gives 40 x 20 at x 20.
    const auto& first = r.PreparedPages().Page(0).Items.at(0);
    EXPECT_DOUBLE_EQ(first.Content.left(), 20);
    EXPECT_DOUBLE_EQ(first.Content.width(), 40);
}

TEST(ReportEngine, ViewsCarryTheirHintClickCodeAndPrintableMark)
{
    auto ds = Numbered(1);
    TReport r;
    SmallPage(r);
    TDataBand& rows = r.Master(*ds);
    rows.Memo("Codigo", 0, 0, 100, 20, "[CODIGO]").SetHint("Ver [CODIGO]").SetClickCode("CLIENTE[CODIGO]");
    rows.Memo("Nota", 0, 20, 100, 20, "solo en pantalla").SetPrintable(false);
    ASSERT_TRUE(r.Prepare());
    const auto& items = r.PreparedPages().Page(0).Items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Hint, "Ver R1");
    EXPECT_EQ(items[0].ClickCode, "CLIENTER1");
    EXPECT_TRUE(items[0].Printable);
    EXPECT_FALSE(items[1].Printable);
    EXPECT_EQ(r.PreparedPages().HitTest(0, QPointF(5, 5), true), &items[0]);
    EXPECT_EQ(r.PreparedPages().HitTest(0, QPointF(5, 25), true), nullptr);
}

TEST(ReportEngine, TheTitlePrintsOnceAndTheFooterAtTheFootOfEveryPage)
{
    auto ds = Numbered(4);
    TReport r;
    SmallPage(r);
    r.ReportTitle().SetHeight(30).Memo("T", 0, 0, 100, 20, "Titulo");
    r.PageFooter().SetHeight(20).Memo("P", 0, 0, 100, 20, "Pie [PAGE#]");
    // 30 + 3 x 100 = 330 <= 357.95 (the footer's 20 is kept free).
    r.Master(*ds).SetHeight(100).Memo("Codigo", 0, 0, 100, 20, "[CODIGO]");
    ASSERT_TRUE(r.Prepare());
    const auto& pages = r.PreparedPages();
    EXPECT_EQ(PageText(pages, 1), "Titulo|R1|R2|R3|Pie 1");
    EXPECT_EQ(PageText(pages, 2), "R4|Pie 2");
    EXPECT_NEAR(Find(Texts(pages), "Pie 2")->Top, kPage - 20, 1e-9);
}

// A one-line text wider than its memo prints smaller, half a point at a
// time, until it fits or the smallest size is reached; a figure still too
// wide there prints as marks that fit (cut, it read as another figure), a
// caption as it is; a text that fits, a wrapping memo and a memo not asked
// to keep their size.
TEST(ReportEngine, AOneLineTextTooWideForItsMemoShrinksToFit)
{
    auto ds = Numbered(1);
    TReport r;
    SmallPage(r);
    auto& b = r.Master(*ds).SetHeight(120);
    const QString largo = QStringLiteral("999.999.999,999");
    b.Memo("Encoge", 0, 0, 60, 16, largo).SetFont("Arial", 10).SetWordWrap(false).SetShrinkToFit(4);
    b.Memo("Cabe", 0, 20, 60, 16, "12,5").SetFont("Arial", 10).SetWordWrap(false).SetShrinkToFit(4);
    b.Memo("Minimo", 0, 40, 20, 16, largo).SetFont("Arial", 10).SetWordWrap(false).SetShrinkToFit(8);
    b.Memo("Sin", 0, 60, 60, 16, largo).SetFont("Arial", 10).SetWordWrap(false);
    b.Memo("Porcentaje", 0, 80, 20, 16, "-80.000.000.100 %").SetFont("Arial", 10).SetWordWrap(false).SetShrinkToFit(4);
    b.Memo("Rotulo", 0, 100, 20, 16, "Beneficio c.dt.").SetFont("Arial", 10).SetWordWrap(false).SetShrinkToFit(8);
    ASSERT_TRUE(r.Prepare());
    const auto& items = r.PreparedPages().Page(0).Items;
    const auto bloque = [&](double top) -> const TPrimitive& {
        for (const TPrimitive& p : items)
            if (p.Kind == pkText && p.Text && std::abs(p.Rect.top() - top) < 1e-9)
                return p;
        throw std::runtime_error("no text");
    };
    const auto ancho = [](const TPrimitive& p) {
        double w = 0;
        for (const TTextLine& l : TextBlockLines(*p.Text))
            w = std::max(w, l.Box.width());
        return w;
    };
    const TPrimitive& encoge = bloque(0);
    EXPECT_LT(encoge.Text->Font.pointSizeF(), 10);
    EXPECT_LE(ancho(encoge), encoge.Content.width());
    EXPECT_EQ(encoge.Text->Text, largo);
    EXPECT_DOUBLE_EQ(bloque(20).Text->Font.pointSizeF(), 10);
    // No smaller than asked, and no figure with digits cut off: marks.
    for (double top : {40.0, 80.0}) {
        const TPrimitive& marcas = bloque(top);
        EXPECT_DOUBLE_EQ(marcas.Text->Font.pointSizeF(), top == 40 ? 8 : 4);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\*+$")).match(marcas.Text->Text).hasMatch())
            << marcas.Text->Text.toStdString();
        EXPECT_LE(ancho(marcas), marcas.Content.width());
    }
    const TPrimitive& rotulo = bloque(100);
    EXPECT_DOUBLE_EQ(rotulo.Text->Font.pointSizeF(), 8);
    EXPECT_EQ(rotulo.Text->Text, QStringLiteral("Beneficio c.dt."));
    const TPrimitive& sin = bloque(60);
    EXPECT_DOUBLE_EQ(sin.Text->Font.pointSizeF(), 10);
    EXPECT_GT(ancho(sin), sin.Content.width());
}

} // namespace
