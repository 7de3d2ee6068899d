/*
 * The answer is cleared before the throw, so a caller that catches the failure is left with no
 * stale patterns.
 */
#include "optimiser/Datos_Optimizacion_Algoritmo9.h"

namespace Datos_Optimizacion_Algoritmo9 {

void Algoritmo9_Optimizar(int, int, TOptimizacion_Resultado& Salida, std::span<const int>,
                          std::span<const int>, const TOptimizacion_Enlaces& Enlaces)
{
    Salida.Clear();
    Datos_Optimizacion_Algoritmos::AbortTexto(Enlaces, 49, 18);
}

} // namespace Datos_Optimizacion_Algoritmo9
