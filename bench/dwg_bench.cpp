// Reading a DXF drawing and rendering it into a picture.
#include "controls/DwgDraw.h"
#include "graphics/Opendwgd_DxfModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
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

void BM_ReadDxf(benchmark::State& state)
{
    const QByteArray bytes = QByteArray::fromStdString(drawing(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        Opendwgd::TAdModel model;
        benchmark::DoNotOptimize(Opendwgd::ReadDxf(bytes, QString(), {}, model));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
// Three sizes a decade apart: reading must stay linear (or n log n).
BENCHMARK(BM_ReadDxf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
    for (auto _ : state)
        benchmark::DoNotOptimize(surface.CreateBitmap());
}
BENCHMARK(BM_RenderBitmap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
