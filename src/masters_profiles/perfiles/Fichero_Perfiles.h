#pragma once
// The profiles master (PERFILES with the profile model), shown, never
// written: the browse "Perfiles" (rows in the colours of their state, the
// section picture and remark above the grid, copy, change of code and the
// series filter on the bar but never enabled) and the profile form.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Perfiles();

namespace Fichero_Perfiles {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Perfiles_Edit {
// Only rem_Show opens the form (right 40); it ends False.
bool Abrir(General::TRecordEditMode Modo);
// The profile of a code (padded to 13), shown; False for a blank or unknown code.
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Perfiles_Edit

} // namespace talvex
