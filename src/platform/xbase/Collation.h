#pragma once
// The engine's 256-byte collating sequences for character keys, and the
// Windows-1252 case mapping that UPPER() applies to keys.
//
// A sequence lists the byte values 0..255 in ascending key order.  The first
// one orders every key of the program's tables (OEM translation off); the
// second is the one used with OEM translation on.  Keys compare byte by byte:
// at the first differing byte, the byte found earlier in the sequence is the
// smaller.
#include <QByteArray>
#include <cstddef>

namespace xbase::Collation {

enum class Sequence { First, Second };

// The sequence itself: entry i is the byte at rank i.
const unsigned char* sequence(Sequence which = Sequence::First);
// The rank of every byte (inverse of sequence()).
const unsigned char* weights(Sequence which = Sequence::First);

// <0, 0 or >0: a and b (n bytes each) in the order of the first sequence.
inline int compare(const unsigned char* a, const unsigned char* b, std::size_t n)
{
    const unsigned char* w = weights();
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return int(w[a[i]]) - int(w[b[i]]);
    return 0;
}
// Compares the common length, then the shorter text is the smaller.
int compare(const QByteArray& a, const QByteArray& b);

// Windows-1252 upper case of one byte (a-z, à-þ except ÷, š œ ž ÿ).
unsigned char upper(unsigned char byte);
void upperInPlace(QByteArray& bytes);

} // namespace xbase::Collation
