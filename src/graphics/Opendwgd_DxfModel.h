#pragma once
// The drawing model of the library: paths of lines and conic arcs in model
// space, with their resolved colour index, and the DXF reader that builds it.
#include "graphics/Opendwgd.h"

#include <QByteArray>
#include <functional>
#include <string>
#include <vector>

namespace Opendwgd {

struct TAffine {
    // x' = a x + c y + e, y' = b x + d y + f
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    TAdPoint map(TAdPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    TAdPoint linear(TAdPoint v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this after inner: p -> this(inner(p))
    TAffine after(const TAffine& in) const
    {
        TAffine r;
        r.a = a * in.a + c * in.b;
        r.b = b * in.a + d * in.b;
        r.c = a * in.c + c * in.d;
        r.d = b * in.c + d * in.d;
        r.e = a * in.e + c * in.f + e;
        r.f = b * in.e + d * in.f + f;
        return r;
    }
};

// A node of a path: a line to p, or the conic arc c + a cos t + b sin t for
// t from t0 to t1 (joined to the previous node by a line).
struct TAdNode {
    bool arc = false;
    TAdPoint p;
    TAdPoint c, va, vb;
    double t0 = 0, t1 = 0;
};

struct TAdPath {
    std::vector<TAdNode> nodes;
    bool closed = false;
};

enum TAdPrimKind : std::uint8_t { apkStroke, apkFill, apkText };

struct TAdPrim {
    TAdPrimKind kind = apkStroke;
    int color = 7;           // raw (0 BYBLOCK, 256 BYLAYER) in blocks; resolved in the model
    std::string layer;       // only while building
    std::vector<TAdPath> loops;
};

struct TAdModel {
    std::vector<TAdPrim> prims; // model space, colours resolved 1..255
    double minX = 0, minY = 0, maxX = 0, maxY = 0; // extents; all 0 when empty
    bool empty = true;
    std::int16_t fillmode = 1;
    QString fileName;
};

// Hooks the reader calls while loading (shape files, missing references).
struct TAdReadHooks {
    std::function<void(const std::string& fontFile)> examineShapeFile;
    std::function<void(const std::string& name, const std::string& path)> badXref;
};

// Reads a DXF drawing from bytes into model; returns adeNone or the error.
TAdError ReadDxf(const QByteArray& bytes, const QString& fileName, const TAdReadHooks& hooks, TAdModel& model);
// True when the bytes begin with a DWG header ("AC10..", "AC1.", "AC2.").
bool IsDwgHeader(const QByteArray& bytes);
// Bounded, canonical group stream handed to the DXF parser; an empty result
// means the input is damaged; xrefs receives the external references
// (block name, path).  Exposed for tests.
std::string SanitizeDxf(const QByteArray& bytes, bool* ok,
                        std::vector<std::pair<std::string, std::string>>* xrefs = nullptr);

// Samples a node's arc into points (at least 2 for a non-empty sweep).
void FlattenArc(const TAdNode& n, double pixelRadius, std::vector<TAdPoint>& out);

} // namespace Opendwgd
