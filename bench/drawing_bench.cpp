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

void BM_BuildDisplayList(benchmark::State& state)
{
    TGraphicObjectsDisplay d;
    for (auto _ : state) {
        build(d, int(state.range(0)));
        benchmark::DoNotOptimize(d.ObjCount());
    }
    state.counters["objects"] = d.ObjCount();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDisplayList)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_BuildDisplayList", "objects", "objects in the list");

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
    for (auto _ : state) {
        d.DisplayToBitmap(img);
        benchmark::DoNotOptimize(img.bits());
    }
    state.counters["pixels"] = drawn(img);
}
BENCHMARK(BM_RenderFullHd)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_RenderFullHd", "pixels", "pixels drawn, one in 16 sampled");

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
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QPoint& p : points)
            hits += d.FinalToRegionId(p.x(), p.y()) != -1;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Pick)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_Pick", "hits", "points that hit a region");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
