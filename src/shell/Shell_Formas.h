#pragma once
// What the shell's forms share: the bottom bar with exit and save (or OK)
// buttons, masked password boxes, plain-text labels and hints that follow the
// user's setting.
#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace talvex {
class TForm;
class TMyButton;
class TMyPanel;

struct TBarraBotones {
    TMyPanel* Panel = nullptr;
    TMyButton* Exit = nullptr;
    TMyButton* Save = nullptr;
};

// Adds the bar at the bottom of layout: "ButtonExit" and "ButtonSave" (or
// "ButtonOk" with ConOk) styled as the program's buttons.
TBarraBotones Shell_BarraBotones(TForm* form, QBoxLayout* layout, bool ConOk);
// A row with only the exit button (default and cancel), added to layout.
TMyButton* Shell_BotonSalir(TForm* form, QBoxLayout* layout);
// A password box: masked, never offering its text to the clipboard.
QLineEdit* Shell_EditClave(QWidget* parent, const QString& nombre);
// A label that shows its text as plain text (never rich text).
QLabel* Shell_Etiqueta(QWidget* parent, const QString& nombre, const QString& texto);
// The hint of a control: its tool tip, which the form runtime shows by the
// user's setting "Mostrar hints".
void Shell_Hint(QWidget* control, const QString& hint);
// The form scaled and kept inside the screen (placement mode 3).
void Shell_Coloca(TForm* form);

} // namespace talvex
