/*
 * Runs isNameInFolder over names that are plain files and names that could lead elsewhere or carry
 * control characters.
 */
#include "platform/base/FileNames.h"

#include <gtest/gtest.h>

using namespace talvex;

// What a journal may name: a file of its own folder, by name alone.
TEST(FileNames, OnlyANameWithinOneFolder)
{
    // "..x" is accepted because only the exact names "." and ".." mean folders. Backslashes are
    // refused like slashes, and ".." followed by a NUL is refused because a C string would end
    // there and read as "..".
    const struct {
        QString name;
        bool inFolder;
    } cases[] = {
        {QStringLiteral("CLIENTES.DBF"), true},   {QStringLiteral("#OLD_A1B2C3D4.SMT"), true},
        {QStringLiteral("Año ñ.dbf"), true},       {QStringLiteral("..x"), true},
        {QString(), false},                        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},             {QStringLiteral("../T.DBF"), false},
        {QStringLiteral("sub/T.DBF"), false},      {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("..\\T.DBF"), false},      {QStringLiteral("T.DBF\n"), false},
        {QStringLiteral("..") + QChar(0) + QStringLiteral("x"), false},
        {QStringLiteral("T") + QChar(0x7F), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNameInFolder(c.name), c.inFolder) << c.name.toStdString();
}
