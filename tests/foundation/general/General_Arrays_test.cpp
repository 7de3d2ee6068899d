/*
 * Checks the free functions that search, extend, sort and trim down plain arrays of texts,
 * integers and booleans. Text matching ignores case and trailing blanks, and reads outside the
 * array give an empty text or 0.
 */
#include "foundation/general/General_Arrays.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

using namespace General;

TEST(GeneralArrays, MatchingIgnoresCaseAndTrailingBlanks)
{
    TStringArray a = StrArray_Make({"Uno", "Peña  ", "tres"});
    EXPECT_TRUE(StrArray_Contains(a, QStringLiteral("PEÑA")));
    EXPECT_EQ(StrArray_IndexOf(a, "TRES  "), 2);
    EXPECT_EQ(StrArray_IndexOf(a, "cuatro"), -1);
    // Returns the index of the match, or of the new item, which is stored without its trailing
    // blanks.
    EXPECT_EQ(StrArray_AddIfNew(a, "UNO"), 0);
    EXPECT_EQ(StrArray_AddIfNew(a, "cinco  "), 3);
    EXPECT_EQ(a[3], QStringLiteral("cinco"));
    StrArray_Delete(a, "uno");
    EXPECT_EQ(a, (TStringArray{QStringLiteral("Peña  "), "tres", "cinco"}));
    EXPECT_EQ(StrArray_Get(a, 3), QString());
    EXPECT_EQ(StrArray_Get(a, -1), QString());
}

TEST(GeneralArrays, SortUsesTheSpanishOrderAndCarriesInts)
{
    TStringArray names = {"oso", QStringLiteral("ñu"), "nube", "Ana", "ana"};
    TIntArray ids = {1, 2, 3, 4, 5};
    // Each id must follow its name: "ana" was fifth, so 5 comes first.
    StrArray_SortWithInts(names, ids);
    EXPECT_EQ(names, (TStringArray{"ana", "Ana", "nube", QStringLiteral("ñu"), "oso"}));
    EXPECT_EQ(ids, (TIntArray{5, 4, 3, 2, 1}));
}

TEST(GeneralArrays, Integers)
{
    TIntArray a;
    IntArray_Add(a, 7);
    IntArray_AddIfNew(a, 7);
    IntArray_AddIfNew(a, 9);
    IntArray_Add(a, 7);
    EXPECT_EQ(a, (TIntArray{7, 9, 7}));
    // Removes just the first match: 7, 9, 7 becomes 9, 7.
    IntArray_Delete(a, 7);
    EXPECT_EQ(a, (TIntArray{9, 7}));
    EXPECT_EQ(IntArray_IndexOf(a, 7), 1);
    EXPECT_EQ(IntArray_Get(a, 5), 0);
    TBoolArray b;
    BoolArray_Add(b, true);
    EXPECT_EQ(b.size(), 1);
}
