#pragma once
// Pieces the fill, box and accessory editors share: the mode word of their
// captions, the code edit with its name panel, writable or read-only
// controls.
#include "foundation/general/General_Types.h"

#include <QString>

#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;

class TData;
namespace db {
class TApolloTable;
}

namespace talvex::EstructuraEditor {

// "Mostrando", "Modificando", "Añadiendo" followed by Que.
QString Titulo(General::TRecordEditMode Modo, const QString& Que);
// A code edit of at most Longitud characters; typed letters become capitals.
QLineEdit* EditCodigo(QWidget* Parent, const QString& Nombre, const QString& Hint, int Longitud);
// The code an EditCodigo holds, as the masters store it: without the blanks
// around it.
QString Codigo(const QLineEdit* Edit);
// The framed panel that shows a code's name.
QLabel* PanelNombre(QWidget* Parent, const QString& Nombre);
// An edit, check box or combo made writable or read-only.
void SetEscribible(QWidget* Control, bool Escribible);

// Focuses the first of Controles that can take the focus.
void EnfocaPrimero(std::initializer_list<QWidget*> Controles);
// The twin Tabla of the open data on the code padded to Ancho (tag COD);
// false when the code is blank, there is no data or the twin is closed.
bool BuscaGemela(db::TApolloTable TData::*Tabla, int Ancho, const QString& Codigo);

} // namespace talvex::EstructuraEditor
