// The seven article-cost routines against a small catalogue built here.
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"

#include "CatalogoTestSupport.h"
#include "CosteArticuloTestSupport.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrio_Filas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Datos_Estructura_CalcCosteArticulo;
using costetest::Catalogo;

namespace {

// The one supplier code used by the articles and by the conditions in the tests. Both sides must
// carry the same code, because a condition is entered for a supplier and is expected to act on
// that supplier's articles.
const QString kProv = QStringLiteral("PROV1");

// Builds the same small catalogue anew for every test, since GoogleTest makes a fresh fixture
// object per test. The bool parameter picks whether K() hands out the fixture's cache or a null
// pointer, so each expectation has to hold both ways unless a test looks at GetParam() itself.
class CosteArticulo : public ::testing::TestWithParam<bool> {
protected:
    // The rows below are chosen so that each differs from its neighbours in one respect: finish
    // count, state, discount flag, multiples or minimum. Changing a figure here shifts
    // expectations in several tests at once.
    void SetUp() override
    {
        auto& d = *C.D;
        // These two discounts, 10 and 5, come back as Dto1 and Dto2 when the supplier's own
        // discounts apply. A condition replaces them, and accessories and free materials also need
        // HAYDTO set on the price row.
        Catalogo::Alta(d.Proveedo, {{"CODIGO", kProv}, {"NOMBRE", "Proveedor"}, {"PORDTO1", 10}, {"PORDTO2", 5}});

        namespace DP = talvex::Datos_Perfil;
        // The ASSERT inside leaves the lambda and not SetUp, so the remaining rows are still added
        // after a failure. GoogleTest then skips the test body, because a fatal failure was
        // recorded during SetUp.
        auto perfil = [](const QString& codigo, TDatosArticulo_Estado estado, bool ok) {
            TDatos_Perfil_Basicos_Item b = catalogotest::Basico(codigo);
            b.Estado = estado;
            // Ok is separate from Estado: P5 has state daeOk but Ok false, and it is expected
            // among the Desaparecidos just like P4.
            b.Ok = ok;
            b.Proveedor = kProv;
            b.Reagrupamiento = QStringLiteral("RP");
            ASSERT_TRUE(DP::DatosPerfilesBasicos->UpdateItem(b));
        };
        perfil("P1", daeOk, true);
        perfil("P2", daeOk, true);
        perfil("P3", daeSinStock, true);
        perfil("P4", daeDesaparecido, true);
        perfil("P5", daeOk, false);
        perfil("P6", daeOk, true);
        // RAL is added before BLAN on purpose. When a finish is missing the fallback gives BLAN at
        // 10, so the first finish does not mean the first one inserted.
        DP::DatosPerfilesAcabados->ItemAdd("P1", "RAL", 12);
        DP::DatosPerfilesAcabados->ItemAdd("P1", "BLAN", 10);
        // A single finish makes the other fallback: it is taken whatever finish was asked, and
        // nothing is reported as altered.
        DP::DatosPerfilesAcabados->ItemAdd("P2", "ANOD", 8);
        for (const char* p : {"P3", "P4", "P5"})
            DP::DatosPerfilesAcabados->ItemAdd(p, "RAL", 1);
        // The row exists but its price is 0, which is reported in Ceros, unless a condition agrees
        // on 0 for the article.
        DP::DatosPerfilesAcabados->ItemAdd("P6", "RAL", 0);

        // ACC1: two finishes, only BLAN carries the supplier's discounts.
        Catalogo::Alta(d.Accesori, {{"CODIGO", "ACC1"}, {"PROVEEDOR", kProv}, {"REAGRUPAMI", "RA"},
                                    {"UNIDAD", int(dauUnidades)}, {"ESTADO", int(daeOk)}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "ACC1"}, {"ACABADO", "RAL"}, {"COSTE", 4.0}, {"HAYDTO", false}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "ACC1"}, {"ACABADO", "BLAN"}, {"COSTE", 3.0}, {"HAYDTO", true}});
        // No UNIDAD is given here, and the accessory routine then returns dauUnknow. That differs
        // from an article that is not found, which returns dauMetros.
        Catalogo::Alta(d.Accesori, {{"CODIGO", "ACC2"}, {"PROVEEDOR", kProv}, {"ESTADO", int(daeSinStock)}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "ACC2"}, {"ACABADO", "ANOD"}, {"COSTE", 2.5}, {"HAYDTO", true}});
        // An accessory with no price row at all: it costs 0, keeps the finish that was asked, and
        // lands in both Ceros and Desaparecidos.
        Catalogo::Alta(d.Accesori, {{"CODIGO", "ACC3"}, {"ESTADO", int(daeDesaparecido)}});
        // ACC10 sorts right after ACC1: a longer code is never ACC1's second finish.
        Catalogo::Alta(d.Accesori, {{"CODIGO", "ACC10"}, {"ESTADO", int(daeOk)}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "ACC10"}, {"ACABADO", "BLAN"}, {"COSTE", 1.0}});
        // Thirteen characters fill the code part of the price key completely, so a fourteenth
        // would be lost if the code were simply cut to fit.
        Catalogo::Alta(d.Accesori, {{"CODIGO", "ABCDEFGHIJKLM"}, {"ESTADO", int(daeOk)}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "ABCDEFGHIJKLM"}, {"ACABADO", "RAL"}, {"COSTE", 9.0}});
        Catalogo::Alta(d.Accesori, {{"CODIGO", "ACC4"}, {"ESTADO", int(daeOk)}});
        Catalogo::Alta(d.Accesor2, {{"CODIGO", "ACC4"}, {"ACABADO", "XX"}, {"COSTE", 1.0}});

        Catalogo::Alta(d.Paneles, {{"CODIGO", "PAN1"}, {"PROVEEDOR", kProv}, {"REAGRUPAMI", "RN"}});
        // BLAN rounds the sides up to tenths and has no minimum, while RAL below has a minimum and
        // no multiples. The billed area therefore shows which finish's row was used.
        Catalogo::Alta(d.Paneles2, {{"CODIGO", "PAN1"}, {"ACABADO", "BLAN"}, {"COSTEM2", 40.0}, {"COSTEMULX", 0.1},
                                    {"COSTEMULY", 0.1}, {"COSTEMMIN", 0.0}});
        Catalogo::Alta(d.Paneles2, {{"CODIGO", "PAN1"}, {"ACABADO", "RAL"}, {"COSTEM2", 50.0}, {"COSTEMMIN", 0.8}});
        // PAN2 has no row in Paneles2, so it exists without a price: the measures stay as given
        // and the cost is 0.
        Catalogo::Alta(d.Paneles, {{"CODIGO", "PAN2"}, {"PROVEEDOR", kProv}});

        // A box keeps its price, multiples and minimum in its own row, with no finish table, so
        // its results and reports carry no finish.
        Catalogo::Alta(d.Cajones, {{"CODIGO", "CAJ1"}, {"PROVEEDOR", kProv}, {"REAGRUPAMI", "RC"}, {"COSTEM2", 20.0},
                                   {"COSTEMULX", 0.5}, {"COSTEMULY", 0.25}, {"COSTEMMIN", 1.6}});
        Catalogo::Alta(d.Cajones, {{"CODIGO", "CAJ0"}, {"PROVEEDOR", kProv}});

        Catalogo::Alta(d.Barrotil, {{"CODIGO", "BAR1"}, {"PROVEEDOR", kProv}, {"REAGRUPAMI", "RB"}});
        // BLAN raises the length to half metres with a 1 m minimum. RAL below sets neither, so the
        // same 2.3 m bills 2.5 in BLAN and 2.3 in RAL.
        Catalogo::Alta(d.Barroti2, {{"CODIGO", "BAR1"}, {"ACABADO", "BLAN"}, {"COSTEML", 2.0}, {"COSTECRUZ", 0.5},
                                    {"COSTEMLMIN", 1.0}, {"COSTEMLMUL", 0.5}});
        Catalogo::Alta(d.Barroti2, {{"CODIGO", "BAR1"}, {"ACABADO", "RAL"}, {"COSTEML", 3.0}});
        Catalogo::Alta(d.Barrotil, {{"CODIGO", "BAR2"}, {"PROVEEDOR", kProv}});

        // Multiples and minimum belong to the material and not to its finish. They are filled in
        // for units that do not use them too, so a routine that applied them regardless of unit
        // would give other figures.
        auto material = [&](const char* codigo, TDatosAccesorio_Unidad unidad, double mulX, double mulY, double minimo) {
            Catalogo::Alta(d.MateLibr, {{"CODIGO", codigo}, {"PROVEEDOR", kProv}, {"REAGRUPAMI", "RL"},
                                        {"UNIDAD", int(unidad)}, {"COSTEMULX", mulX}, {"COSTEMULY", mulY},
                                        {"COSTEMMIN", minimo}});
        };
        material("MCUA", dauMetrosCuadrados, 0.5, 0.2, 0);
        material("MMET", dauMetros, 0.5, 0, 2);
        // With unit dauUnidades the 0.5 multiple and the minimum of 5 must be ignored: a quantity
        // of 3 stays 3. MUNI and MKIL have no price rows, so both also end up in Ceros.
        material("MUNI", dauUnidades, 0.5, 0, 5);
        material("MKIL", dauKilos, 0.5, 0.5, 5);
        // MCUA has one finish with discounts allowed and MMET has two without. Asking RAL gives 6
        // with discount 10 for the first, and 8 with discount 0 for the second.
        Catalogo::Alta(d.MateLib2, {{"CODIGO", "MCUA"}, {"ACABADO", "BLAN"}, {"COSTE", 6.0}, {"HAYDTO", true}});
        Catalogo::Alta(d.MateLib2, {{"CODIGO", "MMET"}, {"ACABADO", "BLAN"}, {"COSTE", 7.0}, {"HAYDTO", false}});
        Catalogo::Alta(d.MateLib2, {{"CODIGO", "MMET"}, {"ACABADO", "RAL"}, {"COSTE", 8.0}, {"HAYDTO", false}});
    }

    // Gives the finishes asked by most tests. The exterior pair and the ones for accessories,
    // panels and bars stay empty, which makes the routines fall back to the normal pair, RAL and
    // S1. XXX matches no finish in the catalogue, to force the other fallback.
    static TEstructuraAcabadosDef Acabados()
    {
        TEstructuraAcabadosDef a;
        a.AcabadoPer = "RAL";
        a.SubacabadoPer = "S1";
        a.AcabadoPerI = "BLAN";
        a.SubacabadoPerI = "SI";
        a.AcabadoPerM = "XXX";
        a.SubacabadoPerM = "SM";
        return a;
    }

    // Each case runs reading the tables on every call and through one cache.
    TCalcCosteArticulo_Cache* K() { return GetParam() ? &Cache : nullptr; }

    Catalogo C;
    // Collects reports over all the calls of one test that pass it, so expected lists depend on
    // the order of calls. Tests that check the reports of single cases pass a local list instead.
    TListasCoste L;
    // Declared after the catalogue, so it is destroyed before the tables it has read from.
    TCalcCosteArticulo_Cache Cache;
};

// ---- Profiles ----

TEST_P(CosteArticulo, ProfileFinishOfItsKindWithFallbacks)
{
    struct Caso {
        const char* codigo;
        TDatosPerfil_TipoAcabado tipo;
        const char* acabado;
        const char* subacabado;
        double coste;
        bool alterado;
    } casos[] = {
        {"P1", dptaNormal, "RAL", "S1", 12, false},
        {"P1", dptaInterno, "BLAN", "SI", 10, false},
        {"P1", dptaExterno, "RAL", "S1", 12, false},   // empty exterior pair: the normal one
        {"P1", dptaUnknow, "RAL", "S1", 12, false},    // unknown kind: the normal one
        {"P1", dptaMadera, "BLAN", "", 10, true},      // XXX missing: the first finish, altered
        {"P2", dptaNormal, "ANOD", "", 8, false},      // single finish: taken, not altered
        {"  P2 ", dptaInterno, "ANOD", "", 8, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo + std::to_string(c.tipo));
        // A new report list for each case keeps one case's altered finish out of the next one's
        // check, while the cache from K() is shared by all cases and must still answer each
        // correctly.
        TListasCoste l;
        TCosteArticulo r;
        CalcCostePerfil(c.codigo, c.tipo, Acabados(), nullptr, r, l, K());
        EXPECT_EQ(r.Acabado, c.acabado);
        EXPECT_EQ(r.Subacabado, c.subacabado);
        EXPECT_DOUBLE_EQ(r.Coste, c.coste);
        EXPECT_EQ(r.Proveedor, kProv);
        EXPECT_EQ(r.Reagrupa, "RP");
        EXPECT_DOUBLE_EQ(r.Dto1, 10);
        EXPECT_DOUBLE_EQ(r.Dto2, 5);
        // P1 has two finishes, so falling back to BLAN is a real change and is reported. P2 is
        // also given a finish that was not asked, but as it has no other the list stays empty.
        EXPECT_EQ(l.Alterados, c.alterado ? QStringList{"Perfil P1 BLAN"} : QStringList{});
        EXPECT_TRUE(l.Ceros.isEmpty() && l.SinStock.isEmpty() && l.Desaparecidos.isEmpty());
    }
}

TEST_P(CosteArticulo, ProfileStateAndMissingReports)
{
    TCosteArticulo r;
    // P3 comes twice and NOPE again in lower case, yet one line is expected for each: a report
    // already in the list is not repeated, and case makes no difference. The last code leaves r as
    // a missing article's result.
    for (const char* p : {"P3", "P4", "P5", "NOPE", "P3", "P6", "nope"})
        CalcCostePerfil(p, dptaNormal, Acabados(), nullptr, r, L, K());
    EXPECT_EQ(L.SinStock, QStringList{"Perfil P3 RAL"});
    EXPECT_EQ(L.Desaparecidos, (QStringList{"Perfil P4 RAL", "Perfil P5 RAL", "Perfil NOPE RAL"}));
    // A missing article is listed here as well as in Desaparecidos, because its cost is 0. P3, P4
    // and P5 cost 1 and stay out.
    EXPECT_EQ(L.Ceros, (QStringList{"Perfil NOPE RAL", "Perfil P6 RAL"}));
    EXPECT_TRUE(L.Alterados.isEmpty());

    CalcCostePerfil("NOPE", dptaNormal, Acabados(), nullptr, r, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 0);
    EXPECT_TRUE(r.Proveedor.isEmpty());
}

TEST_P(CosteArticulo, ProfileSupplierConditions)
{
    TDatos_CondicionesProveedores cond;
    // Series S1 of the supplier: a discount pair; profile P1 in RAL: a fixed price.
    cond.Items_Add(dcptPerfilDescuento, kProv, QString(), "S1", QString(), 20, 3);
    cond.Items_Add(dcptPerfilImporte, kProv, "P1", QString(), "RAL", 9.5, 0);
    // The empty finish makes this price valid for any finish of P6. Its amount of 0 is an
    // agreement, so the zero must not be reported.
    cond.Items_Add(dcptPerfilImporte, kProv, "P6", QString(), QString(), 0, 0);
    TCosteArticulo r;

    // Both the S1 discount and the RAL price fit this call. The fixed price wins, and it comes
    // net: neither the condition's 20 and 3 nor the supplier's 10 and 5 are applied to it.
    CalcCostePerfil("P1", dptaNormal, Acabados(), &cond, r, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 9.5);
    EXPECT_DOUBLE_EQ(r.Dto1, 0);
    EXPECT_DOUBLE_EQ(r.Dto2, 0);

    // The interior finish is BLAN, so the RAL price does not fit and the list price of 10 stays.
    // The discount fits although this pair's sub-finish is SI, so S1 is not matched against the
    // sub-finish, and its 20 and 3 replace the supplier's 10 and 5.
    CalcCostePerfil("P1", dptaInterno, Acabados(), &cond, r, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 10);
    EXPECT_DOUBLE_EQ(r.Dto1, 20);
    EXPECT_DOUBLE_EQ(r.Dto2, 3);

    // An agreed price of 0 is no missing price.
    CalcCostePerfil("P6", dptaNormal, Acabados(), &cond, r, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 0);
    EXPECT_TRUE(L.Ceros.isEmpty());
}

// The cache indexes the conditions on the first search; a condition added
// afterwards reaches the articles costed after it.
TEST_P(CosteArticulo, ConditionAddedDuringACalculationIsSeen)
{
    TDatos_CondicionesProveedores cond;
    cond.Items_Add(dcptPerfilImporte, kProv, "P1", QString(), QString(), 9.5, 0);
    TCosteArticulo r;
    CalcCostePerfil("P1", dptaNormal, Acabados(), &cond, r, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 9.5);
    // P2 has no condition, so the supplier's own discounts remain. By now a cache has already
    // searched this list twice, which is what makes the addition below a real test.
    CalcCostePerfil("P2", dptaNormal, Acabados(), &cond, r, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 8);
    EXPECT_DOUBLE_EQ(r.Dto1, 10);

    // Added after the searches above. A cache that kept its first index unchanged would miss it
    // and return the supplier's 10 and 5 instead of 33 and 4.
    cond.Items_Add(dcptPerfilDescuento, kProv, "P6", QString(), QString(), 33, 4);
    CalcCostePerfil("P6", dptaNormal, Acabados(), &cond, r, L, K());
    EXPECT_DOUBLE_EQ(r.Dto1, 33);
    EXPECT_DOUBLE_EQ(r.Dto2, 4);
}

// One cache serves calls with other lists of conditions and other finishes
// asked: each call gets the answer of its own, in whatever order they come.
TEST_P(CosteArticulo, OneCacheKeepsTheAnswersOfEachListAndFinishApart)
{
    // List a holds fixed prices and list b blanket discounts, so the same article gives a
    // different result under a, under b and with no list. An answer kept under the wrong list
    // shows up at once.
    TDatos_CondicionesProveedores a, b;
    a.Items_Add(dcptPerfilImporte, kProv, "P1", QString(), "RAL", 9.5, 0);
    a.Items_Add(dcptAccesorioImporte, kProv, "ACC1", QString(), QString(), 7, 0);
    a.Items_Add(dcptPanelImporte, kProv, "PAN1", QString(), QString(), 44, 0);
    // A condition's discount does not depend on HAYDTO: ACC1 in RAL has the flag clear and gives 0
    // and 0 without a list, but 25 and 2 with this one.
    b.Items_Add(dcptAccesorioDescuento, kProv, QString(), QString(), QString(), 25, 2);
    b.Items_Add(dcptPanelDescuento, kProv, QString(), QString(), QString(), 30, 1);
    enum Rutina { Perfil, PerfilInterno, Accesorio, AccesorioBlan, Panel };
    struct Caso {
        Rutina rutina;
        const TDatos_CondicionesProveedores* cond;
        double coste, dto1, dto2;
    } casos[] = {
        {Perfil, &a, 9.5, 0, 0},          {Perfil, &b, 12, 10, 5},         {Perfil, nullptr, 12, 10, 5},
        {PerfilInterno, &a, 10, 10, 5},   // the fixed price is RAL's only
        {Accesorio, &a, 7, 0, 0},         {Accesorio, &b, 4, 25, 2},       {Accesorio, nullptr, 4, 0, 0},
        {AccesorioBlan, &a, 7, 0, 0},     {AccesorioBlan, &b, 3, 25, 2},   {AccesorioBlan, nullptr, 3, 10, 5},
        {Panel, &a, 44, 0, 0},            {Panel, &b, 50, 30, 1},          {Panel, nullptr, 50, 10, 5},
    };
    // Forwards, then backwards: a cache keyed too loosely returns the first answer.
    const int n = int(std::size(casos));
    for (int paso = 0; paso < 2 * n; ++paso) {
        // With 13 cases, steps 0 to 12 run forwards, step 13 repeats case 12 and step 25 ends on
        // case 0. Every case is thus asked both before and after all the others.
        const Caso& c = casos[paso < n ? paso : 2 * n - 1 - paso];
        SCOPED_TRACE(std::to_string(paso));
        // Built again at each step, because the AccesorioBlan branch changes the accessory finish
        // and would otherwise affect the steps that follow.
        TEstructuraAcabadosDef def = Acabados();
        TCosteArticulo r;
        TMedidasCoste m;
        Datos::TDatosAccesorio_Unidad u;
        switch (c.rutina) {
        case Perfil: CalcCostePerfil("P1", dptaNormal, def, c.cond, r, L, K()); break;
        case PerfilInterno: CalcCostePerfil("P1", dptaInterno, def, c.cond, r, L, K()); break;
        case Accesorio: CalcCosteAccesorio("ACC1", def, c.cond, r, u, L, K()); break;
        case AccesorioBlan:
            def.AcabadoAcc = "BLAN";
            CalcCosteAccesorio("ACC1", def, c.cond, r, u, L, K());
            break;
        case Panel: CalcCostePanel("PAN1", def, c.cond, 1, 1, m, r, L, K()); break;
        }
        EXPECT_DOUBLE_EQ(r.Coste, c.coste);
        EXPECT_DOUBLE_EQ(r.Dto1, c.dto1);
        EXPECT_DOUBLE_EQ(r.Dto2, c.dto2);
    }
}

// ---- Accessories ----

TEST_P(CosteArticulo, AccessoryFinishDiscountsAndUnit)
{
    struct Caso {
        const char* codigo;
        const char* acabadoAcc;
        const char* acabado;
        const char* subacabado;
        double coste, dto1, dto2;
        TDatosAccesorio_Unidad unidad;
        bool alterado;
    } casos[] = {
        {"ACC1", "RAL", "RAL", "SA", 4, 0, 0, dauUnidades, false},  // HAYDTO clear: no discounts
        {"ACC1", "BLAN", "BLAN", "SA", 3, 10, 5, dauUnidades, false},
        {"ACC1", "", "RAL", "S1", 4, 0, 0, dauUnidades, false},     // empty: the profiles' pair
        {"ACC1", "ZZ", "BLAN", "", 3, 10, 5, dauUnidades, true},    // the first finish in key order
        {"ACC10", "RAL", "BLAN", "", 1, 0, 0, dauUnknow, false},    // ACC1's rows are not ACC10's
        {"ACC2", "RAL", "ANOD", "", 2.5, 10, 5, dauUnknow, false},
        {"ACC4", "RAL", "XX", "", 1, 0, 0, dauUnknow, false},       // its only finish, supplier blank
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.acabadoAcc);
        TEstructuraAcabadosDef def = Acabados();
        def.AcabadoAcc = c.acabadoAcc;
        // SA is returned only when the accessory finish asked is found. With an empty finish the
        // profiles' pair brings its own S1, and when another finish is taken instead the
        // sub-finish comes back empty, since it belonged to the finish that was not there.
        def.SubacabadoAcc = "SA";
        TListasCoste l;
        TCosteArticulo r;
        // None of the cases expects kilos, so an output the routine failed to write would be
        // noticed.
        TDatosAccesorio_Unidad u = dauKilos;
        CalcCosteAccesorio(c.codigo, def, nullptr, r, u, l, K());
        EXPECT_EQ(r.Acabado, c.acabado);
        EXPECT_EQ(r.Subacabado, c.subacabado);
        EXPECT_DOUBLE_EQ(r.Coste, c.coste);
        EXPECT_DOUBLE_EQ(r.Dto1, c.dto1);
        EXPECT_DOUBLE_EQ(r.Dto2, c.dto2);
        EXPECT_EQ(u, c.unidad);
        // Only ACC1 asked for ZZ counts as altered. ACC10, ACC2 and ACC4 also return a finish that
        // was not asked, but it is the single one they have.
        EXPECT_EQ(l.Alterados.size(), c.alterado ? 1 : 0);
        EXPECT_TRUE(l.Ceros.isEmpty());
    }
}

// A cache answers from what it read; an article added (and its twin
// refreshed, as Alta does) is found by the cache that lives, and a price
// changed is read as it is now by the cache cleared or a new one.
TEST_P(CosteArticulo, AnArticleAddedIsFoundAndAClearedOrNewCacheReadsPricesAsTheyAreNow)
{
    TEstructuraAcabadosDef def = Acabados();
    def.AcabadoAcc = "BLAN";
    // Returns just the cost and throws its reports away. The cache is a parameter, so the same
    // question can be put to the fixture's cache, to a new one or to none.
    const auto coste = [&](const char* codigo, TCalcCosteArticulo_Cache* k) {
        TListasCoste l;
        TCosteArticulo r;
        TDatosAccesorio_Unidad u = dauKilos;
        CalcCosteAccesorio(codigo, def, nullptr, r, u, l, k);
        return r.Coste;
    };
    // These two calls make the cache read its data before the tables change. Without them the
    // later checks would only show a first read.
    ASSERT_DOUBLE_EQ(coste("ACC1", K()), 3);
    ASSERT_DOUBLE_EQ(coste("ACC10", K()), 1);

    auto& d = *C.D;
    Catalogo::Alta(d.Accesori, {{"CODIGO", "ACC5"}, {"ESTADO", int(daeOk)}});
    Catalogo::Alta(d.Accesor2, {{"CODIGO", "ACC5"}, {"ACABADO", "BLAN"}, {"COSTE", 6.0}});
    // The cache has answered from this table before ACC5 existed, so it must not take what it read
    // earlier as proof that the article is missing.
    EXPECT_DOUBLE_EQ(coste("ACC5", K()), 6);

    // ACC10's BLAN row, 1 → 1.25, through the table (its twin not refreshed).
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Accesor2, QStringLiteral("COD"),
                                            QStringLiteral("ACC10        BLAN")));
    // Works on the row where the search just above left the table, ACC10 in BLAN. The search key
    // is the code padded to 13 characters followed by the finish.
    d.Accesor2.Edit();
    d.Accesor2.FieldByName(QStringLiteral("COSTE"))->SetAsFloat(1.25);
    d.Accesor2.Post();
    // The one expectation that depends on the parameter: a live cache still answers 1, the price
    // it read before, while a direct read gives 1.25.
    EXPECT_DOUBLE_EQ(coste("ACC10", K()), GetParam() ? 1 : 1.25);
    TCalcCosteArticulo_Cache nueva;
    EXPECT_DOUBLE_EQ(coste("ACC10", &nueva), 1.25);
    Cache.Clear();
    EXPECT_DOUBLE_EQ(coste("ACC10", K()), 1.25);
}

TEST_P(CosteArticulo, AccessoryReportsAndConditions)
{
    TCosteArticulo r;
    TDatosAccesorio_Unidad u = dauKilos;
    CalcCosteAccesorio("NOPE", Acabados(), nullptr, r, u, L, K());
    // The routine overwrites the caller's kilos with metres when the article is missing. The free
    // material routine does the opposite and leaves the unit alone.
    EXPECT_EQ(u, dauMetros);
    CalcCosteAccesorio("ACC2", Acabados(), nullptr, r, u, L, K());
    CalcCosteAccesorio("ACC3", Acabados(), nullptr, r, u, L, K()); // no price row: cost 0
    EXPECT_EQ(r.Acabado, "RAL");
    EXPECT_EQ(L.Ceros, (QStringList{"Accesorio NOPE RAL", "Accesorio ACC3 RAL"}));
    EXPECT_EQ(L.Desaparecidos, (QStringList{"Accesorio NOPE RAL", "Accesorio ACC3 RAL"}));
    EXPECT_EQ(L.SinStock, QStringList{"Accesorio ACC2 ANOD"});

    // A code longer than the key is not the article its first 13 characters name.
    CalcCosteAccesorio("ABCDEFGHIJKLM", Acabados(), nullptr, r, u, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 9);
    CalcCosteAccesorio("ABCDEFGHIJKLMN", Acabados(), nullptr, r, u, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 0);
    EXPECT_EQ(L.Desaparecidos.last(), "Accesorio ABCDEFGHIJKLMN RAL");

    TDatos_CondicionesProveedores cond;
    cond.Items_Add(dcptAccesorioDescuento, kProv, "ACC1", QString(), QString(), 30, 0);
    // The condition names ANOD, the finish ACC2 ends up with, while the call asks RAL. It still
    // applies, so conditions are matched after the finish has been settled.
    cond.Items_Add(dcptAccesorioImporte, kProv, "ACC2", QString(), "ANOD", 1.25, 0);
    CalcCosteAccesorio("ACC1", Acabados(), &cond, r, u, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 4);
    EXPECT_DOUBLE_EQ(r.Dto1, 30);
    CalcCosteAccesorio("ACC2", Acabados(), &cond, r, u, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 1.25);
    EXPECT_DOUBLE_EQ(r.Dto1, 0);
    EXPECT_DOUBLE_EQ(r.Dto2, 0);
}

// ---- Glass ----

class CosteVidrio : public CosteArticulo {
protected:
    void SetUp() override
    {
        // Must run first: it enters the supplier whose 10 and 5 the glass tests expect as
        // discounts.
        CosteArticulo::SetUp();
        TDatos_VidrioVid v;
        v.SetCodigo("V1");
        v.SetProveedor(kProv);
        v.SetReagrupamiento("RV");
        v.SetPeso(10);
        v.SetCoste_M2(30);
        v.SetCoste_RecargoEnergetico(2);
        v.SetCoste_M2_MultiplosHor(0.1);
        v.SetCoste_M2_MultiplosVer(0.1);
        v.SetCoste_M2_Minimo(1.5);
        v.SetCoste_M_Pulido(3);
        v.SetCoste_M_Biselado(4);
        v.SetCoste_M_Intercalario(5);
        // The last argument tells a percentage (true) from an amount (false). Of the area steps
        // just one counts, the highest reached: at 3.25 m² the amount 4 replaces the 30 % and is
        // not added to it.
        v.Coste_Tramos_M2_M2_Add(1.0, 20, true);
        v.Coste_Tramos_M2_M2_Add(1.4, 30, true);
        v.Coste_Tramos_M2_M2_Add(2.0, 0, true); // no value: never counts
        v.Coste_Tramos_M2_M2_Add(3.0, 4, false);
        // Size steps are looked up for each side and the two results added. A pane of 2.0 × 1.0
        // takes the 1.5 amount for its width and the 10 % for its height, while 1.2 × 1.1 takes 10
        // % twice, giving 20.
        v.Coste_Tramos_M2_M_Add(1.0, 10, true);
        v.Coste_Tramos_M2_M_Add(2.0, 1.5, false);
        // Edge steps go by the perimeter of the real pane. A pane of 1.2 × 0.8 has 4.0 m, which
        // passes the 3.0 threshold and adds 1.5; one of 0.4 × 0.3 has 1.4 m and adds nothing.
        v.Coste_Tramos_M_Pulido_Add(3.0, 1.5, false);
        v.Coste_Tramos_M_Biselado_Add(5.0, 6, true);
        v.Coste_Tramos_M_Intercalario_Add(3.0, 7, true);
        C.AltaVidrio(v);

        TDatos_VidrioVid v0;
        v0.SetCodigo("V0");
        v0.SetCoste_RecargoEnergetico(5);
        C.AltaVidrio(v0);
        TDatos_VidrioVid v00;
        v00.SetCodigo("V00");
        C.AltaVidrio(v00);
        // Stores raw bytes without going through TDatos_VidrioVid. The glass exists as a row, so
        // it must not be reported as missing, but no costs can be read from it.
        C.AltaVidrioBytes("VROTO", QByteArray("TalvexVidrioVidrio\x03", 19));
    }
};

TEST_P(CosteVidrio, BilledAreaAndPriceSteps)
{
    struct Caso {
        double ancho, alto;
        TDatosEstructura_VidrioCantos cantos;
        bool intercalario;
        TCosteVidrio e; // only the figures set below are compared
    };
    // Builds an expected result in this order: billed width, height and area; percentage and
    // amount of the area step, then of the size steps; edge price with its percentage and amount;
    // spacer price with its percentage. MI_RV is checked apart, as it is 0 in every case.
    auto e = [](double mh, double mv, double m2, double r1p, double r1v, double r2p, double r2v, double mc, double mcp,
                double mcv, double mi, double mip) {
        TCosteVidrio x;
        x.Medidas = {mh, mv, m2};
        x.R1P = r1p, x.R1V = r1v, x.R2P = r2p, x.R2V = r2v;
        x.MC = mc, x.MC_RP = mcp, x.MC_RV = mcv, x.MI = mi, x.MI_RP = mip;
        return x;
    };
    const Caso casos[] = {
        // 0.96 m² billed at the 1.5 minimum; of the area steps 1.0 and 1.4 the last reached (30 %).
        {1.2, 0.8, devcPulidos, true, e(1.2, 0.8, 1.5, 30, 0, 10, 0, 3, 0, 1.5, 5, 7)},
        // Width and height both reach the size step.
        {1.2, 1.1, devcNormales, false, e(1.2, 1.1, 1.5, 30, 0, 20, 0, 0, 0, 0, 0, 0)},
        // Raised to the next tenth; perimeter 5.28 reaches the bevel step.
        {1.23, 1.41, devcBiselados, false, e(1.3, 1.5, 1.95, 30, 0, 20, 0, 4, 6, 0, 0, 0)},
        // 2 m²: the 2.0 area step has no value and does not count; the width reaches both size steps.
        {2.0, 1.0, devcNormales, false, e(2.0, 1.0, 2.0, 30, 0, 10, 1.5, 0, 0, 0, 0, 0)},
        // 2.5 × 1.3 = 3.25 m²: the amount step from 3.0; the width reaches the 2.0 amount step.
        {2.5, 1.3, devcUnknow, false, e(2.5, 1.3, 3.25, 0, 4, 10, 1.5, 0, 0, 0, 0, 0)},
        // Compared in thousandths: 1.0004 is already a multiple of 0.1.
        {1.0004, 0.5, devcNormales, false, e(1.0004, 0.5, 1.5, 30, 0, 10, 0, 0, 0, 0, 0, 0)},
        // Small: no size step, perimeter under every edge step.
        {0.4, 0.3, devcPulidos, true, e(0.4, 0.3, 1.5, 30, 0, 0, 0, 3, 0, 0, 5, 0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ancho) + " x " + std::to_string(c.alto));
        TCosteVidrio r;
        CalcCosteVidrio("V1", c.cantos, c.intercalario, c.ancho, c.alto, nullptr, r, L, K());
        // The billed sides and area come from floating-point rounding to multiples and a product,
        // so they are compared with a tolerance. The prices and steps are values taken from the
        // glass or simple sums of them.
        EXPECT_NEAR(r.Medidas.MH, c.e.Medidas.MH, 1e-9);
        EXPECT_NEAR(r.Medidas.MV, c.e.Medidas.MV, 1e-9);
        EXPECT_NEAR(r.Medidas.M2, c.e.Medidas.M2, 1e-9);
        EXPECT_DOUBLE_EQ(r.R1P, c.e.R1P);
        EXPECT_DOUBLE_EQ(r.R1V, c.e.R1V);
        EXPECT_DOUBLE_EQ(r.R2P, c.e.R2P);
        EXPECT_DOUBLE_EQ(r.R2V, c.e.R2V);
        EXPECT_DOUBLE_EQ(r.MC, c.e.MC);
        EXPECT_DOUBLE_EQ(r.MC_RP, c.e.MC_RP);
        EXPECT_DOUBLE_EQ(r.MC_RV, c.e.MC_RV);
        EXPECT_DOUBLE_EQ(r.MI, c.e.MI);
        EXPECT_DOUBLE_EQ(r.MI_RP, c.e.MI_RP);
        EXPECT_DOUBLE_EQ(r.MI_RV, 0);
        EXPECT_DOUBLE_EQ(r.CosteM2, 30);
        EXPECT_DOUBLE_EQ(r.CosteRE, 2);
        EXPECT_DOUBLE_EQ(r.Kg, 10);
        EXPECT_DOUBLE_EQ(r.Dto1, 10);
        EXPECT_DOUBLE_EQ(r.Dto2, 5);
        EXPECT_EQ(r.Proveedor, kProv);
        EXPECT_EQ(r.Reagrupa, "RV");
    }
    EXPECT_TRUE(L.Ceros.isEmpty() && L.Desaparecidos.isEmpty());
}

// A pane whose area or edge length is exactly a step's threshold reaches it,
// though the binary product or sum of its sides falls just short
// (0,7 × 0,7 is 0,48999999999999994; 2 × 0,1 + 2 × 0,24 is 0,6799999999999999).
TEST_P(CosteVidrio, AMeasureExactlyAtAThresholdReachesTheStep)
{
    TDatos_VidrioVid v;
    v.SetCodigo("VJ");
    v.SetCoste_M2(30);
    v.SetCoste_M_Pulido(3);
    v.Coste_Tramos_M2_M2_Add(0.49, 10, true);
    // Entered after the larger 0.49 step on purpose. An area of 0.49 reaches both and must give
    // 10, so the highest threshold reached decides and not the order of entry. This glass has no
    // multiples or minimum, so the areas stay as measured.
    v.Coste_Tramos_M2_M2_Add(0.057, 4, true);
    v.Coste_Tramos_M2_M_Add(0.7, 6, true);
    v.Coste_Tramos_M_Pulido_Add(0.68, 2.5, false);
    v.Coste_Tramos_M_Pulido_Add(2.8, 3.5, false);
    C.AltaVidrio(v);
    struct Caso {
        double ancho, alto;
        double r1p, r2p, mcRv;
    };
    const Caso casos[] = {
        {0.7, 0.7, 10, 12, 3.5},    // area 0,49; edge 2,8
        {0.1, 0.24, 0, 0, 2.5},     // edge 0,68
        {0.1, 0.57, 4, 0, 2.5},     // area 0,057; edge 1,34
        {0.699, 0.7, 4, 6, 2.5},    // just under: area 0,4893, edge 2,798
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ancho) + " x " + std::to_string(c.alto));
        TCosteVidrio r;
        CalcCosteVidrio("VJ", devcPulidos, false, c.ancho, c.alto, nullptr, r, L, K());
        EXPECT_DOUBLE_EQ(r.R1P, c.r1p);
        EXPECT_DOUBLE_EQ(r.R2P, c.r2p);
        EXPECT_DOUBLE_EQ(r.MC_RV, c.mcRv);
    }
}

TEST_P(CosteVidrio, FixedPriceDropsSurchargesDiscountKeepsThem)
{
    TDatos_CondicionesProveedores cond;
    // A fixed price covers the whole glass: surcharges, edge work, spacer and discounts all drop
    // to 0. The measures and the weight do not depend on price and stay, with 0.96 m² still billed
    // as 1.5.
    cond.Items_Add(dcptVidrioImporte, kProv, "V1", QString(), QString(), 22, 0);
    TCosteVidrio r;
    CalcCosteVidrio("V1", devcPulidos, true, 1.2, 0.8, &cond, r, L, K());
    EXPECT_DOUBLE_EQ(r.CosteM2, 22);
    for (double x : {r.CosteRE, r.R1P, r.R1V, r.R2P, r.R2V, r.MC, r.MC_RP, r.MC_RV, r.MI, r.MI_RP, r.MI_RV, r.Dto1, r.Dto2})
        EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(r.Medidas.M2, 1.5);
    EXPECT_DOUBLE_EQ(r.Kg, 10);

    TDatos_CondicionesProveedores dto;
    dto.Items_Add(dcptVidrioDescuento, kProv, QString(), QString(), QString(), 25, 2);
    CalcCosteVidrio("V1", devcPulidos, true, 1.2, 0.8, &dto, r, L, K());
    EXPECT_DOUBLE_EQ(r.CosteM2, 30);
    EXPECT_DOUBLE_EQ(r.Dto1, 25);
    EXPECT_DOUBLE_EQ(r.Dto2, 2);
    EXPECT_DOUBLE_EQ(r.R1P, 30);
    EXPECT_DOUBLE_EQ(r.MC, 3);
    EXPECT_TRUE(L.Ceros.isEmpty());
}

TEST_P(CosteVidrio, ZeroPriceMissingAndDamagedGlass)
{
    TCosteVidrio r;
    for (const char* v : {"V0", "V00", "NOPE", "VROTO", "V00"})
        CalcCosteVidrio(v, devcNormales, false, 1, 1, nullptr, r, L, K());
    // V0 has an energy surcharge, so it is priced; a damaged blob reads as a glass with no costs.
    EXPECT_EQ(L.Ceros, (QStringList{"Vidrio V00", "Vidrio VROTO"}));
    // A missing glass is listed here and not in Ceros, unlike the other articles, which appear in
    // both when they are not found.
    EXPECT_EQ(L.Desaparecidos, QStringList{"Vidrio NOPE"});
    EXPECT_TRUE(L.Alterados.isEmpty() && L.SinStock.isEmpty());
    EXPECT_DOUBLE_EQ(r.CosteM2, 0);

    CalcCosteVidrio("NOPE", devcNormales, false, 1.2, 0.8, nullptr, r, L, K());
    // Nothing is billed for a glass that does not exist, whatever size was asked, and r keeps
    // nothing from the call before.
    EXPECT_DOUBLE_EQ(r.Medidas.M2, 0);
    EXPECT_TRUE(r.Proveedor.isEmpty());
}

TEST_P(CosteVidrio, CacheReadsEachBlobOnceUntilAGlassRowIsWritten)
{
    // A cache of its own, so the count of reads starts at zero and the test is the same for both
    // parameter values.
    TCalcCosteArticulo_Cache cache;
    TCosteVidrio r, directo;
    for (int i = 0; i < 50; ++i) {
        CalcCosteVidrio("V1", devcPulidos, true, 1.2, 0.8, nullptr, r, L, &cache);
        CalcCosteVidrio("NOPE", devcPulidos, true, 1.2, 0.8, nullptr, r, L, &cache);
    }
    // One read for V1 and one for NOPE over 100 calls: the cache also remembers that a glass was
    // not found.
    EXPECT_EQ(cache.LecturasVidrio(), 2);
    CalcCosteVidrio("V1", devcPulidos, true, 1.2, 0.8, nullptr, r, L, &cache);
    CalcCosteVidrio("V1", devcPulidos, true, 1.2, 0.8, nullptr, directo, L);
    EXPECT_DOUBLE_EQ(r.R1P, directo.R1P);
    EXPECT_DOUBLE_EQ(r.MC_RV, directo.MC_RV);

    // The glass saved again with another cost: the cache reads it anew.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&C.D->Vidrios, "COD", "V1"));
    TDatos_VidrioVid v;
    // Loads the costs from the row just found, so the save below changes the price per m² and
    // keeps everything else.
    v.LoadFrom_BlobField(C.D->Vidrios.FieldByName("DATOS"));
    v.SetCoste_M2(31);
    v.SaveToDatabase(false);
    // The twin table is refreshed after the write, which the ACC10 price change in the accessory
    // test deliberately leaves out.
    C.D->Vidrios.TablaAux()->Refresh();
    CalcCosteVidrio("V1", devcPulidos, true, 1.2, 0.8, nullptr, r, L, &cache);
    EXPECT_DOUBLE_EQ(r.CosteM2, 31);
    // Just one more read than before, for V1. NOPE is not asked again after the write.
    EXPECT_EQ(cache.LecturasVidrio(), 3);
}

// ---- Panels, boxes, glazing bars, free materials ----

TEST_P(CosteArticulo, PanelBilledAreaByFinish)
{
    struct Caso {
        const char* codigo;
        const char* acabadoPan;
        // Given sides, then billed sides and area. In BLAN 0.53 × 0.91 is raised to 0.6 × 1.0,
        // which is 0.6 m². In RAL the sides stay and their 0.4823 m² is lifted to the 0.8 minimum,
        // without changing the sides.
        double ancho, alto, mh, mv, m2, coste;
        const char* acabado;
        bool alterado, cero;
    } casos[] = {
        {"PAN1", "BLAN", 0.53, 0.91, 0.6, 1.0, 0.6, 40, "BLAN", false, false},
        {"PAN1", "RAL", 0.53, 0.91, 0.53, 0.91, 0.8, 50, "RAL", false, false},  // the minimum
        {"PAN1", "ZZ", 0.53, 0.91, 0.6, 1.0, 0.6, 40, "BLAN", true, false},
        {"PAN2", "RAL", 0.53, 0.91, 0.53, 0.91, 0.53 * 0.91, 0, "RAL", false, true}, // no price row
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.acabadoPan);
        TEstructuraAcabadosDef def = Acabados();
        def.AcabadoPan = c.acabadoPan;
        TListasCoste l;
        TCosteArticulo r;
        TMedidasCoste m;
        CalcCostePanel(c.codigo, def, nullptr, c.ancho, c.alto, m, r, l, K());
        EXPECT_NEAR(m.MH, c.mh, 1e-9);
        EXPECT_NEAR(m.MV, c.mv, 1e-9);
        EXPECT_NEAR(m.M2, c.m2, 1e-9);
        EXPECT_DOUBLE_EQ(r.Coste, c.coste);
        EXPECT_EQ(r.Acabado, c.acabado);
        EXPECT_DOUBLE_EQ(r.Dto1, 10); // always, without HAYDTO
        EXPECT_DOUBLE_EQ(r.Dto2, 5);
        EXPECT_EQ(l.Alterados.size(), c.alterado ? 1 : 0);
        EXPECT_EQ(l.Ceros, c.cero ? QStringList{QString("Panel ") + c.codigo + " " + c.acabado} : QStringList{});
    }
    TCosteArticulo r;
    TMedidasCoste m;
    TDatos_CondicionesProveedores cond;
    cond.Items_Add(dcptPanelImporte, kProv, "PAN1", QString(), "RAL", 44, 0);
    CalcCostePanel("PAN1", Acabados(), &cond, 1, 1, m, r, L, K());
    EXPECT_DOUBLE_EQ(r.Coste, 44);
    EXPECT_DOUBLE_EQ(r.Dto1, 0);
    CalcCostePanel("NOPE", Acabados(), &cond, 1, 1, m, r, L, K());
    EXPECT_DOUBLE_EQ(m.M2, 0);
    EXPECT_EQ(L.Desaparecidos, QStringList{"Panel NOPE RAL"});
    EXPECT_EQ(L.Ceros, QStringList{"Panel NOPE RAL"});
}

TEST_P(CosteArticulo, ShutterBoxOnItsOpening)
{
    TCosteArticulo r;
    TMedidasCoste m;
    // Each side has its own multiple: 1.2 goes up to 1.5 in halves and 0.8 to 1.0 in quarters.
    CalcCosteCajon("CAJ1", nullptr, 1.2, 0.8, m, r, L, K());
    EXPECT_DOUBLE_EQ(m.MH, 1.5);
    EXPECT_DOUBLE_EQ(m.MV, 1.0);
    EXPECT_DOUBLE_EQ(m.M2, 1.6); // 1.5 m² under the minimum
    EXPECT_DOUBLE_EQ(r.Coste, 20);
    EXPECT_DOUBLE_EQ(r.Dto1, 10);
    EXPECT_EQ(r.Reagrupa, "RC");
    EXPECT_TRUE(r.Acabado.isEmpty());

    TDatos_CondicionesProveedores cond;
    cond.Items_Add(dcptCajonImporte, kProv, "CAJ0", QString(), QString(), 0, 0);
    // 2.1 goes up to 2.5, while 1.0 is already a multiple of 0.25 and stays. The 2.5 m² is above
    // the 1.6 minimum. The condition is for CAJ0 and does not touch this box.
    CalcCosteCajon("CAJ1", &cond, 2.1, 1.0, m, r, L, K());
    EXPECT_DOUBLE_EQ(m.M2, 2.5 * 1.0);
    CalcCosteCajon("CAJ0", &cond, 1, 1, m, r, L, K()); // agreed at 0
    // The same box without the condition is now a missing price and is reported. With a cache, the
    // agreed 0 of the call before must not carry over.
    CalcCosteCajon("CAJ0", nullptr, 1, 1, m, r, L, K());
    CalcCosteCajon("NOPE", nullptr, 1, 1, m, r, L, K());
    EXPECT_EQ(L.Ceros, (QStringList{"Cajón CAJ0", "Cajón NOPE"}));
    EXPECT_EQ(L.Desaparecidos, QStringList{"Cajón NOPE"});
}

TEST_P(CosteArticulo, GlazingBarBilledLength)
{
    struct Caso {
        const char* codigo;
        const char* acabadoBar;
        // Length asked, length billed, price per metre and price per crossing. A missing bar bills
        // 0 m, while BAR2, which exists without a price, keeps its 2.3 m.
        double metros, medida, costeML, cruz;
        const char* acabado;
        bool cero;
    } casos[] = {
        {"BAR1", "BLAN", 0.3, 1.0, 2, 0.5, "BLAN", false}, // raised to 0.5, then the 1 m minimum
        {"BAR1", "BLAN", 2.3, 2.5, 2, 0.5, "BLAN", false},
        {"BAR1", "RAL", 2.3, 2.3, 3, 0, "RAL", false},
        {"BAR2", "BLAN", 2.3, 2.3, 0, 0, "BLAN", true},     // no price row: the length as given
        {"NOPE", "BLAN", 2.3, 0, 0, 0, "BLAN", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.metros));
        TEstructuraAcabadosDef def = Acabados();
        def.AcabadoBar = c.acabadoBar;
        TListasCoste l;
        TCosteArticulo r;
        double medida = -1, cruz = -1;
        CalcCosteBarrotillo(c.codigo, def, c.metros, medida, cruz, r, l, K());
        EXPECT_NEAR(medida, c.medida, 1e-9);
        EXPECT_DOUBLE_EQ(r.Coste, c.costeML);
        EXPECT_DOUBLE_EQ(cruz, c.cruz);
        EXPECT_EQ(r.Acabado, c.acabado);
        EXPECT_EQ(l.Ceros.size(), c.cero ? 1 : 0);
    }
    TCosteArticulo r;
    double medida, cruz;
    CalcCosteBarrotillo("BAR1", Acabados(), 1, medida, cruz, r, L, K()); // asks RAL
    EXPECT_DOUBLE_EQ(r.Dto1, 10);
    // With no finish asked at all, BAR1 still has two to choose from, so the first one is used and
    // reported as altered.
    CalcCosteBarrotillo("BAR1", TEstructuraAcabadosDef{}, 1, medida, cruz, r, L, K());
    EXPECT_EQ(r.Acabado, "BLAN");
    EXPECT_EQ(L.Alterados, QStringList{"Barrotillo BAR1 BLAN"});
}

TEST_P(CosteArticulo, FreeMaterialByUnit)
{
    struct Caso {
        const char* codigo;
        // The two measures given, the two billed, the billed quantity, the cost and the first
        // discount. For MCUA, 0.9 × 0.5 goes up to 1.0 × 0.6, which is 0.6 m². For the other units
        // the second measure is dropped and comes back as 0.
        double medida1, medida2, m1, m2, medida, coste, dto1;
        TDatosAccesorio_Unidad unidad;
    } casos[] = {
        {"MCUA", 0.25, 0, 0.5, 1.0, 0.5, 6, 10, dauMetrosCuadrados}, // the 0 counts as 1
        {"MCUA", 0.9, 0.5, 1.0, 0.6, 0.6, 6, 10, dauMetrosCuadrados},
        {"MMET", 0, 0, 1.0, 0, 2, 8, 0, dauMetros},                   // 1 m under the 2 m minimum
        {"MMET", 2.2, 0, 2.5, 0, 2.5, 8, 0, dauMetros},
        {"MUNI", 0, 0, 1, 0, 1, 0, 0, dauUnidades},
        {"MUNI", 3, 7, 3, 0, 3, 0, 0, dauUnidades},
        {"MKIL", 0, 0, 0, 0, 0, 0, 0, dauKilos},                      // other units unchanged, even 0
        {"MKIL", 1.3, 2, 1.3, 0, 1.3, 0, 0, dauKilos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.medida1));
        TListasCoste l;
        TCosteArticulo r;
        // No case expects -1, so an output left unwritten fails its check.
        double m1 = -1, m2 = -1, medida = -1;
        TDatosAccesorio_Unidad u = dauUnknow;
        CalcCosteMaterialLibre(c.codigo, Acabados(), c.medida1, c.medida2, m1, m2, medida, u, r, l, K());
        EXPECT_NEAR(m1, c.m1, 1e-9);
        EXPECT_NEAR(m2, c.m2, 1e-9);
        EXPECT_NEAR(medida, c.medida, 1e-9);
        EXPECT_DOUBLE_EQ(r.Coste, c.coste);
        EXPECT_DOUBLE_EQ(r.Dto1, c.dto1);
        EXPECT_EQ(u, c.unidad);
        EXPECT_EQ(r.Reagrupa, "RL");
        EXPECT_EQ(l.Ceros.size(), c.coste == 0 ? 1 : 0);
    }
    TCosteArticulo r;
    double m1, m2, medida;
    TDatosAccesorio_Unidad u = dauLitros;
    CalcCosteMaterialLibre("NOPE", Acabados(), 2, 2, m1, m2, medida, u, r, L, K());
    EXPECT_EQ(u, dauLitros); // left as the caller had it
    EXPECT_DOUBLE_EQ(medida, 0);
    CalcCosteMaterialLibre("MCUA", Acabados(), 1, 1, m1, m2, medida, u, r, L, K()); // asks RAL, has BLAN only
    // MCUA has a single finish, so taking BLAN for RAL is not reported, and its price of 6 keeps
    // it out of Ceros.
    EXPECT_TRUE(L.Alterados.isEmpty());
    EXPECT_EQ(L.Ceros, QStringList{"Material libre NOPE RAL"});
    EXPECT_EQ(L.Desaparecidos, QStringList{"Material libre NOPE RAL"});
}

TEST_P(CosteArticulo, EveryOutputResetOnEachCall)
{
    TCosteArticulo r;
    // Fills the outputs with leftovers before asking for a box that does not exist. Callers reuse
    // these variables from one article to the next, so old figures must not survive a failed
    // search.
    r.Coste = r.Dto1 = r.Dto2 = 99;
    r.Proveedor = r.Reagrupa = r.Subacabado = "X";
    TMedidasCoste m{5, 5, 5};
    CalcCosteCajon("NOPE", nullptr, 1, 1, m, r, L, K());
    EXPECT_DOUBLE_EQ(m.MH + m.MV + m.M2, 0);
    EXPECT_DOUBLE_EQ(r.Coste, 0);
    EXPECT_DOUBLE_EQ(r.Dto1 + r.Dto2, 0);
    EXPECT_TRUE(r.Proveedor.isEmpty() && r.Reagrupa.isEmpty() && r.Subacabado.isEmpty());
}

TEST(CosteArticuloSinDatos, NoDataModuleReadsAsMissing)
{
    TData* anterior = Data;
    // Data is a global that other tests use as well, so it has to be put back before this one
    // ends. Nothing between here and that point can return early, and the check comes after it.
    Data = nullptr;
    TListasCoste l;
    TCosteArticulo r;
    TMedidasCoste m;
    TCosteVidrio v;
    // The default finishes are all empty, so the report below ends with the article code and has
    // no finish after it.
    CalcCostePanel("PAN1", {}, nullptr, 1, 1, m, r, l);
    CalcCosteVidrio("V1", devcNormales, false, 1, 1, nullptr, v, l);
    Data = anterior;
    EXPECT_EQ(l.Desaparecidos, (QStringList{"Panel PAN1", "Vidrio V1"}));
}

// Runs each test once without and once with the cache, and puts the mode in the test name.
INSTANTIATE_TEST_SUITE_P(Lecturas, CosteArticulo, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ConCache" : "SinCache"; });
// The derived fixture is a test suite of its own and needs its own instantiation. The tests
// written for the base fixture are not run again under it.
INSTANTIATE_TEST_SUITE_P(Lecturas, CosteVidrio, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ConCache" : "SinCache"; });

} // namespace
