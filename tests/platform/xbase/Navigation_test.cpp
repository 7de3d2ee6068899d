// Navigation, deleted records, zap, order and observer hooks.
#include "XbaseTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/xbase/SmtMemo.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>
#include <functional>

using namespace xbase;
using namespace xbase_test;

namespace {

// Gives each test its own table in a temporary directory. The tests call build() to fill it,
// change the settings or the table, then compare the record numbers gathered by the two walk
// helpers.
class NavTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the table goes first, before the environment it
    // was given a pointer to and the directory that holds its files.
    QTemporaryDir dir;
    Environment env;
    Table t;
    QString path() const { return dir.path() + "/N.DBF"; }
    // Records 1..n with CODIGO "n"; the numbers in 'deleted' are marked deleted.
    void build(int n, std::initializer_list<int> deleted = {})
    {
        Table::create(path(), { { "CODIGO", 'C', 6, 0 }, { "NOTAS", 'M', 10, 0 } });
        t.setEnvironment(&env);
        t.open(path(), { true, false, {} });
        for (int i = 1; i <= n; ++i) {
            t.append();
            t.setString("CODIGO", QString::number(i));
            t.post();
        }
        for (int d : deleted) {
            t.go(quint32(d));
            t.deleteRecord();
        }
    }
    std::vector<int> walkForward()
    {
        std::vector<int> out;
        for (t.first(); !t.eof(); t.next())
            out.push_back(int(t.recNo()));
        return out;
    }
    // The loop tests bof() rather than a record number, because a failed prior() leaves recNo() on
    // the first visible record.
    std::vector<int> walkBackward()
    {
        std::vector<int> out;
        for (t.last(); !t.bof(); t.prior())
            out.push_back(int(t.recNo()));
        return out;
    }
};

} // namespace

TEST_F(NavTest, DeletedSettingHidesMarkedRecords)
{
    build(6, { 1, 3, 6 });
    EXPECT_EQ(walkForward(), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
    // The table holds a pointer to env, so the switch takes effect on the next move without
    // reopening.
    env.deleted = true;
    EXPECT_EQ(walkForward(), (std::vector<int> { 2, 4, 5 }));
    EXPECT_EQ(walkBackward(), (std::vector<int> { 5, 4, 2 }));
    // Go reaches a deleted record anyway.
    t.go(3);
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_TRUE(t.deleted());
    EXPECT_FALSE(t.eof());
    // Record 6 is marked deleted, so next() from 5 finds nothing visible and ends at record count
    // + 1, which is 7. Stepping back from there skips 6 again and lands on 5.
    t.go(5);
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 7u); // phantom record after the last
    t.prior();
    EXPECT_EQ(t.recNo(), 5u);
    // Only deleted record 1 lies before 2, so bof is raised while the position stays on 2.
    t.go(2);
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 2u);
}

TEST_F(NavTest, EmptyAndAllDeleted)
{
    build(0);
    t.first();
    EXPECT_TRUE(t.eof() && t.bof());
    // With no records the phantom position is 0 + 1.
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_THROW(t.edit(), talvex::EMessageAbort);
    t.close();
    // Both data and memo files are removed, after the close, so that build() starts again from
    // nothing.
    QFile::remove(path());
    QFile::remove(dir.path() + "/N.SMT");
    build(3, { 1, 2, 3 });
    env.deleted = true;
    t.first();
    EXPECT_TRUE(t.eof() && t.bof());
    t.last();
    EXPECT_TRUE(t.eof() && t.bof());
    t.go(0);
    EXPECT_TRUE(t.eof());
    // A number out of range lands on the phantom record, 3 + 1 = 4, and not on the number asked
    // for.
    t.go(99);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 4u);
}

TEST_F(NavTest, DeleteMovesToNextVisibleAndRecallRestores)
{
    build(4);
    env.deleted = true;
    t.go(2);
    t.deleteRecord();
    // With deleted records hidden, deleteRecord() moves on to the next visible record. Deleting
    // record 4 below has none to move to, so it ends at eof.
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_EQ(t.getString("CODIGO").trimmed(), QString("3"));
    t.go(4);
    t.deleteRecord();
    EXPECT_TRUE(t.eof());
    env.deleted = false;
    t.go(2);
    EXPECT_TRUE(t.deleted());
    t.recall();
    EXPECT_FALSE(t.deleted());
    t.close();
    const QByteArray bytes = ReadFile(path());
    // The header takes 32 bytes, plus 32 for each of the two fields, plus 2, giving 98. A record
    // is the deletion flag, 6 bytes of CODIGO and 10 of NOTAS, so record n has its flag at 98 + (n
    // - 1) * 17; for record 4 that is 149.
    const int hl = 32 * 3 + 2;
    const int rl = 1 + 6 + 10;
    EXPECT_EQ(bytes[hl + 0 * rl], ' ');
    EXPECT_EQ(bytes[hl + 1 * rl], ' ');
    EXPECT_EQ(bytes[hl + 3 * rl], '*');
}

TEST_F(NavTest, ZapEmptiesDataAndMemoFiles)
{
    build(3);
    t.go(1);
    t.edit();
    t.setMemo(1, QString(500, 'x'));
    t.post();
    t.zap();
    EXPECT_EQ(t.recCount(), 0u);
    EXPECT_TRUE(t.eof());
    t.close();
    // Only the header and one closing byte remain: 98 + 1 = 99.
    EXPECT_EQ(ReadFile(path()).size(), 32 * 3 + 2 + 1);
    EXPECT_EQ(ReadFile(dir.path() + "/N.SMT").size(), 512);
    t.open(path(), { false, false, {} });
    EXPECT_THROW(t.zap(), talvex::EMessageAbort); // shared
}

TEST_F(NavTest, CancelOfAppendReturnsToPreviousRecord)
{
    build(3);
    t.go(2);
    t.append();
    t.setString("CODIGO", "nuevo");
    t.cancel();
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_EQ(t.recCount(), 3u);
    t.append();
    t.setString("CODIGO", "auto");
    t.first(); // navigation posts a pending append
    EXPECT_EQ(t.recCount(), 4u);
}

TEST_F(NavTest, ReadOnlyTableRefusesChanges)
{
    build(2);
    t.close();
    t.open(path(), { false, true, {} });
    EXPECT_THROW(t.append(), talvex::EMessageAbort);
    EXPECT_THROW(t.edit(), talvex::EMessageAbort);
    EXPECT_THROW(t.deleteRecord(), talvex::EMessageAbort);
}

namespace {

class Recorder : public TableObserver {
public:
    std::vector<std::string> events;
    bool refuse = false;
    // The first 7 bytes are the deletion flag and CODIGO. Trimming drops the blank flag of a live
    // record but keeps the asterisk, hence "*A2". The event is stored before the throw, so a
    // refused change still appears in the list.
    void beforeChange(Table&, const RecordChange& c) override
    {
        events.push_back(QStringLiteral("before %1 %2 %3>%4").arg(int(c.kind)).arg(c.recNo).arg(QString::fromLatin1(c.oldRecord.mid(0, 7).trimmed()), QString::fromLatin1(c.newRecord.mid(0, 7).trimmed())).toStdString());
        if (refuse)
            throw talvex::EMessageAbort("clave repetida");
    }
    // Reading the new bytes through a RecordBuffer separates the flag from the field, so a deleted
    // record shows as "A2 del=1".
    void afterChange(Table& t, const RecordChange& c) override
    {
        RecordBuffer view(t.fields(), c.newRecord, c.recNo);
        events.push_back(QStringLiteral("after %1 %2 %3 del=%4").arg(int(c.kind)).arg(c.recNo).arg(QString::fromLatin1(view.rawField(0).trimmed())).arg(view.isDeleted()).toStdString());
    }
    void afterZap(Table&) override { events.push_back("zap"); }
};

// Even record numbers first, then odd ones.
class EvenOddOrder : public RecordOrder {
public:
    std::vector<quint32> seq;
    void build(quint32 n)
    {
        seq.clear();
        for (quint32 r = 2; r <= n; r += 2)
            seq.push_back(r);
        for (quint32 r = 1; r <= n; r += 2)
            seq.push_back(r);
    }
    // A record not in the sequence gives seq.size(). next() then returns 0, meaning no record,
    // while prior() returns the last entry, which is what stepping back from the phantom record
    // needs.
    int pos(quint32 r) const { return int(std::find(seq.begin(), seq.end(), r) - seq.begin()); }
    quint32 first(Table&) override { return seq.empty() ? 0 : seq.front(); }
    quint32 last(Table&) override { return seq.empty() ? 0 : seq.back(); }
    quint32 next(Table&, quint32 r) override { const int p = pos(r) + 1; return p < int(seq.size()) ? seq[size_t(p)] : 0; }
    quint32 prior(Table&, quint32 r) override { const int p = pos(r) - 1; return p >= 0 ? seq[size_t(p)] : 0; }
};

} // namespace

TEST_F(NavTest, ObserverSeesEveryChangeWithOldAndNewBytes)
{
    build(1);
    Recorder rec;
    // Added after build(), so the setup append is not recorded.
    t.addObserver(&rec);
    t.append();
    t.setString("CODIGO", "B");
    t.post();
    t.go(1);
    t.edit();
    t.setString("CODIGO", "A2");
    t.post();
    t.deleteRecord();
    t.recall();
    rec.refuse = true;
    t.edit();
    t.setString("CODIGO", "X");
    EXPECT_THROW(t.post(), talvex::EMessageAbort);
    EXPECT_EQ(t.state(), Table::State::Edit); // a refused change stays in edit
    t.cancel();
    rec.refuse = false;
    t.zap();
    // Kinds 0 to 3 are append, edit, delete and recall. An append has record number 0 and no old
    // bytes beforehand, and its real number afterwards. The refused edit has no "after" entry, and
    // zap reports once rather than per record.
    const std::vector<std::string> expected = {
        "before 0 0 >B", "after 0 2 B del=0",
        "before 1 1 1>A2", "after 1 1 A2 del=0",
        "before 2 1 A2>*A2", "after 2 1 A2 del=1",
        "before 3 1 *A2>A2", "after 3 1 A2 del=0",
        "before 1 1 A2>X", "zap",
    };
    EXPECT_EQ(rec.events, expected);
    // The recorder is local while the table belongs to the fixture, so it must be detached before
    // it goes out of scope.
    t.removeObserver(&rec);
}

TEST_F(NavTest, NavigationFollowsTheInstalledOrderAndFilter)
{
    build(5, { 4 });
    EvenOddOrder order;
    order.build(5);
    t.setOrder(&order);
    EXPECT_EQ(walkForward(), (std::vector<int> { 2, 4, 1, 3, 5 }));
    env.deleted = true;
    EXPECT_EQ(walkForward(), (std::vector<int> { 2, 1, 3, 5 }));
    EXPECT_EQ(walkBackward(), (std::vector<int> { 5, 3, 1, 2 }));
    // The filter adds to the deleted setting: record 4 stays hidden and 3 now drops out too.
    t.setFilter([](const RecordView& r) { return r.rawField(0).trimmed() != "3"; });
    EXPECT_EQ(walkForward(), (std::vector<int> { 2, 1, 5 }));
    // Also needed because the order is a local object that the table would outlive.
    t.setOrder(nullptr);
    t.setFilter({});
    EXPECT_EQ(walkForward(), (std::vector<int> { 1, 2, 3, 5 }));
}

TEST_F(NavTest, ExclusiveReadsSeeTheTablesOwnWritesDuringSequentialLoops)
{
    build(300);
    t.first();
    t.next(); // sequential reads fill the read-ahead window
    t.go(150);
    t.edit();
    t.setString("CODIGO", "CAMBIO");
    t.post();
    t.go(151);
    t.deleteRecord();
    t.append();
    t.setString("CODIGO", "ULTIMO");
    t.post();
    // Deleted records are not hidden here, so record n is at index n - 1 and 151 appears with its
    // asterisk.
    std::vector<QString> seen;
    for (t.first(); !t.eof(); t.next())
        seen.push_back(t.getString("CODIGO").trimmed() + (t.deleted() ? "*" : ""));
    ASSERT_EQ(seen.size(), 301u);
    EXPECT_EQ(seen[149], QString("CAMBIO"));
    EXPECT_EQ(seen[150], QString("151*"));
    EXPECT_EQ(seen[300], QString("ULTIMO"));
    EXPECT_EQ(seen[299], QString("300"));
}

// The table reads each record it moves to into the buffer of the record
// before when no copy shares it: a record kept from before a move (the
// current one or one read by number) keeps its bytes, by every move.
TEST_F(NavTest, ARecordKeptFromBeforeAMoveKeepsItsBytes)
{
    build(6);
    struct Move {
        const char* name;
        std::function<void()> run;
        int lands;
    };
    // The order matters: next, prior and skip start where the move before them landed, so skip(3)
    // goes from 2 to 5. The opening go(4) makes the second pass independent of where the first
    // ended.
    const std::vector<Move> moves = {
        {"go", [&] { t.go(4); }, 4},
        {"next", [&] { t.next(); }, 5},
        {"prior", [&] { t.prior(); }, 4},
        {"first", [&] { t.first(); }, 1},
        {"last", [&] { t.last(); }, 6},
        {"goRead", [&] { t.goRead(2, t.recordBytes(2)); }, 2},
        {"skip", [&] { t.skip(3); }, 5},
    };
    const QByteArray third = t.recordBytes(3);
    for (const bool keep : {true, false}) {
        for (const Move& m : moves) {
            SCOPED_TRACE(std::string(m.name) + (keep ? " keeping the record" : ""));
            // Without keeping, both arrays are empty and nothing shares the current buffer, so
            // this pass checks the moves when the buffer may be reused.
            const QByteArray kept = keep ? t.currentRecord() : QByteArray();
            // Built from pointer and size to force a deep copy. A plain QByteArray copy would
            // share the same data and the comparison could not fail.
            const QByteArray copy(kept.constData(), kept.size()); // its own bytes
            m.run();
            EXPECT_EQ(kept, copy);
            EXPECT_EQ(int(t.recNo()), m.lands);
            EXPECT_EQ(t.getString("CODIGO").trimmed(), QString::number(m.lands));
        }
    }
    EXPECT_EQ(third, t.recordBytes(3));
    // Skips the flag byte at offset 0 to reach CODIGO.
    EXPECT_EQ(third.mid(1, 6).trimmed(), QByteArray("3"));
}
