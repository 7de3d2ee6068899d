#pragma once
// Helpers shared by the dataset tests.
#include "platform/base/Exceptions.h"

#include <QString>
#include <functional>

namespace db_test {

// The message of the program exception f raises (empty for none or a silent abort).
inline QString messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const talvex::Exception& e) {
        return e.message();
    }
    return {};
}

// The same, with "<silent>" for a silent abort.
inline QString messageOrSilent(const std::function<void()>& f)
{
    try {
        f();
    } catch (const talvex::Exception& e) {
        return e.message().isEmpty() ? QStringLiteral("<silent>") : e.message();
    }
    return {};
}

} // namespace db_test
