#include "graphics/FastJpegDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__) && !defined(TALVEX_JPEG_NO_AVX2)
#include <immintrin.h>
#define TALVEX_JPEG_AVX2 1
#endif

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

// Codes up to this length are decoded by one table look-up.
constexpr int kLookupBits = 9;
// AC codes up to this length are decoded by one look-up in a table of their
// own, which also gives the bits their value takes: the value is then read
// from the bit buffer without a second look-up.
constexpr int kFastAcBits = 11;
// Entries of that table: bits 0-7 the bits taken by code and value, 8-15
// the length of the code, 16-23 64 less the size of the value (the shift
// that brings the value's bits down), 24-27 the run of zeros, bit 31 the end
// of the block.  Codes not in it (longer ones, and the run of sixteen zeros)
// take more bits than the buffer holds.
constexpr quint32 kFastAcEnd = 1u << 31;
constexpr quint32 kFastAcAbsent = 255;

// Past the k-th coefficient in zigzag order, blocks are transformed whole;
// before it, the nonzero columns and rows are found.
constexpr int kSparseEnd = 14;

struct HuffTable {
    bool defined = false;
    int minCode[17] = {};
    int maxCode[17] = {};
    int valPos[17] = {};      // index in values of the first symbol of each length
    quint8 values[256] = {};
    quint16 lookup[1 << kLookupBits] = {};   // (length << 8) | symbol; 0: a longer code
    quint32 fastAc[1 << kFastAcBits] = {};   // AC tables only

};

struct Component {
    int H = 1, V = 1;
    int blocksPerMcu = 1;
    int dcTable = 0, acTable = 0, quantTable = 0;
    int pred = 0;
    int rh = 1, rv = 1;       // upsampling to the full grid, across and down (1 or 2)
    int planeW = 8;           // samples in a plane row (every MCU column)
    int bandRows = 8;         // plane rows of one MCU row
    quint8* plane = nullptr;  // the last three MCU rows, each in its slot
    quint8* rowBuf = nullptr; // one upsampled row
    quint16* sums = nullptr;  // planeW + 2 column values of the row being upsampled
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
    quint32 McuRowsConverted = 0;
    int LevelShift = 128;
    Component Comps[3];
    quint16 Quant[4][80] = {};   // zigzag order; the last repeated, as in kZigzag
    HuffTable Huff[8];   // 2·number + class
    quint32* Pixels = nullptr;
    std::unique_ptr<quint8[]> Samples;   // the component planes and row buffers
    std::unique_ptr<quint16[]> Sums;     // the components' column values

    // Input.
    const quint8* Data = nullptr;
    quint32 Size = 0;
    quint32 Pos = 0;

    ~TJpegWorkBlock() { std::free(Pixels); }
};

namespace {

// The hot loops are also built for x86-64 with AVX2, chosen at load time
// when the processor has it (TALVEX_JPEG_NO_AVX2 leaves the AVX2 builds out,
// to measure the decoder as on processors without it).
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__) && !defined(TALVEX_JPEG_NO_AVX2)
#define TALVEX_JPEG_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TALVEX_JPEG_CLONES
#endif
// Helpers of those loops, inlined into each build of them.
#if defined(__GNUC__)
#define TALVEX_JPEG_INLINE __attribute__((always_inline)) inline
#else
#define TALVEX_JPEG_INLINE inline
#endif

// --- Pixel buffer ------------------------------------------------------------------

// The decoded rows, freed with std::free; not cleared: the decoder writes
// every pixel, padding included.  A buffer of 32 MiB or more, which the C
// library maps fresh for every allocation, is aligned to 2 MiB and asked to be
// backed by huge pages: every fresh 4 KiB page costs a fault on first touch,
// and on virtual machines those faults cost more than decoding the page.
// Smaller buffers come from the heap, usually reused without faults.
quint32* allocPixels(size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kHugePage = size_t(1) << 21;
    if (bytes >= 16 * kHugePage) {
        const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        if (void* p = std::aligned_alloc(kHugePage, rounded)) {
            madvise(p, rounded, MADV_HUGEPAGE);   // a hint: without it, ordinary pages
            return static_cast<quint32*>(p);
        }
    }
#endif
    return static_cast<quint32*>(std::malloc(bytes));
}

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
    w.Samples.reset();
    w.Sums.reset();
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
    w.LevelShift = P == 8 ? 128 : 2048;
    w.McusPerRow = (X + quint32(w.McuW) - 1) / quint32(w.McuW);
    w.RowPixels = w.McusPerRow * quint32(w.McuW);
    w.PaddedHeight = (Y + quint32(w.McuH) - 1) / quint32(w.McuH) * quint32(w.McuH);
    const quint64 pixels = quint64(w.RowPixels) * w.PaddedHeight;
    const quint64 bytes = pixels * 4;
    // Each component keeps three MCU rows of samples (the one being decoded
    // and the two its upsampling reads) and one upsampled row.
    const quint64 planeBytes = quint64(Nf) * (3 * quint64(w.McuH) + 3) * (w.RowPixels + 2);
    const quint64 limit = quint64(std::numeric_limits<qint32>::max());
    if (pixels > limit || bytes > limit || bytes + planeBytes + 15 > limit || bytes == 0)
        return false;
    w.McusLeft = quint32(pixels / quint64(w.McuW * w.McuH));
    w.McusDone = 0;
    w.McuRowsConverted = 0;
    size_t offsets[3] = {};
    size_t total = 0;
    for (int i = 0; i < Nf; ++i) {
        Component& c = w.Comps[i];
        c.blocksPerMcu = c.H * c.V;
        c.rh = hmax / c.H;
        c.rv = vmax / c.V;
        c.planeW = int(w.McusPerRow) * 8 * c.H;
        c.bandRows = 8 * c.V;
        c.pred = 0;
        offsets[i] = total;
        total += size_t(3 * c.bandRows + 1) * size_t(c.planeW) + w.RowPixels;
    }
    w.Pixels = allocPixels(size_t(bytes));
    w.Samples.reset(new (std::nothrow) quint8[total]);
    w.Sums.reset(new (std::nothrow) quint16[size_t(Nf) * (w.RowPixels + 2)]);
    if (!w.Pixels || !w.Samples || !w.Sums) {
        w.Status = jdsNoMemory;
        return false;
    }
    for (int i = 0; i < Nf; ++i) {
        Component& c = w.Comps[i];
        c.plane = w.Samples.get() + offsets[i];
        c.rowBuf = c.plane + size_t(3 * c.bandRows) * size_t(c.planeW);
        c.sums = w.Sums.get() + size_t(i) * (w.RowPixels + 2);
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
            w.Quant[tq][k] = quint16(v);
        }
        std::fill(w.Quant[tq] + 64, w.Quant[tq] + 80, w.Quant[tq][63]);
        i += need;
    }
    return true;
}

// The value of s bits v (1..16): below half the range, negative.  Without a
// branch: the sign of a coefficient is as good as random.
inline int extend(int v, int s)
{
    const int negative = ((v >> (s - 1)) & 1) - 1;   // -1 when the first bit is 0
    return v + (negative & (1 - (1 << s)));
}

void buildFastAc(HuffTable& t)
{
    std::fill(std::begin(t.fastAc), std::end(t.fastAc), kFastAcAbsent);
    for (int l = 1; l <= kFastAcBits; ++l) {
        for (int code = t.minCode[l]; t.maxCode[l] >= 0 && code <= t.maxCode[l]; ++code) {
            const int idx = t.valPos[l] + code - t.minCode[l];
            const int rs = t.values[idx], run = rs >> 4, size = rs & 15;
            quint32 entry = kFastAcAbsent;
            if (size > 0)
                entry = quint32(l + size) | quint32(l) << 8 | quint32(64 - size) << 16 | quint32(run) << 24;
            else if (run == 0)
                entry = kFastAcEnd | quint32(l);
            const int first = code << (kFastAcBits - l), count = 1 << (kFastAcBits - l);
            std::fill(t.fastAc + first, t.fastAc + first + count, entry);
        }
    }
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
                if (l <= kLookupBits) {
                    for (int j = 0; j < n; ++j) {
                        const int c = code + j;
                        const int first = c << (kLookupBits - l), count = 1 << (kLookupBits - l);
                        for (int e = 0; e < count; ++e)
                            t.lookup[first + e] = quint16((l << 8) | t.values[k + j]);
                    }
                }
                code += n;
                k += n;
            }
            code <<= 1;
        }
        if (tc == 1)
            buildFastAc(t);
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

// The bit reader of one restart interval, kept in locals while it is decoded.
struct BitReader {
    quint64 buf = 0;   // MSB first; the bits after the first `bits` are zero
    int bits = 0;
    const quint8* data = nullptr;
    quint32 pos = 0, size = 0;
};

// The reader passes by value to the helpers that are not inlined, so that
// its fields stay in registers in the decoding loop.

// refill's byte at a time path: 0xFF 0x00 is one 0xFF; before a marker or
// at the end of the data it stops.
Q_NEVER_INLINE BitReader refillBytes(BitReader r)
{
    while (r.bits <= 56 && r.pos < r.size) {
        const quint8 b = r.data[r.pos];
        quint32 step = 1;
        if (b == 0xFF) {
            if (r.pos + 1 >= r.size || r.data[r.pos + 1] != 0x00)
                break;
            step = 2;
        }
        r.pos += step;
        r.buf |= quint64(b) << (56 - r.bits);
        r.bits += 8;
    }
    return r;
}

// Tops the buffer up to more than 56 bits, or up to the next marker or the
// end of the data, which stay in the input.  Eight bytes without 0xFF are
// taken at once.
inline void refill(BitReader& r)
{
    if (r.bits > 56)
        return;
    if (r.size - r.pos >= 8) {
        quint64 v;
        std::memcpy(&v, r.data + r.pos, 8);
        v = qFromBigEndian(v);
        const quint64 inv = ~v;   // a 0xFF byte of v is a zero byte here
        if (((inv - 0x0101010101010101ull) & ~inv & 0x8080808080808080ull) == 0) {
            const int n = (64 - r.bits) >> 3;
            r.buf |= (v & (~0ull << (64 - 8 * n))) >> r.bits;
            r.bits += 8 * n;
            r.pos += quint32(n);
            return;
        }
    }
    r = refillBytes(r);
}

inline void skipBits(BitReader& r, int n)
{
    r.buf <<= n;
    r.bits -= n;
}

// The next n bits (1..16) as an extended value; false when the data ends first.
inline bool takeValue(BitReader& r, int n, int& v)
{
    if (r.bits < n) {
        refill(r);
        if (r.bits < n)
            return false;
    }
    v = extend(int(r.buf >> (64 - n)), n);
    skipBits(r, n);
    return true;
}

// Codes longer than the look-up, and the last bits before a marker, one
// length at a time (canonical codes of a length are consecutive): the
// symbol and its length as (length << 8) | symbol; -1 at the end of the
// data, -2 for a bad code.
Q_NEVER_INLINE int decodeLongSymbol(quint64 buf, int bits, const HuffTable& t)
{
    const int have = std::min(bits, 16);
    const int peek = int(buf >> 48);
    for (int l = 1; l <= 16; ++l) {
        if (l > have)
            return -1;
        const int code = peek >> (16 - l);
        if (t.maxCode[l] >= 0 && code <= t.maxCode[l] && code >= t.minCode[l]) {
            const int idx = t.valPos[l] + code - t.minCode[l];
            return idx < 256 ? (l << 8) | t.values[idx] : -2;
        }
    }
    return -2;
}

// Decodes one Huffman symbol; -1 at the end of the data, -2 for a bad code.
inline int decodeSymbol(BitReader& r, const HuffTable& t)
{
    if (r.bits < 16)
        refill(r);
    const int e = t.lookup[r.buf >> (64 - kLookupBits)];
    const int len = e >> 8;
    if (e != 0 && len <= r.bits) {
        skipBits(r, len);
        return e & 0xFF;
    }
    const int l = decodeLongSymbol(r.buf, r.bits, t);
    if (l < 0)
        return l;
    skipBits(r, l >> 8);
    return l & 0xFF;
}

// --- Inverse transform ---------------------------------------------------------------
//
// s(x) = ½ Σu C(u)·S(u)·cos((2x+1)uπ/16), C(0) = 1/√2, else 1.  Integer
// arithmetic: the cosines are scaled by 2^13; the column pass keeps 2 more
// bits.  Each pass is a sum of basis rows weighted by the inputs, lanes across
// the block, so that it vectorises and costs one step per nonzero input row
// or column; without rounding between the products the sums are those of the
// usual even/odd butterfly exactly.

constexpr int kConstBits = 13;
constexpr int kPassBits = 2;
// round(cos(kπ/16)·2^13)
constexpr int kC1 = 8035, kC2 = 7568, kC3 = 6811, kC4 = 5793, kC5 = 4551, kC6 = 3135, kC7 = 1598;

// The 8-point transform (without the ½) as the butterfly: the symmetry
// cos((15-2x)uπ/16) = (-1)^u·cos((2x+1)uπ/16) splits it into an even half
// (u = 0, 2, 4, 6) and an odd half giving s(x) and s(7-x) as their sum and
// difference.  Only used to build the basis.
constexpr std::array<int, 8> idctButterfly(const std::array<int, 8>& i)
{
    const int a0 = (i[0] + i[4]) * kC4, a1 = (i[0] - i[4]) * kC4;
    const int b0 = i[2] * kC2 + i[6] * kC6, b1 = i[2] * kC6 - i[6] * kC2;
    const int e0 = a0 + b0, e1 = a1 + b1, e2 = a1 - b1, e3 = a0 - b0;
    const int o0 = i[1] * kC1 + i[3] * kC3 + i[5] * kC5 + i[7] * kC7;
    const int o1 = i[1] * kC3 - i[3] * kC7 - i[5] * kC1 - i[7] * kC5;
    const int o2 = i[1] * kC5 - i[3] * kC1 + i[5] * kC7 + i[7] * kC3;
    const int o3 = i[1] * kC7 - i[3] * kC5 + i[5] * kC3 - i[7] * kC1;
    return {e0 + o0, e1 + o1, e2 + o2, e3 + o3, e3 - o3, e2 - o2, e1 - o1, e0 - o0};
}

// kBasis[u][x]: the output at x of a unit input at u.
constexpr std::array<std::array<int, 8>, 8> kBasis = [] {
    std::array<std::array<int, 8>, 8> m{};
    for (int u = 0; u < 8; ++u) {
        std::array<int, 8> unit{};
        unit[u] = 1;
        m[size_t(u)] = idctButterfly(unit);
    }
    return m;
}();

template <class T>
constexpr T descale(T v, int bits) { return (v + (T(1) << (bits - 1))) >> bits; }

inline quint8 sampleByte(int v)
{
    return quint8(v < 0 ? 0 : (v > 255 ? 255 : v));
}

inline void fillRow(quint8* o, quint8 v)
{
    const quint64 eight = quint64(v) * 0x0101010101010101ull;
    std::memcpy(o, &eight, 8);
}

// The column pass of a block by the butterfly, lanes across the columns:
// rows[y][x].  Half: coefficient rows 4 to 7 are zero.
template <bool Half>
TALVEX_JPEG_INLINE void columnButterfly(const qint16* __restrict coef, int (*__restrict rows)[8])
{
    for (int x = 0; x < 8; ++x) {
        const int i0 = coef[x], i1 = coef[8 + x], i2 = coef[16 + x], i3 = coef[24 + x];
        const int i4 = Half ? 0 : coef[32 + x], i5 = Half ? 0 : coef[40 + x];
        const int i6 = Half ? 0 : coef[48 + x], i7 = Half ? 0 : coef[56 + x];
        const int a0 = (i0 + i4) * kC4, a1 = (i0 - i4) * kC4;
        const int b0 = i2 * kC2 + i6 * kC6, b1 = i2 * kC6 - i6 * kC2;
        const int e0 = a0 + b0, e1 = a1 + b1, e2 = a1 - b1, e3 = a0 - b0;
        const int o0 = i1 * kC1 + i3 * kC3 + i5 * kC5 + i7 * kC7;
        const int o1 = i1 * kC3 - i3 * kC7 - i5 * kC1 - i7 * kC5;
        const int o2 = i1 * kC5 - i3 * kC1 + i5 * kC7 + i7 * kC3;
        const int o3 = i1 * kC7 - i3 * kC5 + i5 * kC3 - i7 * kC1;
        const int r[8] = {e0 + o0, e1 + o1, e2 + o2, e3 + o3, e3 - o3, e2 - o2, e1 - o1, e0 - o0};
        for (int y = 0; y < 8; ++y)
            rows[y][x] = std::clamp(descale(r[y], kConstBits - kPassBits), -32768, 32767);
    }
}

// The row pass over column results colT (colT[u][y]: column u at row y) for
// blocks whose output rows are all equal (Rows = 1) or not (Rows = 8).  Each
// loop has a fixed count so that it vectorises whole; the results are clamped
// as ints and then narrowed, in two loops, which vectorise where one does not.
template <int Rows, bool ByRows = false>
TALVEX_JPEG_INLINE void transformRows(const int (*__restrict colT)[8], int maxU, int shift, quint8* __restrict out,
                                      int stride)
{
    // ByRows: the column results are held row by row, colT[y][u].
    const auto at = [colT](int u, int y) { return ByRows ? colT[y][u] : colT[u][y]; };
    constexpr int rowBits = kConstBits + kPassBits + 2;   // and the ½·½ of the two passes
    // Output row y = Σu colT(u, y) · basis row u.
    alignas(32) int res[Rows * 8];
    for (int y = 0; y < Rows; ++y) {
        const int t0 = at(0, y);
        for (int x = 0; x < 8; ++x)
            res[8 * y + x] = t0 * kBasis[0][size_t(x)];
        for (int u = 1; u <= maxU; ++u) {
            const int t = at(u, y);
            for (int x = 0; x < 8; ++x)
                res[8 * y + x] += t * kBasis[size_t(u)][size_t(x)];
        }
    }
    for (int i = 0; i < Rows * 8; ++i)
        res[i] = std::clamp(descale(res[i], rowBits) + shift, 0, 255);
    alignas(32) quint8 px[Rows * 8];
    for (int i = 0; i < Rows * 8; ++i)
        px[i] = quint8(res[i]);
    for (int y = 0; y < 8; ++y)
        std::memcpy(out + y * stride, px + 8 * (y % Rows), 8);
}

// Set by tests: the paths the decoder may take.
TJpegCodePaths codePaths = TJpegCodePaths::Best;
inline bool portableOnly() { return codePaths == TJpegCodePaths::PortableOnly; }

#if defined(__SSE2__)
// The butterfly with SSE2 on 16-bit lanes: each pair of inputs is
// interleaved and multiplied by a pair of cosines (pmaddwd), so that every
// product and sum is the 32-bit one of the portable code, and the results are
// the same.  Eight lanes take the two halves of eight columns.

// A pair of 16-bit factors for pmaddwd: a for the first input, b for the second.
inline __m128i cosPair(int a, int b)
{
    return _mm_set1_epi32(int((quint32(quint16(b)) << 16) | quint16(a)));
}

// The 8-point butterfly over in[0..7] (lanes 4·half to 4·half + 3 of each),
// as 32-bit sums r[0..7].
template <int Half>
TALVEX_JPEG_INLINE void butterflySse2(const __m128i* in, __m128i* r)
{
    const auto mix = [](__m128i a, __m128i b) { return Half ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b); };
    const __m128i p04 = mix(in[0], in[4]), p26 = mix(in[2], in[6]);
    const __m128i p13 = mix(in[1], in[3]), p57 = mix(in[5], in[7]);
    const __m128i a0 = _mm_madd_epi16(p04, cosPair(kC4, kC4)), a1 = _mm_madd_epi16(p04, cosPair(kC4, -kC4));
    const __m128i b0 = _mm_madd_epi16(p26, cosPair(kC2, kC6)), b1 = _mm_madd_epi16(p26, cosPair(kC6, -kC2));
    const __m128i e0 = _mm_add_epi32(a0, b0), e3 = _mm_sub_epi32(a0, b0);
    const __m128i e1 = _mm_add_epi32(a1, b1), e2 = _mm_sub_epi32(a1, b1);
    const __m128i o0 = _mm_add_epi32(_mm_madd_epi16(p13, cosPair(kC1, kC3)), _mm_madd_epi16(p57, cosPair(kC5, kC7)));
    const __m128i o1 = _mm_add_epi32(_mm_madd_epi16(p13, cosPair(kC3, -kC7)), _mm_madd_epi16(p57, cosPair(-kC1, -kC5)));
    const __m128i o2 = _mm_add_epi32(_mm_madd_epi16(p13, cosPair(kC5, -kC1)), _mm_madd_epi16(p57, cosPair(kC7, kC3)));
    const __m128i o3 = _mm_add_epi32(_mm_madd_epi16(p13, cosPair(kC7, -kC5)), _mm_madd_epi16(p57, cosPair(kC3, -kC1)));
    r[0] = _mm_add_epi32(e0, o0), r[7] = _mm_sub_epi32(e0, o0);
    r[1] = _mm_add_epi32(e1, o1), r[6] = _mm_sub_epi32(e1, o1);
    r[2] = _mm_add_epi32(e2, o2), r[5] = _mm_sub_epi32(e2, o2);
    r[3] = _mm_add_epi32(e3, o3), r[4] = _mm_sub_epi32(e3, o3);
}

// One pass: out[k] = the k-th output of the butterfly down in[], descaled by
// Bits and narrowed to 16 bits with saturation (the portable clamp).
template <int Bits>
TALVEX_JPEG_INLINE void passSse2(const __m128i* in, __m128i* out)
{
    __m128i lo[8], hi[8];
    butterflySse2<0>(in, lo);
    butterflySse2<1>(in, hi);
    const __m128i round = _mm_set1_epi32(1 << (Bits - 1));
    for (int k = 0; k < 8; ++k)
        out[k] = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(lo[k], round), Bits),
                                 _mm_srai_epi32(_mm_add_epi32(hi[k], round), Bits));
}

TALVEX_JPEG_INLINE void transpose8x8(__m128i* m)
{
    const __m128i t0 = _mm_unpacklo_epi16(m[0], m[1]), t1 = _mm_unpackhi_epi16(m[0], m[1]);
    const __m128i t2 = _mm_unpacklo_epi16(m[2], m[3]), t3 = _mm_unpackhi_epi16(m[2], m[3]);
    const __m128i t4 = _mm_unpacklo_epi16(m[4], m[5]), t5 = _mm_unpackhi_epi16(m[4], m[5]);
    const __m128i t6 = _mm_unpacklo_epi16(m[6], m[7]), t7 = _mm_unpackhi_epi16(m[6], m[7]);
    const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
    const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
    const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
    const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
    m[0] = _mm_unpacklo_epi64(u0, u4), m[1] = _mm_unpackhi_epi64(u0, u4);
    m[2] = _mm_unpacklo_epi64(u1, u5), m[3] = _mm_unpackhi_epi64(u1, u5);
    m[4] = _mm_unpacklo_epi64(u2, u6), m[5] = _mm_unpackhi_epi64(u2, u6);
    m[6] = _mm_unpacklo_epi64(u3, u7), m[7] = _mm_unpackhi_epi64(u3, u7);
}

// The block's eight rows of coefficients.
inline void loadBlock(const qint16* __restrict coef, __m128i* m)
{
    for (int v = 0; v < 8; ++v)
        m[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(coef + 8 * v));
}

// The eight rows of samples, level-shifted and clamped to 0..255.
inline void storeBlock(const __m128i* m, int shift, quint8* __restrict out, int stride)
{
    const __m128i level = _mm_set1_epi16(qint16(shift));
    for (int y = 0; y < 8; y += 2) {
        const __m128i px = _mm_packus_epi16(_mm_add_epi16(m[y], level), _mm_add_epi16(m[y + 1], level));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + y * stride), px);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (y + 1) * stride), _mm_unpackhi_epi64(px, px));
    }
}

// The whole block: columns (lanes across), the rows after a transposition,
// and the samples transposed back into rows.
void transformFullSse2(const qint16* __restrict coef, int shift, quint8* __restrict out, int stride)
{
    __m128i m[8], t[8];
    loadBlock(coef, m);
    passSse2<kConstBits - kPassBits>(m, t);
    transpose8x8(t);
    passSse2<kConstBits + kPassBits + 2>(t, m);
    transpose8x8(m);
    storeBlock(m, shift, out, stride);
}

#if defined(TALVEX_JPEG_AVX2)
// The same transform with AVX2: the pairs of both halves in one register, so
// that each pass takes half the multiplications and sums.
bool processorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool haveAvx2 = processorHasAvx2();

__attribute__((target("avx2"))) inline __m256i cosPair256(int a, int b)
{
    return _mm256_set1_epi32(int((quint32(quint16(b)) << 16) | quint16(a)));
}

// (a[x], b[x]) for x = 0..7.
__attribute__((target("avx2"))) inline __m256i pairs256(__m128i a, __m128i b)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi16(a, b)), _mm_unpackhi_epi16(a, b), 1);
}

template <int Bits>
__attribute__((target("avx2"))) inline void passAvx2(const __m128i* in, __m128i* out)
{
    const __m256i p04 = pairs256(in[0], in[4]), p26 = pairs256(in[2], in[6]);
    const __m256i p13 = pairs256(in[1], in[3]), p57 = pairs256(in[5], in[7]);
    const __m256i a0 = _mm256_madd_epi16(p04, cosPair256(kC4, kC4));
    const __m256i a1 = _mm256_madd_epi16(p04, cosPair256(kC4, -kC4));
    const __m256i b0 = _mm256_madd_epi16(p26, cosPair256(kC2, kC6));
    const __m256i b1 = _mm256_madd_epi16(p26, cosPair256(kC6, -kC2));
    const __m256i e0 = _mm256_add_epi32(a0, b0), e3 = _mm256_sub_epi32(a0, b0);
    const __m256i e1 = _mm256_add_epi32(a1, b1), e2 = _mm256_sub_epi32(a1, b1);
    const __m256i o0 = _mm256_add_epi32(_mm256_madd_epi16(p13, cosPair256(kC1, kC3)),
                                        _mm256_madd_epi16(p57, cosPair256(kC5, kC7)));
    const __m256i o1 = _mm256_add_epi32(_mm256_madd_epi16(p13, cosPair256(kC3, -kC7)),
                                        _mm256_madd_epi16(p57, cosPair256(-kC1, -kC5)));
    const __m256i o2 = _mm256_add_epi32(_mm256_madd_epi16(p13, cosPair256(kC5, -kC1)),
                                        _mm256_madd_epi16(p57, cosPair256(kC7, kC3)));
    const __m256i o3 = _mm256_add_epi32(_mm256_madd_epi16(p13, cosPair256(kC7, -kC5)),
                                        _mm256_madd_epi16(p57, cosPair256(kC3, -kC1)));
    const __m256i round = _mm256_set1_epi32(1 << (Bits - 1));
    const __m256i r[8] = {_mm256_add_epi32(e0, o0), _mm256_add_epi32(e1, o1), _mm256_add_epi32(e2, o2),
                          _mm256_add_epi32(e3, o3), _mm256_sub_epi32(e3, o3), _mm256_sub_epi32(e2, o2),
                          _mm256_sub_epi32(e1, o1), _mm256_sub_epi32(e0, o0)};
    for (int k = 0; k < 8; k += 2) {
        // Packed in lanes: [k 0-3, k+1 0-3 | k 4-7, k+1 4-7]; the middle quarters swapped.
        const __m256i packed = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(r[k], round), Bits),
                                                  _mm256_srai_epi32(_mm256_add_epi32(r[k + 1], round), Bits));
        const __m256i rows = _mm256_permute4x64_epi64(packed, 0xD8);
        out[k] = _mm256_castsi256_si128(rows);
        out[k + 1] = _mm256_extracti128_si256(rows, 1);
    }
}

__attribute__((target("avx2"))) void transformFullAvx2(const qint16* __restrict coef, int shift,
                                                       quint8* __restrict out, int stride)
{
    __m128i m[8], t[8];
    loadBlock(coef, m);
    passAvx2<kConstBits - kPassBits>(m, t);
    transpose8x8(t);
    passAvx2<kConstBits + kPassBits + 2>(t, m);
    transpose8x8(m);
    storeBlock(m, shift, out, stride);
}
#endif
#endif

// Inverse transform of one dequantised block (natural order, |value| <= 2^15)
// whose nonzero coefficients lie in columns 0..maxU and rows 0..maxV, onto
// 8 × 8 samples at out (rows stride apart).  Both passes stay within 32 bits:
// eight inputs of at most 2^15 times cosines below 2^13 sum to less than
// 2^31, and the column pass's results are held to 2^15 (valid data stays
// below 2^13 there).  The column pass runs down the columns 0..maxU only
// (the others stay zero); a block with coefficients in its first column only
// has constant rows, one with them in its first row only, equal rows.
TALVEX_JPEG_CLONES void transformBlock(const qint16* __restrict coef, int maxU, int maxV, int shift,
                                       quint8* __restrict out, int stride)
{
    if (maxU == 0 && maxV == 0) {
        const quint8 v = sampleByte(descale(int(coef[0]), 3) + shift);
        for (int y = 0; y < 8; ++y)
            fillRow(out + y * stride, v);
        return;
    }
#if defined(__SSE2__)
    // With SSE2 every block with coefficients beyond its first row and column
    // takes the whole transform: it costs less than the sums of basis rows.
    if (!portableOnly() && maxU > 0 && maxV > 0) {
#if defined(TALVEX_JPEG_AVX2)
        if (haveAvx2 && codePaths == TJpegCodePaths::Best) {
            transformFullAvx2(coef, shift, out, stride);
            return;
        }
#endif
        transformFullSse2(coef, shift, out, stride);
        return;
    }
#endif
    if (maxU >= 4 && maxV > 0) {
        // Many columns: the butterfly down all of them at once, lanes across.
        alignas(32) int rows[8][8];
        if (maxV < 4)
            columnButterfly<true>(coef, rows);
        else
            columnButterfly<false>(coef, rows);
        transformRows<8, true>(rows, maxU, shift, out, stride);
        return;
    }
    // Columns: colT(u, y) = Σv basis(v, y) · coefficient (v, u), lanes down the column.
    alignas(32) int colT[8][8];
    for (int u = 0; u <= std::max(maxU, 0); ++u) {
        int* c = colT[u];
        const int c0 = coef[u];
        for (int y = 0; y < 8; ++y)
            c[y] = c0 * kBasis[0][size_t(y)];
        for (int v = 1; v <= maxV; ++v) {
            const int k = coef[8 * v + u];
            for (int y = 0; y < 8; ++y)
                c[y] += k * kBasis[size_t(v)][size_t(y)];
        }
        for (int y = 0; y < 8; ++y)
            c[y] = std::clamp(descale(c[y], kConstBits - kPassBits), -32768, 32767);
    }
    if (maxU == 0) {
        constexpr int rowBits = kConstBits + kPassBits + 2;
        int v[8];
        for (int y = 0; y < 8; ++y)
            v[y] = std::clamp(descale(colT[0][y] * kC4, rowBits) + shift, 0, 255);
        for (int y = 0; y < 8; ++y)
            fillRow(out + y * stride, quint8(v[y]));
    } else if (maxV == 0) {
        transformRows<1>(colT, maxU, shift, out, stride);
    } else {
        transformRows<8>(colT, maxU, shift, out, stride);
    }
}

// --- Upsampling and colour -----------------------------------------------------------

// Row r of a component's plane: MCU row r / bandRows sits in slot (r / bandRows) % 3.
inline const quint8* planeRow(const Component& c, int r)
{
    const int band = r / c.bandRows;
    return c.plane + (size_t(band % 3) * size_t(c.bandRows) + size_t(r % c.bandRows)) * size_t(c.planeW);
}

// Runs body(i) for i in [0, n): in runs of 32, which the compiler turns into
// vector code, then one by one.  The bodies write rows that none of their
// reads overlap.
template <class F>
inline void forEachSample(int n, F body)
{
    int i = 0;
    for (; i + 32 <= n; i += 32)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
        for (int k = 0; k < 32; ++k)
            body(i + k);
    for (; i < n; ++i)
        body(i);
}

// The upsampling steps, each on restrict-qualified rows so that it vectorises.
TALVEX_JPEG_CLONES void blendRows(const quint8* __restrict n, const quint8* __restrict f, quint8* __restrict out, int count)
{
    forEachSample(count, [=](int x) { out[x] = quint8((3 * n[x] + f[x] + 2) >> 2); });
}

TALVEX_JPEG_CLONES void columnValues(const quint8* __restrict n, const quint8* __restrict f, quint16* __restrict v, int cols)
{
    forEachSample(cols, [=](int i) { v[i + 1] = quint16(3 * n[i] + f[i]); });
}

TALVEX_JPEG_CLONES void columnValues(const quint8* __restrict n, quint16* __restrict v, int cols)
{
    forEachSample(cols, [=](int i) { v[i + 1] = quint16(4 * n[i]); });
}

TALVEX_JPEG_CLONES void spreadAcross(const quint16* __restrict v, quint8* __restrict out, int half)
{
    forEachSample(half, [=](int i) {
        out[2 * i] = quint8((3 * v[i + 1] + v[i] + 8) >> 4);
        out[2 * i + 1] = quint8((3 * v[i + 1] + v[i + 2] + 8) >> 4);
    });
}

// The samples of component c on picture row y, columns 0..xEnd-1, at full
// resolution.  A subsampled component is interpolated linearly between the
// centres of its samples (3/4 of the nearer, 1/4 of the other, in each
// direction), the edge samples repeated; rows after lastRow and columns from
// cols on are not read.
const quint8* componentRow(const Component& c, int y, int lastRow, int cols, int xEnd)
{
    if (c.rh == 1 && c.rv == 1)
        return planeRow(c, y);
    const quint8* n = planeRow(c, c.rv == 2 ? y >> 1 : y);
    const quint8* f = n;
    if (c.rv == 2)
        f = planeRow(c, (y & 1) ? std::min((y >> 1) + 1, lastRow) : std::max((y >> 1) - 1, 0));
    if (c.rh == 1) {
        blendRows(n, f, c.rowBuf, xEnd);
        return c.rowBuf;
    }
    // Across: column values v(i), four times the sample (blended down when
    // subsampled that way too), with the edge repeated on each side; then
    // 3·v(i) + v(neighbour).
    if (c.rv == 2)
        columnValues(n, f, c.sums, cols);
    else
        columnValues(n, c.sums, cols);
    c.sums[0] = c.sums[1];
    c.sums[cols + 1] = c.sums[cols];
    spreadAcross(c.sums, c.rowBuf, (xEnd + 1) >> 1);
    return c.rowBuf;
}

inline int clampSample(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// YCbCr to RGB with the factors in 14-bit fixed point (1.402, 0.34414,
// 0.71414, 1.772: each fits 16 bits, so the products are 16 × 16 → 32-bit
// multiplications), into opaque 32-bit pixels.
TALVEX_JPEG_CLONES void colourRow(const quint8* __restrict Y, const quint8* __restrict Cb, const quint8* __restrict Cr,
               quint32* __restrict out, int n)
{
    forEachSample(n, [=](int x) {
        const int yy = Y[x];
        const qint16 cb = qint16(Cb[x] - 128), cr = qint16(Cr[x] - 128);
        const int r = clampSample(yy + ((int(cr) * 22970 + 8192) >> 14));
        const int g = clampSample(yy + ((int(cb) * -5638 + int(cr) * -11700 + 8192) >> 14));
        const int b = clampSample(yy + ((int(cb) * 29032 + 8192) >> 14));
        out[x] = 0xFF000000u | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
    });
}

#if defined(__SSE2__)
// colourRow with SSE2: the same products and sums on 16-bit lanes (pmaddwd
// pairs each chroma value with the other one or with the rounding), clamped
// by saturation.
void colourRowSse2(const quint8* __restrict Y, const quint8* __restrict Cb, const quint8* __restrict Cr,
                   quint32* __restrict out, int n)
{
    const __m128i zero = _mm_setzero_si128(), centre = _mm_set1_epi16(128), one = _mm_set1_epi16(1);
    const __m128i kR = cosPair(22970, 8192), kB = cosPair(29032, 8192), kG = cosPair(-5638, -11700);
    const __m128i round = _mm_set1_epi32(8192), alpha = _mm_set1_epi8(-1);
    // (a, b) pairs times k, shifted down and narrowed: eight 16-bit terms.
    const auto term = [](__m128i a, __m128i b, __m128i k, __m128i add) {
        const __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), k), add);
        const __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), k), add);
        return _mm_packs_epi32(_mm_srai_epi32(lo, 14), _mm_srai_epi32(hi, 14));
    };
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Y + x));
        const __m128i cb8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cb + x));
        const __m128i cr8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cr + x));
        __m128i r[2], g[2], b[2];
        for (int h = 0; h < 2; ++h) {
            const auto widen = [h, zero](__m128i v) { return h ? _mm_unpackhi_epi8(v, zero) : _mm_unpacklo_epi8(v, zero); };
            const __m128i yy = widen(y8);
            const __m128i cb = _mm_sub_epi16(widen(cb8), centre), cr = _mm_sub_epi16(widen(cr8), centre);
            r[h] = _mm_add_epi16(yy, term(cr, one, kR, zero));
            g[h] = _mm_add_epi16(yy, term(cb, cr, kG, round));
            b[h] = _mm_add_epi16(yy, term(cb, one, kB, zero));
        }
        const __m128i R = _mm_packus_epi16(r[0], r[1]), G = _mm_packus_epi16(g[0], g[1]);
        const __m128i B = _mm_packus_epi16(b[0], b[1]);
        const __m128i bgLo = _mm_unpacklo_epi8(B, G), bgHi = _mm_unpackhi_epi8(B, G);
        const __m128i raLo = _mm_unpacklo_epi8(R, alpha), raHi = _mm_unpackhi_epi8(R, alpha);
        const __m128i px[4] = {_mm_unpacklo_epi16(bgLo, raLo), _mm_unpackhi_epi16(bgLo, raLo),
                               _mm_unpacklo_epi16(bgHi, raHi), _mm_unpackhi_epi16(bgHi, raHi)};
        for (int i = 0; i < 4; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4 * i), px[i]);
    }
    for (; x < n; ++x) {
        const int yy = Y[x], cb = Cb[x] - 128, cr = Cr[x] - 128;
        const int r = clampSample(yy + ((cr * 22970 + 8192) >> 14));
        const int g = clampSample(yy + ((cb * -5638 + cr * -11700 + 8192) >> 14));
        const int b = clampSample(yy + ((cb * 29032 + 8192) >> 14));
        out[x] = 0xFF000000u | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
    }
}
#endif

#if defined(TALVEX_JPEG_AVX2)
// colourRowSse2 with AVX2, 32 pixels a step.  The byte-to-word steps work
// within each half of the register; packing back restores the order of the
// samples, and the pixels' halves are put back in order before the stores.
__attribute__((target("avx2"))) inline __m256i colourTerm256(__m256i a, __m256i b, __m256i k, __m256i add)
{
    const __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), k), add);
    const __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), k), add);
    return _mm256_packs_epi32(_mm256_srai_epi32(lo, 14), _mm256_srai_epi32(hi, 14));
}

__attribute__((target("avx2"))) void colourRowAvx2(const quint8* __restrict Y, const quint8* __restrict Cb,
                                                   const quint8* __restrict Cr, quint32* __restrict out, int n)
{
    const __m256i zero = _mm256_setzero_si256(), centre = _mm256_set1_epi16(128), one = _mm256_set1_epi16(1);
    const __m256i kR = cosPair256(22970, 8192), kB = cosPair256(29032, 8192), kG = cosPair256(-5638, -11700);
    const __m256i round = _mm256_set1_epi32(8192), alpha = _mm256_set1_epi8(-1);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m256i y8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Y + x));
        const __m256i cb8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Cb + x));
        const __m256i cr8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Cr + x));
        __m256i r[2], g[2], b[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i yy = h ? _mm256_unpackhi_epi8(y8, zero) : _mm256_unpacklo_epi8(y8, zero);
            const __m256i cb = _mm256_sub_epi16(h ? _mm256_unpackhi_epi8(cb8, zero) : _mm256_unpacklo_epi8(cb8, zero), centre);
            const __m256i cr = _mm256_sub_epi16(h ? _mm256_unpackhi_epi8(cr8, zero) : _mm256_unpacklo_epi8(cr8, zero), centre);
            r[h] = _mm256_add_epi16(yy, colourTerm256(cr, one, kR, zero));
            g[h] = _mm256_add_epi16(yy, colourTerm256(cb, cr, kG, round));
            b[h] = _mm256_add_epi16(yy, colourTerm256(cb, one, kB, zero));
        }
        const __m256i R = _mm256_packus_epi16(r[0], r[1]), G = _mm256_packus_epi16(g[0], g[1]);
        const __m256i B = _mm256_packus_epi16(b[0], b[1]);
        const __m256i bgLo = _mm256_unpacklo_epi8(B, G), bgHi = _mm256_unpackhi_epi8(B, G);
        const __m256i raLo = _mm256_unpacklo_epi8(R, alpha), raHi = _mm256_unpackhi_epi8(R, alpha);
        // Pixels [0-3 | 16-19], [4-7 | 20-23], [8-11 | 24-27], [12-15 | 28-31].
        const __m256i p0 = _mm256_unpacklo_epi16(bgLo, raLo), p1 = _mm256_unpackhi_epi16(bgLo, raLo);
        const __m256i p2 = _mm256_unpacklo_epi16(bgHi, raHi), p3 = _mm256_unpackhi_epi16(bgHi, raHi);
        __m256i* o = reinterpret_cast<__m256i*>(out + x);
        _mm256_storeu_si256(o, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    colourRowSse2(Y + x, Cb + x, Cr + x, out + x, n - x);
}
#endif

TALVEX_JPEG_CLONES void greyRow(const quint8* __restrict Y, quint32* __restrict out, int n)
{
    forEachSample(n, [=](int x) { out[x] = 0xFF000000u | (quint32(Y[x]) * 0x010101u); });
}

// Clears pixel rows [y0, y1) of the buffer, padding included.
void clearRows(TJpegWorkBlock& w, quint32 y0, quint32 y1)
{
    if (y0 < y1)
        std::memset(w.Pixels + size_t(y0) * w.RowPixels, 0, size_t(y1 - y0) * w.RowPixels * 4);
}

// Colours MCU row mcuRow, columns 0..xEnd-1; the rest of its pixels, and the
// padding, black.  The component rows after those of MCU row lastMcuRow are
// not read.
void convertMcuRow(TJpegWorkBlock& w, quint32 mcuRow, quint32 lastMcuRow, quint32 xEnd)
{
    const quint32 y0 = mcuRow * quint32(w.McuH);
    const quint32 y1 = std::min(y0 + quint32(w.McuH), w.Height);
    const int nx = int(std::min(xEnd, w.Width));
    int lastRow[3], cols[3];
    for (int i = 0; i < w.ComponentCount; ++i) {
        const Component& c = w.Comps[i];
        lastRow[i] = int(lastMcuRow + 1) * c.bandRows - 1;
        cols[i] = std::min(c.planeW, int((xEnd + quint32(c.rh) - 1) / quint32(c.rh)));
    }
    for (quint32 y = y0; y < y1; ++y) {
        quint32* o = w.Pixels + size_t(y) * w.RowPixels;
        if (quint32(nx) < w.RowPixels)
            std::memset(o + nx, 0, (w.RowPixels - quint32(nx)) * 4);
        const quint8* Y = componentRow(w.Comps[0], int(y), lastRow[0], cols[0], nx);
        if (w.ComponentCount == 1) {
            greyRow(Y, o, nx);
            continue;
        }
        const quint8* Cb = componentRow(w.Comps[1], int(y), lastRow[1], cols[1], nx);
        const quint8* Cr = componentRow(w.Comps[2], int(y), lastRow[2], cols[2], nx);
#if defined(__SSE2__)
        if (!portableOnly()) {
#if defined(TALVEX_JPEG_AVX2)
            if (haveAvx2 && codePaths == TJpegCodePaths::Best) {
                colourRowAvx2(Y, Cb, Cr, o, nx);
                continue;
            }
#endif
            colourRowSse2(Y, Cb, Cr, o, nx);
            continue;
        }
#endif
        colourRow(Y, Cb, Cr, o, nx);
    }
    clearRows(w, y1, std::max(y1, y0 + quint32(w.McuH)));
}

// Colours what the decoded MCUs allow: each MCU row once the next one is
// decoded (upsampling reads one row of it); at the end, the rest, and the
// rows no MCU reached black.
void convertDecoded(TJpegWorkBlock& w, bool atEnd)
{
    const quint32 fullRows = w.McusDone / w.McusPerRow;
    while (w.McuRowsConverted + 1 < fullRows) {
        convertMcuRow(w, w.McuRowsConverted, w.McuRowsConverted + 1, w.RowPixels);
        ++w.McuRowsConverted;
    }
    if (!atEnd)
        return;
    if (w.McuRowsConverted < fullRows) {
        convertMcuRow(w, w.McuRowsConverted, w.McuRowsConverted, w.RowPixels);
        ++w.McuRowsConverted;
    }
    const quint32 partial = w.McusDone % w.McusPerRow;
    if (partial > 0 && w.McuRowsConverted == fullRows) {
        convertMcuRow(w, fullRows, fullRows, partial * quint32(w.McuW));
        ++w.McuRowsConverted;
    }
    clearRows(w, w.McuRowsConverted * quint32(w.McuH), w.PaddedHeight);
}

// Decodes the MCUs of one restart interval (all remaining without restarts).
bool decodeInterval(TJpegWorkBlock& w)
{
    quint32 n = w.RestartInterval ? std::min(w.RestartInterval, w.McusLeft) : w.McusLeft;
    w.McusLeft -= n;
    alignas(32) qint16 coef[64] = {};
    BitReader r;
    r.data = w.Data;
    r.pos = w.Pos;
    r.size = w.Size;
    const auto fail = [&](TJpegDecodeStatus status) {
        w.Status = status;
        return false;
    };
    quint32 mcuRow = w.McusDone / w.McusPerRow, mcuCol = w.McusDone % w.McusPerRow;
    for (; n > 0; --n) {
        for (int ci = 0; ci < w.ComponentCount; ++ci) {
            Component& c = w.Comps[ci];
            const HuffTable& dc = w.Huff[2 * c.dcTable];
            const HuffTable& ac = w.Huff[2 * c.acTable + 1];
            const quint16* q = w.Quant[c.quantTable];
            quint8* band = c.plane + size_t(mcuRow % 3) * size_t(c.bandRows) * size_t(c.planeW)
                + size_t(mcuCol) * 8 * size_t(c.H);
            quint8* dst = band;   // the block's samples: across the MCU, then down
            int across = 0;
            for (int b = 0; b < c.blocksPerMcu; ++b) {
                if (r.bits < 32)
                    refill(r);
                // DC: code and value together when the buffer holds both.
                int diff = 0;
                const int e = dc.lookup[r.buf >> (64 - kLookupBits)];
                const int len = e >> 8, s = e & 0xFF;
                if (e != 0 && s <= 15 && len + s <= r.bits) {
                    if (s > 0)
                        diff = extend(int((r.buf << len) >> (64 - s)), s);
                    skipBits(r, len + s);
                } else {
                    const int sym = decodeSymbol(r, dc);
                    if (sym < 0 || sym > 15)
                        return fail(sym == -1 ? jdsDataEnd : jdsUnsupported);
                    if (sym > 0 && !takeValue(r, sym, diff))
                        return fail(jdsDataEnd);
                }
                c.pred = int(quint32(c.pred) + quint32(diff));   // wraps on hostile data
                // Dequantised values are held to 16 bits, which valid data never
                // reaches, so that the transform cannot overflow.
                coef[0] = qint16(std::clamp<qint64>(qint64(c.pred) * q[0], -32768, 32767));
                int k = 1;
                while (k < 64) {
                    if (r.bits < 32)
                        refill(r);
                    int value = 0;
                    const quint32 f = ac.fastAc[r.buf >> (64 - kFastAcBits)];
                    const int taken = int(f & 0xFF);
                    if (taken <= r.bits) {
                        // Code and value from one look-up: the value's bits follow
                        // the code's; a first bit 0 makes it negative, -(~bits).
                        if (f & kFastAcEnd) {
                            skipBits(r, taken);
                            break;
                        }
                        const quint64 bits = r.buf << ((f >> 8) & 0xFF);
                        const quint64 negative = ~quint64(qint64(bits) >> 63);
                        const quint64 magnitude = (bits ^ negative) >> ((f >> 16) & 0xFF);
                        value = int((magnitude ^ negative) - negative);
                        skipBits(r, taken);
                        k += int(f >> 24) & 15;
                    } else {
                        const int rs = decodeSymbol(r, ac);
                        if (rs < 0)
                            return fail(rs == -1 ? jdsDataEnd : jdsUnsupported);
                        const int run = rs >> 4, size = rs & 15;
                        if (size == 0) {
                            if (run < 15)
                                break;
                            k += 16;
                            continue;
                        }
                        k += run;
                        if (!takeValue(r, size, value))
                            return fail(jdsDataEnd);
                    }
                    // k < 64 + 15, inside the padded tables.
                    // |value| < 2^15 and q < 2^16: the product fits 32 bits.
                    coef[kZigzag[size_t(k)]] = qint16(std::clamp(value * int(q[k]), -32768, 32767));
                    ++k;
                }
                // Coefficients lie at zigzag positions below k.  A block reaching
                // far is transformed whole; for the others the nonzero columns
                // and rows pick the shortcut.
                int maxU = 7, maxV = 7;
                if (k == 1) {
                    maxU = maxV = 0;
                } else if (k < kSparseEnd) {
                    maxU = maxV = 0;
                    for (int i = 1; i < k; ++i) {
                        const int pos = kZigzag[size_t(i)];
                        if (coef[pos] != 0) {
                            maxU = std::max(maxU, pos & 7);
                            maxV = std::max(maxV, pos >> 3);
                        }
                    }
                }
                transformBlock(coef, maxU, maxV, w.LevelShift, dst, c.planeW);
                if (++across < c.H) {
                    dst += 8;
                } else {
                    across = 0;
                    dst += size_t(8) * size_t(c.planeW) - size_t(8) * size_t(c.H - 1);
                }
                // The block is zero again for the next one.
                if (k < kSparseEnd) {
                    for (int i = 1; i < k; ++i)
                        coef[kZigzag[size_t(i)]] = 0;
                } else {
                    std::memset(coef + 1, 0, sizeof coef - sizeof coef[0]);
                }
            }
        }
        ++w.McusDone;
        if (++mcuCol == w.McusPerRow) {
            mcuCol = 0;
            ++mcuRow;
            convertDecoded(w, false);
        }
    }
    // The bytes the reader took and did not use precede the next marker:
    // the marker search goes on from where the reader stopped.
    w.Pos = r.pos;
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
                convertDecoded(w, true);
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

void SetCodePaths(TJpegCodePaths paths) { codePaths = paths; }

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
