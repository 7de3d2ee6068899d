// The print dialog driven as the user drives it: panels by journal, bold
// captions, the double click, the refusals (no right, not calculated,
// nothing ticked, a bad destination), the choices kept per journal and the
// destination for all, the supplier order's trim reset by another document,
// the printouts run in order with a failing one not stopping the next; and
// the demo walk from the quotes journal's F4 to five PDF files.
#include "OfertaTestSupport.h"

#include "FormFitTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "platform/db/Field.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"
#include "shell/Shell_Hooks.h"
#include "store/Global_Ajustes.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso;
using talvex::test::DialogScope;
using talvex::test::Find;
using Form = TDiarioPresupuestos_Impreso_Form;

const QStringList kOfertas = {"OfertaClienteNorm", "OfertaClienteResu", "OfertaClienteExte", "OfertaClienteCons",
                              "OfertaClienteColu"};
// The printouts built so far, in the dialog's order.
const QStringList kConstruidos = kOfertas + QStringList{"UsoInterno", "CostesReagrupa", "CostesElemento", "Despiece",
                                                        "HojaTaller", "HojaCortes", "PedidoProveedor"};

// Two printers in the system, the first the default.
class Impresoras {
public:
    Impresoras()
    {
        FAnterior = GlobalFastReport::FR_SetFuenteImpresoras(
            [] { return GlobalFastReport::TFR_ImpresorasSistema{{"Oficina", "Taller"}, "Oficina"}; });
    }
    ~Impresoras() { GlobalFastReport::FR_SetFuenteImpresoras(FAnterior); }

private:
    GlobalFastReport::TFR_FuenteImpresoras FAnterior;
};

class DialogoImpresion : public ::testing::Test {
protected:
    void SetUp() override
    {
        Estado_Init();
        Global::Glo_MostrarHints = true;
        p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    }
    void TearDown() override { Estado_Init(); }

    static Form& dialogo(TForm& f) { return dynamic_cast<Form&>(f); }
    static TMyCheckBox* si(TForm& f, const QString& impreso) { return Find<TMyCheckBox>(f, ("EdSi_" + impreso).toLatin1()); }
    static QFrame* panel(TForm& f, const QString& impreso) { return Find<QFrame>(f, ("Panel_" + impreso).toLatin1()); }
    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
    static QStringList marcados(TForm& f)
    {
        QStringList r;
        for (const TImpresoDialogo& d : ImpresosDialogo())
            if (si(f, QLatin1String(d.Nombre))->Checked())
                r << QLatin1String(d.Nombre);
        return r;
    }
    static void destino(TForm& f, GlobalFastReport::TFR_Destino d)
    {
        Form& x = dialogo(f);
        x.EdDestino->setCurrentIndex(int(d));
        emit x.EdDestino->activated(int(d));
    }
    // The text of a message box, recorded, and the box closed.
    std::function<void(TForm&)> mensaje()
    {
        return [this](TForm& f) {
            if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
                mensajes << l->text();
            f.SetModalResult(mrOk);
        };
    }
    // Only these printouts ticked in the journal's saved records, to PDF.
    static void soloYPdf(TDatosDiario Diario, const QStringList& impresos)
    {
        TParametrosImpresos& g = Estado().Guardados[size_t(Diario - 1)];
        for (const TImpresoDialogo& d : ImpresosDialogo())
            d.Si(g) = impresos.contains(QLatin1String(d.Nombre));
        Estado().FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    }
    static void ponCabecera(TDatosDiario Diario, const char* Campo, const QVariant& Valor)
    {
        GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(Diario);
        t->Edit();
        t->FieldByName(QLatin1String(Campo))->SetAsVariant(Valor);
        t->Post();
    }
    QStringList listados() const { return QDir(p.Listados()).entryList(QDir::Files, QDir::Name); }

    PresupuestoDemo p;
    Impresoras impresoras;
    DialogScope dialogos;
    QStringList mensajes;
};

// A quote shows all twelve panels, those built ticked and the others
// disabled and unticked; "Mostrar CIF cliente" beside the envelope option.
// An invoice shows the five offers only, "Separar por presupuesto" in the
// place of "Mostrar CIF cliente".
TEST_F(DialogoImpresion, PanelesDeUnPresupuestoYDeUnaFactura)
{
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Impresión de Presupuesto"));
        for (const TImpresoDialogo& d : ImpresosDialogo()) {
            const QString n = QLatin1String(d.Nombre);
            SCOPED_TRACE(n.toStdString());
            EXPECT_TRUE(panel(f, n)->isVisible());
            EXPECT_EQ(panel(f, n)->isEnabled(), kConstruidos.contains(n));
            EXPECT_EQ(si(f, n)->font().bold(), kConstruidos.contains(n));
        }
        EXPECT_EQ(marcados(f), kConstruidos);
        EXPECT_TRUE(Find<TMyCheckBox>(f, "EdAjustarVentanilla_OfertaClienteNorm")->isVisible());
        EXPECT_TRUE(Find<TMyCheckBox>(f, "EdMostrarCifCliente_OfertaClienteNorm")->isVisible());
        EXPECT_FALSE(Find<TMyCheckBox>(f, "EdSepararPorVieneDe_OfertaClienteNorm")->isVisible());
        EXPECT_TRUE(Find<TMyCheckBox>(f, "EdMostrarSerie_OfertaClienteNorm")->isVisible());
        EXPECT_EQ(Find<TMyCheckBox>(f, "EdMostrarSerie_OfertaClienteColu"), nullptr);
        // The first tick box that can take the focus, in the dialog's order.
        EXPECT_EQ(f.focusWidget(), si(f, "CostesElemento"));
        EXPECT_EQ(si(f, "OfertaClienteNorm")->toolTip(), "Marque si quiere que se imprima este informe");
        // The destination shown: the screen, grey, the default printer.
        Form& x = dialogo(f);
        EXPECT_EQ(x.EdDestino->currentText(), "Pantalla");
        EXPECT_EQ(x.EdColor->currentText(), "Gris");
        EXPECT_EQ(x.EdImpresora->currentText(), "Oficina");
        EXPECT_FALSE(x.EdImpresora->isEnabled());
    });
    EXPECT_FALSE(Abrir(dd_Presupuestos));

    DocumentoPrueba factura;
    factura.Diario = dd_Facturas;
    Guarda(p, factura);
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Impresión de Factura"));
        for (const TImpresoDialogo& d : ImpresosDialogo())
            EXPECT_EQ(panel(f, QLatin1String(d.Nombre))->isVisible(), kOfertas.contains(QLatin1String(d.Nombre)))
                << d.Nombre;
        for (const QString& o : kOfertas) {
            EXPECT_FALSE(Find<TMyCheckBox>(f, ("EdMostrarCifCliente_" + o).toLatin1())->isVisible()) << o.toStdString();
            EXPECT_TRUE(Find<TMyCheckBox>(f, ("EdSepararPorVieneDe_" + o).toLatin1())->isVisible()) << o.toStdString();
        }
        EXPECT_EQ(f.focusWidget(), si(f, "OfertaClienteColu"));
    });
    EXPECT_FALSE(Abrir(dd_Facturas));
}

// A click ticks or unticks: the caption bold while ticked, the options
// shown with it.  A double click ticks that printout alone.
TEST_F(DialogoImpresion, ClicYDobleClic)
{
    dialogos.Then([&](TForm& f) {
        TMyCheckBox* norm = si(f, "OfertaClienteNorm");
        clic(norm);
        EXPECT_FALSE(norm->Checked());
        EXPECT_FALSE(norm->font().bold());
        EXPECT_FALSE(Find<TMyCheckBox>(f, "EdAjustarVentanilla_OfertaClienteNorm")->isVisible());
        EXPECT_FALSE(Find<TMyCheckBox>(f, "EdMostrarSerie_OfertaClienteNorm")->isVisible());
        clic(norm);
        EXPECT_TRUE(norm->Checked() && norm->font().bold());
        EXPECT_TRUE(Find<TMyCheckBox>(f, "EdMostrarSerie_OfertaClienteNorm")->isVisible());
        // Double click on a ticked box and on an unticked one.
        for (const char* n : {"OfertaClienteCons", "OfertaClienteResu"}) {
            QTest::mouseDClick(si(f, n), Qt::LeftButton, {}, QPoint(8, 8));
            EXPECT_EQ(marcados(f), QStringList{n});
            EXPECT_TRUE(si(f, n)->font().bold());
            EXPECT_FALSE(si(f, "OfertaClienteNorm")->font().bold());
            EXPECT_EQ(f.focusWidget(), si(f, n));
        }
        // The supplier order, built last, takes a double click as the offers do.
        QTest::mouseDClick(si(f, "PedidoProveedor"), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_EQ(marcados(f), QStringList{"PedidoProveedor"});
    });
    EXPECT_FALSE(Abrir(dd_Presupuestos));
}

// OK with nothing ticked, or with the printer chosen and none there or the
// copies out of range: the dialog stays open.
TEST_F(DialogoImpresion, AceptarRechazado)
{
    dialogos.Then([&](TForm& f) {
        for (const QString& o : kConstruidos)
            clic(si(f, o));
        clic(dialogo(f).Button_Print);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(mensajes, QStringList{QString::fromUtf8("No ha seleccionado ningún impreso")});
        clic(si(f, "OfertaClienteColu"));
        Form& x = dialogo(f);
        destino(f, GlobalFastReport::FR_Destino_Impresora);
        EXPECT_TRUE(x.EdImpresora->isEnabled() && x.EdCopias->isEnabled());
        x.EdCopias->setText(QStringLiteral("1.000"));
        clic(x.Button_Print);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), x.EdCopias);
        x.EdCopias->clear();
        x.EdImpresora->setCurrentIndex(-1);
        clic(x.Button_Print);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), x.EdImpresora);
        clic(x.Button_Exit);
    });
    dialogos.Then(mensaje());
    EXPECT_FALSE(Abrir(dd_Presupuestos));
    EXPECT_EQ(dialogos.Runner->Runs, 2);
    EXPECT_TRUE(listados().isEmpty());
}

// The choices are kept per journal, the destination for all; a cancel keeps
// what was saved.
TEST_F(DialogoImpresion, EleccionesGuardadasPorDiario)
{
    DocumentoPrueba pedido;
    pedido.Diario = dd_Pedidos;
    Guarda(p, pedido);
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    dialogos.Then([&](TForm& f) {
        QTest::mouseDClick(si(f, "OfertaClienteColu"), Qt::LeftButton, {}, QPoint(8, 8));
        clic(Find<TMyCheckBox>(f, "EdAjustarVentanilla_OfertaClienteColu"));
        destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
        EXPECT_FALSE(dialogo(f).EdImpresora->isEnabled());
        clic(dialogo(f).Button_Print);
    });
    EXPECT_TRUE(Abrir(dd_Presupuestos));
    EXPECT_EQ(listados(), QStringList{"Presupuesto 2026_00001 ParaClienteFormatoColumnas.pdf"});
    // The order: its own records, the shared destination.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(marcados(f), kConstruidos);
        clic(si(f, "OfertaClienteColu"));   // shows its options
        EXPECT_FALSE(Find<TMyCheckBox>(f, "EdAjustarVentanilla_OfertaClienteColu")->Checked());
        EXPECT_EQ(dialogo(f).EdDestino->currentText(), "Fichero Acrobat .PDF");
        destino(f, GlobalFastReport::FR_Destino_Pantalla);
        clic(dialogo(f).Button_Exit);
    });
    EXPECT_FALSE(Abrir(dd_Pedidos));
    // The quote again: as confirmed, the cancelled change of destination lost.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(marcados(f), QStringList{"OfertaClienteColu"});
        EXPECT_TRUE(Find<TMyCheckBox>(f, "EdAjustarVentanilla_OfertaClienteColu")->Checked());
        EXPECT_EQ(dialogo(f).EdDestino->currentText(), "Fichero Acrobat .PDF");
        clic(dialogo(f).Button_Exit);
    });
    EXPECT_FALSE(Abrir(dd_Presupuestos));
    EXPECT_TRUE(Estado().Guardados[0].OfertaClienteColu.AjustarVentanilla);
    EXPECT_FALSE(Estado().Guardados[1].OfertaClienteColu.AjustarVentanilla);
    EXPECT_TRUE(Estado().Guardados[1].OfertaClienteNorm.Si);
}

// The supplier order's trim follows the document when the dialog opens on
// another one; on the same one again it keeps the last choice, also after
// a cancel.
TEST_F(DialogoImpresion, DespunteDelPedidoAProveedorPorDocumento)
{
    const struct {
        const char* Numero;
        int Tipo;
        double Ptje;
    } docs[] = {{"2026/00061", 1, 5}, {"2026/00062", 2, 3}, {"2026/00063", 1, 7}};
    for (const auto& d : docs) {
        DocumentoPrueba q;
        q.Numero = QLatin1String(d.Numero);
        Guarda(p, q);
        ponCabecera(dd_Presupuestos, "DPTPERTIP", d.Tipo);
        ponCabecera(dd_Presupuestos, "DPTPTJMED", d.Ptje);
    }
    auto abre = [&](const char* numero, bool aceptar) {
        p.Selecciona(dd_Presupuestos, QLatin1String(numero));
        soloYPdf(dd_Presupuestos, {"OfertaClienteColu"});
        dialogos.Then([&, aceptar](TForm& f) { clic(aceptar ? dialogo(f).Button_Print : dialogo(f).Button_Exit); });
        Abrir(dd_Presupuestos);
        return Estado().Guardados[0].PedidoProveedor;
    };
    auto elige = [](TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte m) {
        Estado().Guardados[0].PedidoProveedor.DespunteModo = m;
    };
    auto pp = abre("2026/00061", true);
    EXPECT_EQ(pp.DespunteModo, dpippd_MetrosMasPtje);
    EXPECT_EQ(pp.DespuntePtje, 5);
    elige(dpippd_Metros);
    EXPECT_EQ(abre("2026/00061", true).DespunteModo, dpippd_Metros);
    pp = abre("2026/00062", true);
    EXPECT_EQ(pp.DespunteModo, dpippd_Optimizacion);
    EXPECT_EQ(pp.DespuntePtje, 3);
    elige(dpippd_Metros);
    // Cancelled on a new document: the saved choice stays, and the document
    // is remembered, so it is not reset afterwards either.
    EXPECT_EQ(abre("2026/00063", false).DespunteModo, dpippd_Metros);
    EXPECT_EQ(abre("2026/00063", true).DespunteModo, dpippd_Metros);
    EXPECT_EQ(abre("2026/00062", true).DespunteModo, dpippd_Optimizacion);
}

// Without right 9, or on a quote, order or delivery note not calculated, the
// dialog does not open; an invoice is not checked.
TEST_F(DialogoImpresion, NoSeAbre)
{
    QString permisos(256, QLatin1Char('S'));
    permisos[9] = u'N';
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), permisos);
    EXPECT_FALSE(Abrir(dd_Presupuestos));
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QString::fromUtf8("No tiene permiso para la operación.")});
    Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("Ana"), QString(256, QLatin1Char('S')));
    const struct {
        TDatosDiario Diario;
        const char* Mensaje;
    } casos[] = {{dd_Presupuestos, "El presupuesto está sin calcular"},
                 {dd_Pedidos, "El pedido está sin calcular"},
                 {dd_Albaranes, "El albarán está sin calcular"},
                 {dd_Facturas, ""}};
    for (const auto& c : casos) {
        DocumentoPrueba d;
        d.Diario = c.Diario;
        d.Numero = QStringLiteral("2026/00070");
        Guarda(p, d);
        if (c.Diario != dd_Facturas)
            ponCabecera(c.Diario, "OKCALC", false);
        dialogos.Reporter->messages.clear();
        const int antes = dialogos.Runner->Runs;
        Abrir(c.Diario);
        SCOPED_TRACE(c.Diario);
        EXPECT_EQ(dialogos.Reporter->messages.join(u'|'), QString::fromUtf8(c.Mensaje));
        EXPECT_EQ(dialogos.Runner->Runs, antes + (c.Diario == dd_Facturas ? 1 : 0));
    }
    EXPECT_FALSE(Abrir(dd_Unknow));
}

// The ticked printouts run one after the other; those that cannot read a
// line's structure say so and the next one still runs.
TEST_F(DialogoImpresion, UnImpresoQueFallaNoDetieneAlSiguiente)
{
    DocumentoPrueba d;
    d.Lineas[0].Tipo = dtlNormal;
    Guarda(p, d);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(d.Numero, 0, 1, dd_Presupuestos)));
    lin->Edit();
    lin->FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(QByteArrayLiteral("no es una estructura"));
    lin->Post();
    soloYPdf(dd_Presupuestos, kOfertas);
    dialogos.Then([&](TForm& f) { clic(dialogo(f).Button_Print); });
    EXPECT_TRUE(Abrir(dd_Presupuestos));
    EXPECT_EQ(dialogos.Reporter->messages,
              QStringList(4, QString::fromUtf8("No se puede leer la estructura de la línea.")));
    EXPECT_EQ(listados(), QStringList{"Presupuesto 2026_00050 ParaClienteFormatoColumnas.pdf"});
}

// The destination fails at the first printout (its file cannot be written:
// a folder stands where it goes, as a full disk refuses it): told once,
// naming the file and the system's reason, and the printouts after it are
// not run, each would fail alike (before, one box per printout ticked).
// With a good destination again every printout runs.
TEST_F(DialogoImpresion, UnDestinoQueFallaSeDiceUnaVez)
{
    soloYPdf(dd_Presupuestos, kConstruidos);
    const QString primero = p.Listados() + QStringLiteral("/Presupuesto 2026_00001 ParaClienteFormatoNormal.pdf");
    ASSERT_TRUE(QDir().mkpath(primero));
    dialogos.Then([&](TForm& f) { clic(dialogo(f).Button_Print); });
    for (int i = 0; i < kConstruidos.size(); ++i)
        dialogos.Then(mensaje());
    EXPECT_FALSE(Abrir(dd_Presupuestos));
    ASSERT_EQ(mensajes.size(), 1) << mensajes.join(u'|').toStdString();
    const QString texto = QString(mensajes[0]).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString inicio = QStringLiteral("No se ha podido guardar el informe en el fichero:\n") + primero + u'\n';
    EXPECT_TRUE(texto.startsWith(inicio) && texto.size() > inicio.size()) << texto.toStdString();
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
    EXPECT_EQ(listados(), QStringList{});

    ASSERT_TRUE(QDir(primero).removeRecursively());
    mensajes.clear();
    soloYPdf(dd_Presupuestos, kOfertas);
    dialogos.Then([&](TForm& f) { clic(dialogo(f).Button_Print); });
    EXPECT_TRUE(Abrir(dd_Presupuestos));
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(u'|').toStdString();
    EXPECT_EQ(listados().size(), kOfertas.size());
}

// The demo walk: the quotes journal on the demo quote, F4, the five offers
// and the internal printouts built ticked, PDF, OK: a file for each, named
// by its suffix.
TEST_F(DialogoImpresion, DesdeElDiarioConF4)
{
    Shell::InstallDiarioDialogos();
    dialogos.Then([&](TForm& diario) {
        ASSERT_NE(qobject_cast<TDiarioPresupuestos_Form*>(&diario), nullptr);
        QTest::keyClick(diario.findChild<QAbstractItemView*>(), Qt::Key_F4);
        QTest::keyClick(diario.findChild<QAbstractItemView*>(), Qt::Key_Escape);
    });
    dialogos.Then([&](TForm& f) {
        // The normal offer alone, then the other four.
        QTest::mouseDClick(si(f, "OfertaClienteNorm"), Qt::LeftButton, {}, QPoint(8, 8));
        for (const QString& o : kConstruidos.mid(1))
            clic(si(f, o));
        EXPECT_EQ(marcados(f), kConstruidos);
        // The supplier the order asks for, by its code when the supplier
        // master has no name for it.
        EXPECT_TRUE(Find<QPlainTextEdit>(f, "EdResumen_PedidoProveedor")
                        ->toPlainText()
                        .contains("Solo del proveedor: \"000000001\"."));
        destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
        clic(dialogo(f).Button_Print);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    DiarioPresupuestos::SetAbrirImpresion(nullptr);
    // The supplier order keeps its default supplier, which supplies nothing
    // to the demo quote: it says so once, and the others print all the same.
    EXPECT_EQ(dialogos.Reporter->messages,
              QStringList{QStringLiteral("No se imprime el pedido a proveedor: el documento no tiene materiales del "
                                         "proveedor 000000001 en los elementos elegidos.")});
    EXPECT_EQ(listados(), QStringList({"Presupuesto 2026_00001 CostesPorElemento.pdf",
                                       "Presupuesto 2026_00001 CostesPorReagrupamiento.pdf",
                                       "Presupuesto 2026_00001 Despiece.pdf",
                                       "Presupuesto 2026_00001 HojaCortes.pdf",
                                       "Presupuesto 2026_00001 HojaTaller.pdf",
                                       "Presupuesto 2026_00001 ParaClienteDeUsoInterno.pdf",
                                       "Presupuesto 2026_00001 ParaClienteFormatoColumnas.pdf",
                                       "Presupuesto 2026_00001 ParaClienteFormatoConstructora.pdf",
                                       "Presupuesto 2026_00001 ParaClienteFormatoExtendido.pdf",
                                       "Presupuesto 2026_00001 ParaClienteFormatoNormal.pdf",
                                       "Presupuesto 2026_00001 ParaClienteFormatoResumido.pdf"}));
}

// The options button of an internal printout opens its options dialog; OK
// there changes its summary, and the choice is kept with the journal's.
TEST_F(DialogoImpresion, OpcionesDeUnImpresoInterno)
{
    dialogos.Then([&](TForm& f) {
        QPlainTextEdit* resumen = Find<QPlainTextEdit>(f, "EdResumen_Despiece");
        EXPECT_TRUE(resumen->toPlainText().contains("No se muestran las imagenes"));
        clic(Find<TMyButton>(f, "Button_Opciones_Despiece"));
        EXPECT_TRUE(resumen->toPlainText().contains("Se muestran las imagenes solo de perfiles"))
            << resumen->toPlainText().toStdString();
        clic(dialogo(f).Button_Print);
    });
    dialogos.Then([&](TForm& o) {
        EXPECT_EQ(o.objectName(), "DiarioPresupuestos_Impreso_Despiece_Form");
        EXPECT_EQ(o.windowTitle(), QString::fromUtf8("Opciones de impresión (despiece)"));
        clic(Find<TMyCheckBox>(o, "EdImagenes"));
        clic(Find<TMyCheckBox>(o, "EdImagenesSoloPer"));
        clic(Find<TMyButton>(o, "Button_Save"));
    });
    soloYPdf(dd_Presupuestos, {"Despiece"});
    EXPECT_TRUE(Abrir(dd_Presupuestos));
    EXPECT_TRUE(Estado().Guardados[0].Despiece.Imagenes);
    EXPECT_TRUE(Estado().Guardados[0].Despiece.ImagenesSoloPer);
    EXPECT_EQ(listados(), QStringList{"Presupuesto 2026_00001 Despiece.pdf"});
}

TEST_F(DialogoImpresion, CabeEnLaPantalla)
{
    talvex::test::ExpectFormsFit({{"DiarioPresupuestos_Impreso_Form", [] { Abrir(dd_Presupuestos); }}});
}

} // namespace
