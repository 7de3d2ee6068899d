#pragma once
// Prepared pages: what a run produced, as positioned primitives in units
// (1/96 inch) from the paper's top left corner.  Pictures and text blocks
// are shared between primitives (a logo on every page is one image).  The
// renderer (ReportRender.h) draws them on any QPainter: preview, images, PDF.
#include "report/ReportTypes.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <QVector>

#include <deque>
#include <memory>
#include <vector>

class QImage;
class QPicture;
class QTextDocument;

namespace report {

struct TTextLayout;

// A laid-out text: the renderer lays it out again with the same font, width
// and options on the same reference device, so it breaks where it was
// measured.  Measuring (ReportText.h) keeps the lines and glyphs it laid out
// in Layout, for the exports that read them; a block changed after measuring
// must be measured again.
struct TTextBlock {
    QString Text;   // line breaks as U+2028
    QVector<QTextLayout::FormatRange> Formats;
    QFont Font;
    QColor Color;
    THAlign HAlign = haLeft;
    bool WordWrap = true;
    double LineWidth = 0;   // the width lines are broken at
    double Height = 0;      // of all lines
    int LineCount = 1;      // lines laid out (set with Height)
    std::shared_ptr<const TTextLayout> Layout;   // set with Height
};

enum TPrimitiveKind : quint8 { pkText, pkRich, pkImage, pkVector, pkLine, pkRect };

struct TPrimitive {
    TPrimitiveKind Kind = pkRect;
    bool Printable = true;
    bool Clip = false;
    QRectF Rect;      // the view's box; a line runs from its top left to its bottom right
    QRectF Content;   // texts: where the lines start and their width; pictures: the drawn area
    QColor Fill;      // invalid: none
    TFrame Frame;
    double Radius = 0;   // rounded rectangles
    QString Hint;
    QString ClickCode;
    std::shared_ptr<const TTextBlock> Text;
    std::shared_ptr<const QTextDocument> Rich;
    std::shared_ptr<const QImage> Image;
    std::shared_ptr<const QPicture> Vector;
};

struct TPreparedPage {
    double Width = 0;    // units
    double Height = 0;
    std::vector<TPrimitive> Items;
};

// Pages kept in a deque: adding one leaves the others where they are, so a
// page handed over (TPageSink) may be read by another thread while the
// engine adds the next ones.
class TPreparedPages {
public:
    int Count() const { return int(FPages.size()); }
    const TPreparedPage& Page(int index) const { return FPages.at(std::size_t(index)); }
    TPreparedPage& Page(int index) { return FPages.at(std::size_t(index)); }
    TPreparedPage& Add(double width, double height);
    void Clear() { FPages.clear(); }
    // The topmost primitive under a point of a page that has a hint or a
    // click code (null: none).
    const TPrimitive* HitTest(int page, const QPointF& point, bool wantClickCode) const;
    const std::deque<TPreparedPage>& Pages() const { return FPages; }
    std::deque<TPreparedPage>& Pages() { return FPages; }

private:
    std::deque<TPreparedPage> FPages;
};

// Takes the pages of a final pass as they are done (TReport::Prepare): a
// page is handed over once the engine has left it for good, and is not
// changed again until Restart.  Called on the preparing thread.
class TPageSink {
public:
    virtual ~TPageSink() = default;
    // The pages handed over so far are about to be dropped (a final pass
    // starts again, or the preparation failed): stop reading them.
    virtual void Restart() = 0;
    // The index-th page (from 0) of the pass is final.
    virtual void PageDone(const TPreparedPage& page, int index) = 0;
};

} // namespace report
