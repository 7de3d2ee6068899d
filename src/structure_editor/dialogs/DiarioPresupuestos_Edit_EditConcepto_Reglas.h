#pragma once
// The hidden concept dialog's rules without widgets: the figures shown, the
// control states by mode, lock and include-profit flag, the ranges.
#include "foundation/general/General_Types.h"

#include <QString>

namespace talvex::DiarioPresupuestos_Edit_EditConcepto {

constexpr double kUnidadesMax = 999999.99;
constexpr double kCosteMax = 999999.9999;

// The unit figure: the cost, or the amount with profit.
double CifraUnitaria(double CalcCoste, bool IncluirBeneficio, double PtjBeneficio);

enum TColorCalculo { ccFijado, ccCalcOk, ccCalcMal };

struct TEstados {
    bool Calculos = false;       // PanelCalculos
    bool VerCoste = false;       // EdCalcCoste (else EdCalcImporte, same place)
    bool Escribe = false;        // code, description, quantity
    bool EscribeFijables = false; // regrouping and unit cost
    bool BotonFijado = false;    // enabled
    bool FijadoPulsado = false;
    TColorCalculo ColorFijables = ccCalcOk;  // regrouping and unit cost
    TColorCalculo ColorCalculados = ccCalcOk; // the others of the section
    QString LabCalcCoste, LabCalcTotal, HintTotal;
};
TEstados Estados(General::TRecordEditMode Modo, bool MostrarCalculos, bool IncluirBeneficio, bool Fijado,
                 bool CalcOk);

// "Mostrando concepto oculto" and its like.
QString Titulo(General::TRecordEditMode Modo);

} // namespace talvex::DiarioPresupuestos_Edit_EditConcepto
