/*
 * Runs external programs on a spreadsheet and parses what they print. XlsxRows splits the
 * tab-separated output of xlsx2csv, while XlsxNumbers walks the sheet XML that XlsxPart unzips
 * with python3. Both paths end in runXlsxTool, which throws on a failed start, a timeout, a crash
 * or a non-zero exit, so partial output is not parsed.
 */
#include "TestXlsx.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <stdexcept>

namespace talvex_test {

namespace {

QByteArray runXlsxTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(30000))
        throw std::runtime_error(program.toStdString() + " no se puede ejecutar");
    // Gives the child end of input, so a program that reads standard input ends instead of waiting
    // for the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " ha fallado: " +
                                 QString::fromUtf8(p.readAllStandardError()).toStdString());
    return p.readAllStandardOutput();
}

} // namespace

QList<QStringList> XlsxRows(const QString& xlsxPath)
{
    QList<QStringList> rows;
    const QString csv = QString::fromUtf8(runXlsxTool(QStringLiteral("xlsx2csv"), {QStringLiteral("-d"), QStringLiteral("tab"), xlsxPath}));
    // Blank lines are dropped, so an index in the result may differ from the row number in the
    // sheet.
    for (const QString& line : csv.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList cells = line.split(u'\t');
        while (!cells.isEmpty() && cells.back().isEmpty())
            cells.removeLast();
        rows << cells;
    }
    return rows;
}

QMap<QString, double> XlsxNumbers(const QString& xlsxPath)
{
    QMap<QString, double> numbers;
    QXmlStreamReader xml(XlsxPart(xlsxPath, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    bool numeric = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            const auto type = xml.attributes().value(QLatin1String("t"));
            // A cell without a type is a number; in a shared-string cell the value is an index,
            // which must not be taken for one.
            numeric = type.isEmpty() || type == QLatin1String("n");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v") && numeric) {
            numbers.insert(ref, xml.readElementText().toDouble());
        }
    }
    // atEnd() is also true after a parse error, so malformed XML would otherwise pass as a short
    // sheet.
    if (xml.hasError())
        throw std::runtime_error("hoja ilegible: " + xml.errorString().toStdString());
    return numbers;
}

QString XlsxPart(const QString& xlsxPath, const QString& part)
{
    return QString::fromUtf8(
        runXlsxTool(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())"),
             xlsxPath, part}));
}

} // namespace talvex_test
