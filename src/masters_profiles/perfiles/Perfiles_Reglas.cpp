/*
 * Turns plain values, such as a column number, a case or a margin, into what the form shows. No
 * state is kept, so the functions can be called in any order. Each column list goes with a cell
 * function, and their order must agree: the second entry of a list is the column that case 1
 * fills.
 */
#include "masters_profiles/perfiles/Perfiles_Reglas.h"

#include "catalogue/perfiles/Datos_Perfiles_Acabados.h"
#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_NumberText.h"

#include <algorithm>
#include <cmath>

namespace talvex::Perfiles {

using namespace Datos;

QStringList ColumnasAcabados(bool Costes)
{
    // The cost column is hidden, not left out, so its number stays the same with and without the
    // right.
    return {QStringLiteral("Acab ;  4; Left  ; ; True; True "),
            Costes ? QStringLiteral("Coste;  7; Left  ; ; True; False") : QStringLiteral("Coste;  7; Left  ; ; False; False")};
}

QStringList ColumnasUtilizaciones()
{
    return {QStringLiteral("Utilizacion; 16; Left  ; ; True; True "), QStringLiteral("Subu       ;  4; Left  ; ; True; False")};
}

QString CeldaAcabado(const TDatos_Perfil_Acabados_Item& a, int Columna)
{
    switch (Columna) {
    case 0: return a.Acabado;
    case 1: return General::Float_ToStrShort(0, 3, a.Coste);
    default: return {};
    }
}

QString CeldaUtilizacion(const TDatos_Perfil_Utilizaciones_Item& u, int Columna)
{
    switch (Columna) {
    case 0: return DatosPerfil_Utilizacion_Texto(u.Utilizacion, 0);
    case 1: return u.Subutilizacion;
    default: return {};
    }
}

TVisiblesAccesorio VisiblesAccesorio(TDatosPerfilAccesorio_TipoMaestro m)
{
    switch (m) {
    case dpatmUnion:
    case dpatmJunta:
    case dpatmTapa:
    case dpatmBisagra:
    case dpatmCierre:
    case dpatmTransmision:
    case dpatmKit: return {true, false};
    case dpatmTipoExtendido: return {false, true};
    default: return {};
    }
}

TVisiblesPunto VisiblesPunto(TDatosPerfilPunto_Caso Caso, bool OtroSubutilizacionSi)
{
    TVisiblesPunto v;
    v.ElOtro = DatosPerfilPunto_Caso_UsaOtroUtilizacion(Caso);
    // Reads ElOtro, so it must follow it; a tick left on has no effect in a case without the other
    // profile.
    v.OtroSubutilizacion = v.ElOtro && OtroSubutilizacionSi;
    v.YGirarOtro = DatosPerfilPunto_Caso_UsaGirarOtro(Caso);
    v.Incluir = DatosPerfilPunto_Caso_UsaOtros(Caso);
    return v;
}

TNombresOtros NombresOtros(TDatosPerfilPunto_Caso Caso)
{
    switch (Caso) {
    case dptcAcoplaPerfil:
    case dptcCorteRecto90:
    case dptcCorteRecto0:
    case dptcCorteParalelo:
    case dptcCorteInglete: return pno_Perfiles;
    case dptcAcoplaLamas: return pno_Lamas;
    case dptcAcoplaFrailero: return pno_Fraileros;
    default: return pno_Ninguno;
    }
}

double ZoomMenos(double Margen)
{
    // The last step is cut short: 995 gives 1000. A margin already above the maximum is returned
    // unchanged.
    return Margen < kMargenMaximo ? std::min(Margen + 10, kMargenMaximo) : Margen;
}

double ZoomMas(double Margen)
{
    return Margen > 0 ? std::max(Margen - 10, 0.0) : Margen;
}

TBotonesZoom BotonesZoom(double Margen)
{
    // The same tests as in ZoomMenos and ZoomMas, so a button is on exactly when its step would
    // change the margin.
    return {Margen < kMargenMaximo, Margen > 0};
}

int AnchoColumnaPuntos(int Recordado, int AnchoPantalla)
{
    // 0 stands for no remembered width. A screen of 1366 then gives 498.02, rounded to 498.
    return Recordado != 0 ? Recordado : int(std::nearbyint(AnchoPantalla * 700.0 / 1920.0));
}

} // namespace talvex::Perfiles
