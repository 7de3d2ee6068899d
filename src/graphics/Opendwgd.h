#pragma once
// The drawing library: an in-process reader and vectorizer of DXF drawings
// with the entry points the program calls (start and stop, load, extents,
// views, drawing through callbacks).  DWG files are recognised by their header
// and refused (docs/dwg.md).  Every entry point checks the library's state and
// fails cleanly when it is not started or the handle is unknown.
#include <QString>
#include <cstdint>

namespace Opendwgd {

// View record: direction, target, up vector (drawing units), view size.
struct TAdView {
    double direction[3] = {0, 0, 1};
    double reserved1 = 0;
    double target[3] = {0, 0, 0};
    double reserved2 = 0;
    double up[3] = {0, 1, 0};
    double reserved3 = 0;
    double width = 0;
    double height = 0;
};
static_assert(sizeof(TAdView) == 14 * sizeof(double));

// Viewport rectangle in pixels.
struct TAdViewport {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Filled by the library and passed back to it; opaque to callers.
struct TAdTransform {
    unsigned char data[16] = {};
};

// The part of a drawing's header that callers may write.
struct TAdHeader {
    std::int16_t fillmode = 1; // 1 fill solids, 0 outline only
};

struct TAdPoint {
    double x = 0;
    double y = 0;
};

struct TAdDrawing; // opaque drawing handle
using TAdHandle = TAdDrawing*;

// Error codes (text by adErrorStr).
enum TAdError : std::int16_t {
    adeNone = 0,
    adeNotStarted = 1,
    adeDataFile = 2,
    adeFileRead = 10,
    adeFileTooBig = 11,
    adeBadData = 12,
    adeDwgFormat = 13,
    adeNoMemory = 14,
};

// Callbacks.  Strings are zero-terminated Windows-1252.
using TAd2CriticalErrorFn = std::int16_t (*)(std::int16_t code);
using TAd2WarningFn = void (*)(std::int16_t code);
// The chosen path goes into result, at most resultSize bytes with the final zero.
using TAd2ExamineShapeFileFn = void (*)(const char* requested, char* result, int resultSize);
using TAd3BadXrefFn = void (*)(const char* name);
using TAd3PenColorFn = void (*)(int colorIndex, void* userData);
using TAd3MoveToFn = void (*)(double x, double y, void* userData);
using TAd3LineToFn = void (*)(double x, double y, void* userData);
using TAd3PaintPolyFn = void (*)(int first, int last, const TAdPoint* points, void* userData);

// Loading: makes the entry points available (Loaded).  Nothing to fetch for
// the in-process library; a load fault (tests) leaves it unloaded.
void OpenDwgLoad();
bool Loaded();
// Finalization: closes every drawing and returns to the unloaded state.
void OpenDwgUnload();

std::int16_t adInitAd2(const QString& dataFile, int reserved, std::int16_t* errorCode);
QString adErrorStr(std::int16_t code);
void adSetupDwgRead();
void adSetupDxfRead();
std::int16_t adInitAd3();
void adCloseAd2();
void adCloseAd3();
void adSetAd2CriticalErrorFn(TAd2CriticalErrorFn fn);
void adSetAd2WarningFn(TAd2WarningFn fn);
void adSetAd2ExamineshapefileFn(TAd2ExamineShapeFileFn fn);
void adSetAd3BadxrefFn(TAd3BadXrefFn fn);
void adSetAd3PenColorFn(TAd3PenColorFn fn);
void adSetAd3MoveToFn(TAd3MoveToFn fn);
void adSetAd3LineToFn(TAd3LineToFn fn);
void adSetAd3PaintPolyFn(TAd3PaintPolyFn fn);
// nullptr when the file is not loaded; adLastLoadError tells why.
TAdHandle adLoadFile(const QString& fileName, int mode);
TAdError adLastLoadError();
void adCloseFile(TAdHandle handle);
void adSetCallbackUserdata(TAdHandle handle, void* userData);
std::int16_t adInitVectorize(TAdHandle handle, TAdView* view, const TAdViewport* viewport, TAdTransform* transform);
void adTerminateVectorize(TAdHandle handle);
void adZoomExtents(TAdHandle handle, TAdView* view);
void adMakeViewTransform(TAdHandle handle, const TAdView* view, const TAdViewport* viewport, TAdTransform* transform);
void adDrawDrawing(TAdHandle handle);
void adRawExtentsSizes(TAdHandle handle, double* width, double* height);
TAdHeader* adHeaderPointer(TAdHandle handle);

// Limits of the reader.
constexpr std::int64_t MaxFileBytes = 32 * 1024 * 1024;
constexpr int MaxLineBytes = 2048;
constexpr int MaxBlockDepth = 16;
constexpr int MaxPrimitives = 200000;
constexpr double MaxCoordinate = 1e12;

// Faults for tests: make the next starts fail at one step.
enum TAdFault { afNone, afLoad, afInitAd2, afInitAd3 };
void SetFault(TAdFault fault);

// The number of drawings currently open (tests).
int OpenDrawings();

} // namespace Opendwgd
