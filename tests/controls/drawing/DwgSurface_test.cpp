// Placed drawings: rotations, the world and its transforms, rendering, the
// control's clicks and exports, loading from a blob field, DWG to BMP.
#include "DwgTest_helpers.h"

#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QTest>

#include <cmath>

using namespace dwgtest;
using namespace DwgDraw;

namespace {

// Tests how placed drawings turn, set the world, map between pixels and world units, render and
// export, using small DXF files written on the spot. The rotation tests need only plain functions
// and values; the rest use this fixture's folder and dialog recorder. Surface tests mostly follow
// one path: add a drawing or picture, set the canvas size, work out the world, create the bitmap,
// then sample pixels. That order matters, because the world's shape can depend on the canvas.
// Control tests go through the widget instead and compare its answers with those of its own
// surface.
class DwgSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The fault setting and the library's state are global, not held by the fixture, so each
        // test resets them before it opens drawings.
        Opendwgd::SetFault(Opendwgd::afNone);
        DwgLibraryFinish();
    }
    QString file(const QString& name, const std::string& text) { return writeFile(dir, name, text); }
    // A 100 x 50 frame with a filled 10 x 10 square at its lower-left corner.
    QString marker()
    {
        // The frame is twice as wide as high and just one corner is marked, so each of the eight
        // rotations gives a different picture.
        return file(QStringLiteral("marker.dxf"), Dxf().rect(0, 0, 100, 50).solid(0, 0, 10, 10).text());
    }
    // Removed with its contents when the fixture is destroyed, so tests may leave their files
    // behind.
    QTemporaryDir dir;
    // Collects message texts in runner->messages, which lets the tests check what the user would
    // have been told.
    DialogScope dialogs;
};

// The bounds are tested before the pixel is read, so a position off the image counts as light.
// Pure red also counts as dark (grey 87), so tests about colour compare the colours themselves.
bool dark(const QImage& img, int x, int y) { return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128; }

// Dark pixel within one pixel of (x, y) counted from the bottom.
bool darkNear(const QImage& img, int x, int yUp)
{
    // Image rows run downwards while the world's y runs upwards: in an image 100 high, yUp 10 is
    // row 89.
    const int y = img.height() - 1 - yUp;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dark(img, x + dx, y + dy))
                return true;
    return false;
}

// Compares with a small tolerance because extents come out of floating point arithmetic; what
// names the case when a check fails.
void expectExtents(const TExtents& e, double x, double y, double w, double h, const char* what = "")
{
    EXPECT_NEAR(e.x, x, 1e-9) << what;
    EXPECT_NEAR(e.y, y, 1e-9) << what;
    EXPECT_NEAR(e.w, w, 1e-9) << what;
    EXPECT_NEAR(e.h, h, 1e-9) << what;
}

} // namespace

TEST(DwgRotations, PointTableRows)
{
    // Width and height differ, so a formula that mixes them up shows. For drNormal90 the point (1,
    // 3) goes to (y, W - x) = (3, 9).
    const double W = 10, H = 4, x = 1, y = 3;
    const struct {
        TDwgRotation r;
        double nx, ny;
    } rows[] = {
        {drNormal, x, y},         {drNormal90, y, W - x},  {drNormal180, W - x, H - y}, {drNormal270, H - y, x},
        {drInvert, W - x, y},     {drInvert90, y, x},      {drInvert180, x, H - y},     {drInvert270, H - y, W - x},
    };
    for (const auto& row : rows) {
        TPointDouble p{x, y};
        DwgRotatePoint(row.r, p, W, H);
        EXPECT_DOUBLE_EQ(p.x, row.nx) << int(row.r);
        EXPECT_DOUBLE_EQ(p.y, row.ny) << int(row.r);
    }
}

TEST(DwgRotations, CompositionAgreesWithRotatingPoints)
{
    // Rotating by B and then by A (on the turned sizes) equals rotating by compose(A, B).
    const double W = 7, H = 3;
    const TPointDouble samples[] = {{1, 2}, {6.5, 0.25}};
    // All 64 ordered pairs are tried, since turns and mirrorings do not commute and the order of
    // the arguments counts.
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b) {
            TDwgRotated r{static_cast<TDwgRotation>(b), 0, 0};
            // r goes in holding b and comes out holding the single rotation equal to b followed by
            // a.
            DwgComposeRotation(static_cast<TDwgRotation>(a), r);
            for (const TPointDouble& s : samples) {
                TPointDouble twice = s;
                DwgRotatePoint(static_cast<TDwgRotation>(b), twice, W, H);
                // Relies on the odd enum values being the quarter turns, which exchange width and
                // height. With a and b both drNormal90, (1, 2) in 7 x 3 goes to (2, 6) in 3 x 7,
                // then to (6, 1), which is what drNormal180 gives directly.
                const bool swapped = b & 1;
                DwgRotatePoint(static_cast<TDwgRotation>(a), twice, swapped ? H : W, swapped ? W : H);
                TPointDouble once = s;
                DwgRotatePoint(r.Rotation, once, W, H);
                EXPECT_DOUBLE_EQ(twice.x, once.x) << a << "," << b;
                EXPECT_DOUBLE_EQ(twice.y, once.y) << a << "," << b;
            }
        }
}

TEST(DwgRotations, CalcAndAddRotation)
{
    const TExtents original{3, 4, 10, 2};
    TDwgRotated rotated;
    TExtents virt;
    // The original's x and y do not reach the virtual extents: a fresh placement starts at 0, 0
    // with the turned size, here 10 x 2 becoming 2 x 10.
    DwgCalcRotated(drInvert90, original, rotated, virt);
    EXPECT_EQ(rotated.Rotation, drInvert90);
    EXPECT_EQ(rotated.w, 2);
    EXPECT_EQ(rotated.h, 10);
    expectExtents(virt, 0, 0, 2, 10);

    DwgCalcRotated(drNormal, original, rotated, virt);
    virt.x = 5; // a placement is kept; only the size turns
    // Unlike DwgCalcRotated, this adds to the rotation already held in rotated, so the next calls
    // build on each other: 90, then 180, then 180 mirrored.
    DwgAddRotation(drNormal90, original, rotated, virt);
    EXPECT_EQ(rotated.Rotation, drNormal90);
    expectExtents(virt, 5, 0, 2, 10);
    DwgAddRotation(drNormal90, original, rotated, virt);
    EXPECT_EQ(rotated.Rotation, drNormal180);
    EXPECT_EQ(rotated.w, 10);
    EXPECT_EQ(rotated.h, 2);
    // Mirroring x after a half turn undoes the half turn's change of x and leaves y flipped: (W -
    // x, H - y) becomes (x, H - y), which is drInvert180.
    DwgAddRotation(drInvert, original, rotated, virt);
    EXPECT_EQ(rotated.Rotation, drInvert180);

    TRectI rect{10, 20, 30, 40};
    // Left and top edges belong to the rectangle, right and bottom edges do not.
    EXPECT_TRUE(PointInRect(10, 20, rect));
    EXPECT_FALSE(PointInRect(30, 25, rect));
    EXPECT_FALSE(PointInRect(15, 40, rect));
}

TEST_F(DwgSurface, CheckParamsRepairsAnUnknownRotation)
{
    TDwgsSurface s;
    // 9 lies outside the eight rotations. The repair falls back to drNormal, takes the size again
    // from the original extents rounded to two decimals (10.456 to 10.46), and drops the old
    // placement at 7, 7.
    s.DwgsAddParams(marker(), TExtents{50, 25, 10.456, 3.333}, TDwgRotated{static_cast<TDwgRotation>(9), 1, 1},
                    TExtents{7, 7, 1, 1}, true, false, 0);
    s.DwgsAddParams(marker(), TExtents{50, 25, 10.456, 3.333}, TDwgRotated{drNormal90, 1, 1}, TExtents{7, 7, 1, 1},
                    true, false, 0);
    ASSERT_EQ(s.DwgsCount(), 2);
    s.DwgsCheckParams(2);
    EXPECT_EQ(s.Dwgs(0)->Rotated.Rotation, drNormal);
    EXPECT_DOUBLE_EQ(s.Dwgs(0)->Rotated.w, 10.46);
    EXPECT_DOUBLE_EQ(s.Dwgs(0)->Rotated.h, 3.33);
    expectExtents(s.Dwgs(0)->VirtualExtents, 0, 0, 10.46, 3.33);
    expectExtents(s.Dwgs(1)->VirtualExtents, 7, 7, 1, 1, "a valid rotation is left alone");
    // An index past the end gives a null pointer, for drawings and points alike.
    EXPECT_EQ(s.Dwgs(2), nullptr);
    EXPECT_EQ(s.Points(0), nullptr);
}

TEST_F(DwgSurface, MeasuringSetsThePlacement)
{
    TDwgsSurface s;
    s.DwgsAdd(file(QStringLiteral("r.dxf"), Dxf().rect(10, 20, 110, 70).text()));
    ASSERT_EQ(s.DwgsCount(), 1);
    const TDwg& d = *s.Dwgs(0);
    // Original extents hold the centre and the size: x from 10 to 110 gives centre 60 and width
    // 100. Virtual extents hold the lower-left corner and the size, so the same numbers mean
    // different things in the two.
    expectExtents(d.OriginalExtents, 60, 45, 100, 50);
    EXPECT_EQ(d.Rotated.Rotation, drNormal);
    expectExtents(d.VirtualExtents, 0, 0, 100, 50);
    EXPECT_TRUE(d.Fills);
    EXPECT_NE(d.Handle, nullptr);
    // A file that cannot be opened adds no entry, so the count stays at 1.
    s.DwgsAdd(dir.filePath(QStringLiteral("missing.dxf")));
    EXPECT_EQ(s.DwgsCount(), 1);
    // An index out of range is ignored; deleting the real entry must also close its drawing, which
    // the library's own count confirms.
    s.DwgsDelete(5);
    s.DwgsDelete(0);
    EXPECT_EQ(s.DwgsCount(), 0);
    EXPECT_EQ(Opendwgd::OpenDrawings(), 0);
}

TEST_F(DwgSurface, WorldContainsTheOriginAndTakesMarginAndAspect)
{
    TDwgsSurface s;
    const QString f = marker();
    // The drawing spans 10 to 110 and 10 to 60, yet the world starts at 0, 0 because the origin is
    // taken in: 110 x 60.
    s.DwgsAddParams(f, TExtents{50, 25, 100, 50}, TDwgRotated{drNormal, 100, 50}, TExtents{10, 10, 100, 50}, true,
                    false, 0);
    s.CalcWorld();
    expectExtents(s.World(), 0, 0, 110, 60);

    s.DwgsSetParams(0, TExtents{}, TDwgRotated{drNormal, 200, 100}, TExtents{0, 0, 200, 100}, true, false, 0);
    // The margin is a percentage of each dimension and goes on both sides: 5% of 200 is 10 left
    // and right, 5% of 100 is 5 below and above.
    s.SetMarginPercent(5);
    s.CalcWorld();
    expectExtents(s.World(), -10, -5, 220, 110);

    // A square world shown in a 301 x 151 canvas widens about its centre.
    s.SetMarginPercent(0);
    s.DwgsSetParams(0, TExtents{}, TDwgRotated{drNormal, 100, 100}, TExtents{0, 0, 100, 100}, true, false, 0);
    s.SetCanvasWidth(301);
    s.SetCanvasHeight(151);
    s.CalcWorld();
    // The height stays at 100 and the width grows to the canvas's proportion, about 199.34, so x
    // starts near -49.67.
    const double w = 100.0 * 301 / 151;
    expectExtents(s.World(), -(w - 100) / 2, 0, w, 100);

    // Points count unless left out; other drawings count unless left out.
    s.SetCanvasWidth(0);
    // The point stretches the world left to -20 and up to 300, giving 120 x 300 together with the
    // 100 x 100 drawing.
    s.PointsAdd(TPointDouble{-20, 300});
    s.CalcWorld();
    expectExtents(s.World(), -20, 0, 120, 300);
    s.SetIncludePoints(false);
    s.DwgsAddParams(f, TExtents{}, TDwgRotated{drNormal, 1, 1}, TExtents{500, 0, 10, 10}, true, false, 0);
    s.CalcWorld();
    expectExtents(s.World(), 0, 0, 510, 100);
    // Drawing 0 still counts when the others are left out, so the second one at x 500 no longer
    // widens the world.
    s.SetIncludeOthers(false);
    s.CalcWorld();
    expectExtents(s.World(), 0, 0, 100, 100);
}

TEST_F(DwgSurface, PixelsAndWorld)
{
    TDwgsSurface s;
    s.SetWorld(TExtents{0, 0, 10, 10});
    s.SetCanvasWidth(4);
    s.SetCanvasHeight(4);
    // Ten units on four pixels is 0.4 pixel a unit. The top edge counts as inside and gives 4, one
    // past the last pixel, while a point outside returns false with its pixel held in 0 to 3: y
    // 10.5 gives 3.
    const struct {
        double x, y;
        int px, py;
        bool inside;
    } cases[] = {
        {3.75, 1.25, 2, 0, true},   // 1.5 and 0.5 round to even
        {6.25, 10, 2, 4, true},
        {-0.1, 5, 0, 2, false},
        {5, 10.5, 2, 3, false},
    };
    for (const auto& c : cases) {
        QPoint p;
        EXPECT_EQ(s.WorldToPixel(TPointDouble{c.x, c.y}, p), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(p, QPoint(c.px, c.py)) << c.x << "," << c.y;
    }
    TPointDouble w;
    EXPECT_TRUE(s.PixelToWorld(QPoint(1, 3), w));
    EXPECT_DOUBLE_EQ(w.x, 2.5);
    EXPECT_DOUBLE_EQ(w.y, 7.5);
    // A pixel outside returns false but still fills in a world point at the nearest edge, here x 0
    // for pixel -1.
    EXPECT_FALSE(s.PixelToWorld(QPoint(-1, 4), w));
    EXPECT_DOUBLE_EQ(w.x, 0);
    EXPECT_DOUBLE_EQ(w.y, 10);

    s.SetWorld(TExtents{0, 0, 100, 50});
    s.SetCanvasWidth(200);
    s.SetCanvasHeight(100);
    // At two pixels a unit the points lie at pixels (20, 20) and (21, 20), close enough for one
    // click to reach both.
    s.PointsAdd(TPointDouble{10, 10});
    s.PointsAdd(TPointDouble{10.5, 10});
    TPointDouble pt;
    // Five pixels off in x and y is still a hit. The second point is nearer, but list order
    // decides.
    EXPECT_TRUE(s.PixelToPoint(QPoint(25, 15), pt));
    EXPECT_DOUBLE_EQ(pt.x, 10); // the first in list order
    // The second point is 6 pixels away in both directions, which is too far; a miss also sets the
    // output to zero.
    EXPECT_FALSE(s.PixelToPoint(QPoint(27, 26), pt));
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, 0);
}

TEST_F(DwgSurface, RotatedDrawingsLandWhereTheirPointsTurn)
{
    TDwgsSurface s;
    s.DwgsAdd(marker());
    ASSERT_EQ(s.DwgsCount(), 1);
    const TExtents original = s.Dwgs(0)->OriginalExtents;
    for (int r = 0; r < 8; ++r) {
        TDwgRotated rotated;
        TExtents virt;
        DwgCalcRotated(static_cast<TDwgRotation>(r), original, rotated, virt);
        virt.x = 20; // placed away from the origin, which the world includes
        s.DwgsSetParams(0, original, rotated, virt, true, false, 0);
        // Two pixels a unit, over the turned width plus the 20 units before the placement.
        // Unrotated that is 240 x 100 pixels for a 120 x 50 world, so the proportions match and
        // the world is not widened.
        s.SetCanvasWidth(2 * static_cast<int>(rotated.w + 20));
        s.SetCanvasHeight(2 * static_cast<int>(rotated.h));
        s.SetAdjustBitmap(false);
        s.CalcWorld();
        std::unique_ptr<QImage> img = s.CreateBitmap();
        ASSERT_TRUE(img) << r;
        // A monochrome surface, the default, draws into a one-bit image.
        EXPECT_EQ(img->format(), QImage::Format_Mono);
        EXPECT_EQ(img->width(), s.CanvasWidth());
        // The centre of the filled square and a spot near the opposite corner. The spot is 5
        // units, or 10 pixels, from the frame, so darkNear cannot pick up the frame's lines.
        TPointDouble square{5, 5}, empty{95, 45};
        DwgRotatePoint(static_cast<TDwgRotation>(r), square, 100, 50);
        DwgRotatePoint(static_cast<TDwgRotation>(r), empty, 100, 50);
        EXPECT_TRUE(darkNear(*img, int(2 * (square.x + 20)), int(2 * square.y))) << "rotation " << r;
        EXPECT_FALSE(darkNear(*img, int(2 * (empty.x + 20)), int(2 * empty.y))) << "rotation " << r;
        EXPECT_FALSE(darkNear(*img, 20, int(rotated.h))) << "left of the placement stays blank, rotation " << r;
    }
}

// A section's stored picture standing for its drawing turns and lands as the
// drawing would: the same square where the same rotated point goes.
TEST_F(DwgSurface, PicturesTurnAndLandAsTheirDrawingsWould)
{
    // 100 x 50 units drawn at 1 pixel a unit: white, the 10 x 10 square at the lower left.
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Rows 40 to 49 are the lowest ones, as the image's y runs downwards.
    for (int y = 40; y < 50; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    const TExtents original{0, 0, 100, 50};
    for (int r = 0; r < 8; ++r) {
        TDwgsSurface s;
        TDwgRotated rotated;
        TExtents virt;
        DwgCalcRotated(static_cast<TDwgRotation>(r), original, rotated, virt);
        // The same placement and scale as for the drawings, so the same pixels can be sampled.
        virt.x = 20;
        s.PicturesAdd(picture, rotated, virt);
        ASSERT_EQ(s.PicturesCount(), 1);
        s.SetCanvasWidth(2 * static_cast<int>(rotated.w + 20));
        s.SetCanvasHeight(2 * static_cast<int>(rotated.h));
        s.CalcWorld();
        std::unique_ptr<QImage> img = s.CreateBitmap();
        ASSERT_TRUE(img) << r;
        TPointDouble square{5, 5}, empty{95, 45};
        DwgRotatePoint(static_cast<TDwgRotation>(r), square, 100, 50);
        DwgRotatePoint(static_cast<TDwgRotation>(r), empty, 100, 50);
        EXPECT_TRUE(darkNear(*img, int(2 * (square.x + 20)), int(2 * square.y))) << "rotation " << r;
        EXPECT_FALSE(darkNear(*img, int(2 * (empty.x + 20)), int(2 * empty.y))) << "rotation " << r;
        EXPECT_FALSE(darkNear(*img, 20, int(rotated.h))) << "left of the placement stays blank, rotation " << r;
    }
    // In a colour of its own: the square blue, the white left out.
    TDwgsSurface s;
    s.SetMonochrome(false);
    TDwgRotated rotated;
    TExtents virt;
    DwgCalcRotated(drNormal, original, rotated, virt);
    // Colours are 0x00BBGGRR, so 0xFF0000 is blue. The dark pixels take that colour and the white
    // ones let the background through.
    s.PicturesAdd(picture, rotated, virt, true, 0xFF0000);
    s.SetColorBack(0x00FF00);
    s.SetCanvasWidth(100);
    s.SetCanvasHeight(50);
    s.CalcWorld();
    std::unique_ptr<QImage> img = s.CreateBitmap();
    ASSERT_TRUE(img);
    EXPECT_EQ(QColor(img->pixel(5, 45)), QColor(Qt::blue));
    EXPECT_EQ(QColor(img->pixel(60, 20)), QColor(Qt::green));
    // An empty picture is not added; the list empties.
    s.PicturesAdd(QImage(), rotated, virt);
    EXPECT_EQ(s.PicturesCount(), 1);
    s.PicturesClear();
    EXPECT_EQ(s.PicturesCount(), 0);
}

TEST_F(DwgSurface, HatchesWithHolesTextAndColours)
{
    Dxf d;
    d.ent("HATCH", "0", 1).g(2, "SOLID").gi(70, 1).gi(71, 0).gi(91, 2);
    // Two square loops: an outer one from 0 to 100 and an inner one from 40 to 60. Both run the
    // same way round, so the hole must come from the nesting and not from the direction of the
    // inner loop.
    for (double a : {0.0, 40.0}) {
        const double b = a == 0 ? 100 : 60;
        d.gi(92, 2).gi(72, 0).gi(73, 1).gi(93, 4).g(10, a).g(20, a).g(10, b).g(20, a).g(10, b).g(20, b).g(10, a).g(20, b).gi(97, 0);
    }
    d.gi(75, 0).gi(76, 1).gi(98, 0);
    TDwgsSurface s;
    s.DwgsAdd(file(QStringLiteral("h.dxf"), d.text()));
    ASSERT_EQ(s.DwgsCount(), 1);
    s.SetCanvasWidth(101);
    s.SetCanvasHeight(101);
    s.CalcWorld();
    std::unique_ptr<QImage> img = s.CreateBitmap();
    ASSERT_TRUE(img);
    EXPECT_TRUE(darkNear(*img, 20, 20));
    EXPECT_FALSE(darkNear(*img, 50, 50)) << "the hole stays open";
    // The flag is read when the bitmap is made, so a new CreateBitmap is enough to show the
    // change. The pixel at (40, 50) lies on the inner loop's left edge.
    s.Dwgs(0)->Fills = false;
    img = s.CreateBitmap();
    EXPECT_FALSE(darkNear(*img, 20, 20)) << "outline only";
    EXPECT_TRUE(darkNear(*img, 40, 50));

    // In colour, index 1 is red; a monochrome drawing takes its own colour.
    s.Dwgs(0)->Fills = true;
    s.SetMonochrome(false);
    img = s.CreateBitmap();
    // Row 80 of 101 is 20 from the bottom, the same filled spot sampled before.
    EXPECT_EQ(QColor(img->pixel(20, 80)), QColor(Qt::red));
    // The drawing's own flag wins over the colour mode of the surface.
    s.Dwgs(0)->Monochrome = true;
    s.Dwgs(0)->MonoColor = 0xFF0000; // blue as 0x00BBGGRR
    img = s.CreateBitmap();
    EXPECT_EQ(QColor(img->pixel(20, 80)), QColor(Qt::blue));

    // A text's glyphs are filled: cap height as the text height.
    TDwgsSurface t;
    t.DwgsAdd(file(QStringLiteral("t.dxf"), Dxf().ent("TEXT").g(10, 0.0).g(20, 0.0).g(40, 40.0).g(1, "H").text()));
    ASSERT_EQ(t.DwgsCount(), 1);
    EXPECT_NEAR(t.Dwgs(0)->OriginalExtents.h, 40, 2);
    EXPECT_GT(t.Dwgs(0)->OriginalExtents.w, 20);
    t.SetCanvasWidth(200);
    t.SetCanvasHeight(200);
    t.SetMarginPercent(5);
    t.CalcWorld();
    img = t.CreateBitmap();
    ASSERT_TRUE(img);
    // Counting dark pixels over the whole image leaves the exact shape of the letter free.
    int blacks = 0;
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x)
            blacks += dark(*img, x, y);
    EXPECT_GT(blacks, 500);
}

TEST_F(DwgSurface, AxesAndMarkedPoints)
{
    TDwgsSurface s;
    s.DwgsAddParams(marker(), TExtents{50, 25, 100, 50}, TDwgRotated{drNormal, 100, 50}, TExtents{20, 20, 100, 50},
                    true, false, 0);
    s.PointsAdd(TPointDouble{-20, -20});
    // The world is set by hand and CalcWorld is not called, which would replace it. 200 units on
    // 200 pixels make one pixel a unit, shifted by 40.
    s.SetWorld(TExtents{-40, -40, 200, 200});
    s.SetCanvasWidth(200);
    s.SetCanvasHeight(200);
    s.SetMonochrome(false);
    s.SetAxis(true);
    s.SetColorPointFill(0x00FF00); // green
    std::unique_ptr<QImage> img = s.CreateBitmap();
    ASSERT_TRUE(img);
    // Axes through the world origin's pixel (40, 40) in red.
    EXPECT_EQ(QColor(img->pixel(150, 199 - 40)), QColor(Qt::red));
    EXPECT_EQ(QColor(img->pixel(40, 10)), QColor(Qt::red));
    // The marked point: a red ring filled in green around pixel (20, 20).
    EXPECT_EQ(QColor(img->pixel(20, 199 - 20)), QColor(Qt::green));
    // World point (40, 39) or so: inside the frame but clear of the square, the axes and the
    // marked point.
    EXPECT_EQ(QColor(img->pixel(80, 120)), QColor(Qt::white));
}

TEST_F(DwgSurface, ExportsTakeTheWorldsAspect)
{
    const QString f = file(QStringLiteral("w.dxf"), Dxf().rect(0, 0, 1000, 250).text());
    TDwgsSurface s;
    s.DwgsAdd(f);
    s.SetCanvasWidth(400);
    s.SetCanvasHeight(300);
    s.SetMarginPercent(0.5);
    // With the bitmap adjusted to the world, CalcWorld does not widen the world to the canvas's
    // 4:3. The margin is 0.5% a side, 5 and 1.25 units, so the 4:1 shape is kept.
    s.SetAdjustBitmap(true);
    s.SetIncludePoints(false);
    s.CalcWorld();
    expectExtents(s.World(), -5, -1.25, 1010, 252.5);

    TDwgsControl ctl;
    ctl.LoadFromFile(f);
    std::unique_ptr<QImage> bmp = ctl.SaveToBitmap(400, 300);
    ASSERT_TRUE(bmp);
    // The requested size is a limit: the width of 400 is used and the height follows the 4:1 world
    // down to 100.
    EXPECT_EQ(bmp->size(), QSize(400, 100));
    EXPECT_TRUE(darkNear(*bmp, 200, 1)) << "bottom edge of the frame";
    std::unique_ptr<QImage> png = ctl.SaveToPng(400, 300);
    ASSERT_TRUE(png);
    EXPECT_EQ(qAlpha(png->pixel(200, 50)), 0) << "white is transparent";
    // Row 98 is one above the bottom row, where the frame's lower line is drawn, so it must be
    // opaque.
    EXPECT_EQ(qAlpha(png->pixel(200, 98)), 255);
    std::unique_ptr<QImage> gif = ctl.SaveToGif(400, 300);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->format(), QImage::Format_Indexed8);
    EXPECT_EQ(qAlpha(gif->pixel(200, 50)), 0);
    // The copies shared the handles: the control's drawing is still open.
    EXPECT_EQ(ctl.DwgsSurface()->DwgsCount(), 1);
    EXPECT_NE(Opendwgd::adHeaderPointer(ctl.DwgsSurface()->Dwgs(0)->Handle), nullptr);
}

TEST_F(DwgSurface, DwgToBitmapFileReportsFailures)
{
    const QString bmp = dir.filePath(QStringLiteral("out.bmp"));
    // Puts an old file at the target before each case, so a failed conversion has to remove it and
    // not leave a stale picture behind.
    auto touch = [&] { writeFile(dir, QStringLiteral("out.bmp"), std::string("old")); };
    const QString good = file(QStringLiteral("w.dxf"), Dxf().rect(0, 0, 1000, 250).text());
    // A DWG signature with filler after it is enough to get the format message.
    QByteArray dwgBytes("AC1018");
    dwgBytes.append(QByteArray(64, 'x'));
    const struct {
        const char* what;
        QString drawing;
        bool result;
        QString message;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("nada.dxf")), false, {}},
        {"damaged", file(QStringLiteral("bad.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nxx\n"), false,
         QStringLiteral("Error crítico AD2 de datos incorrectos")},
        {"dwg", writeFile(dir, QStringLiteral("p.dwg"), dwgBytes), false, DwgFormatMessage()},
        {"good", good, true, {}},
    };
    for (const auto& c : cases) {
        touch();
        dialogs.runner->messages.clear();
        EXPECT_EQ(DwgToBitmapFile(c.drawing, bmp, 400, 300), c.result) << c.what;
        EXPECT_EQ(QFile::exists(bmp), c.result) << c.what;
        EXPECT_EQ(dialogs.runner->messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
    }
    QImage img(bmp, "BMP");
    EXPECT_EQ(img.size(), QSize(400, 100));
    EXPECT_TRUE(DwgFormatMessage().contains(QStringLiteral("formato DWG no admitido")));
    // A bitmap that cannot be written (its folder is not there, as a full
    // disk refuses it) is told once with the file and the system's reason.
    const QString sinCarpeta = dir.filePath(QStringLiteral("no/hay/out.bmp"));
    dialogs.runner->messages.clear();
    EXPECT_FALSE(DwgToBitmapFile(good, sinCarpeta, 400, 300));
    ASSERT_EQ(dialogs.runner->messages.size(), 1);
    // The reason comes from the system and its wording varies, so only the start is compared, and
    // the length check asks for more than a closing bracket after it.
    const QString inicio = QStringLiteral("No se ha podido escribir el fichero ") + sinCarpeta + QStringLiteral(" (");
    EXPECT_TRUE(dialogs.runner->messages[0].startsWith(inicio) && dialogs.runner->messages[0].size() > inicio.size() + 1)
        << dialogs.runner->messages[0].toStdString();
}

TEST_F(DwgSurface, ControlClicksAndMargin)
{
    TDwgsControl ctl;
    EXPECT_EQ(ctl.Margin(), 0);
    EXPECT_TRUE(ctl.Monochrome());
    ctl.resize(200, 100);
    ctl.LoadFromFile(marker());
    ctl.DwgsSurface()->PointsAdd(TPointDouble{50, 25});
    ctl.Redraw();
    ctl.MakeBitmap();
    ASSERT_NE(ctl.Bitmap(), nullptr);
    EXPECT_EQ(ctl.Bitmap()->size(), QSize(201, 101));
    // The picture's rectangle in widget coordinates, needed to turn surface pixels, which count up
    // from the bottom, into mouse positions, which count down.
    const TRectI r = ctl.RectBitmap();
    QPoint px;
    ASSERT_TRUE(ctl.DwgsSurface()->WorldToPixel(TPointDouble{50, 25}, px));

    std::vector<TPointDouble> points, worlds;
    ctl.SetOnClickPoint([&](QObject*, const TPointDouble& p) { points.push_back(p); });
    ctl.SetOnClickWorld([&](QObject*, const TPointDouble& p) { worlds.push_back(p); });
    // Four pixels right of the point and three above it, within the picking distance, so the event
    // must report the point's exact coordinates and not those of the click.
    const QPoint onPoint(px.x() + r.Left + 4, r.Bottom - px.y() - 3);
    QTest::mouseClick(&ctl, Qt::LeftButton, Qt::NoModifier, onPoint);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 50);
    EXPECT_EQ(points[0].y, 25);
    // Far from the point, so the click reports a world position. One entry in worlds also shows
    // that the earlier click on the point did not raise this event.
    QTest::mouseClick(&ctl, Qt::LeftButton, Qt::NoModifier, QPoint(20, 80));
    ASSERT_EQ(worlds.size(), 1u);
    TPointDouble expect;
    ctl.DwgsSurface()->PixelToWorld(QPoint(20 - r.Left, r.Bottom - 80), expect);
    EXPECT_DOUBLE_EQ(worlds[0].x, expect.x);
    EXPECT_DOUBLE_EQ(worlds[0].y, expect.y);
    QTest::mouseClick(&ctl, Qt::LeftButton, Qt::ControlModifier, onPoint);
    QTest::mouseClick(&ctl, Qt::RightButton, Qt::NoModifier, onPoint);
    EXPECT_EQ(points.size() + worlds.size(), 2u) << "modifiers and other buttons do nothing";

    TPointDouble w;
    // Left of and below the picture, so it is clamped to the lower-left pixel (0, 0).
    ctl.PixelToWorld(QPoint(-50, 500), w); // clamped into the picture
    expect = {};
    ctl.DwgsSurface()->PixelToWorld(QPoint(0, 0), expect);
    EXPECT_DOUBLE_EQ(w.x, expect.x);
    EXPECT_DOUBLE_EQ(w.y, expect.y);

    ctl.SetMargin(7);
    // A negative margin is refused with an exception and the earlier value stays.
    EXPECT_THROW(ctl.SetMargin(-1), talvex::EAbort);
    EXPECT_EQ(ctl.Margin(), 7);
    // The bitmap has to be made again to take the new margin: 200 - 2 * 7 + 1 = 187 wide and 100 -
    // 2 * 7 + 1 = 87 high.
    ctl.MakeBitmap();
    EXPECT_EQ(ctl.RectBitmap().Left, 7);
    EXPECT_EQ(ctl.Bitmap()->size(), QSize(187, 87));
    QImage shown(ctl.size(), QImage::Format_RGB32);
    ctl.render(&shown);
    EXPECT_FALSE(shown.isNull());
    ctl.Clear();
    EXPECT_EQ(ctl.Bitmap(), nullptr);
    EXPECT_EQ(ctl.DwgsSurface()->PointsCount(), 0);
}

TEST_F(DwgSurface, LoadFromFieldUsesAPrivateTemporaryFile)
{
    db::TClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("DIBUJO"), db::ftBlob);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("DIBUJO"))->SetAsBytes(QByteArray::fromStdString(Dxf().rect(0, 0, 30, 10).text()));
    ds.Post();
    const QString temp = dir.filePath(QStringLiteral("Temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    TDwgsControl ctl;
    // Added first to show that loading from a field also clears the points left from before.
    ctl.DwgsSurface()->PointsAdd(TPointDouble{1, 1});
    ctl.LoadFromField(ds.FieldByName(QStringLiteral("DIBUJO")), temp);
    ASSERT_EQ(ctl.DwgsSurface()->DwgsCount(), 1);
    EXPECT_EQ(ctl.DwgsSurface()->PointsCount(), 0);
    EXPECT_DOUBLE_EQ(ctl.DwgsSurface()->Dwgs(0)->OriginalExtents.w, 30);
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty()) << "the temporary file is deleted";

    // A DWG blob is refused with the message; a missing folder loads nothing.
    QByteArray dwg("AC1032");
    // The signature alone decides; the zero bytes after it are only filler.
    dwg.append(QByteArray(100, '\0'));
    ds.Edit();
    ds.FieldByName(QStringLiteral("DIBUJO"))->SetAsBytes(dwg);
    ds.Post();
    // The drawing loaded earlier goes even though the new one is refused, and the temporary file
    // is removed on this path too.
    ctl.LoadFromField(ds.FieldByName(QStringLiteral("DIBUJO")), temp);
    EXPECT_EQ(ctl.DwgsSurface()->DwgsCount(), 0);
    EXPECT_EQ(dialogs.runner->messages, QStringList{DwgFormatMessage()});
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty());
    ctl.LoadFromField(ds.FieldByName(QStringLiteral("DIBUJO")), dir.filePath(QStringLiteral("no-existe")));
    EXPECT_EQ(ctl.DwgsSurface()->DwgsCount(), 0);
    // A null field is accepted and leaves the control without drawings.
    ctl.LoadFromField(nullptr, temp);
    EXPECT_EQ(ctl.DwgsSurface()->DwgsCount(), 0);
}
