#pragma once
// The shutter boxes master (CAJONES): browse "Cajones" with copy and change
// of code, record form "Cajón de persiana" with the supplier and regrouping
// lookups, the height range and the costs seen with right 7.
#include "foundation/general/General_Types.h"

namespace talvex {

class TMaestro;

// The declaration of the master.
const TMaestro& Maestro_Cajones();

namespace Fichero_Cajones {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Cajones_Edit {
bool Abrir(General::TRecordEditMode Modo);
}

} // namespace talvex
