// ACTUALIZAR run as a process (the program with a test step plugged in) on an
// old data folder: killed at any point and started again, it ends as one
// clean run would; started once more, it refuses and changes nothing.
#include "../support/TestProcess.h"
#include "../upgrade/UpgradeTestSupport.h"

using namespace upgradetest;

namespace {

talvex_test::ToolRun Arranca(const CarpetaVieja& c, const QString& matar = QString())
{
    talvex_test::ToolOptions o;
    o.environment.insert(QStringLiteral("TALVEX_DATOS"), c.Datos());
    o.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (matar.isEmpty())
        o.environment.remove(QStringLiteral("TALVEX_PRUEBA_MATAR"));
    else
        o.environment.insert(QStringLiteral("TALVEX_PRUEBA_MATAR"), matar);
    return talvex_test::RunTool(QStringLiteral("talvex-prueba-actualizar"), {QStringLiteral("ACTUALIZAR")}, o);
}

// Three customers (one with the old layout's discount), two suppliers.
void Llena(const CarpetaVieja& c)
{
    std::vector<Valores> clientes;
    for (const char* n : {"Carmen", "Andrés", "Benito"})
        clientes.push_back({{QStringLiteral("CODIGO"), QStringLiteral("00000000") + QString::number(clientes.size() + 1)},
                            {QStringLiteral("NOMBRE"), QString::fromUtf8(n)}});
    clientes[1][QStringLiteral("PORDTO1")] = 5;
    Anyade(c.Datos(), QStringLiteral("CLIENTES"), clientes);
    Anyade(c.Datos(), QStringLiteral("PROVEEDO"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("000000009")}, {QStringLiteral("NOMBRE"), QStringLiteral("Herrajes")}},
            {{QStringLiteral("CODIGO"), QStringLiteral("000000003")}, {QStringLiteral("NOMBRE"), QStringLiteral("Perfiles")}}});
}

} // namespace

TEST(ActualizarProceso, KilledAnywhereThenRunAgainEndsAsOneCleanRun)
{
    QStringList limpio;
    {
        CarpetaVieja c;
        Llena(c);
        const talvex_test::ToolRun r = Arranca(c);
        ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
        limpio = c.Contenido();
        EXPECT_TRUE(c.Log().contains(QStringLiteral("» PASO DE PRUEBA")));
        EXPECT_TRUE(c.Log().contains(QStringLiteral("TODO CORRECTO")));
        EXPECT_EQ(c.Version(), QStringLiteral("3.19"));
        EXPECT_TRUE(QFile::exists(QDir(c.Actualizaciones()).filePath(QStringLiteral("Ok"))));
    }
    ASSERT_TRUE(limpio.join(QLatin1Char('\n')).contains(QStringLiteral("NOMBRE=Andrés *")));
    for (const char* punto : {"registro:2", "copia:prueba", "construido:prueba", "sustituido:CLIENTES",
                              "hecho:prueba", "hecho:obsoletos"}) {
        SCOPED_TRACE(punto);
        CarpetaVieja c;
        Llena(c);
        const talvex_test::ToolRun muerto = Arranca(c, QString::fromUtf8(punto));
        EXPECT_EQ(muerto.exitCode, -1) << muerto.errText().toStdString();
        EXPECT_FALSE(QFile::exists(QDir(c.Actualizaciones()).filePath(QStringLiteral("Ok"))));
        const talvex_test::ToolRun otra = Arranca(c);
        ASSERT_EQ(otra.exitCode, 0) << otra.errText().toStdString();
        EXPECT_EQ(c.Contenido(), limpio);
        EXPECT_TRUE(QDir(c.Datos()).entryList({QStringLiteral("#*"), QStringLiteral("*.SWP")}, QDir::Files).isEmpty());
    }
}

TEST(ActualizarProceso, SecondRunRefusesAndChangesNothing)
{
    CarpetaVieja c;
    Llena(c);
    ASSERT_EQ(Arranca(c).exitCode, 0);
    const QStringList despues = c.Huella();
    const talvex_test::ToolRun otra = Arranca(c);
    EXPECT_EQ(otra.exitCode, 1);
    EXPECT_TRUE(otra.errText().contains(QStringLiteral("Los datos ya se actualizaron a la versión 3.19")))
        << otra.errText().toStdString();
    EXPECT_EQ(c.Huella(), despues);
}
