#pragma once
// Pictures of a structure outside the screen: the black-and-white preview
// stored in a blob field (IMG of a journal line or a catalogue structure) and
// the drawings of the printouts, into a QPicture (the vector target the
// report layer replays) or a QImage. Each builds the drawing with the
// structure display in a print mode (the print palette, or black and white),
// without selection regions or sizers, with dimension lines only above level 0.
//
// Picture sizes are bounded: no side ever exceeds kMaxLadoImagen pixels,
// whatever a hand-edited INI or a damaged structure asks for. The display
// list and the builder live only for the call; an exception while drawing
// passes to the caller after they are freed, and a field is written only
// once the whole picture exists.
#include <QByteArray>

class QImage;
class QPicture;

namespace db {
class TField;
}

namespace talvex {
class TEstructura;
}

namespace talvex::Datos_Estructura_Control {

// The largest side of a picture, in pixels (the options form's limit).
constexpr int kMaxLadoImagen = 9999;

// The preview as a Windows BMP of 1 bit per pixel (black lines on white),
// Width × Height pixels; 0 takes the configured preview size
// (Previsual_Estructura_W / _H), and a configured 0 the drawing's extents.
// The field's dataset must be in edit or insert state; nothing is posted.
void EstructuraToField(const TEstructura* Estructura, db::TField* Field, int Width, int Height);
// The bytes EstructuraToField writes.
QByteArray EstructuraToBmp(const TEstructura* Estructura, int Width, int Height);

// The drawing in the print palette (Color) or black and white; PenWidth 0
// means 4. A picture without a bounding rectangle is sized by the drawing.
void EstructuraToMetafile(const TEstructura* Estructura, QPicture& Metafile, bool Color, int NivelCotas,
                          float PenWidth);

// The drawing into Bitmap, replaced by a Width × Height image: 32 bits per
// pixel with Color, else 1 bit (Format_Mono, colour 0 black, 1 white). With
// Width or Height 0 both come from the drawing's extents (an empty drawing
// gives a null image). PenWidth 0 means 4.
void EstructuraToBitmap(const TEstructura* Estructura, QImage& Bitmap, bool Color, int NivelCotas, float PenWidth,
                        int Width, int Height);

// A 1-bit image as a BMP file: file header "BM", a 40-byte info header, two
// colour-table entries (black, white), rows bottom-up padded to 4 bytes.
// Pixels of any other format count as white when their grey level is 128 or
// more.
QByteArray BitmapToBmp1(const QImage& Bitmap);

} // namespace talvex::Datos_Estructura_Control
