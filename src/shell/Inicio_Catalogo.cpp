#include "shell/Inicio_Catalogo.h"

namespace talvex::Global {

// The catalogue models are not part of the program yet: nothing to load.
bool CargarModelosCatalogo()
{
    return true;
}

void CargarDistanciasConfiguracion(db::TField* /*Campo*/)
{
}

} // namespace talvex::Global
