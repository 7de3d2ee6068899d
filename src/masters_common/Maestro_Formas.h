#pragma once
// What the forms of the pattern share: the names of the code field and its
// tag, plain-text labels and hints that follow the user's setting.
#include <QString>

class QLabel;
class QWidget;

namespace talvex::MaestroFormas {

inline const QString kCodigo = QStringLiteral("CODIGO");
inline const QString kCod = QStringLiteral("COD");

// A label that shows its text as plain text.
QLabel* Etiqueta(QWidget* parent, const QString& nombre, const QString& texto);
// The hint of a control, shown only when the user wants hints.
void Hint(QWidget* control, const QString& texto);
// The configuration's "stamp the user on every change" (USUACTMODI), read
// from the one configuration record.
bool SellaAlModificar();

} // namespace talvex::MaestroFormas
