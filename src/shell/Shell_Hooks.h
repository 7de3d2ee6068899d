#pragma once
// Hooks that need both a model library and the controls, installed here
// because only the shell sees both, and the program's log of incidents.
// docs/architecture.md: one hook style.
#include <QString>

namespace Shell {

// The filters (store) read and write the edit controls (controls) through these.
void InstallFiltrosHooks();
// The document recalculation (documents) shows its warnings as warning lists.
void InstallAvisosCalculoHook();
// The choosers (store) open the masters' browse forms: each master's own,
// the plain one of the pattern for a master whose forms are still to come,
// the users' list for the users; the journal's dialogs of the line editor.
void InstallMaestros();
// The journal's dialogs other modules open: the profit percentages and the
// supplier condition of the program options, the customer's discount
// percentages and journals of the customer master; and the print dialog the
// journal browser opens with F4.
void InstallDiarioDialogos();

// The form runtime shows the controls' hints as tool tips by the user's
// setting "Mostrar hints" (store's Glo_MostrarHints).
void InstallHints();
// The routines a click in a report's preview opens records with
// (GlobalFastReport::FR_ClickObjeto): documents, lines and catalogue
// structures, and the record forms of the masters.
void InstallNavegacionInformes();

// The program's log (platform/base/ProgramLog.h) written to FicheroIncidencias
// of the current data folder, each line with date and time.
void InstallRegistroIncidencias();
QString FicheroIncidencias();

} // namespace Shell
