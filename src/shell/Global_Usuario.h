#pragma once
// The current user: log-in, the user's settings kept as INI text in the
// record's VALORESDEF, and their loading and saving (unit Global).  The code,
// name and permission flags themselves live in store/Global_Permisos.h.
#include "store/Global_Ajustes.h"

#include <QString>

class TData;

namespace talvex::Global {

// The user count of the start-up: users whose CODIGO is not blank, and
// whether one of them has a password.  With exactly one user the table is
// left on that user.
struct TCuentaUsuarios {
    int Usuarios = 0;
    bool HayClave = false;
};
TCuentaUsuarios ContarUsuarios(TData& data);

// One log-in attempt.  With several users the typed code, cut or padded to
// 8, is sought on index COD as typed (case counts); with one user the table
// already stands on it.  The password is checked against the stored hash
// (an older plain password is checked and replaced by its hash).  True
// leaves the users table on the user.
bool Login_Comprueba(TData& data, bool variosUsuarios, const QString& codigo, const QString& clave);

// Loads the user on the current record of USUARIOS: code, name, permissions
// (the superuser every one; 228 copies 7 when PERMISOS is shorter than 229),
// settings and the screen scale.  The table must stand on a record.
void LeerUsuario(TData& data);
// Writes the settings back into the logged-in user's VALORESDEF; nothing
// when the users table cannot be opened, nobody is logged in or the record
// is gone.
void GuardarUsuario(TData& data);

// The screen scale a stored setting restores: each one the user options
// offer (50 % to 150 % in steps of 10) and 75; anything else gives 100.
int EscalaAlCargar(int escalaGuardada);

} // namespace talvex::Global
