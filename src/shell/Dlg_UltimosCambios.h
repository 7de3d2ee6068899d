#pragma once
// The latest-changes window: TALVEX.rtf of the program folder, shown once
// after each new file date and on request.  The program carries its own
// TALVEX.rtf and installs it there as it starts.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"

class QTextEdit;

namespace talvex {
class TMyButton;

class TDlg_UltimosCambios_Form : public TForm {
    Q_OBJECT
public:
    explicit TDlg_UltimosCambios_Form(QWidget* parent = nullptr);
    QTextEdit* EdTexto = nullptr;
    TMyButton* ButtonExit = nullptr;
};

namespace Dlg_UltimosCambios {
QString Fichero();
// The change list this program carries.
QByteArray Incluido();
// Writes the carried change list as Fichero() when that is missing or
// different (its new date then shows it once to every user); an older program
// leaves a newer list alone only by being the same list.  False when it could
// not be written.
bool Instala();
// New for a user who saw them on Vistos (0: never): the file's day is after
// day zero and on or after Vistos.
bool HayNuevos(General::TDateTime FechaFichero, General::TDateTime Vistos);
bool HayNuevos();
// Today as the day the user saw them, saved at once.
void MarcaVistos();
// With SoloSiNuevos nothing shows unless they are new, and showing them
// marks them seen.  A missing file is reported.
void Abrir(bool SoloSiNuevos);
} // namespace Dlg_UltimosCambios

} // namespace talvex
