#pragma once
// Baseline bar cutting: first fit, longest piece first.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

#include <vector>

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

// An answer of any size: Patrones[p][i] pieces of type i (n entries per
// pattern), Unidades[p] bars cut that way.
struct TOptimizacion_ResultadoLibre {
    std::vector<std::vector<int>> Patrones;
    std::vector<int> Unidades;
    int64_t Barras() const;
};

// The same first fit without the routines' limits on types and patterns,
// for a group the other routines refuse (more than 200 lengths).  Gives the
// answer Algoritmo0_Optimizar gives wherever that one has one.  n = 0 gives
// no bars; the group's values are checked as CompruebaGrupo does.
void Algoritmo0_OptimizarLibre(int L, int k, TOptimizacion_ResultadoLibre& Salida, std::span<const int> Cantidad,
                               std::span<const int> Medida);

} // namespace Datos_Optimizacion_Algoritmo0
