#pragma once
// What the profile form and its row dialogs show, as pure functions: the
// finishes' and uses' grids (the cost seen only with the right to see
// costs), and which controls the accessory dialog shows by master type.
#include "foundation/Enums_Accessories.h"

#include <QString>
#include <QStringList>

namespace talvex {

struct TDatos_Perfil_Acabados_Item;
struct TDatos_Perfil_Utilizaciones_Item;

namespace Perfiles {

// The finishes' grid: "Acab" and "Coste", the cost column visible only with
// the right to see costs.
QStringList ColumnasAcabados(bool Costes);
QStringList ColumnasUtilizaciones();
// Cells: the finish code and its cost with three decimals (whole values
// without them, empty for 0); the use's full text and the sub-use code.
QString CeldaAcabado(const TDatos_Perfil_Acabados_Item& Acabado, int Columna);
QString CeldaUtilizacion(const TDatos_Perfil_Utilizaciones_Item& Utilizacion, int Columna);

// The accessory dialog by the master type of the line's type: the type
// combo for the master types that hold several types (2 to 4, 6 to 9), the
// description box only for the described type (10).
struct TVisiblesAccesorio {
    bool Tipo = false;
    bool Descripcion = false;
    bool operator==(const TVisiblesAccesorio&) const = default;
};
TVisiblesAccesorio VisiblesAccesorio(Datos::TDatosPerfilAccesorio_TipoMaestro Maestro);

} // namespace Perfiles
} // namespace talvex
