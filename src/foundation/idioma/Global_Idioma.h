#pragma once
// The program's access to the loaded language (unit Global).
#include <QString>

namespace talvex::Global {

// Loads the base language (ES) into Idioma::IdiomaGlobal, creating it when
// needed (and then, at start-up, listing the language files with
// Idioma::Idiomas_Busca), then re-applies the main menu
// (Main::Menu_AplicaPermisos). On failure throws the message
// "Error leyendo idioma 'IDIOMA.ES'".
void CargarIdioma();

// Id of the loaded language; empty when there is none.
QString IdiomaActual();

// Text Id of set Conjunto; empty when absent or no language is loaded. With
// Linea > 0 only that line (from 1, lines separated by CR LF; empty beyond
// the last).
QString Texto(int Conjunto, int Id, int Linea = 0);

} // namespace talvex::Global
