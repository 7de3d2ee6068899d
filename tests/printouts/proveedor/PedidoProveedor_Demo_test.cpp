// The demo check of the supplier order: quote 2026/00001 of the demo folder
// (PresupuestoDemo.h) for every supplier, valued and rounded by the metres,
// to PDF: one file for each demo supplier, the figures read back against
// the derivation below; the plain order without prices; page 1 of the
// valued order of profiles against its control image.
//
// The cut lists of the quote's lines are those the offer's demo check
// derives (offers/OfertaCliente_Demo_test.cpp); line 0002 (COR2H-CR70) is
// two units. Metres of each profile over the whole quote:
//   PR60-M frame: 4,8 (0001) + 5,0 (0003) + 4,8 (0004) + 5,2 (0005) = 19,8
//   PR60-H sash: 6,592 + 6,592 + 7,392 = 20,576
//   PR60-I inverter: 1,016 + 1,016 + 1,216 = 3,248
//   PR60-J bead: 6,392 + 6,10 + 6,392 + 7,192 = 26,076
//   PR60-T transom 0,87; PR60-TJ cover strip 3,76; PR60-PC sub-frame 3,92
//   CR70-M frame: 5,6 x 2 = 11,2; CR70-H sash: 7,456 x 2 = 14,912;
//   CR70-J bead: 7,256 x 2 = 14,512
// Bars: PR60 comes in 6,5 m bars, CR70 in 6 m (their series'; no supplier
// condition gives a length), each rounded up:
//   PR60-M 19,8 / 6,5 = 3,05: 4 bars, 26 m x 8,40 = 218,40
//   PR60-H 20,576 / 6,5 = 3,17: 4 bars, 26 m x 9,20 = 239,20
//   PR60-I 1 bar, 6,5 m x 3,60 = 23,40
//   PR60-J 26,076 / 6,5 = 4,01: 5 bars, 32,5 m x 1,80 = 58,50
//   PR60-T 6,5 m x 10,10 = 65,65; PR60-TJ 6,5 m x 2,40 = 15,60;
//   PR60-PC 6,5 m x 3,10 = 20,15
//   CR70-M 11,2 / 6 = 1,87: 2 bars, 12 m x 9,80 = 117,60
//   CR70-H 14,912 / 6 = 2,49: 3 bars, 18 m x 8,90 = 160,20
//   CR70-J 14,512 / 6 = 2,42: 3 bars, 18 m x 1,60 = 28,80
// After the supplier's 10 % + 5 % (x 0,855): 186,732, 204,516, 20,007,
// 50,0175, 56,13075, 13,338, 17,22825, 100,548, 136,971, 24,624.
// Supplier 000000002's accessories (10 %), their metres as printed (two
// decimals): ESC-H 8 a sash frame pair: 8 + 16 + 8 + 8 = 40 x 0,75 = 30;
// ESC-M 4 a frame: 24 x 0,85 = 20,40; UNION-T 2 x 1,20 = 2,40; JUN-HC
// 20,576 m, 20,58 x 0,60 = 12,348; JUN-INT (the beads' length) 6,392 +
// 14,512 + 6,10 + 6,392 + 7,192 = 40,588 m, 40,59 x 0,40 = 16,236; FELPUDO
// 29,824 m, 29,82 x 0,25 = 7,455; after the discount 27,00, 18,36, 2,16,
// 11,1132, 14,6124, 6,7095.
// Each row's amounts in cents, before and after its discounts; the closing
// block is in cents as the offers' is: the lines and the base the sums of
// the rows, the VAT in cents on the base, the total their sum, the discount
// what takes the lines to the base, with its sign.
// Order of 000000002: lines 218,40 + 239,20 + 23,40 + 58,50 + 65,65 + 15,60
// + 20,15 + 117,60 + 160,20 + 28,80 + 30,00 + 20,40 + 2,40 + 12,35 + 16,24
// + 7,46 = 1.036,35; base 186,73 + 204,52 + 20,01 + 50,02 + 56,13 + 13,34 +
// 17,23 + 100,55 + 136,97 + 24,62 + 27,00 + 18,36 + 2,16 + 11,11 + 14,61 +
// 6,71 = 890,07; discount 1.036,35 - 890,07 = 146,28 (the rows' two
// discounts differ: "(% en lineas)"); VAT 21 % of 890,07 = 186,9147 ->
// 186,91; total 1.076,98.
// Order of 000000003 (glass, 12 %), each pane's square metres as printed
// (three decimals) times 32,50 or 41,00: line 0001 2 x 0,579 (0,57888) =
// 37,635; line 0002 4 x 0,812 (0,81216) = 105,56; 0,500 billed = 16,25;
// 0,800 (0,800064) = 26,00; 2 x 0,579 = 37,635; 2 x 0,686 (0,68608) x 41 =
// 56,252: in cents 37,64 + 105,56 + 16,25 + 26,00 + 37,64 + 56,25 =
// 279,34; less 12 % 33,1188, 92,8928, 14,30, 22,88, 33,1188, 49,50176: in
// cents 33,12 + 92,89 + 14,30 + 22,88 + 33,12 + 49,50 = 245,81 (discount
// 279,34 - 245,81 = 33,53); VAT 21 % of 245,81 = 51,6201 -> 51,62; total
// 297,43. A pane's price is the product printed: 0,579 x 32,500 =
// 18,8175, 18,818 (on 0,57888 m² it printed 18,814).
// Order of 000000004 (hardware 8 %, box 5 %): BIS-PR 12 x 3,50 = 42, MAN-PR
// 3 x 12 = 36, RUEDA 8 x 1,40 = 11,20, CIERRE-CR 4 x 6,80 = 27,20, CAJ180
// 1,68 m² x 30 = 50,40: 166,80; after the discounts 38,64 + 33,12 + 10,30
// (10,304) + 25,02 (25,024) + 47,88 = 154,96 (discount 11,84); VAT 21 % of
// 154,96 = 32,5416 -> 32,54; total 187,50.
#include "PedidoTestSupport.h"

#include "ControlsTestSupport.h"
#include "TestPdf.h"
#include "TestRender.h"
#include "foundation/general/General_Dates.h"
#include "report/ReportRender.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;

class PedidoDemo : public ::testing::Test {
protected:
    void SetUp() override { p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero); }

    static TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros opciones(bool Valorado)
    {
        auto o = OpcionesPedido();
        o.Valorado = Valorado;
        o.DespunteModo = dpippd_Metros;
        o.Pedido = "P-17";
        o.Fecha = General::Date_Encode(2026, 3, 9);
        return o;
    }
    QStringList texto(const QString& Proveedor) const
    {
        return LineasTexto(talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00001 PedidoAProveedor " +
                                                Proveedor + ".pdf"));
    }

    PresupuestoDemo p;
    talvex::test::DialogScope dialogos;
};

TEST_F(PedidoDemo, ValoradoEnPdf)
{
    ASSERT_TRUE(Pedido::Imprimir(opciones(true), Pdf(), dd_Presupuestos));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
    EXPECT_EQ(QDir(p.Listados()).entryList({"*.pdf"}, QDir::Files),
              QStringList({"Presupuesto 2026_00001 PedidoAProveedor 000000002.pdf",
                           "Presupuesto 2026_00001 PedidoAProveedor 000000003.pdf",
                           "Presupuesto 2026_00001 PedidoAProveedor 000000004.pdf"}));

    const QStringList l = texto(kPerfisur);
    const QString todo = l.join(u'\n');
    // Code, name, finish, bars, bar length (blank for 6 m), cost, discounts,
    // amount after them.
    const char* filas[] = {
        "CR70-H Hoja corredera CR70 BL 3 8,900 -10-5 136,97",
        "CR70-J Junquillo corredera BL 3 1,600 -10-5 24,62",
        "CR70-M Marco corredera CR70 BL 2 9,800 -10-5 100,55",
        "PR60-H Hoja PR60 BL 4 6,50 9,200 -10-5 204,52",
        "PR60-I Inversora PR60 BL 1 6,50 3,600 -10-5 20,01",
        "PR60-J Junquillo recto 20 BL 5 6,50 1,800 -10-5 50,02",
        "PR60-M Marco PR60 BL 4 6,50 8,400 -10-5 186,73",
        "PR60-PC Precerco 40 x 30 BL 1 6,50 3,100 -10-5 17,23",
        "PR60-T Travesaño y montante PR60 BL 1 6,50 10,100 -10-5 56,13",
        "PR60-TJ Tapajuntas 40 BL 1 6,50 2,400 -10-5 13,34",
        "ESC-H Escuadra de hoja BL 40 0,750 -10 27,00",
        "ESC-M Escuadra de marco BL 24 0,850 -10 18,36",
        "FELPUDO Felpudo de corredera BL 29,82 0,250 -10 6,71",
        "JUN-HC Junta EPDM de hoja BL 20,58 0,600 -10 11,11",
        "JUN-INT Junta interior de acristalamiento BL 40,59 0,400 -10 14,61",
        "UNION-T Unión de travesaño BL 2 1,200 -10 2,16",
        "Lineas - Dcto. (% en lineas) = Base imponible + IVA +21% =Total",
        // The lines the rows' amounts before discount, each in cents.
        "1.036,35 -146,28 890,07 186,91 1.076,98",
    };
    for (const char* f : filas)
        EXPECT_TRUE(l.contains(QString::fromUtf8(f))) << f << "\n" << todo.toStdString();
    // The cost columns' titles as the layout words them.
    for (const char* t : {"Pedido a proveedor", "Perfiles del Sur, S.A.", "P-17", "09/03/2026", "2026/00001", "1/1",
                          "€/ml.", "€/ud."})
        EXPECT_TRUE(todo.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(todo.contains("4-16-4"));
    EXPECT_FALSE(todo.contains("BIS-PR"));

    const QStringList v = texto(kVidriosa);
    EXPECT_TRUE(v.contains("Lineas - Dcto. -12% = Base imponible + IVA +21% =Total"));
    EXPECT_TRUE(v.contains("279,34 -33,53 245,81 51,62 297,43")) << v.join(u'\n').toStdString();
    EXPECT_TRUE(v.contains(QString::fromUtf8("4-16-4 Cámara 4/16/4 0001: SALON 536 1.080 2 -12 33,12")));
    EXPECT_TRUE(v.contains(QString::fromUtf8("Precio vidrio: 0,579 m² x 32,500 € = 18,818 €/unidad")));
    const QStringList h = texto(kHerrajes);
    // The base is the sum of the rows as printed, 154,96 (their own sum
    // printed 154,97); the discount what takes the lines to it.
    EXPECT_TRUE(h.contains("166,80 -11,84 154,96 32,54 187,50")) << h.join(u'\n').toStdString();
    EXPECT_TRUE(h.contains(QString::fromUtf8("Precio cajón: 1,680 m² x 30 € = 50,400 €/unidad")));
}

// The plain order: the same bars with their metres, and no price anywhere.
TEST_F(PedidoDemo, NormalSinPrecios)
{
    ASSERT_TRUE(Pedido::Imprimir(opciones(false), Pdf(), dd_Presupuestos));
    const QStringList l = texto(kPerfisur);
    const QString todo = l.join(u'\n');
    EXPECT_TRUE(l.contains("PR60-J Junquillo recto 20 BL 5 6,50 32,50")) << todo.toStdString();
    EXPECT_TRUE(l.contains("CR70-H Hoja corredera CR70 BL 3 18"));
    for (const char* no : {"€/", "Importe", "%Dcto.", "€", "1.076,98", "8,400", "-10"})
        EXPECT_FALSE(todo.contains(QString::fromUtf8(no))) << no;
    const QString vidrios = texto(kVidriosa).join(u'\n');
    EXPECT_FALSE(vidrios.contains("Precio"));
    EXPECT_FALSE(vidrios.contains(QString::fromUtf8("€")));
}

// Page 1 of the valued order of profiles, in colour.
TEST_F(PedidoDemo, PrimeraPaginaComoLaImagenDeControl)
{
    TPedidoForm f;
    f.FParametros = opciones(true);
    f.PonParametrosFR(Pdf(dic_Color));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara(kPerfisur));
    report::TRenderer renderer;
    EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f.Report.PreparedPages().Page(0), 80),
                                           "pedido_proveedor_demo", talvex_test::RenderTolerance{48, 800}));
}

} // namespace
