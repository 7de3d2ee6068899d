// The line editor's item grids without widgets: cell texts per kind, the
// columns shown, the cut figure's corners, what a row stands for, the
// operations allowed and what a contents operation opens.
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "structure/Estructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Grids_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Grids;

namespace {

// The column list of the kind decides how many cells are read, so an expected row must hold one
// text per column, hidden columns included. A kind without columns gives an empty list.
QStringList fila(const TEstructura& e, TDatosEstructura_ModoContenidos m, int linea)
{
    QStringList r;
    for (int c = 0; c < int(ColumnasContenido(m).size()); ++c)
        r << TextoContenido(e, m, linea, c);
    return r;
}

// The default state {} serves just to count the columns. Hidden columns stay in the list with
// Visible false, so the cells of finish and cost are read here even when the grid would not show
// them.
QStringList filaDesp(const TEstructura& e, TDatosEstructura_ModoDespiece m, int linea)
{
    QStringList r;
    for (int c = 0; c < int(ColumnasDespiece(m, {}).size()); ++c)
        r << TextoDespiece(e, m, linea, c);
    return r;
}

// Keeps the order of the columns but drops the hidden ones, so a position in this result matches a
// column number of the text functions only while no earlier column is hidden.
QStringList visibles(const std::vector<TColumna>& cs)
{
    QStringList r;
    for (const TColumna& c : cs)
        if (c.Visible)
            r << c.Caption;
    return r;
}

// Every profile built here stands at the same place, E 1, Z 0, S 3. The place lookups and the
// expected editor calls further down rely on those three numbers, so changing them means changing
// those tables too.
TEstructuraPerfil1 perfil1(const char* codigo, TDatosPerfil_Corte i, TDatosPerfil_Corte d, bool invI, bool invD)
{
    TEstructuraPerfil1 p;
    p.E = 1;
    p.Z = 0;
    p.S = 3;
    p.Codigo = QString::fromLatin1(codigo);
    p.CorteI = i;
    p.CorteD = d;
    p.InversoI = invI;
    p.InversoD = invD;
    return p;
}

// A structure whose collections are filled by hand (no design behind them).
struct Contenidos {
    TEstructura E;
    // The items go straight into the lists in the order written, and that order is the row number
    // the tests use. Each local item is changed and pushed again, so a field that is not set anew
    // carries over from the previous item.
    Contenidos()
    {
        TEstructuraPerfil1 p = perfil1("PR60-M", dpc45, dpc90, true, false);
        p.Manual = true;
        p.Utilizacion = dpuPriCerco;
        p.Subutilizacion = QStringLiteral("A");
        p.TipoAcabado = dptaExterno;
        p.LoadedDescripcion = QStringLiteral("Marco 60");
        E.Perfiles1().Lista().push_back(p);
        // This row has no code, but it does have two 45 cuts and the same place as row 0. It
        // stands for a side left undefined: only its first cell has text, whatever its cuts say.
        E.Perfiles1().Lista().push_back(perfil1("", dpc45, dpc45, false, false));

        TEstructuraPerfil2 s;
        s.E = 2, s.Z = 1, s.S = 0, s.N = 0;
        s.Codigo = QStringLiteral("PL-20");
        s.CorteI = dpc45;
        s.CorteD = dpc0;
        E.Perfiles2().Lista().push_back(s);
        // Just N changes, so both secondary profiles lie on the side 2, 1, 0 and N alone tells
        // them apart. Row 1 must therefore report N 1.
        s.N = 1;
        E.Perfiles2().Lista().push_back(s);

        TEstructuraAccesorio a;
        a.E = 2, a.Z = 1, a.S = 0, a.N = 0;
        a.Codigo = QStringLiteral("ESC-1");
        // Units set directly are shown as they are, 1.500, and a measure with only its upper end
        // reads "...2.000".
        a.Unidades = 1500;
        a.MedidaA = 2000;
        a.Microventilacion = true;
        E.Accesorios().Lista().push_back(a);
        a.N = 1;
        // With zero units the cell falls back to the factor and its minimum, giving "x2 (min.3)".
        // MedidaA is cleared and MedidaDe set, which turns the measure text round to "1.200...".
        a.Unidades = 0;
        a.Factor = 2;
        a.UnidadesMinimas = 3;
        a.MedidaA = 0;
        a.MedidaDe = 1200;
        a.Microventilacion = false;
        E.Accesorios().Lista().push_back(a);
        a.N = 2;
        // A fractional factor is written with four decimals, "x0,5000", whereas the whole factor 2
        // above shows none. The minimum goes back to 0, so no "(min.)" part follows.
        a.Factor = 0.5;
        a.UnidadesMinimas = 0;
        a.MedidaDe = 0;
        E.Accesorios().Lista().push_back(a);

        TEstructuraPanel v;
        v.E = 4;
        // This fill carries both a glass code and an inner shutter code. Its cell text names the
        // glass first and the shutter in the information column, while the row's article is the
        // shutter.
        v.PanelTipo = deptVidrioFrailero;
        v.Codigo = QStringLiteral("4-12-4");
        v.CodigoFrailero = QStringLiteral("FR-1");
        v.Horizontal = true;
        v.CodigoBarrotillo = QStringLiteral("BT");
        v.BarrotillosHor = 2;
        v.BarrotillosVer = 3;
        E.Paneles().Lista().push_back(v);
        // Element 5 keeps FR-1, the horizontal flag and the bar code from the fill above. Its
        // information cell must still be empty: the kind is now plain glass and the vertical bar
        // count is 0, so neither part applies.
        v.E = 5;
        v.PanelTipo = deptVidrio;
        v.BarrotillosVer = 0;
        E.Paneles().Lista().push_back(v);
        v.E = 6;
        v.PanelTipo = deptLamas;
        // The code is cleared but the kind stays set, which gives a row with "[NO DEFINIDO]" in
        // the first cell and the kind's name in the third.
        v.Codigo.clear();
        v.Horizontal = false;
        E.Paneles().Lista().push_back(v);

        TEstructuraCajon c;
        // Only E is given. The row of this drawer is nevertheless expected to report S 2, so that
        // value comes from the row function and not from the item.
        c.E = 7;
        c.Codigo = QStringLiteral("CJ-1");
        c.LoadedDescripcion = QStringLiteral("Cajón");
        E.Cajones().Lista().push_back(c);
    }
};

} // namespace

// Compares whole rows, so a text that slips into a neighbouring column fails as surely as a wrong
// text. The kinds' own names are taken from the same text functions the program has, which keeps
// their wording out of this test.
TEST(LineaEstructuraGrids, ContentsCellTextsPerKind)
{
    const Contenidos c;
    const TEstructura& e = c.E;
    const QString aca = DatosPerfil_TipoAcabado_Texto(dptaExterno, 3);
    // Without this check an empty finish name would match a blank cell, and the finish column
    // would pass without being tested.
    ASSERT_FALSE(aca.isEmpty());
    struct Caso {
        TDatosEstructura_ModoContenidos Modo;
        int Linea;
        QStringList Textos;
    };
    const QString pan = DatosEstructura_PanelTipo_Texto(deptVidrioFrailero, 0);
    // The third cell of a profile row is empty on purpose: column 2 holds the cuts, which are
    // drawn as a figure from CortesFila and FiguraCorte instead of being written. The last case
    // asks for row -1, which must give blanks like a row past the end.
    const Caso casos[] = {
        {demcPerfiles1, 0,
         {"PR60-M", "±", "", DatosPerfil_Utilizacion_Texto(dpuPriCerco, 0), "A", aca, "Marco 60"}},
        // A side without profile: only the first column, "[NO DEFINIDO]".
        {demcPerfiles1, 1, {"[NO DEFINIDO]", "", "", "", "", "", ""}},
        {demcAccesorios, 0, {"ESC-1", "", "µ", "1.500", "...2.000", ""}},
        {demcAccesorios, 1, {"ESC-1", "", "", "x2 (min.3)", "1.200...", ""}},
        {demcAccesorios, 2, {"ESC-1", "", "", "x0,5000", "", ""}},
        {demcPaneles, 0, {"4-12-4", "", pan, "Frailero FR-1 Horizontal Barrotillo BT 2h*3v", ""}},
        // Glazing bars only with both counts.
        {demcPaneles, 1, {"4-12-4", "", DatosEstructura_PanelTipo_Texto(deptVidrio, 0), "", ""}},
        // A blank fill still shows its kind.
        {demcPaneles, 2, {"[NO DEFINIDO]", "", DatosEstructura_PanelTipo_Texto(deptLamas, 0), "", ""}},
        {demcCajones, 0, {"CJ-1", "Cajón"}},
        // Past the collection: empty cells.
        {demcCajones, 1, {"", ""}},
        {demcPerfiles2, -1, {"", "", "", "", "", "", ""}},
    };
    for (const Caso& k : casos) {
        // The trimming below covers all the cells of the row, so blanks at either end of a text
        // are not checked by this comparison.
        QStringList t = fila(e, k.Modo, k.Linea);
        // The information column ends with the blank after its last part.
        for (QString& s : t)
            s = s.trimmed();
        EXPECT_EQ(t, k.Textos) << int(k.Modo) << " " << k.Linea;
    }
    EXPECT_EQ(LineasContenido(e, demcAccesorios), 3);
    // An unknown kind must give zero rows and zero columns together, so that a grid in that state
    // has nothing to ask texts for.
    EXPECT_EQ(LineasContenido(e, demcUnknow), 0);
    EXPECT_TRUE(ColumnasContenido(demcUnknow).empty());
}

// Fills one cut list by hand with prices chosen so that the costs can be worked out in the head,
// then compares each kind's full row, including the columns that depend on pricing.
TEST(LineaEstructuraGrids, CutListCellTextsAndCosts)
{
    TEstructura e;
    TEstructuraDesPerfil p;
    p.Codigo = QStringLiteral("PR60-M");
    p.EsPrecerco = true;
    p.TipoAcabado = dptaInterno;
    p.Medida = 1500;
    p.Cantidad = 2;
    p.Presup_Acabado = QStringLiteral("BL");
    // 10 less 10 % = 9 a metre; 1,5 m twice: 27.
    p.Presup_ProvCoste = 10;
    p.Presup_ProvDto1 = 10;
    e.DesPerfiles().Add(p, false);
    // The last numbers are the unit cost 4 and the two discounts, 0 and 50. A zero discount leaves
    // the cost as it is, so the second one acts on the full 4.
    e.DesAccesorios().Add(QStringLiteral("ESC"), false, true, 2.5, QStringLiteral("AL"), {}, {}, {}, 4, 0, 50, false);
    TEstructuraDesPanel v;
    v.DesPanelTipo = dedp_Vidrio;
    v.PanelCodigo = QStringLiteral("4-12-4");
    v.PanelAncho = 1174;
    v.PanelAlto = 874;
    v.Cantidad = 1;
    v.BarroCodigo = QStringLiteral("BT");
    v.BarroHor = 2;
    v.BarroVer = 0;
    v.Presup_ProvCoste = 0;
    e.DesPaneles().Add(v, false);
    // 20 less 10 % and 50 % = 9; 2 boxes of 1,5 m²: 27.
    e.DesCajones().Add(QStringLiteral("CJ"), 1200, 300, 1150, 250, 2, 1.5, {}, {}, 20, 10, 50, false);

    // Measures of the cut list are plain integers, "1500", without the thousands point that the
    // contents grid puts in "1.500". The fourth cell is empty because the cuts are drawn there.
    EXPECT_EQ(filaDesp(e, demdPerfiles, 0),
              QStringList({"PR60-M", "Pre", DatosPerfil_TipoAcabado_Texto(dptaInterno, 3), "", "1500", "2", "BL",
                           "27,000", ""}));
    // 4 less 50 % = 2 a unit, 2,5 units.
    EXPECT_EQ(filaDesp(e, demdAccesorios, 0), QStringList({"ESC", "", "Mic", "2,500", "AL", "5,000", ""}));
    // One count is enough for the glazing-bar text; no cost shows empty.
    EXPECT_EQ(filaDesp(e, demdPaneles, 0),
              QStringList({DatosEstructura_DesPanelTipo_Texto(dedp_Vidrio, 0), "4-12-4", "1174", "874", "1",
                           "2h*0v (Barrotillo BT)", "", "", ""}));
    // The four sizes keep the order of the call: 1200 by 300 for the box, then 1150 by 250 for its
    // opening. The discounts are chained, 20 to 18 to 9; adding them up to 60 % would leave 8 and
    // a total of 24.
    EXPECT_EQ(filaDesp(e, demdCajones, 0), QStringList({"CJ", "1200", "300", "1150", "250", "2", "27,000", ""}));
    EXPECT_EQ(filaDesp(e, demdCajones, 1), QStringList({"", "", "", "", "", "", "", ""}));
    EXPECT_EQ(LineasDespiece(e, demdPaneles), 1);
}

TEST(LineaEstructuraGrids, MaterialAndConceptTextsFollowTheProfitFlag)
{
    TDatos_MaterialesExtra m;
    m.Items_Add(7, dmetPerfil, true, QStringLiteral("PR60-M"), dptaExterno, 1200, 1.5, 0);
    m.Items_Add(8, dmetAccesorio, true, QStringLiteral("ESC"), dptaExterno, 2, 0, 0);
    TDatos_MaterialesExtra_Item* it = m.Items_Get(1);
    ASSERT_NE(it, nullptr);
    // 10 less 10 % = 9; 2 units of 1,5: 27; with 10 % profit 29,7.
    it->CalcCoste = 10;
    it->CalcDto1 = 10;
    it->CalcMedida = 1.5;
    it->CalcAcabado = QStringLiteral("BL");
    const QString perfil = DatosMaterialExtra_Tipo_Texto(dmetPerfil, 6);
    // The arguments after the list are the row, the column, the profit percentage and whether to
    // include it. The line number is padded to four characters, hence the three blanks before the
    // 7.
    EXPECT_EQ(TextoMaterial(m, 0, 0, 10, true), QStringLiteral("   7"));
    EXPECT_EQ(TextoMaterial(m, 0, 1, 10, true), perfil);
    EXPECT_EQ(TextoMaterial(m, 0, 2, 10, true), DatosPerfil_TipoAcabado_Texto(dptaExterno, 3));
    EXPECT_EQ(TextoMaterial(m, 0, 3, 10, true), QString()) << "µ only for an accessory";
    EXPECT_EQ(TextoMaterial(m, 0, 5, 10, true), QStringLiteral("1.200"));
    EXPECT_EQ(TextoMaterial(m, 0, 6, 10, true), QStringLiteral("1,500"));
    EXPECT_EQ(TextoMaterial(m, 0, 7, 10, true), QString()) << "a zero measure shows nothing";
    EXPECT_EQ(TextoMaterial(m, 1, 2, 10, true), QString()) << "the finish only for a profile";
    EXPECT_EQ(TextoMaterial(m, 1, 3, 10, true), QStringLiteral("µ"));
    EXPECT_EQ(TextoMaterial(m, 1, 8, 10, true), QStringLiteral("BL"));
    EXPECT_EQ(TextoMaterial(m, 1, 11, 10, true), QStringLiteral("29,700"));
    // The percentage is still 10 in this call. The flag alone decides, so the amount stays at 9 by
    // 2 by 1,5.
    EXPECT_EQ(TextoMaterial(m, 1, 11, 10, false), QStringLiteral("27,000"));
    // Two items were added, so row 2 lies just past the end and must read as an empty text.
    EXPECT_EQ(TextoMaterial(m, 2, 0, 10, true), QString());

    TDatos_Conceptos c;
    // Two units at 12,5 make 25. With 20 % profit that is 25 by 1,2, or 30, and the amount is
    // written with four decimals.
    c.Items_Add(3, QStringLiteral("MO"), QStringLiteral("Montaje"), 2, {}, 12.5, true);
    c.Items_Add(4, QStringLiteral("PT"), QStringLiteral("Portes"), 0, {}, 30, true);
    EXPECT_EQ(TextoConcepto(c, 0, 0, 20, true), QStringLiteral("   3"));
    EXPECT_EQ(TextoConcepto(c, 0, 3, 20, true), QStringLiteral("2,00"));
    EXPECT_EQ(TextoConcepto(c, 0, 4, 20, true), QStringLiteral("30,0000"));
    EXPECT_EQ(TextoConcepto(c, 0, 4, 20, false), QStringLiteral("25,0000"));
    // No units: the units read 0, the amount nothing.
    EXPECT_EQ(TextoConcepto(c, 1, 3, 20, true), QStringLiteral("0,00"));
    EXPECT_EQ(TextoConcepto(c, 1, 4, 20, true), QString());
}

// The finish appears once the line is priced. The cost total needs both the pricing and the right
// to see costs, so either one missing hides it.
TEST(LineaEstructuraGrids, ColumnsShownByPricingRightsAndCalculations)
{
    struct Caso {
        bool PresupOk, Costes;
        QStringList Perfiles, Cajones;
    };
    // Drawers have no finish column, so their first two cases are the same list. For profiles
    // those two cases differ by "Acab", which depends on the pricing and not on the right to see
    // costs.
    const Caso casos[] = {
        {false, true,
         {"Código", "Pre", "Aca", "Cortes", "Medida", "Cantida", "Descripción"},
         {"Código", "Ancho", "Alto", "HueAnc", "HueAlt", "Canti", "Descripción"}},
        {true, false,
         {"Código", "Pre", "Aca", "Cortes", "Medida", "Cantida", "Acab", "Descripción"},
         {"Código", "Ancho", "Alto", "HueAnc", "HueAlt", "Canti", "Descripción"}},
        {true, true,
         {"Código", "Pre", "Aca", "Cortes", "Medida", "Cantida", "Acab", "Coste tot", "Descripción"},
         {"Código", "Ancho", "Alto", "HueAnc", "HueAlt", "Canti", "Coste tot", "Descripción"}},
    };
    for (const Caso& k : casos) {
        TEstadoColumnas e;
        e.CalcPresupOk = k.PresupOk;
        e.Costes = k.Costes;
        EXPECT_EQ(visibles(ColumnasDespiece(demdPerfiles, e)), k.Perfiles) << k.PresupOk << k.Costes;
        EXPECT_EQ(visibles(ColumnasDespiece(demdCajones, e)), k.Cajones) << k.PresupOk << k.Costes;
    }
    // A fresh state has the calculations and the profit switched off, so this is the shortest form
    // of both grids. The calls below switch one thing at a time on the same state.
    TEstadoColumnas e;
    EXPECT_EQ(visibles(ColumnasMateriales(e)),
              QStringList({"Linea", "Tipo", "Aca", "µ", "Codigo", "Unids", "Medid/ancho", "Alto", "Descripción"}));
    EXPECT_EQ(visibles(ColumnasConceptos(e)), QStringList({"Linea", "Codigo", "Descripción", "Unidades"}));
    e.MateMostrarCalculos = e.ConcMostrarCalculos = true;
    // The eight columns before this point, from "Linea" to "Alto", do not change with the
    // calculations, so only the tail is compared: four columns come in before the description.
    EXPECT_EQ(visibles(ColumnasMateriales(e)).mid(8), QStringList({"Acab", "Unidad", "Medida", "Coste", "Descripción"}));
    EXPECT_EQ(visibles(ColumnasConceptos(e)).last(), QStringLiteral("Coste"));
    e.MateIncluirBeneficio = e.ConcIncluirBeneficio = true;
    // Including the profit renames the column but does not move it. Position 11 is also the column
    // number from which TextoMaterial gives the amount.
    EXPECT_EQ(visibles(ColumnasMateriales(e)).at(11), QStringLiteral("Importe"));
    EXPECT_EQ(visibles(ColumnasConceptos(e)).last(), QStringLiteral("Importe"));
    // Widths and alignments as the grid sets them.
    const std::vector<TColumna> p = ColumnasContenido(demcPerfiles1);
    EXPECT_EQ(p[0].Ancho, 11);
    EXPECT_EQ(p[1].Alineacion, Qt::AlignHCenter);
    EXPECT_EQ(ColumnasDespiece(demdPerfiles, {})[4].Alineacion, Qt::AlignRight);
}

TEST(LineaEstructuraGrids, CutFigureCorners)
{
    // Cell 60 × 20 at (100, 40): the figure spans x 102..158, y 45..55; h = 10.
    const QRect celda(100, 40, 60, 20);
    using P = std::array<QPoint, 4>;
    // The corners run counter-clockwise on the screen from the top left, and the comparison is by
    // position, so the order matters as much as the points.
    struct Caso {
        TDatosPerfil_Corte Izq, Der;
        P Esquinas;  // top-left, bottom-left, bottom-right, top-right
    };
    // A 45 cut pulls the top corner in by the height of the figure, 102 + 10 = 112 on the left and
    // 158 - 10 = 148 on the right. A 135 cut does the same to the bottom corner. The values 0 and
    // 9090 draw a square end like 90, and each end is worked out on its own.
    const Caso casos[] = {
        {dpc90, dpc90, P{QPoint(102, 45), QPoint(102, 55), QPoint(158, 55), QPoint(158, 45)}},
        {dpc0, dpc9090, P{QPoint(102, 45), QPoint(102, 55), QPoint(158, 55), QPoint(158, 45)}},
        {dpc45, dpc45, P{QPoint(112, 45), QPoint(102, 55), QPoint(158, 55), QPoint(148, 45)}},
        {dpc135, dpc135, P{QPoint(102, 45), QPoint(112, 55), QPoint(148, 55), QPoint(158, 45)}},
        {dpc45, dpc135, P{QPoint(112, 45), QPoint(102, 55), QPoint(148, 55), QPoint(158, 45)}},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(FiguraCorte(celda, k.Izq, k.Der), k.Esquinas) << int(k.Izq) << " " << int(k.Der);
}

// The figure crosses the sides: its left end takes CorteD and its right end CorteI, each with its
// own inverse flag, which turns 45 into 135.
TEST(LineaEstructuraGrids, CutFigureShowsCorteDLeftAndCorteIRightWithTheInverseFlags)
{
    TEstructura e;
    // CorteI 45 with its inverse flag, CorteD 90: left square, right cut at the bottom.
    e.Perfiles1().Lista().push_back(perfil1("P", dpc45, dpc90, true, false));
    // The inverse flag of a 90 cut changes nothing; CorteD 45 inverse becomes 135 on the left.
    e.Perfiles1().Lista().push_back(perfil1("P", dpc90, dpc45, true, true));
    e.Perfiles1().Lista().push_back(perfil1("", dpc45, dpc45, false, false));
    const auto c0 = CortesFila(e, gContenido, demcPerfiles1, 0);
    // The result is optional, and reading through an empty one is undefined behaviour, so the test
    // has to stop here if the row gives no cuts.
    ASSERT_TRUE(c0);
    EXPECT_EQ(c0->Izquierda, dpc90);
    EXPECT_EQ(c0->Derecha, dpc135);
    // With the cell at the origin the figure spans x 2 to 58 and y 5 to 15. The 135 on the right
    // then pulls its bottom corner to 58 - 10 = 48.
    const QRect celda(0, 0, 60, 20);
    const auto f = FiguraCorte(celda, c0->Izquierda, c0->Derecha);
    EXPECT_EQ(f[0], QPoint(2, 5));
    EXPECT_EQ(f[1], QPoint(2, 15));
    EXPECT_EQ(f[2], QPoint(48, 15));
    EXPECT_EQ(f[3], QPoint(58, 5));
    const auto c1 = CortesFila(e, gContenido, demcPerfiles1, 1);
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->Izquierda, dpc135);
    EXPECT_EQ(c1->Derecha, dpc90);
    // No figure for an undefined side, a row outside or a column of another kind.
    EXPECT_FALSE(CortesFila(e, gContenido, demcPerfiles1, 2));
    // Rows 0 to 2 exist, so 3 is the first one outside. It must give no figure, just as row 2 does
    // for its missing code.
    EXPECT_FALSE(CortesFila(e, gContenido, demcPerfiles1, 3));
    EXPECT_FALSE(CortesFila(e, gContenido, demcAccesorios, 0));
    // The column number depends on the grid as well as on the kind: 2 among the contents, 3 in the
    // cut list. A kind without cuts answers -1.
    EXPECT_EQ(ColumnaCortes(gContenido, demcPerfiles2), 2);
    EXPECT_EQ(ColumnaCortes(gDespiece, demdPerfiles), 3);
    EXPECT_EQ(ColumnaCortes(gDespiece, demdAccesorios), -1);
    // Ties the number 3 to the caption, so that moving a column in the list without moving the
    // figure shows up here.
    EXPECT_EQ(ColumnasDespiece(demdPerfiles, {})[3].Caption, QStringLiteral("Cortes"));
}

TEST(LineaEstructuraGrids, RowArticleAndPlaceAGlassWithInnerShutterStandsForItsShutter)
{
    const Contenidos c;
    // Row 0 has both codes, 4-12-4 and FR-1. The shutter's code and type must win together,
    // because the type chooses the table in which the code is looked up.
    const TFilaArticulo fr = FilaContenido(c.E, demcPaneles, 0);
    EXPECT_TRUE(fr.Valido);
    EXPECT_EQ(fr.Codigo, QStringLiteral("FR-1"));
    EXPECT_EQ(fr.Tipo, dateFrailero);
    const auto t = TablaArticulo(fr.Tipo);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Tabla, QStringLiteral("FRAILERO"));
    EXPECT_EQ(t->CampoImagen, QStringLiteral("IMG"));
    const TFilaArticulo vi = FilaContenido(c.E, demcPaneles, 1);
    EXPECT_EQ(vi.Codigo, QStringLiteral("4-12-4"));
    EXPECT_EQ(vi.Tipo, dateVidrio);
    // Glass has a table but no picture field, which is told by an empty field name and not by an
    // empty result.
    EXPECT_EQ(TablaArticulo(vi.Tipo)->CampoImagen, QString());
    EXPECT_EQ(FilaContenido(c.E, demcPaneles, 2).Tipo, dateLamas);

    struct Caso {
        TDatosEstructura_ModoContenidos Modo;
        int Linea;
        TDatosArticulo_TipoExtendido Tipo;
        int E, Z, S, N;
    };
    // N is meaningful just for secondary profiles and accessories, where one side can hold several
    // items. The other kinds report -1.
    const Caso casos[] = {
        {demcPerfiles1, 0, datePerfil, 1, 0, 3, -1},
        {demcPerfiles2, 1, datePerfil, 2, 1, 0, 1},
        {demcAccesorios, 2, dateAccesorio, 2, 1, 0, 2},
        {demcPaneles, 1, dateVidrio, 5, 0, 0, -1},
        {demcCajones, 0, dateCajon, 7, 0, 2, -1},
    };
    for (const Caso& k : casos) {
        const TFilaArticulo f = FilaContenido(c.E, k.Modo, k.Linea);
        EXPECT_TRUE(f.Valido);
        EXPECT_EQ(f.Tipo, k.Tipo) << int(k.Modo);
        EXPECT_EQ(std::tuple(f.E, f.Z, f.S, f.N), std::tuple(k.E, k.Z, k.S, k.N)) << int(k.Modo);
    }
    EXPECT_FALSE(FilaContenido(c.E, demcCajones, 1).Valido);
    EXPECT_EQ(TablaArticulo(datePerfil)->CampoImagen, QStringLiteral("DIBBMP"));
    EXPECT_EQ(TablaArticulo(dateEstructura)->Ancho, 15);
    // An unknown type has no table, so callers must check the result before using it, as the test
    // does above with t.
    EXPECT_FALSE(TablaArticulo(dateUnknow));

    // A place of the view and its row; the mark on the rows of that side.
    EXPECT_EQ(LineaDeLugar(c.E, demcPerfiles1, 1, 0, 3), 0);
    // Three accessories share the side 2, 1, 0, and the lookup answers with the first of them.
    EXPECT_EQ(LineaDeLugar(c.E, demcAccesorios, 2, 1, 0), 0);
    // The drawer is found by its element: S 0 is asked for here, although its own row reports S 2.
    EXPECT_EQ(LineaDeLugar(c.E, demcCajones, 7, 0, 0), 0);
    EXPECT_EQ(LineaDeLugar(c.E, demcPaneles, 9, 0, 0), -1);
    // An E of -1 means that no place is chosen in the view, so no row can belong to it.
    EXPECT_EQ(LineaDeLugar(c.E, demcPerfiles1, -1, 0, 0), -1);
    // Row 2 is marked although the lookup above would pick row 0: the mark belongs to each item of
    // the side, not just to the first. Changing S from 0 to 1 is enough to lose it.
    EXPECT_TRUE(LineaMarcada(c.E, demcAccesorios, 2, 2, 1, 0));
    EXPECT_FALSE(LineaMarcada(c.E, demcAccesorios, 2, 2, 1, 1));
    EXPECT_FALSE(LineaMarcada(c.E, demcPerfiles1, 0, 1, 0, 3)) << "primary profiles are not marked";
}

TEST(LineaEstructuraGrids, OperationsAllowedPerGridModeAndKind)
{
    // One bit per operation. The masks are compared whole, so an operation offered by mistake
    // fails the test just like a missing one.
    const unsigned S = 1u << opShow, E = 1u << opEdit, A = 1u << opAdd, D = 1u << opDelete;
    struct Caso {
        TGrid Grid;
        bool Edita;
        TDatosEstructura_ModoContenidos Modo;
        unsigned Ops;
    };
    // Among the contents, Add is offered where a side can hold several items: secondary profiles
    // and accessories. The kind plays no part in the other grids: the cut list stays at Show even
    // while editing, and materials and concepts get all four operations.
    const Caso casos[] = {
        {gContenido, false, demcPerfiles2, S},   {gContenido, true, demcPerfiles1, S | E | D},
        {gContenido, true, demcPerfiles2, S | E | A | D}, {gContenido, true, demcAccesorios, S | E | A | D},
        {gContenido, true, demcPaneles, S | E | D}, {gContenido, true, demcCajones, S | E | D},
        {gDespiece, true, demcPerfiles2, S},     {gMateriales, true, demcPerfiles1, S | E | A | D},
        {gConceptos, false, demcPerfiles1, S},   {gConceptos, true, demcCajones, S | E | A | D},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(OperacionesGrid(k.Grid, k.Edita, k.Modo), k.Ops) << int(k.Grid) << k.Edita << int(k.Modo);
}

TEST(LineaEstructuraGrids, ContentsOperationsOpenTheEditorOfTheKindAtTheRowOrTheViewsPlace)
{
    const Contenidos c;
    // PE is the element chosen in the view. Its Z and S are fixed at 1 and 2 in the call below, so
    // an expected place of 3, 1, 2 can only come from the view and not from a row.
    struct Caso {
        TDatosEstructura_ModoContenidos Modo;
        bool Edita;
        TOperacion Op;
        int Linea;
        int PE;
        TEditorContenido Editor;
        General::TRecordEditMode Modo2;
        int E, Z, S, N;
        bool Marca;
    };
    // A refused request has one fixed shape: no editor, E -1, no mark. It results from an
    // operation not offered, a row outside the list, or Add without a place. Add ignores the row,
    // so it works with row -1. Marca is true for the cases that may change the structure and false
    // for Show.
    const Caso casos[] = {
        {demcPerfiles1, true, opEdit, 0, -1, ecPerfil1, General::rem_Edit, 1, 0, 3, -1, true},
        {demcPerfiles1, false, opShow, 1, -1, ecPerfil1, General::rem_Show, 1, 0, 3, -1, false},
        {demcPerfiles1, false, opEdit, 0, -1, ecNinguno, General::rem_Show, -1, 0, 0, -1, false},
        {demcPerfiles1, true, opAdd, 0, 1, ecNinguno, General::rem_Show, -1, 0, 0, -1, false},
        // Add goes to the view's place, a new item.
        {demcPerfiles2, true, opAdd, 0, 3, ecPerfil2, General::rem_Add, 3, 1, 2, -1, true},
        {demcPerfiles2, true, opAdd, 0, -1, ecNinguno, General::rem_Show, -1, 0, 0, -1, false},
        {demcAccesorios, true, opAdd, -1, 3, ecAccesorio, General::rem_Add, 3, 1, 2, -1, true},
        {demcAccesorios, true, opDelete, 1, -1, ecSuprimir, General::rem_Edit, 2, 1, 0, 1, true},
        {demcAccesorios, true, opEdit, 3, -1, ecNinguno, General::rem_Show, -1, 0, 0, -1, false},
        {demcPaneles, false, opShow, 2, -1, ecPanel, General::rem_Show, 6, 0, 0, -1, false},
        {demcCajones, true, opEdit, 0, -1, ecCajon, General::rem_Edit, 7, 0, 2, -1, true},
        {demcCajones, true, opDelete, 0, -1, ecSuprimir, General::rem_Edit, 7, 0, 2, -1, true},
    };
    for (const Caso& k : casos) {
        const TAccionContenido a = AccionContenido(c.E, k.Modo, k.Edita, k.Op, k.Linea, k.PE, 1, 2);
        // The enumerations are turned into numbers so that both tuples have the same types and a
        // failure prints readable values.
        const auto d = std::tuple(int(a.Editor), int(a.Modo), a.E, a.Z, a.S, a.N, a.Marca);
        EXPECT_EQ(d, std::tuple(int(k.Editor), int(k.Modo2), k.E, k.Z, k.S, k.N, k.Marca))
            << int(k.Modo) << " op " << int(k.Op) << " line " << k.Linea;
    }
}

// The loop opens the dialog once more than it is accepted, since only a refusal ends it, and it
// returns the number accepted.
TEST(LineaEstructuraGrids, AddLoopRunsUntilTheUserCancels)
{
    for (int aceptados : {0, 1, 3}) {
        int abiertos = 0;
        std::vector<int> reconstruidos;
        // With three accepted, the dialog gives items 11, 12 and 13, each rebuilt in turn. The
        // fourth call also writes an item, 14, but returns false, and that item must not reach the
        // second function.
        const int n = BucleAnyadir(
            [&](int& Item) {
                ++abiertos;
                Item = 10 + abiertos;
                return abiertos <= aceptados;
            },
            [&](int Item) { reconstruidos.push_back(Item); });
        EXPECT_EQ(n, aceptados);
        EXPECT_EQ(abiertos, aceptados + 1);
        // The size has to be right before the loop indexes the vector, hence the assertion that
        // stops the test.
        ASSERT_EQ(int(reconstruidos.size()), aceptados);
        for (int i = 0; i < aceptados; ++i)
            EXPECT_EQ(reconstruidos[size_t(i)], 11 + i) << "the grid selects the item the dialog gave";
    }
}
