#include "documents/Datos_DiarioCostesEImportesCabecera.h"

#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Categorias.h"
#include "store/Global_Formulas.h"

#include <cmath>

namespace talvex {

using namespace Datos;
using namespace Documento;

namespace {

bool desgloseCabDiarioValido(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes || d == dd_Facturas;
}

} // namespace

void TDatos_DiarioCostesEImportesCabecera::Clear()
{
    const TDatosDiario d = FDiario;
    *this = TDatos_DiarioCostesEImportesCabecera{};
    FDiario = d;
}

void TDatos_DiarioCostesEImportesCabecera::Load(db::TDataSet* TablaCab, bool ParaCliente)
{
    TDatos_DiarioCabecera c;
    if (desgloseCabDiarioValido(FDiario))
        c.Load(TablaCab, FDiario, false, false);
    c.FDiario = FDiario;
    Load(c, ParaCliente);
}

void TDatos_DiarioCostesEImportesCabecera::Load(db::TDataSet* TablaCab, TDatosDiario Diario, bool ParaCliente)
{
    FDiario = Diario;
    Load(TablaCab, ParaCliente);
}

void TDatos_DiarioCostesEImportesCabecera::Load(const TDatos_DiarioCabecera& Cab, bool ParaCliente)
{
    FDiario = Cab.FDiario;
    Clear();
    FManoQue = dmodEnCabecera;
    FPtjDtoQueC = dpdqcSinDescuento;
    if (!desgloseCabDiarioValido(FDiario))
        return;

    auto familia = [&](TFamilia& F, const TDatos_DiarioCabecera::TCategorias& Cat, double Total, double Signo) {
        DocumentoDesglose::DesgloseSumaFamilia<kNumCategorias>(F, Cat, Total, Signo, ParaCliente, catDpV, catOfV,
                                                               catDpO, catOfO);
    };
    familia(FCoste, Cab.FTotCosCat, Cab.FTotCos, 1);
    familia(FImporte, Cab.FTotImpCat, Cab.FTotImp, 1);
    familia(FDescuento, Cab.FTotDtoVCat, Cab.FTotDtoV, 1);
    // Hidden discounts: off the amounts for the customer, shown as
    // discounts inside.
    if (ParaCliente)
        familia(FImporte, Cab.FTotDtoOCat, Cab.FTotDtoO, -1);
    else
        familia(FDescuento, Cab.FTotDtoOCat, Cab.FTotDtoO, 1);

    for (TFamilia* f : {&FCoste, &FImporte, &FDescuento})
        DocumentoDesglose::DesgloseFilasQueSumanGuardadas<kNumCategorias>(*f);
    DocumentoDesglose::DesgloseDerivados<kNumCategorias>(catNoC, FCoste, FImporte, FDescuento, FBeneficio, FImporteC,
                                                         FBeneficioC, FPtjBen, FPtjDto, FPtjBenC);

    FPtjIva = Cab.FPtjIva;
    FPtjRec = Cab.FPtjRec;
    FPtjRet = Cab.FPtjRet;
    // The taxes in cents on the base in cents, the withholding kept back from
    // the customer, as the document's total is formed.
    const DiarioPresupuestos_Edit_Calcular::TImportesConImpuestos t =
        DiarioPresupuestos_Edit_Calcular::ImportesConImpuestos(FImporteC[kTotal], FPtjIva, FPtjRec, FPtjRet);
    FIva = t.Iva;
    FRec = t.Rec;
    FRet = t.Ret;
    FTotal = Cab.FTotImpCIva;
    FImporteCDto = Cab.FTotImpCDto;
    // A fixed total is what it is: once calculated, its VAT is what it
    // leaves over the base and the other taxes.
    if (Cab.FFijado && (Cab.FOkCalc || FDiario == dd_Facturas))
        FIva = DiarioPresupuestos_Edit_Calcular::ImporteCentimos(double(
            static_cast<long double>(FTotal) - t.Base - t.Rec - t.Ret));

    FImporteManual = Cab.FFijado;
    FHayLineasNoCalcular = FImporte[catNoC] != 0 || FDescuento[catNoC] != 0 || FImporteC[catNoC] != 0;
    FOkCalc = Cab.FOkCalc || FDiario == dd_Facturas;
    FManoQue = Cab.FManoQue;
    FPtjDtoQueC = Cab.FPtjDtoQueC;
    if (FPtjDtoQueC == dpdqcUnicoOculto || FPtjDtoQueC == dpdqcUnicoVisible) {
        FPtjDtoUni1 = Cab.PtjDto(ptjUni, 1);
        FPtjDtoUni2 = Cab.PtjDto(ptjUni, 2);
    }
    DocumentoDesglose::DesgloseTextosCabecera(*this, Cab, ParaCliente);

    // Prices with taxes: every row of the amounts with its total, each its
    // share of the total with taxes, so that the parts and the trim and offer
    // rows add up to the document's amounts and the amounts after discounts
    // to its total (with the taxes added to each amount, three lines of 1,125
    // at 21 % made 4,08 beside a total of 4,09: a discount of 0,01 shown).
    if (ParaCliente && Cab.FImpriSIva) {
        const double g = DocumentoDesglose::DesgloseFactorImpuestos(Cab);
        for (TFamilia* f : {&FImporte, &FDescuento})
            DocumentoDesglose::DesgloseEscala<kNumCategorias>(*f, g);
        for (size_t k = 0; k < FImporteC.size(); ++k)
            FImporteC[k] = double(static_cast<long double>(FImporte[k]) - FDescuento[k]);
        FPtjIva = FPtjRec = FPtjRet = 0;
        FIva = FRec = FRet = 0;
        FImpuestosIncluidos = true;
    }
}

TPieDocumento TDatos_DiarioCostesEImportesCabecera::Pie() const
{
    using namespace DiarioPresupuestos_Edit_Calcular;
    TPieDocumento p;
    p.Lineas = ImporteMostrado(FImporte[kTotal]);
    p.Total = ImporteMostrado(FTotal);
    p.Ret = ImporteCentimos(FRet);
    p.Base = FImpuestosIncluidos ? DiferenciaCentimos(p.Total, p.Ret) : ImporteMostrado(FImporteCDto);
    p.Descuento = DiferenciaCentimos(p.Lineas, p.Base);
    p.Iva = DiferenciaCentimos(DiferenciaCentimos(p.Total, p.Base), p.Ret);
    return p;
}

namespace DocumentoDesglose {

double DesgloseFactorImpuestos(const TDatos_DiarioCabecera& Cab)
{
    namespace C = DiarioPresupuestos_Edit_Calcular;
    const auto guardado = [](double V) { return General::Float_RoundExt(V, C::kDecimalesGuardados); };
    const long double neto = guardado(Cab.FTotImp) - guardado(Cab.FTotDtoO) - guardado(Cab.FTotDtoV);
    if (neto == 0)
        return double(1.0L + static_cast<long double>(C::PtjImpuestosTotal(Cab.FPtjIva, Cab.FPtjRec, Cab.FPtjRet)) /
                                 100.0L);
    return double(static_cast<long double>(C::ImporteMostrado(Cab.FTotImpCIva)) / neto);
}

} // namespace DocumentoDesglose

} // namespace talvex
