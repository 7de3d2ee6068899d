// Decoding a 4000 × 3000 JPEG with the program's decoder and with Qt's.
#include "graphics/FastJpegDecoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

const QByteArray& photo()
{
    static const QByteArray bytes = [] {
        QImage img(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                row[x] = qRgb((x * 255 / 4000 + int(40 * std::sin(y * 0.01))) & 255,
                              (y * 255 / 3000) & 255, int(128 + 100 * std::sin((x + y) * 0.003)));
        }
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        QImageWriter w(&buf, "jpeg");
        w.setQuality(85);
        w.write(img);
        return out;
    }();
    return bytes;
}

void BM_FastJpegDecoder(benchmark::State& state)
{
    const QByteArray& data = photo();
    for (auto _ : state) {
        QImage img = FastJpegDecoder::JpegToBitmap(data.constData(), quint32(data.size()));
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_FastJpegDecoder)->Unit(benchmark::kMillisecond);

void BM_QtJpegDecoder(benchmark::State& state)
{
    const QByteArray& data = photo();
    for (auto _ : state) {
        QImage img = QImage::fromData(data, "JPEG");
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_QtJpegDecoder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
