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

int enUso(const TEstructura& est)
{
    int n = 0;
    for (int e = 0; e < est.Elementos().Count(); ++e)
        n += est.Elementos().EnUso(e) ? 1 : 0;
    return n;
}

void construye(benchmark::State& state, int modulos, bool aperturas)
{
    TEstructura est;
    construye(est, modulos, aperturas);
    TGraphicObjectsDisplay d;
    for (auto _ : state) {
        TEstructuraADisplay(&est, d, demgConModificar, demcPerfiles1, 0);
        benchmark::DoNotOptimize(d.ObjCount());
    }
    state.counters["elementos"] = enUso(est);
    state.counters["objetos"] = d.ObjCount();
}

// The 51 elements of structure_bench (six modules, no openings drawn).
void BM_Construye51(benchmark::State& state) { construye(state, 6, false); }
BENCHMARK(BM_Construye51)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_Construye51", "<", 300, "51-element list, contents mode");
TALVEX_WORK("BM_Construye51", "objetos", "objects of the list");

// 25 modules: 203 elements, the sashes with their symbols.
void BM_Construye200(benchmark::State& state) { construye(state, 25, true); }
BENCHMARK(BM_Construye200)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_Construye200", "<", 1500, "203-element list");
TALVEX_WORK("BM_Construye200", "objetos", "objects of the list");

// The 200-element structure's list rendered at 1280 x 800.
void BM_Dibuja200(benchmark::State& state)
{
    TEstructura est;
    construye(est, 25, true);
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgConModificar, demcPerfiles1, 0);
    QImage img(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        d.DisplayToBitmap(img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["objetos"] = d.ObjCount();
    state.counters["pixeles"] = dibujados(img);
}
BENCHMARK(BM_Dibuja200)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_Dibuja200", "<", 6, "rendered at 1280 x 800");
TALVEX_WORK("BM_Dibuja200", "objetos", "objects of the list");
TALVEX_WORK("BM_Dibuja200", "pixeles", "pixels drawn, one in 16 sampled");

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
    int i = 0, j = 0, encontrados = 0, pruebas = 0;
    for (auto _ : state) {
        const int r = d.FinalToRegionId(x1 + i, y1 + j);
        benchmark::DoNotOptimize(r);
        encontrados += r != -1;
        ++pruebas;
        i = (i + 37) % w;
        j = (j + 7) % h;
    }
    state.counters["objetos"] = d.ObjCount();
    state.counters["aciertos"] = pruebas ? double(encontrados) / pruebas : 0;
}
BENCHMARK(BM_FinalToRegionId)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_US("BM_FinalToRegionId", "<", 50, "FinalToRegionId");
TALVEX_WORK("BM_FinalToRegionId", "objetos", "objects of the list");
TALVEX_WORK_VARIES("BM_FinalToRegionId", "aciertos", "tests that found an object, a share");

// Four modules (divisors, sashes, a box) in the dimensions view at level 3:
// the list rebuilt and rendered, as after an edit of a measure.
void BM_CuatroModulosConCotas(benchmark::State& state)
{
    TEstructura est;
    construye(est, 4, true, true);
    TGraphicObjectsDisplay d;
    QImage img(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TEstructuraADisplay(&est, d, demgDisVerCotas, demcPerfiles1, deqc_Muchas);
        d.DisplayToBitmap(img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["objetos"] = d.ObjCount();
    state.counters["pixeles"] = dibujados(img);
}
BENCHMARK(BM_CuatroModulosConCotas)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_CuatroModulosConCotas", "<", 5, "four modules with dimensions");
TALVEX_WORK("BM_CuatroModulosConCotas", "objetos", "objects of the list");
TALVEX_WORK("BM_CuatroModulosConCotas", "pixeles", "pixels drawn, one in 16 sampled");

// The 400 x 300 preview of the four-module structure, as the data upgrade
// redraws it for every line (a new list each time).
void BM_EstructuraToField400x300(benchmark::State& state)
{
    TEstructura est;
    construye(est, 4, true, true);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray bmp = Datos_Estructura_Control::EstructuraToBmp(&est, 400, 300);
        benchmark::DoNotOptimize(bmp.constData());
        bytes = bmp.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EstructuraToField400x300)->Unit(benchmark::kMicrosecond);
TALVEX_GOAL_MS("BM_EstructuraToField400x300", "<", 2, "EstructuraToField 400 x 300");
TALVEX_WORK("BM_EstructuraToField400x300", "bytes", "bytes of the bitmap");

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
