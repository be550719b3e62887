// Crossing reduction: levels are swept down and up in alternating passes; each level is
// sorted by the weights its nodes compute from the order of their neighbours on the level
// just swept, and the arrangement of the pass with the fewest crossings is kept. The passes
// run on the layered view; a node's order number on its level is its index there + 1.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "layout/Alg_Sugiyama.h"
#include "layout/QN_LayeredView.h"
#include "layout/NodeWeights.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_RadixSort.h"

namespace {

class LevelSorter
{
public:
    explicit LevelSorter(QN_LayeredView& view) : m_view(view) {}

    // Sorts the level by the weights from the reference level (n nodes) and gives it compact
    // positions from 1.
    void Reorder(int32_t L, int32_t nRef, uint32_t nFlags, uint32_t n)
    {
        const std::span<const uint32_t> level = m_view.Level(L);
        m_keyed.clear();
        for (const uint32_t v : level) {
            m_orders.clear();
            for (const uint32_t m : m_view.Neighbours(v, L, nRef))
                m_orders.push_back(m_view.IndexOf(m) + 1);
            m_keyed.emplace_back(QN_ComputeWeightKey(nFlags, n, m_orders.data(), m_orders.size()), v);
        }
        // Once the passes settle most levels are already in key order.
        const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(m_keyed.begin(), m_keyed.end(), byKey))
            QN_StableRadixSort(m_keyed, m_buffer, [](const auto& a) { return a.first; });
        m_order.clear();
        for (const auto& [key, v] : m_keyed)
            m_order.push_back(v);
        m_view.SetLevelOrder(L, m_order);
        m_view.CompactLevel(L);
    }

private:
    QN_LayeredView& m_view;
    std::vector<uint32_t> m_orders;
    std::vector<std::pair<uint64_t, uint32_t>> m_keyed;
    std::vector<std::pair<uint64_t, uint32_t>> m_buffer;
    std::vector<uint32_t> m_order;
};

} // namespace

int32_t Alg_Sugiyama::EffectiveCrossingPasses(const CDiagramProperties& props)
{
    // A diagram file or the settings store may bring any count; beyond the settings page's
    // maximum the passes would run for hours.
    return std::min(props.m_nCrossingPasses, kMaxCrossingPasses);
}

void Alg_Sugiyama::ReduceCrossings()
{
    QN_LayeredView view(*m_pDoc);
    ReduceCrossings(view);
    view.WriteBack();
}

void Alg_Sugiyama::ReduceCrossings(QN_LayeredView& view)
{
    const CDiagramProperties& props = m_pDoc->m_Properties;
    const uint32_t nHeuristic = QN_HeuristicFlag(props.m_nHeuristic[0]);
    const int32_t nPasses = EffectiveCrossingPasses(props);
    if (nPasses < 1) {
        view.TakePositions();
        return;
    }
    const int32_t nLevels = view.LevelCount();

    // Pass totals in 64 bits: wide levels can have more than 2^32 crossings.
    uint64_t nMinimum = std::numeric_limits<uint64_t>::max();
    bool bRestore = false;
    // The best pass's order, level after level.
    std::vector<uint32_t> snapshot;
    LevelSorter sorter(view);

    for (int32_t i = 1; i <= nPasses; ++i) {
        uint32_t n = 1;
        int32_t f = -2;
        const bool bDown = i % 2 == 1;
        const uint32_t nFlags = nHeuristic | (bDown ? QN_WEIGHT_ABOVE : QN_WEIGHT_BELOW);
        const int32_t nFirst = bDown ? 0 : nLevels - 2;
        const int32_t nEnd = bDown ? nLevels : -1;
        const int32_t nStep = bDown ? 1 : -1;
        // The crossings of a gap are counted as soon as the sweep has left both of its levels,
        // while they are still in the cache: every gap once (the gap below the last level has
        // none).
        uint64_t nTotal = 0;
        for (int32_t level = nFirst; level != nEnd && level >= 0 && level < nLevels; level += nStep) {
            if (const size_t k = view.Level(level).size(); k != 0) {
                if (f == level - nStep)
                    sorter.Reorder(level, f, nFlags, n);
                n = static_cast<uint32_t>(k);
                f = level;
            }
            nTotal += view.CountCrossings(bDown ? level - 1 : level);
        }
        if (nTotal > nMinimum) {
        } else if (i == nPasses) {
            bRestore = false;
        } else if (nTotal < nMinimum) {
            snapshot.assign(view.Orders().begin(), view.Orders().end());
            nMinimum = nTotal;
            bRestore = true;
        }
    }

    if (bRestore && !snapshot.empty()) {
        size_t at = 0;
        for (int32_t level = 0; level < nLevels; ++level) {
            const size_t k = view.Level(level).size();
            view.SetLevelOrder(level, std::span<const uint32_t>(snapshot.data() + at, k));
            view.CompactLevel(level);
            at += k;
        }
    }
    // The positions are taken once the passes' own arrays are gone.
    std::vector<uint32_t>().swap(snapshot);
    view.ReleaseCountArrays();
    view.TakePositions();
}
