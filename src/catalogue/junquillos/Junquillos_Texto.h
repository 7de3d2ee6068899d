#pragma once
// A row's two bead codes (or names) as the bead tables' grids and listing
// write them.
#include "foundation/enums/Enums_Structure.h"

#include <QString>

namespace talvex::Datos {

// The first and the second, joined only when both are given: "  + " for a
// bead with a reducer, " / " otherwise.  Either alone is written as it is.
QString Junquillos_Une(const QString& Junquillo1, const QString& Junquillo2, TDatosEstructura_JunquillosExt Tipo);

} // namespace talvex::Datos
