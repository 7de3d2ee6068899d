// The costs by element: each row's net cost from the costing stored with
// it, rows merged per line and article, the line's text once per line, the
// group totals, the offers left over under line 0000.
#include "InternoTestSupport.h"

#include "TestPdf.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesElemento.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using Form = TDiarioPresupuestos_Impreso_CostesElemento_Form;

TDiarioPresupuestos_Impreso_CostesElemento_Parametros parametros()
{
    TDiarioPresupuestos_Impreso_CostesElemento_Parametros p;
    DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(p, dd_Presupuestos);
    return p;
}

QString coste(Form& f, const char* codigo, int linea)
{
    for (const QVariantMap& m : Filas(f.TmpLineas))
        if (m["CODIGO"] == codigo && m["LINEA"] == linea)
            return m["COSTET"].toString();
    return QStringLiteral("(no está)");
}

// A profile of 1500 mm, 2 a window, 3 windows, at 10 a metre less 10 % and
// 5 %: 10 x 0,9 x 0,95 x 1,5 x 6 = 76,95.
TEST(CostesElemento, PerfilConSusDescuentos)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    LineaInterna l;
    l.Cantidad = 3;
    l.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2, 10, 10, 5)};
    GuardaDocumento(p, d, {l});
    Form f;
    f.FParametros = parametros();
    Genera(f, dd_Presupuestos);
    ASSERT_EQ(f.FLista.size(), 1u);
    EXPECT_NEAR(f.FLista[0].Coste, 76.95, 1e-9);
    EXPECT_EQ(coste(f, "PR60-M", 1), "76,95");
    // The row keeps the cost as printed, in cents, so that a group's total
    // is the sum of its rows as printed.
    EXPECT_EQ(Filas(f.TmpLineas)[0]["COSTE"].toDouble(), 76.95);
}

// Quote 2026/00085:
//   0001 x 3 "COCINA": PR60-M 1500 x 2 cut 45/45 and 1500 x 2 cut 45/90,
//        both at 10 less 10 % and 5 %: one row of 2 x 76,95 = 153,90;
//        PR60-H 1096 x 1 at 9,20 less 10 % and 5 %: 9,20 x 0,855 x 1,096 x 3
//        = 25,863408; BIS-PR 4 at 3,50 less 8 %: 3,22 x 12 = 38,64; glass
//        4-16-4 x 2 at 32,50 a pane: 195; box CAJ180 x 1 of 1,68 m² at 30:
//        30 x 1,68 x 3 = 151,20
//   0002 x 1: PR60-M 1500 x 2 at 10 less 10 % and 5 %: 25,65
//   0003 materials x 2: JUN-INT 2 of 1,5 m at the demo's 0,40 a metre less
//        10 %: 2 x 1,5 x 2 = 6 m x 0,36 = 2,16
//   offers: 2 packs PACK-ESC of 10 ESC-H at 9, none used: 18 under 0000
// Groups: profiles 153,90 + 25,863408 + 25,65 = 205,413408; accessories
// 38,64 + 2,16 = 40,80; glass 195; boxes 151,20; offers 18.
class CostesElementoDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        LineaInterna l1;
        l1.Cantidad = 3;
        l1.Referencia = "COCINA";
        l1.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2, 10, 10, 5),
                       Perfil("PR60-M", dpc45, dpc90, 1500, 2, 10, 10, 5),
                       Perfil("PR60-H", dpc45, dpc45, 1096, 1, 9.2, 10, 5)};
        l1.Accesorios = {Accesorio("BIS-PR", 4, 3.5, 8)};
        l1.Paneles = {Vidrio("4-16-4", 536, 1080, 2, 32.5)};
        l1.Cajones = {Cajon("CAJ180", 1230, 180, 1, 1.68, 30)};
        LineaInterna l2;
        l2.Linea = 2;
        l2.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2, 10, 10, 5)};
        LineaInterna l3;
        l3.Linea = 3;
        l3.Tipo = dtlMateriales;
        l3.Cantidad = 2;
        l3.Extras = {{dmetAccesorio, "JUN-INT", 2, 1.5}};
        CabeceraInterna d;
        d.Numero = "2026/00085";
        d.Ofertas = {Oferta("PACK-ESC", "BL", 2, 9, "ESC-H", 10, 0.675)};
        GuardaDocumento(p, d, {l1, l2, l3});
    }
    CarpetaPrograma p;
};

TEST_F(CostesElementoDocumento, CostesDeLasFilas)
{
    Form f;
    f.FParametros = parametros();
    Genera(f, dd_Presupuestos);
    EXPECT_EQ(coste(f, "PR60-M", 1), "153,90");
    EXPECT_EQ(coste(f, "PR60-H", 1), "25,86");
    EXPECT_EQ(coste(f, "PR60-M", 2), "25,65");
    EXPECT_EQ(coste(f, "BIS-PR", 1), "38,64");
    EXPECT_EQ(coste(f, "4-16-4", 1), "195,00");
    EXPECT_EQ(coste(f, "CAJ180", 1), "151,20");
    EXPECT_EQ(coste(f, "JUN-INT", 3), "2,16");
    EXPECT_EQ(coste(f, "PACK-ESC", 0), "18,00");
    // Ordered by group, then line.
    QStringList orden;
    for (const QVariantMap& m : Filas(f.TmpLineas))
        orden << m["CASO"].toString() + m["LINEAYREFE"].toString() + " " + m["CODIGO"].toString();
    EXPECT_EQ(orden, QStringList({"10001: COCINA PR60-H", "10001: COCINA PR60-M", "10002 PR60-M",
                                  "20001: COCINA BIS-PR", "20003 JUN-INT", "30001: COCINA 4-16-4",
                                  "40001: COCINA CAJ180", "60000 PACK-ESC"}));
}

// The group footers add up every row of their group, whatever the line;
// the line's text prints once per line in each group, the article once per
// line and article.
TEST_F(CostesElementoDocumento, TotalesYTextosUnaVez)
{
    Form f;
    f.FParametros = parametros();
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    QStringList t;
    for (int i = 0; i < f.Report.PreparedPages().Count(); ++i)
        t += TextosDe(f.Report.PreparedPages().Page(i));
    const QString todo = t.join(" | ");
    for (const char* total : {" Total coste = 205,41", " Total coste = 40,80", " Total coste = 195,00",
                              " Total coste = 151,20", " Total coste = 18,00"})
        EXPECT_EQ(t.count(QLatin1String(total)), 1) << total << "\n" << todo.toStdString();
    EXPECT_EQ(t.count("0001: COCINA"), 4);   // profiles, accessories, glass, boxes
    EXPECT_EQ(t.count("0002"), 1);
    EXPECT_EQ(t.count("0000"), 1);
    EXPECT_EQ(t.count("PR60-M"), 2);          // lines 1 and 2
    EXPECT_EQ(t.count("153,90"), 1);
    EXPECT_TRUE(t.contains("10xESC-H"));
    EXPECT_TRUE(t.contains("ACCESORIOS EN OFERTAS POR PACK"));
}

// The PDF, with the discount breakdown in the closing block of a document
// with several discounts.
TEST(CostesElementoPdf, ConDesgloseDeDescuentos)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Importes[catCoV] = 200;
    d.Descuento = 20;
    d.ModoDto = dpdqcVariosVisibles;
    d.PtjDto = 10;
    LineaInterna l;
    l.Cantidad = 3;
    l.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2, 10, 10, 5)};
    GuardaDocumento(p, d, {l});
    ASSERT_TRUE(DiarioPresupuestos_Impreso_CostesElemento::Imprimir(parametros(), Pdf(), dd_Presupuestos));
    const QStringList l2 =
        LineasTexto(talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00060 CostesPorElemento.pdf"));
    const QString todo = l2.join(u'\n');
    EXPECT_TRUE(todo.contains("Presupuesto - Costes por elemento")) << todo.toStdString();
    EXPECT_TRUE(todo.contains("Desglose descuentos"));
    EXPECT_TRUE(todo.contains("76,95"));
    EXPECT_TRUE(todo.contains("Total coste = 76,95"));
}

} // namespace
