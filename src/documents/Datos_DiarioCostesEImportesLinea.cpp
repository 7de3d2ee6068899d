#include "documents/Datos_DiarioCostesEImportesLinea.h"

#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "foundation/Enums_Routines.h"
#include "store/Global_Formulas.h"

#include <cmath>

namespace talvex {

using namespace Datos;
using namespace Documento;
namespace Calc = DiarioPresupuestos_Edit_Calcular;

namespace {

bool desgloseLinDiarioValido(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes || d == dd_Facturas;
}

constexpr int kDesgloseLinCalculadas = catCoV + 1;
static_assert(catNoC == kDesgloseLinCalculadas);

void desgloseLinSuma(double& A, double V) { A = double((long double)A + V); }

} // namespace

void TDatos_DiarioCostesEImportesLinea::Clear()
{
    const TDatosDiario d = FDiario;
    *this = TDatos_DiarioCostesEImportesLinea{};
    FDiario = d;
}

void TDatos_DiarioCostesEImportesLinea::Load(db::TDataSet* TablaCab, db::TDataSet* TablaLin, bool ParaCliente)
{
    TDatos_DiarioCabecera c;
    TDatos_DiarioLinea l;
    if (desgloseLinDiarioValido(FDiario)) {
        c.Load(TablaCab, FDiario, false, false);
        l.Load(TablaLin, FDiario, false, false, c.FManoQue == dmodEnLineas,
               c.FPtjDtoQueC == dpdqcIndicadoEnLineas);
    }
    c.FDiario = FDiario;
    Load(c, l, ParaCliente);
}

void TDatos_DiarioCostesEImportesLinea::Load(db::TDataSet* TablaCab, db::TDataSet* TablaLin, TDatosDiario Diario,
                                             bool ParaCliente)
{
    FDiario = Diario;
    Load(TablaCab, TablaLin, ParaCliente);
}

void TDatos_DiarioCostesEImportesLinea::Load(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& Lin,
                                             bool ParaCliente)
{
    FDiario = Cab.FDiario;
    Clear();
    FManoQue_Cab = dmodEnCabecera;
    FPtjDtoQueC_Cab = dpdqcSinDescuento;
    FPtjDtoQueL = dpdqlSinDescuento;
    if (!desgloseLinDiarioValido(FDiario))
        return;
    FPtjDtoQueC_Cab = Cab.FPtjDtoQueC;
    if (FPtjDtoQueC_Cab == dpdqcIndicadoEnLineas)
        FPtjDtoQueL = Lin.FPtjDtoQueL;
    const bool oculto = DatosPtjDescuento_EsOculto(FPtjDtoQueC_Cab, FPtjDtoQueL);
    const bool visible = DatosPtjDescuento_EsVisible(FPtjDtoQueC_Cab, FPtjDtoQueL);

    // The line's hidden trim or offers: folded for the customer, else in
    // their own row.
    auto repartido = [ParaCliente](TFamilia& F, int Propia, TCategoria A, TCategoria B, double V) {
        if (ParaCliente)
            Calc::PliegaEnCategorias(V, F[size_t(A)], F[size_t(B)]);
        else
            desgloseLinSuma(F[size_t(Propia)], V);
    };

    for (int k = 0; k < kDesgloseLinCalculadas; ++k) {
        FCoste[size_t(k)] = Lin.FTotCosCat[size_t(k)];
        FImporte[size_t(k)] = Lin.FTotImpCat[size_t(k)];
    }
    FCoste[kDpt] = Lin.FTotCosCat[catDpV];
    FCoste[kOfe] = Lin.FTotCosCat[catOfV];
    FCoste[kTotal] = Lin.FTotCos;
    repartido(FCoste, kDpt, catPrP, catPer, Lin.FTotCosCat[catDpO]);
    repartido(FCoste, kOfe, catPrA, catAcc, Lin.FTotCosCat[catOfO]);

    FImporte[catNoC] = Lin.FTotImpCat[catNoC];
    FImporte[kDpt] = Lin.FTotImpCat[catDpV];
    FImporte[kOfe] = Lin.FTotImpCat[catOfV];
    FImporte[kTotal] = Lin.FTotImp;
    repartido(FImporte, kDpt, catPrP, catPer, Lin.FTotImpCat[catDpO]);
    repartido(FImporte, kOfe, catPrA, catAcc, Lin.FTotImpCat[catOfO]);

    if (oculto || visible) {
        // Hidden for the customer: off the amounts; otherwise shown.
        const bool quita = oculto && ParaCliente;
        TFamilia& destino = quita ? FImporte : FDescuento;
        const double signo = quita ? -1 : 1;
        for (int k = 0; k <= catNoC; ++k)
            desgloseLinSuma(destino[size_t(k)], signo * Lin.FTotDtoCat[size_t(k)]);
        desgloseLinSuma(destino[kDpt], signo * Lin.FTotDtoCat[catDpV]);
        desgloseLinSuma(destino[kOfe], signo * Lin.FTotDtoCat[catOfV]);
        desgloseLinSuma(destino[kTotal], signo * Lin.FTotDto);
        repartido(destino, kDpt, catPrP, catPer, signo * Lin.FTotDtoCat[catDpO]);
        repartido(destino, kOfe, catPrA, catAcc, signo * Lin.FTotDtoCat[catOfO]);
    }

    DocumentoDesglose::DesgloseDerivados<kNumFilas>(catNoC, FCoste, FImporte, FDescuento, FBeneficio, FImporteC,
                                                    FBeneficioC, FPtjBen, FPtjDto, FPtjBenC);

    const long double cant = Lin.FCantidad;
    for (int k = 0; k <= kNumFilas; ++k) {
        if (cant == 0)
            break;
        FCosteU[size_t(k)] = k == catNoC ? 0 : double(FCoste[size_t(k)] / cant);
        FImporteU[size_t(k)] = double(FImporte[size_t(k)] / cant);
        FImporteCU[size_t(k)] = double(FImporteC[size_t(k)] / cant);
    }

    FImporteManual = Lin.FFijado;
    FNoCalcular = Lin.FNoCalcular;
    FOkCalc = Lin.FOkCalc || FDiario == dd_Facturas;
    FOkCalc_Cab = Cab.FOkCalc || FDiario == dd_Facturas;
    FManoQue_Cab = Cab.FManoQue;
    if (FPtjDtoQueL == dpdqlUnicoOculto || FPtjDtoQueL == dpdqlUnicoVisible) {
        FPtjDtoUni1 = Lin.PtjDto(ptjUni, 1);
        FPtjDtoUni2 = Lin.PtjDto(ptjUni, 2);
    }
    DocumentoDesglose::DesgloseTextosLinea(*this, Cab, Lin, ParaCliente);

    if (ParaCliente && Cab.FImpriSIva) {
        const double ret = -std::fabs(Cab.FPtjRet);
        for (double* v : {&FImporteU[kTotal], &FImporte[kTotal], &FImporteC[kTotal], &FDescuento[kTotal]})
            *v = Global::IncrementaPorcentajes(*v, Cab.FPtjIva, Cab.FPtjRec, ret);
    }
}

} // namespace talvex
