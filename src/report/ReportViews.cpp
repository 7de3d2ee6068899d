/*
 * Holds how a layout describes its views: the setters store settings for later use, and nothing is
 * measured, decoded or drawn here. Each setter returns its object so that calls can be chained.
 * The setters of TView return TView&, so in a chain the setters of a memo, picture, line or box
 * come before them. Sizes, gaps, pen widths and radii below zero are stored as 0. Where several
 * setters write the same state, such as a memo's font or a picture's content, the last call wins.
 */
#include "report/ReportViews.h"

#include "graphics/GraphicObjects.h"

#include <QImage>
#include <QPicture>

#include <algorithm>

namespace report {

QColor WinColor(qint32 color)
{
    // The cast keeps the bits of a negative value (-1 becomes 0xFFFFFFFF), and fromRgba keeps the
    // alpha that fromRgb would discard.
    return QColor::fromRgba(GraphicObjects::ColorToARGB(quint32(color)));
}

TView::TView(TBand& band, TViewKind kind, const QString& name) : FBand(band), FKind(kind), FName(name) {}
TView::~TView() = default;

TView& TView::SetLeft(double v)
{
    FLeft = v;
    return *this;
}
TView& TView::SetTop(double v)
{
    FTop = v;
    return *this;
}
TView& TView::SetWidth(double v)
{
    // A negative width becomes 0, as does NaN, because std::max returns its first argument when
    // the comparison fails. Left and top have no such limit.
    FWidth = std::max(0.0, v);
    return *this;
}
TView& TView::SetHeight(double v)
{
    FHeight = std::max(0.0, v);
    return *this;
}
TView& TView::SetBounds(double left, double top, double width, double height)
{
    // Going through the setters keeps their limits: (10, 5, -20, 8) is stored as 10, 5, 0, 8.
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    return SetHeight(height);
}
TView& TView::SetVisible(bool v)
{
    FVisible = v;
    return *this;
}
TView& TView::SetPrintable(bool v)
{
    FPrintable = v;
    return *this;
}
TView& TView::SetHint(const QString& v)
{
    FHint = v;
    return *this;
}
TView& TView::SetClickCode(const QString& v)
{
    FClickCode = v;
    return *this;
}
TView& TView::SetFill(const QColor& v)
{
    FFill = v;
    return *this;
}
TView& TView::SetFrame(const TFrame& v)
{
    FFrame = v;
    return *this;
}
TView& TView::SetFrame(unsigned sides, const QColor& color, double width, TLineStyle style)
{
    // TFrame takes the width before the colour, unlike the parameters. Sides are added as bits:
    // left and bottom are 1 + 8 = 9.
    FFrame = TFrame{sides, width, color, style};
    return *this;
}
TView& TView::SetShiftMode(TShiftMode v)
{
    FShiftMode = v;
    return *this;
}
TView& TView::SetStretchToBand(bool v)
{
    FStretchToBand = v;
    return *this;
}

// --- TMemo ------------------------------------------------------------------------

TMemo::TMemo(TBand& band, const QString& name) : TView(band, vkMemo, name), FFont(QStringLiteral("Arial"))
{
    // In points, not layout units: 10 points are 10 / 72 * 96, about 13.3 units.
    FFont.setPointSizeF(10);
}

TMemo& TMemo::SetText(const QString& v)
{
    FText = v;
    return *this;
}
TMemo& TMemo::SetFont(const QFont& v)
{
    FFont = v;
    return *this;
}
TMemo& TMemo::SetFont(const QString& family, double pointSize, bool bold, bool italic, bool underline)
{
    // Starts from a new font, so attributes set earlier and not listed here, such as strike-out,
    // are lost.
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    FFont = f;
    return *this;
}
TMemo& TMemo::SetBold(bool v)
{
    FFont.setBold(v);
    return *this;
}
TMemo& TMemo::SetFontSize(double pointSize)
{
    // Qt ignores a size of zero or less, so the previous size stays.
    FFont.setPointSizeF(pointSize);
    return *this;
}
TMemo& TMemo::SetTextColor(const QColor& v)
{
    FTextColor = v;
    return *this;
}
TMemo& TMemo::SetHAlign(THAlign v)
{
    FHAlign = v;
    return *this;
}
TMemo& TMemo::SetVAlign(TVAlign v)
{
    FVAlign = v;
    return *this;
}
TMemo& TMemo::SetWordWrap(bool v)
{
    FWordWrap = v;
    return *this;
}
TMemo& TMemo::SetStretch(bool v)
{
    FStretch = v;
    return *this;
}
TMemo& TMemo::SetMarkup(bool v)
{
    FMarkup = v;
    return *this;
}
TMemo& TMemo::SetRtf(bool v)
{
    FRtf = v;
    return *this;
}
TMemo& TMemo::SetAllowExpressions(bool v)
{
    FAllowExpressions = v;
    return *this;
}
TMemo& TMemo::SetDisplayFormat(const QString& v)
{
    FDisplayFormat = v;
    return *this;
}
TMemo& TMemo::SetGaps(double x, double y)
{
    FGapX = std::max(0.0, x);
    FGapY = std::max(0.0, y);
    return *this;
}
TMemo& TMemo::SetClipped(bool v)
{
    FClipped = v;
    return *this;
}
TMemo& TMemo::SetShrinkToFit(double MinPointSize)
{
    FShrinkToFit = std::max(0.0, MinPointSize);
    return *this;
}

// --- TPicture -----------------------------------------------------------------------

TPicture::TPicture(TBand& band, const QString& name) : TView(band, vkPicture, name) {}
TPicture::~TPicture() = default;

TPicture& TPicture::SetField(const QString& fieldName)
{
    FFieldName = fieldName;
    return *this;
}
TPicture& TPicture::SetData(const QByteArray& bytes)
{
    // Bytes, image and vector exclude each other: each of the three setters empties the other two.
    // The field name is left alone.
    FData = bytes;
    FImage.reset();
    FVector.reset();
    return *this;
}
TPicture& TPicture::SetImage(const QImage& image)
{
    FData.clear();
    FVector.reset();
    // A null image leaves no content at all. Otherwise the QImage copy shares its pixels until one
    // side changes them.
    FImage = image.isNull() ? nullptr : std::make_shared<const QImage>(image);
    return *this;
}
TPicture& TPicture::SetVector(const QPicture& picture)
{
    FData.clear();
    FImage.reset();
    FVector = picture.isNull() ? nullptr : std::make_shared<const QPicture>(picture);
    return *this;
}
TPicture& TPicture::SetKeepAspect(bool v)
{
    FKeepAspect = v;
    return *this;
}
TPicture& TPicture::SetCenter(bool v)
{
    FCenter = v;
    return *this;
}
TPicture& TPicture::SetStretched(bool v)
{
    FStretched = v;
    return *this;
}

// --- TLine and TBox ---------------------------------------------------------------------

TLine::TLine(TBand& band, const QString& name) : TView(band, vkLine, name) {}
TLine& TLine::SetColor(const QColor& v)
{
    FColor = v;
    return *this;
}
TLine& TLine::SetPenWidth(double v)
{
    FPenWidth = std::max(0.0, v);
    return *this;
}
TLine& TLine::SetStyle(TLineStyle v)
{
    FStyle = v;
    return *this;
}

TBox::TBox(TBand& band, const QString& name) : TView(band, vkBox, name)
{
    // A box starts with all four sides framed; a later SetFrame replaces this.
    SetFrame(fsAll);
}
TBox& TBox::SetRadius(double v)
{
    // Only the lower limit is checked here, not whether the radius fits the box's size.
    FRadius = std::max(0.0, v);
    return *this;
}

} // namespace report
