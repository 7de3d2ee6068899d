#pragma once
// The current user: log-in, the user's settings kept as INI text in the
// record's VALORESDEF, and their loading and saving (unit Global).  The code,
// name and permission flags themselves live in store/Global_Permisos.h.
#include "foundation/General_Types.h"

#include <QString>

class TData;

namespace talvex::Global {

// True when the users table holds more than one user with a non-blank code.
extern bool Glo_VariosUsuarios;

// Settings of the logged-in user (VALORESDEF).
extern bool Glo_MostrarHints;
extern int Glo_ScaleM;
extern int Glo_ScaleD;
extern int Glo_DiarioPresupuestosOrden, Glo_DiarioPedidosOrden, Glo_DiarioAlbaranesOrden, Glo_DiarioFacturasOrden;
extern int Glo_FichEstructuOrden, Glo_FichTabJunquOrden, Glo_FichPerfilesOrden, Glo_FichAccesoriOrden,
    Glo_FichVidriosOrden, Glo_FichVidriosFamOrden, Glo_FichPanelesOrden, Glo_FichCajonesOrden,
    Glo_FichClientesOrden, Glo_FichProveedoOrden, Glo_FichConceptoOrden, Glo_FichOperarioOrden,
    Glo_FichSubutiliOrden, Glo_FichReagrupaOrden, Glo_FichSeriesOrden, Glo_FichAcabadosOrden,
    Glo_FichFormasPaOrden, Glo_FichIvasOrden, Glo_FichLamasOrden, Glo_FichFraileroOrden,
    Glo_FichBarrotilOrden, Glo_FichMaterialOrden;
extern bool Glo_EditEstructuraConGrid, Glo_EditPuntosVerPrueba, Glo_EditPuntosVerEncuentros;
extern General::TDateTime Glo_UltimosCambiosVistos;

// The settings of a user whose VALORESDEF is empty (hints on is the state
// before anyone logged in; ResetAjustes(false) gives the empty user's).
void ResetAjustes(bool mostrarHints);
// The settings as the INI text stored in VALORESDEF, and back.
// Reading starts from the empty user's settings; an unreadable key keeps it.
QString AjustesATexto();
void AjustesDeTexto(const QString& texto);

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

// The screen scales a stored setting may restore; anything else gives 100.
int EscalaAlCargar(int escalaGuardada);

} // namespace talvex::Global
