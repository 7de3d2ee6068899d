/*
 * Runs the modal dialog that copies a master's current record under a new code or changes its
 * code. Both Abrir functions go through abre, which finds the master, takes the record, checks
 * what the operation requires, fills the form's fields and shows it. The form writes no record: on
 * OK it checks the typed code and leaves the old and new codes in FCodigoDe and FCodigoA, and only
 * then does abre run the copy or the renaming. The two derived forms differ in name and caption.
 */
#include "masters_common/Dlg_CodigoNuevo.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "masters_common/Maestro_Usos.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Global_Ajustes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

namespace talvex {

namespace {

using MaestroFormas::kCodigo;

QLabel* dialogoEtiqueta(QWidget* parent, const char* nombre, const QString& texto)
{
    return MaestroFormas::Etiqueta(parent, QLatin1String(nombre), texto);
}

// The dialog on the current record of the master of Tipo; Operacion runs
// once it closed with Ok.
template <class TForma>
bool abre(Datos::TDatosArticulo_TipoExtendido Tipo, bool Renombra,
          const std::function<void(const TMaestro&, const QString&, const QString&)>& Operacion)
{
    const TMaestro* m = Maestro_DeTipo(Tipo);
    // A type without a master ends like a cancelled dialog: false, with nothing done.
    if (!m)
        return false;
    return Dlg_Run([&] {
        GeneralApollo::TApolloTable2* t = m->TablaPrincipal();
        General::AbortIf(!t || !t->Active());
        // Declared in the body and not in an inner block, so what Maestro_TomaRegistro puts in it
        // lives through the dialog and through Operacion.
        std::optional<GeneralTable::TRegistroTomado> tomado;
        Maestro_TomaRegistro(*m, Renombra, tomado);
        // Requirements and uses come before the form is made, so that the user meets a refusal
        // before typing a code.
        Maestro_CompruebaRequisitos(Renombra ? Maestro_RequisitosRenombrar(*m) : Maestro_RequisitosCopiar(*m), t);
        // Asked for a change of code only: a copy leaves the old code in place, and whatever
        // refers to it still finds its record.
        if (Renombra && !Dlg_ModificarCodigo::ConfirmaUsos(*m, t->FieldByName(kCodigo)->AsString()))
            return false;
        auto form = Form_Create<TForma>(Dlg_Owner());
        // Form_OnCreate clears these fields and Form_OnShow reads them, so they have to be filled
        // between creation and ShowModal.
        form->FCaso = Tipo;
        form->FMaestro = m;
        form->FTabla = t;
        // The new code is sought in this second table, so that the search leaves FTabla on the
        // record being copied or renamed.
        form->FTablaAux = m->TablaGemela();
        form->FLen = m->Ancho;
        if (form->ShowModal() != mrOk)
            return false;
        Operacion(*m, form->FCodigoDe, form->FCodigoA);
        return true;
    });
}

} // namespace

// Builds the boxes and buttons without data; the codes, widths and final caption depend on the
// master and wait for Form_OnShow.
TDlg_CodigoNuevo_Form::TDlg_CodigoNuevo_Form(QWidget* parent) : TForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setContentsMargins(16, 16, 16, 8);
    EdCodigoDe = new QLineEdit(this);
    EdCodigoDe->setObjectName(QStringLiteral("EdCodigoDe"));
    EdCodigoDe->setReadOnly(true);
    MaestroFormas::Hint(EdCodigoDe, QStringLiteral("Escriba el código del original"));
    PanCodigoDe = dialogoEtiqueta(this, "PanCodigoDe", QString());
    PanCodigoDe->setFrameShape(QFrame::StyledPanel);
    PanCodigoDe->setMinimumWidth(280);
    EdCodigoA = new QLineEdit(this);
    EdCodigoA->setObjectName(QStringLiteral("EdCodigoA"));
    MaestroFormas::Hint(EdCodigoA, QStringLiteral("Escriba el código de la copia"));
    // Codes are typed in capitals.
    MaestroFormas::Mayusculas(EdCodigoA);
    g->addWidget(dialogoEtiqueta(this, "LabCodigoDe", QStringLiteral("Original")), 0, 0);
    g->addWidget(EdCodigoDe, 0, 1);
    g->addWidget(PanCodigoDe, 0, 2);
    LabCodigoA = dialogoEtiqueta(this, "LabCodigoA", QStringLiteral("Copia"));
    g->addWidget(LabCodigoA, 1, 0);
    g->addWidget(EdCodigoA, 1, 1);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    MaestroFormas::PieBotones(this, layout, Button_Save, Button_Exit);
    General::MyStyle_LoadButtons_ExitOk(Button_Exit, Button_Save, true);
}

TDlg_CodigoNuevo_Form::~TDlg_CodigoNuevo_Form() = default;

void TDlg_CodigoNuevo_Form::Form_OnCreate()
{
    FCaso = Datos::dateUnknow;
    FMaestro = nullptr;
    FTabla = FTablaAux = nullptr;
    FLen = 0;
    FCodigoDe.clear();
    FCodigoA.clear();
}

// Needs FMaestro and FTabla set and the table on the record to work on.
void TDlg_CodigoNuevo_Form::Form_OnShow()
{
    // Trailing blanks are dropped, so the box shows the bare code and the new code is compared
    // with that.
    FCodigoDe = General::Str_TrimRight(FTabla->FieldByName(kCodigo)->AsString());
    EdCodigoDe->setMaxLength(FLen);
    EdCodigoA->setMaxLength(FLen);
    EdCodigoDe->setText(FCodigoDe);
    EdCodigoA->clear();
    const QString campoNombre = FMaestro->CampoNombre;
    // Only the first line of the name is shown: "Uno\nDos" gives "Uno".
    PanCodigoDe->setText(General::Str_TrimRight(FTabla->FieldByName(campoNombre)->AsString()).section(QLatin1Char('\n'), 0, 0));
    // Asked here and not in the constructor, where the virtual call would not reach the derived
    // form and the master is not yet known.
    setWindowTitle(CaptionDe(*FMaestro));
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, true);
    // Room for the widest code in capitals plus two letters: a width of 13 reserves 15 times "W".
    const int ancho = EdCodigoA->fontMetrics().horizontalAdvance(QLatin1Char('W')) * (FLen + 2);
    EdCodigoDe->setMinimumWidth(ancho);
    EdCodigoA->setMinimumWidth(ancho);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(EdCodigoA);
}

bool TDlg_CodigoNuevo_Form::Form_OnCloseQuery(int ModalResult)
{
    // Leaving without OK is never held back by a wrong or empty code.
    if (ModalResult != mrOk)
        return true;
    // Stored in the member before the check, because abre hands FCodigoA to the operation once the
    // form has closed.
    FCodigoA = EdCodigoA->text();
    db::TApolloTable* aux = FTablaAux;
    const QString rechazo = Maestro_CodigoNuevoRechazo(
        FCodigoA, FCodigoDe, FLen, General::Control_Label(EdCodigoA),
        [aux](const QString& clave) { return aux && GeneralApollo::Apollo_Busca(aux, QStringLiteral("COD"), clave); });
    // An empty rechazo lets the dialog close; otherwise its text is the reason given on EdCodigoA
    // and the dialog stays open for another code.
    return Guard::run([&] { General::Control_RefuseIf(EdCodigoA, !rechazo.isEmpty(), rechazo); });
}

TDlg_CopiarEnFichero_Form::TDlg_CopiarEnFichero_Form(QWidget* parent) : TDlg_CodigoNuevo_Form(parent)
{
    setObjectName(QStringLiteral("Dlg_CopiarEnFichero_Form"));
    // A provisional title, replaced by the master's own caption when the form is shown.
    setWindowTitle(QStringLiteral("Copiar registro"));
}

QString TDlg_CopiarEnFichero_Form::CaptionDe(const TMaestro& Maestro) const
{
    return Maestro.CaptionCopia;
}

TDlg_ModificarCodigo_Form::TDlg_ModificarCodigo_Form(QWidget* parent) : TDlg_CodigoNuevo_Form(parent)
{
    setObjectName(QStringLiteral("Dlg_ModificarCodigo_Form"));
    setWindowTitle(QStringLiteral("Renombrar registro"));
}

QString TDlg_ModificarCodigo_Form::CaptionDe(const TMaestro& Maestro) const
{
    return Maestro.CaptionRenombra;
}

namespace Dlg_CopiarEnFichero {

bool Abrir(Datos::TDatosArticulo_TipoExtendido Tipo)
{
    return abre<TDlg_CopiarEnFichero_Form>(Tipo, false, &Maestro_Copiar);
}

} // namespace Dlg_CopiarEnFichero

namespace Dlg_ModificarCodigo {

// Weighs the uses in two steps: a document that carries the code ends the operation, while other
// uses leave the decision to the user. True means the renaming may go on.
bool ConfirmaUsos(const TMaestro& Maestro, const QString& Codigo)
{
    // The other tables keep the old code: a journal header would lose its
    // record; other uses are named first.
    const TMaestro_Usos usos = Maestro_BuscaUsos(Maestro, Codigo);
    General::AbortMsgIf(!usos.Documentos.isEmpty(), QStringLiteral("No se puede cambiar el código: figura en ") +
                                                        usos.Documentos.join(QStringLiteral(", ")) + QLatin1Char('.'));
    // Without other uses the left side is already true and no question appears.
    return usos.Otros.isEmpty() ||
           General::Msg_Confirm(QStringLiteral("El código figura en ") + usos.Otros.join(QStringLiteral(", ")) +
                                QStringLiteral(", que seguirán con el código anterior.\n¿ Desea cambiarlo ?"));
}

bool Abrir(Datos::TDatosArticulo_TipoExtendido Tipo)
{
    // The old code is not passed on: Maestro_Renombrar takes just the master and the new code,
    // whereas Maestro_Copiar receives both.
    return abre<TDlg_ModificarCodigo_Form>(Tipo, true, [](const TMaestro& m, const QString&, const QString& a) {
        Maestro_Renombrar(m, a);
    });
}

} // namespace Dlg_ModificarCodigo

} // namespace talvex
