#pragma once
// A report: a page setup, bands of views, variables and functions, and the
// events of a run.  Layouts are written in C++ on this API:
//
//   report::TReport r;
//   r.PageHeader().Memo("Titulo", 0, 0, 400, 20, "Listado - página [PAGE#]/[TOTALPAGES]");
//   auto& rows = r.Master(dataset);
//   rows.Memo("Codigo", 0, 0, 100, 18, "[CODIGO]");
//   auto& serie = rows.Group("SERIE");
//   serie.Memo("Serie", 0, 0, 200, 18, "[SERIE]");
//   serie.Footer().Memo("Cuenta", 0, 0, 200, 18, "[SERIE] [Cuenta]");
//   r.Summary().AtPageFoot();
//   r.Prepare();   // two passes: the page count is known on every page
//
// Order of printing on each page: the page header and its children, the
// report title (first page), the column header; then each master band in
// turn: its data header, for each row the group headers whose key changed,
// the row, its details, the group footers of groups about to end, and after
// the last row its data footer; then the summary; the page footer ends each
// page at its foot.  Before-print events run once per printing and pass,
// also when the band then moves on to a new page.
//
// With page columns (Page().Columns) the column header, the masters and the
// column footer print in the current column, at its left edge; the title,
// the page header, the summary (under the lowest column) and the page
// footer span the page.
#include "report/ReportBands.h"
#include "report/ReportTypes.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class TDataSet;
}

namespace report {

class TPageSink;
class TPreparedPages;
class TReport;

// How Prepare keeps the pages of the final pass (TPreparedPages).
enum class TPageKeeping : quint8 {
    Whole,    // as they are made
    Packed,   // each packed once done: a tenth of the memory, unpacked when read (the preview's)
};

// Typed values the texts read by name ([Name]); names are case-blind.
// Values are printed as they are: never evaluated.
class TVariables {
public:
    void Set(const QString& name, const QVariant& value);
    // An invalid QVariant when the variable does not exist.
    QVariant Value(const QString& name) const;
    bool Contains(const QString& name) const;
    void Remove(const QString& name);
    void Clear();
    QStringList Names() const;
    int Count() const { return int(FValues.size()); }

private:
    struct Entry {
        QString Name;
        QVariant Value;
    };
    QHash<QString, Entry> FValues;   // by upper-case name
};

// A function the texts call ([Texto(24,1,0)]); arguments are numbers,
// 'quoted texts', fields, variables or other calls.
using TUserFunction = std::function<QVariant(const QVariantList& args)>;

struct TPageSetup {
    double PaperWidth = 210;    // mm (A4 portrait)
    double PaperHeight = 297;
    double LeftMargin = 10;
    double TopMargin = 10;
    double RightMargin = 10;
    double BottomMargin = 10;
    // Page columns: the data runs down the first column, then down the next,
    // then on the next page.  Column i starts i column widths from the left
    // margin; a width of 0 shares the printable width equally.
    int Columns = 1;
    double ColumnWidth = 0;     // mm
};

// The state of a run, given to every event.
class TEngine {
public:
    explicit TEngine(TReport& report);
    TEngine(const TEngine&) = delete;
    TEngine& operator=(const TEngine&) = delete;

    TReport& Report() const { return FReport; }
    // The last pass (the one whose pages are kept).  A two-pass report runs
    // a first pass to count pages; a single-pass report has only the final one.
    bool FinalPass() const { return FFinalPass; }
    int PageNo() const { return FPageNo; }
    // The pages of the previous pass (of this one while it is the only one).
    int TotalPages() const { return FTotalPages; }
    // Printable area: the paper less its margins.
    double PageWidth() const;
    double PageHeight() const;
    // The page column being printed (0 for the first) and the width of one.
    int ColumnNo() const { return FColumnNo; }
    double ColumnWidth() const;
    // Print position from the top of the printable area; settable (a layout
    // moves its closing block to the foot of the page).
    double CurY() const { return FCurY; }
    void SetCurY(double y);
    // From the print position down to the page footer.
    double FreeSpace() const;
    // A band of this height printed now is split: taller than the space
    // under the print position and than a page gives it, it starts here and
    // runs on over the next pages (else it moves whole to the next page when
    // it does not fit).
    bool Splits(double height) const;
    // Ends the page and starts the next one (its header printed).
    void NewPage();
    // A header is being printed again at the top of a new page (a group
    // header marked so, a data header): its before-print event runs again,
    // and a count reset there must not run now.
    bool Reprinting() const { return FReprinting; }
    // The height of the summary and its children as printed in the previous
    // pass (0 before, or when they did not print on one page).
    double FootBlockHeight() const { return FFootBlockHeight; }

private:
    friend class TReport;
    friend class TRun;
    TReport& FReport;
    class TRun* FRun = nullptr;
    bool FFinalPass = false;
    int FPageNo = 0;
    int FColumnNo = 0;
    int FTotalPages = 0;
    double FCurY = 0;
    double FFootBlockHeight = 0;
    bool FReprinting = false;
};

class TReport {
public:
    explicit TReport(const QString& name = QString());
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    const QString& Name() const { return FName; }
    TPageSetup& Page() { return FPage; }
    const TPageSetup& Page() const { return FPage; }
    // Two passes (the default) give the page count to every page.
    bool TwoPass() const { return FTwoPass; }
    void SetTwoPass(bool v) { FTwoPass = v; }

    // --- Bands (created on first use) ------------------------------------
    TBand& ReportTitle(const QString& name = QStringLiteral("ReportTitle"));
    TBand& PageHeader(const QString& name = QStringLiteral("PageHeader"));
    // Printed at the top of each page column, and under the last band of
    // each column (the footer's height is kept free in the column).
    TBand& ColumnHeader(const QString& name = QStringLiteral("ColumnHeader"));
    TBand& ColumnFooter(const QString& name = QStringLiteral("ColumnFooter"));
    // Master bands print one after the other, in the order they are added.
    TDataBand& Master(db::TDataSet& dataSet, const QString& name = QString());
    TBand& Summary(const QString& name = QStringLiteral("Summary"));
    TBand& PageFooter(const QString& name = QStringLiteral("PageFooter"));
    TBand* ReportTitleBand() const { return FReportTitle.get(); }
    TBand* PageHeaderBand() const { return FPageHeader.get(); }
    TBand* ColumnHeaderBand() const { return FColumnHeader.get(); }
    TBand* ColumnFooterBand() const { return FColumnFooter.get(); }
    TBand* SummaryBand() const { return FSummary.get(); }
    TBand* PageFooterBand() const { return FPageFooter.get(); }
    const std::vector<std::unique_ptr<TDataBand>>& Masters() const { return FMasters; }
    // Drops every band and the start events (which refer to the bands), for
    // a layout designed anew at each run.
    void ClearDesign();
    // Any band by name, children, groups and details included.
    TBand* FindBand(const QString& name) const;
    // Any view by name.
    TView* FindView(const QString& name) const;

    // --- Data ---------------------------------------------------------------
    // A dataset the texts may name ([Nombre.CAMPO]); data bands' datasets are
    // known by their own names without this.
    void AddDataSet(db::TDataSet& dataSet, const QString& name = QString());
    db::TDataSet* FindDataSet(const QString& name) const;
    const std::vector<std::pair<QString, db::TDataSet*>>& DataSets() const { return FDataSets; }
    TVariables& Variables() { return FVariables; }
    const TVariables& Variables() const { return FVariables; }
    // Functions are found by their trimmed name, case-blind.
    void AddFunction(const QString& name, TUserFunction function);
    void ClearFunctions();
    const TUserFunction* FindFunction(const QString& name) const;

    // --- Events -------------------------------------------------------------
    // At the start of every pass: the place to reset what a layout adds up.
    const TEvent& OnStartReport() const { return FOnStartReport; }
    void SetOnStartReport(TEvent e) { FOnStartReport = std::move(e); }
    // At the start of every page, before its header.
    const TEvent& OnStartPage() const { return FOnStartPage; }
    void SetOnStartPage(TEvent e) { FOnStartPage = std::move(e); }
    // A view with a click code was clicked in the preview.
    using TClickEvent = std::function<void(const QString& clickCode)>;
    const TClickEvent& OnClickObject() const { return FOnClickObject; }
    void SetOnClickObject(TClickEvent e) { FOnClickObject = std::move(e); }

    // --- Document data ------------------------------------------------------
    const QString& Author() const { return FAuthor; }
    void SetAuthor(const QString& v) { FAuthor = v; }
    // The date and time the texts print ([DATE], [TIME]); the moment of
    // Prepare when not set.
    const QDateTime& Now() const { return FNow.isValid() ? FNow : FRunNow; }
    void SetNow(const QDateTime& v) { FNow = v; }

    // --- Running ------------------------------------------------------------
    // Prepares the pages, dropping those of an earlier run.  False when an
    // event ended the run with a silent abort (no pages then); the program's
    // other exceptions pass on, a layout fault among them (an unknown name
    // in a text).  Data bands' datasets are left where they stood.  A sink
    // receives the pages of the final pass as they are done (a pass that runs
    // again, or a failure, restarts it first) and may let the engine release
    // those it is done with (TPageSink::Releasable).
    bool Prepare(TPageSink* sink = nullptr, TPageKeeping keeping = TPageKeeping::Whole);
    // Prepares the pages again, whole, at the moment of the last Prepare
    // (what [DATE] and [TIME] print): for an export that needs every page
    // of a run that released some.  With a sink, the pages go to it as in
    // Prepare, which may release them as it goes.
    bool PrepareAgain(TPageSink* sink = nullptr);
    const TPreparedPages& PreparedPages() const { return *FPages; }
    std::shared_ptr<const TPreparedPages> SharedPages() const { return FPages; }
    TEngine& Engine() { return FEngine; }

private:
    bool prepare(TPageSink* sink, TPageKeeping keeping, const QDateTime& now);

    QString FName;
    TPageSetup FPage;
    bool FTwoPass = true;
    std::unique_ptr<TBand> FReportTitle, FPageHeader, FColumnHeader, FColumnFooter, FSummary, FPageFooter;
    std::vector<std::unique_ptr<TDataBand>> FMasters;
    std::vector<std::pair<QString, db::TDataSet*>> FDataSets;
    TVariables FVariables;
    QHash<QString, TUserFunction> FFunctions;
    TEvent FOnStartReport, FOnStartPage;
    TClickEvent FOnClickObject;
    QString FAuthor;
    QDateTime FNow, FRunNow;
    std::shared_ptr<TPreparedPages> FPages;
    TEngine FEngine;
};

} // namespace report
