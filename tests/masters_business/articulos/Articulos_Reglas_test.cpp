// The rules of the article masters as tables: which charging parameters a
// free material's unit keeps and shows, and which accessories the record
// form refuses to change.
#include "foundation/enums/Enums_Accessories.h"
#include "masters_business/articulos/Articulos_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Articulos;

TEST(ArticulosReglas, EachUnitKeepsAndShowsItsOwnChargingParameters)
{
    using namespace Datos;
    struct Caso {
        int unidad;
        TParametros aplican;     // {MedBarra, CosteMMin, CosteMulX, CosteMulY}
        TParametros sinCostes;   // shown without the right to see costs
    };
    const Caso casos[] = {
        {dauMetros, {true, true, true, false}, {true, false, false, false}},
        {dauMetrosCuadrados, {false, true, true, true}, {false, false, false, false}},
        {dauUnidades, {}, {}},
        {dauUnidadesFracionales, {}, {}},
        {dauKilos, {}, {}},
        {dauLitros, {}, {}},
        // An unknown unit keeps nothing.
        {dauUnknow, {}, {}},
        {9, {}, {}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(MaterialLibre_Parametros(c.unidad), c.aplican) << c.unidad;
        EXPECT_EQ(MaterialLibre_Visibles(c.unidad, true), c.aplican) << c.unidad;
        EXPECT_EQ(MaterialLibre_Visibles(c.unidad, false), c.sinCostes) << c.unidad;
    }
}

TEST(ArticulosReglas, OnlyChangingTheCatalogueSuppliersAccessoriesIsRefused)
{
    using namespace General;
    const struct {
        TRecordEditMode modo;
        const char* proveedor;
        bool rehusado;
    } casos[] = {
        {rem_Edit, "000000001", true},
        {rem_Edit, "000000001 ", true},
        {rem_Show, "000000001", false},
        {rem_Add, "000000001", false},
        {rem_Edit, "000000004", false},
        {rem_Edit, "1", false},
        {rem_Edit, "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Accesorio_Protegido(c.modo, QString::fromUtf8(c.proveedor)), c.rehusado)
            << int(c.modo) << " '" << c.proveedor << "'";
    EXPECT_EQ(kMensajeProtegido, QStringLiteral("No puede modificar un accesorio de KORVA"));
}
