/*
 * Asks for a new password with one form used in two ways. Abrir changes the password of the
 * logged-in user, who must give the current one, and writes it to the Usuarios table;
 * Dlg_ClaveNueva::Pide hides the current password, refuses a blank one and hands the text back to
 * its caller. The form checks its own fields when it is closed with OK, so both callers can use
 * EdClave1 as soon as ShowModal returns mrOk.
 */
#include "shell/Opciones_Clave.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/MyButton.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Guard.h"
#include "shell/Shell_Formas.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_Permisos.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

// The first failure wins, so a wrong current password is reported before anything about the new
// ones. Two equal blanks, such as two empty fields, give ce_Vacia only when VaciaPermitida is
// false.
TClaveError Clave_Comprueba(bool ActualCorrecta, const QString& Clave1, const QString& Clave2, bool VaciaPermitida)
{
    if (!ActualCorrecta)
        return ce_ActualIncorrecta;
    // Compared as typed, as the log-in compares the password stored: "clave1 "
    // is not "clave1".
    if (Clave1 != Clave2)
        return ce_Distintas;
    if (!VaciaPermitida && General::Str_IsBlank(Clave1))
        return ce_Vacia;
    return ce_Ok;
}

QString Clave_Mensaje(TClaveError Error)
{
    switch (Error) {
    case ce_ActualIncorrecta:
        return QStringLiteral("La clave actual no es correcta.");
    case ce_Distintas:
        return QStringLiteral("Las dos claves nuevas no coinciden.");
    case ce_Vacia:
        return QStringLiteral("La clave no puede estar vacía.");
    // ce_Ok has no message and gives an empty string.
    default:
        return {};
    }
}

TOpciones_Clave_Form::TOpciones_Clave_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Opciones_Clave_Form"));
    setWindowTitle(QStringLiteral("Cambio de clave de entrada"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    campos->setContentsMargins(24, 24, 24, 16);
    EdUsuario = new QLineEdit(this);
    EdUsuario->setObjectName(QStringLiteral("EdUsuario"));
    EdUsuario->setReadOnly(true);
    EdUsuario->setFocusPolicy(Qt::NoFocus);
    LabClaveActual = Shell_Etiqueta(this, QStringLiteral("LabClaveActual"), QStringLiteral("Clave actual"));
    EdClaveActual = Shell_EditClave(this, QStringLiteral("EdClaveActual"));
    EdClave1 = Shell_EditClave(this, QStringLiteral("EdClave1"));
    EdClave2 = Shell_EditClave(this, QStringLiteral("EdClave2"));
    Shell_Hint(EdClave2, QStringLiteral("Escriba otra vez la nueva clave"));
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabUsuario"), QStringLiteral("Usuario")), EdUsuario);
    campos->addRow(LabClaveActual, EdClaveActual);
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabClave1"), QStringLiteral("Nueva clave")), EdClave1);
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabClave2"), QStringLiteral("Nueva clave")), EdClave2);
    EdClave1->setMinimumWidth(240);
    layout->addLayout(campos);
    const TBarraBotones b = Shell_BarraBotones(this, layout, false);
    ButtonSave = b.Save;
    ButtonExit = b.Exit;
}

// Returning false keeps the form open with what was typed. Any result other than mrOk closes
// without checks, so cancelling is possible with the fields half filled.
bool TOpciones_Clave_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    // With no VerificaActual set, as in Pide, the current password counts as correct.
    const bool actualOk = !VerificaActual || VerificaActual(EdClaveActual->text());
    const TClaveError error = Clave_Comprueba(actualOk, EdClave1->text(), EdClave2->text(), VaciaPermitida);
    if (error == ce_Ok)
        return true;
    // The focus goes to the field to be retyped; for differing or blank passwords that is the
    // first of the new pair.
    QLineEdit* foco = error == ce_ActualIncorrecta ? EdClaveActual : EdClave1;
    General::Msg_Error(Clave_Mensaje(error));
    foco->setFocus();
    foco->selectAll();
    return false;
}

namespace Opciones_Clave {

void Abrir()
{
    // With nobody logged in there is no record to change.
    if (General::Str_IsBlank(Global::UsuarioActual))
        return;
    Dlg_Run([] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(203, false);
        General::AbortIf(!Data);
        GeneralApollo::TApolloTable2& t = Data->Usuarios;
        // The search key is padded to 8 characters: "ANA" is looked up as "ANA" and five spaces.
        const QString codigo = General::Str_PadRight(General::Str_TrimRight(Global::UsuarioActual), 8);
        // Places the table on the user's record. It is run for each check and again before the
        // edit, because the record could have gone, or the table moved, while the form was open.
        const auto busca = [&] { return t.Active() && GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), codigo); };
        auto form = Form_Create<TOpciones_Clave_Form>(Dlg_Owner());
        form->EdUsuario->setText(Global::UsuarioActual);
        form->VerificaActual = [&](const QString& actual) {
            return busca() && DatosClaves::Usuario_VerificaClave(&t, actual);
        };
        Shell_Coloca(form.get());
        form->EdClaveActual->setFocus();
        if (form->ShowModal() != mrOk || !busca())
            return false;
        GeneralTable::Tabla_EditReintentando(&t, QStringLiteral("Usuarios"), General::Str_TrimRight(codigo));
        try {
            DatosClaves::Usuario_PonClave(&t, form->EdClave1->text());
            t.Post();
        } catch (...) {
            // Leaves edit mode before the error goes on, so the shared table is not left with a
            // half-made change.
            t.Cancel();
            throw;
        }
        return true;
    });
}

} // namespace Opciones_Clave

namespace Dlg_ClaveNueva {

// Clave is written only when the user accepts; on cancel it keeps its value and the result is
// false. Storing the password is left to the caller.
bool Pide(const QString& Titulo, const QString& Usuario, QString& Clave)
{
    return Dlg_Run([&] {
        auto form = Form_Create<TOpciones_Clave_Form>(Dlg_Owner());
        form->setWindowTitle(Titulo);
        form->VaciaPermitida = false;
        form->LabClaveActual->hide();
        form->EdClaveActual->hide();
        form->EdUsuario->setText(Usuario);
        Shell_Coloca(form.get());
        form->EdClave1->setFocus();
        if (form->ShowModal() != mrOk)
            return false;
        Clave = form->EdClave1->text();
        return true;
    });
}

} // namespace Dlg_ClaveNueva

} // namespace talvex
