// Passing documents on (F7) from the journal browser, on the example
// journals: the walk quote -> order -> delivery note -> invoice with the
// totals derived by hand, the questions, and the rights the routine checks
// itself.
#include "JournalTestSupport.h"
#include "controls/MyDbGrid.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "documents/FacturarProceso.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "platform/base/Exceptions.h"

#include <QTest>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
namespace F = talvex::DiarioPresupuestos_Facturar;

namespace facturartest {
namespace {

class PasarDocumentos : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;
    QStringList preguntas;

    void Si() { dialogos.Then(journaltest::Responde(&preguntas, mrOk)); }
    void No() { dialogos.Then(journaltest::Responde(&preguntas, mrCancel)); }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }

    // The header of a document read through the twin.
    bool Lee(TDatosDiario d, const QString& numero, TDatos_DiarioCabecera& cab, int version = 0)
    {
        db::TApolloTable* t = Global::Diario_TablaCabeceraAux(d);
        t->Refresh();
        if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(numero, version, d)))
            return false;
        cab.Load(t, d, false, false);
        return true;
    }
    int Cuenta(TDatosDiario d)
    {
        db::TApolloTable* t = Global::Diario_TablaCabeceraAux(d);
        t->Refresh();
        int n = 0;
        for (t->First(); !t->Eof(); t->Next())
            ++n;
        return n;
    }
    // F7 in the browser of D on document Numero, with the answers queued.
    void F7(TDatosDiario d, const QString& numero, int respuestas)
    {
        dialogos.Then([&, respuestas](TForm& f) {
            ASSERT_TRUE(c.Ve(d, numero));
            for (int i = 0; i < respuestas; ++i)
                Si();
            QTest::keyClick(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), Qt::Key_F7);
            QTest::keyClick(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), Qt::Key_Escape);
        });
        DiarioPresupuestos::Abrir(d, QString());
    }
};

// Quote 2026/00002: 3 sliding windows at 540 = 1,620, 1,960.20 with 21 %
// VAT, one unit already ordered. F7 asks twice and passes all 3 units: the
// order has 1,620 and 1,960.20, the quote line counts 1 + 3 = 4 passed on
// and the quote is served. The order goes on whole to a delivery note (one
// question), the note to an invoice (one question): the same totals at each
// step, each source served, one more document in each journal.
TEST_F(PasarDocumentos, AQuoteReachesAnInvoiceThroughF7)
{
    const int pedidos = Cuenta(dd_Pedidos), albaranes = Cuenta(dd_Albaranes), facturas = Cuenta(dd_Facturas);
    const QString pedido = F::SiguienteNumero(dd_Presupuestos);
    F7(dd_Presupuestos, Demo::kPresupuestoPendiente, 2);
    ASSERT_EQ(preguntas.size(), 2);
    EXPECT_EQ(preguntas[0], QStringLiteral("¿ Está seguro de pasar este presupuesto a pedido ?"));
    EXPECT_TRUE(preguntas[1].startsWith(QStringLiteral("Hay lineas que ya figuran en otro pedido")));
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoPendiente, 0, 1), 4);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoPendiente), dedServido);

    const QString albaran = F::SiguienteNumero(dd_Pedidos);
    F7(dd_Pedidos, pedido, 1);
    EXPECT_EQ(c.Estado(dd_Pedidos, pedido), dedServido);
    EXPECT_EQ(c.Servido(dd_Pedidos, pedido, 0, 1), 3);

    const QString factura = F::SiguienteNumero(dd_Albaranes);
    F7(dd_Albaranes, albaran, 1);
    EXPECT_EQ(preguntas.size(), 4);
    EXPECT_EQ(preguntas[3], QStringLiteral("¿ Está seguro de pasar este albarán a factura ?"));
    EXPECT_EQ(c.Estado(dd_Albaranes, albaran), dedServido);

    for (const auto& [d, numero] : {std::pair{dd_Pedidos, pedido}, std::pair{dd_Albaranes, albaran},
                                    std::pair{dd_Facturas, factura}}) {
        TDatos_DiarioCabecera cab;
        ASSERT_TRUE(Lee(d, numero, cab)) << numero.toStdString();
        EXPECT_DOUBLE_EQ(cab.FTotImp, 1620) << int(d);
        EXPECT_DOUBLE_EQ(cab.FTotImpCIva, 1960.2) << int(d);
        EXPECT_EQ(cab.FCliente.trimmed(), Demo::kClienteParticular.trimmed());
        EXPECT_EQ(cab.FUsuario, QStringLiteral("SUPER"));
    }
    EXPECT_EQ(Cuenta(dd_Pedidos), pedidos + 1);
    EXPECT_EQ(Cuenta(dd_Albaranes), albaranes + 1);
    EXPECT_EQ(Cuenta(dd_Facturas), facturas + 1);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

// Half of the one line of quote 2026/00003 (a door at 480): an order of
// 0.5 units, 240 and 290.40 with VAT; the quote is still pending.
TEST_F(PasarDocumentos, HalfALineOfASecondQuote)
{
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.LineaSetCantidad(Demo::kPresupuestoNoPendiente, 0, 1, 0.5);
    const QString pedido = F::SiguienteNumero(dd_Presupuestos);
    FacturarProceso_Ejecutar(pedido, true, s);
    TDatos_DiarioCabecera cab;
    ASSERT_TRUE(Lee(dd_Pedidos, pedido, cab));
    EXPECT_DOUBLE_EQ(cab.FTotImp, 240);
    EXPECT_DOUBLE_EQ(cab.FTotImpCIva, 290.4);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoNoPendiente, 0, 1), 0.5);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoNoPendiente), dedNoPendiente);
}

TEST_F(PasarDocumentos, AnsweringNoOrLackingARightPassesNothing)
{
    const int pedidos = Cuenta(dd_Pedidos);
    // No to the first question, then no to the second.
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    No();
    EXPECT_FALSE(F::PasarActual(dd_Presupuestos));
    Si();
    No();
    EXPECT_FALSE(F::PasarActual(dd_Presupuestos));
    EXPECT_EQ(preguntas.size(), 3);

    // Without the edit right of quotes, the add right of orders, or the
    // right on another user's document: refused before any question.
    const struct {
        const char* Usuario;
        int Falta;
        QString Numero;
    } casos[] = {{"LUIS", 3, Demo::kPresupuestoPendiente},
                 {"LUIS", 230, Demo::kPresupuestoPendiente},
                 {"LUIS", 4, Demo::kPresupuestoFijado}};
    for (const auto& k : casos) {
        QString permisos(256, QLatin1Char('S'));
        permisos[k.Falta] = u'N';
        Carpeta::Entra(QLatin1String(k.Usuario), permisos);
        ASSERT_TRUE(c.Ve(dd_Presupuestos, k.Numero));
        EXPECT_THROW(F::PasarActual(dd_Presupuestos), EMessageAbort) << k.Falta;
    }
    EXPECT_EQ(preguntas.size(), 3);
    EXPECT_EQ(Cuenta(dd_Pedidos), pedidos);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoPendiente, 0, 1), 1);
    // Invoices do not pass on.
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    EXPECT_FALSE(F::PasarActual(dd_Facturas));
}

TEST_F(PasarDocumentos, TheLastNumberOfAYearIsToldNotOverflowed)
{
    const QString anyo = QString::number(QDate::currentDate().year());
    TDatos_DiarioCabecera cab;
    cab.FNumero = anyo + QStringLiteral("/99999");
    c.Cab(dd_Pedidos)->Append();
    cab.Save(c.Cab(dd_Pedidos), dd_Pedidos, false);
    c.Cab(dd_Pedidos)->Post();
    EXPECT_THROW(F::SiguienteNumero(dd_Presupuestos), EMessageAbort);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
    Si();
    EXPECT_THROW(F::PasarActual(dd_Presupuestos), EMessageAbort);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoNoPendiente, 0, 1), 0);
}

} // namespace
} // namespace facturartest
