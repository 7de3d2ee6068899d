#pragma once
// Routines of module Datos across enumerations: legacy code readers,
// conversions between related enumerations, the accessory-type groups,
// generic combo fillers and predicates. The per-enumeration clamps
// (…_DeInteger), texts (…_Texto) and fillers (…_LlenaCombo) are declared with
// each enumeration.
#include "foundation/enums/DwgRotation.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"

#include <QStringList>

namespace talvex::Datos {

// Legacy codes of older structure records: the trimmed code compared exactly
// (with case) against the code table; 0 when none matches.
TDatosPerfil_Utilizacion DatosPerfil_Utilizacion_DeCodigoAntiguo(const QString& Codigo);
TDatosEstructura_Junquillos DatosEstructura_Junquillos_DeCodigoAntiguo(const QString& Codigo);
TDatosEstructura_Sellado DatosEstructura_Sellado_DeCodigoAntiguo(const QString& Codigo);

// Cuts.
TDatosPerfil_Corte DatosPerfil_Corte_SegunCopiarCorte(TDatosPerfil_Corte Corte,
                                                     TDatosPerfilPerfil_CopiarCorte CopiarCorte);
TDatosPerfil_Corte DatosPerfil_Corte_Intercambia0y90(TDatosPerfil_Corte Corte);
TDatosPerfil_Corte DatosPerfil_Corte_RectoA0(TDatosPerfil_Corte Corte);
TDatosPerfil_Corte DatosPerfil_Corte_Aplica135(TDatosPerfil_Corte Corte, bool Es135);

// The turn of a profile as the rotation of its drawing.
TDwgRotation DatosPerfil_Giro_ADwgRotation(TDatosPerfil_Giro Giro);

// Uses.
TDatosPerfil_Utilizacion DatosPerfil_UtilizacionPrimaria_AUtilizacion(TDatosPerfil_UtilizacionPrimaria U);
TDatosPerfil_Utilizacion DatosPerfil_UtilizacionSecundaria_AUtilizacion(TDatosPerfil_UtilizacionSecundaria U);
TDatosPerfil_UtilizacionPrimaria DatosPerfil_Utilizacion_APrimaria(TDatosPerfil_Utilizacion U);
TDatosPerfil_UtilizacionSecundaria DatosPerfil_Utilizacion_ASecundaria(TDatosPerfil_Utilizacion U);

// Fillings and articles.
TDatosEstructura_PanelTipo DatosEstructura_ElementoTipo_APanelTipo(TDatosEstructura_ElementoTipo T);
TDatosEstructura_DesPanelTipo DatosEstructura_PanelTipo_ADesPanelTipo(TDatosEstructura_PanelTipo T);
TDatosArticulo_TipoExtendido DatosEstructura_PanelTipo_ATipoExtendido(TDatosEstructura_PanelTipo T);
TDatosArticulo_TipoExtendido DatosEstructura_DesPanelTipo_ATipoExtendido(TDatosEstructura_DesPanelTipo T);
TDatosArticulo_TipoBasico DatosMaterialExtra_Tipo_ATipoBasico(TDatosMaterialExtra_Tipo T);
TDatosArticulo_TipoBasico DatosCondicionesProveedores_Tipo_ATipoBasico(TDatosCondicionesProveedores_Tipo T);
// Both sides trimmed and upper-cased; empty or unknown codes give dateUnknow.
TDatosArticulo_TipoExtendido DatosArticulo_TipoExtendido_DeCodigo(const QString& Codigo);

// Accessory types and their master groups. Indice is the 0-based position
// inside the group, -1 for the types alone in theirs.
void DatosPerfilAccesorio_Tipo_AMaestro(TDatosPerfilAccesorio_Tipo Tipo,
                                        TDatosPerfilAccesorio_TipoMaestro& Maestro, int& Indice);
TDatosPerfilAccesorio_Tipo DatosPerfilAccesorio_Tipo_DeMaestro(TDatosPerfilAccesorio_TipoMaestro Maestro,
                                                              int Indice);
// The types of a group; empty for the single-type groups.
void DatosPerfilAccesorio_TipoMaestro_Tipos(TDatosPerfilAccesorio_TipoMaestro Maestro,
                                            TDatosPerfilAccesorio_Tipos& Tipos);
void DatosPerfilAccesorio_Tipo_LlenaComboDeMaestro(ComboTarget* Combo, bool ConTodos,
                                                   TDatosPerfilAccesorio_TipoMaestro Maestro);

// Discount modes.
TDatosPtjDescuento_QueLin DatosPtjDescuento_QueCab_AQueLin(TDatosPtjDescuento_QueCab QueCab);
bool DatosPtjDescuento_QueCab_EsOculto(TDatosPtjDescuento_QueCab QueCab);
bool DatosPtjDescuento_QueCab_EsVisible(TDatosPtjDescuento_QueCab QueCab);
bool DatosPtjDescuento_EsOculto(TDatosPtjDescuento_QueCab QueCab, TDatosPtjDescuento_QueLin QueLin);
bool DatosPtjDescuento_EsVisible(TDatosPtjDescuento_QueCab QueCab, TDatosPtjDescuento_QueLin QueLin);

// What a reference point of each case keeps.
bool DatosPerfilPunto_Caso_UsaOtroUtilizacion(TDatosPerfilPunto_Caso Caso);
bool DatosPerfilPunto_Caso_UsaGirarOtro(TDatosPerfilPunto_Caso Caso);
bool DatosPerfilPunto_Caso_UsaY(TDatosPerfilPunto_Caso Caso);
bool DatosPerfilPunto_Caso_UsaOtros(TDatosPerfilPunto_Caso Caso);

// Generic fillers. These two skip empty texts and leave a data-aware combo
// untouched; DbCombo_LlenaDeTextosYValores fills only a data-aware one.
void Combo_LlenaDeTextos(ComboTarget* Combo, const QStringList& Textos);
void Combo_LlenaDeArray(ComboTarget* Combo, const QStringList& Textos);
void DbCombo_LlenaDeTextosYValores(ComboTarget* Combo, const QStringList& Textos,
                                   const QStringList& Valores);

} // namespace talvex::Datos
