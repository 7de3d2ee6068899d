// The JSON dump matches the reference dumps line for line.
#include "TestPrint.h"
#include "TestProcess.h"
#include "ChildProcess.h"
#include "XbaseTestSupport.h"
#include "platform/xbase/TableDump.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;
using talvex_test::RunTool;
using talvex_test::ToolOptions;
using talvex_test::ToolRun;

namespace {

// Picks the records out by their text, not by parsing, so that two dumps can be compared byte for
// byte, key order and number format included. It relies on each record standing on a line of its
// own that begins with the recno key.
QList<QByteArray> recordLines(const QByteArray& json)
{
    QList<QByteArray> out;
    for (QByteArray line : json.split('\n')) {
        if (!line.startsWith("{\"recno\""))
            continue;
        // The comma depends on whether another record follows, not on the record itself:
        // `{"recno":1},` and `{"recno":1}` both come out as the latter.
        if (line.endsWith(','))
            line.chop(1);
        out << line;
    }
    return out;
}

// Compares at two levels: the three header keys as parsed values, where layout does not matter,
// and the records as exact text. A failed ASSERT leaves only this function, so the calling test
// still goes on to its next table.
void expectSameDump(const QByteArray& mine, const QString& oracleJson, const char* what)
{
    const QByteArray expected = ReadFile(oracleJson);
    const QJsonObject a = QJsonDocument::fromJson(mine).object();
    const QJsonObject b = QJsonDocument::fromJson(expected).object();
    // A text that does not parse gives a null document, whose object is empty.
    ASSERT_FALSE(a.isEmpty()) << what << ": dump is not valid JSON";
    for (const char* key : { "dbf", "smt", "encrypted" })
        EXPECT_EQ(a[key], b[key]) << what << " " << key;
    const QList<QByteArray> ml = recordLines(mine), ol = recordLines(expected);
    // Must come before the loop, which indexes both lists with the size of the first.
    ASSERT_EQ(ml.size(), ol.size()) << what;
    for (int i = 0; i < ml.size(); ++i)
        ASSERT_EQ(ml[i], ol[i]) << what << " record line " << i + 1;
}

} // namespace

TEST(TableDump, MatchesReferenceDumps)
{
    // Each name has no extension because the table and its reference share it: "presupue/PRESUPUE"
    // gives both the .DBF and the .json path.
    for (const char* t : { "clientes/CLIENTES", "clientes_sx/CLIENTES", "clientes_memorew/CLIENTES", "presupue/PRESUPUE" })
        expectSameDump(dumpTable(oracleDir(QString(t) + ".DBF")), oracleDir(QString(t) + ".json"), t);
    DumpOptions o;
    o.password = "pintuver";
    expectSameDump(dumpTable(oracleDir("clientes_enc/CLIENTES.DBF"), o), oracleDir("clientes_enc/CLIENTES.json"), "enc");
}

TEST(TableDump, ExtensionSectionsAreInsertedInPlace)
{
    DumpOptions o;
    // An entry pairs a key with a function returning raw JSON text, which becomes that key's value
    // in the dump.
    o.afterMemoHeader.push_back({ "nsx", [](Table&) { return QByteArray("{\"tag_count\":0}"); } });
    o.afterRecords.push_back({ "tags", [](Table&) { return QByteArray("[]"); } });
    const QByteArray json = dumpTable(oracleDir("clientes/CLIENTES.DBF"), o);
    const QJsonObject d = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(d["nsx"].toObject()["tag_count"].toInt(), 0);
    EXPECT_TRUE(d["tags"].isArray());
    // The order is checked in the raw text because QJsonObject does not keep the order in which
    // keys were written.
    EXPECT_LT(json.indexOf("\"nsx\""), json.indexOf("\"records\""));
    EXPECT_GT(json.indexOf("\"tags\""), json.indexOf("\"records\""));
}

TEST(XbaseDump, DumpsWithThePasswordGivenOrReadFromStandardInput)
{
    const QString enc = oracleDir("clientes_enc/CLIENTES.DBF");
    ToolRun r = RunTool("xbase-dump", { "--password", "pintuver", enc });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    expectSameDump(r.out, oracleDir("clientes_enc/CLIENTES.json"), "--password");

    ToolOptions stdinPassword;
    // The newline ends the input line and must not count as part of the password, since the dump
    // has to match the same reference.
    stdinPassword.input = "pintuver\n";
    r = RunTool("xbase-dump", { "--password", "-", enc }, stdinPassword);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    expectSameDump(r.out, oracleDir("clientes_enc/CLIENTES.json"), "--password -");

    r = RunTool("xbase-dump", { oracleDir("clientes/CLIENTES.DBF") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    expectSameDump(r.out, oracleDir("clientes/CLIENTES.json"), "plain");
}

// Exit code 2 goes with a wrong command line, 1 with a table that cannot be dumped.
TEST(XbaseDump, RefusalsNameTheirReason)
{
    const QString enc = oracleDir("clientes_enc/CLIENTES.DBF");
    const QString plain = oracleDir("clientes/CLIENTES.DBF");
    struct Case {
        QStringList args;
        int code;
        // A fragment sought anywhere in the error text, so a bare file name is enough where the
        // rest of the wording does not matter.
        QString message;
    };
    const Case cases[] = {
        { {}, 2, "falta la tabla" },
        { { "--password" }, 2, "falta el valor de --password" },
        { { plain, "--hex" }, 2, "falta el valor de --hex" },
        { { "--bogus", plain }, 2, "opción desconocida: --bogus" },
        { { plain, enc }, 2, "sobra el argumento " + enc },
        { { enc }, 1, "la tabla está cifrada y no se ha dado su clave (--password): " + enc },
        { { oracleDir("clientes/CLIENTES.json") }, 1, "CLIENTES.json" },
        { { oracleDir("clientes/NOEXISTE.DBF") }, 1, "NOEXISTE.DBF" },
        { { "--espera", "nunca", plain }, 2, "--espera necesita un número de segundos" },
        { { "--espera", "0", plain }, 2, "--espera necesita un número de segundos" },
    };
    for (const Case& c : cases) {
        const ToolRun r = RunTool("xbase-dump", c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.code) << what;
        // A refusal leaves standard output empty, so redirected output never holds an error
        // message or part of a dump.
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_TRUE(r.errText().startsWith("xbase-dump: ")) << r.err.toStdString();
        EXPECT_TRUE(r.errText().contains(c.message)) << what << ": " << r.err.toStdString();
    }
    // Help that was asked for is no refusal: it goes to standard output with code 0.
    const ToolRun help = RunTool("xbase-dump", { "--help" });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.outText().startsWith("Uso: xbase-dump")) << help.out.toStdString();
}

// A writer stopped (not killed) while it holds the memo or the index lock:
// xbase-dump, which shows no retry box, waits the time it is given and then
// fails naming the file, as the program does when the user gives up; before,
// it waited for ever.
TEST(XbaseDump, AFrozenWritersLockEndsTheDumpNamingTheFile)
{
    QTemporaryDir dir;
    // The locks are taken on a copy, which leaves the reference table alone.
    copyTable("clientes", dir.path());
    const struct {
        const char* file;
        qint64 offset;
    } locks[] = { { "CLIENTES.SMT", 0 }, { "CLIENTES.NSX", 0x7FFFFFFE } };
    for (const auto& l : locks) {
        SCOPED_TRACE(l.file);
        const QString file = dir.path() + '/' + l.file;
        ChildProcess holder([&](const ChildProcess::Channel& ch) { return holdLockStopped(file, l.offset, ch); });
        // Waits until the child reports; started earlier, the tool could get through before the
        // lock is held.
        ASSERT_EQ(holder.receive(), 'l');
        ToolOptions options;
        // Far above the one second given to --espera, so a dump that never gave up would fail here
        // instead of hanging the test.
        options.timeoutMs = 20000;
        const ToolRun r = RunTool("xbase-dump", { "--espera", "1", dir.path() + "/CLIENTES.DBF" }, options);
        // A stopped child cannot finish by itself, so it is ended before the next round locks the
        // other file.
        holder.kill();
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.errText().contains(file) && r.errText().contains("bloqueado por otro puesto")) << r.err.toStdString();
    }
}
