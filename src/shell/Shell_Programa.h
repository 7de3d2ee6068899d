#pragma once
// The main block of the program (the talvex executable's main): the
// application, the splash with its statuses, the configuration file, the
// first start of a new data folder, the language, the data module and the
// main window, which runs the start-up sequence.
#include <functional>

namespace Shell {

struct TProgramaOpciones {
    // Runs once the application exists, before anything else (tests install
    // their own reporter and runner here).
    std::function<void()> Prepara;
    // The data upgrade run by ACTUALIZAR; empty: the program's.  False when
    // it did not run to its end.
    std::function<bool()> Actualizar;
};

// The exit code: 1 when the start-up raised, or ACTUALIZAR ran an upgrade
// that did not finish; else the event loop's.
int Programa(int argc, char** argv, const TProgramaOpciones& Opciones = {});

} // namespace Shell
