#pragma once
// Pictures of report views, told apart by their first bytes (never by a
// name or by guessing): BMP, PNG, JPEG, GIF, ICO and the vector pictures
// (QPicture streams) structure drawings are stored as.  Anything else, or a
// picture that does not decode within the size limits, prints nothing.
#include <QByteArray>
#include <QHash>
#include <QSizeF>

#include <memory>

class QImage;
class QPicture;

namespace report {

enum TPictureFormat : quint8 { pfNone, pfBmp, pfPng, pfJpeg, pfGif, pfIco, pfVector };

TPictureFormat SniffPicture(const QByteArray& bytes);

struct TDecodedPicture {
    std::shared_ptr<const QImage> Image;
    std::shared_ptr<const QPicture> Vector;
    bool IsEmpty() const { return !Image && !Vector; }
    // Natural size: pixels of an image, the bounding box of a vector picture.
    QSizeF Size() const;
};

// Largest picture decoded: a side and the pixels in all.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

TDecodedPicture DecodePicture(const QByteArray& bytes);

// Decoded pictures of one run by content, so that a picture printed on
// every page (a logo) is decoded once and shared by the prepared pages.
class TPictureCache {
public:
    TDecodedPicture Get(const QByteArray& bytes);
    void Clear() { FEntries.clear(); }

private:
    struct Entry {
        QByteArray Bytes;
        TDecodedPicture Picture;
    };
    QMultiHash<size_t, Entry> FEntries;
};

} // namespace report
