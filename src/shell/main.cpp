#include "controls/Application.h"
#include "controls/FormRuntime.h"
#include "controls/General_Dialogs.h"
#include "controls/General_FormScale.h"
#include "foundation/General_System.h"
#include "platform/base/Guard.h"
#include "shell/Shell_Hooks.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    talvex::TalvexApplication app(argc, argv);
    General::Initialize();
    QApplication::setApplicationName(QStringLiteral("TALVEX"));
    talvex::Guard::setReporter(std::make_shared<talvex::MessageBoxReporter>());
    General::Dialogs_InstallUiHooks();
    General::Form_SetDesignSize(1024, 768);
    Shell::InstallFiltrosHooks();

    QMainWindow window;
    window.setObjectName(QStringLiteral("MainForm"));
    window.setWindowTitle(QStringLiteral("TALVEX"));
    window.resize(1024, 768);
    talvex::FormRuntime::SetMainForm(&window);
    window.show();
    return app.exec();
}
