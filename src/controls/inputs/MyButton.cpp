/*
 * Paints a push button with caption and picture and turns mouse, key and shortcut input into
 * Click(). Click() holds the whole sequence: take the focus, run the handler, emit the signal,
 * pass on the modal result, then settle the down state. FDown has two meanings: a momentary press
 * for the click behaviour, and a lasting state for the on/off and option behaviours. Painting
 * takes its positions from CurrentLayout(), which feeds the present state to CalcLayout(), and its
 * pictures from RebuildGlyphImages(), which must run whenever the glyph or its number of frames
 * changes.
 */
#include "controls/inputs/MyButton.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace talvex {

const QColor TMyButton::DefaultColorHover = QColor(0xE7, 0xF7, 0xF8);

namespace {

// Halves and rounds up for positive odd numbers: 5 gives 3 and 4 gives 2. A spare odd pixel
// therefore goes before the centred item.
int half(int x) { return (x + 1) / 2; }

QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

} // namespace

TMyButton::TMyButton(QWidget* parent) : QWidget(parent)
{
    FColor = buttonFace();
    FColorDown = FColor;
    FColorFocus = FColor;
    FColorHover = DefaultColorHover;
    // The button takes the focus itself when clicked, after the control being
    // left agreed (its exit check); a mouse press must not move it first.
    setFocusPolicy(Qt::TabFocus);
    // Entering and leaving are followed through FMouseInControl, and those handlers repaint only
    // when the colour would change, so Qt's own hover repaints are switched off.
    setAttribute(Qt::WA_Hover, false);
}

TMyButton::~TMyButton() = default;

void TMyButton::SetBehaviour(TMyButton_Behaviour value)
{
    if (value == FBehaviour)
        return;
    FBehaviour = value;
    // A lasting down state from the old behaviour must not carry over as a press in the new one.
    FDown = false;
    update();
}

void TMyButton::SetCancel(bool value)
{
    if (value == FCancel)
        return;
    FCancel = value;
    update();
}

void TMyButton::SetDefault(bool value)
{
    if (value == FDefault)
        return;
    FDefault = value;
    update();
}

void TMyButton::SetDown(bool value)
{
    // With the click behaviour FDown belongs to the mouse handlers, so it cannot be set from
    // outside. The other buttons of an option group are released by Click(), not here.
    if (value == FDown || FBehaviour == mybtnb_Click)
        return;
    FDown = value;
    update();
}

QColor TMyButton::Color() const { return FColor; }

void TMyButton::SetColor(const QColor& value)
{
    if (value == FColor)
        return;
    FColor = value;
    // The base colour also resets the down, focus and hover colours, so those must be set after
    // this one to last.
    FColorDown = value;
    FColorFocus = value;
    FColorHover = DefaultColorHover;
    update();
}

void TMyButton::SetColorDown(const QColor& value)
{
    if (value == FColorDown)
        return;
    FColorDown = value;
    update();
}

void TMyButton::SetColorFocus(const QColor& value)
{
    if (value == FColorFocus)
        return;
    FColorFocus = value;
    update();
}

void TMyButton::SetColorHover(const QColor& value)
{
    if (value == FColorHover)
        return;
    FColorHover = value;
    update();
}

void TMyButton::SetGlyph(const QPixmap& glyph)
{
    FGlyph = glyph;
    RebuildGlyphImages();
    update();
}

// A missing list, an index out of range or an empty picture leaves the button without a glyph
// instead of keeping the previous one.
void TMyButton::LoadGlyphFrom_ImageList(const QList<QPixmap>* imageList, int whichOne)
{
    FGlyph = QPixmap();
    if (imageList && whichOne >= 0 && whichOne < imageList->size() && imageList->at(whichOne).height() > 0)
        FGlyph = imageList->at(whichOne);
    RebuildGlyphImages();
    update();
}

void TMyButton::SetLayout(TButtonLayout value)
{
    if (value == FLayout)
        return;
    FLayout = value;
    update();
}

void TMyButton::SetMargin(int value)
{
    if (value < 0 || value == FMargin)
        return;
    FMargin = value;
    update();
}

void TMyButton::SetNumGlyphs(int value)
{
    if ((value != 1 && value != 2) || value == FNumGlyphs)
        return;
    FNumGlyphs = value;
    // The width of a frame depends on this number, so both pictures must be cut again.
    RebuildGlyphImages();
    update();
}

void TMyButton::SetOld3D(bool value)
{
    if (value == FOld3D)
        return;
    FOld3D = value;
    update();
}

void TMyButton::SetSpacing(int value)
{
    if (value < 0 || value == FSpacing)
        return;
    FSpacing = value;
    update();
}

void TMyButton::SetStretch(bool value)
{
    if (value == FStretch)
        return;
    FStretch = value;
    update();
}

void TMyButton::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    // An opaque button fills its whole rectangle in paintEvent(), so Qt need not prepare the
    // background; a transparent one needs what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

void TMyButton::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    UpdateShortcut();
    update();
}

// Differs from QWidget's setEnabled(), which it calls: it also adjusts the focus policy and
// releases the button whatever its behaviour. A change made through the parent reaches only
// changeEvent(), which keeps a lasting down state.
void TMyButton::SetEnabled(bool value)
{
    if (value == !testAttribute(Qt::WA_Disabled))
        return;
    FDown = false;
    setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
    setEnabled(value);
    update();
}

// A focused button is the active one. While another button has the focus the default button gives
// way to it; with the focus on any other control, or on none, the default button counts as active.
bool TMyButton::Active() const
{
    QWidget* focus = window()->focusWidget();
    if (focus == this)
        return true;
    if (qobject_cast<TMyButton*>(focus) || qobject_cast<QAbstractButton*>(focus))
        return false;
    return FDefault;
}

// The old shortcut is released before a new one is grabbed, so a changed caption does not leave
// its former key working. "&Salir" gives Alt+S; a caption without a mnemonic leaves the id at 0,
// meaning none.
void TMyButton::UpdateShortcut()
{
    if (FShortcutId)
        releaseShortcut(FShortcutId);
    FShortcutId = 0;
    const QKeySequence mnemonic = QKeySequence::mnemonic(FCaption);
    if (!mnemonic.isEmpty())
        FShortcutId = grabShortcut(mnemonic);
}

void TMyButton::RebuildGlyphImages()
{
    FGlyphNormal = QPixmap();
    FGlyphDisabled = QPixmap();
    if (FGlyph.isNull() || FGlyph.width() == 0 || FGlyph.height() == 0)
        return;
    // The frames stand side by side: a 32 by 16 glyph with two frames gives 16 by 16 pictures, the
    // left one normal and the right one disabled. A strip too narrow to divide gives width 0 and
    // no picture.
    const int frame = FGlyph.width() / FNumGlyphs;
    if (frame <= 0)
        return;
    FGlyphNormal = FGlyph.copy(0, 0, frame, FGlyph.height());
    if (FNumGlyphs == 2) {
        FGlyphDisabled = FGlyph.copy(frame, 0, frame, FGlyph.height());
        return;
    }
    // With a single frame the disabled picture is made by averaging the channels: 30, 60 and 90
    // become a grey of 60. Alpha is kept, and the ARGB32 format holds colours not multiplied by
    // it, so they can be averaged directly.
    QImage grey = FGlyphNormal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = line[x];
            const int v = (qBlue(p) + qGreen(p) + qRed(p)) / 3;
            line[x] = qRgba(v, v, v, qAlpha(p));
        }
    }
    FGlyphDisabled = QPixmap::fromImage(grey);
}

// Places glyph and caption within inner from its arguments alone, without reading the button's
// state. Work is done relative to the area left by the margin, and the origin and the shift d are
// added at the end.
TMyButton::LayoutResult TMyButton::CalcLayout(const QRect& inner, int d, int margin, int spacing,
                                              QSize glyph, bool stretch, QSize caption,
                                              TButtonLayout layout)
{
    int left = inner.left(), top = inner.top();
    int w = inner.width(), h = inner.height();
    margin = std::max(margin, 0);
    spacing = std::max(spacing, 0);
    // The margin applies to each direction separately, and only where it leaves some room. An area
    // of 78 by 23 with margin 4 becomes 70 by 15; with margin 12 the height stays 23.
    if (2 * margin < w) {
        left += margin;
        w -= 2 * margin;
    }
    if (2 * margin < h) {
        top += margin;
        h -= 2 * margin;
    }
    int gw = 0, gh = 0;
    if (glyph.width() > 0 && glyph.height() > 0) {
        gw = glyph.width();
        gh = glyph.height();
        if (stretch) {
            // Scales to the largest size that fits and keeps the proportions. A 32 by 16 glyph in
            // 70 by 15 is first 70 by 35, too high, and is then set to 30 by 15.
            const double q = double(gw) / double(gh);
            if (gw > gh) {
                gw = w;
                gh = int(w / q);
                if (gh > h) {
                    gh = h;
                    gw = int(h * q);
                }
            } else {
                gh = h;
                gw = int(h * q);
                if (gw > w) {
                    gw = w;
                    gh = int(w / q);
                }
            }
        }
    }
    int tw = caption.width(), th = caption.height();
    // A stretched glyph takes the whole area, so the caption gets no size and is not drawn.
    if (stretch && (gw != 0 || gh != 0)) {
        tw = 0;
        th = 0;
    }
    int gx = 0, gy = 0, tx = 0, ty = 0;
    if (stretch || tw == 0 || th == 0) {
        gx = half(w - gw);
        gy = half(h - gh);
    } else if (layout == blGlyphLeft || layout == blGlyphRight) {
        gy = half(h - gh);
        ty = half(h - th);
        // Without a glyph the spacing is dropped as well, so that the caption alone is centred
        // exactly.
        const int sp = gw == 0 ? 0 : spacing;
        // Glyph, gap and caption are centred as one block. With w 70, glyph 16, gap 4 and caption
        // 30, x0 is 10: glyph left puts them at 10 and 30, glyph right puts the glyph at 44 and
        // the caption at 10.
        const int x0 = half(w - (gw + sp + tw));
        if (layout == blGlyphLeft) {
            gx = x0;
            tx = gx + gw + sp;
        } else {
            gx = w - x0 - gw;
            tx = gx - sp - tw;
        }
    } else {
        gx = half(w - gw);
        tx = half(w - tw);
        const int sp = gh == 0 ? 0 : spacing;
        const int y0 = half(h - (gh + sp + th));
        if (layout == blGlyphTop) {
            gy = y0;
            ty = gy + gh + sp;
        } else {
            gy = h - y0 - gh;
            ty = gy - sp - th;
        }
    }
    LayoutResult result;
    result.glyph = QRect(left + gx + d, top + gy + d, gw, gh);
    result.caption = QRect(left + tx + d, top + ty + d, tw, th);
    return result;
}

TMyButton::LayoutResult TMyButton::CurrentLayout() const
{
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    QSize text;
    const bool hasGlyph = !FGlyphNormal.isNull();
    if (!(FStretch && hasGlyph) && !FCaption.isEmpty())
        text = fontMetrics().size(Qt::TextShowMnemonic, FCaption);
    // One pixel is kept free on each side for the border, and a button that is down moves its
    // content one pixel right and down.
    return CalcLayout(inner, FDown ? 1 : 0, FMargin, FSpacing,
                      hasGlyph ? FGlyphNormal.deviceIndependentSize().toSize() : QSize(), FStretch, text,
                      FLayout);
}

QSize TMyButton::sizeHint() const
{
    const QSize glyph = FGlyphNormal.isNull() ? QSize() : FGlyphNormal.deviceIndependentSize().toSize();
    const QSize text = FCaption.isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, FCaption);
    const int spacing = glyph.isEmpty() || text.isEmpty() ? 0 : FSpacing;
    // Both margins plus the one-pixel border on each side. With margin 2, spacing 4, a 16 by 16
    // glyph at the left and a 40 by 13 text, pad is 6 and the hint is 90 by 32.
    const int pad = 2 * std::max(FMargin, 0) + 2;
    if (FLayout == blGlyphTop || FLayout == blGlyphBottom)
        return {std::max(glyph.width(), text.width()) + pad + 16,
                glyph.height() + spacing + text.height() + pad + 8};
    return {glyph.width() + spacing + text.width() + pad + 24, std::max(glyph.height(), text.height()) + pad + 10};
}

void TMyButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool focused = hasFocus();
    const bool hover = FMouseInControl && isEnabled() && !FReadOnly;
    // A transparent button is filled only when its present state has a colour that differs from
    // the base colour.
    const bool fill = !FTransparent || (hover && FColorHover != FColor) || (FDown && FColorDown != FColor)
        || (focused && FColorFocus != FColor);
    if (fill) {
        // Hover goes before down and down before focus, so a pressed button under the mouse shows
        // the hover colour.
        const QColor c = hover ? FColorHover : FDown ? FColorDown : focused ? FColorFocus : FColor;
        p.fillRect(rect(), c);
    }
    if ((!FTransparent && FOld3D) || FDown)
        qDrawWinPanel(&p, rect(), palette(), FDown);
    const LayoutResult layout = CurrentLayout();
    const QPixmap& image = isEnabled() ? FGlyphNormal : FGlyphDisabled;
    if (!image.isNull() && !layout.glyph.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (FStretch)
            p.drawPixmap(layout.glyph, image);
        else
            p.drawPixmap(layout.glyph.topLeft(), image);
    }
    if (!layout.caption.isEmpty()) {
        p.setFont(font());
        const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        if (isEnabled()) {
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(layout.caption, flags, FCaption);
        } else {
            // A light copy shifted by one pixel under the dark text gives the engraved look of a
            // disabled caption.
            p.setPen(palette().color(QPalette::Light));
            p.drawText(layout.caption.translated(1, 1), flags, FCaption);
            p.setPen(palette().color(QPalette::Dark));
            p.drawText(layout.caption, flags, FCaption);
        }
    }
    if (focused && isEnabled()) {
        QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the right and bottom of the rectangle, so taking
        // 2 off there leaves the same border of 1 as at the left and top.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

// Reached from mouse, keyboard and shortcut alike. The handler may close the form and delete the
// button, so self is tested after each outside call before a member is touched again.
void TMyButton::Click()
{
    if (!isEnabled() || FReadOnly)
        return;
    QPointer<TMyButton> self(this);
    Guard::run([&] {
        // A button that only cancels skips taking the focus, so the control being left cannot hold
        // it back. For the others a refusal throws, and neither the handler nor the modal result
        // is reached.
        if (!(FCancel && !FDefault)) {
            if (!General::Control_TakeFocus(this))
                throw EAbort();
        }
        // The handler and the signal run while FDown still has its old value. The new state is
        // worked out from this copy, whatever the handler does to FDown.
        const bool wasDown = FDown;
        if (FOnClick)
            FOnClick();
        if (!self)
            return;
        emit clicked();
        if (!self)
            return;
        if (FModalResult != 0)
            if (auto* form = qobject_cast<TForm*>(window()))
                form->SetModalResult(FModalResult);
        if (!self)
            return;
        if (FBehaviour == mybtnb_OnOff) {
            FDown = !wasDown;
            // An option button that is already down stays down. One that goes down releases the
            // other option buttons with the same parent and group index, which keeps a single
            // choice per group.
            update();
        } else if (FBehaviour == mybtnb_Option && !wasDown) {
            FDown = true;
            update();
            if (QWidget* parent = parentWidget()) {
                for (TMyButton* other : parent->findChildren<TMyButton*>(Qt::FindDirectChildrenOnly)) {
                    if (other != this && other->FBehaviour == mybtnb_Option
                        && other->FGroupIndex == FGroupIndex && other->FDown) {
                        other->FDown = false;
                        other->update();
                    }
                }
            }
        }
    });
    if (self)
        update();
}

bool TMyButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // The shortcut is consumed even when the button is disabled, read-only or hidden, in which
        // case nothing is clicked.
        if (shortcut->shortcutId() == FShortcutId) {
            if (isEnabled() && !FReadOnly && General::Control_GetVisible(this))
                Click();
            return true;
        }
    }
    bool result = false;
    // QWidget::event() calls the mouse, key and paint handlers below and above, so they run inside
    // the guard too.
    Guard::run([&] { result = QWidget::event(event); });
    return result;
}

void TMyButton::mousePressEvent(QMouseEvent* event)
{
    // Only the click behaviour goes down on the press; the other two change state in Click(),
    // after the release.
    if (event->button() == Qt::LeftButton && isEnabled() && !FReadOnly && FBehaviour == mybtnb_Click
        && !FDown) {
        FDown = true;
        update();
    }
    event->accept();
}

void TMyButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // For the click behaviour the press must have begun on this button. FDown is reset before
    // Click(), so the handler does not run with the button still drawn as pressed, and a release
    // outside the rectangle cancels the click.
    const bool wasPressed = FBehaviour != mybtnb_Click || FDown;
    if (FBehaviour == mybtnb_Click && FDown) {
        FDown = false;
        update();
    }
    if (wasPressed && rect().contains(event->position().toPoint()))
        Click();
}

void TMyButton::keyPressEvent(QKeyEvent* event)
{
    // Enter on the numeric keypad carries the keypad modifier, which must not count as a modified
    // key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
                  || event->key() == Qt::Key_Enter)) {
        if (isEnabled() && !FReadOnly)
            Click();
        // Accepted even when the button is read-only, so that the key does not go on to the
        // parent.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMyButton::enterEvent(QEnterEvent*)
{
    if (FMouseInControl)
        return;
    // Recorded even while the button is disabled, so that the hover colour is right as soon as it
    // is enabled under the mouse.
    FMouseInControl = true;
    if (isEnabled() && !FReadOnly && FColorHover != FColor)
        update();
}

void TMyButton::leaveEvent(QEvent*)
{
    if (!FMouseInControl)
        return;
    FMouseInControl = false;
    if (isEnabled() && !FReadOnly && FColorHover != FColor)
        update();
}

void TMyButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        FDown = FBehaviour == mybtnb_Click ? false : FDown;
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace talvex
