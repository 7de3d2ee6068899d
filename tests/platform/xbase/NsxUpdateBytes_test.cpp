// Updates of an index give the bytes the engine's earlier updates gave (the
// pages other engines read), every leaf packed as the independent engine
// packs it (checked by a packer written apart from the engine): runs of
// appended keys held back and put in by a flush, single appends put in by
// the seek that follows them, key changes, deletions and recalls, and
// appends to a table open shared, over tags of short, long, numeric,
// descending and FOR keys whose leaves split and whose record-number widths
// grow.  The root header's version counter (how many times the header was
// written) is left out.  A descending tag is kept as its ascending twin: the
// bytes are those of the earlier updates with NOM ascending, its descending
// word then set.
#include "NsxTestSupport.h"

#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/Table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>

using namespace xbase;

namespace {

std::string sha1WithoutVersion(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "(no file)";
    QByteArray all = f.readAll();
    if (all.size() >= 6)
        all[4] = all[5] = '\0';
    return QCryptographicHash::hash(all, QCryptographicHash::Sha1).toHex().toStdString();
}

void fill(Table& t, std::mt19937& rng, int i)
{
    static const char* const words[] = {"ventana", "PUERTA", "Persiana", "caj\xf3n", "marco", "aaaaaaaa", "hoja"};
    char buf[64];
    const quint32 code = rng();
    std::snprintf(buf, sizeof buf, code % 9 == 0 ? "C%04u" : "P%08u", code % (code % 9 == 0 ? 300u : 100000000u));
    t.setString(0, QString::fromLatin1(buf));
    t.setString(1, QString::fromLatin1(words[rng() % 7]) + QLatin1Char(' ') + QString::number(rng() % 5000));
    t.setNumber(2, double(int(rng() % 2000000) - 1000000) / 100.0);
    t.setLogical(3, i % 3 != 0);
}

TEST(NsxUpdateBytes, UpdatesGiveTheEarlierIndexBytes)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("OBRAS.DBF");
    Table::create(path, {{"CODIGO", 'C', 10, 0}, {"NOMBRE", 'C', 40, 0}, {"IMPORTE", 'N', 12, 2}, {"ACTIVO", 'L', 1, 0}});
    const QString nsx = NsxIndex::structuralPath(path);
    std::mt19937 rng(5);
    {
        Table t;
        t.open(path, {true, false, {}});
        for (int i = 0; i < 3000; ++i) {
            t.append();
            fill(t, rng, i);
            t.post();
        }
        NsxIndex idx(t);
        ASSERT_GT(idx.indexTag("", "COD", "CODIGO", 0, false, ""), 0);
        ASSERT_GT(idx.indexTag("", "NOM", "UPPER(NOMBRE)", 0, true, ""), 0);
        ASSERT_GT(idx.indexTag("", "IMP", "IMPORTE", 0, false, ""), 0);
        ASSERT_GT(idx.indexTag("", "ACT", "CODIGO", 0, false, "ACTIVO"), 0);
        // A run of appends held back, then single appends each sought.
        for (int i = 0; i < 4000; ++i) {
            t.append();
            fill(t, rng, i);
            t.post();
        }
        idx.flush();
        idx.setIndexName("COD");
        for (int i = 0; i < 1500; ++i) {
            t.append();
            fill(t, rng, i);
            t.post();
            ASSERT_TRUE(idx.seek(t.getString(0)));
        }
        // Key changes, deletions and recalls (every tag follows).
        for (int i = 0; i < 800; ++i) {
            t.go(1 + rng() % t.recCount());
            t.edit();
            fill(t, rng, i);
            t.post();
            if (i % 5 == 0)
                t.deleteRecord();
            if (i % 15 == 0)
                t.recall();
        }
        idx.close();
    }
    EXPECT_EQ(sha1WithoutVersion(nsx), "cf7f4cfe98bd503ca68357150189dac3401a9170");
    for (int tag = 0; tag < 4; ++tag)
        EXPECT_EQ(nsxtest::leafPackedOtherwise(nsx, tag), "");
    {
        Table t;
        t.open(path, {false, false, {}});
        NsxIndex idx(t);
        for (int i = 0; i < 1200; ++i) {
            t.append();
            fill(t, rng, i);
            t.post();
            if (i % 4 == 0) {
                t.go(1 + rng() % t.recCount());
                t.edit();
                fill(t, rng, i);
                t.post();
            }
        }
    }
    EXPECT_EQ(sha1WithoutVersion(nsx), "15cdb19930375123ca994d5e174628fd2bc53508");
    for (int tag = 0; tag < 4; ++tag)
        EXPECT_EQ(nsxtest::leafPackedOtherwise(nsx, tag), "");
}

} // namespace
