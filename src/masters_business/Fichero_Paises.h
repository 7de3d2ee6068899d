#pragma once
// Countries and cost regroupings: code lists the program consults and never
// writes.  Countries are only chosen (no right checked), regroupings browsed
// with right 137 and shown by code with right 142.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Paises();
const TMaestro& Maestro_Reagrupamientos();

namespace Fichero_Paises {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Paises_Edit {
bool Abrir(General::TRecordEditMode Modo);
}
namespace Fichero_Reagrupamientos {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Reagrupamientos_Edit {
bool Abrir(General::TRecordEditMode Modo);
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Reagrupamientos_Edit

} // namespace talvex
