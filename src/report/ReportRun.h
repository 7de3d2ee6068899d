#pragma once
// One pass of the engine over a report (internal to the library).
#include "report/Report.h"
#include "report/ReportExpr.h"
#include "report/ReportPictures.h"

#include <QHash>

#include <memory>
#include <vector>

class QTextDocument;

namespace report {

class TPreparedPages;
struct TPreparedPage;
struct TTextBlock;

class TRun {
public:
    TRun(TReport& report, TPreparedPages* pages, bool finalPass, int totalPages, double footBlockHeight,
         bool footBlockKnown);
    ~TRun();
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;

    void Run();
    int Pages() const { return FPageNo; }
    double FootBlockMeasured() const { return FFootMeasured; }

    // For the engine's events.
    double PageBottom() const;
    void NewPage();

private:
    // A view as it prints this time: its expanded texts and measures.
    struct ViewState {
        TView* View = nullptr;
        double DesignTop = 0, DesignHeight = 0;
        bool Measured = false;
        bool PageDependent = false;
        std::shared_ptr<TTextBlock> Text;
        std::shared_ptr<QTextDocument> Rich;
        TDecodedPicture Picture;
    };
    struct BandState {
        TBand* Band = nullptr;
        double DesignHeight = 0;
        std::vector<ViewState> Views;
    };

    void startPage();
    void endPage();
    bool pageEmpty() const;
    void showBand(TBand& band);
    void printBand(TBand& band);
    BandState measure(TBand& band);
    void measureMemo(ViewState& s, TMemo& memo);
    void output(BandState& state, double height);
    void restore(BandState& state);
    void fire(const TEvent& event);
    void runData(TDataBand& data);
    void runSummary();
    bool allDetailsEmpty(TDataBand& data);
    // Rows: the rows printed in each group since its header.
    void showGroupFooters(TDataBand& data, int from, const std::vector<int>& rows);
    double stretchToFoot(double height);
    void beginKeep();
    void endKeep();

    TExprScope scope(TBand& band) const;
    const TTextTemplate& textTemplate(const QString& text);
    QString expand(const QString& text, TBand& band, const QString& format);
    TDecodedPicture picture(TPicture& view, TBand& band);

    TReport& FReport;
    TEngine& FEngine;
    TPreparedPages* FPages;   // null in passes that only count
    TPreparedPage* FPage = nullptr;
    bool FFinal;
    int FTotalPages;
    double FFootPrevious;
    bool FFootKnown;
    double FFootMeasured = 0;
    int FPageNo = 0;
    double FPageTop = 0;           // print position after the page's headers
    double FPageFooterHeight = 0;  // reserved at the foot of this page
    bool FInPageFrame = false;     // printing a page header or footer
    std::vector<TDataBand*> FActive;   // data bands being printed, outermost first
    std::vector<TBand*> FReprint;      // headers printed again on each new page
    struct Keep {
        int Depth = 0;
        int Page = 0;
        std::size_t Item = 0;
        double Y = 0;
    } FKeep;
    QHash<QString, std::shared_ptr<TTextTemplate>> FTemplates;
    TPictureCache FPictures;
    double FPaperWidth, FPaperHeight, FLeft, FTop;
};

} // namespace report
