#pragma once
// The pictures of the element insertion dialog: the form being inserted and
// the opening glyphs of each sash kind, drawn from small sample structures by
// the structure pictures, so that they always look like the drawing.
#include "foundation/enums/Enums_Structure.h"

class QImage;

namespace talvex {
class TEstructura;
}

namespace talvex::Datos_Estructura_Imagenes {

// The forms with a picture: deef_Relleno to deef_DivisorH, picture number
// Forma - deef_Relleno (14 pictures).
constexpr int kFormasConImagen = Datos::deef_DivisorH - Datos::deef_Relleno + 1;

// Openings the dialog offers for a sash kind (1 … n): 18 sliding (the two
// single-track layouts are not offered), 24 hinged, 4 tilt-turn, 4 pivot,
// 3 swing; 0 for any other kind.
int AperturasOfrecidas(Datos::TDatosEstructura_ElementoTipo Tipo);
// The leaves (zones) an opening has: sliding 2 for 1–2, 3 for 3–8 and 13–14,
// 4 for 9–12, 6 for 15–18, 1 for 19–20; hinged 1 for 1–8, 2 for 9–12, 3 for
// 13–20, 4 for 21–24; tilt-turn 1 for 1–2, 2 for 3–4; pivot 1; swing 1 for
// 1–2, 2 for 3. 1 for an opening outside its kind's range or another kind.
int ZonasApertura(Datos::TDatosEstructura_ElementoTipo Tipo, int Apertura);

// The sample structures: an element of that form with glass in its zones; a
// frame holding a sash of that kind and opening, glazed.
void EstructuraForma(TEstructura& Est, Datos::TDatosEstructura_ElementoForma Forma);
void EstructuraApertura(TEstructura& Est, Datos::TDatosEstructura_ElementoTipo Tipo, int Apertura);

// The pictures, Width × Height pixels in the print palette; a null image for
// a form without a picture or an opening the kind does not offer.
QImage ImagenForma(Datos::TDatosEstructura_ElementoForma Forma, int Width, int Height);
QImage ImagenApertura(Datos::TDatosEstructura_ElementoTipo Tipo, int Apertura, int Width, int Height);

} // namespace talvex::Datos_Estructura_Imagenes
