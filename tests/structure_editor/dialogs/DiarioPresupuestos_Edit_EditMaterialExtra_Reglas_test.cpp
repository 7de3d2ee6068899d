// The extra material dialog's amounts, visibility by kind and masters, as tables.
#include "documents/Documento_Materiales.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;

// No dialog is opened here: three plain functions are called with values. Cifras turns an item
// into the figures to show, Visibles says which optional boxes a kind has, and MaestroDe gives the
// master table for a kind.
TEST(EditMaterialExtraReglas, AmountWithProfitVisibilityAndMasters)
{
    namespace M = DiarioPresupuestos_Edit_EditMaterialExtra;
    TDatos_MaterialesExtra_Item i;
    i.Unidades = 2;
    i.CalcMedida = 1.5;
    i.CalcCoste = 10;
    i.CalcDto1 = 10;
    i.CalcDto2 = 10;
    // 10 × 0,9 × 0,9 × 1,2 = 9,72, no discounts shown.
    M::TCifras c = M::Cifras(i, true, 20);
    EXPECT_NEAR(c.Coste, 9.72, 1e-9);
    // The profit price already has both discounts inside, so they come back as 0 and cannot be
    // applied a second time.
    EXPECT_EQ(c.Dto1, 0);
    EXPECT_EQ(c.Dto2, 0);
    // Without profit: the supplier's cost and discounts; 8,1 × 2 × 1,5 = 24,3.
    c = M::Cifras(i, false, 20);
    EXPECT_EQ(c.Coste, 10);
    EXPECT_EQ(c.Dto1, 10);
    // The unit cost stays at 10 before discounts; only the total takes them off.
    EXPECT_NEAR(c.CosteTot, 24.3, 1e-9);

    struct Caso {
        Datos::TDatosMaterialExtra_Tipo Tipo;
        bool Micro, Acabado, Medida2;
        const char* Tabla;
    };
    const Caso casos[] = {
        {Datos::dmetMaterialLibre, false, false, true, "MATELIBR"},
        {Datos::dmetPerfil, false, true, false, "PERFILES"},
        {Datos::dmetAccesorio, true, false, false, "ACCESORI"},
        {Datos::dmetVidrio, false, false, true, "VIDRIOS"},
        {Datos::dmetPanel, false, false, true, "PANELES"},
        {Datos::dmetCajon, false, false, true, "CAJONES"},
    };
    for (const Caso& k : casos) {
        const M::TVisibles v = M::Visibles(k.Tipo);
        EXPECT_EQ(v.Microventilacion, k.Micro);
        EXPECT_EQ(v.TipoAcabado, k.Acabado);
        EXPECT_EQ(v.Medida2, k.Medida2);
        // MaestroDe returns a pointer, so null is ruled out before Tabla is read through it.
        ASSERT_NE(M::MaestroDe(k.Tipo), nullptr);
        EXPECT_STREQ(M::MaestroDe(k.Tipo)->Tabla, k.Tabla);
    }
    // An unknown kind has no master, so a caller must allow for null.
    EXPECT_EQ(M::MaestroDe(Datos::dmetUnknow), nullptr);
}
