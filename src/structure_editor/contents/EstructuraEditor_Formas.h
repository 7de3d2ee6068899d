#pragma once
// Building blocks the editor's dialogs share: labels, hints as the user's
// setting says, integer edits, and the Exit/Save row.
#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace talvex {
class TMyButton;
class TMyPanel;
}

namespace talvex::EstructuraEditor {

QLabel* Etiqueta(QWidget* Parent, const QString& Nombre, const QString& Texto);
void Hint(QWidget* Control, const QString& Texto);
QLineEdit* EditEntero(QWidget* Parent, const QString& Nombre, const QString& Hint, int Digitos);
// The styled button panel with Save and Exit, added to Layout.
TMyPanel* Botonera(QWidget* Parent, QBoxLayout* Layout, TMyButton*& Save, TMyButton*& Exit);
// Focuses the named control of Form when it can take the focus, and says
// why it was refused (Motivo, beside it or in the form's status line).
void Enfoca(QWidget* Form, const QString& Nombre, const QString& Motivo = {});

} // namespace talvex::EstructuraEditor
