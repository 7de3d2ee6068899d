#pragma once
// The datasets of one supplier's order: the header record TmpCabeceras (18
// fields: company, supplier, logos, the order's number, date and remarks,
// the document's number, the amounts of the closing block and the journal's
// message) and the rows TmpLineas (16 fields: class, article, finish,
// quantity, measures, line, cost, discounts, amount and the text under the
// row), every text ready-formatted, from the material lists.
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Listas.h"

#include "foundation/enums/Enums_Documents.h"

#include <QString>
#include <QStringList>

namespace db {
class TApolloTable;
class TClientDataSet;
} // namespace db

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

// The language set of the layouts' captions.
inline constexpr int kConjunto = 26;

// The classes of the rows (TIPO): "1" profiles .. "6" free materials.
inline constexpr const char* kTipoPerfiles = "1";
inline constexpr const char* kTipoAccesorios = "2";
inline constexpr const char* kTipoPaneles = "3";
inline constexpr const char* kTipoVidrios = "4";
inline constexpr const char* kTipoCajones = "5";
inline constexpr const char* kTipoMateriales = "6";

QStringList DefinicionCabeceras();
QStringList DefinicionLineas();
// The order the report reads the rows in: by class, then by the texts of
// code, finish, sub-finish, the formatted measures and the line.
QString IndiceLineas();

// --- Texts of the rows ---------------------------------------------------------
// The bar length of a profile row: empty for bars of exactly 6 m and for no
// bar ("6,50", "7").
QString TextoMedidaBarra(double Medida);
// The discounts of a row: empty without any, else negative and without "%"
// ("-10-5", or the single equivalent discount when that is longer).
QString TextoDescuentosFila(double Dto1, double Dto2);
// The texts under a row (line breaks CR LF; prices only in the valued order):
// a panel's finish and price, a glass's glazing bar (its metres in the plain
// order) and prices, a box's price; a profile without a bar length: the
// metres ordered as they are.
QString TextoPanel(const TItemPanel& I, bool Valorado);
QString TextoVidrio(const TItemVidrio& I, bool Valorado);
QString TextoCajon(const TItemCajon& I, bool Valorado);
QString TextoSinBarra(const TItemPerfil& I);

// The sums of the rows and the discount of the closing block: the two
// discounts when every row carries the same ones ("-10%-5%", empty for
// none), else "(% en lineas)".
class TTotalesPedido {
public:
    void Add(double Dto1, double Dto2, double Importe, double ImporteCD);
    double Importe() const { return FImporte; }
    double Descuento() const { return FDescuento; }
    double Base() const { return FImporte - FDescuento; }
    QString TextoDescuento() const;

private:
    double FImporte = 0, FDescuento = 0;
    double FDto1 = 0, FDto2 = 0;
    bool FVisto = false, FComun = true;
};

// The amounts of the closing block, each in cents as the offers' and the
// document's own total are formed (DiarioPresupuestos_Edit_Calcular::
// ImportesConImpuestos): the sum of the lines, the base, the VAT with the
// surcharge on the base, the total their sum; the discount is what takes the
// lines to the base as printed, so the row adds up.
struct TImportesPie {
    double Lineas = 0, Descuento = 0, Base = 0, Iva = 0, Total = 0;
};
TImportesPie ImportesPie(const TTotalesPedido& T, double PtjIva, double PtjRec);

// The datasets (open, from their definitions) emptied and filled for the
// supplier Proveedor: its items of every list in list order, then the header
// record from the document TablaCab stands on (its number, VAT and
// surcharge), the options (order number, date or today, remarks) and the
// configuration (its twin on its record: company, logos of the colour mode,
// message); the rows take their order (IndiceLineas).
void GeneraProveedor(db::TClientDataSet& Cabeceras, db::TClientDataSet& Lineas, const TListas& Listas,
                     const QString& Proveedor, bool Valorado, const TParametros& P, db::TApolloTable* TablaCab,
                     Datos::TDatosDiario Diario, bool Color);

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor
