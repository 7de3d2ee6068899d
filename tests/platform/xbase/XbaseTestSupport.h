#pragma once
// Helpers shared by the table engine tests: reference table paths, JSON dumps,
// temporary copies.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>

namespace xbase_test {

// Reference tables written by another engine of the family, with their dumps.
inline QString oracleDir(const QString& sub)
{
    return QStringLiteral(TALVEX_SOURCE_DIR "/tests/fixtures/xbase/reference/") + sub;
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
    const QDir src(oracleDir(sub));
    for (const QString& name : src.entryList({ "*.DBF", "*.SMT", "*.NSX" }, QDir::Files)) {
        QFile::copy(src.filePath(name), dir + "/" + name);
        QFile::setPermissions(dir + "/" + name, QFile::ReadOwner | QFile::WriteOwner);
    }
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

} // namespace xbase_test
