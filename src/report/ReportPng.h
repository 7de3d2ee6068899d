#pragma once
// A PNG encoder for the page images: 8-bit RGB, the "Up" filter on every
// row (a page's white margins and repeated rows become zeros) and zlib at a
// low level.  Qt's encoder tries every filter on every row, which costs four
// fifths of a 300 dpi page's time and buys it nothing on printed pages.
#include <QByteArray>

class QImage;

namespace report {

// The image (any format; drawn on white where it has alpha) as a PNG with its
// resolution (pHYs).  Empty when zlib fails.
QByteArray EncodePng(const QImage& image, int zlibLevel = 3);

} // namespace report
