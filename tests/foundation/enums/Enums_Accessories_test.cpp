/*
 * Checks how accessory and profile-point enumerations turn integers into values, values into
 * texts, and texts into combo rows. Texts come from two sources: tables held in the program, and
 * numbered blocks of the global language. The plain tests load no language and compare exact
 * strings. The fixture tests parse a synthetic language before each body and release it
 * afterwards, so the returned string itself shows which block and line answered.
 */
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/idioma/Idioma.h"

#include "EnumsTestSupport.h"
#include "FakeCombo.h"

using namespace talvex;
using namespace talvex::Datos;

namespace {

// A language whose texts name their own line, so a test sees which line was read.
class LanguageTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString src = QStringLiteral("[200] prueba\n");
        for (int id : {181, 182, 401, 402, 621, 622}) {
            src += QStringLiteral("%1 t\n").arg(id);
            for (int line = 1; line <= 20; ++line)
                src += QStringLiteral("|t%1 l%2\n").arg(id).arg(line);
        }
        // Parsing goes into the global language just created, which is where the text functions
        // called by the test bodies look.
        Idioma::ParseSource(src, Idioma::IdiomaGlobal_Crea());
    }
    // The language is global state, so it is released after every test to keep its texts from
    // reaching tests that load none.
    void TearDown() override { Idioma::IdiomaGlobal_Libera(); }
};

} // namespace

TEST(EnumsAccessories, ClampsKeepTheOrdinalsOfEachEnumeration)
{
    // The number is the highest ordinal of the enumeration. Adding a value at the end means
    // raising it here.
    ExpectClamps({
        CLAMP_CASE(DatosPerfilAccesorio_Tipo, 70),
        CLAMP_CASE(DatosPerfilAccesorio_TipoMaestro, 10),
        CLAMP_CASE(DatosPerfilAccesorio_SiEmparejado, 10),
        CLAMP_CASE(DatosPerfilAccesorio_SiMecanismo, 20),
        CLAMP_CASE(DatosPerfilAccesorio_SiCanal16, 4),
        CLAMP_CASE(DatosPerfilAccesorio_SiApertura, 30),
        CLAMP_CASE(DatosPerfilAccesorio_SiLado, 15),
        CLAMP_CASE(DatosPerfilAccesorio_SiXUnidades, 5),
        CLAMP_CASE(DatosPerfilAccesorio_SiTipoCierre, 3),
        CLAMP_CASE(DatosPerfilAccesorio_SiSellado, 3),
        CLAMP_CASE(DatosPerfilAccesorio_SiJuntaCentral, 3),
        CLAMP_CASE(DatosPerfilAccesorio_SiCalidad, 3),
        CLAMP_CASE(DatosPerfilAccesorio_SiMicroventilacion, 3),
        CLAMP_CASE(DatosPerfilPunto_Caso, 12),
        CLAMP_CASE(DatosPerfilPunto_Recomendado, 15),
        CLAMP_CASE(DatosPerfilPunto_SiCorte, 4),
        CLAMP_CASE(DatosPerfilPunto_SiLado, 9),
        CLAMP_CASE(DatosAccesorio_Tipo, 19),
        CLAMP_CASE(DatosAccesorio_Unidad, 6),
    });
}

TEST(EnumsAccessories, ProgramTexts)
{
    // Forma, the second argument, picks the wording: 0 is the full text and -1 the short one, as
    // in "divisor" against "div." for the same joint. When nothing was shortened both give the
    // same string. A Forma the enumeration lacks, such as 3 for dpatRueda, gives an empty text.
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {DatosPerfilAccesorio_Tipo_Texto(dpatUnknow, 0), ""},
        {DatosPerfilAccesorio_Tipo_Texto(dpatUnionExtremo45Union, 0), "Unión escuadra principal"},
        {DatosPerfilAccesorio_Tipo_Texto(dpatUnionExtremo45Union, -1), "Unión escuadra principal"},
        {DatosPerfilAccesorio_Tipo_Texto(dpatJuntaCercoHojaAngulo, 0), "Junta cerco/divisor ángulo"},
        {DatosPerfilAccesorio_Tipo_Texto(dpatJuntaCercoHojaAngulo, -1), "Junta cerco/div. ángulo"},
        {DatosPerfilAccesorio_Tipo_Texto(dpatBisagraBatienteMasDe2, -1), "Bisagra normal 3 o 4"},
        {DatosPerfilAccesorio_Tipo_Texto(dpatTransmisionCompasOsc, 0), "Transmisión compas ocilo"},
        {DatosPerfilAccesorio_Tipo_Texto(dpatTransmisionPletinaCon, -1), "Transm. pletina con."},
        {DatosPerfilAccesorio_Tipo_Texto(dpatKitCorredera2Hojas, -1), "Kit corredera 2 hojas"},
        {DatosPerfilAccesorio_Tipo_Texto(dpatTipoExtendido, 0), "[Tipo extendido]"},
        {DatosPerfilAccesorio_Tipo_Texto(dpatRueda, 3), ""},
        {DatosPerfilAccesorio_TipoMaestro_Texto(dpatmTransmision, -1), "Transmisión"},
        {DatosPerfilAccesorio_SiEmparejado_Texto(dpaseHojasConCercoInglete, -1), "Hoja - cerco inglete"},
        {DatosPerfilAccesorio_SiMecanismo_Texto(dpasmBisagraHoCeOscilo1, -1), "Bisagra hoja 1ª oscilo"},
        {DatosPerfilAccesorio_SiMecanismo_Texto(dpasmIndiferente, -1), ""},
        {DatosPerfilPunto_Caso_Texto(dptcCorteRecto0, 0), "Cortes en angulo recto 0 (nos limita el otro)"},
        {DatosPerfilPunto_Caso_Texto(dptcPuntoMedio, -1), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected)) << c.expected;
}

TEST_F(LanguageTexts, ValueNReadsLineNPlusOneAndValueZeroLineOne)
{
    EXPECT_EQ(DatosPerfilAccesorio_SiCanal16_Texto(dpascUnknow, 0), "t621 l1");
    EXPECT_EQ(DatosPerfilAccesorio_SiCanal16_Texto(dpascAmbos, 0), "t621 l5");
    EXPECT_EQ(DatosPerfilAccesorio_SiCanal16_Texto(dpascAtornillar, -1), "t622 l3");
    EXPECT_EQ(DatosPerfilAccesorio_SiCanal16_Texto(dpascAtornillar, 6), "");
    // Only Forma 0 and 15.
    EXPECT_EQ(DatosAccesorio_Tipo_Texto(datDesague, 15), "t182 l20");
    EXPECT_EQ(DatosAccesorio_Tipo_Texto(datDesague, -1), "");
    // Only Forma 0.
    EXPECT_EQ(DatosPerfilPunto_Recomendado_Texto(dptrOk, 0), "t401 l2");
    EXPECT_EQ(DatosPerfilPunto_Recomendado_Texto(dptrOk, -1), "");
}

TEST_F(LanguageTexts, FillerTakesTheLanguageTexts)
{
    FakeCombo db(true);
    DatosPerfilAccesorio_SiCanal16_LlenaCombo(&db, false);
    EXPECT_EQ(db.items, QStringList({"t621 l2", "t621 l3", "t621 l4", "t621 l5"}));
    EXPECT_EQ(db.values, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(db.dropDown, 4);
}
