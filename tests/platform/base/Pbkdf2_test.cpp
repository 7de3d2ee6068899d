#include "platform/base/Pbkdf2.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

QByteArray bytes(int size, quint32 seed)
{
    QRandomGenerator g(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char& c : b)
        c = char(g.bounded(256));
    return b;
}

} // namespace

// RFC 7914, section 11.
TEST(Pbkdf2, PublishedVectors)
{
    EXPECT_EQ(Pbkdf2HmacSha256("passwd", "salt", 1, 64).toHex(),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(Pbkdf2HmacSha256("Password", "NaCl", 80000, 64).toHex(),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

// The same bytes as Qt's implementation across the edges of the padding:
// keys up to and past one block (hashed first), salts whose first message
// ends either side of the length field, outputs of part, one and several
// blocks.
TEST(Pbkdf2, SameAsQtAcrossPaddingEdges)
{
    struct Case { int key, salt, rounds, length; };
    const Case cases[] = {{0, 16, 3, 32},   {15, 16, 1000, 32}, {64, 16, 7, 32},  {65, 16, 7, 32},
                          {200, 8, 5, 32},  {10, 0, 4, 32},     {10, 51, 4, 32},  {10, 52, 4, 32},
                          {10, 59, 4, 32},  {10, 60, 4, 32},    {10, 123, 4, 32}, {10, 124, 4, 32},
                          {10, 16, 2, 1},   {10, 16, 2, 33},    {10, 16, 2, 100}};
    quint32 seed = 1;
    for (const Case& c : cases) {
        const QByteArray key = bytes(c.key, seed++);
        const QByteArray salt = bytes(c.salt, seed++);
        EXPECT_EQ(Pbkdf2HmacSha256(key, salt, c.rounds, c.length),
                  QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, key, salt, c.rounds, c.length))
            << c.key << " " << c.salt << " " << c.rounds << " " << c.length;
    }
}

TEST(Pbkdf2, NothingForNoRoundsOrLength)
{
    EXPECT_TRUE(Pbkdf2HmacSha256("a", "b", 0, 32).isEmpty());
    EXPECT_TRUE(Pbkdf2HmacSha256("a", "b", 1, 0).isEmpty());
}

// The processor's SHA instructions give the portable code's states, over
// one block and over several in one call.
TEST(Pbkdf2, AcceleratedCompressionMatchesPortable)
{
    if (!Sha256::Accelerated())
        GTEST_SKIP() << "no SHA instructions on this processor";
    for (int blocks : {1, 2, 5}) {
        const QByteArray data = bytes(64 * blocks, quint32(100 + blocks));
        uint32_t a[8], b[8];
        for (int i = 0; i < 8; ++i)
            a[i] = b[i] = 0x01234567u * uint32_t(i + blocks);
        Sha256::Compress(a, reinterpret_cast<const unsigned char*>(data.constData()), size_t(blocks));
        Sha256::CompressPortable(b, reinterpret_cast<const unsigned char*>(data.constData()), size_t(blocks));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(a[i], b[i]) << blocks << " " << i;
    }
}
