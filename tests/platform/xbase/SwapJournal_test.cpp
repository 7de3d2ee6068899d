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
#include <map>
#include <unistd.h>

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

namespace {

// The files of a folder with their bytes.
std::map<QString, QByteArray> folderFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[f] = ReadFile(folder + "/" + f);
    return files;
}

} // namespace

// A copy of a data folder taken while it held the journal of an interrupted
// swap (a backup, a move to another disk) finishes the swap on its own files
// at its next open; the original folder is never touched.  Journals of
// earlier builds named their files by absolute path: taken by name in the
// journal's own folder.
TEST(SwapJournal, ACopiedFolderFinishesItsOwnSwapAndLeavesTheOriginalAlone)
{
    for (const bool oldForm : { false, true }) {
        SCOPED_TRACE(oldForm ? "absolute paths" : "names");
        QTemporaryDir dir;
        const QString original = dir.path() + "/original";
        const QString copy = dir.path() + "/copia";
        ASSERT_TRUE(QDir().mkpath(original) && QDir().mkpath(copy));
        const QString dbf = original + "/T.DBF";
        makeTable(dbf, "VIEJO", "memo viejo");
        makeTable(original + "/#NEW_1.DBF", "NUEVO", "memo nuevo");
        const std::vector<SwapJournal::Step> steps {
            { dbf, original + "/#OLD_1.DBF" },
            { original + "/T.SMT", original + "/#OLD_1.SMT" },
            { original + "/#NEW_1.DBF", dbf },
            { original + "/#NEW_1.SMT", original + "/T.SMT" },
            { original + "/#OLD_1.DBF", {} },
            { original + "/#OLD_1.SMT", {} },
        };
        SwapJournal writer; // the swap at work in the original folder
        if (oldForm) {
            QByteArray text;
            for (const SwapJournal::Step& s : steps)
                text += QFile::encodeName(s.from) + '\t' + QFile::encodeName(s.to) + '\n';
            writeFile(SwapJournal::pathFor(dbf), text + "END\n");
        } else {
            writer.begin(dbf, steps);
            EXPECT_FALSE(ReadFile(SwapJournal::pathFor(dbf)).contains(QFile::encodeName(original)));
        }
        // Killed after the old files went aside.
        for (size_t i = 0; i < 2; ++i)
            ASSERT_EQ(std::rename(QFile::encodeName(steps[i].from).constData(), QFile::encodeName(steps[i].to).constData()), 0);
        const auto before = folderFiles(original);
        for (const auto& [name, bytes] : before)
            writeFile(copy + "/" + name, bytes);

        Table t;
        t.open(copy + "/T.DBF", { false, false, {} });
        t.go(1);
        EXPECT_EQ(t.getString("CODIGO").trimmed(), "NUEVO");
        EXPECT_EQ(t.getMemo(1), "memo nuevo");
        t.close();
        EXPECT_EQ(QDir(copy).entryList(QDir::Files), QStringList({ "T.DBF", "T.SMT" }));
        EXPECT_EQ(folderFiles(original), before);
    }
}

// A journal that names a file outside its folder (by a relative path, "..",
// a separator or a control character in a name) refuses the table's open
// with a message naming it: nothing is renamed or removed, in the folder or
// outside it, and the journal stays.  An absolute path is a name of the
// journal's folder, whatever folder it names.
TEST(SwapJournal, AJournalNamingAFileOutsideItsFolderIsRefusedAndChangesNothing)
{
    struct Case {
        const char* name;
        QByteArray journal;   // %O: the other folder's absolute path
        bool refused;
    };
    const Case cases[] = {
        { "relative path up", "T.DBF\t#OLD_1.DBF\n../otra/V.DBF\t\nEND\n", true },
        { "into a sub-folder", "T.DBF\tsub/T.DBF\nEND\n", true },
        { "target outside", "T.SMT\t../otra/T.SMT\nEND\n", true },
        { "the parent itself", "..\t\nEND\n", true },
        { "a backslash", "..\\otra\\V.DBF\t\nEND\n", true },
        { "a NUL", QByteArray("T.DBF\t#OLD_1.DBF\n..") + '\0' + "x\t\nEND\n", true },
        { "a removal after the renames", "T.DBF\t#OLD_1.DBF\nEND\nRENAMED\n../otra/V.DBF\t\nEND\nRENAMED\n", true },
        { "absolute path elsewhere", "%O/V.DBF\t\nEND\n", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/datos";
        const QString other = dir.path() + "/otra";
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(other));
        const QString dbf = folder + "/T.DBF";
        makeTable(dbf, "PROPIO", "m");
        makeTable(other + "/V.DBF", "AJENO", "m");
        QByteArray journal = c.journal;
        journal.replace("%O", QFile::encodeName(other));
        writeFile(SwapJournal::pathFor(dbf), journal);
        const auto ours = folderFiles(folder);
        const auto theirs = folderFiles(other);
        Table t;
        if (c.refused) {
            try {
                t.open(dbf, { false, false, {} });
                ADD_FAILURE() << "the journal was played";
            } catch (const talvex::EMessageAbort& e) {
                EXPECT_TRUE(e.message().contains(dbf)) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("fuera de su carpeta")) << e.message().toStdString();
            }
            EXPECT_EQ(folderFiles(folder), ours);
        } else {
            t.open(dbf, { false, false, {} });
            EXPECT_FALSE(QFile::exists(SwapJournal::pathFor(dbf)));
        }
        EXPECT_EQ(folderFiles(other), theirs);
    }
}

// A journal that is not this folder's own swap (a hard link to another
// folder's journal whose writer died, or one copied without the new files
// it brings in) moves nothing aside here: the table stays, the open is
// refused with a message naming it, and the owner's open still finishes its
// own swap.
TEST(SwapJournal, AJournalWhoseNewFilesAreNotHereMovesNothingAside)
{
    for (const bool hardLink : { true, false }) {
        SCOPED_TRACE(hardLink ? "a hard link to the other folder's journal" : "a copy without the new files");
        QTemporaryDir dir;
        const QString owner = dir.path() + "/propia";
        const QString stray = dir.path() + "/otra";
        ASSERT_TRUE(QDir().mkpath(owner) && QDir().mkpath(stray));
        const QString dbf = owner + "/T.DBF";
        makeTable(dbf, "VIEJO", "memo viejo");
        makeTable(owner + "/#NEW_1.DBF", "NUEVO", "memo nuevo");
        const QString strayDbf = stray + "/T.DBF";
        makeTable(strayDbf, "AJENO", "memo ajeno");
        const std::vector<SwapJournal::Step> steps {
            { dbf, owner + "/#OLD_1.DBF" },
            { owner + "/T.SMT", owner + "/#OLD_1.SMT" },
            { owner + "/#NEW_1.DBF", dbf },
            { owner + "/#NEW_1.SMT", owner + "/T.SMT" },
            { owner + "/#OLD_1.DBF", {} },
            { owner + "/#OLD_1.SMT", {} },
        };
        ChildProcess child([&](const ChildProcess::Channel&) {
            SwapJournal j;
            j.begin(dbf, steps);
            std::rename(QFile::encodeName(steps[0].from).constData(), QFile::encodeName(steps[0].to).constData());
            ::_exit(0); // killed after the data file went aside
            return 0;
        });
        ASSERT_EQ(child.wait(), 0);
        const QString strayJournal = SwapJournal::pathFor(strayDbf);
        if (hardLink)
            ASSERT_EQ(::link(QFile::encodeName(SwapJournal::pathFor(dbf)).constData(),
                             QFile::encodeName(strayJournal).constData()),
                      0);
        else
            writeFile(strayJournal, ReadFile(SwapJournal::pathFor(dbf)));
        const auto before = folderFiles(stray);
        Table t;
        try {
            t.open(strayDbf, { false, false, {} });
            ADD_FAILURE() << "the journal was played";
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_TRUE(e.message().contains(strayDbf) && e.message().contains("no se ha aplicado"))
                << e.message().toStdString();
        }
        EXPECT_EQ(folderFiles(stray), before);

        Table own;
        own.open(dbf, { false, false, {} });
        own.go(1);
        EXPECT_EQ(own.getString("CODIGO").trimmed(), "NUEVO");
        EXPECT_EQ(own.getMemo(1), "memo nuevo");
        own.close();
        EXPECT_EQ(QDir(owner).entryList(QDir::Files), QStringList({ "T.DBF", "T.SMT" }));
        EXPECT_EQ(folderFiles(stray), before);
    }
}
