/*
 * Describes payment terms and VAT types and opens their browse. Both set EnRejilla, so rows are
 * edited in the grid, and there is no Fichero_Edit entry point for them.
 */
#include "masters_business/Fichero_FormasPago.h"

#include "masters_common/Fichero.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_FormasPago()
{
    static const TMaestro m = [] {
        TMaestro f = Maestro_Basico(Global::fm_FormasPago);
        f.EnRejilla = true;
        // Set for payment terms alone; the VAT types below keep what Maestro_Basico gives.
        f.RecortaCodigo = true;
        f.MensajeDuplicado = QStringLiteral("Ya existe otra forma de pago con este código");
        return f;
    }();
    return m;
}

const TMaestro& Maestro_TiposIva()
{
    static const TMaestro m = [] {
        TMaestro i = Maestro_Basico(Global::fm_TiposIva);
        i.EnRejilla = true;
        i.MensajeDuplicado = QStringLiteral("Ya existe otro tipo de IVA con este código");
        i.Columnas = {QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("IVA"), QStringLiteral("REC"),
                      QStringLiteral("RET")};
        // The edit is "Grid" because the three percentages have no controls of their own. The top
        // is 99.99, so 21 fits and 100 does not.
        i.Rangos = {{.Campo = "IVA", .Edit = "Grid", .Min = 0, .Max = 99.99},
                    {.Campo = "REC", .Edit = "Grid", .Min = 0, .Max = 99.99},
                    {.Campo = "RET", .Edit = "Grid", .Min = 0, .Max = 99.99}};
        return i;
    }();
    return m;
}

namespace Fichero_FormasPago {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_FormasPago(), Modo);
}
} // namespace Fichero_FormasPago

namespace Fichero_TiposIva {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_TiposIva(), Modo);
}
} // namespace Fichero_TiposIva

} // namespace talvex
