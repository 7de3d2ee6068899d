// talvex-demo [CARPETA_DATOS]: writes a new data folder with the demo
// catalogue (series, glass, accessories, customers, catalogue structures), as
// talvex-init does for an empty one: the same arguments, password reading and
// exit codes.  A failure leaves the folder without the files made so far.
#include "ToolsComun.h"
#include "demo/Demo.h"

#include <QCoreApplication>

namespace {

const char kAyuda[] =
    "Uso: talvex-demo [CARPETA_DATOS]\n"
    "\n"
    "Crea una carpeta de datos nueva con el catálogo de demostración: las tablas,\n"
    "Idioma.ES, la configuración, el superusuario (SUPER) y los datos de ejemplo\n"
    "(series, perfiles, vidrios, accesorios, proveedores, clientes, operarios,\n"
    "conceptos y estructuras).  Una carpeta que ya tiene tablas no se toca; si algo\n"
    "falla, se borran los ficheros creados y la carpeta queda vacía.\n"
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
    return ToolsComun::CreaCarpeta(app.arguments(),
                                   {"talvex-demo", kAyuda, "Carpeta de demostración creada", &talvex::Demo::Llena});
}
