#include "report/ReportFind.h"

#include "report/PreparedPages.h"
#include "report/ReportText.h"

#include <QTextDocument>

#include <algorithm>

namespace report {

namespace {

// The searchable text of a view: a plain block's text, a rich document's plain text.
QString textOf(const TPrimitive& item)
{
    if (item.Kind == pkText && item.Text)
        return item.Text->Text;
    if (item.Kind == pkRich && item.Rich)
        return item.Rich->toPlainText();
    return {};
}

std::vector<QRectF> marksOf(const TPrimitive& item, int start, int length)
{
    std::vector<QRectF> marks;
    if (item.Kind == pkText && item.Text) {
        for (const QRectF& r : TextBlockRangeBoxes(*item.Text, start, length))
            marks.push_back(r.translated(item.Content.topLeft()));
    } else {
        marks.push_back(item.Rect);
    }
    return marks;
}

} // namespace

TFound FindText(const TPreparedPages& pages, const QString& text, const TFindPosition& from, bool caseSensitive)
{
    TFound found;
    if (text.isEmpty() || pages.Count() == 0)
        return found;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int pageCount = pages.Count();
    const int startPage = std::clamp(from.Page, 0, pageCount - 1);
    // Every page once, from the starting one round to it again (its views
    // before the starting one last).
    for (int n = 0; n <= pageCount; ++n) {
        const int p = (startPage + n) % pageCount;
        const auto& items = pages.Page(p).Items;
        const bool firstPass = n == 0;
        const bool lastPass = n == pageCount;
        const int firstItem = firstPass ? std::max(0, from.Item) : 0;
        const int endItem = lastPass ? std::min(int(items.size()), from.Item + 1) : int(items.size());
        for (int i = firstItem; i < endItem; ++i) {
            const QString t = textOf(items[std::size_t(i)]);
            if (t.isEmpty())
                continue;
            const bool startItem = (firstPass || lastPass) && i == from.Item;
            const qsizetype after = firstPass && startItem && from.Start >= 0 ? from.Start + 1 : 0;
            qsizetype at = t.indexOf(text, after, cs);
            // Back at the start: the matches up to the one we started from
            // (itself again when it is the only one).
            if (lastPass && startItem && (from.Start < 0 || at > from.Start))
                at = -1;
            if (at < 0)
                continue;
            found.Found = true;
            found.At = {p, i, int(at)};
            found.Length = int(text.size());
            found.Marks = marksOf(items[std::size_t(i)], int(at), int(text.size()));
            return found;
        }
    }
    return found;
}

} // namespace report
