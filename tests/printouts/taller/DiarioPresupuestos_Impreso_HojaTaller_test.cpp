// The workshop sheet: the lines taken, their data and drawings, the
// components' rows, the layout (groups, notices, pictures, a line per page,
// the column titles on every page), the entry routines, and the demo check
// read back from the PDF.
#include "taller/TallerTestSupport.h"

#include "ControlsTestSupport.h"
#include "TestPdf.h"
#include "TestRender.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller.h"
#include "report/ReportRender.h"
#include "store/Datos_Configuracion.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using Form = TDiarioPresupuestos_Impreso_HojaTaller_Form;
namespace HojaTaller = talvex::DiarioPresupuestos_Impreso_HojaTaller;

TDiarioPresupuestos_Impreso_HojaTaller_Parametros parametros(TDatosDiario Diario = dd_Presupuestos)
{
    TDiarioPresupuestos_Impreso_HojaTaller_Parametros p;
    HojaTaller::Parametros_Init(p, Diario);
    return p;
}

// The rows of the components, each as "line group kind code [finish]
// quantity length height cuts position pack".
QStringList componentes(Form& f)
{
    f.TmpComponentes.SetMasterSource(nullptr);
    QStringList r;
    for (const QVariantMap& m : Filas(f.TmpComponentes))
        r << QStringLiteral("%1 %2 %3 %4 [%5] %6 %7/%8 %9 %10 %11")
                 .arg(m["LINEA"].toString(), m["CASO"].toString(), m["TIPOART"].toString(), m["CODIGO"].toString(),
                      m["ACABADO"].toString(), m["CANTIDAD"].toString(), m["LARGO"].toString(), m["ALTO"].toString())
                 .arg(m["CORTESVAL"].toInt())
                 .arg(m["POSICION"].toString(), m["PACK"].toString())
                 .trimmed();
    f.TmpComponentes.SetMasterSource(&f.TmpLineas_DS);
    return r;
}

QStringList lineas(Form& f)
{
    QStringList r;
    for (const QVariantMap& m : Filas(f.TmpLineas))
        r << m["LINEA"].toString();
    return r;
}

TEST(HojaTallerTextos, TextoDelAcabado)
{
    CarpetaPrograma p;
    EXPECT_EQ(HojaTaller::TextoAcabado("BL", ""), "BL - Lacado blanco");
    EXPECT_EQ(HojaTaller::TextoAcabado(" BL ", " MATE "), "BL - Lacado blanco (MATE)");
    EXPECT_EQ(HojaTaller::TextoAcabado("  ", "MATE"), "");
    EXPECT_EQ(HojaTaller::TextoAcabado("ZZ", ""), "ZZ - ");
}

// Quote 2026/00070, its offers calculated (a pack of 10 BIS-PR):
//   0001 structure x 2,5 (2 windows) "COCINA": PR60-M 1500 x 2 and 900 x 2
//        (45º both ends), BIS-PR 2, glass 4-16-4 536 x 1080 with glazing
//        bar BARRO 1h 2v, box CAJ180 1230 x 180; extra PR60-J 1 of 1,2 m
//   0002 materials x 1: extra JUN-INT 3, free material LIBRE 2 of 0,5 m
//   0003 concept; 0004 structure not to calculate
class HojaTallerDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        LineaInterna l1;
        l1.Linea = 1;
        l1.Cantidad = 2.5;
        l1.Referencia = "COCINA";
        l1.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2), Perfil("PR60-M", dpc45, dpc45, 900, 2)};
        l1.Accesorios = {Accesorio("BIS-PR", 2)};
        l1.Paneles = {Vidrio("4-16-4", 536, 1080, 1, 0, "BARRO", 1, 2)};
        l1.Cajones = {Cajon("CAJ180", 1230, 180, 1)};
        l1.Extras = {{dmetPerfil, "PR60-J", 1, 1.2}};
        LineaInterna l2;
        l2.Linea = 2;
        l2.Tipo = dtlMateriales;
        l2.Extras = {{dmetAccesorio, "JUN-INT", 3, 1}, {dmetMaterialLibre, "LIBRE", 2, 0.5}};
        LineaInterna l3;
        l3.Linea = 3;
        l3.Tipo = dtlConcepto;
        LineaInterna l4;
        l4.Linea = 4;
        l4.NoCalcular = true;
        l4.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 2000, 2)};
        d.Numero = "2026/00070";
        d.OfertasTipo = ddoqCalcularlas;
        d.Ofertas = {Oferta("PACK-BIS", "BL", 1, 25, "BIS-PR", 10, 3)};
        GuardaDocumento(p, d, {l1, l2, l3, l4});
    }

    std::unique_ptr<Form> genera(const std::function<void(TDiarioPresupuestos_Impreso_HojaTaller_Parametros&)>& Cambia = {})
    {
        auto f = std::make_unique<Form>();
        f->FParametros = parametros();
        if (Cambia)
            Cambia(f->FParametros);
        Genera(*f, dd_Presupuestos);
        return f;
    }

    std::unique_ptr<Form> prepara(const std::function<void(TDiarioPresupuestos_Impreso_HojaTaller_Parametros&)>& Cambia = {})
    {
        auto f = std::make_unique<Form>();
        f->FParametros = parametros();
        if (Cambia)
            Cambia(f->FParametros);
        f->PonDiario(dd_Presupuestos);
        EXPECT_TRUE(f->Prepara());
        return f;
    }

    static QStringList pagina(Form& f, int i) { return TextosDe(f.Report.PreparedPages().Page(i)); }

    CarpetaPrograma p;
    CabeceraInterna d;
};

// The structure and materials lines to calculate, then the offers: the
// rows ordered by their texts (a length of "1.500" before "900"), each
// quantity per window times the line's windows (2,5 counts 2).
TEST_F(HojaTallerDatos, LineasYComponentes)
{
    auto f = genera();
    EXPECT_EQ(lineas(*f), QStringList({"0001", "0002", "ZZZZ"}));
    EXPECT_EQ(componentes(*f), QStringList({
                                   "0001 1 PER PR60-J [BL] 1*2=2 1.200/ 0",
                                   "0001 1 PER PR60-M [BL] 2*2=4 1.500/ 3",
                                   "0001 1 PER PR60-M [BL] 2*2=4 900/ 3",
                                   "0001 2 ACC BIS-PR [BL] 2*2=4 / -1",
                                   "0001 3 VID 4-16-4 [] 1*2=2 536/1.080 -1",
                                   "0001 4 CAJ CAJ180 [] 1*2=2 1.230/180 -1",
                                   "0002 2 ACC JUN-INT [BL] 3 / -1",
                                   "0002 5 MAT LIBRE [BL] 2 500/ -1",
                                   "ZZZZ 6 ACC PACK-BIS [BL] 1 / -1  10xBIS-PR",
                               }))
        << componentes(*f).join("\n").toStdString();
    EXPECT_FALSE(f->HayDesgloseOfe);

    const std::vector<QVariantMap> l = Filas(f->TmpLineas);
    EXPECT_EQ(l[0]["REFERENCIA"], "COCINA");
    EXPECT_EQ(l[0]["TIPO"], int(dtlNormal));
    EXPECT_EQ(l[0]["CANTIDAD"], "2,50");
    EXPECT_EQ(l[0]["ANCHO"], "");
    EXPECT_EQ(l[0]["DESCRIPCIO"], QString::fromUtf8("Línea de prueba"));
    EXPECT_EQ(l[1]["TIPO"], int(dtlMateriales));
    EXPECT_TRUE(l[1]["DIBUJO"].toByteArray().isEmpty());
    EXPECT_EQ(l[2]["TIPO"], 0);
    EXPECT_EQ(l[2]["CANTIDAD"], "1");

    // The glass's glazing bars, the end-cut picture of a piece, the names.
    f->TmpComponentes.SetMasterSource(nullptr);
    for (const QVariantMap& m : Filas(f->TmpComponentes)) {
        if (m["CODIGO"] == "4-16-4") {
            EXPECT_EQ(m["BARCODIGO"], "BARRO");
            EXPECT_EQ(m["BARACABADO"], "BL");
            EXPECT_EQ(m["BARHOR"], "1h");
            EXPECT_EQ(m["BARVER"], "2v");
        } else {
            EXPECT_EQ(m["BARHOR"], "0h");
        }
        if (m["CODIGO"] == "PR60-M") {
            EXPECT_EQ(m["CORTES"].toByteArray(), DiarioPresupuestos_Impreso_Interno::ImagenCortesBmp(3));
        }
        if (m["TIPOART"] == "ACC") {
            EXPECT_TRUE(m["CORTES"].toByteArray().isEmpty());
        }
        EXPECT_FALSE(m["IMAGENHAY"].toBool());
    }
    EXPECT_EQ(Filas(f->TmpComponentes)[1]["NOMBRE"], "Marco PR60");
}

// With the split the hinges come from the pack (4 of its 10): the rest of
// the pack, 6 of 10, is 0,6 packs.
TEST_F(HojaTallerDatos, AccesoriosDeLaOferta)
{
    auto f = genera([](auto& P) { P.DesglosarOfertas = true; });
    EXPECT_TRUE(f->HayDesgloseOfe);
    const QStringList c = componentes(*f);
    EXPECT_TRUE(c.contains("0001 2 ACC PACK-BIS(*) [BL] 2*2=4 / -1  10xBIS-PR")) << c.join("\n").toStdString();
    EXPECT_FALSE(c.filter("BIS-PR [BL]").size());
    EXPECT_TRUE(c.contains("ZZZZ 6 ACC PACK-BIS [BL] 0,600 / -1  10xBIS-PR"));
    EXPECT_EQ(f->Report.Variables().Value("HayDesgloseOfe"), true);
}

// One line only: its entry and the offers' (with accessories chosen); a
// line that is not a structure or materials line, or is not to calculate,
// gives the offers alone.
TEST_F(HojaTallerDatos, UnaSolaLinea)
{
    const struct {
        int Linea;
        bool Accesorios;
        QStringList Lineas;
    } casos[] = {
        {2, true, {"0002", "ZZZZ"}},
        {1, true, {"0001", "ZZZZ"}},
        {3, true, {"ZZZZ"}},
        {4, true, {"ZZZZ"}},
        {3, false, {}},
        {-1, false, {"0001", "0002"}},
    };
    for (const auto& c : casos) {
        auto f = genera([&](auto& P) {
            P.Linea = c.Linea;
            if (!c.Accesorios)
                P.QueElementos.Exclude(deqe_Accesorios);
        });
        EXPECT_EQ(lineas(*f), c.Lineas) << c.Linea << " " << c.Accesorios;
    }
}

// A structure that cannot be read: the line prints without its structure's
// components and without drawing, its extra materials still there, and no
// message.
TEST_F(HojaTallerDatos, EstructuraIlegible)
{
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(d.Numero, 0, 1, dd_Presupuestos)));
    lin->Edit();
    lin->FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(QByteArrayLiteral("no es una estructura"));
    lin->Post();
    talvex::test::DialogScope dialogos;
    auto f = genera([](auto& P) { P.Linea = 1; });
    EXPECT_EQ(componentes(*f), QStringList({"0001 1 PER PR60-J [BL] 1*2=2 1.200/ 0",
                                            "ZZZZ 6 ACC PACK-BIS [BL] 1 / -1  10xBIS-PR"}));
    EXPECT_TRUE(Filas(f->TmpLineas)[0]["DIBUJO"].toByteArray().isEmpty());
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join("\n").toStdString();
}

// A line per page (the default): the lines on pages 1 to 3, each page with
// the components' titles; the group titles once per line and kind; the
// first pack notice only when the split took from a pack, the second
// under the offers left over.  Without it all on one page.
TEST_F(HojaTallerDatos, PaginasGruposYAvisos)
{
    for (const bool desglose : {false, true}) {
        SCOPED_TRACE(desglose);
        auto f = prepara([&](auto& P) { P.DesglosarOfertas = desglose; });
        ASSERT_EQ(f->Report.PreparedPages().Count(), 3);
        const QStringList p1 = pagina(*f, 0), p2 = pagina(*f, 1), p3 = pagina(*f, 2);
        for (const QStringList& t : {p1, p2, p3}) {
            EXPECT_EQ(t.count(QString::fromUtf8("Artículo")), 1);
            EXPECT_EQ(t.count("Cortes"), 1);
        }
        EXPECT_TRUE(p1.contains("COCINA"));
        for (const char* grupo : {"PERFILES", "ACCESORIOS", "VIDRIOS/PANELES", "CAJONES"})
            EXPECT_EQ(p1.count(grupo), 1) << grupo;
        EXPECT_EQ(p2.count("ACCESORIOS"), 1);
        EXPECT_EQ(p2.count("MATERIALES LIBRES"), 1);
        EXPECT_EQ(p2.count("PERFILES"), 0);
        EXPECT_EQ(p3.count("ACCESORIOS EN OFERTAS POR PACK"), 1);
        EXPECT_TRUE(p3.contains("ZZZZ"));
        EXPECT_TRUE(p3.contains("10xBIS-PR"));
        auto aviso1 = [](const QStringList& t) { return t.join(u' ').contains("(*)  Los accesorios marcados"); };
        EXPECT_EQ(aviso1(p1), desglose);
        EXPECT_EQ(aviso1(p2), desglose);
        EXPECT_FALSE(aviso1(p3));
        EXPECT_TRUE(p3.join(u' ').contains("Nota: En los accesorios que vienen en packs"));
        EXPECT_FALSE(p1.join(u' ').contains("Nota: En los accesorios"));
        // The glazing bars under the glass.
        EXPECT_TRUE(p1.contains("1h") && p1.contains("2v"));
        // The line's data under its labels.
        const int linea = int(p1.indexOf("Linea:"));
        ASSERT_GE(linea, 0);
        EXPECT_EQ(p1.at(linea + 1), "0001");
        EXPECT_EQ(p1.at(p1.indexOf("Cantidad:") + 1), "2,50");
    }
    // Without: the second line follows the first on page 1, the offers on
    // page 2 (three line boxes of 244 do not fit one page).
    auto seguidas = prepara([](auto& P) { P.LineaXPagina = false; });
    ASSERT_EQ(seguidas->Report.PreparedPages().Count(), 2);
    EXPECT_TRUE(pagina(*seguidas, 0).contains("0002"));
    EXPECT_EQ(pagina(*seguidas, 0).count(QString::fromUtf8("Artículo")), 2);
}

// A line whose components run onto a second page: the column titles again
// at its top, under the page header; the group title is not repeated.
TEST(HojaTallerPaginas, TitulosDeColumnaEnCadaPagina)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    LineaInterna l;
    l.Tipo = dtlMateriales;
    for (int i = 1; i <= 45; ++i)
        l.Extras.push_back({dmetPerfil, "PR60-J", 1, i / 10.0});
    GuardaDocumento(p, d, {l});
    Form f;
    f.FParametros = parametros();
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    ASSERT_EQ(f.Report.PreparedPages().Count(), 2);
    const report::TPreparedPage& p2 = f.Report.PreparedPages().Page(1);
    const report::TPrimitive* titulo = Texto(p2, QString::fromUtf8("Artículo"));
    ASSERT_NE(titulo, nullptr);
    // The page header is 120 high; the titles' band starts there, the
    // titles 8 below.
    EXPECT_NEAR(titulo->Rect.top(), kArriba + 120 + 8, 1e-6);
    EXPECT_EQ(TextosDe(p2).count("PERFILES"), 0);
    EXPECT_EQ(TextosDe(p2).count("PR60-J"), 45 - TextosDe(f.Report.PreparedPages().Page(0)).count("PR60-J"));
}

// Pictures: profiles with their drawing (the demo's PR60 profiles have
// one) on a row 50 high, accessories without ("Solo perfiles"); without
// pictures no picture column and a wider description.
TEST_F(HojaTallerDatos, Imagenes)
{
    auto f = prepara([](auto& P) {
        P.Imagenes = true;
        P.LineaXPagina = false;
    });
    f->TmpComponentes.SetMasterSource(nullptr);
    QStringList conImagen;
    for (const QVariantMap& m : Filas(f->TmpComponentes))
        if (m["IMAGENHAY"].toBool())
            conImagen << m["CODIGO"].toString();
    f->TmpComponentes.SetMasterSource(&f->TmpLineas_DS);
    EXPECT_EQ(conImagen, QStringList({"PR60-J", "PR60-M", "PR60-M"}));
    const report::TPreparedPage& pag = f->Report.PreparedPages().Page(0);
    EXPECT_NE(Texto(pag, "Imagen"), nullptr);
    // The PR60-M rows 50 apart; the hinge row 50 below the last of them,
    // the glass row 20 below the hinges.
    const auto filas = Textos(pag, "PR60-M");
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_NEAR(filas[1]->Rect.top() - filas[0]->Rect.top(), 50, 1e-6);
    const report::TPrimitive* bisagras = Texto(pag, "BIS-PR");
    ASSERT_NE(bisagras, nullptr);
    EXPECT_NEAR(bisagras->Rect.top() - filas[1]->Rect.top(), 50 + 26, 1e-6);   // the group title between
    int imagenes = 0;
    for (const report::TPrimitive& i : pag.Items)
        if (i.Image && i.Rect.height() > 40 && i.Rect.height() < 50)
            ++imagenes;
    EXPECT_EQ(imagenes, 3);

    auto sin = prepara([](auto& P) { P.LineaXPagina = false; });
    const report::TPreparedPage& pag2 = sin->Report.PreparedPages().Page(0);
    EXPECT_EQ(Texto(pag2, "Imagen"), nullptr);
    const report::TPrimitive* titulo = Texto(pag2, QString::fromUtf8("Descripción"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_NEAR(titulo->Rect.width(), 256, 1e-6);
}

// Quotes and orders only; rights 9 and 15 to print; the file's name.
TEST_F(HojaTallerDatos, DiariosPermisosYFichero)
{
    talvex::test::DialogScope dialogos;
    EXPECT_FALSE(parametros(dd_Albaranes).Si);
    auto P = parametros(dd_Presupuestos);
    EXPECT_TRUE(HojaTaller::Imprimir(P, Pdf(), dd_Albaranes));
    EXPECT_FALSE(HojaTaller::Opciones(P, dd_Albaranes));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(QDir(p.Listados()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(HojaTaller::Imprimir(P, Pdf(), dd_Presupuestos));
    const QString texto = talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00070 HojaTaller.pdf");
    EXPECT_TRUE(texto.contains("Presupuesto - Hoja de taller")) << texto.toStdString();
    QString permisos(256, QLatin1Char('S'));
    permisos[15] = u'N';
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    EXPECT_FALSE(HojaTaller::Imprimir(P, Pdf(), dd_Presupuestos));
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QString::fromUtf8("No tiene permiso para la operación.")});
}

// The drawing: a vector picture with the dimension lines of the level
// chosen; with PrintBmp a bitmap of the sheet's size (2000 x 1000), a third
// of each side for a colour export to a file.
TEST(HojaTallerDibujo, VectorOBitmapConCotas)
{
    PresupuestoTaller p;
    auto dibujo = [&](TDatosEstructura_QueCotas Cotas, GlobalFastReport::TFR_Parametros FR) {
        Form f;
        f.FParametros = parametros();
        f.FParametros.Cotas = Cotas;
        Genera(f, dd_Presupuestos, FR);
        return Filas(f.TmpLineas).at(0)["DIBUJO"].toByteArray();
    };
    const QByteArray sin = dibujo(deqc_Ninguna, Pdf(dic_Color));
    const QByteArray muchas = dibujo(deqc_Muchas, Pdf(dic_Color));
    EXPECT_TRUE(sin.startsWith("QPIC"));
    EXPECT_TRUE(muchas.startsWith("QPIC"));
    EXPECT_GT(muchas.size(), sin.size());

    auto& c = talvex::Datos_Configuracion::Configuracion;
    const bool antes = c->PrintBmp;
    c->PrintBmp = true;
    c->PrintBmp_HojaTaller_W = 2000;
    c->PrintBmp_HojaTaller_H = 1000;
    GlobalFastReport::TFR_Parametros pantalla = Pdf(dic_Color);
    pantalla.Destino = GlobalFastReport::FR_Destino_Pantalla;
    const struct {
        GlobalFastReport::TFR_Parametros FR;
        QSize Tamanyo;
    } casos[] = {{Pdf(dic_Color), {666, 333}}, {Pdf(dic_BN), {2000, 1000}}, {pantalla, {2000, 1000}}};
    for (const auto& k : casos) {
        QImage img;
        ASSERT_TRUE(img.loadFromData(dibujo(deqc_Pocas, k.FR)));
        EXPECT_EQ(img.size(), k.Tamanyo);
    }
    c->PrintBmp = antes;
}

// The demo check: quote 2026/00091, V1H-PR60 x 2 and COR2H-CR70 x 1.
//   V1H-PR60, 700 x 1000, 2 windows: the frame PR60-M mitred (45º both
//     ends, picture 3) on its sides, 1000 on the left and right (V) and 700
//     at the top and bottom (H), 2 of each a window: "2*2=4"; two hinges on
//     the hinge side: BIS-PR "2*2=4"; one handle: MAN-PR "1*2=2".
//   COR2H-CR70, 1600 x 1200, 1 window: CR70-M 1.600 (H) and 1.200 (V), 2
//     of each: "2"; two wheels under each of the two sashes: RUEDA "4".
TEST(HojaTallerDemo, PresupuestoCalculadoAPdf)
{
    PresupuestoTaller p;
    talvex::test::DialogScope dialogos;
    ASSERT_TRUE(HojaTaller::Imprimir(parametros(), Pdf(), dd_Presupuestos));
    const QString pdf = p.Listados() + "/Presupuesto 2026_00091 HojaTaller.pdf";
    const QStringList t = LineasTexto(talvex_test::PdfText(pdf));
    const QString todo = t.join(u'\n');
    auto fila = [&](const char* patron) {
        return !t.filter(QRegularExpression(QString::fromUtf8(patron))).isEmpty();
    };
    EXPECT_TRUE(todo.contains("Presupuesto - Hoja de taller"));
    EXPECT_TRUE(fila("^PR60-M BL Marco PR60 2\\*2=4 1\\.000 V$")) << todo.toStdString();
    EXPECT_TRUE(fila("^PR60-M BL Marco PR60 2\\*2=4 700 H$"));
    EXPECT_TRUE(fila("^BIS-PR BL .* 2\\*2=4$"));
    EXPECT_TRUE(fila("^MAN-PR BL .* 1\\*2=2$"));
    EXPECT_TRUE(fila("^CR70-M BL Marco corredera CR70 2 1\\.600 H$"));
    EXPECT_TRUE(fila("^CR70-M BL Marco corredera CR70 2 1\\.200 V$"));
    EXPECT_TRUE(fila("^RUEDA BL .* 4$"));
    EXPECT_TRUE(todo.contains("DORMITORIO"));
    EXPECT_TRUE(todo.contains("BL - Lacado blanco"));
    // One line a page, no offers.
    EXPECT_EQ(talvex_test::PdfPageSizes(pdf).size(), 2);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join("\n").toStdString();

    Form f;
    f.FParametros = parametros();
    f.PonParametrosFR(Pdf());
    f.PonDiario(dd_Presupuestos);
    f.Report.SetNow(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    ASSERT_TRUE(f.Prepara());
    report::TRenderer r;
    EXPECT_TRUE(talvex_test::RenderMatches(r.RenderImage(f.Report.PreparedPages().Page(0), 80), "hoja_taller_demo",
                                           {48, 800}));
}

} // namespace
