#pragma once
// The conversion down the chain: the documents chosen in a selection
// (quotes, orders or delivery notes, whole or with line quantities) become
// one new document of the next journal. Comprobar reports what stands in the
// way (level 0 all right, 1 a warning the user may pass, 2 an error);
// Ejecutar writes the new header and lines, carrying each line's source,
// scaling partial lines, harmonising the header where the sources disagree,
// then brings the sources' served quantities and states up to date.
//
// Ejecutar is all or nothing: the new document and the chain update run in
// one undo scope; a failure at any write leaves every table as it was.
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <functional>

namespace talvex {

class TDatos_DiarioSeleccion;

// The first finding of the highest level: 0, 1 (warning) or 2 (error).
void FacturarProceso_Comprobar(const TDatos_DiarioSeleccion& Seleccion, int& Nivel, QString& Mensaje);

// The chosen headers compared with the first one, field by field.
void FacturarProceso_ComprobarCompatibles(const TDatos_DiarioSeleccion& Seleccion, int& Nivel, QString& Mensaje,
                                          bool& ManoDistinta, bool& DescuentosDistintos, bool& OtrosDistintos);

// The single percentage equal to two successive discounts: the Uni pair
// for the single modes, the category pair (P1, P2) for the several modes,
// 0 otherwise.
double FacturarProceso_DescuentoCombinado(Datos::TDatosPtjDescuento_QueLin Que, double P1, double P2, double U1,
                                          double U2);

// Creates document Numero ("aaaa/nnnnn", normalised first; refused when it
// is not a valid number or already exists) in the journal after the
// selection's. The number is checked and the new header stored under that
// journal's turn (Documento::TTurnoNumeros), so two workstations never
// store one number. DarValidez: the new document is pending, else not valid.
// Stamped with the logged-in user. On return the new header is the current
// record of the next journal's header table; the selection journal's
// header table keeps its index and record. Raises on any failure, leaving
// no trace. Returns the new document's number.
//
// Once the sources are held the choice is judged again
// (TDatos_DiarioSeleccion::QuitaTomado): what another workstation passed on
// since it was made is taken off, never passed on twice. With nothing left
// the conversion is refused naming what was taken off; otherwise Tomado is
// told that text and the rest is converted when it answers True (no Tomado:
// converted).
using TFacturarProceso_Tomado = std::function<bool(const QString& Texto)>;
QString FacturarProceso_Ejecutar(const QString& Numero, bool DarValidez, const TDatos_DiarioSeleccion& Seleccion,
                                 const TFacturarProceso_Tomado& Tomado = {});
// The same with the next free number of that journal in the current year,
// taken under its turn (F7); refused when the year has none left.
QString FacturarProceso_EjecutarSiguiente(bool DarValidez, const TDatos_DiarioSeleccion& Seleccion,
                                          const TFacturarProceso_Tomado& Tomado = {});

} // namespace talvex
