#pragma once
// The test data: everything a test reads lives in tests/fixtures/, so that a
// checkout alone runs the suite.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace talvex_test {

// Absolute path of a file or folder under tests/fixtures/.
inline QString Fixture(const QString& relative)
{
    return QStringLiteral(TALVEX_SOURCE_DIR "/tests/fixtures/") + relative;
}

// The whole file; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies the files of a fixture folder that match the name filters into dir,
// writable by the owner (tests that write work on copies). The names copied.
inline QStringList CopyFixtureFiles(const QString& folder, const QString& dir, const QStringList& filters)
{
    const QDir src(Fixture(folder));
    QStringList copied;
    for (const QString& name : src.entryList(filters, QDir::Files)) {
        const QString target = QDir(dir).filePath(name);
        QFile::remove(target);
        if (QFile::copy(src.filePath(name), target)) {
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            copied << name;
        }
    }
    return copied;
}

} // namespace talvex_test
