/*
 * A thin layer over TOfertaClienteCompuesta_Form: the constructor hands it the title, text set 23
 * and the tfExtendido format, the two overrides supply the picture size and the name suffix, and
 * Imprimir starts the shared printing routine with this form class.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteExte.h"

#include "store/Datos_Configuracion.h"

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteExte {

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario)
{
    return DiarioPresupuestos_Impreso_OfertaCliente::ImprimirOferta<TDiarioPresupuestos_Impreso_OfertaClienteExte_Form>(
        "OfertaClienteExte", P, FR, Diario);
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteExte

namespace talvex {

TDiarioPresupuestos_Impreso_OfertaClienteExte_Form::TDiarioPresupuestos_Impreso_OfertaClienteExte_Form()
    : TOfertaClienteCompuesta_Form(QStringLiteral("Oferta para cliente - formato extendido"), 23,
                                   DiarioPresupuestos_Impreso_OfertaCliente_Textos::tfExtendido)
{
}

TDiarioPresupuestos_Impreso_OfertaClienteExte_Form::~TDiarioPresupuestos_Impreso_OfertaClienteExte_Form() = default;

// Without a loaded configuration the picture falls back to 1200 x 600, the same values the normal
// layout uses.
void TDiarioPresupuestos_Impreso_OfertaClienteExte_Form::TamanyoImagen(int& Ancho, int& Alto) const
{
    const auto& c = Datos_Configuracion::Configuracion;
    Ancho = c ? c->PrintBmp_OfertaCliente_W : 1200;
    Alto = c ? c->PrintBmp_OfertaCliente_H : 600;
}

QString TDiarioPresupuestos_Impreso_OfertaClienteExte_Form::Sufijo() const
{
    return QStringLiteral("ParaClienteFormatoExtendido");
}

} // namespace talvex
