#pragma once
// Log-in state and the guards every entry point calls first (unit Global).
#include <QString>

#include <array>

namespace db {
class TDataSet;
}

namespace talvex::Global {

constexpr int kPermisos = 256;

// Code of the logged-in user padded with blanks to 8, the user's name, the
// permission flags and whether the start-up sequence is running or done.
extern QString UsuarioActual;
extern QString UsuarioNombre;
extern std::array<bool, kPermisos> Permisos;
extern bool ProgramaIniciado;

// Fills the log-in state for a user: the superuser gets every permission,
// any other user permission i when character i + 1 of PermisosTexto is "S".
void Sesion_Inicia(const QString& Codigo, const QString& Nombre, const QString& PermisosTexto);
// Back to nobody logged in (no permissions).
void Sesion_Cierra();

bool EsSuperusuario();
// False outside 0..255.
bool Permiso(int Numero);
// Silent abort unless the program has started.
void CompruebaIniciado();
// "Opcion solo permitida al superusuario" unless the superuser.
void CompruebaSuperusuario();
// Always a silent abort.
[[noreturn]] void OperacionNoDisponible();
// "No tiene permiso para la operación." (a silent abort when Silencioso)
// unless the permission is granted.
void CompruebaPermiso(int Numero, bool Silencioso);
// The stamp of Tabla's current record (USUARIO, else ULTUSUARIO); a table
// without a stamp takes the stamp of its master's current record.
QString SelloUsuario(const db::TDataSet* Tabla, const db::TDataSet* Maestra = nullptr);
// Checks the permission unless the record is stamped with the logged-in
// user's own code. Fails closed: an empty or missing stamp counts as
// another user's.
void CompruebaPermisoSiAjeno(int Numero, const db::TDataSet* Tabla, const db::TDataSet* Maestra = nullptr);

} // namespace talvex::Global
