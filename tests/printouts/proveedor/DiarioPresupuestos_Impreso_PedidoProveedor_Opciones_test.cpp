// The supplier order's options dialog: its rules as tables, and the dialog
// driven as the user drives it: the document's suppliers after "<Todos>",
// the silent close check in its order (a kind, a supplier and a rounding
// chosen, a valid date, a "%" from 0 to 99,99 when it shows), the "%"
// shown only when reopened with its mode saved, the options written back on
// OK only, the journals and the rights, and the form on the screens.
#include "PedidoTestSupport.h"

#include "ControlsTestSupport.h"
#include "FormFitTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/general/General_Dates.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Opciones.h"
#include "store/Global_Ajustes.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor;
using talvex::test::DialogScope;
using talvex::test::Find;

TEST(PedidoOpcionesReglas, ProveedoresYPorcentaje)
{
    const QStringList codigos = {"000000002", "000000003", ""};
    const struct {
        const char* Solo;
        int Indice;
    } indices[] = {{"", 0}, {"   ", 0}, {"000000002", 1}, {"000000003", 2}, {"000000001", 0}};
    for (const auto& c : indices)
        EXPECT_EQ(IndiceProveedor(codigos, QLatin1String(c.Solo)), c.Indice) << c.Solo;
    const struct {
        int Indice;
        const char* Codigo;
    } codigosDe[] = {{0, ""}, {1, "000000002"}, {2, "000000003"}, {3, ""}, {4, ""}, {-1, ""}};
    for (const auto& c : codigosDe)
        EXPECT_EQ(ProveedorDeIndice(codigos, c.Indice), QLatin1String(c.Codigo)) << c.Indice;
    EXPECT_FALSE(PtjVisible(dpippd_Metros));
    EXPECT_TRUE(PtjVisible(dpippd_MetrosMasPtje));
    EXPECT_FALSE(PtjVisible(dpippd_Optimizacion));
    EXPECT_EQ(QString::fromUtf8(ItemsDespunte()[1]), "Metros usados mas porcentaje despunte (ajustando a la barra)");
    EXPECT_EQ(QString::fromUtf8(ItemsDespunte()[2]), QString::fromUtf8("La optimización calculada por el programa"));
}

class PedidoOpciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        Global::Glo_MostrarHints = true;
        // Profiles of a line calculated, hardware of one not calculated,
        // glass of another calculated.
        LineaInterna l1;
        l1.Linea = 1;
        l1.Perfiles = {PerfilDe(Demo::kMarcoCR, 2500, 1, kPerfisur, 9.8)};
        LineaInterna l2;
        l2.Linea = 2;
        l2.Accesorios = {AccesorioDe("BIS-PR", 4, kHerrajes, 3.5)};
        l2.OkCalc = false;
        LineaInterna l3;
        l3.Linea = 3;
        l3.Paneles = {PanelDe(dedp_Vidrio, "4-16-4", 536, 1080, 2, kVidriosa, 0.57888, 32.5)};
        GuardaDocumento(p, CabeceraInterna{}, {l1, l2, l3});
        Pedido::Parametros_Init(P, dd_Presupuestos);
    }
    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
    static void clicItem(QListWidget* l, int i)
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
    }
    static void escribe(QLineEdit* e, const QString& t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, t);
    }
    // OK pressed: refused silently, the focus on Control.
    void rechaza(TForm& f, const char* Control)
    {
        clic(Find<TMyButton>(f, "Button_Save"));
        EXPECT_EQ(f.ModalResult(), mrNone) << Control;
        EXPECT_EQ(f.focusWidget(), Find<QWidget>(f, Control)) << Control;
        EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << Control;
    }

    CarpetaPrograma p;
    DialogScope dialogos;
    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros P;
};

TEST_F(PedidoOpciones, ElegirYAceptar)
{
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.objectName(), "DiarioPresupuestos_Impreso_PedidoProveedor_Form");
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Opciones de impresión (pedido a proveedor)"));
        QListWidget* elementos = Find<QListWidget>(f, "EdQueElementos");
        EXPECT_EQ(elementos->selectedItems().size(), 6);
        EXPECT_EQ(f.focusWidget(), elementos);
        // "<Todos>" and the suppliers of the lines calculated; the default
        // "000000001" is not among them: it follows them (by its code, the
        // supplier master has no such supplier) and is the one selected, as
        // the options hold it.
        QListWidget* proveedores = Find<QListWidget>(f, "EdProveedor");
        ASSERT_EQ(proveedores->count(), 4);
        EXPECT_EQ(proveedores->item(0)->text(), "<Todos>");
        EXPECT_EQ(proveedores->item(1)->text(), "Perfiles del Sur, S.A.");
        EXPECT_EQ(proveedores->item(2)->text(), "Vidrios Andaluces, S.L.");
        EXPECT_EQ(proveedores->item(3)->text(), "000000001");
        EXPECT_EQ(proveedores->currentRow(), 3);
        ASSERT_EQ(proveedores->selectedItems().size(), 1);
        EXPECT_EQ(proveedores->selectedItems()[0], proveedores->item(3));
        EXPECT_EQ(proveedores->toolTip(),
                  "Puede seleccionar que salgan los de todos los proveedores, o seleccionar solo uno en concreto");
        TMyComboBox* modo = Find<TMyComboBox>(f, "EdDespunteModo");
        ASSERT_EQ(modo->count(), 3);
        EXPECT_EQ(modo->currentIndex(), 0);
        EXPECT_FALSE(Find<QLineEdit>(f, "EdDespuntePtje")->isVisible());
        EXPECT_TRUE(Find<TMyCheckBox>(f, "EdOfertas")->Checked());
        EXPECT_FALSE(Find<TMyCheckBox>(f, "EdValorado")->Checked());
        EXPECT_EQ(Find<QLineEdit>(f, "EdFecha")->text(), "");

        clicItem(proveedores, 2);
        clic(Find<TMyCheckBox>(f, "EdValorado"));
        // Another mode: the "%" stays hidden until the dialog opens again.
        modo->setCurrentIndex(1);
        EXPECT_FALSE(Find<QLineEdit>(f, "EdDespuntePtje")->isVisible());
        escribe(Find<QLineEdit>(f, "EdPedido"), "P-17");
        escribe(Find<QLineEdit>(f, "EdObservaciones"), "Entrega en obra");
        escribe(Find<QLineEdit>(f, "EdFecha"), "31/02/2026");
        rechaza(f, "EdFecha");
        escribe(Find<QLineEdit>(f, "EdFecha"), "09/03/2026");
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    ASSERT_TRUE(Pedido::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(P.SoloProveedor, kVidriosa);
    EXPECT_TRUE(P.Valorado);
    EXPECT_EQ(P.DespunteModo, dpippd_MetrosMasPtje);
    EXPECT_EQ(P.DespuntePtje, 0);
    EXPECT_EQ(P.Pedido, "P-17");
    EXPECT_EQ(P.Observaciones, "Entrega en obra");
    EXPECT_EQ(P.Fecha, General::Date_Encode(2026, 3, 9));

    // Reopened: the supplier and the "%" shown; out of range refused, 99,99
    // accepted; "<Todos>" stores no supplier; an empty date none.
    dialogos.Then([&](TForm& f) {
        QListWidget* proveedores = Find<QListWidget>(f, "EdProveedor");
        EXPECT_EQ(proveedores->currentRow(), 2);
        QLineEdit* ptje = Find<QLineEdit>(f, "EdDespuntePtje");
        ASSERT_TRUE(ptje->isVisible());
        EXPECT_EQ(ptje->text(), "");
        EXPECT_EQ(Find<QLineEdit>(f, "EdFecha")->text(), "09/03/2026");
        for (const char* mal : {"100", "-1", "abc", "99,991"}) {
            escribe(ptje, QLatin1String(mal));
            rechaza(f, "EdDespuntePtje");
        }
        escribe(ptje, "99,99");
        escribe(Find<QLineEdit>(f, "EdFecha"), "");
        clicItem(proveedores, 0);
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    ASSERT_TRUE(Pedido::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(P.SoloProveedor, "");
    EXPECT_DOUBLE_EQ(P.DespuntePtje, 99.99);
    EXPECT_EQ(P.Fecha, 0);

    // Back to the metres: the "%" still shows on this opening, and is read
    // as it stands; on the next opening it hides and reads 0.
    dialogos.Then([&](TForm& f) {
        Find<TMyComboBox>(f, "EdDespunteModo")->setCurrentIndex(0);
        escribe(Find<QLineEdit>(f, "EdDespuntePtje"), "5");
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    ASSERT_TRUE(Pedido::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(P.DespunteModo, dpippd_Metros);
    EXPECT_DOUBLE_EQ(P.DespuntePtje, 5);
    dialogos.Then([&](TForm& f) {
        EXPECT_FALSE(Find<QLineEdit>(f, "EdDespuntePtje")->isVisible());
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    ASSERT_TRUE(Pedido::Opciones(P, dd_Presupuestos));
    EXPECT_DOUBLE_EQ(P.DespuntePtje, 0);
}

// A stored supplier that supplies nothing to the document's lines
// calculated is listed after theirs, selected, by its name (its code when
// the supplier master has none), and OK keeps it: the dialog never shows
// "<Todos>" for an order that will ask for one supplier.  One of the
// document's own suppliers is not listed twice.
TEST_F(PedidoOpciones, MuestraElProveedorGuardado)
{
    const struct {
        QString Solo;
        int Cuenta, Fila;
        QString Texto;
    } casos[] = {
        {QStringLiteral("000000001"), 4, 3, QStringLiteral("000000001")},
        // Its only line is not calculated: not among the document's.
        {kHerrajes, 4, 3, QString::fromUtf8("Herrajes y Persianas Málaga, S.L.")},
        {kVidriosa, 3, 2, QStringLiteral("Vidrios Andaluces, S.L.")},
        {QString(), 3, 0, QStringLiteral("<Todos>")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Solo.toStdString());
        P.SoloProveedor = c.Solo;
        dialogos.Then([&](TForm& f) {
            QListWidget* proveedores = Find<QListWidget>(f, "EdProveedor");
            ASSERT_EQ(proveedores->count(), c.Cuenta);
            EXPECT_EQ(proveedores->currentRow(), c.Fila);
            EXPECT_EQ(proveedores->currentItem()->text(), c.Texto);
            clic(Find<TMyButton>(f, "Button_Save"));
        });
        ASSERT_TRUE(Pedido::Opciones(P, dd_Presupuestos));
        EXPECT_EQ(P.SoloProveedor, c.Solo);
    }
    const QStringList documento = {kPerfisur, kVidriosa};
    EXPECT_EQ(ProveedoresDelDialogo(documento, "000000001"), QStringList({kPerfisur, kVidriosa, "000000001"}));
    EXPECT_EQ(ProveedoresDelDialogo(documento, kVidriosa), documento);
    EXPECT_EQ(ProveedoresDelDialogo(documento, "  "), documento);
}

// The close check in its order: no kind, no supplier, no rounding; Esc
// leaves the options as they were.
TEST_F(PedidoOpciones, ComprobacionAlCerrar)
{
    const auto antes = P;
    QString motivoFecha, motivoElementos;
    dialogos.Then([&](TForm& f) {
        QListWidget* elementos = Find<QListWidget>(f, "EdQueElementos");
        for (int i = 0; i < 6; ++i)
            clicItem(elementos, i);
        Find<QListWidget>(f, "EdProveedor")->setCurrentRow(-1);
        Find<TMyComboBox>(f, "EdDespunteModo")->setCurrentIndex(-1);
        escribe(Find<QLineEdit>(f, "EdFecha"), "3/13/2026");
        QToolTip::hideText();
        rechaza(f, "EdQueElementos");
        // No kind ticked says so.
        motivoElementos = QToolTip::isVisible() ? QToolTip::text() : QString();
        clicItem(elementos, 3);
        rechaza(f, "EdProveedor");
        clicItem(Find<QListWidget>(f, "EdProveedor"), 1);
        rechaza(f, "EdDespunteModo");
        Find<TMyComboBox>(f, "EdDespunteModo")->setCurrentIndex(2);
        rechaza(f, "EdFecha");
        // The date is refused saying why, naming its box.
        motivoFecha = QToolTip::isVisible() ? QToolTip::text() : QString();
        clic(Find<TMyButton>(f, "Button_Exit"));
    });
    EXPECT_FALSE(Pedido::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(P.QueElementos, antes.QueElementos);
    EXPECT_EQ(P.SoloProveedor, antes.SoloProveedor);
    EXPECT_EQ(P.DespunteModo, antes.DespunteModo);
    EXPECT_EQ(motivoFecha, QStringLiteral("«Fecha»: escriba una fecha como 31/12/2024 («3/13/2026» no lo es)."));
    EXPECT_EQ(motivoElementos, QString::fromUtf8("«Elementos»: elija al menos un tipo de material."));
}

// The two lists are plain list boxes: with the focus in either, Enter
// saves and Esc leaves, as from any other box of the dialog.
TEST_F(PedidoOpciones, IntroYEscapeDesdeLasListas)
{
    const struct {
        const char* Lista;
        Qt::Key Tecla;
        bool Guarda;
    } casos[] = {{"EdQueElementos", Qt::Key_Return, true}, {"EdProveedor", Qt::Key_Enter, true},
                 {"EdQueElementos", Qt::Key_Escape, false}, {"EdProveedor", Qt::Key_Escape, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.Lista) + (k.Guarda ? " Intro" : " Esc"));
        int resultado = mrNone;
        dialogos.Then([&](TForm& f) {
            QListWidget* lista = Find<QListWidget>(f, k.Lista);
            lista->setFocus();
            ASSERT_EQ(f.focusWidget(), lista);
            QTest::keyClick(lista, k.Tecla);
            resultado = f.ModalResult();
            if (resultado == mrNone)
                clic(Find<TMyButton>(f, "Button_Exit"));
        });
        EXPECT_EQ(Pedido::Opciones(P, dd_Presupuestos), k.Guarda);
        EXPECT_EQ(resultado, k.Guarda ? mrOk : mrCancel);
    }
}

// A two-digit year falls in the hundred years round today, as every date
// box reads it: "15/06/99" is 1999, not 2099.
TEST_F(PedidoOpciones, UnAnyoDeDosCifras)
{
    dialogos.Then([&](TForm& f) {
        escribe(Find<QLineEdit>(f, "EdFecha"), "15/06/99");
        clic(Find<TMyButton>(f, "Button_Save"));
    });
    EXPECT_TRUE(Pedido::Opciones(P, dd_Presupuestos));
    EXPECT_EQ(General::Date_ToStr(P.Fecha), QStringLiteral("15/06/1999"));
}

// Quotes and orders only, wanted only; rights 9 and 15.
TEST_F(PedidoOpciones, DiariosYPermisos)
{
    for (TDatosDiario d : {dd_Albaranes, dd_Facturas}) {
        auto q = P;
        q.Si = true;
        EXPECT_FALSE(Pedido::Opciones(q, d)) << d;
    }
    auto no = P;
    no.Si = false;
    EXPECT_FALSE(Pedido::Opciones(no, dd_Presupuestos));
    EXPECT_EQ(dialogos.Runner->Runs, 0);

    for (int derecho : {9, 15}) {
        QString permisos(256, QLatin1Char('S'));
        permisos[derecho] = u'N';
        Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
        EXPECT_FALSE(Pedido::Opciones(P, dd_Pedidos)) << derecho;
        EXPECT_FALSE(Pedido::Imprimir(OpcionesPedido(), Pdf(), dd_Presupuestos)) << derecho;
    }
    EXPECT_EQ(dialogos.Reporter->messages, QStringList(4, QString::fromUtf8("No tiene permiso para la operación.")));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(QDir(p.Listados()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

TEST_F(PedidoOpciones, CabeEnLaPantalla)
{
    P.DespunteModo = dpippd_MetrosMasPtje;
    talvex::test::ExpectFormsFit({
        {"DiarioPresupuestos_Impreso_PedidoProveedor_Form", [&] { Pedido::Opciones(P, dd_Presupuestos); }},
    });
}

} // namespace
