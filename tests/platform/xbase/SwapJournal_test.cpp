// A replacement of a table's files killed after any of its steps is finished
// by the next open: the table is whole, with the new files.
#include "ChildProcess.h"
#include "XbaseTestSupport.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/SwapJournal.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <gtest/gtest.h>
#include <cstdio>

using namespace xbase;
using namespace xbase_test;

namespace {

void makeTable(const QString& path, const QString& code, const QString& memo)
{
    Table::create(path, { { "CODIGO", 'C', 8, 0 }, { "NOTAS", 'M', 10, 0 } });
    Table t;
    t.open(path, { true, false, {} });
    t.append();
    t.setString("CODIGO", code);
    t.setMemo(1, memo);
    t.post();
}

} // namespace

TEST(SwapJournal, OpenAfterAKillAtAnyStepFindsTheNewFiles)
{
    // Steps as the program's file swap takes them: old files aside, new in,
    // then the old ones removed.
    for (int done = 0; done <= 6; ++done) {
        SCOPED_TRACE(done);
        QTemporaryDir dir;
        const QString dbf = dir.path() + "/T.DBF";
        makeTable(dbf, "VIEJO", "memo viejo");
        makeTable(dir.path() + "/#NEW_1.DBF", "NUEVO", "memo nuevo");
        const std::vector<SwapJournal::Step> steps {
            { dbf, dir.path() + "/#OLD_1.DBF" },
            { dir.path() + "/T.SMT", dir.path() + "/#OLD_1.SMT" },
            { dir.path() + "/#NEW_1.DBF", dbf },
            { dir.path() + "/#NEW_1.SMT", dir.path() + "/T.SMT" },
            { dir.path() + "/#OLD_1.DBF", {} },
            { dir.path() + "/#OLD_1.SMT", {} },
        };
        ChildProcess child([&](const ChildProcess::Channel&) {
            SwapJournal j;
            j.begin(dbf, steps);
            for (int i = 0; i < done; ++i) {
                if (i == 4)
                    j.markRenamed();
                const SwapJournal::Step& s = steps[size_t(i)];
                if (s.to.isEmpty())
                    QFile::remove(s.from);
                else
                    std::rename(QFile::encodeName(s.from).constData(), QFile::encodeName(s.to).constData());
            }
            ::_exit(0); // killed: the journal stays
            return 0;
        });
        ASSERT_EQ(child.wait(), 0);
        ASSERT_TRUE(QFile::exists(SwapJournal::pathFor(dbf)));
        ASSERT_TRUE(SwapJournal::recover(dbf)) << ReadFile(SwapJournal::pathFor(dbf)).toStdString();
        ASSERT_TRUE(QFile::exists(dbf)) << QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString();
        Table t;
        t.open(dbf, { false, false, {} });
        t.go(1);
        EXPECT_EQ(t.getString("CODIGO").trimmed(), "NUEVO");
        EXPECT_EQ(t.getMemo(1), "memo nuevo");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "T.DBF", "T.SMT" }));
    }
}

TEST(SwapJournal, AJournalInUseIsLeftToItsWriter)
{
    QTemporaryDir dir;
    const QString dbf = dir.path() + "/T.DBF";
    makeTable(dbf, "VIEJO", "m");
    SwapJournal j;
    j.begin(dbf, { { dbf, dir.path() + "/#OLD_1.DBF" } });
    EXPECT_FALSE(SwapJournal::recover(dbf));
    EXPECT_TRUE(QFile::exists(dbf));
    j.end();
    EXPECT_FALSE(QFile::exists(SwapJournal::pathFor(dbf)));
}

// The copy a conversion builds is in the journal before it exists: killed
// while building it, the next open removes it and keeps the old table.  Once
// the swap's section is complete it is that one that plays; a section cut
// short plays the one before.
TEST(SwapJournal, TemporaryCopyIsRemovedUntilTheSwapSectionTakesOver)
{
    enum class Kill { WhileBuilding, SwapCutShort, AfterRenames };
    for (const Kill kill : { Kill::WhileBuilding, Kill::SwapCutShort, Kill::AfterRenames }) {
        SCOPED_TRACE(int(kill));
        QTemporaryDir dir;
        const QString dbf = dir.path() + "/T.DBF";
        makeTable(dbf, "VIEJO", "memo viejo");
        const QString tmp = dir.path() + "/TMP_X7.DBF";
        const QString tmpMemo = dir.path() + "/TMP_X7.SMT";
        const std::vector<SwapJournal::Step> swap {
            { dbf, dir.path() + "/#OLD_1.DBF" },
            { dir.path() + "/T.SMT", dir.path() + "/#OLD_1.SMT" },
            { tmp, dbf },
            { tmpMemo, dir.path() + "/T.SMT" },
            { dir.path() + "/#OLD_1.DBF", {} },
            { dir.path() + "/#OLD_1.SMT", {} },
        };
        ChildProcess child([&](const ChildProcess::Channel&) {
            SwapJournal j;
            j.beginTemporaries(dbf, { tmp, tmpMemo, dir.path() + "/TMP_X7.NSX" });
            makeTable(tmp, "NUEVO", "memo nuevo");
            if (kill == Kill::SwapCutShort) {
                QFile f(SwapJournal::pathFor(dbf));
                f.open(QIODevice::Append);
                f.write(QFile::encodeName(dbf) + '\t' + QFile::encodeName(dir.path() + "/#OLD_1.DBF") + '\n');
            } else if (kill == Kill::AfterRenames) {
                j.begin(dbf, swap);
                for (size_t i = 0; i < 4; ++i)
                    std::rename(QFile::encodeName(swap[i].from).constData(), QFile::encodeName(swap[i].to).constData());
                j.markRenamed();
            }
            ::_exit(0); // killed: the journal stays
            return 0;
        });
        ASSERT_EQ(child.wait(), 0);
        Table t;
        t.open(dbf, { false, false, {} });
        t.go(1);
        EXPECT_EQ(t.getString("CODIGO").trimmed(), kill == Kill::AfterRenames ? "NUEVO" : "VIEJO");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "T.DBF", "T.SMT" }));
    }
}

// A new replacement of a table's files first plays a journal a killed
// process left: its copy is removed, not forgotten.
TEST(SwapJournal, ANewJournalPlaysTheOneAKilledProcessLeft)
{
    QTemporaryDir dir;
    const QString dbf = dir.path() + "/T.DBF";
    makeTable(dbf, "VIEJO", "m");
    const QString oldCopy = dir.path() + "/TMP_OLD1.DBF";
    ChildProcess child([&](const ChildProcess::Channel&) {
        SwapJournal j;
        j.beginTemporaries(dbf, { oldCopy });
        writeFile(oldCopy, "copia a medias");
        ::_exit(0); // killed: the journal stays
        return 0;
    });
    ASSERT_EQ(child.wait(), 0);
    ASSERT_TRUE(QFile::exists(oldCopy));
    SwapJournal next;
    next.beginTemporaries(dbf, { dir.path() + "/TMP_NEW1.DBF" });
    EXPECT_FALSE(QFile::exists(oldCopy));
    next.end();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "T.DBF", "T.SMT" }));
}

// A replacement under way elsewhere keeps its journal: a second one on the
// same table is refused instead of removing it.
TEST(SwapJournal, ASecondJournalOnATableIsRefusedWhileTheFirstIsAtWork)
{
    QTemporaryDir dir;
    const QString dbf = dir.path() + "/T.DBF";
    makeTable(dbf, "VIEJO", "m");
    const QString copy = dir.path() + "/TMP_A.DBF";
    SwapJournal first;
    first.beginTemporaries(dbf, { copy });
    writeFile(copy, "copia");
    SwapJournal second;
    EXPECT_THROW(second.beginTemporaries(dbf, { dir.path() + "/TMP_B.DBF" }), talvex::EMessageAbort);
    EXPECT_TRUE(QFile::exists(SwapJournal::pathFor(dbf)));
    EXPECT_TRUE(QFile::exists(copy));
    first.end();
    EXPECT_FALSE(QFile::exists(SwapJournal::pathFor(dbf)));
}
