/*
 * Follows the focus of one control through an event filter and turns it into two states, inside or
 * not, held in FInside. Enter and Leave change that state, then repaint the panel and reassign the
 * button roles. FAway is set while another window or pop-up holds the focus, and a second filter
 * on the control's window then decides, when it is activated again, whether the control was really
 * left.
 */
#include "controls/runtime/FocusFrame.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Style.h"
#include "platform/base/Guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace talvex {

namespace {

QPalette::ColorRole papel(TFocusFrame_Look Look)
{
    // A plain QFrame line is drawn with WindowText, while an auto-filled background uses Window.
    return Look == fflLine ? QPalette::WindowText : QPalette::Window;
}

} // namespace

TFocusFrame::TFocusFrame(QWidget* Control, QWidget* Panel, TFocusFrame_Look Look)
    : QObject(Control), FControl(Control), FPanel(Panel), FLook(Look)
{
    if (FPanel && FLook == fflFill) {
        FPanel->setAutoFillBackground(true);
        // With the gradient off, TMyPanel fills itself with its single colour, which Paint sets.
        if (auto* p = qobject_cast<TMyPanel*>(FPanel))
            p->SetGradientType(mpgtNone);
    }
    // The starting state is taken directly, without Enter, since no roles or handler have been set
    // yet.
    FInside = Control->hasFocus();
    Paint();
    Control->installEventFilter(this);
}

void TFocusFrame::SetRoles(TFocusFrame_Roles Roles)
{
    FExit = Roles.Exit;
    FSave = Roles.Save;
    FDefaults = Roles.Defaults;
}

void TFocusFrame::SetOnEnter(std::function<void()> OnEnter)
{
    FOnEnter = std::move(OnEnter);
}

TFocusFrame* TFocusFrame::Of(const QWidget* Control)
{
    return Control ? Control->findChild<TFocusFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool TFocusFrame::Marked(const QWidget* Panel, TFocusFrame_Look Look)
{
    return Panel->palette().color(papel(Look)) == QColor(Qt::black);
}

bool TFocusFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type t = Event->type();
    if (Watched == FControl && (t == QEvent::FocusIn || t == QEvent::FocusOut)) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(Event)->reason();
        Guard::run([&] {
            if (t == QEvent::FocusIn)
                Enter();
            else if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                Leave();
            else if (FInside && !FAway) {
                // Away with the focus: the window's return tells whether it stayed.
                FAway = FControl->window();
                FAway->installEventFilter(this);
            }
        });
    } else if (Watched == FAway && t == QEvent::WindowActivate) {
        // Kept locally because FAway is cleared before the window is asked for its focus widget.
        // If the control still has it, the FocusIn finds FInside true and changes nothing.
        QWidget* ventana = FAway;
        ventana->removeEventFilter(this);
        FAway = nullptr;
        if (FInside && ventana->focusWidget() != FControl)
            Guard::run([this] { Leave(); });
    }
    // The base filter returns false, so the control still receives its events.
    return QObject::eventFilter(Watched, Event);
}

void TFocusFrame::Enter()
{
    if (FAway) {
        FAway->removeEventFilter(this);
        FAway = nullptr;
    }
    // Back from a window or pop-up: it never left.
    if (FInside)
        return;
    // Set before the handler runs, so a focus event that arrives during FOnEnter returns early
    // instead of running it again.
    FInside = true;
    Paint();
    ApplyRoles();
    if (FOnEnter)
        FOnEnter();
}

void TFocusFrame::Leave()
{
    if (FAway) {
        FAway->removeEventFilter(this);
        FAway = nullptr;
    }
    if (!FInside)
        return;
    FInside = false;
    Paint();
    ApplyRoles();
}

void TFocusFrame::Paint()
{
    if (!FPanel)
        return;
    // Paint writes WindowText or Window but not Button, so the unmarked colour can still be read
    // from the panel's palette.
    const QColor color = FInside ? QColor(Qt::black) : FPanel->palette().color(QPalette::Button);
    QPalette p = FPanel->palette();
    p.setColor(papel(FLook), color);
    FPanel->setPalette(p);
    // The program's panel paints itself in its own colour.
    if (auto* panel = FLook == fflFill ? qobject_cast<TMyPanel*>(FPanel) : nullptr)
        panel->SetColor(color);
}

void TFocusFrame::ApplyRoles()
{
    // The pointers turn null when the buttons are destroyed. The form's flag is then left alone
    // too; it is a raw pointer and has to stay valid while both buttons exist.
    if (!FExit || !FSave)
        return;
    if (FDefaults)
        *FDefaults = !FInside;
    General::MyStyle_SetButtons_Roles(FExit, FSave, !FInside);
}

} // namespace talvex
