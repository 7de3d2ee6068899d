/*
 * Compares a drawn image with a stored control image, pixel by pixel, and leaves images on disk
 * when they differ too much. RenderMatches finds the control by name, calls CompareImages and
 * turns its result into a GoogleTest assertion whose message carries the reason and the paths.
 * CompareImages first rules out a null image, a control that does not load and unequal sizes, so
 * its pixel loop can walk both images with the same coordinates.
 */
#include "TestRender.h"

#include "TestFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace talvex_test {

namespace {

int channelDelta(QRgb a, QRgb b)
{
    // Fully transparent pixels are equal whatever colour they carry.
    if (qAlpha(a) == 0 && qAlpha(b) == 0)
        return 0;
    // The worst channel decides, not the sum: (20, 40, 200) against (21, 40, 203) gives 3.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

QRgb faded(QRgb c)
{
    const int grey = qGray(c);
    // Squeezes the grey into 192 to 255: black becomes 255 - 255 / 4 = 192 and white stays 255.
    // Equal pixels thus remain a pale background for the red and yellow marks.
    const int v = 255 - (255 - grey) / 4;
    return qRgb(v, v, v);
}

} // namespace

RenderComparison CompareImages(const QImage& actual, const QString& controlPath, const RenderTolerance& tolerance,
                               const QString& outputFolder)
{
    RenderComparison r;
    const QString base = QFileInfo(controlPath).completeBaseName();
    // Works on r by reference and also returns it, so the early checks can leave with it at once,
    // while the last failure goes on to add the difference image. For a null image the path is set
    // but no file is written.
    auto fail = [&](const QString& reason) {
        r.passed = false;
        r.reason = reason;
        QDir().mkpath(outputFolder);
        r.actualPath = QDir(outputFolder).filePath(base + QStringLiteral(".actual.png"));
        if (!actual.isNull())
            actual.save(r.actualPath, "PNG");
        return r;
    };
    if (actual.isNull())
        return fail(QStringLiteral("no image was drawn"));
    QImage control;
    if (!control.load(controlPath))
        return fail(QStringLiteral("no control image at %1").arg(controlPath));
    if (control.size() != actual.size())
        return fail(QStringLiteral("size %1x%2 differs from the control's %3x%4")
                        .arg(actual.width()).arg(actual.height()).arg(control.width()).arg(control.height()));

    // One common format lets the scan lines be read as QRgb values, with colour not multiplied by
    // alpha, whatever format each image came in.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage c = control.convertToFormat(QImage::Format_ARGB32);
    QImage difference(c.size(), QImage::Format_RGB32);
    for (int y = 0; y < c.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rc = reinterpret_cast<const QRgb*>(c.constScanLine(y));
        QRgb* rd = reinterpret_cast<QRgb*>(difference.scanLine(y));
        for (int x = 0; x < c.width(); ++x) {
            const int delta = channelDelta(ra[x], rc[x]);
            r.largestDelta = std::max(r.largestDelta, delta);
            if (delta > tolerance.colour) {
                ++r.differing;
                rd[x] = qRgb(255, 0, 0);
            } else {
                rd[x] = delta == 0 ? faded(rc[x]) : qRgb(255, 200, 0);
            }
        }
    }
    // Checked after the whole loop, so the count and the largest difference are complete for a
    // passing image too.
    if (r.differing <= tolerance.pixels) {
        r.passed = true;
        return r;
    }
    // This call also creates the output folder, so it has to come before the difference image is
    // saved.
    fail(QStringLiteral("%1 pixels differ by more than %2 (at most %3 allowed; largest difference %4)")
             .arg(r.differing).arg(tolerance.colour).arg(tolerance.pixels).arg(r.largestDelta));
    r.differencePath = QDir(outputFolder).filePath(base + QStringLiteral(".diff.png"));
    difference.save(r.differencePath, "PNG");
    return r;
}

QString RenderOutputFolder()
{
    // Read again at each call, so a test can redirect the output while the program runs.
    const QString folder = qEnvironmentVariable("TALVEX_RENDER_OUTPUT");
    return folder.isEmpty() ? QDir::cleanPath(QStringLiteral(TALVEX_BIN_DIR "/../render-check")) : folder;
}

::testing::AssertionResult RenderMatches(const QImage& actual, const QString& name, const RenderTolerance& tolerance)
{
    const QString control = Fixture(QStringLiteral("render/") + name + QStringLiteral(".png"));
    // Returns before any comparison: in this mode the result only tells whether the control was
    // written.
    if (qEnvironmentVariable("TALVEX_WRITE_RENDER_CONTROLS") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(control).absolutePath());
        if (actual.isNull() || !actual.save(control, "PNG"))
            return ::testing::AssertionFailure() << "cannot write the control image " << control.toStdString();
        return ::testing::AssertionSuccess() << "control image written: " << control.toStdString();
    }
    const RenderComparison r = CompareImages(actual, control, tolerance, RenderOutputFolder());
    if (r.passed)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << name.toStdString() << ": " << r.reason.toStdString();
    // The path is empty when the comparison stopped before the pixels, for instance at unequal
    // sizes.
    if (!r.differencePath.isEmpty())
        failure << "; difference image " << r.differencePath.toStdString();
    if (!r.actualPath.isEmpty())
        failure << "; image drawn " << r.actualPath.toStdString();
    return failure;
}

} // namespace talvex_test
