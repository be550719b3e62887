// A stable sort by an unsigned key, for the many short arrays the layout sorts (the nodes of a
// level, the events of a gap), whose keys mostly differ in their low bytes only: one counting
// pass per byte of the key above the smallest key, from the lowest byte up, as many as the
// keys' range needs. Equal keys keep their order, as with std::stable_sort.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Sorts items by key(item); buffer is working space (kept by the caller from call to call).
template <class T, class Key>
void QN_StableRadixSort(std::vector<T>& items, std::vector<T>& buffer, Key key)
{
    if (items.size() < 2)
        return;
    auto low = key(items.front());
    auto high = low;
    for (const T& t : items) {
        low = std::min(low, key(t));
        high = std::max(high, key(t));
    }
    const auto range = high - low;
    buffer.resize(items.size());
    for (unsigned shift = 0; shift < sizeof(range) * 8 && (range >> shift) != 0; shift += 8) {
        size_t count[257] = {};
        for (const T& t : items)
            ++count[((key(t) - low) >> shift & 0xFF) + 1];
        for (size_t d = 1; d < 257; ++d)
            count[d] += count[d - 1];
        for (const T& t : items)
            buffer[count[(key(t) - low) >> shift & 0xFF]++] = t;
        items.swap(buffer);
    }
}
