/*
 * Hands out by reference one settings object, built on first use.
 */
#include "platform/xbase/Environment.h"

namespace xbase {

Environment& Environment::global()
{
    static Environment env;
    return env;
}

} // namespace xbase
