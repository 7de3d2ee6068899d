#pragma once
// PBKDF2 with HMAC-SHA-256 (RFC 8018), the password hash of the users table.
// The same bytes as QPasswordDigestor::deriveKeyPbkdf2 with Sha256, in a
// fraction of its time: the key's two padded blocks are hashed once (not at
// every round) and each round costs two compressions, run by the processor's
// SHA instructions where it has them. The cost an attacker pays per guess is
// the rounds', unchanged.
#include <QByteArray>

#include <cstdint>

namespace talvex {

QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int rounds, int length);

namespace Sha256 {

// Runs the compression function over `blocks` 64-byte blocks.
void Compress(uint32_t state[8], const unsigned char* data, size_t blocks);
// The same in portable code, and whether Compress uses the SHA instructions.
void CompressPortable(uint32_t state[8], const unsigned char* data, size_t blocks);
bool Accelerated();

} // namespace Sha256

} // namespace talvex
