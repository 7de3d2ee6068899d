#pragma once
// The section drawings of the demo's PR60 profiles: a DXF drawing of the
// section (its outline, the chamber inside it and a mark at each junction
// point along its face), its placement (DIBINFO: unturned on its own size,
// the original extents by their centre) and its picture (DIBBMP, 1 bit a
// pixel), written into the profiles' records.  Drawn from the section's size and
// points alone: two folders hold the same bytes.
#include <QByteArray>
#include <QImage>

#include <vector>

class TData;

namespace talvex::Demo {

// A section of W × H mm with its lower-left corner at the origin: the
// outline, a chamber 3 mm inside it (when there is room) and a 4 mm mark
// up from each of Marcas (the X of the junction points on the face y = 0
// that lie on the section).  Extra: that many further lines across the
// chamber (for drawings of many primitives).
QByteArray SeccionDxf(double W, double H, const std::vector<double>& Marcas, int Extra = 0);
// The same (without the extra lines) in black on white, Escala pixels a millimetre.
QImage SeccionImagen(double W, double H, const std::vector<double>& Marcas, int Escala = 4);

// Writes the sections of the PR60 profiles into their PERFILES records (the
// profile model's points loaded).
void LlenaSecciones(TData& d);

} // namespace talvex::Demo
