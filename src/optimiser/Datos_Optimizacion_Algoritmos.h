#pragma once
// Types shared by the bar-cutting routines (baseline, column generation, level 9).
//
// A group is a usable bar length L, a kerf k and n piece types (1..200) given
// longest first, each with a length and a demand.  An answer is a list of
// cutting patterns (pieces of each type one bar yields) with the number of
// bars cut to each.  A set of pieces fits a bar when
//   sum(pieces * (length + k)) <= L + k.
#include "platform/base/Progress.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Datos_Optimizacion_Algoritmos {

constexpr int MaxTipos = 200;     // piece types of one group
constexpr int MaxPatrones = 2000; // patterns of an answer, columns of the optimiser

using TPatron = std::array<int, MaxTipos>;

// The answer of a cutting routine: Patrones[p][i] pieces of type i in a bar
// cut to pattern p, Unidades[p] bars cut that way.  Types beyond n stay 0.
struct TOptimizacion_Resultado {
    std::vector<TPatron> Patrones;
    std::vector<int> Unidades;

    int P() const { return static_cast<int>(Unidades.size()); }
    int64_t Barras() const; // total bars over all patterns
    void Clear();
    void Add(const TPatron& patron, int unidades);
    // The last pattern equal to patron, or -1 when there is none.
    int Busca(const TPatron& patron) const;
};

// What the optimiser needs from the program around it, so that it depends on
// neither the language tables nor the progress window.  Both may be empty.
struct TOptimizacion_Enlaces {
    // The document's progress (0 to 100); not owned, may be null.
    talvex::Progress* Progreso = nullptr;
    // The language text (set, number); an empty text makes a failure silent.
    std::function<QString(int Conjunto, int Id)> Texto;
};

// Raises the failure with the language text (Conjunto, Id): a message abort,
// or the silent abort when the text is blank or there is no text provider.
[[noreturn]] void AbortTexto(const TOptimizacion_Enlaces& enlaces, int Conjunto, int Id);

// Checks the group's values that the routines rely on (n is checked by each
// routine with its own failure): L >= 1, k >= 0, 1 <= length <= L, demand >= 0,
// total demand within 32 bits, both lists of equal size.  Raises EParamError.
void CompruebaGrupo(const char* rutina, int L, int k, std::span<const int> Cantidad,
                    std::span<const int> Medida);

// Widened length of a pattern: sum(pieces * (length + k)) over the n types.
int64_t LongitudEnsanchada(const TPatron& patron, int k, std::span<const int> Medida);

// True when the answer is a valid cutting of the group: at most 2000 patterns,
// no negative or empty entries, every pattern fits, every demand met exactly.
bool ResultadoValido(const TOptimizacion_Resultado& r, int L, int k, std::span<const int> Cantidad,
                     std::span<const int> Medida);

// Lower bound on the bars of any answer: the greater of the length bound
// ceil(sum(demand * (length + k)) / (L + k)) and the Martello-Toth bound L2 on
// the widened lengths.
int64_t CotaInferior(int L, int k, std::span<const int> Cantidad, std::span<const int> Medida);

// A lower bound at least CotaInferior, raised towards the ceiling of the linear
// relaxation's optimum (patterns holding no more of a type than its demand).
// Exact however the relaxation was steered; falls back to CotaInferior when the
// bar is too long, in units of the lengths' common divisor, to price exactly.
int64_t CotaLineal(int L, int k, std::span<const int> Cantidad, std::span<const int> Medida);

// A cutting rounded from the linear relaxation solved to the end with exact
// pricing: the whole part of every basic pattern's value, then the remaining
// pieces longest first into the first bar with room.  Not one of the
// optimiser's levels: the benchmark measures the levels against it.  Empty
// when the bar is too long to price exactly.
TOptimizacion_Resultado CorteLineal(int L, int k, std::span<const int> Cantidad, std::span<const int> Medida);

} // namespace Datos_Optimizacion_Algoritmos
