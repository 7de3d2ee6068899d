#pragma once
// Optimisation level 9: never produces an answer.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

namespace Datos_Optimizacion_Algoritmo9 {

using Datos_Optimizacion_Algoritmos::TOptimizacion_Enlaces;
using Datos_Optimizacion_Algoritmos::TOptimizacion_Resultado;

// Empties the answer and fails with the text (49, 18).
[[noreturn]] void Algoritmo9_Optimizar(int L, int k, TOptimizacion_Resultado& Salida,
                                       std::span<const int> Cantidad, std::span<const int> Medida,
                                       const TOptimizacion_Enlaces& Enlaces = {});

} // namespace Datos_Optimizacion_Algoritmo9
