// Sizes of fills, boxes, slat sets and inner shutters, and the sealing and
// surround metres, with hand-checked figures.
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"
#include "PuntosTestSupport.h"
#include "structure/Estructura_Puntos.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::CatalogoPuntos;
using talvex::test::mensajeError;
using talvex::test::modulo;
using talvex::test::ponElemento;
using talvex::test::punto;

namespace prueba_medidas {

const QString kVacio = QStringLiteral("Uno de los elementos de la estructura no contiene nada");

class Medidas : public ::testing::Test {
protected:
    void SetUp() override
    {
        cat.perfil("M70", 70, 60);
        cat.perfil("D40", 40, 60);
        // The frame meets glass and panels 20 in, slats 15, inner shutters 30, a box 15.
        cat.punto(punto("M70", dpuPriCerco, dptcAcoplaVidrioPanel, 20));
        cat.punto(punto("M70", dpuPriCerco, dptcAcoplaLamas, 15));
        cat.punto(punto("M70", dpuPriCerco, dptcAcoplaFrailero, 30));
        cat.punto(punto("M70", dpuPriCerco, dptcComienzoCajon, 15));
        DatosDistanciasVidrios->Items_Add(QStringLiteral("Por defecto"), QString(), 12, 10);
        est.SetModulos(1, {}, false, false, true, false, true, {modulo(1000, 800)});
        marco = ponElemento(est, est.ElementoPrimero(), 0, deef_Recuadro, deetCerco, 1, true);
        for (int s = 1; s <= 4; ++s) {
            TInfEto& e = etos[s];
            e.E = marco;
            e.Z = 0;
            e.S = s;
            e.TipoArticulo = QStringLiteral("P");
            e.Codigo = QStringLiteral("M70");
            e.Utilizacion = dpuPriCerco;
            e.EtoTipo = deetCerco;
        }
    }
    int relleno(TDatosEstructura_ElementoTipo tipo, TDatosEstructura_PanelTipo panelTipo, const QString& codigo,
                bool horizontal = false, const QString& frailero = QString())
    {
        const int e = ponElemento(est, marco, 0, deef_Relleno, tipo, 0, false);
        est.Paneles().Add(e, panelTipo, codigo, QStringLiteral("B1"), frailero, false, horizontal, 2, 1, false);
        return e;
    }
    const TEstructuraPanel& panel(int e) { return *est.Paneles().Items(est.Paneles().IndexOf(e)); }
    int cantidad(const QString& codigo, int medida)
    {
        for (const TEstructuraDesPerfil& l : est.DesPerfiles().Lista())
            if (l.Codigo == codigo && l.Medida == medida)
                return l.Cantidad;
        return 0;
    }
    double unidades(const QString& codigo)
    {
        for (const TEstructuraDesAccesorio& l : est.DesAccesorios().Lista())
            if (l.Codigo == codigo)
                return l.Unidades;
        return -1;
    }
    // Both passes of a fill in a rectangle w x h.
    void mide(int e, double w, double h)
    {
        est.CalcularInfRelleno(e, etos);
        est.CalcularMedRelleno(e, {0, 0, w, h});
    }

    CatalogoPuntos cat;
    TEstructura est;
    TInfEtos4 etos;
    int marco = -1;
};

TEST_F(Medidas, GlassEntersTheProfilesByTheGlassDistance)
{
    const int v = relleno(deetVidrio, deptVidrio, "V4164");
    mide(v, 1000, 800);
    const TEstructuraPanel& p = panel(v);
    // Visible opening 1000 - 2 x 20 by 800 - 2 x 20; the glass 12 further in on each side.
    EXPECT_EQ(p.CalcInfL3, 20);
    EXPECT_EQ(p.CalcInfL, 8);
    EXPECT_EQ(p.CalcMedAncho3, 960);
    EXPECT_EQ(p.CalcMedAlto3, 760);
    EXPECT_EQ(p.CalcMedAncho, 984);
    EXPECT_EQ(p.CalcMedAlto, 784);
    EXPECT_NEAR(est.MetrosSelladoInt(), (960 * 2 + 760 * 2) / 1000.0, 1e-12);
    ASSERT_EQ(est.DesPaneles().Count(), 1);
    const TEstructuraDesPanel& l = *est.DesPaneles()[0];
    EXPECT_EQ(l.DesPanelTipo, dedp_Vidrio);
    EXPECT_EQ(l.PanelCodigo, QStringLiteral("V4164"));
    EXPECT_EQ(l.PanelAncho, 984);
    EXPECT_EQ(l.PanelAlto, 784);
    EXPECT_EQ(l.BarroCodigo, QStringLiteral("B1"));
    EXPECT_EQ(l.BarroMilim, 2 * 984 + 1 * 784);
    EXPECT_EQ(l.BarroCruces, 2);
    EXPECT_EQ(l.Cantidad, 1);
}

TEST_F(Medidas, PanelDistanceAndOverrides)
{
    const int n = relleno(deetPanel, deptPanel, "P1");
    mide(n, 1000, 800);
    EXPECT_EQ(panel(n).CalcMedAncho, 960 + 2 * 10); // the panel distance of the table
    EXPECT_EQ(est.DesPaneles()[0]->DesPanelTipo, dedp_Panel);

    // The structure's own panel distance wins over the table, on every side.
    est.SetPanelInc(5);
    est.DesPaneles().Clear();
    mide(n, 1000, 800);
    EXPECT_EQ(panel(n).CalcMedAncho, 970);
    EXPECT_EQ(panel(n).CalcMedAlto, 770);

    // Only a profile neighbour has a distance; the glass's own override wins.
    TInfEto muro;
    muro.TipoArticulo = QStringLiteral("M");
    EXPECT_EQ(est.DistanciaVidrioOPanel(muro, false), 0);
    EXPECT_EQ(est.DistanciaVidrioOPanel(etos[1], false), 12);
    EXPECT_EQ(est.DistanciaVidrioOPanel(etos[1], true), 5);
    est.SetVidrioInc(7);
    EXPECT_EQ(est.DistanciaVidrioOPanel(etos[1], false), 7);
}

TEST_F(Medidas, FillErrors)
{
    const int v = relleno(deetVidrio, deptVidrio, "");
    EXPECT_EQ(mensajeError([&] { est.CalcularInfRelleno(v, etos); }), kVacio);
    const int v2 = relleno(deetVidrio, deptVidrio, "V1");
    etos[3].Codigo = QStringLiteral("D40");
    EXPECT_EQ(mensajeError([&] { est.CalcularInfRelleno(v2, etos); }),
              QStringLiteral("No existe puntos de acoplamiento con vidrios/paneles del\r\nPerfil D40 (utilización=") +
                  DatosPerfil_Utilizacion_Texto(dpuPriCerco, 0).trimmed() + QStringLiteral(", subutilización=)"));
}

class MedidasLamas : public Medidas {
protected:
    void SetUp() override
    {
        Medidas::SetUp();
        l.LamasDistancia = 40;
        l.LamasDistanciaInicial = 10;
        l.Perfil_Lama_Codigo = QStringLiteral("LAMA");
        l.Perfil_Lama_MedidaDif = -5;
        l.Perfil_Lama_Cortes = dpc90;
    }
    TDatos_Lamas l;
};

TEST_F(MedidasLamas, VerticalSlatsSwapLengthAndSpan)
{
    l.Accesorios_Add(QStringLiteral("TAPA"), 0, 0, 0, 2, 0);     // 2 per slat
    l.Accesorios_Add(QStringLiteral("GOMA"), 1, 0, 0, 0, 1.5);   // 1.5 per metre of slat length
    l.Accesorios_Add(QStringLiteral("CLIP"), 2, 600, 0, 1, 0);   // never: a 0 maximum still applies
    l.Accesorios_Add(QStringLiteral("GUIA"), 2, 700, 900, 3, 0); // the span 800 lies between
    cat.lamas("L1", l);
    const int e = relleno(deetLamas, deptLamas, "L1", false);
    // Opening 830 x 1230 inside the frame: 800 x 1200 after 15 on each side.
    mide(e, 830, 1230);
    EXPECT_EQ(panel(e).CalcMedAncho, 800);
    EXPECT_EQ(panel(e).CalcMedAlto, 1200);
    // a = 1200 (the slat length), b = 800: n = (800 - 10) / 40 = 19.75, 19 slats of 1195.
    EXPECT_EQ(cantidad("LAMA", 1195), 19);
    EXPECT_EQ(unidades("TAPA"), 38);
    EXPECT_NEAR(unidades("GOMA"), 1200 * 1.5 / 1000, 1e-12);
    EXPECT_EQ(unidades("CLIP"), -1);
    EXPECT_EQ(unidades("GUIA"), 3);
    EXPECT_EQ(est.DesPaneles().Count(), 0);
    EXPECT_EQ(est.MetrosSelladoInt(), 0);
}

TEST_F(MedidasLamas, SpanShorterThanTheInitialDistanceHasNoSlats)
{
    l.LamasDistanciaInicial = 2000;
    l.Accesorios_Add(QStringLiteral("TAPA"), 0, 0, 0, 2, 0);
    cat.lamas("L1", l);
    const int e = relleno(deetLamas, deptLamas, "L1", true);
    mide(e, 930, 1231); // (1201 - 2000) / 40 would be -19
    EXPECT_EQ(est.DesPerfiles().Count(), 0);
    EXPECT_EQ(unidades("TAPA"), 0);
}

TEST_F(MedidasLamas, SupportsAndCompensators)
{
    l.Perfil_SoporteLamas_Codigo = QStringLiteral("SOL");
    l.Perfil_SoporteLamas_TrozosDistancia = 500;
    l.Perfil_SoporteLamas_TrozosMedidaCorte = 100;
    l.Perfil_SoporteCompensador_Codigo = QStringLiteral("SOC");
    l.Perfil_SoporteCompensador_MedidaDif = -10;
    l.Perfil_CompensadorSup_Codigo = QStringLiteral("CSUP");
    l.Perfil_CompensadorSup_MedidaDif = -20;
    l.Perfil_CompensadorInf_Codigo = QStringLiteral("CINF");
    l.Perfil_CompensadorInf_MedidaDif = -30;
    cat.lamas("L1", l);
    const int e = relleno(deetLamas, deptLamas, "L1", true);
    // Horizontal slats 900 long over a span of 1201.
    mide(e, 930, 1231);
    EXPECT_EQ(cantidad("SOL", 100), 3); // 1201 / 500 rounded up, in pieces of 100
    EXPECT_EQ(cantidad("SOC", 890), 2);
    EXPECT_EQ(cantidad("CSUP", 880), 1);
    EXPECT_EQ(cantidad("CINF", 870), 1);
    EXPECT_EQ(cantidad("LAMA", 895), 29); // (1201 - 10) / 40 = 29.775

    // Without pieces the support is two bars of the span plus its difference.
    TDatos_Lamas l2;
    l2.LamasDistancia = 40;
    l2.Perfil_SoporteLamas_Codigo = QStringLiteral("SOL");
    l2.Perfil_SoporteLamas_MedidaDif = 4;
    cat.lamas("L2", l2);
    est.DesPerfiles().Clear();
    const int e2 = relleno(deetLamas, deptLamas, "L2", true);
    mide(e2, 930, 1231);
    EXPECT_EQ(cantidad("SOL", 1205), 2);
}

TEST_F(MedidasLamas, SlatErrors)
{
    const int e = relleno(deetLamas, deptLamas, "NOHAY", true);
    EXPECT_EQ(mensajeError([&] { mide(e, 930, 1231); }), QStringLiteral("No se ha encontrado ficha de lamas NOHAY"));

    l.HuecoMinimo = 900;
    l.HuecoMaximo = 1200;
    cat.lamas("LIM", l);
    const int lim = relleno(deetLamas, deptLamas, "LIM", true);
    EXPECT_EQ(mensajeError([&] { mide(lim, 930, 1231); }),
              QStringLiteral("La medida del hueco donde van las lamas es demasiado grande o pequeña"));
    EXPECT_EQ(mensajeError([&] { mide(lim, 930, 1230); }), QStringLiteral("(sin error)")); // 1200 passes

    // A zero pitch cannot be counted.
    l.HuecoMinimo = l.HuecoMaximo = 0;
    l.LamasDistancia = 0;
    cat.lamas("CERO", l);
    const int cero = relleno(deetLamas, deptLamas, "CERO", true);
    EXPECT_EQ(mensajeError([&] { mide(cero, 930, 1231); }),
              QStringLiteral("La ficha de lamas CERO no tiene distancia entre lamas; no se pueden contar las lamas."));

    // A compensator with no length is refused, not listed.
    l.LamasDistancia = 40;
    l.Perfil_CompensadorSup_Codigo = QStringLiteral("CSUP");
    l.Perfil_CompensadorSup_MedidaDif = -900;
    cat.lamas("CORTO", l);
    const int corto = relleno(deetLamas, deptLamas, "CORTO", true);
    est.DesPerfiles().Clear();
    EXPECT_EQ(mensajeError([&] { mide(corto, 930, 1231); }),
              QStringLiteral("El perfil CSUP se va a quedar demasiado corto.\r\n"
                             "Revise la estructura a ver si alguna parte es demasiado pequeña."));
}

// A span of exactly the limit is within it, though the binary difference of
// the zone's sides and offsets comes out a hair off (1030,1 - 15 - 15,1 is
// 999,9999999999999; 1030,4 - 15 - 15,4 is 1000,0000000000001).
TEST_F(MedidasLamas, ASpanOfExactlyTheLimitIsWithinIt)
{
    l.HuecoMinimo = 1000;
    l.HuecoMaximo = 1000;
    cat.lamas("LIM", l);
    const int e = relleno(deetLamas, deptLamas, "LIM", true);
    for (double abajo : {0.1, 0.4, 0.6, 0.9}) {
        SCOPED_TRACE(abajo);
        est.DesPerfiles().Clear();
        EXPECT_EQ(mensajeError([&] {
                      est.CalcularInfRelleno(e, etos);
                      est.CalcularMedRelleno(e, {0, abajo, 930, abajo + 1030});
                  }),
                  QStringLiteral("(sin error)"));
        EXPECT_EQ(cantidad("LAMA", 895), 24); // (1000 - 10) / 40 = 24.75
    }
}

TEST_F(MedidasLamas, OpenSlatsAreMeasuredOnlyWhereTheyEnd)
{
    cat.lamas("AB", l, true);
    const int e = relleno(deetLamas, deptLamas, "AB", true);
    // Horizontal open slats end left and right; top and bottom have no point.
    etos[2].Codigo = etos[4].Codigo = QStringLiteral("D40");
    mide(e, 930, 1231);
    EXPECT_EQ(panel(e).CalcInfT, 0);
    EXPECT_EQ(panel(e).CalcInfL, 15);
    EXPECT_EQ(panel(e).CalcMedAlto, 1231);
    // Vertical ones end top and bottom: the missing point is an error there.
    est.Paneles().Items(est.Paneles().IndexOf(e))->Horizontal = false;
    EXPECT_TRUE(mensajeError([&] { est.CalcularInfRelleno(e, etos); })
                    .startsWith(QStringLiteral("No existe puntos de acoplamiento con lamas entre\r\nPerfil D40")));
    // Slats that are not open are measured on every side.
    cat.lamas("CERR", l, false);
    const int c = relleno(deetLamas, deptLamas, "CERR", true);
    EXPECT_NE(mensajeError([&] { est.CalcularInfRelleno(c, etos); }), QStringLiteral("(sin error)"));
}

TEST_F(Medidas, InnerShutter)
{
    TDatos_Frailero f;
    f.Perfil_HojaHor_Cod = QStringLiteral("FHH");
    f.Perfil_HojaHor_Dif = -4;
    f.Perfil_HojaVer_Cod = QStringLiteral("FHV");
    f.Perfil_HojaVer_Dif = -6;
    f.Perfil_HojaVer_Cor = dpc45;
    f.Perfil_Fraile_Cod = QStringLiteral("TABLA");
    f.Perfil_Fraile_DifH = -10;
    f.Perfil_Fraile_DifV = 6;
    f.Perfil_Fraile_Anc = 100;
    f.Accesorios_Add(QStringLiteral("BIS"), 4, 0, false);
    f.Accesorios_Add(QStringLiteral("JUNTA"), 0, 2, true);
    cat.frailero("F1", f);
    const int e = relleno(deetVidrioFrailero, deptVidrioFrailero, "V4", true, "F1");
    // Frame opening 1060 x 1010; the shutter sits 30 in: 1000 x 950.
    mide(e, 1060, 1010);
    const TEstructuraPanel& p = panel(e);
    EXPECT_EQ(p.CalcMedAncho2, 1000);
    EXPECT_EQ(p.CalcMedAlto2, 950);
    EXPECT_EQ(p.CalcMedAncho, 1060 - 2 * 8);
    ASSERT_EQ(est.DesPaneles().Count(), 1);
    EXPECT_EQ(est.DesPaneles()[0]->DesPanelTipo, dedp_Vidrio);
    EXPECT_EQ(unidades("BIS"), 4);
    EXPECT_NEAR(unidades("JUNTA"), 996 * 2 / 1000.0, 1e-12); // the leaf width W = 1000 - 4
    EXPECT_EQ(cantidad("FHH", 996), 2);
    EXPECT_EQ(cantidad("FHV", 944), 2);
    // Boards laid horizontally over H = 944 + 6 = 950: 10 boards of W = 996 - 10.
    EXPECT_EQ(cantidad("TABLA", 986), 10);

    // A span that holds the board width an exact number of times takes that
    // many boards, not one more (969 / 64,6 is 15,000000000000002 in binary).
    for (const auto& [codigo, difV, ancho, tablas] :
         {std::tuple{"FX1", 25.0, 64.6, 15}, std::tuple{"FX2", 979.0, 64.1, 30}, std::tuple{"FX3", 26.0, 64.6, 16}}) {
        f.Perfil_Fraile_DifV = difV;
        f.Perfil_Fraile_Anc = ancho;
        cat.frailero(codigo, f);
        const int x = relleno(deetVidrioFrailero, deptVidrioFrailero, "V4", true, codigo);
        est.DesPerfiles().Clear();
        mide(x, 1060, 1010); // H = 944 + DifV
        EXPECT_EQ(cantidad("TABLA", 986), tablas) << 944 + difV << " / " << ancho;
    }

    const int e2 = relleno(deetVidrioFrailero, deptVidrioFrailero, "V4", true, "NOHAY");
    EXPECT_EQ(mensajeError([&] { mide(e2, 1060, 1010); }), QStringLiteral("No se ha encontrado ficha de frailero NOHAY"));
    f.Perfil_Fraile_Anc = 0;
    cat.frailero("F0", f);
    const int e3 = relleno(deetVidrioFrailero, deptVidrioFrailero, "V4", true, "F0");
    EXPECT_EQ(mensajeError([&] { mide(e3, 1060, 1010); }),
              QStringLiteral("La ficha de frailero F0 no tiene ancho de tabla; no se pueden contar las tablas."));
}

TEST_F(Medidas, Box)
{
    cat.cajon("C1", 180, 15);
    const int c = ponElemento(est, marco, 0, deef_Relleno, deetCajon, 1, false);
    est.Cajones().Add(c, "C1", false);
    etos[2].TipoArticulo = QStringLiteral("M"); // the wall above
    etos[4].Codigo = QStringLiteral("D40");     // no box point below: 0
    est.CalcularInfCajon(c, etos);
    const TEstructuraCajon& k = *est.Cajones().Items(est.Cajones().IndexOf(c));
    EXPECT_EQ(k.CalcInfL, 15);
    EXPECT_EQ(k.CalcInfT, 0);
    EXPECT_EQ(k.CalcInfB, 0);
    EXPECT_EQ(k.CalcInfA, 180);
    EXPECT_EQ(k.CalcInfD, 15);
    est.CalcularMedCajon(c, {0, 0, 2000.4, 1500});
    // Opening 2000.4 - 30; the box reaches 15 past it on each side.
    EXPECT_NEAR(k.CalcMedHueAncho, 1970.4, 1e-9);
    EXPECT_EQ(k.CalcMedAncho, 2000);
    EXPECT_EQ(k.CalcMedAlto, 180);
    ASSERT_EQ(est.DesCajones().Count(), 1);
    const TEstructuraDesCajon& l = *est.DesCajones()[0];
    EXPECT_EQ(l.Ancho, 2000);
    EXPECT_EQ(l.Alto, 180);
    EXPECT_EQ(l.HueAncho, 1970);
    EXPECT_EQ(l.HueAlto, 1500);

    // A box the table does not hold, or no box at all.
    est.Cajones().Modifica(est.Cajones().IndexOf(c), "C9", false);
    EXPECT_EQ(mensajeError([&] { est.CalcularInfCajon(c, etos); }), kVacio);
    est.Cajones().Modifica(est.Cajones().IndexOf(c), "", false);
    EXPECT_EQ(mensajeError([&] { est.CalcularInfCajon(c, etos); }), kVacio);
    double alto = -1, dist = -1;
    EXPECT_FALSE(TEstructura::BuscarCajon("C9", alto, dist, false));
    EXPECT_EQ(alto, 0);
    EXPECT_TRUE(TEstructura::BuscarCajon(" C1", alto, dist, false));
    EXPECT_EQ(alto, 180);
}

TEST_F(Medidas, ExteriorMetres)
{
    // One module 1000 x 800 on the floor.
    est.SetMetrosSelladoExtQue(dmolExceptoAbajo);
    est.SetMetrosRecercadoQue(dmolTodos);
    est.CalcularMetrosExteriores();
    EXPECT_NEAR(est.MetrosSelladoExt(), (800 + 1000 + 800) / 1000.0, 1e-12);
    EXPECT_NEAR(est.MetrosRecercado(), (800 + 1000 + 800 + 1000) / 1000.0, 1e-12);
    est.SetMetrosRecercadoQue(dmolUnknow);
    est.CalcularMetrosExteriores();
    EXPECT_EQ(est.MetrosRecercado(), 0);

    est.SetModulos(1, {}, false, false, true, false, true, {modulo(1000, 1200)});
    est.SetMetrosSelladoExtQue(dmolExceptoAbajo);
    est.SetMetrosRecercadoQue(dmolTodos);
    est.CalcularMetrosExteriores();
    EXPECT_NEAR(est.MetrosSelladoExt(), 3.4, 1e-12);
    EXPECT_NEAR(est.MetrosRecercado(), 4.4, 1e-12);

    // Raised off the floor, the bottom counts as not on the floor.
    est.SetModulos(1, {}, false, false, true, false, true, {modulo(1000, 1200, 100)});
    est.SetMetrosSelladoExtQue(dmolExceptoAbajo);
    est.CalcularMetrosExteriores();
    EXPECT_NEAR(est.MetrosSelladoExt(), 4.4, 1e-12);
}

TEST_F(Medidas, ExteriorMetresWithAModuleDivisor)
{
    // Two modules on the floor, 1200 and 1500 high, a divisor between them whose
    // box start is 20 from its middle (point 40 on a profile 40 wide).
    cat.punto(punto("D40", dpuPriDivisor, dptcComienzoCajon, 40));
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(1000, 1200), modulo(1000, 1500)});
    est.Perfiles1().Add(est.ElementoPrimero(), 0, 5, "D40", dpuPriDivisor, {}, dpc0, dpc0, false, false, dptaNormal,
                        false, false);
    EXPECT_EQ(est.DistanciaDivisorModulos(0), 20);
    EXPECT_EQ(est.DistanciaDivisorModulos(1), 0);
    est.SetMetrosSelladoExtQue(dmolExceptoAbajo);
    est.SetMetrosRecercadoQue(dmolTodos);
    est.CalcularMetrosExteriores();
    // Up 1200, the lower top 1000 + 20, the step 300, the higher top 1000 - 20, down 1500.
    const double q = 1200 + 1020 + 300 + 980 + 1500;
    EXPECT_NEAR(est.MetrosSelladoExt(), q / 1000, 1e-12);
    EXPECT_NEAR(est.MetrosRecercado(), (q + 2000) / 1000, 1e-12);

    // A divisor without a profile code cannot be measured.
    est.Perfiles1().SetEtoCodigo(est.ElementoPrimero(), 0, 5, QString());
    EXPECT_EQ(mensajeError([&] { est.CalcularMetrosExteriores(); }), kVacio);
}

TEST_F(Medidas, InteriorSealingOfOlderStructures)
{
    const int v = relleno(deetVidrio, deptVidrio, "V1");
    TEstructuraPanel& p = *est.Paneles().Items(est.Paneles().IndexOf(v));
    p.CalcInfL = 8;
    p.CalcMedAncho = 984;
    p.CalcMedAlto = 784;
    est.CalcularMetrosSelladoInt();
    // The default glass distance 12 gives the visible opening back.
    EXPECT_EQ(p.CalcInfL3, 20);
    EXPECT_EQ(p.CalcMedAncho3, 960);
    EXPECT_EQ(p.CalcMedAlto3, 760);
    EXPECT_NEAR(est.MetrosSelladoInt(), 3.44, 1e-12);
    EXPECT_NEAR(est.MetrosSelladoExt(), 2.6 + 1.0, 1e-12);

    // An error on the way (a module divisor without a profile) leaves the
    // three metres at 0 and is not passed on.
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(1000, 1200), modulo(1000, 1500)});
    const int v2 = ponElemento(est, est.ElementoPrimero(), 0, deef_Relleno, deetVidrio, 0, false);
    est.Paneles().Add(v2, deptVidrio, "V1", {}, {}, false, false, 0, 0, false);
    est.Paneles().Items(est.Paneles().IndexOf(v2))->CalcMedAncho = 900;
    est.CalcularMetrosSelladoInt();
    EXPECT_EQ(est.MetrosSelladoInt(), 0);
    EXPECT_EQ(est.MetrosSelladoExt(), 0);
    EXPECT_EQ(est.MetrosRecercado(), 0);
}

// A code longer than the tables' code is none of their records, though its
// first 13 characters are one: the seek would be cut to the key.
TEST_F(MedidasLamas, CodigoMasLargoQueLaTablaNoEsDeNingunaFicha)
{
    cat.lamas("LAMA123456789", l);
    cat.cajon("CAJ1234567890", 180, 15);
    TDatos_Frailero f;
    f.Perfil_Fraile_Anc = 100;
    cat.frailero("FRA1234567890", f);

    const int e = relleno(deetLamas, deptLamas, "LAMA123456789X", true);
    EXPECT_EQ(mensajeError([&] { mide(e, 930, 1231); }),
              QStringLiteral("No se ha encontrado ficha de lamas LAMA123456789X"));
    const int x = relleno(deetVidrioFrailero, deptVidrioFrailero, "V4", true, "FRA1234567890Y");
    EXPECT_EQ(mensajeError([&] { mide(x, 1060, 1010); }),
              QStringLiteral("No se ha encontrado ficha de frailero FRA1234567890Y"));
    double alto = -1, dist = -1;
    EXPECT_FALSE(TEstructura::BuscarCajon("CAJ1234567890Z", alto, dist, false));
    EXPECT_EQ(alto, 0);
    // The codes as stored are found.
    EXPECT_TRUE(TEstructura::BuscarCajon("CAJ1234567890", alto, dist, false));
    EXPECT_EQ(alto, 180);
    const int e2 = relleno(deetLamas, deptLamas, "LAMA123456789", true);
    EXPECT_EQ(mensajeError([&] { mide(e2, 930, 1231); }), QStringLiteral("(sin error)"));
}

} // namespace prueba_medidas
