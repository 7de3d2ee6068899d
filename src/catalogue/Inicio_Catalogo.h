#pragma once
// The catalogue models the start-up loads: the profile model, the
// glazing-bead tables and the standard glass and panel distances.
namespace db {
class TField;
}

namespace talvex::Global {

// Loads the profile model and the glazing-bead tables from the open tables;
// False when they could not be read.
bool CargarModelosCatalogo();
// Loads the configuration's standard glass and panel distances (DISTVIDPAN).
void CargarDistanciasConfiguracion(db::TField* Campo);
// Frees the profile model at the end of the program (nothing is saved).
void DescargarModelosCatalogo();

} // namespace talvex::Global
