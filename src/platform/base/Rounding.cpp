#include "platform/base/Rounding.h"

#include <cmath>

namespace talvex::Rounding {

long double HalfEven(long double x)
{
    // The fraction x - floor(x) is exact: nothing here depends on the mode.
    const long double f = std::floor(x);
    const long double diff = x - f;
    if (diff > 0.5L)
        return f + 1;
    if (diff < 0.5L)
        return f;
    return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

long double HalfEven(long double x, int decimals)
{
    if (decimals <= 0)
        return HalfEven(x);
    const long double p = std::pow(10.0L, decimals);
    return HalfEven(x * p) / p;
}

} // namespace talvex::Rounding
