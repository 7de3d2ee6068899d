// Customers and VAT types on the demo folder, walked as a new user would:
// adding a customer (the proposed code, the tax-id questions, the province
// from the postal code, the discount modes), the search (F2), the delete
// refused by a quote, a VAT type edited in the grid, and the customer and
// supplier forms opened on a code.
#include "../masters_common/MastersTestSupport.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyRadioButton.h"
#include "demo/Demo.h"
#include "demo/Demo_Maestros.h"
#include "foundation/general/General_NumberText.h"
#include "documents/Documento_Cabecera.h"
#include "masters_business/Fichero_Clientes.h"
#include "masters_business/Fichero_Clientes_Buscar.h"
#include "masters_business/Fichero_FormasPago.h"
#include "masters_business/Fichero_Proveedores.h"
#include "masters_business/Fichero_Terceros_Edit.h"
#include "masters_business/MastersBusiness.h"
#include "store/Global_Direcciones.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

using namespace talvex;
using namespace masterstest;

namespace {

struct Clientes : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Clientes()
    {
        MastersBusiness::Instala();
        Fichero_Clientes_Buscar::Olvida();
    }
    ~Clientes() override { Fichero_Clientes_Buscar::Olvida(); }
    TData& data() { return *c.data; }

    static TMyDbEdit* Edit(TForm& f, const char* n) { return test::Find<TMyDbEdit>(f, n); }
    // Chooses the item of a mode combo as the user does, then leaves it.
    static void Elige(TMyDbComboBox* combo, const QString& texto)
    {
        combo->setFocus();
        QApplication::processEvents();
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        QTest::keyClick(combo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The search dialog, filled and confirmed.
    void Busqueda(int En, const QString& Texto)
    {
        d.Then([En, Texto](TForm& f) {
            auto* b = static_cast<TFichero_Clientes_Buscar_Form*>(&f);
            b->EdEn[En]->SetChecked(true);
            if (!Texto.isNull()) {
                b->EdBuscar->setFocus();
                b->EdBuscar->selectAll();
                QTest::keyClicks(b->EdBuscar, Texto);
            }
            QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        });
    }
};

} // namespace

TEST_F(Clientes, ANewUserAddsACustomerSearchesAndCannotDeleteOneWithAQuote)
{
    ASSERT_TRUE(Busca(data().Clientes, Demo::kClienteConstructora, 9));
    const QString cifConstructora = Campo(data().Clientes, "CIFNIF");
    // A fax for the hardware shop, found later by its digits.
    ASSERT_TRUE(Busca(data().Clientes, Demo::kClienteFerreteria, 9));
    data().Clientes.Edit();
    data().Clientes.FieldByName(QStringLiteral("FAX"))->SetAsString(QStringLiteral("955-000-799"));
    data().Clientes.Post();
    // A quote for "000000003", written through the documents model.
    {
        TDatos_DiarioCabecera presupuesto;
        presupuesto.FNumero = QStringLiteral("2027/00001");
        presupuesto.FVersion = 1;
        presupuesto.FCliente = Demo::kClienteParticular;
        presupuesto.FFormaPago = Demo::kFormaPagoContado;
        presupuesto.FTipoIva = Demo::kIvaReducido;
        data().Presupue.Append();
        presupuesto.Save(&data().Presupue, Datos::dd_Presupuestos, false);
        data().Presupue.Post();
    }
    QString provincia41001;
    Global::ProvinciaDeCodigoPostal(QStringLiteral("41001"), provincia41001);
    ASSERT_FALSE(provincia41001.isEmpty());

    QString titulo, codigo, pregunta1, pregunta2, pregunta3, pregunta4, noEncontrado;
    QString trasBusqueda1, trasBusqueda2, trasBusqueda3;
    QString provincia, lineaTexto, uni1Texto;
    bool lineaVisible = false, unicosVisiblesAntes = false, unicosVisiblesDespues = false;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        // 1. Ins: the record form (below), saved.
        d.Then([&](TForm& ficha) {
            titulo = ficha.windowTitle();
            codigo = Edit(ficha, "EdCodigo")->text();
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdNombre"), QStringLiteral("Aluminios del Aljarafe, S.L.")));
            // "1234567z" becomes "01234567Z", whose letter is wrong (L is right): No keeps the focus.
            Responde(d, false, &pregunta1);
            EXPECT_FALSE(TecleaYSale(Edit(ficha, "EdCifnif"), QStringLiteral("1234567z")));
            EXPECT_EQ(Edit(ficha, "EdCifnif")->text(), QStringLiteral("01234567Z"));
            EXPECT_EQ(Campo(Data->Clientes, "CIFNIF"), QString());
            // The tax id of "000000002": the question names that customer; No.
            Responde(d, false, &pregunta2);
            EXPECT_FALSE(TecleaYSale(Edit(ficha, "EdCifnif"), cifConstructora.toLower()));
            // The wrong one again, kept with Yes.
            Responde(d, true, &pregunta3);
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdCifnif"), QStringLiteral("1234567z")));
            EXPECT_EQ(Campo(Data->Clientes, "CIFNIF"), QStringLiteral("01234567Z"));
            ficha.findChild<QTabWidget*>(QStringLiteral("Paginas"))->setCurrentIndex(0);
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdCodpos"), QStringLiteral("41001")));
            provincia = Edit(ficha, "EdProvin")->text().trimmed();
            // The configuration's mode "Único visible": 5 %, then "Indicado en lineas".
            unicosVisiblesAntes = Edit(ficha, "EdPtjDtoUni1")->isVisible();
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdPtjDtoUni1"), QStringLiteral("5")));
            Elige(test::Find<TMyDbComboBox>(ficha, "EdPtjDtoQueC"), QStringLiteral("Indicado en lineas"));
            auto* linea = test::Find<TMyDbComboBox>(ficha, "EdPtjDtoQueL");
            lineaVisible = linea->isVisible();
            lineaTexto = linea->currentText();
            unicosVisiblesDespues = Edit(ficha, "EdPtjDtoUni1")->isVisible();
            uni1Texto = Edit(ficha, "EdPtjDtoUni1")->text().trimmed();
            // Save asks the tax-id question again: Yes.
            Responde(d, true, &pregunta4);
            QTest::mouseClick(test::Find<QWidget>(ficha, "Button_Save"), Qt::LeftButton);
            EXPECT_EQ(ficha.ModalResult(), mrOk);
        });
        QTest::keyClick(g, Qt::Key_Insert);
        // 2. F2 "maria" finds María López García.
        Busqueda(0, QStringLiteral("maria"));
        QTest::keyClick(g, Qt::Key_F2);
        trasBusqueda1 = Campo(data().Clientes, "CODIGO");
        // 3. A telephone typed with blanks finds its digits in a fax.
        Busqueda(4, QStringLiteral("955 000 799"));
        QTest::keyClick(g, Qt::Key_F2);
        trasBusqueda2 = Campo(data().Clientes, "CODIGO");
        // 4. Confirming again continues after it: "No encontrado".
        Busqueda(4, QString());
        EsperaMensaje(d, &noEncontrado);
        QTest::keyClick(g, Qt::Key_F2);
        trasBusqueda3 = Campo(data().Clientes, "CODIGO");
        // 5. Supr on "000000003", named by a quote: refused.
        ASSERT_TRUE(Busca(data().Clientes, Demo::kClienteParticular, 9));
        g->viewport()->update();
        QTest::keyClick(g, Qt::Key_Delete);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    EXPECT_FALSE(Fichero_Clientes::Abrir(General::tem_Edit));
    EXPECT_EQ(titulo, QStringLiteral("Añadiendo cliente"));
    EXPECT_EQ(codigo, QStringLiteral("000000007"));   // six demo customers
    EXPECT_EQ(pregunta1, QStringLiteral("El CIF/NIF es incorrecto. ¿ Está seguro de dejarlo así ?"));
    EXPECT_EQ(pregunta2, QStringLiteral("Ya existe otro cliente con ese CIF/NIF (Construcciones Guadaíra, S.L.) "
                                        "¿ Quiere dejarlo así de todas formas ?"));
    EXPECT_EQ(pregunta3, pregunta1);
    EXPECT_EQ(pregunta4, pregunta1);
    EXPECT_EQ(provincia, provincia41001);
    EXPECT_TRUE(unicosVisiblesAntes);
    EXPECT_TRUE(lineaVisible);
    EXPECT_EQ(lineaTexto, QStringLiteral("Único visible"));
    EXPECT_TRUE(unicosVisiblesDespues);
    EXPECT_EQ(uni1Texto, QStringLiteral("5,00"));
    EXPECT_EQ(trasBusqueda1, Demo::kClienteParticular);
    EXPECT_EQ(trasBusqueda2, Demo::kClienteFerreteria);
    EXPECT_EQ(noEncontrado, QStringLiteral("No encontrado"));
    EXPECT_EQ(trasBusqueda3, Demo::kClienteFerreteria);
    // The refusal, before any question.
    EXPECT_EQ(d.Reporter->messages,
              QStringList{"No se puede borrar el registro: su código figura en Presupuestos (1)."});
    EXPECT_TRUE(d.Runner->Scripts.empty());

    // The new customer as stored.
    ASSERT_TRUE(Busca(data().Clientes, QStringLiteral("000000007"), 9));
    EXPECT_EQ(Campo(data().Clientes, "NOMBRE"), QStringLiteral("Aluminios del Aljarafe, S.L."));
    EXPECT_EQ(Campo(data().Clientes, "CIFNIF"), QStringLiteral("01234567Z"));
    EXPECT_EQ(Campo(data().Clientes, "PROVIN"), provincia41001);
    EXPECT_EQ(Campo(data().Clientes, "PAIS"), Demo::kPaisEspanya);
    EXPECT_EQ(Campo(data().Clientes, "TIPOIVA"), Demo::kIvaGeneral);
    EXPECT_EQ(data().Clientes.FieldByName(QStringLiteral("PTJDTOQUEC"))->AsInteger(), 6);
    EXPECT_EQ(data().Clientes.FieldByName(QStringLiteral("PTJDTOQUEL"))->AsInteger(), 3);
    EXPECT_DOUBLE_EQ(data().Clientes.FieldByName(QStringLiteral("PTJDTOUNI1"))->AsFloat(), 5);
    EXPECT_EQ(Campo(data().Clientes, "USUARIO"), QStringLiteral("SUPER"));
    EXPECT_TRUE(Busca(data().Clientes, Demo::kClienteParticular, 9));
}

TEST_F(Clientes, AVatTypeEditedInTheGridRefusesOneHundredAndTakesFour)
{
    int ivaEstado = -1;
    QString motivo;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        QTest::keyClick(g, Qt::Key_Insert);
        EXPECT_EQ(g->State(), mdgs_Inserting);
        const auto teclea = [](const QString& texto) {
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, texto);
            QTest::keyClick(editor, Qt::Key_Tab);
            QApplication::processEvents();
        };
        teclea(QStringLiteral("T4"));
        teclea(QStringLiteral("Superreducido"));
        // 100 is beyond 99,99: the editor stays on the IVA column, saying why.
        teclea(QStringLiteral("100"));
        EXPECT_EQ(g->currentIndex().column(), 2);
        motivo = QToolTip::isVisible() ? QToolTip::text() : QString();
        EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        teclea(QStringLiteral("4"));
        // No closing while the row is edited.
        f.close();
        EXPECT_TRUE(g->Editing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // The next new row at once; Esc drops it.
        ivaEstado = data().Ivas.State();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        QTest::keyClick(g, Qt::Key_Escape);
    });
    EXPECT_FALSE(Fichero_TiposIva::Abrir(General::tem_Edit));
    EXPECT_EQ(motivo, QStringLiteral("«Iva» tiene que estar entre 0 y 99,99."));
    EXPECT_EQ(ivaEstado, int(db::dsInsert));
    ASSERT_TRUE(Busca(data().Ivas, QStringLiteral("T4"), 4));
    EXPECT_EQ(Campo(data().Ivas, "NOMBRE"), QStringLiteral("Superreducido"));
    EXPECT_DOUBLE_EQ(data().Ivas.FieldByName(QStringLiteral("IVA"))->AsFloat(), 4);
    EXPECT_EQ(Campo(data().Ivas, "USUARIO"), QStringLiteral("SUPER"));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// A customer with code 999999999 no longer blocks every later add: a new
// customer takes the lowest free nine-digit code, after the demo's six
// (before, every add was refused with "no queda ningún código libre").
TEST_F(Clientes, ACode999999999LeavesTheLowestFreeCodeToTheNextAdd)
{
    Demo::Alta(data().Clientes, {{"CODIGO", QStringLiteral("999999999")}, {"NOMBRE", QStringLiteral("Último")}});
    const QStringList antes = Volcado(data().Clientes);
    QString propuesto;
    d.Then([&](TForm& f) {
        propuesto = Edit(f, "EdCodigo")->text().trimmed();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Clientes_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(propuesto, QStringLiteral("000000007"));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(data().Clientes.State(), db::dsBrowse);
    EXPECT_EQ(Volcado(data().Clientes), antes);
}

TEST_F(Clientes, WithoutTheJournalACategoryOutOfRangeRefusesTheSaveNamingIt)
{
    // "Varios ocultos" with 120 % on glass (checked only at the save).
    ASSERT_TRUE(Busca(data().Clientes, Demo::kClienteComunidad, 9));
    data().Clientes.Edit();
    data().Clientes.FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(4);
    data().Clientes.FieldByName(QStringLiteral("PTJDTOVID1"))->SetAsFloat(120);
    data().Clientes.Post();
    const QStringList antes = Volcado(data().Clientes);
    ASSERT_TRUE(Busca(data().Clientes, Demo::kClienteComunidad, 9));
    QStringList desactivados;
    bool abierto = false;
    d.Then([&](TForm& f) {
        for (const char* b : {"Button_PtjDescuento", "Button_Presupuestos", "Button_Pedidos", "Button_Albaranes",
                              "Button_Facturas"})
            if (!test::Find<QWidget>(f, b)->isEnabled())
                desactivados << QLatin1String(b);
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        abierto = f.ModalResult() == mrNone;
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Clientes_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(desactivados.size(), 5) << desactivados.join(' ').toStdString();
    EXPECT_EQ(d.Reporter->messages,
              QStringList{"El porcentaje de descuento 1 de Vidrios es 120: debe estar entre 0 y 100."})
        << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(Volcado(data().Clientes), antes);
}

TEST_F(Clientes, ANewSupplierStartsFromTheConfigurationAndKeepsItsDiscountsInRange)
{
    QString siguiente;
    ASSERT_TRUE(Global::Proveedo_CodigoSiguiente(siguiente));
    QString propuesto, pais, iva, pago;
    bool codigoMal = false, dto100 = true, dtoBien = false;
    QString motivoCodigo, motivoNombre;
    d.Then([&](TForm& f) {
        propuesto = Edit(f, "EdCodigo")->text();
        pais = Edit(f, "EdPais")->text().trimmed();
        iva = Edit(f, "EdTipoiva")->text().trimmed();
        pago = Edit(f, "EdFormapago")->text().trimmed();
        // "4A" is padded but is no number, and says so; "42" becomes "000000042".
        motivoCodigo =
            test::SaidWhy(&f, [&] { codigoMal = !TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("4A")); });
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("42")));
        EXPECT_EQ(Edit(f, "EdCodigo")->text(), QStringLiteral("000000042"));
        // A blank name is refused saying so.
        motivoNombre = test::SaidWhy(&f, [&] { TecleaYSale(Edit(f, "EdNombre"), QStringLiteral(" ")); });
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Vidrios del Sur, S.A.")));
        // A valid company id, typed in small letters: no question.
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCifnif"), QStringLiteral("b12345674")));
        EXPECT_EQ(Edit(f, "EdCifnif")->text(), QStringLiteral("B12345674"));
        f.findChild<QTabWidget*>(QStringLiteral("Paginas"))->setCurrentIndex(0);
        dto100 = TecleaYSale(Edit(f, "EdPorDto1"), QStringLiteral("100"));
        dtoBien = TecleaYSale(Edit(f, "EdPorDto1"), QStringLiteral("99,99"));
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(Fichero_Proveedores_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(propuesto, siguiente);
    EXPECT_EQ(pais, Demo::kPaisEspanya);
    EXPECT_EQ(iva, Demo::kIvaGeneral);
    EXPECT_EQ(pago, Demo::kFormaPagoContado);
    EXPECT_TRUE(codigoMal);
    EXPECT_EQ(motivoCodigo,
              QString::fromUtf8("«Proveedor» tiene que ser un número de hasta 9 cifras («4A» no lo es)."));
    EXPECT_EQ(motivoNombre, QString::fromUtf8("«Nombre» no puede quedar vacío."));
    EXPECT_FALSE(dto100);
    EXPECT_TRUE(dtoBien);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_TRUE(d.Runner->Scripts.empty());
    ASSERT_TRUE(Busca(data().Proveedo, QStringLiteral("000000042"), 9));
    EXPECT_EQ(Campo(data().Proveedo, "CIFNIF"), QStringLiteral("B12345674"));
    EXPECT_DOUBLE_EQ(data().Proveedo.FieldByName(QStringLiteral("PORDTO1"))->AsFloat(), 99.99);
}

TEST_F(Clientes, CustomersAndSuppliersOpenOnACodeInShowMode)
{
    struct Caso {
        const char* Nombre;
        std::function<bool(const QString&)> AbrirCodigo;
        GeneralApollo::TApolloTable2* Tabla;
        QString Codigo;
        QString Esperado;
    };
    const Caso casos[] = {
        {"clientes", Fichero_Clientes_Edit::AbrirCodigo, &data().Clientes, Demo::kClienteFerreteria,
         QStringLiteral("Ferretería El Puente, C.B.")},
        {"proveedores", Fichero_Proveedores_Edit::AbrirCodigo, &data().Proveedo, Demo::kProveedorVidrios,
         QStringLiteral("Vidrios Andaluces, S.L.")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Nombre);
        // Elsewhere in the table first: the form must show the code asked for.
        k.Tabla->First();
        QString codigo, nombre;
        bool guardar = true, soloLectura = false;
        d.Then([&](TForm& f) {
            codigo = test::Find<TMyDbEdit>(f, "EdCodigo")->text().trimmed();
            nombre = test::Find<TMyDbEdit>(f, "EdNombre")->text().trimmed();
            soloLectura = test::Find<TMyDbEdit>(f, "EdNombre")->ReadOnly();
            QWidget* guardarBoton = test::Find<QWidget>(f, "Button_Save");
            guardar = guardarBoton->isVisibleTo(&f) && guardarBoton->isEnabled();
            f.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(k.AbrirCodigo(k.Codigo));
        EXPECT_EQ(codigo, k.Codigo);
        EXPECT_EQ(nombre, k.Esperado);
        // Shown, not edited.
        EXPECT_FALSE(guardar);
        EXPECT_TRUE(soloLectura);
        // An unknown or blank code opens nothing.
        const int runs = d.Runner->Runs;
        EXPECT_FALSE(k.AbrirCodigo(QStringLiteral("999999998")));
        EXPECT_FALSE(k.AbrirCodigo(QStringLiteral("   ")));
        EXPECT_EQ(d.Runner->Runs, runs);
    }
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// The record form's code box and the three name panels beside the codes
// carry their own hints.
TEST_F(Clientes, TheCodeAndTheNamePanelsCarryTheirHints)
{
    QStringList pistas;
    d.Then([&](TForm& f) {
        for (const char* n : {"EdCodigo", "PanPais", "PanTipoiva", "PanFormapago"})
            pistas << test::Find<QWidget>(f, n)->toolTip();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Clientes_Edit::AbrirCodigo(Demo::kClienteFerreteria));
    EXPECT_EQ(pistas.join(u'|'), QStringLiteral("Debe escribir el código que quiere darle al cliente para identificarlo|"
                                                 "Muestra el nombre del pais|Muestra el nombre del tipo de IVA|"
                                                 "Muestra el nombre de la forma de pago"));
}

// Every quote refuses a discount above 100 %: so does the customer form,
// saying why; "1.000" is a thousand, not 1.
TEST_F(Clientes, ADiscountAbove100IsRefusedSayingWhy)
{
    struct Caso {
        const char* Texto;
        bool Sale;
    };
    const Caso casos[] = {{"150", false}, {"100,01", false}, {"1.000", false}, {"100", true}, {"12,5", true}};
    QStringList motivos;
    QList<double> guardados;
    QList<bool> salidas;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        d.Then([&](TForm& ficha) {
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdNombre"), QStringLiteral("Descuentos, S.L.")));
            Elige(test::Find<TMyDbComboBox>(ficha, "EdPtjDtoQueC"), QStringLiteral("Único visible"));
            for (const Caso& k : casos) {
                salidas << TecleaYSale(Edit(ficha, "EdPtjDtoUni1"), QString::fromLatin1(k.Texto));
                motivos << (QToolTip::isVisible() ? QToolTip::text() : QString());
                QToolTip::hideText();
                guardados << Data->Clientes.FieldByName(QStringLiteral("PTJDTOUNI1"))->AsFloat();
            }
            Responde(d, true);
            ficha.SetModalResult(mrCancel);
        });
        QTest::keyClick(g, Qt::Key_Insert);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    Fichero_Clientes::Abrir(General::tem_Edit);
    ASSERT_EQ(salidas.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(salidas[i], casos[i].Sale) << casos[i].Texto;
    EXPECT_EQ(motivos[0], QStringLiteral("«Descuento» tiene que estar entre 0 y 100."));
    EXPECT_EQ(motivos[2], motivos[0]);
    EXPECT_DOUBLE_EQ(guardados[3], 100);
    EXPECT_DOUBLE_EQ(guardados[4], 12.5);
}

// Another workstation stores a customer (a supplier) under the code this
// form proposed while the form is open: the save takes the next free code,
// under the table's turn, and says so; the other's record is untouched. A
// code the user typed is refused with the duplicate message instead. Before,
// the proposal the user never typed was refused as a duplicate.
TEST_F(Clientes, AProposalAnotherWorkstationStoredMeanwhileBecomesTheNextFreeCode)
{
    struct Caso {
        GeneralApollo::TApolloTable2* Tabla;
        QString Componente;   // its name in the data module
        std::function<bool(General::TRecordEditMode)> Abrir;
        QString Palabra;
        QString CifNif;   // valid, one per case: no question
        bool Tecleado;    // the user typed the proposal's number over it
    };
    const std::vector<Caso> casos = {
        {&data().Clientes, QStringLiteral("Clientes"), Fichero_Clientes_Edit::Abrir, QStringLiteral("cliente"), QStringLiteral("B12345674"), false},
        {&data().Proveedo, QStringLiteral("Proveedo"), Fichero_Proveedores_Edit::Abrir, QStringLiteral("proveedor"), QStringLiteral("B76543214"),
         false},
        {&data().Clientes, QStringLiteral("Clientes"), Fichero_Clientes_Edit::Abrir, QStringLiteral("cliente"), QStringLiteral("B11111119"), true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Palabra.toStdString() + (k.Tecleado ? " typed" : " proposed"));
        QString propuesto, guardado, mensaje;
        bool cerrado = false;
        d.Then([&](TForm& f) {
            propuesto = Edit(f, "EdCodigo")->text().trimmed();
            if (k.Tecleado) {
                EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), propuesto.right(2)));
            }
            EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Añadido aquí, €")));
            EXPECT_TRUE(TecleaYSale(Edit(f, "EdCifnif"), k.CifNif));
            {
                // The other workstation: its own opens of the folder's files.
                TData puesto(c.dir.path());
                GeneralApollo::TApolloTable2* otro = puesto.Tabla(k.Componente);
                ASSERT_NE(otro, nullptr);
                otro->Abre();
                otro->Append();
                otro->FieldByName(QStringLiteral("CODIGO"))->SetAsString(propuesto);
                otro->FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Del otro puesto"));
                otro->Post();
                otro->Cierra();
            }
            QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
            guardado = Edit(f, "EdCodigo")->text().trimmed();
            cerrado = f.ModalResult() == mrOk;
            if (!cerrado)
                f.SetModalResult(mrCancel);
        });
        if (!k.Tecleado)
            EsperaMensaje(d, &mensaje);
        EXPECT_EQ(k.Abrir(General::rem_Add), !k.Tecleado) << d.Reporter->messages.join('\n').toStdString() << " "
                                                           << propuesto.toStdString() << " " << guardado.toStdString();
        EXPECT_TRUE(d.Runner->Scripts.empty());
        ASSERT_TRUE(Busca(*k.Tabla, propuesto, 9));
        EXPECT_EQ(Campo(*k.Tabla, "NOMBRE"), QStringLiteral("Del otro puesto"));
        if (k.Tecleado) {
            EXPECT_FALSE(cerrado);
            EXPECT_EQ(guardado, propuesto);
            EXPECT_EQ(d.Reporter->messages, QStringList{QStringLiteral("Ya existe otro cliente con este código")});
            EXPECT_FALSE(Busca(*k.Tabla, General::Int_ToStrZeros(propuesto.toInt() + 1, 9), 9));
            continue;
        }
        EXPECT_TRUE(cerrado);
        const QString siguiente = General::Int_ToStrZeros(propuesto.toInt() + 1, 9);
        EXPECT_EQ(guardado, siguiente);
        EXPECT_EQ(mensaje, QStringLiteral("Otro puesto ha guardado el ") + k.Palabra + u' ' + propuesto +
                               QStringLiteral(" mientras tanto: el nuevo ") + k.Palabra + QStringLiteral(" es el ") +
                               siguiente + u'.');
        ASSERT_TRUE(Busca(*k.Tabla, siguiente, 9));
        EXPECT_EQ(Campo(*k.Tabla, "NOMBRE"), QStringLiteral("Añadido aquí, €"));
        EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    }
}

// The tax-id question of a new customer's (supplier's) save is asked with the
// table's turn free: while it is open, another workstation stores a new one,
// even under the code this form proposed, which the save then leaves for the
// next free code, saying so.  Before, the question was asked under the turn
// and the other workstation waited behind "Numeración ocupada" until the user
// answered.
TEST_F(Clientes, AnotherWorkstationStoresWhileTheTaxIdQuestionIsOpen)
{
    ASSERT_TRUE(Busca(data().Proveedo, Demo::kProveedorPerfiles, 9));
    const QString cifPerfiles = Campo(data().Proveedo, "CIFNIF");
    struct Caso {
        GeneralApollo::TApolloTable2* Tabla;
        QString Componente;
        std::function<bool(General::TRecordEditMode)> Abrir;
        QString Palabra;
        QString CifNif;
        QString Pregunta;
    };
    const std::vector<Caso> casos = {
        {&data().Clientes, QStringLiteral("Clientes"), Fichero_Clientes_Edit::Abrir, QStringLiteral("cliente"),
         QStringLiteral("1234567z"), QStringLiteral("El CIF/NIF es incorrecto. ¿ Está seguro de dejarlo así ?")},
        {&data().Proveedo, QStringLiteral("Proveedo"), Fichero_Proveedores_Edit::Abrir, QStringLiteral("proveedor"),
         cifPerfiles,
         QStringLiteral("Ya existe otro proveedor con ese CIF/NIF (Perfiles del Sur, S.A.) "
                        "¿ Quiere dejarlo así de todas formas ?")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Palabra.toStdString());
        d.Runner->Scripts.clear();
        d.Reporter->messages.clear();
        QString propuesto, guardado, alSalir, alGuardar, mensaje;
        bool otroGuardo = false, cerrado = false;
        d.Then([&](TForm& f) {
            propuesto = Edit(f, "EdCodigo")->text().trimmed();
            EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Añadido aquí, €")));
            Responde(d, true, &alSalir);
            EXPECT_TRUE(TecleaYSale(Edit(f, "EdCifnif"), k.CifNif));
            // Save asks again; while the question is open, the other
            // workstation stores a new record under the proposed code.
            d.Then([&](TForm& pregunta) {
                if (auto* l = pregunta.findChild<QLabel*>(QStringLiteral("Label_Message")))
                    alGuardar = l->text();
                otroGuardo = OtroPuestoGuarda(c.dir.path(), k.Componente, propuesto);
                pregunta.SetModalResult(mrOk);
            });
            EsperaMensaje(d, &mensaje);
            QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
            guardado = Edit(f, "EdCodigo")->text().trimmed();
            cerrado = f.ModalResult() == mrOk;
            if (!cerrado)
                f.SetModalResult(mrCancel);
        });
        EXPECT_TRUE(k.Abrir(General::rem_Add)) << d.Reporter->messages.join('\n').toStdString();
        EXPECT_TRUE(d.Runner->Scripts.empty());
        EXPECT_EQ(alSalir, k.Pregunta);
        EXPECT_EQ(alGuardar, k.Pregunta);
        EXPECT_TRUE(otroGuardo);
        EXPECT_TRUE(cerrado);
        ASSERT_TRUE(Busca(*k.Tabla, propuesto, 9));
        EXPECT_EQ(Campo(*k.Tabla, "NOMBRE"), QStringLiteral("Del otro puesto"));
        if (!otroGuardo)
            continue;
        const QString siguiente = General::Int_ToStrZeros(propuesto.toInt() + 1, 9);
        EXPECT_EQ(guardado, siguiente);
        EXPECT_EQ(mensaje, Terceros_TextoRenumerado(k.Palabra, propuesto, siguiente));
        ASSERT_TRUE(Busca(*k.Tabla, siguiente, 9));
        EXPECT_EQ(Campo(*k.Tabla, "NOMBRE"), QStringLiteral("Añadido aquí, €"));
        EXPECT_EQ(Campo(*k.Tabla, "CIFNIF"), k.Palabra == QLatin1String("cliente") ? QStringLiteral("01234567Z") : cifPerfiles);
        EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    }
}
