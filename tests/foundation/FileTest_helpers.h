#pragma once
// Small helpers shared by the file-format tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "TestPrint.h"
#include "TestFixtures.h"
#include "foundation/formatos/FileBinary_Values.h"

namespace talvex::test {

// "FE FF" style, upper case, one blank between bytes.
inline QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

inline QByteArray unhex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A file of tests/fixtures/files.
inline QString fixture(const char* name)
{
    return talvex_test::Fixture(QStringLiteral("files/") + QLatin1String(name));
}

inline General::TDateTime date(int y, int m, int d)
{
    General::TDateTime v = 0;
    FileValues::EncodeDate(y, m, d, v);
    return v;
}

} // namespace talvex::test
