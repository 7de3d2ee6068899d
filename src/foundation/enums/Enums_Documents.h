/*
 * Defines the value sets that documents, articles, labour and printouts store as small integers,
 * with the functions that read and show them. A stored number enters through a _DeInteger
 * function, which maps anything outside 1..last to 0; the resulting value then goes to _Texto for
 * display, while _LlenaCombo offers the choices in a combo box. Ordinals serve both as stored data
 * and as positions in the text tables, so new values belong at the end and existing ones must keep
 * their place. Some enumerations have no _DeInteger or no texts, and their callers must cope with
 * raw values themselves.
 */
#pragma once
// Document, article, labour and printout enumerations of module Datos.
// Conventions in Enums_Common.h. Texts from language set 200 give the empty
// text for value 0 without asking; ordinal n reads line n + 1.
#include "foundation/enums/Enums_Common.h"

namespace talvex::Datos {

// Journals (no display texts, no clamp).
enum TDatosDiario : std::int8_t {
    // The journal also selects which texts a document state gets, see DatosDocumentoEstado_Texto.
    dd_Unknow, dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas
};
// The journals plus the structure catalogue.
enum TDatosDiarioLinOEstructura : std::int8_t {
    // Ordinals 0..4 equal those of TDatosDiario, so dd_Pedidos and ddloe_Pedidos are both 2; 5 is
    // the addition.
    ddloe_Unknow, ddloe_Presupuestos, ddloe_Pedidos, ddloe_Albaranes, ddloe_Facturas,
    ddloe_Estructuras
};
// Headers (1..4) and lines (5..8) of the journals, and the customer file.
enum TDatosDiarioCabLinOCliente : std::int8_t {
    // The line value of a journal is its header value plus 4: ddcloc_Pedidos_Cab is 2 and
    // ddcloc_Pedidos_Lin is 6. The customer file comes last with 9.
    ddcloc_Unknow, ddcloc_Presupuestos_Cab, ddcloc_Pedidos_Cab, ddcloc_Albaranes_Cab,
    ddcloc_Facturas_Cab, ddcloc_Presupuestos_Lin, ddcloc_Pedidos_Lin, ddcloc_Albaranes_Lin,
    ddcloc_Facturas_Lin, ddcloc_Clientes
};
// The journals plus the configuration record (defaults of a header).
enum TDatosDiarioCabOConfiguracion : std::int8_t {
    // Ordinals 0..4 again equal TDatosDiario, but 5 means the configuration here and the
    // structures in TDatosDiarioLinOEstructura, so the two types must not be swapped through an
    // int.
    ddcoc_Unknow, ddcoc_Presupuestos, ddcoc_Pedidos, ddcoc_Albaranes, ddcoc_Facturas,
    ddcoc_Configuracion
};

enum TDatosTipoLinea : std::int8_t {
    dtlUnknow, dtlNormal, dtlConcepto, dtlMateriales, dtlDespunte, dtlOfertas
};
// The whole int is compared before it is narrowed: 258 gives dtlUnknow, whereas a cast to one byte
// first would have produced 2, dtlConcepto.
inline TDatosTipoLinea DatosTipoLinea_DeInteger(int Value)
{ return detail::Clamp<TDatosTipoLinea, dtlOfertas>(Value); }
// Answers Formas 0, 3 and 6. There is no combo counterpart for line types.
QString DatosTipoLinea_Texto(TDatosTipoLinea Value, int Forma);

// The values rise with urgency, 1 low to 3 high.
enum TDatosDocumentoPrioridad : std::int8_t { dpdUnknow, dpdBaja, dpdMedia, dpdAlta };
inline TDatosDocumentoPrioridad DatosDocumentoPrioridad_DeInteger(int Value)
{ return detail::Clamp<TDatosDocumentoPrioridad, dpdAlta>(Value); }
// Answers Formas 0, 3 and 6.
QString DatosDocumentoPrioridad_Texto(TDatosDocumentoPrioridad Value, int Forma);
void DatosDocumentoPrioridad_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Texts depend on the journal; invoices (and an unknown journal) have none.
enum TDatosDocumentoEstado : std::int8_t {
    // The ordinals are shared by all journals; just the wording changes with the journal.
    dedUnknow, dedNoValido, dedPendiente, dedNoPendiente, dedServido
};
inline TDatosDocumentoEstado DatosDocumentoEstado_DeInteger(int Value)
{ return detail::Clamp<TDatosDocumentoEstado, dedServido>(Value); }
// Formas 0, 3 and 6 for quotes, orders and delivery notes; other journals give an empty text
// whatever the Forma.
QString DatosDocumentoEstado_Texto(TDatosDocumentoEstado Value, TDatosDiario Diario, int Forma);
// Takes the same journal as the text function, so that the list and the displayed state use the
// same wording.
void DatosDocumentoEstado_LlenaCombo(ComboTarget* Combo, bool ConTodos, TDatosDiario Diario);

// Articles (no display texts, no clamp).
enum TDatosArticulo_TipoBasico : std::int8_t {
    // The order matters beyond this type: TDatosArticulo_TipoExtendido repeats it for 1..7, and
    // TDatosMaterialExtra_Tipo for 1..6.
    datbUnknow, datbMaterialLibre, datbPerfil, datbAccesorio, datbVidrio, datbPanel, datbCajon,
    datbBarrotillo
};
// Ordinals 1..7 coincide with TDatosArticulo_TipoBasico. Each value but 0 has
// a three-letter code (DatosArticulo_TipoExtendido_Codigo).
enum TDatosArticulo_TipoExtendido : std::int8_t {
    // Values 8..11 have no basic type with the same ordinal, so a cast to
    // TDatosArticulo_TipoBasico makes sense just up to dateBarrotillo (7).
    dateUnknow, dateMaterialLibre, datePerfil, dateAccesorio, dateVidrio, datePanel, dateCajon,
    dateBarrotillo, dateTablaJunquillos, dateLamas, dateFrailero, dateEstructura
};
// The three-letter code of a type ("MAT", "PER" …); empty for dateUnknow.
QString DatosArticulo_TipoExtendido_Codigo(TDatosArticulo_TipoExtendido Value);

enum TDatosArticulo_Estado : std::int8_t {
    // daeOk is 3, in the middle of the list, so a comparison such as "at least daeOk" would also
    // accept daeTodaViaNoDisponible (4).
    daeUnknow, daeDesaparecido, daeSinStock, daeOk, daeTodaViaNoDisponible
};
inline TDatosArticulo_Estado DatosArticulo_Estado_DeInteger(int Value)
{ return detail::Clamp<TDatosArticulo_Estado, daeTodaViaNoDisponible>(Value); }
// Answers Formas 0 and 3.
QString DatosArticulo_Estado_Texto(TDatosArticulo_Estado Value, int Forma);
void DatosArticulo_Estado_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosMaterialExtra_Tipo : std::int8_t {
    // Same ordinals as the basic article types up to datbCajon (6); the glazing bar, 7, is absent
    // and clamps to dmetUnknow.
    dmetUnknow, dmetMaterialLibre, dmetPerfil, dmetAccesorio, dmetVidrio, dmetPanel, dmetCajon
};
inline TDatosMaterialExtra_Tipo DatosMaterialExtra_Tipo_DeInteger(int Value)
{ return detail::Clamp<TDatosMaterialExtra_Tipo, dmetCajon>(Value); }
// Answers Formas 0 and 6.
QString DatosMaterialExtra_Tipo_Texto(TDatosMaterialExtra_Tipo Value, int Forma);
void DatosMaterialExtra_Tipo_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosCondicionesProveedores_Tipo : std::int8_t {
    // Grouped by material. Profiles take three ordinals (1..3) and the others two each, so
    // discount and amount can't be told by odd or even: dcptPerfilDescuento is 1 but
    // dcptAccesorioDescuento is 4.
    dcptUnknow, dcptPerfilDescuento, dcptPerfilImporte, dcptPerfilMedida, dcptAccesorioDescuento,
    dcptAccesorioImporte, dcptVidrioDescuento, dcptVidrioImporte, dcptPanelDescuento,
    dcptPanelImporte, dcptCajonDescuento, dcptCajonImporte
};
inline TDatosCondicionesProveedores_Tipo DatosCondicionesProveedores_Tipo_DeInteger(int Value)
{ return detail::Clamp<TDatosCondicionesProveedores_Tipo, dcptCajonImporte>(Value); }
// Answers Formas 0 and 7.
QString DatosCondicionesProveedores_Tipo_Texto(TDatosCondicionesProveedores_Tipo Value, int Forma);
void DatosCondicionesProveedores_Tipo_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Profit, discount, offcut and offer modes.
enum TDatosPtjBeneficio_Que : std::int8_t { dpbqUnknow, dpbqUnico, dpbqVarios };
// With two real values, 1 and 2 pass and 3 already becomes dpbqUnknow. The other two-value types
// below behave the same way.
inline TDatosPtjBeneficio_Que DatosPtjBeneficio_Que_DeInteger(int Value)
{ return detail::Clamp<TDatosPtjBeneficio_Que, dpbqVarios>(Value); }
// Answers Forma 0 alone, as do the remaining texts that come from language set 200.
QString DatosPtjBeneficio_Que_Texto(TDatosPtjBeneficio_Que Value, int Forma);
void DatosPtjBeneficio_Que_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPtjBeneficio_Detalle : std::int8_t { dpbdUnknow, dpbdUnPorcentaje, dpbdDosPorcentajes };
inline TDatosPtjBeneficio_Detalle DatosPtjBeneficio_Detalle_DeInteger(int Value)
{ return detail::Clamp<TDatosPtjBeneficio_Detalle, dpbdDosPorcentajes>(Value); }
QString DatosPtjBeneficio_Detalle_Texto(TDatosPtjBeneficio_Detalle Value, int Forma);
void DatosPtjBeneficio_Detalle_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosPtjDescuento_Detalle : std::int8_t { dpddUnknow, dpddSimple, dpddDetallado };
inline TDatosPtjDescuento_Detalle DatosPtjDescuento_Detalle_DeInteger(int Value)
{ return detail::Clamp<TDatosPtjDescuento_Detalle, dpddDetallado>(Value); }
QString DatosPtjDescuento_Detalle_Texto(TDatosPtjDescuento_Detalle Value, int Forma);
void DatosPtjDescuento_Detalle_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosDptPerfiles_Que : std::int8_t { ddpqUnknow, ddpqPorcentajeFijo, ddpqOptimizacion };
inline TDatosDptPerfiles_Que DatosDptPerfiles_Que_DeInteger(int Value)
{ return detail::Clamp<TDatosDptPerfiles_Que, ddpqOptimizacion>(Value); }
QString DatosDptPerfiles_Que_Texto(TDatosDptPerfiles_Que Value, int Forma);
void DatosDptPerfiles_Que_LlenaCombo(ComboTarget* Combo, bool ConTodos);

enum TDatosDptOfertas_Que : std::int8_t { ddoqUnknow, ddoqNoIncluir, ddoqCalcularlas };
inline TDatosDptOfertas_Que DatosDptOfertas_Que_DeInteger(int Value)
{ return detail::Clamp<TDatosDptOfertas_Que, ddoqCalcularlas>(Value); }
QString DatosDptOfertas_Que_Texto(TDatosDptOfertas_Que Value, int Forma);
void DatosDptOfertas_Que_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Discount modes of a header and of a line: texts chosen by Largo, not by Forma.
enum TDatosPtjDescuento_QueCab : std::int8_t {
    // The first six values must keep the ordinals of TDatosPtjDescuento_QueLin, because both types
    // index the same text arrays and share one combo filter.
    dpdqcUnknow, dpdqcSinDescuento, dpdqcUnicoOculto, dpdqcUnicoVisible, dpdqcVariosOcultos,
    dpdqcVariosVisibles, dpdqcIndicadoEnLineas
};
// Accepts 6, which the line version turns into 0. Read each field with the conversion of its own
// type.
inline TDatosPtjDescuento_QueCab DatosPtjDescuento_QueCab_DeInteger(int Value)
{ return detail::Clamp<TDatosPtjDescuento_QueCab, dpdqcIndicadoEnLineas>(Value); }
// Forma is ignored. Largo false gives the short wording, in which both several-discount modes read
// "*".
QString DatosPtjDescuento_QueCab_Texto(TDatosPtjDescuento_QueCab Value, int Forma, bool Largo);
// Long texts; without ConVarios the two several-discount modes are left out.
void DatosPtjDescuento_QueCab_LlenaCombo(ComboTarget* Combo, bool ConTodos, bool ConVarios);

enum TDatosPtjDescuento_QueLin : std::int8_t {
    // Has no counterpart to dpdqcIndicadoEnLineas, which sends the discount from the header to the
    // lines.
    dpdqlUnknow, dpdqlSinDescuento, dpdqlUnicoOculto, dpdqlUnicoVisible, dpdqlVariosOcultos,
    dpdqlVariosVisibles
};
inline TDatosPtjDescuento_QueLin DatosPtjDescuento_QueLin_DeInteger(int Value)
{ return detail::Clamp<TDatosPtjDescuento_QueLin, dpdqlVariosVisibles>(Value); }
QString DatosPtjDescuento_QueLin_Texto(TDatosPtjDescuento_QueLin Value, int Forma, bool Largo);
// Without ConVarios the list holds 1, 2 and 3; with it, 1 to 5.
void DatosPtjDescuento_QueLin_LlenaCombo(ComboTarget* Combo, bool ConTodos, bool ConVarios);

// Labour modes.
enum TDatosManoObra_Detalle : std::int8_t { dmodtUnknow, dmodtSimple, dmodtDetallado };
inline TDatosManoObra_Detalle DatosManoObra_Detalle_DeInteger(int Value)
{ return detail::Clamp<TDatosManoObra_Detalle, dmodtDetallado>(Value); }
QString DatosManoObra_Detalle_Texto(TDatosManoObra_Detalle Value, int Forma);
void DatosManoObra_Detalle_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Its prefix dmod is one letter short of dmodt in the type above; both have ordinals 1 and 2, so a
// mix-up passed as an int goes unnoticed.
enum TDatosManoObra_Donde : std::int8_t { dmodUnknow, dmodEnCabecera, dmodEnLineas };
inline TDatosManoObra_Donde DatosManoObra_Donde_DeInteger(int Value)
{ return detail::Clamp<TDatosManoObra_Donde, dmodEnLineas>(Value); }
QString DatosManoObra_Donde_Texto(TDatosManoObra_Donde Value, int Forma);
void DatosManoObra_Donde_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Tells whether labour is reckoned by the hour (1) or by the metre (2).
enum TDatosManoObra_Como : std::int8_t { dmocUnknow, dmocPorHora, dmocPorMetro };
inline TDatosManoObra_Como DatosManoObra_Como_DeInteger(int Value)
{ return detail::Clamp<TDatosManoObra_Como, dmocPorMetro>(Value); }
QString DatosManoObra_Como_Texto(TDatosManoObra_Como Value, int Forma);
void DatosManoObra_Como_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Either all sides count (1) or all but the bottom one (2).
enum TDatosManoObra_Lados : std::int8_t { dmolUnknow, dmolTodos, dmolExceptoAbajo };
inline TDatosManoObra_Lados DatosManoObra_Lados_DeInteger(int Value)
{ return detail::Clamp<TDatosManoObra_Lados, dmolExceptoAbajo>(Value); }
QString DatosManoObra_Lados_Texto(TDatosManoObra_Lados Value, int Forma);
void DatosManoObra_Lados_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Printouts. The logo size goes to the report layouts as "TamanyoLogotipo".
enum TDatosEmpresaLogo_Tamanyo : std::int8_t { deltUnknow, deltPequenyo, deltMediano, deltGrande };
// 1, 2 and 3 stand for small, medium and large; anything else becomes deltUnknow.
inline TDatosEmpresaLogo_Tamanyo DatosEmpresaLogo_Tamanyo_DeInteger(int Value)
{ return detail::Clamp<TDatosEmpresaLogo_Tamanyo, deltGrande>(Value); }
QString DatosEmpresaLogo_Tamanyo_Texto(TDatosEmpresaLogo_Tamanyo Value, int Forma);
void DatosEmpresaLogo_Tamanyo_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// No _DeInteger is declared for this type, so a number read from storage has to be checked by the
// caller before it is cast.
enum TDatosImpreso_Color : std::int8_t { dic_Unknow, dic_BN, dic_Gris, dic_Color };
// Texts are held by the program and exist for Forma 0.
QString DatosImpreso_Color_Texto(TDatosImpreso_Color Value, int Forma);
void DatosImpreso_Color_LlenaCombo(ComboTarget* Combo, bool ConTodos);

// Each role goes to the report layouts as "Color_" + the name without "dicc_".
enum TDatosImpreso_ColorCual : std::int8_t {
    // The order ties three things together: the ordinal, the display text and the report variable
    // name. A role added at the end needs an entry in both arrays of the source file, and the last
    // constant used there must move with it.
    dicc_Unknow, dicc_Fondo, dicc_FondoCabeceraCla, dicc_FondoCabeceraOsc, dicc_FondoVentanilla,
    dicc_FondoColumnas, dicc_FondoGrupo, dicc_Texto, dicc_TextoCabeceraCla, dicc_TextoCabeceraOsc,
    dicc_TextoVentanilla, dicc_TextoColumnas, dicc_TextoGrupo, dicc_Etiqueta,
    dicc_EtiquetaCabeceraCla, dicc_EtiquetaCabeceraOsc, dicc_TextoRes, dicc_TextoResCabeceraCla,
    dicc_TextoResCabeceraOsc, dicc_EtiquetaRes, dicc_EtiquetaResCabeceraCla,
    dicc_EtiquetaResCabeceraOsc, dicc_Lineas, dicc_LineasAtenu, dicc_LineasAtenuCabeceraCla,
    dicc_LineasAtenuCabeceraOsc, dicc_LineasAtenuColumnas
};
// Answers Forma 0. For display; use DatosImpreso_ColorCual_Variable for the name the report
// layouts know.
QString DatosImpreso_ColorCual_Texto(TDatosImpreso_ColorCual Value, int Forma);
// The report variable of a role: "Color_FondoCabeceraCla" …; empty for dicc_Unknow.
QString DatosImpreso_ColorCual_Variable(TDatosImpreso_ColorCual Value);

} // namespace talvex::Datos
