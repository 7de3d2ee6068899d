// Two workstations on one folder: this one's browser holds the record it
// read, the other (a second data module on the same files, its own locks)
// saves meanwhile. What this one shows, asks about and changes starts from
// the record as the file holds it, taken under its lock where it is changed;
// a record another workstation holds is named as a document in the retry
// box, not by its file.
#include "JournalTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "foundation/general/UiHooks.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/dialogs/DiarioPresupuestos_Pagar.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "platform/db/DataSetTableModel.h"

#include <QLineEdit>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;

namespace {

// The retry box answered "Cancelar", its texts kept.
class Reintentos : public UiHooks::RetryAsker {
public:
    void Retry(const QString&, const QString& message, int) override { Textos << message; }
    bool RetryCancel(const QString&, const QString& message, int) override
    {
        Textos << message;
        return false;
    }
    QStringList Textos;
};

class OtroPuesto : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;
    QStringList preguntas;

    // The other workstation: its own data module on the folder.
    std::unique_ptr<TData> Otro()
    {
        auto d = std::make_unique<TData>(c.dir.path());
        for (TDatosDiario j : {dd_Presupuestos, dd_Facturas}) {
            for (GeneralApollo::TApolloTable2* t : {cabecera(*d, j), lineas(*d, j)})
                t->Abre();
        }
        return d;
    }
    static GeneralApollo::TApolloTable2* cabecera(TData& d, TDatosDiario j)
    {
        return j == dd_Presupuestos ? &d.Presupue : &d.Facturas;
    }
    static GeneralApollo::TApolloTable2* lineas(TData& d, TDatosDiario j)
    {
        return j == dd_Presupuestos ? &d.Presupu1 : &d.Factura1;
    }
    // The other workstation's header of a document put in edit state.
    static void Edita(TData& d, TDatosDiario j, const QString& numero)
    {
        GeneralApollo::TApolloTable2* t = cabecera(d, j);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(numero, 0, j)));
        t->Edit();
    }
    static TMyDbGrid* Grid(TForm& f) { return f.findChild<TMyDbGrid*>(QStringLiteral("Grid")); }
    // The invoice number of the grid's current row, "/", the number of the
    // table's record.
    QString FilaYRegistro(TMyDbGrid* g)
    {
        const QString vista = g->Model()->data(g->Model()->index(g->currentIndex().row(), 0)).toString();
        return vista + QLatin1Char('/') + c.Campo(dd_Facturas, "NUMERO");
    }
    // The other workstation's new invoice Numero for the miscellaneous customer.
    static void GuardaFacturaVarios(TData& d, const QString& numero)
    {
        d.Facturas.Append();
        d.Facturas.FieldByName(QStringLiteral("NUMERO"))->SetAsString(numero);
        d.Facturas.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(Demo::kClienteVarios);
        d.Facturas.Post();
    }
    void Si(int veces = 1)
    {
        for (int i = 0; i < veces; ++i)
            dialogos.Then(journaltest::Responde(&preguntas, mrOk));
    }
    void No() { dialogos.Then(journaltest::Responde(&preguntas, mrCancel)); }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
};

// Copy B saves quote 2 with its observations changed (and a line added);
// copy A, whose browser read it before, shows it with the eye: the new text
// and the new line. Before, the show view showed the browser's old header.
TEST_F(OtroPuesto, TheShowViewReadsTheDocumentAsTheFilesHoldItNow)
{
    const QString num = Demo::kPresupuestoPendiente;
    ASSERT_TRUE(c.Ve(dd_Presupuestos, num));
    const QString antes = c.Campo(dd_Presupuestos, "OBSERVAC").trimmed();
    {
        auto otro = Otro();
        Edita(*otro, dd_Presupuestos, num);
        otro->Presupue.FieldByName(QStringLiteral("OBSERVAC"))->SetAsString(QStringLiteral("Cambiado en el otro puesto"));
        otro->Presupue.Post();
        otro->Presupu1.Append();
        otro->Presupu1.FieldByName(QStringLiteral("NUMERO"))->SetAsString(num);
        otro->Presupu1.FieldByName(QStringLiteral("LINEA"))->SetAsInteger(2);
        otro->Presupu1.Post();
        otro->CierraTodas();
    }
    ASSERT_EQ(c.Campo(dd_Presupuestos, "OBSERVAC").trimmed(), antes);   // the browser's record as it read it
    QString observaciones;
    int lineas = -1;
    dialogos.Then([&](TForm& e) {
        observaciones = e.findChild<TMyDbEdit*>(QStringLiteral("EdObservac"))->text();
        auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
        ed.Paginas->setCurrentWidget(ed.PagLineas);
        QApplication::processEvents();
        lineas = e.findChild<TMyDbGrid*>(QStringLiteral("Lineas_Grid"))->Model()->rowCount();
        e.SetModalResult(mrCancel);
    });
    DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show);
    EXPECT_EQ(observaciones.trimmed(), QStringLiteral("Cambiado en el otro puesto"));
    EXPECT_EQ(lineas, 2);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

// A document another workstation deleted is not shown: the message names it.
TEST_F(OtroPuesto, ADocumentDeletedElsewhereIsNotShown)
{
    const QString num = Demo::kPresupuestoSinCalcular;
    ASSERT_TRUE(c.Ve(dd_Presupuestos, num));
    (void)c.Campo(dd_Presupuestos, "OBSERVAC");
    {
        auto otro = Otro();
        Edita(*otro, dd_Presupuestos, num);
        otro->Presupue.Cancel();
        otro->Presupue.Delete();
        otro->CierraTodas();
    }
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show));
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("Otro puesto ha borrado el registro de \"Presupuestos\" "
                                                     "(\"2026/00004\")")});
    EXPECT_FALSE(c.Cab(dd_Presupuestos)->Deleted());
}

// The browser's delete and the paid amount (F11) on a document another
// workstation deleted after this one's browser read it: refused naming the
// document, as the show view names it. Before, they were refused with «No
// se puede modificar el registro: otro puesto lo ha borrado de la tabla
// "Presupue"», the data module's name of the table.
TEST_F(OtroPuesto, ADeleteOrPaymentOfADocumentDeletedElsewhereNamesIt)
{
    const struct {
        TDatosDiario Diario;
        QString Numero;
        QString Siguiente;   // the next document, which stays
        std::function<bool()> Accion;
        const char* Mensaje;
    } casos[] = {
        {dd_Presupuestos, Demo::kPresupuestoSinCalcular, Demo::kPresupuestoFijado,
         [] { return DiarioPresupuestos::Borrar(dd_Presupuestos); },
         "Otro puesto ha borrado el registro de \"Presupuestos\" (\"2026/00004\")"},
        {dd_Facturas, Demo::kFacturaPagada, Demo::kFacturaSobrepagada,
         [] { return DiarioPresupuestos_Pagar::Abrir(dd_Facturas); },
         "Otro puesto ha borrado el registro de \"Facturas\" (\"2026/00001\")"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Mensaje);
        ASSERT_TRUE(c.Ve(caso.Diario, caso.Numero));
        (void)c.Campo(caso.Diario, "OBSERVAC");
        {
            auto otro = Otro();
            Edita(*otro, caso.Diario, caso.Numero);
            cabecera(*otro, caso.Diario)->Cancel();
            cabecera(*otro, caso.Diario)->Delete();
            otro->CierraTodas();
        }
        Si(2);
        dialogos.Reporter->messages.clear();
        // As the browser runs a command: what it raises is shown.
        bool hecho = false;
        Guard::run([&] { hecho = caso.Accion(); });
        EXPECT_FALSE(hecho);
        EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8(caso.Mensaje)});
        db::TApolloTable* aux = Global::Diario_TablaCabeceraAux(caso.Diario);
        aux->Refresh();
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(aux, QStringLiteral("NUM"),
                                                Global::Diario_ClaveCabecera(caso.Siguiente, 0, caso.Diario)))
            << "the next document went";
        dialogos.Runner->Scripts.clear();
    }
}

// Invoice paid 1.000,00; workstation B stores 1.100,00. A, its browser still
// on the invoice as read before, opens F11: it shows 1.100 and the user adds
// 50, so 1.150 is stored. While the dialog is open B cannot store another
// figure. Before, A showed 1.000, stored 1.050 and B's payment was gone.
TEST_F(OtroPuesto, ThePaidAmountStartsFromTheStoredFigureUnderItsLock)
{
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    ASSERT_EQ(c.Cab(dd_Facturas)->FieldByName(QStringLiteral("IMPPAGADO"))->AsFloat(), 1000);
    auto otro = Otro();
    Edita(*otro, dd_Facturas, Demo::kFacturaPagada);
    otro->Facturas.FieldByName(QStringLiteral("IMPPAGADO"))->SetAsFloat(1100);
    otro->Facturas.Post();
    QString mostrado;
    bool bloqueado = false;
    dialogos.Then([&](TForm& f) {
        auto* pagado = f.findChild<QLineEdit*>(QStringLiteral("EdPagado"));
        mostrado = pagado->text();
        try {
            otro->Facturas.Edit();
            otro->Facturas.Cancel();
        } catch (const EMessageAbort&) {
            bloqueado = true;
        }
        pagado->setText(QStringLiteral("1150"));
        f.findChild<TMyButton*>(QStringLiteral("Button_Save"))->Click();
    });
    EXPECT_TRUE(DiarioPresupuestos_Pagar::Abrir(dd_Facturas));
    EXPECT_EQ(mostrado, QStringLiteral("1.100,00"));
    EXPECT_TRUE(bloqueado);
    otro->Facturas.Refresh();
    EXPECT_EQ(otro->Facturas.FieldByName(QStringLiteral("IMPPAGADO"))->AsFloat(), 1150);
    EXPECT_EQ(c.Cab(dd_Facturas)->State(), db::dsBrowse);
    // Let go once stored.
    EXPECT_NO_THROW(otro->Facturas.Edit());
    otro->Facturas.Cancel();
    otro->CierraTodas();
}

// B marks quote 4 not accepted (F9) and served; A's browser still shows it
// pending. A's F9 asks about the state stored ("aceptado", and No leaves it
// as B stored it); A's delete asks the questions of a served quote. Before,
// both asked about the pending state the browser had read.
TEST_F(OtroPuesto, TogglesAndTheDeleteAskAboutTheStoredState)
{
    const QString num = Demo::kPresupuestoSinCalcular;
    const auto otroPone = [&](TDatosDocumentoEstado e) {
        auto otro = Otro();
        Edita(*otro, dd_Presupuestos, num);
        otro->Presupue.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(int(e));
        otro->Presupue.Post();
        otro->CierraTodas();
    };
    dialogos.Then([&](TForm& f) {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, num));
        ASSERT_EQ(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("ESTADO"))->AsInteger(), int(dedPendiente));
        otroPone(dedNoValido);
        No();
        QTest::keyClick(Grid(f), Qt::Key_F9);
        EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsBrowse);
        otroPone(dedServido);
        No();
        No();
        QTest::keyClick(Grid(f), Qt::Key_Delete);
        QTest::keyClick(Grid(f), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    ASSERT_EQ(preguntas.size(), 2);
    EXPECT_EQ(preguntas[0], QStringLiteral("¿ Esta seguro de dar por aceptado el registro ?"));
    EXPECT_TRUE(preguntas[1].startsWith(QStringLiteral("No debería eliminar un presupuesto"))) << preguntas[1].toStdString();
    EXPECT_EQ(c.Estado(dd_Presupuestos, num), dedServido);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

// F7 on quote 2 while workstation B edits it: the retry box names the
// quote, not the data file's path; given up, nothing of the conversion is
// left. The same for F11 on an invoice B is editing, and for the pencil on
// the quote (before, the editor stopped with the engine's message naming
// the file).
TEST_F(OtroPuesto, TheRetryBoxNamesTheDocumentAnotherWorkstationHolds)
{
    auto reintentos = std::make_shared<Reintentos>();
    const auto anterior = UiHooks::SetRetryAsker(reintentos);
    auto otro = Otro();
    Edita(*otro, dd_Presupuestos, Demo::kPresupuestoPendiente);
    Edita(*otro, dd_Facturas, Demo::kFacturaPagada);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    const QString siguiente = DiarioPresupuestos_Facturar::SiguienteNumero(dd_Presupuestos);
    Si(2);
    try {
        DiarioPresupuestos_Facturar::PasarActual(dd_Presupuestos);
    } catch (const Exception& e) {
        EXPECT_TRUE(e.isSilent()) << e.message().toStdString();
    }
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoPendiente, 0, 1), 1);
    EXPECT_FALSE(c.Ve(dd_Pedidos, siguiente));
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    EXPECT_FALSE(DiarioPresupuestos_Pagar::Abrir(dd_Facturas));
    // The pencil on the quote B edits.
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsBrowse);
    UiHooks::SetRetryAsker(anterior);
    otro->Presupue.Cancel();
    otro->Facturas.Cancel();
    otro->CierraTodas();
    EXPECT_EQ(reintentos->Textos,
              (QStringList{QStringLiteral("Registro bloqueado en \"Presupuestos\" (\"2026/00002\")"),
                           QStringLiteral("Registro bloqueado en \"Facturas\" (\"2026/00001\")"),
                           QStringLiteral("Registro bloqueado en \"Presupuestos\" (\"2026/00002\")")}));
    for (const QString& t : reintentos->Textos)
        EXPECT_FALSE(t.contains(c.dir.path())) << t.toStdString();
}

} // namespace

// A's invoices browser on invoice 1; B deletes invoice 2, the row below it,
// and stores invoice 9. Down in A goes to the next invoice the file holds (9),
// the row shown and the record the commands act on being one, and Up back to
// invoice 1. Before, Down put the row of the deleted invoice under the cursor
// with «El registro marcado ya no está en la tabla», while F11 or Supr would
// have acted on invoice 1, still the table's record; invoice 9 was reached
// only by End.
TEST_F(OtroPuesto, MovingOntoADocumentDeletedElsewhereGoesToTheNextOneStored)
{
    const QString nueva = QStringLiteral("2026/00009");
    QStringList vistos;
    dialogos.Then([&](TForm& f) {
        TMyDbGrid* g = Grid(f);
        QTest::keyClick(g, Qt::Key_Home);
        vistos << FilaYRegistro(g);
        {
            auto otro = Otro();
            Edita(*otro, dd_Facturas, Demo::kFacturaSobrepagada);
            otro->Facturas.Cancel();
            otro->Facturas.Delete();
            GuardaFacturaVarios(*otro, nueva);
            otro->CierraTodas();
        }
        QTest::keyClick(g, Qt::Key_Down);
        vistos << FilaYRegistro(g);
        QTest::keyClick(g, Qt::Key_Up);
        vistos << FilaYRegistro(g);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Facturas, QString());
    const QString uno = Demo::kFacturaPagada + QLatin1Char('/') + Demo::kFacturaPagada;
    EXPECT_EQ(vistos, (QStringList{uno, nueva + QLatin1Char('/') + nueva, uno}));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

// A's invoices browser by customer: invoice 2 (Clientes varios) above
// invoice 1. B stores invoice 9 for Clientes varios, which falls between
// them. Down in A goes to invoice 9, as the file holds the order now, and
// Down again to invoice 1. Before, Down went from the rows A had read, over
// invoice 9, which A never reached from the rows.
TEST_F(OtroPuesto, DownReachesADocumentStoredElsewhereBelowTheCurrentOne)
{
    const QString nueva = QStringLiteral("2026/00009");
    Global::Glo_DiarioFacturasOrden = 1;
    QStringList vistos;
    dialogos.Then([&](TForm& f) {
        TMyDbGrid* g = Grid(f);
        QTest::keyClick(g, Qt::Key_Home);
        vistos << FilaYRegistro(g);
        {
            auto otro = Otro();
            GuardaFacturaVarios(*otro, nueva);
            otro->CierraTodas();
        }
        QTest::keyClick(g, Qt::Key_Down);
        vistos << FilaYRegistro(g);
        QTest::keyClick(g, Qt::Key_Down);
        vistos << FilaYRegistro(g);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Facturas, QString());
    const auto par = [](const QString& n) { return n + QLatin1Char('/') + n; };
    EXPECT_EQ(vistos, (QStringList{par(Demo::kFacturaSobrepagada), par(nueva), par(Demo::kFacturaPagada)}));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}
