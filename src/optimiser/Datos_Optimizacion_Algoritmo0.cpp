#include "optimiser/Datos_Optimizacion_Algoritmo0.h"

#include "platform/base/Exceptions.h"

#include <map>

namespace Datos_Optimizacion_Algoritmo0 {

using namespace Datos_Optimizacion_Algoritmos;

void Algoritmo0_Optimizar(int L, int k, TOptimizacion_Resultado& Salida,
                          std::span<const int> Cantidad, std::span<const int> Medida,
                          const TOptimizacion_Enlaces& Enlaces)
{
    Salida.Clear();
    const int n = static_cast<int>(Medida.size());
    if (n < 1 || n > MaxTipos)
        throw talvex::EAbort();
    CompruebaGrupo("Algoritmo0_Optimizar", L, k, Cantidad, Medida);

    std::array<int, MaxTipos> quedan{};
    for (int i = 0; i < n; ++i)
        quedan[i] = Cantidad[i];

    // The lowest-numbered type with pieces left whose length is at most resto.
    auto siguiente = [&](int64_t resto) {
        for (int i = 0; i < n; ++i)
            if (quedan[i] > 0 && Medida[i] <= resto)
                return i;
        return -1;
    };

    TPatron patron;
    for (;;) {
        int t = siguiente(L); // every length is at most L
        if (t < 0)
            break;
        patron.fill(0);
        int64_t resto = L;
        do {
            ++patron[t];
            --quedan[t];
            resto -= Medida[t];
            // No room left for a saw cut: a piece shorter than the kerf would
            // otherwise be squeezed in without one.
            if (resto < k)
                break;
            resto -= k;
            t = siguiente(resto);
        } while (t >= 0);

        const int p = Salida.Busca(patron);
        if (p >= 0) {
            ++Salida.Unidades[p];
        } else {
            if (Salida.P() >= MaxPatrones) {
                Salida.Clear();
                AbortTexto(Enlaces, 49, 17);
            }
            Salida.Add(patron, 1);
        }
    }
}

int64_t TOptimizacion_ResultadoLibre::Barras() const
{
    int64_t total = 0;
    for (int u : Unidades)
        total += u;
    return total;
}

void Algoritmo0_OptimizarLibre(int L, int k, TOptimizacion_ResultadoLibre& Salida, std::span<const int> Cantidad,
                               std::span<const int> Medida)
{
    Salida = {};
    CompruebaGrupo("Algoritmo0_OptimizarLibre", L, k, Cantidad, Medida);
    const size_t n = Medida.size();
    std::vector<int> quedan(Cantidad.begin(), Cantidad.end());

    // As Algoritmo0_Optimizar: the lowest-numbered type with pieces left that
    // fits. Types whose pieces are all placed are skipped from the front.
    size_t primero = 0;
    auto siguiente = [&](int64_t resto) -> int {
        while (primero < n && quedan[primero] == 0)
            ++primero;
        for (size_t i = primero; i < n; ++i)
            if (quedan[i] > 0 && Medida[i] <= resto)
                return int(i);
        return -1;
    };

    // Equal bars are one pattern: the answer's patterns by content.
    std::map<std::vector<int>, size_t> indice;
    std::vector<int> patron(n);
    for (;;) {
        int t = siguiente(L);
        if (t < 0)
            break;
        std::fill(patron.begin(), patron.end(), 0);
        int64_t resto = L;
        do {
            ++patron[size_t(t)];
            --quedan[size_t(t)];
            resto -= Medida[size_t(t)];
            if (resto < k)
                break;
            resto -= k;
            t = siguiente(resto);
        } while (t >= 0);

        const auto [it, nuevo] = indice.try_emplace(patron, Salida.Patrones.size());
        if (nuevo) {
            Salida.Patrones.push_back(patron);
            Salida.Unidades.push_back(1);
        } else {
            ++Salida.Unidades[it->second];
        }
    }
}

} // namespace Datos_Optimizacion_Algoritmo0
