// The plain text export: each page's rows of printed lines on a character
// grid.
#include "report/ReportExport.h"
#include "report/ReportExportStream.h"
#include "report/ReportFiles.h"
#include "report/ReportGrid.h"

#include <algorithm>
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

void TTextPages::Add(const TPreparedPage& page)
{
    // Laid out as if no column were dropped: the columns left of every text
    // of every page are dropped once all are known (Utf8).  Every line starts
    // with at least that many blanks (its first text's column), and a text
    // moved right past the one before it moves by as much either way.
    if (FCount++ > 0)
        FText += '\f';
    double previousTop = 0;
    bool firstRow = true;
    QString line;
    for (const TGridRow& row : GridRows(page)) {
        // Blank lines for the gap above the row; none above the page's first.
        if (!firstRow) {
            const long gap = std::lround((row.Top - previousTop) / kLineHeight) - 1;
            FText.append(std::clamp(gap, 0L, 200L), '\n');
        }
        firstRow = false;
        previousTop = row.Top;
        line.clear();
        for (const TGridText& t : row.Texts) {
            const int column = std::max(0, columnOf(t));
            FFirst = FFirst < 0 ? column : std::min(FFirst, column);
            // A text never overwrites the one before it: it moves right.
            qsizetype at = column;
            if (!line.isEmpty() && at <= line.size())
                at = line.size() + 1;
            if (line.size() < at)
                line += QString(at - line.size(), u' ');
            line += t.Text;
        }
        // Line breaks inside a text would break the grid.
        line.replace(u'\t', u' ');
        FText += line.toUtf8();
        FText += '\n';
    }
}

void TTextPages::Clear()
{
    FText.clear();
    FFirst = -1;
    FCount = 0;
}

QByteArray TTextPages::TakeUtf8()
{
    QByteArray text = std::move(FText);
    const qsizetype drop = std::max(0, FFirst);
    Clear();
    if (drop == 0)
        return text;
    // Each line loses the blanks of the dropped columns: the text only
    // shrinks, so it is moved down within itself.
    char* const data = text.data();
    const qsizetype size = text.size();
    qsizetype from = 0, to = 0;
    while (from < size) {
        // A line's start: the blanks of the dropped columns go.
        for (qsizetype i = 0; i < drop && from < size && data[from] == ' '; ++i)
            ++from;
        while (from < size) {
            const char c = data[from++];
            data[to++] = c;
            if (c == '\n' || c == '\f')
                break;
        }
    }
    text.truncate(to);
    return text;
}

QString PagesAsText(const TPreparedPages& pages)
{
    TTextPages text;
    for (int i = 0; i < pages.Count(); ++i)
        text.Add(pages.Page(i));
    return QString::fromUtf8(text.TakeUtf8());
}

bool ExportText(const TPreparedPages& pages, const QString& fileName, QString* error)
{
    if (!pages.Whole() || pages.Packed())
        return FailIncomplete(error);
    TTextPages text;
    for (int i = 0; i < pages.Count(); ++i)
        text.Add(pages.Page(i));
    return SaveWhole(fileName, text.TakeUtf8(), error);
}

// --- While preparing ---------------------------------------------------------------------

void TTextStream::Restart()
{
    FPages.Clear();
}

void TTextStream::PageDone(const TPreparedPage& page, int)
{
    FPages.Add(page);
}

bool TTextStream::Finish(const QString& fileName, QString* error)
{
    if (FPages.Count() == 0) {
        if (error)
            *error = QStringLiteral("No hay páginas");
        return false;
    }
    return SaveWhole(fileName, FPages.TakeUtf8(), error);
}

} // namespace report
