#include "optimiser/Datos_Optimizacion_Nivel.h"

#include "optimiser/Datos_Optimizacion_Algoritmo0.h"
#include "optimiser/Datos_Optimizacion_Algoritmo1.h"
#include "optimiser/Datos_Optimizacion_Algoritmo9.h"

#include <utility>

namespace Datos_Optimizacion_Algoritmos {

void Optimizacion_Nivel(int L, int k, int GrupoCount, int GrupoIndex, const TOptimizacion_Enlaces& Enlaces,
                        int Nivel, TOptimizacion_Resultado& Salida, std::span<const int> Cantidad,
                        std::span<const int> Medida)
{
    if (Nivel < 0 || Nivel > 9)
        AbortTexto(Enlaces, 0, 71);
    if (Nivel == 9)
        Datos_Optimizacion_Algoritmo9::Algoritmo9_Optimizar(L, k, Salida, Cantidad, Medida, Enlaces);
    Datos_Optimizacion_Algoritmo0::Algoritmo0_Optimizar(L, k, Salida, Cantidad, Medida, Enlaces);
    if (Nivel == 0)
        return;
    // Only fewer bars than the baseline replace it: the column generation may
    // stop as soon as a lower bound shows it cannot get there.
    TOptimizacion_Resultado otro;
    Datos_Optimizacion_Algoritmo1::Algoritmo1_Optimizar(L, k, GrupoCount, GrupoIndex, Enlaces, Nivel, otro,
                                                        Cantidad, Medida, Salida.Barras());
    if (otro.Barras() > 0 && otro.Barras() < Salida.Barras())
        Salida = std::move(otro);
}

} // namespace Datos_Optimizacion_Algoritmos
