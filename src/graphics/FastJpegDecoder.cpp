#include "graphics/FastJpegDecoder.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace FastJpegDecoder {

// Tables and types of the work block (named: the work block has external linkage).
namespace detail {

constexpr quint32 kTag = 0xABCDDCBA;

// Natural position of the k-th coefficient in zigzag order, with 16 more
// entries on 63 so that a run past the end stays inside the block.
constexpr std::array<quint8, 80> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
    29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
    47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// cos tables with C(k) folded in: kCos8[x][u] = C(u)·cos((2x+1)uπ/16),
// kCos16[x][u] = C(u)·cos((2x+1)uπ/32).
struct CosTables {
    float c8[8][8];
    float c16[16][8];
    float t8[8][16] = {};    // transposed, rows padded to 16
    float t16[8][16];
    CosTables()
    {
        for (int u = 0; u < 8; ++u) {
            const double cu = u == 0 ? 1.0 / std::sqrt(2.0) : 1.0;
            for (int x = 0; x < 8; ++x)
                t8[u][x] = c8[x][u] = float(cu * std::cos((2 * x + 1) * u * M_PI / 16.0));
            for (int x = 0; x < 16; ++x)
                t16[u][x] = c16[x][u] = float(cu * std::cos((2 * x + 1) * u * M_PI / 32.0));
        }
    }
};
const CosTables& cosTables()
{
    static const CosTables t;
    return t;
}

struct HuffTable {
    bool defined = false;
    int minCode[17] = {};
    int maxCode[17] = {};
    int valPos[17] = {};      // index in values of the first symbol of each length
    quint8 values[256] = {};
    quint16 lookup[256] = {};
};

struct Component {
    int H = 1, V = 1;
    int blocksPerMcu = 1;
    int dcTable = 0, acTable = 0, quantTable = 0;
    int pred = 0;
    int outW = 8, outH = 8;   // samples produced per block (16 where subsampled)
    int planeOffset = 0;
};

} // namespace detail

using namespace detail;

struct TJpegWorkBlock {
    quint32 Width = 0, Height = 0, RowPixels = 0;
    quint32 PaddedHeight = 0;
    int ComponentCount = 0;
    quint32 Tag = 0;
    TJpegDecodeStatus Status = jdsDataEnd;
    int MarkerState = 0;
    bool FrameSeen = false;
    int HMax = 1, VMax = 1, McuW = 8, McuH = 8;
    quint32 McusPerRow = 0, McusLeft = 0, McusDone = 0, RestartInterval = 0;
    float LevelShift = 128;
    Component Comps[3];
    float Quant[4][64] = {};
    HuffTable Huff[8];   // 2·number + class
    quint32* Pixels = nullptr;
    std::unique_ptr<float[]> Planes;

    // Input.
    const quint8* Data = nullptr;
    quint32 Size = 0;
    quint32 Pos = 0;
    // Entropy bit reader: up to 64 bits, MSB first.
    quint64 Buf = 0;
    int Bits = 0;
    quint32 Ring[16] = {};   // input position of each byte taken into Buf
    quint64 Loaded = 0;

    ~TJpegWorkBlock() { std::free(Pixels); }
};

namespace {

// --- Byte input for headers ------------------------------------------------------

bool read16(TJpegWorkBlock& w, int& v)
{
    if (w.Size - w.Pos < 2 || w.Pos > w.Size)
        return false;
    v = (int(w.Data[w.Pos]) << 8) | w.Data[w.Pos + 1];
    w.Pos += 2;
    return true;
}

// Marker search: returns the mapped marker code, or -1 when the data ran out.
int nextMarker(TJpegWorkBlock& w)
{
    for (;;) {
        while (w.Pos < w.Size && w.Data[w.Pos] != 0xFF)
            ++w.Pos;
        if (w.Pos >= w.Size)
            return -1;
        ++w.Pos;
        while (w.Pos < w.Size && w.Data[w.Pos] == 0xFF)
            ++w.Pos;
        if (w.Pos >= w.Size)
            return -1;
        int m = w.Data[w.Pos++];
        if (m <= 0xBF)
            continue;
        if (m >= 0xE0)
            m = 0xE0;
        else if (m >= 0xD0 && m <= 0xD7)
            m = 0xD0;
        return m;
    }
}

// Reads a segment's length; the body must fit in the data.
// Returns false with Status set when it does not.
bool segmentLength(TJpegWorkBlock& w, quint32& bodyLen)
{
    int len = 0;
    if (!read16(w, len)) {
        w.Status = jdsDataEnd;
        return false;
    }
    if (len < 2) {
        w.Status = jdsUnsupported;
        return false;
    }
    bodyLen = quint32(len - 2);
    if (bodyLen > w.Size - w.Pos) {
        w.Status = jdsDataEnd;
        return false;
    }
    return true;
}

// Takes a segment from the input: its body and length, or null (Status set).
const quint8* segmentBody(TJpegWorkBlock& w, quint32& bodyLen)
{
    if (!segmentLength(w, bodyLen))
        return nullptr;
    const quint8* body = w.Data + w.Pos;
    w.Pos += bodyLen;
    return body;
}

// --- Headers ---------------------------------------------------------------------------

bool frameHeader(TJpegWorkBlock& w)
{
    quint32 len = 0;
    const quint8* p = segmentBody(w, len);
    if (!p)
        return false;
    w.Status = jdsUnsupported;
    if (len < 6)
        return false;
    std::free(w.Pixels);
    w.Pixels = nullptr;
    w.Planes.reset();
    w.FrameSeen = false;
    const int P = p[0];
    const quint32 Y = (quint32(p[1]) << 8) | p[2];
    const quint32 X = (quint32(p[3]) << 8) | p[4];
    const int Nf = p[5];
    if (Y == 0 || (P != 8 && P != 12) || X == 0 || (Nf != 1 && Nf != 3))
        return false;
    if (len < quint32(6 + 3 * Nf))
        return false;
    int hmax = 0, vmax = 0;
    for (int i = 0; i < Nf; ++i) {
        const int hv = p[6 + 3 * i + 1];
        Component& c = w.Comps[i];
        c.H = hv >> 4;
        c.V = hv & 15;
        c.quantTable = p[6 + 3 * i + 2] & 3;
        if (c.H == 0 || c.H > 4 || c.V == 0 || c.V > 4)
            return false;
        hmax = std::max(hmax, c.H);
        vmax = std::max(vmax, c.V);
    }
    for (int i = 0; i < Nf; ++i) {
        const Component& c = w.Comps[i];
        if (hmax % c.H != 0 || vmax % c.V != 0)
            return false;
        const int rh = hmax / c.H, rv = vmax / c.V;
        if ((rh != 1 && rh != 2) || (rv != 1 && rv != 2))
            return false;
    }
    if (Nf == 1) {
        // A single component is not interleaved: one block per MCU.
        hmax = vmax = 1;
        w.Comps[0].H = w.Comps[0].V = 1;
    }
    w.Width = X;
    w.Height = Y;
    w.ComponentCount = Nf;
    w.HMax = hmax;
    w.VMax = vmax;
    w.McuW = 8 * hmax;
    w.McuH = 8 * vmax;
    w.LevelShift = P == 8 ? 128.0f : 2048.0f;
    w.McusPerRow = (X + quint32(w.McuW) - 1) / quint32(w.McuW);
    w.RowPixels = w.McusPerRow * quint32(w.McuW);
    w.PaddedHeight = (Y + quint32(w.McuH) - 1) / quint32(w.McuH) * quint32(w.McuH);
    const quint64 pixels = quint64(w.RowPixels) * w.PaddedHeight;
    const quint64 bytes = pixels * 4;
    const quint64 planeBytes = quint64(4) * w.McuW * w.McuH * Nf;
    const quint64 limit = quint64(std::numeric_limits<qint32>::max());
    if (pixels > limit || bytes > limit || bytes + planeBytes + 15 > limit || bytes == 0)
        return false;
    w.McusLeft = quint32(pixels / quint64(w.McuW * w.McuH));
    w.McusDone = 0;
    int offset = 0;
    for (int i = 0; i < Nf; ++i) {
        Component& c = w.Comps[i];
        c.blocksPerMcu = c.H * c.V;
        c.outW = 8 * (hmax / c.H);
        c.outH = 8 * (vmax / c.V);
        c.planeOffset = offset;
        c.pred = 0;
        offset += w.McuW * w.McuH;
    }
    w.Pixels = static_cast<quint32*>(std::calloc(size_t(pixels), 4));
    w.Planes.reset(new (std::nothrow) float[size_t(offset)]);
    if (!w.Pixels || !w.Planes) {
        w.Status = jdsNoMemory;
        return false;
    }
    w.FrameSeen = true;
    w.Status = jdsDataEnd;
    return true;
}

bool quantTables(TJpegWorkBlock& w)
{
    quint32 len = 0;
    const quint8* p = segmentBody(w, len);
    if (!p)
        return false;
    quint32 i = 0;
    while (i < len) {
        const int pq = (p[i] >> 4) & 1, tq = p[i] & 3;
        ++i;
        const quint32 need = pq ? 128 : 64;
        if (len - i < need) {
            w.Status = jdsUnsupported;
            return false;
        }
        for (int k = 0; k < 64; ++k) {
            const int v = pq ? (int(p[i + 2 * k]) << 8) | p[i + 2 * k + 1] : p[i + k];
            w.Quant[tq][kZigzag[k]] = float(v);
        }
        i += need;
    }
    return true;
}

bool huffmanTables(TJpegWorkBlock& w)
{
    quint32 len = 0;
    const quint8* p = segmentBody(w, len);
    if (!p)
        return false;
    quint32 i = 0;
    while (i < len) {
        if (len - i < 17) {
            w.Status = jdsUnsupported;
            return false;
        }
        const int tc = (p[i] >> 4) & 1, th = p[i] & 3;
        HuffTable& t = w.Huff[2 * th + tc];
        const quint8* counts = p + i + 1;
        int total = 0;
        for (int l = 0; l < 16; ++l)
            total += counts[l];
        i += 17;
        if (total > 256 || len - i < quint32(total)) {
            w.Status = jdsUnsupported;
            return false;
        }
        t = HuffTable();
        std::memcpy(t.values, p + i, size_t(total));
        std::fill(std::begin(t.lookup), std::end(t.lookup), quint16(0xFFFF));
        int code = 0, k = 0;
        for (int l = 1; l <= 16; ++l) {
            const int n = counts[l - 1];
            if (n == 0) {
                t.maxCode[l] = -1;
            } else {
                t.minCode[l] = code;
                t.valPos[l] = k;
                t.maxCode[l] = code + n - 1;
                if (code + n > (1 << l)) {   // more codes than the length can hold
                    w.Status = jdsUnsupported;
                    return false;
                }
                if (l <= 8) {
                    for (int j = 0; j < n; ++j) {
                        const int c = code + j;
                        const int first = c << (8 - l), count = 1 << (8 - l);
                        for (int e = 0; e < count; ++e)
                            t.lookup[first + e] = quint16((l << 8) | t.values[k + j]);
                    }
                }
                code += n;
                k += n;
            }
            code <<= 1;
        }
        t.defined = true;
        i += quint32(total);
    }
    return true;
}

bool restartInterval(TJpegWorkBlock& w)
{
    quint32 len = 0;
    if (!segmentLength(w, len))
        return false;
    if (len < 2) {
        w.Status = jdsUnsupported;
        return false;
    }
    w.RestartInterval = (quint32(w.Data[w.Pos]) << 8) | w.Data[w.Pos + 1];
    w.Pos += len;
    return true;
}

bool skipSegment(TJpegWorkBlock& w)
{
    quint32 len = 0;
    if (!segmentLength(w, len))
        return false;
    w.Pos += len;
    return true;
}

// --- Entropy-coded data ------------------------------------------------------------

void fill(TJpegWorkBlock& w)
{
    while (w.Bits <= 56 && w.Pos < w.Size) {
        const quint8 b = w.Data[w.Pos];
        quint32 step = 1;
        if (b == 0xFF) {
            if (w.Pos + 1 >= w.Size || w.Data[w.Pos + 1] != 0x00)
                return;   // a marker (or the end): stays in the input
            step = 2;
        }
        w.Ring[w.Loaded & 15] = w.Pos;
        ++w.Loaded;
        w.Pos += step;
        w.Buf |= quint64(b) << (56 - w.Bits);
        w.Bits += 8;
    }
}

// Hands the unused whole bytes of the bit buffer back to the input.
void handBack(TJpegWorkBlock& w)
{
    const int unused = w.Bits / 8;
    if (unused > 0)
        w.Pos = w.Ring[(w.Loaded - quint64(unused)) & 15];
    w.Buf = 0;
    w.Bits = 0;
}

inline bool needBits(TJpegWorkBlock& w, int n)
{
    if (w.Bits < n)
        fill(w);
    return w.Bits >= n;
}

inline int takeBits(TJpegWorkBlock& w, int n)
{
    const int v = int(w.Buf >> (64 - n));
    w.Buf <<= n;
    w.Bits -= n;
    return v;
}

// Decodes one Huffman symbol; -1 at the end of the data, -2 for a bad code.
inline int decodeSymbol(TJpegWorkBlock& w, const HuffTable& t)
{
    if (needBits(w, 8)) {
        const quint16 e = t.lookup[w.Buf >> 56];
        if (e != 0xFFFF) {
            w.Buf <<= (e >> 8);
            w.Bits -= (e >> 8);
            return e & 0xFF;
        }
    }
    int code = 0;
    for (int l = 1; l <= 16; ++l) {
        if (!needBits(w, 1))
            return -1;
        code = 2 * code + takeBits(w, 1);
        if (t.maxCode[l] >= 0 && code <= t.maxCode[l] && code >= t.minCode[l]) {
            const int idx = t.valPos[l] + code - t.minCode[l];
            return idx < 256 ? t.values[idx] : -2;
        }
    }
    return -2;
}

inline int extend(int v, int s) { return v < (1 << (s - 1)) ? v - (1 << s) + 1 : v; }

// Inverse transform of one dequantised block onto an outW × outH grid.  The
// loops run along contiguous rows so the compiler can vectorise them.
void transformBlock(const float* deq, int maxU, int maxV, int outW, int outH, float* plane,
                    int stride)
{
    if (maxU == 0 && maxV == 0) {
        const float v = deq[0] / 8.0f;
        for (int y = 0; y < outH; ++y)
            for (int x = 0; x < outW; ++x)
                plane[y * stride + x] = v;
        return;
    }
    const CosTables& ct = cosTables();
    const float(*cy)[8] = outH == 16 ? ct.c16 : ct.c8;
    const float(*cxT)[16] = outW == 16 ? ct.t16 : ct.t8;
    alignas(32) float tmp[16][8];
    for (int y = 0; y < outH; ++y) {
        float t[8] = {};
        for (int v = 0; v <= maxV; ++v) {
            const float c = cy[y][v];
            const float* row = deq + v * 8;
            for (int u = 0; u < 8; ++u)
                t[u] += c * row[u];
        }
        for (int u = 0; u < 8; ++u)
            tmp[y][u] = 0.25f * t[u];
    }
    for (int y = 0; y < outH; ++y) {
        float o[16] = {};
        for (int u = 0; u <= maxU; ++u) {
            const float c = tmp[y][u];
            const float* k = cxT[u];
            for (int x = 0; x < 16; ++x)
                o[x] += c * k[x];
        }
        float* row = plane + y * stride;
        for (int x = 0; x < outW; ++x)
            row[x] = o[x];
    }
}

// Nearest integer with ties to even, saturated to a byte.  Adding 1.5·2^23
// rounds in the current (nearest-even) mode without a library call.
inline quint32 clampByte(float v)
{
    v = std::min(std::max(v, -1.0f), 256.0f);
    const float r = (v + 12582912.0f) - 12582912.0f;
    const int i = int(r);
    return quint32(std::min(std::max(i, 0), 255));
}

void colourMcu(TJpegWorkBlock& w, quint32 mcuIndex)
{
    const quint32 row = mcuIndex / w.McusPerRow, col = mcuIndex % w.McusPerRow;
    quint32* out = w.Pixels + size_t(row) * w.McuH * w.RowPixels + size_t(col) * w.McuW;
    const float* Y = w.Planes.get() + w.Comps[0].planeOffset;
    const float shift = w.LevelShift;
    if (w.ComponentCount == 1) {
        for (int y = 0; y < w.McuH; ++y)
            for (int x = 0; x < w.McuW; ++x) {
                const quint32 g = clampByte(Y[y * w.McuW + x] + shift);
                out[size_t(y) * w.RowPixels + x] = 0xFF000000u | (g << 16) | (g << 8) | g;
            }
        return;
    }
    const float* Cb = w.Planes.get() + w.Comps[1].planeOffset;
    const float* Cr = w.Planes.get() + w.Comps[2].planeOffset;
    for (int y = 0; y < w.McuH; ++y) {
        quint32* o = out + size_t(y) * w.RowPixels;
        const int base = y * w.McuW;
        for (int x = 0; x < w.McuW; ++x) {
            const float yy = Y[base + x] + shift, cb = Cb[base + x], cr = Cr[base + x];
            const quint32 b = clampByte(yy + 1.772f * cb);
            const quint32 g = clampByte((yy - 0.34414f * cb) - 0.71414f * cr);
            const quint32 r = clampByte(yy + 1.402f * cr);
            // The fourth byte is opaque alpha, so the rows are ready for a 32-bit image.
            o[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

// Decodes the MCUs of one restart interval (all remaining without restarts).
bool decodeInterval(TJpegWorkBlock& w)
{
    quint32 n = w.RestartInterval ? std::min(w.RestartInterval, w.McusLeft) : w.McusLeft;
    w.McusLeft -= n;
    float deq[64];
    int coef[64];
    for (; n > 0; --n) {
        for (int ci = 0; ci < w.ComponentCount; ++ci) {
            Component& c = w.Comps[ci];
            const HuffTable& dc = w.Huff[2 * c.dcTable];
            const HuffTable& ac = w.Huff[2 * c.acTable + 1];
            const float* q = w.Quant[c.quantTable];
            float* plane = w.Planes.get() + c.planeOffset;
            for (int b = 0; b < c.blocksPerMcu; ++b) {
                std::memset(coef, 0, sizeof coef);
                int s = decodeSymbol(w, dc);
                if (s < 0 || s > 15) {
                    w.Status = s == -1 ? jdsDataEnd : jdsUnsupported;
                    return false;
                }
                int diff = 0;
                if (s > 0) {
                    if (!needBits(w, s)) {
                        w.Status = jdsDataEnd;
                        return false;
                    }
                    diff = extend(takeBits(w, s), s);
                }
                c.pred = int(quint32(c.pred) + quint32(diff));   // wraps on hostile data
                coef[0] = c.pred;
                int maxU = 0, maxV = 0;
                for (int k = 1; k < 64;) {
                    const int rs = decodeSymbol(w, ac);
                    if (rs < 0) {
                        w.Status = rs == -1 ? jdsDataEnd : jdsUnsupported;
                        return false;
                    }
                    const int r = rs >> 4, sz = rs & 15;
                    if (sz == 0) {
                        if (r < 15)
                            break;
                        k += 16;
                        continue;
                    }
                    k += r;
                    if (!needBits(w, sz)) {
                        w.Status = jdsDataEnd;
                        return false;
                    }
                    const int pos = kZigzag[std::min(k, 79)];
                    coef[pos] = extend(takeBits(w, sz), sz);
                    maxU = std::max(maxU, pos & 7);
                    maxV = std::max(maxV, pos >> 3);
                    ++k;
                }
                for (int i = 0; i < 64; ++i)
                    deq[i] = float(coef[i]) * q[i];
                const int bx = (b % c.H) * c.outW, by = (b / c.H) * c.outH;
                transformBlock(deq, maxU, maxV, c.outW, c.outH, plane + by * w.McuW + bx, w.McuW);
            }
        }
        colourMcu(w, w.McusDone++);
    }
    handBack(w);
    return true;
}

bool scanHeader(TJpegWorkBlock& w)
{
    quint32 len = 0;
    const quint8* p = segmentBody(w, len);
    if (!p)
        return false;
    w.Status = jdsUnsupported;
    if (!w.FrameSeen || len < 1)
        return false;
    const int ns = p[0];
    if (ns != w.ComponentCount || len < quint32(1 + 2 * ns + 3))
        return false;
    for (int i = 0; i < ns; ++i) {
        Component& c = w.Comps[i];
        c.dcTable = (p[1 + 2 * i + 1] >> 4) & 3;
        c.acTable = p[1 + 2 * i + 1] & 3;
        // A scan naming a table that was never defined is refused.
        if (!w.Huff[2 * c.dcTable].defined || !w.Huff[2 * c.acTable + 1].defined)
            return false;
        c.pred = 0;
    }
    w.Status = jdsDataEnd;
    w.Buf = 0;
    w.Bits = 0;
    return decodeInterval(w);
}

void run(TJpegWorkBlock& w)
{
    for (;;) {
        const int m = nextMarker(w);
        if (m < 0) {
            w.Status = jdsDataEnd;
            return;
        }
        switch (w.MarkerState) {
        case 0:
            if (m != 0xD8) {
                w.Status = jdsUnsupported;
                return;
            }
            w.MarkerState = 1;
            break;
        case 1:
            switch (m) {
            case 0xDA:
                w.MarkerState = 2;
                if (!scanHeader(w))
                    return;
                break;
            case 0xC0:
            case 0xC1:
                if (!frameHeader(w))
                    return;
                break;
            case 0xDB:
                if (!quantTables(w))
                    return;
                break;
            case 0xC4:
                if (!huffmanTables(w))
                    return;
                break;
            case 0xDD:
                if (!restartInterval(w))
                    return;
                break;
            case 0xE0:
                if (!skipSegment(w))
                    return;
                break;
            default:
                w.MarkerState = 0;
                w.Status = jdsUnsupported;
                return;
            }
            break;
        default:
            if (m == 0xD9) {
                w.MarkerState = 0;
                w.Status = jdsDone;
                return;
            }
            if (m == 0xD0) {
                for (Component& c : w.Comps)
                    c.pred = 0;
                if (!decodeInterval(w))
                    return;
                break;
            }
            w.MarkerState = 0;
            w.Status = jdsUnsupported;
            return;
        }
    }
}

bool valid(TJpegHandle h) { return h && h->Tag == kTag; }

} // namespace

TJpegDecodeStatus DecodeJpeg(const void* Data, quint32 Size, TJpegHandle& Handle)
{
    Handle = nullptr;
    std::unique_ptr<TJpegWorkBlock> w(new (std::nothrow) TJpegWorkBlock);
    if (!w)
        return jdsNoMemory;
    w->Tag = kTag;
    w->Data = static_cast<const quint8*>(Data);
    w->Size = Data ? Size : 0;
    run(*w);
    const TJpegDecodeStatus status = w->Status;
    if (status == jdsDone)
        Handle = w.release();
    return status;
}

void FreeWorkBlock(TJpegHandle Handle)
{
    if (!valid(Handle))
        return;
    Handle->Tag = 0;
    delete Handle;
}

quint32 ImageWidth(TJpegHandle Handle) { return valid(Handle) ? Handle->Width : 0; }
quint32 ImageHeight(TJpegHandle Handle) { return valid(Handle) ? Handle->Height : 0; }

void GetBitmapInfo(TJpegHandle Handle, TJpegBitmapInfo& Info)
{
    Info = TJpegBitmapInfo();
    if (!valid(Handle))
        return;
    Info.size = 40;
    Info.width = qint32(Handle->RowPixels);
    Info.height = -qint32(Handle->Height);
    Info.planes = 1;
    Info.bitCount = 32;
    Info.compression = 0;
}

bool FillBitmap(TJpegHandle Handle, QImage& Bitmap)
{
    if (!valid(Handle) || !Handle->Pixels)
        return false;
    const int w = int(Handle->Width), h = int(Handle->Height);
    if (Bitmap.isNull() || Bitmap.depth() < 24 || Bitmap.width() != w || Bitmap.height() != h) {
        const QImage::Format format =
            (!Bitmap.isNull() && Bitmap.depth() >= 24) ? Bitmap.format() : QImage::Format_RGB888;
        Bitmap = QImage(w, h, format);
        if (Bitmap.isNull())
            return false;
    }
    const QImage::Format format = Bitmap.format();
    for (int y = 0; y < h; ++y) {
        const quint32* src = Handle->Pixels + size_t(y) * Handle->RowPixels;
        if (format == QImage::Format_RGB888) {
            uchar* dst = Bitmap.scanLine(y);
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = uchar(src[x] >> 16);
                dst[3 * x + 1] = uchar(src[x] >> 8);
                dst[3 * x + 2] = uchar(src[x]);
            }
        } else if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
            std::memcpy(Bitmap.scanLine(y), src, size_t(w) * 4);
        } else {
            for (int x = 0; x < w; ++x)
                Bitmap.setPixel(x, y, src[x]);
        }
    }
    return true;
}

QImage WorkBlockToBitmap(TJpegHandle Handle)
{
    if (!valid(Handle))
        return {};
    QImage img;
    if (!FillBitmap(Handle, img))
        return {};
    return img;
}

QImage JpegToBitmap(const void* Data, quint32 Size)
{
    TJpegHandle h = nullptr;
    if (DecodeJpeg(Data, Size, h) != jdsDone)
        return {};
    // The image takes over the decoded rows; the padding columns stay outside
    // its width.
    quint32* pixels = h->Pixels;
    h->Pixels = nullptr;
    const int w = int(h->Width), height = int(h->Height);
    const qsizetype bpl = qsizetype(h->RowPixels) * 4;
    FreeWorkBlock(h);
    QImage img(reinterpret_cast<uchar*>(pixels), w, height, bpl, QImage::Format_RGB32,
               [](void* p) { std::free(p); }, pixels);
    if (img.isNull())
        std::free(pixels);
    return img;
}

} // namespace FastJpegDecoder
