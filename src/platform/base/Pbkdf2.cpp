/*
 * Derives a key from a password and salt by iterated HMAC-SHA-256. The padded password is
 * compressed once into an inner and an outer state, and each HMAC starts from copies of them. The
 * first HMAC of an output block goes through finish, which pads a message of any length; later
 * ones reuse a prepared block. Compress picks the processor's SHA instructions or the portable
 * loop.
 */
#include "platform/base/Pbkdf2.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define TALVEX_SHA_X86 1
#endif

namespace talvex {

namespace {

// Order matters: the portable loop reads one entry per round, compressSha four adjacent ones.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must be 1 to 31, as a shift by 32 is undefined.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline uint32_t loadBe(const unsigned char* p)
{
    // Widening before the shift keeps a byte of 0x80 or more out of the sign bit of an int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void storeBe(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

#ifdef TALVEX_SHA_X86

// Built for instructions the rest of the program does not assume, so it may run only once
// cpuHasSha has returned true.
__attribute__((target("sha,sse4.1,ssse3"))) void compressSha(uint32_t state[8], const unsigned char* data,
                                                            size_t blocks)
{
    // Reverses the bytes within each 32-bit word, as the message is big-endian and the registers
    // little-endian.
    const __m128i mask = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The SHA instructions want the state as ABEF and CDGH, not in array order; the shuffles after
    // the loop undo this.
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1); // CDAB
    __m128i state1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B); // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8); // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);      // CDGH
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abef = state0;
        const __m128i cdgh = state1;
        __m128i w[4];
#pragma GCC unroll 16
        // Each pass does four rounds. w is a ring of the last 16 schedule words, and from g = 4
        // on, m holds the oldest four until they are overwritten.
        for (int g = 0; g < 16; ++g) {
            __m128i& m = w[g & 3];
            if (g < 4) {
                m = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), mask);
            } else {
                // w[t] = s1(w[t-2]) + w[t-7] + s0(w[t-15]) + w[t-16], four words at a time.
                const __m128i prev = w[(g - 1) & 3];
                __m128i x = _mm_sha256msg1_epu32(m, w[(g - 3) & 3]);
                // Joins two vectors to get w[t-7] onwards: at g = 4 (t = 16), words 9 to 11 come
                // from w[2] and word 12 from w[3].
                x = _mm_add_epi32(x, _mm_alignr_epi8(prev, w[(g - 2) & 3], 4));
                m = _mm_sha256msg2_epu32(x, prev);
            }
            __m128i msg = _mm_add_epi32(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * g])));
            // Two rounds yield the new ABEF, while the old ABEF becomes the new CDGH. The
            // variables thus swap roles here and swap back in the second call.
            state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
            // Moves the upper two words down, where the instruction reads its two round inputs.
            msg = _mm_shuffle_epi32(msg, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
        }
        state0 = _mm_add_epi32(state0, abef);
        state1 = _mm_add_epi32(state1, cdgh);
    }
    tmp = _mm_shuffle_epi32(state0, 0x1B);    // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1); // DCHG
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(tmp, state1, 0xF0)); // DCBA
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(state1, tmp, 8));    // HGFE
}

bool cpuHasSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    // Taken now because the next query overwrites c.
    const bool sse = (c & bit_SSSE3) && (c & bit_SSE4_1);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return sse && (b & bit_SHA);
}

#endif

// Set during static initialisation. Until then it reads false, so an earlier call takes the
// portable path and gets the same result.
const bool kAccelerated =
#ifdef TALVEX_SHA_X86
    cpuHasSha();
#else
    false;
#endif

// A SHA-256 state that has already taken `prefix` bytes (whole blocks), fed
// the rest of a message and finished.
void finish(uint32_t state[8], uint64_t prefix, const unsigned char* data, size_t size, unsigned char out[32])
{
    const size_t whole = size / 64;
    Sha256::Compress(state, data, whole);
    // Two blocks, because the padding may not fit beside the remaining bytes.
    unsigned char tail[128] = {};
    const size_t rest = size - whole * 64;
    std::memcpy(tail, data + whole * 64, rest);
    tail[rest] = 0x80;
    // The padding needs 9 bytes, the 0x80 mark and an 8-byte length: 55 left over fit in one
    // block, 56 need two.
    const size_t tailSize = rest + 9 <= 64 ? 64 : 128;
    // The length covers the prefix too: 36 bytes after a 64-byte pad count as 800 bits.
    const uint64_t bits = (prefix + size) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    Sha256::Compress(state, tail, tailSize / 64);
    // Written only after the last compression, so out may be the same buffer as data.
    for (int i = 0; i < 8; ++i)
        storeBe(out + 4 * i, state[i]);
}

} // namespace

namespace Sha256 {

bool Accelerated() { return kAccelerated; }

void CompressPortable(uint32_t state[8], const unsigned char* data, size_t blocks)
{
    for (; blocks > 0; --blocks, data += 64) {
        uint32_t w[64];
        for (int t = 0; t < 16; ++t)
            w[t] = loadBe(data + 4 * t);
        // Extends the 16 message words to 64; unsigned sums wrap modulo 2^32, as SHA-256 requires.
        for (int t = 16; t < 64; ++t) {
            const uint32_t s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const uint32_t s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        // One round per step: the eight variables shift down by one, with new values entering at a
        // and e.
        for (int t = 0; t < 64; ++t) {
            const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[t] + w[t];
            const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adding the block's starting state chains it to the blocks before.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

// Updates state in place without padding; zero blocks leave it unchanged.
void Compress(uint32_t state[8], const unsigned char* data, size_t blocks)
{
#ifdef TALVEX_SHA_X86
    if (kAccelerated) {
        compressSha(state, data, blocks);
        return;
    }
#endif
    CompressPortable(state, data, blocks);
}

} // namespace Sha256

QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int rounds, int length)
{
    // No output can be formed from these values, so the result is empty.
    if (rounds < 1 || length < 1)
        return {};
    // The key as HMAC uses it: hashed when longer than a block, then padded.
    unsigned char key[64] = {};
    // A 64-byte password is used as it is; one of 65 bytes becomes its 32-byte digest, and the
    // rest of key stays zero.
    if (password.size() > 64) {
        uint32_t s[8];
        std::memcpy(s, kInitial, sizeof s);
        finish(s, 0, reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key);
    } else {
        std::memcpy(key, password.constData(), size_t(password.size()));
    }
    // The states after the inner and outer padded key: the same for every HMAC.
    uint32_t inner[8], outer[8];
    {
        unsigned char pad[64];
        std::memcpy(inner, kInitial, sizeof inner);
        for (int i = 0; i < 64; ++i)
            pad[i] = key[i] ^ 0x36;
        Sha256::Compress(inner, pad, 1);
        std::memcpy(outer, kInitial, sizeof outer);
        for (int i = 0; i < 64; ++i)
            pad[i] = key[i] ^ 0x5c;
        Sha256::Compress(outer, pad, 1);
    }
    // One block of a 32-byte message after the padded key: its padding and
    // length (96 bytes in all) are fixed, only the first 32 bytes change.
    unsigned char block[64] = {};
    block[32] = 0x80;
    // 768 is 0x0300, so the last length byte stays 0.
    block[62] = 0x03; // 768 bits
    auto hmacOfDigest = [&](unsigned char digest[32]) {
        uint32_t s[8];
        std::memcpy(block, digest, 32);
        std::memcpy(s, inner, sizeof s);
        Sha256::Compress(s, block, 1);
        // The inner digest overwrites the message bytes, leaving the padding ready for the outer
        // pass.
        for (int i = 0; i < 8; ++i)
            storeBe(block + 4 * i, s[i]);
        std::memcpy(s, outer, sizeof s);
        Sha256::Compress(s, block, 1);
        for (int i = 0; i < 8; ++i)
            storeBe(digest + 4 * i, s[i]);
    };

    QByteArray result;
    result.reserve(length);
    QByteArray first = salt;
    // Room for the block number, rewritten at each pass.
    first.append(4, '\0');
    // Each pass gives up to 32 bytes: a length of 40 takes 32 from block 1 and 8 from block 2.
    // Numbering starts at 1, as PBKDF2 defines.
    for (uint32_t index = 1; result.size() < length; ++index) {
        storeBe(reinterpret_cast<unsigned char*>(first.data()) + salt.size(), index);
        unsigned char u[32], t[32];
        {
            uint32_t s[8];
            std::memcpy(s, inner, sizeof s);
            // The prefix of 64 counts the padded key already absorbed in the state.
            finish(s, 64, reinterpret_cast<const unsigned char*>(first.constData()), size_t(first.size()), u);
            std::memcpy(s, outer, sizeof s);
            finish(s, 64, u, 32, u);
        }
        std::memcpy(t, u, 32);
        // Starts at 1 because the first HMAC is already in t; with rounds = 1 the loop does not
        // run.
        for (int r = 1; r < rounds; ++r) {
            hmacOfDigest(u);
            for (int i = 0; i < 32; ++i)
                t[i] ^= u[i];
        }
        result.append(reinterpret_cast<const char*>(t), std::min<qsizetype>(32, length - result.size()));
    }
    return result;
}

} // namespace talvex
