/*
 * Makes focus and selection go together for radio buttons that share a parent. Mouse, accelerator
 * and arrow keys all move the focus, and focusInEvent then calls Select, which checks the button
 * and fires the click; releasing Space calls Select directly. SetChecked changes the state alone
 * and keeps the group exclusive.
 */
#include "controls/inputs/MyRadioButton.h"

#include "controls/runtime/General_Focus.h"
#include "platform/base/Guard.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace talvex {

TMyRadioButton::TMyRadioButton(QWidget* parent) : TMyCheckControl(parent, true)
{
    FCheckPctHeightOfHeight = 80;
    // A virtual call from the base constructor cannot reach this class's override, so the policy
    // is set here.
    UpdateTabStop();
}

void TMyRadioButton::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    UpdateTabStop();
    if (value && parentWidget()) {
        // The recursion stops after one level, because a call with false never enters this block.
        for (TMyRadioButton* other : parentWidget()->findChildren<TMyRadioButton*>(Qt::FindDirectChildrenOnly))
            if (other != this)
                other->SetChecked(false);
    }
    update();
}

void TMyRadioButton::SetCheckChar(QChar value)
{
    if (value == FCheckChar)
        return;
    FCheckChar = value;
    if (FChecked)
        update();
}

bool TMyRadioButton::CanFocus() const
{
    if (FReadOnly || !window())
        return false;
    return General::Control_GetVisible(this) && isEnabled();
}

void TMyRadioButton::UpdateTabStop()
{
    // Only the checked button of a group is a tab stop; the others still take
    // the focus by click or arrow key.
    if (!Editable())
        setFocusPolicy(Qt::NoFocus);
    else
        setFocusPolicy(FChecked ? Qt::StrongFocus : Qt::ClickFocus);
}

void TMyRadioButton::Select()
{
    // In an inactive window hasFocus is false although the button is still the window's focus
    // widget, so both are asked.
    if (!hasFocus() && window()->focusWidget() != this)
        return;
    if (FChecked)
        return;
    SetChecked(true);
    FireClick();
}

void TMyRadioButton::Click()
{
    if (!CanFocus())
        return;
    if (!General::Control_TakeFocus(this))
        return;
    // If taking the focus has already selected the button through focusInEvent, Select finds it
    // checked and returns, so the click fires once.
    Select();
}

TMyCheckControl::Geometry TMyRadioButton::CurrentGeometry() const
{
    return CalcGeometry(width(), height(), FAlignment, FCheckPctHeightOfHeight, FCheckPctHeightOfHeight);
}

QChar TMyRadioButton::MarkChar() const { return FChecked ? FCheckChar : QChar(); }

void TMyRadioButton::AcceleratorPressed()
{
    if (CanFocus() && General::Control_TakeFocus(this))
        Select();
}

void TMyRadioButton::focusInEvent(QFocusEvent* event)
{
    TMyCheckControl::focusInEvent(event);
    update();
    Guard::run([&] { Select(); });
}

void TMyRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Guard::run([&] { Click(); });
}

void TMyRadioButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The press is consumed here; the selection waits for the release.
    if (key == Qt::Key_Space) {
        event->accept();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
        && parentWidget()) {
        const auto group = parentWidget()->findChildren<TMyRadioButton*>(Qt::FindDirectChildrenOnly);
        const int step = (key == Qt::Key_Up || key == Qt::Key_Left) ? -1 : 1;
        const int self = group.indexOf(this);
        // Skips buttons that cannot take the focus and stops at the ends without wrapping. From
        // index 1, Down with button 2 disabled reaches 3; from the last one nothing moves, yet the
        // key is still accepted.
        for (int i = self + step; i >= 0 && i < group.size(); i += step) {
            if (group[i]->CanFocus()) {
                General::Control_TakeFocus(group[i]);
                break;
            }
        }
        event->accept();
        return;
    }
    TMyCheckControl::keyPressEvent(event);
}

void TMyRadioButton::keyReleaseEvent(QKeyEvent* event)
{
    // A held key also sends releases marked as auto-repeat, which must not select.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()
        && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        Guard::run([&] { Select(); });
        event->accept();
        return;
    }
    TMyCheckControl::keyReleaseEvent(event);
}

} // namespace talvex
