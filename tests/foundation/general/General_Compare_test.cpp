#include "foundation/general/General_Compare.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

using namespace General;

TEST(GeneralCompare, WidthRule)
{
    EXPECT_TRUE(Str_Equal("ABC  ", "ABC", 0));
    EXPECT_TRUE(Str_Equal("ABC\t", "ABC", 0));
    EXPECT_FALSE(Str_Equal(" ABC", "ABC", 0));
    EXPECT_TRUE(Str_Equal("ABCD", "ABCX", 3));
    EXPECT_FALSE(Str_Equal("ABCD", "ABCX", 4));
    EXPECT_TRUE(Str_Equal("x", "y", -1)); // both become empty
    EXPECT_TRUE(Str_NotEqual("a", "A", 0));
}

TEST(GeneralCompare, SpanishStringSort)
{
    // ñ sorts after n and before o (the root collation would put "ñandú" before
    // "nube": this also checks that Qt's collator is ICU with the es tailoring).
    // Accents are secondary differences.
    EXPECT_TRUE(Str_Less(QStringLiteral("nube"), QStringLiteral("ñandú")));
    EXPECT_TRUE(Str_Less(QStringLiteral("ñandú"), QStringLiteral("oso")));
    EXPECT_TRUE(Str_Less(QStringLiteral("cama"), QStringLiteral("cámara")));
    EXPECT_TRUE(Str_Less(QStringLiteral("árbol"), QStringLiteral("bosque")));
    // Punctuation counts: a hyphen is not ignored.
    EXPECT_FALSE(Str_EqualNoCase("co-op", "coop"));
    EXPECT_TRUE(Str_Less("co-op", "coop"));
    // Case: distinct when case-sensitive, equal when not.
    EXPECT_TRUE(Str_Less("abc", "ABC"));
    EXPECT_TRUE(Str_EqualNoCase("abc", "ABC"));
    EXPECT_FALSE(Str_EqualNoCase(QStringLiteral("a"), QStringLiteral("á")));
    EXPECT_TRUE(Str_GreaterOrEqualNoCase("ABC", "abc"));
    EXPECT_TRUE(Str_LessOrEqualNoCase("abc", "ABC"));
    EXPECT_TRUE(Str_Greater("b", "A"));
    EXPECT_TRUE(Str_GreaterOrEqual("b", "b  "));
    EXPECT_TRUE(Str_LessOrEqual("10", "9")); // texts, not numbers
}

TEST(GeneralCompare, WidthAppliesToCollation)
{
    EXPECT_FALSE(Str_Less("ABCA", "ABCZ", 3));
    EXPECT_TRUE(Str_Less("ABCA", "ABCZ", 4));
}

TEST(GeneralCompare, ThreeWay)
{
    EXPECT_EQ(Str_Compare("abc ", "abc"), 0);
    EXPECT_EQ(Str_Compare("abc", "abd"), -1);
    EXPECT_EQ(Str_Compare("abd", "abc"), 1);
    EXPECT_EQ(Str_Compare(QStringLiteral("ñ"), QStringLiteral("n")), 1);
}
