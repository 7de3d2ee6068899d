/*
 * Flattens a prepared page into text lines and gathers them into rows. GridRows has linesOf split
 * each printable view into lines in page coordinates; addText drops those with nothing to show and
 * takes the left and right edges from the view, not the line. The lines are then sorted by their
 * middles, cut into rows and ordered across within each row. The results point into page.Items, so
 * the page must outlive them with its items unmoved.
 */
#include "report/ReportGrid.h"

#include "report/ReportText.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Several can go at once: "abc\r\n" loses two characters. Breaks inside the text stay.
QString withoutSeparators(QString text)
{
    while (!text.isEmpty() && (text.back() == QChar::LineSeparator || text.back() == QChar::ParagraphSeparator ||
                               text.back() == u'\n' || text.back() == u'\r'))
        text.chop(1);
    return text;
}

bool blank(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// The font and colour of a plain block's line: the block's, with the markup's
// formats at the line's start.
void formatAt(const TTextBlock& block, int start, QFont& font, QColor& color)
{
    font = block.Font;
    color = block.Color;
    // A range of start 5 and length 3 covers positions 5 to 7. Where ranges overlap the later one
    // wins, and a property that a range lacks keeps the value reached so far.
    for (const QTextLayout::FormatRange& r : block.Formats) {
        if (start < r.start || start >= r.start + r.length)
            continue;
        if (r.format.hasProperty(QTextFormat::FontWeight))
            font.setBold(r.format.fontWeight() >= QFont::DemiBold);
        if (r.format.hasProperty(QTextFormat::FontItalic))
            font.setItalic(r.format.fontItalic());
        if (r.format.hasProperty(QTextFormat::TextUnderlineStyle) || r.format.hasProperty(QTextFormat::FontUnderline))
            font.setUnderline(r.format.fontUnderline());
        if (r.format.hasProperty(QTextFormat::ForegroundBrush))
            color = r.format.foreground().color();
    }
}

void addText(std::vector<TGridText>& out, const TPrimitive& item, QString text, const QRectF& line, THAlign align,
             const QFont& font, const QColor& color)
{
    text = withoutSeparators(std::move(text));
    if (blank(text))
        return;
    // A clipped view shows no line that starts below it.
    if (item.Clip && line.top() >= item.Rect.bottom() - 0.5)
        return;
    TGridText t;
    t.Text = std::move(text);
    t.Item = &item;
    t.Left = item.Content.left();
    t.Right = item.Content.right();
    t.Top = line.top();
    t.Height = line.height();
    t.Align = align;
    t.Font = font;
    t.Color = color;
    out.push_back(std::move(t));
}

void linesOf(const TPrimitive& item, std::vector<TGridText>& out)
{
    const QPointF origin = item.Content.topLeft();
    if (item.Kind == pkText && item.Text) {
        const TTextBlock& block = *item.Text;
        QFont font;
        QColor color;
        // A single line takes the block's own width and height, without asking for line boxes.
        if (block.LineCount <= 1) {
            formatAt(block, 0, font, color);
            addText(out, item, block.Text, QRectF(origin, QSizeF(block.LineWidth, block.Height)), block.HAlign, font,
                    color);
            return;
        }
        for (const TTextLine& line : TextBlockLines(block)) {
            formatAt(block, line.Start, font, color);
            // The line's box is relative to the block; the content's origin brings it to page
            // coordinates.
            addText(out, item, block.Text.mid(line.Start, line.Length),
                    QRectF(origin.x(), origin.y() + line.Box.top(), block.LineWidth, line.Box.height()), block.HAlign,
                    font, color);
        }
        return;
    }
    if (item.Kind == pkRich && item.Rich) {
        const QFont base = item.Rich->defaultFont();
        for (const TRichLine& line : RichDocumentLines(*item.Rich)) {
            // What the line's format leaves unset comes from the document's default font.
            QFont font = line.Format.font().resolve(base);
            const QColor color =
                line.Format.hasProperty(QTextFormat::ForegroundBrush) ? line.Format.foreground().color() : QColor(Qt::black);
            addText(out, item, line.Text, line.Box.translated(origin), haLeft, font, color);
        }
    }
}

} // namespace

std::vector<TGridRow> GridRows(const TPreparedPage& page)
{
    std::vector<TGridText> lines;
    lines.reserve(page.Items.size());
    for (const TPrimitive& item : page.Items)
        if (item.Printable)
            linesOf(item, lines);
    // The grouping below compares a line with the last row only, so it needs them in order of
    // their middles.
    std::stable_sort(lines.begin(), lines.end(), [](const TGridText& a, const TGridText& b) {
        return a.Top + a.Height / 2 < b.Top + b.Height / 2;
    });
    std::vector<TGridRow> rows;
    double middle = 0;
    double height = 0;
    for (TGridText& t : lines) {
        const double m = t.Top + t.Height / 2;
        // middle and height stay those of the row's first line, so a row cannot drift downwards.
        // With a first middle of 120 and heights of 40, a line at 135 joins (15 < 20), but one at
        // 141 opens a new row (21 >= 20).
        if (rows.empty() || std::abs(m - middle) >= std::min(height, t.Height) / 2) {
            rows.emplace_back();
            rows.back().Top = t.Top;
            rows.back().Bottom = t.Top + t.Height;
            middle = m;
            height = t.Height;
        }
        TGridRow& row = rows.back();
        // A later line may be taller and begin above the first one.
        row.Top = std::min(row.Top, t.Top);
        row.Bottom = std::max(row.Bottom, t.Top + t.Height);
        row.Texts.push_back(std::move(t));
    }
    for (TGridRow& row : rows)
        std::stable_sort(row.Texts.begin(), row.Texts.end(),
                         [](const TGridText& a, const TGridText& b) { return a.Left < b.Left; });
    return rows;
}

} // namespace report
