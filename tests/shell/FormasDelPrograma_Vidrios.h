#pragma once
// Forms of the program as it opens them on the demo folder: the glass and glass-family dialogs (family mode, copy, change of code, the calculator's ranges) and the splash and data upgrade windows
// (FormasDelPrograma.h appends them to its table).
#include "FormasDelPrograma.h"

namespace formas {

inline const std::vector<FormFitCase>& FormasVidrios()
{
    static const std::vector<FormFitCase> formas = {
    };
    return formas;
}

} // namespace formas
