#pragma once
// The modules dialog's rules: the values it opens with, which of its fields
// are shown for a count and the layer checks, Save's checks, and the layout
// handed to TEstructura::ChangeModulos.
#include "structure/Estructura_Elementos.h"
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include <QString>

#include <array>
#include <vector>

namespace talvex {
class TEstructura;
}

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Modulos {

constexpr int kModulosMax = 10;

struct TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Parametros {
    int Count = 1;
    bool PrecercoHay = false, PrecercoAbajo = false;
    bool TapajuntasHay = false, TapajuntasAbajo = false;
    bool CajonHay = false;
    std::array<int, kModulosMax> Ancho{}, Alto{}, Suelo{};
    std::array<bool, kModulosMax - 1> Divisor{};   // after module 1 … 9
    friend bool operator==(const TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Parametros&,
                           const TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Parametros&) = default;
};
using TParametros = TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Parametros;

// From the structure; columns beyond its modules get width 1000, the
// structure's height, floor 0 and a divisor before them, except the one
// right after the last module, which starts without.
TParametros ParametrosDe(const TEstructura& Estructura);

// What is shown for a count n (0 for a blank or bad count) and the checks.
struct TVisibilidad {
    bool PrecercoAbajo = false;
    bool TapajuntasHay = false, TapajuntasAbajo = false, CajonHay = false;
    bool LabDivisor = false, LabSuelo = false;
    std::array<bool, kModulosMax> Columna{};   // label, width and height of column k
    std::array<bool, kModulosMax> Suelo{};
    std::array<bool, kModulosMax - 1> Divisor{};
};
TVisibilidad Visibilidad(int n, bool PrecercoHay, bool TapajuntasHay, bool CajonHay);

// The dialog's edits and checks when Save is pressed; Visible as shown.
struct TPantalla {
    EstructuraEditor::TCampo Count;
    bool PrecercoHay = false, PrecercoAbajo = false;
    bool TapajuntasHay = false, TapajuntasAbajo = false;
    bool CajonHay = false;
    std::array<EstructuraEditor::TCampo, kModulosMax> Ancho, Alto, Suelo;
    std::array<bool, kModulosMax - 1> Divisor{};
};
// The screen for a set of parameters with the visibility it gets.
TPantalla Pantalla(const TParametros& P);
// Save's checks: count 1 … 10, widths and heights 1 … 32767, floor
// distances blank or 0 … 32767, the widths of the row adding up to no more
// than 32767 (the measures the stored structure holds), and no module
// reaching above the tallest.
// The name of the first refused edit, empty when all pass.
QString Comprueba(const TPantalla& P);
// The same checks with the reason the dialog gives beside the refused edit.
EstructuraEditor::TRechazo Rechazo(const TPantalla& P);
// The values read back: hidden fields read False and 0.
TParametros Lee(const TPantalla& P);

// The arguments of ChangeModulos for those parameters: floors lowered by the
// lowest one, or, with a box, every module hanging from it.
struct TCambio {
    int Count = 0;
    std::vector<bool> DivisoresHay;
    bool CajonHay = false, TapajuntasHay = false, TapajuntasAbajo = false;
    bool PrecercoHay = false, PrecercoAbajo = false;
    std::vector<TEstructuraModulo> Modulos;
};
TCambio Cambio(const TParametros& P);
// The dialog shows each measure rounded: where a module's measure comes back
// as that same integer, the structure's own value is kept.
void ConservaMedidas(TCambio& C, const TEstructura& Estructura);
void Aplica(TEstructura& Estructura, const TCambio& C);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Modulos
