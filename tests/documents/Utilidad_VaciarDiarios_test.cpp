// Emptying journals: documents dated before the date (and undated ones)
// removed with their lines from the ticked journals, whose tables are packed.
#include "CadenaTestSupport.h"
#include "documents/Utilidad_VaciarDiarios.h"

#include <QDate>
#include <QDateTime>

using namespace talvex;
using namespace talvex::Datos;
using cadenatest::TLin;

namespace {

// Test fixture that builds dated documents in the journal tables, lets the emptying run on them
// and reads back what survives. Fechado writes the input, Reabre opens the tables again after a
// run, and Quedan turns headers and their line counts into strings that a test can compare in one
// go. Quedan needs open tables, so Reabre comes between a successful run and the first reading.
class Vaciar : public cadenatest::Cadena {
public:
    // A document with two lines dated Fecha (invalid: no date).
    void Fechado(TDatosDiario d, const QString& numero, const QDate& fecha, int version = 0)
    {
        Documento(d, numero, version, dedPendiente, {{1, 2}, {2, 3}});
        // The document and its lines already exist here, so an invalid date leaves a complete
        // document whose FECHA was never set by this helper.
        if (!fecha.isValid())
            return;
        Actual(d, numero, version);
        Cabecera(d)->Edit();
        // A valid date with a null QTime gives midnight, so a document dated on the limit compares
        // equal to it and not later.
        Cabecera(d)->FieldByName(QStringLiteral("FECHA"))->SetAsDateTime(QDateTime(fecha, QTime()));
        Cabecera(d)->Post();
    }
    void Reabre()
    {
        for (TDatosDiario d : documentostest::kDiarios)
            for (GeneralApollo::TApolloTable2* t : {Cabecera(d), Lineas(d)})
                if (!t->Active())
                    t->Abre();
    }
    // The documents left, as "number.version:lines".
    QStringList Quedan(TDatosDiario d)
    {
        QStringList r;
        GeneralApollo::TApolloTable2* cab = Cabecera(d);
        // Index order makes the resulting list independent of the order in which the documents
        // were added.
        cab->SetIndexName(QStringLiteral("NUM"));
        for (cab->First(); !cab->Eof(); cab->Next()) {
            const QString n = cab->FieldByName(QStringLiteral("NUMERO"))->AsString().trimmed();
            const int v = GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("VERSION?"), 0);
            int lineas = 0;
            GeneralApollo::TApolloTable2* lin = Lineas(d);
            const QString clave = Global::Diario_ClaveCabecera(n, v, d);
            // Lines are counted by seeking the first one with the header's key and moving on until
            // the key changes or the table ends. A header without lines gives 0, so lost lines
            // show up as ":0".
            for (bool hay = GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave);
                 hay && !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next())
                ++lineas;
            r << QStringLiteral("%1.%2:%3").arg(n).arg(v).arg(lineas);
        }
        return r;
    }
};

class TextosVaciado : public Progress {
public:
    void SetPosition(int) override {}
    void SetText(const QString& t) override { Lista << t; }
    QStringList Lista;
};

// The limit itself is kept: 2025-12-31 goes, 2026-01-01 stays.
const QDate kDesde(2026, 1, 1);

} // namespace

TEST_F(Vaciar, BeforeTheDateAndUndatedGoTheDateItselfStays)
{
    Fechado(dd_Presupuestos, QStringLiteral("2025/00001"), QDate(2025, 12, 31));
    // Same number with version 1: both versions are old, so both must go, each with its own lines.
    Fechado(dd_Presupuestos, QStringLiteral("2025/00001"), QDate(2025, 6, 1), 1);
    Fechado(dd_Presupuestos, QStringLiteral("2026/00001"), kDesde);
    Fechado(dd_Presupuestos, QStringLiteral("SINFECHA"), QDate());
    Fechado(dd_Presupuestos, QStringLiteral("2026/00002"), QDate(2026, 3, 5));
    Fechado(dd_Facturas, QStringLiteral("F2025/0001"), QDate(2024, 1, 1));
    Fechado(dd_Facturas, QStringLiteral("F2026/0001"), QDate(2026, 2, 1));
    TextosVaciado textos;
    // The ticks follow journal order: the first is quotes, the second orders and the last
    // invoices.
    Utilidad_VaciarDiarios::Vaciar(*D, kDesde, {true, false, false, true}, &textos);
    Reabre();
    EXPECT_EQ(Quedan(dd_Presupuestos), (QStringList{"2026/00001.0:2", "2026/00002.0:2"}));
    EXPECT_EQ(Quedan(dd_Facturas), QStringList{"F2026/0001.0:2"});
    // Packed: nothing left marked deleted in the files.
    EXPECT_EQ(D->Presupue.RecCount(), 2);
    // Two quotes are left with two lines each, hence 4; a total of 10 would mean that the lines
    // were not packed.
    EXPECT_EQ(D->Presupu1.RecCount(), 4);
    EXPECT_EQ(D->Factura1.RecCount(), 2);
    EXPECT_EQ(textos.Lista.mid(0, 4),
              (QStringList{"Presupustos (1/4): abriendo", "Presupustos (2/4): eliminando sobrantes",
                           "Presupustos (3/4): compactando cabeceras", "Presupustos (4/4): compactando lineas"}));
    EXPECT_EQ(textos.Lista.value(4), QStringLiteral("Facturas (1/4): abriendo"));
    // Two ticked journals with four steps each give 8 texts; the unticked ones must report
    // nothing.
    EXPECT_EQ(textos.Lista.size(), 8);
}

TEST_F(Vaciar, AnUntickedJournalIsNeitherEmptiedNorPacked)
{
    Fechado(dd_Pedidos, QStringLiteral("2025/00011"), QDate(2025, 1, 1));
    Fechado(dd_Pedidos, QStringLiteral("2025/00012"), QDate(2025, 2, 1));
    // A record marked deleted stays in the file of an unpacked table.
    Actual(dd_Pedidos, QStringLiteral("2025/00012"));
    // Only the header is deleted. Quedan no longer lists the document, but RecCount still counts
    // its record, which tells an unpacked table from a packed one.
    Cabecera(dd_Pedidos)->Delete();
    Utilidad_VaciarDiarios::Vaciar(*D, kDesde, {true, false, true, true}, nullptr);
    Reabre();
    EXPECT_EQ(Quedan(dd_Pedidos), (QStringList{"2025/00011.0:2"}));
    // Packing would have lowered this to 1, and emptying would also have removed 2025/00011, which
    // is older than the limit.
    EXPECT_EQ(D->Pedidos.RecCount(), 2);
}

// Orders made from removed quotes keep their lines and quantities; nothing
// is recomputed.
TEST_F(Vaciar, DocumentsMadeFromRemovedOnesStayAsTheyAre)
{
    Fechado(dd_Presupuestos, QStringLiteral("2025/00001"), QDate(2025, 5, 1));
    // The order line names the quote that is about to be removed, and the order starts out as
    // served.
    Documento(dd_Pedidos, QStringLiteral("2026/00011"), 0, dedServido,
              {{1, 2, 2, QStringLiteral("2025/00001"), 0, 1}});
    Utilidad_VaciarDiarios::Vaciar(*D, kDesde, {true, false, false, false}, nullptr);
    Reabre();
    EXPECT_TRUE(Quedan(dd_Presupuestos).isEmpty());
    EXPECT_EQ(Quedan(dd_Pedidos), QStringList{"2026/00011.0:1"});
    EXPECT_EQ(Estado(dd_Pedidos, QStringLiteral("2026/00011")), dedServido);
    EXPECT_DOUBLE_EQ(Servido(dd_Pedidos, QStringLiteral("2026/00011"), 0, 1), 2);
}

TEST_F(Vaciar, AnInvalidDateEmptiesNothing)
{
    Fechado(dd_Presupuestos, QStringLiteral("2025/00001"), QDate(2025, 5, 1));
    EXPECT_ANY_THROW(Utilidad_VaciarDiarios::Vaciar(*D, QDate(), {true, true, true, true}, nullptr));
    // Read without Reabre, so the throw has to come before any table is closed as well as before
    // anything is deleted.
    EXPECT_EQ(Quedan(dd_Presupuestos), QStringList{"2025/00001.0:2"});
}
