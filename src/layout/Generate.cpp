// The layout drivers: Generate (the whole automatic layout, which cannot be undone) and
// Merge relations (the bundle merging of the whole diagram as one undo step), with the
// level-gap statistic that gives the levels their heights.
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "editing/OperationHelpers.h"
#include "layout/Alg_MergeRelations.h"
#include "layout/Alg_RelReduction.h"
#include "layout/Alg_Sugiyama.h"
#include "layout/QN_LayeredView.h"
#include "layout/LayoutNeighbours.h"
#include "layout/QN_StageTimes.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_NodeScratch.h"
#include "platform/QN_FreeMemory.h"

namespace {

// Sorts a node's neighbours by their order on the reference level, keeping the order of equal
// ones: an insertion sort for the few neighbours most nodes have (std::stable_sort takes a
// buffer from the heap on every call).
template <class T, class Less>
void SortByOrder(std::vector<T>& items, Less less)
{
    if (items.size() > 16) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    for (size_t i = 1; i < items.size(); ++i) {
        T m = items[i];
        size_t j = i;
        for (; j > 0 && less(m, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = m;
    }
}

// The segments from a node whose centre is at column cn to its neighbours on a reference level
// dy cells of height away, whose centres are given left to right: the first one's angle to the
// horizontal, then the angle between each segment and the one before it, and for a segment to
// the right also its angle to the horizontal on that side. Returns the smallest of these and
// fMin.
double MinSegmentAngle(double cn, double dy, std::span<const double> centres, double fMin)
{
    double prevDir = 0;
    bool bFirst = true;
    for (const double cm : centres) {
        const double dx = std::fabs(cm - cn);
        const double length = std::sqrt(dx * dx + dy * dy);
        const double t = std::acos(dx / length);
        double dir;
        if (cm < cn)
            dir = t;
        else if (cm == cn)
            dir = 1.57;
        else
            dir = 3.14 - t;
        fMin = std::min(fMin, bFirst ? t : dir - prevDir);
        if (cm > cn)
            fMin = std::min(fMin, t);
        prevDir = dir;
        bFirst = false;
    }
    return fMin;
}

// The level-gap statistic of every level at once, from the layered view the layout left: the
// same figures as CQuarnelDoc::LevelGapStats level by level, without walking the elements.
class ViewGapStats
{
public:
    explicit ViewGapStats(const QN_LayeredView& view) : m_view(view) {}

    void Level(int32_t nLevel, int32_t nLevels, QN_GapStats& stats)
    {
        stats = QN_GapStats{};
        const std::span<const uint32_t> own = m_view.Level(nLevel);
        if (nLevel < 0 || nLevel >= nLevels || own.empty())
            return;
        double fMin = stats.m_fMinAngle;
        for (const int32_t nRef : {nLevel + 1, nLevel - 1}) {
            if (nRef < 0 || nRef >= nLevels || m_view.Level(nRef).empty())
                continue;
            const double dy = 4.0 * std::abs(nRef - nLevel);
            for (const uint32_t v : own) {
                const std::span<const uint32_t> nb = m_view.Neighbours(v, nLevel, nRef);
                m_aNeighbours.assign(nb.begin(), nb.end());
                SortByOrder(m_aNeighbours, [&](uint32_t a, uint32_t b) { return m_view.IndexOf(a) < m_view.IndexOf(b); });
                m_aCentres.clear();
                for (const uint32_t m : m_aNeighbours)
                    m_aCentres.push_back(Centre(m));
                fMin = MinSegmentAngle(Centre(v), dy, m_aCentres, fMin);
            }
        }
        stats.m_fMinAngle = static_cast<float>(fMin);
    }

private:
    double Centre(uint32_t v) const { return m_view.Position(v) + m_view.Width(v) * 0.5; }

    const QN_LayeredView& m_view;
    std::vector<uint32_t> m_aNeighbours;
    std::vector<double> m_aCentres;
};

}  // namespace

bool CQuarnelDoc::Generate(QN_StageTimes* pTimes)
{
    QN_StageTimer total(pTimes, "generate");
    qn_ops::TrackFlagOff tracksOff(*this);
    QN_FlagScope recordingOff(m_bRecordUndo, false);

    {
        QN_StageTimer t(pTimes, "clear");
        ClearUndo();
        ClearRedo();
        std::vector<QNCStratum*> strata;
        for (QNCObject* p : m_lstNodes)
            if (QNCStratum* s = dynamic_cast<QNCStratum*>(p))
                strata.push_back(s);
        for (QNCStratum* s : strata)
            ClearAllRelations(s);
    }
    if (m_Properties.m_bReduceRelations) {
        QN_StageTimer t(pTimes, "reduce");
        Alg_RelReduction reduction(this);
        reduction.Run();
    }
    {
        Alg_Sugiyama layout(this);
        layout.SetStageTimes(pTimes);
        layout.Run();

        QN_StageTimer t(pTimes, "extent");
        const QN_Extent extent = ComputeNeededExtent();
        SetExtent(extent.width, extent.levels);

        // A diagram file may bring a minimum above the maximum; the heights then stay at the
        // minimum.
        const int32_t nMin = m_Properties.m_nMinLevelHeight;
        const int32_t nMax = std::max(m_Properties.m_nMaxLevelHeight, nMin);
        // The statistic reads the view the passes left; without passes a view is built here.
        std::unique_ptr<QN_LayeredView> pOwnView;
        const QN_LayeredView* pView = layout.View();
        if (!pView && nMin != nMax)
            pView = (pOwnView = std::make_unique<QN_LayeredView>(*this)).get();
        std::unique_ptr<ViewGapStats> pStats;
        if (pView)
            pStats = std::make_unique<ViewGapStats>(*pView);
        for (size_t level = 0; level < m_aLevelHeight.size(); ++level) {
            if (nMin == nMax) {
                m_aLevelHeight[level] = nMin;
                continue;
            }
            QN_GapStats stats;
            pStats->Level(static_cast<int32_t>(level), m_nLevels, stats);
            if (stats.m_fMinAngle < 0.08)
                m_aLevelHeight[level] = nMax;
            else if (stats.m_fMinAngle < 0.15)
                m_aLevelHeight[level] = nMin + (nMax - nMin) / 2;
        }
    }

    tracksOff.Restore();
    {
        QN_StageTimer t(pTimes, "tracks");
        // The layered view has been freed: its memory goes back before the tracks take theirs,
        // so that the peak is the larger of the two, not their sum; the tracks' working arrays
        // go back after them.
        QN_ReleaseFreeMemory();
        RecalcLevelTracks(-1);
        QN_ReleaseFreeMemory();
    }
    recordingOff.Restore();
    // Refusals met on the way (a path that could not be built, a bend node placed after a
    // chained run) have been dealt with; none of them stays pending behind the layout.
    DeleteError();
    SetModifiedFlag(true);
    return true;
}

bool CQuarnelDoc::MergeRelations()
{
    {
        Alg_MergeRelations merge(this);
        merge.Run();
    }
    SetModifiedFlag(true);
    return true;
}

void CQuarnelDoc::LevelGapStats(int nLevel, QN_GapStats& stats)
{
    stats = QN_GapStats{};
    if (nLevel < 0 || nLevel >= m_nLevels || nLevel >= static_cast<int>(m_aLevelIndex.size()) ||
        m_aLevelIndex[nLevel].IsEmpty())
        return;

    double fMin = stats.m_fMinAngle;
    std::vector<QNCObject*> neighbours;
    std::vector<double> centres;
    QN_NodeScratch scratch;
    for (const int nRef : {nLevel + 1, nLevel - 1}) {
        if (nRef < 0 || nRef >= m_nLevels || nRef >= static_cast<int>(m_aLevelIndex.size()) ||
            m_aLevelIndex[nRef].IsEmpty())
            continue;
        // Order numbers on the reference level (entry 1).
        const QN_LevelRange& ref = m_aLevelIndex[nRef];
        uint32_t k = 0;
        for (QNNodePos it = *ref.first;; ++it) {
            scratch.At(*it, 1) = ++k;
            if (it == *ref.last)
                break;
        }
        const QN_LevelRange& own = m_aLevelIndex[nLevel];
        for (QNNodePos it = *own.first;; ++it) {
            const QNCObject* n = *it;
            neighbours.clear();
            QN_ForEachNeighbourOn(n, nRef, [&](QNCObject* m) { neighbours.push_back(m); });
            SortByOrder(neighbours, [&](const QNCObject* a, const QNCObject* b) { return scratch.Get(a, 1) < scratch.Get(b, 1); });
            centres.clear();
            for (const QNCObject* m : neighbours)
                centres.push_back(m->m_nPosition + m->GetWidth() * 0.5);
            const double cn = n->m_nPosition + n->GetWidth() * 0.5;
            fMin = MinSegmentAngle(cn, 4.0 * std::abs(nRef - nLevel), centres, fMin);
            if (it == *own.last)
                break;
        }
    }
    stats.m_fMinAngle = static_cast<float>(fMin);
}
