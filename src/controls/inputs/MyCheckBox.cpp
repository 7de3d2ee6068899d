/*
 * Draws a two-state check control and turns mouse, keyboard and mnemonic input into state changes,
 * with a variant bound to a database field. The base class owns colours, caption, shortcut and
 * painting, and asks its subclass for the box geometry and the mark character. Input ends in the
 * virtual Toggle, which the plain box answers by flipping FChecked and the bound box by first
 * asking the data link for edit state. A field value travels the other way, through LoadFromField
 * into SetChecked, which runs no OnClick. Editable() decides the fill, the tab stop and whether
 * input counts.
 */
#include "controls/inputs/MyCheckBox.h"

#include "controls/runtime/General_Focus.h"
#include "platform/base/Guard.h"

#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace talvex {

TMyCheckControl::TMyCheckControl(QWidget* parent, bool round) : QWidget(parent), FRound(round)
{
    const QPalette pal = QApplication::palette();
    FColorCheckMark = pal.color(QPalette::ButtonText);
    FColorEditing = pal.color(QPalette::Base);
    // Both editing fills start equal, so paintEvent shows focus with a dotted frame until a caller
    // sets a different focused colour.
    FColorEditingFocused = FColorEditing;
    FColor = pal.color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TMyCheckControl::sizeHint() const
{
    // With a small font the height is 28; at the default 100 percent the hint is then 28 for the
    // box, 3 for the gap, the caption's width and 4 spare pixels.
    const int h = std::max(28, fontMetrics().height() + 8);
    const int box = h * std::max(FCheckPctHeightOfHeight, 80) / 100;
    return {box + 3 + fontMetrics().size(Qt::TextShowMnemonic, FCaption).width() + 4, h};
}

TMyCheckControl::Geometry TMyCheckControl::CalcGeometry(int w, int h, TLeftRight alignment,
                                                        int pctWidthOfHeight, int pctHeightOfHeight)
{
    // Integer percentages of the height: for w 200, h 28, 80 and 100 percent, the box is 22 by 28
    // and the radius 5. Left-aligned, the caption starts at 25 and is 175 wide; otherwise the box
    // starts at 178 and the caption at 0.
    const int bw = h * pctWidthOfHeight / 100;
    const int bh = h * pctHeightOfHeight / 100;
    const QRect client(0, 0, w, h);
    Geometry g;
    const int left = alignment == taLeftJustify ? 0 : w - bw;
    // Percentages above 100 make bh exceed h and the top negative, so the box is cut to the client
    // area.
    g.box = QRect(left, (h - bh) / 2, bw, bh).intersected(client);
    g.radius = bw / 4;
    g.captionArea = alignment == taLeftJustify ? QRect(bw + 3, 0, w - bw - 3, h)
                                               : QRect(0, 0, w - bw - 3, h);
    g.captionArea = g.captionArea.intersected(client);
    return g;
}

void TMyCheckControl::SetAlignment(TLeftRight value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    update();
}

void TMyCheckControl::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    update();
}

void TMyCheckControl::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    // The old mnemonic must be released before its id is overwritten, or it would stay grabbed. Id
    // 0 stands for no shortcut, as when the new caption has no mnemonic.
    if (FShortcutId)
        releaseShortcut(FShortcutId);
    FShortcutId = 0;
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty())
        FShortcutId = grabShortcut(mnemonic);
    update();
}

void TMyCheckControl::SetCheckPctFontOfFont(int value)
{
    // Values outside 1 to 999 are ignored and the old percentage stays, so the scaled font size
    // never becomes zero or negative through this factor.
    if (value < 1 || value > 999 || value == FCheckPctFontOfFont)
        return;
    FCheckPctFontOfFont = value;
    update();
}

void TMyCheckControl::SetCheckPctHeightOfHeight(int value)
{
    if (value < 1 || value > 999 || value == FCheckPctHeightOfHeight)
        return;
    FCheckPctHeightOfHeight = value;
    update();
}

void TMyCheckControl::SetColorCheckMark(const QColor& value)
{
    if (value == FColorCheckMark)
        return;
    FColorCheckMark = value;
    // A disabled control paints its mark in the palette's Dark colour, so this change shows only
    // while enabled.
    if (isEnabled())
        update();
}

void TMyCheckControl::SetColorEditing(const QColor& value)
{
    if (value == FColorEditing)
        return;
    FColorEditing = value;
    // A read-only or disabled box is filled with FColor, so there is nothing to repaint then.
    if (Editable())
        update();
}

void TMyCheckControl::SetColorEditingFocused(const QColor& value)
{
    if (value == FColorEditingFocused)
        return;
    FColorEditingFocused = value;
    if (Editable())
        update();
}

void TMyCheckControl::SetColor(const QColor& value)
{
    if (value == FColor)
        return;
    FColor = value;
    update();
}

void TMyCheckControl::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    // The flag has to change before UpdateTabStop, which reads it through Editable().
    FReadOnly = value;
    UpdateTabStop();
    // Changing the focus policy does not take away focus already held, so it is passed on
    // explicitly.
    if (value && hasFocus())
        focusNextChild();
    update();
}

void TMyCheckControl::SetEnabled(bool value)
{
    if (value == !testAttribute(Qt::WA_Disabled))
        return;
    setEnabled(value);
    UpdateTabStop();
    update();
}

void TMyCheckControl::UpdateTabStop()
{
    setFocusPolicy(Editable() ? Qt::StrongFocus : Qt::NoFocus);
}

void TMyCheckControl::FireClick()
{
    if (FOnClick)
        FOnClick();
    emit clicked();
}

void TMyCheckControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const Geometry g = CurrentGeometry();
    const bool focused = hasFocus();
    // FColor marks a box that refuses input; the two editing colours apply only while it accepts
    // it.
    const QColor fill = !Editable() ? FColor : focused ? FColorEditingFocused : FColorEditing;
    p.setBrush(fill);
    p.setPen(QPen(palette().color(isEnabled() ? QPalette::WindowText : QPalette::Dark), 1));
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // box.
    const QRectF box = QRectF(g.box).adjusted(0.5, 0.5, -0.5, -0.5);
    if (FRound)
        p.drawEllipse(box);
    else
        p.drawRoundedRect(box, g.radius / 2.0, g.radius / 2.0);

    const QChar mark = MarkChar();
    if (!mark.isNull() && mark != QLatin1Char(' ')) {
        QFont markFont = font();
        // A font sized in points reports a pixel size of -1, so whichever unit is in use gets
        // scaled. At 120 percent a 10 point font draws a 12 point mark.
        if (FCheckPctFontOfFont != 100) {
            if (markFont.pixelSize() > 0)
                markFont.setPixelSize(std::max(1, markFont.pixelSize() * FCheckPctFontOfFont / 100));
            else
                markFont.setPointSizeF(markFont.pointSizeF() * FCheckPctFontOfFont / 100.0);
        }
        if (!FRound && FChecked)
            markFont.setBold(true);
        p.setFont(markFont);
        p.setPen(isEnabled() ? FColorCheckMark : palette().color(QPalette::Dark));
        p.drawText(g.box.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextSingleLine, QString(mark));
    }
    p.setFont(font());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(g.captionArea, flags, FCaption);
    } else {
        // The light copy, shifted by one pixel under the dark one, gives the disabled caption an
        // engraved look.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(g.captionArea.translated(1, 1), flags, FCaption);
        p.setPen(palette().color(QPalette::Dark));
        p.drawText(g.captionArea, flags, FCaption);
    }
    // The dotted frame is needed only when the fill cannot show the focus, that is, when both
    // editing colours match.
    if (focused && Editable() && FColorEditingFocused == FColorEditing && !FCaption.isEmpty()) {
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, FCaption);
        const QRect r(g.captionArea.left(), (height() - text.height()) / 2, text.width(), text.height());
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, hence the
        // reduced height.
        p.drawRect(r.adjusted(-1, 0, 0, -1));
    }
}

void TMyCheckControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        UpdateTabStop();
        update();
    }
    QWidget::changeEvent(event);
}

bool TMyCheckControl::event(QEvent* event)
{
    // Our own shortcut is consumed even when the control is not editable, so the mnemonic has no
    // effect then but is still reported as handled.
    if (event->type() == QEvent::Shortcut
        && static_cast<QShortcutEvent*>(event)->shortcutId() == FShortcutId) {
        if (Editable())
            Guard::run([&] { AcceleratorPressed(); });
        return true;
    }
    // Handlers called from the base dispatch run inside the guard. The result starts as false, so
    // it is defined even if the call does not finish.
    bool result = false;
    Guard::run([&] { result = QWidget::event(event); });
    return result;
}

// ---------------------------------------------------------------------------

TMyCheckBox::TMyCheckBox(QWidget* parent) : TMyCheckControl(parent, false) {}

void TMyCheckBox::SetUncheckedChar(QChar value)
{
    if (value == FUncheckedChar)
        return;
    FUncheckedChar = value;
    // Only the character of the current state is on screen, so changing the other one needs no
    // repaint.
    if (!FChecked)
        update();
}

void TMyCheckBox::SetzCheckedChar(QChar value)
{
    if (value == FCheckedChar)
        return;
    FCheckedChar = value;
    if (FChecked)
        update();
}

void TMyCheckBox::SetCheckPctWidthOfHeight(int value)
{
    if (value < 1 || value > 999 || value == FCheckPctWidthOfHeight)
        return;
    FCheckPctWidthOfHeight = value;
    update();
}

void TMyCheckBox::Toggle() { SetChecked(!FChecked); }

void TMyCheckBox::Click()
{
    if (!Editable())
        return;
    // The state changes before the focus moves, so a refused focus leaves the new state in place
    // and skips OnClick. Toggle is virtual and returns nothing: when the bound box is refused edit
    // state, OnClick still runs with Checked unchanged.
    Toggle();
    if (!General::Control_TakeFocus(this))
        return;
    FireClick();
}

TMyCheckControl::Geometry TMyCheckBox::CurrentGeometry() const
{
    return CalcGeometry(width(), height(), FAlignment, FCheckPctWidthOfHeight, FCheckPctHeightOfHeight);
}

// The default unchecked character is null, which paintEvent skips, leaving the box empty.
QChar TMyCheckBox::MarkChar() const { return FChecked ? FCheckedChar : FUncheckedChar; }

void TMyCheckBox::AcceleratorPressed()
{
    // Unlike Click, the mnemonic takes the focus first, toggles only if that succeeds, and does
    // not run OnClick.
    if (General::Control_TakeFocus(this))
        Toggle();
}

void TMyCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that got the press, even with the pointer elsewhere; the
    // rectangle test lets the user cancel by dragging off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Guard::run([&] { Click(); });
}

void TMyCheckBox::keyPressEvent(QKeyEvent* event)
{
    // Space is swallowed here because the click happens on release.
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    TMyCheckControl::keyPressEvent(event);
}

void TMyCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    // Holding the key down produces auto-repeat releases; skipping them gives one click per
    // keystroke.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()
        && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        Guard::run([&] { Click(); });
        event->accept();
        return;
    }
    TMyCheckControl::keyReleaseEvent(event);
}

// ---------------------------------------------------------------------------

TMyDBCheckBox::TMyDBCheckBox(QWidget* parent)
    : TMyCheckBox(parent), TDbFieldControl([this] { LoadFromField(); }, [this] { StoreIntoField(); }, 0)
{
    SetChecked(false);
    // On exit the data link is told to update the record, so a pending change is written back
    // then.
    SetExitCheck(this, [this] { FDataLink->UpdateRecord(); });
}

TMyDBCheckBox::~TMyDBCheckBox() = default;

bool TMyDBCheckBox::DbReadOnly() const { return FDataLink->ReadOnly(); }

void TMyDBCheckBox::SetDbReadOnly(bool value)
{
    // The link and the control hold separate flags; setting both keeps the look and the tab stop
    // in line with what the link permits.
    FDataLink->SetReadOnly(value);
    SetReadOnly(value);
}

void TMyDBCheckBox::SetValueChecked(const QString& value)
{
    FValueCheck = value;
    LoadFromField();
}

void TMyDBCheckBox::SetValueUnchecked(const QString& value)
{
    FValueUncheck = value;
    LoadFromField();
}

void TMyDBCheckBox::LoadFromField()
{
    db::TField* field = FDataLink->Field();
    if (!field || field->IsNull()) {
        SetChecked(false);
        return;
    }
    if (field->DataType() == db::ftBoolean) {
        SetChecked(field->AsBoolean());
        return;
    }
    const QString text = field->DisplayText();
    bool checked = false;
    // The loop consumes its list, so it works on a copy. With "Yes;Y" and field text "y", "Yes"
    // fails, "Y" matches regardless of case, and the box is checked. Text matching no entry reads
    // as unchecked; FValueUncheck is not consulted.
    QString items = FValueCheck;
    while (!checked && !items.isEmpty())
        checked = General::Str_EqualNoCase(General::Str_CutToken(items, QStringLiteral(";")), text);
    SetChecked(checked);
}

void TMyDBCheckBox::StoreIntoField()
{
    db::TField* field = FDataLink->Field();
    if (!field)
        return;
    if (field->DataType() == db::ftBoolean) {
        field->SetAsBoolean(Checked());
        return;
    }
    const QString& values = Checked() ? FValueCheck : FValueUncheck;
    // The list may hold several accepted texts, but only the one token picked here is written.
    field->SetText(General::Str_GetToken(values, QStringLiteral(";"), 1));
}

void TMyDBCheckBox::Toggle()
{
    // Edit state comes first, so a refusal returns before the box shows a change the record cannot
    // take.
    if (!FDataLink->Edit())
        return;
    SetChecked(!Checked());
    ChangeMade(FSaveOnChange);
}

void TMyDBCheckBox::keyPressEvent(QKeyEvent* event)
{
    // The Escape handling gets the key first; the check box sees only what it did not consume.
    if (!DropChangeOnEscape(event))
        TMyCheckBox::keyPressEvent(event);
}

} // namespace talvex
