#pragma once
// CalcularDocumento: the whole-document recalculation of a quote, order or
// delivery note. Loads the current header of the journal's header table and
// its lines (index NUM), costs every line, then runs the pricing steps of
// Documento_DespunteOfertas.h and Documento_Totales.h, and writes every line
// and the header back. Invoices are never recalculated.
//
// The write-back runs also when a step fails: what was computed is stored,
// the header keeps OKCALC False, and the exception reaches the caller.
// The caller puts the header record in edit state before and posts it after.
#include "foundation/enums/Enums_Documents.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace talvex {

class TDatos_CondicionesProveedores;
class TDatos_Optimizacion;
class TDatos_Ofertas;
struct TEstructuraAcabadosDef;

} // namespace talvex

namespace talvex::DiarioPresupuestos_Edit_Calcular {

// The program settings the recalculation reads (DPTOPTSEP, DPTOPTEXC,
// DPTOPTEXTO of the configuration record), passed by the caller, which can
// see the configuration.
struct TCalcularOpciones {
    bool OptimizarLineasSeparadas = false;   // each line's cuts kept apart
    double PtjBarraExcesiva = 0;             // a bar's real trim counted excessive above it
    double PtjAvisoExcesivo = 0;             // warn when more of the bars are excessive
};

// The warnings of one run, each list sorted ascending and shown in the
// order of the run (excessive trim, errors, zero prices, replaced finishes,
// out of stock, vanished articles). The user interface installs one that
// shows a warning list dialog; without it nothing is shown.
class AvisosCalculo {
public:
    virtual ~AvisosCalculo() = default;
    virtual void Aviso(const QString& Titulo, const QStringList& Lineas) = 0;
};
// Installs the hook (nullptr: none) and returns the one it replaces.
std::shared_ptr<AvisosCalculo> SetAvisosCalculo(std::shared_ptr<AvisosCalculo> Avisos);

// Diario: only dd_Presupuestos, dd_Pedidos and dd_Albaranes; anything else
// returns at once. Optimizacion and Ofertas are the caller's: cleared,
// refilled and written into OPTIMIZCOR and OFERTAS. CambiarAcabados: every
// line takes the sixteen finishes of Acabados first. Recalcular False keeps
// the stored costs, metres and blobs of the lines and redoes only the
// pricing (profit, trim, offers, manual amounts, discounts, totals).
void CalcularDocumento(Datos::TDatosDiario Diario, const TDatos_CondicionesProveedores& Condiciones,
                       TDatos_Optimizacion& Optimizacion, TDatos_Ofertas& Ofertas, bool CambiarAcabados,
                       const TEstructuraAcabadosDef& Acabados, bool Recalcular,
                       const TCalcularOpciones& Opciones = {});

// The units a line's quantity hands to the optimisation and the offers: the
// nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4);
// 0 for a value that is not a number or does not fit.
int VecesDeCantidad(double Cantidad);

} // namespace talvex::DiarioPresupuestos_Edit_Calcular
