// The drawing library's DXF reader and vectorizer: load, extents, a view of
// the whole drawing drawn through callbacks, close.
#include "gui_common.h"

#include "graphics/Opendwgd.h"

#include <QFile>
#include <cmath>
#include <cstdlib>

namespace {

void dxfPen(int, void*) {}
void dxfPoint(double x, double y, void*)
{
    if (std::isnan(x) || std::isnan(y))
        std::abort(); // the vectorizer hands out only numbers
}
void dxfPoly(int first, int last, const Opendwgd::TAdPoint* points, void*)
{
    for (int i = first; i <= last; ++i)
        dxfPoint(points[i].x, points[i].y, nullptr);
}

void startDxfLibrary()
{
    using namespace Opendwgd;
    if (Loaded())
        return;
    OpenDwgLoad();
    std::int16_t error = 0;
    adInitAd2(QString(), 0, &error);
    adSetupDwgRead();
    adSetupDxfRead();
    adInitAd3();
    adSetAd3PenColorFn(&dxfPen);
    adSetAd3MoveToFn(&dxfPoint);
    adSetAd3LineToFn(&dxfPoint);
    adSetAd3PaintPolyFn(&dxfPoly);
}

} // namespace

TALVEX_FUZZ_TARGET(dxf)
{
    using namespace Opendwgd;
    talvex_fuzz::ensureGuiApp(); // text is measured with the outline font
    startDxfLibrary();
    const QString file = talvex_fuzz::scratchDir() + QStringLiteral("/d.dxf");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TAdHandle h = adLoadFile(file, 1);
    if (!h)
        return 0;
    double w = 0, hh = 0;
    adRawExtentsSizes(h, &w, &hh);
    TAdView view;
    const TAdViewport viewport{0, 0, 640, 480};
    TAdTransform xf;
    if (adInitVectorize(h, &view, &viewport, &xf) == 1) {
        adMakeViewTransform(h, &view, &viewport, &xf);
        adDrawDrawing(h);
        adTerminateVectorize(h);
    }
    adCloseFile(h);
    if (OpenDrawings() != 0)
        std::abort(); // a drawing left open
    return 0;
}
