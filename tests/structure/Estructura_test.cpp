/*
 * Checks the state a structure holds around its calculation: defaults, module access, options and
 * copies. Most option tests first call simulaCalculo, which writes results by hand, then use a
 * setter and look at what is left. A change can keep the results, drop only the costs, or drop the
 * cut list and the costs together. New structures take option values from the global
 * ValoresDefectoEstructura, so a test that alters it must put it back.
 */
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;

namespace {

// Fills the calculated state as a calculation and a costing would.
void simulaCalculo(TEstructura& est)
{
    // Sets the flags and totals directly, without running a calculation. MetrosSelladoExt belongs
    // to the cut list and the Presup figures to the costing, so a test can see which part was
    // dropped.
    TEstructuraCalculados& c = est.CalculadosEscribe();
    c.CalcOk = c.CalcPresupOk = true;
    c.MetrosSelladoExt = 4;
    c.PresupCosteVid = 10;
    c.PresupCosteCaj = 3;
    // Each result list gets exactly one line, so a count of 1 means kept and 0 means discarded.
    est.DesPerfiles().Add("P", dpc45, dpc45, dptaNormal, 900, false, 2, "AL", "S", "R", "PR", 5, 1, 2, false);
    est.DesAccesorios().Add("A", false, false, 4, "AL", "", "R", "PR", 1, 0, 0, false);
    TEstructuraDesPanel v;
    v.DesPanelTipo = dedp_Vidrio;
    v.PanelCodigo = "V";
    v.Cantidad = 1;
    v.Presup_Panel_M2 = 0.5;
    v.Presup_Barro_Acabado = "X";
    v.Presup_Proveedor = "PR";
    est.DesPaneles().Add(v, false);
    est.DesCajones().Add("C", 1000, 180, 1000, 1200, 1, 0.4, "R", "PR", 3, 0, 0, false);
    // Each list has its own cost flag besides CalcPresupOk, and a cost reset has to turn off all
    // five.
    est.DesPerfiles().SetPresupOk(true);
    est.DesAccesorios().SetPresupOk(true);
    est.DesPaneles().SetPresupOk(true);
    est.DesCajones().SetPresupOk(true);
    // The profile itself is content and must outlive a discard, while its measure of 980 is a
    // calculated value and must go back to 0.
    est.Perfiles1().Add(0, 0, 5, "D", dpuPriDivisor, "", dpc0, dpc0, false, false, dptaNormal, false, false);
    est.Perfiles1().SetEtoCalcMedMedida(0, 0, 5, 980);
}

} // namespace

TEST(Estructura, EstructuraNueva)
{
    // The global defaults are saved, changed just for the constructor and restored before the
    // first check, so a failure cannot leak them into other tests. That est still shows the
    // changed values proves they were copied when it was built.
    const TEstructuraValoresDefecto guardados = ValoresDefectoEstructura;
    ValoresDefectoEstructura.Vidrio = "4-12-4";
    ValoresDefectoEstructura.Calidad = deca_Alta;
    TEstructura est;
    ValoresDefectoEstructura = guardados;

    EXPECT_EQ(est.Ancho(), 1000);
    EXPECT_EQ(est.Alto(), 1000);
    EXPECT_EQ(est.ModulosCount(), 1);
    EXPECT_EQ(est.ElementoPrimero(), 0);
    // Even an empty structure has two elements: the modules' element at 0 and, as its only child,
    // a gap that fills the single module.
    EXPECT_EQ(est.Elementos().Count(), 2);
    EXPECT_EQ(est.Elementos().Items(1)->Tipo, deetHueco);
    EXPECT_EQ(est.Elementos().Items(1)->ParentE, 0);
    EXPECT_EQ(est.Elementos().Items(0)->Childs, std::vector<int>{1});
    EXPECT_FALSE(est.CalcOk());
    EXPECT_EQ(est.Vidrio(), "4-12-4");
    EXPECT_EQ(est.Calidad(), deca_Alta);
    EXPECT_EQ(est.Junquillos(), dejRectoCliparH0V90);
    EXPECT_EQ(est.Sellado(), desGoma);
    EXPECT_EQ(est.JuntaCentral(), dejcConAngulo);
    EXPECT_EQ(est.TipoCierre(), dece_ConCerradura);
    EXPECT_EQ(est.Canal16(), dec16_IncluirDeAtornillar);
    EXPECT_EQ(est.VidrioCantos(), devcNormales);
    EXPECT_EQ(est.MetrosSelladoExtQue(), dmolTodos);
    // Counts are not negative, so a sum of 0 means that each of the six lists is empty.
    EXPECT_EQ(est.Perfiles1().Count() + est.Perfiles2().Count() + est.Accesorios().Count() +
                  est.Paneles().Count() + est.Cajones().Count() + est.Cotas().Count(),
              0);
    EXPECT_TRUE(est.ModulosTapajuntasAbajo());
    EXPECT_TRUE(est.ModulosPrecercoAbajo());
}

TEST(Estructura, ClearVuelveAUnHuecoConOpcionesPorDefecto)
{
    TEstructura est;
    est.SetModulos(3, {true, true}, false, true, false, true, true,
                   {modulo(800, 1200), modulo(800, 1200), modulo(800, 1200)});
    est.SetSerie("S1");
    est.SetVidrioInc(4);
    est.SetCalidad(deca_Alta);
    // The width is the sum of the modules, 3 x 800 = 2400, while the height stays that of the
    // equal modules, 1200.
    EXPECT_EQ(est.Ancho(), 2400);
    EXPECT_EQ(est.Alto(), 1200);
    // SetModulos keeps the series and the options.
    est.SetModulos(1, {}, false, false, true, false, true, {modulo(500, 500)});
    EXPECT_EQ(est.Serie(), "S1");
    EXPECT_EQ(est.Calidad(), deca_Alta);

    // Unlike SetModulos, Clear also drops the series and the options: quality returns to the
    // current global default and the glass increment to 0, and the backup is emptied.
    est.Clear();
    EXPECT_EQ(est.Ancho(), 1000);
    EXPECT_EQ(est.Alto(), 1000);
    EXPECT_EQ(est.ModulosCount(), 1);
    EXPECT_EQ(est.Elementos().Count(), 2);
    EXPECT_EQ(est.Serie(), "");
    EXPECT_EQ(est.VidrioInc(), 0);
    EXPECT_EQ(est.Calidad(), ValoresDefectoEstructura.Calidad);
    EXPECT_TRUE(est.Backup().isEmpty());
}

TEST(Estructura, AccesoAModulosFueraDeRango)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(600, 900), modulo(600, 900)});
    // With two modules the valid indexes are 0 and 1. An index on either side gives null, so a
    // caller must test the pointer before using it.
    EXPECT_EQ(est.Modulos(-1), nullptr);
    EXPECT_EQ(est.Modulos(2), nullptr);
    ASSERT_NE(est.Modulos(1), nullptr);
    EXPECT_TRUE(est.ModulosDivisoresHay(0));
    EXPECT_FALSE(est.ModulosDivisoresHay(1)); // only ModulosCount - 1 gaps
    EXPECT_FALSE(est.ModulosDivisoresHay(-1));
}

TEST(Estructura, SerieNoInvalidaNada)
{
    TEstructura est;
    simulaCalculo(est);
    // The first call changes the series and the second repeats it; neither may touch the results,
    // since both flags are checked afterwards.
    est.SetSerie("S");
    est.SetSerie("S");
    EXPECT_TRUE(est.CalcOk());
    EXPECT_TRUE(est.CalcPresupOk());
}

TEST(Estructura, CantosSoloInvalidanElCoste)
{
    TEstructura est;
    simulaCalculo(est);
    // Edge finish affects the price but not the cut list, so CalcOk stays true while the costing
    // is dropped.
    est.SetVidrioCantos(devcPulidos);
    EXPECT_TRUE(est.CalcOk());
    EXPECT_FALSE(est.CalcPresupOk());
    EXPECT_EQ(est.Calculados().PresupCosteVid, 0);
    EXPECT_EQ(est.Calculados().PresupCosteCaj, 0);
    EXPECT_EQ(est.Calculados().MetrosSelladoExt, 4);
    // The lines survive with their codes and quantities; only their Presup fields are emptied or
    // zeroed. Removing the lines here would force a new calculation for a mere price change.
    ASSERT_EQ(est.DesPerfiles().Count(), 1);
    EXPECT_EQ(est.DesPerfiles().Items(0)->Cantidad, 2);
    EXPECT_TRUE(est.DesPerfiles().Items(0)->Presup_Acabado.isEmpty());
    EXPECT_EQ(est.DesPerfiles().Items(0)->Presup_ProvCoste, 0);
    EXPECT_TRUE(est.DesAccesorios().Items(0)->Presup_Reagrupa.isEmpty());
    EXPECT_EQ(est.DesAccesorios().Items(0)->Unidades, 4);
    EXPECT_EQ(est.DesPaneles().Items(0)->Presup_Panel_M2, 0);
    EXPECT_TRUE(est.DesPaneles().Items(0)->Presup_Barro_Acabado.isEmpty());
    EXPECT_TRUE(est.DesPaneles().Items(0)->Presup_Proveedor.isEmpty());
    EXPECT_EQ(est.DesPaneles().Items(0)->PanelCodigo, "V");
    EXPECT_EQ(est.DesCajones().Items(0)->Presup_M2, 0);
    EXPECT_EQ(est.DesCajones().Items(0)->Cantidad, 1);
    EXPECT_FALSE(est.DesPerfiles().PresupOk());
    EXPECT_FALSE(est.DesAccesorios().PresupOk());
    EXPECT_FALSE(est.DesPaneles().PresupOk());
    EXPECT_FALSE(est.DesCajones().PresupOk());
}

TEST(Estructura, OpcionesQueDescartanElCalculo)
{
    // Each setter with its current value changes nothing; with another value
    // it discards everything calculated.
    const std::vector<std::pair<const char*, std::function<void(TEstructura&, bool)>>> setters = {
        {"Junquillos", [](TEstructura& e, bool otro) { e.SetJunquillos(otro ? dejRectoClipar45 : e.Junquillos()); }},
        {"Sellado", [](TEstructura& e, bool otro) { e.SetSellado(otro ? desSilicona : e.Sellado()); }},
        {"JuntaCentral",
         [](TEstructura& e, bool otro) { e.SetJuntaCentral(otro ? dejcSinAngulo : e.JuntaCentral()); }},
        {"TipoCierre", [](TEstructura& e, bool otro) { e.SetTipoCierre(otro ? dece_SinCerradura : e.TipoCierre()); }},
        {"Canal16", [](TEstructura& e, bool otro) { e.SetCanal16(otro ? dec16_NoIncluir : e.Canal16()); }},
        {"Calidad", [](TEstructura& e, bool otro) { e.SetCalidad(otro ? deca_Alta : e.Calidad()); }},
        {"Microventilacion", [](TEstructura& e, bool otro) { e.SetMicroventilacion(otro != e.Microventilacion()); }},
        {"VidrioInc", [](TEstructura& e, bool otro) { e.SetVidrioInc(otro ? 3 : e.VidrioInc()); }},
        {"PanelInc", [](TEstructura& e, bool otro) { e.SetPanelInc(otro ? 3 : e.PanelInc()); }},
        {"Vidrio", [](TEstructura& e, bool otro) { e.SetVidrio(otro ? "OTRO" : e.Vidrio()); }},
        {"MetrosSelladoExtQue",
         [](TEstructura& e, bool otro) { e.SetMetrosSelladoExtQue(otro ? dmolExceptoAbajo : e.MetrosSelladoExtQue()); }},
        {"MetrosRecercadoQue",
         [](TEstructura& e, bool otro) { e.SetMetrosRecercadoQue(otro ? dmolExceptoAbajo : e.MetrosRecercadoQue()); }},
    };
    // The table's other values must differ from the defaults of a new structure; if the default
    // quality were deca_Alta, for example, the second call would change nothing and the test would
    // fail. For Microventilacion, otro != current gives the current value when otro is false and
    // its opposite when true.
    for (const auto& [nombre, set] : setters) {
        // A fresh structure for each setter keeps one discard from hiding that the next setter
        // does nothing.
        TEstructura est;
        simulaCalculo(est);
        set(est, false);
        EXPECT_TRUE(est.CalcOk()) << nombre;
        EXPECT_EQ(est.DesPerfiles().Count(), 1) << nombre;
        set(est, true);
        EXPECT_FALSE(est.CalcOk()) << nombre;
        EXPECT_FALSE(est.CalcPresupOk()) << nombre;
        // The four lists held one line each, so the sum has to fall from 4 to 0.
        EXPECT_EQ(est.DesPerfiles().Count() + est.DesAccesorios().Count() + est.DesPaneles().Count() +
                      est.DesCajones().Count(),
                  0)
            << nombre;
        EXPECT_EQ(est.Calculados().MetrosSelladoExt, 0) << nombre;
        EXPECT_EQ(est.Perfiles1().GetEtoCalcMedMedida(0, 0, 5), 0) << nombre;
        EXPECT_EQ(est.Perfiles1().GetEtoCodigo(0, 0, 5), "D") << nombre; // contents stay
    }
}

TEST(Estructura, SetJunquillosOldNoRefresca)
{
    TEstructura est;
    simulaCalculo(est);
    // This setter stores the new value but leaves the results standing, where SetJunquillos would
    // discard them. A caller that needs fresh results cannot rely on it.
    est.SetJunquillosOld(dejCurvoGrapa45);
    EXPECT_EQ(est.Junquillos(), dejCurvoGrapa45);
    EXPECT_TRUE(est.CalcOk());
}

TEST(Estructura, VidrioPasaALosRellenosDeVidrioNoManuales)
{
    TEstructura est;
    est.SetModulos(3, {true, true}, false, false, true, false, true,
                   {modulo(600, 900), modulo(600, 900), modulo(600, 900)});
    const int v = test::ponElemento(est, 0, 0, deef_Relleno, deetVidrio);
    const int m = test::ponElemento(est, 0, 1, deef_Relleno, deetVidrio);
    const int p = test::ponElemento(est, 0, 2, deef_Relleno, deetPanel);
    // The sixth argument marks a fill as manual. It is true only for the second glass, which must
    // therefore keep its code; the third entry is not manual but is a panel, so the glass code
    // must not reach it either.
    est.Paneles().Add(v, deptVidrio, "V0", "BR", "", false, true, 1, 2, false);
    est.Paneles().Add(m, deptVidrio, "VM", "", "", true, true, 0, 0, false);
    est.Paneles().Add(p, deptPanel, "P0", "", "", false, true, 0, 0, false);
    est.SetVidrio("4-16-4");
    // A position in the panel list is not an element index, so each entry is looked up through
    // IndexOf.
    EXPECT_EQ(est.Paneles().Items(est.Paneles().IndexOf(v))->Codigo, "4-16-4");
    EXPECT_EQ(est.Paneles().Items(est.Paneles().IndexOf(v))->BarrotillosVer, 2); // other fields stay
    EXPECT_EQ(est.Paneles().Items(est.Paneles().IndexOf(m))->Codigo, "VM");
    EXPECT_EQ(est.Paneles().Items(est.Paneles().IndexOf(p))->Codigo, "P0");
}

TEST(Estructura, CopiaIndependiente)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, true, true, false, true, {modulo(600, 900), modulo(600, 900)});
    // The copy is taken before est is edited. If the two shared their element list, the divisor
    // placed next would show up in the copy as well.
    TEstructura copia = est;
    test::ponDivisor(est, 0, 0, 2, true);
    est.CalcularDibujo();
    // Element 2 was a gap when the copy was made. It changes type in est and must remain a gap in
    // the copy, whose dimension list also stays empty.
    EXPECT_NE(est.Elementos().Items(2)->Tipo, copia.Elementos().Items(2)->Tipo);
    EXPECT_EQ(copia.Cotas().Count(), 0);
    EXPECT_EQ(copia.Elementos().Items(2)->Tipo, deetHueco);
}
