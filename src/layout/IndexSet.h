// A set of indices 0 .. n-1 with the next and previous member of any index in O(log64 n):
// one bit per index, and above it one bit per non-empty 64-bit word, up to a single word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QN_IndexSet
{
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // An empty set over 0 .. n-1.
    void Reset(size_t n);

    void Insert(size_t i);
    void Erase(size_t i);
    bool Contains(size_t i) const { return (m_aLayers[0][i >> 6] >> (i & 63)) & 1; }

    // The smallest member >= i, npos when none.
    size_t Next(size_t i) const;
    // The largest member <= i, npos when none (also for i = npos).
    size_t Prev(size_t i) const;

private:
    size_t m_nSize = 0;
    // Layer 0 holds the members; bit w of layer h + 1 is set when word w of layer h is not 0.
    std::vector<std::vector<uint64_t>> m_aLayers;
};
