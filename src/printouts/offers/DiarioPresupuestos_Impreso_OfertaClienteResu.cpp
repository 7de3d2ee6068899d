/*
 * Sets the summary layout apart from the other composed one: it hands the base form its report
 * name, text set 25 and the tfResumido format, then answers the base's questions about picture
 * size and suffix. Imprimir passes the whole run to ImprimirOferta, which takes the form class as
 * its template argument.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaClienteResu.h"

#include "store/Datos_Configuracion.h"

namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteResu {

bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario)
{
    return DiarioPresupuestos_Impreso_OfertaCliente::ImprimirOferta<TDiarioPresupuestos_Impreso_OfertaClienteResu_Form>(
        "OfertaClienteResu", P, FR, Diario);
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaClienteResu

namespace talvex {

TDiarioPresupuestos_Impreso_OfertaClienteResu_Form::TDiarioPresupuestos_Impreso_OfertaClienteResu_Form()
    : TOfertaClienteCompuesta_Form(QStringLiteral("Oferta para cliente - formato resumido"), 25,
                                   DiarioPresupuestos_Impreso_OfertaCliente_Textos::tfResumido)
{
}

TDiarioPresupuestos_Impreso_OfertaClienteResu_Form::~TDiarioPresupuestos_Impreso_OfertaClienteResu_Form() = default;

void TDiarioPresupuestos_Impreso_OfertaClienteResu_Form::TamanyoImagen(int& Ancho, int& Alto) const
{
    // The configuration may not be loaded, in which case the pointer is null and the picture takes
    // 1200 by 600.
    const auto& c = Datos_Configuracion::Configuracion;
    Ancho = c ? c->PrintBmp_OfertaClienteRes_W : 1200;
    Alto = c ? c->PrintBmp_OfertaClienteRes_H : 600;
}

QString TDiarioPresupuestos_Impreso_OfertaClienteResu_Form::Sufijo() const
{
    return QStringLiteral("ParaClienteFormatoResumido");
}

} // namespace talvex
