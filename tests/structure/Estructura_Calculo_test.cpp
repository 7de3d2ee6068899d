// The cut-list calculation end to end on the reference catalogue: golden cut
// lists derived by hand, and the errors that leave nothing calculated.
#include "structure/Estructura.h"

#include "CatalogoReferencia.h"
#include "platform/base/Exceptions.h"
#include "structure/Estructura_Puntos.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::referencia;

namespace prueba_calculo {

struct LineaPerfil {
    const char* Codigo;
    TDatosPerfil_Corte CorteI, CorteD;
    TDatosPerfil_TipoAcabado Acabado;
    int Medida;
    int Cantidad;
};

struct LineaAccesorio {
    const char* Codigo;
    double Unidades;
};

// Otras: lines of the list that the caller checks itself.
void esperaPerfiles(const TEstructura& est, std::initializer_list<LineaPerfil> lineas, int Otras = 0)
{
    EXPECT_EQ(est.DesPerfiles().Count(), int(lineas.size()) + Otras);
    for (const LineaPerfil& l : lineas) {
        const int i = est.DesPerfiles().IndexOf(QString::fromLatin1(l.Codigo), l.CorteI, l.CorteD, l.Acabado,
                                                l.Medida, false);
        ASSERT_GE(i, 0) << l.Codigo << " " << l.Medida;
        EXPECT_EQ(est.DesPerfiles().Items(i)->Cantidad, l.Cantidad) << l.Codigo << " " << l.Medida;
    }
}

void esperaAccesorios(const TEstructura& est, std::initializer_list<LineaAccesorio> lineas)
{
    EXPECT_EQ(est.DesAccesorios().Count(), int(lineas.size()));
    for (const LineaAccesorio& l : lineas) {
        const int i = est.DesAccesorios().IndexOf(QString::fromLatin1(l.Codigo), false, false);
        ASSERT_GE(i, 0) << l.Codigo;
        EXPECT_NEAR(est.DesAccesorios().Items(i)->Unidades, l.Unidades, 1e-9) << l.Codigo;
    }
}

// Nothing calculated is left: cut lists empty, offsets and sizes cleared.
void esperaSinCalculo(const TEstructura& est)
{
    EXPECT_FALSE(est.CalcOk());
    EXPECT_EQ(est.DesPerfiles().Count(), 0);
    EXPECT_EQ(est.DesAccesorios().Count(), 0);
    EXPECT_EQ(est.DesPaneles().Count(), 0);
    EXPECT_EQ(est.DesCajones().Count(), 0);
    EXPECT_EQ(est.MetrosSelladoInt(), 0);
    EXPECT_EQ(est.MetrosSelladoExt(), 0);
    for (const TEstructuraPerfil1& p : est.Perfiles1().Lista()) {
        EXPECT_EQ(p.CalcInfC, 0);
        EXPECT_EQ(p.CalcInfI, 0);
        EXPECT_EQ(p.CalcMedMedida, 0);
    }
    for (const TEstructuraPanel& p : est.Paneles().Lista())
        EXPECT_EQ(p.CalcMedAncho, 0);
}

// The message a failed calculation gives.
QString errorDe(TEstructura& est, QStringList& errores)
{
    try {
        est.Calcular(errores);
    } catch (const Exception& e) {
        return e.message();
    }
    ADD_FAILURE() << "the calculation did not fail";
    return QString();
}

class Calculo : public ::testing::Test {
protected:
    CatalogoReferencia Cat;
    TEstructura est;
    QStringList errores;
};

// The reference window, 1200 x 1400, by hand (x, y in mm from the module's
// lower left corner):
//  Frame M70: face offset -(-10) = 10 (opening point); mitred ends
//    10 - 10 (mitre point) = 0, so the pieces are the module's sides:
//    M70 1400 x 2 and 1200 x 2, 45/45.
//  Frame's inner rectangle (10, 10, 1190, 1390).
//  Sash H70 outer faces: 50 (M70 against H70) - 8 (H70 against M70) = 42;
//    meeting faces: -4 (H70 against H70), 4 past the axis.
//    Separator: 10 + 42 = 52 to 1190 - 42 = 1148, at 52 + 1096 / 2 = 600.
//    Leaf 0 (10..600 x 10..1390): verticals 1380 - 42 - 42 = 1296,
//    horizontals 590 - 42 - (-4) = 552; leaf 1 the same: H70 1296 x 4,
//    552 x 4, 45/45 (mitre point 0).
//  Inverter I30 on the meeting side of leaf 0 (two inward leaves, handle on
//    leaf 1): 1296 + (-80) (parallel point) = 1216, cut 0/0.
//  Leaf inner rectangles: 552 x 1296. Beads J20 (offset 5 - 5 = 0), straight
//    clip-on kind: verticals 90/90 run the whole height, 1296 (square-cut
//    point 0); horizontals 0/0 stop at the verticals: 552 - 20 - 20 = 512;
//    per leaf two of each: J20 1296 x 4 and 512 x 4, interior finish.
//  Glass: visible opening 552 - 2 x 20 = 512 by 1296 - 40 = 1256; the pane
//    enters 12 at each side: 536 x 1280, V4164 x 2.
//  Accessories: ESC70 one per mitred frame side, 4; BIS 2 on each of the two
//    hinge sides (leaf 0 left, leaf 1 right), 4; MAN 1 on the handle side;
//    JUN 1 per metre of the eight sash sides: (4 x 1296 + 4 x 552) / 1000 =
//    7.392; JINT 1 per metre of bead: 2 x (2 x 1296 + 2 x 512) / 1000 = 7.232.
//  Interior sealing: 2 x (2 x 512 + 2 x 1256) / 1000 = 7.072 m. Exterior
//  sealing, every side: (1400 + 1200 + 1400 + 1200) / 1000 = 5.2 m;
//  surround without the bottom: 4.0 m.
TEST_F(Calculo, VentanaDeReferencia)
{
    const TVentanaReferencia v = VentanaReferencia(est);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    EXPECT_TRUE(errores.isEmpty()) << errores.join('|').toStdString();

    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfC(v.Marco, 0, 1), 10);
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfI(v.Marco, 0, 1), 0);
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfC(v.Hoja, 0, 1), 42);
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfC(v.Hoja, 0, 3), -4);
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfD(v.Hoja, 0, 2), -4);
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfI(v.Junquillo[0], 0, 2), 20);
    const TEstructuraCota* cota = est.Cotas().Items(est.Cotas().IndexOf(v.Hoja, 0));
    ASSERT_NE(cota, nullptr);
    EXPECT_EQ(cota->CalcMedValorAbs, 600);

    esperaPerfiles(est, {
                            {"H70", dpc45, dpc45, dptaNormal, 552, 4},
                            {"H70", dpc45, dpc45, dptaNormal, 1296, 4},
                            {"I30", dpc0, dpc0, dptaNormal, 1216, 1},
                            {"J20", dpc0, dpc0, dptaInterno, 512, 4},
                            {"J20", dpc0, dpc0, dptaInterno, 1296, 4},
                            {"M70", dpc45, dpc45, dptaNormal, 1200, 2},
                            {"M70", dpc45, dpc45, dptaNormal, 1400, 2},
                        });
    ASSERT_EQ(est.DesPaneles().Count(), 1);
    const TEstructuraDesPanel& g = *est.DesPaneles().Items(0);
    EXPECT_EQ(g.DesPanelTipo, dedp_Vidrio);
    EXPECT_EQ(g.PanelCodigo, kVidrio);
    EXPECT_EQ(g.PanelAncho, 536);
    EXPECT_EQ(g.PanelAlto, 1280);
    EXPECT_EQ(g.Cantidad, 2);
    const TEstructuraPanel* p = est.Paneles().Items(est.Paneles().IndexOf(v.Vidrio[1]));
    EXPECT_EQ(p->CalcMedAncho3, 512);
    EXPECT_EQ(p->CalcMedAlto3, 1256);

    esperaAccesorios(est, {{"BIS", 4}, {"ESC70", 4}, {"JINT", 7.232}, {"JUN", 7.392}, {"MAN", 1}});
    EXPECT_EQ(est.DesCajones().Count(), 0);
    EXPECT_NEAR(est.MetrosSelladoInt(), 7.072, 1e-9);
    EXPECT_NEAR(est.MetrosSelladoExt(), 5.2, 1e-9);
    EXPECT_NEAR(est.MetrosRecercado(), 4.0, 1e-9);

    // A second run gives the same lists (nothing is added twice).
    const int perfiles = est.DesPerfiles().Count();
    est.Calcular(errores);
    EXPECT_EQ(est.DesPerfiles().Count(), perfiles);
    esperaAccesorios(est, {{"BIS", 4}, {"ESC70", 4}, {"JINT", 7.232}, {"JUN", 7.392}, {"MAN", 1}});
}

// ---- Errors: the exact text, CalcOk false, nothing left, tables restored ----

TEST_F(Calculo, LadoVacio)
{
    const TVentanaReferencia v = VentanaReferencia(est);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    const int i = est.Perfiles1().IndexOf(v.Marco, 0, 4);
    est.Perfiles1().Modifica(i, QString(), dpuPriCerco, QString(), dpc45, dpc45, false, false, dptaNormal, false,
                             false);
    EXPECT_EQ(errorDe(est, errores), QStringLiteral("Uno de los elementos de la estructura no contiene nada"));
    esperaSinCalculo(est);
}

TEST_F(Calculo, PosicionProhibida)
{
    // H70 is a hinged-sash profile: on a sliding sash its use forbids it.
    const TVentanaReferencia v = VentanaReferencia(est);
    TEstructuraElemento* h = est.Elementos().Items(v.Hoja);
    h->Tipo = deetHojaCorredera;
    h->Info.HojaCor_Apertura = dehc2Carriles2HojasEI;
    EXPECT_EQ(errorDe(est, errores),
              QStringLiteral("El perfil H70 no puede ir en la posición que pretende. Solo puede ir en \"") +
                  DatosPerfil_Utilizacion_SiApertura_Texto(dpusaHojaAbisagrada, 0) + QStringLiteral("\""));
    esperaSinCalculo(est);
}

TEST_F(Calculo, FaltaUnPunto)
{
    // Without H70's coupling point against the frame the sash cannot be placed.
    const TVentanaReferencia v = VentanaReferencia(est);
    TDatos_Perfil_Puntos_Item k;
    k.Perfil = kHoja;
    k.Utilizacion = dpuPriHoja;
    k.Caso = dptcAcoplaPerfil;
    k.OtroUtilizacion = dpuPriCerco;
    k.SiCorte = dptscIndiferente;
    k.SiLado = dptslIndiferente;
    k.Recomendado = dptrOk;
    k.X = 8;
    k.GirarOtro = dpgNinguno;
    ASSERT_TRUE(Datos_Perfil::DatosPerfilesPuntos->DeleteItem(k));
    (void)v;
    EXPECT_EQ(errorDe(est, errores),
              QStringLiteral("No existe puntos de acoplamiento entre") + Estructura::kSaltoLinea +
                  Estructura::DescripcionArticulo(QStringLiteral("P"), kHoja, dpuPriHoja, QString()) +
                  Estructura::kSaltoLinea +
                  Estructura::DescripcionArticulo(QStringLiteral("P"), kMarco, dpuPriCerco, QString()));
    esperaSinCalculo(est);
}

TEST_F(Calculo, TablasRestauradasTrasUnError)
{
    VentanaReferencia(est);
    est.Perfiles1().Modifica(0, QString(), dpuPriCerco, QString(), dpc45, dpc45, false, false, dptaNormal, false,
                             false);
    db::TApolloTable& t = Cat.D->AccesoriAUX;
    t.SetIndexName(QStringLiteral("NOM"));
    t.Last();
    const QString codigo = t.FieldByName(QStringLiteral("CODIGO"))->AsString();
    errorDe(est, errores);
    EXPECT_EQ(t.IndexName(), QStringLiteral("NOM"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("CODIGO"))->AsString(), codigo);
}

TEST_F(Calculo, HuecoVacioSoloAvisa)
{
    // An empty opening in place of leaf 1's bead: a warning, once, and the rest calculated.
    const TVentanaReferencia v = VentanaReferencia(est);
    est.ElementoSuprime(v.Junquillo[1], true);
    est.ElementoHuecoAdd(v.Hoja, 1);
    est.Calcular(errores);
    EXPECT_TRUE(est.CalcOk());
    EXPECT_EQ(errores, QStringList{QStringLiteral("****  Hay un hueco en la estructura, revísela  ****")});
    ASSERT_EQ(est.DesPaneles().Count(), 1);
    EXPECT_EQ(est.DesPaneles().Items(0)->Cantidad, 1);
}

} // namespace prueba_calculo

namespace prueba_calculo {

// Three modules on the floor, x 0..800 (1200 high), 800..1800 (1500),
// 1800..2600 (1200), divisors D70 between them, cover strip T40 and
// sub-frame P40 all round, a glazed frame M70 in each:
//  Divisors: face offset |0 - 35| = 35; length the shared height, 1200 x 2.
//  Frames: against a wall 10, against a divisor |70 - 35| - (-10) = 45.
//    Mitred ends: the neighbour's offset less the mitre point 10.
//    Module 0 (and 2): sides 1200 - 0 - 0 = 1200, top and bottom
//    800 - 0 - (45 - 10) = 765. Module 1: 1500, and 1000 - 35 - 35 = 930.
//  Inner rectangles: modules 0 and 2 745 x 1180, module 1 910 x 1480.
//    Beads 55 - 5 = 50 in: verticals 1180 - 100 = 1080 (x 4) and
//    1480 - 100 = 1380 (x 2); horizontals 745 - 2 x (50 + 20) = 605 (x 4)
//    and 910 - 140 = 770 (x 2).
//  Glass: bead openings 645 x 1080 and 810 x 1380, less 2 x 8: 629 x 1064
//    (x 2) and 794 x 1364; visible 605 x 1040 and 770 x 1340.
//  Outline: left 1200, top 0 800 + 35 = 835, step 300, top 1 1000 - 70 =
//    930, step 300, top 2 835, right 1200, bottoms as one 2600 (8200 in all).
//  Cover strip: face 40 (box start), mitres 0: outer corners add 40 at each
//    end, inner corners (foot of a step) nothing: sides 1280 x 2, tops 0 and
//    2 875, top 1 1010, steps 340 x 2, bottom 2680. Sub-frame: coupling
//    45 - 5 = 40 on the lengthened outline: 1360 x 2, 915 x 2, 1090, 380 x 2,
//    2760, marked sub-frame.
//  Accessories: ESC70 one per frame side, 12; JINT 2 x (2 x 1080 + 2 x 605)
//    + (2 x 1380 + 2 x 770) = 11040 mm.
//  Metres: interior 2 x 2 x (605 + 1040) + 2 x (770 + 1340) = 10.8;
//    exterior, all round, the module tops (with the divisors' 35 where the
//    heights differ) and sides 5600 plus the floor 2600: 8.2; surround
//    without the bottom 5.6.
TEST_F(Calculo, TresModulosConDivisoresTapajuntasYPrecerco)
{
    VentanaCapas(est);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    EXPECT_TRUE(errores.isEmpty()) << errores.join('|').toStdString();
    esperaPerfiles(est, {
                            {"D70", dpc0, dpc0, dptaNormal, 1200, 2},
                            {"J20", dpc0, dpc0, dptaInterno, 605, 4},
                            {"J20", dpc0, dpc0, dptaInterno, 770, 2},
                            {"J20", dpc0, dpc0, dptaInterno, 1080, 4},
                            {"J20", dpc0, dpc0, dptaInterno, 1380, 2},
                            {"M70", dpc45, dpc45, dptaNormal, 765, 4},
                            {"M70", dpc45, dpc45, dptaNormal, 930, 2},
                            {"M70", dpc45, dpc45, dptaNormal, 1200, 4},
                            {"M70", dpc45, dpc45, dptaNormal, 1500, 2},
                            {"T40", dpc45, dpc45, dptaNormal, 340, 2},
                            {"T40", dpc45, dpc45, dptaNormal, 875, 2},
                            {"T40", dpc45, dpc45, dptaNormal, 1010, 1},
                            {"T40", dpc45, dpc45, dptaNormal, 1280, 2},
                            {"T40", dpc45, dpc45, dptaNormal, 2680, 1},
                            // the sub-frame's lines (EsPrecerco) are looked up below
                        },
                  5);
    for (const auto& [medida, cantidad] : {std::pair{380, 2}, {915, 2}, {1090, 1}, {1360, 2}, {2760, 1}}) {
        const int i = est.DesPerfiles().IndexOf(kPrecerco, dpc45, dpc45, dptaNormal, medida, true);
        ASSERT_GE(i, 0) << medida;
        EXPECT_EQ(est.DesPerfiles().Items(i)->Cantidad, cantidad) << medida;
    }
    ASSERT_EQ(est.DesPaneles().Count(), 2);
    EXPECT_GE(est.DesPaneles().IndexOf(dedp_Vidrio, kVidrio, 629, 1064, QString(), 0, 0, 0, 0), 0);
    EXPECT_EQ(est.DesPaneles().Items(est.DesPaneles().IndexOf(dedp_Vidrio, kVidrio, 629, 1064, QString(), 0, 0, 0, 0))
                  ->Cantidad,
              2);
    EXPECT_GE(est.DesPaneles().IndexOf(dedp_Vidrio, kVidrio, 794, 1364, QString(), 0, 0, 0, 0), 0);
    esperaAccesorios(est, {{"ESC70", 12}, {"JINT", 11.04}});
    EXPECT_NEAR(est.MetrosSelladoInt(), 10.8, 1e-9);
    EXPECT_NEAR(est.MetrosSelladoExt(), 8.2, 1e-9);
    EXPECT_NEAR(est.MetrosRecercado(), 5.6, 1e-9);
}

// One module 1000 x 1200, frame M70 (1000 x 2, 1200 x 2), slats L25 laid
// horizontally 50 in from the frame's face on every side: the frame's inner
// rectangle 980 x 1180 gives slats 880 long over a span of 1080.
//  Slats: (1080 - 10) / 40 = 26.75, 26 of 880 - 4 = 876. Support SL25: two
//  of 1080. Caps TAP: 2 per slat, 52. No interior sealing; exterior 4.4 m,
//  surround without the bottom 3.4 m.
TEST_F(Calculo, RellenoDeLamas)
{
    VentanaLamas(est);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    esperaPerfiles(est, {
                            {"LM25", dpc0, dpc0, dptaNormal, 876, 26},
                            {"M70", dpc45, dpc45, dptaNormal, 1000, 2},
                            {"M70", dpc45, dpc45, dptaNormal, 1200, 2},
                            {"SL25", dpc0, dpc0, dptaNormal, 1080, 2},
                        });
    esperaAccesorios(est, {{"ESC70", 4}, {"TAP", 52}});
    EXPECT_EQ(est.DesPaneles().Count(), 0);
    EXPECT_EQ(est.MetrosSelladoInt(), 0);
    EXPECT_NEAR(est.MetrosSelladoExt(), 4.4, 1e-9);
    EXPECT_NEAR(est.MetrosRecercado(), 3.4, 1e-9);
}

// The box CAJ1 (height 180, 15 past each side) over one module 1200 x 1400
// with a glazed frame: box 15 x 2 + 1200 = 1230 x 180 over an opening of
// 1200 x 1400. Frame 1200 x 2, 1400 x 2; inner 1180 x 1380; beads 50 in:
// verticals 1280, horizontals 1180 - 140 = 1040; glass 1080 - 16 = 1064 by
// 1280 - 16 = 1264, visible 1040 x 1240: interior sealing 4.56 m; JINT
// 2 x (1280 + 1040) = 4640 mm.
TEST_F(Calculo, CapaDeCajon)
{
    VentanaCajon(est);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    ASSERT_EQ(est.DesCajones().Count(), 1);
    const TEstructuraDesCajon& c = *est.DesCajones().Items(0);
    EXPECT_EQ(c.Codigo, kCajon);
    EXPECT_EQ(c.Ancho, 1230);
    EXPECT_EQ(c.Alto, 180);
    EXPECT_EQ(c.HueAncho, 1200);
    EXPECT_EQ(c.HueAlto, 1400);
    EXPECT_EQ(c.Cantidad, 1);
    esperaPerfiles(est, {
                            {"J20", dpc0, dpc0, dptaInterno, 1040, 2},
                            {"J20", dpc0, dpc0, dptaInterno, 1280, 2},
                            {"M70", dpc45, dpc45, dptaNormal, 1200, 2},
                            {"M70", dpc45, dpc45, dptaNormal, 1400, 2},
                        });
    ASSERT_EQ(est.DesPaneles().Count(), 1);
    EXPECT_EQ(est.DesPaneles().Items(0)->PanelAncho, 1064);
    EXPECT_EQ(est.DesPaneles().Items(0)->PanelAlto, 1264);
    esperaAccesorios(est, {{"ESC70", 4}, {"JINT", 4.64}});
    EXPECT_NEAR(est.MetrosSelladoInt(), 4.56, 1e-9);
}

// A structure as wide as a measure can be stored, with its box layer: the box
// reaches 15 past each side, wider than the stored form holds. The structure
// is refused where it is saved, but its width can still be edited back down.
TEST_F(Calculo, CajonMasAnchoQueLoGuardableSeCorrigeEditando)
{
    VentanaCajon(est);
    ASSERT_EQ(est.SetAnchoAltoSep(32767, 1400, 0).Estado, eeeHecha);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    ASSERT_EQ(est.DesCajones().Items(0)->Ancho, 32797);
    EXPECT_THROW(est.SaveToBytes(), Exception);

    const TEstructuraEdicion r = est.SetAnchoAltoSep(2000, 1400, 0);
    EXPECT_EQ(r.Estado, eeeHecha) << r.Mensaje.toStdString();
    EXPECT_EQ(est.Ancho(), 2000);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    EXPECT_EQ(est.DesCajones().Items(0)->Ancho, 2030);
}

// The names and units read during a calculation are kept only for that run:
// a change to an accessory's unit is seen by the next calculation. JUN
// counted in units rounds each sash side: 1.296 and 0.552 both give 1, 8 in all.
TEST_F(Calculo, LasConsultasNoSobrevivenAlCalculo)
{
    VentanaReferencia(est);
    est.Calcular(errores);
    esperaAccesorios(est, {{"BIS", 4}, {"ESC70", 4}, {"JINT", 7.232}, {"JUN", 7.392}, {"MAN", 1}});
    GeneralApollo::TApolloTable2& t = *Cat.D->Tabla(QStringLiteral("Accesori"));
    t.SetIndexName(QStringLiteral("COD"));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), QStringLiteral("JUN").leftJustified(13)));
    t.Edit();
    t.FieldByName(QStringLiteral("UNIDAD"))->SetAsInteger(int(dauUnidades));
    t.Post();
    Cat.D->AccesoriAUX.Refresh();
    est.Calcular(errores);
    esperaAccesorios(est, {{"BIS", 4}, {"ESC70", 4}, {"JINT", 7.232}, {"JUN", 8}, {"MAN", 1}});
}

// Two modules 600 x 1400 side by side without a divisor, a frame in each:
// the sides that touch meet the other module's frame ("S"), 5 in (M70
// against M70 -5) instead of the wall's 10; a start cut at 135 degrees
// leaves the start offset 0.
TEST_F(Calculo, ModulosSinDivisorYCorte135)
{
    est.SetModulos(2, {false}, false, false, true, false, true,
                   {detalle_referencia::moduloRef(600, 1400), detalle_referencia::moduloRef(600, 1400)});
    detalle_referencia::opcionesRef(est);
    const int m0 = detalle_referencia::marcoRef(est, est.ElementoPrimero(), 0);
    const int m1 = detalle_referencia::marcoRef(est, est.ElementoPrimero(), 1);
    est.Perfiles1().SetEtoCorteI(m1, 0, 2, dpc135);
    detalle_referencia::acristalaRef(est, m0, 0);
    detalle_referencia::acristalaRef(est, m1, 0);
    detalle_referencia::terminaRef(est);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfC(m0, 0, 3), 5);
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfC(m1, 0, 1), 5);
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfC(m0, 0, 1), 10);
    // Module 0's top: from the wall's corner (10 - 10) to the joint (5 - 10).
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfD(m0, 0, 2), -5);
    EXPECT_EQ(est.Perfiles1().GetEtoCalcMedMedida(m0, 0, 2), 605);
    EXPECT_DOUBLE_EQ(est.Perfiles1().GetEtoCalcInfI(m1, 0, 2), 0);
    EXPECT_EQ(est.Perfiles1().GetEtoCalcMedMedida(m1, 0, 2), 600);
}

// The benchmark's mixed structure calculates, with every kind of line.
TEST_F(Calculo, MezclaDelBanco)
{
    VentanaMezcla(est);
    est.Calcular(errores);
    ASSERT_TRUE(est.CalcOk());
    EXPECT_TRUE(errores.isEmpty()) << errores.join('|').toStdString();
    for (const char* c : {"C70", "D70", "H70", "I30", "J20", "LM25", "M70", "SL25", "T40"}) {
        bool hay = false;
        for (const TEstructuraDesPerfil& l : est.DesPerfiles().Lista())
            hay = hay || l.Codigo == QLatin1String(c);
        EXPECT_TRUE(hay) << c;
    }
    int panes = 0;
    for (const TEstructuraDesPanel& l : est.DesPaneles().Lista())
        panes += l.Cantidad;
    EXPECT_EQ(panes, 6); // two hinged leaves, four sliding ones, none in the slats
}

} // namespace prueba_calculo
