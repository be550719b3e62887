// The crossings between the segments that join two adjacent levels.
//
// A segment of the count is an entry of the neighbour list of whichever of its two ends
// comes first in the interleaved order of the two levels (the i-th node of the upper level
// before the i-th of the lower, and that before the (i+1)-th of the upper): a stratum lists
// one entry per relation, a bend node one per sub-relation, so relations that share their
// first bend node count once each from the stratum's side and once together from the bend
// node's side. Two entries cross when one lies strictly left of the other on the upper level
// and strictly right of it on the lower one; such pairs are counted with a Fenwick tree over
// the lower level, the entries taken by their upper end.
#include <algorithm>
#include <vector>

#include "layout/QN_LayeredView.h"
#include "model/CQuarnelDoc.h"

uint64_t CQuarnelDoc::CountCrossings(int nLevel)
{
    if (nLevel < 0 || nLevel >= m_nLevels - 1)
        return 0;
    QN_LayeredView view(*this, nLevel, nLevel + 1);
    return view.CountCrossings(nLevel);
}

uint64_t QN_LayeredView::CountCrossings(int32_t L)
{
    if (L < 0 || L >= m_nLevels - 1)
        return 0;
    const std::span<const uint32_t> upper = Level(L);
    const std::span<const uint32_t> lower = Level(L + 1);
    if (upper.empty() || lower.empty())
        return 0;

    // The entries as (upper index i, lower index j), by i: a node i of the upper level lists
    // its neighbours j >= i (numbers 2j + 2 > 2i + 1), a node j of the lower level its
    // neighbours i > j (numbers 2i + 1 > 2j + 2).
    std::vector<uint32_t>& start = m_aEntryStart;
    start.assign(upper.size() + 1, 0);
    for (uint32_t i = 0; i < upper.size(); ++i)
        for (const uint32_t w : Neighbours(upper[i], L, L + 1))
            if (m_aIndex[w] >= i)
                ++start[i + 1];
    for (uint32_t j = 0; j < lower.size(); ++j)
        for (const uint32_t u : Neighbours(lower[j], L + 1, L))
            if (m_aIndex[u] > j)
                ++start[m_aIndex[u] + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    const uint32_t nEntries = start.back();
    if (nEntries < 2)
        return 0;
    // Filled by advancing each group's start: afterwards group i ends at start[i] and begins
    // where group i - 1 ends.
    std::vector<uint32_t>& entries = m_aEntryLower;
    entries.resize(nEntries);
    for (uint32_t i = 0; i < upper.size(); ++i)
        for (const uint32_t w : Neighbours(upper[i], L, L + 1))
            if (m_aIndex[w] >= i)
                entries[start[i]++] = m_aIndex[w];
    for (uint32_t j = 0; j < lower.size(); ++j)
        for (const uint32_t u : Neighbours(lower[j], L + 1, L))
            if (m_aIndex[u] > j)
                entries[start[m_aIndex[u]]++] = j;

    // Most gaps have no crossing: none when no entry lies left of an entry of a smaller upper
    // index on the lower level.
    bool bAny = false;
    uint32_t nRightmost = 0;  // of the entries of the groups before
    for (size_t i = 0, begin = 0; i < upper.size() && !bAny; begin = start[i++]) {
        uint32_t nGroupRightmost = nRightmost;
        for (uint32_t e = static_cast<uint32_t>(begin); e < start[i]; ++e) {
            bAny = bAny || entries[e] < nRightmost;
            nGroupRightmost = std::max(nGroupRightmost, entries[e]);
        }
        nRightmost = nGroupRightmost;
    }
    if (!bAny)
        return 0;

    // For each entry, the entries of strictly smaller upper index with a strictly greater
    // lower index.
    std::vector<uint32_t>& tree = m_aTree;
    tree.assign(lower.size() + 1, 0);
    uint64_t nAdded = 0;
    uint64_t nCount = 0;
    for (size_t i = 0; i < upper.size(); ++i) {
        const uint32_t begin = i == 0 ? 0 : start[i - 1];
        for (uint32_t e = begin; e < start[i]; ++e) {
            uint64_t notGreater = 0;
            for (size_t k = entries[e] + 1; k > 0; k &= k - 1)
                notGreater += tree[k];
            nCount += nAdded - notGreater;
        }
        for (uint32_t e = begin; e < start[i]; ++e) {
            for (size_t k = entries[e] + 1; k < tree.size(); k += k & (~k + 1))
                ++tree[k];
            ++nAdded;
        }
    }
    return nCount;
}
