/*
 * Asks glibc to release free heap memory; does nothing elsewhere.
 */
#include "platform/base/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace talvex {

void returnFreeMemory() noexcept
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace talvex
