#include "platform/base/Rounding.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

using talvex::Rounding::HalfEven;

namespace {

// The FPU's rounding mode for the scope (the program never changes it; a
// library it loads might).
struct Mode {
    explicit Mode(int mode) : old(std::fegetround()) { std::fesetround(mode); }
    ~Mode() { std::fesetround(old); }
    int old;
};

} // namespace

// Each figure rounded to its decimals as the value is held: ties (exact in
// binary) to the even figure, the others by the side the binary value lies
// on; the double given is the figure's.  The FPU's rounding mode changes no
// figure (its last binary digit at most: the text a field stores is the same).
TEST(Rounding, HalfEvenRoundsTheHeldValueTiesToEvenInEveryMode)
{
    struct Case {
        double value;
        int decimals;
        double figure;
    } cases[] = {
        {0.125, 2, 0.12},       // a tie held exactly
        {0.375, 2, 0.38},
        {0.135, 2, 0.14},       // held as 0.13500000000000000888
        {2.675, 2, 2.67},       // held as 2.67499999999999982236
        {1.005, 2, 1.00},       // held as 1.00499999999999989342
        {12.555, 2, 12.55},     // held as 12.55499999999999971578
        {12.345, 2, 12.35},     // held as 12.34500000000000063949
        {2.5005, 3, 2.501},     // held as 2.50050000000000016698
        // Times 10^decimals in extended precision these land on the half:
        // the exact product lies below it.
        {1.324295, 5, 1.32429},     // held as 1.32429499999999999993
        {-1.324295, 5, -1.32429},
        {1.0101715, 6, 1.010171},   // held as 1.01017149999999999999
        {1.00281555, 7, 1.0028155}, // held as 1.00281554999999999999
        {0.015625, 5, 0.01562},     // a tie held exactly
        {-0.125, 2, -0.12},
        {-0.375, 2, -0.38},
        {-2.675, 2, -2.67},
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {-3.5, 0, -4},
        {1234.5678, -1, 1235},  // no decimals below 0
        {std::nextafter(0.125, 1.0), 2, 0.13},  // just above the tie
        {std::nextafter(0.125, 0.0), 2, 0.12},  // just below it
        {std::nextafter(2.5, 3.0), 0, 3},
        {std::nextafter(-2.5, -3.0), 0, -3},
        {std::nextafter(-2.5, 0.0), 0, -2},
        {0.1, 2, 0.1},
        {1e-300, 2, 0},
        // Where a double keeps no more than the figure: 1e15 + 0.125 is a
        // tie, and 1000000000000000.12 is held as 1000000000000000.125.
        {1e15 + 0.125, 2, 1000000000000000.12},
        {1e15 + 0.375, 2, 1000000000000000.38},
        {-1e15 - 0.625, 2, -1000000000000000.62},
        {1e15 + 0.5, 0, 1e15},
        {1e15 + 1.5, 0, 1e15 + 2},
        {4503599627370495.5, 0, 4503599627370496},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<double>(HalfEven(c.value, c.decimals)), c.figure) << c.value << " at " << c.decimals;
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        for (const Case& c : cases) {
            if (std::fabs(c.value) > 1e12)
                continue; // the last binary digit is a figure's there
            double r;
            {
                const Mode scope(mode);
                r = static_cast<double>(HalfEven(c.value, c.decimals));
            }
            const int d = std::max(c.decimals, 0);
            EXPECT_EQ(QByteArray::number(r, 'f', d), QByteArray::number(c.figure, 'f', d))
                << c.value << " at " << c.decimals << ", mode " << mode;
        }
    }
    // A negative figure that rounds to zero is +0.
    EXPECT_FALSE(std::signbit(HalfEven(-0.004, 2)));
    EXPECT_FALSE(std::signbit(HalfEven(-0.5L)));
    // Beyond 2^64 every long double is whole.
    EXPECT_EQ(HalfEven(1e30L), 1e30L);
    EXPECT_TRUE(std::isnan(HalfEven(std::nanl(""), 2)));
}
