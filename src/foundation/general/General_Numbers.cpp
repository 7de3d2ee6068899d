/*
 * Rounds, clamps, divides and compares int and floating-point values without shared state.
 * Rounding is worked out in long double, and results headed for an integer type are clamped before
 * the cast, because casting an out-of-range floating value is undefined. The ordering tests and
 * Float_IsWhole rest on Float_Equal, so a change to its tolerance moves them all.
 */
#include "foundation/general/General_Numbers.h"
#include "platform/base/Rounding.h"

#include <cmath>
#include <limits>

namespace General {

namespace {

long double roundHalfEven(long double x)
{
    return talvex::Rounding::HalfEven(x);
}

long double powerOfTen(int decimals)
{
    return std::pow(10.0L, decimals);
}

// A scaled value within this distance of a whole number is taken as that
// number before rounding toward +infinity: the binary form of 1.1 must not
// round up to 1.11.
long double snapToWhole(long double y, long double relative)
{
    const long double r = roundHalfEven(y);
    // The margin is relative above 1 and does not shrink below it, so values near zero can snap as
    // well.
    const long double tol = relative * std::max(1.0L, std::fabs(y));
    return std::fabs(y - r) <= tol ? r : y;
}

// Dividend / Divisor as a whole number: Modo -1 toward -infinity, 0 toward
// zero, 1 toward +infinity.
int divEntero(double a, double b, int Modo)
{
    if (b == 0 || !std::isfinite(a) || !std::isfinite(b))
        return 0;
    long double q;
    // Scaling turns 7 / 0.7 into 7000000 / 700000, which leaves no remainder and gives 10 in all
    // three modes.
    constexpr long double kEscala = 1e6L;
    // Kept under 2^63 (about 9.22e18), so the casts and sign changes on std::int64_t cannot
    // overflow.
    constexpr long double kExacto = 9e18L;
    const long double sa = roundHalfEven(a * kEscala), sb = roundHalfEven(b * kEscala);
    // A divisor under half a millionth scales to 0 and takes the floating branch, as do values too
    // large to scale.
    if (std::fabs(sa) < kExacto && std::fabs(sb) < kExacto && sb != 0) {
        // Both as whole millionths: the division of integers is exact.
        std::int64_t n = static_cast<std::int64_t>(sa), d = static_cast<std::int64_t>(sb);
        // With a positive divisor the sign of n is the sign of the quotient, which the corrections
        // below test.
        if (d < 0) {
            n = -n;
            d = -d;
        }
        // Integer division truncates, so each sign needs a step in one mode: -7 / 2 gives -3 with
        // a remainder, which becomes -4 toward -infinity and stays -3 toward +infinity.
        std::int64_t e = n / d;
        const std::int64_t r = n % d;
        if (r != 0 && Modo > 0 && n > 0)
            ++e;
        else if (r != 0 && Modo < 0 && n < 0)
            --e;
        q = static_cast<long double>(e);
    } else {
        q = snapToWhole(static_cast<long double>(a) / b, 1e-15L);
        q = Modo > 0 ? std::ceil(q) : Modo < 0 ? std::floor(q) : std::trunc(q);
    }
    if (q >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (q <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

} // namespace

int Float_DivCeil(double Dividend, double Divisor)
{
    return divEntero(Dividend, Divisor, 1);
}

int Float_DivFloor(double Dividend, double Divisor)
{
    return divEntero(Dividend, Divisor, -1);
}

int Float_DivTrunc(double Dividend, double Divisor)
{
    return divEntero(Dividend, Divisor, 0);
}

// Not symmetric, since a alone sets the margin: a = 50 with 5 percent gives 2.5, rounded to 2, so
// b may be 48 to 52. A percent below 1 asks for equality.
bool Int_NearlyEqual(int a, int b, int percent)
{
    // The margin is taken from |A|: a negative A would otherwise never match.
    const long double t = percent < 1 ? 0 : roundHalfEven(std::fabs(static_cast<long double>(a)) * percent / 100.0L);
    return std::fabs(static_cast<long double>(a) - b) <= t;
}

// The lower bound is tested last and wins when min > max: (15, 10, 5) gives 10, where
// Int_EnsureRange gives 5.
int Int_Clamp(int x, int min, int max)
{
    if (x > max)
        x = max;
    if (x < min)
        x = min;
    return x;
}

int Int_EnsureRange(int x, int min, int max)
{
    if (x < min)
        return min;
    return x < max ? x : max;
}

int Int_MulDivRound(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long double r = roundHalfEven(static_cast<long double>(a) * b / c);
    if (r >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

bool Float_IsNotZero(double x)
{
    return std::fabs(x) > Float_Tolerance;
}

bool Float_IsPositive(double x)
{
    return x > Float_Tolerance;
}

bool Float_IsWhole(double x)
{
    return Float_Equal(x, static_cast<double>(roundHalfEven(x)));
}

// The tolerance is absolute up to 1 and relative above it: 1e-12 near 1, 1e-6 near a million. NaN
// equals nothing, itself included. Equality here is not transitive, so it cannot serve as a sort
// or hash key.
bool Float_Equal(double a, double b)
{
    const double t = std::max(Float_Tolerance, Float_Tolerance * std::min(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= t;
}

bool Float_NotEqual(double a, double b)
{
    return !Float_Equal(a, b);
}

bool Float_Greater(double a, double b)
{
    return a > b && !Float_Equal(a, b);
}

bool Float_Less(double a, double b)
{
    return a < b && !Float_Equal(a, b);
}

bool Float_GreaterOrEqual(double a, double b)
{
    return Float_Equal(a, b) || a > b;
}

bool Float_LessOrEqual(double a, double b)
{
    return Float_Equal(a, b) || a < b;
}

// The bounds are exact, without the tolerance of the other comparisons.
bool Float_InRange(double x, double min, double max)
{
    return min <= x && x <= max;
}

// NaN fails both tests and comes back unchanged.
double Float_EnsureRange(double x, double min, double max)
{
    if (x < min)
        return min;
    if (x > max)
        return max;
    return x;
}

double Float_Div(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

double Float_Percent(double a, double b)
{
    return b == 0 ? 0 : a * 100 / b;
}

long double Float_RoundExt(long double x, int decimals)
{
    return talvex::Rounding::HalfEven(x, decimals);
}

double Float_Round(double x, int decimals)
{
    return static_cast<double>(Float_RoundExt(x, decimals));
}

std::int64_t Float_RoundInt64(long double x)
{
    const long double r = roundHalfEven(x);
    // The negated test also sends NaN to the maximum. The limit is 2^63, one above the largest
    // std::int64_t.
    if (!(r < 9223372036854775808.0L))
        return std::numeric_limits<std::int64_t>::max();
    if (r < -9223372036854775808.0L)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// At 2 decimals 1.101 scales to 110.1, rises to 111 and gives 1.11. Negative decimals count as 0.
long double Float_RoundUp(long double x, int decimals)
{
    if (decimals <= 0)
        return std::ceil(snapToWhole(x, 1e-15L));
    const long double p = powerOfTen(decimals);
    return std::ceil(snapToWhole(x * p, 1e-15L)) / p;
}

float Float_RoundUpSingle(float x, int decimals)
{
    // The margin is wider than in Float_RoundUp because a float holds only about seven digits.
    if (decimals <= 0)
        return static_cast<float>(std::ceil(snapToWhole(x, 1e-6L)));
    const float p = std::pow(10.0f, static_cast<float>(decimals));
    const float y = x * p;
    return static_cast<float>(std::ceil(snapToWhole(y, 1e-6L))) / p;
}

int Float_RoundAwayFromZero(double x)
{
    // Beyond the int range the result is the nearest end of it (as
    // Int_MulDivRound gives), and a value that is no figure is 0: the
    // conversion itself would be undefined.
    if (std::isnan(x))
        return 0;
    if (x >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (x <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    const long double whole = std::trunc(static_cast<long double>(x));
    const long double frac = x - whole;
    long double r = whole;
    // A fraction steps outward by sign: 2.1 gives 3 and -2.1 gives -3.
    if (frac > 1e-16L)
        r += 1;
    else if (frac < -1e-16L)
        r -= 1;
    return static_cast<int>(r);
}

} // namespace General
