// The hidden concept dialog's amount and control-state rules, as tables.
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;

// The amount is cost plus percentage, 10 + 10 × 25 / 100 = 12.5; with the flag off the 25 is
// ignored.
TEST(EditConceptoReglas, AmountWithProfitAndStates)
{
    namespace C = DiarioPresupuestos_Edit_EditConcepto;
    // 10 with 25 % profit: 12,5.
    EXPECT_DOUBLE_EQ(C::CifraUnitaria(10, true, 25), 12.5);
    EXPECT_DOUBLE_EQ(C::CifraUnitaria(10, false, 25), 10);

    struct Caso {
        General::TRecordEditMode Modo;
        bool Incluir, Fijado, CalcOk;
        bool Escribe, EscribeFijables, Boton;
        C::TColorCalculo Fijables, Calculados;
    };
    // In the second row the lock's colour wins over the failed calculation for the lockable boxes,
    // while the calculated ones still show it. The third row shows that including profit disables
    // the lock button and keeps those boxes read-only even when adding.
    const Caso casos[] = {
        {General::rem_Edit, false, false, true, true, false, true, C::ccCalcOk, C::ccCalcOk},
        {General::rem_Edit, false, true, false, true, true, true, C::ccFijado, C::ccCalcMal},
        {General::rem_Add, true, false, true, true, false, false, C::ccCalcOk, C::ccCalcOk},
        {General::rem_Show, false, true, true, false, false, false, C::ccFijado, C::ccCalcOk},
    };
    for (const Caso& k : casos) {
        // The second argument is true in all the rows, so the table says nothing about false.
        const C::TEstados e = C::Estados(k.Modo, true, k.Incluir, k.Fijado, k.CalcOk);
        EXPECT_EQ(e.Escribe, k.Escribe);
        EXPECT_EQ(e.EscribeFijables, k.EscribeFijables);
        EXPECT_EQ(e.BotonFijado, k.Boton);
        EXPECT_EQ(e.FijadoPulsado, k.Fijado);
        EXPECT_EQ(e.VerCoste, !k.Incluir);
        EXPECT_EQ(e.ColorFijables, k.Fijables);
        EXPECT_EQ(e.ColorCalculados, k.Calculados);
        EXPECT_EQ(e.LabCalcTotal, k.Incluir ? "= Importe total" : "= Coste total");
    }
}
