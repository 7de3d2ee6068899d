#pragma once
// A profile's section as the record holds it, and drawn from what it holds:
// the DIBDWG blob when it is a DXF drawing the reader takes, else the stored
// picture DIBBMP laid on the section's extents (the DIBINFO placement, else
// the model's DibAncho × DibAlto), else nothing.  DWG files are not read
// (docs/dwg.md).  A drawing goes to the reader through a private temporary
// file (owner-only, a new name each time) that is gone when the load ends,
// whatever happens; a blob over the reader's limit is not parsed at all.
#include "controls/drawing/DwgDraw.h"
#include "store/Global_Carpetas.h"

#include <QByteArray>
#include <QImage>

namespace db {
class TDataSet;
}

namespace talvex::PerfilesDibujo {

enum TFuente { pdf_Nada, pdf_Dxf, pdf_Imagen };

// The button face, a system colour of the drawing layer: the background of
// the drawings that are only shown.
constexpr DwgDraw::TColor kCaraBoton = 0xFF00000F;

struct TSeccion {
    QByteArray Dibujo;               // DIBDWG, when the reader takes it (DXF, within its limit, read whole)
    bool Dwg = false;                // DIBDWG holds a DWG file
    bool Colocacion = false;         // DIBINFO read and with a known turn
    Global::TInfoDibujo Info;
    QImage Imagen;                   // DIBBMP; null when none or damaged
    double Ancho = 0, Alto = 0;      // the model's DibAncho and DibAlto
};

// The section of a record (PERFILES or its twin, on the record); Ancho and
// Alto are the profile's DibAncho and DibAlto.
TSeccion LeeSeccion(const db::TDataSet* Tabla, double Ancho, double Alto);

// Which source a section is drawn from: its drawing (only with a placement
// unless SinColocacion), else its picture when it has a size to lie on, else none.
TFuente Fuente(const TSeccion& Seccion, bool SinColocacion);

// The placement of the section's picture: DIBINFO's when valid, else
// Ancho × Alto at the origin, unturned.  False when there is no size.
bool ColocacionImagen(const TSeccion& Seccion, DwgDraw::TExtents& Original, DwgDraw::TDwgRotated& Rotated,
                      DwgDraw::TExtents& Virtual);

// Adds the section to the surface from the first source that draws (the
// drawing placed by DIBINFO, or by its natural extents with SinColocacion
// and no placement; else the picture): the source that did, pdf_Nada when
// none.  Monochrome: in MonoColor.
TFuente Carga(DwgDraw::TDwgsSurface& Surface, const TSeccion& Seccion, bool SinColocacion, bool Monochrome,
              DwgDraw::TColor MonoColor);

// The origin of the other profile's drawing so that its point Q (of a W × H
// drawing, turned by T as DwgRotatePoint turns it) lies on P.
General::TPointDouble OrigenOtro(DwgDraw::TDwgRotation T, const General::TPointDouble& Q, double W, double H,
                                 const General::TPointDouble& P);

// Natural extents as the drawing dialog shows them: rounded to one decimal
// (halves to even) when both lie between 0 and 9999.9, as they are otherwise.
void RedondeaExtension(double& W, double& H);

// The placement types of the store and of the drawing layer.
DwgDraw::TDwgRotated Girado(const Global::TDwgRotated& Rotated);

} // namespace talvex::PerfilesDibujo
