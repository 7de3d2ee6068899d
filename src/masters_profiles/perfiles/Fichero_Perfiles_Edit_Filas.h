#pragma once
// The row dialogs of the profile form: one use, one finish (with its cost,
// seen only with the right to see costs), one accessory line and one
// related-profile line of the profile open in the form, shown from its
// views.  The form opens them only to show: every field is read-only, Save
// is off, and nothing goes back into the views.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TDatos_Perfil_Acabados;
class TDatos_Perfil_Accesorios;
class TDatos_Perfil_Perfiles;
class TDatos_Perfil_Puntos;
class TDatos_Perfil_Utilizaciones;
class TMyImage;
struct TDatos_Perfil_Accesorios_Item;
struct TDatos_Perfil_Perfiles_Item;
struct TDatos_Perfil_Puntos_Item;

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
// One point: its panels by its case, its other profiles by series and by
// code (sorted), which Copy puts on the clipboard.
namespace Fichero_Perfiles_Edit_EditPunto {
bool Abrir(TDatos_Perfil_Puntos* Datos, General::TRecordEditMode Modo, TDatos_Perfil_Puntos_Item& Params);
}
// The section of the current PERFILES record, shown (the drawing of a file
// when one is given): its DXF drawing placed as DIBINFO says, else its natural
// extents, else its stored picture; sizes and turn read-only.  "Error en el
// formato del dibujo vectorial guardado en la base de datos" when the table
// lacks its blob fields; False when it closes (nothing is ever written).
namespace Fichero_Perfiles_Edit_EditDibujo {
bool Abrir(const QString& Fichero, TMyImage* Imagen);
}

} // namespace talvex
