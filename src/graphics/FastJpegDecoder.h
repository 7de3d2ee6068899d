#pragma once
// The program's own JPEG decoder: baseline and extended sequential Huffman
// frames, one interleaved scan, 1 or 3 components, chroma subsampled by at
// most 2 in each direction.  Anything else is declined with a status, and the
// caller falls back to the general decoder.  Integer arithmetic: a separable
// 8-point inverse transform in fixed point (SSE2, or AVX2 where the processor
// has it; portable code with shortcuts for sparse blocks elsewhere), chroma
// interpolated between sample centres in row loops written for the compiler
// to vectorise, and the colours converted one MCU row behind the decoding, in
// three-row rings of samples.  Every path gives the same pixels.
#include <QImage>
#include <QtGlobal>

namespace FastJpegDecoder {

enum TJpegDecodeStatus : quint8 {
    jdsDataEnd = 0,      // the data ended before the image was complete
    jdsNoMemory = 1,     // the image buffer could not be allocated
    jdsDone = 2,         // complete (EOI after the scan)
    jdsNoSse = 3,        // kept for the stored status values; never returned here
    jdsUnsupported = 5,  // a marker, frame or scan this decoder does not handle, or bad header values
};

struct TJpegWorkBlock;
using TJpegHandle = TJpegWorkBlock*;

// Header of the decoded rows (32-bit pixels, top row first).
struct TJpegBitmapInfo {
    quint32 size = 0;
    qint32 width = 0;    // padded row width in pixels
    qint32 height = 0;   // negative: top row first
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
};

// Decodes Data; on jdsDone, Handle owns the decoded image until FreeWorkBlock.
// For every other status all memory is freed and Handle is null.
TJpegDecodeStatus DecodeJpeg(const void* Data, quint32 Size, TJpegHandle& Handle);

// Decodes and returns the picture as a 24-bit image; a null image for every
// status other than jdsDone.
QImage JpegToBitmap(const void* Data, quint32 Size);

QImage WorkBlockToBitmap(TJpegHandle Handle);
bool FillBitmap(TJpegHandle Handle, QImage& Bitmap);
void GetBitmapInfo(TJpegHandle Handle, TJpegBitmapInfo& Info);
void FreeWorkBlock(TJpegHandle Handle);

// Dimensions of a decoded image (0 for a null handle).
quint32 ImageWidth(TJpegHandle Handle);
quint32 ImageHeight(TJpegHandle Handle);

// For tests: the code the decoder may use (every choice gives the same
// pixels): the fastest the processor runs (the default), SSE2 without the
// AVX2 paths, or the portable code alone.  Not thread-safe.
enum class TJpegCodePaths : quint8 { Best, Sse2Only, PortableOnly };
void SetCodePaths(TJpegCodePaths paths);

} // namespace FastJpegDecoder
