/*
 * One dialog serves four operations here: copying or renaming a glass or a glass family. Each
 * public Abrir hands its master, the rename flag and its texts to abre, which takes the current
 * record, checks the requirements, shows the form and, on OK, has the record written. The form's
 * close query checks the typed code and sets FCodigoA, so abre reads that field only after
 * ShowModal has returned mrOk.
 */
#include "masters_business/vidrios/Fichero_Vidrios_Copy.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_business/vidrios/Vidrios_Operaciones.h"
#include "masters_business/vidrios/Vidrios_Reglas.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Global_Lookups.h"

#include <QLabel>
#include <QLineEdit>

namespace talvex {

TFichero_Vidrios_Copy_Form::TFichero_Vidrios_Copy_Form(const char* Nombre, const char* Recurso, const char* Caption,
                                                       bool Renombra, QWidget* parent)
    : TDlg_CodigoNuevo_Form(parent), FCaption(QString::fromUtf8(Caption)), FRenombra(Renombra)
{
    setObjectName(QLatin1String(Nombre));
    setWindowTitle(QString::fromUtf8(Recurso));
    if (auto* de = findChild<QLabel*>(QStringLiteral("LabCodigoDe")))
        de->setText(QStringLiteral("De"));
    LabCodigoA->setText(QStringLiteral("A"));
    MaestroFormas::Hint(Button_Save, QStringLiteral("Pulse para salir guardando los cambios"));
    MaestroFormas::Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios"));
}

bool TFichero_Vidrios_Copy_Form::Form_OnCloseQuery(int ModalResult)
{
    // Leaving without OK needs no valid code, so nothing is checked.
    if (ModalResult != mrOk)
        return true;
    return Guard::run([&] {
        db::TApolloTable* aux = FTablaAux;
        // The search runs on FTablaAux and not on FTabla, whose current record is the one being
        // copied or renamed. With no such table the lambda answers that the code was not found.
        const TVidrios_CodigoNuevo r =
            Vidrios_CompruebaCodigoNuevo(EdCodigoA->text(), FCodigoDe, FRenombra, [aux](const QString& clave) {
                return aux && GeneralApollo::Apollo_Busca(aux, MaestroFormas::kCod, clave);
            });
        General::Control_RefuseIf(EdCodigoA, r == vcnVacio,
                                  General::Motivo_Vacio(General::Control_Label(EdCodigoA)));
        // A code the table cannot hold is refused here, not once the dialog closed.
        const QString rechazo = Global::CodigoTecleado_Rechazo(General::Str_Trim(EdCodigoA->text()));
        General::Control_RefuseIf(EdCodigoA, !rechazo.isEmpty(), rechazo);
        // Said beside the box, naming it, as every refusal of the dialog.
        General::Control_RefuseIf(EdCodigoA, r != vcnAcepta, Vidrios_MensajeCodigoNuevo(r));
        // Ends the check for a result other than vcnAcepta even if the call above came back, so
        // that FCodigoA is never set from a code that was not accepted.
        if (r != vcnAcepta)
            General::AbortSilent();
        // Set last, once every check has passed, and in the same form that is stored: " ab12 "
        // becomes "AB12".
        FCodigoA = General::Str_Upper(General::Str_Trim(EdCodigoA->text()));
    });
}

namespace {

bool abre(const TMaestro& m, bool Renombra, const char* Nombre, const char* Recurso, const char* Caption)
{
    GeneralApollo::TApolloTable2* t = m.TablaPrincipal();
    if (!t || !t->Active())
        return false;
    return Dlg_Run([&] {
        // Declared outside the form and before it, so that what Maestro_TomaRegistro leaves in it
        // lasts while the dialog is open and until the write below has returned.
        std::optional<GeneralTable::TRegistroTomado> tomado;
        Maestro_TomaRegistro(m, Renombra, tomado);
        Maestro_CompruebaRequisitos(Renombra ? Maestro_RequisitosRenombrar(m) : VidriosOperaciones::RequisitosCopiar(m),
                                    t);
        // A glass's other uses keep the old code; a family's glasses follow it.
        if (Renombra && m.Fichero == Global::fm_Vidrios &&
            !Dlg_ModificarCodigo::ConfirmaUsos(m, t->FieldByName(MaestroFormas::kCodigo)->AsString()))
            return false;
        FormPtr<TFichero_Vidrios_Copy_Form> form(new TFichero_Vidrios_Copy_Form(Nombre, Recurso, Caption, Renombra,
                                                                                Dlg_Owner()));
        // The form is made with new, so its creation step is called by hand, and the fields its
        // close query reads are filled before ShowModal.
        form->Form_OnCreate();
        form->FMaestro = &m;
        form->FTabla = t;
        form->FTablaAux = m.TablaGemela();
        form->FLen = m.Ancho;
        if (form->ShowModal() != mrOk)
            return false;
        // Renaming passes just the new code, while a copy needs both the source code and the new
        // one. An exception from either skips the return of true below.
        if (Renombra)
            VidriosOperaciones::Renombrar(m, form->FCodigoA);
        else
            VidriosOperaciones::Copiar(m, form->FCodigoDe, form->FCodigoA);
        return true;
    });
}

} // namespace

namespace Fichero_Vidrios_Copy {
bool Abrir()
{
    return abre(Maestro_Vidrios(), false, "Fichero_Vidrios_Copy_Form", "Copiar registro",
                "Copiar registro en fichero de vidrios");
}
} // namespace Fichero_Vidrios_Copy

namespace Fichero_Vidrios_Rename {
bool Abrir()
{
    return abre(Maestro_Vidrios(), true, "Fichero_Vidrios_Rename_Form", "Renombrar registro",
                "Renombrar registro en fichero de vidrios");
}
} // namespace Fichero_Vidrios_Rename

namespace Fichero_VidriosFam_Copy {
bool Abrir()
{
    return abre(Maestro_VidriosFam(), false, "Fichero_VidriosFam_Copy_Form", "Copiar registro",
                "Copiar registro en fichero de familias de vidrios");
}
} // namespace Fichero_VidriosFam_Copy

namespace Fichero_VidriosFam_Rename {
bool Abrir()
{
    return abre(Maestro_VidriosFam(), true, "Fichero_VidriosFam_Rename_Form", "Renombrar registro",
                "Renombrar registro en fichero de familias de vidrios");
}
} // namespace Fichero_VidriosFam_Rename

} // namespace talvex
