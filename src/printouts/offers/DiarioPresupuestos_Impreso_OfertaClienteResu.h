#pragma once
// The customer offer in its summary layout: each line as one composed text
// with its finish and glass, beside the structure's picture.
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Compuesta.h"

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteResu {

using TParametros = TDiarioPresupuestos_Impreso_OfertaClienteResu_Parametros;

// Prints the document the journal's browser stands on (false at once when
// the printout is not wanted).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteResu

namespace talvex {

class TDiarioPresupuestos_Impreso_OfertaClienteResu_Form
    : public DiarioPresupuestos_Impreso_OfertaCliente::TOfertaClienteCompuesta_Form {
public:
    TDiarioPresupuestos_Impreso_OfertaClienteResu_Form();
    ~TDiarioPresupuestos_Impreso_OfertaClienteResu_Form() override;

protected:
    int LongitudObservaciones() const override { return 100; }
    void TamanyoImagen(int& Ancho, int& Alto) const override;
    QString Sufijo() const override;
};

} // namespace talvex
