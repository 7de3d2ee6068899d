// Page images: each page drawn and encoded on a worker thread of its own,
// with a renderer of its own that plays copies of the vector pictures.  A
// page with rich text is drawn here: its documents lay themselves out on
// demand and are not for several threads at once.
#include "report/PreparedPages.h"
#include "report/ReportExport.h"
#include "report/ReportFiles.h"
#include "report/ReportPng.h"
#include "report/ReportRender.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <deque>
#include <future>
#include <thread>

namespace report {

namespace {

constexpr std::size_t kMaxInFlight = 6;

struct EncodedPage {
    QByteArray Bytes;
    QString Error;
};

bool hasRichText(const TPreparedPage& page)
{
    for (const TPrimitive& item : page.Items)
        if (item.Kind == pkRich && item.Printable)
            return true;
    return false;
}

EncodedPage encodeImage(const QImage& image, const QByteArray& format, int quality)
{
    EncodedPage r;
    if (format == "png") {
        r.Bytes = EncodePng(image);
        if (r.Bytes.isEmpty())
            r.Error = QStringLiteral("No se puede comprimir la imagen");
        return r;
    }
    QBuffer buffer(&r.Bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        r.Error = QStringLiteral("No se puede codificar la imagen en formato ") + QString::fromLatin1(format).toUpper();
    return r;
}

void removeAll(const QStringList& files)
{
    for (const QString& f : files)
        QFile::remove(f);
}

} // namespace

bool ExportImages(const TPreparedPages& pages, const QString& fileName, const TImageExportOptions& options,
                  QStringList* written, QString* error)
{
    if (written)
        written->clear();
    if (pages.Count() == 0) {
        if (error)
            *error = QStringLiteral("No hay páginas");
        return false;
    }
    if (!pages.Whole())
        return FailIncomplete(error);
    TRenderOptions ro;
    ro.PrintableOnly = true;
    ro.MaxImageDpi = options.Dpi;
    ro.OwnPictures = true;   // the report's pictures are never played here
    TRenderer renderer(ro);
    // A few pages in flight: each image of an A4 page at 300 dpi takes 35 MB.
    const std::size_t inFlight = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxInFlight);
    const int quality = options.Quality;
    std::deque<std::future<EncodedPage>> encoding;
    QStringList files;
    QString reason;
    int next = 0;   // the page whose file is written next
    auto writeOldest = [&] {
        EncodedPage e = encoding.front().get();
        encoding.pop_front();
        const QString file = PageFileName(fileName, next++);
        if (!e.Error.isEmpty()) {
            reason = e.Error;
            return false;
        }
        if (!SaveWhole(file, e.Bytes, &reason))
            return false;
        files << file;
        return true;
    };
    bool ok = true;
    // JPEG has no alpha; PNG without it is smaller and quicker.
    const QImage::Format format = QImage::Format_RGB32;
    for (int i = 0; i < pages.Count() && ok; ++i) {
        const TPreparedPage& page = pages.Page(i);
        if (hasRichText(page)) {
            QImage image = renderer.RenderImage(page, options.Dpi, format);
            encoding.push_back(std::async(std::launch::async, encodeImage, std::move(image), options.Format, quality));
        } else {
            encoding.push_back(std::async(std::launch::async, [&page, &ro, &options, quality] {
                TRenderer own(ro);
                return encodeImage(own.RenderImage(page, options.Dpi, format), options.Format, quality);
            }));
        }
        if (encoding.size() >= inFlight)
            ok = writeOldest();
    }
    while (ok && !encoding.empty())
        ok = writeOldest();
    // Whatever is still encoding finishes before its results go.
    for (auto& f : encoding)
        f.wait();
    if (!ok) {
        removeAll(files);
        if (error)
            *error = reason;
        return false;
    }
    if (written)
        *written = files;
    return true;
}

} // namespace report
