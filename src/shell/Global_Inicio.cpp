#include "shell/Global_Inicio.h"

#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Guard.h"
#include "platform/base/ProgramLog.h"
#include "platform/db/Field.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "shell/Dlg_UltimosCambios.h"
#include "shell/Global_Actualizacion.h"
#include "documents/Global_Configuracion.h"
#include "shell/Global_Tablas.h"
#include "shell/Global_Usuario.h"
#include "catalogue/Inicio_Catalogo.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

namespace talvex::Global {

namespace {

// An existing folder whose users table is empty gets its superuser back only
// with a password chosen now: never silently and never without one.
void anyadeSuperusuario(TData& data, TInicio_Interfaz& Ui)
{
    QString clave;
    General::AbortIf(!Ui.ClaveSuperusuarioNueva(clave));
    General::AbortMsgIf(clave.isEmpty(), QStringLiteral("La clave del superusuario no puede estar vacía."));
    GeneralApollo::TApolloTable2& t = data.Usuarios;
    // Stored under the table's turn, and only while the table still has no
    // user: another workstation starting at once may have stored its own.
    GeneralTable::TTurnoClaves turno(&t, QStringLiteral("Usuarios"));
    General::AbortMsgIf(ContarUsuarios(data).Usuarios > 0,
                        QStringLiteral("Otro puesto acaba de dar de alta al superusuario con su clave. Vuelva a "
                                       "entrar en el programa."));
    t.Append();
    try {
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(PrimerInicio::CodigoSuperusuario());
        t.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(PrimerInicio::NombreSuperusuario());
        t.FieldByName(QStringLiteral("NIVEL"))->SetAsInteger(0);
        DatosClaves::Usuario_PonClave(&t, clave);
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
}

void entra(TData& data, TInicio_Interfaz& Ui, bool varios)
{
    for (int intento = 0; intento < kIntentosEntrada; ++intento) {
        QString codigo, clave;
        if (!Ui.Entrada(!varios, codigo, clave)) {
            ProgramLog::write(QStringLiteral("Entrada cancelada"));
            continue;
        }
        if (Login_Comprueba(data, varios, codigo, clave))
            return;
        // A user's code, never what was typed: a password typed into the code
        // box must not reach the log.
        const bool conocido = varios && !General::Str_IsBlank(codigo) && !data.Usuarios.Eof()
                              && data.Usuarios.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() ==
                                     codigo.trimmed();
        ProgramLog::write(!varios    ? QStringLiteral("Entrada fallida: clave incorrecta")
                          : conocido ? QStringLiteral("Entrada fallida del usuario \"%1\"").arg(codigo.trimmed())
                                     : QStringLiteral("Entrada fallida: usuario desconocido"));
    }
    ProgramLog::write(QStringLiteral("%1 intentos de entrada fallidos: el programa termina").arg(kIntentosEntrada));
    General::AbortSilent();
}

void secuencia(TData& data, TInicio_Interfaz& Ui, const QStringList& Parametros, const QString& Programa)
{
    ProgramaIniciado = true;
    data.SetCarpetaDatos(CarpetaDatos());

    Ui.Splash_Estado(QStringLiteral("CREANDO CARPETAS"));
    Carpetas_Crea();
    // The latest changes this program carries, beside it for the viewer.
    if (!Dlg_UltimosCambios::Instala())
        ProgramLog::write(QStringLiteral("No se ha podido escribir ") + Dlg_UltimosCambios::Fichero());

    Ui.Splash_Estado(QStringLiteral("ACTUALIZANDO"));
    TerminarActualizacion(Parametros, Programa);

    // The check for a newer version runs once the main window is up (it only
    // tells the user), so this step has nothing to do here.
    Ui.Splash_Estado(QStringLiteral("BUSCANDO ACTUALIZACIONES"));

    Ui.Splash_Estado(QStringLiteral("COMPROBANDO TABLAS DE DATOS"));
    ComprobarTablas(data, [&Ui](const QString& m) { return Ui.Confirma(m); });

    Ui.Splash_Estado(QStringLiteral("ABRIENDO TABLAS DE DATOS"));
    AbrirTablasAlIniciar(data);
    Ui.Splash_Ocultar();

    const TCuentaUsuarios cuenta = ContarUsuarios(data);
    Glo_VariosUsuarios = cuenta.Usuarios > 1;
    if (Glo_VariosUsuarios || cuenta.HayClave)
        entra(data, Ui, Glo_VariosUsuarios);
    if (cuenta.Usuarios == 0)
        anyadeSuperusuario(data, Ui);

    Ui.Splash_Mostrar();
    Ui.Splash_Estado(QStringLiteral("LEYENDO CONFIGURACIÓN DEL USUARIO"));
    LeerUsuario(data);

    Ui.Splash_Estado(QStringLiteral("LEYENDO CONFIGURACIÓN DEL PROGRAMA"));
    LeerConfiguracion(data);

    Ui.Splash_Estado(QStringLiteral("LEYENDO DATOS DE PERFILES"));
    Ui.Splash_Estado(QStringLiteral("LEYENDO DATOS DE TABLAS DE JUNQUILLOS"));
    General::AbortMsgIf(!CargarModelosCatalogo(),
                        QStringLiteral("No se han podido leer los datos de perfiles y tablas de junquillos."));
    Ui.Splash_Ocultar();

    Ui.UltimosCambios();
}

} // namespace

bool Inicio(TData& data, TInicio_Interfaz& Ui, const QStringList& Parametros, const QString& Programa)
{
    bool ok = false;
    Guard::run([&] {
        try {
            secuencia(data, Ui, Parametros, Programa);
            ok = true;
        } catch (...) {
            Ui.Splash_Ocultar();
            ProgramaIniciado = false;
            Guard::reportCurrentException();
            Guard::run([&] { CerrarTablas(data); });
        }
    });
    return ok;
}

} // namespace talvex::Global
