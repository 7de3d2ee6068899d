// The spreadsheet export through libxlsxwriter: the pages' rows of printed
// lines on one worksheet, a column per left edge of the text views.
#include "report/ReportExport.h"
#include "report/ReportExportStream.h"
#include "report/Report.h"
#include "report/ReportFiles.h"
#include "report/ReportGrid.h"
#include "report/ReportText.h"
#include "platform/base/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <memory>

namespace report {

namespace {

constexpr double kEdgeTolerance = 2;           // units: edges closer than this are one column
// Column widths are divided by this: 70 units make a column 10 characters wide.
constexpr double kUnitsPerCharacter = 7;       // a spreadsheet column's width unit, in pixels at 96 dpi
constexpr int kMaxText = 32767;                // characters in a cell
// Once this many breaks are held, further pages get none and their rows simply follow on.
constexpr std::size_t kMaxPageBreaks = 1023;

bool allDigits(QStringView s)
{
    // Failing on an empty run is what makes SpanishNumber turn down "12," (no decimals after the
    // comma), ",5" and an empty text.
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

lxw_color_t lxwColor(QRgb rgb)
{
    // Drops the alpha byte, since the library takes colours as 0xRRGGBB.
    return lxw_color_t(rgb & 0xFFFFFF);
}

} // namespace

// Named rather than anonymous: the sheet being written (TXlsxStream::Sheet)
// holds a writer of formats.
namespace xlsx {

// The look of a cell, used as the key under which XlsxWriter keeps its formats. Number is part of
// it, so the same font with "0" and with "0.00" makes two formats.
struct CellStyle {
    QString Family;
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QRgb Color = 0;
    QRgb Fill = 0;
    bool Filled = false;
    THAlign Align = haLeft;
    QByteArray Number;   // number format; empty for text

    bool operator==(const CellStyle&) const = default;
};

size_t qHash(const CellStyle& s, size_t seed = 0)
{
    return qHashMulti(seed, s.Family, s.Size, s.Bold, s.Italic, s.Underline, s.Color, s.Fill, s.Filled, int(s.Align),
                      s.Number);
}

// Makes one library format per distinct style and hands out the same one again. The formats belong
// to the workbook and are freed by workbook_close, so none may be used after the sheet is closed.
class XlsxWriter {
public:
    explicit XlsxWriter(lxw_workbook* workbook) : FWorkbook(workbook) {}

    lxw_format* Format(const CellStyle& s)
    {
        auto it = FFormats.find(s);
        if (it != FFormats.end())
            return *it;
        lxw_format* f = workbook_add_format(FWorkbook);
        format_set_font_name(f, s.Family.toUtf8().constData());
        format_set_font_size(f, s.Size);
        if (s.Bold)
            format_set_bold(f);
        if (s.Italic)
            format_set_italic(f);
        if (s.Underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        // The alpha byte is masked out before the test, because an opaque black is 0xFF000000 and
        // not 0. Black is left to the library's default.
        if ((s.Color & 0xFFFFFF) != 0)
            format_set_font_color(f, lxwColor(s.Color));
        if (s.Filled) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(s.Fill));
        }
        if (s.Align == haRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (s.Align == haCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (!s.Number.isEmpty())
            format_set_num_format(f, s.Number.constData());
        return *FFormats.insert(s, f);
    }

private:
    lxw_workbook* FWorkbook;
    QHash<CellStyle, lxw_format*> FFormats;
};

} // namespace xlsx

namespace {

using xlsx::CellStyle;
using xlsx::XlsxWriter;

struct Cell {
    QString Text;
    CellStyle Style;
    bool HasText = false;
};

// The column of an edge: the last merged edge at or left of it.
int columnOf(const std::vector<double>& edges, double left)
{
    // Looking half the tolerance further right lets a view just short of an edge still fall in its
    // column: with edges 10 and 50, a left of 49.5 gives column 1 and 48 gives column 0. Positions
    // before the first edge also give 0.
    const auto it = std::upper_bound(edges.begin(), edges.end(), left + kEdgeTolerance / 2);
    return std::max(0, int(it - edges.begin()) - 1);
}

struct FilledArea {
    QRectF Rect;
    QColor Color;
};

// Collects the areas whose colour should reach the cells, in the order of the page's items. Add
// relies on that order: where areas overlap, the later one wins.
std::vector<FilledArea> filledAreas(const TPreparedPage& page)
{
    std::vector<FilledArea> areas;
    for (const TPrimitive& item : page.Items)
        if (item.Printable && item.Kind != pkLine && item.Fill.isValid() && item.Fill.alpha() > 0 &&
            item.Fill != QColor(Qt::white))
            areas.push_back({item.Rect.normalized(), item.Fill});
    return areas;
}

// Returns false so that a caller can set the reason and leave in one statement; error may be null.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

// Reads a text written with a decimal comma and optional thousands dots, and gives the number
// format that shows it the same way. "1.234,50" splits into "1", "234" and "50", giving 1234.5 and
// "#,##0.00"; "12,5" gives 12.5 and "0.0". "1.23" is refused because its second group lacks three
// digits. The format is set on success only.
bool SpanishNumber(const QString& text, double& value, QByteArray& format)
{
    const QString s = text.trimmed();
    QStringView rest(s);
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    const qsizetype comma = rest.indexOf(u',');
    const QStringView whole = comma < 0 ? rest : rest.left(comma);
    const QStringView decimals = comma < 0 ? QStringView() : rest.mid(comma + 1);
    if (comma >= 0 && !allDigits(decimals))
        return false;
    // The whole part: plain digits, or groups of three after the first.
    const QList<QStringView> groups = whole.split(u'.');
    const bool grouped = groups.size() > 1;
    if (!allDigits(groups.first()) || (grouped && groups.first().size() > 3))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3 || !allDigits(groups[i]))
            return false;
    // Leading zeros make a code, not a number; so do grouped ones.
    if (groups.first().size() > 1 && groups.first().front() == u'0')
        return false;
    QString digits;
    for (const QStringView g : groups)
        digits += g;
    // A double keeps 15 decimal digits faithfully; a longer run, such as a 16-digit code, stays
    // text so that none of its digits change.
    if (digits.size() + decimals.size() > 15)
        return false;
    bool ok = false;
    value = (digits + (decimals.isEmpty() ? QString() : u'.' + decimals.toString())).toDouble(&ok);
    if (!ok)
        return false;
    if (negative)
        value = -value;
    format = grouped ? "#,##0" : "0";
    if (!decimals.isEmpty())
        format += '.' + QByteArray(decimals.size(), '0');
    return true;
}

// --- The columns ---------------------------------------------------------------------------

void TXlsxColumns::Add(const TPreparedPage& page)
{
    // The first page alone decides the orientation of the whole sheet.
    if (FPages++ == 0)
        FLandscape = page.Width > page.Height;
    for (const TGridRow& row : GridRows(page))
        for (const TGridText& t : row.Texts) {
            // One entry per exact left edge, holding the furthest right edge seen there; Widths
            // needs it for the last column.
            const auto [it, added] = FRights.try_emplace(t.Item->Rect.left(), t.Item->Rect.right());
            if (!added)
                it->second = std::max(it->second, t.Item->Rect.right());
        }
}

void TXlsxColumns::Clear()
{
    FRights.clear();
    FPages = 0;
    FLandscape = false;
}

std::vector<double> TXlsxColumns::Edges() const
{
    std::vector<double> merged;
    // Each left is compared with the last edge kept, not with the left before it, so close edges
    // can't chain into one wide column: 10, 11, 12 and 40 give 10, 12 and 40. This needs the lefts
    // in ascending order.
    for (const auto& [left, right] : FRights)
        if (merged.empty() || left - merged.back() >= kEdgeTolerance)
            merged.push_back(left);
    return merged;
}

std::vector<double> TXlsxColumns::Widths(const std::vector<double>& edges) const
{
    // As wide as the distance to the next edge; the last as its widest text view.
    std::vector<double> widths(edges.size(), 0);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        widths[i] = edges[i + 1] - edges[i];
    for (const auto& [left, right] : FRights)
        if (std::size_t(columnOf(edges, left)) + 1 == edges.size())
            widths.back() = std::max(widths.back(), right - edges.back());
    return widths;
}

// --- The sheet --------------------------------------------------------------------------------

// The workbook being written, a page's rows at a time, in a folder of its own
// (constant memory: the rows go to its files as they are written).
struct TXlsxStream::Sheet {
    QTemporaryDir Temporary;
    lxw_workbook* Workbook = nullptr;
    lxw_worksheet* Worksheet = nullptr;
    std::unique_ptr<XlsxWriter> Formats;
    // Fixed when the sheet is made: the columns must have been gathered from the pages before the
    // first row is written.
    std::vector<double> Edges;
    // The rows at which a new page starts, without the closing 0 that Save adds.
    std::vector<lxw_row_t> Breaks;
    // The next row to write. It runs on across pages and only goes forward, as constant memory
    // mode requires: a row already passed can't be changed.
    lxw_row_t Row = 0;
    int Pages = 0;
    QByteArray Creator;
    // Set when the constructor fails. Add then does nothing and Save reports the reason.
    QString Error;

    Sheet(const TXlsxColumns& columns, const TXlsxExportOptions& options) : Edges(columns.Edges())
    {
        if (!Temporary.isValid()) {
            Error = talvex::SystemReasonOfText(Temporary.errorString());
            return;
        }
        const QByteArray tmpdir = QFile::encodeName(Temporary.path());
        const QByteArray made = QFile::encodeName(Temporary.filePath(QStringLiteral("informe.xlsx")));
        lxw_workbook_options wbOptions{};
        wbOptions.constant_memory = LXW_TRUE;
        wbOptions.tmpdir = const_cast<char*>(tmpdir.constData());
        Workbook = workbook_new_opt(made.constData(), &wbOptions);
        if (!Workbook) {
            Error = QStringLiteral("No se puede crear la hoja de cálculo");
            return;
        }
        Creator = options.Creator.toUtf8();
        lxw_doc_properties properties{};
        properties.author = const_cast<char*>(Creator.constData());
        workbook_set_properties(Workbook, &properties);
        // Spreadsheets allow 31 characters in a sheet name; a null name lets the library choose
        // its default.
        const QByteArray sheetName = options.SheetName.left(31).toUtf8();
        Worksheet = workbook_add_worksheet(Workbook, sheetName.isEmpty() ? nullptr : sheetName.constData());
        Formats = std::make_unique<XlsxWriter>(Workbook);
        const std::vector<double> widths = columns.Widths(Edges);
        for (std::size_t i = 0; i < widths.size(); ++i)
            worksheet_set_column(Worksheet, lxw_col_t(i), lxw_col_t(i), std::max(1.0, widths[i] / kUnitsPerCharacter),
                                 nullptr);
        worksheet_set_paper(Worksheet, 9);   // A4
        if (columns.Landscape())
            worksheet_set_landscape(Worksheet);
        // One page wide and as many pages tall as the rows need.
        worksheet_fit_to_pages(Worksheet, 1, 0);
    }
    ~Sheet()
    {
        // A sheet not closed (a failure, a preparation dropped) is closed
        // into its folder, which goes with it.
        if (Workbook)
            workbook_close(Workbook);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    void Add(const TPreparedPage& page)
    {
        if (!Workbook)
            return;
        // The first page needs no break, and row 0 must not enter the list because 0 ends it. If
        // the first page wrote 30 rows, the second adds a break at 30.
        if (Pages++ > 0 && Row > 0 && Breaks.size() < kMaxPageBreaks)
            Breaks.push_back(Row);
        const std::vector<FilledArea> areas = filledAreas(page);
        std::map<int, Cell> cells;
        for (const TGridRow& row : GridRows(page)) {
            cells.clear();
            for (const TGridText& t : row.Texts) {
                Cell& c = cells[columnOf(Edges, t.Item->Rect.left())];
                // Texts of one row that fall in the same column are joined with a space, and the
                // first one's style holds for the cell.
                if (c.HasText) {
                    c.Text += u' ';
                    c.Text += t.Text;
                    continue;
                }
                c.HasText = true;
                c.Text = t.Text;
                c.Style.Family = LayoutFamily(t.Font.family());
                c.Style.Size = t.Font.pointSizeF() > 0 ? t.Font.pointSizeF() : 10;
                c.Style.Bold = t.Font.bold();
                c.Style.Italic = t.Font.italic();
                c.Style.Underline = t.Font.underline();
                c.Style.Color = t.Color.isValid() ? t.Color.rgb() : 0;
                c.Style.Align = t.Align;
            }
            // Fills under the row's middle reach every column whose edge they cover.
            const double middle = (row.Top + row.Bottom) / 2;
            for (const FilledArea& a : areas) {
                if (middle < a.Rect.top() || middle > a.Rect.bottom())
                    continue;
                for (int col = columnOf(Edges, a.Rect.left()); col < int(Edges.size()); ++col) {
                    // columnOf may start at a column that begins left of the area, which is
                    // skipped here. With edges 0, 100 and 200, an area from 50 to 250 starts at
                    // column 0 but colours only the columns at 100 and 200.
                    if (Edges[std::size_t(col)] < a.Rect.left() - kEdgeTolerance || Edges[std::size_t(col)] >= a.Rect.right())
                        continue;
                    Cell& c = cells[col];
                    if (!c.HasText && c.Style.Family.isEmpty())
                        c.Style.Family = QStringLiteral("Arial");
                    c.Style.Filled = true;
                    c.Style.Fill = a.Color.rgb();
                }
            }
            // Turns units of 1/96 inch into points of 1/72: a row 20 units high becomes 15 points.
            worksheet_set_row(Worksheet, Row, std::max(1.0, (row.Bottom - row.Top) * 0.75), nullptr);
            for (auto& [col, c] : cells) {
                // Cells without text come from fills alone; a blank with a format carries the
                // colour.
                if (!c.HasText) {
                    worksheet_write_blank(Worksheet, Row, lxw_col_t(col), Formats->Format(c.Style));
                    continue;
                }
                double number = 0;
                // The number format goes straight into the style, so it must be settled before
                // Format looks the style up.
                if (SpanishNumber(c.Text, number, c.Style.Number)) {
                    worksheet_write_number(Worksheet, Row, lxw_col_t(col), number, Formats->Format(c.Style));
                } else {
                    c.Style.Number.clear();
                    worksheet_write_string(Worksheet, Row, lxw_col_t(col), c.Text.left(kMaxText).toUtf8().constData(),
                                           Formats->Format(c.Style));
                }
            }
            ++Row;
        }
    }

    // Closes the workbook and writes it whole as fileName.
    bool Save(const QString& fileName, QString* error)
    {
        if (!Error.isEmpty() || !Workbook)
            return fail(error, Error.isEmpty() ? QStringLiteral("No se puede crear la hoja de cálculo") : Error);
        // The library reads the breaks up to a 0, hence the copy with one added; a size of 1 means
        // there are none.
        std::vector<lxw_row_t> breaks = Breaks;
        breaks.push_back(0);
        if (breaks.size() > 1)
            worksheet_set_h_pagebreaks(Worksheet, breaks.data());
        // Cleared first and read right after the close, so that a code found there comes from the
        // close and not from an earlier call.
        errno = 0;
        const lxw_error closed = workbook_close(Workbook);
        const int err = errno;
        // workbook_close frees the workbook even when it fails; the null keeps the destructor from
        // closing it again.
        Workbook = nullptr;
        if (closed != LXW_NO_ERROR)
            return fail(error, err ? talvex::SystemReason(err) : QStringLiteral("No se ha podido escribir la hoja de cálculo"));
        QFile file(Temporary.filePath(QStringLiteral("informe.xlsx")));
        if (!file.open(QIODevice::ReadOnly))
            return fail(error, talvex::FileReason(file));
        return SaveWhole(fileName, file.readAll(), error);
    }
};

// Goes over the pages twice, since a left edge on the last page can add a column that the first
// row already has to allow for.
bool ExportXlsx(const TPreparedPages& pages, const QString& fileName, const TXlsxExportOptions& options,
                QString* error)
{
    if (pages.Count() == 0)
        return fail(error, QStringLiteral("No hay páginas"));
    if (!pages.Whole() || pages.Packed())
        return FailIncomplete(error);
    TXlsxColumns columns;
    for (int i = 0; i < pages.Count(); ++i)
        columns.Add(pages.Page(i));
    TXlsxStream::Sheet sheet(columns, options);
    for (int i = 0; i < pages.Count(); ++i)
        sheet.Add(pages.Page(i));
    return sheet.Save(fileName, error);
}

// --- While preparing ------------------------------------------------------------------------

TXlsxStream::TXlsxStream(TXlsxExportOptions options) : FOptions(std::move(options)) {}

// Defined here because destroying FSheet needs the complete Sheet type.
TXlsxStream::~TXlsxStream() = default;

// Whether FSheet exists tells the passes apart, here and in PageDone: without it pages only add
// their columns, with it they write rows. The columns are kept when the second pass restarts.
void TXlsxStream::Restart()
{
    FDone = 0;
    // A final pass run again: the rows written go with the workbook, the
    // pages come again from the first.
    if (FSheet)
        FSheet = std::make_unique<Sheet>(FColumns, FOptions);
    else
        FColumns.Clear();
}

void TXlsxStream::PageDone(const TPreparedPage& page, int)
{
    if (FSheet)
        FSheet->Add(page);
    else
        FColumns.Add(page);
    ++FDone;
}

// Expects the report to have been prepared once with this stream, which gathered the columns. The
// sheet is made before PrepareAgain, so the pages that come again through PageDone go into it as
// rows.
bool TXlsxStream::Finish(TReport& report, const QString& fileName, QString* error)
{
    if (FColumns.Pages() == 0)
        return fail(error, QStringLiteral("No hay páginas"));
    FSheet = std::make_unique<Sheet>(FColumns, FOptions);
    FDone = 0;
    bool written = false;
    try {
        if (!report.PrepareAgain(this))
            written = fail(error, QStringLiteral("No hay páginas"));
        else
            written = FSheet->Save(fileName, error);
    } catch (...) {
        // The sheet is dropped on every way out, so that a later preparation gathers columns again
        // instead of writing to an old workbook.
        FSheet.reset();
        throw;
    }
    FSheet.reset();
    return written;
}

} // namespace report
