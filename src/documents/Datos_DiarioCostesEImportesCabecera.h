#pragma once
// TDatos_DiarioCostesEImportesCabecera: a stored document header broken down
// by the 22 cost categories (cost, profit, amount, discount, amount after
// discount and their percentages), with taxes, total and flags. The internal
// view shows the hidden trim, offers and discounts as what they are; the
// customer view (ParaCliente) folds the hidden trim into the profile rows,
// the hidden offers into the accessory rows and takes hidden discounts off
// the amounts. In both views every family's rows add up to its total.
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Desglose.h"
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <array>

namespace db {
class TDataSet;
}

namespace talvex {

class TDatos_DiarioCabecera;

// The foot of a document as shown and printed, each figure in cents as the
// editor shows it (DiarioPresupuestos_Edit_Calcular::ImporteMostrado): the
// lines, the stored base (FImporteCDto) and the total as shown, the discount
// the lines less the base, the withholding as formed (negative), the VAT and
// surcharge what the total leaves over the base and the withholding (the
// editor's "+IVA" is what the total leaves over the base).  With the taxes
// folded into the amounts the base is the total.  So the foot adds up as
// printed: Lineas - Descuento = Base and Base + Iva + Ret = Total.
struct TPieDocumento {
    double Lineas = 0, Descuento = 0, Base = 0, Iva = 0, Ret = 0, Total = 0;
};

class TDatos_DiarioCostesEImportesCabecera {
public:
    // Rows by Documento::TCategoria; the total at kTotal.
    using TFamilia = DocumentoDesglose::TFamilia<Documento::kNumCategorias>;
    static constexpr int kTotal = Documento::kNumCategorias;

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    TFamilia FCoste{}, FBeneficio{}, FImporte{}, FDescuento{}, FImporteC{}, FBeneficioC{};
    TFamilia FPtjBen{}, FPtjDto{}, FPtjBenC{};
    double FIva = 0, FRec = 0, FRet = 0;   // FRet is negative: it is kept back
    double FPtjIva = 0, FPtjRec = 0, FPtjRet = 0;
    double FTotal = 0;
    // The amount after discounts the document is charged on, as stored
    // (TOTIMPCDTO: rounded from the totals, it may differ by a cent from the
    // categories' FImporteC[kTotal]).
    double FImporteCDto = 0;
    // The taxes folded into the amounts (IMPRISIVA, customer view).
    bool FImpuestosIncluidos = false;
    bool FImporteManual = false;
    bool FHayLineasNoCalcular = false;
    bool FOkCalc = false;
    Datos::TDatosManoObra_Donde FManoQue = Datos::dmodUnknow;
    Datos::TDatosPtjDescuento_QueCab FPtjDtoQueC = Datos::dpdqcUnknow;
    double FPtjDtoUni1 = 0, FPtjDtoUni2 = 0;
    // Display texts: how the trim and offers are charged, the profit and
    // discount percentages (short and long) and the header's labour rates
    // by kind (fabrication, installation, inner and outer sealing, surround,
    // other).
    QString FCadenaDespunte;
    QString FCadenaBeneficioCorta, FCadenaBeneficioLarga;
    QString FCadenaDescuentoCorta, FCadenaDescuentoLarga;
    std::array<QString, 6> FCadenaManoC;

    void Clear();

    // The document's foot as shown and printed (TPieDocumento).
    TPieDocumento Pie() const;
    // The breakdown of the record TablaCab stands on (a journal's header
    // table); FDiario must be set, or use the second form.
    void Load(db::TDataSet* TablaCab, bool ParaCliente);
    void Load(db::TDataSet* TablaCab, Datos::TDatosDiario Diario, bool ParaCliente);
    // The same from a header record already read (its FDiario decides).
    void Load(const TDatos_DiarioCabecera& Cab, bool ParaCliente);
};

} // namespace talvex
