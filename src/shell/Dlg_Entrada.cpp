/*
 * Asks for a user code and a password in a modal dialog. Abrir builds a fresh form, hides the user
 * row when only the password is wanted, and copies the boxes out after OK. Form_OnCloseQuery
 * stands between the OK button and that copy, and turns back a blank code.
 */
#include "shell/Dlg_Entrada.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyButton.h"
#include "controls/runtime/General_Focus.h"
#include "platform/base/Guard.h"
#include "foundation/general/General_Text.h"
#include "shell/Shell_Formas.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

TDlg_Entrada_Form::TDlg_Entrada_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Dlg_Entrada_Form"));
    setWindowTitle(QStringLiteral("Entrada al programa"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    campos->setContentsMargins(24, 24, 24, 16);
    LabUsuario = Shell_Etiqueta(this, QStringLiteral("LabUsuario"), QStringLiteral("Usuario"));
    EdUsuario = new QLineEdit(this);
    EdUsuario->setObjectName(QStringLiteral("EdUsuario"));
    // Typed or pasted text beyond eight characters is cut off by the box.
    EdUsuario->setMaxLength(8);
    Shell_Hint(EdUsuario, QStringLiteral("Escriba el código de usuario"));
    LabClave = Shell_Etiqueta(this, QStringLiteral("LabClave"), QStringLiteral("Clave"));
    EdClave = Shell_EditClave(this, QStringLiteral("EdClave"));
    Shell_Hint(EdClave, QStringLiteral("Escriba el password que tiene este usuario"));
    campos->addRow(LabUsuario, EdUsuario);
    campos->addRow(LabClave, EdClave);
    layout->addLayout(campos);
    const TBarraBotones b = Shell_BarraBotones(this, layout, true);
    ButtonOk = b.Save;
    ButtonExit = b.Exit;
    // The shared button bar supplies a save and an exit button; here they only get other captions.
    ButtonOk->SetCaption(QStringLiteral("Ok"));
    ButtonExit->SetCaption(QStringLiteral("Exit"));
    EdUsuario->setMinimumWidth(220);
}

// Leaving without OK is not checked, and neither is a blank password. isVisibleTo asks whether the
// box was hidden within the form, so the answer does not depend on the form itself being on
// screen.
bool TDlg_Entrada_Form::Form_OnCloseQuery(int modalResult)
{
    // A blank code is refused, said beside the user box while it is shown.
    if (modalResult != mrOk || !EdUsuario->isVisibleTo(this) || !General::Str_IsBlank(EdUsuario->text()))
        return true;
    // The result of Guard::run is the answer to the close request, so a refusal keeps the dialog
    // open.
    return Guard::run(
        [&] { General::Control_Refuse(EdUsuario, QStringLiteral("«Usuario»: escriba el código de usuario.")); });
}

namespace Dlg_Entrada {

bool Abrir(bool SoloClave, QString& Codigo, QString& Clave)
{
    return Dlg_Run([&] {
        auto form = Form_Create<TDlg_Entrada_Form>(Dlg_Owner());
        form->LabUsuario->setVisible(!SoloClave);
        form->EdUsuario->setVisible(!SoloClave);
        Shell_Coloca(form.get());
        (SoloClave ? form->EdClave : form->EdUsuario)->setFocus();
        if (form->ShowModal() != mrOk)
            return false;
        // Both outputs are written only after OK; otherwise the caller's values stay as they were.
        // The texts are passed on untrimmed. With SoloClave the code comes from the hidden box, so
        // Codigo is overwritten there too.
        Codigo = form->EdUsuario->text();
        Clave = form->EdClave->text();
        return true;
    });
}

} // namespace Dlg_Entrada

} // namespace talvex
