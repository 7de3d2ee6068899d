#pragma once
// The document editor's rules without widgets: the rights of each mode, the
// questions before editing a served document, the captions and texts of each
// journal and the ranges of the header's values.
#include "foundation/Enums_Documents.h"
#include "foundation/General_Types.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace talvex::DiarioPresupuestos_Edit_Reglas {

using Datos::TDatosDiario;

// The right an entry needs: add, edit or show. Zero for a mode the journal
// does not offer (adding invoices).
int PermisoModo(TDatosDiario Diario, General::TRecordEditMode Modo);
// The right to edit a document last saved by another user.
int PermisoAjeno(TDatosDiario Diario);
// Whether the rights let the entry run: the mode's right and, in edit mode
// for another user's document, the right on other users' documents.
bool PermiteEntrar(TDatosDiario Diario, General::TRecordEditMode Modo, bool Ajeno,
                   const std::function<bool(int)>& Permiso);

// The two questions before editing a served quote, order or delivery note;
// none for invoices or any other state.
QStringList PreguntasServido(TDatosDiario Diario, Datos::TDatosDocumentoEstado Estado);

// "Mostrando  presupuesto" and the like (the mode text ends in a blank).
QString Titulo(TDatosDiario Diario, General::TRecordEditMode Modo);
// "Presupuesto", "Pedido", "Albarán", "Factura".
QString EtiquetaNumero(TDatosDiario Diario);
// "presupuesto", "pedido", "albarán", "factura".
QString Palabra(TDatosDiario Diario);
QString HintNumero(TDatosDiario Diario);
QString MensajeDuplicado(TDatosDiario Diario);

// Ranges of the header's values.
inline constexpr int kVersionMaxima = 99;
inline constexpr double kTarifaMaxima = 999.999;      // labour rates
inline constexpr double kBeneficioMaximo = 999.99;    // profit percentages
inline constexpr double kDescuentoMaximo = 100;       // every discount percentage
inline constexpr double kDespuntePtjMaximo = 999.99;  // DPTPTJMED, as the program options
inline constexpr int kNivelMaximo = 8;                // the optimiser refuses level 9
inline constexpr int kMedidaBarraMaxima = 9999;

} // namespace talvex::DiarioPresupuestos_Edit_Reglas
