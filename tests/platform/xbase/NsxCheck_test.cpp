// The look at a table's index before the table is opened for use: what the
// open would meet (a file it refuses, one a writer left, one that lost keys)
// and whether the trees hold the table's records; and the keys records
// share that should name one record each.
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/NsxCheck.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>
#include <functional>

using namespace xbase;
using namespace xbase_test;

namespace {

using State = NsxInspection::State;

QString nineDigits(int i)
{
    return QStringLiteral("%1").arg(i, 9, 10, QLatin1Char('0'));
}

// A table of `names` with codes 1, 2, ... and tags COD and NOM (or those given).
void makeTable(const QString& dbf, const QStringList& names,
               const QList<std::pair<const char*, const char*>>& tags = { { "COD", "CODIGO" }, { "NOM", "UPPER(NOMBRE)" } },
               const QString& extraField = {})
{
    QVector<FieldDef> fields { { "CODIGO", 'C', 9, 0 }, { "NOMBRE", 'C', 40, 0 } };
    if (!extraField.isEmpty())
        fields.push_back({ extraField, 'C', 5, 0 });
    Table::create(dbf, fields);
    Table t;
    t.open(dbf, { true, false, {} });
    for (int i = 0; i < names.size(); ++i) {
        t.append();
        t.setString("CODIGO", nineDigits(i + 1));
        t.setString("NOMBRE", names[i]);
        t.post();
    }
    NsxIndex idx(t);
    for (const auto& [name, expression] : tags)
        idx.indexTag({}, QLatin1String(name), QLatin1String(expression), 0, false, {});
}

const QStringList kCustomers { "Aluminios Sur", "Construcciones Guadaíra", "María López", "Ferretería Centro",
                               "Comunidad Los Pinos", "Cristalería Norte" };

void patch(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write(bytes);
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

} // namespace

// Each kind of index the start-up check meets, made from a sound one of six
// customers: what the look says, and whether a read-only open of the table
// refuses it there and then (rather than at its first seek or append; an
// index that lost keys is repaired by a writable open alone).
TEST(NsxCheck, TheLookTellsWhatTheTablesOpenWouldMeetAndWhetherTheTreesAreTheTables)
{
    struct Case {
        const char* name;
        std::function<void(const QString& dir, const QString& dbf, const QString& nsx)> make;
        State state;
        const char* reasonHas;
        bool openRefuses;
    };
    const Case cases[] = {
        { "sound", [](const QString&, const QString&, const QString&) {}, State::Good, "", false },
        { "missing", [](const QString&, const QString&, const QString& nsx) { QFile::remove(nsx); }, State::Absent, "",
          false },
        { "another table's index with the same tags and fewer records",
          [](const QString& dir, const QString&, const QString& nsx) {
              makeTable(dir + "/PRO.DBF", { "Herrajes Sevilla", "Vidrios del Sur", "Perfiles Andalucía", "Tornillería" });
              QFile::remove(nsx);
              QFile::copy(dir + "/PRO.NSX", nsx);
          },
          State::Foreign, "no corresponde a los registros de su tabla", false },
        { "another table's index with the same tags and more records",
          [](const QString& dir, const QString&, const QString& nsx) {
              makeTable(dir + "/PRO.DBF", kCustomers + QStringList { "Séptimo", "Octavo" });
              QFile::remove(nsx);
              QFile::copy(dir + "/PRO.NSX", nsx);
          },
          State::Foreign, "clave del registro 8 de 6", false },
        { "another table's index whose tag names a field this one lacks",
          [](const QString& dir, const QString&, const QString& nsx) {
              makeTable(dir + "/ART.DBF", kCustomers, { { "COD", "CODIGO" }, { "FAM", "FAMILIA+CODIGO" } },
                        QStringLiteral("FAMILIA"));
              QFile::remove(nsx);
              QFile::copy(dir + "/ART.NSX", nsx);
          },
          State::Foreign, "FAMILIA", true },
        { "cut after its headers",
          [](const QString&, const QString&, const QString& nsx) {
              quint32 end = 0;
              {
                  auto f = NsxFile::open(nsx, true, true);
                  for (int i = 0; i < f->tagCount(); ++i)
                      end = std::max(end, f->tagInfo(i).headerPage + quint32(NsxFile::kPageSize));
              }
              ASSERT_LT(end, QFileInfo(nsx).size());
              QFile::resize(nsx, end);
          },
          State::Damaged, "cabecera nombra", true },
        { "a header naming pages past the file's end",
          [](const QString&, const QString&, const QString& nsx) {
              patch(nsx, 10, le32(quint32(QFileInfo(nsx).size() + 4 * NsxFile::kPageSize)));
          },
          State::Damaged, "cabecera nombra", true },
        { "marked for rebuild by a writer that lost keys",
          [](const QString&, const QString&, const QString& nsx) { patch(nsx, 1016, "TVXR"); }, State::Lost,
          "no está al día", true },
        { "left by a writer that is gone",
          [](const QString&, const QString&, const QString& nsx) { patch(nsx, 1020, QByteArray("TVX\x01", 4)); },
          State::Unclean, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString dbf = dir.path() + "/CLI.DBF", nsx = dir.path() + "/CLI.NSX";
        makeTable(dbf, kCustomers);
        c.make(dir.path(), dbf, nsx);
        if (testing::Test::HasFatalFailure())
            return;
        const NsxInspection r = inspectIndex(dbf, {});
        EXPECT_EQ(int(r.state), int(c.state)) << r.reason.toStdString();
        EXPECT_TRUE(r.reason.contains(QString::fromUtf8(c.reasonHas))) << r.reason.toStdString();
        if (c.state == State::Good || c.state == State::Foreign) {
            ASSERT_EQ(r.tags.size(), 2);
            EXPECT_EQ(r.tags[0].name, QStringLiteral("COD"));
        }
        Table t;
        t.open(dbf, { false, true, {} });
        bool refused = false;
        try {
            NsxIndex idx(t);
        } catch (const talvex::EMessageAbort&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.openRefuses);
    }
}

// While another open of the table has written (its session counted and
// alive), the look still samples the trees: a live writer is no crash.
TEST(NsxCheck, ALiveWriterDoesNotHideAnIndexThatIsNotTheTables)
{
    QTemporaryDir dir;
    const QString dbf = dir.path() + "/CLI.DBF", nsx = dir.path() + "/CLI.NSX";
    makeTable(dbf, kCustomers);
    Table t;
    t.open(dbf, { false, false, {} });
    NsxIndex idx(t);
    t.go(1);
    t.edit();
    t.setString("NOMBRE", QStringLiteral("Aluminios del Sur"));
    t.post();
    ASSERT_EQ(NsxFile::uncleanMarkOf(nsx), 1);
    EXPECT_EQ(int(inspectIndex(dbf, {}).state), int(State::Good));
    // The name's key changed in the records only.
    patch(dbf, t.header().headerLength + 1 + 9, "Zzz");
    const NsxInspection r = inspectIndex(dbf, {});
    EXPECT_EQ(int(r.state), int(State::Foreign)) << r.reason.toStdString();
}

// Codes two records share: records marked deleted do not count.
TEST(NsxCheck, RepeatedKeysNameTheirRecordsLeavingDeletedOnesOut)
{
    QTemporaryDir dir;
    const QString dbf = dir.path() + "/R.DBF";
    Table::create(dbf, { { "CODIGO", 'C', 9, 0 } });
    Table t;
    t.open(dbf, { true, false, {} });
    for (const char* c : { "1", "2", "2", "3", "3", "3", "4" }) {
        t.append();
        t.setString("CODIGO", QLatin1String(c));
        t.post();
    }
    t.go(5);
    t.deleteRecord();
    t.go(7);
    t.deleteRecord();
    t.close();
    const std::vector<RepeatedKey> r = repeatedKeys(dbf, {}, QStringLiteral("CODIGO"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].key.trimmed(), "2");
    EXPECT_EQ(r[0].records, (std::vector<quint32> { 2, 3 }));
    EXPECT_EQ(r[1].key.trimmed(), "3");
    EXPECT_EQ(r[1].records, (std::vector<quint32> { 4, 6 }));
    EXPECT_EQ(repeatedKeys(dbf, {}, QStringLiteral("CODIGO"), 1).size(), 1u);
}

// The reference tables written by an independent engine in the program's
// key collation are their indexes' tables, and another table's index over
// them is not.  Those in the engine's own Spanish order are not usable
// either: a seek in the program's collation misses their keys.
TEST(NsxCheck, TheReferenceTablesIndexesAreTheirsAndNotEachOthers)
{
    struct Referencia {
        const char* folder;
        const char* table;
        QByteArray password;
        State state;
    };
    const Referencia tablas[] = {
        { "clientes_sx", "CLIENTES", {}, State::Good },
        { "clientes_memorew", "CLIENTES", {}, State::Good },
        { "presupue", "PRESUPUE", {}, State::Good },
        { "big_sx", "BIG", {}, State::Good },
        { "clientes", "CLIENTES", {}, State::Foreign },
        { "clientes_enc", "CLIENTES", "pintuver", State::Foreign },
    };
    for (const Referencia& r : tablas) {
        SCOPED_TRACE(r.folder);
        const QString dbf = oracleDir(QLatin1String(r.folder)) + "/" + QLatin1String(r.table) + ".DBF";
        const NsxInspection visto = inspectIndex(dbf, r.password);
        EXPECT_EQ(int(visto.state), int(r.state)) << visto.reason.toStdString();
        EXPECT_FALSE(visto.tags.isEmpty());
    }
    QTemporaryDir dir;
    copyTable(QStringLiteral("clientes_sx"), dir.path());
    QFile::remove(dir.path() + "/CLIENTES.NSX");
    ASSERT_TRUE(QFile::copy(oracleDir(QStringLiteral("clientes_memorew")) + "/CLIENTES.NSX", dir.path() + "/CLIENTES.NSX"));
    const NsxInspection ajeno = inspectIndex(dir.path() + "/CLIENTES.DBF", {});
    EXPECT_EQ(int(ajeno.state), int(State::Foreign)) << ajeno.reason.toStdString();
}

// Enciphered records are sampled with their password; without it there are
// no keys to compare and the index is taken as it is.
TEST(NsxCheck, AnEncryptedTableIsSampledWithItsPassword)
{
    QTemporaryDir dir;
    const QString dbf = dir.path() + "/ENC.DBF";
    const QByteArray clave = "clave-de-prueba";
    Table::create(dbf, { { "CODIGO", 'C', 9, 0 }, { "NOMBRE", 'C', 40, 0 } }, { clave });
    {
        Table t;
        t.open(dbf, { true, false, clave });
        for (int i = 0; i < kCustomers.size(); ++i) {
            t.append();
            t.setString("CODIGO", nineDigits(i + 1));
            t.setString("NOMBRE", kCustomers[i]);
            t.post();
        }
        NsxIndex idx(t);
        idx.indexTag({}, "COD", "CODIGO", 0, false, {});
    }
    EXPECT_EQ(int(inspectIndex(dbf, clave).state), int(State::Good));
    EXPECT_EQ(int(inspectIndex(dbf, {}).state), int(State::Good));
    // The last record's code changed behind the index.
    {
        Table t;
        t.open(dbf, { true, false, clave });
        t.go(6);
        t.edit();
        t.setString("CODIGO", nineDigits(60));
        t.post();   // no index open: its key stays
    }
    EXPECT_EQ(int(inspectIndex(dbf, clave).state), int(State::Foreign));
}
