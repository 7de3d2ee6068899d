// `cmake --install` into a temporary prefix, then the installed tools and
// program run from there as a workshop runs them: talvex-demo writes a new
// data folder and talvex starts on it (ACTUALIZAR: the start-up up to the
// data upgrade, which finds nothing to convert, and the end) and exits 0.
#include "TestPrint.h"
#include "TestProcess.h"

#include "controls/runtime/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

QByteArray lee(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program of the prefix, away from the build tree.
talvex_test::ToolRun ejecuta(const QString& programa, const QStringList& args, talvex_test::ToolOptions o)
{
    QProcess p;
    p.setProcessEnvironment(o.environment);
    p.setWorkingDirectory(o.workingDirectory);
    p.start(programa, args);
    talvex_test::ToolRun r;
    if (!p.waitForStarted(o.timeoutMs))
        return r;
    p.write(o.input);
    p.closeWriteChannel();
    const bool fin = p.waitForFinished(o.timeoutMs);
    if (!fin) {
        p.kill();
        p.waitForFinished();
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    if (fin && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    return r;
}

} // namespace

TEST(Instalacion, TheInstalledProgramStartsOnANewDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefijo = dir.filePath(QStringLiteral("prefijo"));
    QProcess instala;
    instala.setProcessChannelMode(QProcess::MergedChannels);
    instala.start(QStringLiteral(TALVEX_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(TALVEX_BUILD_DIR), QStringLiteral("--prefix"), prefijo});
    ASSERT_TRUE(instala.waitForFinished(120000));
    ASSERT_EQ(instala.exitCode(), 0) << instala.readAll().toStdString();

    // Everything the program needs is under the prefix.
    for (const char* f : {"bin/talvex", "bin/talvex-init", "bin/talvex-demo"})
        EXPECT_TRUE(QFileInfo(prefijo + QLatin1Char('/') + QLatin1String(f)).isExecutable()) << f;
    const QByteArray escritorio = lee(prefijo + QStringLiteral("/share/applications/talvex.desktop"));
    EXPECT_TRUE(escritorio.contains("\nExec=talvex\n")) << escritorio.toStdString();
    EXPECT_TRUE(escritorio.contains("\nIcon=talvex\n")) << escritorio.toStdString();
    for (const char* lado : {"16x16", "32x32", "48x48", "256x256"})
        EXPECT_TRUE(QFileInfo::exists(prefijo + QStringLiteral("/share/icons/hicolor/%1/apps/talvex.png")
                                                    .arg(QLatin1String(lado))))
            << lado;
    EXPECT_TRUE(QFileInfo::exists(prefijo + QStringLiteral("/share/icons/hicolor/scalable/apps/talvex.svg")));
    // The copy of Qt's Spanish translation, when the build machine had it.
    const QString qtEs = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_es.qm"));
    if (QFileInfo::exists(qtEs)) {
        EXPECT_EQ(lee(prefijo + QStringLiteral("/share/talvex/translations/qtbase_es.qm")), lee(qtEs));
    }

    // A new demo folder, made by the installed tool away from the build tree.
    const QString datos = dir.filePath(QStringLiteral("datos"));
    talvex_test::ToolOptions o;
    o.workingDirectory = dir.path();
    o.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    o.environment.remove(QStringLiteral("TALVEX_DATOS"));
    o.input = "clave-demo\n";
    const talvex_test::ToolRun demo = ejecuta(prefijo + QStringLiteral("/bin/talvex-demo"), {datos}, o);
    ASSERT_EQ(demo.exitCode, 0) << s(demo.errText());

    // The installed program starts on it and ends by itself.
    o.input.clear();
    o.environment.insert(QStringLiteral("TALVEX_DATOS"), datos);
    o.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const talvex_test::ToolRun programa = ejecuta(prefijo + QStringLiteral("/bin/talvex"), {QStringLiteral("ACTUALIZAR")}, o);
    EXPECT_EQ(programa.exitCode, 0) << s(programa.errText());
    // Its start-up wrote the latest changes it carries into the folder, and
    // nothing went wrong on the way.
    EXPECT_TRUE(lee(datos + QStringLiteral("/TALVEX.rtf")).startsWith("{\\rtf1"));
    EXPECT_TRUE(QFileInfo::exists(datos + QStringLiteral("/Idioma.ES")));
    const QByteArray log = lee(datos + QStringLiteral("/Logs/Incidencias.txt"));
    EXPECT_FALSE(log.contains("Error")) << log.toStdString();
}

// Qt's Spanish texts come from the system's translation first and, where it
// is missing, from the copy an install puts beside the program.
TEST(Instalacion, QtSpanishFromTheInstalledCopyWhenTheSystemHasNone)
{
    const QString qtEs = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_es.qm"));
    if (!QFileInfo::exists(qtEs))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString copia = dir.filePath(QStringLiteral("share/talvex/translations"));
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(copia));
    ASSERT_TRUE(QFile::copy(qtEs, copia + QStringLiteral("/qtbase_es.qm")));

    const QStringList carpetas = talvex::QtSpanishFolders(bin);
    ASSERT_EQ(carpetas.size(), 2);
    EXPECT_EQ(carpetas.first(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    EXPECT_EQ(carpetas.last(), QDir::cleanPath(copia));

    QTranslator sistema;
    EXPECT_EQ(talvex::LoadQtSpanish(sistema, carpetas), carpetas.first());
    // Without the system's file, the installed copy.
    QTranslator instalada;
    const QStringList sinSistema = {dir.filePath(QStringLiteral("nada")), carpetas.last()};
    EXPECT_EQ(talvex::LoadQtSpanish(instalada, sinSistema), carpetas.last());
    EXPECT_EQ(instalada.translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QTranslator ninguna;
    EXPECT_TRUE(talvex::LoadQtSpanish(ninguna, {dir.filePath(QStringLiteral("nada"))}).isEmpty());
}
