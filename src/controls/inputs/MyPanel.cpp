/*
 * Paints a panel in layers: an optional one-pixel bevel, then a stretched gradient strip or a flat
 * colour, then a tiled glyph. The setters store a value and ask for a repaint, but the end colour
 * and gradient type go through BuildGradient first, which computes the strip once so that
 * paintEvent only has to scale it. BuildGradient and paintEvent share one test for "no gradient"
 * (type mpgtNone or equal colours) and must keep agreeing on it.
 */
#include "controls/inputs/MyPanel.h"

#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>

namespace talvex {

TMyPanel::TMyPanel(QWidget* parent) : QWidget(parent)
{
    FColor = QApplication::palette().color(QPalette::Button);
    FColorEnd = QColor(0, 0, 255);
    // Tells Qt not to clear the background before a paint, so paintEvent has to cover the
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    BuildGradient();
}

TMyPanel::~TMyPanel() = default;

void TMyPanel::SetColor(const QColor& color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void TMyPanel::SetColorEnd(const QColor& color)
{
    if (color == FColorEnd)
        return;
    FColorEnd = color;
    BuildGradient();
}

void TMyPanel::SetGradientType(TMyPanel_GradientType type)
{
    if (type == FGradientType)
        return;
    FGradientType = type;
    BuildGradient();
}

void TMyPanel::SetGlyph(const QPixmap& glyph)
{
    FGlyph = glyph;
    update();
}

void TMyPanel::SetGlyphWidth(int value)
{
    if (value == FGlyphWidth)
        return;
    FGlyphWidth = value;
    update();
}

void TMyPanel::SetGlyphHeight(int value)
{
    if (value == FGlyphHeight)
        return;
    FGlyphHeight = value;
    update();
}

void TMyPanel::SetBevelOuter(TBevelCut value)
{
    if (value == FBevelOuter)
        return;
    FBevelOuter = value;
    update();
}

void TMyPanel::BuildGradient()
{
    // paintEvent fills flat in this same case, so an earlier strip is left as it is.
    if (FGradientType == mpgtNone || FColorEnd == FColor) {
        update();
        return;
    }
    FCalcBitmapOk = false;
    // The two types listed here run from FColor at index 0 to FColorEnd at index 255; the other
    // two run the opposite way.
    const bool fromColor = FGradientType == mpgtHorizontalEndDown || FGradientType == mpgtVerticalEndRight;
    const QColor start = fromColor ? FColor : FColorEnd;
    const QColor end = fromColor ? FColorEnd : FColor;
    const bool horizontal = FGradientType == mpgtHorizontalEndDown || FGradientType == mpgtHorizontalEndUp;
    FCalcBitmap = QImage(horizontal ? 1 : 256, horizontal ? 256 : 1, QImage::Format_RGB32);
    for (int i = 0; i < 256; ++i) {
        // Dividing by 255 makes both ends exact: i = 0 gives start and i = 255 gives end. From 240
        // to 0, i = 128 gives 240 - 120 = 120, the division dropping the fraction.
        const int r = start.red() + (end.red() - start.red()) * i / 255;
        const int g = start.green() + (end.green() - start.green()) * i / 255;
        const int b = start.blue() + (end.blue() - start.blue()) * i / 255;
        FCalcBitmap.setPixel(horizontal ? 0 : i, horizontal ? i : 0, qRgb(r, g, b));
    }
    FCalcBitmapOk = true;
    update();
}

void TMyPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    if (FBevelOuter != bvNone) {
        qDrawShadeRect(&p, r, palette(), FBevelOuter == bvLowered, 1);
        r.adjust(1, 1, -1, -1);
    }
    if (FGradientType != mpgtNone && FColorEnd != FColor) {
        if (FCalcBitmapOk && !FCalcBitmap.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(r, FCalcBitmap);
        }
    } else {
        p.fillRect(r, FColor);
    }
    if (!FGlyph.isNull()) {
        // One size left at 0 makes both fall back to the pixmap's own size.
        const bool sized = FGlyphWidth != 0 && FGlyphHeight != 0;
        const int tw = sized ? FGlyphWidth : FGlyph.width();
        const int th = sized ? FGlyphHeight : FGlyph.height();
        if (tw > 0 && th > 0) {
            // The extra column and row cover the remainder: a width of 100 with tiles of 30 draws
            // columns at 0, 30, 60 and 90. The test above keeps a zero out of these divisions.
            for (int col = 0; col <= width() / tw; ++col)
                for (int row = 0; row <= height() / th; ++row) {
                    if (sized)
                        p.drawPixmap(QRect(col * tw, row * th, tw, th), FGlyph);
                    else
                        p.drawPixmap(col * tw, row * th, FGlyph);
                }
        }
    }
}

} // namespace talvex
