// The modules dialog's rules: opening values, what each count shows, Save's
// checks and the layout handed to ChangeModulos.
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos_Reglas.h"

#include "structure/Estructura.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Modulos;

namespace {

// Width, height and floor come in that order. All three are doubles, so swapped arguments would
// still compile. The other fields keep what TEstructuraModulo gives them by default.
TEstructuraModulo modulo(double ancho, double alto, double suelo)
{
    TEstructuraModulo m;
    m.Ancho = ancho;
    m.Alto = alto;
    m.Suelo = suelo;
    return m;
}

// Two modules of heights 2000 and 1500, widths 800.4 and 600.5.
void dosModulos(TEstructura& e)
{
    // The single entry of the divisor list stands between the two modules and is read back below
    // as Divisor[0]. The second module ends at 300 + 1500 = 1800, under the first one's 2000, and
    // the lowest floor is 0.
    e.SetModulos(2, {true}, false, false, true, true, false, {modulo(800.4, 2000, 0), modulo(600.5, 1500, 300)});
}

} // namespace

TEST(ModulosReglas, OpeningTakesTheStructureAndFillsTheOtherColumns)
{
    TEstructura e;
    dosModulos(e);
    // ParametrosDe fills all ten columns, not just the two in use, so that raising the count in
    // the dialog finds values already there. Divisor[i] belongs between columns i and i + 1.
    const TParametros p = ParametrosDe(e);
    EXPECT_EQ(p.Count, 2);
    EXPECT_TRUE(p.PrecercoHay);
    EXPECT_FALSE(p.PrecercoAbajo);
    EXPECT_FALSE(p.CajonHay);
    // 800.4 → 800, 600.5 → 600 (half to even).
    EXPECT_EQ(p.Ancho[0], 800);
    EXPECT_EQ(p.Ancho[1], 600);
    EXPECT_EQ(p.Suelo[1], 300);
    EXPECT_TRUE(p.Divisor[0]);
    // Column 3: width 1000, the structure's height, floor 0, and no divisor
    // right after the last module; column 4 brings one.
    EXPECT_EQ(p.Ancho[2], 1000);
    // Compared with what the structure itself reports, so the check follows its height instead of
    // repeating a number. int() drops any fraction.
    EXPECT_EQ(p.Alto[2], int(e.Alto()));
    EXPECT_EQ(p.Suelo[2], 0);
    EXPECT_FALSE(p.Divisor[1]);
    EXPECT_TRUE(p.Divisor[2]);
    // Index 8 is the last one: ten columns have nine gaps between them.
    EXPECT_TRUE(p.Divisor[8]);
}

TEST(ModulosReglas, VisibilityByCountAndChecks)
{
    // One module: only the sub-frame can be set; its "Abajo" with it.
    TVisibilidad v1 = Visibilidad(1, false, true, true);
    // The call passes the second and third checks as ticked, yet the fields they govern stay
    // hidden below: with one module the count outweighs the checks. This one is hidden because its
    // own check, the first argument, is off.
    EXPECT_FALSE(v1.PrecercoAbajo);
    EXPECT_FALSE(v1.TapajuntasHay);
    EXPECT_FALSE(v1.TapajuntasAbajo);
    EXPECT_FALSE(v1.CajonHay);
    EXPECT_FALSE(v1.LabDivisor);
    EXPECT_FALSE(v1.LabSuelo);
    EXPECT_TRUE(v1.Columna[0]);
    EXPECT_FALSE(v1.Columna[1]);
    EXPECT_FALSE(v1.Suelo[0]);
    EXPECT_TRUE(Visibilidad(1, true, false, false).PrecercoAbajo);
    // Three modules without a box: three columns with floors, two divisors.
    TVisibilidad v3 = Visibilidad(3, false, true, false);
    EXPECT_TRUE(v3.TapajuntasHay && v3.TapajuntasAbajo && v3.CajonHay && v3.LabDivisor && v3.LabSuelo);
    // The array's unnamed entries are false, so this equality also proves that columns 4 to 10 are
    // hidden. The same holds for the floors and divisors.
    EXPECT_EQ(v3.Columna, (std::array<bool, 10>{true, true, true}));
    EXPECT_EQ(v3.Suelo, (std::array<bool, 10>{true, true, true}));
    // One divisor fewer than columns: 3 columns leave 2 gaps.
    EXPECT_EQ(v3.Divisor, (std::array<bool, 9>{true, true}));
    // With a box the floors go.
    TVisibilidad vc = Visibilidad(3, false, false, true);
    EXPECT_FALSE(vc.LabSuelo);
    EXPECT_EQ(vc.Suelo, (std::array<bool, 10>{}));
    // The count is 3 as in v3, but here the second check is off, so its "Abajo" goes too.
    EXPECT_FALSE(vc.TapajuntasAbajo);
    // A blank or bad count counts as 0: only the first column.
    TVisibilidad v0 = Visibilidad(0, false, false, false);
    EXPECT_TRUE(v0.Columna[0]);
    EXPECT_FALSE(v0.TapajuntasHay);
}

// Each case changes a valid two-module screen and compares the name of the box that Comprueba
// refuses. An empty name means the screen is accepted.
TEST(ModulosReglas, SaveChecks)
{
    TParametros base;
    base.Count = 2;
    // The other eight widths become 0, which a visible column would refuse. The "valid" case
    // therefore already relies on hidden columns being skipped.
    base.Ancho = {600, 400};
    base.Alto = {2000, 1500};
    base.Suelo = {0, 300};
    struct Caso { const char* Que; std::function<void(TPantalla&)> Cambia; const char* Refusado; };
    // Limits are tried on both sides. For the row, 20000 + 12767 = 32767 passes and 20000 + 12768
    // = 32768 fails, although each width is allowed alone; the refusal then lands on the second
    // width.
    const Caso casos[] = {
        {"valid", [](TPantalla&) {}, ""},
        {"count 11", [](TPantalla& p) { p.Count.Texto = "11"; }, "EdCount"},
        {"count 0", [](TPantalla& p) { p.Count.Texto = "0"; }, "EdCount"},
        {"count blank", [](TPantalla& p) { p.Count.Texto = ""; }, "EdCount"},
        {"width 0", [](TPantalla& p) { p.Ancho[1].Texto = "0"; }, "EdAncho1"},
        // Measures as far as the stored structure holds: 32767, also for the whole row.
        {"width 10000", [](TPantalla& p) { p.Ancho[0].Texto = "10000"; }, ""},
        {"width 32768", [](TPantalla& p) { p.Ancho[0].Texto = "32768"; }, "EdAncho0"},
        {"row 32767", [](TPantalla& p) { p.Ancho[0].Texto = "20000"; p.Ancho[1].Texto = "12767"; }, ""},
        {"row 32768", [](TPantalla& p) { p.Ancho[0].Texto = "20000"; p.Ancho[1].Texto = "12768"; }, "EdAncho1"},
        {"height 32767", [](TPantalla& p) { p.Alto[0].Texto = "32767"; }, ""},
        {"height 32768", [](TPantalla& p) { p.Alto[0].Texto = "32768"; }, "EdAlto0"},
        {"height blank", [](TPantalla& p) { p.Alto[1].Texto = ""; }, "EdAlto1"},
        {"floor blank", [](TPantalla& p) { p.Suelo[1].Texto = ""; }, ""},
        {"floor negative", [](TPantalla& p) { p.Suelo[1].Texto = "-5"; }, "EdSuelo1"},
        // 600 + 1500 = 2100 above the tallest, 2000.
        {"above the tallest", [](TPantalla& p) { p.Suelo[1].Texto = "600"; }, "EdSuelo1"},
        {"up to the tallest", [](TPantalla& p) { p.Suelo[1].Texto = "500"; }, ""},
        // Hidden columns are not checked.
        {"hidden column", [](TPantalla& p) { p.Ancho[5].Texto = "0"; }, ""},
        {"hidden floor", [](TPantalla& p) { p.Suelo[1].Visible = false; p.Suelo[1].Texto = "9000"; }, ""},
    };
    for (const Caso& c : casos) {
        // A new screen for each case, so that one change cannot carry over into the next.
        TPantalla p = Pantalla(base);
        c.Cambia(p);
        EXPECT_EQ(Comprueba(p), QString::fromUtf8(c.Refusado)) << c.Que;
    }
}

// Each refusal says why: a zero width, letters, a module above the tallest.
TEST(ModulosReglas, ARefusalSaysWhy)
{
    TParametros base;
    base.Count = 2;
    base.Ancho = {600, 400};
    base.Alto = {2000, 1500};
    base.Suelo = {0, 300};
    struct Caso { std::function<void(TPantalla&)> Cambia; const char* Control; const char* Motivo; };
    // In the row case only the first width changes, to 32500, but 32500 + 400 = 32900 is refused
    // on the second box. The messages write numbers with a dot for thousands.
    const Caso casos[] = {
        {[](TPantalla& p) { p.Ancho[1].Texto = "0"; }, "EdAncho1", "Escriba un número de 1 a 32.767."},
        {[](TPantalla& p) { p.Ancho[0].Texto = "32500"; }, "EdAncho1",
         "Los módulos suman 32.900 de ancho: no pueden pasar de 32.767."},
        {[](TPantalla& p) { p.Alto[0].Texto = "dos"; }, "EdAlto0", "«dos» no es un número entero de 1 a 32.767."},
        {[](TPantalla& p) { p.Suelo[1].Texto = "600"; }, "EdSuelo1",
         "El módulo sube por encima del más alto: su distancia al suelo más su alto pasan de 2.000."},
    };
    for (const Caso& c : casos) {
        TPantalla p = Pantalla(base);
        c.Cambia(p);
        // Rechazo gives the box together with the text for the user; the texts are compared whole,
        // so any rewording has to be made here as well.
        const EstructuraEditor::TRechazo r = Rechazo(p);
        EXPECT_EQ(r.Control, QString::fromUtf8(c.Control));
        EXPECT_EQ(r.Motivo, QString::fromUtf8(c.Motivo));
    }
}

TEST(ModulosReglas, HiddenFieldsReadAsNothing)
{
    TParametros p;
    p.Count = 1;
    // These are set on purpose although one module hides them: Lee must drop them because of their
    // visibility, not because they were empty.
    p.TapajuntasHay = p.TapajuntasAbajo = p.CajonHay = true;
    p.PrecercoHay = false;
    // "Abajo" is ticked while its own check is off, which hides it.
    p.PrecercoAbajo = true;
    p.Ancho = {700, 500};
    p.Alto = {1200, 1200};
    p.Suelo = {40, 0};
    p.Divisor = {true};
    const TParametros r = Lee(Pantalla(p));
    EXPECT_FALSE(r.TapajuntasHay);
    EXPECT_FALSE(r.TapajuntasAbajo);
    EXPECT_FALSE(r.CajonHay);
    EXPECT_FALSE(r.PrecercoAbajo);
    EXPECT_EQ(r.Suelo[0], 0);   // one module: its floor is not shown
    EXPECT_EQ(r.Ancho[1], 0);
    EXPECT_FALSE(r.Divisor[0]);
    // The one visible column comes through unchanged, so Lee clears only what is hidden.
    EXPECT_EQ(r.Ancho[0], 700);
}

TEST(ModulosReglas, FloorsNormalisedWithAndWithoutABox)
{
    struct Caso {
        const char* Que;
        bool Cajon;
        std::array<int, 2> Alto, Suelo;
        std::array<double, 2> SueloEsperado;
    };
    // Without a box the lowest floor is subtracted from each: 100 and 400 become 0 and 300. With
    // one, each floor is the tallest height less the module's own, 2000 − 2000 = 0 and 2000 − 1500
    // = 500, whatever was typed.
    const Caso casos[] = {
        // Lowest floor 0: nothing subtracted.
        {"no box", false, {2000, 1500}, {0, 300}, {0, 300}},
        // Lowest floor 100 is the new floor line.
        {"no box raised", false, {2000, 1500}, {100, 400}, {0, 300}},
        // With a box M = 2000: the modules hang from it, 2000 − 1500 = 500.
        {"box", true, {2000, 1500}, {0, 0}, {0, 500}},
        {"box ignores floors", true, {2000, 1500}, {70, 9}, {0, 500}},
    };
    for (const Caso& c : casos) {
        TParametros p;
        p.Count = 2;
        p.CajonHay = c.Cajon;
        p.Ancho = {600, 400};
        p.Alto = {c.Alto[0], c.Alto[1]};
        p.Suelo = {c.Suelo[0], c.Suelo[1]};
        p.Divisor = {true};
        const TCambio k = Cambio(p);
        // The layout holds Count modules, not the ten columns of the parameters. The test stops
        // here on a mismatch, since the lines below index both modules.
        ASSERT_EQ(k.Modulos.size(), 2u) << c.Que;
        EXPECT_EQ(k.Modulos[0].Suelo, c.SueloEsperado[0]) << c.Que;
        EXPECT_EQ(k.Modulos[1].Suelo, c.SueloEsperado[1]) << c.Que;
        EXPECT_EQ(k.Modulos[1].Ancho, 400) << c.Que;
        EXPECT_TRUE(k.Modulos[0].Serie.isEmpty());
        // Likewise only the Count − 1 divisors in use are handed on, out of the nine in the
        // parameters.
        EXPECT_EQ(k.DivisoresHay, std::vector<bool>{true}) << c.Que;
        EXPECT_EQ(k.CajonHay, c.Cajon);
    }
}

TEST(ModulosReglas, AppliedLayoutReachesTheStructure)
{
    // 600 + 400 side by side: two modules, 1000 wide in all.
    TEstructura e;
    // Starting from the structure's own opening values leaves only the fields under test to be
    // set.
    TParametros p = ParametrosDe(e);
    p.Count = 2;
    p.Ancho[0] = 600;
    p.Ancho[1] = 400;
    p.Alto[0] = p.Alto[1] = 1000;
    p.Divisor[0] = true;
    Aplica(e, Cambio(p));
    // Must hold before Modulos(1) is dereferenced.
    ASSERT_EQ(e.ModulosCount(), 2);
    EXPECT_EQ(e.Modulos(0)->Ancho, 600);
    EXPECT_EQ(e.Modulos(1)->Ancho, 400);
    // Measured from the left edge of the first module to the right edge of the second, so a gap or
    // an overlap between them would show up even with both widths right.
    EXPECT_DOUBLE_EQ(e.ModuloR(1) - e.ModuloL(0), 1000);
    EXPECT_TRUE(e.ModulosDivisoresHay(0));
}
