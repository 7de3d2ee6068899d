#pragma once
// The fill editor's rules: which elements it opens on, the values it opens
// with, the starting scope, what each kind shows, Save's glazing-bar check,
// and the fill written to this element, the identical ones or all of its type.
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include <QString>

namespace talvex {
class TEstructura;
}

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan {

struct TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Parametros {
    Datos::TDatosEstructura_PanelTipo PanelTipo = Datos::deptUnknow;
    bool Horizontal = false;
    QString Codigo;
    QString CodigoBarrotillo;
    int BarrotillosHor = 0;
    int BarrotillosVer = 0;
    QString CodigoFrailero;
    int Cuales = 0;   // 0 this element, 1 the identical ones, 2 all of its type
    friend bool operator==(const TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Parametros&,
                           const TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Parametros&) = default;
};
using TParametros = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Parametros;

// The fill kind of a fill element type; deptUnknow for any other type.
Datos::TDatosEstructura_PanelTipo PanelTipoDe(Datos::TDatosEstructura_ElementoTipo Tipo);

// False for add mode, no structure, an element not in use, and show mode on
// an element without a fill code.
bool Admite(General::TRecordEditMode Modo, const TEstructura* Estructura, int E);

// The element's fill, or the kind of its type with nothing chosen; Cuales 0.
TParametros ParametrosDe(const TEstructura& Estructura, int E);

// Element I's fill is identical to the opening values Old: it has one, Old
// has a code, and kind, flag, codes and counts all agree.
bool Identico(const TEstructura& Estructura, int I, const TParametros& Old);

// The scope the dialog starts with, over the other elements in use of the
// same type: 2 when all are identical (or there are none), 1 when some are,
// 0 when none is.
int CualesInicial(const TEstructura& Estructura, int E, const TParametros& Old);

// What each kind shows.
struct TVisibilidad {
    bool Horizontal = false;
    bool Barrotillo = false;   // the glazing-bar code, its name and both counts
    bool Frailero = false;
};
TVisibilidad Visibilidad(Datos::TDatosEstructura_PanelTipo Tipo);

// A glass chosen here is kept against the structure's default glass.
bool EsManual(Datos::TDatosEstructura_PanelTipo Tipo);
// Slats get no glazing beads.
bool LlevaJunquillos(Datos::TDatosEstructura_PanelTipo Tipo);

// A bar count: blank or 0 … 99.
bool BarrotillosValido(const EstructuraEditor::TCampo& Campo);

// Save's check when the glazing-bar fields are shown: a code needs a count
// and a count needs a code. The name of the edit to focus, empty when good.
QString CompruebaBarrotillos(bool Visible, const QString& CodigoBarrotillo, const EstructuraEditor::TCampo& Hor,
                             const EstructuraEditor::TCampo& Ver);
// Why a count of glazing bars is refused (empty: it is not), and why
// CompruebaBarrotillos refuses the edit it names.
QString MotivoBarrotillos(const EstructuraEditor::TCampo& Campo);
QString MotivoCompruebaBarrotillos(const QString& Refusado);

// Writes Nuevo into element E and, by Nuevo.Cuales, into the identical fills
// (to Old) or all fills of the type of E; beads recomputed except for slats.
// The calculation is discarded first.
void Aplica(TEstructura& Estructura, int E, const TParametros& Old, const TParametros& Nuevo);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan
