#pragma once
// Finding a text in prepared pages: the views' texts in page order, each page
// in the order its views were printed.
#include <QRectF>
#include <QString>

#include <vector>

namespace report {

class TPreparedPages;

struct TFindPosition {
    int Page = 0;
    int Item = 0;
    int Start = -1;   // where the last match started (-1: look from the item's start)
};

struct TFound {
    bool Found = false;
    TFindPosition At;
    int Length = 0;
    std::vector<QRectF> Marks;   // the matched characters' boxes on the page, in units
};

// The first match of text after from (the match at from itself skipped),
// wrapping round to the first page once.  Case and accents are compared as
// typed when caseSensitive, else case is ignored.
TFound FindText(const TPreparedPages& pages, const QString& text, const TFindPosition& from, bool caseSensitive);

} // namespace report
