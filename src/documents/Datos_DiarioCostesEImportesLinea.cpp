/*
 * Breaks one stored line down by row into cost, amount, discount and what follows from them. Each
 * Load ends in the one that takes records: desglosa fills the families without taxes, then, for a
 * customer whose prices are printed with taxes, amounts and discounts are scaled, and last the
 * values per unit are divided out. LineasConImpuestos runs desglosa over a whole document and
 * apportions the header's figures, giving a map that Load can take for each of its lines. A
 * journal other than the four valid ones leaves an empty breakdown.
 */
#include "documents/Datos_DiarioCostesEImportesLinea.h"

#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Formulas.h"

#include <cmath>
#include <optional>
#include <vector>

namespace talvex {

using namespace Datos;
using namespace Documento;

namespace {

bool desgloseLinDiarioValido(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes || d == dd_Facturas;
}

} // namespace

// Resets the results but keeps FDiario, which is an input and must outlive the reset: desglosa
// sets it just before calling this.
void TDatos_DiarioCostesEImportesLinea::Clear()
{
    const TDatosDiario d = FDiario;
    *this = TDatos_DiarioCostesEImportesLinea{};
    FDiario = d;
}

void TDatos_DiarioCostesEImportesLinea::Load(db::TDataSet* TablaCab, db::TDataSet* TablaLin, bool ParaCliente,
                                             const TLineasConImpuestos* ConImpuestos)
{
    TDatos_DiarioCabecera c;
    TDatos_DiarioLinea l;
    if (desgloseLinDiarioValido(FDiario)) {
        // The header goes first: where it puts labour and discounts decides how the line is read.
        c.Load(TablaCab, FDiario, false, false);
        l.Load(TablaLin, FDiario, false, false, c.FManoQue == dmodEnLineas,
               c.FPtjDtoQueC == dpdqcIndicadoEnLineas);
    }
    // Set even when nothing was read, because desglosa takes the journal from the header and would
    // otherwise replace this object's own.
    c.FDiario = FDiario;
    Load(c, l, ParaCliente, ConImpuestos);
}

void TDatos_DiarioCostesEImportesLinea::Load(db::TDataSet* TablaCab, db::TDataSet* TablaLin, TDatosDiario Diario,
                                             bool ParaCliente, const TLineasConImpuestos* ConImpuestos)
{
    FDiario = Diario;
    Load(TablaCab, TablaLin, ParaCliente, ConImpuestos);
}

void TDatos_DiarioCostesEImportesLinea::desglosa(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& Lin,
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
    // The line's own discount kind counts only when the header leaves discounts to the lines;
    // otherwise it stays at dpdqlSinDescuento and the single percentages below stay at 0.
    if (FPtjDtoQueC_Cab == dpdqcIndicadoEnLineas)
        FPtjDtoQueL = Lin.FPtjDtoQueL;
    const bool oculto = DatosPtjDescuento_EsOculto(FPtjDtoQueC_Cab, FPtjDtoQueL);
    const bool visible = DatosPtjDescuento_EsVisible(FPtjDtoQueC_Cab, FPtjDtoQueL);

    // kDpt and kOfe are given twice because a line has one row for trim and one for offers, hidden
    // or visible, where the header keeps them apart.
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
    // Works from the three families just settled, so it has to come after them; adding to one
    // later would leave profits and percentages behind.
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
}

void TDatos_DiarioCostesEImportesLinea::Load(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& Lin,
                                             bool ParaCliente, const TLineasConImpuestos* ConImpuestos)
{
    desglosa(Cab, Lin, ParaCliente);
    if (!desgloseLinDiarioValido(FDiario))
        return;

    // Prices with taxes: every row of the amounts with its total, each its
    // share of the document's total with taxes as the header's are, so that
    // the rows by category still add up to the line's amount; the line's
    // amount and discount with taxes apportioned among the lines when given,
    // so that the lines add up to the document's.
    if (ParaCliente && Cab.FImpriSIva) {
        const double g = DocumentoDesglose::DesgloseFactorImpuestos(Cab);
        const TConImpuestos* t = nullptr;
        if (ConImpuestos)
            if (const auto it = ConImpuestos->find(Lin.FLinea); it != ConImpuestos->end())
                t = &it->second;
        DocumentoDesglose::DesgloseEscala<kNumFilas>(FImporte, g, t ? std::optional(t->Importe) : std::nullopt);
        DocumentoDesglose::DesgloseEscala<kNumFilas>(FDescuento, g, t ? std::optional(t->Descuento) : std::nullopt);
        // FImporteC was derived before the taxes, so it is formed again: an amount of 121 with a
        // discount of 12.1 gives 108.9. Profits and percentages keep their values from before the
        // taxes.
        for (size_t k = 0; k < FImporteC.size(); ++k)
            FImporteC[k] = double(static_cast<long double>(FImporte[k]) - FDescuento[k]);
    }

    const long double cant = Lin.FCantidad;
    // The total is divided too, as k runs up to kNumFilas. A zero quantity stops at the first pass
    // and leaves the values per unit at 0.
    for (int k = 0; k <= kNumFilas; ++k) {
        if (cant == 0)
            break;
        FCosteU[size_t(k)] = k == catNoC ? 0 : double(FCoste[size_t(k)] / cant);
        FImporteU[size_t(k)] = double(FImporte[size_t(k)] / cant);
        FImporteCU[size_t(k)] = double(FImporteC[size_t(k)] / cant);
    }
    // Rows and total divided apart need not add up once rounded, so the rows are settled again
    // against their total.
    for (TFamilia* f : {&FCosteU, &FImporteU, &FImporteCU})
        DocumentoDesglose::DesgloseFilasQueSuman<kNumFilas>(*f);
}

TDatos_DiarioCostesEImportesLinea::TLineasConImpuestos TDatos_DiarioCostesEImportesLinea::LineasConImpuestos(
    db::TDataSet* TablaCab, db::TApolloTable* TablaLin, TDatosDiario Diario,
    const TDatos_DiarioCostesEImportesCabecera& Cliente)
{
    using K = TDatos_DiarioCostesEImportesCabecera;
    if (!desgloseLinDiarioValido(Diario))
        return {};
    TDatos_DiarioCabecera c;
    c.Load(TablaCab, Diario, false, false);
    c.FDiario = Diario;
    if (!c.FImpriSIva)
        return {};
    // Each line's amount and discount as the customer sees them, before the
    // taxes.
    std::vector<int> lineas;
    std::vector<long double> importes, descuentos;
    // The total with taxes over the net amount: 200 net charged at 242 gives 1.21, so a line of 50
    // with 5 off counts as 60.5 and 6.05.
    const long double g = DocumentoDesglose::DesgloseFactorImpuestos(c);
    const QString clave = Global::Diario_ClaveCabecera(c.FNumero, c.FVersion, Diario);
    TDatos_DiarioLinea l;
    TDatos_DiarioCostesEImportesLinea d;
    // This moves TablaLin off the record it stood on, so a caller that needs that record must find
    // it again.
    for (bool hay = GeneralApollo::Apollo_Busca(TablaLin, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(TablaLin, clave); TablaLin->Next()) {
        l.Load(TablaLin, Diario, false, false, c.FManoQue == dmodEnLineas, c.FPtjDtoQueC == dpdqcIndicadoEnLineas);
        // desglosa and not Load, which would already apply the taxes that g brings in below. It
        // clears d first, so one object serves all the lines.
        d.desglosa(c, l, true);
        lineas.push_back(l.FLinea);
        importes.push_back(g * d.FImporte[kTotal]);
        descuentos.push_back(g * d.FDescuento[kTotal]);
    }
    // What the lines make up: the header's amounts less its own rows, as
    // the header shows them, each kept to the thousandth on its own (3
    // thousandths at most from the lines' exact shares).
    const auto deLineas = [&](const K::TFamilia& F) {
        return (long double)F[K::kTotal] - F[catDpV] - F[catOfV];
    };
    const auto i = DiarioPresupuestos_Edit_Calcular::GuardadasQueSumanConHolgura(importes, deLineas(Cliente.FImporte), 3);
    const auto dto = DiarioPresupuestos_Edit_Calcular::GuardadasQueSumanConHolgura(descuentos, deLineas(Cliente.FDescuento), 3);
    // Both or none: without the map, Load scales amount and discount by the factor alone, so an
    // apportioned figure is not mixed with one that is not.
    if (!i || !dto)
        return {};
    TLineasConImpuestos r;
    // The three lists were filled in step, so position k of both results belongs to lineas[k].
    for (std::size_t k = 0; k < lineas.size(); ++k)
        r[lineas[k]] = {(*i)[k], (*dto)[k]};
    return r;
}

} // namespace talvex
