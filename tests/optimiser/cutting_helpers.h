#pragma once
// Shared by the cutting tests: random groups and an independent validity check.
#include "optimiser/Datos_Optimizacion_Algoritmos.h"

#include "TestFixtures.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QString>

namespace cutting_test {

// Hooks whose texts name their set and number.
inline Datos_Optimizacion_Algoritmos::TOptimizacion_Enlaces textos()
{
    Datos_Optimizacion_Algoritmos::TOptimizacion_Enlaces e;
    e.Texto = [](int c, int id) { return QStringLiteral("texto %1.%2").arg(c).arg(id); };
    return e;
}


struct Grupo {
    int L = 0, k = 0;
    std::vector<int> medida, cantidad;
};

// An instance file of tests/fixtures/cutting ("L k n", then n lines
// "length demand"); an empty group when it cannot be read.
inline Grupo leeInstancia(const char* nombre)
{
    std::ifstream in(talvex_test::Fixture(QStringLiteral("cutting/") + QLatin1String(nombre)).toStdString());
    Grupo g;
    int n = 0;
    if (!(in >> g.L >> g.k >> n) || n < 0)
        return {};
    g.medida.resize(size_t(n));
    g.cantidad.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        if (!(in >> g.medida[size_t(i)] >> g.cantidad[size_t(i)]))
            return {};
    return g;
}

// A random group, lengths longest first (repeats allowed, as a caller may pass them).
inline Grupo grupoAleatorio(std::mt19937& rng, int maxTipos, int maxCantidad)
{
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Grupo g;
    g.L = entre(0, 3) == 0 ? entre(50, 400) : entre(2000, 6500);
    g.k = entre(0, 2) == 0 ? 0 : entre(1, 6);
    const int n = entre(1, maxTipos);
    for (int i = 0; i < n; ++i) {
        g.medida.push_back(entre(std::max(1, g.L / 40), g.L));
        g.cantidad.push_back(entre(1, maxCantidad));
    }
    std::sort(g.medida.rbegin(), g.medida.rend());
    return g;
}

// Empty when r cuts g exactly; otherwise what is wrong.
inline std::string fallos(const Datos_Optimizacion_Algoritmos::TOptimizacion_Resultado& r, const Grupo& g)
{
    const size_t n = g.medida.size();
    if (r.Patrones.size() != r.Unidades.size())
        return "sizes differ";
    if (r.P() > 2000)
        return "more than 2000 patterns";
    std::vector<int64_t> piezas(n, 0);
    for (int p = 0; p < r.P(); ++p) {
        if (r.Unidades[p] < 1)
            return "pattern " + std::to_string(p) + " has count " + std::to_string(r.Unidades[p]);
        int64_t ancho = 0;
        for (size_t i = 0; i < 200; ++i) {
            const int c = r.Patrones[p][i];
            if (c < 0 || (i >= n && c != 0))
                return "pattern " + std::to_string(p) + " has a bad entry";
            if (i < n) {
                ancho += int64_t(c) * (g.medida[i] + g.k);
                piezas[i] += int64_t(c) * r.Unidades[p];
            }
        }
        if (ancho > int64_t(g.L) + g.k)
            return "pattern " + std::to_string(p) + " does not fit";
    }
    for (size_t i = 0; i < n; ++i)
        if (piezas[i] != g.cantidad[i])
            return "type " + std::to_string(i) + ": " + std::to_string(piezas[i]) + " pieces for " +
                   std::to_string(g.cantidad[i]);
    return {};
}

} // namespace cutting_test
