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
    "\n"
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return ToolsComun::CreaCarpeta(app.arguments(), {"talvex-init", kAyuda, "Carpeta de datos inicializada", {}});
}
