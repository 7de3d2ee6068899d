// The frame that marks which grid of a journal form has the focus.
#include "journal/Diario_Formas.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

void Foco(QWidget* w, QEvent::Type Tipo, Qt::FocusReason Razon)
{
    QFocusEvent e(Tipo, Razon);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Black while the grid has the focus, the button face once it leaves; a
// window or a pop-up taking the focus away leaves it marked, and the window
// coming back with the grid as its focus marks it.
TEST(DiarioFormas, TheFrameMarksTheGridWithTheFocus)
{
    QWidget ventana;
    auto* grid = new QTableView;
    QFrame* panel = Diario_MarcoFoco(&ventana, grid, QStringLiteral("Lineas_PanelGrid"));
    EXPECT_EQ(panel->objectName(), QStringLiteral("Lineas_PanelGrid"));
    EXPECT_EQ(grid->parentWidget(), panel);
    EXPECT_EQ(panel->frameShape(), QFrame::Box);
    EXPECT_EQ(panel->lineWidth(), 2);
    const QColor cara = panel->palette().color(QPalette::Button);
    EXPECT_FALSE(Diario_MarcoFoco_Marcado(panel));
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), cara);

    const struct {
        QEvent::Type Tipo;
        Qt::FocusReason Razon;
        bool Marcado;
    } pasos[] = {
        {QEvent::FocusIn, Qt::TabFocusReason, true},
        {QEvent::FocusOut, Qt::ActiveWindowFocusReason, true},   // another window
        {QEvent::FocusOut, Qt::PopupFocusReason, true},          // a menu
        {QEvent::FocusOut, Qt::TabFocusReason, false},
        {QEvent::FocusIn, Qt::ActiveWindowFocusReason, true},    // its window back
        {QEvent::FocusOut, Qt::BacktabFocusReason, false},
        {QEvent::FocusIn, Qt::MouseFocusReason, true},
        {QEvent::FocusOut, Qt::MouseFocusReason, false},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(testing::Message() << int(p.Tipo) << " " << int(p.Razon));
        Foco(grid, p.Tipo, p.Razon);
        EXPECT_EQ(Diario_MarcoFoco_Marcado(panel), p.Marcado);
        EXPECT_EQ(panel->palette().color(QPalette::WindowText), p.Marcado ? QColor(Qt::black) : cara);
    }
}

// Each frame watches its own grid only.
TEST(DiarioFormas, TwoFramesEachFollowTheirGrid)
{
    QWidget ventana;
    auto* a = new QTableView;
    auto* b = new QLineEdit;
    QFrame* pa = Diario_MarcoFoco(&ventana, a, QStringLiteral("A"));
    QFrame* pb = Diario_MarcoFoco(&ventana, b, QStringLiteral("B"));
    Foco(a, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_TRUE(Diario_MarcoFoco_Marcado(pa));
    EXPECT_FALSE(Diario_MarcoFoco_Marcado(pb));
    Foco(a, QEvent::FocusOut, Qt::TabFocusReason);
    Foco(b, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_FALSE(Diario_MarcoFoco_Marcado(pa));
    EXPECT_TRUE(Diario_MarcoFoco_Marcado(pb));
}
