// The copy of a document: the proposal, the refusals, what the copy carries
// and that a failed copy leaves no trace.
#include "CadenaTestSupport.h"
#include "TestTables.h"
#include "documents/Documento_Copiar.h"
#include "foundation/general/General_Dates.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TableUndo.h"

using namespace talvex;
using namespace talvex::Datos;
using cadenatest::TLin;
namespace DP = talvex::DiarioPresupuestos;

namespace {

// One number for each kind of document: P1 for quotes, A1 for orders and D1 for delivery notes.
// They are spaced apart so that a number in a failed check shows which kind it belongs to.
const QString P1 = QStringLiteral("2026/00001");
const QString A1 = QStringLiteral("2026/00011");
const QString D1 = QStringLiteral("2026/00021");
// Passed to both the proposal and the copy, so the year of new numbers and the date of the copy do
// not depend on the day the tests run.
const QDate kHoy(2026, 12, 14);

// Adds to the document chain fixture what the copy tests need: giving a stored document totals and
// blobs, reading its lines back, and listing the tables to compare. The helpers move the shared
// header and line tables, so a test calls Actual again before it relies on the current record.
class Copia : public cadenatest::Cadena {
public:
    // The header of the current record gets totals, calculated, and blobs;
    // its lines a structure blob.
    void Calculado(TDatosDiario d, const QString& numero, int version = 0)
    {
        // The header edit below works on the current record, so the document has to be made
        // current first.
        Actual(d, numero, version);
        GeneralApollo::TApolloTable2* cab = Cabecera(d);
        cab->Edit();
        Pon(cab, "TOTCOS", 700.0);
        Pon(cab, "TOTIMP", 1000.0);
        Pon(cab, "TOTIMPCIVA", 1210.0);
        GeneralTable::TablaCampo_SetAsBoolean(cab, QStringLiteral("OKCALC"), true);
        // The length is given because of the zero byte inside: 12 characters, the zero and 7 more
        // make 20. Without it the array would end at the zero, and a copy that cuts the blob there
        // would go unnoticed.
        PonBytes(cab, "OPTIMIZCOR", QByteArray("optimizacion\0binaria", 20));
        PonBytes(cab, "OFERTAS", QByteArray("ofertas"));
        cab->Post();
        GeneralApollo::TApolloTable2* lin = Lineas(d);
        // The header's key is the common start of the keys of its lines. The loop begins at the
        // first line that has it and stops at the first that does not, or at the end of the table.
        const QString clave = talvex::Global::Diario_ClaveCabecera(numero, version, d);
        for (GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave);
             !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next()) {
            lin->Edit();
            // The record number makes the blob of each line different, so a copied line that
            // received another line's structure would be noticed.
            PonBytes(lin, "ESTRUCTURA", QByteArray("estructura\0", 11) + QByteArray::number(lin->RecNo()));
            Pon(lin, "SERIE", QStringLiteral("PR60"));
            Pon(lin, "ANCHO", 1200);
            Pon(lin, "ALTO", 900);
            lin->Post();
        }
    }

    // Asks only for the reason of refusal, without copying, so a test can compare it with what
    // Copiar itself does.
    DP::TCopiarRechazo Rechazo(TDatosDiario d, const TDiarioPresupuestos_Copiar_Parametros& p)
    {
        return DP::Copiar_Comprueba(d, p);
    }

    // Lines of a document read back: (line, CANTIDADSE).
    std::vector<std::pair<int, double>> LineasDe(TDatosDiario d, const QString& numero, int version = 0)
    {
        // CANTIDADSE is the quantity already passed on to later documents, not the quantity of the
        // line. A document without lines gives an empty vector, and the call leaves the lines
        // table on another record.
        std::vector<std::pair<int, double>> r;
        GeneralApollo::TApolloTable2* lin = Lineas(d);
        const QString clave = talvex::Global::Diario_ClaveCabecera(numero, version, d);
        if (!GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
            return r;
        for (; !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next())
            r.emplace_back(lin->FieldByName(QStringLiteral("LINEA"))->AsInteger(),
                           lin->FieldByName(QStringLiteral("CANTIDADSE"))->AsFloat());
        return r;
    }

    std::vector<db::TApolloTable*> Tablas()
    {
        // Takes the header and line tables of all the diaries listed, not just the one being
        // copied, because copying an order or a delivery note also writes to the documents it came
        // from.
        std::vector<db::TApolloTable*> t;
        for (TDatosDiario d : documentostest::kDiarios) {
            t.push_back(Cabecera(d));
            t.push_back(Lineas(d));
        }
        return t;
    }
};

using Pares = std::vector<std::pair<int, double>>;

} // namespace

TEST(CopiarTexto, LineOfTheList)
{
    // The line number takes four digits, each measure is set to the right in five places and the
    // series is filled up to ten, so the columns line up in a list. A carriage return and line
    // feed become one blank each, which keeps the text on a single line.
    EXPECT_EQ(DP::Copiar_TextoLinea(7, 1200, 900, QStringLiteral("PR60"), QStringLiteral("Ventana\r\ndos hojas")),
              QStringLiteral("0007  1200X  900 PR60       Ventana  dos hojas"));
    // The description is cut at 40 characters, trailing blanks go.
    EXPECT_EQ(DP::Copiar_TextoLinea(12, 0, 0, QString(), QString(50, u'x')),
              QStringLiteral("0012     0X    0            ") + QString(40, u'x'));
}

TEST_F(Copia, QuoteProposesTheNextVersionOfItsNumber)
{
    // Versions 0 and 1 of P1: copying version 0 proposes 2.
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10}, {3, 5}});
    Documento(dd_Presupuestos, P1, 1, dedPendiente, {{1, 10}});
    Calculado(dd_Presupuestos, P1);
    Actual(dd_Presupuestos, P1, 0);
    // The proposal reads the current record, hence the second call to Actual. Version 1 is taken,
    // so the source's version plus one would not do.
    const TDiarioPresupuestos_Copiar_Parametros p = DP::Copiar_Propuesta(dd_Presupuestos, kHoy);
    EXPECT_EQ(p.DeNumero, P1);
    EXPECT_EQ(p.DeVersion, 0);
    EXPECT_EQ(p.ANumero, P1);
    EXPECT_EQ(p.AVersion, 2);
    EXPECT_EQ(p.DeLineas_Sel, (QVector<bool>{true, true}));
    ASSERT_EQ(p.DeLineas_Text.size(), 2);
    EXPECT_TRUE(p.DeLineas_Text[0].startsWith(QStringLiteral("0001  1200X  900 PR60")));
    EXPECT_TRUE(p.DeLineas_Text[1].startsWith(QStringLiteral("0003 ")));
}

// Version 1 is free, but the next version is counted from the highest one stored. After 99 that
// would be 100, which is out of range, so the proposal stops with a message instead of filling the
// gap.
TEST_F(Copia, VersionNinetyNineHasNoNext)
{
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10}});
    Documento(dd_Presupuestos, P1, 99, dedPendiente, {{1, 10}});
    Actual(dd_Presupuestos, P1, 0);
    EXPECT_THROW(DP::Copiar_Propuesta(dd_Presupuestos, kHoy), EMessageAbort);
}

TEST_F(Copia, OrdersProposeTheYearsNextNumber)
{
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4}});
    Actual(dd_Pedidos, A1);
    // The number follows the year of the date given, not that of the source: 00011 leads to 00012
    // in 2026, while the same order copied in 2027 starts a new series.
    EXPECT_EQ(DP::Copiar_Propuesta(dd_Pedidos, kHoy).ANumero, QStringLiteral("2026/00012"));
    // A year without orders starts at 1.
    EXPECT_EQ(DP::Copiar_Propuesta(dd_Pedidos, QDate(2027, 1, 4)).ANumero, QStringLiteral("2027/00001"));
}

TEST_F(Copia, Refusals)
{
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10}, {2, 5}});
    Documento(dd_Presupuestos, P1, 1, dedPendiente, {{1, 10}});
    Actual(dd_Presupuestos, P1, 0);
    // A valid set of parameters that each case copies and then spoils in one place. The check that
    // it is accepted makes sure a refusal below comes from that one change.
    const TDiarioPresupuestos_Copiar_Parametros bien = DP::Copiar_Propuesta(dd_Presupuestos, kHoy);
    ASSERT_EQ(Rechazo(dd_Presupuestos, bien), DP::TCopiarRechazo::Ninguno);
    // Each entry pairs one change with the refusal it must cause. In the first, version 1 replaces
    // the proposed 2, so the existing document is a clash to refuse and not a reason to look for
    // another version.
    const struct {
        const char* Caso;
        std::function<void(TDiarioPresupuestos_Copiar_Parametros&)> Cambia;
        DP::TCopiarRechazo Rechazo;
    } casos[] = {
        {"existing version", [](auto& p) { p.AVersion = 1; }, DP::TCopiarRechazo::ClaveExiste},
        {"no line", [](auto& p) { p.DeLineas_Sel = {false, false}; }, DP::TCopiarRechazo::SinLineas},
        {"blank number", [](auto& p) { p.ANumero.clear(); }, DP::TCopiarRechazo::NumeroNoValido},
        {"short suffix", [](auto& p) { p.ANumero = QStringLiteral("2026/7"); }, DP::TCopiarRechazo::NumeroNoValido},
        {"two-digit year", [](auto& p) { p.ANumero = QStringLiteral("24/7"); }, DP::TCopiarRechazo::NumeroNoValido},
        {"version 100", [](auto& p) { p.AVersion = 100; }, DP::TCopiarRechazo::VersionNoValida},
        {"version -1", [](auto& p) { p.AVersion = -1; }, DP::TCopiarRechazo::VersionNoValida},
    };
    // Taken once before the loop and compared after it, so a write by any of the refused copies
    // would show, in the quotes or in another diary.
    const auto antes = talvex_test::SnapshotTables(Tablas());
    for (const auto& c : casos) {
        TDiarioPresupuestos_Copiar_Parametros p = bien;
        c.Cambia(p);
        // The check and the copy are tried with the same parameters: Copiar must refuse by itself
        // and not count on the caller having asked first.
        EXPECT_EQ(Rechazo(dd_Presupuestos, p), c.Rechazo) << c.Caso;
        EXPECT_THROW(DP::Copiar(dd_Presupuestos, p, kHoy), EMessageAbort) << c.Caso;
    }
    EXPECT_EQ(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables(Tablas())), QString());
}

TEST_F(Copia, WholeQuoteKeepsItsTotalsAndBlobs)
{
    // The source is fully passed on, 10 of 10 and 5 of 5, and has the state dedServido. That lets
    // the test tell values that are carried over from values that start afresh.
    Documento(dd_Presupuestos, P1, 0, dedServido, {{1, 10, 10}, {2, 5, 5}}, QStringLiteral("77"));
    Calculado(dd_Presupuestos, P1);
    Actual(dd_Presupuestos, P1);
    const QByteArray estructura1 = [&] {
        Actual(dd_Presupuestos, P1);
        GeneralApollo::Apollo_Busca(Lineas(dd_Presupuestos), QStringLiteral("NUM"),
                                    talvex::Global::Diario_ClaveLinea(P1, 0, 1, dd_Presupuestos));
        return Bytes(Lineas(dd_Presupuestos), "ESTRUCTURA");
    }();
    TDiarioPresupuestos_Copiar_Parametros p = DP::Copiar_Propuesta(dd_Presupuestos, kHoy);
    DP::Copiar(dd_Presupuestos, p, kHoy);

    // The browser's record stays on the source.
    EXPECT_EQ(Cabecera(dd_Presupuestos)->FieldByName(QStringLiteral("VERSION"))->AsInteger(), 0);
    // Only version 0 was stored, so the proposal was version 1 and the copy is found there.
    Actual(dd_Presupuestos, P1, 1);
    GeneralApollo::TApolloTable2* cab = Cabecera(dd_Presupuestos);
    EXPECT_EQ(cab->FieldByName(QStringLiteral("CLIENTE"))->AsString().trimmed(), QStringLiteral("77"));
    // The client, totals and blobs come from the source, but the state and the date do not: the
    // copy starts as dedNoValido and with the day of the copy.
    EXPECT_EQ(cab->FieldByName(QStringLiteral("ESTADO"))->AsInteger(), int(dedNoValido));
    EXPECT_EQ(General::Date_ToQDate(GeneralTable::TablaCampo_GetAsDate(cab, QStringLiteral("FECHA"), 0)), kHoy);
    EXPECT_DOUBLE_EQ(cab->FieldByName(QStringLiteral("TOTIMP"))->AsFloat(), 1000);
    EXPECT_TRUE(cab->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_EQ(Bytes(cab, "OPTIMIZCOR"), QByteArray("optimizacion\0binaria", 20));
    EXPECT_EQ(Bytes(cab, "OFERTAS"), QByteArray("ofertas"));
    // Nothing of the copy is passed on yet.
    EXPECT_EQ(LineasDe(dd_Presupuestos, P1, 1), (Pares{{1, 0}, {2, 0}}));
    GeneralApollo::Apollo_Busca(Lineas(dd_Presupuestos), QStringLiteral("NUM"),
                                talvex::Global::Diario_ClaveLinea(P1, 1, 1, dd_Presupuestos));
    // The blob holds the record number of the source line, so equality means it was carried over
    // as it was and not built again for the new record.
    EXPECT_EQ(Bytes(Lineas(dd_Presupuestos), "ESTRUCTURA"), estructura1);
    // The source is untouched.
    EXPECT_EQ(LineasDe(dd_Presupuestos, P1, 0), (Pares{{1, 10}, {2, 5}}));
    EXPECT_EQ(Estado(dd_Presupuestos, P1, 0), dedServido);
}

// Another workstation stores the proposed target between the proposal and
// the copy: left as proposed, the copy takes the next one by the proposal's
// rule and says where it went; typed, it is refused and nothing is written.
TEST_F(Copia, ATargetStoredMeanwhileIsTakenAfreshWhenProposedAndRefusedWhenTyped)
{
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10}, {2, 5}});
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4}, {2, 3}});
    // Propuesto and its version are both what the proposal must give and what the other
    // workstation stores; Dado is where the copy must end up. A quote keeps its number and moves
    // from version 1 to 2, while an order keeps version 0 and moves from 00012 to 00013.
    const struct {
        TDatosDiario Diario;
        QString Fuente;
        QString Propuesto;
        int VersionPropuesta;
        QString Dado;
        int VersionDada;
        const char* Texto;
    } casos[] = {
        {dd_Presupuestos, P1, P1, 1, P1, 2,
         "Otro puesto ha guardado el presupuesto 2026/00001.1 mientras tanto: la copia es el presupuesto "
         "2026/00001.2."},
        {dd_Pedidos, A1, QStringLiteral("2026/00012"), 0, QStringLiteral("2026/00013"), 0,
         "Otro puesto ha guardado el pedido 2026/00012 mientras tanto: la copia es el pedido 2026/00013."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Texto);
        Actual(k.Diario, k.Fuente);
        const TDiarioPresupuestos_Copiar_Parametros p = DP::Copiar_Propuesta(k.Diario, kHoy);
        ASSERT_EQ(p.ANumero, k.Propuesto);
        ASSERT_EQ(p.AVersion, k.VersionPropuesta);
        // Plays the other workstation, storing the target after the proposal was made. It has one
        // line against the source's two, so the counts further down show whether the copy was
        // mixed into it.
        Documento(k.Diario, k.Propuesto, k.VersionPropuesta, dedPendiente, {{1, 1}});

        TDiarioPresupuestos_Copiar_Parametros tecleado = p;
        // An empty ANumeroPropuesto makes the target count as typed by the user. Nothing else
        // differs from p, so this field alone decides between refusing and taking the next number.
        tecleado.ANumeroPropuesto.clear();
        Actual(k.Diario, k.Fuente);
        const auto antes = talvex_test::SnapshotTables(Tablas());
        // The exception is caught by hand because its text matters too: it must be the one for a
        // key that already exists.
        try {
            DP::Copiar(k.Diario, tecleado, kHoy);
            ADD_FAILURE() << "copied";
        } catch (const EMessageAbort& e) {
            EXPECT_EQ(e.message(), DP::Copiar_TextoRechazo(DP::TCopiarRechazo::ClaveExiste));
        }
        EXPECT_EQ(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables(Tablas())), QString());

        Actual(k.Diario, k.Fuente);
        // The same target with the proposal still in place. The result tells the caller that the
        // target changed and which one was used, as the parameters still hold the old one.
        const TDiarioPresupuestos_Copiar_Hecha h = DP::Copiar(k.Diario, p, kHoy);
        EXPECT_TRUE(h.Renumerada);
        EXPECT_EQ(h.ANumero, k.Dado);
        EXPECT_EQ(h.AVersion, k.VersionDada);
        EXPECT_EQ(LineasDe(k.Diario, k.Dado, k.VersionDada).size(), 2u);
        // The one stored meanwhile keeps only its own line.
        EXPECT_EQ(LineasDe(k.Diario, k.Propuesto, k.VersionPropuesta).size(), 1u);
        EXPECT_EQ(DP::Copiar_TextoRenumerada(k.Diario, p, h), QString::fromUtf8(k.Texto));
    }
}

TEST_F(Copia, SomeLinesCarryNoTotals)
{
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10}, {2, 5}, {7, 1}});
    Calculado(dd_Presupuestos, P1);
    Actual(dd_Presupuestos, P1);
    TDiarioPresupuestos_Copiar_Parametros p = DP::Copiar_Propuesta(dd_Presupuestos, kHoy);
    p.DeLineas_Sel = {false, true, false};
    DP::Copiar(dd_Presupuestos, p, kHoy);
    EXPECT_EQ(LineasDe(dd_Presupuestos, P1, 1), (Pares{{2, 0}}));
    Actual(dd_Presupuestos, P1, 1);
    GeneralApollo::TApolloTable2* cab = Cabecera(dd_Presupuestos);
    // The source's 700, 1000 and 1210 cover its three lines and would be wrong for one of them, so
    // the totals go to 0 and the calculated flag is cleared.
    for (const char* total : {"TOTCOS", "TOTIMP", "TOTIMPCIVA"})
        EXPECT_EQ(cab->FieldByName(QLatin1String(total))->AsFloat(), 0) << total;
    EXPECT_FALSE(cab->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    // The optimization and the offers also belong to the whole quote. The checks only ask that the
    // source's content is not carried over, not what the fields hold instead.
    EXPECT_NE(Bytes(cab, "OPTIMIZCOR"), QByteArray("optimizacion\0binaria", 20));
    EXPECT_NE(Bytes(cab, "OFERTAS"), QByteArray("ofertas"));
}

// An order copied keeps its sources and counts its quantities on them: the
// quote's counts become what its orders' lines add up to.
TEST_F(Copia, CopiedOrderCountsOnItsSources)
{
    // Quote P1: line 1 of 10 (4 ordered by A1), line 2 of 5 (none).
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10, 4}, {2, 5, 0}});
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}});
    Actual(dd_Pedidos, A1);
    TDiarioPresupuestos_Copiar_Parametros p = DP::Copiar_Propuesta(dd_Pedidos, kHoy);
    DP::Copiar(dd_Pedidos, p, kHoy);
    // 4 (A1) + 4 (the copy) = 8 of 10: still pending.
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 1), 8);
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 2), 0);
    EXPECT_EQ(Estado(dd_Presupuestos, P1), dedPendiente);
    // A second copy reaches 12 of 10 and 0 of 5: line 2 keeps it pending.
    Actual(dd_Pedidos, A1);
    // A new proposal is needed because the first copy now holds the earlier number. The quantity
    // ordered may go beyond the quote: 4 + 4 + 4 = 12 of 10 is counted and not refused.
    DP::Copiar(dd_Pedidos, DP::Copiar_Propuesta(dd_Pedidos, kHoy), kHoy);
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 1), 12);
    EXPECT_EQ(Estado(dd_Presupuestos, P1), dedPendiente);
}

TEST_F(Copia, CopiedDeliveryNoteServesItsOrder)
{
    // Order A1: line 1 of 4, 2 delivered by D1; copying D1 delivers the rest.
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 2}});
    Documento(dd_Albaranes, D1, 0, dedPendiente, {{1, 2, 0, A1, 0, 1}});
    Actual(dd_Albaranes, D1);
    const TDiarioPresupuestos_Copiar_Parametros p = DP::Copiar_Propuesta(dd_Albaranes, kHoy);
    ASSERT_EQ(p.ANumero, QStringLiteral("2026/00022"));
    // Copying adds 2 to the 2 already delivered, 4 of 4. It is the order's only line, so the order
    // changes from pending to served.
    DP::Copiar(dd_Albaranes, p, kHoy);
    EXPECT_EQ(Servido(dd_Pedidos, A1, 0, 1), 4);
    EXPECT_EQ(Estado(dd_Pedidos, A1), dedServido);
}

TEST_F(Copia, AFailureAtAnyWriteLeavesNoTrace)
{
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 10, 4}, {2, 5, 0}});
    Documento(dd_Pedidos, A1, 0, dedPendiente, {{1, 4, 0, P1, 0, 1}, {2, 5, 0, P1, 0, 2}});
    // Totals and blobs are added so that the writes that are made to fail include a header and
    // lines with blob content.
    Calculado(dd_Pedidos, A1);
    Actual(dd_Pedidos, A1);
    const TDiarioPresupuestos_Copiar_Parametros p = DP::Copiar_Propuesta(dd_Pedidos, kHoy);
    // Two lines, the header and two source lines; the quote stays pending (8 of 10).
    const int escrituras = talvex_test::ExpectAllOrNothing(Tablas(), [&] {
        // Done inside the action, so the copy starts with A1 as the current record whenever the
        // action is run.
        Actual(dd_Pedidos, A1);
        DP::Copiar(dd_Pedidos, p, kHoy);
    });
    EXPECT_EQ(escrituras, 5);
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 1), 8);
    EXPECT_EQ(Servido(dd_Presupuestos, P1, 0, 2), 5);
}
