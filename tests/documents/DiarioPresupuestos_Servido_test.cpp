// The document chain: quantities passed on to the next journal and the served
// state of the sources, when a document is created, deleted or edited.
#include "CadenaTestSupport.h"
#include "TestTables.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TableUndo.h"

#include <functional>

using namespace talvex;
using namespace talvex::Datos;
using cadenatest::TLin;

namespace {

// A number identifies a document only within its journal: StateFromLines also writes A2 and F2 as
// delivery notes, so a lookup needs the journal as well.
const QString P1 = QStringLiteral("2026/00001");
const QString P2 = QStringLiteral("2026/00002");
const QString A1 = QStringLiteral("2026/00011");
const QString A2 = QStringLiteral("2026/00012");
const QString D1 = QStringLiteral("2026/00021");
const QString F1 = QStringLiteral("2026/00031");
const QString F2 = QStringLiteral("2026/00032");

// Expected count on one source line. All four key fields are needed, because two versions of a
// quote can share a number and a line number.
struct TServido {
    TDatosDiario D;
    QString Numero;
    int Version;
    int Linea;
    double Cantidad;
};
// Expected state of one document. dedUnknow is also what a deleted document is expected to give,
// as ServedOrderDeleted relies on for A1.
struct TEstado {
    TDatosDiario D;
    QString Numero;
    int Version;
    TDatosDocumentoEstado Estado;
};

// Fixture that plays the part of the program around the chain: it writes or removes a document and
// makes the chain call that goes with it. Documento alone writes a document without touching its
// sources, which lets a test set up a count by hand or leave a document not passed on.
class Chain : public cadenatest::Cadena {
public:
    // A document of J written, then its quantities passed to its sources.
    void Alta(TDatosDiario J, const QString& numero, const std::vector<TLin>& lineas)
    {
        Documento(J, numero, 0, dedPendiente, lineas);
        // ActualizarServido receives only the journal, so the document it works on is whichever
        // one is current; without this step it would pass on another document's lines.
        Actual(J, numero);
        DiarioPresupuestos::ActualizarServido(J, true);
    }
    // A document of J deleted as the browser does.
    void Baja(TDatosDiario J, const QString& numero)
    {
        Actual(J, numero);
        // Must come before Quita: the quantities to take back are read from the document's own
        // lines. For an invoice it also means that the invoice being deleted is still stored while
        // the delivery note's new state is worked out.
        DiarioPresupuestos::ActualizarServido(J, false);
        Quita(J, numero);
    }
    void Comprueba(const std::vector<TServido>& servidos, const std::vector<TEstado>& estados)
    {
        // EXPECT rather than ASSERT, so one wrong count does not hide the remaining ones or the
        // states.
        for (const TServido& s : servidos)
            EXPECT_DOUBLE_EQ(Servido(s.D, s.Numero, s.Version, s.Linea), s.Cantidad)
                << s.Numero.toStdString() << " línea " << s.Linea;
        for (const TEstado& e : estados)
            EXPECT_EQ(Estado(e.D, e.Numero, e.Version), e.Estado) << e.Numero.toStdString();
    }
};

// One row of the table: Pasos runs against a fresh fixture, then Servidos and Estados are
// compared. Id ends up in the test's name, so it must be unique and hold only letters, digits or
// underscores; Nombre is free text for failure messages.
struct TCaso {
    const char* Id;
    const char* Nombre;
    std::function<void(Chain&)> Pasos;
    std::vector<TServido> Servidos;
    std::vector<TEstado> Estados;
};

// Quote P1: line 1 of 10 units and line 2 of 5, nothing passed on yet.
void presupuesto(Chain& t, TDatosDocumentoEstado estado = dedPendiente, double servido1 = 0)
{
    t.Documento(dd_Presupuestos, P1, 0, estado, {{1, 10, servido1}, {2, 5, 0}});
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TCaso;
// otherwise a failing case would be printed as raw bytes.
void PrintTo(const TCaso& c, std::ostream* os)
{
    *os << c.Id;
}

class ChainCases : public Chain, public ::testing::WithParamInterface<TCaso> {};

// Each case: documents written, orders / delivery notes / invoices created or
// deleted, then the counts and states expected (derived by hand).
const TCaso kCasos[] = {
    {"OrderTakesPart", "an order takes 4 of 10: counted, still pending",
     [](Chain& t) {
         presupuesto(t);
         t.Alta(dd_Pedidos, A1, {{1, 4, 0, P1, 0, 1}});
     },
     {{dd_Presupuestos, P1, 0, 1, 4}, {dd_Presupuestos, P1, 0, 2, 0}},
     {{dd_Presupuestos, P1, 0, dedPendiente}}},
    {"SecondOrderServes", "a second order takes the other 6 and the other line: served",
     [](Chain& t) {
         presupuesto(t);
         t.Alta(dd_Pedidos, A1, {{1, 4, 0, P1, 0, 1}});
         t.Alta(dd_Pedidos, A2, {{1, 6, 0, P1, 0, 1}, {2, 5, 0, P1, 0, 2}});
     },
     {{dd_Presupuestos, P1, 0, 1, 10}, {dd_Presupuestos, P1, 0, 2, 5}},
     {{dd_Presupuestos, P1, 0, dedServido}}},
    {"DeletedOrderTakesBack", "deleting an order takes its quantities back: pending again",
     [](Chain& t) {
         presupuesto(t);
         t.Alta(dd_Pedidos, A1, {{1, 4, 0, P1, 0, 1}});
         t.Alta(dd_Pedidos, A2, {{1, 6, 0, P1, 0, 1}, {2, 5, 0, P1, 0, 2}});
         t.Baja(dd_Pedidos, A2);
     },
     {{dd_Presupuestos, P1, 0, 1, 4}, {dd_Presupuestos, P1, 0, 2, 0}},
     {{dd_Presupuestos, P1, 0, dedPendiente}}},
    {"NotValidKeepsState", "a quote not valid is counted but keeps its state",
     [](Chain& t) {
         // The order takes 10 of 10 and 5 of 5, which would serve a pending quote, so the state
         // can only stay because of what it was before.
         presupuesto(t, dedNoValido);
         t.Alta(dd_Pedidos, A1, {{1, 10, 0, P1, 0, 1}, {2, 5, 0, P1, 0, 2}});
     },
     {{dd_Presupuestos, P1, 0, 1, 10}, {dd_Presupuestos, P1, 0, 2, 5}},
     {{dd_Presupuestos, P1, 0, dedNoValido}}},
    {"NotPendingKeepsState", "a quote not pending keeps its state while its order is taken back",
     [](Chain& t) {
         // The 10 served units are written by hand and the order goes in through Documento, so
         // nothing is added twice. Baja then leaves 10 - 10 = 0.
         presupuesto(t, dedNoPendiente, 10);
         t.Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 10, 0, P1, 0, 1}});
         t.Baja(dd_Pedidos, A1);
     },
     {{dd_Presupuestos, P1, 0, 1, 0}},
     {{dd_Presupuestos, P1, 0, dedNoPendiente}}},
    {"OverServing", "over-serving counts above the quantity and serves",
     [](Chain& t) {
         presupuesto(t);
         // The count is not capped at the quantity: 12 of 10 is stored as 12, and a line counts as
         // whole from its quantity upwards.
         t.Alta(dd_Pedidos, A1, {{1, 12, 0, P1, 0, 1}, {2, 5, 0, P1, 0, 2}});
     },
     {{dd_Presupuestos, P1, 0, 1, 12}},
     {{dd_Presupuestos, P1, 0, dedServido}}},
    {"TwoLinesOneSource", "two order lines on one quote line add up",
     [](Chain& t) {
         presupuesto(t);
         t.Alta(dd_Pedidos, A1, {{1, 4, 0, P1, 0, 1}, {2, 6, 0, P1, 0, 1}});
     },
     {{dd_Presupuestos, P1, 0, 1, 10}, {dd_Presupuestos, P1, 0, 2, 0}},
     {{dd_Presupuestos, P1, 0, dedPendiente}}},
    {"VanishedLineSkipped", "a vanished source line is skipped, the others counted",
     [](Chain& t) {
         presupuesto(t);
         t.Alta(dd_Pedidos, A1, {{1, 4, 0, P1, 0, 1}, {2, 7, 0, P1, 0, 3}});
     },
     {{dd_Presupuestos, P1, 0, 1, 4}, {dd_Presupuestos, P1, 0, 2, 0}},
     {{dd_Presupuestos, P1, 0, dedPendiente}}},
    {"SourceWithoutLines", "a source without lines is served; a vanished source header skipped",
     [](Chain& t) {
         t.Documento(dd_Presupuestos, P2, 0, dedPendiente, {});
         t.Alta(dd_Pedidos, A1, {{1, 3, 0, P2, 0, 1}, {2, 3, 0, QStringLiteral("2026/09999"), 0, 1}});
     },
     {},
     {{dd_Presupuestos, P2, 0, dedServido}}},
    {"QuoteVersion", "the quote's version is part of the source",
     [](Chain& t) {
         t.Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10}});
         t.Documento(dd_Presupuestos, P1, 1, dedPendiente, {{1, 10}});
         t.Alta(dd_Pedidos, A1, {{1, 10, 0, P1, 1, 1}});
     },
     {{dd_Presupuestos, P1, 0, 1, 0}, {dd_Presupuestos, P1, 1, 1, 10}},
     {{dd_Presupuestos, P1, 0, dedPendiente}, {dd_Presupuestos, P1, 1, dedServido}}},
    {"DeliveryNoteCounts", "a delivery note counts on the order's lines",
     [](Chain& t) {
         t.Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 5}, {2, 3}});
         t.Alta(dd_Albaranes, D1, {{1, 5, 0, A1, 0, 1}});
     },
     {{dd_Pedidos, A1, 0, 1, 5}, {dd_Pedidos, A1, 0, 2, 0}},
     {{dd_Pedidos, A1, 0, dedPendiente}}},
    {"OrderDeliveredWhole", "an order delivered whole is served; the quote above is not touched",
     [](Chain& t) {
         presupuesto(t);
         // The order names P1 as its source but is written without passing anything on, so P1
         // starts at 0. It must still be 0 after the delivery note, which shows that an update
         // climbs one journal and stops.
         t.Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 5, 0, P1, 0, 1}, {2, 3}});
         t.Alta(dd_Albaranes, D1, {{1, 5, 0, A1, 0, 1}, {2, 3, 0, A1, 0, 2}});
     },
     {{dd_Pedidos, A1, 0, 1, 5}, {dd_Pedidos, A1, 0, 2, 3}, {dd_Presupuestos, P1, 0, 1, 0}},
     {{dd_Pedidos, A1, 0, dedServido}, {dd_Presupuestos, P1, 0, dedPendiente}}},
    {"InvoiceServes", "an invoice serves its delivery note whatever it invoiced",
     [](Chain& t) {
         t.Documento(dd_Albaranes, D1, 0, dedPendiente, {{1, 5}});
         // 2 of the 5 units are invoiced. For delivery notes the existence of an invoice line
         // decides, not a sum of quantities.
         t.Alta(dd_Facturas, F1, {{1, 2, 0, D1}});
     },
     {},
     {{dd_Albaranes, D1, 0, dedServido}}},
    {"OneOfTwoInvoicesDeleted", "deleting one of two invoices of a delivery note leaves it served",
     [](Chain& t) {
         t.Documento(dd_Albaranes, D1, 0, dedPendiente, {{1, 5}});
         t.Alta(dd_Facturas, F1, {{1, 2, 0, D1}});
         t.Alta(dd_Facturas, F2, {{1, 3, 0, D1}});
         // F2 still points to D1 after F1 has gone, so the note has an invoice left and may not
         // return to pending.
         t.Baja(dd_Facturas, F1);
     },
     {},
     {{dd_Albaranes, D1, 0, dedServido}}},
    {"LastInvoiceDeleted", "deleting the last invoice makes it pending",
     [](Chain& t) {
         t.Documento(dd_Albaranes, D1, 0, dedPendiente, {{1, 5}});
         // Two lines of F1 point to the same note. When F1 is deleted last, neither of its own
         // lines may count as a remaining invoice, or D1 would stay served.
         t.Alta(dd_Facturas, F1, {{1, 2, 0, D1}, {2, 3, 0, D1}});
         t.Alta(dd_Facturas, F2, {{1, 3, 0, D1}});
         t.Baja(dd_Facturas, F2);
         t.Baja(dd_Facturas, F1);
     },
     {},
     {{dd_Albaranes, D1, 0, dedPendiente}}},
};

} // namespace

TEST_P(ChainCases, CountsAndStates)
{
    SCOPED_TRACE(GetParam().Nombre);
    GetParam().Pasos(*this);
    Comprueba(GetParam().Servidos, GetParam().Estados);
}

// The generator names each test after its Id instead of its index, so a case keeps its name when
// rows are added or reordered.
INSTANTIATE_TEST_SUITE_P(Table, ChainCases, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& i) { return std::string(i.param.Id); });

TEST_F(Chain, InvoiceLeavesDeliveryNoteQuantitiesAlone)
{
    Documento(dd_Albaranes, D1, 0, dedPendiente, {{1, 5}});
    Alta(dd_Facturas, F1, {{1, 2, 0, D1}});
    // ASSERT, because after a failed search the field read below would come from some other
    // record.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(Lineas(dd_Albaranes), QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(D1, 0, 1, dd_Albaranes)));
    EXPECT_DOUBLE_EQ(Lineas(dd_Albaranes)->FieldByName(QStringLiteral("CANTIDAD"))->AsFloat(), 5);
}

TEST_F(Chain, QuotesAndUnknownJournalsChangeNothing)
{
    presupuesto(*this);
    // A1 is stored but not passed on, so its 4 units would show up on P1 if either call below
    // worked through the orders.
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}});
    Actual(dd_Presupuestos, P1);
    DiarioPresupuestos::ActualizarServido(dd_Presupuestos, true);
    DiarioPresupuestos::ActualizarServido(dd_Unknow, true);
    Comprueba({{dd_Presupuestos, P1, 0, 1, 0}}, {{dd_Presupuestos, P1, 0, dedPendiente}});
}

// The editor's pair: the stored lines before the edit, the net difference
// after it.
TEST_F(Chain, EditedOrderAppliesOnlyTheDifference)
{
    // P1 line 1 (10) served by A1 (4) and A2 (6); line 2 (5) untouched.
    presupuesto(*this);
    Alta(dd_Pedidos, A1, {{1, 4, 0, P1, 0, 1}});
    Alta(dd_Pedidos, A2, {{1, 6, 0, P1, 0, 1}});
    ASSERT_EQ(Servido(dd_Presupuestos, P1, 0, 1), 10);

    TDiarioPresupuestos_EtosPrevio etos;
    Actual(dd_Pedidos, A1);
    // Has to run before the edit, since the old quantities exist only in the stored lines. Each
    // entry holds source number, version, line and the quantity with its sign turned, here -4,
    // ready to be added to the new one.
    DiarioPresupuestos::Previos_Guardar(dd_Pedidos, etos);
    EXPECT_EQ(etos, (TDiarioPresupuestos_EtosPrevio{{P1, 0, 1, -4}}));

    // A1 edited: 4 -> 3 units, and a new line from P1 line 2 (2 units).
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(Lineas(dd_Pedidos), QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(A1, 0, 1, dd_Pedidos)));
    Lineas(dd_Pedidos)->Edit();
    Lineas(dd_Pedidos)->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(3);
    Lineas(dd_Pedidos)->Post();
    Linea(dd_Pedidos, A1, 0, {2, 2, 0, P1, 0, 2});

    // The search and the edit have moved the line table, so the order is made current again before
    // its lines are read.
    Actual(dd_Pedidos, A1);
    DiarioPresupuestos::Previos_Aplicar(dd_Pedidos, etos);
    // Line 1: 10 - 4 + 3 = 9 (pending); line 2: 0 + 2.
    Comprueba({{dd_Presupuestos, P1, 0, 1, 9}, {dd_Presupuestos, P1, 0, 2, 2}},
              {{dd_Presupuestos, P1, 0, dedPendiente}});
    EXPECT_EQ(etos, (TDiarioPresupuestos_EtosPrevio{{P1, 0, 1, -1}, {P1, 0, 2, 2}}));
}

TEST_F(Chain, SnapshotOfTwoLinesOnOneSourceNetsToNothing)
{
    Documento(dd_Presupuestos, P1, 0, dedServido, {{1, 10, 10}});
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}, {2, 6, 0, P1, 0, 1}, {3, 0, 0, P1, 0, 2}});
    TDiarioPresupuestos_EtosPrevio etos;
    Actual(dd_Pedidos, A1);
    DiarioPresupuestos::Previos_Guardar(dd_Pedidos, etos);
    // Stored as two entries (a line of 0 units is left out) ...
    EXPECT_EQ(etos, (TDiarioPresupuestos_EtosPrevio{{P1, 0, 1, -4}, {P1, 0, 1, -6}}));
    Actual(dd_Pedidos, A1);
    // The order is unchanged, so the entries must cancel out: -4 + 4 + 6 = 6 against the -6 left
    // in the second entry. The sum of 0 keeps the count at 10 and the quote served.
    DiarioPresupuestos::Previos_Aplicar(dd_Pedidos, etos);
    // ... merged into the first by the application: 4 + 6 on the first entry.
    EXPECT_EQ(etos, (TDiarioPresupuestos_EtosPrevio{{P1, 0, 1, 6}, {P1, 0, 1, -6}}));
    Comprueba({{dd_Presupuestos, P1, 0, 1, 10}}, {{dd_Presupuestos, P1, 0, dedServido}});
}

TEST_F(Chain, EditedDeliveryNoteCountsOnTheOrder)
{
    Documento(dd_Pedidos, A1, 0, dedServido, {{1, 5, 5}});
    Documento(dd_Albaranes, D1, 0, dedPendiente, {{1, 5, 0, A1, 0, 1}});
    TDiarioPresupuestos_EtosPrevio etos;
    Actual(dd_Albaranes, D1);
    DiarioPresupuestos::Previos_Guardar(dd_Albaranes, etos);
    // With the note's lines gone, nothing offsets the snapshot's -5, so the order line falls from
    // 5 to 0 and the order is pending again. This is the edit that removes every line.
    GeneralApollo::Apollo_BorraClave(Lineas(dd_Albaranes), QStringLiteral("NUM"), Global::Diario_ClaveNumero(D1));
    Actual(dd_Albaranes, D1);
    DiarioPresupuestos::Previos_Aplicar(dd_Albaranes, etos);
    Comprueba({{dd_Pedidos, A1, 0, 1, 0}}, {{dd_Pedidos, A1, 0, dedPendiente}});
}

TEST_F(Chain, SnapshotsOnlyForOrdersAndDeliveryNotes)
{
    Documento(dd_Facturas, F1, 0, dedUnknow, {{1, 2, 0, D1}});
    TDiarioPresupuestos_EtosPrevio etos;
    Actual(dd_Facturas, F1);
    // An invoice does not count quantities on its delivery note, so there is no difference to
    // keep: the list stays empty through both calls.
    DiarioPresupuestos::Previos_Guardar(dd_Facturas, etos);
    DiarioPresupuestos::Previos_Aplicar(dd_Facturas, etos);
    EXPECT_TRUE(etos.empty());
}

TEST_F(Chain, StateFromLines)
{
    // Quotes and orders: served when every line is passed on whole.
    Documento(dd_Presupuestos, P1, 0, dedNoValido, {{1, 10, 10}, {2, 5, 6}});
    // 4.99 of 5 is still short, while the 6 of 5 on P1 is whole. The stored states are
    // deliberately neither pending nor served, so a result copied from the header instead of
    // derived from the lines would be noticed.
    Documento(dd_Presupuestos, P2, 0, dedNoValido, {{1, 10, 10}, {2, 5, 4.99}});
    Documento(dd_Presupuestos, P2, 1, dedNoValido, {});
    Documento(dd_Pedidos, A1, 0, dedNoPendiente, {{1, 3, 3}});
    // Delivery notes: served with lines and an invoice line pointing to them.
    Documento(dd_Albaranes, D1, 0, dedNoValido, {{1, 5}});
    Documento(dd_Albaranes, A2, 0, dedNoValido, {{1, 5}});
    // An invoice line points to this note, but it has no lines of its own, so it stays pending; A2
    // is the opposite case, with a line but no invoice. Both conditions are needed.
    Documento(dd_Albaranes, F2, 0, dedNoValido, {});
    Documento(dd_Facturas, F1, 0, dedUnknow, {{1, 5, 0, D1}, {2, 1, 0, F2}});
    const struct {
        TDatosDiario D;
        QString Numero;
        int Version;
        TDatosDocumentoEstado Esperado;
    } casos[] = {
        {dd_Presupuestos, P1, 0, dedServido},  {dd_Presupuestos, P2, 0, dedPendiente},
        {dd_Presupuestos, P2, 1, dedPendiente}, {dd_Pedidos, A1, 0, dedServido},
        {dd_Albaranes, D1, 0, dedServido},     {dd_Albaranes, A2, 0, dedPendiente},
        {dd_Albaranes, F2, 0, dedPendiente},   {dd_Facturas, F1, 0, dedUnknow},
    };
    for (const auto& c : casos) {
        // EstadoSegunLineas takes only the journal and judges its current document, hence the
        // positioning for each row. For an invoice, which has nothing after it in the chain,
        // dedUnknow is expected.
        Actual(c.D, c.Numero, c.Version);
        EXPECT_EQ(DiarioPresupuestos::EstadoSegunLineas(c.D), c.Esperado) << c.Numero.toStdString() << '/' << c.Version;
    }
}

TEST_F(Chain, ChainStatesOnlyOverPendingAndServed)
{
    // State before, whether the lines are served, state after. Only pending and served turn into
    // each other; the remaining states come back as they went in, whichever way the flag points.
    const struct {
        TDatosDocumentoEstado Antes;
        bool Servido;
        TDatosDocumentoEstado Despues;
    } casos[] = {
        {dedPendiente, true, dedServido},     {dedServido, false, dedPendiente}, {dedServido, true, dedServido},
        {dedNoValido, true, dedNoValido},     {dedNoPendiente, false, dedNoPendiente},
        {dedUnknow, true, dedUnknow},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DiarioPresupuestos::EstadoEncadenado(c.Antes, c.Servido), c.Despues) << int(c.Antes);
}

TEST_F(Chain, TablePositionsArePutBack)
{
    presupuesto(*this);
    // The last argument gives P2 the value that the CLI order is searched by; without it the range
    // set below could be empty and there would be no record to come back to.
    Documento(dd_Presupuestos, P2, 0, dedPendiente, {{1, 1}}, QStringLiteral("2"));
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}});
    // The quote tables on another order, range and record than the chain uses.
    GeneralApollo::TApolloTable2* cab = Cabecera(dd_Presupuestos);
    cab->SetIndexName(QStringLiteral("CLI"));
    cab->SetScope(QStringLiteral("2"), QString());
    ASSERT_FALSE(cab->Eof());
    const int registroCab = cab->RecNo();
    GeneralApollo::TApolloTable2* lin = Lineas(dd_Presupuestos);
    lin->SetIndexName(QString());
    lin->Last();
    const int registroLin = lin->RecNo();
    // An inactive table becomes a null pointer, so the assertion below stops the test before the
    // table is used.
    db::TApolloTable* gemela = Data->Pedidos1AUX.Active() ? &Data->Pedidos1AUX : nullptr;
    ASSERT_TRUE(gemela);
    gemela->SetIndexName(QStringLiteral("DE"));
    gemela->First();
    const int registroGemela = gemela->RecNo();

    // Moves only the order tables; the positions recorded above belong to other tables, so any
    // change in them comes from the chain call.
    Actual(dd_Pedidos, A1);
    DiarioPresupuestos::ActualizarServido(dd_Pedidos, true);

    EXPECT_EQ(cab->IndexName(), QStringLiteral("CLI"));
    EXPECT_EQ(cab->GetScope(0), QStringLiteral("2"));
    EXPECT_EQ(cab->RecNo(), registroCab);
    EXPECT_EQ(lin->IndexName(), QString());
    EXPECT_EQ(lin->RecNo(), registroLin);
    EXPECT_EQ(gemela->IndexName(), QStringLiteral("DE"));
    EXPECT_EQ(gemela->RecNo(), registroGemela);
    // The range is lifted before the quote is looked up again. The 4 then proves that the update
    // really ran, since a call that did nothing would also leave every position in place.
    cab->SetScope(QString(), QString());
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 1), 4);
}

// ---- All or nothing ----------------------------------------------------------------
// A failure injected at each write of a chain update and of a delete in
// turn: after every failed run the journal tables are as before it (records
// and indexes); the complete run then leaves the counts derived by hand.

namespace {

// Prepara runs once with no failure injected, while Opera is run again for each failing write and
// must therefore start from the same point every time. Servidos and Estados describe the tables
// after the final complete run.
struct TTodoONada {
    const char* Id;
    std::function<void(Chain&)> Prepara;
    std::function<void(Chain&)> Opera;
    int Escrituras;   // at least
    std::vector<TServido> Servidos;
    std::vector<TEstado> Estados;
};

void PrintTo(const TTodoONada& c, std::ostream* os)
{
    *os << c.Id;
}

class ChainAllOrNothing : public Chain, public ::testing::WithParamInterface<TTodoONada> {};

// Carries the snapshot from Prepara to Opera in OrderEdited, as the two are separate functions
// without captures. Prepara clears it first, so a repeated test does not pile up entries.
TDiarioPresupuestos_EtosPrevio previosA1;

const TTodoONada kTodoONada[] = {
    // P1 10 + 5; A1 takes 4 and 5: two quote lines and the quote's header.
    {"OrderCreated",
     [](Chain& t) {
         presupuesto(t);
         t.Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}, {2, 5, 0, P1, 0, 2}});
     },
     [](Chain& t) {
         // Positioning belongs inside Opera, because a failed run may leave another document
         // current.
         t.Actual(dd_Pedidos, A1);
         DiarioPresupuestos::ActualizarServido(dd_Pedidos, true);
     },
     2, {{dd_Presupuestos, P1, 0, 1, 4}, {dd_Presupuestos, P1, 0, 2, 5}}, {{dd_Presupuestos, P1, 0, dedPendiente}}},
    // The served order deleted: two quote lines, the quote's header, two
    // order lines and the order's header.
    {"ServedOrderDeleted",
     [](Chain& t) {
         // The served counts are written directly, so the only chain writes are those of the
         // operation under test.
         t.Documento(dd_Presupuestos, P1, 0, dedServido, {{1, 10, 10}, {2, 5, 5}});
         t.Documento(dd_Pedidos, A1, 0, dedServido, {{1, 10, 0, P1, 0, 1}, {2, 5, 0, P1, 0, 2}});
     },
     [](Chain& t) {
         t.Actual(dd_Pedidos, A1);
         // One call does what Baja does in two steps, so the counts and the deletion have to
         // succeed or fail together. The six writes are 2 quote lines, 1 quote header, 2 order
         // lines and 1 order header.
         DiarioPresupuestos::BorrarActual(dd_Pedidos);
     },
     6, {{dd_Presupuestos, P1, 0, 1, 0}, {dd_Presupuestos, P1, 0, 2, 0}},
     {{dd_Presupuestos, P1, 0, dedPendiente}, {dd_Pedidos, A1, 0, dedUnknow}}},
    // The last invoice of a delivery note deleted: its state, line and header.
    {"LastInvoiceDeleted",
     [](Chain& t) {
         t.Documento(dd_Albaranes, D1, 0, dedServido, {{1, 5}});
         t.Documento(dd_Facturas, F1, 0, dedUnknow, {{1, 2, 0, D1}, {2, 3, 0, D1}});
     },
     [](Chain& t) {
         t.Actual(dd_Facturas, F1);
         // Four writes: the delivery note's state, the two invoice lines and the invoice header.
         // No counts are listed because invoices leave none.
         DiarioPresupuestos::BorrarActual(dd_Facturas);
     },
     4, {}, {{dd_Albaranes, D1, 0, dedPendiente}, {dd_Facturas, F1, 0, dedUnknow}}},
    // A1 edited from 4 to 3 units: 10 - 4 + 3 on the quote line, which is
    // pending again.
    {"OrderEdited",
     [](Chain& t) {
         t.Documento(dd_Presupuestos, P1, 0, dedServido, {{1, 10, 10}});
         t.Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}});
         t.Documento(dd_Pedidos, A2, 0, dedPendiente, {{1, 6, 0, P1, 0, 1}});
         previosA1.clear();
         t.Actual(dd_Pedidos, A1);
         DiarioPresupuestos::Previos_Guardar(dd_Pedidos, previosA1);
         // A failed ASSERT here leaves only this lambda, not the test, which goes on with the
         // unedited order.
         ASSERT_TRUE(GeneralApollo::Apollo_Busca(t.Lineas(dd_Pedidos), QStringLiteral("NUM"),
                                                 Global::Diario_ClaveLinea(A1, 0, 1, dd_Pedidos)));
         t.Lineas(dd_Pedidos)->Edit();
         t.Lineas(dd_Pedidos)->FieldByName(QStringLiteral("CANTIDAD"))->SetAsFloat(3);
         t.Lineas(dd_Pedidos)->Post();
     },
     [](Chain& t) {
         // Works on a copy because a successful application nets the list in place. Each run has
         // to start from -4; starting from the netted -1 would give -1 + 3 = 2 and raise the count
         // instead of lowering it.
         TDiarioPresupuestos_EtosPrevio etos = previosA1;
         t.Actual(dd_Pedidos, A1);
         DiarioPresupuestos::Previos_Aplicar(dd_Pedidos, etos);
     },
     2, {{dd_Presupuestos, P1, 0, 1, 9}}, {{dd_Presupuestos, P1, 0, dedPendiente}}},
};

} // namespace

TEST_P(ChainAllOrNothing, AFailureAtAnyWriteChangesNothing)
{
    const TTodoONada& c = GetParam();
    c.Prepara(*this);
    // Header and line tables of every journal in kDiarios are compared, not just those the case
    // uses, so a stray change in another journal is caught too.
    std::vector<db::TApolloTable*> tablas;
    for (TDatosDiario d : documentostest::kDiarios)
        tablas.insert(tablas.end(), {Cabecera(d), Lineas(d)});
    const int escrituras = talvex_test::ExpectAllOrNothing(tablas, [&] { c.Opera(*this); });
    // A minimum number of writes keeps the check meaningful: an operation that wrote little or
    // nothing would pass the all-or-nothing test without proving anything.
    EXPECT_GE(escrituras, c.Escrituras);
    Comprueba(c.Servidos, c.Estados);
}

INSTANTIATE_TEST_SUITE_P(Table, ChainAllOrNothing, ::testing::ValuesIn(kTodoONada),
                         [](const ::testing::TestParamInfo<TTodoONada>& i) { return std::string(i.param.Id); });

TEST_F(Chain, FailedApplicationLeavesTheSnapshotListAlone)
{
    presupuesto(*this);
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}});
    // Set by hand: with the 4 units of A1 a successful application would turn the entry into -2 +
    // 4 = 2.
    TDiarioPresupuestos_EtosPrevio etos{{P1, 0, 1, -2}};
    Actual(dd_Pedidos, A1);
    {
        // The first write fails. The braces end the injection before the checks that follow, and
        // Fired confirms that the exception came from it and not from an earlier error.
        db::TWriteFailure fallo(1);
        EXPECT_THROW(DiarioPresupuestos::Previos_Aplicar(dd_Pedidos, etos), talvex::EMessageAbort);
        EXPECT_TRUE(fallo.Fired());
    }
    // The list must survive a failure so that the caller can apply it again. Had it kept the
    // netted 2, a second attempt would reach 2 + 4 = 6 units instead of 2.
    EXPECT_EQ(etos, (TDiarioPresupuestos_EtosPrevio{{P1, 0, 1, -2}}));
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 1), 0);
}
