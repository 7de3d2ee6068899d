// Pictures told apart by their first bytes and decoded within limits.
#include "report/ReportPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Saves the image into memory through a QBuffer, so no test needs a file. A failed save is
// recorded with the format's name, but the bytes are still returned, and the caller's own checks
// run on them.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// Width and height differ by more than the tolerance of 1 used below, so a decoder that swapped
// them would fail.
QImage sample()
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

// A 1 x 1 GIF written by hand (Qt writes none).
QByteArray gif()
{
    return QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
}

// Records a drawing and returns it in QPicture's own serialised form, the only vector input among
// the formats tested.
QByteArray vector()
{
    QPicture picture;
    QPainter p(&picture);
    p.drawEllipse(QRectF(0, 0, 100, 50));
    // The recording must be closed before the picture is saved, as the painter is still in scope
    // at that point.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer);
    return bytes;
}

TEST(ReportPictures, FormatsAreToldByContentAndDecoded)
{
    struct Case {
        QByteArray bytes;
        TPictureFormat format;
        QSizeF size;
    };
    // Each size is checked to within 1, so the drawing may measure 100 to 102 by 50 to 52.
    const Case cases[] = {
        {encoded(sample(), "PNG"), pfPng, {30, 20}},
        {encoded(sample(), "BMP"), pfBmp, {30, 20}},
        {encoded(sample(), "JPEG"), pfJpeg, {30, 20}},
        {encoded(sample(), "ICO"), pfIco, {30, 20}},
        {gif(), pfGif, {1, 1}},
        {vector(), pfVector, {101, 51}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        EXPECT_EQ(SniffPicture(c.bytes), c.format);
        const TDecodedPicture d = DecodePicture(c.bytes);
        // Stops here on an empty result, before its size is read.
        ASSERT_FALSE(d.IsEmpty());
        EXPECT_EQ(bool(d.Vector), c.format == pfVector);
        EXPECT_NEAR(d.Size().width(), c.size.width(), 1);
        EXPECT_NEAR(d.Size().height(), c.size.height(), 1);
    }
}

TEST(ReportPictures, AnythingElsePrintsNothing)
{
    QByteArray png = encoded(sample(), "PNG");
    QByteArray hugeBmp = encoded(sample(), "BMP");
    // Width and height in the info header: 100000 x 100000.
    const qint32 huge = 100000;
    // A BMP has a 14-byte file header, then the info header's 4-byte length, which puts the width
    // at 18 and the height at 22. The pixel data stays that of 30 x 20.
    memcpy(hugeBmp.data() + 18, &huge, 4);
    memcpy(hugeBmp.data() + 22, &huge, 4);
    // The 40 bytes kept of the PNG cover its signature (8) and header chunk (25), so its size can
    // be read but no pixels follow.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("texto cualquiera"),
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"10\" height=\"10\"/></svg>"),
        QByteArray("/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};"),
        png.left(40),          // cut short
        hugeBmp,               // bigger than the limits
        QByteArray("QPIC") + QByteArray(20, '\0'),
        // Windows metafiles as stored pictures hold them: a placeable WMF and
        // an EMF (record 1 with " EMF" at byte 40).
        QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(40, '\0'),
        QByteArray("\x01\x00\x00\x00\x58\x00\x00\x00", 8) + QByteArray(32, '\0') + QByteArray(" EMF") +
            QByteArray(44, '\0'),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_TRUE(DecodePicture(bytes).IsEmpty()) << bytes.left(12).toHex().constData();
    // These indexes follow the order of the array: SVG, XPM, WMF and EMF. A case inserted before
    // them shifts them.
    EXPECT_EQ(SniffPicture(cases[2]), pfNone);
    EXPECT_EQ(SniffPicture(cases[3]), pfNone);
    EXPECT_EQ(SniffPicture(cases[7]), pfNone);
    EXPECT_EQ(SniffPicture(cases[8]), pfNone);
}

TEST(ReportPictures, TheCacheSharesOnePictureByContent)
{
    TPictureCache cache;
    const QByteArray a = encoded(sample(), "PNG");
    QImage other = sample();
    // Same size and format as the first image, so only the pixels tell the two apart.
    other.fill(Qt::green);
    const QByteArray b = encoded(other, "PNG");
    const auto first = cache.Get(a).Image;
    // This constructor copies the bytes, so a match cannot come from a shared buffer.
    EXPECT_EQ(cache.Get(QByteArray(a.constData(), a.size())).Image, first);   // same bytes, another array
    EXPECT_NE(cache.Get(b).Image, first);
}

} // namespace
