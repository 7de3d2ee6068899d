// The reference window calculated and costed: its eight totals with the
// supplier's 10 % + 5 % discounts (net factor 0.855), worked out by hand from
// the cut list of the calculation and the catalogue's prices in finish BL.
#include "CatalogoReferencia.h"
#include "TestPrint.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::referencia;

// Profiles (cost a metre × metres × pieces):
//   H70 10 × (0.552 × 4 + 1.296 × 4) = 73.92; I30 4 × 1.216 = 4.864;
//   J20 (interior, falls back to BL) 2 × (0.512 × 4 + 1.296 × 4) = 14.464;
//   M70 9 × (1.2 × 2 + 1.4 × 2) = 46.8; gross 140.048, net 119.74104.
// Accessories: BIS 3.5 × 4 = 14, ESC70 0.8 × 4 = 3.2, JINT 0.4 × 7.232 =
//   2.8928, JUN 0.6 × 7.392 = 4.4352, MAN 12; gross 36.528, net 31.23144.
// Glass V4164 at 40 a m²: 0.536 × 1.28 = 0.68608 m² (over the 0.5 minimum),
//   27.4432 a pane, two panes 54.8864, net 46.927872.
// No sub-frame, micro-ventilation, panel or box lines.
TEST(EstructuraCostesReferencia, OchoTotalesDeLaVentanaDeReferencia)
{
    CatalogoReferencia cat;
    TEstructura est;
    VentanaReferencia(est);
    QStringList avisos;
    est.Calcular(avisos);
    ASSERT_TRUE(est.CalcOk());

    TEstructuraAcabadosDef acabados;
    acabados.AcabadoPer = kAcabado;
    QStringList errores;
    Datos_Estructura_CalcCosteArticulo::TListasCoste listas;
    est.CalcularPresupuesto(acabados, nullptr, errores, listas);

    ASSERT_TRUE(est.CalcPresupOk());
    const TEstructuraCalculados& t = est.Calculados();
    EXPECT_NEAR(t.PresupCostePer, 119.74104, 1e-9);
    EXPECT_NEAR(t.PresupCosteAcc, 31.23144, 1e-9);
    EXPECT_NEAR(t.PresupCosteVid, 46.927872, 1e-9);
    EXPECT_EQ(t.PresupCostePrP, 0);
    EXPECT_EQ(t.PresupCostePrA, 0);
    EXPECT_EQ(t.PresupCosteMic, 0);
    EXPECT_EQ(t.PresupCostePan, 0);
    EXPECT_EQ(t.PresupCosteCaj, 0);
    EXPECT_EQ(errores, QStringList{});
    EXPECT_EQ(listas.Ceros + listas.Alterados + listas.SinStock + listas.Desaparecidos, QStringList{});

    const TEstructuraDesPanel& vidrio = *est.DesPaneles().Items(0);
    EXPECT_NEAR(vidrio.Presup_Panel_M2, 0.68608, 1e-12);
    EXPECT_NEAR(vidrio.Presup_ProvCoste, 27.4432, 1e-9);
    EXPECT_EQ(vidrio.Presup_Proveedor, kProveedor);

    // An edit discards the costing with the calculation.
    ASSERT_EQ(est.SetAnchoAltoSep(1300, 1400, 0).Estado, eeeHecha);
    EXPECT_FALSE(est.CalcPresupOk());
    EXPECT_EQ(est.Calculados().PresupCostePer, 0);
    EXPECT_EQ(est.DesPerfiles().Count(), 0);
}

// The same window drawn with the editing operations, as the design control
// does, gives the same cut list and costs as the one built slot by slot.
TEST(EstructuraCostesReferencia, LaVentanaDibujadaConLasEdicionesCuestaLoMismo)
{
    CatalogoReferencia cat;
    TEstructura ref;
    VentanaReferencia(ref);

    TEstructura est;
    TEstructuraModulo m;
    m.Ancho = 1200;
    m.Alto = 1400;
    est.SetModulos(1, {}, false, false, true, false, true, {m});
    est.SetSerie(kSerie);
    est.SetMetrosRecercadoQue(dmolExceptoAbajo);
    est.SetVidrio(kVidrio);
    auto hijo = [&](int E, int Z) { return est.Elementos().Items(E)->Childs[size_t(Z)]; };
    ASSERT_EQ(est.ElementoAdd(hijo(0, 0), deef_Recuadro, deetCerco, {}, 1, true).Estado, eeeHecha);
    const int marco = hijo(0, 0);
    TEstructuraElementoInfo info;
    info.HojaAbi_Apertura = deha2HojasInt2;
    ASSERT_EQ(est.ElementoAdd(hijo(marco, 0), deef_Recuadro, deetHojaAbisagrada, info, 2, true).Estado, eeeHecha);
    const int hoja = hijo(marco, 0);
    for (int z = 0; z < 2; ++z) {
        ASSERT_EQ(est.ElementoAdd(hijo(hoja, z), deef_Recuadro, deetJunquillo, {}, 1, true).Estado, eeeHecha);
        const int junquillo = hijo(hoja, z);
        ASSERT_EQ(est.ElementoAdd(hijo(junquillo, 0), deef_Relleno, deetVidrio, {}, 0, false).Estado, eeeHecha);
    }
    for (int s = 1; s <= 4; ++s) {
        est.Perfiles1().Add(marco, 0, s, kMarco, dpuPriCerco, QString(), dpc45, dpc45, false, false, dptaNormal,
                            false, false);
        for (int z = 0; z < 2; ++z)
            est.Perfiles1().Add(hoja, z, s, kHoja, dpuPriHoja, QString(), dpc45, dpc45, false, false, dptaNormal,
                                false, false);
    }
    est.ActualizaJunquillos();
    est.ActualizaPerfiles2YAccesorios();

    QStringList avisos;
    TEstructuraAcabadosDef acabados;
    acabados.AcabadoPer = kAcabado;
    Datos_Estructura_CalcCosteArticulo::TListasCoste listas;
    for (TEstructura* e : {&ref, &est}) {
        e->Calcular(avisos);
        e->CalcularPresupuesto(acabados, nullptr, avisos, listas);
    }
    EXPECT_EQ(avisos, QStringList{});
    ASSERT_EQ(est.DesPerfiles().Count(), ref.DesPerfiles().Count());
    for (int i = 0; i < ref.DesPerfiles().Count(); ++i) {
        EXPECT_EQ(est.DesPerfiles().Items(i)->Codigo, ref.DesPerfiles().Items(i)->Codigo);
        EXPECT_EQ(est.DesPerfiles().Items(i)->Medida, ref.DesPerfiles().Items(i)->Medida);
        EXPECT_EQ(est.DesPerfiles().Items(i)->Cantidad, ref.DesPerfiles().Items(i)->Cantidad);
    }
    ASSERT_EQ(est.DesAccesorios().Count(), ref.DesAccesorios().Count());
    for (int i = 0; i < ref.DesAccesorios().Count(); ++i)
        EXPECT_NEAR(est.DesAccesorios().Items(i)->Unidades, ref.DesAccesorios().Items(i)->Unidades, 1e-9)
            << est.DesAccesorios().Items(i)->Codigo.toStdString();
    EXPECT_NEAR(est.Calculados().PresupCostePer, 119.74104, 1e-9);
    EXPECT_NEAR(est.Calculados().PresupCosteAcc, 31.23144, 1e-9);
    EXPECT_NEAR(est.Calculados().PresupCosteVid, 46.927872, 1e-9);
}
