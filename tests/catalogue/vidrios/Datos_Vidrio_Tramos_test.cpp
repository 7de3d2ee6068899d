// Price-step tables: order kept by Add, the seven operations, the step that
// applies to a measure, and the bulk-change modes.
#include "catalogue/vidrios/Datos_VidrioVid.h"

#include <gtest/gtest.h>

namespace VT = Datos_Vidrio_Tramos;

namespace {

// Reduces a table to its thresholds, so a test can state the expected order in one line.
std::vector<double> desdes(const TDatos_Vidrio_CosteTramo_Etos& t)
{
    std::vector<double> r;
    for (const auto& e : t)
        r.push_back(e.Desde);
    return r;
}

} // namespace

TEST(VidrioTramos, AddKeepsThresholdOrderAndEqualThresholdsInInsertionOrder)
{
    TDatos_VidrioVid v;
    // Add returns the position where the step landed. 10 goes to 0 in the empty table, 5 goes in
    // front of it, also at 0, and the second 10 goes behind the first, at 2.
    EXPECT_EQ(v.Coste_Tramos_M_Pulido_Add(10, 1, false), 0);
    EXPECT_EQ(v.Coste_Tramos_M_Pulido_Add(5, 2, false), 0);
    EXPECT_EQ(v.Coste_Tramos_M_Pulido_Add(10, 3, true), 2);
    EXPECT_EQ(desdes(v.Tramos(vtr_M_Pulido)), (std::vector<double>{5, 10, 10}));
    EXPECT_EQ(v.Coste_Tramos_M_Pulido(1)->Valor, 1); // the first 10 stays first
    EXPECT_EQ(v.Coste_Tramos_M_Pulido(2)->Valor, 3);
    // A search gives the first of several equal thresholds, here position 1, and -1 when no step
    // has exactly that threshold; 7 lies between 5 and 10 but matches neither.
    EXPECT_EQ(v.Coste_Tramos_M_Pulido_Index(10), 1);
    EXPECT_EQ(v.Coste_Tramos_M_Pulido_Index(7), -1);
    // The other tables are untouched.
    EXPECT_EQ(v.Coste_Tramos_M2_M2_Count(), 0);
    EXPECT_EQ(v.Coste_Tramos_M_Intercalario_Count(), 0);
}

TEST(VidrioTramos, EditDeleteAndGetRefuseIndexesOutOfRange)
{
    TDatos_VidrioVid v;
    v.Coste_Tramos_M2_M_Add(1, 5, true);
    v.Coste_Tramos_M2_M_Add(2, 6, true);
    EXPECT_FALSE(v.Coste_Tramos_M2_M_Edit(2, 99, false)); // index equal to the count
    EXPECT_FALSE(v.Coste_Tramos_M2_M_Edit(-1, 99, false));
    EXPECT_EQ(v.Coste_Tramos_M2_M_Get(2), nullptr);
    EXPECT_EQ(v.Coste_Tramos_M2_M_Get(-1), nullptr);
    EXPECT_EQ(v.Tramos(vtr_M2_M), (TDatos_Vidrio_CosteTramo_Etos{{1, 5, true}, {2, 6, true}}));

    // Edit changes the value and its kind but not the threshold, so the order of the table cannot
    // be upset by it.
    EXPECT_TRUE(v.Coste_Tramos_M2_M_Edit(1, 7.5, false));
    EXPECT_EQ(*v.Coste_Tramos_M2_M_Get(1), (TDatos_Vidrio_CosteTramo_Eto{2, 7.5, false})); // threshold kept
    EXPECT_FALSE(v.Coste_Tramos_M2_M_Delete(2));
    // Once the first step is gone, the edited one moves from index 1 to 0.
    EXPECT_TRUE(v.Coste_Tramos_M2_M_Delete(0));
    EXPECT_EQ(v.Tramos(vtr_M2_M), (TDatos_Vidrio_CosteTramo_Etos{{2, 7.5, false}}));
    v.Coste_Tramos_M2_M_Clear();
    EXPECT_EQ(v.Coste_Tramos_M2_M_Count(), 0);
}

TEST(VidrioTramos, TheLastApplicableStepWins)
{
    // Added out of order, the steps end up at thresholds 0, 2, 3 and 4.
    TDatos_Vidrio_CosteTramo_Etos t;
    VT::Add(t, 4, 5, true);
    VT::Add(t, 2, 10, true);
    VT::Add(t, 3, 0, true);   // no value: never applies
    VT::Add(t, 0, 50, false); // no threshold: never applies
    struct Caso {
        double medida;
        double valor; // 0: none applies
    };
    // A step applies from its threshold on, the threshold included. Measure 3 reaches the step at
    // 3, but its value is 0, so the one at 2 still gives 10. For 1.5 just the step at 0 is
    // reached, and that never applies.
    for (const Caso& c : {Caso{1.5, 0}, Caso{2, 10}, Caso{3, 10}, Caso{3.99, 10}, Caso{4, 5}, Caso{100, 5}}) {
        const TDatos_Vidrio_CosteTramo_Eto* e = VT::Aplicable(t, c.medida);
        if (c.valor == 0) {
            EXPECT_EQ(e, nullptr) << c.medida;
        } else {
            ASSERT_NE(e, nullptr) << c.medida;
            EXPECT_EQ(e->Valor, c.valor) << c.medida;
        }
    }
    // Of equal thresholds the later one wins.
    VT::Add(t, 4, 7, false);
    EXPECT_EQ(VT::Aplicable(t, 4)->Valor, 7);
    EXPECT_FALSE(VT::Aplicable(t, 4)->EsPorcentaje);
}

TEST(VidrioTramos, BulkChangeModes)
{
    struct Caso {
        double actual, valor;
        int como;
        double esperado;
    };
    // Mode 2 adds a percentage (50 plus 10 % is 55), mode 1 adds an amount (50 - 5 is 45) and mode
    // 0 puts the new value (60). A mode outside these gives 0, as the cases with 3 and -1 show.
    for (const Caso& c : {Caso{50, 10, 2, 55}, Caso{0, 10, 2, 0}, Caso{50, -5, 1, 45}, Caso{50, 60, 0, 60},
                          Caso{20, -10, 2, 18}, Caso{50, 60, 3, 0}, Caso{50, 60, -1, 0}})
        EXPECT_DOUBLE_EQ(VT::CambiaValor(c.actual, c.valor, c.como), c.esperado)
            << c.actual << " " << c.valor << " " << c.como;
}
