// talvex-init [CARPETA_DATOS]: initialises a new, empty data folder without the
// user interface (installs, scripts, tests).  On a terminal the superuser's
// password is asked twice without echo; otherwise it is read from standard
// input, so that scripts can pipe it.
#include "ToolsComun.h"

#include <QCoreApplication>

namespace {

const char kAyuda[] =
    "Uso: talvex-init [CARPETA_DATOS]\n"
    "\n"
    "Crea en una carpeta de datos nueva las tablas, Idioma.ES, la configuración y el\n"
    "superusuario (SUPER).  Una carpeta que ya tiene tablas no se toca.\n"
    "\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return ToolsComun::CreaCarpeta(app.arguments(), {"talvex-init", kAyuda, "Carpeta de datos inicializada", {}});
}
