// The copy dialog (F5 of the browser) on the example journals: a quote copied
// with one of its lines to its next version, the dialog's refusals and the
// right it checks.
#include "JournalTestSupport.h"
#include "TestChildProcess.h"
#include "TestRegistroRetenido.h"
#include "TestPrint.h"
#include "foundation/general/General_Typed.h"
#include "controls/dialogs/DlgSelectOptionsList.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDbGrid.h"
#include "documents/Documento_Copiar.h"
#include "documents/Documento_Numeracion.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Dates.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_Copiar.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/db/DataSetTableModel.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;

namespace {

TMyDbGrid* grid(TForm& f)
{
    return f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
}

QLineEdit* edicion(TForm& f, const char* nombre)
{
    return f.findChild<QLineEdit*>(QLatin1String(nombre));
}

void ok(TForm& f)
{
    f.findChild<TMyButton*>(QStringLiteral("Button_Save"))->Click();
}

class Copiar : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;

    // The copy's header read through the twin.
    db::TApolloTable* Cabecera(TDatosDiario d, const QString& numero, int version)
    {
        db::TApolloTable* t = Global::Diario_TablaCabeceraAux(d);
        t->Refresh();
        return GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(numero, version, d))
                   ? t
                   : nullptr;
    }
    int Lineas(TDatosDiario d, const QString& numero, int version)
    {
        db::TApolloTable* t = Global::Diario_TablaLineasAux(d);
        t->Refresh();
        const QString clave = Global::Diario_ClaveCabecera(numero, version, d);
        int n = 0;
        if (GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave))
            for (; !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next())
                ++n;
        return n;
    }
};

} // namespace

// Quote 2026/00001 (version 0 only, two lines: 4 windows of 385 and 2
// balconies of 720, both passed on whole) copied to version 1 with its first
// line: the copy is not valid, dated today, has no totals (its source's
// 2.980 included the balconies) and nothing passed on.
TEST_F(Copiar, QuoteToItsNextVersionWithOneLine)
{
    int filasAntes = 0, filasDespues = 0;
    dialogos.Then([&](TForm& f) {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoServido));
        filasAntes = grid(f)->Model()->rowCount();
        QTest::keyClick(grid(f), Qt::Key_F5);
        filasDespues = grid(f)->Model()->rowCount();
        QTest::keyClick(grid(f), Qt::Key_Escape);
    });
    dialogos.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Copiar presupuesto"));
        EXPECT_EQ(edicion(f, "EdDeNumero")->text(), Demo::kPresupuestoServido);
        EXPECT_EQ(edicion(f, "EdANumero")->text(), Demo::kPresupuestoServido);
        EXPECT_EQ(edicion(f, "EdAVersion")->text(), QStringLiteral("1"));
        EXPECT_TRUE(edicion(f, "EdAVersion")->isVisible());
        f.findChild<TMyButton*>(QStringLiteral("Button_Select"))->Click();
        ok(f);
    });
    dialogos.Then([](TForm& f) {
        auto& lista = static_cast<TDlgSelectOptionsList_Form&>(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Selecione las lineas a copiar"));
        ASSERT_EQ(lista.OptionsSelected(), (QVector<bool>{true, true}));
        lista.Grid->setCurrentCell(1, 1);
        QTest::keyClick(lista.Grid, Qt::Key_Space);
        QTest::keyClick(lista.Grid, Qt::Key_Return);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
    EXPECT_EQ(filasDespues, filasAntes + 1);

    db::TApolloTable* copia = Cabecera(dd_Presupuestos, Demo::kPresupuestoServido, 1);
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->FieldByName(QStringLiteral("ESTADO"))->AsInteger(), int(dedNoValido));
    EXPECT_FALSE(copia->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_EQ(copia->FieldByName(QStringLiteral("TOTIMP"))->AsFloat(), 0);
    EXPECT_EQ(copia->FieldByName(QStringLiteral("TOTIMPCIVA"))->AsFloat(), 0);
    EXPECT_EQ(General::Date_ToQDate(GeneralTable::TablaCampo_GetAsDate(copia, QStringLiteral("FECHA"), 0)),
              QDate::currentDate());
    EXPECT_EQ(copia->FieldByName(QStringLiteral("CLIENTE"))->AsString(),
              Cabecera(dd_Presupuestos, Demo::kPresupuestoServido, 0)->FieldByName(QStringLiteral("CLIENTE"))->AsString());
    EXPECT_EQ(Lineas(dd_Presupuestos, Demo::kPresupuestoServido, 1), 1);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 1, 1), 0);
    // The source keeps its counts and state.
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 1), 4);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoServido, 0), dedServido);
}

// Each refusal keeps the dialog open on its box and says why.
TEST_F(Copiar, RefusalsKeepTheDialogOpenAndSayWhy)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente, 0));
    dialogos.Then([](TForm& f) {
        QLineEdit* numero = edicion(f, "EdANumero");
        QLineEdit* version = edicion(f, "EdAVersion");
        // Versions 0 and 1 exist: 2 is proposed; 1 is refused on OK.
        EXPECT_EQ(version->text(), QStringLiteral("2"));
        version->setText(QStringLiteral("1"));
        EXPECT_EQ(test::SaidWhy(&f, [&] { ok(f); }),
                  QString::fromUtf8("«Copiar a»: ya existe un documento con esta numeración"));
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.focusWidget() == numero);
        // Out of range (two characters at most).
        version->setText(QStringLiteral("-1"));
        EXPECT_EQ(test::SaidWhy(&f, [&] { ok(f); }), QString::fromUtf8("«Versión» tiene que estar entre 0 y 99."));
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.focusWidget() == version);
        // Not a number; then a short suffix, written in its normal form.
        version->setText(QStringLiteral("0"));
        // A year of fewer than four digits is no year ("0024/00007" before).
        for (const char* malo : {"2026-7", "24/7"}) {
            numero->setText(QLatin1String(malo));
            EXPECT_EQ(test::SaidWhy(&f, [&] { ok(f); }),
                      General::Motivo_ConNombre(QStringLiteral("Copiar a"), Documento::NumeroTextoRechazo()))
                << malo;
            EXPECT_EQ(f.ModalResult(), mrNone) << malo;
            EXPECT_TRUE(f.focusWidget() == numero) << malo;
        }
        numero->setText(QStringLiteral("  "));
        EXPECT_EQ(test::SaidWhy(&f, [&] { ok(f); }), QString::fromUtf8("«Copiar a» no puede quedar vacío."));
        EXPECT_EQ(f.ModalResult(), mrNone);
        numero->setText(QStringLiteral("2026/7"));
        ok(f);
    });
    EXPECT_TRUE(DiarioPresupuestos_Copiar::Abrir(dd_Presupuestos));
    EXPECT_TRUE(Cabecera(dd_Presupuestos, QStringLiteral("2026/00007"), 0));
    EXPECT_EQ(Lineas(dd_Presupuestos, QStringLiteral("2026/00007"), 0), 1);
}

TEST_F(Copiar, NoLineChosenIsRefused)
{
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoServido));
    dialogos.Then([](TForm& f) {
        // Orders: next number of this year, no versions.
        EXPECT_FALSE(edicion(f, "EdAVersion")->isVisible());
        f.findChild<TMyButton*>(QStringLiteral("Button_Select"))->Click();
        EXPECT_EQ(test::SaidWhy(&f, [&] { ok(f); }),
                  QString::fromUtf8("No hay ninguna línea seleccionada para copiar"));
        EXPECT_EQ(f.ModalResult(), mrNone);
        // Said on the button that chooses the lines, which takes the focus.
        EXPECT_EQ(f.focusWidget(), f.findChild<TMyButton*>(QStringLiteral("Button_Select")));
        f.SetModalResult(mrCancel);
    });
    dialogos.Then([](TForm& f) {
        auto& lista = static_cast<TDlgSelectOptionsList_Form&>(f);
        QTest::keyClick(lista.Grid, Qt::Key_Minus);
        QTest::keyClick(lista.Grid, Qt::Key_Return);
    });
    EXPECT_FALSE(DiarioPresupuestos_Copiar::Abrir(dd_Pedidos));
    EXPECT_EQ(dialogos.Runner->Runs, 2);
}

TEST_F(Copiar, AddRightCheckedAndInvoicesNotCopied)
{
    QString permisos = journaltest::PermisosSinAjenos();
    permisos[2] = u'N';
    Carpeta::Entra(QStringLiteral("ANA"), permisos);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoServido));
    EXPECT_FALSE(DiarioPresupuestos_Copiar::Abrir(dd_Presupuestos));
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QStringLiteral("No tiene permiso para la operación.")});
    EXPECT_FALSE(DiarioPresupuestos_Copiar::Abrir(dd_Facturas));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_FALSE(Cabecera(dd_Presupuestos, Demo::kPresupuestoServido, 1));
}

namespace {

// The retry box: each question kept; the first lets the other workstation
// save (its word, then its end of the save awaited) and retries.
class ReintentoQueGuarda : public UiHooks::RetryAsker {
public:
    explicit ReintentoQueGuarda(talvex_test::ChildProcess& Otro) : FOtro(Otro) {}
    void Retry(const QString&, const QString& Mensaje, int) override { Textos << Mensaje; }
    bool RetryCancel(const QString&, const QString& Mensaje, int) override
    {
        Textos << Mensaje;
        if (FGuardado)
            return false;
        FOtro.send('c');
        FGuardado = FOtro.receive() == 'g';
        return FGuardado;
    }
    QStringList Textos;

private:
    talvex_test::ChildProcess& FOtro;
    bool FGuardado = false;
};

} // namespace

// Another workstation's editor on order 2 (one unit of quote 2's line 1): 2
// units in its line and new remarks, not saved yet (its session holds the
// order). The copy (F5) of the order waits for it through the retry box,
// which names the order, and copies it as the other saves it: 2 units and
// its remarks, counted on the quote's line with the order's own (2 + 2).
// Before, it did not wait: it copied the unsaved line beside the remarks as
// last saved.
TEST_F(Copiar, ACopyWaitsForAnotherWorkstationEditingTheDocumentAndCopiesItAsSaved)
{
    Global::LeerConfiguracion(*c.data);
    const QString carpeta = c.dir.path();
    const QString num = Demo::kPedidoPendiente;
    talvex_test::ChildProcess otro([&](const talvex_test::ChildProcess::Channel& ch) {
        TData d(carpeta);
        Data = &d;
        d.AbreTodas();
        if (!GeneralApollo::Apollo_Busca(&d.Pedidos, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(num, 0, dd_Pedidos)))
            return 5;
        TDiarioPresupuestos_Edit_Cabecera e(dd_Pedidos, General::rem_Edit);
        Global::Diario_EditReintentando(&d.Pedidos);
        TDiarioPresupuestos_EtosPrevio previos;
        DiarioPresupuestos::Previos_Guardar(dd_Pedidos, previos);
        e.Carga();
        e.Engancha();
        d.Pedidos.FieldByName(QStringLiteral("OBSERVAC"))->SetAsString(QStringLiteral("Cambiado en el otro puesto"));
        if (!GeneralApollo::Apollo_Busca(&d.Pedidos1, QStringLiteral("NUM"), Global::Diario_ClaveLinea(num, 0, 1, dd_Pedidos)))
            return 6;
        Global::Diario_EditReintentando(&d.Pedidos1);
        d.Pedidos1.FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(2);
        d.Pedidos1.Post();
        e.MarcaSinCalcular();
        ch.send('h');
        if (ch.receive() != 'c')
            return 7;
        e.Guarda(&previos);
        ch.send('g');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(otro.receive(), 'h');
    auto reintento = std::make_shared<ReintentoQueGuarda>(otro);
    talvex_test::PreguntaReintento pregunta(reintento);
    ASSERT_TRUE(c.Ve(dd_Pedidos, num));
    const TDiarioPresupuestos_Copiar_Hecha h =
        DiarioPresupuestos::Copiar(dd_Pedidos, DiarioPresupuestos::Copiar_Propuesta(dd_Pedidos));
    otro.send('q');
    EXPECT_EQ(otro.wait(), 0);
    EXPECT_EQ(reintento->Textos, QStringList{QStringLiteral("Registro bloqueado en \"Pedidos\" (\"2026/00002\")")});
    db::TApolloTable* cab = Cabecera(dd_Pedidos, h.ANumero, 0);
    ASSERT_TRUE(cab);
    EXPECT_EQ(cab->FieldByName(QStringLiteral("OBSERVAC"))->AsString().trimmed(),
              QStringLiteral("Cambiado en el otro puesto"));
    db::TApolloTable* lin = Global::Diario_TablaLineasAux(dd_Pedidos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), Global::Diario_ClaveLinea(h.ANumero, 0, 1, dd_Pedidos)));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("CANTIDAD"))->AsFloat(), 2);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoPendiente, 0, 1), 4);
    Global::Configuracion_Programa = {};
}
