// Second pass of the cut-list calculation on structures built in code, with
// the first pass's offsets set by hand; every expected length is worked out
// beside it.
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;
using talvex::test::ponElemento;

namespace prueba_segunda_pasada {

// A profile on (E, Z, S) with the first pass's three offsets.
void perfil(TEstructura& est, int E, int Z, int S, const QString& cod, double infI, double infC, double infD)
{
    est.Perfiles1().Add(E, Z, S, cod, dpuPriCerco, QString(), dpc45, dpc45, false, false, dptaNormal, false, false);
    est.Perfiles1().SetEtoCalcInfI(E, Z, S, infI);
    est.Perfiles1().SetEtoCalcInfC(E, Z, S, infC);
    est.Perfiles1().SetEtoCalcInfD(E, Z, S, infD);
}

int cantidad(const TEstructura& est, const char* cod, int medida, bool precerco = false)
{
    const int i = est.DesPerfiles().IndexOf(QString::fromLatin1(cod), dpc45, dpc45, dptaNormal, medida, precerco);
    return i < 0 ? 0 : est.DesPerfiles().Items(i)->Cantidad;
}

int lineasPerfil(const TEstructura& est)
{
    int n = 0;
    for (const TEstructuraDesPerfil& l : est.DesPerfiles().Lista())
        n += l.Cantidad;
    return n;
}

// A frame of two zones side by side in a 1000 x 1000 module: outer face
// offsets 50 (left, right) and 60 (top, bottom), 30 against the other zone,
// end offsets 10; a glass in each zone.
struct MarcoDosZonas {
    TEstructura est;
    int marco = -1;
    MarcoDosZonas()
    {
        est.SetModulos(1, {}, false, false, true, false, true, {modulo(1000, 1000)});
        marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 2, true);
        // The glass first: placing an element is an edit, which discards
        // the calculated offsets set below.
        for (int z = 0; z < 2; ++z) {
            const int v = ponElemento(est, marco, z, deef_Relleno, deetVidrio, 0, false);
            est.Paneles().Add(v, deptVidrio, QStringLiteral("V24"), QString(), QString(), false, false, 0, 0, false);
        }
        for (int z = 0; z < 2; ++z) {
            perfil(est, marco, z, 1, "M70", 10, z == 0 ? 50 : 30, 10);
            perfil(est, marco, z, 2, "M70", 10, 60, 10);
            perfil(est, marco, z, 3, "M70", 10, z == 1 ? 50 : 30, 10);
            perfil(est, marco, z, 4, "M70", 10, 60, 10);
        }
    }
};

TEST(SegundaPasada, SeparadorPorSuCotaYMedidasDeLaZona)
{
    struct Caso {
        bool Relativa;
        double Abs;
        int Ini, Eje;
    } casos[] = {
        {true, 0, 50, 500},    // 50 + (950 - 50) x 1/2
        {false, 640.4, 0, 640}, // absolute, rounded
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Eje);
        MarcoDosZonas m;
        m.est.Cotas().Add(m.marco, 0, c.Relativa, c.Abs, 1, 2, QString());
        QStringList errores;
        m.est.CalcularDespiece(errores);
        EXPECT_TRUE(errores.isEmpty());
        const TEstructuraCota* cota = m.est.Cotas().Items(m.est.Cotas().IndexOf(m.marco, 0));
        EXPECT_EQ(cota->CalcMedValorIni, c.Ini);
        EXPECT_EQ(cota->CalcMedValorAbs, c.Eje);
        // Uprights: 1000 - 10 - 10, four of them.
        EXPECT_EQ(cantidad(m.est, "M70", 980), 4);
        // Rails: zone width less 10 and 10.
        const int w0 = c.Eje - 20, w1 = 1000 - c.Eje - 20;
        EXPECT_EQ(cantidad(m.est, "M70", w0) + (w0 == w1 ? 0 : cantidad(m.est, "M70", w1)), 4);
        EXPECT_EQ(lineasPerfil(m.est), 8);
        // The glass fills the zone less its profiles' faces: 50 and 30 across, 60 and 60 up.
        const int g0 = c.Eje - 50 - 30, g1 = 1000 - c.Eje - 30 - 50;
        ASSERT_EQ(m.est.DesPaneles().Count(), g0 == g1 ? 1 : 2);
        int vidrios = 0;
        for (const TEstructuraDesPanel& l : m.est.DesPaneles().Lista()) {
            EXPECT_TRUE(l.PanelAncho == g0 || l.PanelAncho == g1);
            EXPECT_EQ(l.PanelAlto, 880);
            vidrios += l.Cantidad;
        }
        EXPECT_EQ(vidrios, 2);
    }
}

TEST(SegundaPasada, SeparadorSinCotaEsErrorDelModelo)
{
    MarcoDosZonas m;
    QStringList errores;
    try {
        m.est.CalcularDespiece(errores);
        ADD_FAILURE();
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error interno"));
    }
}

TEST(SegundaPasada, HuecoAvisaUnaVez)
{
    TEstructura est;
    est.SetModulos(3, {false, false}, false, false, true, false, true,
                   {modulo(500, 1000), modulo(500, 1000), modulo(500, 1000)});
    QStringList errores;
    est.CalcularDespiece(errores);
    EXPECT_EQ(errores, QStringList{QStringLiteral("****  Hay un hueco en la estructura, revísela  ****")});
}

// Two modules 1200 and 1500 high on the floor, a divisor between them whose
// face offset is 20 and end offsets 5 and 7, and a cover strip on the whole
// outline with no end offsets: each piece is as long as its outline entry.
TEST(SegundaPasada, DivisorDeModulosYContornoEscalonado)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, true, true, false, true, {modulo(500, 1200), modulo(700, 1500)});
    perfil(est, est.ElementoPrimero(), 0, 5, "DV", 5, 20, 7);
    EXPECT_EQ(est.ModuloRArriba(0), 520); // the lower module's top runs to the divisor's face
    EXPECT_EQ(est.ModuloLArriba(1), 520);
    EXPECT_EQ(est.ModuloRAbajo(0), 500); // equal bottoms: no change
    EXPECT_EQ(est.ModuloLAbajo(1), 500);
    const int tj = est.Elementos().Items(est.ElementoPrimero())->ParentE;
    for (const TEstructuraElementoTrozo& t : est.Elementos().Items(tj)->Trozos)
        perfil(est, tj, t.Z, t.S, "TJ", 0, 40, 0);
    QStringList errores;
    est.CalcularDespiece(errores);
    EXPECT_EQ(cantidad(est, "DV", 1188), 1); // 1200 - 5 - 7
    EXPECT_EQ(cantidad(est, "TJ", 1200), 2); // left side; the bottom 500 + 700
    EXPECT_EQ(cantidad(est, "TJ", 300), 1);  // the step up, 1500 - 1200
    EXPECT_EQ(cantidad(est, "TJ", 520), 1);  // top of module 0
    EXPECT_EQ(cantidad(est, "TJ", 680), 1);  // top of module 1: 1200 - 520
    EXPECT_EQ(cantidad(est, "TJ", 1500), 1); // right side
    EXPECT_EQ(lineasPerfil(est), 7);
}

// Three modules 500, 600, 700 wide and 1000 high with divisors; the box
// layer (height 200, reach 15), a cover strip without a bottom piece (end
// offsets 30, face 40) and a sub-frame with one (end offsets 10).
TEST(SegundaPasada, CapasExteriores)
{
    TEstructura est;
    est.SetModulos(3, {true, true}, true, true, false, true, true,
                   {modulo(500, 1000), modulo(600, 1000), modulo(700, 1000)});
    const int mods = est.ElementoPrimero();
    perfil(est, mods, 0, 5, "DV", 0, 0, 0);
    perfil(est, mods, 1, 5, "DV", 0, 0, 0);
    const int caja = est.Elementos().Items(mods)->ParentE;
    const int tj = est.Elementos().Items(caja)->ParentE;
    const int pc = est.Elementos().Items(tj)->ParentE;
    ASSERT_EQ(est.Elementos().Items(caja)->Tipo, deetModulosCajon);
    ASSERT_EQ(est.Elementos().Items(tj)->Tipo, deetModulosTapajuntas);
    ASSERT_EQ(est.Elementos().Items(pc)->Tipo, deetModulosPrecerco);
    est.Cajones().Add(caja, QStringLiteral("CJ"), false);
    est.Cajones().Items(est.Cajones().IndexOf(caja))->CalcInfA = 200;
    est.Cajones().Items(est.Cajones().IndexOf(caja))->CalcInfD = 15;
    for (const TEstructuraElementoTrozo& t : est.Elementos().Items(tj)->Trozos)
        perfil(est, tj, t.Z, t.S, "TJ", 30, 40, 30);
    for (const TEstructuraElementoTrozo& t : est.Elementos().Items(pc)->Trozos)
        perfil(est, pc, t.Z, t.S, "PC", 10, 0, 10);

    QStringList errores;
    est.CalcularDespiece(errores);
    EXPECT_EQ(cantidad(est, "DV", 1000), 2);
    // Box: 1800 + 2 x 15 wide, 200 high, over an opening of 1800 x 1000.
    ASSERT_EQ(est.DesCajones().Count(), 1);
    const TEstructuraDesCajon& c = *est.DesCajones().Items(0);
    EXPECT_EQ(c.Codigo, QStringLiteral("CJ"));
    EXPECT_EQ(c.Ancho, 1830);
    EXPECT_EQ(c.Alto, 200);
    EXPECT_EQ(c.HueAncho, 1800);
    EXPECT_EQ(c.HueAlto, 1000);
    // Cover strip: sides 1000 + 200 (box) + 30 + 30; top 1800 + 30 + 30.
    EXPECT_EQ(cantidad(est, "TJ", 1260), 2);
    EXPECT_EQ(cantidad(est, "TJ", 1860), 1);
    // Sub-frame: sides 1260 + 10 + 10; top 1860 + 20; bottom 1800 plus the
    // cover strip's free ends (40 each) + 20.
    EXPECT_EQ(cantidad(est, "PC", 1280, true), 2);
    EXPECT_EQ(cantidad(est, "PC", 1880, true), 1);
    EXPECT_EQ(cantidad(est, "PC", 1900, true), 1);
    EXPECT_EQ(lineasPerfil(est), 2 + 3 + 4);
}

TEST(SegundaPasada, AnadeFrameEtoUneTechosYSuelos)
{
    TEstructura::FrameEtos l;
    TEstructura::AnadeFrameEto(0, 2, 500, l);
    TEstructura::AnadeFrameEto(1, 2, 600, l);
    TEstructura::AnadeFrameEto(2, 2, 700, l);
    TEstructura::AnadeFrameEto(2, 3, 1000, l);
    TEstructura::AnadeFrameEto(2, 4, 700, l);
    TEstructura::AnadeFrameEto(1, 4, 600, l);
    TEstructura::AnadeFrameEto(1, 7, 50, l);
    TEstructura::AnadeFrameEto(1, 7, 50, l); // steps never merge
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].Z, 0);
    EXPECT_EQ(l[0].ZF, 2);
    EXPECT_EQ(l[0].d, 1800);
    EXPECT_EQ(l[2].Z, 1); // bottoms walked right to left: Z the leftmost
    EXPECT_EQ(l[2].ZF, 2);
    EXPECT_EQ(l[2].d, 1300);
    EXPECT_EQ(l[4].d, 50);
}

TEST(SegundaPasada, PerfilDemasiadoCortoAbandona)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(500, 1000), modulo(500, 1000)});
    perfil(est, est.ElementoPrimero(), 0, 5, "DV", 600, 0, 400);
    QStringList errores;
    try {
        est.CalcularDespiece(errores);
        ADD_FAILURE();
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("El perfil DV se va a quedar demasiado corto.\r\n"
                                              "Revise la estructura a ver si alguna parte es demasiado pequeña."));
    }
}

} // namespace prueba_segunda_pasada
