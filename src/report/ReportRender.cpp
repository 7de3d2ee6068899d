/*
 * Draws the items of a prepared page in their order on a painter, or into a new image at a given
 * resolution. Text that consists of glyphs alone may take a short way: runs that follow each other
 * with the same font, colour and flags gather in a batch and are drawn by one call. The batch and
 * the pen held for it outlive the item that filled them, so other drawing has to flush or release
 * them first to keep the stacking order. Scaled bitmaps and copied vector pictures stay in the
 * renderer for reuse.
 */
#include "report/ReportRender.h"

#include "report/ReportText.h"

#include <QColorSpace>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

Qt::PenStyle penStyle(TLineStyle s)
{
    switch (s) {
    case lsDot:
        return Qt::DotLine;
    case lsDash:
        return Qt::DashLine;
    case lsSolid:
        break;
    }
    return Qt::SolidLine;
}

QPen penOf(const TFrame& f)
{
    // A pen of width 0 is cosmetic in Qt, one device pixel at whatever scale, hence the floor of
    // 0.01.
    QPen pen(f.Color, std::max(0.01, f.Width), penStyle(f.Style), Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void drawFrame(QPainter& p, const QRectF& r, const TFrame& f)
{
    if (f.Sides == fsNone || f.Width <= 0)
        return;
    p.setPen(penOf(f));
    // A brush left by an earlier rectangle would otherwise fill the frame and cover its contents.
    p.setBrush(Qt::NoBrush);
    // A full solid frame is one outline with mitred corners. Other frames are separate lines;
    // opposite sides run in the same direction, so their dashes start level.
    if (f.Sides == fsAll && f.Style == lsSolid) {
        p.drawRect(r);
        return;
    }
    if (f.Sides & fsTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (f.Sides & fsBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (f.Sides & fsLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (f.Sides & fsRight)
        p.drawLine(r.topRight(), r.bottomRight());
}

// Clipping to the item's rectangle would cut nothing of its text's glyphs.
bool clipCutsNothing(const TPrimitive& item)
{
    // Ink is relative to the layout's origin: ink 50 wide from 0, with the content at 100, reaches
    // from 100 to 150 and must lie within Rect. The caller has already checked that Text is set.
    const QRectF& ink = item.Text->Layout->Ink;
    return ink.isEmpty() || item.Rect.contains(ink.translated(item.Content.topLeft()));
}

void fill(QPainter& p, const QRectF& r, const QColor& c)
{
    if (c.isValid() && c.alpha() > 0)
        p.fillRect(r, c);
}

// The image in 8-bit grey, its metadata kept, when every pixel of it is an
// opaque grey and it has no colour space of its own; a null image otherwise.
QImage opaqueGreysIn8Bits(const QImage& image)
{
    // The loop below reads pixels as QRgb, which holds for these 32-bit formats.
    const QImage::Format format = image.format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied) ||
        image.colorSpace().isValid())
        return {};
    const bool opaque = format == QImage::Format_RGB32;
    QImage grey(image.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = in[x];
            // One pixel is enough to give up: (90, 90, 90) becomes 90, but (90, 91, 90) ends the
            // attempt. Premultiplied values need no conversion, since at alpha 255 they equal the
            // plain ones.
            if ((!opaque && qAlpha(c) != 255) || qRed(c) != qBlue(c) || qGreen(c) != qBlue(c))
                return {};
            out[x] = uchar(qBlue(c));
        }
    }
    grey.setDotsPerMeterX(image.dotsPerMeterX());
    grey.setDotsPerMeterY(image.dotsPerMeterY());
    grey.setOffset(image.offset());
    grey.setDevicePixelRatio(image.devicePixelRatio());
    for (const QString& key : image.textKeys())
        grey.setText(key, image.text(key));
    return grey;
}

} // namespace

// Gives back the image itself or an entry of FScaled, by reference; Render uses it at once, before
// another insert.
const QImage& TRenderer::scaledImage(const QImage& image, const QRectF& target)
{
    if (FOptions.MaxImageDpi <= 0 || target.width() <= 0 || target.height() <= 0)
        return image;
    // The pixels the target can show at the limit: 2 inches at 300 dpi make 600. An image 600 wide
    // stays as it is, one of 1200 is scaled down.
    const double maxW = target.width() / kUnitsPerInch * FOptions.MaxImageDpi;
    const double maxH = target.height() / kUnitsPerInch * FOptions.MaxImageDpi;
    if (image.width() <= maxW + 0.5 && image.height() <= maxH + 0.5)
        return image;
    const QSize size(std::max(1, int(std::lround(maxW))), std::max(1, int(std::lround(maxH))));
    // The cache key names the image's contents, so copies sharing them find the same entry. The
    // target size is part of the key, width in the upper 32 bits and height in the lower, because
    // one image may be printed in several sizes.
    const auto key = std::make_pair(image.cacheKey(), (quint64(quint32(size.width())) << 32) | quint32(size.height()));
    auto it = FScaled.find(key);
    if (it == FScaled.end())
    {
        // A 1-bit bitmap (a line drawing: a bar of the cut sheet, a profile's
        // section) is scaled from 8 bits: Qt's smooth scaling of 1-bit
        // pixels takes several times as long, for the same greys.
        QImage fuente = image;
        // A 1-bit image can have two colours of its own; these survive in RGB32, while a grey pair
        // fits in 8 bits.
        if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
            fuente = image.convertToFormat(image.isGrayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        // The aspect ratio is ignored because drawing stretches the image over the target anyway.
        QImage scaled = fuente.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (FOptions.GreyScaledIn8Bits)
            if (QImage grey = opaqueGreysIn8Bits(scaled); !grey.isNull())
                scaled = std::move(grey);
        it = FScaled.insert(key, std::move(scaled));
    }
    return *it;
}

const QPicture& TRenderer::picture(const QPicture& shared)
{
    if (!FOptions.OwnPictures)
        return shared;
    // Entries go by the address of the shared picture, so one is valid while that picture lives
    // there. The copy is made from the recorded bytes, since copying the QPicture itself would
    // share its data.
    auto it = FPictures.find(&shared);
    if (it == FPictures.end()) {
        QPicture copy;
        copy.setData(shared.data(), shared.size());
        it = FPictures.insert(&shared, copy);
    }
    return *it;
}

void TRenderer::Render(QPainter& p, const TPreparedPage& page)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TPrimitive& item : page.Items) {
        if (FOptions.PrintableOnly && !item.Printable)
            continue;
        // These kinds paint over earlier text and may set pens of their own, so the waiting glyphs
        // must be on the page first.
        if (item.Kind != pkText && item.Kind != pkRich)
            releasePen(p);
        switch (item.Kind) {
        case pkText:
        case pkRich:
            // A visible fill would cover glyphs of earlier items if they were drawn after it. It
            // uses no pen, so the held one can stay.
            if (item.Fill.isValid() && item.Fill.alpha() > 0)
                flushGlyphs(p);
            fill(p, item.Rect, item.Fill);
            // Text whose glyphs the clip would cut cannot join the batch, as the clip belongs to
            // this item alone.
            if (item.Text && FOptions.MeasuredGlyphs && DrawsGlyphsOnly(*item.Text) &&
                (!item.Clip || clipCutsNothing(item))) {
                queueGlyphs(p, *item.Text, item.Content.topLeft());
            } else if (item.Text || item.Rich) {
                // Released before save: put back inside the pair, the pen would be undone by
                // restore, leaving the batch's colour set.
                releasePen(p);
                p.save();
                if (item.Clip)
                    p.setClipRect(item.Rect, Qt::IntersectClip);
                if (item.Text)
                    DrawTextBlock(p, *item.Text, item.Content.topLeft());
                else
                    DrawRichDocument(p, *item.Rich, item.Content.topLeft());
                p.restore();
            }
            // The same test as in drawFrame: a frame sets its own pen and lies over the text,
            // while an item without one leaves the batch open for the next text.
            if (item.Frame.Sides != fsNone && item.Frame.Width > 0)
                releasePen(p);
            drawFrame(p, item.Rect, item.Frame);
            break;
        case pkImage:
            fill(p, item.Rect, item.Fill);
            if (item.Image && !item.Content.isEmpty()) {
                p.save();
                p.setClipRect(item.Rect, Qt::IntersectClip);
                p.drawImage(item.Content, scaledImage(*item.Image, item.Content));
                p.restore();
            }
            drawFrame(p, item.Rect, item.Frame);
            break;
        case pkVector:
            fill(p, item.Rect, item.Fill);
            if (item.Vector && !item.Content.isEmpty()) {
                const QPicture& vector = picture(*item.Vector);
                const QRectF box = vector.boundingRect();
                if (!box.isEmpty()) {
                    p.save();
                    p.setClipRect(item.Rect, Qt::IntersectClip);
                    // The transforms apply to the picture in reverse order: its box moves to the
                    // origin, is scaled to the content and then moved into place. A box of 200 by
                    // 100 in a content of 50 by 50 is scaled by 0.25 and 0.5.
                    p.translate(item.Content.topLeft());
                    p.scale(item.Content.width() / box.width(), item.Content.height() / box.height());
                    p.translate(-box.topLeft());
                    // Playing a picture scales it by the device's resolution over the
                    // picture's own (the screen's): undone, so that it fills its box on
                    // any device (a preview zoomed in, a printer), not only at 96 dpi.
                    if (const QPaintDevice* device = p.device();
                        device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
                        p.scale(qreal(vector.logicalDpiX()) / device->logicalDpiX(),
                                qreal(vector.logicalDpiY()) / device->logicalDpiY());
                    // For a picture recorded at 96 dpi on a 300 dpi device the correction is 0.32,
                    // which cancels the 3.125 that playing applies.
                    p.drawPicture(0, 0, vector);
                    p.restore();
                }
            }
            drawFrame(p, item.Rect, item.Frame);
            break;
        case pkLine:
            if (item.Frame.Width > 0) {
                p.setPen(penOf(item.Frame));
                // The line is the rectangle's diagonal, so a Rect of no height gives a horizontal
                // line.
                p.drawLine(item.Rect.topLeft(), item.Rect.bottomRight());
            }
            break;
        case pkRect: {
            const bool frame = item.Frame.Sides != fsNone && item.Frame.Width > 0;
            // Pen and brush are both set even when there is nothing to draw with them, since those
            // of an earlier item are still on the painter.
            p.setPen(frame ? penOf(item.Frame) : QPen(Qt::NoPen));
            p.setBrush(item.Fill.isValid() ? QBrush(item.Fill) : QBrush(Qt::NoBrush));
            if (item.Radius > 0)
                p.drawRoundedRect(item.Rect, item.Radius, item.Radius);
            else
                p.drawRect(item.Rect);
            break;
        }
        }
    }
    // Glyphs of the last texts may still be queued; left there, they would come out on the next
    // page drawn.
    releasePen(p);
}

void TRenderer::queueGlyphs(QPainter& p, const TTextBlock& block, const QPointF& topLeft)
{
    if (block.Text.isEmpty())
        return;
    for (const TTextRun& run : block.Layout->Runs) {
        const QColor color = run.Color.isValid() ? run.Color : block.Color;
        const QRawFont& font = run.Font;
        // Compared with the measured font, not the one drawn with, which may be a replacement from
        // Fonts. Two texts in the same font and colour thus end in one call, even across items.
        if (!FBatch.Indexes.isEmpty() &&
            (FBatch.Measured != font || FBatch.Color != color || FBatch.Flags != run.Glyphs.flags()))
            flushGlyphs(p);
        if (FBatch.Indexes.isEmpty()) {
            FBatch.Measured = font;
            // Glyph indexes are valid for one face only, so a replacement must be the same face
            // and size.
            FBatch.Font = FOptions.Fonts ? FOptions.Fonts->value(font) : font;
            FBatch.Color = color;
            FBatch.Flags = run.Glyphs.flags();
        }
        const QList<quint32> indexes = run.Glyphs.glyphIndexes();
        const QList<QPointF> positions = run.Glyphs.positions();
        // Indexes and positions must stay equal in number, so a run is cut to the shorter list.
        const qsizetype n = std::min(indexes.size(), positions.size());
        FBatch.Indexes.append(indexes.first(n));
        // Where the painter would place them drawing the run at topLeft.
        for (qsizetype k = 0; k < n; ++k)
            FBatch.Positions.append(topLeft + positions[k]);
    }
}

void TRenderer::flushGlyphs(QPainter& p)
{
    if (FBatch.Indexes.isEmpty())
        return;
    // Only the pen changes: it is put back before anything else draws, as
    // the painter's restore would.
    if (!FPenHeld) {
        // Saved for the first batch only: after a red batch, a blue one would take red for the
        // painter's own pen.
        FHeldPen = p.pen();
        FPenHeld = true;
    }
    p.setPen(FBatch.Color);
    {
        // The run shares both lists; the block ends it before they are cleared, so that clear need
        // not detach.
        QGlyphRun run;
        run.setRawFont(FBatch.Font);
        run.setFlags(FBatch.Flags);
        run.setGlyphIndexes(FBatch.Indexes);
        run.setPositions(FBatch.Positions);
        // The positions already include each block's top left corner, hence the zero origin.
        p.drawGlyphRun(QPointF(), run);
    }
    FBatch.Indexes.clear();
    FBatch.Positions.clear();
}

void TRenderer::releasePen(QPainter& p)
{
    // The glyphs queued draw with the held pen: before anything else does.
    flushGlyphs(p);
    // With no pen held this does nothing, so the call may be repeated freely.
    if (FPenHeld) {
        p.setPen(FHeldPen);
        FPenHeld = false;
    }
}

QImage TRenderer::RenderImage(const TPreparedPage& page, double dpi, QImage::Format format)
{
    const double k = dpi / kUnitsPerInch;
    // A page 10 inches wide at 300 dpi is 3000 pixels; a tiny one still gets a pixel each way.
    QImage image(std::max(1, int(std::lround(page.Width * k))), std::max(1, int(std::lround(page.Height * k))),
                 format);
    // An inch is 0.0254 metres, so 300 dpi are stored as 11811 dots per metre.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // The memory of a new QImage is uninitialised, so the paper has to be painted first.
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(k, k);
    Render(p, page);
    p.end();
    return image;
}

} // namespace report
