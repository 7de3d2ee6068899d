#pragma once
// Passing documents on to the next journal from the journal browser: F7
// passes the current quote, order or delivery note on whole. The routine
// checks the rights itself (editing the journal, adding to the next one,
// another user's document) and asks its questions through the program's
// message boxes.
#include "foundation/Enums_Documents.h"

#include <QString>

namespace talvex::DiarioPresupuestos_Facturar {

// The texts of the conversion of one journal (quotes, orders, delivery
// notes); nullptr for invoices and anything else.
struct TTextos {
    const char* Titulo;          // the conversion form's caption
    const char* Datos;           // "Nuevo pedido"
    const char* Numero;          // "Pedido": the new document's word
    const char* NumeroHint;
    const char* Origen;          // "Presupuesto": the source's word
    const char* OrigenHint;      // the number filter's hint
    const char* PaginaCabeceras;
    const char* PaginaLineas;
    const char* PrefijoAviso;
    const char* PrefijoError;
    const char* Pregunta;        // F7
    const char* PreguntaServido; // F7 with lines already passed on; empty for delivery notes
};
const TTextos* Textos(Datos::TDatosDiario Diario);

// The next free number of the journal after Diario in the current year.
// Raises a message when the year's sequence is used up.
QString SiguienteNumero(Datos::TDatosDiario Diario);

// F7: the current document passed on whole, after the questions. False when
// nothing was done (not a document that passes on, not on a record, a
// question answered no); a missing right or a failed conversion raises.
bool PasarActual(Datos::TDatosDiario Diario);

} // namespace talvex::DiarioPresupuestos_Facturar
