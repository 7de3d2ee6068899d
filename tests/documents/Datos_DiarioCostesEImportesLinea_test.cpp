#include "documents/Datos_DiarioCostesEImportesLinea.h"

#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Documento;

namespace {

using TDesgloseLin = TDatos_DiarioCostesEImportesLinea;

} // namespace

TEST(DiarioCostesEImportesLinea, UnitValuesAndTrimShareByView)
{
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Albaranes;
    TDatos_DiarioLinea l;
    l.FTotCosCat[catPer] = 100;
    l.FTotCosCat[catDpO] = 12;
    l.FTotCos = 112;
    l.FTotImpCat[catPer] = 100;
    l.FTotImp = 100;
    l.FCantidad = 4;
    TDesgloseLin interna, cliente;
    interna.Load(c, l, false);
    cliente.Load(c, l, true);
    EXPECT_DOUBLE_EQ(interna.FCosteU[catPer], 25);
    EXPECT_DOUBLE_EQ(interna.FCoste[TDesgloseLin::kDpt], 12);
    EXPECT_DOUBLE_EQ(cliente.FCoste[catPer], 112);
    EXPECT_EQ(cliente.FCoste[TDesgloseLin::kDpt], 0);
    EXPECT_DOUBLE_EQ(cliente.FCosteU[TDesgloseLin::kTotal], 28);
    EXPECT_DOUBLE_EQ(cliente.FImporteU[catPer], 25);
    l.FCantidad = 0;
    interna.Load(c, l, false);
    EXPECT_EQ(interna.FCosteU[catPer], 0);
    EXPECT_EQ(interna.FImporteCU[TDesgloseLin::kTotal], 0);
    // The header mode decides: a line mode counts only when the header leaves
    // discounts to the lines.
    c.FPtjDtoQueC = dpdqcUnicoVisible;
    l.FPtjDtoQueL = dpdqlUnicoOculto;
    l.FTotDtoCat[catPer] = l.FTotDto = 10;
    cliente.Load(c, l, true);
    EXPECT_EQ(cliente.FPtjDtoQueL, dpdqlSinDescuento);
    EXPECT_DOUBLE_EQ(cliente.FDescuento[catPer], 10);
}

// Every money column a printout shows at 3 decimals adds up to its total as
// shown, the values per unit too: a line of 3 units with profiles, glass
// and labour costing 1 each (amounts 1,3, a visible discount of 0,13 each)
// is 0,333... a unit in each row, 0,333 three times beside a total of 1,000
// when each row is rounded by itself; kept in thousandths, the rows are
// 0,334 + 0,333 + 0,333. Per unit: amount 1,3 / 3 = 0,4333... (total 1,300),
// after discount 1,17 / 3 = 0,39 (total 1,170).
TEST(DiarioCostesEImportesLinea, EveryMoneyColumnAddsUpToItsTotalAsShown)
{
    namespace Calc = talvex::DiarioPresupuestos_Edit_Calcular;
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Presupuestos;
    c.FPtjDtoQueC = dpdqcUnicoVisible;
    TDatos_DiarioLinea l;
    for (TCategoria k : {catPer, catVid, catEla}) {
        l.FTotCosCat[k] = 1;
        l.FTotImpCat[k] = 1.3;
        l.FTotDtoCat[k] = 0.13;
    }
    l.FTotCos = 3;
    l.FTotImp = 3.9;
    l.FTotDto = 0.39;
    l.FTotImpCDto = 3.51;
    l.FCantidad = 3;
    const auto mil = [](double v) { return std::llround(Calc::CifraMostrada(v, 3) * 1000); };
    for (bool cliente : {false, true}) {
        SCOPED_TRACE(cliente ? "customer" : "internal");
        TDesgloseLin d;
        d.Load(c, l, cliente);
        const struct {
            const char* Nombre;
            const TDesgloseLin::TFamilia& F;
        } columnas[] = {{"cost", d.FCoste},         {"profit", d.FBeneficio},      {"amount", d.FImporte},
                        {"discount", d.FDescuento}, {"after discount", d.FImporteC}, {"profit after", d.FBeneficioC},
                        {"cost a unit", d.FCosteU}, {"amount a unit", d.FImporteU}, {"after discount a unit", d.FImporteCU}};
        for (const auto& k : columnas) {
            long long filas = 0;
            for (int f = 0; f < TDesgloseLin::kTotal; ++f)
                filas += mil(k.F[size_t(f)]);
            EXPECT_EQ(filas, mil(k.F[TDesgloseLin::kTotal])) << k.Nombre;
        }
        EXPECT_EQ(mil(d.FCosteU[TDesgloseLin::kTotal]), 1000);
        EXPECT_EQ(mil(d.FCosteU[catPer]), 334);
        EXPECT_EQ(mil(d.FCosteU[catVid]), 333);
        EXPECT_EQ(mil(d.FImporteU[TDesgloseLin::kTotal]), 1300);
        EXPECT_EQ(mil(d.FImporteCU[TDesgloseLin::kTotal]), 1170);
    }
}
