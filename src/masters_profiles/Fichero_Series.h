#pragma once
// The profile series (SERIES): browse "Series" with each row in its state's
// colours, no copy or change of code; record form with the material and state
// lists, the bar measures, the supplier (an empty one accepted).
#include "foundation/general/General_Types.h"

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Series();

namespace Fichero_Series {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Series_Edit {
bool Abrir(General::TRecordEditMode Modo);
}

} // namespace talvex
