// A long report's pages, once dropped, are not left resident: their items
// are freed among blocks that live on, and the heap's free pages go back to
// the system, so that a listing run after another starts from what the
// process held before the first (a 100,000-document listing's pages held
// whole take some hundreds of MB).
#include "ReportTestSupport.h"

#include "TestMemoria.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace report;
using namespace reporttest;

namespace {

// Rows of four texts each, twelve rows a page.
void informe(TReport& r, db::TClientDataSet& ds)
{
    SmallPage(r);
    TDataBand& b = r.Master(ds).SetHeight(30);
    b.Memo("Codigo", 4, 0, 90, 14, "[CODIGO]");
    b.Memo("Importe", 100, 0, 90, 14, "[IMPORTE]").SetDisplayFormat("#,##0.00").SetHAlign(haRight);
    b.Memo("Texto", 4, 15, 300, 14, "Fila [CODIGO] de la serie [IMPORTE]");
    b.Memo("Nota", 200, 0, 170, 14, "Nota de [CODIGO]");
}

} // namespace

// Pages prepared whole (what the streams' exports hold), or as the preview
// keeps them (packed), and the report dropped with its data.
TEST(ReportPagesMemory, PagesDroppedGiveTheirMemoryBack)
{
    for (const TPageKeeping keeping : {TPageKeeping::Whole, TPageKeeping::Packed}) {
        SCOPED_TRACE(keeping == TPageKeeping::Whole ? "whole" : "packed");
        const double antes = talvex_test::ResidenteMb();
        ASSERT_GT(antes, 0);
        // Blocks allocated after the pages and kept: the pages' memory lies
        // below them in the heap, which cannot shrink from its top.
        std::vector<std::unique_ptr<char[]>> despues;
        double crecido = 0;
        {
            auto ds = Numbered(30000);
            TReport r;
            informe(r, *ds);
            ASSERT_TRUE(r.Prepare(nullptr, keeping));
            ASSERT_EQ(r.PreparedPages().Count(), 2500);   // twelve rows of 30 units a page
            for (int i = 0; i < 64; ++i)
                despues.push_back(std::make_unique<char[]>(256));
            crecido = talvex_test::ResidenteMb() - antes;
        }
        ASSERT_GT(crecido, keeping == TPageKeeping::Whole ? 40 : 8) << "the pages took less than the case needs";
        EXPECT_LT(talvex_test::ResidenteMb() - antes, crecido / 4) << "grown by " << crecido << " MB while held";
    }
}
