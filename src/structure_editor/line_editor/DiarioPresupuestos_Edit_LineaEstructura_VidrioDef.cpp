/*
 * Runs the dialog that edits five glass fields directly in the record of the journal or structure
 * table. Abrir checks that the source and fields exist, sets up the form and shows it; Form_OnShow
 * then remembers the old values, installs validators and ties the controls to the data. On saving,
 * Form_OnCloseQuery checks each field again through Valida, and Form_OnHide either notes whether
 * anything changed or puts the old values back. The record is never posted here, so that stays
 * with the caller.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_VidrioDef.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "foundation/general/General_Text.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Typed.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace talvex {

using EstructuraEditor::Etiqueta;
using EstructuraEditor::Hint;

namespace {
const QString kCaptionVD = QStringLiteral("Parámetros del vidrio por defecto");
// How far in a glass or a panel may be set (the columns hold negatives too).
constexpr int kDistanciaMaxima = 999;

// Picks the data source that holds the record being edited. Invoices and unknown kinds have none
// here, and Abrir turns the null into a plain false.
db::TDataSource* fuenteVD(Datos::TDatosDiarioLinOEstructura d)
{
    if (!Data)
        return nullptr;
    switch (d) {
    case Datos::ddloe_Presupuestos:
        return &Data->Presupu1DS;
    case Datos::ddloe_Pedidos:
        return &Data->Pedidos1DS;
    case Datos::ddloe_Albaranes:
        return &Data->Albaran1DS;
    case Datos::ddloe_Estructuras:
        return &Data->EstructuDS;
    default:
        return nullptr;
    }
}
} // namespace

// The position in this list is the key to everything else: ControlDe, the cases of Valida and
// FOldValue use the same index. A field moved or added here must be moved or added there too.
const std::array<const char*, 5> TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::kCampos = {
    "VIDRIO", "VIDRIOCANT", "VIDRIOINTE", "VIDRIOINC", "PANELINC"};

TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form"));
    setWindowTitle(kCaptionVD);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    EdVidrio = new TMyDbEdit(this);
    EdVidrio->setObjectName(QStringLiteral("EdVidrio"));
    EdVidrio->SetDataField(QStringLiteral("VIDRIO"));
    EdVidrio->SetUpperCase(true);
    Hint(EdVidrio, QStringLiteral("Puede escribir el código de un vidrio que se usará por defecto"));
    auto* pan = new QLabel(this);
    pan->setObjectName(QStringLiteral("PanVidrio"));
    pan->setFrameShape(QFrame::StyledPanel);
    pan->setMinimumWidth(220);
    // Kept as a plain QWidget, but Valida and Form_OnShow cast it back to QLabel unchecked, so it
    // has to remain a label.
    PanVidrio = pan;
    EdVidrioCant = new TMyDbComboBox(this);
    EdVidrioCant->setObjectName(QStringLiteral("EdVidrioCant"));
    EdVidrioCant->SetDataField(QStringLiteral("VIDRIOCANT"));
    Hint(
        EdVidrioCant, QStringLiteral("Indica si queremos que el vidrio lleve algún tipo de rectificado de sus cantos"));
    EdVidrioInte = new TMyDBCheckBox(this);
    EdVidrioInte->setObjectName(QStringLiteral("EdVidrioInte"));
    EdVidrioInte->SetDataField(QStringLiteral("VIDRIOINTE"));
    EdVidrioInte->SetCaption(QStringLiteral("€ intercalario "));
    EdVidrioInte->setMinimumSize(140, 22);
    Hint(EdVidrioInte, QStringLiteral("Puede marcar que se cobre el intercalario"));
    // Makes the two distance boxes alike. The range given to the control is the one Valida tests
    // again on the field.
    const auto entero = [this](const char* nombre, const char* campo, const char* hint) {
        auto* e = new TMyDbEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->SetDataField(QLatin1String(campo));
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 12);
        General::Control_SetRange(e, 0, kDistanciaMaxima, 0);
        Hint(e, QString::fromUtf8(hint));
        return e;
    };
    EdVidrioInc = entero("EdVidrioInc", "VIDRIOINC",
        "Indica que distancia (en mm.) entra el vidrio en las hojas o cercos. Es opcional para "
        "saltarse la que trae el programa");
    EdPanelInc = entero("EdPanelInc", "PANELINC",
        "Indica que distancia (en mm.) entra el panel en las hojas o cercos. Es opcional para "
        "saltarse la que trae el programa");
    g->addWidget(Etiqueta(this, QStringLiteral("LabVidrio"), QStringLiteral("Vidrio")), 0, 0);
    g->addWidget(EdVidrio, 0, 1);
    // Spans columns 2 and 3, and column 3 is the one that stretches, so the glass name takes the
    // spare width.
    g->addWidget(PanVidrio, 0, 2, 1, 2);
    g->addWidget(Etiqueta(this, QStringLiteral("LabVidrioCant"), QStringLiteral("Cantos")), 1, 0);
    g->addWidget(EdVidrioCant, 1, 1);
    g->addWidget(EdVidrioInte, 1, 2);
    g->addWidget(Etiqueta(this, QStringLiteral("LabVidrioInc"), QStringLiteral("±Vidrio dist.")), 2, 0);
    g->addWidget(EdVidrioInc, 2, 1, Qt::AlignLeft);
    g->addWidget(Etiqueta(this, QStringLiteral("LabPanelInc"), QStringLiteral("±Panel dist.")), 3, 0);
    g->addWidget(EdPanelInc, 3, 1, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    layout->addLayout(g);
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);
}

TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::~TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form() =
    default;

// Any index past 3 gives the panel distance, so callers must stay within kCampos.
QWidget* TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::ControlDe(int Campo) const
{
    switch (Campo) {
    case 0:
        return EdVidrio;
    case 1:
        return EdVidrioCant;
    case 2:
        return EdVidrioInte;
    case 3:
        return EdVidrioInc;
    default:
        return EdPanelInc;
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::Valida(int Campo)
{
    QWidget* c = ControlDe(Campo);
    // A control that can't be written is not checked, so a value the user has no means to correct
    // doesn't block anything.
    if (!General::Control_GetWritable(c))
        return;
    db::TField* f = FTabla->FieldByName(QLatin1String(kCampos[size_t(Campo)]));
    switch (Campo) {
    case 0: {
        const QString codigo = f->AsString().trimmed();
        // An unknown code opens the glass selector instead of being refused at once; only leaving
        // it without a choice is a refusal. A blank code is accepted and means no default glass.
        if (!codigo.isEmpty() && !Global::Vidrios_Existe(codigo)) {
            // The selector works on a copy, so the refusal still names the code that was typed.
            QString t = codigo;
            General::Control_RefuseIf(c, !Global::Vidrios_Selecciona(&t),
                                      General::Motivo_NoExiste(General::Control_Label(c), codigo));
            f->SetAsString(t.trimmed());
        } else if (codigo != General::Str_TrimRight(f->AsString())) {
            // As the master stores it, without blanks before it: the fills take it.
            f->SetAsString(codigo);
        }
        // Read again from the field, because the branches above may have replaced the code.
        QString nombre;
        Global::Vidrios_Nombre(f->AsString(), nombre);
        static_cast<QLabel*>(PanVidrio)->setText(nombre);
        return;
    }
    case 1:
        // Only 1 to 3 are edge kinds, so a 0 is treated as a field left empty.
        General::Control_RefuseIf(c, f->AsInteger() < 1 || f->AsInteger() > 3, General::Motivo_Vacio(General::Control_Label(c)));
        return;
    case 2:
        return;
    default:
        // Serves both distances: 0 and 999 pass, -1 and 1000 don't. As saving checks every field,
        // a negative value already in the record is refused even if the user never touched it.
        General::Control_RefuseIf(c, f->AsInteger() < 0 || f->AsInteger() > kDistanciaMaxima,
                                  General::Motivo_FueraDeRango(General::Control_Label(c), 0, kDistanciaMaxima, 0));
        return;
    }
}

// Expects FDiarioLOE, FModificar and FFocusField to be set, and relies on the checks in Abrir:
// neither the source nor the fields are tested for null here.
void TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::Form_OnShow()
{
    FDatasource = fuenteVD(FDiarioLOE);
    FTabla = static_cast<db::TApolloTable*>(FDatasource->DataSet());
    // Taken before any control or validator is attached, so these are the values the caller had
    // and the ones a cancel restores.
    for (size_t i = 0; i < kCampos.size(); ++i)
        FOldValue[i] = FTabla->FieldByName(QLatin1String(kCampos[i]))->AsVariant();
    // The dialog's own validators; Abrir puts the previous ones back.
    for (int i = 0; i < int(kCampos.size()); ++i)
        FTabla->FieldByName(QLatin1String(kCampos[size_t(i)]))->SetOnValidate([this, i](db::TField*) {
            // Keeps the validator idle until the controls are bound and again once the dialog
            // hides, so that only the user's own changes are checked.
            if (FEnlazado)
                Valida(i);
        });
    Datos::DatosEstructura_VidrioCantos_LlenaCombo(EdVidrioCant, false);
    for (int i = 0; i < int(kCampos.size()); ++i) {
        QWidget* c = ControlDe(i);
        // The cast isn't tested, so each control returned by ControlDe must also be a
        // TDbFieldControl.
        dynamic_cast<TDbFieldControl*>(c)->SetDataSource(FDatasource);
        c->setProperty("readOnly", !FModificar);
        if (auto* e = qobject_cast<TMyDbEdit*>(c))
            DbControl_SetReadOnlyLook(e, !FModificar);
    }
    EdVidrioInte->SetDbReadOnly(!FModificar);
    FEnlazado = true;
    // Validators don't run on opening, so the name of the stored glass has to be fetched here.
    QString nombre;
    Global::Vidrios_Nombre(FTabla->FieldByName(QStringLiteral("VIDRIO"))->AsString(), nombre);
    static_cast<QLabel*>(PanVidrio)->setText(nombre);
    setWindowTitle(kCaptionVD);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, FModificar);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    // The exit button is the fallback when the dialog is read-only, when the requested field
    // matches none of the five, or when its control can't take the focus.
    QWidget* foco = Button_Exit;
    for (int i = 0; FModificar && i < int(kCampos.size()); ++i)
        if (FFocusField == QLatin1String(kCampos[size_t(i)]) && General::Control_GetFocusable(ControlDe(i)))
            foco = ControlDe(i);
    General::Control_SetFocus(foco);
}

bool TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::Form_OnCloseQuery(int ModalResult)
{
    // Leaving without saving needs no valid data, since Form_OnHide puts the old values back.
    if (ModalResult != mrOk || !FModificar)
        return true;
    return Guard::run([this] {
        // The focus must leave the control being edited before the fields are checked. If Save
        // can't take it, the checks are not reached.
        General::AbortIf(!General::Control_TakeFocus(Button_Save));
        // Repeats the checks for all five, because a field the user never changed has not been
        // through its validator. This may still open the glass selector or trim the code.
        for (int i = 0; i < int(kCampos.size()); ++i)
            Valida(i);
    });
}

void TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::Form_OnHide()
{
    // Has to come first: the validators are still installed, and writing an old code back below
    // could otherwise open the glass selector.
    FEnlazado = false;
    if (FModificar && ModalResult() == mrOk) {
        // Compares stored values, so a code that was only trimmed, say from " AB" to "AB", counts
        // as a change.
        for (size_t i = 0; i < kCampos.size(); ++i)
            if (FTabla->FieldByName(QLatin1String(kCampos[i]))->AsVariant() != FOldValue[i])
                FChanges = true;
    } else if (FModificar) {
        // After a cancel only the fields that differ are written, which leaves the others
        // untouched in the caller's record.
        for (size_t i = 0; i < kCampos.size(); ++i) {
            db::TField* f = FTabla->FieldByName(QLatin1String(kCampos[i]));
            if (f->AsVariant() != FOldValue[i])
                f->SetAsVariant(FOldValue[i]);
        }
    }
    // The source belongs to Data and outlives the form, so the controls let go of it here.
    for (int i = 0; i < int(kCampos.size()); ++i)
        dynamic_cast<TDbFieldControl*>(ControlDe(i))->SetDataSource(nullptr);
}

namespace DiarioPresupuestos_Edit_LineaEstructura_VidrioDef {

bool Abrir(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Modificar, const QString& FocusField)
{
    db::TDataSource* ds = fuenteVD(DiarioLOE);
    if (!ds || !ds->DataSet())
        return false;
    // All five fields must be present before the form is built, since Form_OnShow and Valida use
    // them without a test. A table lacking one gives false and no dialog.
    db::TDataSet* t = ds->DataSet();
    for (const char* c : TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form::kCampos)
        if (!t->FindField(QLatin1String(c)))
            return false;
    // The caller's field handlers come back whatever happens while the dialog is open.
    const GeneralTable::TTableSaved eventos(t, 0);
    // The saved handlers are declared before this call so that they are captured before the form
    // installs its own, and put back only after the form has gone.
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form>(Dlg_Owner());
        form->FDiarioLOE = DiarioLOE;
        form->FModificar = Modificar;
        form->FFocusField = FocusField;
        form->FChanges = false;
        // FChanges is set in Form_OnHide, so it can be read only after ShowModal returns. A false
        // result doesn't tell the caller whether the dialog was cancelled, left unchanged or never
        // shown.
        return form->ShowModal() == mrOk && form->FChanges;
    });
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_VidrioDef

} // namespace talvex
