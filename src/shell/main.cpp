#include "controls/Application.h"
#include "foundation/General_System.h"
#include "platform/base/Guard.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    talvex::TalvexApplication app(argc, argv);
    General::Initialize();
    QApplication::setApplicationName(QStringLiteral("TALVEX"));
    talvex::Guard::setReporter(std::make_shared<talvex::MessageBoxReporter>());

    QMainWindow window;
    window.setObjectName(QStringLiteral("MainForm"));
    window.setWindowTitle(QStringLiteral("TALVEX"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
