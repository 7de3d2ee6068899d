#pragma once
// The panels master (PANELES, with its finish rows in PANELES2): browse
// "Paneles" with copy and change of code, record form "Panel" with the
// supplier and regrouping lookups and the finish grid, the finish row form
// "Acabado de panel" under the panel's edit and show rights.
#include "foundation/general/General_Types.h"

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Paneles();

namespace Fichero_Paneles {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Paneles_Edit {
bool Abrir(General::TRecordEditMode Modo);
}
namespace Fichero_Paneles_Edit_EditAcabado {
// ModoFicha: the mode of the record form whose grid opens the row.
bool Abrir(General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha = General::rem_Edit);
}

} // namespace talvex
