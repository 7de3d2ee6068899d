#include "shell/Programa.h"

#include "controls/runtime/Application.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_FormScale.h"
#include "foundation/idioma/Global_Idioma.h"
#include "foundation/general/General_System.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/base/ProgramLog.h"
#include "shell/Dlg_PrimerInicio.h"
#include "shell/Dlg_Splash.h"
#include "shell/Global_Actualizacion.h"
#include "shell/Main.h"
#include "shell/Shell_Hooks.h"
#include "shell/Utilidad_Actualizar.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Carpetas.h"
#include "store/PrimerInicio.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <optional>

// The resource's initialiser is declared at global scope.
static void initIconoResource() { Q_INIT_RESOURCE(Icono); }

namespace talvex::Programa {

namespace {

// The windows' icon at the sizes a title bar and a task bar show; the desktop
// takes larger ones from the installed icon theme.  Every size is decoded at
// once and sent to the window system with each window made (a 256-pixel one
// was a quarter of a megabyte a window).
QIcon iconoPrograma()
{
    initIconoResource();
    QIcon icono;
    for (const char* lado : {"32", "64"})
        icono.addFile(QStringLiteral(":/talvex/talvex-%1.png").arg(QLatin1String(lado)));
    return icono;
}

// Forwards every message to the reporter it wraps and keeps the last one: the
// reason a failed start names on standard error, also when the log cannot
// be written.
class UltimoMensaje : public Reporter {
public:
    explicit UltimoMensaje(std::shared_ptr<Reporter> siguiente) : Siguiente(std::move(siguiente)) {}
    void report(const QString& message) override
    {
        Ultimo = message;
        if (Siguiente)
            Siguiente->report(message);
    }
    std::shared_ptr<Reporter> Siguiente;
    QString Ultimo;
};

int falla(const QString& causa, const QString& mensaje = {})
{
    QString motivo = causa;
    if (!mensaje.isEmpty())
        motivo += QStringLiteral(": ") + QString(mensaje).replace(QLatin1Char('\n'), QLatin1Char(' '));
    ProgramLog::write(QStringLiteral("El programa termina sin iniciarse: ") + motivo);
    QString linea = QStringLiteral("talvex: ") + motivo;
    const QFileInfo incidencias(Shell::FicheroIncidencias());
    if (incidencias.exists() && incidencias.isWritable())
        linea += QStringLiteral(" (incidencias en %1)").arg(Shell::FicheroIncidencias());
    std::fprintf(stderr, "%s\n", linea.toLocal8Bit().constData());
    return kSalidaFallo;
}

} // namespace

const char* Uso()
{
    return "Uso: talvex [ACTUALIZAR]\n"
           "\n"
           "Presupuestos y gestión de carpintería de aluminio y PVC.  Abre la carpeta de\n"
           "datos de la variable TALVEX_DATOS o, sin ella, ~/.local/share/talvex; en una\n"
           "carpeta nueva, el primer inicio crea las tablas (vacías o con el catálogo de\n"
           "demostración) y pide la clave del superusuario (SUPER).\n"
           "\n"
           "  ACTUALIZAR  actualiza los datos a esta versión y termina (lo usa el\n"
           "              instalador); cualquier otro argumento es un error en parámetros\n"
           "  --help      esta ayuda\n"
           "\n"
           "Necesita una sesión gráfica.  Sin ella, xvfb-run -a talvex lo abre en una\n"
           "pantalla virtual (no se ve; scripts/screenshots.sh toma fotos de sus ventanas).\n"
           "Las incidencias (errores, entradas fallidas, tablas reparadas) se anotan con\n"
           "fecha y hora en Logs/Incidencias.txt de la carpeta de datos.\n"
           "\n"
           "Códigos de salida: 0 el programa se ha cerrado; 1 no se ha podido iniciar (el\n"
           "mensaje y el registro de incidencias dicen por qué).\n";
}

bool PideAyuda(const QStringList& Argumentos)
{
    return Argumentos.size() == 1
           && (Argumentos.first() == QLatin1String("--help") || Argumentos.first() == QLatin1String("-h"));
}

int Ejecuta(const QStringList& Argumentos, const QString& Programa, const TOpciones& Opciones)
{
    General::Initialize();
    QApplication::setApplicationName(QStringLiteral("Carpinteria KORVA"));
    // The desktop matches the windows with the installed talvex.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("talvex"));
    QApplication::setWindowIcon(iconoPrograma());
    Shell::InstallRegistroIncidencias();
    Guard::setReporter(std::make_shared<MessageBoxReporter>());
    General::Dialogs_InstallUiHooks();
    Shell::InstallFiltrosHooks();
    Shell::InstallHints();
    Shell::InstallAvisosCalculoHook();
    Shell::InstallMaestros();
    Shell::InstallDiarioDialogos();
    Shell::InstallNavegacionInformes();
    General::Form_SetDesignSize(1024, 768);
    // Set when ACTUALIZAR ran the upgrade: whether it ran to its end.
    std::optional<bool> actualizado;
    const std::function<bool()> actualizar =
        Opciones.Actualizar ? Opciones.Actualizar : std::function<bool()>([] { return Utilidad_Actualizar::Abrir(); });
    Global::SetActualizarDatos([&] { actualizado = actualizar(); });
    const auto quitaActualizar = qScopeGuard([] { Global::SetActualizarDatos({}); });
    if (Opciones.Prepara)
        Opciones.Prepara();
    const auto ultimo = std::make_shared<UltimoMensaje>(Guard::reporter());
    Guard::setReporter(ultimo);
    const auto quitaUltimo = qScopeGuard([&] {
        if (Guard::reporter() == ultimo)
            Guard::setReporter(ultimo->Siguiente);
    });

    bool iniciado = false;
    int resultado = kSalidaNormal;
    // An exception that reaches here ends the program.
    try {
        // A path that is no folder is refused before anything is shown or asked.
        PrimerInicio::CompruebaCarpeta(Global::CarpetaDatos());
        Dlg_Splash::Mostrar();
        Dlg_Splash::Estado(QStringLiteral("Leyendo configuracion .INI"));
        const QString ini = QDir(Global::CarpetaPrograma()).filePath(QStringLiteral("TALVEX.INI"));
        Datos_Configuracion::Configuracion->LoadFrom_IniFile(ini);

        TData data(Global::CarpetaDatos());
        data.SetClavePerfiles(TData::ClavePerfilesDeIni(ini));
        if (PrimerInicio::CarpetaNueva(data)) {
            Dlg_Splash::Ocultar();
            bool hecho = false;
            if (!Guard::run([&] { hecho = PrimerInicio_Ejecuta(data); }) || !hecho)
                return falla(QStringLiteral("no se ha completado el primer inicio de la carpeta de datos ") +
                                 data.CarpetaDatos(),
                             ultimo->Ultimo);
            Dlg_Splash::Mostrar();
        }

        Dlg_Splash::Estado(QStringLiteral("Cargando idioma"));
        Global::CargarIdioma();

        Dlg_Splash::Estado(QStringLiteral("Cargando formularios"));
        TMainForm window(data);
        FormRuntime::SetMainForm(&window);
        window.show();
        QTimer::singleShot(0, &window, [&] { iniciado = window.MainForm_OnShow(Argumentos, Programa); });
        resultado = QApplication::exec();
        FormRuntime::SetMainForm(nullptr);
    } catch (...) {
        Dlg_Splash::Ocultar();
        FormRuntime::SetMainForm(nullptr);
        Guard::reportCurrentException();
        return falla(QStringLiteral("error al iniciar el programa"), ultimo->Ultimo);
    }
    // ACTUALIZAR ends the program once the upgrade has run; its failure was
    // reported by the upgrade and is in its log.
    if (actualizado)
        return *actualizado ? kSalidaNormal
                            : falla(QStringLiteral("no se ha completado la actualización de los datos"), ultimo->Ultimo);
    if (!iniciado)
        return falla(QStringLiteral("no se ha completado el inicio del programa"), ultimo->Ultimo);
    return resultado;
}

} // namespace talvex::Programa
