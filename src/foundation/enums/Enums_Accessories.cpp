/*
 * Ties the accessory and profile-point enumerations to the texts shown for their values. Each one
 * gets an EnumTextos record with a name, its last value and either text arrays compiled in here or
 * references into language set 200. Texto in Enums_Common.cpp takes such a record, looks for the
 * entry whose Forma equals the one asked for and picks the text by ordinal, so the texts must
 * follow the enumerator order of the header exactly. The macro lines at the end attach the records
 * to the public functions, and Todas hands the same records to the list that Enumeraciones()
 * joins.
 */
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Tables.h"

namespace talvex::Datos {

using detail::EnumTextos;
using detail::Forma;
using detail::TextoForma;
using detail::TextoIdioma;

namespace {

// Indexed by ordinal: 71 entries for values 0 to 70. Entry 24, "Bisagra batiente normal", belongs
// to dpatBisagraBatienteNormal. An entry added or dropped in the middle would shift the text of
// each later value.
constexpr const char* Tipo0[] = {
    "", "Varios", "Uniones varias", "Unión escuadra principal", "Unión escuadra refuerzo",
    "Unión escuadra alineamiento", "Unión tocho", "Unión garra", "Juntas varias", "Junta felpudo",
    "Junta cerco/divisor ángulo", "Junta cerco/divisor central", "Junta cerco/divisor estanqueidad",
    "Junta cerco/divisor acristalar", "Junta hoja estanqueidad", "Junta hoja acristalar",
    "Tapas varias", "Tapa cortavientos", "Tapa para recogevahos", "Tapa para cerco",
    "Tapa para hoja", "Tapa para inversora", "Tapa esquinera", "Rueda", "Bisagra batiente normal",
    "Bisagra batiente en 3 o 4 hojas", "Bisagra batiente entre hojas", "Bisagra oscilo primaria",
    "Bisagra oscilo secundaria", "Bisagra pivotante", "Bisagra vaiven", "Bisagra frailero",
    "Bisagra cerco", "Bisagra cerco (tapa)", "Bisagra cerco inf.", "Bisagra cerco inf. (tapa)",
    "Bisagra cerco sup.", "Bisagra cerco sup. (tapa)", "Bisagra hoja", "Bisagra hoja (tapa)",
    "Bisagra hoja inf.", "Bisagra hoja inf. (tapa)", "Bisagra hoja sup.",
    "Bisagra hoja sup. (tapa)", "Cierre tirador", "Cierre maneta", "Cierre cerradura",
    "Cierre cierre", "Cierre contracierre", "Transmisión superior", "Transmisión inferior",
    "Transmisión lateral", "Transmisión central sin cierre", "Transmisión central cierre",
    "Transmisión central contracierre", "Transmisión bisagras", "Transmisión compas ocilo",
    "Transmisión tirante superior", "Transmisión tirante inferior", "Transmisión tirante lateral",
    "Transmisión ángulo", "Transmisión pletina superior", "Transmisión pletina cierre",
    "Transmisión pletina contracierre", "Kit varios", "Kit batiente 1 hoja", "Kit batiente 2 hojas",
    "Kit oscilo 1 hoja", "Kit oscilo 2 hojas", "Kit corredera 2 hojas", "[Tipo extendido]"};
// The shorter wording of the same 71 values, so the order must match Tipo0 entry by entry: value
// 52 reads "Transmisión central sin cierre" there and "Transm. cen.s.cierre" here. A new type
// needs a text in both arrays.
constexpr const char* TipoM1[] = {
    "", "Varios", "Uniones varias", "Unión escuadra principal", "Unión escuadra refuerzo",
    "Unión escuadra alineamiento", "Unión tocho", "Unión garra", "Juntas varias", "Junta felpudo",
    "Junta cerco/div. ángulo", "Junta cerco/div. central", "Junta cerco/div. estanqueidad",
    "Junta cerco/div. acristalar", "Junta hoja estanqueidad", "Junta hoja acristalar",
    "Tapas varias", "Tapa cortavientos", "Tapa recogevahos", "Tapa cerco", "Tapa hoja",
    "Tapa inversora", "Tapa esquinera", "Rueda", "Bisagra normal", "Bisagra normal 3 o 4",
    "Bisagra normal interhoja", "Bisagra oscilo 1ª", "Bisagra oscilo 2ª", "Bisagra pivotante",
    "Bisagra vaiven", "Bisagra frailero", "Bisagra cerco", "Bisagra cerco (tapa)",
    "Bisagra cerco inf.", "Bisagra cerco inf. (tapa)", "Bisagra cerco sup.",
    "Bisagra cerco sup. (tapa)", "Bisagra hoja", "Bisagra hoja (tapa)", "Bisagra hoja inf.",
    "Bisagra hoja inf. (tapa)", "Bisagra hoja sup.", "Bisagra hoja sup. (tapa)", "Cierre tirador",
    "Cierre maneta", "Cierre cerradura", "Cierre cierre", "Cierre contracierre", "Transm. superior",
    "Transm. inferior", "Transm. lateral", "Transm. cen.s.cierre", "Transm. cen.cierre",
    "Transm. cen.contra", "Transm. bisagras", "Transm. compas ocilo", "Transm. tirante sup.",
    "Transm. tirante inf.", "Transm. tirante lat.", "Transm. ángulo", "Transm. pletina sup.",
    "Transm. pletina cie.", "Transm. pletina con.", "Kit varios", "Kit batiente 1 hoja",
    "Kit batiente 2 hojas", "Kit oscilo 1 hoja", "Kit oscilo 2 hojas", "Kit corredera 2 hojas",
    "[Tipo extendido]"};
// The Forma number selects the wording, not the position in this list. Texto compares it for
// equality and has no fall-back, so a Forma that is not listed gives an empty string. The template
// argument names the last value of the enum and has to change with it when the enum grows.
constexpr TextoForma TipoF[] = {Forma<dpatTipoExtendido>(0, Tipo0),
                                Forma<dpatTipoExtendido>(-1, TipoM1)};

constexpr const char* Maestro0[] = {"", "Varios", "Unión", "Junta", "Tapa", "Rueda", "Bisagra",
                                    "Cierre", "Transmisión", "Kit", "[Tipo extendido]"};
// Both Formas point at the same array, so a group reads alike in either. The entry for -1 is still
// needed, because an unlisted Forma would give an empty text.
constexpr TextoForma MaestroF[] = {Forma<dpatmTipoExtendido>(0, Maestro0),
                                   Forma<dpatmTipoExtendido>(-1, Maestro0)};

// Value 1, the indifferent condition, reads "..." here. Combos are filled with the Forma 0 texts,
// so its row stays visible instead of blank.
constexpr const char* Emparejado0[] = {
    "", "...", "Cerco con precerco", "Cerco/divisor con vidrio", "Cerco/divisor con hoja",
    "Hoja con cerco/divisor", "Hoja con vidrio", "Cerco con hoja recta", "Cerco con hoja inglete",
    "Hoja con cerco recto", "Hoja con cerco inglete"};
// Value 1 is empty like value 0, so in Forma -1 the text alone does not tell an indifferent
// condition from an unknown one. The empty entry must stay, as it keeps "Cerco - precerco" at
// index 2.
constexpr const char* EmparejadoM1[] = {
    "", "", "Cerco - precerco", "Cerco/div - vidrio", "Cerco/div - hoja", "Hoja - cerco/div",
    "Hoja - vidrio", "Cerco - hoja recta", "Cerco - hoja inglete", "Hoja - cerco recto",
    "Hoja - cerco inglete"};
constexpr TextoForma EmparejadoF[] = {Forma<dpaseHojasConCercoInglete>(0, Emparejado0),
                                      Forma<dpaseHojasConCercoInglete>(-1, EmparejadoM1)};

// Holds 21 entries for values 0 to 20. As in Emparejado0, value 1 is the visible "..." and value 0
// is empty.
constexpr const char* Mecanismo0[] = {
    "", "...", "Bisagra hoja-cerco", "Bisagra hoja-cerco normal", "Bisagra hoja-cerco 3 o 4 hojas",
    "Bisagra hoja-cerco oscilo primaria", "Bisagra hoja-cerco oscilo secundaria",
    "Bisagra hoja-cerco pivotante", "Bisagra hoja-cerco vaivén", "Bisagra hoja-cerco plegable",
    "Bisagra hoja-hoja", "Contrabisagra cerco", "Maneta hoja", "Maneta hoja lateral",
    "Maneta hoja central", "Contramaneta hoja", "Contramaneta cerco", "Mecanismo oscilo",
    "Mecanismo oscilo a izquierdas", "Mecanismo oscilo a derechas", "Inversora"};
// Values 2 to 9 drop the "-cerco" of the long wording: value 4 is "Bisagra hoja-cerco 3 o 4 hojas"
// there and "Bisagra hoja 3 o 4" here. Value 10 keeps "Bisagra hoja-hoja" in both, which is what
// sets it apart from them.
constexpr const char* MecanismoM1[] = {
    "", "", "Bisagra hoja", "Bisagra hoja normal", "Bisagra hoja 3 o 4", "Bisagra hoja 1ª oscilo",
    "Bisagra hoja 2ª oscilo", "Bisagra hoja pivotante", "Bisagra hoja vaivén",
    "Bisagra hoja plegable", "Bisagra hoja-hoja", "Contrabisagra cerco", "Maneta hoja",
    "Maneta hoja lateral", "Maneta hoja central", "Contramaneta hoja", "Contramaneta cerco",
    "Mecanismo oscilo", "Mecanismo oscilo izq", "Mecanismo oscilo der", "Inversora"};
constexpr TextoForma MecanismoF[] = {Forma<dpasmInversora>(0, Mecanismo0),
                                     Forma<dpasmInversora>(-1, MecanismoM1)};

// The two right-angle cases differ in who limits whom: in value 6 (90) our side is the limit of
// the other, in value 7 (0) the other limits us.
constexpr const char* Caso0[] = {"",
                                 "Acoplamiento con perfiles",
                                 "Acoplamiento con vidrios/paneles",
                                 "Acoplamiento con lamas",
                                 "Acoplamiento con frailero",
                                 "Acoplamiento con cajones",
                                 "Cortes en angulo recto 90 (somos el límite del otro)",
                                 "Cortes en angulo recto 0 (nos limita el otro)",
                                 "Cortes en paralelo",
                                 "Cortes en inglete",
                                 "Comienzo del vano",
                                 "Comienzo del cajón",
                                 "Punto medio travesaño asimétrico"};
// The point case has no Forma -1, so asking for it returns an empty string.
constexpr TextoForma CasoF[] = {Forma<dptcPuntoMedio>(0, Caso0)};

// Texts of language set 200: Forma 0 and Forma -1 (or the Forma named).
constexpr TextoIdioma Canal16I[] = {{0, IdiomaRef{200, 621}}, {-1, IdiomaRef{200, 622}}};
constexpr TextoIdioma AperturaI[] = {{0, IdiomaRef{200, 491}}, {-1, IdiomaRef{200, 492}}};
constexpr TextoIdioma LadoI[] = {{0, IdiomaRef{200, 471}}, {-1, IdiomaRef{200, 472}}};
constexpr TextoIdioma XUnidadesI[] = {{0, IdiomaRef{200, 441}}, {-1, IdiomaRef{200, 442}}};
constexpr TextoIdioma TipoCierreI[] = {{0, IdiomaRef{200, 461}}, {-1, IdiomaRef{200, 462}}};
constexpr TextoIdioma SelladoI[] = {{0, IdiomaRef{200, 451}}, {-1, IdiomaRef{200, 452}}};
constexpr TextoIdioma JuntaCentralI[] = {{0, IdiomaRef{200, 531}}, {-1, IdiomaRef{200, 532}}};
constexpr TextoIdioma CalidadI[] = {{0, IdiomaRef{200, 581}}, {-1, IdiomaRef{200, 582}}};
constexpr TextoIdioma MicroventilacionI[] = {{0, IdiomaRef{200, 811}}, {-1, IdiomaRef{200, 812}}};
// Registered for Forma 0 alone; a request with Forma -1 finds no entry and returns an empty
// string.
constexpr TextoIdioma RecomendadoI[] = {{0, IdiomaRef{200, 401}}};
constexpr TextoIdioma PuntoCorteI[] = {{0, IdiomaRef{200, 151}}, {-1, IdiomaRef{200, 152}}};
constexpr TextoIdioma PuntoLadoI[] = {{0, IdiomaRef{200, 541}}, {-1, IdiomaRef{200, 542}}};
// The second wording is filed under Forma 15, not -1. A caller has to pass 15 to reach text 182,
// and gets an empty string for -1.
constexpr TextoIdioma AccTipoI[] = {{0, IdiomaRef{200, 181}}, {15, IdiomaRef{200, 182}}};
constexpr TextoIdioma AccUnidadI[] = {{0, IdiomaRef{200, 191}}, {6, IdiomaRef{200, 192}}};

// The second field is the highest ordinal, not the count: Texto turns away anything above it
// before it indexes an array. The closing false concerns value 0 of language texts and has no
// effect here, since the record has no language references.
const EnumTextos eTipo{"TDatosPerfilAccesorio_Tipo", dpatTipoExtendido, TipoF, {}, false};
const EnumTextos eMaestro{"TDatosPerfilAccesorio_TipoMaestro", dpatmTipoExtendido, MaestroF, {},
                          false};
const EnumTextos eEmparejado{"TDatosPerfilAccesorio_SiEmparejado", dpaseHojasConCercoInglete,
                             EmparejadoF, {}, false};
const EnumTextos eMecanismo{"TDatosPerfilAccesorio_SiMecanismo", dpasmInversora, MecanismoF, {},
                            false};
const EnumTextos eCanal16{"TDatosPerfilAccesorio_SiCanal16", dpascAmbos, {}, Canal16I, true};
const EnumTextos eApertura{"TDatosPerfilAccesorio_SiApertura", dpasaAbiVaiven, {}, AperturaI, true};
const EnumTextos eLado{"TDatosPerfilAccesorio_SiLado", dpaslCentralSinCierre1, {}, LadoI, true};
const EnumTextos eXUnidades{"TDatosPerfilAccesorio_SiXUnidades", dpasxCadaUnionHojas, {},
                            XUnidadesI, true};
const EnumTextos eTipoCierre{"TDatosPerfilAccesorio_SiTipoCierre", dpastSinCerradura, {},
                             TipoCierreI, true};
const EnumTextos eSellado{"TDatosPerfilAccesorio_SiSellado", dpassSelladoSilicona, {}, SelladoI,
                          true};
const EnumTextos eJuntaCentral{"TDatosPerfilAccesorio_SiJuntaCentral", dpasjSinAngulo, {},
                               JuntaCentralI, true};
const EnumTextos eCalidad{"TDatosPerfilAccesorio_SiCalidad", dpasdAlta, {}, CalidadI, true};
const EnumTextos eMicroventilacion{"TDatosPerfilAccesorio_SiMicroventilacion",
                                   dpasvSinMicroventilacion, {}, MicroventilacionI, true};
const EnumTextos eCaso{"TDatosPerfilPunto_Caso", dptcPuntoMedio, CasoF, {}, false};
const EnumTextos eRecomendado{"TDatosPerfilPunto_Recomendado", dptrTapajuntasRompeRotura, {},
                              RecomendadoI, true};
const EnumTextos ePuntoCorte{"TDatosPerfilPunto_SiCorte", dptsc4590, {}, PuntoCorteI, true};
const EnumTextos ePuntoLado{"TDatosPerfilPunto_SiLado", dptslAntesGuia, {}, PuntoLadoI, true};
const EnumTextos eAccTipo{"TDatosAccesorio_Tipo", datDesague, {}, AccTipoI, true};
const EnumTextos eAccUnidad{"TDatosAccesorio_Unidad", dauMetrosCuadrados, {}, AccUnidadI, true};

// Holds all 19 records above, in the order of their definition. Add a new record here as well: its
// own functions take it from the macro line and would not show that it is absent from
// Enumeraciones().
const EnumTextos* const Todas[] = {
    &eTipo, &eMaestro, &eEmparejado, &eMecanismo, &eCanal16, &eApertura, &eLado,
    &eXUnidades, &eTipoCierre, &eSellado, &eJuntaCentral, &eCalidad, &eMicroventilacion,
    &eCaso, &eRecomendado, &ePuntoCorte, &ePuntoLado, &eAccTipo, &eAccUnidad};

} // namespace

// The span looks at a static array, so it stays valid after the return. Enumeraciones() copies the
// pointers on its first call.
std::span<const EnumTextos* const> detail::EnumeracionesAccesorios() { return Todas; }

// Each line pairs a function name prefix and an enum type with the record that supplies the texts;
// the header declares the matching _Texto and _LlenaCombo. The record must be the one for that
// very enum, because its last value and texts are applied to the bare ordinal.
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_Tipo, TDatosPerfilAccesorio_Tipo, eTipo)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_TipoMaestro, TDatosPerfilAccesorio_TipoMaestro, eMaestro)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiEmparejado, TDatosPerfilAccesorio_SiEmparejado,
                        eEmparejado)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiMecanismo, TDatosPerfilAccesorio_SiMecanismo,
                        eMecanismo)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiCanal16, TDatosPerfilAccesorio_SiCanal16, eCanal16)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiApertura, TDatosPerfilAccesorio_SiApertura, eApertura)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiLado, TDatosPerfilAccesorio_SiLado, eLado)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiXUnidades, TDatosPerfilAccesorio_SiXUnidades,
                        eXUnidades)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiTipoCierre, TDatosPerfilAccesorio_SiTipoCierre,
                        eTipoCierre)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiSellado, TDatosPerfilAccesorio_SiSellado, eSellado)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiJuntaCentral, TDatosPerfilAccesorio_SiJuntaCentral,
                        eJuntaCentral)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiCalidad, TDatosPerfilAccesorio_SiCalidad, eCalidad)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilAccesorio_SiMicroventilacion,
                        TDatosPerfilAccesorio_SiMicroventilacion, eMicroventilacion)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPunto_Caso, TDatosPerfilPunto_Caso, eCaso)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPunto_Recomendado, TDatosPerfilPunto_Recomendado, eRecomendado)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPunto_SiCorte, TDatosPerfilPunto_SiCorte, ePuntoCorte)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPunto_SiLado, TDatosPerfilPunto_SiLado, ePuntoLado)
TALVEX_DATOS_ENUM_TEXTS(DatosAccesorio_Tipo, TDatosAccesorio_Tipo, eAccTipo)
TALVEX_DATOS_ENUM_TEXTS(DatosAccesorio_Unidad, TDatosAccesorio_Unidad, eAccUnidad)

} // namespace talvex::Datos
