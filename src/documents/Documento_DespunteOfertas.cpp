#include "documents/Documento_DespunteOfertas.h"

#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Numbers.h"

#include <cmath>
#include <utility>
#include <vector>

namespace talvex::DiarioPresupuestos_Edit_Calcular {

using namespace Datos;
using namespace Documento;

namespace {

using Extendido = long double;

// Whole percentage, halves to the even neighbour (the default rounding mode).
long long despunteRedondeo(Extendido x) { return std::llrint(x); }

Extendido despunteRatio(Extendido a, Extendido b) { return b == 0 ? 0 : a / b; }

// The profit factor of a trim or offer category.
Extendido despunteFactorBeneficio(const TDatos_DiarioCabecera& Cab, TClavePtj Par)
{
    const double p = PtjBeneficioTotal(Cab.FPtjBenQue, Cab.PtjBen(Par, 1), Cab.PtjBen(Par, 2),
                                       Cab.PtjBen(ptjUni, 1), Cab.PtjBen(ptjUni, 2));
    return Extendido(p) / 100.0L + 1.0L;
}

bool despunteTomaParte(const TDatos_DiarioLinea& L)
{
    return (L.FTipo == dtlNormal || L.FTipo == dtlMateriales) && !L.FNoCalcular;
}

// The shares of Total kept as the lines table keeps them (3 decimals), so
// that the stored shares add up to the header's stored figure.
std::vector<double> despunteReparte(Extendido Total, const std::vector<Extendido>& Partes)
{
    std::vector<long double> exactos;
    exactos.reserve(Partes.size());
    for (Extendido p : Partes)
        exactos.push_back(Total * p);
    if (auto r = GuardadasQueSuman(exactos, Total))
        return std::move(*r);
    // Nothing to share it (no base), or shares that cannot make it up.
    std::vector<double> r;
    for (long double e : exactos)
        r.push_back(General::Float_Round(double(e), kDecimalesGuardados));
    return r;
}

// Spreads the header's category Cat (cost and amount) over the lines by the
// base each line gets from Base.
template <typename FBase>
void despunteProrratea(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas, TCategoria Cat,
                       FBase Base)
{
    std::vector<TDatos_DiarioLinea*> toman;
    std::vector<Extendido> bases;
    Extendido s = 0;
    for (TDatos_DiarioLinea* L : Lineas)
        if (despunteTomaParte(*L)) {
            toman.push_back(L);
            bases.push_back(Base(*L));
            s += bases.back();
        }
    std::vector<Extendido> partes;
    for (Extendido b : bases)
        partes.push_back(despunteRatio(b, s));
    const std::vector<double> costes = despunteReparte(Cab.FTotCosCat[Cat], partes);
    const std::vector<double> importes = despunteReparte(Cab.FTotImpCat[Cat], partes);
    for (std::size_t i = 0; i < toman.size(); ++i) {
        TDatos_DiarioLinea* L = toman[i];
        L->FTotCosCat[Cat] = costes[i];
        L->FTotCos = double(Extendido(L->FTotCos) + L->FTotCosCat[Cat]);
        const double imp = importes[i];
        L->FTotImpCat[Cat] = imp;
        if (!L->FFijado) {
            L->FTotImp = double(Extendido(L->FTotImp) + imp);
            L->FTotImpCDto = double(Extendido(L->FTotImpCDto) + imp);
        } else if (DatosPtjDescuento_EsOculto(Cab.FPtjDtoQueC, L->FPtjDtoQueL)) {
            // Its kept amount after discount stays; the amount before
            // discount is rescaled to it later.
            L->FTotImp = double(Extendido(L->FTotImp) + imp);
        } else {
            // The line's amount is what the user fixed: the share is inside it.
            Cab.FTotImp = double(Extendido(Cab.FTotImp) - imp);
        }
    }
}

} // namespace

QStringList DespunteExcesivo(const TDatos_DiarioCabecera& Cab, std::span<const TDatos_Optimizacion_Barra> Barras,
                             double PtjBarraExcesiva, double PtjAviso)
{
    QStringList lista;
    if (Cab.FDptPerTip != ddpqPorcentajeFijo)
        return lista;
    long long total = 0, excesivas = 0;
    for (const TDatos_Optimizacion_Barra& b : Barras) {
        if (b.Unidades <= 0)
            continue;
        total += b.Unidades;
        const Extendido w =
            b.Medida == 0 ? 0 : (Extendido(b.MedidaSob) + b.MedidaLibre) * 100.0L / Extendido(b.Medida);
        const long long w0 = despunteRedondeo(w);
        if (w > Cab.FDptPtjMed && Extendido(w0) > PtjBarraExcesiva) {
            excesivas += b.Unidades;
            const QString texto = b.Perfil + QLatin1Char(' ') + b.Acabado + QStringLiteral(", ") +
                                  QString::number(b.Unidades) +
                                  (b.Unidades == 1 ? QStringLiteral(" barra con ") : QStringLiteral(" barras con ")) +
                                  QString::number(w0) + QLatin1Char('%');
            if (!lista.contains(texto))
                lista << texto;
        }
    }
    if (total == 0 || Extendido(despunteRedondeo(Extendido(excesivas) * 100.0L / total)) <= PtjAviso)
        lista.clear();
    return lista;
}

void CargaDespunteYOfertas(TDatos_DiarioCabecera& Cab, double CosteDptOptimizacion, double CosteAhorroOfertas)
{
    Extendido dpt = 0;
    if (Cab.FDptPerTip == ddpqPorcentajeFijo)
        dpt = (Extendido(Cab.FTotCosCat[catPrP]) + Cab.FTotCosCat[catPer]) * Cab.FDptPtjMed / 100.0L;
    else if (Cab.FDptPerTip == ddpqOptimizacion)
        dpt = CosteDptOptimizacion;
    Extendido ofe = Cab.FDptOfeTip == ddoqCalcularlas ? Extendido(CosteAhorroOfertas) : 0;
    // Costs and amounts kept as the tables keep them (3 decimals), as the
    // lines' costs are: the header's totals are the sums of its categories
    // as stored, and the lines' shares add up to them.
    dpt = General::Float_RoundExt(dpt, kDecimalesGuardados);
    ofe = General::Float_RoundExt(ofe, kDecimalesGuardados);

    Cab.FTotCosCat[catDpO] = Cab.FDptPerPro ? double(dpt) : 0;
    Cab.FTotCosCat[catDpV] = Cab.FDptPerPro ? 0 : double(dpt);
    Cab.FTotCosCat[catOfO] = Cab.FDptOfePro ? double(ofe) : 0;
    Cab.FTotCosCat[catOfV] = Cab.FDptOfePro ? 0 : double(ofe);

    const Extendido fDpt = despunteFactorBeneficio(Cab, ptjDpt);
    const Extendido fOfe = despunteFactorBeneficio(Cab, ptjOfe);
    const auto importe = [&Cab](Extendido Factor, TCategoria Cat) {
        return double(General::Float_RoundExt(Factor * Cab.FTotCosCat[Cat], kDecimalesGuardados));
    };
    Cab.FTotImpCat[catDpO] = importe(fDpt, catDpO);
    Cab.FTotImpCat[catDpV] = importe(fDpt, catDpV);
    Cab.FTotImpCat[catOfO] = importe(fOfe, catOfO);
    Cab.FTotImpCat[catOfV] = importe(fOfe, catOfV);

    Extendido cos = Cab.FTotCos, imp = Cab.FTotImp;
    for (TCategoria c : {catDpO, catDpV, catOfO, catOfV}) {
        cos += Cab.FTotCosCat[c];
        imp += Cab.FTotImpCat[c];
    }
    Cab.FTotCos = double(cos);
    Cab.FTotImp = double(imp);
}

void CargaDespunteYOfertas(TDatos_DiarioCabecera& Cab, const TDatos_Optimizacion& Optimizacion,
                           const TDatos_Ofertas& Ofertas)
{
    CargaDespunteYOfertas(Cab, Optimizacion.TotCosteDpt(), Ofertas.CosteAhorroTotal());
}

void ProrrateaDespunteYOfertas(TDatos_DiarioCabecera& Cab, std::span<TDatos_DiarioLinea* const> Lineas)
{
    const bool porImporte = Cab.FDptProImp;
    if (Cab.FDptPerPro && Cab.FTotCosCat[catDpO] != 0)
        despunteProrratea(Cab, Lineas, catDpO, [porImporte](const TDatos_DiarioLinea& L) {
            return porImporte ? Extendido(L.FTotCos) : Extendido(L.FTotCosCat[catPrP]) + L.FTotCosCat[catPer];
        });
    if (Cab.FDptOfePro && Cab.FTotCosCat[catOfO] != 0)
        despunteProrratea(Cab, Lineas, catOfO, [porImporte](const TDatos_DiarioLinea& L) {
            return porImporte ? Extendido(L.FTotCos)
                              : Extendido(L.FTotCosCat[catPrA]) + L.FTotCosCat[catAcc] + L.FTotCosCat[catMic];
        });
}

} // namespace talvex::DiarioPresupuestos_Edit_Calcular
