#pragma once
// The glazing-bead tables (TABJUNQU), shown, never written: the browse
// "Tablas de junquillos" and the record form "Tabla de junquillos", which
// shows its own copy of the table read from the blob DATOS (code and name
// included) in one grid per list, each line opening in its row dialog.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;
class TDatos_TablaJunquillos;

const TMaestro& Maestro_TablasJunquillos();

namespace Fichero_TablasJunquillos {
bool Abrir(General::TTableEditMode Modo);
}
namespace Fichero_TablasJunquillos_Edit {
// Only rem_Show opens the form (right 34).
bool Abrir(General::TRecordEditMode Modo);
// The table of a code, shown; False for a blank or unknown code.
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_TablasJunquillos_Edit

// The row dialogs, one per list: False for a nil table or a line outside
// the list (the elements: any mode but rem_Show too); they only show, so
// they end False with Linea as it was.
namespace Fichero_TablasJunquillos_Edit_EditJuntaInterna {
bool Abrir(General::TRecordEditMode Modo, TDatos_TablaJunquillos* Datos, int& Linea);
}
namespace Fichero_TablasJunquillos_Edit_EditJunquilloRecCli {
bool Abrir(General::TRecordEditMode Modo, TDatos_TablaJunquillos* Datos, int& Linea);
}
namespace Fichero_TablasJunquillos_Edit_EditJunquilloCurCli {
bool Abrir(General::TRecordEditMode Modo, TDatos_TablaJunquillos* Datos, int& Linea);
}
namespace Fichero_TablasJunquillos_Edit_EditJunquilloCurGra {
bool Abrir(General::TRecordEditMode Modo, TDatos_TablaJunquillos* Datos, int& Linea);
}
namespace Fichero_TablasJunquillos_Edit_EditJunquilloReduct {
bool Abrir(General::TRecordEditMode Modo, TDatos_TablaJunquillos* Datos, int& Linea);
}
namespace Fichero_TablasJunquillos_Edit_EditElemento {
bool Abrir(General::TRecordEditMode Modo, TDatos_TablaJunquillos* Datos, int& Linea);
}

} // namespace talvex
