/*
 * Ends a routine by throwing one of three exception types, and each conditional form returns
 * normally when its condition is false. The unconditional forms never return, so callers need no
 * code after them.
 */
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"

namespace General {

void AbortSilent()
{
    throw talvex::EAbort();
}

void AbortIf(bool condition)
{
    if (condition)
        AbortSilent();
}

void AbortMsg(const QString& message)
{
    // AbortSilent throws, so the message exception is reached only when there is text to show.
    if (Str_IsBlank(message))
        AbortSilent();
    throw talvex::EMessageAbort(message);
}

void AbortMsgIf(bool condition, const QString& message)
{
    if (condition)
        AbortMsg(message);
}

void RaiseParamError(const QString& routineName, const QString& parameters)
{
    throw talvex::EParamError(routineName, parameters);
}

void RaiseParamErrorIf(bool condition, const QString& routineName, const QString& parameters)
{
    if (condition)
        RaiseParamError(routineName, parameters);
}

} // namespace General
