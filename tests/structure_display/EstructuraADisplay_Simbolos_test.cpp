// Opening symbols, slat and inner-shutter lines, read back from the display
// list: each layout's symbols, zone by zone, with their anchors from the
// zone's outer and inner rectangles.
#include "DisplayTestSupport.h"
#include "TestPrint.h"

#include <QString>
#include <QStringList>

using namespace disptest;
using namespace GraphicObjects;

namespace {

// Zone z of a sash of N zones side by side, 600 wide and 1000 high each, whose
// profiles are 40 wide: outer and inner rectangle.
struct Zona {
    // The e fields are the outer rectangle and the i fields the inner one; 1 marks the left or
    // bottom edge and 2 the right or top one, because y grows upwards: a symbol at the top takes
    // its y from ey2 or iy2.
    double ex1, ey1, ex2, ey2, ix1, iy1, ix2, iy2;
};
// Zone 1, for example, runs from x 600 to 1200 outside and from 640 to 1160 inside, with the inner
// y from 40 to 960. The 600 and the 1000 must agree with the module that hojaEn builds, or the
// expected anchors shift.
Zona zona(int z) { return {600.0 * z, 0, 600.0 * z + 600, 1000, 600.0 * z + 40, 40, 600.0 * z + 560, 960}; }
double medio(double a, double b) { return (a + b) / 2; }

// Expected and decoded symbols are compared as text, so both sides must write their points through
// here. Rounding to a tenth absorbs small floating-point differences: 806.6667 becomes 806.7 on
// both sides.
QString pt(double x, double y) { return QStringLiteral("(%1,%2)").arg(qRound(x * 10) / 10.0).arg(qRound(y * 10) / 10.0); }

// What a symbol of the layout tables draws in zone z, as the decoder below
// names it.
QStringList esperado(const QString& simbolo, int z)
{
    const Zona g = zona(z);
    // A final " d" asks for dashed strokes and is cut off before the name is looked up. The
    // "lines" names keep theirs, because there it belongs to the lower line alone and is handled
    // in their own branches.
    const bool d = simbolo.endsWith(QLatin1String(" d")) && !simbolo.startsWith(QLatin1String("lines "));
    const QString s = d ? simbolo.chopped(2) : simbolo;
    const QString dd = d ? QStringLiteral(" d") : QString();
    const double mx = medio(g.ix1, g.ix2), my = medio(g.iy1, g.iy2);
    // Anchors in the middle of the profiles, halfway between outer and inner edge. In zone 0, izq
    // is 20, der 580, aba 20 and arr 980, while the centre of the zone is (300, 500).
    const double izq = medio(g.ex1, g.ix1), der = medio(g.ix2, g.ex2), ym = medio(g.ey1, g.ey2);
    const double xm = medio(g.ex1, g.ex2), arr = medio(g.iy2, g.ey2), aba = medio(g.ey1, g.iy1);
    const double H = g.ey2 - g.ey1, W = g.ex2 - g.ex1;
    // One stroke through three points, the apex second. The order of the points counts, since the
    // texts are compared: V> in zone 0 is (40,40), (560,500), (40,960), from the bottom up.
    auto lineas = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        return QStringList{QStringLiteral("lines ") + pt(x1, y1) + pt(x2, y2) + pt(x3, y3) + dd};
    };
    if (s == QLatin1String("V>")) return lineas(g.ix1, g.iy1, g.ix2, my, g.ix1, g.iy2);
    if (s == QLatin1String("V<")) return lineas(g.ix2, g.iy1, g.ix1, my, g.ix2, g.iy2);
    if (s == QLatin1String("V^")) return lineas(g.ix1, g.iy1, mx, g.iy2, g.ix2, g.iy1);
    if (s == QLatin1String("Vv")) return lineas(g.ix1, g.iy2, mx, g.iy1, g.ix2, g.iy2);
    // The D symbols start from the middle of the zone instead of its corners, so two opposite ones
    // form a rhombus. D> and D< run from the top down, unlike V> and V<: in zone 0, D> is
    // (300,960), (560,500), (300,40).
    if (s == QLatin1String("D>")) return lineas(mx, g.iy2, g.ix2, my, mx, g.iy1);
    if (s == QLatin1String("D<")) return lineas(mx, g.iy2, g.ix1, my, mx, g.iy1);
    if (s == QLatin1String("D^")) return lineas(g.ix1, my, mx, g.iy2, g.ix2, my);
    if (s == QLatin1String("Dv")) return lineas(g.ix1, my, mx, g.iy1, g.ix2, my);
    if (s == QLatin1String("pull L")) return {QStringLiteral("pull ") + pt(izq, ym)};
    if (s == QLatin1String("pull R")) return {QStringLiteral("pull ") + pt(der, ym)};
    if (s == QLatin1String("lever L")) return {QStringLiteral("lever down ") + pt(izq, ym)};
    if (s == QLatin1String("lever R")) return {QStringLiteral("lever down ") + pt(der, ym)};
    if (s == QLatin1String("lever T")) return {QStringLiteral("lever right ") + pt(xm, arr)};
    if (s == QLatin1String("lever B")) return {QStringLiteral("lever right ") + pt(xm, aba)};
    // Two hinges centred on the outer edge, at 80% and 20% of the side. Those on a vertical side
    // come top first, those on a horizontal side left first: in zone 0, "hinges L" gives (0,800)
    // and (0,200), "hinges B" (120,0) and (480,0).
    auto bisagras = [&](bool v, double x1, double y1, double x2, double y2) {
        const QString k = v ? QStringLiteral("hinge V ") : QStringLiteral("hinge H ");
        return QStringList{k + pt(x1, y1), k + pt(x2, y2)};
    };
    if (s == QLatin1String("hinges L")) return bisagras(true, g.ex1, g.ey1 + 0.8 * H, g.ex1, g.ey1 + 0.2 * H);
    if (s == QLatin1String("hinges R")) return bisagras(true, g.ex2, g.ey1 + 0.8 * H, g.ex2, g.ey1 + 0.2 * H);
    if (s == QLatin1String("hinges B")) return bisagras(false, g.ex1 + 0.2 * W, g.ey1, g.ex1 + 0.8 * W, g.ey1);
    if (s == QLatin1String("hinges T")) return bisagras(false, g.ex1 + 0.2 * W, g.ey2, g.ex1 + 0.8 * W, g.ey2);
    if (s == QLatin1String("pivot top")) return {QStringLiteral("pivot H ") + pt(xm, g.ey2)};
    if (s == QLatin1String("pivot bottom")) return {QStringLiteral("pivot H ") + pt(xm, g.ey1)};
    if (s == QLatin1String("pivot left")) return {QStringLiteral("pivot V ") + pt(g.ex1, ym)};
    if (s == QLatin1String("pivot right")) return {QStringLiteral("pivot V ") + pt(g.ex2, ym)};
    if (s.startsWith(QLatin1String("arrow "))) {
        // The number holds both direction and height: 0 to 2 point left and 3 to 5 right, and the
        // remainder by 3 picks 5/6, 3/6 or 1/6 of the inner height. In zone 0 "arrow 3" has its
        // tip at (550, 806.7); in zone 1 "arrow 2" has it at (650, 193.3).
        const int k = s.mid(6).toInt();
        const double h = (g.iy2 - g.iy1) / 6;
        const double eje = g.iy1 + (k % 3 == 0 ? 5 * h : k % 3 == 1 ? 3 * h : h);
        return {k < 3 ? QStringLiteral("arrow left ") + pt(g.ix1 + 10, eje)
                      : QStringLiteral("arrow right ") + pt(g.ix2 - 10, eje)};
    }
    // Two separate lines meeting at the apex, the upper one first, not one stroke as in V>. Being
    // separate objects, they can differ in dashing, which "lower d" uses.
    if (s == QLatin1String("lines >") || s == QLatin1String("lines > lower d"))
        return {QStringLiteral("line ") + pt(g.ix1, g.iy2) + pt(g.ix2, my),
                QStringLiteral("line ") + pt(g.ix1, g.iy1) + pt(g.ix2, my) + (s.endsWith(QLatin1String(" d")) ? " d" : "")};
    if (s == QLatin1String("lines <") || s == QLatin1String("lines < lower d"))
        return {QStringLiteral("line ") + pt(g.ix2, g.iy2) + pt(g.ix1, my),
                QStringLiteral("line ") + pt(g.ix2, g.iy1) + pt(g.ix1, my) + (s.endsWith(QLatin1String(" d")) ? " d" : "")};
    // A misspelt name in a table is reported by itself here; the empty list returned lets the
    // remaining cases run.
    ADD_FAILURE() << "unknown symbol " << simbolo.toStdString();
    return {};
}

bool cerca(double a, double b) { return std::abs(a - b) < 1e-3; }

// Names the symbols from object From on, checking each one's shape; a shape
// it does not know is named "?".
QStringList decodifica(const TGraphicObjectsDisplay& d, int From, quint32 herrajes, quint32 lineas)
{
    QStringList out;
    // The index is tested before the object is read, so the second rectangle of a pair can be
    // asked for even when the first one closes the list.
    auto rectEs = [&](int i, double w, double h) {
        return i < d.ObjCount() && d.Obj(i).ObjType == goObjRectangle && cerca(d.Obj(i).w, w) && cerca(d.Obj(i).h, h);
    };
    auto centro = [&](int i) { return std::pair(d.Obj(i).x + d.Obj(i).w / 2, d.Obj(i).y + d.Obj(i).h / 2); };
    // A rectangle or circle of the right size but with another pen, brush or region is not taken
    // as hardware. It ends up as "? object", so an error of colour shows as a difference in the
    // list of names.
    auto herraje = [&](int i) { return d.Obj(i).Pen == lineas && d.Obj(i).Brush == herrajes && d.Obj(i).RegionId == -1; };
    // The symbols are told apart by type and size, and each branch moves i past the one or two
    // objects its symbol is made of. A branch that moved too little or too far would misread what
    // follows, and one that did not move would loop for ever.
    for (int i = From; i < d.ObjCount();) {
        const TGORecObj& o = d.Obj(i);
        const QString dd = o.Dashed ? QStringLiteral(" d") : QString();
        if (o.ObjType == goObjLines2) {
            // A wrong pen fails here but leaves the name as it is, so the list comparison still
            // tells whether the symbol itself was right.
            EXPECT_EQ(o.Pen, lineas);
            out << QStringLiteral("lines ") + pt(o.pts[0], o.pts[1]) + pt(o.pts[2], o.pts[3]) + pt(o.pts[4], o.pts[5]) + dd;
            ++i;
        } else if (o.ObjType == goObjLine) {
            // A line met here stands on its own; the one that crosses a hinge is consumed together
            // with its rectangle further down.
            out << QStringLiteral("line ") + pt(o.x1, o.y1) + pt(o.x2, o.y2) + dd;
            ++i;
        } else if (rectEs(i, 30, 70) && rectEs(i + 1, 15, 50) && centro(i) == centro(i + 1) && herraje(i) &&
                   herraje(i + 1)) {
            // A pull is a rectangle of 15 x 50 inside one of 30 x 70, and the pair is named by the
            // centre they share.
            out << QStringLiteral("pull ") + pt(centro(i).first, centro(i).second);
            i += 2;
        } else if (rectEs(i, 30, 30) && herraje(i) && herraje(i + 1) && (rectEs(i + 1, 20, 70) || rectEs(i + 1, 70, 20))) {
            // The anchor is the centre of the 30 x 30 square, not that of the bar. The bar starts
            // 10 before the centre and reaches 60 beyond it: downwards it covers Y - 60 to Y + 10,
            // to the right X - 10 to X + 60.
            const auto [X, Y] = centro(i);
            const TGORecObj& l = d.Obj(i + 1);
            if (l.w == 20 && cerca(l.x, X - 10) && cerca(l.y, Y - 60))
                out << QStringLiteral("lever down ") + pt(X, Y);
            else if (l.h == 20 && cerca(l.x, X - 10) && cerca(l.y, Y - 10))
                out << QStringLiteral("lever right ") + pt(X, Y);
            else
                out << QStringLiteral("? lever");
            i += 2;
        } else if ((rectEs(i, 20, 60) || rectEs(i, 60, 20)) && herraje(i) && i + 1 < d.ObjCount() &&
                   d.Obj(i + 1).ObjType == goObjLine) {
            // V is the hinge of a vertical side, 20 wide and 60 high. Its line must cross the
            // short way through the centre, from X - 10 to X + 10; for H the two axes change
            // places.
            const bool v = rectEs(i, 20, 60);
            const auto [X, Y] = centro(i);
            const TGORecObj& l = d.Obj(i + 1);
            const bool cruza = v ? (cerca(l.x1, X - 10) && cerca(l.x2, X + 10) && cerca(l.y1, Y) && cerca(l.y2, Y))
                                 : (cerca(l.y1, Y - 10) && cerca(l.y2, Y + 10) && cerca(l.x1, X) && cerca(l.x2, X));
            out << (cruza ? (v ? QStringLiteral("hinge V ") : QStringLiteral("hinge H ")) + pt(X, Y)
                          : QStringLiteral("? hinge"));
            i += 2;
        } else if (o.ObjType == goObjCircle && herraje(i)) {
            // The long axis follows the edge the pivot sits on: 60 x 120 on a vertical side, 120 x
            // 60 on a horizontal one.
            const auto [X, Y] = centro(i);
            if (cerca(o.w, 60) && cerca(o.h, 120))
                out << QStringLiteral("pivot V ") + pt(X, Y);
            else if (cerca(o.w, 120) && cerca(o.h, 60))
                out << QStringLiteral("pivot H ") + pt(X, Y);
            else
                out << QStringLiteral("? pivot");
            ++i;
        } else if (rectEs(i, 50, 10) && i + 1 < d.ObjCount() && d.Obj(i + 1).ObjType == goObjPolygon3) {
            const TGORecObj& h = d.Obj(i + 1);
            // The shaft is 10 high, so its axis lies 5 above its lower edge. The tip is the third
            // point of the head, and its side of the shaft gives the direction. With the tip at x
            // 550 pointing right, the base of the head is at 520 and the shaft runs from 470 to
            // 520.
            const double eje = o.y + 5, tipX = h.pts[4], tipY = h.pts[5];
            const bool izquierda = tipX < o.x;
            const double base = izquierda ? tipX + 30 : tipX - 30;
            // Shaft and head are filled with the line colour and have no pen. The head is 30 long
            // and 30 high, its lower base corner listed before the upper one, and must touch the
            // end of the shaft.
            const bool forma = o.Pen == 0 && h.Pen == 0 && o.Brush == lineas && h.Brush == lineas && cerca(tipY, eje) &&
                               cerca(h.pts[0], base) && cerca(h.pts[2], base) && cerca(h.pts[1], eje - 15) &&
                               cerca(h.pts[3], eje + 15) &&
                               (izquierda ? cerca(o.x, tipX + 30) : cerca(o.x + o.w, tipX - 30));
            out << (forma ? (izquierda ? QStringLiteral("arrow left ") : QStringLiteral("arrow right ")) + pt(tipX, tipY)
                          : QStringLiteral("? arrow"));
            i += 2;
        } else {
            // An unknown object is named and skipped by itself, so the decoding goes on and the
            // failure message also shows the symbols after it.
            out << QStringLiteral("? object %1").arg(int(o.ObjType));
            ++i;
        }
    }
    return out;
}

// A sash of N zones side by side of kind Tipo filling one module.
int hojaEn(TEstructura& est, TDatosEstructura_ElementoTipo tipo, int N, const TEstructuraElementoInfo& info)
{
    // The width grows with N so that each zone keeps the 600 x 1000 that zona assumes: three zones
    // need a module of 1800.
    const int raiz = unModulo(est, 600.0 * N, 1000);
    return pon(est, raiz, 0, deef_Recuadro, tipo, N, true, info);
}

// The symbols drawn for the sash: the objects after those a frame of the
// same form and zones draws.
QStringList simbolos(TDatosEstructura_ElementoTipo tipo, int N, const TEstructuraElementoInfo& info,
                     TDatosEstructura_ModoGrafico modo = demgDisMostrar)
{
    // The frame is drawn just to be counted: its number of objects is where the symbols of the
    // sash begin. This holds while a sash draws as many objects for its profiles and zones as the
    // frame does, and draws them before its symbols; mode and contents must be the same in both
    // drawings.
    TEstructura base;
    hojaEn(base, deetCerco, N, {});
    base.CalcularDibujo();
    TGraphicObjectsDisplay d0;
    TEstructuraADisplay(&base, d0, modo, demcPerfiles1, 0);

    TEstructura est;
    hojaEn(est, tipo, N, info);
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay b(&est, d, modo, demcPerfiles1, 0);
    // The colours are asked of the builder that made the drawing, so the decoder follows the mode
    // in use and this test checks shapes and places, not the palette.
    return decodifica(d, d0.ObjCount(), GraphicObjects::ColorToARGB(quint32(b.ColorBrushZona(deco_Herrajes, -1, -1, -1))),
                      GraphicObjects::ColorToARGB(quint32(b.ColorPen(deco_Lineas))));
}

// One layout and what it must draw. porZona has one list for each of the zonas zones, an empty one
// where nothing is expected, and its position in the vector is the zone number given to esperado.
struct Caso {
    const char* que;
    TDatosEstructura_ElementoTipo tipo;
    TEstructuraElementoInfo info;
    int zonas;
    std::vector<QStringList> porZona;
};

// These helpers set the opening field of one kind of sash and leave the others at their defaults;
// the kind passed beside them in the table must be the one that reads that field.
TEstructuraElementoInfo cor(TDatosEstructura_HojaCorredera v) { TEstructuraElementoInfo i; i.HojaCor_Apertura = v; return i; }
// Takes an int, unlike its neighbours, so that the table can pass values outside the named
// layouts, such as 0 and 99, without a cast.
TEstructuraElementoInfo abisagrada(int v) { TEstructuraElementoInfo i; i.HojaAbi_Apertura = TDatosEstructura_HojaAbisagrada(v); return i; }
TEstructuraElementoInfo osc(TDatosEstructura_HojaOscilo v) { TEstructuraElementoInfo i; i.HojaOsc_Apertura = v; return i; }
TEstructuraElementoInfo piv(TDatosEstructura_HojaPivotante v) { TEstructuraElementoInfo i; i.HojaPiv_Apertura = v; return i; }
TEstructuraElementoInfo vai(TDatosEstructura_HojaVaiven v) { TEstructuraElementoInfo i; i.HojaVai_Apertura = v; return i; }
// manHoja counts leaves from 1 while the tables count zones from 0: with the handle on leaf 2 the
// lever appears in zone 1. manIzq decides which way that leaf opens, so with leaf 2 it turns the
// V> of zone 1 into V<.
TEstructuraElementoInfo ple(bool interno, int manHoja, bool manIzq)
{
    TEstructuraElementoInfo i;
    i.HojaPle_Interno = interno;
    i.HojaPle_ManHoja = manHoja;
    i.HojaPle_ManIzq = manIzq;
    return i;
}

} // namespace

TEST(EstructuraADisplaySimbolos, DisposicionesZonaPorZona)
{
    // The names in each list follow the order of drawing, which is part of what is tested: the
    // tilt-turn sash of one leaf has its V^ last, the one of two leaves has it before the lever.
    const Caso casos[] = {
        {"sliding 2 rails EI", deetHojaCorredera, cor(dehc2Carriles2HojasEI), 2,
         {{"pull L", "arrow 3"}, {"pull R", "arrow 2"}}},
        {"sliding 2 rails IE", deetHojaCorredera, cor(dehc2Carriles2HojasIE), 2,
         {{"pull L", "arrow 5"}, {"pull R", "arrow 0"}}},
        {"sliding EII3", deetHojaCorredera, cor(dehc2Carriles3HojasEII3), 3,
         {{"pull L", "arrow 3"}, {"arrow 2", "arrow 5"}, {"pull L", "arrow 2", "pull R"}}},
        {"sliding IIE1", deetHojaCorredera, cor(dehc2Carriles3HojasIIE1), 3,
         {{"pull L", "arrow 5", "pull R"}, {"arrow 2", "arrow 5"}, {"arrow 0", "pull R"}}},
        {"sliding IEEI2", deetHojaCorredera, cor(dehc2Carriles4HojasIEEI2), 4,
         {{"pull L", "arrow 5"}, {"pull R", "arrow 0"}, {"arrow 3"}, {"pull R", "arrow 2"}}},
        {"sliding 3 rails EMI: the middle leaf has no pull", deetHojaCorredera, cor(dehc3Carriles3HojasEMI), 3,
         {{"pull L", "arrow 3"}, {"arrow 1", "arrow 4"}, {"pull R", "arrow 2"}}},
        {"sliding 6 leaves IMEEMI3", deetHojaCorredera, cor(dehc3Carriles6HojasIMEEMI3), 6,
         {{"pull L", "arrow 5"}, {"arrow 1", "arrow 4"}, {"pull R", "arrow 0"}, {"arrow 3"}, {"arrow 1", "arrow 4"},
          {"pull R", "arrow 2"}}},
        {"sliding one rail: zones beyond get nothing", deetHojaCorredera, cor(dehc1CarrilFijoYHoja), 2,
         {{"pull R", "arrow 2"}, {}}},
        {"hinged one leaf repeats in every zone", deetHojaAbisagrada, abisagrada(deha1HojaIntIzq), 2,
         {{"V>", "lever R", "hinges L"}, {"V>", "lever R", "hinges L"}}},
        {"hinged one leaf outward, bottom", deetHojaAbisagrada, abisagrada(deha1HojaExtAba), 1,
         {{"V^ d", "lever T", "hinges B"}}},
        {"hinged one leaf inward, top", deetHojaAbisagrada, abisagrada(deha1HojaIntArr), 1, {{"Vv", "lever B", "hinges T"}}},
        {"hinged one leaf inward, bottom", deetHojaAbisagrada, abisagrada(deha1HojaIntAba), 1, {{"V^", "lever T", "hinges B"}}},
        {"hinged 2 leaves, handle on the second; a third zone gets hinges R", deetHojaAbisagrada,
         abisagrada(deha2HojasInt2), 3, {{"V>", "hinges L"}, {"V<", "lever L", "hinges R"}, {"hinges R"}}},
        {"hinged 3 leaves outward, middle on its left", deetHojaAbisagrada, abisagrada(deha3HojasExt2I), 3,
         {{"V> d", "hinges L"}, {"V> d", "lever R", "hinges L"}, {"V< d", "hinges R"}}},
        {"hinged 4 leaves outward", deetHojaAbisagrada, abisagrada(deha4HojasExt2), 4,
         {{"V> d", "hinges L"}, {"V> d", "lever R", "hinges L"}, {"V< d", "hinges R"}, {"V< d", "hinges R"}}},
        {"tilt-turn 2 leaves", deetHojaOscilo, osc(deho2Hojas2), 2,
         {{"V>", "hinges L"}, {"V<", "V^", "lever L", "hinges R"}}},
        {"tilt-turn one leaf right", deetHojaOscilo, osc(deho1HojaDer), 1, {{"V<", "lever L", "hinges R", "V^"}}},
        {"pivot on the left, every zone", deetHojaPivotante, piv(dehp1HojaIzq), 2,
         {{"D>", "D< d", "lever R", "pivot top", "pivot bottom"},
          {"D>", "D< d", "lever R", "pivot top", "pivot bottom"}}},
        {"pivot at the bottom", deetHojaPivotante, piv(dehp1HojaAba), 1,
         {{"D^", "Dv d", "lever T", "pivot left", "pivot right"}}},
        {"pivot at the top", deetHojaPivotante, piv(dehp1HojaArr), 1,
         {{"Dv", "D^ d", "lever B", "pivot left", "pivot right"}}},
        {"swing one leaf right", deetHojaVaiven, vai(dehv1HojaDer), 1, {{"lines <", "lever L", "hinges R"}}},
        {"swing two leaves, a third zone as the second", deetHojaVaiven, vai(dehv2Hojas), 3,
         {{"lines > lower d", "hinges L"}, {"lines < lower d", "lever L", "hinges R"},
          {"lines < lower d", "lever L", "hinges R"}}},
        // Folding, four leaves, handle on leaf 2 on its right: M = 2; inward,
        // leaves before M dashed when z is odd, from M on when 3 - z is odd.
        {"folding 4 leaves inward", deetHojaPlegable, ple(true, 2, false), 4,
         {{"V>", "hinges L"}, {"V> d", "lever R", "hinges L"}, {"V< d", "hinges R"}, {"V<", "hinges R"}}},
        {"folding 4 leaves outward: the other leaves dashed", deetHojaPlegable, ple(false, 2, false), 4,
         {{"V> d", "hinges L"}, {"V>", "lever R", "hinges L"}, {"V<", "hinges R"}, {"V< d", "hinges R"}}},
        // Handle on leaf 2 on its left: M = 1.
        {"folding 3 leaves, handle on the left", deetHojaPlegable, ple(true, 2, true), 3,
         {{"V>", "hinges L"}, {"V< d", "lever L", "hinges R"}, {"V<", "hinges R"}}},
        {"layout 0 draws nothing", deetHojaAbisagrada, abisagrada(0), 2, {{}, {}}},
        {"a layout out of range draws nothing", deetHojaAbisagrada, abisagrada(99), 1, {{}}},
        {"a sliding layout out of range", deetHojaCorredera, cor(TDatosEstructura_HojaCorredera(-3)), 1, {{}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QStringList esperados;
        // The zones are joined into one list and compared whole, so a missing symbol, an extra one
        // or one drawn in the wrong zone fails the case.
        for (int z = 0; z < int(c.porZona.size()); ++z)
            for (const QString& s : c.porZona[size_t(z)])
                esperados += esperado(s, z);
        EXPECT_EQ(simbolos(c.tipo, c.zonas, c.info), esperados);
    }
}

TEST(EstructuraADisplaySimbolos, ColoresDeLosHerrajesSegunElModo)
{
    Paletas pal;
    TEstructura est;
    hojaEn(est, deetHojaCorredera, 2, cor(dehc2Carriles2HojasEI));
    est.CalcularDibujo();
    for (auto modo : {demgDisMostrar, demgConModificar, demgImprimir, demgImprimirBN}) {
        TGraphicObjectsDisplay d;
        TEstructuraADisplay(&est, d, modo, demcPerfiles1, 0, Paletas::kBoton);
        // Hardware follows the screen palette in the show mode and the print palette in colour
        // printing. The other two modes expect fixed fills: grey C0C0C0 when modifying contents,
        // opaque white in black and white.
        const quint32 herrajes = modo == demgDisMostrar     ? Paletas::ArgbPantalla(deco_Herrajes)
                                 : modo == demgConModificar ? 0xFFC0C0C0u
                                 : modo == demgImprimir     ? Paletas::ArgbImpresa(deco_Herrajes)
                                                            : 0xFFFFFFFFu;
        // Lines have no colour of their own for modifying contents: that mode shares the screen
        // palette with the show mode, though its hardware fill differs. In black and white they
        // are opaque black.
        const quint32 lineas = modo == demgImprimir ? Paletas::ArgbImpresa(deco_Lineas)
                               : modo == demgImprimirBN ? 0xFF000000u
                                                        : Paletas::ArgbPantalla(deco_Lineas);
        // The checks below run just for the shapes found, so these counters make the test fail if
        // none is drawn. The layout has a pull and an arrow in each of its two zones, hence 2 and
        // 2.
        int tiradores = 0, flechas = 0;
        for (int i = 0; i < d.ObjCount(); ++i) {
            const TGORecObj& o = d.Obj(i);
            // The size alone picks out the body of a pull; the 15 x 50 rectangle inside it is not
            // looked at here.
            if (o.ObjType == goObjRectangle && o.w == 30 && o.h == 70) {
                EXPECT_EQ(o.Brush, herrajes) << int(modo);
                EXPECT_EQ(o.Pen, lineas) << int(modo);
                ++tiradores;
            }
            if (o.ObjType == goObjPolygon3) {
                EXPECT_EQ(o.Brush, lineas) << int(modo);
                EXPECT_EQ(o.Pen, 0u);
                EXPECT_EQ(o.RegionId, -1);
                ++flechas;
            }
        }
        EXPECT_EQ(tiradores, 2) << int(modo);
        EXPECT_EQ(flechas, 2) << int(modo);
    }
}

TEST(EstructuraADisplaySimbolos, FlechaDeUnaCorrederaDe2000x1200)
{
    TEstructura est;
    const int raiz = unModulo(est, 2000, 1200);
    const int h = pon(est, raiz, 0, deef_Recuadro, deetHojaCorredera, 2, true, cor(dehc2Carriles2HojasEI));
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
    const auto cabezas = deTipo(d, goObjPolygon3);
    ASSERT_EQ(cabezas.size(), 2u);
    // The rectangles are asked of the structure instead of zona, whose figures hold for zones of
    // 600 x 1000; here each zone is about 1000 wide and 1200 high.
    const TEstructuraRect in0 = est.GetRectIntZona(h, 0), in1 = est.GetRectIntZona(h, 1);
    // Zone 0: pointing right, tip 10 inside the inner rectangle's right edge, at 5/6 of its height.
    EXPECT_FLOAT_EQ(float(d.Obj(cabezas[0]).pts[4]), float(in0.x2 - 10));
    EXPECT_FLOAT_EQ(float(d.Obj(cabezas[0]).pts[5]), float(in0.y1 + 5 * (in0.y2 - in0.y1) / 6));
    // Zone 1: pointing left, tip 10 inside its left edge, at 1/6.
    EXPECT_FLOAT_EQ(float(d.Obj(cabezas[1]).pts[4]), float(in1.x1 + 10));
    EXPECT_FLOAT_EQ(float(d.Obj(cabezas[1]).pts[5]), float(in1.y1 + (in1.y2 - in1.y1) / 6));
}

TEST(EstructuraADisplaySimbolos, LineasDeLamas)
{
    // lineas is the number of whole steps of 50 that fit: 500 gives 10, the last on the bottom
    // edge; 520 also gives 10, the last at y 20; the width of 420 gives 8 vertical ones, the last
    // at x 20; a height of 40 gives none.
    struct Caso {
        double alto;
        bool horizontal;
        bool conFicha;
        int lineas;
    };
    // Horizontal slats every 50 from the top; vertical ones from the right.
    const Caso casos[] = {
        {500, true, true, 10}, {520, true, true, 10}, {500, true, false, 10}, {500, false, true, 8}, {40, true, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.alto << " " << c.horizontal << " " << c.conFicha);
        TEstructura est;
        const int raiz = unModulo(est, 420, c.alto);
        const int e = relleno(est, raiz, 0, deetLamas, c.horizontal);
        // Without its panel record the slats are still expected, horizontal and 50 apart. The
        // record has to go before the drawing is calculated and the list built.
        if (!c.conFicha)
            est.Paneles().SuprimeVarios(e);
        est.CalcularDibujo();
        TGraphicObjectsDisplay d;
        TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
        const auto l = deTipo(d, goObjLine);
        // Stops the case when the count is wrong, because the loop below indexes l up to c.lineas.
        ASSERT_EQ(int(l.size()), c.lineas);
        // Starts at 1 because the first line lies one step in from the edge; nothing is expected
        // on the edge itself. With a height of 520 the first is at y 470.
        for (int i = 1; i <= c.lineas; ++i) {
            const TGORecObj& o = d.Obj(l[size_t(i - 1)]);
            if (c.horizontal || !c.conFicha)
                EXPECT_EQ(puntos(o), (std::vector<P>{{0, c.alto - 50 * i}, {420, c.alto - 50 * i}}));
            else
                EXPECT_EQ(puntos(o), (std::vector<P>{{420.0 - 50 * i, c.alto}, {420.0 - 50 * i, 0}}));
        }
    }
}

TEST(EstructuraADisplaySimbolos, FraileroDe1000x1200)
{
    // With horizontal false the louvres are vertical lines counted from the left; with true they
    // are horizontal ones counted from the bottom.
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal);
        TEstructura est;
        const int raiz = unModulo(est, 1000, 1200);
        relleno(est, raiz, 0, deetVidrioFrailero, horizontal);
        est.CalcularDibujo();
        TGraphicObjectsDisplay d;
        TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
        const auto rects = deTipo(d, goObjRectangle);
        ASSERT_EQ(rects.size(), 2u);
        const TGORecObj& marco = d.Obj(rects[1]);   // after the fill itself
        // The frame lies 10 inside the zone on each side, which leaves 1000 - 20 = 980 by 1200 -
        // 20 = 1180. The louvres are spaced from this frame and end on it, not on the edge of the
        // zone.
        EXPECT_EQ((std::vector<double>{marco.x, marco.y, marco.w, marco.h}), (std::vector<double>{10, 10, 980, 1180}));
        EXPECT_EQ(marco.Brush, 0u);
        EXPECT_EQ(marco.RegionId, -1);
        const auto l = deTipo(d, goObjLine);
        if (!horizontal) {
            // 980 = 14 x 70: the last louvre on the frame's right side.
            ASSERT_EQ(l.size(), 14u);
            // The first louvre stands one step of 70 in from the frame, at 10 + 70 = 80, and the
            // fourteenth at 10 + 14 x 70 = 990. Each runs from the top down.
            EXPECT_EQ(puntos(d.Obj(l[0])), (std::vector<P>{{80, 1190}, {80, 10}}));
            EXPECT_EQ(puntos(d.Obj(l[13])), (std::vector<P>{{990, 1190}, {990, 10}}));
        } else {
            // 1180 / 70: 16 louvres counted up from the bottom.
            ASSERT_EQ(l.size(), 16u);
            // The sixteenth louvre is at 10 + 16 x 70 = 1130. The 60 left up to the frame's top at
            // 1190 are less than a step, so no other follows.
            EXPECT_EQ(puntos(d.Obj(l[0])), (std::vector<P>{{10, 80}, {990, 80}}));
            EXPECT_EQ(puntos(d.Obj(l[15])), (std::vector<P>{{10, 1130}, {990, 1130}}));
        }
    }
}
