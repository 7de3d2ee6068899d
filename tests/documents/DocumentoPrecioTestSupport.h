#pragma once
// A document held in memory (header and lines) for the pricing tests: lines
// are given costs, priced with the header's profit and summed into the
// header the way the recalculation does after its line costing.
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Totales.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Numbers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace documentosprecio {

using namespace talvex;
using namespace talvex::Documento;
namespace Calc = talvex::DiarioPresupuestos_Edit_Calcular;

struct DocumentoPrueba {
    TDatos_DiarioCabecera Cab;
    std::vector<std::unique_ptr<TDatos_DiarioLinea>> Propias;
    std::vector<TDatos_DiarioLinea*> Lineas;

    TDatos_DiarioLinea& Linea(Datos::TDatosTipoLinea Tipo)
    {
        Propias.push_back(std::make_unique<TDatos_DiarioLinea>());
        Propias.back()->FTipo = Tipo;
        Propias.back()->FLinea = int(Propias.size());
        Lineas.push_back(Propias.back().get());
        return *Propias.back();
    }

    // Profit on the 17 costed categories, the line amount, the header sums.
    void PreciaLineas()
    {
        for (TDatos_DiarioLinea* l : Lineas) {
            double total = 0;
            for (int c = 0; c <= catCoV; ++c) {
                const TCategoria cat = TCategoria(c);
                const TClavePtj par = Categoria(cat).Ptj;
                const double p = Calc::PtjBeneficioTotal(Cab.FPtjBenQue, Cab.PtjBen(par, 1), Cab.PtjBen(par, 2),
                                                         Cab.PtjBen(ptjUni, 1), Cab.PtjBen(ptjUni, 2));
                l->FTotImpCat[size_t(c)] = Calc::ImporteConBeneficio(l->FTotCosCat[size_t(c)], p);
                total += l->FTotCosCat[size_t(c)];
            }
            l->FTotCos = total;
            Calc::ImporteLinea(Cab, *l);
            Calc::SumaLineaEnCabecera(Cab, *l);
        }
    }
};

// What every priced document must keep: each line's amount less its
// discount is its amount after discount, its categories add up to its amount
// and discount, and the header holds the lines plus its visible trim and
// offers (and the hidden ones no line took).
inline void CompruebaCuadra(const DocumentoPrueba& d)
{
    const double tol = 1e-9;
    double imp = 0, dtoO = 0, dtoV = 0, dpO = 0, ofO = 0;
    for (const TDatos_DiarioLinea* l : d.Lineas) {
        double si = 0, sd = 0;
        for (int c = 0; c < kNumCategorias; ++c) {
            si += l->FTotImpCat[size_t(c)];
            sd += l->FTotDtoCat[size_t(c)];
        }
        EXPECT_NEAR(l->FTotImp - l->FTotDto, l->FTotImpCDto, tol) << "line " << l->FLinea;
        EXPECT_NEAR(si, l->FTotImp, tol) << "line " << l->FLinea;
        EXPECT_NEAR(sd, l->FTotDto, tol) << "line " << l->FLinea;
        imp += l->FTotImp;
        dpO += l->FTotImpCat[catDpO];
        ofO += l->FTotImpCat[catOfO];
        const bool oculto = Datos::DatosPtjDescuento_EsOculto(d.Cab.FPtjDtoQueC, l->FPtjDtoQueL);
        (oculto ? dtoO : dtoV) += l->FTotDto;
    }
    const TDatos_DiarioCabecera& c = d.Cab;
    // Hidden trim or offers no line took a share of stay on the header.
    const double sinRepartir = c.FTotImpCat[catDpO] - dpO + c.FTotImpCat[catOfO] - ofO;
    EXPECT_NEAR(c.FTotImp, imp + c.FTotImpCat[catDpV] + c.FTotImpCat[catOfV] + sinRepartir, tol);
    EXPECT_NEAR(c.FTotDtoO, dtoO + c.FTotDtoOCat[catDpV] + c.FTotDtoOCat[catOfV], tol);
    EXPECT_NEAR(c.FTotDtoV, dtoV + c.FTotDtoVCat[catDpV] + c.FTotDtoVCat[catOfV], tol);
    double si = 0, so = 0, sv = 0;
    for (int k = 0; k < kNumCategorias; ++k) {
        si += c.FTotImpCat[size_t(k)];
        so += c.FTotDtoOCat[size_t(k)];
        sv += c.FTotDtoVCat[size_t(k)];
    }
    EXPECT_NEAR(si, c.FTotImp, tol);
    EXPECT_NEAR(so, c.FTotDtoO, tol);
    EXPECT_NEAR(sv, c.FTotDtoV, tol);
    // The amount after discount is that difference, as the totals are
    // stored (3 decimals), in cents; the total with taxes is in cents and,
    // unless fixed, the base plus its taxes in cents.
    const auto guardado = [](double v) { return General::Float_Round(v, Calc::kDecimalesGuardados); };
    EXPECT_NEAR(c.FTotImpCDto, c.FTotImp - c.FTotDtoO - c.FTotDtoV, 0.0065 + tol);
    EXPECT_EQ(c.FTotImpCDto, Calc::ImporteCentimos(c.FTotImpCDto));
    EXPECT_EQ(c.FTotImpCIva, Calc::ImporteCentimos(c.FTotImpCIva));
    // A fixed total's amounts less its discounts are its base to the cent.
    if (c.FFijado) {
        EXPECT_NEAR(c.FTotImpCDto, c.FTotImp - c.FTotDtoO - c.FTotDtoV, 1e-9);
    }
    if (!c.FFijado) {
        EXPECT_EQ(c.FTotImpCDto,
                  Calc::ImporteCentimos(guardado(c.FTotImp) - guardado(c.FTotDtoO) - guardado(c.FTotDtoV)));
        EXPECT_EQ(c.FTotImpCIva, Calc::TotalConImpuestos(c.FTotImpCDto, c.FPtjIva, c.FPtjRec, c.FPtjRet));
    }
}

} // namespace documentosprecio
