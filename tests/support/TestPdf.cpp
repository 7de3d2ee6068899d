/*
 * Runs poppler's command-line tools on a PDF and turns what they print into text, lines, word
 * boxes and page sizes that a test can check. These readers all go through run, which starts the
 * tool, waits for it and throws std::runtime_error unless it ends normally with exit code 0.
 * Parsing therefore starts only from the output of a run that succeeded. PdfBytesWithoutDate is
 * apart: it reads the file itself and starts no process.
 */
#include "TestPdf.h"

#include "TestFixtures.h"

#include <QProcess>
#include <QRegularExpression>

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
    // The conditions are tested in order, so the exit status and code are looked at only once the
    // tool has ended within 60 seconds. A timeout, a crash and a non-zero code share one message,
    // which carries what the tool wrote to standard error.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " ha fallado: " +
                                 QString::fromUtf8(p.readAllStandardError()).toStdString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList bodyLines(const QString& text, int header)
{
    // Empty lines go before the header is counted, so a header of 2 means two lines with text. A
    // listing with nothing below its header gives an empty list.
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

QList<PdfWord> PdfWords(const QString& pdfPath)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                           QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    QList<PdfWord> words;
    int page = 0;
    // Page tags and words are matched by one expression so that they come in document order: each
    // page tag raises the counter, and the words after it take that number. Only a word match
    // fills captures 1 to 5.
    const QRegularExpression re(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                               "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        // The corners are top left and bottom right: 10, 20, 30, 32 gives a box 20 wide and 12
        // high.
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        words << PdfWord{page, text, QRectF(a, b)};
    }
    return words;
}

QList<QSizeF> PdfPageSizes(const QString& pdfPath)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdfPath});
    // The page count comes from a first run because pdfinfo prints a numbered size line for each
    // page only when given a page range, here 1 to that count.
    const QRegularExpression pagesRe(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const int pages = pagesRe.match(info).captured(1).toInt();
    const QString sizes = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                          QString::number(pages), pdfPath});
    QList<QSizeF> r;
    const QRegularExpression sizeRe(QStringLiteral("^Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                    QRegularExpression::MultilineOption);
    for (auto it = sizeRe.globalMatch(sizes); it.hasNext();) {
        const auto m = it.next();
        r << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return r;
}

} // namespace talvex_test

namespace talvex_test {

QByteArray PdfBytesWithoutDate(const QString& pdfPath)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9+\\-Z']*\\)"));
    // Latin-1 maps each byte to one character and back, so the binary parts of the file survive
    // the trip through QString.
    return QString::fromLatin1(ReadFile(pdfPath)).replace(date, QStringLiteral("/CreationDate ()")).toLatin1();
}

} // namespace talvex_test
