/*
 * Builds and searches the design of a report, keeps the variables and functions its texts read by
 * name, and answers the engine's questions about page geometry. Bands are made on first request
 * and owned by the report; searches walk them through two sets of helpers, one for a chain of
 * child bands and one for a data band with its header, footer, groups and nested details.
 * Variables and functions share one key form, while bands and datasets are compared by name
 * without regard to case. The engine reads the page setup at every call, and asks the current run
 * only while there is one.
 */
#include "report/Report.h"

#include "platform/db/DataSet.h"
#include "report/PreparedPages.h"
#include "report/ReportByAddress.h"
#include "report/ReportRun.h"

#include <algorithm>

namespace report {

namespace {

// Trims and upper-cases, so " Total " and "TOTAL" share the key "TOTAL". The cache is per thread
// and needs no lock.
QString keyOf(const QString& name)
{
    // Names are mostly the same strings asked again (an event setting its
    // totals at every row).
    thread_local TByAddress<QString> known(256);
    if (const QString* key = known.Find(name))
        return *key;
    QString key = name.trimmed().toUpper();
    known.Put(name, key);
    return key;
}

TBand* findIn(TBand* band, const QString& name);

// The first match wins: the band and its children, then header, footer, groups in order with their
// footers, and last the details, depth first. A missing header or footer is passed on as null,
// which findIn takes as an empty chain.
TBand* findInData(TDataBand& data, const QString& name)
{
    if (TBand* b = findIn(&data, name))
        return b;
    if (TBand* b = findIn(data.HeaderBand(), name))
        return b;
    if (TBand* b = findIn(data.FooterBand(), name))
        return b;
    for (const auto& g : data.Groups()) {
        if (TBand* b = findIn(g.get(), name))
            return b;
        if (TBand* b = findIn(g->FooterBand(), name))
            return b;
    }
    for (const auto& d : data.Details())
        if (TBand* b = findInData(*d, name))
            return b;
    return nullptr;
}

// The name is not trimmed here, unlike in keyOf: a stray space makes the search fail.
TBand* findIn(TBand* band, const QString& name)
{
    for (TBand* b = band; b; b = b->ChildBand())
        if (b->Name().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

template <class F>
void forEachBand(TBand* band, F&& f)
{
    for (TBand* b = band; b; b = b->ChildBand())
        f(*b);
}

// Visits in the same order as findInData. The callable is passed on as an lvalue and never moved,
// so one object sees the whole walk and may gather a result.
template <class F>
void forEachDataBand(TDataBand& data, F&& f)
{
    forEachBand(&data, f);
    forEachBand(data.HeaderBand(), f);
    forEachBand(data.FooterBand(), f);
    for (const auto& g : data.Groups()) {
        forEachBand(g.get(), f);
        forEachBand(g->FooterBand(), f);
    }
    for (const auto& d : data.Details())
        forEachDataBand(*d, f);
}

} // namespace

// --- TVariables ----------------------------------------------------------------

void TVariables::Set(const QString& name, const QVariant& value)
{
    // Setting an existing name replaces the spelling too: "Total" and then "TOTAL" leave one
    // entry, listed as "TOTAL".
    FValues.insert(keyOf(name), Entry{name.trimmed(), value});
}

QVariant TVariables::Value(const QString& name) const
{
    const auto it = FValues.constFind(keyOf(name));
    return it == FValues.constEnd() ? QVariant() : it->Value;
}

bool TVariables::Contains(const QString& name) const
{
    return FValues.contains(keyOf(name));
}

void TVariables::Remove(const QString& name)
{
    FValues.remove(keyOf(name));
}

void TVariables::Clear()
{
    FValues.clear();
}

QStringList TVariables::Names() const
{
    QStringList r;
    for (const Entry& e : FValues)
        r << e.Name;
    // The hash gives no stable order, so the names are sorted before they are returned.
    r.sort(Qt::CaseInsensitive);
    return r;
}

// --- TEngine -------------------------------------------------------------------------

TEngine::TEngine(TReport& report) : FReport(report) {}

double TEngine::PageWidth() const
{
    const TPageSetup& p = FReport.Page();
    // With the default setup, 210 - 10 - 10 = 190 mm, turned into units.
    return MmToUnits(p.PaperWidth - p.LeftMargin - p.RightMargin);
}

double TEngine::ColumnWidth() const
{
    const TPageSetup& p = FReport.Page();
    const int n = std::max(1, p.Columns);
    // A set width counts only with two or more columns; otherwise the printable width is shared:
    // 190 mm in 2 columns gives 95 mm each. A column count of 0 or less is taken as 1, which also
    // avoids dividing by zero.
    return p.ColumnWidth > 0 && n > 1 ? MmToUnits(p.ColumnWidth) : PageWidth() / n;
}

double TEngine::PageHeight() const
{
    const TPageSetup& p = FReport.Page();
    return MmToUnits(p.PaperHeight - p.TopMargin - p.BottomMargin);
}

void TEngine::SetCurY(double y)
{
    // Only the top is bounded: a position below the page's foot is kept, and FreeSpace then turns
    // negative.
    FCurY = std::max(0.0, y);
}

double TEngine::FreeSpace() const
{
    // Outside a run there is no page bottom to ask for, so the full printable height is used.
    return FRun ? FRun->PageBottom() - FCurY : PageHeight() - FCurY;
}

bool TEngine::Splits(double height) const
{
    return FRun && FRun->Splits(height);
}

void TEngine::NewPage()
{
    if (FRun)
        FRun->NewPage();
}

// --- TReport ------------------------------------------------------------------------------

TReport::TReport(const QString& name)
    : FName(name), FPages(std::make_shared<TPreparedPages>()), FEngine(*this)
{
}

TReport::~TReport() = default;

TBand& TReport::ReportTitle(const QString& name)
{
    // The name counts only in the call that creates the band; later calls return the same band
    // under its first name. The other single bands work alike.
    if (!FReportTitle)
        FReportTitle = std::make_unique<TBand>(*this, bkReportTitle, name);
    return *FReportTitle;
}

TBand& TReport::PageHeader(const QString& name)
{
    if (!FPageHeader)
        FPageHeader = std::make_unique<TBand>(*this, bkPageHeader, name);
    return *FPageHeader;
}

TBand& TReport::ColumnHeader(const QString& name)
{
    if (!FColumnHeader)
        FColumnHeader = std::make_unique<TBand>(*this, bkColumnHeader, name);
    return *FColumnHeader;
}

TBand& TReport::ColumnFooter(const QString& name)
{
    if (!FColumnFooter)
        FColumnFooter = std::make_unique<TBand>(*this, bkColumnFooter, name);
    return *FColumnFooter;
}

TDataBand& TReport::Master(db::TDataSet& dataSet, const QString& name)
{
    // Unlike the single bands, every call adds a band. With neither a name nor a dataset name, the
    // first becomes "Master1", as the size is read before the band is added. The reference
    // returned survives later additions, because the vector holds pointers.
    FMasters.push_back(std::make_unique<TDataBand>(
        *this, bkMaster, dataSet,
        name.isEmpty() && dataSet.Name().isEmpty() ? QStringLiteral("Master%1").arg(FMasters.size() + 1) : name));
    return *FMasters.back();
}

TBand& TReport::Summary(const QString& name)
{
    if (!FSummary)
        FSummary = std::make_unique<TBand>(*this, bkSummary, name);
    return *FSummary;
}

TBand& TReport::PageFooter(const QString& name)
{
    if (!FPageFooter)
        FPageFooter = std::make_unique<TBand>(*this, bkPageFooter, name);
    return *FPageFooter;
}

// Datasets, variables, functions, the click event and the prepared pages stay. References and
// pointers to the bands dangle afterwards.
void TReport::ClearDesign()
{
    FOnStartReport = nullptr;
    FOnStartPage = nullptr;
    FMasters.clear();
    for (std::unique_ptr<TBand>* b :
         {&FReportTitle, &FPageHeader, &FColumnHeader, &FColumnFooter, &FSummary, &FPageFooter})
        b->reset();
}

TBand* TReport::FindBand(const QString& name) const
{
    for (TBand* b : {FReportTitle.get(), FPageHeader.get(), FColumnHeader.get(), FColumnFooter.get(), FSummary.get(),
                      FPageFooter.get()})
        if (TBand* f = findIn(b, name))
            return f;
    for (const auto& m : FMasters)
        if (TBand* f = findInData(*m, name))
            return f;
    return nullptr;
}

TView* TReport::FindView(const QString& name) const
{
    TView* found = nullptr;
    auto look = [&](TBand& b) {
        // Once a view is found the walk still goes on, but the remaining bands are not searched,
        // so the first match is kept.
        if (!found)
            found = b.FindView(name);
    };
    for (TBand* b : {FReportTitle.get(), FPageHeader.get(), FColumnHeader.get(), FColumnFooter.get(), FSummary.get(),
                      FPageFooter.get()})
        forEachBand(b, look);
    for (const auto& m : FMasters)
        forEachDataBand(*m, look);
    return found;
}

void TReport::AddDataSet(db::TDataSet& dataSet, const QString& name)
{
    const QString n = name.isEmpty() ? dataSet.Name() : name;
    for (auto& e : FDataSets)
        if (e.first.compare(n, Qt::CaseInsensitive) == 0) {
            // A name already registered, in whatever case, is pointed at the new dataset. The
            // report does not own it: it must outlive its use here.
            e.second = &dataSet;
            return;
        }
    FDataSets.emplace_back(n, &dataSet);
}

db::TDataSet* TReport::FindDataSet(const QString& name) const
{
    // Registered names come first, so they can hide a data band's dataset of the same name.
    for (const auto& e : FDataSets)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0)
            return e.second;
    db::TDataSet* found = nullptr;
    auto look = [&](TDataBand& d) {
        if (!found && d.DataSet()->Name().compare(name, Qt::CaseInsensitive) == 0)
            found = d.DataSet();
    };
    // A std::function, because a lambda cannot call itself by name; a master is looked at before
    // its details.
    std::function<void(TDataBand&)> walk = [&](TDataBand& d) {
        look(d);
        for (const auto& det : d.Details())
            walk(*det);
    };
    for (const auto& m : FMasters)
        walk(*m);
    return found;
}

void TReport::AddFunction(const QString& name, TUserFunction function)
{
    FFunctions.insert(keyOf(name), std::move(function));
}

void TReport::ClearFunctions()
{
    FFunctions.clear();
}

const TUserFunction* TReport::FindFunction(const QString& name) const
{
    const auto it = FFunctions.constFind(keyOf(name));
    // The pointer leads into the hash: do not keep it across AddFunction or ClearFunctions.
    return it == FFunctions.constEnd() ? nullptr : &*it;
}

} // namespace report
