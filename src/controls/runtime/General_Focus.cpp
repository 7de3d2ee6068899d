#include "controls/runtime/General_Focus.h"

#include "controls/runtime/General_Labels.h"
#include "foundation/general/General_Typed.h"

#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolTip>
#include <QVariant>
#include <QWindow>

#include <utility>

namespace {

// Holds a control's exit check as a child object, so it dies with the control.
class ExitCheckHolder : public QObject {
public:
    ExitCheckHolder(QObject* parent, std::function<void()> check)
        : QObject(parent), Check(std::move(check))
    {
        setObjectName(QStringLiteral("__talvex_exit_check"));
    }
    std::function<void()> Check;
};

ExitCheckHolder* holderOf(const QWidget* control)
{
    if (!control)
        return nullptr;
    return control->findChild<ExitCheckHolder*>(QStringLiteral("__talvex_exit_check"),
                                                Qt::FindDirectChildrenOnly);
}

// The focused widget with a check, the focus widget or one of its parents
// (a combo's line edit, a spin box's editor).
QWidget* checkedFocusOwner(QWidget* focus)
{
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (holderOf(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool runCheckGuarded(QWidget* owner)
{
    ExitCheckHolder* holder = holderOf(owner);
    if (!holder || !holder->Check)
        return true;
    static bool running = false; // a check that opens a dialog must not re-enter
    if (running)
        return true;
    running = true;
    QPointer<QWidget> guard(owner);
    const bool ok = talvex::Guard::run([&] { holder->Check(); });
    running = false;
    if (!ok && guard && !guard->hasFocus() && General::Control_GetFocusable(guard))
        guard->setFocus(Qt::OtherFocusReason);
    return ok;
}

// Runs the focused control's exit check before Tab or a click moves the
// focus away, and eats the event when the check refuses.
class ExitCheckFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget && type != QEvent::KeyPress) {
            // Mouse input reaches the window before the widget under it; the
            // widget takes the focus on delivery, so decide here.
            auto* window = qobject_cast<QWindow*>(watched);
            if (!window)
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            QWidget* top = QApplication::topLevelAt(mouse->globalPosition().toPoint());
            for (QWidget* candidate : QApplication::topLevelWidgets())
                if (candidate->windowHandle() == window)
                    top = candidate;
            if (!top)
                return false;
            widget = top->childAt(mouse->position().toPoint());
            if (!widget)
                return false;
        }
        if (!widget)
            return false;
        QWidget* focus = QApplication::focusWidget();
        QWidget* owner = checkedFocusOwner(focus);
        if (!owner)
            return false;
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
                || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            if (widget != focus)
                return false;
            return !runCheckGuarded(owner);
        }
        // A click that would move the focus to another control of the window.
        if (widget->window() != owner->window() || owner->isAncestorOf(widget) || widget == owner)
            return false;
        QWidget* taker = widget;
        while (taker && !(taker->focusPolicy() & Qt::ClickFocus) && !taker->isWindow())
            taker = taker->parentWidget();
        if (!taker || !(taker->focusPolicy() & Qt::ClickFocus) || taker == owner
            || owner->isAncestorOf(taker) || !taker->isEnabled())
            return false;
        return !runCheckGuarded(owner);
    }
};

void installFilterOnce()
{
    static QPointer<ExitCheckFilter> filter;
    if (!filter && qApp) {
        filter = new ExitCheckFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

QString controlName(const QWidget* control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

} // namespace

namespace General {

bool Control_GetVisible(const QWidget* control)
{
    // Hidden up to the window, except that the pages a stack (a tab control)
    // does not show count as visible: focusing turns to them.
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()) && !w->isWindow())
            return false;
        if (w->isWindow())
            break;
    }
    return control != nullptr;
}

bool Control_GetReadOnly(const QWidget* control)
{
    if (!control)
        return false;
    const QVariant value = control->property("readOnly");
    return value.isValid() && value.toBool();
}

bool Control_GetFocusable(const QWidget* control)
{
    if (!Control_GetVisible(control) || !control->isEnabled())
        return false;
    if (qobject_cast<const QAbstractItemView*>(control))
        return true;
    return !Control_GetReadOnly(control);
}

void Control_SetFocus(QWidget* control)
{
    if (!control)
        throw talvex::EParamError(QStringLiteral("Control_SetFocus"), QStringLiteral("Control = nil"));
    if (!Control_GetVisible(control))
        throw talvex::EParamError(QStringLiteral("Control_SetFocus"),
                                  QStringLiteral("control '") + controlName(control)
                                      + QStringLiteral("' no visible"));
    // Show the pages from the control outwards, so nested page controls all
    // turn to the right page.
    QWidget* child = control;
    for (QWidget* parent = control->parentWidget(); parent && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
            else
                stack->setCurrentWidget(child);
        }
    }
    if (Control_GetFocusable(control))
        control->setFocus(Qt::OtherFocusReason);
}

void Control_Abort(QWidget* control)
{
    if (!control)
        throw talvex::EAbort();
    if (!Control_GetFocusable(control))
        return;
    Control_SetFocus(control);
    throw talvex::EAbort();
}

void Control_AbortIf(QWidget* control, bool condition)
{
    if (condition)
        Control_Abort(control);
}

void Control_Error(QWidget* control, const QString& message)
{
    const bool silent = message.trimmed().isEmpty();
    if (control) {
        if (!Control_GetFocusable(control))
            return;
        Control_SetFocus(control);
    }
    if (silent)
        throw talvex::EAbort();
    throw talvex::EMessageAbort(message);
}

void Control_ErrorIf(QWidget* control, bool condition, const QString& message)
{
    if (condition)
        Control_Error(control, message);
}

namespace {

const char* const kStatusLine = "talvexStatusLine";
General::TReasonListener& reasonListener()
{
    static General::TReasonListener listener;
    return listener;
}
const char* const kRefused = "talvexRefused";

QLabel* statusLineOf(const QWidget* window)
{
    return window ? window->property(kStatusLine).value<QPointer<QLabel>>().data() : nullptr;
}

// Empties a window's status line when the focus leaves its refused control
// for another control of that window.
void watchFocusOnce()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (!old || !now || old->window() != now->window())
            return;
        QWidget* window = old->window();
        QWidget* refused = window->property(kRefused).value<QPointer<QWidget>>().data();
        if (!refused || (old != refused && !refused->isAncestorOf(old)) || refused->isAncestorOf(now))
            return;
        window->setProperty(kRefused, QVariant());
        if (QLabel* line = statusLineOf(window))
            line->clear();
    });
}

} // namespace

void Form_SetStatusLine(QWidget* window, QLabel* label)
{
    if (!window)
        return;
    window->setProperty(kStatusLine, QVariant::fromValue(QPointer<QLabel>(label)));
    watchFocusOnce();
}

QString Form_StatusText(const QWidget* window)
{
    const QLabel* line = statusLineOf(window);
    return line ? line->text() : QString();
}

void Control_SayWhy(QWidget* control, const QString& why)
{
    if (!control || why.isEmpty())
        return;
    // Said naming the control by its label, whatever the check wrote.
    const QString reason = Motivo_ConNombre(Control_Label(control), why);
    if (const TReasonListener& listener = reasonListener())
        listener(control, reason);
    QWidget* window = control->window();
    window->setProperty(kRefused, QVariant::fromValue(QPointer<QWidget>(control)));
    if (QLabel* line = statusLineOf(window)) {
        line->setText(reason);
        return;
    }
    QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), reason, control);
}

void Control_Refuse(QWidget* control, const QString& reason)
{
    if (control && !Control_GetFocusable(control))
        return;
    // The focus first: a tool tip goes as soon as the focus moves.
    if (control)
        Control_SetFocus(control);
    Control_SayWhy(control, reason);
    Control_Abort(control);
}

void Control_RefuseIf(QWidget* control, bool condition, const QString& reason)
{
    if (condition)
        Control_Refuse(control, reason);
}

TReasonListener Control_SetReasonListener(TReasonListener listener)
{
    return std::exchange(reasonListener(), std::move(listener));
}

void Control_SetExitCheck(QWidget* control, std::function<void()> check)
{
    if (!control)
        throw talvex::EParamError(QStringLiteral("Control_SetExitCheck"), QStringLiteral("Control = nil"));
    delete holderOf(control);
    if (check) {
        new ExitCheckHolder(control, std::move(check));
        installFilterOnce();
    }
}

void Control_RunExitCheck(QWidget* control)
{
    if (ExitCheckHolder* holder = holderOf(control); holder && holder->Check)
        holder->Check();
}

bool Control_TakeFocus(QWidget* target)
{
    if (!target)
        return false;
    // A window not shown has no focused control to ask (code clicking a
    // button of a form being prepared).
    if (!target->window()->isVisible())
        return true;
    QWidget* focus = QApplication::focusWidget();
    if (QWidget* owner = checkedFocusOwner(focus);
        owner && owner != target && !owner->isAncestorOf(target)
        && owner->window() == target->window()) {
        if (!runCheckGuarded(owner))
            return false;
    }
    if (!target->isEnabled() || !target->isVisible())
        return false;
    target->setFocus(Qt::OtherFocusReason);
    // Offscreen and inactive windows do not move the application focus, but
    // the window's focus widget does.
    return target->hasFocus() || target->window()->focusWidget() == target;
}

} // namespace General
