#pragma once
// The field steps of a content editor. Each writable edit, combo or check box
// has a step run when the focus leaves it (Tab, a click on another control,
// Save taking the focus) and again, in the form's order, when the user saves.
// A step refuses saying why (Rechaza below, General::Control_Refuse): the
// focus stays on its control, the reason beside it, and the form stays open.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;

namespace talvex::EstructuraEditor {

class TPasosCampo {
public:
    // Installs Paso as Control's exit check; Todos runs the steps in the
    // order they were added.
    void Agrega(QWidget* Control, std::function<void()> Paso);
    // Runs Control's step when the control is writable (shown, enabled, not
    // read-only); its exception goes through.
    void Ejecuta(QWidget* Control) const;
    // Every step in order, as Ejecuta; the first refusal goes through.
    void Todos() const;
    // The close query of a content editor: any result but OK (Exit) closes;
    // OK (Save) only when Escribible, once every step and then Comprueba (the
    // form's own check, none when empty) pass.  A refusal keeps the form open
    // (reported unless silent).
    bool Cierra(int ModalResult, bool Escribible, const std::function<void()>& Comprueba) const;

private:
    std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> FPasos;
};

// Refuses on Control saying why (General::Control_Refuse), the reason naming
// the control by its label ("«Cantidad»: escriba un número de 0 a 9.999.");
// a control the user cannot reach refuses in silence.
[[noreturn]] void Rechaza(QWidget* Control, const QString& Motivo);
// The step of a combo: nothing selected refuses ("«Tipo» no puede quedar
// vacío.").
void PasoCombo(QComboBox* Combo);
// The selection step of a field whose value is not valid: Elige opens the
// selection form and, on OK, puts the chosen values into the edits and
// gives True; False (Cancel) refuses on Control naming the code it holds
// ("«Concepto»: no existe el código «ZZZ»."). Gives whether something was
// chosen (nothing is opened when Valido).
bool PasoSeleccion(QWidget* Control, bool Valido, const std::function<bool()>& Elige);
// The code step of a master's edit (glass, panel, box, accessory ...): a code
// the master knows passes; a blank or unknown one opens the master's
// selection, which puts the chosen code into the edit, or refuses on Cancel.
void PasoMaestro(QLineEdit* Edit, bool (*Existe)(const QString&), bool (*Selecciona)(QString*));

} // namespace talvex::EstructuraEditor
