#pragma once
// What the four glass forms (glass, family, both bulk changes) do with a
// value's box: make it, show a value in it, read it back checked (the focus
// kept on a refusal), and look a code up in its master (the master's browse
// opened to choose one it does not have).
#include "masters_business/vidrios/Vidrios_Reglas.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace talvex::VidriosCasillas {

// A line edit named Ed + the value's name, as wide and long as the value,
// capitals typed for codes and numbers.
QLineEdit* Crea(QWidget* Parent, const TVidrios_ValorDef& Def, bool Mayusculas = true);
// A code as it is; a number with the range's decimals, empty for 0.
void Muestra(QLineEdit* Edit, const TVidrios_ValorDef& Def, const QVariant& Valor, const TVidrios_Rango& Rango);
// The box's number checked against the range; refused: the focus stays on
// it and the reason is said (Vidrios_MotivoNumero of the box's label, the
// record forms' unless Etiqueta is given).
double LeeNumero(QLineEdit* Edit, const TVidrios_ValorDef& Def, const TVidrios_Rango& Rango,
                 const char* Etiqueta = nullptr);
// The box's code: too long refused; normalised (the supplier zero-padded);
// a code its master does not have, or a blank one where it is required,
// opens that master's browse to choose one; no choice refuses.  The code
// taken is shown in the box.
QString LeeCodigo(QLineEdit* Edit, const TVidrios_ValorDef& Def);
// The name of a code in its master (read through its twin); empty for a
// blank or unknown code.
QString Nombre(const TVidrios_ValorDef& Def, const QString& Codigo);
// A framed label showing a looked-up code's name.
QLabel* CreaPanel(QWidget* Parent, const QString& Nombre);

} // namespace talvex::VidriosCasillas
