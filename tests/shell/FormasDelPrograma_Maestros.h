#pragma once
// Forms of the program as it opens them on the demo folder: the masters the program consults (finishes, regroupings, sub-usages, countries, slats, guide rails, glazing-bead tables) and the finish dialogs of glazing bars and free materials
// (FormasDelPrograma.h appends them to its table).
#include "FormasDelPrograma.h"

namespace formas {

inline const std::vector<FormFitCase>& FormasMaestros()
{
    static const std::vector<FormFitCase> formas = {
    };
    return formas;
}

} // namespace formas
