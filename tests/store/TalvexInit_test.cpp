// The talvex-init command-line program, run as a separate process: through a
// pipe as a script runs it, and on a pseudo-terminal as a person does.
#include "TestPrint.h"
#include "TestProcess.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using talvex_test::RunTool;
using talvex_test::ToolOptions;
using talvex_test::ToolRun;

namespace {

// Runs the program with entrada as its standard input and waits for its result. A null datos
// leaves TALVEX_DATOS unset, while an empty but non-null one defines it as empty; the program is
// tested on both. carpetaActual matters for relative folder arguments.
ToolRun inicia(const QStringList& argumentos, const QByteArray& entrada, const QString& datos = QString(),
               const QString& carpetaActual = QString())
{
    ToolOptions o;
    o.input = entrada;
    // Removed first, so a value in the environment of whoever runs the tests cannot change a case.
    o.environment.remove(QStringLiteral("TALVEX_DATOS"));
    if (!datos.isNull())
        o.environment.insert(QStringLiteral("TALVEX_DATOS"), datos);
    o.workingDirectory = carpetaActual;
    return RunTool(QStringLiteral("talvex-init"), argumentos, o);
}

// True when the folder holds an initialised data store whose superuser has
// this password.
bool iniciadaCon(const QString& carpeta, const QString& clave)
{
    TData d(carpeta);
    // A store with a table missing counts as not initialised, and its users table is not opened.
    if (!d.FicheroQueFalta().isEmpty())
        return false;
    d.Usuarios.Abre();
    // The check works on the current record, so this relies on the superuser being the first user.
    d.Usuarios.First();
    const bool ok = DatosClaves::Usuario_VerificaClave(&d.Usuarios, clave);
    d.CierraTodas();
    return ok;
}

} // namespace

// The cases share one temporary folder and none may create anything in it, so a single listing at
// the end covers them all. Only then is the store really made, to check the refusal of a second
// initialisation.
TEST(TalvexInit, RefusalsNameTheirReasonAndLeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString nueva = QDir(dir.path()).filePath(QStringLiteral("datos"));
    const QString fichero = QDir(dir.path()).filePath(QStringLiteral("un_fichero"));
    {
        // An empty file whose path is later given as the data folder; the block closes it before
        // the program runs.
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Caso {
        QStringList argumentos;
        QString datos;          // TALVEX_DATOS; null: unset
        QByteArray entrada;
        int codigo;
        QString mensaje;
    };
    // Exit code 2 is for a wrong command line or TALVEX_DATOS, 1 for a folder or password that
    // cannot be used. A blank argument is refused even when TALVEX_DATOS holds a good path. A
    // second input line, if there is one, must repeat the first: "clave\n\n" fails because its
    // second line is empty, and "\r\n" counts as an empty password.
    const Caso casos[] = {
        {{}, {}, "clave\n", 2, "falta la carpeta de datos: indíquela o defina TALVEX_DATOS"},
        {{}, QStringLiteral(""), "clave\n", 2, "falta la carpeta de datos"},
        {{}, QStringLiteral("   "), "clave\n", 2, "TALVEX_DATOS solo tiene espacios"},
        {{""}, {}, "clave\n", 2, "la ruta de la carpeta de datos está vacía"},
        {{"  "}, nueva, "clave\n", 2, "la ruta de la carpeta de datos está vacía"},
        {{"--carpeta", nueva}, {}, "clave\n", 2, "opción desconocida: --carpeta"},
        {{nueva, nueva + "2"}, {}, "clave\n", 2, "sobra el argumento"},
        {{dir.path() + "/no/existe/datos"}, {}, "clave\n", 1,
         "no existe la carpeta " + dir.path() + "/no/existe, que contendría la de datos"},
        {{fichero}, {}, "clave\n", 1, fichero + " existe y no es una carpeta"},
        {{nueva}, {}, "", 1, "no se ha recibido la clave del superusuario por la entrada estándar"},
        {{nueva}, {}, "\n", 1, "la clave del superusuario está vacía"},
        {{nueva}, {}, "\r\n", 1, "la clave del superusuario está vacía"},
        {{nueva}, {}, "    \n", 1, "la clave del superusuario solo tiene espacios"},
        {{nueva}, {}, " \t \nclave\n", 1, "la clave del superusuario solo tiene espacios"},
        {{nueva}, {}, "clave\nclavo\n", 1, "las dos claves no coinciden"},
        {{nueva}, {}, "clave\n\n", 1, "las dos claves no coinciden"},
    };
    for (const Caso& c : casos) {
        // Running inside dir makes a folder created by mistake from a relative path show up in the
        // final listing.
        const ToolRun r = inicia(c.argumentos, c.entrada, c.datos, dir.path());
        const std::string que = c.argumentos.join(QLatin1Char('|')).toStdString() + " <" + c.entrada.toStdString();
        EXPECT_EQ(r.exitCode, c.codigo) << que;
        // Only the beginning is compared, so a case may give just the fixed part of a longer
        // message.
        EXPECT_TRUE(r.errText().startsWith(QStringLiteral("talvex-init: ") + c.mensaje)) << que << ": " << s(r.errText());
        EXPECT_EQ(r.errText().count(QLatin1Char('\n')), 1) << que;   // one line
        EXPECT_TRUE(r.out.isEmpty()) << que;
    }
    // Nothing was made: only the file the test put there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"un_fichero"});

    // A folder is never initialised twice.
    ASSERT_EQ(inicia({nueva}, "primera\n").exitCode, 0);
    const ToolRun otra = inicia({nueva}, "segunda\n");
    EXPECT_EQ(otra.exitCode, 1);
    EXPECT_EQ(otra.errText(),
              QStringLiteral("talvex-init: la carpeta ya tiene tablas y no se inicializa de nuevo: %1\n").arg(nueva));
    // The first password still opens the store, so the refused run did not replace the superuser.
    EXPECT_TRUE(iniciadaCon(nueva, QStringLiteral("primera")));
}

TEST(TalvexInit, InitialisesTheFolderGivenOrTalvexDatosFromAScript)
{
    QTemporaryDir dir;
    struct Caso {
        QStringList argumentos;
        QString datos;
        QByteArray entrada;
        QString carpeta;   // where the store must be, relative to dir
        QString clave;
    };
    // In order: one password line is enough; a repeated line is accepted and the folder's trailing
    // slash is dropped from the output; TALVEX_DATOS serves when no argument is given, and the
    // last line needs no line end; an argument wins over TALVEX_DATOS, is resolved against the
    // working directory, and blanks around the password are kept; "--" lets a folder name start
    // with a dash, and the password may hold non-ASCII characters.
    const Caso casos[] = {
        {{dir.path() + "/una"}, {}, "desde-script\n", "una", "desde-script"},
        {{dir.path() + "/dos/"}, {}, "repetida\nrepetida\n", "dos", "repetida"},
        {{}, dir.path() + "/tres", "sin salto final", "tres", "sin salto final"},
        {{"cuatro"}, dir.path() + "/no-esta", "  con espacios  \n", "cuatro", "  con espacios  "},
        {{"--", "-cinco"}, {}, "ñandú€\n", "-cinco", "ñandú€"},
    };
    for (const Caso& c : casos) {
        const ToolRun r = inicia(c.argumentos, c.entrada, c.datos, dir.path());
        const QString carpeta = QDir(dir.path()).filePath(c.carpeta);
        EXPECT_EQ(r.exitCode, 0) << c.carpeta.toStdString() << ": " << r.err.toStdString();
        // The folder is reported as an absolute path, even for "cuatro" and "-cinco".
        EXPECT_EQ(r.outText(), QStringLiteral("Carpeta de datos inicializada: %1\n").arg(carpeta));
        EXPECT_TRUE(iniciadaCon(carpeta, c.clave)) << c.carpeta.toStdString();
    }
    // This folder would exist if TALVEX_DATOS had been preferred to the argument "cuatro".
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("no-esta"))));
}

TEST(TalvexInit, HelpExitsWithZero)
{
    // The last case shows that help is honoured even after a folder argument.
    for (const QStringList& a : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"/x", "--help"}}) {
        const ToolRun r = inicia(a, {});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.outText().startsWith(QStringLiteral("Uso: talvex-init [CARPETA_DATOS]")));
        EXPECT_TRUE(r.outText().contains(QStringLiteral("TALVEX_DATOS")));
    }
}

namespace {

// talvex-init run on a pseudo-terminal: answers each prompt as it appears and
// returns everything the terminal showed.
struct EnTerminal {
    // Stays -1 when the fork fails or the program does not end by a normal exit.
    int codigo = -1;
    QByteArray pantalla;
};

EnTerminal iniciaEnTerminal(const QString& carpeta, const QList<QByteArray>& respuestas)
{
    EnTerminal t;
    // Both strings are made before the fork, so the child has nothing to do but start the program.
    const QByteArray programa = talvex_test::ToolPath(QStringLiteral("talvex-init")).toLocal8Bit();
    const QByteArray argumento = carpeta.toLocal8Bit();
    int maestro = -1;
    const pid_t hijo = forkpty(&maestro, nullptr, nullptr, nullptr);
    if (hijo < 0)
        return t;
    if (hijo == 0) {
        execl(programa.constData(), programa.constData(), argumento.constData(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the test process's exit
        // handlers in the copy, and 127 comes back as codigo.
        _exit(127);
    }
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int respondidas = 0;
    int preguntas = 0;
    for (;;) {
        pollfd p{maestro, POLLIN, 0};
        // Waking at least every second lets the 120-second limit be checked even when the program
        // shows nothing.
        if (std::chrono::steady_clock::now() > limite || poll(&p, 1, 1000) < 0)
            break;
        if (!(p.revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[512];
        const ssize_t n = read(maestro, buffer, sizeof buffer);
        if (n <= 0)
            break;   // EIO once the program has ended
        t.pantalla.append(buffer, n);
        // Both prompts end in ": ". The whole screen is counted again after each read because a
        // prompt may arrive in pieces. Messages such as "talvex-init: ..." also match: two prompts
        // and an error give 3, but with two answers sent the size check stops any further write.
        preguntas = int(t.pantalla.count(": "));
        while (respondidas < preguntas && respondidas < respuestas.size()) {
            const QByteArray& r = respuestas[respondidas++];
            if (write(maestro, r.constData(), size_t(r.size())) != r.size())
                break;
        }
    }
    // Closed before waiting: if the loop ended on the time limit, the hang-up tells a program
    // still running that its terminal is gone.
    close(maestro);
    int estado = 0;
    if (waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado))
        t.codigo = WEXITSTATUS(estado);
    return t;
}

} // namespace

// Three runs use the same path. The first two must leave no folder, or the third could not
// initialise it.
TEST(TalvexInit, OnATerminalAsksTwiceWithoutEcho)
{
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("datos"));
    const EnTerminal mal = iniciaEnTerminal(carpeta, {"Secreta-1\n", "Secreta-2\n"});
    EXPECT_EQ(mal.codigo, 1);
    EXPECT_TRUE(mal.pantalla.contains("talvex-init: las dos claves no coinciden")) << mal.pantalla.toStdString();
    EXPECT_FALSE(QFileInfo::exists(carpeta));

    const EnTerminal vacia = iniciaEnTerminal(carpeta, {"   \n"});
    EXPECT_EQ(vacia.codigo, 1);
    EXPECT_TRUE(vacia.pantalla.contains("solo tiene espacios")) << vacia.pantalla.toStdString();
    // A blank password is refused at once, without the second question.
    EXPECT_FALSE(vacia.pantalla.contains("Repita")) << vacia.pantalla.toStdString();

    const EnTerminal bien = iniciaEnTerminal(carpeta, {"Secreta-1\n", "Secreta-1\n"});
    EXPECT_EQ(bien.codigo, 0) << bien.pantalla.toStdString();
    EXPECT_TRUE(bien.pantalla.contains("Clave del superusuario: ")) << bien.pantalla.toStdString();
    EXPECT_TRUE(bien.pantalla.contains("Repita la clave: ")) << bien.pantalla.toStdString();
    // A terminal echoes typed text unless the program turns that off, so the common start of the
    // answers would appear here.
    EXPECT_FALSE(bien.pantalla.contains("Secreta")) << bien.pantalla.toStdString();
    EXPECT_TRUE(iniciadaCon(carpeta, QStringLiteral("Secreta-1")));
}
