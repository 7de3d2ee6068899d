#pragma once
// The glazing bars master (BARROTIL, with its finish rows in BARROTI2):
// browse "Barrotillos" with copy and change of code, record form
// "Barrotillo" with the supplier lookup, the regrouping hidden and kept, and
// the finish grid; the finish row form "Acabado de barrotillo" follows the
// record form's mode.
#include "foundation/general/General_Types.h"

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Barrotillos();

namespace Fichero_Barrotillos {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Barrotillos_Edit {
bool Abrir(General::TRecordEditMode Modo);
}
namespace Fichero_Barrotillos_Edit_EditAcabado {
// ModoFicha: the mode of the record form whose grid opens the row.
bool Abrir(General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha = General::rem_Edit);
}

} // namespace talvex
