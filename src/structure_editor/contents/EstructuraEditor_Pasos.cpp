/*
 * Keeps an editor's field checks and runs them at two moments: one by one as the focus leaves a
 * control, and all together on Save. A check that fails shows its reason on the control and
 * throws, which stops the checks after it; Cierra turns that exception into a refusal to close.
 * The free functions at the end are ready-made checks for combos, selections and codes.
 */
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "foundation/general/General_Typed.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"

#include <QComboBox>
#include <QLineEdit>

namespace talvex::EstructuraEditor {

void TPasosCampo::Agrega(QWidget* Control, std::function<void()> Paso)
{
    FPasos.emplace_back(Control, Paso);
    // The lambda holds its own copy of the step and no reference to this object, so the exit check
    // does not depend on the list staying alive.
    General::Control_SetExitCheck(Control, [Control, Paso] {
        if (General::Control_GetFocusable(Control))
            Paso();
    });
}

void TPasosCampo::Ejecuta(QWidget* Control) const
{
    for (const auto& [control, paso] : FPasos)
        if (control == Control && General::Control_GetFocusable(control))
            paso();
}

void TPasosCampo::Todos() const
{
    // A QPointer turns null when its widget is destroyed, so the step of a control that is gone is
    // skipped.
    for (const auto& [control, paso] : FPasos)
        if (control && General::Control_GetFocusable(control))
            paso();
}

bool TPasosCampo::Cierra(int ModalResult, bool Escribible, const std::function<void()>& Comprueba) const
{
    if (ModalResult != mrOk)
        return true;
    if (!Escribible)
        return false;
    return Guard::run([&] {
        Todos();
        if (Comprueba)
            Comprueba();
    });
}

namespace {

QString textoDe(const QWidget* Control)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(Control))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(Control))
        return c->currentText();
    return {};
}

} // namespace

void Rechaza(QWidget* Control, const QString& Motivo)
{
    General::Control_Refuse(Control, Motivo);
    // The exception ends the step and the ones queued after it; the reason has already been given
    // above.
    throw EAbort();
}

void PasoCombo(QComboBox* Combo)
{
    if (Combo->currentIndex() < 0)
        Rechaza(Combo, General::Motivo_Vacio(General::Control_Label(Combo)));
}

bool PasoSeleccion(QWidget* Control, bool Valido, const std::function<bool()>& Elige)
{
    if (Valido)
        return false;
    if (!Elige())
        Rechaza(Control, General::Motivo_NoExiste(General::Control_Label(Control), textoDe(Control)));
    return true;
}

void PasoMaestro(QLineEdit* Edit, bool (*Existe)(const QString&), bool (*Selecciona)(QString*))
{
    const QString codigo = General::Str_Trim(Edit->text());
    // The selection starts from the typed code, and the edit changes only once something is
    // chosen, so on Cancel the refusal can still name what was typed.
    PasoSeleccion(Edit, Existe(codigo), [&] {
        QString elegido = codigo;
        if (!Selecciona(&elegido))
            return false;
        Edit->setText(General::Str_Trim(elegido));
        return true;
    });
}

} // namespace talvex::EstructuraEditor
