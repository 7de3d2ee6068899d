#pragma once
// The extra material dialog's rules without widgets: the figures shown, the
// controls each kind shows, the kind's master, the ranges.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"
#include "store/Global_Lookups.h"

#include <QString>

namespace talvex {

struct TDatos_MaterialesExtra_Item;

namespace DiarioPresupuestos_Edit_EditMaterialExtra {

constexpr int kUnidadesMin = 1;
constexpr int kUnidadesMax = 99999;
constexpr double kMedidaMin = 0.001;
constexpr double kMedidaMax = 999999.999;
constexpr int kAnchoCodigo = 13;

// The calculated figures as shown: with profit, the unit figure is the net
// cost with profit and the discounts are 0; the total is the shown unit
// figure after the shown discounts × units × measure.
struct TCifras {
    double Coste = 0, Dto1 = 0, Dto2 = 0, CosteTot = 0;
};
TCifras Cifras(const TDatos_MaterialesExtra_Item& Item, bool IncluirBeneficio, double PtjBeneficio);

// The controls a kind shows.
struct TVisibles {
    bool Microventilacion = false;
    bool TipoAcabado = false;
    bool Medida2 = false;
};
TVisibles Visibles(Datos::TDatosMaterialExtra_Tipo Tipo);

// The kind's master: its table and its chooser.
struct TMaestroTipo {
    Datos::TDatosMaterialExtra_Tipo Tipo;
    const char* Tabla;                 // "PERFILES"
    Global::TFicheroMaestro Fichero;
};
// nullptr for dmetUnknow.
const TMaestroTipo* MaestroDe(Datos::TDatosMaterialExtra_Tipo Tipo);

struct TTextos {
    QString LabCalcCoste, HintCalcCoste, LabCalcCosteTot, HintCalcCosteTot;
};
TTextos Textos(bool IncluirBeneficio);

// "Mostrando material extra" and its like.
QString Titulo(General::TRecordEditMode Modo);

} // namespace DiarioPresupuestos_Edit_EditMaterialExtra

} // namespace talvex
