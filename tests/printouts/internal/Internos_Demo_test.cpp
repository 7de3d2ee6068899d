// The demo check of the internal printouts: quote 2026/00001 of the demo
// folder (PresupuestoDemo.h) as cut list (offers split, pictures on), costs
// by element and costs by regrouping to PDF, read back against the
// derivation below; page 1 of the cut list against its control image.
//
// Line 0001 is V2H-PR60, 1200 x 1200 (the offer's demo check derives its
// cut list): frame PR60-M 1200 x 4 and leaves PR60-H 1096 x 4 and 552 x 4,
// mitred at both ends (end-cut picture 3); inverter PR60-I 1016 x 1 and
// glazing beads PR60-J 1056 x 4 and 542 x 4, square (picture 0); hinges
// BIS-PR two per hinge side on two sides, 4; glass 4-16-4 536 x 1080 x 2.
// Prices of the demo catalogue with the configuration's supplier
// conditions (profiles 10 % + 5 %, hardware 8 %):
//   frame 8,40 x 0,9 x 0,95 x 1,2 m x 4 = 34,4736: 34,47
//   hinges 3,50 x 0,92 x 4 = 12,88
// Line 0001's materials cost profiles 99,290808 + accessories 38,2408 +
// glass 33,111936 = 170,643544, and the demo's materials carry no cost
// regrouping, so its one regrouping row is that, 170,64.  The PR60 profiles
// carry their section's picture (the CR70 ones none): with pictures on, the
// first row of each of them is 50 units high and the cut list takes three
// pages.  The quote's materials (the offer's demo check derives each line's):
// 170,643544 + 2 x 192,131952 + 97,4086154 + 188,749024 + 246,6515408 =
// 1.087,7166282; no pack offers, so no "YYYY" group and the "ZZZZ" group is
// the sum of the lines'.  The "material" of the cost summary is the header's
// stored categories, each the sum of its lines' costs as they keep them
// (three decimals): sub-frames 10,38996 -> 10,390; profiles 99,291 +
// 227,170 + 52,811 + 107,006 + 110,303 = 596,581; accessories 38,241 +
// 64,183 + 7,416 + 38,241 + 38,961 = 187,042; glass 33,112 + 92,911 +
// 37,182 + 33,112 + 49,508 = 245,825; boxes 47,88: 1.087,718.
#include "InternoTestSupport.h"

#include "TestPdf.h"
#include "TestRender.h"
#include "foundation/general/General_NumberText.h"
#include "printouts/cutlist/DiarioPresupuestos_Impreso_Despiece.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesElemento.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesReagrupa.h"
#include "report/ReportRender.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
namespace Interno = talvex::DiarioPresupuestos_Impreso_Interno;

class InternosDemo : public ::testing::Test {
protected:
    void SetUp() override { p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero); }

    QStringList texto(const QString& sufijo) const
    {
        return LineasTexto(talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00001 " + sufijo + ".pdf"));
    }
    static TDiarioPresupuestos_Impreso_Despiece_Parametros despiece()
    {
        TDiarioPresupuestos_Impreso_Despiece_Parametros d;
        DiarioPresupuestos_Impreso_Despiece::Parametros_Init(d, dd_Presupuestos);
        d.DesglosarOfertas = true;
        d.Imagenes = true;
        return d;
    }

    PresupuestoDemo p;
};

TEST_F(InternosDemo, DespieceEnPdf)
{
    ASSERT_TRUE(DiarioPresupuestos_Impreso_Despiece::Imprimir(despiece(), Pdf(), dd_Presupuestos));
    const QStringList l = texto("Despiece");
    const QString todo = l.join(u'\n');
    // Line 0001's frame, leaves, inverter and beads with their lengths: the
    // first row of an article with its code, the others below it.
    const char* filas[] = {
        "PR60-H BL Hoja PR60 1.096 4 0001: SALON",
        "552 4 0001: SALON",
        "PR60-I BL Inversora PR60 1.016 1 0001: SALON",
        "PR60-J BL Junquillo recto 20 1.056 4 0001: SALON",
        "542 4 0001: SALON",
        "1.200 4 0001: SALON",
        "BIS-PR BL Bisagra de dos palas 4 0001: SALON",
        "4-16-4 Cámara 4/16/4 536 1.080 2 0001: SALON",
    };
    for (const char* f : filas)
        EXPECT_TRUE(l.contains(QString::fromUtf8(f))) << f << "\n" << todo.toStdString();
    EXPECT_TRUE(todo.contains("Presupuesto - Despiece"));
    EXPECT_TRUE(todo.contains(QString::fromUtf8("Página 1/3")));
    EXPECT_TRUE(l.join(u' ').contains("COSTES: material 1.087,718"));
    EXPECT_FALSE(todo.contains("(*)"));   // the demo has no pack offers
    // The end cuts of line 0001: mitred frame and leaves, square inverter
    // and beads; the PDF holds their pictures.
    TDiarioPresupuestos_Impreso_Despiece_Form f;
    f.FParametros = despiece();
    Genera(f, dd_Presupuestos);
    for (const auto& m : f.FLista)
        if (m.Linea == 1 && m.TipoArt == "PER") {
            EXPECT_EQ(m.Cortes, m.Codigo == "PR60-M" || m.Codigo == "PR60-H" ? 3 : 0) << m.Codigo.toStdString();
        }
    for (const QVariantMap& m : Filas(f.TmpLineas))
        if (m["TIPOART"] == "PER") {
            EXPECT_EQ(m["IMAGENHAY"].toBool(), m["CODIGO"].toString().startsWith("PR60")) << m["CODIGO"].toString().toStdString();
        }
    EXPECT_FALSE(talvex_test::PdfImages(p.Listados() + "/Presupuesto 2026_00001 Despiece.pdf").isEmpty());
}

TEST_F(InternosDemo, CostesEnPdf)
{
    TDiarioPresupuestos_Impreso_CostesElemento_Parametros e;
    DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(e, dd_Presupuestos);
    ASSERT_TRUE(DiarioPresupuestos_Impreso_CostesElemento::Imprimir(e, Pdf(), dd_Presupuestos));
    const QStringList l = texto("CostesPorElemento");
    EXPECT_TRUE(l.contains("PR60-M BL Marco PR60 4 1.200 34,47")) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains("0001: SALON BIS-PR BL Bisagra de dos palas 4 12,88"));

    TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros r;
    DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(r, dd_Presupuestos);
    ASSERT_TRUE(DiarioPresupuestos_Impreso_CostesReagrupa::Imprimir(r, Pdf(), dd_Presupuestos));
    const QStringList g = texto("CostesPorReagrupamiento");
    const QString todo = g.join(u'\n');
    EXPECT_TRUE(todo.contains("Linea 0001: SALON\n170,64\nTotal: 170,64")) << todo.toStdString();
    // The quote's row is the sum of the lines' rows as printed (170,64 +
    // 384,26 + 97,41 + 188,75 + 246,65); its own sum, 1.087,7166, printed
    // 1.087,72.
    EXPECT_TRUE(todo.contains("Presupuesto\n1.087,71\nTotal: 1.087,71")) << todo.toStdString();
    EXPECT_FALSE(todo.contains("Ofertas de accesorios en cajas"));
}

// Line 0001's regrouping rows add up to its rows of the costs by element
// (each row in cents, so within half a cent a row); the document's group to
// all the groups as printed.
TEST_F(InternosDemo, ReagrupamientoSumaLosCostesPorElemento)
{
    TDiarioPresupuestos_Impreso_CostesElemento_Form e;
    DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(e.FParametros, dd_Presupuestos);
    Genera(e, dd_Presupuestos);
    TDiarioPresupuestos_Impreso_CostesReagrupa_Form r;
    DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(r.FParametros, dd_Presupuestos);
    Genera(r, dd_Presupuestos);
    std::map<QString, double> porElemento, porReagrupa;
    std::map<QString, int> filas;
    double total = 0, grupos = 0;
    for (const auto& m : e.FLista)
        porElemento[General::Int_ToStrZeros(m.Linea, 4)] += m.Coste;
    for (const auto& i : r.FLista) {
        if (i.Linea == "ZZZZ")
            total += i.Importe;
        else {
            porReagrupa[i.Linea] += i.Importe;
            ++filas[i.Linea];
            grupos += i.Importe;
        }
    }
    EXPECT_NEAR(porReagrupa["0001"], 170.64, 1e-9);   // 170,643544
    for (const auto& [linea, coste] : porElemento)
        EXPECT_NEAR(porReagrupa[linea], coste, 0.005 * filas[linea] + 1e-9) << linea.toStdString();
    EXPECT_NEAR(total, grupos, 1e-9);
    EXPECT_NEAR(total, 1087.71, 1e-9);   // 1.087,7166282 unrounded
}

// Page 1 of the cut list, printed at a fixed moment.
TEST_F(InternosDemo, PrimeraPaginaComoLaImagenDeControl)
{
    TDiarioPresupuestos_Impreso_Despiece_Form f;
    f.FParametros = despiece();
    f.PonParametrosFR(Pdf(dic_Color));
    f.PonDiario(dd_Presupuestos);
    f.Report.SetNow(QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
    ASSERT_TRUE(f.Prepara());
    report::TRenderer renderer;
    EXPECT_TRUE(talvex_test::RenderMatches(renderer.RenderImage(f.Report.PreparedPages().Page(0), 80),
                                           "despiece_demo", talvex_test::RenderTolerance{48, 800}));
}

} // namespace
