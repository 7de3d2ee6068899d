// The cutting-solve command-line program, run as a separate process.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

#include "TestFixtures.h"
#include "TestPrint.h"
#include "TestProcess.h"
#include "cutting_helpers.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using talvex_test::RunTool;
using talvex_test::ToolRun;

namespace {

ToolRun resuelve(const QStringList& argumentos)
{
    return RunTool(QStringLiteral("cutting-solve"), argumentos);
}

QString instancia(const char* nombre)
{
    return talvex_test::Fixture(QStringLiteral("cutting/") + QLatin1String(nombre));
}

} // namespace

TEST(CuttingSolve, PrintsCountThenPiecesOfEachType)
{
    const ToolRun s = resuelve({instancia("ten_of_1000.txt"), QStringLiteral("0")});
    EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
    // Each line is one pattern: the number of bars, then the pieces of each type on such a bar. "1
    // 6" is one bar with six pieces, and "1 4" is the bar with the other four.
    EXPECT_EQ(s.outText(), QStringLiteral("1 6\n1 4\n"));
    EXPECT_TRUE(s.err.isEmpty());
}

TEST(CuttingSolve, WorkshopInstanceGivesAValidCuttingNoWorseThanTheBaseline)
{
    const cutting_test::Grupo g = cutting_test::leeInstancia("packingsolver_2024-04-20_1_L6950.txt");
    const int n = int(g.medida.size());
    ASSERT_GT(n, 0);
    // Zero means that no baseline is known yet. Level "0" has to run first in the loop below,
    // because the first level to finish sets the number of bars that the next one may not exceed.
    int64_t barrasBase = 0;
    for (const char* nivel : {"0", "1"}) {
        const ToolRun s = resuelve({instancia("packingsolver_2024-04-20_1_L6950.txt"), QLatin1String(nivel)});
        ASSERT_EQ(s.exitCode, 0) << nivel << s.err.toStdString();
        Datos_Optimizacion_Algoritmos::TOptimizacion_Resultado r;
        for (const QString& linea : s.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList campos = linea.split(QLatin1Char(' '));
            // The bar count takes one field and the n types the rest. This must hold before the
            // loop below reads campos[i + 1].
            ASSERT_EQ(campos.size(), n + 1) << linea.toStdString();
            // Zeroed first, because only the first n positions are filled from the line.
            Datos_Optimizacion_Algoritmos::TPatron p{};
            for (int i = 0; i < n; ++i)
                p[i] = campos[i + 1].toInt();
            r.Add(p, campos[0].toInt());
        }
        // The helper returns a description of what is wrong with the cutting, so an empty text
        // means that it found nothing.
        EXPECT_EQ(cutting_test::fallos(r, g), "") << nivel;
        if (barrasBase == 0)
            barrasBase = r.Barras();
        EXPECT_LE(r.Barras(), barrasBase) << nivel;
    }
}

TEST(CuttingSolve, RefusesBadInstanceFilesNamingTheLineAndTheReason)
{
    struct Caso {
        const char* contenido;
        const char* mensaje;   // part of the message after the file name
    };
    const Caso casos[] = {
        {"", "el fichero está vacío"},
        {"\n  \n", "el fichero está vacío"},
        {"6000 0\n1000 10\n", "línea 1: se esperaban 3 números \"L k n\" y hay 2"},
        {"6000 0 2\n1000 10\n", "línea 2: el fichero acaba con 1 de los 2 tipos"},
        {"6000 0 1\n1000 10\n900 1\n", "línea 3: sobra"},
        {"6000 0 1\n\n1000\n", "línea 3: se esperaban 2 números \"medida cantidad\" del tipo 1 y hay 1"},
        {"6000 0 1\n1000 diez\n", "línea 2: cantidad \"diez\" no es un número entero"},
        {"6000 0 1\n1000 1.5\n", "línea 2: cantidad \"1.5\" no es un número entero"},
        {"6000 0 1\n7000 1\n", "línea 2: medida = 7000 fuera de 1 a 6000"},
        {"6000 0 1\n0 1\n", "línea 2: medida = 0 fuera de 1 a 6000"},
        {"6000 -1 1\n1000 1\n", "línea 1: k = -1 fuera de 0 a 1000000000"},
        {"0 0 1\n1 1\n", "línea 1: L = 0 fuera de 1 a 1000000000"},
        {"6000 0 201\n", "línea 1: n = 201 fuera de 1 a 200"},
        {"6000 0 1\n1000 99999999999999999999\n", "línea 2: cantidad = 99999999999999999999 fuera de 0 a 2147483647"},
        {"6000 0 2\r\n1000 2147483647\r\n900 1\r\n", "línea 3: las cantidades suman más de 2147483647"},
        {"6000 0 1\n1000 +5\n", "línea 2: cantidad \"+5\" no es un número entero"},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        // Every case rewrites the same path, so the content of one case must not survive into the
        // next.
        const QString fichero = QDir(dir.path()).filePath(QStringLiteral("instancia.txt"));
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenido);
        // Closing flushes the text to disk; the tool is another process and would otherwise find
        // the file empty or incomplete.
        f.close();
        const ToolRun s = resuelve({fichero, QStringLiteral("0")});
        EXPECT_EQ(s.exitCode, 1) << c.contenido;
        // A refused file must leave standard output empty, so that a caller reading it never takes
        // part of an answer for a cutting.
        EXPECT_TRUE(s.out.isEmpty()) << c.contenido;
        EXPECT_TRUE(s.errText().startsWith(QStringLiteral("cutting-solve: %1, ").arg(fichero))) << s.err.toStdString();
        EXPECT_TRUE(s.errText().contains(QString::fromUtf8(c.mensaje))) << s.err.toStdString();
    }
    // CR LF line ends and blank lines are accepted.
    QFile f(QDir(dir.path()).filePath(QStringLiteral("crlf.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\r\n6000 0 1\r\n\r\n1000 10\r\n");
    f.close();
    // fileName() still gives the path after close(), so the same object can name the file for the
    // tool.
    const ToolRun s = resuelve({f.fileName(), QStringLiteral("0")});
    EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
    EXPECT_EQ(s.outText(), QStringLiteral("1 6\n1 4\n"));
}

TEST(CuttingSolve, RefusesBadArgumentsAndLevelNineWithTheReason)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensaje;
    };
    const QString diez = instancia("ten_of_1000.txt");
    // Exit code 2 stands for a wrong command line and 1 for a file that cannot be used. Level 9
    // has its own message, whereas 10 and -1 get the same one as text that is not a number. A
    // folder is told apart from a file that cannot be read.
    const Caso casos[] = {
        {{}, 2, "se esperan 2 argumentos"},
        {{diez}, 2, "se esperan 2 argumentos"},
        {{diez, "0", "1"}, 2, "se esperan 2 argumentos"},
        {{diez, "9"}, 2, "el nivel 9 se rechaza: en el programa ese nivel nunca da un corte"},
        {{diez, "10"}, 2, "el nivel \"10\" no es un número de 0 a 8"},
        {{diez, "x"}, 2, "el nivel \"x\" no es un número de 0 a 8"},
        {{diez, ""}, 2, "el nivel \"\" no es un número de 0 a 8"},
        {{diez, "-1"}, 2, "el nivel \"-1\" no es un número de 0 a 8"},
        {{instancia("missing.txt"), "0"}, 1, "no se puede leer el fichero"},
        {{talvex_test::Fixture(QStringLiteral("cutting")), "0"}, 1, "es una carpeta"},
    };
    for (const Caso& c : casos) {
        const ToolRun s = resuelve(c.argumentos);
        // The joined arguments label a failure, since several cases share the same exit code and
        // message.
        const std::string que = c.argumentos.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(s.exitCode, c.codigo) << que;
        EXPECT_TRUE(s.out.isEmpty()) << que;
        EXPECT_TRUE(s.errText().startsWith(QStringLiteral("cutting-solve: "))) << s.err.toStdString();
        EXPECT_TRUE(s.errText().contains(QString::fromUtf8(c.mensaje))) << que << ": " << s.err.toStdString();
    }
}

TEST(CuttingSolve, HelpDescribesBothFormatsAndExitsWithZero)
{
    for (const char* opcion : {"--help", "-h"}) {
        const ToolRun s = resuelve({QLatin1String(opcion)});
        // Asking for help is a success: the text goes to standard output with code 0, unlike the
        // refusals, which write to the error output.
        EXPECT_EQ(s.exitCode, 0);
        for (const char* parte : {"Uso: cutting-solve FICHERO NIVEL", "L k n", "medida cantidad", "SALIDA",
                                  "nivel 9", "Códigos de salida"})
            EXPECT_TRUE(s.outText().contains(QString::fromUtf8(parte))) << parte;
    }
}
