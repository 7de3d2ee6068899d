#pragma once
// Payment terms (FORMASPA, rights 155-160) and VAT types (IVAS, 161-166):
// short code lists edited in the browse's grid, with no record form.
#include "foundation/general/General_Types.h"

namespace talvex {

class TMaestro;

const TMaestro& Maestro_FormasPago();
const TMaestro& Maestro_TiposIva();

namespace Fichero_FormasPago {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_TiposIva {
bool Abrir(General::TTableEditMode Modo);
}

} // namespace talvex
