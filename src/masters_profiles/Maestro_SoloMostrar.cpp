/*
 * Builds browse buttons that are shown but stay disabled, for masters that are only consulted.
 */
#include "masters_profiles/Maestro_SoloMostrar.h"

#include "controls/grids/MyDbGrid.h"

namespace talvex {

TMaestro_BotonUsuario Maestro_BotonApagado(int Boton, const char* Nombre, const char* Glifo, const char* Hint)
{
    // The last value, nullptr, leaves the button without an action; Habilitado then answers false
    // without looking at the mode or the rights function it receives.
    TMaestro_BotonUsuario b{Boton, Nombre, Glifo, Hint, nullptr};
    b.Habilitado = [](General::TTableEditMode, const std::function<bool(int)>&) { return false; };
    return b;
}

std::vector<TMaestro_BotonUsuario> Maestro_CopiaYRenombraApagados()
{
    return {Maestro_BotonApagado(mdgb_UserF3, "Button_UserF3", "COPY", "Pulse para copiar el registro (<F3>)"),
            Maestro_BotonApagado(mdgb_UserF4, "Button_UserF4", "RENAME", "Pulse para renombrar el resistro (<F4>)")};
}

} // namespace talvex
