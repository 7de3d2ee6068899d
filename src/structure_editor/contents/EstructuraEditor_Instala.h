#pragma once
// Installs the content editors into the design control's table (called once
// at start-up).

namespace talvex::EstructuraEditor {

void InstalaEditores();

} // namespace talvex::EstructuraEditor
