/*
 * Checks how stored Windows paths become Linux ones and how folders are joined, split, created and
 * listed. The GeneralPaths fixture points the drive, share and program folders into a temporary
 * directory before each test, so a path such as C:\Datos lands there and not on the real disk. The
 * tests then compare path texts or create files and look at the result. The wildcard test needs no
 * disk and does without the fixture.
 */
#include "foundation/general/General_Paths.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace General;

namespace {

class GeneralPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        Path_SetRoots(root + "/drives", root + "/shares");
        Folder_SetExe(root + "/Prog");
    }
    // The roots and the program folder outlive the fixture object, so they are cleared here;
    // otherwise they would still point into a temporary directory that is about to be removed.
    void TearDown() override
    {
        Path_SetRoots({}, {});
        Folder_SetExe({});
    }
    // Creates an empty file and any missing folders above it. A failed ASSERT in here leaves only
    // this helper, and the calling test goes on.
    void touch(const QString& rel)
    {
        QDir().mkpath(QFileInfo(root + "/" + rel).path());
        QFile f(root + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir tmp;
    QString root;
};

} // namespace

TEST_F(GeneralPaths, StoredPathsMapToLinux)
{
    // No file exists yet, so names keep their stored case and only the drive letter is lowered. A
    // leading single backslash becomes the Linux root, and a relative path stays relative.
    struct Case {
        QString stored;
        QString expected;
    } cases[] = {
        {"", ""},
        {"C:\\Datos\\A.DBF", root + "/drives/c/Datos/A.DBF"},
        {"d:", root + "/drives/d"},
        {"C:\\", root + "/drives/c/"},
        {"\\\\SRV\\Datos\\F.bmp", root + "/shares/SRV/Datos/F.bmp"},
        {"\\Img", "/Img"},
        {"Listados\\Fact.rtm", "Listados/Fact.rtm"},
        {"/home/x/y", "/home/x/y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Path_FromStored(c.stored), c.expected) << c.stored.toStdString();
}

TEST_F(GeneralPaths, StoredCaseFindsTheFileOnDisk)
{
    // Linux tells upper from lower case, so the differing case of folders and file has to be
    // matched against the real names on disk.
    touch("drives/c/Talvex/Fotos/Perfil.BMP");
    EXPECT_EQ(Path_FromStored("C:\\TALVEX\\fotos\\perfil.bmp"), root + "/drives/c/Talvex/Fotos/Perfil.BMP");
    // A file still to be made keeps the stored name inside the folder found.
    EXPECT_EQ(Path_FromStored("C:\\TALVEX\\FOTOS\\Nuevo.bmp"), root + "/drives/c/Talvex/Fotos/Nuevo.bmp");
}

TEST_F(GeneralPaths, FolderTexts)
{
    EXPECT_EQ(Folder_AddBackslash("C:\\Datos"), "C:\\Datos\\");
    EXPECT_EQ(Folder_AddBackslash("C:\\Datos\\"), "C:\\Datos\\");
    // The separator added follows the style of the path, and outer spaces go first. A blank text
    // stays empty, since a lone separator would mean the root.
    EXPECT_EQ(Folder_AddBackslash(" /srv/datos "), "/srv/datos/");
    EXPECT_EQ(Folder_AddBackslash("   "), "");
    EXPECT_EQ(Folder_RemoveBackslash("C:\\Datos\\"), "C:\\Datos");
    EXPECT_EQ(Folder_RemoveBackslash("/srv/datos/"), "/srv/datos");
    // The root keeps its slash, because without it the path would be empty.
    EXPECT_EQ(Folder_RemoveBackslash("/"), "/");

    // For a network path the server and the share together act as the drive. The rest ends in a
    // separator, except for a bare "C:", which has no rest at all.
    struct Split {
        const char* path;
        const char* drive;
        const char* rest;
    } splits[] = {
        {"C:\\Prog\\Sub", "C:", "\\Prog\\Sub\\"},
        {"C:", "C:", ""},
        {"\\\\srv\\share\\x", "\\\\srv\\share", "\\x\\"},
        {"/home/u", "", "/home/u/"},
    };
    for (const Split& s : splits) {
        QString drive = "stale", rest = "stale";
        Folder_SplitDrive(s.path, drive, rest);
        EXPECT_EQ(drive, s.drive) << s.path;
        EXPECT_EQ(rest, s.rest) << s.path;
    }
}

TEST_F(GeneralPaths, ResolveAgainstBaseAndProgramFolder)
{
    const QString prog = root + "/Prog/";
    EXPECT_EQ(Folder_Exe(), prog);
    // A relative base is itself taken from the program folder, so "Img" with "Datos" gives
    // Prog/Datos/Img/. A path with a drive or a leading backslash ignores the base.
    struct Case {
        const char* path;
        const char* base;
        QString expected;
    } cases[] = {
        {"Img", "Datos", prog + "Datos/Img/"},
        {".\\Img", "", prog + "Img/"},
        {"", "", prog},
        {"", "Datos\\", prog + "Datos/"},
        {"\\Img", "Datos", "/Img/"},
        {"D:\\Fotos", "Datos", root + "/drives/d/Fotos/"},
        {"Img", "\\\\srv\\share", root + "/shares/srv/share/Img/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Folder_Resolve(c.path, c.base), c.expected) << c.path << " | " << c.base;
}

TEST_F(GeneralPaths, ExistsAndForce)
{
    EXPECT_FALSE(Folder_Exists("  "));
    EXPECT_FALSE(Folder_Force(""));
    EXPECT_FALSE(Folder_Exists(root + "/a/b/c"));
    EXPECT_TRUE(Folder_Force(" " + root + "/a/b/c "));
    EXPECT_TRUE(Folder_Exists(root + "/a/b/c/"));
    EXPECT_TRUE(Folder_Force("C:\\Talvex\\Temp"));
    EXPECT_TRUE(QFileInfo(root + "/drives/c/Talvex/Temp").isDir());
    touch("file");
    // A plain file already has that name, so no folder can be made there and the call must report
    // failure.
    EXPECT_FALSE(Folder_Force(root + "/file"));
}

TEST_F(GeneralPaths, ListFilesSkipsFoldersAndSpecialFiles)
{
    touch("L/a.dbf");
    touch("L/B.DBF");
    touch("L/.oculto.dbf");
    touch("L/nota.txt");
    touch("L/r.dbf");
    ::chmod(QFile::encodeName(root + "/L/r.dbf").constData(), 0444);
    // This folder and the pipe after it have names that fit the mask, so only their type can keep
    // them off the list. The read-only file above must still appear.
    QDir().mkpath(root + "/L/sub.dbf");
    ::mkfifo(QFile::encodeName(root + "/L/tubo.dbf").constData(), 0600);

    QStringList files = {"stale"};
    Folder_ListFiles(root + "/L", files, false, false, "*.dbf");
    // Capitals sort before small letters, so B comes ahead of a. The mask itself ignores case and
    // accepts "B.DBF".
    EXPECT_EQ(files, (QStringList{"B.DBF", "a.dbf", "r.dbf"}));
    Folder_ListFiles(root + "/L", files, true, true, "*.*");
    EXPECT_EQ(files, (QStringList{".oculto.dbf", "B.DBF", "a.dbf", "nota.txt", "r.dbf"}));
    // A blank folder name has to empty the list left by the previous call.
    Folder_ListFiles(" ", files, true, true, "*");
    EXPECT_TRUE(files.isEmpty());
}

TEST(GeneralPathMasks, Wildcards)
{
    // "*.*" also accepts a name without a point, as in Windows. Each "?" stands for exactly one
    // character, so "TMP_1" does not fill four of them. The mask has to cover the whole name,
    // which rules out "x.dbf.bak".
    struct Case {
        const char* name;
        const char* mask;
        bool expected;
    } cases[] = {
        {"A.DBF", "*.dbf", true}, {"ADBF", "*.*", true},      {"TMP_1.DBF", "TMP_????.DBF", false},
        {"TMP_1234.DBF", "TMP_????.DBF", true}, {"abc", "a*c*", true}, {"abx", "a*c", false},
        {"x.dbf.bak", "*.dbf", false},          {"", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Path_MatchMask(c.name, c.mask), c.expected) << c.name << " ~ " << c.mask;
}
