// The band engine: passes, pages, bands, stretching and the prepared
// primitives.
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/ReportMarkup.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"

#include <QPicture>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>

namespace report {

namespace {

// Slack for comparing sums of doubles: a band that ends exactly on the page bottom must not be
// pushed to the next page by a rounding error.
constexpr double kEpsilon = 1e-6;

// Restores the datasets of the data bands (position, controls) whatever
// happens during the run.
class DataSetGuard {
public:
    // Visits masters first and then their details at any depth. Controls are disabled only for
    // data bands without details, because the others must keep notifying the datasets that follow
    // them.
    explicit DataSetGuard(TReport& report)
    {
        std::function<void(TDataBand&)> walk = [&](TDataBand& d) {
            // A master of details keeps telling its data source, or the
            // details would not follow it.
            add(d.DataSet(), d.Kind() == bkMaster, d.Details().empty());
            for (const auto& det : d.Details())
                walk(*det);
        };
        for (const auto& m : report.Masters())
            walk(*m);
    }
    // Entries are undone in reverse order. Only masters get their position back, since details
    // follow the row of their master. A failed repositioning is swallowed: an exception leaving a
    // destructor would end the program, and the remaining datasets still have to get their
    // controls back.
    ~DataSetGuard()
    {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            try {
                if (it->master && it->dataSet->Active() && !it->bookmark.isEmpty() &&
                    it->dataSet->BookmarkValid(it->bookmark))
                    it->dataSet->GotoBookmark(it->bookmark);
            } catch (...) {
            }
            if (it->quiet)
                it->dataSet->EnableControls();
        }
    }
    DataSetGuard(const DataSetGuard&) = delete;
    DataSetGuard& operator=(const DataSetGuard&) = delete;

private:
    void add(db::TDataSet* ds, bool master, bool quiet)
    {
        // One entry per dataset, however many bands use it, keeps DisableControls and
        // EnableControls paired. The first band that uses the dataset decides its flags.
        for (const auto& s : FSaved)
            if (s.dataSet == ds)
                return;
        Saved s{ds, {}, master, quiet};
        // A closed dataset has no position to save; its bookmark stays empty and the destructor
        // skips it.
        if (ds->Active())
            s.bookmark = ds->GetBookmark();
        if (quiet)
            ds->DisableControls();
        FSaved.push_back(s);
    }
    struct Saved {
        db::TDataSet* dataSet;
        db::TBookmark bookmark;
        bool master;
        bool quiet;
    };
    std::vector<Saved> FSaved;
};

// Places a picture in its box. Without stretching it keeps its natural size and may be larger than
// the box, where the caller's clipping cuts it. With a box of 100 x 50, a natural size of 40 x 40
// and keep set, k is min(2.5, 1.25) = 1.25, so it prints 50 x 50, and centring moves it 25 to the
// right.
QRectF keepAspect(const QRectF& box, const QSizeF& natural, bool keep, bool center, bool stretched)
{
    if (natural.isEmpty())
        return {};
    QSizeF size = natural;
    if (stretched) {
        size = box.size();
        if (keep) {
            const double k = std::min(box.width() / natural.width(), box.height() / natural.height());
            size = natural * k;
        }
    }
    QPointF at = box.topLeft();
    if (center)
        at += QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
    return QRectF(at, size);
}

} // namespace

// One pass over the report. Without pages it only counts: FPage stays null and output() draws
// nothing, while events, measuring and page breaks run as usual. The total page count and the
// height of the foot block come from an earlier pass.
TRun::TRun(TReport& report, TPreparedPages* pages, bool finalPass, int totalPages, double footBlockHeight,
           bool footBlockKnown, TTextBlockCache& texts)
    : FReport(report),
      FEngine(report.Engine()),
      FPages(pages),
      FFinal(finalPass),
      FTotalPages(totalPages),
      FFootPrevious(footBlockHeight),
      FFootKnown(footBlockKnown),
      FTexts(texts)
{
    const TPageSetup& p = report.Page();
    FPaperWidth = MmToUnits(p.PaperWidth);
    FPaperHeight = MmToUnits(p.PaperHeight);
    FLeft = MmToUnits(p.LeftMargin);
    FTop = MmToUnits(p.TopMargin);
    FColumns = std::max(1, p.Columns);
    FColumnWidth = FEngine.ColumnWidth();
}

TRun::~TRun() = default;

// The lowest position rows may reach. The room of the column footer is held back only while a
// column is open, so the footer itself and the summary can use it.
double TRun::PageBottom() const
{
    return FEngine.PageHeight() - FPageFooterHeight - (FColumnOpen ? FColumnFooterHeight : 0);
}

// True when the band fits neither in the space left nor on an empty page. With FPageTop 100 and a
// bottom of 1000, a height of 950 splits once it passes the bottom, while 500 at position 700 does
// not: it fits whole after a break.
bool TRun::Splits(double height) const
{
    return FEngine.FCurY + height > PageBottom() + kEpsilon && height > PageBottom() - FPageTop + kEpsilon;
}

void TRun::fire(const TEvent& event)
{
    if (event)
        event(FEngine);
}

// Drives the whole pass in printing order. The engine object is shared with the events, so its
// counters are reset here, and the guard takes the run pointer off it even when an event or a
// dataset throws.
void TRun::Run()
{
    FEngine.FRun = this;
    FEngine.FFinalPass = FFinal;
    FEngine.FTotalPages = FTotalPages;
    FEngine.FPageNo = 0;
    FEngine.FCurY = 0;
    FEngine.FFootBlockHeight = FFootKnown ? FFootPrevious : 0;
    struct Detach {
        TEngine& e;
        ~Detach() { e.FRun = nullptr; }
    } detach{FEngine};

    fire(FReport.OnStartReport());
    startPage();
    for (const auto& m : FReport.Masters())
        runData(*m);
    // The columns end; the summary spans the page under the lowest of them.
    closeCards();
    endColumn();
    // From here on breakFlow() goes to new pages instead of columns, and startPage() opens no
    // column.
    FFlowDone = true;
    // The last column may be shorter than an earlier one, so the summary starts under the lowest.
    // FPageTop goes back to the top of the columns, so that pageEmpty() judges the page as a
    // whole.
    FEngine.FCurY = std::max(FEngine.FCurY, FColumnsBottom);
    FPageTop = FColumnTop;
    runSummary();
    endPage();
    // startPage() hands over the page before the one it adds, so the last page needs this call of
    // its own.
    handOver();
}

// --- Pages ----------------------------------------------------------------------------

void TRun::handOver()
{
    // The engine only ever changes its current page (a kept block moves off
    // it before it ends), so the page before the one it adds is final.
    if (!FPage)
        return;
    // The sink gets page indexes counted from 0. FReleased remembers how far releasing has come,
    // so each page is released once: with Releasable() at 3, FPageNo at 5 and FReleased at 1,
    // pages 1 and 2 go now.
    if (FSink) {
        FSink->PageDone(*FPage, FPageNo - 1);
        for (const int done = std::min(FSink->Releasable(), FPageNo); FReleased < done; ++FReleased)
            FPages->Release(FReleased);
    }
    if (FPacking)
        FPages->Pack(FPageNo - 1);
}

// Order matters here: the finished page is handed over while FPageNo still names it, the footer's
// room is held back before anything prints, and the columns start under whatever the title and
// page header took.
void TRun::startPage()
{
    handOver();
    ++FPageNo;
    FEngine.FPageNo = FPageNo;
    FEngine.FCurY = 0;
    FPage = FPages ? &FPages->Add(FPaperWidth, FPaperHeight) : nullptr;
    TBand* footer = FReport.PageFooterBand();
    // Read once per page, from the visibility and height the footer has at this moment; what its
    // before-print event changes later does not alter the room held back.
    FPageFooterHeight = footer && footer->Visible() ? footer->Height() : 0;
    {
        // While this flag is set breakFlow() returns at once, so neither the start-page event nor
        // a tall header can start a page from inside the start of a page.
        FInPageFrame = true;
        FFullWidth = true;
        struct Leave {
            TRun& run;
            ~Leave() { run.FInPageFrame = run.FFullWidth = false; }
        } leave{*this};
        fire(FReport.OnStartPage());
        if (FPageNo == 1 && FReport.ReportTitleBand())
            showBand(*FReport.ReportTitleBand());
        if (FReport.PageHeaderBand()) {
            // Lets printBand() put off children of the page header that do not fit on the page.
            const QScopedValueRollback<bool> enCabecera(FInPageHeader, true);
            showBand(*FReport.PageHeaderBand());
        }
    }
    FColumnTop = FEngine.FCurY;
    FColumnsBottom = FEngine.FCurY;
    FEngine.FColumnNo = 0;
    FColumnX = 0;
    // The top for a page without columns; startColumn() lowers it below the column header and the
    // reprinted bands.
    FPageTop = FEngine.FCurY;
    // A page the summary moves to has no columns.
    if (!FFlowDone)
        startColumn();
    // Header children put off by printBand() print here as part of the flow, where they may break
    // pages. They go through printBand() and not showBand(), because their before-print event has
    // run and their own children were already visited.
    if (!FDeferred.empty()) {
        // Once: the pages it runs on to print their header's children clipped.
        std::vector<TBand*> deferred;
        // Emptied before printing, since a page break in the loop below comes through this
        // function again and would print the same bands a second time.
        deferred.swap(FDeferred);
        const QScopedValueRollback<bool> aplazadas(FInDeferred, true);
        const QScopedValueRollback<bool> anchoEntero(FFullWidth, true);
        for (TBand* b : deferred)
            printBand(*b);
    }
}

// Opens a column at the current print position: holds back the room of its footer, prints the
// column header, then repeats the headers registered in FReprint. Called for the first column by
// startPage() and for the others by breakFlow().
void TRun::startColumn()
{
    FColumnOpen = true;
    TBand* footer = FReport.ColumnFooterBand();
    FColumnFooterHeight = footer && footer->Visible() ? footer->Height() : 0;
    FInPageFrame = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{FInPageFrame};
    if (FReport.ColumnHeaderBand())
        showBand(*FReport.ColumnHeaderBand());
    if (!FReprint.empty()) {
        // Events can tell a repeated header from a first printing by this flag. The loop walks a
        // copy, so it does not depend on the list staying unchanged meanwhile.
        FEngine.FReprinting = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{FEngine.FReprinting};
        for (TBand* b : std::vector<TBand*>(FReprint))
            showBand(*b);
    }
    // Set after the headers, so a column holding nothing else still counts as empty and does not
    // cause another break.
    FPageTop = FEngine.FCurY;
}

// A second call does nothing, which Run() relies on: it ends the column before the summary, and
// endPage() calls here again.
void TRun::endColumn()
{
    if (!FColumnOpen)
        return;
    // Cleared before the footer prints, so that PageBottom() gives back the room held for it.
    FColumnOpen = false;
    if (TBand* footer = FReport.ColumnFooterBand()) {
        FInPageFrame = true;
        struct Leave {
            bool& flag;
            ~Leave() { flag = false; }
        } leave{FInPageFrame};
        showBand(*footer);
    }
    // Remembers the deepest column of the page; the summary starts below it.
    FColumnsBottom = std::max(FColumnsBottom, FEngine.FCurY);
}

// Closes what is still open, then jumps to the foot of the page, whatever the position of the last
// row, to print the page footer.
void TRun::endPage()
{
    closeCards();
    endColumn();
    TBand* footer = FReport.PageFooterBand();
    if (!footer)
        return;
    FInPageFrame = true;
    FFullWidth = true;
    struct Leave {
        TRun& run;
        ~Leave() { run.FInPageFrame = run.FFullWidth = false; }
    } leave{*this};
    FEngine.FCurY = FEngine.PageHeight() - FPageFooterHeight;
    // The footer now uses the room held back for it; left in place, that height would be
    // subtracted while the footer itself prints.
    FPageFooterHeight = 0;
    showBand(*footer);
}

// Empty means nothing below the headers, not an untouched page. This test stops a band that is too
// tall from breaking again and again.
bool TRun::pageEmpty() const
{
    return FEngine.FCurY <= FPageTop + kEpsilon;
}

void TRun::NewPage()
{
    // Goes to a new page even when the current one still has free columns.
    breakFlow(true);
}

// Moves the flow to the next column or page and takes an open kept block along. The block's
// primitives are cut off the old page first, so that the page is final when startPage() hands it
// over, and are put back under the headers of the new place.
void TRun::breakFlow(bool newPage)
{
    if (FInPageFrame)
        return;
    closeCards();
    // A kept block that does not start at the top of its column moves on with
    // the band that broke it.
    std::vector<TPrimitive> moved;
    double movedHeight = 0;
    // A block already at the top of its column stays, because moving it would gain no room. The
    // page and column tests fail when the block started somewhere the flow has already left, so
    // only a block lying wholly in the current column moves.
    const bool moving = FKeep.Depth > 0 && FKeep.Page == FPageNo && FKeep.Column == FEngine.FColumnNo &&
                        FKeep.Y > FPageTop + kEpsilon;
    const double fromX = FColumnX;
    if (moving) {
        movedHeight = FEngine.FCurY - FKeep.Y;
        if (FPage && FKeep.Item < FPage->Items.size()) {
            moved.assign(std::make_move_iterator(FPage->Items.begin() + std::ptrdiff_t(FKeep.Item)),
                         std::make_move_iterator(FPage->Items.end()));
            FPage->Items.resize(FKeep.Item);
        }
        // Back to where the block began, so that the column footer closes up under the rows that
        // stay.
        FEngine.FCurY = FKeep.Y;
    }
    // With two columns, column 0 goes on in column 1, and column 1 goes on to a new page.
    if (!newPage && !FFlowDone && FEngine.FColumnNo + 1 < FColumns) {
        endColumn();
        ++FEngine.FColumnNo;
        FColumnX = FEngine.FColumnNo * FColumnWidth;
        FEngine.FCurY = FColumnTop;
        startColumn();
    } else {
        endPage();
        startPage();
    }
    // The block is shifted by the distance between its old and new start: from column 0 at 900 to
    // column 1 at 120, with columns 300 wide, dx is 300 and dy is -780. FKeep takes the new place,
    // now at the top, so the next break leaves the block there.
    if (moving) {
        const double dx = FColumnX - fromX;
        const double dy = FEngine.FCurY - FKeep.Y;
        FKeep.Page = FPageNo;
        FKeep.Column = FEngine.FColumnNo;
        FKeep.Y = FEngine.FCurY;
        FKeep.Item = FPage ? FPage->Items.size() : 0;
        // In a counting pass nothing was taken off a page, so the loop does not run and the null
        // FPage is not touched.
        for (TPrimitive& p : moved) {
            p.Rect.translate(dx, dy);
            p.Content.translate(dx, dy);
            FPage->Items.push_back(std::move(p));
        }
        FEngine.FCurY += movedHeight;
    }
}

// Keeps may nest, as when a kept row has a band that keeps its child. Only the outermost one
// records a start, so the whole block moves together. An open line of cards is closed first, or
// the start would lie on that line.
void TRun::beginKeep()
{
    if (FKeep.Depth++ == 0) {
        closeCards();
        FKeep.Page = FPageNo;
        FKeep.Column = FEngine.FColumnNo;
        FKeep.Y = FEngine.FCurY;
        FKeep.Item = FPage ? FPage->Items.size() : 0;
    }
}

void TRun::endKeep()
{
    if (FKeep.Depth > 0)
        --FKeep.Depth;
}

// While a line of cards is open the print position stays at its top. Closing moves it below the
// tallest card: a line at 200 with cards 50 and 70 high ends at 270.
void TRun::closeCards()
{
    if (!FCards.Band)
        return;
    FEngine.FCurY = FCards.Top + FCards.Height;
    FCards = Cards{};
}

// --- Bands ----------------------------------------------------------------------------

void TRun::showBand(TBand& band)
{
    // Runs before visibility is read, so the event can decide it for this printing.
    fire(band.OnBeforePrint());
    TBand* child = band.ChildBand();
    if (!band.Visible()) {
        if (child && band.PrintChildIfHidden())
            showBand(*child);
        return;
    }
    // The break comes before beginKeep(), so a kept block starts on the new page. Inside headers
    // and footers the setting is ignored.
    if (band.StartNewPage() && !pageEmpty() && !FInPageFrame)
        NewPage();
    const bool keep = child && band.KeepChild();
    // The block spans the band and its whole child chain, since showBand() calls itself for the
    // child before endKeep() is reached.
    if (keep)
        beginKeep();
    printBand(band);
    if (child)
        showBand(*child);
    if (keep)
        endKeep();
}

// Prints one visible band: measure, let the event adjust, find a place, draw, restore. The place
// is the open line of cards, a split over several pages, or the current position after a break if
// one is needed.
void TRun::printBand(TBand& band)
{
    // A band in columns prints its rows across; anything else closes the line.
    TDataBand* cards = nullptr;
    if (!FInPageFrame && !FFullWidth && (band.Kind() == bkMaster || band.Kind() == bkDetail))
        if (auto* data = static_cast<TDataBand*>(&band); data->Columns() > 1)
            cards = data;
    if (FCards.Band && FCards.Band != cards)
        closeCards();
    // measure() changes the band and its views in place. The guard puts the design back on every
    // way out, an exception included; restore() clears its state, so the explicit calls below do
    // not undo anything twice.
    BandState state = measure(band);
    struct Restore {
        TRun& run;
        BandState& state;
        ~Restore() { run.restore(state); }
    } restoreAtEnd{*this, state};
    fire(band.OnAfterCalcHeight());
    // Read after the event, which may have changed it.
    double height = band.Height();
    // A child of the page header that would pass the bottom waits until the page has started, as
    // no break is possible now. FInDeferred prevents this on pages started while such bands are
    // printing, which would otherwise put them off again on each page.
    if (FInPageHeader && !FInDeferred && &band != FReport.PageHeaderBand() &&
        FEngine.FCurY + height > PageBottom() + kEpsilon) {
        FDeferred.push_back(&band);
        return;
    }
    if (cards && FCards.Band == cards) {
        // The next card of the open line, when it fits beside the others.
        if (FCards.Top + height > PageBottom() + kEpsilon) {
            closeCards();
        } else {
            // Without a width of its own, a card shares the page column or the printable width:
            // three columns on a width of 600 give 200 each, and the second card starts at 200.
            const double width = cards->ColumnWidth() > 0 ? cards->ColumnWidth()
                                                          : (FColumns > 1 ? FColumnWidth : FEngine.PageWidth()) /
                                                                cards->Columns();
            FCardX = FCards.Col * width;
            output(state, height);
            FCardX = 0;
            FCards.Height = std::max(FCards.Height, height);
            // The line closes as soon as it is full, so the next row finds no open line and starts
            // a new one through the general path below.
            if (++FCards.Col >= cards->Columns())
                closeCards();
            restore(state);
            fire(band.OnAfterPrint());
            return;
        }
    }
    if (!FInPageFrame && !cards && Splits(height)) {
        // No page would hold it: it starts here and runs on.
        printSplit(state, height);
        restore(state);
        fire(band.OnAfterPrint());
        return;
    }
    // On an empty page the band prints even when it does not fit, since a further break would give
    // no more room.
    if (!FInPageFrame && FEngine.FCurY + height > PageBottom() + kEpsilon && !pageEmpty())
        breakFlow(false);
    if (band.StretchToFoot())
        height = stretchToFoot(height);
    output(state, height);
    if (cards)
        FCards = Cards{cards, 1, FEngine.FCurY, height};   // the print position stays on the line
    else
        FEngine.FCurY += height;
    // Restored before the event, so after-print sees the design sizes, and what it changes is not
    // overwritten.
    restore(state);
    fire(band.OnAfterPrint());
}

// Fills the page down to the summary block. With 500 free, a foot of 200 and a height of 100, the
// band becomes 300 high. With a foot of 450 the two do not fit together, the block goes to the
// next page, and the band takes all 500.
double TRun::stretchToFoot(double height)
{
    // The block's height comes from the previous pass, so only a final pass
    // after another one knows it.
    if (!FFinal || !FFootKnown)
        return height;
    const double free = PageBottom() - FEngine.FCurY;
    if (height > free)
        return height;
    const double foot = FFootPrevious;
    return height + foot <= free + kEpsilon ? std::max(height, free - foot) : free;
}

// Finds the printed sizes in four steps: grow the stretching memos, push down the views below
// them, grow the band, then fit the views that stretch to it. The results are written into the
// views themselves; the returned state holds the design sizes for restore().
TRun::BandState TRun::measure(TBand& band)
{
    beginPrinting();
    BandState st;
    st.Band = &band;
    // Taken after the before-print event has run, so sizes set there last beyond this printing,
    // while changes made in after-calc-height are undone.
    st.DesignHeight = band.Height();
    st.Views.reserve(band.Views().size());
    double growth = 0;
    double designBottom = 0, printedBottom = 0;
    bool anyGrew = false;
    for (const auto& vp : band.Views()) {
        TView& v = *vp;
        ViewState s;
        s.View = &v;
        s.DesignTop = v.Top();
        s.DesignHeight = v.Height();
        if (v.Visible() && v.Kind() == vkMemo) {
            auto& memo = static_cast<TMemo&>(v);
            // A counting pass measures only stretching memos, because the others cannot change the
            // height of the band.
            if (FFinal || memo.Stretch()) {
                measureMemo(s, memo);
                if (memo.Stretch()) {
                    const double textHeight =
                        (s.Rich ? s.Rich->size().height() : s.Text ? s.Text->Height : 0) + 2 * memo.GapY();
                    // Memos grow but do not shrink: a short text leaves the design height.
                    if (textHeight > v.Height() + kEpsilon) {
                        v.SetHeight(textHeight);
                        anyGrew = true;
                    }
                }
            }
        }
        st.Views.push_back(std::move(s));
    }
    if (anyGrew) {
        // Views below a grown one (and overlapping it across) move down with it.
        std::vector<ViewState*> order;
        for (auto& s : st.Views)
            if (s.View->Visible())
                order.push_back(&s);
        // Sorted from top to bottom so that a view already pushed down passes its shift on to the
        // ones below it.
        std::stable_sort(order.begin(), order.end(),
                         [](const ViewState* a, const ViewState* b) { return a->DesignTop < b->DesignTop; });
        for (std::size_t i = 0; i < order.size(); ++i) {
            TView& v = *order[i]->View;
            if (v.ShiftMode() != smAlways)
                continue;
            double shift = 0;
            for (std::size_t j = 0; j < order.size(); ++j) {
                const ViewState& u = *order[j];
                if (&u == order[i])
                    continue;
                const TView& uv = *u.View;
                // Whether one view lies above another is judged on the design, not on positions
                // already moved. A memo from 0 to 20 that grows to 50 moves a view at 25 to 55;
                // with several such memos above, the largest shift counts, not the sum.
                const double uDesignBottom = u.DesignTop + u.DesignHeight;
                const bool above = uDesignBottom <= order[i]->DesignTop + kEpsilon;
                const bool across = uv.Left() < v.Right() - kEpsilon && v.Left() < uv.Right() - kEpsilon;
                if (above && across)
                    shift = std::max(shift, uv.Bottom() - uDesignBottom);
            }
            if (shift > 0)
                v.SetTop(order[i]->DesignTop + shift);
        }
    }
    for (const auto& s : st.Views) {
        if (!s.View->Visible())
            continue;
        designBottom = std::max(designBottom, s.DesignTop + s.DesignHeight);
        printedBottom = std::max(printedBottom, s.View->Bottom());
    }
    // Growth is the difference between the lowest bottoms, which preserves the blank space under
    // the views: in a band 60 high whose bottom moves from 40 to 70, growth is 30 and the band
    // becomes 90.
    growth = std::max(0.0, printedBottom - designBottom);
    if (band.Stretch() && growth > 0)
        band.SetHeight(st.DesignHeight + growth);
    // Last, since these views depend on the final height of the band.
    for (auto& s : st.Views)
        if (s.View->Visible() && s.View->StretchToBand())
            s.View->SetHeight(std::max(0.0, band.Height() - s.View->Top()));
    return st;
}

void TRun::restore(BandState& state)
{
    if (!state.Band)
        return;
    state.Band->SetHeight(state.DesignHeight);
    for (auto& s : state.Views) {
        s.View->SetTop(s.DesignTop);
        s.View->SetHeight(s.DesignHeight);
    }
    // Marks the state as done; a second restore() returns at once.
    state.Band = nullptr;
}

// Expands and lays out the text of a memo. Called by measure(), and again by output() when the
// text reads the page number or the memo was not measured before.
void TRun::measureMemo(ViewState& s, TMemo& memo)
{
    TBand& band = memo.Band();
    const QString text = memo.AllowExpressions() ? expand(memo.Text(), band, memo.DisplayFormat()) : memo.Text();
    if (memo.AllowExpressions())
        s.PageDependent = textTemplate(memo.Text()).UsesPage();
    s.Measured = true;
    // At least 1 wide, even when the gaps take up the whole memo.
    const double width = std::max(1.0, memo.Width() - 2 * memo.GapX());
    if (memo.Rtf()) {
        s.Rich = RichDocument(talvex::Cp1252::encode(text), width, FTexts.PrintingFont(memo.Font()));
        return;
    }
    s.Text = FTexts.Get(&memo, text, memo.Markup(), memo.Font(), memo.TextColor(), memo.HAlign(), memo.WordWrap(), width);
    // Shrinking applies only to unwrapped text of fixed height; other memos can wrap or grow
    // instead.
    if (memo.ShrinkToFit() <= 0 || memo.WordWrap() || memo.Stretch())
        return;
    // Too wide for the memo: smaller, so that no character is cut off.
    const auto ancho = [](const TTextBlock& b) {
        double w = 0;
        for (const TTextLine& l : TextBlockLines(b))
            w = std::max(w, l.Box.width());
        return w;
    };
    QFont font = memo.Font();
    // Goes down by half a point while the widest line is too wide: from 10 with a limit of 8 it
    // tries 9.5, 9, 8.5 and 8, then stops. The small term keeps rounding from skipping the last
    // step.
    while (s.Text && ancho(*s.Text) > width + 0.01 && font.pointSizeF() - 0.5 >= memo.ShrinkToFit() - 1e-9) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        s.Text = FTexts.Get(&memo, text, memo.Markup(), font, memo.TextColor(), memo.HAlign(), false, width);
    }
    // A figure still too wide at the smallest size would lose digits to the
    // memo's edge and read as another figure: asterisks that fit print
    // instead, as a number too long for its field is written.
    static const QRegularExpression cifra(QStringLiteral("^[-+]?\\d[\\d.]*(,\\d+)?\\s*[%\u20AC]?$"));
    // Applies to figures such as -1.234,56, not to words, which may be cut at the edge without
    // misleading.
    if (s.Text && ancho(*s.Text) > width + 0.01 && cifra.match(text.trimmed()).hasMatch()) {
        QString marcas(text.trimmed().size(), u'*');
        // Starts with one asterisk per character and drops one at a time until they fit. A single
        // asterisk is kept even if that is too wide.
        do {
            s.Text = FTexts.Get(&memo, marcas, false, font, memo.TextColor(), memo.HAlign(), false, width);
            marcas.chop(1);
        } while (!marcas.isEmpty() && ancho(*s.Text) > width + 0.01);
    }
}

void TRun::output(BandState& state, double height)
{
    // A counting pass ends here: it has the heights it needs and draws nothing.
    if (!FPage)
        return;
    // A page break or other bands may have come since measuring, so the values kept from then are
    // dropped.
    beginPrinting();
    TBand& band = *state.Band;
    // Full-width bands ignore the column offset, and FCardX moves a card along its line.
    const double x0 = FLeft + (FFullWidth ? 0 : FColumnX) + FCardX;
    const double y0 = FTop + FEngine.FCurY;
    for (auto& s : state.Views) {
        TView& v = *s.View;
        if (!v.Visible())
            continue;
        // Again, because the after-calc-height event or stretchToFoot() may have changed the
        // height since measure().
        if (v.StretchToBand())
            v.SetHeight(std::max(0.0, height - v.Top()));
        TPrimitive p;
        p.Printable = v.Printable();
        p.Rect = QRectF(x0 + v.Left(), y0 + v.Top(), v.Width(), v.Height());
        p.Fill = v.Fill();
        p.Frame = v.Frame();
        if (!v.Hint().isEmpty())
            p.Hint = expand(v.Hint(), band, QString());
        if (!v.ClickCode().isEmpty())
            p.ClickCode = expand(v.ClickCode(), band, QString());
        switch (v.Kind()) {
        case vkMemo: {
            auto& memo = static_cast<TMemo&>(v);
            // Shown by an after-calc-height event, or reading the page, which
            // may have changed since it was measured.
            if (!s.Measured || s.PageDependent)
                measureMemo(s, memo);
            // Vertical alignment within the gaps: a memo 40 high with gaps of 2 has 36 inside, so
            // a text of 16 starts 10 lower when centred and 20 lower at the bottom. A text taller
            // than the memo starts at the top, so that its first lines show.
            const double textHeight = s.Rich ? s.Rich->size().height() : s.Text ? s.Text->Height : 0;
            const double inner = v.Height() - 2 * memo.GapY();
            double dy = 0;
            if (memo.VAlign() == vaCenter)
                dy = (inner - textHeight) / 2;
            else if (memo.VAlign() == vaBottom)
                dy = inner - textHeight;
            p.Content = QRectF(p.Rect.left() + memo.GapX(), p.Rect.top() + memo.GapY() + std::max(0.0, dy),
                               std::max(0.0, v.Width() - 2 * memo.GapX()), textHeight);
            p.Clip = memo.Clipped() && !memo.Stretch();
            if (s.Rich) {
                p.Kind = pkRich;
                p.Rich = s.Rich;
            } else {
                p.Kind = pkText;
                // An empty text leaves p.Text null, so the test below can drop a memo that has no
                // fill, frame, hint or click code either.
                if (s.Text && !s.Text->Text.isEmpty())
                    p.Text = s.Text;
            }
            if (!p.Text && !p.Rich && !p.Fill.isValid() && p.Frame.Sides == fsNone && p.Hint.isEmpty() &&
                p.ClickCode.isEmpty())
                continue;
            break;
        }
        case vkPicture: {
            auto& pic = static_cast<TPicture&>(v);
            const TDecodedPicture d = picture(pic, band);
            p.Kind = d.Vector ? pkVector : pkImage;
            p.Image = d.Image;
            p.Vector = d.Vector;
            p.Content = keepAspect(p.Rect, d.Size(), pic.KeepAspect(), pic.Center(), pic.Stretched());
            p.Clip = true;
            break;
        }
        case vkLine: {
            auto& line = static_cast<TLine&>(v);
            p.Kind = pkLine;
            p.Fill = QColor();
            // A line has no fields of its own in the primitive; its pen travels in the frame.
            p.Frame = TFrame{fsAll, line.PenWidth(), line.Color(), line.Style()};
            break;
        }
        case vkBox:
            p.Kind = pkRect;
            p.Radius = static_cast<TBox&>(v).Radius();
            break;
        }
        // A page takes about as many items as the one before it.
        if (FPage->Items.empty())
            FPage->Items.reserve(FPageItems);
        FPage->Items.push_back(std::move(p));
        FPageItems = FPage->Items.size();
    }
}

// --- Bands taller than a page ----------------------------------------------------------------

namespace {

// The characters [from, to) of a measured block as a block of its own,
// measured: a part of a text split across pages.
std::shared_ptr<const TTextBlock> sliceBlock(const TTextBlock& whole, int from, int to)
{
    // The break that ends a part would print an empty line under it.
    if (to > from && to < whole.Text.size() &&
        (whole.Text.at(to - 1) == QChar::LineSeparator || whole.Text.at(to - 1) == QLatin1Char('\n')))
        --to;
    // The copy keeps the settings of the whole block, but its formats and layout describe the full
    // text, so both are rebuilt for the part.
    auto b = std::make_shared<TTextBlock>(whole);
    b->Text = whole.Text.mid(from, to - from);
    b->Formats.clear();
    for (const QTextLayout::FormatRange& f : whole.Formats) {
        // Each format is clipped to the part and counted from its start: one over characters 10 to
        // 30, in a part from 15 to 40, becomes start 0 with length 15.
        const int start = std::max(f.start, from), end = std::min(f.start + f.length, to);
        if (end > start)
            b->Formats.push_back({start - from, end - start, f.format});
    }
    b->Layout.reset();
    MeasureTextBlock(*b);
    return b;
}

} // namespace

void TRun::printSplit(BandState& state, double height)
{
    // A kept block holding it is taller than a page: it breaks here.
    FKeep.Page = 0;
    // Each visible view as what is left of it, in band units from the top of
    // what is left of the band. Frames (boxes, rules down the band, views
    // stretched to it) are cut anywhere and drawn on every part they cross; a
    // picture crossing the cut is fitted to its part when that leaves it its
    // design height; a stretching text is cut between its lines; anything
    // else moves whole to the next part.
    enum TPieceKind { kSolid, kFrame, kPicture, kText };
    struct Piece {
        ViewState* State = nullptr;
        double Top = 0, Height = 0;
        TPieceKind Kind = kSolid;
        bool Done = false;
        bool Crossed = false;
        std::vector<TTextLine> Lines;
        std::size_t Line = 0, NextLine = 0;   // the first line left, the first of the next part
    };
    std::vector<Piece> pieces;
    for (auto& s : state.Views) {
        TView& v = *s.View;
        if (!v.Visible())
            continue;
        Piece p;
        p.State = &s;
        p.Top = v.Top();
        p.Height = v.StretchToBand() ? std::max(0.0, height - v.Top()) : v.Height();
        // A line without width runs down the band and can be cut like a frame.
        if (v.StretchToBand() || v.Kind() == vkBox || (v.Kind() == vkLine && v.Width() == 0))
            p.Kind = kFrame;
        else if (v.Kind() == vkPicture)
            p.Kind = kPicture;
        else if (v.Kind() == vkMemo && static_cast<TMemo&>(v).Stretch() && (s.Text || s.Rich)) {
            p.Lines = s.Rich ? RichDocumentCuts(*s.Rich) : TextBlockLines(*s.Text);
            // A text of one line has no place to cut, so it stays solid and moves whole.
            if (p.Lines.size() > 1)
                p.Kind = kText;
        }
        pieces.push_back(std::move(p));
    }
    // Where the lines left of a text stand: the offset to add to a line's box.
    const auto textOffset = [](const Piece& p) {
        // Line boxes keep their coordinates in the whole text, so the top of the first line left
        // is subtracted. The alignment is computed as in output(), or the cut would not match the
        // lines as drawn.
        const auto& memo = static_cast<const TMemo&>(*p.State->View);
        const double first = p.Lines[p.Line].Box.top();
        const double textHeight = p.Lines.back().Box.bottom() - first;
        const double inner = p.Height - 2 * memo.GapY();
        double dy = 0;
        if (memo.VAlign() == vaCenter)
            dy = (inner - textHeight) / 2;
        else if (memo.VAlign() == vaBottom)
            dy = inner - textHeight;
        return p.Top + memo.GapY() + std::max(0.0, dy) - first;
    };
    // The lowest cut at or above avail that no solid view crosses.
    const auto cutAt = [&](double avail) {
        // Each lowering can make the cut cross another view, so the search repeats until none
        // objects. From 500, a solid view at 450 to 520 lowers it to 450, and another at 400 to
        // 460 then lowers it to 400. It ends because the cut strictly falls, each time to the top
        // of a view.
        double c = avail;
        for (bool lowered = true; lowered;) {
            lowered = false;
            for (const Piece& p : pieces) {
                if (p.Done || p.Top >= c - kEpsilon || p.Top + p.Height <= c + kEpsilon || p.Kind == kFrame)
                    continue;
                if (p.Kind == kPicture && c - p.Top >= p.State->DesignHeight - kEpsilon)
                    continue;
                // A text accepts the cut once at least its first remaining line fits above it.
                if (p.Kind == kText && textOffset(p) + p.Lines[p.Line].Box.bottom() <= c + kEpsilon)
                    continue;
                c = p.Top;
                lowered = true;
            }
        }
        return c;
    };
    double rest = height;
    for (;;) {
        bool whole = rest <= PageBottom() - FEngine.FCurY + kEpsilon;
        double cut = whole ? rest : cutAt(PageBottom() - FEngine.FCurY);
        // A part needs something besides frames above the cut; otherwise the flow moves on first,
        // and an empty page that still offers nothing takes the rest whole. Without that last step
        // the loop would not end.
        bool content = whole;
        for (const Piece& p : pieces)
            content = content || (!p.Done && p.Kind != kFrame && p.Top < cut - kEpsilon);
        if (!content) {
            if (!pageEmpty()) {
                breakFlow(false);
                continue;
            }
            // Not even an empty page holds what comes next: the rest prints
            // whole and runs past the margin.
            whole = true;
            cut = rest;
        }
        BandState part;
        part.Band = state.Band;
        part.DesignHeight = state.DesignHeight;
        for (Piece& p : pieces) {
            p.Crossed = false;
            if (p.Done || (!whole && p.Top >= cut - kEpsilon))
                continue;
            // A copy, so that the caller's state keeps the full text and the design sizes for its
            // own restore().
            ViewState s = *p.State;
            double h = p.Height;
            std::size_t end = p.Lines.size();
            if (!whole && p.Top + p.Height > cut + kEpsilon) {
                p.Crossed = true;
                h = cut - p.Top;
                if (p.Kind == kText) {
                    const double offset = textOffset(p);
                    end = p.Line;
                    // Counts the lines that end above the cut; the first that does not starts the
                    // next part.
                    while (end < p.Lines.size() && offset + p.Lines[end].Box.bottom() <= cut + kEpsilon)
                        ++end;
                }
            }
            if (p.Kind == kText && (p.Line > 0 || end < p.Lines.size())) {
                const ViewState& w = *p.State;
                // The part ends where the first line left over begins, or at the end of the text.
                // A QTextDocument counts a closing paragraph separator as a character, which is
                // why 1 is taken off.
                const int to = end < p.Lines.size() ? p.Lines[end].Start
                               : w.Rich              ? w.Rich->characterCount() - 1
                                                     : int(w.Text->Text.size());
                if (FPage && w.Rich)
                    s.Rich = RichDocumentSlice(*w.Rich, p.Lines[p.Line].Start, to);
                else if (FPage)
                    s.Text = sliceBlock(*w.Text, p.Lines[p.Line].Start, to);
                // Stops output() from measuring again, which would replace the slice with the full
                // text.
                s.Measured = true;
                s.PageDependent = false;
            }
            p.NextLine = end;
            s.View->SetTop(p.Top);
            s.View->SetHeight(h);
            part.Views.push_back(std::move(s));
        }
        output(part, cut);
        part.Band = nullptr;
        FEngine.FCurY += cut;
        if (whole)
            return;
        // What is left: views under the cut move up, those it crossed go on
        // from the top; a text left needs its margins again.
        double grow = 0;
        for (Piece& p : pieces) {
            if (p.Done)
                continue;
            // A view not crossed is either still below and moves up by the cut, or was printed
            // whole and is done.
            if (!p.Crossed) {
                if (p.Top >= cut - kEpsilon)
                    p.Top -= cut;
                else
                    p.Done = true;
                continue;
            }
            // A picture was fitted to the part just printed, so nothing of it carries over.
            if (p.Kind == kSolid || p.Kind == kPicture || (p.Kind == kText && p.NextLine >= p.Lines.size())) {
                p.Done = true;
                continue;
            }
            // The remainder continues from the top: a view at 100 with height 900, cut at 700,
            // goes on at 0 with height 300.
            p.Height = p.Top + p.Height - cut;
            p.Top = 0;
            if (p.Kind == kText) {
                p.Line = p.NextLine;
                const double gap = static_cast<const TMemo&>(*p.State->View).GapY();
                // A cut between lines leaves unused space above it, and the next part has its own
                // gaps, so the remaining lines can need more than the remaining height. The
                // largest shortfall is added to all that follows.
                grow = std::max(grow, p.Lines.back().Box.bottom() - p.Lines[p.Line].Box.top() + 2 * gap - p.Height);
            }
        }
        // Nothing left to draw: the rest of the band is blank and takes no
        // page of its own; what follows starts on the next one.
        if (std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.Done; }))
            return;
        if (grow > 0)
            for (Piece& p : pieces) {
                if (p.Done)
                    continue;
                if (!p.Crossed)
                    p.Top += grow;
                else
                    p.Height += grow;
            }
        // With 900 left, a cut at 600 and 15 of growth, 315 remain for the next part.
        rest += grow - cut;
        breakFlow(false);
    }
}

// --- Data bands ---------------------------------------------------------------------------

bool TRun::allDetailsEmpty(TDataBand& data)
{
    // A closed detail dataset counts as empty. The answer holds for the current master row, which
    // the details must already be following.
    for (const auto& d : data.Details()) {
        db::TDataSet* ds = d->DataSet();
        if (ds->Active() && !ds->IsEmpty())
            return false;
    }
    return true;
}

// Closes groups from the innermost out to index from. A footer with too few rows is left out, but
// its group still closes.
void TRun::showGroupFooters(TDataBand& data, int from, const std::vector<int>& rows)
{
    const auto& groups = data.Groups();
    for (int g = int(groups.size()) - 1; g >= from; --g) {
        TGroupBand& group = *groups[std::size_t(g)];
        if (TBand* footer = group.FooterBand(); footer && rows[std::size_t(g)] >= footer->MinRows())
            showBand(*footer);
        // Removed after the footer, so that a footer that moves to a new page still gets its group
        // header repeated above it.
        FReprint.erase(std::remove(FReprint.begin(), FReprint.end(), &group), FReprint.end());
    }
}

// Runs one data band over its dataset and calls itself for the details of each row. An empty
// dataset prints nothing, neither header nor footer.
void TRun::runData(TDataBand& data)
{
    db::TDataSet& ds = *data.DataSet();
    if (!ds.Active())
        throw talvex::EMessageAbort(
            QStringLiteral("Error en el informe: el conjunto de datos \"%1\" está cerrado.").arg(ds.Name()));
    ds.First();
    if (ds.Eof())
        return;
    FActive.push_back(&data);
    struct Pop {
        std::vector<TDataBand*>& active;
        std::vector<TBand*>& reprint;
        TDataBand& data;
        ~Pop()
        {
            active.pop_back();
            // Once the run ends, headers owned by this band must not be repeated on later pages;
            // this also holds when the run ends by an exception.
            reprint.erase(std::remove_if(reprint.begin(), reprint.end(),
                                         [&](TBand* b) { return b->Owner() == &data; }),
                          reprint.end());
        }
    } pop{FActive, FReprint, data};

    data.SetRowNo(0);
    if (TBand* header = data.HeaderBand()) {
        showBand(*header);
        // Registered only after its first printing, or a page break before it would print the
        // header twice.
        if (data.ReprintHeader())
            FReprint.push_back(header);
    }
    const auto& groups = data.Groups();
    const std::size_t n = groups.size();
    std::vector<QVariant> keys(n);
    std::vector<int> groupRows(n, 0);
    db::TBookmark last;
    bool started = false;
    int rowNo = 0;
    while (!ds.Eof()) {
        // Checked before the groups, so a row left out neither opens a group nor counts in its
        // rows.
        if (!data.Details().empty() && !data.PrintIfDetailEmpty() && allDetailsEmpty(data)) {
            ds.Next();
            continue;
        }
        if (n > 0) {
            std::vector<QVariant> now(n);
            for (std::size_t g = 0; g < n; ++g)
                now[g] = groups[g]->Key();
            // The index of the outermost group to reopen; 0 opens all on the first row. When the
            // keys go from (A, 1) to (A, 2), it is 1 and only the inner group changes. From (A, 1)
            // to (B, 1) it is 0, and the inner group restarts too, although its own key is the
            // same.
            std::size_t changed = 0;
            if (started) {
                changed = n;
                for (std::size_t g = 0; g < n; ++g)
                    if (!(now[g] == keys[g])) {
                        changed = g;
                        break;
                    }
                if (changed < n) {
                    // Footers show the group's last row.
                    const db::TBookmark here = ds.GetBookmark();
                    // The dataset is already on the first row of the next group; it goes back for
                    // the footers and then returns.
                    ds.GotoBookmark(last);
                    showGroupFooters(data, int(changed), groupRows);
                    ds.GotoBookmark(here);
                }
            }
            for (std::size_t g = changed; g < n; ++g) {
                TGroupBand& group = *groups[g];
                showBand(group);
                if (group.ReprintOnNewPage())
                    FReprint.push_back(&group);
                // Reset after the header; the current row is added below, so the first row of a
                // group counts 1.
                groupRows[g] = 0;
            }
            keys = std::move(now);
        }
        started = true;
        data.SetRowNo(++rowNo);
        for (int& r : groupRows)
            ++r;
        // The block holds the row, its child chain and its details, so endKeep() comes after the
        // details have run.
        if (data.KeepTogether())
            beginKeep();
        showBand(data);
        for (const auto& d : data.Details())
            runData(*d);
        if (data.KeepTogether())
            endKeep();
        if (n > 0)
            last = ds.GetBookmark();
        ds.Next();
    }
    // The last line may not be full. Closing it puts the print position below the cards even when
    // no footer follows.
    if (FCards.Band == &data)
        closeCards();
    if (started && n > 0) {
        ds.GotoBookmark(last);   // the last row printed, not one left out after it
        showGroupFooters(data, 0, groupRows);
    }
    // rowNo counts the rows run, without those left out for lack of details.
    if (TBand* footer = data.FooterBand(); footer && rowNo >= footer->MinRows())
        showBand(*footer);
}

// Prints the summary in one of two ways: directly after the rows, or as a block at the foot of the
// page. Both record a height in FFootMeasured, which the next pass uses to stretch a closing band
// down to the summary.
void TRun::runSummary()
{
    TBand* summary = FReport.SummaryBand();
    if (!summary)
        return;
    // FColumnX still holds the offset of the last column, and the summary spans the page.
    FFullWidth = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{FFullWidth};
    if (!summary->IsAtPageFoot()) {
        const int page = FPageNo;
        const double top = FEngine.FCurY;
        showBand(*summary);
        // If printing moved to another page, the two positions cannot be compared and 0 is
        // recorded.
        FFootMeasured = FPageNo == page ? FEngine.FCurY - top : 0;
        return;
    }
    // The block: the summary and its children, measured first, then placed so
    // that it ends at the page's foot.
    std::vector<BandState> block;
    // All bands of the block stay in their measured state at once, so all have to be restored if
    // an event throws; those already restored are skipped.
    struct RestoreAll {
        TRun& run;
        std::vector<BandState>& block;
        ~RestoreAll()
        {
            for (auto& s : block)
                run.restore(s);
        }
    } restoreAll{*this, block};
    std::vector<double> heights;
    for (TBand* b = summary; b;) {
        // This loop follows the same rules as showBand(): the event comes first, and a hidden band
        // ends the chain unless it lets its children print.
        fire(b->OnBeforePrint());
        if (!b->Visible()) {
            if (!b->PrintChildIfHidden())
                break;
            b = b->ChildBand();
            continue;
        }
        block.push_back(measure(*b));
        fire(b->OnAfterCalcHeight());
        heights.push_back(b->Height());
        b = b->ChildBand();
    }
    double total = 0;
    for (double h : heights)
        total += h;
    FFootMeasured = total;
    const bool fitsAPage = total <= PageBottom() - FPageTop + kEpsilon;
    if (fitsAPage) {
        if (FEngine.FCurY + total > PageBottom() + kEpsilon)
            NewPage();
        // With a bottom of 1000 and a block of 200, a position of 300 moves down to 800. At 900
        // the block would end at 1100, so the lines above have already taken it to a new page.
        FEngine.FCurY = std::max(FEngine.FCurY, PageBottom() - total);
    }
    for (std::size_t i = 0; i < block.size(); ++i) {
        TBand& b = *block[i].Band;
        // A block taller than a page is not placed at the foot; its bands print in turn from the
        // current position, splitting or breaking as they need.
        if (!fitsAPage && Splits(heights[i])) {
            printSplit(block[i], heights[i]);
            restore(block[i]);
            fire(b.OnAfterPrint());
            continue;
        }
        if (!fitsAPage && FEngine.FCurY + heights[i] > PageBottom() + kEpsilon && !pageEmpty())
            NewPage();
        output(block[i], heights[i]);
        FEngine.FCurY += heights[i];
        restore(block[i]);
        fire(b.OnAfterPrint());
    }
}

// --- Texts and pictures --------------------------------------------------------------------

TExprScope TRun::scope(TBand& band) const
{
    TExprScope s;
    s.Report = &FReport;
    // Datasets are listed from the nearest outwards: the band's own, then those of the running
    // data bands from the innermost to the master, with the band's own left out there.
    if (db::TDataSet* own = band.DataSet())
        s.DataSets.push_back(own);
    for (auto it = FActive.rbegin(); it != FActive.rend(); ++it)
        if ((*it)->DataSet() != band.DataSet())
            s.DataSets.push_back((*it)->DataSet());
    s.PageNo = FPageNo;
    s.TotalPages = FTotalPages;
    s.LineNo = FActive.empty() ? 0 : FActive.back()->RowNo();
    // A band that belongs to a data band shows that band's row number, even while a detail inside
    // it is the innermost one running.
    if (TBand* owner = band.Owner())
        if (auto* d = dynamic_cast<TDataBand*>(owner))
            s.LineNo = d->RowNo();
    s.Now = FReport.Now();
    return s;
}

// Two lookups: first by the address of the characters, which needs no hashing of the text, then by
// the text itself. FAsked holds plain pointers to entries that FTemplates owns, so an entry must
// not leave FTemplates while FAsked can still return it.
const TRun::Template& TRun::templateOf(const QString& text)
{
    if (const Template* const* asked = FAsked.Find(text))
        return **asked;
    auto it = FTemplates.find(text);
    if (it == FTemplates.end()) {
        auto parsed = std::make_shared<TTextTemplate>(text);
        // A function may answer differently each time it is called.
        const bool keep = !parsed->IsLiteral() && !parsed->MayCallFunctions(FReport);
        it = FTemplates.insert(text, std::make_shared<const Template>(Template{std::move(parsed), keep}));
    }
    const Template* entry = it->get();
    FAsked.Put(text, entry);
    return *entry;
}

// Has to run before each printing of a band: kept texts are not keyed by band, and the scope holds
// the row and page numbers of the moment it was built.
void TRun::beginPrinting()
{
    FExpanded.clear();
    FScopeBand = nullptr;
}

QString TRun::expand(const QString& text, TBand& band, const QString& format)
{
    const Template& entry = templateOf(text);
    const TTextTemplate& t = *entry.Parsed;
    if (t.IsLiteral())
        return text;
    const bool keep = entry.Keep;
    // Within one printing the same template with the same format gives the same text, so it is
    // evaluated once. Templates that may call functions are evaluated every time.
    if (keep)
        for (const Expanded& e : FExpanded)
            if (e.Template == &t && e.Format == format)
                return e.Text;
    // Built at most once per printing, and only when some text needs it.
    if (FScopeBand != &band) {
        FScope = scope(band);
        FScopeBand = &band;
    }
    QString r = t.Expand(FScope, format);
    if (keep)
        FExpanded.push_back({&t, format, r});
    return r;
}

// The first source set wins: image, vector, field, then stored data. A field that is empty or
// holds no bytes gives no picture and does not fall back to the stored data.
TDecodedPicture TRun::picture(TPicture& view, TBand& band)
{
    TDecodedPicture d;
    if (view.Image()) {
        d.Image = view.Image();
        return d;
    }
    if (view.Vector()) {
        d.Vector = view.Vector();
        return d;
    }
    if (!view.FieldName().isEmpty()) {
        const QVariant v = textTemplate(QLatin1Char('[') + view.FieldName() + QLatin1Char(']')).Value(scope(band));
        const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
        return bytes.isEmpty() ? d : FPictures.Get(bytes);
    }
    return view.Data().isEmpty() ? d : FPictures.Get(view.Data());
}

// --- Prepare ------------------------------------------------------------------------------------

bool TReport::Prepare(TPageSink* sink, TPageKeeping keeping)
{
    return prepare(sink, keeping, QDateTime::currentDateTime());
}

bool TReport::PrepareAgain(TPageSink* sink)
{
    // Uses the moment of the previous run, so that dates and times print the same as before.
    return prepare(sink, TPageKeeping::Whole, FRunNow.isValid() ? FRunNow : QDateTime::currentDateTime());
}

// Runs the passes and reports whether there are pages. A two-pass report first runs without output
// to learn the page count and the height of the foot block.
bool TReport::prepare(TPageSink* sink, TPageKeeping keeping, const QDateTime& now)
{
    // The sink lets go of the pages before they are dropped.
    const auto clear = [&] {
        if (sink)
            sink->Restart();
        FPages->Clear();
    };
    clear();
    FRunNow = now;
    // Declared outside the try block, so the datasets are put back after success and failure
    // alike.
    DataSetGuard guard(*this);
    // Shared by all the passes, so texts laid out in the first can be found again in the next.
    TTextBlockCache texts;
    try {
        int total = 0;
        double foot = 0;
        bool footKnown = false;
        if (FTwoPass) {
            TRun first(*this, nullptr, false, 0, 0, false, texts);
            first.Run();
            total = first.Pages();
            foot = first.FootBlockMeasured();
            footKnown = true;
        }
        // A final pass whose page count differs from the one it printed runs
        // again with the new count (at most twice more).
        for (int attempt = 0;; ++attempt) {
            // Each attempt prints from the start, so the pages of the one before are dropped.
            clear();
            TRun run(*this, FPages.get(), true, total, foot, footKnown, texts);
            run.SetSink(sink);
            run.SetPacking(keeping == TPageKeeping::Packed);
            run.Run();
            const int pages = run.Pages();
            // If the counting pass gave 9 pages and this one printed 10, it runs again with 10 as
            // the total. The limit ends a report whose length keeps changing with the total it
            // prints.
            if (!FTwoPass || pages == total || attempt == 2)
                break;
            total = pages;
            foot = run.FootBlockMeasured();
        }
    } catch (const talvex::Exception& e) {
        // No half-finished report stays behind. A silent exception becomes a false result; other
        // exceptions go on to the caller.
        clear();
        if (e.isSilent())
            return false;
        throw;
    } catch (...) {
        clear();
        throw;
    }
    return FPages->Count() > 0;
}

} // namespace report
