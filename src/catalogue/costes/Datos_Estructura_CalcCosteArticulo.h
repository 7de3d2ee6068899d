#pragma once
// The supplier cost of one article (unit Datos_Estructura_CalcCosteArticulo):
// a profile, an accessory, a glass of a given size, a panel of a given size, a
// shutter box of a given opening, a length of glazing bar and a free material
// of given measures. Each routine picks the finish the article is costed in,
// finds its price in the masters, applies the article's charging rules
// (multiples, minima, price steps), reads the supplier's two discounts, lets
// the document's supplier conditions correct cost and discounts, and appends
// to the report lists the articles without price, costed in another finish,
// out of stock or gone from the masters. Missing data never raises: it gives
// zeros and reports.
//
// Sizes and lengths are in metres. Masters are read through the read-only
// twins of the data module's tables; profiles come from the profile model.
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"

#include <QString>

#include <memory>

class TDatos_VidrioVid;

namespace talvex {

class TDatos_CondicionesProveedores;

// The finishes a structure line or an extra material is costed in. The
// profile pair of normal kind is the fallback of every other kind.
struct TEstructuraAcabadosDef {
    QString AcabadoPer, SubacabadoPer;
    QString AcabadoPerI, SubacabadoPerI;
    QString AcabadoPerE, SubacabadoPerE;
    QString AcabadoPerM, SubacabadoPerM;
    QString AcabadoAcc, SubacabadoAcc;
    QString AcabadoPan, SubacabadoPan;
    QString AcabadoBar, SubacabadoBar;
    QString AcabadoLib, SubacabadoLib;
};

namespace Datos_Estructura_CalcCosteArticulo {

// The caller's report lists; each text is added once ("Perfil P1 RAL").
struct TListasCoste {
    General::TStringArray Ceros;         // without price
    General::TStringArray Alterados;     // costed in another finish than asked
    General::TStringArray SinStock;      // out of stock
    General::TStringArray Desaparecidos; // not in the masters or withdrawn
};

// What every routine gives; reset on each call.
struct TCosteArticulo {
    double Coste = 0; // unit cost (per metre, unit, m²…)
    double Dto1 = 0;  // supplier discounts, percentages
    double Dto2 = 0;
    QString Acabado, Subacabado; // the finish the cost belongs to
    QString Proveedor;
    QString Reagrupa; // cost regrouping
};

// Billed measures of the articles costed by area.
struct TMedidasCoste {
    double MH = 0; // width as billed
    double MV = 0; // height as billed
    double M2 = 0; // area billed (at least the minimum)
};

// The figures the caller builds a glass cost from.
struct TCosteVidrio {
    TMedidasCoste Medidas;
    double Kg = 0;      // weight per m²
    double CosteRE = 0; // energy surcharge per m²
    double CosteM2 = 0; // base cost per m², after the supplier conditions
    double R1P = 0, R1V = 0; // area step: percentage, amount
    double R2P = 0, R2V = 0; // size steps, width's plus height's
    double MC = 0, MC_RP = 0, MC_RV = 0; // edge cost per metre and its step
    double MI = 0, MI_RP = 0, MI_RV = 0; // spacer cost per metre and its step
    double Dto1 = 0, Dto2 = 0;
    QString Proveedor, Reagrupa;
};

// What the routines read from the masters, kept for one calculation: the
// tables' rows by code (and finish asked for), the suppliers' discounts, the
// parsed glass records, the answers of the supplier conditions and the whole
// results of profiles and accessories, so a document's lines seek each
// article and read each glass blob once. Create one per structure calculation or document
// recalculation and pass it to the routines (nullptr reads the tables on
// every call); do not keep it across edits of the masters. A glass or family
// row written meanwhile (Datos_Vidrio_Filas::Generacion) drops the glass
// records at once.
class TCalcCosteArticulo_Cache {
public:
    TCalcCosteArticulo_Cache();
    ~TCalcCosteArticulo_Cache();
    TCalcCosteArticulo_Cache(const TCalcCosteArticulo_Cache&) = delete;
    TCalcCosteArticulo_Cache& operator=(const TCalcCosteArticulo_Cache&) = delete;

    void Clear();
    // Glass codes looked up in VIDRIOS (each blob found parsed once) since
    // the cache was created; for tests and measures.
    int LecturasVidrio() const;

    // What is kept (defined with the routines).
    struct TContenido;
    TContenido& Contenido() { return *F; }

private:
    std::unique_ptr<TContenido> F;
};

// Cost per metre of a profile in the finish of its kind.
void CalcCostePerfil(const QString& Codigo, Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                     const TEstructuraAcabadosDef& AcabadosDef, const TDatos_CondicionesProveedores* Condiciones,
                     TCosteArticulo& R, TListasCoste& Listas, TCalcCosteArticulo_Cache* Cache = nullptr);

// Cost per unit of the accessory's unit; Unidad starts as dauMetros.
void CalcCosteAccesorio(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef,
                        const TDatos_CondicionesProveedores* Condiciones, TCosteArticulo& R,
                        Datos::TDatosAccesorio_Unidad& Unidad, TListasCoste& Listas,
                        TCalcCosteArticulo_Cache* Cache = nullptr);

// A glass of Ancho × Alto metres. Only Ceros and Desaparecidos receive texts.
void CalcCosteVidrio(const QString& Codigo, Datos::TDatosEstructura_VidrioCantos Cantos, bool Intercalario,
                     double Ancho, double Alto, const TDatos_CondicionesProveedores* Condiciones, TCosteVidrio& R,
                     TListasCoste& Listas, TCalcCosteArticulo_Cache* Cache = nullptr);

// Cost per m² of a panel and its billed area.
void CalcCostePanel(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef,
                    const TDatos_CondicionesProveedores* Condiciones, double Ancho, double Alto,
                    TMedidasCoste& M, TCosteArticulo& R, TListasCoste& Listas,
                    TCalcCosteArticulo_Cache* Cache = nullptr);

// Cost per m² of a shutter box and its billed area; Ancho and Alto are the
// opening's. Only Ceros and Desaparecidos receive texts.
void CalcCosteCajon(const QString& Codigo, const TDatos_CondicionesProveedores* Condiciones, double Ancho,
                    double Alto, TMedidasCoste& M, TCosteArticulo& R, TListasCoste& Listas,
                    TCalcCosteArticulo_Cache* Cache = nullptr);

// R.Coste is the cost per metre; CosteCruz the cost per crossing; Medida the
// billed length of Metros. No supplier conditions.
void CalcCosteBarrotillo(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef, double Metros,
                         double& Medida, double& CosteCruz, TCosteArticulo& R, TListasCoste& Listas,
                         TCalcCosteArticulo_Cache* Cache = nullptr);

// M1 and M2 the measures as billed, Medida the billed quantity in the
// material's unit. Unidad is left as the caller had it when the code is
// missing. No supplier conditions.
void CalcCosteMaterialLibre(const QString& Codigo, const TEstructuraAcabadosDef& AcabadosDef, double Medida1,
                            double Medida2, double& M1, double& M2, double& Medida,
                            Datos::TDatosAccesorio_Unidad& Unidad, TCosteArticulo& R, TListasCoste& Listas,
                            TCalcCosteArticulo_Cache* Cache = nullptr);

} // namespace Datos_Estructura_CalcCosteArticulo
} // namespace talvex
