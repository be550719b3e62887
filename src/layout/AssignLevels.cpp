// Chain heights and the level assignment: a top-down list scheduling in which strata with
// longer chains below them are placed first and each level is filled up to a minimum number
// of strata and a width budget.
#include <algorithm>
#include <cassert>
#include <queue>
#include <unordered_map>
#include <vector>

#include "layout/Alg_Sugiyama.h"
#include "layout/LayoutNeighbours.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Bounds.h"

namespace {

// Per contemporary group, the number of members not yet ready. Kept in 32 bits, so that a
// group of any size becomes ready once all its members are.
class GroupCounters
{
public:
    explicit GroupCounters(const QNConGroupList& groups)
    {
        m_map.reserve(groups.size() + 1);
        for (const QNCConRelation* g : groups)
            m_map[g] = static_cast<uint32_t>(g->m_lstMembers.size());
    }
    // Counts one more member of the group ready; true when that completes the group.
    bool MemberReady(const QNCConRelation* g)
    {
        auto it = m_map.find(g);
        if (it == m_map.end())
            it = m_map.emplace(g, static_cast<uint32_t>(g->m_lstMembers.size())).first;
        return --it->second == 0;
    }
    bool IsComplete(const QNCConRelation* g) const
    {
        auto it = m_map.find(g);
        return it != m_map.end() && it->second == 0;
    }

private:
    std::unordered_map<const QNCConRelation*, uint32_t> m_map;
};

uint32_t& Entry(QNCStratum* p, size_t i)
{
    QN_EnsureScratch(p, i + 1);
    return p->m_aScratch[i];
}

// A ready stratum (or the member that stands for a ready group) with its priority: greater
// height first, then more in-relations, then the one that became ready first.
struct ReadyItem
{
    uint32_t height;
    int64_t inCount;
    uint64_t seq;
    QNCStratum* s;
};
struct LowerPriority
{
    bool operator()(const ReadyItem& a, const ReadyItem& b) const
    {
        if (a.height != b.height)
            return a.height < b.height;
        if (a.inCount != b.inCount)
            return a.inCount < b.inCount;
        return a.seq > b.seq;
    }
};
using ReadyQueue = std::priority_queue<ReadyItem, std::vector<ReadyItem>, LowerPriority>;

int32_t LevelIncrementWithinBound(int32_t nIncrement, size_t nNodes)
{
    // Every filled level holds at least one stratum, so at most nNodes levels are filled and
    // the extent asked for is at most nNodes (increment + 1) levels, with 5 more below.
    const int64_t nFilled = std::max<int64_t>(static_cast<int64_t>(nNodes), 1);
    const int64_t nMaxStep = std::max<int64_t>((int64_t(Alg_Sugiyama::kMaxLevelCount) - 5) / nFilled, 1);
    return static_cast<int32_t>(std::min<int64_t>(int64_t(nIncrement) + 1, nMaxStep) - 1);
}

} // namespace

int32_t Alg_Sugiyama::EffectiveMinStrataInLevel(const CDiagramProperties& props)
{
    // Below 1 a ready group wider than the budget would never be taken.
    return std::max<int32_t>(props.m_nMinStrataInLevel, 1);
}

int32_t Alg_Sugiyama::EffectiveLevelIncrement(const CDiagramProperties& props)
{
    // A negative step would climb out of the levels; any other value is kept here (the level
    // assignment lowers it only where the levels would pass kMaxLevelCount).
    return std::max<int32_t>(props.m_nLevelIncrement, 0);
}

void Alg_Sugiyama::ComputeHeights()
{
    CQuarnelDoc& doc = *m_pDoc;
    GroupCounters counters(doc.m_lstConGroups);
    std::vector<QNCStratum*> wave, next;

    auto becomeReady = [&](QNCStratum* y, std::vector<QNCStratum*>& list) {
        if (!y->m_pConGroup)
            list.push_back(y);
        else if (counters.MemberReady(y->m_pConGroup))
            list.push_back(y);
    };

    for (QNCObject* p : doc.m_lstNodes) {
        QNCStratum* s = dynamic_cast<QNCStratum*>(p);
        if (!s)
            continue;
        QN_EnsureScratch(s, 2);
        // A stratum on or above a cycle never becomes ready; its height is 0.
        s->m_aScratch[0] = 0;
        s->m_aScratch[1] = static_cast<uint32_t>(s->m_aOutRelations.size());
        if (s->m_aScratch[1] == 0)
            becomeReady(s, wave);
    }

    std::vector<QNCStratum*> set;
    for (uint32_t h = 0; !wave.empty(); ++h) {
        for (QNCStratum* s : wave) {
            set.clear();
            if (!s->m_pConGroup)
                set.push_back(s);
            else if (counters.IsComplete(s->m_pConGroup))
                set.assign(s->m_pConGroup->m_lstMembers.begin(), s->m_pConGroup->m_lstMembers.end());
            for (QNCStratum* x : set) {
                for (QNCRelation* r : x->m_aInRelations) {
                    QNCStratum* y = r->m_pFrom;
                    if (y && --Entry(y, 1) == 0)
                        becomeReady(y, next);
                }
                Entry(x, 0) = h;
            }
        }
        wave.swap(next);
        next.clear();
    }
}

void Alg_Sugiyama::AssignLevels()
{
    CQuarnelDoc& doc = *m_pDoc;
    const CDiagramProperties& props = doc.m_Properties;
    const int64_t nMinStrata = EffectiveMinStrataInLevel(props);
    const int64_t nMaxStrata = props.m_nMaxStrataInLevel;
    const int32_t nIncrement = LevelIncrementWithinBound(EffectiveLevelIncrement(props), doc.m_lstNodes.size());

    ComputeHeights();
    GroupCounters counters(doc.m_lstConGroups);
    for (QNCConRelation* g : doc.m_lstConGroups) {
        int64_t sum = 0;
        for (const QNCStratum* m : g->m_lstMembers)
            sum += static_cast<int64_t>(m->m_aInRelations.size());
        g->m_nMark = static_cast<int32_t>(sum);
    }

    // The ready lists are priority queues: the order in which strata became ready (their
    // node-list order at first, then the order they were met while levels were placed)
    // breaks ties exactly as stable insertion and merging of the ready lists would.
    uint64_t seq = 0;
    auto item = [&](QNCStratum* s) {
        return ReadyItem{Entry(s, 0), static_cast<int64_t>(s->m_aInRelations.size()), seq++, s};
    };
    ReadyQueue A, B;                         // ready strata without a group; ready groups
    std::vector<ReadyItem> C, D;             // what became ready while the level was filled

    for (QNCObject* p : doc.m_lstNodes) {
        QNCStratum* s = dynamic_cast<QNCStratum*>(p);
        if (!s)
            continue;
        Entry(s, 1) = static_cast<uint32_t>(s->m_aInRelations.size());
    }
    for (QNCObject* p : doc.m_lstNodes) {
        QNCStratum* s = dynamic_cast<QNCStratum*>(p);
        if (!s || s->m_aScratch[1] != 0)
            continue;
        if (!s->m_pConGroup)
            A.push(item(s));
        else if (counters.MemberReady(s->m_pConGroup))
            B.push(item(s));
    }

    int32_t level = 0;
    int64_t nOpen = 0;  // relations whose later stratum is placed and whose earlier one is not
    int64_t x = 1;

    auto place = [&](QNCStratum* s) {
        for (QNCRelation* r : s->m_aOutRelations) {
            QNCStratum* y = r->m_pTo;
            if (!y || --Entry(y, 1) != 0)
                continue;
            if (!y->m_pConGroup)
                C.push_back(item(y));
            else if (counters.MemberReady(y->m_pConGroup))
                D.push_back(item(y));
        }
        nOpen += static_cast<int64_t>(s->m_aOutRelations.size()) - static_cast<int64_t>(s->m_aInRelations.size());
        if (!doc.MoveNode(s, level, static_cast<int32_t>(x))) {
            // Chained or unpushable nodes from a file refused the place: the stratum goes one
            // cell right of the level's last node, where nothing needs to move.
            const QN_LevelRange& range = doc.m_aLevelIndex[level];
            if (range.IsEmpty()) {
                s->m_nPosition = 1;
            } else {
                const QNCObject* last = **range.last;
                s->m_nPosition = last->m_nPosition + last->GetWidth() + 1;
            }
            if (!doc.InsertNode(s)) {
                // That place passes the bound of positions: the stratum stands alone on a new
                // level below the others (a level that holds no node takes any place within
                // the bounds, and the stratum's own width is within them).
                doc.SetExtent(doc.m_nWidth, doc.m_nLevels + 1);
                s->m_nLevel = doc.m_nLevels - 1;
                s->m_nPosition = static_cast<int32_t>(std::min<int64_t>(1, kQN_MaxNodeEnd - s->GetWidth()));
                const bool bPlaced = doc.InsertNode(s);
                assert(bPlaced);
                (void)bPlaced;
            }
        }
        x += int64_t(s->GetWidth()) + 1;
    };

    while (!A.empty() || !B.empty()) {
        if (level >= doc.m_nLevels)
            doc.SetExtent(doc.m_nWidth, level + 5);
        x = 1;
        int64_t vb = nMinStrata;
        int64_t wb = nMaxStrata - nOpen;
        bool bOpen = true;
        while (bOpen && (!A.empty() || !B.empty())) {
            bool bTakeA = false;
            bool bTakeGroup = false;
            if (B.empty()) {
                bTakeA = true;
            } else {
                const QNCConRelation* g = B.top().s->m_pConGroup;
                const int64_t nMembers = static_cast<int64_t>(g->m_lstMembers.size());
                const bool bFits = nMembers <= int64_t(g->m_nMark) + wb;
                if (!A.empty()) {
                    if (B.top().height < A.top().height || !bFits)
                        bTakeA = true;
                    else
                        bTakeGroup = true;
                } else if (bFits || vb > 0)
                    bTakeGroup = true;
                else
                    bOpen = false;
            }
            if (bTakeA) {
                QNCStratum* a = A.top().s;
                A.pop();
                vb -= 1;
                wb += static_cast<int64_t>(a->m_aInRelations.size()) - 1;
                place(a);
            } else if (bTakeGroup) {
                QNCConRelation* g = B.top().s->m_pConGroup;
                B.pop();
                const int64_t nMembers = static_cast<int64_t>(g->m_lstMembers.size());
                vb -= nMembers;
                wb += int64_t(g->m_nMark) - nMembers;
                // A copy: placing a member changes nothing in the member list, but the list
                // belongs to the group.
                std::vector<QNCStratum*> members(g->m_lstMembers.begin(), g->m_lstMembers.end());
                for (QNCStratum* m : members)
                    place(m);
            }
            if (vb <= 0 && wb <= 0)
                bOpen = false;
        }
        for (const ReadyItem& i : C)
            A.push(i);
        for (const ReadyItem& i : D)
            B.push(i);
        C.clear();
        D.clear();
        level += nIncrement + 1;
        if (level >= doc.m_nLevels)
            doc.SetExtent(doc.m_nWidth, level + 5);
    }
}
