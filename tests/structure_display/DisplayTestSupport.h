#pragma once
// Structures built in code and a readable view of a display list for the
// structure display's tests.
#include "foundation/enums/Enums_Routines.h"
#include "foundation/enums/Enums_Structure.h"
#include "graphics/GraphicObjects.h"
#include "store/Datos_Configuracion.h"
#include "structure/Estructura.h"
#include "structure_display/EstructuraADisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace disptest {

using namespace talvex;
using namespace talvex::Datos;
using GraphicObjects::TGORecObj;
using GraphicObjects::TGraphicObjectsDisplay;

inline TEstructuraModulo modulo(double ancho, double alto, double suelo = 0)
{
    TEstructuraModulo m;
    m.Ancho = ancho;
    m.Alto = alto;
    m.Suelo = suelo;
    return m;
}

// One module of that size without layers; returns the modules element.
inline int unModulo(TEstructura& est, double ancho, double alto)
{
    est.SetModulos(1, {}, false, false, false, false, false, {modulo(ancho, alto)});
    return est.ElementoPrimero();
}

// A new element in zone Z of P in place of what it held, an opening in each
// of its zones and even relative separators; returns its E.
inline int pon(TEstructura& est, int P, int Z, TDatosEstructura_ElementoForma forma, TDatosEstructura_ElementoTipo tipo,
               int zonas = 0, bool hor = false, const TEstructuraElementoInfo& info = {})
{
    est.ElementoSuprime(est.Elementos().Items(P)->Childs[size_t(Z)], true);
    const int e = est.Elementos().Add(-1, forma, tipo, info, P, Z, zonas, hor);
    est.Elementos().Items(P)->Childs[size_t(Z)] = e;
    for (int z = 0; z < zonas; ++z)
        est.ElementoHuecoAdd(e, z);
    for (int k = 0; k + 1 < zonas; ++k)
        est.Cotas().Add(e, k, true, 0, k + 1, zonas, QString());
    return e;
}

// A fill of that kind in zone Z of P, with its fill record.
inline int relleno(TEstructura& est, int P, int Z, TDatosEstructura_ElementoTipo tipo, bool horizontal = false,
                   int barrasHor = 0, int barrasVer = 0)
{
    const int e = pon(est, P, Z, deef_Relleno, tipo);
    est.Paneles().SuprimeVarios(e);
    est.Paneles().Add(e, DatosEstructura_ElementoTipo_APanelTipo(tipo), QStringLiteral("X"), QString(), QString(),
                      true, horizontal, barrasHor, barrasVer, false);
    return e;
}

// Test palettes: role i is ($00A000ii) on screen and ($00B000ii) on paper, so
// that an ARGB value tells its role and palette. Restored on destruction.
class Paletas {
public:
    static constexpr qint32 kBoton = 0x00C0C0C0;
    Paletas()
    {
        auto& c = *Datos_Configuracion::Configuracion;
        for (int i = 0; i < Datos_Configuracion::kColoresEstructura; ++i) {
            FPan.push_back(c.Colores_EstructuraPan_Get(i));
            FImp.push_back(c.Colores_EstructuraImp_Get(i));
            c.Colores_EstructuraPan_Set(i, Pantalla(i));
            c.Colores_EstructuraImp_Set(i, Impresa(i));
        }
    }
    ~Paletas()
    {
        auto& c = *Datos_Configuracion::Configuracion;
        for (int i = 0; i < Datos_Configuracion::kColoresEstructura; ++i) {
            c.Colores_EstructuraPan_Set(i, FPan[size_t(i)]);
            c.Colores_EstructuraImp_Set(i, FImp[size_t(i)]);
        }
    }
    static qint32 Pantalla(int rol) { return 0x00A00000 | rol; }
    static qint32 Impresa(int rol) { return 0x00B00000 | rol; }
    static quint32 Argb(qint32 c) { return GraphicObjects::ColorToARGB(quint32(c)); }
    static quint32 ArgbPantalla(int rol) { return Argb(Pantalla(rol)); }
    static quint32 ArgbImpresa(int rol) { return Argb(Impresa(rol)); }

private:
    std::vector<qint32> FPan, FImp;
};

struct P {
    double x, y;
};
inline bool operator==(const P& a, const P& b) { return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3; }
inline std::ostream& operator<<(std::ostream& os, const P& p) { return os << "(" << p.x << ", " << p.y << ")"; }

// The corners of a polygon or the points of a polyline.
inline std::vector<P> puntos(const TGORecObj& o)
{
    std::vector<P> v;
    const int n = o.ObjType == GraphicObjects::goObjLine ? 0 : (o.ObjType >= GraphicObjects::goObjLines2 &&
                                                               o.ObjType <= GraphicObjects::goObjLines5)
                                                                  ? o.n + 1
                                                                  : o.n;
    if (o.ObjType == GraphicObjects::goObjLine)
        return {{o.x1, o.y1}, {o.x2, o.y2}};
    for (int i = 0; i < n; ++i)
        v.push_back({o.pts[2 * i], o.pts[2 * i + 1]});
    return v;
}

// The objects of one kind in a list.
inline std::vector<int> deTipo(const TGraphicObjectsDisplay& d, GraphicObjects::TGOObj tipo)
{
    std::vector<int> v;
    for (int i = 0; i < d.ObjCount(); ++i)
        if (d.Obj(i).ObjType == tipo)
            v.push_back(i);
    return v;
}

} // namespace disptest
