#pragma once
// The customers master (CLIENTES, rights 107-112): browse "Clientes" by code,
// name or tax id with the search on F2; record form "Cliente" with the rules
// suppliers and customers share, the discount policy of the customer's
// documents and the four journals restricted to it.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Clientes();

namespace Fichero_Clientes {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Clientes_Edit {
bool Abrir(General::TRecordEditMode Modo);
// Shows the customer of a code (padded to 9); False for a blank or unknown code.
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Clientes_Edit

} // namespace talvex
