#pragma once
// The inner-shutter sets (FRAILERO), shown, never written: the browse
// "Conjuntos de fraileros" with the set's picture, the record form
// "Conjunto de fraileros" with the leaf's two profiles and the infill's, the
// accessories and the picture, and the accessory's row form.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;
class TDatos_Frailero;

const TMaestro& Maestro_Fraileros();

namespace Fichero_Fraileros {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Fraileros_Edit {
// Only rem_Show opens the form (right 227).
bool Abrir(General::TRecordEditMode Modo);
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Fraileros_Edit
namespace Fichero_Fraileros_Edit_EditAccesorio {
// Accessory Item of Datos, shown: False for a nil set or (but to add) no
// accessory at Item; the form only shows, so it ends False with Item as it was.
bool Abrir(General::TRecordEditMode Modo, TDatos_Frailero* Datos, int& Item);
} // namespace Fichero_Fraileros_Edit_EditAccesorio

} // namespace talvex
