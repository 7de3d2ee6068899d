// What an order's save passes on to its quote (the served quantity of the
// quote line, the quote's state) is part of the save: stored with the order
// by "Guardar" or not at all, whatever moment a process is killed at, and
// taken from the order as it is when the editor holds it, also when another
// workstation saved it just before.
//
// The demo's order 2 has one line, 1 unit of quote 2's line 1 (3 units, 1
// passed on); the line goes to 2 units, so the quote line has 2 passed on.
#include "TestChildProcess.h"
#include "TestRegistroRetenido.h"
#include "JournalTestSupport.h"
#include "TestTables.h"
#include "controls/General_Controls.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "documents/Documento_Linea.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/UiHooks.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/db/TableUndo.h"
#include "store/Global_Carpetas.h"
#include "platform/xbase/RecordLocked.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;

namespace {

const QString& kPedido = Demo::kPedidoPendiente;
const QString& kPresupuesto = Demo::kPresupuestoPendiente;

class Servido : public ::testing::Test {
protected:
    Carpeta c;
    test::DialogScope dialogos;

    void SetUp() override { Global::LeerConfiguracion(*c.data); }
    void TearDown() override { Global::Configuracion_Programa = {}; }

    // The quantity of the order's line 1, and what quote 2's line 1 counts
    // passed on, as the files hold them.
    double Cantidad() const
    {
        db::TApolloTable* t = Global::Diario_TablaLineasAux(dd_Pedidos);
        t->Refresh();
        if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveLinea(kPedido, 0, 1, dd_Pedidos)))
            return -1;
        return t->FieldByName(QStringLiteral("CANTIDAD"))->AsFloat();
    }
    double PasadoAPedidos() const { return c.Servido(dd_Presupuestos, kPresupuesto, 0, 1); }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
};

// The order's line 1 set to Cantidad through the line table, as the line
// editor stores it inside the editor's session.
void PonCantidad(GeneralApollo::TApolloTable2* Lineas, double Cantidad)
{
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(Lineas, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(kPedido, 0, 1, dd_Pedidos)));
    Lineas->Edit();
    Lineas->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(Cantidad);
    Lineas->Post();
}

// The editor, from its opening to "Guardar" (the form's steps without its
// widgets): the order taken, its snapshot, the line changed, the save.
void GuardaPedido(TData& d, double Cantidad)
{
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Pedidos, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(kPedido, 0, dd_Pedidos)));
    TDiarioPresupuestos_Edit_Cabecera e(dd_Pedidos, General::rem_Edit);
    Global::Diario_EditReintentando(&d.Pedidos);
    TDiarioPresupuestos_EtosPrevio previos;
    DiarioPresupuestos::Previos_Guardar(dd_Pedidos, previos);
    e.Carga();
    e.Engancha();
    PonCantidad(&d.Pedidos1, Cantidad);
    e.Guarda(&previos);
}

// In the editor, "Guardar" has stored the quote's count when it returns,
// before the editor closes; the close adds nothing more. Before, the count
// was carried when the editor was destroyed, after the save had ended.
TEST_F(Servido, TheSaveCarriesTheServedQuantityBeforeTheEditorCloses)
{
    ASSERT_EQ(PasadoAPedidos(), 1);
    ASSERT_TRUE(c.Ve(dd_Pedidos, kPedido));
    double alGuardar = -1;
    dialogos.Then([&](TForm& e) {
        PonCantidad(c.Lin(dd_Pedidos), 2);
        QTest::mouseClick(e.findChild<TMyButton*>(QStringLiteral("Button_Save")), Qt::LeftButton);
        alGuardar = PasadoAPedidos();
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Edit));
    EXPECT_EQ(alGuardar, 2);
    EXPECT_EQ(PasadoAPedidos(), 2);
    EXPECT_EQ(Cantidad(), 2);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

// The child: the program on the folder, the order saved with its line at 2;
// it stops before write Parada of the save reaches the file (or once it is
// written, Hecha), sending 'w', or after "Guardar", before the editor
// closes, sending 's'; then waits to be killed.
int GuardaHija(const QString& Carpeta_, int Parada, bool Hecha, const talvex_test::ChildProcess::Channel& ch)
{
    TData d(Carpeta_);
    Data = &d;
    d.AbreTodas();
    UiHooks::SetProgressFactory(nullptr);
    const auto para = [&](char c) {
        ch.send(c);
        ch.receive();
    };
    const std::function<void(int, bool)> vigila = [&](int n, bool hecha) {
        if (n == Parada && hecha == Hecha)
            para('w');
    };
    if (!GeneralApollo::Apollo_Busca(&d.Pedidos, QStringLiteral("NUM"),
                                     Global::Diario_ClaveCabecera(kPedido, 0, dd_Pedidos)))
        return 5;
    TDiarioPresupuestos_Edit_Cabecera e(dd_Pedidos, General::rem_Edit);
    Global::Diario_EditReintentando(&d.Pedidos);
    TDiarioPresupuestos_EtosPrevio previos;
    DiarioPresupuestos::Previos_Guardar(dd_Pedidos, previos);
    e.Carga();
    e.Engancha();
    PonCantidad(&d.Pedidos1, 2);
    // The writes of "Guardar": the order's header, then the quote's line (its
    // header keeps its state: 2 of 3 passed on is still pending).
    db::TWriteFailure contador(0, vigila);
    e.Guarda(&previos);
    para('s');
    return 0;
}

// Killed before or after each write of "Guardar", the next open finds the
// order and the quote as before (1 and 1) or both as saved (2 and 2); killed
// after "Guardar", before the editor closed, both as saved. Before, that
// kill left the order at 2 beside a quote line counting 1.
TEST_F(Servido, AProcessKilledAtAnyMomentOfTheSaveLeavesOrderAndQuoteInStep)
{
    const QString carpeta = c.dir.path();
    const std::vector<db::TApolloTable*> tablas = {c.Cab(dd_Pedidos), c.Lin(dd_Pedidos), c.Cab(dd_Presupuestos),
                                                   c.Lin(dd_Presupuestos)};
    c.data->CierraTodas();
    bool guardado = false;
    int paradas = 0;
    for (int n = 1; !guardado && n < 20; ++n) {
        for (bool hecha : {false, true}) {
            SCOPED_TRACE(QStringLiteral("escritura %1%2").arg(n).arg(hecha ? " hecha" : "").toStdString());
            char donde = 0;
            {
                talvex_test::ChildProcess hija([&](const auto& ch) { return GuardaHija(carpeta, n, hecha, ch); });
                donde = hija.receive();
                hija.kill();
            }
            ASSERT_TRUE(donde == 'w' || donde == 's') << "la hija terminó antes de pararse";
            ++paradas;
            // The next open, as the program opens its tables.
            c.data->AbreTodas();
            for (db::TApolloTable* t : tablas)
                EXPECT_EQ(talvex_test::IndexDisagreement(*t), QString());
            const double cantidad = Cantidad();
            EXPECT_TRUE(cantidad == 1 || cantidad == 2) << cantidad;
            EXPECT_EQ(PasadoAPedidos(), cantidad);
            if (donde == 's') {
                EXPECT_EQ(cantidad, 2);
                guardado = true;
            }
            EXPECT_TRUE(QDir(carpeta).entryList({QStringLiteral("TVXUNDO_*")}, QDir::Files).isEmpty());
            c.data->CierraTodas();
            // Back to the order at 1 for the next kill.
            if (cantidad == 2) {
                TData d(carpeta);
                TData* anterior = std::exchange(Data, &d);
                d.AbreTodas();
                GuardaPedido(d, 1);
                d.CierraTodas();
                Data = anterior;
            }
            if (guardado)
                break;
        }
    }
    EXPECT_TRUE(guardado);
    // Two writes, each stopped at before and after, then after the save.
    EXPECT_EQ(paradas, 5);
    c.data->AbreTodas();
}

// Another workstation has the order open and saves it with its line at 2
// while this one waits to take it (its retry box); this one then saves it
// unchanged: the quote keeps 2 passed on. Before, this editor's snapshot was
// taken before it waited (1 unit), so its save passed on the other's unit
// again: 3.
TEST_F(Servido, TheSnapshotIsTakenOnceTheEditorHoldsTheOrder)
{
    const QString carpeta = c.dir.path();
    talvex_test::ChildProcess otro([&](const talvex_test::ChildProcess::Channel& ch) {
        TData d(carpeta);
        Data = &d;
        d.AbreTodas();
        if (!GeneralApollo::Apollo_Busca(&d.Pedidos, QStringLiteral("NUM"),
                                         Global::Diario_ClaveCabecera(kPedido, 0, dd_Pedidos)))
            return 5;
        TDiarioPresupuestos_Edit_Cabecera e(dd_Pedidos, General::rem_Edit);
        Global::Diario_EditReintentando(&d.Pedidos);
        TDiarioPresupuestos_EtosPrevio previos;
        DiarioPresupuestos::Previos_Guardar(dd_Pedidos, previos);
        e.Carga();
        e.Engancha();
        ch.send('h');
        ch.receive();
        PonCantidad(&d.Pedidos1, 2);
        e.Guarda(&previos);
        ch.send('l');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(otro.receive(), 'h');
    class Suelta : public UiHooks::RetryAsker {
    public:
        explicit Suelta(talvex_test::ChildProcess& o) : FOtro(o) {}
        void Retry(const QString&, const QString& m, int) override { Textos << m; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            Textos << m;
            if (Textos.size() > 1)
                return false;
            FOtro.send('r');
            return FOtro.receive() == 'l';
        }
        QStringList Textos;

    private:
        talvex_test::ChildProcess& FOtro;
    };
    auto suelta = std::make_shared<Suelta>(otro);
    talvex_test::PreguntaReintento pregunta(suelta);
    ASSERT_TRUE(c.Ve(dd_Pedidos, kPedido));
    dialogos.Then([](TForm& e) {
        QTest::mouseClick(e.findChild<TMyButton*>(QStringLiteral("Button_Save")), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Edit));
    EXPECT_EQ(suelta->Textos, QStringList{QStringLiteral("Registro bloqueado en \"Pedidos\" (\"2026/00002\")")});
    EXPECT_EQ(Cantidad(), 2);
    EXPECT_EQ(PasadoAPedidos(), 2);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

// Another workstation deletes the order the moment this one's "Guardar" has
// stored its header (its record no longer held), before what the save
// passes on to the quote: the quote line is left as the delete leaves it, 0
// passed on. Before, the save read the order's lines after its header was
// stored, found none and took the order's unit back a second time: -1.
TEST_F(Servido, AnOrderDeletedOnceItsHeaderIsStoredIsTakenBackOnce)
{
    const QString carpeta = c.dir.path();
    talvex_test::ChildProcess otro([&](const talvex_test::ChildProcess::Channel& ch) {
        TData d(carpeta);
        Data = &d;
        d.AbreTodas();
        UiHooks::SetProgressFactory(nullptr);
        ch.send('r');
        ch.receive();
        if (!GeneralApollo::Apollo_Busca(&d.Pedidos, QStringLiteral("NUM"),
                                         Global::Diario_ClaveCabecera(kPedido, 0, dd_Pedidos)))
            return 5;
        {
            const GeneralTable::TRegistroTomado tomado(&d.Pedidos, QStringLiteral("Pedidos"), kPedido);
            DiarioPresupuestos::BorrarActual(dd_Pedidos);
        }
        ch.send('d');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(otro.receive(), 'r');
    ASSERT_EQ(PasadoAPedidos(), 1);
    GeneralApollo::TApolloTable2* cab = c.Cab(dd_Pedidos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(kPedido, 0, dd_Pedidos)));
    TDiarioPresupuestos_Edit_Cabecera e(dd_Pedidos, General::rem_Edit);
    Global::Diario_EditReintentando(cab);
    TDiarioPresupuestos_EtosPrevio previos;
    DiarioPresupuestos::Previos_Guardar(dd_Pedidos, previos);
    e.Carga();
    e.Engancha();
    // Saved unchanged; the other deletes it as soon as the header is stored.
    char borrado = 0;
    cab->SetAfterPost([&](db::TDataSet*) {
        if (borrado)
            return;
        otro.send('b');
        borrado = otro.receive();
    });
    e.Guarda(&previos);
    cab->SetAfterPost({});
    EXPECT_EQ(borrado, 'd');
    otro.send('f');
    EXPECT_EQ(Cantidad(), -1);   // the order is gone
    EXPECT_EQ(PasadoAPedidos(), 0);
}

// A new order's header, stored when the line grid is entered, is taken again
// for the rest of the session; when another workstation took it meanwhile
// (here its lock refused once) the editor waits through the retry box.
// Before, entering the lines failed with the lock's message.
TEST_F(Servido, ANewHeaderTakenElsewhereAfterItsKeyIsStoredIsWaitedFor)
{
    GeneralApollo::TApolloTable2* cab = c.Cab(dd_Pedidos);
    TDiarioPresupuestos_Edit_Cabecera e(dd_Pedidos, General::rem_Add);
    e.Nuevo();
    e.Carga();
    e.Engancha();
    cab->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(Demo::kClienteConstructora);
    int negativas = 1;
    cab->SetBeforeEdit([&](db::TDataSet*) {
        if (negativas-- > 0)
            throw xbase::ERecordLocked(QStringLiteral("PEDIDOS.DBF: el registro 3 está bloqueado por otro usuario"));
    });
    class Reintenta : public UiHooks::RetryAsker {
    public:
        void Retry(const QString&, const QString& m, int) override { Textos << m; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            Textos << m;
            return Textos.size() < 3;
        }
        QStringList Textos;
    };
    auto reintenta = std::make_shared<Reintenta>();
    {
        talvex_test::PreguntaReintento pregunta(reintenta);
        EXPECT_NO_THROW(e.GuardaClave());
    }
    cab->SetBeforeEdit({});
    EXPECT_EQ(cab->State(), db::dsEdit);
    EXPECT_EQ(reintenta->Textos.size(), 1);
    EXPECT_TRUE(reintenta->Textos.value(0).startsWith(QStringLiteral("Registro bloqueado en \"Pedidos\"")))
        << reintenta->Textos.join('\n').toStdString();
    e.SalirSinGuardar();
}

// The same wait given up in the editor: the new order stays stored but is
// not taken again, so the editor goes on showing it (its boxes read-only,
// its lines bound to show, "Guardar" disabled) and is left without a
// question; the session that stored it is undone. Before, the editor stayed
// adding over a header it did not hold: its boxes looked writable, typing
// into them was dropped without a word and the line grid stayed empty.
TEST_F(Servido, ANewHeaderHeldElsewhereAfterItsKeyIsStoredIsShownWhenTheWaitIsGivenUp)
{
    class Abandona : public UiHooks::RetryAsker {
    public:
        void Retry(const QString&, const QString&, int) override { ++Veces; }
        bool RetryCancel(const QString&, const QString&, int) override { return ++Veces > 1; }
        int Veces = 0;
    };
    auto abandona = std::make_shared<Abandona>();
    talvex_test::PreguntaReintento pregunta(abandona);
    GeneralApollo::TApolloTable2* cab = c.Cab(dd_Pedidos);
    QString numero;
    std::vector<bool> estado;
    dialogos.Then([&](TForm& e) {
        auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
        numero = ed.EdNumero->text().trimmed();
        cab->FieldByName(QStringLiteral("CLIENTE"))->SetAsString(Demo::kClienteConstructora);
        cab->SetBeforeEdit([](db::TDataSet*) {
            throw xbase::ERecordLocked(QStringLiteral("PEDIDOS.DBF: el registro 3 está bloqueado por otro usuario"));
        });
        ed.Paginas->setCurrentWidget(ed.PagLineas);
        ed.Lineas_Grid->setFocus();
        QApplication::processEvents();
        cab->SetBeforeEdit({});
        for (const char* n : {"EdCliente", "EdObservac", "EdNumero"})
            estado.push_back(General::Control_GetWritable(e.findChild<QWidget*>(QLatin1String(n))));
        estado.push_back(ed.Lineas_Grid->Active());
        estado.push_back(ed.Button_Save->isEnabled());
        estado.push_back(ed.Button_Exit->isEnabled());
        QTest::mouseClick(ed.Button_Exit, Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Add));
    EXPECT_EQ(abandona->Veces, 1);
    EXPECT_EQ(estado, (std::vector<bool>{false, false, false, true, false, true}));
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    EXPECT_EQ(cab->State(), db::dsBrowse);
    EXPECT_FALSE(c.Ve(dd_Pedidos, numero));
}

} // namespace

// A document's own state follows its lines when the editor saves them, as
// the chain keeps a source's: the demo's order 1 (served: its two lines
// delivered whole) given a new line nothing delivers is pending, and the
// line deleted again, served; quote 2 (pending: 1 of its 3 units ordered)
// with its line at 1 unit is served. A state the user set (not valid, not
// pending) stays. Before, the order stayed served with a line nobody had
// delivered, which the internal check then corrected.
TEST_F(Servido, TheSaveOfADocumentsLinesSetsItsOwnStateFromThem)
{
    const auto guarda = [&](TDatosDiario d, const QString& numero, const std::function<void(GeneralApollo::TApolloTable2*)>& cambia) {
        ASSERT_TRUE(c.Ve(d, numero));
        TDiarioPresupuestos_Edit_Cabecera e(d, General::rem_Edit);
        Global::Diario_EditReintentando(c.Cab(d));
        TDiarioPresupuestos_EtosPrevio previos;
        DiarioPresupuestos::Previos_Guardar(d, previos);
        e.Carga();
        e.Engancha();
        cambia(c.Lin(d));
        e.MarcaSinCalcular();
        e.Guarda(&previos);
    };
    const auto lineaNueva = [](TDatosDiario d, const QString& numero) {
        return [d, numero](GeneralApollo::TApolloTable2* lin) {
            TDatos_DiarioLinea l;
            l.FNumero = numero;
            l.FLinea = 3;
            l.FTipo = dtlConcepto;
            l.FDescripcio = QStringLiteral("Montaje");
            l.FCantidad = 1;
            lin->Append();
            l.Save(lin, d, true);
            lin->Post();
        };
    };
    ASSERT_EQ(int(c.Estado(dd_Pedidos, Demo::kPedidoServido)), int(dedServido));
    guarda(dd_Pedidos, Demo::kPedidoServido, lineaNueva(dd_Pedidos, Demo::kPedidoServido));
    EXPECT_EQ(int(c.Estado(dd_Pedidos, Demo::kPedidoServido)), int(dedPendiente));
    guarda(dd_Pedidos, Demo::kPedidoServido, [](GeneralApollo::TApolloTable2* lin) {
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(Demo::kPedidoServido, 0, 3, dd_Pedidos)));
        lin->Delete();
    });
    EXPECT_EQ(int(c.Estado(dd_Pedidos, Demo::kPedidoServido)), int(dedServido));

    ASSERT_EQ(int(c.Estado(dd_Presupuestos, kPresupuesto)), int(dedPendiente));
    guarda(dd_Presupuestos, kPresupuesto, [](GeneralApollo::TApolloTable2* lin) {
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(kPresupuesto, 0, 1, dd_Presupuestos)));
        lin->Edit();
        lin->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(1);
        lin->Post();
    });
    EXPECT_EQ(int(c.Estado(dd_Presupuestos, kPresupuesto)), int(dedServido));

    // The user's "no pendiente" stays, whatever the lines.
    ASSERT_EQ(int(c.Estado(dd_Presupuestos, Demo::kPresupuestoNoPendiente)), int(dedNoPendiente));
    guarda(dd_Presupuestos, Demo::kPresupuestoNoPendiente, lineaNueva(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
    EXPECT_EQ(int(c.Estado(dd_Presupuestos, Demo::kPresupuestoNoPendiente)), int(dedNoPendiente));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'\n').toStdString();
}
