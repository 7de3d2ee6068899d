/*
 * Writes two bead codes as one text; with either one empty, plain concatenation already gives the
 * other without a separator.
 */
#include "catalogue/junquillos/Junquillos_Texto.h"

namespace talvex::Datos {

QString Junquillos_Une(const QString& Junquillo1, const QString& Junquillo2, TDatosEstructura_JunquillosExt Tipo)
{
    if (Junquillo1.isEmpty() || Junquillo2.isEmpty())
        return Junquillo1 + Junquillo2;
    return Junquillo1 + (Tipo == dejeReductor ? QStringLiteral("  + ") : QStringLiteral(" / ")) + Junquillo2;
}

} // namespace talvex::Datos
