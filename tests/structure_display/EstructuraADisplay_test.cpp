// The structure display's builder: modes, colours, regions, pieces and the
// bodies of whole structures, read back from the display list.
#include "DisplayTestSupport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

using namespace disptest;
using GraphicObjects::goObjLine;
using GraphicObjects::goObjPolygon4;
using GraphicObjects::goObjRectangle;
using GraphicObjects::goObjSizer;

namespace {

// A recorded object's Brush carries an alpha byte, so the grey button face is expected here with
// FF on top; background colours such as d.Color are compared without it.
constexpr quint32 kBotonArgb = 0xFFC0C0C0;

// Packs E from bit 16 up, Z in bits 8 to 15 and S in bits 0 to 7, so region(3, 2, 1) is
// 0x00030201. Nothing is range checked: Z and S must lie in 0 to 255 or they spill into the next
// field. Expected ids built here do not pass through EZSToRegionId, which is under test.
int region(int E, int Z, int S) { return (E << 16) | (Z << 8) | S; }

} // namespace

// ---- Packed region ids ----

TEST(EstructuraADisplayRegion, EmpaquetaConSusLimites)
{
    struct Caso {
        int E, Z, S, id;
    };
    // The last accepted values are 32767 for E and 127 for Z and S, which pack to 0x7FFF7F7F and
    // leave the sign bit clear. One step beyond in a single field, or a negative value, turns the
    // whole id into -1; no field is clamped or masked.
    const Caso casos[] = {
        {-1, -1, -1, -1},          {0, 0, 0, 0},         {3, 2, 1, 0x00030201}, {32767, 127, 127, 0x7FFF7F7F},
        {32768, 0, 0, -1},         {-2, 0, 0, -1},       {5, 128, 0, -1},       {5, 0, 128, -1},
        {5, -2, 0, -1},            {5, 0, -2, -1},       {7, 0, 6, 0x00070006},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EZSToRegionId(c.E, c.Z, c.S), c.id) << c.E << " " << c.Z << " " << c.S;
}

TEST(EstructuraADisplayRegion, DesempaquetaComoNumerosSinSigno)
{
    struct Caso {
        int id, E, Z, S;
    };
    // Unpacking takes wider fields than packing produces: 0xFFFE0102 gives E = 65534, not -2, and
    // the low byte FF gives S = 255. The one exception is -1, which comes back as three times -1
    // instead of 65535, 255, 255.
    const Caso casos[] = {
        {-1, -1, -1, -1}, {0x00030201, 3, 2, 1}, {0x7FFF7F7F, 32767, 127, 127},
        {int(0xFFFE0102), 65534, 1, 2}, {0x000500FF, 5, 0, 255},
    };
    for (const Caso& c : casos) {
        int E = 0, Z = 0, S = 0;
        RegionIdToEZS(c.id, E, Z, S);
        EXPECT_EQ(E, c.E) << c.id;
        EXPECT_EQ(Z, c.Z) << c.id;
        EXPECT_EQ(S, c.S) << c.id;
    }
    // Round trip over the accepted range, including both ends of each field: what was packed must
    // come back unchanged.
    for (int E : {0, 1, 500, 32767})
        for (int Z : {0, 9, 127})
            for (int S : {0, 6, 127}) {
                // Left uninitialised, so the check below holds only if RegionIdToEZS writes all
                // three outputs.
                int e, z, s;
                RegionIdToEZS(EZSToRegionId(E, Z, S), e, z, s);
                EXPECT_TRUE(e == E && z == Z && s == S) << E << " " << Z << " " << S;
            }
}

// ---- Modes without a structure ----

TEST(EstructuraADisplayModos, SinEstructuraSoloElFondoYLosAjustes)
{
    // Each test that compares colours declares this object first; the tests that look only at
    // geometry, counts or region ids do without it.
    Paletas pal;
    // The background is a plain colour without alpha, while brushSel and penSizer are ARGB values
    // in which 0 means that the mode sets no such colour.
    struct Caso {
        TDatosEstructura_ModoGrafico modo;
        qint32 fondo;
        float grosor;
        quint32 brushSel, penSizer;
    };
    const quint32 sel = Paletas::ArgbPantalla(deco_SelectedFondo);
    // Three things vary by mode. The selection brush is set in the demgCon modes alone, the sizer
    // pen in demgDisModCotas alone, and the pen width grows from 1 to 5 for the two printing
    // modes. The show modes take the button face as background, and demgImprimirBN takes white
    // instead of a palette colour.
    const Caso casos[] = {
        {demgUnknow, Paletas::Pantalla(deco_Muros), 1, 0, 0},
        {demgDisMostrar, Paletas::kBoton, 1, 0, 0},
        {demgDisInsRelleno, Paletas::Pantalla(deco_Muros), 1, 0, 0},
        {demgDisInsSeparadorH, Paletas::Pantalla(deco_Muros), 1, 0, 0},
        {demgDisVerCotas, Paletas::kBoton, 1, 0, 0},
        {demgDisModCotas, Paletas::Pantalla(deco_Muros), 1, 0, Paletas::ArgbPantalla(deco_Lineas)},
        {demgDisSuprimir, Paletas::Pantalla(deco_Muros), 1, 0, 0},
        {demgConMostrar, Paletas::kBoton, 1, sel, 0},
        // Without a structure the zone brush is the plain brush: the walls.
        {demgConModificar, Paletas::Pantalla(deco_Muros), 1, sel, 0},
        {demgConSuprimir, Paletas::Pantalla(deco_Muros), 1, sel, 0},
        {demgConInsertar, Paletas::Pantalla(deco_Muros), 1, sel, 0},
        {demgImprimir, Paletas::Impresa(deco_Muros), 5, 0, 0},
        {demgImprimirBN, 0x00FFFFFF, 5, 0, 0},
    };
    for (const Caso& c : casos) {
        TGraphicObjectsDisplay d;
        d.ColorPenSel = 0x12345678;   // whatever was there is reset
        // An object left in the list beforehand, so that a count of 0 afterwards shows that the
        // build empties the list even when there is no structure to draw.
        d.AddObjLine(0, 0, 10, 10, 1, false);
        // Constructing the builder does the whole build. The temporary is gone at the end of the
        // statement and the result stays in d.
        TEstructuraADisplay(nullptr, d, c.modo, demcPerfiles1, 3, Paletas::kBoton);
        EXPECT_EQ(d.ObjCount(), 0) << int(c.modo);
        EXPECT_EQ(d.Color, quint32(c.fondo)) << int(c.modo);
        EXPECT_EQ(d.PenWidth, c.grosor) << int(c.modo);
        EXPECT_EQ(d.ColorBrushSel, c.brushSel) << int(c.modo);
        EXPECT_EQ(d.ColorPenSel, 0u) << int(c.modo);
        EXPECT_EQ(d.ColorPenSizer, c.penSizer) << int(c.modo);
        EXPECT_FALSE(d.WorldInteger) << int(c.modo);
    }
}

TEST(EstructuraADisplayModos, ConEstructuraElFondoDeLosModosDeContenidoEsLaCaraDeBoton)
{
    Paletas pal;
    TEstructura est;
    unModulo(est, 1000, 1000);
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    // The same mode without a structure gave the wall colour in the table above. Once there is a
    // structure the zone brush decides, and for the walls it gives the button face.
    TEstructuraADisplay(&est, d, demgConModificar, demcPaneles, 0, Paletas::kBoton);
    EXPECT_EQ(d.Color, quint32(Paletas::kBoton));
}

TEST(EstructuraADisplayModos, UnColorDelSistemaEnLaPaletaSeResuelveSinPreguntarAlEstilo)
{
    Paletas pal;
    // The button face and the window colour as a system colour ($FF00000F, $FF000005).
    Datos_Configuracion::Configuracion->Colores_EstructuraPan_Set(deco_Muros, qint32(0xFF00000F));
    // Both colours are written to the shared configuration, so they must be set before the builder
    // is constructed, which reads the palette at once.
    Datos_Configuracion::Configuracion->Colores_EstructuraPan_Set(deco_Lineas, qint32(0xFF000005));
    TGraphicObjectsDisplay d;
    // The last argument is the button face that the caller supplies. The system colour ending in
    // 0F must resolve to exactly this value, so it is one that no palette entry would give by
    // chance.
    TEstructuraADisplay b(nullptr, d, demgDisModCotas, demcPerfiles1, 0, 0x00123456);
    EXPECT_EQ(d.Color, 0x00123456u);
    // The window colour resolves to white. The sizer pen stores it with alpha, while ColorPen
    // below returns the same white as a plain colour.
    EXPECT_EQ(d.ColorPenSizer, 0xFFFFFFFFu);
    EXPECT_EQ(b.ColorPen(deco_Lineas), 0x00FFFFFF);
}

// ---- Colour functions ----

TEST(EstructuraADisplayColores, PenYBrushPorModo)
{
    Paletas pal;
    struct Caso {
        TDatosEstructura_ModoGrafico modo;
        TDatosEstructura_Color rol;
        qint32 pen, brush;
    };
    // On screen the pen is the role's palette colour, and the brush is the same except for the
    // walls, which turn into the button face in the show modes. Printing takes both from the
    // printed palette. In black and white the role no longer matters: the pen is black and the
    // brush white.
    const Caso casos[] = {
        {demgDisMostrar, deco_Cerco, Paletas::Pantalla(deco_Cerco), Paletas::Pantalla(deco_Cerco)},
        {demgDisMostrar, deco_Muros, Paletas::Pantalla(deco_Muros), Paletas::kBoton},
        {demgDisVerCotas, deco_Muros, Paletas::Pantalla(deco_Muros), Paletas::kBoton},
        {demgConMostrar, deco_Muros, Paletas::Pantalla(deco_Muros), Paletas::kBoton},
        {demgDisModCotas, deco_Muros, Paletas::Pantalla(deco_Muros), Paletas::Pantalla(deco_Muros)},
        {demgConModificar, deco_Muros, Paletas::Pantalla(deco_Muros), Paletas::Pantalla(deco_Muros)},
        {demgImprimir, deco_Vidrio, Paletas::Impresa(deco_Vidrio), Paletas::Impresa(deco_Vidrio)},
        {demgImprimir, deco_Muros, Paletas::Impresa(deco_Muros), Paletas::Impresa(deco_Muros)},
        {demgImprimirBN, deco_Vidrio, 0x00000000, 0x00FFFFFF},
        {demgImprimirBN, deco_Lineas, 0x00000000, 0x00FFFFFF},
    };
    for (const Caso& c : casos) {
        TGraphicObjectsDisplay d;
        // With a null structure the builder draws nothing, but its colour functions can still be
        // asked, and the answers depend only on mode and role.
        TEstructuraADisplay b(nullptr, d, c.modo, demcPerfiles1, 0, Paletas::kBoton);
        EXPECT_EQ(b.ColorPen(c.rol), c.pen) << int(c.modo) << " " << int(c.rol);
        EXPECT_EQ(b.ColorBrush(c.rol), c.brush) << int(c.modo) << " " << int(c.rol);
    }
}

TEST(EstructuraADisplayColores, BrushDeZonaEnLosModosDeContenido)
{
    Paletas pal;
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    const int div = pon(est, cerco, 0, deef_DivisorV, deetDivisor, 2, true);
    const int vidrio = relleno(est, div, 0, deetVidrio);
    // Zone 1 of the divisor was never filled, yet its Childs entry still names an element. That
    // element is the opening which the fills mode has to treat as not accepting a fill record.
    const int hueco = est.Elementos().Items(div)->Childs[1];
    // Only side 1 of the frame gets a profile. Side 2 stays bare, so the two sides of one element
    // must come out with different brushes.
    est.Perfiles1().Add(cerco, 0, 1, QStringLiteral("MARCO"), Datos::dpuPriCerco, QString(), dpc45, dpc45, false,
                        false, dptaNormal, false, false);
    est.CalcularDibujo();
    const qint32 fondo = Paletas::Pantalla(deco_Fondo);
    struct Caso {
        TDatosEstructura_ModoGrafico modo;
        TDatosEstructura_ModoContenidos contenido;
        TDatosEstructura_Color rol;
        int E, Z, S;
        qint32 brush;
    };
    // The zone brush has three outcomes in the contents modes: the role's own colour when the zone
    // holds the kind of content being edited, deco_Fondo when it could hold it but is empty, and
    // the button face when it cannot take it at all. For primary profiles these are frame side 1,
    // frame side 2 and the glass.
    const Caso casos[] = {
        // A frame side with a profile, one without, a glass (accepts no profile).
        {demgConModificar, demcPerfiles1, deco_Cerco, cerco, 0, 1, Paletas::Pantalla(deco_Cerco)},
        {demgConModificar, demcPerfiles1, deco_Cerco, cerco, 0, 2, fondo},
        {demgConModificar, demcPerfiles1, deco_Vidrio, vidrio, 0, 0, Paletas::kBoton},
        // Fills: a glass holding its record, an opening (no fill kind).
        {demgConSuprimir, demcPaneles, deco_Vidrio, vidrio, 0, 0, Paletas::Pantalla(deco_Vidrio)},
        {demgConSuprimir, demcPaneles, deco_Fondo, hueco, 0, 0, Paletas::kBoton},
        {demgConInsertar, demcPaneles, deco_Cerco, cerco, 0, 1, Paletas::kBoton},
        // Show mode: the walls keep their plain brush, other roles go by zone.
        {demgConMostrar, demcPerfiles1, deco_Muros, -1, -1, -1, Paletas::kBoton},
        {demgConMostrar, demcPerfiles1, deco_Cerco, cerco, 0, 2, fondo},
        // Accessories and secondary profiles: none placed.
        {demgConModificar, demcAccesorios, deco_Cerco, cerco, 0, 1, fondo},
        {demgConModificar, demcPerfiles2, deco_Divisor, div, 0, 5, fondo},
        // Boxes: a frame accepts none.
        {demgConModificar, demcCajones, deco_Cerco, cerco, 0, 1, Paletas::kBoton},
        // Outside the contents modes the plain brush.
        {demgDisMostrar, demcPaneles, deco_Cerco, cerco, 0, 2, Paletas::Pantalla(deco_Cerco)},
        {demgImprimir, demcPaneles, deco_Cerco, cerco, 0, 2, Paletas::Impresa(deco_Cerco)},
    };
    for (const Caso& c : casos) {
        TGraphicObjectsDisplay d;
        TEstructuraADisplay b(&est, d, c.modo, c.contenido, 0, Paletas::kBoton);
        // The zone is asked for directly, not read from the drawn list, so a row can name a side,
        // a fill or no element at all (-1, -1, -1).
        EXPECT_EQ(b.ColorBrushZona(c.rol, c.E, c.Z, c.S), c.brush)
            << int(c.modo) << " " << int(c.contenido) << " " << c.E << "/" << c.Z << "/" << c.S;
    }
}

TEST(EstructuraADisplayRegion, RegionPorModo)
{
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    const int vidrio = relleno(est, cerco, 0, deetVidrio);
    est.CalcularDibujo();
    struct Caso {
        TDatosEstructura_ModoGrafico modo;
        TDatosEstructura_ModoContenidos contenido;
        int E, Z, S, id;
    };
    // The contents modes keep the full (E, Z, S), but only where the element accepts that content:
    // a glass has no id for profiles and has one for fills. Inserting fills or separators and
    // deleting work on whole elements, so side 3 of the frame becomes (E, 0, 0). Showing,
    // dimensioning and printing give -1, as does a zone of 128, which does not fit the packed id.
    const Caso casos[] = {
        {demgConModificar, demcPerfiles1, cerco, 0, 3, region(cerco, 0, 3)},
        {demgConMostrar, demcPerfiles1, vidrio, 0, 0, -1},
        {demgConMostrar, demcPaneles, vidrio, 0, 0, region(vidrio, 0, 0)},
        {demgConInsertar, demcPerfiles1, cerco, 128, 3, -1},
        {demgDisInsRelleno, demcPerfiles1, cerco, 0, 3, region(cerco, 0, 0)},
        {demgDisInsSeparadorV, demcPerfiles1, vidrio, 0, 0, region(vidrio, 0, 0)},
        {demgDisSuprimir, demcPerfiles1, cerco, 0, 2, region(cerco, 0, 0)},
        {demgDisMostrar, demcPerfiles1, cerco, 0, 2, -1},
        {demgDisModCotas, demcPerfiles1, cerco, 0, 2, -1},
        {demgImprimir, demcPerfiles1, cerco, 0, 2, -1},
    };
    for (const Caso& c : casos) {
        TGraphicObjectsDisplay d;
        TEstructuraADisplay b(&est, d, c.modo, c.contenido, 0);
        EXPECT_EQ(b.GetRegionId(c.E, c.Z, c.S), c.id) << int(c.modo) << " " << c.E << "/" << c.Z << "/" << c.S;
    }
}

// ---- One piece ----

// A side of a frame, a divisor and a sash: the piece's role comes from its
// element. In the delete mode each piece carries (E, 0, 0).
TEST(EstructuraADisplayTrozo, EsquinasCantosRolYRegion)
{
    Paletas pal;
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    const int div = pon(est, cerco, 0, deef_DivisorV, deetDivisor, 2, true);
    const int hoja = pon(est, div, 0, deef_Recuadro, deetHojaAbisagrada, 1, true);
    est.CalcularDibujo();

    // Vertical box (100, 200) – (140, 1000), horizontal box (100, 960) – (900, 1000), T 40.
    struct Caso {
        int E, S;
        TDatosPerfil_Corte I, D;
        // Inverting a mitre swaps which corner is set back. For the left side's lower end the
        // set-back corner is normally the inner one, (140, 240); inverted it is the outer one,
        // (100, 240).
        bool invI, invD;
        std::vector<P> esquinas;   // empty: nothing drawn
        // Corners run lower left, upper left, upper right, lower right, and edge k goes from
        // corner k to the next. Edges 0 and 2 are therefore the long ones of a vertical piece and
        // the ends of a horizontal one; for edges 1 and 3 it is the reverse.
        std::vector<int> cantos;   // edges drawn, by their first corner
        TDatosEstructura_Color rol;
    };
    // Each box is x1, y1, x2, y2 with y growing upwards, and 40 thick across the piece, the same
    // value that is passed as T.
    const double v[4] = {100, 200, 140, 1000};
    const double h[4] = {100, 960, 900, 1000};
    // dpc0 and dpc135 run to the full length, dpc90 and dpc9090 stop T short at both corners, and
    // dpc45 and dpcUnknow make a mitre that sets one corner back by T. At the upper end of the
    // vertical box, 1000 - 40 gives 960. dpcUnknow differs from dpc45 only in leaving its end edge
    // undrawn, which is why those rows list three edges or two.
    const Caso casos[] = {
        // Left: I at the lower end, D at the upper; inner edge x = 140.
        {cerco, 1, dpc0, dpc0, false, false, {{100, 200}, {100, 1000}, {140, 1000}, {140, 200}}, {0, 1, 2, 3},
         deco_Cerco},
        {cerco, 1, dpcUnknow, dpcUnknow, false, false, {{100, 200}, {100, 1000}, {140, 960}, {140, 240}}, {0, 2},
         deco_Cerco},
        {cerco, 1, dpc45, dpc90, false, false, {{100, 200}, {100, 960}, {140, 960}, {140, 240}}, {0, 1, 2, 3},
         deco_Cerco},
        {cerco, 1, dpcUnknow, dpc45, true, false, {{100, 240}, {100, 1000}, {140, 960}, {140, 200}}, {0, 1, 2},
         deco_Cerco},
        {cerco, 8, dpc9090, dpc135, false, false, {{100, 240}, {100, 1000}, {140, 1000}, {140, 240}},
         {0, 1, 2, 3}, deco_Cerco},
        // Right: D at the lower end, I at the upper; inner edge x = 100.
        {cerco, 3, dpc90, dpcUnknow, false, false, {{100, 240}, {100, 960}, {140, 960}, {140, 200}}, {0, 1, 2},
         deco_Cerco},
        {cerco, 12, dpcUnknow, dpc45, false, true, {{100, 200}, {100, 960}, {140, 1000}, {140, 240}}, {0, 2, 3},
         deco_Cerco},
        {div, 5, dpc0, dpc0, false, false, {{100, 200}, {100, 1000}, {140, 1000}, {140, 200}}, {0, 1, 2, 3},
         deco_Divisor},
        // Top: I at the left end, D at the right; inner edge y = 960.
        {cerco, 2, dpcUnknow, dpc0, false, false, {{140, 960}, {100, 1000}, {900, 1000}, {900, 960}}, {1, 2, 3},
         deco_Cerco},
        {hoja, 9, dpc45, dpc45, true, true, {{100, 960}, {140, 1000}, {860, 1000}, {900, 960}}, {0, 1, 2, 3},
         deco_Hoja},
        {div, 6, dpc90, dpc90, false, false, {{140, 960}, {140, 1000}, {860, 1000}, {860, 960}}, {0, 1, 2, 3},
         deco_Divisor},
        // Bottom: D at the left end, I at the right; inner edge y = 1000.
        {cerco, 4, dpcUnknow, dpc135, false, false, {{100, 960}, {100, 1000}, {860, 1000}, {900, 960}}, {0, 1, 3},
         deco_Cerco},
        {cerco, 13, dpcUnknow, dpcUnknow, true, false, {{100, 960}, {140, 1000}, {900, 1000}, {860, 960}}, {1, 3},
         deco_Cerco},
        {hoja, 14, dpc0, dpcUnknow, false, true, {{140, 960}, {100, 1000}, {900, 1000}, {900, 960}}, {1, 2, 3},
         deco_Hoja},
        // Codes without a side group draw nothing.
        {cerco, 0, dpc0, dpc0, false, false, {}, {}, deco_Cerco},
        {cerco, 15, dpc0, dpc0, false, false, {}, {}, deco_Cerco},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "E " << c.E << " S " << c.S << " cuts " << int(c.I) << "/" << int(c.D)
                                        << " inv " << c.invI << "/" << c.invD);
        TGraphicObjectsDisplay d;
        TEstructuraADisplay b(&est, d, demgDisSuprimir, demcPerfiles1, 0, Paletas::kBoton);
        // The constructor has already drawn the whole structure into d, so the piece under test
        // begins at this index and not at 0.
        const int antes = d.ObjCount();
        // The codes of vertical pieces; the rest take the horizontal box. Codes 0 and 15 also land
        // there, which has no effect because they draw nothing.
        const bool vertical = c.S == 1 || c.S == 3 || c.S == 5 || c.S == 7 || c.S == 8 || c.S == 11 || c.S == 12;
        const double* box = vertical ? v : h;
        // Zone 1 and the side code are passed in, yet the region expected below is (E, 0, 0): in
        // the delete mode a click on a piece must lead to its whole element.
        b.DibujaTrozo(c.E, 1, c.S, box[0], box[1], box[2], box[3], 40, c.I, c.D, c.invI, c.invD);
        if (c.esquinas.empty()) {
            EXPECT_EQ(d.ObjCount(), antes);
            continue;
        }
        // A piece is one polygon followed directly by one line for each drawn edge, in edge order.
        // The whole structure tests below count and index lines on the strength of this layout.
        ASSERT_EQ(d.ObjCount(), antes + 1 + int(c.cantos.size()));
        const TGORecObj& poli = d.Obj(antes);
        ASSERT_EQ(poli.ObjType, goObjPolygon4);
        EXPECT_EQ(puntos(poli), c.esquinas);
        // The polygon itself has no outline. Its edges are separate lines, so that single ones can
        // be left out.
        EXPECT_EQ(poli.Pen, 0u);
        EXPECT_EQ(poli.Brush, Paletas::ArgbPantalla(c.rol));
        EXPECT_EQ(poli.RegionId, region(c.E, 0, 0));
        for (size_t k = 0; k < c.cantos.size(); ++k) {
            const TGORecObj& l = d.Obj(antes + 1 + int(k));
            ASSERT_EQ(l.ObjType, goObjLine);
            // The last edge wraps round, from corner 3 back to corner 0. Start and end are
            // compared in this order, so the direction of the line counts too.
            const int a = c.cantos[k], z = (a + 1) % 4;
            EXPECT_EQ((std::vector<P>{{l.x1, l.y1}, {l.x2, l.y2}}),
                      (std::vector<P>{c.esquinas[size_t(a)], c.esquinas[size_t(z)]}))
                << "edge " << a;
            EXPECT_EQ(l.Pen, Paletas::ArgbPantalla(deco_Lineas));
            EXPECT_FALSE(l.Dashed);
        }
    }
}

// ---- Whole structures ----

namespace {

// The polygons of the list with their corners.
std::vector<std::vector<P>> poligonos(const TGraphicObjectsDisplay& d)
{
    std::vector<std::vector<P>> v;
    // The list order is kept, and the tests rely on it when they pick a piece by index.
    for (int i : deTipo(d, goObjPolygon4))
        v.push_back(puntos(d.Obj(i)));
    return v;
}

// Counts the lines that directly follow object i and stops at the first object of another type or
// at the end of the list. For a polygon this is the number of its drawn edges, as long as nothing
// else adds a line right behind the piece.
int lineasTras(const TGraphicObjectsDisplay& d, int i)
{
    int n = 0;
    while (i + 1 + n < d.ObjCount() && d.Obj(i + 1 + n).ObjType == goObjLine)
        ++n;
    return n;
}

} // namespace

TEST(EstructuraADisplayCuerpos, RecuadroDeUnaYDeTresZonas)
{
    TEstructura est;
    const int raiz = unModulo(est, 900, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
    // Four mitred sides over the whole box (frame width 30), no end edges.
    const std::vector<std::vector<P>> una = {
        {{0, 0}, {0, 1000}, {30, 970}, {30, 30}},
        {{30, 970}, {0, 1000}, {900, 1000}, {870, 970}},
        {{870, 30}, {870, 970}, {900, 1000}, {900, 0}},
        {{0, 0}, {30, 30}, {870, 30}, {900, 0}},
    };
    EXPECT_EQ(poligonos(d), una);
    // Only the two long edges are drawn. The mitred ends have no known cut, so their edges are
    // left out.
    for (int i : deTipo(d, goObjPolygon4))
        EXPECT_EQ(lineasTras(d, i), 2);

    // Three zones side by side: each zone's sides, meeting at the separators.
    est.ElementoSuprime(cerco, true);
    pon(est, raiz, 0, deef_Recuadro, deetCerco, 3, true);
    // The builder reads the boxes stored in the elements, so they have to be computed again after
    // the tree changes and before the next build.
    est.CalcularDibujo();
    // The same display is used again. The build starts from an empty list, so 12 polygons are
    // expected, not 4 + 12.
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
    const auto p = poligonos(d);
    // Three zones of 900 / 3 = 300 with four sides each. Sides come in the order left, top, right,
    // bottom, so side k of zone z is at 4 * z + k: index 9 is 4 * 2 + 1, the top of zone 2.
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(p[4], (std::vector<P>{{300, 0}, {300, 1000}, {330, 970}, {330, 30}}));   // zone 1, left
    EXPECT_EQ(p[2], (std::vector<P>{{270, 30}, {270, 970}, {300, 1000}, {300, 0}}));    // zone 0, right
    EXPECT_EQ(p[9], (std::vector<P>{{630, 970}, {600, 1000}, {900, 1000}, {870, 970}})); // zone 2, top
}

TEST(EstructuraADisplayCuerpos, FormaSinLadoSuperiorCortaRectoYDibujaElCanto)
{
    TEstructura est;
    const int raiz = unModulo(est, 900, 1000);
    // With no top side the order becomes left, right, bottom, and the upper ends of the two
    // uprights have no neighbour to meet.
    pon(est, raiz, 0, deef_LadosLBR, deetCerco, 1, true);
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
    const auto p = poligonos(d);
    ASSERT_EQ(p.size(), 3u);
    // Left: square upper end with its edge, mitre at the bottom without one.
    EXPECT_EQ(p[0], (std::vector<P>{{0, 0}, {0, 1000}, {30, 1000}, {30, 30}}));
    EXPECT_EQ(p[1], (std::vector<P>{{870, 30}, {870, 1000}, {900, 1000}, {900, 0}}));
    const auto polis = deTipo(d, goObjPolygon4);
    // The two long edges plus the square upper end; the mitred lower end adds none.
    EXPECT_EQ(lineasTras(d, polis[0]), 3);
    EXPECT_EQ(lineasTras(d, polis[1]), 3);
    EXPECT_EQ(lineasTras(d, polis[2]), 2);   // the bottom: both ends mitred
    // The polygon is followed by edge 0 and then edge 1, so an offset of 2 reaches the upper end
    // of the left piece.
    const TGORecObj& canto = d.Obj(polis[0] + 2);
    EXPECT_EQ((std::vector<P>{{canto.x1, canto.y1}, {canto.x2, canto.y2}}), (std::vector<P>{{0, 1000}, {30, 1000}}));
}

TEST(EstructuraADisplayCuerpos, ReglaRCompletaLosCortesEnLosModosDeContenido)
{
    TEstructura est;
    const int raiz = unModulo(est, 900, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    auto perfil = [&](int S, TDatosPerfil_Corte I, TDatosPerfil_Corte D) {
        est.Perfiles1().Add(cerco, 0, S, QStringLiteral("P"), dpuPriCerco, QString(), I, D, false, false, dptaNormal,
                            false, false);
    };
    perfil(1, dpc45, dpc90);          // left: stops short at the top
    perfil(2, dpcUnknow, dpcUnknow);  // top: no cut of its own
    // Side 4 gets no profile at all, so both of its ends must be worked out from its neighbours.
    perfil(3, dpc45, dpc45);
    est.CalcularDibujo();
    for (auto modo : {demgConMostrar, demgConModificar}) {
        TGraphicObjectsDisplay d;
        TEstructuraADisplay(&est, d, modo, demcPerfiles1, 0);
        const auto p = poligonos(d);
        ASSERT_EQ(p.size(), 4u);
        // The 45 at the lower end sets the inner corner up to 30; the 90 at the upper end stops
        // both corners at 1000 - 30 = 970, leaving room for the top piece to run through.
        EXPECT_EQ(p[0], (std::vector<P>{{0, 0}, {0, 970}, {30, 970}, {30, 30}})) << int(modo);
        // Top: its left end runs through (the left side's 90 swapped to 0);
        // its right end takes the right side's mitre.
        EXPECT_EQ(p[1], (std::vector<P>{{0, 970}, {0, 1000}, {900, 1000}, {870, 970}})) << int(modo);
        // Bottom, without a profile: its right end from the right side's
        // lower cut (45), its left end from the left side's lower cut (45).
        EXPECT_EQ(p[3], (std::vector<P>{{0, 0}, {30, 30}, {870, 30}, {900, 0}})) << int(modo);
    }
    // Outside the contents modes the profiles are not asked.
    TGraphicObjectsDisplay d;
    // The same structure, profiles included, drawn in a mode that ignores them: the left side is
    // back to a mitre at both ends.
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
    EXPECT_EQ(poligonos(d)[0], (std::vector<P>{{0, 0}, {0, 1000}, {30, 970}, {30, 30}}));
}

TEST(EstructuraADisplayCuerpos, BarrotillosAUnTercioYDosTercios)
{
    Paletas pal;
    TEstructura est;
    const int raiz = unModulo(est, 900, 1200);
    // The last two numbers are the bars: two horizontal and no vertical ones.
    const int vidrio = relleno(est, raiz, 0, deetVidrio, false, 2, 0);
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0, Paletas::kBoton);
    const auto rects = deTipo(d, goObjRectangle);
    // The glass comes first and its bars after it, so they are drawn over it.
    ASSERT_EQ(rects.size(), 3u);
    const TGORecObj& cristal = d.Obj(rects[0]);
    EXPECT_EQ(cristal.Brush, Paletas::ArgbPantalla(deco_Vidrio));
    for (int k = 1; k <= 2; ++k) {
        const TGORecObj& r = d.Obj(rects[size_t(k)]);
        EXPECT_DOUBLE_EQ(r.x, 0);
        EXPECT_DOUBLE_EQ(r.w, 900);
        // Two bars split the height of 1200 into three parts, so their centres lie at 400 and 800.
        // Each bar is 10 thick, hence the 5 taken off: y is 395 and 795.
        EXPECT_DOUBLE_EQ(r.y, k * 400 - 5);
        EXPECT_DOUBLE_EQ(r.h, 10);
        EXPECT_EQ(r.RegionId, -1);
        EXPECT_EQ(r.Brush, Paletas::ArgbPantalla(deco_Barrotillo));
    }
    // Vertical bars too, and a glass too narrow for the bars it asks for.
    est.Paneles().Modifica(est.Paneles().IndexOf(vidrio), deptVidrio, QStringLiteral("X"), QString(), QString(), true,
                           false, 0, 3, false);
    // Only the fill's record changed, not its box, so the build can run again without
    // CalcularDibujo.
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
    const auto v = deTipo(d, goObjRectangle);
    ASSERT_EQ(v.size(), 4u);
    // Three bars divide the width of 900 into four parts of 225. The first is centred on 225 and
    // the third on 675, each starting 5 before its centre.
    EXPECT_DOUBLE_EQ(d.Obj(v[1]).x, 225 - 5);
    EXPECT_DOUBLE_EQ(d.Obj(v[3]).x, 675 - 5);
    est.Paneles().Modifica(est.Paneles().IndexOf(vidrio), deptVidrio, QStringLiteral("X"), QString(), QString(), true,
                           false, 100000, 100000, false);
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
    // 1200 / 10 horizontal and 900 / 10 vertical bars fit, no more.
    EXPECT_EQ(deTipo(d, goObjRectangle).size(), 1u + 120u + 90u);
}

TEST(EstructuraADisplayCuerpos, PanelesEnModificarColoreaYSeleccionaSoloLosRellenos)
{
    Paletas pal;
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    const int div = pon(est, cerco, 0, deef_DivisorV, deetDivisor, 2, true);
    const int sinFicha = pon(est, div, 0, deef_Relleno, deetVidrio);
    // Takes away the fill record but leaves the glass element in the tree, which makes a zone that
    // accepts a fill and holds none.
    est.Paneles().SuprimeVarios(sinFicha);
    const int panel = relleno(est, div, 1, deetPanel);
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgConModificar, demcPaneles, 0, Paletas::kBoton);
    for (int i = 0; i < d.ObjCount(); ++i) {
        const TGORecObj& o = d.Obj(i);
        if (o.ObjType == goObjPolygon4) {
            // A frame or divisor takes no fill, so in this mode it turns to the button face and
            // has no region to select.
            EXPECT_EQ(o.Brush, kBotonArgb) << i;   // frame and divisor pieces
            EXPECT_EQ(o.RegionId, -1) << i;
        }
    }
    const auto rects = deTipo(d, goObjRectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(d.Obj(rects[0]).Brush, Paletas::ArgbPantalla(deco_Fondo));   // glass without its record
    // The glass without a record keeps its region; otherwise the user could not select it to give
    // it one.
    EXPECT_EQ(d.Obj(rects[0]).RegionId, region(sinFicha, 0, 0));
    EXPECT_EQ(d.Obj(rects[1]).Brush, Paletas::ArgbPantalla(deco_Panel));
    EXPECT_EQ(d.Obj(rects[1]).RegionId, region(panel, 0, 0));
    EXPECT_EQ(d.ColorBrushSel, Paletas::ArgbPantalla(deco_SelectedFondo));
}

TEST(EstructuraADisplayCuerpos, SuprimirMarcaCadaPiezaConSuElemento)
{
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    const int vidrio = relleno(est, cerco, 0, deetVidrio, false, 1, 1);
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgDisSuprimir, demcPerfiles1, 0);
    // Counted apart from the region check, because a loop over an empty list would pass without
    // testing anything.
    int piezas = 0;
    for (int i : deTipo(d, goObjPolygon4)) {
        EXPECT_EQ(d.Obj(i).RegionId, region(cerco, 0, 0));
        ++piezas;
    }
    EXPECT_EQ(piezas, 4);
    const auto rects = deTipo(d, goObjRectangle);
    // The glass and one bar in each direction. Only the glass leads to the element; the bars
    // belong to its record and are not elements of their own.
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(d.Obj(rects[0]).RegionId, region(vidrio, 0, 0));
    EXPECT_EQ(d.Obj(rects[1]).RegionId, -1);   // glazing bars
    EXPECT_EQ(d.Obj(rects[2]).RegionId, -1);
    // The edge lines carry no region either, so each piece is represented by its polygon alone.
    for (int i : deTipo(d, goObjLine))
        EXPECT_EQ(d.Obj(i).RegionId, -1);
}

TEST(EstructuraADisplayCuerpos, SizersDeSeparadores)
{
    Paletas pal;
    TEstructura est;
    const int raiz = unModulo(est, 900, 1200);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 2, false);   // stacked zones
    // Put into zone 1, the upper of the two stacked zones, so its separators are shorter than the
    // structure is high.
    const int div = pon(est, cerco, 1, deef_DivisorV, deetDivisor, 3, true);
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgDisModCotas, demcPerfiles1, 0);
    const auto sizers = deTipo(d, goObjSizer);
    // An element has one separator fewer than it has zones: one for the frame and two for the
    // divisor.
    ASSERT_EQ(sizers.size(), 3u);
    // The frame's separator (stacked: horizontal, twice the frame width), drawn before its children.
    const auto& s0 = d.Obj(sizers[0]).Sizer;
    EXPECT_FALSE(s0.Vertical);
    // The side code in a sizer id tells the direction, 6 for a horizontal separator and 5 for a
    // vertical one; the zone field holds the index of the separator.
    EXPECT_EQ(s0.SizerId, region(cerco, 0, 6));
    EXPECT_DOUBLE_EQ(s0.x, 0);
    // Two equal zones in a height of 1200 put the separator at 600. Its 60 is twice the frame
    // width of 30, since a side of each zone meets there.
    EXPECT_DOUBLE_EQ(s0.y, 600);
    EXPECT_DOUBLE_EQ(s0.w, 900);
    EXPECT_DOUBLE_EQ(s0.h, 60);
    EXPECT_DOUBLE_EQ(s0.min, 0);
    EXPECT_DOUBLE_EQ(s0.max, 1200);
    // The divisor's two separators, its own width, bounded by its zone (x 0 … 900).
    const TEstructuraElemento* el = est.Elementos().Items(div);
    for (int i = 0; i < 2; ++i) {
        const auto& s = d.Obj(sizers[size_t(i + 1)]).Sizer;
        EXPECT_TRUE(s.Vertical);
        EXPECT_EQ(s.SizerId, region(div, i, 5));
        EXPECT_DOUBLE_EQ(s.x, el->DibSeps[size_t(i)]);
        EXPECT_DOUBLE_EQ(s.y, el->DibY1);
        EXPECT_DOUBLE_EQ(s.w, 40);
        EXPECT_DOUBLE_EQ(s.h, el->DibY2 - el->DibY1);
        EXPECT_DOUBLE_EQ(s.min, 0);
        EXPECT_DOUBLE_EQ(s.max, 900);
    }
    EXPECT_EQ(d.ColorPenSizer, Paletas::ArgbPantalla(deco_Lineas));
    // No sizers in the other modes.
    TEstructuraADisplay(&est, d, demgDisVerCotas, demcPerfiles1, 0);
    // Building again on the same display also shows that the earlier sizers are removed with the
    // rest of the list.
    EXPECT_TRUE(deTipo(d, goObjSizer).empty());
}

TEST(EstructuraADisplayCuerpos, CapasDeModulos)
{
    Paletas pal;
    TEstructura est;
    est.SetModulos(2, {true}, true, true, true, true, true, {modulo(600, 1000), modulo(600, 1000)});
    est.CalcularDibujo();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0, Paletas::kBoton);
    // The layers from the innermost out, then the divisor between modules.
    std::vector<TDatosEstructura_Color> roles;
    // Reads the role back from the brush. This works because the test palette's screen colours
    // hold the role number in the byte that ends up in bits 16 to 23.
    for (int i : deTipo(d, goObjPolygon4))
        roles.push_back(TDatosEstructura_Color((d.Obj(i).Brush >> 16) & 0xFF));
    // The first element sits inside the innermost layer. From there the walk goes outwards through
    // ParentE until EnUso finds no further element in use, so the layers are collected in the
    // order in which they are expected to be drawn.
    int capa = est.Elementos().Items(est.ElementoPrimero())->ParentE;
    std::vector<TDatosEstructura_Color> esperados;
    std::vector<int> capas;
    while (const TEstructuraElemento* el = est.Elementos().EnUso(capa)) {
        capas.push_back(capa);
        capa = el->ParentE;
    }
    ASSERT_EQ(capas.size(), 3u);
    for (int c : capas) {
        const TEstructuraElemento* el = est.Elementos().Items(c);
        // A box layer is drawn as a single piece, while the other layers draw as many as
        // TrozosCount says.
        const int piezas = el->Tipo == deetModulosCajon ? 1 : el->TrozosCount();
        for (int k = 0; k < piezas; ++k)
            esperados.push_back(TEstructuraADisplay::RolTrozo(el->Tipo));
    }
    esperados.push_back(deco_Divisor);
    // Compares order and number at once. The counts below add that box, cover strip and subframe
    // roles do occur, which the first comparison cannot tell because its expectation comes from
    // the same tree.
    EXPECT_EQ(roles, esperados);
    EXPECT_EQ(std::count(roles.begin(), roles.end(), deco_Cajon), 1);
    EXPECT_GT(std::count(roles.begin(), roles.end(), deco_Tapajuntas), 0);
    EXPECT_GT(std::count(roles.begin(), roles.end(), deco_Precerco), 0);
}

// ---- Damaged data ----

TEST(EstructuraADisplayGuardas, UnArbolDanadoNoSeRecorreSinFin)
{
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    const int hoja = pon(est, cerco, 0, deef_Recuadro, deetHojaAbisagrada, 2, true);
    est.CalcularDibujo();
    TGraphicObjectsDisplay sano;
    TEstructuraADisplay(&est, sano, demgDisSuprimir, demcPerfiles1, 0);
    const size_t piezasSano = deTipo(sano, goObjPolygon4).size();
    // Four sides for the frame and two zones of four sides for the sash. The openings inside the
    // sash add no polygons, so replacing its children must not change this number.
    ASSERT_EQ(piezasSano, 12u);

    TEstructuraElemento* h = est.Elementos().Items(hoja);
    struct Caso {
        const char* que;
        std::vector<int> hijos;
    };
    // Indices that lead to no element must be skipped, and elements already visited must not be
    // entered again. In either case the frame and sash themselves are still drawn in full.
    const Caso casos[] = {
        {"a child out of range", {99999, -7}},
        {"a child in a free slot", {est.Elementos().Count() + 5, -1}},
        {"a loop back to the frame and to itself", {cerco, hoja}},
        {"a loop to the root", {raiz, raiz}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Written straight into the element, with no new CalcularDibujo, so the builder meets the
        // damaged tree exactly as set here. Each case replaces the children of the one before.
        h->Childs = c.hijos;
        TGraphicObjectsDisplay d;
        TEstructuraADisplay(&est, d, demgDisSuprimir, demcPerfiles1, 0);
        EXPECT_EQ(deTipo(d, goObjPolygon4).size(), piezasSano);
    }
}

TEST(EstructuraADisplayGuardas, UnArbolQueSeRamificaHaciaElMismoElementoSeRecorreUnaVez)
{
    // Forty two-zone elements whose zones both hold the next one: a walk that
    // followed every branch would visit 2^40 of them.
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1000);
    int p = pon(est, raiz, 0, deef_DivisorV, deetDivisor, 2, true);
    est.CalcularDibujo();
    for (int k = 0; k < 40; ++k) {
        // These elements are added after the boxes were computed, so the box, the thickness and
        // the single separator of each are filled in by hand below.
        const int e = est.Elementos().Add(-1, deef_DivisorV, deetDivisor, {}, p, 0, 2, true);
        est.Elementos().Items(e)->DibX1 = 0;
        est.Elementos().Items(e)->DibY1 = 0;
        est.Elementos().Items(e)->DibX2 = 1000;
        est.Elementos().Items(e)->DibY2 = 1000;
        est.Elementos().Items(e)->DibT = 40;
        est.Elementos().Items(e)->DibSeps = {500};
        // Both zones of the parent now name the same child, so the number of paths doubles at
        // every level while the number of elements grows by one.
        est.Elementos().Items(p)->Childs = {e, e};
        p = e;
    }
    QElapsedTimer t;
    t.start();
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, demgDisModCotas, demcPerfiles1, 0);
    // The first divisor and the forty added ones, each drawn once with one bar. Having one
    // separator each, they also give 41 sizers.
    EXPECT_EQ(deTipo(d, goObjPolygon4).size(), 41u);
    EXPECT_EQ(deTipo(d, goObjSizer).size(), 41u);
    // A generous limit: it is there to tell a walk over 41 elements from an exponential one, not
    // to measure speed.
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(EstructuraADisplayGuardas, LasCuentasDeUnaCajaNoExcedenLoQueCabe)
{
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1000);
    const int div = pon(est, raiz, 0, deef_DivisorV, deetDivisor, 3, true);
    const int lamas = relleno(est, div, 0, deetLamas, true);
    const int fra = relleno(est, div, 1, deetVidrioFrailero, false);
    const int vid = relleno(est, div, 2, deetVidrio, false, 50, 0);
    est.CalcularDibujo();
    TGraphicObjectsDisplay sano;
    TEstructuraADisplay(&est, sano, demgDisMostrar, demcPerfiles1, 0);
    // Beside the two divisor bars' edges: 20 slat lines in the box 1000 high,
    // 3 louvres in the shutter (zone 333.3 - 40 wide, less 2 x 10).
    EXPECT_EQ(deTipo(sano, goObjLine).size() - 2 * 4, 20u + 3u);
    struct Caso {
        const char* que;
        double y2;
        size_t maxObjetos;
    };
    // The very high box may reach the cap on lines, with 100 objects to spare for the fifty
    // glazing bars and the divisor. The other boxes have no usable height, so their slat count
    // must fall to zero instead of to the cap.
    const Caso casos[] = {
        {"a box a thousand kilometres high", 1e9, size_t(TEstructuraADisplay::kMaxLineasCaja) + 100},
        {"an infinite box", std::numeric_limits<double>::infinity(), 100},
        {"a box that is not a number", std::numeric_limits<double>::quiet_NaN(), 100},
        {"a reversed box", -500, 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Only the upper edge is changed, after CalcularDibujo has run, so the builder itself has
        // to cope with the value.
        for (int e : {lamas, fra, vid})
            est.Elementos().Items(e)->DibY2 = c.y2;
        TGraphicObjectsDisplay d;
        TEstructuraADisplay(&est, d, demgDisMostrar, demcPerfiles1, 0);
        EXPECT_LE(size_t(d.ObjCount()), c.maxObjetos);
    }
    // Counts how many whole steps fit into a length: 520 / 50 is 10.4 and gives 10, and 49.9 / 50
    // gives 0.
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(500, 50), 10);
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(520, 50), 10);
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(49.9, 50), 0);
    // The quotient falls just under 6 in binary, so plain truncation would lose a line that does
    // fit; the count has to allow for the rounding error.
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(61.8, 10.3), 6); // binary 5,999999999999999
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(-100, 50), 0);
    // A finite length that is too large is held at the cap, while the lengths below that are not
    // finite give 0.
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(1e300, 50), TEstructuraADisplay::kMaxLineasCaja);
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(std::numeric_limits<double>::quiet_NaN(), 50), 0);
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(std::numeric_limits<double>::infinity(), 50), 0);
    // A step of zero gives no lines, although the division alone would give infinity.
    EXPECT_EQ(TEstructuraADisplay::CuentaCaja(500, 0), 0);
}
