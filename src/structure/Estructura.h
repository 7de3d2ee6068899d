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
#include "foundation/Enums_Documents.h"
#include "foundation/Enums_Accessories.h"
#include "foundation/Enums_Profiles.h"
#include "foundation/Enums_Structure.h"
#include "structure/Estructura_Contenidos.h"
#include "structure/Estructura_Despiece.h"
#include "structure/Estructura_Elementos.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace db {
class TField;
}

namespace talvex {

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
    // Removes element E with its contents, and with ConHijos its whole
    // subtree; unlinks it from its parent's zone.
    void ElementoSuprime(int E, bool ConHijos);
    // A new opening in the first free slot, held by zone ParentZ of ParentE.
    int ElementoHuecoAdd(int ParentE, int ParentZ);

    // ---- Refreshes of the automatic contents ----
    // An option change invalidates what depends on it: the rule-driven
    // contents are refreshed by the automatic-content routines, and every
    // refresh discards the calculation.
    void ActualizaVidrios();
    void ActualizaJunquillos();
    void ActualizaAccesorios();
    void ActualizaPerfiles2YAccesorios();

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

private:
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
