// The program: the usage needs no screen; everything else runs on the
// application object (shell/Programa.h), whose result is the exit code.
#include "controls/runtime/Application.h"
#include "shell/Programa.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    if (talvex::Programa::PideAyuda(argumentos)) {
        std::fputs(talvex::Programa::Uso(), stdout);
        return talvex::Programa::kSalidaNormal;
    }
    talvex::TalvexApplication app(argc, argv);
    return talvex::Programa::Ejecuta(QCoreApplication::arguments().mid(1), QCoreApplication::applicationFilePath());
}
