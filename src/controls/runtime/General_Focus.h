#pragma once
// Focus and giving up on a control: the one mechanism by which a check
// refuses a value and keeps the focus on the control that holds it.
#include <QString>
#include <functional>

class QWidget;

namespace General {

// Visible (up to its window), enabled and not read-only; grids are focusable
// even when read-only, so that a failed check of a grid lands in it.
bool Control_GetVisible(const QWidget* control);
bool Control_GetFocusable(const QWidget* control);
bool Control_GetReadOnly(const QWidget* control);

// Shows every tab page on the way up to the form, then focuses the control
// when it is focusable (while its window is hidden it becomes the widget that
// takes the focus when the window shows).  Raises the parameter error
// "control '<name>' no visible" for a hidden control.
void Control_SetFocus(QWidget* control);

// nil: the silent abort.  Not focusable: returns.  Otherwise focuses the
// control and raises the silent abort.
void Control_Abort(QWidget* control);
void Control_AbortIf(QWidget* control, bool condition);
// As Control_Abort with the message abort (silent when Message is blank).
void Control_Error(QWidget* control, const QString& message);
void Control_ErrorIf(QWidget* control, bool condition, const QString& message);

// The check run when the focus leaves the control (Tab, a click elsewhere in
// its window, a push button taking the focus).  When it raises, the focus
// stays (a message abort is reported).  An empty function removes it.
void Control_SetExitCheck(QWidget* control, std::function<void()> check);
// Runs the check of the control, letting its exception through (a form's
// save calls it for the focused control).
void Control_RunExitCheck(QWidget* control);
// Asks the focused control of target's window to let the focus go and moves
// it to target.  False when the check refused (the focus stays).
bool Control_TakeFocus(QWidget* target);

} // namespace General
