#pragma once
// The sub-uses (SUBUTILI): browsed, chosen, never changed.  The browse is
// laid out for editing inside the grid, with Add, Edit and Delete always
// disabled and Show hidden: no key opens anything.
#include "foundation/general/General_Types.h"

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Subutilizaciones();

namespace Fichero_Subutilizaciones {
bool Abrir(General::TTableEditMode Modo);
}

} // namespace talvex
