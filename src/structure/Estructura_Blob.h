#pragma once
// The structure's stored form: a nine-byte signature, a version byte and the
// structure's values in a fixed order (TFileBinary, 8-bit characters). The
// writer always writes kVersionActual; the reader takes versions 10 to 19
// here and 3 and 5 through the older-format reader.
#include "foundation/enums/Enums_Structure.h"

#include <QString>

namespace talvex {

class TEstructura;
class TEstructuraElementos;

namespace EstructuraBlob {

inline constexpr char kFirma[] = "TALVEXEst"; // nine bytes, no terminator stored
inline constexpr int kVersionActual = 19;
inline constexpr int kModulosMax = 100;
// Measures (the structure's own and those calculated) are stored in 16 bits:
// the largest one a structure can be saved with.
inline constexpr int kMedidaMaxima = 32767;
// The overall width and height (1 … 99999) and the gap (0 … 99999) a stored
// structure may hold; a value that is not a number fails.
bool MedidasGuardables(double Ancho, double Alto, double SepVano);
// The numerator and denominator of a relative dimension are kept in one byte.
inline constexpr int kFraccionMaxima = 127;

QString MensajeFormatoDesconocido(); // "Estructura en formato desconocido"
QString MensajeFormatoAntiguo();     // "Estructura en formato demasiado antiguo"

// Sliding sash openings in the numbering of versions up to 12 (and 3, 5);
// dehcUnknow for a value that numbering does not have.
Datos::TDatosEstructura_HojaCorredera HojaCorrederaAntigua(int Valor);
// Accessory units stored as a Double (versions 3 to 13): held to 0 … 9999 and
// rounded half to even.
int UnidadesAntiguas(double Valor);

// The silent abort for an element held by two zones, a chain of parents
// deeper than any design (walks down such a tree would hang), or an element
// whose ParentE / ParentZ is not the zone holding it (-1 when none does).
void CompruebaArbol(const TEstructuraElementos& Els);

// Interior sealing metres of a structure read from a version that does not
// store them (below 16, and 3 and 5): TEstructura::CalcularMetrosSelladoInt,
// unless a test installs its own.
using TCalculoSelladoInt = void (*)(TEstructura&);
void SetCalculoSelladoInt(TCalculoSelladoInt Calculo);
void CalculaSelladoInt(TEstructura& Est);

} // namespace EstructuraBlob
} // namespace talvex
