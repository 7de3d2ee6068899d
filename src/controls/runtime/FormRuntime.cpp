/*
 * Runs forms modally, decides when they may close, and gives Enter and Esc to their buttons.
 * ShowModal clears the result, hands the form to the current runner and returns the stored result;
 * done, accept, reject and the window's close event all reach SetModalResult, where
 * Form_OnCloseQuery can refuse. The runner, the main form and the hints function sit in
 * function-local statics shared by all forms, and two event filters on the application serve hints
 * and the keypad's decimal key.
 */
#include "controls/runtime/FormRuntime.h"

#include "controls/runtime/FormFit.h"
#include "controls/inputs/DbFieldControl.h"
#include "controls/inputs/MyButton.h"
#include "controls/runtime/General_Labels.h"
#include "platform/db/Field.h"
#include "platform/base/Guard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace talvex {
namespace {

class ExecModalRunner : public ModalRunner {
public:
    int Run(TForm& form) override
    {
        // Form_OnShow may already have set a result; exec would then open the form again and wait
        // for a second one.
        if (form.ModalResult() == mrNone)
            form.exec();
        return form.ModalResult();
    }
};

std::shared_ptr<ModalRunner>& runnerSlot()
{
    static std::shared_ptr<ModalRunner> runner = std::make_shared<ExecModalRunner>();
    return runner;
}

QPointer<QWidget>& mainFormSlot()
{
    // The QPointer turns null when the main form is destroyed, so MainForm never returns a
    // dangling pointer.
    static QPointer<QWidget> form;
    return form;
}

const char* const kWantsDialogKeys = "talvexWantsDialogKeys";

bool usable(const TMyButton* button, const QWidget* form)
{
    return button->isVisibleTo(const_cast<QWidget*>(form)) && button->isEnabled() && !button->ReadOnly();
}

std::function<bool()>& hintsShownSlot()
{
    static std::function<bool()> shown;
    return shown;
}

// Drops the tool tip event of any widget while the user does not want hints.
class HintFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType() || FormRuntime::HintsShown())
            return false;
        event->ignore();
        return true;
    }
};

// The numeric keypad's decimal key types the decimal comma in a number box,
// whatever the keyboard's layout gives it ("." on most).
class KeypadCommaFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & Qt::KeypadModifier) || key->text() != QLatin1String(".")
            || !qobject_cast<QLineEdit*>(watched) || !General::Control_IsNumberBox(static_cast<QWidget*>(watched)))
            return false;
        // The replacement carries "," and no keypad modifier, so it passes this same filter
        // untouched when sent. Releases are translated like presses, which keeps the pair
        // consistent for the box.
        QKeyEvent comma(key->type(), Qt::Key_Comma, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","),
                        key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(watched, &comma);
        return true;
    }
};

void installHintFilter()
{
    // The filters are children of the application and die with it; the QPointers then go null, so
    // the next form made under a new application installs them again.
    static QPointer<HintFilter> filter;
    static QPointer<KeypadCommaFilter> keypad;
    if (!filter && QCoreApplication::instance()) {
        filter = new HintFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    if (!keypad && QCoreApplication::instance()) {
        keypad = new KeypadCommaFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keypad);
    }
}

} // namespace

TForm::TForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    installHintFilter();
}

TForm::~TForm() = default;

bool TForm::Form_OnCloseQuery(int) { return true; }

// Outside a modal run, or while already closing, the value is only stored. Otherwise it is stored
// before the query, so the handler can read it through ModalResult, and a refusal puts mrNone
// back.
void TForm::SetModalResult(int result)
{
    FModalResult = result;
    if (result == mrNone || !FRunningModal || FClosing)
        return;
    if (!Form_OnCloseQuery(result)) {
        FModalResult = mrNone;
        return;
    }
    FClosing = true;
    // The qualified call matters: the overridden done would come back here, find FClosing set and
    // return without ending the event loop.
    QDialog::done(result);
    FClosing = false;
}

namespace {

// While a form runs, the columns its labelled boxes are bound to carry the
// boxes' labels, so that what a column refuses (a text too long, a number
// too wide, a value that must be given) names the box the user typed into;
// they get their own back when it ends, a form opened from it giving back
// the first's.
class BoxLabels {
public:
    explicit BoxLabels(QWidget* form)
    {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            auto* d = dynamic_cast<TDbFieldControl*>(w);
            // Boxes in child windows of the form are left out. When two boxes share a column, the
            // first one found gives it its label.
            db::TField* f = d && w->window() == form ? d->Field() : nullptr;
            if (!f || std::any_of(FSaved.begin(), FSaved.end(), [f](const auto& s) { return s.first == f; }))
                continue;
            const QString label = General::Control_Label(w);
            if (label.isEmpty())
                continue;
            FSaved.emplace_back(f, f->DisplayLabel());
            f->SetDisplayLabel(label);
        }
    }
    ~BoxLabels()
    {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it)
            it->first->SetDisplayLabel(it->second);
    }
    BoxLabels(const BoxLabels&) = delete;
    BoxLabels& operator=(const BoxLabels&) = delete;

private:
    // Plain pointers: the fields must outlive this object, since the destructor writes to them.
    std::vector<std::pair<db::TField*, QString>> FSaved;
};

} // namespace

int TForm::ShowModal()
{
    FModalResult = mrNone;
    FRunningModal = true;
    // Clears the flag even when a handler or the runner throws.
    struct Reset {
        TForm* form;
        ~Reset() { form->FRunningModal = false; }
    } reset{this};
    Form_OnShow();
    {
        // Built after Form_OnShow, so boxes bound there are covered, and gone before Form_OnHide,
        // which sees the columns' own labels again.
        const BoxLabels labels(this);
        FormRuntime::Runner().Run(*this);
        // Cleared before hiding, so that a result set from here on is stored without asking the
        // close query. One set in Form_OnHide is what ShowModal returns.
        FRunningModal = false;
        if (isVisible())
            hide();
    }
    Form_OnHide();
    return FModalResult;
}

// QDialog::Rejected is 0, the same as mrNone, and would leave the form open, so it becomes
// mrCancel (2). Other codes pass through: done(6) gives mrYes.
void TForm::done(int r) { SetModalResult(r == QDialog::Accepted ? mrOk : r == QDialog::Rejected ? mrCancel : r); }
void TForm::accept() { SetModalResult(mrOk); }
void TForm::reject() { SetModalResult(mrCancel); }

void TForm::setVisible(bool visible)
{
    // True only when a top-level window goes from hidden to visible; showing it again while
    // visible, or showing a form embedded in another widget, does not refit it.
    const bool showing = visible && isWindow() && !isVisible();
    if (showing)
        Guard::run([this] { FormRuntime::FitToScreen(this); });
    QDialog::setVisible(visible);
    // The window system tells the real frame only once the window is up.
    if (showing)
        QTimer::singleShot(0, this, [this] { FormRuntime::KeepInside(this); });
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool dialogKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    // The keypad's Enter arrives with KeypadModifier, so that one is ignored; Shift+Enter or
    // Ctrl+Enter is not a dialog key.
    if (dialogKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        bool handled = false;
        Guard::run([&] { handled = FormRuntime::HandleDialogKey(this, key); });
        if (handled)
            event->accept();
        else
            event->ignore();
        return;
    }
    // QDialog's own handler is bypassed because it has its own treatment of Enter and Esc, which
    // would compete with HandleDialogKey.
    QWidget::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (!FRunningModal) {
        // QDialog::closeEvent would call reject, which outside a modal run only stores mrCancel,
        // and then keep the still visible window open.
        QWidget::closeEvent(event);
        return;
    }
    if (FModalResult == mrNone)
        Guard::run([&] { SetModalResult(mrCancel); });
    // A result still at mrNone means the close query refused, so the window stays.
    if (FRunningModal && FModalResult == mrNone)
        event->ignore();
    else
        event->accept();
}

namespace FormRuntime {

std::shared_ptr<ModalRunner> SetModalRunner(std::shared_ptr<ModalRunner> runner)
{
    auto previous = runnerSlot();
    runnerSlot() = runner ? std::move(runner) : std::make_shared<ExecModalRunner>();
    return previous;
}

// The reference is not an owner: whoever replaces the runner during a run must keep the pointer
// SetModalRunner returns until that run ends.
ModalRunner& Runner() { return *runnerSlot(); }

void SetMainForm(QWidget* form)
{
    mainFormSlot() = form;
    installHintFilter();
}
QWidget* MainForm() { return mainFormSlot(); }

std::function<bool()> SetHintsShown(std::function<bool()> shown)
{
    auto previous = std::move(hintsShownSlot());
    hintsShownSlot() = std::move(shown);
    return previous;
}

bool HintsShown()
{
    // Stays true when no function is installed or when it throws before giving an answer.
    bool shown = true;
    if (hintsShownSlot())
        Guard::run([&] { shown = hintsShownSlot()(); });
    return shown;
}

void SetWantsDialogKeys(QWidget* widget, bool wants)
{
    if (widget)
        widget->setProperty(kWantsDialogKeys, wants);
}

bool WantsDialogKeys(const QWidget* widget)
{
    // The focus is often inside the control, such as a cell editor in a grid, hence the walk
    // upwards. The nearest mark wins, even a false one: a grid marked false lets Enter reach the
    // default button. The window's own mark is not read.
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QVariant marked = w->property(kWantsDialogKeys);
        if (marked.isValid())
            return marked.toBool();
        if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w)
            || qobject_cast<const QTextEdit*>(w))
            return true;
    }
    return false;
}

bool HandleDialogKey(QWidget* form, int key)
{
    if (!form)
        return false;
    QWidget* focus = form->focusWidget();
    if (focus && WantsDialogKeys(focus))
        return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter) {
        // Enter presses the focused button ahead of the default one; if the focused button is
        // read-only, the search below still runs. Esc ignores which button has the focus.
        if (auto* focused = qobject_cast<TMyButton*>(focus); focused && usable(focused, form)) {
            focused->Click();
            return true;
        }
    }
    const auto buttons = form->findChildren<TMyButton*>();
    for (TMyButton* button : buttons) {
        // findChildren also returns buttons of windows parented to this form, which must not
        // answer its keys.
        if (button->window() != form || !usable(button, form))
            continue;
        if (enter ? button->Default() : button->Cancel()) {
            button->Click();
            return true;
        }
    }
    return false;
}

void FormDeleter::operator()(TForm* form) const
{
    if (!form)
        return;
    // Called here because in TForm's destructor a virtual call would no longer reach the derived
    // form's handler. It also runs when Form_OnCreate throws inside Form_Create, so handlers must
    // cope with a partly prepared form.
    Guard::run([&] { form->Form_OnDestroy(); });
    delete form;
}

} // namespace FormRuntime
} // namespace talvex
