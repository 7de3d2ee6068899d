/*
 * Checks the box and caption geometry shared by the check controls, and the rules for changing
 * their state. Writes from code change the state silently, while user input also runs the click
 * handler, provided the focus can leave the control that had it. Radio buttons add exclusion among
 * siblings of one parent and select themselves when they take the focus. Tests that need focus
 * show an active window first.
 */
#include "ControlsTestSupport.h"

#include "controls/runtime/General_Focus.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyRadioButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Focus changes are delivered only in an active window. A failing ASSERT returns from this helper
// alone, so the calling test goes on and reports its own failures too.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST(MyCheckBox, BoxGeometry)
{
    struct Case {
        int w, h;
        TLeftRight alignment;
        int pctW, pctH;
        QRect box, caption;
        int radius;
    };
    // Both percentages refer to the control's height: 28 * 80 / 100 = 22 for the box width. The
    // caption starts 3 pixels after the box, at 25, and gets the remaining 175. On the right the
    // box starts at 200 - 22 = 178. A box height of 80 percent is also 22, centred at (28 - 22) /
    // 2 = 3, while 150 percent would be 42 and is cut to 28.
    const Case cases[] = {
        {200, 28, taLeftJustify, 80, 100, QRect(0, 0, 22, 28), QRect(25, 0, 175, 28), 5},
        {200, 28, taRightJustify, 80, 100, QRect(178, 0, 22, 28), QRect(0, 0, 175, 28), 5},
        {200, 28, taLeftJustify, 80, 80, QRect(0, 3, 22, 22), QRect(25, 0, 175, 28), 5},
        // A box larger than the control is clipped to it.
        {200, 28, taLeftJustify, 80, 150, QRect(0, 0, 22, 28), QRect(25, 0, 175, 28), 5},
    };
    for (const Case& c : cases) {
        const auto g = TMyCheckControl::CalcGeometry(c.w, c.h, c.alignment, c.pctW, c.pctH);
        EXPECT_EQ(g.box, c.box);
        EXPECT_EQ(g.captionArea, c.caption);
        EXPECT_EQ(g.radius, c.radius);
    }
}

TEST(MyCheckBox, CheckedWriteFiresNoHandlerButTheUsersClickDoes)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* box = new TMyCheckBox(&window);
    box->SetCaption("Imprimir precios");
    box->setMinimumSize(200, 28);
    layout->addWidget(box);
    showActive(window);
    int clicks = 0;
    box->SetOnClick([&] { ++clicks; });
    // The handler is already installed, so the zero below shows that a write from code does not
    // call it.
    box->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 1);
    // The click also gave the box the focus, and Space then toggles it in the same way as the
    // mouse.
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

TEST(MyCheckBox, ReadOnlyRefusesInputAndFocusButKeepsItsState)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* box = new TMyCheckBox(&window);
    box->setMinimumSize(200, 28);
    layout->addWidget(box);
    showActive(window);
    // Checked before read-only is set, so there is a state that a wrongly accepted click would
    // change.
    box->SetChecked(true);
    box->SetReadOnly(true);
    int clicks = 0;
    box->SetOnClick([&] { ++clicks; });
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    box->SetCheckPctFontOfFont(0); // out of range: ignored
    EXPECT_EQ(box->CheckPctFontOfFont(), 120);
    // Also out of range, so the former 100 stays. The value is not cut down to some maximum.
    box->SetCheckPctHeightOfHeight(1000);
    EXPECT_EQ(box->CheckPctHeightOfHeight(), 100);
}

TEST(MyCheckBox, AFailingExitCheckLeavesTheToggleAndSkipsTheHandler)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* box = new TMyCheckBox(&window);
    box->setMinimumSize(200, 28);
    layout->addWidget(edit);
    layout->addWidget(box);
    showActive(window);
    // The condition is constantly true, so the attempt to leave the edit fails.
    General::Control_SetExitCheck(edit, [edit] { General::Control_AbortIf(edit, true); });
    edit->setFocus();
    int clicks = 0;
    box->SetOnClick([&] { ++clicks; });
    // The toggle is not taken back when the exit check aborts; only the handler is skipped and the
    // focus stays in the edit. Click returns normally, so the caller gets no exception from the
    // failed check.
    box->Click();
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit->hasFocus());
}

TEST(MyRadioButton, CheckingOneUnchecksItsSiblingsOnly)
{
    QWidget window;
    QWidget panelA(&window), panelB(&window);
    // Exclusion goes by parent: the three a buttons compete with each other, and b1 is left alone
    // under its own panel.
    TMyRadioButton a1(&panelA), a2(&panelA), a3(&panelA), b1(&panelB);
    int clicks = 0;
    a2.SetOnClick([&] { ++clicks; });
    a1.SetChecked(true);
    b1.SetChecked(true);
    a2.SetChecked(true);
    EXPECT_FALSE(a1.Checked());
    EXPECT_TRUE(a2.Checked());
    EXPECT_FALSE(a3.Checked());
    EXPECT_TRUE(b1.Checked());
    EXPECT_EQ(clicks, 0);
    // Only the checked button is a tab stop.
    EXPECT_EQ(a2.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(a1.focusPolicy(), Qt::ClickFocus);
}

TEST(MyRadioButton, TakingTheFocusSelectsAndCallsTheHandler)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* a = new TMyRadioButton(&window);
    auto* b = new TMyRadioButton(&window);
    auto* c = new TMyRadioButton(&window);
    for (auto* r : {a, b, c}) {
        r->setMinimumSize(120, 28);
        layout->addWidget(r);
    }
    a->SetChecked(true);
    showActive(window);
    int clicksB = 0, clicksC = 0;
    // The handlers are installed after activation, so focus changes while the window is being
    // shown do not count.
    b->SetOnClick([&] { ++clicksB; });
    c->SetOnClick([&] { ++clicksC; });
    // No click is sent: receiving the focus is enough to select b, uncheck a and run the handler
    // once.
    b->setFocus();
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(clicksB, 1);
    // The arrow key moves the focus to the next sibling, and c is selected by the same rule.
    QTest::keyClick(b, Qt::Key_Right);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(clicksC, 1);
    c->SetReadOnly(true);
    EXPECT_FALSE(c->CanFocus());
    EXPECT_TRUE(c->Checked());
}
