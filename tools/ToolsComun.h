#pragma once
// What the tools that make a new data folder share (talvex-init,
// talvex-demo): the folder argument or TALVEX_DATOS, the refusal of a folder
// that already has tables, the superuser's password (asked twice without echo
// on a terminal, read from standard input otherwise), the messages on
// standard error prefixed with the tool's name and the exit codes (0 done,
// 1 failed, 2 wrong arguments).
#include "store/PrimerInicio.h"

#include <QString>
#include <QStringList>

namespace ToolsComun {

struct TCarpetaNueva {
    const char* Programa;   // the tool's name, prefix of its messages
    const char* Ayuda;      // the head of the --help text; the arguments, password and codes follow
    const char* Hecho;      // printed on success, followed by the folder
    PrimerInicio::TLlena Llena;   // what fills the folder after its tables; may be empty
};

// Runs the tool on the program's arguments (args[0] the program); returns
// the exit code.  Needs a Qt application object.
int CreaCarpeta(const QStringList& args, const TCarpetaNueva& herramienta);

} // namespace ToolsComun
