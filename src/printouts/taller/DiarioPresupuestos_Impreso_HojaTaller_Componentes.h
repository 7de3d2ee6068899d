#pragma once
// The workshop sheet's list: one entry per line printed (structure and
// materials lines, and "ZZZZ" for the offers left over) with what the
// workshop needs to make it.  Profile pieces are placed on the sides of the
// structure (their cut-list line gives up one piece each; what no side took
// is listed without a position), accessories are split against the
// document's pack offers per window, glass and panels carry their glazing
// bars, boxes and extra materials follow.  Equal components of a line merge,
// their units per window adding up.  The structures' cut lists and the
// offers are used up in memory only.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>

#include <memory>
#include <vector>

namespace talvex {
class TEstructura;
class TDatos_MaterialesExtra;
class TDatos_Ofertas;

struct TDiarioPresupuestos_Impreso_HojaTaller_ItemComponente {
    QString Caso;      // "1" profiles .. "6" accessories in pack offers
    QString TipoArt;   // "PER", "ACC", "VID", "PAN", "CAJ", "MAT"
    QString Codigo;    // a pack part: the pack's code and "(*)"
    QString Acabado;
    int Ventanas = 0;        // windows the quantity is given for
    double Unidades = 0;     // per window
    int Largo = 0, Alto = 0; // mm
    int Cortes = -1;         // end-cut picture 0..8, -1 none
    QString Posicion;        // "V" or "H" for a piece placed on a side
    QString Pack;            // units per pack, "x" and the accessory's code
    QString BarCodigo, BarAcabado;
    int BarHor = 0, BarVer = 0;

    // Equal in every field but Unidades (texts exactly).
    bool MismoComponente(const TDiarioPresupuestos_Impreso_HojaTaller_ItemComponente& o) const;
};

struct TDiarioPresupuestos_Impreso_HojaTaller_ItemLinea {
    QString Linea;   // "0001", or "ZZZZ"
    Datos::TDatosTipoLinea Tipo = Datos::dtlUnknow;
    QString Referencia, Serie;
    int Ancho = 0, Alto = 0;
    double Cantidad = 0;
    QString Descripcio;
    QString AcabadoPer, AcabadoPeI, AcabadoPeE;
    QString SubacabadoPer, SubacabadoPeI, SubacabadoPeE;
    std::unique_ptr<TEstructura> Estructura;   // structure lines read cleanly only
    std::vector<TDiarioPresupuestos_Impreso_HojaTaller_ItemComponente> Componentes;
};

} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_HojaTaller {

using TItemComponente = TDiarioPresupuestos_Impreso_HojaTaller_ItemComponente;
using TItemLinea = TDiarioPresupuestos_Impreso_HojaTaller_ItemLinea;

// The line of the offers left over.
inline constexpr const char* kLineaOfertas = "ZZZZ";

// The windows of a line: its quantity rounded, halves to even (2,5 is 2).
int Ventanas(double Cantidad);
// The position of a piece on side S: "V" for the left and right sides
// (1, 7, 8, 3, 11, 12) and 5, else "H".
QString PosicionDeLado(int S);
// The end-cut picture of a piece cut CorteI at its left end and CorteD at
// its right (straight cuts as 0º); -1 for another kind of cut.
int CortesAIndice(Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD);
// The quantity as the sheet prints it: the units per window with up to
// three decimals and, for other than one window, "*", the windows and "=",
// the total with up to two ("2*4=8").
QString TextoCantidad(int Ventanas, double Unidades);

struct TOpcionesComponentes {
    Datos::TDatosEstructura_QueElementos QueElementos;
    // Accessories taken from the pack offers: the option, with the
    // document's offers calculated.
    bool DesglosarOfertas = false;
};

class TListaLineas {
public:
    // Ofertas are the document's; the split uses them up.
    TListaLineas(const TOpcionesComponentes& Opciones, TDatos_Ofertas& Ofertas);
    ~TListaLineas();
    TListaLineas(const TListaLineas&) = delete;
    TListaLineas& operator=(const TListaLineas&) = delete;

    // The entry of line Linea.Linea: an existing one unchanged, else Linea
    // appended without components.
    int ListaLineas_Add(TItemLinea Linea);
    // Merged into an equal component of the entry, else appended; ignored
    // for an entry out of range.
    void Componentes_Add(int Indice, const TItemComponente& C);
    // A piece of a side: the first line of Estructura's profile cut list of
    // that code, length and cuts with pieces left gives one up; none, no
    // component.
    void Componentes_AddPerfil(int Indice, const QString& Codigo, TEstructura& Estructura, Datos::TDatosPerfil_Corte CorteI,
                               Datos::TDatosPerfil_Corte CorteD, int Lado, int Largo, int Ventanas);
    // An accessory: Ventanas × UnidadesVentana units, with the split the
    // first pack offer of its code and finish (its whole units, "(*)"), the
    // rest plain; each part per window where it divides, the remainder for
    // one window.
    void Componentes_AddAccesorio(int Indice, const QString& Codigo, const QString& Acabado, int Ventanas,
                                  double UnidadesVentana);
    // The components of the entry's structure (the kinds chosen): profile
    // pieces by side, then what the placement left, accessories, glass and
    // panels, boxes.
    void AddEstructura(int Indice, int Ventanas);
    // The line's extra materials of the kinds chosen.
    void AddExtras(int Indice, const TDatos_MaterialesExtra& Extras, int Ventanas);
    // With accessories chosen: every offer with units left, in packs, under
    // the entry "ZZZZ" (made on the first one).
    void AddOfertasSobrantes();

    std::vector<TItemLinea>& Lineas() { return FLineas; }
    const std::vector<TItemLinea>& Lineas() const { return FLineas; }
    // Some accessory was taken from a pack offer.
    bool HayDesgloseOfe() const { return FHayDesgloseOfe; }
    // Every entry and its structure freed.
    void Clear();

private:
    void addParte(int Indice, const QString& Codigo, const QString& Acabado, double Cantidad, int Ventanas,
                  double UnidadesVentana, const QString& Pack);
    bool quiere(Datos::TDatosEstructura_QueElemento E) const { return FOpciones.QueElementos.Contains(E); }

    TOpcionesComponentes FOpciones;
    TDatos_Ofertas& FOfertas;
    std::vector<TItemLinea> FLineas;
    bool FHayDesgloseOfe = false;
};

} // namespace talvex::DiarioPresupuestos_Impreso_HojaTaller
