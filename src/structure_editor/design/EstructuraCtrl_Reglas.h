#pragma once
// The design control's rules, without the widget: what each graphic mode
// lets the mouse do, which editor a contents click opens and in which record
// mode, and the bounds the dimension editor gets.
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Reglas.h"

namespace talvex {

class TEstructura;
struct TEstructuraCota;

namespace EstructuraCtrl {

// The drawing control's mode: 0 show only, 1 regions, 2 sizers.
int ModoBase(Datos::TDatosEstructura_ModoGrafico Modo);
// The fourteen modes whose click inserts the prepared element.
bool EsModoInsertar(Datos::TDatosEstructura_ModoGrafico Modo);
// The four modes whose click reaches the contents of a place.
bool EsModoContenidos(Datos::TDatosEstructura_ModoGrafico Modo);
// Contents kinds to which an item can be added (secondary profiles and accessories).
bool ContenidoPermiteInsertar(Datos::TDatosEstructura_ModoContenidos Contenido);
// The graphic mode kept for a contents kind: demgConInsertar becomes
// demgConModificar for a kind that cannot be added to.
Datos::TDatosEstructura_ModoGrafico ModoGraficoAjustado(Datos::TDatosEstructura_ModoGrafico Modo,
                                                        Datos::TDatosEstructura_ModoContenidos Contenido);
// The record mode in which a contents click opens its editor.
General::TRecordEditMode ModoRegistro(Datos::TDatosEstructura_ModoGrafico Modo);

// The span the dimension editor offers for the separators of element E:
// zones side by side (S = 5) from the left of zone 0 to the right of the
// last zone, stacked from the bottom of zone 0 to the top of the last;
// each rounded, halves to even.
void LimitesCota(const TEstructura& Estructura, int E, int S, int& Min, int& Max);

// The whole positions within Min … Max that the structure takes for the
// separator of element E after zone Z (its zones keep room for what they
// hold), found by trying them on a copy: the positions taken are one run
// around the one it has.  Unknown when it takes not even that one.
DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::TAdmitidas CotasAdmitidas(const TEstructura& Estructura, int E,
                                                                                int Z, int Min, int Max);

// The absolute value to write back for a dimension the editor returned: the
// stored one, unrounded, when the editor gave back the same position (the
// whole millimetre it showed, or the same fraction), so that accepting the
// editor unchanged moves nothing; else the value typed.
double ValorAbsDevuelto(const TEstructuraCota& Cota, bool EsRelativa, int ValorAbs, int ValorRel1, int ValorRel2);

// Where a dragged separator lands: the whole millimetre nearest to Valor
// (halves to even), the dimension editor's unit, kept inside Min … Max.
int PosicionArrastre(double Valor, double Min, double Max);

} // namespace EstructuraCtrl
} // namespace talvex
