// Passing documents on (F7) from the journal browser, on the example
// journals: the walk quote -> order -> delivery note -> invoice with the
// totals derived by hand, the questions, and the rights the routine checks
// itself.
#include "TestPrint.h"
#include "../controls/FormFitTestSupport.h"
#include "JournalTestSupport.h"
#include "catalogue/Inicio_Catalogo.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/grids/MyDbGrid.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "documents/FacturarProceso.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "platform/base/Exceptions.h"

#include "controls/inputs/MyButton.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/Field.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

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

// Quote 2026/00002: 3 sliding windows COR2H-CR70 at 327,10438176 (the
// derivation in tests/demo/Demo_Diarios_test.cpp): amount 981,31314528, kept
// as 981,313; base 981,31 and 1.187,39 with 21 % VAT; one unit already
// ordered. F7 asks twice and passes all 3 units: a whole document passes its
// figures on as they are, so the order has 981,313 and 1.187,39; the quote
// line counts 1 + 3 = 4 passed on and the quote is served. The order goes on
// whole to a delivery note (one question), the note to an invoice (one
// question): the same totals at each step, each source served, one more
// document in each journal.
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
        EXPECT_DOUBLE_EQ(cab.FTotImp, 981.313) << int(d);
        EXPECT_DOUBLE_EQ(cab.FTotImpCIva, 1187.39) << int(d);
        EXPECT_EQ(cab.FCliente.trimmed(), Demo::kClienteParticular.trimmed());
        EXPECT_EQ(cab.FUsuario, QStringLiteral("SUPER"));
    }
    EXPECT_EQ(Cuenta(dd_Pedidos), pedidos + 1);
    EXPECT_EQ(Cuenta(dd_Albaranes), albaranes + 1);
    EXPECT_EQ(Cuenta(dd_Facturas), facturas + 1);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

// Half of the one line of quote 2026/00003 (one FIJO-MONT, its amount kept
// as 191,924): an order of 0.5 units, the line's amounts halved, 95,962,
// kept so on the header as on its line, 95,96 in cents and 116,11 with VAT
// (20,1516 -> 20,15); the quote is still pending.
TEST_F(PasarDocumentos, HalfALineOfASecondQuote)
{
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.LineaSetCantidad(Demo::kPresupuestoNoPendiente, 0, 1, 0.5);
    const QString pedido = F::SiguienteNumero(dd_Presupuestos);
    FacturarProceso_Ejecutar(pedido, true, s);
    TDatos_DiarioCabecera cab;
    ASSERT_TRUE(Lee(dd_Pedidos, pedido, cab));
    EXPECT_DOUBLE_EQ(cab.FTotImp, 95.962);
    EXPECT_DOUBLE_EQ(cab.FTotImpCIva, 116.11);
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

// ---- The conversion form (F8) ------------------------------------------------

TEST(FacturarReglas, NumbersCustomersAndQuantities)
{
    const struct {
        const char* Texto;
        const char* Esperado;   // nullptr: refused
    } numeros[] = {{"26/7", nullptr},   // the year has exactly four digits
                   {"2026/7", "2026/00007"}, {" 2026/00041 ", "2026/00041"}, {"2026/123456", nullptr},
                   {"20260/1", nullptr}, {"2026-1", nullptr}, {"a/1", nullptr}, {"", nullptr}};
    for (const auto& n : numeros) {
        const std::optional<QString> v = F::NumeroValido(QString::fromLatin1(n.Texto), false);
        EXPECT_EQ(v.has_value(), n.Esperado != nullptr) << n.Texto;
        if (v && n.Esperado) {
            EXPECT_EQ(*v, QLatin1String(n.Esperado));
        }
    }
    EXPECT_EQ(F::NumeroValido(QStringLiteral("  "), true), QString());
    EXPECT_EQ(F::ClienteRelleno(QStringLiteral("123")), QStringLiteral("000000123"));
    EXPECT_EQ(F::ClienteRelleno(QStringLiteral(" ")), QString());
    EXPECT_EQ(F::ClienteRelleno(QStringLiteral("ABCDEFGHI")), QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(F::CantidadTexto(0), QString());
    EXPECT_EQ(F::CantidadTexto(3), QStringLiteral("3"));
    EXPECT_EQ(F::CantidadTexto(2.5), QStringLiteral("2,50"));
    EXPECT_EQ(F::CantidadTecleada(QString()), 0.0);
    EXPECT_EQ(F::CantidadTecleada(QStringLiteral("0,555")), 0.56);
    EXPECT_EQ(F::CantidadTecleada(QStringLiteral("250")), 250.0);
    // Up to what a line holds, and its grouped text fits the lines page.
    EXPECT_EQ(F::CantidadTecleada(QStringLiteral("999.999,99")), 999999.99);
    EXPECT_FALSE(F::CantidadTecleada(QStringLiteral("12.345.678")));
    EXPECT_GE(F::AnchoCantidad(), int(F::CantidadTexto(999999.99).size()));
    EXPECT_FALSE(F::CantidadTecleada(QStringLiteral("-1")));
    EXPECT_FALSE(F::CantidadTecleada(QStringLiteral("x")));
    // Typed as the grid shows it: "1.000" is a thousand, not 1.
    EXPECT_EQ(F::CantidadTexto(1000), QStringLiteral("1.000"));
    EXPECT_EQ(F::CantidadTecleada(F::CantidadTexto(1000)), 1000.0);
    EXPECT_EQ(F::CantidadTecleada(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_EQ(F::ColorMarca(true, false), 0xFF8000u);
    EXPECT_EQ(F::ColorMarca(false, true), 0x00FF00u);
}

TEST(FacturarReglas, TheFirstFilterGivenChoosesTheIndex)
{
    TFiltros_Date fecha;
    TFiltros_StringFormateado numero(QStringLiteral("C010.N002"));
    auto r = F::Recorrido(dd_Presupuestos, fecha, numero, QStringLiteral("123"), true);
    EXPECT_EQ(r.Indice, QStringLiteral("CLI"));
    EXPECT_EQ(r.Desde, QStringLiteral("123      "));
    EXPECT_EQ(r.Hasta, r.Desde);
    r = F::Recorrido(dd_Presupuestos, fecha, numero, QString(), true);
    EXPECT_EQ(r.Indice, QStringLiteral("EST"));
    EXPECT_EQ(r.Desde, QStringLiteral("2"));
    r = F::Recorrido(dd_Presupuestos, fecha, numero, QString(), false);
    EXPECT_EQ(r.Indice, QStringLiteral("NUM"));
    EXPECT_TRUE(r.Desde.isEmpty() && r.Hasta.isEmpty());
    numero.SetTexto(QStringLiteral("2026/00003.0"));
    r = F::Recorrido(dd_Presupuestos, fecha, numero, QStringLiteral("123"), true);
    EXPECT_EQ(r.Indice, QStringLiteral("NUM"));
    EXPECT_EQ(r.Desde, QStringLiteral("2026/00003 0"));
    fecha.SetTexto(QStringLiteral("01/11/2026..30/11/2026"));
    r = F::Recorrido(dd_Presupuestos, fecha, numero, QStringLiteral("123"), true);
    EXPECT_EQ(r.Indice, QStringLiteral("FEC"));
    EXPECT_FALSE(r.Desde.isEmpty());
}

TMyDbGrid* rejilla(TForm& f, const char* nombre)
{
    return f.findChild<TMyDbGrid*>(QLatin1String(nombre));
}

// F8 on quote 2026/00003 (set aside, one FIJO-MONT at 191,924): opened with that quote
// preselected though "Solo pdts." hides it; the filter turned off drops the
// choice and lists it; ticked, its line unticked and ticked again, then 0,5
// typed (a negative quantity is refused); an existing order number typed
// gives the next free one. Ok writes the order: half of every amount, 95,962
// (95,96) and 116,11 with VAT (as above); the quote counts 0.5 passed on.
TEST_F(PasarDocumentos, F8TakesHalfALineOfASecondQuote)
{
    const QString siguiente = F::SiguienteNumero(dd_Presupuestos);
    TDatos_DiarioSeleccion* seleccion = nullptr;
    dialogos.Then([&](TForm& navegador) {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
        dialogos.Then([&](TForm& f) {
            auto& form = dynamic_cast<TDiarioPresupuestos_Facturar_Form&>(f);
            seleccion = form.FParametros.Seleccion.get();
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Creando pedido a partir de presupuestos"));
            EXPECT_EQ(form.EdNumero->text(), siguiente);
            EXPECT_EQ(form.EdFilNumero->text(), Demo::kPresupuestoNoPendiente + QStringLiteral(".0"));
            EXPECT_EQ(form.EdFilCliente->text(), Demo::kClienteFerreteria.trimmed());
            EXPECT_EQ(seleccion->CabecerasCount(), 1);
            EXPECT_EQ(form.TmpCabeceras->RecordCount(), 0);

            form.EdFilPendientes->setChecked(false);
            EXPECT_EQ(seleccion->CabecerasCount(), 0);
            ASSERT_EQ(form.TmpCabeceras->RecordCount(), 1);
            // Each grid sits in the panel that frames it while it has the focus.
            EXPECT_EQ(form.Cabeceras_Grid->parentWidget()->objectName(), QStringLiteral("Cabeceras_PanelGrid"));
            EXPECT_EQ(form.Lineas_Grid->parentWidget()->objectName(), QStringLiteral("Lineas_PanelGrid"));
            form.Cabeceras_Grid->setFocus();
            QTest::keyClick(form.Cabeceras_Grid, Qt::Key_Space);
            EXPECT_EQ(seleccion->CabeceraGetEstado(Demo::kPresupuestoNoPendiente, 0), sdelTodas);
            EXPECT_EQ(form.TmpCabeceras->FieldByName(QStringLiteral("SelectedStr"))->AsString().isEmpty(), false);

            form.Paginas->setCurrentIndex(1);
            ASSERT_EQ(form.TmpLineas->RecordCount(), 1);
            EXPECT_EQ(form.TmpLineas->FieldByName(QStringLiteral("PendientesStr"))->AsString(), QStringLiteral("1"));
            QTest::keyClick(form.Lineas_Grid, Qt::Key_Space);
            EXPECT_EQ(seleccion->CabecerasCount(), 0);
            EXPECT_EQ(form.TmpLineas->FieldByName(QStringLiteral("SelectedStr"))->AsString(), QString());
            QTest::keyClick(form.Lineas_Grid, Qt::Key_Space);
            EXPECT_EQ(seleccion->LineaGetCantidad(Demo::kPresupuestoNoPendiente, 0, 1), 1);
            for (const char* tecleado : {"0,5", "-1"}) {
                form.TmpLineas->Edit();
                form.TmpLineas->FieldByName(QStringLiteral("SelectedStr"))->SetAsString(QLatin1String(tecleado));
                form.TmpLineas->Post();
            }
            EXPECT_EQ(seleccion->LineaGetCantidad(Demo::kPresupuestoNoPendiente, 0, 1), 0.5);
            EXPECT_EQ(form.TmpLineas->FieldByName(QStringLiteral("SelectedStr"))->AsString(), QStringLiteral("0,50"));
            EXPECT_EQ(seleccion->CabeceraGetEstado(Demo::kPresupuestoNoPendiente, 0), sdelAlgunas);

            // A number another order has, and one that is no number (a year
            // of two digits): the next free one instead, saying so.
            form.EdNumero->setText(Demo::kPedidoServido);
            EXPECT_EQ(test::SaidWhy(&form, [&] { emit form.EdNumero->editingFinished(); }),
                      QString::fromUtf8("«Pedido»: ya existe otro pedido con esta numeración: se toma el siguiente, ") +
                          siguiente + u'.');
            EXPECT_EQ(form.EdNumero->text(), siguiente);
            form.EdNumero->setText(QStringLiteral("26/7"));
            EXPECT_EQ(test::SaidWhy(&form, [&] { emit form.EdNumero->editingFinished(); }),
                      QString::fromUtf8("«Pedido»: el número debe tener el formato aaaa/nnnnn: un año de 4 cifras y un "
                                        "número de hasta 5: se toma el siguiente, ") +
                          siguiente + u'.');
            EXPECT_EQ(form.EdNumero->text(), siguiente);
            form.EdNumero->setText(siguiente);
            emit form.EdNumero->editingFinished();
            form.Button_Save->Click();
        });
        QTest::keyClick(rejilla(navegador, "Grid"), Qt::Key_F8);
        QTest::keyClick(rejilla(navegador, "Grid"), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    TDatos_DiarioCabecera cab;
    ASSERT_TRUE(Lee(dd_Pedidos, siguiente, cab));
    EXPECT_DOUBLE_EQ(cab.FTotImp, 95.962);
    EXPECT_DOUBLE_EQ(cab.FTotImpCIva, 116.11);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoNoPendiente, 0, 1), 0.5);
}

// F8 on quote 2026/00003 (one FIJO-MONT): 10.000,5 typed as its quantity is
// taken and shown whole ("10.000,50" did not fit the column, and the form
// stopped judging what was typed after); 12.345.678, more than a line holds,
// is refused as it is typed, naming the column, and the choice kept; the
// checks still work after it: 0,5 typed is taken, an existing order number
// gives the next one, and OK writes half the line.
TEST_F(PasarDocumentos, F8JudgesAQuantityWhenTypedAndKeepsItsChecks)
{
    const QString siguiente = F::SiguienteNumero(dd_Presupuestos);
    dialogos.Then([&](TForm& navegador) {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
        dialogos.Then([&](TForm& f) {
            auto& form = dynamic_cast<TDiarioPresupuestos_Facturar_Form&>(f);
            TDatos_DiarioSeleccion* seleccion = form.FParametros.Seleccion.get();
            form.EdFilPendientes->setChecked(false);
            ASSERT_EQ(form.TmpCabeceras->RecordCount(), 1);
            form.Cabeceras_Grid->setFocus();
            QTest::keyClick(form.Cabeceras_Grid, Qt::Key_Space);
            form.Paginas->setCurrentIndex(1);
            ASSERT_EQ(form.TmpLineas->RecordCount(), 1);
            db::TField* cantidad = form.TmpLineas->FieldByName(QStringLiteral("SelectedStr"));
            const auto teclea = [&](const char* texto) {
                return test::SaidWhy(&form, [&] {
                    form.TmpLineas->Edit();
                    try {
                        cantidad->SetText(QLatin1String(texto));
                        form.TmpLineas->Post();
                    } catch (const EAbort&) {
                        form.TmpLineas->Cancel();
                    }
                });
            };
            EXPECT_EQ(teclea("10.000,5"), QString());
            EXPECT_EQ(seleccion->LineaGetCantidad(Demo::kPresupuestoNoPendiente, 0, 1), 10000.5);
            EXPECT_EQ(cantidad->AsString(), QStringLiteral("10.000,50"));
            EXPECT_EQ(teclea("12.345.678"),
                      QString::fromUtf8("«Seleccio» tiene que estar entre 0 y 999.999,99."));
            EXPECT_EQ(teclea("12.5"),
                      QString::fromUtf8("«Seleccio»: escriba un número entre 0 y 999.999,99 («12.5» no lo es)."));
            EXPECT_EQ(seleccion->LineaGetCantidad(Demo::kPresupuestoNoPendiente, 0, 1), 10000.5);
            EXPECT_EQ(cantidad->AsString(), QStringLiteral("10.000,50"));
            EXPECT_EQ(teclea("0,5"), QString());
            EXPECT_EQ(seleccion->LineaGetCantidad(Demo::kPresupuestoNoPendiente, 0, 1), 0.5);
            EXPECT_EQ(cantidad->AsString(), QStringLiteral("0,50"));

            form.EdNumero->setText(Demo::kPedidoServido);
            EXPECT_EQ(test::SaidWhy(&form, [&] { emit form.EdNumero->editingFinished(); }),
                      QString::fromUtf8("«Pedido»: ya existe otro pedido con esta numeración: se toma el siguiente, ") +
                          siguiente + u'.');
            EXPECT_EQ(form.EdNumero->text(), siguiente);
            form.Button_Save->Click();
        });
        QTest::keyClick(rejilla(navegador, "Grid"), Qt::Key_F8);
        QTest::keyClick(rejilla(navegador, "Grid"), Qt::Key_Escape);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    TDatos_DiarioCabecera cab;
    ASSERT_TRUE(Lee(dd_Pedidos, siguiente, cab));
    EXPECT_DOUBLE_EQ(cab.FTotImp, 95.962);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoNoPendiente, 0, 1), 0.5);
}

// Nothing chosen keeps the form open with its message; two orders of
// different customers are an error, shown, and the form stays open.
TEST_F(PasarDocumentos, F8RefusesNothingChosenAndIncompatibleDocuments)
{
    const int pedidos = Cuenta(dd_Albaranes);
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    dialogos.Then([&](TForm& f) {
        auto& form = dynamic_cast<TDiarioPresupuestos_Facturar_Form&>(f);
        // A short customer code is zero-filled and names its customer.
        form.EdFilCliente->setText(QStringLiteral("3"));
        emit form.EdFilCliente->editingFinished();
        EXPECT_EQ(form.EdFilCliente->text(), Demo::kClienteParticular);
        EXPECT_EQ(form.PanFilCliente->text(), QStringLiteral("María López García"));
        form.EdFilNumero->setText(QString());
        emit form.EdFilNumero->editingFinished();
        form.EdFilCliente->setText(QString());
        emit form.EdFilCliente->editingFinished();
        form.EdFilPendientes->setChecked(false);
        EXPECT_EQ(form.TmpCabeceras->RecordCount(), 2);
        form.Button_Save->Click();
        EXPECT_TRUE(f.isVisible());
        form.Cabeceras_Grid->setFocus();
        QTest::keyClick(form.Cabeceras_Grid, Qt::Key_Space);
        QTest::keyClick(form.Cabeceras_Grid, Qt::Key_Down);
        QTest::keyClick(form.Cabeceras_Grid, Qt::Key_Space);
        EXPECT_EQ(form.FParametros.Seleccion->CabecerasCount(), 2);
        form.Button_Save->Click();
        EXPECT_TRUE(f.isVisible());
        form.Button_Exit->Click();
    });
    EXPECT_FALSE(F::Abrir(dd_Pedidos));
    ASSERT_EQ(Mensajes().size(), 2);
    EXPECT_EQ(Mensajes()[0], QStringLiteral("No ha seleccionado nada"));
    EXPECT_EQ(Mensajes()[1], QStringLiteral("No se puede generar el albarán porque hay varios pedidos con errores\n") +
                                 Global::Texto(14, 251));
    EXPECT_EQ(Cuenta(dd_Albaranes), pedidos);
}

// F8 checks the other user's right on each chosen document after OK; without
// the next journal's add right the form does not open.
TEST_F(PasarDocumentos, F8ChecksTheRightsOfTheRoutine)
{
    const int pedidos = Cuenta(dd_Pedidos);
    QString permisos(256, QLatin1Char('S'));
    permisos[4] = u'N';
    Carpeta::Entra(QStringLiteral("LUIS"), permisos);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    dialogos.Then([&](TForm& f) {
        auto& form = dynamic_cast<TDiarioPresupuestos_Facturar_Form&>(f);
        EXPECT_EQ(form.FParametros.Seleccion->CabecerasCount(), 1);
        form.Button_Save->Click();
    });
    EXPECT_FALSE(F::Abrir(dd_Presupuestos));
    permisos[4] = u'S';
    permisos[230] = u'N';
    Carpeta::Entra(QStringLiteral("LUIS"), permisos);
    const int formas = dialogos.Runner->Runs;
    EXPECT_FALSE(F::Abrir(dd_Presupuestos));
    EXPECT_EQ(dialogos.Runner->Runs, formas);
    EXPECT_EQ(Mensajes(), QStringList(2, QStringLiteral("No tiene permiso para la operación.")));
    EXPECT_EQ(Cuenta(dd_Pedidos), pedidos);
}

// ---- Passed-on documents edited; F7 and F8 refusing ----------------------

// Writes one header field of a demo document.
void PonCampo(Carpeta& c, TDatosDiario d, const QString& numero, int version, const char* campo, const QVariant& v)
{
    ASSERT_TRUE(c.Ve(d, numero, version));
    c.Cab(d)->Edit();
    c.Cab(d)->FieldByName(QLatin1String(campo))->SetAsVariant(v);
    c.Cab(d)->Post();
}

// A document opened in the editor and saved unchanged with "Guardar".
bool GuardaSinCambios(Carpeta& c, test::DialogScope& dialogos, TDatosDiario d, const QString& numero)
{
    EXPECT_TRUE(c.Ve(d, numero));
    dialogos.Then([](TForm& e) {
        QTest::mouseClick(e.findChild<TMyButton*>(QStringLiteral("Button_Save")), Qt::LeftButton);
    });
    return DiarioPresupuestos_Edit::Abrir(d, General::rem_Edit);
}

// Discounts kept in the lines need the trim and the offers prorated over
// them. Delivery note 2026/00002 so (calculated) passed on with F7: its
// invoice, whose table has no trim columns, is edited and saved. Quotes
// 2026/00002 (no discount) and 2026/00004 (5 % visible) of one customer
// passed on together with F8's routine: the order keeps its discounts in
// the lines and is edited and saved unchanged. The order is recalculated
// (quote 4 is not calculated): the catalogue models are loaded, as the
// program's start-up loads them.
TEST_F(PasarDocumentos, DiscountsKeptInTheLinesCanBeSavedAfterPassingOn)
{
    ASSERT_TRUE(Global::CargarModelosCatalogo());
    struct Descarga {
        ~Descarga()
        {
            Global::DescargarModelosCatalogo();
            DatosTablasJunquillos->Clear();
            DatosDistanciasVidrios->Clear();
        }
    } descarga;
    c.data->Configur.First();
    Global::CargarDistanciasConfiguracion(c.data->Configur.FieldByName(QStringLiteral("DISTVIDPAN")));
    const QString albaran = Demo::kAlbaranPendiente;
    PonCampo(c, dd_Albaranes, albaran, 0, "OKCALC", true);
    PonCampo(c, dd_Albaranes, albaran, 0, "PTJDTOQUEC", int(dpdqcIndicadoEnLineas));
    PonCampo(c, dd_Albaranes, albaran, 0, "DPTPERPRO", true);
    PonCampo(c, dd_Albaranes, albaran, 0, "DPTOFEPRO", true);
    const QString factura = F::SiguienteNumero(dd_Albaranes);
    ASSERT_TRUE(c.Ve(dd_Albaranes, albaran));
    Si();
    ASSERT_TRUE(F::PasarActual(dd_Albaranes));
    TDatos_DiarioCabecera cab;
    ASSERT_TRUE(Lee(dd_Facturas, factura, cab));
    EXPECT_EQ(cab.FPtjDtoQueC, dpdqcIndicadoEnLineas);
    EXPECT_TRUE(GuardaSinCambios(c, dialogos, dd_Facturas, factura));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();

    const QString otro = Demo::kPresupuestoSinCalcular;
    PonCampo(c, dd_Presupuestos, otro, 0, "CLIENTE", Demo::kClienteParticular);
    PonCampo(c, dd_Presupuestos, otro, 0, "PTJDTOQUEC", int(dpdqcUnicoVisible));
    PonCampo(c, dd_Presupuestos, otro, 0, "PTJDTOUNI1", 5.0);
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.CabeceraAdd(Demo::kPresupuestoPendiente, 0, false);
    s.CabeceraAdd(otro, 0, false);
    int nivel = 0;
    QString mensaje;
    FacturarProceso_Comprobar(s, nivel, mensaje);
    EXPECT_EQ(nivel, 1);
    EXPECT_EQ(mensaje, Global::Texto(14, 256));
    const QString pedido = F::SiguienteNumero(dd_Presupuestos);
    FacturarProceso_Ejecutar(pedido, true, s);
    ASSERT_TRUE(Lee(dd_Pedidos, pedido, cab));
    EXPECT_EQ(cab.FPtjDtoQueC, dpdqcIndicadoEnLineas);
    EXPECT_TRUE(cab.FOkCalc);
    EXPECT_TRUE(GuardaSinCambios(c, dialogos, dd_Pedidos, pedido));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    ASSERT_TRUE(Lee(dd_Pedidos, pedido, cab));
    EXPECT_TRUE(cab.FOkCalc);
}

// Quote 2026/00001 is ordered whole: F8 on it preselects it with nothing
// pending, and OK with nothing ticked is refused; no order is written.
TEST_F(PasarDocumentos, F8WithNothingChosenWritesNothing)
{
    const int pedidos = Cuenta(dd_Pedidos);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoServido));
    bool abierta = false;
    dialogos.Then([&](TForm& f) {
        auto& form = dynamic_cast<TDiarioPresupuestos_Facturar_Form&>(f);
        EXPECT_EQ(form.FParametros.Seleccion->CabeceraGetEstado(Demo::kPresupuestoServido, 0), sdelNinguna);
        form.Button_Save->Click();
        abierta = f.isVisible();
        form.Button_Exit->Click();
    });
    EXPECT_FALSE(F::Abrir(dd_Presupuestos));
    EXPECT_TRUE(abierta);
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("No ha seleccionado nada")});
    EXPECT_EQ(Cuenta(dd_Pedidos), pedidos);
    // The routine refuses such a selection too.
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.CabeceraAdd(Demo::kPresupuestoServido, 0, false);
    ASSERT_EQ(s.CabecerasCount(), 1);
    try {
        FacturarProceso_Ejecutar(F::SiguienteNumero(dd_Presupuestos), true, s);
        ADD_FAILURE() << "written";
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No ha seleccionado nada"));
    }
    EXPECT_EQ(Cuenta(dd_Pedidos), pedidos);
}

// F7 refuses what F8 refuses, with its texts: delivery note 2026/00002 is
// not calculated (14, 201); calculated but printed without VAT (14, 202).
// Nothing is asked and no invoice is written.
TEST_F(PasarDocumentos, F7RefusesADeliveryNoteNotCalculatedOrPrintedWithoutVat)
{
    const int facturas = Cuenta(dd_Facturas);
    const QString albaran = Demo::kAlbaranPendiente;
    const QString prefijo = QStringLiteral("No se puede generar la factura porque hay varios albaranes con errores\n");
    struct {
        bool Calculado, SinIva;
        int Texto;
    } const casos[] = {{false, false, 201}, {true, true, 202}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Texto);
        PonCampo(c, dd_Albaranes, albaran, 0, "OKCALC", k.Calculado);
        PonCampo(c, dd_Albaranes, albaran, 0, "IMPRISIVA", k.SinIva);
        ASSERT_TRUE(c.Ve(dd_Albaranes, albaran));
        try {
            F::PasarActual(dd_Albaranes);
            ADD_FAILURE() << "passed on";
        } catch (const EMessageAbort& e) {
            EXPECT_EQ(e.message(), prefijo + Global::Texto(14, k.Texto));
        }
    }
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_EQ(Cuenta(dd_Facturas), facturas);
    EXPECT_EQ(c.Estado(dd_Albaranes, albaran), dedPendiente);
}

// A filter the form cannot take says why, naming its box, on each journal
// it serves; the filter and the list stay as they were.
TEST_F(PasarDocumentos, F8SaysWhyItRefusesAFilter)
{
    struct {
        TDatosDiario Diario;
        QString Documento;
        const char* Numero;
        const char* Motivo;
    } const casos[] = {
        {dd_Presupuestos, Demo::kPresupuestoPendiente, "2026/00002.x",
         "«Presupuesto»: «2026/00002.x» no tiene la forma del filtro: hasta 10 caracteres, «.» y un número de hasta 2 cifras."},
        {dd_Pedidos, Demo::kPedidoPendiente, "2026/000020000",
         "«Pedido»: «2026/000020000» no tiene la forma del filtro: hasta 10 caracteres."},
        {dd_Albaranes, Demo::kAlbaranPendiente, "2026/00009..2026/00002",
         "«Albarán»: el rango «2026/00009 .. 2026/00002» tiene que ir de menor a mayor."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(int(k.Diario));
        ASSERT_TRUE(c.Ve(k.Diario, k.Documento));
        QStringList motivos, filtros;
        int filas = -1, filasDespues = -2;
        dialogos.Then([&](TForm& f) {
            auto& form = dynamic_cast<TDiarioPresupuestos_Facturar_Form&>(f);
            filas = form.TmpCabeceras->RecordCount();
            const auto teclea = [&](QLineEdit* ed, const QString& texto) {
                ed->setFocus();
                ed->setText(texto);
                emit ed->editingFinished();
                motivos << (QToolTip::isVisible() ? QToolTip::text() : QString());
                QToolTip::hideText();
            };
            teclea(form.EdFilFecha, QStringLiteral("31/02/2026"));
            teclea(form.EdFilFecha, QStringLiteral("01/01/2026, 1/1/2026"));
            teclea(form.EdFilNumero, QLatin1String(k.Numero));
            filtros << form.FParametros.FilFecha.Texto() << form.FParametros.FilNumero.Texto();
            filasDespues = form.TmpCabeceras->RecordCount();
            form.Button_Exit->Click();
        });
        EXPECT_FALSE(F::Abrir(k.Diario));
        EXPECT_EQ(motivos, (QStringList{
                               QStringLiteral("«Fecha»: «31/02/2026» no es una fecha (escriba una fecha como 31/12/2024)."),
                               QStringLiteral("«Fecha»: el valor «1/1/2026» está repetido."),
                               QString::fromUtf8(k.Motivo)}));
        EXPECT_EQ(filtros, (QStringList{QString(), k.Documento + (k.Diario == dd_Presupuestos ? QStringLiteral(".0")
                                                                                           : QString())}));
        EXPECT_EQ(filasDespues, filas);
        EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
    }
}

TEST(FacturarForma, FitsTheScreen)
{
    Carpeta c;
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    test::ExpectFormsFit({{"DiarioPresupuestos_Facturar_Form", [] { F::Abrir(dd_Presupuestos); }}});
}

} // namespace
} // namespace facturartest
