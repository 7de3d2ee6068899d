// A leaf's size is kept up to date as keys go in and out (no encoding per
// insert): it must always be what encoding the leaf gives, through shared
// prefixes, duplicates, blank and 0xFF runs, record numbers that change the
// record number length, and the 1024-byte bound where pages split.
#include "platform/xbase/NsxFile.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>

using namespace xbase;

namespace {

struct PageSizeCase {
    const char* name;
    quint16 keyType;
    int keySize;
    const char* alphabet; // bytes keys are drawn from
    int alphabetSize;
};

void PrintTo(const PageSizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class NsxPageSize : public ::testing::TestWithParam<PageSizeCase> {};

int encodedLength(const NsxFile::Page& p)
{
    const QByteArray bytes = p.encode();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    return b[4] | b[5] << 8;
}

} // namespace

TEST_P(NsxPageSize, LeafSizeFollowsInsertsAndRemovals)
{
    const PageSizeCase& c = GetParam();
    const QByteArray alphabet(c.alphabet, c.alphabetSize);
    std::mt19937 rng(11);
    NsxFile::Page p;
    p.leaf = true;
    p.keySize = c.keySize;
    p.keyType = c.keyType;
    std::vector<unsigned char> key(size_t(c.keySize));
    int checks = 0, overLimit = 0;
    for (int step = 0; step < 3000; ++step) {
        // Grow to past one page, then shrink, three times over.
        const bool grow = p.count() == 0 || ((step / 500) % 2 == 0 ? rng() % 5 != 0 : rng() % 5 == 0);
        if (grow) {
            // A quarter of the keys share a prefix (or the whole key) with one held.
            const int copyFrom = p.count() > 0 && rng() % 4 == 0 ? int(rng() % p.count()) : -1;
            const int shared = copyFrom >= 0 ? int(rng() % (c.keySize + 1)) : 0;
            for (int b = 0; b < c.keySize; ++b)
                key[size_t(b)] = b < shared ? p.key(copyFrom)[b] : uchar(alphabet[int(rng() % alphabet.size())]);
            // Record numbers around the 2- and 3-byte bounds.
            static const quint32 bases[] = {1, 0xFFF0, 0xFFFFF0};
            const quint32 recNo = bases[rng() % 3] + rng() % 40;
            int at = 0;
            while (at < p.count()
                   && NsxFile::compareKeys(p.key(at), key.data(), c.keySize, c.keyType) <= 0)
                ++at;
            p.insertAt(at, key.data(), recNo);
        } else {
            p.eraseAt(int(rng() % p.count()));
        }
        // Below the size of every key stored whole the page fits anyway and
        // that bound is the answer; above it the size must be exact.
        const int size = p.encodedSize();
        const int whole = 6 + p.count() * (6 + c.keySize);
        if (whole > NsxFile::kPageSize) {
            ASSERT_EQ(size, encodedLength(p)) << "step " << step << ", " << p.count() << " keys";
            ++checks;
            overLimit += size > NsxFile::kPageSize;
        } else {
            ASSERT_LE(encodedLength(p), size);
            ASSERT_LE(size, NsxFile::kPageSize);
        }
    }
    EXPECT_GT(overLimit, 0); // the bound where pages split was crossed
    EXPECT_GT(checks, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NsxPageSize,
    ::testing::Values(PageSizeCase{"character", 0x0400, 10, "AAAB  C\xFF", 8},
                      PageSizeCase{"characterLong", 0x0400, 40, "AB \xFF\xFF", 5},
                      PageSizeCase{"numeric", 0x0008, 8, "\0\0\0\x01\x40\xFF", 6}),
    [](const auto& info) { return std::string(info.param.name); });
