#pragma once
// The accessories master (ACCESORI, rights 65-70): browse "Accesorios" with
// the rows in the colours of their state, the picture and remarks, copy
// (F3) and change of code (F4); record form "Accesorio" with its substitutes
// and offer articles (existence only), the supplier and regrouping lookups,
// the picture, and one cost row per finish (ACCESOR2, rights 78, 79, 82).
// An accessory of the catalogue's supplier is never changed in the form.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;

const TMaestro& Maestro_Accesorios();

namespace Fichero_Accesorios {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_Accesorios_Edit {
bool Abrir(General::TRecordEditMode Modo);
// Shows the accessory of a code (padded to 13); False for a blank or unknown code.
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Accesorios_Edit
namespace Fichero_Accesorios_Edit_EditAcabado {
bool Abrir(General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha = General::rem_Edit);
}

} // namespace talvex
