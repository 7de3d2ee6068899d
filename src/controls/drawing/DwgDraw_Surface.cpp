/*
 * Keeps drawings, pictures and marked points on one plane and renders them into an image. Loading
 * gives a drawing its library handle and extents; CalcWorld joins the extents into the visible
 * world, and CreateBitmap makes the canvas and lets Display paint on it, so the canvas size comes
 * first, then CalcWorld, then CreateBitmap. While the library draws, it calls back into the
 * surface for pen colour, moves, lines and filled polygons, with DwgCurrent telling which surface
 * and drawing are meant. World and library coordinates have y upwards, and painting turns them
 * over to Qt's rows.
 */
#include "controls/drawing/DwgDraw.h"

#include "controls/dialogs/General_Dialogs.h"
#include "graphics/GraphicObjects.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Numbers.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/base/WholeFile.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPolygonF>
#include <QBuffer>

#include <cmath>

namespace DwgDraw {

QColor DwgQColor(TColor c)
{
    return QColor::fromRgba(GraphicObjects::ColorToARGB(c) | 0xFF000000u);
}

namespace {

// A drawing's callbacks reach the surface while this lives; on leaving, the
// vectorizing begun (Started) ends and the callbacks are unhooked.
class VectorizeSession {
public:
    // The pointer is handed over bare, so userData has to outlive the session. Callers declare
    // their CurrentScope first, so that the session ends while its drawing is still the current
    // one.
    VectorizeSession(Opendwgd::TAdHandle handle, void* userData) : FHandle(handle)
    {
        Opendwgd::adSetCallbackUserdata(handle, userData);
    }
    ~VectorizeSession()
    {
        if (FStarted)
            Opendwgd::adTerminateVectorize(FHandle);
        Opendwgd::adSetCallbackUserdata(FHandle, nullptr);
    }
    VectorizeSession(const VectorizeSession&) = delete;
    VectorizeSession& operator=(const VectorizeSession&) = delete;
    void Started() { FStarted = true; }

private:
    Opendwgd::TAdHandle FHandle;
    bool FStarted = false;
};

// The hourglass while a drawing is loaded, measured or drawn.
class WaitCursor {
public:
    WaitCursor()
    {
        // An override cursor needs a GUI application. Qt stacks overrides, so one set must be
        // matched by one restore; FSet keeps that balance when cursors nest or none was set.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            FSet = true;
        }
    }
    ~WaitCursor()
    {
        if (FSet)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool FSet = false;
};

// Sets the current drawing and restores the previous one.
class CurrentScope {
public:
    CurrentScope(TDwgsSurface* surface, int index) : FSaved(DwgCurrent())
    {
        DwgCurrent() = TDwgCurrent{surface, index};
    }
    ~CurrentScope() { DwgCurrent() = FSaved; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    TDwgCurrent FSaved;
};

// Offsets and view axes by rotation ordinal.
struct ViewByRotation {
    std::int8_t ox_dx, ox_dy, oy_dx, oy_dy; // offset = (ox_dx dx + ox_dy dy, oy_dx dx + oy_dy dy)
    std::int8_t dirZ;
    std::int8_t upX, upY;
};
// Rows follow the ordinals of the rotation, 0 to 7. Odd rows swap the axes, and the last four look
// from behind (dirZ -1), which mirrors the drawing. In row 1 a shift of dx 10, dy 0 becomes (0,
// 10): with up at (-1, 0), screen right runs along the drawing's y.
constexpr ViewByRotation ViewTable[8] = {
    {1, 0, 0, 1, 1, 0, 1},    // drNormal: (dx, dy)
    {0, -1, 1, 0, 1, -1, 0},  // drNormal90: (-dy, dx)
    {-1, 0, 0, -1, 1, 0, -1}, // drNormal180: (-dx, -dy)
    {0, 1, -1, 0, 1, 1, 0},   // drNormal270: (dy, -dx)
    {-1, 0, 0, 1, -1, 0, 1},  // drInvert: (-dx, dy)
    {0, 1, 1, 0, -1, 1, 0},   // drInvert90: (dy, dx)
    {1, 0, 0, -1, -1, 0, -1}, // drInvert180: (dx, -dy)
    {0, -1, -1, 0, -1, -1, 0},// drInvert270: (-dy, -dx)
};

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4.
long double roundHalfEven(long double v) { return std::nearbyint(v); }

} // namespace

TDwgsSurface::TDwgsSurface() { DwgLibraryStart(); }

TDwgsSurface::~TDwgsSurface()
{
    DwgsClear();
    PointsClear();
}

// The pointer leads into the vector and may go stale once a picture is added or deleted; Dwgs and
// Points work the same way.
TDwgPicture* TDwgsSurface::Pictures(int ind)
{
    return ind >= 0 && ind < PicturesCount() ? &FPictures[static_cast<size_t>(ind)] : nullptr;
}

// The monochrome colour is written into the pixels here, so later changes to the surface's colours
// don't reach the picture. Opaque grey 100 takes the colour; grey 200 or an alpha below 128 goes
// clear.
void TDwgsSurface::PicturesAdd(const QImage& image, const TDwgRotated& rotated, const TExtents& virtualExtents,
                               bool monochrome, TColor monoColor)
{
    if (image.isNull())
        return;
    TDwgPicture p{image.convertToFormat(QImage::Format_ARGB32), rotated, virtualExtents};
    if (monochrome) {
        // Dark pixels take the colour; the light ones let the drawings under them show.
        const QRgb color = DwgQColor(monoColor).rgba();
        for (int y = 0; y < p.Image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(p.Image.scanLine(y));
            for (int x = 0; x < p.Image.width(); ++x)
                line[x] = qAlpha(line[x]) >= 128 && qGray(line[x]) < 128 ? color : qRgba(0, 0, 0, 0);
        }
    }
    FPictures.push_back(std::move(p));
}

void TDwgsSurface::PicturesDelete(int ind)
{
    if (ind >= 0 && ind < PicturesCount())
        FPictures.erase(FPictures.begin() + ind);
}

void TDwgsSurface::PicturesClear()
{
    FPictures.clear();
}

PDwg TDwgsSurface::Dwgs(int ind)
{
    return ind >= 0 && ind < DwgsCount() ? &FDwgs[static_cast<size_t>(ind)] : nullptr;
}

TPointDouble* TDwgsSurface::Points(int ind)
{
    return ind >= 0 && ind < PointsCount() ? &FPoints[static_cast<size_t>(ind)] : nullptr;
}

bool TDwgsSurface::DwgLoad(const QString& fileName)
{
    if (fileName.isEmpty() || !General::File_Exists(fileName))
        return false;
    if (!DwgLibraryStarted())
        return false;
    WaitCursor wait;
    TDwg dwg;
    dwg.FileName = fileName;
    // The entry goes in before the load so that the index in CurrentScope names a real drawing
    // meanwhile; a failed load takes it out again. On success it stays last, which callers rely
    // on.
    FDwgs.push_back(dwg);
    const int ind = DwgsCount() - 1;
    Opendwgd::TAdHandle handle = nullptr;
    {
        CurrentScope scope(this, ind);
        handle = Opendwgd::adLoadFile(fileName, 1);
    }
    if (!handle) {
        FDwgs.erase(FDwgs.begin() + ind);
        if (Opendwgd::adLastLoadError() == Opendwgd::adeDwgFormat)
            General::Msg_Error(DwgFormatMessage());
        return false;
    }
    FDwgs[static_cast<size_t>(ind)].Handle = handle;
    return true;
}

// Measures by a trial run: FPainter is null outside Display, so the paint callbacks return at once
// and adDrawDrawing leaves no marks. The 400 by 300 viewport is only a scratch one, and the
// extents are read after that run.
void TDwgsSurface::DwgCalcExtents(int ind)
{
    PDwg dwg = Dwgs(ind);
    if (!dwg || !dwg->Handle)
        throw talvex::EAbort();
    WaitCursor wait;
    CurrentScope scope(this, ind);
    Opendwgd::TAdHandle h = dwg->Handle;
    Opendwgd::TAdView view;
    Opendwgd::TAdTransform transform;
    const Opendwgd::TAdViewport viewport{0, 0, 400, 300};
    VectorizeSession session(h, &DwgCurrent());
    if (Opendwgd::adInitVectorize(h, &view, &viewport, &transform) == 0)
        throw talvex::EAbort();
    session.Started();
    Opendwgd::adZoomExtents(h, &view);
    Opendwgd::adMakeViewTransform(h, &view, &viewport, &transform);
    Opendwgd::adDrawDrawing(h);
    Opendwgd::adZoomExtents(h, &view);
    double w = 0, hh = 0;
    Opendwgd::adRawExtentsSizes(h, &w, &hh);
    // Fetched again because a pointer taken before the drawing run would be stale if the vector
    // had moved.
    dwg = Dwgs(ind);
    if (!dwg)
        throw talvex::EAbort();
    // OriginalExtents holds the centre in x and y, as DrawDwg uses it for the view target, while
    // VirtualExtents holds the lower left corner.
    dwg->OriginalExtents = TExtents{view.target[0], view.target[1], w, hh};
    dwg->Rotated = TDwgRotated{drNormal, w, hh};
    dwg->VirtualExtents = TExtents{0, 0, w, hh};
}

void TDwgsSurface::DwgsAdd(const QString& fileName)
{
    if (!DwgLoad(fileName))
        return;
    const int ind = DwgsCount() - 1;
    try {
        DwgCalcExtents(ind);
    } catch (...) {
        // A drawing that can't be measured is removed and the error ends here; callers tell
        // success by DwgsCount.
        DwgsDelete(ind);
    }
}

void TDwgsSurface::DwgsAddParams(const QString& fileName, const TExtents& originalExtents,
                                 const TDwgRotated& rotated, const TExtents& virtualExtents, bool fills,
                                 bool monochrome, TColor monoColor)
{
    if (DwgLoad(fileName))
        DwgsSetParams(DwgsCount() - 1, originalExtents, rotated, virtualExtents, fills, monochrome, monoColor);
}

void TDwgsSurface::DwgsSetParams(int ind, const TExtents& originalExtents, const TDwgRotated& rotated,
                                 const TExtents& virtualExtents, bool fills, bool monochrome, TColor monoColor)
{
    PDwg dwg = Dwgs(ind);
    if (!dwg)
        return;
    dwg->OriginalExtents = originalExtents;
    dwg->Rotated = rotated;
    dwg->VirtualExtents = virtualExtents;
    dwg->Fills = fills;
    dwg->Monochrome = monochrome;
    dwg->MonoColor = monoColor;
}

// Repairs only drawings whose rotation is outside 0 to 7: they go back to unturned, at original
// size, with the corner at the origin. A negative decs leaves the sizes unrounded.
void TDwgsSurface::DwgsCheckParams(int decs)
{
    for (TDwg& dwg : FDwgs) {
        const int r = static_cast<int>(dwg.Rotated.Rotation);
        if (r >= 0 && r <= 7)
            continue;
        dwg.Rotated.Rotation = drNormal;
        dwg.Rotated.w = dwg.OriginalExtents.w;
        dwg.Rotated.h = dwg.OriginalExtents.h;
        if (decs >= 0) {
            dwg.Rotated.w = General::Float_Round(dwg.Rotated.w, decs);
            dwg.Rotated.h = General::Float_Round(dwg.Rotated.h, decs);
        }
        dwg.VirtualExtents = TExtents{0, 0, dwg.Rotated.w, dwg.Rotated.h};
    }
}

void TDwgsSurface::DwgsDelete(int ind)
{
    PDwg dwg = Dwgs(ind);
    if (!dwg)
        return;
    if (dwg->Handle) {
        CurrentScope scope(nullptr, 0);
        Opendwgd::adCloseFile(dwg->Handle);
    }
    FDwgs.erase(FDwgs.begin() + ind);
}

// The entries stay, but DrawDwg skips them and this surface will not close their handles, so
// another one must own those.
void TDwgsSurface::DwgsReleaseHandles()
{
    for (TDwg& dwg : FDwgs)
        dwg.Handle = nullptr;
}

void TDwgsSurface::DwgsClear()
{
    // From the end, so that an erase leaves the lower indexes as they were.
    for (int i = DwgsCount() - 1; i >= 0; --i)
        DwgsDelete(i);
}

void TDwgsSurface::PointsDelete(int ind)
{
    if (ind >= 0 && ind < PointsCount())
        FPoints.erase(FPoints.begin() + ind);
}

void TDwgsSurface::PointsClear()
{
    for (int i = PointsCount() - 1; i >= 0; --i)
        PointsDelete(i);
}

// The bounds start at zero, so the origin is always inside: a drawing from x 100 to 150 gives a
// world from 0 to 150. Without FIncludeOthers only the first drawing and the first picture count
// here, though Display paints the whole lists.
void TDwgsSurface::CalcWorld()
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto extend = [&](double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    for (int i = 0; i < DwgsCount(); ++i) {
        if (i > 0 && !FIncludeOthers)
            break;
        const TExtents& v = FDwgs[static_cast<size_t>(i)].VirtualExtents;
        extend(v.x, v.y);
        extend(v.x + v.w, v.y + v.h);
    }
    for (int i = 0; i < PicturesCount(); ++i) {
        if (i > 0 && !FIncludeOthers)
            break;
        const TExtents& v = FPictures[static_cast<size_t>(i)].VirtualExtents;
        extend(v.x, v.y);
        extend(v.x + v.w, v.y + v.h);
    }
    if (FIncludePoints)
        for (const TPointDouble& p : FPoints)
            extend(p.x, p.y);
    TExtents w{minX, minY, maxX - minX, maxY - minY};
    // The percentage goes on both sides: 0.5 of a width of 200 adds 1 left and 1 right, 202 in
    // all.
    if (FMarginPercent > 0) {
        const double mx = FMarginPercent * w.w / 100, my = FMarginPercent * w.h / 100;
        w.x -= mx;
        w.y -= my;
        w.w += 2 * mx;
        w.h += 2 * my;
    }
    // Widens the short side and keeps the content centred. For a canvas of 400 by 200 and a world
    // of 100 by 100, a is 1 and c is 2, so the width becomes 200 and x moves back by 50. With
    // FAdjustBitmap set, CreateBitmap shrinks the canvas instead.
    if (!FAdjustBitmap && FCanvasWidth != 0 && FCanvasHeight != 0 && w.w != 0 && w.h != 0) {
        const double c = static_cast<double>(FCanvasWidth) / FCanvasHeight;
        const double a = w.w / w.h;
        if (a > c) {
            const double h = w.w / c;
            w.y -= (h - w.h) / 2;
            w.h = h;
        } else if (a < c) {
            const double ww = w.h * c;
            w.x -= (ww - w.w) / 2;
            w.w = ww;
        }
    }
    FWorld = w;
}

std::unique_ptr<QImage> TDwgsSurface::CreateBitmap()
{
    std::unique_ptr<QImage> bitmap;
    try {
        // Shrinks one canvas side to the world's proportions: 400 by 300 for a square world
        // becomes 300 by 300. The members themselves change, so the size must be set anew before a
        // render of another shape.
        if (FAdjustBitmap && FCanvasWidth != 0 && FCanvasHeight != 0 && FWorld.w != 0 && FWorld.h != 0) {
            const double c = static_cast<double>(FCanvasWidth) / FCanvasHeight;
            const double a = FWorld.w / FWorld.h;
            if (c > a)
                FCanvasWidth = static_cast<int>(roundHalfEven(static_cast<long double>(FCanvasHeight) * a));
            else if (c < a)
                FCanvasHeight = static_cast<int>(roundHalfEven(static_cast<long double>(FCanvasWidth) / a));
        }
        // Checked after the fitting, which can round a thin side down to 0: a canvas 300 high at a
        // proportion of 0.001 gets a width of 0.3, so 0.
        if (FCanvasWidth <= 0 || FCanvasHeight <= 0 || FCanvasWidth > 16384 || FCanvasHeight > 16384)
            throw talvex::EMessageAbort(QStringLiteral("Tamaño de imagen incorrecto: %1 x %2")
                                            .arg(FCanvasWidth)
                                            .arg(FCanvasHeight));
        bitmap = std::make_unique<QImage>(FCanvasWidth, FCanvasHeight, QImage::Format_RGB32);
        if (bitmap->isNull())
            throw talvex::EMessageAbort(QStringLiteral("Memoria insuficiente para la imagen"));
        FCanvas = bitmap.get();
        Display();
        FCanvas = nullptr; // the picture belongs to the caller
        if (FMonochrome)
            *bitmap = bitmap->convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    } catch (...) {
        FCanvas = nullptr;
        bitmap.reset();
        talvex::Guard::reportCurrentException();
    }
    return bitmap;
}

void TDwgsSurface::Display()
{
    if (!FCanvas || FCanvasWidth <= 0 || FCanvasHeight <= 0 || FPainter)
        return;
    WaitCursor wait;
    QPainter painter(FCanvas);
    if (!painter.isActive())
        return; // a picture format that cannot be painted on
    FPainter = &painter;
    // Declared after painter, so the member is cleared before the painter it points to is gone,
    // also when DrawDwg throws.
    struct Reset {
        QPainter*& p;
        ~Reset() { p = nullptr; }
    } reset{FPainter};
    painter.fillRect(QRect(0, 0, FCanvasWidth, FCanvasHeight), DwgQColor(FColorBack));
    if (FAxis && (DwgsCount() > 0 || PicturesCount() > 0)) {
        // Axes on whole pixels, as the drawing's pixel grid has them.
        QPoint px;
        WorldToPixel(TPointDouble{0, 0}, px);
        painter.setPen(QPen(DwgQColor(FColorAxis), 1));
        const int y = FCanvasHeight - 1 - px.y();
        if (px.y() > 0)
            painter.drawLine(QPointF(0, y), QPointF(FCanvasWidth, y));
        if (px.x() > 0)
            painter.drawLine(QPointF(px.x(), 0), QPointF(px.x(), FCanvasHeight));
    }
    painter.setRenderHint(QPainter::Antialiasing, !FMonochrome);
    for (int i = 0; i < PicturesCount(); ++i)
        DrawPicture(i);
    for (int i = 0; i < DwgsCount(); ++i)
        DrawDwg(i);
    for (const TPointDouble& p : FPoints) {
        QPoint px;
        WorldToPixel(p, px);
        painter.setPen(QPen(DwgQColor(FColorPointLine), 1));
        painter.setBrush(DwgQColor(FColorPointFill));
        const int cy = FCanvasHeight - 1 - px.y();
        // Eleven pixels across, the same 5 each way that PixelToPoint accepts as a hit.
        painter.drawEllipse(QRect(QPoint(px.x() - 5, cy - 5), QPoint(px.x() + 5, cy + 5)));
    }
}

void TDwgsSurface::DrawDwg(int ind)
{
    PDwg dwg = Dwgs(ind);
    if (!dwg || !dwg->Handle || !DwgLibraryStarted())
        return;
    CurrentScope scope(this, ind);
    Opendwgd::TAdHandle h = dwg->Handle;
    Opendwgd::TAdView view;
    Opendwgd::TAdTransform transform;
    const Opendwgd::TAdViewport viewport{0, 0, FCanvasWidth - 1, FCanvasHeight - 1};
    VectorizeSession session(h, &DwgCurrent());
    if (Opendwgd::adInitVectorize(h, &view, &viewport, &transform) != 1)
        throw talvex::EAbort();
    session.Started();
    const TExtents& ve = dwg->VirtualExtents;
    const TDwgRotated& ro = dwg->Rotated;
    // sx and sy say how much the virtual extents stretch the turned drawing, dx and dy how far the
    // world's centre lies from the drawing's, in its own units. For ve.x 100, ve.w 100, ro.w 50
    // and a world from 0 to 200, sx is 2, dx is (100 - 150) / 2 = -25 and the view width is 100. A
    // zero size gives a scale of 1, which avoids dividing by zero.
    const double sx = ve.w != 0 && ro.w != 0 ? ve.w / ro.w : 1;
    const double sy = ve.h != 0 && ro.h != 0 ? ve.h / ro.h : 1;
    const double dx = ((FWorld.x + FWorld.w / 2) - (ve.x + ve.w / 2)) / sx;
    const double dy = ((FWorld.y + FWorld.h / 2) - (ve.y + ve.h / 2)) / sy;
    const int r = static_cast<int>(ro.Rotation);
    const ViewByRotation& t = ViewTable[r >= 0 && r <= 7 ? r : 0];
    view = Opendwgd::TAdView();
    view.direction[0] = 0;
    view.direction[1] = 0;
    view.direction[2] = t.dirZ;
    view.target[0] = dwg->OriginalExtents.x + t.ox_dx * dx + t.ox_dy * dy;
    view.target[1] = dwg->OriginalExtents.y + t.oy_dx * dx + t.oy_dy * dy;
    view.target[2] = 0;
    view.up[0] = t.upX;
    view.up[1] = t.upY;
    view.up[2] = 0;
    view.width = FWorld.w / sx;
    view.height = FWorld.h / sy;
    Opendwgd::adMakeViewTransform(h, &view, &viewport, &transform);
    // The fill switch lives in the drawing's header, so it has to be set before adDrawDrawing.
    if (Opendwgd::TAdHeader* header = Opendwgd::adHeaderPointer(h))
        header->fillmode = dwg->Fills ? 1 : 0;
    Opendwgd::adDrawDrawing(h);
}

void TDwgsSurface::DrawPicture(int ind)
{
    const TDwgPicture* p = Pictures(ind);
    if (!p || !FPainter || FWorld.w == 0 || FWorld.h == 0 || p->Rotated.w == 0 || p->Rotated.h == 0)
        return;
    // Rotated holds the sizes after the turn. Odd rotations swap them, so a picture of 30 by 80
    // there is 80 by 30 unturned.
    const bool turned = static_cast<int>(p->Rotated.Rotation) & 1;
    const double w = turned ? p->Rotated.h : p->Rotated.w, h = turned ? p->Rotated.w : p->Rotated.h;
    // The picture's pixels on the original extents (y upwards) ...
    const QTransform picture(w / p->Image.width(), 0, 0, -h / p->Image.height(), 0, h);
    // ... turned as DwgRotatePoint turns a drawing's points ...
    TPointDouble o{0, 0}, ex{1, 0}, ey{0, 1};
    // Turning the origin and both unit points gives the whole matrix: where the origin lands is
    // the shift, and the differences from it are the turned axes.
    for (TPointDouble* q : {&o, &ex, &ey})
        DwgRotatePoint(p->Rotated.Rotation, *q, w, h);
    const QTransform turn(ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y);
    // ... laid on the virtual extents and shown in the world.
    const TExtents& ve = p->VirtualExtents;
    const QTransform placed(ve.w / p->Rotated.w, 0, 0, ve.h / p->Rotated.h, ve.x, ve.y);
    const double kx = FCanvasWidth / FWorld.w, ky = FCanvasHeight / FWorld.h;
    const QTransform world(kx, 0, 0, -ky, -FWorld.x * kx, FCanvasHeight - 1 + FWorld.y * ky);
    FPainter->save();
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, !FMonochrome);
    // Qt applies the left factor first. save and restore keep this transform away from DrawDwg,
    // whose callbacks paint in plain pixels.
    FPainter->setTransform(picture * turn * placed * world);
    FPainter->drawImage(QPointF(0, 0), p->Image);
    FPainter->restore();
}

void TDwgsSurface::CallbackPenColor(int index, int dwgIndex)
{
    if (!FPainter || !FCanvas)
        return;
    const PDwg dwg = Dwgs(dwgIndex);
    if (!dwg)
        return;
    QColor color;
    // The drawing's own MonoColor goes first; next, a monochrome surface, index 7 and indexes
    // outside 1 to 255 take FColorDraw, and only the rest use the palette.
    if (dwg->Monochrome)
        color = DwgQColor(dwg->MonoColor);
    else if (FMonochrome || index == 7 || index < 1 || index > 255)
        color = DwgQColor(FColorDraw);
    else
        color = QColor::fromRgb(DwgPaletteRgb(index));
    FPainter->setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    FPainter->setBrush(color);
}

void TDwgsSurface::CallbackMoveTo(double x, double y)
{
    if (!FPainter)
        return;
    // Library y counts upwards from 0, so on a canvas 300 high y 0 lands on row 299.
    FPenPos = QPointF(x, FCanvasHeight - y - 1);
}

void TDwgsSurface::CallbackLineTo(double x, double y)
{
    if (!FPainter)
        return;
    const QPointF to(x, FCanvasHeight - y - 1);
    FPainter->drawLine(FPenPos, to);
    // The next line starts where this one ended, so a polyline needs a single move.
    FPenPos = to;
}

void TDwgsSurface::CallbackPaintPoly(int first, int last, const Opendwgd::TAdPoint* points)
{
    if (!FPainter || !points || first < 0 || last < first)
        return;
    QPolygonF poly;
    poly.reserve(last - first + 1);
    for (int i = first; i <= last; ++i)
        poly << QPointF(points[i].x, FCanvasHeight - points[i].y - 1);
    // The fill uses the brush alone. The pen is put back because following lines still need the
    // colour set by CallbackPenColor.
    const QPen pen = FPainter->pen();
    FPainter->setPen(Qt::NoPen);
    FPainter->drawPolygon(poly, Qt::OddEvenFill);
    FPainter->setPen(pen);
}

// Pixels here count from the bottom row. Outside the world the result is false, yet pixel still
// gets the nearest edge. With a world from 0 to 100 on 200 pixels, 25.3 is 50.6 pixels in and
// gives 51.
bool TDwgsSurface::WorldToPixel(const TPointDouble& world, QPoint& pixel) const
{
    auto axis = [](double c, double start, double size, int canvas, int& out) {
        if (c < start) {
            out = 0;
            return false;
        }
        if (c > start + size) {
            out = canvas - 1;
            return false;
        }
        const long double perPixel = canvas != 0 ? static_cast<long double>(size) / canvas : 0;
        if (canvas == 0 || perPixel == 0) {
            out = 0;
            return true;
        }
        const long double v = roundHalfEven((static_cast<long double>(c) - start) / perPixel);
        out = static_cast<int>(std::clamp<long double>(v, INT32_MIN, INT32_MAX));
        return true;
    };
    int px = 0, py = 0;
    const bool okX = axis(world.x, FWorld.x, FWorld.w, FCanvasWidth, px);
    const bool okY = axis(world.y, FWorld.y, FWorld.h, FCanvasHeight, py);
    pixel = QPoint(px, py);
    return okX && okY;
}

// The way back, without rounding: pixel 50 of 200 over a world from 0 to 100 gives 25. Pixels off
// the canvas return false with the edge's coordinate.
bool TDwgsSurface::PixelToWorld(const QPoint& pixel, TPointDouble& world) const
{
    auto axis = [](int p, double start, double size, int canvas, double& out) {
        if (p < 0) {
            out = start;
            return false;
        }
        if (p > canvas - 1) {
            out = start + size;
            return false;
        }
        out = canvas != 0 ? p * size / canvas + start : 0;
        return true;
    };
    const bool okX = axis(pixel.x(), FWorld.x, FWorld.w, FCanvasWidth, world.x);
    const bool okY = axis(pixel.y(), FWorld.y, FWorld.h, FCanvasHeight, world.y);
    return okX && okY;
}

bool TDwgsSurface::PixelToPoint(const QPoint& pixel, TPointDouble& point) const
{
    // The first point in list order that fits wins, not the nearest; those outside the world are
    // passed over.
    for (const TPointDouble& p : FPoints) {
        QPoint px;
        if (!WorldToPixel(p, px))
            continue;
        if (std::abs(px.x() - pixel.x()) <= 5 && std::abs(px.y() - pixel.y()) <= 5) {
            point = p;
            return true;
        }
    }
    point = TPointDouble{0, 0};
    return false;
}

// ---- Module routine ----

bool DwgToBitmapFile(const QString& fileName, const QString& bmpFileName, int width, int height)
{
    bool result = false;
    if (General::File_Exists(fileName)) {
        try {
            WaitCursor wait;
            TDwgsSurface surface;
            surface.DwgsAdd(fileName);
            if (surface.DwgsCount() > 0) {
                surface.SetCanvasWidth(width);
                surface.SetCanvasHeight(height);
                surface.SetAxis(false);
                surface.SetMonochrome(true);
                surface.SetColorBack(clWhite);
                surface.SetColorDraw(clBlack);
                surface.SetIncludePoints(false);
                surface.SetIncludeOthers(true);
                surface.SetMarginPercent(0.5);
                surface.SetAdjustBitmap(true);
                surface.CalcWorld();
                std::unique_ptr<QImage> bitmap = surface.CreateBitmap();
                if (bitmap) {
                    // A file that cannot be written whole (a full disk) is told
                    // with its reason; the library tells what it could not read.
                    QByteArray bytes;
                    QBuffer buffer(&bytes);
                    buffer.open(QIODevice::WriteOnly);
                    // motivo carries the reason for a failure and is empty on success.
                    QString motivo = QImageWriter(&buffer, "BMP").write(*bitmap)
                                         ? talvex::SaveWhole(bmpFileName, bytes)
                                         : QStringLiteral("No se puede codificar la imagen en formato BMP");
                    result = motivo.isEmpty();
                    if (!result)
                        General::Msg_Error(QStringLiteral("No se ha podido escribir el fichero %1 (%2)")
                                               .arg(bmpFileName, motivo));
                }
            }
        } catch (...) {
            result = false;
        }
    }
    // A failure, a missing drawing included, also deletes what stood under the target name before.
    if (!result)
        General::File_Delete(bmpFileName);
    return result;
}

} // namespace DwgDraw
