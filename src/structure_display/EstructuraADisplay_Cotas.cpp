// The structure display's dimension lines.
#include "structure_display/EstructuraADisplay.h"

namespace talvex {

void TEstructuraADisplay::DibujaCotas() {}

} // namespace talvex
