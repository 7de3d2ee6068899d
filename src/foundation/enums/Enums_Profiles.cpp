/*
 * Supplies the Spanish texts that show profile properties and the conditions under which a profile
 * is used or paired with another. For each enumeration one or more string arrays, one per Forma,
 * are indexed by ordinal, wrapped by Forma<> with a length check, and gathered in an EnumTextos.
 * The generated functions at the end pass these tables to the shared routines, and Todas exposes
 * them for enumeration. No language table is involved, so the wording is fixed in the program.
 * Arrays of one enumeration must stay aligned entry by entry, as the compiler checks their length
 * but not their order.
 */
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Tables.h"

namespace talvex::Datos {

using detail::EnumTextos;
using detail::Forma;
using detail::TextoForma;

namespace {

// Entry 0 is the empty text of "not set"; the real materials start at 1.
constexpr const char* Material0[] = {"", "Alumino", "Hierro", "Acero", "PVC", "Madera",
                                     "Madera-aluminio", "Otros"};
constexpr TextoForma MaterialF[] = {Forma<dpmOtros>(0, Material0)};

// Upper case marks the primary uses (1..9), mixed case the secondary ones (10..15). The case
// carries meaning: "TAPAJUNTAS" is 2 and "Tapajuntas" is 10, so changing it would make the two
// look alike.
constexpr const char* Utilizacion0[] = {
    "", "PRECERCO", "TAPAJUNTAS", "GUIA PERSIANA", "VIERTEAGUAS/RECOGEVAHOS", "CERCO", "DIVISOR",
    "HOJA", "JUNQUILLO", "ACOPLE", "Tapajuntas", "Guia persiana", "Vierteaguas/recogevahos",
    "Acople", "Inversora", "Pletina cremona"};
// At most 10 characters per text; "VIERT/RECO" fills the limit exactly.
constexpr const char* Utilizacion10[] = {
    "", "PRECERCO", "TAPAJUNTAS", "GUIA", "VIERT/RECO", "CERCO", "DIVISOR", "HOJA", "JUNQUILLO",
    "ACOPLE", "Tapajuntas", "Guia", "Viert/reco", "Acople", "Inversora", "Pletina"};
// Differs from the 10-character set just at ordinals 4 and 12, where the extra room allows
// "VIERT/RECOGEV", exactly 13 characters.
constexpr const char* Utilizacion13[] = {
    "", "PRECERCO", "TAPAJUNTAS", "GUIA", "VIERT/RECOGEV", "CERCO", "DIVISOR", "HOJA", "JUNQUILLO",
    "ACOPLE", "Tapajuntas", "Guia", "Viert/recogev", "Acople", "Inversora", "Pletina"};
// Each entry is found by its exact number: Forma 12 matches neither 10 nor 13 and gives an empty
// text.
constexpr TextoForma UtilizacionF[] = {Forma<dpuSecPletina>(0, Utilizacion0),
                                       Forma<dpuSecPletina>(10, Utilizacion10),
                                       Forma<dpuSecPletina>(13, Utilizacion13)};

// Repeats entries 1..9 of Utilizacion0 under the same ordinals. A wording changed in one array
// must be changed in the other to keep both lists alike.
constexpr const char* Primaria0[] = {"", "PRECERCO", "TAPAJUNTAS", "GUIA PERSIANA",
                                     "VIERTEAGUAS/RECOGEVAHOS", "CERCO", "DIVISOR", "HOJA",
                                     "JUNQUILLO", "ACOPLE"};
constexpr TextoForma PrimariaF[] = {Forma<dpupPriAcople>(0, Primaria0)};

// Repeats entries 10..15 of Utilizacion0, renumbered from 1: "Acople" is 4 here and 13 there. The
// ordinals therefore differ by 9 and can't be exchanged without that shift.
constexpr const char* Secundaria0[] = {"", "Tapajuntas", "Guia persiana", "Vierteaguas/recogevahos",
                                       "Acople", "Inversora", "Pletina cremona"};
constexpr TextoForma SecundariaF[] = {Forma<dpusSecPletina>(0, Secundaria0)};

// Ordinal 1 is a real value shown as "...", distinct from 0, which has no text at all.
constexpr const char* Giro0[] = {"", "...", "Horizontal", "Vertical", "Horizontal+vertical"};
// The "..." value is blank in the short form, so here 0 and 1 look the same; the caller has to
// look at the value to tell them apart.
constexpr const char* Giro2[] = {"", "", "H", "V", "HV"};
constexpr TextoForma GiroF[] = {Forma<dpgHorizontalVertical>(0, Giro0),
                                Forma<dpgHorizontalVertical>(2, Giro2)};

constexpr const char* Acabado0[] = {"", "...", "Interno", "Externo", "Madera"};
// Three letters at most, with ordinal 1 left blank as in Giro2.
constexpr const char* Acabado3[] = {"", "", "Int", "Ext", "Mad"};
constexpr TextoForma AcabadoF[] = {Forma<dptaMadera>(0, Acabado0), Forma<dptaMadera>(3, Acabado3)};

// Here ordinal 1 is a real angle, 0º, and not the "..." entry that many of the other lists have.
// The degree sign is outside ASCII, so the texts must stay UTF-8.
constexpr const char* Corte0[] = {"", "0º", "45º", "90º", "90º-90º", "135º"};
constexpr TextoForma CorteF[] = {Forma<dpc135>(0, Corte0)};

// From 5 to 20 the entries come in pairs, odd for inward and even for outward opening. The numbers
// before "h." are the leaf counts covered; tilting ("oscilo") occurs just in inward entries, so 5
// mentions it and its partner 6 does not.
constexpr const char* UsaApertura0[] = {
    "", "...", "Hoja corredera", "Hoja abisagrada", "Hoja abisagrada apertura interior/exterior",
    "Hoja abisagrada apertura interior (lateral 1/2/3/4h. + horizontal 1h. + plegable Xh. + oscilo 1/2h.)",
    "Hoja abisagrada apertura exterior (lateral 1/2/3/4h. + horizontal 1h. + plegable Xh.)",
    "Hoja abisagrada apertura interior (lateral 1/2/3/4h. + horizontal 1h.)",
    "Hoja abisagrada apertura exterior (lateral 1/2/3/4h. + horizontal 1h.)",
    "Hoja abisagrada apertura interior (lateral 1/2/3/4h.)",
    "Hoja abisagrada apertura exterior (lateral 1/2/3/4h.)",
    "Hoja abisagrada apertura interior (lateral 1/2h. + horizontal 1h. + oscilo 1/2h.)",
    "Hoja abisagrada apertura exterior (lateral 1/2h. + horizontal 1h.)",
    "Hoja abisagrada apertura interior (lateral 1/2h. + horizontal abajo 1h. + oscilo 1/2h.)",
    "Hoja abisagrada apertura exterior (lateral 1/2h. + horizontal abajo 1h.)",
    "Hoja abisagrada apertura interior (lateral 1/2h.)",
    "Hoja abisagrada apertura exterior (lateral 1/2h.)",
    "Hoja abisagrada apertura interior (lateral 1h. + horizontal 1h. + oscilo 1h.)",
    "Hoja abisagrada apertura exterior (lateral 1h. + horizontal 1h.)",
    "Hoja abisagrada apertura interior (plegable Xh)",
    "Hoja abisagrada apertura exterior (plegable Xh)", "Hoja abisagrada pivotante",
    "Hoja abisagrada de vaivén"};
// Condenses the long texts: L lateral, H horizontal, HAb horizontal at the bottom, P folding, O
// tilting, followed by the leaf counts. Ordinal 11, "lateral 1/2h. + horizontal 1h. + oscilo
// 1/2h.", becomes "L12 H1 O12". Folding is written P1 although the long text says Xh.
constexpr const char* UsaAperturaM1[] = {
    "", "", "H.corredera", "H.abisagrada", "H.abis. ap.int./ext.", "H.abis. ap.int. L1234 H1 P1 O12",
    "H.abis. ap.ext. L1234 H1 P1", "H.abis. ap.int. L1234 H1", "H.abis. ap.ext. L1234 H1",
    "H.abis. ap.int. L1234", "H.abis. ap.ext. L1234", "H.abis. ap.int. L12 H1 O12",
    "H.abis. ap.ext. L12 H1", "H.abis. ap.int. L12 HAb1 O12", "H.abis. ap.ext. L12 HAb1",
    "H.abis. ap.int. L12", "H.abis. ap.ext. L12", "H.abis. ap.int. L1 H1 O1", "H.abis. ap.ext. L1 H1",
    "H.abis. ap.int. P1", "H.abis. ap.ext. P1", "H.abis. pivotante", "H.abis. vaivén"};
// Forma -1 is a table key like any other, not a length: it selects the short form for lists of
// conditions.
constexpr TextoForma UsaAperturaF[] = {Forma<dpusaHojaAbiVaiven>(0, UsaApertura0),
                                       Forma<dpusaHojaAbiVaiven>(-1, UsaAperturaM1)};

// The exceptions (16..19) do not follow the order of the cases they negate (12..15). "Central en
// inversora" is 14 and its exception 16, but "Central con cierre" is 12 and its exception 18, so
// no fixed offset links them.
constexpr const char* UsaLado0[] = {
    "", "...", "Horizontal", "Vertical", "Superior", "Inferior", "Izquierdo", "Derecho", "Lateral",
    "Lateral horizontal", "Lateral vertical", "Central", "Central con cierre", "Central sin cierre",
    "Central en inversora", "Central en maneta", "Excepto en central de inversora",
    "Excepto en central de maneta", "Excepto en central con cierre", "Excepto en central sin cierre"};
// Same order as UsaLado0, including the changed order of the exceptions: "Ex.cent.inver" at 16
// belongs to "Central inver" at 14.
constexpr const char* UsaLadoM1[] = {
    "", "", "Horizontal", "Vertical", "Superior", "Inferior", "Izquierdo", "Derecho", "Lateral",
    "Lateral horz.", "Lateral vert.", "Central", "Central c.cie", "Central s.cie", "Central inver",
    "Central manet", "Ex.cent.inver", "Ex.cent.manet", "Ex.cent.c.cie", "Ex.cent.s.cie"};
constexpr TextoForma UsaLadoF[] = {Forma<dpuslExceptoCentralSinCierre>(0, UsaLado0),
                                   Forma<dpuslExceptoCentralSinCierre>(-1, UsaLadoM1)};

// Two blocks of seven: preferred cuts at 2..8 and mandatory ones at 9..15, so the mandatory form
// is the preferred ordinal plus 7. "Preferible recto 0º" is 4 and "Solo recto 0º" is 11.
constexpr const char* Cortes0[] = {
    "", "...", "Preferible inglete", "Preferible recto", "Preferible recto 0º",
    "Preferible recto 90º", "Preferible recto 90º/90º", "Preferible recto hor.90º / ver.0º",
    "Preferible recto hor.0º / ver.90º", "Solo inglete", "Solo recto", "Solo recto 0º",
    "Solo recto 90º", "Solo recto 90º/90º", "Solo recto hor.90º / ver.0º",
    "Solo recto hor.0º / ver.90º"};
// Mitre is written 45 and straight 0/90; H and V give the angle of the horizontal and the vertical
// piece. Unlike most short forms here, ordinal 1 keeps its "..." and so stays visible.
constexpr const char* CortesM1[] = {"", "...", "Pref.45", "Pref.0/90", "Pref.0", "Pref.90",
                                    "Pref.90-90", "Pref.H90V0", "Pref.H0V90", "Solo 45",
                                    "Solo 0/90", "Solo 0", "Solo 90", "Solo 90-90", "Solo H90V0",
                                    "Solo H0V90"};
constexpr TextoForma CortesF[] = {Forma<dpuc_SoloH0V90>(0, Cortes0),
                                  Forma<dpuc_SoloH0V90>(-1, CortesM1)};

// All three values carry a text, with no "..." entry: 1 means the same cut, 2 straight and 3
// mitre.
constexpr const char* CopiarCorte0[] = {"", "Igual", "Recto 0º", "Inglete 45º"};
// Ordinal 2 is shown as "0" and ordinal 3 as "45". These are angles, not the stored numbers.
constexpr const char* CopiarCorteM1[] = {"", "=", "0", "45"};
constexpr TextoForma CopiarCorteF[] = {Forma<dppcc45>(0, CopiarCorte0),
                                       Forma<dppcc45>(-1, CopiarCorteM1)};

// The pairs have a direction: "Cerco con hoja" (4) and "Hoja con cerco" (5) are separate values,
// so swapping the two profiles calls for a different ordinal.
constexpr const char* PpEmparejado0[] = {
    "", "...", "Cerco con precerco", "Cerco con junquillo", "Cerco con hoja", "Hoja con cerco",
    "Hoja con junquillo", "Junquillo con cerco", "Junquillo con hoja", "TDivisoria con junquillo",
    "TDivisoria con hoja", "TDivisoria con cerco"};
// The first name before the hyphen is the first profile of the pair, as in the long text: 9 is
// "TDiv-junqu".
constexpr const char* PpEmparejadoM1[] = {"", "", "Cerco-prec", "Cerco-junq", "Cerco-hoja",
                                          "Hoja-cerco", "Hoja-junqu", "Junq-cerco", "Junq-hoja",
                                          "TDiv-junqu", "TDiv-hoja", "TDiv-cerco"};
constexpr TextoForma PpEmparejadoF[] = {Forma<dppseDivisorCCerco>(0, PpEmparejado0),
                                        Forma<dppseDivisorCCerco>(-1, PpEmparejadoM1)};

// Entries 2 and 3 are both the leaf hinge; the word in brackets, frame or leaf, is what separates
// them.
constexpr const char* PpMecanismo0[] = {
    "", "...", "Bisagra hoja (cerco)", "Bisagra hoja (hoja)", "Bisagra cerco", "Maneta hoja",
    "Contramaneta hoja", "Contramaneta cerco", "Bisagra hoja oscilo", "Bisagra contrahoja oscilo",
    "Mecanismo oscilo", "Inversora"};
// Ordinals 2, 3, 8 and 9 all begin "Bisag.Ho" and differ in the last two letters alone, so cutting
// these texts any shorter would make them identical.
constexpr const char* PpMecanismoM1[] = {"", "", "Bisag.HoCe", "Bisag.HoHo", "Bisag.cerc",
                                         "Maneta hoj", "C.Man.hoja", "C.Man.cerc", "Bisag.HoOs",
                                         "Bisag.HoCo", "Mecan.osci", "Inversora"};
constexpr TextoForma PpMecanismoF[] = {Forma<dppsmHojaInversora>(0, PpMecanismo0),
                                       Forma<dppsmHojaInversora>(-1, PpMecanismoM1)};

// The side-hung entries (3..11) and the tilt-and-turn ones (12..20) run in parallel nine apart: no
// side, left, right, each as general, primary and secondary leaf. "Batiente izq. hoja primaria" is
// 7, its tilt-and-turn version 16. The mixed group 21..23 exists for the secondary leaf alone.
constexpr const char* PpApertura0[] = {
    "", "...", "Corredera", "Batiente", "Batiente hoja primaria", "Batiente hoja secundaria",
    "Batiente izq.", "Batiente izq. hoja primaria", "Batiente izq. hoja secundaria",
    "Batiente der.", "Batiente der. hoja primaria", "Batiente der. hoja secundaria",
    "Oscilobatiente", "Oscilobatiente hoja primaria", "Oscilobatiente hoja secundaria",
    "Oscilobatiente izq.", "Oscilobatiente izq. hoja primaria",
    "Oscilobatiente izq. hoja secundaria", "Oscilobatiente der.",
    "Oscilobatiente der. hoja primaria", "Oscilobatiente der. hoja secundaria",
    "Batiente/oscilo hoja secundaria", "Batiente/oscilo izq. hoja secundaria",
    "Batiente/oscilo der. hoja secundaria", "Pivotante", "Vaiven", "Acordeón"};
// Primary and secondary leaf become "1ª hoja" and "2ª hoja", and the side moves to the end of the
// text; the ordinals are those of the long form.
constexpr const char* PpAperturaM1[] = {
    "", "", "Corredera", "Batiente", "Batiente 1ª hoja", "Batiente 2ª hoja", "Batiente izq.",
    "Batiente 1ª hoja izq.", "Batiente 2ª hoja izq.", "Batiente der.", "Batiente 1ª hoja der.",
    "Batiente 2ª hoja der.", "Oscilobatiente", "Oscilob. 1ª hoja", "Oscilob. 2ª hoja",
    "Oscilob. izq.", "Oscilob. 1ª hoja izq.", "Oscilob. 2ª hoja izq.", "Oscilob. der.",
    "Oscilob. 1ª hoja der.", "Oscilob. 2ª hoja der.", "Bat./osc. 2ª hoja",
    "Bat./osc. 2ª hoja izq.", "Bat./osc. 2ª hoja der.", "Pivotante", "Vaiven", "Acordeon"};
// The last constant is dppsaPlegable although its text reads "Acordeón"; what counts for the
// length check is its ordinal, 26.
constexpr TextoForma PpAperturaF[] = {Forma<dppsaPlegable>(0, PpApertura0),
                                      Forma<dppsaPlegable>(-1, PpAperturaM1)};

// Agrees with UsaLado0 up to ordinal 13 and then parts: 14 is "Central con cierre 1" here and
// "Central en inversora" there. The two enumerations must not share a table or be cast into each
// other.
constexpr const char* PpLado0[] = {
    "", "...", "Horizontal", "Vertical", "Superior", "Inferior", "Izquierdo", "Derecho", "Lateral",
    "Lateral horizontal", "Lateral vertical", "Central", "Central con cierre", "Central sin cierre",
    "Central con cierre 1", "Central sin cierre 1"};
// Shortens just the lock entries, 12..15; the lateral ones stay in full, unlike in UsaLadoM1.
constexpr const char* PpLadoM1[] = {
    "", "", "Horizontal", "Vertical", "Superior", "Inferior", "Izquierdo", "Derecho", "Lateral",
    "Lateral horizontal", "Lateral vertical", "Central", "Central c.cierre", "Central s.cierre",
    "Central c.cierre 1", "Central s.cierre 1"};
constexpr TextoForma PpLadoF[] = {Forma<dppslCentralSinCierre1>(0, PpLado0),
                                  Forma<dppslCentralSinCierre1>(-1, PpLadoM1)};

// 2 is with a lock and 3 without, so the value can't be read as a yes/no flag where zero means no.
constexpr const char* PpCierre0[] = {"", "...", "Con cerradura", "Sin cerradura"};
constexpr const char* PpCierreM1[] = {"", "", "Con cerrad", "Sin cerrad"};
constexpr TextoForma PpCierreF[] = {Forma<dppstSinCerradura>(0, PpCierre0),
                                    Forma<dppstSinCerradura>(-1, PpCierreM1)};

constexpr const char* PpCalidad0[] = {"", "...", "Normal", "Alta"};
// Equals the long form except for ordinal 1, which is blank here. The array is still needed, since
// Forma -1 finds no text without an entry of its own.
constexpr const char* PpCalidadM1[] = {"", "", "Normal", "Alta"};
constexpr TextoForma PpCalidadF[] = {Forma<dppsdAlta>(0, PpCalidad0),
                                     Forma<dppsdAlta>(-1, PpCalidadM1)};

// 90º comes before 45º (ordinals 2 and 3), the reverse of Corte0, where 45º is 2 and 90º is 3.
// Entry 4 covers both mixed orders.
constexpr const char* PpCorte0[] = {"", "...", "Ambos a 90º", "Ambos a 45º", "45/90 o 90/45"};
constexpr const char* PpCorteM1[] = {"", "", "90", "45", "45-90"};
constexpr TextoForma PpCorteF[] = {Forma<dppsc4590>(0, PpCorte0), Forma<dppsc4590>(-1, PpCorteM1)};

// The empty braces are the language texts, which none of these tables use. The last ordinal is
// given here and again in each Forma<>; the length check looks at the latter alone, so keep the
// two equal when an enumerator is added.
const EnumTextos eMaterial{"TDatosPerfil_Material", dpmOtros, MaterialF, {}, false};
const EnumTextos eUtilizacion{"TDatosPerfil_Utilizacion", dpuSecPletina, UtilizacionF, {}, false};
const EnumTextos ePrimaria{"TDatosPerfil_UtilizacionPrimaria", dpupPriAcople, PrimariaF, {}, false};
const EnumTextos eSecundaria{"TDatosPerfil_UtilizacionSecundaria", dpusSecPletina, SecundariaF, {},
                             false};
const EnumTextos eGiro{"TDatosPerfil_Giro", dpgHorizontalVertical, GiroF, {}, false};
const EnumTextos eAcabado{"TDatosPerfil_TipoAcabado", dptaMadera, AcabadoF, {}, false};
const EnumTextos eCorte{"TDatosPerfil_Corte", dpc135, CorteF, {}, false};
// The condition tables, from here on, pair Forma 0 with -1; no abbreviation by length exists for
// them.
const EnumTextos eUsaApertura{"TDatosPerfil_Utilizacion_SiApertura", dpusaHojaAbiVaiven,
                              UsaAperturaF, {}, false};
const EnumTextos eUsaLado{"TDatosPerfil_Utilizacion_SiLado", dpuslExceptoCentralSinCierre, UsaLadoF,
                          {}, false};
const EnumTextos eCortes{"TDatosPerfil_Utilizacion_Cortes", dpuc_SoloH0V90, CortesF, {}, false};
const EnumTextos eCopiarCorte{"TDatosPerfilPerfil_CopiarCorte", dppcc45, CopiarCorteF, {}, false};
const EnumTextos ePpEmparejado{"TDatosPerfilPerfil_SiEmparejado", dppseDivisorCCerco, PpEmparejadoF,
                               {}, false};
const EnumTextos ePpMecanismo{"TDatosPerfilPerfil_SiMecanismo", dppsmHojaInversora, PpMecanismoF, {},
                              false};
const EnumTextos ePpApertura{"TDatosPerfilPerfil_SiApertura", dppsaPlegable, PpAperturaF, {}, false};
const EnumTextos ePpLado{"TDatosPerfilPerfil_SiLado", dppslCentralSinCierre1, PpLadoF, {}, false};
const EnumTextos ePpCierre{"TDatosPerfilPerfil_SiTipoCierre", dppstSinCerradura, PpCierreF, {},
                           false};
const EnumTextos ePpCalidad{"TDatosPerfilPerfil_SiCalidad", dppsdAlta, PpCalidadF, {}, false};
const EnumTextos ePpCorte{"TDatosPerfilPerfil_SiCorte", dppsc4590, PpCorteF, {}, false};

// Kept by hand: a new table must be added here too, or code that walks all enumerations will miss
// it, with no error from the compiler.
const EnumTextos* const Todas[] = {
    &eMaterial, &eUtilizacion, &ePrimaria, &eSecundaria, &eGiro, &eAcabado,
    &eCorte, &eUsaApertura, &eUsaLado, &eCortes, &eCopiarCorte, &ePpEmparejado,
    &ePpMecanismo, &ePpApertura, &ePpLado, &ePpCierre, &ePpCalidad, &ePpCorte};

} // namespace

// Hands out a view of the static array, not a copy, so the caller has nothing to free.
std::span<const EnumTextos* const> detail::EnumeracionesPerfiles() { return Todas; }

// Each line ties a function name prefix and its type to one table. A wrong table would still
// compile, because every table has the same type EnumTextos, so check the third argument when
// copying a line.
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_Material, TDatosPerfil_Material, eMaterial)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_Utilizacion, TDatosPerfil_Utilizacion, eUtilizacion)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_UtilizacionPrimaria, TDatosPerfil_UtilizacionPrimaria, ePrimaria)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_UtilizacionSecundaria, TDatosPerfil_UtilizacionSecundaria, eSecundaria)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_Giro, TDatosPerfil_Giro, eGiro)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_TipoAcabado, TDatosPerfil_TipoAcabado, eAcabado)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_Corte, TDatosPerfil_Corte, eCorte)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_Utilizacion_SiApertura, TDatosPerfil_Utilizacion_SiApertura, eUsaApertura)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_Utilizacion_SiLado, TDatosPerfil_Utilizacion_SiLado, eUsaLado)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfil_Utilizacion_Cortes, TDatosPerfil_Utilizacion_Cortes, eCortes)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPerfil_CopiarCorte, TDatosPerfilPerfil_CopiarCorte, eCopiarCorte)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPerfil_SiEmparejado, TDatosPerfilPerfil_SiEmparejado, ePpEmparejado)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPerfil_SiMecanismo, TDatosPerfilPerfil_SiMecanismo, ePpMecanismo)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPerfil_SiApertura, TDatosPerfilPerfil_SiApertura, ePpApertura)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPerfil_SiLado, TDatosPerfilPerfil_SiLado, ePpLado)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPerfil_SiTipoCierre, TDatosPerfilPerfil_SiTipoCierre, ePpCierre)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPerfil_SiCalidad, TDatosPerfilPerfil_SiCalidad, ePpCalidad)
TALVEX_DATOS_ENUM_TEXTS(DatosPerfilPerfil_SiCorte, TDatosPerfilPerfil_SiCorte, ePpCorte)

} // namespace talvex::Datos
