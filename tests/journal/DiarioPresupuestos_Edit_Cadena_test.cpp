// The editor's chain hooks and line dialogs on the example journals: an
// order line lowered through the line editor gives the quote line back its
// units; leaving without changes leaves every count; a copied line starts
// with nothing passed on and is counted on its source when the editor ends;
// the description dialog shows or edits the current line's memo.
#include "JournalTestSupport.h"
#include "catalogue/Inicio_Catalogo.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "journal/Diario_Instala.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CopiarLinea.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Linea_Descripcion.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible.h"
#include "platform/db/DataSetTableModel.h"
#include "store/Datos_Configuracion.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
using LineaForm = talvex::TDiarioPresupuestos_Edit_LineaEstructura_Form;

namespace {

template <class T> T* Ctl(QWidget& f, const char* n)
{
    T* w = f.findChild<T*>(QLatin1String(n));
    EXPECT_TRUE(w) << n;
    return w;
}

class Cadena : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;
    QStringList preguntas;
    std::unique_ptr<Datos_Configuracion::TDatos_Configuracion> ConfigAnterior;

    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        ASSERT_TRUE(Global::CargarModelosCatalogo());
        ConfigAnterior = std::exchange(Datos_Configuracion::Configuracion,
                                       std::make_unique<Datos_Configuracion::TDatos_Configuracion>());
        EstructuraEditor::InstalaEditores();
        Diario::InstalaDialogos();
    }
    void TearDown() override
    {
        DiarioPresupuestos_Edit_LineaEstructura::SetDialogosDiario(nullptr);
        Datos_Configuracion::Configuracion = std::move(ConfigAnterior);
        Global::DescargarModelosCatalogo();
        Global::Configuracion_Programa = {};
    }
    void Responde(int resultado) { dialogos.Then(journaltest::Responde(&preguntas, resultado)); }

    // The editor's line grid entered, on its first line.
    static TMyDbGrid* EntraEnLineas(TForm& e)
    {
        auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
        ed.Paginas->setCurrentWidget(ed.PagLineas);
        auto* grid = Ctl<TMyDbGrid>(e, "Lineas_Grid");
        grid->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(grid->Active());
        QTest::keyClick(grid, Qt::Key_Home);
        return grid;
    }
};

TEST_F(Cadena, AnOrderLineLoweredGivesTheQuoteLineItsUnitsBack)
{
    // Order 1 came whole from quote 1: its line 1 (4 windows) is quote line
    // 1, which counts 4 passed on; the quote is served.
    ASSERT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 1), 4);
    ASSERT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoServido), dedServido);
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoServido));
    // The served order asks twice before editing.
    Responde(mrOk);
    Responde(mrOk);
    dialogos.Then([&](TForm& e) {
        TMyDbGrid* grid = EntraEnLineas(e);
        dialogos.Then([&](TForm& forma) {
            auto& f = static_cast<LineaForm&>(forma);
            EXPECT_EQ(f.FTabla->FieldByName(QStringLiteral("LINEA"))->AsInteger(), 1);
            // The demo's lines carry no design, series nor finish, which a
            // saved line must have: the line takes a catalogue structure
            // (typed code, loaded by the field's rule), then its quantity,
            // both through the line editor's data source.
            GeneralTable::TablaCampo_SetAsString(f.FTabla, QStringLiteral("ESTRUCTU"), QStringLiteral("V2H-PR60"));
            GeneralTable::TablaCampo_SetAsString(f.FTabla, QStringLiteral("SERIE"), Demo::kSeriePracticable);
            GeneralTable::TablaCampo_SetAsString(f.FTabla, QStringLiteral("ACABPER"), Demo::kAcabadoBlanco);
            GeneralTable::TablaCampo_SetAsFloat(f.FTabla, QStringLiteral("CANTIDAD"), 2);
            QTest::mouseClick(Ctl<TMyButton>(f, "Button_Save"), Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(Ctl<TMyButton>(e, "Button_Exit")->isEnabled());
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Edit));
    EXPECT_EQ(preguntas.size(), 2);
    // 4 - 2: two windows back on the quote line, which is pending again.
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 1), 2);
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoServido, 0, 2), 2);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoServido), dedPendiente);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

TEST_F(Cadena, LeavingWithoutChangesLeavesEveryCount)
{
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    dialogos.Then([&](TForm& e) {
        EntraEnLineas(e);
        Responde(mrOk);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Edit));
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoPendiente, 0, 1), 1);
    EXPECT_EQ(c.Estado(dd_Presupuestos, Demo::kPresupuestoPendiente), dedPendiente);
}

// Ins on a demo order or delivery note, then "Salir", "Sí": the new
// document, never stored or stored (its key stored by entering the line
// grid) and then deleted, applies nothing, whatever header the table stands
// on afterwards. The sources keep the counts the demo gives them: quote 1's
// lines 4 and 2 (order 1), quote 2's line 1 one unit (order 2); order 1's
// lines 4 and 2 (delivery note 1), order 2's line nothing.
struct TNuevoYSalir {
    const char* Id;
    TDatosDiario Diario;
    bool Guardado;
};

void PrintTo(const TNuevoYSalir& c, std::ostream* os)
{
    *os << c.Id;
}

class CadenaNuevo : public Cadena, public ::testing::WithParamInterface<TNuevoYSalir> {};

TEST_P(CadenaNuevo, LeavingANewDocumentLeavesAnotherOnesCounts)
{
    const TNuevoYSalir& p = GetParam();
    const TDatosDiario fuente = TDatosDiario(int(p.Diario) - 1);
    const QString f1 = p.Diario == dd_Pedidos ? Demo::kPresupuestoServido : Demo::kPedidoServido;
    const QString f2 = p.Diario == dd_Pedidos ? Demo::kPresupuestoPendiente : Demo::kPedidoPendiente;
    const double antes2 = p.Diario == dd_Pedidos ? 1 : 0;
    ASSERT_EQ(c.Servido(fuente, f1, 0, 1), 4);
    ASSERT_EQ(c.Servido(fuente, f1, 0, 2), 2);
    ASSERT_EQ(c.Servido(fuente, f2, 0, 1), antes2);
    ASSERT_TRUE(c.Ve(p.Diario, Demo::kPedidoServido));   // order 1 or delivery note 1
    QString numero;
    bool guardado = false;
    dialogos.Then([&](TForm& e) {
        numero = c.Campo(p.Diario, "NUMERO").trimmed();
        if (p.Guardado) {
            c.Cab(p.Diario)->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(Demo::kClienteConstructora);
            EntraEnLineas(e);
            guardado = static_cast<TDiarioPresupuestos_Edit_Form&>(e).FCabecera->FClaveGuardada;
        }
        Responde(mrOk);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(p.Diario, General::rem_Add));
    EXPECT_EQ(guardado, p.Guardado);
    ASSERT_EQ(preguntas, QStringList{QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?")});
    EXPECT_FALSE(numero.isEmpty());
    EXPECT_FALSE(c.Ve(p.Diario, numero));
    EXPECT_EQ(c.Servido(fuente, f1, 0, 1), 4);
    EXPECT_EQ(c.Servido(fuente, f1, 0, 2), 2);
    EXPECT_EQ(c.Servido(fuente, f2, 0, 1), antes2);
    EXPECT_EQ(c.Estado(fuente, f1), dedServido);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

const TNuevoYSalir kNuevoYSalir[] = {
    {"OrderNeverStored", dd_Pedidos, false},
    {"DeliveryNoteNeverStored", dd_Albaranes, false},
    {"OrderStoredThenDeleted", dd_Pedidos, true},
    {"DeliveryNoteStoredThenDeleted", dd_Albaranes, true},
};

INSTANTIATE_TEST_SUITE_P(Table, CadenaNuevo, ::testing::ValuesIn(kNuevoYSalir),
                         [](const ::testing::TestParamInfo<TNuevoYSalir>& i) { return std::string(i.param.Id); });

TEST_F(Cadena, ACopiedLineStartsWithNothingPassedOnAndCountsOnItsSource)
{
    // Order 2 has one line, one unit of quote 2's line 1 (1 of 3 passed on).
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    QString propuesta;
    bool rechazada = false;
    int filas = 0;
    dialogos.Then([&](TForm& e) {
        TMyDbGrid* grid = EntraEnLineas(e);
        dialogos.Then([&](TForm& d) {
            auto* a = Ctl<QLineEdit>(d, "EdALinea");
            propuesta = a->text();
            EXPECT_EQ(Ctl<QLineEdit>(d, "EdDeLinea")->text(), QStringLiteral("1"));
            // A used number is refused; the dialog stays.
            a->setText(QStringLiteral("1"));
            d.SetModalResult(mrOk);
            rechazada = d.ModalResult() == mrNone;
            a->setText(QStringLiteral("7"));
            d.SetModalResult(mrOk);
        });
        QTest::keyClick(grid, Qt::Key_F3);
        QApplication::processEvents();
        filas = grid->Model()->rowCount();
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Edit));
    EXPECT_EQ(propuesta, QStringLiteral("2"));
    EXPECT_TRUE(rechazada);
    EXPECT_EQ(filas, 2);
    db::TApolloTable* aux = Global::Diario_TablaLineasAux(dd_Pedidos);
    aux->Refresh();
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(aux, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPedidoPendiente, 0, 7, dd_Pedidos)));
    EXPECT_EQ(aux->FieldByName(QStringLiteral("CANTIDADSE"))->AsFloat(), 0);
    EXPECT_EQ(aux->FieldByName(QStringLiteral("VIENEDENUM"))->AsString().trimmed(), Demo::kPresupuestoPendiente);
    EXPECT_EQ(aux->FieldByName(QStringLiteral("VIENEDELIN"))->AsInteger(), 1);
    // The copy's unit is counted on quote 2's line 1: 1 + 1.
    EXPECT_EQ(c.Servido(dd_Presupuestos, Demo::kPresupuestoPendiente, 0, 1), 2);
}

TEST_F(Cadena, F6AddsAConceptLineThroughTheConceptLineEditor)
{
    // The pending quote: F6 opens the concept line editor on a new last line,
    // with the document editor's description, discount and breakdown
    // dialogs given to it; COLO × 2 stored marks the quote not calculated.
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    QString titulo;
    bool dialogosDados = false, salir = true;
    int filasAntes = 0, filas = 0;
    dialogos.Then([&](TForm& e) {
        TMyDbGrid* grid = EntraEnLineas(e);
        filasAntes = grid->Model()->rowCount();
        dialogos.Then([&](TForm& forma) {
            auto* f = qobject_cast<TDiarioPresupuestos_Edit_LineaConceptoVisible_Form*>(&forma);
            ASSERT_NE(f, nullptr);
            titulo = f->windowTitle();
            dialogosDados = f->Button_Descripcio->isEnabled() && f->Button_PtjDescuento->isEnabled() &&
                            f->Button_Importes->isEnabled();
            f->EdConcepCodi->setText(Demo::kConceptoColocacion);
            f->ConcepCodi_OnExit();
            f->EdCantidad->setText(QStringLiteral("2"));
            f->EdCantidad->UpdateData();
            QTest::mouseClick(f->Button_Save, Qt::LeftButton);
        });
        QTest::keyClick(grid, Qt::Key_F6);
        QApplication::processEvents();
        filas = grid->Model()->rowCount();
        salir = Ctl<TMyButton>(e, "Button_Exit")->isEnabled();
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(titulo, QStringLiteral("Añadiendo linea de presupuesto con concepto"));
    EXPECT_TRUE(dialogosDados);
    EXPECT_EQ(filas, filasAntes + 1);
    EXPECT_FALSE(salir);
    db::TApolloTable* aux = Global::Diario_TablaLineasAux(dd_Presupuestos);
    aux->Refresh();
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(
        aux, QStringLiteral("NUM"), Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, filasAntes + 1, dd_Presupuestos)));
    EXPECT_EQ(aux->FieldByName(QStringLiteral("TIPO"))->AsInteger(), int(dtlConcepto));
    EXPECT_EQ(aux->FieldByName(QStringLiteral("CONCEPCODI"))->AsString().trimmed(), Demo::kConceptoColocacion);
    EXPECT_DOUBLE_EQ(aux->FieldByName(QStringLiteral("CANTIDAD"))->AsFloat(), 2);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    EXPECT_FALSE(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// A description the 8-bit store cannot keep is refused where it is typed,
// naming the box, the dialog staying open with the text (it was thrown away
// once the dialog had closed, naming «DESCRIPCIO»); a stored CR LF
// description opened and left as it was is not written back.
TEST_F(Cadena, TheDescriptionDialogKeepsWhatItCannotStoreAndLeavesItUnchanged)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    GeneralApollo::TApolloTable2* lin = c.Lin(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1, dd_Presupuestos)));
    lin->Edit();
    QString dicho, quedado;
    bool abierta = false;
    dialogos.Then([&](TForm& d) {
        auto* m = Ctl<QPlainTextEdit>(d, "EdDescripcio");
        m->setPlainText(QString::fromUtf8("Ventana para Łódź"));
        dicho = test::SaidWhy(&d, [&] { QTest::keyClick(m, Qt::Key_Escape); });
        abierta = d.ModalResult() == mrNone;
        quedado = m->toPlainText();
        m->setPlainText(QStringLiteral("Ventana para Lodz"));
        QTest::keyClick(m, Qt::Key_Escape);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura::Diario_Descripcion(ddloe_Presupuestos, true));
    EXPECT_EQ(dicho, QString::fromUtf8("«Descripción» no admite el carácter \"Ł\"."));
    EXPECT_TRUE(abierta);
    EXPECT_EQ(quedado, QString::fromUtf8("Ventana para Łódź"));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString(), QStringLiteral("Ventana para Lodz"));

    const QString crlf = QStringLiteral("Hoja fija\r\nHoja corredera");
    lin->FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(crlf);
    dialogos.Then([&](TForm& d) { QTest::keyClick(Ctl<QPlainTextEdit>(d, "EdDescripcio"), Qt::Key_Escape); });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura::Diario_Descripcion(ddloe_Presupuestos, true));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString(), crlf);
    lin->Cancel();
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

TEST_F(Cadena, TheDescriptionDialogShowsOrEditsTheCurrentLinesMemo)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    GeneralApollo::TApolloTable2* lin = c.Lin(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1, dd_Presupuestos)));
    const QString antes = lin->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString();
    bool soloLectura = false;
    dialogos.Then([&](TForm& d) {
        soloLectura = Ctl<QPlainTextEdit>(d, "EdDescripcio")->isReadOnly();
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Edición de la descripción"));
        EXPECT_EQ(Ctl<QPlainTextEdit>(d, "EdDescripcio")->toPlainText(), antes);
        QTest::keyClick(Ctl<QPlainTextEdit>(d, "EdDescripcio"), Qt::Key_Escape);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura::Diario_Descripcion(ddloe_Presupuestos, false));
    EXPECT_TRUE(soloLectura);
    // Editing writes into the record being edited; posting is the caller's.
    lin->Edit();
    dialogos.Then([&](TForm& d) {
        auto* m = Ctl<QPlainTextEdit>(d, "EdDescripcio");
        EXPECT_FALSE(m->isReadOnly());
        m->setPlainText(QStringLiteral("Corredera con mosquitera"));
        QTest::keyClick(m, Qt::Key_Escape);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura::Diario_Descripcion(ddloe_Presupuestos, true));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString(), QStringLiteral("Corredera con mosquitera"));
    lin->Cancel();
    // A line of another document opens nothing.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoServido, 0, 1, dd_Presupuestos)));
    const int antesRuns = dialogos.Runner->Runs;
    EXPECT_FALSE(DiarioPresupuestos_Edit_Linea_Descripcion::Abrir(ddloe_Presupuestos, true));
    EXPECT_EQ(dialogos.Runner->Runs, antesRuns);
}

} // namespace
