// The DXF reader: the sanitized group stream goes through dxflib, whose
// callbacks build block-local primitives; blocks are then expanded into model
// space with bounded depth and count, colours resolved (BYLAYER, BYBLOCK) and
// the extents measured.
#include "graphics/Opendwgd_DxfModel.h"
#include "platform/base/Cp1252.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringDecoder>
#include <QTransform>

#include <cmath>
#include <map>
#include <new>
#include <sstream>
#include <utility>

namespace Opendwgd {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int MaxTextChars = 256;
// Counts block placements over the whole expansion, one for each array cell, so nested inserts
// that multiply each other still end.
constexpr long MaxInsertVisits = 50000;
constexpr int MaxArrayCells = 10000;
// Texts are turned into glyph outlines; a drawing keeps at most this many.
constexpr int MaxTexts = 20000;

// An INSERT as read, before its block is looked up. The colour stays raw (256 BYLAYER, 0 BYBLOCK),
// the angle is in radians, and the layer and block names are upper-cased to match the map keys.
struct TInsertRef {
    std::string name;
    std::string layer;
    int color = 256;
    TAffine placement; // without array offset
    double angle = 0;
    bool flip = false;
    TAdPoint ip;
    double sx = 1, sy = 1;
    int cols = 1, rows = 1;
    double colSp = 0, rowSp = 0;
};

// Primitives and inserts share one list, so expansion meets them in file order and the model keeps
// the drawing order.
struct TItem {
    bool isInsert = false;
    TAdPrim prim;
    TInsertRef insert;
};

// The base point is subtracted on expansion, so it lands exactly on the insertion point of the
// INSERT.
struct TBlock {
    TAdPoint base;
    std::vector<TItem> items;
};

struct TLayer {
    int color = 7;
    bool visible = true;
};

// Folds ASCII letters only and leaves bytes of 0x80 and above as they are. Layer and block names
// pass through here both when stored and when referenced, which makes the lookups
// case-insensitive.
std::string upper(const std::string& s)
{
    std::string r = s;
    for (char& ch : r)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return r;
}

// NaN fails isfinite, and the 1e15 bound also rejects huge values that are still representable.
bool finite(double v) { return std::isfinite(v) && std::fabs(v) <= 1e15; }

QString decodeText(const std::string& s)
{
    const QByteArray bytes(s.data(), static_cast<qsizetype>(s.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Text that is not valid UTF-8 is decoded again as a whole in the single-byte code page. A
    // byte 0xE9 followed by a space, for instance, is no UTF-8 sequence and triggers this.
    if (utf8.hasError())
        text = talvex::Cp1252::decode(bytes);
    return text;
}

// Control codes of single-line texts (%%d, %%p, %%c, %%%) and \U+XXXX.
QString plainText(QString t)
{
    t.replace(QStringLiteral("%%d"), QStringLiteral("°"), Qt::CaseInsensitive);
    t.replace(QStringLiteral("%%p"), QStringLiteral("±"), Qt::CaseInsensitive);
    t.replace(QStringLiteral("%%c"), QStringLiteral("Ø"), Qt::CaseInsensitive);
    // Underline and overline toggles have no counterpart in the glyph outlines, so they are
    // dropped.
    t.replace(QStringLiteral("%%u"), QString(), Qt::CaseInsensitive);
    t.replace(QStringLiteral("%%o"), QString(), Qt::CaseInsensitive);
    t.replace(QStringLiteral("%%%"), QStringLiteral("%"));
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        // The escape takes seven characters, hence i + 6 must still be a valid index. "\U+00B0"
        // gives code 176, and i += 6 plus the loop's own step moves past it. Zero, surrogates and
        // higher codes are not converted and remain as written.
        if (t[i] == QLatin1Char('\\') && i + 6 < t.size()
            && t.mid(i, 3).compare(QStringLiteral("\\U+"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const uint code = t.mid(i + 3, 4).toUInt(&ok, 16);
            if (ok && code > 0 && code < 0xD800) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += t[i];
    }
    // The cut comes after the replacements, so it counts resulting UTF-16 units and not the
    // characters of the codes.
    return out.left(MaxTextChars);
}

// Lines of a multi-line text with its formatting codes removed.
QStringList mtextLines(const QString& t)
{
    // One pass removes the formatting codes and splits at \P; the codes shared with single-line
    // texts are left to plainText at the end. At least one line is returned, possibly empty, and
    // addMText relies on this when it computes lines.size() - 1.
    QStringList lines;
    QString cur;
    for (int i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            continue;
        // A lone backslash at the very end has no code letter after it and is kept as a character.
        if (ch != QLatin1Char('\\') || i + 1 >= t.size()) {
            cur += ch;
            continue;
        }
        const QChar k = t[++i];
        switch (k.toLatin1()) {
        case 'P':
            lines << cur;
            cur.clear();
            break;
        case '~':
            cur += QLatin1Char(' ');
            break;
        case '\\':
        case '{':
        case '}':
            cur += k;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            break;
        case 'S': {
            // Stacked fraction: "\S1^2;" becomes "1/2". Setting i to the semicolon lets the loop
            // step skip it. Without a semicolon the rest of the text is taken as the fraction and
            // the loop ends.
            const int semi = t.indexOf(QLatin1Char(';'), i);
            const QString frac = t.mid(i + 1, semi < 0 ? -1 : semi - i - 1);
            QString f = frac;
            f.replace(QLatin1Char('^'), QLatin1Char('/')).replace(QLatin1Char('#'), QLatin1Char('/'));
            cur += f;
            i = semi < 0 ? t.size() : semi;
            break;
        }
        case 'U':
            // The escape is put back unchanged, because plainText decodes \U+XXXX once the lines
            // are complete.
            cur += QLatin1Char('\\');
            cur += k;
            break;
        default: {
            // \f...; \H...; \W...; \Q...; \T...; \A...; \C...; \p...;
            const int semi = t.indexOf(QLatin1Char(';'), i);
            // Codes with an argument are skipped through their semicolon; if there is none, the
            // remaining text is discarded. Letters outside Latin-1 also arrive here, since
            // toLatin1 gives 0 for them.
            i = semi < 0 ? t.size() : semi;
            break;
        }
        }
        // This triggers right after the 65th line is stored, when cur is empty, so the result has
        // at most 66 lines.
        if (lines.size() > 64)
            break;
    }
    lines << cur;
    for (QString& l : lines)
        l = plainText(l);
    return lines;
}

// Metrics are taken once at 100 pixels and used as ratios to the cap height, because text heights
// in the drawing are treated as cap heights.
struct TextFont {
    QFont font;
    double capHeight = 1;
    double descent = 0;
    TextFont()
    {
        font = QFont(QStringLiteral("Liberation Sans"));
        font.setPixelSize(100);
        font.setStyleStrategy(QFont::PreferOutline);
        const QFontMetricsF fm(font);
        // The fallback keeps the later divisions by capHeight away from zero.
        capHeight = fm.capHeight() > 0 ? fm.capHeight() : 72;
        descent = fm.descent();
    }
    double advance(const QString& s) const { return QFontMetricsF(font).horizontalAdvance(s); }
};

const TextFont& textFont()
{
    // Built on first use, so a drawing without texts never loads a font.
    static const TextFont f;
    return f;
}

// Glyph outlines of one line of text, baseline at the origin, cap height 1.
void addTextLine(const QString& text, const QTransform& toLocal, TAdPrim& prim)
{
    // A blank line adds no loops; a text made only of blank lines is then dropped by add() as
    // empty.
    if (text.trimmed().isEmpty())
        return;
    const TextFont& tf = textFont();
    QPainterPath path;
    path.addText(QPointF(0, 0), tf.font, text);
    const double s = 1.0 / tf.capHeight;
    // Qt applies the left factor first: glyphs are scaled to cap height 1 and turned upright, then
    // placed. With a cap height of 72, a point at y = -72 becomes y = 1, as font coordinates grow
    // downwards and drawing coordinates upwards.
    const QTransform glyph = QTransform(s, 0, 0, -s, 0, 0) * toLocal;
    const QList<QPolygonF> polys = path.toSubpathPolygons(glyph);
    for (const QPolygonF& poly : polys) {
        // Fewer than three points enclose no area.
        if (poly.size() < 3)
            continue;
        TAdPath loop;
        loop.closed = true;
        loop.nodes.reserve(static_cast<size_t>(poly.size()));
        for (const QPointF& p : poly) {
            TAdNode n;
            n.p = {p.x(), p.y()};
            loop.nodes.push_back(n);
        }
        prim.loops.push_back(std::move(loop));
    }
}

void transformPrim(TAdPrim& prim, const TAffine& m)
{
    for (TAdPath& path : prim.loops)
        for (TAdNode& n : path.nodes) {
            // An affine map of c + va cos t + vb sin t has the same form, so the centre takes the
            // full map, the axes only the linear part, and t0 and t1 stay valid even under
            // mirroring or unequal scales.
            if (n.arc) {
                n.c = m.map(n.c);
                n.va = m.linear(n.va);
                n.vb = m.linear(n.vb);
            } else {
                n.p = m.map(n.p);
            }
        }
}

bool primFinite(const TAdPrim& prim)
{
    // One bad node rejects the whole primitive. Expander tests after the transform, since nested
    // insert scales can push ordinary coordinates out of range.
    for (const TAdPath& path : prim.loops)
        for (const TAdNode& n : path.nodes) {
            if (n.arc) {
                if (!finite(n.c.x) || !finite(n.c.y) || !finite(n.va.x) || !finite(n.va.y) || !finite(n.vb.x)
                    || !finite(n.vb.y) || !finite(n.t0) || !finite(n.t1))
                    return false;
            } else if (!finite(n.p.x) || !finite(n.p.y)) {
                return false;
            }
        }
    return true;
}

TAdNode lineNode(double x, double y)
{
    TAdNode n;
    n.p = {x, y};
    return n;
}

TAdNode arcNode(TAdPoint c, double r, double t0, double t1)
{
    // A circular arc is a conic with perpendicular axes of equal length, so t is the ordinary
    // angle in radians.
    TAdNode n;
    n.arc = true;
    n.c = c;
    n.va = {r, 0};
    n.vb = {0, r};
    n.t0 = t0;
    n.t1 = t1;
    return n;
}

// The bulge b belongs to the segment that starts at this vertex. It is the tangent of a quarter of
// the arc's angle, positive for counterclockwise.
struct BulgeVertex {
    double x, y, b;
};

TAdPath bulgePath(const std::vector<BulgeVertex>& vs, bool closed)
{
    TAdPath path;
    path.closed = closed;
    if (vs.empty())
        return path;
    path.nodes.reserve(2 * vs.size() + 1);
    path.nodes.push_back(lineNode(vs[0].x, vs[0].y));
    // A closed path has one more segment, from the last vertex back to the first. The early return
    // for an empty list keeps size() - 1 from wrapping around.
    const size_t count = closed ? vs.size() : vs.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const BulgeVertex& a = vs[i];
        const BulgeVertex& b = vs[(i + 1) % vs.size()];
        const double cx = b.x - a.x, cy = b.y - a.y;
        const double d = std::hypot(cx, cy);
        // Coinciding vertices would divide by d = 0 below; these segments, and those without a
        // usable bulge, become lines.
        if (a.b == 0 || d == 0 || !std::isfinite(a.b)) {
            path.nodes.push_back(lineNode(b.x, b.y));
            continue;
        }
        // The centre lies on the chord's perpendicular at signed distance h, so a clockwise arc
        // gets it on the other side. From (0, 0) to (2, 0) with bulge 1, theta is pi, r = 1, h is
        // about 0 and the centre (1, 0); the arc runs from pi to 2 pi, below the chord.
        const double theta = 4 * std::atan(a.b);
        const double r = d / (2 * std::sin(std::fabs(theta) / 2));
        const double h = d / (2 * std::tan(theta / 2));
        const TAdPoint centre{(a.x + b.x) / 2 - cy / d * h, (a.y + b.y) / 2 + cx / d * h};
        const double t0 = std::atan2(a.y - centre.y, a.x - centre.x);
        path.nodes.push_back(arcNode(centre, r, t0, t0 + theta));
        // The exact end vertex follows the arc, so rounding in its computed end does not carry
        // into the next segment.
        path.nodes.push_back(lineNode(b.x, b.y));
    }
    return path;
}

// Start and end angles of a hatch boundary arc or ellipse arc, swept in its
// own direction (a clockwise one mirrored) and never more than a full turn.
std::pair<double, double> hatchArcSweep(const DL_HatchEdgeData& e)
{
    // Angles are used as radians. Clockwise from 0 to pi/2 gives 0 to -pi/2; counterclockwise from
    // 3 pi/2 to pi/2 gives 3 pi/2 to 5 pi/2, a sweep of pi. Equal angles become a full turn.
    double t0 = e.angle1, t1 = e.angle2;
    if (!e.ccw) {
        t0 = -t0;
        t1 = -t1;
        while (t1 >= t0)
            t1 -= 2 * Pi;
    } else {
        while (t1 <= t0)
            t1 += 2 * Pi;
    }
    // The small tolerance leaves a full turn with rounding error untouched; longer sweeps are cut
    // to one turn in their direction.
    if (std::fabs(t1 - t0) > 2 * Pi + 1e-9)
        t1 = t0 + (t1 > t0 ? 2 * Pi : -2 * Pi);
    return {t0, t1};
}

// Collects parser callbacks into blocks and model, whichever FCurrent points to. Lines, arcs and
// texts are stored at once, whereas polylines and hatches arrive over several callbacks and are
// buffered until flushed. Names are kept unresolved, so Expander may run only after the whole
// stream was read and finish() was called.
class Reader : public DL_CreationAdapter {
public:
    Reader(const TAdReadHooks& hooks) : FHooks(hooks) {}

    std::map<std::string, TLayer> layers;
    std::map<std::string, TBlock> blocks;
    TBlock model;
    std::int16_t fillmode = 1;
    long itemCount = 0;

    void processCodeValuePair(unsigned int, const std::string&) override {}

    void setVariableInt(const std::string& key, int value, int) override
    {
        if (key == "$FILLMODE")
            fillmode = value ? 1 : 0;
    }

    void addLayer(const DL_LayerData& d) override
    {
        const int color = getAttributes().getColor();
        TLayer l;
        // A negative colour number means the layer is switched off and its magnitude is still the
        // colour: -3 gives colour 3, invisible. Bit 1 of the flags marks a frozen layer, hidden as
        // well.
        l.color = std::abs(color) >= 1 && std::abs(color) <= 255 ? std::abs(color) : 7;
        l.visible = color >= 0 && !(d.flags & 1);
        layers[upper(d.name)] = l;
    }

    void addTextStyle(const DL_StyleData& d) override
    {
        if (!d.primaryFontFile.empty() && FHooks.examineShapeFile)
            FHooks.examineShapeFile(d.primaryFontFile);
    }

    void addBlock(const DL_BlockData& d) override
    {
        // Addresses of std::map elements survive later insertions, so FCurrent stays valid while
        // other blocks are added. A block defined twice keeps only the last contents.
        FCurrent = &blocks[upper(d.name)];
        FCurrent->items.clear();
        FCurrent->base = {d.bpx, d.bpy};
    }

    void endBlock() override { FCurrent = &model; }

    void addLine(const DL_LineData& d) override
    {
        TAdPrim p = startPrim(apkStroke);
        TAdPath path;
        path.nodes = {lineNode(d.x1, d.y1), lineNode(d.x2, d.y2)};
        p.loops.push_back(std::move(path));
        // Lines are given in world coordinates, so a negative extrusion does not mirror them.
        add(std::move(p), false);
    }

    void addArc(const DL_ArcData& d) override
    {
        double t0 = d.angle1 * Pi / 180, t1 = d.angle2 * Pi / 180;
        // Keeps the sweep positive: 350 to 10 degrees becomes 350 to 370. Equal angles give a full
        // circle.
        while (t1 <= t0)
            t1 += 2 * Pi;
        TAdPrim p = startPrim(apkStroke);
        TAdPath path;
        path.nodes.push_back(arcNode({d.cx, d.cy}, std::fabs(d.radius), t0, t1));
        p.loops.push_back(std::move(path));
        add(std::move(p), true);
    }

    void addCircle(const DL_CircleData& d) override
    {
        TAdPrim p = startPrim(apkStroke);
        TAdPath path;
        path.closed = true;
        path.nodes.push_back(arcNode({d.cx, d.cy}, std::fabs(d.radius), 0, 2 * Pi));
        p.loops.push_back(std::move(path));
        add(std::move(p), true);
    }

    void addEllipse(const DL_EllipseData& d) override
    {
        if (!std::isfinite(d.angle1) || !std::isfinite(d.angle2))
            return;
        // Both values are reduced before use: 5 to 1 gives fmod(-4) = -4, then a sweep of about
        // 2.28. A range of 0 to 2 pi reduces to 0 and is taken as the full ellipse.
        const double t0 = std::fmod(d.angle1, 2 * Pi);
        double sweep = std::fmod(d.angle2 - d.angle1, 2 * Pi);
        if (sweep < 0)
            sweep += 2 * Pi;
        if (sweep <= 1e-12)
            sweep = 2 * Pi;
        const double t1 = t0 + sweep;
        // Centre and major axis are in world coordinates, so the extrusion only reverses the minor
        // axis, which is the normal crossed with the major axis. For the same reason add() gets
        // false.
        const double z = extrusionZ() < 0 ? -1 : 1;
        TAdNode n;
        n.arc = true;
        n.c = {d.cx, d.cy};
        n.va = {d.mx, d.my};
        n.vb = {-d.my * d.ratio * z, d.mx * d.ratio * z};
        n.t0 = t0;
        n.t1 = t1;
        TAdPrim p = startPrim(apkStroke);
        TAdPath path;
        path.nodes.push_back(n);
        p.loops.push_back(std::move(path));
        add(std::move(p), false);
    }

    void addPolyline(const DL_PolylineData& d) override
    {
        // Stores a previous polyline that is still open before its buffers are reused.
        flushPolyline();
        FPolyOpen = true;
        FPolyClosed = (d.flags & 1) != 0;
        FPolyVertices.clear();
        // Attributes, paper space and extrusion are captured here, because by the time of the
        // flush the parser may already hold those of a later entity.
        FPolyPrim = startPrim(apkStroke);
        FPolyPaper = FPaper;
        FPolyFlip = extrusionZ() < 0;
        // Flags 8, 16 and 64 mark 3D polylines and meshes, whose vertices are in world coordinates
        // and must not be mirrored.
        FPoly3d = (d.flags & (8 | 16 | 64)) != 0;
    }

    void addVertex(const DL_VertexData& d) override
    {
        // Vertices outside a polyline, and those beyond the limit, are ignored.
        if (FPolyOpen && FPolyVertices.size() < 100000)
            FPolyVertices.push_back({d.x, d.y, d.bulge});
    }

    void endSequence() override { flushPolyline(); }

    void addTrace(const DL_TraceData& d) override { addQuad(d.x, d.y); }
    void addSolid(const DL_SolidData& d) override { addQuad(d.x, d.y); }

    void addText(const DL_TextData& d) override
    {
        const QString text = plainText(decodeText(d.text));
        // Written as !(height > 0) so that NaN is refused too. FTexts is shared with addMText, and
        // texts refused by the first two tests do not count.
        if (text.isEmpty() || !(d.height > 0) || ++FTexts > MaxTexts)
            return;
        const double h = d.height;
        const double xs = d.xScaleFactor > 0 ? d.xScaleFactor : 1;
        const TextFont& tf = textFont();
        // Width in drawing units: an advance of 144 at cap height 72 is 2, times height 5 gives
        // 10.
        const double w = tf.advance(text) / tf.capHeight * h * xs;
        // Justified texts are placed by their second point; only plain left-baseline texts use the
        // first.
        const bool aligned = d.hJustification != 0 || d.vJustification != 0;
        const double ax = aligned ? d.apx : d.ipx, ay = aligned ? d.apy : d.ipy;
        double ox = 0, oy = 0;
        // The offsets move the baseline start within the text's own frame. A right-justified,
        // top-aligned text of width 10 and height 2 gets ox = -10 and oy = -2.
        switch (d.hJustification) {
        case 1: case 4: ox = -w / 2; break;
        case 2: ox = -w; break;
        default: break;
        }
        if (d.hJustification == 3 || d.hJustification == 5) {
            ox = 0; // aligned and fit: from the first point
        }
        switch (d.vJustification) {
        case 1: oy = tf.descent / tf.capHeight * h; break;
        case 2: oy = -h / 2; break;
        case 3: oy = -h; break;
        default: break;
        }
        // Horizontal mode 4 centres on the point in both directions, so it overrides the vertical
        // choice.
        if (d.hJustification == 4)
            oy = -h / 2;
        double angle = d.angle; // the parser gives texts' angles in radians
        // These two modes take their direction from the line between the two points, not from the
        // stored angle.
        if (d.hJustification == 3 || d.hJustification == 5)
            angle = std::atan2(d.apy - d.ipy, d.apx - d.ipx);
        const double bx = (d.hJustification == 3 || d.hJustification == 5) ? d.ipx : ax;
        const double by = (d.hJustification == 3 || d.hJustification == 5) ? d.ipy : ay;
        // Each QTransform call acts before the earlier ones on a point: scale first, then the
        // offset, the rotation and the move. The offset therefore turns with the text.
        QTransform local;
        local.translate(bx, by);
        local.rotate(angle * 180 / Pi);
        local.translate(ox, oy);
        local.scale(h * xs, h);
        TAdPrim p = startPrim(apkText);
        addTextLine(text, local, p);
        add(std::move(p), true);
    }

    void addMTextChunk(const std::string& text) override
    {
        if (FMTextChunks.size() < 64 * 1024)
            FMTextChunks += text;
    }

    void addMText(const DL_MTextData& d) override
    {
        // Chunks are joined before decoding, since a multi-byte character may be split between two
        // of them.
        const QString raw = decodeText(FMTextChunks + d.text);
        // Cleared before the early return, so a refused text does not leak into the next one.
        FMTextChunks.clear();
        if (!(d.height > 0) || ++FTexts > MaxTexts)
            return;
        const QStringList lines = mtextLines(raw);
        const TextFont& tf = textFont();
        const double h = d.height;
        // At factor 1 the baselines lie 5/3 of the text height apart: 5 units for height 3.
        const double spacing = h * 5.0 / 3.0 * (d.lineSpacingFactor > 0 ? d.lineSpacingFactor : 1);
        double angle = d.angle * Pi / 180;
        if (d.dirx != 0 || d.diry != 0)
            angle = std::atan2(d.diry, d.dirx);
        // Points 1 to 9 run row by row from the top left: 6 gives column 2, row 1, which is right
        // and middle.
        const int attach = d.attachmentPoint >= 1 && d.attachmentPoint <= 9 ? d.attachmentPoint : 1;
        const int col = (attach - 1) % 3, row = (attach - 1) / 3;
        // From the top of the first line to the last baseline. Two lines of height 3 give 8; in
        // the middle row the first baseline is at 4 - 3 = 1 and the second at -4, so the text
        // spans 4 to -4.
        const double total = h + spacing * (lines.size() - 1);
        double top = 0; // y of the first baseline, relative to the attachment point
        if (row == 0)
            top = -h;
        else if (row == 1)
            top = total / 2 - h;
        else
            top = total - h;
        TAdPrim p = startPrim(apkText);
        for (int i = 0; i < lines.size(); ++i) {
            const double w = tf.advance(lines[i]) / tf.capHeight * h;
            const double ox = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
            QTransform local;
            local.translate(d.ipx, d.ipy);
            local.rotate(angle * 180 / Pi);
            local.translate(ox, top - spacing * i);
            local.scale(h, h);
            addTextLine(lines[i], local, p);
        }
        add(std::move(p), true);
    }

    void addInsert(const DL_InsertData& d) override
    {
        TItem item;
        item.isInsert = true;
        TInsertRef& r = item.insert;
        // Only the name is stored, so an insert may precede the definition of its block.
        r.name = upper(d.name);
        r.layer = upper(getAttributes().getLayer());
        r.color = getAttributes().getColor();
        r.ip = {d.ipx, d.ipy};
        r.sx = d.sx;
        r.sy = d.sy;
        r.angle = d.angle * Pi / 180;
        // A count of zero or less still places the block once.
        r.cols = std::clamp(d.cols, 1, 1000);
        r.rows = std::clamp(d.rows, 1, 1000);
        r.colSp = d.colSp;
        r.rowSp = d.rowSp;
        r.flip = extrusionZ() < 0;
        // A zero scale would collapse the block to a line or a point; paper space is not part of
        // the model.
        if (getAttributes().isInPaperSpace() || !finite(r.sx) || !finite(r.sy) || r.sx == 0 || r.sy == 0)
            return;
        // Inserts and primitives share this counter across the blocks and model space; past the
        // limit reading goes on but items are dropped.
        if (++itemCount > MaxPrimitives * 4L)
            return;
        FCurrent->items.push_back(std::move(item));
    }

    void addHatch(const DL_HatchData& d) override
    {
        flushHatch();
        FHatchOpen = true;
        // A hatch that is not solid is represented by the outline of its boundary only.
        FHatch = startPrim(d.solid ? apkFill : apkStroke);
    }

    void addHatchLoop(const DL_HatchLoopData&) override
    {
        if (!FHatchOpen)
            return;
        closeHatchLoop();
        FHatchLoop = TAdPath();
        FHatchLoop.closed = true;
    }

    void addHatchEdge(const DL_HatchEdgeData& e) override
    {
        if (!FHatchOpen || FHatchLoop.nodes.size() > 100000)
            return;
        auto& nodes = FHatchLoop.nodes;
        switch (e.type) {
        case 0: {
            std::vector<BulgeVertex> vs;
            for (const auto& v : e.vertices)
                if (v.size() >= 2)
                    vs.push_back({v[0], v[1], v.size() >= 3 ? v[2] : 0});
            // A polyline edge brings a complete loop; bulgePath, called as closed, returns it to
            // its first vertex.
            TAdPath path = bulgePath(vs, true);
            nodes.insert(nodes.end(), path.nodes.begin(), path.nodes.end());
            break;
        }
        case 1:
            // Only the first edge needs its start point, as later ones continue from the end of
            // the previous node.
            if (nodes.empty())
                nodes.push_back(lineNode(e.x1, e.y1));
            nodes.push_back(lineNode(e.x2, e.y2));
            break;
        case 2: {
            const auto [t0, t1] = hatchArcSweep(e);
            nodes.push_back(arcNode({e.cx, e.cy}, std::fabs(e.radius), t0, t1));
            break;
        }
        case 3: {
            const auto [t0, t1] = hatchArcSweep(e);
            TAdNode n;
            n.arc = true;
            n.c = {e.cx, e.cy};
            n.va = {e.mx, e.my};
            n.vb = {-e.my * e.ratio, e.mx * e.ratio};
            n.t0 = t0;
            n.t1 = t1;
            nodes.push_back(n);
            break;
        }
        default:
            break;
        }
    }

    void endEntity() override
    {
        // The hatch is complete once its entity ends; for other entities this does nothing.
        flushHatch();
    }

    void finish()
    {
        // Must run after parsing and before expansion, or a polyline or hatch still buffered would
        // be missing from the model.
        flushPolyline();
        flushHatch();
    }

private:
    double extrusionZ()
    {
        const double* dir = getExtrusion() ? getExtrusion()->getDirection() : nullptr;
        return dir ? dir[2] : 1;
    }

    TAdPrim startPrim(TAdPrimKind kind)
    {
        TAdPrim p;
        p.kind = kind;
        p.layer = upper(getAttributes().getLayer());
        p.color = getAttributes().getColor();
        // Besides filling the primitive this sets FPaper, which add() reads, so startPrim must
        // come before the matching add().
        FPaper = getAttributes().isInPaperSpace();
        return p;
    }

    // ocs: the entity lies in its object coordinate system (mirrored in x
    // under the extrusion (0, 0, -1)).
    void add(TAdPrim p, bool ocs)
    {
        if (FPaper || p.loops.empty())
            return;
        // Negating x maps the mirrored object system to world coordinates; arc parameters are
        // unaffected, as transformPrim only changes the axes.
        if (ocs && extrusionZ() < 0)
            transformPrim(p, TAffine{-1, 0, 0, 1, 0, 0});
        if (++itemCount > MaxPrimitives * 4L)
            return;
        TItem item;
        item.prim = std::move(p);
        FCurrent->items.push_back(std::move(item));
    }

    void addQuad(const double* x, const double* y)
    {
        TAdPrim p = startPrim(apkFill);
        TAdPath path;
        path.closed = true;
        // Solids list their corners as 1, 2, 4, 3.
        for (int k : {0, 1, 3, 2})
            path.nodes.push_back(lineNode(x[k], y[k]));
        p.loops.push_back(std::move(path));
        add(std::move(p), true);
    }

    void flushPolyline()
    {
        if (!FPolyOpen)
            return;
        FPolyOpen = false;
        // A single vertex is kept only when closed, where bulgePath yields two coinciding nodes.
        if (FPolyVertices.size() < 2 && !(FPolyVertices.size() == 1 && FPolyClosed))
            return;
        FPolyPrim.loops.push_back(bulgePath(FPolyVertices, FPolyClosed));
        FPolyVertices.clear();
        TAdPrim p = std::move(FPolyPrim);
        if (FPolyPaper)
            return;
        if (FPolyFlip && !FPoly3d)
            transformPrim(p, TAffine{-1, 0, 0, 1, 0, 0});
        if (p.loops.empty() || ++itemCount > MaxPrimitives * 4L)
            return;
        TItem item;
        item.prim = std::move(p);
        FCurrent->items.push_back(std::move(item));
    }

    void closeHatchLoop()
    {
        if (FHatchLoop.nodes.size() >= 1)
            FHatch.loops.push_back(std::move(FHatchLoop));
        // The moved-from loop is reset, so the next edges start from a known empty state.
        FHatchLoop = TAdPath();
    }

    void flushHatch()
    {
        if (!FHatchOpen)
            return;
        FHatchOpen = false;
        closeHatchLoop();
        add(std::move(FHatch), true);
        FHatch = TAdPrim();
    }

    const TAdReadHooks& FHooks;
    // Model space is the target outside a BLOCK definition, both at the start and after
    // endBlock().
    TBlock* FCurrent = &model;
    bool FPaper = false;
    std::string FMTextChunks;
    int FTexts = 0;
    bool FPolyOpen = false, FPolyClosed = false, FPolyPaper = false, FPolyFlip = false, FPoly3d = false;
    std::vector<BulgeVertex> FPolyVertices;
    TAdPrim FPolyPrim;
    bool FHatchOpen = false;
    TAdPrim FHatch;
    TAdPath FHatchLoop;
};

void extendExtents(TAdModel& m, TAdPoint p)
{
    // The first point sets the box outright; otherwise the initial zeros would pull the origin
    // into the extents.
    if (m.empty) {
        m.minX = m.maxX = p.x;
        m.minY = m.maxY = p.y;
        m.empty = false;
        return;
    }
    m.minX = std::min(m.minX, p.x);
    m.maxX = std::max(m.maxX, p.x);
    m.minY = std::min(m.minY, p.y);
    m.maxY = std::max(m.maxY, p.y);
}

// Widens the extents by a primitive as it enters the model, while its nodes
// are still in cache (a pass over the whole model afterwards would read them
// all again).
void extendExtents(TAdModel& model, const TAdPrim& p)
{
    for (const TAdPath& path : p.loops)
        for (const TAdNode& n : path.nodes) {
            if (!n.arc) {
                extendExtents(model, n.p);
                continue;
            }
            // The ends and the turning points of x and y inside the sweep.
            auto at = [&](double t) {
                extendExtents(model, {n.c.x + n.va.x * std::cos(t) + n.vb.x * std::sin(t),
                                      n.c.y + n.va.y * std::cos(t) + n.vb.y * std::sin(t)});
            };
            at(n.t0);
            at(n.t1);
            const double lo = std::min(n.t0, n.t1), hi = std::max(n.t0, n.t1);
            // x and y turn at atan2(vb, va) of their component plus multiples of pi; t starts at
            // the first one not below lo. For a quarter circle from 0 to pi/2 that is 0 for x and
            // pi/2 for y. A full turn holds at most three per axis, so four steps suffice.
            for (double base : {std::atan2(n.vb.x, n.va.x), std::atan2(n.vb.y, n.va.y)}) {
                double t = base + std::ceil((lo - base) / Pi) * Pi;
                for (int k = 0; k < 4 && t <= hi; ++k, t += Pi)
                    at(t);
            }
        }
}

// Walks the item tree depth first, composing transforms and resolving inherited layers and
// colours. It moves the loops out of the reader's model space, so it can run only once per Reader.
class Expander {
public:
    Expander(Reader& r, TAdModel& m) : FReader(r), FModel(m) {}

    // Model space is expanded once, so its primitives are moved, not copied
    // (a block's are copied for each insert).
    void run() { expand(FReader.model, TAffine(), 0, "0", 7); }

private:
    const TLayer& layer(const std::string& name) const
    {
        // An undefined layer counts as visible with colour 7.
        static const TLayer none;
        auto it = FReader.layers.find(name);
        return it == FReader.layers.end() ? none : it->second;
    }

    int resolve(int color, const std::string& layerName, int parentColor) const
    {
        if (color == 256)
            return layer(layerName).color;
        // BYBLOCK takes the already resolved colour of the enclosing insert, so it passes through
        // several levels; in model space it ends as 7.
        if (color == 0)
            return parentColor;
        return color >= 1 && color <= 255 ? color : 7;
    }

    void expand(TBlock& block, const TAffine& m, int depth, const std::string& parentLayer, int parentColor)
    {
        const bool movable = &block == &FReader.model;
        for (TItem& item : block.items) {
            if (static_cast<int>(FModel.prims.size()) >= MaxPrimitives || FVisits > MaxInsertVisits)
                return;
            if (!item.isInsert) {
                // Items on layer "0" inside a block take the layer of the insert, for both
                // visibility and BYLAYER colour.
                const std::string lname = (depth > 0 && item.prim.layer == "0") ? parentLayer : item.prim.layer;
                if (!layer(lname).visible)
                    continue;
                TAdPrim p;
                p.kind = item.prim.kind;
                if (movable)
                    p.loops = std::move(item.prim.loops);
                else
                    p.loops = item.prim.loops;
                p.color = resolve(item.prim.color, lname, parentColor);
                transformPrim(p, m);
                if (primFinite(p)) {
                    extendExtents(FModel, p);
                    FModel.prims.push_back(std::move(p));
                }
                continue;
            }
            const TInsertRef& r = item.insert;
            // Also ends blocks that insert themselves, directly or through others.
            if (depth >= MaxBlockDepth)
                continue;
            auto it = FReader.blocks.find(r.name);
            if (it == FReader.blocks.end())
                continue;
            const std::string lname = (depth > 0 && r.layer == "0") ? parentLayer : r.layer;
            // A hidden insert hides the whole block, even parts on visible layers.
            if (!layer(lname).visible)
                continue;
            const int color = resolve(r.color, lname, parentColor);
            TBlock& child = it->second;
            const double ca = std::cos(r.angle), sa = std::sin(r.angle);
            int cells = 0;
            for (int row = 0; row < r.rows; ++row)
                for (int col = 0; col < r.cols; ++col) {
                    if (++cells > MaxArrayCells || ++FVisits > MaxInsertVisits)
                        return;
                    // flip . T(ip) . R(angle) . T(offset) . S(sx, sy) . T(-base)
                    TAffine local;
                    // Array spacing is rotated but not scaled. With angle 90 degrees, ip (10, 0)
                    // and colSp 5, column 1 lands at (10, 5). For sx = 2 and base (1, 0), f = 5 -
                    // 2 = 3, which puts the base point back at y = 2 + 3 = 5.
                    const double ox = col * r.colSp, oy = row * r.rowSp;
                    local.a = ca * r.sx;
                    local.b = sa * r.sx;
                    local.c = -sa * r.sy;
                    local.d = ca * r.sy;
                    const double tx = ca * ox - sa * oy + r.ip.x, ty = sa * ox + ca * oy + r.ip.y;
                    local.e = tx - (local.a * child.base.x + local.c * child.base.y);
                    local.f = ty - (local.b * child.base.x + local.d * child.base.y);
                    // The mirror applies to the finished placement, insertion point included, as
                    // that point lies in the object system too.
                    if (r.flip)
                        local = TAffine{-1, 0, 0, 1, 0, 0}.after(local);
                    expand(child, m.after(local), depth + 1, lname, color);
                }
        }
    }

    Reader& FReader;
    TAdModel& FModel;
    long FVisits = 0;
};

} // namespace

void FlattenArc(const TAdNode& n, double pixelRadius, std::vector<TAdPoint>& out)
{
    const double sweep = n.t1 - n.t0;
    int steps = 8;
    if (pixelRadius > 0.5 && std::isfinite(pixelRadius)) {
        // Picks the step whose chord strays a quarter of a pixel from the arc. At radius 100 it is
        // about 0.1414, so a full turn takes 45 steps. Tiny or non-finite radii keep the default
        // of 8.
        const double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / pixelRadius));
        if (step > 0)
            steps = static_cast<int>(std::ceil(std::fabs(sweep) / step));
    }
    steps = std::clamp(steps, 4, 720);
    // Both ends are included, so steps + 1 points are appended; what out already holds is kept.
    for (int i = 0; i <= steps; ++i) {
        const double t = n.t0 + sweep * i / steps;
        const double ct = std::cos(t), st = std::sin(t);
        out.push_back({n.c.x + n.va.x * ct + n.vb.x * st, n.c.y + n.va.y * ct + n.vb.y * st});
    }
}

TAdError ReadDxf(const QByteArray& bytes, const QString& fileName, const TAdReadHooks& hooks, TAdModel& model)
{
    model = TAdModel();
    model.fileName = fileName;
    // Tested before sanitizing, so a DWG file is reported as such and not as damaged data.
    if (IsDwgHeader(bytes))
        return adeDwgFormat;
    try {
        bool ok = false;
        std::vector<std::pair<std::string, std::string>> xrefs;
        std::string clean = SanitizeDxf(bytes, &ok, &xrefs);
        if (!ok)
            return adeBadData;
        if (hooks.badXref)
            for (const auto& [name, path] : xrefs)
                hooks.badXref(name, path);
        Reader reader(hooks);
        std::istringstream stream(std::move(clean));
        DL_Dxf dxf;
        if (!dxf.in(stream, &reader))
            return adeBadData;
        // The order matters: finish() stores the buffered entities, and only then does the
        // expansion consume the reader's blocks.
        reader.finish();
        model.fillmode = reader.fillmode;
        Expander(reader, model).run();
    } catch (const std::bad_alloc&) {
        // Drops a half-filled model, file name included, so the caller does not see partial
        // contents after an exception.
        model = TAdModel();
        return adeNoMemory;
    } catch (...) {
        model = TAdModel();
        return adeBadData;
    }
    if (model.empty)
        model.minX = model.minY = model.maxX = model.maxY = 0;
    return adeNone;
}

} // namespace Opendwgd
