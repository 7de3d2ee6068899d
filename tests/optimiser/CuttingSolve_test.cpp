// The cutting-solve command-line program, run as a separate process.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

#include "cutting_helpers.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct Salida {
    int codigo = -1;
    QString out;
};

Salida ejecuta(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(TALVEX_BIN_DIR "/cutting-solve"), argumentos);
    Salida s;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return s;
    s.codigo = p.exitCode();
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    return s;
}

QString fixture(const char* nombre)
{
    return QStringLiteral(TALVEX_SOURCE_DIR "/tests/fixtures/cutting/") + QLatin1String(nombre);
}

} // namespace

TEST(CuttingSolve, PrintsCountThenPiecesOfEachType)
{
    const Salida s = ejecuta({fixture("ten_of_1000.txt"), QStringLiteral("0")});
    EXPECT_EQ(s.codigo, 0);
    EXPECT_EQ(s.out, QStringLiteral("1 6\n1 4\n"));
}

TEST(CuttingSolve, SharedInstanceGivesAValidCuttingNoWorseThanTheBaseline)
{
    const std::string fichero = TALVEX_SHARED_DIR "/bench-data/cutting/packingsolver_2024-04-20_1_L6950.txt";
    cutting_test::Grupo g;
    std::ifstream in(fichero);
    int n = 0;
    ASSERT_TRUE(in >> g.L >> g.k >> n);
    g.medida.resize(n);
    g.cantidad.resize(n);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(in >> g.medida[i] >> g.cantidad[i]);

    int64_t barrasBase = 0;
    for (const char* nivel : {"0", "1"}) {
        const Salida s = ejecuta({QString::fromStdString(fichero), QLatin1String(nivel)});
        ASSERT_EQ(s.codigo, 0) << nivel;
        Datos_Optimizacion_Algoritmos::TOptimizacion_Resultado r;
        for (const QString& linea : s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList campos = linea.split(QLatin1Char(' '));
            ASSERT_EQ(campos.size(), n + 1) << linea.toStdString();
            Datos_Optimizacion_Algoritmos::TPatron p{};
            for (int i = 0; i < n; ++i)
                p[i] = campos[i + 1].toInt();
            r.Add(p, campos[0].toInt());
        }
        EXPECT_EQ(cutting_test::fallos(r, g), "") << nivel;
        if (barrasBase == 0)
            barrasBase = r.Barras();
        EXPECT_LE(r.Barras(), barrasBase) << nivel;
    }
}

TEST(CuttingSolve, RefusesBadArgumentsFilesAndLevelNine)
{
    EXPECT_EQ(ejecuta({}).codigo, 2);
    EXPECT_EQ(ejecuta({fixture("ten_of_1000.txt"), QStringLiteral("10")}).codigo, 2);
    EXPECT_EQ(ejecuta({fixture("ten_of_1000.txt"), QStringLiteral("x")}).codigo, 2);
    EXPECT_EQ(ejecuta({fixture("truncated.txt"), QStringLiteral("0")}).codigo, 1);
    EXPECT_EQ(ejecuta({fixture("missing.txt"), QStringLiteral("0")}).codigo, 1);
    const Salida nueve = ejecuta({fixture("ten_of_1000.txt"), QStringLiteral("9")});
    EXPECT_EQ(nueve.codigo, 1);
    EXPECT_TRUE(nueve.out.isEmpty());
}
