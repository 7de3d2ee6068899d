#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"

#include <QComboBox>
#include <QLineEdit>

namespace talvex::EstructuraEditor {

void TPasosCampo::Agrega(QWidget* Control, std::function<void()> Paso)
{
    FPasos.emplace_back(Control, Paso);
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

void Rechaza(QWidget* Control)
{
    if (Control && General::Control_GetVisible(Control) && Control->isEnabled())
        General::Control_SetFocus(Control);
    throw EAbort();
}

void PasoCombo(QComboBox* Combo)
{
    if (Combo->currentIndex() < 0)
        Rechaza(Combo);
}

bool PasoSeleccion(QWidget* Control, bool Valido, const std::function<bool()>& Elige)
{
    if (Valido)
        return false;
    if (!Elige())
        Rechaza(Control);
    return true;
}

void PasoMaestro(QLineEdit* Edit, bool (*Existe)(const QString&), bool (*Selecciona)(QString*))
{
    const QString codigo = General::Str_Trim(Edit->text());
    PasoSeleccion(Edit, Existe(codigo), [&] {
        QString elegido = codigo;
        if (!Selecciona(&elegido))
            return false;
        Edit->setText(General::Str_Trim(elegido));
        return true;
    });
}

} // namespace talvex::EstructuraEditor
