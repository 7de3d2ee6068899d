/*
 * Gives the profile settings their numbered choices and the functions around them. Every
 * enumeration starts with an Unknow value 0 and comes with the same three functions: DeInteger
 * turns a plain int into an enumerator, Texto gives its text in a chosen Forma, and LlenaCombo
 * offers the values in a combo. The enumerators run without gaps from 0, so the last one alone
 * describes the range, and DeInteger passes exactly that one as its bound. The numbers matter
 * beyond this header: conversions between the use enumerations are casts and offsets, so values
 * can't be reordered freely.
 */
#pragma once
// Profile enumerations of module Datos: material, use, turn, finish and cut of
// a profile, the conditions of a profile use and of an associated profile.
// Conventions (value 0, clamps, Formas) in Enums_Common.h.
#include "foundation/enums/Enums_Common.h"

namespace talvex::Datos {

// The int8_t base keeps a value in one byte and leaves room for ordinals up to 127. The combined
// dpmAluminioMadera is a material of its own (6), not a flag combination of aluminium and wood.
enum TDatosPerfil_Material : std::int8_t {
    dpmUnknow, dpmAluminio, dpmHierro, dpmAcero, dpmPVC, dpmMadera, dpmAluminioMadera, dpmOtros
};
// The template argument names the last enumerator, here dpmOtros = 7. Whoever appends a material
// must change this bound too, or the new value lies outside the accepted range. The same holds for
// the other DeInteger functions.
inline TDatosPerfil_Material DatosPerfil_Material_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_Material, dpmOtros>(Value); }
QString DatosPerfil_Material_Texto(TDatosPerfil_Material Value, int Forma);
void DatosPerfil_Material_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Values 1..9 are the primary uses, 10..15 the secondary uses.
enum TDatosPerfil_Utilizacion : std::int8_t {
    // dpuPriAcople = 9 is the border between the two halves and serves as the offset of the
    // secondary uses. A primary use added after it would shift dpuSecTapajuntas from 10 to 11 and
    // with it the offset.
    dpuUnknow, dpuPriPrecerco, dpuPriTapajuntas, dpuPriGuia, dpuPriRecogeVierte, dpuPriCerco,
    dpuPriDivisor, dpuPriHoja, dpuPriJunquillo, dpuPriAcople, dpuSecTapajuntas, dpuSecGuia,
    dpuSecRecogeVierte, dpuSecAcople, dpuSecInversora, dpuSecPletina
};
inline TDatosPerfil_Utilizacion DatosPerfil_Utilizacion_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_Utilizacion, dpuSecPletina>(Value); }
QString DatosPerfil_Utilizacion_Texto(TDatosPerfil_Utilizacion Value, int Forma);
void DatosPerfil_Utilizacion_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Repeats values 0..9 of TDatosPerfil_Utilizacion with the same numbers, so that converting is a
// plain cast: dpupPriHoja and dpuPriHoja are both 7. Change both lists together. The enumerators
// are unscoped, so the dpup prefix is what keeps them from clashing with the dpu names.
enum TDatosPerfil_UtilizacionPrimaria : std::int8_t {
    dpupUnknow, dpupPriPrecerco, dpupPriTapajuntas, dpupPriGuia, dpupPriRecogeVierte,
    dpupPriCerco, dpupPriDivisor, dpupPriHoja, dpupPriJunquillo, dpupPriAcople
};
inline TDatosPerfil_UtilizacionPrimaria DatosPerfil_UtilizacionPrimaria_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_UtilizacionPrimaria, dpupPriAcople>(Value); }
QString DatosPerfil_UtilizacionPrimaria_Texto(TDatosPerfil_UtilizacionPrimaria Value, int Forma);
void DatosPerfil_UtilizacionPrimaria_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Follows the order of dpuSecTapajuntas..dpuSecPletina but counts from 1, so a value here is the
// general one minus 9: dpusSecInversora = 5 stands for dpuSecInversora = 14.
enum TDatosPerfil_UtilizacionSecundaria : std::int8_t {
    dpusUnknow, dpusSecTapajuntas, dpusSecGuia, dpusSecRecogeVierte, dpusSecAcople,
    dpusSecInversora, dpusSecPletina
};
inline TDatosPerfil_UtilizacionSecundaria DatosPerfil_UtilizacionSecundaria_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_UtilizacionSecundaria, dpusSecPletina>(Value); }
QString DatosPerfil_UtilizacionSecundaria_Texto(TDatosPerfil_UtilizacionSecundaria Value, int Forma);
void DatosPerfil_UtilizacionSecundaria_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// dpgNinguno (1) is an explicit choice of no turn and differs from dpgUnknow (0), though the
// conversion to a drawing rotation treats both alike.
enum TDatosPerfil_Giro : std::int8_t {
    dpgUnknow, dpgNinguno, dpgHorizontal, dpgVertical, dpgHorizontalVertical
};
inline TDatosPerfil_Giro DatosPerfil_Giro_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_Giro, dpgHorizontalVertical>(Value); }
QString DatosPerfil_Giro_Texto(TDatosPerfil_Giro Value, int Forma);
void DatosPerfil_Giro_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPerfil_TipoAcabado : std::int8_t {
    dptaUnknow, dptaNormal, dptaInterno, dptaExterno, dptaMadera
};
// dptaMadera = 4 is the bound; it has to stay the last finish or be replaced here.
inline TDatosPerfil_TipoAcabado DatosPerfil_TipoAcabado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_TipoAcabado, dptaMadera>(Value); }
QString DatosPerfil_TipoAcabado_Texto(TDatosPerfil_TipoAcabado Value, int Forma);
void DatosPerfil_TipoAcabado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The ordinals are not angles: dpc45 is 2 and dpc90 is 3. Passing 45 to DeInteger does not select
// dpc45, it is merely a number beyond dpc135 = 5.
enum TDatosPerfil_Corte : std::int8_t { dpcUnknow, dpc0, dpc45, dpc90, dpc9090, dpc135 };
inline TDatosPerfil_Corte DatosPerfil_Corte_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_Corte, dpc135>(Value); }
QString DatosPerfil_Corte_Texto(TDatosPerfil_Corte Value, int Forma);
void DatosPerfil_Corte_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Condition on the opening of the leaf. dpusaIndiferente (1) is a choice in its own right, apart
// from dpusaUnknow (0). From 5 to 20 the Int and Ext variants alternate, Int on the odd numbers
// and Ext on the even ones.
enum TDatosPerfil_Utilizacion_SiApertura : std::int8_t {
    dpusaUnknow, dpusaIndiferente, dpusaHojaCorredera, dpusaHojaAbisagrada,
    dpusaHojaAbiBatiente, dpusaHojaAbiBatienteInt_Lat1234_Hor_Ple_Osc12,
    dpusaHojaAbiBatienteExt_Lat1234_Hor_Ple, dpusaHojaAbiBatienteInt_Lat1234_Hor,
    dpusaHojaAbiBatienteExt_Lat1234_Hor, dpusaHojaAbiBatienteInt_Lat1234,
    dpusaHojaAbiBatienteExt_Lat1234, dpusaHojaAbiBatienteInt_Lat12_Hor_Osc12,
    dpusaHojaAbiBatienteExt_Lat12_Hor, dpusaHojaAbiBatienteInt_Lat12_HAb_Osc12,
    dpusaHojaAbiBatienteExt_Lat12_HAb, dpusaHojaAbiBatienteInt_Lat12,
    dpusaHojaAbiBatienteExt_Lat12, dpusaHojaAbiBatienteInt_Lat1_Hor_Osc1,
    dpusaHojaAbiBatienteExt_Lat1_Hor, dpusaHojaAbiBatienteInt_Ple, dpusaHojaAbiBatienteExt_Ple,
    dpusaHojaAbiPivotante, dpusaHojaAbiVaiven
};
using TDatosPerfil_Utilizacion_SiAperturas = EnumSet<TDatosPerfil_Utilizacion_SiApertura, 23>;
// The set type above has room for 23 values, ordinals 0..22, and dpusaHojaAbiVaiven is 22. A new
// opening needs both the set size and this bound raised.
inline TDatosPerfil_Utilizacion_SiApertura DatosPerfil_Utilizacion_SiApertura_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_Utilizacion_SiApertura, dpusaHojaAbiVaiven>(Value); }
QString DatosPerfil_Utilizacion_SiApertura_Texto(TDatosPerfil_Utilizacion_SiApertura Value, int Forma);
void DatosPerfil_Utilizacion_SiApertura_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Condition on the side of the profile. The Excepto values (16..19) are separate enumerators and
// not complements computed from the Central ones, so code that tests a side has to treat them
// explicitly.
enum TDatosPerfil_Utilizacion_SiLado : std::int8_t {
    dpuslUnknow, dpuslIndiferente, dpuslHorizontal, dpuslVertical, dpuslSuperior, dpuslInferior,
    dpuslIzquierdo, dpuslDerecho, dpuslLateral, dpuslLateralHorizontal, dpuslLateralVertical,
    dpuslCentral, dpuslCentralConCierre, dpuslCentralSinCierre, dpuslCentralInversora,
    dpuslCentralManeta, dpuslExceptoCentralInversora, dpuslExceptoCentralManeta,
    dpuslExceptoCentralConCierre, dpuslExceptoCentralSinCierre
};
using TDatosPerfil_Utilizacion_SiLados = EnumSet<TDatosPerfil_Utilizacion_SiLado, 20>;
// dpuslExceptoCentralSinCierre is 19, which matches the size 20 of the set above; keep the two in
// step.
inline TDatosPerfil_Utilizacion_SiLado DatosPerfil_Utilizacion_SiLado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_Utilizacion_SiLado, dpuslExceptoCentralSinCierre>(Value); }
QString DatosPerfil_Utilizacion_SiLado_Texto(TDatosPerfil_Utilizacion_SiLado Value, int Forma);
void DatosPerfil_Utilizacion_SiLado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The Preferible values (2..8) and the Solo values (9..15) list the same cuts in the same order, 7
// apart: dpuc_Preferible45 = 2 and dpuc_Solo45 = 9. A cut added to one group should be added at
// the same place in the other to keep this pairing.
enum TDatosPerfil_Utilizacion_Cortes : std::int8_t {
    dpuc_Unknow, dpuc_Indiferente, dpuc_Preferible45, dpuc_Preferible0o90, dpuc_Preferible0,
    dpuc_Preferible90, dpuc_Preferible9090, dpuc_PreferibleH90V0, dpuc_PreferibleH0V90,
    dpuc_Solo45, dpuc_Solo0o90, dpuc_Solo0, dpuc_Solo90, dpuc_Solo9090, dpuc_SoloH90V0,
    dpuc_SoloH0V90
};
inline TDatosPerfil_Utilizacion_Cortes DatosPerfil_Utilizacion_Cortes_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfil_Utilizacion_Cortes, dpuc_SoloH0V90>(Value); }
QString DatosPerfil_Utilizacion_Cortes_Texto(TDatosPerfil_Utilizacion_Cortes Value, int Forma);
void DatosPerfil_Utilizacion_Cortes_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Says how a cut is taken over from another one. dppccIgual leaves it as it is, while dppcc0 and
// dppcc45 replace it whatever it was; DatosPerfil_Corte_SegunCopiarCorte applies the rule.
enum TDatosPerfilPerfil_CopiarCorte : std::int8_t { dppccUnknow, dppccIgual, dppcc0, dppcc45 };
inline TDatosPerfilPerfil_CopiarCorte DatosPerfilPerfil_CopiarCorte_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPerfil_CopiarCorte, dppcc45>(Value); }
QString DatosPerfilPerfil_CopiarCorte_Texto(TDatosPerfilPerfil_CopiarCorte Value, int Forma);
void DatosPerfilPerfil_CopiarCorte_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The order of the two profiles counts: dppseCercoCHoja (4) and dppseHojaCCerco (5) are different
// conditions. Not each pair has its reverse; the dppseDivisor values exist in one direction only.
enum TDatosPerfilPerfil_SiEmparejado : std::int8_t {
    dppseUnknow, dppseIndiferente, dppseCercoCPrecerco, dppseCercoCJunquillo, dppseCercoCHoja,
    dppseHojaCCerco, dppseHojaCJunquillo, dppseJunquilloCCerco, dppseJunquilloCHoja,
    dppseDivisorCJunquillo, dppseDivisorCHoja, dppseDivisorCCerco
};
inline TDatosPerfilPerfil_SiEmparejado DatosPerfilPerfil_SiEmparejado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPerfil_SiEmparejado, dppseDivisorCCerco>(Value); }
QString DatosPerfilPerfil_SiEmparejado_Texto(TDatosPerfilPerfil_SiEmparejado Value, int Forma);
void DatosPerfilPerfil_SiEmparejado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// dppsmHojaBisagraOscilo (8) and dppsmHojaBisagraOscilo2 (9) are two separate conditions, so a
// test for one does not cover the other.
enum TDatosPerfilPerfil_SiMecanismo : std::int8_t {
    dppsmUnknow, dppsmIndiferente, dppsmHojaBisagraCCerco, dppsmHojaBisagraCHoja,
    dppsmCercoBisagra, dppsmHojaManeta, dppsmHojaContramaneta, dppsmCercoContramaneta,
    dppsmHojaBisagraOscilo, dppsmHojaBisagraOscilo2, dppsmHojaMecanismoOscilo, dppsmHojaInversora
};
inline TDatosPerfilPerfil_SiMecanismo DatosPerfilPerfil_SiMecanismo_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPerfil_SiMecanismo, dppsmHojaInversora>(Value); }
QString DatosPerfilPerfil_SiMecanismo_Texto(TDatosPerfilPerfil_SiMecanismo Value, int Forma);
void DatosPerfilPerfil_SiMecanismo_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The Batiente block (3..11) and the Oscilo block (12..20) have the same layout, 9 apart: general,
// Izq and Der, each plain, Primaria and Secundaria. For instance dppsaBatienteIzq is 6 and
// dppsaOsciloIzq is 15. The BatiOsci values (21..23) exist only as Secundaria.
enum TDatosPerfilPerfil_SiApertura : std::int8_t {
    dppsaUnknow, dppsaIndiferente, dppsaCorredera, dppsaBatiente, dppsaBatientePrimaria,
    dppsaBatienteSecundaria, dppsaBatienteIzq, dppsaBatienteIzqPrimaria,
    dppsaBatienteIzqSecundaria, dppsaBatienteDer, dppsaBatienteDerPrimaria,
    dppsaBatienteDerSecundaria, dppsaOscilo, dppsaOsciloPrimaria, dppsaOsciloSecundaria,
    dppsaOsciloIzq, dppsaOsciloIzqPrimaria, dppsaOsciloIzqSecundaria, dppsaOsciloDer,
    dppsaOsciloDerPrimaria, dppsaOsciloDerSecundaria, dppsaBatiOsciSecundaria,
    dppsaBatiOsciIzqSecundaria, dppsaBatiOsciDerSecundaria, dppsaPivotante, dppsaVaiven,
    dppsaPlegable
};
inline TDatosPerfilPerfil_SiApertura DatosPerfilPerfil_SiApertura_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPerfil_SiApertura, dppsaPlegable>(Value); }
QString DatosPerfilPerfil_SiApertura_Texto(TDatosPerfilPerfil_SiApertura Value, int Forma);
void DatosPerfilPerfil_SiApertura_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Matches TDatosPerfil_Utilizacion_SiLado by number only up to 13. Value 14 is
// dppslCentralConCierre1 here but dpuslCentralInversora there, so a cast between the two types
// goes wrong from 14 on.
enum TDatosPerfilPerfil_SiLado : std::int8_t {
    dppslUnknow, dppslIndiferente, dppslHorizontal, dppslVertical, dppslSuperior, dppslInferior,
    dppslIzquierdo, dppslDerecho, dppslLateral, dppslLateralHorizontal, dppslLateralVertical,
    dppslCentral, dppslCentralConCierre, dppslCentralSinCierre, dppslCentralConCierre1,
    dppslCentralSinCierre1
};
inline TDatosPerfilPerfil_SiLado DatosPerfilPerfil_SiLado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPerfil_SiLado, dppslCentralSinCierre1>(Value); }
QString DatosPerfilPerfil_SiLado_Texto(TDatosPerfilPerfil_SiLado Value, int Forma);
void DatosPerfilPerfil_SiLado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// dppstIndiferente (1) is distinct from dppstSinCerradura (3): the first names no preference, the
// second asks for a closing without lock.
enum TDatosPerfilPerfil_SiTipoCierre : std::int8_t {
    dppstUnknow, dppstIndiferente, dppstConCerradura, dppstSinCerradura
};
inline TDatosPerfilPerfil_SiTipoCierre DatosPerfilPerfil_SiTipoCierre_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPerfil_SiTipoCierre, dppstSinCerradura>(Value); }
QString DatosPerfilPerfil_SiTipoCierre_Texto(TDatosPerfilPerfil_SiTipoCierre Value, int Forma);
void DatosPerfilPerfil_SiTipoCierre_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPerfilPerfil_SiCalidad : std::int8_t {
    dppsdUnknow, dppsdIndiferente, dppsdNormal, dppsdAlta
};
// dppsdAlta = 3 is the bound. SiTipoCierre also ends at 3, so a number meant for one type passes
// unnoticed through the DeInteger of the other.
inline TDatosPerfilPerfil_SiCalidad DatosPerfilPerfil_SiCalidad_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPerfil_SiCalidad, dppsdAlta>(Value); }
QString DatosPerfilPerfil_SiCalidad_Texto(TDatosPerfilPerfil_SiCalidad Value, int Forma);
void DatosPerfilPerfil_SiCalidad_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Each value names a pair of cuts, and there is one mixed value, dppsc4590, with no dppsc9045
// beside it.
enum TDatosPerfilPerfil_SiCorte : std::int8_t {
    dppscUnknow, dppscIndiferente, dppsc9090, dppsc4545, dppsc4590
};
inline TDatosPerfilPerfil_SiCorte DatosPerfilPerfil_SiCorte_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPerfil_SiCorte, dppsc4590>(Value); }
QString DatosPerfilPerfil_SiCorte_Texto(TDatosPerfilPerfil_SiCorte Value, int Forma);
void DatosPerfilPerfil_SiCorte_LlenaCombo(ComboTarget* Combo, bool ConTodos);

} // namespace talvex::Datos
