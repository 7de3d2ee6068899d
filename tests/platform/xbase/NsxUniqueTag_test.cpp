// Unique tags kept as a build makes them (docs/xbase-index.md, "Unique
// tags"): one entry a key, the record with the lowest number that has it
// (within the tag's condition), through appends, edits into and out of a
// key, deletions and recalls, in a table used alone and shared; a reindex
// then gives the same tag, byte for byte.
#include "NsxTestSupport.h"
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/KeyExpr.h"
#include "platform/xbase/NsxFile.h"
#include "platform/xbase/NsxIndex.h"
#include "platform/xbase/QueryExpr.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace xbase;

namespace {

// Tag entries as "key:record", keys trimmed (readable in a failure).
using TagEntries = std::vector<std::string>;

TagEntries tagEntriesOf(const std::vector<NsxEntry>& entries)
{
    TagEntries out;
    for (const NsxEntry& e : entries)
        out.push_back(e.key.trimmed().toStdString() + ":" + std::to_string(e.recNo));
    return out;
}

// What a build of the tag holds for the records as they are now: the
// lowest-numbered record of each key among those within the condition.
TagEntries builtFromRecords(Table& t, const NsxTagInfo& info)
{
    const std::vector<NsxEntry> kept = nsxtest::entriesFromRecords(t, info);
    return tagEntriesOf(kept);
}

// Each tag of a closed index: its entries and the bytes of its root page up
// to the last one not zero (the tags of these tests are one leaf each).
struct TagImage {
    TagEntries entries;
    QByteArray root;
};

std::map<QString, TagImage> imagesOf(const QString& nsx)
{
    std::map<QString, TagImage> out;
    auto f = NsxFile::open(nsx, true, false);
    const QByteArray bytes = talvex_test::ReadFile(nsx);
    for (int i = 0; i < f->tagCount(); ++i) {
        const NsxTagInfo info = f->tagInfo(i);
        f->verify(i);
        QByteArray root = bytes.mid(qsizetype(info.rootPage), NsxFile::kPageSize);
        while (root.endsWith('\0'))
            root.chop(1);
        out[info.name] = {tagEntriesOf(f->walk(i)), root};
    }
    return out;
}

struct Change {
    enum Kind { Append, Group, Active, Delete, Recall } kind;
    quint32 rec;          // the record changed (Append: none)
    const char* group;    // Append, Group: GRUPO
    bool active;          // Append, Active: ACTIVO
};

struct UniqueCase {
    const char* name;
    std::vector<Change> steps;
    TagEntries gru;          // GRUPO, unique
    TagEntries act;          // GRUPO, unique, FOR ACTIVO
};

void PrintTo(const UniqueCase& c, std::ostream* os)
{
    *os << c.name;
}

// The table every case starts from (records 1 to 6):
//   GRUPO   A B A C B A
//   ACTIVO  T T F T T T
// GRU: A 1, B 2, C 4.  ACT (only active records): A 1, B 2, C 4.  GRD (GRU
// descending): GRU's tree, walked C 4, B 2, A 1.
const char* const kGroups[] = {"A", "B", "A", "C", "B", "A"};
const bool kActive[] = {true, true, false, true, true, true};

// Each case's tags worked out by hand from the rule: a key's entry is the
// lowest-numbered record that has it.
const UniqueCase kUniqueCases[] = {
    // The appended record's key is held by an older record: nothing added.
    {"AppendRepeatedKey", {{Change::Append, 0, "A", true}}, {"A:1", "B:2", "C:4"}, {"A:1", "B:2", "C:4"}},
    {"AppendNewKey", {{Change::Append, 0, "D", false}}, {"A:1", "B:2", "C:4", "D:7"}, {"A:1", "B:2", "C:4"}},
    // A record without the entry of its key leaves it: the entry stays.
    {"EditRecordWithoutTheEntryAway", {{Change::Group, 3, "E", false}}, {"A:1", "B:2", "C:4", "E:3"},
     {"A:1", "B:2", "C:4"}},
    // Into a key a lower record holds: no entry for it.
    {"EditIntoKeyOfLowerRecord", {{Change::Group, 5, "A", false}}, {"A:1", "B:2", "C:4"}, {"A:1", "B:2", "C:4"}},
    // Into a key a higher record holds: the entry passes to the lower one;
    // the key it leaves passes to its next record.
    {"EditIntoKeyOfHigherRecord", {{Change::Group, 2, "C", false}}, {"A:1", "B:5", "C:2"}, {"A:1", "B:5", "C:2"}},
    // The record holding the entry leaves its key: the next record with it
    // takes the entry, so that every key of the records is reached.
    {"EditHolderAwayOthersRemain", {{Change::Group, 1, "Z", false}}, {"A:3", "B:2", "C:4", "Z:1"},
     {"A:6", "B:2", "C:4", "Z:1"}},
    {"EditHolderAwayNoneRemain", {{Change::Group, 4, "Z", false}}, {"A:1", "B:2", "Z:4"}, {"A:1", "B:2", "Z:4"}},
    // Deleted records keep their keys (navigation hides them).
    {"DeleteAndRecall", {{Change::Delete, 1, "", false}, {Change::Delete, 2, "", false}, {Change::Recall, 1, "", false}},
     {"A:1", "B:2", "C:4"}, {"A:1", "B:2", "C:4"}},
    // Leaving and entering the condition: as leaving and taking the key.
    {"ConditionOut", {{Change::Active, 1, "", false}}, {"A:1", "B:2", "C:4"}, {"A:6", "B:2", "C:4"}},
    {"ConditionOutThenIn", {{Change::Active, 1, "", false}, {Change::Active, 3, "", true}}, {"A:1", "B:2", "C:4"},
     {"A:3", "B:2", "C:4"}},
    {"ChainOfEdits",
     {{Change::Group, 6, "B", false}, {Change::Group, 2, "A", false}, {Change::Group, 1, "B", false}},
     {"A:2", "B:1", "C:4"}, {"A:2", "B:1", "C:4"}},
};

class UniqueTable : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/U.DBF"; }
    QString nsx() const { return dir.path() + "/U.NSX"; }

    void SetUp() override { makeTable(); }

    void makeTable()
    {
        QFile::remove(path());
        QFile::remove(nsx());
        Table::create(path(), {{"CODIGO", 'C', 4, 0}, {"GRUPO", 'C', 3, 0}, {"ACTIVO", 'L', 1, 0}});
        Table t;
        t.open(path(), {true, false, {}});
        for (int i = 0; i < 6; ++i) {
            t.append();
            t.setString("CODIGO", QStringLiteral("R%1").arg(i + 1));
            t.setString("GRUPO", QString::fromLatin1(kGroups[i]));
            t.setLogical("ACTIVO", kActive[i]);
            t.post();
        }
        NsxIndex idx(t);
        ASSERT_EQ(idx.indexTag({}, "COD", "CODIGO", 0, false, {}), 1);
        ASSERT_EQ(idx.indexTag({}, "GRU", "GRUPO", 1, false, {}), 2);
        ASSERT_EQ(idx.indexTag({}, "ACT", "GRUPO", 1, false, "ACTIVO"), 3);
        ASSERT_EQ(idx.indexTag({}, "GRD", "GRUPO", 1, true, {}), 4);
    }

    static void apply(Table& t, const Change& s)
    {
        if (s.kind == Change::Append) {
            t.append();
            t.setString("CODIGO", QStringLiteral("R%1").arg(t.recCount() + 1));
            t.setString("GRUPO", QString::fromLatin1(s.group));
            t.setLogical("ACTIVO", s.active);
            t.post();
            return;
        }
        t.go(s.rec);
        switch (s.kind) {
        case Change::Delete:
            t.deleteRecord();
            return;
        case Change::Recall:
            t.recall();
            return;
        default:
            break;
        }
        t.edit();
        if (s.kind == Change::Group)
            t.setString("GRUPO", QString::fromLatin1(s.group));
        else
            t.setLogical("ACTIVO", s.active);
        t.post();
    }
};

class UniqueTags : public UniqueTable, public ::testing::WithParamInterface<std::tuple<UniqueCase, bool>> {};

} // namespace

TEST_P(UniqueTags, KeepTheFirstRecordOfEachKeyAsAReindexDoes)
{
    const auto& [c, exclusive] = GetParam();
    {
        Table t;
        t.open(path(), {exclusive, false, {}});
        NsxIndex idx(t);
        for (const Change& s : c.steps)
            ASSERT_NO_THROW(apply(t, s)) << "step " << (&s - c.steps.data());
        // Navigation agrees with the tag (deleted records aside), the
        // descending tag's the other way round.
        auto seenIn = [&](const char* tag) {
            idx.setIndexName(tag);
            TagEntries seen;
            for (t.first(); !t.eof(); t.next())
                seen.push_back(t.getString("GRUPO").trimmed().toStdString() + ":" + std::to_string(t.recNo()));
            return seen;
        };
        if (std::none_of(c.steps.begin(), c.steps.end(), [](const Change& s) { return s.kind == Change::Delete; })) {
            EXPECT_EQ(seenIn("GRU"), c.gru);
            EXPECT_EQ(seenIn("GRD"), TagEntries(c.gru.rbegin(), c.gru.rend()));
        }
    }
    const std::map<QString, TagImage> kept = imagesOf(nsx());
    EXPECT_EQ(kept.at("GRU").entries, c.gru);
    EXPECT_EQ(kept.at("ACT").entries, c.act);
    // Descending: GRU's tree, byte for byte.
    EXPECT_EQ(kept.at("GRD").entries, c.gru);
    EXPECT_EQ(kept.at("GRD").root.toHex().toStdString(), kept.at("GRU").root.toHex().toStdString());
    Table t;
    t.open(path(), {true, false, {}});
    {
        auto f = NsxFile::open(nsx(), true, false);
        for (int i = 0; i < f->tagCount(); ++i)
            EXPECT_EQ(kept.at(f->tagInfo(i).name).entries, builtFromRecords(t, f->tagInfo(i))) << f->tagInfo(i).name.toStdString();
    }
    {
        NsxIndex idx(t);
        idx.reindex();
    }
    t.close();
    const std::map<QString, TagImage> rebuilt = imagesOf(nsx());
    for (const auto& [name, image] : kept) {
        EXPECT_EQ(rebuilt.at(name).entries, image.entries) << name.toStdString();
        EXPECT_EQ(rebuilt.at(name).root.toHex().toStdString(), image.root.toHex().toStdString()) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, UniqueTags, ::testing::Combine(::testing::ValuesIn(kUniqueCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "Alone" : "Shared");
                         });

namespace {

// A unique tag that does not hold what a build gives: a key left without its
// entry (damage, or another writer's maintenance) and a key with two
// entries (written by a maintenance that did not keep the tag unique).
struct OddCase {
    const char* name;
    bool dropFirst;   // (A, 1) taken out, else (A, 3) put in beside it
};

class UniqueTagsMadeOtherwise : public UniqueTable {};

} // namespace

// Record 3 (key A, no entry of its own in a built tag) leaves A: the edit is
// taken, record 3's entry goes if it had one, and A keeps (or gets back) the
// entry of record 1, as a reindex gives.
TEST_F(UniqueTagsMadeOtherwise, AnEditLeavingAKeyPutsTheTagRight)
{
    for (const OddCase c : {OddCase{"KeyWithoutEntry", true}, OddCase{"KeyWithTwoEntries", false}}) {
        SCOPED_TRACE(c.name);
        makeTable();
        {
            auto f = NsxFile::open(nsx(), false, false);
            const int gru = f->findTag(QStringLiteral("GRU"));
            const QByteArray a("A  ");
            if (c.dropFirst)
                ASSERT_TRUE(f->removeKey(gru, a, 1));
            else
                f->insertKey(gru, a, 3);
            f->flushPending();
            ASSERT_TRUE(f->endSession());
        }
        {
            Table t;
            t.open(path(), {false, false, {}});
            NsxIndex idx(t);
            ASSERT_NO_THROW(apply(t, {Change::Group, 3, "E", false}));
        }
        EXPECT_EQ(imagesOf(nsx()).at("GRU").entries, (TagEntries{"A:1", "B:2", "C:4", "E:3"}));
    }
}
