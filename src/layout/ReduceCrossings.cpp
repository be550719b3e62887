// Crossing reduction: levels are swept down and up in alternating passes; each level is
// sorted by the weights its nodes compute from the order of their neighbours on the level
// just swept, and the arrangement of the pass with the fewest crossings is kept.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "layout/Alg_Sugiyama.h"
#include "layout/LayoutNeighbours.h"
#include "layout/NodeWeights.h"
#include "model/CQuarnelDoc.h"

namespace {

// The nodes of one level, in list order.
void CollectLevel(const QN_LevelRange& range, std::vector<QNCObject*>& nodes)
{
    nodes.clear();
    if (range.IsEmpty())
        return;
    for (QNNodePos it = *range.first;; ++it) {
        nodes.push_back(*it);
        if (it == *range.last)
            break;
    }
}

// Sorts the level by the weights, gives it compact positions from 1 and moves its nodes, in
// the new order, to where the level stood in the node list. The nodes stay in the list (a
// splice keeps every stored list position valid).
void ReorderLevel(CQuarnelDoc& doc, int32_t nLevel, uint32_t nFlags, uint32_t n, std::vector<QNCObject*>& nodes,
                  std::vector<std::pair<uint64_t, QNCObject*>>& keyed)
{
    QN_LevelRange& range = doc.m_aLevelIndex[nLevel];
    CollectLevel(range, nodes);
    const QNNodePos after = std::next(*range.last);
    keyed.clear();
    for (QNCObject* p : nodes) {
        p->ComputeWeight(&doc, nFlags, n);
        keyed.emplace_back(QN_WeightKey(p), p);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int64_t pos = 1;
    for (auto& [key, p] : keyed) {
        p->m_nPosition = static_cast<int32_t>(pos);
        pos += int64_t(p->GetWidth()) + 1;
        doc.m_lstNodes.splice(after, doc.m_lstNodes, *p->m_posNode);
    }
    range.first = *keyed.front().second->m_posNode;
    range.last = *keyed.back().second->m_posNode;
}

} // namespace

void Alg_Sugiyama::ReduceCrossings()
{
    CQuarnelDoc& doc = *m_pDoc;
    const CDiagramProperties& props = doc.m_Properties;
    const uint32_t nHeuristic = QN_HeuristicFlag(props.m_nHeuristic[0]);
    const int32_t nPasses = props.m_nCrossingPasses;
    if (nPasses < 1)
        return;

    // Pass totals in 64 bits: wide levels can have more than 2^32 crossings.
    uint64_t nMinimum = std::numeric_limits<uint64_t>::max();
    bool bRestore = false;
    std::vector<QNCObject*> snapshot;
    std::vector<QNCObject*> nodes;
    std::vector<std::pair<uint64_t, QNCObject*>> keyed;

    for (int32_t i = 1; i <= nPasses; ++i) {
        uint32_t n = 1;
        int32_t f = -2;
        if (i == 1)
            for (QNCObject* p : doc.m_lstNodes)
                QN_EnsureScratch(p, 3);
        const bool bDown = i % 2 == 1;
        const uint32_t nFlags = nHeuristic | (bDown ? QN_WEIGHT_ABOVE : QN_WEIGHT_BELOW);
        const int32_t nFirst = bDown ? 0 : doc.m_nLevels - 2;
        const int32_t nEnd = bDown ? doc.m_nLevels : -1;
        const int32_t nStep = bDown ? 1 : -1;
        for (int32_t level = nFirst; level != nEnd && level >= 0 && level < doc.m_nLevels; level += nStep) {
            const QN_LevelRange& range = doc.m_aLevelIndex[level];
            if (range.IsEmpty())
                continue;
            if (f == level - nStep)
                ReorderLevel(doc, level, nFlags, n, nodes, keyed);
            CollectLevel(doc.m_aLevelIndex[level], nodes);
            uint32_t k = 0;
            for (QNCObject* p : nodes)
                p->m_aScratch[1] = ++k;
            n = k;
            f = level;
        }

        uint64_t nTotal = 0;
        for (int32_t level = 0; level < doc.m_nLevels; ++level)
            nTotal += doc.CountCrossings(level);
        if (nTotal > nMinimum) {
        } else if (i == nPasses) {
            bRestore = false;
        } else if (nTotal < nMinimum) {
            snapshot.assign(doc.m_lstNodes.begin(), doc.m_lstNodes.end());
            nMinimum = nTotal;
            bRestore = true;
        }
    }

    if (bRestore && !snapshot.empty()) {
        for (QNCObject* p : snapshot)
            doc.m_lstNodes.splice(doc.m_lstNodes.end(), doc.m_lstNodes, *p->m_posNode);
        const QNCObject* prev = nullptr;
        for (QNCObject* p : doc.m_lstNodes) {
            if (!prev || prev->m_nLevel != p->m_nLevel)
                p->m_nPosition = 1;
            else
                p->m_nPosition = prev->m_nPosition + prev->GetWidth() + 1;
            prev = p;
        }
        doc.RebuildLevelIndex();
    }
}
