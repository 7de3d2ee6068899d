// The render check: tolerance per channel, pixels allowed, the difference image.
#include "TestRender.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using talvex_test::CompareImages;
using talvex_test::RenderTolerance;

namespace {

// A 20x10 image: a blue bar on white.
QImage control()
{
    QImage i(20, 10, QImage::Format_RGB32);
    i.fill(Qt::white);
    // The bar covers x 2 to 17 and y 3 to 6, 64 of the 200 pixels; the tests below rely on these
    // bounds when they pick pixels inside or outside it.
    for (int x = 2; x < 18; ++x)
        for (int y = 3; y < 7; ++y)
            i.setPixel(x, y, qRgb(20, 40, 200));
    return i;
}

// A temporary folder holding control() as bar.png, and where failures write.
struct Folder {
    // Must stay the first member: the two paths are built from it in declaration order, and the
    // folder is removed when it is destroyed. The output folder is not created here, so files
    // found in it come from a failed comparison.
    QTemporaryDir dir;
    QString controlPath = dir.filePath(QStringLiteral("bar.png"));
    QString output = dir.filePath(QStringLiteral("out"));
    Folder() { control().save(controlPath, "PNG"); }
};

} // namespace

TEST(RenderCheck, ToleranceOfColourAndOfPixelCount)
{
    struct Case {
        const char* what;
        int shift;          // added to the blue of each changed pixel
        int changed;        // pixels changed, along the bar's first row
        RenderTolerance tolerance;
        bool passes;
        qint64 differing;
    };
    // The pairs sit on both sides of each limit: a shift of 3 passes at colour tolerance 3 and
    // fails at 2, and 5 changed pixels pass where 5 are allowed while 6 fail. The fourth case
    // passes with 5 differing pixels, which shows that the count is reported on success too.
    const Case cases[] = {
        {"identical", 0, 0, {0, 0}, true, 0},
        {"within the colour tolerance", 3, 5, {3, 0}, true, 0},
        {"one step beyond it", 3, 5, {2, 0}, false, 5},
        {"as many pixels as allowed", 40, 5, {3, 5}, true, 5},
        {"one pixel more than allowed", 40, 6, {3, 5}, false, 6},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that images written by a failing case are not found by
        // the next one.
        Folder f;
        QImage drawn = control();
        // At most 6 pixels change, well within the bar's 16 columns, and the highest blue is 200 +
        // 40 = 240, so no value leaves the channel's range.
        for (int x = 2; x < 2 + c.changed; ++x)
            drawn.setPixel(x, 3, qRgb(20, 40, 200 + c.shift));
        const auto r = CompareImages(drawn, f.controlPath, c.tolerance, f.output);
        EXPECT_EQ(r.passed, c.passes) << c.what << ": " << r.reason.toStdString();
        EXPECT_EQ(r.differing, c.differing) << c.what;
        // Only blue is changed, so the largest channel difference equals the shift, whether or not
        // it is within the tolerance.
        EXPECT_EQ(r.largestDelta, c.shift) << c.what;
        // Images are written only when the check fails.
        EXPECT_EQ(QFile::exists(f.output + QStringLiteral("/bar.diff.png")), !c.passes) << c.what;
        EXPECT_EQ(QFile::exists(f.output + QStringLiteral("/bar.actual.png")), !c.passes) << c.what;
    }
}

TEST(RenderCheck, DifferenceImageMarksExactlyTheDifferingPixels)
{
    Folder f;
    QImage drawn = control();
    drawn.setPixel(0, 0, qRgb(0, 0, 0));          // beyond the tolerance
    // 255 - 250 = 5 on each colour channel, under the tolerance of 10; the pixel inside the bar
    // differs by just 1.
    drawn.setPixel(19, 9, qRgb(250, 250, 250));   // within it
    drawn.setPixel(5, 5, qRgb(21, 40, 200));      // within it, inside the bar
    const auto r = CompareImages(drawn, f.controlPath, {10, 0}, f.output);
    ASSERT_FALSE(r.passed);
    EXPECT_EQ(r.differing, 1);
    QImage diff;
    ASSERT_TRUE(diff.load(r.differencePath)) << r.differencePath.toStdString();
    ASSERT_EQ(diff.size(), drawn.size());
    // Counting red over the whole image proves that no other pixel is marked, which the single
    // check of the corner would not.
    int red = 0;
    for (int y = 0; y < diff.height(); ++y)
        for (int x = 0; x < diff.width(); ++x)
            red += diff.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(diff.pixel(0, 0), qRgb(255, 0, 0));
    // Small differences are shown apart from equal pixels.
    EXPECT_EQ(diff.pixel(19, 9), qRgb(255, 200, 0));
    EXPECT_EQ(diff.pixel(5, 5), qRgb(255, 200, 0));
    // Both pixels are equal to the control, so both are faded: the bar's grey of 58 becomes 255 -
    // 197 / 4 = 206, while white stays 255.
    EXPECT_NE(diff.pixel(10, 5), diff.pixel(10, 0));   // bar and background stay told apart
    QImage actual;
    ASSERT_TRUE(actual.load(r.actualPath));
    // The image is converted because loading a PNG may give another format than the one drawn; PNG
    // keeps the pixels without loss, so equality can be exact.
    EXPECT_EQ(actual.convertToFormat(QImage::Format_RGB32), drawn);
}

TEST(RenderCheck, FormatsCompareByColourAndTransparentPixelsAreEqual)
{
    Folder f;
    EXPECT_TRUE(CompareImages(control().convertToFormat(QImage::Format_ARGB32_Premultiplied), f.controlPath, {}, f.output)
                    .passed);

    const QString clear = f.dir.filePath(QStringLiteral("clear.png"));
    QImage a(4, 4, QImage::Format_ARGB32);
    // Red here and blue in the other image, both with alpha 0: the colours are far apart, yet the
    // pixels must count as equal even at zero tolerance.
    a.fill(qRgba(255, 0, 0, 0));
    ASSERT_TRUE(a.save(clear, "PNG"));
    QImage b(4, 4, QImage::Format_ARGB32);
    b.fill(qRgba(0, 0, 255, 0));
    EXPECT_TRUE(CompareImages(b, clear, {}, f.output).passed);
    // With alpha 1 on one side the rule for fully transparent pixels no longer applies, so this
    // single pixel is enough to fail.
    b.setPixel(1, 1, qRgba(0, 0, 255, 1));   // alpha differs
    EXPECT_FALSE(CompareImages(b, clear, {}, f.output).passed);
}

TEST(RenderCheck, WrongSizeMissingControlAndNoImageFailWithTheReason)
{
    Folder f;
    // A tolerance of 255 and 1000 pixels would accept any two images of this size, so only the
    // check of the sizes can make this fail.
    auto r = CompareImages(control().copy(0, 0, 19, 10), f.controlPath, {255, 1000}, f.output);
    EXPECT_FALSE(r.passed);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("19x10"))) << r.reason.toStdString();
    EXPECT_TRUE(r.reason.contains(QStringLiteral("20x10"))) << r.reason.toStdString();
    EXPECT_TRUE(QFile::exists(r.actualPath));

    // The folder holds only bar.png, so the control cannot be loaded and the reason has to name
    // the file looked for.
    r = CompareImages(control(), f.dir.filePath(QStringLiteral("none.png")), {}, f.output);
    EXPECT_FALSE(r.passed);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("none.png"))) << r.reason.toStdString();

    r = CompareImages(QImage(), f.controlPath, {}, f.output);
    EXPECT_FALSE(r.passed);
    EXPECT_FALSE(r.reason.isEmpty());
}

TEST(RenderCheck, RenderMatchesReadsTheStoredControlImage)
{
    QTemporaryDir out;
    // Sends the images of the intended failure below to a temporary folder; the variable is
    // removed at the end so that later tests in this process use the default again.
    qputenv("TALVEX_RENDER_OUTPUT", out.path().toUtf8());
    // Zero tolerance ties the stored image to control(): a change to the bar or its colours needs
    // a new stored image as well.
    EXPECT_TRUE(talvex_test::RenderMatches(control(), QStringLiteral("render_check_bar"), {}));
    QImage moved = control();
    moved.setPixel(0, 0, qRgb(0, 0, 0));
    const auto failed = talvex_test::RenderMatches(moved, QStringLiteral("render_check_bar"), {});
    EXPECT_FALSE(failed);
    // The message must carry the path of the difference image, since a reader of the test log has
    // no other pointer to it.
    EXPECT_NE(std::string(failed.message()).find("render_check_bar.diff.png"), std::string::npos) << failed.message();
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("render_check_bar.diff.png"))));
    qunsetenv("TALVEX_RENDER_OUTPUT");
}
