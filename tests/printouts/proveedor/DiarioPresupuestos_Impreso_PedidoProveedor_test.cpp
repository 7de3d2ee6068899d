// The supplier order printed: one file per supplier of a run, nothing for a
// document without the supplier asked for or for the journals it does not
// serve, the groups and their column titles, the plain order without
// prices, a long order over several pages with its closing block at the
// foot of the last one, the warning for a profile without a bar length,
// and its panel in the print dialog.
#include "PedidoTestSupport.h"

#include "ControlsTestSupport.h"
#include "TestPdf.h"
#include "controls/dialogs/DlgMessage.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"
#include "report/PreparedPages.h"
#include "report/ReportExport.h"
#include "store/Global_Lookups.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using talvex::test::DialogScope;

// The texts of a prepared page, in printing order.
QStringList textos(const report::TPreparedPage& Pagina)
{
    QStringList t;
    for (const report::TPrimitive& p : Pagina.Items)
        if (p.Kind == report::pkText && p.Text)
            t << p.Text->Text;
    return t;
}

const report::TPrimitive* busca(const report::TPreparedPage& Pagina, const QString& Texto)
{
    for (const report::TPrimitive& p : Pagina.Items)
        if (p.Kind == report::pkText && p.Text && p.Text->Text == Texto)
            return &p;
    return nullptr;
}

class PedidoImpreso : public ::testing::Test {
protected:
    void documento(const QString& Numero, const std::vector<LineaInterna>& Lineas)
    {
        CabeceraInterna c;
        c.Numero = Numero;
        GuardaDocumento(p, c, Lineas);
    }
    // The pages of Proveedor's order of the current document.
    const report::TPreparedPages& paginas(TPedidoForm& f, const QString& Proveedor, bool Valorado)
    {
        auto o = OpcionesPedido();
        o.Valorado = Valorado;
        f.FParametros = o;
        f.PonParametrosFR(Pdf());
        f.PonDiario(dd_Presupuestos);
        EXPECT_TRUE(f.Prepara(Proveedor));
        return f.Report.PreparedPages();
    }
    QStringList ficheros() const
    {
        return QDir(p.Listados()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }
    static LineaInterna linea(int n)
    {
        LineaInterna l;
        l.Linea = n;
        return l;
    }

    CarpetaPrograma p;
    DialogScope dialogos;
};

// Each supplier's order of a run is a file of its own (the code in its
// name; materials without supplier: none), holding that supplier's rows.
TEST_F(PedidoImpreso, UnFicheroPorProveedor)
{
    LineaInterna l1 = linea(1);
    l1.Perfiles = {PerfilDe(Demo::kMarcoCR, 2500, 1, kPerfisur, 9.8, 10, 5)};
    l1.Paneles = {PanelDe(dedp_Vidrio, "4-16-4", 536, 1080, 2, kVidriosa, 0.57888, 32.5, 12)};
    l1.Accesorios = {AccesorioDe("SILICONA", 2, QString(), 4.2)};
    documento("2026/00080", {l1});
    ASSERT_TRUE(Pedido::Imprimir(OpcionesPedido(), Pdf(), dd_Presupuestos));
    const QString base = "Presupuesto 2026_00080 PedidoAProveedor";
    QStringList esperados = {base + ".pdf", base + " 000000002.pdf", base + " 000000003.pdf"};
    esperados.sort();
    EXPECT_EQ(ficheros(), esperados);
    auto texto = [&](const QString& f) { return talvex_test::PdfText(p.Listados() + "/" + f); };
    const QString perfiles = texto(base + " 000000002.pdf");
    EXPECT_TRUE(perfiles.contains("CR70-M"));
    EXPECT_TRUE(perfiles.contains("Perfiles del Sur, S.A."));
    EXPECT_FALSE(perfiles.contains("4-16-4"));
    EXPECT_FALSE(perfiles.contains("SILICONA"));
    const QString vidrios = texto(base + " 000000003.pdf");
    EXPECT_TRUE(vidrios.contains("4-16-4"));
    EXPECT_FALSE(vidrios.contains("CR70-M"));
    EXPECT_TRUE(texto(base + ".pdf").contains("SILICONA"));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());

    // A code is made safe for a file name.
    EXPECT_EQ(Pedido::Sufijo(" 000000002 "), "PedidoAProveedor 000000002");
    EXPECT_FALSE(Pedido::Sufijo("A/B").contains(u'/'));
}

// The default supplier "000000001" is not in the document: nothing printed
// and false, and the run says so, naming the supplier (with its name when
// the supplier master has it); a document with nothing of the kinds chosen
// says so too.  Delivery notes and invoices, or the order not wanted: false
// at once, without a word.
TEST_F(PedidoImpreso, NadaQuePedir)
{
    LineaInterna l1 = linea(1);
    l1.Perfiles = {PerfilDe(Demo::kMarcoCR, 2500, 1, kPerfisur, 9.8)};
    documento("2026/00081", {l1});
    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros o;
    Pedido::Parametros_Init(o, dd_Presupuestos);
    EXPECT_EQ(o.SoloProveedor, "000000001");
    auto soloVidrios = OpcionesPedido();
    soloVidrios.SoloProveedor = kVidriosa;
    auto soloAccesorios = OpcionesPedido();
    soloAccesorios.QueElementos = {};
    soloAccesorios.QueElementos.Include(deqe_Accesorios);
    const struct {
        const char* Caso;
        TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros P;
        const char* Mensaje;
    } casos[] = {
        {"default supplier", o,
         "No se imprime el pedido a proveedor: el documento no tiene materiales del proveedor 000000001 en los "
         "elementos elegidos."},
        {"a supplier of the master", soloVidrios,
         "No se imprime el pedido a proveedor: el documento no tiene materiales del proveedor 000000003 "
         "\"Vidrios Andaluces, S.L.\" en los elementos elegidos."},
        {"every supplier, no such kind", soloAccesorios,
         "No se imprime el pedido a proveedor: el documento no tiene materiales en los elementos elegidos."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        dialogos.Reporter->messages.clear();
        EXPECT_FALSE(Pedido::Imprimir(c.P, Pdf(), dd_Presupuestos));
        EXPECT_TRUE(ficheros().isEmpty());
        EXPECT_EQ(dialogos.Reporter->messages, QStringList{QString::fromUtf8(c.Mensaje)});
    }
    dialogos.Reporter->messages.clear();

    auto todos = OpcionesPedido();
    todos.Si = false;
    EXPECT_FALSE(Pedido::Imprimir(todos, Pdf(), dd_Presupuestos));
    todos.Si = true;
    for (TDatosDiario d : {dd_Albaranes, dd_Facturas})
        EXPECT_FALSE(Pedido::Imprimir(todos, Pdf(), d)) << d;
    EXPECT_TRUE(ficheros().isEmpty());
}

// A supplier with accessories alone: one group "Accesorios" with its column
// titles, no other.
TEST_F(PedidoImpreso, SoloAccesorios)
{
    LineaInterna l1 = linea(1);
    l1.Perfiles = {PerfilDe(Demo::kMarcoCR, 2500, 1, kPerfisur, 9.8)};
    l1.Accesorios = {AccesorioDe("BIS-PR", 4, kHerrajes, 3.5, 8)};
    documento("2026/00082", {l1});
    TPedidoForm f;
    const report::TPreparedPages& pp = paginas(f, kHerrajes, true);
    ASSERT_EQ(pp.Count(), 1);
    const QStringList t = textos(pp.Page(0));
    EXPECT_EQ(t.count("Accesorios"), 1);
    for (const char* c : {"Artículo", "Descripción", "Unidades", "€/ud.", "%Dcto.", "Importe"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(c))) << c;
    for (const char* g : {"Perfiles", "Paneles", "Vidrios", "Cajones", "Otros materiales", "Barras"})
        EXPECT_FALSE(t.contains(QLatin1String(g))) << g;
    // 4 x 3,50 = 14 less 8 % (1,12, with its sign): 12,88; VAT 21 % 2,7048;
    // total 15,5848.
    for (const char* v : {"BIS-PR", "3,500", "-8", "12,88", "14", "- Dcto. -8%", "-1,12", "+ IVA +21%", "2,70", "15,58"})
        EXPECT_TRUE(t.contains(QLatin1String(v))) << v;
}

// The plain order shows no price anywhere: no cost, discount or amount
// column, no closing amounts, texts without prices; its metres and the
// glazing bar's metres show.
TEST_F(PedidoImpreso, NormalSinPrecios)
{
    Demo::Alta(p.D.Barrotil, {{"CODIGO", "BAR-G"}, {"NOMBRE", "Barrotillo georgiano"}});
    LineaInterna l1 = linea(1);
    l1.Perfiles = {PerfilDe(Demo::kMarcoPR, 2500, 1, kVidriosa, 8.4, 10, 5)};
    TEstructuraDesPanel conBarrotillo = PanelDe(dedp_Vidrio, "4-16-4", 536, 1080, 2, kVidriosa, 0.57888, 32.5, 12);
    conBarrotillo.BarroCodigo = "BAR-G";
    conBarrotillo.BarroHor = 1;
    conBarrotillo.BarroVer = 2;
    conBarrotillo.Presup_Barro_Acabado = Demo::kAcabadoBlanco;
    conBarrotillo.Presup_Barro_Metros = 2.688;
    conBarrotillo.Presup_Barro_ProvCoste_M = 1.5;
    l1.Paneles = {conBarrotillo, PanelDe(dedp_Vidrio, "4-16-4", 800, 1000, 1, kVidriosa, 0.8, 32.5, 12)};
    documento("2026/00083", {l1});
    TPedidoForm f;
    const report::TPreparedPages& pp = paginas(f, kVidriosa, false);
    const QString todo = report::PagesAsText(pp);
    for (const char* no : {"€/", "Importe", "%Dcto.", "€", "Precio", "Lineas", "Base imponible", "-12", "32,500"})
        EXPECT_FALSE(todo.contains(QString::fromUtf8(no))) << no << "\n" << todo.toStdString();
    const QStringList t = textos(pp.Page(0));
    // 2,5 m of PR60-M: one 6,5 m bar.
    for (const char* si : {"Metros", "Metros²", "Barras", "6,50", "0,58", "0,80"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(si))) << si;
    EXPECT_TRUE(t.contains(
        "\"Barrotillo georgiano\"  -  1 horz. / 2 vert.  -  2,688 ml  -  en acabado \"Lacado blanco\""));
    // The glass without glazing bar has no text under it.
    EXPECT_EQ(f.TmpLineas.RecordCount(), 3);
}

// A long order: each class's heading once, its column titles at the top of
// every page it continues on, the closing block at the foot of the last page.
TEST_F(PedidoImpreso, VariasPaginas)
{
    std::vector<LineaInterna> lineas;
    for (int n = 1; n <= 70; ++n) {
        LineaInterna l = linea(n);
        l.Paneles = {PanelDe(dedp_Vidrio, "4-16-4", 500 + n, 1000, 1, kVidriosa, 0.5, 32.5, 12)};
        l.Perfiles = {PerfilDe(Demo::kMarcoCR, 1000 + n, 1, kVidriosa, 9.8)};
        lineas.push_back(l);
    }
    documento("2026/00084", lineas);
    TPedidoForm f;
    const report::TPreparedPages& pp = paginas(f, kVidriosa, true);
    ASSERT_GE(pp.Count(), 3);
    int titulosVidrios = 0;
    for (int i = 0; i < pp.Count(); ++i) {
        const QStringList t = textos(pp.Page(i));
        titulosVidrios += int(t.count("Vidrios"));
        EXPECT_EQ(t.count("Perfiles"), i == 0 ? 1 : 0) << i;
        EXPECT_GE(t.count(QString::fromUtf8("Artículo")), 1) << "page " << i + 1;
        EXPECT_EQ(t.count("=Total"), i + 1 == pp.Count() ? 1 : 0) << i;
    }
    EXPECT_EQ(titulosVidrios, 1);
    // The closing block ends at the foot of the last page: A4, 15 mm margin.
    const report::TPreparedPage& ultima = pp.Page(pp.Count() - 1);
    const report::TPrimitive* total = busca(ultima, "=Total");
    ASSERT_NE(total, nullptr);
    const double pie = ultima.Height - 15 / 25.4 * 96;
    EXPECT_GT(total->Rect.top(), pie - 60);
    EXPECT_LT(total->Rect.bottom(), pie);
}

// A profile without a bar length: its metres go unrounded, with a warning
// naming it and the metres under its row.
TEST_F(PedidoImpreso, AvisoDePerfilSinBarra)
{
    const Global::TMedidasBarra antes = Global::MedidasBarraConfiguracion;
    Global::MedidasBarraConfiguracion.Barra = 0;
    LineaInterna l1 = linea(1);
    l1.Perfiles = {PerfilDe("XX-99", 2500, 1, kPerfisur, 8.4)};
    documento("2026/00085", {l1});
    QString aviso;
    dialogos.Then([&](TForm& f) {
        if (auto* m = qobject_cast<TDlgMensaje_Form*>(&f))
            aviso = m->Label_Message->text();
        f.SetModalResult(mrOk);
    });
    auto o = OpcionesPedido();
    o.Valorado = true;
    const bool ok = Pedido::Imprimir(o, Pdf(), dd_Presupuestos);
    Global::MedidasBarraConfiguracion = antes;
    ASSERT_TRUE(ok);
    EXPECT_EQ(aviso, QString::fromUtf8("No se conoce la medida de barra de el perfil XX-99 BL: se piden sus metros "
                                       "sin redondear a barras."));
    const QStringList l = LineasTexto(
        talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00085 PedidoAProveedor 000000002.pdf"));
    // 2,5 m x 8,40 = 21 €, no bars and no bar length.
    EXPECT_TRUE(l.contains("XX-99 BL 0 8,400 21,00")) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains("Sin medida de barra: se piden 2,500 ml"));
}

// The print dialog's panel of the supplier order is enabled for quotes and
// orders, with its print routine and options dialog.
TEST(PedidoDialogo, PanelHabilitado)
{
    using namespace talvex::DiarioPresupuestos_Impreso;
    const TImpresoDialogo& d = ImpresosDialogo()[tiPedidoProveedor];
    EXPECT_NE(d.Imprimir, nullptr);
    EXPECT_NE(d.Opciones, nullptr);
    for (TDatosDiario diario : {dd_Presupuestos, dd_Pedidos}) {
        const TParametrosImpresos p = Parametros_Init(diario);
        const TVistaPanel v = VistaPanel(tiPedidoProveedor, p, diario);
        EXPECT_TRUE(v.Visible && v.Habilitado && v.Marcado && v.Opciones) << diario;
    }
    EXPECT_FALSE(VistaPanel(tiPedidoProveedor, Parametros_Init(dd_Albaranes), dd_Albaranes).Visible);
}

} // namespace
