#pragma once
// The box editor's rules: which elements it opens on, the starting scope and
// the box code written to this box element, those that held the same box, or
// every box element of both box types.
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex {
class TEstructura;
}

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj {

struct TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Parametros {
    QString Codigo;
    int Cuales = 0;   // 0 this element, 1 the identical ones, 2 all box elements
};
using TParametros = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Parametros;

// The two box element types.
bool EsCajon(Datos::TDatosEstructura_ElementoTipo Tipo);

// False for add mode, no structure, an element not in use, and show mode on
// an element without a box code.
bool Admite(General::TRecordEditMode Modo, const TEstructura* Estructura, int E);

// The element's box code, empty without a box record.
QString CodigoDe(const TEstructura& Estructura, int E);

// Over the other box elements in use: 2 when all hold the box Old (or there
// are none), 1 when some do, 0 when none does; an empty Old matches nothing.
int CualesInicial(const TEstructura& Estructura, int E, const QString& Old);

// Writes the code into element E and, by Nuevo.Cuales, into the box elements
// whose box was Old (1) or into every box element (2), adding the box record
// where there is none. The calculation is discarded first.
void Aplica(TEstructura& Estructura, int E, const QString& Old, const TParametros& Nuevo);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj
