#pragma once
// The catalogue codes a structure names, by the master they belong to: what
// a change of code or a delete of a master record looks for in the
// structures kept in blobs (the catalogue's, the journal lines').
#include <QString>

namespace talvex {

class TEstructura;

enum class TEstructuraMaestro { Perfil, Vidrio, Panel, Barrotillo, Lama, Frailero, Accesorio, Cajon, Serie };

// How many places of Estructura name Codigo (trimmed; each code compared
// without its blanks) as a code of that master: its design contents (the
// sides' profiles and accessories, the openings' fills with their glazing
// bars and inner shutters, the boxes, the structure's glass and series) and
// its breakdown.  The modules' own series are not counted: nothing reads
// them.  0 for a blank code.
int Estructura_CuentaCodigo(const TEstructura& Estructura, TEstructuraMaestro Maestro, const QString& Codigo);

} // namespace talvex
