// Reading a DXF drawing and rendering it into a picture.
#include "BenchGoals.h"
#include "controls/drawing/DwgDraw.h"
#include "graphics/Opendwgd_DxfModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <string>

namespace {

// A profile-like drawing: n closed polylines with bulges and n short texts.
std::string drawing(int n)
{
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < n; ++i) {
        const double x = (i % 100) * 12.0, y = (i / 100) * 12.0;
        s += "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
        s += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n42\n0.3\n";
        s += "10\n" + std::to_string(x + 10) + "\n20\n" + std::to_string(y) + "\n";
        s += "10\n" + std::to_string(x + 10) + "\n20\n" + std::to_string(y + 10) + "\n42\n-0.2\n";
        s += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y + 10) + "\n";
        if (i % 10 == 0)
            s += "0\nTEXT\n8\n0\n10\n" + std::to_string(x + 1) + "\n20\n" + std::to_string(y + 1) + "\n40\n3\n1\nP" + std::to_string(i) + "\n";
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

// The texts of a drawing(n) read whose first outline (the "P" every text
// begins with) stands where the text was written: the same outline as the
// other texts', moved to the text's insertion point (x + 1, y + 1 of its
// square, each tenth), and inside the 3 x 3 box of its height there.
int textsInPlace(const Opendwgd::TAdModel& model)
{
    std::vector<const Opendwgd::TAdPath*> firsts;
    for (const Opendwgd::TAdPrim& p : model.prims)
        if (p.kind == Opendwgd::apkText)
            firsts.push_back(p.loops.empty() ? nullptr : &p.loops.front());
    auto origin = [](size_t j) {
        const int i = int(j) * 10;
        return Opendwgd::TAdPoint{(i % 100) * 12.0 + 1, (i / 100) * 12.0 + 1};
    };
    // The outline most texts share, relative to their insertion points.
    auto same = [&](size_t a, size_t b) {
        if (!firsts[a] || !firsts[b] || firsts[a]->nodes.size() != firsts[b]->nodes.size())
            return false;
        const Opendwgd::TAdPoint oa = origin(a), ob = origin(b);
        for (size_t k = 0; k < firsts[a]->nodes.size(); ++k) {
            const Opendwgd::TAdPoint& pa = firsts[a]->nodes[k].p;
            const Opendwgd::TAdPoint& pb = firsts[b]->nodes[k].p;
            if (std::fabs((pa.x - oa.x) - (pb.x - ob.x)) > 1e-6 || std::fabs((pa.y - oa.y) - (pb.y - ob.y)) > 1e-6)
                return false;
        }
        return true;
    };
    size_t reference = 0;
    for (size_t best = 0, j = 0; j < firsts.size() && j < 5; ++j) {
        size_t agree = 0;
        for (size_t k = 0; k < firsts.size() && k < 5; ++k)
            agree += same(j, k);
        if (agree > best)
            best = agree, reference = j;
    }
    int placed = 0;
    for (size_t j = 0; j < firsts.size(); ++j) {
        bool inside = firsts[j] != nullptr && same(j, reference);
        const Opendwgd::TAdPoint o = origin(j);
        for (size_t k = 0; inside && k < firsts[j]->nodes.size(); ++k) {
            const Opendwgd::TAdPoint& q = firsts[j]->nodes[k].p;
            inside = q.x >= o.x - 0.05 && q.x <= o.x + 3 && q.y >= o.y - 0.05 && q.y <= o.y + 3.05;
        }
        placed += inside;
    }
    return placed;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Three sizes a decade apart, all read in every iteration, in turns (forward,
// then backward), each on this thread's CPU clock, so that a change of the
// machine's load slows all three alike. Reading must stay linear (or
// n log n): the factors x_10k_1k and x_100k_10k near 10, far from 100.
void BM_ReadDxf(benchmark::State& state)
{
    const int sizes[3] = {1000, 10000, 100000};
    QByteArray bytes[3];
    for (int k = 0; k < 3; ++k)
        bytes[k] = QByteArray::fromStdString(drawing(sizes[k]));
    double ms[3] = {0, 0, 0};
    bool forward = true;
    talvex::bench::EachPass reads, squaresRead, textsRead, cornersRead, textsPlaced;
    for (auto _ : state) {
        int read = 0, squares = 0, texts = 0, placed = 0;
        double corners = 0;
        for (int turn = 0; turn < 3; ++turn) {
            const int k = forward ? turn : 2 - turn;
            const double t0 = threadCpuMs();
            {
                Opendwgd::TAdModel model;
                if (Opendwgd::ReadDxf(bytes[k], QString(), {}, model) == Opendwgd::adeNone) {
                    read += int(model.prims.size());
                    // Untimed: what was read, by kind.
                    const double t1 = threadCpuMs();
                    placed += textsInPlace(model);
                    for (const Opendwgd::TAdPrim& p : model.prims) {
                        const bool square = p.kind == Opendwgd::apkStroke && p.loops.size() == 1 && p.loops[0].closed;
                        squares += square;
                        texts += p.kind == Opendwgd::apkText;
                        // The corners a square passes through (its straight
                        // nodes: the four and the first again), x and y added.
                        if (square)
                            for (const Opendwgd::TAdNode& n : p.loops[0].nodes)
                                corners += n.arc ? 0 : n.p.x + n.p.y;
                    }
                    ms[k] -= threadCpuMs() - t1;
                }
            }
            ms[k] += threadCpuMs() - t0;
        }
        forward = !forward;
        reads.did(read);
        squaresRead.did(squares);
        textsRead.did(texts);
        cornersRead.did(corners);
        textsPlaced.did(placed);
    }
    reads.set(state, "read");
    squaresRead.set(state, "squares");
    textsRead.set(state, "texts");
    cornersRead.set(state, "corners");
    textsPlaced.set(state, "texts_in_place");
    // drawing(n): square i from (x, y) = 12 (i % 100, i / 100), its corners
    // x, x + 10, x + 10, x and x again (and y, y, y + 10, y + 10, y).
    double corners = 0;
    for (const int n : sizes)
        for (int i = 0; i < n; ++i)
            corners += 5.0 * 12 * (i % 100) + 20 + 5.0 * 12 * (i / 100) + 20;
    state.counters["corners_written"] = corners;
    const double n = double(state.iterations());
    state.counters["ms_1k"] = ms[0] / n;
    state.counters["ms_10k"] = ms[1] / n;
    state.counters["ms_100k"] = ms[2] / n;
    state.counters["x_10k_1k"] = ms[0] > 0 ? ms[1] / ms[0] : 0;
    state.counters["x_100k_10k"] = ms[1] > 0 ? ms[2] / ms[1] : 0;
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond)->MinTime(2);
TALVEX_GOAL_COUNTER("BM_ReadDxf", "x_100k_10k", "<=", 12.5, "growth from 10,000 to 100,000 figures (n log n)");
TALVEX_GOAL_COUNTER("BM_ReadDxf", "x_10k_1k", "<=", 13.3, "growth from 1,000 to 10,000 figures (n log n)");
// drawing(n) writes n closed polylines and a text every tenth: 111,000 and
// 11,100 over the three sizes, 122,100 figures.
TALVEX_WORK_IS("BM_ReadDxf", "read", 111000 + 11100, "figures read in the three sizes");
TALVEX_WORK_IS("BM_ReadDxf", "squares", 1000 + 10000 + 100000, "closed polylines read, those written");
TALVEX_WORK_IS("BM_ReadDxf", "texts", 100 + 1000 + 10000, "texts read, those written");
TALVEX_WORK_IS("BM_ReadDxf", "texts_in_place", 100 + 1000 + 10000,
               "texts read whose first letter is the others' outline at the text's insertion point, all");
TALVEX_WORK_EXPECTED("BM_ReadDxf", "corners", "==", "corners_written",
                     "the squares' corners read, x and y added, those written (the least of the passes)");

void BM_RenderBitmap(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("d.dxf"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(drawing(static_cast<int>(state.range(0)))));
    f.close();
    DwgDraw::TDwgsSurface surface;
    surface.DwgsAdd(file);
    surface.SetMonochrome(false);
    surface.SetCanvasWidth(800);
    surface.SetCanvasHeight(600);
    surface.CalcWorld();
    std::unique_ptr<QImage> bitmap;
    // Each pass's bitmap, the one before it dropped first (outside the
    // timing): the pixels it holds in the drawing's colours, one in 16
    // sampled, the fewest of the passes.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { bitmap.reset(); });
        bitmap = surface.CreateBitmap();
        benchmark::DoNotOptimize(bitmap.get());
        passes.check([&] {
            int n = 0;
            if (bitmap && !bitmap->isNull()) {
                const QRgb fondo = bitmap->pixel(0, 0);
                for (int y = 0; y < bitmap->height(); y += 4)
                    for (int x = 0; x < bitmap->width(); x += 4)
                        n += bitmap->pixel(x, y) != fondo;
            }
            passes.did("pixels_each_pass", n);
        });
    }
    passes.set();
    // Pixels of the drawing's colours, one in 16 sampled; and the squares
    // drawn: those with a drawn pixel next to where the world puts the
    // middle of their left side (a straight edge, at x from y to y + 10).
    int pixels = 0, squares = 0;
    if (bitmap && !bitmap->isNull()) {
        const QRgb fondo = bitmap->pixel(0, 0);
        for (int y = 0; y < bitmap->height(); y += 4)
            for (int x = 0; x < bitmap->width(); x += 4)
                pixels += bitmap->pixel(x, y) != fondo;
        const int n = int(state.range(0));
        for (int i = 0; i < n; ++i) {
            QPoint p;
            if (!surface.WorldToPixel(DwgDraw::TPointDouble{(i % 100) * 12.0, (i / 100) * 12.0 + 5}, p))
                continue;
            bool drawn = false;
            for (int dy = -1; dy <= 1 && !drawn; ++dy)
                for (int dx = -1; dx <= 1 && !drawn; ++dx)
                    drawn = bitmap->valid(p.x() + dx, p.y() + dy) && bitmap->pixel(p.x() + dx, p.y() + dy) != fondo;
            squares += drawn;
        }
    }
    state.counters["pixels"] = pixels;
    state.counters["squares"] = squares;
    state.counters["squares_written"] = double(state.range(0));
}
BENCHMARK(BM_RenderBitmap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_RenderBitmap", "pixels", "pixels drawn, one in 16 sampled");
TALVEX_WORK_EXPECTED("BM_RenderBitmap", "pixels_each_pass", "==", "pixels",
                     "pixels each pass's bitmap holds, the fewest: the last one's");
TALVEX_WORK_EXPECTED("BM_RenderBitmap", "squares", "==", "squares_written", "squares drawn, those of the file");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
