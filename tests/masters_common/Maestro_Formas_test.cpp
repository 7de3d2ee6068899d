// The button rows and bar buttons the master forms and dialogs share: the
// record forms' bar, the dialogs' foot row and the flat glyph buttons.
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "masters_common/Maestro_Formas.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// The row of a button panel: a stretch, then Save, then Exit.
void esperaFila(TMyPanel* Panel, TMyButton* Save, TMyButton* Exit)
{
    auto* fila = qobject_cast<QHBoxLayout*>(Panel->layout());
    ASSERT_NE(fila, nullptr);
    ASSERT_EQ(fila->count(), 3);
    EXPECT_NE(fila->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(fila->itemAt(1)->widget(), Save);
    EXPECT_EQ(fila->itemAt(2)->widget(), Exit);
    EXPECT_EQ(Panel->objectName(), QStringLiteral("PanelBotones"));
    EXPECT_EQ(Save->objectName(), QStringLiteral("Button_Save"));
    EXPECT_EQ(Exit->objectName(), QStringLiteral("Button_Exit"));
}

} // namespace

TEST(MaestroFormas, TheRecordBarKeepsItsHeightAndItsMargins)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    TMyButton* save = nullptr;
    TMyButton* exit = nullptr;
    TMyPanel* panel = MaestroFormas::BarraBotones(&form, layout, save, exit);
    ASSERT_NE(panel, nullptr);
    esperaFila(panel, save, exit);
    EXPECT_EQ(layout->itemAt(layout->count() - 1)->widget(), panel);
    EXPECT_EQ(panel->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(panel->layout()->contentsMargins(), QMargins(8, 6, 8, 6));
}

TEST(MaestroFormas, TheDialogFootRowHasNoPolicyOrMarginsOfItsOwn)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    TMyButton* save = nullptr;
    TMyButton* exit = nullptr;
    TMyPanel* panel = MaestroFormas::PieBotones(&form, layout, save, exit);
    ASSERT_NE(panel, nullptr);
    esperaFila(panel, save, exit);
    EXPECT_EQ(layout->itemAt(layout->count() - 1)->widget(), panel);
    // A plain panel in a form, for the defaults.
    QWidget otraForma;
    auto* otro = new TMyPanel(&otraForma);
    auto* otra = new QHBoxLayout(otro);
    EXPECT_EQ(panel->sizePolicy(), otro->sizePolicy());
    EXPECT_EQ(panel->layout()->contentsMargins(), otra->contentsMargins());
    // In the panel style: the button face, fading upwards.
    EXPECT_EQ(panel->Color(), panel->palette().color(QPalette::Button));
    EXPECT_EQ(panel->GradientType(), mpgtHorizontalEndUp);
}

TEST(MaestroFormas, ABarButtonIsFlatOutOfTheTabOrderWithItsGlyphAndHint)
{
    QWidget form;
    QToolButton* t = MaestroFormas::BotonBarra(&form, QStringLiteral("Grid_Button_Add"), "ADD",
                                               QStringLiteral("Pulse para añadir"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), &form);
    EXPECT_EQ(t->objectName(), QStringLiteral("Grid_Button_Add"));
    EXPECT_TRUE(t->autoRaise());
    EXPECT_EQ(t->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(t->toolTip(), QStringLiteral("Pulse para añadir"));
    EXPECT_FALSE(t->icon().isNull());
    EXPECT_TRUE(t->text().isEmpty());
}
