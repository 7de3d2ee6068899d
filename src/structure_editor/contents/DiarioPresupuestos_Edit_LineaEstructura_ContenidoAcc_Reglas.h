#pragma once
// The accessory editor's rules: which accessory it opens on and with what,
// the checks of its fields and of Save (exactly one of quantity and factor,
// minimum units only with a factor), and the accessory written back.
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include <QString>

namespace talvex {
class TEstructura;
}

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc {

struct TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Parametros {
    QString Codigo;
    int Cantidad = 1;
    double Factor = 0;
    int UnidadesMinimas = 0;
    int MedidaDe = 0;
    int MedidaA = 0;
    bool Microventilacion = false;
    friend bool operator==(const TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Parametros&,
                           const TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Parametros&) = default;
};
using TParametros = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Parametros;

constexpr int kEnteroMax = 9999;
constexpr double kFactorMax = 9999.9999;
constexpr int kFactorDecimales = 4;

// False for no structure, an element not in use, and show mode on an
// accessory (E, Z, S, N) that does not exist; add mode is accepted.
bool Admite(General::TRecordEditMode Modo, const TEstructura* Estructura, int E, int Z, int S, int N);

// The defaults (quantity 1), or the accessory's values when it exists with a
// code and the mode is not add.
TParametros ParametrosDe(const TEstructura& Estructura, General::TRecordEditMode Modo, int E, int Z, int S, int N);

// The factor as the edit shows it: four decimals.
QString FactorTexto(double Factor);

// The edits as Save reads them.
struct TPantalla {
    EstructuraEditor::TCampo Cantidad, Factor, UnidadesMinimas, MedidaDe, MedidaA;
    bool Microventilacion = false;
};
// A count or a measure: blank or 0 … 9999.
bool EnteroValido(const EstructuraEditor::TCampo& Campo);
// The factor: blank or 0 … 9999.9999.
bool FactorValido(const EstructuraEditor::TCampo& Campo);
// Save's checks in field order, then one of quantity and factor, then the
// minimum units only with a factor. The name of the edit to focus, empty
// when Save may go on.
QString Comprueba(const TPantalla& Pantalla);
// Why Comprueba refuses the edit Refusado: its own check, else the rule
// between quantity, factor and minimum units.
QString Motivo(const TPantalla& Pantalla, const QString& Refusado);
// Why a count or measure, and the factor, are refused (empty: they are not).
QString MotivoEntero(const EstructuraEditor::TCampo& Campo);
QString MotivoFactor(const EstructuraEditor::TCampo& Campo);
// The values read back (blanks as 0, the factor to four decimals); the code
// comes from its own edit.
TParametros Lee(const QString& Codigo, const TPantalla& Pantalla);

// Discards the calculation, then appends the accessory to the side untied
// (add mode, or no accessory N on it) or rewrites accessory N keeping its
// tie; always manual.
void Aplica(TEstructura& Estructura, General::TRecordEditMode Modo, int E, int Z, int S, int N,
            const TParametros& P);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc
