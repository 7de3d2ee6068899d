// talvex-demo [CARPETA_DATOS]: writes a new data folder with the demo
// catalogue (series, glass, accessories, customers, catalogue structures), as
// talvex-init does for an empty one: the same arguments, password reading and
// exit codes.  A failure leaves the folder without the files made so far.
// The catalogue structures' previews are drawn into images without text,
// which needs no GUI application: the tool stays a console program, whose
// error output holds only its own messages (a GUI application started without
// a session's runtime folder writes a warning there).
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
    "\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return ToolsComun::CreaCarpeta(app.arguments(),
                                   {"talvex-demo", kAyuda, "Carpeta de demostración creada", &talvex::Demo::Llena});
}
