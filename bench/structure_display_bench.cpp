// The structure display: building the display list of a structure as the
// design control does after every edit, rendering it, and the hit test the
// contents view runs on every mouse move. Goals: the 51-element structure of
// structure_bench in a contents mode under 0.3 ms; a generated 200-element
// one under 1.5 ms; rendering that one at 1280 x 800 under 6 ms; a hit test
// on a list of about 2,000 objects under 50 µs; four modules with dimension
// lines at level 3 built and rendered at 1280 x 800 under 5 ms; the 400 x 300
// preview of a field under 2 ms (5,000 previews of the data upgrade in 10 s).
#include "BenchGoals.h"
#include "graphics/GraphicObjects.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"
#include "structure_display/EstructuraADisplay.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <set>
#include <tuple>

using namespace talvex;
using namespace talvex::Datos;
using GraphicObjects::TGraphicObjectsDisplay;

namespace {

int pon(TEstructura& est, int P, int Z, TDatosEstructura_ElementoForma forma, TDatosEstructura_ElementoTipo tipo,
        int zonas, bool hor, const TEstructuraElementoInfo& info = {})
{
    est.ElementoSuprime(est.Elementos().Items(P)->Childs[size_t(Z)], true);
    const int e = est.Elementos().Add(-1, forma, tipo, info, P, Z, zonas, hor);
    est.Elementos().Items(P)->Childs[size_t(Z)] = e;
    for (int z = 0; z < zonas; ++z)
        est.ElementoHuecoAdd(e, z);
    for (int k = 0; k + 1 < zonas; ++k)
        est.Cotas().Add(e, k, true, 0, k + 1, zonas, QString());
    return e;
}

// A primary profile, mitred, on every side of every framed element, as a
// designed structure has them: the contents modes look each one up.
void perfiles(TEstructura& est)
{
    for (int e = 0; e < est.Elementos().Count(); ++e) {
        const TEstructuraElemento* el = est.Elementos().EnUso(e);
        if (!el || el->Forma < deef_Recuadro || el->Forma > deef_DivisorH)
            continue;
        const std::vector<int> lados = el->Forma == deef_DivisorV   ? std::vector<int>{5}
                                       : el->Forma == deef_DivisorH ? std::vector<int>{6}
                                                                    : std::vector<int>{1, 2, 3, 4};
        for (int z = 0; z < el->ZonasCount; ++z)
            for (int s : lados)
                est.Perfiles1().Add(e, z, s, QStringLiteral("PERFIL"), dpuPriCerco, QString(), dpc45, dpc45, false,
                                    false, dptaNormal, false, false);
    }
}

// Modules with divisors, cover strip and sub-frame; in each module a frame,
// a two-zone divisor, and in each zone a sash with bead and fill: 8 elements
// a module. With openings, the sashes open (symbols are drawn).
void construye(TEstructura& est, int modulos, bool aperturas, bool cajon = false)
{
    std::vector<TEstructuraModulo> mods(static_cast<size_t>(modulos));
    for (TEstructuraModulo& m : mods) {
        m.Ancho = 750;
        m.Alto = 1400;
    }
    est.SetModulos(modulos, std::vector<bool>(size_t(modulos), true), cajon, true, true, true, true, mods);
    TEstructuraElementoInfo osc, abi;
    if (aperturas) {
        osc.HojaOsc_Apertura = deho1HojaIzq;
        abi.HojaAbi_Apertura = deha1HojaIntDer;
    }
    for (int m = 0; m < modulos; ++m) {
        const int cerco = pon(est, 0, m, deef_Recuadro, deetCerco, 1, false);
        const int div = pon(est, cerco, 0, deef_DivisorH, deetDivisor, 2, false);
        const int hoja = pon(est, div, 1, deef_Recuadro, deetHojaOscilo, 1, false, osc);
        const int junq = pon(est, hoja, 0, deef_Recuadro, deetJunquillo, 1, false);
        pon(est, junq, 0, deef_Relleno, deetVidrio, 0, false);
        const int hoja2 = pon(est, div, 0, deef_Recuadro, deetHojaAbisagrada, 1, false, abi);
        const int junq2 = pon(est, hoja2, 0, deef_Recuadro, deetJunquillo, 1, false);
        pon(est, junq2, 0, deef_Relleno, deetPanel, 0, false);
    }
    perfiles(est);
    est.CalcularDibujo();
}

// Pixels of the picture that are not the background's, one in 16 sampled.
int dibujados(const QImage& img)
{
    const QRgb fondo = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            n += img.pixel(x, y) != fondo;
    return n;
}

// Read back from a display list: the elements with a region of their own
// (an object whose region names them), and the profiled sides (element,
// zone, side of a primary profile) with one.
void regiones(benchmark::State& state, const TEstructura& est, const TGraphicObjectsDisplay& d)
{
    std::set<int> elementos;
    std::set<std::tuple<int, int, int>> lados;
    for (int i = 0; i < d.ObjCount(); ++i) {
        if (d.Obj(i).RegionId < 0)
            continue;
        int E, Z, S;
        RegionIdToEZS(d.Obj(i).RegionId, E, Z, S);
        elementos.insert(E);
        lados.insert({E, Z, S});
    }
    int conRegion = 0, ladosConRegion = 0, barras = 0;
    for (int e = 0; e < est.Elementos().Count(); ++e) {
        conRegion += est.Elementos().EnUso(e) && elementos.count(e);
        // The bars the structure has: four sides a frame, one between each
        // two zones of a divisor.
        if (const TEstructuraElemento* el = est.Elementos().EnUso(e))
            barras += el->Forma == deef_Recuadro ? 4 * el->ZonasCount
                      : el->Forma == deef_DivisorV || el->Forma == deef_DivisorH ? el->ZonasCount - 1
                                                                                 : 0;
    }
    for (const TEstructuraPerfil1& q : est.Perfiles1().Lista())
        ladosConRegion += !q.Codigo.isEmpty() && lados.count({q.E, q.Z, q.S}) > 0;
    state.counters["elementos"] = conRegion;
    state.counters["lados"] = ladosConRegion;
    state.counters["barras"] = barras;
}

// The glass and panel fills in pixels of the last render, two pixels in
// from each side.
std::vector<QRect> rellenos(const TEstructura& est, const TGraphicObjectsDisplay& d)
{
    std::vector<QRect> r;
    for (int e = 0; e < est.Elementos().Count(); ++e) {
        const TEstructuraElemento* el = est.Elementos().EnUso(e);
        if (!el || (el->Tipo != deetVidrio && el->Tipo != deetPanel))
            continue;
        int x1, y1, x2, y2;
        d.WorldToFinal(float(el->DibX1), float(el->DibY1), x1, y1);
        d.WorldToFinal(float(el->DibX2), float(el->DibY2), x2, y2);
        r.emplace_back(QPoint(std::min(x1, x2) + 2, std::min(y1, y2) + 2),
                       QPoint(std::max(x1, x2) - 2, std::max(y1, y2) - 2));
    }
    return r;
}

// The sampled pixels (one in 16, as dibujados takes them) inside the fills.
int enRellenos(const QImage& img, const std::vector<QRect>& r)
{
    int n = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            for (const QRect& q : r)
                if (q.contains(x, y)) {
                    ++n;
                    break;
                }
    return n;
}

void construye(benchmark::State& state, int modulos, bool aperturas)
{
    TEstructura est;
    construye(est, modulos, aperturas);
    TGraphicObjectsDisplay d;
    // Each pass builds into a list emptied before it (outside the timing):
    // the objects it left, the fewest of the passes.
    talvex::bench::EachPass objetos;
    for (auto _ : state) {
        state.PauseTiming();
        d.Init();
        state.ResumeTiming();
        TEstructuraADisplay(&est, d, demgConModificar, demcPerfiles1, 0);
        benchmark::DoNotOptimize(d.ObjCount());
        objetos.did(d.ObjCount());
    }
    objetos.set(state, "objetos");
    regiones(state, est, d);
}

// The 51 elements of structure_bench (six modules, no openings drawn).
void BM_Construye51(benchmark::State& state) { construye(state, 6, false); }
BENCHMARK(BM_Construye51)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_Construye51", "<", 300, "51-element list, contents mode");
TALVEX_WORK("BM_Construye51", "objetos", "objects of the list");
// construye: the modules and the cover strip and sub-frame layers round
// them, and in each module six framed elements (frame, divisor, two sashes,
// two beads); the fills are no places in the profiles' mode.
TALVEX_WORK_IS("BM_Construye51", "elementos", 3 + 6 * 6, "elements with a region in the list, those built");
TALVEX_WORK_EXPECTED("BM_Construye51", "lados", "==", "barras", "profiled sides drawn, the structure's bars");

// 25 modules: 203 elements, the sashes with their symbols.
void BM_Construye200(benchmark::State& state) { construye(state, 25, true); }
BENCHMARK(BM_Construye200)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_Construye200", "<", 1500, "203-element list");
TALVEX_WORK("BM_Construye200", "objetos", "objects of the list");
TALVEX_WORK_IS("BM_Construye200", "elementos", 3 + 25 * 6, "elements with a region in the list, those built");
TALVEX_WORK_EXPECTED("BM_Construye200", "lados", "==", "barras", "profiled sides drawn, the structure's bars");

// The 200-element structure's list rendered at 1280 x 800.
void BM_Dibuja200(benchmark::State& state)
{
    TEstructura est;
    construye(est, 25, true);
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgConModificar, demcPerfiles1, 0);
    QImage img(1280, 800, QImage::Format_ARGB32_Premultiplied);
    // Each pass draws over a picture wiped to one colour (outside the
    // timing): the pixels it drew, the fewest of the passes.
    talvex::bench::EachPass pixeles;
    for (auto _ : state) {
        state.PauseTiming();
        img.fill(Qt::magenta);
        state.ResumeTiming();
        d.DisplayToBitmap(img);
        benchmark::DoNotOptimize(img.constBits());
        state.PauseTiming();
        pixeles.did(dibujados(img));
        state.ResumeTiming();
    }
    state.counters["objetos"] = d.ObjCount();
    pixeles.set(state, "pixeles");
    state.counters["pixeles_rellenos"] = enRellenos(img, rellenos(est, d));
}
BENCHMARK(BM_Dibuja200)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_Dibuja200", "<", 6, "rendered at 1280 x 800");
TALVEX_WORK("BM_Dibuja200", "objetos", "objects of the list");
TALVEX_WORK_EXPECTED("BM_Dibuja200", "pixeles", ">=", "pixeles_rellenos",
                     "pixels drawn, at least those inside the fills (the fewest of the passes)");

// One hit test on a contents view of about 2,000 objects (16 modules),
// moving over the drawing.
void BM_FinalToRegionId(benchmark::State& state)
{
    TEstructura est;
    construye(est, 16, true);
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgConModificar, demcPerfiles1, 0);
    QImage img(1280, 800, QImage::Format_ARGB32_Premultiplied);
    d.DisplayToBitmap(img);
    // Points over the drawing only, where the mouse finds something.
    int x1, y1, x2, y2;
    d.WorldToFinal(d.ExtentsXMinF(), d.ExtentsYMaxF(), x1, y1);
    d.WorldToFinal(d.ExtentsXMaxF(), d.ExtentsYMinF(), x2, y2);
    const int w = std::max(1, x2 - x1), h = std::max(1, y2 - y1);
    int i = 0, j = 0;
    // What the timed calls answered, summed (the regions found, and the
    // points that found one), against the same sweep answered again after
    // them: a call that answered nothing, or another region, shows.
    qint64 suma = 0, halladas = 0;
    for (auto _ : state) {
        const int r = d.FinalToRegionId(x1 + i, y1 + j);
        suma += r;
        halladas += r >= 0;
        i = (i + 37) % w;
        j = (j + 7) % h;
    }
    qint64 sumaOtraVez = 0, halladasOtraVez = 0;
    for (benchmark::IterationCount k = 0, a = 0, b = 0; k < state.iterations(); ++k) {
        const int r = d.FinalToRegionId(x1 + int(a), y1 + int(b));
        sumaOtraVez += r;
        halladasOtraVez += r >= 0;
        a = (a + 37) % w;
        b = (b + 7) % h;
    }
    state.counters["como_el_barrido"] = suma == sumaOtraVez && halladas == halladasOtraVez;
    state.counters["halladas"] = double(halladas);
    // Each frame's left side, 5 mm in from its outer edge at mid height,
    // hits that frame.
    int aciertos = 0;
    for (int e = 0; e < est.Elementos().Count(); ++e) {
        const TEstructuraElemento* el = est.Elementos().EnUso(e);
        if (!el || el->Tipo != deetCerco)
            continue;
        int px, py, E, Z, S;
        d.WorldToFinal(float(std::min(el->DibX1, el->DibX2) + 5), float((el->DibY1 + el->DibY2) / 2), px, py);
        RegionIdToEZS(d.FinalToRegionId(px, py), E, Z, S);
        aciertos += E == e;
    }
    state.counters["objetos"] = d.ObjCount();
    state.counters["aciertos"] = aciertos;
}
BENCHMARK(BM_FinalToRegionId)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_FinalToRegionId", "<", 50, "FinalToRegionId");
TALVEX_WORK("BM_FinalToRegionId", "objetos", "objects of the list");
// 16 modules, a frame in each.
TALVEX_WORK_IS("BM_FinalToRegionId", "aciertos", 16, "frames found under their left side");
TALVEX_WORK_IS("BM_FinalToRegionId", "como_el_barrido", 1, "the timed calls' answers those of the same sweep answered again");
TALVEX_WORK_VARIES("BM_FinalToRegionId", "halladas", "points of the timed sweep that found a region, never none");

// Four modules (divisors, sashes, a box) in the dimensions view at level 3:
// the list rebuilt and rendered, as after an edit of a measure.
void BM_CuatroModulosConCotas(benchmark::State& state)
{
    TEstructura est;
    construye(est, 4, true, true);
    TGraphicObjectsDisplay d;
    QImage img(1280, 800, QImage::Format_ARGB32_Premultiplied);
    // Each pass builds into an emptied list and draws over a wiped picture
    // (outside the timing): its objects and pixels, the fewest of the passes.
    talvex::bench::EachPass objetos, pixeles;
    for (auto _ : state) {
        state.PauseTiming();
        d.Init();
        img.fill(Qt::magenta);
        state.ResumeTiming();
        TEstructuraADisplay(&est, d, demgDisVerCotas, demcPerfiles1, deqc_Muchas);
        d.DisplayToBitmap(img);
        benchmark::DoNotOptimize(img.constBits());
        state.PauseTiming();
        objetos.did(d.ObjCount());
        pixeles.did(dibujados(img));
        state.ResumeTiming();
    }
    objetos.set(state, "objetos");
    pixeles.set(state, "pixeles");
    state.counters["pixeles_rellenos"] = enRellenos(img, rellenos(est, d));
    // The module widths written as dimension texts: four of 750.
    int cotas = 0;
    for (int i = 0; i < d.ObjCount(); ++i)
        if (d.Obj(i).ObjType == GraphicObjects::goObjTextInRect || d.Obj(i).ObjType == GraphicObjects::goObjTextAtPoint)
            cotas += d.Obj(i).iText >= 0 && d.Text(d.Obj(i).iText).trimmed() == QLatin1String("750");
    state.counters["cotas_modulo"] = cotas;
}
BENCHMARK(BM_CuatroModulosConCotas)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_CuatroModulosConCotas", "<", 5, "four modules with dimensions");
TALVEX_WORK("BM_CuatroModulosConCotas", "objetos", "objects of the list");
TALVEX_WORK_EXPECTED("BM_CuatroModulosConCotas", "pixeles", ">=", "pixeles_rellenos",
                     "pixels drawn, at least those inside the fills (the fewest of the passes)");
TALVEX_WORK_AT_LEAST("BM_CuatroModulosConCotas", "cotas_modulo", 4, "dimensions of 750, one a module at least");

// The 400 x 300 preview of the four-module structure, as the data upgrade
// redraws it for every line (a new list each time).
void BM_EstructuraToField400x300(benchmark::State& state)
{
    TEstructura est;
    construye(est, 4, true, true);
    QByteArray bmp;
    // Each pass's bitmap, the one before it emptied first (outside the
    // timing): its bytes, the fewest of the passes.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { bmp.clear(); });
        bmp = Datos_Estructura_Control::EstructuraToBmp(&est, 400, 300);
        benchmark::DoNotOptimize(bmp.constData());
        passes.check([&] { passes.did("bytes", double(bmp.size())); });
    }
    passes.set();
    // Read back as a picture: its size, and the black pixels in each quarter
    // of its width (four modules side by side, each with lines).
    const QImage img = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
    state.counters["pixeles"] = double(img.width()) * img.height();
    int cuartos = 0;
    for (int q = 0; q < 4; ++q) {
        bool negro = false;
        for (int y = 0; y < img.height() && !negro; ++y)
            for (int x = q * img.width() / 4; x < (q + 1) * img.width() / 4 && !negro; ++x)
                negro = qGray(img.pixel(x, y)) < 128;
        cuartos += negro;
    }
    state.counters["cuartos_con_trazo"] = cuartos;
}
BENCHMARK(BM_EstructuraToField400x300)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_MS("BM_EstructuraToField400x300", "<", 2, "EstructuraToField 400 x 300");
// A 1-bit BMP of 400 x 300: 14 + 40 bytes of headers, 2 colours of 4, rows
// of 52 bytes (400 bits to a multiple of 4 bytes).
TALVEX_WORK_IS("BM_EstructuraToField400x300", "bytes", 14 + 40 + 8 + 52 * 300, "bytes of the bitmap");
TALVEX_WORK_IS("BM_EstructuraToField400x300", "pixeles", 400 * 300, "pixels of the picture read back");
TALVEX_WORK_IS("BM_EstructuraToField400x300", "cuartos_con_trazo", 4, "quarters of the width with lines drawn");

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int missed = talvex::bench::run();
    return missed;
}
