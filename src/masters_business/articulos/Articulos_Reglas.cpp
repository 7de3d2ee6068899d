/*
 * Decides from plain values whether an accessory is closed to editing and which charging
 * parameters a unit uses.
 */
#include "masters_business/articulos/Articulos_Reglas.h"

#include "foundation/enums/Enums_Accessories.h"
#include "foundation/general/General_Text.h"

namespace talvex::Articulos {

bool Accesorio_Protegido(General::TRecordEditMode Modo, const QString& Proveedor)
{
    return Modo == General::rem_Edit && General::Str_Trim(Proveedor) == kProveedorProtegido;
}

TParametros MaterialLibre_Parametros(int Unidad)
{
    const bool metros = Unidad == Datos::dauMetros;
    const bool m2 = Unidad == Datos::dauMetrosCuadrados;
    // Metres set all but CosteMulY, square metres all but MedBarra, and any other unit none.
    return {.MedBarra = metros, .CosteMMin = metros || m2, .CosteMulX = metros || m2, .CosteMulY = m2};
}

TParametros MaterialLibre_Visibles(int Unidad, bool Costes)
{
    // MedBarra is not a cost, so the right to see costs leaves it alone.
    TParametros p = MaterialLibre_Parametros(Unidad);
    p.CosteMMin = p.CosteMMin && Costes;
    p.CosteMulX = p.CosteMulX && Costes;
    p.CosteMulY = p.CosteMulY && Costes;
    return p;
}

} // namespace talvex::Articulos
