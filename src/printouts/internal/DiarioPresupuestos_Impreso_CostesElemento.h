#pragma once
// The costs by element of a quote, order or delivery note: the materials of
// the cut list, in groups by kind, ordered by document line, each row with
// its net cost (the supplier cost the costing stored, less its discounts)
// and a cost total per group.  The internal header, page and closing block
// are the shared ones (language set 16).
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"

#include <vector>

namespace talvex::DiarioPresupuestos_Impreso_CostesElemento {

using TParametros = TDiarioPresupuestos_Impreso_CostesElemento_Parametros;

// The options dialog ("Opciones de impresión (costes por elemento)"),
// journals 1 to 3, rights 9 and 13.  True when closed with OK.
bool Opciones(TParametros& P, Datos::TDatosDiario Diario);
// Prints the document the journal's browser stands on: true at once when
// not wanted or not for the journal; rights 9 and 15; false after an error
// (shown once).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

} // namespace talvex::DiarioPresupuestos_Impreso_CostesElemento

namespace talvex {

class TDiarioPresupuestos_Impreso_CostesElemento_Form : public DiarioPresupuestos_Impreso_Interno::TInterno_Form {
public:
    TDiarioPresupuestos_Impreso_CostesElemento_Form();
    ~TDiarioPresupuestos_Impreso_CostesElemento_Form() override;

    TDiarioPresupuestos_Impreso_CostesElemento_Parametros FParametros;
    std::vector<DiarioPresupuestos_Impreso_Materiales::TMaterial> FLista;
    bool HayDesgloseOfe = false;

protected:
    QStringList DefinicionLineas() const override;
    void GeneraLineas() override;
    bool DesglosarDescuentosPie() const override { return true; }
    void PonVariablesPropias() override;
    void DisenyaLineas(report::TBand& Columnas) override;
    QString Sufijo() const override { return QStringLiteral("CostesPorElemento"); }
};

} // namespace talvex
