#pragma once
// The record cipher of SIx-encrypted tables: a byte stream keyed by 8 bytes,
// restarted for every record. Only record bodies (every byte after the flag
// byte) are enciphered; headers, memo blocks and index keys stay plain.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace xbase::SixCipher {

using Key = std::array<std::uint8_t, 8>;

// The password bytes cut or NUL-padded to 8, enciphered with themselves.
Key tableKey(const QByteArray& password);
// The bytes cut or NUL-padded to 8, used directly (sx_Encrypt's key form).
Key rawKey(const QByteArray& bytes);

void encipher(const Key& key, char* data, qsizetype size);
void decipher(const Key& key, char* data, qsizetype size);

} // namespace xbase::SixCipher
