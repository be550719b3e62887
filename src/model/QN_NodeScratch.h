// Working values that a pass keeps for the nodes it visits (order numbers, sort keys, the
// mark of a node already placed), beside the nodes rather than in each of them: per node a
// growable array of unsigned 32-bit entries that reads 0 where nothing was written. It lives
// as long as the pass that owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QNCObject;

class QN_NodeScratch
{
public:
    // Entry i of the node's values, the array grown to hold it (new entries are 0).
    uint32_t& At(const QNCObject* p, size_t i)
    {
        std::vector<uint32_t>& a = m_map[p];
        if (a.size() <= i)
            a.resize(i + 1, 0);
        return a[i];
    }
    // Entry i, 0 when the node has none there.
    uint32_t Get(const QNCObject* p, size_t i) const
    {
        auto it = m_map.find(p);
        return it != m_map.end() && i < it->second.size() ? it->second[i] : 0;
    }

private:
    std::unordered_map<const QNCObject*, std::vector<uint32_t>> m_map;
};
