#pragma once
// Focus and giving up on a control: the one mechanism by which a check
// refuses a value and keeps the focus on the control that holds it.
#include <QString>
#include <functional>

class QLabel;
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

// Why a value or a save was refused, said without a modal box: in the status
// line of the control's window when it has one (Form_SetStatusLine), else as
// a tool tip beside the control, naming the control by its label when the
// reason does not ("«Cantidad»: escriba un número.").  The status line
// empties once the focus leaves the refused control for another of its
// window.
void Form_SetStatusLine(QWidget* window, QLabel* label);
QString Form_StatusText(const QWidget* window);
void Control_SayWhy(QWidget* control, const QString& reason);
// As Control_Abort (the focus stays on the control, the silent abort), saying
// why first.  Unreachable controls never abort.
void Control_Refuse(QWidget* control, const QString& reason);
void Control_RefuseIf(QWidget* control, bool condition, const QString& reason);
// Hears every reason said (Control_SayWhy, Control_Refuse) with its control;
// returns the listener it replaces.  For tests that watch what forms say.
using TReasonListener = std::function<void(QWidget* control, const QString& reason)>;
TReasonListener Control_SetReasonListener(TReasonListener listener);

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
