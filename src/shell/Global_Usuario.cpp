/*
 * Counts the users, checks a log-in, and carries the user's settings between the users table and
 * the session. The table's current record links the steps: ContarUsuarios leaves it on a lone
 * user, Login_Comprueba searches for one of several, and LeerUsuario then loads whatever record it
 * stands on. GuardarUsuario works the other way and finds the record again by UsuarioActual, so it
 * does not depend on that position.
 */
#include "shell/Global_Usuario.h"

#include "controls/runtime/General_FormScale.h"
#include "foundation/formatos/FileIni.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "shell/Opciones_Usuario.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_Permisos.h"

#include <QFile>

namespace talvex::Global {

namespace {

// Gives the fixed-width key for searches on index COD: "ANA" gets five blanks added, and a
// ten-character code loses its last two.
QString codigo8(const QString& codigo)
{
    return General::Str_PadRight(General::Str_Left(codigo, 8), 8);
}

db::TField* campo(TData& data, const char* nombre)
{
    return data.Usuarios.FieldByName(QLatin1String(nombre));
}

} // namespace

TCuentaUsuarios ContarUsuarios(TData& data)
{
    TCuentaUsuarios cuenta;
    db::TApolloTable& t = data.Usuarios;
    t.SetIndexName(QStringLiteral("COD"));
    db::TField* codigo = campo(data, "CODIGO");
    db::TField* clave = campo(data, "CLAVE");
    for (t.First(); !t.Eof(); t.Next()) {
        if (General::Str_IsBlank(codigo->AsString()))
            continue;
        ++cuenta.Usuarios;
        if (!cuenta.HayClave && !clave->AsString().isEmpty())
            cuenta.HayClave = true;
    }
    // The count ran to the end of the table, so the lone user is found again by stepping over
    // blank codes. Login_Comprueba with one user makes no search and relies on this position.
    if (cuenta.Usuarios == 1)
        for (t.First(); !t.Eof() && General::Str_IsBlank(codigo->AsString()); t.Next()) {
        }
    return cuenta;
}

bool Login_Comprueba(TData& data, bool variosUsuarios, const QString& codigo, const QString& clave)
{
    if (variosUsuarios) {
        // A blank code never logs in, even when blank records exist.
        if (General::Str_IsBlank(codigo))
            return false;
        if (!GeneralApollo::Apollo_Busca(&data.Usuarios, QString(), codigo8(codigo)))
            return false;
    }
    if (data.Usuarios.Eof())
        return false;
    return DatosClaves::Usuario_VerificaClave(&data.Usuarios, clave);
}

int EscalaAlCargar(int escalaGuardada)
{
    // Every scale "Opciones del usuario" offers, and 75 of older settings.
    if (escalaGuardada == 75)
        return escalaGuardada;
    // The option number counts steps of 10 from 50: option 5 gives 50 + 10 * 5 = 100, option 10
    // gives 150.
    return 50 + 10 * Opciones_Usuario::EscalaAOpcion(escalaGuardada, 100);
}

void LeerUsuario(TData& data)
{
    const QString permisos = campo(data, "PERMISOS")->AsString();
    Sesion_Inicia(campo(data, "CODIGO")->AsString(), campo(data, "NOMBRE")->AsString(), permisos);
    // Positions count from 0, so a text of 228 characters ends at 227 and has nothing for flag
    // 228.
    if (!EsSuperusuario() && permisos.size() < 229)
        Permisos[228] = Permisos[7];
    AjustesDeTexto(campo(data, "VALORESDEF")->AsString());
    General::Form_SetScale(EscalaAlCargar(Glo_ScaleM), 100);
}

void GuardarUsuario(TData& data)
{
    // Nobody logged in (a start-up that failed before the log-in): the table
    // is not even opened.
    if (General::Str_IsBlank(UsuarioActual))
        return;
    GeneralApollo::TApolloTable2& t = data.Usuarios;
    // CerrarTablasExclusivo leaves the table closed and set to exclusive. A later save opens it
    // shared for the write, then puts these four settings back.
    const db::TApolloCommitLevel nivel = t.CommitLevel();
    const bool turbo = t.TurboRead();
    const bool exclusiva = t.Exclusive();
    const bool usar2 = t.Usar2();
    bool abierta = false;
    if (!t.Active() && QFile::exists(GeneralApollo::Apollo_NombreFichero(&t))) {
        t.SetCommitLevel(db::clNormal);
        t.SetTurboRead(false);
        t.SetExclusive(false);
        t.SetUsar2(true);
        if (!t.AbreFn())
            return;
        abierta = true;
    }
    // Acts only when this call opened the table; one found open stays open for its caller.
    const auto restaura = [&] {
        if (!abierta)
            return;
        t.CierraSiempre();
        t.SetCommitLevel(nivel);
        t.SetTurboRead(turbo);
        t.SetExclusive(exclusiva);
        t.SetUsar2(usar2);
    };
    try {
        if (t.Active() && !General::Str_IsBlank(UsuarioActual) &&
            GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), codigo8(UsuarioActual))) {
            int m = 100, d = 100;
            General::Form_GetScale(m, d);
            Glo_ScaleM = m;
            Glo_ScaleD = d;
            // Another workstation may hold the record (the users' master
            // open on it): waited for through the retry box.
            GeneralTable::Tabla_EditReintentando(&t, QStringLiteral("Usuarios"), General::Str_TrimRight(UsuarioActual));
            campo(data, "VALORESDEF")->SetAsString(AjustesATexto());
            t.Post();
        }
    } catch (...) {
        // A failed assignment or Post can leave the edit pending, so it is dropped before the
        // table is closed or handed back.
        if (t.Active() && t.State() != db::dsBrowse)
            t.Cancel();
        restaura();
        throw;
    }
    restaura();
}

} // namespace talvex::Global
