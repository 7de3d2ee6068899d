/*
 * Drives the drawing control with synthetic mouse, wheel and scroll bar input and checks its
 * selection, zoom, cursor and callbacks. Most tests start from a Fixture: a filled, shown and
 * painted control whose callbacks go to a Recorder as text. Positions are given in world units and
 * turned into widget points by toWidget, which depends on the current transform. For that reason
 * the tests call grab(), which paints at once, after changing the mode, zoom or scroll bars and
 * before using the new layout.
 */
#include "controls/drawing/GraphicObjectsCtrl.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace GraphicObjects;

namespace {

constexpr quint32 kBlack = 0xFF000000;
constexpr quint32 kRed = 0xFFFF0000;

struct Recorder {
    std::vector<QString> events;
    // The handlers capture this, so the recorder must stay at the same address while the control
    // can fire.
    void attach(TGraphicObjectsCtrl& c)
    {
        // Events are stored as text in order of arrival, so one vector comparison checks kind,
        // arguments, order and the absence of extra events.
        c.OnRegionMove = [this](TGraphicObjectsCtrl*, int r) { events.push_back(QStringLiteral("move %1").arg(r)); };
        c.OnRegionClick = [this](TGraphicObjectsCtrl*, int r) { events.push_back(QStringLiteral("click %1").arg(r)); };
        c.OnWorldMove = [this](TGraphicObjectsCtrl*, int, int) { events.push_back(QStringLiteral("world")); };
        c.OnSizerSized = [this](TGraphicObjectsCtrl*, int id, int pos) { events.push_back(QStringLiteral("sized %1 %2").arg(id).arg(pos)); };
        c.OnSizerSizedF = [this](TGraphicObjectsCtrl*, int id, float pos) { events.push_back(QStringLiteral("sizedf %1 %2").arg(id).arg(double(pos))); };
        c.OnSizerClick = [this](TGraphicObjectsCtrl*, int id) { events.push_back(QStringLiteral("sizerclick %1").arg(id)); };
    }
};

// A 0..1000 square with one region (id 4) in its lower-left quarter and a
// vertical sizer at x = 150 (min 100, max 200).
void fill(TGraphicObjectsCtrl& c)
{
    c.Init();
    auto& d = c.Display();
    // The outer square carries -1, the same value that stands for no region, so a click on it
    // outside region 4 counts as empty space.
    d.AddObjRectangle(0, 0, 1000, 1000, kBlack, 0, false, -1);
    d.AddObjRectangle(0, 0, 400, 400, kBlack, kRed, false, 4);
    d.AddObjSizer(true, 150, 500, 40, 400, 100, 200, 7);
    c.Invalidate();
}

QPoint toWidget(TGraphicObjectsCtrl& c, int wx, int wy)
{
    int fx, fy;
    // The display answers in bitmap pixels; adding the bitmap's corner gives widget coordinates,
    // which differ once something else takes room at the left or top.
    c.Display().WorldToFinal(wx, wy, fx, fy);
    return c.RectBitmap().topLeft() + QPoint(fx, fy);
}

struct Fixture {
    TGraphicObjectsCtrl c;
    Recorder rec;
    Fixture()
    {
        c.setBevel(TBevelCut::bvNone);
        c.resize(300, 300);
        fill(c);
        // Attached after fill, so nothing fired while the drawing is built gets into the record.
        rec.attach(c);
        c.show();
        (void)QTest::qWaitForWindowExposed(&c);
        c.grab();   // paints: the bitmap and the display's graphics exist from here on
    }
};

} // namespace

TEST(GraphicObjectsCtrl, ZoomSteps)
{
    struct Case { float zoom; int delta; bool wheel; float expected; };
    // The step depends on the zoom and the input: a wheel notch up from 1.0 gives 1.1, but from
    // 1.1 it gives 1.5, and a button step down from 1.1 lands on 0.9, passing over 1.0.
    const Case cases[] = {{1.0f, 120, true, 1.1f}, {1.1f, 120, true, 1.5f},
                          {1.0f, -1, false, 0.9f}, {1.1f, -1, false, 0.9f},
                          {1.0f, 1, false, 1.1f},  {2.0f, -120, true, 1.6f}};
    for (const Case& k : cases) {
        const float z = k.wheel ? TGraphicObjectsCtrl::WheelZoom(k.zoom, k.delta)
                                : TGraphicObjectsCtrl::ButtonZoom(k.zoom, k.delta);
        EXPECT_NEAR(z, k.expected, 1e-5) << k.zoom << " " << k.delta;
    }
    // Both limits are excluded: 10 and 0.1 themselves are already outside.
    EXPECT_FALSE(TGraphicObjectsCtrl::ZoomInLimits(10.0f));
    EXPECT_FALSE(TGraphicObjectsCtrl::ZoomInLimits(0.1f));
    EXPECT_TRUE(TGraphicObjectsCtrl::ZoomInLimits(9.9f));
}

TEST(GraphicObjectsCtrl, RegionPickingModes)
{
    Fixture f;
    f.c.setMode(1);
    f.c.grab();
    // World (200, 200) is inside region 4, which spans 0 to 400; (700, 700) touches the outer
    // square alone.
    const QPoint inRegion = toWidget(f.c, 200, 200);
    const QPoint empty = toWidget(f.c, 700, 700);

    // Hover with SelOnMove off: no region event, selection unchanged.
    QTest::mouseMove(&f.c, inRegion);
    EXPECT_EQ(f.c.RegionSel(), -1);
    EXPECT_EQ(f.rec.events, std::vector<QString>{QStringLiteral("world")});
    // The hand cursor shows that the region was found, although hovering did not select it.
    EXPECT_EQ(f.c.cursor().shape(), Qt::PointingHandCursor);
    f.rec.events.clear();

    QTest::mousePress(&f.c, Qt::LeftButton, {}, inRegion);
    // Checked before the release: the press alone makes the selection.
    EXPECT_EQ(f.c.RegionSel(), 4);
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, inRegion);
    f.c.grab();
    QTest::mousePress(&f.c, Qt::LeftButton, {}, inRegion);   // again: fires again
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, inRegion);
    // SelNone on (default): a click on empty space clears the selection.
    f.c.grab();
    QTest::mousePress(&f.c, Qt::LeftButton, {}, empty);
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, empty);
    EXPECT_EQ(f.c.RegionSel(), -1);
    // Clicking the region already selected is reported again, and clearing is reported as -1. No
    // mouse move was sent since the record was emptied, hence no world entry.
    EXPECT_EQ(f.rec.events, (std::vector<QString>{QStringLiteral("click 4"), QStringLiteral("click 4"),
                                                   QStringLiteral("click -1")}));

    // SelNone off: empty space fires nothing and keeps the selection.
    f.c.setSelNone(false);
    f.c.setRegionSel(4);
    f.c.grab();
    f.rec.events.clear();
    QTest::mousePress(&f.c, Qt::LeftButton, {}, empty);
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(f.rec.events.empty());
    EXPECT_EQ(f.c.RegionSel(), 4);
    // Presses with a modifier or another button are ignored.
    QTest::mousePress(&f.c, Qt::LeftButton, Qt::ShiftModifier, inRegion);
    QTest::mouseRelease(&f.c, Qt::LeftButton, Qt::ShiftModifier, inRegion);
    QTest::mousePress(&f.c, Qt::RightButton, {}, inRegion);
    QTest::mouseRelease(&f.c, Qt::RightButton, {}, inRegion);
    EXPECT_TRUE(f.rec.events.empty());

    // SelOnMove on: the region under the mouse becomes the selection, before the world move.
    f.c.setSelOnMove(true);
    f.c.setSelNone(true);
    f.c.grab();
    // The mouse is first placed on empty space and its events dropped, so the next move enters the
    // region from outside.
    QTest::mouseMove(&f.c, empty);
    f.rec.events.clear();
    QTest::mouseMove(&f.c, inRegion);
    EXPECT_EQ(f.c.RegionSel(), 4);
    EXPECT_EQ(f.rec.events, (std::vector<QString>{QStringLiteral("move 4"), QStringLiteral("world")}));
}

TEST(GraphicObjectsCtrl, SizerDragClampsClicksAndDrops)
{
    Fixture f;
    f.c.setMode(2);
    f.c.grab();
    const QPoint onSizer = toWidget(f.c, 150, 700);

    // Dragged far right: reported clamped to max.
    QTest::mousePress(&f.c, Qt::LeftButton, {}, onSizer);
    // The selection is 2, matching the sizer's place as third object added, counted from zero; the
    // events carry its id, 7.
    EXPECT_EQ(f.c.Display().SizerSel, 2);
    QTest::mouseMove(&f.c, toWidget(f.c, 250, 700));
    // World x 250 is past the sizer's maximum, so the position stops at 200.
    EXPECT_EQ(f.c.Display().SizerPos, 200);
    EXPECT_EQ(f.c.cursor().shape(), Qt::SplitHCursor);
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, toWidget(f.c, 250, 700));
    EXPECT_EQ(f.c.Display().SizerSel, -1);
    f.c.grab();

    // Pressed and released over itself: a click.
    QTest::mousePress(&f.c, Qt::LeftButton, {}, onSizer);
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, onSizer);
    f.c.grab();

    // Released outside the drawing: nothing, and the drag is dropped.
    QTest::mousePress(&f.c, Qt::LeftButton, {}, onSizer);
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, QPoint(-5, -5));
    // Without this reset the sizer would remain held after the button is up, and later moves would
    // go on dragging it.
    EXPECT_EQ(f.c.Display().SizerSel, -1);

    std::vector<QString> sized;
    for (const QString& e : f.rec.events)
        if (e != QStringLiteral("world"))
            sized.push_back(e);
    // Three presses leave two entries, because the release outside reports nothing. The world is
    // in integers, so the drop arrives as sized and not as sizedf.
    EXPECT_EQ(sized, (std::vector<QString>{QStringLiteral("sized 7 200"), QStringLiteral("sizerclick 7")}));
}

TEST(GraphicObjectsCtrl, WheelKeepsThePointUnderTheMouse)
{
    Fixture f;
    const QPoint at = toWidget(f.c, 800, 300);
    int wx0, wy0;
    // Widget coordinates can be used directly here: with no bevel and no scroll bars the bitmap
    // covers the whole widget.
    f.c.Display().FinalToWorld(at.x(), at.y(), wx0, wy0);
    // An angle delta of 120 is one notch of a standard wheel.
    QWheelEvent wheel(QPointF(at), QPointF(f.c.mapToGlobal(at)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&f.c, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_NEAR(f.c.Zoom(), 1.1f, 1e-5);
    f.c.grab();
    int wx1, wy1;
    f.c.Display().FinalToWorld(at.x(), at.y(), wx1, wy1);
    // About 1000 units share 300 pixels, so a pixel is worth some 3 units and the tolerance of 4
    // allows roughly one pixel of rounding.
    EXPECT_NEAR(wx1, wx0, 4);
    EXPECT_NEAR(wy1, wy0, 4);

    // A notch that would leave the limits is ignored.
    f.c.setZoom(9.8f);
    f.c.grab();
    QCoreApplication::sendEvent(&f.c, &wheel);
    // The zoom stays at 9.8; it is not cut to the limit of 10.
    EXPECT_NEAR(f.c.Zoom(), 9.8f, 1e-5);
}

TEST(GraphicObjectsCtrl, ScrollBarsAndZoomButtons)
{
    Fixture f;
    EXPECT_TRUE(f.c.RectZoom().isNull());   // no buttons without scroll bars
    EXPECT_EQ(f.c.RectBitmap(), f.c.rect());
    f.c.setScrollBars(true);
    f.c.grab();
    EXPECT_LT(f.c.RectBitmap().width(), 300);
    EXPECT_TRUE(f.c.ScrollBarV()->isVisible());
    EXPECT_FALSE(f.c.ZoomEnabled());   // zoom 1, centred
    EXPECT_TRUE(f.c.ZoomInEnabled());
    EXPECT_TRUE(f.c.ZoomOutEnabled());

    // Holding zoom-in zooms one step at once; the fit button brings the view back.
    QTest::mousePress(&f.c, Qt::LeftButton, {}, f.c.RectZoomIn().center());
    // Checked while the button is still down, so the step comes from the press and not from the
    // release.
    EXPECT_NEAR(f.c.Zoom(), 1.1f, 1e-5);
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, f.c.RectZoomIn().center());
    f.c.grab();
    EXPECT_TRUE(f.c.ZoomEnabled());
    QTest::mousePress(&f.c, Qt::LeftButton, {}, f.c.RectZoom().center());
    QTest::mouseRelease(&f.c, Qt::LeftButton, {}, f.c.RectZoom().center());
    EXPECT_FLOAT_EQ(f.c.Zoom(), 1.0f);
    f.c.grab();
    EXPECT_FALSE(f.c.ZoomEnabled());

    // Zoom-in is disabled where one step would reach 10.
    f.c.setZoom(9.85f);
    f.c.grab();
    EXPECT_FALSE(f.c.ZoomInEnabled());

    // Scrolling moves the zoom centre.
    f.c.setZoom(1.0f);
    f.c.grab();
    const int before = f.c.ZoomCenterX();
    f.c.ScrollBarH()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Just the direction is checked, since the distance of a page step depends on the layout.
    EXPECT_GT(f.c.ZoomCenterX(), before);
}

TEST(GraphicObjectsCtrl, FlatFloatDrawingShowsWhite)
{
    TGraphicObjectsCtrl c;
    c.setBevel(TBevelCut::bvNone);
    c.resize(100, 80);
    c.setWorldInteger(false);
    EXPECT_FALSE(c.WorldInteger());
    // Both ends have y = 1, so the drawing is 50 wide and has no height; a scale computed by
    // dividing by the height would be undefined.
    c.Display().AddObjLine(0.0f, 1.0f, 50.0f, 1.0f, kBlack, false);
    c.Invalidate();
    const QImage img = c.grab().toImage();
    // The pixel is the middle of the 100 x 80 widget; the mask drops alpha and leaves the colour.
    EXPECT_EQ(img.pixel(50, 40) & 0xFFFFFF, 0xFFFFFFu);
}

// An integer drawing spanning most of the 32-bit range: it shows, its bars
// stand in their range, and scrolling moves the centre the way it is asked.
TEST(GraphicObjectsCtrl, IntegerDrawingWiderThanThe32BitRange)
{
    // The width is twice big: 3000000000 in the first case and 4294967294 in the second, both
    // above the 32-bit maximum of 2147483647, so extents need wider arithmetic.
    for (const int big : {1500000000, std::numeric_limits<int>::max()}) {
        TGraphicObjectsCtrl c;
        c.setBevel(TBevelCut::bvNone);
        c.resize(300, 300);
        c.setScrollBars(true);
        c.Display().AddObjRectangle(-big, -big, big, big, kBlack, kRed, false, 4);
        c.Invalidate();
        c.show();
        (void)QTest::qWaitForWindowExposed(&c);
        const QImage shot = c.grab().toImage();
        // The middle of the view is world (0, 0), inside the red fill.
        EXPECT_EQ(shot.pixel(c.RectBitmap().center()) & 0xFFFFFF, 0xFF0000u) << big;
        EXPECT_EQ(c.ZoomCenterX(), 0) << big;
        QScrollBar* h = c.ScrollBarH();
        // A centred view must put the bar strictly between its ends; an overflowed position would
        // tend to end up at one of them.
        EXPECT_GT(h->value(), 0) << big;
        EXPECT_LT(h->value(), h->maximum()) << big;
        h->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_GT(c.ZoomCenterX(), 0) << big;
        h->triggerAction(QAbstractSlider::SliderToMinimum);
        // The lowest position puts the centre beyond the left edge. In the second case -big is
        // -2147483647, which leaves a 32-bit result a single passing value, -2147483648.
        EXPECT_LT(c.ZoomCenterX(), -big) << big;
    }
}
