#include "masters_profiles/Fichero_Subutilizaciones.h"

#include "masters_common/Fichero.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_Subutilizaciones()
{
    static const TMaestro m = [] {
        TMaestro s = Maestro_Basico(Global::fm_Subutilizaciones);
        s.Clase = mcl_SoloMostrar;
        // Laid out for editing in the grid, whose Add, Edit and Delete a
        // master that is only shown never enables.
        s.EnRejilla = true;
        s.NombresRejilla = {"Button_EdOk", "Button_EdCa"};
        s.BotonMostrar = false;
        s.Indices = {QStringLiteral("COD;Código"), QStringLiteral("NOM;Nombre")};
        return s;
    }();
    return m;
}

namespace Fichero_Subutilizaciones {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Subutilizaciones(), Modo);
}
} // namespace Fichero_Subutilizaciones

} // namespace talvex
