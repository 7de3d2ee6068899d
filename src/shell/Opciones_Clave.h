#pragma once
// Password boxes: the change of the user's own password ("Cambio de clave de
// entrada", which asks for the current password first) and the choice of a
// new password typed twice (first start, a new superuser, the users master).
#include "controls/runtime/FormRuntime.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace talvex {
class TMyButton;

// The rules of a new password.  The two entries must be the same text as
// typed, blanks included: the password is stored as typed and the log-in
// compares what is typed with it exactly.
enum TClaveError { ce_Ok, ce_ActualIncorrecta, ce_Distintas, ce_Vacia };
TClaveError Clave_Comprueba(bool ActualCorrecta, const QString& Clave1, const QString& Clave2, bool VaciaPermitida);
QString Clave_Mensaje(TClaveError Error);

class TOpciones_Clave_Form : public TForm {
    Q_OBJECT
public:
    explicit TOpciones_Clave_Form(QWidget* parent = nullptr);
    bool Form_OnCloseQuery(int modalResult) override;

    // Without a checker the current password is not asked.
    std::function<bool(const QString&)> VerificaActual;
    bool VaciaPermitida = true;

    QLineEdit* EdUsuario = nullptr;
    QLabel* LabClaveActual = nullptr;
    QLineEdit* EdClaveActual = nullptr;
    QLineEdit* EdClave1 = nullptr;
    QLineEdit* EdClave2 = nullptr;
    TMyButton* ButtonSave = nullptr;
    TMyButton* ButtonExit = nullptr;
};

namespace Opciones_Clave {
// The logged-in user changes the own password (permission 203).
void Abrir();
} // namespace Opciones_Clave

namespace Dlg_ClaveNueva {
// A new, non-empty password for Usuario typed twice; False when cancelled.
bool Pide(const QString& Titulo, const QString& Usuario, QString& Clave);
} // namespace Dlg_ClaveNueva

} // namespace talvex
