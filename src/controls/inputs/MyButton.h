#pragma once
// TMyButton: the program's owner-drawn push button, also an on/off switch or
// one option of a group.  Clicks run through the exception guard.
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <functional>

#include "controls/ControlTypes.h"

namespace talvex {

// mybtnb_Estado: a mode button whose pressed state only its owner sets
// (SetDown); a click runs the handler and leaves Down alone.
enum TMyButton_Behaviour : unsigned char { mybtnb_Click = 0, mybtnb_OnOff = 1, mybtnb_Option = 2, mybtnb_Estado = 3 };
enum TButtonLayout : unsigned char { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TMyButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    static const QColor DefaultColorHover; // red E7, green F7, blue F8

    explicit TMyButton(QWidget* parent = nullptr);
    ~TMyButton() override;

    TMyButton_Behaviour Behaviour() const { return FBehaviour; }
    void SetBehaviour(TMyButton_Behaviour value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    QColor Color() const;
    void SetColor(const QColor& value);
    QColor ColorDown() const { return FColorDown; }
    void SetColorDown(const QColor& value);
    QColor ColorFocus() const { return FColorFocus; }
    void SetColorFocus(const QColor& value);
    QColor ColorHover() const { return FColorHover; }
    void SetColorHover(const QColor& value);
    const QPixmap& Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& glyph);
    // Empties the glyph and copies image WhichOne of the list into it when the
    // index is valid and the images are not empty.
    void LoadGlyphFrom_ImageList(const QList<QPixmap>* imageList, int whichOne);
    const QPixmap& GlyphNormal() const { return FGlyphNormal; }
    const QPixmap& GlyphDisabled() const { return FGlyphDisabled; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value) { FGroupIndex = value; }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    bool Old3D() const { return FOld3D; }
    void SetOld3D(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    void SetEnabled(bool value);
    // The button Enter would press now: the focused button, else the default
    // one while the focus is on a control that is no push button.
    bool Active() const;
    // Where the button sits in its parent (square buttons keep their side).
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align) { FAlign = align; }
    bool MouseInControl() const { return FMouseInControl; }

    const std::function<void()>& OnClick() const { return FOnClick; }
    void SetOnClick(std::function<void()> handler) { FOnClick = std::move(handler); }

    // The click: takes the focus (unless a pure cancel button), runs OnClick,
    // hands the modal result to the form and switches Down by behaviour.
    // Exceptions go to the reporter and end the click.
    void Click();

    struct LayoutResult {
        QRect glyph;
        QRect caption;
    };
    // Places glyph and caption in the inner rectangle (offset d while Down).
    static LayoutResult CalcLayout(const QRect& inner, int d, int margin, int spacing, QSize glyph,
                                   bool stretch, QSize caption, TButtonLayout layout);
    LayoutResult CurrentLayout() const;
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RebuildGlyphImages();
    void UpdateShortcut();

    TMyButton_Behaviour FBehaviour = mybtnb_Click;
    bool FCancel = false;
    QColor FColor;
    QColor FColorDown;
    QColor FColorFocus;
    QColor FColorHover;
    bool FDefault = false;
    bool FDown = false;
    QPixmap FGlyph;
    QPixmap FGlyphNormal;
    QPixmap FGlyphDisabled;
    int FGroupIndex = 0;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FModalResult = 0;
    bool FMouseInControl = false;
    int FNumGlyphs = 2;
    bool FOld3D = false;
    bool FReadOnly = false;
    int FSpacing = 4;
    bool FStretch = false;
    bool FTransparent = true;
    QString FCaption;
    int FShortcutId = 0;
    TAlign FAlign = alNone;
    std::function<void()> FOnClick;
};

} // namespace talvex
