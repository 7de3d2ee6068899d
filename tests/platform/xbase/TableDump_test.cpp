// The JSON dump matches the reference dumps line for line.
#include "XbaseTestSupport.h"
#include "platform/xbase/TableDump.h"

#include <QJsonArray>
#include <QProcess>
#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

namespace {

QList<QByteArray> recordLines(const QByteArray& json)
{
    QList<QByteArray> out;
    for (QByteArray line : json.split('\n')) {
        if (!line.startsWith("{\"recno\""))
            continue;
        if (line.endsWith(','))
            line.chop(1);
        out << line;
    }
    return out;
}

void expectSameDump(const QByteArray& mine, const QString& oracleJson, const char* what)
{
    const QByteArray expected = readFile(oracleJson);
    const QJsonObject a = QJsonDocument::fromJson(mine).object();
    const QJsonObject b = QJsonDocument::fromJson(expected).object();
    ASSERT_FALSE(a.isEmpty()) << what << ": dump is not valid JSON";
    for (const char* key : { "dbf", "smt", "encrypted" })
        EXPECT_EQ(a[key], b[key]) << what << " " << key;
    const QList<QByteArray> ml = recordLines(mine), ol = recordLines(expected);
    ASSERT_EQ(ml.size(), ol.size()) << what;
    for (int i = 0; i < ml.size(); ++i)
        ASSERT_EQ(ml[i], ol[i]) << what << " record line " << i + 1;
}

} // namespace

TEST(TableDump, MatchesReferenceDumps)
{
    for (const char* t : { "clientes/CLIENTES", "clientes_sx/CLIENTES", "clientes_memorew/CLIENTES", "presupue/PRESUPUE" })
        expectSameDump(dumpTable(oracleDir(QString(t) + ".DBF")), oracleDir(QString(t) + ".json"), t);
    DumpOptions o;
    o.password = "pintuver";
    expectSameDump(dumpTable(oracleDir("clientes_enc/CLIENTES.DBF"), o), oracleDir("clientes_enc/CLIENTES.json"), "enc");
}

TEST(TableDump, ExtensionSectionsAreInsertedInPlace)
{
    DumpOptions o;
    o.afterMemoHeader.push_back({ "nsx", [](Table&) { return QByteArray("{\"tag_count\":0}"); } });
    o.afterRecords.push_back({ "tags", [](Table&) { return QByteArray("[]"); } });
    const QByteArray json = dumpTable(oracleDir("clientes/CLIENTES.DBF"), o);
    const QJsonObject d = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(d["nsx"].toObject()["tag_count"].toInt(), 0);
    EXPECT_TRUE(d["tags"].isArray());
    EXPECT_LT(json.indexOf("\"nsx\""), json.indexOf("\"records\""));
    EXPECT_GT(json.indexOf("\"tags\""), json.indexOf("\"records\""));
}

TEST(TableDump, CommandLineTool)
{
    const QString tool = QStringLiteral(TALVEX_BIN_DIR "/xbase-dump");
    QProcess p;
    p.start(tool, { "--password", "pintuver", oracleDir("clientes_enc/CLIENTES.DBF") });
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    expectSameDump(p.readAllStandardOutput(), oracleDir("clientes_enc/CLIENTES.json"), "tool");

    QProcess bad;
    bad.start(tool, { oracleDir("clientes/CLIENTES.json") });
    ASSERT_TRUE(bad.waitForFinished(30000));
    EXPECT_EQ(bad.exitCode(), 1);
    EXPECT_TRUE(bad.readAllStandardError().contains("CLIENTES.json"));

    QProcess usage;
    usage.start(tool, {});
    ASSERT_TRUE(usage.waitForFinished(30000));
    EXPECT_EQ(usage.exitCode(), 2);
}
