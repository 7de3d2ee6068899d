// The structure display's dimension lines: overall width and height, module
// widths and heights with the floor gap of a raised module, the shutter box
// height and the separators of framed elements, vertical ones to the right
// of the structure and horizontal ones above it, one row every 60 mm.
#include "structure_display/EstructuraADisplay.h"

#include "structure_display/EstructuraADisplay_Paso.h"

#include "graphics/GraphicObjects.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura.h"

#include <cmath>

namespace talvex {

using namespace Datos;

namespace {

constexpr double kFilaCotas = 60;

// An integer text, halves to even; a value that is not a number reads 0.
long long entero(double v)
{
    return std::isfinite(v) ? static_cast<long long>(std::nearbyint(static_cast<long double>(v))) : 0;
}

QString redondeado(double v) { return QString::number(entero(v)); }

// The measure from A to B as the difference of its rounded ends, so that the
// module measures of a row or a column add up to the overall one labelled
// beside them (two modules of 600.5 beside 1201 read 600 and 601).
QString tramo(double A, double B) { return QString::number(entero(B) - entero(A)); }

} // namespace

double TEstructuraADisplay::AltoTextoCotas() const
{
    return FNivelCotas >= deqc_Muchas ? 40 : 30;
}

bool TEstructuraADisplay::cotasActivas() const
{
    if (!FEstructura)
        return false;
    return FModoGrafico == demgDisVerCotas || FModoGrafico == demgDisModCotas ||
           (modoImprimir() && FNivelCotas > 0);
}

void TEstructuraADisplay::DibujaCotas()
{
    if (!cotasActivas())
        return;
    for (bool vertical : {true, false}) {
        Paso paso(*FEstructura);
        int fila = 0;
        dibujaCotasElemento(FEstructura->ElementoPrimero(), fila, vertical, paso, 0);
    }
}

void TEstructuraADisplay::DibujaCotasElemento(int E, int& Row, bool Vertical)
{
    if (!FEstructura)
        return;
    Paso paso(*FEstructura);
    dibujaCotasElemento(E, Row, Vertical, paso, 0);
}

void TEstructuraADisplay::dibujaCotasElemento(int E, int& Row, bool Vertical, Paso& paso, int nivel)
{
    const TEstructuraElemento* el = FEstructura->Elementos().EnUso(E);
    if (!el || !paso.Entra(E, nivel))
        return;
    if (el->Tipo == deetModulosDivisor) {
        // Only the first module's elements: separator dimensions of the
        // other modules are not drawn.
        if (!el->Childs.empty())
            dibujaCotasElemento(el->Childs.front(), Row, Vertical, paso, nivel + 1);
        if (FNivelCotas < deqc_Pocas)
            return;
        const int modulos = FEstructura->ModulosCount();
        if (modulos >= 2) {
            for (int m = 0; m < modulos; ++m) {
                DibujaCota(E, m, Row, Vertical, false);
                if (Vertical)
                    ++Row;
            }
            if (!Vertical)
                ++Row;
        }
        DibujaCota(E, -1, Row, Vertical, false);
        ++Row;
        return;
    }
    if (el->Tipo == deetCajon) {
        if (!el->Childs.empty())
            dibujaCotasElemento(el->Childs.front(), Row, Vertical, paso, nivel + 1);
        if (Vertical && FNivelCotas >= deqc_Pocas) {
            DibujaCota(E, 0, Row, true, false);
            ++Row;
        }
        return;
    }
    if (!Datos_Estructura::FormaConLados(el->Forma))
        return;   // other forms: nothing, and their children are not visited
    for (int z = 0; z < zonas(*el) && z < int(el->Childs.size()); ++z)
        dibujaCotasElemento(el->Childs[size_t(z)], Row, Vertical, paso, nivel + 1);
    const int nivelPedido = el->Tipo == deetDivisor ? deqc_Medio : deqc_Muchas;
    if (el->ZonasCount > 0 && el->ZonasHor == !Vertical && FNivelCotas >= nivelPedido)
        for (int i = 0; i < zonas(*el) - 1; ++i) {
            DibujaCota(E, i, Row, Vertical, false);
            ++Row;
        }
}

void TEstructuraADisplay::DibujaCota(int E, int Ind, int Row, bool Vertical, bool Framed)
{
    const TEstructuraElemento* el = FEstructura ? FEstructura->Elementos().EnUso(E) : nullptr;
    if (!el)
        return;
    const TEstructura& est = *FEstructura;
    const double D = (Row + 1) * kFilaCotas;
    const double ancho = est.Ancho(), alto = est.Alto();
    if (el->Tipo == deetModulosDivisor) {
        if (Ind == -1) {
            if (Vertical)
                DibujaLineaCota(redondeado(alto), true, ancho, 0, ancho + D, alto, Framed);
            else
                DibujaLineaCota(redondeado(ancho), false, 0, alto, ancho, alto + D, Framed);
            return;
        }
        const TEstructuraModulo* m = est.Modulos(Ind);
        if (!m)
            return;
        if (Vertical) {
            if (m->Suelo > 0)
                DibujaLineaCota(redondeado(m->Suelo), true, ancho, 0, ancho + D, m->Suelo, Framed);
            DibujaLineaCota(tramo(m->Suelo, m->Suelo + m->Alto), true, ancho, m->Suelo, ancho + D, m->Suelo + m->Alto,
                            Framed);
        } else {
            DibujaLineaCota(tramo(est.ModuloL(Ind), est.ModuloR(Ind)), false, est.ModuloL(Ind), alto, est.ModuloR(Ind),
                            alto + D, Framed);
        }
        return;
    }
    if (el->Tipo == deetCajon) {
        const TEstructuraCajon* c = est.Cajones().Items(est.Cajones().IndexOf(E));
        if (c && Vertical)
            DibujaLineaCota(QString::number(c->CalcMedAlto), true, ancho, el->DibY2 - el->DibT, est.DibX2() + D,
                            el->DibY2, Framed);
        return;
    }
    if (Ind < 0 || Ind >= int(el->DibSeps.size()))
        return;
    const TEstructuraCota* c = est.Cotas().Items(est.Cotas().IndexOf(E, Ind));
    if (!c)
        return;
    QString texto;
    bool desdeOrigen = true;
    if (!c->EsRelativa) {
        texto = redondeado(c->ValorAbs);
    } else if (modoImprimir() && est.CalcOk()) {
        texto = QString::number(c->CalcMedValorAbs);
    } else {
        texto = QString::number(c->ValorRel1) + QLatin1Char('/') + QString::number(c->ValorRel2);
        if (est.CalcOk())
            texto += QLatin1Char('=') + QString::number(c->CalcMedValorAbs);
        desdeOrigen = false;
    }
    const double sep = el->DibSeps[size_t(Ind)];
    if (Vertical)
        DibujaLineaCota(texto, true, ancho, desdeOrigen ? 0 : el->DibY1, est.DibX2() + D, sep, Framed);
    else
        DibujaLineaCota(texto, false, desdeOrigen ? 0 : el->DibX1, alto, sep, est.DibY2() + D, Framed);
}

void TEstructuraADisplay::DibujaLineaCota(const QString& Text, bool Vertical, double X1, double Y1, double X2,
                                          double Y2, bool Framed)
{
    const float h = float(AltoTextoCotas());
    float wt = 0, ht = 0;
    FDisplay.GetTextSize(Text, h, Vertical, wt, ht);
    // The label box: along the line (t vertical, w horizontal) it breaks the
    // line; across it it is the label's height, which sizes the arrowheads.
    const double w = wt * 1.05, t = ht * 1.05;
    const quint32 p = penLineas();
    double cx, cy;
    if (Vertical) {
        cx = X2;
        cy = (Y1 + Y2) / 2;
        const double a = w;   // the label's height across the line
        linea(X1, Y1, X2, Y1, p, true);
        linea(X1, Y2, X2, Y2, p, true);
        linea(X2, Y1, X2, cy - t / 2, p, false);
        linea(X2, cy + t / 2, X2, Y2, p, false);
        FDisplay.AddObjPolygon3(float(X2), float(Y1), float(X2 + a / 8), float(Y1 + a / 2), float(X2 - a / 8),
                                float(Y1 + a / 2), 0, p, false, -1);
        FDisplay.AddObjPolygon3(float(X2), float(Y2), float(X2 + a / 8), float(Y2 - a / 2), float(X2 - a / 8),
                                float(Y2 - a / 2), 0, p, false, -1);
    } else {
        cx = (X1 + X2) / 2;
        cy = Y2;
        const double a = t;
        linea(X1, Y1, X1, Y2, p, true);
        linea(X2, Y1, X2, Y2, p, true);
        linea(X1, Y2, cx - w / 2, Y2, p, false);
        linea(cx + w / 2, Y2, X2, Y2, p, false);
        FDisplay.AddObjPolygon3(float(X1), float(Y2), float(X1 + a / 2), float(Y2 + a / 8), float(X1 + a / 2),
                                float(Y2 - a / 8), 0, p, false, -1);
        FDisplay.AddObjPolygon3(float(X2), float(Y2), float(X2 - a / 2), float(Y2 + a / 8), float(X2 - a / 2),
                                float(Y2 - a / 8), 0, p, false, -1);
    }
    if (Framed)
        rect(cx - w / 2, cy - t / 2, cx + w / 2, cy + t / 2, argb(ColorPen(deco_CotasTexto)),
             argb(ColorBrush(deco_CotasFondo)), false, -1);
    FDisplay.AddObjTextAtPoint(Text, float(cx), float(cy), h, Vertical, argb(ColorPen(deco_CotasTexto)),
                               GraphicObjects::goTextCenterCenter);
}

} // namespace talvex
