/*
 * Builds the texts of the exceptions, falling back to a fixed one for silent aborts.
 */
#include "platform/base/Exceptions.h"

namespace talvex {

const char* Exception::what() const noexcept
{
    // The returned pointer points into the cache, which must live on with the exception.
    if (whatCache_.isEmpty())
        whatCache_ = isSilent() ? QByteArray("silent abort") : message().toUtf8();
    return whatCache_.constData();
}

EParamError::EParamError(const QString& routine, const QString& parameters)
    : EMessageAbort(QStringLiteral("Error en parámetros de \"") + routine +
                    QStringLiteral("\". Parámetros: ") + parameters)
{
}

} // namespace talvex
