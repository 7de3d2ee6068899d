#include "structure/Datos_Estructura.h"

#include <array>

namespace talvex::Datos_Estructura {

using namespace Datos;

namespace {

// Drawing thickness (drawing units of one millimetre) by element kind.
constexpr std::array<int, 24> kGrosorDibujo = {
    0,  40, 140, 30, 20, // unknown, modules divisor, box layer, cover-strip layer, sub-frame layer
    0,  140, 40, 30, 20, // opening, box, guide, cover strip, drip collector
    30, 40,              // frame, divisor
    40, 40, 40, 40, 40, 40, // the six sash kinds
    10, 0,  0,  50, 70, 10  // bead, glass, panel, slats, glass with inner shutter, coupler
};

// Sides 1..4 each form has, as bits 1 << S.
constexpr int L = 1 << 1, T = 1 << 2, R = 1 << 3, B = 1 << 4;
constexpr std::array<int, 17> kFormaLados = {
    0,           // unknown
    0,           // irregular: handled apart
    1,           // opening: side 0
    1,           // fill: side 0
    L | T | R | B, L | T | R, L | B | R, T | L | B, T | R | B, L | R, T | B, L, T, R, B,
    0,           // vertical divisor: side 5, handled apart
    0            // horizontal divisor: side 6, handled apart
};

constexpr std::array<int, 5> kAnterior = {0, 4, 1, 2, 3};
constexpr std::array<int, 5> kSiguiente = {0, 2, 3, 4, 1};
constexpr std::array<int, 5> kOpuesto = {0, 3, 4, 1, 2};

// Family 1..4 (left, top, right, bottom) of a side code, 0 for none.
int familiaLado(int S)
{
    switch (S) {
    case 1: case 7: case 8: return 1;
    case 2: case 9: case 10: return 2;
    case 3: case 11: case 12: return 3;
    case 4: case 13: case 14: return 4;
    default: return 0;
    }
}

int ladoDeTabla(const std::array<int, 5>& tabla, int S)
{
    return S >= 0 && S <= 4 ? tabla[size_t(S)] : -1;
}

} // namespace

int GrosorDibujo(TDatosEstructura_ElementoTipo Tipo)
{
    const int i = int(Tipo) & 0x7F;
    return i < int(kGrosorDibujo.size()) ? kGrosorDibujo[size_t(i)] : 0;
}

int LadoAnterior(int S) { return ladoDeTabla(kAnterior, S); }
int LadoSiguiente(int S) { return ladoDeTabla(kSiguiente, S); }
int LadoOpuesto(int S) { return ladoDeTabla(kOpuesto, S); }

bool EsLadoOpuesto(int Lado, int Otro)
{
    const int a = familiaLado(Lado), b = familiaLado(Otro);
    return a && b && kOpuesto[size_t(a)] == b;
}

bool EsLadoAnterior(int Lado, int Otro)
{
    const int a = familiaLado(Lado), b = familiaLado(Otro);
    return a && b && kAnterior[size_t(a)] == b;
}

bool EsLadoSiguiente(int Lado, int Otro)
{
    const int a = familiaLado(Lado), b = familiaLado(Otro);
    return a && b && kSiguiente[size_t(a)] == b;
}

bool FormaTieneLado(TDatosEstructura_ElementoForma Forma, int S)
{
    if (Forma == deef_Irregular)
        return true;
    if (Forma == deef_DivisorV)
        return S == 5;
    if (Forma == deef_DivisorH)
        return S == 6;
    const int f = int(Forma);
    if (f < 0 || f >= int(kFormaLados.size()) || S < 0 || S > 4)
        return false;
    return (kFormaLados[size_t(f)] & (1 << S)) != 0;
}

bool FormaTieneLadoAnterior(TDatosEstructura_ElementoForma Forma, int S)
{
    if (S < 1 || S > 4)
        return false;
    return Forma == deef_Irregular || FormaTieneLado(Forma, kAnterior[size_t(S)]);
}

bool FormaTieneLadoSiguiente(TDatosEstructura_ElementoForma Forma, int S)
{
    if (S < 1 || S > 4)
        return false;
    return Forma == deef_Irregular || FormaTieneLado(Forma, kSiguiente[size_t(S)]);
}

bool ZonaLadoEsSeparador(int Z, int S, int ZonasCount, bool ZonasHor)
{
    if (ZonasCount <= 0)
        return false;
    if (ZonasHor)
        return (S == 1 && Z > 0) || (S == 3 && Z < ZonasCount - 1);
    return (S == 4 && Z > 0) || (S == 2 && Z < ZonasCount - 1);
}

bool ZonaLadoEsContorno(int Z, int S, int ZonasCount, bool ZonasHor)
{
    return S >= 1 && S <= 4 && !ZonaLadoEsSeparador(Z, S, ZonasCount, ZonasHor);
}

int ZonaLadoCodigo(int E, int Z, int S)
{
    if (E < 0 || E > 32767 || Z < 0 || Z > 127 || S < 0 || S > 127)
        return -1;
    return E * 65536 + Z * 256 + S;
}

void ZonaLadoDeCodigo(int Codigo, int& E, int& Z, int& S)
{
    if (Codigo < 0) {
        E = Z = S = -1;
        return;
    }
    E = Codigo >> 16;
    Z = (Codigo >> 8) & 0xFF;
    S = Codigo & 0xFF;
}

} // namespace talvex::Datos_Estructura
