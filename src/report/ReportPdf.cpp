#include "report/ReportPdf.h"

#include "report/PreparedPages.h"
#include "report/ReportFiles.h"
#include "report/ReportRender.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {

QString xmlEscaped(const QString& s)
{
    return s.toHtmlEscaped();
}

QByteArray xmpOf(const TPdfOptions& o)
{
    const QString xmp = QStringLiteral(
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "   <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n"
        "  </rdf:Description>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>")
                            .arg(xmlEscaped(o.Author));
    return xmp.toUtf8();
}

QPageSize pageSizeOf(const TPreparedPage& page)
{
    return QPageSize(QSizeF(page.Width / kUnitsPerMm, page.Height / kUnitsPerMm), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

bool failed(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool ExportPdf(const TPreparedPages& pages, const QString& fileName, const TPdfOptions& options, QString* error)
{
    if (pages.Count() == 0)
        return failed(error, QStringLiteral("No hay páginas"));
    // The PDF is made in memory and written in one go: a short write (a full
    // disk, a size limit) is seen there, where the PDF writer would not see it.
    QByteArray bytes;
    QBuffer memory(&bytes);
    memory.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&memory);
        writer.setResolution(int(kUnitsPerInch));
        writer.setCreator(QString());
        writer.setTitle(QString());
        writer.setDocumentXmpMetadata(xmpOf(options));
        writer.setPageLayout(QPageLayout(pageSizeOf(pages.Page(0)), QPageLayout::Portrait, QMarginsF(),
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            return failed(error, QStringLiteral("No se puede escribir el PDF"));
        TRenderOptions ro;
        ro.PrintableOnly = true;
        ro.MaxImageDpi = options.ForPrinting ? 300 : 100;
        ro.MeasuredGlyphs = true;
        TRenderer renderer(ro);
        for (int i = 0; i < pages.Count(); ++i) {
            const TPreparedPage& page = pages.Page(i);
            if (i > 0) {
                // The layout holds for the pages after it: set where the size changes.
                const TPreparedPage& before = pages.Page(i - 1);
                if (page.Width != before.Width || page.Height != before.Height)
                    writer.setPageLayout(
                        QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
                writer.newPage();
            }
            renderer.Render(painter, page);
        }
        if (!painter.end())
            return failed(error, QStringLiteral("No se puede escribir el PDF"));
    }
    memory.close();
    return SaveWhole(fileName, bytes, error);
}

} // namespace report
