#pragma once
// The finishes (ACABADOS): shown, never maintained.  The browse offers
// choosing, the order and Show, with the "VB" column; the record form only
// shows, also by code from the printouts' drill-down.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Acabados();

namespace Fichero_Acabados {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Acabados_Edit {
bool Abrir(General::TRecordEditMode Modo);
// The finish of a code (padded to 4), shown; False for a blank or unknown code.
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Acabados_Edit

} // namespace talvex
