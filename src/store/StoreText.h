#pragma once
// Small text helpers shared by the data store's modules.
#include <QString>

namespace store_text {

inline const QString kCrLf = QStringLiteral("\r\n");

// Text made only of the digits 0-9 (and not empty).
inline bool todoDigitos(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace store_text
