#include "ToolsComun.h"

#include "foundation/general/General_Paths.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ProgramLog.h"
#include "store/Data.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace ToolsComun {

namespace {

// A failure the tool names itself; code 2 for wrong arguments.
// The part of the help the folder tools share, after each one's own head.
const char kAyudaComun[] =
    "  CARPETA_DATOS  la carpeta; sin ella, la de la variable TALVEX_DATOS.  Solo se\n"
    "                 crea la última carpeta de la ruta: la que la contiene debe\n"
    "                 existir.\n"
    "  --help         esta ayuda\n"
    "  --             lo que sigue es la carpeta, aunque empiece por \"-\"\n"
    "\n"
    "La clave del superusuario se pide dos veces, sin mostrarla, cuando la entrada es\n"
    "un terminal.  Si no lo es, se lee de la entrada estándar: una línea con la clave\n"
    "y, si se quiere, una segunda que la repite.  No puede estar vacía ni tener solo\n"
    "espacios.\n"
    "\n"
    "Códigos de salida: 0 hecho; 1 no se ha podido (el mensaje dice por qué);\n"
    "2 argumentos no válidos.\n";

struct Fallo {
    QString texto;
    int codigo = 1;
};

// --- Reading the password ---------------------------------------------------

termios gTerminal;
volatile sig_atomic_t gEcoApagado = 0;

void restauraEco()
{
    if (gEcoApagado) {
        tcsetattr(STDIN_FILENO, TCSANOW, &gTerminal);
        gEcoApagado = 0;
    }
}

// An interrupted prompt gives the terminal its echo back before dying.
void alRecibirSenal(int senal)
{
    restauraEco();
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

// One line of standard input without its line end; false at the end of input
// before any character.
bool leeLinea(QString& linea)
{
    std::string s;
    if (!std::getline(std::cin, s) && s.empty())
        return false;
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    linea = QString::fromUtf8(s);
    return true;
}

// Asks on the terminal with echo off.  The echo goes off before the question
// appears, so that nothing typed after it is ever shown.
bool preguntaSinEco(const char* pregunta, QString& respuesta)
{
    if (tcgetattr(STDIN_FILENO, &gTerminal) == 0) {
        termios sinEco = gTerminal;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(s, alRecibirSenal);
        gEcoApagado = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
    }
    std::fputs(pregunta, stderr);
    std::fflush(stderr);
    const bool leida = leeLinea(respuesta);
    restauraEco();
    std::fputs("\n", stderr);
    return leida;
}

void compruebaClave(const QString& clave)
{
    if (clave.isEmpty())
        throw Fallo{QStringLiteral("la clave del superusuario está vacía")};
    if (clave.trimmed().isEmpty())
        throw Fallo{QStringLiteral("la clave del superusuario solo tiene espacios")};
}

QString pideClave()
{
    QString clave, repetida;
    if (isatty(STDIN_FILENO)) {
        if (!preguntaSinEco("Clave del superusuario: ", clave))
            throw Fallo{QStringLiteral("cancelado: no se ha escrito la clave del superusuario")};
        compruebaClave(clave);
        if (!preguntaSinEco("Repita la clave: ", repetida))
            throw Fallo{QStringLiteral("cancelado: no se ha repetido la clave del superusuario")};
    } else {
        if (!leeLinea(clave))
            throw Fallo{QStringLiteral("no se ha recibido la clave del superusuario por la entrada estándar")};
        compruebaClave(clave);
        if (!leeLinea(repetida))
            repetida = clave;   // a script may give it once
    }
    if (repetida != clave)
        throw Fallo{QStringLiteral("las dos claves no coinciden")};
    return clave;
}

class ClaveYaLeida : public TPrimerInicio_Preguntas {
public:
    explicit ClaveYaLeida(QString clave) : FClave(std::move(clave)) {}
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = FClave;
        return true;
    }

private:
    QString FClave;
};

// --- What the program would ask or show -------------------------------------

// The program shows a table it cannot open or a locked record in a box that
// offers to retry; a tool cannot wait for an answer: the box's text is the
// failure's cause.
class SinReintentos : public talvex::UiHooks::RetryAsker {
public:
    void Retry(const QString&, const QString& message, int) override { throw talvex::EMessageAbort(message); }
    bool RetryCancel(const QString&, const QString& message, int) override
    {
        throw talvex::EMessageAbort(message);
    }
};

// The lines the program would keep in its log; the last one names the cause
// of an operation that stopped without a message of its own.
class UltimaIncidencia : public talvex::LogSink {
public:
    void write(const QString& line) override { ultima = line; }
    QString ultima;
};

// One line for the terminal.
QString enUnaLinea(const QString& texto)
{
    QStringList partes;
    for (const QString& p : QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    return partes.join(QLatin1Char(' '));
}

// --- The folder -------------------------------------------------------------

QString carpetaPedida(const QStringList& args, const QString& programa)
{
    QString ruta;
    bool dada = false, opciones = true;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (opciones && a == QLatin1String("--")) {
            opciones = false;
            continue;
        }
        if (opciones && a.startsWith(QLatin1Char('-')))
            throw Fallo{QStringLiteral("opción desconocida: %1 (%2 --help explica el uso)").arg(a, programa), 2};
        if (dada)
            throw Fallo{QStringLiteral("sobra el argumento %1: se inicializa una sola carpeta").arg(a), 2};
        ruta = a;
        dada = true;
    }
    if (!dada) {
        ruta = qEnvironmentVariable("TALVEX_DATOS");
        if (ruta.isEmpty())
            throw Fallo{QStringLiteral("falta la carpeta de datos: indíquela o defina TALVEX_DATOS"), 2};
    }
    if (ruta.trimmed().isEmpty())
        throw Fallo{dada ? QStringLiteral("la ruta de la carpeta de datos está vacía")
                         : QStringLiteral("TALVEX_DATOS solo tiene espacios"),
                    2};
    const QString carpeta = QDir::cleanPath(QDir::current().absoluteFilePath(ruta));
    const QFileInfo info(carpeta);
    if (info.exists() && !info.isDir())
        throw Fallo{QStringLiteral("%1 existe y no es una carpeta").arg(carpeta)};
    const QString madre = info.absolutePath();
    if (!info.exists() && !QFileInfo(madre).isDir())
        throw Fallo{QStringLiteral("no existe la carpeta %1, que contendría la de datos (solo se crea la última "
                                   "carpeta de la ruta)")
                        .arg(madre)};
    return carpeta;
}

int falla(const char* programa, const QString& texto)
{
    std::fprintf(stderr, "%s: %s\n", programa, texto.toLocal8Bit().constData());
    return 1;
}

} // namespace

int CreaCarpeta(const QStringList& args, const TCarpetaNueva& herramienta)
{
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(herramienta.Ayuda, stdout);
        std::fputs(kAyudaComun, stdout);
        return 0;
    }
    QString carpeta;
    talvex::UiHooks::SetRetryAsker(std::make_shared<SinReintentos>());
    auto incidencias = std::make_shared<UltimaIncidencia>();
    talvex::ProgramLog::setSink(incidencias);
    try {
        carpeta = carpetaPedida(args, QString::fromLatin1(herramienta.Programa));
        General::Folder_SetExe(carpeta);
        TData data(carpeta);
        const QString yaTiene =
            QStringLiteral("la carpeta ya tiene tablas y no se inicializa de nuevo: %1").arg(carpeta);
        if (!PrimerInicio::CarpetaNueva(data))
            throw Fallo{yaTiene};
        ClaveYaLeida clave(pideClave());
        if (!PrimerInicio::Inicializa(data, clave, herramienta.Llena))
            throw Fallo{yaTiene};
    } catch (const Fallo& f) {
        falla(herramienta.Programa, f.texto);
        return f.codigo;
    } catch (const talvex::Exception& e) {
        if (!e.isSilent())
            return falla(herramienta.Programa, enUnaLinea(e.message()));
        return falla(herramienta.Programa,
                     incidencias->ultima.isEmpty()
                         ? QStringLiteral("la creación de la carpeta se ha cancelado: %1").arg(carpeta)
                         : QStringLiteral("la creación de la carpeta se ha cancelado: %1").arg(incidencias->ultima));
    } catch (const std::exception& e) {
        return falla(herramienta.Programa, QString::fromLocal8Bit(e.what()));
    }
    std::printf("%s: %s\n", herramienta.Hecho, carpeta.toLocal8Bit().constData());
    return 0;
}

} // namespace ToolsComun
