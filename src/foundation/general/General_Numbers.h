#pragma once
// Integer and floating-point comparisons and rounding.
// Rounding is half-to-even in extended precision (long double).
#include <cstdint>

namespace General {

constexpr double Float_Tolerance = 1e-12;

inline bool Int_Equal(int a, int b) { return a == b; }
inline bool Int_NotEqual(int a, int b) { return a != b; }
inline bool Int_Greater(int a, int b) { return a > b; }
inline bool Int_Less(int a, int b) { return a < b; }
inline int Int_Compare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
bool Int_NearlyEqual(int a, int b, int percent);
int Int_Clamp(int x, int min, int max);
int Int_EnsureRange(int x, int min, int max);
// C = 0 gives 0; a result outside the int range is clamped to it.
int Int_MulDivRound(int a, int b, int c);
inline void Int_Swap(int& a, int& b)
{
    const int t = a;
    a = b;
    b = t;
}

bool Float_IsNotZero(double x);
bool Float_IsPositive(double x);
bool Float_IsWhole(double x);
bool Float_Equal(double a, double b);
bool Float_NotEqual(double a, double b);
bool Float_Greater(double a, double b);
bool Float_Less(double a, double b);
bool Float_GreaterOrEqual(double a, double b);
bool Float_LessOrEqual(double a, double b);
bool Float_InRange(double x, double min, double max);
double Float_EnsureRange(double x, double min, double max);
double Float_Div(double a, double b);
double Float_Percent(double a, double b);
inline void Float_Swap(double& a, double& b)
{
    const double t = a;
    a = b;
    b = t;
}

double Float_Round(double x, int decimals);
long double Float_RoundExt(long double x, int decimals);
std::int64_t Float_RoundInt64(long double x);
long double Float_RoundUp(long double x, int decimals);
float Float_RoundUpSingle(float x, int decimals);
int Float_RoundAwayFromZero(double x);

// How many whole Divisors fit in Dividend, rounded toward +infinity, toward
// -infinity or toward zero, worked out from the two numbers as decimals (to 6
// places) rather than from their binary quotient: 969 / 64,6 is 15, which
// the binary quotient 15,000000000000002 would round up to 16. A divisor of 0
// gives 0; a result beyond the range of int stops at its end.
int Float_DivCeil(double Dividend, double Divisor);
int Float_DivFloor(double Dividend, double Divisor);
int Float_DivTrunc(double Dividend, double Divisor);

} // namespace General
