#pragma once
// The rules of the journal upgrade that turn the old fields of a document's
// header and lines into today's, as pure functions of the old values, so
// that each version band is tested without tables.  The step
// (Actualizar_Documentos.cpp) reads the records, their blobs and the
// structures, and calls these in order.
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>

namespace talvex {
struct TDatos_Conceptos_Item;
}

namespace talvex::Actualizar::Documentos {

// The old values of a record.  A field the old layout lacks reads as 0,
// False or empty (every old field is optional).
class TViejo {
public:
    virtual ~TViejo() = default;
    virtual double N(const char* Campo) const = 0;
    virtual QString C(const char* Campo) const = 0;
    virtual bool L(const char* Campo) const = 0;

    // The old fields of the record whose value the rules could not take (a
    // whole number outside the range of int, a level the options do not
    // allow, in a damaged or hand-edited table): each gave today's field its
    // default.  The step logs the record and clears them.
    const QStringList& FueraDeRango() const { return FFueraDeRango; }
    void AnotaFueraDeRango(const char* Campo) const;
    void LimpiaFueraDeRango() const { FFueraDeRango.clear(); }

private:
    mutable QStringList FFueraDeRango;
};

// The version bands of the rules, from the old version.
struct TBandas {
    bool Antes225b = false;   // below 2.25ß
    bool Antes225 = false;
    bool Antes226 = false;
    bool Antes229 = false;
    bool Antes246 = false;
    bool Antes249 = false;
    bool Mayor249 = false;
    bool Antes255 = false;
    bool Antes265 = false;
    bool Antes266 = false;
    bool Antes272 = false;
    bool Antes276 = false;
    bool Igual276 = false;
    bool Antes277 = false;
};
TBandas Bandas(const QString& Version);

// The number field and its tag before 2.76 ("PRESUPUEST", "PRE" for quotes).
const char* CampoNumeroViejo(int Diario);
const char* TagViejo(int Diario);

// The key of a document's lines in the old tag: the number padded to 10,
// then for quotes from 2.25ß the version right-aligned in 2.
QString ClaveLineas(const TBandas& B, int Diario, const QString& Numero, int Version);

// The discount mode of a pair of percentages: 1 none, 2 hidden (prorated),
// 3 visible.
int QueDescuento(double Dto1, double Dto2, bool Prorrateado);

// The first profit percentages that older versions kept per category: the
// profit key and the suffix of its old field from 2.25ß on and before
// (nullptr: 0).  Shared by the configuration ("DEFPTJB" + suffix) and the
// documents ("PTJEBEN" + suffix).
struct TBeneficioViejo {
    Documento::TClavePtj Clave;
    const char* Desde225b;
    const char* Antes225b;
};
std::span<const TBeneficioViejo> BeneficiosViejos();

// Header steps 4 to 16 on a header read leniently from the old record.
// OldHayOfertas: the supplier conditions read from the old blob report
// offers; NivelOptimizacion: the level of the optimisation read.  Returns
// CalcularLineas.  The optimisation level (DPTNIVEL) is one the options
// allow (0 to 8; a 9 is taken as 8).
bool Cabecera(const TBandas& B, int Diario, const TViejo& V, bool OldHayOfertas, int NivelOptimizacion,
              TDatos_DiarioCabecera_Campos& Cab);

// Line step 3: the kind of a line read as Leido.
Datos::TDatosTipoLinea TipoLinea(const TBandas& B, int Diario, const TViejo& V, Datos::TDatosTipoLinea Leido);

// Line steps 3 and 5 to 14 and 17 on a line read leniently from the old
// record.  Metros: the structure's inner sealing, outer sealing and surround
// metres.
void Linea(const TBandas& B, int Diario, const TViejo& V, const TDatos_DiarioCabecera_Campos& Cab,
           bool CalcularLineas, const std::array<double, 3>& Metros, TDatos_DiarioLinea_Campos& Lin);

// Line steps 15 and 16: the line's discount amounts (hidden discounts
// grossed up into the amounts, the sign of 2.76 data mended) and what they
// add to the header.  ImpCDtoViejo: IMPCDTO of the old line.
void Descuentos(const TBandas& B, int Diario, double ImpCDtoViejo, TDatos_DiarioCabecera_Campos& Cab,
                TDatos_DiarioLinea_Campos& Lin);

// A concept the header carried before 2.25ß as concept line Numero of the
// document.
void LineaConcepto(const TDatos_DiarioCabecera_Campos& Cab, const TDatos_Conceptos_Item& Concepto, int Numero,
                   TDatos_DiarioLinea_Campos& Lin);

// The priority before 2.76 (0 high, 1 medium, 2 low) and the state: from
// 2.25ß ESTADO with the blocked mark, before it ESTADO as text.
Datos::TDatosDocumentoPrioridad PrioridadVieja(int Prioridad);
Datos::TDatosDocumentoEstado EstadoViejo(int Estado, bool Bloqueado);
Datos::TDatosDocumentoEstado EstadoViejoTexto(const QString& Estado);
// The line kind from 2.25ß to 2.76 (TIPO 8 and 9 only invoices had).
Datos::TDatosTipoLinea TipoViejo(int Tipo, bool Factura);

} // namespace talvex::Actualizar::Documentos
