#pragma once
// What the masters of the profile system that are shown, not maintained,
// add to their browse: the copy (F3) and change-of-code (F4) buttons on the
// bar with their hints, never enabled whatever the user's rights.
#include "masters_common/Maestro.h"

#include <vector>

namespace talvex {

// A user button that is shown greyed and never acts.
TMaestro_BotonUsuario Maestro_BotonApagado(int Boton, const char* Nombre, const char* Glifo, const char* Hint);
// F3 "Pulse para copiar el registro (<F3>)" and F4 "Pulse para renombrar el
// resistro (<F4>)", both off.
std::vector<TMaestro_BotonUsuario> Maestro_CopiaYRenombraApagados();

} // namespace talvex
