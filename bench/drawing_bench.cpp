// Display list: building, rendering and picking a large drawing.
#include "BenchGoals.h"
#include "graphics/GraphicObjects.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <random>

using namespace GraphicObjects;

namespace {

void build(TGraphicObjectsDisplay& d, int count)
{
    d.Init();
    d.WorldInteger = false;
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(0, 6000), size(5, 300);
    for (int i = 0; i < count; ++i) {
        const float x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
        switch (i % 5) {
        case 0: d.AddObjRectangle(x, y, x + w, y + h, 0xFF000000, 0xFFB0C4DE, false, i); break;
        case 1: d.AddObjLine(x, y, x + w, y + h, 0xFF202020, (i & 8) != 0); break;
        case 2: d.AddObjCircle(x, y, w / 2, h / 2, 0xFF000000, 0xFFE0E0A0, false, i); break;
        case 3: d.AddObjPolygon4(x, y, x + w, y, x + w, y + h, x + w / 3, y + h, 0xFF000000,
                                 0xFFA0E0A0, false, i); break;
        case 4: d.AddObjArc(x, y, w / 2, w / 2, 10.0f, 200.0f, 0xFF000000, 0xFFE0A0A0, false, i); break;
        }
    }
}

// The filled rectangles build() adds (every fifth object, the first of each
// five), in the world, drawn again from the same seed.
std::vector<QRectF> rectangles(int count)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(0, 6000), size(5, 300);
    std::vector<QRectF> r;
    for (int i = 0; i < count; ++i) {
        const float x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
        if (i % 5 == 0)
            r.emplace_back(QPointF(x, y), QPointF(x + w, y + h));
    }
    return r;
}

// The rectangles in pixels of the last render, a pixel in from each side.
std::vector<QRect> inPixels(const TGraphicObjectsDisplay& d, const std::vector<QRectF>& world)
{
    std::vector<QRect> r;
    for (const QRectF& w : world) {
        int x1, y1, x2, y2;
        d.WorldToFinal(float(w.left()), float(w.top()), x1, y1);
        d.WorldToFinal(float(w.right()), float(w.bottom()), x2, y2);
        r.emplace_back(QPoint(std::min(x1, x2) + 1, std::min(y1, y2) + 1),
                       QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    }
    return r;
}

bool insideAny(const std::vector<QRect>& rects, int x, int y)
{
    for (const QRect& r : rects)
        if (r.contains(x, y))
            return true;
    return false;
}

void BM_BuildDisplayList(benchmark::State& state)
{
    const int n = int(state.range(0));
    TGraphicObjectsDisplay d;
    // Each pass builds into a list emptied before it (outside the timing):
    // the list as it stands after is that pass's. One object a call, each
    // shape but the lines (one in five) with its own region id, the call's
    // number.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { d.Init(); });
        build(d, n);
        benchmark::DoNotOptimize(d.ObjCount());
        passes.check([&] {
            int regions = 0;
            for (int i = 0; i < d.ObjCount(); ++i)
                regions += d.Obj(i).RegionId == i;
            passes.did("objects_each_pass", d.ObjCount());
            passes.did("regions", regions);
        });
    }
    passes.set();
    state.counters["objects"] = d.ObjCount();
    state.counters["objects_added"] = n;
    state.counters["regions_added"] = n - n / 5;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDisplayList)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK_EXPECTED("BM_BuildDisplayList", "objects", "==", "objects_added", "objects in the list, those added");
TALVEX_WORK_EXPECTED("BM_BuildDisplayList", "objects_each_pass", "==", "objects_added",
                     "objects each pass's list held, the fewest: those added");
TALVEX_WORK_EXPECTED("BM_BuildDisplayList", "regions", "==", "regions_added",
                     "objects with their own region each pass's list held, the shapes added (the fewest)");

// Pixels of the picture that are not the background's: what a render drew.
int drawn(const QImage& img)
{
    const QRgb background = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            n += img.pixel(x, y) != background;
    return n;
}

void BM_RenderFullHd(benchmark::State& state)
{
    TGraphicObjectsDisplay d;
    build(d, int(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // Each pass draws over a picture wiped to one colour (outside the
    // timing): what it drew is what it left.
    talvex::bench::EachPass pixels;
    for (auto _ : state) {
        state.PauseTiming();
        img.fill(Qt::magenta);
        state.ResumeTiming();
        d.DisplayToBitmap(img);
        benchmark::DoNotOptimize(img.bits());
        state.PauseTiming();
        pixels.did(drawn(img));
        state.ResumeTiming();
    }
    pixels.set(state, "pixels");
    // At least the sampled pixels inside the filled rectangles are drawn.
    const std::vector<QRect> rects = inPixels(d, rectangles(int(state.range(0))));
    int covered = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            covered += insideAny(rects, x, y);
    state.counters["pixels_rectangles"] = covered;
}
BENCHMARK(BM_RenderFullHd)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_RenderFullHd", "pixels", "pixels drawn, one in 16 sampled");
TALVEX_WORK_EXPECTED("BM_RenderFullHd", "pixels", ">=", "pixels_rectangles",
                     "pixels drawn, at least those inside the filled rectangles (the fewest of the passes)");

void BM_Pick(benchmark::State& state)
{
    TGraphicObjectsDisplay d;
    build(d, 10000);
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    d.DisplayToBitmap(img);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(0, 1919), py(0, 1079);
    std::vector<QPoint> points(size_t(state.range(0)));
    for (QPoint& p : points)
        p = QPoint(px(rng), py(rng));
    talvex::bench::EachPass hits;
    for (auto _ : state) {
        int n = 0;
        for (const QPoint& p : points)
            n += d.FinalToRegionId(p.x(), p.y()) != -1;
        benchmark::DoNotOptimize(n);
        hits.did(n);
    }
    hits.set(state, "hits");
    // At least the points inside a filled rectangle hit a region.
    const std::vector<QRect> rects = inPixels(d, rectangles(10000));
    int inside = 0;
    for (const QPoint& p : points)
        inside += insideAny(rects, p.x(), p.y());
    state.counters["points_in_rectangles"] = inside;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Pick)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_Pick", "hits", "points that hit a region");
TALVEX_WORK_EXPECTED("BM_Pick", "hits", ">=", "points_in_rectangles",
                     "points that hit a region, at least those inside a filled rectangle");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
