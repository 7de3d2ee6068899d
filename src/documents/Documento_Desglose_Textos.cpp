/*
 * Turns the percentages, labour figures and trim settings of a document header and its lines into
 * the display texts of their breakdowns. Header and line percentages go through one list builder,
 * which reads the pairs through a callback and merges equal ones. The customer view leaves out
 * hidden discounts; the internal view shows them in square brackets. A text that does not apply is
 * mostly not assigned, so the breakdown passed in keeps what it held there. The line's breakdown
 * must already carry its discount mode, because that is read from it and not from the line.
 */
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Desglose.h"
#include "documents/Documento_Linea.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/idioma/Global_Idioma.h"
#include "store/Global_Lookups.h"

#include <QStringList>

#include <functional>
#include <utility>

namespace talvex::DocumentoDesglose {

using namespace Datos;
using namespace Documento;

namespace {

using TPar = std::pair<double, double>;
using TParDe = std::function<TPar(TClavePtj)>;

QString textosCadena(TPar p) { return General::Discounts_ToStr(p.first, p.second, 0, 0); }

QString textosCorchetes(const QString& s) { return QLatin1Char('[') + s + QLatin1Char(']'); }

// A labour rate: "12,5 €" and its unit (per hour, or per metre).
QString textosManoC(double Tarifa, bool PorMetro)
{
    // A zero rate gives an empty text, not "0 €" with a unit.
    if (Tarifa == 0)
        return {};
    return General::Float_ToStrShort(0, 3, Tarifa) + QStringLiteral(" €") + Global::Texto(8, 203, PorMetro ? 2 : 1);
}

// The long list of percentages: one entry per pair worth showing, equal pairs
// merged into one entry (Etiqueta gives the entry's label).
QString textosListaLarga(const TParDe& Par, bool Descuento, bool SinDptOfe, const std::function<QString(int)>& Etiqueta)
{
    QStringList e;
    auto entrada = [&](int n, TClavePtj k) { e << Etiqueta(n) + QLatin1Char(' ') + textosCadena(Par(k)); };
    auto igual = [&](TClavePtj a, TClavePtj b) { return Par(a) == Par(b); };
    // The profile pair gets its own entry only when it differs from the ptjPer pair. Entry 3 is
    // listed in either case, so when both are equal it stands for the two. The comparison is
    // exact, on both percentages of the pair.
    if (!igual(ptjPrP, ptjPer))
        entrada(1, ptjPrP);
    if (!igual(ptjPrA, ptjAcc))
        entrada(2, ptjPrA);
    entrada(3, ptjPer);
    entrada(4, ptjAcc);
    if (!igual(ptjMic, ptjAcc))
        entrada(5, ptjMic);
    entrada(6, ptjVid);
    entrada(7, ptjPan);
    entrada(8, ptjCaj);
    entrada(9, ptjLib);
    // Labour folds into the single entry 10 only when all six pairs match. One different pair, say
    // ptjRec, brings out the six entries 11 to 16, equal ones included.
    if (igual(ptjCol, ptjEla) && igual(ptjSeI, ptjEla) && igual(ptjSeE, ptjEla) && igual(ptjRec, ptjEla) &&
        igual(ptjMOt, ptjEla)) {
        entrada(10, ptjEla);
    } else {
        const TClavePtj mano[] = {ptjEla, ptjCol, ptjSeI, ptjSeE, ptjRec, ptjMOt};
        for (int i = 0; i < 6; ++i)
            entrada(11 + i, mano[i]);
    }
    // ptjNoC counts only for discounts. With ptjCoV equal to ptjCoO but ptjNoC different, a profit
    // list shows entry 17 alone, while a discount list shows 18, 19 and 20.
    if (igual(ptjCoV, ptjCoO) && (!Descuento || igual(ptjNoC, ptjCoO))) {
        entrada(17, ptjCoO);
    } else {
        entrada(18, ptjCoO);
        entrada(19, ptjCoV);
        if (Descuento)
            entrada(20, ptjNoC);
    }
    // Only a discount list can lose its trim and offer entries; a profit list keeps them whatever
    // SinDptOfe says.
    if (!(Descuento && SinDptOfe)) {
        if (!igual(ptjDpt, ptjPer))
            entrada(21, ptjDpt);
        if (!igual(ptjOfe, ptjAcc))
            entrada(22, ptjOfe);
    }
    return e.join(QStringLiteral(", "));
}

bool textosPorMetro(TDatosManoObra_Como Como) { return Como != dmocPorHora; }

// The header's trim and offers: how they are charged.
QString textosDespunte(const TDatos_DiarioCabecera& Cab)
{
    // FDptPerPro decides whether the trim cost is spread over the lines (category catDpO) or stays
    // visible on its own (catDpV).
    QString s = Cab.FDptPerPro ? Global::Texto(8, 502) : Global::Texto(8, 503);
    switch (Cab.FDptPerTip) {
    case ddpqPorcentajeFijo:
        s += QLatin1Char(' ') + Global::Texto(8, 504) + QLatin1Char(' ') +
             General::Float_FormatNumber(Cab.FDptPtjMed, 18, 2, true) + QLatin1Char('%');
        break;
    case ddpqOptimizacion:
        s += QLatin1Char(' ') + Global::Texto(8, 505) + QLatin1Char(' ') + QString::number(Cab.FDptOptNiv) +
             QLatin1Char(')');
        // The bar length is named only when it is set and differs from the configured one. It is
        // divided by 1000 for display: 6500 becomes 6.5.
        if (Cab.FDptMedBar != 0 && Cab.FDptMedBar != int(Global::MedidasBarraConfiguracion.Barra))
            s += QLatin1Char(' ') + Global::Texto(8, 506) + QLatin1Char(' ') +
                 General::Float_FormatNumber(Cab.FDptMedBar / 1000.0L, 18, 3, true) + Global::Texto(8, 507);
        break;
    default: s += QStringLiteral(" ¿?"); break;
    }
    switch (Cab.FDptOfeTip) {
    case ddoqNoIncluir: s += QStringLiteral(", ") + Global::Texto(8, 508); break;
    case ddoqCalcularlas:
        s += QStringLiteral(", ") + (Cab.FDptOfePro ? Global::Texto(8, 509) : Global::Texto(8, 510));
        break;
    default: s += QStringLiteral(", ¿?"); break;
    }
    // The sharing basis matters only if something is shared out. FDptOfePro alone is not enough,
    // since offers that are not calculated have no cost to spread. FDptProImp set means sharing by
    // each line's total cost, otherwise by the cost of the categories concerned.
    if (Cab.FDptPerPro || (Cab.FDptOfeTip == ddoqCalcularlas && Cab.FDptOfePro))
        s += QStringLiteral(", ") + (Cab.FDptProImp ? Global::Texto(8, 511) : Global::Texto(8, 512));
    return s;
}

} // namespace

void DesgloseTextosCabecera(TDatos_DiarioCostesEImportesCabecera& D, const TDatos_DiarioCabecera& Cab,
                            bool ParaCliente)
{
    if (Cab.FManoQue == dmodEnCabecera) {
        // Same order as FManoC; only indexes 2 to 4, the sealings and the surround, can be charged
        // by metre.
        const bool metro[6] = {false, false, textosPorMetro(Cab.FManoQSeI), textosPorMetro(Cab.FManoQSeE),
                               textosPorMetro(Cab.FManoQRec), false};
        for (size_t i = 0; i < 6; ++i)
            D.FCadenaManoC[i] = textosManoC(Cab.FManoC[i], metro[i]);
    }
    if (Cab.FDiario != dd_Facturas)
        D.FCadenaDespunte = textosDespunte(Cab);

    auto etiqueta = [](int n) { return Global::Texto(8, 202, n); };
    if (Cab.FPtjBenQue == dpbqUnico) {
        D.FCadenaBeneficioCorta = textosCadena({Cab.PtjBen(ptjUni, 1), Cab.PtjBen(ptjUni, 2)});
    } else if (Cab.FPtjBenQue == dpbqVarios) {
        D.FCadenaBeneficioCorta = Global::Texto(8, 201, 1);
        // ParaCliente has no effect on this list, as the trim and offer entries are dropped for
        // discounts only.
        D.FCadenaBeneficioLarga = textosListaLarga(
            [&Cab](TClavePtj k) { return TPar{Cab.PtjBen(k, 1), Cab.PtjBen(k, 2)}; }, false, ParaCliente, etiqueta);
    }

    const TDatosPtjDescuento_QueCab m = Cab.FPtjDtoQueC;
    const bool oculto = m == dpdqcUnicoOculto || m == dpdqcVariosOcultos;
    if (m == dpdqcUnicoVisible || (m == dpdqcUnicoOculto && !ParaCliente))
        D.FCadenaDescuentoCorta = textosCadena({Cab.PtjDto(ptjUni, 1), Cab.PtjDto(ptjUni, 2)});
    else if (m == dpdqcVariosVisibles || (m == dpdqcVariosOcultos && !ParaCliente))
        D.FCadenaDescuentoCorta = Global::Texto(8, 201, 1);
    else if (m == dpdqcIndicadoEnLineas)
        D.FCadenaDescuentoCorta = Global::Texto(8, 201, 2);
    // For the customer a hidden mode has assigned no text above, so there is nothing to bracket.
    if (oculto && !ParaCliente)
        D.FCadenaDescuentoCorta = textosCorchetes(D.FCadenaDescuentoCorta);
    if (m == dpdqcVariosVisibles || (m == dpdqcVariosOcultos && !ParaCliente)) {
        D.FCadenaDescuentoLarga = textosListaLarga(
            [&Cab](TClavePtj k) { return TPar{Cab.PtjDto(k, 1), Cab.PtjDto(k, 2)}; }, true, ParaCliente, etiqueta);
        if (m == dpdqcVariosOcultos)
            D.FCadenaDescuentoLarga = textosCorchetes(D.FCadenaDescuentoLarga);
    }
}

void DesgloseTextosLinea(TDatos_DiarioCostesEImportesLinea& D, const TDatos_DiarioCabecera& Cab,
                         const TDatos_DiarioLinea& Lin, bool ParaCliente)
{
    // Hours, or metres for the sealings and the surround charged by metre.
    const TDatosManoObra_Como como[6] = {dmocPorHora, dmocPorHora, Cab.FManoQSeI,
                                          Cab.FManoQSeE, Cab.FManoQRec, dmocPorHora};
    // Indexes into FManoM. The -1 entries must stay paired with dmocPorHora in como, because the
    // metre branch uses the value as an index unchecked.
    const int metros[6] = {-1, -1, lmmSeI, lmmSeE, lmmRec, -1};
    for (size_t i = 0; i < 6; ++i) {
        if (como[i] == dmocPorHora) {
            if (Lin.FManoH[i] != 0)
                D.FCadenaManoH[i] =
                    General::Float_ToStrShort(0, 2, Lin.FManoH[i]) + QLatin1Char(' ') + Global::Texto(12, 203, 1);
        } else if (como[i] == dmocPorMetro) {
            // The metres as their column keeps them, shown once rounded.
            const double m = DiarioPresupuestos_Edit_Calcular::CifraMostrada(Lin.FManoM[size_t(metros[i])], 1);
            // Tested after rounding to one decimal, so that a length such as 0.04 leaves no "0"
            // text.
            if (m != 0)
                D.FCadenaManoH[i] = General::Float_ToStrShort(0, 1, m) + QLatin1Char(' ') + Global::Texto(12, 203, 2);
        }
        if (Cab.FManoQue == dmodEnLineas)
            D.FCadenaManoC[i] = textosManoC(Lin.FManoC[i], como[i] != dmocPorHora);
    }

    const TDatosPtjDescuento_QueLin m = D.FPtjDtoQueL;
    const bool a = m == dpdqlUnicoVisible || (m == dpdqlUnicoOculto && !ParaCliente);
    const bool b = m == dpdqlVariosVisibles || (m == dpdqlVariosOcultos && !ParaCliente);
    // These lines have one discount pair of their own, so a mode with several discounts still
    // gives them a short text and no list. FNoCalcular is tested first: a concept line that is not
    // calculated shows ptjNoC, not ptjCoV.
    const bool propio = Lin.FNoCalcular || Lin.FTipo == dtlConcepto;
    auto par = [&Lin](TClavePtj k) { return TPar{Lin.PtjDto(k, 1), Lin.PtjDto(k, 2)}; };
    if (a)
        D.FCadenaDescuentoCorta = textosCadena(par(ptjUni));
    else if (b && Lin.FNoCalcular)
        D.FCadenaDescuentoCorta = textosCadena(par(ptjNoC));
    else if (b && Lin.FTipo == dtlConcepto)
        D.FCadenaDescuentoCorta = textosCadena(par(ptjCoV));
    else if (b)
        D.FCadenaDescuentoCorta = Global::Texto(12, 201, 1);
    const bool oculto = m == dpdqlUnicoOculto || m == dpdqlVariosOcultos;
    // The check for an empty text avoids printing a bare "[]".
    if (oculto && !ParaCliente && !D.FCadenaDescuentoCorta.isEmpty())
        D.FCadenaDescuentoCorta = textosCorchetes(D.FCadenaDescuentoCorta);
    if (b && !propio) {
        D.FCadenaDescuentoLarga = textosListaLarga(par, true, ParaCliente,
                                                   [](int n) { return Global::Texto(12, 202, n); });
        if (m == dpdqlVariosOcultos)
            D.FCadenaDescuentoLarga = textosCorchetes(D.FCadenaDescuentoLarga);
    }
    // The fullest text for a single column: the short one when one pair says it all, otherwise the
    // list. A hidden discount in the customer view gives an empty text.
    D.FCadenaDescuentoMixta = (a || (b && propio)) ? D.FCadenaDescuentoCorta : (b ? D.FCadenaDescuentoLarga : QString());
}

} // namespace talvex::DocumentoDesglose
