#pragma once
// The document chain quote -> order -> delivery note -> invoice: the quantity
// of each quote and order line already passed on (CANTIDADSE) and the served
// state of quotes, orders and delivery notes (ESTADO), kept up to date when
// an order, a delivery note or an invoice is created, edited or deleted.
//
// Every routine works on the current record of the journal's header table.
// It moves the previous journal's header and line tables and the journal's
// line twin, and puts back their order, scope and record before it returns.
// A change that fails at any write leaves every table as it was (the undo
// scope of the table layer), and the snapshot list too.
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <vector>

namespace talvex {

// A source line and a signed quantity (the snapshot of an edited document).
struct TDiarioPresupuestos_EtoPrevio {
    QString Numero;
    int Version = 0;
    int Linea = 0;
    double Cantidad = 0;

    bool operator==(const TDiarioPresupuestos_EtoPrevio&) const = default;
};
using TDiarioPresupuestos_EtosPrevio = std::vector<TDiarioPresupuestos_EtoPrevio>;

namespace DiarioPresupuestos {

// Adds (Sumar) or takes back the quantities of the current document's lines
// to or from their source lines, then rewrites the state of each source
// header that is pending or served.  Only for orders, delivery notes and
// invoices; nothing otherwise.  Conversion: after the new document's header
// and lines are written.  Delete: while the lines still exist.
void ActualizarServido(Datos::TDatosDiario Diario, bool Sumar);

// Deletes the current document of the journal: its quantities taken back
// from its sources, its lines and its header.
void BorrarActual(Datos::TDatosDiario Diario);

// Appends the current document's source references with negated quantities
// (before an order or delivery note is edited).  Orders and delivery notes.
void Previos_Guardar(Datos::TDatosDiario Diario, TDiarioPresupuestos_EtosPrevio& Etos);

// Adds the current document's quantities to the snapshot (the first entry of
// the same source line, else a new one), applies each non-zero net amount to
// its source line and rewrites the touched source headers' states.  After the
// edited document was stored, saved or not.  Orders and delivery notes.
void Previos_Aplicar(Datos::TDatosDiario Diario, TDiarioPresupuestos_EtosPrevio& Etos);
// The same for the document of header key Clave, wherever the header table
// stands (the editor's own document, after a cancel or a delete moved it).
void Previos_Aplicar(Datos::TDatosDiario Diario, const QString& Clave, TDiarioPresupuestos_EtosPrevio& Etos);
// Its two halves: the net amounts, Etos with the quantities of document
// Clave's lines as stored now (read while the document is held, so that a
// workstation that takes it once its header is stored finds the save's part
// already decided), and their passing on (the lines of the previous journal
// and their headers' states, all or nothing).
TDiarioPresupuestos_EtosPrevio Previos_Netos(Datos::TDatosDiario Diario, const QString& Clave,
                                             const TDiarioPresupuestos_EtosPrevio& Etos);
void Previos_AplicarNetos(Datos::TDatosDiario Diario, const TDiarioPresupuestos_EtosPrevio& Netos);

// The state of the current header of quotes, orders or delivery notes from
// its lines: quotes and orders are served when every line is passed on whole
// (pending without lines); a delivery note when it has lines and an invoice
// line points to it.  Unknown for invoices.
Datos::TDatosDocumentoEstado EstadoSegunLineas(Datos::TDatosDiario Diario);
// The same for document Numero/Version of the journal, its header stored or
// not (a new one being saved).
Datos::TDatosDocumentoEstado EstadoSegunLineas(Datos::TDatosDiario Diario, const QString& Numero, int Version);

// The state the chain writes into a source header in state Actual: pending
// or served, only over those two; the user's states stay.
Datos::TDatosDocumentoEstado EstadoEncadenado(Datos::TDatosDocumentoEstado Actual, bool Servido);

} // namespace DiarioPresupuestos
} // namespace talvex
