// The lines and list pages' rules as tables: the grid's texts, what each
// command opens, the chain boxes, the list grids' cells, the optimisation
// summary and who sees the supplier conditions.
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Ofertas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Lineas_Reglas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "store/Data_Schema.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
namespace LR = talvex::DiarioPresupuestos_Edit_Lineas_Reglas;
namespace ER = talvex::DiarioPresupuestos_Edit_Reglas;

// A quantity shows as the line stores it: a line of 2,6 units is no line of 3.
TEST(LineasReglas, QuantityShowsItsStoredDecimalsGroupedAndRightAligned)
{
    // Expected texts are 10 characters wide, padded with spaces on the left. At most two decimals
    // show and trailing zeros go: 1.001 rounds to "1", and 0.90000000000000013 loses its binary
    // noise and shows as "0,9". The sign takes a place in the width, so 999999.99 and -99999.99
    // both fill the column exactly.
    const struct {
        double Cantidad;
        const char* Texto;
    } casos[] = {{1, "         1"},          {2.5, "       2,5"},         {2.6, "       2,6"},
                 {3.25, "      3,25"},       {0.90000000000000013, "       0,9"}, {1234, "     1.234"},
                 {-2, "        -2"},         {-0.5, "      -0,5"},        {12345, "    12.345"},
                 {999999, "   999.999"},     {999999.99, "999.999,99"}, {-99999.99, "-99.999,99"},
                 {0, "         0"},          {1.001, "         1"}};
    for (const auto& c : casos)
        EXPECT_EQ(LR::CantidadStr(c.Cantidad), QString::fromUtf8(c.Texto)) << c.Cantidad;
}

// Every quantity a line table stores shows its number in the grid's column,
// which holds the text.
TEST(LineasReglas, EveryQuantityALineStoresShowsItsNumber)
{
    // Counts the tables really tested, so that the loop cannot pass by finding nothing to check.
    int tablas = 0;
    for (const DataSchema::TTabla& t : DataSchema::Tablas()) {
        const auto campo = std::find_if(t.Campos.begin(), t.Campos.end(),
                                        [](const DataSchema::TCampo& c) { return c.Nombre == QLatin1String("CANTIDAD"); });
        // The calculated column decides whether a table takes part; the stored field is looked up
        // beforehand but matters only if this one exists.
        const auto calc = std::find_if(t.Calculados.begin(), t.Calculados.end(), [](const DataSchema::TCalculado& c) {
            return c.Nombre == QLatin1String("CantidadStr");
        });
        if (calc == t.Calculados.end())
            continue;
        ++tablas;
        // A table that shows a quantity must also store one. The ASSERT leaves the test here,
        // before campo is dereferenced below, which would be undefined on the end iterator.
        ASSERT_NE(campo, t.Campos.end()) << t.Componente.toStdString();
        // The widest values the column holds: all nines, positive and negative.
        const int enteros = campo->Ancho - (campo->Decimales > 0 ? campo->Decimales + 1 : 0);
        // A field 9 wide with 2 decimals has 9 - 3 = 6 integer places, as the decimal separator
        // takes one too, so the largest value is 1000000 - 0.01 = 999999.99.
        const double mayor = std::pow(10.0, enteros) - std::pow(10.0, -campo->Decimales);
        // The minus sign uses up one integer place: with the same field the lowest value is
        // -(100000 - 0.01) = -99999.99.
        const double menor = -(std::pow(10.0, enteros - 1) - std::pow(10.0, -campo->Decimales));
        for (double v : {mayor, menor, 0.5, -0.5}) {
            const QString texto = LR::CantidadStr(v);
            // An asterisk in place of the number counts as a failure even when the text fits the
            // column; the next check covers a text longer than the calculated column's size.
            EXPECT_FALSE(texto.contains(u'*')) << t.Componente.toStdString() << " " << v;
            EXPECT_LE(texto.size(), calc->Tamanyo) << t.Componente.toStdString() << " " << v;
        }
    }
    // The exact number of tables with a CantidadStr column. Adding or removing one in the schema
    // means changing it here, after checking that its widest values still fit.
    EXPECT_EQ(tablas, 4);
}

TEST(LineasReglas, TheAmountShownIsAfterDiscountOnlyWhenTheDiscountIsHidden)
{
    // The header's discount type decides alone, whatever the line says, except for
    // dpdqcIndicadoEnLineas, where the line's type decides. So a header without discount over a
    // line with a hidden one gives false, and a header with a hidden one over a line without any
    // gives true.
    const struct {
        int Cab, Lin;
        bool Oculto;
    } casos[] = {
        {dpdqcSinDescuento, dpdqlUnicoOculto, false},  {dpdqcUnicoOculto, dpdqlSinDescuento, true},
        {dpdqcUnicoVisible, dpdqlUnicoOculto, false},  {dpdqcVariosOcultos, dpdqlSinDescuento, true},
        {dpdqcVariosVisibles, dpdqlVariosOcultos, false}, {dpdqcIndicadoEnLineas, dpdqlUnicoOculto, true},
        {dpdqcIndicadoEnLineas, dpdqlVariosOcultos, true}, {dpdqcIndicadoEnLineas, dpdqlUnicoVisible, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LR::DescuentoOculto(c.Cab, c.Lin), c.Oculto) << c.Cab << " " << c.Lin;
    // The flag is the result of DescuentoOculto: true picks the second amount, the one after
    // discount, and false the first. Both are written with three decimals.
    EXPECT_EQ(LR::ImporteStr(1234.5, 1000, true), QStringLiteral("1.000,000"));
    EXPECT_EQ(LR::ImporteStr(1234.5, 1000, false), QStringLiteral("1.234,500"));
    // A zero amount leaves the cell empty instead of showing "0,000".
    EXPECT_EQ(LR::ImporteStr(0, 0, false), QString());
}

TEST(LineasReglas, EachCommandOpensTheEditorOfTheLineKindWhereTheModeAllows)
{
    using General::rem_Add;
    using General::rem_Edit;
    using General::rem_Show;
    // The default action stands for "the command does nothing", and the refused cases below
    // compare against it.
    const LR::TAccionLinea nada{};
    // Showing a normal or materials line works in a read-only document, while the commands that
    // change lines need a writable one. The kind in the result is that of the line to be edited,
    // not always that of the current one: adding while on an offer line gives a normal line, and
    // F5 on a normal line gives a materials line.
    const struct {
        LR::TBotonLinea Boton;
        bool Escribible;
        TDatosTipoLinea Tipo;
        LR::TAccionLinea Accion;
    } casos[] = {
        {LR::blMostrar, false, dtlNormal, {LR::elEstructura, rem_Show, dtlNormal}},
        {LR::blMostrar, false, dtlMateriales, {LR::elEstructura, rem_Show, dtlMateriales}},
        {LR::blMostrar, true, dtlDespunte, nada},
        {LR::blMostrar, true, dtlOfertas, nada},
        {LR::blModificar, true, dtlNormal, {LR::elEstructura, rem_Edit, dtlNormal}},
        {LR::blModificar, false, dtlNormal, nada},
        {LR::blModificar, true, dtlOfertas, nada},
        {LR::blAnyadir, true, dtlOfertas, {LR::elEstructura, rem_Add, dtlNormal}},
        {LR::blAnyadir, false, dtlNormal, nada},
        // A trim or offer line cannot be opened but can be deleted.
        {LR::blBorrar, true, dtlDespunte, {LR::elBorrar, rem_Edit, dtlDespunte}},
        {LR::blBorrar, false, dtlNormal, nada},
        {LR::blF3, true, dtlNormal, {LR::elCopiar, rem_Add, dtlNormal}},
        {LR::blF3, false, dtlNormal, nada},
        {LR::blF5, true, dtlNormal, {LR::elEstructura, rem_Add, dtlMateriales}},
        {LR::blF5, false, dtlNormal, nada},
        // The concept line editor does not exist yet.
        {LR::blF6, true, dtlNormal, nada},
        {LR::blMostrar, false, dtlConcepto, nada},
    };
    // The last argument tells whether the concept line editor is available. It is false for the
    // whole table, so F6 and a concept line give no action here.
    for (const auto& c : casos)
        EXPECT_EQ(LR::AccionLinea(c.Boton, c.Escribible, c.Tipo, false), c.Accion)
            << int(c.Boton) << " " << c.Escribible << " " << int(c.Tipo);
    // With the concept editor available, F6 adds a concept line whatever the current line's kind,
    // here a normal one, and a concept line can be modified like the others.
    EXPECT_EQ(LR::AccionLinea(LR::blF6, true, dtlNormal, true), (LR::TAccionLinea{LR::elConcepto, rem_Add, dtlConcepto}));
    EXPECT_EQ(LR::AccionLinea(LR::blModificar, true, dtlConcepto, true),
              (LR::TAccionLinea{LR::elConcepto, rem_Edit, dtlConcepto}));
    // Invoices' lines are never writable, even in edit mode.
    EXPECT_FALSE(LR::LineasEscribibles(dd_Facturas, true));
    // For the other journals tried, the lines follow the edit mode: writable in a delivery note
    // being edited, not in a quotation that is only being viewed.
    EXPECT_TRUE(LR::LineasEscribibles(dd_Albaranes, true));
    EXPECT_FALSE(LR::LineasEscribibles(dd_Presupuestos, false));
}

TEST(LineasReglas, ChainTextsAndTheTwoBoxes)
{
    // The second number is written as it is and the line number is padded to four digits. In the
    // next check a zero or an empty date drops its part together with its separator, leaving no
    // stray "." or "-".
    EXPECT_EQ(LR::ReferenciaLinea("2026/00001", 3, 12, "05/03/2026"), QStringLiteral("2026/00001.3-0012 05/03/2026"));
    EXPECT_EQ(LR::ReferenciaLinea("2026/00001", 0, 0, ""), QStringLiteral("2026/00001"));
    // Two invoice lines of different invoices: both, each once.
    EXPECT_EQ(LR::UneReferencias({"2026/00007-0001", "2026/00009-0002", "2026/00007-0001"}),
              QStringLiteral("2026/00007-0001  |  2026/00009-0002"));
    // Here the number is padded to two digits, unlike in ReferenciaLinea, and an entry with
    // neither number nor date keeps three trailing spaces instead of ending at the code.
    EXPECT_EQ(LR::EntradaVieneDe("2026/00001", 2, "05/03/2026"), QStringLiteral("2026/00001.02 05/03/2026"));
    EXPECT_EQ(LR::EntradaVieneDe("2026/00001", 0, ""), QStringLiteral("2026/00001   "));
    // Each box holds two lines and the first is filled before the second. Four entries fit
    // exactly; from the fifth on, the dots take the fourth line, so "d" is not shown either.
    const struct {
        QStringList Lista;
        const char *Primera, *Segunda;
    } casos[] = {
        {{}, "", ""},
        {{"a"}, "a", ""},
        {{"a", "b", "c"}, "a\nb", "c"},
        {{"a", "b", "c", "d"}, "a\nb", "c\nd"},
        // Five source documents: the first three and ". . .".
        {{"a", "b", "c", "d", "e"}, "a\nb", "c\n. . ."},
    };
    for (const auto& c : casos) {
        const auto [a, b] = LR::ListaAMemos(c.Lista);
        EXPECT_EQ(a, QString::fromUtf8(c.Primera)) << c.Lista.join(',').toStdString();
        EXPECT_EQ(b, QString::fromUtf8(c.Segunda)) << c.Lista.join(',').toStdString();
    }
}

TEST(LineasReglas, BarCellsShowTheWastePercentInShortFormat)
{
    // The waste of a bar is its leftover plus its free length: 250 + 50 = 300, which column 5
    // shows, and 300 of 6000 is the 5 % of column 4.
    TDatos_Optimizacion_Barra b;
    b.Perfil = "PR60-M";
    b.Medida = 6000;
    b.MedidaSob = 250;
    b.MedidaLibre = 50;
    b.Unidades = 1200;
    EXPECT_EQ(LR::CeldaOptimizacion(b, 4, {}), QStringLiteral("5"));
    EXPECT_EQ(LR::CeldaOptimizacion(b, 5, {}), QStringLiteral("300"));
    EXPECT_EQ(LR::CeldaOptimizacion(b, 3, {}), QStringLiteral("1.200"));
    // Column 9 shows the text handed in by the caller, as the bar itself does not supply it.
    EXPECT_EQ(LR::CeldaOptimizacion(b, 9, "Marco"), QStringLiteral("Marco"));
    // Now 290 of 6000 is 4,8333 %, shown with two decimals; the whole 5 above had none.
    b.MedidaLibre = 40;
    EXPECT_EQ(LR::CeldaOptimizacion(b, 4, {}), QStringLiteral("4,83"));
    // A bar of length zero must give 0 and not the result of a division by zero.
    b.Medida = 0;
    EXPECT_EQ(LR::CeldaOptimizacion(b, 4, {}), QStringLiteral("0"));
    EXPECT_EQ(LR::CeldaOptimizacion(b, 10, {}), QString());
    // The last value of each cut is its count, so the 1500 piece is listed twice and the 1096
    // once, in the order of the cuts.
    b.Cortes = {{1500, dpcUnknow, dpcUnknow, {}, {}, 2}, {1096, dpcUnknow, dpcUnknow, {}, {}, 1}};
    EXPECT_EQ(LR::CortesBarra(&b), QStringLiteral("Cortes esta barra:  1.500  1.500  1.096"));
    // No current bar gives an empty label, without even its heading.
    EXPECT_EQ(LR::CortesBarra(nullptr), QString());
}

// A bar's waste percentage is worked out, kept nowhere: rounded once, as the
// page's summary rounds it, 220 of 6.500 (3,3846 %) is 3,38 in both (rounded
// to 3,385 first, the cell showed 3,39).
TEST(LineasReglas, TheBarsWastePercentIsRoundedOnceAsTheSummarys)
{
    TDatos_Optimizacion_Barra b;
    b.Medida = 6500;
    b.MedidaSob = 200;
    b.MedidaLibre = 20;
    EXPECT_EQ(LR::CeldaOptimizacion(b, 4, {}), QStringLiteral("3,38"));
    LR::TResumenOptimizacion r;
    // The same 220 of 6500 as the bar, whose waste is 200 + 20, so that both texts start from
    // equal figures and can differ only by their rounding.
    r.TotMedida = 6500;
    r.TotMedidaDpt = 220;
    EXPECT_TRUE(LR::ResumenOptimizacion(r, true, 0, 0).contains(QStringLiteral("Despunte=3,38%")))
        << LR::ResumenOptimizacion(r, true, 0, 0).toStdString();
}

// The label lists at most kCortesEtiqueta pieces, whatever the counts: a
// count of 2,000,000 (beyond any bar, and refused by the blob's reader) gives
// the first 200 pieces and "  …" at once instead of freezing the editor.
TEST(LineasReglas, TheBarLabelListsAtMostTwoHundredPieces)
{
    const QString pieza = QStringLiteral("  1.000");
    TDatos_Optimizacion_Barra b;
    b.Medida = 6000;
    // The limit is shared by all the cuts, not applied to each: with 150 and 51 the second cut
    // gets only the 50 places left. Exactly 200 pieces show no dots, because nothing was left out.
    const struct {
        int Primero, Segundo;  // counts of the cuts of 1000 and of 500
        int Listados;          // pieces of 1000 in the text, then of 500
        int DeQuinientos;
        bool Puntos;
    } casos[] = {
        {200, 0, 200, 0, false},
        {201, 0, 200, 0, true},
        {150, 50, 150, 50, false},
        {150, 51, 150, 50, true},
        {2000000, 0, 200, 0, true},
        {2000000, 2000000, 200, 0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Primero << " + " << c.Segundo);
        b.Cortes = {{1000, dpcUnknow, dpcUnknow, {}, {}, c.Primero}, {500, dpcUnknow, dpcUnknow, {}, {}, c.Segundo}};
        QString esperado = QStringLiteral("Cortes esta barra:") + pieza.repeated(c.Listados) +
                           QStringLiteral("  500").repeated(c.DeQuinientos);
        if (c.Puntos)
            esperado += QStringLiteral("  …");
        const QString texto = LR::CortesBarra(&b);
        // The length is checked first and ends the test on failure, so an unbounded text is never
        // compared and printed in full by the next check.
        ASSERT_LE(texto.size(), esperado.size()) << "the label is not bounded";
        EXPECT_EQ(texto, esperado);
    }
}

// The percentage passed last counts only when the flag before it is true: the first case passes 10
// and still uses the bare costs. Whole amounts are written without decimals; otherwise prices take
// three and the result two.
TEST(LineasReglas, OfferSavingWithAndWithoutProfit)
{
    TDatos_Ofertas_Item o;
    o.PackCodigo = "BIS-PACK";
    o.PackUnidades = 2;
    o.PackCosteUd = 10;
    o.ComponenteCodigo = "BIS-PR";
    o.ComponenteUnidades = 4;
    o.ComponenteCosteUd = 3;
    // 2 x (10 - 4 x 3) = -4: a pack dearer than its components saves nothing.
    EXPECT_EQ(LR::AhorroOferta(o, false, 10), QStringLiteral("2 x ( 10 - 4x3 ) = -4"));
    // Profit 10 % on both prices: 2 x (11 - 4 x 3,3) = -4,4.
    EXPECT_EQ(LR::AhorroOferta(o, true, 10), QStringLiteral("2 x ( 11 - 4x3,300 ) = -4,40"));
    EXPECT_EQ(LR::CeldaOferta(o, 3, false, 0), QStringLiteral("BIS-PR x 4"));
}

TEST(LineasReglas, OfferSavingFromThePricesNotTheirRoundedTexts)
{
    // The saving is worked out from the prices, not from them rounded to 3
    // decimals; a price with more decimals is written with them.
    struct Caso {
        int packs;
        double pack;
        int componentes;
        double componente;
        const char* esperado;
    };
    // The first case is 10 x (4,25 - 1,25) = 30. In the third, 25000 x 0,0006 = 15 leaves 10000 x
    // 9,9 = 99000, whereas a component price rounded to 0,001 would cost 25 and turn the saving
    // into a loss of 1000. The number of packs is grouped in thousands and the number of
    // components is not.
    const Caso casos[] = {
        {10, 4.25, 100, 0.0125, "10 x ( 4,250 - 100x0,0125 ) = 30"},
        {4, 2.5, 250, 0.0084, "4 x ( 2,500 - 250x0,0084 ) = 1,60"},
        {10000, 24.9, 25000, 0.0006, "10.000 x ( 24,900 - 25000x0,0006 ) = 99.000"},
        {1000, 1.0006, 1, 0, "1.000 x ( 1,0006 - 1x0 ) = 1.000,60"},
    };
    for (const Caso& c : casos) {
        TDatos_Ofertas_Item o;
        o.PackUnidades = c.packs;
        o.PackCosteUd = c.pack;
        o.ComponenteUnidades = c.componentes;
        o.ComponenteCosteUd = c.componente;
        EXPECT_EQ(LR::AhorroOferta(o, false, 0), QString::fromUtf8(c.esperado));
    }
}

TEST(LineasReglas, ConditionDataByType)
{
    // The same item is reused, so Dato2 keeps its 5 until the discount case, the one where it
    // shows. The type alone decides how Dato1 is read: an amount with three decimals padded on the
    // left, a whole length, or the first of two percentages.
    TDatos_CondicionesProveedores_Item c;
    c.Dato1 = 12.5;
    c.Dato2 = 5;
    c.Tipo = dcptPerfilImporte;
    EXPECT_EQ(LR::DatoCondicion(c), QStringLiteral("     12,500"));
    c.Tipo = dcptPerfilMedida;
    c.Dato1 = 6500;
    EXPECT_EQ(LR::DatoCondicion(c), QStringLiteral("6.500"));
    c.Tipo = dcptAccesorioDescuento;
    c.Dato1 = 10;
    EXPECT_EQ(LR::DatoCondicion(c), QStringLiteral("10,00%  5,00%"));
    EXPECT_EQ(LR::CeldaCondicion(c, 1, "Perfiles del Sur, S.A."), QStringLiteral("Perfiles del Sur, S.A."));
}

TEST(LineasReglas, TheSummaryUsesThePricingsAddedProfit)
{
    // 10 + 10 is 20 % in the pricing; the summary must agree (not 19 %).
    EXPECT_DOUBLE_EQ(LR::PtjBeneficioCategoria(dpbqUnico, 10, 10, 50, 0), 20);
    // The type picks the pair of percentages to add: the first two for dpbqUnico, the last two for
    // dpbqVarios. The 50 in each call belongs to the other pair and would spoil the sum if it were
    // taken.
    EXPECT_DOUBLE_EQ(LR::PtjBeneficioCategoria(dpbqVarios, 50, 0, 10, 10), 20);
    // An unknown type gives no profit even though all the percentages are filled in.
    EXPECT_DOUBLE_EQ(LR::PtjBeneficioCategoria(dpbqUnknow, 10, 10, 10, 10), 0);
    // Lengths go in as millimetres and come out in metres: 24000 is 24m and 1200 is 1,20m, a waste
    // of 5 %.
    LR::TResumenOptimizacion r;
    r.Nivel = 2;
    r.TotMedida = 24000;
    r.TotMedidaDpt = 1200;
    r.TotCoste = 100;
    r.TotCosteDpt = 5;
    EXPECT_EQ(LR::ResumenOptimizacion(r, true, 20, 20),
              QStringLiteral("  Total barras:  Nivel=2  Despunte=5%  Medida total=24m.  Medida despunte=1,20m.  "
                             "Coste total =100€  coste despunte=5€"));
    // Without the costs shown, the text gives prices, each with its own profit: 100 plus 20 % is
    // 120, and the waste's 5 plus 30 % is 6,50. The call above passes profits too, but they leave
    // the costs untouched.
    EXPECT_EQ(LR::ResumenOptimizacion(r, false, 20, 30),
              QStringLiteral("  Total barras:  Nivel=2  Despunte=5%  Medida total=24m.  Medida despunte=1,20m.  "
                             "Importe total =120€  Importe despunte=6,50€"));
    // An empty summary must show a waste of 0 % although its total length is zero; only the start
    // of the text is compared.
    EXPECT_EQ(LR::ResumenOptimizacion({}, true, 0, 0).left(40), QStringLiteral("  Total barras:  Nivel=0  Despunte=0%  M"));
}

TEST(LineasReglas, PagesAndChainControlsByJournalAndRight)
{
    // One state serves all the cases; each sets the journal and the cost right, and the other
    // fields keep their defaults.
    ER::TEstadoVista e;
    // The optimisation page depends on the journal and shows without the cost right, while the
    // suppliers page needs both, so an invoice hides it even from a user who sees costs. The chain
    // panels follow the ends of the chain: a quotation has no "viene de" panel and an invoice no
    // "figura en" box.
    const struct {
        const char* Control;
        TDatosDiario Diario;
        bool Costes, Visible;
    } casos[] = {
        {"PagOptimizacion", dd_Presupuestos, false, true}, {"PagOptimizacion", dd_Facturas, true, false},
        // The supplier conditions are costs: right 7 only.
        {"PagProveedores", dd_Pedidos, false, false},      {"PagProveedores", dd_Pedidos, true, true},
        {"PagProveedores", dd_Facturas, true, false},      {"Lineas_PanelViene", dd_Presupuestos, true, false},
        {"Lineas_PanelViene", dd_Facturas, true, true},    {"EdVieneDe2", dd_Pedidos, false, true},
        {"Lineas_PanelFigura", dd_Albaranes, true, true},  {"EdFiguraEn1", dd_Facturas, true, false},
    };
    for (const auto& c : casos) {
        e.Diario = c.Diario;
        e.VerCostes = c.Costes;
        EXPECT_EQ(ER::Visible(e, QLatin1String(c.Control)), c.Visible) << c.Control << " " << int(c.Diario);
    }
}
