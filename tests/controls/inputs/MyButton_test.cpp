/*
 * Checks TMyButton and TMyPanel through their public calls, comparing rectangles, pixels and state
 * instead of reference pictures. The button tests go from the pure layout function, through the
 * cutting of a glyph into frames, to the click rules of the behaviours. In those rules the Down
 * state before the click, the handler's own writes and the group under one parent decide the
 * result. The panel tests read the cached gradient strip and grab the painted widget. Several
 * setters reset or depend on earlier ones, so the order of the set-up calls matters.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Paints the left half in one colour and the rest in the other, so a single pixel tells which
// frame an image came from. A new QImage has undefined pixels, so the two rectangles must cover
// it. With an odd width the right part takes the extra column: 5 gives 2 and 3.
QPixmap twoFrames(int w, int h, QColor left, QColor right)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, left);
    p.fillRect(w / 2, 0, w - w / 2, h, right);
    // The painter has to let go of the image before it is converted.
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

// One row of the layout table: the arguments of CalcLayout, then the two rectangles it must
// return. The text in what is printed on failure to name the row.
struct LayoutCase {
    const char* what;
    QRect inner;
    int d, margin, spacing;
    QSize glyph;
    bool stretch;
    QSize caption;
    TButtonLayout layout;
    QRect glyphRect, captionRect;
};

TEST(MyButton, LaysOutGlyphAndCaption)
{
    // Glyph, spacing and caption are centred as one block. In the first row 32 + 4 + 50 = 86 of
    // 118 pixels leave 32, so the glyph starts at 1 + 16 = 17 and the caption at 17 + 32 + 4 = 53.
    // Across the other axis each part is centred alone: (38 - 20) / 2 + 1 = 10 for the caption. In
    // the stretched row the 64x32 glyph keeps its proportions, 38 * 32 / 64 = 19 high, and the
    // caption gets an empty rectangle.
    const LayoutCase cases[] = {
        {"left", QRect(1, 1, 118, 38), 0, -1, 4, QSize(32, 32), false, QSize(50, 20), blGlyphLeft,
         QRect(17, 4, 32, 32), QRect(53, 10, 50, 20)},
        {"right", QRect(1, 1, 118, 38), 0, -1, 4, QSize(32, 32), false, QSize(50, 20), blGlyphRight,
         QRect(71, 4, 32, 32), QRect(17, 10, 50, 20)},
        {"top, down", QRect(1, 1, 78, 78), 1, 2, 4, QSize(32, 32), false, QSize(40, 16), blGlyphTop,
         QRect(25, 15, 32, 32), QRect(21, 51, 40, 16)},
        {"bottom", QRect(1, 1, 78, 78), 0, 0, 4, QSize(32, 32), false, QSize(40, 16), blGlyphBottom,
         QRect(24, 34, 32, 32), QRect(20, 14, 40, 16)},
        {"no glyph: no spacing", QRect(1, 1, 100, 30), 0, 0, 4, QSize(), false, QSize(40, 16), blGlyphLeft,
         QRect(31, 16, 0, 0), QRect(31, 8, 40, 16)},
        {"stretch wide glyph", QRect(1, 1, 38, 38), 0, 0, 4, QSize(64, 32), true, QSize(40, 16), blGlyphLeft,
         QRect(1, 11, 38, 19), QRect(1, 1, 0, 0)},
        {"stretch without glyph: caption at the corner", QRect(1, 1, 38, 38), 0, 0, 4, QSize(), true,
         QSize(30, 16), blGlyphLeft, QRect(20, 20, 0, 0), QRect(1, 1, 30, 16)},
    };
    for (const LayoutCase& c : cases) {
        // A static call on plain numbers, so no widget, font or style can influence the expected
        // rectangles.
        const auto r = TMyButton::CalcLayout(c.inner, c.d, c.margin, c.spacing, c.glyph, c.stretch, c.caption,
                                             c.layout);
        EXPECT_EQ(r.glyph, c.glyphRect) << c.what;
        EXPECT_EQ(r.caption, c.captionRect) << c.what;
    }
    // Margin -1 and 0 lay out alike.
    const auto a = TMyButton::CalcLayout(QRect(1, 1, 60, 30), 0, -1, 4, QSize(16, 16), false, QSize(20, 12), blGlyphLeft);
    const auto b = TMyButton::CalcLayout(QRect(1, 1, 60, 30), 0, 0, 4, QSize(16, 16), false, QSize(20, 12), blGlyphLeft);
    EXPECT_EQ(a.glyph, b.glyph);
    EXPECT_EQ(a.caption, b.caption);
}

// Follows one 64x32 pixmap while the frame count changes. With two frames the disabled image is
// the right half. With one frame it has to be derived from the normal image.
TEST(MyButton, SplitsTheGlyphIntoNormalAndDisabledImages)
{
    TMyButton button;
    button.SetGlyph(twoFrames(64, 32, QColor(200, 0, 0), QColor(0, 0, 200)));
    // ASSERT, because the pixel reads below make sense only on a frame of the expected size.
    ASSERT_EQ(button.GlyphNormal().size(), QSize(32, 32));
    EXPECT_EQ(button.GlyphNormal().toImage().pixelColor(5, 5), QColor(200, 0, 0));
    EXPECT_EQ(button.GlyphDisabled().toImage().pixelColor(5, 5), QColor(0, 0, 200));

    button.SetNumGlyphs(1);
    ASSERT_EQ(button.GlyphNormal().size(), QSize(64, 32));
    // The grey is the plain average of the channels: (200 + 0 + 0) / 3 = 66. Red and blue
    // therefore give the same grey, which a brightness-weighted formula would not do. The pixel at
    // x = 40 shows that the former right half now belongs to the one image.
    EXPECT_EQ(button.GlyphDisabled().toImage().pixelColor(5, 5), QColor(66, 66, 66));
    EXPECT_EQ(button.GlyphDisabled().toImage().pixelColor(40, 5), QColor(66, 66, 66));

    button.SetNumGlyphs(3); // ignored
    EXPECT_EQ(button.NumGlyphs(), 1);
    // Margins below -1 are raised to -1.
    button.SetMargin(-5);
    EXPECT_EQ(button.Margin(), -1);
    // A null pixmap must clear both derived images as well, or the old picture would stay visible.
    button.SetGlyph(QPixmap());
    EXPECT_TRUE(button.GlyphNormal().isNull());
    EXPECT_TRUE(button.GlyphDisabled().isNull());
}

TEST(MyButton, LoadsItsGlyphFromAnImageList)
{
    TMyButton button;
    const QList<QPixmap> images{twoFrames(64, 32, Qt::red, Qt::blue), twoFrames(48, 24, Qt::green, Qt::gray)};
    // Index 1 picks the 48x24 entry, and half its width gives the 24x24 frame.
    button.LoadGlyphFrom_ImageList(&images, 1);
    EXPECT_EQ(button.GlyphNormal().size(), QSize(24, 24));
    // The list holds two images, so 2 is one past the end. That clears the glyph instead of
    // keeping the former one.
    button.LoadGlyphFrom_ImageList(&images, 2);
    EXPECT_TRUE(button.Glyph().isNull());
    EXPECT_TRUE(button.GlyphNormal().isNull());
    // Loads an image again, so that the null list below has something to clear.
    button.LoadGlyphFrom_ImageList(&images, 0);
    button.LoadGlyphFrom_ImageList(nullptr, 0);
    EXPECT_TRUE(button.GlyphNormal().isNull());
}

TEST(MyButton, OptionButtonsReleaseTheirGroupOnTheSameParentOnly)
{
    // The parents are declared before the buttons, so the buttons are destroyed first and detach
    // themselves. In the other order a parent would delete children that live on the stack.
    QWidget window;
    QWidget panelA(&window), panelB(&window);
    TMyButton a1(&panelA), a2(&panelA), a3(&panelA), b1(&panelB);
    for (TMyButton* b : {&a1, &a2, &a3, &b1}) {
        // Behaviour comes before any SetDown call, since changing it clears Down and a click
        // button ignores Down writes.
        b->SetBehaviour(mybtnb_Option);
        b->SetGroupIndex(0);
    }
    // a3 shares the parent but not the group, and b1 shares the group number but not the parent.
    // Both must survive the click on a1.
    a3.SetGroupIndex(1);
    a2.SetDown(true);
    a3.SetDown(true);
    b1.SetDown(true);
    int clicks = 0;
    a1.SetOnClick([&] { ++clicks; });
    a1.Click();
    EXPECT_TRUE(a1.Down());
    EXPECT_FALSE(a2.Down());
    EXPECT_TRUE(a3.Down()); // another group
    EXPECT_TRUE(b1.Down()); // another parent
    a1.Click(); // already down: stays down, handler still runs
    EXPECT_TRUE(a1.Down());
    EXPECT_EQ(clicks, 2);
}

TEST(MyButton, OnOffEndsOppositeToItsStateBeforeTheClick)
{
    TMyButton button;
    button.SetBehaviour(mybtnb_OnOff);
    // The handler writes Down as true on both clicks. The first click goes from up to down, which
    // agrees with it. The second starts from down and must end up, so the button's own toggle wins
    // over what the handler wrote.
    button.SetOnClick([&] { button.SetDown(true); });
    button.Click();
    EXPECT_TRUE(button.Down());
    button.Click();
    EXPECT_FALSE(button.Down());
    // A click button ignores Down writes; changing behaviour clears Down.
    button.SetDown(true);
    button.SetBehaviour(mybtnb_Click);
    EXPECT_FALSE(button.Down());
    button.SetDown(true);
    EXPECT_FALSE(button.Down());
}

// Here the click itself changes nothing: Down ends as the handler leaves it, unlike the on-off
// behaviour, which settles on the opposite state.
TEST(MyButton, StateButtonKeepsTheStateItsOwnerSets)
{
    TMyButton button;
    button.SetBehaviour(mybtnb_Estado);
    bool pulsado = true;
    button.SetOnClick([&] { button.SetDown(pulsado); });
    button.Click();
    EXPECT_TRUE(button.Down());
    button.Click(); // down before the click, and still
    EXPECT_TRUE(button.Down());
    pulsado = false;
    button.Click();
    EXPECT_FALSE(button.Down());
    button.SetOnClick({});
    button.Click(); // nobody sets it: unchanged
    EXPECT_FALSE(button.Down());
}

TEST(MyButton, DisabledAndReadOnlyButtonsIgnoreClicks)
{
    TMyButton button;
    int clicks = 0;
    button.SetOnClick([&] { ++clicks; });
    button.SetReadOnly(true);
    button.Click();
    // Read-only is lifted before the button is disabled, so each condition has to stop its click
    // alone.
    button.SetReadOnly(false);
    button.SetEnabled(false);
    button.Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    button.SetEnabled(true);
    // This click proves that the handler was connected, so the zero above comes from the refusals.
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(MyButton, SettingColorResetsTheStateColours)
{
    TMyButton button;
    button.SetColorDown(QColor(1, 2, 3));
    button.SetColorHover(QColor(4, 5, 6));
    // SetColor overwrites the down and focus colours with its own value, while the hover colour
    // becomes a fixed light tone that does not follow it. Code that wants its own state colours
    // must set them after SetColor.
    button.SetColor(QColor(10, 20, 30));
    EXPECT_EQ(button.ColorDown(), QColor(10, 20, 30));
    EXPECT_EQ(button.ColorFocus(), QColor(10, 20, 30));
    EXPECT_EQ(button.ColorHover(), QColor(0xE7, 0xF7, 0xF8));
}

TEST(MyButton, TheAcceleratorAndSpaceClick)
{
    QWidget window;
    auto* button = new TMyButton(&window);
    // The ampersand makes S the accelerator, so Alt+S sent to the window reaches the button
    // without its having the focus.
    button->SetCaption("&Salir");
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // Shortcuts and keyboard focus need an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int clicks = 0;
    button->SetOnClick([&] { ++clicks; });
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
}

// The strip holds 256 steps along one axis and is one pixel thick on the other. The gradient type
// chooses the axis and the end where ColorEnd lies.
TEST(MyPanel, BuildsTheGradientStripFromItsEnds)
{
    TMyPanel panel;
    panel.SetColor(QColor(0, 0, 0));
    panel.SetColorEnd(QColor(255, 100, 10));
    panel.SetGradientType(mpgtHorizontalEndDown);
    ASSERT_TRUE(panel.GradientStripValid());
    const QImage& strip = panel.GradientStrip();
    ASSERT_EQ(strip.size(), QSize(1, 256));
    EXPECT_EQ(strip.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(strip.pixelColor(0, 255), QColor(255, 100, 10));
    // Each channel is interpolated over 255 steps. At 128 that is 255 * 128 / 255 = 128, 100 * 128
    // / 255 = 50 and 10 * 128 / 255 = 5.
    EXPECT_EQ(strip.pixelColor(0, 128), QColor(128, 50, 5));

    panel.SetGradientType(mpgtVerticalEndLeft);
    ASSERT_EQ(panel.GradientStrip().size(), QSize(256, 1));
    EXPECT_EQ(panel.GradientStrip().pixelColor(0, 0), QColor(255, 100, 10));

    // A colour change alone keeps the old strip.
    panel.SetColor(QColor(255, 255, 255));
    EXPECT_EQ(panel.GradientStrip().pixelColor(255, 0), QColor(0, 0, 0));
    // Writing ColorEnd rebuilds the strip from both present colours, so the white set before
    // appears only now. When both ends change, Color goes first.
    panel.SetColorEnd(QColor(0, 0, 255));
    EXPECT_EQ(panel.GradientStrip().pixelColor(255, 0), QColor(255, 255, 255));
}

TEST(MyPanel, PaintsAPlainFillWhenBothColoursAreEqual)
{
    TMyPanel panel;
    panel.resize(40, 20);
    panel.SetColorEnd(QColor(30, 60, 90));
    // Color is written last, and that write alone does not rebuild a strip. Both corners must
    // still show the present colour.
    panel.SetColor(QColor(30, 60, 90));
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(30, 60, 90));
    EXPECT_EQ(image.pixelColor(39, 19), QColor(30, 60, 90));
}

TEST(MyPanel, TilesItsGlyphOverTheWholePanel)
{
    TMyPanel panel;
    panel.resize(100, 60);
    panel.SetGradientType(mpgtNone);
    panel.SetColor(QColor(255, 255, 255));
    // Tiles of 30x20 on a 100x60 panel start at x = 0, 30, 60 and 90, so the fourth column shows
    // only 10 of its 30 pixels. The three rows fit exactly.
    QPixmap tile(30, 20);
    tile.fill(QColor(200, 0, 0));
    panel.SetGlyph(tile);
    QImage image = panel.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(99, 59), QColor(200, 0, 0)); // the partial last tiles too
    // With cells of 200x50 the first is wider than the panel. Pixel (99, 49) lies in its last row,
    // and (99, 59) belongs to a second row of cells.
    panel.SetGlyphWidth(200);
    panel.SetGlyphHeight(50);
    image = panel.grab().toImage();
    EXPECT_EQ(image.pixelColor(99, 49), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(99, 59), QColor(200, 0, 0));
}
