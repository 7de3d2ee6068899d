#pragma once
// The element insertion dialog's rules: the eighteen type buttons and the
// forms that enable each, the panels each type shows with their defaults,
// Save's checks and the answers handed to the design control.
#include "foundation/enums/Enums_Structure.h"
#include "structure/Estructura_Elementos.h"
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include <QString>

#include <array>

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto {

struct TTipoBoton {
    const char* Nombre;     // objectName
    const char* Caption;
    Datos::TDatosEstructura_ElementoTipo Tipo;
};
constexpr int kTipos = 18;
// In the dialog's order, which is also the order of the first choice.
const std::array<TTipoBoton, kTipos>& TiposBotones();
bool TipoHabilitado(int Ind, Datos::TDatosEstructura_ElementoForma Forma);
// The button chosen on opening: the first enabled; -1 when none is.
int TipoInicial(Datos::TDatosEstructura_ElementoForma Forma);
// The button of a type; -1 for a type no button gives.
int IndiceTipo(Datos::TDatosEstructura_ElementoTipo Tipo);

// The opening buttons a sash kind shows (1 … Count) and the one pressed by
// default; 0 and 0 for a kind without openings.
struct TAperturas {
    int Count = 0;
    int Defecto = 0;
    friend bool operator==(const TAperturas&, const TAperturas&) = default;
};
TAperturas AperturasTipo(Datos::TDatosEstructura_ElementoTipo Tipo);
constexpr int kAperturasMax = 24;

// What choosing a type shows, with the values it puts in the fields.
struct TPaneles {
    bool Divisiones = false;    // PanelDivisiones
    bool ZonasNum = false;
    bool ZonasHor = false;
    bool Plegable = false;      // the three folding-sash fields
    int ZonasNumDefecto = 1;
    bool ZonasHorDefecto = true;
    TAperturas Aperturas;       // PanelAperturas when Count > 0
    friend bool operator==(const TPaneles&, const TPaneles&) = default;
};
TPaneles PanelesTipo(Datos::TDatosEstructura_ElementoTipo Tipo, Datos::TDatosEstructura_ElementoForma Forma);

// The neutral opening information: no opening, folding sash inward with the
// handle on leaf 1, not on its left.
TEstructuraElementoInfo InfoNeutra();

// The dialog's state when Save is pressed.
struct TPantalla {
    Datos::TDatosEstructura_ElementoTipo Tipo = Datos::deetUnknow;   // deetUnknow: no button checked
    EstructuraEditor::TCampo ZonasNum{QString(), false};
    bool ZonasHorVisible = false;
    bool ZonasHor = false;
    EstructuraEditor::TCampo ManHoja{QString(), false};
    bool Interno = false;
    bool ManIzq = false;
    int Apertura = 0;   // the first visible pressed opening button, 0 none
};
// Save's checks: a type chosen ("EdTipo"), divisions 1 … 99 (from 2 for a
// divisor form), the handle leaf within the divisions typed, an opening for
// the sashes that have them ("PanelAperturas"). The name of the first
// refusal, empty when all pass.
QString Comprueba(Datos::TDatosEstructura_ElementoForma Forma, const TPantalla& P);
// The same refusal with what the dialog says.
EstructuraEditor::TRechazo Rechazo(Datos::TDatosEstructura_ElementoForma Forma, const TPantalla& P);

struct TRespuesta {
    Datos::TDatosEstructura_ElementoTipo Tipo = Datos::deetUnknow;
    int ZonasNum = 0;
    bool ZonasHor = false;
    TEstructuraElementoInfo Info;
    friend bool operator==(const TRespuesta&, const TRespuesta&) = default;
};
TRespuesta Respuesta(Datos::TDatosEstructura_ElementoForma Forma, const TPantalla& P);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto
