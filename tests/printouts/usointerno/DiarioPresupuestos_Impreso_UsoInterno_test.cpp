// The internal-use sheet's data: the datasets' definitions, the cells'
// formats, the rows' descriptions, the header record's grid, the line rows
// (their grid, labour texts, discount text, picture), the grouping by
// source document, the trim and offer rows, and the print routine.
#include "UsoInternoTestSupport.h"

#include "ControlsTestSupport.h"
#include "TestPdf.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "platform/base/Guard.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"
#include "report/ReportPictures.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Ajustes.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_UsoInterno;

// --- Definitions and formats ----------------------------------------------------------

TEST(UsoInternoDatos, DefinicionesEnSuOrden)
{
    // The header is 22 leading fields, 23 groups of nine cells and 8 labour fields: 22 + 23 * 9 +
    // 8 = 237. A field inserted among the leading ones shifts every index checked below.
    const QStringList c = DefinicionCabeceras();
    // An assertion rather than an expectation, because the indexing that follows would run past
    // the end of a shorter list.
    ASSERT_EQ(c.size(), 237);
    EXPECT_EQ(c[0], "CABNOMEMPR; String ; 40");
    EXPECT_EQ(c[10], "CABNOTAS  ; Memo       ");
    EXPECT_EQ(c[11], "PIEPTJSDTO; Memo       ");   // no cost summary
    EXPECT_EQ(c[21], "PIEMENSAJE; Memo       ");
    // Nine cells a category from 22; glass (6th) and fabrication labour
    // (10th) have their amount before their profit.
    EXPECT_EQ(c.mid(22, 10), QStringList({" COSTE_PRP; String ; 20", "BENEFI_PRP; String ; 20",
                                          "IMPORT_PRP; String ; 20", "DESCUE_PRP; String ; 20",
                                          "IMPORC_PRP; String ; 20", "BENEFC_PRP; String ; 20",
                                          "PTJBEN_PRP; String ; 20", "PTJDTO_PRP; String ; 20",
                                          "PTJBEC_PRP; String ; 20", " COSTE_PRA; String ; 20"}));
    // Group n, counted from 0, starts at 22 + n * 9. The sixth is therefore at 67, and its second
    // and third cells come swapped against the groups before it.
    EXPECT_EQ(c.mid(22 + 5 * 9, 4), QStringList({" COSTE_VID; String ; 20", "IMPORT_VID; String ; 20",
                                                 "BENEFI_VID; String ; 20", "DESCUE_VID; String ; 20"}));
    EXPECT_EQ(c.mid(22 + 9 * 9, 3),
              QStringList({" COSTE_ELA; String ; 20", "IMPORT_ELA; String ; 20", "BENEFI_ELA; String ; 20"}));
    // The eleventh group, at 22 + 90 = 112, is back to profit before amount, so the swap at the
    // tenth does not carry over to what follows it.
    EXPECT_EQ(c.mid(22 + 10 * 9, 3),
              QStringList({" COSTE_COL; String ; 20", "BENEFI_COL; String ; 20", "IMPORT_COL; String ; 20"}));
    // Eighteen groups precede this one, which puts it at 22 + 162 = 184. The line dataset also has
    // eighteen before its trim group, but from there on the two differ: the header keeps DPO and
    // DPV apart where the lines have a single DPT.
    EXPECT_EQ(c[22 + 18 * 9], " COSTE_DPO; String ; 20");
    // The total is the last group, and its ninth cell is at 22 + 23 * 9 - 1 = 228. The labour
    // fields start right after it.
    EXPECT_EQ(c[228], "PTJBEC_TOT; String ; 20");
    EXPECT_EQ(c.mid(229), QStringList({"MANOQUE   ; Integer    ", "MANOCELA  ; String ; 20", "MANOCCOL  ; String ; 20",
                                       "MANOCSEI  ; String ; 20", "MANOCSEE  ; String ; 20", "MANOCREC  ; String ; 20",
                                       "MANOCOTR  ; String ; 20", "IMPORTEMAN; Boolean    "}));

    // The lines have 7 leading fields, 21 groups of ten cells and 16 closing fields: 7 + 210 + 16
    // = 233. The definitions are compared as exact text, so the padding and the leading space of
    // the COSTE names count here, although the cells are later looked up without that space.
    const QStringList l = DefinicionLineas();
    ASSERT_EQ(l.size(), 233);
    EXPECT_EQ(l.mid(0, 7), QStringList({"LINEA     ; Integer    ", "VIENEDE   ; String ; 13", "VIENEDESTR; String ; 80",
                                        "TIPO      ; Integer    ", "DESCRIPCIO; Memo       ", "ESTRUCTURA; Blob       ",
                                        "IMAGEN    ; Blob       "}));
    // A line group has a tenth cell, IMPOCU, the amount per unit, which the header has not. The
    // eleventh string taken here is already the next group's first cell, which proves the step of
    // ten.
    EXPECT_EQ(l.mid(7, 11), QStringList({" COSTE_PRP; String ; 20", "BENEFI_PRP; String ; 20", "IMPORT_PRP; String ; 20",
                                         "DESCUE_PRP; String ; 20", "IMPORC_PRP; String ; 20", "BENEFC_PRP; String ; 20",
                                         "PTJBEN_PRP; String ; 20", "PTJDTO_PRP; String ; 20", "PTJBEC_PRP; String ; 20",
                                         "IMPOCU_PRP; String ; 20", " COSTE_PRA; String ; 20"}));
    EXPECT_EQ(l[7 + 18 * 10], " COSTE_DPT; String ; 20");
    EXPECT_EQ(l[7 + 19 * 10], " COSTE_OFE; String ; 20");
    // The total's tenth cell, at 7 + 21 * 10 - 1 = 216, ends the groups.
    EXPECT_EQ(l[216], "IMPOCU_TOT; String ; 20");
    EXPECT_EQ(l.mid(217), QStringList({"DESCUENTO ; String ; 30", "MANOHELA  ; String ; 20", "MANOHCOL  ; String ; 20",
                                       "MANOHSEI  ; String ; 20", "MANOHSEE  ; String ; 20", "MANOHREC  ; String ; 20",
                                       "MANOHOTR  ; String ; 20", "MANOCELA  ; String ; 20", "MANOCCOL  ; String ; 20",
                                       "MANOCSEI  ; String ; 20", "MANOCSEE  ; String ; 20", "MANOCREC  ; String ; 20",
                                       "MANOCOTR  ; String ; 20", "DESCUENTOS; Memo       ", "IMPORTEMAN; Boolean    ",
                                       "NOCALCULAR; Boolean    "}));
}

TEST(UsoInternoDatos, FormatosDeLasCeldas)
{
    // The Linea flag changes the percentages alone: two decimals in the header (12,40) and none in
    // a line (12). Amounts keep three decimals in both. A zero gives an empty text whatever the
    // kind, so an unused category prints blank and not as 0,000.
    const struct {
        TValor Valor;
        double X;
        bool Linea;
        const char* Texto;
    } casos[] = {
        {cvImporte, 1234.5, false, "1.234,500"}, {cvImporte, 1234.5, true, "1.234,500"},
        {cvCoste, -0.25, false, "-0,250"},       {cvImporteCU, 1234567.8916, true, "1.234.567,892"},
        {cvPtjBen, 25, false, "25,00"},          {cvPtjBen, 25, true, "25"},
        {cvPtjBenC, 12.4, false, "12,40"},       {cvPtjBenC, 12.4, true, "12"},
        {cvPtjDto, 12.6, true, "13"},
        // A percentage is worked out and kept nowhere: rounded once, halves
        // to even.  Two percentages on either side of 23,5 % print alike (to
        // 3 decimals first, 23,49951 became 23,5 and printed 24 beside a
        // 23,49949 printed 23).
        {cvPtjDto, 7.125, false, "7,12"},        {cvPtjBen, 23.5, true, "24"},
        {cvPtjBenC, 23.49951, true, "23"},       {cvPtjBenC, 23.49949, true, "23"},
        {cvPtjBen, 22.5, true, "22"},            {cvPtjBenC, 23.50001, true, "24"},
        // An amount as its column keeps it, then shown.
        {cvImporte, 7.1254999, false, "7,125"},
        {cvImporte, 0, false, ""},               {cvPtjBen, 0, true, ""},
        {cvDescuento, 0, true, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoValor(c.Valor, c.X, c.Linea), QLatin1String(c.Texto)) << c.X << " " << c.Linea;
}

// The description as printed (tags interpreted) and its colours: labels
// grey, values black; data with "<" and "&" prints as typed.
TEST(UsoInternoDatos, DescripcionDeCadaClase)
{
    // One record serves the whole test. Linea stays at 12 throughout, while the table further down
    // overwrites the other fields on each pass.
    TDescripcion d;
    d.Linea = 12;
    d.Tipo = dtlNormal;
    d.Ancho = 1200;
    d.Alto = 1000;
    d.Cantidad = 2;
    d.Descripcion = QStringLiteral("Ventana");
    // This check pins the raw markup, with its colour tags and its CR LF. The table below compares
    // the interpreted text instead, where the same break is a single line feed.
    EXPECT_EQ(DescripcionLinea(d),
              QString::fromUtf8("<font color=gray>Linea: <font color=black>0012<font color=gray>,  medidas: "
                                "<font color=black>1.200<font color=gray> x <font color=black>1.000<font color=gray>, "
                                "unidades: <font color=black>2\r\n<font color=gray>Descripción: <font color=black>Ventana"));

    // Measures print for normal and materials lines and are left out for a concept even when it
    // has them (1200 x 1000); a height of 0 leaves the place after the x blank. Quantities go from
    // "2" to "2,50" when not whole, and 0 prints the label with nothing after it. A reference of
    // blanks counts as none. Trim and offer rows drop units and reference, so the "X" disappears.
    const struct {
        TDatosTipoLinea Tipo;
        int Ancho, Alto;
        double Cantidad;
        const char* Referencia;
        const char* Descripcion;
        const char* Texto;
    } casos[] = {
        {dtlNormal, 1200, 1000, 2, "", "Ventana", "Linea: 0012,  medidas: 1.200 x 1.000, unidades: 2\nDescripción: Ventana"},
        {dtlMateriales, 1500, 0, 2.5, "SALON", "Perfiles sueltos",
         "Linea: 0012,  medidas: 1.500 x , unidades: 2,50,  referencia: SALON\nDescripción: Perfiles sueltos"},
        {dtlConcepto, 1200, 1000, 3, "  ", "Colocación", "Linea: 0012, unidades: 3\nDescripción: Colocación"},
        {dtlConcepto, 0, 0, 0, "R<1>", "Tornillos <inox> & tacos <b>",
         "Linea: 0012, unidades: ,  referencia: R<1>\nDescripción: Tornillos <inox> & tacos <b>"},
        {dtlDespunte, 1200, 1000, 1, "X", "despunte perfiles", "Linea: 0012\nDescripción: despunte perfiles"},
        {dtlOfertas, 0, 0, 1, "", "ofertas accesorios", "Linea: 0012\nDescripción: ofertas accesorios"},
        {dtlUnknow, 10, 10, 1, "", "?", "Linea: 0012, unidades: 1\nDescripción: ?"},
    };
    for (const auto& c : casos) {
        d.Tipo = c.Tipo;
        d.Ancho = c.Ancho;
        d.Alto = c.Alto;
        d.Cantidad = c.Cantidad;
        d.Referencia = QString::fromUtf8(c.Referencia);
        d.Descripcion = QString::fromUtf8(c.Descripcion);
        // Comparing after the markup is interpreted shows that typed text such as "R<1>" or "<b>"
        // comes out whole. Were it not escaped, it would be taken for tags and vanish from the
        // result.
        EXPECT_EQ(TextoMarcado(DescripcionLinea(d)), QString::fromUtf8(c.Texto)) << c.Descripcion;
    }
    // The values in black, the labels in grey.
    d.Tipo = dtlConcepto;
    // The record still holds the last table row, so the type and the reference are set again; a
    // reference is needed for both its label and its value to appear.
    d.Referencia = QStringLiteral("R<1>");
    // The colours are read from the parsed format spans, not from the tag text, so what is tested
    // is the colour that each piece ends up with.
    const report::TMarkupText m = report::ParseMarkup(DescripcionLinea(d));
    // Gives the colour of the span that covers the first character of the fragment. A fragment
    // that is missing, or that no span covers, yields an invalid QColor, which equals neither
    // black nor grey and so fails the comparison.
    auto color = [&m](const QString& trozo) {
        const int at = m.Text.indexOf(trozo);
        for (const auto& f : m.Formats)
            if (at >= f.start && at < f.start + f.length)
                return f.format.foreground().color();
        return QColor();
    };
    EXPECT_EQ(color(QStringLiteral("R<1>")), QColor(QStringLiteral("black")));
    EXPECT_EQ(color(QStringLiteral("referencia")), QColor(QStringLiteral("gray")));
    EXPECT_EQ(color(QStringLiteral("0012")), QColor(QStringLiteral("black")));
}

// --- The header record ------------------------------------------------------------------

// Profiles cost 987,60 and are sold for 1.234,50 (25 % profit); fabrication
// labour costs 100 and is sold for 125: the total cost is 1.087,60, the
// amount 1.359,50, the profit 271,90 (25 %).  No discount.
TEST(UsoInternoCabecera, CeldasDelDesglose)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Numero = QStringLiteral("2026/00080");
    d.Costes = {{catPer, 987.6}, {catEla, 100}};
    d.Importes = {{catPer, 1234.5}, {catEla, 125}};
    // This document names an operator and sets FFijado, and expects MANOQUE 1 with the hourly
    // rates filled. The next test sets neither and expects 2 with blank rates.
    d.Operario = Demo::kOperarioOficial;
    d.Ajuste = [](TDatos_DiarioCabecera& c) { c.FFijado = true; };
    GuardaDocumentoUso(p, d, {});
    auto f = GeneraUso(dd_Presupuestos);
    // A reference into the object that f holds, so f has to outlive each use of it.
    db::TClientDataSet& c = f->TmpCabeceras;
    ASSERT_EQ(c.FieldCount(), 237);
    // Percentages are taken on the cost, not on the amount: 1.234,50 - 987,60 = 246,90, and 246,90
    // / 987,60 is 25 %, where on the amount it would be 20 %. Without a discount the cells after
    // discount (IMPORC, BENEFC, PTJBEC) repeat those before it, and the discount cells stay blank.
    const struct {
        const char* Campo;
        const char* Valor;
    } celdas[] = {
        {"COSTE_PER", "987,600"},    {"BENEFI_PER", "246,900"},  {"IMPORT_PER", "1.234,500"}, {"DESCUE_PER", ""},
        {"IMPORC_PER", "1.234,500"}, {"BENEFC_PER", "246,900"},  {"PTJBEN_PER", "25,00"},     {"PTJDTO_PER", ""},
        {"PTJBEC_PER", "25,00"},     {"COSTE_ELA", "100,000"},   {"IMPORT_ELA", "125,000"},   {"BENEFI_ELA", "25,000"},
        {"PTJBEN_ELA", "25,00"},     {"COSTE_TOT", "1.087,600"}, {"IMPORT_TOT", "1.359,500"}, {"BENEFI_TOT", "271,900"},
        {"PTJBEN_TOT", "25,00"},     {"PTJBEC_TOT", "25,00"},    {"COSTE_PRP", ""},           {"PTJBEN_PRP", ""},
        {"COSTE_NOC", ""},           {"BENEFI_NOC", ""},         {"BENEFC_NOC", ""},          {"PTJBEN_NOC", ""},
        {"PTJBEC_NOC", ""},          {"IMPORT_DPV", ""},
    };
    for (const auto& k : celdas)
        EXPECT_EQ(Campo(c, k.Campo), QLatin1String(k.Valor)) << k.Campo;
    // The foot shows the same total as IMPORT_TOT, but with two decimals instead of the three of
    // the breakdown.
    EXPECT_EQ(Campo(c, "PIEIMPLINE"), QStringLiteral("1.359,50"));
    // Labour kept in the header at the operator's rates (22 fabrication, 24
    // installation, 19 other).
    EXPECT_EQ(c.FieldByName(QStringLiteral("MANOQUE"))->AsInteger(), 1);
    EXPECT_EQ(Campo(c, "MANOCELA"), QString::fromUtf8("22 €/h"));
    EXPECT_EQ(Campo(c, "MANOCCOL"), QString::fromUtf8("24 €/h"));
    EXPECT_EQ(Campo(c, "MANOCOTR"), QString::fromUtf8("19 €/h"));
    EXPECT_TRUE(c.FieldByName(QStringLiteral("IMPORTEMAN"))->AsBoolean());
    // The variables of the run.
    const report::TVariables& v = f->Report.Variables();
    // These flags are checked in their resting state; other tests raise them with several users,
    // with differing sources and with discounts stated in the lines.
    EXPECT_FALSE(v.Value(QStringLiteral("HayUsuario")).toBool());
    EXPECT_FALSE(v.Value(QStringLiteral("HayVariosVieneDe")).toBool());
    EXPECT_FALSE(v.Value(QStringLiteral("HayDescuentoLineas")).toBool());
    // Journals count from 1, quotes being the first. The dialog test relies on the same numbering
    // when it subtracts 1 to index the saved parameters.
    EXPECT_EQ(v.Value(QStringLiteral("iDiario")).toInt(), 1);
}

// An amount not calculated: its cost, profit and profit percentages say so;
// its amount shows as any other; the total profit leaves it out.
TEST(UsoInternoCabecera, ImporteNoCalculado)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    // The uncalculated category has an amount and no cost. Treated like the others it would show a
    // profit of 50, which is what the texts checked below prevent.
    d.Costes = {{catCoV, 80}};
    d.Importes = {{catCoV, 100}, {catNoC, 50}};
    GuardaDocumentoUso(p, d, {});
    auto f = GeneraUso(dd_Presupuestos);
    db::TClientDataSet& c = f->TmpCabeceras;
    for (const char* campo : {"COSTE_NOC", "BENEFI_NOC", "BENEFC_NOC"})
        EXPECT_EQ(Campo(c, campo), QStringLiteral("*Desconocido*")) << campo;
    // The percentage cells take the shorter mark, the amount cells the longer one.
    for (const char* campo : {"PTJBEN_NOC", "PTJBEC_NOC"})
        EXPECT_EQ(Campo(c, campo), QStringLiteral("*Des*")) << campo;
    EXPECT_EQ(Campo(c, "IMPORT_NOC"), QStringLiteral("50,000"));
    EXPECT_EQ(Campo(c, "IMPORC_NOC"), QStringLiteral("50,000"));
    // The discount cells are not marked as unknown: there is no discount, so they are blank as in
    // any other category.
    EXPECT_EQ(Campo(c, "DESCUE_NOC"), QString());
    EXPECT_EQ(Campo(c, "PTJDTO_NOC"), QString());
    // The total amount includes the 50 not calculated (100 + 50), but the total profit does not:
    // 150 - 50 - 80 = 20, and 20 / 80 gives the 25 %. Taking cost from amount directly would give
    // 70.
    EXPECT_EQ(Campo(c, "IMPORT_TOT"), QStringLiteral("150,000"));
    EXPECT_EQ(Campo(c, "BENEFI_TOT"), QStringLiteral("20,000"));
    EXPECT_EQ(Campo(c, "PTJBEN_TOT"), QStringLiteral("25,00"));
    // Labour kept in the lines: no rates in the header.
    EXPECT_EQ(c.FieldByName(QStringLiteral("MANOQUE"))->AsInteger(), 2);
    EXPECT_EQ(Campo(c, "MANOCELA"), QString());
}

// A document without amounts, VAT or withholding, whose journal's internal
// message is switched off; with several users the user shows for quotes.
TEST(UsoInternoCabecera, TotalCeroSinIvaYSinMensaje)
{
    CarpetaPrograma p;
    // A message text is stored along with the lowered flag. Without the text, the blank PIEMENSAJE
    // checked below would prove nothing about the flag.
    Demo::EditaConfiguracion(p.D, [](GeneralApollo::TApolloTable2& t) {
        t.FieldByName("MENSPREINL")->SetAsBoolean(false);
        t.FieldByName("MENSPREINT")->SetAsString(QStringLiteral("Solo para el taller"));
    });
    CabeceraInterna d;
    d.Ajuste = [](TDatos_DiarioCabecera& c) { c.FPtjIva = 0; };
    GuardaDocumentoUso(p, d, {});
    // The flag is global, so it is raised just for this run and lowered at once; the other header
    // test expects HayUsuario to be false. The variable is checked after the flag is down, which
    // shows that the report took its value during the run.
    Global::Glo_VariosUsuarios = true;
    auto f = GeneraUso(dd_Presupuestos);
    Global::Glo_VariosUsuarios = false;
    db::TClientDataSet& c = f->TmpCabeceras;
    // The foot treats zero in different ways: the grand total prints "0,00 €" and the percentages
    // "0%", while the withholding amount is blank, like the empty cells of the breakdown.
    EXPECT_EQ(Campo(c, "PIEIMPTOTA"), QString::fromUtf8("0,00 €"));
    EXPECT_EQ(Campo(c, "PIEPTJIVA"), QStringLiteral("0%"));
    EXPECT_EQ(Campo(c, "PIEIMPRETE"), QString());
    EXPECT_EQ(Campo(c, "PIEPTJRETE"), QStringLiteral("0%"));
    EXPECT_EQ(Campo(c, "PIEMENSAJE"), QString());
    EXPECT_EQ(Campo(c, "COSTE_TOT"), QString());
    EXPECT_TRUE(f->Report.Variables().Value(QStringLiteral("HayUsuario")).toBool());
}

// --- Line rows ---------------------------------------------------------------------------

// Discounts stated in the lines.  Line 1, a concept of 2 units: cost 80,
// amount 100, a visible discount of 12 % (12): profit 20 (25 %), after the
// discount 88 (44 a unit) and a profit of 8 (10 %).  Line 2, free
// materials: cost 100, amount 112,40: 12,4 % reads 12 in the line and
// 12,40 in the header.  Line 3 is not calculated: an amount of 30.
TEST(UsoInternoLineas, CeldasTextosYDescuentos)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    // The header's amounts are given apart from the lines' and match them here: 100, 112,40 and
    // 30. The header cells checked below come out of these and the row cells out of each line's
    // own figures.
    d.Numero = QStringLiteral("2026/00081");
    d.Costes = {{catCoV, 80}, {catLib, 100}};
    d.Importes = {{catCoV, 100}, {catLib, 112.4}, {catNoC, 30}};
    d.Ajuste = [](TDatos_DiarioCabecera& c) { c.FPtjDtoQueC = dpdqcIndicadoEnLineas; };
    // No line number or type is set here, so the 1 and the type 2 expected below are the defaults
    // of LineaUso, as is the description "Concepto" of the second line.
    LineaUso concepto;
    concepto.Cantidad = 2;
    concepto.Referencia = QStringLiteral("R<1>");
    concepto.Descripcion = QStringLiteral("Tornillos <inox> & tacos");
    concepto.Costes = {{catCoV, 80}};
    concepto.Importes = {{catCoV, 100}};
    // The discount is given twice: here as an amount, 12, which feeds the cells, and below as the
    // percentage that is printed as text. On an amount of 100 the two agree.
    concepto.Descuentos = {{catCoV, 12}};
    concepto.ModoDto = dpdqlUnicoVisible;
    concepto.PtjDto = 12;
    LineaUso materiales;
    materiales.Linea = 2;
    materiales.Tipo = dtlMateriales;
    materiales.Ancho = 1500;
    materiales.Cantidad = 2.5;
    materiales.Costes = {{catLib, 100}};
    materiales.Importes = {{catLib, 112.4}};
    LineaUso noCalculada;
    noCalculada.Linea = 3;
    // The flag is what the NOCALCULAR field reflects, while the marks in the cells belong to the
    // catNoC category that carries the amount.
    noCalculada.NoCalcular = true;
    noCalculada.Importes = {{catNoC, 30}};
    GuardaDocumentoUso(p, d, {concepto, materiales, noCalculada});
    auto f = GeneraUso(dd_Presupuestos);
    db::TClientDataSet& t = f->TmpLineas;
    ASSERT_EQ(t.RecordCount(), 3);
    ASSERT_EQ(t.FieldCount(), 233);
    // One line with a visible discount is enough to raise the flag; the other two have none.
    EXPECT_TRUE(f->HayDescuentoLineas);

    EXPECT_EQ(Fila(t, 0, "LINEA"), "1");
    EXPECT_EQ(Fila(t, 0, "TIPO"), "2");
    EXPECT_EQ(TextoMarcado(Fila(t, 0, "DESCRIPCIO")),
              QString::fromUtf8("Linea: 0001, unidades: 2,  referencia: R<1>\nDescripción: Tornillos <inox> & tacos"));
    // The line has a single category, so its total must show the same ten values. Running the
    // table for both keys checks the category's cells and the sum with the same figures.
    for (const char* k : {"COV", "TOT"}) {
        const struct {
            TValor Valor;
            const char* Texto;
        } celdas[] = {{cvCoste, "80,000"},    {cvBeneficio, "20,000"},  {cvImporte, "100,000"}, {cvDescuento, "12,000"},
                      {cvImporteC, "88,000"}, {cvBeneficioC, "8,000"},  {cvPtjBen, "25"},       {cvPtjDto, "12"},
                      {cvPtjBenC, "10"},      {cvImporteCU, "44,000"}};
        for (const auto& c : celdas) {
            // The field name is built from the kind of value and the group's key, as COSTE_COV
            // from cvCoste and COV, so the test follows the same naming as the dataset.
            const QString campo = talvex::DiarioPresupuestos_Impreso_UsoInterno::Campo(c.Valor, k);
            EXPECT_EQ(Fila(t, 0, campo.toLatin1().constData()), QLatin1String(c.Texto)) << campo.toStdString();
        }
    }
    // A category without figures is blank, and so is the uncalculated one: its marks appear just
    // in the row that has such an amount.
    EXPECT_EQ(Fila(t, 0, "COSTE_PER"), QString());
    EXPECT_EQ(Fila(t, 0, "COSTE_NOC"), QString());
    // The discount text goes to the memo DESCUENTOS. The similarly named DESCUENTO is another
    // field and stays empty in this mode.
    EXPECT_EQ(Fila(t, 0, "DESCUENTOS"), QStringLiteral("12%"));
    EXPECT_EQ(Fila(t, 0, "DESCUENTO"), QString());
    // The line names no source document, and without grouping that leaves both source fields
    // empty, not a placeholder.
    EXPECT_EQ(Fila(t, 0, "VIENEDE"), QString());
    EXPECT_EQ(Fila(t, 0, "VIENEDESTR"), QString());

    EXPECT_EQ(TextoMarcado(Fila(t, 1, "DESCRIPCIO")),
              QString::fromUtf8("Linea: 0002,  medidas: 1.500 x , unidades: 2,50\nDescripción: Concepto"));
    // Profit 12,40 on a cost of 100 is 12,4 %, which a line rounds to a whole number and the
    // header shows with two decimals.
    EXPECT_EQ(Fila(t, 1, "PTJBEN_LIB"), QStringLiteral("12"));
    EXPECT_EQ(Fila(t, 1, "IMPOCU_LIB"), QString::fromUtf8("44,960"));   // 112,40 / 2,5
    EXPECT_EQ(Campo(f->TmpCabeceras, "PTJBEN_LIB"), QStringLiteral("12,40"));

    for (const char* campo : {"COSTE_NOC", "BENEFI_NOC", "BENEFC_NOC"})
        EXPECT_EQ(Fila(t, 2, campo), QStringLiteral("*Desconocido*")) << campo;
    for (const char* campo : {"PTJBEN_NOC", "PTJBEC_NOC"})
        EXPECT_EQ(Fila(t, 2, campo), QStringLiteral("*Des*")) << campo;
    EXPECT_EQ(Fila(t, 2, "IMPORT_NOC"), QStringLiteral("30,000"));
    // This reads the current record instead of a row by its number, and expects the third row to
    // be current at this point. First() then moves to a calculated line for the opposite case.
    EXPECT_TRUE(t.FieldByName(QStringLiteral("NOCALCULAR"))->AsBoolean());
    t.First();
    EXPECT_FALSE(t.FieldByName(QStringLiteral("NOCALCULAR"))->AsBoolean());
}

// The amount per unit of each row is its share of the line's, so that the
// column adds up to its total: three categories of 1 on 3 units are 0,334,
// 0,333 and 0,333 beside 1,000 (each 0,333 alone would make 0,999); whole
// shares stay as they are.
TEST(UsoInternoLineas, ImportePorUnidadSumaSuTotal)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Numero = QStringLiteral("2026/00085");
    d.Costes = {{catPer, 2.4}, {catAcc, 2.4}, {catVid, 2.4}, {catCoV, 4}};
    d.Importes = {{catPer, 3}, {catAcc, 3}, {catVid, 3}, {catCoV, 6}};
    LineaUso tercios;
    tercios.Tipo = dtlMateriales;
    // Three amounts of 1 add up to 3, and 3 / 3 units is 1,000. Each third rounds to 0,333, which
    // leaves 0,001 over, and the expected values put it in the first category, PER.
    tercios.Cantidad = 3;
    tercios.Costes = {{catPer, 0.8}, {catAcc, 0.8}, {catVid, 0.8}};
    tercios.Importes = {{catPer, 1}, {catAcc, 1}, {catVid, 1}};
    LineaUso enteros;
    enteros.Linea = 2;
    enteros.Cantidad = 2;
    enteros.Costes = {{catCoV, 4}};
    enteros.Importes = {{catCoV, 6}};
    GuardaDocumentoUso(p, d, {tercios, enteros});
    auto f = GeneraUso(dd_Presupuestos);
    db::TClientDataSet& t = f->TmpLineas;
    // Besides the shares, the table checks that a category without amount (MIC) stays blank, so
    // the odd thousandth never lands on an empty cell, and that IMPORT_PER keeps its 1,000. The
    // second line splits evenly, 6 / 2 = 3,000, and needs no adjustment.
    const struct {
        int Fila;
        const char* Campo;
        const char* Texto;
    } casos[] = {
        {0, "IMPOCU_PER", "0,334"}, {0, "IMPOCU_ACC", "0,333"}, {0, "IMPOCU_VID", "0,333"},
        {0, "IMPOCU_TOT", "1,000"}, {0, "IMPOCU_MIC", ""},      {0, "IMPORT_PER", "1,000"},
        {1, "IMPOCU_COV", "3,000"}, {1, "IMPOCU_TOT", "3,000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Fila(t, c.Fila, c.Campo), QString::fromUtf8(c.Texto)) << c.Fila << " " << c.Campo;
}

// Amounts in millions, as large as the columns keep them, print as they
// are: 6.999.999,999 less a discount of 699.999,999 is 6.300.000,000.
TEST(UsoInternoLineas, ImportesDeMillones)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Numero = QStringLiteral("2026/00086");
    d.Costes = {{catCoV, 5000000}};
    // Seven whole digits and three decimals are ten significant ones, more than a float can hold,
    // so a narrower type anywhere on the way would show up in the last thousandth.
    d.Importes = {{catCoV, 6999999.999}};
    d.Ajuste = [](TDatos_DiarioCabecera& c) { c.FPtjDtoQueC = dpdqcIndicadoEnLineas; };
    LineaUso l;
    l.Costes = {{catCoV, 5000000}};
    l.Importes = {{catCoV, 6999999.999}};
    l.Descuentos = {{catCoV, 699999.999}};
    l.ModoDto = dpdqlUnicoVisible;
    l.PtjDto = 10;
    GuardaDocumentoUso(p, d, {l});
    auto f = GeneraUso(dd_Presupuestos);
    db::TClientDataSet& t = f->TmpLineas;
    // After the discount, 6.300.000,000 less the cost of 5.000.000 leaves a profit of
    // 1.300.000,000. The line sets no quantity and its amount per unit equals the amount, so the
    // default is one unit.
    const struct {
        const char* Campo;
        const char* Texto;
    } casos[] = {
        {"COSTE_TOT", "5.000.000,000"},  {"IMPORT_TOT", "6.999.999,999"}, {"DESCUE_TOT", "699.999,999"},
        {"IMPORC_TOT", "6.300.000,000"}, {"BENEFC_TOT", "1.300.000,000"}, {"IMPOCU_TOT", "6.300.000,000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Fila(t, 0, c.Campo), QString::fromUtf8(c.Texto)) << c.Campo;
}

// Only discounts stated in the lines print each line's discount text; in
// any other mode the flag stays down whatever the lines hold.
TEST(UsoInternoLineas, DescuentoDeLineasSoloIndicadoEnLineas)
{
    // One folder serves the three cases, which is why each has a document number of its own.
    CarpetaPrograma p;
    // The first two cases differ in the line's mode and the first and third in the header's, so
    // together they show that the flag needs both.
    const struct {
        const char* Numero;
        TDatosPtjDescuento_QueCab Modo;
        TDatosPtjDescuento_QueLin ModoLinea;
        bool Hay;
    } casos[] = {
        {"2026/00082", dpdqcIndicadoEnLineas, dpdqlUnicoVisible, true},
        {"2026/00083", dpdqcIndicadoEnLineas, dpdqlSinDescuento, false},
        {"2026/00084", dpdqcUnicoVisible, dpdqlUnicoVisible, false},
    };
    for (const auto& c : casos) {
        CabeceraInterna d;
        d.Numero = QLatin1String(c.Numero);
        const auto modo = c.Modo;
        // The mode is captured by value, so the function kept in d does not depend on the loop
        // variable.
        d.Ajuste = [modo](TDatos_DiarioCabecera& k) {
            k.FPtjDtoQueC = modo;
            k.SetPtjDto(ptjUni, 1, 5);
        };
        // The first line has no discount in any case; the flag then depends on the second alone.
        LineaUso sin, con;
        sin.Importes = con.Importes = {{catCoV, 100}};
        con.Linea = 2;
        // The line keeps its 10 % and its discount amount in every case. With dpdqlSinDescuento
        // the flag still stays down, so it is the mode that decides and not the figures.
        con.ModoDto = c.ModoLinea;
        con.PtjDto = 10;
        con.Descuentos = {{catCoV, 10}};
        GuardaDocumentoUso(p, d, {sin, con});
        // The generated object is a temporary that lasts until the end of this statement, which is
        // enough to read one flag.
        EXPECT_EQ(GeneraUso(dd_Presupuestos)->HayDescuentoLineas, c.Hay) << c.Numero;
    }
}

// A structure line: its measures and units from the catalogue structure,
// its labour hours (1,50 h fabrication and 1 h installation) and picture.
TEST(UsoInternoLineas, LineaDeEstructuraConSuImagen)
{
    CarpetaPrograma p;
    // The configuration is a global owned by this pointer. It is moved aside and replaced by a
    // fresh one so that the picture settings do not depend on what ran before, and it is put back
    // at the end of the test.
    auto& cfg = talvex::Datos_Configuracion::Configuracion;
    auto anterior = std::move(cfg);
    cfg = std::make_unique<talvex::Datos_Configuracion::TDatos_Configuracion>();
    cfg->PrintBmp = true;
    cfg->PrintBmp_UsoInterno_W = 900;
    cfg->PrintBmp_UsoInterno_H = 450;
    CabeceraInterna d;
    d.Numero = QStringLiteral("2026/00085");
    LineaUso ventana;
    // No width or height is given for this line; the 1.200 x 1.200 expected below can therefore
    // not come from the line itself.
    ventana.Estructura = QStringLiteral("V2H-PR60");
    ventana.Referencia = QStringLiteral("SALON");
    ventana.Cantidad = 2;
    // The same line with its structure data replaced by plain text, so that the two differ in
    // nothing else that matters here but their number.
    LineaUso rota = ventana;
    rota.Linea = 2;
    rota.Blob = QByteArray("no es una estructura");
    LineaUso concepto;
    concepto.Linea = 3;
    GuardaDocumentoUso(p, d, {ventana, rota, concepto});
    // The INI size is 900 x 450. The colour PDF expects 300 x 150, a third of each side, and black
    // and white the full size; the document is generated again for each.
    for (const auto color : {dic_Color, dic_BN}) {
        auto f = GeneraUso(dd_Presupuestos, false, Pdf(color));
        db::TClientDataSet& t = f->TmpLineas;
        SCOPED_TRACE(int(color));
        // Just the first part is compared, up to the line break, which leaves the description text
        // itself open.
        EXPECT_TRUE(TextoMarcado(Fila(t, 0, "DESCRIPCIO"))
                        .startsWith("Linea: 0001,  medidas: 1.200 x 1.200, unidades: 2,  referencia: SALON\n"));
        EXPECT_EQ(Fila(t, 0, "MANOHELA"), QStringLiteral("1,50 h"));
        EXPECT_EQ(Fila(t, 0, "MANOHCOL"), QStringLiteral("1 h"));
        t.First();
        // A colour file export draws a third of the INI size.
        const QImage imagen = QImage::fromData(t.FieldByName(QStringLiteral("IMAGEN"))->AsBytes());
        EXPECT_EQ(imagen.size(), color == dic_Color ? QSize(300, 150) : QSize(900, 450));
        EXPECT_FALSE(t.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes().isEmpty());
        // The blob that cannot be read: copied as it is, no picture.
        t.Next();
        // A structure that cannot be read must not stop the run or lose its data: the bytes reach
        // the row unchanged and the picture is empty.
        EXPECT_EQ(t.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes(), QByteArray("no es una estructura"));
        EXPECT_TRUE(t.FieldByName(QStringLiteral("IMAGEN"))->AsBytes().isEmpty());
        t.Next();
        // A concept has no structure at all, and its picture field is expected to be null, which
        // is stricter than the empty bytes asked of the unreadable one.
        EXPECT_TRUE(t.FieldByName(QStringLiteral("IMAGEN"))->IsNull());
    }
    // Without bitmaps, a vector picture.
    cfg->PrintBmp = false;
    auto f = GeneraUso(dd_Presupuestos, false, Pdf(dic_Color));
    f->TmpLineas.First();
    // The format is recognised from the picture's own bytes, since the size check used for bitmaps
    // would say nothing about a vector picture.
    EXPECT_EQ(report::SniffPicture(f->TmpLineas.FieldByName(QStringLiteral("IMAGEN"))->AsBytes()), report::pfVector);

    // The unreadable structure prints without a message.
    auto mensajes = std::make_shared<talvex::RecordingReporter>();
    // setReporter hands back the reporter it replaces. It is restored right after printing, before
    // the check, so that messages from later tests do not end up in this recorder.
    auto reporter = talvex::Guard::setReporter(mensajes);
    TDiarioPresupuestos_Impreso_UsoInterno_Parametros P;
    Parametros_Init(P, dd_Presupuestos);
    EXPECT_TRUE(Imprimir(P, Pdf(), dd_Presupuestos));
    talvex::Guard::setReporter(reporter);
    EXPECT_TRUE(mensajes->messages.isEmpty()) << mensajes->messages.join(" | ").toStdString();
    // Gives the global configuration back to the tests that follow.
    cfg = std::move(anterior);
}

// --- Sources and grouping -----------------------------------------------------------------

// An order line from version 1 of quote 2026/00012 of 5 March 2026.
TEST(UsoInternoVieneDe, LineaDeUnPresupuesto)
{
    CarpetaPrograma p;
    CabeceraInterna presupuesto;
    presupuesto.Numero = QStringLiteral("2026/00012");
    presupuesto.Version = 1;
    presupuesto.Fecha = QDate(2026, 3, 5);
    // The quote is stored as well as named: the order line holds its number and version but no
    // date, so the 05/03/2026 in the long text has to come from this document.
    GuardaDocumentoUso(p, presupuesto, {});
    CabeceraInterna pedido;
    pedido.Diario = dd_Pedidos;
    pedido.Numero = QStringLiteral("2026/00007");
    LineaUso l;
    l.VieneDeNum = QStringLiteral("2026/00012");
    l.VieneDeVer = 1;
    GuardaDocumentoUso(p, pedido, {l});
    // Grouping is asked for here, yet HayVariosVieneDe must stay false, since this is an order and
    // has a single source besides.
    auto f = GeneraUso(dd_Pedidos, true);
    // The short form joins number and version with a dot; the long one adds the kind of document
    // in front and the date behind.
    EXPECT_EQ(Fila(f->TmpLineas, 0, "VIENEDE"), QStringLiteral("2026/00012.1"));
    EXPECT_EQ(Fila(f->TmpLineas, 0, "VIENEDESTR"), QStringLiteral("PRESUPUESTO 2026/00012.1,  de fecha 05/03/2026"));
    EXPECT_FALSE(f->HayVariosVieneDe);
}

// Only delivery notes with the option group their lines, and only when two
// sources differ (a line from nowhere is a source of its own); grouped, the
// rows go by source and line, the trim row last.
TEST(UsoInternoVieneDe, AgrupacionPorOrigen)
{
    CarpetaPrograma p;
    const struct {
        TDatosDiario Diario;
        std::vector<const char*> Origenes;
        bool Separar, Varios;
        std::vector<int> Orden;   // the rows' lines; 4 is the trim row
    } casos[] = {
        {dd_Albaranes, {"A", "A", "B"}, true, true, {1, 2, 3, 4}},
        {dd_Albaranes, {"A", "A", "A"}, true, false, {1, 2, 3, 4}},
        {dd_Albaranes, {"A", "A", "B"}, false, false, {1, 2, 3, 4}},
        {dd_Albaranes, {"B", "A", "B"}, true, true, {2, 1, 3, 4}},
        {dd_Albaranes, {"", "A"}, true, true, {1, 2, 3}},
        {dd_Pedidos, {"A", "B"}, true, false, {1, 2, 3}},   // an order from two quotes
    };
    int n = 0;
    for (const auto& c : casos) {
        CabeceraInterna d;
        d.Diario = c.Diario;
        // The counter numbers the documents 2026/00001, 2026/00002 and so on, so the cases do not
        // collide in the shared folder.
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        // The catDpV amount is there to produce the trim row, whose place and source are checked
        // below.
        d.Importes = {{catCoV, 100}, {catDpV, 10}};
        std::vector<LineaUso> lineas;
        for (const char* o : c.Origenes) {
            LineaUso l;
            l.Linea = int(lineas.size()) + 1;
            // The letter ends the source number, as in 2025/0000A, and an empty string means no
            // source. The documents named this way are not stored, so grouping has to work on the
            // number held in the line.
            l.VieneDeNum = *o ? QStringLiteral("2025/0000") + QLatin1String(o) : QString();
            lineas.push_back(l);
        }
        GuardaDocumentoUso(p, d, lineas);
        auto f = GeneraUso(c.Diario, c.Separar);
        SCOPED_TRACE(d.Numero.toStdString());
        // The flag and the report's variable of the same name are checked separately: one belongs
        // to the object, the other is what the report's layout sees.
        EXPECT_EQ(f->HayVariosVieneDe, c.Varios);
        EXPECT_EQ(f->Report.Variables().Value(QStringLiteral("HayVariosVieneDe")).toBool(), c.Varios);
        std::vector<int> orden;
        for (const QVariantMap& fila : Filas(f->TmpLineas))
            orden.push_back(fila.value(QStringLiteral("LINEA")).toInt());
        EXPECT_EQ(orden, c.Orden);
        // The trim row has to come last in both modes. When grouped, its source "Z" sorts after
        // numbers that begin with a digit, which keeps it behind the real sources.
        f->TmpLineas.Last();
        EXPECT_EQ(f->TmpLineas.FieldByName(QStringLiteral("TIPO"))->AsInteger(), dtlDespunte);
        // The trim row comes from nowhere when grouped, else from the last line's source.
        EXPECT_EQ(f->TmpLineas.FieldByName(QStringLiteral("VIENEDE"))->AsString(),
                  c.Varios ? QStringLiteral("Z") : QStringLiteral("2025/0000") + QLatin1String(c.Origenes.back()));
    }
}

// --- Trim and offer rows -------------------------------------------------------------------

// Visible trim (cost 40, amount 50) and visible offers (cost 20, amount
// 30) after five lines: rows 0006 and 0007, each with its own row and the
// total; the hidden trim (5 and 6) has none.
TEST(UsoInternoDespunte, FilasDeDespunteYOfertas)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Numero = QStringLiteral("2026/00090");
    // The visible trim and offers are given in the header alone and no line carries them, so the
    // two extra rows are made from the header's figures.
    d.Costes = {{catCoV, 400}, {catDpV, 40}, {catOfV, 20}, {catDpO, 5}};
    d.Importes = {{catCoV, 500}, {catDpV, 50}, {catOfV, 30}, {catDpO, 6}};
    std::vector<LineaUso> lineas(5);
    // Five lines of 80 and 100 add up to the header's 400 and 500.
    for (int i = 0; i < 5; ++i) {
        lineas[size_t(i)].Linea = i + 1;
        lineas[size_t(i)].Costes = {{catCoV, 80}};
        lineas[size_t(i)].Importes = {{catCoV, 100}};
    }
    GuardaDocumentoUso(p, d, lineas);
    auto f = GeneraUso(dd_Presupuestos);
    db::TClientDataSet& t = f->TmpLineas;
    // Five lines and two extra rows. The hidden trim, catDpO, would make it eight if it got a row
    // too.
    ASSERT_EQ(t.RecordCount(), 7);
    EXPECT_EQ(Fila(t, 5, "LINEA"), "6");
    EXPECT_EQ(Fila(t, 5, "TIPO"), "4");
    EXPECT_EQ(TextoMarcado(Fila(t, 5, "DESCRIPCIO")), QString::fromUtf8("Linea: 0006\nDescripción: despunte perfiles"));
    EXPECT_EQ(Fila(t, 6, "LINEA"), "7");
    EXPECT_EQ(Fila(t, 6, "TIPO"), "5");
    EXPECT_EQ(TextoMarcado(Fila(t, 6, "DESCRIPCIO")), QString::fromUtf8("Linea: 0007\nDescripción: ofertas accesorios"));
    // Trim: 50 - 40 = 10, and 10 / 40 is 25 %. Offers: 30 - 20 = 10, and 10 / 20 is 50 %. Each row
    // fills its own group and the total and leaves the other's group blank, so the two never mix.
    const struct {
        int Fila;
        const char* Clave;
        const char *Coste, *Beneficio, *Importe, *PtjBen;
    } celdas[] = {
        {5, "DPT", "40,000", "10,000", "50,000", "25"}, {5, "TOT", "40,000", "10,000", "50,000", "25"},
        {5, "OFE", "", "", "", ""},                     {6, "OFE", "20,000", "10,000", "30,000", "50"},
        {6, "TOT", "20,000", "10,000", "30,000", "50"}, {6, "DPT", "", "", "", ""},
    };
    for (const auto& c : celdas) {
        SCOPED_TRACE(std::string(c.Clave) + " " + std::to_string(c.Fila));
        auto campo = [&](TValor v) { return Fila(t, c.Fila, Campo(v, c.Clave).toLatin1().constData()); };
        EXPECT_EQ(campo(cvCoste), QLatin1String(c.Coste));
        EXPECT_EQ(campo(cvBeneficio), QLatin1String(c.Beneficio));
        EXPECT_EQ(campo(cvImporte), QLatin1String(c.Importe));
        // These rows have no discount and count as one unit, so the amount after discount and the
        // amount per unit both equal the amount.
        EXPECT_EQ(campo(cvImporteC), QLatin1String(c.Importe));
        EXPECT_EQ(campo(cvImporteCU), QLatin1String(c.Importe));
        EXPECT_EQ(campo(cvPtjBen), QLatin1String(c.PtjBen));
    }
    // Nothing of the last line may leak into the added rows except its source, which here is
    // empty.
    for (int fila : {5, 6}) {
        EXPECT_EQ(Fila(t, fila, "COSTE_COV"), QString());
        EXPECT_EQ(Fila(t, fila, "MANOHELA"), QString());
        EXPECT_EQ(Fila(t, fila, "VIENEDE"), QString());   // the last line's: none
        EXPECT_EQ(Fila(t, fila, "VIENEDESTR"), QString());
    }
    // The header keeps the hidden trim in its own row.
    EXPECT_EQ(Campo(f->TmpCabeceras, "IMPORT_DPO"), QStringLiteral("6,000"));
    EXPECT_EQ(Campo(f->TmpCabeceras, "IMPORT_DPV"), QStringLiteral("50,000"));
}

// Without lines the rows are 1 and 2, from nowhere; after line 9999 they
// stay at 9999; only the offers when there is no visible trim.
TEST(UsoInternoDespunte, NumeracionDeLasFilas)
{
    CarpetaPrograma p;
    const struct {
        const char* Numero;
        std::vector<int> Lineas;
        double Despunte;
        std::vector<int> Filas;
    } casos[] = {
        {"2026/00091", {}, 10, {1, 2}},
        {"2026/00092", {9998, 9999}, 10, {9998, 9999, 9999, 9999}},
        {"2026/00093", {3}, 0, {3, 4}},
    };
    for (const auto& c : casos) {
        CabeceraInterna d;
        d.Numero = QLatin1String(c.Numero);
        // Each case has visible offers, so the last row is an offers row in all three.
        d.Importes = {{catOfV, 20}};
        // With no trim the entry is not created at all, instead of being stored as 0.
        if (c.Despunte != 0)
            d.Importes[catDpV] = c.Despunte;
        std::vector<LineaUso> lineas;
        for (int n : c.Lineas) {
            LineaUso l;
            l.Linea = n;
            lineas.push_back(l);
        }
        GuardaDocumentoUso(p, d, lineas);
        auto f = GeneraUso(dd_Presupuestos);
        std::vector<int> filas;
        for (const QVariantMap& fila : Filas(f->TmpLineas))
            filas.push_back(fila.value(QStringLiteral("LINEA")).toInt());
        EXPECT_EQ(filas, c.Filas) << c.Numero;
        f->TmpLineas.Last();
        EXPECT_EQ(f->TmpLineas.FieldByName(QStringLiteral("TIPO"))->AsInteger(), dtlOfertas);
        // With no lines there is no last line whose source could be taken, and the row gets the
        // same "Z" as when grouping.
        if (c.Lineas.empty()) {
            EXPECT_EQ(f->TmpLineas.FieldByName(QStringLiteral("VIENEDE"))->AsString(), QStringLiteral("Z"));
        }
    }
}

// --- The print routine ----------------------------------------------------------------------

class UsoInternoImprimir : public ::testing::Test {
protected:
    // The recorder takes the place of the current reporter for the length of a test, so messages
    // can be counted and do not show. The previous one is kept because TearDown must put it back.
    void SetUp() override { anterior = talvex::Guard::setReporter(mensajes); }
    void TearDown() override { talvex::Guard::setReporter(anterior); }
    // Sorted by name, so that the comparison with a fixed list does not depend on the order in
    // which the files were written.
    QStringList ficheros() const { return QDir(p.Listados()).entryList(QDir::Files, QDir::Name); }

    // Google Test builds a new fixture object for each test, so the folder and the recorder's
    // messages are not shared between them.
    CarpetaPrograma p;
    std::shared_ptr<talvex::RecordingReporter> mensajes = std::make_shared<talvex::RecordingReporter>();
    std::shared_ptr<talvex::Reporter> anterior;
};

// Not for invoices, even when asked: false, silently, nothing written.
TEST_F(UsoInternoImprimir, NiFacturasNiNoQuerido)
{
    CabeceraInterna d;
    d.Diario = dd_Facturas;
    GuardaDocumentoUso(p, d, {});
    TDiarioPresupuestos_Impreso_UsoInterno_Parametros P;
    Parametros_Init(P, dd_Facturas);
    // Initialising for invoices already leaves the sheet off. It is then forced on to show that
    // Imprimir refuses the journal by itself and does not rely on the parameters.
    EXPECT_FALSE(P.Si);
    P.Si = true;
    EXPECT_FALSE(Imprimir(P, Pdf(), dd_Facturas));
    CabeceraInterna q;
    GuardaDocumentoUso(p, q, {});
    // The same parameters are initialised again for quotes, where the sheet is on by default and
    // grouping is off. With Si lowered, Imprimir must return false without an error.
    Parametros_Init(P, dd_Presupuestos);
    EXPECT_TRUE(P.Si);
    EXPECT_FALSE(P.SepararPorVieneDe);
    P.Si = false;
    EXPECT_FALSE(Imprimir(P, Pdf(), dd_Presupuestos));
    EXPECT_TRUE(mensajes->messages.isEmpty());
    EXPECT_TRUE(ficheros().isEmpty());
}

// The file of each journal's document: its word, number and version, and
// the sheet's suffix.
TEST_F(UsoInternoImprimir, NombreDelFichero)
{
    CabeceraInterna pedido;
    pedido.Diario = dd_Pedidos;
    pedido.Numero = QStringLiteral("2026/00007");
    GuardaDocumentoUso(p, pedido, {LineaUso{}});
    CabeceraInterna presupuesto;
    presupuesto.Numero = QStringLiteral("2026/00012");
    presupuesto.Version = 3;
    GuardaDocumentoUso(p, presupuesto, {LineaUso{}});
    TDiarioPresupuestos_Impreso_UsoInterno_Parametros P;
    Parametros_Init(P, dd_Pedidos);
    // The order is selected by its number because the quote was stored after it.
    p.Selecciona(dd_Pedidos, pedido.Numero);
    EXPECT_TRUE(Imprimir(P, Pdf(), dd_Pedidos));
    EXPECT_TRUE(Imprimir(P, Pdf(), dd_Presupuestos));
    // The slash of the number becomes an underscore in the file name. The quote's version follows
    // as _3, while the order, which sets none, shows no version.
    EXPECT_EQ(ficheros(), QStringList({"Pedido 2026_00007 ParaClienteDeUsoInterno.pdf",
                                       "Presupuesto 2026_00012_3 ParaClienteDeUsoInterno.pdf"}));
    EXPECT_TRUE(mensajes->messages.isEmpty()) << mensajes->messages.join(" | ").toStdString();
}

// An error while the rows are filled ends the run: shown once, false, the
// datasets closed and no file.
TEST_F(UsoInternoImprimir, UnErrorSeMuestraUnaVez)
{
    CabeceraInterna d;
    GuardaDocumentoUso(p, d, {LineaUso{}});
    // The table is closed once the document is stored, so that the failure happens while printing
    // and not while preparing the data.
    p.D.Presupu1AUX.Close();
    TDiarioPresupuestos_Impreso_UsoInterno_Parametros P;
    Parametros_Init(P, dd_Presupuestos);
    EXPECT_FALSE(Imprimir(P, Pdf(), dd_Presupuestos));
    // Exactly one message: an error reported both where it arises and by the caller would count
    // two.
    EXPECT_EQ(mensajes->messages.size(), 1) << mensajes->messages.join(" | ").toStdString();
    EXPECT_TRUE(ficheros().isEmpty());
}

// The print dialog's panel of a delivery note: enabled, with its
// "Separar por presupuesto" box; ticked, the lines from two orders print
// grouped under their sources.
TEST_F(UsoInternoImprimir, DesdeElDialogoSeparandoPorOrigen)
{
    using namespace talvex::DiarioPresupuestos_Impreso;
    CabeceraInterna d;
    d.Diario = dd_Albaranes;
    d.Importes = {{catCoV, 200}};
    LineaUso a, b;
    // The two orders are just named in the lines and not stored, and the headings expected below
    // carry the number without a date.
    a.VieneDeNum = QStringLiteral("2026/00031");
    b.VieneDeNum = QStringLiteral("2026/00032");
    b.Linea = 2;
    GuardaDocumentoUso(p, d, {a, b});
    // The dialog's state is global. It is reset here so that choices from earlier tests do not
    // count, and again at the end so that this one's do not remain.
    Estado_Init();
    // Journals count from 1 and the saved parameters from 0, hence the subtraction.
    TParametrosImpresos& g = Estado().Guardados[size_t(dd_Albaranes - 1)];
    // Si gives access to each sheet's own switch, so the loop turns this one on and the others
    // off, and a single file is expected.
    for (const TImpresoDialogo& i : ImpresosDialogo())
        i.Si(g) = QLatin1String(i.Nombre) == QLatin1String("UsoInterno");
    Estado().FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    talvex::test::DialogScope dialogos;
    // The steps are registered before Abrir is called; they run against the form once the dialog
    // is open.
    dialogos.Then([](TForm& f) {
        using talvex::test::Find;
        EXPECT_TRUE(Find<QWidget>(f, "Panel_UsoInterno")->isEnabled());
        TMyCheckBox* separar = Find<TMyCheckBox>(f, "EdSepararPorVieneDe_UsoInterno");
        ASSERT_TRUE(separar->isVisible());
        EXPECT_EQ(separar->Caption(), QStringLiteral("Separar por presupuesto"));
        EXPECT_FALSE(separar->Checked());
        // The click goes near the left edge at half height, and the state is checked before and
        // after, so it is a real toggle and not a value set from code.
        QTest::mouseClick(separar, Qt::LeftButton, {}, QPoint(8, separar->height() / 2));
        EXPECT_TRUE(separar->Checked());
        // A cast to a reference throws std::bad_cast if the form is another one, so the test
        // cannot go on with a wrong dialog.
        TMyButton* imprimir = dynamic_cast<TDiarioPresupuestos_Impreso_Form&>(f).Button_Print;
        QTest::mouseClick(imprimir, Qt::LeftButton, {}, QPoint(8, imprimir->height() / 2));
    });
    EXPECT_TRUE(Abrir(dd_Albaranes));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(" | ").toStdString();
    // The box ticked in the form must have reached the saved parameters of this journal, not just
    // the run.
    EXPECT_TRUE(Estado().Guardados[size_t(dd_Albaranes - 1)].UsoInterno.SepararPorVieneDe);
    // The document sets no number, so the 2026_00060 in the name is the default of
    // CabeceraInterna. The name has an accented letter and is built from UTF-8.
    const QStringList l =
        LineasTexto(talvex_test::PdfText(p.Listados() + QString::fromUtf8("/Albarán 2026_00060 ParaClienteDeUsoInterno.pdf")));
    // Searching a string list compares whole entries, so each heading must stand alone on its line
    // of the PDF.
    EXPECT_TRUE(l.contains("PEDIDO 2026/00031")) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains("PEDIDO 2026/00032"));
    Estado_Init();
}

// The configuration's internal message closes the sheet when its flag is set.
TEST_F(UsoInternoImprimir, MensajeAlPie)
{
    // The counterpart of the test with the flag lowered: flag and text are both set, and the text
    // is looked for in the finished PDF instead of in the dataset.
    Demo::EditaConfiguracion(p.D, [](GeneralApollo::TApolloTable2& t) {
        t.FieldByName("MENSPREINL")->SetAsBoolean(true);
        t.FieldByName("MENSPREINT")->SetAsString(QStringLiteral("Revisar medidas antes de cortar"));
    });
    CabeceraInterna d;
    d.Importes = {{catCoV, 100}};
    GuardaDocumentoUso(p, d, {LineaUso{}});
    TDiarioPresupuestos_Impreso_UsoInterno_Parametros P;
    Parametros_Init(P, dd_Presupuestos);
    // An assertion, because without a file there is nothing to read below.
    ASSERT_TRUE(Imprimir(P, Pdf(), dd_Presupuestos));
    const QStringList l =
        LineasTexto(talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00060 ParaClienteDeUsoInterno.pdf"));
    // Guards the call to back(), which is not allowed on an empty list.
    ASSERT_FALSE(l.isEmpty());
    // The message has to be the last text line, after the totals and anything else at the foot.
    EXPECT_EQ(l.back(), QStringLiteral("Revisar medidas antes de cortar")) << l.join(u'\n').toStdString();
}

} // namespace
