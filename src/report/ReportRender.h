#pragma once
// Draws prepared pages with QPainter: the one renderer of the preview, the
// page images and the PDF export.
#include "report/PreparedPages.h"

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPicture>
#include <QRawFont>

#include <utility>

class QPainter;

namespace report {

struct TRenderOptions {
    // Exports and printing leave out views that are not printable.
    bool PrintableOnly = false;
    // Bitmaps that would print finer than this many dots per inch are scaled
    // down first (0: as they are).
    double MaxImageDpi = 0;
    // Scaled copies whose pixels are all opaque greys are kept in 8 bits, a
    // quarter of their 32-bit room: for the PDF writer, which writes such an
    // image byte for byte as it writes its 32-bit form.  The copies live as
    // long as the renderer (a picture drawn again is the same image in the
    // file): a cut sheet's hundreds of bars took some 190 MB in 32 bits.
    bool GreyScaledIn8Bits = false;
    // Vector pictures are played from copies of the renderer's own: playing
    // a picture moves its read position, so renderers on several threads
    // must not play the same one.
    bool OwnPictures = false;
    // Plain texts are drawn from the glyphs measured when the pages were
    // prepared (the runs their layout keeps, where DrawsGlyphsOnly), without
    // a clip that would cut nothing: for vector output, where this leaves
    // what is drawn as it was.  The glyphs of consecutive such texts in one
    // font and colour go to the painter as one run: the PDF engine writes a
    // text object, a saved graphics state and a colour for each run,
    // whatever its length.
    bool MeasuredGlyphs = false;
    // Measured glyphs are drawn in these fonts in place of the measured ones
    // (a font of another thread's: its font engine is not for this one), by
    // the same glyph indexes and positions; runs are still told apart by the
    // measured fonts, so they break where they would.
    const QHash<QRawFont, QRawFont>* Fonts = nullptr;
};

class TRenderer {
public:
    explicit TRenderer(const TRenderOptions& options = {}) : FOptions(options) {}
    // Draws the page with the painter's coordinates in units (1/96 inch).
    void Render(QPainter& painter, const TPreparedPage& page);
    // The page as an image at dpi dots per inch on white.
    QImage RenderImage(const TPreparedPage& page, double dpi,
                       QImage::Format format = QImage::Format_ARGB32_Premultiplied);

private:
    const QImage& scaledImage(const QImage& image, const QRectF& target);
    const QPicture& picture(const QPicture& shared);
    // Draws the glyphs queued, then puts back the pen that texts drawn
    // without saving the painter changed.
    void releasePen(QPainter& p);
    // Adds a text's measured glyphs to the run being gathered, drawing that
    // run first where the font, colour or flags change.
    void queueGlyphs(QPainter& p, const TTextBlock& block, const QPointF& topLeft);
    // Draws the run gathered so far, before anything else draws.
    void flushGlyphs(QPainter& p);

    TRenderOptions FOptions;
    // Scaled copies by source image and size, so that a picture shared by
    // many primitives stays one image in the output.
    QHash<std::pair<qint64, quint64>, QImage> FScaled;
    QHash<const QPicture*, QPicture> FPictures;
    QPen FHeldPen;
    bool FPenHeld = false;
    // The glyphs gathered (queueGlyphs), at their places on the page.
    struct GlyphBatch {
        QRawFont Measured;   // the run's font, telling runs apart
        QRawFont Font;       // the font drawn
        QColor Color;
        QGlyphRun::GlyphRunFlags Flags;
        QList<quint32> Indexes;
        QList<QPointF> Positions;
    } FBatch;
};

} // namespace report
