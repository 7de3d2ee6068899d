#pragma once
// Helpers shared by the table engine tests: reference table paths, JSON dumps,
// temporary copies.
#include "TestFixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>

namespace xbase_test {

using talvex_test::ReadFile;

// A file or folder of the reference tables (tests/fixtures/xbase/oracle).
inline QString oracleDir(const QString& sub)
{
    return talvex_test::Fixture(QStringLiteral("xbase/oracle/") + sub);
}

inline QJsonObject loadJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Copies the files of a reference folder (DBF/SMT/NSX) into dir.
inline void copyTable(const QString& sub, const QString& dir)
{
    talvex_test::CopyFixtureFiles(QStringLiteral("xbase/oracle/") + sub, dir, { "*.DBF", "*.SMT", "*.NSX" });
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

} // namespace xbase_test
