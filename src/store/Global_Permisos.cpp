/*
 * Holds the log-in state as globals and turns it into guards that return quietly or abort.
 * Sesion_Inicia fills the user and the flags together and Sesion_Cierra empties them, so the
 * checks in between read one consistent state. Ownership checks compare a record's user stamp with
 * the logged-in code, and fall back to the numbered permission when the two differ.
 */
#include "store/Global_Permisos.h"

#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace talvex::Global {

QString UsuarioActual;
QString UsuarioNombre;
std::array<bool, kPermisos> Permisos{};
bool ProgramaIniciado = false;

namespace {

const QString kSuper = QStringLiteral("SUPER   ");

// Only trailing blanks are dropped before padding, so " ANA" and "ANA" remain two different users.
QString codigo8(const QString& codigo)
{
    return General::Str_PadRight(General::Str_TrimRight(codigo), 8);
}

// tieneCampo tells a record with an empty stamp from a table with no stamp field: SelloUsuario
// turns to the master only for the second. A closed table counts as having no field.
QString selloDe(const db::TDataSet* tabla, bool& tieneCampo)
{
    tieneCampo = false;
    if (!tabla || !tabla->Active())
        return {};
    for (const char* nombre : {"USUARIO", "ULTUSUARIO"})
        if (const db::TField* f = tabla->FindField(QLatin1String(nombre))) {
            tieneCampo = true;
            // The stamp as the session's code is kept: a leading blank is
            // part of a code (" ANA" is not ANA).
            return General::Str_TrimRight(f->AsString());
        }
    return {};
}

} // namespace

void Sesion_Inicia(const QString& Codigo, const QString& Nombre, const QString& PermisosTexto)
{
    UsuarioActual = codigo8(Codigo);
    UsuarioNombre = Nombre;
    const bool super = UsuarioActual == kSuper;
    // A text shorter than 256 grants nothing beyond its end: "SNS" gives permissions 0 and 2 only.
    for (int i = 0; i < kPermisos; ++i)
        Permisos[size_t(i)] = super || (i < PermisosTexto.size() && PermisosTexto[i] == u'S');
}

void Sesion_Cierra()
{
    UsuarioActual.clear();
    UsuarioNombre.clear();
    Permisos.fill(false);
}

bool EsSuperusuario()
{
    return General::Str_PadRight(UsuarioActual, 8) == kSuper;
}

bool Permiso(int Numero)
{
    return Numero >= 0 && Numero < kPermisos && Permisos[size_t(Numero)];
}

void CompruebaIniciado()
{
    General::AbortIf(!ProgramaIniciado);
}

void CompruebaSuperusuario()
{
    General::AbortMsgIf(!EsSuperusuario(), QStringLiteral("Opcion solo permitida al superusuario"));
}

void OperacionNoDisponible()
{
    General::AbortSilent();
}

void CompruebaPermiso(int Numero, bool Silencioso)
{
    if (Permiso(Numero))
        return;
    General::AbortIf(Silencioso);
    General::AbortMsg(QStringLiteral("No tiene permiso para la operación."));
}

QString SelloUsuario(const db::TDataSet* Tabla, const db::TDataSet* Maestra)
{
    bool tieneCampo = false;
    const QString sello = selloDe(Tabla, tieneCampo);
    if (tieneCampo || !Maestra)
        return sello;
    return selloDe(Maestra, tieneCampo);
}

void CompruebaPermisoSiAjeno(int Numero, const db::TDataSet* Tabla, const db::TDataSet* Maestra)
{
    const QString sello = SelloUsuario(Tabla, Maestra);
    // The empty test comes first because with nobody logged in UsuarioActual is empty too, and
    // would match an unstamped record.
    if (!sello.isEmpty() && sello == General::Str_TrimRight(UsuarioActual))
        return;
    CompruebaPermiso(Numero, false);
}

} // namespace talvex::Global
