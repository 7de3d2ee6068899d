#include "foundation/general/General_Numbers.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

using namespace General;

TEST(GeneralNumbers, Integers)
{
    EXPECT_EQ(Int_Clamp(5, 10, 1), 10);
    EXPECT_EQ(Int_EnsureRange(5, 10, 1), 10);
    EXPECT_EQ(Int_EnsureRange(20, 10, 1), 1);
    EXPECT_EQ(Int_EnsureRange(5, 1, 10), 5);
    EXPECT_EQ(Int_Compare(3, 7), -1);
    EXPECT_EQ(Int_MulDivRound(5, 1, 2), 2); // 2.5 -> 2
    EXPECT_EQ(Int_MulDivRound(7, 1, 2), 4); // 3.5 -> 4
    EXPECT_EQ(Int_MulDivRound(2000000000, 3, 4), 1500000000); // no 32-bit overflow
    EXPECT_EQ(Int_MulDivRound(1, 1, 0), 0);
    EXPECT_TRUE(Int_NearlyEqual(100, 105, 5));
    EXPECT_FALSE(Int_NearlyEqual(100, 106, 5));
    EXPECT_FALSE(Int_NearlyEqual(100, 101, 0));
    EXPECT_TRUE(Int_NearlyEqual(-100, -104, 5)); // margin from |A|
    EXPECT_TRUE(Int_NearlyEqual(-5, -5, 10));
}

TEST(GeneralNumbers, Tolerance)
{
    EXPECT_TRUE(Float_Equal(0.1 + 0.2, 0.3));
    EXPECT_TRUE(Float_Equal(1e-13, 0));
    EXPECT_TRUE(Float_Equal(1e6, 1e6 + 1e-7));
    EXPECT_FALSE(Float_Equal(1e6, 1e6 + 2e-6));
    EXPECT_FALSE(Float_Equal(1e-11, 0));
    EXPECT_FALSE(Float_Greater(0.3, 0.1 + 0.2));
    EXPECT_TRUE(Float_GreaterOrEqual(0.3, 0.1 + 0.2));
    EXPECT_TRUE(Float_Less(1, 1.001));
    EXPECT_TRUE(Float_IsWhole(2.9999999999999));
    EXPECT_FALSE(Float_IsWhole(2.5));
    EXPECT_FALSE(Float_IsNotZero(-1e-12));
    EXPECT_FALSE(Float_IsPositive(1e-12));
    EXPECT_FALSE(Float_InRange(1 + 1e-15, 0, 1)); // exact
    EXPECT_EQ(Float_Div(1, 0), 0);
    EXPECT_EQ(Float_Percent(1, 4), 25);
}

TEST(GeneralNumbers, RoundingHalfToEven)
{
    struct Case {
        double x;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 2},     {3.5, 0, 4},      {-2.5, 0, -2},   {0.125, 2, 0.12}, {0.375, 2, 0.38},
        {2.675, 2, 2.67}, {1234.5678, -1, 1235}, {1.005, 2, 1.0}, {123.456, 1, 123.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Float_Round(c.x, c.decimals), c.expected) << c.x << " " << c.decimals;
    EXPECT_EQ(Float_RoundInt64(4.5L), 4);
    EXPECT_EQ(Float_RoundInt64(5.5L), 6);
    EXPECT_EQ(Float_RoundInt64(-1e30L), INT64_MIN);
    EXPECT_EQ(Float_RoundExt(0.5L, 0), 0.0L);
}

TEST(GeneralNumbers, RoundingUpAndAway)
{
    EXPECT_DOUBLE_EQ(double(Float_RoundUp(1.001L, 2)), 1.01);
    EXPECT_DOUBLE_EQ(double(Float_RoundUp(1.1, 2)), 1.1); // the binary 1.1 is not above 1.10
    EXPECT_DOUBLE_EQ(double(Float_RoundUp(-1.019L, 2)), -1.01);
    EXPECT_DOUBLE_EQ(double(Float_RoundUp(2.1L, 0)), 3);
    EXPECT_FLOAT_EQ(Float_RoundUpSingle(1.001f, 2), 1.01f);
    EXPECT_FLOAT_EQ(Float_RoundUpSingle(0.7f, 1), 0.7f);
    EXPECT_EQ(Float_RoundAwayFromZero(2.3), 3);
    EXPECT_EQ(Float_RoundAwayFromZero(-2.3), -3);
    EXPECT_EQ(Float_RoundAwayFromZero(2.0), 2);
    // The rounding mode is left at round-to-nearest.
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}
