// Horizontal placement: a priority layout in which every node moves to stand centred over
// (or under) its neighbours on the reference level, bend nodes first, each placed node
// becoming fixed for the rest of its level's sweep. The sweeps run on the layered view; the
// pushes of one level on a QN_PushRow.
#include <algorithm>
#include <utility>
#include <vector>

#include "layout/Alg_Sugiyama.h"
#include "layout/QN_LayeredView.h"
#include "layout/PushRow.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_NodeScratch.h"

namespace {

// The levels one sweep of the placement handles: all of them down or up, or in the last
// sweep only the topmost (even sweep) or bottommost (odd sweep) level that holds nodes.
void SweepLevels(const QN_LayeredView& view, bool bOdd, bool bLast, std::vector<int32_t>& levels)
{
    const int32_t nLevels = view.LevelCount();
    levels.clear();
    if (!bLast && bOdd) {
        for (int32_t l = 0; l < nLevels; ++l)
            levels.push_back(l);
    } else if (!bLast) {
        for (int32_t l = nLevels - 2; l >= 0; --l)
            levels.push_back(l);
    } else if (!bOdd) {
        for (int32_t l = 0; l <= nLevels - 2; ++l)
            if (!view.Level(l).empty()) {
                levels.push_back(l);
                break;
            }
    } else {
        for (int32_t l = nLevels - 1; l >= 1; --l)
            if (!view.Level(l).empty()) {
                levels.push_back(l);
                break;
            }
    }
}

} // namespace

int32_t Alg_Sugiyama::EffectiveHorzPlacement(const CDiagramProperties& props)
{
    // As for the crossing passes: the settings page's maximum bounds what a file may ask.
    return std::min(props.m_nHorzPlacement, kMaxHorzPlacement);
}

void Alg_Sugiyama::PlaceHorizontally()
{
    QN_LayeredView view(*m_pDoc);
    PlaceHorizontally(view);
    view.WriteBack();
}

void Alg_Sugiyama::PlaceHorizontally(QN_LayeredView& view)
{
    view.TakePositions();
    const int32_t H = EffectiveHorzPlacement(m_pDoc->m_Properties);
    if (H <= 0)
        return;
    const int32_t K = H + 1;
    const uint32_t nDummyPriority = static_cast<uint32_t>(m_pDoc->m_lstNodes.size() - 1);

    std::vector<int32_t> levels;
    std::vector<std::pair<uint32_t, uint32_t>> order;  // (priority, index on the level)
    std::vector<int32_t> positions, widths, flags;
    QN_PushRow row;
    for (int32_t i = 1; i <= K; ++i) {
        const bool bOdd = i % 2 == 1;
        const bool bLast = i == K;
        const int32_t dRef = bOdd ? -1 : 1;
        SweepLevels(view, bOdd, bLast, levels);

        for (const int32_t level : levels) {
            const std::span<const uint32_t> nodes = view.Level(level);
            if (nodes.empty())
                continue;
            const int32_t nRef = level + dRef;

            // Priorities: bend nodes first, then strata by their number of neighbours on the
            // reference level; in the last sweep the nodes by their relation count.
            order.clear();
            for (uint32_t k = 0; k < nodes.size(); ++k) {
                const uint32_t v = nodes[k];
                uint32_t prio;
                if (bLast)
                    prio = static_cast<uint32_t>(std::max(view.RelationCount(v), 0));
                else if (view.Width(v) == 0)
                    prio = nDummyPriority;
                else
                    prio = static_cast<uint32_t>(view.Neighbours(v, level, nRef).size());
                order.emplace_back(prio, k);
            }
            std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

            view.LevelPlaces(level, positions, widths, flags);
            row.Load(positions.data(), widths.data(), flags.data(), nodes.size());
            for (const auto& [prio, k] : order) {
                const uint32_t v = nodes[k];
                int64_t sum = 0;
                int64_t count = 0;
                for (const uint32_t m : view.Neighbours(v, level, nRef)) {
                    sum += int64_t(view.Position(m)) + view.Width(m) / 2;
                    ++count;
                }
                if (count > 0) {
                    const int64_t desired = sum / count;
                    const int64_t shift = desired - view.Width(v) / 2 - row.Position(k);
                    row.Shift(k, static_cast<int32_t>(std::clamp<int64_t>(shift, INT32_MIN, INT32_MAX)));
                }
                row.Fix(k);
            }
            row.Store(positions.data());
            view.SetLevelPositions(level, positions);
        }
    }
}

int32_t Alg_Sugiyama::ShiftObject(QNNodePos pos, int32_t nShift, const QN_NodeScratch* pScratch)
{
    // The node's level as a push row, its fixed nodes those placed in the current sweep.
    CQuarnelDoc& doc = *m_pDoc;
    QNCObject* pNode = *pos;
    std::vector<QNCObject*> nodes;
    size_t at = 0;
    const int32_t L = pNode->m_nLevel;
    if (L >= 0 && L < static_cast<int32_t>(doc.m_aLevelIndex.size()) && !doc.m_aLevelIndex[L].IsEmpty()) {
        const QN_LevelRange& range = doc.m_aLevelIndex[L];
        for (QNNodePos it = *range.first;; ++it) {
            if (it == pos)
                at = nodes.size();
            nodes.push_back(*it);
            if (it == *range.last)
                break;
        }
    }
    // A node outside its level's entries (only an inconsistent document has one) moves alone.
    if (nodes.empty() || nodes[at] != pNode) {
        nodes.assign(1, pNode);
        at = 0;
    }
    std::vector<int32_t> positions, widths, flags;
    for (const QNCObject* p : nodes) {
        positions.push_back(p->m_nPosition);
        widths.push_back(p->GetWidth());
        flags.push_back(p->m_nFlags);
    }
    QN_PushRow row;
    row.Load(positions.data(), widths.data(), flags.data(), nodes.size());
    if (pScratch)
        for (size_t k = 0; k < nodes.size(); ++k)
            if (pScratch->Get(nodes[k], 1) >= kFixed)
                row.Fix(k);
    const int32_t nDone = row.Shift(at, nShift);
    row.Store(positions.data());
    for (size_t k = 0; k < nodes.size(); ++k)
        nodes[k]->m_nPosition = positions[k];
    return nDone;
}
