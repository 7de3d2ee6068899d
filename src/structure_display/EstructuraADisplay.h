#pragma once
// TEstructuraADisplay: turns one structure into the drawing objects of a
// display list, in one of the structure editor's graphic modes. It is the one
// place where a structure becomes a picture: the design control, the
// previews, the printouts and the demo all draw through it.
//
// A one-shot builder: the constructor empties the list, sets its background,
// selection colours, pen width and float world for the mode, then adds the
// bodies of every element, the opening symbols and the dimension lines, in
// that order (later objects paint over earlier ones). The list holds the
// drawing; the builder may be freed at once.
//
// Coordinates are the structure's drawing millimetres (the Dib fields of its
// layout pass), x to the right and y upwards. Colours come from the
// configuration's screen and print palettes; the button face is a value the
// caller passes, so nothing here reads a widget or the application palette.
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <utility>
#include <vector>

namespace GraphicObjects {
class TGraphicObjectsDisplay;
}

namespace talvex {

class TEstructura;
struct TEstructuraElemento;
struct TEstructuraRect;

// Packed selection region of element E, zone Z, side S: E in bits 16 to 31, Z
// in bits 8 to 15, S in bits 0 to 7. -1 when all three are -1, or when E lies
// outside -1 … 32767 or Z or S outside -1 … 127.
int EZSToRegionId(int E, int Z, int S);
// All three -1 for -1; otherwise E is bits 16 to 31 read as an unsigned
// 16-bit number, Z bits 8 to 15 and S bits 0 to 7.
void RegionIdToEZS(int Id, int& E, int& Z, int& S);

// Sides of the sizers on separators: zones side by side (5), stacked (6).
constexpr int kLadoSeparadorV = 5;
constexpr int kLadoSeparadorH = 6;

// The classic button-face colour ($00BBGGRR), for callers that have no
// widget style to ask (pictures, tests, tools).
constexpr qint32 kColorBotonFondoDefecto = 0x00F0F0F0;

class TEstructuraADisplay {
public:
    // Builds the whole drawing. Estructura may be null: then only the
    // background and the list's settings are set. NivelCotas is 0 … 3
    // (TDatosEstructura_QueCotas). ColorBotonFondo is the button face of the
    // caller's style, a plain $00BBGGRR colour.
    TEstructuraADisplay(const TEstructura* Estructura, GraphicObjects::TGraphicObjectsDisplay& Display,
                        Datos::TDatosEstructura_ModoGrafico ModoGrafico,
                        Datos::TDatosEstructura_ModoContenidos ModoContenido, int NivelCotas,
                        qint32 ColorBotonFondo = kColorBotonFondoDefecto);
    ~TEstructuraADisplay();
    TEstructuraADisplay(const TEstructuraADisplay&) = delete;
    TEstructuraADisplay& operator=(const TEstructuraADisplay&) = delete;

    const TEstructura* Estructura() const { return FEstructura; }
    GraphicObjects::TGraphicObjectsDisplay& Display() const { return FDisplay; }
    Datos::TDatosEstructura_ModoGrafico ModoGrafico() const { return FModoGrafico; }
    Datos::TDatosEstructura_ModoContenidos ModoContenido() const { return FModoContenido; }
    int NivelCotas() const { return FNivelCotas; }

    // Colours of a role as plain $00BBGGRR values (system colours already
    // resolved). Pen: black in black and white, the print palette when
    // printing, the screen palette otherwise. Brush: white in black and
    // white, the print palette when printing, the button face for the walls
    // in the show modes, the screen palette otherwise. Zone brush: in the
    // contents modes, the button face where the place accepts no content of
    // the current kind, the screen palette's empty fill where it could hold
    // some but holds none, the role's brush otherwise.
    qint32 ColorPen(Datos::TDatosEstructura_Color Role) const;
    qint32 ColorBrush(Datos::TDatosEstructura_Color Role) const;
    qint32 ColorBrushZona(Datos::TDatosEstructura_Color Role, int E, int Z, int S) const;
    // The selection region of a place in this mode: (E, Z, S) in the contents
    // modes where the place accepts the contents kind, (E, 0, 0) in the insert
    // and delete modes, -1 otherwise.
    int GetRegionId(int E, int Z, int S) const;

    // Element bodies, from element E down (and, for the modules element, out
    // through its layers). Called by the constructor on the first element.
    void DibujaElemento(int E);
    // One profile bar of element E on (Z, S): the box (X1, Y1) – (X2, Y2), T
    // its drawn width, the cuts of its two ends as seen from inside the frame
    // (CorteI the end on the viewer's left) and whether each mitre is turned
    // the other way. Side codes 1 … 14 choose the orientation; any other
    // draws nothing.
    void DibujaTrozo(int E, int Z, int S, double X1, double Y1, double X2, double Y2, double T,
                     Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD, bool InvertirI,
                     bool InvertirD);
    // Opening symbols, slat and inner-shutter lines from element E down.
    void DibujaSimbolos(int E);
    // Dimension lines of the whole structure, when the mode shows them
    // (the two view modes of the design, and printing above level 0): the
    // vertical pass, then the horizontal one, each with its own rows.
    void DibujaCotas();
    // The dimensions of element E and its descendants for one pass; each
    // takes the current row and moves Row on.
    void DibujaCotasElemento(int E, int& Row, bool Vertical);
    // One dimension of element E: Ind is a module (or -1 for the overall
    // measure) of the modules element, 0 for a box, a separator otherwise.
    void DibujaCota(int E, int Ind, int Row, bool Vertical, bool Framed);
    // One dimension line with its label: Vertical measures Y1 … Y2 along
    // x = X2 with extension lines from x = X1; otherwise X1 … X2 along y = Y2
    // from y = Y1.
    void DibujaLineaCota(const QString& Text, bool Vertical, double X1, double Y1, double X2, double Y2,
                         bool Framed);
    // Label text height: 40 mm at level 3, 30 below.
    double AltoTextoCotas() const;

    // Symbol routines (sizes in millimetres; none is a selection region).
    void SimboloTirador(double X, double Y);
    void SimboloManilla(bool Vertical, double X, double Y);
    void SimboloBisagra(bool Vertical, double X, double Y);
    void SimboloPivote(bool Vertical, double X, double Y);
    // Kind 0 … 5 over the inner rectangle x1, y1, x2, y2: 0 to 2 point left
    // (upper, middle, lower rail), 3 to 5 point right.
    void SimboloFlecha(int Tipo, double x1, double y1, double x2, double y2);

    // Element role of a piece: the colour role that fills the pieces of an
    // element of that type.
    static Datos::TDatosEstructura_Color RolTrozo(Datos::TDatosEstructura_ElementoTipo Tipo);
    // How many lines Paso apart fit in Largo (its integer part): 0 for a
    // length that is not a number or under one step, never more than
    // kMaxLineasCaja, so that damaged measures cannot flood the list.
    static int CuentaCaja(double Largo, double Paso);
    static constexpr int kMaxLineasCaja = 4096;
    // Deepest element tree walked (the stored form admits no deeper one) and
    // most zones drawn of one element (a zone number must fit a region id).
    static constexpr int kMaxProfundidad = 1000;
    static constexpr int kMaxZonas = 128;

private:
    enum TPaleta : quint8 { palPantalla, palImpresa };
    class Paso;   // walk guard: each slot visited once per pass, depth bounded
    struct TLadoVecino {
        int E, Z, S;
    };

    bool modoContenidos() const;
    bool modoInsertarOSuprimir() const;
    bool modoImprimir() const;
    qint32 colorPaleta(Datos::TDatosEstructura_Color Role, TPaleta Paleta) const;
    bool hayContenido(int E, int Z, int S) const;
    static qint64 claveEZS(int E, int Z, int S);
    int indicePerfil1(int E, int Z, int S) const;
    Datos::TDatosPerfil_Corte perfilCorteI(int E, int Z, int S) const;
    Datos::TDatosPerfil_Corte perfilCorteD(int E, int Z, int S) const;
    // Rule R: completes the cuts still unknown from the piece's own primary
    // profile, then from its neighbours' (0 and 90 swapped).
    void reglaR(int E, int Z, int S, const TLadoVecino& Anterior, const TLadoVecino& Siguiente,
                Datos::TDatosPerfil_Corte& CorteI, Datos::TDatosPerfil_Corte& CorteD) const;
    static int zonas(const TEstructuraElemento& el);
    static TEstructuraRect cajaZona(const TEstructuraElemento& el, int z);

    void dibujaElemento(int E, Paso& paso, int nivel);
    void dibujaCapa(const TEstructuraElemento& el);
    void dibujaRelleno(const TEstructuraElemento& el);
    void dibujaBarrotillos(const TEstructuraElemento& el);
    void dibujaLados(const TEstructuraElemento& el);
    void dibujaSizers(const TEstructuraElemento& el);
    void dibujaSimbolos(int E, Paso& paso, int nivel);
    bool cotasActivas() const;
    void dibujaCotasElemento(int E, int& Row, bool Vertical, Paso& paso, int nivel);
    void simbolosLamas(const TEstructuraElemento& el);
    void simbolosFrailero(const TEstructuraElemento& el);
    void simbolosHoja(const TEstructuraElemento& el, int Z);
    void simbolo(int Codigo, const TEstructuraRect& ext, const TEstructuraRect& in);

    void rect(double x1, double y1, double x2, double y2, quint32 pen, quint32 brush, bool dashed, int region);
    void linea(double x1, double y1, double x2, double y2, quint32 pen, bool dashed);
    quint32 argb(qint32 color) const;
    quint32 penLineas() const { return FPenLineas; }
    quint32 brushHerrajes() const { return FBrushHerrajes; }

    const TEstructura* FEstructura;
    GraphicObjects::TGraphicObjectsDisplay& FDisplay;
    Datos::TDatosEstructura_ModoGrafico FModoGrafico;
    Datos::TDatosEstructura_ModoContenidos FModoContenido;
    int FNivelCotas;
    qint32 FColorBotonFondo;
    std::array<qint32, Datos::deco_Lineas + 1> FPaletaPantalla{};
    std::array<qint32, Datos::deco_Lineas + 1> FPaletaImpresa{};
    quint32 FPenLineas = 0;
    quint32 FBrushHerrajes = 0;
    // Primary profiles by packed (E, Z, S), sorted: filled in the contents
    // modes, where every piece asks for its own and its neighbours' cuts.
    std::vector<std::pair<qint64, int>> FPerfiles1;
};

} // namespace talvex
