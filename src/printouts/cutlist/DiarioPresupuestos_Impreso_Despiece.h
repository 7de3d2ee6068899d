#pragma once
// The cut list of a quote or order: every material of the document (the
// cut lists stored with its structure lines and the extra materials of its
// lines) grouped by kind and article, each row per document line: profiles
// with their length and end cuts, accessories (split against the pack
// offers when asked), glass and panels with their sizes and glazing bars,
// shutter boxes, free materials and the offers left over; pictures of the
// profiles (and accessories) when asked.  The internal header, page and
// closing block are the shared ones (language set 18).
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Materiales.h"

#include <vector>

namespace talvex::DiarioPresupuestos_Impreso_Despiece {

using TParametros = TDiarioPresupuestos_Impreso_Despiece_Parametros;

// The options dialog ("Opciones de impresión (despiece)"), quotes and orders
// only, rights 9 and 13.  True when closed with OK (P then takes the choices).
bool Opciones(TParametros& P, Datos::TDatosDiario Diario);
// Prints the document the journal's browser stands on: true at once when
// the printout is not wanted or does not serve the journal; rights 9 and
// 15; false after an error (shown once).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

} // namespace talvex::DiarioPresupuestos_Impreso_Despiece

namespace talvex {

class TDiarioPresupuestos_Impreso_Despiece_Form : public DiarioPresupuestos_Impreso_Interno::TInterno_Form {
public:
    TDiarioPresupuestos_Impreso_Despiece_Form();
    ~TDiarioPresupuestos_Impreso_Despiece_Form() override;

    TDiarioPresupuestos_Impreso_Despiece_Parametros FParametros;
    // The rows of the last run, before they go to TmpLineas.
    std::vector<DiarioPresupuestos_Impreso_Materiales::TMaterial> FLista;
    bool HayDesgloseOfe = false;

protected:
    QStringList DefinicionLineas() const override;
    void GeneraLineas() override;
    bool DesglosarDescuentosPie() const override { return false; }
    void PonVariablesPropias() override;
    void DisenyaLineas(report::TBand& Columnas) override;
    QString Sufijo() const override { return QStringLiteral("Despiece"); }
};

} // namespace talvex
