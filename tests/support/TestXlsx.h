#pragma once
// What a spreadsheet holds: its first sheet read back with xlsx2csv, the
// cells stored as numbers, and any part of its zip.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace talvex_test {

// The rows of the first sheet as xlsx2csv writes them (trailing empty cells
// dropped).
QList<QStringList> XlsxRows(const QString& xlsxPath);
// The cells of the first sheet stored as numbers, by reference ("B3").
QMap<QString, double> XlsxNumbers(const QString& xlsxPath);
// One part of the file's zip as text ("xl/styles.xml", "docProps/core.xml" …).
QString XlsxPart(const QString& xlsxPath, const QString& part);

} // namespace talvex_test
