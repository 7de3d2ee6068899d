#include "controls/drawing/General_Pictures.h"
#include "controls/drawing/ImageExt.h"
#include "graphics/FastJpegDecoder.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace talvex;

namespace {

QByteArray encode(const QImage& img, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    w.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(w.write(img));
    return bytes;
}

QImage sample(int w = 20, int h = 10, bool alpha = false)
{
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    img.fill(alpha ? QColor(0, 0, 255, 100) : QColor(Qt::red));
    return img;
}

// A dataset with one byte blob IMG and one memo NOTAS.
struct Table {
    db::TClientDataSet ds{"ARTICULOS"};
    Table()
    {
        GeneralTable::ClientDataset_Initialize(&ds, {"IMG; Blob; 0", "NOTAS; Memo; 0"});
        ds.Append();
    }
    db::TField* img() { return ds.FieldByName("IMG"); }
};

} // namespace

TEST(Pictures, RecognisedByTheirFirstBytes)
{
    struct Case { QByteArray bytes; TPicture::TGraphicKind kind; };
    const Case cases[] = {
        {encode(sample(), "PNG"), TPicture::gkBitmap},          // no transparency: bitmap
        {encode(sample(20, 10, true), "PNG"), TPicture::gkPng}, // transparent PNG stays a PNG
        {encode(sample(), "BMP"), TPicture::gkBitmap},
        {encode(sample(), "JPEG"), TPicture::gkBitmap},
        {encode(sample(), "JPEG", true), TPicture::gkBitmap},   // progressive: general decoder
    };
    for (const Case& c : cases) {
        TPicture p;
        Picture_LoadFromBytes(&p, c.bytes);
        ASSERT_FALSE(p.Empty());
        EXPECT_EQ(p.Width(), 20);
        EXPECT_EQ(p.Kind(), c.kind);
    }
    TPicture p;
    Picture_LoadFromBytes(&p, encode(sample(), "PNG"));
    Picture_LoadFromBytes(&p, QByteArray("\x89P", 2));   // two bytes: empty, no error
    EXPECT_TRUE(p.Empty());
    Picture_LoadFromBytes(&p, encode(sample(), "PNG"));
    Picture_LoadFromBytes(&p, QByteArray("hello world"));   // unknown start: empty
    EXPECT_TRUE(p.Empty());
    // Damaged data of a known kind raises.
    QByteArray broken = encode(sample(), "PNG").left(30);
    EXPECT_THROW(Picture_LoadFromBytes(&p, broken), EMessageAbort);
    EXPECT_THROW(Picture_LoadFromBytes(&p, QByteArray("BM\x01\x02\x03\x04", 6)), EMessageAbort);
    EXPECT_THROW(Picture_LoadFromBytes(&p, QByteArray("\xD7\xCD\xC6\x9A\0\0", 6)), EMessageAbort);
}

TEST(Pictures, DestinationRectangle)
{
    struct Case { QSize pic, avail; bool stretch, prop, center; QPoint origin; QRect expected; };
    const Case cases[] = {
        {{200, 100}, {105, 105}, false, true, true, {0, 0}, {0, 26, 105, 52}},
        {{200, 100}, {105, 105}, false, false, false, {0, 0}, {0, 0, 200, 100}},
        {{50, 50}, {103, 103}, true, false, false, {1, 1}, {1, 1, 103, 103}},
        {{50, 20}, {100, 100}, false, true, true, {0, 0}, {25, 40, 50, 20}},   // small: kept
        {{100, 300}, {90, 90}, true, true, false, {0, 0}, {0, 0, 30, 90}},
        {{300, 100}, {90, 20}, true, true, false, {0, 0}, {0, 0, 60, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Image_DestRect(c.pic, c.avail, c.stretch, c.prop, c.center, c.origin), c.expected);

    TMyImage framed;
    framed.setStretch(true);
    framed.Picture().SetGraphic(sample(10, 10), TPicture::gkBitmap);
    EXPECT_EQ(framed.DestRect(), QRect(1, 1, 103, 103));
}

TEST(Pictures, FieldRoutines)
{
    Table t;
    TMyImage image;
    General::Image_LoadField(&image, t.img());   // empty blob: no picture
    EXPECT_TRUE(image.Picture().Empty());

    const QImage bmp = sample(7, 5);
    General::Bitmap_SaveField(&bmp, t.img());
    EXPECT_TRUE(t.img()->AsBytes().startsWith("BM"));
    General::Image_LoadField(&image, t.img());
    ASSERT_FALSE(image.Picture().Empty());
    EXPECT_EQ(image.Picture().Graphic().pixel(3, 3) & 0xFFFFFF, 0xFF0000u);

    // A memo is not a picture field.
    t.ds.FieldByName("NOTAS")->SetAsString(QStringLiteral("BM..."));
    General::Image_LoadField(&image, t.ds.FieldByName("NOTAS"));
    EXPECT_TRUE(image.Picture().Empty());

    const QList<QPixmap> list{QPixmap::fromImage(sample(4, 4))};
    General::Image_LoadImageList(&image, &list, 0);
    EXPECT_EQ(image.Picture().Width(), 4);
    General::Image_LoadImageList(&image, &list, 1);
    EXPECT_TRUE(image.Picture().Empty());
}

TEST(Pictures, ImageExtShowsErrorInsteadOfFailing)
{
    Table t;
    TImageExt ext;
    t.img()->SetAsBytes(QByteArray("\x89PNG\r\n\x1a\n-damaged-", 18));
    ext.LoadFromField(t.img());
    EXPECT_TRUE(ext.PictureError());
    EXPECT_TRUE(ext.Picture().Empty());
    t.img()->SetAsBytes(encode(sample(), "PNG"));
    ext.LoadFromField(t.img());
    EXPECT_FALSE(ext.PictureError());
    EXPECT_FALSE(ext.Picture().Empty());
    ext.Clear();
    EXPECT_TRUE(ext.Picture().Empty());
}

TEST(Pictures, DbImageFollowsTheFieldAndWritesBack)
{
    Table t;
    t.img()->SetAsBytes(encode(sample(200, 100), "PNG"));
    t.ds.Post();
    db::TDataSource source(&t.ds);
    TDbImageExt dbi;
    dbi.setProportional(true);
    dbi.setDataSource(&source);
    dbi.setDataField(QStringLiteral("IMG"));
    ASSERT_TRUE(dbi.PictureLoaded());
    EXPECT_EQ(dbi.Picture().Width(), 200);
    EXPECT_EQ(dbi.DestRect(), QRect(0, 26, 105, 52));
    const QImage shot = dbi.grab().toImage();
    EXPECT_EQ(shot.pixel(50, 50) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(50, 5), dbi.palette().color(QPalette::Base).rgb());

    // Clearing the picture while editing writes an empty field at post.
    dbi.ClearPicture();
    EXPECT_EQ(t.ds.State(), db::dsEdit);
    t.ds.Post();
    EXPECT_EQ(t.img()->BlobSize(), 0);

    // A damaged blob shows the error text.
    t.ds.Edit();
    t.img()->SetAsBytes(QByteArray("\xFF\xD8\xFF garbage", 12));
    t.ds.Post();
    EXPECT_TRUE(dbi.PictureError());
}

// A stored preview is a one-bit 400 x 300 drawing; shown at 120 x 90 its
// one-pixel lines must survive the reduction (a nearest-pixel reduction
// drops most of them): every line leaves a grey trace.
TEST(Pictures, AOneBitDrawingShownSmallerKeepsItsThinLines)
{
    QImage dibujo(400, 300, QImage::Format_Mono);
    dibujo.setColor(0, qRgb(255, 255, 255));
    dibujo.setColor(1, qRgb(0, 0, 0));
    dibujo.fill(0);
    for (int x = 5; x < 400; x += 10)
        for (int y = 0; y < 300; ++y)
            dibujo.setPixel(x, y, 1);
    TMyImage imagen;
    imagen.setBorderStyle(TImageBorderStyle::bsNone);
    imagen.resize(120, 90);
    imagen.setStretch(true);
    imagen.setProportional(true);
    imagen.Picture().SetGraphic(dibujo, TPicture::gkBitmap);
    const QImage visto = imagen.grab().toImage();
    // Each of the 40 lines falls in a band of three columns: one of them is grey.
    int trazas = 0;
    for (int linea = 0; linea < 40; ++linea) {
        const int centro = int((linea * 10 + 5.5) * 120 / 400.0);
        bool gris = false;
        for (int x = std::max(0, centro - 1); x <= std::min(119, centro + 1); ++x)
            gris = gris || qGray(visto.pixel(x, 45)) < 230;
        trazas += gris;
    }
    EXPECT_EQ(trazas, 40);
}

namespace {

// A flat baseline JPEG of nComp components, each block DC-only at the middle
// grey, with an Adobe segment (no colour transform): the layout of a CMYK file.
QByteArray flatJpeg(int nComp, int w, int h)
{
    QByteArray j("\xFF\xD8", 2);
    j += QByteArray("\xFF\xEE\x00\x0E" "Adobe\x00\x64\x00\x00\x00\x00\x00", 16);
    j += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
    const int len = 8 + 3 * nComp;
    j += QByteArray("\xFF\xC0", 2);
    for (int b : {len >> 8, len & 255, 8, h >> 8, h & 255, w >> 8, w & 255, nComp})
        j += char(b);
    for (int c = 0; c < nComp; ++c)
        for (int b : {c + 1, 0x11, 0})
            j += char(b);
    // DC and AC table 0: one code of one bit, for category 0 and for the end of block.
    j += QByteArray("\xFF\xC4\x00\x26", 4);
    for (int tableClass : {0x00, 0x10}) {
        j += char(tableClass);
        j += char(1);
        j += QByteArray(16, '\0');
    }
    j += QByteArray("\xFF\xDA", 2);
    for (int b : {0, 6 + 2 * nComp, nComp})
        j += char(b);
    for (int c = 0; c < nComp; ++c)
        for (int b : {c + 1, 0})
            j += char(b);
    j += QByteArray("\x00\x3F\x00", 3);
    const int blocks = ((w + 7) / 8) * ((h + 7) / 8) * nComp;
    j += QByteArray((blocks * 2 + 7) / 8, '\0');   // two zero bits a block
    j += QByteArray("\xFF\xD9", 2);
    return j;
}

} // namespace

// A CMYK (four-component) JPEG: the program's decoder declines it, and the
// picture still shows through the general decoder with its pixels.
TEST(Pictures, AFourComponentJpegShowsThroughTheGeneralDecoder)
{
    for (QSize size : {QSize(20, 20), QSize(1, 1), QSize(9, 1)}) {
        const QByteArray cmyk = flatJpeg(4, size.width(), size.height());
        FastJpegDecoder::TJpegHandle h = nullptr;
        EXPECT_EQ(FastJpegDecoder::DecodeJpeg(cmyk.constData(), quint32(cmyk.size()), h),
                  FastJpegDecoder::jdsUnsupported);
        EXPECT_EQ(h, nullptr);
        const QImage reference = QImage::fromData(cmyk, "JPEG").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(reference.isNull());
        TPicture p;
        Picture_LoadFromBytes(&p, cmyk);
        ASSERT_FALSE(p.Empty());
        EXPECT_EQ(p.Graphic().size(), size);
        EXPECT_EQ(p.Graphic().pixel(size.width() - 1, size.height() - 1),
                  reference.pixel(size.width() - 1, size.height() - 1));
    }
    // Three components of the same file decode with the program's decoder.
    const QByteArray ycc = flatJpeg(3, 9, 1);
    EXPECT_EQ(FastJpegDecoder::JpegToBitmap(ycc.constData(), quint32(ycc.size())).pixel(8, 0) & 0xFFFFFF, 0x808080u);
}
