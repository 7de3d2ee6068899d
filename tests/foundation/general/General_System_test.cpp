/*
 * Checks how General reports version data, launches programs and releases memory. The version
 * tests compare this executable's answers with the Version_ functions, then ask about files that
 * carry no version. The launch tests run a real script and wait for the file it leaves behind.
 */
#include "foundation/general/General_System.h"
#include "platform/base/Exceptions.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace General;

TEST(GeneralSystem, OwnVersion)
{
    // The minor number counts in hundredths: major 3 and minor 7 would give 3.07, and the text
    // form pads to two digits to match.
    const double expected = Version_Major() + Version_Minor() / 100.0;
    EXPECT_DOUBLE_EQ(File_VersionNumber(), expected);
    EXPECT_DOUBLE_EQ(File_VersionNumber("/proc/self/exe"), expected);
    EXPECT_EQ(File_VersionText(), QStringLiteral("%1.%2").arg(Version_Major()).arg(Version_Minor(), 2, 10, QLatin1Char('0')));
    EXPECT_TRUE(File_VersionInfoValue("", "InternalName").startsWith("TALVEX " + File_VersionText()));
    // A key in lower case is found too; an unknown one gives an empty text instead of an
    // exception.
    EXPECT_EQ(File_VersionInfoValue("", "productname"), "TALVEX");
    EXPECT_EQ(File_VersionInfoValue("", "NoSuchKey"), "");
}

TEST(GeneralSystem, OtherFilesHaveNoVersion)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/otro.exe";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An existing file of zero bytes and a missing one give the same -1, so callers cannot tell
    // them apart by it.
    EXPECT_EQ(File_VersionNumber(file), -1);
    EXPECT_EQ(File_VersionNumber(tmp.path() + "/falta.exe"), -1);
    EXPECT_EQ(File_VersionText(file), "");
    EXPECT_EQ(File_VersionInfoValue(file, "InternalName"), "");
}

TEST(GeneralSystem, ExecuteStartsProgramsWithoutAShell)
{
    QTemporaryDir tmp;
    const QString script = tmp.path() + "/eco.sh";
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Renaming a finished file makes salida.txt appear complete, so the polling below cannot
        // read half of it. The "|" after each argument shows where it ended.
        f.write("#!/bin/sh\nprintf '%s|' \"$@\" > salida.tmp\nmv salida.tmp salida.txt\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    File_Execute(script, "uno \"dos tres\" ;touch_x $(id)");
    const QString out = tmp.path() + "/salida.txt"; // written in the script's own folder
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(out) && timer.elapsed() < 5000)
        QThread::msleep(10);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The quotes group "dos tres" and vanish, while ";" and "$(id)" arrive as plain characters.
    EXPECT_EQ(f.readAll(), "uno|dos tres|;touch_x|$(id)|");
}

TEST(GeneralSystem, ExecuteReportsFailure)
{
    try {
        File_Execute("/no/existe/programa", "");
        FAIL();
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), "Error al ejecutar \"/no/existe/programa\"");
    }
    EXPECT_THROW(File_Execute("  ", ""), talvex::EMessageAbort);
}

TEST(GeneralSystem, MemFree)
{
    char* block = static_cast<char*>(std::malloc(16));
    Mem_Free(block);
    EXPECT_EQ(block, nullptr);
    // The first call nulled the caller's pointer, so a repeated release must be harmless.
    Mem_Free(block);
    EXPECT_EQ(block, nullptr);
}
