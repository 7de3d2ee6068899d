/*
 * Runs a modal dialog that asks for a catalogue code and swaps the caller's structure for the
 * design stored under it. Abrir creates the form, hands it the structure and waits; an accepted
 * close validates the code in Form_OnCloseQuery, and Form_OnHide copies it into FParametros. Abrir
 * then passes that code to Carga, which does the reading. The form itself never changes the
 * structure, so cancelling leaves it as it was.
 */
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_LineaEstructura_Cargar.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/base/Guard.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace talvex {

using EstructuraEditor::Etiqueta;

namespace {
const QString kCaption = QStringLiteral("Cargar desde otra estructura");
const QString kEstructura = QStringLiteral("Estructura");
const QString kCampoEstructura = QStringLiteral("ESTRUCTURA");
const QString kCampoCodigo = QStringLiteral("CODIGO");
} // namespace

TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form::TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Cargar_Form"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    LabCodigo = Etiqueta(this, QStringLiteral("LabCodigo"), kEstructura);
    EdCodigo = new QLineEdit(this);
    EdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    EdCodigo->setMaxLength(DiarioPresupuestos_Edit_LineaEstructura_Cargar::kCodigoLongitud);
    EdCodigo->setMinimumWidth(EdCodigo->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 12);
    // Catalogue codes are typed in capitals.
    MaestroFormas::Mayusculas(EdCodigo);
    g->addWidget(LabCodigo, 0, 0);
    g->addWidget(EdCodigo, 0, 1);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    layout->addStretch(1);
    PanelBotones = EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);
    // The check is tied to leaving the edit, and Form_OnCloseQuery calls the same method, so both
    // paths apply one rule.
    General::Control_SetExitCheck(EdCodigo, [this] { EdCodigo_OnExit(); });
}

TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form::~TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form() =
    default;

void TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form::Form_OnCreate()
{
    // Abrir assigns FEstructura after Form_Create, so the pointer set for this run comes later
    // than this reset.
    FEstructura = nullptr;
    FParametros.Codigo.clear();
}

void TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form::Form_OnShow()
{
    setWindowTitle(kCaption);
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, true);
    EdCodigo->setText(FParametros.Codigo);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    if (General::Control_GetFocusable(EdCodigo))
        General::Control_SetFocus(EdCodigo);
    else
        General::Control_SetFocus(Button_Exit);
}

void TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form::EdCodigo_OnExit()
{
    const QString codigo = EdCodigo->text();
    EstructuraEditor::PasoSeleccion(EdCodigo, Global::Estructu_Existe(codigo), [&] {
        // The browse works on a copy, so a cancelled choice leaves the typed text in the edit.
        QString elegido = codigo;
        if (!Global::Estructu_Selecciona(&elegido))
            return false;
        // The code as stored: one stored in small letters is loaded too.
        EdCodigo->setText(General::Str_TrimRight(elegido));
        return true;
    });
}

bool TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form::Form_OnCloseQuery(int ModalResult)
{
    // Any result but OK closes unchecked, so the user can leave with an empty or unknown code.
    if (ModalResult != mrOk)
        return true;
    return Guard::run([this] {
        // The code check goes first because it may replace the text with a picked code; the string
        // test after it then sees the final text.
        EdCodigo_OnExit();
        General::ControlAbortSiNo_String(EdCodigo);
    });
}

void TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form::Form_OnHide()
{
    // Abrir reads FParametros after ShowModal returns, so the edit's text has to be saved here; a
    // cancelled dialog keeps the earlier code.
    if (ModalResult() == mrOk)
        FParametros.Codigo = EdCodigo->text();
}

namespace DiarioPresupuestos_Edit_LineaEstructura_Cargar {

bool Carga(TEstructura& Estructura, const QString& Codigo)
{
    // Data is tested first, since it is dereferenced below. Nothing here moves EstructuAUX to
    // Codigo, so the field read relies on the Estructu_Existe call coming before it.
    if (!Data || !Global::Estructu_Existe(Codigo))
        return false;
    try {
        db::TField* blob = Data->EstructuAUX.FindField(kCampoEstructura);
        if (!blob)
            return false;
        // Read aside: a design that cannot be read leaves the editor's as it was.
        TEstructura leida;
        if (!leida.LoadFromField(blob, true, true))
            return false;
        // Reached only after a complete read; the move replaces the whole previous design, with no
        // merging.
        Estructura = std::move(leida);
        return true;
    } catch (...) {
        // Exceptions from the field access or the read end here, so callers handle a single
        // failure result.
        return false;
    }
}

bool Abrir(TEstructura* Estructura)
{
    if (!Estructura)
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form>(Dlg_Owner());
        form->FEstructura = Estructura;
        if (form->ShowModal() != mrOk)
            return false;
        // OK alone is not success: the result is still false if the design cannot be loaded, and
        // the caller's structure is then unchanged.
        return Carga(*form->FEstructura, form->FParametros.Codigo);
    });
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_Cargar

} // namespace talvex
