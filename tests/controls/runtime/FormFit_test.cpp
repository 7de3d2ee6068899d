// How a window gets its size and place: within the work area less the frame,
// centred on its owner, kept inside; content that does not fit scrolls with
// its button rows (and tab bars) left in view; minimums give way.
#include "ControlsTestSupport.h"

#include "controls/runtime/FormFit.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace talvex;

namespace {

// A work area of 1280 x 984 (a 40-pixel panel) and a frame of a 30-pixel
// title bar and 4-pixel borders: the room is 1272 x 950 at (4, 30).
struct Screen {
    Screen(QRect workArea = QRect(0, 0, 1280, 984))
    {
        General::Form_GetScale(FNum, FDen);
        FDesign = General::Form_GetDesignSize();
        General::Form_SetScale(100, 100);
        General::Screen_SetWorkAreaOverride(workArea);
        FormRuntime::SetFrameMarginsOverride(QMargins(4, 30, 4, 4));
    }
    ~Screen()
    {
        General::Form_SetScale(FNum, FDen);
        General::Form_SetDesignSize(FDesign.width(), FDesign.height());
        General::Screen_SetWorkAreaOverride(QRect());
        FormRuntime::ResetFrameMarginsOverride();
    }
    int FNum = 100, FDen = 100;
    QSize FDesign;
};

const QRect kRoom(4, 30, 1272, 950);

TMyButton* closingButton(QWidget* parent, const char* name, int result)
{
    auto* b = new TMyButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetModalResult(result);
    b->setMinimumSize(120, 40);
    return b;
}

// A form of `rows` labelled edits of 40 pixels each, then a row of buttons.
void fillTall(TForm& form, int rows)
{
    auto* layout = new QVBoxLayout(&form);
    for (int i = 0; i < rows; ++i) {
        auto* e = new QLineEdit(&form);
        e->setObjectName(QStringLiteral("Ed%1").arg(i));
        e->setMinimumHeight(40);
        layout->addWidget(e);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closingButton(&form, "ButtonSave", mrOk));
    buttons->addWidget(closingButton(&form, "ButtonExit", mrCancel));
    layout->addLayout(buttons);
}

bool insideScrollArea(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QScrollArea*>(p))
            return true;
    return false;
}

bool whollyVisible(QWidget* w) { return w->isVisible() && w->visibleRegion().boundingRect() == w->rect(); }

} // namespace

TEST(FormFit, RoomIsTheWorkAreaLessTheFrame)
{
    Screen screen;
    TForm form;
    EXPECT_EQ(FormRuntime::Room(&form), kRoom);
    QWidget splash(nullptr, Qt::SplashScreen);
    EXPECT_EQ(FormRuntime::FrameMargins(&splash), QMargins());
    EXPECT_EQ(FormRuntime::Room(&splash), QRect(0, 0, 1280, 984));
}

TEST(FormFit, AFormThatFitsIsSizedFromItsLayoutAndCentred)
{
    Screen screen;
    TForm form;
    fillTall(form, 3);
    form.show();
    EXPECT_EQ(form.size(), form.sizeHint());
    EXPECT_EQ(form.geometry().center(), kRoom.center());
    EXPECT_EQ(form.findChild<QScrollArea*>(), nullptr);
}

TEST(FormFit, ATallFormScrollsAndKeepsItsButtonsInView)
{
    Screen screen;
    TForm form;
    fillTall(form, 40);   // 40 rows of 40 pixels: far taller than 950
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(kRoom.contains(form.geometry())) << form.geometry().height();
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Ed39"));
    ASSERT_NE(edit, nullptr);   // the controls keep their names
    EXPECT_TRUE(insideScrollArea(edit));
    for (const char* name : {"ButtonSave", "ButtonExit"}) {
        auto* b = form.findChild<TMyButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(insideScrollArea(b)) << name;
        EXPECT_TRUE(whollyVisible(b)) << name;
    }
    // Shown again, it is not wrapped twice.
    form.hide();
    form.show();
    EXPECT_EQ(form.findChildren<QScrollArea*>().size(), 1);
}

TEST(FormFit, TallTabPagesScrollUnderTheirTabBar)
{
    Screen screen;
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* tabs = new QTabWidget(&form);
    tabs->setObjectName(QStringLiteral("Paginas"));
    auto* corta = new QWidget;
    corta->setObjectName(QStringLiteral("PaginaCorta"));
    new QVBoxLayout(corta);
    corta->layout()->addWidget(new QLabel(QStringLiteral("Corta")));
    auto* larga = new QWidget;
    larga->setObjectName(QStringLiteral("PaginaLarga"));
    auto* l = new QVBoxLayout(larga);
    for (int i = 0; i < 30; ++i) {
        auto* e = new QLineEdit;
        e->setMinimumSize(1400, 40);   // wider and taller than the room
        l->addWidget(e);
    }
    tabs->addTab(corta, QStringLiteral("Corta"));
    tabs->addTab(larga, QStringLiteral("Larga"));
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closingButton(&form, "ButtonExit", mrCancel));
    layout->addLayout(buttons);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(kRoom.contains(form.geometry()));
    EXPECT_FALSE(insideScrollArea(tabs));        // the tab bar stays
    EXPECT_EQ(tabs->widget(1), larga);           // the pages are the same widgets
    EXPECT_TRUE(insideScrollArea(larga->findChild<QLineEdit*>()));
    EXPECT_TRUE(whollyVisible(form.findChild<TMyButton*>(QStringLiteral("ButtonExit"))));
}

TEST(FormFit, ADialogIsCentredOnItsOwnerAndKeptInside)
{
    Screen screen;
    QWidget owner;
    owner.setGeometry(600, 500, 600, 400);
    owner.show();
    TForm dialog(&owner);
    dialog.resize(400, 300);
    dialog.show();
    EXPECT_EQ(dialog.geometry().center(), owner.geometry().center());

    // Centred on this owner it would stick out to the right and the bottom.
    TForm wide(&owner);
    wide.resize(900, 800);
    wide.show();
    EXPECT_EQ(wide.geometry(), QRect(kRoom.right() - 899, kRoom.bottom() - 799, 900, 800));
    EXPECT_EQ(wide.geometry().topLeft(), QPoint(376, 180));
}

TEST(FormFit, AMinimumSetForALargerScreenGivesWay)
{
    Screen screen;
    TForm form;
    form.setMinimumSize(1464, 1043);
    form.show();
    EXPECT_TRUE(kRoom.contains(form.geometry()));
    EXPECT_LE(form.minimumHeight(), kRoom.height());
    EXPECT_LE(form.minimumWidth(), kRoom.width());
}

TEST(FormFit, FullHeightPlacementCountsTheFrame)
{
    Screen screen;
    General::Form_SetDesignSize(1280, 984);   // factor 1
    TForm form;
    form.resize(600, 400);
    General::Form_ScaleAndPlace(&form, 2);
    // The Part's full height: the room's height less 1, from the room's top.
    EXPECT_EQ(form.geometry(), QRect(4 + (1272 - 600) / 2, 30, 600, 949));
    form.show();
    EXPECT_EQ(form.geometry().top(), 30);
    EXPECT_TRUE(QRect(0, 0, 1280, 984).contains(form.geometry().marginsAdded(QMargins(4, 30, 4, 4))));
}

TEST(FormFit, AShownWindowIsMovedBackInside)
{
    Screen screen;
    TForm form;
    form.resize(300, 200);
    form.show();
    form.setGeometry(1200, 900, 300, 200);
    FormRuntime::KeepInside(&form);
    EXPECT_EQ(form.geometry(), QRect(1276 - 300, 980 - 200, 300, 200));
}

// The Part's scale factor goes by the screen's width when the form scaled by
// its height would be too wide: the form's width there is what its layout
// needs (and its frame), not a smaller size it was given.
TEST(FormFit, TheScaleFactorSeesTheWidthTheLayoutNeeds)
{
    Screen screen;
    General::Form_SetDesignSize(1280, 768);   // by height 984/768, by width 1280/1280
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* ancho = new QWidget(&form);
    ancho->setMinimumSize(1000, 100);
    layout->addWidget(ancho);
    form.resize(600, 400);
    General::Form_ScaleAndPlace(&form, 3);
    EXPECT_EQ(ancho->minimumWidth(), 1000);   // factor 1: it fits without scrolling
    EXPECT_EQ(form.findChild<QScrollArea*>(), nullptr);
    EXPECT_TRUE(kRoom.contains(form.geometry()));
}

// Scaled text grows a little more than the factor: a form that comes out a
// little wider than the screen is scaled down to fit, not scrolled sideways.
TEST(FormFit, AFormALittleTooWideAfterScalingShrinksToTheScreen)
{
    Screen screen;
    General::Form_SetDesignSize(1280, 984);   // factor 1 by height and by width
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* ancho = new QWidget(&form);
    ancho->setMinimumSize(1300, 100);        // 1308 with the frame: 2 % too wide
    layout->addWidget(ancho);
    General::Form_ScaleAndPlace(&form, 3);
    EXPECT_EQ(ancho->minimumWidth(), 1271);  // 1300 * 1279 / 1308: the placement takes the room less 1
    EXPECT_EQ(form.findChild<QScrollArea*>(), nullptr);
    EXPECT_TRUE(kRoom.contains(form.geometry()));

    // Far too wide: it keeps its size and scrolls.
    TForm muyAncho;
    auto* l2 = new QVBoxLayout(&muyAncho);
    auto* enorme = new QWidget(&muyAncho);
    enorme->setMinimumSize(2000, 100);
    l2->addWidget(enorme);
    General::Form_ScaleAndPlace(&muyAncho, 3);
    EXPECT_EQ(enorme->minimumWidth(), 2000);
    EXPECT_NE(muyAncho.findChild<QScrollArea*>(), nullptr);
    EXPECT_TRUE(kRoom.contains(muyAncho.geometry()));
}

// A window is at least as wide as its title needs (the window system would
// cut it: "Entrada a...rograma"), never wider than the room; a frameless one
// has no title bar; a placed form widened for its title stays centred.
TEST(FormFit, ATitleIsNotCutByANarrowWindow)
{
    Screen screen;
    const QString titulo = QStringLiteral("Entrada al programa");
    ASSERT_GT(FormRuntime::TitleWidth(titulo), QFontMetrics(QApplication::font()).horizontalAdvance(titulo));
    {
        TForm form;
        form.setWindowTitle(titulo);
        fillTall(form, 1);
        ASSERT_LT(form.sizeHint().width(), FormRuntime::TitleWidth(titulo));
        form.show();
        EXPECT_EQ(form.width(), FormRuntime::TitleWidth(titulo));
    }
    {
        TForm form;
        form.setWindowTitle(QString(400, QLatin1Char('M')));
        fillTall(form, 1);
        form.show();
        EXPECT_EQ(form.width(), kRoom.width());
        EXPECT_TRUE(kRoom.contains(form.geometry()));
    }
    {
        QWidget marco(nullptr, Qt::FramelessWindowHint);
        marco.setWindowTitle(titulo);
        marco.resize(60, 40);
        FormRuntime::FitToScreen(&marco);
        EXPECT_EQ(marco.width(), 60);
    }
    {
        TForm form;
        form.setWindowTitle(titulo);
        fillTall(form, 1);
        form.resize(260, 100);   // designed narrower than its title
        General::Form_ScaleAndPlace(&form, 3, 1280, 984);
        form.show();
        EXPECT_EQ(form.width(), FormRuntime::TitleWidth(titulo));
        EXPECT_LE(std::abs(form.geometry().center().x() - kRoom.center().x()), 1);
    }
}
