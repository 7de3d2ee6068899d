// A table dataset on a record another workstation changes before the dataset
// reads its memo: the value read is the record's current one, never another
// record's, and the read never fails on a sound folder.
#include "TestChildProcess.h"

#include "platform/base/Exceptions.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "platform/xbase/Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;
using talvex_test::ChildProcess;

namespace apollo_shared_memo_test {

struct Kind {
    const char* name;
    char type;
    QByteArray password;
};

QByteArray valueOf(int rec, int version, int size)
{
    const QByteArray unit = QStringLiteral("r%1 v%2; ").arg(rec).arg(version).toLatin1();
    return unit.repeated(size / unit.size() + 1).left(size);
}

void rewrite(xbase::Table& t, int rec, int version, int size)
{
    t.go(quint32(rec));
    t.edit();
    t.putBlob(1, valueOf(rec, version, size));
    t.post();
}

// Six records; record 3's value rewritten long, so it lies at the end of the
// memo file.
void createTable(const QString& path, const Kind& k)
{
    xbase::CreateOptions options;
    options.password = k.password;
    xbase::Table::create(path, { { "CODIGO", 'C', 10, 0 }, { "NOTAS", k.type, 10, 0 } }, options);
    xbase::Table t;
    t.open(path, { true, false, k.password });
    for (int r = 1; r <= 6; ++r) {
        t.append();
        t.setString(0, QStringLiteral("C%1").arg(r));
        t.putBlob(1, valueOf(r, 0, 100));
        t.post();
    }
    rewrite(t, 3, 1, 853);
}

} // namespace apollo_shared_memo_test

// The user's record read at the log-in, its settings saved meanwhile by
// another workstation (its memo rewritten short, the long blocks at the end
// of the memo file freed and, in the second case, given to record 5's new
// value): the dataset's read of the memo gives the record's current value
// and the record read again.  Before, it failed ("puntero de memo fuera del
// fichero") or gave record 5's text.
TEST(ApolloSharedMemo, AMemoOfARecordChangedElsewhereIsReadAsTheRecordHoldsItNow)
{
    using namespace apollo_shared_memo_test;
    const Kind kinds[] = { { "memo", 'M', {} }, { "blob", 'B', {} }, { "encrypted table", 'M', "pintuver" } };
    for (const Kind& k : kinds) {
        for (const bool reused : { false, true }) {
            SCOPED_TRACE(std::string(k.name) + (reused ? ", the blocks given to record 5" : ", the file's end freed"));
            QTemporaryDir dir;
            createTable(dir.path() + "/USUARIOS.DBF", k);
            TApolloTable b("Usuarios");
            b.SetDatabaseName(dir.path());
            b.SetTableName("USUARIOS");
            b.SetPassword(k.password);
            b.Open();
            b.Go(3);
            ASSERT_EQ(b.FieldByName("CODIGO")->AsString(), "C3");
            ChildProcess a([&](const ChildProcess::Channel& ch) {
                xbase::Table t;
                t.open(dir.path() + "/USUARIOS.DBF", { false, false, k.password });
                rewrite(t, 3, 2, 40);
                if (reused)
                    rewrite(t, 5, 1, 853);
                ch.send('.');
                ch.receive();
                return 0;
            });
            ASSERT_EQ(a.receive(), '.');
            QByteArray value;
            try {
                value = b.FieldByName("NOTAS")->AsBytes();
            } catch (const talvex::EMessageAbort& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
            EXPECT_EQ(value, valueOf(3, 2, 40)) << value.left(30).constData();
            EXPECT_EQ(b.FieldByName("CODIGO")->AsString(), "C3");
            a.send('q');
            EXPECT_EQ(a.wait(), 0);
        }
    }
}
