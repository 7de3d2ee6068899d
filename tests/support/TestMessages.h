#pragma once
// What a program exception says, for tests of refusals.
#include "platform/base/Exceptions.h"

#include <QString>
#include <functional>

namespace talvex_test {

// The message of the program exception f raises; empty when it raises none
// or the silent abort.
inline QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const talvex::Exception& e) {
        return e.message();
    }
    return {};
}

// The same, with "<silent>" for the silent abort.
inline QString MessageOrSilent(const std::function<void()>& f)
{
    try {
        f();
    } catch (const talvex::Exception& e) {
        return e.message().isEmpty() ? QStringLiteral("<silent>") : e.message();
    }
    return {};
}

} // namespace talvex_test
