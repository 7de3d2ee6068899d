#pragma once
// Shared by the enumeration tests: a table row per range clamp.
#include <gtest/gtest.h>

struct ClampCase {
    const char* name;
    int (*clamp)(int);
    int last;
};

#define CLAMP_CASE(Routine, Last) \
    ClampCase { #Routine, [](int v) { return int(talvex::Datos::Routine##_DeInteger(v)); }, Last }

// Every clamp keeps 1..last and reads 0, negatives, last + 1 and 257 as 0.
inline void ExpectClamps(std::initializer_list<ClampCase> cases)
{
    for (const ClampCase& c : cases) {
        for (int v : {0, -1, -128, c.last + 1, 257, 256 + c.last, 1 << 20})
            EXPECT_EQ(c.clamp(v), 0) << c.name << " " << v;
        for (int v = 1; v <= c.last; ++v)
            EXPECT_EQ(c.clamp(v), v) << c.name << " " << v;
    }
}
