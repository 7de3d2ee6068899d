#pragma once
// The materials of a document as the cut list and the costs by element list
// them: the stored cut lists of the structure lines and the extra materials
// of the structure and materials lines, each row kept per document line and
// article (equal rows merge, their quantities and costs adding up), the
// accessories split against the document's pack offers when asked (the
// offers are used up in memory only), and the offers left over.  Every row
// carries its net cost: the supplier cost the costing stored with it, less
// its two discounts.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Structure.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace db {
class TDataSet;
}

namespace talvex {
class TEstructura;
class TDatos_MaterialesExtra;
class TDatos_Ofertas;
struct TDatos_Ofertas_Item;
} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_Interno {
class TInterno_Form;
}

namespace talvex::DiarioPresupuestos_Impreso_Materiales {

// A row: a material of one document line.
struct TMaterial {
    int Linea = 0;            // the document line; rows of no line: -1 in the cut list, 0 in the costs
    QString Referencia;
    QString Caso;             // the group, "1" .. "6"
    QString TipoArt;          // "PER", "ACC", "VID", "PAN", "CAJ", "MAT"
    QString Codigo;           // a pack row: the pack's code and "(*)"
    QString Acabado;
    double Cantidad = 0;
    int Largo = 0, Alto = 0;  // millimetres
    int Cortes = -1;          // the end-cut picture, -1 none
    QString Pack;             // units per pack, "x" and the accessory's code
    double Coste = 0;         // net cost of the row
    QString BarCodigo, BarAcabado;
    int BarHor = 0, BarVer = 0;
};

struct TOpciones {
    Datos::TDatosEstructura_QueElementos QueElementos;
    // Accessories split against the offers: the option, with the document's
    // offers calculated (DPTOFETIP).
    bool DesglosarOfertas = false;
    // The rows of the costs by element: extra panels without finish and the
    // offers left over under line 0 (the cut list: their finish and -1).
    bool Costes = false;
};

// The net cost of a unit: Coste less its two discounts, one after the other.
double CosteNeto(double Coste, double Dto1, double Dto2);
// The kind of material an extra material counts as (its option); false for
// an unknown kind.
bool ElementoDeExtra(Datos::TDatosMaterialExtra_Tipo Tipo, Datos::TDatosEstructura_QueElemento& Elemento);
// A measure in metres as whole millimetres (halves to even).
int Milimetros(double Metros);
// The content of a pack: its units, "x" and the accessory's code ("10xBIS-PR").
QString TextoPack(const TDatos_Ofertas_Item& Oferta);
// The packs an offer still holds: the units it covers and no line took, over
// the units of a pack (0 for a pack of 0 units).
double PacksSobrantes(const TDatos_Ofertas_Item& Oferta);
// The pack split of an accessory need: the first offer of Codigo and finish
// Acabado (only that one, even with nothing left) gives as many whole units
// of Unidades as it still covers; Unidades keeps the rest (in millionths,
// so 3 × 3,3333333 units are 10 whole ones) and the offer covers that many
// fewer.  Returns the offer (nullptr when none matches) and the units
// taken in Tomadas.
TDatos_Ofertas_Item* TomaDeOferta(TDatos_Ofertas& Ofertas, const QString& Codigo, const QString& Acabado,
                                  double& Unidades, int& Tomadas);
// The document's offers are calculated (DPTOFETIP of the header TablaCab
// stands on).
bool OfertasCalculadas(db::TDataSet* TablaCab);
// The document's offers from the header's blob OFERTAS (none when the table
// lacks it or the blob does not read).
void CargaOfertas(db::TDataSet* TablaCab, TDatos_Ofertas& Ofertas);

// The extra materials of the line TablaLin stands on (MATERIADDS, without
// descriptions); none when the table lacks them or they do not read.
void LeeExtras(db::TDataSet* TablaLin, TDatos_MaterialesExtra& Extras);

// The fields of a row that the cut list's and the costs' datasets share
// (LINEA, LINEAYREFE, CASO, TIPOART, CODIGO, NOMBRE, ACABADO, CANTIDAD,
// LARGO, ALTO, PACK, BARCODIGO, BARNOMBRE, BARACABADO, BARHOR, BARVER), set
// from M; the line and reference are empty for a row of no line (-1).
void PonFila(db::TDataSet& Lineas, const TMaterial& M);

// What one line of the document gives: the structure of a structure line
// (its stored cut lists, used as they are) and the extra materials of a
// structure or materials line.
class TFuentesLinea {
public:
    TFuentesLinea();
    ~TFuentesLinea();
    TFuentesLinea(const TFuentesLinea&) = delete;
    TFuentesLinea& operator=(const TFuentesLinea&) = delete;

    // Reads them from the line TablaLin stands on.  A structure that cannot
    // be read shows the reader's message and gives no rows; extra materials
    // that cannot be read count as none.
    void Lee(db::TDataSet* TablaLin, Datos::TDatosTipoLinea Tipo);
    bool HayEstructura() const { return FHayEstructura; }
    const TEstructura& Estructura() const { return *FEstructura; }
    const TDatos_MaterialesExtra& Extras() const { return *FExtras; }

private:
    std::unique_ptr<TEstructura> FEstructura;
    std::unique_ptr<TDatos_MaterialesExtra> FExtras;
    bool FHayEstructura = false;
};

class TListaMateriales {
public:
    // Ofertas are the document's; the split uses them up.
    TListaMateriales(const TOpciones& Opciones, TDatos_Ofertas& Ofertas);

    // Adds M to the first row equal in line, group, kind, code, finish,
    // measures and glazing bars (its quantity and cost add up, the rest
    // stays: two pieces differing only in their cuts make one row with the
    // first one's picture), else appends it.
    void Add(const TMaterial& M);
    // An accessory of the line: Unidades × Q units at CosteUd each.  With the
    // split, the first offer of its code and finish gives as many whole units
    // as it still covers ("(*)" rows at the pack's unit cost); the rest is a
    // row of its own.
    void AddAccesorio(int Linea, const QString& Referencia, const QString& Codigo, const QString& Acabado,
                      double Unidades, double Q, double CosteUd);
    // The rows of the kinds chosen of a line of quantity Q.
    void AddLinea(int Linea, const QString& Referencia, const TFuentesLinea& Fuentes, double Q);
    // With accessories chosen: every offer with units left, as a row of
    // group "6".
    void AddOfertasSobrantes();

    const std::vector<TMaterial>& Items() const { return FItems; }
    // Some accessory took units from an offer.
    bool HayDesgloseOfe() const { return FHayDesgloseOfe; }

private:
    void addEstructura(const TMaterial& Base, const TEstructura& E, double Q);
    void addExtras(const TMaterial& Base, const TDatos_MaterialesExtra& M, double Q);
    bool quiere(Datos::TDatosEstructura_QueElemento E) const { return FOpciones.QueElementos.Contains(E); }

    TOpciones FOpciones;
    TDatos_Ofertas& FOfertas;
    std::vector<TMaterial> FItems;
    QHash<QString, int> FIndice;   // a row's index by what makes it equal to another
    bool FHayDesgloseOfe = false;
};

// The materials of the form's document into Lista: every line but those
// marked not to calculate, then the offers left over.
void RecogeMateriales(DiarioPresupuestos_Impreso_Interno::TInterno_Form& Form, TListaMateriales& Lista);
// The rows RecogeMateriales gathers of the form's document against its
// offers, split only when Opciones asks and the offers were calculated;
// HayDesgloseOfe as the list's.
std::vector<TMaterial> MaterialesDelDocumento(DiarioPresupuestos_Impreso_Interno::TInterno_Form& Form,
                                              TOpciones Opciones, bool& HayDesgloseOfe);

} // namespace talvex::DiarioPresupuestos_Impreso_Materiales
