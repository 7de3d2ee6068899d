#pragma once
// TMyPanel: the panel of the button bars, filled with a two-colour gradient
// and optionally tiled with a glyph.  It shows no caption.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "controls/ControlTypes.h"

namespace talvex {

enum TMyPanel_GradientType : unsigned char {
    mpgtNone = 0,
    mpgtHorizontalEndDown = 1,
    mpgtHorizontalEndUp = 2,
    mpgtVerticalEndRight = 3,
    mpgtVerticalEndLeft = 4,
};

enum TBevelCut : unsigned char { bvNone, bvLowered, bvRaised };

class TMyPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMyPanel(QWidget* parent = nullptr);
    ~TMyPanel() override;

    QColor Color() const { return FColor; }
    // Colour changes alone keep the gradient strip: it is rebuilt by writes
    // of ColorEnd and GradientType.
    void SetColor(const QColor& color);
    QColor ColorEnd() const { return FColorEnd; }
    void SetColorEnd(const QColor& color);
    TMyPanel_GradientType GradientType() const { return FGradientType; }
    void SetGradientType(TMyPanel_GradientType type);
    const QPixmap& Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& glyph);
    int GlyphWidth() const { return FGlyphWidth; }
    void SetGlyphWidth(int value);
    int GlyphHeight() const { return FGlyphHeight; }
    void SetGlyphHeight(int value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    // Where the panel sits in its parent (bottom bars take the other gradient).
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align) { FAlign = align; }

    // The precomputed strip: 1 x 256 (horizontal bands) or 256 x 1.
    const QImage& GradientStrip() const { return FCalcBitmap; }
    bool GradientStripValid() const { return FCalcBitmapOk; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildGradient();

    QColor FColor;
    QColor FColorEnd;
    TMyPanel_GradientType FGradientType = mpgtHorizontalEndDown;
    QImage FCalcBitmap;
    bool FCalcBitmapOk = false;
    QPixmap FGlyph;
    int FGlyphWidth = 0;
    int FGlyphHeight = 0;
    TBevelCut FBevelOuter = bvNone;
    TAlign FAlign = alTop;
};

} // namespace talvex
