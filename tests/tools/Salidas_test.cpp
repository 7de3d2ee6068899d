// Exit codes and messages of the program and of the tools that write data
// folders or pictures, run as a user runs them: one table of cases, each a
// process.  0 done, 1 failed (the message names the cause), 2 wrong arguments.
#include "TestPrint.h"
#include "TestProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using talvex_test::RunTool;
using talvex_test::ToolOptions;
using talvex_test::ToolRun;

namespace {

// Folders every case may name: {nueva} does not exist yet, {fichero} is a
// plain file, {bajoFichero} lies under it (nothing can be written there),
// {iniciada} was made by talvex-init, {rota} holds an index file that is a
// folder (a table that cannot be opened once created).
struct Lugares {
    QTemporaryDir dir;
    QString nueva, fichero, bajoFichero, iniciada, rota;

    Lugares()
    {
        nueva = dir.filePath("nueva");
        fichero = dir.filePath("fichero");
        QFile f(fichero);
        f.open(QIODevice::WriteOnly);
        f.write("no soy una carpeta");
        f.close();
        bajoFichero = fichero + "/salida";
        iniciada = dir.filePath("iniciada");
        ToolOptions clave;
        clave.input = "clave-1\n";
        const ToolRun init = RunTool("talvex-init", {iniciada}, clave);
        EXPECT_EQ(init.exitCode, 0) << s(init.errText());
        rota = dir.filePath("rota");
        QDir().mkpath(rota + "/CONFIGUR.NSX");
    }
    QString expande(QString t) const
    {
        return t.replace("{nueva}", nueva)
            .replace("{bajoFichero}", bajoFichero)
            .replace("{fichero}", fichero)
            .replace("{iniciada}", iniciada)
            .replace("{rota}", rota);
    }
};

struct Caso {
    const char* Herramienta;
    QStringList Argumentos;
    const char* Datos;    // TALVEX_DATOS, or nullptr to leave it unset
    QByteArray Entrada;   // standard input
    int Codigo;
    const char* Salida;   // expected at the start of standard output ("" for nothing)
    const char* Error;    // expected within standard error ("" for nothing, nullptr: not checked)
};

const Caso kCasos[] = {
    // The program: the usage needs no screen; every failure exits 1, its
    // message on standard error when there is no screen to show it.
    {"talvex", {"--help"}, nullptr, {}, 0, "Uso: talvex [ACTUALIZAR]", ""},
    {"talvex", {"-h"}, nullptr, {}, 0, "Uso: talvex", ""},
    {"talvex", {"OTRA"}, "{iniciada}", {}, 1, "", "talvex: Error en parámetros"},
    {"talvex", {"--help", "OTRA"}, "{iniciada}", {}, 1, "", "talvex: Error en parámetros"},
    // ACTUALIZAR on a folder already in today's layouts: nothing to convert.
    // Its window shows, and the platform plugin may talk on standard error.
    {"talvex", {"actualizar"}, "{iniciada}", {}, 0, "", nullptr},
    {"talvex", {}, "{fichero}", {}, 1, "", "La carpeta de datos no es una carpeta, sino un fichero: {fichero}"},

    {"talvex-init", {"{nueva}"}, nullptr, "clave-1\nclave-1\n", 0, "Carpeta de datos inicializada: {nueva}", ""},
    {"talvex-init", {}, "{nueva}", "clave-1\n", 0, "Carpeta de datos inicializada: {nueva}", ""},
    {"talvex-init", {"{iniciada}"}, nullptr, "clave-1\n", 1, "", "la carpeta ya tiene tablas"},
    {"talvex-init", {"{fichero}"}, nullptr, "clave-1\n", 1, "", "talvex-init: {fichero} existe y no es una carpeta"},
    {"talvex-init", {"{bajoFichero}"}, nullptr, "clave-1\n", 1, "", "no existe la carpeta {fichero}"},
    {"talvex-init", {"{nueva}"}, nullptr, "", 1, "", "no se ha recibido la clave"},
    {"talvex-init", {"{nueva}"}, nullptr, "a\nb\n", 1, "", "las dos claves no coinciden"},
    {"talvex-init", {"{rota}"}, nullptr, "clave-1\n", 1, "", "NO PUEDO ABRIR EL FICHERO: {rota}/CONFIGUR.DBF"},
    {"talvex-init", {}, nullptr, "clave-1\n", 2, "", "falta la carpeta de datos"},
    {"talvex-init", {"{nueva}", "otra"}, nullptr, "clave-1\n", 2, "", "sobra el argumento otra"},

    {"talvex-demo", {"{rota}"}, nullptr, "clave-1\n", 1, "", "talvex-demo: NO PUEDO ABRIR EL FICHERO: {rota}/CONFIGUR.DBF"},
    {"talvex-demo", {"{fichero}"}, nullptr, "clave-1\n", 1, "", "talvex-demo: {fichero} existe y no es una carpeta"},
    {"talvex-demo", {"{iniciada}"}, nullptr, "clave-1\n", 1, "", "la carpeta ya tiene tablas"},

    {"talvex-capturas", {"--help"}, nullptr, {}, 0, "Uso: talvex-capturas CARPETA_SALIDA", ""},
    {"talvex-capturas", {}, nullptr, {}, 2, "", "falta la carpeta de salida"},
    {"talvex-capturas", {"a", "b"}, nullptr, {}, 2, "", "sobran argumentos"},
    {"talvex-capturas", {"{bajoFichero}"}, nullptr, {}, 1, "", "no se puede escribir en la carpeta {bajoFichero}"},

    {"controls_gallery", {"--help"}, nullptr, {}, 0, "Uso: controls_gallery", ""},
    {"controls_gallery", {"{bajoFichero}.png"}, nullptr, {}, 1, "", "no se ha podido escribir {bajoFichero}.png"},
    {"controls_gallery", {"{nueva}.png"}, nullptr, {}, 0, "{nueva}.png", ""},
    {"controls_gallery", {"a.png", "menu"}, nullptr, {}, 2, "", "argumentos no válidos"},
};

} // namespace

TEST(Salidas, EachToolExitsWithItsCodeAndNamesTheCause)
{
    for (const Caso& c : kCasos) {
        Lugares l;   // fresh folders for every case
        ToolOptions o;
        o.input = c.Entrada;
        o.environment.insert("XDG_RUNTIME_DIR", l.dir.path()); // Qt warns without one
        o.environment.remove("TALVEX_DATOS");
        if (c.Datos)
            o.environment.insert("TALVEX_DATOS", l.expande(QString::fromUtf8(c.Datos)));
        QStringList args;
        for (const QString& a : c.Argumentos)
            args << l.expande(a);
        const ToolRun r = RunTool(QLatin1String(c.Herramienta), args, o);
        const QString caso = QString::fromLatin1(c.Herramienta) + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        EXPECT_EQ(r.exitCode, c.Codigo) << s(caso) << "\n" << s(r.errText());
        const QString salida = l.expande(QString::fromUtf8(c.Salida));
        if (salida.isEmpty())
            EXPECT_TRUE(r.out.isEmpty()) << s(caso) << ": " << s(r.outText());
        else
            EXPECT_TRUE(r.outText().startsWith(salida)) << s(caso) << ": " << s(r.outText());
        if (c.Error) {
            const QString error = l.expande(QString::fromUtf8(c.Error));
            if (error.isEmpty())
                EXPECT_TRUE(r.err.isEmpty()) << s(caso) << ": " << s(r.errText());
            else
                EXPECT_TRUE(r.errText().contains(error)) << s(caso) << ": " << s(r.errText());
        }
        EXPECT_FALSE(r.errText().contains("sin mensaje")) << s(caso);
    }
}

TEST(Salidas, TheProgramsUsageNeedsNoScreen)
{
    ToolOptions o;
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        o.environment.remove(v);
    const ToolRun r = RunTool("talvex", {"--help"}, o);
    EXPECT_EQ(r.exitCode, 0) << s(r.errText());
    EXPECT_TRUE(r.outText().contains("Necesita una sesión gráfica")) << s(r.outText());
}

// The failure the program ends with is in the data folder's log, with date
// and time.
TEST(Salidas, TheProgramKeepsItsFailureInTheLog)
{
    Lugares l;
    ToolOptions o;
    o.environment.insert("TALVEX_DATOS", l.iniciada);
    const ToolRun r = RunTool("talvex", {"OTRA"}, o);
    ASSERT_EQ(r.exitCode, 1) << s(r.errText());
    QFile log(l.iniciada + "/Logs/Incidencias.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << s(r.errText());
    const QString texto = QString::fromLatin1(log.readAll());
    const QRegularExpression linea(R"(^\d\d/\d\d/\d{4} \d{1,2}:\d\d:\d\d Error: Error en par.metros\r$)",
                                   QRegularExpression::MultilineOption);
    EXPECT_TRUE(linea.match(texto).hasMatch()) << s(texto);
    EXPECT_TRUE(texto.contains("El programa termina sin iniciarse")) << s(texto);
}
