/*
 * Holds the display texts of the structure enumerations and defines the routines that hand them
 * out. Each text array is indexed by the numeric value of its enumeration, and a TextoForma entry
 * ties an array to one Forma number. An EnumTextos descriptor joins those entries with the last
 * value of the enumeration, and the macros at the end turn each descriptor into a _Texto routine
 * and, for some, a _LlenaCombo routine. The descriptors are also handed out together as a span.
 */
#include "foundation/enums/Enums_Structure.h"
#include "foundation/enums/Enums_Tables.h"

namespace talvex::Datos {

using detail::EnumTextos;
using detail::Forma;
using detail::TextoForma;

namespace {

// The position is the enumeration value: 0 is the unknown value with an empty text, 1 is
// deca_Normal, 2 is deca_Alta. Moving an entry without moving its enumerator would show the text
// of another value.
constexpr const char* Calidad0[] = {"", "Normal", "Alta"};
// The template argument is the last value of the enumeration and has to move when a value is
// appended; the number is the Forma these texts answer to.
constexpr TextoForma CalidadF[] = {Forma<deca_Alta>(0, Calidad0)};

constexpr const char* Canal160[] = {"", "No usar", "Usar de atornillar", "Usar de pletina"};
constexpr TextoForma Canal16F[] = {Forma<dec16_IncluirDePletina>(0, Canal160)};

constexpr const char* Cerradura0[] = {"", "Con cerradura", "Sin cerradura"};
constexpr TextoForma CerraduraF[] = {Forma<dece_SinCerradura>(0, Cerradura0)};

constexpr const char* JuntaCentral0[] = {"", "Si", "No"};
constexpr TextoForma JuntaCentralF[] = {Forma<dejcSinAngulo>(0, JuntaCentral0)};

constexpr const char* Sellado0[] = {"", "Goma", "Silicona"};
// These letters are also the codes kept by older structure records, so unlike the Forma 0 texts
// they cannot be reworded freely.
constexpr const char* Sellado1[] = {"", "G", "S"};
constexpr TextoForma SelladoF[] = {Forma<desSilicona>(0, Sellado0), Forma<desSilicona>(1, Sellado1)};

constexpr const char* VidrioCantos0[] = {"", "<Normal>", "Pulidos", "Biselados"};
constexpr TextoForma VidrioCantosF[] = {Forma<devcBiselados>(0, VidrioCantos0)};

// Positions 1 to 8 follow the enumerators in order: value 7, dejCurvoHGrapa45VClipar45, gives the
// text with grapa on the horizontals and clipar on the verticals.
constexpr const char* Junquillos0[] = {"",
                                       "Rectos clipar 0/90 (horizontales largos)",
                                       "Rectos clipar 0/90 (verticales largos)",
                                       "Rectos clipar 90 (sin tocarse)",
                                       "Rectos clipar 45 (montados en hoja)",
                                       "Curvos clipar 90 (sin tocarse) + esquin.",
                                       "Curvos grapa 45",
                                       "Curvos 45 (horiz.=grapa, vertic.=clipar)",
                                       "Curvos 45 (inferior=grapa, resto=clipar)"};
constexpr TextoForma JunquillosF[] = {Forma<dejCurvoIGrapa45RClipar45>(0, Junquillos0)};

// Entries 0 to 8 repeat Junquillos0 word for word because those values are shared, so a change of
// wording belongs in both arrays. Only position 9, dejeReductor, is new.
constexpr const char* JunquillosExt0[] = {"",
                                          "Rectos clipar 0/90 (horizontales largos)",
                                          "Rectos clipar 0/90 (verticales largos)",
                                          "Rectos clipar 90 (sin tocarse)",
                                          "Rectos clipar 45 (montados en hoja)",
                                          "Curvos clipar 90 (sin tocarse) + esquin.",
                                          "Curvos grapa 45",
                                          "Curvos 45 (horiz.=grapa, vertic.=clipar)",
                                          "Curvos 45 (inferior=grapa, resto=clipar)",
                                          "Reductores"};
// Texts for Forma 16 stay within 16 characters; "RectoClip 90 HLa" uses them all.
constexpr const char* JunquillosExt16[] = {
    "", "RectoClip 90 HLa", "RectoClip 90 VLa", "RectoClip 90 sin", "RectoClip 45",
    "CurvoClip 90+esq", "CurvoGrapa 45", "Curvo 45 HGraVCl", "Curvo 45 IGraRCl", "Reductor"};
constexpr TextoForma JunquillosExtF[] = {Forma<dejeReductor>(0, JunquillosExt0),
                                         Forma<dejeReductor>(16, JunquillosExt16)};

// One entry per colour role, 1 to 22, after the empty one for deco_Unknow.
constexpr const char* Color0[] = {
    "", "Fondo", "Fondo seleccionado", "Muros", "Cajón persiana", "Paneles", "Vidrios", "Lamas",
    "Frailero", "Precerco", "Tapajuntas", "Cuia", "Vierteaguas/recogevahos", "Cerco", "Hoja",
    "Junquillo", "Acople", "Divisor", "Barrotillo", "Herrajes", "Cotas (fondo)", "Cotas (texto)",
    "Lineas"};
constexpr TextoForma ColorF[] = {Forma<deco_Lineas>(0, Color0)};

constexpr const char* PanelTipo0[] = {"", "Vidrio", "Panel", "Lama", "Vidrio+Frailero"};
// Texts for Forma 6 stay within 6 characters: "Vidrio" fits as it is, while "Vidrio+Frailero" is
// cut down to "VidFra".
constexpr const char* PanelTipo6[] = {"", "Vidrio", "Panel", "Lamas", "VidFra"};
constexpr TextoForma PanelTipoF[] = {Forma<deptVidrioFrailero>(0, PanelTipo0),
                                     Forma<deptVidrioFrailero>(6, PanelTipo6)};

constexpr const char* DesPanelTipo0[] = {"", "Vidrio", "Panel"};
// One array serves both forms, since "Vidrio" and "Panel" already fit in 6 characters.
constexpr TextoForma DesPanelTipoF[] = {Forma<dedp_Panel>(0, DesPanelTipo0),
                                        Forma<dedp_Panel>(6, DesPanelTipo0)};

// Each descriptor names the same last value as its Forma entries; the two have to change together.
const EnumTextos eCalidad{"TDatosEstructura_Calidad", deca_Alta, CalidadF, {}, false};
const EnumTextos eCanal16{"TDatosEstructura_Canal16", dec16_IncluirDePletina, Canal16F, {}, false};
const EnumTextos eCerradura{"TDatosEstructura_Cerradura", dece_SinCerradura, CerraduraF, {}, false};
const EnumTextos eJuntaCentral{"TDatosEstructura_JuntaCentral", dejcSinAngulo, JuntaCentralF, {},
                               false};
const EnumTextos eSellado{"TDatosEstructura_Sellado", desSilicona, SelladoF, {}, false};
const EnumTextos eVidrioCantos{"TDatosEstructura_VidrioCantos", devcBiselados, VidrioCantosF, {},
                               false};
const EnumTextos eJunquillos{"TDatosEstructura_Junquillos", dejCurvoIGrapa45RClipar45, JunquillosF,
                             {}, false};
const EnumTextos eJunquillosExt{"TDatosEstructura_JunquillosExt", dejeReductor, JunquillosExtF, {},
                                false};
const EnumTextos eColor{"TDatosEstructura_Color", deco_Lineas, ColorF, {}, false};
const EnumTextos ePanelTipo{"TDatosEstructura_PanelTipo", deptVidrioFrailero, PanelTipoF, {}, false};
const EnumTextos eDesPanelTipo{"TDatosEstructura_DesPanelTipo", dedp_Panel, DesPanelTipoF, {}, false};

// Holds addresses, so the descriptors must outlive it, as these namespace constants do. A
// descriptor left out here is missing from the span below.
const EnumTextos* const Todas[] = {&eCalidad, &eCanal16, &eCerradura, &eJuntaCentral,
                                   &eSellado, &eVidrioCantos, &eJunquillos, &eJunquillosExt,
                                   &eColor, &ePanelTipo, &eDesPanelTipo};

} // namespace

// The span looks at a static array, so the caller owns nothing and may keep it.
std::span<const EnumTextos* const> detail::EnumeracionesEstructura() { return Todas; }

// TALVEX_DATOS_ENUM_TEXTS also defines the combo filler; the last three enumerations use
// TALVEX_DATOS_ENUM_TEXTO because the header declares no _LlenaCombo for them.
TALVEX_DATOS_ENUM_TEXTS(DatosEstructura_Calidad, TDatosEstructura_Calidad, eCalidad)
TALVEX_DATOS_ENUM_TEXTS(DatosEstructura_Canal16, TDatosEstructura_Canal16, eCanal16)
TALVEX_DATOS_ENUM_TEXTS(DatosEstructura_Cerradura, TDatosEstructura_Cerradura, eCerradura)
TALVEX_DATOS_ENUM_TEXTS(DatosEstructura_JuntaCentral, TDatosEstructura_JuntaCentral, eJuntaCentral)
TALVEX_DATOS_ENUM_TEXTS(DatosEstructura_Sellado, TDatosEstructura_Sellado, eSellado)
TALVEX_DATOS_ENUM_TEXTS(DatosEstructura_VidrioCantos, TDatosEstructura_VidrioCantos, eVidrioCantos)
TALVEX_DATOS_ENUM_TEXTS(DatosEstructura_Junquillos, TDatosEstructura_Junquillos, eJunquillos)
TALVEX_DATOS_ENUM_TEXTS(DatosEstructura_JunquillosExt, TDatosEstructura_JunquillosExt, eJunquillosExt)
TALVEX_DATOS_ENUM_TEXTO(DatosEstructura_Color, TDatosEstructura_Color, eColor)
TALVEX_DATOS_ENUM_TEXTO(DatosEstructura_PanelTipo, TDatosEstructura_PanelTipo, ePanelTipo)
TALVEX_DATOS_ENUM_TEXTO(DatosEstructura_DesPanelTipo, TDatosEstructura_DesPanelTipo, eDesPanelTipo)

} // namespace talvex::Datos
