#pragma once
// Readable QString values in test failure messages.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A QString as a std::string, for comparisons that print well.
inline std::string s(const QString& q) { return q.toStdString(); }
