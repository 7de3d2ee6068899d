// The supplier order's datasets: the texts of the rows (bar length, the
// discounts, the panel, glass and box texts valued and plain), the common
// discount of the closing block, and one supplier's header record and rows
// (only its items, in the report's order, the amounts of the foot).
#include "PedidoTestSupport.h"

#include "demo/Demo.h"
#include "documents/Documento_Categorias.h"
#include "foundation/general/General_Dates.h"
#include "platform/db/ClientDataSet.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor;

TEST(PedidoProveedorTextos, MedidaDeBarraYDescuentosDeFila)
{
    const struct {
        double Medida;
        const char* Texto;
    } medidas[] = {{6, ""}, {6.5, "6,50"}, {7, "7"}, {0, ""}, {5.8, "5,80"}};
    for (const auto& m : medidas)
        EXPECT_EQ(TextoMedidaBarra(m.Medida), QLatin1String(m.Texto)) << m.Medida;

    const struct {
        double Dto1, Dto2;
        const char* Texto;
    } descuentos[] = {
        {0, 0, ""},
        {10, 5, "-10-5"},
        {12, 0, "-12"},
        {0, 5, "-5"},
        {12.5, 0, "-12,50"},
        // "-12,50-10" is longer than 6: the equivalent 21,25 %.
        {12.5, 10, "-21,25"},
    };
    for (const auto& d : descuentos)
        EXPECT_EQ(TextoDescuentosFila(d.Dto1, d.Dto2), QLatin1String(d.Texto)) << d.Dto1 << " " << d.Dto2;
}

// The discount beside "- Dcto.": the rows' two discounts when all carry the
// same, else "(% en lineas)"; an order without discounts shows nothing.
TEST(PedidoProveedorTextos, DescuentoComun)
{
    TTotalesPedido t;
    t.Add(10, 5, 100, 85.5);
    t.Add(10, 5, 50, 42.75);
    EXPECT_EQ(t.TextoDescuento(), "-10%-5%");
    EXPECT_DOUBLE_EQ(t.Importe(), 150);
    EXPECT_DOUBLE_EQ(t.Descuento(), 21.75);
    EXPECT_DOUBLE_EQ(t.Base(), 128.25);
    t.Add(10, 0, 10, 9);
    EXPECT_EQ(t.TextoDescuento(), "(% en lineas)");
    // Back to the first discounts does not make them common again.
    t.Add(10, 5, 10, 8.55);
    EXPECT_EQ(t.TextoDescuento(), "(% en lineas)");

    TTotalesPedido sin;
    EXPECT_EQ(sin.TextoDescuento(), "");
    sin.Add(0, 0, 10, 10);
    sin.Add(0, 0, 5, 5);
    EXPECT_EQ(sin.TextoDescuento(), "");
    EXPECT_DOUBLE_EQ(sin.Descuento(), 0);
}

// The closing block in cents, as the offers form theirs: the base in cents,
// the VAT and the surcharge each in cents on it, the total their sum; the
// discount shown takes the lines to the base as printed.  So the row adds up
// where the unrounded figures would print another cent.
TEST(PedidoProveedorTextos, PieEnCentimos)
{
    const struct {
        const char* Caso;
        double Importe, ImporteCD, Iva, Rec;
        double Lineas, Descuento, Base, CuotaIva, Total;
    } casos[] = {
        // The demo quote's glass: 279,34584 less 12 % = 245,82434 -> 245,82;
        // 21 % of it 51,6222 -> 51,62; 297,44 (245,82434 x 1,21 =
        // 297,44745 printed 297,45 beside 245,82 + 51,62).  The discount
        // shown: 279,35 - 245,82 = 33,53 (33,5215 printed 33,52).
        {"demo glass", 279.34584, 245.82434, 21, 0, 279.35, 33.53, 245.82, 51.62, 297.44},
        // A half-cent base: 100,125 -> 100,13; 21 % = 21,0273 -> 21,03.
        {"half-cent base", 100.125, 100.125, 21, 0, 100.13, 0, 100.13, 21.03, 121.16},
        // VAT and surcharge each in cents on 100,25: 21,0525 -> 21,05 and
        // 5,213 -> 5,21: 126,51 (100,25 x 1,262 = 126,5155 would give 126,52).
        {"surcharge", 100.25, 100.25, 21, 5.2, 100.25, 0, 100.25, 26.26, 126.51},
        {"nothing", 0, 0, 21, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TTotalesPedido t;
        t.Add(12, 0, c.Importe, c.ImporteCD);
        const TImportesPie p = ImportesPie(t, c.Iva, c.Rec);
        EXPECT_EQ(p.Lineas, c.Lineas);
        EXPECT_EQ(p.Descuento, c.Descuento);
        EXPECT_EQ(p.Base, c.Base);
        EXPECT_EQ(p.Iva, c.CuotaIva);
        EXPECT_EQ(p.Total, c.Total);
        // Each row from the one before it, as printed.
        EXPECT_EQ(DiarioPresupuestos_Edit_Calcular::ImporteCentimos(p.Lineas - p.Descuento), p.Base);
        EXPECT_EQ(DiarioPresupuestos_Edit_Calcular::ImporteCentimos(p.Base + p.Iva), p.Total);
    }
}

class DatosPedido : public ::testing::Test {
protected:
    void SetUp() override
    {
        Demo::Alta(p.D.Barrotil, {{"CODIGO", "BAR-G"}, {"NOMBRE", "Barrotillo georgiano"}});
    }
    CarpetaPrograma p;
};

// The texts under the rows, figures with three decimals (a whole one without
// any): the demo's white is "Lacado blanco".
TEST_F(DatosPedido, TextosDePanelVidrioYCajon)
{
    TItemPanel panel;
    panel.Acabado = Demo::kAcabadoBlanco;
    panel.Metros2 = 0.2;
    panel.Coste = 40;
    EXPECT_EQ(TextoPanel(panel, false), "Acabado \"Lacado blanco\"");
    panel.Subacabado = "9010";
    // 0,2 m² x 40 € = 8 € a panel.
    EXPECT_EQ(TextoPanel(panel, true), QString::fromUtf8("Acabado \"Lacado blanco\" (ral 9010)\r\n"
                                                         "Precio panel: 0,200 m² x 40 € = 8 €/unidad"));

    TItemVidrio vidrio;
    vidrio.VidMetros2 = 0.57888;
    vidrio.VidCoste = 32.5;
    EXPECT_EQ(TextoVidrio(vidrio, false), "");   // plain, no glazing bar: no text, no band
    // 0,57888 x 32,5 = 18,8136 €.
    EXPECT_EQ(TextoVidrio(vidrio, true), QString::fromUtf8("Precio vidrio: 0,579 m² x 32,500 € = 18,814 €/unidad"));
    vidrio.BarCodigo = "BAR-G";
    vidrio.BarAcabado = Demo::kAcabadoBlanco;
    vidrio.BarHor = 1;
    vidrio.BarVer = 2;
    vidrio.BarMetros = 2.688;
    vidrio.BarCruces = 2;
    vidrio.BarCosteMl = 1.5;
    EXPECT_EQ(TextoVidrio(vidrio, false),
              "\"Barrotillo georgiano\"  -  1 horz. / 2 vert.  -  2,688 ml  -  en acabado \"Lacado blanco\"");
    // 2,688 ml x 1,5 = 4,032 €; with 2 crossings at 0,25 € another 0,5 €.
    EXPECT_EQ(TextoVidrio(vidrio, true),
              QString::fromUtf8("\"Barrotillo georgiano\"  -  1 horz. / 2 vert.  -  en acabado \"Lacado blanco\"\r\n"
                                "Precio vidrio: 0,579 m² x 32,500 € = 18,814 €/unidad\r\n"
                                "Precio barrotillo: 2,688 ml x 1,500 € = 4,032 €/unidad"));
    vidrio.BarCosteCr = 0.25;
    EXPECT_TRUE(TextoVidrio(vidrio, true)
                    .endsWith(QString::fromUtf8("Precio barrotillo: 2,688 ml x 1,500 € + 2 cruces x 0,250 €    = "
                                                "4,532 €/unidad")));

    TItemCajon cajon;
    cajon.Metros2 = 1.68;
    cajon.Coste = 30;
    EXPECT_EQ(TextoCajon(cajon, false), "");
    // 1,68 m² x 30 € = 50,4 € a box.
    EXPECT_EQ(TextoCajon(cajon, true), QString::fromUtf8("Precio cajón: 1,680 m² x 30 € = 50,400 €/unidad"));
}

// One supplier's datasets: its items only, by class and then by the texts of
// code, finish and measures (a width written 1.200 before one written 800);
// the header from the options and the document; the foot from its rows.
TEST_F(DatosPedido, DatasetsDeUnProveedor)
{
    CabeceraInterna c;
    c.Numero = "2026/00070";
    c.Version = 2;
    LineaInterna l1;
    l1.Linea = 1;
    l1.Referencia = "SALON";
    l1.Paneles = {PanelDe(dedp_Vidrio, "4-16-4", 800, 1000, 1, kVidriosa, 0.8, 32.5, 12),
                  PanelDe(dedp_Vidrio, "4-16-4", 1200, 1000, 1, kVidriosa, 1.2, 32.5, 12)};
    l1.Perfiles = {PerfilDe(Demo::kMarcoCR, 2500, 1, kPerfisur, 9.8, 10, 5)};
    GuardaDocumento(p, c, {l1});

    TPedidoForm f;
    auto o = OpcionesPedido();
    o.Pedido = "P-17";
    o.Observaciones = "Entrega en obra";
    o.Fecha = General::Date_Encode(2026, 3, 9);
    GeneraListas(f, o);
    EXPECT_EQ(f.FProveedores, QStringList({kPerfisur, kVidriosa}));
    f.GeneraProveedor(kVidriosa);
    db::TClientDataSet& t = f.TmpLineas;
    auto campo = [&t](const char* n) { return t.FieldByName(QLatin1String(n))->AsString(); };
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(campo("TIPO"), "4");
    EXPECT_EQ(campo("MEDIDAOANC"), "1.200");
    EXPECT_EQ(campo("ALTO"), "1.000");
    EXPECT_EQ(campo("METROS"), "1,20");
    EXPECT_EQ(campo("LINEA"), "0001: SALON");
    EXPECT_EQ(campo("UNIDADES"), "1");
    EXPECT_EQ(campo("COSTE"), "32,500");
    EXPECT_EQ(campo("PTJDTO"), "-12");
    // 1,2 m² x 32,5 = 39 less 12 % = 34,32.
    EXPECT_EQ(campo("IMPORTECD"), "34,32");
    EXPECT_EQ(campo("NOMBRE"), QString::fromUtf8("Cámara 4/16/4"));
    t.Next();
    EXPECT_EQ(campo("MEDIDAOANC"), "800");

    db::TClientDataSet& h = f.TmpCabeceras;
    auto cab = [&h](const char* n) { return h.FieldByName(QLatin1String(n))->AsString(); };
    ASSERT_EQ(h.RecordCount(), 1);
    h.First();
    EXPECT_EQ(cab("CABNOMPROV"), "Vidrios Andaluces, S.L.");
    EXPECT_EQ(cab("CABPEDIDO"), "P-17");
    EXPECT_EQ(cab("CABFECHA"), "09/03/2026");
    EXPECT_EQ(cab("CABOBSERVA"), "Entrega en obra");
    EXPECT_EQ(cab("CABNUMERO"), "2026/00070.2");
    // Lines 39 + 26 = 65; discount 12 % = 7,80, with its sign; base 57,20;
    // VAT 21 % 12,012; total 69,212.
    EXPECT_EQ(cab("PIEIMPLINE"), "65");
    EXPECT_EQ(cab("PIEPTJDTO"), "-12%");
    EXPECT_EQ(cab("PIEIMPDTO"), "-7,80");
    EXPECT_EQ(cab("PIEIMPBASE"), "57,20");
    EXPECT_EQ(cab("PIEPTJIVA"), "+21%");
    EXPECT_EQ(cab("PIEIMPIVA"), "12,01");
    EXPECT_EQ(cab("PIEIMPTOTA"), "69,21");

    // Profiles: the 6 m bar's length left blank; no date: the day of printing.
    f.FParametros.Fecha = 0;
    f.GeneraProveedor(kPerfisur);
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(campo("TIPO"), "1");
    EXPECT_EQ(campo("UNIDADES"), "1");
    EXPECT_EQ(campo("MEDIDAOANC"), "");
    EXPECT_EQ(campo("METROS"), "6");
    EXPECT_EQ(campo("PTJDTO"), "-10-5");
    h.First();
    EXPECT_EQ(cab("CABFECHA"), General::Date_ToStr(General::Date_Today()));
    EXPECT_EQ(cab("PIEPTJDTO"), "-10%-5%");
}

// Three panes of 0,1 m² at 3,35 €: each row prints 0,34 (0,335 in cents) and
// the foot adds the rows as printed, 1,02 (their own sum, 1,005, printed
// 1,01); the discount is what takes the lines to that base.
TEST_F(DatosPedido, ElPieSumaLasFilasComoSeImprimen)
{
    CabeceraInterna c;
    c.Numero = "2026/00071";
    LineaInterna l1;
    l1.Paneles = {PanelDe(dedp_Vidrio, "4-16-4", 100, 1000, 1, kVidriosa, 0.1, 3.35),
                  PanelDe(dedp_Vidrio, "4-16-4", 200, 500, 1, kVidriosa, 0.1, 3.35),
                  PanelDe(dedp_Vidrio, "4-16-4", 250, 400, 1, kVidriosa, 0.1, 3.35)};
    GuardaDocumento(p, c, {l1});
    TPedidoForm f;
    GeneraListas(f, OpcionesPedido());
    f.GeneraProveedor(kVidriosa);
    db::TClientDataSet& t = f.TmpLineas;
    QStringList filas;
    for (t.First(); !t.Eof(); t.Next())
        filas << t.FieldByName(QStringLiteral("IMPORTECD"))->AsString();
    EXPECT_EQ(filas, QStringList({"0,34", "0,34", "0,34"}));
    db::TClientDataSet& h = f.TmpCabeceras;
    h.First();
    auto cab = [&h](const char* n) { return h.FieldByName(QLatin1String(n))->AsString(); };
    EXPECT_EQ(cab("PIEIMPLINE"), "1,02");
    EXPECT_EQ(cab("PIEIMPDTO"), "");
    EXPECT_EQ(cab("PIEIMPBASE"), "1,02");
    EXPECT_EQ(cab("PIEIMPIVA"), "0,21");
    EXPECT_EQ(cab("PIEIMPTOTA"), "1,23");
}

// Each amount is the product of the figures printed in its row, in cents
// once: a pane of 0,80006 m² is ordered as the 0,800 m² printed, 0,8 x
// 32,50 = 26 a pane (it printed 26,002), less 12 %: 22,88; a gasket of
// 19,184 m as the 19,18 printed, x 0,40 less 10 % = 6,9048: 6,90 (on 19,184
// m, 6,91); 45 m of bead in 7 bars of 6,5 m, 45,5 m x 1,80 less 10 and 5 %
// = 70,0245: 70,02 (taken to thousandths first, 70,025, it printed 70,03).
TEST_F(DatosPedido, CadaImporteEsElProductoDeLoImpreso)
{
    CabeceraInterna c;
    c.Numero = "2026/00072";
    LineaInterna l1;
    l1.Paneles = {PanelDe(dedp_Vidrio, "4-16-4", 800, 1000, 1, kVidriosa, 0.80006, 32.5, 12)};
    l1.Accesorios = {AccesorioDe("JUN-INT", 19.184, kPerfisur, 0.4, 10)};
    l1.Perfiles = {PerfilDe(Demo::kJunquilloPR, 1000, 45, kPerfisur, 1.8, 10, 5)};
    GuardaDocumento(p, c, {l1});
    TPedidoForm f;
    auto valorado = OpcionesPedido();
    valorado.Valorado = true;
    GeneraListas(f, valorado);
    const auto filas = [&f](const QString& Proveedor) {
        f.GeneraProveedor(Proveedor);
        std::map<QString, QStringList> r;
        db::TClientDataSet& t = f.TmpLineas;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList campos;
            for (const char* n : {"UNIDADES", "MEDIDAOANC", "COSTE", "PTJDTO", "IMPORTECD", "TEXTO"})
                campos << t.FieldByName(QLatin1String(n))->AsString();
            r[t.FieldByName(QStringLiteral("CODIGO"))->AsString()] = campos;
        }
        return r;
    };
    const auto vidrio = filas(kVidriosa);
    ASSERT_EQ(vidrio.count("4-16-4"), 1u);
    EXPECT_EQ(vidrio.at("4-16-4")[4], "22,88");
    EXPECT_TRUE(vidrio.at("4-16-4")[5].contains(QString::fromUtf8("Precio vidrio: 0,800 m² x 32,500 € = 26 €/unidad")))
        << vidrio.at("4-16-4")[5].toStdString();
    const auto perfiles = filas(kPerfisur);
    ASSERT_EQ(perfiles.count("JUN-INT"), 1u);
    EXPECT_EQ(perfiles.at("JUN-INT")[0], "19,18");
    EXPECT_EQ(perfiles.at("JUN-INT")[4], "6,90");
    ASSERT_EQ(perfiles.count(Demo::kJunquilloPR), 1u);
    EXPECT_EQ(perfiles.at(Demo::kJunquilloPR)[0], "7");
    EXPECT_EQ(perfiles.at(Demo::kJunquilloPR)[1], "6,50");
    EXPECT_EQ(perfiles.at(Demo::kJunquilloPR)[4], "70,02");
}

} // namespace
