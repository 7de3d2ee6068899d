#include "documents/Datos_DiarioCostesEImportesLinea.h"

#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "foundation/enums/Enums_Routines.h"
#include "store/Global_Formulas.h"

#include <cmath>

namespace talvex {

using namespace Datos;
using namespace Documento;

namespace {

bool desgloseLinDiarioValido(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes || d == dd_Facturas;
}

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

    auto familia = [&](TFamilia& F, const TDatos_DiarioLinea::TCategorias& Cat, double Total, double Signo) {
        DocumentoDesglose::DesgloseSumaFamilia<kNumFilas>(F, Cat, Total, Signo, ParaCliente, kDpt, kOfe, kDpt, kOfe);
    };
    familia(FCoste, Lin.FTotCosCat, Lin.FTotCos, 1);
    familia(FImporte, Lin.FTotImpCat, Lin.FTotImp, 1);
    // A hidden discount is taken off the amounts for the customer; otherwise
    // it is shown, as a visible one is.
    if (oculto && ParaCliente)
        familia(FImporte, Lin.FTotDtoCat, Lin.FTotDto, -1);
    else if (oculto || visible)
        familia(FDescuento, Lin.FTotDtoCat, Lin.FTotDto, 1);

    for (TFamilia* f : {&FCoste, &FImporte, &FDescuento})
        DocumentoDesglose::DesgloseFilasQueSumanGuardadas<kNumFilas>(*f);
    DocumentoDesglose::DesgloseDerivados<kNumFilas>(catNoC, FCoste, FImporte, FDescuento, FBeneficio, FImporteC,
                                                    FBeneficioC, FPtjBen, FPtjDto, FPtjBenC);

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

    // Prices with taxes: every row of the amounts with its total, each its
    // share of the document's total with taxes as the header's are, so that
    // the rows by category still add up to the line's amount and the lines
    // to the document's.
    if (ParaCliente && Cab.FImpriSIva) {
        const double g = DocumentoDesglose::DesgloseFactorImpuestos(Cab);
        for (TFamilia* f : {&FImporte, &FDescuento})
            DocumentoDesglose::DesgloseEscala<kNumFilas>(*f, g);
        for (size_t k = 0; k < FImporteC.size(); ++k)
            FImporteC[k] = double(static_cast<long double>(FImporte[k]) - FDescuento[k]);
    }

    const long double cant = Lin.FCantidad;
    for (int k = 0; k <= kNumFilas; ++k) {
        if (cant == 0)
            break;
        FCosteU[size_t(k)] = k == catNoC ? 0 : double(FCoste[size_t(k)] / cant);
        FImporteU[size_t(k)] = double(FImporte[size_t(k)] / cant);
        FImporteCU[size_t(k)] = double(FImporteC[size_t(k)] / cant);
    }
    for (TFamilia* f : {&FCosteU, &FImporteU, &FImporteCU})
        DocumentoDesglose::DesgloseFilasQueSuman<kNumFilas>(*f);
}

} // namespace talvex
