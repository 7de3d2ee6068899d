// The document editor's session on disk: what "Calcular" and the line
// commands write is kept only by "Guardar", header and lines as one; a
// failure at any write, leaving without saving, or a process killed at any
// moment leaves the document wholly as last saved. The internal check tells
// a calculated document whose lines do not add up to its header.
//
// The quote (2026/00090, customer 3, VAT 21 %, single profit, no discount)
// has three concept lines: 2 x 100, 1 x 250 and 3 x 80, costing 200, 250 and
// 240. Saved at 40 % profit: 280 + 350 + 336 = 966,00; VAT 202,86; total
// 1.168,86. At 45 %: 290 + 362,50 + 348 = 1.000,50; VAT 210,105, 210,11 in
// cents; total 1.210,61.
#include "TestChildProcess.h"
#include "TestMessages.h"
#include "TestRegistroRetenido.h"
#include "JournalTestSupport.h"
#include "TestTables.h"
#include "controls/grids/MyDbGrid.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "documents/Global_Configuracion.h"
#include "documents/Utilidad_Chequeo.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/UiHooks.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/base/ProgramLog.h"
#include "platform/db/TableUndo.h"
#include "TestDosPuestos.h"
#include "TestPrint.h"
#include "store/Global_Carpetas.h"

#include <QDir>
#include <QToolButton>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;

namespace {

const QString kNumero = QStringLiteral("2026/00090");

class Sesion : public ::testing::Test {
protected:
    Carpeta c;

    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        Escribe();
        // Saved at 40 % through the editor's own steps.
        Calcula(40, true);
        ASSERT_EQ(Lineas(), (std::vector<double>{280, 350, 336}));
        Antes = talvex_test::SnapshotTables(Tablas());
    }
    void TearDown() override { Global::Configuracion_Programa = {}; }

    std::vector<db::TApolloTable*> Tablas() const { return {c.Cab(dd_Presupuestos), c.Lin(dd_Presupuestos)}; }

    void Escribe()
    {
        TDatos_DiarioCabecera h;
        h.FNumero = kNumero;
        h.FCliente = Demo::kClienteParticular;
        h.FFecha = General::Date_Encode(2026, 12, 1);
        h.FFormaPago = Demo::kFormaPagoContado;
        h.FTipoIva = Demo::kIvaGeneral;
        h.FPtjIva = 21;
        h.FPtjBenQue = dpbqUnico;
        h.FEstado = dedPendiente;
        h.FUsuario = QStringLiteral("SUPER");
        GeneralApollo::TApolloTable2* cab = c.Cab(dd_Presupuestos);
        cab->Append();
        h.Save(cab, dd_Presupuestos, true);
        cab->Post();
        int n = 0;
        for (auto [cantidad, coste] : {std::pair{2.0, 100.0}, std::pair{1.0, 250.0}, std::pair{3.0, 80.0}}) {
            TDatos_DiarioLinea l;
            l.FNumero = kNumero;
            l.FLinea = ++n;
            l.FTipo = dtlConcepto;
            l.FDescripcio = QStringLiteral("Concepto %1").arg(n);
            l.FCantidad = cantidad;
            l.FConcepCost = coste;
            GeneralApollo::TApolloTable2* lin = c.Lin(dd_Presupuestos);
            lin->Append();
            l.Save(lin, dd_Presupuestos, true);
            lin->Post();
        }
    }

    // The editor's header on the quote, its record being edited, as the
    // form opens it.
    std::unique_ptr<TDiarioPresupuestos_Edit_Cabecera> Abre()
    {
        EXPECT_TRUE(c.Ve(dd_Presupuestos, kNumero));
        auto e = std::make_unique<TDiarioPresupuestos_Edit_Cabecera>(dd_Presupuestos, General::rem_Edit);
        c.Cab(dd_Presupuestos)->Edit();
        e->Carga();
        e->Engancha();
        return e;
    }
    // A session: the profit typed, "Calcular" and, when asked, "Guardar".
    void Calcula(double Beneficio, bool Guarda)
    {
        auto e = Abre();
        db::TDataSet* cab = c.Cab(dd_Presupuestos);
        try {
            cab->FieldByName(QStringLiteral("PTJBENUNI1"))->SetAsFloat(Beneficio);
            ASSERT_TRUE(e->Calcular());
            if (Guarda)
                e->Guarda();
        } catch (...) {
            cab->Cancel();
            throw;
        }
        cab->Cancel();
    }
    // Each line's amount as stored, read fresh.
    std::vector<double> Lineas() const
    {
        std::vector<double> r;
        db::TApolloTable* l = Global::Diario_TablaLineasAux(dd_Presupuestos);
        l->Refresh();
        const QString clave = Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos);
        if (GeneralApollo::Apollo_Busca(l, QStringLiteral("NUM"), clave))
            for (; !l->Eof() && GeneralApollo::Apollo_ClaveEs(l, clave); l->Next())
                r.push_back(l->FieldByName(QStringLiteral("TOTIMP"))->AsFloat());
        return r;
    }
    double Cabecera(const char* Campo) const
    {
        db::TApolloTable* t = Global::Diario_TablaCabeceraAux(dd_Presupuestos);
        t->Refresh();
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"),
                                                Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos)));
        return t->FieldByName(QLatin1String(Campo))->AsFloat();
    }
    void EsperaA45()
    {
        EXPECT_EQ(Lineas(), (std::vector<double>{290, 362.5, 348}));
        EXPECT_EQ(Cabecera("TOTIMP"), 1000.5);
        EXPECT_EQ(Cabecera("TOTIMPCDTO"), 1000.5);
        EXPECT_EQ(Cabecera("TOTIMPCIVA"), 1210.61);
        EXPECT_EQ(Cabecera("PTJBENUNI1"), 45);
    }

    talvex_test::TablesSnapshot Antes;
};

// "Calcular" writes each of the three lines three times (cleared, costed,
// priced) and "Guardar" the header: a failure at any of the ten writes
// leaves every record as saved at 40 % (before, the lines written until the
// failure kept 45 % beside a header at 40 %).
TEST_F(Sesion, AFailureAtAnyWriteOfCalcularOrGuardarLeavesTheQuoteAsSaved)
{
    const int escrituras = talvex_test::ExpectAllOrNothing(Tablas(), [&] { Calcula(45, true); });
    EXPECT_EQ(escrituras, 10);
    EsperaA45();
    EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsBrowse);
}

// Lines added, deleted and recalculated in a session left without saving
// (or ended by an error) are all put back, and the header with them.
TEST_F(Sesion, LeavingWithoutSavingPutsBackEveryLineTheSessionWrote)
{
    {
        auto e = Abre();
        GeneralApollo::TApolloTable2* lin = c.Lin(dd_Presupuestos);
        TDatos_DiarioLinea nueva;
        nueva.FNumero = kNumero;
        nueva.FLinea = 4;
        nueva.FTipo = dtlConcepto;
        nueva.FCantidad = 1;
        nueva.FConcepCost = 500;
        lin->Append();
        nueva.Save(lin, dd_Presupuestos, true);
        lin->Post();
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(kNumero, 0, 2, dd_Presupuestos)));
        lin->Delete();
        c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("PTJBENUNI1"))->SetAsFloat(45);
        ASSERT_TRUE(e->Calcular());
        EXPECT_FALSE(e->FCanCancel);
        EXPECT_EQ(Lineas(), (std::vector<double>{290, 348, 725}));   // on disk while the session lasts
        e->SalirSinGuardar();
        EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsBrowse);
    }
    EXPECT_EQ(talvex_test::SnapshotDifference(Antes, talvex_test::SnapshotTables(Tablas())), QString());
    {
        auto e = Abre();
        c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("PTJBENUNI1"))->SetAsFloat(45);
        ASSERT_TRUE(e->Calcular());
        c.Cab(dd_Presupuestos)->Cancel();
    }
    EXPECT_EQ(talvex_test::SnapshotDifference(Antes, talvex_test::SnapshotTables(Tablas())), QString());
    for (db::TApolloTable* t : Tablas())
        EXPECT_EQ(talvex_test::IndexDisagreement(*t), QString());
    EXPECT_TRUE(QDir(c.dir.path()).entryList({QStringLiteral("TVXUNDO_*")}, QDir::Files).isEmpty());
}

// Another workstation holds the quote's second line (its served quantity
// being written by an order's save, say): "Calcular" and the customer's
// discounts taken to the lines wait for it through the retry box, which
// names the line as a document's; here the other workstation lets it go at
// the first question and the work ends as without it. Before, both failed at
// once with «…PRESUPU1.DBF: el registro 2 está bloqueado por otro usuario»
// and "Calcular" left the document as saved.
TEST_F(Sesion, ALineHeldByAnotherWorkstationIsWaitedForByCalcularAndTheDiscounts)
{
    const QString linea2 = Global::Diario_ClaveLinea(kNumero, 0, 2, dd_Presupuestos);
    const QString esperado = QStringLiteral("Registro bloqueado en \"Presupuestos - lineas\" (\"2026/00090 linea 2\")");
    {
        talvex_test::RegistroRetenido otro(c.dir.path(), QStringLiteral("Presupu1"), QStringLiteral("NUM"), linea2);
        ASSERT_TRUE(otro.Retenido());
        auto reintento = std::make_shared<talvex_test::ReintentoQueSuelta>(&otro);
        talvex_test::PreguntaReintento pregunta(reintento);
        Calcula(45, true);
        EXPECT_EQ(reintento->Textos, QStringList{esperado});
    }
    EsperaA45();
    {
        talvex_test::RegistroRetenido otro(c.dir.path(), QStringLiteral("Presupu1"), QStringLiteral("NUM"), linea2);
        ASSERT_TRUE(otro.Retenido());
        auto reintento = std::make_shared<talvex_test::ReintentoQueSuelta>(&otro);
        talvex_test::PreguntaReintento pregunta(reintento);
        auto e = Abre();
        EXPECT_NO_THROW(e->AplicaDescuentosClienteALineas());
        c.Cab(dd_Presupuestos)->Cancel();
        EXPECT_EQ(reintento->Textos, QStringList{esperado});
    }
    EsperaA45();
}

// The quote deleted from the browser (its header taken first, as the
// browser's delete does) while another workstation holds its second line:
// given up in the retry box, which names the quote, the quote stays whole
// (line 1, deleted before, is back); waited for, the header and every line
// go once the other lets it go. Before, the delete failed at once with
// «…PRESUPU1.DBF: el registro 2 está bloqueado por otro usuario».
TEST_F(Sesion, TheDeleteOfAQuoteWaitsForALineHeldElsewhereAndGivingUpKeepsItWhole)
{
    const QString linea2 = Global::Diario_ClaveLinea(kNumero, 0, 2, dd_Presupuestos);
    const QStringList esperado{QStringLiteral("Registro bloqueado en \"Presupuestos\" (\"2026/00090\")")};
    const auto borra = [&] {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, kNumero));
        const Global::TNombreRegistro nombre = Global::Diario_NombreRegistro(c.Cab(dd_Presupuestos));
        const GeneralTable::TRegistroTomado tomado(c.Cab(dd_Presupuestos), nombre.Nombre, nombre.Detalle);
        DiarioPresupuestos::BorrarActual(dd_Presupuestos);
    };
    {
        talvex_test::RegistroRetenido otro(c.dir.path(), QStringLiteral("Presupu1"), QStringLiteral("NUM"), linea2);
        ASSERT_TRUE(otro.Retenido());
        auto reintento = std::make_shared<talvex_test::ReintentoQueSuelta>(&otro, false);
        talvex_test::PreguntaReintento pregunta(reintento);
        EXPECT_EQ(talvex_test::MessageOrSilent(borra), QStringLiteral("<silent>"));
        EXPECT_EQ(reintento->Textos, esperado);
    }
    EXPECT_EQ(talvex_test::SnapshotDifference(Antes, talvex_test::SnapshotTables(Tablas())), QString());
    {
        talvex_test::RegistroRetenido otro(c.dir.path(), QStringLiteral("Presupu1"), QStringLiteral("NUM"), linea2);
        ASSERT_TRUE(otro.Retenido());
        auto reintento = std::make_shared<talvex_test::ReintentoQueSuelta>(&otro);
        talvex_test::PreguntaReintento pregunta(reintento);
        EXPECT_EQ(talvex_test::MessageOrSilent(borra), QString());
        EXPECT_EQ(reintento->Textos, esperado);
    }
    EXPECT_TRUE(Lineas().empty());
    EXPECT_FALSE(c.Ve(dd_Presupuestos, kNumero));
    for (db::TApolloTable* t : Tablas())
        EXPECT_EQ(talvex_test::IndexDisagreement(*t), QString());
}

// In the editor, the delete of line 2 while another workstation holds it
// waits through the retry box, which names the line as the document's, and
// deletes it once let go. Before, it failed at once with the engine's
// message.
TEST_F(Sesion, TheEditorsLineDeleteWaitsForALineHeldElsewhere)
{
    test::DialogScope dialogos;
    const QString linea2 = Global::Diario_ClaveLinea(kNumero, 0, 2, dd_Presupuestos);
    talvex_test::RegistroRetenido otro(c.dir.path(), QStringLiteral("Presupu1"), QStringLiteral("NUM"), linea2);
    ASSERT_TRUE(otro.Retenido());
    auto reintento = std::make_shared<talvex_test::ReintentoQueSuelta>(&otro);
    talvex_test::PreguntaReintento pregunta(reintento);
    QStringList preguntas;
    std::vector<double> tras;
    ASSERT_TRUE(c.Ve(dd_Presupuestos, kNumero));
    dialogos.Then([&](TForm& e) {
        auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
        ed.Paginas->setCurrentWidget(ed.PagLineas);
        QApplication::processEvents();
        auto* grid = e.findChild<TMyDbGrid*>(QStringLiteral("Lineas_Grid"));
        ASSERT_TRUE(grid);
        QTest::keyClick(grid, Qt::Key_Home);
        QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(c.Lin(dd_Presupuestos)->FieldByName(QStringLiteral("LINEA"))->AsInteger(), 2);
        dialogos.Then(journaltest::Responde(&preguntas, mrOk));
        auto* borrar = e.findChild<QToolButton*>(QStringLiteral("Lineas_ButtonDelete"));
        ASSERT_TRUE(borrar);
        QTest::mouseClick(borrar, Qt::LeftButton);
        QApplication::processEvents();
        tras = Lineas();
        e.SetModalResult(mrCancel);
    });
    DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit);
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿ Está seguro de borrar la linea ?")});
    EXPECT_EQ(reintento->Textos,
              QStringList{QStringLiteral("Registro bloqueado en \"Presupuestos - lineas\" (\"2026/00090 linea 2\")")});
    EXPECT_EQ(tras, (std::vector<double>{280, 336}));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// Where a killed session stops: before a write reaches the file or once it
// is written (numbered from the session's first: the nine line writes of
// "Calcular", then the header of "Guardar"), or between the steps.
struct TParada {
    int Escritura;   // kTras...: between the steps
    bool Hecha;
    const char* Que;
};
constexpr int kTrasPorcentaje = -1, kTrasCalcular = -2, kTrasGuardar = -3;

// The child: the program opened on the folder, the quote edited at 45 %,
// "Calcular", "Guardar"; it stops where told (and at the end) until killed.
int SesionHija(const QString& Carpeta_, const TParada& Parada, const talvex_test::ChildProcess::Channel& ch)
{
    TData d(Carpeta_);
    Data = &d;
    d.AbreTodas();
    UiHooks::SetProgressFactory(nullptr);
    const auto para = [&] {
        ch.send('p');
        ch.receive();
    };
    const std::function<void(int, bool)> vigila = [&](int n, bool hecha) {
        if (n == Parada.Escritura && hecha == Parada.Hecha)
            para();
    };
    db::TWriteFailure contador(0, vigila);
    if (!GeneralApollo::Apollo_Busca(&d.Presupue, QStringLiteral("NUM"),
                                     Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos)))
        return 5;
    TDiarioPresupuestos_Edit_Cabecera e(dd_Presupuestos, General::rem_Edit);
    d.Presupue.Edit();
    e.Carga();
    e.Engancha();
    d.Presupue.FieldByName(QStringLiteral("PTJBENUNI1"))->SetAsFloat(45);
    if (Parada.Escritura == kTrasPorcentaje)
        para();
    e.Calcular();
    if (Parada.Escritura == kTrasCalcular)
        para();
    e.Guarda();
    para();
    return 0;
}

// Killed at each moment between opening the quote and the end of "Guardar",
// the next open reads it wholly as saved at 40 %; killed after "Guardar",
// wholly at 45 %. Before, a kill after "Calcular" left its lines at 45 %
// beside a header at 40 %.
TEST_F(Sesion, ASessionKilledAtAnyMomentLeavesTheQuoteAsLastSaved)
{
    const TParada paradas[] = {
        {kTrasPorcentaje, false, "tras teclear el porcentaje"},
        {1, false, "antes de escribir la primera linea"},
        {5, true, "con la segunda linea costeada"},
        {8, true, "con dos lineas ya con su importe"},
        {kTrasCalcular, false, "tras \"Calcular\""},
        {10, false, "antes de escribir la cabecera"},
        {10, true, "con la cabecera escrita"},
        {kTrasGuardar, false, "tras \"Guardar\""},
    };
    const QString carpeta = c.dir.path();
    c.data->CierraTodas();
    for (const TParada& p : paradas) {
        SCOPED_TRACE(p.Que);
        {
            talvex_test::ChildProcess hija([&](const auto& ch) { return SesionHija(carpeta, p, ch); });
            ASSERT_EQ(hija.receive(), 'p') << "la sesión terminó antes de pararse";
            hija.kill();
            hija.wait();
        }
        // The next open, as the program opens its tables.
        c.data->AbreTodas();
        for (db::TApolloTable* t : Tablas())
            EXPECT_EQ(talvex_test::IndexDisagreement(*t), QString());
        if (p.Escritura == kTrasGuardar) {
            EsperaA45();
        } else {
            EXPECT_EQ(talvex_test::SnapshotDifference(Antes, talvex_test::SnapshotTables(Tablas())), QString());
        }
        EXPECT_TRUE(QDir(carpeta).entryList({QStringLiteral("TVXUNDO_*")}, QDir::Files).isEmpty());
        c.data->CierraTodas();
    }
    EXPECT_TRUE(Utilidad_Chequeo::DocumentosDescuadrados(*c.data, nullptr).isEmpty());
    c.data->AbreTodas();
}

// What the editor shows of the quote, read as it reads it: each line's
// amount and the header's total.
QString Muestra()
{
    QStringList r;
    db::TApolloTable* l = Global::Diario_TablaLineasAux(dd_Presupuestos);
    l->Refresh();
    const QString clave = Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos);
    if (GeneralApollo::Apollo_Busca(l, QStringLiteral("NUM"), clave))
        for (; !l->Eof() && GeneralApollo::Apollo_ClaveEs(l, clave); l->Next())
            r << QString::number(l->FieldByName(QStringLiteral("TOTIMP"))->AsFloat(), 'f', 2);
    return r.join(u' ') + QStringLiteral(" = ") +
           QString::number(Data->Presupue.FieldByName(QStringLiteral("TOTIMP"))->AsFloat(), 'f', 2);
}

// Another workstation, open on the folder before the first one dies: at
// the test's word it opens the quote to change it, as the editor does (read
// afresh, its header taken), tells what it shows and saves it unchanged.
int OtroPuesto(const QString& Carpeta_, const talvex_test::ChildProcess::Channel& ch)
{
    TData d(Carpeta_);
    Data = &d;
    d.AbreTodas();
    ch.send('r');
    if (ch.receive() != 'g')
        return 5;
    if (!GeneralApollo::Apollo_Busca(&d.Presupue, QStringLiteral("NUM"),
                                     Global::Diario_ClaveCabecera(kNumero, 0, dd_Presupuestos)))
        return 6;
    Global::Diario_Relee(&d.Presupue);
    TDiarioPresupuestos_Edit_Cabecera e(dd_Presupuestos, General::rem_Edit);
    Global::Diario_EditReintentando(&d.Presupue);
    e.Carga();
    e.Engancha();
    const QString visto = Muestra();
    e.Guarda();
    talvex_test::EnviaFin(ch, visto);
    return 0;
}

// A workstation killed after "Calcular" (45 %) and before "Guardar" leaves
// its lines in the tables until their next open; another one, open all the
// while, that opens the quote meanwhile finds it as last saved (40 %: 280,
// 350 and 336 under a header of 966) and its "Guardar" stores it so. Before,
// it was shown the dead one's lines at 45 % under the header at 40 %, which
// its "Guardar" stored as saved.
TEST_F(Sesion, AnotherWorkstationOpeningTheQuoteOfOneKilledAfterCalcularSeesItAsSaved)
{
    const QString carpeta = c.dir.path();
    c.data->CierraTodas();
    QString visto;
    {
        talvex_test::ChildProcess otro([&](const auto& ch) { return OtroPuesto(carpeta, ch); });
        ASSERT_EQ(otro.receive(), 'r');
        {
            talvex_test::ChildProcess caido(
                [&](const auto& ch) { return SesionHija(carpeta, {kTrasCalcular, false, "tras \"Calcular\""}, ch); });
            ASSERT_EQ(caido.receive(), 'p');
            caido.kill();
        }
        otro.send('g');
        ASSERT_EQ(otro.receive(), '=');
        for (char x = otro.receive(); x != '\n' && x != '\0'; x = otro.receive())
            visto += QLatin1Char(x);
        EXPECT_EQ(otro.wait(), 0);
    }
    EXPECT_EQ(visto, QStringLiteral("280.00 350.00 336.00 = 966.00"));
    c.data->AbreTodas();
    EXPECT_EQ(talvex_test::SnapshotDifference(Antes, talvex_test::SnapshotTables(Tablas())), QString());
    for (db::TApolloTable* t : Tablas())
        EXPECT_EQ(talvex_test::IndexDisagreement(*t), QString());
    EXPECT_TRUE(QDir(carpeta).entryList({QStringLiteral("TVXUNDO_*")}, QDir::Files).isEmpty());
}

// The next start puts back what a workstation killed after "Calcular" left
// and says so in the program's log, naming each line as the document's
// (before, it put the lines back without a word).
TEST_F(Sesion, TheNextStartSaysInTheLogWhatADeadSessionLeftAndItPutBack)
{
    const QString carpeta = c.dir.path();
    c.data->CierraTodas();
    {
        talvex_test::ChildProcess caido(
            [&](const auto& ch) { return SesionHija(carpeta, {kTrasCalcular, false, "tras \"Calcular\""}, ch); });
        ASSERT_EQ(caido.receive(), 'p');
        caido.kill();
    }
    class Log : public LogSink {
    public:
        void write(const QString& line) override { Lineas << line; }
        QStringList Lineas;
    };
    auto log = std::make_shared<Log>();
    const auto anterior = ProgramLog::setSink(log);
    c.data->AbreTodas();
    ProgramLog::setSink(anterior);
    EXPECT_EQ(talvex_test::SnapshotDifference(Antes, talvex_test::SnapshotTables(Tablas())), QString());
    EXPECT_EQ(log->Lineas.filter(QStringLiteral("sin terminar")),
              QStringList{QStringLiteral(
                  "Deshecho en \"PRESUPU1.DBF\" lo que un puesto que terminó dejó sin terminar: "
                  "Presupuestos - lineas 2026/00090 linea 1 (como estaba), Presupuestos - lineas 2026/00090 linea 2 "
                  "(como estaba), Presupuestos - lineas 2026/00090 linea 3 (como estaba)")});
}

// What a kill after "Calcular" used to leave (the lines at 45 %, the header
// at 40 %, all marked calculated) is found by the internal check.
TEST_F(Sesion, TheInternalCheckTellsADocumentWhoseLinesDoNotAddUpToItsHeader)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, kNumero));
    GeneralApollo::TApolloTable2* cab = c.Cab(dd_Presupuestos);
    cab->Edit();
    cab->FieldByName(QStringLiteral("PTJBENUNI1"))->SetAsFloat(45);
    TDatos_DiarioCabecera h;
    h.Load(cab, dd_Presupuestos, true, false);
    DiarioPresupuestos_Edit_Calcular::CalcularDocumento(dd_Presupuestos, h.ProveedCon(), h.OptimizCor(), h.Ofertas(),
                                                        false, TEstructuraAcabadosDef{}, true);
    cab->Cancel();
    ASSERT_EQ(Lineas(), (std::vector<double>{290, 362.5, 348}));
    c.data->CierraTodas();
    EXPECT_EQ(Utilidad_Chequeo::DocumentosDescuadrados(*c.data, nullptr),
              QStringList{QStringLiteral("Presupuesto 2026/00090: sus lineas suman 1.000,50 y su cabecera 966,00")});
    c.data->AbreTodas();
}

} // namespace
