#include "documents/Documento_Totales.h"

#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Linea.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Numbers.h"
#include "platform/base/Exceptions.h"

#include <algorithm>
#include <vector>

namespace talvex::DiarioPresupuestos_Edit_Calcular {

using namespace Datos;
using namespace Documento;

namespace {

using Extendido = long double;

// The 17 categories a line's costing fills (PrP .. CoV) come first in the
// key table.
constexpr int kTotalesCalculadas = catCoV + 1;

Extendido totalesRatio(Extendido a, Extendido b) { return b == 0 ? 0 : a / b; }

bool totalesOculto(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& L)
{
    return DatosPtjDescuento_EsOculto(Cab.FPtjDtoQueC, L.FPtjDtoQueL);
}

bool totalesConDescuento(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& L)
{
    return DatosPtjDescuento_EsOculto(Cab.FPtjDtoQueC, L.FPtjDtoQueL) ||
           DatosPtjDescuento_EsVisible(Cab.FPtjDtoQueC, L.FPtjDtoQueL);
}

// The compound discount of category Cat of a line.
double totalesPtjDto(const TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& L, TCategoria Cat)
{
    const TClavePtj p = Categoria(Cat).Ptj;
    return PtjDescuentoElegido(Cab.FPtjDtoQueC, L.FPtjDtoQueL, Cab.PtjDto(p, 1), Cab.PtjDto(p, 2),
                               Cab.PtjDto(ptjUni, 1), Cab.PtjDto(ptjUni, 2), L.PtjDto(p, 1), L.PtjDto(p, 2),
                               L.PtjDto(ptjUni, 1), L.PtjDto(ptjUni, 2));
}

Extendido totalesSuma(const TDatos_DiarioLinea_Campos::TCategorias& v, int Hasta)
{
    Extendido s = 0;
    for (int c = 0; c < Hasta; ++c)
        s += v[size_t(c)];
    return s;
}

void totalesAjusta(double& Cab, double Antes, double Ahora) { Cab = double(Extendido(Cab) + Ahora - Antes); }

// Header discount of a visible trim or offer category that is not spread.
void totalesDtoCabecera(TDatos_DiarioCabecera& Cab, TCategoria Cat, TClavePtj Par)
{
    Cab.FTotDtoOCat[Cat] = 0;
    Cab.FTotDtoVCat[Cat] = 0;
    const double p = PtjDescuentoTotal(Cab.FPtjDtoQueC, Cab.PtjDto(Par, 1), Cab.PtjDto(Par, 2),
                                       Cab.PtjDto(ptjUni, 1), Cab.PtjDto(ptjUni, 2));
    if (DatosPtjDescuento_QueCab_EsOculto(Cab.FPtjDtoQueC))
        Cab.FTotDtoOCat[Cat] = Descuento(Cab.FTotImpCat[Cat], p);
    else if (DatosPtjDescuento_QueCab_EsVisible(Cab.FPtjDtoQueC))
        Cab.FTotDtoVCat[Cat] = Descuento(Cab.FTotImpCat[Cat], p);
}

} // namespace

void ImporteLinea(const TDatos_DiarioCabecera& Cab, TDatos_DiarioLinea& Lin)
{
    if (totalesOculto(Cab, Lin)) {
        if (!Lin.FNoCalcular) {
            Lin.FTotImp = double(totalesSuma(Lin.FTotImpCat, kTotalesCalculadas));
            if (!Lin.FFijado)
                Lin.FTotImpCDto = Lin.FTotImp;
            return;
        }
        // The kept amount is after discount: the amount before it is what the
        // NoC discount brings back to the kept amount. A 100 % discount
        // cannot be undone; the amount is then the kept one.
        const Extendido d = totalesPtjDto(Cab, Lin, catNoC);
        const Extendido kept = Lin.FTotImpCDto;
        Lin.FTotImpCat[catNoC] = double(d < 100 ? kept / (1.0L - d / 100.0L) : kept);
        Lin.FTotImp = Lin.FTotImpCat[catNoC];
        return;
    }
    if (Lin.FNoCalcular)
        Lin.FTotImpCat[catNoC] = Lin.FTotImp;
    else if (!Lin.FFijado)
        Lin.FTotImp = double(totalesSuma(Lin.FTotImpCat, kTotalesCalculadas));
    Lin.FTotImpCDto = Lin.FTotImp;
}

void SumaLineaEnCabecera(TDatos_DiarioCabecera& Cab, const TDatos_DiarioLinea& Lin)
{
    for (int c = 0; c < kTotalesCalculadas; ++c) {
        Cab.FTotCosCat[size_t(c)] = double(Extendido(Cab.FTotCosCat[size_t(c)]) + Lin.FTotCosCat[size_t(c)]);
        Cab.FTotImpCat[size_t(c)] = double(Extendido(Cab.FTotImpCat[size_t(c)]) + Lin.FTotImpCat[size_t(c)]);
    }
    Cab.FTotCos = double(Extendido(Cab.FTotCos) + Lin.FTotCos);
    Cab.FTotImpCat[catNoC] = double(Extendido(Cab.FTotImpCat[catNoC]) + Lin.FTotImpCat[catNoC]);
    Cab.FTotImp = double(Extendido(Cab.FTotImp) + Lin.FTotImp);
}

void ReajustaFijadasSinDtoOculto(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas)
{
    for (TDatos_DiarioLinea* L : Lineas) {
        if (!L->FFijado || totalesOculto(Cab, *L))
            continue;
        auto v = L->FTotImpCat;
        if (L->FTipo == dtlConcepto && L->FTotImpCat[catCoV] == 0) {
            v[catCoV] = L->FTotImp;
        } else {
            const Extendido f = totalesRatio(L->FTotImp, totalesSuma(v, kNumCategorias));
            for (double& x : v)
                x = double(x * f);
        }
        for (int c = 0; c < kNumCategorias; ++c)
            totalesAjusta(Cab.FTotImpCat[size_t(c)], L->FTotImpCat[size_t(c)], v[size_t(c)]);
        L->FTotImpCat = v;
    }
}

void CalculaDescuentos(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas)
{
    Cab.FTotDtoOCat.fill(0);
    Cab.FTotDtoVCat.fill(0);
    if (!Cab.FDptPerPro)
        totalesDtoCabecera(Cab, catDpV, ptjDpt);
    if (!Cab.FDptOfePro)
        totalesDtoCabecera(Cab, catOfV, ptjOfe);
    Cab.FTotDtoO = double(Extendido(Cab.FTotDtoOCat[catDpV]) + Cab.FTotDtoOCat[catOfV]);
    Cab.FTotDtoV = double(Extendido(Cab.FTotDtoVCat[catDpV]) + Cab.FTotDtoVCat[catOfV]);

    for (TDatos_DiarioLinea* L : Lineas) {
        if (!totalesConDescuento(Cab, *L))
            continue;
        const bool oculto = totalesOculto(Cab, *L);
        for (int c = 0; c < kNumCategorias; ++c)
            L->FTotDtoCat[size_t(c)] = Descuento(L->FTotImpCat[size_t(c)], totalesPtjDto(Cab, *L, TCategoria(c)));
        if (L->FNoCalcular && oculto) {
            // Its kept amount after discount decides: the NoC discount is the
            // difference (equal to the computed one below 100 %).
            const Extendido resto = Extendido(L->FTotImp) - totalesSuma(L->FTotDtoCat, kNumCategorias) +
                                    L->FTotDtoCat[catNoC];
            L->FTotDtoCat[catNoC] = double(resto - L->FTotImpCDto);
        }
        L->FTotDto = double(totalesSuma(L->FTotDtoCat, kNumCategorias));
        if (!((L->FFijado || L->FNoCalcular) && oculto))
            L->FTotImpCDto = double(Extendido(L->FTotImp) - L->FTotDto);
        auto& dtoCat = oculto ? Cab.FTotDtoOCat : Cab.FTotDtoVCat;
        double& dto = oculto ? Cab.FTotDtoO : Cab.FTotDtoV;
        for (int c = 0; c < kNumCategorias; ++c)
            dtoCat[size_t(c)] = double(Extendido(dtoCat[size_t(c)]) + L->FTotDtoCat[size_t(c)]);
        dto = double(Extendido(dto) + L->FTotDto);
    }
}

void ReajustaFijadasConDtoOculto(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas)
{
    for (TDatos_DiarioLinea* L : Lineas) {
        if (!L->FFijado || !totalesOculto(Cab, *L))
            continue;
        auto imp = L->FTotImpCat;
        auto dto = L->FTotDtoCat;
        double total = L->FTotImp, totalDto = L->FTotDto;
        if (L->FTipo == dtlConcepto && L->FTotImpCat[catCoV] == 0) {
            imp[catCoV] = L->FTotImpCDto;
            total = L->FTotImpCDto;
        } else {
            const Extendido neto = Extendido(L->FTotImp) - L->FTotDto;
            const Extendido f = totalesRatio(L->FTotImpCDto, neto);
            for (double& x : imp)
                x = double(x * f);
            for (double& x : dto)
                x = double(x * f);
            total = double(total * f);
            totalDto = double(totalDto * f);
            // Nothing to scale (no amount, or all of it discounted): the
            // kept amount still counts, without categories, as it does
            // without a hidden discount.
            if (neto == 0) {
                total = L->FTotImpCDto;
                totalDto = 0;
            }
        }
        for (int c = 0; c < kNumCategorias; ++c) {
            totalesAjusta(Cab.FTotImpCat[size_t(c)], L->FTotImpCat[size_t(c)], imp[size_t(c)]);
            totalesAjusta(Cab.FTotDtoOCat[size_t(c)], L->FTotDtoCat[size_t(c)], dto[size_t(c)]);
        }
        totalesAjusta(Cab.FTotImp, L->FTotImp, total);
        totalesAjusta(Cab.FTotDtoO, L->FTotDto, totalDto);
        L->FTotImpCat = imp;
        L->FTotDtoCat = dto;
        L->FTotImp = total;
        L->FTotDto = totalDto;
    }
}

void CalculaTotales(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas)
{
    // The amount after discount and the total with taxes are money the
    // customer is charged: both in cents, the total the sum of its parts.
    Cab.FTotImpCDto = double(Extendido(Cab.FTotImp) - Cab.FTotDtoO - Cab.FTotDtoV);
    if (!Cab.FFijado) {
        // From the amount and discounts as stored (3 decimals), so that the
        // amount shown in cents less the discount shown is the base: a
        // stored 327,105 without discount is 327,11 both as amount and as
        // base (327,10496 in cents gave 327,10 beside it).
        const auto guardado = [](double V) { return General::Float_RoundExt(V, kDecimalesGuardados); };
        Cab.FTotImpCDto =
            ImporteCentimos(double(guardado(Cab.FTotImp) - guardado(Cab.FTotDtoO) - guardado(Cab.FTotDtoV)));
        Cab.FTotImpCIva = TotalConImpuestos(Cab.FTotImpCDto, Cab.FPtjIva, Cab.FPtjRec, Cab.FPtjRet);
        return;
    }
    // A fixed total: its base is the total without its taxes, in cents, and
    // everything scales by the base over the amount after discount, so that
    // the amounts less the discounts are the base to the cent: a document
    // without discount shows its amount as its base (scaled by the total
    // over the unrounded total, 100 at 21 % left an amount of 82,6446,
    // shown 82,65 beside a base of 82,64 and a discount of 0,01 that no one
    // gave).
    Cab.FTotImpCIva = ImporteCentimos(Cab.FTotImpCIva);
    const Extendido w =
        (1.0L + Extendido(PtjImpuestosTotal(Cab.FPtjIva, Cab.FPtjRec, Cab.FPtjRet)) / 100.0L) * Cab.FTotImpCDto;
    const Extendido base = ImporteCentimos(double(Cab.FTotImpCDto * totalesRatio(Cab.FTotImpCIva, w)));
    const Extendido f = totalesRatio(base, Cab.FTotImpCDto);
    auto escala = [f](double& x) { x = double(x * f); };
    for (int c = 0; c < kNumCategorias; ++c) {
        escala(Cab.FTotImpCat[size_t(c)]);
        escala(Cab.FTotDtoOCat[size_t(c)]);
        escala(Cab.FTotDtoVCat[size_t(c)]);
    }
    escala(Cab.FTotImp);
    escala(Cab.FTotDtoO);
    escala(Cab.FTotDtoV);
    escala(Cab.FTotImpCDto);
    Cab.FTotImpCDto = ImporteCentimos(Cab.FTotImpCDto);
    for (TDatos_DiarioLinea* L : Lineas) {
        if (L->FFijado || L->FNoCalcular)
            throw EMessageAbort(QStringLiteral("No puede poner un importe fijo para todo el presupuesto y al "
                                               "mismo tiempo un importe fijo a una linea"));
        for (int c = 0; c < kNumCategorias; ++c) {
            escala(L->FTotImpCat[size_t(c)]);
            escala(L->FTotDtoCat[size_t(c)]);
        }
        escala(L->FTotImp);
        escala(L->FTotDto);
        escala(L->FTotImpCDto);
    }
}

void CalculaImportesYTotales(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas)
{
    ReajustaFijadasSinDtoOculto(Cab, Lineas);
    CalculaDescuentos(Cab, Lineas);
    ReajustaFijadasConDtoOculto(Cab, Lineas);
    CalculaTotales(Cab, Lineas);
}

void CategoriasComoSeGuardan(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas)
{
    const auto guarda = [](std::array<double, kNumCategorias>& Cat, double Total) {
        const std::vector<long double> exactos(Cat.begin(), Cat.end());
        if (const auto r = GuardadasQueSuman(exactos, Total))
            std::copy(r->begin(), r->end(), Cat.begin());
    };
    for (TDatos_DiarioLinea* L : Lineas) {
        guarda(L->FTotImpCat, L->FTotImp);
        guarda(L->FTotDtoCat, L->FTotDto);
    }
    guarda(Cab.FTotImpCat, Cab.FTotImp);
    guarda(Cab.FTotDtoOCat, Cab.FTotDtoO);
    guarda(Cab.FTotDtoVCat, Cab.FTotDtoV);
}

} // namespace talvex::DiarioPresupuestos_Edit_Calcular
