#pragma once
// What the header and line breakdowns share: the values derived from cost,
// amount and discount per row, and the fold of a hidden value into two rows.
// A family is N rows then its total at index N.
#include "documents/Documento_Categorias.h"

#include "foundation/general/General_Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace talvex {
class TDatos_DiarioCabecera;
class TDatos_DiarioLinea;
class TDatos_DiarioCostesEImportesCabecera;
class TDatos_DiarioCostesEImportesLinea;
} // namespace talvex

namespace talvex::DocumentoDesglose {

// The display texts of the breakdowns (language texts of sets 8 and 12).
void DesgloseTextosCabecera(TDatos_DiarioCostesEImportesCabecera& D, const TDatos_DiarioCabecera& Cab,
                            bool ParaCliente);
void DesgloseTextosLinea(TDatos_DiarioCostesEImportesLinea& D, const TDatos_DiarioCabecera& Cab,
                         const TDatos_DiarioLinea& Lin, bool ParaCliente);

template <std::size_t N>
using TFamilia = std::array<double, N + 1>;

// Adds Signo x one family of a record (its 22 categories Cat and its total)
// into the rows of F: PrP .. CoV and NoC to their own rows, the visible trim
// and offers to rows DpV and OfV. The hidden trim and offers are folded into
// the profile and accessory rows for the customer (Documento's fold keeps
// them inside the rows when both are 0), else added to rows DpO and OfO.
template <std::size_t N>
void DesgloseSumaFamilia(TFamilia<N>& F, const std::array<double, Documento::kNumCategorias>& Cat, double Total,
                         double Signo, bool ParaCliente, int DpV, int OfV, int DpO, int OfO)
{
    using namespace Documento;
    auto suma = [&F](int Fila, long double V) { F[std::size_t(Fila)] = double(F[std::size_t(Fila)] + V); };
    for (int k = 0; k <= catNoC; ++k)
        suma(k, Signo * Cat[std::size_t(k)]);
    suma(DpV, Signo * Cat[catDpV]);
    suma(OfV, Signo * Cat[catOfV]);
    suma(int(N), Signo * Total);
    const double dpO = Signo * Cat[catDpO], ofO = Signo * Cat[catOfO];
    if (ParaCliente) {
        DiarioPresupuestos_Edit_Calcular::PliegaEnCategorias(dpO, F[catPrP], F[catPer]);
        DiarioPresupuestos_Edit_Calcular::PliegaEnCategorias(ofO, F[catPrA], F[catAcc]);
    } else {
        suma(DpO, dpO);
        suma(OfO, ofO);
    }
}

// The rows of a family kept as the tables keep figures (3 decimals),
// apportioned in thousandths so that they add up to its total as kept
// (GuardadasQueSuman): a row formed in the breakdown (a fold, a discount
// taken off, a value per unit) prints so that its column adds up to the
// total beside it. The total stays; rows that cannot make it up stay too.
template <std::size_t N>
void DesgloseFilasQueSuman(TFamilia<N>& F)
{
    const std::vector<long double> exactos(F.begin(), F.begin() + N);
    if (const auto r = DiarioPresupuestos_Edit_Calcular::GuardadasQueSuman(exactos, F[N]))
        std::copy(r->begin(), r->end(), F.begin());
}

// The same for a family whose total is a figure as the tables keep it (a
// stored record's); one at full precision (a record just calculated) adds
// up as it is.
template <std::size_t N>
void DesgloseFilasQueSumanGuardadas(TFamilia<N>& F)
{
    const double total = F[N];
    if (std::fabs(total - General::Float_Round(total, DiarioPresupuestos_Edit_Calcular::kDecimalesGuardados)) < 1e-6)
        DesgloseFilasQueSuman<N>(F);
}

// Prices with taxes (IMPRISIVA, the customer view): the factor that takes a
// document's amounts to their share of its total with taxes, the total over
// the amount after discounts as stored (3 decimals), so that the amounts
// after discounts with their taxes make up the total to the cent, as the
// base with its taxes in cents does. (1 + the taxes) when there is no
// amount to share the total.
double DesgloseFactorImpuestos(const TDatos_DiarioCabecera& Cab);

// The rows of a family times F, kept in thousandths as the tables keep
// figures, the total too, so that they still add up to it. Given a Total
// (a share apportioned among records, in thousandths), the rows are taken
// to it instead: each times the total given over the family's own.
template <std::size_t N>
void DesgloseEscala(TFamilia<N>& F, double Factor, std::optional<double> Total = std::nullopt)
{
    const long double f = Total && F[N] != 0 ? (long double)*Total / F[N] : (long double)Factor;
    for (double& v : F)
        v = double((long double)v * f);
    F[N] = Total ? *Total : General::Float_Round(F[N], DiarioPresupuestos_Edit_Calcular::kDecimalesGuardados);
    DesgloseFilasQueSuman<N>(F);
}

inline double DesglosePorcentaje(long double Parte, long double Base)
{
    return Base == 0 ? 0 : double(Parte * 100.0L / Base);
}

// Profit, amount after discount, profit after discount and the three
// percentages of every row and of the total. Row NoC has no cost: no profit
// of its own, and its amount stays out of the total profit.
template <std::size_t N>
void DesgloseDerivados(int NoC, const TFamilia<N>& Coste, const TFamilia<N>& Importe, const TFamilia<N>& Descuento,
                       TFamilia<N>& Beneficio, TFamilia<N>& ImporteC, TFamilia<N>& BeneficioC, TFamilia<N>& PtjBen,
                       TFamilia<N>& PtjDto, TFamilia<N>& PtjBenC)
{
    for (std::size_t k = 0; k <= N; ++k)
        ImporteC[k] = double((long double)Importe[k] - Descuento[k]);
    const std::size_t noc = std::size_t(NoC);
    for (std::size_t k = 0; k < N; ++k) {
        Beneficio[k] = k == noc ? 0 : double((long double)Importe[k] - Coste[k]);
        BeneficioC[k] = k == noc ? 0 : double((long double)ImporteC[k] - Coste[k]);
    }
    Beneficio[N] = double((long double)Importe[N] - Importe[noc] - Coste[N]);
    BeneficioC[N] = double((long double)ImporteC[N] - ImporteC[noc] - Coste[N]);
    for (std::size_t k = 0; k <= N; ++k) {
        PtjBen[k] = k == noc ? 0 : DesglosePorcentaje(Beneficio[k], Coste[k]);
        PtjDto[k] = DesglosePorcentaje(Descuento[k], Importe[k]);
        PtjBenC[k] = k == noc ? 0 : DesglosePorcentaje(BeneficioC[k], Coste[k]);
    }
}

} // namespace talvex::DocumentoDesglose
