/*
 * Checks the Spanish texts that the header and line breakdown objects build from a document's
 * data: labour rates, hours and metres, trim, profit and discount percentages. Each test fills a
 * header, and a line where needed, calls Load and compares the resulting strings. The last
 * argument of Load picks the view: true for the customer, who must not see hidden discounts, and
 * false for internal use. Several tests change a few fields and load the same object again, so a
 * text that no longer applies has to become empty.
 */
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "foundation/idioma/Idioma.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Documento;

namespace {

// The shipped Spanish texts loaded.
class DesgloseTextosTest : public ::testing::Test {
protected:
    // The order counts: the base texts go into the temporary folder before CargarIdioma loads
    // them, otherwise the comparisons with Spanish words would have nothing to match.
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so nothing is
        // installed under an invalid path.
        ASSERT_TRUE(dir_.isValid());
        General::Folder_SetExe(dir_.path());
        Idioma::InstallShippedBase(dir_.path());
        Global::CargarIdioma();
    }
    // Runs before dir_ is destroyed and its folder deleted, so the program-wide exe folder does
    // not go on naming a folder that is gone.
    void TearDown() override { General::Folder_SetExe(QString()); }

    // Gives every key of one kind the same pair of percentages, discounts or profits. It
    // overwrites what was there, so a test sets its exceptions after this call.
    static void todosIguales(TDatos_DiarioCabecera& c, bool Descuento, double p1, double p2)
    {
        // The two kinds have their own number of keys, and the cast relies on the keys being
        // numbered from 0 without gaps.
        for (int k = 0; k < (Descuento ? kNumClavesDescuento : kNumClavesBeneficio); ++k) {
            if (Descuento) {
                c.SetPtjDto(TClavePtj(k), 1, p1);
                c.SetPtjDto(TClavePtj(k), 2, p2);
            } else {
                c.SetPtjBen(TClavePtj(k), 1, p1);
                c.SetPtjBen(TClavePtj(k), 2, p2);
            }
        }
    }

    QTemporaryDir dir_;
};

} // namespace

// Numbers as the program's short form writes them: whole values without
// decimals, others with all the decimals asked for.
TEST_F(DesgloseTextosTest, HeaderLabourRatesWithTheirUnits)
{
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Presupuestos;
    c.FManoQue = dmodEnCabecera;
    // Changes the unit at index 2 only: 12.5 reads "12,500 €/m" while the other rates stay per
    // hour. A rate of 0 gives an empty text, not "0 €/h".
    c.FManoQSeI = dmocPorMetro;
    c.FManoC = {12, 0, 12.5, 7.125, 0, 3};
    TDatos_DiarioCostesEImportesCabecera d;
    d.Load(c, false);
    EXPECT_EQ(d.FCadenaManoC[0], QStringLiteral("12 €/h"));
    EXPECT_EQ(d.FCadenaManoC[1], QString());
    EXPECT_EQ(d.FCadenaManoC[2], QStringLiteral("12,500 €/m"));
    EXPECT_EQ(d.FCadenaManoC[3], QStringLiteral("7,125 €/h"));
    EXPECT_EQ(d.FCadenaManoC[5], QStringLiteral("3 €/h"));
    // With the rates kept on the lines the header shows none, though FManoC still holds 12.
    c.FManoQue = dmodEnLineas;
    d.Load(c, false);
    EXPECT_EQ(d.FCadenaManoC[0], QString());
}

TEST_F(DesgloseTextosTest, HeaderTrimTextByHowItIsCharged)
{
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Pedidos;
    c.FDptPerTip = ddpqPorcentajeFijo;
    c.FDptPtjMed = 1234.5;
    c.FDptPerPro = true;
    c.FDptOfeTip = ddoqNoIncluir;
    TDatos_DiarioCostesEImportesCabecera d;
    d.Load(c, true);
    EXPECT_EQ(d.FCadenaDespunte, QStringLiteral("Despunte oculto por porcentaje fijo del 1.234,50%, ofertas no "
                                                "incluidas, repartido según el coste de perfiles y accesorios "
                                                "de cada línea"));
    // The trim is now visible, but the text still says how the cost is spread because the offers
    // are hidden. FDptProImp turns that ending into the whole cost of each line.
    c.FDptPerPro = false;
    c.FDptPerTip = ddpqOptimizacion;
    c.FDptOptNiv = 4;
    // Stored in millimetres and shown in metres: 6500 reads "6,500m".
    c.FDptMedBar = 6500;
    c.FDptOfeTip = ddoqCalcularlas;
    c.FDptOfePro = true;
    c.FDptProImp = true;
    d.Load(c, true);
    EXPECT_EQ(d.FCadenaDespunte, QStringLiteral("Despunte visible por optimización (nivel 4) con barras de 6,500m, "
                                                "ofertas ocultas, repartido según el coste total de cada línea"));
    c.FDiario = dd_Facturas;
    d.Load(c, true);
    EXPECT_EQ(d.FCadenaDespunte, QString());
}

TEST_F(DesgloseTextosTest, HeaderPercentageTexts)
{
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Presupuestos;
    c.FPtjBenQue = dpbqVarios;
    todosIguales(c, false, 10, 5);
    c.FPtjDtoQueC = dpdqcVariosOcultos;
    todosIguales(c, true, 4, 0);
    // Replaces the 4 just written for this key, so the trim appears in the internal list with its
    // own 30%. Square brackets mark a discount hidden from the customer.
    c.SetPtjDto(ptjDpt, 1, 30);
    TDatos_DiarioCostesEImportesCabecera interna, cliente;
    interna.Load(c, false);
    cliente.Load(c, true);
    EXPECT_EQ(interna.FCadenaBeneficioCorta, QStringLiteral("Varios"));
    EXPECT_EQ(interna.FCadenaBeneficioLarga,
              QStringLiteral("Perfiles 10+5%, Accesorios 10+5%, Vidrios 10+5%, Paneles 10+5%, Cajones 10+5%, "
                             "Materiales libres 10+5%, Mano de obra 10+5%, Conceptos 10+5%"));
    EXPECT_EQ(interna.FCadenaDescuentoCorta, QStringLiteral("[Varios]"));
    EXPECT_EQ(interna.FCadenaDescuentoLarga,
              QStringLiteral("[Perfiles 4%, Accesorios 4%, Vidrios 4%, Paneles 4%, Cajones 4%, "
                             "Materiales libres 4%, Mano de obra 4%, Conceptos 4%, Despunte 30%]"));
    EXPECT_EQ(cliente.FCadenaDescuentoCorta, QString());
    EXPECT_EQ(cliente.FCadenaDescuentoLarga, QString());

    // Visible several: the customer's list leaves the trim and offers out.
    c.FPtjDtoQueC = dpdqcVariosVisibles;
    // With equal concept percentages the list above has a single "Conceptos 4%". Once this one
    // differs, hidden, visible and not calculated are named separately.
    c.SetPtjDto(ptjCoV, 1, 9);
    cliente.Load(c, true);
    EXPECT_EQ(cliente.FCadenaDescuentoLarga,
              QStringLiteral("Perfiles 4%, Accesorios 4%, Vidrios 4%, Paneles 4%, Cajones 4%, Materiales libres 4%, "
                             "Mano de obra 4%, Conceptos ocultos 4%, Conceptos visibles 9%, No calculado 4%"));

    c.FPtjBenQue = dpbqUnico;
    // A single profit of zero still reads "0%", and the long text stays empty because there is no
    // list to show.
    todosIguales(c, false, 0, 0);
    c.FPtjDtoQueC = dpdqcUnicoOculto;
    interna.Load(c, false);
    EXPECT_EQ(interna.FCadenaBeneficioCorta, QStringLiteral("0%"));
    EXPECT_EQ(interna.FCadenaBeneficioLarga, QString());
    EXPECT_EQ(interna.FCadenaDescuentoCorta, QStringLiteral("[4%]"));
    c.FPtjDtoQueC = dpdqcIndicadoEnLineas;
    interna.Load(c, false);
    EXPECT_EQ(interna.FCadenaDescuentoCorta, QStringLiteral("Indicado en líneas"));
}

TEST_F(DesgloseTextosTest, LineHoursMetresAndDiscountTexts)
{
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Presupuestos;
    c.FManoQue = dmodEnLineas;
    // Index 3 now shows metres: its 3 hours are ignored and the middle figure of FManoM, 12.36,
    // reads "12,4 m". Its rate is likewise per metre.
    c.FManoQSeE = dmocPorMetro;
    c.FManoQRec = dmocUnknow;
    c.FPtjDtoQueC = dpdqcIndicadoEnLineas;
    TDatos_DiarioLinea l;
    l.FManoH = {2.5, 0, 1, 3, 4, 0.125};
    l.FManoM = {9, 12.36, 7};
    l.FManoC = {20, 0, 0, 1.5, 0, 0};
    l.FPtjDtoQueL = dpdqlVariosOcultos;
    for (int k = 0; k < kNumClavesDescuento; ++k)
        l.SetPtjDto(TClavePtj(k), 1, 5);
    // A second percentage is joined with a plus, "5+2%", and left out when it is zero.
    l.SetPtjDto(ptjNoC, 2, 2);
    TDatos_DiarioCostesEImportesLinea interna, cliente;
    interna.Load(c, l, false);
    cliente.Load(c, l, true);
    EXPECT_EQ(interna.FCadenaManoH[0], QStringLiteral("2,50 h"));
    EXPECT_EQ(interna.FCadenaManoH[1], QString());
    EXPECT_EQ(interna.FCadenaManoH[2], QStringLiteral("1 h"));
    EXPECT_EQ(interna.FCadenaManoH[3], QStringLiteral("12,4 m"));
    EXPECT_EQ(interna.FCadenaManoH[4], QString()) << "unknown mode";
    EXPECT_EQ(interna.FCadenaManoH[5], QStringLiteral("0,12 h"));
    EXPECT_EQ(interna.FCadenaManoC[0], QStringLiteral("20 €/h"));
    EXPECT_EQ(interna.FCadenaManoC[3], QStringLiteral("1,500 €/m"));

    const QString larga = QStringLiteral("Perfiles 5%, Accesorios 5%, Vidrios 5%, Paneles 5%, Cajones 5%, "
                                         "Materiales libres 5%, Mano de obra 5%, Conceptos ocultos 5%, "
                                         "Conceptos visibles 5%, No calculado 5+2%");
    EXPECT_EQ(interna.FCadenaDescuentoCorta, QStringLiteral("[Varios]"));
    EXPECT_EQ(interna.FCadenaDescuentoLarga, QLatin1Char('[') + larga + QLatin1Char(']'));
    // The mixed text equals the long list here. For the not calculated line below, whose long list
    // is empty, it equals the short text.
    EXPECT_EQ(interna.FCadenaDescuentoMixta, interna.FCadenaDescuentoLarga);
    EXPECT_EQ(cliente.FCadenaDescuentoMixta, QString());

    // A not-calculated line under several visible percentages: its NoC pair.
    l.FPtjDtoQueL = dpdqlVariosVisibles;
    l.FNoCalcular = true;
    cliente.Load(c, l, true);
    EXPECT_EQ(cliente.FCadenaDescuentoCorta, QStringLiteral("5+2%"));
    EXPECT_EQ(cliente.FCadenaDescuentoLarga, QString());
    EXPECT_EQ(cliente.FCadenaDescuentoMixta, QStringLiteral("5+2%"));

    // The header's single visible discount: the line shows no discount text.
    c.FPtjDtoQueC = dpdqcUnicoVisible;
    // The line keeps its own visible percentages; the header's mode alone silences them.
    cliente.Load(c, l, true);
    EXPECT_EQ(cliente.FCadenaDescuentoCorta, QString());
    EXPECT_EQ(cliente.FCadenaDescuentoMixta, QString());
}

// Metres kept with 3 decimals and shown with one: halves away from zero, on
// the figure as stored, as every figure shown.
TEST_F(DesgloseTextosTest, LineMetresShowTheirStoredFigureRoundedOnce)
{
    TDatos_DiarioCabecera c;
    c.FDiario = dd_Pedidos;
    c.FManoQSeE = dmocPorMetro;
    TDatos_DiarioLinea l;
    // 12.35 has no exact binary form and lies just below the half, so rounding the raw double
    // would give 12,3. 12.25 is an exact half and must go up to 12,3, not to the even 12,2.
    const std::pair<double, const char*> casos[] = {
        {12.35, "12,4 m"}, {12.25, "12,3 m"}, {12.34, "12,3 m"}, {12.0, "12 m"}, {0.05, "0,1 m"}, {12.3504, "12,4 m"}};
    for (const auto& [metros, texto] : casos) {
        l.FManoM = {0, metros, 0};
        TDatos_DiarioCostesEImportesLinea d;
        d.Load(c, l, false);
        EXPECT_EQ(d.FCadenaManoH[3], QString::fromUtf8(texto)) << metros;
    }
}
