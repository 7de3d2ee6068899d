/*
 * Defines the coded choices of a structure as one-byte enumerations, with the conversions that
 * lead into and out of them. An integer enters through the matching _DeInteger, where there is
 * one, and the typed value then goes to a _Texto routine, which finds its text by the numeric
 * value. The order of the enumerators is therefore part of the contract: inserting one in the
 * middle renumbers those after it. Appending one means changing the bound of its clamp and, where
 * it has texts, its table in Enums_Structure.cpp.
 */
#pragma once
// Structure enumerations of module Datos: options of a structure, colours of
// its drawing, fillings, elements, sash layouts, and the modes of the
// structure editor. Conventions in Enums_Common.h; TDatosEstructura_QueCotas
// and TDatosEstructura_QueElemento have no unknown value (0 is a real choice)
// and, like the editor modes and the colour roles, no range clamp.
#include "foundation/enums/Enums_Common.h"

namespace talvex::Datos {

// The enumerations are unscoped, so their enumerators share the namespace; the prefix of each one,
// here deca_, is what keeps the many Unknow values apart.
enum TDatosEstructura_Calidad : std::int8_t { deca_Unknow, deca_Normal, deca_Alta };
// The template bound is the last enumerator. A value appended after deca_Alta would not pass the
// clamp until it is named here.
inline TDatosEstructura_Calidad DatosEstructura_Calidad_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_Calidad, deca_Alta>(Value); }
QString DatosEstructura_Calidad_Texto(TDatosEstructura_Calidad Value, int Forma);
void DatosEstructura_Calidad_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The three real choices run from 1 to 3 and match the positions of Canal160 in the source file.
enum TDatosEstructura_Canal16 : std::int8_t {
    dec16_Unknow, dec16_NoIncluir, dec16_IncluirDeAtornillar, dec16_IncluirDePletina
};
inline TDatosEstructura_Canal16 DatosEstructura_Canal16_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_Canal16, dec16_IncluirDePletina>(Value); }
QString DatosEstructura_Canal16_Texto(TDatosEstructura_Canal16 Value, int Forma);
void DatosEstructura_Canal16_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosEstructura_Cerradura : std::int8_t { dece_Unknow, dece_ConCerradura, dece_SinCerradura };
inline TDatosEstructura_Cerradura DatosEstructura_Cerradura_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_Cerradura, dece_SinCerradura>(Value); }
QString DatosEstructura_Cerradura_Texto(TDatosEstructura_Cerradura Value, int Forma);
void DatosEstructura_Cerradura_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The texts shown for this one are plain "Si" (1, dejcConAngulo) and "No" (2, dejcSinAngulo), so
// swapping the two values would invert the meaning on screen.
enum TDatosEstructura_JuntaCentral : std::int8_t { dejcUnknow, dejcConAngulo, dejcSinAngulo };
inline TDatosEstructura_JuntaCentral DatosEstructura_JuntaCentral_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_JuntaCentral, dejcSinAngulo>(Value); }
QString DatosEstructura_JuntaCentral_Texto(TDatosEstructura_JuntaCentral Value, int Forma);
void DatosEstructura_JuntaCentral_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Older structure records keep it as the one-letter code of its Forma 1 text.
enum TDatosEstructura_Sellado : std::int8_t { desUnknow, desGoma, desSilicona };
// Takes the number 1 or 2, not the letter of older records; "G" and "S" go through
// DatosEstructura_Sellado_DeCodigoAntiguo.
inline TDatosEstructura_Sellado DatosEstructura_Sellado_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_Sellado, desSilicona>(Value); }
QString DatosEstructura_Sellado_Texto(TDatosEstructura_Sellado Value, int Forma);
void DatosEstructura_Sellado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosEstructura_VidrioCantos : std::int8_t {
    devcUnknow, devcNormales, devcPulidos, devcBiselados
};
inline TDatosEstructura_VidrioCantos DatosEstructura_VidrioCantos_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_VidrioCantos, devcBiselados>(Value); }
QString DatosEstructura_VidrioCantos_Texto(TDatosEstructura_VidrioCantos Value, int Forma);
void DatosEstructura_VidrioCantos_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Older structure records keep it as one digit, "0".."7" for values 1..8.
enum TDatosEstructura_Junquillos : std::int8_t {
    dejUnknow, dejRectoCliparH0V90, dejRectoCliparH90V0, dejRectoClipar90, dejRectoClipar45,
    dejCurvoClipar90, dejCurvoGrapa45, dejCurvoHGrapa45VClipar45, dejCurvoIGrapa45RClipar45
};
// Expects the current numbering. The digit of an older record is one lower, "0" standing for value
// 1 and "7" for value 8, so it must go through DatosEstructura_Junquillos_DeCodigoAntiguo instead.
inline TDatosEstructura_Junquillos DatosEstructura_Junquillos_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_Junquillos, dejCurvoIGrapa45RClipar45>(Value); }
QString DatosEstructura_Junquillos_Texto(TDatosEstructura_Junquillos Value, int Forma);
void DatosEstructura_Junquillos_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Values 1..8 match TDatosEstructura_Junquillos.
enum TDatosEstructura_JunquillosExt : std::int8_t {
    dejeUnknow, dejeRectoCliparH0V90, dejeRectoCliparH90V0, dejeRectoClipar90, dejeRectoClipar45,
    dejeCurvoClipar90, dejeCurvoGrapa45, dejeCurvoHGrapa45VClipar45, dejeCurvoIGrapa45RClipar45,
    dejeReductor
};
// The bound is 9 here against 8 in the plain enumeration: dejeReductor has no counterpart there,
// so only values 0 to 8 can be carried back by number.
inline TDatosEstructura_JunquillosExt DatosEstructura_JunquillosExt_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_JunquillosExt, dejeReductor>(Value); }
QString DatosEstructura_JunquillosExt_Texto(TDatosEstructura_JunquillosExt Value, int Forma);
void DatosEstructura_JunquillosExt_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Colour roles of the structure drawing; the configuration keeps one colour per value.
enum TDatosEstructura_Color : std::int8_t {
    deco_Unknow, deco_Fondo, deco_SelectedFondo, deco_Muros, deco_Cajon, deco_Panel, deco_Vidrio,
    deco_Lamas, deco_Frailero, deco_Precerco, deco_Tapajuntas, deco_Guia, deco_RecogeVierte,
    deco_Cerco, deco_Hoja, deco_Junquillo, deco_Acople, deco_Divisor, deco_Barrotillo,
    deco_Herrajes, deco_CotasFondo, deco_CotasTexto, deco_Lineas
};
// There is no _LlenaCombo for the colour roles; the text is all that is offered.
QString DatosEstructura_Color_Texto(TDatosEstructura_Color Value, int Forma);

// The four fillings, 1 to 4, come in the same order as deetVidrio to deetVidrioFrailero, 19 to 22,
// in TDatosEstructura_ElementoTipo, a distance of 18.
enum TDatosEstructura_PanelTipo : std::int8_t {
    deptUnknow, deptVidrio, deptPanel, deptLamas, deptVidrioFrailero
};
inline TDatosEstructura_PanelTipo DatosEstructura_PanelTipo_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_PanelTipo, deptVidrioFrailero>(Value); }
QString DatosEstructura_PanelTipo_Texto(TDatosEstructura_PanelTipo Value, int Forma);

// Vidrio and Panel have the same numbers, 1 and 2, as in TDatosEstructura_PanelTipo; its Lamas (3)
// and VidrioFrailero (4) lie beyond the bound of this one.
enum TDatosEstructura_DesPanelTipo : std::int8_t { dedp_Unknow, dedp_Vidrio, dedp_Panel };
inline TDatosEstructura_DesPanelTipo DatosEstructura_DesPanelTipo_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_DesPanelTipo, dedp_Panel>(Value); }
QString DatosEstructura_DesPanelTipo_Texto(TDatosEstructura_DesPanelTipo Value, int Forma);

// Values are grouped: modules 1 to 4, sashes 12 to 17, fillings 19 to 22. The groups are
// contiguous, so a value inserted inside one would shift all the later ones.
enum TDatosEstructura_ElementoTipo : std::int8_t {
    deetUnknow, deetModulosDivisor, deetModulosCajon, deetModulosTapajuntas, deetModulosPrecerco,
    deetHueco, deetCajon, deetGuia, deetTapajuntas, deetRecogeVierte, deetCerco, deetDivisor,
    deetHojaCorredera, deetHojaAbisagrada, deetHojaOscilo, deetHojaPivotante, deetHojaVaiven,
    deetHojaPlegable, deetJunquillo, deetVidrio, deetPanel, deetLamas, deetVidrioFrailero,
    deetAcople
};
inline TDatosEstructura_ElementoTipo DatosEstructura_ElementoTipo_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_ElementoTipo, deetAcople>(Value); }

// L, T, R, B: left, top, right and bottom sides.
enum TDatosEstructura_ElementoForma : std::int8_t {
    // Ordered by the number of sides: 5 to 8 have three, 9 and 10 have two, 11 to 14 have one, and
    // the two dividers close the list at 15 and 16.
    deef_Unknow, deef_Irregular, deef_Hueco, deef_Relleno, deef_Recuadro, deef_LadosLTR,
    deef_LadosLBR, deef_LadosTLB, deef_LadosTRB, deef_LadosLR, deef_LadosTB, deef_LadoL,
    deef_LadoT, deef_LadoR, deef_LadoB, deef_DivisorV, deef_DivisorH
};
inline TDatosEstructura_ElementoForma DatosEstructura_ElementoForma_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_ElementoForma, deef_DivisorH>(Value); }

// Grouped by number of leaves: 1 to 8 for one, 9 to 12 for two, 13 to 20 for three, 21 to 24 for
// four. Inside each group the Int values come first and the Ext ones follow in the same order, so
// deha1HojaIntIzq (1) pairs with deha1HojaExtIzq (5).
enum TDatosEstructura_HojaAbisagrada : std::int8_t {
    dehaUnknow, deha1HojaIntIzq, deha1HojaIntDer, deha1HojaIntAba, deha1HojaIntArr,
    deha1HojaExtIzq, deha1HojaExtDer, deha1HojaExtAba, deha1HojaExtArr, deha2HojasInt2,
    deha2HojasInt1, deha2HojasExt2, deha2HojasExt1, deha3HojasInt3, deha3HojasInt2I,
    deha3HojasInt2D, deha3HojasInt1, deha3HojasExt3, deha3HojasExt2I, deha3HojasExt2D,
    deha3HojasExt1, deha4HojasInt3, deha4HojasInt2, deha4HojasExt3, deha4HojasExt2
};
inline TDatosEstructura_HojaAbisagrada DatosEstructura_HojaAbisagrada_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_HojaAbisagrada, deha4HojasExt2>(Value); }

// Where a name ends in letters, there is one letter per leaf: EIIE for four leaves, EMIIME for
// six. A final digit tells apart layouts with the same letters, as in dehc2Carriles3HojasEII3 (5)
// and dehc2Carriles3HojasEII2 (6).
enum TDatosEstructura_HojaCorredera : std::int8_t {
    dehcUnknow, dehc2Carriles2HojasEI, dehc2Carriles2HojasIE, dehc2Carriles3HojasIEI,
    dehc2Carriles3HojasEIE, dehc2Carriles3HojasEII3, dehc2Carriles3HojasEII2,
    dehc2Carriles3HojasIIE2, dehc2Carriles3HojasIIE1, dehc2Carriles4HojasEIIE3,
    dehc2Carriles4HojasEIIE2, dehc2Carriles4HojasIEEI3, dehc2Carriles4HojasIEEI2,
    dehc3Carriles3HojasEMI, dehc3Carriles3HojasIME, dehc3Carriles6HojasEMIIME4,
    dehc3Carriles6HojasEMIIME3, dehc3Carriles6HojasIMEEMI4, dehc3Carriles6HojasIMEEMI3,
    dehc1CarrilFijoYHoja, dehc1CarrilHojaYFijo
};
inline TDatosEstructura_HojaCorredera DatosEstructura_HojaCorredera_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_HojaCorredera, dehc1CarrilHojaYFijo>(Value); }

enum TDatosEstructura_HojaOscilo : std::int8_t {
    dehoUnknow, deho1HojaIzq, deho1HojaDer, deho2Hojas2, deho2Hojas1
};
inline TDatosEstructura_HojaOscilo DatosEstructura_HojaOscilo_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_HojaOscilo, deho2Hojas1>(Value); }

enum TDatosEstructura_HojaPivotante : std::int8_t {
    dehpUnknow, dehp1HojaIzq, dehp1HojaDer, dehp1HojaAba, dehp1HojaArr
};
inline TDatosEstructura_HojaPivotante DatosEstructura_HojaPivotante_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_HojaPivotante, dehp1HojaArr>(Value); }

enum TDatosEstructura_HojaVaiven : std::int8_t { dehvUnknow, dehv1HojaIzq, dehv1HojaDer, dehv2Hojas };
inline TDatosEstructura_HojaVaiven DatosEstructura_HojaVaiven_DeInteger(int Value)
{ return detail::Clamp<TDatosEstructura_HojaVaiven, dehv2Hojas>(Value); }

// The insertion modes 2 to 15 follow TDatosEstructura_ElementoForma from deef_Relleno (3) to
// deef_DivisorH (16), one lower each: demgDisInsLadosLTR is 4 and deef_LadosLTR is 5. Changing the
// order of one list breaks that match.
enum TDatosEstructura_ModoGrafico : std::int8_t {
    demgUnknow, demgDisMostrar, demgDisInsRelleno, demgDisInsRecuadro, demgDisInsLadosLTR,
    demgDisInsLadosLBR, demgDisInsLadosTLB, demgDisInsLadosTRB, demgDisInsLadosLR,
    demgDisInsLadosTB, demgDisInsLadoL, demgDisInsLadoT, demgDisInsLadoR, demgDisInsLadoB,
    demgDisInsSeparadorV, demgDisInsSeparadorH, demgDisVerCotas, demgDisModCotas,
    demgDisSuprimir, demgConMostrar, demgConModificar, demgConSuprimir, demgConInsertar,
    demgImprimir, demgImprimirBN
};

enum TDatosEstructura_ModoContenidos : std::int8_t {
    demcUnknow, demcPerfiles1, demcPerfiles2, demcAccesorios, demcPaneles, demcCajones
};

// Not interchangeable by number with TDatosEstructura_ModoContenidos, which has two profile modes:
// accessories are 2 here and 3 there.
enum TDatosEstructura_ModoDespiece : std::int8_t {
    demdUnknow, demdPerfiles, demdAccesorios, demdPaneles, demdCajones
};

// Ascending from none to many, so a larger value means more dimensions.
enum TDatosEstructura_QueCotas : std::int8_t { deqc_Ninguna, deqc_Pocas, deqc_Medio, deqc_Muchas };

// Numbering starts at 0 without gaps, and the set below is sized for these six; a seventh class
// needs its template argument raised to 7.
enum TDatosEstructura_QueElemento : std::int8_t {
    deqe_Perfiles, deqe_Accesorios, deqe_Paneles, deqe_Vidrios, deqe_Cajones, deqe_Libres
};
// All six classes: the set value 63.
using TDatosEstructura_QueElementos = EnumSet<TDatosEstructura_QueElemento, 6>;

} // namespace talvex::Datos
