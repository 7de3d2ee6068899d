// The bounded front of the DXF reader.  The parser underneath trusts its
// input (vertex counts allocate arrays, values before the first vertex index
// them), so it only ever sees a canonical group stream rebuilt here: known
// sections and entity types, finite clamped numbers, counts recomputed from
// the data, short lines.
#include "graphics/Opendwgd_DxfModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>

namespace Opendwgd {

namespace {

// Longer text values are cut to this many bytes in GroupReader::read. The cut does not count as
// damage.
constexpr int MaxStringBytes = 1000;
// Limits the vertices taken from one LWPOLYLINE or from one polyline loop of a hatch. What lies
// beyond is dropped and the shape keeps the points read so far.
constexpr int MaxVertices = 100000;

// One code line and its value line. After GroupReader::read the code lies in 0 to 1071 and a
// numeric value has been reprinted from the parsed number, so later atoi or parse calls on numeric
// codes meet well-formed text.
struct Group {
    int code;
    std::string value;
};

enum class NumKind { String, Real, Int16, Int32, Bool };

// The code alone decides how a value is checked: 10 is a real, 70 a 16-bit integer, 90 a 32-bit
// one. Codes outside the listed ranges fall through to String, so their text is accepted unparsed,
// while a numeric code with unreadable text makes the stream damaged.
NumKind kindOf(int code)
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239)
        || (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
        return NumKind::Real;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289)
        || (code >= 370 && code <= 389) || (code >= 400 && code <= 409))
        return NumKind::Int16;
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459)
        || (code >= 1060 && code <= 1071))
        return NumKind::Int32;
    if (code >= 290 && code <= 299)
        return NumKind::Bool;
    return NumKind::String;
}

// Returns a view into the caller's text, so the result lives no longer than that text. A carriage
// return is removed at the back but not at the front.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Returns false and leaves out untouched when the text is empty or not wholly a number, such as
// "1.5x". A number of excessive size is clamped instead of refused, so out is finite on success.
bool parseReal(std::string_view s, double& out)
{
    s = trim(s);
    // from_chars accepts a leading minus but no leading plus.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small: the sign decides the clamp.
        v = (s.front() == '-') ? -MaxCoordinate : MaxCoordinate;
        // The error is the same for overflow and underflow, so the exponent's sign tells them
        // apart: "-1e999" becomes -MaxCoordinate, while "1e-999" becomes 0.
        const auto e = s.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-')
            v = 0;
    } else if (ec != std::errc() || ptr != s.data() + s.size()) {
        return false;
    }
    // This has to come before the clamp: comparisons with NaN are false, so std::clamp would hand
    // it through unchanged.
    if (std::isnan(v))
        v = 0;
    out = std::clamp(v, -MaxCoordinate, MaxCoordinate);
    return true;
}

// Parses an integer and clamps it to lo..hi, so "70000" read with the 16-bit limits gives 32767.
// Returns false, with out untouched, when the text is no number at all.
bool parseInt(std::string_view s, long long lo, long long hi, long long& out)
{
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // The number does not even fit a long long, so its sign picks the limit.
        v = s.front() == '-' ? lo : hi;
    } else if (ec != std::errc()) {
        return false;
    } else if (ptr != s.data() + s.size()) {
        // Some writers add a fraction to integer groups.
        double d = 0;
        if (!parseReal(s, d))
            return false;
        // The clamp precedes the cast because converting a double outside the integer's range is
        // undefined. The cast truncates: for "3.7" from_chars stops at the point, parseReal gives
        // 3.7 and the result is 3; "1e3" gives 1000 the same way.
        v = static_cast<long long>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
    }
    out = std::clamp(v, lo, hi);
    return true;
}

// to_chars writes the shortest text that reads back as the same double and ignores the locale, so
// the decimal separator is a point whatever the user's settings.
std::string realText(double v)
{
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc())
        return "0";
    return std::string(buf, ptr);
}

// Reads the groups one by one, each value in canonical form, so that only
// one record at a time is held.  The stream is damaged when a group is not
// within bounds or the first one is not a code 0; it ends after EOF.
class GroupReader {
public:
    // Keeps pointers into the array's data, so the array must outlive the reader and stay
    // unmodified.
    explicit GroupReader(const QByteArray& bytes) : p(bytes.constData()), end(p + bytes.size()) {}

    // The next group, or false at the end of the stream or on damage.
    bool next(Group& g)
    {
        // Once done is set, by the end, by damage or by EOF, further calls return false without
        // touching the input.
        if (done)
            return false;
        if (!read(g)) {
            done = true;
            return false;
        }
        // count rises before the code is judged, so a bad first group ends as damage and not as an
        // empty stream. Comments with code 999 are swallowed in read and may precede the first
        // code 0.
        if (count++ == 0 && g.code != 0)
            return fail();
        // The EOF group itself is still handed out; the call after it returns false.
        if (g.code == 0 && g.value == "EOF")
            done = true;
        return true;
    }
    // The stream was damaged, or held no group at all.
    bool failed() const { return damaged || count == 0; }

private:
    // Returns false so that a caller can report damage and leave in one statement.
    bool fail()
    {
        damaged = done = true;
        return false;
    }

    // Returns false at the end of the input and for a line over MaxLineBytes, leaving p where it
    // was. The last line needs no newline.
    bool nextLine(std::string_view& line)
    {
        if (p >= end)
            return false;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = nl ? nl : end;
        if (stop - p > MaxLineBytes)
            return false;
        line = std::string_view(p, static_cast<size_t>(stop - p));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        p = nl ? nl + 1 : end;
        return true;
    }

    // Takes lines in pairs, code then value. The loop repeats just to pass over comments; other
    // pairs either return a group or fail.
    bool read(Group& g)
    {
        std::string_view codeLine, valueLine;
        while (nextLine(codeLine)) {
            if (trim(codeLine).empty() && p >= end)
                return false; // trailing blank line
            long long code = 0;
            // The parse limits lie outside the valid codes on purpose, because parseInt clamps:
            // "-5" becomes -1 and "99999999" becomes 1048576, and both are then refused. Limits of
            // 0 and 1071 would turn them into valid codes.
            if (!parseInt(codeLine, -1, 1 << 20, code) || code < 0 || code > 1071)
                return fail();
            // A code without a readable value line is damage, unlike a missing code line, which is
            // where a stream normally ends.
            if (!nextLine(valueLine))
                return fail();
            if (code == 999)
                continue; // comment
            std::string value(valueLine.data(), valueLine.size());
            // Zero bytes are removed before parsing, since code that reads the value as a C
            // string, as atoi does below, would stop at the first one.
            value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
            switch (kindOf(static_cast<int>(code))) {
            case NumKind::Real: {
                double v = 0;
                if (!parseReal(value, v))
                    return fail();
                value = realText(v);
                break;
            }
            case NumKind::Int16:
            // Booleans share the 16-bit range and are not reduced to 0 or 1.
            case NumKind::Bool: {
                long long v = 0;
                if (!parseInt(value, -32768, 32767, v))
                    return fail();
                value = std::to_string(v);
                break;
            }
            case NumKind::Int32: {
                long long v = 0;
                if (!parseInt(value, INT32_MIN, INT32_MAX, v))
                    return fail();
                value = std::to_string(v);
                break;
            }
            case NumKind::String:
                // These values are compared as names or used as keys, so padding must not matter.
                // Other strings, such as the text in codes 1 and 3, keep their spaces as content.
                if (code == 0 || code == 2 || code == 8 || code == 9)
                    value = std::string(trim(value));
                if (value.size() > static_cast<size_t>(MaxStringBytes))
                    value.resize(MaxStringBytes);
                break;
            }
            g.code = static_cast<int>(code);
            g.value = std::move(value);
            return true;
        }
        return false;
    }

    // The next unread byte; end is one past the last.
    const char* p;
    const char* end;
    long count = 0;
    bool done = false;
    bool damaged = false;
};

// Appends groups in the two-line form. It checks neither codes nor order, so callers must emit
// groups in the order the parser needs; values come from single input lines and hold no newline
// that could start a false group.
class Writer {
public:
    void put(int code, const std::string& value)
    {
        out += std::to_string(code);
        out += '\n';
        out += value;
        out += '\n';
    }
    void put(int code, double v) { put(code, realText(v)); }
    void putInt(int code, long long v) { put(code, std::to_string(v)); }
    std::string out;
};

// Groups carried over for entities of different types. The rebuilt LWPOLYLINE and HATCH write them
// straight after the type, ahead of their counts and geometry.
bool isCommon(int code)
{
    return code == 8 || code == 62 || code == 67 || code == 210 || code == 220 || code == 230;
}

bool inList(int code, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Groups kept for each entity type besides the common ones; nullptr drops it.
const std::initializer_list<int>* keptGroups(const std::string& type)
{
    // The lists are static because the function returns their addresses. LWPOLYLINE and HATCH have
    // none: SanitizeDxf rebuilds those before it asks here.
    static const std::initializer_list<int> line{10, 20, 30, 11, 21, 31};
    static const std::initializer_list<int> arc{10, 20, 30, 40, 50, 51};
    static const std::initializer_list<int> circle{10, 20, 30, 40};
    static const std::initializer_list<int> ellipse{10, 20, 30, 11, 21, 31, 40, 41, 42};
    static const std::initializer_list<int> polyline{66, 70, 10, 20, 30};
    static const std::initializer_list<int> vertex{10, 20, 30, 42, 70};
    static const std::initializer_list<int> text{10, 20, 30, 11, 21, 31, 40, 41, 50, 7, 1, 71, 72, 73};
    static const std::initializer_list<int> mtext{10, 20, 30, 11, 21, 31, 40, 41, 71, 72, 44, 50, 1, 3, 7};
    static const std::initializer_list<int> solid{10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33};
    // Code 66 is left out for INSERT, because the attribute records it announces are dropped as
    // unknown types and the SEQEND after them is dropped too, no polyline being open.
    static const std::initializer_list<int> insert{2, 10, 20, 30, 41, 42, 43, 50, 70, 71, 44, 45};
    // An empty list differs from nullptr: the type is known but brings no groups of its own.
    static const std::initializer_list<int> none{};
    if (type == "LINE")
        return &line;
    if (type == "ARC")
        return &arc;
    if (type == "CIRCLE")
        return &circle;
    if (type == "ELLIPSE")
        return &ellipse;
    if (type == "POLYLINE")
        return &polyline;
    if (type == "VERTEX")
        return &vertex;
    if (type == "SEQEND")
        return &none;
    if (type == "TEXT")
        return &text;
    if (type == "MTEXT")
        return &mtext;
    if (type == "SOLID" || type == "TRACE")
        return &solid;
    if (type == "INSERT")
        return &insert;
    return nullptr;
}

// Rebuilds the entity from its vertices. The declared count in code 90 is not read: a record that
// claims 1000000 vertices but holds two code 10 groups is written with 90 = 2.
void writeLwPolyline(Writer& w, std::span<const Group> rec)
{
    struct V {
        double x = 0, y = 0, b = 0;
    };
    // Code 10 opens a vertex, and a later 20 or 42 belongs to the newest one. Those that come
    // before the first 10 have no vertex to go to and are ignored.
    std::vector<V> vs;
    int flags = 0;
    // Points into rec, which stays unchanged until the entity is written.
    std::vector<const Group*> common;
    // Index 0 is the code 0 group with the entity's type.
    for (size_t i = 1; i < rec.size(); ++i) {
        const Group& g = rec[i];
        if (isCommon(g.code))
            common.push_back(&g);
        else if (g.code == 70)
            flags = std::atoi(g.value.c_str());
        else if (g.code == 10) {
            if (vs.size() >= static_cast<size_t>(MaxVertices))
                break;
            vs.push_back({});
            parseReal(g.value, vs.back().x);
        } else if (g.code == 20 && !vs.empty())
            parseReal(g.value, vs.back().y);
        else if (g.code == 42 && !vs.empty())
            parseReal(g.value, vs.back().b);
    }
    // Without vertices the entity is left out altogether, before anything is written.
    if (vs.empty())
        return;
    w.put(0, std::string("LWPOLYLINE"));
    for (const Group* g : common)
        w.put(g->code, g->value);
    w.putInt(90, static_cast<long long>(vs.size()));
    w.putInt(70, flags);
    for (const V& v : vs) {
        w.put(10, v.x);
        w.put(20, v.y);
        // A straight segment needs no 42, as a missing bulge means 0. The clamp keeps extreme
        // bulges out of the arc computation.
        if (v.b != 0)
            w.put(42, std::clamp(v.b, -1e6, 1e6));
    }
}

// Cursor over a hatch record's groups.
struct HatchCursor {
    std::span<const Group> rec;
    size_t i;
    // Includes the bounds check, so real and integer can be called at the end of the record and
    // just return false.
    bool at(int code) const { return i < rec.size() && rec[i].code == code; }
    // Consumes the group if its code matches; otherwise both cursor and v stay as they are. A
    // caller can thus preset a default and ignore the result for an optional group.
    bool real(int code, double& v)
    {
        if (!at(code))
            return false;
        parseReal(rec[i++].value, v);
        return true;
    }
    bool integer(int code, long long& v)
    {
        if (!at(code))
            return false;
        parseInt(rec[i++].value, INT32_MIN, INT32_MAX, v);
        return true;
    }
    // Stops on the matching group without consuming it, or at the end of the record.
    void skipTo(std::initializer_list<int> codes)
    {
        while (i < rec.size() && !inList(rec[i].code, codes))
            ++i;
    }
};

// Rebuilds a hatch: boundary loops only (no pattern lines, seeds or source
// references); spline edges become lines through their control points.
void writeHatch(Writer& w, std::span<const Group> rec)
{
    std::vector<const Group*> common;
    bool solid = false;
    std::string pattern;
    // The record's size stands for "not found".
    size_t first91 = rec.size();
    for (size_t i = 1; i < rec.size(); ++i) {
        if (rec[i].code == 91) {
            first91 = i;
            break;
        }
        if (isCommon(rec[i].code))
            common.push_back(&rec[i]);
        else if (rec[i].code == 70)
            solid = std::atoi(rec[i].value.c_str()) != 0;
        else if (rec[i].code == 2)
            pattern = rec[i].value;
    }
    if (first91 >= rec.size())
        return;
    HatchCursor c{rec, first91};
    long long loops = 0;
    c.integer(91, loops);
    // Loops collect here first, because their count has to be written ahead of them and is known
    // only when reading is finished.
    Writer body;
    int written = 0;
    // The declared number is just an upper limit: with 91 = 1000000 and two loops present, the
    // record runs out and written is 2.
    for (long long l = 0; l < loops && c.i < rec.size(); ++l) {
        long long flags = 0;
        // Once skipTo has stopped at a 75 there is no further loop, and this check ends the
        // reading.
        if (!c.integer(92, flags))
            break;
        // Bit 2 marks a loop stored as a polyline; without it the loop is a list of edges.
        if (flags & 2) {
            long long hasBulge = 0, closed = 1, n = 0;
            c.integer(72, hasBulge);
            c.integer(73, closed);
            if (!c.integer(93, n))
                break;
            Writer lw;
            long long count = 0;
            // A missing coordinate ends the loop but keeps the vertices before it, and count
            // replaces the declared n.
            for (long long k = 0; k < n && count < MaxVertices; ++k) {
                double x = 0, y = 0, b = 0;
                if (!c.real(10, x) || !c.real(20, y))
                    break;
                // Within a bulged loop the 42 may be absent for a vertex; b then stays 0 and is
                // still written, so the vertices have a uniform layout.
                if (hasBulge)
                    c.real(42, b);
                lw.put(10, x);
                lw.put(20, y);
                if (hasBulge)
                    lw.put(42, std::clamp(b, -1e6, 1e6));
                ++count;
            }
            if (count > 0) {
                // Clears bit 1 and keeps the polyline bit: flags of 7 become 6.
                body.putInt(92, (flags & ~1LL) | 2);
                body.putInt(72, hasBulge ? 1 : 0);
                body.putInt(73, closed ? 1 : 0);
                body.putInt(93, count);
                body.out += lw.out;
                // Zero source references, since the original ones are not copied.
                body.putInt(97, 0);
                ++written;
            }
        } else {
            long long n = 0;
            if (!c.integer(93, n))
                break;
            Writer ew;
            // Counts edges written, which can differ from the edges read because a spline turns
            // into several lines.
            long long count = 0;
            for (long long k = 0; k < n && count < MaxVertices; ++k) {
                long long type = 0;
                if (!c.integer(72, type))
                    break;
                double v[8] = {};
                long long ccw = 1;
                bool ok = true;
                if (type == 1) {
                    // The && chain consumes groups in this fixed order and stops at the first that
                    // is missing, so nothing is written for an incomplete edge.
                    ok = c.real(10, v[0]) && c.real(20, v[1]) && c.real(11, v[2]) && c.real(21, v[3]);
                    if (ok) {
                        ew.putInt(72, 1);
                        ew.put(10, v[0]);
                        ew.put(20, v[1]);
                        ew.put(11, v[2]);
                        ew.put(21, v[3]);
                        ++count;
                    }
                } else if (type == 2) {
                    ok = c.real(10, v[0]) && c.real(20, v[1]) && c.real(40, v[2]) && c.real(50, v[3])
                        && c.real(51, v[4]);
                    // The direction is optional and stays 1 when absent.
                    c.integer(73, ccw);
                    if (ok) {
                        ew.putInt(72, 2);
                        ew.put(10, v[0]);
                        ew.put(20, v[1]);
                        ew.put(40, v[2]);
                        ew.put(50, v[3]);
                        ew.put(51, v[4]);
                        ew.putInt(73, ccw ? 1 : 0);
                        ++count;
                    }
                } else if (type == 3) {
                    ok = c.real(10, v[0]) && c.real(20, v[1]) && c.real(11, v[2]) && c.real(21, v[3])
                        && c.real(40, v[4]) && c.real(50, v[5]) && c.real(51, v[6]);
                    c.integer(73, ccw);
                    if (ok) {
                        ew.putInt(72, 3);
                        ew.put(10, v[0]);
                        ew.put(20, v[1]);
                        ew.put(11, v[2]);
                        ew.put(21, v[3]);
                        ew.put(40, v[4]);
                        ew.put(50, v[5]);
                        ew.put(51, v[6]);
                        ew.putInt(73, ccw ? 1 : 0);
                        ++count;
                    }
                } else if (type == 4) {
                    // Control points as line edges.
                    std::vector<std::pair<double, double>> pts;
                    // Runs to the next edge, the source references, the next loop or the end of
                    // the boundary data. Knots, weights and other spline groups are stepped over;
                    // a 10 counts as a point when a 20 follows directly.
                    while (c.i < rec.size() && !inList(rec[c.i].code, {72, 92, 97, 75})) {
                        if (rec[c.i].code == 10 && c.i + 1 < rec.size() && rec[c.i + 1].code == 20) {
                            double x = 0, y = 0;
                            parseReal(rec[c.i].value, x);
                            parseReal(rec[c.i + 1].value, y);
                            // Points over the limit are still consumed, so the cursor keeps moving
                            // towards the next edge.
                            if (pts.size() < static_cast<size_t>(MaxVertices))
                                pts.emplace_back(x, y);
                            c.i += 2;
                        } else {
                            ++c.i;
                        }
                    }
                    // Joins neighbouring points: four control points give three line edges. Fewer
                    // than two give none, yet reading goes on with the next edge.
                    for (size_t q = 1; q < pts.size(); ++q) {
                        ew.putInt(72, 1);
                        ew.put(10, pts[q - 1].first);
                        ew.put(20, pts[q - 1].second);
                        ew.put(11, pts[q].first);
                        ew.put(21, pts[q].second);
                        ++count;
                    }
                } else {
                    ok = false;
                }
                // After an incomplete or unknown edge the cursor's position has no reliable
                // meaning, so the rest of this loop is given up; the edges before it remain.
                if (!ok)
                    break;
            }
            if (count > 0) {
                // Clears bits 1 and 2: flags of 5 become 4.
                body.putInt(92, flags & ~3LL);
                body.putInt(93, count);
                body.out += ew.out;
                body.putInt(97, 0);
                ++written;
            }
        }
        // Source boundary references and anything else up to the next loop.
        c.skipTo({92, 75});
    }
    if (written == 0)
        return;
    w.put(0, std::string("HATCH"));
    for (const Group* g : common)
        w.put(g->code, g->value);
    w.put(2, pattern.empty() ? std::string("SOLID") : pattern);
    w.putInt(70, solid ? 1 : 0);
    // Not associative, in keeping with the references left out above.
    w.putInt(71, 0);
    w.putInt(91, written);
    w.out += body.out;
    w.putInt(75, 0);
    w.putInt(76, 1);
    // A pattern hatch must carry its angle, scale and line count even though no pattern lines are
    // kept, hence the neutral values and a count of 0.
    if (!solid) {
        w.put(52, 0.0);
        w.put(41, 1.0);
        w.putInt(77, 0);
        w.putInt(78, 0);
    }
    w.putInt(98, 0);
}

} // namespace

// Tests the version mark at the start and nothing after it: "AC1015" and "AC1032" both match
// through "AC10". Input under six bytes cannot hold a whole mark and gives false.
bool IsDwgHeader(const QByteArray& bytes)
{
    if (bytes.size() < 6)
        return false;
    return bytes.startsWith("AC10") || bytes.startsWith("AC1.") || bytes.startsWith("AC2.")
        || bytes.startsWith("AC1.2") || bytes.startsWith("MC0.0");
}

// Returns the rebuilt stream, or an empty string with *ok false. ok must not be null, xrefs may
// be. Entries already added to xrefs stay there when damage turns up later, so a caller has to
// look at ok first.
std::string SanitizeDxf(const QByteArray& bytes, bool* ok, std::vector<std::pair<std::string, std::string>>* xrefs)
{
    *ok = false;
    GroupReader reader(bytes);
    Group group;
    // group is a one-group lookahead: it holds the start of the next record while rec is being
    // handled.
    bool have = reader.next(group);
    std::vector<Group> rec;
    Writer w;
    w.out.reserve(static_cast<size_t>(bytes.size()));
    std::string section;
    std::string table;
    bool inPolyline = false;
    bool sawSection = false;
    bool inBlock = false;
    while (have) {
        if (group.code != 0) {
            have = reader.next(group); // groups outside a record
            continue;
        }
        rec.clear();
        rec.push_back(std::move(group));
        // A record ends when the following code 0 has been read, and that group then opens the
        // next record.
        while ((have = reader.next(group)) && group.code != 0)
            rec.push_back(std::move(group));
        const std::string& type = rec[0].value;
        // Gives the first group with this code, or an empty string if there is none. atoi turns
        // the latter into 0.
        auto value = [&](int code) -> std::string {
            for (size_t k = 1; k < rec.size(); ++k)
                if (rec[k].code == code)
                    return rec[k].value;
            return {};
        };
        if (type == "SECTION") {
            if (!section.empty())
                w.put(0, std::string("ENDSEC"));
            section = value(2);
            sawSection = true;
            table.clear();
            inPolyline = false;
            inBlock = false;
            if (section == "HEADER" || section == "TABLES" || section == "BLOCKS" || section == "ENTITIES") {
                w.put(0, std::string("SECTION"));
                w.put(2, section);
                // The header's variables follow its name in the same record;
                // only the fill mode is read.
                if (section == "HEADER")
                    for (size_t k = 1; k + 1 < rec.size(); ++k)
                        if (rec[k].code == 9 && rec[k].value == "$FILLMODE" && rec[k + 1].code == 70) {
                            w.put(9, std::string("$FILLMODE"));
                            w.put(70, rec[k + 1].value);
                        }
            } else {
                // A name that matches no real section, so records are dropped until the next
                // ENDSEC or SECTION.
                section = "#skip";
            }
            continue;
        }
        if (type == "ENDSEC") {
            if (!section.empty() && section != "#skip")
                w.put(0, std::string("ENDSEC"));
            // Records between sections find the name empty and are dropped.
            section.clear();
            continue;
        }
        if (type == "EOF")
            break;
        if (section.empty() || section == "#skip")
            continue;
        if (section == "HEADER")
            continue;
        if (section == "TABLES") {
            if (type == "TABLE") {
                // Remembered for unwanted tables too, so that their entries and their ENDTAB are
                // recognised as not wanted.
                table = value(2);
                if (table == "LAYER" || table == "STYLE") {
                    w.put(0, std::string("TABLE"));
                    w.put(2, table);
                }
                continue;
            }
            if (type == "ENDTAB") {
                if (table == "LAYER" || table == "STYLE")
                    w.put(0, std::string("ENDTAB"));
                table.clear();
                continue;
            }
            if ((table == "LAYER" && type == "LAYER") || (table == "STYLE" && type == "STYLE")) {
                w.put(0, type);
                for (size_t k = 1; k < rec.size(); ++k)
                    if (inList(rec[k].code, {2, 70, 62, 40, 41, 50, 71, 42, 3, 4}))
                        w.put(rec[k].code, rec[k].value);
            }
            continue;
        }
        // BLOCKS and ENTITIES.
        if (type == "BLOCK") {
            if (section != "BLOCKS")
                continue;
            inBlock = true;
            inPolyline = false;
            // Bit 4 of the flags marks an external reference and code 1 holds its path. The
            // block's name and path are collected for the caller, at most 100 of them.
            if (xrefs && (std::atoi(value(70).c_str()) & 4) && !value(1).empty() && xrefs->size() < 100)
                xrefs->emplace_back(value(2), value(1));
            w.put(0, type);
            for (size_t k = 1; k < rec.size(); ++k)
                if (inList(rec[k].code, {8, 2, 70, 10, 20, 30, 1}))
                    w.put(rec[k].code, rec[k].value);
            continue;
        }
        if (type == "ENDBLK") {
            if (inBlock)
                w.put(0, type);
            inBlock = false;
            inPolyline = false;
            continue;
        }
        // In BLOCKS an entity needs an open BLOCK to belong to.
        if (section == "BLOCKS" && !inBlock)
            continue;
        if (type == "LWPOLYLINE") {
            inPolyline = false;
            writeLwPolyline(w, rec);
            continue;
        }
        if (type == "HATCH") {
            inPolyline = false;
            writeHatch(w, rec);
            continue;
        }
        // A vertex without a preceding POLYLINE has nothing to attach to.
        if (type == "VERTEX" && !inPolyline)
            continue;
        if (type == "SEQEND") {
            if (inPolyline)
                w.put(0, type);
            inPolyline = false;
            continue;
        }
        // An unknown type is dropped before the polyline check below, so one that sits between
        // vertices does not close the polyline.
        const auto* kept = keptGroups(type);
        if (!kept)
            continue;
        // POLYLINE, VERTEX, LINE without a SEQEND gets one inserted before the LINE. A second
        // POLYLINE closes the first in the same way.
        if (type != "VERTEX" && inPolyline) {
            w.put(0, std::string("SEQEND")); // a polyline left open
            inPolyline = false;
        }
        if (type == "POLYLINE")
            inPolyline = true;
        w.put(0, type);
        // Filters without reordering, so values keep the order they had in the input.
        for (size_t k = 1; k < rec.size(); ++k)
            if (isCommon(rec[k].code) || inList(rec[k].code, *kept))
                w.put(rec[k].code, rec[k].value);
    }
    // Damage is known for certain only now, after the last read, and it discards everything
    // written so far.
    if (reader.failed() || !sawSection)
        return {};
    // Input that merely stops is closed from the inside out: the polyline, then the section, then
    // the file.
    if (inPolyline)
        w.put(0, std::string("SEQEND"));
    if (!section.empty() && section != "#skip")
        w.put(0, std::string("ENDSEC"));
    w.put(0, std::string("EOF"));
    *ok = true;
    return w.out;
}

} // namespace Opendwgd
