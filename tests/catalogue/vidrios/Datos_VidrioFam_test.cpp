// The glass family record: AutoCheck on writing, round trip, the two older
// forms with their own step-table mapping, foreign records, the table row.
#include "catalogue/vidrios/Datos_VidrioFam.h"

#include "VidriosTestSupport.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

using namespace vidriostest;

namespace {

// The weight is set and fixed before loading, so a value left over from before would show in the
// tests that expect 0 or an unfixed weight, also when the record is refused.
TDatos_VidrioFam leida(const QByteArray& bytes)
{
    TDatos_VidrioFam f;
    f.SetPeso_Has(true);
    f.SetPeso(1); // loading must clear first
    f.LoadFrom_Bytes(bytes);
    return f;
}

// Fills a family with each listed value fixed, because writing clears those that are not. The
// values differ from field to field where it helps, so that two fields exchanged in the record
// would be noticed.
void rellena(TDatos_VidrioFam& f)
{
    f.SetCodigo("DOBLE");
    f.SetNombre("Doble acristalamiento");
// The lists call the given macro once per entry. The simple values pass a type and a name, the
// costs just a name, so the second macro supplies double to reuse the first.
#define TALVEX_TEST_FIJA(Tipo, Nombre) f.Set##Nombre##_Has(true);
#define TALVEX_TEST_FIJA_COSTE(Nombre) TALVEX_TEST_FIJA(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_TEST_FIJA)
    TALVEX_VIDRIO_COSTES(TALVEX_TEST_FIJA_COSTE)
#undef TALVEX_TEST_FIJA
#undef TALVEX_TEST_FIJA_COSTE
    f.SetProveedor("000000012");
    f.SetReagrupamiento("VI");
    f.SetEspesorTotal(24);
    f.SetEspesorVidrio(8);
    f.SetPeso(20.5);
    f.SetTransmitancia(1.1);
    f.SetCoste_M2(31.25);
    f.SetCoste_M2_Minimo(0.5);
    f.SetCoste_M2_MultiplosHor(0.06);
    f.SetCoste_M2_MultiplosVer(0.03);
    f.SetCoste_RecargoEnergetico(0.12);
    f.SetCoste_M_Pulido(2.5);
    f.SetCoste_M_Biselado(3.5);
    f.SetCoste_M_Intercalario(1.75);
    f.SetCoste_M_IntercalarioUds(2);
    // Each step table gets one step built from its index: t = 0 gives {1, 2, true} and t = 4 gives
    // {5, 6, true}. A table read into another's place would thus show. Its flag has to be on, or
    // writing would drop the step.
    for (int t = 0; t < kVidrioTramos; ++t) {
        f.SetTramos_Has(TDatos_Vidrio_Tramo(t), true);
        Datos_Vidrio_Tramos::Add(f.Tramos(TDatos_Vidrio_Tramo(t)), t + 1, t + 2, t % 2 == 0);
    }
    f.SetObservaciones("obs");
    f.SetNotas("notas");
    f.SetUltUsuario("ANA");
    f.SetUltCuando("20240305101112");
}

} // namespace

TEST(VidrioFam, WritingClearsTheValuesItDoesNotFix)
{
    TDatos_VidrioFam f;
    f.SetCoste_M2_Has(true);
    f.SetCoste_M2(40);
    f.SetPeso(25); // in memory, not fixed
    // The step is added with the table's flag off, so writing must drop it just as it zeroes the
    // unfixed weight.
    f.SetCoste_Tramos_M2_M_Has(false);
    f.Coste_Tramos_M2_M_Add(1, 1, true);
    QByteArray bytes;
    ASSERT_TRUE(f.SaveTo_Bytes(bytes));
    EXPECT_EQ(f.Peso(), 0); // AutoCheck ran on the object
    const TDatos_VidrioFam r = leida(bytes);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Peso(), 0);
    EXPECT_FALSE(r.Peso_Has());
    EXPECT_EQ(r.Coste_M2(), 40);
    EXPECT_TRUE(r.Tramos(vtr_M2_M).empty());

    TDatos_VidrioVid v;
    v.SetCoste_M2(30);
    v.SetPeso(20);
    // Only fixed family values pass to the glass: the cost goes from 30 to 40, while the weight
    // stays at 20 and is not overwritten by the family's 0.
    v.UpdateFromFamilia(&r);
    EXPECT_EQ(v.Coste_M2(), 40);
    EXPECT_EQ(v.Peso(), 20);
}

TEST(VidrioFam, TheWriterRefusesWhatTheReaderWouldNotRead)
{
    // A family's texts go up to 32,767 characters (a glass's to 4,096); the
    // thicknesses and the spacer count are bounded as for a glass.
    using F = TDatos_VidrioFam;
    struct Caso {
        const char* nombre;
        void (*cambia)(F&);
        bool guarda;
    };
    // Each pair of cases sits on either side of a limit: 65535 is the largest total thickness and
    // 65536 is refused, and the spacer count accepts -32768 but not 32768. The lambdas capture
    // nothing, which lets them convert to the plain function pointer in Caso.
    for (const Caso& c : {
             Caso{"name at the limit", [](F& f) { f.SetNombre(QString(32767, QLatin1Char('n'))); }, true},
             Caso{"name over", [](F& f) { f.SetNombre(QString(32768, QLatin1Char('n'))); }, false},
             Caso{"supplier at the limit", [](F& f) { f.SetProveedor(QString(32767, QLatin1Char('p'))); }, true},
             Caso{"supplier over", [](F& f) { f.SetProveedor(QString(32768, QLatin1Char('p'))); }, false},
             Caso{"regrouping over", [](F& f) { f.SetReagrupamiento(QString(32768, QLatin1Char('r'))); }, false},
             Caso{"stamp over", [](F& f) { f.SetUltCuando(QString(32768, QLatin1Char('9'))); }, false},
             Caso{"thickness 65535", [](F& f) { f.SetEspesorTotal(65535); }, true},
             Caso{"thickness 65536", [](F& f) { f.SetEspesorTotal(65536); }, false},
             Caso{"negative glass thickness", [](F& f) { f.SetEspesorVidrio(-1); }, false},
             Caso{"spacers -32768", [](F& f) { f.SetCoste_M_IntercalarioUds(-32768); }, true},
             Caso{"spacers 32768", [](F& f) { f.SetCoste_M_IntercalarioUds(32768); }, false},
         }) {
        TDatos_VidrioFam f;
        // Filling comes before the change, so the fixed flags are already on and AutoCheck does
        // not clear the value under test.
        rellena(f);
        c.cambia(f);
        // A refused write must leave the caller's bytes alone, which this earlier content makes
        // visible.
        QByteArray bytes = "previo";
        EXPECT_EQ(f.SaveTo_Bytes(bytes), c.guarda) << c.nombre;
        if (c.guarda)
            EXPECT_TRUE(leida(bytes).Ok()) << c.nombre;
        else
            EXPECT_EQ(bytes, "previo") << c.nombre;
    }
}

TEST(VidrioFam, WrittenRecordReadsBackEqual)
{
    TDatos_VidrioFam f;
    rellena(f);
    QByteArray bytes;
    ASSERT_TRUE(f.SaveTo_Bytes(bytes));
    const TDatos_VidrioFam r = leida(bytes);
    ASSERT_TRUE(r.Ok());
    QByteArray otra;
    // Writing runs AutoCheck on the object and so may change it; the constant r is copied first.
    // Comparing the second record with the first covers all written fields at once, without a
    // check for each.
    TDatos_VidrioFam copia = r;
    ASSERT_TRUE(copia.SaveTo_Bytes(otra));
    EXPECT_EQ(otra, bytes); // every field survived
    EXPECT_EQ(r.Codigo(), "DOBLE");
    EXPECT_EQ(r.Coste_M_IntercalarioUds(), 2);
    EXPECT_TRUE(r.Coste_M_IntercalarioUds_Has());
    // The last table in the filling loop that this names had index 4, hence 5, 6 and true.
    EXPECT_EQ(r.Tramos(vtr_M_Intercalario), (TDatos_Vidrio_CosteTramo_Etos{{5, 6, true}}));
    EXPECT_TRUE(r.Coste_Tramos_M_Biselado_Has());
}

TEST(VidrioFam, VersionOneMapsItsSecondTableToPolishedEdges)
{
    // The first table goes to the M2_M2 steps and the second to the polished edges. The pair {0,
    // 0} is left out, but {8, 0} stays, with its third member false where a non-zero second number
    // gives true.
    const TDatos_VidrioFam f =
        leida(FamiliaV1(false, true, CincoPares({{2, 10}, {0, 0}}), true, CincoPares({{6, 3}, {8, 0}})));
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.Tramos(vtr_M2_M2), (TDatos_Vidrio_CosteTramo_Etos{{2, 10, true}}));
    EXPECT_EQ(f.Tramos(vtr_M_Pulido), (TDatos_Vidrio_CosteTramo_Etos{{6, 3, true}, {8, 0, false}}));
    EXPECT_TRUE(f.Coste_Tramos_M_Pulido_Has());
    EXPECT_TRUE(f.Tramos(vtr_M2_M).empty());
    EXPECT_FALSE(f.Coste_Tramos_M2_M_Has());
    EXPECT_TRUE(f.Coste_M2_MultiplosVer_Has()); // from the horizontal flag
    EXPECT_EQ(f.Coste_M2_MultiplosVer(), 0.2);
    EXPECT_EQ(f.Coste_M_Pulido(), 3);
    EXPECT_EQ(f.Coste_M2_Minimo(), 0.5);

    // A table whose flag is off drops its pairs; the same multiple both ways.
    const TDatos_VidrioFam g = leida(FamiliaV1(true, false, CincoPares({{2, 10}}), true, CincoPares({})));
    ASSERT_TRUE(g.Ok());
    EXPECT_TRUE(g.Tramos(vtr_M2_M2).empty());
    EXPECT_FALSE(g.Coste_Tramos_M2_M2_Has());
    EXPECT_EQ(g.Coste_M2_MultiplosVer(), 0.1);

    EXPECT_FALSE(leida(FamiliaV1(false, true, CincoPares({}), true, CincoPares({}), 4)).Ok());
}

TEST(VidrioFam, VersionTwoKeepsEveryOldStepAndTakesTheVerticalFlagFromTheHorizontal)
{
    // Three old numbers become two and a flag. In {1, 5, 12} the middle one is not zero, so it is
    // kept and the flag is true; in {2, 0, 12} it is zero, so 12 takes its place and the flag is
    // false. Unlike version one, a table with its flag off keeps its steps.
    const TDatos_VidrioFam f = leida(FamiliaV2(true, {std::pair{false, std::vector<Antiguo>{{2, 0, 12}}},
                                                      std::pair{true, std::vector<Antiguo>{{1, 5, 12}}},
                                                      std::pair{true, std::vector<Antiguo>{}},
                                                      std::pair{false, std::vector<Antiguo>{}}}));
    ASSERT_TRUE(f.Ok());
    EXPECT_TRUE(f.Coste_M2_MultiplosVer_Has());
    EXPECT_EQ(f.Coste_M2_MultiplosVer(), 0.2);
    // Kept whatever the flag (not passed through AutoCheck on reading).
    EXPECT_FALSE(f.Coste_Tramos_M2_M2_Has());
    EXPECT_EQ(f.Tramos(vtr_M2_M2), (TDatos_Vidrio_CosteTramo_Etos{{2, 12, false}}));
    EXPECT_EQ(f.Tramos(vtr_M2_M), (TDatos_Vidrio_CosteTramo_Etos{{1, 5, true}}));
    EXPECT_TRUE(f.Coste_Tramos_M_Pulido_Has());
    EXPECT_FALSE(f.Coste_Tramos_M_Intercalario_Has());
    EXPECT_EQ(f.Coste_RecargoEnergetico(), 0.25);
    EXPECT_EQ(f.Coste_M2(), 30);
    EXPECT_EQ(f.Proveedor(), "000000007");
    EXPECT_TRUE(f.Proveedor_Has());

    // The same record is read cut to 40 bytes and then whole, so the refusal comes from the
    // missing end and not from the content.
    EXPECT_FALSE(leida(FamiliaV2(false, {}).left(40)).Ok());
    EXPECT_TRUE(leida(FamiliaV2(false, {})).Ok());
    const TDatos_VidrioFam h = leida(FamiliaV2(false, {}));
    EXPECT_FALSE(h.Coste_M2_MultiplosVer_Has());
}

// A refused record still has to leave a usable object: cleared, with nothing fixed, so that
// updating a glass from it changes nothing and the cost stays at 33.
TEST(VidrioFam, AGlassRecordReadsAsAClearedFamilyThatFixesNothing)
{
    TDatos_VidrioVid v;
    v.SetCoste_M2(12);
    QByteArray bytes;
    ASSERT_TRUE(v.SaveTo_Bytes(bytes));
    const TDatos_VidrioFam f = leida(bytes);
    EXPECT_FALSE(f.Ok());
    EXPECT_FALSE(f.Peso_Has());
    EXPECT_EQ(f.Peso(), 0);

    TDatos_VidrioVid otro;
    otro.SetCoste_M2(33);
    otro.UpdateFromFamilia(&f);
    EXPECT_EQ(otro.Coste_M2(), 33);
}

TEST(VidrioFam, TableRow)
{
    TablasVidrios tablas;
    auto& t = tablas.D->VidriosFam;
    TDatos_VidrioFam f;
    rellena(f);
    f.SaveToDatabase(true);
    EXPECT_EQ(GeneralTable::TablaCampo_GetAsString(&t, "CODIGO", ""), "DOBLE");
    EXPECT_EQ(GeneralTable::TablaCampo_GetAsString(&t, "ULTUSUARIO", ""), "ANA");
    TDatos_VidrioFam r;
    r.LoadFrom_BlobField(t.FieldByName("DATOS"));
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Nombre(), "Doble acristalamiento");

    // The limit is 65535, so the write fails after the good row is already stored. The exception
    // must leave the table in browse state, with no edit pending, and the row must still hold the
    // thickness 24.
    f.SetEspesorTotal(70000); // cannot be stored
    EXPECT_THROW(f.SaveToDatabase(false), talvex::EMessageAbort);
    EXPECT_EQ(t.State(), db::dsBrowse);
    r.LoadFrom_BlobField(t.FieldByName("DATOS"));
    EXPECT_EQ(r.EspesorTotal(), 24);
}
