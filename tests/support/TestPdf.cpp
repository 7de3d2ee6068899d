#include "TestPdf.h"

#include <QProcess>

#include <stdexcept>

namespace talvex_test {

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(30000))
        throw std::runtime_error(program.toStdString() + " no se puede ejecutar (poppler-utils)");
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " ha fallado: " +
                                 QString::fromUtf8(p.readAllStandardError()).toStdString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList bodyLines(const QString& text, int header)
{
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(header);
}

} // namespace

QString PdfText(const QString& pdfPath)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
}

QString PdfMetadata(const QString& pdfPath)
{
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdfPath});
}

QStringList PdfFonts(const QString& pdfPath)
{
    return bodyLines(run(QStringLiteral("pdffonts"), {pdfPath}), 2);
}

QStringList PdfImages(const QString& pdfPath)
{
    return bodyLines(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}), 2);
}

} // namespace talvex_test
