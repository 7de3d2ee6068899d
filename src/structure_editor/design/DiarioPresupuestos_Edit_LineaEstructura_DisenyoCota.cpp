/*
 * Runs the modal dialog that edits one dimension, either as a fraction or as an absolute position.
 * Abrir copies the caller's values into the form's F fields, Form_OnShow turns them into edit
 * texts, and after OK Form_OnHide reads the edits back into the same fields, from which Abrir
 * copies them out. What the edits show, how a mode change converts them and what Save refuses is
 * decided by the ReglasCota functions; the form moves values between the widgets and a TPantalla.
 * The F fields must be set before ShowModal, because showing the form reads them.
 */
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyRadioButton.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

namespace ReglasCota = DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota;
using EstructuraEditor::Etiqueta;
using EstructuraEditor::Hint;

namespace {
// The form's texts.
const QString kCaptionCota = QStringLiteral("Modificar cotas");
const QString kRelativa = QStringLiteral("Relativa");
const QString kAbsoluta = QStringLiteral("Absoluta");
const QString kDescripcion = QStringLiteral("Descripción");
const QString kFraccion = QStringLiteral("Fracción");
const QString kNumerador = QStringLiteral("Numerador de la fracción");
const QString kDenominador = QStringLiteral("Denominador de la fracción");
const QString kCota = ReglasCota::kEtiquetaCota;
const QString kHintRelativa = QStringLiteral("Pulse para indicar que es una cota relativa a si mismo");
const QString kHintAbsoluta = QStringLiteral("Pulse para indicar que es una cota absoluta");
const QString kHintRel1 = QStringLiteral("Escriba el numerador 'N' de la fracción ( N/frac)");
const QString kHintRel2 = QStringLiteral("Escriba el denominador 'frac' de la fracción ( N/frac)");
const QString kHintAbs = QStringLiteral("Escriba el valor absoluto de la cota");
const QString kHintDescripcion = QStringLiteral("Puede escribir una descripción de la cota");
} // namespace

// Builds the widgets without any values, which arrive in Form_OnShow. The object names given here
// are also keys: the rules name a refused edit by them.
TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form::TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form"));
    setWindowTitle(kCaptionCota);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setContentsMargins(16, 16, 16, 8);
    g->setHorizontalSpacing(8);
    auto* radios = new QWidget(this);
    radios->setObjectName(QStringLiteral("PanelModo"));
    auto* fila = new QHBoxLayout(radios);
    fila->setContentsMargins(0, 0, 0, 0);
    EdRelativa = new TMyRadioButton(radios);
    EdRelativa->setObjectName(QStringLiteral("EdRelativa"));
    EdRelativa->SetCaption(kRelativa);
    Hint(EdRelativa, kHintRelativa);
    EdAbsoluta = new TMyRadioButton(radios);
    EdAbsoluta->setObjectName(QStringLiteral("EdAbsoluta"));
    EdAbsoluta->SetCaption(kAbsoluta);
    Hint(EdAbsoluta, kHintAbsoluta);
    fila->addWidget(EdRelativa);
    fila->addWidget(EdAbsoluta);
    fila->addStretch(1);
    // Both buttons share one handler, which receives the clicked button and clears the other one
    // itself.
    EdRelativa->SetOnClick([this] { EdRelativaOAbsoluta_OnClick(EdRelativa); });
    EdAbsoluta->SetOnClick([this] { EdRelativaOAbsoluta_OnClick(EdAbsoluta); });
    g->addWidget(radios, 0, 0, 1, 2);

    // The fraction's boxes share one label: each is named by its part of it
    // when a value is refused.
    LabFraccion = Etiqueta(this, QStringLiteral("LabFraccion"), kFraccion);
    LabValorAbs = Etiqueta(this, QStringLiteral("LabValorAbs"), kCota);
    auto* valores = new QHBoxLayout;
    // The last argument sets only the width: 2 gives a minimum of four digits plus 12 pixels. It
    // does not limit typing, so 100 can be entered here and is refused by the range check on Save.
    EdValorRel1 = EstructuraEditor::EditEntero(this, QStringLiteral("EdValorRel1"), kHintRel1, 2);
    EdValorRel1->setAccessibleName(kNumerador);
    LabValorRel12 = Etiqueta(this, QStringLiteral("LabValorRel12"), QStringLiteral("/"));
    EdValorRel2 = EstructuraEditor::EditEntero(this, QStringLiteral("EdValorRel2"), kHintRel2, 2);
    EdValorRel2->setAccessibleName(kDenominador);
    EdValorAbs = EstructuraEditor::EditEntero(this, QStringLiteral("EdValorAbs"), kHintAbs, 6);
    LabValorAbs->setBuddy(EdValorAbs);
    valores->addWidget(EdValorRel1);
    valores->addWidget(LabValorRel12);
    valores->addWidget(EdValorRel2);
    valores->addWidget(EdValorAbs);
    valores->addStretch(1);
    g->addWidget(LabFraccion, 1, 0);
    // Takes the same grid cell as LabFraccion. This works because visibilidad shows just one of
    // the two labels at a time.
    g->addWidget(LabValorAbs, 1, 0);
    g->addLayout(valores, 1, 1);

    g->addWidget(Etiqueta(this, QStringLiteral("LabDescripcion"), kDescripcion), 2, 0);
    EdDescripcion = new QLineEdit(this);
    EdDescripcion->setObjectName(QStringLiteral("EdDescripcion"));
    EdDescripcion->setMinimumWidth(EdDescripcion->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 20);
    Hint(EdDescripcion, kHintDescripcion);
    g->addWidget(EdDescripcion, 2, 1);
    g->setColumnStretch(1, 1);
    layout->addLayout(g);
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);
}

TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form::~TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form() =
    default;

// Shows the fraction's widgets or the absolute ones, by the state of EdRelativa. It has to agree
// with FraccionVisible and AbsolutoVisible in the rules, which decide which edits are checked;
// otherwise Save could refuse an edit the user cannot see.
void TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form::visibilidad()
{
    const bool relativa = EdRelativa->Checked();
    LabFraccion->setVisible(relativa);
    LabValorAbs->setVisible(!relativa);
    EdValorRel1->setVisible(relativa);
    LabValorRel12->setVisible(relativa);
    EdValorRel2->setVisible(relativa);
    EdValorAbs->setVisible(!relativa);
}

void TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form::Form_OnShow()
{
    setWindowTitle(kCaptionCota);
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, true);
    // The braces fill TValores by position, so the order here must follow the order of that
    // struct's fields.
    const ReglasCota::TPantalla p =
        ReglasCota::Apertura({FEsRelativa, FValorAbs, FValorRel1, FValorRel2, FDescripcion}, FMin, FMax);
    // The two buttons are set as opposites, since the rest of the form reads only EdRelativa to
    // know the mode.
    EdRelativa->SetChecked(p.Relativa);
    EdAbsoluta->SetChecked(!p.Relativa);
    EdValorRel1->setText(p.ValorRel1);
    EdValorRel2->setText(p.ValorRel2);
    EdValorAbs->setText(p.ValorAbs);
    EdDescripcion->setText(p.Descripcion);
    // Comes before adjustSize, so that the form is measured with the widgets of the current mode.
    visibilidad();
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    // The focus starts on the checked button, or on Exit when that button cannot take it.
    TMyRadioButton* marcado = p.Relativa ? EdRelativa : EdAbsoluta;
    if (General::Control_GetFocusable(marcado))
        General::Control_SetFocus(marcado);
    else
        General::Control_SetFocus(Button_Exit);
}

// Handles a click on either radio button: settles the pair, lets Cambio work out the absolute text
// for the new mode, and then swaps the visible widgets.
void TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form::EdRelativaOAbsoluta_OnClick(TMyRadioButton* Sender)
{
    // The pair is settled before EdRelativa is read below, so that p carries the mode after the
    // click.
    Sender->SetChecked(true);
    (Sender == EdRelativa ? EdAbsoluta : EdRelativa)->SetChecked(false);
    ReglasCota::TPantalla p;
    p.Relativa = EdRelativa->Checked();
    p.ValorRel1 = EdValorRel1->text();
    p.ValorRel2 = EdValorRel2->text();
    p.ValorAbs = EdValorAbs->text();
    // Only the absolute text is taken from the result; the fraction's texts stay in their hidden
    // edits and reappear on going back to relative. With a span of 0 to 1000 and 1/4 typed, a
    // click on Absoluta writes 250.
    EdValorAbs->setText(ReglasCota::Cambio(p, FMin, FMax).ValorAbs);
    visibilidad();
}

namespace {

// The values as the form shows them.
ReglasCota::TPantalla pantalla(const TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form& f)
{
    ReglasCota::TPantalla p;
    p.Relativa = f.EdRelativa->Checked();
    p.ValorRel1 = f.EdValorRel1->text();
    p.ValorRel2 = f.EdValorRel2->text();
    p.ValorAbs = f.EdValorAbs->text();
    p.Descripcion = f.EdDescripcion->text();
    return p;
}

} // namespace

// Lets any result but OK close the form. For OK it closes only when Rechazo names no control;
// otherwise the focus goes to the refused edit and the form stays open.
bool TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form::Form_OnCloseQuery(int ModalResult)
{
    if (ModalResult != mrOk)
        return true;
    const EstructuraEditor::TRechazo r = ReglasCota::Rechazo(pantalla(*this), FMin, FMax, FAdmitidas);
    if (r.Control.isEmpty())
        return true;
    // Enfoca finds the edit by its object name, so renaming one in the constructor without
    // changing the rules would leave the refusal with no focus and no message.
    EstructuraEditor::Enfoca(this, r.Control, r.Motivo);
    return false;
}

// Stores the edited values in the F fields after OK. With any other result the fields keep what
// Abrir put there.
void TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    // Resultado converts without checking; it is Form_OnCloseQuery that keeps texts out of range
    // from being accepted.
    const ReglasCota::TValores v = ReglasCota::Resultado(pantalla(*this));
    FEsRelativa = v.EsRelativa;
    FValorAbs = v.ValorAbs;
    FValorRel1 = v.ValorRel1;
    FValorRel2 = v.ValorRel2;
    FDescripcion = v.Descripcion;
}

namespace DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota {

// The five reference parameters are both input and output, while Min, Max and Admitidas only bound
// what Save accepts.
bool Abrir(bool& EsRelativa, int& ValorAbs, int& ValorRel1, int& ValorRel2, QString& Descripcion, int Min, int Max,
           const TAdmitidas& Admitidas)
{
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form>(Dlg_Owner());
        form->FEsRelativa = EsRelativa;
        form->FValorAbs = ValorAbs;
        form->FValorRel1 = ValorRel1;
        form->FValorRel2 = ValorRel2;
        form->FDescripcion = Descripcion;
        form->FMin = Min;
        form->FMax = Max;
        form->FAdmitidas = Admitidas;
        if (form->ShowModal() != mrOk)
            return false;
        // Reached only after OK, so every other way out leaves the caller's variables untouched.
        EsRelativa = form->FEsRelativa;
        ValorAbs = form->FValorAbs;
        ValorRel1 = form->FValorRel1;
        ValorRel2 = form->FValorRel2;
        Descripcion = form->FDescripcion;
        return true;
    });
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota

} // namespace talvex
