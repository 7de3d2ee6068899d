#pragma once
// Prepared pages: what a run produced, as positioned primitives in units
// (1/96 inch) from the paper's top left corner.  Pictures and text blocks
// are shared between primitives (a logo on every page is one image).  The
// renderer (ReportRender.h) draws them on any QPainter: preview, images, PDF.
#include "report/ReportTypes.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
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
//
// A long report need not hold every page whole.  A page written where it
// was going (the PDF drawn while preparing) may be released: it keeps its
// size, its items go.  A page may be packed: its items are kept in a compact
// form (about a tenth of their size) and unpacked when the page is read
// (Page), the plain texts without the glyphs measured (TTextBlock::Layout):
// they are laid out again when drawn, as the preview, the printer and the
// search lay them out anyway.  The last kUnpacked pages read stay unpacked:
// a reference to a page holds while fewer other pages are read.
class TPreparedPages {
public:
    static constexpr int kUnpacked = 32;
    // Pages as many as this or more, cleared or destroyed, give the heap's
    // free pages back to the system (returnFreeMemory).
    static constexpr std::size_t kReturnMemoryFrom = 100;

    TPreparedPages();
    ~TPreparedPages();
    TPreparedPages(const TPreparedPages& other);
    TPreparedPages& operator=(const TPreparedPages& other);
    TPreparedPages(TPreparedPages&&) noexcept;
    TPreparedPages& operator=(TPreparedPages&&) noexcept;

    int Count() const { return int(FPages.size()); }
    // The page with its items (a packed page unpacked; a released one has none).
    const TPreparedPage& Page(int index) const;
    TPreparedPage& Page(int index);
    // The page's size in units, without unpacking it.
    QSizeF Size(int index) const;
    TPreparedPage& Add(double width, double height);
    // Drops every page; a report of many pages gives the heap back too.
    void Clear();
    // The topmost primitive under a point of a page that has a hint or a
    // click code (null: none).
    const TPrimitive* HitTest(int page, const QPointF& point, bool wantClickCode) const;
    // The pages as stored: a packed or released page's items are empty here.
    const std::deque<TPreparedPage>& Pages() const { return FPages; }
    std::deque<TPreparedPage>& Pages() { return FPages; }

    // Packs a page that will not change any more.
    void Pack(int index);
    // Lets a page's items go.
    void Release(int index);
    bool Released(int index) const;
    // No page released: every page can be read whole.
    bool Whole() const { return FReleased == 0; }
    // Some page packed (what reads many pages at once must not keep
    // references to their items).
    bool Packed() const;
    // The pages whose items are in memory as they are (neither packed nor
    // released, or unpacked to be read).
    int Held() const { return FHeld; }

private:
    void unpack(std::size_t index) const;

    std::deque<TPreparedPage> FPages;
    struct Packing;
    std::unique_ptr<Packing> FPacking;   // made by the first Pack
    int FReleased = 0;
    mutable int FHeld = 0;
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
    // How many of the pages handed over, from the first, the sink is done
    // with and the engine may release (TPreparedPages::Release): none unless
    // the sink says.
    virtual int Releasable() const { return 0; }
};

} // namespace report
