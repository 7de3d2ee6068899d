// The internal printouts' shared header and closing block: the header
// record's fields, the cost summary, the box's reflow over the fields
// present, the notes of page 1, the column titles on every page, the closing
// block at the foot of the last page; the group titles and the end-cut
// pictures.
#include "InternoTestSupport.h"

#include "TestPdf.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "store/Global_Ajustes.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_Interno;
using namespace talvex::DiarioPresupuestos_Impreso_Interno_Pagina;

// --- The cost summary -------------------------------------------------------------

class TextoTotalesTest : public ::testing::Test {
protected:
    using K = TDatos_DiarioCostesEImportesCabecera;
    TextoTotalesTest() { paleta = talvex::DiarioPresupuestos_Impreso::PaletaDe(dic_Gris); }
    TPaleta paleta;
    Fuentes f{dic_Gris};
};

// Material 10 + 100,5 + 20 (prefabricated, profiles, accessories); trims and
// offers 1 + 2; labour 10 + 5; concepts 7: cost 155,5, profit 46,65 (30 %),
// amount of the lines 202,15.
TEST_F(TextoTotalesTest, OchoPiezasConSusDecimales)
{
    K c;
    c.FCoste[catPrP] = 10;
    c.FCoste[catPer] = 100.5;
    c.FCoste[catAcc] = 20;
    c.FCoste[catDpO] = 1;
    c.FCoste[catOfV] = 2;
    c.FCoste[catEla] = 10;
    c.FCoste[catCol] = 5;
    c.FCoste[catCoV] = 7;
    c.FCoste[K::kTotal] = 155.5;
    c.FBeneficio[K::kTotal] = 46.65;
    c.FPtjBen[K::kTotal] = 30;
    c.FImporte[K::kTotal] = 202.15;
    EXPECT_EQ(TextoTotales(paleta, c),
              f.L("COSTES: material ", "130,500") + f.L(" + despunte ", "3,000") +
                  f.L(" + mano de obra ", "15,000") + f.L(" + conceptos ", "7,000") + f.L(" = COSTE ", "155,500") +
                  f.L(" + BENEFICIO ", "46,650", " (30,00%)") + f.L(" = IMPORTE LINEAS ", "202,150"));

    // An amount not calculated shows between the profit and the amount.
    c.FImporte[catNoC] = 1234.5;
    c.FImporte[K::kTotal] = 1436.65;
    const QString t = TextoTotales(paleta, c);
    EXPECT_TRUE(t.contains(f.L(" + BENEFICIO ", "46,650", " (30,00%)") + f.L(" + IMPORTE NO CALCULADO ", "1.234,500") +
                           f.L(" = IMPORTE LINEAS ", "1.436,650")))
        << t.toStdString();
}

// Zero amounts keep their pieces, with three decimals.
TEST_F(TextoTotalesTest, CerosConTresDecimales)
{
    const QString t = TextoTotales(paleta, K{});
    EXPECT_EQ(t, f.L("COSTES: material ", "0,000") + f.L(" + despunte ", "0,000") + f.L(" + mano de obra ", "0,000") +
                     f.L(" + conceptos ", "0,000") + f.L(" = COSTE ", "0,000") +
                     f.L(" + BENEFICIO ", "0,000", " (0,00%)") + f.L(" = IMPORTE LINEAS ", "0,000"));
}

// --- The header box -------------------------------------------------------------------

// Number 0..100, date 100..200, expected date 200..300, customer 300..648,
// priority 648..699,21; operator 0..128, user 128..228, remarks 228..699,21.
TEST(InternoPagina, CajaDeCabeceraSegunLosCampos)
{
    const struct {
        bool Prevista, Prioridad, Operario, Usuario;
        double ClienteLeft, ClienteWidth;
        bool MarcoDerecho;
        double UsuarioLeft, ObservaLeft, ObservaWidth;
    } casos[] = {
        {true, true, true, true, 300, 348, true, 128, 228, 471.21},
        {false, true, true, true, 200, 448, true, 128, 228, 471.21},      // 100 left, 100 wider
        {true, false, true, true, 300, 399.21, false, 128, 228, 471.21},  // 51,21 wider, no rule
        {false, false, true, true, 200, 499.21, false, 128, 228, 471.21},
        {true, true, false, true, 300, 348, true, 0, 100, 599.21},        // user and remarks 128 left
        {true, true, true, false, 300, 348, true, 128, 128, 571.21},      // remarks 100 left
        {false, false, false, false, 200, 499.21, false, 0, 0, 699.21},
    };
    for (const auto& c : casos) {
        const TCajaCabecera k = CajaCabecera(c.Prevista, c.Prioridad, c.Operario, c.Usuario);
        SCOPED_TRACE(testing::Message() << c.Prevista << c.Prioridad << c.Operario << c.Usuario);
        EXPECT_DOUBLE_EQ(k.ClienteLeft, c.ClienteLeft);
        EXPECT_NEAR(k.ClienteWidth, c.ClienteWidth, 1e-9);
        EXPECT_EQ(k.ClienteMarcoDerecho, c.MarcoDerecho);
        EXPECT_DOUBLE_EQ(k.UsuarioLeft, c.UsuarioLeft);
        EXPECT_DOUBLE_EQ(k.ObservaLeft, c.ObservaLeft);
        EXPECT_NEAR(k.ObservaWidth, c.ObservaWidth, 1e-9);
        // The customer always ends at the priority or at the edge.
        EXPECT_NEAR(k.ClienteLeft + k.ClienteWidth, c.Prioridad ? 648 : kAncho, 1e-9);
        EXPECT_NEAR(k.ObservaLeft + k.ObservaWidth, kAncho, 1e-9);
    }
}

// The same on the printed page: the labels where the reflow puts them, the
// absent ones left out.
TEST(InternoPagina, CajaImpresa)
{
    const struct {
        bool Prevista, Prioridad, Operario, VariosUsuarios;
    } casos[] = {{true, true, true, true}, {false, false, false, false}, {false, true, false, true}};
    CarpetaPrograma p;
    int n = 60;
    for (const auto& c : casos) {
        CabeceraInterna d;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        if (c.Prevista)
            d.FechaPrev = QDate(2026, 4, 1);
        d.Prioridad = c.Prioridad ? dpdAlta : dpdUnknow;
        d.Operario = c.Operario ? Demo::kOperarioOficial : QString();
        d.Observac = QStringLiteral("Entregar por la tarde");
        GuardaDocumento(p, d, {});
        Global::Glo_VariosUsuarios = c.VariosUsuarios;
        InternoPrueba f;
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
        SCOPED_TRACE(d.Numero.toStdString());
        const TCajaCabecera k = CajaCabecera(c.Prevista, c.Prioridad, c.Operario, c.VariosUsuarios);
        auto izquierda = [&](const QString& texto) {
            const report::TPrimitive* t = Texto(pagina, texto);
            return t ? t->Rect.left() - kIzquierda - 4 : -1;
        };
        EXPECT_NEAR(izquierda("Cliente"), k.ClienteLeft, 0.01);
        EXPECT_NEAR(izquierda(QString::fromUtf8("María López García")), k.ClienteLeft, 0.01);
        EXPECT_NEAR(izquierda("Observaciones"), k.ObservaLeft, 0.01);
        EXPECT_NEAR(izquierda("Entregar por la tarde"), k.ObservaLeft, 0.01);
        EXPECT_EQ(izquierda("Fecha prevista") >= 0, c.Prevista);
        EXPECT_EQ(izquierda("01/04/2026") >= 0, c.Prevista);
        EXPECT_EQ(izquierda("Prioridad") >= 0, c.Prioridad);
        EXPECT_EQ(izquierda("Operario") >= 0, c.Operario);
        if (c.VariosUsuarios) {
            EXPECT_NEAR(izquierda("Usuario"), k.UsuarioLeft, 0.01);
        } else {
            EXPECT_LT(izquierda("Usuario"), 0);
        }
    }
    Global::Glo_VariosUsuarios = false;
}

// --- The header record --------------------------------------------------------------

TEST(InternoCabecera, CamposDelDocumento)
{
    CarpetaPrograma p;
    Demo::EditaConfiguracion(p.D, [](GeneralApollo::TApolloTable2& t) {
        t.FieldByName("MENSPEDINL")->SetAsBoolean(true);
        t.FieldByName("MENSPEDINT")->SetAsString(QStringLiteral("Mensaje interno"));
        t.FieldByName("MENSPEDEXL")->SetAsBoolean(true);
        t.FieldByName("MENSPEDEXT")->SetAsString(QStringLiteral("Mensaje al cliente"));
    });
    CabeceraInterna d;
    d.Diario = dd_Pedidos;
    d.FechaPrev = QDate(2026, 4, 1);
    d.Prioridad = dpdAlta;
    d.Operario = Demo::kOperarioOficial;
    d.Observac = QStringLiteral("  Entregar por la tarde  ");
    d.Importes[catCoV] = 1000;
    d.Costes[catCoV] = 800;
    d.Descuento = 100;
    d.Retencion = 1;
    GuardaDocumento(p, d, {});
    InternoPrueba f;
    Genera(f, dd_Pedidos);
    db::TClientDataSet& c = f.TmpCabeceras;
    ASSERT_EQ(c.FieldCount(), 23);
    EXPECT_EQ(Campo(c, "CABNOMEMPR"), QString::fromUtf8("Carpintería Demo, S.L."));
    EXPECT_EQ(Campo(c, "CABCLIENTE"), QString::fromUtf8("María López García"));
    EXPECT_EQ(Campo(c, "CABNUMERO"), QStringLiteral("2026/00060"));
    EXPECT_EQ(Campo(c, "CABFECHA"), QStringLiteral("02/03/2026"));
    EXPECT_EQ(Campo(c, "CABFECHAPR"), QStringLiteral("01/04/2026"));
    EXPECT_EQ(Campo(c, "CABABONO"), QString());   // orders have no credit notes
    EXPECT_EQ(Campo(c, "CABPRIORID"), QStringLiteral("Alta"));
    EXPECT_TRUE(Campo(c, "CABOPERARI").startsWith(QString::fromUtf8("Manuel Romero Díaz")));
    EXPECT_EQ(Campo(c, "CABOPERARI").size(), 20);   // cut to its field
    EXPECT_EQ(Campo(c, "CABOBSERVA"), QStringLiteral("Entregar por la tarde"));
    // 1.000 less 100: base 900, VAT 189, withholding 9, total 1.080; the
    // discount taken off with its sign, as the offers print it.
    EXPECT_EQ(Campo(c, "PIEIMPLINE"), QStringLiteral("1.000,00"));
    EXPECT_EQ(Campo(c, "PIEIMPDTO"), QStringLiteral("-100,00"));
    EXPECT_EQ(Campo(c, "PIEIMPBASE"), QStringLiteral("900,00"));
    EXPECT_EQ(Campo(c, "PIEIMPIVA"), QStringLiteral("189,00"));
    EXPECT_EQ(Campo(c, "PIEPTJIVA"), QStringLiteral("21%"));
    EXPECT_EQ(Campo(c, "PIEIMPRETE"), QStringLiteral("-9,00"));
    EXPECT_EQ(Campo(c, "PIEPTJRETE"), QStringLiteral("1%"));
    EXPECT_EQ(Campo(c, "PIEIMPTOTA"), QString::fromUtf8("1.080,00 €"));
    // The internal message, not the customer's.
    EXPECT_EQ(Campo(c, "PIEMENSAJE"), QStringLiteral("Mensaje interno"));
    EXPECT_TRUE(Campo(c, "PIETOTALES").contains(QStringLiteral("1.000,000")));
}

// A discount of 100 %: the base and the total print their 0,00, not blanks
// beside the discount that took them there.
TEST(InternoCabecera, BaseYTotalCeroConDescuentoTotal)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Importes[catCoV] = 500;
    d.Descuento = 500;
    d.PtjDto = 100;
    GuardaDocumento(p, d, {});
    InternoPrueba f;
    Genera(f, dd_Presupuestos);
    db::TClientDataSet& c = f.TmpCabeceras;
    EXPECT_EQ(Campo(c, "PIEIMPLINE"), QStringLiteral("500,00"));
    EXPECT_EQ(Campo(c, "PIEIMPDTO"), QStringLiteral("-500,00"));
    EXPECT_EQ(Campo(c, "PIEPTJDTO"), QStringLiteral("-100%"));
    EXPECT_EQ(Campo(c, "PIEIMPBASE"), QStringLiteral("0,00"));
    EXPECT_EQ(Campo(c, "PIEIMPTOTA"), QString::fromUtf8("0,00 €"));
}

// A credit note among the delivery notes prints "ABONO" in the amount row;
// a delivery note has neither expected date nor priority.
TEST(InternoCabecera, AbonoDeAlbaran)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Diario = dd_Albaranes;
    d.Abono = true;
    d.Importes[catCoV] = 100;
    GuardaDocumento(p, d, {});
    InternoPrueba f;
    f.PonDiario(dd_Albaranes);
    ASSERT_TRUE(f.Prepara());
    EXPECT_EQ(Campo(f.TmpCabeceras, "CABABONO"), QStringLiteral("ABONO"));
    const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
    EXPECT_TRUE(t.contains("ABONO")) << t.join(" | ").toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Albarán - Despiece")));
    EXPECT_FALSE(t.contains("Fecha prevista"));
    EXPECT_FALSE(t.contains("Prioridad"));
}

// A document without expected date, priority, operator, discount or
// withholding leaves those fields empty, and the closing block prints
// neither discount, base nor withholding.
TEST(InternoCabecera, CamposVaciosYPieSinDescuento)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Importes[catCoV] = 100;
    GuardaDocumento(p, d, {});
    InternoPrueba f;
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    db::TClientDataSet& c = f.TmpCabeceras;
    for (const char* campo : {"CABFECHAPR", "CABABONO", "CABPRIORID", "CABOPERARI", "PIEIMPDTO", "PIEIMPRETE",
                              "PIEPTJSDTO", "PIEMENSAJE"})
        EXPECT_EQ(Campo(c, campo), QString()) << campo;
    const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
    EXPECT_TRUE(t.contains("Lineas")) << t.join(" | ").toStdString();
    EXPECT_TRUE(t.contains("+ IVA 21%"));
    EXPECT_TRUE(t.contains(QString::fromUtf8("121,00 €")));
    for (const char* ausente : {"- Dcto.", "= Base imponible", "+ Ret.", "ABONO", "Desglose descuentos"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(ausente))) << ausente;
}

// The discount breakdown shows only where the printout asks for it.
TEST(InternoCabecera, DesgloseDeDescuentosSegunElImpreso)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Importes[catCoV] = 200;
    d.Descuento = 20;
    d.ModoDto = dpdqcVariosVisibles;
    d.PtjDto = 10;
    GuardaDocumento(p, d, {});
    for (const bool desglosar : {true, false}) {
        InternoPrueba f;
        f.Desglosar = desglosar;
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        ASSERT_FALSE(Campo(f.TmpCabeceras, "PIEPTJSDTO").isEmpty());
        const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
        EXPECT_EQ(t.contains("Desglose descuentos"), desglosar);
        EXPECT_TRUE(t.contains("= Base imponible"));
        EXPECT_TRUE(t.contains("180,00"));
    }
}

// --- The page -------------------------------------------------------------------------

// The notes under the header of page 1 only, the column titles on every
// page, the closing block at the foot of the last; the page text counts the
// pages.
TEST(InternoPagina, NotasColumnasYPieEnVariasPaginas)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Notas = QStringLiteral("{\\rtf1\\ansi Notas internas del documento\\par}");
    d.Importes[catCoV] = 100;
    GuardaDocumento(p, d, {});
    InternoPrueba f;
    f.Filas = 90;
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const report::TPreparedPages& pp = f.Report.PreparedPages();
    ASSERT_GE(pp.Count(), 2);
    for (int i = 0; i < pp.Count(); ++i) {
        const QStringList t = TextosDe(pp.Page(i));
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(t.contains(QString::fromUtf8("Artículo")));   // the column title (18, 51)
        EXPECT_TRUE(t.contains(QString::fromUtf8("Presupuesto - Despiece")));
        EXPECT_TRUE(t.contains(QString::fromUtf8("Página %1/%2").arg(i + 1).arg(pp.Count())));
        bool notas = false;
        for (const report::TPrimitive& it : pp.Page(i).Items)
            notas |= it.Rich != nullptr;
        EXPECT_EQ(notas, i == 0);
        EXPECT_EQ(Texto(pp.Page(i), "= Total") != nullptr, i == pp.Count() - 1);
    }
    // The block ends at the foot of the last page: the amounts' box 2 units
    // above the end of its band.
    double fondo = 0;
    for (const report::TPrimitive& i : pp.Page(pp.Count() - 1).Items)
        fondo = std::max(fondo, i.Rect.bottom());
    EXPECT_NEAR(fondo, kAbajo - 2, 1e-6);
}

// A document without lines prints its header and closing block; to PDF
// under the journal's word, number and version and the printout's word.
TEST(InternoPagina, SinLineasEnPdf)
{
    CarpetaPrograma p;
    CabeceraInterna d;
    d.Version = 3;
    d.Importes[catCoV] = 100;
    d.Costes[catCoV] = 80;
    GuardaDocumento(p, d, {});
    InternoPrueba f;
    f.PonParametrosFR(Pdf());
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.GeneraInforme());
    EXPECT_FALSE(f.TmpLineas.Active());
    const QStringList l = LineasTexto(talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00060_3 Prueba.pdf"));
    const QString todo = l.join(u'\n');
    EXPECT_TRUE(todo.contains(QString::fromUtf8("Página 1/1"))) << todo.toStdString();
    // The summary wraps where the page ends.
    EXPECT_TRUE(l.join(u' ').contains("COSTES: material 0,000 + despunte 0,000 + mano de obra 0,000 + conceptos 80,000 = "
                              "COSTE 80,000 + BENEFICIO 20,000 (25,00%) = IMPORTE LINEAS 100,000"));
    EXPECT_TRUE(todo.contains(QString::fromUtf8("121,00 €")));
    EXPECT_TRUE(todo.contains("2026/00060.3"));
}

// --- Groups and end cuts --------------------------------------------------------------

TEST(InternoGrupos, TituloPorCaso)
{
    const struct {
        const char* Caso;
        const char* Titulo;
    } casos[] = {{"1", "PERFILES"},
                 {"2", "ACCESORIOS"},
                 {"3", "VIDRIOS/PANELES"},
                 {"4", "CAJONES"},
                 {"5", "MATERIALES LIBRES"},
                 {"6", "ACCESORIOS EN OFERTAS POR PACK"},
                 {"0", ""},
                 {"7", ""},
                 {"12", ""},
                 {"", ""},
                 {"A", ""}};
    for (const auto& c : casos) {
        EXPECT_EQ(TextoGrupoDe(QLatin1String(c.Caso)), QLatin1String(c.Titulo)) << c.Caso;
        EXPECT_EQ(FuncionTextoGrupoDe({QLatin1String(c.Caso)}).toString(), QLatin1String(c.Titulo));
    }
}

// The nine pairs of cuts (straight cuts count as square), and a pair with
// an unknown cut.
TEST(InternoCortes, IndicePorPareja)
{
    const struct {
        TDatosPerfil_Corte I, D;
        int Indice;
    } casos[] = {
        {dpc0, dpc0, 0},     {dpc45, dpc0, 1},    {dpc0, dpc45, 2},     {dpc45, dpc45, 3},
        {dpc135, dpc135, 4}, {dpc135, dpc0, 5},   {dpc0, dpc135, 6},    {dpc45, dpc135, 7},
        {dpc135, dpc45, 8},  {dpc90, dpc9090, 0}, {dpc90, dpc45, 2},    {dpcUnknow, dpc0, -1},
        {dpc45, dpcUnknow, -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IndiceImagenCortes(c.I, c.D), c.Indice) << int(c.I) << " " << int(c.D);
}

// Each picture's four corners: an end square fills both of its corners; a
// 45º end leaves its upper corner white (the lower edge is longer), a 135º
// end its lower corner.  The left end is CorteD's, the right CorteI's.
TEST(InternoCortes, DibujoDeCadaPar)
{
    const TDatosPerfil_Corte cortes[] = {dpc0, dpc45, dpc135};
    for (TDatosPerfil_Corte i : cortes)
        for (TDatosPerfil_Corte d : cortes) {
            const int indice = IndiceImagenCortes(i, d);
            const QImage img = ImagenCortes(indice);
            ASSERT_EQ(img.size(), QSize(100, 20));
            auto lleno = [&](int x, int y) { return QColor(img.pixel(x, y)) != QColor(Qt::white); };
            SCOPED_TRACE(indice);
            EXPECT_EQ(lleno(4, 5), d != dpc45);      // upper left
            EXPECT_EQ(lleno(4, 14), d != dpc135);    // lower left
            EXPECT_EQ(lleno(95, 5), i != dpc45);     // upper right
            EXPECT_EQ(lleno(95, 14), i != dpc135);   // lower right
            EXPECT_TRUE(lleno(50, 10));              // the bar
            EXPECT_FALSE(ImagenCortesBmp(indice).isEmpty());
        }
    EXPECT_TRUE(ImagenCortes(-1).isNull());
    EXPECT_TRUE(ImagenCortes(9).isNull());
    EXPECT_TRUE(ImagenCortesBmp(9).isEmpty());
}

// Row texts: quantities, the line and reference, the article's code.
TEST(InternoFilas, Textos)
{
    EXPECT_EQ(TextoCantidad(3), QStringLiteral("3     "));
    EXPECT_EQ(TextoCantidad(2.5), QStringLiteral("2,50"));
    EXPECT_EQ(TextoCantidad(1234), QStringLiteral("1.234     "));
    EXPECT_EQ(LineaYReferencia(3, QStringLiteral("SALON")), QStringLiteral("0003: SALON"));
    EXPECT_EQ(LineaYReferencia(12, QStringLiteral("  ")), QStringLiteral("0012"));
    EXPECT_EQ(CodigoArticulo("ACC", QStringLiteral("PACK-BIS(*)")), QStringLiteral("PACK-BIS"));
    EXPECT_EQ(CodigoArticulo("PER", QStringLiteral("PR60-M ")), QStringLiteral("PR60-M"));
    EXPECT_TRUE(QuiereImagen("PER", true, true));
    EXPECT_TRUE(QuiereImagen("ACC", true, false));
    EXPECT_FALSE(QuiereImagen("ACC", true, true));
    EXPECT_FALSE(QuiereImagen("PER", false, false));
    EXPECT_FALSE(QuiereImagen("VID", true, false));
}

} // namespace
