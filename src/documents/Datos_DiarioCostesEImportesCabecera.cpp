#include "documents/Datos_DiarioCostesEImportesCabecera.h"

#include "documents/Documento_Cabecera.h"
#include "store/Global_Formulas.h"

#include <cmath>

namespace talvex {

using namespace Datos;
using namespace Documento;
namespace Calc = DiarioPresupuestos_Edit_Calcular;

namespace {

bool desgloseCabDiarioValido(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes || d == dd_Facturas;
}

// The 17 categories a line's costing fills come first in the key table.
constexpr int kDesgloseCabCalculadas = catCoV + 1;

void desgloseCabSuma(double& A, double V) { A = double((long double)A + V); }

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

    // A hidden value: folded into two rows for the customer, else its own row.
    auto oculto = [ParaCliente](TFamilia& F, TCategoria Propia, TCategoria A, TCategoria B, double V) {
        if (ParaCliente)
            Calc::PliegaEnCategorias(V, F[A], F[B]);
        else
            desgloseCabSuma(F[Propia], V);
    };

    for (int k = 0; k < kDesgloseCabCalculadas; ++k) {
        FCoste[size_t(k)] = Cab.FTotCosCat[size_t(k)];
        FImporte[size_t(k)] = Cab.FTotImpCat[size_t(k)];
        FDescuento[size_t(k)] = Cab.FTotDtoVCat[size_t(k)];
    }
    FCoste[catDpV] = Cab.FTotCosCat[catDpV];
    FCoste[catOfV] = Cab.FTotCosCat[catOfV];
    FCoste[kTotal] = Cab.FTotCos;
    oculto(FCoste, catDpO, catPrP, catPer, Cab.FTotCosCat[catDpO]);
    oculto(FCoste, catOfO, catPrA, catAcc, Cab.FTotCosCat[catOfO]);

    FImporte[catNoC] = Cab.FTotImpCat[catNoC];
    FImporte[catDpV] = Cab.FTotImpCat[catDpV];
    FImporte[catOfV] = Cab.FTotImpCat[catOfV];
    FImporte[kTotal] = Cab.FTotImp;
    oculto(FImporte, catDpO, catPrP, catPer, Cab.FTotImpCat[catDpO]);
    oculto(FImporte, catOfO, catPrA, catAcc, Cab.FTotImpCat[catOfO]);

    FDescuento[catNoC] = Cab.FTotDtoVCat[catNoC];
    FDescuento[catDpV] = Cab.FTotDtoVCat[catDpV];
    FDescuento[catOfV] = Cab.FTotDtoVCat[catOfV];
    FDescuento[kTotal] = Cab.FTotDtoV;
    oculto(FDescuento, catDpO, catPrP, catPer, Cab.FTotDtoVCat[catDpO]);
    oculto(FDescuento, catOfO, catPrA, catAcc, Cab.FTotDtoVCat[catOfO]);

    // Hidden discounts: off the amounts for the customer, shown as
    // discounts inside.
    TFamilia& destino = ParaCliente ? FImporte : FDescuento;
    const double signo = ParaCliente ? -1 : 1;
    for (int k = 0; k < kNumCategorias; ++k) {
        if (k == catDpO || k == catOfO)
            continue;
        desgloseCabSuma(destino[size_t(k)], signo * Cab.FTotDtoOCat[size_t(k)]);
    }
    desgloseCabSuma(destino[kTotal], signo * Cab.FTotDtoO);
    oculto(destino, catDpO, catPrP, catPer, signo * Cab.FTotDtoOCat[catDpO]);
    oculto(destino, catOfO, catPrA, catAcc, signo * Cab.FTotDtoOCat[catOfO]);

    DocumentoDesglose::DesgloseDerivados<kNumCategorias>(catNoC, FCoste, FImporte, FDescuento, FBeneficio, FImporteC,
                                                         FBeneficioC, FPtjBen, FPtjDto, FPtjBenC);

    FPtjIva = Cab.FPtjIva;
    FPtjRec = Cab.FPtjRec;
    FPtjRet = Cab.FPtjRet;
    const long double base = FImporteC[kTotal];
    FIva = double(base * FPtjIva / 100.0L);
    FRec = double(base * FPtjRec / 100.0L);
    // The withholding is kept back from the customer, as in the total.
    FRet = double(-base * std::fabs(FPtjRet) / 100.0L);
    FTotal = Cab.FTotImpCIva;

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

    if (ParaCliente && Cab.FImpriSIva) {
        const double ret = -std::fabs(FPtjRet);
        for (double* v : {&FImporte[catDpV], &FImporte[catOfV], &FImporte[kTotal], &FDescuento[kTotal],
                          &FImporteC[kTotal]})
            *v = Global::IncrementaPorcentajes(*v, FPtjIva, FPtjRec, ret);
        FPtjIva = FPtjRec = FPtjRet = 0;
        FIva = FRec = FRet = 0;
    }
}

} // namespace talvex
