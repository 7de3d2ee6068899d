/*
 * Records a drawing as a list of objects in world coordinates, paints it fitted to a display and
 * turns display pixels back into world points, regions and sizers. Each adding method checks the
 * coordinate type and appends a record; most also widen the extents, and shapes with a region id
 * store a path for picking. Render derives the fit from the extents, the zoom and the zoom centre,
 * then replays the records in the order they were added. The fit it leaves behind serves picking
 * and conversions, so these need a successful render first. World y grows upwards and display y
 * downwards, hence the flips in the fit and in the text placing.
 */
#include "graphics/GraphicObjects.h"

#include "platform/base/Exceptions.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPicture>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace GraphicObjects {

namespace {

const char* const kIntOnFloat = "Ha usado coordenadas enteras en un grafico con coordenadas reales";
const char* const kFloatOnInt = "Ha usado coordenadas reales en un grafico con coordenadas enteras";

// Nearest integer, halves to even.
double roundEven(double v) { return std::nearbyint(v); }

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
QColor argb(quint32 c) { return QColor::fromRgba(c); }

// Texts are laid out in a reference font and scaled to their em size, so the
// result does not depend on the output device.  Liberation Sans has the
// metrics of Arial.
constexpr double kRefEm = 256.0;

// Built once and shared. The size is given in pixels, so screen resolution plays no part, and
// without hinting the advances scale in proportion to the em size, which measure and layoutPath
// rely on.
const QFont& refFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(int(kRefEm));
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::PreferOutline);
        f.setKerning(false);
        return f;
    }();
    return font;
}

// Width and height of a text at em size h (the box of the text's layout).
void measure(const QString& text, double h, bool vertical, double& wt, double& ht)
{
    // An empty text has no size at all, not even a line height. Render tests for this zero before
    // it divides by the size or lays out glyphs.
    if (text.isEmpty()) {
        wt = ht = 0;
        return;
    }
    // Lay out each text once in the reference font: a drawing measures the
    // same labels over and over (every rebuild of the design view, every
    // label measured and then placed).
    struct Medidas {
        QHash<QString, double> avance;
        double alto = -1;
    };
    // One cache per thread, so no lock is needed.
    static thread_local Medidas cache;
    // A negative height marks a line height not yet measured.
    if (cache.alto < 0)
        cache.alto = QFontMetricsF(refFont()).height();
    auto it = cache.avance.constFind(text);
    if (it == cache.avance.constEnd()) {
        // The cache is emptied whole when it reaches 4096 texts. That invalidates the iterator,
        // but the insert below assigns it again before it is used.
        if (cache.avance.size() >= 4096)
            cache.avance.clear();
        it = cache.avance.insert(text, QFontMetricsF(refFont()).horizontalAdvance(text));
    }
    // Widths are cached at em size 256 and scaled: at h = 128 the factor is 0.5, so a cached
    // advance of 300 gives 150. Vertical text swaps advance and line height.
    const double k = h / kRefEm;
    const double advance = *it * k;
    const double line = cache.alto * k;
    wt = vertical ? line : advance;
    ht = vertical ? advance : line;
}

// The text's outline in layout coordinates: origin at the top-left of its
// box, u to the right, v downwards.  Vertical text runs top to bottom with its
// glyphs turned a quarter clockwise.
QPainterPath layoutPath(const QString& text, double h, bool vertical)
{
    QPainterPath path;
    QFontMetricsF fm(refFont());
    // addText places the baseline, so the ascent is added to bring the top of the box to v = 0.
    path.addText(0, fm.ascent(), refFont(), text);
    const double k = h / kRefEm;
    QTransform t;
    if (vertical)
        t = QTransform(0, k, -k, 0, fm.height() * k, 0);   // (u,v) → (H − v, u)
    else
        t = QTransform::fromScale(k, k);
    return t.map(path);
}

float f32(double v) { return float(v); }

} // namespace

// Rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. This holds in the default
// floating-point rounding mode, which nearbyint follows.
int RoundHalfEven(double v)
{
    // Saturates outside the integer range; not a number gives 0.
    if (!(v == v))
        return 0;
    const double r = std::nearbyint(v);
    // The range is tested before the cast, because converting a double outside the range of int is
    // undefined behaviour.
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

// Takes a colour with red in the lowest byte and returns opaque ARGB, so 0x000000FF becomes
// 0xFFFF0000. A non-zero top byte means a system colour with its index in the low byte: 0xFF000005
// gives the palette's Base. A result must therefore not be passed in again, since its top byte
// would make it a system colour. Render converts only the background this way; pens and brushes
// are used as ARGB directly.
quint32 ColorToARGB(quint32 color)
{
    quint32 rgb = color;
    if (color & 0xFF000000u) {
        // A system colour: resolve through the application palette.
        const int index = int(color & 0xFF);
        QPalette pal = QGuiApplication::palette();
        QColor c;
        switch (index) {
        case 5: c = pal.color(QPalette::Base); break;            // window
        case 8: c = pal.color(QPalette::Text); break;            // window text
        case 13: c = pal.color(QPalette::Highlight); break;
        case 14: c = pal.color(QPalette::HighlightedText); break;
        case 16: c = pal.color(QPalette::Dark); break;           // button shadow
        case 20: c = pal.color(QPalette::Light); break;          // button highlight
        case 18: c = pal.color(QPalette::ButtonText); break;
        default: c = pal.color(QPalette::Button); break;         // button face and others
        }
        return 0xFF000000u | (quint32(c.red()) << 16) | (quint32(c.green()) << 8) | quint32(c.blue());
    }
    const quint32 r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Finds where the ray from the centre at the given angle in degrees meets the ellipse. The angle
// is that of the ray, not the ellipse's parameter, and grows towards positive y. paramAngle makes
// the same distinction for Qt's arcs, so both must keep one rule.
void EllipsePoint(double xc, double yc, double rx, double ry, double angle, bool integerWorld,
                  double& px, double& py)
{
    // One turn is added or taken off, so -90 becomes 270 and 450 becomes 90.
    double t = angle;
    if (t < 0)
        t += 360;
    if (t > 360)
        t -= 360;
    // The four axis directions are set directly: the tangent has no finite value at 90 and 270,
    // and the others come out exact, without rounding residue.
    if (t == 0 || t == 360) {
        px = xc + rx;
        py = yc;
    } else if (t == 90) {
        px = xc;
        py = yc + ry;
    } else if (t == 180) {
        px = xc - rx;
        py = yc;
    } else if (t == 270) {
        px = xc;
        py = yc - ry;
    } else if (rx == ry) {
        const double a = t * M_PI / 180.0;
        px = xc + rx * std::cos(a);
        py = yc + ry * std::sin(a);
    } else {
        // Putting y = x·tan(t) into the ellipse equation gives x. With rx = 2, ry = 1 and t = 45
        // it is sqrt(4 / 5), about 0.894, and y is the same.
        const double tn = std::tan(t * M_PI / 180.0);
        double r = std::sqrt(rx * rx * ry * ry / (ry * ry + rx * rx * tn * tn));
        // The square root yields the right-hand crossing. Between 90 and 270 degrees the point
        // lies to the left, and the negated r gives py its sign as well.
        if (t > 90 && t < 270)
            r = -r;
        px = xc + r;
        py = yc + r * tn;
    }
    if (integerWorld) {
        px = roundEven(px);
        py = roundEven(py);
    }
}

TGraphicObjectsDisplay::TGraphicObjectsDisplay()
{
    FPath.setFillRule(Qt::OddEvenFill);
    FDataObjs.reserve(100);
}

TGraphicObjectsDisplay::~TGraphicObjectsDisplay() = default;

// Forgets the drawing, the last fit and the selection, and returns to an integer world. A drawing
// in real coordinates must set WorldInteger to false after this call and before its first point.
// The colours and PenWidth are left as they are.
void TGraphicObjectsDisplay::Init()
{
    FDataObjs.clear();
    FDataTexts.clear();
    FRegions.clear();
    FRegionBounds.clear();
    FPath = QPainterPath();
    FPath.setFillRule(Qt::OddEvenFill);
    FHasGraphics = false;
    FTransform = FInverse = QTransform();
    FDisplayX = FDisplayY = FDisplayW = FDisplayH = 0;
    FDisplayCase = goDisplayNone;
    FDisplayScale = 1.0f;
    FExtentsInited = false;
    FExtentsXMin = FExtentsYMin = FExtentsXMax = FExtentsYMax = 0;
    FExtentsXMinF = FExtentsYMinF = FExtentsXMaxF = FExtentsYMaxF = 0;
    Zoom = 1.0f;
    ZoomCenterX = ZoomCenterY = 0;
    ZoomCenterXf = ZoomCenterYf = 0;
    WorldInteger = true;
    RegionSel = SizerSel = -1;
    SizerPos = 0;
    SizerPosF = 0;
}

// The public methods that take coordinates call this first, so a point of the wrong type throws
// before the extents or the list change.
void TGraphicObjectsDisplay::CheckWorld(bool integerPoint) const
{
    if (integerPoint && !WorldInteger)
        throw talvex::EMessageAbort(QString::fromUtf8(kIntOnFloat));
    if (!integerPoint && WorldInteger)
        throw talvex::EMessageAbort(QString::fromUtf8(kFloatOnInt));
}

// Widens the extents and moves the zoom centre to their middle. A centre chosen by the caller is
// therefore lost when another object with extents is added, and has to be set after the drawing is
// complete.
void TGraphicObjectsDisplay::ExtentsAdd(double x, double y)
{
    if (WorldInteger) {
        const int ix = int(x), iy = int(y);
        // The first point sets both limits. Starting from the zeroed fields would pull the origin
        // into every drawing.
        if (!FExtentsInited) {
            FExtentsXMin = FExtentsXMax = ix;
            FExtentsYMin = FExtentsYMax = iy;
        } else {
            FExtentsXMin = std::min(FExtentsXMin, ix);
            FExtentsXMax = std::max(FExtentsXMax, ix);
            FExtentsYMin = std::min(FExtentsYMin, iy);
            FExtentsYMax = std::max(FExtentsYMax, iy);
        }
        // Spans in double: they may not fit in 32 bits.
        ZoomCenterX = RoundHalfEven((double(FExtentsXMax) - FExtentsXMin) / 2 + FExtentsXMin);
        ZoomCenterY = RoundHalfEven((double(FExtentsYMax) - FExtentsYMin) / 2 + FExtentsYMin);
    } else {
        const float fx = f32(x), fy = f32(y);
        if (!FExtentsInited) {
            FExtentsXMinF = FExtentsXMaxF = fx;
            FExtentsYMinF = FExtentsYMaxF = fy;
        } else {
            FExtentsXMinF = std::min(FExtentsXMinF, fx);
            FExtentsXMaxF = std::max(FExtentsXMaxF, fx);
            FExtentsYMinF = std::min(FExtentsYMinF, fy);
            FExtentsYMaxF = std::max(FExtentsYMaxF, fy);
        }
        ZoomCenterXf = FExtentsXMinF + (FExtentsXMaxF - FExtentsXMinF) / 2;
        ZoomCenterYf = FExtentsYMinF + (FExtentsYMaxF - FExtentsYMinF) / 2;
    }
    FExtentsInited = true;
}

// Adds the box of an arc, not that of its whole ellipse. It starts from the two end points and
// pushes a side out to the ellipse's extreme when 90, 180, 270 or 360 degrees lies strictly
// between start and end. For radius 10 about the origin, from 45 over 90 degrees, the ends are at
// y = 7.07 and 90 is crossed, so the top becomes 10; in an integer world the ends are rounded to 7
// first.
void TGraphicObjectsDisplay::ExtentsAddArc(double xc, double yc, double rx, double ry, float ini,
                                           float dif)
{
    double x1, y1, x2, y2;
    EllipsePoint(xc, yc, rx, ry, ini, WorldInteger, x1, y1);
    EllipsePoint(xc, yc, rx, ry, double(ini) + dif, WorldInteger, x2, y2);
    double left = std::min(x1, x2), right = std::max(x1, x2);
    double bottom = std::min(y1, y2), top = std::max(y1, y2);
    const double a = ini, b = double(ini) + dif;
    if (a < 90 && 90 < b)
        top = yc + ry;
    if (a < 180 && 180 < b)
        left = xc - rx;
    if (a < 270 && 270 < b)
        bottom = yc - ry;
    if (a < 360 && 360 < b)
        right = xc + rx;
    ExtentsAdd(left, bottom);
    ExtentsAdd(right, top);
}

// Appends a record and returns it for the caller to fill in. The reference is good only until the
// next record is added, as the vector may move its elements. The position in the list is both the
// painting order and the index used for sizers.
TGORecObj& TGraphicObjectsDisplay::NewObj(TGOObj kind)
{
    if (FDataObjs.size() == FDataObjs.capacity())
        FDataObjs.reserve(FDataObjs.capacity() + 100);
    FDataObjs.emplace_back();
    TGORecObj& o = FDataObjs.back();
    o.ObjType = kind;
    o.WorldInteger = WorldInteger;
    return o;
}

// Stores the path in world coordinates, so it stays usable for any later zoom. The id -1 means the
// object cannot be picked. FRegions and FRegionBounds share one index and must grow together.
void TGraphicObjectsDisplay::AddRegion(TGORecObj& o, const QPainterPath& path)
{
    if (o.RegionId == -1)
        return;
    o.region = int(FRegions.size());
    FRegions.push_back(path);
    FRegionBounds.push_back(path.boundingRect());
}

namespace {
// Ellipse angles are angles of rays from the centre (as the ellipse-point rule
// computes them); Qt's arcs take parametric angles measured in a y-down frame.
double paramAngle(double theta, double w, double h)
{
    // On a circle the ray angle and the parametric angle are equal.
    if (w == h)
        return theta;
    // For w = 200, h = 100 and theta = 45 this is atan(2), about 63.4 degrees. atan2 answers
    // within -180 to 180, so the loops below bring the result to theta's turn: theta = 300 first
    // gives -73.9 and then 286.1. Without them the difference of two converted angles could be a
    // turn off.
    const double a = theta * M_PI / 180.0;
    double t = std::atan2(w * std::sin(a), h * std::cos(a)) * 180.0 / M_PI;
    // Same turn as theta.
    while (t - theta > 180)
        t -= 360;
    while (theta - t > 180)
        t += 360;
    return t;
}

void addArc(QPainterPath& p, double x, double y, double w, double h, double ini, double dif,
            bool moveFirst)
{
    // Qt counts angles the other way round in its y-down frame, so start and sweep are negated
    // when passed on.
    const double t0 = paramAngle(ini, w, h);
    // On an ellipse the sweep is the difference of the converted ends, because equal ray angles
    // are not equal parametric angles. Sweeps of a full turn or more are passed on unchanged.
    double sweep = dif;
    if (w != h && std::abs(dif) < 360)
        sweep = paramAngle(ini + dif, w, h) - t0;
    // Without this move, arcTo first draws a straight line from the current point to the start of
    // the arc, which is how an arc joins the figure before it.
    if (moveFirst)
        p.arcMoveTo(x, y, w, h, -t0);
    p.arcTo(x, y, w, h, -t0, -sweep);
}

// Adds a line piece to a path being assembled: a new figure starts at the
// line's first end, otherwise the figure is joined to it.
void addLine(QPainterPath& p, bool& newFigure, double x1, double y1, double x2, double y2)
{
    // A line that starts where the last piece ended adds no joining segment; any gap is bridged
    // with a straight line.
    if (newFigure)
        p.moveTo(x1, y1);
    else if (p.currentPosition() != QPointF(x1, y1))
        p.lineTo(x1, y1);
    p.lineTo(x2, y2);
    newFigure = false;
}

// The path is left open. AddArcImpl closes it for picking, and Render decides about the chord from
// the colours in use.
QPainterPath arcPath(double x, double y, double w, double h, float ini, float dif)
{
    QPainterPath p;
    p.setFillRule(Qt::OddEvenFill);
    addArc(p, x, y, w, h, ini, dif, true);
    return p;
}
} // namespace

// --- Adding ------------------------------------------------------------------

void TGraphicObjectsDisplay::AddObjLine(int x1, int y1, int x2, int y2, quint32 Pen, bool Dashed)
{
    // No path is stored for a line, so FinalToRegionId has nothing to test for it.
    CheckWorld(true);
    ExtentsAdd(x1, y1);
    ExtentsAdd(x2, y2);
    TGORecObj& o = NewObj(goObjLine);
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2, o.Pen = Pen, o.Dashed = Dashed;
}

void TGraphicObjectsDisplay::AddObjLine(float x1, float y1, float x2, float y2, quint32 Pen,
                                        bool Dashed)
{
    CheckWorld(false);
    ExtentsAdd(x1, y1);
    ExtentsAdd(x2, y2);
    TGORecObj& o = NewObj(goObjLine);
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2, o.Pen = Pen, o.Dashed = Dashed;
}

// Takes segments + 1 points as x, y pairs. A count outside 2 to 5 throws before anything is
// recorded.
void TGraphicObjectsDisplay::AddLinesImpl(int segments, const double* xy, quint32 pen,
                                          bool dashed)
{
    if (segments < 2 || segments > 5)
        throw talvex::EParamError(QStringLiteral("AddObjLines"),
                                  QStringLiteral("n = %1").arg(segments));
    for (int i = 0; i <= segments; ++i)
        ExtentsAdd(xy[2 * i], xy[2 * i + 1]);
    // Relies on the kinds for 2 to 5 segments following one another in the enumeration: 4 segments
    // give goObjLines2 + 2.
    TGORecObj& o = NewObj(TGOObj(goObjLines2 + segments - 2));
    o.n = segments;
    std::copy(xy, xy + 2 * (segments + 1), o.pts);
    o.Pen = pen;
    o.Dashed = dashed;
}

void TGraphicObjectsDisplay::AddObjLines(int segments, const int* xy, quint32 Pen, bool Dashed)
{
    CheckWorld(true);
    double d[12] = {};
    // The clamp keeps the copy within the 12 numbers of d, which hold the 6 points of 5 segments.
    // A count of 7 copies 12 numbers and is then refused by AddLinesImpl, which gets the count as
    // it was passed.
    for (int i = 0; i < 2 * (std::clamp(segments, 0, 5) + 1); ++i)
        d[i] = xy[i];
    AddLinesImpl(segments, d, Pen, Dashed);
}

void TGraphicObjectsDisplay::AddObjLines(int segments, const float* xy, quint32 Pen, bool Dashed)
{
    CheckWorld(false);
    double d[12] = {};
    for (int i = 0; i < 2 * (std::clamp(segments, 0, 5) + 1); ++i)
        d[i] = xy[i];
    AddLinesImpl(segments, d, Pen, Dashed);
}

// The fixed-count forms only pack their arguments. The element type of the array picks the integer
// or real overload, and with it the world check.
void TGraphicObjectsDisplay::AddObjLines2(int x1, int y1, int x2, int y2, int x3, int y3,
                                          quint32 Pen, bool Dashed)
{
    const int xy[] = {x1, y1, x2, y2, x3, y3};
    AddObjLines(2, xy, Pen, Dashed);
}

void TGraphicObjectsDisplay::AddObjLines2(float x1, float y1, float x2, float y2, float x3,
                                          float y3, quint32 Pen, bool Dashed)
{
    const float xy[] = {x1, y1, x2, y2, x3, y3};
    AddObjLines(2, xy, Pen, Dashed);
}

// Corners may come in either order: (10, 20) and (2, 5) are stored as x = 2, y = 5, w = 8, h = 15.
// The hit test of FinalToRegionId relies on this.
void TGraphicObjectsDisplay::AddRectImpl(double x1, double y1, double x2, double y2, quint32 pen,
                                         quint32 brush, bool dashed, int regionId)
{
    ExtentsAdd(x1, y1);
    ExtentsAdd(x2, y2);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    TGORecObj& o = NewObj(goObjRectangle);
    o.x = x1, o.y = y1, o.w = x2 - x1, o.h = y2 - y1;
    o.Pen = pen, o.Brush = brush, o.Dashed = dashed, o.RegionId = regionId;
    QPainterPath p;
    p.addRect(o.x, o.y, o.w, o.h);
    AddRegion(o, p);
}

void TGraphicObjectsDisplay::AddObjRectangle(int x1, int y1, int x2, int y2, quint32 Pen,
                                             quint32 Brush, bool Dashed, int RegionId)
{
    CheckWorld(true);
    AddRectImpl(x1, y1, x2, y2, Pen, Brush, Dashed, RegionId);
}

void TGraphicObjectsDisplay::AddObjRectangle(float x1, float y1, float x2, float y2, quint32 Pen,
                                             quint32 Brush, bool Dashed, int RegionId)
{
    CheckWorld(false);
    AddRectImpl(x1, y1, x2, y2, Pen, Brush, Dashed, RegionId);
}

// Centre and radii become the bounding box, the form that both addEllipse and Render use.
void TGraphicObjectsDisplay::AddCircleImpl(double xc, double yc, double rx, double ry,
                                           quint32 pen, quint32 brush, bool dashed, int regionId)
{
    ExtentsAdd(xc - rx, yc - ry);
    ExtentsAdd(xc + rx, yc + ry);
    TGORecObj& o = NewObj(goObjCircle);
    o.x = xc - rx, o.y = yc - ry, o.w = 2 * rx, o.h = 2 * ry;
    o.Pen = pen, o.Brush = brush, o.Dashed = dashed, o.RegionId = regionId;
    QPainterPath p;
    p.addEllipse(o.x, o.y, o.w, o.h);
    AddRegion(o, p);
}

void TGraphicObjectsDisplay::AddObjCircle(int xc, int yc, int rx, int ry, quint32 Pen,
                                          quint32 Brush, bool Dashed, int RegionId)
{
    CheckWorld(true);
    AddCircleImpl(xc, yc, rx, ry, Pen, Brush, Dashed, RegionId);
}

void TGraphicObjectsDisplay::AddObjCircle(float xc, float yc, float rx, float ry, quint32 Pen,
                                          quint32 Brush, bool Dashed, int RegionId)
{
    CheckWorld(false);
    AddCircleImpl(xc, yc, rx, ry, Pen, Brush, Dashed, RegionId);
}

// The extents cover only the arc, while the record keeps the box of the whole ellipse together
// with start and sweep, from which Render rebuilds the path.
void TGraphicObjectsDisplay::AddArcImpl(double xc, double yc, double rx, double ry, float ini,
                                        float dif, quint32 pen, quint32 brush, bool dashed,
                                        int regionId)
{
    ExtentsAddArc(xc, yc, rx, ry, ini, dif);
    TGORecObj& o = NewObj(goObjArc);
    o.x = xc - rx, o.y = yc - ry, o.w = 2 * rx, o.h = 2 * ry;
    o.Ini = ini, o.Dif = dif;
    o.Pen = pen, o.Brush = brush, o.Dashed = dashed, o.RegionId = regionId;
    QPainterPath p = arcPath(o.x, o.y, o.w, o.h, ini, dif);
    p.closeSubpath();   // the segment between the arc and its chord
    AddRegion(o, p);
}

void TGraphicObjectsDisplay::AddObjArc(int xc, int yc, int rx, int ry, float Ini, float Dif,
                                       quint32 Pen, quint32 Brush, bool Dashed, int RegionId)
{
    CheckWorld(true);
    AddArcImpl(xc, yc, rx, ry, Ini, Dif, Pen, Brush, Dashed, RegionId);
}

void TGraphicObjectsDisplay::AddObjArc(float xc, float yc, float rx, float ry, float Ini,
                                       float Dif, quint32 Pen, quint32 Brush, bool Dashed,
                                       int RegionId)
{
    CheckWorld(false);
    AddArcImpl(xc, yc, rx, ry, Ini, Dif, Pen, Brush, Dashed, RegionId);
}

// Takes 3 to 6 corners without repeating the first one, since the path is closed here and again in
// Render. Another count throws before anything is recorded.
void TGraphicObjectsDisplay::AddPolygonImpl(int corners, const double* xy, quint32 pen,
                                            quint32 brush, bool dashed, int regionId)
{
    if (corners < 3 || corners > 6)
        throw talvex::EParamError(QStringLiteral("AddObjPolygon"),
                                  QStringLiteral("n = %1").arg(corners));
    for (int i = 0; i < corners; ++i)
        ExtentsAdd(xy[2 * i], xy[2 * i + 1]);
    // Needs the polygon kinds to be consecutive in the enumeration: 5 corners give goObjPolygon3 +
    // 2.
    TGORecObj& o = NewObj(TGOObj(goObjPolygon3 + corners - 3));
    o.n = corners;
    std::copy(xy, xy + 2 * corners, o.pts);
    o.Pen = pen, o.Brush = brush, o.Dashed = dashed, o.RegionId = regionId;
    QPolygonF poly;
    for (int i = 0; i < corners; ++i)
        poly << QPointF(xy[2 * i], xy[2 * i + 1]);
    QPainterPath p;
    p.setFillRule(Qt::OddEvenFill);
    p.addPolygon(poly);
    p.closeSubpath();
    AddRegion(o, p);
}

void TGraphicObjectsDisplay::AddObjPolygon(int corners, const int* xy, quint32 Pen, quint32 Brush,
                                           bool Dashed, int RegionId)
{
    CheckWorld(true);
    double d[12] = {};
    // As for the lines, the clamp protects the 12 numbers of d, and AddPolygonImpl judges the real
    // count.
    for (int i = 0; i < 2 * std::clamp(corners, 0, 6); ++i)
        d[i] = xy[i];
    AddPolygonImpl(corners, d, Pen, Brush, Dashed, RegionId);
}

void TGraphicObjectsDisplay::AddObjPolygon(int corners, const float* xy, quint32 Pen,
                                           quint32 Brush, bool Dashed, int RegionId)
{
    CheckWorld(false);
    double d[12] = {};
    for (int i = 0; i < 2 * std::clamp(corners, 0, 6); ++i)
        d[i] = xy[i];
    AddPolygonImpl(corners, d, Pen, Brush, Dashed, RegionId);
}

void TGraphicObjectsDisplay::AddObjPolygon3(int x1, int y1, int x2, int y2, int x3, int y3,
                                            quint32 Pen, quint32 Brush, bool Dashed, int RegionId)
{
    const int xy[] = {x1, y1, x2, y2, x3, y3};
    AddObjPolygon(3, xy, Pen, Brush, Dashed, RegionId);
}

void TGraphicObjectsDisplay::AddObjPolygon3(float x1, float y1, float x2, float y2, float x3,
                                            float y3, quint32 Pen, quint32 Brush, bool Dashed,
                                            int RegionId)
{
    const float xy[] = {x1, y1, x2, y2, x3, y3};
    AddObjPolygon(3, xy, Pen, Brush, Dashed, RegionId);
}

void TGraphicObjectsDisplay::AddObjPolygon4(int x1, int y1, int x2, int y2, int x3, int y3,
                                            int x4, int y4, quint32 Pen, quint32 Brush,
                                            bool Dashed, int RegionId)
{
    const int xy[] = {x1, y1, x2, y2, x3, y3, x4, y4};
    AddObjPolygon(4, xy, Pen, Brush, Dashed, RegionId);
}

void TGraphicObjectsDisplay::AddObjPolygon4(float x1, float y1, float x2, float y2, float x3,
                                            float y3, float x4, float y4, quint32 Pen,
                                            quint32 Brush, bool Dashed, int RegionId)
{
    const float xy[] = {x1, y1, x2, y2, x3, y3, x4, y4};
    AddObjPolygon(4, xy, Pen, Brush, Dashed, RegionId);
}

// Starts a composite shape. Its pieces are kept twice: as records that Render replays, and joined
// in FPath, which becomes the region when the shape ends. Both are assembled by addLine and
// addArc, so the painted and the picked shape agree.
void TGraphicObjectsDisplay::AddObjPathBegin()
{
    FPath = QPainterPath();
    FPath.setFillRule(Qt::OddEvenFill);
    FPathNewFigure = true;
    NewObj(goObjPathBegin);
}

// Closes the figure in progress and lets the next piece start another in the same path. With the
// odd-even rule, a figure lying inside another becomes a hole, both in the fill and for picking.
void TGraphicObjectsDisplay::AddObjPathSplit()
{
    FPath.closeSubpath();
    FPathNewFigure = true;
    NewObj(goObjPathSplit);
}

// Extents, record and FPath are updated together; a piece missing from one of them would be
// painted but not picked, or the reverse.
void TGraphicObjectsDisplay::AddPathLineImpl(double x1, double y1, double x2, double y2)
{
    ExtentsAdd(x1, y1);
    ExtentsAdd(x2, y2);
    TGORecObj& o = NewObj(goObjPathLine);
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    addLine(FPath, FPathNewFigure, x1, y1, x2, y2);
}

void TGraphicObjectsDisplay::AddObjPathLine(int x1, int y1, int x2, int y2)
{
    CheckWorld(true);
    AddPathLineImpl(x1, y1, x2, y2);
}

void TGraphicObjectsDisplay::AddObjPathLine(float x1, float y1, float x2, float y2)
{
    CheckWorld(false);
    AddPathLineImpl(x1, y1, x2, y2);
}

void TGraphicObjectsDisplay::AddPathArcImpl(double xc, double yc, double rx, double ry, float ini,
                                            float dif)
{
    ExtentsAddArc(xc, yc, rx, ry, ini, dif);
    TGORecObj& o = NewObj(goObjPathArc);
    o.x = xc - rx, o.y = yc - ry, o.w = 2 * rx, o.h = 2 * ry, o.Ini = ini, o.Dif = dif;
    // The first piece of a figure moves to the start of the arc; a later one is joined to the
    // previous piece by a line.
    addArc(FPath, o.x, o.y, o.w, o.h, ini, dif, FPathNewFigure);
    FPathNewFigure = false;
}

void TGraphicObjectsDisplay::AddObjPathArc(int xc, int yc, int rx, int ry, float Ini, float Dif)
{
    CheckWorld(true);
    AddPathArcImpl(xc, yc, rx, ry, Ini, Dif);
}

void TGraphicObjectsDisplay::AddObjPathArc(float xc, float yc, float rx, float ry, float Ini,
                                           float Dif)
{
    CheckWorld(false);
    AddPathArcImpl(xc, yc, rx, ry, Ini, Dif);
}

// Colours, dashes and the region id belong to the whole path and are stored on this closing
// record, so Render paints nothing until it gets here.
void TGraphicObjectsDisplay::AddObjPathEnd(quint32 Pen, quint32 Brush, bool Dashed, int RegionId)
{
    TGORecObj& o = NewObj(goObjPathEnd);
    o.Pen = Pen, o.Brush = Brush, o.Dashed = Dashed, o.RegionId = RegionId;
    QPainterPath p = FPath;
    p.closeSubpath();
    AddRegion(o, p);
    // Emptied so that the pieces of this shape do not leak into the region of the next one.
    FPath = QPainterPath();
    FPath.setFillRule(Qt::OddEvenFill);
    FPathNewFigure = true;
}

// Sizers do not widen the extents, so adding one changes neither the fit nor the zoom centre.
void TGraphicObjectsDisplay::AddSizerImpl(bool vertical, double x, double y, double w, double h,
                                          double min, double max, int sizerId)
{
    TGORecObj& o = NewObj(goObjSizer);
    o.Sizer.Vertical = vertical;
    o.Sizer.SizerId = sizerId;
    o.Sizer.WorldInteger = WorldInteger;
    o.Sizer.x = x, o.Sizer.y = y, o.Sizer.w = w, o.Sizer.h = h;
    o.Sizer.min = min, o.Sizer.max = max;
}

void TGraphicObjectsDisplay::AddObjSizer(bool Vertical, int x, int y, int w, int h, int min,
                                         int max, int SizerId)
{
    CheckWorld(true);
    AddSizerImpl(Vertical, x, y, w, h, min, max, SizerId);
}

void TGraphicObjectsDisplay::AddObjSizer(bool Vertical, float x, float y, float w, float h,
                                         float min, float max, int SizerId)
{
    CheckWorld(false);
    AddSizerImpl(Vertical, x, y, w, h, min, max, SizerId);
}

// The text goes into FDataTexts and the record keeps its index. The corners are stored in the
// order given: Render takes y2 as the top of the box and y2 - y1 as the em size.
void TGraphicObjectsDisplay::AddTextInRectImpl(const QString& text, double x1, double y1,
                                               double x2, double y2, bool vertical, quint32 color)
{
    ExtentsAdd(x1, y1);
    ExtentsAdd(x2, y2);
    TGORecObj& o = NewObj(goObjTextInRect);
    FDataTexts.push_back(text);
    o.iText = int(FDataTexts.size()) - 1;
    o.Vertical = vertical;
    o.Pen = color;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
}

void TGraphicObjectsDisplay::AddObjTextInRect(const QString& Text, int x1, int y1, int x2, int y2,
                                              bool Vertical, quint32 ColorText)
{
    CheckWorld(true);
    AddTextInRectImpl(Text, x1, y1, x2, y2, Vertical, ColorText);
}

void TGraphicObjectsDisplay::AddObjTextInRect(const QString& Text, float x1, float y1, float x2,
                                              float y2, bool Vertical, quint32 ColorText)
{
    CheckWorld(false);
    AddTextInRectImpl(Text, x1, y1, x2, y2, Vertical, ColorText);
}

// The position names the point of the text's box that sits on (x, y). wt and ht are the measured
// size and serve only for the extents here, as Render measures the text again.
void TGraphicObjectsDisplay::AddTextAtPointImpl(const QString& text, double x, double y, double h,
                                                bool vertical, quint32 color, TGOTextPosition pos,
                                                double wt, double ht)
{
    // bx and by are the lower left corner of the box. World y grows upwards, so a text hung by its
    // top starts ht below the anchor, while a bottom anchor needs no vertical shift.
    double bx = x, by = y;
    switch (pos) {
    case goTextTopLeft: by = y - ht; break;
    case goTextTopCenter: bx = x - wt / 2, by = y - ht; break;
    case goTextTopRight: bx = x - wt, by = y - ht; break;
    case goTextCenterLeft: by = y - ht / 2; break;
    case goTextCenterCenter: bx = x - wt / 2, by = y - ht / 2; break;
    case goTextCenterRight: bx = x - wt, by = y - ht / 2; break;
    case goTextBottomLeft: break;
    case goTextBottomCenter: bx = x - wt / 2; break;
    case goTextBottomRight: bx = x - wt; break;
    }
    if (WorldInteger) {
        // Integer halves truncate.
        bx = x, by = y;
        // For goTextTopCenter at (100, 50) with a size of 31 by 12, half the width is 15, so the
        // box starts at (85, 38) and ends at (116, 50).
        const int iwt = int(wt), iht = int(ht), ix = int(x), iy = int(y);
        switch (pos) {
        case goTextTopLeft: by = iy - iht; break;
        case goTextTopCenter: bx = ix - iwt / 2, by = iy - iht; break;
        case goTextTopRight: bx = ix - iwt, by = iy - iht; break;
        case goTextCenterLeft: by = iy - iht / 2; break;
        case goTextCenterCenter: bx = ix - iwt / 2, by = iy - iht / 2; break;
        case goTextCenterRight: bx = ix - iwt, by = iy - iht / 2; break;
        case goTextBottomLeft: break;
        case goTextBottomCenter: bx = ix - iwt / 2; break;
        case goTextBottomRight: bx = ix - iwt; break;
        }
    }
    ExtentsAdd(bx, by);
    ExtentsAdd(bx + wt, by + ht);
    TGORecObj& o = NewObj(goObjTextAtPoint);
    FDataTexts.push_back(text);
    o.iText = int(FDataTexts.size()) - 1;
    o.Vertical = vertical;
    o.Pen = color;
    o.Pos = pos;
    // The anchor is stored, not the corner worked out above; Render applies the position itself.
    o.x = x, o.y = y, o.h = h;
}

void TGraphicObjectsDisplay::AddObjTextAtPoint(const QString& Text, int x, int y, int h,
                                               bool Vertical, quint32 ColorText,
                                               TGOTextPosition Pos)
{
    CheckWorld(true);
    int wt = 0, ht = 0;
    // The rounded size is used in an integer world, so the box keeps whole coordinates.
    GetTextSize(Text, h, Vertical, wt, ht);
    AddTextAtPointImpl(Text, x, y, h, Vertical, ColorText, Pos, wt, ht);
}

void TGraphicObjectsDisplay::AddObjTextAtPoint(const QString& Text, float x, float y, float h,
                                               bool Vertical, quint32 ColorText,
                                               TGOTextPosition Pos)
{
    CheckWorld(false);
    float wt = 0, ht = 0;
    GetTextSize(Text, h, Vertical, wt, ht);
    AddTextAtPointImpl(Text, x, y, h, Vertical, ColorText, Pos, wt, ht);
}

// --- Measuring -----------------------------------------------------------------

void TGraphicObjectsDisplay::GetTextSize(const QString& Text, int h, bool Vertical, int& wt,
                                         int& ht) const
{
    // Both overloads share measure and differ only in how they narrow its result: this one rounds
    // to whole units, the other to single precision.
    double w, hh;
    measure(Text, h, Vertical, w, hh);
    wt = RoundHalfEven(w);
    ht = RoundHalfEven(hh);
}

void TGraphicObjectsDisplay::GetTextSize(const QString& Text, float h, bool Vertical, float& wt,
                                         float& ht) const
{
    double w, hh;
    measure(Text, h, Vertical, w, hh);
    wt = f32(w);
    ht = f32(hh);
}

// Suggests a size in pixels for a display that has none of its own. An integer world gets one
// pixel per unit plus the pen width.
void TGraphicObjectsDisplay::GetExtentsSize(int& w, int& h) const
{
    if (WorldInteger) {
        w = RoundHalfEven(double(FExtentsXMax) - FExtentsXMin + PenWidth);
        h = RoundHalfEven(double(FExtentsYMax) - FExtentsYMin + PenWidth);
        return;
    }
    const double dx = double(FExtentsXMaxF) - FExtentsXMinF;
    const double dy = double(FExtentsYMaxF) - FExtentsYMinF;
    double fw, fh;
    // A real drawing larger than 1000 both ways keeps its size. Otherwise the shorter side is
    // scaled to 1000 and the other follows: 2 by 5 units give 1000 by 2500 before the pen width is
    // added.
    if (dx > 1000 && dy > 1000) {
        fw = dx;
        fh = dy;
    } else if (dx <= 0 || dy <= 0) {
        // A flat drawing has no proportion to keep.
        fw = dx > 0 ? std::max(dx, 1000.0) : 0;
        fh = dy > 0 ? std::max(dy, 1000.0) : 0;
    } else if (dy > dx) {
        fw = 1000;
        fh = 1000 * dy / dx;
    } else {
        fw = 1000 * dx / dy;
        fh = 1000;
    }
    w = std::max(1, RoundHalfEven(fw + PenWidth));
    h = std::max(1, RoundHalfEven(fh + PenWidth));
}

// --- Fit and rendering ---------------------------------------------------------

QTransform TGraphicObjectsDisplay::FitTransform(float zoom, double centerX, double centerY,
                                                float& scale) const
{
    // Builds the map from world to display without storing it, so another zoom or centre can be
    // tried. The scale is the smaller of the two ratios, which keeps the proportions, and 0.99
    // leaves a narrow margin.
    const float W = float(FDisplayW), H = float(FDisplayH);
    float s0, tx, ty, ox, oy;
    if (WorldInteger) {
        const float dx = float(double(FExtentsXMax) - FExtentsXMin);
        const float dy = float(double(FExtentsYMax) - FExtentsYMin);
        // The + 1 counts both end units and keeps a single point from dividing by zero. Extents 0
        // to 99 by 0 to 49 on 500 by 500 pixels give ratios of 5 and 10, so s0 is about 4.95.
        s0 = 0.99f * std::min(H / (dy + 1), W / (dx + 1));
        const float s = s0 * zoom;
        // tx and ty are the shift that takes the extents' lower corner to zero, corrected by how
        // far the chosen centre lies from the middle of the extents.
        tx = (float(FExtentsXMin) + dx / 2) - float(centerX) - float(FExtentsXMin);
        ty = (float(FExtentsYMin) + dy / 2) - float(centerY) - float(FExtentsYMin);
        ox = (W - (dx + 1) * s) / 2;
        oy = H - (H - (dy + 1) * s) / 2;
    } else {
        const float dx = FExtentsXMaxF - FExtentsXMinF;
        const float dy = FExtentsYMaxF - FExtentsYMinF;
        // With no width or no height a ratio would be a division by zero, so the drawing is
        // refused. The negated test also catches values that are not numbers.
        if (!(dx > 0) || !(dy > 0))
            throw talvex::EMessageAbort(
                QStringLiteral("El dibujo no tiene anchura o altura y no se puede ajustar"));
        s0 = 0.99f * std::min(H / dy, W / dx);
        const float s = s0 * zoom;
        tx = (FExtentsXMinF + dx / 2) - float(centerX) - FExtentsXMinF;
        ty = (FExtentsYMinF + dy / 2) - float(centerY) - FExtentsYMinF;
        // For extents 0 to 10 both ways on 100 by 100 pixels, s is about 9.9 at zoom 1, ox about
        // 0.5 and oy about 99.5, so the point (5, 5) lands at the middle, (50, 50).
        ox = (W - dx * s) / 2;
        oy = H - (H - dy * s) / 2;
    }
    // The caller gets the scale without the zoom; Render multiplies by Zoom itself.
    scale = s0;
    const float s = s0 * zoom;
    // Stops a zero, negative or non-finite zoom and a display without area, for which no inverse
    // could be formed.
    if (!std::isfinite(s) || s <= 0)
        throw talvex::EMessageAbort(QStringLiteral("El dibujo no se puede ajustar al área"));
    // (px, py) → (ox + (px + tx)·s, oy − (py + ty)·s)
    return QTransform(s, 0, 0, -s, double(ox) + double(tx) * s, double(oy) - double(ty) * s);
}

// Sets the forward map, its scale and its inverse together, since painting uses the first two and
// picking the last.
void TGraphicObjectsDisplay::InstallFit()
{
    float scale = 1.0f;
    if (WorldInteger)
        FTransform = FitTransform(Zoom, ZoomCenterX, ZoomCenterY, scale);
    else
        FTransform = FitTransform(Zoom, ZoomCenterXf, ZoomCenterYf, scale);
    FDisplayScale = scale;
    FInverse = FTransform.inverted();
}

void TGraphicObjectsDisplay::Render(QPainter& p, bool clear)
{
    // Picking stays off until the new fit is in place. If InstallFit throws, the flag remains
    // false and no stale view is consulted.
    FHasGraphics = false;
    // Filled in display pixels, before the world transform is set on the painter.
    if (clear)
        p.fillRect(QRect(0, 0, FDisplayW, FDisplayH), argb(ColorToARGB(Color)));
    InstallFit();
    FHasGraphics = true;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // Combined with the transform the painter already has, so a shift set by the caller still
    // applies.
    p.setTransform(FTransform, true);
    const float s = FDisplayScale * Zoom;
    // The pen is not cosmetic, so its width is scaled with the drawing. Dividing by s keeps it
    // constant on the display: PenWidth 2 at s = 4 is 0.5 world units, which paint as 2 pixels.
    const double unit = PenWidth / s;

    QPen pen;
    pen.setCosmetic(false);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    auto setPen = [&](quint32 colour, double width, bool dashed, bool selectionDash) {
        pen.setColor(argb(colour));
        // Dash lengths count in pen widths, so the width also sets the size of the dashes.
        pen.setWidthF(width);
        if (selectionDash)
            pen.setStyle(Qt::DashLine);
        else if (dashed)
            pen.setDashPattern({4.0, 4.0});
        else
            pen.setStyle(Qt::SolidLine);
        p.setPen(pen);
    };

    // The second pass outlines the selected region after everything else, so that objects added
    // later do not cover the outline. It runs only when there is a selection and a colour for it.
    const int passes = (RegionSel != -1 && ColorPenSel != 0) ? 2 : 1;
    QPainterPath work;
    work.setFillRule(Qt::OddEvenFill);
    bool workNewFigure = true;
    for (int pass = 1; pass <= passes; ++pass) {
        for (const TGORecObj& o : FDataObjs) {
            const bool closed = o.ObjType == goObjRectangle || o.ObjType == goObjCircle ||
                                o.ObjType == goObjArc ||
                                (o.ObjType >= goObjPolygon3 && o.ObjType <= goObjPolygon6) ||
                                o.ObjType == goObjPathEnd;
            // Fill and outline colours, where 0 means not painted. In the second pass they stay 0
            // for shapes outside the selection, which then leave no mark.
            quint32 F = 0, O = 0;
            double outlineWidth = unit;
            bool selDash = false, dashed = false;
            if (closed) {
                const bool selected = RegionSel != -1 && o.RegionId == RegionSel;
                if (pass == 1) {
                    // A selection brush of 0 leaves the shape its own fill.
                    F = (selected && ColorBrushSel != 0) ? ColorBrushSel : o.Brush;
                    // The shape's own outline is dropped when the second pass will draw the
                    // selection outline in its place.
                    O = (selected && ColorPenSel != 0) ? 0 : o.Pen;
                    dashed = o.Dashed && o.Pen != 0;
                } else if (selected) {
                    O = ColorPenSel;
                    outlineWidth = 3 * unit;
                    selDash = true;
                }
            }
            // The fill comes first because the outline straddles the edge, and its inner half
            // would be covered otherwise.
            auto fillAndOutline = [&](const QPainterPath& path) {
                if (F != 0)
                    p.fillPath(path, argb(F));
                if (O != 0) {
                    setPen(O, outlineWidth, dashed, selDash);
                    p.strokePath(path, pen);
                }
            };
            switch (o.ObjType) {
            case goObjLine:
                if (pass == 1 && o.Pen != 0) {
                    setPen(o.Pen, unit, o.Dashed, false);
                    p.drawLine(QPointF(o.x1, o.y1), QPointF(o.x2, o.y2));
                }
                break;
            case goObjLines2: case goObjLines3: case goObjLines4: case goObjLines5:
                if (pass == 1 && o.Pen != 0) {
                    setPen(o.Pen, unit, o.Dashed, false);
                    QPolygonF poly;
                    for (int i = 0; i <= o.n; ++i)
                        poly << QPointF(o.pts[2 * i], o.pts[2 * i + 1]);
                    p.drawPolyline(poly);
                }
                break;
            case goObjRectangle: {
                QPainterPath path;
                path.addRect(o.x, o.y, o.w, o.h);
                fillAndOutline(path);
                break;
            }
            case goObjCircle: {
                QPainterPath path;
                path.addEllipse(o.x, o.y, o.w, o.h);
                fillAndOutline(path);
                break;
            }
            case goObjArc: {
                QPainterPath path = arcPath(o.x, o.y, o.w, o.h, o.Ini, o.Dif);
                // An arc with both colours is closed by its chord, so the outline surrounds the
                // filled segment. With only an outline it stays an open curve, and with only a
                // fill the path is closed by the filling itself. In the second pass F is 0, so the
                // selection outline follows the open curve.
                if (F != 0 && O != 0) {
                    double cx = o.x + o.w / 2, cy = o.y + o.h / 2, rx = o.w / 2, ry = o.h / 2;
                    // Centre and radii are worked back from the stored box and rounded, so that
                    // the chord ends where the rounded points of the integer world lie.
                    if (o.WorldInteger) {
                        cx = roundEven(cx), cy = roundEven(cy), rx = roundEven(rx), ry = roundEven(ry);
                    }
                    double ax, ay, bx, by;
                    EllipsePoint(cx, cy, rx, ry, double(o.Ini) + o.Dif, o.WorldInteger, bx, by);
                    EllipsePoint(cx, cy, rx, ry, o.Ini, o.WorldInteger, ax, ay);
                    // The arc finishes at its end angle, so the chord runs to that end first and
                    // then back to the start.
                    path.lineTo(bx, by);
                    path.lineTo(ax, ay);
                }
                if (F != 0)
                    p.fillPath(path, argb(F));
                if (O != 0) {
                    setPen(O, outlineWidth, dashed, selDash);
                    p.strokePath(path, pen);
                }
                break;
            }
            case goObjPolygon3: case goObjPolygon4: case goObjPolygon5: case goObjPolygon6: {
                QPolygonF poly;
                for (int i = 0; i < o.n; ++i)
                    poly << QPointF(o.pts[2 * i], o.pts[2 * i + 1]);
                QPainterPath path;
                path.setFillRule(Qt::OddEvenFill);
                path.addPolygon(poly);
                path.closeSubpath();
                fillAndOutline(path);
                break;
            }
            // The pieces are replayed into work in each pass, since the path record carries the
            // colours but no geometry.
            case goObjPathBegin:
                work = QPainterPath();
                work.setFillRule(Qt::OddEvenFill);
                workNewFigure = true;
                break;
            case goObjPathSplit:
                work.closeSubpath();
                workNewFigure = true;
                break;
            case goObjPathLine:
                addLine(work, workNewFigure, o.x1, o.y1, o.x2, o.y2);
                break;
            case goObjPathArc:
                addArc(work, o.x, o.y, o.w, o.h, o.Ini, o.Dif, workNewFigure);
                workNewFigure = false;
                break;
            case goObjPathEnd:
                work.closeSubpath();
                fillAndOutline(work);
                work = QPainterPath();
                work.setFillRule(Qt::OddEvenFill);
                workNewFigure = true;
                break;
            // Nothing is painted in list order for a sizer; the selected one is drawn after the
            // passes, on top.
            case goObjSizer:
                break;
            case goObjTextInRect:
                if (pass == 1 && o.Pen != 0) {
                    const QString& text = FDataTexts[size_t(o.iText)];
                    // The text is laid out with the box height as em size and then stretched
                    // separately in both directions to fill the box. If it measures 40 wide in a
                    // box 60 wide, sx is 1.5.
                    const double em = o.y2 - o.y1;
                    double wt, ht;
                    measure(text, em, o.Vertical, wt, ht);
                    if (wt != 0 && ht != 0) {
                        const double sx = (o.x2 - o.x1) / wt, sy = (o.y2 - o.y1) / ht;
                        // Layout v runs downwards and world y upwards, so the vertical scale is
                        // negative and the origin is the top edge, y2.
                        const QTransform t(sx, 0, 0, -sy, o.x1, o.y2);
                        p.fillPath(t.map(layoutPath(text, em, o.Vertical)), argb(o.Pen));
                    }
                }
                break;
            case goObjTextAtPoint:
                if (pass == 1 && o.Pen != 0) {
                    const QString& text = FDataTexts[size_t(o.iText)];
                    double wt, ht;
                    measure(text, o.h, o.Vertical, wt, ht);
                    if (wt != 0) {
                        // tx and ty become the top left corner of the box, the origin of the
                        // layout. With a height of 12, a text anchored by its bottom at y = 50 has
                        // its top at 62.
                        double tx = o.x, ty = o.y;
                        switch (o.Pos) {
                        case goTextTopLeft: break;
                        case goTextTopCenter: tx = o.x - wt / 2; break;
                        case goTextTopRight: tx = o.x - wt; break;
                        case goTextCenterLeft: ty = o.y + ht / 2; break;
                        case goTextCenterCenter: tx = o.x - wt / 2, ty = o.y + ht / 2; break;
                        case goTextCenterRight: tx = o.x - wt, ty = o.y + ht / 2; break;
                        case goTextBottomLeft: ty = o.y + ht; break;
                        case goTextBottomCenter: tx = o.x - wt / 2, ty = o.y + ht; break;
                        case goTextBottomRight: tx = o.x - wt, ty = o.y + ht; break;
                        }
                        const QTransform t(1, 0, 0, -1, tx, ty);
                        p.fillPath(t.map(layoutPath(text, o.h, o.Vertical)), argb(o.Pen));
                    }
                }
                break;
            }
        }
    }

    // SizerSel is an index into the object list, as FinalToSizerInd returns it, not a SizerId. An
    // index out of range or of another kind draws nothing.
    if (SizerSel >= 0 && SizerSel < int(FDataObjs.size()) &&
        FDataObjs[size_t(SizerSel)].ObjType == goObjSizer) {
        const TGORecObjSizer& z = FDataObjs[size_t(SizerSel)].Sizer;
        QRectF r;
        // Drawn at the current position, SizerPos or SizerPosF, and not at the recorded one, so it
        // can follow a drag without changing the record. Integer halves truncate: a width of 5
        // starts 2 units before the position.
        if (WorldInteger) {
            r = z.Vertical ? QRectF(SizerPos - int(z.w) / 2, z.y, z.w, z.h)
                           : QRectF(z.x, SizerPos - int(z.h) / 2, z.w, z.h);
        } else {
            r = z.Vertical ? QRectF(SizerPosF - z.w / 2, z.y, z.w, z.h)
                           : QRectF(z.x, SizerPosF - z.h / 2, z.w, z.h);
        }
        // Three display pixels wide at any zoom.
        setPen(ColorPenSizer, 3.0 / s, false, true);
        p.setBrush(Qt::NoBrush);
        if (ColorPenSizer != 0)
            p.drawRect(r);
    }
    p.restore();
}

void TGraphicObjectsDisplay::DisplayToBitmap(QImage& Bitmap)
{
    // An image without area is replaced by one of the drawing's natural size; any other keeps its
    // size, and the drawing is fitted to it.
    if (Bitmap.width() == 0 || Bitmap.height() == 0) {
        int w = 0, h = 0;
        GetExtentsSize(w, h);
        Bitmap = QImage(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    }
    FDisplayX = FDisplayY = 0;
    FDisplayW = Bitmap.width();
    FDisplayH = Bitmap.height();
    FDisplayCase = goDisplayBitmap;
    QPainter p(&Bitmap);
    Render(p, true);
}

void TGraphicObjectsDisplay::DisplayToMetafile(QPicture& Metafile)
{
    // The bounding rectangle of the picture passed in sets the size wanted; an empty one asks for
    // the natural size.
    int w = Metafile.boundingRect().width(), h = Metafile.boundingRect().height();
    if (w <= 0 || h <= 0)
        GetExtentsSize(w, h);
    FDisplayX = FDisplayY = 0;
    FDisplayW = w;
    FDisplayH = h;
    FDisplayCase = goDisplayMetafile;
    // Painted into a new picture, so the caller's one is unchanged if Render throws.
    QPicture picture;
    {
        // The inner block ends the painter, which completes the recording before the picture is
        // given its bounds and copied.
        QPainter p(&picture);
        Render(p, false);
    }
    picture.setBoundingRect(QRect(0, 0, w, h));
    Metafile = picture;
    // The picture has no device left to pick on.
    FHasGraphics = false;
}

// The fit uses only w and h and starts at the painter's origin, so the place on the canvas comes
// from the transform the caller has set. The background is left alone.
void TGraphicObjectsDisplay::DisplayToCanvas(QPainter& Canvas, int x, int y, int w, int h)
{
    FDisplayX = x;
    FDisplayY = y;
    FDisplayW = w;
    FDisplayH = h;
    FDisplayCase = goDisplayCanvas;
    Render(Canvas, false);
}

// --- Picking and conversions ----------------------------------------------------

QPointF TGraphicObjectsDisplay::FinalToWorldPoint(int FinalX, int FinalY) const
{
    // Inverts the fit alone, not any transform the painter had, so the pixel must be counted from
    // the drawing's own origin. In an integer world the result is the nearest whole point, and
    // hits are tested there.
    QPointF pt = FInverse.map(QPointF(FinalX, FinalY));
    if (WorldInteger)
        pt = QPointF(roundEven(pt.x()), roundEven(pt.y()));
    return pt;
}

// Returns the region id under a pixel, or -1 for none or before a render.
int TGraphicObjectsDisplay::FinalToRegionId(int FinalX, int FinalY) const
{
    if (!FHasGraphics)
        return -1;
    const QPointF pt = FinalToWorldPoint(FinalX, FinalY);
    // Searched backwards because later objects are painted over earlier ones, so the topmost shape
    // wins.
    for (auto it = FDataObjs.rbegin(); it != FDataObjs.rend(); ++it) {
        if (it->region < 0)
            continue;
        const size_t r = size_t(it->region);
        // The bounds are a cheap first test with the edges included, which spares most paths the
        // costlier contains.
        const QRectF& b = FRegionBounds[r];
        if (pt.x() < b.left() || pt.x() > b.right() || pt.y() < b.top() || pt.y() > b.bottom())
            continue;
        // Rectangles include their edges; other shapes use the fill test.
        if (it->ObjType == goObjRectangle || FRegions[r].contains(pt))
            return it->RegionId;
    }
    return -1;
}

// Returns the position in the object list, the value that SizerSel and GetSizer take. When sizers
// overlap, the one added first is found.
int TGraphicObjectsDisplay::FinalToSizerInd(int FinalX, int FinalY) const
{
    if (!FHasGraphics)
        return -1;
    const QPointF pt = FinalToWorldPoint(FinalX, FinalY);
    const double X = pt.x(), Y = pt.y();
    for (size_t i = 0; i < FDataObjs.size(); ++i) {
        const TGORecObj& o = FDataObjs[i];
        if (o.ObjType != goObjSizer)
            continue;
        const TGORecObjSizer& z = o.Sizer;
        // A vertical sizer is centred on its x and runs from y to y + h; a horizontal one is
        // centred on its y. In an integer world x = 100 and w = 5 cover 98 to 102, the halves
        // truncating as in Render.
        const double hw = WorldInteger ? double(int(z.w) / 2) : z.w / 2;
        const double hh = WorldInteger ? double(int(z.h) / 2) : z.h / 2;
        const bool hit = z.Vertical ? (z.x - hw <= X && X <= z.x + hw && z.y <= Y && Y <= z.y + z.h)
                                    : (z.x <= X && X <= z.x + z.w && z.y - hh <= Y && Y <= z.y + hh);
        if (hit)
            return int(i);
    }
    return -1;
}

// Gives access to the stored record, not to a copy. The pointer is good only until an object is
// added or Init is called; a wrong index or kind gives null.
PGORecObjSizer TGraphicObjectsDisplay::GetSizer(int Ind)
{
    if (Ind < 0 || Ind >= int(FDataObjs.size()) || FDataObjs[size_t(Ind)].ObjType != goObjSizer)
        return nullptr;
    return &FDataObjs[size_t(Ind)].Sizer;
}

// Exact world point of a pixel (the origin without a render).
QPointF TGraphicObjectsDisplay::FinalToWorldExact(int FinalX, int FinalY) const
{
    return FHasGraphics ? FInverse.map(QPointF(FinalX, FinalY)) : QPointF();
}

// Tells which world point a pixel would show under another zoom and centre, with the same extents
// and display size. Installing the fit at the end reads the current Zoom and centre, so if these
// changed since the last render, later conversions follow the new values.
QPointF TGraphicObjectsDisplay::FinalToWorldParamsExact(int FinalX, int FinalY, float zoom,
                                                        double centerX, double centerY)
{
    if (!FHasGraphics)
        return {};
    float scale = 1.0f;
    const QTransform other = FitTransform(zoom, centerX, centerY, scale).inverted();
    const QPointF pt = other.map(QPointF(FinalX, FinalY));
    InstallFit();   // the display's own view again
    return pt;
}

// The inverse direction, rounded to whole pixels with saturation, so a point far outside the
// display cannot overflow. Before a render the answer is (0, 0), which is also a valid pixel.
QPoint TGraphicObjectsDisplay::WorldToFinalPoint(double WorldX, double WorldY) const
{
    if (!FHasGraphics)
        return {};
    const QPointF pt = FTransform.map(QPointF(WorldX, WorldY));
    return QPoint(RoundHalfEven(pt.x()), RoundHalfEven(pt.y()));
}

// The exact point is rounded here with saturation, unlike FinalToWorldPoint, which rounds only in
// an integer world and stays in double.
void TGraphicObjectsDisplay::FinalToWorld(int FinalX, int FinalY, int& WorldX, int& WorldY) const
{
    const QPointF pt = FinalToWorldExact(FinalX, FinalY);
    WorldX = RoundHalfEven(pt.x());
    WorldY = RoundHalfEven(pt.y());
}

void TGraphicObjectsDisplay::FinalToWorld(int FinalX, int FinalY, float& WorldX,
                                          float& WorldY) const
{
    const QPointF pt = FinalToWorldExact(FinalX, FinalY);
    WorldX = f32(pt.x());
    WorldY = f32(pt.y());
}

// The centre is given in world units, like ZoomCenterX and ZoomCenterY, and nothing is stored from
// it.
void TGraphicObjectsDisplay::FinalToWorldParams(int FinalX, int FinalY, int& WorldX, int& WorldY,
                                                float zoom, int centerX, int centerY)
{
    const QPointF pt = FinalToWorldParamsExact(FinalX, FinalY, zoom, centerX, centerY);
    WorldX = RoundHalfEven(pt.x());
    WorldY = RoundHalfEven(pt.y());
}

void TGraphicObjectsDisplay::FinalToWorldParams(int FinalX, int FinalY, float& WorldX,
                                                float& WorldY, float zoom, float centerX,
                                                float centerY)
{
    const QPointF pt = FinalToWorldParamsExact(FinalX, FinalY, zoom, centerX, centerY);
    WorldX = f32(pt.x());
    WorldY = f32(pt.y());
}

void TGraphicObjectsDisplay::WorldToFinal(int WorldX, int WorldY, int& FinalX, int& FinalY) const
{
    const QPoint pt = WorldToFinalPoint(WorldX, WorldY);
    FinalX = pt.x();
    FinalY = pt.y();
}

void TGraphicObjectsDisplay::WorldToFinal(float WorldX, float WorldY, int& FinalX,
                                          int& FinalY) const
{
    const QPoint pt = WorldToFinalPoint(WorldX, WorldY);
    FinalX = pt.x();
    FinalY = pt.y();
}

} // namespace GraphicObjects
