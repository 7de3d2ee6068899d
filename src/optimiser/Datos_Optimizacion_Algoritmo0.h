#pragma once
// Baseline bar cutting: first fit, longest piece first.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

namespace Datos_Optimizacion_Algoritmo0 {

using Datos_Optimizacion_Algoritmos::TOptimizacion_Enlaces;
using Datos_Optimizacion_Algoritmos::TOptimizacion_Resultado;

// Cuts bar after bar, each time taking the lowest-numbered type that still has
// pieces and fits (types come longest first); equal bars are merged into one
// pattern.  n outside 1..200 is a silent abort; a 2001st pattern fails with the
// text (49, 17).  A kerf is charged after a piece only while the bar still has room.
void Algoritmo0_Optimizar(int L, int k, TOptimizacion_Resultado& Salida,
                          std::span<const int> Cantidad, std::span<const int> Medida,
                          const TOptimizacion_Enlaces& Enlaces = {});

} // namespace Datos_Optimizacion_Algoritmo0
