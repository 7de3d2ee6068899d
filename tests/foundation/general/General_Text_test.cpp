/*
 * Fixes the behaviour of General's string helpers with literal inputs and expected results, from
 * padding and searching to wrapping, letter case and character tests. Positions, tokens and lines
 * are numbered from 1, and a search that finds nothing answers 0. Numbers out of range give an
 * empty text.
 */
#include "foundation/general/General_Text.h"

#include "TestPrint.h"
#include "platform/base/Cp1252.h"
#include "platform/xbase/Collation.h"

#include <gtest/gtest.h>

using namespace General;

namespace {
} // namespace

TEST(GeneralText, PaddingCutsAndFills)
{
    // Padding also cuts. PadRight keeps the start of a long text and PadLeft keeps its end, so
    // "12345" at width 3 becomes "345".
    EXPECT_EQ(s(Str_PadRight("ABCDEF", 4)), "ABCD");
    EXPECT_EQ(s(Str_PadRight("AB", 4, '*')), "AB**");
    EXPECT_EQ(s(Str_PadRight("AB", 0)), "");
    EXPECT_EQ(s(Str_PadRight("AB", -3)), "");
    EXPECT_EQ(s(Str_PadLeft("12345", 3)), "345");
    EXPECT_EQ(s(Str_PadLeft("7", 3, '0')), "007");
    EXPECT_EQ(s(Str_Spaces(3)), "   ");
    EXPECT_EQ(s(Str_Right("ab", 5)), "ab");
    EXPECT_EQ(s(Str_Left("abc", -1)), "");
}

TEST(GeneralText, PiecesAndSearches)
{
    // An empty search text counts as not found, unlike QString::contains, which answers true for
    // it.
    EXPECT_FALSE(Str_Contains("abc", ""));
    EXPECT_TRUE(Str_Contains("abc", "bc"));
    EXPECT_FALSE(Str_Contains("abc", "BC"));
    // Occurrences found left to right without overlapping.
    EXPECT_EQ(Str_LastPos("aaa", "aa"), 1);
    EXPECT_EQ(Str_LastPos("a-b-c", "-"), 4);
    EXPECT_EQ(Str_LastPos("abc", "x"), 0);
    EXPECT_EQ(s(Str_ReplaceAll("a.b.c", ".", "::")), "a::b::c");
    EXPECT_EQ(s(Str_RemoveSpacesAndDots(" 1.234 ")), "1234");
    EXPECT_EQ(s(Str_RemoveSpacesAndCommas("1, 234")), "1234");
    EXPECT_EQ(s(Str_DigitsOnly("B-12/3x")), "123");
    // Both signs must change in one pass. Replacing dots first and commas next would turn
    // "1.234,5" into "1,234,5" and then "1.234.5".
    EXPECT_EQ(s(Str_SwapCommaAndDot("1.234,5")), "1,234.5");
}

TEST(GeneralText, Tokens)
{
    EXPECT_EQ(s(Str_GetToken("a; b ;c", ";", 2)), "b");
    EXPECT_EQ(s(Str_GetToken("a; b ;c", ";", 3)), "c");
    EXPECT_EQ(s(Str_GetToken("a; b ;c", ";", 0)), "");
    EXPECT_EQ(s(Str_GetToken("a; b ;c", ";", 4)), "");
    QString text = "x";
    // Without a separator the whole text is the token and the source is left empty, which lets a
    // loop of cuts come to an end.
    EXPECT_EQ(s(Str_CutToken(text, ";")), "x");
    EXPECT_TRUE(text.isEmpty());
    text = " a ; b ";
    EXPECT_EQ(s(Str_CutToken(text, ";")), "a");
    EXPECT_EQ(s(text), " b "); // the rest is left untrimmed
    EXPECT_EQ(s(Str_GetLine("uno\r\ndos\r\ntres", 2)), "dos");
}

TEST(GeneralText, WrapLines)
{
    struct Case {
        const char* text;
        // Width 7 is inclusive, so "uno dos" just fits. A word longer than the width is split
        // hard, and width 0 turns wrapping off but still drops trailing blanks.
        int width;
        // Empty input still gives one empty line. A closing line break adds none, while an empty
        // line in the middle is kept.
        QStringList lines;
    } cases[] = {
        {"uno dos tres", 7, {"uno dos", "tres"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"uno dos tres", 5, {"uno", "dos", "tres"}},
        {"", 10, {""}},
        {"a\r\n\r\nb\r\n", 10, {"a", "", "b"}},
        {"largo texto   ", 0, {"largo texto"}},
    };
    for (const Case& c : cases) {
        // The old entry proves that the call replaces the list instead of adding to it.
        QStringList lines = {"stale"};
        Str_WrapLines(c.text, c.width, lines);
        EXPECT_EQ(lines, c.lines) << c.text << " / " << c.width;
    }
}

TEST(GeneralText, AppendLineMarksAndIndent)
{
    QString text = "  uno  ";
    Str_AppendLine(text, true, "dos");
    EXPECT_EQ(s(text), "uno\r\ndos");
    // With false the new line is dropped and the text stays as it was.
    Str_AppendLine(text, false, "tres");
    EXPECT_EQ(s(text), "uno\r\ndos");
    QString empty;
    Str_AppendLine(empty, true, "x");
    EXPECT_EQ(s(empty), "x");
    EXPECT_EQ(Str_LineBreaksToMarks("a\r\nb"), QStringLiteral("a--\u00AD>b"));
    EXPECT_EQ(Str_CountLeadingBlanks("  \tx"), 3);
    // A text of blanks alone counts 0, not 3: there is nothing for them to lead.
    EXPECT_EQ(Str_CountLeadingBlanks("   "), 0);
}

TEST(GeneralText, CaseRules)
{
    EXPECT_EQ(Str_Upper(QStringLiteral("ñandú")), QStringLiteral("ÑANDÚ"));
    EXPECT_EQ(Str_Upper(QStringLiteral("ß")), QStringLiteral("ß")); // one character stays one
    // Every character a table stores takes the capital the tables' UPPER()
    // keys give it: µ and ƒ, whose capitals the tables cannot hold, stay.
    for (int b = 0; b < 256; ++b) {
        const QString c(talvex::Cp1252::toUnicode(static_cast<unsigned char>(b)));
        EXPECT_EQ(Str_Upper(c), QString(talvex::Cp1252::toUnicode(xbase::Collation::upper(static_cast<unsigned char>(b)))))
            << "byte " << b;
    }
    EXPECT_EQ(s(Str_Capitalize("hOLA mUNDO")), "Hola mundo");
    EXPECT_EQ(s(Str_NameCase("JUAN DE LA CRUZ S.L.")), "Juan de La Cruz S.L.");
    EXPECT_EQ(s(Str_NameCase("ALUMINIOS DEL SUR SA")), "Aluminios del Sur SA");
    EXPECT_EQ(Str_NameCase(QStringLiteral("CALLE MAYOR, 5 Y PEÑA C/ SOL")),
              QStringLiteral("Calle Mayor, 5 y Peña C/ Sol"));
    // The trailing blanks survive, so a word keeps its width.
    EXPECT_EQ(s(Str_NameCaseWord("sl  ")), "SL  ");
    // Characters outside ASCII become "?". The flag true keeps the letter case, false gives
    // capitals. The emoji below takes two QChars but yields a single "?".
    EXPECT_EQ(Str_ToAscii(QStringLiteral("año €x"), false), QStringLiteral("A?O ?X"));
    EXPECT_EQ(Str_ToAscii(QStringLiteral("a\U0001F600b"), true), QStringLiteral("a?b"));
}

TEST(GeneralText, CharacterTests)
{
    EXPECT_TRUE(Str_IsBlank(" \t\r\n"));
    EXPECT_FALSE(Str_IsBlank(" x"));
    EXPECT_TRUE(Str_IsDigits("0123", 4));
    // A length above 0 has to match, so four digits fail against 3. With 0 the length is not
    // checked, yet an empty text still fails.
    EXPECT_FALSE(Str_IsDigits("0123", 3));
    EXPECT_FALSE(Str_IsDigits("", 0));
    EXPECT_TRUE(Str_IsDigits(" 12 ", 0));
    EXPECT_FALSE(Str_IsDigits("1 2", 0));
    EXPECT_TRUE(Str_IsLetters(QStringLiteral("Peña")));
    EXPECT_FALSE(Str_IsLetters("A1"));
    EXPECT_TRUE(Str_IsUpperLetters(QStringLiteral("ÑU"), 2));
    EXPECT_FALSE(Str_IsUpperLetters("Ab"));
}
