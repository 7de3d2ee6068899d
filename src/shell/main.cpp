// The main block: the application, the splash with its statuses, the
// configuration file, the first start of a new data folder, the language, the
// data module and the main window, which runs the start-up sequence.
#include "controls/Application.h"
#include "controls/FormRuntime.h"
#include "controls/General_Dialogs.h"
#include "controls/General_FormScale.h"
#include "foundation/GeneralApollo.h"
#include "foundation/Global_Idioma.h"
#include "foundation/General_System.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "shell/Dlg_PrimerInicio.h"
#include "shell/Dlg_Splash.h"
#include "shell/Main.h"
#include "shell/Shell_Hooks.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Carpetas.h"

#include <QDir>
#include <QTimer>

int main(int argc, char** argv)
{
    using namespace talvex;
    TalvexApplication app(argc, argv);
    int resultado = 0;
    // An exception that reaches here ends the program without a further word.
    try {
        General::Initialize();
        QApplication::setApplicationName(QStringLiteral("Carpinteria KORVA"));
        Guard::setReporter(std::make_shared<MessageBoxReporter>());
        GeneralApollo::Apollo_InstalaRegistro(QDir(Global::CarpetaLogs()).filePath(QStringLiteral("Tablas.log")));
        General::Dialogs_InstallUiHooks();
        Shell::InstallFiltrosHooks();
        Shell::InstallAvisosCalculoHook();
        General::Form_SetDesignSize(1024, 768);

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
                return 0;
            Dlg_Splash::Mostrar();
        }

        Dlg_Splash::Estado(QStringLiteral("Cargando idioma"));
        Global::CargarIdioma();

        Dlg_Splash::Estado(QStringLiteral("Cargando formularios"));
        TMainForm window(data);
        FormRuntime::SetMainForm(&window);
        window.show();
        const QStringList parametros = QCoreApplication::arguments().mid(1);
        const QString programa = QCoreApplication::applicationFilePath();
        QTimer::singleShot(0, &window, [&] { window.MainForm_OnShow(parametros, programa); });
        resultado = app.exec();
        FormRuntime::SetMainForm(nullptr);
    } catch (const talvex::Exception& e) {
        Dlg_Splash::Ocultar();
        if (!e.isSilent())
            Guard::reporter()->report(e.message());
        return 1;
    }
    return resultado;
}
