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
    // 10^decimals by products, each exact (to 10^27) in every rounding mode,
    // where powl may miss by its last bit in a directed mode.
    long double p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    const long double y = x * p;
    const long double f = std::floor(y);
    if (y - f == 0.5L) {
        // The product was rounded onto the half (x has more significant bits
        // than are left beside 10^decimals's from the 5th decimal on, or is
        // no double): the side the exact product lies on decides, and only a
        // product that is the half exactly goes to the even figure.
        const long double error = std::fma(x, p, -y); // x·p − y, exact
        if (error != 0)
            return (error > 0 ? f + 1 : f) / p;
    }
    // Off the half, the product's rounding cannot move it across the half.
    return HalfEven(y) / p;
}

} // namespace talvex::Rounding
