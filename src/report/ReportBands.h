#pragma once
// Bands: horizontal strips of views printed by the engine in a fixed order
// (see Report.h).  Any band may have a chain of child bands printed right
// after it.
#include "report/ReportTypes.h"
#include "report/ReportViews.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {
class TDataSet;
}

namespace report {

class TReport;
class TGroupBand;

enum TBandKind : quint8 {
    bkReportTitle,
    bkPageHeader,
    bkColumnHeader,
    bkColumnFooter,
    bkDataHeader,
    bkGroupHeader,
    bkMaster,
    bkDetail,
    bkGroupFooter,
    bkDataFooter,
    bkSummary,
    bkPageFooter,
    bkChild,
};

class TBand {
public:
    TBand(TReport& report, TBandKind kind, const QString& name, TBand* parent = nullptr);
    virtual ~TBand();
    TBand(const TBand&) = delete;
    TBand& operator=(const TBand&) = delete;

    TReport& Report() const { return FReport; }
    TBandKind Kind() const { return FKind; }
    const QString& Name() const { return FName; }
    // The band this one is a child of (child bands only).
    TBand* Parent() const { return FParent; }

    double Height() const { return FHeight; }
    TBand& SetHeight(double v);
    // Hidden bands are skipped; their before-print event still runs first,
    // so a band can show or hide itself for each printing.
    bool Visible() const { return FVisible; }
    TBand& SetVisible(bool v);
    // The band grows to hold its stretched views.
    bool Stretch() const { return FStretch; }
    TBand& SetStretch(bool v);
    // A page break before the band (none when the page is still empty).
    bool StartNewPage() const { return FStartNewPage; }
    TBand& SetStartNewPage(bool v);

    // --- Child chain ------------------------------------------------------
    // The child band printed after this one (created on first use).
    TBand& Child(const QString& name = QString());
    TBand* ChildBand() const { return FChild.get(); }
    // The child follows this band onto the next page instead of being printed
    // apart from it.
    bool KeepChild() const { return FKeepChild; }
    TBand& SetKeepChild(bool v);
    // A hidden band still lets its child chain print.
    bool PrintChildIfHidden() const { return FPrintChildIfHidden; }
    TBand& SetPrintChildIfHidden(bool v);
    // A footer of a data band or of a group prints only when the rows it
    // closes number at least this many (2: no total under a single row).
    int MinRows() const { return FMinRows; }
    TBand& SetMinRows(int n);

    // --- Views ------------------------------------------------------------
    TMemo& Memo(const QString& name, double left, double top, double width, double height,
                const QString& text = QString());
    TPicture& Picture(const QString& name, double left, double top, double width, double height);
    TLine& Line(const QString& name, double left, double top, double width, double height);
    TBox& Box(const QString& name, double left, double top, double width, double height);
    const std::vector<std::unique_ptr<TView>>& Views() const { return FViews; }
    TView* FindView(const QString& name) const;

    // --- Events -----------------------------------------------------------
    // Before-print runs for every printing (every row of a data band); after
    // calc-height sees the band and its views with their printed heights and
    // may change them; after-print runs once the band is on the page.
    const TEvent& OnBeforePrint() const { return FOnBeforePrint; }
    TBand& SetOnBeforePrint(TEvent e);
    const TEvent& OnAfterCalcHeight() const { return FOnAfterCalcHeight; }
    TBand& SetOnAfterCalcHeight(TEvent e);
    const TEvent& OnAfterPrint() const { return FOnAfterPrint; }
    TBand& SetOnAfterPrint(TEvent e);

    // --- Closing band -----------------------------------------------------
    // In the final pass the band stretches down over the free space of its
    // page: to the top of the summary block when that block follows on the
    // same page (Summary().AtPageFoot()), else to the bottom of the page.
    bool StretchToFoot() const { return FStretchToFoot; }
    TBand& SetStretchToFoot(bool v);

    // The dataset of a data band; the one of the enclosing data band for
    // headers, footers and groups; null for page bands.
    virtual db::TDataSet* DataSet() const;
    // For the report summary: the summary and its visible children end at
    // the foot of the last page (on a new page when they do not fit).
    bool IsAtPageFoot() const { return FAtPageFoot; }
    TBand& AtPageFoot(bool v = true);

    // A band that belongs to a data band (header, footer, group, child of
    // one) knows it.
    TBand* Owner() const { return FOwner; }
    void SetOwner(TBand* owner) { FOwner = owner; }

private:
    template <class V>
    V& add(std::unique_ptr<V> v, double left, double top, double width, double height);

    TReport& FReport;
    TBandKind FKind;
    QString FName;
    TBand* FParent;
    TBand* FOwner = nullptr;
    double FHeight = 20;
    bool FVisible = true;
    bool FStretch = false;
    bool FStartNewPage = false;
    bool FKeepChild = false;
    bool FPrintChildIfHidden = false;
    bool FStretchToFoot = false;
    bool FAtPageFoot = false;
    int FMinRows = 0;
    std::unique_ptr<TBand> FChild;
    std::vector<std::unique_ptr<TView>> FViews;
    TEvent FOnBeforePrint, FOnAfterCalcHeight, FOnAfterPrint;
};

// The band setters again, returning the derived band so that a layout can
// chain them after Master(), Detail() or Group().
#define TALVEX_REPORT_BAND_SETTERS(Class)                                                                 \
    Class& SetHeight(double v) { return static_cast<Class&>(TBand::SetHeight(v)); }                         \
    Class& SetVisible(bool v) { return static_cast<Class&>(TBand::SetVisible(v)); }                         \
    Class& SetStretch(bool v) { return static_cast<Class&>(TBand::SetStretch(v)); }                         \
    Class& SetStartNewPage(bool v) { return static_cast<Class&>(TBand::SetStartNewPage(v)); }               \
    Class& SetKeepChild(bool v) { return static_cast<Class&>(TBand::SetKeepChild(v)); }                     \
    Class& SetPrintChildIfHidden(bool v) { return static_cast<Class&>(TBand::SetPrintChildIfHidden(v)); }   \
    Class& SetMinRows(int n) { return static_cast<Class&>(TBand::SetMinRows(n)); }                          \
    Class& SetOnBeforePrint(TEvent e) { return static_cast<Class&>(TBand::SetOnBeforePrint(std::move(e))); } \
    Class& SetOnAfterCalcHeight(TEvent e)                                                                   \
    {                                                                                                       \
        return static_cast<Class&>(TBand::SetOnAfterCalcHeight(std::move(e)));                              \
    }                                                                                                       \
    Class& SetOnAfterPrint(TEvent e) { return static_cast<Class&>(TBand::SetOnAfterPrint(std::move(e))); }

// A band printed once per row of a dataset (master), or once per row of a
// dataset linked to its master's row (detail).
class TDataBand : public TBand {
public:
    TDataBand(TReport& report, TBandKind kind, db::TDataSet& dataSet, const QString& name);
    ~TDataBand() override;

    db::TDataSet* DataSet() const override { return &FDataSet; }
    TALVEX_REPORT_BAND_SETTERS(TDataBand)

    // A detail band: printed after each row of this band, over the rows the
    // detail dataset shows for it (the dataset's master link does the rest).
    TDataBand& Detail(db::TDataSet& dataSet, const QString& name = QString());
    const std::vector<std::unique_ptr<TDataBand>>& Details() const { return FDetails; }
    // Without details a row is left out, unless this is set.
    bool PrintIfDetailEmpty() const { return FPrintIfDetailEmpty; }
    TDataBand& SetPrintIfDetailEmpty(bool v);
    // The row, its child chain and its details are kept in one column of one
    // page: when they break it, the whole block moves to the next column or
    // page (unless it already starts at the top of one).
    bool KeepTogether() const { return FKeepTogether; }
    TDataBand& SetKeepTogether(bool v);

    // Band columns: the rows are printed across, Columns to a line (cards),
    // each Width units wide (0 shares the width the band prints in: its page
    // column's, else the printable width); a line of cards is as tall as its
    // tallest card.  Anything else the band's run prints (children, details,
    // group bands, footers) closes the line and prints under it.
    int Columns() const { return FColumns; }
    double ColumnWidth() const { return FColumnWidth; }
    TDataBand& SetColumns(int n, double width = 0);

    // Printed before the first row and after the last (not for an empty dataset).
    TBand& Header(const QString& name = QString());
    TBand& Footer(const QString& name = QString());
    TBand* HeaderBand() const { return FHeader.get(); }
    TBand* FooterBand() const { return FFooter.get(); }
    // The data header is printed again at the top of each new page.
    bool ReprintHeader() const { return FReprintHeader; }
    TDataBand& SetReprintHeader(bool v);

    // A group around the rows: a header when the key changes and a footer
    // when it is about to change.  Groups nest in the order they are added
    // (the first is the outermost).  The key is a field name of the dataset
    // or a function of the current row.
    TGroupBand& Group(const QString& fieldName, const QString& name = QString());
    TGroupBand& Group(std::function<QVariant()> key, const QString& name = QString());
    const std::vector<std::unique_ptr<TGroupBand>>& Groups() const { return FGroups; }

    // The number of the row being printed (1 for the first), per run of the band.
    int RowNo() const { return FRowNo; }
    void SetRowNo(int n) { FRowNo = n; }

private:
    db::TDataSet& FDataSet;
    std::vector<std::unique_ptr<TDataBand>> FDetails;
    std::vector<std::unique_ptr<TGroupBand>> FGroups;
    std::unique_ptr<TBand> FHeader, FFooter;
    bool FPrintIfDetailEmpty = false;
    bool FKeepTogether = false;
    bool FReprintHeader = false;
    int FColumns = 1;
    double FColumnWidth = 0;
    int FRowNo = 0;
};

class TGroupBand : public TBand {
public:
    TGroupBand(TReport& report, TDataBand& data, std::function<QVariant()> key, const QString& name);
    ~TGroupBand() override;

    db::TDataSet* DataSet() const override;
    TALVEX_REPORT_BAND_SETTERS(TGroupBand)
    TDataBand& Data() const { return FData; }
    QVariant Key() const;
    TBand& Footer(const QString& name = QString());
    TBand* FooterBand() const { return FFooter.get(); }
    // The header is printed again at the top of each new page inside the group.
    bool ReprintOnNewPage() const { return FReprintOnNewPage; }
    TGroupBand& SetReprintOnNewPage(bool v);

private:
    TDataBand& FData;
    std::function<QVariant()> FKey;
    std::unique_ptr<TBand> FFooter;
    bool FReprintOnNewPage = false;
};

} // namespace report
