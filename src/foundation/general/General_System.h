#pragma once
// The program's version, starting other programs, raw memory and the
// process-wide format settings.
#include <QChar>
#include <QString>
#include <cstdlib>

namespace General {

// Fixed Spanish settings used by every display formatter.
struct TFormatSettings {
    QChar thousandSeparator = QLatin1Char('.');
    QChar decimalSeparator = QLatin1Char(',');
    QChar dateSeparator = QLatin1Char('/');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
};
const TFormatSettings& FormatSettings();

// Start-up: Spanish as the default locale (month and day names).
void Initialize();

// The program's own version (from the build); other files carry none.
int Version_Major();
int Version_Minor();
int Version_Patch();
double File_VersionNumber(const QString& fileName = QString());
QString File_VersionText(const QString& fileName = QString());
QString File_VersionInfoValue(const QString& fileName, const QString& key);

// Opens fileName: a program is started directly with parameters split into an
// argument list (never through a shell); a document or address goes to the
// desktop's opener. Raises "Error al ejecutar "FileName"" when that fails.
void File_Execute(const QString& fileName, const QString& parameters = QString());

template <typename T>
void Mem_Free(T*& block)
{
    std::free(block);
    block = nullptr;
}

} // namespace General
