// The layout's stable radix sort gives the order std::stable_sort gives: by key, equal keys in
// their order before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "model/QN_RadixSort.h"

namespace {

template <class K>
void ExpectAsStableSort(std::vector<std::pair<K, uint32_t>> items, const char* name)
{
    std::vector<std::pair<K, uint32_t>> expected = items;
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<K, uint32_t>> buffer;
    QN_StableRadixSort(items, buffer, [](const auto& a) { return a.first; });
    EXPECT_EQ(items, expected) << name;
}

// Keys drawn from [low, low + range], each item numbered by its place before the sort.
template <class K>
std::vector<std::pair<K, uint32_t>> Keys(size_t n, K low, K range, uint64_t seed)
{
    std::mt19937_64 rnd(seed);
    std::vector<std::pair<K, uint32_t>> items;
    for (uint32_t i = 0; i < n; ++i)
        items.emplace_back(static_cast<K>(low + (range == K(~K(0)) ? K(rnd()) : K(rnd() % (uint64_t(range) + 1)))), i);
    return items;
}

}  // namespace

TEST(RadixSort, OrdersAsStableSortDoes)
{
    ExpectAsStableSort<uint32_t>({}, "empty");
    ExpectAsStableSort<uint32_t>({{7, 0}}, "one item");
    ExpectAsStableSort<uint32_t>(Keys<uint32_t>(50, 123456, 0, 1), "all keys equal");
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        // Ranges within one byte, across byte boundaries, above a large smallest key, and the
        // whole key width (the top byte decides).
        ExpectAsStableSort<uint32_t>(Keys<uint32_t>(300, 0, 255, seed), "one byte");
        ExpectAsStableSort<uint32_t>(Keys<uint32_t>(300, 1000, 70000, seed), "three bytes");
        ExpectAsStableSort<uint32_t>(Keys<uint32_t>(300, 0xFFFF0000u, 0xFFFF, seed), "high smallest key");
        ExpectAsStableSort<uint32_t>(Keys<uint32_t>(300, 0, ~0u, seed), "32-bit range");
        ExpectAsStableSort<uint64_t>(Keys<uint64_t>(300, 0, ~uint64_t(0), seed), "64-bit range");
        ExpectAsStableSort<uint64_t>(Keys<uint64_t>(300, uint64_t(1) << 40, 20, seed), "many equal 64-bit keys");
    }
}
