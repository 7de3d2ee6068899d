#pragma once
// One pass of the engine over a report (internal to the library).
#include "report/Report.h"
#include "report/ReportByAddress.h"
#include "report/ReportExpr.h"
#include "report/ReportPictures.h"

#include <QHash>

#include <memory>
#include <vector>

class QTextDocument;

namespace report {

class TPageSink;
class TPreparedPages;
struct TPreparedPage;
struct TTextBlock;
class TTextBlockCache;

class TRun {
public:
    // texts: the measured blocks, shared by the passes of one preparation.
    TRun(TReport& report, TPreparedPages* pages, bool finalPass, int totalPages, double footBlockHeight,
         bool footBlockKnown, TTextBlockCache& texts);
    ~TRun();
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;

    // Receives each page of this (final) pass once it is done.
    void SetSink(TPageSink* sink) { FSink = sink; }
    // Packs each page of this (final) pass once it is done.
    void SetPacking(bool on) { FPacking = on; }
    void Run();
    int Pages() const { return FPageNo; }
    double FootBlockMeasured() const { return FFootMeasured; }

    // For the engine's events: the bottom of the space the current band may
    // take (above the page footer and, in the columns, the column footer),
    // and a page break.
    double PageBottom() const;
    void NewPage();
    // A band of this height is split where it is (TEngine::Splits).
    bool Splits(double height) const;

private:
    // A view as it prints this time: its expanded texts and measures.
    struct ViewState {
        TView* View = nullptr;
        double DesignTop = 0, DesignHeight = 0;
        bool Measured = false;
        bool PageDependent = false;
        std::shared_ptr<const TTextBlock> Text;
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
    // The current page is done: nothing changes it any more.
    void handOver();
    // The column header and the headers printed again at the top of a column;
    // the column footer under its last band.
    void startColumn();
    void endColumn();
    // The data runs on in the next column, else on the next page (always on
    // the next page with newPage); a kept block moves with it.
    void breakFlow(bool newPage);
    // A line of cards ends: the print position goes under its tallest card.
    void closeCards();
    bool pageEmpty() const;
    void showBand(TBand& band);
    void printBand(TBand& band);
    BandState measure(TBand& band);
    void measureMemo(ViewState& s, TMemo& memo);
    void output(BandState& state, double height);
    // A band taller than the space a page gives it: what fits here, the rest
    // on the next pages (stretching texts continue line by line).
    void printSplit(BandState& state, double height);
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
    struct Template {
        std::shared_ptr<TTextTemplate> Parsed;
        bool Keep = false;   // its expansion may be reused within one printing
    };
    const Template& templateOf(const QString& text);
    const TTextTemplate& textTemplate(const QString& text) { return *templateOf(text).Parsed; }
    QString expand(const QString& text, TBand& band, const QString& format);
    // Texts expanded for one printing of a band: views naming the same
    // fields (a click code on every column) read them once.
    void beginPrinting();
    TDecodedPicture picture(TPicture& view, TBand& band);

    TReport& FReport;
    TEngine& FEngine;
    TPreparedPages* FPages;   // null in passes that only count
    TPreparedPage* FPage = nullptr;
    std::size_t FPageItems = 0;   // the items of the page last printed on
    TPageSink* FSink = nullptr;
    bool FPacking = false;
    int FReleased = 0;   // the pages released, from the first
    bool FFinal;
    int FTotalPages;
    double FFootPrevious;
    bool FFootKnown;
    double FFootMeasured = 0;
    int FPageNo = 0;
    double FPageTop = 0;           // print position after the column's headers
    double FPageFooterHeight = 0;  // reserved at the foot of this page
    bool FInPageFrame = false;     // printing a band that never breaks (page or column frame)
    // A child of the page header taller than the room under the header (the
    // first page's notes): left out of the frame and printed in the flow
    // right after it, where it runs on over the next pages.
    bool FInPageHeader = false;
    bool FInDeferred = false;
    std::vector<TBand*> FDeferred;
    bool FFullWidth = false;       // printing a band that spans the page (not in a column)
    // Page columns: their count and width, the current one's left edge, where
    // they start on this page, the lowest point they reached, the column
    // footer's height kept free, whether a column is open (its header
    // printed, its footer not yet) and whether the data has ended.
    int FColumns = 1;
    double FColumnWidth = 0;
    double FColumnX = 0;
    double FColumnTop = 0;
    double FColumnsBottom = 0;
    double FColumnFooterHeight = 0;
    bool FColumnOpen = false;
    bool FFlowDone = false;
    // The open line of cards of a band in columns.
    struct Cards {
        TDataBand* Band = nullptr;
        int Col = 0;
        double Top = 0;
        double Height = 0;
    } FCards;
    double FCardX = 0;   // offset of the card being printed
    std::vector<TDataBand*> FActive;   // data bands being printed, outermost first
    std::vector<TBand*> FReprint;      // headers printed again on each new page
    struct Keep {
        int Depth = 0;
        int Page = 0;
        int Column = 0;
        std::size_t Item = 0;
        double Y = 0;
    } FKeep;
    QHash<QString, std::shared_ptr<const Template>> FTemplates;
    // The templates of the strings that asked: a view asks with the same
    // string at every row, and that needs no hashing of its text.
    TByAddress<const Template*> FAsked{4096};
    TTextBlockCache& FTexts;
    struct Expanded {
        const TTextTemplate* Template;
        QString Format, Text;
    };
    std::vector<Expanded> FExpanded;
    TBand* FScopeBand = nullptr;   // whose scope FScope holds in this printing
    TExprScope FScope;
    TPictureCache FPictures;
    double FPaperWidth, FPaperHeight, FLeft, FTop;
};

} // namespace report
