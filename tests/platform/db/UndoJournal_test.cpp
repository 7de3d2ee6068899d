// The undo journal read back and played by an open: a record cut short by a
// kill ends it, a change that never reached the table is left alone, a record
// changed by someone else since is not overwritten, and a journal whose writer
// is at work is not touched.
#include "TestPrint.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/TableUndo.h"
#include "platform/db/UndoJournal.h"
#include "platform/xbase/Table.h"

#include "platform/db/Field.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace db;

namespace {

class UndoJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        xbase::Table::create(table(), { { "CODIGO", 'C', 6, 0 }, { "NOTAS", 'M', 10, 0 } });
        xbase::Table t;
        t.open(table());
        for (const char* code : { "UNO", "DOS" }) {
            t.append();
            t.setString("CODIGO", QString::fromLatin1(code));
            t.setMemo(1, QStringLiteral("memo de %1").arg(QString::fromLatin1(code)));
            t.post();
        }
    }
    QString table() const { return dir.filePath("T.DBF"); }
    QStringList journals() const { return QDir(dir.path()).entryList({ undo::JournalFile::pattern() }, QDir::Files); }
    QString codeOf(quint32 recNo)
    {
        xbase::Table t;
        t.open(table(), { false, true, {} });
        t.go(recNo);
        return t.getString("CODIGO").trimmed();
    }
    // The record as it is, and with CODIGO changed.
    std::pair<QByteArray, QByteArray> images(quint32 recNo, const QString& code)
    {
        xbase::Table t;
        t.open(table());
        t.go(recNo);
        const QByteArray before = t.currentRecord();
        t.edit();
        t.setString("CODIGO", code);
        const QByteArray after = t.currentRecord();
        t.cancel();
        return { before, after };
    }
    void setCode(quint32 recNo, const QString& code)
    {
        xbase::Table t;
        t.open(table());
        t.go(recNo);
        t.edit();
        t.setString("CODIGO", code);
        t.post();
    }

    QTemporaryDir dir;
};

TEST_F(UndoJournalTest, ARecordCutShortEndsTheJournal)
{
    undo::JournalFile j;
    j.create(dir.path());
    const int t = j.table("T.DBF", false);
    const auto [before, after] = images(1, "OTRO");
    j.addEdit(t, 1, before, after, { { 1, "memo" } });
    j.addFlag(undo::EntryKind::Delete, t, 2);
    const QByteArray whole = j.readAll();
    j.finish();

    auto all = undo::JournalContents::parse(whole);
    ASSERT_EQ(all.entries.size(), 2u);
    EXPECT_EQ(all.entries[0].before, before);
    EXPECT_EQ(all.entries[0].after, after);
    ASSERT_EQ(all.entries[0].memos.size(), 1u);
    EXPECT_EQ(all.entries[0].memos[0].second, "memo");
    EXPECT_EQ(all.entries[1].kind, undo::EntryKind::Delete);
    EXPECT_EQ(all.entries[1].recNo, 2u);
    for (int cut = 1; cut < 10; ++cut)
        EXPECT_EQ(undo::JournalContents::parse(whole.left(whole.size() - cut)).entries.size(), 1u) << cut;
    EXPECT_TRUE(journals().isEmpty());
}

// Killed between the journal entry and the record: the table already holds
// what the entry would put back.
TEST_F(UndoJournalTest, AChangeThatNeverReachedTheTableIsLeftAlone)
{
    {
        undo::JournalFile j;
        j.create(dir.path());
        const int t = j.table("T.DBF", false);
        const auto [before, after] = images(1, "OTRO");
        j.addEdit(t, 1, before, after, {});
        j.addAppend(t, 2, after);   // never written either
        j.release();
    }
    EXPECT_EQ(Undo::Recover(table(), {}), QStringList());
    EXPECT_EQ(codeOf(1), "UNO");
    EXPECT_EQ(codeOf(2), "DOS");
    xbase::Table t;
    t.open(table(), { false, true, {} });
    EXPECT_EQ(t.recCount(), 2u);
    EXPECT_TRUE(journals().isEmpty());
}

TEST_F(UndoJournalTest, ARecordChangedBySomeoneElseSinceIsNotOverwritten)
{
    const auto [before, after] = images(2, "MIO");
    setCode(2, "MIO");
    {
        undo::JournalFile j;
        j.create(dir.path());
        j.addEdit(j.table("T.DBF", false), 2, before, after, {});
        j.release();
    }
    setCode(2, "AJENO");
    const QStringList messages = Undo::Recover(table(), {});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("registro 2")) << messages[0].toStdString();
    EXPECT_EQ(codeOf(2), "AJENO");
    EXPECT_TRUE(journals().isEmpty());
}

// A journal that is a symbolic link to a journal elsewhere is neither
// played nor written through (its undone marks would land in the file the
// link names): the open reports it and goes on.
TEST_F(UndoJournalTest, AJournalThatIsALinkIsNeitherPlayedNorWrittenThrough)
{
    QTemporaryDir elsewhere;
    const auto [before, after] = images(1, "OTRO");
    setCode(1, "OTRO");
    QString outside;
    QByteArray bytes;
    {
        undo::JournalFile j;
        j.create(elsewhere.path());
        j.addEdit(j.table("T.DBF", false), 1, before, after, {});
        bytes = j.readAll();
        outside = j.path();
        j.release();
    }
    ASSERT_TRUE(QFile::link(outside, dir.filePath("TVXUNDO_1_0000000000000001.UNJ")));
    const QStringList messages = Undo::Recover(table(), {});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("enlace simbólico")) << messages[0].toStdString();
    EXPECT_EQ(codeOf(1), "OTRO");
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(UndoJournalTest, AJournalWhoseWriterIsAtWorkIsNotPlayed)
{
    const auto [before, after] = images(1, "VIVO");
    setCode(1, "VIVO");
    undo::JournalFile live;
    live.create(dir.path());
    live.addEdit(live.table("T.DBF", false), 1, before, after, {});
    TApolloTable t("T");
    t.SetTableName(table());
    t.Open();
    t.Close();
    EXPECT_EQ(codeOf(1), "VIVO");
    EXPECT_EQ(journals().size(), 1);
    live.release();
    // Its writer is gone: the next open plays it.
    t.Open();
    t.Close();
    EXPECT_EQ(codeOf(1), "UNO");
    EXPECT_TRUE(journals().isEmpty());
}

// A Refresh puts back what a writer that died left, however the folder was
// when the Refresh before looked at it: a journal made after that look, one
// whose writer was at work during it and died after, one beside this
// process's own journal.  Each look comes more than a file system tick
// after the folder last changed, so that it could be kept for the next.
TEST_F(UndoJournalTest, ARefreshPlaysWhatAWriterLeftSinceTheRefreshBefore)
{
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(120)); };
    const auto leave = [&](undo::JournalFile& j, quint32 recNo, const QString& code) {
        const auto [before, after] = images(recNo, code);
        j.create(dir.path());
        j.addEdit(j.table("T.DBF", false), recNo, before, after, {});
        setCode(recNo, code);
    };
    TApolloTable t("T");
    t.SetTableName(table());
    t.Open();

    // Made after the look.
    settle();
    t.Refresh();
    {
        undo::JournalFile dead;
        leave(dead, 1, "MUERTO");
        dead.release();
    }
    t.Refresh();
    EXPECT_EQ(codeOf(1), "UNO");
    EXPECT_TRUE(journals().isEmpty());

    // At work during the look, its writer dead before the next.
    undo::JournalFile live;
    leave(live, 2, "VIVO");
    settle();
    t.Refresh();
    EXPECT_EQ(codeOf(2), "VIVO");
    live.release();
    t.Refresh();
    EXPECT_EQ(codeOf(2), "DOS");
    EXPECT_TRUE(journals().isEmpty());

    // Beside this process's own journal, at work for the whole time.
    const int level = Undo::Begin();
    t.First();
    t.Edit();
    t.FieldByName("CODIGO")->SetAsString("MIO");
    t.Post();
    ASSERT_EQ(journals().size(), 1);
    settle();
    t.Refresh();
    {
        undo::JournalFile dead;
        leave(dead, 2, "OTRO");
        dead.release();
    }
    t.Refresh();
    EXPECT_EQ(codeOf(2), "DOS");
    EXPECT_EQ(codeOf(1), "MIO");
    EXPECT_EQ(journals().size(), 1);
    Undo::Commit(level);
    EXPECT_TRUE(journals().isEmpty());
    t.Close();
}

// A journal naming two tables is played for each at its own open, and goes
// with the last.
TEST_F(UndoJournalTest, EachTableIsPlayedAtItsOwnOpen)
{
    QFile::copy(table(), dir.filePath("U.DBF"));
    QFile::copy(dir.filePath("T.SMT"), dir.filePath("U.SMT"));
    const auto [before, after] = images(1, "CAMBIO");
    setCode(1, "CAMBIO");
    {
        undo::JournalFile j;
        j.create(dir.path());
        j.addEdit(j.table("T.DBF", false), 1, before, after, {});
        j.addEdit(j.table("U.DBF", false), 1, before, after, {});
        j.release();
    }
    xbase::Table u;
    u.open(dir.filePath("U.DBF"));
    u.go(1);
    u.edit();
    u.setString("CODIGO", "CAMBIO");
    u.post();
    u.close();

    EXPECT_EQ(Undo::Recover(table(), {}), QStringList());
    EXPECT_EQ(codeOf(1), "UNO");
    EXPECT_EQ(journals().size(), 1);
    EXPECT_EQ(Undo::Recover(dir.filePath("U.DBF"), {}), QStringList());
    u.open(dir.filePath("U.DBF"), { false, true, {} });
    u.go(1);
    EXPECT_EQ(u.getString("CODIGO").trimmed(), "UNO");
    EXPECT_TRUE(journals().isEmpty());
}

} // namespace
