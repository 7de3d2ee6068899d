/*
 * Turns the ordinals of the document, article, labour and printout enumerations into display texts
 * and combo box rows. A call picks a constant EnumTextos table and hands the ordinal to the shared
 * routines in detail, which work from program-held strings or from references into the language
 * tables. Document states first choose their table by journal; the discount modes bypass
 * EnumTextos and index two plain arrays shared by headers and lines. Everything is looked up by
 * position, so the order of the texts must follow the order of the enumerators.
 */
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Tables.h"

#include <iterator>

namespace talvex::Datos {

using detail::EnumTextos;
using detail::Forma;
using detail::TextoForma;
using detail::TextoIdioma;

namespace {

constexpr TextoIdioma TipoLineaI[] = {
    {0, IdiomaRef{200, 781}}, {3, IdiomaRef{200, 782}}, {6, IdiomaRef{200, 783}}};
constexpr TextoIdioma PrioridadI[] = {
    {0, IdiomaRef{200, 731}}, {3, IdiomaRef{200, 732}}, {6, IdiomaRef{200, 733}}};
// The same state enumeration has three tables, one per journal that names its states; estadoTextos
// picks among them, so an ordinal can read differently in a quote, an order and a delivery note.
constexpr TextoIdioma EstadoPresupuestosI[] = {
    {0, IdiomaRef{200, 751}}, {3, IdiomaRef{200, 752}}, {6, IdiomaRef{200, 753}}};
constexpr TextoIdioma EstadoPedidosI[] = {
    {0, IdiomaRef{200, 761}}, {3, IdiomaRef{200, 762}}, {6, IdiomaRef{200, 763}}};
constexpr TextoIdioma EstadoAlbaranesI[] = {
    {0, IdiomaRef{200, 771}}, {3, IdiomaRef{200, 772}}, {6, IdiomaRef{200, 773}}};
// No entry for Forma 6 here: asking for it gives an empty text, not the nearest shorter one.
constexpr TextoIdioma ArticuloEstadoI[] = {{0, IdiomaRef{200, 381}}, {3, IdiomaRef{200, 382}}};
constexpr TextoIdioma MaterialExtraI[] = {{0, IdiomaRef{200, 341}}, {6, IdiomaRef{200, 342}}};
// The abbreviation is registered under 7, so callers must ask for exactly 7; 6 finds nothing.
constexpr TextoIdioma CondicionesI[] = {{0, IdiomaRef{200, 371}}, {7, IdiomaRef{200, 372}}};
// From here to LogoI there is just the full text, so any Forma but 0 comes back empty.
constexpr TextoIdioma BeneficioQueI[] = {{0, IdiomaRef{200, 641}}};
constexpr TextoIdioma BeneficioDetalleI[] = {{0, IdiomaRef{200, 841}}};
constexpr TextoIdioma DescuentoDetalleI[] = {{0, IdiomaRef{200, 831}}};
constexpr TextoIdioma DptPerfilesI[] = {{0, IdiomaRef{200, 651}}};
constexpr TextoIdioma DptOfertasI[] = {{0, IdiomaRef{200, 671}}};
constexpr TextoIdioma MoDetalleI[] = {{0, IdiomaRef{200, 821}}};
constexpr TextoIdioma MoDondeI[] = {{0, IdiomaRef{200, 801}}};
constexpr TextoIdioma MoComoI[] = {{0, IdiomaRef{200, 681}}};
constexpr TextoIdioma MoLadosI[] = {{0, IdiomaRef{200, 711}}};
constexpr TextoIdioma LogoI[] = {{0, IdiomaRef{200, 691}}};

constexpr const char* ImpresoColor0[] = {"", "B/N", "Gris", "Color"};
// Forma<dic_Color> compares the array length with dic_Color + 1 (4 entries) while compiling, so a
// forgotten text stops the build. It can't detect two texts in the wrong order.
constexpr TextoForma ImpresoColorF[] = {Forma<dic_Color>(0, ImpresoColor0)};

// Screen wording for each colour role, by ordinal: 2 is "Fondo cabecera claro". It may be reworded
// freely, unlike ColorCualNombre below, which holds identifiers.
constexpr const char* ColorCual0[] = {
    "", "Fondo", "Fondo cabecera claro", "Fondo cabecera oscuro", "Fondo ventanilla cliente",
    "Fondo columnas", "Fondo grupo", "Texto", "Texto cabecera claro", "Texto cabecera oscuro",
    "Texto ventanilla cliente", "Texto columnas", "Texto grupo", "Etiqueta",
    "Etiqueta cabecera claro", "Etiqueta cabecera oscuro", "Texto resaltado",
    "Texto resalt.cabec.claro", "Texto resalt.cabec.oscuro", "Etiqueta resaltada",
    "Etiqueta resalt.cab.claro", "Etiqueta resalt.cab.oscuro", "Lineas", "Lineas atenuadas",
    "Lineas aten.cabec.claro", "Lineas aten.cabec.oscuro", "Lineas aten.columnas"};
constexpr TextoForma ColorCualF[] = {Forma<dicc_LineasAtenuColumnas>(0, ColorCual0)};

// Name parts of the report variables, not display texts. DatosImpreso_ColorCual_Variable puts
// "Color_" before them, so changing one renames the variable the report layouts receive.
constexpr const char* ColorCualNombre[] = {
    "", "Fondo", "FondoCabeceraCla", "FondoCabeceraOsc", "FondoVentanilla", "FondoColumnas",
    "FondoGrupo", "Texto", "TextoCabeceraCla", "TextoCabeceraOsc", "TextoVentanilla",
    "TextoColumnas", "TextoGrupo", "Etiqueta", "EtiquetaCabeceraCla", "EtiquetaCabeceraOsc",
    "TextoRes", "TextoResCabeceraCla", "TextoResCabeceraOsc", "EtiquetaRes",
    "EtiquetaResCabeceraCla", "EtiquetaResCabeceraOsc", "Lineas", "LineasAtenu",
    "LineasAtenuCabeceraCla", "LineasAtenuCabeceraOsc", "LineasAtenuColumnas"};
// This array doesn't pass through Forma<>, so it needs its own length check: 27 entries for
// ordinals 0..26.
static_assert(std::size(ColorCualNombre) == dicc_LineasAtenuColumnas + 1);

// Indexed directly by ordinal: 1 is "MAT", 11 is "EST". The empty entry 0 is what gives dateUnknow
// its empty code.
constexpr const char* CodigoTipoExtendido[] = {"",    "MAT", "PER", "ACC", "VID", "PAN",
                                               "CAJ", "BAR", "JUN", "LAM", "FRA", "EST"};
static_assert(std::size(CodigoTipoExtendido) == dateEstructura + 1);

// Discount modes: long and short texts, shared by header (0..6) and line (0..5).
constexpr const char* DescuentoLargo[] = {"",
                                          "<Sin descuento>",
                                          "Único oculto",
                                          "Único visible",
                                          "Varios ocultos",
                                          "Varios visibles",
                                          "Indicado en lineas"};
// Both several-discount modes (4 and 5) shorten to "*", so hidden and visible can't be told apart
// from the short text.
constexpr const char* DescuentoCorto[] = {
    "", "<Sin descuento>", "Oculto", "Visible", "*", "*", "Indicado en lineas"};
// Sized by the header enumeration, the longer of the two. The line enumeration stops at 5 and
// leaves the last entry unused, which works as long as ordinals 1..5 mean the same in both.
static_assert(std::size(DescuentoLargo) == dpdqcIndicadoEnLineas + 1);
static_assert(std::size(DescuentoCorto) == dpdqcIndicadoEnLineas + 1);

// The fields are name, last ordinal, program texts, language texts and the value 0 flag. The last
// ordinal is written here as well as in the Clamp call of the header; adding an enumerator at the
// end means updating both.
const EnumTextos eTipoLinea{"TDatosTipoLinea", dtlOfertas, {}, TipoLineaI, false};
const EnumTextos ePrioridad{"TDatosDocumentoPrioridad", dpdAlta, {}, PrioridadI, false};
const EnumTextos eEstadoPresupuestos{"TDatosDocumentoEstado (presupuestos)", dedServido, {},
                                     EstadoPresupuestosI, false};
const EnumTextos eEstadoPedidos{"TDatosDocumentoEstado (pedidos)", dedServido, {}, EstadoPedidosI,
                                false};
const EnumTextos eEstadoAlbaranes{"TDatosDocumentoEstado (albaranes)", dedServido, {},
                                  EstadoAlbaranesI, false};
// Both text lists are empty, so no Forma finds a match and each state gives an empty text.
const EnumTextos eEstadoSinTextos{"TDatosDocumentoEstado (facturas)", dedServido, {}, {}, false};
const EnumTextos eArticuloEstado{"TDatosArticulo_Estado", daeTodaViaNoDisponible, {},
                                 ArticuloEstadoI, false};
const EnumTextos eMaterialExtra{"TDatosMaterialExtra_Tipo", dmetCajon, {}, MaterialExtraI, false};
const EnumTextos eCondiciones{"TDatosCondicionesProveedores_Tipo", dcptCajonImporte, {},
                              CondicionesI, false};
const EnumTextos eBeneficioQue{"TDatosPtjBeneficio_Que", dpbqVarios, {}, BeneficioQueI, false};
const EnumTextos eBeneficioDetalle{"TDatosPtjBeneficio_Detalle", dpbdDosPorcentajes, {},
                                   BeneficioDetalleI, false};
const EnumTextos eDescuentoDetalle{"TDatosPtjDescuento_Detalle", dpddDetallado, {},
                                   DescuentoDetalleI, false};
const EnumTextos eDptPerfiles{"TDatosDptPerfiles_Que", ddpqOptimizacion, {}, DptPerfilesI, false};
const EnumTextos eDptOfertas{"TDatosDptOfertas_Que", ddoqCalcularlas, {}, DptOfertasI, false};
const EnumTextos eMoDetalle{"TDatosManoObra_Detalle", dmodtDetallado, {}, MoDetalleI, false};
const EnumTextos eMoDonde{"TDatosManoObra_Donde", dmodEnLineas, {}, MoDondeI, false};
const EnumTextos eMoComo{"TDatosManoObra_Como", dmocPorMetro, {}, MoComoI, false};
const EnumTextos eMoLados{"TDatosManoObra_Lados", dmolExceptoAbajo, {}, MoLadosI, false};
const EnumTextos eLogo{"TDatosEmpresaLogo_Tamanyo", deltGrande, {}, LogoI, false};
// The two printout tables hold their texts in the program, so the language list is the empty one
// here.
const EnumTextos eImpresoColor{"TDatosImpreso_Color", dic_Color, ImpresoColorF, {}, false};
const EnumTextos eColorCual{"TDatosImpreso_ColorCual", dicc_LineasAtenuColumnas, ColorCualF, {},
                            false};

// Filled by hand: a new EnumTextos that is left out still works for its own functions but is
// missing from the list that tests and the language editor walk. The discount, code and
// variable-name arrays aren't EnumTextos and so don't appear.
const EnumTextos* const Todas[] = {
    &eTipoLinea, &ePrioridad, &eEstadoPresupuestos, &eEstadoPedidos, &eEstadoAlbaranes,
    &eEstadoSinTextos, &eArticuloEstado, &eMaterialExtra, &eCondiciones, &eBeneficioQue,
    &eBeneficioDetalle, &eDescuentoDetalle, &eDptPerfiles, &eDptOfertas, &eMoDetalle,
    &eMoDonde, &eMoComo, &eMoLados, &eLogo, &eImpresoColor, &eColorCual};

// Returns a reference to a table with static lifetime, so callers may keep it. The default branch
// takes dd_Facturas, dd_Unknow and any out-of-range value, which means there is no null case to
// handle.
const EnumTextos& estadoTextos(TDatosDiario diario)
{
    switch (diario) {
    case dd_Presupuestos: return eEstadoPresupuestos;
    case dd_Pedidos: return eEstadoPedidos;
    case dd_Albaranes: return eEstadoAlbaranes;
    default: return eEstadoSinTextos;
    }
}

// Shared by header and line modes; last is the highest ordinal the caller's enumeration allows.
// Value 6 gives "Indicado en lineas" for a header (last 6) but an empty text for a line (last 5).
QString descuentoTexto(int value, int last, bool largo)
{
    // The check must come before the array access, since the value may be outside the enumeration.
    // Zero also leaves here.
    if (value < 1 || value > last)
        return {};
    // The texts hold accented letters ("Único"), so they must be read as UTF-8.
    return QString::fromUtf8(largo ? DescuentoLargo[value] : DescuentoCorto[value]);
}

// last must not exceed 6, because the text callback indexes DescuentoLargo without a check of its
// own.
void descuentoLlenaCombo(ComboTarget* combo, bool conTodos, bool conVarios, int last)
{
    // Starting at 1 keeps the "not set" value out of the list. Without conVarios a header combo
    // gets 1, 2, 3 and 6, a line combo 1, 2 and 3. The filter tests the header constants 4 and 5
    // and serves lines too because their several-discount modes have the same ordinals.
    detail::LlenaComboOrdinales(
        combo, conTodos, 1, last, [](int v) { return QString::fromUtf8(DescuentoLargo[v]); },
        [conVarios](int v) { return conVarios || (v != dpdqcVariosOcultos && v != dpdqcVariosVisibles); });
}

} // namespace

// The span views the static array and stays valid for the whole run. Todas lies in the unnamed
// namespace, so another source file can have its own array of that name.
std::span<const EnumTextos* const> detail::EnumeracionesDocumentos() { return Todas; }

// The TEXTO form is used where the header declares just a _Texto function (line types and colour
// roles), the TEXTS form where it also declares _LlenaCombo.
TALVEX_DATOS_ENUM_TEXTO(DatosTipoLinea, TDatosTipoLinea, eTipoLinea)
TALVEX_DATOS_ENUM_TEXTS(DatosDocumentoPrioridad, TDatosDocumentoPrioridad, ePrioridad)
TALVEX_DATOS_ENUM_TEXTS(DatosArticulo_Estado, TDatosArticulo_Estado, eArticuloEstado)
TALVEX_DATOS_ENUM_TEXTS(DatosMaterialExtra_Tipo, TDatosMaterialExtra_Tipo, eMaterialExtra)
TALVEX_DATOS_ENUM_TEXTS(DatosCondicionesProveedores_Tipo, TDatosCondicionesProveedores_Tipo,
                        eCondiciones)
TALVEX_DATOS_ENUM_TEXTS(DatosPtjBeneficio_Que, TDatosPtjBeneficio_Que, eBeneficioQue)
TALVEX_DATOS_ENUM_TEXTS(DatosPtjBeneficio_Detalle, TDatosPtjBeneficio_Detalle, eBeneficioDetalle)
TALVEX_DATOS_ENUM_TEXTS(DatosPtjDescuento_Detalle, TDatosPtjDescuento_Detalle, eDescuentoDetalle)
TALVEX_DATOS_ENUM_TEXTS(DatosDptPerfiles_Que, TDatosDptPerfiles_Que, eDptPerfiles)
TALVEX_DATOS_ENUM_TEXTS(DatosDptOfertas_Que, TDatosDptOfertas_Que, eDptOfertas)
TALVEX_DATOS_ENUM_TEXTS(DatosManoObra_Detalle, TDatosManoObra_Detalle, eMoDetalle)
TALVEX_DATOS_ENUM_TEXTS(DatosManoObra_Donde, TDatosManoObra_Donde, eMoDonde)
TALVEX_DATOS_ENUM_TEXTS(DatosManoObra_Como, TDatosManoObra_Como, eMoComo)
TALVEX_DATOS_ENUM_TEXTS(DatosManoObra_Lados, TDatosManoObra_Lados, eMoLados)
TALVEX_DATOS_ENUM_TEXTS(DatosEmpresaLogo_Tamanyo, TDatosEmpresaLogo_Tamanyo, eLogo)
TALVEX_DATOS_ENUM_TEXTS(DatosImpreso_Color, TDatosImpreso_Color, eImpresoColor)
TALVEX_DATOS_ENUM_TEXTO(DatosImpreso_ColorCual, TDatosImpreso_ColorCual, eColorCual)

QString DatosDocumentoEstado_Texto(TDatosDocumentoEstado Value, TDatosDiario Diario, int Forma)
{
    // Value converts to int implicitly because the enumeration is unscoped.
    return detail::Texto(estadoTextos(Diario), Value, Forma);
}

void DatosDocumentoEstado_LlenaCombo(ComboTarget* Combo, bool ConTodos, TDatosDiario Diario)
{
    // For an invoice or an unknown journal this passes the table without texts.
    detail::LlenaCombo(estadoTextos(Diario), Combo, ConTodos);
}

QString DatosArticulo_TipoExtendido_Codigo(TDatosArticulo_TipoExtendido Value)
{
    // This enumeration has no clamping conversion, so both ends are checked here before indexing.
    const int v = Value;
    return (v >= 0 && v <= dateEstructura) ? QString::fromLatin1(CodigoTipoExtendido[v]) : QString();
}

QString DatosImpreso_ColorCual_Variable(TDatosImpreso_ColorCual Value)
{
    const int v = Value;
    // Zero is refused explicitly; otherwise dicc_Unknow would give the bare prefix "Color_"
    // instead of an empty text.
    if (v < 1 || v > dicc_LineasAtenuColumnas)
        return {};
    return QStringLiteral("Color_") + QString::fromLatin1(ColorCualNombre[v]);
}

// The unnamed int is the Forma of the declaration and has no effect; Largo alone selects the
// wording.
QString DatosPtjDescuento_QueCab_Texto(TDatosPtjDescuento_QueCab Value, int, bool Largo)
{
    return descuentoTexto(Value, dpdqcIndicadoEnLineas, Largo);
}

QString DatosPtjDescuento_QueLin_Texto(TDatosPtjDescuento_QueLin Value, int, bool Largo)
{
    // The smaller limit, 5, keeps the header-only mode 6 from showing up as a line text.
    return descuentoTexto(Value, dpdqlVariosVisibles, Largo);
}

void DatosPtjDescuento_QueCab_LlenaCombo(ComboTarget* Combo, bool ConTodos, bool ConVarios)
{
    descuentoLlenaCombo(Combo, ConTodos, ConVarios, dpdqcIndicadoEnLineas);
}

void DatosPtjDescuento_QueLin_LlenaCombo(ComboTarget* Combo, bool ConTodos, bool ConVarios)
{
    descuentoLlenaCombo(Combo, ConTodos, ConVarios, dpdqlVariosVisibles);
}

} // namespace talvex::Datos
