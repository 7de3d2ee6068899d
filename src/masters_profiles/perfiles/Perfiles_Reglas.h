#pragma once
// What the profile form and its row dialogs show, as pure functions: the
// finishes' and uses' grids (the cost seen only with the right to see
// costs), and which controls the accessory dialog shows by master type.
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Profiles.h"

#include <QString>
#include <QStringList>

namespace talvex {

struct TDatos_Perfil_Acabados_Item;
struct TDatos_Perfil_Utilizaciones_Item;

namespace Perfiles {

// The finishes' grid: "Acab" and "Coste", the cost column visible only with
// the right to see costs.
QStringList ColumnasAcabados(bool Costes);
QStringList ColumnasUtilizaciones();
// Cells: the finish code and its cost with three decimals (whole values
// without them, empty for 0); the use's full text and the sub-use code.
QString CeldaAcabado(const TDatos_Perfil_Acabados_Item& Acabado, int Columna);
QString CeldaUtilizacion(const TDatos_Perfil_Utilizaciones_Item& Utilizacion, int Columna);

// The accessory dialog by the master type of the line's type: the type
// combo for the master types that hold several types (2 to 4, 6 to 9), the
// description box only for the described type (10).
struct TVisiblesAccesorio {
    bool Tipo = false;
    bool Descripcion = false;
    bool operator==(const TVisiblesAccesorio&) const = default;
};
TVisiblesAccesorio VisiblesAccesorio(Datos::TDatosPerfilAccesorio_TipoMaestro Maestro);

// ---- Points ----

// The point dialog's panels by the case: "El otro" for the cases that name
// the other profile's use (coupling with a profile, the four cuts), its
// sub-use only when "Subutilizac." is ticked; "Y" and "Girar otro" for a
// coupling with a profile; "Incluir" (the other profiles' lists and Copy)
// for the cases that use them (also slats and inner shutters).
struct TVisiblesPunto {
    bool ElOtro = false;
    bool OtroSubutilizacion = false;
    bool YGirarOtro = false;
    bool Incluir = false;
    bool operator==(const TVisiblesPunto&) const = default;
};
TVisiblesPunto VisiblesPunto(Datos::TDatosPerfilPunto_Caso Caso, bool OtroSubutilizacionSi);

// What names the codes of a point's "otros" list: profiles (coupling with a
// profile and the cuts), slat sets, inner shutters, or nothing.
enum TNombresOtros { pno_Ninguno, pno_Perfiles, pno_Lamas, pno_Fraileros };
TNombresOtros NombresOtros(Datos::TDatosPerfilPunto_Caso Caso);

// The points page's drawing margin, in steps of 10 within 0 to 1000: Zoom-
// widens it, Zoom+ narrows it; each button only while it can.
constexpr double kMargenMaximo = 1000;
double ZoomMenos(double Margen);
double ZoomMas(double Margen);
struct TBotonesZoom {
    bool Menos = false;
    bool Mas = false;
    bool operator==(const TBotonesZoom&) const = default;
};
TBotonesZoom BotonesZoom(double Margen);
// The points column: the width kept for the run, else 700/1920 of the
// screen's width (halves to even).
int AnchoColumnaPuntos(int Recordado, int AnchoPantalla);

} // namespace Perfiles
} // namespace talvex
