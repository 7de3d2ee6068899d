#pragma once
// The program's rounding of a figure: to the nearest, ties to the even
// figure, from the value as it is held, whatever the FPU's rounding mode.
namespace talvex::Rounding {

// The nearest whole number; a tie goes to the even one (2.5 is 2, -3.5 is
// -4). A negative value that rounds to zero gives +0 (-0 stays -0).
long double HalfEven(long double x);

// x rounded to decimals decimals (none when decimals <= 0): the exact
// x × 10^decimals rounded as above, divided back in extended precision.
// 2.675 (held as 2.67499999…) is 2.67 and 0.125 is 0.12 at 2 decimals.
long double HalfEven(long double x, int decimals);

} // namespace talvex::Rounding
