#pragma once
// The suppliers master (PROVEEDO, rights 113-118): browse by code, name or
// tax id; record form "Proveedor" with the shared rules of suppliers and
// customers, the two discounts 0-99.99 and the notes as rich text.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Proveedores();

namespace Fichero_Proveedores {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Proveedores_Edit {
bool Abrir(General::TRecordEditMode Modo);
// Shows the supplier of a code (padded to 9); False for a blank or unknown code.
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Proveedores_Edit

} // namespace talvex
