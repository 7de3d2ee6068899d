#pragma once
// The check every window of the program passes: opened on a small screen
// (1366 x 768 and 1280 x 1024, each with a 40-pixel panel, and a window frame
// of a 30-pixel title bar and 4-pixel borders), its frame lies inside the
// screen's available area, the buttons that close it are wholly visible, and
// no other button outside a scrolling page is cut.  A form library adds its
// forms as rows of a table: the window's objectName and how the program opens
// it; the check answers every modal form with Cancel.
#include "ControlsTestSupport.h"
#include "controls/runtime/FormFit.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"

#include <QAbstractButton>
#include <QEvent>
#include <QScrollArea>
#include <functional>
#include <utility>
#include <gtest/gtest.h>
#include <vector>

namespace talvex::test {

struct FitScreen {
    const char* Name;
    QRect WorkArea;
};
inline const FitScreen kFitScreens[] = {
    {"1366x768", QRect(0, 0, 1366, 768 - 40)},
    {"1280x1024", QRect(0, 0, 1280, 1024 - 40)},
};
inline const QMargins kFitFrame(4, 30, 4, 4);

struct FormFitCase {
    const char* Name;            // objectName of the window checked
    std::function<void()> Open;  // opens it as the program does
    // The forms shown on the way to it, by objectName, each with the step
    // that opens the next one from it (each is checked too, then cancelled).
    std::vector<std::pair<QString, std::function<void(TForm&)>>> Way = {};
    // A value saved in it shows again when Open opens it again (the form
    // prober's; false for a dialog whose values go back to its caller).
    bool Keeps = true;
    // Boxes whose value orders the rows the form is opened on (a supplier
    // condition's type): changed, the form opened again stands on another
    // row, and what was saved is not looked for there.
    QStringList Reorders = {};
    // A dialog whose values go back to the form on the way that opened it,
    // which gives them to it when it opens it again: what was saved is
    // looked for then (the form prober's).
    bool HandsBack = false;
    // A dialog that makes something of its values (a copy under a new code,
    // a new row of the form that opened it): after each OK, given that form
    // (null when none), a box and what it showed, what is wrong with what it
    // made ("no glass of code «X»"), or nothing (the form prober's).
    std::function<QString(TForm* Caller, const QString& Box, const QString& Shown)> Made = {};
    // Given to the form as each opening starts: the values a new row needs
    // to be saved (its code), so that a form that opens empty saves as it
    // opened and what is typed then is stored (the form prober's; it first
    // presses "Guardar" on the form as it opened, which must say why not).
    std::function<void(TForm&)> Fill = {};
};

// Checks the windows it is given against one screen; as the modal runner it
// checks each form it runs and cancels it.
class FitCheck : public ModalRunner {
public:
    explicit FitCheck(const FitScreen& screen, const FormFitCase* fitCase = nullptr) : FScreen(screen), FCase(fitCase) {}

    int Run(TForm& form) override
    {
        form.show();
        QApplication::processEvents();
        Check(form);
        if (FCase)
            for (const auto& [name, step] : FCase->Way)
                if (name == form.objectName() && form.objectName() != QLatin1String(FCase->Name)) {
                    Guard::run([&] { step(form); });
                    break;
                }
        // A question on the way to the form is answered yes.
        if (FCase && form.objectName() == QLatin1String("DlgConfirmation_Form")
            && form.objectName() != QLatin1String(FCase->Name))
            form.SetModalResult(mrOk);
        if (form.ModalResult() == mrNone)
            form.SetModalResult(mrCancel);
        form.hide();
        return mrCancel;
    }

    void Check(QWidget& w)
    {
        Seen << w.objectName();
        const QString where = w.objectName() + QStringLiteral(" on ") + QLatin1String(FScreen.Name) + QStringLiteral(": ");
        const QRect frame = w.geometry().marginsAdded(kFitFrame);
        if (!FScreen.WorkArea.contains(frame))
            Failures << where + QStringLiteral("frame %1,%2 %3x%4 outside the work area")
                                    .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
        for (QWidget* b : w.findChildren<QWidget*>()) {
            if (b->window() != &w || !b->isVisible() || !(qobject_cast<TMyButton*>(b) || qobject_cast<QAbstractButton*>(b)))
                continue;
            const QRect inForm(b->mapTo(&w, QPoint(0, 0)), b->size());
            if (closes(b)) {
                if (b->visibleRegion().boundingRect() != b->rect() || !w.rect().contains(inForm))
                    Failures << where + b->objectName() + QStringLiteral(" is not wholly visible");
            } else if (!inScrollArea(b, &w) && !w.rect().contains(inForm)) {
                Failures << where + b->objectName() + QStringLiteral(" lies outside the window");
            }
        }
    }

    QStringList Seen;
    QStringList Failures;

private:
    static bool closes(QWidget* b)
    {
        auto* mine = qobject_cast<TMyButton*>(b);
        return mine && (mine->ModalResult() != mrNone || mine->Default() || mine->Cancel());
    }
    static bool inScrollArea(QWidget* b, QWidget* window)
    {
        for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QScrollArea*>(p))
                return true;
        return false;
    }
    FitScreen FScreen;
    const FormFitCase* FCase;
};

// The check for windows that are not modal forms (a case calls it on the
// window it shows).
inline FitCheck*& CurrentFitCheck()
{
    static FitCheck* check = nullptr;
    return check;
}
inline QWidget* ShownWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}
inline void CheckShownWindow(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    ASSERT_NE(CurrentFitCheck(), nullptr);
    QApplication::processEvents();
    CurrentFitCheck()->Check(*w);
}

// A window the program shows without running it modally (a splash, the
// window of a long operation), seen as it is shown while Open runs: Seen is
// called with each top-level window named Name.  Modal forms are left to the
// runner.
class ShownWindowWatch : public QObject {
public:
    ShownWindowWatch(const QString& name, std::function<void(QWidget&)> seen) : FName(name), FSeen(std::move(seen))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ShownWindowWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    ShownWindowWatch(const ShownWindowWatch&) = delete;
    ShownWindowWatch& operator=(const ShownWindowWatch&) = delete;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType() || o->objectName() != FName)
            return false;
        auto* w = static_cast<QWidget*>(o);
        const auto* modal = qobject_cast<TForm*>(w);
        if (w->isWindow() && !(modal && modal->IsRunningModal()))
            FSeen(*w);
        return false;
    }

private:
    QString FName;
    std::function<void(QWidget&)> FSeen;
};

// Every case on every screen.
inline void ExpectFormsFit(const std::vector<FormFitCase>& cases)
{
    for (const FitScreen& screen : kFitScreens) {
        General::Screen_SetWorkAreaOverride(screen.WorkArea);
        FormRuntime::SetFrameMarginsOverride(kFitFrame);
        for (const FormFitCase& c : cases) {
            auto check = std::make_shared<FitCheck>(screen, &c);
            auto reporter = std::make_shared<RecordingReporter>();
            auto oldRunner = FormRuntime::SetModalRunner(check);
            auto oldReporter = Guard::setReporter(reporter);
            CurrentFitCheck() = check.get();
            {
                const ShownWindowWatch shown(QLatin1String(c.Name), [&](QWidget& w) { check->Check(w); });
                Guard::run(c.Open);
            }
            CurrentFitCheck() = nullptr;
            FormRuntime::SetModalRunner(oldRunner);
            Guard::setReporter(oldReporter);
            EXPECT_TRUE(check->Seen.contains(QLatin1String(c.Name)))
                << c.Name << " was not shown on " << screen.Name << "; shown: "
                << check->Seen.join(QStringLiteral(", ")).toStdString()
                << "; reported: " << reporter->messages.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(check->Failures.isEmpty()) << check->Failures.join(QLatin1Char('\n')).toStdString();
        }
        FormRuntime::ResetFrameMarginsOverride();
        General::Screen_SetWorkAreaOverride(QRect());
    }
}

} // namespace talvex::test
