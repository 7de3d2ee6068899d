/*
 * Keeps the list of patterns and bar counts, and does the arithmetic that judges it: input checks,
 * pattern fit, exact demand and a lower bound. Lengths are widened by k and compared with L + k,
 * so three pieces of 30 with k = 5 exactly fill a bar of 100, at 105 against 105. CotaInferior
 * divides by L + k and indexes both lists unchecked, so it relies on the conditions CompruebaGrupo
 * enforces.
 */
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

#include "platform/base/Exceptions.h"

#include <algorithm>
#include <climits>

namespace Datos_Optimizacion_Algoritmos {

int64_t TOptimizacion_Resultado::Barras() const
{
    int64_t total = 0;
    for (int u : Unidades)
        total += u;
    return total;
}

void TOptimizacion_Resultado::Clear()
{
    Patrones.clear();
    Unidades.clear();
}

void TOptimizacion_Resultado::Add(const TPatron& patron, int unidades)
{
    // Both lists must grow together, because P() counts Unidades and the same index is then used
    // on Patrones.
    Patrones.push_back(patron);
    Unidades.push_back(unidades);
}

int TOptimizacion_Resultado::Busca(const TPatron& patron) const
{
    int p = P() - 1;
    while (p >= 0 && Patrones[size_t(p)] != patron)
        --p;
    return p;
}

void AbortTexto(const TOptimizacion_Enlaces& enlaces, int Conjunto, int Id)
{
    // An unset provider counts as blank text, since calling an empty std::function would throw
    // bad_function_call instead of the abort.
    const QString texto = enlaces.Texto ? enlaces.Texto(Conjunto, Id) : QString();
    if (texto.trimmed().isEmpty())
        throw talvex::EAbort();
    throw talvex::EMessageAbort(texto);
}

void CompruebaGrupo(const char* rutina, int L, int k, std::span<const int> Cantidad,
                    std::span<const int> Medida)
{
    auto falla = [&](const QString& detalle) {
        throw talvex::EParamError(QString::fromLatin1(rutina), detalle);
    };
    // Sizes are compared first because the loop below indexes Cantidad by positions of Medida.
    if (Cantidad.size() != Medida.size())
        falla(QStringLiteral("%1 cantidades para %2 medidas").arg(Cantidad.size()).arg(Medida.size()));
    if (L < 1 || k < 0)
        falla(QStringLiteral("L = %1, k = %2").arg(L).arg(k));
    int64_t total = 0;
    for (size_t i = 0; i < Medida.size(); ++i) {
        if (Medida[i] < 1 || Medida[i] > L || Cantidad[i] < 0)
            falla(QStringLiteral("L = %1, Medida(%2) = %3, Cantidad(%2) = %4")
                      .arg(L).arg(i + 1).arg(Medida[i]).arg(Cantidad[i]));
        total += Cantidad[i];
    }
    if (total > INT_MAX)
        falla(QStringLiteral("cantidad total = %1").arg(total));
}

int64_t LongitudEnsanchada(const TPatron& patron, int k, std::span<const int> Medida)
{
    int64_t total = 0;
    for (size_t i = 0; i < Medida.size(); ++i)
        total += int64_t(patron[i]) * (int64_t(Medida[i]) + k);
    return total;
}

bool ResultadoValido(const TOptimizacion_Resultado& r, int L, int k, std::span<const int> Cantidad,
                     std::span<const int> Medida)
{
    const size_t n = Medida.size();
    if (r.Patrones.size() != r.Unidades.size() || r.P() > MaxPatrones || n > size_t(MaxTipos))
        return false;
    std::vector<int64_t> piezas(n, 0);
    for (int p = 0; p < r.P(); ++p) {
        const TPatron& patron = r.Patrones[p];
        if (r.Unidades[p] < 1)
            return false;
        bool vacio = true;
        // Slots past n must be zero too, as LongitudEnsanchada and the piece totals stop at n and
        // would miss them.
        for (size_t i = 0; i < size_t(MaxTipos); ++i) {
            if (patron[i] < 0 || (i >= n && patron[i] != 0))
                return false;
            if (i < n) {
                vacio = vacio && patron[i] == 0;
                piezas[i] += int64_t(patron[i]) * r.Unidades[p];
            }
        }
        if (vacio || LongitudEnsanchada(patron, k, Medida) > int64_t(L) + k)
            return false;
    }
    for (size_t i = 0; i < n; ++i)
        if (piezas[i] != Cantidad[i])
            return false;
    return true;
}

int64_t CotaInferior(int L, int k, std::span<const int> Cantidad, std::span<const int> Medida)
{
    const int64_t C = int64_t(L) + k;
    const size_t n = Medida.size();
    // Martello-Toth L2 on the widened sizes; threshold K = 0 gives the length bound.
    std::vector<int64_t> umbrales{0};
    for (size_t i = 0; i < n; ++i)
        if (2 * (int64_t(Medida[i]) + k) <= C)
            umbrales.push_back(int64_t(Medida[i]) + k);
    int64_t mejor = 0;
    // A piece above C - K shares no bar with one of size K or more. With C = 10, two pieces of 7
    // and three of 4, K = 0 gives 2 + 1 = 3 bars, while K = 4 moves the 7s to n1, leaving no room
    // for the 12 units of 4s, and gives 2 + 2 = 4.
    for (int64_t K : umbrales) {
        int64_t n1 = 0, n2 = 0, suma2 = 0, suma3 = 0;
        for (size_t i = 0; i < n; ++i) {
            const int64_t w = int64_t(Medida[i]) + k;
            const int64_t q = Cantidad[i];
            if (w > C - K)
                n1 += q;
            else if (2 * w > C)
                n2 += q, suma2 += q * w;
            else if (w >= K)
                suma3 += q * w;
        }
        // Room beside the n2 pieces absorbs the smaller ones first; only the excess, rounded up,
        // needs further bars.
        const int64_t libre = n2 * C - suma2;
        const int64_t resto = suma3 > libre ? (suma3 - libre + C - 1) / C : 0;
        mejor = std::max(mejor, n1 + n2 + resto);
    }
    return mejor;
}

} // namespace Datos_Optimizacion_Algoritmos
