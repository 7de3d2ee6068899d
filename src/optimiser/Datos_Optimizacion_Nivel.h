#pragma once
// One group optimised at one level, as a document's bar optimisation does it.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

namespace Datos_Optimizacion_Algoritmos {

// Level 0: the baseline (first fit).  Levels 1-8: the baseline, then column
// generation, whose answer is kept only when it needs strictly fewer bars.
// Level 9 is refused with the text (49, 18); a level outside 0..9 fails with
// (0, 71).  GrupoCount and the zero-based GrupoIndex place the group in the
// document for the progress.
void Optimizacion_Nivel(int L, int k, int GrupoCount, int GrupoIndex, const TOptimizacion_Enlaces& Enlaces,
                        int Nivel, TOptimizacion_Resultado& Salida, std::span<const int> Cantidad,
                        std::span<const int> Medida);

} // namespace Datos_Optimizacion_Algoritmos
