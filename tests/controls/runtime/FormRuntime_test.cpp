/*
 * Forms are driven here without a person at the keyboard. A step queued with DialogScope's Then is
 * handed the form once ShowModal has shown it, so keys, clicks and the modal result happen inside
 * the modal run; it has to be queued before ShowModal is called. Tests about focus and mouse
 * blocking show an ordinary active window instead and send input to it. Counters and a trace list
 * record which handlers ran, and refusals are read from the recording reporter, the status line or
 * the tool tip.
 */
#include "ControlsTestSupport.h"

#include "controls/dialogs/DlgWorking.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/inputs/MyButton.h"
#include "platform/base/Exceptions.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace talvex;
using talvex::test::DialogScope;

namespace {

// Appends a word to the test's list from each life-cycle hook. The list belongs to the test and
// has to outlive the form, since the destroy hook still writes to it.
class TracingForm : public TForm {
public:
    explicit TracingForm(QStringList* trace) : FTrace(trace) {}
    void Form_OnCreate() override { FTrace->append("create"); }
    void Form_OnShow() override { FTrace->append("show"); }
    void Form_OnHide() override { FTrace->append("hide"); }
    void Form_OnDestroy() override { FTrace->append("destroy"); }
    bool Form_OnCloseQuery(int result) override
    {
        // The result asked for goes into the trace, so mrOk shows up as "query 1".
        FTrace->append(QStringLiteral("query %1").arg(result));
        return AllowClose;
    }
    // The answer the close query gives. It is public so that a step can refuse first and allow
    // later in the same run.
    bool AllowClose = true;

private:
    QStringList* FTrace;
};

// An edit form: an edit whose check refuses an empty text, a second edit, a
// default save button and a pure cancel button.
struct EditForm : TForm {
    EditForm()
    {
        setObjectName("EditForm");
        auto* layout = new QVBoxLayout(this);
        // Qt's tab order follows the order of creation, so Tab in this edit leads to EdNombre,
        // which the focus tests count on.
        EdCodigo = new QLineEdit(this);
        EdCodigo->setObjectName("EdCodigo");
        EdNombre = new QLineEdit(this);
        EdNombre->setObjectName("EdNombre");
        Button_Save = new TMyButton(this);
        Button_Save->setObjectName("Button_Save");
        Button_Save->SetCaption("Guardar");
        Button_Save->SetDefault(true);
        Button_Save->SetModalResult(mrOk);
        Button_Save->SetOnClick([this] { ++Saves; });
        Button_Exit = new TMyButton(this);
        Button_Exit->setObjectName("Button_Exit");
        Button_Exit->SetCaption("Salir");
        Button_Exit->SetCancel(true);
        Button_Exit->SetModalResult(mrCancel);
        Button_Exit->SetOnClick([this] { ++Exits; });
        for (QWidget* w : {static_cast<QWidget*>(EdCodigo), static_cast<QWidget*>(EdNombre),
                           static_cast<QWidget*>(Button_Save), static_cast<QWidget*>(Button_Exit)})
            layout->addWidget(w);
        // The count goes up before the check can throw, so refused attempts are counted too. Text
        // of blanks alone is trimmed to nothing and refused like an empty one.
        General::Control_SetExitCheck(EdCodigo, [this] {
            ++Checks;
            General::Control_AbortIf(EdCodigo, EdCodigo->text().trimmed().isEmpty());
        });
    }
    QLineEdit* EdCodigo;
    QLineEdit* EdNombre;
    TMyButton* Button_Save;
    TMyButton* Button_Exit;
    int Saves = 0;
    int Exits = 0;
    int Checks = 0;
};

// A widget has the keyboard focus only while its window is active, so tests that ask hasFocus
// start here. A failed ASSERT leaves this helper alone, not the test that called it.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST(FormRuntime, RunsTheLifeCycleInOrderThroughTheInjectedRunner)
{
    DialogScope scope;
    QStringList trace;
    scope.Then([&](TForm& form) {
        trace.append("run");
        form.SetModalResult(mrOk);
    });
    {
        // The inner block destroys the form before the trace is compared. That is how "destroy"
        // comes after "result": ShowModal hides the form but leaves it alive for its owner.
        auto form = Form_Create<TracingForm>(&trace);
        EXPECT_EQ(form->ShowModal(), mrOk);
        trace.append("result");
    }
    EXPECT_EQ(trace, QStringList({"create", "show", "run", "query 1", "hide", "result", "destroy"}));
}

TEST(FormRuntime, ACloseQueryThatRefusesKeepsTheFormOpen)
{
    DialogScope scope;
    QStringList trace;
    auto form = Form_Create<TracingForm>(&trace);
    form->AllowClose = false;
    scope.Then([&](TForm& f) {
        f.SetModalResult(mrOk);
        // A refused result does not linger: it is back to mrNone, and the next SetModalResult asks
        // the query afresh.
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.isVisible());
        static_cast<TracingForm&>(f).AllowClose = true;
        f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST(FormRuntime, EnterAndEscPressTheDefaultAndCancelButtonsFromAnEdit)
{
    DialogScope scope;
    auto form = Form_Create<EditForm>();
    // With a text in the edit its exit check passes, so the default button is free to take the
    // focus and run its click.
    form->EdCodigo->setText("A1");
    scope.Then([](TForm& f) {
        auto& e = static_cast<EditForm&>(f);
        e.EdNombre->setFocus();
        QTest::keyClick(e.EdNombre, Qt::Key_Return);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->Saves, 1);

    // The same form is run a second time with a new step. The mrOk of the first run does not carry
    // over, and Esc ends this one with mrCancel.
    scope.Then([](TForm& f) {
        auto& e = static_cast<EditForm&>(f);
        e.EdNombre->setFocus();
        QTest::keyClick(e.EdNombre, Qt::Key_Escape);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(form->Exits, 1);
}

TEST(FormRuntime, DefaultAndCancelButtonsStepAsideForGridsAndMemos)
{
    DialogScope scope;
    auto form = Form_Create<EditForm>();
    form->EdCodigo->setText("A1");
    auto* memo = new QPlainTextEdit(form.get());
    memo->setObjectName("Memo");
    auto* grid = new QTableWidget(3, 2, form.get());
    grid->setObjectName("Grid");
    form->layout()->addWidget(memo);
    form->layout()->addWidget(grid);
    scope.Then([&](TForm& f) {
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Escape);
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Escape);
        // Two Enters and two Escs have gone by without ending the form. The step then returns
        // without setting a result, and ShowModal answers mrNone.
        EXPECT_EQ(f.ModalResult(), mrNone);
    });
    EXPECT_EQ(form->ShowModal(), mrNone);
    EXPECT_EQ(form->Saves, 0);
    EXPECT_EQ(form->Exits, 0);
    EXPECT_EQ(memo->toPlainText(), "\n"); // the memo kept its Enter
}

TEST(FormRuntime, AFailingExitCheckKeepsTheFocusOnTabClickAndDefaultButton)
{
    // Shown as a plain window, outside any modal run, so no DialogScope is needed. EdCodigo starts
    // empty, which makes its check refuse.
    EditForm form;
    showActive(form);
    form.EdCodigo->setFocus();
    ASSERT_TRUE(form.EdCodigo->hasFocus());

    QTest::keyClick(form.EdCodigo, Qt::Key_Tab);
    EXPECT_TRUE(form.EdCodigo->hasFocus());
    // A click as the window system delivers it.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      form.EdNombre->mapTo(&form, form.EdNombre->rect().center()));
    EXPECT_TRUE(form.EdCodigo->hasFocus());
    // The default button cannot take the focus, so its click does nothing.
    form.Button_Save->Click();
    EXPECT_EQ(form.Saves, 0);
    EXPECT_TRUE(form.EdCodigo->hasFocus());
    // Tab, the mouse click and the button's click each try to leave the edit, so three checks are
    // the least expected; more than one check per attempt is allowed.
    EXPECT_GE(form.Checks, 3);

    form.EdCodigo->setText("A1");
    QTest::keyClick(form.EdCodigo, Qt::Key_Tab);
    EXPECT_TRUE(form.EdNombre->hasFocus());
}

TEST(FormRuntime, APureCancelButtonRunsWithoutTheExitCheck)
{
    DialogScope scope;
    auto form = Form_Create<EditForm>();
    scope.Then([](TForm& f) {
        auto& e = static_cast<EditForm&>(f);
        // The edit is empty, so its check would refuse if it were asked. Checks staying at 0 below
        // shows that it was not even run, rather than run and overruled.
        e.EdCodigo->setFocus();
        QTest::mouseClick(e.Button_Exit, Qt::LeftButton);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(form->Exits, 1);
    EXPECT_EQ(form->Checks, 0);
}

TEST(FormRuntime, AbortIfSelectsNestedTabPagesAndFocusesTheControl)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* outer = new QTabWidget(&window);
    layout->addWidget(outer);
    // The edit sits two levels deep, on the second page of the inner tabs, which are themselves on
    // the third outer page. Reaching it has to switch outer to index 2 and inner to index 1.
    QWidget* pages[3];
    // The loop variable is a reference to the pointer, so the new pages are stored in the array;
    // pages[2] is used just below.
    for (auto*& page : pages) {
        page = new QWidget;
        outer->addTab(page, "p");
    }
    auto* inner = new QTabWidget(pages[2]);
    (new QVBoxLayout(pages[2]))->addWidget(inner);
    auto* first = new QWidget;
    auto* second = new QWidget;
    inner->addTab(first, "a");
    inner->addTab(second, "b");
    auto* edit = new QLineEdit(second);
    showActive(window);
    ASSERT_EQ(outer->currentIndex(), 0);

    // The exception comes after the work: by the time it is caught the pages have been switched
    // and the edit has the focus.
    EXPECT_THROW(General::Control_AbortIf(edit, true), EAbort);
    EXPECT_EQ(outer->currentIndex(), 2);
    EXPECT_EQ(inner->currentIndex(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_NO_THROW(General::Control_AbortIf(edit, false));
}

TEST(FormRuntime, AbortIfIgnoresControlsTheUserCannotReach)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* disabled = new QLineEdit(&window);
    disabled->setEnabled(false);
    auto* hidden = new QLineEdit(&window);
    hidden->hide();
    auto* readOnly = new QLineEdit(&window);
    readOnly->setReadOnly(true);
    layout->addWidget(disabled);
    layout->addWidget(readOnly);
    window.show();
    // The condition is true for all three, and still nothing is thrown: a user could not correct a
    // control that is disabled, hidden or read-only, so the check lets it pass.
    for (QWidget* control : {static_cast<QWidget*>(disabled), static_cast<QWidget*>(hidden),
                             static_cast<QWidget*>(readOnly)})
        EXPECT_NO_THROW(General::Control_AbortIf(control, true));
    // No control at all is a different case from one out of reach, and aborts.
    EXPECT_THROW(General::Control_AbortIf(nullptr, true), EAbort);
    try {
        // The read-only control makes this call return quietly. Had it thrown, the message caught
        // below would be "x" and the comparison would fail.
        General::Control_Error(readOnly, "x");
        General::Control_Error(nullptr, "Falta el código");
        FAIL();
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), "Falta el código");
    }
}

TEST(FormRuntime, ExceptionsInAClickReachTheReporterAndSilentAbortsDoNot)
{
    DialogScope scope;
    QWidget window;
    auto* button = new TMyButton(&window);
    showActive(window);
    button->SetOnClick([] { throw EMessageAbort("No se puede borrar"); });
    QTest::mouseClick(button, Qt::LeftButton);
    button->SetOnClick([] { throw EAbort(); });
    QTest::mouseClick(button, Qt::LeftButton);
    // Two clicks threw and one message arrived. The silent abort did not reach the reporter, and
    // neither exception escaped from mouseClick.
    EXPECT_EQ(scope.Reporter->messages, QStringList({"No se puede borrar"}));
}

TEST(FormRuntime, TheProgressWindowBlocksInputToOtherWindows)
{
    QWidget window;
    auto* button = new QPushButton("x", &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    showActive(window);
    {
        // The block bounds the life of the progress window: its destructor lifts the modal state,
        // and the click after the block gets through.
        TDlgWorking working("Reindexando", true, nullptr);
        ASSERT_TRUE(working.Form() && working.Form()->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), working.Form());
        // Input as the window system delivers it (the modal check lives there).
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QApplication::processEvents();
        EXPECT_EQ(clicks, 0);
        working.SetPosition(40);
        EXPECT_EQ(working.Position(), 40);
        working.SetSubTitle("Tabla PERFILES");
        EXPECT_EQ(working.SubTitle(), "Tabla PERFILES");
    }
    QApplication::processEvents();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    QApplication::processEvents();
    // Exactly one: the click made while the window was up was dropped, not kept back and delivered
    // later.
    EXPECT_EQ(clicks, 1);
}

TEST(FormRuntime, TheProgressWindowIgnoresPositionsWithoutAProgressBar)
{
    TDlgWorking working("Copiando", false);
    working.SetPosition(50);
    EXPECT_EQ(working.Position(), 0);
    // isVisibleTo tells whether the bar would show along with its form, so the answer does not
    // depend on the form being on the screen.
    EXPECT_FALSE(working.ProgressBar()->isVisibleTo(working.Form()));
    working.SetUsePosition(true);
    working.SetPosition(50);
    EXPECT_EQ(working.Position(), 50);
    EXPECT_EQ(working.Title(), "Copiando");
}

// A control's hint is its tool tip; whether it shows is the program's hint
// setting, asked each time one would show, in every window (no form does it
// itself); without the setting installed hints show.
TEST(FormRuntime, HintsShowAsToolTipsByTheSetting)
{
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* boton = new QPushButton(QStringLiteral("+"), &form);
    boton->setToolTip(QStringLiteral("Pulse para añadir un registro (<Ins>)"));
    layout->addWidget(boton);
    QWidget suelto;   // a window that is no form
    suelto.setToolTip(QStringLiteral("Sin forma"));
    form.show();
    suelto.show();
    // Plays the mouse resting on a widget and returns the tip that appears, or an empty string
    // when none does.
    const auto reposa = [](QWidget* w) {
        QToolTip::hideText();
        // hideText may take a moment to act, and a tip left from the call before would be read as
        // a new one. The marker text returned on a timeout matches none of the expected values.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("<sigue a la vista>");
        const QPoint centro = w->rect().center();
        QHelpEvent e(QEvent::ToolTip, centro, w->mapToGlobal(centro));
        QApplication::sendEvent(w, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    bool mostrar = true;
    // The setting reads mostrar by reference, so changing the variable is enough to change the
    // answer. It has to be replaced before the test ends, as the variable goes with it.
    const auto antes = FormRuntime::SetHintsShown([&] { return mostrar; });
    EXPECT_EQ(reposa(boton), QStringLiteral("Pulse para añadir un registro (<Ins>)"));
    mostrar = false;
    EXPECT_EQ(reposa(boton), QString());
    EXPECT_EQ(reposa(&suelto), QString());
    FormRuntime::SetHintsShown(nullptr);
    EXPECT_TRUE(FormRuntime::HintsShown());
    EXPECT_EQ(reposa(&suelto), QStringLiteral("Sin forma"));
    FormRuntime::SetHintsShown(antes);
    QToolTip::hideText();
}

// A refusal says why without a modal box: in the window's status line, which
// empties once the focus leaves the refused control for another; a window
// without one shows the reason beside the control.
TEST(FormRuntime, ARefusalSaysWhyInTheStatusLine)
{
    DialogScope scope;
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* ancho = new QLineEdit(&form);
    auto* alto = new QLineEdit(&form);
    auto* estado = new QLabel(&form);
    layout->addWidget(ancho);
    layout->addWidget(alto);
    layout->addWidget(estado);
    General::Form_SetStatusLine(&form, estado);
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    // The focus starts on the other edit, so that setting it on ancho below is a real entry and
    // Tab a real attempt to leave.
    alto->setFocus();
    QApplication::processEvents();
    General::Control_SetExitCheck(ancho, [ancho] {
        // Anything but exactly "1200" is refused: "abc" keeps the focus and fills the status line,
        // "1200" lets Tab through and the line empties.
        General::Control_RefuseIf(ancho, ancho->text() != QLatin1String("1200"), QStringLiteral("«Ancho»: no."));
    });
    ancho->setFocus();
    ancho->setText(QStringLiteral("abc"));
    QTest::keyClick(ancho, Qt::Key_Tab);
    EXPECT_TRUE(ancho->hasFocus());
    EXPECT_EQ(General::Form_StatusText(&form), QStringLiteral("«Ancho»: no."));
    EXPECT_TRUE(scope.Reporter->messages.isEmpty());   // no box
    // No form was run modally either, so the refusal opened no dialog by that way.
    EXPECT_EQ(scope.Runner->Runs, 0);
    ancho->setText(QStringLiteral("1200"));
    QTest::keyClick(ancho, Qt::Key_Tab);
    EXPECT_TRUE(alto->hasFocus());
    EXPECT_EQ(General::Form_StatusText(&form), QString());

    // Without a status line: beside the control.
    TForm otra;
    auto* l2 = new QVBoxLayout(&otra);
    auto* campo = new QLineEdit(&otra);
    l2->addWidget(campo);
    otra.show();
    // Unlike RefuseIf this takes no condition: it shows the reason and throws the silent abort,
    // which keeps the reporter from repeating it.
    EXPECT_THROW(General::Control_Refuse(campo, QStringLiteral("Escriba un número.")), EAbort);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Escriba un número."));
    EXPECT_EQ(General::Form_StatusText(&otra), QString());
    // Tool tips are shared by the whole application, so this one is taken away before the next
    // test looks.
    QToolTip::hideText();
}

// Refused from elsewhere (a save button had the focus), the reason beside the
// control stays once the focus is back on the control.
TEST(FormRuntime, ARefusalFromAButtonKeepsItsReasonBesideTheControl)
{
    DialogScope scope;
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* campo = new QLineEdit(&form);
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), &form);
    layout->addWidget(campo);
    layout->addWidget(guardar);
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    guardar->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(guardar->hasFocus());
    QToolTip::hideText();
    // Starting with no tip in sight makes sure that the one found later comes from this refusal.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    EXPECT_THROW(General::Control_Refuse(campo, QStringLiteral("Escriba un importe.")), EAbort);
    // The refusal itself moves the focus from the button to the edit. Qt takes a tool tip down
    // when the focus changes, so the reason has to outlast that move to be seen.
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Escriba un importe."));
    QToolTip::hideText();
}
