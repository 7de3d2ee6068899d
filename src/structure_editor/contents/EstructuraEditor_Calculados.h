#pragma once
// Pieces the hidden concept, extra material and cut-list dialogs share: the
// font colours of calculated figures, number edits, read-only values.
#include <QString>

class QColor;
class QLabel;
class QLineEdit;
class QWidget;

namespace talvex::EstructuraEditor {

// Figures of an up-to-date calculation, of a stale one, typed by the user.
const QColor& ColorCalcOk();
const QColor& ColorCalcMal();
const QColor& ColorFijado();
// The text colour of an edit, label or combo.
void ColorTexto(QWidget* Control, const QColor& Color);
// A right-aligned number edit.
QLineEdit* EditNumero(QWidget* Parent, const QString& Nombre, const QString& Hint, int Caracteres);
// A plain text edit of at most Longitud characters.
QLineEdit* EditTexto(QWidget* Parent, const QString& Nombre, const QString& Hint, int Longitud);
// Writable, or read-only with the button-face colour.
void Escribe(QWidget* Control, bool Escribible);
void SoloLectura(QWidget* Control);

} // namespace talvex::EstructuraEditor
