/*
 * Turns an 8-byte key into a running series of 16-bit keys and uses one for each data byte.
 * encipher() and decipher() each build a fresh Stream, so every call starts again at the first key
 * and a buffer must be processed whole, from its start. The series depends on the key alone, never
 * on the data, which lets both directions run the same steps.
 */
#include "platform/xbase/SixCipher.h"

namespace xbase::SixCipher {

namespace {

inline std::uint32_t word(const Key& k, int i)
{
    return std::uint32_t(k[size_t(i)]) | (std::uint32_t(k[size_t(i) + 1]) << 8);
}

inline std::uint32_t swapHalves(std::uint32_t s)
{
    return (s >> 16) | (s << 16);
}

// Key stream generator: start() gives the first byte key, step(j) the next.
class Stream {
public:
    explicit Stream(const Key& k) : key_(k)
    {
        std::uint32_t s = 0;
        // Stops at 6 because word() reads bytes i and i + 1 of the eight.
        for (int i = 0; i < 7; ++i)
            s = swapHalves(s) * 17u + word(key_, i);
        s |= 1u;
        k_ = s & 0xFFFFu;
        state_ = swapHalves(s);
    }
    std::uint32_t current() const { return k_; }
    void step(int j)
    {
        // Multiplies the 32-bit state by 0x278DDE6D modulo 2^32 in 16-bit halves; t1 >> 16 carries
        // into the high half.
        const std::uint32_t lo = state_ & 0xFFFFu;
        const std::uint32_t hi = state_ >> 16;
        const std::uint32_t t1 = 0xDE6Du * lo;
        const std::uint32_t t2 = 0x278Du * lo + (t1 >> 16);
        const std::uint32_t newLo = t1 & 0xFFFFu;
        const std::uint32_t newHi = (0xDE6Du * hi + t2) & 0xFFFFu;
        state_ = (newHi << 16) | newLo;
        k_ = ((newHi | 1u) + word(key_, j)) & 0xFFFFu;
    }

private:
    const Key& key_;
    std::uint32_t state_ = 0;
    std::uint32_t k_ = 0;
};

inline std::uint8_t rotr(std::uint8_t c, unsigned n)
{
    n &= 7u;
    return n ? std::uint8_t((c >> n) | (c << (8u - n))) : c;
}

inline std::uint8_t rotl(std::uint8_t c, unsigned n)
{
    n &= 7u;
    return n ? std::uint8_t((c << n) | (c >> (8u - n))) : c;
}

} // namespace

Key rawKey(const QByteArray& bytes)
{
    Key k {};
    for (int i = 0; i < 8 && i < bytes.size(); ++i)
        k[size_t(i)] = std::uint8_t(bytes[i]);
    return k;
}

Key tableKey(const QByteArray& password)
{
    Key p = rawKey(password);
    Key k = p;
    // Key and data must be separate copies: the stream reads p at every step while k is
    // overwritten.
    encipher(p, reinterpret_cast<char*>(k.data()), 8);
    return k;
}

void encipher(const Key& key, char* data, qsizetype size)
{
    Stream s(key);
    for (qsizetype i = 0; i < size; ++i) {
        const std::uint32_t k = s.current();
        // With k = 3, byte 0x01 rotates to 0x20 and is stored as 0x23; decipher() subtracts 3,
        // then rotates left.
        std::uint8_t c = rotr(std::uint8_t(data[i]), k & 7u);
        data[i] = char(std::uint8_t(c + (k & 0xFFu)));
        s.step(int(i % 7));
    }
}

void decipher(const Key& key, char* data, qsizetype size)
{
    Stream s(key);
    for (qsizetype i = 0; i < size; ++i) {
        const std::uint32_t k = s.current();
        std::uint8_t c = std::uint8_t(std::uint8_t(data[i]) - (k & 0xFFu));
        data[i] = char(rotl(c, k & 7u));
        s.step(int(i % 7));
    }
}

} // namespace xbase::SixCipher
