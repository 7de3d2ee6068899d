/*
 * Holds the cipher to fixed bytes, for a key and for a 16-byte text, and to a round trip in place;
 * the fixed bytes catch a change that alters both directions alike, which the round trip would let
 * pass.
 */
#include "platform/xbase/SixCipher.h"

#include <gtest/gtest.h>

using namespace xbase;

TEST(SixCipher, TableKeyOfReferencePassword)
{
    const SixCipher::Key k = SixCipher::tableKey("pintuver");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(k.data()), 8).toHex(), QByteArray("d97d8e3081975b66"));
}

TEST(SixCipher, ReferenceRecordBytes)
{
    const SixCipher::Key k = SixCipher::tableKey("pintuver");
    const QByteArray plain = QByteArray::fromHex("433030303830202020736f66ed612073");
    const QByteArray cipher = QByteArray::fromHex("855e86490a5ede10a6335880350120c3");
    QByteArray b = plain;
    SixCipher::encipher(k, b.data(), b.size());
    EXPECT_EQ(b.toHex(), cipher.toHex());
    SixCipher::decipher(k, b.data(), b.size());
    EXPECT_EQ(b, plain);
}

TEST(SixCipher, RoundTripOfEveryByteAndShortPasswords)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // The length 3 keeps the zero byte and the one after it; without it the literal would end
    // after its first byte.
    for (const QByteArray& pw : { QByteArray("a"), QByteArray("pintuverXYZ"), QByteArray("\xff\x00\x01", 3) }) {
        const SixCipher::Key k = SixCipher::tableKey(pw);
        QByteArray b = all;
        SixCipher::encipher(k, b.data(), b.size());
        // Without this check, a cipher that changed nothing would pass the round trip.
        EXPECT_NE(b, all);
        SixCipher::decipher(k, b.data(), b.size());
        EXPECT_EQ(b, all);
    }
    // Passwords are cut to 8 bytes.
    EXPECT_EQ(SixCipher::tableKey("pintuverXYZ"), SixCipher::tableKey("pintuver"));
}
