/*
 * Gives the accessory and profile-point choices as one-byte enums, each with three functions:
 * DeInteger brings a plain integer into the enum through a clamp, Texto returns the wording of a
 * value in a given Forma, and LlenaCombo fills a combo box. All three rest on the ordinal, which
 * indexes the text arrays in Enums_Accessories.cpp, picks the line of a language text and becomes
 * the stored value of a combo row. Reordering enumerators therefore changes texts and stored
 * values alike. A new last enumerator must also go into the DeInteger bound and into the last
 * value of its text record.
 */
#pragma once
// Accessory and point enumerations of module Datos: accessories associated
// with a profile (type, master group, conditions), reference points of a
// profile, and the accessories of the accessory master file.
// Conventions (value 0, clamps, Formas) in Enums_Common.h. The condition
// enumerations whose texts come from language set 200 show line n + 1 of
// their text for ordinal n, value 0 included (line 1).
#include "foundation/enums/Enums_Common.h"

namespace talvex::Datos {

// The values run in blocks that follow the master groups: 2 to 7 Unión, 8 to 15 Junta, 16 to 22
// Tapa, 23 Rueda, 24 to 43 Bisagra, 44 to 48 Cierre, 49 to 63 Transmisión and 64 to 69 Kit, with
// 70 for the extended type.
enum TDatosPerfilAccesorio_Tipo : std::int8_t {
    dpatUnknow, dpatVarios,
    // The texts word these differently from the names: 3 to 5 read "Unión escuadra" with
    // principal, refuerzo or alineamiento, 6 reads "Unión tocho" and 7 "Unión garra".
    dpatUnionVarias, dpatUnionExtremo45Union, dpatUnionExtremo45Refuerzo, dpatUnionExtremo45Alinear,
    dpatUnionExtremo90, dpatUnionParalela,
    // The profile named first is the one the text shows, so the two similar names are easy to
    // swap: dpatJuntaCercoHoja (12) is "Junta cerco/divisor estanqueidad", dpatJuntaHojaCerco (14)
    // is "Junta hoja estanqueidad".
    dpatJuntaVarias, dpatJuntaFelpudo, dpatJuntaCercoHojaAngulo, dpatJuntaCercoHojaCentral,
    dpatJuntaCercoHoja, dpatJuntaCercoCristal, dpatJuntaHojaCerco, dpatJuntaHojaCristal,
    dpatTapaVarias, dpatTapaCortavientos, dpatTapaRecogevahos, dpatTapaCerco, dpatTapaHoja,
    dpatTapaInversora, dpatTapaEsquinera,
    dpatRueda,
    // dpatBisagraBatienteMasDe2 (25) is shown as the hinge for 3 or 4 leaves.
    dpatBisagraBatienteNormal, dpatBisagraBatienteMasDe2, dpatBisagraBatienteHojas,
    dpatBisagraOsciloPrimaria, dpatBisagraOsciloSecundaria, dpatBisagraPivotante,
    dpatBisagraVaiven, dpatBisagraFrailero, dpatBisagraCerco, dpatBisagraCercoTapa,
    dpatBisagraCercoInf, dpatBisagraCercoInfTapa, dpatBisagraCercoSup, dpatBisagraCercoSupTapa,
    dpatBisagraHoja, dpatBisagraHojaTapa, dpatBisagraHojaInf, dpatBisagraHojaInfTapa,
    dpatBisagraHojaSup, dpatBisagraHojaSupTapa,
    dpatCierreTirador, dpatCierreManeta, dpatCierreCerradura, dpatCierreCierre,
    dpatCierreContracierre,
    dpatTransmisionSuperior, dpatTransmisionInferior, dpatTransmisionLateral,
    dpatTransmisionCentralSin, dpatTransmisionCentralCierre, dpatTransmisionCentralContra,
    dpatTransmisionBisagras, dpatTransmisionCompasOsc, dpatTransmisionTiranteSup,
    dpatTransmisionTiranteInf, dpatTransmisionTiranteLat, dpatTransmisionAngulo,
    dpatTransmisionPletinaSup, dpatTransmisionPletinaCie, dpatTransmisionPletinaCon,
    dpatKitVarios, dpatKitBatiente1Hoja, dpatKitBatiente2Hojas, dpatKitOscilo1Hoja,
    dpatKitOscilo2Hojas, dpatKitCorredera2Hojas,
    dpatTipoExtendido
};
// 71 bits, bit n for value n.
using TDatosPerfilAccesorio_Tipos = EnumSet<TDatosPerfilAccesorio_Tipo, 71>;
// Takes a full int so that the clamp sees the value before it is narrowed. A plain cast to the
// one-byte type would turn 326 into 70, a valid type, because only the low eight bits survive.
inline TDatosPerfilAccesorio_Tipo DatosPerfilAccesorio_Tipo_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_Tipo, dpatTipoExtendido>(Value); }
// Forma 0 gives the long wording and -1 the short one. Any other Forma, like value 0, gives an
// empty text.
QString DatosPerfilAccesorio_Tipo_Texto(TDatosPerfilAccesorio_Tipo Value, int Forma);
void DatosPerfilAccesorio_Tipo_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Numbered independently of TDatosPerfilAccesorio_Tipo: Bisagra is 6 here, while the single hinge
// types are 24 to 43 there. A cast from one enum to the other gives a wrong group.
enum TDatosPerfilAccesorio_TipoMaestro : std::int8_t {
    dpatmUnknow, dpatmVarios, dpatmUnion, dpatmJunta, dpatmTapa, dpatmRueda, dpatmBisagra,
    dpatmCierre, dpatmTransmision, dpatmKit, dpatmTipoExtendido
};
inline TDatosPerfilAccesorio_TipoMaestro DatosPerfilAccesorio_TipoMaestro_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_TipoMaestro, dpatmTipoExtendido>(Value); }
// Forma 0 and Forma -1 return the same text for a group.
QString DatosPerfilAccesorio_TipoMaestro_Texto(TDatosPerfilAccesorio_TipoMaestro Value, int Forma);
void DatosPerfilAccesorio_TipoMaestro_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Values 7 and 8 pair a cerco with a straight or mitred hoja; 9 and 10 look from the hoja at a
// straight or mitred cerco. The side named first matters, so 8 and 10 are not interchangeable.
enum TDatosPerfilAccesorio_SiEmparejado : std::int8_t {
    dpaseUnknow, dpaseIndiferente, dpaseCercoConPrecerco, dpaseCercoODConVidrio,
    dpaseCercoODConHoja, dpaseHojaConCercoOD, dpaseHojaConVidrio, dpaseCercoConHojaRecta,
    dpaseCercoConHojaInglete, dpaseHojasConCercoRecto, dpaseHojasConCercoInglete
};
inline TDatosPerfilAccesorio_SiEmparejado DatosPerfilAccesorio_SiEmparejado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiEmparejado, dpaseHojasConCercoInglete>(Value); }
QString DatosPerfilAccesorio_SiEmparejado_Texto(TDatosPerfilAccesorio_SiEmparejado Value, int Forma);
void DatosPerfilAccesorio_SiEmparejado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Values 2 to 9 are the "hoja-cerco" hinges: 2 names no variant, 3 to 9 name one each. A
// comparison with dpasmBisagraHoCe alone does not match the variants. Value 10 is the hinge
// between two hojas.
enum TDatosPerfilAccesorio_SiMecanismo : std::int8_t {
    dpasmUnknow, dpasmIndiferente, dpasmBisagraHoCe, dpasmBisagraHoCeNormal, dpasmBisagraHoCeMasDe2,
    dpasmBisagraHoCeOscilo1, dpasmBisagraHoCeOscilo2, dpasmBisagraHoCePivotante,
    dpasmBisagraHoCeVaiven, dpasmBisagraHoCePlegable, dpasmBisagraHojaHoja,
    dpasmContrabisagraCerco, dpasmManetaHoja, dpasmManetaHojaLateral, dpasmManetaHojaCentral,
    dpasmContramanetaHoja, dpasmContramanetaCerco, dpasmMecanismoOscilo, dpasmMecanismoOsciloIzq,
    dpasmMecanismoOsciloDer, dpasmInversora
};
inline TDatosPerfilAccesorio_SiMecanismo DatosPerfilAccesorio_SiMecanismo_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiMecanismo, dpasmInversora>(Value); }
QString DatosPerfilAccesorio_SiMecanismo_Texto(TDatosPerfilAccesorio_SiMecanismo Value, int Forma);
void DatosPerfilAccesorio_SiMecanismo_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Values 0 and 1 are distinct: unknown is left out of the combo, indifferent is offered as its
// first choice.
enum TDatosPerfilAccesorio_SiCanal16 : std::int8_t {
    dpascUnknow, dpascIndiferente, dpascAtornillar, dpascDePletina, dpascAmbos
};
inline TDatosPerfilAccesorio_SiCanal16 DatosPerfilAccesorio_SiCanal16_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiCanal16, dpascAmbos>(Value); }
QString DatosPerfilAccesorio_SiCanal16_Texto(TDatosPerfilAccesorio_SiCanal16 Value, int Forma);
void DatosPerfilAccesorio_SiCanal16_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The names go from general to particular, as in dpasaAbiBatiente (3), dpasaAbiBatiente_Lat (4),
// dpasaAbiBatiente_Lat_Izq (7) and dpasaAbiBatiente_Lat_IzqPrimaria (8). The enum only numbers
// them, so code that tests for a general case has to include the particular values itself:
// equality with 4 does not catch 8.
enum TDatosPerfilAccesorio_SiApertura : std::int8_t {
    dpasaUnknow, dpasaIndiferente, dpasaCorredera, dpasaAbiBatiente, dpasaAbiBatiente_Lat,
    dpasaAbiBatiente_Lat_Primaria, dpasaAbiBatiente_Lat_Secundaria, dpasaAbiBatiente_Lat_Izq,
    dpasaAbiBatiente_Lat_IzqPrimaria, dpasaAbiBatiente_Lat_IzqSecundaria, dpasaAbiBatiente_Lat_Der,
    dpasaAbiBatiente_Lat_DerPrimaria, dpasaAbiBatiente_Lat_DerSecundaria, dpasaAbiBatiente_Hor,
    dpasaAbiBatiente_Hor_Abajo, dpasaAbiBatiente_Hor_Arriba, dpasaAbiBatiente_Osc,
    dpasaAbiBatiente_Osc_Primaria, dpasaAbiBatiente_Osc_Secundaria, dpasaAbiBatiente_Osc_Izq,
    dpasaAbiBatiente_Osc_IzqPrimaria, dpasaAbiBatiente_Osc_IzqSecundaria, dpasaAbiBatiente_Osc_Der,
    dpasaAbiBatiente_Osc_DerPrimaria, dpasaAbiBatiente_Osc_DerSecundaria,
    // The LatUOsc values, 25 to 27, exist for Secundaria only, in a plain, a left and a right
    // variant.
    dpasaAbiBatiente_LatUOsc_Secundaria, dpasaAbiBatiente_LatUOsc_SecundariaIzq,
    dpasaAbiBatiente_LatUOsc_SecundariaDer, dpasaAbiBatiente_Ple, dpasaAbiPivotante,
    dpasaAbiVaiven
};
inline TDatosPerfilAccesorio_SiApertura DatosPerfilAccesorio_SiApertura_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiApertura, dpasaAbiVaiven>(Value); }
QString DatosPerfilAccesorio_SiApertura_Texto(TDatosPerfilAccesorio_SiApertura Value, int Forma);
void DatosPerfilAccesorio_SiApertura_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The two names that end in 1 are values of their own: dpaslCentralConCierre is 12 and
// dpaslCentralConCierre1 is 14. The digit is part of the name, not an ordinal.
enum TDatosPerfilAccesorio_SiLado : std::int8_t {
    dpaslUnknow, dpaslIndiferente, dpaslHorizontal, dpaslVertical, dpaslSuperior, dpaslInferior,
    dpaslIzquierdo, dpaslDerecho, dpaslLateral, dpaslLateralHorizontal, dpaslLateralVertical,
    dpaslCentral, dpaslCentralConCierre, dpaslCentralSinCierre, dpaslCentralConCierre1,
    dpaslCentralSinCierre1
};
inline TDatosPerfilAccesorio_SiLado DatosPerfilAccesorio_SiLado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiLado, dpaslCentralSinCierre1>(Value); }
QString DatosPerfilAccesorio_SiLado_Texto(TDatosPerfilAccesorio_SiLado Value, int Forma);
void DatosPerfilAccesorio_SiLado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPerfilAccesorio_SiXUnidades : std::int8_t {
    dpasxUnknow, dpasxIndiferente, dpasxCadaCorte90Perfil, dpasxCadaCorte90PerfilSimilar,
    dpasxCadaCorte45Comun, dpasxCadaUnionHojas
};
inline TDatosPerfilAccesorio_SiXUnidades DatosPerfilAccesorio_SiXUnidades_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiXUnidades, dpasxCadaUnionHojas>(Value); }
QString DatosPerfilAccesorio_SiXUnidades_Texto(TDatosPerfilAccesorio_SiXUnidades Value, int Forma);
void DatosPerfilAccesorio_SiXUnidades_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// This enum and the next four share one shape: 0 unknown, 1 indifferent, then two concrete
// choices, 2 and 3. Equal ordinals mean different things in each, so an integer has to go through
// the DeInteger of its own enum.
enum TDatosPerfilAccesorio_SiTipoCierre : std::int8_t {
    dpastUnknow, dpastIndiferente, dpastConCerradura, dpastSinCerradura
};
inline TDatosPerfilAccesorio_SiTipoCierre DatosPerfilAccesorio_SiTipoCierre_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiTipoCierre, dpastSinCerradura>(Value); }
QString DatosPerfilAccesorio_SiTipoCierre_Texto(TDatosPerfilAccesorio_SiTipoCierre Value, int Forma);
void DatosPerfilAccesorio_SiTipoCierre_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPerfilAccesorio_SiSellado : std::int8_t {
    dpassUnknow, dpassIndiferente, dpassSelladoGoma, dpassSelladoSilicona
};
inline TDatosPerfilAccesorio_SiSellado DatosPerfilAccesorio_SiSellado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiSellado, dpassSelladoSilicona>(Value); }
QString DatosPerfilAccesorio_SiSellado_Texto(TDatosPerfilAccesorio_SiSellado Value, int Forma);
void DatosPerfilAccesorio_SiSellado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPerfilAccesorio_SiJuntaCentral : std::int8_t {
    dpasjUnknow, dpasjIndiferente, dpasjConAngulo, dpasjSinAngulo
};
inline TDatosPerfilAccesorio_SiJuntaCentral DatosPerfilAccesorio_SiJuntaCentral_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiJuntaCentral, dpasjSinAngulo>(Value); }
QString DatosPerfilAccesorio_SiJuntaCentral_Texto(TDatosPerfilAccesorio_SiJuntaCentral Value, int Forma);
void DatosPerfilAccesorio_SiJuntaCentral_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPerfilAccesorio_SiCalidad : std::int8_t {
    dpasdUnknow, dpasdIndiferente, dpasdNormal, dpasdAlta
};
inline TDatosPerfilAccesorio_SiCalidad DatosPerfilAccesorio_SiCalidad_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiCalidad, dpasdAlta>(Value); }
QString DatosPerfilAccesorio_SiCalidad_Texto(TDatosPerfilAccesorio_SiCalidad Value, int Forma);
void DatosPerfilAccesorio_SiCalidad_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPerfilAccesorio_SiMicroventilacion : std::int8_t {
    dpasvUnknow, dpasvIndiferente, dpasvConMicroventilacion, dpasvSinMicroventilacion
};
inline TDatosPerfilAccesorio_SiMicroventilacion DatosPerfilAccesorio_SiMicroventilacion_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilAccesorio_SiMicroventilacion, dpasvSinMicroventilacion>(Value); }
QString DatosPerfilAccesorio_SiMicroventilacion_Texto(TDatosPerfilAccesorio_SiMicroventilacion Value,
                                                      int Forma);
void DatosPerfilAccesorio_SiMicroventilacion_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// There is no indifferent value here: 1 is already a real case, dptcAcoplaPerfil.
enum TDatosPerfilPunto_Caso : std::int8_t {
    dptcUnknow, dptcAcoplaPerfil, dptcAcoplaVidrioPanel, dptcAcoplaLamas, dptcAcoplaFrailero,
    dptcAcoplaCajon, dptcCorteRecto90, dptcCorteRecto0, dptcCorteParalelo, dptcCorteInglete,
    dptcVano, dptcComienzoCajon, dptcPuntoMedio
};
inline TDatosPerfilPunto_Caso DatosPerfilPunto_Caso_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPunto_Caso, dptcPuntoMedio>(Value); }
// Has texts for Forma 0 only; -1 returns an empty string.
QString DatosPerfilPunto_Caso_Texto(TDatosPerfilPunto_Caso Value, int Forma);
void DatosPerfilPunto_Caso_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// As in the point case, 1 is not "indifferent" but a result, dptrOk.
enum TDatosPerfilPunto_Recomendado : std::int8_t {
    dptrUnknow, dptrOk, dptrTapajuntasManipulado, dptrTapajuntasSuelto, dptrJunquilloExterno,
    dptrPocoapoyoCercoCerco, dptrPocoApoyoGuiaCerco, dptrGuiaRompeRoturaSiEntra,
    dptrGuiaRompeRotura, dptrGuiaSuelta, dptrEsquineroRompeRotura, dptrUnionRompeRotura,
    dptrUnionSuelta, dptrHojaTravesanoNoExacto, dptrCercoTravesanoNoExacto,
    dptrTapajuntasRompeRotura
};
inline TDatosPerfilPunto_Recomendado DatosPerfilPunto_Recomendado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPunto_Recomendado, dptrTapajuntasRompeRotura>(Value); }
QString DatosPerfilPunto_Recomendado_Texto(TDatosPerfilPunto_Recomendado Value, int Forma);
void DatosPerfilPunto_Recomendado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// The digits belong to the names, not to the ordinals: dptsc9090 is 2, dptsc4545 is 3 and
// dptsc4590 is 4.
enum TDatosPerfilPunto_SiCorte : std::int8_t {
    dptscUnknow, dptscIndiferente, dptsc9090, dptsc4545, dptsc4590
};
inline TDatosPerfilPunto_SiCorte DatosPerfilPunto_SiCorte_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPunto_SiCorte, dptsc4590>(Value); }
QString DatosPerfilPunto_SiCorte_Texto(TDatosPerfilPunto_SiCorte Value, int Forma);
void DatosPerfilPunto_SiCorte_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Agrees with TDatosPerfilAccesorio_SiLado up to 7 (right) and then parts from it: 8 is
// dptslAntesCercoORecoge here and dpaslLateral there. The set type that follows needs room for the
// ten values 0 to 9, so its size grows with the enum.
enum TDatosPerfilPunto_SiLado : std::int8_t {
    dptslUnknow, dptslIndiferente, dptslHorizontal, dptslVertical, dptslSuperior, dptslInferior,
    dptslIzquierdo, dptslDerecho, dptslAntesCercoORecoge, dptslAntesGuia
};
using TDatosPerfilPunto_SiLados = EnumSet<TDatosPerfilPunto_SiLado, 10>;
inline TDatosPerfilPunto_SiLado DatosPerfilPunto_SiLado_DeInteger(int Value)
{ return detail::Clamp<TDatosPerfilPunto_SiLado, dptslAntesGuia>(Value); }
QString DatosPerfilPunto_SiLado_Texto(TDatosPerfilPunto_SiLado Value, int Forma);
void DatosPerfilPunto_SiLado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Classifies the accessory itself, with numbers of its own: a hinge is 15 here, whereas the types
// of an accessory on a profile use 24 to 43.
enum TDatosAccesorio_Tipo : std::int8_t {
    datUnknow, datVarios, datKit, datPack, datAnclaje, datUnionAOtro, datEscuadraUnion,
    datEscuadraAlineamiento, datSoporte, datTransmision, datTapa, datJunta, datCierre,
    datCerradura, datRueda, datBisagra, datTirador, datManeta, datVentilacion, datDesague
};
inline TDatosAccesorio_Tipo DatosAccesorio_Tipo_DeInteger(int Value)
{ return detail::Clamp<TDatosAccesorio_Tipo, datDesague>(Value); }
// The second wording is Forma 15 instead of -1, which returns an empty string.
QString DatosAccesorio_Tipo_Texto(TDatosAccesorio_Tipo Value, int Forma);
void DatosAccesorio_Tipo_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosAccesorio_Unidad : std::int8_t {
    dauUnknow, dauMetros, dauUnidades, dauUnidadesFracionales, dauKilos, dauLitros,
    dauMetrosCuadrados
};
inline TDatosAccesorio_Unidad DatosAccesorio_Unidad_DeInteger(int Value)
{ return detail::Clamp<TDatosAccesorio_Unidad, dauMetrosCuadrados>(Value); }
QString DatosAccesorio_Unidad_Texto(TDatosAccesorio_Unidad Value, int Forma);
// Offers the six units from dauMetros to dauMetrosCuadrados.
void DatosAccesorio_Unidad_LlenaCombo(ComboTarget* Combo, bool ConTodos);

} // namespace talvex::Datos
