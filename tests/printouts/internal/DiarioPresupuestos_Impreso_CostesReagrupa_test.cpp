// The costs by regrouping: a row per regrouping in each line's group, the
// offers' group and the document's, which adds up the others; "Solo
// totales"; a sum of zero printed blank.
#include "InternoTestSupport.h"

#include "TestPdf.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesReagrupa.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_CostesReagrupa;
using Form = TDiarioPresupuestos_Impreso_CostesReagrupa_Form;

TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros parametros()
{
    TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros p;
    DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(p, dd_Presupuestos);
    return p;
}

TEST(CostesReagrupaLista, SumaAcumulaYSoloTotales)
{
    for (const bool soloTotales : {false, true}) {
        TLista l(soloTotales);
        l.Suma("0001", "SALON", 10, "MONT");
        l.Suma("0001", "SALON", 5, "PORT");
        l.Suma("0002", "", 2.5, "MONT");
        l.Suma("0001", "SALON", 1, "MONT");
        l.Suma("YYYY", "", -3, "PORT");
        QStringList r;
        for (const TItem& i : l.Items())
            r << QStringLiteral("%1 %2 %3").arg(i.Linea, i.Reagrupa).arg(i.Importe);
        if (soloTotales)
            EXPECT_EQ(r, QStringList({"ZZZZ MONT 13.5", "ZZZZ PORT 2"}));
        else
            EXPECT_EQ(r, QStringList({"0001 MONT 11", "ZZZZ MONT 13.5", "0001 PORT 5", "ZZZZ PORT 2",
                                      "0002 MONT 2.5", "YYYY PORT -3"}));
    }
}

TEST(CostesReagrupaLista, TituloDeGrupo)
{
    const struct {
        TDatosDiario Diario;
        const char *Linea, *Referencia, *Titulo;
    } casos[] = {
        {dd_Presupuestos, "ZZZZ", "", "Presupuesto"},
        {dd_Albaranes, "ZZZZ", "", "Albarán"},
        {dd_Pedidos, "YYYY", "", "Ofertas de accesorios en cajas"},
        {dd_Presupuestos, "0003", "SALON", "Linea 0003: SALON"},
        {dd_Presupuestos, "0012", "  ", "Linea 0012"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoGrupoDe(c.Diario, QLatin1String(c.Linea), QLatin1String(c.Referencia)),
                  QString::fromUtf8(c.Titulo));
}

// Quote 2026/00087:
//   0001 x 2 "SALON": PR60-M 1000 x 2 at 10 less 10 % and 5 % for MONT:
//        8,55 x 1 x 2 x 2 = 34,20; BIS-PR 4 at 3,50 less 8 % for PORT: 3,22 x 8
//        = 25,76; glass x 1 at 20 with no regrouping: 40
//   0002 x 1: PR60-M 1000 x 1 at 10 for MONT: 10
//   offers: 2 packs PACK-BIS of 5 BIS-PR at 10 for PORT, each unit alone 2:
//        2 x 10 - 2 x 5 x 2 = 0
// Groups: 0001 40 + 34,20 + 25,76 = 99,96; 0002 10,00; offers 0 (blank);
// the quote: none 40, MONT 44,20, PORT 25,76, together 109,96.
class CostesReagrupaDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        LineaInterna l1;
        l1.Cantidad = 2;
        l1.Referencia = "SALON";
        l1.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1000, 2, 10, 10, 5, Demo::kReagrupaMontaje)};
        l1.Accesorios = {Accesorio("BIS-PR", 4, 3.5, 8, Demo::kReagrupaPortes)};
        l1.Paneles = {Vidrio("4-16-4", 536, 1080, 1, 20)};
        LineaInterna l2;
        l2.Linea = 2;
        l2.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1000, 1, 10, 0, 0, Demo::kReagrupaMontaje)};
        CabeceraInterna d;
        d.Numero = "2026/00087";
        d.Ofertas = {Oferta("PACK-BIS", "BL", 2, 10, "BIS-PR", 5, 2, Demo::kReagrupaPortes)};
        GuardaDocumento(p, d, {l1, l2});
    }
    static QStringList filas(Form& f)
    {
        QStringList r;
        for (const QVariantMap& m : Filas(f.TmpLineas))
            r << QStringLiteral("%1 %2 %3").arg(m["LINEA"].toString(), m["REAGRUPA"].toString(),
                                                m["IMPORTET"].toString());
        return r;
    }
    CarpetaPrograma p;
};

TEST_F(CostesReagrupaDocumento, FilasPorLineaOfertasYDocumento)
{
    Form f;
    f.FParametros = parametros();
    Genera(f, dd_Presupuestos);
    EXPECT_EQ(filas(f), QStringList({"0001  40,00", "0001 MONT 34,20", "0001 PORT 25,76", "0002 MONT 10,00",
                                     "YYYY PORT 0,00", "ZZZZ  40,00", "ZZZZ MONT 44,20", "ZZZZ PORT 25,76"}));
    // The document's group is the sum of the others, regrouping by regrouping.
    std::map<QString, double> grupos, documento;
    for (const TItem& i : f.FLista)
        (i.Linea == "ZZZZ" ? documento : grupos)[i.Reagrupa] += i.Importe;
    for (const auto& [reagrupa, importe] : documento)
        EXPECT_NEAR(importe, grupos[reagrupa], 1e-9) << reagrupa.toStdString();
    const std::vector<QVariantMap> v = Filas(f.TmpLineas);
    EXPECT_EQ(v[1]["REAGRUPAT"], QString::fromUtf8("Montaje y colocación en obra"));
    EXPECT_EQ(v[1]["REFERENCIA"], "SALON");
    EXPECT_EQ(v[0]["REAGRUPAT"], "");
}

// The page: a group per line with its reference, the offers' and the
// quote's; the group totals, blank for a sum of 0.
TEST_F(CostesReagrupaDocumento, GruposYTotales)
{
    Form f;
    f.FParametros = parametros();
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
    for (const char* titulo : {"Linea 0001: SALON", "Linea 0002", "Ofertas de accesorios en cajas", "Presupuesto"})
        EXPECT_TRUE(t.contains(QLatin1String(titulo))) << titulo;
    EXPECT_EQ(t.count("Total:"), 4);
    for (const char* total : {"99,96", "109,96"})
        EXPECT_EQ(t.count(QLatin1String(total)), 1) << total << "\n" << t.join(" | ").toStdString();
    EXPECT_EQ(t.count("10,00"), 2);   // line 2's row and its total
    EXPECT_EQ(t.count("0,00"), 1);    // the offers' row; their total blank
}

// Only the totals: the document's group alone.  Without accessories, no
// offers' group and no accessory costs.
TEST_F(CostesReagrupaDocumento, SoloTotalesYSinAccesorios)
{
    Form f;
    f.FParametros = parametros();
    f.FParametros.SoloTotales = true;
    Genera(f, dd_Presupuestos);
    EXPECT_EQ(filas(f), QStringList({"ZZZZ  40,00", "ZZZZ MONT 44,20", "ZZZZ PORT 25,76"}));

    Form g;
    g.FParametros = parametros();
    g.FParametros.QueElementos.Exclude(deqe_Accesorios);
    Genera(g, dd_Presupuestos);
    EXPECT_EQ(filas(g), QStringList({"0001  40,00", "0001 MONT 34,20", "0002 MONT 10,00", "ZZZZ  40,00",
                                     "ZZZZ MONT 44,20"}));
}

TEST_F(CostesReagrupaDocumento, EnPdf)
{
    ASSERT_TRUE(DiarioPresupuestos_Impreso_CostesReagrupa::Imprimir(parametros(), Pdf(), dd_Presupuestos));
    const QString todo = LineasTexto(talvex_test::PdfText(p.Listados() +
                                                          "/Presupuesto 2026_00087 CostesPorReagrupamiento.pdf"))
                             .join(u'\n');
    EXPECT_TRUE(todo.contains("Presupuesto - Costes por reagrupamiento")) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QString::fromUtf8("MONT Montaje y colocación en obra 34,20")));
    EXPECT_TRUE(todo.contains("Linea 0001: SALON"));
}

// Three lines whose accessory costs 1,125 each: every line prints 1,13, and
// the quote's row is the sum of the rows as printed, 3,39 (its own sum,
// 3,375, printed 3,38), with the groups or only the totals; in the PDF too.
TEST(CostesReagrupaCentimos, ElDocumentoSumaLasFilasComoSeImprimen)
{
    CarpetaPrograma p;
    std::vector<LineaInterna> lineas(3);
    for (int n = 0; n < 3; ++n) {
        lineas[std::size_t(n)].Linea = n + 1;
        lineas[std::size_t(n)].Accesorios = {Accesorio("BIS-PR", 1, 1.125, 0, Demo::kReagrupaPortes)};
    }
    CabeceraInterna d;
    d.Numero = "2026/00088";
    GuardaDocumento(p, d, lineas);
    for (const bool soloTotales : {false, true}) {
        SCOPED_TRACE(soloTotales);
        Form f;
        f.FParametros = parametros();
        f.FParametros.SoloTotales = soloTotales;
        Genera(f, dd_Presupuestos);
        QStringList r;
        for (const QVariantMap& m : Filas(f.TmpLineas))
            r << m["LINEA"].toString() + u' ' + m["IMPORTET"].toString();
        EXPECT_EQ(r, soloTotales ? QStringList{"ZZZZ 3,39"}
                                 : QStringList({"0001 1,13", "0002 1,13", "0003 1,13", "ZZZZ 3,39"}));
    }
    ASSERT_TRUE(DiarioPresupuestos_Impreso_CostesReagrupa::Imprimir(parametros(), Pdf(), dd_Presupuestos));
    const QStringList texto =
        LineasTexto(talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00088 CostesPorReagrupamiento.pdf"));
    const QString todo = texto.join(u'\n');
    EXPECT_EQ(todo.count(QStringLiteral("1,13")), 6) << todo.toStdString();   // three rows, three totals
    EXPECT_EQ(todo.count(QStringLiteral("3,39")), 2) << todo.toStdString();   // the quote's row and total
    EXPECT_FALSE(todo.contains(QStringLiteral("3,38"))) << todo.toStdString();
}

} // namespace
