// The demo check of the internal-use sheet: quote 2026/00001 of the demo
// folder (PresupuestoDemo.h) to PDF, line 0001 and the document's grid read
// back, the total the same as the customer offer's; page 1 against a control
// image, and the closing block of a document with labour kept in the header
// against another.
//
// The costs and amounts are those derived in offers/OfertaCliente_Demo_test.cpp
// from the demo catalogue's prices, the supplier conditions, the operator's
// rates, the 8 % trim and the 30 % profit; each category cost of a line is
// kept as its column keeps it (three decimals), the trim is 8 % of the
// profiles so kept, and the documents keep the rest with three decimals:
//   0001 V2H-PR60 1200 x 1200, 1 unit, reference SALON: cost profiles
//     99,290808 -> 99,291 + accessories 38,2408 -> 38,241 + glass 33,111936
//     -> 33,112 + labour 57 + trim 7,94328 = 235,58728, kept 235,587; amount
//     306,263464, kept 306,263; profit 306,263 - 235,587 = 70,676 (30 % of
//     the cost); no discount, so the amount after discount is the amount,
//     and one unit's is the same.
//     Grid TOT row: 235,587 | 30 | 70,676 | 306,263 | 306,263 | 30 | 70,676 |
//     306,263 (discount and its percentage empty).
//   The other lines so: 0002 COR2H-CR70 x 2 227,170 + 64,183 + 92,911 +
//     100,8 + trim 18,1736 = 503,2376; 0003 FIJO-MONT 52,811 + 7,416 +
//     37,182 + 46 + 4,22488 = 147,63388; 0004 V2H-OBRA 107,006 + sub-frame
//     10,390 + 38,241 + 33,112 + 80 + 0,08 x 117,396 = 9,39168: 278,14068;
//     0005 V2H-CAJON 110,303 + 38,961 + 49,508 + box 47,88 + 80 + 8,82424 =
//     335,47624; the concept 105.
//   The document: costs 235,58728 + 503,2376 + 147,63388 + 278,14068 +
//     335,47624 + 105 = 1.605,07568, kept 1.605,076; amount its lines' as
//     kept (each line's share of the trim's amount 63,125 kept so that the
//     shares add up to it, offers/OfertaCliente_Demo_test.cpp): 306,263 +
//     654,209 + 191,924 + 361,583 + 436,120 + 136,500 = 2.086,599 (the
//     lines at full precision 2.086,5984 were kept 2.086,598, a thousandth
//     under the lines' TOTALs printed above it); profit 2.086,599 -
//     1.605,076 = 481,523 (30,00 %).  Grid TOT row: 1.605,076 | 30,00 |
//     481,523 | 2.086,599 | 2.086,599 | 30,00 | 481,523.
//   Lines 2.086,60, VAT 21 % 438,19, total 2.524,79 €.
#include "UsoInternoTestSupport.h"

#include "TestPdf.h"
#include "TestRender.h"
#include "report/ReportRender.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;

class UsoInternoDemo : public ::testing::Test {
protected:
    void SetUp() override { p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero); }

    QStringList texto(const QString& sufijo) const
    {
        return LineasTexto(talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00001 " + sufijo + ".pdf"));
    }

    PresupuestoDemo p;
};

TEST_F(UsoInternoDemo, LineaYTotalesEnPdf)
{
    TDiarioPresupuestos_Impreso_UsoInterno_Parametros P;
    DiarioPresupuestos_Impreso_UsoInterno::Parametros_Init(P, dd_Presupuestos);
    ASSERT_TRUE(DiarioPresupuestos_Impreso_UsoInterno::Imprimir(P, Pdf(), dd_Presupuestos));
    const QStringList l = texto("ParaClienteDeUsoInterno");
    const QString todo = l.join(u'\n');
    EXPECT_TRUE(l.contains(QString::fromUtf8("Linea: 0001, medidas: 1.200 x 1.200, unidades: 1, referencia: SALON")))
        << todo.toStdString();
    EXPECT_TRUE(l.contains(QString::fromUtf8("Descripción: Ventana practicable 2 hojas PR60")));
    // Line 0001's total comes first; the document's grid closes the report.
    EXPECT_EQ(l.indexOf("TOTAL 235,587 30 70,676 306,263 306,263 30 70,676 306,263"),
              l.indexOf(QRegularExpression("TOTAL .*")));
    EXPECT_TRUE(l.contains("TOTAL 1.605,076 30,00 481,523 2.086,599 2.086,599 30,00 481,523")) << todo.toStdString();
    EXPECT_TRUE(l.contains("- Totales presupuesto 2026/00001 -"));
    EXPECT_TRUE(l.contains("Lineas + IVA 21% = Total"));
    EXPECT_TRUE(l.contains(QString::fromUtf8("2.086,60 438,19 2.524,79 €")));

    // The customer's offer totals the same.
    TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros N;
    DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Init(N, dd_Presupuestos);
    ASSERT_TRUE(DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(N, Pdf(), dd_Presupuestos));
    EXPECT_TRUE(texto("ParaClienteFormatoNormal").contains(QString::fromUtf8("2.086,60 438,19 2.524,79 €")));
}

// Page 1 of the demo quote in colour; the last page of a document whose
// labour is kept in the header (the hourly costs in the document's grid).
TEST_F(UsoInternoDemo, PaginasComoLasImagenesDeControl)
{
    const talvex_test::RenderTolerance tolerancia{48, 800};
    report::TRenderer renderer;
    {
        auto f = PreparaUso(dd_Presupuestos, false, Pdf(dic_Color));
        EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f->Report.PreparedPages().Page(0), 80),
                                               "uso_interno_demo", tolerancia));
    }
    {
        CabeceraInterna d;
        d.Operario = Demo::kOperarioOficial;
        d.Observac = QStringLiteral("Medidas tomadas en obra");
        d.Costes = {{catPer, 99.35}, {catAcc, 38.26}, {catVid, 33.11}, {catEla, 33}, {catCol, 24}, {catCoV, 40}};
        d.Importes = {{catPer, 129.16}, {catAcc, 49.74}, {catVid, 43.04}, {catEla, 42.9}, {catCol, 31.2}, {catCoV, 52}};
        d.Descuento = 14.80;
        d.PtjDto = 5;
        LineaUso l;
        l.Estructura = QStringLiteral("V2H-PR60");
        l.Referencia = QStringLiteral("SALON");
        GuardaDocumentoUso(p, d, {l});
        auto f = PreparaUso(dd_Presupuestos, false, Pdf(dic_Color));
        const report::TPreparedPages& pp = f->Report.PreparedPages();
        EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(pp.Page(pp.Count() - 1), 80),
                                               "uso_interno_mano_en_cabecera", tolerancia));
    }
}

} // namespace
