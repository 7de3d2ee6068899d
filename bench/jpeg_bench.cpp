// Decoding a 4000 × 3000 JPEG with the program's decoder and with Qt's, as
// the program does it (BM_JpegDecoderRatio, the goal), and the decoding alone
// on 2000 × 1500 (BM_JpegDecodeWorkRatio), where the allocator keeps the
// freed pixel buffers so that neither decoder pays the first touch of fresh
// pages, which on virtual machines costs more than the decoding.
#include "graphics/FastJpegDecoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const QByteArray& photo(int w = 4000, int h = 3000)
{
    static QMap<QPair<int, int>, QByteArray> made;
    QByteArray& bytes = made[{w, h}];
    if (bytes.isEmpty()) {
        // The same picture at every size.
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            const int py = y * 3000 / h;
            for (int x = 0; x < img.width(); ++x) {
                const int px = x * 4000 / w;
                row[x] = qRgb((px * 255 / 4000 + int(40 * std::sin(py * 0.01))) & 255,
                              (py * 255 / 3000) & 255, int(128 + 100 * std::sin((px + py) * 0.003)));
            }
        }
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QImageWriter writer(&buf, "jpeg");
        writer.setQuality(85);
        writer.write(img);
    }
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
void decodeInTurns(benchmark::State& state, const QByteArray& data)
{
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

void BM_JpegDecoderRatio(benchmark::State& state)
{
    decodeInTurns(state, photo());
}
BENCHMARK(BM_JpegDecoderRatio)->Unit(benchmark::kMillisecond)->MinTime(3);

// Registered last: the allocator settings stay for the rest of the run.
void BM_JpegDecodeWorkRatio(benchmark::State& state)
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);   // 12 MB buffers from the heap,
    mallopt(M_TRIM_THRESHOLD, 256 << 20);  // kept there when freed
#endif
    decodeInTurns(state, photo(2000, 1500));
}
BENCHMARK(BM_JpegDecodeWorkRatio)->Unit(benchmark::kMillisecond)->MinTime(3);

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
