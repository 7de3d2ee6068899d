#pragma once
// The change of finish of a whole quote, order or delivery note: the
// sixteen finish fields of its first line, and the recalculation that gives
// every line new finishes and renews the bar optimisation and the offers.
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <array>

namespace talvex {

struct TEstructuraAcabadosDef;

namespace DiarioPresupuestos {

// The eight article kinds in the dialog's order: the finish and sub-finish
// line fields of each.
struct TCampoAcabado {
    const char* Acabado;
    const char* Subacabado;
};
extern const std::array<TCampoAcabado, 8> kCamposAcabados;

// The pair of kind I (0..7) of a finishes definition.
QString& Acabado(TEstructuraAcabadosDef& A, int I);
QString& Subacabado(TEstructuraAcabadosDef& A, int I);
const QString& Acabado(const TEstructuraAcabadosDef& A, int I);
const QString& Subacabado(const TEstructuraAcabadosDef& A, int I);

// The finishes of the first line of the current document of the journal's
// header table (read through the line twin); all empty without lines.
TEstructuraAcabadosDef Acabados_PrimeraLinea(Datos::TDatosDiario Diario);

// Recalculates the current document with the finishes applied to its lines,
// stores the optimisation and the offers and marks it calculated, all or
// nothing (one undo scope). A failure leaves every line as it was and stores
// the header not calculated (its totals as they were), with no optimisation
// and no offers; the failure reaches the caller.
void CambiarAcabados(Datos::TDatosDiario Diario, const TEstructuraAcabadosDef& Acabados);

} // namespace DiarioPresupuestos
} // namespace talvex
