#pragma once
// Test helpers: a modal runner driven by scripts, a recording reporter
// installed for one test, and a clock the test ticks by hand.
#include "controls/dialogs/DlgRetry.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "platform/base/Guard.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <deque>
#include <functional>
#include <memory>

namespace talvex::test {

// Shows each modal form, runs the next script on it and returns its result
// (mrNone when the script left it open).  With no script left the form is
// cancelled.
class ScriptedRunner : public ModalRunner {
public:
    using Script = std::function<void(TForm&)>;
    int Run(TForm& form) override
    {
        ++Runs;
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        if (form.ModalResult() == mrNone) {
            if (!Scripts.empty()) {
                Script script = std::move(Scripts.front());
                Scripts.pop_front();
                script(form);
            } else {
                form.SetModalResult(mrCancel);
            }
        }
        StillOpenAfterScript = form.ModalResult() == mrNone;
        form.hide();
        return form.ModalResult();
    }
    std::deque<Script> Scripts;
    int Runs = 0;
    bool StillOpenAfterScript = false;
};

// Installs a scripted runner and a recording reporter for the scope.
class DialogScope {
public:
    DialogScope()
        : Runner(std::make_shared<ScriptedRunner>()), Reporter(std::make_shared<RecordingReporter>())
    {
        FOldRunner = FormRuntime::SetModalRunner(Runner);
        FOldReporter = Guard::setReporter(Reporter);
    }
    ~DialogScope()
    {
        FormRuntime::SetModalRunner(FOldRunner);
        Guard::setReporter(FOldReporter);
    }
    void Then(ScriptedRunner::Script script) { Runner->Scripts.push_back(std::move(script)); }

    std::shared_ptr<ScriptedRunner> Runner;
    std::shared_ptr<RecordingReporter> Reporter;

private:
    std::shared_ptr<ModalRunner> FOldRunner;
    std::shared_ptr<talvex::Reporter> FOldReporter;
};

// A clock ticked by the test: every retry form created in the scope
// registers its tick here.
class FakeClock {
public:
    class Ticker : public SecondTicker {
    public:
        explicit Ticker(FakeClock* clock) : FClock(clock) {}
        void Start(std::function<void()> tick) override
        {
            FTick = std::move(tick);
            FClock->FCurrent = this;
        }
        void Stop() override
        {
            FTick = nullptr;
            if (FClock->FCurrent == this)
                FClock->FCurrent = nullptr;
        }
        ~Ticker() override { Stop(); }
        std::function<void()> FTick;

    private:
        FakeClock* FClock;
    };

    FakeClock()
    {
        FOld = DlgRetry_SetTickerFactory([this] { return std::make_unique<Ticker>(this); });
    }
    ~FakeClock() { DlgRetry_SetTickerFactory(FOld); }
    // One second passes.
    void Tick()
    {
        if (FCurrent && FCurrent->FTick)
            FCurrent->FTick();
    }
    bool Running() const { return FCurrent != nullptr; }

private:
    Ticker* FCurrent = nullptr;
    SecondTickerFactory FOld;
};

// What a refusal made while act ran said, beside its control (the tool tip)
// or in the status line of window; empty when nothing was said.
inline QString SaidWhy(QWidget* window, const std::function<void()>& act)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<a tool tip stays shown>");
    const QString before = window ? General::Form_StatusText(window) : QString();
    act();
    if (QToolTip::isVisible())
        return QToolTip::text();
    const QString after = window ? General::Form_StatusText(window) : QString();
    return after != before ? after : QString();
}

template <class T>
T* Find(QWidget& form, const char* name)
{
    return form.findChild<T*>(QString::fromLatin1(name));
}

} // namespace talvex::test
