#pragma once
// A prepared page as rows of printed text lines, top to bottom: what the
// text, RTF and spreadsheet exports lay out on their grids.
#include "report/PreparedPages.h"

#include <vector>

namespace report {

// One printed line of a text view.
struct TGridText {
    QString Text;                    // without line separators
    const TPrimitive* Item = nullptr;
    double Left = 0;                 // the view's text box, across
    double Right = 0;
    double Top = 0;                  // the line
    double Height = 0;
    THAlign Align = haLeft;
    QFont Font;                      // at the line's start
    QColor Color;
};

struct TGridRow {
    double Top = 0;
    double Bottom = 0;
    std::vector<TGridText> Texts;    // left to right
};

// The printable, non-blank text lines of the page in rows: lines whose
// middles lie within half a line of each other share a row.  Lines a
// clipped view does not show are left out.
std::vector<TGridRow> GridRows(const TPreparedPage& page);

} // namespace report
