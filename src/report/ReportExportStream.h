#pragma once
// The text and spreadsheet exports written while the report is prepared: a
// page sink (TReport::Prepare) that lays out each page of the final pass as
// the engine hands it over and lets the engine release it at once, so that
// a listing of any length holds a page or two, as the PDF's stream does.
// The files are those ExportText and ExportXlsx write of the pages prepared
// whole.
//
//   TTextStream texto;
//   if (r.Prepare(&texto))
//       texto.Finish(fichero, &error);
//
// The spreadsheet needs the columns of every page before its first row: the
// first preparation gathers them, Finish prepares the report again and writes
// the rows of each page as it is handed over.
#include "report/PreparedPages.h"
#include "report/ReportExport.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace report {

class TReport;

// The plain text of pages laid out one at a time: what PagesAsText gives of
// them all.
class TTextPages {
public:
    void Add(const TPreparedPage& page);
    void Clear();
    int Count() const { return FCount; }
    // UTF-8, LF, a form feed between pages; the text is taken, in place (a
    // long listing's text is not held twice), and the pages cleared.
    QByteArray TakeUtf8();

private:
    QByteArray FText;   // the pages' lines as if no column were dropped
    int FFirst = -1;    // the first column of any text so far (-1: none)
    int FCount = 0;
};

class TTextStream final : public TPageSink {
public:
    void Restart() override;
    void PageDone(const TPreparedPage& page, int index) override;
    int Releasable() const override { return FPages.Count(); }

    // The pages handed over by the last preparation.
    int Count() const { return FPages.Count(); }
    // Writes their text as ExportText does; false with the reason when none
    // was handed over or the file cannot be written (nothing left behind).
    bool Finish(const QString& fileName, QString* error = nullptr);

private:
    TTextPages FPages;
};

// The columns of the spreadsheet: the merged left edges of every text view of
// the pages, each as wide as the distance to the next (the last as its widest
// text), and the orientation of the first page.
class TXlsxColumns {
public:
    void Add(const TPreparedPage& page);
    void Clear();
    int Pages() const { return FPages; }
    bool Landscape() const { return FLandscape; }
    std::vector<double> Edges() const;
    // Widths of the columns of Edges(), in units.
    std::vector<double> Widths(const std::vector<double>& edges) const;

private:
    std::map<double, double> FRights;   // left edge -> the rightmost edge of its texts
    int FPages = 0;
    bool FLandscape = false;
};

class TXlsxStream final : public TPageSink {
public:
    explicit TXlsxStream(TXlsxExportOptions options = {});
    ~TXlsxStream() override;
    TXlsxStream(const TXlsxStream&) = delete;
    TXlsxStream& operator=(const TXlsxStream&) = delete;

    void Restart() override;
    void PageDone(const TPreparedPage& page, int index) override;
    int Releasable() const override { return FDone; }

    // Prepares report again (at the moment of its last preparation), writing
    // the rows of each page as it comes, and writes the file as ExportXlsx
    // does; false with the reason (nothing left behind).  The pages held
    // stay bounded in the second preparation too.
    bool Finish(TReport& report, const QString& fileName, QString* error = nullptr);

    struct Sheet;

private:
    TXlsxExportOptions FOptions;
    TXlsxColumns FColumns;
    std::unique_ptr<Sheet> FSheet;   // while Finish writes
    int FDone = 0;
};

} // namespace report
