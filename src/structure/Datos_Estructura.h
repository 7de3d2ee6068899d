#pragma once
// Datos_Estructura: the side codes of a structure and how they relate, the
// sides each element form has, the drawing thickness of each element kind,
// and the packed zone-side code the display and the design control exchange.
//
// Side codes: 0 whole zone, 1 left, 2 top, 3 right, 4 bottom, 5 separator of
// a vertical divisor (also the divisor between modules), 6 separator of a
// horizontal divisor, 7/8 left-facing outline steps (bottom/top), 11/12
// right-facing outline steps (top/bottom); 9, 10, 13, 14 only complete the
// families left 1/7/8, top 2/9/10, right 3/11/12, bottom 4/13/14.
#include "foundation/enums/Enums_Structure.h"

namespace talvex::Datos_Estructura {

int GrosorDibujo(Datos::TDatosEstructura_ElementoTipo Tipo);

// For S in 0..4; -1 for any other S.
int LadoAnterior(int S);
int LadoSiguiente(int S);
int LadoOpuesto(int S);

// The family of Otro against the family of Lado; False when either code has none.
bool EsLadoOpuesto(int Lado, int Otro);
bool EsLadoAnterior(int Lado, int Otro);
bool EsLadoSiguiente(int Lado, int Otro);

bool FormaTieneLado(Datos::TDatosEstructura_ElementoForma Forma, int S);
// Forms from deef_Recuadro to deef_DivisorH: the elements whose sides carry
// profiles and place what they hold (not irregular, opening or filling).
inline bool FormaConLados(Datos::TDatosEstructura_ElementoForma Forma)
{
    return Forma >= Datos::deef_Recuadro && Forma <= Datos::deef_DivisorH;
}
// The fillings of an opening: glass, panel, slats, glass with boards.
inline bool EsRelleno(Datos::TDatosEstructura_ElementoTipo Tipo)
{
    return Tipo == Datos::deetVidrio || Tipo == Datos::deetPanel || Tipo == Datos::deetLamas ||
           Tipo == Datos::deetVidrioFrailero;
}
// The outer layers wrapped round the modules: box, cover strip, sub-frame.
inline bool EsCapa(Datos::TDatosEstructura_ElementoTipo Tipo)
{
    return Tipo == Datos::deetModulosCajon || Tipo == Datos::deetModulosTapajuntas ||
           Tipo == Datos::deetModulosPrecerco;
}
// For S in 1..4 (always True for an irregular form); False for any other S.
bool FormaTieneLadoAnterior(Datos::TDatosEstructura_ElementoForma Forma, int S);
bool FormaTieneLadoSiguiente(Datos::TDatosEstructura_ElementoForma Forma, int S);

// Zone 0 is the leftmost of zones side by side and the lowest of stacked ones.
bool ZonaLadoEsSeparador(int Z, int S, int ZonasCount, bool ZonasHor);
bool ZonaLadoEsContorno(int Z, int S, int ZonasCount, bool ZonasHor);

// E * 65536 + Z * 256 + S, E in 0..32767, Z and S in 0..127; -1 for none
// (also for a part out of its range).
int ZonaLadoCodigo(int E, int Z, int S);
// -1, -1, -1 for a negative code.
void ZonaLadoDeCodigo(int Codigo, int& E, int& Z, int& S);

} // namespace talvex::Datos_Estructura
