#pragma once
// The customer offer in its extended layout: each line as one composed text
// with its finish and the list of the structure's components, beside the
// structure's picture.
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Compuesta.h"

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteExte {

using TParametros = TDiarioPresupuestos_Impreso_OfertaClienteExte_Parametros;

// Prints the document the journal's browser stands on (false at once when
// the printout is not wanted).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteExte

namespace talvex {

class TDiarioPresupuestos_Impreso_OfertaClienteExte_Form
    : public DiarioPresupuestos_Impreso_OfertaCliente::TOfertaClienteCompuesta_Form {
public:
    TDiarioPresupuestos_Impreso_OfertaClienteExte_Form();
    ~TDiarioPresupuestos_Impreso_OfertaClienteExte_Form() override;

protected:
    void TamanyoImagen(int& Ancho, int& Alto) const override;
    QString Sufijo() const override;
};

} // namespace talvex
