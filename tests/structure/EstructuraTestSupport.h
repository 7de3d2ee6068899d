#pragma once
// Builds structures in code for the structure tests.
#include "structure/Estructura.h"

#include <vector>

namespace talvex::test {

inline TEstructuraModulo modulo(double ancho, double alto, double suelo = 0)
{
    TEstructuraModulo m;
    m.Ancho = ancho;
    m.Alto = alto;
    m.Suelo = suelo;
    return m;
}

// Puts a new element in zone Z of element P in place of what it held, with an
// opening in each of its zones; returns its E.
inline int ponElemento(TEstructura& est, int P, int Z, Datos::TDatosEstructura_ElementoForma forma,
                       Datos::TDatosEstructura_ElementoTipo tipo, int zonas = 0, bool hor = false)
{
    est.ElementoSuprime(est.Elementos().Items(P)->Childs[size_t(Z)], true);
    const int e = est.Elementos().Add(-1, forma, tipo, {}, P, Z, zonas, hor);
    est.Elementos().Items(P)->Childs[size_t(Z)] = e;
    for (int z = 0; z < zonas; ++z)
        est.ElementoHuecoAdd(e, z);
    return e;
}

// A vertical or horizontal divisor in zone Z of P with relative separators
// k / zonas, run through the layout pass.
inline int ponDivisor(TEstructura& est, int P, int Z, int zonas, bool vertical)
{
    const int e = ponElemento(est, P, Z, vertical ? Datos::deef_DivisorV : Datos::deef_DivisorH,
                              Datos::deetDivisor, zonas, vertical);
    for (int k = 0; k + 1 < zonas; ++k)
        est.Cotas().Add(e, k, true, 0, k + 1, zonas, QString());
    return e;
}

} // namespace talvex::test
