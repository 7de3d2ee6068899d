// The plain text export: each page's rows of printed lines on a character
// grid.
#include "report/ReportExport.h"
#include "report/ReportFiles.h"
#include "report/ReportGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace report {

namespace {

constexpr double kColumnWidth = 6;   // units: 132 columns across an A4 page
constexpr double kLineHeight = 16;   // units: six lines to the inch

// The first column of a text on the grid: where its view puts it.
int columnOf(const TGridText& t)
{
    const int length = int(t.Text.size());
    switch (t.Align) {
    case haRight:
        return int(std::lround(t.Right / kColumnWidth)) - length;
    case haCenter:
        return int(std::lround((t.Left + t.Right) / 2 / kColumnWidth - length / 2.0));
    case haLeft:
    case haJustify:
        break;
    }
    return int(std::lround(t.Left / kColumnWidth));
}

} // namespace

QString PagesAsText(const TPreparedPages& pages)
{
    std::vector<std::vector<TGridRow>> all;
    all.reserve(std::size_t(pages.Count()));
    // The columns left of every text on every page are dropped.
    int first = INT_MAX;
    for (int i = 0; i < pages.Count(); ++i) {
        all.push_back(GridRows(pages.Page(i)));
        for (const TGridRow& row : all.back())
            for (const TGridText& t : row.Texts)
                first = std::min(first, std::max(0, columnOf(t)));
    }
    if (first == INT_MAX)
        first = 0;
    QString out;
    QString line;
    for (std::size_t p = 0; p < all.size(); ++p) {
        if (p > 0)
            out += u'\f';
        double previousTop = 0;
        bool firstRow = true;
        for (const TGridRow& row : all[p]) {
            // Blank lines for the gap above the row; none above the page's first.
            if (!firstRow) {
                const long gap = std::lround((row.Top - previousTop) / kLineHeight) - 1;
                for (long i = 0; i < std::min(gap, 200L); ++i)
                    out += u'\n';
            }
            firstRow = false;
            previousTop = row.Top;
            line.clear();
            for (const TGridText& t : row.Texts) {
                // A text never overwrites the one before it: it moves right.
                qsizetype column = std::max(0, columnOf(t) - first);
                if (!line.isEmpty() && column <= line.size())
                    column = line.size() + 1;
                if (line.size() < column)
                    line += QString(column - line.size(), u' ');
                line += t.Text;
            }
            // Line breaks inside a text would break the grid.
            line.replace(u'\t', u' ');
            out += line;
            out += u'\n';
        }
    }
    return out;
}

bool ExportText(const TPreparedPages& pages, const QString& fileName, QString* error)
{
    if (!pages.Whole() || pages.Packed())
        return FailIncomplete(error);
    return SaveWhole(fileName, PagesAsText(pages).toUtf8(), error);
}

} // namespace report
