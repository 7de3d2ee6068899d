#pragma once
// TEstructura: one framed structure (window, door or shutter assembly): its
// measures, series and options, its row of modules with the optional box,
// cover-strip and sub-frame layers, the element tree built on them, the
// design contents, and what the calculation produces (cut lists, metres,
// cost totals and the two validity flags).
//
// Every part is held by value, so copying a structure (an undo snapshot)
// copies the whole of it. The tree is in Estructura_Elementos.h, the contents
// in Estructura_Contenidos.h, the cut lists in Estructura_Despiece.h; the
// module layout is in Estructura_Modulos.cpp and the layout pass with the
// geometry queries in Estructura_Dibujo.cpp.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"
#include "structure/Estructura_Contenidos.h"
#include "structure/Estructura_Despiece.h"
#include "structure/Estructura_Elementos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class TField;
}

namespace talvex {

struct TEstructuraAcabadosDef;
class TDatos_CondicionesProveedores;
namespace Datos_Estructura_CalcCosteArticulo {
struct TListasCoste;
class TCalcCosteArticulo_Cache;
} // namespace Datos_Estructura_CalcCosteArticulo
struct TInfEto;
struct TInfEtos4;
class TFileBinary;

// Program-wide defaults for new structures, taken by the configuration
// reading from the configuration record (VIDRIO, JUNQUILLOS, SELLADO,
// ANGUJUNTAC, PUERTACERR, CANAL16, CALIDAD, MICROVENTI); these initial values
// hold until it has been read.
struct TEstructuraValoresDefecto {
    QString Vidrio;
    Datos::TDatosEstructura_Junquillos Junquillos = Datos::dejRectoCliparH0V90;
    Datos::TDatosEstructura_Sellado Sellado = Datos::desGoma;
    Datos::TDatosEstructura_JuntaCentral JuntaCentral = Datos::dejcConAngulo;
    Datos::TDatosEstructura_Cerradura TipoCierre = Datos::dece_ConCerradura;
    Datos::TDatosEstructura_Canal16 Canal16 = Datos::dec16_IncluirDeAtornillar;
    Datos::TDatosEstructura_Calidad Calidad = Datos::deca_Normal;
    bool Microventilacion = false;
};
extern TEstructuraValoresDefecto ValoresDefectoEstructura;

// What the calculation and the costing write: the metres, the validity flags
// and the eight cost totals (sub-frame profiles, sub-frame accessories, other
// profiles, other accessories, micro-ventilation accessories, glass, panels,
// boxes).
struct TEstructuraCalculados {
    double MetrosSelladoInt = 0;
    double MetrosSelladoExt = 0;
    double MetrosRecercado = 0;
    bool CalcOk = false;
    bool CalcPresupOk = false;
    double PresupCostePrP = 0, PresupCostePrA = 0, PresupCostePer = 0, PresupCosteAcc = 0;
    double PresupCosteMic = 0, PresupCosteVid = 0, PresupCostePan = 0, PresupCosteCaj = 0;
};

// What an undoable edit ended in. A refused edit has left the structure as it
// was: Mensaje holds the error the layout gave ("Error interno"), empty when
// a zone no longer fits its profiles.
enum TEstructuraEdicionEstado : std::int8_t { eeeHecha, eeeSinCambios, eeeRechazada };
struct TEstructuraEdicion {
    TEstructuraEdicionEstado Estado = eeeHecha;
    QString Mensaje;
    bool Rechazada() const { return Estado == eeeRechazada; }
};

// A zone side or a content item; the topology queries give N -1.
struct TEstructuraEZSN {
    int E = -1, Z = -1, S = -1, N = -1;
    friend bool operator==(const TEstructuraEZSN&, const TEstructuraEZSN&) = default;
};
using TEstructuraEZSNs = std::vector<TEstructuraEZSN>;

class TEstructura {
public:
    // A single 1000 x 1000 opening with the default options.
    TEstructura();

    // ---- Record and options ----
    double Ancho() const { return FAncho; }
    double Alto() const { return FAlto; }
    double SepVano() const { return FSepVano; }
    const QString& Serie() const { return FSerie; }
    void SetSerie(const QString& Val) { FSerie = Val; }
    const QString& Vidrio() const { return FVidrio; }
    void SetVidrio(const QString& Val);
    Datos::TDatosEstructura_VidrioCantos VidrioCantos() const { return FVidrioCantos; }
    void SetVidrioCantos(Datos::TDatosEstructura_VidrioCantos Val);
    bool VidrioIntercalario() const { return FVidrioIntercalario; }
    void SetVidrioIntercalario(bool Val);
    int VidrioInc() const { return FVidrioInc; }
    void SetVidrioInc(int Val);
    int PanelInc() const { return FPanelInc; }
    void SetPanelInc(int Val);
    Datos::TDatosEstructura_Junquillos Junquillos() const { return FJunquillos; }
    void SetJunquillos(Datos::TDatosEstructura_Junquillos Val);
    // Stores the bead kind without refreshing any content (data upgrade).
    void SetJunquillosOld(Datos::TDatosEstructura_Junquillos Val) { FJunquillos = Val; }
    Datos::TDatosEstructura_Sellado Sellado() const { return FSellado; }
    void SetSellado(Datos::TDatosEstructura_Sellado Val);
    Datos::TDatosEstructura_JuntaCentral JuntaCentral() const { return FJuntaCentral; }
    void SetJuntaCentral(Datos::TDatosEstructura_JuntaCentral Val);
    Datos::TDatosEstructura_Cerradura TipoCierre() const { return FTipoCierre; }
    void SetTipoCierre(Datos::TDatosEstructura_Cerradura Val);
    Datos::TDatosEstructura_Canal16 Canal16() const { return FCanal16; }
    void SetCanal16(Datos::TDatosEstructura_Canal16 Val);
    Datos::TDatosEstructura_Calidad Calidad() const { return FCalidad; }
    void SetCalidad(Datos::TDatosEstructura_Calidad Val);
    bool Microventilacion() const { return FMicroventilacion; }
    void SetMicroventilacion(bool Val);
    Datos::TDatosManoObra_Lados MetrosSelladoExtQue() const { return FMetrosSelladoExtQue; }
    void SetMetrosSelladoExtQue(Datos::TDatosManoObra_Lados Val);
    Datos::TDatosManoObra_Lados MetrosRecercadoQue() const { return FMetrosRecercadoQue; }
    void SetMetrosRecercadoQue(Datos::TDatosManoObra_Lados Val);

    double MetrosSelladoInt() const { return FCalc.MetrosSelladoInt; }
    double MetrosSelladoExt() const { return FCalc.MetrosSelladoExt; }
    double MetrosRecercado() const { return FCalc.MetrosRecercado; }
    bool CalcOk() const { return FCalc.CalcOk; }
    bool CalcPresupOk() const { return FCalc.CalcPresupOk; }
    const TEstructuraCalculados& Calculados() const { return FCalc; }
    // For the calculation and the costing only.
    TEstructuraCalculados& CalculadosEscribe() { return FCalc; }

    int ElementoPrimero() const { return FElementoPrimero; }
    double DibX1() const { return FDibX1; }
    double DibY1() const { return FDibY1; }
    double DibX2() const { return FDibX2; }
    double DibY2() const { return FDibY2; }

    int ModulosCount() const { return FModulosCount; }
    // False outside 0..ModulosCount - 2.
    bool ModulosDivisoresHay(int Ind) const;
    bool ModulosCajonHay() const { return FModulosCajonHay; }
    bool ModulosTapajuntasHay() const { return FModulosTapajuntasHay; }
    bool ModulosTapajuntasAbajo() const { return FModulosTapajuntasAbajo; }
    bool ModulosPrecercoHay() const { return FModulosPrecercoHay; }
    bool ModulosPrecercoAbajo() const { return FModulosPrecercoAbajo; }
    // nullptr outside 0..ModulosCount - 1.
    const TEstructuraModulo* Modulos(int Ind) const;

    TEstructuraElementos& Elementos() { return FElementos; }
    const TEstructuraElementos& Elementos() const { return FElementos; }
    TEstructuraCotas& Cotas() { return FCotas; }
    const TEstructuraCotas& Cotas() const { return FCotas; }
    TEstructuraPerfiles1& Perfiles1() { return FPerfiles1; }
    const TEstructuraPerfiles1& Perfiles1() const { return FPerfiles1; }
    TEstructuraPerfiles2& Perfiles2() { return FPerfiles2; }
    const TEstructuraPerfiles2& Perfiles2() const { return FPerfiles2; }
    TEstructuraAccesorios& Accesorios() { return FAccesorios; }
    const TEstructuraAccesorios& Accesorios() const { return FAccesorios; }
    TEstructuraPaneles& Paneles() { return FPaneles; }
    const TEstructuraPaneles& Paneles() const { return FPaneles; }
    TEstructuraCajones& Cajones() { return FCajones; }
    const TEstructuraCajones& Cajones() const { return FCajones; }
    TEstructuraDesPerfiles& DesPerfiles() { return FDesPerfiles; }
    const TEstructuraDesPerfiles& DesPerfiles() const { return FDesPerfiles; }
    TEstructuraDesAccesorios& DesAccesorios() { return FDesAccesorios; }
    const TEstructuraDesAccesorios& DesAccesorios() const { return FDesAccesorios; }
    TEstructuraDesPaneles& DesPaneles() { return FDesPaneles; }
    const TEstructuraDesPaneles& DesPaneles() const { return FDesPaneles; }
    TEstructuraDesCajones& DesCajones() { return FDesCajones; }
    const TEstructuraDesCajones& DesCajones() const { return FDesCajones; }

    const QByteArray& Backup() const { return FBackup; }

    // ---- Stored form and undo snapshot (Estructura_Blob*.cpp) ----
    // Each reader replaces the whole structure; on failure it is left as
    // Clear leaves it (or emptied by ClearAll when there was nothing to read)
    // and the result is false. Only the two version messages are shown, and
    // only with MostrarError. Loadeds fetches the descriptions of the codes.
    bool LoadFromField(db::TField* Field, bool MostrarError, bool Loadeds);
    bool LoadFromFile(const QString& Fichero, bool MostrarError, bool Loadeds);
    bool LoadFromBytes(const QByteArray& Bytes, bool MostrarError, bool Loadeds);
    // False, nothing written, when Field is no byte blob or writing fails.
    bool SaveToField(db::TField* Field) const;
    // The current version's bytes.
    QByteArray SaveToBytes() const;
    // Takes the undo snapshot, replacing any earlier one.
    void SaveToBackup();
    // Restores the snapshot (descriptions not fetched) and discards it;
    // without one, leaves the structure emptied by ClearAll.
    void LoadFromBackup();
    // Raise on failure (silent abort, or the version messages).
    void LoadFromFileBinary(TFileBinary& File, bool Loadeds);
    void SaveToFileBinary(TFileBinary& File) const;
    void LoadFromFileBinaryV10(TFileBinary& File, bool Loadeds, int Version);
    // Versions 3 and 5: read and brought to the current model.
    void LoadFromFileBinaryV3(TFileBinary& File, bool Loadeds, int Version);

    // ---- Older stored forms (read only) ----
    // The structure blob and, beside it, the old quote blob with the costing
    // of its cut list. True when the structure was read; a broken quote blob
    // fails the whole load only when MostrarError.
    bool LoadFromFieldOld(db::TField* Field, db::TField* FieldPresup, bool MostrarError, bool Loadeds);
    bool LoadFromBytesOld(const QByteArray& Estructura, const QByteArray& Presup, bool MostrarError, bool Loadeds);
    void LoadPresupFromFileBinaryOld(TFileBinary& File, bool Loadeds);
    // Conversions of versions 3 and 5.
    void RecalculaCotas();
    void MarcaPrecercoEnDespiece();
    void ConvierteAccesoriosAntiguos();
    bool EsHojaIzquierda(int E, int Z) const;
    bool EsHojaDerecha(int E, int Z) const;

    // Back to a new structure: one 1000 x 1000 opening, default options, no undo.
    void Clear();
    // The reset shared by the constructor, Clear, SetModulos and the readers.
    void ClearAll(bool RestaurarOpciones);
    // Discards everything calculated.
    void ClearCalcs();
    // Discards the costing only; the cut lists stay.
    void ClearCalcsPresup();

    // ---- Modules (Estructura_Modulos.cpp) ----
    // A new structure of that layout: every content is lost. DivisoresHay has
    // at least Count - 1 entries, Modulos Count. The layout pass's failure
    // reaches the caller.
    void SetModulos(int Count, const std::vector<bool>& DivisoresHay, bool CajonHay, bool TapajuntasHay,
                    bool TapajuntasAbajo, bool PrecercoHay, bool PrecercoAbajo,
                    const std::vector<TEstructuraModulo>& Modulos);
    // A new layout that keeps what the modules hold.
    void ChangeModulos(int Count, const std::vector<bool>& DivisoresHay, bool CajonHay, bool TapajuntasHay,
                       bool TapajuntasAbajo, bool PrecercoHay, bool PrecercoAbajo,
                       const std::vector<TEstructuraModulo>& Modulos);
    // Real left, right, bottom and top of module M; -1 outside the modules.
    double ModuloL(int M) const;
    double ModuloR(int M) const;
    double ModuloB(int M) const;
    double ModuloT(int M) const;
    // Appends a piece to an irregular element in use; with ConContenido its
    // box item (box layer) or its empty primary-profile slot.
    void TrozoAdd(int E, int Z, int S, int ZF, int CI, int CD, bool ConContenido);

    // ---- Layout pass and geometry (Estructura_Dibujo.cpp) ----
    // Gives every module, element and piece its drawing rectangle. Raises the
    // silent abort for an impossible rectangle or an opening under 5 x 5, and
    // "Error interno" for a layer piece without its outline segment.
    void CalcularDibujo();
    TEstructuraRect GetRectExtZona(int E, int Z) const;
    TEstructuraRect GetRectIntZona(int E, int Z) const;
    TEstructuraRect GetRectAbs(int E) const;
    // Real coordinate of side S (1..4) of zone Z of element E; -1 when unknown.
    double GetCotaAbsLado(int E, int Z, int S) const;
    // The element side under a drawing point; E, Z and S -1 when none.
    void ElementoFromWorld(double x, double y, int& E, int& Z, int& S) const;
    bool ElementoAceptaIns(int E, int Z, int S, Datos::TDatosEstructura_ModoContenidos Contenido) const;
    double ModuloDibL(int M) const;
    double ModuloDibR(int M) const;
    double ModuloDibTL(int M) const;
    double ModuloDibTR(int M) const;
    double ModuloDibBL(int M) const;
    double ModuloDibBR(int M) const;

    // ---- Element tree helpers shared with the editing operations ----
    // Removes every content of element E (dimensions, profiles, secondary
    // profiles, accessories, fill, box).
    void ElementoContenidosSuprime(int E);
    // Former names of ElementoElimina and of ElementoAddHijo with a new opening.
    void ElementoSuprime(int E, bool ConHijos) { ElementoElimina(E, ConHijos); }
    int ElementoHuecoAdd(int ParentE, int ParentZ);

    // ---- Editing operations (Estructura_Edicion.cpp) ----
    // SetAnchoAltoSep, SetCota and ElementoAdd are transactions: the change,
    // the layout pass and ClearCalcs either all succeed or the structure is
    // put back exactly as it was, and the result tells which.
    TEstructuraEdicion SetAnchoAltoSep(double Ancho, double Alto, double SepVano);
    TEstructuraEdicion SetCota(int E, int Z, bool Relativa, double ValorAbs, int ValorRel1, int ValorRel2,
                               const QString& Descripcion);
    // A new element into opening E, or around element E (E goes to its zone
    // 0 and the other zones get copies of E's subtree with default
    // contents). A call that can never succeed (E not an ordinary element in
    // use, a module-layer or opening kind, a fill around an element, a zone
    // count outside 0..127) raises the silent abort before anything changes.
    TEstructuraEdicion ElementoAdd(int E, Datos::TDatosEstructura_ElementoForma Forma,
                                   Datos::TDatosEstructura_ElementoTipo Tipo, const TEstructuraElementoInfo& Info,
                                   int ZonasCount, bool ZonasHor);
    // Removes element E keeping what its zone 0 holds (a fill leaves an
    // opening). Not a transaction: a failure of the layout pass reaches the caller.
    void ElementoSuprime(int E);
    // Add: the element's default contents (even relative dimensions, empty
    // box, fill with the structure's glass, empty profile slots); else every
    // content of the element is removed. Discards the calculation.
    void ContenidoActualiza(int E, bool Add);
    // Removes or blanks one content of a side or element; False when E is not
    // an element in use. Secondary profiles and accessories are renumbered.
    bool ContenidoSup(int E, int Z, int S, int N, Datos::TDatosEstructura_ModoContenidos ModoCon);
    // Moves the separators of the subtree of E from one real rectangle to another.
    void Redistribuye(int E, const TEstructuraRect& OldRect, const TEstructuraRect& NewRect);
    // Removes element E with its contents (and with ConHijos its subtree),
    // unlinking it from its parent's zone.
    void ElementoElimina(int E, bool ConHijos);
    // A new element (E -1: the first free slot) in zone ParentZ of ParentE,
    // with its default contents; -1 when ParentE is neither -1 nor in use.
    int ElementoAddHijo(int E, Datos::TDatosEstructura_ElementoForma Forma, bool ZonasHor, int ZonasCount,
                        int ParentZ, int ParentE, const TEstructuraElementoInfo& Info,
                        Datos::TDatosEstructura_ElementoTipo Tipo);
    // Every separator of the subtree of E relative and even.
    void CotasRelativasIguales(int E);
    // A copy of the subtree of E, default contents, into zone Zona of Destino.
    void ElementoCopia(int E, int Destino, int Zona);

    // ---- Refreshes of the automatic contents ----
    // An option change invalidates what depends on it: the rule-driven
    // contents are refreshed by the automatic-content routines, and every
    // refresh discards the calculation.
    void ActualizaVidrios();
    void ActualizaJunquillos();
    void ActualizaAccesorios();
    void ActualizaPerfiles2YAccesorios();

    // ---- Costing (Estructura_Costes.cpp) ----
    // Prices every line of the four cut lists with the article costs in the
    // finishes of AcabadosDef under the supplier conditions (or none), and
    // adds the eight totals net of the supplier's discounts. Does nothing but
    // clear the costing when the calculation is not current. ListaErrores
    // receives the costing's own warnings, Listas the article reports; each
    // text once. A glazing bar of another supplier than its glass ends it with
    // the message abort, the totals 0 and CalcPresupOk False. Cache: one per
    // calculation, or nullptr for a cache of this call alone.
    void CalcularPresupuesto(const TEstructuraAcabadosDef& AcabadosDef,
                             const TDatos_CondicionesProveedores* CondicionesProveedores, QStringList& ListaErrores,
                             Datos_Estructura_CalcCosteArticulo::TListasCoste& Listas,
                             Datos_Estructura_CalcCosteArticulo::TCalcCosteArticulo_Cache* Cache = nullptr);

    // ---- Automatic contents (Estructura_Automaticos.cpp) ----
    // The side routines change contents without discarding the calculation;
    // their callers clear. TambienDeJunquilloCalculado lets them work on a
    // side whose primary profile is an automatic bead (the bead routine's own
    // call); otherwise such a side is left alone.
    // The beads around fill element E, and the secondary profiles of the
    // sides that hold it directly.
    void ActualizaJunquillosPanel(int E);
    // The beads, inner gasket and corner piece that the profile of side
    // (E, Z, S) gives to the bead elements inside it.
    void ActualizaJunquillosPerfil(int E, int Z, int S);
    void ActualizaPerfiles2();
    void ActualizaPerfiles2(int E, int Z, int S, bool TambienDeJunquilloCalculado);
    // N -1: the accessories of the primary profile, else of secondary profile N.
    void ActualizaAccesorios(int E, int Z, int S, int N, bool TambienDeJunquilloCalculado);
    void ActualizaPerfiles2YAccesorios(int E, int Z, int S, bool TambienDeJunquilloCalculado);
    // Gives the side after S (Derecho) or before it the matching cut: its
    // start (Derecho) or end takes Corte with 0 and 90 swapped.
    void ActualizaCortesLado(int E, int Z, int S, Datos::TDatosPerfil_Corte Corte, bool Derecho);
    // The thickness (ESPESOR) of the glass or panel record of fill element E;
    // False when the element is no glass or panel fill with a code, or the
    // record is not found.
    bool EspesorRelleno(int E, int& Espesor) const;

    // ---- Cut-list second pass (Estructura_SegundaPasada.cpp) ----
    // One entry of the module row's outline: modules Z to ZF, outline code S
    // (1 left, 2 top, 3 right, 4 bottom, 7, 8, 11, 12 the steps between
    // modules of different height), its length d.
    struct FrameEto {
        int Z = 0, S = 0, ZF = 0;
        double d = 0;
    };
    using FrameEtos = std::vector<FrameEto>;
    // Places the separators by their dimensions, cuts every profile whose
    // offsets the first pass found, sizes the fills and boxes, then measures
    // the outline for the outer layers. Warnings go to Errores (each once);
    // errors raised on the way abandon it.
    void CalcularDespiece(QStringList& Errores);
    // Element E in its zone's real rectangle (unused for the modules element).
    void CalcularDespieceElemento(int E, const TEstructuraRect& Rect, QStringList& Errores);
    void CalcularDespieceContorno(QStringList& Errores);
    // Appends (Z, S, Z, d), or lengthens the last entry when it is a top (2)
    // or bottom (4) of the same code: tops walked left to right, bottoms
    // right to left.
    static void AnadeFrameEto(int Z, int S, double d, FrameEtos& Lista);
    // The x of module M's corners on the outline: the module's edge moved by
    // the face offset of the divisor beside it where the tops (or bottoms)
    // differ.
    double ModuloLArriba(int M) const;
    double ModuloRArriba(int M) const;
    double ModuloLAbajo(int M) const;
    double ModuloRAbajo(int M) const;

    // ---- Zone-side topology (Estructura_Vecinos.cpp) ----
    // With SaltaAcoples a coupler is never reported and the walks go through
    // it; with ConRellenos VecinosLado reports a fill as (fill, 0, 0).
    // The sides found inwards along side S of zone Z of E, in walk order.
    void VecinosLado(int E, int Z, int S, bool SaltaAcoples, bool ConRellenos, TEstructuraEZSNs& Vecinos) const;
    // The first side found outwards; Vecino (-1, -1, -1, -1) when none.
    bool VecinoExterior(int E, int Z, int S, bool SaltaAcoples, TEstructuraEZSN& Vecino) const;
    // The side at which side S (1..6) starts (Anterior) or ends.
    bool VecinoExtremo(int E, int Z, int S, bool Anterior, TEstructuraEZSN& Vecino) const;
    // The module (zone of the modules element) holding E; -1 when none.
    int ElementoAModulo(int E) const;
    Datos::TDatosPerfilPunto_SiLados SiLadosPunto(int E, int Z, int S) const;
    bool EsCercoUHojaCorredera(int E, int Z, int S) const;
    // The bead table of the side's profile and the thickness of the one fill
    // against it; False (outputs reset) when either is missing.
    bool DatosJunquilloLado(int E, int Z, int S, QString& TablaJunquillos, int& Espesor, QString& Subutilizacion,
                            Datos::TDatosPerfil_TipoAcabado& TipoAcabado) const;

    // ---- Sash hardware sides (Estructura_Herrajes.cpp) ----
    bool LadoBisagra(int E, int Z, int S) const;
    bool LadoBisagraHojaHoja(int E, int Z, int S) const;
    bool LadoBisagraPivotante(int E, int Z, int S) const;
    bool LadoManeta(int E, int Z, int S) const;
    bool LadoContramaneta(int E, int Z, int S) const;
    bool LadoConCierre(int E, int Z, int S) const;
    bool LadoInversora(int E, int Z, int S) const;
    bool LadoCentralCorredera(int E, int Z, int S) const;
    bool LadoMecanismoOscilo(int E, int Z, int S) const;
    bool LadoBisagraOscilo(int E, int Z, int S) const;
    bool LadoBisagraOscilo2(int E, int Z, int S) const;
    bool LadoCercoBisagra(int E, int Z, int S) const;
    bool LadoCercoContramaneta(int E, int Z, int S) const;
    bool EsHojaAbisagradaMasDe2Hojas(int E) const;

    // ---- Rule validation (Estructura_Reglas.cpp) ----
    bool ValidaPerfilUtilizacion(int E, int Z, int S, Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                                 Datos::TDatosPerfil_Utilizacion_SiLado SiLado) const;
    void ValidasPerfilUtilizacionGet(int E, int Z, int S, Datos::TDatosPerfil_Utilizacion_SiAperturas& SiAperturas,
                                     Datos::TDatosPerfil_Utilizacion_SiLados& SiLados) const;
    bool ValidoPerfilPerfil(int E, int Z, int S, Datos::TDatosPerfilPerfil_SiEmparejado SiEmparejado,
                            Datos::TDatosPerfilPerfil_SiMecanismo SiMecanismo,
                            Datos::TDatosPerfilPerfil_SiApertura SiApertura, Datos::TDatosPerfilPerfil_SiLado SiLado,
                            Datos::TDatosPerfilPerfil_SiTipoCierre SiTipoCierre,
                            Datos::TDatosPerfilPerfil_SiCalidad SiCalidad, Datos::TDatosPerfilPerfil_SiCorte SiCorte) const;
    // XUnidades: the multiplier of the accessory's quantities (1 unless a
    // unit condition sets it).
    bool ValidoPerfilAccesorio(int E, int Z, int S, Datos::TDatosPerfilAccesorio_SiEmparejado SiEmparejado,
                               Datos::TDatosPerfilAccesorio_SiMecanismo SiMecanismo,
                               Datos::TDatosPerfilAccesorio_SiApertura SiApertura,
                               Datos::TDatosPerfilAccesorio_SiLado SiLado,
                               Datos::TDatosPerfilAccesorio_SiXUnidades SiXUnidades,
                               Datos::TDatosPerfilAccesorio_SiCanal16 SiCanal16,
                               Datos::TDatosPerfilAccesorio_SiTipoCierre SiTipoCierre,
                               Datos::TDatosPerfilAccesorio_SiSellado SiSellado,
                               Datos::TDatosPerfilAccesorio_SiJuntaCentral SiJuntaCentral,
                               Datos::TDatosPerfilAccesorio_SiCalidad SiCalidad,
                               Datos::TDatosPerfilAccesorio_SiMicroventilacion SiMicroventilacion,
                               int& XUnidades) const;
    bool EsCercoConPrecerco(int E, int Z, int S) const;
    bool EsCercoODivisorConJunquillo(int E, int Z, int S) const;
    bool EsCercoODivisorConHoja(int E, int Z, int S) const;
    bool EsHojaConCercoODivisor(int E, int Z, int S) const;
    bool EsHojaConJunquillo(int E, int Z, int S) const;
    bool EsCercoConHojaRecta(int E, int Z, int S) const;
    bool EsCercoConHojaInglete(int E, int Z, int S) const;
    bool EsHojaConCercoRecto(int E, int Z, int S) const;
    bool EsHojaConCercoInglete(int E, int Z, int S) const;
    bool EsJunquilloConCerco(int E, int Z, int S) const;
    bool EsJunquilloConHoja(int E, int Z, int S) const;
    bool EsDivisorConCerco(int E, int Z, int S) const;
    int UnidadesCorte90Perfil(int E, int Z, int S) const;
    int UnidadesCorte90PerfilSimilar(int E, int Z, int S) const;
    int UnidadesCorte45Comun(int E, int Z, int S) const;
    int UnidadesUnionHojas(int E, int Z, int S) const;

    // ---- Junction distances, cut lines and content sizes of the calculation
    // (Estructura_Puntos.cpp, Estructura_DespiecePerfil.cpp, Estructura_Medidas.cpp) ----
    // The distance Codigo ("AP", "AD", "AC", "90", "0", "00", "45", "AV", "AN",
    // "AL", "AF") between EtoA and EtoB; False with Valor 0 when the code does
    // not apply to the records, or a point is missing and Avisar is clear.
    bool Distancia(const QString& Codigo, const TInfEto& EtoA, const TInfEto& EtoB, bool Avisar,
                   double& Valor) const;
    // The record of the fill ("V", "N", "L", "F": its inner-shutter code) or
    // the box ("C") of element E, at zone 0, side 0. True when it has a code;
    // with Avisar a blank code raises the empty-element error.
    bool RellenaEtoContenido(const QString& Caso, int E, bool Avisar, TInfEto& Eto) const;
    // The cut-list lines of side (E, Z, S) whose primary profile is Medida
    // long: the profile, its secondary profiles and its accessories; warnings
    // go to Errores (each once).
    void DespiecePerfil(int E, int Z, int S, double Medida, bool EsPrecerco, QStringList& Errores);
    // ALTO and DISTHUEX of a box in CAJONES (0 when not found; with Avisar a
    // miss raises the empty-element error).
    static bool BuscarCajon(const QString& Codigo, double& Alto, double& DistHueX, bool Avisar);
    // How far a glass or panel enters the neighbour's profile; 0 unless it is one.
    int DistanciaVidrioOPanel(const TInfEto& Eto, bool EsPanel) const;
    // First pass: the offsets of the box of box element E, or of the fill of
    // fill element E, from the zone's records.
    void CalcularInfCajon(int E, const TInfEtos4& Etos);
    void CalcularInfRelleno(int E, const TInfEtos4& Etos);
    // First pass of the box layer's box (element E of kind deetModulosCajon).
    void CalcularInfCajonCapa(int E);
    // Second pass: sizes and cut-list lines of the box or the fill of E in
    // its zone's (inner) rectangle, with the slats and inner shutters.
    void CalcularMedCajon(int E, const TEstructuraRect& Rect);
    void CalcularMedRelleno(int E, const TEstructuraRect& Rect);
    // The offset of the divisor after module K from the box start (0 without one).
    double DistanciaDivisorModulos(int K) const;
    // Exterior sealing and surround metres from the module outline.
    void CalcularMetrosExteriores();
    // Interior sealing metres of a structure read from an older format (its
    // fills lack the visible opening); any error sets the three metres to 0.
    void CalcularMetrosSelladoInt();

    // ---- Cut-list calculation (Estructura_Calculo.cpp) ----
    // Refreshes the automatic glass and beads, then the first pass (offsets
    // from the junction points), the second pass (lengths and sizes) and the
    // exterior metres; sets CalcOk. Errores gets the warnings, each once. An
    // error (an exception with its Spanish text, or the silent abort) leaves
    // nothing calculated and CalcOk false; the tables' positions are restored
    // in every case.
    void Calcular(QStringList& Errores);
    // The first pass over the element tree, then over the module outline and
    // the outer layers.
    void CalcularPerfiles(QStringList& Errores);
    // The neighbour record of kind Caso for (E, Z, S) and item N; True when it
    // names an article that may stand there. With Avisar an empty article,
    // an unknown profile use or a forbidden position raise their message.
    bool RellenaEto(const QString& Caso, int E, int Z, bool Avisar, TInfEto& Eto, int N, int S) const;

private:
    void calculaPerfilesElemento(int E, const TInfEtos4& Etos, QStringList& Errores, int Profundidad);
    void calculaPerfiles2Lado(int E, int Z, int S, const TInfEto& Lado);
    void anadeEtoContorno(int Z, int S, std::vector<TInfEto>& Lista) const;
    void calculaPerfilesContorno();
    void v3ConvierteModulos(int Precerco);
    bool leeAntiguo(TFileBinary& Estructura, TFileBinary& Presup, bool MostrarError, bool Loadeds);
    void restauraOpciones();
    void vecinosEntra(int X, int T, int M, bool SaltaAcoples, bool ConRellenos, int Profundidad,
                      TEstructuraEZSNs& Vecinos) const;
    void setModulosDatos(int Count, const std::vector<bool>& DivisoresHay, bool CajonHay, bool TapajuntasHay,
                         bool TapajuntasAbajo, bool PrecercoHay, bool PrecercoAbajo,
                         const std::vector<TEstructuraModulo>& Modulos);
    void anadeTrozosDivisores();
    void anadeTrozosContorno(int E, bool Abajo);
    // Builds the box, cover-strip and sub-frame layers around the modules element.
    void construyeCapas();
    void calculaDibujoElemento(int E, const TEstructuraRect& R);
    bool elementoFromWorldEn(int E, double x, double y, int& rE, int& rZ, int& rS) const;
    // Editing: the undo point of a transaction (a whole copy, a full
    // independent snapshot; the stored undo block can take its place), the
    // transaction itself, and the recursive walks bounded by Profundidad.
    TEstructura edicionGuarda();
    void edicionRestaura(TEstructura&& Guardada);
    TEstructuraEdicion edicionTransaccion(const std::function<void()>& Cambio);
    void redistribuye(int E, const TEstructuraRect& OldRect, const TEstructuraRect& NewRect, int Profundidad);
    void cotasRelativasIguales(int E, int Profundidad);
    void elementoCopia(int E, int Destino, int Zona, int Profundidad);

    double FAncho = 1000;
    double FAlto = 1000;
    double FSepVano = 0;
    QString FSerie;
    QString FVidrio;
    Datos::TDatosEstructura_VidrioCantos FVidrioCantos = Datos::devcNormales;
    bool FVidrioIntercalario = false;
    int FVidrioInc = 0;
    int FPanelInc = 0;
    Datos::TDatosEstructura_Junquillos FJunquillos = Datos::dejRectoCliparH0V90;
    Datos::TDatosEstructura_Sellado FSellado = Datos::desGoma;
    Datos::TDatosEstructura_JuntaCentral FJuntaCentral = Datos::dejcConAngulo;
    Datos::TDatosEstructura_Cerradura FTipoCierre = Datos::dece_ConCerradura;
    Datos::TDatosEstructura_Canal16 FCanal16 = Datos::dec16_IncluirDeAtornillar;
    Datos::TDatosEstructura_Calidad FCalidad = Datos::deca_Normal;
    bool FMicroventilacion = false;
    Datos::TDatosManoObra_Lados FMetrosSelladoExtQue = Datos::dmolTodos;
    Datos::TDatosManoObra_Lados FMetrosRecercadoQue = Datos::dmolTodos;
    TEstructuraCalculados FCalc;
    int FElementoPrimero = -1;
    int FModulosCount = 0;
    std::vector<bool> FModulosDivisoresHay;
    bool FModulosCajonHay = false;
    bool FModulosTapajuntasHay = false;
    bool FModulosTapajuntasAbajo = true;
    bool FModulosPrecercoHay = false;
    bool FModulosPrecercoAbajo = true;
    std::vector<TEstructuraModulo> FModulos;
    TEstructuraElementos FElementos;
    TEstructuraCotas FCotas;
    TEstructuraPerfiles1 FPerfiles1;
    TEstructuraPerfiles2 FPerfiles2;
    TEstructuraAccesorios FAccesorios;
    TEstructuraPaneles FPaneles;
    TEstructuraCajones FCajones;
    TEstructuraDesPerfiles FDesPerfiles;
    TEstructuraDesAccesorios FDesAccesorios;
    TEstructuraDesPaneles FDesPaneles;
    TEstructuraDesCajones FDesCajones;
    QByteArray FBackup; // the undo snapshot; empty when there is none
    double FDibX1 = 0, FDibY1 = 0, FDibX2 = 0, FDibY2 = 0;
};

} // namespace talvex
