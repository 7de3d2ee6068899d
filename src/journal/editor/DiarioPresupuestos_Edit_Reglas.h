#pragma once
// The document editor's rules without widgets: the rights of each mode, the
// questions before editing a served document, the captions and texts of each
// journal and the ranges of the header's values.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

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

// "Mostrando presupuesto", "Añadiendo factura" and the like.
QString Titulo(TDatosDiario Diario, General::TRecordEditMode Modo);
// "Presupuesto", "Pedido", "Albarán", "Factura".
QString EtiquetaNumero(TDatosDiario Diario);
// "presupuesto", "pedido", "albarán", "factura".
QString Palabra(TDatosDiario Diario);
// The word with its article, for the captions that join it to a fixed text:
// "del presupuesto", "del pedido", "del albarán", "de la factura".
QString DelDocumento(TDatosDiario Diario);
QString HintNumero(TDatosDiario Diario);
QString MensajeDuplicado(TDatosDiario Diario);

// The hints of the chain boxes ("Viene de", "Figura en" of the page
// "Principal") and of the line grid's chain panels; "*" where the journal
// has no such link (quotes come from nothing, invoices go nowhere).
struct THintsCadena {
    QString VieneDe, FiguraEn, PanelViene, PanelFigura;
    bool operator==(const THintsCadena&) const = default;
};
THintsCadena HintsCadena(TDatosDiario Diario);

// What decides the controls of the page "Principal": the journal, the mode,
// the user's right 7 (costs), the configuration's detail options and the
// header's modes.
struct TEstadoVista {
    TDatosDiario Diario = Datos::dd_Presupuestos;
    General::TRecordEditMode Modo = General::rem_Show;
    bool ClaveGuardada = false;
    bool VerCostes = false;
    bool VariosUsuarios = false;
    int ManoDeta = 0, PtjBenDeta = 0;   // 2: details may be given
    int ManoQue = 0, ManoQSeI = 0, ManoQSeE = 0, ManoQRec = 0;
    int PtjBenQue = 0, PtjDtoQueC = 0;
    double PtjBenUni2 = 0;
    bool Fijado = false;
};
// Shown for the journal, the rights and the header (a control the rules do
// not name is shown).
bool Visible(const TEstadoVista& E, const QString& Control);
// Writable in the mode (a control the rules do not name is read-only).
bool Escribible(const TEstadoVista& E, const QString& Control);
// The control of a header column ("CLIENTE": "EdCliente"); empty when none.
QString ControlDeCampo(const QString& Campo);

// Ranges of the header's values.
inline constexpr int kVersionMaxima = 99;
inline constexpr double kTarifaMaxima = 999.999;      // labour rates
inline constexpr double kBeneficioMaximo = 999.99;    // profit percentages
inline constexpr double kDescuentoMaximo = 100;       // every discount percentage
inline constexpr double kDespuntePtjMaximo = 999.99;  // DPTPTJMED, as the program options
inline constexpr int kNivelMaximo = 8;                // the optimiser refuses level 9
inline constexpr int kMedidaBarraMaxima = 9999;

} // namespace talvex::DiarioPresupuestos_Edit_Reglas
