#pragma once
// Integer helpers of the layout arithmetic (the controls keep their own so
// that they do not depend on the order the foundation routines land in).
#include <cstdint>
#include <cstdlib>

namespace talvex::controls_math {

// a * b / c rounded to the nearest integer, ties to even.
inline int MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        return 0;
    std::int64_t n = a * b;
    if (c < 0) {
        n = -n;
        c = -c;
    }
    std::int64_t q = n / c;
    std::int64_t r = n % c;
    if (r < 0) {
        r += c;
        --q;
    }
    if (2 * r > c || (2 * r == c && (q & 1)))
        ++q;
    return static_cast<int>(q);
}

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

// a and b differ by no more than pct percent of a.
inline bool NearlyEqual(int a, int b, int pct)
{
    return std::llabs(std::int64_t(a) - b) * 100 <= std::llabs(std::int64_t(a)) * pct;
}

} // namespace talvex::controls_math
