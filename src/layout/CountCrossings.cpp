// The crossings between the segments that join two adjacent levels.
//
// A segment of the count is an entry of the neighbour list of whichever of its two ends
// comes first in the interleaved order of the two levels (the i-th node of the upper level
// before the i-th of the lower, and that before the (i+1)-th of the upper): a stratum lists
// one entry per relation, a bend node one per sub-relation, so relations that share their
// first bend node count once each from the stratum's side and once together from the bend
// node's side. Two entries cross when one lies strictly left of the other on the upper level
// and strictly right of it on the lower one; such pairs are counted with a Fenwick tree.
#include <algorithm>
#include <vector>

#include "layout/LayoutNeighbours.h"
#include "model/CQuarnelDoc.h"

uint64_t CQuarnelDoc::CountCrossings(int nLevel)
{
    if (nLevel < 0 || nLevel >= m_nLevels - 1)
        return 0;
    const QN_LevelRange& upper = m_aLevelIndex[nLevel];
    const QN_LevelRange& lower = m_aLevelIndex[nLevel + 1];
    if (upper.IsEmpty() || lower.IsEmpty())
        return 0;

    // Number the nodes 1, 3, 5, ... on the upper and 2, 4, 6, ... on the lower level.
    std::vector<QNCObject*> up, down;
    for (QNNodePos it = *upper.first;; ++it) {
        up.push_back(*it);
        if (it == *upper.last)
            break;
    }
    for (QNNodePos it = *lower.first;; ++it) {
        down.push_back(*it);
        if (it == *lower.last)
            break;
    }
    for (size_t i = 0; i < up.size(); ++i) {
        QNCObject* p = up[i];
        if (p->m_aScratch.size() < 3)
            p->m_aScratch.resize(3, 0);
        p->m_aScratch[1] = static_cast<uint32_t>(2 * i + 1);
        p->m_aScratch[2] = 0;
    }
    for (size_t j = 0; j < down.size(); ++j) {
        QNCObject* p = down[j];
        if (p->m_aScratch.size() < 3)
            p->m_aScratch.resize(3, 0);
        p->m_aScratch[1] = static_cast<uint32_t>(2 * j + 2);
        p->m_aScratch[2] = 0;
    }

    // The entries as (upper index, lower index), both 0-based.
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    const int32_t nUpper = nLevel;
    const int32_t nLower = nLevel + 1;
    for (uint32_t i = 0; i < up.size(); ++i) {
        const uint32_t own = 2 * i + 1;
        QN_ForEachNeighbourOn(up[i], nLower, [&](QNCObject* w) {
            if (w->m_aScratch[1] > own)
                entries.emplace_back(i, w->m_aScratch[1] / 2 - 1);
        });
    }
    for (uint32_t j = 0; j < down.size(); ++j) {
        const uint32_t own = 2 * j + 2;
        QN_ForEachNeighbourOn(down[j], nUpper, [&](QNCObject* u) {
            if (u->m_aScratch[1] > own)
                entries.emplace_back(u->m_aScratch[1] / 2, j);
        });
    }
    if (entries.size() < 2)
        return 0;
    std::sort(entries.begin(), entries.end());

    // For each entry, the entries of strictly smaller upper index with a strictly greater
    // lower index.
    std::vector<uint32_t> tree(down.size() + 1, 0);
    uint64_t nAdded = 0;
    uint64_t nCount = 0;
    for (size_t g = 0; g < entries.size();) {
        size_t h = g;
        while (h < entries.size() && entries[h].first == entries[g].first)
            ++h;
        for (size_t e = g; e < h; ++e) {
            uint64_t notGreater = 0;
            for (size_t k = entries[e].second + 1; k > 0; k -= k & (~k + 1))
                notGreater += tree[k];
            nCount += nAdded - notGreater;
        }
        for (size_t e = g; e < h; ++e) {
            for (size_t k = entries[e].second + 1; k < tree.size(); k += k & (~k + 1))
                ++tree[k];
            ++nAdded;
        }
        g = h;
    }
    return nCount;
}
