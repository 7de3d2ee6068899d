#pragma once
// The copy of a quote, order or delivery note, with all or some of its lines,
// into a new document of the same journal: the proposal shown by the copy
// dialog, its refusals and the copy itself (one undo scope).
#include "foundation/enums/Enums_Documents.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace talvex {

struct TDiarioPresupuestos_Copiar_Parametros {
    QString DeNumero;
    int DeVersion = 0;
    QVector<bool> DeLineas_Sel;      // per source line, in key order
    QStringList DeLineas_Text;       // "LLLL AAAAAXHHHHH SERIE DESCRIPCIO"
    QString ANumero;                 // "aaaa/nnnnn"
    int AVersion = 0;                // quotes only, 0 to 99
    // What Copiar_Propuesta proposed: a target left as proposed is taken
    // afresh when another workstation stored it meanwhile.
    QString ANumeroPropuesto;
    int AVersionPropuesta = -1;
};

// Where a copy went: the target asked for, or the next free one when the
// proposal was taken meanwhile (Renumerada).
struct TDiarioPresupuestos_Copiar_Hecha {
    QString ANumero;
    int AVersion = 0;
    bool Renumerada = false;
};

namespace DiarioPresupuestos {

inline constexpr int kCopiarVersionMaxima = 99;

enum class TCopiarRechazo {
    Ninguno,
    NumeroNoValido,   // blank or not "aaaa/nnnnn"
    VersionNoValida,  // outside 0..99
    ClaveExiste,      // a header with the target key exists
    SinLineas,        // no line chosen
};

// The text of a source line in the selection list.
QString Copiar_TextoLinea(int Linea, int Ancho, int Alto, const QString& Serie, const QString& Descripcio);

// The proposal for the current header of the journal's header table: every
// line chosen; quotes the same number and one version above the number's
// last, the others the next number of Hoy's year (blank when the year has
// none left). Raises the message abort for a quote whose number already
// has version 99.
TDiarioPresupuestos_Copiar_Parametros Copiar_Propuesta(Datos::TDatosDiario Diario,
                                                       const QDate& Hoy = QDate::currentDate());

// Why the copy of P would be refused (Ninguno: it would not). ANumero must
// be in its normal form.
TCopiarRechazo Copiar_Comprueba(Datos::TDatosDiario Diario, const TDiarioPresupuestos_Copiar_Parametros& P);
QString Copiar_TextoRechazo(TCopiarRechazo Rechazo);

// Writes the copy: the header dated Hoy and not valid, the chosen lines
// (quotes and orders with nothing passed on). A copy of part of the lines
// keeps no totals: they are cleared and the copy is not calculated. A copy
// of an order or a delivery note adds its lines' quantities to their
// sources. All or nothing; the tables' positions are put back. Refusals of
// Copiar_Comprueba raise the message abort.
// The source is held for the whole copy and read only once held
// (Documento::TDocumentosRetenidos, waited for through the retry box while
// another workstation edits, passes on or deletes it; refused when it was
// deleted). The target is checked and the copy's header stored under the
// journal's turn (Documento::TTurnoNumeros): a target another workstation stored
// meanwhile is refused as ClaveExiste when it was typed, and replaced by
// the next free one (the proposal's rule again) when it was left as
// proposed.
TDiarioPresupuestos_Copiar_Hecha Copiar(Datos::TDatosDiario Diario, const TDiarioPresupuestos_Copiar_Parametros& P,
                                        const QDate& Hoy = QDate::currentDate());
// What the user is told when the proposal was taken meanwhile.
QString Copiar_TextoRenumerada(Datos::TDatosDiario Diario, const TDiarioPresupuestos_Copiar_Parametros& P,
                               const TDiarioPresupuestos_Copiar_Hecha& Hecha);

} // namespace DiarioPresupuestos
} // namespace talvex
