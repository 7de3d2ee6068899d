// The program started as a process on a data folder it cannot write: it says
// once which folder and why, writes nothing and ends with exit code 1.  Root
// may write any folder whatever its permissions, so under root the program
// runs as the user nobody (setpriv); the test is skipped where that is not
// possible.
#include "../support/TestProcess.h"
#include "ShellTestSupport.h"

#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The folder and every file in it readable by all and writable by none.
void SoloLectura(const QString& carpeta, bool escribible)
{
    const QFileDevice::Permissions lectura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions paso = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QString& f : QDir(carpeta).entryList(QDir::Files))
        QFile::setPermissions(QDir(carpeta).filePath(f), lectura | (escribible ? QFileDevice::WriteOwner
                                                                                : QFileDevice::Permissions()));
    QFile::setPermissions(carpeta, lectura | paso | (escribible ? QFileDevice::WriteOwner : QFileDevice::Permissions()));
}

QStringList Huella(const QString& carpeta)
{
    QStringList h;
    QDirIterator it(carpeta, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        h << f.filePath() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ') +
                 QString::number(f.lastModified().toMSecsSinceEpoch());
    }
    h.sort();
    return h;
}

} // namespace

TEST(ArranqueSoloLectura, AFolderThatCannotBeWrittenIsToldOnceAndTheProgramEnds)
{
    shelltest::Carpeta c;
    c.data->CierraTodas();
    const QString datos = c.dir.path();
    talvex_test::ToolOptions o;
    o.environment.insert(QStringLiteral("TALVEX_DATOS"), datos);
    o.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    o.environment.insert(QStringLiteral("HOME"), QDir::tempPath());
    o.timeoutMs = 60000;
    if (::geteuid() == 0) {
        o.prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                    QStringLiteral("--clear-groups")};
        if (talvex_test::RunTool(QStringLiteral("talvex"), {QStringLiteral("--help")}, o).exitCode != 0)
            GTEST_SKIP() << "the program cannot be run as the user nobody here";
    }
    SoloLectura(datos, false);
    const QStringList antes = Huella(datos);
    const talvex_test::ToolRun r = talvex_test::RunTool(QStringLiteral("talvex"), {}, o);
    const QStringList despues = Huella(datos);
    SoloLectura(datos, true);

    // Ended at once (a retry box would have retried by itself until the timeout).
    ASSERT_EQ(r.exitCode, 1) << r.errText().toStdString();
    const QString carpeta = QStringLiteral("La carpeta de datos ") + datos + QStringLiteral(" no se puede escribir");
    // Told once on the screen (standard error without one), and named in the last line.
    EXPECT_EQ(r.errText().count(QStringLiteral("talvex: ") + carpeta), 1) << r.errText().toStdString();
    const QStringList lineas = r.errText().trimmed().split(QLatin1Char('\n'));
    EXPECT_TRUE(lineas.last().startsWith(QStringLiteral("talvex: no se ha completado el inicio del programa: ") + carpeta))
        << r.errText().toStdString();
    EXPECT_TRUE(r.errText().contains(QStringLiteral("CONFIGUR.DBF no se abre para escribir")));
    EXPECT_EQ(despues, antes);
}
