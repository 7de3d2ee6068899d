#pragma once
// Concepts (CONCEPTO, rights 119-124): priced items a document line carries
// besides materials, with an optional cost regrouping and a unit cost seen
// only with the right to see costs.  Operators (OPERARIO, rights 125-130):
// workers or crews with their six labour costs, seen by every user.
#include "foundation/general/General_Types.h"

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Conceptos();
const TMaestro& Maestro_Operarios();

namespace Fichero_Conceptos {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Conceptos_Edit {
bool Abrir(General::TRecordEditMode Modo);
}
namespace Fichero_Operarios {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Operarios_Edit {
bool Abrir(General::TRecordEditMode Modo);
}

} // namespace talvex
