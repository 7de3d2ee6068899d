/*
 * Checks the file helpers against real files in a temporary folder: existence, attributes,
 * creation, deletion, moving, copying, and random or temporary names. Each test gets its own
 * folder from the fixture, fills it with small files, calls a helper and then inspects the disk
 * through Qt or through another helper. Failures are reported by return value: false, -1 or an
 * empty name.
 */
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Paths.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace General;

namespace {

// Gives each test a fresh folder, which QTemporaryDir removes when the fixture is destroyed.
class GeneralFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The trailing slash lets tests build a path by appending a bare name to dir.
        dir = tmp.path() + "/";
    }
    // Replaces any earlier content. A failed ASSERT here leaves this helper but not the calling
    // test, which goes on with the failure recorded.
    void write(const QString& name, const QByteArray& data)
    {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QByteArray read(const QString& name)
    {
        QFile f(dir + name);
        // The marker tells a file that cannot be opened from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void makeReadOnly(const QString& path)
    {
        ::chmod(QFile::encodeName(path).constData(), 0444);
    }
    QTemporaryDir tmp;
    QString dir;
};

} // namespace

TEST_F(GeneralFiles, ExpandAndExists)
{
    EXPECT_EQ(File_Expand("  "), "");
    EXPECT_EQ(File_Expand(dir + "a/../b.txt"), dir + "b.txt");
    EXPECT_TRUE(File_Expand("rel.txt").startsWith(QDir::currentPath() + "/"));
    QDir().mkpath(dir + "Carpeta");
    write("uno.dbf", "x");
    EXPECT_TRUE(File_Exists(dir + "Carpeta"));
    EXPECT_TRUE(File_Exists(dir + "Carp*"));
    EXPECT_TRUE(File_Exists(dir + "*.DBF"));
    EXPECT_TRUE(File_Exists(dir + "UNO.DBF")); // stored case
    EXPECT_TRUE(File_Exists(dir + "uno.dbf   ")); // padding of a fixed-width field
    EXPECT_FALSE(File_Exists(dir + "*.txt"));
    EXPECT_FALSE(File_Exists(dir + "dos.dbf"));
    EXPECT_FALSE(File_Exists(""));
}

TEST_F(GeneralFiles, CanCreateEmptiesAnExistingFile)
{
    write("a.txt", "contenido");
    // The check works by really opening the file for writing, so asking about an existing file
    // destroys its content, and asking about a new one leaves it on disk.
    EXPECT_TRUE(File_CanCreate(dir + "a.txt"));
    EXPECT_EQ(File_Size(dir + "a.txt"), 0);
    EXPECT_TRUE(File_CanCreate(dir + "nuevo.txt"));
    EXPECT_TRUE(QFile::exists(dir + "nuevo.txt"));
    EXPECT_FALSE(File_CanCreate(dir + "no/existe/x.txt"));
    EXPECT_FALSE(File_CanCreate(dir));
}

TEST_F(GeneralFiles, DeleteReadOnlyAndMasks)
{
    write("ro.txt", "x");
    makeReadOnly(dir + "ro.txt");
    EXPECT_TRUE(File_Delete(dir + "ro.txt"));
    EXPECT_FALSE(QFile::exists(dir + "ro.txt"));
    EXPECT_FALSE(File_Delete(dir + "ro.txt"));
    // The folder is named like a file so that both the plain deletion and the *.tmp mask below
    // have to recognise and refuse it.
    QDir().mkpath(dir + "sub.tmp");
    EXPECT_FALSE(File_Delete(dir + "sub.tmp"));

    write("TMP_1.DBF", "");
    write("TMP_2.SMT", "");
    write("otro.DBF", "");
    EXPECT_TRUE(File_DeleteMask(dir + "TMP_*.*"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"otro.DBF"});
    EXPECT_FALSE(File_DeleteMask(dir + "TMP_*.*")); // nothing left to match
    EXPECT_FALSE(File_DeleteMask(dir + "*.tmp"));   // folders are not deleted
    EXPECT_TRUE(QFileInfo(dir + "sub.tmp").isDir());
}

TEST_F(GeneralFiles, Attributes)
{
    write("ro.txt", "x");
    write(".oculto", "x");
    makeReadOnly(dir + "ro.txt");
    EXPECT_TRUE(File_HasAttr(dir + "ro.txt", faReadOnly));
    // All the attributes asked for must be present; the file is read-only but not hidden.
    EXPECT_FALSE(File_HasAttr(dir + "ro.txt", faReadOnly | faHidden));
    EXPECT_TRUE(File_HasAttr(dir + ".oculto", faHidden));
    EXPECT_TRUE(File_HasAttr(tmp.path(), faDirectory));
    // With no attributes to test, the answer is simply whether the file exists.
    EXPECT_TRUE(File_HasAttr(dir + "ro.txt", 0));
    EXPECT_FALSE(File_HasAttr(dir + "falta", 0));
    EXPECT_TRUE(File_ClearReadOnly(dir + "ro.txt"));
    EXPECT_FALSE(File_HasAttr(dir + "ro.txt", faReadOnly));
    EXPECT_FALSE(File_ClearReadOnly(dir + "falta"));
}

TEST_F(GeneralFiles, MoveNeverReplaces)
{
    write("a.txt", "A");
    write("b.txt", "B");
    // The target exists, so the move is refused and b.txt must keep its own content.
    EXPECT_FALSE(File_Move(dir + "a.txt", dir + "b.txt"));
    EXPECT_EQ(read("b.txt"), "B");
    EXPECT_TRUE(File_Move(dir + "a.txt", dir + "c.txt"));
    EXPECT_EQ(read("c.txt"), "A");
    EXPECT_FALSE(QFile::exists(dir + "a.txt"));
    EXPECT_FALSE(File_Move("", dir + "d.txt"));
    EXPECT_FALSE(File_Move(dir + "c.txt", " "));
    EXPECT_FALSE(File_Move(dir + "falta.txt", dir + "d.txt"));
}

TEST_F(GeneralFiles, CopyIntoFolderAndOverFiles)
{
    write("src.dat", "datos");
    // Three days back, so a copy that was stamped with the current time could not pass the date
    // comparison.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        // The inner block closes the file before it is copied.
        QFile f(dir + "src.dat");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QDir().mkpath(dir + "Copia");
    // The target is a folder, so the copy goes inside it under the source's name.
    EXPECT_TRUE(File_Copy(dir + "src.dat", dir + "Copia"));
    EXPECT_EQ(read("Copia/src.dat"), "datos");
    // Dates count in days, so 1.0 / 86400 allows a difference of one second.
    EXPECT_NEAR(File_DateTime(dir + "Copia/src.dat"), File_DateTime(dir + "src.dat"), 1.0 / 86400);
    EXPECT_NEAR(File_DateTime(dir + "src.dat"), DateTime_FromQDateTime(old), 1.0 / 86400);

    // The old content is longer than the new; leftovers would show if the target were not cut to
    // size.
    write("dst.dat", "viejo contenido largo");
    EXPECT_TRUE(File_Copy(dir + "src.dat", dir + "dst.dat"));
    EXPECT_EQ(read("dst.dat"), "datos");

    makeReadOnly(dir + "dst.dat");
    // The source changes so that a copy wrongly made over the read-only target would be noticed.
    write("src.dat", "nuevo");
    EXPECT_FALSE(File_Copy(dir + "src.dat", dir + "dst.dat"));
    EXPECT_EQ(read("dst.dat"), "datos");

    EXPECT_FALSE(File_Copy(dir + "falta", dir + "x"));
    EXPECT_FALSE(File_Copy(dir + "src.dat", ""));
    EXPECT_FALSE(File_Copy(dir + "Copia", dir + "x")); // folders are not copied
    // Nothing half-written is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{"dst.dat", "src.dat"}));
}

TEST_F(GeneralFiles, SizeAndDate)
{
    write("a.bin", QByteArray(1234, 'x'));
    EXPECT_EQ(File_Size(dir + "a.bin"), 1234);
    EXPECT_EQ(File_Size(dir + "falta"), -1);
    EXPECT_EQ(File_Size(" "), -1);
    EXPECT_EQ(File_DateTime(dir + "falta"), -1);
    // 0.01 of a day is a little over 14 minutes, ample for a slow run.
    EXPECT_NEAR(File_DateTime(dir + "a.bin"), DateTime_FromQDateTime(QDateTime::currentDateTime()), 0.01);
}

TEST_F(GeneralFiles, RandomNames)
{
    static const QRegularExpression kName("^[0-9A-Z]{8}$");
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString n = File_RandomName8();
        EXPECT_TRUE(kName.match(n).hasMatch()) << n.toStdString();
        seen.insert(n);
    }
    // With 36 to the power of 8 possible names, a repeat among 50 points to a poor generator
    // rather than bad luck.
    EXPECT_EQ(seen.size(), 50);
}

TEST_F(GeneralFiles, TempNamesAreCreatedAtomicallyAndUnique)
{
    static const QRegularExpression kName("/#TMP_[0-9A-Z]{8}\\.DBF$");
    EXPECT_EQ(File_TempName(dir + "no_existe", ".DBF", "TMP_", true), "");
    // A prefix that would lead out of the folder is refused with an empty name.
    EXPECT_EQ(File_TempName(dir, ".DBF", "../", true), "");

    // Several threads racing in one folder never get the same name.
    constexpr int kThreads = 4, kEach = 50;
    // Sized beforehand, with one list per thread, so the threads share no list and need no lock.
    std::vector<QStringList> names(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                names[t].append(File_TempName(dir, ".DBF", "#TMP_", true));
        });
    // The lists may be read only once every thread has finished.
    for (auto& th : threads)
        th.join();
    QSet<QString> all;
    for (const QStringList& list : names)
        for (const QString& n : list) {
            EXPECT_TRUE(kName.match(n).hasMatch()) << n.toStdString();
            EXPECT_TRUE(n.startsWith(dir));
            // Size 0 also proves that the file was created, since a missing one gives -1.
            EXPECT_EQ(File_Size(n), 0);
            all.insert(n);
        }
    // A set drops duplicates, so 4 * 50 = 200 entries means that no name was handed out twice.
    EXPECT_EQ(all.size(), kThreads * kEach);
    EXPECT_TRUE(File_HasAttr(*all.begin(), 0));

    // With false as the last argument the name is only proposed, and no file is made.
    const QString free = File_TempName(dir, ".BMP", "TMP", false);
    EXPECT_FALSE(free.isEmpty());
    EXPECT_FALSE(QFile::exists(free));
}
