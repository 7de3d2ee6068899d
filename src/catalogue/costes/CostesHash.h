#pragma once
// Hashes of the costing's lookup keys (codes, suppliers, finishes: a few
// characters each), made inline: FNV-1a over the UTF-16 units.
#include <QStringView>

#include <cstddef>
#include <cstdint>

namespace talvex::CostesHash {

inline size_t Texto(QStringView s) noexcept
{
    uint64_t h = 14695981039346656037ull;
    for (const QChar c : s)
        h = (h ^ c.unicode()) * 1099511628211ull;
    return size_t(h);
}

inline size_t Combina(size_t h, size_t x) noexcept { return h * 1000003u ^ x; }

} // namespace talvex::CostesHash
