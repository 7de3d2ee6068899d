// The cut list: its rows from the stored cut lists and the lines' extra
// materials, their order, quantities, measures, end cuts, glazing bars and
// pictures; the layout of an article's rows; the entry routines.
#include "internal/InternoTestSupport.h"

#include "ControlsTestSupport.h"
#include "TestPdf.h"
#include "printouts/cutlist/DiarioPresupuestos_Impreso_Despiece.h"
#include "store/Global_Ajustes.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using Form = TDiarioPresupuestos_Impreso_Despiece_Form;
namespace Interno = talvex::DiarioPresupuestos_Impreso_Interno;

TDiarioPresupuestos_Impreso_Despiece_Parametros parametros(TDatosDiario Diario = dd_Presupuestos)
{
    TDiarioPresupuestos_Impreso_Despiece_Parametros p;
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(p, Diario);
    return p;
}

// Quote 2026/00080:
//   0001 x 3 "COCINA": PR60-M 1500 x 2 cut 45/45 and 1500 x 2 cut 45/90 (one
//        row of 12, the first one's picture), PR60-M 900 x 1 cut 0/45; BIS-PR
//        4; glass 4-16-4 536 x 1080 x 2 with glazing bar BARRO 1h 2v; box
//        CAJ180 1230 x 180
//   0002 x 1: PR60-M 1500 x 2 cut 45/45 (a row of its own)
//   0003 materials x 2: profile PR60-J 3 of 2,5 m; glass 4-16-4 1 of
//        0,0625 x 0,1875 m (62 x 188 mm, halves to even); JUN-INT 2 of 1,5 m
//        (6 units)
//   0004 concept; 0005 x 1 not to calculate, with PR60-M 2000
class Despiece : public ::testing::Test {
protected:
    void SetUp() override
    {
        LineaInterna l1;
        l1.Linea = 1;
        l1.Cantidad = 3;
        l1.Referencia = "COCINA";
        l1.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2), Perfil("PR60-M", dpc45, dpc90, 1500, 2),
                       Perfil("PR60-M", dpc0, dpc45, 900, 1)};
        l1.Accesorios = {Accesorio("BIS-PR", 4)};
        l1.Paneles = {Vidrio("4-16-4", 536, 1080, 2, 0, "BARRO", 1, 2)};
        l1.Cajones = {Cajon("CAJ180", 1230, 180, 1)};
        LineaInterna l2;
        l2.Linea = 2;
        l2.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2)};
        LineaInterna l3;
        l3.Linea = 3;
        l3.Tipo = dtlMateriales;
        l3.Cantidad = 2;
        l3.Extras = {{dmetPerfil, "PR60-J", 3, 2.5}, {dmetVidrio, "4-16-4", 1, 0.0625, 0.1875},
                     {dmetAccesorio, "JUN-INT", 2, 1.5}};
        LineaInterna l4;
        l4.Linea = 4;
        l4.Tipo = dtlConcepto;
        LineaInterna l5;
        l5.Linea = 5;
        l5.NoCalcular = true;
        l5.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 2000, 2)};
        CabeceraInterna d;
        d.Numero = "2026/00080";
        GuardaDocumento(p, d, {l1, l2, l3, l4, l5});
    }

    // The rows as "line code length height quantity", in the dataset's order.
    static QStringList resumen(Form& f)
    {
        QStringList r;
        for (const QVariantMap& m : Filas(f.TmpLineas))
            r << QStringLiteral("%1 %2 %3 %4 %5 [%6]")
                     .arg(m["LINEA"].toInt())
                     .arg(m["CODIGO"].toString(), m["LARGO"].toString(), m["ALTO"].toString(),
                          m["CANTIDAD"].toString(), m["ACABADO"].toString());
        return r;
    }

    CarpetaPrograma p;
};

TEST_F(Despiece, FilasPorArticuloYLinea)
{
    Form f;
    f.FParametros = parametros();
    Genera(f, dd_Presupuestos);
    // Grouped by kind, then code, finish and measures as texts ("1.500"
    // before "900"), the line last.  Nothing of the concept or of the line
    // not to calculate.
    EXPECT_EQ(resumen(f), QStringList({
                              "3 PR60-J 2.500 0 6      [BL]",
                              "1 PR60-M 1.500 0 12      [BL]",
                              "2 PR60-M 1.500 0 2      [BL]",
                              "1 PR60-M 900 0 3      [BL]",
                              "1 BIS-PR 0 0 12      [BL]",
                              "3 JUN-INT 0 0 6      [BL]",
                              "1 4-16-4 536 1.080 6      []",
                              "3 4-16-4 62 188 2      []",
                              "1 CAJ180 1.230 180 3      []",
                          }))
        << resumen(f).join("\n").toStdString();
}

TEST_F(Despiece, CamposDeLasFilas)
{
    Form f;
    f.FParametros = parametros();
    Genera(f, dd_Presupuestos);
    const std::vector<QVariantMap> filas = Filas(f.TmpLineas);
    auto fila = [&](const char* codigo, int linea) {
        for (const QVariantMap& m : filas)
            if (m["CODIGO"] == codigo && m["LINEA"] == linea)
                return m;
        ADD_FAILURE() << codigo << " " << linea;
        return QVariantMap();
    };
    const QVariantMap marco = fila("PR60-M", 1);
    EXPECT_EQ(marco["LINEAYREFE"], "0001: COCINA");
    EXPECT_EQ(marco["CASO"], "1");
    EXPECT_EQ(marco["TIPOART"], "PER");
    EXPECT_FALSE(marco["NOMBRE"].toString().isEmpty());
    // The picture of the piece first in the stored cut list (the pieces
    // differ only in their cuts).
    TEstructura e;
    e.DesPerfiles().Add(Perfil("PR60-M", dpc45, dpc45, 1500, 2), false);
    e.DesPerfiles().Add(Perfil("PR60-M", dpc45, dpc90, 1500, 2), false);
    const TEstructuraDesPerfil& primera = *e.DesPerfiles().Items(0);
    EXPECT_EQ(marco["CORTES"].toByteArray(),
              Interno::ImagenCortesBmp(Interno::IndiceImagenCortes(primera.CorteI, primera.CorteD)));
    // 900 cut 0º at its right and 45º at its left: picture 2.
    for (const QVariantMap& m : filas) {
        if (m["LARGO"] == "900") {
            EXPECT_EQ(m["CORTES"].toByteArray(), Interno::ImagenCortesBmp(2));
        }
    }
    // An extra profile always has square ends.
    EXPECT_EQ(fila("PR60-J", 3)["CORTES"].toByteArray(), Interno::ImagenCortesBmp(0));
    EXPECT_EQ(fila("PR60-J", 3)["LINEAYREFE"], "0003");
    // The glass of the structure shows its glazing bars; the extra glass none.
    const QVariantMap vidrio = fila("4-16-4", 1);
    EXPECT_EQ(vidrio["BARCODIGO"], "BARRO");
    EXPECT_EQ(vidrio["BARACABADO"], "BL");
    EXPECT_EQ(vidrio["BARHOR"], "1h");
    EXPECT_EQ(vidrio["BARVER"], "2v");
    EXPECT_TRUE(vidrio["CORTES"].toByteArray().isEmpty());
    EXPECT_EQ(fila("4-16-4", 3)["BARCODIGO"], "");
    EXPECT_FALSE(fila("BIS-PR", 1)["IMAGENHAY"].toBool());
    EXPECT_FALSE(f.HayDesgloseOfe);
}

// On the page: the glazing bars under their glass only; the measures by
// kind (no height for a profile, neither for an accessory).
TEST_F(Despiece, FilaDeBarrotillosYMedidas)
{
    Form f;
    f.FParametros = parametros();
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
    EXPECT_EQ(t.count("BARRO"), 1) << t.join(" | ").toStdString();
    EXPECT_EQ(t.count("1h"), 1);
    EXPECT_EQ(t.count("2v"), 1);
    EXPECT_EQ(t.count("0h"), 0);   // the extra glass has none
    EXPECT_EQ(t.count("1.080"), 1);
    EXPECT_EQ(t.count("188"), 1);
    EXPECT_EQ(t.count("180"), 1);   // the box's height
    EXPECT_EQ(t.count("0"), 0);     // no profile's or accessory's height or length
}

// Only the kinds chosen.
TEST_F(Despiece, SoloLosElementosElegidos)
{
    Form f;
    f.FParametros = parametros();
    f.FParametros.QueElementos.Clear();
    f.FParametros.QueElementos.Include(deqe_Vidrios);
    f.FParametros.QueElementos.Include(deqe_Accesorios);
    Genera(f, dd_Presupuestos);
    EXPECT_EQ(resumen(f), QStringList({"1 BIS-PR 0 0 12      [BL]", "3 JUN-INT 0 0 6      [BL]",
                                       "1 4-16-4 536 1.080 6      []", "3 4-16-4 62 188 2      []"}));
}

// The accessories split against the offers only when asked and when the
// document calculates them: 12 hinges against 10 units left of a pack
// offer give 10 "(*)" and 2 alone; the notice under the accessories.
TEST(DespieceOfertas, DesgloseSegunDocumentoYOpcion)
{
    CarpetaPrograma p;
    const struct {
        TDatosDptOfertas_Que Tipo;
        bool Desglosar;
        QStringList Accesorios;
    } casos[] = {
        {ddoqCalcularlas, true, {"PACK-BIS(*) 10", "BIS-PR 2"}},
        {ddoqCalcularlas, false, {"BIS-PR 12"}},
        {ddoqNoIncluir, true, {"BIS-PR 12"}},
    };
    int n = 90;
    for (const auto& c : casos) {
        CabeceraInterna d;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        d.OfertasTipo = c.Tipo;
        d.Ofertas = {Oferta("PACK-BIS", "BL", 1, 25, "BIS-PR", 10, 3)};
        LineaInterna l;
        l.Cantidad = 3;
        l.Accesorios = {Accesorio("BIS-PR", 4)};
        GuardaDocumento(p, d, {l});
        Form f;
        f.FParametros = parametros();
        f.FParametros.DesglosarOfertas = c.Desglosar;
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        QStringList accesorios;
        bool sobra = false;
        for (const auto& m : f.FLista) {
            if (m.Caso == "2")
                accesorios << QStringLiteral("%1 %2").arg(m.Codigo).arg(m.Cantidad);
            sobra |= m.Caso == "6";
        }
        SCOPED_TRACE(d.Numero.toStdString());
        EXPECT_EQ(accesorios, c.Accesorios);
        const bool desglose = c.Accesorios.size() == 2;
        EXPECT_EQ(f.HayDesgloseOfe, desglose);
        // The offer is left over unless the lines took all it covers.
        EXPECT_EQ(sobra, !desglose);
        const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
        EXPECT_EQ(t.join(u' ').contains("(*)  Los accesorios marcados"), desglose);
        EXPECT_EQ(t.join(u' ').contains("hay que repartir las unidades"), !desglose);
        if (!desglose) {
            EXPECT_TRUE(t.contains("ACCESORIOS EN OFERTAS POR PACK"));
            EXPECT_TRUE(t.contains("10xBIS-PR"));
        }
    }
}

// Pictures: a profile's on its article's first row only, 50 units high;
// with "Solo perfiles" none for accessories.
TEST(DespieceImagenes, SoloEnLaPrimeraFilaDelArticulo)
{
    CarpetaPrograma p;
    // A picture for PR60-M and BIS-PR.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    for (auto [tabla, campo, codigo] : {std::tuple{&p.D.Perfiles, "DIBBMP", "PR60-M"},
                                        std::tuple{&p.D.Accesori, "IMG", "BIS-PR"}}) {
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(tabla, "COD", QString(codigo).leftJustified(13)));
        tabla->Edit();
        tabla->FieldByName(campo)->SetAsBytes(png);
        tabla->Post();
    }
    CabeceraInterna d;
    LineaInterna l1, l2;
    l1.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2)};
    l1.Accesorios = {Accesorio("BIS-PR", 4)};
    l2.Linea = 2;
    l2.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2)};
    GuardaDocumento(p, d, {l1, l2});
    for (const bool soloPer : {true, false}) {
        Form f;
        f.FParametros = parametros();
        f.FParametros.Imagenes = true;
        f.FParametros.ImagenesSoloPer = soloPer;
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        QStringList conImagen;
        for (const QVariantMap& m : Filas(f.TmpLineas))
            if (m["IMAGENHAY"].toBool())
                conImagen << m["CODIGO"].toString() + "/" + m["LINEA"].toString();
        EXPECT_EQ(conImagen, soloPer ? QStringList({"PR60-M/1", "PR60-M/2"})
                                     : QStringList({"PR60-M/1", "PR60-M/2", "BIS-PR/1"}));
        // On the page: the code once per article, its picture on that row
        // only, the row then 50 high.
        const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
        EXPECT_EQ(Textos(pagina, "PR60-M").size(), 1u);
        int imagenes = 0;
        for (const report::TPrimitive& i : pagina.Items)
            if (i.Image && i.Rect.height() > 40)
                ++imagenes;
        EXPECT_EQ(imagenes, soloPer ? 1 : 2);
        EXPECT_NE(Texto(pagina, "Imagen"), nullptr);
    }
}

// Without pictures the picture column is left out and the description is
// wider.
TEST(DespieceImagenes, SinImagenesSinColumna)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    LineaInterna l;
    l.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2)};
    GuardaDocumento(p, d, {l});
    Form f;
    f.FParametros = parametros();
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
    EXPECT_EQ(Texto(pagina, "Imagen"), nullptr);
    const report::TPrimitive* titulo = Texto(pagina, QString::fromUtf8("Descripción"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_NEAR(titulo->Rect.width(), 268, 0.01);
}

// Quotes and orders only; rights 9 and 15; the file's name.
TEST(DespieceImprimir, DiariosPermisosYFichero)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Diario = dd_Pedidos;
    LineaInterna l;
    l.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2)};
    GuardaDocumento(p, d, {l});
    talvex::test::DialogScope dialogos;
    // A delivery note: nothing to do.
    EXPECT_TRUE(DiarioPresupuestos_Impreso_Despiece::Imprimir(parametros(dd_Albaranes), Pdf(), dd_Albaranes));
    EXPECT_TRUE(DiarioPresupuestos_Impreso_Despiece::Imprimir(parametros(dd_Pedidos), Pdf(), dd_Pedidos));
    const QStringList texto = LineasTexto(talvex_test::PdfText(p.Listados() + "/Pedido 2026_00060 Despiece.pdf"));
    EXPECT_TRUE(texto.join(u' ').contains("Pedido - Despiece")) << texto.join("\n").toStdString();
    EXPECT_TRUE(texto.join(u' ').contains("PERFILES"));
    QString permisos(256, QLatin1Char('S'));
    permisos[15] = u'N';
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    EXPECT_FALSE(DiarioPresupuestos_Impreso_Despiece::Imprimir(parametros(dd_Pedidos), Pdf(), dd_Pedidos));
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QString::fromUtf8("No tiene permiso para la operación.")});
}

// An error while building (here the lines' table gone) is shown once and
// the printout gives false.
TEST(DespieceImprimir, ErrorMostradoUnaVez)
{
    CarpetaPrograma p;
    GuardaDocumento(p, CabeceraInterna{}, {LineaInterna{}});
    talvex::test::DialogScope dialogos;
    db::TApolloTable* lineas = Global::Diario_TablaLineasAux(dd_Presupuestos);
    lineas->Close();
    EXPECT_FALSE(DiarioPresupuestos_Impreso_Despiece::Imprimir(parametros(), Pdf(), dd_Presupuestos));
    lineas->Open();
    ASSERT_EQ(dialogos.Reporter->messages.size(), 1);
    EXPECT_TRUE(dialogos.Reporter->messages[0].contains(QStringLiteral("está cerrada")));
    EXPECT_TRUE(QDir(p.Listados()).entryList(QDir::Files).isEmpty());
}

// A structure that cannot be read shows the reader's message (if any) and
// gives no rows; the line's extra materials still count.
TEST(DespieceImprimir, EstructuraIlegible)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    LineaInterna l;
    l.Perfiles = {Perfil("PR60-M", dpc45, dpc45, 1500, 2)};
    l.Extras = {{dmetPerfil, "PR60-J", 1, 2}};
    GuardaDocumento(p, d, {l});
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(d.Numero, 0, 1, dd_Presupuestos)));
    lin->Edit();
    lin->FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(QByteArrayLiteral("no es una estructura"));
    lin->Post();
    talvex::test::DialogScope dialogos;
    Form f;
    f.FParametros = parametros();
    Genera(f, dd_Presupuestos);
    ASSERT_EQ(f.FLista.size(), 1u);
    EXPECT_EQ(f.FLista[0].Codigo, "PR60-J");
}

} // namespace
