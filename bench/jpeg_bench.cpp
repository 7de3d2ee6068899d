// Decoding a 4000 × 3000 JPEG with the program's decoder and with Qt's, as
// the program does it (BM_JpegDecoderRatio), and the decoding alone on
// 2000 × 1500 (BM_JpegDecodeWorkRatio), where the allocator keeps the freed
// pixel buffers so that neither decoder pays the first touch of fresh pages,
// which on virtual machines costs more than the decoding. Those two pictures
// are smooth gradients, whose blocks have few coefficients: the goal (at most
// 1.1 × Qt, with and without AVX2) is judged on BM_JpegDecodeNoisyRatio, the
// decoding alone of a photograph-like 4000 × 3000 picture (seeded sensor
// noise over a textured scene), where the entropy decoding and the inverse
// transforms of full blocks dominate as in a photograph of a window, and on
// BM_JpegDecodeNoisyRatioSinAvx2, the same with both decoders kept to SSE2.
#include "BenchGoals.h"
#include "graphics/FastJpegDecoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <thread>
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

// A photograph-like picture: a scene of soft shapes and fine texture, then
// noise drawn from a fixed seed (luminance and a little colour), as a camera
// leaves it. The same bytes in every run.
const QByteArray& noisyPhoto(int w = 4000, int h = 3000)
{
    static QMap<QPair<int, int>, QByteArray> made;
    QByteArray& bytes = made[{w, h}];
    if (bytes.isEmpty()) {
        QImage img(w, h, QImage::Format_RGB32);
        std::mt19937 seed(20260);
        std::normal_distribution<float> luma(0.f, 9.f), chroma(0.f, 3.f);
        for (int y = 0; y < h; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const float sombra = 90.f * std::sin(x * 0.0021f + std::sin(y * 0.0017f) * 2.f) +
                                     40.f * std::cos(y * 0.0043f - x * 0.0011f);
                const float textura = 18.f * std::sin(x * 0.31f + y * 0.07f) * std::sin(y * 0.23f - x * 0.05f) +
                                      10.f * std::sin((x + 2 * y) * 0.9f);
                const float l = 120.f + sombra + textura + luma(seed);
                auto canal = [](float v) { return std::clamp(int(v), 0, 255); };
                row[x] = qRgb(canal(l + 25.f + chroma(seed)), canal(l + chroma(seed)),
                              canal(l - 30.f + 0.3f * sombra + chroma(seed)));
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

// The freed heap given back to the system: the next picture's buffer is
// fresh pages, as in the program, also once keepPixelBuffers() below has
// kept the buffers on the heap (it stays set for the later passes).
void freshPages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Our picture against Qt's of the same bytes (decoded once, untimed): the
// pixels whose channels are each within 3 of Qt's (the inverse transforms and
// the chroma upsampling round apart, by 3 at most on these pictures). A
// decoder that drops blocks or rows, or mixes up the colours, falls short of
// all of them.
qint64 alike(const QImage& mine, const QImage& qt)
{
    const QImage ours = mine.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    if (ours.size() == qt.size())
        for (int y = 0; y < qt.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
            const QRgb* b = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
            for (int x = 0; x < qt.width(); ++x) {
                const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                        std::abs(qBlue(a[x]) - qBlue(b[x]))});
                n += d <= 3;
            }
        }
    return n;
}

QImage qtPicture(const QByteArray& data)
{
    return QImage::fromData(data, "JPEG").convertToFormat(QImage::Format_RGB32);
}

void BM_FastJpegDecoder(benchmark::State& state)
{
    const QByteArray& data = photo();
    const QImage qt = qtPicture(data);
    talvex::bench::EachPass pixels, same;
    for (auto _ : state) {
        state.PauseTiming();
        freshPages();
        state.ResumeTiming();
        QImage img = FastJpegDecoder::JpegToBitmap(data.constData(), quint32(data.size()));
        benchmark::DoNotOptimize(img.bits());
        state.PauseTiming();
        pixels.did(double(qint64(img.width()) * img.height()));
        same.did(double(alike(img, qt)));
        state.ResumeTiming();
    }
    pixels.set(state, "pixels");
    same.set(state, "alike");
    state.counters["pixels_qt"] = double(qint64(qt.width()) * qt.height());
}
BENCHMARK(BM_FastJpegDecoder)->Unit(benchmark::kMillisecond);
TALVEX_WORK_IS("BM_FastJpegDecoder", "pixels", 4000 * 3000, "pixels decoded, those of the 4000 x 3000 picture");
TALVEX_WORK_EXPECTED("BM_FastJpegDecoder", "alike", "==", "pixels_qt", "pixels as Qt decodes them (within 3)");

void BM_QtJpegDecoder(benchmark::State& state)
{
    const QByteArray& data = photo();
    talvex::bench::EachPass pixels;
    for (auto _ : state) {
        state.PauseTiming();
        freshPages();
        state.ResumeTiming();
        QImage img = QImage::fromData(data, "JPEG");
        benchmark::DoNotOptimize(img.bits());
        pixels.did(double(qint64(img.width()) * img.height()));
    }
    pixels.set(state, "pixels");
}
BENCHMARK(BM_QtJpegDecoder)->Unit(benchmark::kMillisecond);
TALVEX_WORK_IS("BM_QtJpegDecoder", "pixels", 4000 * 3000, "pixels decoded, those of the 4000 x 3000 picture");

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Both decoders in every iteration, in turns, each timed on this thread's CPU
// clock: the ratio (ours / Qt, the goal is at most 1.1) holds on a busy machine.
// Fresh: each picture's buffer in fresh pages (freshPages, untimed), as the
// program decodes.  Counters "pixels" (what both decoded in an iteration)
// and "alike": the least of the iterations.
void decodeInTurns(benchmark::State& state, const QByteArray& data, bool fresh)
{
    const QImage reference = qtPicture(data);
    double ours = 0, qt = 0;
    bool oursFirst = true;
    talvex::bench::EachPass decoded, alikeEach;
    for (auto _ : state) {
        qint64 pixels = 0, same = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool mine = (turn == 0) == oursFirst;
            if (fresh)
                freshPages();
            double t0 = threadCpuMs();
            {
                const QImage img = mine ? FastJpegDecoder::JpegToBitmap(data.constData(), quint32(data.size()))
                                        : QImage::fromData(data, "JPEG");
                benchmark::DoNotOptimize(img.bits());
                pixels += qint64(img.width()) * img.height();
                if (mine) {
                    // Not timed: our picture against Qt's.
                    const double t1 = threadCpuMs();
                    same = alike(img, reference);
                    t0 += threadCpuMs() - t1;
                }
            }
            (mine ? ours : qt) += threadCpuMs() - t0;
        }
        oursFirst = !oursFirst;
        decoded.did(double(pixels));
        alikeEach.did(double(same));
    }
    alikeEach.set(state, "alike");
    state.counters["pixels_qt"] = double(qint64(reference.width()) * reference.height());
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["qt_ms"] = qt / n;
    state.counters["ratio"] = qt > 0 ? ours / qt : 0;
    decoded.set(state, "pixels");
}

void BM_JpegDecoderRatio(benchmark::State& state)
{
    decodeInTurns(state, photo(), true);
}
BENCHMARK(BM_JpegDecoderRatio)->Unit(benchmark::kMillisecond)->MinTime(3);
TALVEX_WORK_IS("BM_JpegDecoderRatio", "pixels", 2 * 4000 * 3000, "pixels decoded by both, twice 4000 x 3000");
TALVEX_WORK_EXPECTED("BM_JpegDecoderRatio", "alike", "==", "pixels_qt", "pixels as Qt decodes them (within 3)");

// Pixel buffers from the heap, kept there when freed: the decoding alone is
// timed, not the first touch of fresh pages. The settings stay for the rest
// of the run, so the programs using them are registered last, and those
// that time the program's way give the heap back before each picture.
void keepPixelBuffers()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);   // up to 64 MB (48 MB at 4000 × 3000)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

void BM_JpegDecodeWorkRatio(benchmark::State& state)
{
    keepPixelBuffers();
    decodeInTurns(state, photo(2000, 1500), false);
}
BENCHMARK(BM_JpegDecodeWorkRatio)->Unit(benchmark::kMillisecond)->MinTime(3);
TALVEX_WORK_IS("BM_JpegDecodeWorkRatio", "pixels", 2 * 2000 * 1500, "pixels decoded by both, twice 2000 x 1500");
TALVEX_WORK_EXPECTED("BM_JpegDecodeWorkRatio", "alike", "==", "pixels_qt", "pixels as Qt decodes them (within 3)");

// The goal: at most 1.1 × Qt on a photograph-like picture, decoding alone.
void BM_JpegDecodeNoisyRatio(benchmark::State& state)
{
    keepPixelBuffers();
    const QByteArray& data = noisyPhoto();
    state.counters["jpeg_kb"] = double(data.size()) / 1024;
    decodeInTurns(state, data, false);
}
BENCHMARK(BM_JpegDecodeNoisyRatio)->Unit(benchmark::kMillisecond)->MinTime(3);
TALVEX_GOAL_COUNTER("BM_JpegDecodeNoisyRatio", "ratio", "<=", 1.1, "decoding alone against Qt");
TALVEX_WORK_IS("BM_JpegDecodeNoisyRatio", "pixels", 2 * 4000 * 3000, "pixels decoded by both, twice 4000 x 3000");
TALVEX_WORK_EXPECTED("BM_JpegDecodeNoisyRatio", "alike", "==", "pixels_qt", "pixels as Qt decodes them (within 3)");

// The same goal without AVX2: our decoder kept to its SSE2 paths, and Qt's
// (libjpeg-turbo) to SSE2 too (JSIMD_FORCESSE2, which libjpeg-turbo reads
// once in each thread that decodes: the run is made on a thread of its own,
// started with the variable set).
void BM_JpegDecodeNoisyRatioSinAvx2(benchmark::State& state)
{
    keepPixelBuffers();
    const QByteArray& data = noisyPhoto();
    state.counters["jpeg_kb"] = double(data.size()) / 1024;
    const QByteArray antes = qgetenv("JSIMD_FORCESSE2");
    qputenv("JSIMD_FORCESSE2", "1");
    FastJpegDecoder::SetCodePaths(FastJpegDecoder::TJpegCodePaths::Sse2Only);
    std::thread hilo([&] { decodeInTurns(state, data, false); });
    hilo.join();
    FastJpegDecoder::SetCodePaths(FastJpegDecoder::TJpegCodePaths::Best);
    if (antes.isNull())
        qunsetenv("JSIMD_FORCESSE2");
    else
        qputenv("JSIMD_FORCESSE2", antes);
}
BENCHMARK(BM_JpegDecodeNoisyRatioSinAvx2)->Unit(benchmark::kMillisecond)->MinTime(3);
TALVEX_GOAL_COUNTER("BM_JpegDecodeNoisyRatioSinAvx2", "ratio", "<=", 1.1, "decoding alone against Qt, both without AVX2");
TALVEX_WORK_IS("BM_JpegDecodeNoisyRatioSinAvx2", "pixels", 2 * 4000 * 3000, "pixels decoded by both, twice 4000 x 3000");
TALVEX_WORK_EXPECTED("BM_JpegDecodeNoisyRatioSinAvx2", "alike", "==", "pixels_qt", "pixels as Qt decodes them (within 3)");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
