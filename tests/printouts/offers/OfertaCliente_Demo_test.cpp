// The demo check: quote 2026/00001 of the demo folder (PresupuestoDemo.h)
// printed in the normal and by-columns layouts to PDF, its figures read back
// and checked against the derivation below; page 1 of each layout and of the
// envelope header against control images.
//
// Prices of the demo catalogue (src/demo): profiles a metre PR60-M 8,40,
// PR60-H 9,20, PR60-J 1,80, PR60-I 3,60, PR60-T 10,10, PR60-TJ 2,40, PR60-PC
// 3,10, CR70-M 9,80, CR70-H 8,90, CR70-J 1,60 (white: finish factor 1,00);
// accessories BIS-PR 3,50, MAN-PR 12,00, ESC-H 0,75, ESC-M 0,85, JUN-HC 0,60
// and JUN-INT 0,40 a metre, FELPUDO 0,25 a metre, RUEDA 1,40, CIERRE-CR 6,80,
// UNION-T 1,20; glass 4-16-4 32,50 and 4-16-4BE 41,00 a m² (at least 0,5 m² a
// pane); box CAJ180 30,00 a m² of the opening it covers. The configuration's
// supplier conditions: profiles 10 % + 5 % (x 0,855), PERFISUR accessories
// 10 % (ESC, JUN, FELPUDO, UNION), HERRAJES accessories 8 % (BIS, MAN, RUEDA,
// CIERRE), glass 12 %, boxes 5 %. Labour at operator OF1's rates: fabrication
// 22 an hour, fitting 24. Trim 8 % of the profile cost of each line (spread by
// it); 30 % profit on every cost; VAT 21 %.
//
// Cut lists (the geometry of the structure tests' reference window: the
// frame's inner rectangle 10 in, sashes 50 - 8 = 42 inside it and 4 past the
// meeting axis, beads 5 - 5 = 0 on a sash and 55 - 5 = 50 on a frame, beads
// 20 wide with their seat at 5, of the kind "horizontales largos": the
// horizontals run to the verticals' seats (5 at each end), the verticals stop
// at the horizontals' inner edges (20 at each end; the derivation of the
// demo structures' beads in tests/demo/Demo_Estructuras_test.cpp); glass 12
// into each side of the bead opening of a sash, 8 less on each side than a
// frame's):
//
// 0001 V2H-PR60 1200 x 1200, 1.5 h + 1 h. Frame 4 x 1200; leaves (meeting at
//   600) 600 - 10 - 42 + 4 = 552 x 4 and
//   1200 - 20 - 84 = 1096 x 4; inverter 1096 - 80 = 1016; beads 552 - 10 =
//   542 x 4 and 1096 - 40 = 1056 x 4; glass 536 x 1080 x 2.
//   Profiles 4,8 x 8,40 + 6,592 x 9,20 + 1,016 x 3,60 + 6,392 x 1,80 =
//     40,32 + 60,6464 + 3,6576 + 11,5056 = 116,1296 x 0,855 = 99,290808
//   Accessories BIS 4 x 3,50 x 0,92 = 12,88; MAN 12 x 0,92 = 11,04; ESC-H
//     8 x 0,75 x 0,9 = 5,40; ESC-M 4 x 0,85 x 0,9 = 3,06; JUN-HC 6,592 m x
//     0,54 = 3,55968; JUN-INT 2 x (2 x 542 + 2 x 1056) = 6,392 m x 0,36 =
//     2,30112: 38,2408
//   Glass 2 x 0,57888 m² x 32,50 x 0,88 = 33,111936
//   Labour 1,5 x 22 + 1 x 24 = 57; trim 0,08 x 99,290808 = 7,94326464
//   Cost 235,58680864; amount x 1,30 = 306,262851: price and amount 306,263
// 0002 COR2H-CR70 1600 x 1200 x 2, 1.2 h + 1 h. Frame 2 x 1600, 2 x 1200;
//   leaves (sashes overlapping 20) 790 - 42 + 20 = 768 x 4 and 1096 x 4;
//   beads 768 - 10 = 758 x 4, 1056 x 4; glass 752 x 1080 x 2.
//   Profiles 5,6 x 9,80 + 7,456 x 8,90 + 7,256 x 1,60 = 54,88 + 66,3584 +
//     11,6096 = 132,848 x 0,855 = 113,58504
//   Accessories CIERRE 2 x 6,80 x 0,92 = 12,512; ESC-H 5,40; ESC-M 3,06;
//     FELPUDO 2 per metre of leaf, 14,912 m x 0,225 = 3,3552; JUN-INT 7,256 m
//     x 0,36 = 2,61216; RUEDA 4 x 1,40 x 0,92 = 5,152: 32,09136
//   Glass 2 x 0,81216 m² x 32,50 x 0,88 = 46,455552
//   Labour 1,2 x 22 + 24 = 50,4; trim 0,08 x 113,58504 = 9,0868032
//   Cost of one 251,6187552, of two 503,2375104; amount 654,20876352:
//   price 327,104, amount 654,209
// 0003 FIJO-MONT 1000 x 1500, 1 h + 1 h. Frame 2 x 1000, 2 x 1500; transom
//   1000 - 2 x (10 + 55) = 870 at a third of the inner height from the top
//   (10 + 1480 / 3 = 503); the bead openings reach 5 past its axis: fanlight
//   508 - 60 = 448, light 1440 - 498 = 942 high, 880 wide; beads 448 - 40 =
//   408 x 2, 942 - 40 = 902 x 2, 880 - 10 = 870 x 4; glass 16 less than the
//   openings: 864 x 432 (0,373 m², billed 0,5) and 864 x 926.
//   Profiles 5 x 8,40 + 0,87 x 10,10 + 6,10 x 1,80 = 42 + 8,787 + 10,98 =
//     61,767 x 0,855 = 52,810785
//   Accessories ESC-M 3,06; UNION-T 2 x 1,20 x 0,9 = 2,16; JUN-INT 6,10 m x
//     0,36 = 2,196: 7,416
//   Glass (0,5 + 0,800064) x 32,50 x 0,88 = 37,1818304
//   Labour 22 + 24 = 46; trim 0,08 x 52,810785 = 4,2248628
//   Cost 147,6334782; amount 191,92352166: 191,924
// 0004 V2H-OBRA: line 1's window with a cover strip (face 40: sides 1240 x 2,
//   top 1280) and a sub-frame (40 more: sides 1280 x 2, top 1360), none at
//   the bottom; 2 h + 1.5 h.
//   Profiles 116,1296 + 3,76 x 2,40 = 125,1536 x 0,855 = 107,006328;
//   sub-frame 3,92 x 3,10 x 0,855 = 10,38996
//   Accessories 38,2408; glass 33,111936; labour 44 + 36 = 80;
//   trim 0,08 x (107,006328 + 10,38996) = 9,39170304
//   Cost 278,14072704; amount 361,582945: 361,583
// 0005 V2H-CAJON 1200 x 1400 (the reference window) under box CAJ180,
//   2 h + 1.5 h. Frame 2 x 1200, 2 x 1400; leaves 552 x 4, 1296 x 4;
//   inverter 1216; beads 542 x 4, 1256 x 4; glass 536 x 1280 x 2.
//   Profiles 5,2 x 8,40 + 7,392 x 9,20 + 1,216 x 3,60 + 7,192 x 1,80 =
//     43,68 + 68,0064 + 4,3776 + 12,9456 = 129,0096 x 0,855 = 110,303208
//   Accessories 12,88 + 11,04 + 5,40 + 3,06 + 7,392 x 0,54 + 7,192 x 0,36 =
//     38,9608; glass 2 x 0,68608 x 41 x 0,88 = 49,5075328; box 1,68 m² x 30
//     x 0,95 = 47,88; labour 80; trim 0,08 x 110,303208 = 8,82425664
//   Cost 335,47579744; amount 436,11853667: 436,119
// 0006 concept COLO (35,00) x 3: cost 105, amount 136,50, price 45,500.
//
// A line keeps each category cost (its units' together) at 3 decimals and
// its trim is 8 % of the profiles so kept, which moves the figures above by
// thousandths only: the lines' amounts 306,263464, 654,20888, 191,924044,
// 361,582884 and 436,119112 (UsoInterno_Demo_test.cpp). The document's trim
// is kept at 3 decimals too, 8 % of 606,971 = 48,55768: 48,558, its amount
// 48,558 x 1,30 = 63,1254: 63,125, and each line's share is kept at 3
// decimals so that the shares add up to it: 63,125 x 0,1040000264 of each
// line's profiles is 10,326267, 23,625686, 5,492345, 12,209187 and
// 11,471515, 63,123 taken down, the two thousandths left to the largest
// remainders (lines 2 and 5): 10,326, 23,626, 5,492, 12,209 and 11,472. So
// the lines are 306,2632, 654,2092, 191,9237, 361,5827 and 436,1196: 306,263,
// 654,209, 191,924, 361,583 and 436,120 (line 5 a thousandth over the share
// at full precision).
// Sum of the lines 2.086,5984: base 2.086,60; VAT 21 % 438,19 (438,186);
// total 2.524,79 €.
//
// The construction company's figures. Square metres are width x height x
// units, printed with three decimals; the price per square metre is the
// line's amount as stored (3 decimals) over the square metres printed:
//   0001 1,2 x 1,2 x 1 = 1,440; 306,263 / 1,44 = 212,682639: 212,683
//   0002 1,6 x 1,2 x 2 = 3,840; 654,209 / 3,84 = 170,366927: 170,367
//   0003 1,0 x 1,5 x 1 = 1,500; 191,924 / 1,5 = 127,949333: 127,949
//   0004 1,2 x 1,2 x 1 = 1,440; 361,583 / 1,44 = 251,099306: 251,099
//   0005 1,2 x 1,4 x 1 = 1,680; 436,120 / 1,68 = 259,595238: 259,595
// Amounts by part of each line, from its stored amounts (3 decimals; each
// cost x 1,30), the trim (8 % of a line's profiles) with the profiles it is
// charged on (as derived before the line costs were kept at 3 decimals; each
// line prints the same):
//   sub-frame (line 4) 10,38996 x 1,08 x 1,30 = 14,587504: 14,588
//   window: the profiles, trim and accessories amounts, less the sub-frame's:
//     129,078 + 10,326 + 49,713 = 189,117
//     295,321 + 23,626 + 83,438 = 402,385 (two units)
//     68,654 + 5,492 + 9,641 = 83,787
//     152,615 + 12,209 + 49,713 - 14,587504 = 199,949496: 199,949
//     143,394 + 11,472 + 50,649 = 205,515
//     together 1.080,753
//   box 47,88 x 1,3 = 62,244
//   fabrication (1,5 + 2 x 1,2 + 1 + 2 + 2) h x 22 x 1,3 = 254,54
//   fitting (1 + 2 x 1 + 1 + 1,5 + 1,5) h x 24 x 1,3 = 218,40
//   sundries: the concept 136,50
// "Importes totales" are the header's categories as stored, each the sum of
// its lines' amounts (every line category cost kept at 3 decimals, as
// UsoInterno_Demo_test.cpp derives them), its hidden trim folded into the
// sub-frames and the profiles by their share:
//   glass 1,30 x (33,112 + 92,911 + 37,182 + 33,112 + 49,508) = 1,30 x
//     245,825 = 319,5725, profiles 1,30 x 596,581 = 775,5553, sub-frames
//     1,30 x 10,390 = 13,507, accessories 1,30 x 187,042 = 243,1546, trim
//     1,30 x 48,558 = 63,1254 (kept 63,125), box, labour and sundries as
//     above: taken down to the thousandth they come to 2.086,597, a
//     thousandth short of the amount kept (2.086,5984: 2.086,598), which
//     goes to the largest remainder, the accessories' 0,6: glass 319,572,
//     profiles 775,555, accessories 243,155; the trim to the sub-frames 63,125 x
//     13,507 / 789,062 = 1,080556, to the profiles 62,044444;
//   precerco 13,507 + 1,080556 = 14,587556: 14,588; ventana 775,555 +
//     243,155 + 62,044444 = 1.080,754444: 1.080,754; box, labour and
//     sundries as above,
//     together 2.086,598, the document's amount as kept.
#include "OfertaTestSupport.h"

#include "TestPdf.h"
#include "TestRender.h"
#include "report/ReportRender.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;

class OfertaDemo : public ::testing::Test {
protected:
    void SetUp() override { p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero); }

    QStringList texto(const QString& sufijo) const
    {
        return LineasTexto(talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00001 " + sufijo + ".pdf"));
    }

    PresupuestoDemo p;
};

TEST_F(OfertaDemo, FormatoNormalEnPdf)
{
    ASSERT_TRUE(DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(Normal(dd_Presupuestos), Pdf(), dd_Presupuestos));
    const QStringList l = texto("ParaClienteFormatoNormal");
    const QString todo = l.join(u'\n');
    EXPECT_TRUE(l.contains("2026/00001 05/03/2026 Contado")) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QString::fromUtf8("María López García")));
    const char* lineas[] = {
        "Unidades 1 Precio 306,263 Importe 306,263",
        "Unidades 2 Precio 327,104 Importe 654,209",
        "Unidades 1 Precio 191,924 Importe 191,924",
        "Unidades 1 Precio 361,583 Importe 361,583",
        "Unidades 1 Precio 436,120 Importe 436,120",
        "Unidades 3 Precio 45,500 Importe 136,500",
    };
    for (const char* linea : lineas)
        EXPECT_TRUE(l.contains(linea)) << linea;
    EXPECT_TRUE(l.contains("Linea 0001 Referencia SALON Acabado Lacado blanco"));
    EXPECT_TRUE(l.contains("Lineas + IVA 21% = Total"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("2.086,60 438,19 2.524,79 €")));
    EXPECT_TRUE(todo.contains(QString::fromUtf8("Página 2/2")));
}

TEST_F(OfertaDemo, FormatoColumnasEnPdf)
{
    ASSERT_TRUE(
        DiarioPresupuestos_Impreso_OfertaClienteColu::Imprimir(Columnas(dd_Presupuestos), Pdf(), dd_Presupuestos));
    const QStringList l = texto("ParaClienteFormatoColumnas");
    const QString todo = l.join(u'\n');
    EXPECT_TRUE(l.contains("2026/00001 05/03/2026 Contado")) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QString::fromUtf8("María López García")));
    const char* lineas[] = {
        "0001 Ventana practicable 2 hojas PR60 1 306,263 306,263",
        "0002 Corredera 2 hojas CR70 2 327,104 654,209",
        "0003 Fijo con montante superior PR60 1 191,924 191,924",
        "0004 Ventana 2 hojas PR60 con precerco y tapajuntas 1 361,583 361,583",
        "0005 Ventana 2 hojas PR60 con cajón de persiana 1 436,120 436,120",
        "0006 Colocación en obra, con tornillería y calzos (por unidad) 3 45,500 136,500",
    };
    for (const char* linea : lineas)
        EXPECT_TRUE(l.contains(QString::fromUtf8(linea))) << linea;
    EXPECT_TRUE(l.contains("Medidas: 1.600 x 1.200"));
    EXPECT_TRUE(l.contains("Lineas + IVA 21% = Total"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("2.086,60 438,19 2.524,79 €")));
    EXPECT_TRUE(todo.contains(QString::fromUtf8("Página 1/1")));
}

TEST_F(OfertaDemo, FormatoResumidoEnPdf)
{
    ASSERT_TRUE(DiarioPresupuestos_Impreso_OfertaClienteResu::Imprimir(Resumido(dd_Presupuestos), Pdf(),
                                                                        dd_Presupuestos));
    const QStringList l = texto("ParaClienteFormatoResumido");
    const QString todo = l.join(u'\n');
    EXPECT_TRUE(l.contains("2026/00001 05/03/2026 Contado")) << todo.toStdString();
    // Each structure line with its finish and glass; whole units.
    EXPECT_EQ(l.count("Acabado: Lacado blanco"), 5);
    EXPECT_EQ(l.count(QString::fromUtf8("Vidrio Cámara 4/16/4")), 4);
    EXPECT_EQ(l.count(QString::fromUtf8("Vidrio Cámara 4/16/4 bajo emisivo")), 1);
    EXPECT_TRUE(l.contains("Linea 0001, referencia SALON, medidas 1.200 x 1.200"));
    EXPECT_TRUE(l.contains("Unidades 2, precio 327,104, importe 654,209"));
    EXPECT_TRUE(l.contains("Unidades 3, precio 45,500, importe 136,500"));
    EXPECT_FALSE(todo.contains("Precerco"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("2.086,60 438,19 2.524,79 €")));
}

// The extended offer lists each line's components: line 4's sub-frame and
// cover strip and line 5's box once each, though they run round several
// sides.
TEST_F(OfertaDemo, FormatoExtendidoEnPdf)
{
    ASSERT_TRUE(DiarioPresupuestos_Impreso_OfertaClienteExte::Imprimir(Extendido(dd_Presupuestos), Pdf(),
                                                                        dd_Presupuestos));
    const QStringList l = texto("ParaClienteFormatoExtendido");
    const QString todo = l.join(u'\n');
    EXPECT_EQ(l.count(QString::fromUtf8("Precerco ......... \"Precerco 40 x 30\"")), 1) << todo.toStdString();
    EXPECT_EQ(l.count(QString::fromUtf8("Tapajuntas ...... \"Tapajuntas 40\"")), 1);
    EXPECT_EQ(l.count(QString::fromUtf8("Cajón .............. \"Cajón de persiana 180 PVC\"")), 1);
    EXPECT_EQ(todo.count(QString::fromUtf8("Cajón ....")), 1);
    EXPECT_EQ(todo.count("Precerco ...."), 1);
    EXPECT_EQ(todo.count("Tapajuntas ...."), 1);
    EXPECT_EQ(l.count(QString::fromUtf8("Vidrio .............. \"Cámara 4/16/4\"")), 4);
    EXPECT_TRUE(l.contains("Unidades 1, precio 361,583, importe 361,583"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("2.086,60 438,19 2.524,79 €")));
}

TEST_F(OfertaDemo, FormatoConstructoraEnPdf)
{
    ASSERT_TRUE(DiarioPresupuestos_Impreso_OfertaClienteCons::Imprimir(Constructora(dd_Presupuestos), Pdf(),
                                                                        dd_Presupuestos));
    const QStringList l = texto("ParaClienteFormatoConstructora");
    const QString todo = l.join(u'\n');
    // Units, square metres, price per unit and per square metre, amount.
    const char* cifras[] = {
        "1 1,440 306,263 212,683 306,263", "2 3,840 327,104 170,367 654,209", "1 1,500 191,924 127,949 191,924",
        "1 1,440 361,583 251,099 361,583", "1 1,680 436,120 259,595 436,120",
        "3 45,500 136,500",   // the concept: no square metres
    };
    for (const char* c : cifras)
        EXPECT_EQ(l.count(c), 1) << c << "\n" << todo.toStdString();
    EXPECT_EQ(l.count("Unidades M2 Precio ud. Precio m2 Importe"), 5);
    EXPECT_TRUE(l.contains("Linea 0001 referencia SALON, medidas 1.200 x 1.200"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("Cristal .............. \"Cámara 4/16/4 bajo emisivo\"")));
    EXPECT_TRUE(l.contains("Precercos 14,588 Ventana 199,949 Cajón"));
    EXPECT_TRUE(todo.contains(QString::fromUtf8(
        "Importes totales: precerco=14,588, ventana=1.080,754, persiana=62,244, cristales=319,572, mano "
        "elaboración=254,540, mano\nmontaje=218,400, varios lineas=136,500")))
        << todo.toStdString();
    EXPECT_TRUE(l.contains(QString::fromUtf8("2.086,60 438,19 2.524,79 €")));
}

// Page 1 of each layout, and of the envelope header, against its control image.
TEST_F(OfertaDemo, PrimeraPaginaComoLaImagenDeControl)
{
    const talvex_test::RenderTolerance tolerancia{48, 800};
    report::TRenderer renderer;
    {
        TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form f;
        f.PonParametros(Normal(dd_Presupuestos));
        f.PonParametrosFR(Pdf(dic_Color));
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f.Report.PreparedPages().Page(0), 80),
                                               "oferta_cliente_normal", tolerancia));
    }
    {
        auto P = Normal(dd_Presupuestos);
        P.AjustarVentanilla = true;
        TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form f;
        f.PonParametros(P);
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f.Report.PreparedPages().Page(0), 80),
                                               "oferta_cliente_sobre", tolerancia));
    }
    {
        TDiarioPresupuestos_Impreso_OfertaClienteColu_Form f;
        f.PonParametros(Columnas(dd_Presupuestos));
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f.Report.PreparedPages().Page(0), 80),
                                               "oferta_cliente_columnas", tolerancia));
    }
    {
        TDiarioPresupuestos_Impreso_OfertaClienteCons_Form f;
        f.PonParametros(Constructora(dd_Presupuestos));
        f.PonParametrosFR(Pdf(dic_Color));
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f.Report.PreparedPages().Page(0), 80),
                                               "oferta_cliente_constructora", tolerancia));
    }
}

} // namespace
