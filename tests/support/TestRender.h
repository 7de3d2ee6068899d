#pragma once
// Render check: an image a test draws is compared with a stored control image
// (tests/fixtures/render/<name>.png) within a colour tolerance and a number of
// differing pixels allowed. On failure the difference image is written beside
// the image drawn (see RenderOutputFolder) so that a reader sees what moved.
#include <QString>

#include <gtest/gtest.h>

class QImage;

namespace talvex_test {

struct RenderTolerance {
    int colour = 0;   // largest difference per channel (0-255) still counted as equal
    int pixels = 0;   // pixels allowed to differ by more than that
};

struct RenderComparison {
    bool passed = false;
    QString reason;            // why it failed; empty when it passed
    qint64 differing = 0;      // pixels beyond the colour tolerance
    int largestDelta = 0;      // largest channel difference found
    QString differencePath;    // written on failure when the sizes agree
    QString actualPath;        // the image drawn, written on failure
};

// Compares actual with the control image file. On failure writes
// <outputFolder>/<base>.diff.png (equal pixels faded, pixels within the colour
// tolerance in yellow, pixels beyond it in red) and <base>.actual.png.
RenderComparison CompareImages(const QImage& actual, const QString& controlPath, const RenderTolerance& tolerance,
                               const QString& outputFolder);

// Where failed checks write their images: TALVEX_RENDER_OUTPUT, else
// build/render-check.
QString RenderOutputFolder();

// Compares with tests/fixtures/render/<name>.png. With TALVEX_WRITE_RENDER_CONTROLS=1
// the image drawn becomes the control instead (after an intended change).
::testing::AssertionResult RenderMatches(const QImage& actual, const QString& name,
                                         const RenderTolerance& tolerance);

} // namespace talvex_test
