#pragma once
// The program's run, between the application object and the end: the
// splash, the configuration file, the first start of a new data folder, the
// language, the main window and its start-up sequence, the event loop.  Its
// result is the program's exit code.
#include <QString>
#include <QStringList>

#include <functional>

namespace talvex::Programa {

// Exit codes: the program ran and was closed; it could not start (a failed
// first start, log-in or table opening, a refused data folder or argument).
constexpr int kSalidaNormal = 0;
constexpr int kSalidaFallo = 1;

// The usage `talvex --help` prints.
const char* Uso();
// True when the arguments (without the program) ask for the usage.
bool PideAyuda(const QStringList& Argumentos);

struct TOpciones {
    // Runs once the program's hooks are installed, before anything is shown
    // (tests install their own reporter and runner here).
    std::function<void()> Prepara;
    // The data upgrade run by ACTUALIZAR; empty: the program's.  False when
    // it did not run to its end.
    std::function<bool()> Actualizar;
};

// Runs the program on the application object that exists; Argumentos are the
// command line without the program.  A failure is shown (or, with no screen,
// written to standard error), kept in the program's log, and gives
// kSalidaFallo.  ACTUALIZAR ends the program after the data upgrade:
// kSalidaNormal when it ran to its end, else kSalidaFallo.
int Ejecuta(const QStringList& Argumentos, const QString& Programa, const TOpciones& Opciones = {});

} // namespace talvex::Programa
