/*
 * Builds a PNG in memory chunk by chunk. The image is first brought to RGB32; then each row is
 * packed to three bytes a pixel, differenced against the row above and pushed through a single
 * zlib stream. The compressed bytes are gathered whole before they are framed, because a chunk
 * begins with its length. An image without pixels gives an empty array, as a zlib failure does.
 */
#include "report/ReportPng.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace report {

namespace {

void appendBigEndian(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    appendBigEndian(out, quint32(data.size()));
    // The checksum covers the type and the data but not the length, so the start is taken after
    // the length. The 13 bytes of IHDR make a chunk of 25: 4 of length, 4 of type, 13 of data and
    // 4 of checksum.
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* p = reinterpret_cast<const Bytef*>(out.constData() + start);
    appendBigEndian(out, quint32(crc32(0L, p, uInt(out.size() - start))));
}

} // namespace

namespace {

QImage onWhite(const QImage& source)
{
    if (source.format() == QImage::Format_RGB32)
        return source;
    if (!source.hasAlphaChannel())
        return source.convertToFormat(QImage::Format_RGB32);
    QImage image(source.size(), QImage::Format_RGB32);
    // The new image does not have the source's resolution, which EncodePng needs for pHYs.
    image.setDotsPerMeterX(source.dotsPerMeterX());
    image.setDotsPerMeterY(source.dotsPerMeterY());
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(0, 0, source);
    return image;
}

} // namespace

QByteArray EncodePng(const QImage& source, int zlibLevel)
{
    const QImage image = onWhite(source);
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return {};
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    appendBigEndian(ihdr, quint32(width));
    appendBigEndian(ihdr, quint32(height));
    ihdr.append(char(8));   // bits per channel
    ihdr.append(char(2));   // RGB
    ihdr.append(3, char(0));   // deflate, adaptive filtering, no interlace
    appendChunk(out, "IHDR", ihdr);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys;
        appendBigEndian(phys, quint32(image.dotsPerMeterX()));
        appendBigEndian(phys, quint32(image.dotsPerMeterY()));
        phys.append(char(1));   // per metre
        appendChunk(out, "pHYs", phys);
    }

    z_stream z{};
    if (deflateInit(&z, zlibLevel) != Z_OK)
        return {};
    // One filter byte and three bytes a pixel: 301 for a row of 100 pixels. The row above the
    // first counts as zeros, so the first row goes in unchanged.
    const std::size_t rowBytes = std::size_t(width) * 3 + 1;
    std::vector<Bytef> previous(rowBytes, 0);
    std::vector<Bytef> row(rowBytes);
    std::vector<Bytef> filtered(rowBytes);
    QByteArray idat;
    std::vector<Bytef> buffer(256 * 1024);
    bool ok = true;
    auto pump = [&](int flush) {
        // A full output buffer may mean that more is waiting, so deflate runs again until it
        // leaves room. A Z_BUF_ERROR from a call with nothing left to do is harmless and passes.
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            const int r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR) {
                ok = false;
                return;
            }
            idat.append(reinterpret_cast<const char*>(buffer.data()), qsizetype(buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < height && ok; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            Bytef* p = &row[1 + std::size_t(x) * 3];
            p[0] = Bytef(qRed(pixels[x]));
            p[1] = Bytef(qGreen(pixels[x]));
            p[2] = Bytef(qBlue(pixels[x]));
        }
        // "Up": each byte less the one above it.
        filtered[0] = 2;
        // The difference wraps modulo 256: 10 under 250 is stored as 16, and the reader's 250 + 16
        // gives 10 again.
        for (std::size_t i = 1; i < rowBytes; ++i)
            filtered[i] = Bytef(row[i] - previous[i]);
        // The unfiltered row becomes the one above; the other buffer's pixels are overwritten in
        // the next turn.
        std::swap(previous, row);
        z.next_in = filtered.data();
        z.avail_in = uInt(rowBytes);
        pump(Z_NO_FLUSH);
    }
    if (ok)
        pump(Z_FINISH);
    // Runs after a failure too, so that zlib's memory is freed either way.
    deflateEnd(&z);
    if (!ok)
        return {};
    appendChunk(out, "IDAT", idat);
    appendChunk(out, "IEND", QByteArray());
    return out;
}

} // namespace report
