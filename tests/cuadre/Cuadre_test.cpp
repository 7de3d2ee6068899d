// The printout checker: documents of every journal written in the demo
// folder and calculated (a fixed total, prices printed with taxes, several
// VAT types, a surcharge, withholdings, discounts by category, on the
// whole, hidden and stated in the lines, regrouped concepts, a visible
// trim), passed down the chain in part and whole, and every printout that
// serves each one printed to PDF and read back: each column adds up to the
// total beside it, each printed product is the product of its printed
// factors, and the document's figures show the cents of the editor, the
// browser, the payment dialog (F11) and the journal listing.
//
// TALVEX_CUADRE_DOCUMENTOS=n checks n more quotes drawn at random (seed
// TALVEX_CUADRE_SEMILLA, 1 unless given), each passed on to an order.
#include "ControlsTestSupport.h"
#include "CuadreComprobaciones.h"
#include "CuadreTestSupport.h"
#include "OfertaTestSupport.h"

#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Diarios.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "foundation/idioma/Global_Idioma.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/Field.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

using namespace cuadretest;
using talvex::test::DialogScope;

namespace {

using namespace talvex::Documento;

QString Nombre(TDatosDiario d)
{
    switch (d) {
    case dd_Presupuestos: return QStringLiteral("Presupuesto");
    case dd_Pedidos: return QStringLiteral("Pedido");
    case dd_Albaranes: return QStringLiteral("Albarán");
    default: return QStringLiteral("Factura");
    }
}

class Cuadre : public ::testing::Test {
protected:
    // The editor's panels on the document, the header's stored discounts.
    TReferencia Referencia(TDatosDiario Diario, const QString& Numero)
    {
        TReferencia r;
        p.Selecciona(Diario, Numero);
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(Diario);
        const db::TField* conIva = t->FindField(QStringLiteral("IMPRISIVA"));
        r.ConIva = conIva && conIva->AsBoolean();
        r.DtoVisible = t->FieldByName(QStringLiteral("TOTDTOV"))->AsFloat() != 0;
        r.DtoOculto = t->FieldByName(QStringLiteral("TOTDTOO"))->AsFloat() != 0;
        QStringList faltan;
        dialogos.Then([&](TForm& e) {
            const auto panel = [&](const char* n) -> Milesimas {
                QString texto;
                if (auto* l = e.findChild<QLabel*>(QLatin1String(n)))
                    texto = l->text();
                else if (auto* x = e.findChild<QLineEdit*>(QLatin1String(n)))
                    texto = x->text();
                // A figure of 0 shows blank.
                const auto c = texto.trimmed().isEmpty() ? std::optional<Milesimas>(0) : Cifra(texto);
                if (!c)
                    faltan << QLatin1String(n) + QStringLiteral(" «") + texto + u'»';
                return c.value_or(0);
            };
            r.Importes = panel("EdTotImp");
            r.Descuento = panel("EdTotDto");
            r.ConDto = panel("EdTotImpCDto");
            r.Iva = panel("EdTotIva");
            r.Total = panel("EdTotImpCIva");
            QTest::mouseClick(e.findChild<TMyButton*>(QStringLiteral("Button_Exit")), Qt::LeftButton);
        });
        DiarioPresupuestos_Edit::Abrir(Diario, General::rem_Show);
        EXPECT_TRUE(faltan.isEmpty()) << faltan.join(u' ').toStdString();
        // The editor shows the total as its box holds it: 3 decimals.
        r.Total = Redondea(r.Total, 2);
        return r;
    }

    // The browser's "Importe" (and for invoices "Pendiente" and F11's
    // amount and pending amount) on the document.
    void Navegador(TDatosDiario Diario, const QString& Numero, const TReferencia& R)
    {
        p.Selecciona(Diario, Numero);
        const db::TField* campoPagado = Global::Diario_TablaCabecera(Diario)->FindField(QStringLiteral("IMPPAGADO"));
        const double pagado = campoPagado ? campoPagado->AsFloat() : 0;
        QString importe, pendiente, f11Importe, f11Pendiente;
        dialogos.Then([&](TForm& b) {
            auto* grid = b.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
            ASSERT_TRUE(grid);
            auto* m = grid->Model();
            // The document's row, by its number.
            int fila = -1;
            for (int r = 0; r < m->rowCount() && fila < 0; ++r)
                if (m->data(m->index(r, 0)).toString().trimmed() == Numero)
                    fila = r;
            ASSERT_GE(fila, 0) << Numero.toStdString();
            grid->setCurrentIndex(m->index(fila, 0));
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString titulo = m->headerData(c, Qt::Horizontal).toString();
                if (titulo == QLatin1String("Importe"))
                    importe = m->data(m->index(fila, c)).toString();
                if (titulo == QLatin1String("Pendiente"))
                    pendiente = m->data(m->index(fila, c)).toString();
            }
            if (Diario == dd_Facturas) {
                dialogos.Then([&](TForm& f) {
                    f11Importe = f.findChild<QLineEdit*>(QStringLiteral("EdImporte"))->text();
                    f11Pendiente = f.findChild<QLabel*>(QStringLiteral("PanPendiente"))->text();
                    f.SetModalResult(mrCancel);
                });
                QTest::keyClick(grid, Qt::Key_F11);
            }
            QTest::keyClick(grid, Qt::Key_Escape);
        });
        DiarioPresupuestos::Abrir(Diario, QString());
        const Milesimas pendienteEsperado = std::max<Milesimas>(R.Total - Redondea(Milesimas(std::llround(pagado * 1000)), 2), 0);
        h.Donde = Nombre(Diario) + u' ' + Numero + QStringLiteral(" navegador");
        Igual(h, QStringLiteral("el importe «") + importe + u'»', Cifra(importe).value_or(-1), R.Total);
        if (Diario == dd_Facturas) {
            Igual(h, QStringLiteral("lo pendiente «") + pendiente + u'»', Cifra(pendiente).value_or(-1), pendienteEsperado);
            h.Donde = Nombre(Diario) + u' ' + Numero + QStringLiteral(" F11");
            Igual(h, QStringLiteral("el importe «") + f11Importe + u'»', Cifra(f11Importe).value_or(-1), R.Total);
            Igual(h, QStringLiteral("lo pendiente «") + f11Pendiente + u'»', Cifra(f11Pendiente).value_or(-1),
                  pendienteEsperado);
        }
    }

    // Every printout of the document, read back and checked.
    void Impresos(TDatosDiario Diario, const QString& Numero, const TReferencia& R)
    {
        const QString doc = Nombre(Diario) + u' ' + Numero + u' ';
        for (const TImpreso& i : ImprimeTodos(p, Diario, Numero)) {
            h.Donde = doc + i.Nombre;
            CompruebaImpreso(h, i, Nombre(Diario), &R);
        }
    }

    // The journal listing: the document's row shows the total (and, for
    // invoices, what is pending), and the rows add up to its totals.
    void Listado(TDatosDiario Diario, const std::map<QString, TReferencia>& Documentos)
    {
        FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
        f->PonDiario(Diario);
        f->FParametrosDiario.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        ASSERT_TRUE(f->Listar());
        const QString texto =
            talvex_test::PdfText(p.Listados() + u'/' + Global::Texto(116, 501, int(Diario)) + QStringLiteral(".pdf"));
        h.Donde = QStringLiteral("listado de ") + Nombre(Diario);
        std::vector<Milesimas> importes, pendientes;
        const bool facturas = Diario == dd_Facturas;
        // The rows under the title line, their figures by the titles'
        // right edges; a version other than 0 has its own row.
        static const QRegularExpression fila(QStringLiteral("^\\s*(\\d{4}/\\d{5})(\\.\\d+)?\\s"));
        QString titulos;
        for (const QString& l : texto.split(u'\n')) {
            if (l.contains(QLatin1String("Importe")) && !l.contains(u':')) {
                titulos = l;
                continue;
            }
            const auto m = fila.match(l);
            if (!m.hasMatch() || titulos.isEmpty())
                continue;
            const std::map<QString, QString> c =
                PorColumnas(titulos, l, {QStringLiteral("Importe"), QStringLiteral("Pendiente")});
            const auto cifra = [&](const char* t) {
                const auto it = c.find(QLatin1String(t));
                return it == c.end() ? Milesimas(0) : Cifra(it->second).value_or(0);
            };
            const Milesimas importe = cifra("Importe");
            importes.push_back(importe);
            if (facturas)
                pendientes.push_back(cifra("Pendiente"));
            const auto d = Documentos.find(m.captured(1));
            if (d != Documentos.end() && m.captured(2).isEmpty())
                Igual(h, m.captured(1) + QStringLiteral(": el importe"), importe, d->second.Total);
        }
        const auto total = [&](const char* e) { return Tras(texto.simplified(), QLatin1String(e)); };
        if (const auto t = total("Total importe:"))
            Suma(h, QStringLiteral("los importes"), importes, *t, 2);
        else
            h.Pon(QStringLiteral("sin total de importes"));
        if (facturas) {
            if (const auto t = total("Total importe pendiente:"))
                Suma(h, QStringLiteral("lo pendiente"), pendientes, *t, 2);
        }
    }

    // A document of the checker: every view of it checked.
    TReferencia Comprueba(TDatosDiario Diario, const QString& Numero)
    {
        const TReferencia r = Referencia(Diario, Numero);
        Impresos(Diario, Numero, r);
        Navegador(Diario, Numero, r);
        return r;
    }

    void TearDown() override
    {
        EXPECT_TRUE(h.Lista.isEmpty()) << h.Lista.size() << " hallazgos:\n" << h.Lista.join(u'\n').toStdString();
        EXPECT_TRUE(cortes.Lista.isEmpty()) << cortes.Lista.size() << " cifras cortadas:\n"
                                            << cortes.Lista.join(u'\n').toStdString();
        EXPECT_TRUE(dialogos.Reporter->messages.isEmpty())
            << dialogos.Reporter->messages.join(u'\n').toStdString();
    }

    void Aleatorios(quint32 Semilla, int Desde, int Hasta, int Base);

    printoutstest::CarpetaPrograma p;
    DialogScope dialogos;
    THallazgos h;
    TCifrasCortadas cortes;
    std::map<QString, TReferencia> FPresupuestos, FPedidos;
};

// The set of quotes: each one of the kinds of figures a printout carries.
const std::vector<TDocumento>& Presupuestos()
{
    static const std::vector<TDocumento> d = {
        // A total fixed at 100 with VAT 21 %, no discount.
        {.Nombre = "Fijado", .Numero = QStringLiteral("2026/00201"), .TotalFijo = 100, .Lineas = {{"V2H-PR60"}}},
        // Prices printed with taxes: three lines of 1,125 by hand.
        {.Nombre = "ConIva", .Numero = QStringLiteral("2026/00202"), .ConIva = true,
         .Lineas = {{"=COLO", 1, 1.125}, {"=COLO", 1, 1.125}, {"=COLO", 1, 1.125}}},
        // A surcharge, a withholding, a discount on the whole, the trim
        // and the offers on the header.
        {.Nombre = "Recargo", .Numero = QStringLiteral("2026/00203"), .Iva = Demo::kIvaRecargo, .PtjIva = 21,
         .PtjRec = 5.2, .PtjRet = 15, .Modo = dpdqcUnicoVisible, .Dtos = {{ptjUni, 12.35}},
         .DespunteVisible = true, .OfertasVisibles = true,
         .Lineas = {{"V2H-PR60", 2}, {"COR2H-CR70", 3}, {"=COLO", 3}, {"=TRAN", 1}}},
        // Discounts by category, VAT 10 %.
        {.Nombre = "Categorias", .Numero = QStringLiteral("2026/00204"), .Iva = Demo::kIvaReducido, .PtjIva = 10,
         .Modo = dpdqcVariosVisibles, .Dtos = {{ptjPer, 10, 5}, {ptjVid, 7.5}, {ptjCoV, 3}},
         .Lineas = {{"V2H-CAJON", 1}, {"FIJO-MONT", 2}, {"=SILI", 7}}},
        // A hidden discount.
        {.Nombre = "Oculto", .Numero = QStringLiteral("2026/00205"), .Modo = dpdqcUnicoOculto,
         .Dtos = {{ptjUni, 7.5}}, .Lineas = {{"V2H-OBRA", 1}, {"V2H-PR60", 1}, {"=DESM", 2}}},
        // Discounts stated in the lines, a withholding of 1 %.
        {.Nombre = "EnLineas", .Numero = QStringLiteral("2026/00206"), .Iva = Demo::kIvaRetencion, .PtjIva = 21,
         .PtjRet = 1, .Modo = dpdqcIndicadoEnLineas,
         .Lineas = {{"V2H-PR60", 1, 0, dpdqlUnicoVisible, 10}, {"COR2H-CR70", 1}, {"=COLO", 2, 0, dpdqlUnicoVisible, 5}}},
        // Exempt, the prices with taxes and a discount.
        {.Nombre = "Exento", .Numero = QStringLiteral("2026/00207"), .Iva = Demo::kIvaExento, .PtjIva = 0,
         .ConIva = true, .Modo = dpdqcUnicoVisible, .Dtos = {{ptjUni, 3.3}},
         .Lineas = {{"FIJO-MONT", 1}, {"=MEDI", 1}}},
    };
    return d;
}

// Every quote of the set: its printouts, editor, browser and the listing.
TEST_F(Cuadre, Presupuestos)
{
    std::map<QString, TReferencia> referencias;
    for (const TDocumento& d : Presupuestos()) {
        SCOPED_TRACE(d.Nombre);
        Escribe(p, d);
        referencias[d.Numero] = Comprueba(d.Diario, d.Numero);
    }
    Listado(dd_Presupuestos, referencias);
}

// Down the chain: a third of a quote to an order, another quote whole; the
// order to a delivery note in part, the note to an invoice (paid in part).
TEST_F(Cuadre, Cadena)
{
    std::map<TDatosDiario, std::map<QString, TReferencia>> referencias;
    const TDocumento& recargo = Presupuestos()[2];
    const TDocumento& categorias = Presupuestos()[3];
    Escribe(p, recargo);
    Escribe(p, categorias);
    const QString tercio = QStringLiteral("2026/00301"), entero = QStringLiteral("2026/00302"),
                  albaran = QStringLiteral("2026/00401"), factura = QStringLiteral("2026/00501");
    Pasa(dd_Presupuestos, recargo.Numero, 1.0 / 3, tercio);
    Pasa(dd_Presupuestos, categorias.Numero, 1, entero);
    Pasa(dd_Pedidos, tercio, 0.5, albaran);
    Pasa(dd_Albaranes, albaran, 1, factura);
    p.Selecciona(dd_Facturas, factura);
    GeneralApollo::TApolloTable2* f = Global::Diario_TablaCabecera(dd_Facturas);
    f->Edit();
    f->FieldByName(QStringLiteral("IMPPAGADO"))->SetAsFloat(100.005);
    f->Post();
    for (const auto& [diario, numero] : std::vector<std::pair<TDatosDiario, QString>>{
             {dd_Pedidos, tercio}, {dd_Pedidos, entero}, {dd_Albaranes, albaran}, {dd_Facturas, factura}}) {
        SCOPED_TRACE((Nombre(diario) + u' ' + numero).toStdString());
        referencias[diario][numero] = Comprueba(diario, numero);
    }
    for (const auto& [diario, docs] : referencias)
        Listado(diario, docs);
}

// The road's quote (scripts/road.sh: the private customer, VAT 10 %, the
// trim 8 % spread over the lines) passed on whole down the chain to an
// invoice, every view checked at each step. By hand: the lines' costs,
// each trim share kept to the thousandth, 471,174, 251,619 and 147,634 at
// 30 % are 612,5262, 327,1047 and 191,9242, kept 612,526, 327,105 and
// 191,924; the header their sum, 1.131,555 («Lineas 1.131,56»), VAT 10 %
// 113,16, total 1.244,72.
TEST_F(Cuadre, Carretera)
{
    const TDocumento road{.Nombre = "Carretera", .Numero = QStringLiteral("2026/00208"), .Iva = Demo::kIvaReducido,
                          .PtjIva = 10, .Lineas = {{"V2H-PR60", 2}, {"COR2H-CR70", 1}, {"FIJO-MONT", 1}}};
    Escribe(p, road);
    const QString pedido = QStringLiteral("2026/00303"), albaran = QStringLiteral("2026/00402"),
                  factura = QStringLiteral("2026/00502");
    Pasa(dd_Presupuestos, road.Numero, 1, pedido);
    Pasa(dd_Pedidos, pedido, 1, albaran);
    Pasa(dd_Albaranes, albaran, 1, factura);
    for (const auto& [diario, numero] : std::vector<std::pair<TDatosDiario, QString>>{
             {dd_Presupuestos, road.Numero}, {dd_Pedidos, pedido}, {dd_Albaranes, albaran}, {dd_Facturas, factura}}) {
        SCOPED_TRACE((Nombre(diario) + u' ' + numero).toStdString());
        Listado(diario, {{numero, Comprueba(diario, numero)}});
    }
}

} // namespace

namespace {

// A quote drawn at random: one to six lines of the demo catalogue and its
// concepts (some with amounts typed by hand), any VAT type, a withholding,
// prices with taxes, a fixed total, any discount mode with its
// percentages, the trim and offers on the header or spread.
TDocumento Aleatorio(QRandomGenerator& g, int Numero)
{
    static const char* kCodigos[] = {"V2H-PR60", "COR2H-CR70", "FIJO-MONT", "V2H-OBRA", "V2H-CAJON",
                                     "=COLO",    "=TRAN",      "=DESM",     "=SILI",    "=MEDI"};
    static const double kCantidades[] = {1, 1, 2, 3, 0.5, 1.25, 2.75, 7};
    static const struct {
        QString Codigo;
        double Iva, Rec, Ret;
    } kIvas[] = {{Demo::kIvaGeneral, 21, 0, 0},  {Demo::kIvaReducido, 10, 0, 0}, {Demo::kIvaRecargo, 21, 5.2, 0},
                 {Demo::kIvaExento, 0, 0, 0},    {Demo::kIvaRetencion, 21, 0, 1}, {Demo::kIvaGeneral, 21, 0, 15}};
    static const TDatosPtjDescuento_QueCab kModos[] = {dpdqcSinDescuento,   dpdqcUnicoOculto,    dpdqcUnicoVisible,
                                                       dpdqcVariosOcultos, dpdqcVariosVisibles, dpdqcIndicadoEnLineas};
    static const TDatosPtjDescuento_QueLin kModosLinea[] = {dpdqlSinDescuento, dpdqlUnicoOculto, dpdqlUnicoVisible};
    const auto ptj = [&g] { return double(g.bounded(0, 2500)) / 100; };
    TDocumento d;
    d.Nombre = "Aleatorio";
    d.Numero = QStringLiteral("2026/%1").arg(Numero, 5, 10, QLatin1Char('0'));
    const auto& iva = kIvas[g.bounded(int(std::size(kIvas)))];
    d.Iva = iva.Codigo;
    d.PtjIva = iva.Iva;
    d.PtjRec = iva.Rec;
    d.PtjRet = iva.Ret;
    d.ConIva = g.bounded(4) == 0;
    d.Modo = kModos[g.bounded(int(std::size(kModos)))];
    d.Dtos = {{ptjUni, ptj(), g.bounded(2) ? ptj() : 0}};
    for (TClavePtj k : {ptjPer, ptjAcc, ptjVid, ptjEla, ptjCol, ptjCoV, ptjDpt, ptjOfe})
        if (g.bounded(2))
            d.Dtos.push_back({k, ptj(), g.bounded(3) ? 0 : ptj()});
    d.DespunteVisible = g.bounded(2) == 0;
    d.OfertasVisibles = g.bounded(2) == 0;
    const bool fijado = g.bounded(5) == 0;
    if (fijado)
        d.TotalFijo = double(g.bounded(5000, 500000)) / 100;
    const int lineas = g.bounded(1, 7);
    for (int i = 0; i < lineas; ++i) {
        TLinea l{kCodigos[g.bounded(int(std::size(kCodigos)))]};
        l.Cantidad = kCantidades[g.bounded(int(std::size(kCantidades)))];
        if (!fijado && g.bounded(6) == 0)
            l.Fijo = double(g.bounded(1000, 100000)) / 1000;
        if (d.Modo == dpdqcIndicadoEnLineas) {
            l.Modo = kModosLinea[g.bounded(int(std::size(kModosLinea)))];
            l.Dto1 = ptj();
        }
        d.Lineas.push_back(l);
    }
    return d;
}

int Entero(const char* Variable, int Defecto)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(Variable, &ok);
    return ok ? v : Defecto;
}

// Quotes drawn at random from Semilla, the Desde-th to the Hasta-th (the
// ones before drawn and left), each checked and passed on in part to an
// order, which is checked too; numbered from Base (quotes) and Base + 10000
// (orders).
void Cuadre::Aleatorios(quint32 Semilla, int Desde, int Hasta, int Base)
{
    QRandomGenerator g(Semilla);
    for (int i = 0; i < Hasta; ++i) {
        const TDocumento d = Aleatorio(g, Base + i);
        const double parte = g.bounded(2) ? 1.0 / 3 : 0.5;
        if (i < Desde)
            continue;
        SCOPED_TRACE(d.Numero.toStdString());
        Escribe(p, d);
        FPresupuestos[d.Numero] = Comprueba(dd_Presupuestos, d.Numero);
        const QString pedido = QStringLiteral("2026/%1").arg(Base + 10000 + i, 5, 10, QLatin1Char('0'));
        Pasa(dd_Presupuestos, d.Numero, parte, pedido);
        FPedidos[pedido] = Comprueba(dd_Pedidos, pedido);
    }
}

// Quotes drawn at random (four unless TALVEX_CUADRE_DOCUMENTOS says), each
// checked and passed on in part to an order, which is checked too.
TEST_F(Cuadre, Aleatorios)
{
    Aleatorios(quint32(Entero("TALVEX_CUADRE_SEMILLA", 1)), 0, Entero("TALVEX_CUADRE_DOCUMENTOS", 4), 10000);
    Listado(dd_Presupuestos, FPresupuestos);
    Listado(dd_Pedidos, FPedidos);
}

// Quotes drawn at random whose header was stored a thousandth off the sum
// of its lines as stored, across a half cent: the offers' lines as printed
// added up to another cent than "Lineas". Seed 11, the tenth: 849,294 +
// 424,648 + 35,658 + 34,415 = 1.344,015 (1.344,02) beside a header stored
// 1.344,014 («Lineas 1.344,01»); seed 12, the tenth: 543,448 + 450,127 +
// 627,387 + 385,840 + 27,560 + 50,062 = 2.084,424 (2.084,42) beside a header
// of 2.084,425 («Lineas 2.084,43»).
// And a quote with its prices printed with taxes whose lines, each taken
// to its taxes on its own, added up to another cent than "Lineas". Seed 5,
// the second: lines of 52, 382,83, 436,119, 143, 52 and 45,865 (1.111,814)
// less discounts of 79,359 are 1.032,455, with VAT 1.249,28: each amount
// times 1.249,28 / 1.032,455 is 62,92048, 463,22780, 527,70798, 173,03131,
// 62,92048 and 55,49707, kept one by one 62,920, 463,228, 527,708, 173,031,
// 62,920 and 55,497 = 1.345,304 (1.345,30) beside the header's 1.345,30512
// kept 1.345,305 («Lineas 1.345,31»); apportioned among the lines by their
// remainders, the first 52 takes the thousandth their own roundings left
// over: 62,921, and the lines add up to 1.345,305.
// Seed 41, the first, the same way and its order (half of each line):
// 313,695 + 12,402 + 55,120 + 395,237 + 110,241 + 22,590 = 909,285 beside
// «Lineas 909,28», the order's 454,644 beside «Lineas 454,65».
TEST_F(Cuadre, Sorteados)
{
    const struct {
        quint32 Semilla;
        int Indice;
    } casos[] = {{11, 9}, {12, 9}, {5, 1}, {41, 0}};
    int base = 10000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Semilla);
        Aleatorios(c.Semilla, c.Indice, c.Indice + 1, base);
        base += 100;
    }
    Listado(dd_Presupuestos, FPresupuestos);
    Listado(dd_Pedidos, FPedidos);
}

} // namespace

namespace {

// Quotes whose lines carry the largest figures their columns hold, stored
// as they stand (not calculated): an amount of 9.999.999,999 over -0,01
// units and -0,001 m² (1.000 x 100 mm), that is -999.999.999,900 a unit and
// -9.999.999.999,000 a square metre, at a cost of 0,001; 99.999 x 99.999 mm
// x 500.000,05 units (4.999.900.500,490 m²) for 0,001; and -999.999,999 over
// 0,01 units; a line of -999.999,999 keeps the total with its VAT within the
// column. The second prints its prices with VAT 21 % and a surcharge of
// 5,2 % (-1.261.999.999,300 a unit), one more line of -999.999,999 keeping
// its total within the column. Every printout of each: not a figure cut to
// its row field (the fixture's check), the prices per unit and square metre
// whole; the supplier order finds no materials in lines without a
// structure, and says so.
TEST_F(Cuadre, CifrasMayores)
{
    using printoutstest::DocumentoPrueba;
    using printoutstest::LineaPrueba;
    const auto linea = [](int Numero, TDatosTipoLinea Tipo, double Cantidad, int Ancho, int Alto, double Importe) {
        LineaPrueba l;
        l.Linea = Numero;
        l.Tipo = Tipo;
        l.Cantidad = Cantidad;
        l.Ancho = Ancho;
        l.Alto = Alto;
        l.Importe = Importe;
        return l;
    };
    LineaPrueba porUnidad = linea(1, dtlNormal, -0.01, 1000, 100, 9999999.999);
    porUnidad.Coste = 0.001;
    DocumentoPrueba sinIva;
    sinIva.Numero = QStringLiteral("2026/00301");
    sinIva.Lineas = {porUnidad, linea(2, dtlNormal, 500000.05, 99999, 99999, 0.001),
                     linea(3, dtlConcepto, 0.01, 0, 0, -999999.999), linea(4, dtlConcepto, 1, 0, 0, -999999.999)};
    DocumentoPrueba conIva = sinIva;
    conIva.Numero = QStringLiteral("2026/00302");
    conIva.PtjRec = 5.2;
    conIva.SinIva = true;
    conIva.Lineas.push_back(linea(5, dtlConcepto, 1, 0, 0, -999999.999));
    const QString sinMateriales =
        QStringLiteral("No se imprime el pedido a proveedor: el documento no tiene materiales en los elementos elegidos.");
    for (const DocumentoPrueba* d : {&sinIva, &conIva}) {
        SCOPED_TRACE(d->Numero.toStdString());
        printoutstest::Guarda(p, *d);
        const std::vector<TImpreso> impresos = ImprimeTodos(p, d->Diario, d->Numero);
        EXPECT_EQ(impresos.size(), 11u);
        EXPECT_EQ(dialogos.Reporter->messages, QStringList({sinMateriales, sinMateriales}));
        dialogos.Reporter->messages.clear();
        const QString precio = d == &sinIva ? QStringLiteral("-999.999.999,900") : QStringLiteral("-1.261.999.999,300");
        for (const TImpreso& i : impresos) {
            if (i.Nombre == QLatin1String("OfertaClienteNorm") || i.Nombre == QLatin1String("OfertaClienteColu") ||
                i.Nombre == QLatin1String("OfertaClienteCons")) {
                EXPECT_TRUE(i.Texto.contains(precio)) << i.Nombre.toStdString();
            }
            if (d == &sinIva && i.Nombre == QLatin1String("OfertaClienteCons")) {
                EXPECT_TRUE(i.Texto.contains(QStringLiteral("-9.999.999.999,000")));
                EXPECT_TRUE(i.Texto.contains(QStringLiteral("4.999.900.500,49")));
            }
        }
    }
}

// Every document of the demo folder's four journals, as the demo writes
// them (passed on whole and in part, a counter sale, a fixed total, one not
// calculated, invoices paid in part and above their total).
TEST_F(Cuadre, Demo)
{
    Demo::LlenaDiarios(p.D);
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas}) {
        std::vector<std::pair<QString, int>> documentos;
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(d);
        for (t->First(); !t->Eof(); t->Next())
            documentos.push_back({t->FieldByName(QStringLiteral("NUMERO"))->AsString().trimmed(),
                                  d == dd_Presupuestos ? t->FieldByName(QStringLiteral("VERSION"))->AsInteger() : 0});
        ASSERT_FALSE(documentos.empty()) << int(d);
        std::map<QString, TReferencia> referencias;
        for (const auto& [numero, version] : documentos) {
            if (version != 0)
                continue;
            SCOPED_TRACE((Nombre(d) + u' ' + numero).toStdString());
            referencias[numero] = Comprueba(d, numero);
        }
        Listado(d, referencias);
    }
}

} // namespace
