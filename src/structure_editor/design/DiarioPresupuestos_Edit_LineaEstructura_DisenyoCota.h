#pragma once
// The dimension editor ("Modificar cotas"): one separator's position as an
// absolute coordinate or a fraction of the element's span, and its
// description. It touches no structure; the caller writes the result.
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Reglas.h"

#include <QString>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota {

// On Save copies the five values back and returns True; Exit (or a failure,
// which is reported) returns False and leaves them as they were.  Save
// refuses a position outside Admitidas when they are known.
bool Abrir(bool& EsRelativa, int& ValorAbs, int& ValorRel1, int& ValorRel2, QString& Descripcion, int Min,
           int Max, const TAdmitidas& Admitidas = {});

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota
