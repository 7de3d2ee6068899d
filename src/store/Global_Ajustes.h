#pragma once
// The logged-in user's settings, kept as INI text in the users record's
// VALORESDEF (sort orders of the browse forms, hints, scale), and whether the
// program has several users.  Loaded and saved by the shell's log-in.
#include "foundation/general/General_Types.h"

#include <QString>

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
// before anyone logged in, for the log-in dialog; ResetAjustes(false) gives
// the empty user's).
void ResetAjustes(bool mostrarHints);
// The settings as the INI text stored in VALORESDEF, and back.
// Reading starts from the empty user's values (every Boolean off, hints
// among them, but the line editor's grid, shown until hidden); a missing or
// unreadable key keeps its value.
QString AjustesATexto();
void AjustesDeTexto(const QString& texto);

} // namespace talvex::Global
