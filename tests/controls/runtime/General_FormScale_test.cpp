/*
 * Checks how a form is scaled from its design size to the work area and placed by mode, and how
 * fonts, fixed sizes, combo item heights and panel glyphs follow. The calculations are tried first
 * on plain numbers, then Form_ScaleAndPlace runs on real widgets. Scale, design size, work area
 * and frame margins are module-wide state, so a test that changes them creates a ScaleScope first
 * and lets its destructor put things back.
 */
#include "ControlsTestSupport.h"

#include "controls/ControlsMath.h"
#include "controls/runtime/FormFit.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Restores the module state and the work area after each test.  Windows
// have no frame here, as in the examples (FormFit_test has the frame).
struct ScaleScope {
    ScaleScope(QRect workArea)
    {
        // Read before anything is overridden, so a test may call Form_SetScale and
        // Form_SetDesignSize freely and still leave the old values behind.
        General::Form_GetScale(FNum, FDen);
        FDesign = General::Form_GetDesignSize();
        General::Screen_SetWorkAreaOverride(workArea);
        FormRuntime::SetFrameMarginsOverride(QMargins());
    }
    ~ScaleScope()
    {
        General::Form_SetScale(FNum, FDen);
        General::Form_SetDesignSize(FDesign.width(), FDesign.height());
        // The previous override was not saved, so this leaves a null rectangle and not an outer
        // scope's area. Scopes must not be nested.
        General::Screen_SetWorkAreaOverride(QRect());
        FormRuntime::ResetFrameMarginsOverride();
    }
    int FNum = 100, FDen = 100;
    QSize FDesign;
};

} // namespace

TEST(General_FormScale, ControlTreesScaleWithTiesAwayFromZero)
{
    using talvex::controls_math::MulDiv;
    // 600 * 1040 / 768 is exactly 812.5 and the tie goes to 813. Likewise -2.5 goes to -3, and a
    // zero divisor yields 0 instead of dividing.
    EXPECT_EQ(MulDiv(600, 1040, 768), 813);
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(3, 1, 0), 0);
}

TEST(General_FormScale, ScaleFactorByHeightUnlessTooWide)
{
    struct Case {
        int formWidth;
        QRect workArea;
        int zoomN, zoomD;
        long long M, D;
    };
    // Width 800 on a 1024x1400 area would become 1458 by height (1400/768), which is too wide, so
    // the width ratio 1024/1024 is taken. The zoom counts in that check: in the last case 800 *
    // 1040/768 is 1083 and fits 1280, but 1.5 times that is 1625 and does not. M and D are
    // compared unreduced, so an equal ratio in other terms fails.
    const Case cases[] = {
        {800, QRect(0, 0, 1920, 1040), 100, 100, 1040 * 100, 768 * 100},
        {800, QRect(0, 0, 1024, 1400), 100, 100, 1024 * 100, 1024 * 100},
        {800, QRect(0, 0, 1920, 1040), 120, 100, 1040 * 120, 768 * 100},
        {800, QRect(0, 0, 1280, 1040), 150, 100, 1280 * 150, 1024 * 100},
    };
    for (const Case& c : cases) {
        const auto f = General::Form_CalcScale(c.formWidth, c.workArea, 1024, 768, c.zoomN, c.zoomD);
        EXPECT_EQ(f.M, c.M);
        EXPECT_EQ(f.D, c.D);
    }
}

TEST(General_FormScale, PlacementModes)
{
    const QRect wa(10, 20, 1000, 700);
    struct Case {
        int mode;
        bool main;
        QSize size;
        QRect expected;
    };
    // Mode 1 fills the width and centres vertically, mode 2 fills the height and centres
    // horizontally, mode 3 centres both ways: x = 10 + (1000 - 300) / 2 = 360, y = 20 + (700 -
    // 200) / 2 = 270. Filled or oversized sides stop one pixel short of the area, at 999 and 699;
    // only a form in mode 0 that is not the main one gets the full 1000x700.
    const Case cases[] = {
        {0, true, QSize(300, 200), QRect(10, 20, 999, 699)},
        {0, false, QSize(300, 200), QRect(10, 20, 1000, 700)},
        {1, false, QSize(300, 200), QRect(10, 270, 999, 200)},
        {1, false, QSize(300, 900), QRect(10, 20, 999, 699)},
        {2, false, QSize(300, 900), QRect(360, 20, 300, 699)},
        {2, false, QSize(1200, 200), QRect(10, 20, 999, 699)},
        {3, false, QSize(300, 200), QRect(360, 270, 300, 200)},
        {3, false, QSize(1300, 900), QRect(10, 20, 999, 699)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(General::Form_CalcPlacement(c.mode, c.main, c.size, wa), c.expected) << c.mode;
    // An unknown mode gives an invalid rectangle, which a caller can tell from a real placement.
    EXPECT_FALSE(General::Form_CalcPlacement(7, false, QSize(1, 1), wa).isValid());
}

TEST(General_FormScale, ScalesAndCentresTheExampleForm)
{
    ScaleScope scope(QRect(0, 0, 1920, 1040));
    General::Form_SetDesignSize(1024, 768);
    General::Form_SetScale(100, 100);
    TForm form;
    form.resize(800, 600);
    General::Form_ScaleAndPlace(&form, 3);
    // 800 * 1040 / 768 is 1083.3 and 600 * 1040 / 768 is 812.5, hence 1083 and 813.
    EXPECT_EQ(form.size(), QSize(1083, 813));
    EXPECT_EQ(form.geometry().topLeft(), QPoint((1920 - 1083) / 2, (1040 - 813) / 2));

    General::Screen_SetWorkAreaOverride(QRect(0, 0, 1024, 1400));
    TForm tall;
    tall.resize(800, 600);
    General::Form_ScaleAndPlace(&tall, 3);
    EXPECT_EQ(tall.size(), QSize(800, 600));
}

TEST(General_FormScale, ScalesFontsFixedSizesAndComboItemHeightsInTreeOrder)
{
    ScaleScope scope(QRect(0, 0, 1536, 960));
    General::Form_SetScale(100, 100);
    TForm form;
    form.resize(640, 480);
    QFont f = form.font();
    f.setPixelSize(20);
    form.setFont(f);
    auto* layout = new QVBoxLayout(&form);
    auto* panel1 = new QWidget(&form);
    auto* panel2 = new QWidget(&form);
    layout->addWidget(panel1);
    layout->addWidget(panel2);
    // The combos have different heights and sit under different panels, so an item height given to
    // the wrong combo would show up.
    auto* combo1 = new TMyComboBox(panel1);
    combo1->setFixedSize(100, 24);
    auto* combo2 = new TMyComboBox(panel2);
    combo2->setFixedSize(100, 30);
    auto* button = new TMyButton(panel1);
    button->setFixedSize(100, 40);
    General::Form_ScaleAndPlace(&form, 99, 1024, 768); // factor 960/768 = 1.25, no placing
    EXPECT_EQ(form.size(), QSize(800, 600));
    EXPECT_EQ(form.font().pixelSize(), 25);
    EXPECT_EQ(button->minimumSize(), QSize(125, 50));
    EXPECT_EQ(combo1->ItemHeight(), 30 - 6);
    EXPECT_EQ(combo2->ItemHeight(), 38 - 6); // 37.5 rounds to even
}

TEST(General_FormScale, ControlsInLayoutsAreMeasuredAfterLayingOut)
{
    ScaleScope scope(QRect(0, 0, 1024, 768));
    TForm form;
    form.resize(400, 300);
    auto* layout = new QVBoxLayout(&form);
    auto* combo = new TMyComboBox(&form);
    // The form has not been shown, so its layout has not run by itself. The combo's height has to
    // be read after laying out, and the stretch below takes the spare space so that it gets its
    // hint height.
    layout->addWidget(combo);
    layout->addStretch(1);
    General::Form_ScaleAndPlace(&form, 3, 1024, 768); // factor 1
    EXPECT_EQ(combo->ItemHeight(), combo->sizeHint().height() - 6);
}

TEST(General_FormScale, SquareButtonsStaySquareAndPanelGlyphsScale)
{
    TMyButton left, tall, top;
    left.setFixedSize(40, 41);
    left.SetAlign(alLeft);
    tall.setFixedSize(40, 50);
    tall.SetAlign(alLeft);
    top.setFixedSize(40, 41);
    top.SetAlign(alTop);
    for (TMyButton* b : {&left, &tall, &top})
        General::Form_KeepButtonSquare(b);
    // A side one pixel off is corrected along the free direction: a left-aligned button takes its
    // height as width, a top-aligned one its width as height. Ten pixels off is no longer treated
    // as square and stays.
    EXPECT_EQ(left.minimumSize(), QSize(41, 41));
    EXPECT_EQ(tall.minimumSize(), QSize(40, 50));
    EXPECT_EQ(top.minimumSize(), QSize(40, 40));

    TMyPanel panel;
    panel.SetGlyphWidth(200);
    panel.SetGlyphHeight(50);
    General::Form_ScalePanelGlyph(&panel, 3, 2);
    EXPECT_EQ(panel.GlyphWidth(), 300);
    EXPECT_EQ(panel.GlyphHeight(), 75);
}

TEST(General_FormScale, TheMainFormInModeZeroIsMaximised)
{
    ScaleScope scope(QRect(0, 0, 1024, 768));
    General::Form_SetDesignSize(1024, 768);
    QWidget mainForm;
    mainForm.resize(1024, 768);
    FormRuntime::SetMainForm(&mainForm);
    General::Form_ScaleAndPlace(&mainForm, 0);
    // ScaleScope does not restore the main form, so it is cleared here while the local widget
    // still exists.
    FormRuntime::SetMainForm(nullptr);
    EXPECT_TRUE(mainForm.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(mainForm.geometry(), QRect(0, 0, 1023, 767));
    General::Form_ScaleAndPlace(nullptr, 0); // does nothing
}
