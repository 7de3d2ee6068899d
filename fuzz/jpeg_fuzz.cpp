// The program's own JPEG decoder: a status for every input; a decoded picture
// has the size its header gives and converts to a bitmap of that size.
#include "FuzzTarget.h"

#include "graphics/FastJpegDecoder.h"

#include <cstdlib>

TALVEX_FUZZ_TARGET(jpeg)
{
    using namespace FastJpegDecoder;
    TJpegHandle h = nullptr;
    const TJpegDecodeStatus s = DecodeJpeg(data, quint32(size), h);
    if ((s == jdsDone) != (h != nullptr))
        std::abort(); // a handle without success, or success without one
    if (!h)
        return 0;
    TJpegBitmapInfo info;
    GetBitmapInfo(h, info);
    const QImage img = WorkBlockToBitmap(h);
    const bool sized = img.isNull() || (quint32(img.width()) == ImageWidth(h) && quint32(img.height()) == ImageHeight(h));
    FreeWorkBlock(h);
    if (!sized)
        std::abort();
    return 0;
}
