#pragma once
// Structures built with the editing operations, and the design control with
// its dispatchers callable, for the structure editor's tests.
#include "structure/Estructura.h"
#include "structure_display/EstructuraADisplay.h"
#include "structure_editor/design/EstructuraCtrl.h"

#include <gtest/gtest.h>

namespace editortest {

using namespace talvex;
using namespace talvex::Datos;

// The dispatchers as the drawing control calls them.
class Ctrl : public TEstructuraCtrl {
public:
    using TEstructuraCtrl::DoRegionClick;
    using TEstructuraCtrl::DoRegionMove;
    using TEstructuraCtrl::DoSizerClick;
    using TEstructuraCtrl::DoSizerSizedF;
    Ctrl()
    {
        OnChange = [this](TEstructuraCtrl*) { ++Cambios; };
        OnChangeSel = [this](TEstructuraCtrl*) { ++CambiosSel; };
    }
    int Cambios = 0;
    int CambiosSel = 0;
};

inline TEstructuraModulo modulo(double ancho, double alto)
{
    TEstructuraModulo m;
    m.Ancho = ancho;
    m.Alto = alto;
    return m;
}

inline int hijo(const TEstructura& e, int P, int Z)
{
    return e.Elementos().Items(P)->Childs[size_t(Z)];
}

// A new element into the opening of zone Z of P; returns it.
inline int pon(TEstructura& e, int P, int Z, TDatosEstructura_ElementoForma forma, TDatosEstructura_ElementoTipo tipo,
               int zonas, bool hor)
{
    const TEstructuraEdicion r = e.ElementoAdd(hijo(e, P, Z), forma, tipo, {}, zonas, hor);
    EXPECT_EQ(r.Estado, eeeHecha) << r.Mensaje.toStdString();
    return hijo(e, P, Z);
}

// One module 1000 × 1500 with a frame, a transom a third from the top
// (relative 2/3) and glass in both lights. Gives the frame and the transom.
inline void fijoConMontante(TEstructura& e, int& marco, int& travesano)
{
    e.SetModulos(1, {}, false, false, false, false, false, {modulo(1000, 1500)});
    marco = pon(e, e.ElementoPrimero(), 0, deef_Recuadro, deetCerco, 1, true);
    travesano = pon(e, marco, 0, deef_DivisorH, deetDivisor, 2, false);
    EXPECT_EQ(e.SetCota(travesano, 0, true, 0, 2, 3, QStringLiteral("montante")).Estado, eeeHecha);
    for (int z = 0; z < 2; ++z)
        pon(e, travesano, z, deef_Relleno, deetVidrio, 0, false);
}

inline int elementosEnUso(const TEstructura& e)
{
    int n = 0;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        n += e.Elementos().EnUso(i) ? 1 : 0;
    return n;
}

} // namespace editortest
