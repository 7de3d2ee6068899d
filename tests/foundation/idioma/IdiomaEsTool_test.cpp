// The talvex_idioma_es command-line program, run as a separate process.
#include "TestFixtures.h"
#include "TestPrint.h"
#include "TestProcess.h"
#include "foundation/idioma/Idioma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using talvex_test::ReadFile;
using talvex_test::RunTool;
using talvex_test::ToolRun;

namespace {

ToolRun escribeIdioma(const QStringList& argumentos, const QString& carpetaActual = QString())
{
    talvex_test::ToolOptions o;
    o.workingDirectory = carpetaActual;
    return RunTool(QStringLiteral("talvex_idioma_es"), argumentos, o);
}

// A failed ASSERT_TRUE ends this helper, not the test that called it.
void escribe(const QString& fichero, const QByteArray& contenido)
{
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

// The language file the program itself writes from the shipped texts.
QByteArray idiomaEsperado(const QString& carpeta)
{
    // The expected bytes come from parsing the shipped texts in this process, so the test follows
    // changes to those texts without a stored copy.
    talvex::TIdioma_Idioma es;
    talvex::Idioma::ParseSource(talvex::Idioma::ShippedSource(), es);
    const QString fichero = QDir(carpeta).filePath(QStringLiteral("esperado.ES"));
    es.SaveTo_File(fichero);
    return ReadFile(fichero);
}

} // namespace

TEST(IdiomaEsTool, WritesTheShippedTextsAndReplacesOnlyWithForce)
{
    QTemporaryDir dir;
    const QString salida = QDir(dir.path()).filePath(QStringLiteral("Idioma.ES"));
    const QByteArray esperado = idiomaEsperado(dir.path());
    // An empty expectation would let a tool that writes an empty file pass the comparisons below.
    ASSERT_FALSE(esperado.isEmpty());

    ToolRun r = escribeIdioma({salida});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(ReadFile(salida), esperado);

    // Foreign content makes an overwrite visible: the refused run must leave these bytes as they
    // are.
    escribe(salida, "tabla de otro");
    r = escribeIdioma({salida});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errText(), QStringLiteral("talvex_idioma_es: %1 ya existe y no se reemplaza sin --force\n").arg(salida));
    EXPECT_EQ(ReadFile(salida), QByteArray("tabla de otro"));

    r = escribeIdioma({QStringLiteral("--force"), salida});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(ReadFile(salida), esperado);

    // After "--" a name may begin with "-".
    r = escribeIdioma({QStringLiteral("--"), QStringLiteral("-raro.ES")}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The tool got a relative name, so the file lands in the working directory handed to the run.
    EXPECT_EQ(ReadFile(QDir(dir.path()).filePath(QStringLiteral("-raro.ES"))), esperado);
}

TEST(IdiomaEsTool, RefusalsNameTheirReason)
{
    QTemporaryDir dir;
    const QString salida = QDir(dir.path()).filePath(QStringLiteral("nuevo.ES"));
    const QString malo = QDir(dir.path()).filePath(QStringLiteral("malo.txt"));
    // Text 3 after text 5 breaks the ascending order, so the parser refuses this source.
    escribe(malo, "[200] Conjunto\n5 uno\n|a\n3 desordenado\n|b\n");
    struct Caso {
        QStringList argumentos;
        // Wrong arguments exit with 2; a file that cannot be used exits with 1.
        int codigo;
        // The start of the expected message, without the program name. Empty means that some
        // message is required but its wording is left open.
        QString mensaje;
    };
    const Caso casos[] = {
        {{}, 2, "se esperan SALIDA y, si se quiere, ORIGEN"},
        {{salida, malo, malo}, 2, "se esperan SALIDA y, si se quiere, ORIGEN"},
        {{"--forzar", salida}, 2, "opción desconocida: --forzar"},
        {{""}, 2, "el nombre del fichero de salida está vacío"},
        {{"--force", dir.path()}, 1, dir.path() + " es una carpeta, no un fichero"},
        {{salida, QDir(dir.path()).filePath("no-esta.txt")}, 1, "no se puede leer " + dir.path() + "/no-esta.txt"},
        {{salida, malo}, 1, ""},   // the parser's own message
    };
    for (const Caso& c : casos) {
        const ToolRun r = escribeIdioma(c.argumentos);
        const std::string que = c.argumentos.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.exitCode, c.codigo) << que;
        // Comparing the start only leaves room for further detail after the reason.
        EXPECT_TRUE(r.errText().startsWith(QStringLiteral("talvex_idioma_es: ") + c.mensaje))
            << que << ": " << r.err.toStdString();
        // With an empty mensaje the check above would accept the bare program name. Being longer
        // than that prefix and its line end proves that a reason follows.
        EXPECT_GT(r.errText().size(), QStringLiteral("talvex_idioma_es: \n").size()) << que;
        // The rows share one output path, so a file left by a failing row would show up here. With
        // malo.txt this means that the source is judged before any output stays on disk.
        EXPECT_FALSE(QFile::exists(salida)) << que;   // nothing half-written
    }
    const ToolRun ayuda = escribeIdioma({QStringLiteral("--help")});
    // Asking for help is a success: the usage goes to standard output with exit code 0, not to the
    // error stream.
    EXPECT_EQ(ayuda.exitCode, 0);
    EXPECT_TRUE(ayuda.outText().startsWith(QStringLiteral("Uso: talvex_idioma_es [--force] SALIDA [ORIGEN]")));
}
