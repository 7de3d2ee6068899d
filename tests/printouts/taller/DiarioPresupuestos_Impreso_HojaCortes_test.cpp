// The cut sheet: the groups of the stored optimisation's bars, the rows and
// their offcuts, the headings, the order by name or code, the totals (per
// group only under two rows or more, for the sheet over every page), an
// empty or unreadable optimisation, the rows' height, the entry routine,
// and the demo check read back from the PDF.
#include "taller/TallerTestSupport.h"

#include "ControlsTestSupport.h"
#include "TestPdf.h"
#include "TestRender.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaCortes.h"
#include "report/ReportRender.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_HojaCortes;
using Form = TDiarioPresupuestos_Impreso_HojaCortes_Form;

TDiarioPresupuestos_Impreso_HojaCortes_Parametros parametros(TDatosDiario Diario = dd_Presupuestos)
{
    TDiarioPresupuestos_Impreso_HojaCortes_Parametros p;
    DiarioPresupuestos_Impreso_HojaCortes::Parametros_Init(p, Diario);
    return p;
}

// Bars equal in profile, finish, sub-finish, length, trim and kerf make one
// group (its count the sum of their units); a difference in any of them
// another, numbered in order of creation.
TEST(HojaCortesGrupos, UnGrupoPorPerfilAcabadoMedidaYCortes)
{
    const std::vector<BarraPrueba> barras = {
        {.Unidades = 2},
        {.DescCab = 12},                            // only the trim differs
        {.Unidades = 3},
        {.Medida = 6000, .Pieza = 1400},            // 4 x 1400 fit where 4 x 1525 would not
        {.DescCor = 5},
        {.Perfil = Demo::kHojaPR},
        {.Acabado = Demo::kAcabadoNegro},
        {.Subacabado = QStringLiteral("MATE")},
    };
    TDatos_Optimizacion o;
    o.LoadFrom_Bytes(OptimizacionDe(barras));
    std::vector<int> grupoDeBarra;
    const std::vector<TGrupoBarras> g = AgrupaBarras(o, grupoDeBarra);
    ASSERT_EQ(g.size(), 7u);
    EXPECT_EQ(grupoDeBarra, (std::vector<int>{0, 1, 0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g[0].IdPerfil, "00000");
    EXPECT_EQ(g[0].Unidades, 5);
    EXPECT_EQ(g[1].IdPerfil, "00001");
    EXPECT_EQ(g[1].MedidaDescCab, 12);
    EXPECT_EQ(g[2].Medida, 6000);
    EXPECT_EQ(g[3].MedidaDescCor, 5);
    EXPECT_EQ(g[4].Perfil, Demo::kHojaPR);
    EXPECT_EQ(g[5].Acabado, Demo::kAcabadoNegro);
    EXPECT_EQ(g[6].Subacabado, "MATE");
    EXPECT_EQ(g[6].IdPerfil, "00006");
}

TEST(HojaCortesGrupos, RestoDeCadaBarra)
{
    const struct {
        int Medida, Sob, Libre;
        int Usado, Resto;
        double Porcentaje;
    } casos[] = {
        // 24 of trims and kerfs and 376 free: 400 of 6500 is 6,15 %.
        {6500, 24, 376, 6100, 400, 400 * 100.0 / 6500},
        {6000, 20, 0, 5980, 20, 20 * 100.0 / 6000},
        {6000, 0, 0, 6000, 0, 0},
        // A bar of no length: no percentage.
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        TDatos_Optimizacion_Barra b;
        b.Medida = c.Medida;
        b.MedidaSob = c.Sob;
        b.MedidaLibre = c.Libre;
        const TResto r = RestoDeBarra(b);
        EXPECT_EQ(r.Usado, c.Usado) << c.Medida;
        EXPECT_EQ(r.Resto, c.Resto) << c.Medida;
        EXPECT_DOUBLE_EQ(r.Porcentaje, c.Porcentaje) << c.Medida;
    }
}

class HojaCortes : public ::testing::Test {
protected:
    // A document (2026/00060, 00061 …) with the bars given.
    void documento(const std::vector<BarraPrueba>& Barras, TDatosDiario Diario = dd_Presupuestos)
    {
        CabeceraInterna d;
        d.Diario = Diario;
        d.Numero = QStringLiteral("2026/%1").arg(FNumero++, 5, 10, QLatin1Char('0'));
        GuardaDocumento(p, d, {});
        GuardaOptimizacion(Diario, OptimizacionDe(Barras));
    }

    // The texts of every page, one list per page.
    static std::vector<QStringList> paginas(Form& f)
    {
        std::vector<QStringList> r;
        const report::TPreparedPages& pp = f.Report.PreparedPages();
        for (int i = 0; i < pp.Count(); ++i)
            r.push_back(TextosDe(pp.Page(i)));
        return r;
    }

    CarpetaPrograma p;
    int FNumero = 60;
};

// The rows and headings: per bar its count, offcut and percentage (two
// decimals, a whole one without); per group its profile and finish (names
// from the catalogue, the sub-finish in brackets), the bar count and
// measures, and the profile's drawing when it has one.
TEST_F(HojaCortes, FilasYCabecerasDeGrupo)
{
    documento({
        {.Sob = 24, .Libre = 476, .Unidades = 3},                       // 500: 7,69 %
        {.Subacabado = QStringLiteral(" MATE "), .Sob = 20, .Libre = 630},  // 650: 10 %
        {.Sob = 24, .Libre = 76, .Unidades = 1},                        // 100: 1,54 %
    });
    Form f;
    f.FParametros = parametros();
    Genera(f, dd_Presupuestos);
    f.TmpBarras.SetMasterSource(nullptr);   // every bar, not the first group's
    const std::vector<QVariantMap> barras = Filas(f.TmpBarras);
    ASSERT_EQ(barras.size(), 3u);
    // In the order of the groups (by name: both are PR60-M) and of the bars.
    EXPECT_EQ(barras[0]["IDPERFIL"], "00000");
    EXPECT_EQ(barras[0]["IDBARRA"], "00000");
    EXPECT_EQ(barras[0]["CANTIDAD"], 3);
    EXPECT_EQ(barras[0]["MEDIDA"], 6500);
    EXPECT_EQ(barras[0]["USADO"], 6000);
    EXPECT_EQ(barras[0]["RESTO"], 500);
    EXPECT_EQ(barras[0]["CANTIDAD_T"], "3");
    EXPECT_EQ(barras[0]["RESTO_T"], "500");
    EXPECT_EQ(barras[0]["PTJDPT_T"], "7,69");
    EXPECT_EQ(barras[1]["IDBARRA"], "00002");
    EXPECT_EQ(barras[1]["PTJDPT_T"], "1,54");
    EXPECT_EQ(barras[2]["IDPERFIL"], "00001");
    EXPECT_EQ(barras[2]["PTJDPT_T"], "10");
    // The bar's picture: 6500 mm at 3 mm a pixel.
    QImage dibujo;
    ASSERT_TRUE(dibujo.loadFromData(barras[0]["IMAGEN"].toByteArray()));
    EXPECT_EQ(dibujo.width(), 6500 / 3);

    const std::vector<QVariantMap> perfiles = Filas(f.TmpPerfiles);
    ASSERT_EQ(perfiles.size(), 2u);
    EXPECT_EQ(perfiles[0]["CODIGO"], Demo::kMarcoPR);
    EXPECT_EQ(perfiles[0]["NOMBRE"], "Marco PR60");
    EXPECT_EQ(perfiles[0]["TXTPERFIL"], "Perfil <b>PR60-M: Marco PR60</b>    Acabado BL: Lacado blanco");
    EXPECT_EQ(perfiles[1]["TXTPERFIL"], "Perfil <b>PR60-M: Marco PR60</b>    Acabado BL: Lacado blanco (MATE)");
    EXPECT_EQ(perfiles[0]["TXTDATOS"], "4 barras de 6.500 mm.  (Descabezado= 10 , Sierra= 4)");
    // The demo's PR60 profiles carry their drawing.
    EXPECT_FALSE(perfiles[0]["IMAGEN"].toByteArray().isEmpty());
    EXPECT_FALSE(f.TrozosIncluyenLinea);
    EXPECT_EQ(f.Report.Variables().Value("TrozosIncluyenLinea"), false);
}

// A profile's data goes into a marked-up heading: a code or a name with
// "<" prints as typed.  A profile not in the catalogue prints without name
// or drawing.
TEST_F(HojaCortes, PerfilDesconocidoYTextoEscapado)
{
    documento({{.Perfil = QStringLiteral("X<b>1")}});
    Form f;
    f.FParametros = parametros();
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const QVariantMap g = Filas(f.TmpPerfiles).at(0);
    EXPECT_EQ(g["TXTPERFIL"].toString(), "Perfil <b>X&lt;b&gt;1: </b>    Acabado BL: Lacado blanco");
    EXPECT_TRUE(g["IMAGEN"].toByteArray().isEmpty());
    EXPECT_TRUE(TextosDe(f.Report.PreparedPages().Page(0)).join(u'|').contains("Perfil X<b>1: "));
}

// By name (the default) or by code: the sliding frame CR70-M ("Marco
// corredera CR70") comes before the sash PR60-H ("Hoja PR60") by code,
// after it by name.  Within a group the bars keep their order.
TEST_F(HojaCortes, OrdenPorNombreOPorCodigo)
{
    documento({{.Perfil = Demo::kMarcoCR, .Medida = 6000, .Pieza = 1400},
               {.Perfil = Demo::kHojaPR},
               {.Perfil = Demo::kMarcoCR, .Medida = 6000, .Unidades = 2, .Pieza = 1400}});
    for (const bool porCodigo : {false, true}) {
        Form f;
        f.FParametros = parametros();
        f.FParametros.PorCodigo = porCodigo;
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        QStringList orden;
        for (const QVariantMap& m : Filas(f.TmpPerfiles))
            orden << m["CODIGO"].toString();
        EXPECT_EQ(orden, porCodigo ? QStringList({"CR70-M", "PR60-H"}) : QStringList({"PR60-H", "CR70-M"}));
        // The rows as printed, under their heading.
        QStringList filas;
        for (const QString& t : TextosDe(f.Report.PreparedPages().Page(0)))
            if (t.startsWith("Perfil ") || t == "1" || t == "2")
                filas << t.section(':', 0, 0);
        EXPECT_EQ(filas, porCodigo ? QStringList({"Perfil CR70-M", "1", "2", "Perfil PR60-H", "1"})
                                   : QStringList({"Perfil PR60-H", "1", "Perfil CR70-M", "1", "2"}));
    }
}

// Totals weighted by the rows' counts: a group of one row prints no
// "Total perfil"; the sheet's total once, at the end.  PR60-M: 3 bars of
// 500 mm offcut and 1 of 100 = 1.600 of 4 × 6.500 = 26.000, 6,15 %; CR70-M
// alone: 1 of 400.  Sheet: 2.000 of 32.000, 6,25 %.
TEST_F(HojaCortes, TotalesPorGrupoYDelListado)
{
    documento({{.Sob = 24, .Libre = 476, .Unidades = 3},
               {.Sob = 24, .Libre = 76},
               {.Perfil = Demo::kMarcoCR, .Medida = 6000, .Sob = 20, .Libre = 380, .Pieza = 1400}});
    Form f;
    f.FParametros = parametros();
    f.FParametros.PorCodigo = true;
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    ASSERT_EQ(f.Report.PreparedPages().Count(), 1);
    const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
    EXPECT_EQ(t.count("Total perfil:"), 1);
    EXPECT_EQ(t.count("Total listado:"), 1);
    const int perfil = int(t.indexOf("Total perfil:"));
    EXPECT_EQ(t.mid(perfil, 3), QStringList({"Total perfil:", "1.600", "6,15"}));
    const int listado = int(t.indexOf("Total listado:"));
    EXPECT_EQ(t.mid(listado), QStringList({"Total listado:", "2.000", "6,25"}));
    // By code the single CR70-M row comes first, PR60-M's total last.
    EXPECT_EQ(t.mid(listado - 3, 3), QStringList({"Total perfil:", "1.600", "6,15"}));
    const int cr70 = int(t.indexOf(QRegularExpression("Perfil CR70-M.*")));
    ASSERT_GE(cr70, 0) << t.join("|").toStdString();
    EXPECT_EQ(t.mid(cr70 + 4, 4), QStringList({"1", "400", "6,67", QString::fromUtf8("Perfil PR60-M: Marco PR60    Acabado BL: Lacado blanco")}))
        << t.join("|").toStdString();
}

// Over three pages the totals count every row once: 90 rows of PR60-M (2
// bars each of 300 mm offcut) = 54.000 of 90 × 2 × 6.500 = 1.170.000,
// 4,62 %; with a row of PR60-H of 1.000 (first by name, "Hoja PR60") the
// sheet holds 55.000 of 1.176.500, 4,67 %.  A reset at each page would
// keep only the last page's rows.
TEST_F(HojaCortes, TotalesSobreTresPaginas)
{
    std::vector<BarraPrueba> barras(90, BarraPrueba{.Sob = 24, .Libre = 276, .Unidades = 2});
    barras.push_back({.Perfil = Demo::kHojaPR, .Sob = 24, .Libre = 976});
    documento(barras);
    Form f;
    f.FParametros = parametros();
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const std::vector<QStringList> pp = paginas(f);
    ASSERT_EQ(pp.size(), 3u);
    // The group of PR60-M runs over the three pages; its total on the last.
    EXPECT_TRUE(pp[0].join(u'|').contains("Perfil PR60-M"));
    EXPECT_TRUE(pp[1].count("300") > 10);
    const QStringList& ultima = pp[2];
    const int perfil = int(ultima.indexOf("Total perfil:"));
    ASSERT_GE(perfil, 0);
    EXPECT_EQ(ultima.mid(perfil, 3), QStringList({"Total perfil:", "54.000", "4,62"}));
    const int listado = int(ultima.indexOf("Total listado:"));
    EXPECT_EQ(ultima.mid(listado), QStringList({"Total listado:", "55.000", "4,67"}));
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(pp[size_t(i)].contains("Total listado:")) << i;
    // Every page has the header with the page count.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pp[size_t(i)].contains(QStringLiteral("Página %1/3").arg(i + 1))) << i;
}

// No optimisation, an empty one or one that cannot be read: the header and
// an empty sheet total; no message.
TEST_F(HojaCortes, SinOptimizacion)
{
    talvex::test::DialogScope dialogos;
    for (const QByteArray& blob : {QByteArray(), QByteArrayLiteral("no es una optimización"),
                                   TDatos_Optimizacion().SaveTo_Bytes()}) {
        documento({});
        GuardaOptimizacion(dd_Presupuestos, blob);
        Form f;
        f.FParametros = parametros();
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        EXPECT_EQ(f.TmpPerfiles.RecordCount(), 0);
        EXPECT_EQ(f.TmpBarras.RecordCount(), 0);
        const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
        EXPECT_TRUE(t.contains("Presupuesto - Hoja de cortes"));
        // Zero totals print blank.
        EXPECT_EQ(t.mid(t.indexOf("Total listado:")), QStringList{"Total listado:"});
        EXPECT_EQ(f.Report.PreparedPages().Count(), 1);
    }
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join("\n").toStdString();
}

// One cut anywhere carrying its line makes every bar row 40 high (its
// views 36), else 24 (20).
TEST_F(HojaCortes, AltoDeLasFilasConLineaDeOrigen)
{
    for (const bool linea : {false, true}) {
        documento({{.Unidades = 2}, {.Origen = linea ? QStringLiteral("0001") : QString()}});
        Form f;
        f.FParametros = parametros();
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        EXPECT_EQ(f.TrozosIncluyenLinea, linea);
        const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
        const report::TPrimitive* dos = Texto(pagina, "2");
        const report::TPrimitive* uno = Texto(pagina, "1");
        ASSERT_TRUE(dos && uno);
        EXPECT_NEAR(uno->Rect.top() - dos->Rect.top(), linea ? 40 : 24, 1e-6);
        EXPECT_NEAR(dos->Rect.height(), linea ? 36 : 20, 1e-6);
    }
}

// Quotes and orders only; rights 9 and 15; the file's name.
TEST_F(HojaCortes, DiariosPermisosYFichero)
{
    documento({{}}, dd_Pedidos);
    talvex::test::DialogScope dialogos;
    EXPECT_FALSE(parametros(dd_Albaranes).Si);
    EXPECT_FALSE(parametros(dd_Facturas).Si);
    EXPECT_TRUE(parametros(dd_Pedidos).Si);
    TDiarioPresupuestos_Impreso_HojaCortes_Parametros albaran = parametros(dd_Pedidos);
    EXPECT_TRUE(DiarioPresupuestos_Impreso_HojaCortes::Imprimir(albaran, Pdf(), dd_Albaranes));
    EXPECT_TRUE(QDir(p.Listados()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(DiarioPresupuestos_Impreso_HojaCortes::Imprimir(parametros(dd_Pedidos), Pdf(), dd_Pedidos));
    const QString texto = talvex_test::PdfText(p.Listados() + "/Pedido 2026_00060 HojaCortes.pdf");
    EXPECT_TRUE(texto.contains("Pedido - Hoja de cortes")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Total listado:"));
    QString permisos(256, QLatin1Char('S'));
    permisos[15] = u'N';
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    EXPECT_FALSE(DiarioPresupuestos_Impreso_HojaCortes::Imprimir(parametros(dd_Pedidos), Pdf(), dd_Pedidos));
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QString::fromUtf8("No tiene permiso para la operación.")});
}

// The demo check: quote 2026/00091, V1H-PR60 x 2 and COR2H-CR70 x 1,
// calculated (level 1).  The frames' pieces, 45º at both ends:
//   V1H-PR60 (700 x 1000): 2 of 1000 and 2 of 700 a window, 2 windows:
//     PR60-M 4 x 1000 + 4 x 700 = 6.800 mm on bars of 6.500, trim 10 at
//     each end and kerf 4: 6.480 usable, a bar holding n pieces needs
//     their length + 4 (n - 1).  The longest first: 4 × 1000 + 3 × 700 =
//     6.100 + 6 × 4 = 6.124 fits, the fourth 700 would reach 6.828: bar 1
//     offcut 6.500 - 6.100 = 400 (6,15 %); bar 2 holds one 700: offcut
//     5.800 (89,23 %).  Two bars is the least for 6.800 mm, so level 1
//     keeps them.  PR60-M: 6.200 of 13.000, 47,69 %.
//   COR2H-CR70 (1600 x 1200): CR70-M 2 x 1600 + 2 x 1200 = 5.600 + 3 × 4 =
//     5.612 on a bar of 6.000 (5.980 usable): one bar, offcut 400 (6,67 %),
//     a single row, no "Total perfil".
TEST(HojaCortesDemo, PresupuestoCalculadoAPdf)
{
    PresupuestoTaller p;
    talvex::test::DialogScope dialogos;
    TDiarioPresupuestos_Impreso_HojaCortes_Parametros P = parametros();
    P.PorCodigo = true;
    ASSERT_TRUE(DiarioPresupuestos_Impreso_HojaCortes::Imprimir(P, Pdf(), dd_Presupuestos));
    const QString pdf = p.Listados() + "/Presupuesto 2026_00091 HojaCortes.pdf";
    const QStringList t = LineasTexto(talvex_test::PdfText(pdf));
    const QString todo = t.join(u'\n');
    EXPECT_TRUE(todo.contains("Presupuesto - Hoja de cortes"));
    EXPECT_TRUE(todo.contains("Perfil PR60-M: Marco PR60 Acabado BL: Lacado blanco"));
    EXPECT_TRUE(todo.contains("2 barras de 6.500 mm. (Descabezado= 10 , Sierra= 4)"));
    EXPECT_TRUE(todo.contains("Perfil CR70-M: Marco corredera CR70 Acabado BL: Lacado blanco"));
    EXPECT_TRUE(todo.contains("1 barras de 6.000 mm. (Descabezado= 10 , Sierra= 4)"));
    // The frames' bar rows, the PR60-M total, the sheet's total over every
    // profile of the quote (its sashes and beads too).
    EXPECT_TRUE(t.contains("1 400 6,15")) << todo.toStdString();
    EXPECT_TRUE(t.contains("1 5.800 89,23"));
    EXPECT_TRUE(t.contains("1 400 6,67"));
    const QStringList totales = t.filter("Total perfil:");
    EXPECT_TRUE(totales.contains("Total perfil: 6.200 47,69")) << totales.join("\n").toStdString();
    EXPECT_EQ(t.filter("Total listado:").size(), 1);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join("\n").toStdString();

    // Page 1 against its control image.
    Form f;
    f.FParametros = P;
    f.PonParametrosFR(Pdf());
    f.PonDiario(dd_Presupuestos);
    f.Report.SetNow(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    ASSERT_TRUE(f.Prepara());
    report::TRenderer r;
    EXPECT_TRUE(talvex_test::RenderMatches(r.RenderImage(f.Report.PreparedPages().Page(0), 80), "hoja_cortes_demo",
                                           {48, 800}));
}

} // namespace
