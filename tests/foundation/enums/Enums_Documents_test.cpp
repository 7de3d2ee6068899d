/*
 * Checks the enumerations used by documents, discounts, articles and printouts, from integer
 * clamping to the rows of a combo. Discount, article and printout texts are checked with no
 * language loaded. State, priority and line-type texts are read from a synthetic global language
 * that the fixture installs before each test and releases after it. For document states the
 * journal is a further input: together with Forma it decides which language block is read.
 */
#include "foundation/enums/Enums_Documents.h"
#include "foundation/idioma/Idioma.h"

#include "EnumsTestSupport.h"
#include "FakeCombo.h"

using namespace talvex;
using namespace talvex::Datos;

namespace {

// Supplies language blocks in groups of three whose last digit follows Forma: 1 answers Forma 0, 2
// answers Forma 3 and 3 answers Forma 6. Thus 762 is the Forma 3 block of its group.
class DocumentTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString src = QStringLiteral("[200] prueba\n");
        for (int id : {731, 732, 733, 751, 752, 753, 761, 762, 763, 771, 772, 773, 781, 782, 783}) {
            src += QStringLiteral("%1 t\n").arg(id);
            for (int line = 1; line <= 6; ++line)
                src += QStringLiteral("|t%1 l%2\n").arg(id).arg(line);
        }
        Idioma::ParseSource(src, Idioma::IdiomaGlobal_Crea());
    }
    // Without this the global language would outlive the test and could change what later tests
    // read.
    void TearDown() override { Idioma::IdiomaGlobal_Libera(); }
};

} // namespace

TEST(EnumsDocuments, ClampsKeepTheOrdinalsOfEachEnumeration)
{
    ExpectClamps({
        CLAMP_CASE(DatosTipoLinea, 5),
        CLAMP_CASE(DatosDocumentoPrioridad, 3),
        CLAMP_CASE(DatosDocumentoEstado, 4),
        CLAMP_CASE(DatosArticulo_Estado, 4),
        CLAMP_CASE(DatosMaterialExtra_Tipo, 6),
        CLAMP_CASE(DatosCondicionesProveedores_Tipo, 11),
        CLAMP_CASE(DatosPtjBeneficio_Que, 2),
        CLAMP_CASE(DatosPtjBeneficio_Detalle, 2),
        CLAMP_CASE(DatosPtjDescuento_Detalle, 2),
        CLAMP_CASE(DatosPtjDescuento_QueCab, 6),
        CLAMP_CASE(DatosPtjDescuento_QueLin, 5),
        CLAMP_CASE(DatosDptPerfiles_Que, 2),
        CLAMP_CASE(DatosDptOfertas_Que, 2),
        CLAMP_CASE(DatosManoObra_Donde, 2),
        CLAMP_CASE(DatosManoObra_Detalle, 2),
        CLAMP_CASE(DatosManoObra_Como, 2),
        CLAMP_CASE(DatosManoObra_Lados, 2),
        CLAMP_CASE(DatosEmpresaLogo_Tamanyo, 3),
    });
    // The line modes end at 5 while the header modes go on to 6, so 6 is out of range here and
    // falls back to the unknown value.
    EXPECT_EQ(DatosPtjDescuento_QueLin_DeInteger(6), dpdqlUnknow);
}

TEST(EnumsDocuments, DiscountModeTextsByLength)
{
    // Short texts are not unique: modes 4 and 5 both shorten to "*", so a mode can't be recovered
    // from its short text.
    const struct {
        int value;
        const char* largo;
        const char* corto;
    } cases[] = {
        {0, "", ""},
        {1, "<Sin descuento>", "<Sin descuento>"},
        {2, "Único oculto", "Oculto"},
        {3, "Único visible", "Visible"},
        {4, "Varios ocultos", "*"},
        {5, "Varios visibles", "*"},
        {6, "Indicado en lineas", "Indicado en lineas"},
    };
    for (const auto& c : cases) {
        const auto cab = TDatosPtjDescuento_QueCab(c.value);
        // The last argument selects the long or short wording. Forma doesn't: the header is asked
        // with 3 for the long text and 0 for the short one, while the lines use 0 for both.
        EXPECT_EQ(DatosPtjDescuento_QueCab_Texto(cab, 3, true), QString::fromUtf8(c.largo));
        EXPECT_EQ(DatosPtjDescuento_QueCab_Texto(cab, 0, false), QString::fromUtf8(c.corto));
        // Header and line modes share ordinals 0 to 5, which is why one table serves both. Mode 6
        // exists only for the header, so the line checks stop before it.
        if (c.value <= dpdqlVariosVisibles) {
            const auto lin = TDatosPtjDescuento_QueLin(c.value);
            EXPECT_EQ(DatosPtjDescuento_QueLin_Texto(lin, 0, true), QString::fromUtf8(c.largo));
            EXPECT_EQ(DatosPtjDescuento_QueLin_Texto(lin, 0, false), QString::fromUtf8(c.corto));
        }
    }
}

TEST(EnumsDocuments, DiscountModeFillers)
{
    FakeCombo cab(true);
    DatosPtjDescuento_QueCab_LlenaCombo(&cab, false, false);
    EXPECT_EQ(cab.items, QStringList({"<Sin descuento>", "Único oculto", "Único visible",
                                      "Indicado en lineas"}));
    // Row and value part ways once modes are skipped: row 3 holds value 6. Code reading the combo
    // must use the stored value, not the row index.
    EXPECT_EQ(cab.values, QStringList({"1", "2", "3", "6"}));
    EXPECT_EQ(cab.dropDown, 4);

    FakeCombo lin(true);
    DatosPtjDescuento_QueLin_LlenaCombo(&lin, true, true);
    // With both flags on, an entry with an empty value comes first, so from there on the row index
    // equals the mode.
    EXPECT_EQ(lin.values, QStringList({"", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(lin.items.at(5), "Varios visibles");
}

TEST_F(DocumentTexts, StateTextsDependOnTheJournal)
{
    EXPECT_EQ(DatosDocumentoEstado_Texto(dedPendiente, dd_Presupuestos, 0), "t751 l3");
    EXPECT_EQ(DatosDocumentoEstado_Texto(dedPendiente, dd_Pedidos, 3), "t762 l3");
    EXPECT_EQ(DatosDocumentoEstado_Texto(dedServido, dd_Albaranes, 6), "t773 l5");
    EXPECT_EQ(DatosDocumentoEstado_Texto(dedServido, dd_Albaranes, 7), "");
    EXPECT_EQ(DatosDocumentoEstado_Texto(dedUnknow, dd_Pedidos, 0), "");
    // Invoices and the unknown journal have no state texts in the three Formas that the other
    // journals answer.
    for (int f : {0, 3, 6}) {
        EXPECT_EQ(DatosDocumentoEstado_Texto(dedPendiente, dd_Facturas, f), "");
        EXPECT_EQ(DatosDocumentoEstado_Texto(dedPendiente, dd_Unknow, f), "");
    }
    FakeCombo invoices(true);
    DatosDocumentoEstado_LlenaCombo(&invoices, false, dd_Facturas);
    // This filler keeps rows whose text is empty, so the four state values are still stored. The
    // generic fillers for text lists drop such rows.
    EXPECT_EQ(invoices.items, QStringList({"", "", "", ""}));
    EXPECT_EQ(invoices.values, QStringList({"1", "2", "3", "4"}));
}

TEST_F(DocumentTexts, ValueZeroIsEmptyWithoutAsking)
{
    EXPECT_EQ(DatosTipoLinea_Texto(dtlUnknow, 0), "");
    EXPECT_EQ(DatosTipoLinea_Texto(dtlNormal, 0), "t781 l2");
    EXPECT_EQ(DatosTipoLinea_Texto(dtlOfertas, 6), "t783 l6");
    EXPECT_EQ(DatosDocumentoPrioridad_Texto(dpdAlta, 3), "t732 l4");
    EXPECT_EQ(DatosDocumentoPrioridad_Texto(dpdAlta, -1), "");
}

TEST(EnumsDocuments, ArticleCodesAndPrintoutNames)
{
    EXPECT_EQ(DatosArticulo_TipoExtendido_Codigo(dateUnknow), "");
    EXPECT_EQ(DatosArticulo_TipoExtendido_Codigo(dateTablaJunquillos), "JUN");
    EXPECT_EQ(DatosArticulo_TipoExtendido_Codigo(dateEstructura), "EST");
    // The basic and extended article types must keep the same ordinal here; reordering one
    // enumeration alone breaks this.
    EXPECT_EQ(int(datbBarrotillo), int(dateBarrotillo));
    // This is an identifier, not a display text: it takes no Forma, and the unknown colour gives
    // an empty name.
    EXPECT_EQ(DatosImpreso_ColorCual_Variable(dicc_FondoCabeceraCla), "Color_FondoCabeceraCla");
    EXPECT_EQ(DatosImpreso_ColorCual_Variable(dicc_Unknow), "");
    EXPECT_EQ(DatosImpreso_ColorCual_Texto(dicc_EtiquetaResCabeceraOsc, 0), "Etiqueta resalt.cab.oscuro");
    EXPECT_EQ(DatosImpreso_Color_Texto(dic_BN, 0), "B/N");
    FakeCombo plain(false);
    DatosImpreso_Color_LlenaCombo(&plain, true);
    EXPECT_EQ(plain.items, QStringList({"<Todos>", "B/N", "Gris", "Color"}));
    EXPECT_EQ(plain.dropDown, 4);
}
