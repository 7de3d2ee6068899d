#pragma once
// Forms of the program as it opens them on the demo folder: the document editor's cost and amount windows, its offer and bar-optimisation views and the panels' cut-list row
// (FormasDelPrograma.h appends them to its table).
#include "FormasDelPrograma.h"

namespace formas {

inline const std::vector<FormFitCase>& FormasDiarios()
{
    static const std::vector<FormFitCase> formas = {
    };
    return formas;
}

} // namespace formas
