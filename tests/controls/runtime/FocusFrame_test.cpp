// The frame that marks the grid with the focus and hands it the roles of
// Enter and Esc.
#include "ControlsTestSupport.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/General_Style.h"
#include "platform/base/Exceptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

void Foco(QWidget* w, QEvent::Type Tipo, Qt::FocusReason Razon)
{
    QFocusEvent e(Tipo, Razon);
    QApplication::sendEvent(w, &e);
}

// The window made the active one (the platform takes a moment).
void Activa(QWidget& ventana)
{
    ventana.show();
    ventana.activateWindow();
    QApplication::setActiveWindow(&ventana);
    QElapsedTimer espera;
    espera.start();
    while (!ventana.isActiveWindow() && espera.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
}

// A form: a code edit, a grid in a framed panel, Save and Exit styled as
// every form's pair, its flag and a count of the grid's entries.
struct Forma {
    QWidget Ventana;
    QLineEdit* Codigo = new QLineEdit(&Ventana);
    QFrame* Panel = new QFrame(&Ventana);
    QTableView* Grid = new QTableView(Panel);
    TMyButton* Save = new TMyButton(&Ventana);
    TMyButton* Exit = new TMyButton(&Ventana);
    bool Defaults = true;
    int Entradas = 0;
    TFocusFrame* Marco = nullptr;

    explicit Forma(bool ConGuardar = true)
    {
        auto* l = new QVBoxLayout(&Ventana);
        l->addWidget(Codigo);
        Panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        Panel->setLineWidth(2);
        (new QVBoxLayout(Panel))->addWidget(Grid);
        l->addWidget(Panel);
        l->addWidget(Save);
        l->addWidget(Exit);
        General::MyStyle_LoadButtons_ExitSave(Exit, Save, ConGuardar);
        Marco = new TFocusFrame(Grid, Panel, fflLine);
        Marco->SetRoles({Exit, Save, &Defaults});
        Marco->SetOnEnter([this] { ++Entradas; });
    }
    bool Marcado() const { return TFocusFrame::Marked(Panel, fflLine); }
    // Exit default, Save default, Exit cancel.
    std::tuple<bool, bool, bool> Papeles() const { return {Exit->Default(), Save->Default(), Exit->Cancel()}; }
};

} // namespace

// Entering marks and takes the roles, whatever brought the focus; a window or
// pop-up taking the focus away leaves both; any other leaving gives them back.
// The entering routine runs once an entry.
TEST(FocusFrame, TheFocusMarksThePanelAndTakesTheRolesOfEnterAndEsc)
{
    Forma f;
    EXPECT_EQ(TFocusFrame::Of(f.Grid), f.Marco);
    EXPECT_EQ(TFocusFrame::Of(f.Codigo), nullptr);
    const QColor cara = f.Panel->palette().color(QPalette::Button);
    EXPECT_FALSE(f.Marcado());
    EXPECT_EQ(f.Panel->palette().color(QPalette::WindowText), cara);
    EXPECT_EQ(f.Papeles(), std::tuple(false, true, true));

    const struct {
        QEvent::Type Tipo;
        Qt::FocusReason Razon;
        bool Dentro;
        int Entradas;
    } pasos[] = {
        {QEvent::FocusIn, Qt::TabFocusReason, true, 1},
        {QEvent::FocusOut, Qt::ActiveWindowFocusReason, true, 1},   // a dialog the grid opened
        {QEvent::FocusIn, Qt::ActiveWindowFocusReason, true, 1},    // back: no new entry
        {QEvent::FocusOut, Qt::PopupFocusReason, true, 1},          // a menu
        {QEvent::FocusOut, Qt::TabFocusReason, false, 1},
        {QEvent::FocusOut, Qt::MouseFocusReason, false, 1},
        {QEvent::FocusIn, Qt::ActiveWindowFocusReason, true, 2},    // its window back with the grid focused
        {QEvent::FocusOut, Qt::BacktabFocusReason, false, 2},
        {QEvent::FocusIn, Qt::MouseFocusReason, true, 3},
        {QEvent::FocusOut, Qt::OtherFocusReason, false, 3},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(testing::Message() << int(p.Tipo) << " " << int(p.Razon));
        Foco(f.Grid, p.Tipo, p.Razon);
        EXPECT_EQ(f.Marco->Inside(), p.Dentro);
        EXPECT_EQ(f.Marcado(), p.Dentro);
        EXPECT_EQ(f.Panel->palette().color(QPalette::WindowText), p.Dentro ? QColor(Qt::black) : cara);
        EXPECT_EQ(f.Defaults, !p.Dentro);
        EXPECT_EQ(f.Papeles(), p.Dentro ? std::tuple(false, false, false) : std::tuple(false, true, true));
        EXPECT_EQ(f.Entradas, p.Entradas);
    }
}

// The roles follow the buttons as the form enabled them: with Save disabled
// Exit takes Enter back, and a disabled Exit never takes Esc.
TEST(FocusFrame, TheRolesComeBackAsTheFormEnabledTheButtons)
{
    const struct {
        bool Guardar, Salir;
        std::tuple<bool, bool, bool> Fuera;
    } casos[] = {
        {true, true, {false, true, true}},
        {false, true, {true, false, true}},
        {true, false, {false, true, false}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Guardar << c.Salir);
        Forma f(c.Guardar);
        f.Exit->SetEnabled(c.Salir);
        Foco(f.Grid, QEvent::FocusIn, Qt::TabFocusReason);
        EXPECT_EQ(f.Papeles(), std::tuple(false, false, false));
        EXPECT_EQ(f.Save->isEnabled(), c.Guardar);
        EXPECT_EQ(f.Exit->isEnabled(), c.Salir);
        Foco(f.Grid, QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(f.Papeles(), c.Fuera);
    }
}

// The program's panel, whose margin shows round the grid, is filled: black
// on the screen while the grid has the focus, the button face otherwise.
TEST(FocusFrame, APanelOfTheProgramIsFilledInItsOwnColour)
{
    QWidget ventana;
    auto* panel = new TMyPanel(&ventana);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(2, 2, 2, 2);
    auto* grid = new QTableView(panel);
    l->addWidget(grid);
    panel->resize(200, 120);
    new TFocusFrame(grid, panel, fflFill);
    EXPECT_EQ(panel->GradientType(), mpgtNone);
    const QColor cara = panel->palette().color(QPalette::Button);
    for (bool dentro : {true, false, true}) {
        SCOPED_TRACE(dentro);
        Foco(grid, dentro ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
        const QColor esperado = dentro ? QColor(Qt::black) : cara;
        EXPECT_EQ(TFocusFrame::Marked(panel, fflFill), dentro);
        EXPECT_EQ(panel->palette().color(QPalette::Window), esperado);
        const QImage imagen = panel->grab().toImage();
        EXPECT_EQ(imagen.pixelColor(0, 0), esperado);
        EXPECT_EQ(imagen.pixelColor(1, 60), esperado);
        EXPECT_EQ(imagen.pixelColor(100, 119), esperado);
    }
}

// A control without a panel (a memo) takes the roles alone; a failing
// entering routine is reported and the control stays entered.
TEST(FocusFrame, WithoutAPanelOnlyTheRolesChangeAndAFailedEntryIsReported)
{
    test::DialogScope d;
    QWidget ventana;
    auto* memo = new QLineEdit(&ventana);
    auto* save = new TMyButton(&ventana);
    auto* exit = new TMyButton(&ventana);
    General::MyStyle_LoadButtons_ExitSave(exit, save, true);
    bool defaults = true;
    auto* marco = new TFocusFrame(memo, nullptr, fflLine);
    marco->SetRoles({exit, save, &defaults});
    marco->SetOnEnter([] { throw EMessageAbort(QStringLiteral("Clave rechazada")); });
    Foco(memo, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_TRUE(marco->Inside());
    EXPECT_FALSE(defaults);
    EXPECT_FALSE(save->Default());
    EXPECT_EQ(d.Reporter->messages, QStringList{QStringLiteral("Clave rechazada")});
    Foco(memo, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_TRUE(defaults);
    EXPECT_TRUE(save->Default());
}

// Shown windows: another window taking the focus leaves the grid entered; its
// window coming back with the focus moved elsewhere meanwhile has left it;
// coming back to the grid keeps it entered without a new entry.
TEST(FocusFrame, TheWindowComingBackTellsWhetherTheGridKeptTheFocus)
{
    Forma f;
    QWidget otra;
    Activa(f.Ventana);
    f.Grid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(f.Marco->Inside());

    Activa(otra);
    ASSERT_FALSE(f.Ventana.isActiveWindow());
    EXPECT_TRUE(f.Marcado());
    Activa(f.Ventana);
    EXPECT_TRUE(f.Grid->hasFocus());
    EXPECT_TRUE(f.Marcado());
    EXPECT_FALSE(f.Defaults);
    EXPECT_EQ(f.Entradas, 1);

    Activa(otra);
    f.Codigo->setFocus(Qt::OtherFocusReason);   // while its window is away
    EXPECT_TRUE(f.Marcado());
    Activa(f.Ventana);
    EXPECT_TRUE(f.Codigo->hasFocus());
    EXPECT_FALSE(f.Marcado());
    EXPECT_TRUE(f.Defaults);
    EXPECT_EQ(f.Papeles(), std::tuple(false, true, true));
}
