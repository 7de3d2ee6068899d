#pragma once
// The structure catalogue's browse ("Estructuras", table ESTRUCTU): the
// master-file browse with the calculated mark, the preview picture, the four
// orders, and Show, Edit and Add through the structure line editor.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {

class TMaestro;

// The catalogue's declaration.
const TMaestro& Maestro_Estructuras();

// "Ë" stood for the symbol font's tick; this program draws the tick itself.
QString Estructuras_OKCALCStr(bool OkCalc);

namespace Fichero_Estructuras {
// The browse in Modo; in tem_SelectOne, after True, ESTRUCTU and its twin
// stand on the chosen record.
bool Abrir(General::TTableEditMode Modo);
// Installs it as the chooser of the catalogue (fm_Estructuras).
void Instala();
} // namespace Fichero_Estructuras

} // namespace talvex
