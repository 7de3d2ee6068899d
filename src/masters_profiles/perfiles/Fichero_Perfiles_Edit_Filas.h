#pragma once
// The row dialogs of the profile form: one use, one finish (with its cost,
// seen only with the right to see costs), one accessory line and one
// related-profile line of the profile open in the form, shown from its
// views.  The form opens them only to show: every field is read-only, Save
// is off, and nothing goes back into the views.
#include "foundation/General_Types.h"

namespace talvex {

class TDatos_Perfil_Acabados;
class TDatos_Perfil_Accesorios;
class TDatos_Perfil_Perfiles;
class TDatos_Perfil_Utilizaciones;
struct TDatos_Perfil_Accesorios_Item;
struct TDatos_Perfil_Perfiles_Item;

// False for a nil view, or (but to add) no row at Item.
namespace Fichero_Perfiles_Edit_EditUtilizacion {
bool Abrir(TDatos_Perfil_Utilizaciones* Datos, General::TRecordEditMode Modo, int& Item);
}
namespace Fichero_Perfiles_Edit_EditAcabado {
bool Abrir(TDatos_Perfil_Acabados* Datos, General::TRecordEditMode Modo, int& Item);
}
// The line as the tree hands it over; False for a nil view.
namespace Fichero_Perfiles_Edit_EditAccesorio {
bool Abrir(TDatos_Perfil_Accesorios* Datos, General::TRecordEditMode Modo, TDatos_Perfil_Accesorios_Item& Params);
}
namespace Fichero_Perfiles_Edit_EditPerfil {
bool Abrir(TDatos_Perfil_Perfiles* Datos, General::TRecordEditMode Modo, TDatos_Perfil_Perfiles_Item& Params);
}

} // namespace talvex
