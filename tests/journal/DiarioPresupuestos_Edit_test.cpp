// The document editor driven as a user would, from the journal browser on
// the example journals: a quote added (number proposed, customer typed,
// labour place switched, saved), opened in edit mode without the right on
// other users' documents, and shown to a user who may not see costs; the
// questions and silent refusals of the entry routines.
#include "JournalTestSupport.h"
#include "controls/drawing/ImageExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Maestros.h"
#include "documents/Documento_Numeracion.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Global_Ajustes.h"

#include <QApplication>
#include <QDate>
#include <QToolButton>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;

namespace {

void Teclea(QWidget* w, const QString& texto)
{
    for (QChar ch : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Types into an edit and leaves it with Tab; true when the edit let go.
bool TecleaYSale(TMyDbEdit* e, const QString& texto)
{
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    Teclea(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    return !e->hasFocus();
}

template <class T> T* Ctl(TForm& f, const char* n)
{
    T* w = f.findChild<T*>(QLatin1String(n));
    EXPECT_TRUE(w) << n;
    return w;
}

QString Texto(TForm& f, const char* n)
{
    return Ctl<QLabel>(f, n)->text();
}

// Every permission but those listed.
QString PermisosSin(std::initializer_list<int> sin)
{
    QString p(256, QLatin1Char('S'));
    for (int n : sin)
        p[n] = u'N';
    return p;
}

class Editor : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;
    QStringList preguntas;

    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        // Labour details may be given: the labour-place combo is shown.
        Global::Configuracion_Programa.ManoDeta = dmodtDetallado;
    }
    void TearDown() override { Global::Configuracion_Programa = {}; }
    void Responde(int resultado) { dialogos.Then(journaltest::Responde(&preguntas, resultado)); }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
};

TEST_F(Editor, AQuoteAddedFromTheBrowserEditedAndShownByRights)
{
    const QString propuesta = Documento::NumeroNuevo(dd_Presupuestos, QString()).value();
    // 1. Ins in the browser adds a quote.
    QString titulo, numero, cliente, iva, ptjIva;
    bool operarioAntes = false, operarioDespues = true;
    dialogos.Then([&](TForm& b) {
        dialogos.Then([&](TForm& e) {
            titulo = e.windowTitle();
            numero = Ctl<TMyDbEdit>(e, "EdNumero")->text();
            // Customer "3": nine digits, her payment term and VAT type.
            EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdCliente"), QStringLiteral("3")));
            cliente = Texto(e, "PanCliente");
            iva = Ctl<TMyDbEdit>(e, "EdTipoIva")->text().trimmed();
            ptjIva = Ctl<TMyDbEdit>(e, "EdPtjIva")->text().trimmed();
            // Labour moved to the lines: the header's operator goes away.
            operarioAntes = Ctl<QWidget>(e, "EdManoCOpe")->isVisible();
            auto* donde = Ctl<TMyDbComboBox>(e, "EdManoQue");
            donde->setFocus();
            QApplication::processEvents();
            QTest::keyClick(donde, Qt::Key_Down);
            QTest::keyClick(donde, Qt::Key_Tab);
            QApplication::processEvents();
            operarioDespues = Ctl<QWidget>(e, "EdManoCOpe")->isVisible();
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
        });
        QTest::keyClick(Ctl<TMyDbGrid>(b, "Grid"), Qt::Key_Insert);
        QTest::keyClick(Ctl<TMyDbGrid>(b, "Grid"), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    EXPECT_EQ(titulo, QStringLiteral("Añadiendo presupuesto"));
    EXPECT_EQ(numero, propuesta);
    EXPECT_EQ(cliente, QStringLiteral("María López García"));
    EXPECT_EQ(iva, Demo::kIvaReducido);
    EXPECT_EQ(ptjIva, QStringLiteral("10,00"));
    EXPECT_TRUE(operarioAntes);
    EXPECT_FALSE(operarioDespues);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
    ASSERT_TRUE(c.Ve(dd_Presupuestos, propuesta));
    EXPECT_EQ(c.Campo(dd_Presupuestos, "CLIENTE"), Demo::kClienteParticular);
    EXPECT_EQ(c.Campo(dd_Presupuestos, "FORMAPAGO").trimmed(), Demo::kFormaPagoContado);
    EXPECT_EQ(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("MANOQUE"))->AsInteger(), int(dmodEnLineas));
    EXPECT_TRUE(c.Campo(dd_Presupuestos, "MANOCOPE").trimmed().isEmpty());
    EXPECT_EQ(c.Campo(dd_Presupuestos, "USUARIO").trimmed(), QStringLiteral("SUPER"));

    // 2. Ana has no right 4: editing the superuser's quote is refused.
    Carpeta::Entra(QStringLiteral("ANA"), journaltest::PermisosSinAjenos());
    const int antes = dialogos.Runner->Runs;
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(dialogos.Runner->Runs, antes);
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("No tiene permiso para la operación.")});

    // 3. Bea may not see costs: no costs, profit or labour rates.
    Carpeta::Entra(QStringLiteral("BEA"), PermisosSin({7}));
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));   // labour in the header
    QStringList vistos, ocultos;
    dialogos.Then([&](TForm& e) {
        for (const char* n : {"PanelPrincipal_Costes", "EdPtjBenQue", "EdPtjBenUni1", "EdManoCEla", "EdManoCOtr",
                              "EdTotBen"})
            (Ctl<QWidget>(e, n)->isVisible() ? vistos : ocultos) << QLatin1String(n);
        for (const char* n : {"EdTotImpCIva", "EdTotImp", "EdManoCOpe", "EdCliente"})
            (Ctl<QWidget>(e, n)->isVisible() ? vistos : ocultos) << QLatin1String(n);
        EXPECT_TRUE(Ctl<TMyDbEdit>(e, "EdCliente")->ReadOnly());
        EXPECT_FALSE(Ctl<TMyButton>(e, "Button_Save")->isEnabled());
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show));
    EXPECT_EQ(vistos, (QStringList{"EdTotImpCIva", "EdTotImp", "EdManoCOpe", "EdCliente"}));
    EXPECT_EQ(ocultos.size(), 6);
}

TEST_F(Editor, ServedDocumentsAskTwiceInvoicesNeverAndNoInvoiceIsAdded)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoServido));
    Responde(mrOk);
    Responde(mrCancel);   // "No" to the second question
    const int antes = dialogos.Runner->Runs;
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(dialogos.Runner->Runs, antes + 2);
    ASSERT_EQ(preguntas.size(), 2);
    EXPECT_EQ(preguntas[1], QStringLiteral("No debería modificar un presupuesto que se ha pedido ya.\n"
                                           "¿ Está realmente seguro de hacerlo ?"));

    // An invoice opens in edit mode without questions: only the date, the
    // observations, the place of delivery and the notes are writable.
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    bool clienteSoloLectura = false, observacEscribible = false, calcular = true;
    dialogos.Then([&](TForm& e) {
        clienteSoloLectura = Ctl<TMyDbEdit>(e, "EdCliente")->ReadOnly();
        observacEscribible = !Ctl<TMyDbEdit>(e, "EdObservac")->ReadOnly();
        calcular = Ctl<QWidget>(e, "Button_Calc")->isVisible();
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Facturas, General::rem_Edit));
    EXPECT_TRUE(clienteSoloLectura);
    EXPECT_TRUE(observacEscribible);
    EXPECT_FALSE(calcular);

    const int ahora = dialogos.Runner->Runs;
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Facturas, General::rem_Add));
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(TDatosDiario(7), General::rem_Show));
    EXPECT_EQ(dialogos.Runner->Runs, ahora);
    EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(Editor, LeavingANewQuoteAsksAndStoresNothing)
{
    const QString propuesta = Documento::NumeroNuevo(dd_Presupuestos, QString()).value();
    dialogos.Then([&](TForm& e) {
        EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdCliente"), QStringLiteral("2")));
        Responde(mrCancel);   // "No": stays
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
        EXPECT_TRUE(e.isVisible() || e.ModalResult() == mrNone);
        Responde(mrOk);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_EQ(preguntas, (QStringList{QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?"),
                                      QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?")}));
    EXPECT_FALSE(c.Ve(dd_Presupuestos, propuesta));
    EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsBrowse);
}

// "Salir" right after opening a document to modify asks nothing: nothing
// changed.  Once a box changed, it asks; answered "Sí", the document is as
// it was.  On every journal.
TEST_F(Editor, LeavingAnUnchangedDocumentAsksNothing)
{
    const struct {
        TDatosDiario Diario;
        QString Numero;
    } casos[] = {{dd_Presupuestos, Demo::kPresupuestoSinCalcular}, {dd_Pedidos, Demo::kPedidoPendiente},
                 {dd_Albaranes, Demo::kAlbaranPendiente}, {dd_Facturas, Demo::kFacturaPagada}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(int(caso.Diario));
        preguntas.clear();
        ASSERT_TRUE(c.Ve(caso.Diario, caso.Numero));
        const QString observac = c.Campo(caso.Diario, "OBSERVAC");
        int cerrado = mrNone;
        const int antes = dialogos.Runner->Runs;
        dialogos.Then([&](TForm& e) {
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
            cerrado = e.ModalResult();
        });
        EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(caso.Diario, General::rem_Edit));
        // The editor alone: no question was shown, and it closed.
        EXPECT_EQ(dialogos.Runner->Runs, antes + 1);
        EXPECT_EQ(cerrado, mrCancel);
        EXPECT_EQ(c.Cab(caso.Diario)->State(), db::dsBrowse);

        ASSERT_TRUE(c.Ve(caso.Diario, caso.Numero));
        dialogos.Then([&](TForm& e) {
            EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdObservac"), QStringLiteral("Otra observación")));
            Responde(mrOk);
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
        });
        EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(caso.Diario, General::rem_Edit));
        EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?")});
        ASSERT_TRUE(c.Ve(caso.Diario, caso.Numero));
        EXPECT_EQ(c.Campo(caso.Diario, "OBSERVAC"), observac);
    }
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// What a header box refuses is said naming the box, with the range the
// editor takes checked before the column's width: a labour rate of 1000 (it
// said «MANOCELA» and a range from -99,999), "abc" (named "MANOCCOL"), a
// profit, a discount, a date that is none (named "FECHA"), and a planned
// date that is none (it emptied the planned date without a word). Each box
// keeps its value, and its text typed back as shown is taken without a word.
TEST_F(Editor, HeaderBoxesRefuseNamingTheBox)
{
    const struct {
        const char* Caja;
        const char* Tecleado;
        const char* Mensaje;
    } casos[] = {
        {"EdManoCEla", "1000", "«Fabricación» tiene que estar entre 0 y 999,999."},
        {"EdManoCEla", "-5", "«Fabricación» tiene que estar entre 0 y 999,999."},
        {"EdManoCCol", "abc", "«Colocación»: escriba un número entre 0 y 999,999 («abc» no lo es)."},
        {"EdPtjBenUni1", "1.000", "«Beneficio» tiene que estar entre 0 y 999,99."},
        {"EdPtjDtoUni1", "150", "«Descuento» tiene que estar entre 0 y 100."},
        {"EdFecha", "31/02/2027", "«Fecha»: escriba una fecha como 31/12/2024 («31/02/2027» no lo es)."},
        {"EdFechaprev", "31/02/2027", "«Previsto»: escriba una fecha como 31/12/2024 («31/02/2027» no lo es)."},
    };
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
    auto* cab = c.Cab(dd_Presupuestos);
    cab->Edit();   // a single discount, shown
    cab->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcUnicoVisible);
    cab->Post();
    QStringList esperados, dichos, guardados, vueltos;
    // What a refusal said: beside the box (the numbers), or in a message.
    const auto dice = [&](TForm& e, const std::function<void()>& teclea) {
        const qsizetype antes = Mensajes().size();
        const QString beside = test::SaidWhy(&e, teclea);
        dichos << beside + Mensajes().mid(antes).join(u'|');
    };
    dialogos.Then([&](TForm& e) {
        EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdFechaprev"), QStringLiteral("15/01/2027")));
        auto* t = c.Cab(dd_Presupuestos);
        for (const auto& k : casos) {
            auto* caja = Ctl<TMyDbEdit>(e, k.Caja);
            const QString mostrado = caja->text();
            const QString campo = caja->DataField();
            const QString antes = t->FieldByName(campo)->AsString();
            dice(e, [&] { EXPECT_FALSE(TecleaYSale(caja, QString::fromUtf8(k.Tecleado))) << k.Caja; });
            esperados << QString::fromUtf8(k.Mensaje);
            if (t->FieldByName(campo)->AsString() != antes)
                guardados << QLatin1String(k.Caja);
            // Shown as it was, typed back (an empty box emptied): taken.
            const int mensajes = Mensajes().size();
            if (mostrado.isEmpty()) {
                caja->selectAll();
                QTest::keyClick(caja, Qt::Key_Delete);
            }
            if (!TecleaYSale(caja, mostrado) || Mensajes().size() != mensajes)
                vueltos << QLatin1String(k.Caja) + u'=' + mostrado;
        }
        EXPECT_EQ(t->FieldByName(QStringLiteral("FECHAPREV"))->AsDateTime().date(), QDate(2027, 1, 15));
        Responde(mrOk);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(dichos, esperados);
    EXPECT_TRUE(guardados.isEmpty()) << guardados.join(u' ').toStdString();
    EXPECT_TRUE(vueltos.isEmpty()) << vueltos.join(u' ').toStdString();

    // The version of a new quote.
    dialogos.Then([&](TForm& e) {
        dice(e, [&] { EXPECT_FALSE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdVersion"), QStringLiteral("100"))); });
        EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdVersion"), QStringLiteral("0")));
        Responde(mrOk);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Add));
    esperados << QStringLiteral("«Versión» tiene que estar entre 0 y 99.");
    EXPECT_EQ(dichos, esperados);
}

// The header's code boxes take what is typed in capitals, the form the
// masters' codes are stored and sought in: a payment term and a VAT type
// typed in small letters are found at once, no browse opened, and stored as
// the masters hold them.
TEST_F(Editor, CodesTypedInSmallLettersAreFoundAndStoredInCapitals)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
    QString formaPago, tipoIva;
    int navegadores = -1;
    dialogos.Then([&](TForm& e) {
        const int antes = dialogos.Runner->Runs;
        EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdFormaPago"), Demo::kFormaPago30.toLower()));
        EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdTipoIva"), Demo::kIvaReducido.toLower()));
        navegadores = dialogos.Runner->Runs - antes;
        formaPago = c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("FORMAPAGO"))->AsString().trimmed();
        tipoIva = c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("TIPOIVA"))->AsString().trimmed();
        Responde(mrOk);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(navegadores, 0);
    EXPECT_EQ(formaPago, Demo::kFormaPago30);
    EXPECT_EQ(tipoIva, Demo::kIvaReducido);
}

// A character the files cannot hold ("→") typed into a header box is
// refused naming the box, on every journal (it named the column,
// «OBSERVAC»); accents and "€" are taken and stored as typed. Leaving the
// editor gives the columns back their names.
TEST_F(Editor, WhatTheTableRefusesNamesTheBox)
{
    const struct {
        TDatosDiario Diario;
        QString Numero;
        const char* Caja;
        const char* Etiqueta;
    } casos[] = {{dd_Presupuestos, Demo::kPresupuestoSinCalcular, "EdObservac", "Observaciones"},
                 {dd_Pedidos, Demo::kPedidoPendiente, "EdLugarEnt", "Lugar entrega"},
                 {dd_Albaranes, Demo::kAlbaranPendiente, "EdCliente", "Cliente"},
                 {dd_Facturas, Demo::kFacturaPagada, "EdObservac", "Observaciones"}};
    const QString bien = QStringLiteral("Señal de 50 € — pingüino ÀÉÎÕÜ");
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Caja);
        ASSERT_TRUE(c.Ve(k.Diario, k.Numero));
        const int antes = Mensajes().size();
        QString campo;
        dialogos.Then([&](TForm& e) {
            auto* caja = Ctl<TMyDbEdit>(e, k.Caja);
            campo = caja->DataField();
            EXPECT_FALSE(TecleaYSale(caja, QStringLiteral("a → b")));
            const bool cliente = QLatin1String(k.Caja) == QLatin1String("EdCliente");
            EXPECT_TRUE(TecleaYSale(caja, cliente ? QStringLiteral("3") : bien));
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
        });
        EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(k.Diario, General::rem_Edit));
        EXPECT_EQ(Mensajes().mid(antes), QStringList{QStringLiteral("«") + QString::fromUtf8(k.Etiqueta) +
                                                     QStringLiteral("» no admite el carácter \"→\"")});
        ASSERT_TRUE(c.Ve(k.Diario, k.Numero));
        const bool cliente = QLatin1String(k.Caja) == QLatin1String("EdCliente");
        EXPECT_EQ(c.Cab(k.Diario)->FieldByName(campo)->AsString().trimmed(), cliente ? Demo::kClienteParticular : bien);
        EXPECT_EQ(c.Cab(k.Diario)->FieldByName(campo)->DisplayLabel(), campo);
    }
}

// The configuration gives no discount details, but a customer's mode is
// several discounts (set while it gave them): typed into a new quote, order
// or delivery note, the discount-mode box shows that mode and offers it
// (it showed nothing, the mode being missing from its list).
TEST_F(Editor, ACustomersSeveralDiscountsModeIsShown)
{
    ASSERT_NE(Global::Configuracion_Programa.PtjDtoDeta, dpddDetallado);
    auto& clientes = c.data->Clientes;
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&clientes, QStringLiteral("COD"), Demo::kClienteFerreteria));
    clientes.Edit();
    clientes.FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcVariosVisibles);
    clientes.FieldByName(QStringLiteral("PTJDTOVID1"))->SetAsFloat(12);
    clientes.Post();
    const QString texto = DatosPtjDescuento_QueCab_Texto(dpdqcVariosVisibles, 0, true);
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
        SCOPED_TRACE(int(d));
        QString antes, despues;
        dialogos.Then([&](TForm& e) {
            auto* modo = Ctl<TMyDbComboBox>(e, "EdPtjDtoQueC");
            antes = modo->currentText();
            EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdCliente"), QStringLiteral("4")));
            despues = modo->currentText();
            EXPECT_TRUE(Ctl<QWidget>(e, "Button_PtjDescuento")->isVisible());
            Responde(mrOk);
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
        });
        EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(d, General::rem_Add));
        EXPECT_NE(antes, texto);
        EXPECT_EQ(despues, texto);
    }
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

TEST_F(Editor, ADuplicateNumberKeepsTheEditorOpenOnTheNumber)
{
    QString foco;
    dialogos.Then([&](TForm& e) {
        auto* numero = Ctl<TMyDbEdit>(e, "EdNumero");
        EXPECT_TRUE(TecleaYSale(numero, Demo::kPresupuestoPendiente));
        EXPECT_TRUE(TecleaYSale(Ctl<TMyDbEdit>(e, "EdCliente"), QStringLiteral("4")));
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        EXPECT_EQ(e.ModalResult(), mrNone);
        EXPECT_TRUE(TecleaYSale(numero, QStringLiteral("2026/00777")));
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Add));
    EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8("«Presupuesto»: ya existe otro presupuesto con esta numeración")});
    EXPECT_EQ(foco, QStringLiteral("EdNumero"));
    ASSERT_TRUE(c.Ve(dd_Presupuestos, QStringLiteral("2026/00777")));
    EXPECT_EQ(c.Campo(dd_Presupuestos, "CLIENTE"), Demo::kClienteFerreteria);
}

// A document whose lines were written cannot be left unsaved, but after a
// failed save Exit is offered (leaving it as last stored); entering and
// leaving the line grid keeps it so.
TEST_F(Editor, AfterAFailedSaveExitStaysOfferedThroughTheLineGrid)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    std::vector<bool> salir;
    dialogos.Then([&](TForm& forma) {
        auto& e = static_cast<TDiarioPresupuestos_Edit_Form&>(forma);
        e.FCabecera->FCanCancel = false;   // as once a line is written
        auto* exit = Ctl<TMyButton>(e, "Button_Exit");
        // A blank VAT type typed past its check: the save refuses it.
        auto* iva = Ctl<TMyDbEdit>(e, "EdTipoIva");
        e.FCabecera->FValidar = false;
        iva->setFocus();
        iva->selectAll();
        QTest::keyClick(iva, Qt::Key_Delete);
        QTest::keyClick(iva, Qt::Key_Tab);
        e.FCabecera->FValidar = true;
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(e.ModalResult(), mrNone);
        salir.push_back(exit->isEnabled());
        e.Paginas->setCurrentWidget(e.PagLineas);
        auto* grid = Ctl<TMyDbGrid>(e, "Lineas_Grid");
        grid->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(Ctl<TMyButton>(e, "Button_Save")->Default());
        salir.push_back(exit->isEnabled());
        e.Paginas->setCurrentWidget(e.PagPrincipal);
        iva->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(grid->hasFocus());
        salir.push_back(exit->isEnabled());
        Responde(mrOk);
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(salir, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8("«Tipo IVA»: indique el tipo de IVA")});
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("No se han podido guardar los cambios.\n"
                                                    "¿ Desea salir dejando el documento como estaba guardado ?")});
    EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsBrowse);
}

TEST_F(Editor, AnExceptionInsideTheEditorPutsTheTablesBack)
{
    GeneralApollo::TApolloTable2* cab = c.Cab(dd_Pedidos);
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    const int registros = cab->RecordCount();
    bool antesDelFallo = false;
    dialogos.Then([&](TForm&) {
        antesDelFallo = cab->State() == db::dsInsert && bool(cab->BeforePost()) &&
                        bool(cab->FieldByName(QStringLiteral("CLIENTE"))->OnChange());
        throw talvex::EMessageAbort(QStringLiteral("Fallo de prueba"));
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Add));
    EXPECT_TRUE(antesDelFallo);
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("Fallo de prueba")});
    EXPECT_EQ(cab->State(), db::dsBrowse);
    EXPECT_EQ(cab->RecordCount(), registros);
    EXPECT_FALSE(cab->BeforePost());
    EXPECT_FALSE(cab->FieldByName(QStringLiteral("CLIENTE"))->OnChange());
    EXPECT_FALSE(cab->FieldByName(QStringLiteral("MANOQUE"))->OnValidate());
}

TEST_F(Editor, OpenedOnAKeyTheVersionCountsForQuotesOnly)
{
    int vistos = 0;
    QString titulo;
    auto muestra = [&](TForm& e) {
        ++vistos;
        titulo = e.windowTitle() + u' ' + Ctl<TMyDbEdit>(e, "EdNumero")->text() + u'.' +
                 Ctl<TMyDbEdit>(e, "EdVersion")->text();
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    };
    dialogos.Then(muestra);
    EXPECT_FALSE(DiarioPresupuestos_Edit::AbrirClave(dd_Presupuestos, Demo::kPresupuestoPendiente, 1));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando presupuesto ") + Demo::kPresupuestoPendiente + QStringLiteral(".1"));
    EXPECT_FALSE(DiarioPresupuestos_Edit::AbrirClave(dd_Presupuestos, Demo::kPresupuestoPendiente, 7));
    dialogos.Then(muestra);
    EXPECT_FALSE(DiarioPresupuestos_Edit::AbrirClave(dd_Pedidos, Demo::kPedidoPendiente, 7));
    EXPECT_EQ(vistos, 2);
    EXPECT_FALSE(DiarioPresupuestos_Edit::AbrirClave(dd_Pedidos, QStringLiteral("  "), 0));
}

// The editor's hints, with the user's setting on: the chain boxes and panels
// by journal ("*" where the journal has no such link), "Calcular" with its
// glyph, copy line (F3) and the show buttons of the optimisation and offers
// pages (their texts as the program words them, the parenthesis unclosed).
TEST_F(Editor, HintsOfTheChainAndOfTheButtons)
{
    struct THints {
        TDatosDiario Diario;
        QString Numero;
        const char* VieneDe;
        const char* FiguraEn;
        const char* PanelViene;
        const char* PanelFigura;
    };
    const THints casos[] = {
        {dd_Presupuestos, Demo::kPresupuestoPendiente, "*", "Muestra los pedidos en los que figura", "*",
         "Muestra los pedidos en que figura la linea seleccionada"},
        {dd_Pedidos, Demo::kPedidoPendiente, "Muestra los presupuestos de los que viene",
         "Muestra los albaranes en los que figura", "Muestra el presupuesto del que viene la linea seleccionada",
         "Muestra los albaranes en que figura la linea seleccionada"},
        {dd_Albaranes, Demo::kAlbaranFacturado, "Muestra los pedidos de los que viene",
         "Muestra las facturas en los que figura", "Muestra el pedido del que viene la linea seleccionada",
         "Muestra las facturas en que figura la linea seleccionada"},
        {dd_Facturas, Demo::kFacturaPagada, "Muestra los albaranes de los que viene", "*",
         "Muestra el albarán del que viene la linea seleccionada", "*"},
    };
    const bool hints = std::exchange(Global::Glo_MostrarHints, true);
    for (const THints& k : casos) {
        SCOPED_TRACE(int(k.Diario));
        QStringList vistos;
        QString calc, f3, barra, oferta;
        bool glifo = false;
        dialogos.Then([&](TForm& e) {
            for (const char* n : {"EdVieneDe1", "EdVieneDe2", "EdFiguraEn1", "EdFiguraEn2", "Lineas_PanelViene",
                                  "Lineas_PanelFigura"})
                vistos << Ctl<QWidget>(e, n)->toolTip();
            calc = Ctl<TMyButton>(e, "Button_Calc")->toolTip();
            glifo = !Ctl<TMyButton>(e, "Button_Calc")->Glyph().isNull();
            f3 = Ctl<QWidget>(e, "Lineas_ButtonUserF3")->toolTip();
            barra = Ctl<QWidget>(e, "Optimizacion_Button_Show")->toolTip();
            oferta = Ctl<QWidget>(e, "Ofertas_Button_Show")->toolTip();
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
        });
        EXPECT_FALSE(DiarioPresupuestos_Edit::AbrirClave(k.Diario, k.Numero, 0));
        EXPECT_EQ(vistos, (QStringList{QString::fromUtf8(k.VieneDe), QString::fromUtf8(k.VieneDe),
                                       QString::fromUtf8(k.FiguraEn), QString::fromUtf8(k.FiguraEn),
                                       QString::fromUtf8(k.PanelViene), QString::fromUtf8(k.PanelFigura)}));
        EXPECT_EQ(calc, QStringLiteral("Pulse para calcular los importes"));
        EXPECT_TRUE(glifo);
        EXPECT_EQ(f3, QStringLiteral("Pulse para hacer una copia de la linea actual (<F3>)"));
        EXPECT_EQ(barra, QStringLiteral("Pulse para ver los cortes de la barra actual (<Espacio>"));
        EXPECT_EQ(oferta, QStringLiteral("Pulse para ver la oferta actual (<Espacio>"));
    }
    Global::Glo_MostrarHints = hints;
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

// The design hints of the labour and percentage boxes and the captions and
// hints of the three "Detalles" buttons, as the program words them (before,
// the boxes had none and the two detail buttons had "Detalles" for a hint).
TEST_F(Editor, HintsOfTheLabourAndPercentageBoxes)
{
    const char* const casos[][2] = {
        {"EdManoQue", "Indique en que sitio se se especifican los costes de cada unidad de mano de obra"},
        {"EdManoQSeE", "Indique si el sellado externo de la ventana es por hora o por metro lineal de perimetro"},
        {"EdManoCOpe", "Indique cual es el operario por defecto"},
        {"EdManoCEla", "Indique cual es el coste por defecto de la hora\ndurante la fabricación"},
        {"EdManoCRec",
         "Indique cual es el coste por defecto de la hora (o metro) de recercado de la pared en la que va la ventana"},
        {"EdPtjBenUni2", "Indique que porcentaje de beneficio tenemos sobre costes"},
        {"EdPtjDtoQueC", "Indique si el descuento es uno solo general, o por contra se desglosa de forma individual"},
        {"EdPtjDtoUni1", "Indique que porcentaje de descuento hacemos al cliente"},
        {"Button_PtjBeneficio", "Pulse para ver o modificar el desglose de porcentajes de beneficio"},
        {"Button_PtjDescuento", "Pulse para ver o modificar el desglose de porcentajes de descuento"},
        {"Button_Importes", "Pulse para ver el desglose completo de costes e importes"},
    };
    const bool hints = std::exchange(Global::Glo_MostrarHints, true);
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    QStringList vistos, titulos;
    dialogos.Then([&](TForm& e) {
        for (const auto& k : casos)
            vistos << Ctl<QWidget>(e, k[0])->toolTip();
        for (const char* n : {"Button_PtjBeneficio", "Button_PtjDescuento", "Button_Importes"})
            titulos << Ctl<TMyButton>(e, n)->Caption();
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Show);
    Global::Glo_MostrarHints = hints;
    QStringList esperados;
    for (const auto& k : casos)
        esperados << QString::fromUtf8(k[1]);
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(titulos, QStringList(3, QStringLiteral("Detalles")));
}

} // namespace

// The panels of the page "Principal" are formed from the figures in cents
// they show: without a discount the two profits agree ((Beneficio) was
// 993,625 - 952,1501 = 41,4749, shown 41,47, beside (Ben.c.dto.) 993,63 -
// 952,1501 = 41,4799, shown 41,48); with one, "=Importes" less "-Descuento"
// is "=Con dto." as shown (1.000,004 less 100,0004 is 900,0036, in cents
// 900,00: the discount shown is 1.000,00 - 900,00 = 100,00), and
// "=Con dto." plus "+IVA" is "=Total".
TEST_F(Editor, ThePanelsAddUpAsShown)
{
    struct Caso {
        double Imp, Cos, Dto, ImpCDto, ImpCIva;
        const char* Ben;
        const char* BenC;
        const char* Descuento;
        const char* Iva;
    };
    const Caso casos[] = {
        {993.625, 952.1501, 0, 993.63, 1202.29, "41,48", "41,48", "", "208,66"},
        {1000.004, 700, 100.0004, 900.0, 1089.0, "300,00", "200,00", "100,00", "189,00"},
    };
    for (const Caso& k : casos) {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
        auto* t = c.Cab(dd_Presupuestos);
        t->Edit();
        const std::pair<const char*, double> campos[] = {
            {"TOTIMP", k.Imp}, {"TOTCOS", k.Cos}, {"TOTDTOV", k.Dto}, {"TOTDTOO", 0}, {"TOTIMPNOC", 0},
            {"TOTIMPCDTO", k.ImpCDto}, {"TOTIMPCIVA", k.ImpCIva}};
        for (const auto& [n, v] : campos)
            GeneralTable::TablaCampo_SetAsFloat(t, QLatin1String(n), v);
        GeneralTable::TablaCampo_SetAsBoolean(t, QStringLiteral("OKCALC"), true);
        t->Post();
        QStringList vistos;
        dialogos.Then([&](TForm& e) {
            for (const char* n : {"EdTotImp", "EdTotBen", "EdTotBenC", "EdTotDto", "EdTotImpCDto", "EdTotIva"})
                vistos << Texto(e, n);
            vistos << Ctl<TMyDbEdit>(e, "EdTotImpCIva")->text();
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
        });
        DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show);
        ASSERT_EQ(vistos.size(), 7);
        EXPECT_EQ(vistos[1], QString::fromUtf8(k.Ben)) << k.Imp;
        EXPECT_EQ(vistos[2], QString::fromUtf8(k.BenC)) << k.Imp;
        EXPECT_EQ(vistos[3], QString::fromUtf8(k.Descuento)) << k.Imp;
        EXPECT_EQ(vistos[5], QString::fromUtf8(k.Iva)) << k.Imp;
        // Two decimals for the money to the customer.
        EXPECT_EQ(vistos[6], General::Float_ToStrFixed(0, 2, k.ImpCIva)) << k.Imp;
    }
}

namespace {

// The money panels of the page "Principal", as shown.
QStringList PanelesDinero(TForm& e)
{
    QStringList v;
    for (const char* n : {"EdTotCos", "EdTotImp", "EdTotBen", "EdTotBenC", "EdTotCosPER", "EdTotImpPER"})
        v << Texto(e, n);
    return v;
}

} // namespace

// One rounding for the figures shown: the calculation leaves its figures in
// the header at full precision and the table keeps 3 decimals, so a panel
// shows the figure as its column keeps it (3 decimals, halves to even, as
// the table writes it), then in cents (halves away from zero, as every
// amount in cents); the same before saving and after opening it again.
// TOTCOS 946,4847 is kept as 946,485: 946,49 both times (it showed 946,48
// and "(Beneficio)" 1.230,43 - 946,48 = 283,95 after "Calcular", then
// 946,49 and 283,94 once saved and opened again).
TEST_F(Editor, FiguresShowAlikeBeforeAndAfterSaving)
{
    struct Caso {
        double Cos, Imp, ImpCDto;   // as the calculation leaves them
        const char* Costes;
        const char* Importes;
        const char* Beneficio;    // "=Importes" - "=Costes" as shown
        const char* BeneficioC;   // "=Con dto." - "=Costes" as shown
    };
    const Caso casos[] = {
        // 946,4847 -> 946,485 -> 946,49; 1.230,43: 283,94.
        {946.4847, 1230.43, 1230.43, "946,49", "1.230,43", "283,94", "283,94"},
        // 946,4749 -> 946,475 -> 946,48 (946,47 before saving);
        // 1.230,4347 -> 1.230,435 -> 1.230,44 (1.230,43): 283,96; after
        // discount 1.230,43: 283,95.
        {946.4749, 1230.4347, 1230.43, "946,48", "1.230,44", "283,96", "283,95"},
        // 946,4853 -> 946,485 -> 946,49; 1.230,4351 -> 1.230,435 -> 1.230,44.
        {946.4853, 1230.4351, 1230.44, "946,49", "1.230,44", "283,95", "283,95"},
        // 0,0049 -> 0,005 -> 0,01 (nothing before saving); 10,0044 -> 10,004
        // -> 10,00.
        {0.0049, 10.0044, 10.0, "0,01", "10,00", "9,99", "9,99"},
        // A figure with 3 decimals already shows alike either way: 500,125
        // -> 500,13.
        {500.125, 650.0, 650.0, "500,13", "650,00", "149,87", "149,87"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Cos);
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
        QStringList antes, despues;
        dialogos.Then([&](TForm& e) {
            auto& f = dynamic_cast<TDiarioPresupuestos_Edit_Form&>(e);
            auto* t = c.Cab(dd_Presupuestos);
            ASSERT_TRUE(t->State() == db::dsEdit);
            // What "Calcular" leaves: its figures in the header's record,
            // all in one category, the document calculated, the form
            // refreshed.
            const bool validar = std::exchange(f.FCabecera->FValidar, false);
            for (int i = 0; i < t->FieldCount(); ++i) {
                db::TField* campo = t->Fields(i);
                const QString n = campo->FieldName();
                if (!campo->IsBlob() && campo->FieldKind() == db::fkData &&
                    (n.startsWith(QLatin1String("TOTCOS")) || n.startsWith(QLatin1String("TOTIMP")) ||
                     n.startsWith(QLatin1String("TOTDTO"))))
                    campo->SetAsFloat(0);
            }
            const std::pair<const char*, double> campos[] = {
                {"TOTCOS", k.Cos}, {"TOTCOSPER", k.Cos}, {"TOTIMP", k.Imp}, {"TOTIMPPER", k.Imp},
                {"TOTIMPCDTO", k.ImpCDto}};
            for (const auto& [n, v] : campos)
                t->FieldByName(QLatin1String(n))->SetAsFloat(v);
            t->FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(true);
            f.FCabecera->FValidar = validar;
            f.Refresca();
            antes = PanelesDinero(e);
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
        });
        ASSERT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
        // The table kept 3 decimals.
        EXPECT_EQ(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("TOTCOS"))->AsFloat(),
                  General::Float_Round(k.Cos, 3));
        dialogos.Then([&](TForm& e) {
            despues = PanelesDinero(e);
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
        });
        DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show);
        const QStringList esperados = {QString::fromUtf8(k.Costes), QString::fromUtf8(k.Importes),
                                       QString::fromUtf8(k.Beneficio), QString::fromUtf8(k.BeneficioC),
                                       QString::fromUtf8(k.Costes), QString::fromUtf8(k.Importes)};
        EXPECT_EQ(antes, esperados);
        EXPECT_EQ(despues, esperados);
    }
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// The rows by category add up to "=Costes" and "=Importes" as shown beside
// them: two categories of 100,125 each make 200,25, shown 100,13 + 100,12
// (each in cents, 100,13 + 100,13 = 200,26, did not); the costs alike.
TEST_F(Editor, TheRowsByCategoryAddUpToTheirTotals)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    auto* t = c.Cab(dd_Presupuestos);
    t->Edit();
    for (int i = 0; i < t->FieldCount(); ++i) {
        db::TField* campo = t->Fields(i);
        const QString n = campo->FieldName();
        if (!campo->IsBlob() && campo->FieldKind() == db::fkData &&
            (n.startsWith(QLatin1String("TOTCOS")) || n.startsWith(QLatin1String("TOTIMP")) ||
             n.startsWith(QLatin1String("TOTDTO"))))
            campo->SetAsFloat(0);
    }
    const std::pair<const char*, double> campos[] = {
        {"TOTCOSPER", 50.005}, {"TOTCOSVID", 50.005}, {"TOTCOS", 100.01},      {"TOTIMPPER", 100.125},
        {"TOTIMPVID", 100.125}, {"TOTIMP", 200.25},   {"TOTIMPCDTO", 200.25}, {"TOTIMPCIVA", 242.30}};
    for (const auto& [n, v] : campos)
        t->FieldByName(QLatin1String(n))->SetAsFloat(v);
    t->FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(true);
    t->Post();
    QStringList vistos;
    dialogos.Then([&](TForm& e) {
        for (const char* n : {"EdTotCosPER", "EdTotCosVID", "EdTotCos", "EdTotImpPER", "EdTotImpVID", "EdTotImp",
                              "EdTotDto", "EdTotImpCDto"})
            vistos << Texto(e, n);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show);
    EXPECT_EQ(vistos, (QStringList{"50,01", "50,00", "100,01", "100,13", "100,12", "200,25", "", "200,25"}));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// The picture kept with a line may be one the program cannot show (a metafile
// brought over from older data, or damaged bytes): moving through the lines
// shows no picture for it and says nothing.
TEST_F(Editor, ALinePictureThatCannotBeShownShowsNothingAndSaysNothing)
{
    const QString numero = Demo::kPresupuestoPendiente;
    GeneralApollo::TApolloTable2* lin = c.Lin(dd_Presupuestos);
    const QByteArray imagenes[] = {QByteArray("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\0\0", 12),
                                   QByteArray("\x89PNG\r\n\x1a\n-damaged-", 18)};
    int marcadas = 0;
    for (lin->First(); !lin->Eof(); lin->Next()) {
        if (lin->FieldByName(QStringLiteral("NUMERO"))->AsString().trimmed() != numero)
            continue;
        lin->Edit();
        lin->FieldByName(QStringLiteral("IMG"))->SetAsBytes(imagenes[marcadas % 2]);
        lin->Post();
        ++marcadas;
    }
    ASSERT_GE(marcadas, 2);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, numero));
    int vistas = 0;
    dialogos.Then([&](TForm& forma) {
        auto& e = static_cast<TDiarioPresupuestos_Edit_Form&>(forma);
        e.Paginas->setCurrentWidget(e.PagLineas);
        auto* grid = Ctl<TMyDbGrid>(e, "Lineas_Grid");
        grid->setFocus();
        QApplication::processEvents();
        for (int i = 0; i < marcadas; ++i) {
            EXPECT_TRUE(e.Lineas_Imagen->Picture().Empty()) << i;
            ++vistas;
            QTest::keyClick(grid, Qt::Key_Down);
            QApplication::processEvents();
        }
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit);
    EXPECT_EQ(vistas, marcadas);
    EXPECT_EQ(Mensajes(), QStringList());
}
