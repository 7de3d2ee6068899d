#pragma once
// The objects a band prints: texts (TMemo), pictures (TPicture), lines
// (TLine) and rectangles (TBox).  Geometry is in units (1/96 inch) relative
// to the band's top left corner.  Setters return the view, so a layout can
// chain them.
//
// Changes made from band events persist (they are the layout's state); the
// growth of stretched views applies to one printing of the band only.
#include "report/ReportTypes.h"

#include <QByteArray>
#include <QFont>
#include <QString>

#include <memory>

class QImage;
class QPicture;

namespace db {
class TDataSet;
}

namespace report {

class TBand;

enum TViewKind : quint8 { vkMemo, vkPicture, vkLine, vkBox };

class TView {
public:
    TView(TBand& band, TViewKind kind, const QString& name);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    TViewKind Kind() const { return FKind; }
    const QString& Name() const { return FName; }
    TBand& Band() const { return FBand; }

    double Left() const { return FLeft; }
    double Top() const { return FTop; }
    double Width() const { return FWidth; }
    double Height() const { return FHeight; }
    double Right() const { return FLeft + FWidth; }
    double Bottom() const { return FTop + FHeight; }
    TView& SetLeft(double v);
    TView& SetTop(double v);
    TView& SetWidth(double v);
    TView& SetHeight(double v);
    TView& SetBounds(double left, double top, double width, double height);

    bool Visible() const { return FVisible; }
    TView& SetVisible(bool v);
    // Views that are not printable show in the preview only: exports and
    // printing leave them out.
    bool Printable() const { return FPrintable; }
    TView& SetPrintable(bool v);

    // Shown when the mouse rests on the view in the preview; may hold [..]
    // expressions.
    const QString& Hint() const { return FHint; }
    TView& SetHint(const QString& v);
    // Handed to the report's click handler when the view is clicked in the
    // preview; may hold [..] expressions.
    const QString& ClickCode() const { return FClickCode; }
    TView& SetClickCode(const QString& v);

    // Background (an invalid colour: none) and frame.
    const QColor& Fill() const { return FFill; }
    TView& SetFill(const QColor& v);
    const TFrame& Frame() const { return FFrame; }
    TView& SetFrame(const TFrame& v);
    TView& SetFrame(unsigned sides, const QColor& color = Qt::black, double width = 1, TLineStyle style = lsSolid);

    TShiftMode ShiftMode() const { return FShiftMode; }
    TView& SetShiftMode(TShiftMode v);
    // The view reaches down to the bottom of the band as printed.
    bool StretchToBand() const { return FStretchToBand; }
    TView& SetStretchToBand(bool v);

private:
    TBand& FBand;
    TViewKind FKind;
    QString FName;
    double FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FPrintable = true;
    bool FStretchToBand = false;
    TShiftMode FShiftMode = smDontShift;
    QString FHint, FClickCode;
    QColor FFill;
    TFrame FFrame;
};

// A text.  [..] expressions are replaced when the band prints (see
// ReportExpr.h); the values put in are never expanded again.
class TMemo : public TView {
public:
    TMemo(TBand& band, const QString& name);

    const QString& Text() const { return FText; }
    TMemo& SetText(const QString& v);
    // Arial maps to Liberation Sans, Times New Roman and Courier New to the
    // Liberation serif and mono faces.  Default: Arial 10.
    const QFont& Font() const { return FFont; }
    TMemo& SetFont(const QFont& v);
    TMemo& SetFont(const QString& family, double pointSize, bool bold = false, bool italic = false,
                   bool underline = false);
    TMemo& SetBold(bool v);
    TMemo& SetFontSize(double pointSize);
    const QColor& TextColor() const { return FTextColor; }
    TMemo& SetTextColor(const QColor& v);
    THAlign HAlign() const { return FHAlign; }
    TMemo& SetHAlign(THAlign v);
    TVAlign VAlign() const { return FVAlign; }
    TMemo& SetVAlign(TVAlign v);
    bool WordWrap() const { return FWordWrap; }
    TMemo& SetWordWrap(bool v);
    // The memo grows to its text (never shrinks below its height); the band
    // grows with it when it stretches.
    bool Stretch() const { return FStretch; }
    TMemo& SetStretch(bool v);
    // The text holds our markup (ReportMarkup.h).
    bool Markup() const { return FMarkup; }
    TMemo& SetMarkup(bool v);
    // The text (after expansion) is an RTF document.
    bool Rtf() const { return FRtf; }
    TMemo& SetRtf(bool v);
    // False: the text prints as it is, brackets included.
    bool AllowExpressions() const { return FAllowExpressions; }
    TMemo& SetAllowExpressions(bool v);
    // Format of the numbers and dates the expressions give ("#,##0.00",
    // "###,###,##0", sections "pos;neg;zero", "dd/mm/yyyy").
    const QString& DisplayFormat() const { return FDisplayFormat; }
    TMemo& SetDisplayFormat(const QString& v);
    // Inner margins, left/right and top/bottom.
    double GapX() const { return FGapX; }
    double GapY() const { return FGapY; }
    TMemo& SetGaps(double x, double y);
    // Text outside the memo is cut (stretched memos never are).
    bool Clipped() const { return FClipped; }
    TMemo& SetClipped(bool v);
    // A text that does not wrap and is wider than the memo prints smaller,
    // half a point at a time, down to this size at most (0: never).
    double ShrinkToFit() const { return FShrinkToFit; }
    TMemo& SetShrinkToFit(double MinPointSize);

    // Chained setters of the base, typed for memos.
    TMemo& SetBounds(double l, double t, double w, double h)
    {
        TView::SetBounds(l, t, w, h);
        return *this;
    }
    TMemo& SetFrame(unsigned sides, const QColor& color = Qt::black, double width = 1, TLineStyle style = lsSolid)
    {
        TView::SetFrame(sides, color, width, style);
        return *this;
    }
    TMemo& SetFill(const QColor& v)
    {
        TView::SetFill(v);
        return *this;
    }

private:
    QString FText;
    QFont FFont;
    QColor FTextColor = Qt::black;
    THAlign FHAlign = haLeft;
    TVAlign FVAlign = vaTop;
    bool FWordWrap = true;
    bool FStretch = false;
    bool FMarkup = false;
    bool FRtf = false;
    bool FAllowExpressions = true;
    bool FClipped = true;
    double FShrinkToFit = 0;
    QString FDisplayFormat;
    double FGapX = 2, FGapY = 1;
};

// A picture: BMP, PNG, JPEG, GIF, ICO or a vector picture (a QPicture, as
// structure drawings are stored), told apart by content.  From a blob field
// of the band's dataset (or "DataSet.FIELD"), or from bytes or an image set
// by the layout.  Scaled into the view keeping its proportions and centred.
class TPicture : public TView {
public:
    TPicture(TBand& band, const QString& name);
    ~TPicture() override;

    const QString& FieldName() const { return FFieldName; }
    TPicture& SetField(const QString& fieldName);
    TPicture& SetData(const QByteArray& bytes);
    TPicture& SetImage(const QImage& image);
    TPicture& SetVector(const QPicture& picture);
    const QByteArray& Data() const { return FData; }
    bool KeepAspect() const { return FKeepAspect; }
    TPicture& SetKeepAspect(bool v);
    bool Center() const { return FCenter; }
    TPicture& SetCenter(bool v);
    // False: the picture keeps its own size (1 pixel = 1 unit) instead of
    // filling the view.
    bool Stretched() const { return FStretched; }
    TPicture& SetStretched(bool v);

    // The picture set by SetImage or SetVector (shared with prepared pages).
    const std::shared_ptr<const QImage>& Image() const { return FImage; }
    const std::shared_ptr<const QPicture>& Vector() const { return FVector; }

private:
    QString FFieldName;
    QByteArray FData;
    std::shared_ptr<const QImage> FImage;
    std::shared_ptr<const QPicture> FVector;
    bool FKeepAspect = true;
    bool FCenter = true;
    bool FStretched = true;
};

// A line from (Left, Top) to (Right, Bottom): a zero width gives a vertical
// line, a zero height a horizontal one.
class TLine : public TView {
public:
    TLine(TBand& band, const QString& name);
    const QColor& Color() const { return FColor; }
    TLine& SetColor(const QColor& v);
    double PenWidth() const { return FPenWidth; }
    TLine& SetPenWidth(double v);
    TLineStyle Style() const { return FStyle; }
    TLine& SetStyle(TLineStyle v);

private:
    QColor FColor = Qt::black;
    double FPenWidth = 1;
    TLineStyle FStyle = lsSolid;
};

// A rectangle, with rounded corners when Radius > 0, drawn with the view's
// fill and its frame colour, width and style on all four sides.
class TBox : public TView {
public:
    TBox(TBand& band, const QString& name);
    double Radius() const { return FRadius; }
    TBox& SetRadius(double v);

private:
    double FRadius = 0;
};

} // namespace report
