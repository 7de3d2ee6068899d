#pragma once
// Emptying journals: every document dated before a date (or without a date),
// header and lines, removed from the journals asked for, whose header and
// line tables are then packed.  Nothing else is touched: the quantities
// passed on and the states of the documents that remain stay as they are
// (the internal check rebuilds them).
//
// Works on closed tables, as the maintenance routines do: the caller closes
// every table (exclusively, for the program) before and reopens them after.
#include <QString>

#include <array>

class QDate;
class TData;

namespace talvex {
class Progress;

namespace Utilidad_VaciarDiarios {

// Quotes, orders, delivery notes, invoices.
using TDiarios = std::array<bool, 4>;
// The journals' names in the progress texts.
QString Diario_Texto(int Indice);

// Removes from each ticked journal every document dated before Desde, then
// packs its two tables.  The removals of one journal are all or nothing.
// Subtitulo gets each step's text ("Pedidos (2/4): eliminando sobrantes").
void Vaciar(TData& Data, const QDate& Desde, const TDiarios& Diarios, Progress* Subtitulo);

} // namespace Utilidad_VaciarDiarios
} // namespace talvex
