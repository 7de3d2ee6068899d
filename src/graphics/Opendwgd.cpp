/*
 * Reads a DXF file into a list of primitives and replays them as pen and polygon callbacks in
 * pixel coordinates. The state lives in one Library record, which holds the start-up flags, the
 * callbacks and the open drawings. A caller loads the library, starts Ad2 and then Ad3, enables
 * DXF reading and loads a file to get a handle. Drawing needs adInitVectorize first, then
 * adMakeViewTransform, then adDrawDrawing, because the draw call returns silently until both have
 * run. Callbacks may call back into the library, so the handle is looked up again during drawing.
 */
#include "graphics/Opendwgd.h"
#include "graphics/Opendwgd_DxfModel.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Cp1252.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace Opendwgd {

// One open drawing: the parsed model plus the view state that later calls fill in. Callers hold
// its id in the form of a pointer, not its address.
struct TAdDrawing {
    TAdModel model;
    TAdHeader header;
    void* userData = nullptr;
    bool vectorizing = false;
    bool transformReady = false;
    TAdViewport viewport;
    TAffine toPixel;
    std::uint64_t id = 0;
};

namespace {

// Size of the buffer handed to the shape-file callback.
constexpr int ShapeFileBuffer = 260;

// State shared by all entry points. The drawings are held by unique_ptr, so adding or closing
// others does not move one, and a pointer from adHeaderPointer stays good until its own drawing is
// closed.
struct Library {
    bool loaded = false;
    bool ad2 = false;
    bool ad3 = false;
    bool dwgRead = false;
    bool dxfRead = false;
    TAdFault fault = afNone;
    TAd2CriticalErrorFn criticalError = nullptr;
    TAd2WarningFn warning = nullptr;
    TAd2ExamineShapeFileFn examineShapeFile = nullptr;
    TAd3BadXrefFn badXref = nullptr;
    TAd3PenColorFn penColor = nullptr;
    TAd3MoveToFn moveTo = nullptr;
    TAd3LineToFn lineTo = nullptr;
    TAd3PaintPolyFn paintPoly = nullptr;
    std::map<std::uint64_t, std::unique_ptr<TAdDrawing>> drawings;
    // Starts at 1 because an id of 0 would become a null handle, which callers read as a failed
    // load.
    std::uint64_t nextId = 1;
    TAdError lastLoad = adeNone;
};

Library& lib()
{
    static Library l;
    return l;
}

// Both start-up stages must be up. When either is down, find() returns nothing and the
// handle-based calls do nothing or return zero or null.
bool ready() { return lib().loaded && lib().ad2 && lib().ad3; }

// Handles are never reused: a stale handle finds nothing.
TAdDrawing* find(TAdHandle handle)
{
    if (!handle || !ready())
        return nullptr;
    // The pointer value is the map key itself, so the handle is looked up and not dereferenced.
    auto it = lib().drawings.find(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle)));
    return it == lib().drawings.end() ? nullptr : it->second.get();
}

void critical(std::int16_t code)
{
    if (lib().criticalError)
        lib().criticalError(code);
}

struct Vec3 {
    double x, y, z;
};
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(Vec3 a) { return std::sqrt(dot(a, a)); }
// Divides without a check, so the argument must have a non-zero length; viewBasis replaces
// degenerate vectors first.
Vec3 unit(Vec3 a)
{
    const double n = norm(a);
    return {a.x / n, a.y / n, a.z / n};
}

// Right and up axes of a view: right = up x direction, up made square to both.
void viewBasis(const TAdView& view, Vec3& right, Vec3& up)
{
    Vec3 d{view.direction[0], view.direction[1], view.direction[2]};
    // Written as !(n > limit) so that NaN fails the test as well as a zero length. The fallback
    // looks straight along Z, the usual plan view.
    if (!(norm(d) > 1e-12) || !std::isfinite(norm(d)))
        d = {0, 0, 1};
    d = unit(d);
    Vec3 u{view.up[0], view.up[1], view.up[2]};
    Vec3 r = cross(u, d);
    // An up vector that is zero or parallel to the direction gives no right axis. Y is tried next,
    // and X is used when the view itself runs along Y. With direction (0,0,1) and up (0,1,0) no
    // fallback is needed and right comes out as (1,0,0).
    if (!(norm(r) > 1e-12) || !std::isfinite(norm(r))) {
        u = {0, 1, 0};
        r = cross(u, d);
        if (!(norm(r) > 1e-12))
            r = cross(Vec3{1, 0, 0}, d);
    }
    right = unit(r);
    up = unit(cross(d, right));
}

// --- clipping against the viewport with a margin ---
struct Rect {
    double x1, y1, x2, y2;
};

// Trims a segment to the rectangle in place by narrowing the parameter range t0..t1 against each
// side; false means nothing is left. For a rectangle 0..10 and a segment (-5,5) to (15,5), the
// left side gives t0 = 5/20 = 0.25 and the right side t1 = 15/20 = 0.75, so the result is (0,5) to
// (10,5).
bool clipSegment(const Rect& r, TAdPoint& a, TAdPoint& b)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.x1, r.x2 - a.x, a.y - r.y1, r.y2 - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: there is no crossing to compute, so the segment is kept or
        // dropped as a whole. A zero-length segment takes this branch for all four sides and
        // survives if it lies inside.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The original start is kept because a is overwritten before b is computed from it.
    const TAdPoint a0 = a;
    a = {a0.x + t0 * dx, a0.y + t0 * dy};
    b = {a0.x + t1 * dx, a0.y + t1 * dy};
    return true;
}

// Cuts the polygon against one side after another, each pass working on the output of the last. A
// concave shape can come back with edges running along the rectangle, which is one reason the
// caller clips to a rectangle larger than the viewport.
std::vector<TAdPoint> clipPolygon(const Rect& r, std::vector<TAdPoint> poly)
{
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto inside = [&](const TAdPoint& p) {
            switch (edge) {
            case 0: return p.x >= r.x1;
            case 1: return p.x <= r.x2;
            case 2: return p.y >= r.y1;
            default: return p.y <= r.y2;
            }
        };
        // Called just for neighbours on opposite sides of the edge, so the two coordinates differ
        // and the divisor is not zero.
        auto cut = [&](const TAdPoint& p, const TAdPoint& q) {
            double t = 0;
            switch (edge) {
            case 0: t = (r.x1 - p.x) / (q.x - p.x); break;
            case 1: t = (r.x2 - p.x) / (q.x - p.x); break;
            case 2: t = (r.y1 - p.y) / (q.y - p.y); break;
            default: t = (r.y2 - p.y) / (q.y - p.y); break;
            }
            return TAdPoint{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        };
        std::vector<TAdPoint> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const TAdPoint& cur = poly[i];
            // The first vertex is paired with the last, so the list counts as closed whether or
            // not its first point is repeated at the end.
            const TAdPoint& prev = poly[(i + poly.size() - 1) % poly.size()];
            const bool ci = inside(cur), pi = inside(prev);
            if (ci) {
                if (!pi)
                    out.push_back(cut(prev, cur));
                out.push_back(cur);
            } else if (pi) {
                out.push_back(cut(prev, cur));
            }
        }
        poly = std::move(out);
    }
    return poly;
}

// Turns a path into pixel points, replacing the previous contents of out. Arcs are mapped before
// they are flattened, so the pieces are computed at pixel scale.
void flattenPath(const TAdPath& path, const TAffine& m, std::vector<TAdPoint>& out)
{
    out.clear();
    for (const TAdNode& n : path.nodes) {
        if (!n.arc) {
            out.push_back(m.map(n.p));
            continue;
        }
        TAdNode t = n;
        // The centre is a position and takes the full mapping, while the two axis vectors take
        // just the linear part, as a translation would distort them. Unequal x and y scales turn a
        // circle into an ellipse, so the longer mapped axis is passed as the radius.
        t.c = m.map(n.c);
        t.va = m.linear(n.va);
        t.vb = m.linear(n.vb);
        const double radius = std::max(std::hypot(t.va.x, t.va.y), std::hypot(t.vb.x, t.vb.y));
        FlattenArc(t, radius, out);
    }
    // The first point is repeated only if the path does not already end there: an open triangle of
    // 3 points becomes 4, one already closed stays as it is.
    if (path.closed && out.size() > 1) {
        const TAdPoint& f = out.front();
        const TAdPoint& l = out.back();
        if (f.x != l.x || f.y != l.y)
            out.push_back(f);
    }
}

// Sends clipped line work to the pen callbacks and remembers where the pen stands, so that joined
// segments need a single move. Points (0,0), (1,0), (1,1) inside the rectangle give one moveTo and
// two lineTo calls.
class Emitter {
public:
    Emitter(const Rect& r, void* ud) : FRect(r), FUserData(ud) {}

    void polyline(const std::vector<TAdPoint>& pts)
    {
        // Forgetting the pen makes each polyline begin with its own moveTo, even if it starts
        // where the last one ended.
        FPenValid = false;
        if (pts.size() == 1) {
            // A lone point is sent as a zero-length line, since the loop below needs two points
            // and would draw nothing.
            segment(pts[0], pts[0]);
            return;
        }
        for (size_t i = 1; i < pts.size(); ++i)
            segment(pts[i - 1], pts[i]);
    }

private:
    void segment(TAdPoint a, TAdPoint b)
    {
        if (!clipSegment(FRect, a, b)) {
            FPenValid = false;
            return;
        }
        // A segment that was clipped at its start, or follows one that was dropped, needs a fresh
        // move. The comparison is exact; a rounding difference in the clipped end just costs an
        // extra moveTo.
        if (!FPenValid || a.x != FPen.x || a.y != FPen.y) {
            if (lib().moveTo)
                lib().moveTo(a.x, a.y, FUserData);
        }
        if (lib().lineTo)
            lib().lineTo(b.x, b.y, FUserData);
        FPen = b;
        FPenValid = true;
    }

    Rect FRect;
    void* FUserData;
    TAdPoint FPen;
    bool FPenValid = false;
};

} // namespace

// Reports nothing itself: with the load fault set the library stays unloaded, so callers check
// Loaded() afterwards.
void OpenDwgLoad()
{
    if (lib().loaded)
        return;
    if (lib().fault == afLoad)
        return;
    lib().loaded = true;
}

bool Loaded() { return lib().loaded; }

void OpenDwgUnload()
{
    Library& l = lib();
    l.drawings.clear();
    // The fault and the id counter outlive the reset. Restarting the counter would let a handle
    // from before the unload match a new drawing. The callbacks are cleared and must be set again.
    const TAdFault fault = l.fault;
    const std::uint64_t nextId = l.nextId;
    l = Library();
    l.fault = fault;
    l.nextId = nextId;
}

// Returns 1 on success, 0 on failure; errorCode may be null. An empty dataFile skips the
// readability check, and a failed repeat call takes a running stage down again.
std::int16_t adInitAd2(const QString& dataFile, int, std::int16_t* errorCode)
{
    std::int16_t code = adeNone;
    if (!lib().loaded)
        code = adeNotStarted;
    else if (lib().fault == afInitAd2)
        code = adeDataFile;
    else if (!dataFile.isEmpty() && !QFileInfo(dataFile).isReadable())
        code = adeDataFile;
    if (errorCode)
        *errorCode = code;
    lib().ad2 = code == adeNone;
    return lib().ad2 ? 1 : 0;
}

QString adErrorStr(std::int16_t code)
{
    switch (code) {
    case adeNone: return QStringLiteral("Sin error");
    case adeNotStarted: return QStringLiteral("Librería vectorial no iniciada");
    case adeDataFile: return QStringLiteral("Fichero de datos de la librería no legible");
    case adeFileRead: return QStringLiteral("No se pudo leer el fichero del dibujo");
    case adeFileTooBig: return QStringLiteral("Fichero de dibujo demasiado grande");
    case adeBadData: return QStringLiteral("Datos DXF incorrectos");
    case adeDwgFormat: return QStringLiteral("Dibujo en formato DWG no admitido");
    case adeNoMemory: return QStringLiteral("Memoria insuficiente");
    default: return QStringLiteral("Error desconocido ") + QString::number(code);
    }
}

void adSetupDwgRead()
{
    if (lib().loaded)
        lib().dwgRead = true;
}

void adSetupDxfRead()
{
    if (lib().loaded)
        lib().dxfRead = true;
}

// Needs Ad2 to be up already, so the order of the two starts matters.
std::int16_t adInitAd3()
{
    if (!lib().loaded || !lib().ad2 || lib().fault == afInitAd3)
        return 0;
    lib().ad3 = true;
    return 1;
}

// Drawings stay in the map, but their handles find nothing until Ad2 is started again. adCloseAd3,
// in contrast, destroys them.
void adCloseAd2() { lib().ad2 = false; }

void adCloseAd3()
{
    lib().drawings.clear();
    lib().ad3 = false;
}

// The setters work at any stage, even before OpenDwgLoad. Passing null turns a callback off.
void adSetAd2CriticalErrorFn(TAd2CriticalErrorFn fn) { lib().criticalError = fn; }
void adSetAd2WarningFn(TAd2WarningFn fn) { lib().warning = fn; }
void adSetAd2ExamineshapefileFn(TAd2ExamineShapeFileFn fn) { lib().examineShapeFile = fn; }
void adSetAd3BadxrefFn(TAd3BadXrefFn fn) { lib().badXref = fn; }
void adSetAd3PenColorFn(TAd3PenColorFn fn) { lib().penColor = fn; }
void adSetAd3MoveToFn(TAd3MoveToFn fn) { lib().moveTo = fn; }
void adSetAd3LineToFn(TAd3LineToFn fn) { lib().lineTo = fn; }
void adSetAd3PaintPolyFn(TAd3PaintPolyFn fn) { lib().paintPoly = fn; }

TAdHandle adLoadFile(const QString& fileName, int)
{
    Library& l = lib();
    if (!ready() || !l.dxfRead) {
        l.lastLoad = adeNotStarted;
        return nullptr;
    }
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        l.lastLoad = adeFileRead;
        return nullptr;
    }
    if (file.size() > MaxFileBytes) {
        // The error is stored before the callback runs, so the callback can already ask
        // adLastLoadError for the reason.
        l.lastLoad = adeFileTooBig;
        critical(6);
        return nullptr;
    }
    // The read has its own bound, so a file that grows after the size check cannot bring in an
    // unlimited amount.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        l.lastLoad = adeFileRead;
        critical(1);
        return nullptr;
    }
    file.close();
    TAdReadHooks hooks;
    hooks.examineShapeFile = [](const std::string& font) {
        if (!lib().examineShapeFile)
            return;
        char buffer[ShapeFileBuffer];
        std::memset(buffer, 0, sizeof buffer);
        lib().examineShapeFile(font.c_str(), buffer, ShapeFileBuffer);
        buffer[ShapeFileBuffer - 1] = 0;
        // Text is drawn with the program's outline font; the chosen file is not read.
    };
    // Reports an external reference only when its file is not found. The stored path is
    // Windows-1252 and is decoded before the lookup, while the callback gets the name undecoded.
    hooks.badXref = [](const std::string& name, const std::string& path) {
        const QString local =
            General::Path_FromStored(talvex::Cp1252::decode(path.data(), static_cast<qsizetype>(path.size())));
        if (!General::File_Exists(local) && lib().badXref)
            lib().badXref(name.c_str());
    };
    auto drawing = std::make_unique<TAdDrawing>();
    const TAdError error = ReadDxf(bytes, fileName, hooks, drawing->model);
    l.lastLoad = error;
    // The half-filled drawing is freed on return. Errors other than bad data and lack of memory,
    // such as a DWG file, reach the caller through adLastLoadError alone.
    if (error != adeNone) {
        if (error == adeBadData)
            critical(6);
        else if (error == adeNoMemory)
            critical(2);
        return nullptr;
    }
    if (!ready())
        return nullptr; // closed by a callback
    // Drawing reads the fill mode from this copy, so a change made through adHeaderPointer takes
    // effect without touching the model.
    drawing->header.fillmode = drawing->model.fillmode;
    drawing->id = l.nextId++;
    const std::uint64_t id = drawing->id;
    l.drawings[id] = std::move(drawing);
    return reinterpret_cast<TAdHandle>(static_cast<std::uintptr_t>(id));
}

TAdError adLastLoadError() { return lib().lastLoad; }

void adCloseFile(TAdHandle handle)
{
    if (TAdDrawing* d = find(handle))
        lib().drawings.erase(d->id);
}

void adSetCallbackUserdata(TAdHandle handle, void* userData)
{
    if (TAdDrawing* d = find(handle))
        d->userData = userData;
}

// Opens a drawing session and overwrites the caller's view with a plan view that fits the extents.
// Any earlier transform is invalidated, so adMakeViewTransform must follow before anything is
// drawn.
std::int16_t adInitVectorize(TAdHandle handle, TAdView* view, const TAdViewport* viewport, TAdTransform* transform)
{
    TAdDrawing* d = find(handle);
    if (!d || !view || !viewport)
        return 0;
    d->vectorizing = true;
    d->transformReady = false;
    d->viewport = *viewport;
    *view = TAdView();
    adZoomExtents(handle, view);
    if (transform)
        *transform = TAdTransform();
    return 1;
}

void adTerminateVectorize(TAdHandle handle)
{
    if (TAdDrawing* d = find(handle)) {
        d->vectorizing = false;
        d->transformReady = false;
    }
}

// Fits the view size and target to the model, keeping the caller's direction and up vector. The
// four corners of the extents are projected on the view axes: extents 10 by 5 give width 10 and
// height 5 in plan view, but width 5 and height 10 when up is (1,0,0).
void adZoomExtents(TAdHandle handle, TAdView* view)
{
    TAdDrawing* d = find(handle);
    if (!d || !view)
        return;
    const TAdModel& m = d->model;
    Vec3 r, u;
    viewBasis(*view, r, u);
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    bool first = true;
    for (double x : {m.minX, m.maxX})
        for (double y : {m.minY, m.maxY}) {
            const double s[2] = {r.x * x + r.y * y, u.x * x + u.y * y};
            for (int k = 0; k < 2; ++k) {
                // The first corner sets the bounds outright; starting from the zeros would stretch
                // the view of a drawing far from the origin.
                lo[k] = first ? s[k] : std::min(lo[k], s[k]);
                hi[k] = first ? s[k] : std::max(hi[k], s[k]);
            }
            first = false;
        }
    view->target[0] = (m.minX + m.maxX) / 2;
    view->target[1] = (m.minY + m.maxY) / 2;
    view->target[2] = 0;
    view->width = hi[0] - lo[0];
    view->height = hi[1] - lo[1];
}

// Builds the mapping that puts the view target at the viewport centre. With a 10 by 5 plan view
// aimed at (5,2.5) and a viewport from (0,100) to (200,0), kx is 20 and ky is -20, so (0,0) maps
// to (0,100) and (10,5) to (200,0). The two scales are independent, so a viewport of other
// proportions stretches the drawing.
void adMakeViewTransform(TAdHandle handle, const TAdView* view, const TAdViewport* viewport, TAdTransform* transform)
{
    TAdDrawing* d = find(handle);
    if (!d || !view || !viewport)
        return;
    Vec3 r, u;
    viewBasis(*view, r, u);
    // The differences keep their sign, so y1 greater than y2 turns the drawing upside up on a
    // device whose y grows downwards. Converting to double first avoids integer overflow.
    const double vw = static_cast<double>(viewport->x2) - viewport->x1;
    const double vh = static_cast<double>(viewport->y2) - viewport->y1;
    const bool wOk = std::isfinite(view->width) && view->width > 1e-300;
    const bool hOk = std::isfinite(view->height) && view->height > 1e-300;
    double kx = wOk ? vw / view->width : 0;
    double ky = hOk ? vh / view->height : 0;
    // A flat extent has no scale of its own and borrows that of the other axis, or 1 if both are
    // flat. A single horizontal line can therefore still be shown.
    if (!wOk)
        kx = hOk ? ky : 1;
    if (!hOk)
        ky = wOk ? kx : 1;
    const Vec3 t{std::isfinite(view->target[0]) ? view->target[0] : 0,
                 std::isfinite(view->target[1]) ? view->target[1] : 0,
                 std::isfinite(view->target[2]) ? view->target[2] : 0};
    const double cx = viewport->x1 + vw / 2, cy = viewport->y1 + vh / 2;
    TAffine& a = d->toPixel;
    a.a = kx * r.x;
    a.c = kx * r.y;
    a.e = cx - kx * dot(r, t);
    a.b = ky * u.x;
    a.d = ky * u.y;
    a.f = cy - ky * dot(u, t);
    d->viewport = *viewport;
    d->transformReady = true;
    if (transform) {
        *transform = TAdTransform();
        // Callers receive just the drawing's id; adDrawDrawing uses the mapping kept in the
        // drawing.
        std::memcpy(transform->data, &d->id, sizeof d->id);
    }
}

void adDrawDrawing(TAdHandle handle)
{
    TAdDrawing* d = find(handle);
    if (!d || !d->vectorizing || !d->transformReady)
        return;
    const TAdViewport& vp = d->viewport;
    // The margin is the longer viewport side plus 16, so cuts made by clipping fall outside the
    // visible area. A viewport of 200 by 100 at the origin gives 216 and a rectangle from
    // (-216,-216) to (416,316).
    const double margin = std::max(std::abs(static_cast<double>(vp.x2) - vp.x1),
                                   std::abs(static_cast<double>(vp.y2) - vp.y1)) + 16;
    const Rect rect{std::min(vp.x1, vp.x2) - margin, std::min(vp.y1, vp.y2) - margin,
                    std::max(vp.x1, vp.x2) + margin, std::max(vp.y1, vp.y2) + margin};
    const bool fills = d->header.fillmode != 0;
    const std::uint64_t id = d->id;
    std::vector<TAdPoint> pts, poly;
    for (size_t i = 0; i < d->model.prims.size(); ++i) {
        // A callback may have closed the drawing.
        d = find(handle);
        if (!d || d->id != id || !d->vectorizing)
            return;
        const TAdPrim& prim = d->model.prims[i];
        void* ud = d->userData;
        if (lib().penColor)
            lib().penColor(prim.color, ud);
        // Text is filled whatever the fill mode says; it governs fill primitives alone. The
        // outline is drawn below in either case.
        const bool fill = prim.kind == apkText || (prim.kind == apkFill && fills);
        if (fill && lib().paintPoly) {
            // Loops joined into one polygon (even-odd): each loop returns to
            // the first point so holes stay open.
            poly.clear();
            TAdPoint start;
            bool haveStart = false;
            for (const TAdPath& loop : prim.loops) {
                TAdPath closed = loop;
                closed.closed = true;
                flattenPath(closed, d->toPixel, pts);
                std::vector<TAdPoint> clipped = clipPolygon(rect, pts);
                // Fewer than three points enclose no area, so a loop clipped down to that adds
                // nothing to the polygon.
                if (clipped.size() < 3)
                    continue;
                if (!haveStart) {
                    start = clipped.front();
                    haveStart = true;
                }
                // Loops A B C and P Q R give A B C A A A P Q R P P A. The link from A to P is
                // walked once each way and so cancels out in an even-odd fill.
                poly.insert(poly.end(), clipped.begin(), clipped.end());
                poly.push_back(clipped.front());
                poly.push_back(start);
            }
            // The callback takes an inclusive last index as an int, hence the size limit and the
            // minus one.
            if (poly.size() >= 3 && poly.size() < static_cast<size_t>(INT32_MAX))
                lib().paintPoly(0, static_cast<int>(poly.size()) - 1, poly.data(), ud);
        }
        // The paint callback may have closed the drawing too, so it is looked up again before the
        // outline is drawn.
        d = find(handle);
        if (!d || d->id != id)
            return;
        Emitter e(rect, ud);
        for (const TAdPath& loop : prim.loops) {
            TAdPath path = loop;
            // Text and fills are outlined as closed loops, while strokes keep their own closed
            // flag.
            if (prim.kind != apkStroke)
                path.closed = true;
            flattenPath(path, d->toPixel, pts);
            e.polyline(pts);
        }
    }
}

// Sizes along the drawing's own axes, independent of any view. Either pointer may be null, and an
// unknown handle gives zeros.
void adRawExtentsSizes(TAdHandle handle, double* width, double* height)
{
    TAdDrawing* d = find(handle);
    if (width)
        *width = d ? d->model.maxX - d->model.minX : 0;
    if (height)
        *height = d ? d->model.maxY - d->model.minY : 0;
}

TAdHeader* adHeaderPointer(TAdHandle handle)
{
    TAdDrawing* d = find(handle);
    return d ? &d->header : nullptr;
}

// The fault stays set, even across OpenDwgUnload, until it is replaced; afNone clears it.
void SetFault(TAdFault fault) { lib().fault = fault; }

int OpenDrawings() { return static_cast<int>(lib().drawings.size()); }

} // namespace Opendwgd
