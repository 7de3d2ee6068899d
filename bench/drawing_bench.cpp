// Display list: building, rendering and picking a large drawing.
#include "BenchGoals.h"
#include "graphics/GraphicObjects.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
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

// Every object build() adds, drawn again from the same seed: the box that
// holds it in the world, whether it is a region (all but the lines, their
// region id the call's number) and whether it is a filled rectangle.
struct Objeto {
    QRectF caja;
    bool region = false, rectangulo = false;
};
std::vector<Objeto> objetos(int count)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(0, 6000), size(5, 300);
    std::vector<Objeto> r;
    for (int i = 0; i < count; ++i) {
        const float x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
        Objeto o;
        switch (i % 5) {
        case 0: o = {QRectF(QPointF(x, y), QPointF(x + w, y + h)), true, true}; break;
        case 1: o = {QRectF(QPointF(x, y), QPointF(x + w, y + h)), false, false}; break;
        case 2: o = {QRectF(QPointF(x - w / 2, y - h / 2), QPointF(x + w / 2, y + h / 2)), true, false}; break;
        case 3: o = {QRectF(QPointF(x, y), QPointF(x + w, y + h)), true, false}; break;
        case 4: o = {QRectF(QPointF(x - w / 2, y - w / 2), QPointF(x + w / 2, y + w / 2)), true, false}; break;
        }
        r.push_back(o);
    }
    return r;
}

// The filled rectangles build() adds (every fifth object, the first of each
// five), in the world, drawn again from the same seed.
std::vector<QRectF> rectangles(int count)
{
    std::vector<QRectF> r;
    for (const Objeto& o : objetos(count))
        if (o.rectangulo)
            r.push_back(o.caja);
    return r;
}

// A world box in pixels of the last render, `margen` pixels out from each
// side (in, when negative).
QRect enPixeles(const TGraphicObjectsDisplay& d, const QRectF& w, int margen)
{
    int x1, y1, x2, y2;
    d.WorldToFinal(float(w.left()), float(w.top()), x1, y1);
    d.WorldToFinal(float(w.right()), float(w.bottom()), x2, y2);
    return QRect(QPoint(std::min(x1, x2) - margen, std::min(y1, y2) - margen),
                 QPoint(std::max(x1, x2) + margen, std::max(y1, y2) + margen));
}

// The rectangles in pixels of the last render, a pixel in from each side.
std::vector<QRect> inPixels(const TGraphicObjectsDisplay& d, const std::vector<QRectF>& world)
{
    std::vector<QRect> r;
    for (const QRectF& w : world)
        r.push_back(enPixeles(d, w, -1));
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
    // The sampled pixels where a filled rectangle is the last object drawn
    // (inside it, two pixels in from its outline, and in no later object's
    // box, two pixels out): each shows the rectangle's fill, as the last
    // render left them.
    const std::vector<Objeto> o = objetos(int(state.range(0)));
    const int columnas = (img.width() + 3) / 4, filas = (img.height() + 3) / 4;
    std::vector<int> ultimo(size_t(columnas) * size_t(filas), -1);
    for (int i = 0; i < int(o.size()); ++i) {
        const QRect c = enPixeles(d, o[size_t(i)].caja, 2).intersected(img.rect());
        for (int y = (c.top() + 3) / 4 * 4; y <= c.bottom(); y += 4)
            for (int x = (c.left() + 3) / 4 * 4; x <= c.right(); x += 4)
                ultimo[size_t(y / 4) * size_t(columnas) + size_t(x / 4)] = i;
    }
    int arriba = 0, suRelleno = 0;
    const QRgb relleno = 0xFFB0C4DE;
    for (int i = 0; i < int(o.size()); ++i) {
        if (!o[size_t(i)].rectangulo)
            continue;
        // A rectangle narrower than its two insets has no such pixels: the
        // inset box is inverted, and intersected() would set it right again.
        const QRect dentro = enPixeles(d, o[size_t(i)].caja, -2);
        if (!dentro.isValid())
            continue;
        const QRect c = dentro.intersected(img.rect());
        for (int y = (c.top() + 3) / 4 * 4; y <= c.bottom(); y += 4)
            for (int x = (c.left() + 3) / 4 * 4; x <= c.right(); x += 4)
                if (ultimo[size_t(y / 4) * size_t(columnas) + size_t(x / 4)] == i) {
                    ++arriba;
                    suRelleno += img.pixel(x, y) == relleno;
                }
    }
    state.counters["pixels_top_rectangle"] = arriba;
    state.counters["pixels_top_rectangle_fill"] = suRelleno;
}
BENCHMARK(BM_RenderFullHd)->Arg(10000)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_RenderFullHd", "pixels", "pixels drawn, one in 16 sampled");
TALVEX_WORK_EXPECTED("BM_RenderFullHd", "pixels", ">=", "pixels_rectangles",
                     "pixels drawn, at least those inside the filled rectangles (the fewest of the passes)");
TALVEX_WORK("BM_RenderFullHd", "pixels_top_rectangle", "pixels where a filled rectangle is drawn last");
TALVEX_WORK_EXPECTED("BM_RenderFullHd", "pixels_top_rectangle_fill", "==", "pixels_top_rectangle",
                     "pixels where a filled rectangle is drawn last showing its fill, all of them");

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
    talvex::bench::EachPass hits, sameAgain;
    std::vector<int> answers(points.size(), -2);
    for (auto _ : state) {
        int n = 0;
        for (size_t k = 0; k < points.size(); ++k) {
            answers[k] = d.FinalToRegionId(points[k].x(), points[k].y());
            n += answers[k] != -1;
        }
        benchmark::DoNotOptimize(n);
        hits.did(n);
        // The same sweep answered again, outside the timing: each answer the
        // pass gave, not only how many found something.
        state.PauseTiming();
        int same = 0;
        for (size_t k = 0; k < points.size(); ++k)
            same += d.FinalToRegionId(points[k].x(), points[k].y()) == answers[k];
        sameAgain.did(same);
        std::fill(answers.begin(), answers.end(), -2);
        state.ResumeTiming();
    }
    hits.set(state, "hits");
    sameAgain.set(state, "answers_as_again");
    // The last pass's answers against the objects, drawn again apart: a
    // point inside a filled rectangle (a pixel in from its sides) finds a
    // region, no lower than the last such rectangle (the last drawn is on
    // top); the region found holds the point in its box (two pixels out).
    for (size_t k = 0; k < points.size(); ++k)
        answers[k] = d.FinalToRegionId(points[k].x(), points[k].y());
    const std::vector<Objeto> o = objetos(10000);
    std::vector<QRect> dentro, fuera;
    for (const Objeto& x : o) {
        dentro.push_back(enPixeles(d, x.caja, -1));
        fuera.push_back(enPixeles(d, x.caja, 2));
    }
    int consistent = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        int arriba = -1;
        for (int i = 0; i < int(o.size()); i += 5)
            if (dentro[size_t(i)].contains(points[k]))
                arriba = i;
        const int r = answers[k];
        const bool enSuCaja = r >= 0 && r < int(o.size()) && o[size_t(r)].region && fuera[size_t(r)].contains(points[k]);
        consistent += r == -1 ? arriba == -1 : enSuCaja && r >= arriba;
    }
    state.counters["answers_consistent"] = consistent;
    state.counters["points"] = double(points.size());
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
TALVEX_WORK_EXPECTED("BM_Pick", "answers_as_again", "==", "points",
                     "points each pass answered as the same sweep answers again, all (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_Pick", "answers_consistent", "==", "points",
                     "answers that fit the objects drawn apart (a region whose box holds the point, none over a "
                     "later filled rectangle; none only outside every one), all of them");

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
