#include "documents/Datos_DiarioCostesEImportesLinea.h"

#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"

#include <gtest/gtest.h>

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
