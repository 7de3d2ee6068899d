#pragma once
// Small helpers shared by the file-format tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "General_TestPrint.h"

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

} // namespace talvex::test
