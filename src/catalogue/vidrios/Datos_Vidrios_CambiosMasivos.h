#pragma once
// Bulk changes of glasses (TDatos_VidrioVid_Changes) and of glass families
// (TDatos_VidrioFam_Changes): a request filled by the bulk-change forms and
// carried out over VIDRIOS and VIDRIOSFAM by DoIt.
//
// DoIt works in two passes.  The first reads every selected row and works out
// its new record without writing anything; a row whose stored record cannot
// be read is skipped and listed, never overwritten with empty values.  The
// second writes the rows in one undo scope of the table layer: when a write
// fails the rows already written are put back as they were, and when the
// program dies half way the next open of the tables puts them back, so a run
// changes every row or none and running it again (an amount or a percentage
// added) applies the change once.  The result names the rows changed and the
// rows skipped.
//
// A change to a glass never overrides a value its family fixes; a change to a
// family is passed on at once to every glass of the family.
#include "catalogue/vidrios/Datos_Vidrio_Tramos.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFiltros_String;

// Rights of the glass master file that a bulk change needs: changing records,
// and changing records of another user (a bulk change reaches anyone's).
constexpr int kPermisoVidrios_Modificar = 85;
constexpr int kPermisoVidrios_ModificarAjeno = 86;

struct TDatos_Vidrios_Cambios_Resultado {
    bool Familias = false;          // a family bulk change
    QStringList Modificados;        // codes of the glasses, or families, changed
    QStringList VidriosDeFamilias;  // family change: the glasses rewritten with their family's values
    QStringList Ilegibles;          // codes skipped: their stored record could not be read
    QStringList VidriosIlegibles;   // family change: glasses of the families skipped likewise
    // The first glass (or family) whose changed cost the forms would refuse
    // (Datos_Vidrio_Tramos::CambiaCoste): the whole change is refused and nothing
    // written.  The value's name ("Coste_M2") and what it would become.
    QString FueraDeRango;
    QString FueraDeRangoValor;
    double FueraDeRangoNuevo = 0;
    // What was done, for the user; Etiqueta gives the label of a value by its
    // name (the value's name itself without it).
    QString Texto(const std::function<QString(const QString&)>& Etiqueta = {}) const;
};

class TDatos_VidrioVid_Changes : public TDatos_Vidrio_TablasTramos {
public:
    TDatos_VidrioVid_Changes();
    ~TDatos_VidrioVid_Changes();
    TDatos_VidrioVid_Changes(const TDatos_VidrioVid_Changes&) = delete;
    TDatos_VidrioVid_Changes& operator=(const TDatos_VidrioVid_Changes&) = delete;

    // The glass codes to change and the family codes whose glasses may
    // change (pad length 13); owned.
    TFiltros_String& FiltroVidrios() { return *FFiltroVidrios; }
    const TFiltros_String& FiltroVidrios() const { return *FFiltroVidrios; }
    TFiltros_String& FiltroFamilias() { return *FFiltroFamilias; }
    const TFiltros_String& FiltroFamilias() const { return *FFiltroFamilias; }

    TALVEX_VIDRIO_PROPIEDAD(bool, Familia_Change)
    TALVEX_VIDRIO_PROPIEDAD(QString, Familia)
#define TALVEX_VIDCHANGES_VALOR(Tipo, Nombre)                                                           \
    TALVEX_VIDRIO_PROPIEDAD(bool, Nombre##_Change)                                                      \
    TALVEX_VIDRIO_PROPIEDAD(Tipo, Nombre)
#define TALVEX_VIDCHANGES_COSTE(Nombre)                                                                 \
    TALVEX_VIDCHANGES_VALOR(double, Nombre)                                                             \
    TALVEX_VIDRIO_PROPIEDAD(int, Nombre##_Como)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDCHANGES_VALOR)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDCHANGES_COSTE)
#undef TALVEX_VIDCHANGES_VALOR
#undef TALVEX_VIDCHANGES_COSTE

    bool Tramos_Change(TDatos_Vidrio_Tramo t) const { return FTramos_Change[size_t(t)]; }
    void SetTramos_Change(TDatos_Vidrio_Tramo t, bool v) { FTramos_Change[size_t(t)] = v; }
#define TALVEX_VIDCHANGES_TRAMO(Nombre, T)                                                              \
    bool Nombre##_Change() const { return FTramos_Change[T]; }                                          \
    void Set##Nombre##_Change(bool v) { FTramos_Change[T] = v; }
    TALVEX_VIDRIO_TRAMOS(TALVEX_VIDCHANGES_TRAMO)
#undef TALVEX_VIDCHANGES_TRAMO

    void Clear();
    // Clear, then a copy of Other's filters, flags, values, modes and tables.
    void CopiaDe(const TDatos_VidrioVid_Changes* Other);
    // Every value not to change becomes empty or 0, its mode 0, its table empty.
    void AutoCheck();
    // Checks the rights, runs AutoCheck and carries the request out.
    TDatos_Vidrios_Cambios_Resultado DoIt();

private:
    std::unique_ptr<TFiltros_String> FFiltroVidrios;
    std::unique_ptr<TFiltros_String> FFiltroFamilias;
    bool FFamilia_Change = false;
    QString FFamilia;
#define TALVEX_VIDCHANGES_CAMPO(Tipo, Nombre)                                                           \
    bool F##Nombre##_Change = false;                                                                    \
    Tipo F##Nombre{};
#define TALVEX_VIDCHANGES_CAMPO_COSTE(Nombre)                                                           \
    TALVEX_VIDCHANGES_CAMPO(double, Nombre)                                                             \
    int F##Nombre##_Como = 0;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDCHANGES_CAMPO)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDCHANGES_CAMPO_COSTE)
#undef TALVEX_VIDCHANGES_CAMPO
#undef TALVEX_VIDCHANGES_CAMPO_COSTE
    std::array<bool, kVidrioTramos> FTramos_Change{};
};

class TDatos_VidrioFam_Changes : public TDatos_Vidrio_TablasTramos {
public:
    TDatos_VidrioFam_Changes();
    ~TDatos_VidrioFam_Changes();
    TDatos_VidrioFam_Changes(const TDatos_VidrioFam_Changes&) = delete;
    TDatos_VidrioFam_Changes& operator=(const TDatos_VidrioFam_Changes&) = delete;

    // The family codes to change (pad length 13); owned.
    TFiltros_String& FiltroFamilias() { return *FFiltroFamilias; }
    const TFiltros_String& FiltroFamilias() const { return *FFiltroFamilias; }

#define TALVEX_FAMCHANGES_VALOR(Tipo, Nombre)                                                           \
    TALVEX_VIDRIO_PROPIEDAD(bool, Nombre##_Change)                                                      \
    TALVEX_VIDRIO_PROPIEDAD(bool, Nombre##_Has)                                                         \
    TALVEX_VIDRIO_PROPIEDAD(Tipo, Nombre)
#define TALVEX_FAMCHANGES_COSTE(Nombre)                                                                 \
    TALVEX_FAMCHANGES_VALOR(double, Nombre)                                                             \
    TALVEX_VIDRIO_PROPIEDAD(int, Nombre##_Como)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_FAMCHANGES_VALOR)
    TALVEX_VIDRIO_COSTES(TALVEX_FAMCHANGES_COSTE)
#undef TALVEX_FAMCHANGES_VALOR
#undef TALVEX_FAMCHANGES_COSTE

    bool Tramos_Change(TDatos_Vidrio_Tramo t) const { return FTramos_Change[size_t(t)]; }
    void SetTramos_Change(TDatos_Vidrio_Tramo t, bool v) { FTramos_Change[size_t(t)] = v; }
    bool Tramos_Has(TDatos_Vidrio_Tramo t) const { return FTramos_Has[size_t(t)]; }
    void SetTramos_Has(TDatos_Vidrio_Tramo t, bool v) { FTramos_Has[size_t(t)] = v; }
#define TALVEX_FAMCHANGES_TRAMO(Nombre, T)                                                              \
    bool Nombre##_Change() const { return FTramos_Change[T]; }                                          \
    void Set##Nombre##_Change(bool v) { FTramos_Change[T] = v; }                                        \
    bool Nombre##_Has() const { return FTramos_Has[T]; }                                                \
    void Set##Nombre##_Has(bool v) { FTramos_Has[T] = v; }
    TALVEX_VIDRIO_TRAMOS(TALVEX_FAMCHANGES_TRAMO)
#undef TALVEX_FAMCHANGES_TRAMO

    void Clear();
    void CopiaDe(const TDatos_VidrioFam_Changes* Other);
    // A flag to fix a value not to change is cleared; then every value not to
    // fix becomes empty or 0, its mode 0, its table empty.
    void AutoCheck();
    TDatos_Vidrios_Cambios_Resultado DoIt();

private:
    std::unique_ptr<TFiltros_String> FFiltroFamilias;
#define TALVEX_FAMCHANGES_CAMPO(Tipo, Nombre)                                                           \
    bool F##Nombre##_Change = false;                                                                    \
    bool F##Nombre##_Has = false;                                                                       \
    Tipo F##Nombre{};
#define TALVEX_FAMCHANGES_CAMPO_COSTE(Nombre)                                                           \
    TALVEX_FAMCHANGES_CAMPO(double, Nombre)                                                             \
    int F##Nombre##_Como = 0;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_FAMCHANGES_CAMPO)
    TALVEX_VIDRIO_COSTES(TALVEX_FAMCHANGES_CAMPO_COSTE)
#undef TALVEX_FAMCHANGES_CAMPO
#undef TALVEX_FAMCHANGES_CAMPO_COSTE
    std::array<bool, kVidrioTramos> FTramos_Change{};
    std::array<bool, kVidrioTramos> FTramos_Has{};
};
