#include "graphics/FastJpegDecoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

using namespace FastJpegDecoder;

namespace {

// A photograph-like picture: gradients and soft shapes.  Decoders that
// upsample chroma differently disagree most on hard colour edges, so the
// comparison with the reference decoder uses soft ones.
QImage testPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / std::max(1, w - 1), fy = double(y) / std::max(1, h - 1);
            const double dx = fx - 0.6, dy = fy - 0.4;
            const double disc = std::exp(-(dx * dx + dy * dy) * 30);
            const double bar = std::exp(-std::pow((fx - 0.2) * 12, 2));
            const double r = 255 * fx * (1 - bar) + 250 * disc * (1 - fx);
            const double g = 255 * fy * (1 - bar) * (1 - disc) + 240 * disc;
            const double b = (128 + 100 * std::sin(6 * fx + 3 * fy)) * (1 - 0.8 * bar);
            img.setPixel(x, y, qRgb(std::clamp(int(r), 0, 255), std::clamp(int(g), 0, 255),
                                    std::clamp(int(b), 0, 255)));
        }
    return img;
}

QByteArray qtJpeg(const QImage& img, int quality)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(img));
    return bytes;
}

// Encodes with cjpeg (libjpeg-turbo's tool) for the layouts Qt cannot write.
QByteArray cjpeg(const QImage& img, const QStringList& args)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.ppm"));
    EXPECT_TRUE(img.convertToFormat(QImage::Format_RGB888).save(in, "PPM"));
    QProcess p;
    p.start(QStringLiteral("cjpeg"), args + QStringList{in});
    EXPECT_TRUE(p.waitForFinished(20000)) << "cjpeg not available";
    EXPECT_EQ(p.exitCode(), 0);
    return p.readAllStandardOutput();
}

struct Diff { double mean = 0; int max = 0; };

Diff compare(const QImage& ours, const QImage& ref)
{
    Diff d;
    const QImage a = ours.convertToFormat(QImage::Format_RGB32);
    const QImage b = ref.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
            const QRgb q = reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
            for (int e : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(e);
                d.max = std::max(d.max, std::abs(e));
            }
        }
    d.mean = sum / (3.0 * a.width() * a.height());
    return d;
}

void expectMatchesQt(const QByteArray& jpeg, const char* what, double meanTol, int maxTol)
{
    const QImage ours = JpegToBitmap(jpeg.constData(), quint32(jpeg.size()));
    const QImage ref = QImage::fromData(jpeg, "JPEG");
    ASSERT_FALSE(ref.isNull()) << what;
    ASSERT_FALSE(ours.isNull()) << what;
    ASSERT_EQ(ours.size(), ref.size()) << what;
    const Diff d = compare(ours, ref);
    EXPECT_LE(d.mean, meanTol) << what;
    EXPECT_LE(d.max, maxTol) << what;
}

TJpegDecodeStatus status(const QByteArray& jpeg)
{
    TJpegHandle h = nullptr;
    const TJpegDecodeStatus s = DecodeJpeg(jpeg.constData(), quint32(jpeg.size()), h);
    if (s == jdsDone)
        EXPECT_NE(h, nullptr);
    else
        EXPECT_EQ(h, nullptr);
    FreeWorkBlock(h);
    return s;
}

} // namespace

TEST(FastJpegDecoder, MatchesQtOnQtEncodedPictures)
{
    // Qt writes 4:2:0.  Both decoders interpolate chroma linearly between
    // sample centres and agree to a few levels, rounding apart; a picture one
    // pixel wide differs more.
    struct Case { int w, h, quality; double meanTol; int maxTol; };
    const Case cases[] = {{1, 1, 90, 0.5, 6},  {1, 17, 90, 4.0, 12}, {23, 1, 75, 0.5, 6},
                          {37, 21, 50, 0.5, 6}, {64, 64, 95, 0.5, 6}, {333, 200, 10, 0.5, 6},
                          {160, 120, 100, 0.5, 6}};
    for (const Case& c : cases) {
        const QByteArray jpeg = qtJpeg(testPicture(c.w, c.h), c.quality);
        expectMatchesQt(jpeg, qPrintable(QStringLiteral("%1x%2 q%3").arg(c.w).arg(c.h).arg(c.quality)),
                        c.meanTol, c.maxTol);
    }
}

TEST(FastJpegDecoder, SubsamplingsGreyAndRestarts)
{
    const QImage pic = testPicture(101, 67);
    struct Case { QStringList args; const char* what; };
    const Case cases[] = {
        {{"-sample", "1x1", "-quality", "90"}, "4:4:4"},
        {{"-sample", "2x1", "-quality", "90"}, "4:2:2"},
        {{"-sample", "1x2", "-quality", "90"}, "4:4:0"},
        {{"-sample", "2x2", "-quality", "90"}, "4:2:0"},
        {{"-grayscale", "-quality", "80"}, "grey"},
        {{"-sample", "2x2", "-restart", "1"}, "restart every row"},
        {{"-sample", "1x1", "-restart", "3B"}, "restart every 3 MCUs"},
    };
    for (const Case& c : cases)
        expectMatchesQt(cjpeg(pic, c.args), c.what, 0.5, 6);
}

TEST(FastJpegDecoder, DeclinesWhatItDoesNotHandle)
{
    const QImage pic = testPicture(40, 30);
    EXPECT_EQ(status(cjpeg(pic, {"-progressive"})), jdsUnsupported);
    EXPECT_EQ(status(cjpeg(pic, {"-arithmetic"})), jdsUnsupported);
    EXPECT_EQ(status(cjpeg(pic, {"-sample", "4x1"})), jdsUnsupported);
    EXPECT_EQ(status(QByteArray("\xFF\xE0\x00\x02", 4)), jdsUnsupported);   // no SOI first
    EXPECT_EQ(status(QByteArray("\x89PNG\r\n\x1a\n", 8)), jdsDataEnd);      // no marker at all
    EXPECT_EQ(status(QByteArray()), jdsDataEnd);
    EXPECT_TRUE(JpegToBitmap(nullptr, 0).isNull());
}

TEST(FastJpegDecoder, TruncatedAndMissingEoi)
{
    const QByteArray jpeg = qtJpeg(testPicture(64, 48), 80);
    ASSERT_EQ(status(jpeg), jdsDone);
    EXPECT_EQ(status(jpeg.left(jpeg.size() - 2)), jdsDataEnd);   // no EOI
    EXPECT_EQ(status(jpeg.left(jpeg.size() / 2)), jdsDataEnd);   // cut in the scan
    EXPECT_EQ(status(jpeg.left(30)), jdsDataEnd);                // cut in a segment
}

TEST(FastJpegDecoder, SkipsAppAndCommentSegments)
{
    QByteArray jpeg = qtJpeg(testPicture(32, 32), 80);
    const QByteArray exif = QByteArray("\xFF\xE1\x00\x0A" "Exif\0\0\xFF\xFF", 12);
    const QByteArray com = QByteArray("\xFF\xFE\x00\x07" "hola\xFF", 9);
    jpeg.insert(2, exif + com);
    EXPECT_EQ(status(jpeg), jdsDone);
}

TEST(FastJpegDecoder, FlatBlockValueAndEarlyEoiAfterRestart)
{
    // A grey 8×8 picture: one DC-only block; the decoded value is D·q/8 + 128.
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(qRgb(77, 77, 77));
    const QByteArray jpeg = cjpeg(grey, {"-grayscale", "-quality", "100"});
    const QImage ours = JpegToBitmap(jpeg.constData(), quint32(jpeg.size()));
    ASSERT_FALSE(ours.isNull());
    EXPECT_EQ(qRed(ours.pixel(3, 3)), 77);
    EXPECT_EQ(qBlue(ours.pixel(7, 7)), 77);

    // EOI right after the first restart interval: done, the rest stays black.
    QByteArray r = cjpeg(testPicture(64, 64), {"-sample", "1x1", "-restart", "1B"});
    const int rst = r.indexOf(QByteArray("\xFF\xD0", 2));
    ASSERT_GT(rst, 0);
    r.truncate(rst);
    r.append("\xFF\xD9", 2);
    const QImage part = JpegToBitmap(r.constData(), quint32(r.size()));
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ(part.pixel(60, 60) & 0xFFFFFF, 0u);
}

TEST(FastJpegDecoder, BitmapInfo)
{
    const QByteArray jpeg = qtJpeg(testPicture(37, 21), 80);   // 4:2:0: MCU 16 × 16
    TJpegHandle h = nullptr;
    ASSERT_EQ(DecodeJpeg(jpeg.constData(), quint32(jpeg.size()), h), jdsDone);
    TJpegBitmapInfo info;
    GetBitmapInfo(h, info);
    EXPECT_EQ(info.size, 40u);
    EXPECT_EQ(info.width, 48);
    EXPECT_EQ(info.height, -21);
    EXPECT_EQ(info.bitCount, 32);
    QImage small(2, 2, QImage::Format_Mono);
    EXPECT_TRUE(FillBitmap(h, small));
    EXPECT_EQ(small.size(), QSize(37, 21));
    EXPECT_GE(small.depth(), 24);
    FreeWorkBlock(h);
    GetBitmapInfo(nullptr, info);
    // The padding columns (37 to 47) are black too, not what the memory held
    // before: it is not cleared beforehand.
    for (int round = 0; round < 3; ++round) {
        const QImage img = JpegToBitmap(jpeg.constData(), quint32(jpeg.size()));
        ASSERT_EQ(img.bytesPerLine(), 48 * 4);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 37; x < 48; ++x)
                ASSERT_EQ(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x], 0u) << x << "," << y;
        QImage dirty(48, 32, QImage::Format_RGB32);   // memory freed dirty for the next round
        dirty.fill(0xFFABCDEF);
    }
    EXPECT_EQ(info.size, 0u);
    FreeWorkBlock(nullptr);
}

TEST(FastJpegDecoder, HostileBytesFailCleanly)
{
    const QByteArray base = qtJpeg(testPicture(48, 40), 70);
    std::mt19937 rng(2024);
    for (int i = 0; i < 400; ++i) {
        QByteArray m = base;
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e)
            m[int(rng() % quint32(m.size()))] = char(rng());
        if (i % 3 == 0)
            m.truncate(int(rng() % quint32(m.size())));
        TJpegHandle h = nullptr;
        const TJpegDecodeStatus s = DecodeJpeg(m.constData(), quint32(m.size()), h);
        if (s == jdsDone) {
            EXPECT_FALSE(WorkBlockToBitmap(h).isNull());
            FreeWorkBlock(h);
        }
    }
    for (int i = 0; i < 200; ++i) {
        QByteArray junk(int(rng() % 600), '\0');
        for (char& c : junk)
            c = char(rng());
        junk.prepend("\xFF\xD8", 2);
        (void)status(junk);
    }
    // A frame whose buffer would pass the size limit is declined, not allocated.
    QByteArray huge = base;
    const int sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    huge[sof + 5] = char(0xFF), huge[sof + 6] = char(0xFF);   // height 65535
    huge[sof + 7] = char(0xFF), huge[sof + 8] = char(0xFF);   // width 65535
    EXPECT_EQ(status(huge), jdsUnsupported);
}

TEST(FastJpegDecoder, DenseBlocksMatchQt)
{
    // Fine texture at high quality: most blocks carry coefficients in every
    // row and column, so the full transforms run, not the sparse shortcuts.
    QImage img(96, 64, QImage::Format_RGB32);
    std::mt19937 rng(5);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(rng() % 64);
            img.setPixel(x, y, qRgb((x * 8 + n) & 255, ((x ^ y) * 16 + n) & 255, (y * 4 + 2 * n) & 255));
        }
    const QByteArray dense = cjpeg(img, {"-sample", "1x1", "-quality", "98"});
    // The bit reader takes eight bytes at once unless one is 0xFF: stuffed
    // bytes must be among them.
    EXPECT_TRUE(dense.contains(QByteArray("\xFF\x00", 2)));
    expectMatchesQt(dense, "texture 4:4:4", 0.5, 4);
    expectMatchesQt(cjpeg(img, {"-grayscale", "-quality", "100"}), "texture grey", 0.5, 4);
}

TEST(FastJpegDecoder, EoiInsideAnMcuRowOfSubsampledPicture)
{
    // 4:2:0, 64 × 64: four 16 × 16 MCUs a row.  EOI after six: the first row
    // whole, two MCUs of the second; the rest black.
    const QByteArray full = cjpeg(testPicture(64, 64), {"-sample", "2x2", "-restart", "1B", "-quality", "90"});
    // The decoded rows are not cleared beforehand: a picture decoded first
    // leaves its rows in the memory the cut one is likely to get.
    EXPECT_FALSE(JpegToBitmap(full.constData(), quint32(full.size())).isNull());
    QByteArray cut = full;
    int rst = -1;   // the sixth restart marker follows the sixth MCU
    for (int i = 0, seen = 0; i + 1 < cut.size() && seen < 6; ++i)
        if (quint8(cut[i]) == 0xFF && (quint8(cut[i + 1]) & 0xF8) == 0xD0 && ++seen == 6)
            rst = i;
    ASSERT_GT(rst, 0);
    cut.truncate(rst);
    cut.append("\xFF\xD9", 2);
    const QImage part = JpegToBitmap(cut.constData(), quint32(cut.size()));
    const QImage ref = QImage::fromData(full, "JPEG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(part.isNull());
    for (const QPoint p : {QPoint(3, 3), QPoint(60, 8), QPoint(20, 20), QPoint(31, 30)}) {
        const QRgb a = part.pixel(p), b = ref.pixel(p);
        EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 12)
            << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(32, 16), QPoint(60, 20), QPoint(10, 40), QPoint(63, 63)})
        EXPECT_EQ(part.pixel(p) & 0xFFFFFF, 0u) << p.x() << "," << p.y();
}

TEST(FastJpegDecoder, SparseBlockShapes)
{
    // Blocks with coefficients in their first column only (rows constant
    // across), in their first row only (rows equal), both, and none.
    QImage down(45, 37, QImage::Format_RGB32), across(45, 37, QImage::Format_RGB32);
    QImage both(45, 37, QImage::Format_RGB32), flat(45, 37, QImage::Format_RGB32);
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 45; ++x) {
            const int v = 40 + y * 5, h = 30 + x * 4;
            down.setPixel(x, y, qRgb(v, v, v));
            across.setPixel(x, y, qRgb(h, h, h));
            both.setPixel(x, y, qRgb(v, h, (v + h) / 2));
            flat.setPixel(x, y, qRgb(90, 160, 40));
        }
    for (const char* sample : {"1x1", "2x2"}) {
        expectMatchesQt(cjpeg(down, {"-sample", sample, "-quality", "90"}), "vertical ramp", 0.5, 4);
        expectMatchesQt(cjpeg(across, {"-sample", sample, "-quality", "90"}), "horizontal ramp", 0.5, 4);
        expectMatchesQt(cjpeg(both, {"-sample", sample, "-quality", "90"}), "both ramps", 0.5, 4);
        expectMatchesQt(cjpeg(flat, {"-sample", sample, "-quality", "90"}), "flat", 0.5, 4);
    }
    // Grey, vertical ramp: every decoded row is one value across its blocks.
    const QByteArray grey = cjpeg(down, {"-grayscale", "-quality", "90"});
    const QImage img = JpegToBitmap(grey.constData(), quint32(grey.size()));
    ASSERT_FALSE(img.isNull());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 1; x < 40; ++x)
            ASSERT_EQ(img.pixel(x, y), img.pixel(0, y)) << x << "," << y;
}

TEST(FastJpegDecoder, LargePictureMatchesQtAndPaddingIsBlack)
{
    // Over 32 MiB of pixels (the buffer goes on huge pages), its width and
    // height not multiples of the 16-pixel MCU.
    QImage pic(4099, 2051, QImage::Format_RGB32);
    for (int y = 0; y < pic.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < pic.width(); ++x)
            row[x] = qRgb((x / 16) & 255, (y / 8) & 255, (x + y) / 24 & 255);
    }
    const QByteArray jpeg = qtJpeg(pic, 85);
    const QImage ours = JpegToBitmap(jpeg.constData(), quint32(jpeg.size()));
    ASSERT_FALSE(ours.isNull());
    ASSERT_EQ(ours.size(), pic.size());
    // The rows run on to the padded width of 4112: those pixels are black.
    ASSERT_EQ(ours.bytesPerLine(), 4112 * 4);
    for (int y : {0, 1000, 2050}) {
        const QRgb* row = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        for (int x = 4099; x < 4112; ++x)
            ASSERT_EQ(row[x], 0u) << x << "," << y;
    }
    const Diff d = compare(ours, QImage::fromData(jpeg, "JPEG"));
    EXPECT_LE(d.mean, 0.5);
    EXPECT_LE(d.max, 6);
}

TEST(FastJpegDecoder, PortableAndSimdPathsGiveTheSamePixels)
{
    // Dense texture, a noisy photograph-like picture and sparse ramps, in the
    // layouts that route blocks through every transform and row path; widths
    // that are not multiples of the MCU.
    QImage texture(93, 61, QImage::Format_RGB32), photo(150, 97, QImage::Format_RGB32);
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0, 12);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const int n = int(rng() % 64);
            texture.setPixel(x, y, qRgb((x * 8 + n) & 255, ((x ^ y) * 16 + n) & 255, (y * 4 + 2 * n) & 255));
        }
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const double l = 120 + 80 * std::sin(x * 0.05 + y * 0.02) + noise(rng);
            photo.setPixel(x, y, qRgb(std::clamp(int(l + 20), 0, 255), std::clamp(int(l), 0, 255),
                                      std::clamp(int(l - 30 + noise(rng)), 0, 255)));
        }
    const QByteArray cases[] = {
        cjpeg(texture, {"-sample", "1x1", "-quality", "98"}),
        cjpeg(texture, {"-sample", "2x2", "-quality", "100"}),
        cjpeg(texture, {"-grayscale", "-quality", "95"}),
        cjpeg(photo, {"-sample", "2x1", "-quality", "85", "-restart", "1"}),
        cjpeg(testPicture(77, 45), {"-sample", "1x2", "-quality", "60"}),
        qtJpeg(photo, 85),
        qtJpeg(photo, 100),
    };
    int i = 0;
    for (const QByteArray& jpeg : cases) {
        SetCodePaths(TJpegCodePaths::PortableOnly);
        const QImage portable = JpegToBitmap(jpeg.constData(), quint32(jpeg.size()));
        SetCodePaths(TJpegCodePaths::Sse2Only);
        const QImage sse2 = JpegToBitmap(jpeg.constData(), quint32(jpeg.size()));
        SetCodePaths(TJpegCodePaths::Best);
        const QImage fast = JpegToBitmap(jpeg.constData(), quint32(jpeg.size()));
        ASSERT_FALSE(portable.isNull()) << i;
        for (const QImage* other : {&sse2, &fast}) {
            ASSERT_EQ(portable.size(), other->size()) << i;
            for (int y = 0; y < other->height(); ++y)
                ASSERT_EQ(std::memcmp(portable.constScanLine(y), other->constScanLine(y), size_t(other->width()) * 4), 0)
                    << "case " << i << ", row " << y << (other == &fast ? " (fastest)" : " (SSE2)");
        }
        ++i;
    }
}

TEST(FastJpegDecoder, RestartMarkersAmidDenseDataAndCutsNearThem)
{
    // Fine noise at high quality with a restart after every MCU: the reader
    // takes eight bytes at a time and must stop at each marker, with the
    // last codes and values of an interval in the bits before it.
    QImage img(75, 41, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(rng() % 96);
            img.setPixel(x, y, qRgb((x * 5 + n) & 255, (y * 6 + n) & 255, (x * y + n) & 255));
        }
    for (const char* sample : {"1x1", "2x2"}) {
        const QByteArray jpeg = cjpeg(img, {"-sample", sample, "-restart", "1B", "-quality", "97"});
        ASSERT_GT(jpeg.count(QByteArray("\xFF\xD3", 2)), 0) << sample;
        expectMatchesQt(jpeg, sample, 0.5, 6);
        // Cut just before, inside and after the fourth marker: never done.
        const int rst = jpeg.indexOf(QByteArray("\xFF\xD3", 2));
        for (int cut = rst - 9; cut <= rst + 9; ++cut)
            EXPECT_EQ(status(jpeg.left(cut)), jdsDataEnd) << sample << " cut at " << cut;
    }
}
