#pragma once
// The cut selector of the profile content editors, as plain values: which
// cuts each end of a side allows, the cut proposed, the eight buttons (two
// groups of four, swapped on left and bottom sides and the second mirrored),
// their labels, hints and glyphs, and the four corner pictures.
#include "foundation/enums/Enums_Profiles.h"

#include <QString>

#include <array>
#include <cstdint>

namespace talvex {
class TEstructura;
}

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer {

// The side code reduced to 1 left, 2 top, 3 right, 4 bottom, or -1.
int LadoSimple(int S);
// Codes 2, 4, 6, 9, 10, 13 and 14.
bool LadoHorizontal(int S);

// A set of the cuts dpc0, dpc45, dpc90, dpc9090.
class TCortes {
public:
    TCortes() = default;
    TCortes(std::initializer_list<Datos::TDatosPerfil_Corte> Cortes);
    bool Contains(Datos::TDatosPerfil_Corte Corte) const;
    int Count() const;
    // The only member (dpcUnknow unless Count is 1).
    Datos::TDatosPerfil_Corte Unico() const;
    bool operator==(const TCortes&) const = default;

private:
    std::uint8_t FBits = 0;
};

// Primary profiles: by the cut rule of the use item and the side, only dpc0
// at an end without a neighbour.
TCortes PermitidosPrimario(Datos::TDatosPerfil_Utilizacion_Cortes Regla, int S, bool TieneVecino);
// The cut proposed for an end: the only one allowed, else the neighbour's
// when allowed, else the rule's preference.
Datos::TDatosPerfil_Corte DefectoPrimario(const TCortes& Permitidos, Datos::TDatosPerfil_Corte Vecino,
                                          Datos::TDatosPerfil_Utilizacion_Cortes Regla, int S);
// Secondary profiles: dpc0 and dpc45 at most, the same at both ends.
TCortes PermitidosSecundario(Datos::TDatosPerfil_Utilizacion_Cortes Regla);
Datos::TDatosPerfil_Corte DefectoSecundario(const TCortes& Permitidos, Datos::TDatosPerfil_Utilizacion_Cortes Regla);

// One end of the primary profile of (E, Z, S): whether it meets another
// profile, its neighbour's cut as this end would take it (dpc0 and dpc90
// exchanged; dpcUnknow when the neighbouring side has no profile; dpc0 with
// no neighbour) and whether it is inverted (a piece of an irregular element
// turned at that end).
struct TExtremo {
    bool TieneVecino = true;
    Datos::TDatosPerfil_Corte Vecino = Datos::dpcUnknow;
    bool Inverso = false;
};
TExtremo Extremo(const TEstructura& Estructura, int E, int Z, int S, bool Derecho);

// The eight buttons: 0 … 3 the first group, 4 … 7 the second.
constexpr int kBotones = 8;
Datos::TDatosPerfil_Corte CorteBoton(int Boton);
// Whether the group of Boton sets the right end (the first group sets the
// left end except on a left or bottom side).
bool BotonEsDerecho(int LadoSimple, int Boton);
// "Izquierdo" / "Derecho" of the first (Grupo 0) and second group.
QString EtiquetaGrupo(int LadoSimple, int Grupo);
QString HintBoton(int LadoSimple, int Boton);

// The state of the selector and what it shows.
struct TSelector {
    int LadoSimple = -1;
    TCortes PermitidosI, PermitidosD;
    bool InversoI = false, InversoD = false;
    Datos::TDatosPerfil_Corte CorteI = Datos::dpcUnknow, CorteD = Datos::dpcUnknow;

    bool Habilitado(int Boton) const;
    bool Pulsado(int Boton) const;
    // The end of the button's group takes its cut; the first group also sets
    // the other end when that end allows the cut.
    void Click(int Boton);
    // "BUTTON_CONTENIDO_CORTES…" of each button.
    QString Glyph(int Boton) const;
    // The corner pictures, top-left, top-right, bottom-left, bottom-right:
    // Visible, and the resource shown (empty for none).
    struct TImagen {
        bool Visible = false;
        QString Recurso;
    };
    std::array<TImagen, 4> Imagenes() const;
};

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer
