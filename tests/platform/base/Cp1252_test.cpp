/*
 * Pins the conversion between Windows-1252 bytes and UTF-16 in both directions: whole texts,
 * single characters, and what happens to a character the code page lacks.
 */
#include "platform/base/Cp1252.h"

#include <gtest/gtest.h>

using namespace talvex;

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Starts at the opposite of the expected result, so the check fails if encode leaves the flag
    // untouched.
    bool ok = false;
    EXPECT_EQ(Cp1252::encode(Cp1252::decode(all), &ok), all);
    EXPECT_TRUE(ok);
}

TEST(Cp1252, KnownMappings)
{
    struct Case { unsigned char byte; char16_t code; };
    // 0x81 has no character assigned in the code page and maps to the control code of the same
    // value, which lets every byte round-trip.
    const Case cases[] = {{0x80, 0x20AC}, {0x8C, 0x0152}, {0x9F, 0x0178}, {0xD1, 0x00D1},
                          {0xF1, 0x00F1}, {0xAA, 0x00AA}, {0x8A, 0x0160}, {0x81, 0x0081}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252::toUnicode(c.byte).unicode(), c.code) << int(c.byte);
        EXPECT_EQ(Cp1252::fromUnicode(QChar(c.code)), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, CharacterOutsideTableIsRefused)
{
    // "año €" fills indexes 0 to 4, so U+0142 is found at 5; encode puts "?" in its place and
    // carries on with the "x".
    const QString text = QStringLiteral("año €") + QChar(0x0142) + QStringLiteral("x");
    EXPECT_FALSE(Cp1252::canEncode(text));
    EXPECT_EQ(Cp1252::firstUnencodable(text), 5);
    bool ok = true;
    EXPECT_EQ(Cp1252::encode(text, &ok), QByteArray("a\xF1o \x80?x"));
    EXPECT_FALSE(ok);
}

// Text with no byte of 0x80..0x9F is converted a block at a time, other
// text a byte at a time: each byte in text of either kind decodes as alone.
TEST(Cp1252, EachByteDecodesAsAloneInAnyText)
{
    const QByteArray around("Ventana corredera de aluminio ");
    for (int b = 0; b < 256; ++b) {
        // The byte after the tested one decides the kind of text: none or 0xF1 leaves it to b
        // alone, while 0x80 puts a byte of the special range in every text.
        for (const QByteArray& other : {QByteArray(), QByteArray("\xF1"), QByteArray("\x80")}) {
            const QByteArray bytes = around + char(b) + other + around;
            QString expected;
            for (const char c : bytes)
                expected += Cp1252::toUnicode(static_cast<unsigned char>(c));
            EXPECT_EQ(Cp1252::decode(bytes), expected) << b;
        }
    }
    EXPECT_TRUE(Cp1252::decode(QByteArray()).isEmpty());
}
