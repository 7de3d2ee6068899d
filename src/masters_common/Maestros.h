#pragma once
// The browse forms the choosers open (Global::AbrirFichero): until a master
// has its own forms, its plain browse (code and name, its open right) lets a
// record be chosen and the list be looked through, nothing more.
#include "foundation/general/General_Types.h"
#include "store/Global_Lookups.h"

namespace talvex {

class TMaestro;

namespace Maestros {
// The plain master of a chooser: its basic declaration, browsing only.
const TMaestro& Plano(Global::TFicheroMaestro Fichero);
// Installs the plain browse for every chooser but the users' (the shell's).
void InstalaPlanos();
// Installs a master's own browse entry for its chooser.
void Instala(const TMaestro& Maestro);
// The master installed for a chooser (its own, else its plain one);
// nullptr before any is.
const TMaestro* Instalado(Global::TFicheroMaestro Fichero);
} // namespace Maestros

} // namespace talvex
