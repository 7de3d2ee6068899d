/*
 * Drives a drawing display from stored shapes to pixels and back. Shapes are added in integer or
 * float world units and widen the extents, which in turn set the zoom centre. A render then fixes
 * the scale that the pixel conversions and the picking use, so those are checked after
 * DisplayToBitmap, and they give -1 or 0 when there is no render to refer to. The tests mostly
 * find their pixels through WorldToFinal, so they follow the fit instead of repeating its
 * arithmetic.
 */
#include "graphics/GraphicObjects.h"
#include "platform/base/Exceptions.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace GraphicObjects;

namespace {

// Shape colours are 0xAARRGGBB, while the display's own Color keeps red in its lowest byte. The
// low 24 bits of kBlue would therefore mean red if they were assigned to Color.
constexpr quint32 kRed = 0xFFFF0000;
constexpr quint32 kBlue = 0xFF0000FF;
constexpr quint32 kGreen = 0xFF00FF00;
constexpr quint32 kBlack = 0xFF000000;

// Alpha is masked off so that a pixel can be compared with a plain 0xRRGGBB literal.
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

// Each channel may be off by tol on its own, which leaves room for smoothing and rounding in the
// render. Alpha plays no part.
bool near(QRgb a, QRgb b, int tol = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol;
}

} // namespace

TEST(GraphicObjectsDisplay, WrongWorldKindIsRefusedAndNothingStored)
{
    TGraphicObjectsDisplay d;
    d.WorldInteger = false;
    try {
        // The int literals select the integer overload, which must throw here. FAIL returns from
        // the test, so the checks after the catch run only if the exception came.
        d.AddObjLine(0, 0, 10, 10, kBlack, false);
        FAIL() << "integer point accepted on a float display";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Ha usado coordenadas enteras en un grafico con coordenadas reales"));
    }
    // The refusal has to come before anything is stored: neither the object list nor the extents
    // may show a trace of the call.
    EXPECT_EQ(d.ObjCount(), 0);
    EXPECT_FALSE(d.ExtentsInited());

    TGraphicObjectsDisplay i;
    try {
        // A new display is in integer mode, so the float literals alone make this call the wrong
        // kind.
        i.AddObjSizer(true, 1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 9.0f, 1);
        FAIL() << "float sizer accepted on an integer display";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Ha usado coordenadas reales en un grafico con coordenadas enteras"));
    }
    EXPECT_EQ(i.ObjCount(), 0);
}

TEST(GraphicObjectsDisplay, ExtentsAndZoomCentreFollowEveryAdd)
{
    TGraphicObjectsDisplay d;
    d.Zoom = 2.5f;
    // A line of no length away from the origin shows that the first object sets the extents
    // outright. Had they started at 0, XMin would be 0 instead of 7 and YMax 0 instead of -3.
    d.AddObjLine(7, -3, 7, -3, kBlack, false);
    EXPECT_EQ(d.ExtentsXMin(), 7);
    EXPECT_EQ(d.ExtentsXMax(), 7);
    EXPECT_EQ(d.ExtentsYMin(), -3);
    EXPECT_EQ(d.ExtentsYMax(), -3);
    EXPECT_EQ(d.ZoomCenterX, 7);
    EXPECT_EQ(d.ZoomCenterY, -3);

    d.AddObjRectangle(20, 10, 0, 0, kBlack, 0, false, 1);   // corners swapped on store
    const TGORecObj& r = d.Obj(1);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 20);
    EXPECT_EQ(r.h, 10);
    EXPECT_EQ(d.ExtentsYMin(), -3);
    EXPECT_EQ(d.ExtentsXMax(), 20);
    EXPECT_EQ(d.ZoomCenterX, 10);
    EXPECT_EQ(d.ZoomCenterY, 4);   // round(13/2 − 3) = round(3.5) = 4, halves to even
    EXPECT_FLOAT_EQ(d.Zoom, 2.5f);

    d.PenWidth = 3;
    d.ColorPenSel = kRed;
    // Init empties the list and takes Zoom from 2.5 back to 1, but the pen width and selection
    // colour set just before must survive it.
    d.Init();
    EXPECT_EQ(d.ObjCount(), 0);
    EXPECT_TRUE(d.WorldInteger);
    EXPECT_FLOAT_EQ(d.Zoom, 1.0f);
    EXPECT_FLOAT_EQ(d.PenWidth, 3.0f);
    EXPECT_EQ(d.ColorPenSel, kRed);
}

TEST(GraphicObjectsDisplay, EllipsePointsAndArcBounds)
{
    // The angle is the direction of the ray from the centre, not the ellipse parameter. For radii
    // 20 and 10 at 45 degrees, x = y = 1 / sqrt(1/400 + 1/100) = 8.944, where the parametric form
    // would give 14.14 and 7.07. Angles outside 0 to 360 wrap, so 450 equals 90. With integer set
    // the result is rounded: 7.07 becomes 7.
    struct Case { double rx, ry, angle; bool integer; double x, y; };
    const Case cases[] = {
        {10, 10, 0, true, 10, 0},     {10, 10, 90, true, 0, 10},  {10, 10, 180, true, -10, 0},
        {10, 10, 270, true, 0, -10},  {10, 10, -90, true, 0, -10}, {10, 10, 450, true, 0, 10},
        {10, 10, 45, true, 7, 7},     {20, 10, 45, false, 8.944271909999159, 8.944271909999159},
        {20, 10, 135, false, -8.944271909999159, 8.944271909999159},
    };
    for (const Case& c : cases) {
        double x, y;
        EllipsePoint(0, 0, c.rx, c.ry, c.angle, c.integer, x, y);
        EXPECT_NEAR(x, c.x, 1e-9) << c.angle;
        EXPECT_NEAR(y, c.y, 1e-9) << c.angle;
    }

    TGraphicObjectsDisplay d;
    d.AddObjArc(0, 0, 10, 10, 0.0f, 90.0f, kBlack, 0, false, -1);
    EXPECT_EQ(d.ExtentsXMin(), 0);
    EXPECT_EQ(d.ExtentsYMin(), 0);
    EXPECT_EQ(d.ExtentsXMax(), 10);
    EXPECT_EQ(d.ExtentsYMax(), 10);

    TGraphicObjectsDisplay e;
    // The second angle is a sweep, so the arc runs from 45 to 225 degrees. Its ends, (7, 7) and
    // (-7, -7), give XMax and YMin. The other two bounds come from the axis points it passes, (0,
    // 10) and (-10, 0), which a box around the two ends alone would miss.
    e.AddObjArc(0, 0, 10, 10, 45.0f, 180.0f, kBlack, 0, false, -1);   // crosses 90 and 180
    EXPECT_EQ(e.ExtentsYMax(), 10);
    EXPECT_EQ(e.ExtentsXMin(), -10);
    EXPECT_EQ(e.ExtentsXMax(), 7);
    EXPECT_EQ(e.ExtentsYMin(), -7);
}

TEST(GraphicObjectsDisplay, ExtentsSize)
{
    // Float drawings are scaled up until the shorter side is 1000, and the pen width is added
    // after that: 2000 x 500 doubles to 4001 x 1001, and 100 x 100 with pen 2 gives 1002. A
    // shorter side of 2000 is not shrunk. Integer drawings keep their size, so 640 gives 641.
    struct Case { bool integer; float w, h, pen; int ew, eh; };
    const Case cases[] = {
        {false, 2000, 500, 1, 4001, 1001},
        {false, 3000, 2000, 1, 3001, 2001},
        {false, 500, 2000, 1, 1001, 4001},
        {false, 100, 100, 2, 1002, 1002},
        {true, 640, 480, 1, 641, 481},
    };
    for (const Case& c : cases) {
        TGraphicObjectsDisplay d;
        d.WorldInteger = c.integer;
        d.PenWidth = c.pen;
        // The coordinate type must match WorldInteger, otherwise the add throws. The casts pick
        // the integer overload.
        if (c.integer)
            d.AddObjLine(0, 0, int(c.w), int(c.h), kBlack, false);
        else
            d.AddObjLine(0.0f, 0.0f, c.w, c.h, kBlack, false);
        int w = 0, h = 0;
        d.GetExtentsSize(w, h);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    }
    // A flat float drawing has a size and does not divide by zero.
    TGraphicObjectsDisplay flat;
    flat.WorldInteger = false;
    flat.AddObjLine(0.0f, 5.0f, 300.0f, 5.0f, kBlack, false);
    int w = 0, h = 0;
    flat.GetExtentsSize(w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

TEST(GraphicObjectsDisplay, FitTransformCentresTheZoomCentre)
{
    // Integer world: the centre lands half a world unit left of and below the middle.
    TGraphicObjectsDisplay d;
    d.AddObjRectangle(0, 0, 99, 49, kBlack, 0, false, -1);
    QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
    d.DisplayToBitmap(img);
    // Integer extents count both end units: 0 to 99 is 100 wide and 0 to 49 is 50 high. Both
    // ratios are 2, so the scale is 0.99 * 2 = 1.98 pixels per unit.
    const float s0 = 0.99f * std::min(100.0f / 50.0f, 200.0f / 100.0f);
    EXPECT_FLOAT_EQ(d.DisplayScale(), s0);
    int fx = 0, fy = 0;
    d.WorldToFinal(d.ZoomCenterX, d.ZoomCenterY, fx, fy);
    EXPECT_NEAR(fx, 100 - s0 / 2, 1.0);
    EXPECT_NEAR(fy, 50 + s0 / 2, 1.0);
    // y grows upwards: a higher world point is a smaller pixel row.
    int fx2 = 0, fy2 = 0;
    d.WorldToFinal(d.ZoomCenterX, d.ZoomCenterY + 10, fx2, fy2);
    EXPECT_LT(fy2, fy);
    // Round trip through the inverse.
    int wx = 0, wy = 0;
    // At 1.98 pixels per unit, an error of half a pixel is about a quarter of a unit, so rounding
    // back must hit the centre exactly.
    d.FinalToWorld(fx, fy, wx, wy);
    EXPECT_EQ(wx, d.ZoomCenterX);
    EXPECT_EQ(wy, d.ZoomCenterY);

    // Float world, zoomed: the centre lands in the middle; the drawing fills 99 %.
    TGraphicObjectsDisplay f;
    f.WorldInteger = false;
    f.AddObjRectangle(-10.0f, -10.0f, 10.0f, 10.0f, kBlack, 0, false, -1);
    QImage fimg(300, 300, QImage::Format_ARGB32_Premultiplied);
    f.DisplayToBitmap(fimg);
    f.WorldToFinal(0.0f, 0.0f, fx, fy);
    EXPECT_EQ(fx, 150);
    EXPECT_EQ(fy, 150);
    // Float extents get no extra unit: 20 units over 300 pixels give a scale of 0.99 * 15 = 14.85,
    // so 10 units end 148.5 pixels from the middle.
    f.WorldToFinal(10.0f, 10.0f, fx, fy);
    EXPECT_NEAR(fx, 150 + 0.99 * 150, 1.0);
    EXPECT_NEAR(fy, 150 - 0.99 * 150, 1.0);
    float wxf = 0, wyf = 0;
    // The last three arguments are a zoom and a centre for this call only. 100 pixels right of the
    // middle at zoom 2 is 5 + 100 / 29.7 = 8.367.
    f.FinalToWorldParams(150 + 100, 150, wxf, wyf, 2.0f, 5.0f, 0.0f);
    EXPECT_NEAR(wxf, 5.0f + 100.0f / (2 * f.DisplayScale()), 1e-3);
    f.FinalToWorld(150, 150, wxf, wyf);   // own view installed again
    EXPECT_NEAR(wxf, 0.0f, 1e-4);
}

TEST(GraphicObjectsDisplay, PickingTopmostRegionAndFirstSizer)
{
    TGraphicObjectsDisplay d;
    EXPECT_EQ(d.FinalToRegionId(1, 1), -1);   // no render yet
    d.AddObjRectangle(0, 0, 60, 60, kBlack, kRed, false, 5);
    d.AddObjRectangle(40, 40, 100, 100, kBlack, kBlue, false, 9);
    d.AddObjRectangle(80, 0, 100, 20, kBlack, kGreen, false, -1);   // drawn, never picked
    d.AddObjSizer(true, 20, 0, 10, 100, 0, 100, 71);
    d.AddObjSizer(true, 22, 0, 10, 100, 0, 100, 72);
    QImage img(101, 101, QImage::Format_ARGB32_Premultiplied);
    d.DisplayToBitmap(img);

    // Picks by world position, so the cases below do not depend on where the fit places a pixel.
    auto pick = [&](int wx, int wy) {
        int fx, fy;
        d.WorldToFinal(wx, wy, fx, fy);
        return d.FinalToRegionId(fx, fy);
    };
    EXPECT_EQ(pick(50, 50), 9);     // overlap: the later shape wins
    EXPECT_EQ(pick(10, 10), 5);
    EXPECT_EQ(pick(90, 90), 9);
    EXPECT_EQ(pick(90, 10), -1);    // region −1 shape lets the click through
    int fx, fy;
    d.WorldToFinal(24, 50, fx, fy);
    // The result is an index into the whole object list: the three rectangles take 0 to 2, so the
    // first sizer is 3. World x 24 falls in both sizers, and the order of preference is the
    // opposite of that for regions.
    EXPECT_EQ(d.FinalToSizerInd(fx, fy), 3);   // first added sizer wins
    ASSERT_NE(d.GetSizer(3), nullptr);
    EXPECT_EQ(d.GetSizer(3)->SizerId, 71);
    // Index 0 is a rectangle and 99 is past the five objects. Both must give null, so callers can
    // test the pointer instead of checking kind and range first.
    EXPECT_EQ(d.GetSizer(0), nullptr);
    EXPECT_EQ(d.GetSizer(99), nullptr);
    d.WorldToFinal(60, 50, fx, fy);
    EXPECT_EQ(d.FinalToSizerInd(fx, fy), -1);

    d.Init();
    EXPECT_EQ(d.FinalToRegionId(50, 50), -1);
    // The outputs start at 1 to show that FinalToWorld writes zeros when there is no render, and
    // does not leave them as they were.
    int wx = 1, wy = 1;
    d.FinalToWorld(3, 3, wx, wy);
    EXPECT_EQ(wx, 0);
    EXPECT_EQ(wy, 0);
}

TEST(GraphicObjectsDisplay, RendersFillsOutlinesAndSelection)
{
    TGraphicObjectsDisplay d;
    d.Color = 0x00FFFFFF;   // white background (framework colour)
    d.AddObjRectangle(0, 0, 100, 100, 0, 0, false, -1);          // extents only
    d.AddObjRectangle(20, 20, 80, 80, kBlack, kRed, false, 9);
    d.AddObjLine(0, 90, 100, 90, 0, false);                       // pen 0: not drawn
    QImage img(202, 202, QImage::Format_ARGB32_Premultiplied);
    d.DisplayToBitmap(img);
    int cx, cy;
    d.WorldToFinal(50, 50, cx, cy);
    EXPECT_TRUE(near(at(img, cx, cy), 0xFF0000));
    // Pixel (3, 3) is close to world (1, 99): inside the undrawn rectangle but outside the red
    // one, so the background shows there.
    EXPECT_TRUE(near(at(img, 3, 3), 0xFFFFFF));
    int lx, ly;
    d.WorldToFinal(50, 90, lx, ly);
    EXPECT_TRUE(near(at(img, lx, ly), 0xFFFFFF));

    // Selected with a selection fill and a selection outline: blue fill, green dashed
    // outline three pen widths wide drawn over it in a second pass.
    d.RegionSel = 9;
    d.ColorBrushSel = kBlue;
    d.ColorPenSel = kGreen;
    d.DisplayToBitmap(img);
    EXPECT_TRUE(near(at(img, cx, cy), 0x0000FF));
    int ex, ey;
    d.WorldToFinal(20, 50, ex, ey);
    // The outline is dashed, so any single pixel may lie in a gap. Counting over a strip 3 pixels
    // wide and 61 high along the left edge needs only some dashes, and the tolerance of 40 admits
    // blended pixels.
    int green = 0;
    for (int y = ey - 30; y <= ey + 30; ++y)
        for (int x = ex - 1; x <= ex + 1; ++x)
            if (near(at(img, x, y), 0x00FF00, 40))
                ++green;
    EXPECT_GT(green, 10);
}

TEST(GraphicObjectsDisplay, TextAtPointTakesItsBoxInTheExtents)
{
    TGraphicObjectsDisplay d;
    d.WorldInteger = false;
    float wt = 0, ht = 0;
    d.GetTextSize(QStringLiteral("Ventana 1200"), 100.0f, false, wt, ht);
    EXPECT_GT(wt, 300.0f);
    EXPECT_NEAR(ht, 115.0f, 6.0f);   // line height of an Arial-metric font
    float vw = 0, vh = 0;
    // Vertical text swaps the two measures, so its width is the line height.
    d.GetTextSize(QStringLiteral("Ventana 1200"), 100.0f, true, vw, vh);
    EXPECT_FLOAT_EQ(vw, ht);
    EXPECT_FLOAT_EQ(vh, wt);

    // The point is the bottom right corner of the text box, and y grows upwards. The box therefore
    // runs left from 1000 by wt and up from 500 by ht.
    d.AddObjTextAtPoint(QStringLiteral("Ventana 1200"), 1000.0f, 500.0f, 100.0f, false, kBlack,
                        goTextBottomRight);
    EXPECT_FLOAT_EQ(d.ExtentsXMinF(), 1000.0f - wt);
    EXPECT_FLOAT_EQ(d.ExtentsXMaxF(), 1000.0f);
    EXPECT_FLOAT_EQ(d.ExtentsYMinF(), 500.0f);
    EXPECT_FLOAT_EQ(d.ExtentsYMaxF(), 500.0f + ht);

    // The drawn text lies inside that box.
    QImage img(400, 200, QImage::Format_ARGB32_Premultiplied);
    d.DisplayToBitmap(img);
    // The image is fitted to the extents, which here are just the text box. Text drawn outside the
    // box would fall off the image and leave too few dark pixels.
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 200);
}

TEST(GraphicObjectsDisplay, FlatFloatDrawingFailsCleanly)
{
    TGraphicObjectsDisplay d;
    d.WorldInteger = false;
    d.AddObjLine(0.0f, 0.0f, 100.0f, 0.0f, kBlack, false);
    QImage img(50, 50, QImage::Format_ARGB32_Premultiplied);
    // The extents have no height and float worlds add no unit to it, so there is no usable
    // vertical scale and the render throws. GetExtentsSize accepts such a drawing, so a positive
    // size does not promise that it can be rendered. After the failure picking behaves as if
    // nothing had been rendered.
    EXPECT_THROW(d.DisplayToBitmap(img), talvex::EMessageAbort);
    EXPECT_FALSE(d.HasGraphics());
    EXPECT_EQ(d.FinalToRegionId(10, 10), -1);

    // An empty integer display renders as a cleared bitmap.
    TGraphicObjectsDisplay e;
    e.Color = 0x000000FF;   // framework red
    QImage cleared(20, 20, QImage::Format_ARGB32_Premultiplied);
    e.DisplayToBitmap(cleared);
    EXPECT_TRUE(near(at(cleared, 10, 10), 0xFF0000));
}

TEST(GraphicObjectsDisplay, VectorTargetReplaysAtAnyResolution)
{
    TGraphicObjectsDisplay d;
    d.WorldInteger = false;
    d.AddObjRectangle(0.0f, 0.0f, 100.0f, 100.0f, 0, kBlue, false, -1);
    d.AddObjCircle(50.0f, 50.0f, 20.0f, 20.0f, 0, kRed, false, 3);
    QPicture pic;
    d.DisplayToMetafile(pic);
    // The 100 units are scaled up to 1000 and one more is added, the same rule as for
    // GetExtentsSize.
    EXPECT_EQ(pic.boundingRect().width(), 1001);
    QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    // Maps the 1001 recorded units onto the 400 pixels. Pixel (200, 200) is then the circle's
    // centre, and (30, 200) is near world x 7.5, left of the circle, which starts at 30.
    p.scale(400.0 / 1001.0, 400.0 / 1001.0);
    p.drawPicture(0, 0, pic);
    p.end();
    EXPECT_TRUE(near(at(img, 200, 200), 0xFF0000));
    EXPECT_TRUE(near(at(img, 30, 200), 0x0000FF));
}

TEST(GraphicObjectsDisplay, ColorToARGBConvertsFrameworkColours)
{
    EXPECT_EQ(ColorToARGB(0x000000FF), 0xFFFF0000u);   // clRed
    EXPECT_EQ(ColorToARGB(0x00FF0000), 0xFF0000FFu);   // clBlue
    // Red and blue change places and the alpha is forced to FF: the low byte 56 moves to the red
    // position, 34 stays, and 12 becomes blue.
    EXPECT_EQ(ColorToARGB(0x00123456), 0xFF563412u);
    EXPECT_EQ(ColorToARGB(0x00000000), 0xFF000000u);
    // Only the alpha byte is checked, so the test does not fix which colour the system index
    // resolves to.
    EXPECT_EQ(ColorToARGB(0xFF00000F) >> 24, 0xFFu);   // system colour resolved, opaque
}

TEST(GraphicObjectsDisplay, PathsStartAtTheirFirstPieceAndSplitIntoFigures)
{
    TGraphicObjectsDisplay d;
    // Draws nothing, but holds the extents at 0 to 1000 whatever the path covers.
    d.AddObjRectangle(0, 0, 1000, 1000, 0, 0, false, -1);
    d.AddObjPathBegin();
    d.AddObjPathLine(700, 200, 900, 200);
    // Centre (900, 300), radius 100, from 270 degrees over a sweep of 180: the arc leaves the
    // first line's end at (900, 200), bulges out to x 1000 and meets the next line at (900, 400).
    d.AddObjPathArc(900, 300, 100, 100, 270.0f, 180.0f);
    d.AddObjPathLine(900, 400, 700, 400);
    d.AddObjPathSplit();
    // These three lines leave the square's left side open. Filling the figure closes it.
    d.AddObjPathLine(100, 800, 200, 800);
    d.AddObjPathLine(200, 800, 200, 900);
    d.AddObjPathLine(200, 900, 100, 900);
    d.AddObjPathEnd(kBlack, kRed, false, 6);
    QImage img(500, 500, QImage::Format_ARGB32_Premultiplied);
    d.DisplayToBitmap(img);
    auto pick = [&](int wx, int wy) {
        int fx, fy;
        d.WorldToFinal(wx, wy, fx, fy);
        return d.FinalToRegionId(fx, fy);
    };
    EXPECT_EQ(pick(800, 300), 6);
    EXPECT_EQ(pick(960, 300), 6);    // inside the arc's bulge
    EXPECT_EQ(pick(150, 850), 6);    // second figure
    EXPECT_EQ(pick(300, 250), -1);   // nothing joins the figures to the origin
    // This point is the middle of the straight line from (700, 400), where the first figure ends,
    // to (100, 800), where the second begins. A figure that was not split would have its joining
    // line here.
    EXPECT_EQ(pick(400, 600), -1);   // nor the two figures to each other
    int fx, fy;
    d.WorldToFinal(300, 250, fx, fy);
    EXPECT_TRUE(near(at(img, fx, fy), 0xFFFFFF));
}

// Rounding saturates: a point far outside the pixel range, or not a number,
// gives the nearest integer there is instead of an undefined conversion.
TEST(GraphicObjectsDisplay, RoundingSaturatesOutsideTheIntegerRange)
{
    // 2147483647.4 still rounds to the largest int, but -2147483648.6 would round to one below the
    // smallest and has to be clamped. NaN compares false with any limit, so it needs a result of
    // its own, 0.
    const struct { double v; int expected; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.4, 0},
        {1e30, std::numeric_limits<int>::max()}, {-1e30, std::numeric_limits<int>::min()},
        {2147483647.4, std::numeric_limits<int>::max()}, {-2147483648.6, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.v), c.expected) << c.v;
}

// Integer coordinates across most of the 32-bit range: their span does not
// fit in 32 bits, and the centre, the fit and the size still come out right.
TEST(GraphicObjectsDisplay, IntegerExtentsWiderThanThe32BitRange)
{
    for (const int big : {1500000000, 2000000000, std::numeric_limits<int>::max()}) {
        TGraphicObjectsDisplay d;
        // Even the smallest case spans 3000000000 units, above the int limit of 2147483647, so a
        // width subtracted in int would overflow. The reported size is held at that limit.
        d.AddObjRectangle(-big, -big, big, big, kBlack, kRed, false, 3);
        EXPECT_EQ(d.ZoomCenterX, 0) << big;
        EXPECT_EQ(d.ZoomCenterY, 0) << big;
        int w = 0, h = 0;
        d.GetExtentsSize(w, h);
        EXPECT_EQ(w, std::numeric_limits<int>::max()) << big;
        EXPECT_EQ(h, std::numeric_limits<int>::max()) << big;
        QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
        d.DisplayToBitmap(img);
        EXPECT_EQ(d.FinalToRegionId(100, 100), 3) << big;
        EXPECT_TRUE(near(at(img, 100, 100), 0xFF0000)) << big;
        int wx = 1, wy = 1;
        d.FinalToWorld(100, 100, wx, wy);
        // The scale is 0.99 * 200 / (2 * big), so one pixel covers about big / 99 units. The bound
        // allows roughly two pixels of error.
        EXPECT_LT(std::abs(double(wx)), big / 50.0) << big;
        EXPECT_LT(std::abs(double(wy)), big / 50.0) << big;
    }
}
