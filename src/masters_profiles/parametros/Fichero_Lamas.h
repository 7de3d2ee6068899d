#pragma once
// The slat sets (LAMAS), shown, never written: the browse "Conjuntos de
// lamas" with the set's picture, the record form "Conjunto de lamas" with
// the 26 values of its parameter set, its accessories and picture, and the
// accessory's row form.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;
class TDatos_Lamas;

const TMaestro& Maestro_Lamas();

namespace Fichero_Lamas {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Lamas_Edit {
// Only rem_Show opens the form (right 221).
bool Abrir(General::TRecordEditMode Modo);
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Lamas_Edit
namespace Fichero_Lamas_Edit_EditAccesorio {
// Accessory Item of Datos, shown: False for a nil set or (but to add) no
// accessory at Item; the form only shows, so it ends False with Item as it was.
bool Abrir(General::TRecordEditMode Modo, TDatos_Lamas* Datos, int& Item);
} // namespace Fichero_Lamas_Edit_EditAccesorio

} // namespace talvex
