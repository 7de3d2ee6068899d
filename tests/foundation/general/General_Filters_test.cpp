/*
 * Two tables pin how a filter text is understood. Filtro_Parse sorts the text into empty, range,
 * list or invalid and returns its items; Filtro_Match takes such a text and says whether a value
 * passes. In these cases an empty filter lets the value through, while a malformed one rejects it.
 */
#include "foundation/general/General_Filters.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

using namespace General;

TEST(GeneralFilters, Parse)
{
    struct Case {
        const char* text;
        bool upper;
        int kind;
        TStringArray items;
    } cases[] = {
        {"", false, Filtro_Empty, {}},
        {"  ", false, Filtro_Empty, {}},
        {"a..c", true, Filtro_Range, {"A", "C"}},
        {" ..C ", false, Filtro_Range, {"", "C"}},
        {"B..", false, Filtro_Range, {"B", ""}},
        {"..", false, Filtro_Invalid, {}},
        {"A..B..C", false, Filtro_Invalid, {}},
        {"A,B..C", false, Filtro_Invalid, {}},
        {" x , y,,z ", false, Filtro_List, {"x", "y", "z"}},
        {",,,", false, Filtro_Invalid, {}},
    };
    for (const Case& c : cases) {
        // Both outputs start with junk, so a parse that leaves one untouched fails. For "" the
        // list has to come back empty and the kind has to change from 99.
        TStringArray items = {"stale"};
        int kind = 99;
        Filtro_Parse(c.text, items, kind, c.upper);
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
    }
}

TEST(GeneralFilters, Match)
{
    struct Case {
        const char* text;
        const char* filter;
        int width;
        bool noCase;
        bool expected;
    } cases[] = {
        {"B", "A..C", 0, false, true},
        {"D", "A..C", 0, false, false},
        {"anything", "", 0, false, true},
        {"A", "..C", 0, false, true},
        {"D", "..C", 0, false, false},
        {"Z", "M..", 0, false, true},
        {"B", "A..B..C", 0, false, false},
        {"B", ",,,", 0, false, false},
        {"b", "A..C", 0, true, true},
        {"CZ", "A..C", 1, false, true},  // compared on the first character only
        {"CZ", "A..C", 0, false, false},
        {"y  ", "x, y", 0, false, true},
        {"Y", "x, y", 0, false, false},
        {"Y", "x, y", 0, true, true},
        {"yz", "x, y", 1, false, false}, // the width does not apply to lists
        {"ñu", "n..o", 0, false, true},
    };
    // The value is decoded as UTF-8 so that "ñu" arrives as ñ. Plain code point order would put ñ
    // (U+00F1) after o and miss the range n..o.
    for (const Case& c : cases)
        EXPECT_EQ(Filtro_Match(QString::fromUtf8(c.text), c.filter, c.width, c.noCase), c.expected)
            << c.text << " in " << c.filter;
}
