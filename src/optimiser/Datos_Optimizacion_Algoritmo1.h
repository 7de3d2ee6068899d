#pragma once
// Bar cutting by column generation on the linear relaxation.
//
// Each trial starts from the n single-type patterns, prices new patterns with
// a heuristic chosen by the trial number (density greedy, exhaustive search,
// genetic search), pivots them into the basis while their value exceeds 1.01,
// then rounds the solution to whole bars; the trial with fewest bars wins.
// All reals are 80-bit extended; the tolerance is 0.01 throughout.
//
// Safeguards: every numeric fault (a non-finite value, a count beyond 32 bits,
// a zero total fitness, the 2000-column store full) ends only its trial; a
// type lacking pieces when no fractional pattern has room gets a new pattern;
// a type covered beyond its demand loses its surplus pieces; a finished trial
// is checked to cut the group exactly before it can win.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

#include <cstdint>
#include <memory>

namespace Datos_Optimizacion_Algoritmo1 {

using Datos_Optimizacion_Algoritmos::TOptimizacion_Enlaces;
using Datos_Optimizacion_Algoritmos::TOptimizacion_Resultado;
using Real = long double;

// Level 1..8.  GrupoCount and the zero-based GrupoIndex place this group in
// the document for the progress bar.  n below 1 or a level outside 1..8 fails
// with the text (0, 71), n above 200 with (49, 15).  A trial that fails is
// abandoned silently; when every trial fails the answer is empty.  A caller
// that keeps the answer only when it needs fewer than Superar bars passes
// Superar: the trials then also stop once a lower bound shows no answer can,
// and what is returned is then no better than Superar.
void Algoritmo1_Optimizar(int L, int k, int GrupoCount, int GrupoIndex,
                          const TOptimizacion_Enlaces& Enlaces, int Nivel,
                          TOptimizacion_Resultado& Salida, std::span<const int> Cantidad,
                          std::span<const int> Medida, int64_t Superar = INT64_MAX);

// Trials run at each level.
int Algoritmo1_Ensayos(int Nivel);

// The optimiser's state for one call and its internal routines.  Exposed so
// that the routines can be exercised one by one; Algoritmo1_Optimizar is the
// entry point.  Types, columns and basis positions are numbered from 0.
class TAlgoritmo1 {
public:
    static constexpr int MaxTipos = Datos_Optimizacion_Algoritmos::MaxTipos;
    static constexpr int MaxColumnas = Datos_Optimizacion_Algoritmos::MaxPatrones;
    static constexpr int Poblacion = 40;
    static constexpr int Generaciones = 50;
    static constexpr Real ProbCruce = 0.7L;
    static constexpr Real Tolerancia = 0.01L;

    // Fills the shared state (widened lengths, demands) and reseeds the generator.
    TAlgoritmo1(int L, int k, std::span<const int> Cantidad, std::span<const int> Medida);
    ~TAlgoritmo1();
    TAlgoritmo1(const TAlgoritmo1&) = delete;
    TAlgoritmo1& operator=(const TAlgoritmo1&) = delete;

    // Runs trials 1..R and returns the best answer in Salida (empty when none
    // finished).  Progress(r) is called at the start of every trial.  With
    // Poda, trials stop once the best total reaches a lower bound: no later
    // trial can then beat it, so the answer is the same.  The cheap bound is
    // known from the start; when many trials remain and the best is above it,
    // the bound of the linear relaxation is computed once and replaces it.
    void Optimiza(int R, const std::function<void(int r)>& Progreso, TOptimizacion_Resultado& Salida);
    bool Poda = true;
    // With Poda, an answer matters only with fewer bars than this (see Algoritmo1_Optimizar).
    int64_t Superar = INT64_MAX;
    int EnsayosHechos = 0;   // trials run by the last Optimiza
    int EnsayosFallidos = 0; // of which abandoned

    // One trial: true with its bar total in Total when it finished.
    bool Ensayo(int r, int64_t& Total);

    // Pricing: each writes a candidate pattern into a.
    void Algoritmo1_MochilaVoraz(int Variante);
    void Algoritmo1_MochilaExhaustiva();
    void Algoritmo1_MochilaGenetica();
    // Rounding: integer counts of every column, residue bars appended as columns.
    void Algoritmo1_RedondeaFraccion();
    void Algoritmo1_RedondeaResto();

    // The 32-bit linear congruential generator: a draw in [0, 1).
    static constexpr uint32_t MultiplicadorAleatorio = 134775813u;
    Real Aleatorio()
    {
        Semilla = Semilla * MultiplicadorAleatorio + 1u;
        return Real(Semilla) * 0x1p-32L; // exact: the same as dividing by 2^32
    }
    uint32_t Semilla = 0;

    // Shared state.
    int n = 0;
    size_t Ancho = 1; // stride of the column store and the inverse: n
    int k = 0;
    int64_t Lp = 0;                       // L + k
    std::array<int64_t, MaxTipos> lp{};   // length + k
    std::array<int, MaxTipos> Demanda{};
    std::array<int, MaxTipos> MaxPiezas{}; // floor(L' / l'(i))
    Real Producto = 0;                     // product of MaxPiezas, the enumeration's size
    int64_t MinLp = 0;                     // shortest widened length
    int64_t Cota = 0;                      // lower bound on the bars of any answer
    bool CotaLinealHecha = false;          // Cota raised by the linear relaxation

    // Per trial.
    int m = 0;                             // columns in use
    std::array<int, MaxTipos> Base{};      // column at each basis position
    std::array<Real, MaxTipos> y{};        // duals
    std::array<int, MaxTipos> a{};         // candidate pattern
    int* Columna(int j) { return &A[size_t(j) * Ancho]; }
    Real& Binv(int i, int j) { return B[size_t(i) * Ancho + j]; }
    std::vector<int> A;       // MaxColumnas columns of n entries
    std::vector<Real> B;      // basis inverse, n x n, row-major
    std::vector<Real> x;      // primal value of every column
    std::vector<int64_t> Cuenta; // integer count of every column after rounding

    // Best answer across the trials of this call.
    TOptimizacion_Resultado Mejor;
    int64_t MejorTotal = 0;

private:
    struct Trabajo;
    std::unique_ptr<Trabajo> W; // scratch arrays reused by every iteration

    void PreciosYValores();
    Real Valor(const int* patron) const;
    Real ValorFila(int fila);
    void Algoritmo1_Cruce(int ma, int mb);
    void Algoritmo1_Permutacion(int* lista);
    void IniciaPermutacion();
    int DaPermutacion(int j);
    int SorteaPosicion(int i);
    void TerminaPermutacion();
    void Residuos();
    void Algoritmo1_ColocaResto();
    void AnadeColumnaResto(const int* patron);
    void QuitaSobrantes();
    bool RespuestaValida() const;
    int ColumnasEscritas = 0;
};

} // namespace Datos_Optimizacion_Algoritmo1
