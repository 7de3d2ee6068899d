#pragma once
// The rounding of the platform's scaling of control trees (the common
// routines round ties to even; this one rounds them away from zero).
#include <cstdint>

namespace talvex::controls_math {

// a * b / c rounded half away from zero: the rounding of the platform's
// scaling of control trees.
inline int MulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        return 0;
    const std::int64_t n = a * b;
    const bool negative = (n < 0) != (c < 0);
    const std::int64_t an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
    const std::int64_t q = (2 * an + ac) / (2 * ac);
    return static_cast<int>(negative ? -q : q);
}

} // namespace talvex::controls_math
