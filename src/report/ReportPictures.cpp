/*
 * Turns stored picture bytes into a shared image or vector picture. The signature alone picks the
 * decoder, the size limits are checked before the pixels are read when the header gives a size,
 * and input that fails gives an empty result instead of an error. The cache sits in front of the
 * decoder: it looks the bytes up by hash and then compares them in full.
 */
#include "report/ReportPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPicture>

namespace report {

TPictureFormat SniffPicture(const QByteArray& b)
{
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return pfPng;
    if (b.startsWith("\xFF\xD8\xFF"))
        return pfJpeg;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return pfGif;
    if (b.size() >= 14 && b.startsWith("BM"))
        return pfBmp;
    // Four bytes this plain turn up in other data too, so the icon count after them must not be
    // zero either.
    if (b.size() >= 6 && b.startsWith(QByteArray("\0\0\1\0", 4)) && (b[4] != 0 || b[5] != 0))
        return pfIco;
    if (b.startsWith("QPIC"))
        return pfVector;
    return pfNone;
}

QSizeF TDecodedPicture::Size() const
{
    if (Image)
        return QSizeF(Image->size());
    if (Vector)
        return QSizeF(Vector->boundingRect().size());
    return {};
}

TDecodedPicture DecodePicture(const QByteArray& bytes)
{
    TDecodedPicture r;
    const TPictureFormat format = SniffPicture(bytes);
    if (format == pfNone)
        return r;
    if (format == pfVector) {
        auto picture = std::make_shared<QPicture>();
        // QBuffer wants a pointer to a non-const array; this copy merely shares the bytes.
        QByteArray copy(bytes);
        QBuffer buffer(&copy);
        if (buffer.open(QIODevice::ReadOnly) && picture->load(&buffer) && !picture->boundingRect().isEmpty())
            r.Vector = std::move(picture);
        return r;
    }
    // Indexed by TPictureFormat, so the order must follow the enum; the empty names belong to the
    // two formats already dealt with above.
    static const char* const kFormats[] = {"", "bmp", "png", "jpeg", "gif", "ico", ""};
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return r;
    QImageReader reader(&buffer, kFormats[format]);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    // Both limits count: 16384 by 16384 passes on its sides but has four times the pixels allowed.
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
                           qint64(size.width()) * size.height() > kMaxPicturePixels))
        return r;
    QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        return r;
    r.Image = std::make_shared<const QImage>(std::move(image));
    return r;
}

TDecodedPicture TPictureCache::Get(const QByteArray& bytes)
{
    const size_t key = qHash(bytes);
    for (auto it = FEntries.constFind(key); it != FEntries.constEnd() && it.key() == key; ++it)
        if (it->Bytes == bytes)
            return it->Picture;
    TDecodedPicture p = DecodePicture(bytes);
    // An empty result is stored as well, so a picture that fails to decode is tried once.
    // Different bytes with the same hash stay side by side under one key.
    FEntries.insert(key, Entry{bytes, p});
    return p;
}

} // namespace report
