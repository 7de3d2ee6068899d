#pragma once
// The free materials master (MATELIBR, rights 167-171, shown with right 18):
// browse "Materiales libres" with the picture and remarks; record form
// "Material libre" whose unit decides which charging parameters it shows
// and keeps (the others are set to 0), the picture, and one cost row per
// finish (MATELIB2: rows added and changed with 169, shown with 18).
#include "foundation/general/General_Types.h"

namespace talvex {

class TMaestro;

const TMaestro& Maestro_MaterialesLibres();

namespace Fichero_MaterialesLibres {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_MaterialesLibres_Edit {
bool Abrir(General::TRecordEditMode Modo);
}
namespace Fichero_MaterialesLibres_Edit_EditAcabado {
bool Abrir(General::TRecordEditMode Modo, General::TRecordEditMode ModoFicha = General::rem_Edit);
}

} // namespace talvex
