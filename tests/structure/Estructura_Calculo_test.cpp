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

void esperaPerfiles(const TEstructura& est, std::initializer_list<LineaPerfil> lineas)
{
    EXPECT_EQ(est.DesPerfiles().Count(), int(lineas.size()));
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
