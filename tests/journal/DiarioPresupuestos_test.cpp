// The journal browser driven as a user would, on the example journals
// (Demo::LlenaDiarios): each journal from the menu, a change of order, a
// served order deleted, the two state toggles, searches and a payment; and
// the rights each command checks where it runs.
#include "JournalTestSupport.h"
#include "TestPrint.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDbGrid.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "journal/dialogs/DiarioPresupuestos_Buscar.h"
#include "journal/dialogs/DiarioPresupuestos_Pagar.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/TableUndo.h"
#include "shell/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
namespace R = talvex::DiarioPresupuestos_Reglas;

namespace {

// Finds the browser's grid by object name. The result is null if the form has no such child, and
// the helpers below use it unchecked.
TMyDbGrid* grid(TForm& f)
{
    return f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
}

// Text the grid shows in a row (from 0) for a field. The column is looked up by field name because
// its position differs between journals.
QString celda(TForm& f, int fila, const char* campo)
{
    TMyDbGrid* g = grid(f);
    for (int c = 0; c < g->Model()->columnCount(); ++c)
        if (g->ColumnField(c)->FieldName() == QLatin1String(campo))
            return g->Model()->data(g->Model()->index(fila, c)).toString();
    // A visible marker instead of an empty string, since several cells are expected to be empty
    // and a missing column would otherwise pass for one.
    return QStringLiteral("<sin columna>");
}

int filas(TForm& f)
{
    return grid(f)->Model()->rowCount();
}

// Reads the captions through the display role, so the test compares what the user sees and not the
// field names behind it.
QStringList titulos(TForm& f)
{
    QStringList t;
    TMyDbGrid* g = grid(f);
    for (int c = 0; c < g->Model()->columnCount(); ++c)
        t << g->Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return t;
}

// Fixture for driving the browser. A test queues in dialogos a script for each dialog it expects
// and then does what opens it; the questions asked are gathered in preguntas, the reported
// messages apart from them in the reporter.
class Diario : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;
    QStringList preguntas;

    // Queues a yes for the next question, so it must come before the key press that raises it.
    // Several calls answer several questions in turn.
    void Si() { dialogos.Then(journaltest::Responde(&preguntas, mrOk)); }
    void No() { dialogos.Then(journaltest::Responde(&preguntas, mrCancel)); }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
};

// The order list of the browser: the entry at Fila chosen.
void eligeOrden(test::DialogScope& d, int fila)
{
    // The script runs later, when the list opens, so fila is captured by value: the parameter is
    // gone by then.
    d.Then([fila](TForm& f) {
        auto* lista = f.findChild<QListWidget*>(QStringLiteral("ListBox_Options"));
        lista->setCurrentRow(fila);
        f.findChild<TMyButton*>(QStringLiteral("Button_Save"))->Click();
    });
}

} // namespace

// One test on purpose for the whole walk, as each visit builds on the last: the order deletion
// needs the quote still served, and the final search relies on the sort order chosen at the start
// and on the states left by the earlier steps.
TEST_F(Diario, WalkThroughTheJournals)
{
    TMainForm ventana(*c.data);
    // Triggers a menu entry as a user would. The call comes back once the queued script has closed
    // the browser, so scripts are queued before it and results checked after it. A failed ASSERT
    // here leaves just the lambda, not the test.
    const auto menu = [&](const char* entrada) {
        QAction* a = ventana.Accion(QLatin1String(entrada));
        ASSERT_TRUE(a && a->isEnabled()) << entrada;
        a->trigger();
    };

    // Quotes, by number: six documents (2026/00002 in two versions).
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Diario de presupuestos a cliente (ordenado por Presupuesto)"));
        EXPECT_EQ(filas(f), 6);
        EXPECT_EQ(celda(f, 0, "NUMERO"), QStringLiteral("2026/00001"));
        EXPECT_EQ(celda(f, 0, "ClienteStr").isEmpty(), false);
        // V2H-PR60 x 4 and V2H-CAJON x 2: 2.097,29 before VAT, plus 21 %
        // (440,43) 2.537,72 (the derivation in tests/demo/Demo_Diarios_test.cpp):
        // money shown in cents.
        EXPECT_EQ(celda(f, 0, "TOTIMPCIVA"), QStringLiteral("2.537,72"));
        // The columns read as the Parts caption them, not as raw field names.
        EXPECT_EQ(titulos(f), (QStringList{"Presupuesto", "Ve", "Fecha", "Cliente", "Pri", "Est",
                                           R::MarcaSinCalcular(), R::MarcaFijado(), "Importe", "Observaciones"}));
        // Hints: the F7 button's, shown while the user wants hints.
        Global::Glo_MostrarHints = true;
        // The same open form gives the hint with the flag on and an empty text with it off, so the
        // flag is read when the pointer rests and not when the form is built.
        EXPECT_EQ(journaltest::Reposa(f.findChild<QToolButton*>(QStringLiteral("Button_UserF7"))),
                  QStringLiteral("Pulse para pasar este presupuesto a pedido (<F7>)"));
        Global::Glo_MostrarHints = false;
        EXPECT_EQ(journaltest::Reposa(f.findChild<QToolButton*>(QStringLiteral("Button_UserF7"))), QString());
        // Rows count from 0 and the second version of 2026/00002 takes one of them, so row 3 is
        // 2026/00003, row 4 is 2026/00004 and row 5 is 2026/00005.
        EXPECT_EQ(celda(f, 3, "OkCalcStr"), QString());
        EXPECT_EQ(celda(f, 4, "OkCalcStr"), R::MarcaSinCalcular());   // 2026/00004 not calculated
        EXPECT_EQ(celda(f, 5, "FijadoStr"), R::MarcaFijado());
        // By state: not valid (1), the three pending (2), not pending (3), served (4).
        eligeOrden(dialogos, 3);
        // F1 opens the order list, which the script queued just above answers.
        QTest::keyClick(grid(f), Qt::Key_F1);
        // Home moves to the first row of the new order, 2026/00002 version 1, which is the
        // document F9 and F10 act on below.
        QTest::keyClick(grid(f), Qt::Key_Home);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Diario de presupuestos a cliente (ordenado por Estado)"));
        EXPECT_EQ(celda(f, 0, "NUMERO") + '.' + celda(f, 0, "VERSION"), QStringLiteral("2026/00002.1"));
        EXPECT_EQ(celda(f, 5, "NUMERO"), QStringLiteral("2026/00001"));
        // F9 on the version not valid: accepted, its line not passed on: pending.
        Si();
        QTest::keyClick(grid(f), Qt::Key_F9);
        EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoPendiente, 1), dedPendiente);
        // F10 twice: not pending, then pending again from its lines.
        Si();
        QTest::keyClick(grid(f), Qt::Key_F10);
        EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoPendiente, 1), dedNoPendiente);
        Si();
        QTest::keyClick(grid(f), Qt::Key_F10);
        EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoPendiente, 1), dedPendiente);
        // Each browser script ends with Escape: the form is modal, and the call that opened it
        // doesn't return until it closes.
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    menu("Menu_Dia_Presupuestos");
    EXPECT_EQ(preguntas, (QStringList{"¿ Esta seguro de dar por aceptado el registro ?",
                                      "¿ Esta seguro de dar por no pendiente el registro ?",
                                      "¿ Esta seguro de dar por pendiente el registro ?"}));
    // The position chosen in the list outlives the browser in this global, and the searches at the
    // end of the test open by state because of it.
    EXPECT_EQ(Global::Glo_DiarioPresupuestosOrden, 3);

    // Orders: the served one deleted after three questions; the quote it came
    // from gets its 4 + 2 units back and is pending again.
    preguntas.clear();
    // Makes sure the quote's first line starts with 4 units passed on; without this the zero
    // expected after the delete could hold for the wrong reason.
    ASSERT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 1), 4);
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Diario de pedidos de clientes (ordenado por Pedido)"));
        ASSERT_EQ(filas(f), 2);
        EXPECT_EQ(celda(f, 0, "NUMERO"), Demo::kPedidoServido);
        // A served order asks two warnings and the final question, so three yeses are queued;
        // fewer would leave a question without its answer.
        Si();
        Si();
        Si();
        QTest::keyClick(grid(f), Qt::Key_Delete);
        EXPECT_EQ(filas(f), 1);
        EXPECT_EQ(celda(f, 0, "NUMERO"), Demo::kPedidoPendiente);
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    menu("Menu_Dia_Pedidos");
    EXPECT_EQ(preguntas.size(), 3);
    EXPECT_EQ(preguntas.value(1),
              QStringLiteral("No debería eliminar un pedido que se ha servido ya.\n¿ Está realmente seguro de hacerlo ?"));
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 1), 0);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 2), 0);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoServido), dedPendiente);
    // The order's lines must go with its header, so the line table is searched by the deleted
    // number and nothing may be found.
    EXPECT_FALSE(GeneralApollo::Apollo_Busca(c.Lin(dd_Pedidos), QStringLiteral("NUM"),
                                             Global::Diario_ClaveNumero(Demo::kPedidoServido)));

    // Delivery notes.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Diario de albaranes a cliente (ordenado por Albarán)"));
        EXPECT_EQ(filas(f), 2);
        EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("Button_UserF11"))->isVisible());
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    menu("Menu_Dia_Albaranes");

    // Invoices: delivery note 1's 2.537,72 with 1.000 paid, 1.537,72 left;
    // 2.000 paid now, 537,72 left.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Diario de facturas a cliente (ordenado por Factura)"));
        EXPECT_EQ(grid(f)->Model()->columnCount(), 6);
        EXPECT_EQ(celda(f, 0, "PendienteStr").trimmed(), QStringLiteral("1.537,72"));
        EXPECT_EQ(celda(f, 1, "PendienteStr").trimmed(), QStringLiteral("0,00"));   // paid above its total
        EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("Button_Add"))->isVisible());
        EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("Button_UserF9"))->isVisible());
        // F2 is offered, but invoices are not searched.
        const int antes = dialogos.Runner->Runs;
        QTest::keyClick(grid(f), Qt::Key_F2);
        EXPECT_EQ(dialogos.Runner->Runs, antes);
        dialogos.Then([](TForm& p) {
            auto* pagado = p.findChild<QLineEdit*>(QStringLiteral("EdPagado"));
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Modificando importe pagado de la factura"));
            EXPECT_EQ(p.findChild<QLineEdit*>(QStringLiteral("EdImporte"))->text(), QStringLiteral("2.537,72"));
            EXPECT_EQ(pagado->text(), QStringLiteral("1.000,00"));
            EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("PanPendiente"))->text(), QStringLiteral("1.537,72"));
            // Typed with the thousands point of the local format: it is read as two thousand, as
            // the 2000 stored in IMPPAGADO confirms later.
            pagado->setText(QStringLiteral("2.000"));
            // setText doesn't emit editingFinished, which leaving the field would, so it is
            // emitted by hand to have the pending label worked out again before saving.
            emit pagado->editingFinished();
            EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("PanPendiente"))->text(), QStringLiteral("537,72"));
            p.findChild<TMyButton*>(QStringLiteral("Button_Save"))->Click();
        });
        QTest::keyClick(grid(f), Qt::Key_F11);
        // The row shows the new figure in the browser still open: 2.537,72 less 2.000 is 537,72.
        EXPECT_EQ(celda(f, 0, "PendienteStr").trimmed(), QStringLiteral("537,72"));
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    menu("Menu_Dia_Facturas");
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    EXPECT_EQ(c.Cab(dd_Facturas)->FieldByName(QStringLiteral("IMPPAGADO"))->AsFloat(), 2000);

    // Searches in the quotes, now by state (the order kept from the first
    // visit): 2026/00001 (pending again), 2026/00002, its version 1, 00004,
    // 00005 (pending), 00003 (not pending).
    const auto busca = [&](int en, const QString& texto, bool escribe) {
        // Captured by value because en, texto and escribe are parameters that no longer exist when
        // the dialog opens and the script runs.
        dialogos.Then([=](TForm& b) {
            auto* buscar = b.findChild<QLineEdit*>(QStringLiteral("EdBuscar"));
            b.findChild<QRadioButton*>(en == 0 ? QStringLiteral("EdEn0") : QStringLiteral("EdEn1"))->setChecked(true);
            if (escribe) {
                // Selecting first makes the typed text replace the one remembered from the last
                // search instead of adding to it.
                buscar->selectAll();
                QTest::keyClicks(buscar, texto);
                EXPECT_FALSE(b.findChild<QCheckBox*>(QStringLiteral("EdContinuar"))->isChecked());
            } else {
                EXPECT_EQ(buscar->text(), texto);
                EXPECT_TRUE(b.findChild<QCheckBox*>(QStringLiteral("EdContinuar"))->isChecked());
            }
            b.findChild<TMyButton*>(QStringLiteral("Button_Save"))->Click();
        });
    };
    QStringList avisos;
    dialogos.Then([&](TForm& f) {
        // "puerta" in the notes of 2026/00002, then in capitals in the
        // observations of 2026/00003; then nothing further.
        busca(1, QStringLiteral("puerta"), true);
        QTest::keyClick(grid(f), Qt::Key_F2);
        EXPECT_EQ(c.Campo(dd_Presupuestos, "NUMERO") + '.' + c.Campo(dd_Presupuestos, "VERSION"),
                  QStringLiteral("2026/00002.0"));
        busca(1, QStringLiteral("puerta"), false);
        QTest::keyClick(grid(f), Qt::Key_F2);
        EXPECT_EQ(c.Campo(dd_Presupuestos, "NUMERO"), Demo::kPresupuestoNoPendiente);
        busca(1, QStringLiteral("puerta"), false);
        // The third search opens two dialogs, the search itself and then the notice that nothing
        // was found, so two scripts are queued in that order. The notice goes to avisos, apart
        // from the questions.
        dialogos.Then(journaltest::Responde(&avisos, mrOk));
        QTest::keyClick(grid(f), Qt::Key_F2);
        // A new text starts again from the first document.
        busca(0, QStringLiteral("SALÓN"), true);
        QTest::keyClick(grid(f), Qt::Key_F2);
        EXPECT_EQ(c.Campo(dd_Presupuestos, "NUMERO") + '.' + c.Campo(dd_Presupuestos, "VERSION"),
                  QStringLiteral("2026/00002.0"));
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    menu("Menu_Dia_Presupuestos");
    EXPECT_EQ(avisos, QStringList{QStringLiteral("No encontrado")});
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

TEST_F(Diario, OpeningNeedsTheJournalsRightAndABrowsingTable)
{
    // A rights string of 256 N grants nothing, so the opening right of orders is refused with a
    // message.
    Carpeta::Entra(QStringLiteral("LUIS"), QString(256, QLatin1Char('N')));
    EXPECT_FALSE(DiarioPresupuestos::Abrir(dd_Pedidos, QString()));
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("No tiene permiso para la operación.")});
    Carpeta::Entra(QStringLiteral("SUPER"), QString());
    // A header table left in edit state stops the browser from opening, even for a user who may
    // open it. Cancel then ends the edit before the next case.
    c.Cab(dd_Pedidos)->Edit();
    EXPECT_FALSE(DiarioPresupuestos::Abrir(dd_Pedidos, QString()));
    c.Cab(dd_Pedidos)->Cancel();
    EXPECT_FALSE(DiarioPresupuestos::Abrir(Datos::dd_Unknow, QString()));
    // None of the three refusals got as far as running a dialog.
    EXPECT_EQ(dialogos.Runner->Runs, 0);
}

TEST_F(Diario, RestrictedToACustomer)
{
    // Set to a position other than the 0 a restricted browser uses, so the check at the end can
    // tell that the forced order isn't saved over the user's choice.
    Global::Glo_DiarioPresupuestosOrden = 2;
    dialogos.Then([&](TForm& f) {
        // The private customer's quote in its two versions, and nothing else.
        ASSERT_EQ(filas(f), 2);
        EXPECT_EQ(celda(f, 0, "NUMERO"), Demo::kPresupuestoPendiente);
        EXPECT_EQ(celda(f, 1, "VERSION"), QStringLiteral("1"));
        EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("Button_Order"))->isEnabled());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Diario de presupuestos a cliente (ordenado por Presupuesto del "
                                                  "cliente 000000003)"));
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    // The code is passed with spaces around it, while the window title expects it without them: it
    // is trimmed before use.
    DiarioPresupuestos::Abrir(dd_Presupuestos, QStringLiteral(" 000000003 "));
    EXPECT_EQ(Global::Glo_DiarioPresupuestosOrden, 2);
}

TEST_F(Diario, SavedOrderIsClampedForInvoices)
{
    // Position 3 exists for quotes but not for invoices, whose orders run from 0 to 2. It opens as
    // 2, by date, and the corrected value is what the global holds afterwards.
    Global::Glo_DiarioFacturasOrden = 3;
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Diario de facturas a cliente (ordenado por Fecha)"));
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Facturas, QString());
    EXPECT_EQ(Global::Glo_DiarioFacturasOrden, 2);
}

TEST_F(Diario, ServedInvoiceIsAskedOnceAndNoKeepsIt)
{
    dialogos.Then([&](TForm& f) {
        // One answer is enough even for a paid invoice, since the warnings for served documents
        // don't apply to invoices. The No must leave both rows and the stored invoice in place.
        No();
        QTest::keyClick(grid(f), Qt::Key_Delete);
        EXPECT_EQ(filas(f), 2);
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Facturas, QString());
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿ Esta seguro de eliminar el registro ?")});
    EXPECT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
}

TEST_F(Diario, AnotherUsersDocumentNeedsItsRight)
{
    // ANA has every right but those on other users' documents.
    Carpeta::Entra(QStringLiteral("ANA"), journaltest::PermisosSinAjenos());
    dialogos.Then([&](TForm& f) {
        // Moves the journal's table directly instead of using the grid's keys; the commands that
        // follow act on the record it stands on.
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoServido));
        QTest::keyClick(grid(f), Qt::Key_Delete);   // SUPER's quote
        QTest::keyClick(grid(f), Qt::Key_F9);
        QTest::keyClick(grid(f), Qt::Key_F10);
        EXPECT_EQ(filas(f), 6);
        // Her own quote: the toggle asks and changes it.
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoFijado));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("PanelUsuario"))->text(), QStringLiteral("ANA"));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("PanelUsuarioNombre"))->text(), QStringLiteral("Ana Ruiz"));
        Si();
        QTest::keyClick(grid(f), Qt::Key_F10);
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    // One refusal for each of the three keys. With the single question counted below, it shows
    // that the right is checked before anything is asked.
    EXPECT_EQ(Mensajes(), QStringList(3, QStringLiteral("No tiene permiso para la operación.")));
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoServido), dedServido);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoFijado), dedNoPendiente);
    EXPECT_EQ(preguntas.size(), 1);
}

// Every command has its form; F4 opens the print dialog installed from
// outside (the shell's) on the browser's journal.
TEST_F(Diario, F4OpensTheInstalledPrintDialog)
{
    std::vector<TDatosDiario> impresiones;
    // The installed function captures impresiones by reference and stays installed after the
    // browser closes, so it must be taken out again before this test ends and the vector goes.
    DiarioPresupuestos::SetAbrirImpresion([&](TDatosDiario d) {
        impresiones.push_back(d);
        return true;
    });
    dialogos.Then([&](TForm& f) {
        // Button_UserF11 is not in the list because the paid amount belongs to invoices and this
        // browser is on orders.
        for (const char* n : {"Button_Show", "Button_Edit", "Button_Add", "Button_Delete", "Button_Order",
                              "Button_UserF2", "Button_UserF4", "Button_UserF5", "Button_UserF6", "Button_UserF7",
                              "Button_UserF8", "Button_UserF9", "Button_UserF10"})
            EXPECT_TRUE(f.findChild<QToolButton*>(QLatin1String(n))->isEnabled()) << n;
        // The key and the button are two ways to the same command, hence two entries of dd_Pedidos
        // in impresiones.
        QTest::keyClick(grid(f), Qt::Key_F4);
        QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("Button_UserF4")), Qt::LeftButton);
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Pedidos, QString());
    EXPECT_EQ(impresiones, std::vector<TDatosDiario>(2, dd_Pedidos));
    // Without a dialog installed F4 does nothing.
    DiarioPresupuestos::SetAbrirImpresion(nullptr);
    dialogos.Then([&](TForm& f) {
        const int antes = dialogos.Runner->Runs;
        QTest::keyClick(grid(f), Qt::Key_F4);
        EXPECT_EQ(dialogos.Runner->Runs, antes);
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Pedidos, QString());
}

TEST_F(Diario, AFailedDeleteChangesNothing)
{
    // The third write of the delete (the quote's header, after its two
    // lines) fails: the quote keeps its counts and state, the order stays.
    dialogos.Then([&](TForm& f) {
        Si();
        Si();
        Si();
        // Created right before the key press, so the count of writes starts with the delete. The
        // third one fails, when both quote lines have already been written and have to be put
        // back.
        db::TWriteFailure fallo(3);
        QTest::keyClick(grid(f), Qt::Key_Delete);
        // Checks that the failure really happened; otherwise a delete that wrote less than
        // expected could pass for one that was undone.
        EXPECT_TRUE(fallo.Fired());
        EXPECT_EQ(filas(f), 2);
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Pedidos, QString());
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("Fallo provocado en la escritura 3")});
    // These two counts were already written when the failure came, so finding 4 and 2 again, and
    // not 0, shows they were restored.
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 1), 4);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 2), 2);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoServido), dedServido);
    EXPECT_EQ(c.Estado(dd_Pedidos, Demo::kPedidoServido), dedServido);
    EXPECT_EQ(c.Servido(dd_Pedidos, Demo::kPedidoServido, 0, 1), 4);
}
