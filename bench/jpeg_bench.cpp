// Decoding a 4000 × 3000 JPEG with the program's decoder and with Qt's.
#include "graphics/FastJpegDecoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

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

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Both decoders in every iteration, in turns, each timed on this thread's CPU
// clock: the ratio (ours / Qt, the goal is at most 1.2) holds on a busy machine.
void BM_JpegDecoderRatio(benchmark::State& state)
{
    const QByteArray& data = photo();
    double ours = 0, qt = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool mine = (turn == 0) == oursFirst;
            const double t0 = threadCpuMs();
            {
                const QImage img = mine ? FastJpegDecoder::JpegToBitmap(data.constData(), quint32(data.size()))
                                        : QImage::fromData(data, "JPEG");
                benchmark::DoNotOptimize(img.bits());
            }
            (mine ? ours : qt) += threadCpuMs() - t0;
        }
        oursFirst = !oursFirst;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["qt_ms"] = qt / n;
    state.counters["ratio"] = qt > 0 ? ours / qt : 0;
}
BENCHMARK(BM_JpegDecoderRatio)->Unit(benchmark::kMillisecond)->MinTime(3);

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
