// Junction lookups: the first matching point, the missing-point messages,
// every row of the distance dispatcher, the coupling with the other
// profile's turn and the divisor middle.
#include "structure/Estructura_Puntos.h"

#include "EstructuraTestSupport.h"
#include "PuntosTestSupport.h"
#include "structure/Estructura.h"

#include <gtest/gtest.h>

#include <random>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::CatalogoPuntos;
using talvex::test::mensajeError;
using talvex::test::modulo;
using talvex::test::ponElemento;
using talvex::test::punto;

namespace prueba_puntos {

// Builds one side of a distance query. Unless a test says otherwise the element counts as a frame
// (deetCerco); the divisor rows pass their own EtoTipo, because some distances are then measured
// from the divisor's middle. The cuts are left as TInfEto sets them.
TInfEto eto(const QString& tipo, const QString& codigo = QString(), TDatosPerfil_Utilizacion uti = dpuUnknow,
            TDatosEstructura_ElementoTipo etoTipo = deetCerco)
{
    TInfEto e;
    e.TipoArticulo = tipo;
    e.Codigo = codigo;
    e.Utilizacion = uti;
    e.EtoTipo = etoTipo;
    e.SiLados.Include(dptslVertical);
    e.SiLados.Include(dptslIzquierdo);
    return e;
}

TDatosPerfilPunto_SiLados lados(std::initializer_list<TDatosPerfilPunto_SiLado> l)
{
    TDatosPerfilPunto_SiLados s;
    for (auto v : l)
        s.Include(v);
    return s;
}

// Takes the wording of a use from the library's own table, so the expected messages below follow
// it if that wording changes.
QString uso(TDatosPerfil_Utilizacion u) { return DatosPerfil_Utilizacion_Texto(u, 0).trimmed(); }

class Puntos : public ::testing::Test {
protected:
    // Sets up profiles only. Each test adds its own points, because which point is found depends
    // on the others in the catalogue. OTRA belongs to another series and NODISP is not available
    // yet; both serve the cases that must fail.
    void SetUp() override
    {
        cat.perfil("M70", 70, 60);
        cat.perfil("H70", 70, 60);
        cat.perfil("H60", 60, 50);
        cat.perfil("D40", 40, 60);
        cat.perfil("OTRA", 40, 60, QStringLiteral("S90"));
        cat.perfil("NODISP", 40, 60, QStringLiteral("S70"), daeTodaViaNoDisponible);
    }

    // Searches with empty sub-uses and no known cut, and returns only the found flag and X. X
    // starts at -1, so a test can see that a failed search writes 0 and does not leave the
    // variable as it was.
    bool busca(const QString& perfil, TDatosPerfil_Utilizacion uti, TDatosPerfilPunto_Caso caso,
               const TDatosPerfilPunto_SiLados& l, const QString& otro = QString(),
               TDatosPerfil_Utilizacion otroUti = dpuUnknow, double* x = nullptr, bool avisar = false)
    {
        double xx = -1, y = -1;
        TDatosPerfil_Giro g = dpgNinguno;
        const bool r = Estructura::BuscarPunto(perfil, uti, QString(), caso, dptscUnknow, l, otro, otroUti,
                                               QString(), xx, y, g, avisar);
        if (x)
            *x = xx;
        return r;
    }

    // Wraps Distancia so that the value can stand directly in an assertion while ok carries the
    // result flag. The -1 start shows whether a failing call really sets the value to 0.
    double dist(const QString& codigo, const TInfEto& a, const TInfEto& b, bool& ok, bool avisar = false)
    {
        double v = -1;
        ok = est.Distancia(codigo, a, b, avisar, v);
        return v;
    }

    CatalogoPuntos cat;
    TEstructura est;
};

TEST_F(Puntos, IndifferentSidePointComesFirst)
{
    // The point for the upper side goes in first, so its losing to the indifferent one cannot be
    // due to the order of insertion.
    auto especifico = punto("M70", dpuPriCerco, dptcAcoplaVidrioPanel, 20);
    especifico.SiLado = dptslSuperior;
    cat.punto(especifico);
    cat.punto(punto("M70", dpuPriCerco, dptcAcoplaVidrioPanel, 10));
    double x = 0;
    EXPECT_TRUE(busca("M70", dpuPriCerco, dptcAcoplaVidrioPanel, lados({dptslSuperior}), {}, dpuUnknow, &x));
    EXPECT_EQ(x, 10);
    // The blanks around the code must not matter: the search trims it. No point names the lower
    // side, so the indifferent one is the only match.
    EXPECT_TRUE(busca(" M70 ", dpuPriCerco, dptcAcoplaVidrioPanel, lados({dptslInferior}), {}, dpuUnknow, &x));
    EXPECT_EQ(x, 10);
}

TEST_F(Puntos, SideAndCutConditions)
{
    auto p = punto("M70", dpuPriCerco, dptcAcoplaVidrioPanel, 20);
    // With no indifferent point in the catalogue, a side that is not in the set passed finds
    // nothing, and X is set to 0.
    p.SiLado = dptslSuperior;
    cat.punto(p);
    double x = -1;
    EXPECT_FALSE(busca("M70", dpuPriCerco, dptcAcoplaVidrioPanel, lados({dptslInferior}), {}, dpuUnknow, &x));
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(busca("M70", dpuPriCerco, dptcAcoplaVidrioPanel, lados({dptslSuperior}), {}, dpuUnknow, &x));
    EXPECT_EQ(x, 20);
    // Another use or sub-use is another point.
    EXPECT_FALSE(busca("M70", dpuPriHoja, dptcAcoplaVidrioPanel, lados({dptslSuperior})));

    // A mitre point with a cut condition is never found by "45" (no cut condition passed).
    auto ing = punto("H70", dpuPriHoja, dptcCorteInglete, 7);
    // The point would suit two mitred ends, but the "45" distance searches without a cut, and a
    // point that asks for one is then skipped. Starting ok at true proves that the call clears it.
    ing.SiCorte = dptsc4545;
    ing.OtroUtilizacion = dpuPriHoja;
    cat.punto(ing);
    bool ok = true;
    EXPECT_EQ(dist("45", eto("P", "H70", dpuPriHoja), eto("P", "H70", dpuPriHoja), ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(Puntos, OtherProfileByCodeSeriesOrAll)
{
    auto porSerie = punto("H70", dpuPriHoja, dptcAcoplaPerfil, 3);
    porSerie.OtroUtilizacion = dpuPriCerco;
    // With OtrosTodos off, the other profile has to appear in OtrosCodigos or have its series in
    // OtrosSeries. OTRA is of series S90 and in neither list, so it fails.
    porSerie.OtrosTodos = false;
    porSerie.OtrosSeries = {QStringLiteral("S70")};
    cat.punto(porSerie);
    double x = 0;
    // M70 is of series S70 and not listed by code: found by its series.
    EXPECT_TRUE(busca("H70", dpuPriHoja, dptcAcoplaPerfil, lados({}), "M70", dpuPriCerco, &x));
    EXPECT_EQ(x, 3);
    EXPECT_FALSE(busca("H70", dpuPriHoja, dptcAcoplaPerfil, lados({}), "OTRA", dpuPriCerco));
    // The other use must be the point's.
    EXPECT_FALSE(busca("H70", dpuPriHoja, dptcAcoplaPerfil, lados({}), "M70", dpuPriHoja));

    // Slats never match by series: the series is only taken for the profile cases.
    auto lamas = punto("M70", dpuPriCerco, dptcAcoplaLamas, 26);
    lamas.OtrosTodos = false;
    lamas.OtrosSeries = {QStringLiteral("S70")};
    // L1 is listed by code and matches. M70 does belong to the listed series S70, yet it fails,
    // because in the slat case only the code list counts.
    lamas.OtrosCodigos = {QStringLiteral("L1")};
    cat.punto(lamas);
    EXPECT_TRUE(busca("M70", dpuPriCerco, dptcAcoplaLamas, lados({}), "L1", dpuUnknow, &x));
    EXPECT_EQ(x, 26);
    EXPECT_FALSE(busca("M70", dpuPriCerco, dptcAcoplaLamas, lados({}), "M70", dpuUnknow));
}

TEST_F(Puntos, ProfilesThatAreNotUsableHaveNoPoints)
{
    // The point itself exists; the search fails because the profile is not available. The message
    // therefore speaks of the missing profile record and not of a missing point.
    cat.punto(punto("NODISP", dpuPriCerco, dptcVano, 5));
    EXPECT_FALSE(busca("NODISP", dpuPriCerco, dptcVano, lados({})));
    EXPECT_EQ(mensajeError([&] { busca("NODISP", dpuPriCerco, dptcVano, lados({}), {}, dpuUnknow, nullptr, true); }),
              QStringLiteral("No se ha encontrado la ficha del perfil\r\nNODISP"));
    // Both sizes start at -1 to show that a failed lookup sets the width to 0 instead of leaving
    // the caller's old value.
    double ancho = -1, alto = -1;
    EXPECT_FALSE(Estructura::BuscarFichaPerfil("NODISP", ancho, alto, false));
    EXPECT_EQ(ancho, 0);
    EXPECT_TRUE(Estructura::BuscarFichaPerfil("D40", ancho, alto, false));
    EXPECT_EQ(ancho, 40);
    EXPECT_EQ(alto, 60);
}

TEST_F(Puntos, MissingPointMessages)
{
    // The expected description of each profile, with nothing after "subutilización=" because the
    // sub-use is empty.
    const QString m = QStringLiteral("Perfil M70 (utilización=") + uso(dpuPriCerco) + QStringLiteral(", subutilización=)");
    const QString h = QStringLiteral("Perfil H70 (utilización=") + uso(dpuPriHoja) + QStringLiteral(", subutilización=)");
    struct Caso {
        TDatosPerfilPunto_Caso caso;
        QString otro;
        QString texto;
    };
    // No points are added in this test, so each search fails and raises the text for its case.
    // Cases that involve a second article describe it on another line, the others name only the
    // first profile.
    const Caso casos[] = {
        {dptcAcoplaPerfil, "H70", "No existe puntos de acoplamiento entre\r\n" + m + "\r\n" + h},
        {dptcAcoplaVidrioPanel, "", "No existe puntos de acoplamiento con vidrios/paneles del\r\n" + m},
        {dptcAcoplaLamas, "L1", "No existe puntos de acoplamiento con lamas entre\r\n" + m + "\r\nLama L1"},
        // The inner shutter has no name in messages: an empty second line.
        {dptcAcoplaFrailero, "F1", "No existe puntos de acoplamiento con frailero entre\r\n" + m + "\r\n"},
        {dptcAcoplaCajon, "", "No existe punto de acoplamiento con cajones del\r\n" + m},
        {dptcCorteRecto90, "H70", "No existe puntos de corte en angulo recto 90 entre\r\n" + m + "\r\n" + h},
        {dptcCorteRecto0, "H70", "No existe puntos de corte en angulo recto 0 entre\r\n" + m + "\r\n" + h},
        {dptcCorteParalelo, "H70", "No existe puntos de corte en paralelo entre\r\n" + m + "\r\n" + h},
        {dptcCorteInglete, "H70", "No existe puntos de corte en inglete entre\r\n" + m + "\r\n" + h},
        {dptcVano, "", "No existe punto de comiento del vano del\r\n" + m},
        {dptcComienzoCajon, "", "No existe punto de comiento del cajón del\r\n" + m},
        {dptcPuntoMedio, "", "No existe punto medio de travesaño del\r\n" + m},
        {dptcUnknow, "", "No existe punto del\r\n" + m},
    };
    for (const Caso& c : casos) {
        // Only H70 is given a use, since the use appears in a description just when it is known;
        // the slat and the inner shutter are passed with dpuUnknow. The texts are compared whole,
        // line breaks included.
        EXPECT_EQ(mensajeError([&] {
                      busca("M70", dpuPriCerco, c.caso, lados({}), c.otro, c.otro == "H70" ? dpuPriHoja : dpuUnknow,
                            nullptr, true);
                  }),
                  c.texto)
            << int(c.caso);
    }
}

TEST_F(Puntos, ArticleDescriptionsAndCutConditions)
{
    // The letter picks the noun and the code is trimmed. The use and sub-use are added only for a
    // profile whose use is known, and a letter without a noun, such as F, gives an empty text.
    EXPECT_EQ(Estructura::DescripcionArticulo("C", " C1 ", dpuUnknow, {}), QStringLiteral("Cajón C1"));
    EXPECT_EQ(Estructura::DescripcionArticulo("N", "P1", dpuUnknow, {}), QStringLiteral("Panel P1"));
    EXPECT_EQ(Estructura::DescripcionArticulo("V", "V4", dpuUnknow, {}), QStringLiteral("Vidrio V4"));
    EXPECT_EQ(Estructura::DescripcionArticulo("A", "BIS", dpuUnknow, {}), QStringLiteral("Accesorio BIS"));
    EXPECT_EQ(Estructura::DescripcionArticulo("P", "M70", dpuUnknow, {}), QStringLiteral("Perfil M70"));
    EXPECT_EQ(Estructura::DescripcionArticulo("P", "H70", dpuPriHoja, " X "),
              QStringLiteral("Perfil H70 (utilización=") + uso(dpuPriHoja) + QStringLiteral(", subutilización=X)"));
    EXPECT_EQ(Estructura::DescripcionArticulo("F", "F1", dpuUnknow, {}), QString());

    // Cuts of 0, 90 and 9090 count as straight, 45 and 135 as mitred. Two straight ends give 9090,
    // two mitred ones 4545, and one of each 4590 in either order. One unknown end makes the whole
    // pair unknown.
    struct {
        TDatosPerfil_Corte i, d;
        TDatosPerfilPunto_SiCorte r;
    } const cortes[] = {{dpc0, dpc90, dptsc9090},  {dpc9090, dpc0, dptsc9090},    {dpc45, dpc135, dptsc4545},
                        {dpc45, dpc90, dptsc4590}, {dpc0, dpc135, dptsc4590},     {dpcUnknow, dpc45, dptscUnknow},
                        {dpc90, dpcUnknow, dptscUnknow}};
    for (const auto& c : cortes)
        EXPECT_EQ(Estructura::SiCorteDeCortes(c.i, c.d), c.r) << int(c.i) << " " << int(c.d);
}

// One row of the dispatcher: the code, the kinds of A and B, and the value.
struct Fila {
    const char* codigo;
    TInfEto a, b;
    // Expected flag. It is needed beside the value because 0 is both a real distance, as in the
    // "90" rows against M, and what a failing row returns.
    bool ok;
    double valor;
};

TEST_F(Puntos, EveryDistanceRow)
{
    // Adds a point that may be limited to one use of the other profile and one pair of cuts. By
    // default it accepts any cut.
    auto ponPunto = [&](const QString& perfil, TDatosPerfil_Utilizacion u, TDatosPerfilPunto_Caso c, double x,
                        TDatosPerfil_Utilizacion otro = dpuUnknow, TDatosPerfilPunto_SiCorte corte = dptscIndiferente) {
        auto p = punto(perfil, u, c, x);
        p.OtroUtilizacion = otro;
        p.SiCorte = corte;
        cat.punto(p);
    };
    ponPunto("M70", dpuPriCerco, dptcVano, 5);
    ponPunto("H70", dpuPriHoja, dptcAcoplaPerfil, 14, dpuPriCerco);
    ponPunto("H70", dpuPriHoja, dptcCorteInglete, 7, dpuPriCerco);
    // Two parallel-cut points that differ in their cut condition, so the value, 9 or 3, tells
    // which one the cuts of B selected.
    ponPunto("H70", dpuPriHoja, dptcCorteParalelo, 9, dpuPriCerco, dptsc9090);
    ponPunto("H70", dpuPriHoja, dptcCorteParalelo, 3, dpuPriCerco, dptsc4590);
    ponPunto("M70", dpuPriCerco, dptcComienzoCajon, 22);
    ponPunto("D40", dpuPriDivisor, dptcComienzoCajon, 30);
    // M70 and D40 share the value 11 on purpose of comparison: the "90" rows then differ only by
    // the divisor rule, 11 for the frame and |11 - 18| = 7 for the divisor.
    ponPunto("M70", dpuPriCerco, dptcCorteRecto90, 11, dpuPriHoja);
    ponPunto("D40", dpuPriDivisor, dptcCorteRecto90, 11, dpuPriHoja);
    // The middle point is at 18 and not at 20, half the width of D40, so the divisor rows also
    // show that a stored middle point takes precedence over half the width.
    ponPunto("D40", dpuPriDivisor, dptcPuntoMedio, 18);
    ponPunto("M70", dpuPriCerco, dptcCorteRecto0, 4, dpuPriHoja);
    ponPunto("D40", dpuPriDivisor, dptcCorteRecto0, 4, dpuPriHoja);
    ponPunto("M70", dpuPriCerco, dptcAcoplaVidrioPanel, 25);
    ponPunto("D40", dpuPriDivisor, dptcAcoplaVidrioPanel, 31);
    ponPunto("M70", dpuPriCerco, dptcAcoplaLamas, 26);
    ponPunto("M70", dpuPriCerco, dptcAcoplaFrailero, 27);

    const TInfEto M = eto("M"), C = eto("C", "C1"), S = eto("S");
    const TInfEto marco = eto("P", "M70", dpuPriCerco);
    const TInfEto divisor = eto("P", "D40", dpuPriDivisor, deetDivisor);
    const TInfEto divisorModulos = eto("P", "D40", dpuPriDivisor, deetModulosDivisor);
    TInfEto hoja = eto("P", "H70", dpuPriHoja);
    // The "00" rows need known cuts on B: 0 with 90 selects the 9090 point, and the 45 set on the
    // copy below selects the 4590 one.
    hoja.CorteI = dpc0;
    hoja.CorteD = dpc90;
    TInfEto hojaInglete = hoja;
    hojaInglete.CorteI = dpc45;
    const TInfEto vidrio = eto("V", "V4"), lamas = eto("L", "L1"), frailero = eto("F", "F1");

    // The dispatcher looks at the code and at the kinds of both A and B, so the same code yields
    // different rules. "AV" and "AN" share the glass and panel point, and "0" gives 4 for the
    // divisor as well, where measuring from the middle would give |4 - 18| = 14.
    const Fila filas[] = {
        {"AP", M, marco, true, -5},            // minus the opening point of B
        {"90", M, marco, true, 0},             {"AC", M, marco, true, 0},
        {"AP", C, marco, true, 0},             {"90", C, marco, true, 0},
        {"AC", C, marco, false, 0},            // a box meets nothing by "AC"
        {"AD", marco, hoja, true, -14},        // minus B's coupling against A
        {"45", marco, hoja, true, 7},          // B's mitre against A
        {"00", marco, hoja, true, 9},          // B's parallel cut, B cut 0/90
        {"00", marco, hojaInglete, true, 3},   // B cut 45/90
        {"AC", marco, vidrio, true, 22},       // A's box start
        {"AC", divisor, vidrio, true, 12},     // |30 - 18|, from the middle point of D40
        {"90", marco, hoja, true, 11},         // A's straight cut against B
        {"90", divisor, hoja, true, 7},        // |11 - 18|, the middle point of D40
        {"90", divisorModulos, hoja, true, 7}, // the module divisor is a divisor too
        {"0", marco, hoja, true, 4},           {"0", divisor, hoja, true, 4}, // no divisor variant
        {"AV", marco, vidrio, true, 25},       {"AN", marco, vidrio, true, 25},
        {"AV", divisor, vidrio, true, 13},     // |31 - 18|
        {"AL", marco, lamas, true, 26},        {"AF", marco, frailero, true, 27},
        {"90", S, marco, true, 0},
        {"XX", marco, hoja, false, 0},         {"0", M, marco, false, 0},
        {"AV", vidrio, marco, false, 0},       // a glass has no points
    };
    for (const Fila& f : filas) {
        // Starts as the opposite of what is expected, so a call that never wrote the flag would
        // fail the check.
        bool ok = !f.ok;
        EXPECT_EQ(dist(QString::fromLatin1(f.codigo), f.a, f.b, ok), f.valor) << f.codigo << " " << qPrintable(f.a.Codigo);
        EXPECT_EQ(ok, f.ok) << f.codigo << " " << qPrintable(f.a.Codigo);
    }
}

TEST_F(Puntos, CouplingTurnsTheOtherProfile)
{
    // Two sashes: A's point turns B horizontally; B is 60 wide.
    auto a = punto("H70", dpuPriHoja, dptcAcoplaPerfil, 20);
    a.OtroUtilizacion = dpuPriHoja;
    a.GirarOtro = dpgHorizontal;
    cat.punto(a);
    auto b = punto("H60", dpuPriHoja, dptcAcoplaPerfil, 15);
    b.OtroUtilizacion = dpuPriHoja;
    // Y has no part in the result: the distance below comes out of the X values and the width
    // alone.
    b.Y = 8;
    cat.punto(b);
    bool ok = false;
    // A horizontal turn mirrors B across its width, so its point at 15 counts as 60 - 15 = 45 and
    // the distance is 20 - 45 = -25.
    EXPECT_EQ(dist("AP", eto("P", "H70", dpuPriHoja), eto("P", "H60", dpuPriHoja), ok), 20 - (60 - 15));
    EXPECT_TRUE(ok);

    // Each turn: only a horizontal one mirrors X.
    const struct {
        TDatosPerfil_Giro giro;
        // Without mirroring the result is 20 - 15 = 5. Turning both ways includes the horizontal
        // turn and so gives -25 too.
        double valor;
    } giros[] = {{dpgNinguno, 5}, {dpgVertical, 5}, {dpgHorizontal, -25}, {dpgHorizontalVertical, -25}};
    for (const auto& g : giros) {
        // Changes the stored point in place. Adding a second one would leave the old turn in the
        // catalogue, where it could be found first.
        cat.cambiaPunto(a, [&](TDatos_Perfil_Puntos_Item& p) { p.GirarOtro = g.giro; });
        EXPECT_EQ(dist("AP", eto("P", "H70", dpuPriHoja), eto("P", "H60", dpuPriHoja), ok), g.valor) << int(g.giro);
    }

    // Either point missing: false, or the message with Avisar.
    EXPECT_EQ(dist("AP", eto("P", "H60", dpuPriHoja), eto("P", "M70", dpuPriCerco), ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(mensajeError([&] { dist("AP", eto("P", "H70", dpuPriHoja), eto("P", "M70", dpuPriCerco), ok, true); })
                    .startsWith(QStringLiteral("No existe puntos de acoplamiento entre\r\nPerfil H70")));
}

TEST_F(Puntos, CouplingOfADivisorFromItsMiddle)
{
    // Divisor 40 wide without a middle point: the middle is 20; 20 - (10 + 5).
    auto a = punto("D40", dpuPriDivisor, dptcAcoplaPerfil, 10);
    a.OtroUtilizacion = dpuPriHoja;
    a.GirarOtro = dpgHorizontal; // not used from the middle
    cat.punto(a);
    auto b = punto("H70", dpuPriHoja, dptcAcoplaPerfil, 5);
    b.OtroUtilizacion = dpuPriDivisor;
    cat.punto(b);
    bool ok = false;
    // Only the distance of A's point from the axis counts, less B's X: |10 - 20| - 5 = 5. Had the
    // turn been applied, B's 5 would have become 70 - 5 = 65.
    EXPECT_EQ(dist("AP", eto("P", "D40", dpuPriDivisor, deetDivisor), eto("P", "H70", dpuPriHoja), ok), 5);
    EXPECT_TRUE(ok);
    // A point on the other face of the axis: |30 - 20| - 5.
    cat.cambiaPunto(a, [](TDatos_Perfil_Puntos_Item& p) { p.X = 30; });
    EXPECT_EQ(dist("AP", eto("P", "D40", dpuPriDivisor, deetDivisor), eto("P", "H70", dpuPriHoja), ok), 5);
    // A middle point moves the axis: |30 - 24| - 5.
    cat.punto(punto("D40", dpuPriDivisor, dptcPuntoMedio, 24));
    // The stored middle point now replaces half the width as the axis, without any change to the
    // coupling points.
    EXPECT_EQ(dist("AP", eto("P", "D40", dpuPriDivisor, deetDivisor), eto("P", "H70", dpuPriHoja), ok), 1);
}

TEST_F(Puntos, ModuleSideCouplesWithTheNeighbouringFrame)
{
    est.SetModulos(2, {false}, false, false, true, false, true, {modulo(600, 1000), modulo(700, 1000)});
    // One frame in each module. The neighbour is looked up through the structure, so this test
    // needs real elements and not just a pair of TInfEto.
    const int m0 = ponElemento(est, est.ElementoPrimero(), 0, deef_Recuadro, deetCerco, 1, true);
    const int m1 = ponElemento(est, est.ElementoPrimero(), 1, deef_Recuadro, deetCerco, 1, true);
    for (int s = 1; s <= 4; ++s) {
        est.Perfiles1().Add(m0, 0, s, "M70", dpuPriCerco, {}, dpc45, dpc45, false, false, dptaNormal, false, false);
        // The left side of the second frame is left out, so that the lookup from module 0 first
        // meets an empty place.
        if (s != 1)
            est.Perfiles1().Add(m1, 0, s, "M70", dpuPriCerco, {}, dpc45, dpc45, false, false, dptaNormal, false, false);
    }
    auto p = punto("M70", dpuPriCerco, dptcAcoplaPerfil, 8);
    p.OtroUtilizacion = dpuPriCerco;
    cat.punto(p);

    TInfEto s = eto("S");
    TInfEto derecho = eto("P", "M70", dpuPriCerco);
    // Element, zone and side tell the lookup where the profile stands, and from that which module
    // lies next to it. With side 3 it looks to the right, with side 1 to the left.
    derecho.E = m0;
    derecho.Z = 0;
    derecho.S = 3;
    TInfEto izquierdo = derecho;
    izquierdo.E = m1;
    izquierdo.S = 1;
    bool ok = false;
    // Module 1's left side finds module 0's right frame profile.
    EXPECT_EQ(dist("AP", s, izquierdo, ok), -8);
    EXPECT_TRUE(ok);
    // Module 0's right side looks at module 1's left side, which holds nothing.
    EXPECT_EQ(dist("AP", s, derecho, ok), 0);
    EXPECT_FALSE(ok);
    // An empty neighbour has its own message, different from the one for a missing coupling point.
    EXPECT_EQ(mensajeError([&] { dist("AP", s, derecho, ok, true); }),
              QStringLiteral("Uno de los elementos de la estructura no contiene nada"));
    // Filling the missing side is enough to make the same call succeed, so the neighbour is read
    // from Perfiles1 at the time of each call.
    est.Perfiles1().Add(m1, 0, 1, "M70", dpuPriCerco, {}, dpc45, dpc45, false, false, dptaNormal, false, false);
    EXPECT_EQ(dist("AP", s, derecho, ok), -8);
    EXPECT_TRUE(ok);
}

// The fast search of the sorted set returns the walk's first match.
TEST(PuntosBusqueda, FastSearchAgreesWithTheWalk)
{
    CatalogoPuntos cat;
    // The fixed seed repeats the same data on each run of a build, so a failing query number can
    // be reproduced. Inserting or moving a call to elige shifts all the draws after it.
    std::mt19937 rng(31);
    auto elige = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const QStringList perfiles = {"A1", "A2", "B1", "C7", "M70", "Z9"};
    for (const QString& p : perfiles)
        cat.perfil(p, 50, 60, elige(2) ? QStringLiteral("S70") : QStringLiteral("S90"));
    const TDatosPerfil_Utilizacion usos[] = {dpuPriCerco, dpuPriHoja, dpuPriDivisor};
    const QString subs[] = {QString(), QStringLiteral("X")};
    // Few profiles, uses and sub-uses against 3000 points make many points compete for the same
    // query, which is where the two searches could pick different ones.
    for (int i = 0; i < 3000; ++i) {
        auto p = punto(perfiles[elige(int(perfiles.size()))], usos[elige(3)],
                       TDatosPerfilPunto_Caso(1 + elige(int(dptcPuntoMedio))), elige(2000) / 10.0);
        p.Subutilizacion = subs[elige(2)];
        p.SiCorte = TDatosPerfilPunto_SiCorte(elige(5));
        p.SiLado = TDatosPerfilPunto_SiLado(elige(10));
        p.OtroUtilizacion = usos[elige(3)];
        p.OtroSubutilizacionSi = elige(2);
        p.OtroSubutilizacionCual = subs[elige(2)];
        // One point in three accepts any other profile. The code and series lists are drawn
        // independently of that, so points with both, one or neither list occur.
        p.OtrosTodos = elige(3) == 0;
        if (elige(2))
            p.OtrosCodigos = {perfiles[elige(int(perfiles.size()))]};
        if (elige(2))
            p.OtrosSeries = {elige(2) ? QStringLiteral("S70") : QStringLiteral("S90")};
        // Replaces the random X drawn above by the loop number, which differs for each point.
        p.X = i; // tells which point was taken
        Datos_Perfil::DatosPerfilesPuntos->UpdateItem(p);
    }
    int encontrados = 0;
    for (int q = 0; q < 4000; ++q) {
        const QString perfil = perfiles[elige(int(perfiles.size()))];
        const auto uso = usos[elige(3)];
        const QString sub = subs[elige(2)];
        // Also draws 0, a case that no stored point has, since theirs start at 1. Such queries
        // test that both searches agree on finding nothing.
        const auto caso = TDatosPerfilPunto_Caso(elige(int(dptcPuntoMedio) + 1));
        const auto corte = TDatosPerfilPunto_SiCorte(elige(5));
        TDatosPerfilPunto_SiLados l;
        // Each of the ten sides is included with a chance of one in three, so the sets range from
        // empty to several sides at once.
        for (int k = 0; k < 10; ++k)
            if (elige(3) == 0)
                l.Include(TDatosPerfilPunto_SiLado(k));
        const QString otro = perfiles[elige(int(perfiles.size()))];
        const auto otroUso = usos[elige(3)];
        const QString otroSub = subs[elige(2)];
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        TDatosPerfil_Giro g1 = dpgUnknow, g2 = dpgUnknow;
        const bool r1 =
            Estructura::BuscarPunto(perfil, uso, sub, caso, corte, l, otro, otroUso, otroSub, x1, y1, g1, false);
        const bool r2 =
            Estructura::BuscarPuntoRecorrido(perfil, uso, sub, caso, corte, l, otro, otroUso, otroSub, x2, y2, g2);
        // The flags must agree first; equal X values then mean that both took the same point, and
        // a miss must leave equal values as well. The query number is printed on failure.
        ASSERT_EQ(r1, r2) << q;
        ASSERT_EQ(x1, x2) << q;
        ASSERT_EQ(g1, g2) << q;
        // Adds 1 for a hit and 0 for a miss.
        encontrados += r1;
    }
    // Both outcomes were exercised.
    EXPECT_GT(encontrados, 200);
    // Of 4000 queries, more than 200 must hit and more than 200 must miss; otherwise the agreement
    // above would say little about one of the two outcomes.
    EXPECT_LT(encontrados, 3800);
}

} // namespace prueba_puntos
