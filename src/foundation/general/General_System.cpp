/*
 * Reports the program's version, supplies the shared format settings and starts other programs.
 * The version comes from build macros; the file queries first ask isOwnProgram whether the name
 * means the running executable and otherwise return -1 or an empty text. File_Execute sorts its
 * target into address, program or document, and every failed start ends in one AbortMsg call.
 */
#include "foundation/general/General_System.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#ifndef TALVEX_VERSION_MAJOR
// MINOR and PATCH get a default only together with MAJOR, so a build that sets MAJOR must set all
// three.
#define TALVEX_VERSION_MAJOR 0
#define TALVEX_VERSION_MINOR 0
#define TALVEX_VERSION_PATCH 0
#endif
#ifndef TALVEX_BUILD_DATE
#define TALVEX_BUILD_DATE ""
#endif

namespace General {

const TFormatSettings& FormatSettings()
{
    static const TFormatSettings settings;
    return settings;
}

// Sets the process-wide default that a QLocale constructed without arguments takes, so it belongs
// before any such formatting.
void Initialize()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

int Version_Major() { return TALVEX_VERSION_MAJOR; }
int Version_Minor() { return TALVEX_VERSION_MINOR; }
int Version_Patch() { return TALVEX_VERSION_PATCH; }

namespace {

// Only the program itself carries version information on Linux.
bool isOwnProgram(const QString& fileName)
{
    // A blank name means the running program, which is what the default arguments of the version
    // functions rely on.
    if (Str_IsBlank(fileName))
        return true;
    // Canonical paths have their links resolved, so the program is recognised through a symbolic
    // link too. A missing file gives an empty path and never matches.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString other = QFileInfo(File_Expand(fileName)).canonicalFilePath();
    return !other.isEmpty() && other == self;
}

QString versionText()
{
    return Float_ToStrPoint(2, File_VersionNumber());
}

} // namespace

double File_VersionNumber(const QString& fileName)
{
    if (!isOwnProgram(fileName))
        return -1;
    // major + minor / 100, read back from its text as the version resource did.
    const QString text = QStringLiteral("%1.%2").arg(Version_Major()).arg(Version_Minor(), 2, 10, QLatin1Char('0'));
    return text.toDouble();
}

QString File_VersionText(const QString& fileName)
{
    const double number = File_VersionNumber(fileName);
    // The negative number is the mark for a file that is not this program.
    return number < 0 ? QString() : Float_ToStrPoint(2, number);
}

// Keys match in any case. An unknown key and a known one without a value both give an empty text.
QString File_VersionInfoValue(const QString& fileName, const QString& key)
{
    if (!isOwnProgram(fileName))
        return {};
    const QString version =
        QStringLiteral("%1.%2.%3.0").arg(Version_Major()).arg(Version_Minor()).arg(Version_Patch());
    // The macro must expand to a string literal, since QStringLiteral works at compile time.
    const QString buildDate = QStringLiteral(TALVEX_BUILD_DATE);
    const struct {
        const char* key;
        QString value;
    } kValues[] = {
        {"CompanyName", QString()},
        {"FileDescription", QStringLiteral("TALVEX")},
        {"FileVersion", version},
        {"InternalName", QStringLiteral("TALVEX ") + versionText() +
                             (buildDate.isEmpty() ? QString() : QStringLiteral(" (") + buildDate + QLatin1Char(')'))},
        {"LegalCopyright", QString()},
        {"OriginalFilename", QStringLiteral("talvex")},
        {"ProductName", QStringLiteral("TALVEX")},
        {"ProductVersion", version},
    };
    for (const auto& v : kValues)
        if (key.compare(QLatin1String(v.key), Qt::CaseInsensitive) == 0)
            return v.value;
    return {};
}

namespace {

bool looksLikeAddress(const QString& name)
{
    return name.contains(QLatin1String("://")) || name.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

// A program is an executable ELF binary or script; anything else, even with
// the execute bit (common on files copied from Windows shares), is a document.
bool isProgram(const QString& path)
{
    const QFileInfo fi(path);
    // isFile comes first because folders usually carry the execute bit as well.
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    // The literal is split after \x7f because the "E" would otherwise be read as another hex
    // digit.
    return head == QByteArray("\x7f" "ELF", 4) || head.startsWith("#!");
}

} // namespace

void File_Execute(const QString& fileName, const QString& parameters)
{
    const QString name = Str_Trim(fileName);
    bool started = false;
    if (!name.isEmpty()) {
        if (looksLikeAddress(name)) {
            // The address travels as one argument, so spaces or shell characters in it are not
            // interpreted. Success means that xdg-open started, not that it could open the target;
            // parameters are not used here.
            started = QProcess::startDetached(QStringLiteral("xdg-open"), {name});
        } else {
            const QString path = File_Expand(name);
            const QFileInfo fi(path);
            if (fi.exists()) {
                if (isProgram(path)) {
                    QProcess process;
                    process.setProgram(path);
                    process.setArguments(QProcess::splitCommand(parameters));
                    // The program starts in its own folder, not in the caller's current directory.
                    process.setWorkingDirectory(fi.absolutePath());
                    process.setStandardInputFile(QProcess::nullDevice());
                    started = process.startDetached();
                } else {
                    started = QProcess::startDetached(QStringLiteral("xdg-open"), {path}, fi.absolutePath());
                }
            }
        }
    }
    // An empty name, a missing file and a failed launch all arrive here.
    if (!started)
        AbortMsg(QStringLiteral("Error al ejecutar \"") + fileName + QLatin1Char('"'));
}

} // namespace General
