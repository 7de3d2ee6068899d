/*
 * Edits several fields of the current record through data-aware controls, with the form's own
 * checks hung on the fields while it is open. A derived form sets FTabla and FDatasource, then
 * calls AbreCampos, EnlazaCampos and ColocaCampos in that order. Typed text goes through the
 * handlers installed on the fields, which ask the derived Valido and Motivo. Closing with OK first
 * moves the focus to Button_Save, so that the last text is handed over, and then checks the fields
 * again. Form_OnHide compares them with the values kept at opening and, on cancel, restores those
 * that differ.
 */
#include "journal/dialogs/Diario_CamposForm.h"

#include "controls/General_Controls.h"
#include "controls/inputs/DbFieldControl.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "foundation/general/General_Typed.h"
#include "journal/Diario_Formas.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Dialogos_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"

#include <QVBoxLayout>

namespace talvex {

TDiarioCamposForm::TDiarioCamposForm(QWidget* parent) : TForm(parent)
{
    FRaiz = new QVBoxLayout(this);
    FRaiz->setContentsMargins(0, 0, 0, 0);
    const TDiarioBarraSuperior barra = Diario_BarraSuperior(this, FRaiz, true);
    PanelBotones = barra.Panel;
    Button_Exit = barra.Exit;
    Button_Save = barra.Save;
}

void TDiarioCamposForm::AbreCampos(const QStringList& Campos, const std::vector<QWidget*>& Controles, bool PorNumero,
                                   const std::function<bool(int)>& Comprobado,
                                   const std::function<bool(int)>& Numero)
{
    // Names, controls, fields and old values share one index, which the handlers below capture, so
    // Campos and Controles must match in length and order.
    FCampos = Campos;
    FControles = Controles;
    FPorNumero = PorNumero;
    FFields.clear();
    for (const QString& c : Campos)
        FFields.push_back(FTabla->FieldByName(c));
    // Must come before the first SetOnValidate: taken later, it would keep the dialog's own
    // handlers as if they were the table's.
    FEventos.emplace(FTabla, 0);
    FOldValue.clear();
    for (db::TField* f : FFields)
        FOldValue.push_back(FPorNumero ? QVariant(f->AsFloat()) : f->AsVariant());
    for (int i = 0; i < int(FFields.size()); ++i) {
        db::TField* f = FFields[std::size_t(i)];
        if (Comprobado(i))
            f->SetOnValidate([this, i](db::TField*) { Valida(i); });
        if (!Numero(i))
            continue;
        // A typed value out of range (one too wide does not even fit the
        // column) is refused before it reaches the record, as silently as
        // the check.
        f->SetOnSetText([this, i](db::TField* campo, const QString& texto) {
            // No return follows the refusals: Control_Abort is what leaves the handler before
            // SetAsTypedFloat. With FValidar off only the range check is skipped; text that is not
            // a number is still refused.
            double v = 0;
            QWidget* control = FControles[std::size_t(i)];
            if (!DiarioPresupuestos_Edit_Porcentajes::LeeNumero(texto, v)) {
                General::Control_Refuse(control, General::Motivo_NoEsNumero(General::Control_Label(control), texto,
                                                                            campo->Decimals() == 0));
                General::Control_Abort(control);
            }
            if (FValidar && General::Control_GetWritable(control) && !Valido(i, v)) {
                General::Control_Refuse(control, Motivo(i));
                General::Control_Abort(control);
            }
            campo->SetAsTypedFloat(v);
        });
    }
}

void TDiarioCamposForm::EnlazaCampos()
{
    for (QWidget* w : FControles)
        if (auto* d = dynamic_cast<TDbFieldControl*>(w))
            d->SetDataSource(FDatasource);
    // Raised last, so whatever the binding sets off in the fields passes without a range check.
    FValidar = true;
}

void TDiarioCamposForm::ColocaCampos()
{
    General::MyStyle_LoadPanel(PanelBotones);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, FModificar);
    Diario_Hint(Button_Save, QStringLiteral("Pulse para guardar los cambios (<Intro>)"));
    Diario_Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios (<Esc>)"));
    const QPalette pal = palette();
    for (QWidget* w : FControles)
        General::Control_SetReadOnly(w, FModificar, pal.color(QPalette::Button), pal.color(QPalette::Base));
    // The buttons stay whole when the rows below have to scroll.
    PanelBotones->setMinimumHeight(PanelBotones->sizeHint().height());
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);

    // First focus: the named field's control when it can take it, else "Salir".
    QWidget* foco = Button_Exit;
    // A name that is not in FCampos gives -1 and so a null control, which leaves the focus on
    // Button_Exit.
    const int i = FCampos.indexOf(FFocusField);
    if (QWidget* w = i >= 0 ? FControles[std::size_t(i)] : nullptr;
        FModificar && w && w->isVisibleTo(this) && General::Control_GetWritable(w))
        foco = w;
    General::Control_SetFocus(foco);
}

void TDiarioCamposForm::Valida(int I)
{
    QWidget* control = FControles[std::size_t(I)];
    if (!FValidar || !General::Control_GetWritable(control))
        return;
    // Lowered during the check so that a nested call, such as one set off by moving the focus,
    // returns at once. Rearma raises it again even when Control_Abort leaves by an exception.
    FValidar = false;
    struct Rearma {
        bool& v;
        ~Rearma() { v = true; }
    } rearma{FValidar};
    if (!Valido(I, FFields[std::size_t(I)]->AsFloat())) {
        General::Control_Refuse(control, Motivo(I));
        General::Control_Abort(control);
    }
}

bool TDiarioCamposForm::Form_OnCloseQuery(int modalResult)
{
    if (!FModificar || modalResult != mrOk)
        return true;
    // Leaving the control hands its text to the field, which checks it.
    if (!General::Control_TakeFocus(Button_Save) || !Button_Save->hasFocus())
        return false;
    // Goes over the whole list because a value that was already in the record and never retyped
    // has not been through the handlers yet.
    return Guard::run([this] {
        for (int i = 0; i < int(FFields.size()); ++i)
            Valida(i);
    });
}

void TDiarioCamposForm::Form_OnHide()
{
    // Compares with the opening value, not with what was typed in between: 10 changed to 12 and
    // back to 10 counts as unchanged.
    const auto cambiado = [this](std::size_t i) {
        return FPorNumero ? FFields[i]->AsFloat() != FOldValue[i].toDouble() : FFields[i]->AsVariant() != FOldValue[i];
    };
    if (FModificar && ModalResult() == mrOk) {
        FChanges = false;
        for (std::size_t i = 0; i < FFields.size(); ++i)
            FChanges = FChanges || cambiado(i);
    } else if (FModificar) {
        // The dialog's handlers are still on the fields here, so the checks go off first;
        // otherwise an opening value outside the range could not be put back.
        FValidar = false;
        for (std::size_t i = 0; i < FFields.size(); ++i)
            if (cambiado(i))
                FPorNumero ? FFields[i]->SetAsFloat(FOldValue[i].toDouble()) : FFields[i]->SetAsVariant(FOldValue[i]);
    }
    // Released only after the values are restored, so the table's own handlers do not run for that
    // restoring.
    FEventos.reset();
    for (QWidget* w : FControles)
        if (auto* d = dynamic_cast<TDbFieldControl*>(w))
            d->SetDataSource(nullptr);
    FValidar = false;
}

} // namespace talvex
