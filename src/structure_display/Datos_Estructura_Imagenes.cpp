// The insertion dialog's pictures, drawn from sample structures.
#include "structure_display/Datos_Estructura_Imagenes.h"

#include "structure_display/Datos_Estructura_Control.h"

#include "structure/Estructura.h"

#include <QImage>

#include <algorithm>

namespace talvex::Datos_Estructura_Imagenes {

using namespace Datos;

namespace {

// The element now in zone Z of P.
int hijo(const TEstructura& est, int P, int Z)
{
    const TEstructuraElemento* el = est.Elementos().EnUso(P);
    return el && Z >= 0 && Z < int(el->Childs.size()) ? el->Childs[size_t(Z)] : -1;
}

// Puts an element in the opening of zone Z of P; returns it (-1 when refused).
int pon(TEstructura& est, int P, int Z, TDatosEstructura_ElementoForma forma, TDatosEstructura_ElementoTipo tipo,
        int zonas, bool hor, const TEstructuraElementoInfo& info = {})
{
    // ElementoAdd is given the element now occupying the zone, not the parent and zone. The child
    // is read again afterwards, because the zone may then hold a different element.
    if (est.ElementoAdd(hijo(est, P, Z), forma, tipo, info, zonas, hor).Rechazada())
        return -1;
    return hijo(est, P, Z);
}

// Puts one pane in each zone of E. When E is not in use the zone count is 0 and nothing is added,
// which lets callers pass the result of pon straight in.
void acristala(TEstructura& est, int E)
{
    const TEstructuraElemento* el = est.Elementos().EnUso(E);
    const int zonas = el ? el->ZonasCount : 0;
    for (int z = 0; z < zonas; ++z)
        pon(est, E, z, deef_Relleno, deetVidrio, 0, false);
}

void nueva(TEstructura& est, double ancho, double alto)
{
    TEstructuraModulo m;
    m.Ancho = ancho;
    m.Alto = alto;
    est.SetModulos(1, {}, false, false, false, false, false, {m});
}

// Each leaf type keeps its opening in a field and enumeration of its own, so the plain number is
// cast to the one that matches. Other types leave the info at its defaults.
TEstructuraElementoInfo info(TDatosEstructura_ElementoTipo tipo, int apertura)
{
    TEstructuraElementoInfo i;
    switch (tipo) {
    case deetHojaCorredera: i.HojaCor_Apertura = TDatosEstructura_HojaCorredera(apertura); break;
    case deetHojaAbisagrada: i.HojaAbi_Apertura = TDatosEstructura_HojaAbisagrada(apertura); break;
    case deetHojaOscilo: i.HojaOsc_Apertura = TDatosEstructura_HojaOscilo(apertura); break;
    case deetHojaPivotante: i.HojaPiv_Apertura = TDatosEstructura_HojaPivotante(apertura); break;
    case deetHojaVaiven: i.HojaVai_Apertura = TDatosEstructura_HojaVaiven(apertura); break;
    default: break;
    }
    return i;
}

QImage dibuja(const TEstructura& est, int w, int h)
{
    QImage img;
    // Colour, no dimension lines and a pen of 1. A zero w or h makes the drawing's own extents set
    // both sides.
    Datos_Estructura_Control::EstructuraToBitmap(&est, img, true, 0, 1.0f, w, h);
    return img;
}

} // namespace

// The highest opening number accepted for a type, counting from 1. The 0 for other types makes
// ImagenApertura refuse every number.
int AperturasOfrecidas(TDatosEstructura_ElementoTipo Tipo)
{
    switch (Tipo) {
    case deetHojaCorredera: return 18;
    case deetHojaAbisagrada: return 24;
    case deetHojaOscilo: return 4;
    case deetHojaPivotante: return 4;
    case deetHojaVaiven: return 3;
    default: return 0;
    }
}

// The number of leaves an opening is drawn with. Sliding numbers 1 to 18 are all listed, so their
// final 1 serves only values outside that range; hinged openings 1 to 8 do rely on theirs. Keep
// the ranges in step with AperturasOfrecidas.
int ZonasApertura(TDatosEstructura_ElementoTipo Tipo, int a)
{
    switch (Tipo) {
    case deetHojaCorredera:
        if (a == 1 || a == 2) return 2;
        if ((a >= 3 && a <= 8) || a == 13 || a == 14) return 3;
        if (a >= 9 && a <= 12) return 4;
        if (a >= 15 && a <= 18) return 6;
        return 1;
    case deetHojaAbisagrada:
        if (a >= 9 && a <= 12) return 2;
        if (a >= 13 && a <= 20) return 3;
        if (a >= 21 && a <= 24) return 4;
        return 1;
    case deetHojaOscilo: return a == 3 || a == 4 ? 2 : 1;
    case deetHojaVaiven: return a == 3 ? 2 : 1;
    default: return 1;
    }
}

void EstructuraForma(TEstructura& Est, TDatosEstructura_ElementoForma Forma)
{
    // Small, so that the sides the form has stand out from its glass.
    nueva(Est, 300, 300);
    const int raiz = Est.ElementoPrimero();
    // A filling goes straight into the module's opening, with no frame around it.
    if (Forma == deef_Relleno) {
        pon(Est, raiz, 0, deef_Relleno, deetVidrio, 0, false);
        return;
    }
    if (Forma == deef_DivisorV || Forma == deef_DivisorH) {
        // The zones are side by side for deef_DivisorV and stacked for deef_DivisorH, and both are
        // glazed.
        acristala(Est, pon(Est, raiz, 0, Forma, deetDivisor, 2, Forma == deef_DivisorV));
        return;
    }
    // This relies on the order of the enumeration: forms from deef_Recuadro to deef_LadoB become a
    // one-zone frame with glass, and any other leaves the module empty.
    if (Forma >= deef_Recuadro && Forma <= deef_LadoB)
        acristala(Est, pon(Est, raiz, 0, Forma, deetCerco, 1, true));
}

void EstructuraApertura(TEstructura& Est, TDatosEstructura_ElementoTipo Tipo, int Apertura)
{
    // The zone count sets both the width and the leaf's zones. One zone gives 500 wide, since 300
    // is below the minimum, two give 600 and six give 1800.
    const int zonas = ZonasApertura(Tipo, Apertura);
    // Small leaves, so that the symbols (of fixed sizes) stay readable in a glyph.
    nueva(Est, std::max(500, 300 * zonas), 600);
    const int cerco = pon(Est, Est.ElementoPrimero(), 0, deef_Recuadro, deetCerco, 1, true);
    if (cerco < 0)
        return;
    // The leaf fills the frame's only zone and carries the opening in its info; each of its zones
    // then gets a pane.
    acristala(Est, pon(Est, cerco, 0, deef_Recuadro, Tipo, zonas, true, info(Tipo, Apertura)));
}

QImage ImagenForma(TDatosEstructura_ElementoForma Forma, int Width, int Height)
{
    // Forms outside this enumeration range give a null image without building a structure.
    if (Forma < deef_Relleno || Forma > deef_DivisorH)
        return {};
    TEstructura est;
    EstructuraForma(est, Forma);
    return dibuja(est, Width, Height);
}

QImage ImagenApertura(TDatosEstructura_ElementoTipo Tipo, int Apertura, int Width, int Height)
{
    // Numbers start at 1, so 0 is refused as well, and the result is then a null image.
    if (Apertura < 1 || Apertura > AperturasOfrecidas(Tipo))
        return {};
    TEstructura est;
    EstructuraApertura(est, Tipo, Apertura);
    return dibuja(est, Width, Height);
}

} // namespace talvex::Datos_Estructura_Imagenes
