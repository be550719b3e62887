/*
 * Builds site diagrams in two steps: a planner turns a stratum count and a seed into plain index
 * lists, and BuildSite turns such a plan into linked strata, relations and groups in a document. A
 * stratum's index in the plan is the key that ties depths, members, relations and groups together.
 * Each planner takes its draws from one random sequence, so adding, dropping or moving a draw
 * changes what follows it for the same seed. The Layers shape skips the plan and goes straight to
 * BuildSyntheticDiagram.
 */
#include "SiteShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "model/CQuarnelDoc.h"

namespace {

// The standard fixes the output of mt19937_64, while the std distributions may differ between
// libraries; the plain modulo keeps the reduction independent of them. Below returns 0 without a
// draw when n is 0 or less.
class PlanRandom
{
public:
    explicit PlanRandom(uint64_t nSeed) : m_random(nSeed) {}
    // 0 .. n-1
    int Below(int n) { return n > 0 ? static_cast<int>(m_random() % static_cast<uint64_t>(n)) : 0; }
    // Below(100) gives 0 to 99, so 0 percent never hits and 100 always does; either way one draw
    // is used.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937_64 m_random;
};

// Makes stratum i of the plan at a depth: a plain stratum, or now and then an equal set.
int AddStratum(SitePlan& plan, PlanRandom& random, int nDepth, int nEqualSetOneIn)
{
    plan.depth.push_back(nDepth);
    // With 200, one draw in 200 hits and a second draw then picks 2 or 3 members. With 0 no draw
    // is made and the stratum is plain.
    plan.members.push_back(nEqualSetOneIn > 0 && random.Below(nEqualSetOneIn) == 0 ? 2 + random.Below(2) : 1);
    return static_cast<int>(plan.depth.size()) - 1;
}

// Contemporary groups along one depth's row of strata: each stratum starts a group of 2 to 4
// of the row's next strata with the given chance.
void AddGroups(SitePlan& plan, PlanRandom& random, const std::vector<int>& row, int nPercent)
{
    // Written as k + 1 < size because size() - 1 would wrap on an empty row. The row's last
    // stratum cannot start a group, so a group has at least 2 members.
    for (size_t k = 0; k + 1 < row.size(); ++k) {
        if (!random.Chance(nPercent))
            continue;
        // Cut to what is left of the row: at k = 3 in a row of 5, a drawn size of 4 becomes 2.
        const size_t nSize = std::min(row.size() - k, static_cast<size_t>(2 + random.Below(3)));
        plan.groups.emplace_back(row.begin() + static_cast<std::ptrdiff_t>(k),
                                 row.begin() + static_cast<std::ptrdiff_t>(k + nSize));
        // Together with the loop's ++k this lands just behind the group, so groups never overlap;
        // a stratum can point to only one.
        k += nSize - 1;
    }
}

}  // namespace

SitePlan PlanExcavation(int nStrata, uint64_t nSeed, const SiteOptions& options)
{
    SitePlan plan;
    if (nStrata <= 0)
        return plan;
    PlanRandom random(nSeed);
    const int nGroupPercent = options.groupPercent >= 0 ? options.groupPercent : 14;
    const int nEqualSetOneIn = options.equalSetOneIn >= 0 ? options.equalSetOneIn : 200;
    // For 2,000 strata the depth is 172 and the columns ceil(2000 / 137.6) = 15. That makes 2,580
    // places, which leaves room for the gaps. The depth only sets the column count and the late
    // starts; the loop below runs until all strata are placed.
    const int nDepth = std::max(4, static_cast<int>(std::lround(3.84 * std::sqrt(static_cast<double>(nStrata)))));
    const int nColumns = std::max(1, static_cast<int>(std::ceil(nStrata / (0.8 * nDepth))));

    std::vector<int> last(nColumns, -1);  // each column's newest stratum, -1 in a gap or before its start
    std::vector<int> gap(nColumns, 0);    // steps a stopped column still waits before it restarts
    for (int c = 0; c < nColumns; ++c)
        gap[c] = random.Chance(30) ? random.Below(nDepth / 4 + 1) : 0;
    std::vector<int> row;
    for (int d = 0; static_cast<int>(plan.depth.size()) < nStrata; ++d) {
        row.clear();
        for (int c = 0; c < nColumns && static_cast<int>(plan.depth.size()) < nStrata; ++c) {
            if (gap[c] > 0) {
                --gap[c];
                continue;
            }
            const int s = AddStratum(plan, random, d, nEqualSetOneIn);
            row.push_back(s);
            if (last[c] >= 0)
                plan.relations.push_back({last[c], s});
            // A link from a neighbouring column: a branching there, a merging here.
            if (random.Chance(6)) {
                const int other = c + (random.Chance(50) ? 1 : -1) * (1 + random.Below(2));
                // A column to the left that already got its stratum in this row stands at depth d
                // itself; the depth test refuses it, which keeps every relation running strictly
                // downward.
                if (other >= 0 && other < nColumns && last[other] >= 0 && last[other] != last[c] &&
                    plan.depth[last[other]] < d)
                    plan.relations.push_back({last[other], s});
            }
            last[c] = s;
            // The chain stops here and restarts after a gap as a new chain.
            if (random.Chance(2)) {
                // With a gap of 3 drawn at depth 10 the column skips 11, 12 and 13 and restarts at
                // 14. Clearing last makes that stratum start without a relation from the old
                // chain.
                gap[c] = 1 + random.Below(8);
                last[c] = -1;
            }
        }
        AddGroups(plan, random, row, nGroupPercent);
    }
    return plan;
}

SitePlan PlanFlatSite(int nStrata, uint64_t nSeed, const SiteOptions& options)
{
    SitePlan plan;
    if (nStrata <= 0)
        return plan;
    PlanRandom random(nSeed);
    // The default of -1 becomes 0 here, so a flat site has no groups or equal sets unless the
    // options ask for them.
    const int nGroupPercent = std::max(0, options.groupPercent);
    const int nEqualSetOneIn = std::max(0, options.equalSetOneIn);
    const int nUpper = nStrata / 2;
    // The lower half takes the odd stratum, so it is never empty: a single stratum gives no upper
    // one and no relation.
    const int nLower = nStrata - nUpper;
    std::vector<int> upper, lower;
    for (int i = 0; i < nUpper; ++i)
        upper.push_back(AddStratum(plan, random, 0, nEqualSetOneIn));
    for (int i = 0; i < nLower; ++i)
        lower.push_back(AddStratum(plan, random, 1, nEqualSetOneIn));
    for (int u : upper) {
        const int a = random.Below(nLower);
        plan.relations.push_back({u, lower[a]});
        if (nLower > 1) {
            int b = random.Below(nLower - 1);
            // Skips over a so that the two targets differ without drawing again: with 4 lower
            // strata and a = 1, the draws 0, 1, 2 become 0, 2, 3.
            b += b >= a ? 1 : 0;
            plan.relations.push_back({u, lower[b]});
        }
    }
    AddGroups(plan, random, upper, nGroupPercent);
    AddGroups(plan, random, lower, nGroupPercent);
    return plan;
}

SyntheticCounts BuildSite(CQuarnelDoc& doc, const SitePlan& plan)
{
    SyntheticCounts counts;
    doc.DeleteContents();
    const int nStrata = static_cast<int>(plan.depth.size());
    // The empty plan is handled apart because max_element would return end(), which must not be
    // dereferenced.
    const int nLevels = nStrata ? *std::max_element(plan.depth.begin(), plan.depth.end()) + 1 : 0;
    std::vector<QNCStratum*> strata(nStrata);
    std::vector<int32_t> nextPosition(nLevels, 1);
    int32_t nWidth = 0;
    for (int i = 0; i < nStrata; ++i) {
        const int32_t nLevel = plan.depth[i];
        QNCStratum* s;
        if (plan.members[i] > 1) {
            auto* set = new QNCComposite(nLevel, nextPosition[nLevel]);
            for (int m = 0; m < plan.members[i]; ++m) {
                set->SetLabel("E" + std::to_string(i) + "." + std::to_string(m), -1);
                set->SetComment("member " + std::to_string(m), m);
            }
            s = set;
            ++counts.equalSets;
        } else {
            s = new QNCStratum(nLevel, nextPosition[nLevel]);
            s->SetLabel("S" + std::to_string(i));
            ++counts.strata;
        }
        // One free cell follows each stratum: a first one of width 5 stands at 1 and the next at
        // 7.
        nextPosition[nLevel] += s->GetWidth() + 1;
        nWidth = std::max(nWidth, nextPosition[nLevel]);
        strata[i] = s;
    }
    // The node list level by level, in plan order within a level.
    std::vector<int> order(nStrata);
    for (int i = 0; i < nStrata; ++i)
        order[i] = i;
    // The sort must be stable: positions were given out in plan order, so the list then runs left
    // to right within each level.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return plan.depth[a] < plan.depth[b]; });
    for (int i : order)
        doc.NodeListInsert(doc.m_lstNodes.end(), strata[i]);
    for (const auto& [upper, lower] : plan.relations) {
        auto* r = new QNCRelation(strata[upper], strata[lower]);
        // Each relation is entered in three places, at both of its ends and in the document's
        // list; they have to agree.
        strata[upper]->m_aOutRelations.push_back(r);
        strata[lower]->m_aInRelations.push_back(r);
        doc.RelationListAdd(r);
    }
    for (const std::vector<int>& members : plan.groups) {
        auto* g = new QNCConRelation;
        g->m_strLabel = doc.NextConGroupLabel();
        for (int i : members) {
            g->m_lstMembers.push_back(strata[i]);
            strata[i]->m_pConGroup = g;
        }
        doc.ConGroupListAdd(g);
    }
    doc.m_nWidth = nWidth + 50;
    // Five spare levels lie below the deepest stratum. The count is set before the two arrays
    // because both take their size from it.
    doc.m_nLevels = nLevels + 5;
    doc.m_aLevelHeight.assign(doc.m_nLevels, doc.m_Properties.m_nMinLevelHeight);
    doc.m_aTrackCount.assign(doc.m_nLevels, 0);
    doc.RebuildLevelIndex();
    counts.relations = static_cast<int>(plan.relations.size());
    counts.groups = static_cast<int>(plan.groups.size());
    return counts;
}

SyntheticCounts BuildShapedDiagram(CQuarnelDoc& doc, SiteShape shape, int nStrata, uint64_t nSeed, bool bPaths,
                                   const SiteOptions& options)
{
    switch (shape) {
    case SiteShape::Excavation:
        return BuildSite(doc, PlanExcavation(nStrata, nSeed, options));
    case SiteShape::Flat:
        return BuildSite(doc, PlanFlatSite(nStrata, nSeed, options));
    case SiteShape::Layers:
        break;
    }
    // Only this shape uses bPaths, and it ignores the options.
    return BuildSyntheticDiagram(doc, nStrata, nSeed, bPaths);
}

namespace {

// In the order of the enum: both functions below convert between index and SiteShape by a cast, so
// a new shape needs its name at the same place and a higher loop bound.
constexpr const char* kShapeNames[] = {"layers", "excavation", "flat"};

}  // namespace

bool ParseSiteShape(const char* name, SiteShape& shape)
{
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(name, kShapeNames[i]) == 0) {
            shape = static_cast<SiteShape>(i);
            return true;
        }
    return false;
}

const char* SiteShapeName(SiteShape shape) { return kShapeNames[static_cast<int>(shape)]; }
